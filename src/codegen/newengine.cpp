/*
 * Expands text templates: each line is either a "%" directive that changes variables or
 * conditional scopes, or text whose variable references are replaced before it is written. `Reset`
 * fills the dictionary with the predefined variables, and the generating methods refuse to work
 * while its failure is pending. `GenerateFile` opens the output and calls `Generate` by template
 * name, which reads the template or replays lines kept earlier in the same run. Both ways pass
 * every line through `TreatLine`, so the dictionary and the scope stack carry state from line to
 * line.
 */
#include "codegen/newengine.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "kernel/ascii.h"
#include "kernel/linereader.h"
#include "kernel/literals.h"
#include "kernel/outputfile.h"
#include "kernel/pathname.h"
#include "kernel/profile.h"
#include "kernel/status.h"
#include "kernel/subsystem.h"
#include "kernel/system.h"
#include "kernel/templates.h"
#include "kernel/vectors.h"
#include "model/buildtagexpr.h"
#include "model/buildtagresult.h"
#include "model/dictionary.h"
#include "platform/filecache.h"

namespace {

// The generator's version, as templates see it in "_ver".
constexpr const char* kVersion = "V4.01.02";
// The profile section whose keys every generation starts with as variables.
constexpr int kVariablesSection = 7;
// INI values are read with as many characters as a path may have.
constexpr int kValueSize = SCE_MAX_PATH + 1;

// Diagnostics of status 1404. Both spellings of the arithmetic diagnostic are
// the generator's own: templates and their tests know %if and %elif by them.
constexpr const char* kUnknownDirective = "Unknown template directive";
constexpr const char* kIdentifierExpected = "Identifier expected";
constexpr const char* kStringExpected = "String expected";
constexpr const char* kInvalidArgumentCount = "Invalid argument count";
constexpr const char* kInvalidExpression = "Invalid expression";
constexpr const char* kBadExpression = "Bad expression";
constexpr const char* kNonNumericIf = "Non-numeric value in arithmetic expression";
constexpr const char* kNonNumericElif = "Non-numeric value in arithmatic expression";
constexpr const char* kUnexpectedElif = "Unexpected %elif";
constexpr const char* kUnexpectedElse = "Unexpected %else";
constexpr const char* kUnexpectedEndif = "Unexpected %endif";
constexpr const char* kUnclosedScope = "Unclosed conditional scope";

// The characters that may start and continue a directive word, besides
// letters (and digits after the first).
constexpr const char* kWordChars = "@#*-_.$!";

bool IsWordStart(char c)
{
    // `strchr` also finds the terminating null, so without the test for it the end of the text
    // would count as a word character and scanning would run on.
    return SceAsciiIsAlpha(static_cast<unsigned char>(c)) || (c != '\0' && std::strchr(kWordChars, c) != nullptr);
}

bool IsWordChar(char c)
{
    return IsWordStart(c) || SceAsciiIsDigit(static_cast<unsigned char>(c));
}

// A profile named by a template is read when it is a regular file or does
// not exist (its keys then take their defaults); a folder, FIFO or device
// is refused rather than blocked on or read without end.
bool IsReadableProfile(const TIniFile& file)
{
    struct stat st;
    const String path = file.ProfilePath();
    // A missing file passes, but any other `stat` error, such as a folder that may not be
    // searched, refuses the profile.
    return ::stat(path, &st) != 0 ? errno == ENOENT : S_ISREG(st.st_mode);
}

}  // namespace

// ---- TAFGContextStack

int TAFGContextStack::SetBranch(Scope& scope, int condition)
{
    // At most one branch of a scope becomes active. With %if 0, %elif 1, %else, the %elif sets
    // `taken`, so the %else stays inactive.
    if (scope.taken) {
        scope.active = 0;
        return 0;
    }
    scope.active = condition;
    if (condition)
        scope.taken = 1;
    return scope.active;
}

int TAFGContextStack::If(int condition)
{
    // Inside an inactive scope the new one starts as already taken. None of its branches can then
    // become active, yet its %else and %endif still pair up correctly.
    Scope scope{0, GetCondition() ? 0 : 1, 1};
    scopes.push_back(scope);
    SetBranch(scopes.back(), condition);
    return 1;
}

