// The classification of the comments the scanner reads: what is dropped
// (dividers, section headings, lint options, private markers), what goes to
// the symbol table as a marker or a history header, and what is offered to
// the declaration being read and then collected as a description.
#include <cstring>
#include <string>
#include <vector>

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

std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(SceAsciiLower(static_cast<unsigned char>(c)));
    return text;
}

std::string Trim(const char* begin, const char* end)
{
    while (begin < end && SceAsciiIsSpace(static_cast<unsigned char>(*begin)))
        ++begin;
    while (end > begin && SceAsciiIsSpace(static_cast<unsigned char>(end[-1])))
        --end;
    return std::string(begin, end);
}

// The comment's text without "//", or without "/*" and "*/", trimmed.
std::string Content(const TCaptureComment& comment)
{
    const TTextRange& range = comment.range;
    if (comment.lineComment)
        return Trim(range.begin() + 2, range.end());
    if (range.size() < 4)
        return std::string();
    return Trim(range.begin() + 2, range.end() - 2);
}

// Words at white space; a quoted part is one word.
std::vector<std::string> Words(const std::string& text)
{
    std::vector<std::string> words;
    size_t at = 0;
    while (at < text.size()) {
        if (SceAsciiIsSpace(static_cast<unsigned char>(text[at]))) {
            ++at;
            continue;
        }
        size_t end = at;
        if (text[at] == '"') {
            end = text.find('"', at + 1);
            end = end == std::string::npos ? text.size() : end + 1;
        } else {
            while (end < text.size() && !SceAsciiIsSpace(static_cast<unsigned char>(text[end])))
                ++end;
        }
        words.push_back(text.substr(at, end - at));
        at = end;
    }
    return words;
}

// "CShape", "TValue_2": C or T, a capital, then letters, digits or '_'.
int IsClassLikeName(const std::string& word)
{
    if (word.size() < 2 || (word[0] != 'C' && word[0] != 'T') ||
        !SceAsciiIsUpper(static_cast<unsigned char>(word[1])) || word == "TRUE")
        return 0;
    for (size_t i = 2; i < word.size(); ++i)
        if (!SceAsciiIsAlnum(static_cast<unsigned char>(word[i])) && word[i] != '_')
            return 0;
    return 1;
}

int IsHeadingWord(std::string word)
{
    if (!word.empty() && word.back() == 's')
        word.pop_back();
    for (const char* heading : kHeadingWords)
        if (word == heading)
            return 1;
    return 0;
}

int IsHeadingSecondWord(const std::string& word)
{
    for (const char* second : kHeadingSecondWords)
        if (Lower(word) == second)
            return 1;
    return 0;
}

// "Operations", "CShape construction/destruction", "TValue member functions".
int IsSectionHeading(const TCaptureComment& comment)
{
    const std::string content = Content(comment);
    if (content.empty() || content.size() > static_cast<size_t>(kMaxHeadingLength) ||
        content.find('\n') != std::string::npos)
        return 0;
    const std::vector<std::string> words = Words(content);
    switch (words.size()) {
    case 1:
        return IsClassLikeName(words[0]) || IsHeadingWord(words[0]);
    case 2:
        return IsClassLikeName(words[0]) && IsHeadingSecondWord(words[1]);
    case 3:
        return IsClassLikeName(words[0]) && Lower(words[1] + " " + words[2]) == "member functions";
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
