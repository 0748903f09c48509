/*
 * Simulates an editor in memory, so that key map code can run against it: the constructor installs
 * the object with KitSetApi and the destructor takes it out. A key press finds a call text in the
 * current key map, and Exec parses it and runs the exported function or, failing that, a standard
 * one. The current window's text, cursor and flags live in working members, which Store and Load
 * exchange with the window list. Edits save an undo step through Edited before they change the
 * text; many then work on the joined text, rebuild the lines with SetText and set the cursor by
 * offset with PlaceAt.
 */
#include "support/keymaps/fake_kit.h"

#include <algorithm>
#include <cctype>
#include <sstream>

TFakeKit::TFakeKit()
{
    // The window list must hold at least one entry, because Store and Load index it by current
    // without a check. WinDelete keeps the same rule.
    windows.push_back(TWindow{nextWindowId++, "", {""}, 1, 1, false, 0});
    KitSetApi(this);
}

TFakeKit::~TFakeKit()
{
    KitSetApi(nullptr);
}

// Besides replacing the lines this moves the cursor to 1, 1, so edits work out their target offset
// beforehand and call PlaceAt afterwards. An empty text gives one empty line, and "a" with a line
// break gives two lines, "a" and an empty one; lines is not left empty.
void TFakeKit::SetText(const std::string& text)
{
    lines.clear();
    std::string each;
    std::istringstream in(text);
    while (std::getline(in, each))
        lines.push_back(each);
    // A text that ends with a line break has an empty last line.
    if (lines.empty() || (!text.empty() && text.back() == '\n'))
        lines.emplace_back();
    line = 1;
    column = 1;
}

std::string TFakeKit::Text() const
{
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i)
        text += (i == 0 ? "" : "\n") + lines[i];
    return text;
}

void TFakeKit::SetCursor(int newLine, int newColumn)
{
    line = newLine;
    column = newColumn;
}

// A key's own entry wins over the typeables function, which serves only keys that
// KitKeys::IsTypeable accepts. An empty result means that the key is unbound.
std::string TFakeKit::Binding(TKitKey key) const
{
    if (currentKeymap < 1 || currentKeymap > static_cast<int>(keymaps.size()))
        return {};
    const TKeymap& map = keymaps[static_cast<std::size_t>(currentKeymap - 1)];
    const auto found = map.keys.find(key);
    if (found != map.keys.end())
        return found->second;
    return KitKeys::IsTypeable(key) ? map.typeables : std::string();
}

bool TFakeKit::PressKey(TKitKey key, int typed)
{
    const std::string call = Binding(key);
    if (call.empty())
        return false;
    // The state is sampled before the call and tested again after it, so neither the key that
    // starts a recording nor the one that stops it gets into the macro.
    const bool recorded = recording;
    character = typed;
    lastKey = currentKey;
    currentKey = key;
    Exec(call);
    character = 0;
    if (recorded && recording)
        macro.emplace_back(key, typed);
    // True says that the key was bound, whatever its call returned.
    return true;
}

void TFakeKit::KeyRecord(bool on)
{
    // A fresh start drops the former macro, while a second start during a recording keeps the keys
    // gathered so far.
    if (on && !recording)
        macro.clear();
    recording = on;
}

int TFakeKit::KeyPlayback()
{
    if (macro.empty() || recording || playing)
        return 0;
    playing = true;
    // Played keys may change the macro, so the loop walks a copy. The playing flag refuses a macro
    // that plays itself, which would otherwise recurse without end.
    const auto keys = macro;
    for (const auto& [key, typed] : keys)
        PressKey(key, typed);
    playing = false;
    return 1;
}

int TFakeKit::KeyStoreRecording(int number)
{
    if (number < 1 || number > 9 || macro.empty() || recording)
        return 0;
    storedMacros[number] = macro;
    return 1;
}

int TFakeKit::KeyPlaybackStored(int number)
{
    const auto found = storedMacros.find(number);
    if (found == storedMacros.end() || recording || playing)
        return 0;
    playing = true;
    const auto keys = found->second;
    for (const auto& [key, typed] : keys)
        PressKey(key, typed);
    playing = false;
    return 1;
}

bool TFakeKit::MouseQPos(int& atLine, int& atColumn)
{
    if (mouseLine < 1)
        return false;
    atLine = mouseLine;
    atColumn = mouseColumn;
    return true;
}

