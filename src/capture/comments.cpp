// The classification of the comments the scanner reads: what is dropped
// (dividers, section headings, lint options, private markers), what goes to
// the symbol table as a marker or a history header, and what is offered to
// the declaration being read and then collected as a description.
#include <cstring>
#include <string>
#include <string_view>

#include "capture/capturegrammar.h"
#include "capture/captureparser.h"
#include "capture/commenttext.h"
#include "capture/symboltable.h"
#include "kernel/ascii.h"
#include "kernel/status.h"

namespace {

constexpr int kMaxHeadingLength = 100;

const char* const kHeadingWords[] = {"Attribute", "Constructor", "Data", "Destructor", "Function", "Helper",
    "Implementation", "Inline", "Operation", "Operator"};
const char* const kHeadingSecondWords[] = {
    "attributes", "construction/destruction", "inlines", "operations", "serialization"};

// Whether `word` equals `lower` (a lower-case text) ignoring case.
bool EqualsLower(std::string_view word, std::string_view lower)
{
    if (word.size() != lower.size())
        return false;
    for (size_t i = 0; i < word.size(); ++i)
        if (SceAsciiLower(static_cast<unsigned char>(word[i])) != static_cast<unsigned char>(lower[i]))
            return false;
    return true;
}

std::string Trim(const char* begin, const char* end)
{
    while (begin < end && SceAsciiIsSpace(static_cast<unsigned char>(*begin)))
        ++begin;
    while (end > begin && SceAsciiIsSpace(static_cast<unsigned char>(end[-1])))
        --end;
    return std::string(begin, end);
}

// The comment's text without "//", or without "/*" and "*/", trimmed; a
// view into the comment.
std::string_view Content(const TCaptureComment& comment)
{
    const TTextRange& range = comment.range;
    const char* begin = range.begin() + 2;
    const char* end = range.end();
    if (!comment.lineComment) {
        if (range.size() < 4)
            return {};
        end -= 2;
    }
    while (begin < end && SceAsciiIsSpace(static_cast<unsigned char>(*begin)))
        ++begin;
    while (end > begin && SceAsciiIsSpace(static_cast<unsigned char>(end[-1])))
        --end;
    return {begin, static_cast<size_t>(end - begin)};
}

// The words of `text` at white space (a quoted part is one word), the
// first `kMaxWords` of them into `words`; the count of all of them, or
// kMaxWords + 1 when there are more.
constexpr size_t kMaxWords = 3;
size_t Words(std::string_view text, std::string_view (&words)[kMaxWords])
{
    size_t count = 0;
    size_t at = 0;
    while (at < text.size()) {
        if (SceAsciiIsSpace(static_cast<unsigned char>(text[at]))) {
            ++at;
            continue;
        }
        size_t end = at;
        if (text[at] == '"') {
            end = text.find('"', at + 1);
            end = end == std::string_view::npos ? text.size() : end + 1;
        } else {
            while (end < text.size() && !SceAsciiIsSpace(static_cast<unsigned char>(text[end])))
                ++end;
        }
        if (count == kMaxWords)
            return kMaxWords + 1;
        words[count++] = text.substr(at, end - at);
        at = end;
    }
    return count;
}

// "CShape", "TValue_2": C or T, a capital, then letters, digits or '_'.
int IsClassLikeName(std::string_view word)
{
    if (word.size() < 2 || (word[0] != 'C' && word[0] != 'T') ||
        !SceAsciiIsUpper(static_cast<unsigned char>(word[1])) || word == "TRUE")
        return 0;
    for (size_t i = 2; i < word.size(); ++i)
        if (!SceAsciiIsAlnum(static_cast<unsigned char>(word[i])) && word[i] != '_')
            return 0;
    return 1;
}

int IsHeadingWord(std::string_view word)
{
    if (!word.empty() && word.back() == 's')
        word.remove_suffix(1);
    for (const char* heading : kHeadingWords)
        if (word == heading)
            return 1;
    return 0;
}

int IsHeadingSecondWord(std::string_view word)
{
    for (const char* second : kHeadingSecondWords)
        if (EqualsLower(word, second))
            return 1;
    return 0;
}

// "Operations", "CShape construction/destruction", "TValue member functions".
int IsSectionHeading(const TCaptureComment& comment)
{
    const std::string_view content = Content(comment);
    if (content.empty() || content.size() > static_cast<size_t>(kMaxHeadingLength) ||
        content.find('\n') != std::string_view::npos)
        return 0;
    std::string_view words[kMaxWords];
    switch (Words(content, words)) {
    case 1:
        return IsClassLikeName(words[0]) || IsHeadingWord(words[0]);
    case 2:
        return IsClassLikeName(words[0]) && IsHeadingSecondWord(words[1]);
    case 3:
        return IsClassLikeName(words[0]) && EqualsLower(words[1], "member") && EqualsLower(words[2], "functions");
    default:
        return 0;
    }
}

// At least four characters, all of them rules ("//-----", "/*====*/").
int IsDividerComment(const TTextRange& range)
{
    if (range.size() < 4)
        return 0;
    const char* p = range.begin();
    while (p < range.end()) {
        const int length = commenttext::DecorationAt(p, range.end(), commenttext::kDivider);
        if (length == 0)
            return 0;
        p += length;
    }
    return 1;
}

int StartsWith(const TTextRange& range, const char* text)
{
    const size_t length = std::strlen(text);
    return static_cast<size_t>(range.size()) >= length && std::memcmp(range.begin(), text, length) == 0;
}

}  // namespace

