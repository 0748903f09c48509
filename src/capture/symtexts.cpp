// The capture symbol table's long texts: registration line by line with
// indentation stripped, the texts of items (description, line comment,
// build tag) and custom code.
#include <cstring>

#include "capture/captureparser.h"
#include "capture/symboltable.h"
#include "kernel/ascii.h"
#include "kernel/profile.h"
#include "kernel/system.h"

namespace {

const char* const kOptionsSection = "Fleet Intake Options";
// Used when the user's profile gives no value; SetItemDescription logs a dropped description only
// when its size is above the threshold.
constexpr int kDefaultTrivialCommentThreshold = 20;

// Whether the line, after its leading white space, begins with "//##" and a
// blank or tab: a private marker of the generator that is not kept.
bool IsPrivateMarkerLine(const char* line)
{
    while (*line == ' ' || *line == '\t')
        ++line;
    // The character after the marker is read only once all four have matched, so a shorter line is
    // not read past its end. "//##x" is not a marker and is kept.
    return std::strncmp(line, "//##", 4) == 0 && (line[4] == ' ' || line[4] == '\t');
}

}  // namespace

int TCaptureSymbolTable::SameText(const char* a, const char* b)
{
    // A null text and an empty one count as the same.
    return std::strcmp(a ? a : "", b ? b : "") == 0;
}

// ------------------------------------------------------------------ registration

void TCaptureSymbolTable::RegBegin(int strip)
{
    // These three fields are the state that RegCodeLine and StripIndent share during one
    // registration; a value left from the last text would add blank lines or strip the wrong
    // width.
    regStrip = strip;
    regPendingBlankLines = 0;
    regLineWritten = 0;
}

TRegisteredText TCaptureSymbolTable::RegEnd()
{
    TRegisteredTextTable* table = GetRegisteredTextTable();
    // The error is checked after the call because ending the registration can itself fail.
    TRegisteredText text = table->RegEnd();
    if (table->Error())
        TheFailure(*table);
    return text;
}

TRegisteredText TCaptureSymbolTable::RegisterStringText(const char* text)
{
    if (text == nullptr)
        return TRegisteredText();
    // Strip 0 keeps the text's indentation as it stands.
    return RegisterCode(TTextRange(text, text + std::strlen(text)), 0);
}

TRegisteredText TCaptureSymbolTable::RegisterCode(const TTextRange& range, int strip)
{
    TCompoundTextRange ranges;
    ranges.Append(range);
    return RegisterCustomCode(ranges, strip);
}

TRegisteredText TCaptureSymbolTable::RegisterCustomCode(const TCompoundTextRange& ranges, int strip)
{
    if (ranges.GetSize() == 0)
        return TRegisteredText();
    TRegisteredTextTable* table = GetRegisteredTextTable();
    RegBegin(strip);
    if (!table->RegBegin()) {
        TheFailure(*table);
        return TRegisteredText();
    }
    // The ranges share the blank-line state, so blank lines that end one range are kept if a later
    // range has text. The first failure cancels the whole registration rather than leave a partial
    // text.
    for (int i = 0; i < ranges.GetSize(); ++i) {
        if (!RegCodeRange(ranges[i])) {
            table->RegCancel();
            return TRegisteredText();
        }
    }
    return RegEnd();
}

TRegisteredText TCaptureSymbolTable::RegisterCustomCode(STATE state, int strip)
{
    TCompoundTextRange* code = GetCustomCode(state);
    if (code == nullptr)
        return TRegisteredText();
    const TRegisteredText text = RegisterCustomCode(*code, strip);
    // The accumulator is emptied after its ranges have been registered, and also when that failed,
    // so the next item in this state starts with none of this code.
    code->Reset();
    return text;
}

int TCaptureSymbolTable::RegCodeRange(const TTextRange& range)
{
    const char* p = range.begin();
    const char* end = range.end();
    // A last line without a newline is still handled, and a closing newline adds no extra line:
    // "a\n\nb\n" gives "a", "" and "b".
    while (p < end) {
        const char* lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
        const char* stop = lf ? lf : end;
        // One string for every line, so that its buffer is reused.
        regCodeLine.Assign(p, static_cast<unsigned>(stop - p));
        if (!RegCodeLine(regCodeLine))
            return 0;
        p = lf ? lf + 1 : end;
    }
    return 1;
}

