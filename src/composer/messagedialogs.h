// The small dialogs that help the composer's pages fill in a member's name.
//
// `TInitializerOverrideList` collects what an initializer override can name:
// the base classes of the open class, then its non-static member data, each
// in list order, as class references "name<TAB>item id". It reads the
// loaded "Base Classes" and "Member Data Items" categories of the tree, and
// the repository's lists for a category that is not loaded yet. A failing
// read stops the collection and stays in the list's status.
//
// `TInitializerOverrideBrowser` and `TMessageBrowser` are list-selection
// dialogs (template 270) over those candidates and over the messages of the
// message database. `TMessageWizardDialog` (template 280) asks for the
// arguments of a message-map macro: one labelled edit per argument of the
// prototype (at most eight), the rows beyond them hidden and the dialog
// shortened by their height; an entry being changed pre-fills the edits,
// by argument name when its own prototype is known.
#pragma once

#include <memory>

#include "appframe/views/classpicker.h"
#include "kernel/esp.h"
#include "model/classref.h"

class CFont;
class TAbsClassProperty;
class TMessageDatabase;

class TInitializerOverrideList : public TClassRefList, public virtual ESP {
public:
    // `fill` non-zero collects the candidates at once.
    TInitializerOverrideList(TAbsClassProperty* node, int fill);
    // Collects the candidates; 0 when a repository read failed (what was
    // read before stays).
    int Fill();
    // The candidate's name of entry `index`.
    String NameAt(int index) const;

private:
    int AddCandidate(const char* name, ULONG32 itemId);
    int FillList(int categoryType, int childType, ULONG32 head, int members);

    TAbsClassProperty* root;
};

class TInitializerOverrideBrowser : public TListSelectionDialog {
public:
    TInitializerOverrideBrowser(CWnd* parent, TAbsClassProperty* node, int multiSelect);
    BOOL OnInitDialog() override;

private:
    TAbsClassProperty* node;
    int multiSelect;
};

class TMessageBrowser : public TListSelectionDialog {
public:
    TMessageBrowser(CWnd* parent, TSystem* system, TMessageDatabase* database, int multiSelect);
    BOOL OnInitDialog() override;

private:
    TMessageDatabase* database;
    int multiSelect;
};

class TMessageWizardDialog : public TZorvaneDialog {
public:
    enum { MaxArgs = 8, IdMacro = 100, IdFirstLabel = 101, IdFirstEdit = 111 };

    TMessageWizardDialog(CWnd* parent, TSystem* system);
    ~TMessageWizardDialog() override;
    BOOL OnInitDialog() override;

    String prototype;       // the chosen macro with its argument names
    String entry;           // the current entry; after OK the new one
    String entryPrototype;  // the current entry's prototype, empty when none
    int argCount = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void HideUnusedRows();
    int PrefillArguments();

    std::unique_ptr<CFont> boldFont;
};

// The starting texts of the wizard's edits for `prototype` when `entry`
// (whose own prototype is `entryPrototype`, empty when unknown) is being
// changed: by position without an entry prototype, else by argument name,
// each entry argument used once. An argument named "memberFxn" or "method"
// that finds nothing starts as "*".
std::vector<String> MessageWizardStartTexts(const char* prototype, const char* entry, const char* entryPrototype);