// Steps of the classification that may take the comment; 1 when taken.
int TCaptureGrammar::OfferComment(const TCaptureComment& comment)
{
    if (TCaptureScanWatch* watch = parser.GetScanWatch())
        watch->Comment(comment);
    TCaptureSymbolTable& table = Table();
    const TTextRange& range = comment.range;
    const int generated = table.IsZorvaneGenerated();
    if (!generated && IsDividerComment(range))
        return 1;
    if (!generated && !table.HaveDescription() && IsSectionHeading(comment))
        return 1;
    if (comment.newlines == 0 && range.size() > 2 && range[2] == ':') {
        const char* end = comment.lineComment || range.size() < 5 ? range.end() : range.end() - 2;
        table.ZorvaneStructureComment(Trim(range.begin() + 3, end).c_str());
        return 1;
    }
    // ClassWizard's region lines ("//{{AFX_MSG(...)", "//}}AFX_MSG") are
    // never descriptions.
    if (comment.lineComment && range.size() >= 4 &&
        ((range[2] == '{' && range[3] == '{') || (range[2] == '}' && range[3] == '}'))) {
        table.ClassWizardComment(std::string(range.begin(), range.end()).c_str());
        return 1;
    }
    if (!generated && range.size() > 6 && StartsWith(range, "/*lint")) {
        const std::string text(range.begin(), range.end());
        if (comment.newlines == 0) {
            parser.LogInfo(ESP_LINT_COMMENT_IGNORED, text.c_str());
        } else {
            parser.LogInfo(ESP_LINT_COMMENT_IGNORED, nullptr);
            parser.LogDetail(text.c_str());
        }
        return 1;
    }
    if (!comment.lineComment)
        return 0;
    if (!generated && range.size() >= 5 && StartsWith(range, "//##") && (range[4] == ' ' || range[4] == '\t'))
        return 1;
    return table.GetHistoryTracker().OfferComment(range);
}

// What no rule took: offered to the declaration being read, then collected.
void TCaptureGrammar::KeepComment(const TCaptureComment& comment)
{
    if (TGA_Object* object = parser.CurrentObject())
        object->AcceptComment(&comment.range, comment.lineComment, comment.newlines);
    Table().AddDescription(comment.range);
}

void TCaptureGrammar::ClaimDescription(TGA_Object* object)
{
    object->SetDescription(Table().RegisterDescription(nullptr));
}
