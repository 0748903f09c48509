/*
 * Runs a wizard that asks for file names, finds a template for each and generates the files. The
 * pages go by their dialog numbers: 400 takes the names, 401 leads to the option sheets, 402
 * chooses templates file by file, and 404 generates. They share the wizard's options and its file
 * list, whose cursor says which file page 402 shows. OnWizardNext and OnWizardBack answer the
 * number of the page to go to, or -1 to stay. Page 400 fills the list before PageAfterTargets
 * reads it, and a run that fails or is canceled on page 404 takes the finished files out of it.
 */
#include "afg/afgwizard.h"

#include <string>
#include <vector>

#include "appframe/dialogs/ddx.h"
#include "appframe/dialogs/dialogfonts.h"
#include "appframe/dialogs/progressdialog.h"
#include "appframe/frame/framedialogs.h"
#include "appframe/sheets/toolsheets.h"
#include "codegen/newengine.h"
#include "kernel/espoptions.h"
#include "kernel/pathname.h"
#include "kernel/profile.h"
#include "kernel/status.h"
#include "kernel/subsystem.h"
#include "kernel/system.h"
#include "kernel/templates.h"
#include "kernel/vectors.h"
#include "platform/gdi.h"
#include "platform/resmodule.h"
#include "platform/uiids.h"
#include "ui/combobox.h"
#include "ui/statictext.h"
#include "ui/winapp.h"

namespace {

// The base of the four pages: the wizard's picture down the page's left
// side, and the wizard's buttons while the page is active.
class TAFGWizardPage : public TPropertyPage {
public:
    TAFGWizardPage(TAFGWizard* wizard, unsigned dialogId, std::uint32_t buttons)
        : TPropertyPage(wizard, dialogId), wizard(wizard), buttons(buttons)
    {}
    ~TAFGWizardPage() override { platform::DeleteObject(picture); }

    BOOL OnInitDialog() override
    {
        BOOL result = TPropertyPage::OnInitDialog();
        ShowPicture();
        return result;
    }
    BOOL OnSetActive() override
    {
        if (!TPropertyPage::OnSetActive())
            return FALSE;
        // The buttons belong to the sheet and are shared by the pages, so they are set again at
        // each activation. This turns Next on where the page has it; a page that wants it off must
        // call EnableNext afterwards.
        wizard->SetWizardButtons(buttons);
        return TRUE;
    }
    void OnCancel() override
    {
        // The place is read from the window, so it is saved while the window still exists.
        wizard->SaveAppWindowInfo();
        TPropertyPage::OnCancel();
    }

protected:
    // The Next button is a control of the sheet, not of the page, so it is looked up in the
    // wizard.
    void EnableNext(int enable)
    {
        if (CWnd* next = wizard->GetDlgItem(ID_WIZNEXT))
            next->EnableWindow(enable);
    }
    TNewOptions& Options() { return wizard->Options(); }
    TAFGFileList& Files() { return wizard->Files(); }

    TAFGWizard* wizard;
    std::uint32_t buttons;

private:
    static constexpr int IdPicture = 104;
    static constexpr std::uint32_t kPictureBitmap = 700;

    // The page keeps the bitmap it shows, so that the control's handle
    // names it while the page lives.
    void ShowPicture()
    {
        auto* control = dynamic_cast<CStatic*>(GetDlgItem(IdPicture));
        if (control == nullptr)
            return;
        if (picture == nullptr)
            picture = platform::LoadBitmap(nullptr, kPictureBitmap);
        if (picture != nullptr)
            control->SetBitmap(picture);
    }

    HBITMAP picture = nullptr;
};

class TAFGTargetsPage : public TAFGWizardPage {
public:
    explicit TAFGTargetsPage(TAFGWizard* wizard) : TAFGWizardPage(wizard, 400, PSWIZB_NEXT) {}

