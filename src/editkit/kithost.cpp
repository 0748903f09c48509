// What the kit offers the host of a text window: the events handed on
// through the editor bridge, the editor commands bound to the host's menu
// ids (brace match, brace jumps, paragraph wrap) and word completion.
#include <dlfcn.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <sstream>

#include "editkit/kit.h"
#include "editkit/kitwindow.h"
#include "editkit/qt/kitwindowqt.h"
#include "platform/uiids.h"
#include "resources/editorbridge/editorbridge.h"

namespace {

using TArgs = std::vector<TKitArg>;

// The margin that paragraphs are wrapped at when the kit's default
// KIT_DEFAULT_WRAP_MARGIN is not set.
constexpr int kWrapMargin = 72;

// The brace that matches the one at the caret (or just before it): the
// position of the brace and of its match, false when there is none.
bool MatchingBrace(TKitEditor& editor, long& brace, long& match)
{
    const long caret = editor.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    for (long at : {caret, caret - 1}) {
        if (at < 0)
            continue;
        const long found = editor.SendScintilla(QsciScintillaBase::SCI_BRACEMATCH, static_cast<unsigned long>(at), 0L);
        if (found >= 0) {
            brace = at;
            match = found;
            return true;
        }
    }
    return false;
}

int MarkBrace(TKitWindow* window, const TArgs&)
{
    TKitEditor* editor = KitEditorOf(window);
    long brace = 0, match = 0;
    if (editor == nullptr || !MatchingBrace(*editor, brace, match))
        return 0;
    editor->SendScintilla(QsciScintillaBase::SCI_BRACEHIGHLIGHT, static_cast<unsigned long>(brace), match);
    editor->SendScintilla(QsciScintillaBase::SCI_SETSEL, static_cast<unsigned long>(match), match + 1);
    return 1;
}

int JumpToBrace(TKitWindow* window, const TArgs&)
{
    TKitEditor* editor = KitEditorOf(window);
    long brace = 0, match = 0;
    if (editor == nullptr || !MatchingBrace(*editor, brace, match))
        return 0;
    editor->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, static_cast<unsigned long>(match));
    return 1;
}

// Shows both braces lit while the caret stays where it is.
int PeekAtBrace(TKitWindow* window, const TArgs&)
{
    TKitEditor* editor = KitEditorOf(window);
    long brace = 0, match = 0;
    if (editor == nullptr || !MatchingBrace(*editor, brace, match))
        return 0;
    editor->SendScintilla(QsciScintillaBase::SCI_BRACEHIGHLIGHT, static_cast<unsigned long>(brace), match);
    editor->SendScintilla(QsciScintillaBase::SCI_SCROLLRANGE, static_cast<unsigned long>(match), brace);
    return 1;
}

// The leading part that every line of a paragraph repeats: the indentation
// and, for a comment, its "//" or "*" and the blank after it.
std::string LinePrefix(const std::string& line)
{
    std::size_t end = line.find_first_not_of(" \t");
    if (end == std::string::npos)
        return line;
    if (line.compare(end, 2, "//") == 0)
        end += 2;
    else if (line[end] == '*' && line.compare(end, 2, "*/") != 0)
        end += 1;
    while (end < line.size() && (line[end] == ' ' || line[end] == '\t'))
        ++end;
    return line.substr(0, end);
}

// Fills the words of the paragraph around the caret (its non-empty lines)
// into lines no longer than the margin, each beginning with the first
// line's prefix; a word longer than the room stands alone.
int WrapParagraph(TKitWindow* window, const TArgs&, int margin)
{
    TKitEditor* editor = KitEditorOf(window);
    if (editor == nullptr || editor->isReadOnly())
        return 0;
    int line = 0, index = 0;
    editor->getCursorPosition(&line, &index);
    const auto textOf = [editor](int at) {
        std::string text = editor->text(at).toStdString();
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
            text.pop_back();
        return text;
    };
    const auto blank = [&](int at) { return textOf(at).find_first_not_of(" \t") == std::string::npos; };
    if (blank(line))
        return 0;
    int first = line, last = line;
    while (first > 0 && !blank(first - 1))
        --first;
    while (last + 1 < editor->lines() && !blank(last + 1))
        ++last;
    const std::string prefix = LinePrefix(textOf(first));
    std::vector<std::string> words;
    for (int at = first; at <= last; ++at) {
        std::string text = textOf(at);
        const std::string own = LinePrefix(text);
        std::istringstream in(text.substr(own.size()));
        for (std::string word; in >> word;)
            words.push_back(word);
    }
    std::string wrapped;
    std::string current = prefix;
    bool empty = true;
    for (const std::string& word : words) {
        if (!empty && current.size() + 1 + word.size() > static_cast<std::size_t>(margin)) {
            wrapped += current + "\n";
            current = prefix;
            empty = true;
        }
        current += (empty ? "" : " ") + word;
        empty = false;
    }
    wrapped += current;
    const long from = editor->positionFromLineIndex(first, 0);
    const long to = editor->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(last));
    editor->beginUndoAction();
    editor->SendScintilla(QsciScintillaBase::SCI_SETTARGETRANGE, static_cast<unsigned long>(from), to);
    editor->SendScintilla(
        QsciScintillaBase::SCI_REPLACETARGET, static_cast<unsigned long>(wrapped.size()), wrapped.data());
    editor->endUndoAction();
    return 1;
}