int TFakeKit::MenuExecCommand(int command)
{
    // Each command is logged, but only those listed in menuCommands count as carried out.
    menuCalls.push_back(command);
    return menuCommands.count(command) != 0 ? 1 : 0;
}

int TFakeKit::WinSetLeftColumn(int column)
{
    if (column < 1)
        return 0;
    leftColumn = column;
    return 1;
}

int TFakeKit::Exec(const std::string& callText)
{
    TKitCall call;
    if (!KitParseCall(callText, call))
        return 0;
    return LibFunctionExecArgs(call.name.c_str(), call.args);
}

// ---- Key maps

int TFakeKit::KmapCreate(const char* name)
{
    keymaps.push_back(TKeymap{name != nullptr ? name : "", {}, {}});
    // The handle is the new size, so handles start at 1, 0 is not a valid one, and look-ups
    // subtract 1.
    return static_cast<int>(keymaps.size());
}

int TFakeKit::KmapSetCurrent(int keymap)
{
    if (!KmapQIsValidHandle(keymap))
        return 0;
    currentKeymap = keymap;
    return 1;
}

int TFakeKit::KmapQIsValidHandle(int keymap)
{
    return keymap >= 1 && keymap <= static_cast<int>(keymaps.size()) ? 1 : 0;
}

int TFakeKit::KmapAssign(TKitKey key, const TKitCall& call)
{
    if (!KmapQIsValidHandle(currentKeymap))
        return 0;
    // The call is kept as text; PressKey hands that text to Exec, which parses it back into a name
    // and arguments.
    keymaps[static_cast<std::size_t>(currentKeymap - 1)].keys[key] = KitFormatCall(call);
    return 1;
}

int TFakeKit::KmapAssignRange(TKitKey first, TKitKey last, const char* function)
{
    for (TKitKey key = first; key <= last; ++key)
        if (!KmapAssign(key, TKitCall{function, {}}))
            return 0;
    return first <= last ? 1 : 0;
}

int TFakeKit::KmapAssignTypeablesEx(const char* function)
{
    if (!KmapQIsValidHandle(currentKeymap) || function == nullptr)
        return 0;
    keymaps[static_cast<std::size_t>(currentKeymap - 1)].typeables = function;
    return 1;
}

int TFakeKit::MenuAddKeyString(int command, const char* text)
{
    if (text == nullptr || *text == '\0')
        menuKeyStrings.erase(command);
    else
        menuKeyStrings[command] = text;
    return 1;
}

// ---- Exports and events

int TFakeKit::LibExport(const char* prototype, TKitExport function)
{
    const std::string name = KitExportName(prototype);
    if (name.empty() || !function)
        return 0;
    // Exporting a name again replaces its function, while prototypes keeps an entry for each
    // export.
    exports[name] = std::move(function);
    prototypes.emplace_back(prototype != nullptr ? prototype : "");
    return 1;
}

int TFakeKit::LibFunctionExecArgs(const char* name, const std::vector<TKitArg>& args)
{
    const auto found = exports.find(name != nullptr ? name : "");
    if (found == exports.end()) {
        // A name without an export is logged here before the standard function runs. The result
        // starts at 1 and stays so unless KitRunStandardFunction sets it.
        kitCalls.push_back(KitFormatCall(TKitCall{name != nullptr ? name : "", args}));
        int result = 1;
        KitRunStandardFunction(*this, name != nullptr ? name : "", args, result);
        return result;
    }
    // The function is copied because it may export its own name again while it runs, which would
    // replace the callable being executed. The argument count is saved likewise, so that a nested
    // call gives the outer function its own count back.
    const TKitExport function = found->second;
    const int outer = argCount;
    argCount = static_cast<int>(args.size());
    const int result = function(args);
    argCount = outer;
    return result;
}

int TFakeKit::EventRegister(int event, int, const char* function)
{
    eventHandlers[event].emplace_back(function != nullptr ? function : "");
    return 1;
}

int TFakeKit::EventQHandlerExists(int event)
{
    return eventHandlers.count(event) != 0 && !eventHandlers[event].empty() ? 1 : 0;
}

