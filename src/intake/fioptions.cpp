// The fleet intake option sheets and preferences dialog (see the header).
#include "intake/fioptions.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "appframe/dialogs/ddx.h"
#include "intake/fidesktopoptions.h"
#include "intake/fimainframe.h"
#include "kernel/esp.h"
#include "kernel/pathname.h"
#include "kernel/system.h"
#include "model/declnorm.h"

namespace {

// The history lists of the combo boxes with a history.
constexpr const char* kFileNameHistory = "_Source File";
constexpr const char* kKeywordsHistory = "_Keywords";
constexpr const char* kOwnerHistory = "_Owner";
// The longest keyword list and owner the DX file takes.
constexpr int kMaxKeywords = 128;
constexpr int kMaxOwner = 40;
// The DX level written when the V2.0 format is given up at level 0.
constexpr LONG32 kCurrentDxLevel = 32767;

// The enumerator travels as an int because the exchange works on button indexes. The cast back
// checks nothing, so the enumerators must be numbered from 0 in button order and `count` must
// match the size of the group.
template <class Enum> void ExchangeRadioGroup(CDataExchange* pDX, int id, Enum& value, int count)
{
    int index = static_cast<int>(value);
    DDX_RadioIndex(pDX, id, index, count);
    value = static_cast<Enum>(index);
}

// A control that is enabled only while one radio button is checked.
struct TDependentControl {
    int control;
    int radio;
};

// A page over the capture options whose dependent controls follow their
// radio buttons: when the page starts and whenever a button of `radios` is
// clicked.
class TFIOptionsPage : public TAbsOptionsPropertyPage {
public:
    TFIOptionsPage(TAbsOptionsPropertySheet* sheet, unsigned dialogId, TFICaptureOptions* options,
        std::vector<TDependentControl> dependents = {})
        : TAbsOptionsPropertyPage(sheet, dialogId), options(options), dependents(std::move(dependents))
    {}

    // The base class goes first because `UpdateDependents` reads the radio buttons from the
    // dialog, not from the options: they must show the stored choice before the dependents are
    // set.
    BOOL OnInitDialog() override
    {
        TAbsOptionsPropertyPage::OnInitDialog();
        UpdateDependents();
        return TRUE;
    }

protected:
    // The id of the clicked button is ignored and every pair is worked out anew, since checking
    // one radio button also unchecks another, whose dependents must be disabled.
    void OnRadioClicked(UINT) { UpdateDependents(); }

    virtual void UpdateDependents()
    {
        for (const TDependentControl& d : dependents)
            EnableChild(d.control, GetDlgItemCheck(d.radio) ? TRUE : FALSE);
    }

    TFICaptureOptions* options;

private:
    std::vector<TDependentControl> dependents;

    DECLARE_MESSAGE_MAP()
};

// One range entry serves the derived pages, none of which has a message map of its own. A radio
// button numbered outside 100 to 199 would not refresh its dependents when clicked.
BEGIN_MESSAGE_MAP(TFIOptionsPage, TPropertyPage)
ON_CONTROL_RANGE(BN_CLICKED, 100, 199, OnRadioClicked)
END_MESSAGE_MAP()

class TFIPreprocessorPage : public TFIOptionsPage {
public:
    // Each pair is the control, then its radio button. 104 and 123 follow 121, the second button
    // of the group from 120, so they are enabled only while `IncludeStyle` is 1.
    TFIPreprocessorPage(TAbsOptionsPropertySheet* sheet, TFICaptureOptions* options)
        : TFIOptionsPage(sheet, TFIOptionsSheet::PreprocessorPage, options, {{104, 121}, {123, 121}})
    {}

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Radio(pDX, 120, options->IncludeStyle);
        DDX_CBEnum(pDX, 104, options->PredefinedStyle, GetEnumProfile());
        DDX_Check(pDX, 123, options->KeepSystemIncludes);
        DDX_Radio(pDX, 110, options->GuardStyle);
    }
};

