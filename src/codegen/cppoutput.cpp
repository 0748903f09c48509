#include "codegen/cppoutput.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "codegen/newengine.h"
#include "codegen/newoptions.h"
#include "kernel/ascii.h"
#include "kernel/profile.h"
#include "kernel/status.h"
#include "kernel/system.h"

namespace {

// Lines of text items are read into this many characters.
constexpr unsigned kTextLineSize = 32761;

// Positions of the line-drawing set.
enum {
    kDividerFill = 0,
    kBoxTopLeft = 1,
    kBoxTopRight = 2,
    kBoxBottomLeft = 3,
    kBoxBottomRight = 4,
    kBoxHorizontal = 5,
    kBoxVertical = 6,
    kSectionTopLeft = 7,
    kSectionTopRight = 8,
    kSectionBottomLeft = 9,
    kSectionBottomRight = 10,
    kSectionHorizontal = 11,
    kSectionLeft = 12,
    kSectionRight = 13
};

// A repository text as the body of a comment that it cannot end or
// extend. In a block comment "*/" would end it and "/*" is taken for a
// nested comment, so a blank goes between their characters. A line comment
// ending in a backslash (or its trigraph "??/") would continue on the next
// line: there the trailing blanks go (a backslash before them splices too)
// and a full stop closes the line.
std::string CommentBody(const char* text, int cStyle)
{
    std::string body(text);
    if (cStyle) {
        for (std::size_t i = 0; i + 1 < body.size(); ++i) {
            if ((body[i] == '*' && body[i + 1] == '/') || (body[i] == '/' && body[i + 1] == '*'))
                body.insert(++i, 1, ' ');
        }
        return body;
    }
    std::size_t end = body.size();
    while (end > 0 && SceAsciiIsSpace(static_cast<unsigned char>(body[end - 1])))
        --end;
    const bool splices = (end >= 1 && body[end - 1] == '\\') || (end >= 3 && body.compare(end - 3, 3, "?\?/") == 0);
    if (splices)
        body.replace(end, std::string::npos, ".");
    return body;
}

}  // namespace

char TCppEngine::Drawing(int position) const
{
    char set[TCppOptions::LineDrawingCharCount];
    Options->GetLineDrawingChars(set, TCppOptions::LineDrawingCharCount);
    return set[position];
}

int TCppEngine::TextItemLines(ULONG32 textItem, const std::function<int(char* line)>& line)
{
    const auto at = std::lower_bound(classTexts.begin(), classTexts.end(), textItem,
        [](const TClassText& text, ULONG32 id) { return text.iid < id; });
    // A text that is not the class's own is read, and fails, as before.
    if (at == classTexts.end() || at->iid != textItem)
        return ReadTextLines(textItem, 0, kTextLineSize, line);
    return TextLines(at->text, kTextLineSize, line);
}

// ---- Layout primitives

int TCppEngine::GenIndent(int level)
{
    SyncOut();
    Tabber->TabToCol(level * Options->IndentSize, 0);
    return 1;
}

int TCppEngine::GenBlankLine()
{
    if (Switch(CMT_BLANK_LINES))
        EndLine();
    return 1;
}

int TCppEngine::GenCondBlankLine()
{
    ForceSection();
    if (!Tabber->Blank())
        GenBlankLine();
    return 1;
}

int TCppEngine::GenBeginBlock()
{
    SyncOut() << '{';
    EndLine();
    return 1;
}

int TCppEngine::GenEndBlock(int semicolon)
{
    SyncOut() << (semicolon ? "};" : "}");
    EndLine();
    return 1;
}

int TCppEngine::Section(const char* title)
{
    SectionTitle = title;
    return 1;
}

void TCppEngine::ForceSection()
{
    if (SectionTitle.IsNull())
        return;
    const String title = SectionTitle;
    SectionTitle = "";
    GenSectionComment(title);
}

// ---- Comments and markers

int TCppEngine::GenRawComment(const char* text, int marker, int closeColumn)
{
    std::ostream& out = OutputFile.out;
    out << (Options->CStyleComments ? "/*" : "//");
    if (marker)
        out << ':';
    else if (text != nullptr && *text != '\0')
        out << ' ';
    if (text != nullptr)
        out << CommentBody(text, Options->CStyleComments);
    if (Options->CStyleComments) {
        Tabber->TabToCol(closeColumn != 0 ? closeColumn : Options->DividerWidth, 1);
        out << "*/";
    }
    return 1;
}

