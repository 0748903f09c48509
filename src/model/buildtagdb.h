// The process-wide database of named build-tag expressions.
//
// `TBuildTagDatabase` holds name = expression definitions read from the
// build-tag data files; the first definition of a name stays, and definitions
// are only ever added. It turns conditions into build-tag fields
// (`CreateBuildTag`: a condition of up to 14 characters, or a defined(X) test
// of such a symbol, is kept in the field; a longer one is kept under a name in
// a data file and the field holds the name) and fields back into conditions
// (`Format`). The DX reader and writer and the code generator call both on
// the process's instance.
//
// There is one database per process, reached through `GetSafeInstance` (which
// creates and loads it on first use) and replaced or cleared through
// `SetInstance`; the system object clears it when it is destroyed.
//
// The four UI operations are where a program shows its dialogs (the
// framework derives a database that overrides them); the versions here work
// without a user: they choose the first candidate, the first data file and a
// default name ("%Tag" and a number).
//
// A new definition is appended to a data file when the user may write it
// and it is a regular file (a team's shared, group-writable file included);
// the name is never followed through a symbolic link, and the line is
// appended under the file's lock (flock), so that two programs adding at
// once never mix or lose a line. A new or empty file begins with the header.
//
// Failures follow the ESP protocol: 52 and 3034 while loading, 20 when a data
// file cannot be written, 3035 for an expression that does not compile, 3036
// for a look-up tag whose name is not defined, 1024 when the user cancels.
// One thread (the user-interface thread); nothing is locked.
#pragma once

#include <map>
#include <set>
#include <string>
#include <unordered_map>

#include "kernel/esp.h"
#include "kernel/string.h"
#include "model/buildtag.h"

class TArgv;
class TPathname;
class TSystem;

class TBuildTagDatabase : public virtual ESP {
public:
    // Empty definitions over `system` (not owned; may be null).
    explicit TBuildTagDatabase(TSystem* system);
    TBuildTagDatabase(const TBuildTagDatabase&) = default;
    TBuildTagDatabase& operator=(const TBuildTagDatabase&) = default;
    ~TBuildTagDatabase() override;

    // The current instance, or null.
    static TBuildTagDatabase* GetInstance();
    // Deletes the current instance when it is owned, then installs `database`
    // (may be null) with its ownership flag.
    static void SetInstance(TBuildTagDatabase* database, int owned);
    // The current instance; on first use a new one, owned, which is loaded
    // from the tag data files when `system` is given (a file that fails is
    // shown as information through `system`; with `reportAndContinue` 0 the
    // loading stops there).
    static TBuildTagDatabase* GetSafeInstance(TSystem* system, int reportAndContinue);

    // Loads the files of `GetBuildTagFileList` in order. A failing file is
    // shown as information and skipped with `reportAndContinue`; else the
    // failure is kept and the answer is 0.
    int LoadBuildTagData(int reportAndContinue);
    // The expression of the definition `name`, or null.
    const char* Lookup(const char* name) const { return Find(name); }
    // Calls `callback` for each definition in name order until it answers 0.
    void EnumBuildTags(int (*callback)(const char* name, const char* expression, void* data), void* data) const;
    int GetNumBuildTags() const { return static_cast<int>(definitions.size()); }

    // Adds a definition (in memory) unless the name exists. With `optimise`
    // the expression is compiled (3035 when it cannot be) and stored in its
    // optimised form; else as given, trimmed.
    int AddBuildTag(const char* name, const char* expression, int optimise);
    // The names of the definitions whose expression is exactly the optimised
    // form of `expression`, joined by ";" in name order; answers their number.
    int FindExprTags(const char* expression, String& names) const;

    // The field for the condition `expression`. A condition that needs a
    // look-up tag takes the definition with the same expression, or a new
    // one appended to `file` (null: chosen by `UISelectTagFile`). With
    // `withoutUser` no dialog is shown (the base UI operations are used).
    // 0 with the tag unchanged on failure or when the user cancels.
    virtual int CreateBuildTag(TBuildTag& tag, const String& expression, const char* file, int withoutUser);
    // The condition of `tag`: a look-up tag's definition when `lookup` is set
    // (3036 when its name is not defined), else its text; with the tag's
    // defined(...) and ! applied, optimised.
    virtual int Format(const TBuildTag& tag, String& expression, int lookup);

    // The UI operations. Base versions: browsing is cancelled (1024); a new
    // definition gets a default name when `name` is empty and goes to `file`
    // or the first data file; the first of the ";"-separated `names` is
    // chosen; the tag file is the first of the data files.
    virtual int UIBrowseTags(String& name);
    virtual int UICreateNewBuildTag(String& name, const char* expression, const char* file);
    virtual int UISelectBuildTag(String& name, const char* names, const char* expression);
    virtual int UISelectTagFile(String& file);

protected:
    // The files named by the keys "BuildTagData0" .. "BuildTagData9" of the
    // section "Options" (project profile, else user profile) found along the
    // search path, then "ZrvnTags.dat" of the common directory. A listed file
    // that is not found is shown as information (status ESP_FILE_NOT_FOUND) and
    // skipped.
    int GetBuildTagFileList(TArgv& list);
    // Searches `file` along the search path: $ZORVANE, the system directory,
    // the common directory, the per-user folder, $PATH and the current
    // directory. The failure stays in `file`.
    int SearchFile(TPathname& file);
    // Adds a definition unless the name exists; 1.
    int Add(const char* name, const char* expression);
    // The first of prefix + "%Tag" + 0, 1, 2 ... that is not defined.
    String GetDefaultTagName(const char* prefix) const;

private:
    int LoadFile(const char* file);
    const char* Find(const char* name) const;
    // Appends "name=expression" to the data file `path` (found: an existing
    // file), beginning an empty file with the header line.
    int AppendDefinition(const char* path, int found, const String& name, const char* expression);

    // The condition of an expression in its optimised form, with the
    // negation and a plain defined(X) test taken off (the first step of
    // `CreateBuildTag`), and the optimised text of a field's condition (the
    // last step of `Format`): neither depends on the definitions, and an
    // import or export meets the same few conditions on most of its rows.
    struct TCondition {
        std::string text;
        int invert = 0;
        int ifdef = 0;
        // The form of `text` that definitions are found by (`ExprKey`),
        // made when a long condition first needs a look-up.
        bool keyKnown = false;
        std::string key;
    };
    TCondition& ConditionOf(const String& expression);
    // The optimised form of `expression` that `namesOf` is keyed by.
    static std::string ExprKey(const char* expression);
    // The names defined with the expression of this key, as FindExprTags.
    int NamesOfKey(const std::string& key, String& names) const;
    const std::string& FormattedCondition(const String& text, int ifdef, int invert);
    // Each is emptied when it grows past kKeptConditions entries.
    static constexpr std::size_t kKeptConditions = 4096;
    std::unordered_map<std::string, TCondition> conditions;
    std::unordered_map<std::string, std::string> formatted;

    // Ordered by plain byte comparison of the names.
    std::map<std::string, std::string> definitions;
    // The names of each expression, in the same order.
    std::unordered_map<std::string, std::set<std::string>> namesOf;
    TSystem* system;
};
