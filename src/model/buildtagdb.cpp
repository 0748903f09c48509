#include "model/buildtagdb.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "kernel/ascii.h"
#include "kernel/linereader.h"
#include "kernel/pathname.h"
#include "kernel/profile.h"
#include "kernel/status.h"
#include "kernel/system.h"
#include "kernel/vectors.h"
#include "model/buildtagexpr.h"
#include "platform/fileio.h"

namespace {

TBuildTagDatabase* theBuildTagDatabase = nullptr;
int ownsTheBuildTagDatabase = 0;

void ClearTheBuildTagDatabase()
{
    TBuildTagDatabase::SetInstance(nullptr, 0);
}

// Every system object clears the instance when it ends; the instance is also
// deleted when the library is unloaded, if no system object cleared it before.
struct TBuildTagDatabaseRegistrar {
    TBuildTagDatabaseRegistrar() { TSystem::AddShutdownHook(&ClearTheBuildTagDatabase); }
    ~TBuildTagDatabaseRegistrar() { ClearTheBuildTagDatabase(); }
} registrar;

constexpr const char* kOptionsSection = "Options";
constexpr const char* kDataKey = "BuildTagData";
constexpr const char* kDefaultDataFile = "ZrvnTags.dat";
constexpr const char* kDataFileHeader = "; Zorvane Build Tag Data File\n\n";
// A condition this long or longer is kept in a data file under a name.
constexpr int kLookupLength = 15;
// Lines of a data file are read with a buffer of 4094 characters.
constexpr int kLineSize = 4095;

// Takes the lock of a data file, waiting while another writer holds it.
bool LockForAppend(int fd)
{
    int rc;
    while ((rc = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {}
    return rc == 0;
}

String Trimmed(const char* text, int length)
{
    const char* end = text + length;
    SceAsciiTrim(text, end);
    return String(text, static_cast<unsigned>(end - text));
}

}  // namespace

// --- TBuildTagDatabase -----------------------------------------------------

TBuildTagDatabase::TBuildTagDatabase(TSystem* system) : system(system) {}

TBuildTagDatabase::~TBuildTagDatabase()
{
    // A database deleted directly must not stay installed.
    if (theBuildTagDatabase == this) {
        theBuildTagDatabase = nullptr;
        ownsTheBuildTagDatabase = 0;
    }
}

TBuildTagDatabase* TBuildTagDatabase::GetInstance()
{
    return theBuildTagDatabase;
}

void TBuildTagDatabase::SetInstance(TBuildTagDatabase* database, int owned)
{
    TBuildTagDatabase* old = theBuildTagDatabase;
    int oldOwned = ownsTheBuildTagDatabase;
    theBuildTagDatabase = nullptr;
    ownsTheBuildTagDatabase = 0;
    if (old != nullptr && oldOwned && old != database)
        delete old;
    theBuildTagDatabase = database;
    ownsTheBuildTagDatabase = database != nullptr ? owned : 0;
}

TBuildTagDatabase* TBuildTagDatabase::GetSafeInstance(TSystem* system, int reportAndContinue)
{
    if (theBuildTagDatabase == nullptr) {
        SetInstance(new TBuildTagDatabase(system), 1);
        if (system != nullptr)
            theBuildTagDatabase->LoadBuildTagData(reportAndContinue);
    }
    return theBuildTagDatabase;
}

const char* TBuildTagDatabase::Find(const char* name) const
{
    if (name == nullptr)
        return nullptr;
    auto found = definitions.find(name);
    return found == definitions.end() ? nullptr : found->second.c_str();
}

void TBuildTagDatabase::EnumBuildTags(int (*callback)(const char*, const char*, void*), void* data) const
{
    for (const auto& [name, expression] : definitions)
        if (!callback(name.c_str(), expression.c_str(), data))
            break;
}

int TBuildTagDatabase::Add(const char* name, const char* expression)
{
    // The first definition stays.
    if (definitions.emplace(name, expression).second)
        namesOf[expression].insert(name);
    return 1;
}

int TBuildTagDatabase::SearchFile(TPathname& file)
{
    std::vector<std::string> lists{"?ZORVANE"};
    TPathname dir;
    if (system != nullptr && system->GetSystemDir(dir))
        lists.emplace_back(dir.Path());
    dir.ClearError();
    if (system != nullptr && system->GetCommonDir(dir))
        lists.emplace_back(dir.Path());
    dir.ClearError();
    if (SceGetUserDir(dir, 0))
        lists.emplace_back(dir.Path());
    lists.emplace_back("?PATH");
    lists.emplace_back(";");
    std::vector<const char*> table;
    for (const std::string& list : lists)
        table.push_back(list.c_str());
    table.push_back(nullptr);
    return file.Search(table.data(), 0);
}

int TBuildTagDatabase::GetBuildTagFileList(TArgv& list)
{
    TProfile* profile = system != nullptr ? system->GetUserProfile(1) : nullptr;
    for (int n = 0; profile != nullptr && n <= 9; ++n) {
        char key[32];
        std::snprintf(key, sizeof key, "%s%d", kDataKey, n);
        std::string path;
        if (profile->GetString(kOptionsSection, key, path) == 0 || path.empty())
            continue;
        const char* name = path.c_str();
        TPathname file(name);
        if (SearchFile(file)) {
            list.Add(file.Path());
        } else {
            ESP status;
            status.Fail(ESP_FILE_NOT_FOUND, name);
            system->InfoMsg(status);
        }
    }
    TPathname common;
    if (system != nullptr && system->GetCommonDir(common) && common.AddFile(kDefaultDataFile))
        list.Add(common.Path());
    return 1;
}

int TBuildTagDatabase::LoadBuildTagData(int reportAndContinue)
{
    TArgv files;
    GetBuildTagFileList(files);
    for (int i = 0; files[i] != nullptr; ++i) {
        if (LoadFile(files[i]))
            continue;
        if (!reportAndContinue)
            return 0;
        if (system != nullptr)
            system->InfoMsg(*this);
        ClearError();
    }
    return 1;
}

int TBuildTagDatabase::LoadFile(const char* file)
{
    TReader reader(file, nullptr);
    if (reader.Error())
        return TheFailure(reader);
    std::vector<char> buffer(kLineSize);
    while (reader.GetLine(buffer.data(), kLineSize)) {
        String line = Trimmed(buffer.data(), static_cast<int>(std::strlen(buffer.data())));
        if (line.Len() == 0 || line[0] == ';')
            continue;
        const char* text = line;
        const char* equals = std::strchr(text, '=');
        String name = equals ? Trimmed(text, static_cast<int>(equals - text)) : String();
        String expression = equals ? Trimmed(equals + 1, static_cast<int>(std::strlen(equals + 1))) : String();
        if (equals == nullptr || name.Len() == 0 || expression.Len() == 0) {
            Fail(ESP_BAD_TAG_DATA, line);
            reader.MarkLocation(this);
            return 0;
        }
        Add(name, expression);
    }
    if (reader.Status() != ESP_END_OF_FILE)
        return TheFailure(reader);
    return 1;
}

// --- Definitions and conditions ----------------------------------------------

int TBuildTagDatabase::AddBuildTag(const char* name, const char* expression, int optimise)
{
    TBuildTagExpr expr(expression);
    if (optimise && !expr.Optimize())
        return Fail(ESP_BAD_TAG_EXPRESSION, expr.GetExpr());
    return Add(name, expr.Format(0));
}

int TBuildTagDatabase::FindExprTags(const char* expression, String& names) const
{
    return NamesOfKey(ExprKey(expression), names);
}

std::string TBuildTagDatabase::ExprKey(const char* expression)
{
    TBuildTagExpr expr(expression);
    expr.Optimize();
    const String text = expr.Format(0);
    return std::string(static_cast<const char*>(text));
}

int TBuildTagDatabase::NamesOfKey(const std::string& key, String& names) const
{
    names = "";
    auto found = namesOf.find(key);
    if (found == namesOf.end())
        return 0;
    int count = 0;
    for (const std::string& name : found->second) {
        if (count++ > 0)
            names += ';';
        names += name.c_str();
    }
    return count;
}

String TBuildTagDatabase::GetDefaultTagName(const char* prefix) const
{
    for (unsigned n = 0;; ++n) {
        String name = String::NullConvert(prefix);
        name << "%Tag" << n;
        if (Find(name) == nullptr)
            return name;
    }
}

namespace {

// The first of the ";"-separated names that fits a tag field, trimmed.
String FirstName(const char* names)
{
    String list = names;
    int end = list.Index(';');
    String first = end < 0 ? list : list(0, static_cast<unsigned>(end));
    first.Trim(TrimBoth);
    return first;
}

// The names of `names` that fit a tag field; the others could not be stored
// in one whole and would no longer name their definition.
int KeepFittingNames(String& names)
{
    String kept;
    int count = 0;
    const char* p = names;
    while (*p != '\0') {
        const char* end = std::strchr(p, ';');
        String name(p, static_cast<unsigned>(end ? end - p : std::strlen(p)));
        if (name.Len() < TBuildTag::GetValueSize()) {
            if (count++ > 0)
                kept += ';';
            kept += name;
        }
        p = end ? end + 1 : p + std::strlen(p);
    }
    names = kept;
    return count;
}

}  // namespace

TBuildTagDatabase::TCondition& TBuildTagDatabase::ConditionOf(const String& expression)
{
    std::string key(static_cast<const char*>(expression));
    auto found = conditions.find(key);
    if (found != conditions.end())
        return found->second;
    if (conditions.size() >= kKeptConditions)
        conditions.clear();
    // A negation and a plain defined(X) test go into the style bits; an
    // expression that does not compile stays as given.
    TCondition condition;
    condition.text = key;
    TBuildTagExpr expr(expression);
    if (expr.Optimize()) {
        if (expr.IsInvert()) {
            condition.invert = 1;
            expr.Invert(1);
        }
        String symbol;
        if (expr.IsIfdef(&symbol)) {
            condition.ifdef = 1;
            condition.text = static_cast<const char*>(symbol);
        } else {
            const String text = expr.Format(0);
            condition.text = static_cast<const char*>(text);
        }
    }
    return conditions.emplace(std::move(key), std::move(condition)).first->second;
}

const std::string& TBuildTagDatabase::FormattedCondition(const String& text, int ifdef, int invert)
{
    std::string key(static_cast<const char*>(text));
    key += '\0';
    key += ifdef ? '1' : '0';
    key += invert ? '1' : '0';
    auto found = formatted.find(key);
    if (found != formatted.end())
        return found->second;
    if (formatted.size() >= kKeptConditions)
        formatted.clear();
    // Negated as a tree, so that the negation of any condition CreateBuildTag
    // stored reads back (around the text, its parentheses could take it past
    // the nesting limit).
    TBuildTagExpr expr(ifdef ? "defined(" + text + ")" : text);
    if (invert)
        expr.Invert(0);
    expr.Optimize();
    const String result = expr.Format(0);
    return formatted.emplace(std::move(key), std::string(static_cast<const char*>(result))).first->second;
}

int TBuildTagDatabase::CreateBuildTag(TBuildTag& tag, const String& expression, const char* file, int withoutUser)
{
    // Step 1: the condition in its optimised form, a negation and a plain
    // defined(X) test taken off into the style bits.
    TCondition& condition = ConditionOf(expression);
    String text(condition.text.c_str(), static_cast<unsigned>(condition.text.size()));
    const int invert = condition.invert;
    const int ifdef = condition.ifdef;

    // Step 2: a long condition becomes a look-up tag (the definitions are
    // found by the form of the condition it keeps).
    int lookup = 0;
    if (text.Len() >= kLookupLength) {
        if (!condition.keyKnown) {
            condition.key = ExprKey(text);
            condition.keyKnown = true;
        }
        String names;
        NamesOfKey(condition.key, names);
        int count = KeepFittingNames(names);
        String name;
        int ok = 1;
        if (count == 0)
            ok = withoutUser ? TBuildTagDatabase::UICreateNewBuildTag(name, text, file)
                             : UICreateNewBuildTag(name, text, file);
        else if (count == 1)
            name = names;
        else
            ok = withoutUser ? TBuildTagDatabase::UISelectBuildTag(name, names, text)
                             : UISelectBuildTag(name, names, text);
        if (!ok)
            return 0;
        if (name.Len() == 0 || name.Len() >= TBuildTag::GetValueSize())
            return Fail(ESP_BAD_TAG_DATA, name);
        text = name;
        lookup = 1;
    }

    // Step 3.
    tag.SetValue(text);
    tag.SetIfdef(ifdef);
    tag.SetInvert(invert);
    tag.SetLookup(lookup);
    return 1;
}

int TBuildTagDatabase::Format(const TBuildTag& tag, String& expression, int lookup)
{
    String text = tag.GetValue();
    if (lookup && tag.IsLookup()) {
        const char* found = Find(text);
        if (found == nullptr)
            return Fail(ESP_TAG_LOOKUP_FAILED, text);
        text = found;
    }
    const std::string& condition = FormattedCondition(text, tag.IsIfdef(), tag.IsInvert());
    expression = String(condition.c_str(), static_cast<unsigned>(condition.size()));
    return 1;
}

// --- The UI operations without a user --------------------------------------

int TBuildTagDatabase::UIBrowseTags(String&)
{
    return Fail(ESP_CANCELED);
}

int TBuildTagDatabase::UISelectBuildTag(String& name, const char* names, const char*)
{
    name = FirstName(names);
    return 1;
}

int TBuildTagDatabase::UISelectTagFile(String& file)
{
    TArgv files;
    GetBuildTagFileList(files);
    if (files[0] == nullptr)
        return Fail(ESP_FILENAME_REQUIRED, kDefaultDataFile);
    file = files[0];
    return 1;
}

int TBuildTagDatabase::UICreateNewBuildTag(String& name, const char* expression, const char* file)
{
    if (expression == nullptr)
        return Fail(ESP_CANCELED);
    if (name.Len() == 0)
        name = GetDefaultTagName(nullptr);
    String chosen = String::NullConvert(file);
    if (chosen.Len() == 0 && !UISelectTagFile(chosen))
        return 0;

    TPathname path(chosen);
    int found = SearchFile(path);
    if (!AppendDefinition(found ? path.Path() : static_cast<const char*>(chosen), found, name, expression))
        return 0;
    return Add(name, expression);
}

int TBuildTagDatabase::AppendDefinition(const char* path, int found, const String& name, const char* expression)
{
    // A line break or a "=" in the name would make the line read back as
    // something else (or as further definitions).
    if (name.Index('=') >= 0 || name.Index('\n') >= 0 || name.Index('\r') >= 0 || std::strchr(expression, '\n') ||
        std::strchr(expression, '\r'))
        return Fail(ESP_BAD_TAG_DATA, String(name) + "=" + expression);

    // Appending (never replacing) keeps a line that another program appends
    // at the same time, and the lock keeps two appends from mixing. The
    // name is never followed through a symbolic link. O_NONBLOCK: opening a
    // FIFO found by that name must not hang; it is refused below.
    int fd = -1;
    if (!found)
        fd = ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0 && (found || errno == EEXIST))
        fd = ::open(path, O_WRONLY | O_APPEND | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW);
    if (fd < 0)
        return Fail(ESP_CANT_OPEN_FILE, path);

    // Any regular file the user may write is written, also one shared with a
    // team; a folder, a device or a FIFO found by that name is not.
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || !LockForAppend(fd) || ::fstat(fd, &info) != 0) {
        ::close(fd);
        return Fail(ESP_CANT_OPEN_FILE, path);
    }

    // An empty file, just made here or by another program, begins with the
    // header; the size is read under the lock, so only one writer adds it.
    std::string text = info.st_size == 0 ? kDataFileHeader : "";
    text += name.c_str();
    text += '=';
    text += expression;
    text += '\n';
    const bool written = SceWriteAll(fd, text.data(), text.size());
    const int closed = ::close(fd);  // ends the lock
    if (!written || closed != 0)
        return Fail(ESP_WRITE_ERROR, path);
    return 1;
}
