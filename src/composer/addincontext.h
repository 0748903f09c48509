// TEditorAddInContext: the class composer's host context of a wizard run
// (kernel/addin_iface.h). A wizard reaches through it the composer's
// template generator and its dictionary (its variables), evaluates control
// expressions, previews its template's text, and finally has the DX text its
// template expands to merged into the open class (composer/editorupdate.h):
// the class's tree changes, the repository does not until the user saves.
//
// The generator options, the generator and the update engine may be given
// by the caller (not owned) or are made on first use (owned, freed with the
// context). Templates are searched along $ZRVNWIZ and $ZORVANE (directory
// lists), the system directory, its "AddIns" folder and the per-user folder;
// never in the current directory, so a template left in whatever folder the
// program was started from cannot stand in for the suite's own.
//
// While a class may be changed (`CanUpdateClass`), the dictionary holds what
// a wizard needs to know of it: `ClassName` (without namespace),
// `ClassNamespace`, `ClassQualifiedName` and `ClassDataMembers` (the names of
// the data members each object holds, one per line, in the tree's order;
// static members are left out), `ClassDataTypes` (their types, line for
// line), and `ClassReference`, the class reference
// the merge takes ("*", the active class window). They are set again before
// every generation,
// so they describe the class the output is merged into.
//
// Failures move into the context's status (`GetStatusObject`); a control
// expression that fails is also shown at once through the system's message
// dialog.
#pragma once

#include <string>
#include <vector>

#include "kernel/addin_iface.h"
#include "kernel/esp.h"

class CWnd;
class TEditorMergeHost;
class TEditorUpdateEngine;
class TNewEngine;
class TNewOptions;
class TSystem;

class TEditorAddInContext : public CZrvnAddInContext, public virtual ESP {
public:
    // `host` gives the open classes, `frame` the wizard sheet's parent (may
    // be null), `system` the generator's and the messages' system.
    TEditorAddInContext(TEditorMergeHost* host, CWnd* frame, TSystem* system, TNewOptions* options = nullptr,
        TNewEngine* generator = nullptr, TEditorUpdateEngine* updateEngine = nullptr);
    TEditorAddInContext(const TEditorAddInContext&) = delete;
    TEditorAddInContext& operator=(const TEditorAddInContext&) = delete;
    virtual ~TEditorAddInContext();

    void AddLiteral(const char* name, const char* value) override;
    void AddValue(const char* name, const char* value) override;
    // 1 when there is an active class window that is not read-only.
    // 0 while the wizards create classes only (the composer's New Class):
    // then no wizard inserts into the current class.
    void SetInsertAllowed(int allowed) { insertAllowed = allowed; }
    int CanUpdateClass() override;
    int EvaluateExpression(const char* expression) override;
    int ExpandText(const char* text, std::string& result) override;
    int ExpandTextInPlace(std::string& text) override;
    int Generate(const char* dxTemplate, std::ostream& out) override;
    CWnd* GetFrame() override { return frame; }
    ESP* GetStatusObject() override { return this; }
    int LookupValue(const char* name, std::string& value) override;
    // Resets the generator when there is one; creates none.
    int ResetGenerator() override;
    // Expands the template into `outputFile` (a private temporary file when
    // null or empty, deleted after a good import; kept after a failed one)
    // and merges that file into the open class. With no template the output
    // names a DX file that is merged as it stands and kept.
    int RunGenerator(const char* dxTemplate, const char* outputFile) override;

    // The directory lists templates are searched in, in order.
    std::vector<std::string> TemplateSearchPath();
    // Made on first use.
    TNewEngine* Generator();
    TEditorUpdateEngine* UpdateEngine();
    int HasGenerator() const { return generator != nullptr; }

    // Puts the open class's variables into the dictionary (see above); with
    // no class that may be changed, nothing.
    void AddClassVariables();

private:
    int OpenTemplate(class TSourceReader& reader, const char* dxTemplate, std::vector<std::string>& lists,
        std::vector<const char*>& table);
    // Imports a DX file into the open class; `remove` deletes it afterwards.
    int Import(const char* file, int remove);
    // Generates `dxTemplate` into the output; the path written into `path`.
    int GenerateFile(const char* dxTemplate, const char* outputFile, std::string& path, int& remove);

    TEditorMergeHost* host;
    CWnd* frame;
    TSystem* system;
    TNewOptions* options;
    TNewEngine* generator;
    TEditorUpdateEngine* updateEngine;
    int ownsOptions = 0;
    int ownsGenerator = 0;
    int ownsUpdateEngine = 0;
    int insertAllowed = 1;
};
