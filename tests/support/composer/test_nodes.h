// Test node kinds for the class composer's property nodes, and the class
// tree window they are shown in.
//
// `TTestTreeHost` is a class tree window for tests: a real tree control
// (`CNodeCtrl`) below a recording window, offscreen, prepared by the
// frame's services (fonts, expander buttons) with the delete-node callback
// installed; the recording window receives the nodes' commands. Its rows
// read back as `TRow` (text, level, status and node bitmaps, font).
//
// `TTestNode` is one kind for every level: its type id, a value, a label
// style, an insert command and the define commands it takes. It counts the
// `CopyFrom` calls it received; its `Load` and its `Create` (the copy
// agent's step) fail when a test scripts it.
// Its save sends the update protocol one Begin and End per node:
// the root `Class`/`EndClass`, every other node `Comment("Begin <text>")`
// and `Comment("End <text>")`, and `UpdNodeSave` `Name(<text>)`.
//
// `TScriptedPropertyDialog` answers the nodes' property dialogs (the seam of
// `TComposerServices::SetPropertyDialogMaker`) from a list of answers and
// writes down the nodes it was opened for.
//
// `TTestRoot` is the class root: it answers the window, the update engine
// (a `TRecordingReceiver` with state checks off), the class record and the
// database user a test gives it (none by default); a
// root made by copying has none of them. Deleting it empties the window's
// tree.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "composer/composerservices.h"
#include "composer/propnode.h"
#include "composer/treehost.h"
#include "model/classrecord.h"
#include "support/model/recording_receiver.h"
#include "support/qt/recording_window.h"
#include "treectrl/nodectrl.h"

class TSystem;

class TTestTreeHost : public TClassTreeHost {
public:
    explicit TTestTreeHost(TSystem* system);
    ~TTestTreeHost() override;

    CNodeCtrl* GetNodeCtrl() override { return &tree; }
    CWnd* GetCommandWindow() override { return &window; }
    TComposerServices* GetServices() override { return &services; }
    int IsReadOnly() override { return readOnly; }
    void CheckTextWindows() override { ++textWindowChecks; }

    struct TRow {
        std::string text;
        int level = 0;
        HBITMAP nodeImage = nullptr;    // space 0
        HBITMAP statusImage = nullptr;  // space 1
        int micro = -1;                 // micro definition, -1 for none
        int font = -1;                  // font definition, -1 the global font
        TAbsClassProperty* node = nullptr;
    };
    std::vector<TRow> Rows();
    std::vector<std::string> Texts();
    // The row of a node; null when it has none.
    const TRow* RowOf(TAbsClassProperty* node);
    HBITMAP Image(int index) { return services.Bitmaps().GetBitmapHandle(index); }

    TRecordingWindow window{400, 300};
    CNodeCtrl tree;
    TComposerServices services;
    int readOnly = 0;
    int textWindowChecks = 0;

private:
    std::vector<TRow> rows;
};

class TTestNode : public TAbsClassProperty {
public:
    TTestNode(int typeId, std::string value, int style = LABEL_VALUE, int image = 0);

    TAbsClassProperty* Create() const override;
    void CopyFrom(const TAbsClassProperty& other) override;
    int Load() override;
    String GetValue() override { return String(value.c_str()); }
    int GetInsertCommand() override { return insertCommand ? insertCommand : TAbsClassProperty::GetInsertCommand(); }
    int CanDefine(int command) override;
    int DoDefine(int command) override;
    int CanPaste(TAbsClassProperty*) override { return pasteMode >= 0; }
    int DoPaste(TAbsClassProperty* scrap) override;
    int CanEdit() override { return editable; }
    int CanReload() override { return GetOwnStatus() != NODE_NEW; }
    int CanSave() override { return saveable && TAbsClassProperty::CanSave(); }
    int GetFont() override { return font; }
    const char* GetBuildTag() override { return buildTag.empty() ? nullptr : buildTag.c_str(); }
    int UpdNodeBegin() override;
    int UpdNodeSave() override;
    int UpdNodeEnd() override;
    int FillChildren(int show) override;
    // A leaf runs its property dialog when it is activated (defined).
    int Activate() override;

    // Adds a child that is already loaded (status 1 unless given).
    TTestNode* Add(TTestNode* child, int status = NODE_UNCHANGED);
    void MakePositional() { positional = 1; }

    std::string value;
    int insertCommand = 0;
    std::vector<int> defines;  // the define commands it takes
    int pasteMode = -1;        // its DoPaste's mode; -1 refuses pastes
    int editable = 0;
    int editOnActivate = 0;
    int saveable = 1;
    int font = NODEFONT_NORMAL;
    std::string buildTag;  // the raw build-tag field, empty for none
    int loadStatus = NODE_UNCHANGED;
    int failLoad = 0;    // Load fails with this status
    int failCreate = 0;  // Create fails with this status
    int copyFromCalls = 0;
    std::vector<int> definedCommands;  // the define commands it carried out
    int loads = 0;
    int fills = 0;
    // What the node's define commands create (the default: a leaf named
    // "new").
    std::string defineValue = "new";
};

class TScriptedPropertyDialogs {
public:
    explicit TScriptedPropertyDialogs(TComposerServices& services);
    ~TScriptedPropertyDialogs();
    // The next dialog's answer (IDOK, IDCANCEL); none left answers IDCANCEL.
    void Answer(int answer) { answers.push_back(answer); }
    std::vector<std::string> opened;  // the texts of the nodes

private:
    TComposerServices& services;
    std::vector<int> answers;
};

class TTestRoot : public TTestNode {
public:
    // A root shown in `host` (null: a root without window) over `engine`.
    TTestRoot(TTestTreeHost* host, TAbsUpdateEngine* engine, std::string name = "CShape");
    ~TTestRoot() override;

    TAbsClassProperty* Create() const override;
    TClassTreeHost* GetClassTreeWindow() override { return host; }
    TAbsUpdateEngine* GetUpdateEngine() override { return engine; }
    TClassRecord* GetClassRecord(int) override { return &record; }
    TDatabaseUser* GetDatabaseUser() override { return databaseUser; }
    int UpdNodeBegin() override;
    int UpdNodeEnd() override;

    TTestTreeHost* host;
    TAbsUpdateEngine* engine;
    TClassRecord record;
    TDatabaseUser* databaseUser = nullptr;  // none unless a test gives one
};

// The nodes of a branch in pre-order as "text(status)" with their depth in
// leading blanks, for assertion messages and whole-tree comparisons.
std::vector<std::string> Outline(TAbsClassProperty* node);
