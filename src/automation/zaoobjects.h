// The three automation objects and the library's factory registry.
//
// `CZaoAppManager` starts, finds, shows, switches to and closes the suite's
// programs through the module; `CZaoFileIdentInfo` reads the identification
// line of a generated file; `CZaoStandardToolbox` asks the running programs
// to edit, open, show and import classes through a toolbox of its own.
// Window operations on a program that does not run do nothing and succeed.
//
// `ZaoCreateObject` (exported with C linkage for clients that load the
// library with dlopen) makes an object by its ProgID, versioned or not.
#pragma once

#include <memory>
#include <vector>

#include "automation/zaomodule.h"
#include "kernel/fileident.h"

class TStandardToolbox;

class CZaoAppManager : public TZaoObject<CZaoAppManager> {
public:
    static const std::vector<TZaoMethod<CZaoAppManager>>& Methods();

    TZaoValue ExecApp(const TZaoArgs& args);
    TZaoValue IsAppRunning(const TZaoArgs& args);
    TZaoValue CloseApp(const TZaoArgs& args);
    TZaoValue ShowApp(const TZaoArgs& args);
    TZaoValue SwitchToApp(const TZaoArgs& args);
};

class CZaoFileIdentInfo : public TZaoObject<CZaoFileIdentInfo> {
public:
    static const std::vector<TZaoMethod<CZaoFileIdentInfo>>& Methods();

    TZaoValue GetClassId(const TZaoArgs& args);
    TZaoValue GetClassName(const TZaoArgs& args);
    TZaoValue GetModTime(const TZaoArgs& args);
    TZaoValue GetTimestamp(const TZaoArgs& args);
    TZaoValue GetType(const TZaoArgs& args);
    TZaoValue IsModified(const TZaoArgs& args);
    TZaoValue Open(const TZaoArgs& args);
    TZaoValue IsInfoValid(const TZaoArgs& args);

private:
    TFileIdentInfo info;
};

class CZaoStandardToolbox : public TZaoObject<CZaoStandardToolbox> {
public:
    CZaoStandardToolbox();
    ~CZaoStandardToolbox() override;
    static const std::vector<TZaoMethod<CZaoStandardToolbox>>& Methods();

    TZaoValue Edit(const TZaoArgs& args);
    TZaoValue EditClass(const TZaoArgs& args);
    TZaoValue Import(const TZaoArgs& args);
    TZaoValue ShowClassInfo(const TZaoArgs& args);
    TZaoValue ShowQuickDoc(const TZaoArgs& args);
    TZaoValue ShowSource(const TZaoArgs& args);
    TZaoValue SendAppDdeCommand(const TZaoArgs& args);

private:
    // The toolbox's result; a failure is shown by the suite's message dialog.
    long Shown(int result);

    std::unique_ptr<TStandardToolbox> toolbox;
};

// The object names and their methods' dispatch ids and names, in table order
// (for listing and for the tests that walk every entry).
struct TZaoMethodName {
    int dispId;
    const char* name;
    std::vector<TZaoValue::Kind> parameters;
};
std::vector<TZaoMethodName> ZaoMethodNames(const char* objectName);

extern "C" TZaoStatus ZaoCreateObject(const char* progId, IZaoDispatch** object);