int TFakeKit::EventTrigger(int event, int arg)
{
    triggered.push_back(event);
    int answer = 1;
    // A handler may register further handlers and so move the vector, hence the copy; newcomers
    // first run at the next trigger. The last handler's result is the answer, or 1 when there are
    // none.
    const std::vector<std::string> handlers = eventHandlers[event];
    for (const std::string& handler : handlers)
        answer = LibFunctionExecArgs(handler.c_str(), {TKitArg::Num(event), TKitArg::Num(arg)});
    return answer;
}

// ---- Search

int TFakeKit::SrchFind(const std::string& pattern, std::uint32_t flags)
{
    const std::optional<TKitFound> found =
        KitSearchLines([this](int at) { return BufQLineText(at); }, BufQLineCount(), line, column, pattern, flags);
    return found ? MovToPos(found->line, found->column) : 0;
}

// Replaces literal matches that lie wholly before the last position, and moves that limit as the
// text changes length. Turning "a" into "bb" in "aXa" from column 1 to column 4 starts with end 3;
// the first hit makes it 4, the second, at offset 3, makes it 5, and the cursor lands at column 6.
// The search resumes behind each replacement, so a replacement that contains the pattern is not
// matched again.
int TFakeKit::SrchTranslate(const std::string& pattern, const std::string& replacement, int firstLine, int firstColumn,
    int lastLine, int lastColumn)
{
    if (pattern.empty() || (bufferFlags & KIT_BUFFER_READ_ONLY))
        return 0;
    std::string text = Text();
    std::size_t end = Offset(lastLine, lastColumn);
    int count = 0;
    std::size_t after = 0;
    for (std::size_t at = text.find(pattern, Offset(firstLine, firstColumn));
         at != std::string::npos && at + pattern.size() <= end; at = text.find(pattern, at + replacement.size())) {
        // One undo step covers all replacements, and a search without a hit stores none.
        if (count == 0)
            Edited();
        text.replace(at, pattern.size(), replacement);
        end = end + replacement.size() - pattern.size();
        after = at + replacement.size();
        ++count;
    }
    if (count == 0)
        return 0;
    SetText(text);
    PlaceAt(after);
    return count;
}

// ---- The buffer

int TFakeKit::BufAllocBufferData(int, int size, int)
{
    if (size <= 0)
        return -1;
    slotSizes.push_back(size);
    return static_cast<int>(slotSizes.size()) - 1;
}

void* TFakeKit::BufQBufferData(int slot)
{
    if (slot < 0 || slot >= static_cast<int>(slotSizes.size()))
        return nullptr;
    std::vector<unsigned char>& bytes = bufferData[slot];
    // New bytes start as zero. Later calls find the size unchanged and keep what was stored in the
    // slot.
    bytes.resize(static_cast<std::size_t>(slotSizes[static_cast<std::size_t>(slot)]));
    return bytes.data();
}

std::string TFakeKit::BufQLineText(int at)
{
    return at >= 1 && at <= static_cast<int>(lines.size()) ? lines[static_cast<std::size_t>(at - 1)] : std::string();
}

std::size_t TFakeKit::Offset(int atLine, int atColumn) const
{
    std::size_t offset = 0;
    for (int i = 1; i < atLine && i <= static_cast<int>(lines.size()); ++i)
        offset += lines[static_cast<std::size_t>(i - 1)].size() + 1;
    const std::string& text =
        lines[static_cast<std::size_t>(std::min<int>(atLine, static_cast<int>(lines.size())) - 1)];
    return offset + std::min<std::size_t>(static_cast<std::size_t>(atColumn - 1), text.size());
}

void TFakeKit::PlaceAt(std::size_t offset)
{
    line = 1;
    for (const std::string& text : lines) {
        if (offset <= text.size())
            break;
        offset -= text.size() + 1;
        ++line;
    }
    column = static_cast<int>(offset) + 1;
}

// Must be called before the change, since it saves the text and the cursor as they stand for
// BufUndo and BufQLastEdit.
void TFakeKit::Edited()
{
    modified = true;
    editLine = line;
    editColumn = column;
    undo.push_back(TUndo{Text(), Offset(line, column)});
}

int TFakeKit::BufInsertChar(int typed)
{
    return BufInsertStr(std::string(1, static_cast<char>(typed)));
}

