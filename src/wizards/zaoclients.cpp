// The automation clients: creation by ProgID and calls by dispatch id.
#include "wizards/zaoclients.h"

#include <string>

#include "kernel/keystore.h"
#include "kernel/pathname.h"
#include "kernel/zaoregistry.h"
#include "ui/msgbox.h"

namespace {

// The show command "show normally".
const long kShowNormal = 1;

TZaoValue N(long n)
{
    return TZaoValue::Number(n);
}

// Null text goes out as an empty string, so `Open`, `Edit`, `Import` and `SendAppDdeCommand` can
// pass their pointer on unchecked.
TZaoValue T(const char* text)
{
    return TZaoValue::Text(text != nullptr ? text : "");
}

// The command that registers the automation library again.
std::string RegisterCommand()
{
    TPathname dir;
    std::string path = SceGetSystemDir(dir) ? std::string(dir.Path()) : std::string();
    // Trailing slashes go first, so that the join below puts exactly one between folder and
    // program: "/opt/z/" gives "/opt/z/zrvnzao --register". Without a system directory the bare
    // program name remains.
    while (!path.empty() && path.back() == '/')
        path.pop_back();
    return (path.empty() ? std::string() : path + "/") + "zrvnzao --register";
}

}  // namespace

// The first line names the ProgID for every status; the three known causes add a blank line and
// advice. Other values, `Ok` among them, give that first line alone. `progId` must not be null,
// because it is appended to a std::string.
std::string ZaoCreateFailureText(const char* progId, TZaoStatus status)
{
    std::string text = std::string("Failed to create ZAO object: ") + progId;
    switch (status) {
    case TZaoStatus::NotRegistered:
        return text +
               "\n\nThe Zorvane automation library is not registered for this user. Start a Zorvane program "
               "once, or run \"" +
               RegisterCommand() + "\".";
    case TZaoStatus::LoadFailed:
        return text + "\n\nThe registered Zorvane automation library could not be loaded. Run \"" + RegisterCommand() +
               "\" to register the installed one.";
    case TZaoStatus::StartFailed:
        return text + "\n\nThe Zorvane system did not start; check the configuration with zrvncfg.";
    default:
        return text;
    }
}

CZrvnZaoClient::~CZrvnZaoClient()
{
    DestroyZaoInterface();
}

int CZrvnZaoClient::CreateZaoInterface()
{
    // An object already held is kept. Creating another would overwrite the pointer and lose the
    // reference that `DestroyZaoInterface` has to release.
    if (object != nullptr)
        return 1;
    TUserKeyStore store;
    const TZaoStatus status = ZaoCreateByProgId(store, progId, &object);
    // Both conditions count: a status of `Ok` with a null object is still a failure, shown without
    // advice.
    if (status == TZaoStatus::Ok && object != nullptr)
        return 1;
    // Null marks the client as empty, so a later call tries the creation again and the destructor
    // has nothing to release.
    object = nullptr;
    AfxMessageBox(ZaoCreateFailureText(progId, status).c_str());
    return 0;
}

void CZrvnZaoClient::DestroyZaoInterface()
{
    if (object == nullptr)
        return;
    object->Release();
    // Clearing the pointer makes a second call harmless, such as the destructor's after an
    // explicit release, and lets `CreateZaoInterface` make a new object.
    object = nullptr;
}

TZaoValue CZrvnZaoClient::Invoke(int dispId, const TZaoArgs& args)
{
    TZaoValue result;
    // The null test comes first, so a client without an object makes no call. After a failed call
    // `result` is dropped for a fresh value, so nothing the call had put into it reaches the
    // caller.
    if (object == nullptr || object->InvokeById(dispId, args, result) != TZaoStatus::Ok)
        return TZaoValue();
    return result;
}

long CZrvnZaoClient::InvokeNumber(int dispId, const TZaoArgs& args)
{
    // A failed call and a true answer of 0 look the same here; callers that need the difference
    // must use `Invoke`.
    return Invoke(dispId, args).number;
}

// CZrvnAppManager

CZrvnAppManager::CZrvnAppManager() : CZrvnZaoClient("ZrvnZAO.AppManager") {}