    BOOL OnSetActive() override
    {
        wizard->forward = 1;
        if (!TAFGWizardPage::OnSetActive())
            return FALSE;
        // This has to follow the base call, which has just turned Next on; with an empty field it
        // goes off again.
        OnFieldChange();
        return TRUE;
    }
    // The file list is taken over before the next page is chosen, since
    // automatic selection decides it from the list.
    LRESULT OnWizardNext() override
    {
        // UpdateData runs DoDataExchange, which takes the typed names over into the list; if that
        // fails, the page stays.
        if (!UpdateData(TRUE))
            return -1;
        return wizard->advanced > 0 ? 401 : wizard->PageAfterTargets();
    }

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        TDataExchange dx(pDX, GetSystem());
        DDX_CBStringWithHistory(dx, 100, Options().GeneratorText, "_AFGFiles", 1);
        DDV_Required(dx, Options().GeneratorText);
        DDX_CBStringWithHistory(dx, 101, Options().OutputDir, kDirHistory, 1);
        DDV_Required(dx, Options().OutputDir);
        if (!dx.IsSaving())
            return;
        // The same text again gives the same list: taking it over once keeps
        // the place that automatic selection chose.
        std::string taking =
            std::string(Options().GeneratorText) + '\n' + static_cast<const char*>(Options().OutputDir);
        // The directory is part of the compared text because relative names are resolved against
        // it. A list that has become empty is built again even from the same text.
        if (taking == takenOver && Files().Count() > 0)
            return;
        takenOver = taking;
        if (!Files().TakeOver(Options().GeneratorText, Options().OutputDir)) {
            // The compared text always holds a line break, so an empty takenOver matches nothing
            // and the next try reads the field again.
            takenOver.clear();
            ESP none;
            none.Fail(ESP_INVALID_INPUT, "Files to generate");
            pDX->PrepareCtrl(100);
            dx.Fail(none);
        }
    }
    std::string takenOver;

    void OnFieldChange() { EnableNext(!GetDlgItemText(100).empty() && !GetDlgItemText(101).empty()); }
    void OnAdvanced() { wizard->advanced = GetDlgItemCheck(103); }
    // The chosen directory heads the history of output directories, which
    // the combo box lists again, and becomes the combo box's text.
    void OnBrowse()
    {
        String dir = GetDlgItemText(101).c_str();
        ESP result;
        if (!FrameDialogs().selectDir(this, dir, kHelpSelectDir, kDirHistory, result)) {
            // Leaving the directory dialog by Cancel is not reported as an error.
            if (result.Status() != ESP_CANCELED)
                GetSystem()->ErrorMsg(result);
            return;
        }
        if (TArgv* history = GetSystem()->GetHistory(kDirHistory)) {
            history->Add(dir.c_str());
            if (CWnd* combo = GetDlgItem(101))
                CBAddStrings(combo->GetSafeHwnd(), *history, 1);
        }
        SetDlgItemText(101, dir);
        // The text was set by code and not by typing, so the state of Next is worked out here.
        OnFieldChange();
    }
    static constexpr const char* kDirHistory = "_AFGDir";
    static constexpr int kHelpSelectDir = 7104;
    DECLARE_MESSAGE_MAP()
};

// TAFGWizardPage declares no message map, so the maps of the pages name TPropertyPage as their
// base. A map added to TAFGWizardPage would be passed over until they name it instead.
BEGIN_MESSAGE_MAP(TAFGTargetsPage, TPropertyPage)
ON_CBN_EDITCHANGE(100, OnFieldChange)
ON_CBN_SELCHANGE(100, OnFieldChange)
ON_CBN_EDITCHANGE(101, OnFieldChange)
ON_CBN_SELCHANGE(101, OnFieldChange)
ON_BN_CLICKED(102, OnBrowse)
ON_BN_CLICKED(103, OnAdvanced)
END_MESSAGE_MAP()

class TAFGAdvancedPage : public TAFGWizardPage {
public:
    explicit TAFGAdvancedPage(TAFGWizard* wizard) : TAFGWizardPage(wizard, 401, PSWIZB_BACK | PSWIZB_NEXT) {}

