// The class composer's text windows: one text property of an open class
// (a description, the history, sample code, a function body, a static
// initializer, a custom-code block) edited in a window of the editor kit.
//
// `TTextPropNodeWindow` is an MDI child that belongs to the class tree
// window of its class (which closes it with itself). It holds one kit window
// whose buffer has no file, only a name: the node's text goes into the
// buffer when the window opens (`LoadBuffer`) and back into the node when
// the class is saved, the save key is pressed or the window closes
// (`StoreBuffer`; trailing blanks and tabs of each line and the empty lines
// at the end are dropped, indentation and inner empty lines stay).
//
// While the buffer differs from its save point the node is changed (2) and
// the title ends in " *"; undoing every change makes the node unchanged (1)
// again. A new node (3) stays new. The kit's Save (Ctrl+S in the CUA
// keymap) never writes a file: the editor bridge hands it to the active
// text window, which saves the node's branch in the repository, or the
// nearest branch above that can save itself, and says so in the status bar.
//
// While active the window has the editor bridge's three callbacks (buffer
// change, prepare to save, macro), the kit's word completion (the class's
// own names, `CompletionWords`, on Ctrl+Space) and the smart-insert menu
// (Ctrl+T, or the menu key with Ctrl; its items come from
// edit/smartinsert.h). A read-only class gives a read-only
// buffer whose save key says why nothing was stored.
#pragma once

#include <string>
#include <vector>

#include "appframe/frame/mdichild.h"
#include "composer/textnodes.h"
#include "edit/smartinsert.h"
#include "ui/menu.h"

class TClassTreeWindow;
class TEditorFrame;
class TKitWindow;
struct ZCW_EventRecord;

class TTextPropNodeWindow : public TZorvaneMDIChild, public TTextWindowLink {
public:
    enum { WindowType = 11 };

    TTextPropNodeWindow(TClassTreeWindow* owner, TTextPropNode* node);
    ~TTextPropNodeWindow() override;

    // --- the node's side ---
    void StoreBuffer() override;
    void LoadBuffer() override;
    void ActivateWindow() override;
    void CloseWindow() override;
    void RefreshWindowTitle() override { RefreshTitle(); }
    void StatusFollowsBuffer() override { statusFollowsBuffer = 1; }
    void ForgetNode() override { node = nullptr; }

    // --- the framework child ---
    int CanClose() override { return TRUE; }
    int GetType() override { return WindowType; }
    // Text windows are not part of the saved desktop.
    String GetRestoreName() override { return String(); }
    void RefreshTitle() override;
    // The save key: see SaveFromEditor.
    int Save() override;

    TTextPropNode* GetNode() const { return node; }
    TClassTreeWindow* GetOwner() const { return owner; }
    TKitWindow* GetKitWindow() const { return kit; }
    // The title without the modified mark: "Point::Move(...)  [Function Body]".
    static String TitleOf(TTextPropNode& node);

    // The kit's Save in this window: the node's branch, or the nearest
    // branch above it that can save itself, is saved; the status bar says
    // what was stored, or why nothing was. Answers whether anything was
    // stored.
    int SaveFromEditor();
    // The buffer's modified state turned into the node's status and the
    // window's modified mark.
    void SyncModified();

    // Registers the editor bridge's callbacks and the completion provider
    // (on activation), or removes them.
    void RegisterCallbacks(int on);
    int IsRegistered() const { return registered; }
    // Installs the window as the kit's completion provider, or removes it.
    void ProvideCompletion(int on);

    // The smart-insert menu at the caret (built on first use after an
    // activation); the insertion of item `id`.
    void ShowSmartInsertMenu();
    void BuildSmartInsertMenu();
    const TSmartInsertMenu& GetSmartInsertMenu() const { return smart; }
    void InsertSmartText(UINT id);
    // What the smart-insert menu is built from.
    TSmartInsertSources GatherSmartInsertSources();
    // The completion candidates for `prefix` (null: all), in their order.
    std::vector<std::string> CompletionWords(const char* prefix);

    // The menu of the API commands runs when the bridge knows it.
    static int ApiCommandKnown(UINT id);

    // The bridge's callbacks; each does nothing without a context.
    static void OnBufChange(ZCW_EventRecord* event);
    static void OnPrepareToSave(ZCW_EventRecord* event);
    static void OnExecMacro(ZCW_EventRecord* event);
    static int CompletionProvider(void* context, void* cookie, const char* prefix);

protected:
    int AfterCreate() override;
    void BeforeClose() override;
    void BeforeDestroy() override;

    LRESULT OnMdiActivate(WPARAM, LPARAM activated);
    void OnCmdClassTree();
    void OnCmdEditorCommand(UINT id);
    void OnCmdApi(UINT id);
    void OnUpdApi(CCmdUI* ui);
    void OnCmdSaveKey();
    void OnUpdSelection(CCmdUI* ui);
    void OnUpdPaste(CCmdUI* ui);
    void OnUpdUndo(CCmdUI* ui);
    void OnUpdRedo(CCmdUI* ui);
    void OnUpdWordWrap(CCmdUI* ui);
    void OnUpdHelpActiveWindow(CCmdUI* ui);
    // The menu key with Ctrl opens the smart-insert menu; a click and the
    // menu key alone open the editor's own menu.
    void ContextMenu(CWnd* window, CPoint point) override;
    void OnCmdSmartInsert();
    void OnCmdSmartItem(UINT id);
    DECLARE_MESSAGE_MAP()

private:
    TEditorFrame* Frame() const;
    void ShowStatus(const char* text);
    void MarkBufferClean();
    // The text of the buffer as the lines the node stores.
    static void BufferLines(const std::string& text, std::vector<std::string>& lines);

    TClassTreeWindow* owner;
    TTextPropNode* node;
    TKitWindow* kit = nullptr;
    int activations = 0;
    int statusFollowsBuffer = 1;
    int registered = 0;
    int armed = 0;
    TSmartInsertMenu smart;
    CMenu smartPopup;
};
