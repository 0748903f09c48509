// The automation objects' methods, their tables and the factory registry.
#include "automation/zaoobjects.h"

#include <cstring>
#include <string>

#include "appframe/app/toolbox.h"
#include "kernel/system.h"
#include "ui/wnd.h"

namespace {

using Kind = TZaoValue::Kind;
// Short names that keep the method tables below readable, one letter per argument.
const Kind N = Kind::Number;
const Kind T = Kind::Text;

// Dereferences without a test: it may be called only while an object lives, which holds inside
// every method run on one.
TZaoModule& Module()
{
    return *ZaoModule();
}

ZRVNAPPID AppId(const TZaoValue& v)
{
    return static_cast<ZRVNAPPID>(v.number);
}

// The show commands that a running program is asked for by command string.
const char* ShowCommand(long showCmd)
{
    switch (showCmd) {
    case SW_HIDE:
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMAXIMIZED:
        return "[Maximize]";
    case SW_RESTORE:
        return "[Restore]";
    default:
        return "[Show]";
    }
}

TZaoValue None()
{
    return TZaoValue();
}

}  // namespace

// AppManager

const std::vector<TZaoMethod<CZaoAppManager>>& CZaoAppManager::Methods()
{
    // TZaoObject::Run compares the argument count and kinds with these rows before it calls a
    // method, so the methods index `args` unchecked. A method that reads args[2] therefore needs
    // three kinds in its row. The table is static because Find hands out pointers into it.
    static const std::vector<TZaoMethod<CZaoAppManager>> methods = {
        {ExecAppId, "ExecApp", {N, N, N}, &CZaoAppManager::ExecApp},
        {IsAppRunningId, "IsAppRunning", {N}, &CZaoAppManager::IsAppRunning},
        {CloseAppId, "CloseApp", {N}, &CZaoAppManager::CloseApp},
        {ShowAppId, "ShowApp", {N, N}, &CZaoAppManager::ShowApp},
        {SwitchToAppId, "SwitchToApp", {N}, &CZaoAppManager::SwitchToApp},
    };
    return methods;
}

TZaoValue CZaoAppManager::ExecApp(const TZaoArgs& args)
{
    // A show command of -1 stands for the normal one; any other number is passed on as it is.
    int showCmd = args[1].number == -1 ? SW_SHOWNORMAL : static_cast<int>(args[1].number);
    // The caller gets no result from this method, so a failure is told only through the system's
    // error message.
    if (!Module().ExecApp(AppId(args[0]), showCmd, static_cast<int>(args[2].number)) && Module().GetSystem())
        Module().GetSystem()->ErrorMsg(Module());
    return None();
}

TZaoValue CZaoAppManager::IsAppRunning(const TZaoArgs& args)
{
    return TZaoValue::Number(Module().FindZorvaneAppWindow(AppId(args[0])) ? 1 : 0);
}

namespace {

// The running program that `id` names: -1 names any program of the suite,
// and the window operations then act on the one found. False when none runs.
bool RunningApp(const TZaoValue& id, int& found)
{
    // The lookup writes the id of the program it found to `found`. Callers must send to that id
    // and not to the one they were given, since -1 names no single program.
    return Module().FindZorvaneAppWindow(AppId(id), &found) != 0;
}

}  // namespace

TZaoValue CZaoAppManager::CloseApp(const TZaoArgs& args)
{
    int found = 0;
    // When nothing runs the request is dropped silently, and the client gets the same empty value
    // as after a sent command.
    if (RunningApp(args[0], found))
        Module().SendAppDdeCommand(static_cast<ZRVNAPPID>(found), "[Quit]");
    return None();
}

TZaoValue CZaoAppManager::ShowApp(const TZaoArgs& args)
{
    int found = 0;
    if (RunningApp(args[0], found))
        Module().SendAppDdeCommand(static_cast<ZRVNAPPID>(found), ShowCommand(args[1].number));
    return None();
}

TZaoValue CZaoAppManager::SwitchToApp(const TZaoArgs& args)
{
    int found = 0;
    // Reached only for a program found running, so a switch does not launch one that is absent.
    if (RunningApp(args[0], found))
        Module().ExecApp(static_cast<ZRVNAPPID>(found), SW_SHOWNORMAL, 1);
    return None();
}

// FileIdentInfo