int TCaptureSymbolTable::RegCodeLine(String& line)
{
    line.Trim(TrimTrailing);
    if (line.Len() == 0) {
        // Blank lines are only counted here and written when a later line has text, so those at
        // the start and the end are dropped: "\n\na\n\n\nb\n\n" is registered as "a", "", "", "b".
        if (regLineWritten)
            ++regPendingBlankLines;
        return 1;
    }
    StripIndent(line);
    // A marker line is skipped as a success and leaves the pending blank lines waiting for the
    // next line that is kept.
    if (IsPrivateMarkerLine(line))
        return 1;
    for (; regPendingBlankLines > 0; --regPendingBlankLines)
        if (!RegAddLine(""))
            return 0;
    regLineWritten = 1;
    return RegAddLine(line);
}

int TCaptureSymbolTable::RegAddLine(const char* line)
{
    TRegisteredTextTable* table = GetRegisteredTextTable();
    if (table->RegAddLine(line))
        return 1;
    return TheFailure(*table);
}

void TCaptureSymbolTable::StripIndent(String& line)
{
    if (regStrip <= 0)
        return;
    // With an indent size of 4 and a strip of 2 up to 8 columns go: a line with 10 blanks keeps 2,
    // and one with 3 loses just those. Tabs are expanded first so that characters can be counted
    // as columns.
    const int columns = indentSize * regStrip;
    line.ExpandTabs(tabSize, '\t', columns);
    int blanks = 0;
    while (blanks < columns && blanks < line.Len() && SceAsciiIsSpace(line.Char(blanks)))
        ++blanks;
    line.Delete(0, static_cast<unsigned>(blanks));
}

// ------------------------------------------------------------------ texts of items

void TCaptureSymbolTable::SetItemDescription(TRegisteredText& target, TRegisteredText description)
{
    if (description.IsNull())
        return;
    if (target.IsNull()) {
        target = description;
        return;
    }
    if (target.IsEquivalent(description))
        return;
    TRegisteredText dropped = description;
    // The larger text wins and a tie keeps the old one. With sizes 50 and then 80 and a threshold
    // of 20, the second is kept and the first is logged; a dropped text of size 15 goes without a
    // message. The old text must be saved in `dropped` before target is overwritten.
    if (description.GetSize() > target.GetSize()) {
        dropped = target;
        target = description;
    }
    if (dropped.GetSize() > GetTrivialCommentThreshold()) {
        LogInfo(ESP_UNUSED_DESCRIPTION, nullptr);
        LogDetail(dropped);
    }
}

void TCaptureSymbolTable::SetItemLineComment(TRegisteredName& target, const char* comment)
{
    if (comment == nullptr)
        return;
    // The first comment stays; a later one is logged if it differs and passed over silently if it
    // is the same.
    if (target != nullptr) {
        if (std::strcmp(target, comment) != 0)
            LogInfo(ESP_LINE_COMMENT_IGNORED, comment);
        return;
    }
    target = RegisterName(comment);
}

void TCaptureSymbolTable::SetItemBuildTag(TRegisteredName& target, const char* tag, const char* itemName)
{
    // The first tag stays as well. An item read again without a tag keeps its tag and causes no
    // warning.
    if (target != nullptr) {
        if (tag == nullptr || std::strcmp(target, tag) == 0)
            return;
        LogWarning(ESP_ALREADY_TAGGED, itemName);
        String detail("Using:     %1\nIgnoring:  %2");
        detail.Replace("%1", target);
        detail.Replace("%2", tag);
        LogDetail(detail);
        return;
    }
    target = RegisterName(tag);
}

int TCaptureSymbolTable::GetTrivialCommentThreshold()
{
    // In a generated file nearly every lost description is reported, since only sizes up to 1
    // count as trivial.
    if (IsZorvaneGenerated())
        return 1;
    // A negative value means the setting has not been read yet. The default is stored first, so it
    // stands when there is no system, no profile or no such number, and the profile is not asked
    // again.
    if (trivialCommentThreshold < 0) {
        trivialCommentThreshold = kDefaultTrivialCommentThreshold;
        TProfile* profile = system ? system->GetUserProfile(1) : nullptr;
        LONG32 value = kDefaultTrivialCommentThreshold;
        if (profile != nullptr &&
            profile->GetNumber(kOptionsSection, "TrivialCommentThreshold", value, kDefaultTrivialCommentThreshold))
            trivialCommentThreshold = static_cast<int>(value);
        // A failed read of this optional setting must not stay behind as an error on the profile.
        if (profile != nullptr)
            profile->ClearError();
    }
    return trivialCommentThreshold;
}