int TCppEngine::GenComment(const char* text, int level)
{
    GenIndent(level);
    GenRawComment(text, 0, 0);
    EndLine();
    return !IsCanceled();
}

int TCppEngine::GenLineComment(const char* text)
{
    if (Switch(CMT_LINE_COMMENTS) && text != nullptr && *text != '\0') {
        SyncOut();
        Tabber->TabToCol(Options->LineCommentColumn, 0);
        GenRawComment(text, 0, Options->LineCommentColumn);
    }
    EndLine();
    return 1;
}

int TCppEngine::GenDirective(const char* word, int level)
{
    ForceSection();
    if (Switch(CMT_STRUCTURING)) {
        GenIndent(level);
        GenRawComment(word, 1, 0);
        EndLine();
    }
    return 1;
}

void TCppEngine::GenDividerLine(int marker)
{
    std::ostream& out = SyncOut();
    out << (Options->CStyleComments ? "/*" : "//");
    if (marker)
        out << ':';
    Tabber->Fill(Options->DividerWidth, Drawing(kDividerFill));
    if (Options->CStyleComments)
        out << "*/";
    EndLine();
}

int TCppEngine::GenDivider()
{
    ForceSection();
    GenDividerLine(1);
    return 1;
}

int TCppEngine::GenBoxComment(const char* text, int level)
{
    if (!Switch(CMT_BOX_SECTIONS))
        return 1;
    const int n = text != nullptr ? static_cast<int>(std::strlen(text)) : 0;
    const std::string line(static_cast<std::size_t>(n + 4), Drawing(kBoxHorizontal));
    const std::string top = Drawing(kBoxTopLeft) + line + Drawing(kBoxTopRight);
    const std::string middle =
        Drawing(kBoxVertical) + std::string("  ") + (text ? text : "") + "  " + Drawing(kBoxVertical);
    const std::string bottom = Drawing(kBoxBottomLeft) + line + Drawing(kBoxBottomRight);
    return GenComment(top.c_str(), level) && GenComment(middle.c_str(), level) && GenComment(bottom.c_str(), level);
}

int TCppEngine::GenSectionComment(const char* title)
{
    if (!Switch(CMT_BOX_SECTIONS))
        return 1;
    const std::string text(title != nullptr ? title : "");
    const int t = static_cast<int>(text.size()) + 8;
    int pad = Options->DividerWidth - t - 4 - (Switch(CMT_STRUCTURING) ? 2 : 0);
    if (pad < 2)
        pad = 2;
    const int left = pad / 2;
    const int right = pad - left - (Options->CStyleComments ? 1 : 0);
    const char h = Drawing(kSectionHorizontal);
    const std::string bar(static_cast<std::size_t>(t), h);
    const std::string margin(static_cast<std::size_t>(left), ' ');
    const std::string top = margin + Drawing(kSectionTopLeft) + bar + Drawing(kSectionTopRight);
    const std::string middle = std::string(static_cast<std::size_t>(left), h) + Drawing(kSectionLeft) + "    " + text +
                               "    " + Drawing(kSectionRight) + std::string(static_cast<std::size_t>(right), h);
    const std::string bottom = margin + Drawing(kSectionBottomLeft) + bar + Drawing(kSectionBottomRight);
    SyncOut();
    GenCondBlankLine();
    return GenSectionCommentLine(top.c_str(), 0) && GenSectionCommentLine(middle.c_str(), 0) &&
           GenSectionCommentLine(bottom.c_str(), 0);
}

int TCppEngine::GenSectionCommentLine(const char* text, int level)
{
    GenIndent(level);
    if (Switch(CMT_STRUCTURING)) {
        const std::string line = std::string(">") + (text ? text : "");
        GenRawComment(line.c_str(), 1, 0);
    } else {
        GenRawComment(text, 0, 0);
    }
    EndLine();
    return 1;
}

