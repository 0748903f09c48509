#include "edit/composercommands.h"

#include "appframe/app/ddecommand.h"
#include "kernel/pathname.h"
#include "kernel/status.h"

namespace {

// Sets the host's busy bit for the lifetime of the object.
class THostBusy {
public:
    explicit THostBusy(TComposerCommandHost& host) : host(host) { host.SetBusy(1); }
    ~THostBusy() { host.SetBusy(0); }
    THostBusy(const THostBusy&) = delete;
    THostBusy& operator=(const THostBusy&) = delete;

private:
    TComposerCommandHost& host;
};

int ExecOpen(TComposerCommandHost& host)
{
    int done = 0;
    {
        THostBusy busy(host);
        done = host.RunFrameworkCommand();
    }
    if (done)
        host.SynchronizeChanges();
    else if (host.TakeShownOpenFailure())
        return 1;
    return done;
}

int ExecOpenFromFile(const TZorvaneDdeCommand& command, TComposerCommandHost& host)
{
    // A number is no file name.
    if (!command.HasStringParm())
        return host.Fail(ESP_BAD_COMMAND_PARAMETER, command.GetCmd().c_str());
    std::string path = command.GetParm().c_str();
    const int ask = path.front() == '?';
    if (ask)
        path.erase(0, 1);
    {
        THostBusy busy(host);
        host.OpenFile(path.c_str(), ask);
    }
    host.SynchronizeChanges();
    return 1;
}

int ExecSetActiveProject(const TZorvaneDdeCommand& command, TComposerCommandHost& host)
{
    if (!command.HasStringParm())
        return host.Fail(ESP_BAD_COMMAND_PARAMETER, command.GetCmd().c_str());
    const String path = command.GetParm();
    // A profile on a file that is not there would be made empty and
    // written by the first save of an option.
    std::string file;
    if (!host.FindProjectFile(path.c_str(), file))
        return host.Fail(ESP_FILE_NOT_FOUND, path.c_str());
    int same = 0;
    if (host.HasActiveProject(file.c_str(), same)) {
        if (same || !host.AskYesNo(ChangeProjectQuestion(path.c_str())))
            return 1;
    }
    host.SetActiveProjectFile(file.c_str());
    return 1;
}

}  // namespace

int ExecComposerCommand(const TZorvaneDdeCommand& command, TComposerCommandHost& host)
{
    switch (command.GetZorvaneCmd()) {
    case TZorvaneDdeCommand::Open:
        return ExecOpen(host);
    case TZorvaneDdeCommand::OpenFromFile:
        return ExecOpenFromFile(command, host);
    case TZorvaneDdeCommand::OpenAndCapture: {
        const unsigned long id = host.GetClassIdParm();
        if (id == 0)
            return 0;
        host.OpenAndCapture(id);
        return 1;
    }
    case TZorvaneDdeCommand::SetActiveProject:
        return ExecSetActiveProject(command, host);
    default:
        // New opens a new class through the same Open.
        return host.RunFrameworkCommand() || host.TakeShownOpenFailure();
    }
}

std::string EscapeControlCharacters(const char* text)
{
    // A name from another program may hold line breaks or terminal escapes
    // that would make a question say something else.
    static const char kHex[] = "0123456789abcdef";
    std::string shown;
    for (const char* p = text; p != nullptr && *p; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        if (c < 0x20 || c == 0x7f) {
            shown += "\\x";
            shown += kHex[c >> 4];
            shown += kHex[c & 0xf];
        } else {
            shown += static_cast<char>(c);
        }
    }
    return shown;
}

std::string ChangeProjectQuestion(const char* path)
{
    TPathname name(path);
    name.Ext(nullptr);
    // The text, its "currrent" included, is the program's own.
    return std::string("You have opened classes from project \"") + EscapeControlCharacters(name.File()) +
           "\" in the Class Foundry.\nThis is not the currrent project in the Class Composer.\n\nWould you like to "
           "change projects?";
}