class TFIStylePage : public TFIOptionsPage {
public:
    TFIStylePage(TAbsOptionsPropertySheet* sheet, TFICaptureOptions* options)
        : TFIOptionsPage(sheet, TFIOptionsSheet::StylePage, options)
    {}

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Text(pDX, 190, options->IndentSize);
        // By MFC convention a range check reports against the control exchanged last, so each
        // check has to stay right behind the exchange of its own field. A size of 0 is refused.
        DDV_MinMaxInt(pDX, options->IndentSize, 1, 999);
        DDX_Text(pDX, 191, options->TabSize);
        DDV_MinMaxInt(pDX, options->TabSize, 1, 999);
    }
};

class TFIGlobalsPage : public TFIOptionsPage {
public:
    TFIGlobalsPage(TAbsOptionsPropertySheet* sheet, TFICaptureOptions* options)
        : TFIOptionsPage(sheet, TFIOptionsSheet::GlobalsPage, options)
    {}

protected:
    void DoDataExchange(CDataExchange* pDX) override { DDX_Check(pDX, 180, options->CreateFunctionGroups); }
};

class TFIImportPage : public TFIOptionsPage {
public:
    // Button 102 is the second of the group from 101, so the three controls are enabled while
    // `LookForClass` is 1. The sheet is kept under its own type here because the page needs
    // `GetProjectName`.
    TFIImportPage(TFIOptionsSheet* sheet, TFICaptureOptions* options)
        : TFIOptionsPage(sheet, TFIOptionsSheet::ImportPage, options, {{105, 102}, {131, 102}, {103, 102}}),
          sheet(sheet)
    {}

    // The project name is read here and not in the constructor, so a `SetProjectPath` call made
    // before the page starts still counts. Only the first "*" is replaced: the project
    // "/work/depot.zcp" puts "depot" there.
    BOOL OnInitDialog() override
    {
        std::string text = GetDlgItemText(140);
        if (std::size_t star = text.find('*'); star != std::string::npos)
            text.replace(star, 1, sheet->GetProjectName());
        SetDlgItemText(140, text.c_str());
        return TFIOptionsPage::OnInitDialog();
    }

protected:
    void UpdateDependents() override
    {
        TFIOptionsPage::UpdateDependents();
        // This is the opposite rule, which the pairs cannot express: box 100 is disabled while
        // 142, the last of the three processing choices, is checked.
        EnableChild(100, GetDlgItemCheck(142) ? FALSE : TRUE);
    }

    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Radio(pDX, 140, options->ProcessingStyle);
        DDX_Check(pDX, 100, options->DeleteDxFile);
        // "Always create new class" stands for not looking the class up.
        int lookForClass = options->LookForClass;
        // Button 101 gives 0 and button 102 gives 1, so the index can be stored as the flag
        // without turning it round.
        DDX_Radio(pDX, 101, lookForClass, 0);
        options->LookForClass = lookForClass;
        DDX_CBEnum(pDX, 105, options->ExistAction, GetEnumProfile());
        DDX_CBEnum(pDX, 131, options->NoExistAction, GetEnumProfile());
        DDX_Check(pDX, 103, options->PreserveClassIds);
    }

private:
    TFIOptionsSheet* sheet;
};

class TFIFilesPage : public TFIOptionsPage {
public:
    // 163 and 173 are the fourth buttons of the groups from 160 and 170, so each expression box is
    // enabled only while its name style is 3.
    TFIFilesPage(TAbsOptionsPropertySheet* sheet, TFICaptureOptions* options)
        : TFIOptionsPage(sheet, TFIOptionsSheet::FilesPage, options, {{150, 163}, {153, 173}})
    {}

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        TDataExchange dx(pDX, GetSystem());
        DDX_Radio(pDX, 160, options->HeaderNameStyle);
        DDX_CBStringWithHistory(dx, 150, options->HeaderNameExpr, kFileNameHistory, 1);
        DDX_Radio(pDX, 170, options->SourceNameStyle);
        DDX_CBStringWithHistory(dx, 153, options->SourceNameExpr, kFileNameHistory, 1);
    }
};