int TCppEngine::GenItemComment(const char* key, const char* title, int describe, ULONG32 commentItem, int level)
{
    int blankOwed = 1;
    if (Switch(CMT_STRUCTURING)) {
        GenCondBlankLine();
        GenDirective(key, level);
        blankOwed = 0;
    }
    if (Switch(CMT_BOX_SECTIONS)) {
        if (blankOwed)
            GenCondBlankLine();
        blankOwed = 0;
        if (!GenBoxComment(title, level))
            return 0;
    }
    if (describe) {
        if (!Switch(CMT_BOX_SECTIONS)) {
            if (blankOwed)
                GenCondBlankLine();
            blankOwed = 0;
            GenIndent(level);
            GenDividerLine(0);
            if (!GenComment(title, level))
                return 0;
        }
        if (commentItem != 0) {
            if (Switch(CMT_STRUCTURING)) {
                GenCondBlankLine();
                GenDirective("Description", level);
            }
            return GenCommentBlock(commentItem, level, 1, 0);
        }
    }
    return GenCondBlankLine();
}

int TCppEngine::GenCommentBlock(ULONG32 textItem, int level, int quietWhenEmpty, int unframed)
{
    int written = 0;
    int owed = unframed ? 0 : 1;
    if (textItem != 0) {
        auto line = [&](const char* text) {
            if (*text == '\0') {
                if (written)
                    ++owed;
                return 1;
            }
            for (; owed > 0; --owed)
                GenComment(nullptr, level);
            written = 1;
            return GenComment(text, level);
        };
        if (!TextItemLines(textItem, line))
            return 0;
    }
    if (!unframed) {
        if (written)
            GenComment(nullptr, level);
        else if (!quietWhenEmpty)
            GenCondBlankLine();
    }
    return !Error();
}

int TCppEngine::GenTextBlock(ULONG32 textItem, int level)
{
    auto line = [&](const char* text) {
        if (IsCanceled())
            return 0;
        // Preprocessor lines keep column 0.
        if (*text != '#')
            GenIndent(level);
        SyncOut() << text;
        EndLine();
        return 1;
    };
    return TextItemLines(textItem, line);
}

int TCppEngine::GenCustomCode(ULONG32 textItem, int level)
{
    if (textItem == 0)
        return 1;
    GenCondBlankLine();
    GenDirective("Custom", level);
    if (!GenTextBlock(textItem, level))
        return 0;
    GenDirective("End Custom", level);
    return GenBlankLine();
}

int TCppEngine::GenDescription()
{
    const ULONG32 item = ClassRecord().iidDescription;
    if (!Switch(CMT_CLASS_DESCRIPTION) || item == 0)
        return 1;
    GenDirective("Description", 0);
    return GenCommentBlock(item, 0, 0, 0) && GenDivider();
}

int TCppEngine::GenHistory()
{
    const ULONG32 item = ClassRecord().iidHistory;
    if (!Switch(CMT_HISTORY) || item == 0)
        return 1;
    GenDirective("History", 0);
    return GenCommentBlock(item, 0, 0, 0) && GenDivider();
}

int TCppEngine::GenLegal()
{
    if (Options->LegalTemplate.IsNull())
        return 1;
    SyncOut() << (Options->CStyleComments ? "/*" : "//");
    EndLine();
    if (!GenTemplate(Options->LegalTemplate))
        return 0;
    SyncOut() << (Options->CStyleComments ? "*/" : "//");
    EndLine();
    return GenDivider();
}

int TCppEngine::GenTemplate(const char* templateName)
{
    if (templateName == nullptr || *templateName == '\0')
        return 1;
    TSystem& system = System();
    TProfile* profile = system.GetUserProfile(1);
    TNewOptions newOptions;
    if (!newOptions.Load(profile))
        return profile != nullptr ? TheFailure(*profile) : Fail();
    TNewEngine generator(&system, &newOptions);
    if (!generator.AddFileVariables(OutputFile.Path()))
        return TheFailure(generator);
    generator.AddTimeVariables(OutputFile.TimeStamp());
    if (!generator.Generate(templateName, SyncOut()))
        return TheFailure(generator);
    // The template ends its last line.
    SyncOut();
    Tabber->Pos(0);
    return !Error();
}
