// The capture symbol table's descriptions: the comments collected since the
// last item, their cleaning and registration, the split of a file's head
// into description and modification history, and the marker comments of
// generated files.
#include <cstdlib>
#include <cstring>
#include <string>

#include "capture/captureparser.h"
#include "capture/commenttext.h"
#include "capture/symboltable.h"
#include "kernel/ascii.h"
#include "kernel/status.h"

namespace {

constexpr int kDescriptionAccumulator = 0;

String Trimmed(const char* begin, const char* end)
{
    while (begin < end && SceAsciiIsSpace(static_cast<unsigned char>(*begin)))
        ++begin;
    while (end > begin && SceAsciiIsSpace(static_cast<unsigned char>(end[-1])))
        --end;
    return String(begin, static_cast<unsigned>(end - begin));
}

// A line of rules only: no text character and at least five characters
// that are not white space.
int IsDividerLine(const char* p, const char* end)
{
    int visible = 0;
    while (p < end) {
        if (commenttext::TextCharAt(p, end) > 0)
            return 0;
        if (!SceAsciiIsSpace(static_cast<unsigned char>(*p)))
            ++visible;
        p += commenttext::CharLength(p, end);
    }
    return visible >= 5;
}

// Frames removed: decoration characters at the start, each with one white
// space after it, and at the end with the white space before them.
void StripDecoration(const char*& begin, const char*& end)
{
    while (begin < end) {
        const int length = commenttext::DecorationAt(begin, end, commenttext::kDecoration);
        if (length == 0)
            break;
        begin += length;
        if (begin < end && SceAsciiIsSpace(static_cast<unsigned char>(*begin)))
            ++begin;
    }
    while (end > begin) {
        const int length = commenttext::DecorationBefore(begin, end, commenttext::kDecoration);
        if (length == 0)
            break;
        end -= length;
        while (end > begin && SceAsciiIsSpace(static_cast<unsigned char>(end[-1])))
            --end;
    }
}

// Writes cleaned lines: runs of empty lines become one, empty lines at
// both ends go.
class TCleanText {
public:
    void Add(const char* begin, const char* end)
    {
        if (begin == end) {
            blankOwed = !text.empty();
            return;
        }
        if (blankOwed)
            text += '\n';
        blankOwed = 0;
        text.append(begin, end);
        text += '\n';
    }
    const std::string& Text() const { return text; }

private:
    std::string text;
    int blankOwed = 0;
};

int IsBlockComment(const TTextRange& range)
{
    return range.size() >= 4 && range[1] == '*';
}

// 1 when range i is a one-line block comment and range i - 1, the one
// before it, is a one-line block comment that ends on the line before, with
// only white space between them. Both must lie in the file being read (not
// texts the accumulator copied) for the gap between them to be read.
int ContinuesBlockLine(const TCompoundTextRange& pending, int i)
{
    if (i == 0 || pending.OwnsRange(i) || pending.OwnsRange(i - 1))
        return 0;
    const TTextRange& before = pending[i - 1];
    const TTextRange& range = pending[i];
    if (!IsBlockComment(before) || !IsBlockComment(range) || range.begin() < before.end())
        return 0;
    for (const TTextRange* r : {&before, &range}) {
        if (std::memchr(r->begin(), '\n', static_cast<size_t>(r->size())) != nullptr)
            return 0;
    }
    int newlines = 0;
    for (const char* p = before.end(); p < range.begin(); ++p) {
        if (!SceAsciiIsSpace(static_cast<unsigned char>(*p)))
            return 0;
        newlines += *p == '\n';
    }
    return newlines == 1;
}

}  // namespace

// ------------------------------------------------------------------ collecting

void TCaptureSymbolTable::AddDescription(const TTextRange& comment)
{
    if (!descriptionEnable || comment.IsNull() || comment.empty())
        return;
    TCompoundTextRange& pending = accumulators[kDescriptionAccumulator];
    // Two comments that touch stay two comments.
    pending.CanCombine(0);
    pending.Append(comment);
}

int TCaptureSymbolTable::HaveDescription() const
{
    return accumulators[kDescriptionAccumulator].GetSize() > 0;
}