class TFIExportPage : public TFIOptionsPage {
public:
    TFIExportPage(TAbsOptionsPropertySheet* sheet, TFICaptureOptions* options)
        : TFIOptionsPage(sheet, TFIOptionsSheet::ExportPage, options)
    {}

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        TDataExchange dx(pDX, GetSystem());
        DDX_CBStringWithHistory(dx, 151, options->Keywords, kKeywordsHistory, 0);
        // The history is updated after the normalising, so that it is handed the text as stored
        // and not as typed. The owner below keeps the same order.
        if (dx.IsSaving()) {
            Normalize(options->Keywords, kMaxKeywords, [](char* text) { NormalizeKeywords(text); });
            DDX_UpdateHistory(dx, options->Keywords);
        }
        DDX_CBStringWithHistory(dx, 152, options->Owner, kOwnerHistory, 0);
        if (dx.IsSaving()) {
            Normalize(options->Owner, kMaxOwner, [](char* text) { NormalizeIdentifier(text, ' '); });
            DDX_UpdateHistory(dx, options->Owner);
        }
        DDX_Check(pDX, 132, options->ExportSkeletons);
        // The box shows only whether the level is 0. On saving, a checked box writes 0, and a
        // cleared one replaces nothing but a 0: level 5 stays 5, while 0 becomes 32767.
        int v20 = options->DxLevel == 0 ? 1 : 0;
        DDX_Check(pDX, 130, v20);
        if (dx.IsSaving()) {
            if (v20)
                options->DxLevel = 0;
            else if (options->DxLevel == 0)
                options->DxLevel = kCurrentDxLevel;
        }
    }

private:
    // Cuts `value` to `limit` characters, then puts it in its normal form.
    template <class Normalizer> static void Normalize(String& value, int limit, Normalizer normalize)
    {
        std::string text(static_cast<const char*>(value));
        text.resize(std::min<std::size_t>(text.size(), static_cast<std::size_t>(limit)));
        // The normalizers work in place on a plain char buffer, so the copy is padded with zeros
        // to `limit` + 1 bytes: an owner of 3 characters gets 41 bytes, room for 40 characters and
        // the terminator.
        text.resize(static_cast<std::size_t>(limit) + 1, '\0');
        normalize(text.data());
        // Assigning through `c_str()` stops at the first zero, which keeps the padding out of the
        // option.
        value = text.c_str();
    }
};

// The desktop page (502): the two desktop boxes and whether commands
// bypass their options.
class TFIDesktopPage : public TAbsOptionsPropertyPage {
public:
    TFIDesktopPage(TAbsOptionsPropertySheet* sheet, TFIDesktopOptions* options)
        : TAbsOptionsPropertyPage(sheet, TFIDesktopOptionsSheet::GeneralPage), options(options)
    {}

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Check(pDX, 100, options->SaveDesktop);
        DDX_Check(pDX, 101, options->RestoreDesktop);
        int bypass = options->BypassCommandOptions;
        DDX_Radio(pDX, 120, bypass, 0);
        options->BypassCommandOptions = bypass;
    }

private:
    TFIDesktopOptions* options;
};

// The fleet intake frame that `window` belongs to, or null.
TFIMainFrame* FindFrame(CWnd* window)
{
    for (CWnd* w = window; w != nullptr; w = w->GetParent()) {
        if (auto* frame = dynamic_cast<TFIMainFrame*>(w))
            return frame;
        // A sheet opened from the preferences dialog has that dialog as its parent, so the dialog
        // is asked for its frame instead of climbing on. The search ends here even when that frame
        // is of another class; the answer is then null.
        if (auto* preferences = dynamic_cast<TCommonPreferencesDialog*>(w))
            return dynamic_cast<TFIMainFrame*>(preferences->GetZorvaneMDIFrame());
    }
    return nullptr;
}

}  // namespace

// The button count is fixed for each enumeration, so a new enumerator needs a higher count here as
// well as a button in the dialog template.
void DDX_Radio(CDataExchange* pDX, int id, TFICaptureOptions::PROCESSINGSTYLE& value)
{
    ExchangeRadioGroup(pDX, id, value, 3);
}

void DDX_Radio(CDataExchange* pDX, int id, TFICaptureOptions::INCSTYLE& value)
{
    ExchangeRadioGroup(pDX, id, value, 3);
}

void DDX_Radio(CDataExchange* pDX, int id, TFICaptureOptions::GUARDSTYLE& value)
{
    ExchangeRadioGroup(pDX, id, value, 4);
}

void DDX_Radio(CDataExchange* pDX, int id, TFICaptureOptions::GENFILENAMESTYLE& value)
{
    ExchangeRadioGroup(pDX, id, value, 4);
}

