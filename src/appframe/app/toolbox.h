// The standard toolbox: the service object through which the frames, the
// automation objects and the documentation code reach the repository and
// the batch tools.
//
// The module owns one toolbox (`TZorvaneModule::GetStandardToolbox`), made on
// first use and deleted before the system. The toolbox owns the repository
// object (through `TDatabaseOwner`): `GetDatabase(1)` attaches it to the
// active alias, creates the alias's folders and tables when they are missing
// (asking first, warning 2308, unless the alias is the standard one) and
// opens it; any failure on the way deletes it again, so the next call starts
// afresh. It runs the batch tools over a list of classes (code, RTF
// documentation, the HTML class web), opens files in the source editor, and
// sends command strings to the class composer and the class foundry.
//
// Operations return 0 and leave the reason in the toolbox's `ESP`, except
// `GetDatabase`, `CheckDirectory` and the `Show...` operations, which show
// their failures themselves.
//
// The toolbox is the class web's toolbox too (`TWebToolbox`): `GenHTML` over
// a list runs the web engine, which exports the classes to a temporary DX
// file and hands it back to `GenHTML` over a file; that one and `GotoURL` are
// the documentation library's (`TDocgenWebToolbox`), called with this
// toolbox as the one the web generator calls back.
#pragma once

#include <memory>

#include "appframe/app/appmodule.h"
#include "docgen/webtoolbox.h"
#include "kernel/esp.h"
#include "kernel/string.h"

class TArgv;
class TClassRefList;
class TDbAlias;
class THTMLOptions;
class TProfile;
class TStatusDialog;
class TSystem;
class TZorvaneDatabase;

// The batch operations of `ZrvnCmd`; the values 3 to 6 run nothing.
enum ZRVNCMD { ZRVNCMD_CODE = 0, ZRVNCMD_HTML = 1, ZRVNCMD_DOC = 2 };

// The holder of the one repository object.
class TDatabaseOwner {
public:
    TDatabaseOwner() = default;
    virtual ~TDatabaseOwner();
    TDatabaseOwner(const TDatabaseOwner&) = delete;
    TDatabaseOwner& operator=(const TDatabaseOwner&) = delete;

    // Creates the repository once, of the kind of the active alias (a
    // folder, or a server: daorepo/repokind.h); later calls answer the same
    // object.
    TZorvaneDatabase* CreateDatabaseInstance(TSystem* system);
    // The repository object for `alias`: the one there is when it is of the
    // alias's kind (or open), else a new one of that kind in its place.
    TZorvaneDatabase* CreateDatabaseInstance(TSystem* system, const TDbAlias& alias);
    TZorvaneDatabase* GetDatabase() const { return database; }
    void DestroyDatabaseInstance();

private:
    TZorvaneDatabase* database = nullptr;
};

class TStandardToolbox : public TWebToolbox {
public:
    enum { IdsStandardAlias = 510 };

    explicit TStandardToolbox(TZorvaneModule* module);
    ~TStandardToolbox() override;
    TStandardToolbox(const TStandardToolbox&) = delete;
    TStandardToolbox& operator=(const TStandardToolbox&) = delete;

    virtual int CheckDirectory(const char* dir, int ask);
    virtual int Edit(const char* file);
    virtual int EditClass(unsigned long classId, int readOnly);
    virtual int GenCode(TClassRefList* list);
    virtual int GenDoc(TClassRefList* list);
    virtual int GenHTML(TClassRefList* list);
    int GenHTML(
        String dxFile, THTMLOptions* options, int removeFile, TStatusDialog* progress, int deleteStatus) override;
    virtual TZorvaneDatabase* GetDatabase(int open);
    virtual TSystem* GetSystem();
    int GotoURL(const char* url, int showCmd) override;
    virtual int ZrvnCmd(ZRVNCMD cmd, TProfile* profile, int onlySelected, TArgv* filters);
    // Sends Import (or AppWizard) with `file` to the class foundry, with the
    // delete mark when `marked`; a path holding a double quote cannot travel
    // in a command string and fails with 2402 without sending anything.
    virtual int Import(const char* file, int appWizard, int marked);
    virtual int SendAppDdeCommand(ZRVNAPPID id, const char* commandString);
    virtual void ShowClassInfo(unsigned long classId);
    // 1 when the document was made and shown; 0 after its failure was shown.
    virtual int ShowQuickDoc(unsigned long classId);
    virtual void ShowSource(unsigned long classId, int openSource, int openHeader);

    TZorvaneModule* GetApp() const { return module; }

protected:
    // Moves the entries of `all` that the filters select into `out` (every
    // candidate when there are none), each once; a leading '-' becomes '+'.
    int FilterClassRefList(TClassRefList& all, TClassRefList& out, TArgv* filters, int onlySelected);

private:
    TDatabaseOwner* GetDbOwner();
    // A warning to the user: 1 to go on; a cancel (1024) is taken silently.
    int Warning(ESP& e);
    // The settings profile, or null with status 1.
    TProfile* SettingsProfile();
    TZorvaneDatabase* DatabaseFailed(ESP& e, int show);
    int CreateRepository(TZorvaneDatabase* database, TDbAlias& alias);
    int ApplyFilter(const char* filter, TClassRefList& candidates, TClassRefList& out);
    template <class Engine, class Options> int RunEngine(TClassRefList* list);

    TZorvaneModule* module;
    std::unique_ptr<TDatabaseOwner> owner;
};