struct TApiCommand {
    std::uint32_t id;
    const char* name;
};
const TApiCommand kApiCommands[] = {
    {ID_KIT_MARK_BRACE, "MarkBrace"},
    {ID_KIT_JUMP_TO_BRACE, "JumpToBrace"},
    {ID_KIT_PEEK_AT_BRACE, "PeekAtBrace"},
    {ID_KIT_WRAP_PARAGRAPH, "WrapParagraph"},
};

// The bridge entry `name` of the loaded libraries, newest first.
template <class F> F BridgeEntry(const TEditKit& kit, const char* name)
{
    return reinterpret_cast<F>(kit.LibProcAddress(name));
}

bool IsWordCharacter(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

}  // namespace

void TEditKit::RegisterHostFunctions()
{
    RegisterFunction("MarkBrace", {}, MarkBrace);
    RegisterFunction("JumpToBrace", {}, JumpToBrace);
    RegisterFunction("PeekAtBrace", {}, PeekAtBrace);
    RegisterFunction("WrapParagraph", {}, [this](TKitWindow* window, const TArgs& args) {
        const auto margin = static_cast<int>(SysQDefault(KIT_DEFAULT_WRAP_MARGIN));
        return WrapParagraph(window, args, margin > 0 ? margin : kWrapMargin);
    });
    RegisterFunction("ZrvnExecMacro", {TKitArg::Text},
        [this](TKitWindow*, const TArgs& args) { return ExecHostMacro(args[0].text) ? 1 : 0; });
    RegisterFunction("CompleteWord", {}, [this](TKitWindow* window, const TArgs&) {
        TKitEditor* editor = KitEditorOf(window);
        if (editor == nullptr || completionProvider == nullptr)
            return 0;
        const long caret = editor->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
        const long start = editor->SendScintilla(QsciScintillaBase::SCI_WORDSTARTPOSITION, caret, 1L);
        std::string prefix(static_cast<std::size_t>(caret - start), '\0');
        if (!prefix.empty()) {
            const std::string text = window->Text();
            prefix = text.substr(static_cast<std::size_t>(start), prefix.size());
        }
        if (!std::all_of(prefix.begin(), prefix.end(), IsWordCharacter))
            prefix.clear();
        const std::vector<std::string> words = CompletionCandidates(prefix.empty() ? nullptr : prefix.c_str());
        if (words.empty())
            return 0;
        std::string list;
        for (const std::string& word : words)
            list += (list.empty() ? "" : " ") + word;
        // The provider's order stands; the list sorts a copy for its look-up.
        constexpr unsigned long kOrderCustom = 2;
        editor->SendScintilla(QsciScintillaBase::SCI_AUTOCSETORDER, kOrderCustom);
        editor->SendScintilla(QsciScintillaBase::SCI_AUTOCSHOW, prefix.size(), list.c_str());
        return 1;
    });
}

void TEditKit::NotifyBufferChange(TKitWindow* window)
{
    if (auto changed = BridgeEntry<ZCWBUFEVENTPROC>(*this, "ZcwBufChanged"))
        changed(window);
}

bool TEditKit::PrepareToSave(TKitWindow* window)
{
    auto prepare = BridgeEntry<ZCWBUFEVENTPROC>(*this, "ZcwPrepareToSave");
    return prepare != nullptr && prepare(window) == 1;
}

bool TEditKit::ExecHostMacro(const std::string& text)
{
    auto exec = BridgeEntry<ZCWEXECMACROPROC>(*this, "ZcwExecMacro");
    return exec != nullptr && exec(text.c_str()) != 0;
}

const char* TEditKit::ApiCommandName(int id)
{
    for (const TApiCommand& command : kApiCommands)
        if (static_cast<int>(command.id) == id)
            return command.name;
    return nullptr;
}

int TEditKit::ExecuteApiCommand(int id)
{
    const char* name = ApiCommandName(id);
    if (name == nullptr || current == nullptr)
        return 0;
    return LibFunctionExecArgs(name, {});
}

void TEditKit::SetCompletionProvider(TKitCompletionProvider provider, void* context)
{
    completionProvider = provider;
    completionContext = provider != nullptr ? context : nullptr;
}

void TEditKit::ReportCompletion(void* cookie, const char* word)
{
    if (cookie != nullptr && word != nullptr && *word != '\0')
        static_cast<std::vector<std::string>*>(cookie)->push_back(word);
}

std::vector<std::string> TEditKit::CompletionCandidates(const char* prefix)
{
    std::vector<std::string> words;
    if (completionProvider != nullptr)
        completionProvider(completionContext, &words, prefix);
    return words;
}