TGA_CommentProxy* TCaptureSymbolTable::CreateCommentProxy(
    TRegisteredName* lineCommentTarget, TRegisteredText* descriptionTarget, int fewParams)
{
    auto* proxy = new TGA_CommentProxy(this, lineCommentTarget, descriptionTarget, fewParams);
    // The position is set before the parser receives the proxy. Without a parser the proxy is only
    // returned to the caller.
    if (parser) {
        proxy->SetLexerPos(parser->GetLexerPos());
        parser->SetCommentProxy(proxy);
    }
    return proxy;
}

// ------------------------------------------------------------------ custom code

TCompoundTextRange* TCaptureSymbolTable::GetCustomCode(STATE state)
{
    // Keeps the index within the array; callers take null to mean that the state has no place for
    // custom code and log the text instead.
    if (state <= STATE_NONE || state >= kAccumulators)
        return nullptr;
    return &accumulators[state];
}

void TCaptureSymbolTable::AppendCustomCode(const TTextRange& range)
{
    if (range.IsNull() || range.empty())
        return;
    // Comes before the state is read and the range is added, so whatever closing the proxy does is
    // finished first. An empty range has already returned and leaves the proxy open.
    CloseOpenCommentProxy();
    TCompoundTextRange* code = GetCustomCode(GetState());
    if (code == nullptr) {
        LogWarning(ESP_NO_CONTEXT_FOR_CUSTOM_CODE, nullptr);
        LogDetail(range);
        return;
    }
    EnterCustomCodeContext();
    code->Append(range);
}

void TCaptureSymbolTable::AppendCustomCode(const char* text)
{
    CloseOpenCommentProxy();
    AppendCustomCodeText(text, 1);
}

void TCaptureSymbolTable::AppendStatementCustomCode(const char* text)
{
    // Unlike AppendCustomCode, this leaves an open comment proxy alone and does not carry the
    // description along.
    AppendCustomCodeText(text, 0);
}

void TCaptureSymbolTable::AppendCustomCodeText(const char* text, int carryDescription)
{
    if (text == nullptr || *text == '\0')
        return;
    TCompoundTextRange* code = GetCustomCode(GetState());
    if (code == nullptr) {
        LogWarning(ESP_NO_CONTEXT_FOR_CUSTOM_CODE, nullptr);
        LogDetail(text);
        return;
    }
    EnterCustomCodeContext(carryDescription);
    code->Append(text);
}

void TCaptureSymbolTable::CloseOpenCommentProxy()
{
    if (parser != nullptr)
        parser->CloseCommentProxy();
}

void TCaptureSymbolTable::CreateCustomCodeProxy(const char* text)
{
    if (text == nullptr || *text == '\0')
        return;
    // With no parser there is nothing to hold a proxy, so the text goes straight to the
    // accumulator.
    if (parser == nullptr) {
        AppendCustomCode(text);
        return;
    }
    // The old proxy is closed before CreateCommentProxy hands the parser a new one. The new one
    // has no comment targets and carries the code itself.
    CloseOpenCommentProxy();
    MoveDescriptionToCustomCode(0);
    TGA_CommentProxy* proxy = CreateCommentProxy(nullptr, nullptr, 0);
    proxy->SetCustomCode(text);
}

void TCaptureSymbolTable::CreateCustomCodeProxy(const TTextRange& range)
{
    if (range.IsNull() || range.empty())
        return;
    CreateCustomCodeProxy(String(range));
}

void TCaptureSymbolTable::MoveDeclToCustomCode(const String& text, int status)
{
    String code(text);
    const int marker = code.Index('$');
    // Only the first '$' is removed: "int $x[4]" is stored as "int x[4];\n". The log entry is
    // written before the semicolon is added, and a status of 0 moves the code without a message.
    if (marker >= 0)
        code.Delete(marker, 1);
    if (status != 0) {
        LogInfo(status, nullptr);
        LogDetail(code);
    }
    code += ";\n";
    AppendCustomCode(code);
}