int TAFGContextStack::Elif(int condition)
{
    if (scopes.empty() || scopes.back().elseSeen)
        return 0;
    SetBranch(scopes.back(), condition);
    return 1;
}

int TAFGContextStack::Else()
{
    if (scopes.empty() || scopes.back().elseSeen)
        return 0;
    Scope& scope = scopes.back();
    scope.elseSeen = 1;
    // When no branch has been taken, `active` is 0 here and its negation switches the %else on.
    // When one has, `SetBranch` ignores the condition.
    SetBranch(scope, !scope.active);
    return 1;
}

int TAFGContextStack::Endif()
{
    if (scopes.empty())
        return 0;
    scopes.pop_back();
    return 1;
}

int TAFGContextStack::GetCondition() const
{
    // The innermost scope is enough, because a scope opened inside an inactive one never becomes
    // active. Without a scope, everything is written.
    return scopes.empty() ? 1 : scopes.back().active;
}

// ---- TNewLex

void TNewLex::Init(const char* text)
{
    line = text;
    pos = 0;
    // Neither of the sticky types, so that the first token is read.
    token = static_cast<TOKENTYPE>(0);
    str[0] = '\0';
    Num = 0;
    Next();
}

TNewLex::TOKENTYPE TNewLex::Next()
{
    // The end and an unreadable token are sticky, so a directive may ask for further tokens
    // without checking and still gets the same answer.
    if (token == TOK_OTHER || token == TOK_EOL)
        return token;
    const char* base = line.c_str();
    const char* p = base + pos;
    while (SceAsciiIsSpace(static_cast<unsigned char>(*p)))
        ++p;
    pos = static_cast<int>(p - base);
    if (*p == '\0')
        return token = TOK_EOL;

    if (SceAsciiIsDigit(static_cast<unsigned char>(*p))) {
        short value = 0;
        const char* q = p;
        if (!SceParseNumber(q, value))
            return token;  // nothing consumed
        Num = value;
        pos = static_cast<int>(q - base);
        return token = TOK_NUMBER;
    }
    if (*p == '"' || *p == '\'') {
        const char* q = p;
        // A string that cannot be parsed, such as one without its closing quote, ends the scan as
        // `TOK_OTHER`. Callers then report that a string was expected.
        if (!SceParseString(q, str, sizeof str, SCE_PS_ESCAPES, nullptr))
            return token = TOK_OTHER;
        pos = static_cast<int>(q - base);
        return token = TOK_STRING;
    }
    if (IsWordStart(*p)) {
        int n = 0;
        // A word that is too long is cut to fit `str` but consumed whole, so its remainder is not
        // read as a second word.
        for (; IsWordChar(*p); ++p)
            if (n < kWordSize - 1)
                str[n++] = *p;
        str[n] = '\0';
        pos = static_cast<int>(p - base);
        return token = TOK_WORD;
    }
    return token = TOK_OTHER;
}

// ---- TNewEngine

TNewEngine::TNewEngine(TSystem* system, TNewOptions* options)
    : system(system), options(options), dictionary(new TGenDictionary)
{
    // A constructor has no result to return, so a failure here is held in `resetFailure` until the
    // first generation reports it.
    Reset();
}

TNewEngine::~TNewEngine()
{
    delete dictionary;
}

int TNewEngine::Reset()
{
    conditions.Reset();
    dictionary->Flush();
    dictionary->ClearError();
    int ok = AddPredefinedVariables();
    if (ok)
        resetFailure.ClearError();
    else
        resetFailure = static_cast<const ESP&>(*this);
    return ok;
}