int TFakeKit::BufInsertStr(const std::string& text)
{
    if (bufferFlags & KIT_BUFFER_READ_ONLY)
        return 0;
    Edited();
    // Typing in virtual space fills the line up to the cursor first.
    std::string& current = lines[static_cast<std::size_t>(line - 1)];
    // With "ab" and the cursor at column 5 the line becomes 4 characters long, and Offset then
    // gives 4 instead of the clipped 2.
    if (static_cast<int>(current.size()) < column - 1)
        current.resize(static_cast<std::size_t>(column - 1), ' ');
    const std::size_t at = Offset(line, column);
    std::string all = Text();
    all.insert(at, text);
    SetText(all);
    PlaceAt(at + text.size());
    return 1;
}

int TFakeKit::BufDelChar(int count)
{
    if ((bufferFlags & KIT_BUFFER_READ_ONLY) || count < 1)
        return 0;
    const std::size_t at = Offset(line, column);
    std::string all = Text();
    if (at >= all.size())
        return 0;
    Edited();
    // A line break counts as one character of the joined text, so deleting at the end of a line
    // pulls the next one up. A count beyond the text removes just what is left.
    all.erase(at, static_cast<std::size_t>(count));
    SetText(all);
    PlaceAt(at);
    return 1;
}

int TFakeKit::BufDelPrevChar()
{
    if ((bufferFlags & KIT_BUFFER_READ_ONLY) || (line == 1 && column == 1))
        return 0;
    // Virtual space holds nothing to delete, so the cursor only steps left: on "ab" column 5
    // becomes 4, whereas at column 3 the "b" goes.
    if (column > static_cast<int>(BufQLineText(line).size()) + 1) {
        --column;
        return 1;
    }
    // At column 1 the offset before the cursor is the line break, so the cursor moves to the end
    // of the line above and BufDelChar joins the two lines.
    const std::size_t at = Offset(line, column);
    PlaceAt(at - 1);
    return BufDelChar(1);
}

int TFakeKit::BufDelLine()
{
    if (bufferFlags & KIT_BUFFER_READ_ONLY)
        return 0;
    Edited();
    lines.erase(lines.begin() + (line - 1));
    if (lines.empty())
        lines.emplace_back();
    line = std::min<int>(line, static_cast<int>(lines.size()));
    return 1;
}

int TFakeKit::BufDelToEOL()
{
    if (bufferFlags & KIT_BUFFER_READ_ONLY)
        return 0;
    Edited();
    std::string& text = lines[static_cast<std::size_t>(line - 1)];
    if (column - 1 < static_cast<int>(text.size()))
        text.resize(static_cast<std::size_t>(column - 1));
    return 1;
}

int TFakeKit::BufUndo()
{
    if (undo.empty())
        return 0;
    // A step holds the whole former text, so a single undo takes back all replacements of one
    // SrchTranslate.
    const TUndo before = undo.back();
    undo.pop_back();
    SetText(before.text);
    PlaceAt(before.offset);
    return 1;
}

// ---- The cursor

int TFakeKit::MovToPos(int toLine, int toColumn)
{
    if (toLine < 1 || toColumn < 1)
        return 0;
    // The line is cut to the last one, which MovPageDown relies on, but the column is kept as
    // given. Past the end of the line it means virtual space, which BufInsertStr fills with
    // blanks.
    line = std::min<int>(toLine, static_cast<int>(lines.size()));
    column = toColumn;
    return 1;
}

int TFakeKit::MovPageDown()
{
    return MovToPos(line + kPageLines, column);
}

int TFakeKit::MovPageUp()
{
    return MovToPos(std::max(1, line - kPageLines), column);
}

int TFakeKit::MovNextWord()
{
    // Skips the rest of the word and then the gap: in "ab, cd" the offset goes from 0 to 2 to 4,
    // which is column 5. Line breaks belong to the gap, so the cursor can move on to another line.
    const std::string text = Text();
    std::size_t at = Offset(line, column);
    while (at < text.size() && std::isalnum(static_cast<unsigned char>(text[at])))
        ++at;
    while (at < text.size() && !std::isalnum(static_cast<unsigned char>(text[at])))
        ++at;
    PlaceAt(at);
    return 1;
}

