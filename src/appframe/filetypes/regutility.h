// Registration of the suite's file types with the desktop.
//
// `TZorvaneRegUtility` reads the rules of the registration file "ZrvnReg.Ini"
// in the system directory: the programs ("App Names", "$(SystemDir)" and
// "$(CommonDir)" replaced in their paths), the file types ("File Types", each
// with a section of verbs, "+"/"\" values to set, "-" lists to delete and
// "_DefaultIcon") and the extensions ("File Extensions", each with its own
// "+"/"\"/"-" entries). It writes them as keys of the classes store
// (appframe/filetypes/regstore.h) and exports the store to the desktop.
//
// An extension that another application owns is taken over only when the
// user agrees in dialog 310 (`TZorvaneRegUtilityDialog`); "do not ask again"
// marks the extension so that later starts stay silent, unless Ctrl and Shift
// are held while the extension is checked. An extension already of the
// suite's own type is refreshed without a question.
//
// A file type that names a program missing from "App Names" is reported in a
// message box and written not at all (nor are its extensions), so that no
// entry starts an empty program path. A write that fails is shown through the
// system and makes `Register` answer 0; start-up goes on either way.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "appframe/dialogs/dialogbase.h"
#include "appframe/filetypes/regstore.h"
#include "kernel/esp.h"
#include "kernel/inifile.h"

class TSystem;

// The version mark written below every extension the suite registers.
inline constexpr const char* kZorvaneRegVersion = "V4.01.02";

class TZorvaneRegUtility : public virtual ESP {
public:
    // Over `system`: the registration file (null: "ZrvnReg.Ini" of the system
    // directory), the store file (null: the per-user store) and the folder
    // the desktop files go to (null: $XDG_DATA_HOME).
    explicit TZorvaneRegUtility(TSystem* system, const char* registrationFile = nullptr,
        const char* storeFile = nullptr, const char* dataHome = nullptr);

    // The file types, then the extensions, then the desktop export; 1 when
    // every step wrote what it had to. A failure is shown.
    int Register();
    int RegisterFileTypes();
    int RegisterFileExtensions(int force);

    int SetRegKey(const char* key, const char* value, const char* valueName = nullptr);
    int DelRegKey(const char* key);
    TSystem* GetSystem() const { return system; }
    TZorvaneClassesStore& GetStore() { return store; }

private:
    int LoadAppInfo();
    // The path of the program `name`, or null after reporting it.
    const char* FindAppPath(const char* name, int report = 1);
    std::string GetString(const char* section, const char* key);
    std::vector<std::string> Keys(const char* section);
    int AppsKnown(const char* type);
    int RegisterTypeId(const char* type);
    int RegisterVerb(const char* type, const char* verb, const std::string& value);
    int RegisterExt(const char* ext, int force);
    int AskTakeOver(const char* ext, const std::string& type, const std::string& current);
    int WriteExtension(const char* ext, const std::string& type);
    int ApplyEntries(const char* base, const char* key, const std::string& value);
    int SetSubKey(const char* base, const char* spec, const char* value);
    int DelSubKey(const char* base, const char* spec, const char* list);
    int RegQueryValue(const char* key, std::string& out);
    std::string Description(const std::string& type);
    int Report(ESP& failure);

    TSystem* system;
    TIniFile regFile;
    TZorvaneClassesStore store;
    std::string dataHome;
    std::vector<std::string> appNames;
    std::vector<std::string> appPaths;
    // Types not written because a program was missing.
    std::set<std::string> skippedTypes;
    int promptAnyway = 0;
};

// Asks whether an extension owned by another application is registered for
// the suite: 0 re-register, 1 not this time, 2 never again.
class TZorvaneRegUtilityDialog : public TZorvaneDialog {
public:
    enum ACTION { Reregister = 0, NotThisTime = 1, NeverAgain = 2 };

    TZorvaneRegUtilityDialog(
        CWnd* parent, TSystem* system, const char* extension, const char* currentType, const char* recommendedType);

    BOOL OnInitDialog() override;
    int GetAction() const { return action; }
    // The action counts whatever button closed the dialog.
    void OnCancel() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    int action = Reregister;
    std::string extension;
    std::string currentType;
    std::string recommendedType;
};
