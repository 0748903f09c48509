// The call interface of the automation objects, shared by the automation
// library that implements them and by the clients that load it at run time.
//
// There is no COM: an object is made by its ProgID through the library's one
// exported function `ZaoCreateObject` (found with dlsym, so a client never
// links the suite), is reference-counted, and is called by method name or by
// dispatch id with numbers and UTF-8 texts as arguments. This header holds
// only declarations and constants, so that both sides agree without linking
// each other.
//
// The registration in the per-user key store (kernel/keystore.h) stands for
// the registry scripts: the key "Software\Classes\<ProgID>" names the class
// id (value "CLSID"), and "Software\Classes\CLSID\<class id>\InprocServer32"
// holds the library's path as its default value.
#pragma once

#include <string>
#include <vector>

// What a creation or a call came to.
enum class TZaoStatus {
    Ok,
    UnknownProgId,     // no object of that name is made here
    NotRegistered,     // the ProgID has no library in the key store
    LoadFailed,        // the registered library could not be loaded
    StartFailed,       // the suite did not start in this process
    UnknownMethod,     // no method of that name or dispatch id
    BadArgumentCount,  // the method takes another number of arguments
    BadArgumentKind,   // an argument is a text where a number is wanted, or back
    WrongThread,       // the objects are used from the thread that made the first
    Refused,           // an argument the method cannot pass on (nothing was done)
    NoDisplay          // the method shows a window, and the run has no display
};

// The name of a status, as the command-line client prints it.
inline const char* ZaoStatusText(TZaoStatus status)
{
    switch (status) {
    case TZaoStatus::Ok:
        return "ok";
    case TZaoStatus::UnknownProgId:
        return "unknown object";
    case TZaoStatus::NotRegistered:
        return "not registered";
    case TZaoStatus::LoadFailed:
        return "library not loaded";
    case TZaoStatus::StartFailed:
        return "the suite did not start";
    case TZaoStatus::UnknownMethod:
        return "unknown method";
    case TZaoStatus::BadArgumentCount:
        return "wrong number of arguments";
    case TZaoStatus::BadArgumentKind:
        return "wrong kind of argument";
    case TZaoStatus::WrongThread:
        return "called from another thread than the one that made the first object";
    case TZaoStatus::Refused:
        return "argument refused";
    case TZaoStatus::NoDisplay:
        return "needs a display, and neither DISPLAY nor WAYLAND_DISPLAY names one";
    }
    return "unknown status";
}

// A typed argument or result.
struct TZaoValue {
    enum class Kind { None, Number, Text };
    Kind kind = Kind::None;
    long number = 0;
    std::string text;

    static TZaoValue Number(long n)
    {
        TZaoValue v;
        v.kind = Kind::Number;
        v.number = n;
        return v;
    }
    static TZaoValue Text(std::string t)
    {
        TZaoValue v;
        v.kind = Kind::Text;
        v.text = std::move(t);
        return v;
    }
};

using TZaoArgs = std::vector<TZaoValue>;

// One automation object. A method without result leaves `result` of kind None.
class IZaoDispatch {
public:
    virtual long AddRef() = 0;
    // Deletes the object with the last reference; the last object of the
    // process frees the suite.
    virtual long Release() = 0;
    virtual TZaoStatus Invoke(const char* method, const TZaoArgs& args, TZaoValue& result) = 0;
    virtual TZaoStatus InvokeById(int dispId, const TZaoArgs& args, TZaoValue& result) = 0;
    // The dispatch id of a method name; 0 when there is none.
    virtual int GetIdOfName(const char* method) = 0;

protected:
    ~IZaoDispatch() = default;
};

// The dispatch ids of the three objects' methods, as callers by id and the
// objects' method tables both know them.
enum TZaoAppManagerId { ExecAppId = 1, IsAppRunningId, CloseAppId, ShowAppId, SwitchToAppId };
enum TZaoFileIdentInfoId {
    GetClassIdId = 1,
    GetClassNameId,
    GetModTimeId,
    GetTimestampId,
    GetTypeId,
    IsModifiedId,
    OpenId,
    IsInfoValidId
};
enum TZaoStandardToolboxId {
    EditId = 1,
    EditClassId,
    ImportId,
    ShowClassInfoId,
    ShowQuickDocId,
    ShowSourceId,
    SendAppDdeCommandId
};

// The library's export: makes the object of `progId` (versioned or not).
extern "C" {
typedef TZaoStatus (*ZaoCreateObjectFunc)(const char* progId, IZaoDispatch** object);
}
inline constexpr const char* kZaoCreateObjectSymbol = "ZaoCreateObject";

// The three objects' names and class ids.
struct TZaoClassName {
    const char* name;             // "AppManager"
    const char* progId;           // "ZrvnZAO.AppManager"
    const char* versionedProgId;  // "ZrvnZAO.AppManager.1"
    const char* classId;          // its CLSID, braced
    const char* description;      // "AppManager Class"
};

inline constexpr TZaoClassName kZaoClasses[] = {
    {"AppManager", "ZrvnZAO.AppManager", "ZrvnZAO.AppManager.1", "{9EB6FB83-905D-11D1-AB6D-0060970D9ABA}",
        "AppManager Class"},
    {"FileIdentInfo", "ZrvnZAO.FileIdentInfo", "ZrvnZAO.FileIdentInfo.1", "{E9DD8322-9687-11D1-AB70-0060970D9ABA}",
        "FileIdentInfo Class"},
    {"StandardToolbox", "ZrvnZAO.StandardToolbox", "ZrvnZAO.StandardToolbox.1",
        "{DF590F32-9765-11D1-AB70-0060970D9ABA}", "StandardToolbox Class"},
};

inline constexpr const char* kZaoClassesKey = "Software\\Classes";