int TFakeKit::MovPrevWord()
{
    // Crosses the gap first and then the word, to reach its start: in "ab, cd" column 5 goes from
    // offset 4 to 2 to 0. Each test looks at the character before the offset, hence the guard for
    // 0.
    const std::string text = Text();
    std::size_t at = Offset(line, column);
    while (at > 0 && !std::isalnum(static_cast<unsigned char>(text[at - 1])))
        --at;
    while (at > 0 && std::isalnum(static_cast<unsigned char>(text[at - 1])))
        --at;
    PlaceAt(at);
    return 1;
}

// ---- Marks

int TFakeKit::MarkBeginSel(TKitSelection kind)
{
    if (kind == TKitSelection::None)
        return 0;
    selection = kind;
    anchorLine = line;
    anchorColumn = column;
    // While the selection is open its far end is the cursor, so each move changes it; MarkEndSel
    // freezes that end.
    closed = false;
    return 1;
}

int TFakeKit::MarkEndSel()
{
    if (selection == TKitSelection::None)
        return 0;
    closed = true;
    endLine = line;
    endColumn = column;
    return 1;
}

TKitKey TFakeKit::KeyGetVKey(int& typedCharacter)
{
    // Once the scripted keys are used up Escape is answered, so a loop that reads keys until
    // Escape comes to an end.
    if (typedKeys.empty()) {
        typedCharacter = 27;
        return KitKeys::Escape;
    }
    const auto [key, typed] = typedKeys.front();
    typedKeys.erase(typedKeys.begin());
    typedCharacter = typed;
    return key;
}

int TFakeKit::MarkSwapSel()
{
    if (selection == TKitSelection::None)
        return 0;
    // An open selection covers the same text afterwards, because SelQBounds puts its two ends in
    // order.
    std::swap(anchorLine, line);
    std::swap(anchorColumn, column);
    return 1;
}

std::uint32_t TFakeKit::BufQSysFlagsAt(int index)
{
    if (index < 0 || index >= WinQCount())
        return 0;
    // The current window's flags are kept in bufferFlags and reach its list entry only with Store,
    // so that entry may be out of date.
    return index == current ? bufferFlags : windows[static_cast<std::size_t>(index)].flags;
}

void TFakeKit::BufSetSysFlagsAt(int index, std::uint32_t flags)
{
    if (index < 0 || index >= WinQCount())
        return;
    if (index == current)
        bufferFlags = flags;
    else
        windows[static_cast<std::size_t>(index)].flags = flags;
}

int TFakeKit::WinRestore()
{
    minimized = false;
    ++restored;
    return 1;
}

int TFakeKit::MarkResumeSel()
{
    if (selection == TKitSelection::None || !closed)
        return 0;
    closed = false;
    return 1;
}

int TFakeKit::MarkRemoveSel()
{
    if (selection == TKitSelection::None)
        return 0;
    selection = TKitSelection::None;
    closed = false;
    return 1;
}

void TFakeKit::SelQBounds(int& firstLine, int& firstColumn, int& lastLine, int& lastColumn)
{
    const int toLine = closed ? endLine : line;
    const int toColumn = closed ? endColumn : column;
    // Orders the ends by line and then by column: an anchor at 3, 2 with the cursor at 1, 5 gives
    // 1, 5 to 3, 2. The first column can thus be the greater one, which is why SelDelete sorts the
    // columns of a column block itself.
    const bool anchorFirst = anchorLine < toLine || (anchorLine == toLine && anchorColumn <= toColumn);
    firstLine = anchorFirst ? anchorLine : toLine;
    firstColumn = anchorFirst ? anchorColumn : toColumn;
    lastLine = anchorFirst ? toLine : anchorLine;
    lastColumn = anchorFirst ? toColumn : anchorColumn;
}

std::string TFakeKit::SelQText()
{
    int firstLine = 0, firstColumn = 0, lastLine = 0, lastColumn = 0;
    SelQBounds(firstLine, firstColumn, lastLine, lastColumn);
    return KitSelectionText(
        selection, firstLine, firstColumn, lastLine, lastColumn, [this](int at) { return BufQLineText(at); });
}