    BOOL OnSetActive() override
    {
        wizard->forward = 1;
        return TAFGWizardPage::OnSetActive();
    }
    // The list was taken over when page 400 was left. Options changed from this page, such as
    // automatic selection, already count for the choice of the next one.
    LRESULT OnWizardNext() override { return wizard->PageAfterTargets(); }

protected:
    void OnOptions()
    {
        TAFGOptionsPropertySheet sheet(this, GetSystem(), &Options(), 0);
        sheet.DoModal();
        // The sheet may have changed AlwaysOnTop, so it is applied to the open wizard at once.
        wizard->SetOnTopStatus();
    }
    void OnMessages()
    {
        TESPOptionsPropertySheet sheet(this, GetSystem(), GetSystem()->GetESPOptions(1), 0);
        sheet.DoModal();
    }
    void OnAbout() { FrameDialogs().about(this, 503); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TAFGAdvancedPage, TPropertyPage)
ON_BN_CLICKED(110, OnOptions)
ON_BN_CLICKED(111, OnMessages)
ON_BN_CLICKED(112, OnAbout)
END_MESSAGE_MAP()

class TAFGTemplatePage : public TAFGWizardPage {
public:
    // One page serves all the files: Back and Next move the list's cursor and fill the page anew,
    // and it is left only past either end of the list.
    explicit TAFGTemplatePage(TAFGWizard* wizard) : TAFGWizardPage(wizard, 402, PSWIZB_BACK | PSWIZB_NEXT) {}

    BOOL OnInitDialog() override
    {
        BOOL result = TAFGWizardPage::OnInitDialog();
        // The file whose template is being chosen stands out in bold.
        ShowInBold(GetDlgItem(120), bold);
        return result;
    }

    BOOL OnSetActive() override
    {
        if (!TAFGWizardPage::OnSetActive())
            return FALSE;
        ShowFile();
        return TRUE;
    }
    LRESULT OnWizardBack() override
    {
        // SetTemplate writes at the cursor, so the choice must be stored before Prev moves it;
        // OnWizardNext keeps the same order.
        StoreChoice();
        if (Files().Prev()) {
            ShowFile();
            return -1;
        }
        return wizard->advanced > 0 ? 401 : 400;
    }
    LRESULT OnWizardNext() override
    {
        StoreChoice();
        if (Files().Next()) {
            ShowFile();
            return -1;
        }
        return 404;
    }

protected:
    CComboBox* Combo() const { return dynamic_cast<CComboBox*>(GetDlgItem(121)); }
    // Shows the file at the cursor and fills the combo box with the templates that match it, or
    // with all of them while GeneratorFlag is set. A file without a template gets its first
    // matching one, even while all are listed.
    void ShowFile()
    {
        SetDlgItemText(120, Files().Target());
        SetDlgItemCheck(122, Options().GeneratorFlag != 0);
        TArgv matching, all;
        GetSystem()->GetTemplateNames(matching, Files().Target());
        if (*Files().Template() == '\0' && matching[0] != nullptr)
            Files().SetTemplate(matching[0]);
        if (Options().GeneratorFlag)
            GetSystem()->GetTemplateNames(all, nullptr);
        TArgv& names = Options().GeneratorFlag ? all : matching;
        CComboBox* combo = Combo();
        if (combo == nullptr)
            return;
        combo->ResetContent();
        for (int i = 0; names[i] != nullptr; ++i)
            combo->AddString(names[i]);
        // A template missing from the list gives CB_ERR, for instance one picked among all
        // templates when only the matching ones are listed again. That clears the selection, and
        // Next stays off until a template is picked.
        combo->SetCurSel(combo->FindStringExact(-1, Files().Template()));
        // SetCurSel sends no CBN_SELCHANGE, so Next is updated by a direct call.
        OnSelChange();
    }
    // Stores the selected template under the name that the cache lookup leaves in `info`. With no
    // selection, no cache or a failed lookup, the file keeps the template it had.
    void StoreChoice()
    {
        CComboBox* combo = Combo();
        if (combo == nullptr || combo->GetCurSel() == CB_ERR)
            return;
        std::string chosen;
        combo->GetLBText(combo->GetCurSel(), chosen);
        TTemplateInfo info(chosen.c_str());
        TTemplateCache* cache = GetSystem()->GetTemplateCache();
        if (cache != nullptr && cache->GetTemplateInfo(info))
            Files().SetTemplate(info.name);
        else if (cache != nullptr)
            cache->ClearError();
    }
    void OnShowAll()
    {
        Options().GeneratorFlag = GetDlgItemCheck(122);
        ShowFile();
    }
    void OnSelChange()
    {
        CComboBox* combo = Combo();
        EnableNext(combo != nullptr && combo->GetCurSel() != CB_ERR);
    }
    DECLARE_MESSAGE_MAP()

private:
    // A control does not own the font it draws with, so the font lives as long as the page.
    CFont bold;
};

BEGIN_MESSAGE_MAP(TAFGTemplatePage, TPropertyPage)
ON_BN_CLICKED(122, OnShowAll)
ON_CBN_SELCHANGE(121, OnSelChange)
END_MESSAGE_MAP()

class TAFGGeneratePage : public TAFGWizardPage {
public:
    explicit TAFGGeneratePage(TAFGWizard* wizard) : TAFGWizardPage(wizard, 404, PSWIZB_BACK | PSWIZB_FINISH) {}

