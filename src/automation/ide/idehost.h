// The IDE that runs the add-in's commands, as the command handler sees it.
//
// No IDE of this platform hosts add-ins in-process, so the handler's logic
// asks its host only for what an IDE gives an external tool or a plug-in:
// the path of the active document (or none), a yes/no question, an
// information message, and switching the IDE's own modeless windows off for
// the time a command runs and on again after it.
#pragma once

#include <string>

class TIdeHost {
public:
    virtual ~TIdeHost() = default;

    // The full path of the active document; false when no document is open.
    virtual bool ActiveDocument(std::string& path) = 0;
    // Asks `question` with Yes and No; true for Yes.
    virtual bool AskYesNo(const char* question) = 0;
    // Shows `text` with the information icon.
    virtual void ShowInformation(const char* text) = 0;
    // Disables (false) or enables again (true) the IDE's modeless windows.
    virtual void EnableModeless(bool enable) = 0;
};
