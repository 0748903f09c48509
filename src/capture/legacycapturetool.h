// The legacy capture tool: copies the hand-editable parts of generated files
// into the capture file by their round-trip markers, without parsing C++.
//
// `TLegacyCaptureTool` reads a generated header or source line by line and
// follows the markers the C++ generator wrote ("//:" or "/*:" and a marker
// word). It writes, for each file, one block of DX text that updates the
// existing class its identification line names (exist action Update,
// no-exist action Ignore): the class description and modification history,
// the custom code of every section (H0 to H3, S0, S1 and the class body's
// Private, Protected and Public), and for each function or data item its
// description and its body or static initializer. Everything else in the
// file stays as the repository has it.
//
// The tool is in file mode: it captures just the files the engine gives it.
// Descriptions and histories are read from comment lines in either comment
// style ("// text" or "/* text */"); a description or history without any
// text line writes nothing, so that it never clears the stored text. Caption
// lines (">" markers) inside a class body and among the lines of an item's
// heading are skipped. Lines end with LF or
// CR LF. A line longer than `LineRoom` - 1 characters, a marker out of its
// place or a body without its closing brace in column 1 fails the file with
// 2101 at the reader's file and line; a file with nothing to capture is the
// warning 2102 (the capture goes on when the user accepts it). Any failure
// discards the capture file.
//
// Names and paths stay on their lines: directive arguments are quoted with
// `TExportHelper::QuoteString`, paths in comment lines show their control
// characters escaped. One thread; one tool per run.
#pragma once

#include "capture/capturetool.h"
#include "kernel/dxtoken.h"
#include "kernel/linereader.h"
#include "kernel/outputfile.h"
#include "kernel/string.h"

class TSystem;

class TLegacyCaptureTool : public TAbsCaptureTool {
public:
    // The room of the line field: the longest line the tool reads and its
    // terminator.
    enum { LineRoom = 32761 };

    explicit TLegacyCaptureTool(TSystem* system);
    // Closes the input and the output (discarding it while a failure is held).
    ~TLegacyCaptureTool() override;

    int Capture(const char* path, int isHeader, TFileIdentInfo* identification) override;
    int CloseOutput() override;
    LONG32 GetNumCaptured() override { return filesCaptured; }
    int IsObjectMode() override { return 0; }
    int OpenOutput(const char* path) override;

    const char* GetOutputPath() const { return output.Path(); }

    // `text` with up to levels x `indentSize` leading white-space characters
    // removed, after the tabs within those columns were expanded to `tabSize`.
    static String Unindent(const char* text, int levels, int indentSize, int tabSize);

private:
    enum LINEKIND {
        KindEndOfFile,
        KindOpenBrace,
        KindCloseBrace,
        KindClassInclude,
        KindClass,
        KindCustom,
        KindDescription,
        KindEnd,
        KindFracture,
        KindFunction,
        KindGlobalData,
        KindHeader,
        KindHistory,
        KindInclude,
        KindCaption,
        KindMemberData,
        KindSource,
        KindSpecial,
        KindStdInclude,
        KindUnknownMarker,
        KindPrivateLabel,
        KindProtectedLabel,
        KindPublicLabel,
        KindPlain
    };
    // The item a `CaptureItem` reads.
    enum ITEMKIND { ItemFunction, ItemGlobalData, ItemMemberData };

    int OpenInput(const char* path);
    int CloseInput();
    // Reads the next line and classifies it; a line that cannot be read
    // (other than at the end) fails and reads as the end of the file.
    int ReadLine();
    void ClassifyLine();
    int ClassifyMarker(const char* afterIntroducer);
    int SkipPlainLines();
    // Skips the heading, declaration or definition lines of an item.
    int SkipItemHeading();

    // The steps of `Capture`.
    void MakeFileHeading(const char* path, TFileIdentInfo& identification);
    int HandleLine();
    int FinishFile(LONG32 stamp);

    int CaptureClassBody();
    int CaptureCustom();
    int CaptureItem(ITEMKIND item);
    // The Description or History directive and the comment text behind it.
    int CaptureComment(TOKENTYPE directive);
    // The Code or StaticInitializer directive and the block behind it.
    int CaptureBlock(TOKENTYPE directive);
    int CopyCommentText();
    int CopyCodeBlock();
    // The text of a comment line of either style, or 0 for any other line.
    int CommentText(String& text) const;
    int DirectiveError(const char* diagnostic = nullptr);

    // Moves the header sections H0 to H2 on to H3 (an item outside the class).
    void EnterItemSection();
    int IsClassBodySection() const;

    // Output; nothing is written once the output is closed.
    void Write(const String& text);
    static String Directive(TOKENTYPE keyword, const char* arguments = nullptr);
    void WriteFileHeading();
    // Writes the held item and directive, then `text` as a text line after
    // the empty text lines owed.
    void WriteTextLine(const char* text);
    void StartText();
    void AddTextLine(const char* text);

    TSystem* system;
    LONG32 filesCaptured = 0;
    String line;
    TReader input;
    TOutputFile output{""};
    int lineKind = KindEndOfFile;
    const char* restOfLine = nullptr;
    int section = -1;
    String pendingItemText;
    String pendingFileHeading;
    // A Description or History directive, held until its first text line.
    String pendingDirective;
    // The text being copied: text lines written, empty lines owed.
    int textLinesWritten = 0;
    int emptyLinesOwed = 0;
};
