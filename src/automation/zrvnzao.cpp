// zrvnzao, the command-line client of the automation objects:
//
//     zrvnzao <object> <method> [arguments]
//     zrvnzao --register | --unregister
//
// calls one method and prints its result (`FileIdentInfo Open <file>` prints
// every getter as "name=value" after it), or writes or removes the
// library's keys in the per-user key store. Exit status 0 for a non-zero
// result (or a method without one), 1 for a zero result, 2 for a usage
// error, an unknown name, a bad argument or a call that failed. The suite's
// messages are written to standard error. With a display the windows of a
// method show (ShowClassInfo's sheet, until it is closed); without one a
// method that shows a window fails at once (exit status 2), and any other
// dialog is refused and any message box answered on standard error
// (ui/winapp.h `AfxRunWithoutDisplay`).
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "automation/zaocommandline.h"
#include "automation/zaoobjects.h"
#include "kernel/keystore.h"
#include "kernel/subsystem.h"
#include "kernel/system.h"
#include "kernel/zaoregistry.h"
#include "ui/winapp.h"

namespace {

enum { kExitNonZero = 0, kExitZero = 1, kExitFailed = 2 };

// The suite's message dialog of a program without a user: every message on
// standard error, every question declined.
class TConsoleESPDialog : public TESPDialog {
public:
    int ErrorMsg(ESP& status) override
    {
        Tell(status);
        return 0;
    }
    void InfoMsg(ESP& status) override { Tell(status); }
    int InputString(const char*, String&, const char*) override { return 0; }
    int WarningMsg(ESP& status) override
    {
        Tell(status);
        return 0;
    }

private:
    static void Tell(ESP& status)
    {
        TSystem* system = ZaoModule() != nullptr ? ZaoModule()->GetSystem() : nullptr;
        TESPSubSystem* messages = system != nullptr ? system->GetESPSubSystem(0) : nullptr;
        std::cerr << "zrvnzao: ";
        if (messages != nullptr)
            messages->PrintStatus(std::cerr, status);
        else
            std::cerr << "#" << status.Status() << ": " << (status.DiagMsg() ? status.DiagMsg() : "");
        std::cerr << "\n";
    }
};

void Print(const char* name, const TZaoValue& value)
{
    if (value.kind == TZaoValue::Kind::None)
        return;
    if (name != nullptr)
        std::cout << name << "=";
    if (value.kind == TZaoValue::Kind::Number)
        std::cout << value.number << "\n";
    else
        std::cout << value.text << "\n";
}

int Failed(const std::string& what)
{
    std::cerr << "zrvnzao: " << what << "\n";
    return kExitFailed;
}

// The path of this library, as registration writes it.
std::string LibraryPath()
{
    Dl_info info{};
    if (!::dladdr(reinterpret_cast<void*>(&ZaoCreateObject), &info) || info.dli_fname == nullptr)
        return std::string();
    return info.dli_fname;
}

int Register(TZaoCommandLine::Action action)
{
    TUserKeyStore store;
    int ok = action == TZaoCommandLine::Action::Register ? ZaoRegisterServer(store, LibraryPath().c_str())
                                                         : ZaoUnregisterServer(store);
    return ok ? kExitNonZero : Failed("the key store could not be written");
}

// Every method without arguments, in table order, after a successful Open.
void PrintGetters(IZaoDispatch* object, const std::string& objectName)
{
    for (const TZaoMethodName& m : ZaoMethodNames(objectName.c_str())) {
        if (!m.parameters.empty())
            continue;
        TZaoValue value;
        if (object->Invoke(m.name, {}, value) == TZaoStatus::Ok)
            Print(m.name, value);
    }
}

int Call(const TZaoCommandLine& line)
{
    IZaoDispatch* object = nullptr;
    TZaoStatus status = ZaoCreateObject(line.object.c_str(), &object);
    if (status != TZaoStatus::Ok)
        return Failed(std::string("cannot create ") + line.object + ": " + ZaoStatusText(status));
    TConsoleESPDialog console;
    ZaoModule()->GetSystem()->SetESPDialog(&console);
    TZaoValue result;
    status = object->Invoke(line.method.c_str(), line.args, result);
    int exitCode = kExitFailed;
    if (status != TZaoStatus::Ok) {
        Failed(line.method + ": " + ZaoStatusText(status));
    } else {
        Print(nullptr, result);
        if (line.object == "FileIdentInfo" && line.method == "Open" && result.number != 0)
            PrintGetters(object, line.object);
        exitCode = result.kind == TZaoValue::Kind::None || result.number != 0 ? kExitNonZero : kExitZero;
    }
    ZaoModule()->GetSystem()->SetESPDialog(nullptr);
    std::cout.flush();
    object->Release();
    return exitCode;
}

// The application object of the run: it makes the Qt application that the
// suite's start-up needs, runs the one command in `InitInstance` and exits
// with its status.
class TZaoClientApp : public CWinApp {
public:
    TZaoClientApp() : CWinApp("zrvnzao") {}

    BOOL InitInstance() override
    {
        TZaoCommandLine line;
        std::string error;
        if (!ZaoReadCommandLine(m_arguments, line, error))
            exitCode = Failed(error);
        else if (line.action != TZaoCommandLine::Action::Call)
            exitCode = Register(line.action);
        else
            exitCode = Call(line);
        return FALSE;
    }
    int ExitInstance() override { return exitCode; }

private:
    int exitCode = kExitFailed;
};

TZaoClientApp theApp;

}  // namespace

int main(int argc, char** argv)
{
    if (!AfxHasDisplay())
        AfxRunWithoutDisplay("zrvnzao");
    return AfxWinMain(argc, argv);
}