int TNewEngine::AddPredefinedVariables()
{
    // The order matters, since a later variable replaces an earlier one of the same name. Keys of
    // the profile section can replace the inclusion patterns and `_ver`, but not the user and
    // directory variables, which are added after them.
    dictionary->AddDefaultInclusionSymbolVariables();
    dictionary->Add("_ver", kVersion);
    if (system == nullptr)
        return Fail();
    TProfile* profile = system->GetUserProfile(1);
    if (profile == nullptr)
        return Fail();
    dictionary->AddLiteral("_UserProfile", profile->ProfilePath());
    TProfile* systemProfile = system->GetSystemProfile();
    // A missing system profile gives an empty variable, whereas a missing user profile fails the
    // reset.
    dictionary->AddLiteral("_SystemProfile", systemProfile != nullptr ? systemProfile->ProfilePath() : String());
    if (!dictionary->AddProfileVariables(*profile, kVariablesSection))
        return TheFailure(*dictionary);
    if (!AddUserVariables())
        return 0;

    TPathname systemDir;
    if (!system->GetSystemDir(systemDir))
        return TheFailure(*system);
    systemDir.TrimPrefix();
    dictionary->AddLiteral("_SystemDir", systemDir.Path());
    TPathname commonDir;
    // The cause may lie with the system or with the path object, so the path's failure is used
    // when the system has none.
    if (!system->GetCommonDir(commonDir))
        return system->Error() ? TheFailure(*system) : TheFailure(commonDir);
    commonDir.TrimPrefix();
    dictionary->AddLiteral("_CommonDir", commonDir.Path());
    return 1;
}

int TNewEngine::AddUserVariables()
{
    if (!system->LoadUsernameSubSystem())
        return TheFailure(*system);
    TUsernameSubSystem* users = system->GetUsernameSubSystem(0);
    char id[40] = "";
    if (!users->GetCurrentUser(id) || !users->NormalizeUser(id))
        return TheFailure(*users);
    TUserInfo info{};
    info.size = sizeof info;
    StrBufCopy(info.userId, id, sizeof info.userId);
    if (!users->GetUserInfo(&info))
        return TheFailure(*users);
    // `strnlen` bounds the read by the size of the field, so a field filled to its last byte
    // without a terminator is still read correctly.
    auto text = [](const char* field, std::size_t size) { return std::string(field, strnlen(field, size)); };
    std::string name = text(info.userName, sizeof info.userName);
    dictionary->Add("_userid", id);
    // `_userid` holds the normalized id, which also stands in for `_username` when the user record
    // has no name.
    dictionary->Add("_username", name.empty() ? id : name.c_str());
    dictionary->Add("_userphone", text(info.userPhone, sizeof info.userPhone).c_str());
    dictionary->Add("_userother", text(info.userOther, sizeof info.userOther).c_str());
    return 1;
}

int TNewEngine::CheckReset()
{
    if (!resetFailure.Error())
        return 1;
    // A copy is handed over, so `resetFailure` still refuses the next generation. It is cleared by
    // a `Reset` that succeeds.
    ESP failure(resetFailure);
    return TheFailure(failure);
}

int TNewEngine::AddFileVariables(const char* path)
{
    return dictionary->AddFileVariables(path) ? 1 : TheFailure(*dictionary);
}

void TNewEngine::AddTimeVariables(LONG32 time)
{
    dictionary->AddTimeVariables(time);
}

int TNewEngine::SyntaxError(const char* diagnostic)
{
    return Fail(ESP_TEMPLATE_COMMAND_SYNTAX, diagnostic);
}

// ---- directives

void TNewEngine::TrimMetaCommandComment(String& line)
{
    // Cuts the line at the first "%%" outside quotes: `%var a "50%%" %% note` becomes `%var a
    // "50%%"`.
    const char* text = line;
    int inDouble = 0;
    int inSingle = 0;
    for (int i = 0; text[i] != '\0'; ++i) {
        const char c = text[i];
        // The character after a backslash or backquote is skipped, so an escaped quote does not
        // open or close a string. The inner test keeps the loop from stepping over the terminator.
        if (c == '\\' || c == '`') {
            if (text[i + 1] != '\0')
                ++i;
        } else if (c == '"' && !inSingle) {
            inDouble = !inDouble;
        } else if (c == '\'' && !inDouble) {
            inSingle = !inSingle;
        } else if (c == '%' && text[i + 1] == '%' && !inDouble && !inSingle) {
            line.Left(static_cast<unsigned>(i));
            // The loop must stop here, because `text` points into the string that was just
            // shortened.
            break;
        }
    }
    line.Trim(TrimTrailing);
}

