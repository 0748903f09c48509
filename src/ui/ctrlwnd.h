// The base of the layer's controls: buttons, labels, edits, list boxes,
// combo boxes, progress bars and spin buttons (ui/button.h, ui/statictext.h,
// ui/editctrl.h, ui/listbox.h, ui/combobox.h, ui/progress.h,
// ui/spinbutton.h).
//
// A control object is a view of its window, as in Windows: everything the
// control holds (its style, text, entries, limits, positions) lives with the
// window, so any object of the right class that takes the window over
// (`SubclassWindow`, `DDX_Control`) sees the same control. The member
// functions send the control's messages and the class's `DefWindowProc`
// answers them: `LimitText(8)`, `SendMessage(EM_LIMITTEXT, 8)` and
// `SendDlgItemMessage(id, EM_LIMITTEXT, 8)` are one thing, and a derived
// class's message map sees each message first.
//
// A dialog makes one control per control of its template, of the class the
// template names (its kind and flags become the control's style); code makes
// one with the class's `Create`, at a rectangle in the parent's client pixels.
// Unless its style has WS_VISIBLE a control made by code stays hidden, and
// WS_DISABLED makes it disabled.
#pragma once

#include "platform/restables.h"
#include "ui/ctrlnotify.h"
#include "ui/winmessages.h"
#include "ui/winstyles.h"
#include "ui/wnd.h"

class TControlWnd : public CWnd {
public:
    DWORD GetStyle() const;
    int GetDlgCtrlID() const;

    // Makes the control of a dialog template's item below `dialog`, at the
    // item's rectangle in the dialog's units. FALSE when the window exists.
    BOOL CreateFromTemplate(const TResDialogItem& item, CWnd* dialog);

protected:
    TControlWnd() = default;

    // Makes the window with `text`, `style` and control id `id` below
    // `parent`, at `rect`; FALSE when it exists already or without a parent.
    BOOL CreateControl(const char* text, DWORD style, const CRect& rect, CWnd* parent, UINT id);
    // The style a template's item of this class asks for.
    virtual DWORD TemplateStyle(const TResDialogItem& item) const = 0;
    // Makes the class's widget for `style` below `parent` and attaches it.
    virtual void MakeWindow(const char* text, DWORD style, CWnd* parent) = 0;
    // Runs once the window is placed (a spin button finds its buddy here).
    virtual void InitControl() {}

    // Changes the style bits of `mask` to those of `bits`.
    void SetStyleBits(DWORD mask, DWORD bits);
    // Sends notification `code` to the parent as WM_COMMAND.
    void NotifyParent(UINT code) const;

    // The window text (WM_SETTEXT, WM_GETTEXT, WM_GETTEXTLENGTH) of a
    // control that shows a caption.
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// The common part of every template item's style: a visible child, which
// starts a group when the item has RESDLG_GROUP.
DWORD AfxTemplateItemStyle(const TResDialogItem& item);