const std::vector<TZaoMethod<CZaoFileIdentInfo>>& CZaoFileIdentInfo::Methods()
{
    // The getters take no arguments and read the one `info` that Open works on, so a client calls
    // Open first and the getters afterwards on the same object.
    static const std::vector<TZaoMethod<CZaoFileIdentInfo>> methods = {
        {GetClassIdId, "GetClassId", {}, &CZaoFileIdentInfo::GetClassId},
        {GetClassNameId, "GetClassName", {}, &CZaoFileIdentInfo::GetClassName},
        {GetModTimeId, "GetModTime", {}, &CZaoFileIdentInfo::GetModTime},
        {GetTimestampId, "GetTimestamp", {}, &CZaoFileIdentInfo::GetTimestamp},
        {GetTypeId, "GetType", {}, &CZaoFileIdentInfo::GetType},
        {IsModifiedId, "IsModified", {}, &CZaoFileIdentInfo::IsModified},
        {OpenId, "Open", {T}, &CZaoFileIdentInfo::Open},
        {IsInfoValidId, "IsInfoValid", {}, &CZaoFileIdentInfo::IsInfoValid},
    };
    return methods;
}

TZaoValue CZaoFileIdentInfo::GetClassId(const TZaoArgs&)
{
    return TZaoValue::Number(static_cast<long>(info.GetClassId()));
}

TZaoValue CZaoFileIdentInfo::GetClassName(const TZaoArgs&)
{
    return TZaoValue::Text(info.GetClassNameA().c_str());
}

TZaoValue CZaoFileIdentInfo::GetModTime(const TZaoArgs&)
{
    return TZaoValue::Number(info.GetModTime());
}

TZaoValue CZaoFileIdentInfo::GetTimestamp(const TZaoArgs&)
{
    return TZaoValue::Number(info.GetTimestamp());
}

TZaoValue CZaoFileIdentInfo::GetType(const TZaoArgs&)
{
    return TZaoValue::Number(info.GetType());
}

TZaoValue CZaoFileIdentInfo::IsModified(const TZaoArgs&)
{
    return TZaoValue::Number(info.IsModified());
}

TZaoValue CZaoFileIdentInfo::Open(const TZaoArgs& args)
{
    // One object can open several files in turn; an error left by the one before must not carry
    // over into this call.
    info.ClearError();
    // A file without an identification line answers 0 as an unreadable one.
    return TZaoValue::Number(info.Open(args[0].text.c_str()) && info.IsInfoValid() ? 1 : 0);
}

TZaoValue CZaoFileIdentInfo::IsInfoValid(const TZaoArgs&)
{
    return TZaoValue::Number(info.IsInfoValid());
}

// StandardToolbox

CZaoStandardToolbox::CZaoStandardToolbox() : toolbox(std::make_unique<TStandardToolbox>(ZaoModule())) {}

// Defaulted here, where toolbox.h is included, because unique_ptr needs the complete type to
// delete the toolbox.
CZaoStandardToolbox::~CZaoStandardToolbox() = default;

const std::vector<TZaoMethod<CZaoStandardToolbox>>& CZaoStandardToolbox::Methods()
{
    // The trailing `true` marks methods that show a window: Run answers NoDisplay for them in a
    // run without a display and does not call them. The other rows run all the same.
    static const std::vector<TZaoMethod<CZaoStandardToolbox>> methods = {
        {EditId, "Edit", {T}, &CZaoStandardToolbox::Edit},
        {EditClassId, "EditClass", {N, N}, &CZaoStandardToolbox::EditClass},
        {ImportId, "Import", {T, N, N}, &CZaoStandardToolbox::Import},
        {ShowClassInfoId, "ShowClassInfo", {N}, &CZaoStandardToolbox::ShowClassInfo, true},
        {ShowQuickDocId, "ShowQuickDoc", {N}, &CZaoStandardToolbox::ShowQuickDoc, true},
        {ShowSourceId, "ShowSource", {N, N, N}, &CZaoStandardToolbox::ShowSource, true},
        {SendAppDdeCommandId, "SendAppDdeCommand", {N, T}, &CZaoStandardToolbox::SendAppDdeCommand},
    };
    return methods;
}

// Turns a toolbox result into the 1 or 0 a client sees, and shows the toolbox's error when it is
// zero. Callers clear the error before the toolbox call, so that the message belongs to this call
// and not to an earlier one.
long CZaoStandardToolbox::Shown(int result)
{
    if (!result && toolbox->GetSystem() != nullptr)
        toolbox->GetSystem()->ErrorMsg(*toolbox);
    return result ? 1 : 0;
}

TZaoValue CZaoStandardToolbox::Edit(const TZaoArgs& args)
{
    toolbox->ClearError();
    return TZaoValue::Number(Shown(toolbox->Edit(args[0].text.c_str())));
}

TZaoValue CZaoStandardToolbox::EditClass(const TZaoArgs& args)
{
    toolbox->ClearError();
    return TZaoValue::Number(
        Shown(toolbox->EditClass(static_cast<unsigned long>(args[0].number), static_cast<int>(args[1].number))));
}

