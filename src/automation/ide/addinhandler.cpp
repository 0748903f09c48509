// The add-in's command handler: the commands' table and strings, and the four
// commands over the host and the automation clients.
#include "automation/ide/addinhandler.h"

#include <cstdio>

namespace {

// The class composer's application id, to which the commands go.
const int kComposerAppId = 0;
// The show command "show normally".
const int kShowNormal = 1;

// The command ids tie AddInCommands to kAddInStrings: a command's stringId must have a row there,
// or its text comes back empty.
enum : std::uint32_t {
    IDS_ADDIN_NAME = 1,
    IDS_ADDIN_DESCRIPTION = 2,
    IDS_CMD_EDITCLASS = 100,
    IDS_CMD_CLASSINFO = 101,
    IDS_CMD_QUICKDOC = 102,
    IDS_CMD_CAPTURECLASS = 103,
};

}  // namespace

// The row with the null text ends the search in AddInCommandText, so new rows go above it. Command
// texts start with a line feed, which makes field 0 empty and the button text field 1.
const TResStringEntry kAddInStrings[] = {
    {IDS_ADDIN_NAME, "Zorvane Developer Studio Add-in"},
    {IDS_ADDIN_DESCRIPTION, "Adds Zorvane functions to Developer Studio."},
    {IDS_CMD_EDITCLASS,
        "\nEdit Class\nEdit class associated with the current file in the Zorvane Class Composer\nEdit Class"},
    {IDS_CMD_CLASSINFO, "\nClass Info\nDisplay Zorvane class information for object in the current file\nClass Info"},
    {IDS_CMD_QUICKDOC, "\nQuick Doc\nDisplay Zorvane quick documentation for object in the current file\nQuick Doc"},
    {IDS_CMD_CAPTURECLASS,
        "\nCapture Changes\nCaptures hand-made changes; updates Zorvane class associated with the current "
        "file.\nCapture Changes"},
    {0, nullptr},
};

// This one is a question because EditClass can still start the composer without a class; the three
// texts below only inform.
const char* const kAskComposerAnyway =
    "Current file is not Zorvane-generated.\n\nWould you like to invoke the Zorvane Class Composer anyway?";
const char* const kNoClassInfo = "File is not Zorvane-generated.\n\nClass information not available.";
const char* const kNoQuickDoc = "File is not Zorvane-generated.\n\nQuick documentation not available.";
const char* const kNoCapture =
    "Current file is not Zorvane-generated.\n\nTo capture legacy C/C++ files, use the Zorvane Fleet Intake.";

const std::vector<TAddInCommandName>& AddInCommands()
{
    // Built on the first call and kept, so the returned reference stays valid for the rest of the
    // run.
    static const std::vector<TAddInCommandName> commands = {
        {TAddInCommand::EditClass, "EditClass", IDS_CMD_EDITCLASS},
        {TAddInCommand::ClassInfo, "ClassInfo", IDS_CMD_CLASSINFO},
        {TAddInCommand::QuickDoc, "QuickDoc", IDS_CMD_QUICKDOC},
        {TAddInCommand::CaptureClass, "CaptureClass", IDS_CMD_CAPTURECLASS},
    };
    return commands;
}

// Without a match `command` keeps the value the caller gave it.
bool AddInCommandOfName(const std::string& name, TAddInCommand& command)
{
    for (const TAddInCommandName& entry : AddInCommands())
        if (name == entry.name) {
            command = entry.command;
            return true;
        }
    return false;
}

std::string AddInCommandText(TAddInCommand command, int field)
{
    const char* text = nullptr;
    // Joins the two tables: the command gives the string id, the id gives the text.
    for (const TAddInCommandName& entry : AddInCommands())
        for (const TResStringEntry* s = kAddInStrings; s->text != nullptr; ++s)
            if (entry.command == command && s->id == entry.stringId)
                text = s->text;
    if (text == nullptr)
        return std::string();
    const std::string whole = text;
    std::size_t begin = 0;
    // Each pass moves `begin` just behind the next line feed. For field 1 of "\nClass
    // Info\nDisplay...", the feed at 0 puts `begin` at 1, and the next feed at 11 cuts out the 10
    // characters "Class Info".
    for (int i = 0; i < field; ++i) {
        begin = whole.find('\n', begin);
        if (begin == std::string::npos)
            return std::string();
        ++begin;
    }
    // The last field has no closing line feed; npos less `begin` is still longer than the rest,
    // and substr stops at the end of the text.
    return whole.substr(begin, whole.find('\n', begin) - begin);
}

