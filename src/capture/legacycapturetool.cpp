/*
 * Reads generated source files line by line and writes the descriptions, history, code and custom
 * sections marked by their structuring comments as directives of one capture file. OpenOutput
 * comes first, then Capture for each input file, then CloseOutput. ReadLine classifies a line into
 * lineKind and restOfLine, HandleLine picks a handler by that kind, and a handler that succeeds
 * leaves the next unhandled line current. The openings of files, items and comments are held back
 * in pending strings until there is something to put under them. An error stays on the tool and
 * ends the reading loops.
 */
#include "capture/legacycapturetool.h"

#include <cstring>

#include "kernel/ascii.h"
#include "kernel/fileident.h"
#include "kernel/literals.h"
#include "kernel/status.h"
#include "kernel/system.h"
#include "kernel/timestamp.h"
#include "model/dxformat.h"

namespace {

const char* SkipWhite(const char* p)
{
    while (SceAsciiIsSpace(static_cast<unsigned char>(*p)))
        ++p;
    return p;
}

// `text` begins with `prefix`.
int StartsWith(const char* text, const char* prefix)
{
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

String TrimmedRight(const char* text)
{
    return String(text).Trim(TrimTrailing);
}

// The date of a time stamp as the user's settings show it.
String FormatDate(LONG32 stamp)
{
    char date[64];
    TTimestamp(stamp).Format(date, sizeof date, TIntlInfo(), 0);
    return String(date);
}

String Escaped(const char* path)
{
    return String(SceEscapeControls(path != nullptr ? path : "").c_str());
}

// The item selector behind every class and item id: update what exists,
// ignore what does not.
String Selector(ULONG32 id)
{
    String text;
    text << static_cast<unsigned long>(id) << ',' << TDXDirective::MapToken(kwUpdate) << ','
         << TDXDirective::MapToken(kwIgnore);
    return text;
}

}  // namespace

TLegacyCaptureTool::TLegacyCaptureTool(TSystem* system) : system(system) {}

TLegacyCaptureTool::~TLegacyCaptureTool()
{
    CloseInput();
    CloseOutput();
}

// Takes off at most levels times indentSize columns of leading white space: with one level of 4, a
// line indented by 6 keeps 2, and one indented by 2 loses just those 2. Tabs are expanded first,
// since a tab would otherwise count as one column.
String TLegacyCaptureTool::Unindent(const char* text, int levels, int indentSize, int tabSize)
{
    const int columns = levels * indentSize;
    String out(text);
    if (columns <= 0)
        return out;
    out.ExpandTabs(tabSize, '\t', columns);
    const char* p = out;
    int removed = 0;
    while (removed < columns && SceAsciiIsSpace(static_cast<unsigned char>(p[removed])))
        ++removed;
    return out.Delete(0, static_cast<unsigned>(removed));
}

// ---------------------------------------------------------------- output

int TLegacyCaptureTool::OpenOutput(const char* path)
{
    filesCaptured = 0;
    if (!output.Path(path) || !output.DefExt(".dx") || !output.Fullpath())
        return TheFailure(output);
    if (!output.Open(*system, DirectoryMode, OverwriteMode))
        return TheFailure(output);
    Write(String("; Zorvane Capture File:  ") + Escaped(output.Path()) + "\n");
    Write(String("; Generated ") + FormatDate(output.TimeStamp()) + "\n");
    // The file keeps the time it is written.
    output.TimeStamp(0);
    return 1;
}

int TLegacyCaptureTool::CloseOutput()
{
    // An output already closed counts as success: Capture closes it after an error, and the
    // destructor calls this again.
    if (!output.IsOpen())
        return 1;
    if (Error())
        return output.Close(1);
    if (!output.Close(0))
        return TheFailure(output);
    return 1;
}

void TLegacyCaptureTool::Write(const String& text)
{
    if (output.IsOpen())
        output.out << text;
}

String TLegacyCaptureTool::Directive(TOKENTYPE keyword, const char* arguments)
{
    String text("+");
    text << TDXDirective::MapToken(keyword);
    if (arguments != nullptr)
        text << ':' << arguments;
    return text << '\n';
}

// An empty pendingFileHeading also records that the heading went out; FinishFile reads it to tell
// whether the file held a structuring comment that counts.
void TLegacyCaptureTool::WriteFileHeading()
{
    if (pendingFileHeading.Len() == 0)
        return;
    Write(pendingFileHeading);
    pendingFileHeading = "";
}

void TLegacyCaptureTool::StartText()
{
    textLinesWritten = 0;
    emptyLinesOwed = 0;
}

// Empty lines are just counted until a text line follows: "", "a", "", "", "b", "" is written as
// "a", two empty lines and "b".
void TLegacyCaptureTool::AddTextLine(const char* text)
{
    if (*text == '\0') {
        // Empty lines before the first text line are dropped, those after
        // the last one never written.
        if (textLinesWritten != 0)
            ++emptyLinesOwed;
        return;
    }
    for (; emptyLinesOwed > 0; --emptyLinesOwed)
        WriteTextLine("");
    WriteTextLine(text);
    ++textLinesWritten;
}

void TLegacyCaptureTool::WriteTextLine(const char* text)
{
    // The item's opening must go out before the directive inside it, so the order of the two
    // blocks matters. Both strings are emptied after writing and so go out once, with the first
    // text line.
    if (pendingItemText.Len() != 0) {
        Write(pendingItemText);
        pendingItemText = "";
    }
    if (pendingDirective.Len() != 0) {
        Write(pendingDirective);
        pendingDirective = "";
    }
    Write(String(" ") + text + "\n");
}

// ---------------------------------------------------------------- input

int TLegacyCaptureTool::OpenInput(const char* path)
{
    // An input that failed midway may have left openings behind; they must not appear in the
    // output of the next file.
    pendingItemText = "";
    pendingDirective = "";
    if (!CloseInput())
        return 0;
    if (!input.Open(path, static_cast<const char*>(nullptr)))
        return TheFailure(input);
    // One more than the room, so that a line that does not fit is seen
    // whole: a CR before the LF does not count.
    line.SetSize(LineRoom + 1);
    return 1;
}

int TLegacyCaptureTool::CloseInput()
{
    if (input.IsOpen() && !input.Close())
        return TheFailure(input);
    line = "";
    line.Minimize();
    return 1;
}

// Returns 1 at the end of the file too, with KindEndOfFile; 0 means an error. Both failures also
// set KindEndOfFile, so a loop that looks at the kind alone would stop as well.
int TLegacyCaptureTool::ReadLine()
{
    restOfLine = nullptr;
    char* buffer = line.C_Str();
    if (!input.GetLine(buffer, LineRoom + 1)) {
        buffer[0] = '\0';
        lineKind = KindEndOfFile;
        if (input.Status() == ESP_END_OF_FILE) {
            input.ClearError();
            return 1;
        }
        return TheFailure(input);
    }
    // A longer line would be read on in pieces, each taken for a line.
    if (input.IsInsideLine() || std::strlen(buffer) >= LineRoom) {
        buffer[0] = '\0';
        lineKind = KindEndOfFile;
        String diagnostic("a line longer than ");
        diagnostic << static_cast<int>(LineRoom - 1) << " characters";
        return DirectiveError(diagnostic);
    }
    ClassifyLine();
    return 1;
}

void TLegacyCaptureTool::ClassifyLine()
{
    const char* text = line;
    // Braces count in the first column only. An indented brace inside a function's code is thus
    // plain text, and a "}" at the margin closes the block.
    if (text[0] == '{' || text[0] == '}') {
        lineKind = text[0] == '{' ? KindOpenBrace : KindCloseBrace;
        restOfLine = text + 1;
        return;
    }
    const char* p = SkipWhite(text);
    if (StartsWith(p, "//:") || StartsWith(p, "/*:")) {
        lineKind = ClassifyMarker(p + 3);
        return;
    }
    if (IsClassBodySection()) {
        static const struct {
            const char* label;
            int kind;
        } labels[] = {{"private:", KindPrivateLabel}, {"protected:", KindProtectedLabel}, {"public:", KindPublicLabel}};
        for (const auto& l : labels) {
            if (StartsWith(p, l.label)) {
                lineKind = l.kind;
                restOfLine = p + std::strlen(l.label);
                return;
            }
        }
    }
    lineKind = KindPlain;
}

int TLegacyCaptureTool::ClassifyMarker(const char* afterIntroducer)
{
    // Matched by prefix in this order: "ClassInc" before "Class", and every
    // "End ..." and every divider is an end line.
    static const struct {
        const char* word;
        LINEKIND kind;
    } markers[] = {
        {"ClassInc", KindClassInclude},
        {"Class", KindClass},
        {"Custom", KindCustom},
        {"Description", KindDescription},
        {"-", KindEnd},
        {"End", KindEnd},
        {"Fracture", KindFracture},
        {":", KindFunction},
        {"g", KindGlobalData},
        {"Header", KindHeader},
        {"History", KindHistory},
        {"Include", KindInclude},
        {">", KindCaption},
        {"=", KindMemberData},
        {"Source", KindSource},
        {"Special", KindSpecial},
        {"StdInc", KindStdInclude},
    };
    const char* word = SkipWhite(afterIntroducer);
    for (const auto& marker : markers) {
        // "//:=25" gives KindMemberData with "25" left in restOfLine, where CaptureItem reads the
        // id. Case matters, and a word beginning with a small "g" counts as global data whatever
        // follows.
        if (StartsWith(word, marker.word)) {
            restOfLine = word + std::strlen(marker.word);
            return marker.kind;
        }
    }
    restOfLine = word;
    return KindUnknownMarker;
}

int TLegacyCaptureTool::SkipPlainLines()
{
    while (lineKind == KindPlain && !Error())
        ReadLine();
    return !Error();
}

int TLegacyCaptureTool::SkipItemHeading()
{
    // A caption stands among the lines of a constructor's initializers.
    while ((lineKind == KindPlain || lineKind == KindCaption) && !Error())
        ReadLine();
    return !Error();
}

int TLegacyCaptureTool::DirectiveError(const char* diagnostic)
{
    Fail(ESP_CAPTURE_DIRECTIVE, diagnostic);
    input.MarkLocation(this);
    return 0;
}

// ---------------------------------------------------------------- one file

int TLegacyCaptureTool::Capture(const char* path, int /*isHeader*/, TFileIdentInfo* identification)
{
    if (identification == nullptr)
        return Fail(ESP_GENERAL_FAILURE);
    if (!OpenInput(path))
        return 0;
    // No section is known until a header, source or class marker sets one; a custom section met
    // before that is an error.
    section = -1;
    const LONG32 stamp = identification->GetTimestamp();
    MakeFileHeading(path, *identification);

    ReadLine();
    while (!Error() && lineKind != KindEndOfFile)
        HandleLine();
    if (Error()) {
        // An error in one file closes the output too, so later calls write nothing until
        // OpenOutput runs again.
        CloseInput();
        CloseOutput();
        return 0;
    }
    return FinishFile(stamp);
}

void TLegacyCaptureTool::MakeFileHeading(const char* path, TFileIdentInfo& identification)
{
    const LONG32 stamp = identification.GetTimestamp();
    const LONG32 modified = identification.GetModTime();
    identification.ClearError();
    String heading(";\n");
    heading << "; Captured file:  " << Escaped(path) << '\n';
    if (stamp != 0)
        heading << "; Generated:      " << FormatDate(stamp) << '\n';
    if (modified != 0)
        heading << "; Modified:       " << FormatDate(modified) << '\n';
    heading << ";\n";
    heading << Directive(kwClass, Selector(identification.GetClassId()));
    heading << Directive(kwName, TExportHelper::QuoteString(identification.GetClassNameA()));
    pendingFileHeading = heading;
}

int TLegacyCaptureTool::HandleLine()
{
    switch (lineKind) {
    case KindClass:
        WriteFileHeading();
        return CaptureClassBody();
    case KindClassInclude:
    case KindInclude:
    case KindStdInclude:
        WriteFileHeading();
        // The includes separate the first custom section of a header or source from the second, so
        // H0 becomes H1 and S0 becomes S1. A further include line finds the section already moved
        // and changes nothing.
        if (section == TExportHelper::SectionH0)
            section = TExportHelper::SectionH1;
        else if (section == TExportHelper::SectionS0)
            section = TExportHelper::SectionS1;
        return ReadLine();
    case KindCustom:
        WriteFileHeading();
        return CaptureCustom();
    case KindDescription:
        WriteFileHeading();
        return CaptureComment(kwDescription);
    case KindHistory:
        WriteFileHeading();
        return CaptureComment(kwHistory);
    case KindFunction:
    case KindGlobalData:
    case KindMemberData:
        WriteFileHeading();
        EnterItemSection();
        return CaptureItem(lineKind == KindFunction     ? ItemFunction
                           : lineKind == KindGlobalData ? ItemGlobalData
                                                        : ItemMemberData);
    // Header and source markers leave the heading pending: a file with nothing else still counts
    // as one without structuring comments.
    case KindHeader:
        section = TExportHelper::SectionH0;
        return ReadLine();
    case KindSource:
        section = TExportHelper::SectionS0;
        return ReadLine();
    default:
        return ReadLine();
    }
}

int TLegacyCaptureTool::FinishFile(LONG32 stamp)
{
    // The name is needed after the reader is closed.
    const String name(input.GetName());
    if (!CloseInput()) {
        CloseOutput();
        return 0;
    }
    if (pendingFileHeading.Len() == 0) {
        if (UpdateTimestamps && stamp != 0)
            Write(Directive(kwUpdateTimestamp, TExportHelper::QuoteString(name)));
        Write(Directive(kwEndClass));
        ++filesCaptured;
        return 1;
    }
    Fail(ESP_NO_STRUCTURING_COMMENTS, nullptr, name);
    // A non-zero answer accepts the file: the error is cleared and the result is 1, though
    // filesCaptured does not count it. Otherwise the error is set again if the message left none,
    // so that a result of 0 comes with an error.
    if (system->WarningMsg(*this) != 0) {
        ClearError();
        return 1;
    }
    if (!Error())
        Fail(ESP_NO_STRUCTURING_COMMENTS, nullptr, name);
    return 0;
}

// ---------------------------------------------------------------- sections

void TLegacyCaptureTool::EnterItemSection()
{
    // The first item moves a header on to its last section, even if custom sections before it were
    // left out. A source keeps its section.
    if (section == TExportHelper::SectionH0 || section == TExportHelper::SectionH1 ||
        section == TExportHelper::SectionH2)
        section = TExportHelper::SectionH3;
}

int TLegacyCaptureTool::IsClassBodySection() const
{
    return section == TExportHelper::SectionPrivate || section == TExportHelper::SectionProtected ||
           section == TExportHelper::SectionPublic;
}

int TLegacyCaptureTool::CaptureClassBody()
{
    if (!ReadLine() || !SkipPlainLines())
        return 0;
    if (lineKind != KindOpenBrace)
        return DirectiveError();
    while (!Error()) {
        switch (lineKind) {
        case KindPlain:
        // A caption belongs to the generated structure round the item that
        // follows, not to the class body.
        case KindCaption:
            ReadLine();
            break;
        case KindOpenBrace:
        case KindPrivateLabel:
            section = TExportHelper::SectionPrivate;
            ReadLine();
            break;
        case KindProtectedLabel:
            section = TExportHelper::SectionProtected;
            ReadLine();
            break;
        case KindPublicLabel:
            section = TExportHelper::SectionPublic;
            ReadLine();
            break;
        case KindCustom:
            CaptureCustom();
            break;
        case KindFunction:
            CaptureItem(ItemFunction);
            break;
        case KindMemberData:
            CaptureItem(ItemMemberData);
            break;
        case KindCloseBrace:
            section = TExportHelper::SectionH2;
            return ReadLine();
        // The end of the file lands here too: a class body must be closed by a brace at the
        // margin.
        default:
            return DirectiveError();
        }
    }
    return 0;
}

int TLegacyCaptureTool::CaptureCustom()
{
    if (section < 0)
        return DirectiveError();
    if (!ReadLine())
        return 0;
    // Written at once, so a custom section without text still appears in the output, unlike a
    // comment's directive.
    Write(Directive(kwCustom, TExportHelper::CustomSectionWords.Word(section)));
    const int unindent = IsClassBodySection();
    StartText();
    // Braces, labels and markers other than the end marker are taken as text here. The end of the
    // file closes the section without an error.
    while (!Error() && lineKind != KindEnd && lineKind != KindEndOfFile) {
        const String text = TrimmedRight(line);
        AddTextLine(unindent ? Unindent(text, 1, IndentSize, TabSize) : text);
        ReadLine();
    }
    if (!Error() && lineKind == KindEnd)
        ReadLine();
    // Steps to the next expected section, which relies on the values of H0 to H3, and of S0 and
    // S1, being consecutive. After the last one the section is -1, and another custom marker is an
    // error until some marker sets the section again. The sections of a class body stay, so each
    // may hold several custom sections.
    switch (section) {
    case TExportHelper::SectionH0:
    case TExportHelper::SectionH1:
    case TExportHelper::SectionH2:
    case TExportHelper::SectionS0:
        ++section;
        break;
    case TExportHelper::SectionH3:
    case TExportHelper::SectionS1:
        section = -1;
        break;
    default:
        break;
    }
    return !Error();
}

// ---------------------------------------------------------------- items

int TLegacyCaptureTool::CaptureItem(ITEMKIND item)
{
    ULONG32 id = 0;
    const char* p = restOfLine != nullptr ? restOfLine : "";
    if (!SceParseNumber(p, id) || id == 0)
        return DirectiveError();
    if (!ReadLine() || !SkipItemHeading())
        return 0;
    const TOKENTYPE opening = item == ItemFunction ? kwFunction : item == ItemGlobalData ? kwGlobalData : kwData;
    pendingItemText = Directive(opening, Selector(id));
    if (lineKind == KindDescription) {
        if (!CaptureComment(kwDescription) || !SkipItemHeading())
            return 0;
    }
    if (lineKind == KindOpenBrace) {
        // The block is written even if its body has no text, so the opening cannot wait for a text
        // line.
        if (pendingItemText.Len() != 0) {
            Write(pendingItemText);
            pendingItemText = "";
        }
        if (!CaptureBlock(item == ItemFunction ? kwCode : kwStaticInitializer))
            return 0;
    }
    // An empty pendingItemText means that the opening was written, by the first description line
    // or by the block, and needs its closing. An item with id 7 but no description text and no
    // block still has its opening pending here and writes neither.
    if (pendingItemText.Len() == 0)
        Write(Directive(item == ItemFunction ? kwEndFunction : kwEndData));
    // An item with nothing to capture writes nothing.
    pendingItemText = "";
    return !Error();
}

int TLegacyCaptureTool::CaptureComment(TOKENTYPE directive)
{
    if (!ReadLine())
        return 0;
    // Written with the first text line: a directive without text would
    // clear the stored text.
    pendingDirective = Directive(directive);
    const int copied = CopyCommentText();
    pendingDirective = "";
    return copied;
}

// Gives 1 and the text when the current line is a whole comment, and 0 when it is not, which ends
// the copying. A bare "//" gives 1 with an empty text, so it counts as an empty line.
int TLegacyCaptureTool::CommentText(String& text) const
{
    if (lineKind != KindPlain)
        return 0;
    const char* p = SkipWhite(line);
    if (StartsWith(p, "//")) {
        text = String(SkipWhite(p + 2)).Trim(TrimTrailing);
        return 1;
    }
    // The generator's C style: every comment line is closed on its own line.
    const String trimmed = TrimmedRight(p);
    const int len = trimmed.Len();
    if (!StartsWith(p, "/*") || len < 4 || std::strcmp(static_cast<const char*>(trimmed) + len - 2, "*/") != 0)
        return 0;
    text = trimmed(2, static_cast<unsigned>(len - 4));
    text.Trim(TrimBoth);
    return 1;
}

int TLegacyCaptureTool::CopyCommentText()
{
    StartText();
    String text;
    while (!Error() && CommentText(text)) {
        AddTextLine(text);
        ReadLine();
    }
    // An end marker is passed over if there is one; when another line ends the comment, that line
    // is left to the caller.
    if (!Error() && lineKind == KindEnd)
        ReadLine();
    return !Error();
}

int TLegacyCaptureTool::CaptureBlock(TOKENTYPE directive)
{
    Write(Directive(directive));
    return CopyCodeBlock();
}

int TLegacyCaptureTool::CopyCodeBlock()
{
    if (!ReadLine())
        return 0;
    StartText();
    // A line that is not plain ends the body, so a marker or an opening brace at the margin inside
    // the code leads to an error and is not copied as text.
    while (!Error() && lineKind == KindPlain) {
        AddTextLine(Unindent(TrimmedRight(line), 1, IndentSize, TabSize));
        ReadLine();
    }
    if (Error())
        return 0;
    if (lineKind != KindCloseBrace)
        return DirectiveError();
    return ReadLine();
}