int TNewEngine::MetaCommand(const char* line)
{
    // The percent sign is optional here, and the lexer skips blanks, so "% if" works like "%if".
    if (*line == '%')
        ++line;
    TNewLex lex;
    lex.Init(line);
    if (lex.Look() != TOK_WORD)
        return SyntaxError(kUnknownDirective);
    const std::string word = lex.Str();
    if (word == "var")
        return CmdVar(lex);
    if (word == "getstr")
        return CmdGetStr(lex);
    if (word == "input")
        return CmdInput(lex);
    if (word == "if")
        return CmdCondition(lex, 0);
    // The rest of an %else or %endif line is not read, so words after the directive have no
    // effect.
    if (word == "else")
        return conditions.Else() ? 1 : SyntaxError(kUnexpectedElse);
    if (word == "endif")
        return conditions.Endif() ? 1 : SyntaxError(kUnexpectedEndif);
    if (word == "elif")
        return CmdCondition(lex, 1);
    if (word == "dxquote")
        return CmdQuoteDirective(lex, 1);
    if (word == "quote")
        return CmdQuoteDirective(lex, 0);
    return SyntaxError(kUnknownDirective);
}

int TNewEngine::NextName(TNewLex& lex, String& name)
{
    if (lex.Next() != TOK_WORD)
        return SyntaxError(kIdentifierExpected);
    name = lex.Str();
    return 1;
}

int TNewEngine::NextNameAndString(TNewLex& lex, String& name)
{
    if (!NextName(lex, name))
        return 0;
    return lex.Next() == TOK_STRING ? 1 : SyntaxError(kStringExpected);
}

int TNewEngine::CmdVar(TNewLex& lex)
{
    String name;
    if (!NextNameAndString(lex, name))
        return 0;
    // The syntax is checked even in a skipped branch; only the assignment depends on the
    // condition.
    if (conditions.GetCondition())
        dictionary->Add(name, lex.Str());
    return 1;
}

int TNewEngine::CmdGetStr(TNewLex& lex)
{
    String name;
    if (!NextNameAndString(lex, name))
        return 0;
    // section,key[,default[,file]]: every comma separates, so a trailing one
    // counts as an empty part.
    const char* spec = lex.Str();
    int count = 1;
    for (const char* p = spec; *p != '\0'; ++p)
        count += *p == ',';
    // Two to four parts are one to three commas. "Paths,Out" has two parts, and
    // "Paths,Out,,my.ini" has four with an empty default.
    if (count < 2 || count > 4)
        return SyntaxError(kInvalidArgumentCount);
    if (!conditions.GetCondition())
        return 1;

    TArgv pieces;
    // The split comes before the expansion, so a comma inside a variable's value does not add a
    // part.
    pieces.Split(spec, ',');
    String parts[4];
    for (int i = 0; i < 4; ++i) {
        // Parts that were not given become empty strings, which is how the tests below see that
        // there is no file or default.
        parts[i] = pieces[i];
        parts[i].Trim();
        if (!dictionary->Expand(parts[i]))
            return TheFailure(*dictionary);
    }
    char value[kValueSize] = "";
    // A named file takes precedence, then the user profile; with neither, the default itself is
    // the value.
    if (!parts[3].IsNull()) {
        TIniFile file(parts[3]);
        if (!IsReadableProfile(file))
            return Fail(ESP_CANT_OPEN_FILE, file.ProfilePath());
        file.GetString(parts[0], parts[1], value, sizeof value, parts[2]);
    } else if (TProfile* profile = system != nullptr ? system->GetUserProfile(1) : nullptr) {
        profile->GetString(parts[0], parts[1], value, sizeof value, parts[2]);
    } else {
        StrBufCopy(value, parts[2], sizeof value);
    }
    dictionary->Add(name, value);
    return 1;
}

int TNewEngine::CmdInput(TNewLex& lex)
{
    String name;
    if (!NextName(lex, name))
        return 0;
    String history;
    // A word before the prompt names the input history and is optional, as in `%input name hist
    // "Prompt"`.
    if (lex.Next() == TOK_WORD) {
        history = lex.Str();
        lex.Next();
    }
    if (lex.Look() != TOK_STRING)
        return SyntaxError(kStringExpected);
    if (!conditions.GetCondition())
        return 1;

    String prompt(lex.Str());
    if (!dictionary->Expand(prompt))
        return TheFailure(*dictionary);
    String value;
    // The variable's current value is offered as the initial input. One that does not exist yet is
    // no error, so the look-up's failure is cleared.
    if (!dictionary->Lookup(name, value)) {
        dictionary->ClearError();
        value = "";
    }
    const char* historyName = history.IsNull() ? nullptr : history.c_str();
    // Without a system there is nobody to ask, and that counts as cancelled too.
    if (system == nullptr || !system->InputString(prompt, value, historyName))
        return Fail(ESP_CANCELED);
    dictionary->Add(name, value);
    return 1;
}