bool TAddInCommandHandler::Connect()
{
    // The && chain fixes the order and leaves the later objects unmade after a failure, so only
    // one failure is reported.
    connected = apps.CreateZaoInterface() && ident.CreateZaoInterface() && toolbox.CreateZaoInterface();
    if (!connected) {
        // All three are released whichever one failed, so no half-made connection stays behind.
        apps.DestroyZaoInterface();
        ident.DestroyZaoInterface();
        toolbox.DestroyZaoInterface();
    }
    return connected;
}

void TAddInCommandHandler::Run(TAddInCommand command)
{
    if (!connected)
        return;
    // Paired with the call after the switch; a case that returned instead of breaking would leave
    // the IDE's modeless windows switched off.
    host.EnableModeless(false);
    switch (command) {
    case TAddInCommand::EditClass:
        EditClass();
        break;
    case TAddInCommand::ClassInfo:
        ClassInfo();
        break;
    case TAddInCommand::QuickDoc:
        QuickDoc();
        break;
    case TAddInCommand::CaptureClass:
        CaptureClass();
        break;
    }
    host.EnableModeless(true);
}

// Two answers are needed because 0 alone is ambiguous: with `hasDocument` true the document has no
// valid identification, with false there is no document to complain about.
unsigned long TAddInCommandHandler::ActiveClassId(bool& hasDocument)
{
    std::string path;
    hasDocument = host.ActiveDocument(path);
    // The order matters: the shared `ident` is asked for validity and class id only after it
    // opened this path.
    if (!hasDocument || !ident.Open(path.c_str()) || !ident.IsInfoValid())
        return 0;
    return ident.GetClassId();
}

void TAddInCommandHandler::EditClass()
{
    bool hasDocument = false;
    const unsigned long cid = ActiveClassId(hasDocument);
    if (cid != 0) {
        toolbox.EditClass(cid, 0);
        return;
    }
    // With no document open the question is skipped and the composer starts at once; with a
    // hand-written one, it starts only on a yes.
    if (hasDocument && !host.AskYesNo(kAskComposerAnyway))
        return;
    apps.ExecApp(kComposerAppId, kShowNormal, 1);
}

void TAddInCommandHandler::ClassInfo()
{
    bool hasDocument = false;
    const unsigned long cid = ActiveClassId(hasDocument);
    // With neither a class nor a document the command ends silently.
    if (cid != 0)
        toolbox.ShowClassInfo(cid);
    else if (hasDocument)
        host.ShowInformation(kNoClassInfo);
}

void TAddInCommandHandler::QuickDoc()
{
    bool hasDocument = false;
    const unsigned long cid = ActiveClassId(hasDocument);
    if (cid != 0)
        toolbox.ShowQuickDoc(cid);
    else if (hasDocument)
        host.ShowInformation(kNoQuickDoc);
}

void TAddInCommandHandler::CaptureClass()
{
    bool hasDocument = false;
    const unsigned long cid = ActiveClassId(hasDocument);
    // Unlike EditClass, a capture has nothing to fall back on without a class id, so it stops
    // here.
    if (cid == 0) {
        if (hasDocument)
            host.ShowInformation(kNoCapture);
        return;
    }
    // The fixed text takes 18 characters and a 64-bit id at most 20, so 64 bytes hold it with the
    // ending null. Class 1234 gives "[OpenAndCapture(1234)]".
    char command[64];
    std::snprintf(command, sizeof command, "[OpenAndCapture(%lu)]", cid);
    toolbox.SendAppDdeCommand(kComposerAppId, command);
}
