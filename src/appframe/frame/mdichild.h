// The document windows of the MDI programs and the walk over them.
//
// `TZorvaneMDIChild` gives every window inside a `TZorvaneMDIFrame` one
// protocol: a window type, a modified state shown as " *" at the end of the
// title, a Yes/No/Cancel question before a modified window closes, a restore
// name under which the saved desktop opens it again, selection counts for
// the status bar, a context menu from a menu resource (its first pop-up
// while something is selected, its second otherwise) and the window's
// placement as a `TAppWindowInfo`.
//
// Every close goes through WM_CLOSE: the close box of the window posts it,
// so the question and the destruction never run inside the toolkit's own
// close event. `Close()` destroys at once, without a question. However the
// window goes (closed, destroyed, or with its frame), `BeforeDestroy` runs
// once while its windows still exist (WM_DESTROY); only a window whose
// widget is deleted outright hears of it after they are gone.
//
// `TZorvaneMDIChildIter` visits the frame's children of this kind in
// z-order, from the active one (or the topmost one) down.
#pragma once

#include "kernel/string.h"
#include "ui/frame.h"

class TAppWindowInfo;
class TSystem;
class TZorvaneApp;
class TZorvaneMDIFrame;

class TZorvaneMDIChild : public CMDIChildWnd {
public:
    explicit TZorvaneMDIChild(TZorvaneMDIFrame* frame);
    ~TZorvaneMDIChild() override;

    // TRUE when the window may close: an unmodified one may; a modified one
    // asks whether to save (Yes saves, and a failed save keeps it; No drops
    // the changes; Cancel keeps it). Within one close round of the frame
    // (`TZorvaneMDIFrame::TCloseRound`) a window that agreed answers TRUE
    // again without asking.
    virtual int CanClose();
    // Forgets the agreement of the last close round.
    void ForgetCloseAnswer() { closeAgreed = 0; }
    // Destroys the window at once.
    virtual void Close();
    // Makes the window inside the frame with the title set before.
    virtual int CreateChild();
    // Sets the modified flag (any non-zero is 1) and mends the title when it
    // changed.
    virtual void Dirty(int dirty);
    // The name under which the desktop re-opens the window; empty: it is not
    // saved with the desktop.
    virtual String GetRestoreName();
    // TRUE when the window reports a selection.
    virtual int GetSelectionStatus(int& selected, int& total);
    virtual int GetType();
    // The title without the modified mark.
    virtual String GetWindowDescription();
    virtual int HelpOnWindow();
    virtual int IsDirty();
    // TRUE for a null name, else when the title equals the name byte for byte.
    virtual int Match(const char* name);
    virtual void Refresh();
    // Adds or removes the " *" mark at the end of the title.
    virtual void RefreshTitle();
    virtual int Save();
    virtual int SaveAs();

    // A show command of -1 on a minimised child restores it; then activates.
    void ActivateFrame(int show);
    TZorvaneMDIFrame* GetParent() const { return frame; }
    TZorvaneApp* GetApp() const;
    TSystem* GetSystem() const;
    // The show command and the normal position of the window.
    void GetAppWindowInfo(TAppWindowInfo* info) const;
    // Moves the window to the record's position and applies its show command
    // (-1: none); without a record shows the window normally.
    void SetAppWindowInfo(TAppWindowInfo* info);

    // The title to set before `CreateChild`, and the window the child shows
    // in its client area (null: an empty one); the child's window owns the
    // content's widget from then on.
    void SetTitle(const char* title) { title_ = title ? title : ""; }
    void SetContent(CWnd* content) { content_ = content; }

    // Opens the context menu at `point` (screen coordinates; both negative:
    // the menu key, which opens it at (3, 3) of the child).
    void OnContextMenu(CPoint point);

protected:
    virtual int AfterCreate();
    virtual void BeforeClose() {}
    virtual void BeforeDestroy() {}
    virtual void ContextMenu(CWnd* window, CPoint point);
    virtual void Size(UINT, int, int) {}

    LRESULT OnClose(WPARAM, LPARAM);
    void OnContextMenu(CWnd* window, CPoint point);
    void OnDestroy();
    void OnCmdCommonRefresh();
    void OnCmdHelpActiveChild();
    void PostNcDestroy() override;
    DECLARE_MESSAGE_MAP()

    int iconId = 0;
    UINT acceleratorId = 0;  // 0: none
    int contextMenuId = 0;

private:
    void Destroy();
    // The question of `CanClose`, whatever the round.
    int AskToClose();

    TZorvaneMDIFrame* frame;
    String title_;
    CWnd* content_ = nullptr;
    int modified = 0;
    int destroying = 0;
    int closeAgreed = 0;
};

class TZorvaneMDIChildIter {
public:
    TZorvaneMDIChildIter() = default;
    explicit TZorvaneMDIChildIter(const TZorvaneMDIFrame* frame) { Init(frame); }
    explicit TZorvaneMDIChildIter(TZorvaneMDIChild* child) { Init(child); }

    void Init(const TZorvaneMDIFrame* frame);
    void Init(TZorvaneMDIChild* child) { current = child; }

    TZorvaneMDIChildIter& operator++();
    TZorvaneMDIChildIter operator++(int)
    {
        TZorvaneMDIChildIter before = *this;
        ++*this;
        return before;
    }
    int operator!() const { return current == nullptr; }
    operator TZorvaneMDIChild*() const { return current; }
    TZorvaneMDIChild* operator->() const { return current; }
    TZorvaneMDIChild& operator*() const { return *current; }

private:
    TZorvaneMDIChild* current = nullptr;
};
