// The pages that the standard wizards share: the variables page, bound to
// its dialog's controls by a table, with the name follower; the
// configuration page; and the comparison and concrete pages with their
// idioms. Each wizard's sheet registers them with its own tables and
// conditions (memberwizards.cpp, objectwizards.cpp).
#pragma once

#include <string>

#include "wizards/stdwiz/stdwizbase.h"

class CListBox;

// One binding of a control to a variable; a table ends with control id 0.
struct TStdBinding {
    int controlId;
    const char* var;
    int required;
};

// A name control whose text the dependent control follows until the user
// edits the dependent control by hand.
struct TStdFollower {
    int nameId;
    const char* nameVar;
    int dependentId;
    const char* dependentVar;
};

// Runs the name follower: when `dependent` still shows the dependent
// variable's expanded value, the new name is stored and the dependent
// control refilled from the variable; answers whether it followed.
int StdFollowName(CWnd* page, CZWizControlContext* controls, const TStdFollower& follower);

class CStdVarsPage : public CStdWizardPage {
public:
    CStdVarsPage(
        CStdWizardSheet* sheet, UINT templateId, const TStdBinding* bindings, const TStdFollower* follower = nullptr);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    const TStdBinding* bindings;
    const TStdFollower* follower;  // may be null
};

// A variables page that, when saved, also runs one list variable through
// the list parser and stores its two forms in "Dx" + name and "Display" +
// name, and the names its items declare in "Named" + name: the list page
// (126, `Exceptions`) and the function pages (120 and 117, `Parameters`).
class CStdListPage : public CStdVarsPage {
public:
    CStdListPage(CStdWizardSheet* sheet, UINT templateId, const TStdBinding* bindings, const char* listVar);

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    const char* listVar;
};

// The member function page (117): a static function cannot be const, so
// "&Const" is enabled only while the function type does not read "Static".
class CStdMemberFnPage : public CStdListPage {
public:
    CStdMemberFnPage(CStdWizardSheet* sheet, const TStdBinding* bindings);

    BOOL OnInitDialog() override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void EnableConst();
};

// The advanced function page (119), whose template's further button is
// hidden and disabled.
class CStdAdvancedFnPage : public CStdVarsPage {
public:
    using CStdVarsPage::CStdVarsPage;
    BOOL OnInitDialog() override;
};

// A text page (116 Description, 125 Sample Code): one multi-line edit over
// the page's width, without pictures.
class CStdTextPage : public CStdVarsPage {
public:
    using CStdVarsPage::CStdVarsPage;
    int SetBitmaps() override { return 1; }
};

// The factory method page (133): the controls after "&Create the factory
// method" in the dialog's order, its group box included, are enabled exactly
// while that box is ticked.
class CStdFactoryPage : public CStdVarsPage {
public:
    using CStdVarsPage::CStdVarsPage;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void EnableFactoryControls();
};

// Lists the configuration variables under labels made from their names;
// the edit shows and takes the selected one's value.
class CStdConfigPage : public CStdWizardPage {
public:
    explicit CStdConfigPage(CStdWizardSheet* sheet) : CStdWizardPage(sheet, 105) {}

    // `_GetMethod` → "Default Get Method", `GenToDo` → "Gen To Do".
    static std::string LabelOf(const std::string& name);

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnSelChange();
    void OnResetAll();

    DECLARE_MESSAGE_MAP()

private:
    CListBox* List();
    void StoreEdit();
    void ShowSelected();
    int selected = -1;
};

// Pages whose check boxes follow an idiom combo box (1050): the comparison
// page (111) and the concrete page (110), with their enabling.
class CStdIdiomPage : public CStdVarsPage {
public:
    // The comparison page, or with `concrete` the concrete page.
    CStdIdiomPage(CStdWizardSheet* sheet, bool concrete);

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void Enable();
    bool concrete;
};

// The first page of New Object and the singletons: `QualifiedName` is made
// when the page is saved, and MFC and OWL support exclude each other.
class CStdNewObjectPage : public CStdVarsPage {
public:
    CStdNewObjectPage(CStdWizardSheet* sheet, UINT templateId, const TStdBinding* bindings)
        : CStdVarsPage(sheet, templateId, bindings)
    {}

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
};

// The bindings of the pages that several wizards share.
extern const TStdBinding kStdConcreteBindings[];
extern const TStdBinding kStdComparisonBindings[];
extern const TStdBinding kStdDefCtorBindings[];
extern const TStdBinding kStdCopyCtorBindings[];
extern const TStdBinding kStdAssignOpBindings[];
extern const TStdBinding kStdDtorBindings[];
extern const TStdBinding kStdMfcBindings[];
extern const TStdBinding kStdOwlBindings[];
extern const TStdBinding kStdAdvancedObjectBindings[];

// Registers the MFC (108), OWL (109) and advanced (107) pages of a new
// object.
void StdAddObjectPages(CStdWizardSheet& sheet);

// Registers the concrete page and its four detail pages, each on `prefix`
// (empty, or "fConcreteMethodsAndOps && ") and its own condition.
void StdAddConcretePages(CStdWizardSheet& sheet, const std::string& prefix);