TZaoValue CZaoStandardToolbox::Import(const TZaoArgs& args)
{
    // The command string has no escape for a quote: such a path is not sent.
    if (args[0].text.find('"') != std::string::npos) {
        // Refuse sets `outcome`, which Run reset to Ok just before this method and returns after
        // it. For a path such as a"b.h the client thus gets the status Refused along with the
        // number 0, and the toolbox is not touched.
        Refuse();
        return TZaoValue::Number(0);
    }
    toolbox->ClearError();
    return TZaoValue::Number(Shown(
        toolbox->Import(args[0].text.c_str(), static_cast<int>(args[1].number), static_cast<int>(args[2].number))));
}

TZaoValue CZaoStandardToolbox::ShowClassInfo(const TZaoArgs& args)
{
    // Nothing is read back from the toolbox, so the 1 below says only that the call was made.
    toolbox->ShowClassInfo(static_cast<unsigned long>(args[0].number));
    return TZaoValue::Number(1);
}

// 0 when the document could not be made (a missing class): the suite has
// shown why.
TZaoValue CZaoStandardToolbox::ShowQuickDoc(const TZaoArgs& args)
{
    // Does not go through Shown, which would put up a second message for the same failure.
    return TZaoValue::Number(toolbox->ShowQuickDoc(static_cast<unsigned long>(args[0].number)) ? 1 : 0);
}

TZaoValue CZaoStandardToolbox::ShowSource(const TZaoArgs& args)
{
    toolbox->ShowSource(
        static_cast<unsigned long>(args[0].number), static_cast<int>(args[1].number), static_cast<int>(args[2].number));
    // As with ShowClassInfo, 1 does not tell whether a source was found.
    return TZaoValue::Number(1);
}

TZaoValue CZaoStandardToolbox::SendAppDdeCommand(const TZaoArgs& args)
{
    toolbox->ClearError();
    return TZaoValue::Number(Shown(toolbox->SendAppDdeCommand(AppId(args[0]), args[1].text.c_str())));
}

// The registry of factories

namespace {

// Ties a class name to two functions: one makes an object, the other lists its methods. Listing
// needs no object, so a command line can be checked without starting the suite.
struct TZaoFactory {
    const char* name;
    TZaoStatus (*create)(IZaoDispatch** object);
    std::vector<TZaoMethodName> (*names)();
};

// Copies id, name and argument kinds out of a class's table and leaves the member pointer behind,
// so that tables of different classes share one type.
template <class Object> std::vector<TZaoMethodName> NamesOf()
{
    std::vector<TZaoMethodName> names;
    for (const auto& m : Object::Methods())
        names.push_back({m.dispId, m.name, m.parameters});
    return names;
}

// Each name must equal the `name` of an entry in kZaoClasses, or FactoryOf can not reach the row.
const TZaoFactory kFactories[] = {
    {"AppManager", &TZaoObjectBase::Create<CZaoAppManager>, &NamesOf<CZaoAppManager>},
    {"FileIdentInfo", &TZaoObjectBase::Create<CZaoFileIdentInfo>, &NamesOf<CZaoFileIdentInfo>},
    {"StandardToolbox", &TZaoObjectBase::Create<CZaoStandardToolbox>, &NamesOf<CZaoStandardToolbox>},
};

// Finds the factory in two steps: any of the three spellings of a class in kZaoClasses leads to
// its plain name, and that name to the row in kFactories. The comparison is exact, so "appmanager"
// does not find "AppManager".
const TZaoFactory* FactoryOf(const char* progId)
{
    if (progId == nullptr)
        return nullptr;
    for (const TZaoClassName& c : kZaoClasses) {
        // strcmp answers 0 for equal strings, so an entry is skipped only when all three spellings
        // differ.
        if (std::strcmp(progId, c.progId) != 0 && std::strcmp(progId, c.versionedProgId) != 0 &&
            std::strcmp(progId, c.name) != 0)
            continue;
        // An entry without a factory row does not end the search; if no later entry fits, the
        // answer is null, as for an unknown name.
        for (const TZaoFactory& f : kFactories)
            if (std::strcmp(f.name, c.name) == 0)
                return &f;
    }
    return nullptr;
}

}  // namespace

// A null or unknown name gives an empty list, which ZaoReadCommandLine reports as an unknown
// object.
std::vector<TZaoMethodName> ZaoMethodNames(const char* objectName)
{
    const TZaoFactory* factory = FactoryOf(objectName);
    return factory != nullptr ? factory->names() : std::vector<TZaoMethodName>();
}

// `object` must not be null: it is cleared before anything else, and Create writes it only on
// success, so each failure leaves a null object. A new object starts with one reference, which the
// caller gives back with Release on the same thread.
extern "C" TZaoStatus ZaoCreateObject(const char* progId, IZaoDispatch** object)
{
    *object = nullptr;
    const TZaoFactory* factory = FactoryOf(progId);
    if (factory == nullptr)
        return TZaoStatus::UnknownProgId;
    return factory->create(object);
}