// --- TFIOptionsSheet ---------------------------------------------------------------

TFIOptionsSheet::TFIOptionsSheet(CWnd* parent, TSystem* system, TFICaptureOptions* options, int pageSet, int flags)
    : TAbsOptionsPropertySheet(parent, system, "Fleet Intake", options, flags)
{
    if (TFIMainFrame* frame = FindFrame(parent); frame != nullptr && frame->IsProjectOpen())
        SetProjectPath(frame->GetProjectPath());
    // Each test names the set to leave out, so `AllPages` passes both and registers six pages, as
    // does any value other than 1 and 2.
    if (pageSet != CapturePages) {
        RegisterPage(new TFIPreprocessorPage(this, options));
        RegisterPage(new TFIStylePage(this, options));
        RegisterPage(new TFIGlobalsPage(this, options));
    }
    if (pageSet != AnalyzePages) {
        RegisterPage(new TFIImportPage(this, options));
        RegisterPage(new TFIFilesPage(this, options));
        RegisterPage(new TFIExportPage(this, options));
    }
    if (pageSet == AnalyzePages)
        AdjustCaption("Analyze Options");
    else if (pageSet == CapturePages)
        AdjustCaption("Capture Options");
}

void TFIOptionsSheet::SetProjectPath(const std::string& path)
{
    if (path.empty()) {
        projectName = "new";
        return;
    }
    // Without a '/' the search gives npos, and npos + 1 wraps to 0, so the whole path is taken as
    // the name.
    std::string name = path.substr(path.find_last_of('/') + 1);
    // Only the last extension goes, and a dot in first place is kept: "depot.v2.zcp" gives
    // "depot.v2", while ".zcp" stays as it is.
    if (std::size_t dot = name.find_last_of('.'); dot != std::string::npos && dot > 0)
        name.erase(dot);
    projectName = name;
}

// --- TFIDesktopOptionsSheet ----------------------------------------------------------

TFIDesktopOptionsSheet::TFIDesktopOptionsSheet(CWnd* parent, TSystem* system, TFIDesktopOptions* options, int flags)
    : TAbsOptionsPropertySheet(parent, system, "Fleet Intake Desktop Options", options, flags)
{
    RegisterPage(new TFIDesktopPage(this, options));
}

// --- TFIPreferencesDialog -------------------------------------------------------------

BEGIN_MESSAGE_MAP(TFIPreferencesDialog, TCommonPreferencesDialog)
ON_BN_CLICKED(IdAnalyze, OnAnalyze)
ON_BN_CLICKED(IdCapture, OnCapture)
ON_BN_CLICKED(IdDesktop, OnDesktop)
ON_BN_CLICKED(IdEditor, OnEditor)
END_MESSAGE_MAP()

TFIPreferencesDialog::TFIPreferencesDialog(CWnd* frame, TSystem* system, TFIDesktopOptions* options)
    : TCommonPreferencesDialog(frame, system, DialogId), options(options)
{}

// The sheet gets the address of the frame's own options, so its pages write straight into them and
// the result of `DoModal` is not needed. Without a fleet intake frame the button does nothing.
void TFIPreferencesDialog::RunCaptureSheet(int pageSet)
{
    auto* frame = dynamic_cast<TFIMainFrame*>(GetZorvaneMDIFrame());
    if (frame == nullptr)
        return;
    TFIOptionsSheet sheet(this, GetSystem(), &frame->GetCaptureOptions(), pageSet, SheetFlags());
    sheet.DoModal();
}

void TFIPreferencesDialog::OnAnalyze()
{
    RunCaptureSheet(TFIOptionsSheet::AnalyzePages);
}

void TFIPreferencesDialog::OnCapture()
{
    RunCaptureSheet(TFIOptionsSheet::CapturePages);
}

void TFIPreferencesDialog::OnDesktop()
{
    TFIDesktopOptionsSheet sheet(this, GetSystem(), options, DesktopSheetFlags());
    sheet.DoModal();
}

void TFIPreferencesDialog::OnEditor()
{
    TSystem* system = GetSystem();
    if (system == nullptr || system->SetupEditorSubSystem())
        return;
    // The user's own cancel needs no message.
    if (system->Status() == ESP_CANCELED)
        system->ClearError();
    else
        system->ErrorMsg(*system);
}