int TNewEngine::CmdCondition(TNewLex& lex, int elif)
{
    int value = 0;
    // The condition is evaluated before the scopes are consulted, also inside a skipped branch, so
    // an expression that does not compile fails there as well.
    if (!EvaluateCondition(lex.GetTail(), elif, value))
        return 0;
    if (!elif)
        return conditions.If(value != 0);
    return conditions.Elif(value != 0) ? 1 : SyntaxError(kUnexpectedElif);
}

int TNewEngine::CmdQuoteDirective(TNewLex& lex, int dx)
{
    String name;
    if (!NextName(lex, name))
        return 0;
    String target;
    // The second word is optional and names the variable that receives the result; anything else
    // in its place is a syntax error.
    const TOKENTYPE next = lex.Next();
    if (next == TOK_WORD)
        target = lex.Str();
    else if (next != TOK_EOL)
        return Fail(ESP_TEMPLATE_COMMAND_SYNTAX);
    return CmdQuote(name, target.IsNull() ? nullptr : target.c_str(), dx);
}

int TNewEngine::CmdQuote(const char* name, const char* target, int dx)
{
    // A value quoted before is taken as it was given, so that quoting it
    // again neither doubles its protection nor leaks it into a DX quoting.
    String value;
    if (!dictionary->LookupLiteral(name, value))
        return TheFailure(*dictionary);
    std::string quoted;
    // With `dx` set, `C:\a "b"` becomes `C:\\a \"b\"`. Without it the text is unchanged, and the
    // effect lies in storing it as a literal.
    for (const char* p = value; *p != '\0'; ++p) {
        if (dx && (*p == '\\' || *p == '"'))
            quoted += '\\';
        quoted += *p;
    }
    // Each %dxquote may double a value; no expansion could use it beyond the
    // dictionary's bound.
    if (quoted.size() > static_cast<size_t>(TGenDictionary::kMaxExpansion))
        return Fail(ESP_VARIABLE_SYNTAX, name);
    // Without a target the variable is replaced by its own quoted form.
    dictionary->AddLiteral(target != nullptr ? target : name, quoted.c_str());
    return 1;
}

// ---- generation

int TNewEngine::TreatLine(const char* line, std::ostream& out)
{
    const char* p = line;
    while (SceAsciiIsSpace(static_cast<unsigned char>(*p)))
        ++p;
    // Tested before the directives, since a comment line also begins with a percent sign.
    if (p[0] == '%' && p[1] == '%')
        return 1;
    // Directives are handled before the condition is tested. Otherwise a skipped branch could
    // never reach its own %else or %endif.
    if (p[0] == '%') {
        String directive(p);
        TrimMetaCommandComment(directive);
        return MetaCommand(directive);
    }
    if (!conditions.GetCondition())
        return 1;
    // A line without a reference, an escape or a protected character is
    // written as it is.
    if (std::strpbrk(line, "$`\\") == nullptr) {
        out << line << '\n';
        return 1;
    }
    // The text of a failed expansion is not written: it may be the
    // megabytes of a variable that refers to itself.
    std::string text(line);
    if (!dictionary->Expand(text))
        return TheFailure(*dictionary);
    out << text.c_str();
    // When the dictionary reports a continuation the line break is left out, so the next text
    // written follows on the same output line.
    if (!dictionary->GetContinue())
        out << '\n';
    return 1;
}

int TNewEngine::Generate(TSourceReader& reader, std::ostream& out)
{
    return Generate(reader, out, nullptr, nullptr);
}

