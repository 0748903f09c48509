// The template generator: reads a template, a text file of lines in a small
// line-oriented language, and writes the expanded text to a stream or a file.
//
// A line whose first non-blank characters are "%%" is a comment. A line whose
// first non-blank character is "%" is a directive (after its trailing "%%"
// comment is cut off): %var, %getstr and %input define variables, %quote and
// %dxquote protect a variable's value from further expansion, and %if, %elif,
// %else and %endif choose which lines are in force; conditions are build-tag
// expressions evaluated against the dictionary. Every other line is a text
// line: while the condition holds it is expanded through the generator's
// dictionary (`TGenDictionary`) and written with a line end, unless it ends
// in the continuation mark "$\", which joins it to the next output line. A
// line "@file" includes another file, found along the same search list as
// the template.
//
// Templates are found by name in the system's template catalogue. One
// generator keeps its dictionary across generations (a caller may prime it
// with a library template) until `Reset`.
//
// Failures follow the ESP protocol: status 1404 "Template meta command syntax
// error" with a diagnostic naming the fault, or the failure taken over from
// the dictionary (1401, 1402), the catalogue (1400), a cancelled question
// (1024), the reader (21, 24 and the like) or the output file. A failure stops
// the generation at the line that caused it, with that line's file and line
// number as location; what was written before stays in the stream (the
// failing line is not written), and `GenerateFile` leaves an existing target
// as it was. An include or a %getstr file that is not a regular file (a
// folder, FIFO or device) is refused at once. A failed `Reset` (the
// user-name library missing, say) stays recorded, and every generation
// answers that failure until a `Reset` succeeds, so that nothing is generated
// from a half-filled dictionary. One thread per object.
#pragma once

#include <deque>
#include <memory>
#include <ostream>
#include <string>
#include <unordered_map>
#include <vector>

#include "codegen/newoptions.h"
#include "kernel/esp.h"
#include "kernel/string.h"
#include "kernel/types.h"

class TBuildTagExpr;
class TGenDictionary;
class TSourceReader;
class TSystem;

// The conditional scopes of the %if directives, innermost last.
class TAFGContextStack {
public:
    TAFGContextStack() = default;
    TAFGContextStack(const TAFGContextStack&) = default;
    TAFGContextStack& operator=(const TAFGContextStack&) = default;

    // Opens a scope whose first branch is `condition`; inside an inactive
    // branch no branch of the new scope is ever taken. Answers 1.
    int If(int condition);
    // The next branch; 0 without an open scope or after its %else.
    int Elif(int condition);
    // The last branch; 0 without an open scope or after its %else.
    int Else();
    // Closes the innermost scope; 0 when none is open.
    int Endif();
    // 1 when lines are in force: no scope open, or the innermost scope's
    // current branch is active.
    int GetCondition() const;
    void Reset() { scopes.clear(); }
    int Depth() const { return static_cast<int>(scopes.size()); }

private:
    struct Scope {
        int elseSeen;  // a %else has been met
        int taken;     // a branch has been taken, or no branch may be
        int active;    // lines of the current branch are in force
    };
    // Sets the current branch of `scope` to `condition`; the new active value.
    static int SetBranch(Scope& scope, int condition);

    std::deque<Scope> scopes;
};

// The lexer of a directive line.
class TNewLex {
public:
    // Token types. Once the end of the line or an unexpected character is
    // reached, every further token is the same. (Kept in the class: the DX
    // tokenizer's `TOKENTYPE` is global, and a program may include both.)
    enum TOKENTYPE { TOK_OTHER = 1, TOK_EOL = 2, TOK_WORD = 3, TOK_NUMBER = 4, TOK_STRING = 5 };

    // Words keep their first 31 characters; strings hold at most 299.
    enum { kStrSize = 300, kWordSize = 32 };

    TNewLex() { str[0] = '\0'; }
    TNewLex(const TNewLex&) = default;
    TNewLex& operator=(const TNewLex&) = default;

    // Takes a copy of `line` and reads its first token.
    void Init(const char* line);
    // Reads the next token: a word of letters, digits and "@#*-_.$!" (not
    // starting with a digit), a 16-bit number, a quoted string with backslash
    // escapes decoded, the end of the line or anything else (nothing read).
    TOKENTYPE Next();
    TOKENTYPE Look() const { return token; }
    // The text of the current word or string.
    const char* Str() const { return str; }
    // The rest of the line after the current token.
    const char* GetTail() const { return line.c_str() + pos; }

    // The value of the current number.
    short Num = 0;

private:
    TOKENTYPE token = TOK_EOL;
    String line;
    int pos = 0;
    char str[kStrSize];
};

class TNewEngine : public virtual ESP {
public:
    // The size of the buffer a template line is read into: a longer line is
    // read in pieces, each taken as a line of its own.
    static constexpr int nSizeLineBuffer = 1000;

