// The common dialogs: choosing a file, a colour or a font.
//
// Each runs modally (`DoModal` answers IDOK or IDCANCEL) and keeps what the
// user chose. Tests script the answers: while a dialog kind has a script,
// no dialog is shown and the script answers each call in turn (the chosen
// path or paths, colour or font, or nothing for Cancel).
//
// A file dialog with OFN_ALLOWMULTISELECT lets the user choose several
// existing files; `GetPathNames` lists them all, `GetPathName` the first.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/gdi.h"
#include "ui/dialog.h"
#include "ui/gdiobjects.h"

// File dialog flags (`m_ofn.Flags`).
enum : std::uint32_t {
    OFN_READONLY = 0x0001,
    OFN_OVERWRITEPROMPT = 0x0002,
    OFN_HIDEREADONLY = 0x0004,
    OFN_NOCHANGEDIR = 0x0008,
    OFN_ALLOWMULTISELECT = 0x0200,
    OFN_PATHMUSTEXIST = 0x0800,
    OFN_FILEMUSTEXIST = 0x1000,
};

struct OPENFILENAME {
    std::uint32_t Flags = 0;
    std::string lpstrTitle;       // empty: "Open" or "Save As"
    std::string lpstrInitialDir;  // empty: the current directory
};

class CFileDialog : public CDialog {
public:
    // `filter` lists pairs of a description and its patterns, each ended
    // by '|' ("C/C++ source|*.cpp;*.c|All files|*.*||"). `defaultExt` is
    // added to a chosen name that has no extension.
    explicit CFileDialog(BOOL openFileDialog, const char* defaultExt = nullptr, const char* fileName = nullptr,
        std::uint32_t flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, const char* filter = nullptr,
        CWnd* parent = nullptr);

    int DoModal() override;
    BOOL IsOpenDialog() const { return openDialog; }
    const std::string& GetFilter() const { return filter; }

    std::string GetPathName() const { return pathName; }
    // Every chosen path, in the order chosen.
    const std::vector<std::string>& GetPathNames() const { return pathNames; }
    std::string GetFileName() const;
    std::string GetFileExt() const;
    std::string GetFileTitle() const;
    std::string GetFolderPath() const;
    // Relabels a control of the dialog while it opens; the layer knows the
    // OK button (IDOK).
    void SetControlText(int id, const char* text);
    // The OK button's label, empty for the usual one.
    const std::string& GetOKText() const { return okText; }

    OPENFILENAME m_ofn;

protected:
    // Runs once the dialog is made, before the user sees it.
    virtual void OnInitDone() {}

    // What the dialog starts from: the extension added to a name without
    // one, the initial file name, and the filter in its '|' form.
    std::string defaultExt;
    std::string pathName;
    std::string filter;

private:
    std::optional<std::vector<std::string>> RunQtDialog();

    BOOL openDialog;
    std::vector<std::string> pathNames;
    std::string okText;
};

class CColorDialog : public CDialog {
public:
    explicit CColorDialog(COLORREF initial = 0, std::uint32_t flags = 0, CWnd* parent = nullptr);
    int DoModal() override;
    COLORREF GetColor() const { return colour; }

private:
    COLORREF colour;
};

class CFontDialog : public CDialog {
public:
    explicit CFontDialog(const TFont* initial = nullptr, std::uint32_t flags = 0, CWnd* parent = nullptr);
    int DoModal() override;
    // The chosen font.
    const TFont& GetFont() const { return font; }
    std::string GetFaceName() const { return font.faceName; }

private:
    TFont font;
};

// The scripts: each returns the answer, or nothing for Cancel. An empty
// function shows the dialogs again. Each returns the previous script. A file
// dialog's answer is one path, or several for a multiple selection.
struct TFileChoice {
    TFileChoice(std::string path) : paths{std::move(path)} {}
    TFileChoice(const char* path) : paths{std::string(path)} {}
    TFileChoice(std::vector<std::string> chosen) : paths(std::move(chosen)) {}
    std::vector<std::string> paths;
};
using TFileDialogScript = std::function<std::optional<TFileChoice>(const CFileDialog& dialog)>;
TFileDialogScript AfxSetFileDialogScript(TFileDialogScript script);
using TColorDialogScript = std::function<std::optional<COLORREF>(COLORREF initial)>;
TColorDialogScript AfxSetColorDialogScript(TColorDialogScript script);
using TFontDialogScript = std::function<std::optional<TFont>(const TFont& initial)>;
TFontDialogScript AfxSetFontDialogScript(TFontDialogScript script);