int TNewEngine::Generate(TSourceReader& reader, std::ostream& out, std::vector<TTemplateLine>* kept, TTemplateLine* end)
{
    if (!CheckReset())
        return 0;
    // A failed generation leaves none of its scopes open: the next template
    // would start inside them.
    const int depth = conditions.Depth();
    auto fail = [&]() {
        // Scopes that were open before this call stay open; only those above `depth` are removed.
        while (conditions.Depth() > depth)
            conditions.Endif();
        return 0;
    };
    auto markLine = [&]() {
        if (TReader* current = reader.GetCurrentReader())
            current->MarkLocation(this);
    };
    auto here = [&](TTemplateLine& line) {
        const TReader* current = reader.GetCurrentReader();
        line.file = current != nullptr ? current->GetName() : "";
        line.number = current != nullptr ? current->GetLineNum() : 0;
    };

    char buffer[nSizeLineBuffer];
    while (reader.GetLine(buffer, sizeof buffer)) {
        if (kept != nullptr) {
            // Every line is kept, including directives and text of skipped branches, because a
            // replay with other variables may take other branches.
            kept->push_back({buffer, {}, 0});
            here(kept->back());
        }
        if (!TreatLine(buffer, out)) {
            markLine();
            return fail();
        }
    }
    // `GetLine` also stops on a read error, so only the end-of-file status counts as a complete
    // template. That status is then cleared, as it is no failure.
    if (reader.Status() != ESP_END_OF_FILE) {
        TheFailure(reader);
        return fail();
    }
    reader.ClearError();
    // Recorded before the scope check, so that a replay can report an unclosed scope at the end of
    // the template.
    if (end != nullptr)
        here(*end);
    if (conditions.Depth() > depth) {
        SyntaxError(kUnclosedScope);
        markLine();
        return fail();
    }
    return 1;
}

int TNewEngine::Generate(const TKeptTemplate& kept, std::ostream& out)
{
    if (!CheckReset())
        return 0;
    const int depth = conditions.Depth();
    auto fail = [&](const TTemplateLine& at) {
        MarkLocation(at);
        while (conditions.Depth() > depth)
            conditions.Endif();
        return 0;
    };
    // The kept lines were recorded as the reader delivered them, with included ones among them, so
    // no file is opened here. Variables and conditions are evaluated afresh for each replay.
    for (const TTemplateLine& line : kept.lines) {
        if (!TreatLine(line.text.c_str(), out))
            return fail(line);
    }
    if (conditions.Depth() > depth) {
        SyntaxError(kUnclosedScope);
        return fail(kept.end);
    }
    return 1;
}

void TNewEngine::MarkLocation(const TTemplateLine& at)
{
    String text;
    text << at.file.c_str() << "(" << static_cast<unsigned long>(at.number) << ")";
    const char* inner = LocMsg();
    if (inner && *inner)
        text << ": " << inner;
    LocMsg(text);
}

int TNewEngine::Generate(const char* templateName, std::ostream& out)
{
    if (!CheckReset())
        return 0;
    if (system == nullptr)
        return Fail();

    // Zero means that no run is in progress: kept templates are then neither used nor added.
    const unsigned long run = SceReadOnceRunNumber();
    const char* templatePath = String::NullConvert(Options().TemplatePath.c_str());
    if (run != 0) {
        // A run asks for its page templates by name for every page: the
        // name asked for again finds its lines without a look-up.
        for (const TKeptTemplate& kept : keptTemplates) {
            // The template path must match as well as the name, because another path may lead the
            // same name to a different file.
            if (kept.run == run && kept.name == String::NullConvert(templateName) && kept.templatePath == templatePath)
                return Generate(kept, out);
        }
    }

    TTemplateCache* cache = system->GetTemplateCache();
    TTemplateInfo info(templateName);
    if (!cache->GetTemplateInfo(info))
        return TheFailure(*cache);
    // Templates and their includes are searched in the options' template
    // path, the per-user folder (for the Windows directory) and the system
    // directory (the program's own, the same for the whole process).
    std::string searchList;
    // The list is part of the key of a kept template: the same file searched with other folders
    // may include different files.
    if (!Options().TemplatePath.IsNull())
        searchList = Options().TemplatePath.c_str();
    TPathname userDir;
    const bool withUserDir = SceGetUserDir(userDir, 0) != 0;
    if (withUserDir)
        searchList.append("\n").append(userDir.Path());
    const std::string path = info.path.Path();
    if (run != 0) {
        // A second look, now by resolved path, finds a template that was kept under another name.
        for (const TKeptTemplate& kept : keptTemplates) {
            if (kept.run == run && kept.path == path && kept.searchList == searchList)
                return Generate(kept, out);
        }
    }

    std::vector<std::string> lists;
    if (!Options().TemplatePath.IsNull())
        lists.emplace_back(Options().TemplatePath.c_str());
    if (withUserDir)
        lists.emplace_back(userDir.Path());
    TPathname systemDir;
    if (!system->GetSystemDir(systemDir))
        return TheFailure(*system);
    lists.emplace_back(systemDir.Path());
    std::vector<const char*> table;
    // The table borrows pointers into `lists`, so it is filled only once that vector is complete.
    // Adding a string later could move the others and leave the pointers dangling.
    for (const std::string& list : lists)
        table.push_back(list.c_str());
    table.push_back(nullptr);

    TSourceReader reader(nullptr, table.data());
    reader.SetIncludes(1);
    // A template is expanded for many files of a run: its text is read once.
    reader.SetCached(1);
    if (!reader.Open(path.c_str()))
        return TheFailure(reader);
    TKeptTemplate kept;
    const bool keep = run != 0;
    // A failed generation returns before the template is stored, so a partly read one is never
    // replayed.
    if (!Generate(reader, out, keep ? &kept.lines : nullptr, keep ? &kept.end : nullptr))
        return 0;
    if (!reader.Close())
        return TheFailure(reader);
    if (keep) {
        // The templates of an earlier run are read again.
        std::erase_if(keptTemplates, [run](const TKeptTemplate& old) { return old.run != run; });
        kept.run = run;
        kept.path = path;
        kept.searchList = std::move(searchList);
        kept.name = String::NullConvert(templateName);
        kept.templatePath = templatePath;
        keptTemplates.push_back(std::move(kept));
    }
    return 1;
}

