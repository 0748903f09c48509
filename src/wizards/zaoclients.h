// The automation clients of the foundation library: `CZrvnAppManager`,
// `CZrvnFileIdentInfo` and `CZrvnStandardToolbox` drive the automation
// objects from a program outside the suite without linking it: each creates
// its object on demand by ProgID through the per-user key store (the library
// is loaded with dlopen, kernel/zaoregistry.h) and calls its methods by
// dispatch id.
//
// A client that cannot create its object shows "Failed to create ZAO object:
// <ProgID>", followed by what to do (`ZaoCreateFailureText`), and answers 0;
// the caller gives up its command. The operations
// other than the three common ones expect a created object.
#pragma once

#include "kernel/string.h"
#include "kernel/zaodispatch.h"

#include <string>

// The message of an object that could not be made: the ProgID, and for a
// library that is not registered or not loaded the command that registers
// it ("<system directory>/zrvnzao --register"), for a suite that did not
// start where to look.
std::string ZaoCreateFailureText(const char* progId, TZaoStatus status);

class CZrvnZaoClient {
public:
    virtual ~CZrvnZaoClient();
    CZrvnZaoClient(const CZrvnZaoClient&) = delete;
    CZrvnZaoClient& operator=(const CZrvnZaoClient&) = delete;

    // 1 when the object exists already or was just made; 0 after the
    // failure was shown.
    int CreateZaoInterface();
    // Releases the object, when there is one.
    void DestroyZaoInterface();
    int HasZaoInterface() const { return object != nullptr; }

protected:
    explicit CZrvnZaoClient(const char* progId) : progId(progId) {}
    // Invokes method `dispId`; the result, of kind None when the call failed.
    TZaoValue Invoke(int dispId, const TZaoArgs& args = {});
    // Its number result (0 for none).
    long InvokeNumber(int dispId, const TZaoArgs& args = {});

private:
    const char* progId;
    IZaoDispatch* object = nullptr;
};

class CZrvnAppManager : public CZrvnZaoClient {
public:
    CZrvnAppManager();
    // Starts program `id` (or switches to it), then answers whether it runs.
    int ExecApp(int id, int nCmdShow, int fSwitch);
    int IsAppRunning(int id);
    int CloseApp(int id);
    // Switches to a running program (1); starts it shown normally when it
    // does not run and `start` is set (whether it runs then); else 0.
    int SwitchToApp(int id, int start);
};

class CZrvnFileIdentInfo : public CZrvnZaoClient {
public:
    CZrvnFileIdentInfo();
    int Open(const char* path);
    unsigned long GetClassId();
    String GetClassName();
    long GetModTime();
    long GetTimestamp();
    int GetType();
    int IsModified();
    int IsInfoValid();
};

class CZrvnStandardToolbox : public CZrvnZaoClient {
public:
    CZrvnStandardToolbox();
    int Edit(const char* file);
    int EditClass(unsigned long cid, int readOnly);
    int Import(const char* dxFile, int appWizard, int deleteDxOnImport);
    void ShowClassInfo(unsigned long cid);
    void ShowQuickDoc(unsigned long cid);
    void ShowSource(unsigned long cid, int showHeader, int showSource);
    int SendAppDdeCommand(int id, const char* command);
};
