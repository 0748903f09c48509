// The class composer's own program commands (Open, OpenFromFile,
// OpenAndCapture, SetActiveProject), as another program may send them, run on
// a host that records the frame's actions instead of doing them.
//
// Input: one choice byte (bit 0: a project is active, bit 1: it is the named
// one, bit 2: the question is answered Yes, bit 3: the framework succeeds,
// bit 4: a failed open was shown, bit 5: the named project file is missing),
// then the command string.
// Promises checked: every command ends with a status or one action of the
// frame (a failure records 2402 with the command's name, or 52 with the
// name of a project file that is missing, and nothing else); a file is
// opened, a project made active or a class id read only under the name the
// command's text gives (less the leading '?'; a project under its canonical
// name); the busy bit is off
// again after every command; a question is asked only while another project
// is active, and it shows no control character of the name.
// Points the seeds reach: a file opened, a parameter refused, a missing
// project refused, a project question asked, a class captured.
#include <cstdint>
#include <string>
#include <vector>

#include "appframe/app/ddecommand.h"
#include "edit/composercommands.h"
#include "kernel/status.h"
#include "support/fuzzsupport.h"

namespace {

TFuzzPoint fileOpened("a file is opened");
TFuzzPoint refused("a parameter is refused with 2402");
TFuzzPoint missing("a missing project file is refused with 52");
TFuzzPoint asked("a project question is asked");
TFuzzPoint captured("a class is captured");

class TRecordingHost : public TComposerCommandHost {
public:
    int RunFrameworkCommand() override
    {
        actions.push_back("framework");
        return frameworkResult;
    }
    void SetBusy(int on) override
    {
        FUZZ_CHECK(busy != on, "the busy bit alternates");
        busy = on;
    }
    void SynchronizeChanges() override
    {
        FUZZ_CHECK(!busy, "no synchronisation while busy");
        ++synchronisations;
    }
    void OpenFile(const char* path, int ask) override
    {
        actions.push_back(std::string(ask ? "ask " : "open ") + path);
        files.push_back(path);
    }
    unsigned long GetClassIdParm() override
    {
        idRead = 1;
        return classId;
    }
    void OpenAndCapture(unsigned long id) override { actions.push_back("capture " + std::to_string(id)); }
    int FindProjectFile(const char* path, std::string& file) override
    {
        FUZZ_CHECK(looked.empty(), "the project file is looked for once");
        looked = path;
        if (projectMissing)
            return 0;
        file = kCanonical + looked;
        return 1;
    }
    int HasActiveProject(const char* path, int& same) override
    {
        files.push_back(path);
        same = sameProject;
        return activeProject;
    }
    int AskYesNo(const std::string& question) override
    {
        questions.push_back(question);
        return yes;
    }
    void SetActiveProjectFile(const char* path) override
    {
        actions.push_back(std::string("project ") + path);
        files.push_back(path);
    }
    int Fail(int code, const char* diagnostic) override
    {
        status = code;
        failDiagnostic = diagnostic != nullptr ? diagnostic : "";
        return 0;
    }
    int TakeShownOpenFailure() override
    {
        FUZZ_CHECK(frameworkResult == 0, "only a failed open is taken over");
        ++shownTaken;
        return shownFailure;
    }

