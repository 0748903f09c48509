// A read-only rich-text control (window class "RichEdit20A"): it shows
// styled paragraphs (platform/richtext.h) with their bold, italic,
// underline, size and colour, each paragraph at its indents (a hanging
// first line too) with its tab stops, so that tabbed columns line up, and a
// page's first paragraph below a rule; a line break and a tab stay in the
// paragraph. It scrolls and lets the user select and copy, never edit.
//
// `StreamInRtf` reads RTF through the platform's bounded reader, as a rich
// edit control streams RTF in; on a reader failure the control is emptied
// and the reason is given.
//
// From a dialog template: any item of class "RichEdit20A".
#pragma once

#include <string>
#include <string_view>

#include "platform/richtext.h"
#include "ui/ctrlwnd.h"

class CRichEditCtrl : public TControlWnd {
public:
    CRichEditCtrl() = default;

    BOOL Create(DWORD style, const CRect& rect, CWnd* parent, UINT id);

    // Shows `text` in place of what the control showed.
    void SetRichText(const TRichText& text);
    // Reads `rtf` and shows it; FALSE with `error` set and the control
    // emptied when the reader refuses it.
    BOOL StreamInRtf(std::string_view rtf, std::string& error);
    // The text shown, paragraphs ended by '\n'.
    std::string GetPlainText() const;

protected:
    DWORD TemplateStyle(const TResDialogItem& item) const override;
    void MakeWindow(const char* text, DWORD style, CWnd* parent) override;
};