int TFakeKit::SelDelete()
{
    if ((bufferFlags & KIT_BUFFER_READ_ONLY) || selection == TKitSelection::None)
        return 0;
    int firstLine = 0, firstColumn = 0, lastLine = 0, lastColumn = 0;
    SelQBounds(firstLine, firstColumn, lastLine, lastColumn);
    // The kind is saved because the selection is cleared before the text changes, and its bounds
    // are read while it is still set.
    const TKitSelection kind = selection;
    selection = TKitSelection::None;
    closed = false;
    Edited();
    if (kind == TKitSelection::Line) {
        lines.erase(lines.begin() + (firstLine - 1), lines.begin() + lastLine);
        if (lines.empty())
            lines.emplace_back();
        line = std::min<int>(firstLine, static_cast<int>(lines.size()));
        column = 1;
        return 1;
    }
    if (kind == TKitSelection::Column) {
        // Both border columns belong to the block: columns 2 to 3 turn "abcd" into "ad". Lines
        // that end before the left column stay as they are.
        const int left = std::min(firstColumn, lastColumn);
        const int right = std::max(firstColumn, lastColumn);
        for (int at = firstLine; at <= lastLine; ++at) {
            std::string& text = lines[static_cast<std::size_t>(at - 1)];
            if (left - 1 < static_cast<int>(text.size()))
                text.erase(static_cast<std::size_t>(left - 1), static_cast<std::size_t>(right - left + 1));
        }
        line = firstLine;
        column = left;
        return 1;
    }
    const std::size_t from = Offset(firstLine, firstColumn);
    // An inclusive selection also takes the character at its last position: on "abcd", columns 2
    // to 3 delete "bc", but only "b" when exclusive. At the end of a line that extra character is
    // the line break.
    std::size_t to = Offset(lastLine, lastColumn) + (kind == TKitSelection::Inclusive ? 1 : 0);
    std::string all = Text();
    to = std::min(to, all.size());
    all.erase(from, to - from);
    SetText(all);
    PlaceAt(from);
    return 1;
}

// ---- Clipboard, scrap and the start-up library

void TFakeKit::ClipboardSetSelection(const std::string& text, TKitSelection kind)
{
    clipboard = text;
    clipboardKind = kind;
    clipboardKindText = text;
}

TKitSelection TFakeKit::ClipboardQKind()
{
    // The kind holds only for the text it was set with. If clipboard has since been given another
    // text, Exclusive is answered.
    return clipboard == clipboardKindText ? clipboardKind : TKitSelection::Exclusive;
}

void TFakeKit::ScrapSet(const std::string& text, TKitSelection kind)
{
    scrap = text;
    scrapKind = kind;
}

void TFakeKit::StartupAssignKey(TKitKey key, const TKitCall& call)
{
    startupKeys.emplace_back(key, KitFormatCall(call));
}

int TFakeKit::ConfigOpenSection(const char* section)
{
    if (section == nullptr || *section == '\0')
        return 0;
    configSection = section;
    configEdits.clear();
    return 1;
}

int TFakeKit::ConfigDeleteKey(const char* key)
{
    if (configSection.empty() || key == nullptr)
        return 0;
    // An empty optional marks a deletion, which ConfigCommit tells from a write of an empty value.
    configEdits.emplace_back(key, std::nullopt);
    return 1;
}

int TFakeKit::ConfigWriteKey(const char* key, const char* value)
{
    if (configSection.empty() || key == nullptr || value == nullptr)
        return 0;
    configEdits.emplace_back(key, value);
    return 1;
}

// Until this call the edits are only queued. They are applied in order, so the last edit of a key
// wins, and the section is then closed; another batch has to start with ConfigOpenSection.
int TFakeKit::ConfigCommit()
{
    if (configSection.empty())
        return 0;
    for (const auto& [key, value] : configEdits)
        if (value)
            settings[configSection][key] = *value;
        else
            settings[configSection].erase(key);
    configSection.clear();
    configEdits.clear();
    return 1;
}

// ---- Windows and their buffers

int TFakeKit::AddWindow(const std::string& name, const std::string& text)
{
    // SetText serves to split the text and overwrites the working members, so they are stored
    // first and loaded again afterwards. The current window stays current, but Load drops its
    // selection and undo steps.
    Store();
    SetText(text);
    windows.push_back(TWindow{nextWindowId++, name, lines, 1, 1, false, 0});
    Load(current);
    return static_cast<int>(windows.size()) - 1;
}