    static constexpr const char* kCanonical = "/canonical";
    int frameworkResult = 1;
    int projectMissing = 0;
    std::string looked;
    int shownFailure = 0;
    int shownTaken = 0;
    int activeProject = 0;
    int sameProject = 0;
    int yes = 0;
    unsigned long classId = 0;
    int busy = 0;
    int synchronisations = 0;
    int idRead = 0;
    int status = 0;
    std::string failDiagnostic;
    std::vector<std::string> actions;
    std::vector<std::string> files;
    std::vector<std::string> questions;
};

void CheckCommand(const TZorvaneDdeCommand& command, std::uint8_t choice)
{
    TRecordingHost host;
    host.activeProject = choice & 1;
    host.sameProject = (choice >> 1) & 1;
    host.yes = (choice >> 2) & 1;
    host.frameworkResult = (choice >> 3) & 1;
    host.shownFailure = (choice >> 4) & 1;
    host.projectMissing = (choice >> 5) & 1;
    host.classId = command.HasNumericParm() ? static_cast<unsigned long>(command.GetNumericParm()) : 7;
    const int value = command.GetZorvaneCmd();
    const std::string parm = command.GetParm().c_str();
    const std::string named = !parm.empty() && parm.front() == '?' ? parm.substr(1) : parm;

    const int result = ExecComposerCommand(command, host);
    FUZZ_CHECK(!host.busy, "the busy bit is off after the command");
    FUZZ_CHECK(host.actions.size() <= 1, "at most one action of the frame");
    if (host.status != 0) {
        FUZZ_CHECK(result == 0, "a failure answers 0");
        FUZZ_CHECK(host.actions.empty() && host.files.empty(), "a refused command does nothing");
        if (host.status == ESP_FILE_NOT_FOUND) {
            missing.Reach();
            FUZZ_CHECK(value == TZorvaneDdeCommand::SetActiveProject && host.projectMissing, "only a missing project");
            FUZZ_CHECK(host.failDiagnostic == parm && host.looked == parm, "the diagnostic names the file");
            return;
        }
        refused.Reach();
        FUZZ_CHECK(host.status == ESP_BAD_COMMAND_PARAMETER, "the failure is 2402");
        FUZZ_CHECK(host.failDiagnostic == command.GetCmd().c_str(), "the diagnostic is the command's name");
        FUZZ_CHECK(host.looked.empty(), "a refused parameter names no file");
        return;
    }
    FUZZ_CHECK(host.actions.size() == 1 || result == 0 || value == TZorvaneDdeCommand::SetActiveProject,
        "a status or one action");
    const std::string canonical = TRecordingHost::kCanonical + parm;
    for (const std::string& file : host.files)
        FUZZ_CHECK(file == named || (value == TZorvaneDdeCommand::SetActiveProject && file == canonical),
            "only the named file is touched");
    switch (value) {
    case TZorvaneDdeCommand::OpenFromFile:
        FUZZ_CHECK(command.HasStringParm(), "a file name is a quoted text");
        FUZZ_CHECK(host.files.size() == 1 && host.files[0] == named, "the named file is opened");
        FUZZ_CHECK(host.actions[0].rfind(parm.front() == '?' ? "ask " : "open ", 0) == 0, "'?' asks");
        FUZZ_CHECK(host.synchronisations == 1, "one synchronisation after the open");
        fileOpened.Reach();
        break;
    case TZorvaneDdeCommand::OpenAndCapture:
        FUZZ_CHECK(host.idRead, "the class id is read from the parameter");
        FUZZ_CHECK((result != 0) == (host.classId != 0), "a class id captures, none answers 0");
        if (result != 0) {
            FUZZ_CHECK(host.actions[0] == "capture " + std::to_string(host.classId), "the named class");
            captured.Reach();
        }
        break;
    case TZorvaneDdeCommand::SetActiveProject:
        FUZZ_CHECK(result == 1, "a named project answers 1");
        FUZZ_CHECK(!host.projectMissing && host.looked == parm, "the project file was found");
        FUZZ_CHECK(host.questions.size() == (host.activeProject && !host.sameProject ? 1u : 0u),
            "a question only for another active project");
        for (const std::string& question : host.questions) {
            for (char c : question.substr(0, question.find("\" in the Class Foundry")))
                FUZZ_CHECK(static_cast<unsigned char>(c) >= 0x20 && c != 0x7f, "no control character in the name");
            asked.Reach();
        }
        FUZZ_CHECK(host.actions.size() == (!host.activeProject || (!host.sameProject && host.yes) ? 1u : 0u),
            "the project changes without a question or after Yes");
        break;
    case TZorvaneDdeCommand::Open:
        FUZZ_CHECK(host.actions == std::vector<std::string>{"framework"}, "Open is the framework's");
        FUZZ_CHECK(host.synchronisations == host.frameworkResult, "a synchronisation after a successful open");
        FUZZ_CHECK(host.shownTaken == (host.frameworkResult ? 0 : 1), "a failed open asks whether it was shown");
        FUZZ_CHECK(result == (host.frameworkResult || host.shownFailure ? 1 : 0),
            "a failure the person has seen is not reported again");
        break;
    default:
        FUZZ_CHECK(host.actions == std::vector<std::string>{"framework"}, "the framework runs the others");
        FUZZ_CHECK(host.synchronisations == 0, "no synchronisation");
        FUZZ_CHECK(host.shownTaken == (host.frameworkResult ? 0 : 1), "a failure asks whether it was shown");
        FUZZ_CHECK(result == (host.frameworkResult || host.shownFailure ? 1 : 0),
            "a failure the person has seen is not reported again");
        break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TFuzzInput in(data, size);
    const std::uint8_t choice = in.Byte();
    const std::string text = in.Rest();
    TZorvaneDdeCommand command(text.c_str());
    for (int i = 0; i < 64 && command.NextCmd(); ++i)
        CheckCommand(command, choice);
    return 0;
}
