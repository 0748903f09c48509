// The property sheets of the class composer's nodes and the base of their
// pages.
//
// `TAbsClassPropertyDialog` is the sheet a node's Properties command runs
// (`TAbsClassProperty::DoEdit` through the frame's dialog maker). Its caption
// is the node's type name, "New " first for a node not yet stored. A node
// that can insert a sibling gets the sheet's Apply button relabelled
// "New...": a valid Apply ends the sheet as OK and asks for another node, and
// once the sheet is gone the class tree window receives Insert, so that the
// next item of the same kind is defined at once. A sheet whose pages changed
// nothing of the node answers `Changed` 0, and the node stays unchanged.
// Cancel leaves the node as it was, also when a page was saved on leaving
// it, and the values saved by the pages enter their histories only on OK.
//
// `TAbsClassPropertyPage` is the base of every page: on a read-only class
// every control is disabled except Cancel, Help and the help command; Help
// shows the help of the node's type; OK
// takes over what the pages exchanged when they were left; "New..." saves
// the page with validation and keeps it open on a failure.
//
// The pages of the class root are here too (General, MFC, OWL); the sheet
// of a class root is `TClassRootPropNodeDialog`.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "appframe/sheets/optionsheet.h"
#include "composer/composerservices.h"
#include "kernel/string.h"
#include "model/enums.h"

class TAbsClassProperty;
class TDataExchange;
struct TClassRecord;
class TSystem;

// The system object of the frame that shows the node, or null.
TSystem* NodeSystem(TAbsClassProperty* node);

class TAbsClassPropertyDialog : public TPropertySheet, public TNodePropertyDialog {
public:
    explicit TAbsClassPropertyDialog(TAbsClassProperty* node);
    ~TAbsClassPropertyDialog() override;

    // Runs the sheet; after a "New..." posts Insert to the class tree window.
    int DoModal() override;
    int Changed() override;
    BOOL OnInitDialog() override;

    TAbsClassProperty* GetNode() const { return node; }
    int IsNewRequested() const { return newRequested; }
    // Called by a page after a valid "New...": ends the sheet as OK.
    void RequestNew();
    // 1 while the pages apply for "New..." (not for OK).
    int IsApplyingNew() const { return applyingNew; }
    // A value a page saved for the history `historyName`; it enters the
    // history when the sheet is confirmed.
    void NoteHistory(const char* historyName, const char* value);

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // Adds the build-tag page last when the node has a build-tag field.
    void AddBuildTagPage();

private:
    // What the pages may change of the node, taken before and after.
    std::vector<char> Snapshot();
    // Puts the node's records back as `Snapshot` took them.
    void Restore();
    void EnterHistories();

    TAbsClassProperty* node;
    int newRequested = 0;
    int applyingNew = 0;
    std::vector<char> before;
    std::vector<std::pair<std::string, std::string>> pendingHistory;
};

class TAbsClassPropertyPage : public TPropertyPage {
public:
    TAbsClassPropertyPage(TAbsClassPropertyDialog* dialog, unsigned dialogId);

    TAbsClassPropertyDialog* GetDialog() const { return dialog; }
    TAbsClassProperty* GetNode() const;
    int IsReadOnly() const;

    BOOL OnInitDialog() override;
    BOOL OnApply() override;

protected:
    // The text of the template's hidden static `id`, empty when the template
    // has none: texts the template carries for the page class.
    String CarriedText(int id) const;
    // Adds a saved value to the system's history `historyName`.
    void UpdateHistory(TDataExchange& dx, const char* historyName, const char* value);
    LRESULT OnNewRequested(WPARAM, LPARAM);
    void OnNodeHelp();
    DECLARE_MESSAGE_MAP()

private:
    void DisableForReadOnly();

    TAbsClassPropertyDialog* dialog;
};

// The General page of a class (dialog 202): name, namespace, modifier and
// class type.
class TClassRootGeneralPage : public TAbsClassPropertyPage {
public:
    explicit TClassRootGeneralPage(TAbsClassPropertyDialog* dialog);
    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnClassType(UINT id);
    DECLARE_MESSAGE_MAP()

private:
    TClassRecord* Record() const;
    void SaveName(TDataExchange& dx);
    // Asks warning 2006 when a stored class whose file names follow its name
    // is renamed; 0 when the user declines.
    int ConfirmRename(TDataExchange& dx);
    void EnableModifier();

    String name;
    String nameSpace;
    String modifier;
    CLASSTYPE classType;
};

// The MFC page of a class (dialog 203): the three MFC flags and the CObject
// support level.
class TClassRootMfcPage : public TAbsClassPropertyPage {
public:
    explicit TClassRootMfcPage(TAbsClassPropertyDialog* dialog);

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    int usesMessageMap;
    int usesStdAfx;
    int classWizard;
    MFC_TYPE mfcType;
};

// The OWL page of a class (dialog 204): the response table and how many
// base classes unhandled events are routed to.
class TClassRootOwlPage : public TAbsClassPropertyPage {
public:
    explicit TClassRootOwlPage(TAbsClassPropertyDialog* dialog);
    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnResponseTable();
    DECLARE_MESSAGE_MAP()

private:
    void EnableArguments();

    int usesResponseTable;
    int responseArgs;
};

// The sheet of a class root: General, MFC, OWL and the build tag.
class TClassRootPropNodeDialog : public TAbsClassPropertyDialog {
public:
    explicit TClassRootPropNodeDialog(TAbsClassProperty* node);
};