std::string TFakeKit::WindowText(int index) const
{
    if (index == current)
        return Text();
    std::string text;
    const std::vector<std::string>& each = windows.at(static_cast<std::size_t>(index)).lines;
    for (std::size_t i = 0; i < each.size(); ++i)
        text += (i == 0 ? "" : "\n") + each[i];
    return text;
}

void TFakeKit::Store()
{
    TWindow& window = windows[static_cast<std::size_t>(current)];
    // The id and rectangle have no working copy, so they are carried over from the entry being
    // replaced.
    window = TWindow{window.id, fileName, lines, line, column, modified, bufferFlags, window.rect};
}

// Overwrites the working members without saving them, so callers call Store first if the window
// left is to keep its changes. Undo steps are dropped because they hold the text of that window
// and would put it into the new one.
void TFakeKit::Load(int index)
{
    current = index;
    const TWindow& window = windows[static_cast<std::size_t>(index)];
    fileName = window.name;
    lines = window.lines;
    line = window.line;
    column = window.column;
    modified = window.modified;
    bufferFlags = window.flags;
    selection = TKitSelection::None;
    closed = false;
    undo.clear();
}

int TFakeKit::BufWrite()
{
    if (writeFails || fileName.empty())
        return 0;
    // Only the name is logged; the text goes nowhere.
    written.push_back(fileName);
    modified = false;
    return 1;
}

int TFakeKit::BufWriteAs(const std::string& path)
{
    if (writeFails || path.empty())
        return 0;
    fileName = path;
    return BufWrite();
}

int TFakeKit::BufInsertFile(const std::string& path)
{
    const auto found = files.find(path);
    if (found == files.end())
        return 0;
    // BufInsertStr leaves the cursor behind the new text, and the saved position brings it back in
    // front.
    const int atLine = line, atColumn = column;
    if (!BufInsertStr(found->second))
        return 0;
    return MovToPos(atLine, atColumn);
}

int TFakeKit::WinSwitch(bool forward)
{
    const int count = WinQCount();
    if (count < 2)
        return 0;
    Store();
    // Adding count - 1 steps back without a negative index: with three windows, going back from 0
    // gives 2 % 3 = 2.
    Load((current + (forward ? 1 : count - 1)) % count);
    return 1;
}

int TFakeKit::WinDelete()
{
    windows.erase(windows.begin() + current);
    if (windows.empty())
        windows.push_back(TWindow{nextWindowId++, "", {""}, 1, 1, false, 0});
    // No Store here, as current now names a neighbour or nothing, and the deleted text would be
    // written over it. Deleting index 2 of three windows loads index 1.
    Load(std::min(current, WinQCount() - 1));
    return 1;
}

int TFakeKit::WinMinimize()
{
    minimized = true;
    return 1;
}

int TFakeKit::MsgPrompt(const char* prompt, const char* history, std::string& answer)
{
    prompts.emplace_back(prompt != nullptr ? prompt : "", history != nullptr ? history : "");
    if (answers.empty())
        return 0;
    // An entry without a value plays a cancelled prompt, as does an empty script. Only an accepted
    // answer reaches the history that StartupLastHistory reads.
    const std::optional<std::string> next = answers.front();
    answers.erase(answers.begin());
    if (!next)
        return 0;
    answer = *next;
    histories[history != nullptr ? history : ""].push_back(answer);
    return 1;
}

bool TFakeKit::StartupLastHistory(const char* history, std::string& entry)
{
    const auto found = histories.find(history != nullptr ? history : "");
    if (found == histories.end() || found->second.empty())
        return false;
    entry = found->second.back();
    return true;
}

int TFakeKit::StartupDropBookmark(int number)
{
    if (number < 1 || number > 10)
        return 0;
    // The window is remembered by its id, because indexes shift when WinDelete removes an entry.
    bookmarks[number] = TBookmark{windows[static_cast<std::size_t>(current)].id, line, column};
    return 1;
}

int TFakeKit::StartupGotoBookmark(int number)
{
    const auto found = bookmarks.find(number);
    if (found == bookmarks.end())
        return 0;
    for (int index = 0; index < WinQCount(); ++index)
        if (windows[static_cast<std::size_t>(index)].id == found->second.window) {
            // Loading the current window again would needlessly drop its selection and undo steps.
            if (index != current) {
                Store();
                Load(index);
            }
            return MovToPos(found->second.line, found->second.column);
        }
    return 0;
}

