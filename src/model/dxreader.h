// The DX reader: applies a DX file to any receiver of the update protocol.
//
// `TImportEngine` reads the lines of a DX file through a line reader and
// turns every directive into one call of a `TAbsUpdateEngine` (what each
// directive drives is in model/dxformat.h and the handlers below). It knows
// nothing of what the receiver does with the calls: the same reader feeds the
// repository, the HTML class web and the class composer.
//
// The caller owns the reader (given open), the receiver and the importer. It
// calls `Run` once; on 0 it takes the importer's failure over (`TheFailure`)
// and reports it; then it destroys the importer before the receiver.
//
// The import stops at the first failure of any kind, and what the receiver
// completed before it keeps its effect. The failure ends in the importer's
// status:
//   - 1200 syntax error and 1201 unknown directive (diagnostic: the first
//     word), located "file(line)" by the reader: the path of the file the
//     reader reads, an included one too, and the line's number;
//   - the receiver's failure, located at the directive that failed (for a
//     text directive, at the line that ended its text block);
//   - the reader's own failures, located as the reader recorded them;
//   - 1024 when the user cancelled through the status dialog, 9999 for a
//     DX level above 2 (diagnostic: the level), and the build-tag
//     converter's failure, all without a location.
// The end of the file is no failure: the result is then the receiver's
// `EndOfUpdate`. After a failed import the receiver has had `EndOfUpdate`
// and its status is clear, so it can be used again.
//
// `EndOfUpdate` reaches the receiver once: at the end of `Run`, or, for an
// importer that never ran, when the importer is destroyed. A receiver that
// answers 0 without recording why gets the general failure (1).
//
// Build tags reach a receiver as build-tag fields (the style character and
// the value, made by the process's `TBuildTagDatabase` with no name and
// without a user) unless its style asks for texts; an empty text is no tag
// and reaches every receiver as "". Lines hold at most 32767 characters.
//
// Progress is shown on the status dialog (title "Importing", line 1 the
// class, line 2 the member or the text being read), whose Cancel the import
// checks before the directive after each status shown, and before every
// 64th directive between them. One thread; the status calls and the checks
// let window messages through.
#pragma once

#include <array>

#include "kernel/dxtoken.h"
#include "kernel/statusdlg.h"
#include "kernel/string.h"
#include "kernel/textblock.h"
#include "kernel/types.h"
#include "model/updateprotocol.h"

class TDXWordTable;
class TReader;
class TSystem;
class TImportEngine : public TStatusDialogUser {
public:
    // Binds the dialog as a `TStatusDialogUser` (an owned dialog is deleted
    // with the importer). `system` (may be null) is the one through which the
    // build-tag converter is reached; the reader and the receiver are not
    // owned.
    TImportEngine(TSystem* system, TReader* reader, TAbsUpdateEngine* receiver, TStatusDialog* dialog, int ownsDialog);
    // Ends the update of a receiver that `Run` never ended.
    ~TImportEngine() override;
    TImportEngine(const TImportEngine&) = delete;
    TImportEngine& operator=(const TImportEngine&) = delete;

    // Imports the whole file: 1 on success, 0 with the failure in the
    // importer's status.
    int Run();

    // With `on` 1 every directive goes through the general parser, as a
    // test compares; 0 after construction, when the common forms of the
    // writer's lines are read straight from the line.
    void GeneralParserOnly(int on) { generalOnly = on != 0; }

    // For a receiver that reads a stretch of the stream again: the place
    // after the line read last, as the reader tells it (the lines found in
    // the bytes in hand are handed back to it first); 0 when the reader
    // cannot tell. `GoBackTo` reads on from such a place with its line
    // count, letting the bytes in hand go; 0 with the reader's failure.
    int PlaceAfterLine(long long& offset, ULONG32& lines);
    int GoBackTo(long long offset, ULONG32 lines);

private:
    // The steps of `Run`.
    int PerformImport();
    // Ends the import after the loop stopped: takes the failure over from
    // where it is, ends the update, and gives the result.
    int FinishImport();
    int EndUpdate();

    // Shows a status line; the cancel check comes before the next directive.
    void ShowStatus(const char* text, int statusLine);
    // The next line into the current line; 0 at the end of the file or on a
    // failure (both in the reader's status).
    int GetLine();
    // The next line found in the window of the reader's bytes; false when
    // the window holds no whole line.
    bool LineInWindow();
    // Hands the lines taken from the window back to the reader, which then
    // counts them and stands after them: done before the reader reads on or
    // tells a line's place.
    void SyncReader();
    // The current line's first character, 0 for an empty line.
    char FirstChar() const { return lineLength ? lineText[0] : '\0'; }
    // The next token of the directive into the current token.
    TOKENTYPE GetToken();
    int ParseDirective();
    // A directive line in one of the common forms the writer makes, handled
    // from its characters; -1 (with nothing done) for a line in any other
    // form, which the general parser then reads.
    int PlainDirective();
    // The quoted text without escapes at `p` (before `end`) into `text`:
    // the position after the closing quote, or null for any other form.
    static const char* PlainString(const char* p, const char* end, String& text);
    // At `p` (before `end`): "," with the line comment and, after another
    // ",", the text of the build tag, into `argComment` and `tagSource`
    // (both emptied first, as `argTag`); the position after them, or null
    // for any other form.
    const char* PlainCommentAndTag(const char* p, const char* end);
    // Passes over the member that begins on the current line, up to the line
    // that ends it (+EndFunction or +EndData), and reads the line after it.
    int SkipMember();
    // The directive begins a member function or a data item.
    static int BeginsMember(TOKENTYPE keyword);
    // Records 1200 in the reader, located at the current line; 0.
    int SyntaxError();
    // Records 1201 in the reader, with the word and the location; 0.
    int UnknownDirective(const char* word);