const TTextRange* TCaptureSymbolTable::FirstPendingDescription() const
{
    const TCompoundTextRange& pending = accumulators[kDescriptionAccumulator];
    return pending.GetSize() > 0 ? &pending[0] : nullptr;
}

void TCaptureSymbolTable::ResetDescription(int report)
{
    TCompoundTextRange& pending = accumulators[kDescriptionAccumulator];
    if (pending.GetSize() == 0)
        return;
    if (report) {
        LogInfo(ESP_UNUSED_DESCRIPTION, nullptr);
        for (int i = 0; i < pending.GetSize(); ++i)
            LogDetail(pending[i]);
    }
    pending.Reset();
}

void TCaptureSymbolTable::SetAsideDescription(TCompoundTextRange& held)
{
    TCompoundTextRange& pending = accumulators[kDescriptionAccumulator];
    held = pending;
    pending.Reset();
    pending.CanCombine(0);
}

void TCaptureSymbolTable::RestoreDescription(TCompoundTextRange& held)
{
    TCompoundTextRange& pending = accumulators[kDescriptionAccumulator];
    held.Append(pending);
    pending = held;
    pending.CanCombine(0);
    held.Reset();
}

void TCaptureSymbolTable::FmtDescription(std::string& text)
{
    const TCompoundTextRange& pending = accumulators[kDescriptionAccumulator];
    text.clear();
    int afterBlock = 0;
    for (int i = 0; i < pending.GetSize(); ++i) {
        const TTextRange& range = pending[i];
        // A blank line separates a block comment from what follows it,
        // unless the two are lines of one text written as one-line block
        // comments (as the C comment style writes a description).
        if (afterBlock && !ContinuesBlockLine(pending, i))
            text += '\n';
        const char* begin = range.begin();
        const char* end = range.end();
        afterBlock = IsBlockComment(range);
        if (afterBlock) {
            begin += 2;
            end -= 2;
            // The blank after "/*" belongs to the comment, not to the text.
            if (begin < end && (*begin == ' ' || *begin == '\t'))
                ++begin;
        } else if (range.size() >= 2 && begin[1] == '/') {
            begin += 2;
            if (begin < end && SceAsciiIsSpace(static_cast<unsigned char>(*begin)))
                ++begin;
        }
        // A text ends at a zero byte, as a string made of it would.
        if (begin < end)
            text.append(begin, strnlen(begin, static_cast<size_t>(end - begin)));
        text += '\n';
    }
    ResetDescription(0);
}

// ------------------------------------------------------------------ registering

TRegisteredText TCaptureSymbolTable::RegisterDescription(TRegisteredText* history)
{
    std::string text;
    FmtDescription(text);
    if (text.empty())
        return TRegisteredText();
    const int handWritten = !IsZorvaneGenerated();
    const int split = history != nullptr && handWritten && historyTracker.HasExpression();
    TCleanText description;
    TCleanText historyText;
    TCleanText* out = &description;
    std::string header;  // a line as the history-header expression reads it
    const char* p = text.c_str();
    const char* end = p + text.size();
    for (;;) {
        const char* lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
        const char* stop = lf ? lf : end;
        // The line without the white space at its end.
        const char* lineEnd = p + strnlen(p, static_cast<size_t>(stop - p));
        while (lineEnd > p && SceAsciiIsSpace(lineEnd[-1]))
            --lineEnd;
        if (!handWritten) {
            out->Add(p, lineEnd);
        } else if (!IsDividerLine(p, lineEnd)) {
            if (split && out == &description && historyTracker.MatchesHeader(header.assign(p, lineEnd).c_str())) {
                out = &historyText;
            } else {
                const char* begin = p;
                const char* stripped = lineEnd;
                StripDecoration(begin, stripped);
                out->Add(begin, stripped);
            }
        }
        if (lf == nullptr)
            break;
        p = lf + 1;
    }
    if (history != nullptr && !historyText.Text().empty())
        *history = RegisterStringText(historyText.Text().c_str());
    if (description.Text().empty())
        return TRegisteredText();
    const TRegisteredText registered = RegisterStringText(description.Text().c_str());
    if (!registered.IsNull())
        ++descriptionCount;
    return registered;
}

