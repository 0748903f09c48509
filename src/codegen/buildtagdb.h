// The process-wide database of named build-tag expressions.
//
// `TBuildTagDatabase` holds name = expression definitions read from the
// build-tag data files; the first definition of a name stays. There is one
// database per process, reached through `GetSafeInstance` (which creates and
// loads it on first use) and replaced or cleared through `SetInstance`; the
// system object clears it when it is destroyed. The tag field itself
// (`TBuildTag`) belongs to the class model.
#pragma once

#include <map>
#include <string>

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
    const char* Lookup(const char* name) const;
    // Calls `callback` for each definition in name order until it answers 0.
    void EnumBuildTags(int (*callback)(const char* name, const char* expression, void* data), void* data) const;
    int GetNumBuildTags() const { return static_cast<int>(definitions.size()); }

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

private:
    int LoadFile(const char* file);

    // Ordered by plain byte comparison of the names.
    std::map<std::string, std::string> definitions;
    TSystem* system;
};
