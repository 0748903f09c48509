// The CUA module's options dialog "CUA_OPTIONS" (a template of the module)
// and its entry `DlgCUAOptions`: a check box per bit of the option word;
// OK keeps the word and writes it into the kit's settings file, from where
// the next start restores it.
#include <cstdio>

#include "keymaps/cua.h"
#include "platform/export.h"
#include "ui/dialog.h"
#include "ui/winapp.h"

namespace {

constexpr int IDC_HELP_BUTTON = 199;
// The help context of the dialog in the kit's help.
constexpr int kHelpContext = 617;
// The WinHelp command of a context.
constexpr int kHelpCommandContext = 1;

// The option bit of each check box.
struct TBox {
    int id;
    std::uint32_t bit;
};
constexpr TBox kBoxes[] = {{101, CUA_VIRTUAL_SPACE}, {102, CUA_PERSISTENT_SELECTIONS},
    {103, CUA_STOP_DELIMITERS_MOTION}, {104, CUA_STOP_LINE_ENDS_MOTION}, {105, CUA_STOP_DELIMITERS_SELECTION},
    {106, CUA_STOP_LINE_ENDS_SELECTION}, {107, CUA_STOP_WORD_ENDS_SELECTION}};

const TResDialogItem kItems[] = {
    {101, "BUTTON", RESDLG_CHECKBOX, "Allow cursor in &virtual space", 7, 7, 150, 10},
    {102, "BUTTON", RESDLG_CHECKBOX, "&Persistant selections", 7, 20, 150, 10},
    {-1, "BUTTON", RESDLG_GROUPBOX, "Additional &Word Stops", 7, 35, 150, 62},
    {-1, "STATIC", RESDLG_LTEXT, "Motion", 14, 46, 60, 8},
    {103, "BUTTON", RESDLG_CHECKBOX, "Delimiters", 14, 56, 65, 10},
    {104, "BUTTON", RESDLG_CHECKBOX, "Line begin/ends", 14, 68, 65, 10},
    {-1, "STATIC", RESDLG_LTEXT, "Selection", 84, 46, 60, 8},
    {105, "BUTTON", RESDLG_CHECKBOX, "Delimiters", 84, 56, 65, 10},
    {106, "BUTTON", RESDLG_CHECKBOX, "Line begin/ends", 84, 68, 65, 10},
    {107, "BUTTON", RESDLG_CHECKBOX, "Word ends", 84, 80, 65, 10},
    {IDOK, "BUTTON", RESDLG_DEFPUSHBUTTON, "OK", 164, 7, 50, 14},
    {IDCANCEL, "BUTTON", RESDLG_PUSHBUTTON, "Cancel", 164, 24, 50, 14},
    {IDC_HELP_BUTTON, "BUTTON", RESDLG_PUSHBUTTON, "&Help", 164, 41, 50, 14},
};

const TResDialog kTemplate{
    CUA_OPTIONS_DIALOG, "CUA Keymap Options", 0, 221, 104, kItems, static_cast<std::uint32_t>(std::size(kItems))};

class TCuaOptionsDialog : public CDialog {
public:
    explicit TCuaOptionsDialog(CWnd* parent) { InitModalIndirect(&kTemplate, parent); }

protected:
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        for (const TBox& box : kBoxes)
            CheckDlgButton(box.id, (CuaState().flags & box.bit) != 0 ? 1 : 0);
        return TRUE;
    }
    void OnOK() override
    {
        std::uint32_t& flags = CuaState().flags;
        for (const TBox& box : kBoxes)
            flags = IsDlgButtonChecked(box.id) ? flags | box.bit : flags & ~box.bit;
        CuaSaveFlags();
        EndDialog(IDOK);
    }
    void OnHelp()
    {
        KitApi().LibFunctionExecArgs("CWHelp", {TKitArg::Num(kHelpContext), TKitArg::Num(kHelpCommandContext)});
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TCuaOptionsDialog, CDialog)
ON_BN_CLICKED(IDC_HELP_BUTTON, OnHelp)
END_MESSAGE_MAP()

}  // namespace

const TResDialog& CuaOptionsTemplate()
{
    return kTemplate;
}

int CuaSaveFlags()
{
    TKitApi& kit = KitApi();
    if (!kit.ConfigOpenSection("Editor"))
        return 0;
    char value[32];
    std::snprintf(value, sizeof value, "0x%08lx,1", static_cast<unsigned long>(CuaState().flags));
    kit.ConfigDeleteKey("CUA_enable_virtual");
    kit.ConfigWriteKey("CUA_flags", value);
    return kit.ConfigCommit();
}

ZRVN_EXPORT int DlgCUAOptions(HWND parent)
{
    CWnd* owner = parent != nullptr ? CWnd::FromHandle(parent) : nullptr;
    if (owner == nullptr)
        owner = AfxGetMainWnd();
    TCuaOptionsDialog dialog(owner);
    const int result = dialog.DoModal();
    return result == IDOK ? 1 : 0;
}