    BOOL OnSetActive() override
    {
        // Cleared here and set again by pages 400 and 401; PageAfterTargets selects templates
        // automatically only while it is set.
        wizard->forward = 0;
        if (!TAFGWizardPage::OnSetActive())
            return FALSE;
        SetDlgItemText(130, Files().SummaryText().c_str());
        return TRUE;
    }
    BOOL OnWizardFinish() override;

private:
    int Generate();
    int GenerateAll(TStatusDialog& status, int& canceled);
    int EditGenerated();
};

// Answers TRUE only when the wizard is to close. After a failed or canceled run, or when the
// editor fails, the page stays and shows the list again, which GenerateAll may have shortened. The
// editor is tried only once every file has been generated.
BOOL TAFGGeneratePage::OnWizardFinish()
{
    if (!Generate() || (Options().EditAfterGenerating && !EditGenerated())) {
        SetDlgItemText(130, Files().SummaryText().c_str());
        return FALSE;
    }
    // Cleared before Save and before page 400 comes back, so that the options no longer name the
    // finished files.
    Options().GeneratorText = "";
    if (Options().saveSettings && !Options().Save(wizard->GetProfile()))
        GetSystem()->InfoMsg(*wizard->GetProfile());
    if (Options().CloseAfterGenerating) {
        wizard->SaveAppWindowInfo();
        return TRUE;
    }
    // The wizard stays open and starts over with the targets page.
    wizard->SetActivePage(0);
    if (Options().MinimizeAfterGenerating)
        wizard->ShowWindow(SW_MINIMIZE);
    return FALSE;
}

// Answers nonzero only if every file was generated; an empty list, a declined warning and a cancel
// all give 0. There must be no early return after BeginBatch, or status.End and EndBatch would be
// skipped.
int TAFGGeneratePage::Generate()
{
    TSystem* system = GetSystem();
    if (!Files().First())
        return 0;
    // Without the message options the run goes on only if WarningMsg answers nonzero.
    if (!system->LoadESPOptions() && !system->WarningMsg(*system)) {
        system->ClearError();
        return 0;
    }
    TESPOptions* messages = system->GetESPOptions(1);
    messages->BeginBatch();
    TZorvaneStatusDialog status(this, system, 0);
    status.Begin(1);
    status.Status("Generating Files", 0);
    status.Status("File:", -1);
    status.Status("Template:", -2);
    int canceled = 0;
    int result = GenerateAll(status, canceled);
    status.End();
    messages->EndBatch();
    return result && !canceled;
}

// Generates the files of the list in turn. After a cancel or a failure the
// files written leave the list, so that page 404 shows those not generated.
int TAFGGeneratePage::GenerateAll(TStatusDialog& status, int& canceled)
{
    TNewEngine engine(GetSystem(), &Options());
    // Indexes of the files written, in rising order; the removal at the end relies on that order.
    std::vector<int> done;
    int result = 1;
    for (int i = 0; i < Files().Count(); ++i) {
        status.Status(Files().TargetAt(i).c_str(), 1);
        status.Status(Files().TemplateAt(i).c_str(), 2);
        // This is asked between files only. GenerateFile can also report a cancel of its own,
        // which is handled below.
        if (status.IsCanceled()) {
            canceled = 1;
            break;
        }
        if (engine.GenerateFile(Files().TemplateAt(i).c_str(), Files().TargetAt(i).c_str())) {
            done.push_back(i);
            continue;
        }
        result = 0;
        // A cancel inside GenerateFile gets no message, but the file still counts as not
        // generated.
        if (engine.Status() == ESP_CANCELED)
            engine.ClearError();
        else
            GetSystem()->ErrorMsg(engine);
        // An ErrorLevel of 0 ends the run at the first failure; with another level the remaining
        // files are still tried.
        if (GetSystem()->GetESPOptions(1)->ErrorLevel() == 0)
            break;
    }
    // After full success the list stays whole, since EditGenerated reads it. Removal goes from the
    // back so that the indexes still to come hold: with 0 and 2 done of three files, removing 0
    // first would move the last file to 1, and RemoveEntry(2) would do nothing.
    if (!result || canceled)
        for (auto at = done.rbegin(); at != done.rend(); ++at)
            Files().RemoveEntry(*at);
    return result;
}

int TAFGGeneratePage::EditGenerated()
{
    TSystem* system = GetSystem();
    if (!system->LoadEditorSubSystem()) {
        system->ErrorMsg(*system);
        return 0;
    }
    TEditorSubSystem* editor = system->GetEditorSubSystem(1);
    _EDINFO info{12, 0, 0};
    if (editor == nullptr || !editor->GetEdInfo(&info)) {
        if (editor != nullptr)
            system->ErrorMsg(*editor);
        return 0;
    }
    TZorvaneContext context(system);
    TSortedArgv names;
    for (int i = 0; i < Files().Count(); ++i)
        names.Add(const_cast<char*>(Files().TargetAt(i).c_str()), 1);
    int result = 1;
    // With a maxMultiFiles of 4, five names go to the editor one by one, ending at the first
    // failure, while four go in a single call.
    if (names.Argc() > info.maxMultiFiles) {
        for (int i = 0; result && names[i] != nullptr; ++i)
            result = editor->EditFile(&context, names[i], 0);
    } else {
        // The pointers refer to strings held by `names`, which must outlive the call; the null
        // pointer marks the end of the array.
        std::vector<const char*> paths;
        for (int i = 0; names[i] != nullptr; ++i)
            paths.push_back(names[i]);
        paths.push_back(nullptr);
        result = editor->EditMultiFile(&context, paths.data());
    }
    if (!result)
        system->ErrorMsg(*editor);
    return result;
}

}  // namespace