    // Neither object is owned; `options` null stands for the defaults. Calls
    // `Reset`, whose failure stays recorded (see above).
    TNewEngine(TSystem* system, TNewOptions* options);
    TNewEngine(const TNewEngine&) = delete;
    TNewEngine& operator=(const TNewEngine&) = delete;
    virtual ~TNewEngine();

    // Empties the condition stack and the dictionary and adds the predefined
    // variables: the include-guard patterns, "_ver", "_UserProfile",
    // "_SystemProfile", the generator variables of the profile, "_userid",
    // "_username", "_userphone", "_userother", "_SystemDir", "_CommonDir".
    int Reset();

    TGenDictionary* GetGenDictionary() const { return dictionary; }
    int AddFileVariables(const char* path);
    void AddTimeVariables(LONG32 time);

    // Generates the template of the catalogue named `templateName`. Within
    // a read-once run (platform/filecache.h) the lines a template's reader
    // gave are kept after its first whole generation and expanded again
    // from memory, with the same locations on a failure.
    int Generate(const char* templateName, std::ostream& out);
    // Generates the lines of an open reader.
    int Generate(TSourceReader& reader, std::ostream& out);
    // Generates into `outputFile`: a relative name lies in the options' output
    // directory; the file and time variables of the file are added first.
    int GenerateFile(const char* templateName, const char* outputFile);

protected:
    // Runs one directive line (from its "%" on).
    int MetaCommand(const char* line);

private:
    // A template line as its reader gave it, with the file and line number
    // of its location.
    struct TTemplateLine {
        std::string text;
        std::string file;
        ULONG32 number = 0;
    };
    // The lines of a template read in one read-once run, for the search
    // list they were read along; `end` is where its reader stood at the end.
    struct TKeptTemplate {
        unsigned long run = 0;
        std::string path;
        std::string searchList;
        // The name it was asked for by and the options' template path then:
        // asked so again in the run, it is the same template.
        std::string name;
        std::string templatePath;
        std::vector<TTemplateLine> lines;
        TTemplateLine end;
    };
    // The lines of an open reader, each also added to `kept` when not null.
    int Generate(TSourceReader& reader, std::ostream& out, std::vector<TTemplateLine>* kept, TTemplateLine* end);
    // The kept lines, as `Generate` of their reader would expand them.
    int Generate(const TKeptTemplate& kept, std::ostream& out);
    // Marks this object's failure with a location (as a reader does).
    void MarkLocation(const TTemplateLine& at);

    using TOKENTYPE = TNewLex::TOKENTYPE;
    using enum TNewLex::TOKENTYPE;

    // Cuts the line at its first "%%" outside quotes and trims its end.
    static void TrimMetaCommandComment(String& line);
    // The variable name that opens a directive's arguments
    // (ESP_TEMPLATE_COMMAND_SYNTAX "Identifier expected" when the next token
    // is no word), and that name followed by a string ("String expected"),
    // left as the current token.
    int NextName(TNewLex& lex, String& name);
    int NextNameAndString(TNewLex& lex, String& name);
    int CmdVar(TNewLex& lex);
    int CmdGetStr(TNewLex& lex);
    int CmdInput(TNewLex& lex);
    int CmdCondition(TNewLex& lex, int elif);
    int CmdQuoteDirective(TNewLex& lex, int dx);
    // Defines `target` (null: `name` itself) as the literal value of
    // `name`; with `dx` each backslash and double quote escaped as in DX. A
    // value quoted before is quoted as it was given (quoting is idempotent);
    // a result beyond the dictionary's bound fails with 1402.
    int CmdQuote(const char* name, const char* target, int dx);
    // Expands, compiles and evaluates the condition text of %if or %elif.
    int EvaluateCondition(const char* text, int elif, int& value);
    // One template line.
    int TreatLine(const char* line, std::ostream& out);
    int SyntaxError(const char* diagnostic);
    // The steps of `Reset` after emptying.
    int AddPredefinedVariables();
    int AddUserVariables();
    // Answers the recorded failure of the last `Reset`, when it failed.
    int CheckReset();
    const TNewOptions& Options() const { return options != nullptr ? *options : defaultOptions; }

    TSystem* system;
    TNewOptions* options;
    TGenDictionary* dictionary;
    TAFGContextStack conditions;
    TNewOptions defaultOptions;
    // The failure of the last `Reset`; clear when it succeeded.
    ESP resetFailure;
    // The templates of this run read so far (a handful: looked up in turn).
    std::vector<TKeptTemplate> keptTemplates;
    // The conditions compiled so far, by their expanded text: a template
    // expanded for every page asks the same ones again.
    std::unordered_map<std::string, std::unique_ptr<TBuildTagExpr>> compiledConditions;
    static constexpr std::size_t kMostCompiledConditions = 256;
};