int TNewEngine::GenerateFile(const char* templateName, const char* outputFile)
{
    if (!CheckReset())
        return 0;
    if (system == nullptr)
        return Fail();

    TPathname path(outputFile);
    if (path.Error())
        return TheFailure(path);
    // A relative name is placed under the output folder when one is set; `Fullpath` below then
    // completes whatever is still relative.
    if (path.IsRelative(1) && !Options().OutputDir.IsNull()) {
        TPathname placed(Options().OutputDir);
        if (!placed.AddFile(outputFile))
            return TheFailure(placed);
        path = placed;
    }
    if (!path.Fullpath())
        return TheFailure(path);

    TOutputFile file(path.Path());
    // Opened before the file and time variables are added, because they come from the output
    // file's own path and time stamp.
    if (!file.Open(*system, Options().CreateOutputDir, Options().OverwriteExisting))
        return TheFailure(file);
    if (!dictionary->AddFileVariables(file.Path())) {
        file.Close(1);
        return TheFailure(*dictionary);
    }
    dictionary->AddTimeVariables(file.TimeStamp());
    // The failure is already held by this engine, so it is not taken over again. The output is
    // closed with 1, as on the other failure path, and not with the 0 of a success.
    if (!Generate(templateName, file.out)) {
        file.Close(1);
        return 0;
    }
    // The result depends on the close too: a generation that wrote every line still fails when the
    // file cannot be completed.
    return file.Close(0) ? 1 : TheFailure(file);
}

int TNewEngine::EvaluateCondition(const char* text, int elif, int& value)
{
    String condition(text);
    if (!dictionary->Expand(condition))
        return TheFailure(*dictionary);
    condition.Trim();
    // The key is the expanded and trimmed text. With n set to 3, "$(n) > 1" is looked up as "3 >
    // 1", and another value of n leads to another entry.
    auto known = compiledConditions.find(condition.c_str());
    if (known == compiledConditions.end()) {
        auto expression = std::make_unique<TBuildTagExpr>(condition);
        if (!expression->Compile())
            return SyntaxError(elif ? kBadExpression : kInvalidExpression);
        // A full cache is emptied completely, which bounds its size; `known` is set again by the
        // insertion below.
        if (compiledConditions.size() >= kMostCompiledConditions)
            compiledConditions.clear();
        known = compiledConditions.emplace(condition.c_str(), std::move(expression)).first;
    }
    // Names left in the expression are looked up at this point, so a reused expression sees the
    // current values of the variables.
    TBuildTagResult result = known->second->Evaluate(*dictionary);
    // A name without a value evaluates to its own text; the look-up's 1401
    // is no failure of the condition.
    dictionary->ClearError();
    if (!result.IsNumber())
        return SyntaxError(elif ? kNonNumericElif : kNonNumericIf);
    value = result.GetInt();
    return 1;
}
