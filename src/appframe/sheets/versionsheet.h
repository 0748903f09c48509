// The version information sheet: one read-only tab per file of the suite,
// showing the file's version block (its file version, description and
// copyright, and a sorted list of its other version strings).
//
// The tab mask chooses the tabs; they come in a fixed order (the resource
// library's tab before the version-control library's). A subsystem that
// cannot be loaded gets an information message and no tab; a file without a
// version block gets an information message and a tab showing only its
// name.
#pragma once

#include <string>

#include "appframe/sheets/optionsheet.h"
#include "kernel/string.h"
#include "kernel/versioninfo.h"

class TSubSystem;

// The file of the running program.
std::string RunningProgramFile();

// The tab-mask bits.
enum : int {
    VERTAB_APPLICATION = 0x001,
    VERTAB_EDITOR = 0x002,
    VERTAB_USERNAME = 0x004,
    VERTAB_VCS = 0x008,
    VERTAB_RESOURCES = 0x010,
    VERTAB_PROFILEMAP = 0x020,
    VERTAB_MESSAGES = 0x040,
    VERTAB_SYSTEM = 0x080,
    VERTAB_SERVICES = 0x100,
    VERTAB_DATABASE = 0x200,
    // What the About box shows unless told otherwise: all but VCS and Database.
    VERTAB_ABOUT = 503,
};

class TVersionInfoPage : public TPropertyPage {
public:
    enum {
        IdFileName = 100,
        IdFileVersion = 101,
        IdDescription = 102,
        IdCopyright = 103,
        IdNames = 104,
        IdValue = 105
    };
    // A value longer than this that ends in '$' shows only up to its first CR.
    static constexpr int kLongValue = 150;

    TVersionInfoPage(TPropertySheet* sheet, const char* file, UINT captionId);

    BOOL OnInitDialog() override;
    const String& GetFileName() const { return fileName; }
    // The text that the value field shows for `value`.
    static String ShownValue(const char* value);

protected:
    void OnLbnSelChange();
    // Shows the value of the name selected in the list (nothing without one).
    void SetValue();
    // Adds `name` to the list, in order, when the file has a value for it.
    void AddListItem(const char* name);
    DECLARE_MESSAGE_MAP()

private:
    String fileName;
    TVersionInfo info;
};

class TVersionInfoPropertySheet : public TPropertySheet {
public:
    TVersionInfoPropertySheet(CWnd* parent, TSystem* system, int tabs);

    // Adds a tab for `file` with the caption string `captionId`.
    void AddTab(const char* file, int captionId);

private:
    void AddTab(TSubSystem* subsystem, int captionId);
    void AddTabs(int tabs);
    // A file of the system directory.
    void AddSystemFileTab(const char* name, int captionId);
};