TAFGWizard::TAFGWizard(CWnd* parent, TSystem* system)
    : TPropertySheet(parent, system, ""), windowInfo(std::make_unique<TAppWindowInfo>("Auxiliary File Generator")),
      options(std::make_unique<TNewOptions>()), files(std::make_unique<TAFGFileList>())
{
    profile = system->GetUserProfile(1);
    overview = 0;
    // A failed load is reported but does not keep the wizard from opening: it then starts with
    // reset options.
    if (!options->Load(profile)) {
        system->InfoMsg(*profile);
        profile->ClearError();
        options->Reset();
    }
    // Without a stored output directory the current directory is the first suggestion.
    TPathname cwd;
    if (options->OutputDir.Len() == 0 && cwd.GetDir())
        options->OutputDir = cwd.Path();
    // This page must stay the first one registered, since OnWizardFinish returns to it by position
    // 0.
    RegisterPage(new TAFGTargetsPage(this));
    RegisterPage(new TAFGAdvancedPage(this));
    RegisterPage(new TAFGTemplatePage(this));
    RegisterPage(new TAFGGeneratePage(this));
    SetWizardMode();
}

// The unique_ptr members need their complete types where the destructor is defined.
TAFGWizard::~TAFGWizard() = default;

namespace {

// The program's name: its own string AFX_IDS_APP_TITLE, else the name the
// application object was given.
std::string ProgramName()
{
    char name[256] = "";
    if (platform::LoadString(platform::GetModuleHandle(nullptr), AFX_IDS_APP_TITLE, name, sizeof name) > 0)
        return name;
    return AfxGetApp() != nullptr ? AfxGetApp()->m_pszAppName : std::string();
}

}  // namespace