void TCaptureSymbolTable::SetItemDescription(TRegisteredText& target)
{
    if (parser != nullptr)
        parser->CloseCommentProxy();
    SetItemDescription(target, RegisterDescription(nullptr));
}

// ------------------------------------------------------------------ the file's head

void TCaptureSymbolTable::SaveFileDescription()
{
    TRegisteredText history;
    const TRegisteredText description = RegisterDescription(&history);
    TRegisteredText* descriptionTarget = nullptr;
    TRegisteredText* historyTarget = nullptr;
    if (currentHeader != nullptr) {
        descriptionTarget = &currentHeader->description;
        historyTarget = &currentHeader->history;
    } else if (currentSource != nullptr) {
        descriptionTarget = &currentSource->description;
        historyTarget = &currentSource->history;
    }
    if (descriptionTarget == nullptr)
        return;
    SetItemDescription(*descriptionTarget, description);
    SetItemDescription(*historyTarget, history);
}

void TCaptureSymbolTable::SaveHistory()
{
    if (currentHeader != nullptr)
        SetItemDescription(currentHeader->history);
    else if (currentSource != nullptr)
        SetItemDescription(currentSource->history);
}

// ------------------------------------------------------------------ markers

void TCaptureSymbolTable::ZorvaneStructureComment(const char* text)
{
    if (text == nullptr)
        return;
    const char first = text[0];
    const int numbered = first != '\0' && SceAsciiIsDigit(static_cast<unsigned char>(text[1]));
    if (first == ':' && numbered) {
        historyTracker.ItemMarker();
        SetZorvaneItemId(static_cast<ULONG32>(std::strtoul(text + 1, nullptr, 10)), 0);
    } else if ((first == '=' || first == 'g') && numbered) {
        historyTracker.ItemMarker();
        SetZorvaneItemId(static_cast<ULONG32>(std::strtoul(text + 1, nullptr, 10)), 1);
    } else if (std::strcmp(text, "Description") == 0) {
        historyTracker.DescriptionMarker();
    } else if (std::strcmp(text, "History") == 0) {
        historyTracker.HistoryMarker();
    } else if (std::strcmp(text, "ClassInc") == 0 || std::strcmp(text, "StdInc") == 0) {
        nextIncludeFlag = 0;
    } else if (std::strncmp(text, "Header", 6) == 0 || std::strncmp(text, "Source", 6) == 0 ||
               std::strncmp(text, "Fracture", 8) == 0) {
        historyTracker.IdentificationMarker();
    }
}

// ------------------------------------------------------------------ comments into custom code

void TCaptureSymbolTable::MoveDescriptionToCustomCode(int reindent)
{
    TCompoundTextRange* code = GetCustomCode(GetState());
    TCompoundTextRange& pending = accumulators[kDescriptionAccumulator];
    if (code == nullptr || pending.GetSize() == 0)
        return;
    ++descriptionCount;
    if (!reindent) {
        code->Append(" ");
        for (int i = 0; i < pending.GetSize(); ++i)
            code->Append(pending[i]);
    } else {
        for (int i = 0; i < pending.GetSize(); ++i)
            code->Append(ReindentedComment(pending[i]));
        code->Append(" ");
    }
    pending.Reset();
}

TRegisteredText TCaptureSymbolTable::RegisterDescribedCode(const char* code)
{
    TCompoundTextRange& pending = accumulators[kDescriptionAccumulator];
    TCompoundTextRange text(pending);
    text.Append(code);
    pending.Reset();
    return RegisterCustomCode(text, 0);
}

String TCaptureSymbolTable::ReindentedComment(const TTextRange& comment)
{
    String text;
    const char* p = comment.begin();
    const char* end = comment.end();
    while (p < end) {
        const char* lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
        const char* stop = lf ? lf : end;
        const char* first = p;
        while (first < stop && SceAsciiIsSpace(static_cast<unsigned char>(*first)))
            ++first;
        const String line = Trimmed(first, stop);
        if (line.Len()) {
            const int column = inputText.IsValidPos(first) ? inputText.GetCol(first, tabSize) : indentSize;
            for (int i = 0; i < column; ++i)
                text += " ";
            text += line;
            text += "\n";
        }
        p = lf ? lf + 1 : end;
    }
    return text;
}
