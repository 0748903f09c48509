// zrvnbar's quick documentation window.
#include "automation/ide/barview.h"

#include <fstream>
#include <iterator>
#include <string>

#include "platform/richtext.h"
#include "ui/dialog.h"
#include "ui/msgbox.h"
#include "ui/richedit.h"

namespace {

// clang-format off
const TResDialogItem kItems[] = {
    {kBarDocumentText, "RichEdit20A", RESDLG_CUSTOM, nullptr, 7, 7, 386, 250},
    {IDOK, "BUTTON", RESDLG_DEFPUSHBUTTON, "Close", 343, 263, 50, 14},
};
// clang-format on
const TResDialog kTemplate = {kBarDocumentTemplate, "Zorvane Quick Doc", 0, 400, 284, kItems, std::size(kItems)};

// DoModal returns IDABORT when the document could not be loaded, and only then does Error() hold a
// reason worth showing.
class TBarDocumentDialog : public CDialog {
public:
    explicit TBarDocumentDialog(std::string rtf) : rtf(std::move(rtf)) { InitModalIndirect(&kTemplate); }

    const std::string& Error() const { return error; }

protected:
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        auto* text = dynamic_cast<CRichEditCtrl*>(GetDlgItem(kBarDocumentText));
        // StreamInRtf writes its own reason into `error`. A missing control short-circuits before
        // that call and leaves it empty, which is why the fallback text is set only then.
        if (text == nullptr || !text->StreamInRtf(rtf, error)) {
            if (error.empty())
                error = "no rich-text control";
            EndDialog(IDABORT);
        }
        return TRUE;
    }

private:
    std::string rtf;
    std::string error;
};

// The file's bytes up to one more than the reader takes, so that a longer
// file is refused by the reader and never read whole.
bool ReadBounded(const char* path, std::string& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    // With a bound of 1000 bytes, 1001 are asked for: a 5000-byte file yields 1001 and is over the
    // bound, a 300-byte one is trimmed to 300 below.
    bytes.resize(kRtfMaxBytes + 1);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    // A file shorter than the buffer sets eofbit and failbit, which is the normal case here, so
    // only badbit counts as a failed read.
    return !in.bad();
}

}  // namespace

int BarShowDocument(const char* path)
{
    std::string rtf;
    if (path == nullptr || !ReadBounded(path, rtf)) {
        AfxMessageBox((std::string("Can not read ") + (path != nullptr ? path : "")).c_str(), MB_OK | MB_ICONERROR);
        return 0;
    }
    TBarDocumentDialog dialog(std::move(rtf));
    if (dialog.DoModal() == IDABORT) {
        // The dialog object outlives its window, so the reason is still readable here.
        AfxMessageBox((std::string(path) + ": " + dialog.Error()).c_str(), MB_OK | MB_ICONERROR);
        return 0;
    }
    return 1;
}