BOOL TAFGWizard::OnInitDialog()
{
    TPropertySheet::OnInitDialog();
    // The sheet has no caption of its own: the wizard is the program's window.
    SetWindowText(ProgramName().c_str());
    // Only the place is taken over: the size is the sheet's own, and the
    // wizard always opens shown normally.
    if (GetSafeHwnd() != nullptr && windowInfo != nullptr && windowInfo->Load(profile, nullptr))
        SetWindowPos(nullptr, windowInfo->x, windowInfo->y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    SetOnTopStatus();
    GetSystem()->GetTemplateCache();
    return TRUE;
}

// Stores the window's place and state, once: the record is dropped at the end, so a later call
// returns at the top.
void TAFGWizard::SaveAppWindowInfo()
{
    if (windowInfo == nullptr || GetSafeHwnd() == nullptr)
        return;
    // The state is noted before the window is restored, since afterwards it would read as normal.
    // The restore has to come before GetWindowRect, which gives a place off the screen for a
    // minimized window.
    windowInfo->showState = IsIconic() ? SW_SHOWMINIMIZED : IsZoomed() ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
    if (windowInfo->showState != SW_SHOWNORMAL)
        ShowWindow(SW_SHOWNORMAL);
    CRect place;
    GetWindowRect(&place);
    windowInfo->x = place.left;
    windowInfo->y = place.top;
    // No size is kept; OnInitDialog uses only x and y.
    windowInfo->width = -1;
    windowInfo->height = -1;
    // A failed save is dropped without a message, and closing goes on.
    if (!windowInfo->Save(profile, nullptr))
        profile->ClearError();
    windowInfo.reset();
}

// Runs when the wizard opens and again after the option sheet, so it must work both ways:
// wndNoTopMost takes an earlier topmost state back. The zeros are ignored because of SWP_NOMOVE
// and SWP_NOSIZE.
void TAFGWizard::SetOnTopStatus()
{
    const CWnd* place = options->AlwaysOnTop != 0 ? &wndTopMost : &wndNoTopMost;
    SetWindowPos(place, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// Chooses between pages 402 and 404 and leaves the cursor where page 402 is to begin. With
// automatic selection, a file that has a template keeps it and another gets its first matching
// one. The first file without a match ends the walk: if the second of three has none, page 402
// opens on the second.
int TAFGWizard::PageAfterTargets()
{
    files->First();
    if (!forward || !options->AutoSelectTemplate)
        return 402;
    do {
        // In a do loop, continue goes to the condition, so Next still moves the cursor on.
        if (*files->Template() != '\0')
            continue;
        TArgv names;
        GetSystem()->GetTemplateNames(names, files->Target());
        if (names[0] == nullptr)
            return 402;
        files->SetTemplate(names[0]);
    } while (files->Next());
    // The cursor now stands on the last file, which is the one page 402 shows if it is opened from
    // here.
    return 404;
}

namespace {

class TAFGGeneralPropertyPage : public TToolOptionsPage<TNewOptions> {
public:
    TAFGGeneralPropertyPage(TAbsOptionsPropertySheet* sheet, TNewOptions* options)
        : TToolOptionsPage(sheet, 410, options)
    {}

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        // The exchange runs both ways: it fills the check boxes from the options, and the options
        // from the check boxes when the page is saved.
        DDX_Check(pDX, 100, options->CloseAfterGenerating);
        DDX_Check(pDX, 101, options->AutoSelectTemplate);
        DDX_Check(pDX, 102, options->EditAfterGenerating);
        DDX_Check(pDX, 103, options->MinimizeAfterGenerating);
        DDX_Check(pDX, 104, options->AlwaysOnTop);
    }
};

class TAFGFilesPropertyPage : public TToolOptionsPage<TNewOptions> {
public:
    TAFGFilesPropertyPage(TAbsOptionsPropertySheet* sheet, TNewOptions* options) : TToolOptionsPage(sheet, 411, options)
    {}

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        // DDX_Radio takes the first button of a group and exchanges the position of the chosen
        // one, counted from 0.
        DDX_Radio(pDX, 300, options->OverwriteExisting);
        DDX_Radio(pDX, 200, options->CreateOutputDir);
        TDataExchange dx(pDX, GetSystem());
        // DDX_Text works on a std::string here, so the path is copied out and back. While the page
        // is being filled, this writes the same path back.
        std::string path = static_cast<const char*>(options->TemplatePath);
        DDX_Text(pDX, 400, path);
        options->TemplatePath = path.c_str();
    }
};

}  // namespace

// Both pages are handed the caller's own options object. Page 401 passes the wizard's options, the
// same ones that PageAfterTargets and SetOnTopStatus read.
TAFGOptionsPropertySheet::TAFGOptionsPropertySheet(CWnd* parent, TSystem* system, TNewOptions* options, int flags)
    : TAbsOptionsPropertySheet(parent, system, "AFG Options", options, flags)
{
    RegisterPage(new TAFGGeneralPropertyPage(this, options));
    RegisterPage(new TAFGFilesPropertyPage(this, options));
}