// ---- Window geometry

bool TFakeKit::WinQRect(TKitRect& rect)
{
    rect = windows[static_cast<std::size_t>(current)].rect;
    return true;
}

int TFakeKit::WinSetRect(const TKitRect& rect)
{
    if (rect.Width() <= 0 || rect.Height() <= 0)
        return 0;
    windows[static_cast<std::size_t>(current)].rect = rect;
    return 1;
}

int TFakeKit::WinCreateOn(const TKitRect& rect)
{
    if (createFails || rect.Width() <= 0 || rect.Height() <= 0)
        return 0;
    Store();
    // Store has just brought the entry up to date, so the copy starts with the present text and
    // cursor. From then on the two windows hold separate texts.
    TWindow copy = windows[static_cast<std::size_t>(current)];
    copy.id = nextWindowId++;
    copy.rect = rect;
    windows.push_back(copy);
    Load(WinQCount() - 1);
    return 1;
}

// Directions 1 to 4 look above, to the right, below and to the left. The facing edges must have
// the same coordinate and the windows must overlap along that edge, so touching at a corner is not
// enough. Of several neighbours the first in the list is taken.
int TFakeKit::WinQAdjacent(int direction)
{
    const TKitRect here = windows[static_cast<std::size_t>(current)].rect;
    for (int i = 0; i < WinQCount(); ++i) {
        const TKitRect there = windows[static_cast<std::size_t>(i)].rect;
        const bool across = here.left < there.right && there.left < here.right;
        const bool along = here.top < there.bottom && there.top < here.bottom;
        if (i != current && ((direction == 1 && across && there.bottom == here.top) ||
                                (direction == 2 && along && there.left == here.right) ||
                                (direction == 3 && across && there.top == here.bottom) ||
                                (direction == 4 && along && there.right == here.left)))
            return i;
    }
    return -1;
}

int TFakeKit::WinSetCurrent(int index)
{
    if (index < 0 || index >= WinQCount())
        return 0;
    Store();
    Load(index);
    return 1;
}

std::string TFakeKit::BufQNameAt(int index)
{
    if (index == current)
        return fileName;
    return index >= 0 && index < WinQCount() ? windows[static_cast<std::size_t>(index)].name : std::string();
}

int TFakeKit::BufEditFile(const std::string& path)
{
    const auto found = files.find(path);
    if (found == files.end())
        return 0;
    return OpenWindow(path, found->second);
}

int TFakeKit::BufCreateFile(const std::string& path, const std::string& text)
{
    return path.empty() || createFails ? 0 : OpenWindow(path, text);
}

int TFakeKit::OpenWindow(const std::string& path, const std::string& text)
{
    const int index = AddWindow(path, text);
    // The preset rectangle serves one window only and is used up here. AddWindow has already
    // stored the former window, so Load can follow directly.
    if (nextRect)
        SetWindowRect(index, *nextRect);
    nextRect.reset();
    Load(index);
    return 1;
}

bool TFakeKit::BufQLastEdit(int& atLine, int& atColumn)
{
    // Lines count from 1, so 0 means that nothing has been edited yet.
    if (editLine == 0)
        return false;
    atLine = editLine;
    atColumn = editColumn;
    return true;
}

bool TFakeKit::ConfigReadDir(const std::string& dir, TConfigLines& read)
{
    const auto found = dirConfigs.find(dir);
    read = found != dirConfigs.end() ? found->second : TConfigLines{};
    return found != dirConfigs.end();
}

int TFakeKit::KeyPress(TKitKey key, int typedCharacter)
{
    // A binding goes first, even if its call fails; only an unbound key with a character is typed
    // into the text.
    if (PressKey(key, typedCharacter))
        return 1;
    return typedCharacter > 0 ? BufInsertChar(typedCharacter) : 0;
}

int TFakeKit::MsgChoose(const char* title, const std::vector<std::string>& items, int)
{
    lists.emplace_back(title != nullptr ? title : "", items);
    if (picks.empty())
        return -1;
    const int pick = picks.front();
    picks.erase(picks.begin());
    // A scripted pick outside the list counts as a cancelled choice, like an empty script.
    return pick >= 0 && pick < static_cast<int>(items.size()) ? pick : -1;
}
