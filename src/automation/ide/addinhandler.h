// The add-in's command handler: the four commands that act on the IDE's
// active document (open its class in the class composer, show the class
// information or the quick documentation, capture hand-made changes back
// into the repository), written against the abstract host of
// automation/ide/idehost.h.
//
// The class of a document is found through the identification line that the
// code generator writes into every generated file; a document without a
// valid one counts as hand-written. The suite is reached only through the
// three automation clients of the foundation library, whose objects
// `Connect` makes in the order AppManager, FileIdentInfo, StandardToolbox,
// stopping at the first that fails (that client shows "Failed to create ZAO
// object: <ProgID>"); a handler that did not connect runs no command.
#pragma once

#include <string>
#include <vector>

#include "automation/ide/idehost.h"
#include "platform/resmodule.h"
#include "wizards/zaoclients.h"

// The commands, in the order the IDE lists them.
enum class TAddInCommand { EditClass, ClassInfo, QuickDoc, CaptureClass };

// A command's name (as the command line and the tool definitions spell it)
// and the id of its text among the add-in's strings.
struct TAddInCommandName {
    TAddInCommand command;
    const char* name;
    std::uint32_t stringId;
};
const std::vector<TAddInCommandName>& AddInCommands();
// The command of `name` (exact case); false when there is none.
bool AddInCommandOfName(const std::string& name, TAddInCommand& command);

// The add-in's strings: its name (1), its description (2) and the commands'
// texts (100 to 103) in the IDE's form, a line feed, then the button text,
// the status text and the tool-tip, separated by line feeds. Ends with a
// null entry.
extern const TResStringEntry kAddInStrings[];
// One field of a command's text: 1 the button text, 2 the status text, 3
// the tool-tip; empty when the string or the field is missing.
std::string AddInCommandText(TAddInCommand command, int field);

// The messages the handler shows.
extern const char* const kAskComposerAnyway;
extern const char* const kNoClassInfo;
extern const char* const kNoQuickDoc;
extern const char* const kNoCapture;

class TAddInCommandHandler {
public:
    explicit TAddInCommandHandler(TIdeHost& host) : host(host) {}
    TAddInCommandHandler(const TAddInCommandHandler&) = delete;
    TAddInCommandHandler& operator=(const TAddInCommandHandler&) = delete;

    // Makes the three automation objects; false after the first failure,
    // which its client has shown.
    bool Connect();
    bool IsConnected() const { return connected; }

    // Runs `command` with the IDE's modeless windows switched off; nothing
    // when the handler is not connected.
    void Run(TAddInCommand command);

    void EditClass();
    void ClassInfo();
    void QuickDoc();
    void CaptureClass();

private:
    // The class id of the active document's identification line; 0 for a
    // hand-written document or none. `hasDocument` tells which.
    unsigned long ActiveClassId(bool& hasDocument);

    TIdeHost& host;
    bool connected = false;
    CZrvnAppManager apps;
    CZrvnFileIdentInfo ident;
    CZrvnStandardToolbox toolbox;
};