    // Argument parsers: each works on the current token and moves it on;
    // every refusal is a syntax error.
    int p_eol();
    int p_acc(ACCESS& access);
    int p_word(const TDXWordTable& table, int& value);
    int p_bool(int& value);
    int p_the_phrase(String& text);
    int p_the_tag(String& tag);
    // The build tag of a tag's text, as the receiver takes it: the text, or
    // the converted field; an empty text is no tag.
    int MakeTag(const String& text, String& tag);
    int p_timestamp(LONG32& time);
    int p_existactions(EXISTACTION& exist, NOEXISTACTION& noExist);
    int p_linecomment_and_buildtag(String& comment, String& tag);
    int p_inc(String& name, int& system, int& noDelimiters, CONDSTYLE& style, String& comment, String& tag);
    int p_dataitem(int global);
    int p_itemid(ULONG32& id);
    int p_MFCOption();
    // Reads the text lines that follow the directive into `block`, emptied
    // first.
    int p_text(TTextBlock& block);
    // Reads the text lines that follow into `block`; the first line of
    // another kind stays the current line.
    int ReadTextLines(TTextBlock& block);

    // Directive handlers by argument shape.
    using RowCall = int (TAbsUpdateEngine::*)(const char*, const char*, const char*);
    using IncludeCall = int (TAbsUpdateEngine::*)(const char*, int, int, CONDSTYLE, const char*, const char*);
    using TextCall = int (TAbsUpdateEngine::*)(TTextBlock&);
    using PhraseCall = int (TAbsUpdateEngine::*)(const char*);
    using BoolCall = int (TAbsUpdateEngine::*)(int);
    using TimeCall = int (TAbsUpdateEngine::*)(LONG32);
    int p_Row(RowCall call);
    // A text directive's block, read from the lines that follow it, and the
    // receiver's call.
    int PlainText(TextCall call);
    int p_Include(IncludeCall call);
    int p_Text(TextCall call);
    int p_Phrase(PhraseCall call);
    int p_Bool(BoolCall call);
    int p_Time(TimeCall call);
    int p_Access();
    int p_ArchiveStatus();
    int p_BaseClass();
    int p_BuildTag();
    int p_Class();
    int p_ClassType();
    int p_Custom();
    int p_Description();
    int p_DXLevel();
    int p_EndClass();
    int p_FnType();
    int p_Function();
    int p_History();
    int p_LockStatus();
    int p_MFC();
    int p_Name();
    int p_OWL();
    int p_Stage();

    // One-line directives: the handler; text directives read their block.
    int OneLineDirective(const TDXToken& keyword);
    // The update call of a directive of that argument shape; null for a
    // directive of another shape.
    static PhraseCall PhraseHandler(TOKENTYPE keyword);
    static BoolCall BoolHandler(TOKENTYPE keyword);
    static RowCall RowHandler(TOKENTYPE keyword);
    static TimeCall TimeHandler(TOKENTYPE keyword);
    static IncludeCall IncludeHandler(TOKENTYPE keyword);
    // The four handlers above of each token type at once, in a table made
    // when the program starts.
    struct THandlers {
        PhraseCall phrase = nullptr;
        BoolCall boolean = nullptr;
        RowCall row = nullptr;
        IncludeCall include = nullptr;
    };
    using THandlerTable = std::array<THandlers, tokLastKeyword + 1>;
    static THandlerTable MakeHandlerTable();
    static const THandlerTable handlerTable;
    // The call of a custom code section.
    static TextCall CustomHandler(int section);
    // The directives with a handler of their own; any other word is an
    // unknown directive.
    int SpecificDirective(const TDXToken& keyword);
    int TextDirective(TOKENTYPE keyword);

    TDXDirective directive;
    TDXToken token;
    TReader* reader;
    TAbsUpdateEngine* receiver;
    // The room `GetLine` reads a line into when the reader cannot show it
    // in place; the current line is lineText[0, lineLength), in `line` or
    // in the reader's bytes.
    String line;
    const char* lineText = "";
    std::size_t lineLength = 0;
    int lineRoom = 0;  // the room of `line`, which holds a line in place of the reader
    // The reader's bytes in hand (`GetBytesView`): lines are found in
    // [windowAt, windowEnd); those of [windowFrom, windowAt), windowLines of
    // them, are not yet handed back with `SyncReader`.
    const char* windowFrom = nullptr;
    const char* windowAt = nullptr;
    const char* windowEnd = nullptr;
    ULONG32 windowLines = 0;
    bool generalOnly = false;
    // The block every text directive reads into, emptied for each: it keeps
    // its stream from text to text.
    TTextBlock textBlock;
    // The texts of a directive's arguments, kept from directive to directive
    // so that they keep their room: a phrase, the main text of a row or an
    // include, its comment and build tag, and the text a tag is made from.
    // The receiver is handed their characters, never the strings.
    String argText, argComment, argTag, tagSource;
    TSystem* system;
    int updateEnded = 0;
    // The directives left before the next cancel check.
    enum { kPollEvery = 64 };
    int untilPoll = 0;
};