int CZrvnAppManager::ExecApp(int id, int nCmdShow, int fSwitch)
{
    // The result of the start is ignored. The answer comes from asking afterwards whether the
    // program runs, so it is also 1 for one that was running before.
    Invoke(ExecAppId, {N(id), N(nCmdShow), N(fSwitch)});
    return IsAppRunning(id);
}

int CZrvnAppManager::IsAppRunning(int id)
{
    return InvokeNumber(IsAppRunningId, {N(id)}) != 0;
}

int CZrvnAppManager::CloseApp(int id)
{
    Invoke(CloseAppId, {N(id)});
    return 1;
}

int CZrvnAppManager::SwitchToApp(int id, int start)
{
    // A running program is switched to and 1 is returned without looking at the result of the
    // switch. Otherwise `start` decides: 0 answers 0 at once, and anything else goes through
    // `ExecApp` with the switch flag set.
    if (IsAppRunning(id)) {
        Invoke(SwitchToAppId, {N(id)});
        return 1;
    }
    return start ? ExecApp(id, kShowNormal, 1) : 0;
}

// CZrvnFileIdentInfo

CZrvnFileIdentInfo::CZrvnFileIdentInfo() : CZrvnZaoClient("ZrvnZAO.FileIdentInfo") {}

int CZrvnFileIdentInfo::Open(const char* path)
{
    return InvokeNumber(OpenId, {T(path)}) != 0;
}

unsigned long CZrvnFileIdentInfo::GetClassId()
{
    // Class ids travel as signed numbers. This cast undoes the one to long that `EditClass` and
    // the Show methods apply when they send an id.
    return static_cast<unsigned long>(InvokeNumber(GetClassIdId));
}

String CZrvnFileIdentInfo::GetClassName()
{
    // The temporary value lives until the end of the full expression, so the pointer is valid
    // while the returned `String` is built from it.
    return Invoke(GetClassNameId).text.c_str();
}

long CZrvnFileIdentInfo::GetModTime()
{
    return InvokeNumber(GetModTimeId);
}

long CZrvnFileIdentInfo::GetTimestamp()
{
    return InvokeNumber(GetTimestampId);
}

int CZrvnFileIdentInfo::GetType()
{
    return static_cast<int>(InvokeNumber(GetTypeId));
}

int CZrvnFileIdentInfo::IsModified()
{
    return InvokeNumber(IsModifiedId) != 0;
}

int CZrvnFileIdentInfo::IsInfoValid()
{
    return InvokeNumber(IsInfoValidId) != 0;
}

// CZrvnStandardToolbox

CZrvnStandardToolbox::CZrvnStandardToolbox() : CZrvnZaoClient("ZrvnZAO.StandardToolbox") {}

int CZrvnStandardToolbox::Edit(const char* file)
{
    return InvokeNumber(EditId, {T(file)}) != 0;
}

int CZrvnStandardToolbox::EditClass(unsigned long cid, int readOnly)
{
    return InvokeNumber(EditClassId, {N(static_cast<long>(cid)), N(readOnly)}) != 0;
}

int CZrvnStandardToolbox::Import(const char* dxFile, int appWizard, int deleteDxOnImport)
{
    return InvokeNumber(ImportId, {T(dxFile), N(appWizard), N(deleteDxOnImport)}) != 0;
}

void CZrvnStandardToolbox::ShowClassInfo(unsigned long cid)
{
    // Nothing is returned, so a failed call passes silently here, as in `ShowQuickDoc` and
    // `ShowSource`.
    Invoke(ShowClassInfoId, {N(static_cast<long>(cid))});
}

void CZrvnStandardToolbox::ShowQuickDoc(unsigned long cid)
{
    Invoke(ShowQuickDocId, {N(static_cast<long>(cid))});
}

void CZrvnStandardToolbox::ShowSource(unsigned long cid, int showHeader, int showSource)
{
    Invoke(ShowSourceId, {N(static_cast<long>(cid)), N(showHeader), N(showSource)});
}

int CZrvnStandardToolbox::SendAppDdeCommand(int id, const char* command)
{
    return InvokeNumber(SendAppDdeCommandId, {N(id), T(command)}) != 0;
}
