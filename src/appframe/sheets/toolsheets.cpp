/*
 * Supplies the option sheets for the tools, the message reporting and the two desktops. A sheet's
 * constructor hands the caller's options object to its base and to the pages it registers, so they
 * work on the same fields and the object must outlive them. A page's DoDataExchange serves both
 * directions, from fields to controls and back, while the browse and delete-class handlers change
 * controls and leave the fields to the next exchange. Loading and saving are left to the base
 * sheet.
 */
#include "appframe/sheets/toolsheets.h"

#include <string>

#include "appframe/dialogs/ddx.h"
#include "appframe/dialogs/espdialog.h"
#include "codegen/cppoptions.h"
#include "codegen/tooloptions.h"
#include "kernel/espoptions.h"
#include "kernel/pathname.h"
#include "kernel/profile.h"
#include "kernel/system.h"
#include "model/dxwriter.h"
#include "model/turnover.h"
#include "model/vcsengine.h"

namespace {

// The user-interface strings of the browse buttons.
enum : int {
    kTitleCheckInComment = 57,
    kTitleMessageLog = 60,
    kTitleFileList = 61,
    kFilterCheckInComment = 323,
    kFilterMessageLog = 325,
    kFilterFileList = 326,
    kExtLog = 357,
    kExtFileList = 358,
    kExtText = 361,
};

// The message dialog's "&Options..." opens the message sheet.
const bool kMessageSheetInstalled = [] {
    // This runs while the constant is initialised, normally before the program's entry point, so
    // it must not depend on objects that other source files initialise in the same way. The
    // callback lets the message dialog open the sheet without knowing its class.
    TESPMessageDialog::SetOptionsSheet([](CWnd* parent, TSystem* system, TESPOptions* options, int flags) {
        TESPOptionsPropertySheet sheet(parent, system, options, flags);
        return sheet.DoModal();
    });
    return true;
}();

}  // namespace

// --- capture ------------------------------------------------------------------

TCaptureGeneralPropertyPage::TCaptureGeneralPropertyPage(
    TAbsOptionsPropertySheet* sheet, TCaptureOptions* options, int fleetIntake)
    : TToolOptionsPage(sheet, fleetIntake ? 135 : 134, options), fleetIntake(fleetIntake)
{}

void TCaptureGeneralPropertyPage::DoDataExchange(CDataExchange* pDX)
{
    // The constructor picks template 135 for fleetIntake and 134 otherwise. With 135, boxes 100
    // and 101 stay out of the exchange, so CaptureHeader and CaptureSource keep the values they
    // had.
    if (!fleetIntake) {
        DDX_Check(pDX, 100, options->CaptureHeader);
        DDX_Check(pDX, 101, options->CaptureSource);
    }
    DDX_Check(pDX, 102, options->ModifiedOnly);
    DDX_Check(pDX, 103, options->ImportIntoDatabase);
    DDX_Check(pDX, 104, options->UpdateTimestamps);
}

TCaptureDXFilePropertyPage::TCaptureDXFilePropertyPage(TAbsOptionsPropertySheet* sheet, TCaptureOptions* options)
    : TToolOptionsPage(sheet, 136, options)
{}

void TCaptureDXFilePropertyPage::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, 106, options->CaptureFile);
    // DDX_Radio names the first button of a group and transfers the zero-based position of the
    // checked button, not its id. Reordering the buttons in the template would therefore change
    // what a stored value means.
    DDX_Radio(pDX, 110, options->OverwriteExisting);
    DDX_Radio(pDX, 107, options->CreateOutputDir);
    DDX_Check(pDX, 113, options->DeleteOnImport);
}

TCaptureOptionsPropertySheet::TCaptureOptionsPropertySheet(
    CWnd* parent, TSystem* system, TCaptureOptions* options, int flags)
    : TAbsOptionsPropertySheet(parent, system, "Capture", options, flags)
{
    // UseFleetIntakeTool is asked once, at construction, and settles the template of the first
    // page. The pages are not deleted here because RegisterPage hands them to the sheet.
    RegisterPage(new TCaptureGeneralPropertyPage(this, options, TCaptureOptions::UseFleetIntakeTool(system)));
    RegisterPage(new TCaptureDXFilePropertyPage(this, options));
}

// --- source editor ---------------------------------------------------------------

BEGIN_MESSAGE_MAP(TEditorGeneralPropertyPage, TPropertyPage)
ON_BN_CLICKED(105, OnEditorSetup)
END_MESSAGE_MAP()

TEditorGeneralPropertyPage::TEditorGeneralPropertyPage(TAbsOptionsPropertySheet* sheet, TEditorOptions* options)
    : TToolOptionsPage(sheet, 133, options)
{}

void TEditorGeneralPropertyPage::DoDataExchange(CDataExchange* pDX)
{
    DDX_Check(pDX, 101, options->HeaderFiles);
    DDX_Check(pDX, 102, options->SourceFiles);
    DDX_Check(pDX, 100, options->CheckTimestamps);
    DDX_Check(pDX, 103, options->WarnMissing);
}

void TEditorGeneralPropertyPage::OnEditorSetup()
{
    TSystem* system = GetSystem();
    // A nonzero result means success. After a failure the reason is read from the system object
    // itself, which is why it is also what ErrorMsg receives below.
    if (system == nullptr || system->SetupEditorSubSystem())
        return;
    // The user's own cancel needs no message.
    if (system->Status() == ESP_CANCELED)
        system->ClearError();
    else
        system->ErrorMsg(*system);
}

TEditorOptionsPropertySheet::TEditorOptionsPropertySheet(
    CWnd* parent, TSystem* system, TEditorOptions* options, int flags)
    : TAbsOptionsPropertySheet(parent, system, "Source Editor", options, flags)
{
    RegisterPage(new TEditorGeneralPropertyPage(this, options));
}

// --- message reporting ---------------------------------------------------------------

BEGIN_MESSAGE_MAP(TESPGeneralPropertyPage, TPropertyPage)
ON_BN_CLICKED(107, OnBrowse)
ON_BN_CLICKED(105, OnPurge)
END_MESSAGE_MAP()

TESPGeneralPropertyPage::TESPGeneralPropertyPage(TAbsOptionsPropertySheet* sheet, TESPOptions* options)
    : TToolOptionsPage(sheet, 142, options)
{}

void TESPGeneralPropertyPage::DoDataExchange(CDataExchange* pDX)
{
    TProfile* profile = GetEnumProfile();
    DDX_Check(pDX, 100, options->QuietMode);
    // DDX_CBEnum is given a local of the enumeration type, and the level is written back after the
    // exchange. When the page is read this stores the user's choice; if the exchange throws, the
    // old level stays in place.
    auto error = static_cast<ERRORLEVEL>(options->ErrorLevel());
    DDX_CBEnum(pDX, 101, error, profile);
    options->ErrorLevel() = error;
    auto warning = static_cast<WARNINGLEVEL>(options->WarningLevel());
    DDX_CBEnum(pDX, 102, warning, profile);
    options->WarningLevel() = warning;
    auto info = static_cast<INFOLEVEL>(options->InfoLevel());
    DDX_CBEnum(pDX, 103, info, profile);
    options->InfoLevel() = info;
    DDX_Check(pDX, 104, options->LogToFile);
    DDX_Text(pDX, 106, options->LogFile);
}

void TESPGeneralPropertyPage::OnBrowse()
{
    // The chosen name goes into control 106, and LogFile follows at the next exchange. The result
    // is ignored because a cancelled choice leaves nothing to do.
    BrowseForFile(*this, GetSystem(), 106, kTitleMessageLog, kFilterMessageLog, kExtLog);
}

// Deletes the file named in the field (which may differ from the options')
// after the user agreed.
void TESPGeneralPropertyPage::OnPurge()
{
    std::string name = GetDlgItemText(106);
    TPathname file(name.c_str());
    // An empty field or a missing file ends the handler before the user is asked anything.
    if (name.empty() || !file.Exists())
        return;
    std::string question = "Are you sure you want to delete the logfile \"*\"?";
    // The search resumes behind the inserted name, so a name that itself contains an asterisk
    // cannot make the loop run forever. With "esp.log" (7 characters) the placeholder at index 45
    // is replaced, the search goes on at 52, finds nothing and ends.
    for (std::size_t at = question.find('*'); at != std::string::npos; at = question.find('*', at + name.size()))
        question.replace(at, 1, name);
    if (AfxMessageBox(question.c_str(), MB_YESNO | MB_ICONQUESTION, this) != IDYES)
        return;
    // The file goes at once, so cancelling the sheet later does not bring it back. Delete runs
    // with or without a system, which is needed only to show the error.
    if (!file.Delete() && GetSystem() != nullptr)
        GetSystem()->ErrorMsg(file);
}

TESPOptionsPropertySheet::TESPOptionsPropertySheet(CWnd* parent, TSystem* system, TESPOptions* options, int flags)
    : TAbsOptionsPropertySheet(parent, system, "Message Reporting", options, flags)
{
    RegisterPage(new TESPGeneralPropertyPage(this, options));
}

// --- export --------------------------------------------------------------------------------

TExportGeneralPropertyPage::TExportGeneralPropertyPage(TAbsOptionsPropertySheet* sheet, TExportOptions* options)
    : TToolOptionsPage(sheet, 126, options)
{}

// Negates the fields in place. For 0 and 1 a second call undoes the first, so calls must come in
// pairs; a further "Suppress" box needs its field added here too.
void TExportGeneralPropertyPage::InvertSuppressed()
{
    options->IncludeCreation = !options->IncludeCreation;
    options->IncludeOwner = !options->IncludeOwner;
    options->IncludeStage = !options->IncludeStage;
}

void TExportGeneralPropertyPage::DoDataExchange(CDataExchange* pDX)
{
    TDataExchange dx(pDX, GetSystem());
    TProfile* profile = GetEnumProfile();
    DDX_CBStringWithHistory(dx, 106, options->OutputFile, "_ExportFile", 1);
    DDX_Radio(pDX, 100, options->Overwrite);
    DDX_Radio(pDX, 103, options->CreateDirectory);
    DDX_Check(pDX, 107, options->ExportByName);
    // The boxes say "Suppress": they show the negation of the fields.
    InvertSuppressed();
    // For example, IncludeOwner at 1 becomes 0 before the exchange, so box 111 is shown clear, and
    // the second inversion makes it 1 again. If the user ticks the box, the exchange reads 1 and
    // the inversion stores 0.
    try {
        DDX_Check(pDX, 110, options->IncludeCreation);
        DDX_Check(pDX, 111, options->IncludeOwner);
        DDX_Check(pDX, 112, options->IncludeStage);
    } catch (...) {
        // An exchange can be left by an exception; without this step the fields would stay negated
        // and the next exchange would show the boxes the wrong way round.
        InvertSuppressed();
        throw;
    }
    InvertSuppressed();
    DDX_CBEnum(pDX, 108, options->ExistAction, profile);
    DDX_CBEnum(pDX, 109, options->NoExistAction, profile);
}

TExportOptionsPropertySheet::TExportOptionsPropertySheet(
    CWnd* parent, TSystem* system, TExportOptions* options, int flags)
    : TAbsOptionsPropertySheet(parent, system, "Export", options, flags)
{
    RegisterPage(new TExportGeneralPropertyPage(this, options));
}

// --- file list -------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(TFileListGeneralPropertyPage, TPropertyPage)
ON_BN_CLICKED(101, OnBrowse)
END_MESSAGE_MAP()

TFileListGeneralPropertyPage::TFileListGeneralPropertyPage(TAbsOptionsPropertySheet* sheet, TFileListOptions* options)
    : TToolOptionsPage(sheet, 138, options)
{}

void TFileListGeneralPropertyPage::DoDataExchange(CDataExchange* pDX)
{
    TDataExchange dx(pDX, GetSystem());
    DDX_CBStringWithHistory(dx, 100, options->OutputFile, "_FileList", 1);
    DDX_CBEnum(pDX, 102, options->PathFormat, GetEnumProfile());
    DDX_Check(pDX, 103, options->IncludeDxFiles);
    DDX_Check(pDX, 104, options->IncludeSourceFiles);
    DDX_Check(pDX, 105, options->IncludeHeaderFiles);
    DDX_Check(pDX, 106, options->IncludeComments);
    // Two groups start at 108 and 111, and positions count from zero in each, so button 108 stores
    // 0 in OverwriteOutput and button 111 stores 0 in CreateOutputDir.
    DDX_Radio(pDX, 108, options->OverwriteOutput);
    DDX_Radio(pDX, 111, options->CreateOutputDir);
}

void TFileListGeneralPropertyPage::OnBrowse()
{
    BrowseForFile(*this, GetSystem(), 100, kTitleFileList, kFilterFileList, kExtFileList);
}

TFileListOptionsPropertySheet::TFileListOptionsPropertySheet(
    CWnd* parent, TSystem* system, TFileListOptions* options, int flags)
    : TAbsOptionsPropertySheet(parent, system, "File List Generator", options, flags)
{
    RegisterPage(new TFileListGeneralPropertyPage(this, options));
}

// --- turnover ----------------------------------------------------------------------------------

TTurnoverGeneralPropertyPage::TTurnoverGeneralPropertyPage(TAbsOptionsPropertySheet* sheet, TTurnoverOptions* options)
    : TToolOptionsPage(sheet, 128, options)
{}

void TTurnoverGeneralPropertyPage::DoDataExchange(CDataExchange* pDX)
{
    // TargetStage is the position of the checked button in the group, so a button inserted before
    // others would shift the stages they stand for.
    DDX_Radio(pDX, 100, options->TargetStage);
    DDX_Check(pDX, 105, options->VerifyStageSequence);
    DDX_Check(pDX, 106, options->VerifyVersionOnPromotion);
    DDX_Check(pDX, 107, options->VerifyVersionOnDemotion);
}

TTurnoverOptionsPropertySheet::TTurnoverOptionsPropertySheet(
    CWnd* parent, TSystem* system, TTurnoverOptions* options, int flags)
    : TAbsOptionsPropertySheet(parent, system, "Turnover", options, flags)
{
    RegisterPage(new TTurnoverGeneralPropertyPage(this, options));
}

// --- version control -----------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(TCheckInGeneralPropertyPage, TPropertyPage)
ON_BN_CLICKED(106, OnBrowse)
END_MESSAGE_MAP()

TCheckInGeneralPropertyPage::TCheckInGeneralPropertyPage(TAbsOptionsPropertySheet* sheet, TVCSOptions* options)
    : TToolOptionsPage(sheet, 129, options)
{}

BOOL TCheckInGeneralPropertyPage::OnInitDialog()
{
    TToolOptionsPage::OnInitDialog();
    // Tracking attaches to controls of the page, so it has to wait until the dialog has been
    // created.
    tracking[0].StartTracking(104, 102, this);
    tracking[1].StartTracking(105, 103, this);
    // Control 106 is the browse button. Moving to it checks button 103, just as entering the file
    // field 105 does.
    tracking[2].StartTracking(106, 103, this);
    return TRUE;
}

void TCheckInGeneralPropertyPage::DoDataExchange(CDataExchange* pDX)
{
    // With the buttons in id order, 102 is stored as 2 (the short comment) and 103 as 3 (the
    // comment file). Both texts are exchanged whichever button is checked, so the unused one is
    // kept as well.
    DDX_Radio(pDX, 100, options->CheckInComment);
    DDX_Text(pDX, 104, options->ShortComment);
    DDX_Text(pDX, 105, options->CommentFile);
    DDX_Text(pDX, 107, options->ModsKeyword);
}

void TCheckInGeneralPropertyPage::OnBrowse()
{
    BrowseForFile(*this, GetSystem(), 105, kTitleCheckInComment, kFilterCheckInComment, kExtText);
}

TCheckOutGeneralPropertyPage::TCheckOutGeneralPropertyPage(TAbsOptionsPropertySheet* sheet, TVCSOptions* options)
    : TToolOptionsPage(sheet, 130, options)
{}

BOOL TCheckOutGeneralPropertyPage::OnInitDialog()
{
    TToolOptionsPage::OnInitDialog();
    // Pairs 104 with 101, 105 with 102 and 106 with 103, so both id ranges must stay consecutive.
    // Button 100 has no field to track.
    for (int i = 0; i < 3; ++i)
        tracking[i].StartTracking(104 + i, 101 + i, this);
    return TRUE;
}

void TCheckOutGeneralPropertyPage::DoDataExchange(CDataExchange* pDX)
{
    DDX_Radio(pDX, 100, options->CheckOutRevision);
    DDX_Text(pDX, 104, options->RevisionNumber);
    DDX_Text(pDX, 105, options->VersionLabel);
    DDX_Text(pDX, 106, options->CustomRevision);
}

BEGIN_MESSAGE_MAP(TDestroyGeneralPropertyPage, TPropertyPage)
ON_BN_CLICKED(102, OnDeleteClass)
END_MESSAGE_MAP()

TDestroyGeneralPropertyPage::TDestroyGeneralPropertyPage(TAbsOptionsPropertySheet* sheet, TVCSOptions* options)
    : TToolOptionsPage(sheet, 131, options)
{}

void TDestroyGeneralPropertyPage::DoDataExchange(CDataExchange* pDX)
{
    DDX_Check(pDX, 100, options->DeleteSource);
    DDX_Check(pDX, 101, options->DeleteVersionInfo);
    // Filling the box from DeleteClass is not a click, so OnDeleteClass does not run and the
    // stored combination is shown as it is.
    DDX_Check(pDX, 102, options->DeleteClass);
    DDX_Check(pDX, 103, options->DeleteQuickDoc);
}

// A class gone from the database keeps its sources, loses its version
// history and its Quick Doc help.
void TDestroyGeneralPropertyPage::OnDeleteClass()
{
    // Clearing the box leaves the other three alone; their earlier state is not restored.
    if (!GetDlgItemCheck(102))
        return;
    // The other boxes are only preset: the user may still change them, and the fields take what is
    // set at the next exchange.
    SetDlgItemCheck(100, 0);
    SetDlgItemCheck(101, 1);
    SetDlgItemCheck(103, 1);
}

// The page needs no more than the fields of TVCSOptions, so an options type derived from it can be
// edited here too.
TCheckInOptionsPropertySheet::TCheckInOptionsPropertySheet(
    CWnd* parent, TSystem* system, TVCSOptions* options, int flags)
    : TAbsOptionsPropertySheet(parent, system, "Check-In", options, flags)
{
    RegisterPage(new TCheckInGeneralPropertyPage(this, options));
}

TCheckOutOptionsPropertySheet::TCheckOutOptionsPropertySheet(
    CWnd* parent, TSystem* system, TVCSOptions* options, int flags)
    : TAbsOptionsPropertySheet(parent, system, "Check-Out", options, flags)
{
    RegisterPage(new TCheckOutGeneralPropertyPage(this, options));
}

TDestroyOptionsPropertySheet::TDestroyOptionsPropertySheet(
    CWnd* parent, TSystem* system, TVCSOptions* options, int flags)
    : TAbsOptionsPropertySheet(parent, system, "Destroy", options, flags)
{
    RegisterPage(new TDestroyGeneralPropertyPage(this, options));
}

// --- desktops ----------------------------------------------------------------------------------------

TClassComposerGeneralPropertyPage::TClassComposerGeneralPropertyPage(
    TAbsOptionsPropertySheet* sheet, TClassComposerOptions* options)
    : TToolOptionsPage(sheet, 145, options)
{}

void TClassComposerGeneralPropertyPage::DoDataExchange(CDataExchange* pDX)
{
    DDX_Check(pDX, 100, options->SaveDesktop);
    DDX_Check(pDX, 101, options->RestoreDesktop);
    DDX_RadioIndex(pDX, 102, options->TreeExpansion, 3);
}

TClassComposerAdvancedPropertyPage::TClassComposerAdvancedPropertyPage(
    TAbsOptionsPropertySheet* sheet, TClassComposerOptions* options)
    : TToolOptionsPage(sheet, 146, options)
{}

void TClassComposerAdvancedPropertyPage::DoDataExchange(CDataExchange* pDX)
{
    DDX_Check(pDX, 110, options->AdvancedInspectorMenus);
    DDX_Check(pDX, 111, options->SyncExternalEdits);
    DDX_RadioIndex(pDX, 120, options->BypassCommandOptions, 2);
    DDX_RadioIndex(pDX, 122, options->ProcessAllOpenClasses, 2);
}

TClassComposerOptionsPropertySheet::TClassComposerOptionsPropertySheet(
    CWnd* parent, TSystem* system, TClassComposerOptions* options, int flags)
    : TAbsOptionsPropertySheet(parent, system, "Class Composer Desktop", options, flags)
{
    // Both pages edit the same object but share no field, so neither can overwrite what the other
    // has stored.
    RegisterPage(new TClassComposerGeneralPropertyPage(this, options));
    RegisterPage(new TClassComposerAdvancedPropertyPage(this, options));
}

TClassFoundryGeneralPropertyPage::TClassFoundryGeneralPropertyPage(
    TAbsOptionsPropertySheet* sheet, TClassFoundryOptions* options)
    : TToolOptionsPage(sheet, 147, options)
{}

void TClassFoundryGeneralPropertyPage::DoDataExchange(CDataExchange* pDX)
{
    DDX_Check(pDX, 100, options->SaveDesktop);
    DDX_Check(pDX, 101, options->RestoreDesktop);
    DDX_Check(pDX, 105, options->RestoreSelections);
    // Control ids are local to a template, so 120 here does not clash with the 120 of the
    // composer's advanced page, which fills a different options object.
    DDX_RadioIndex(pDX, 120, options->BypassCommandOptions, 2);
}

TClassFoundryOptionsPropertySheet::TClassFoundryOptionsPropertySheet(
    CWnd* parent, TSystem* system, TClassFoundryOptions* options, int flags)
    : TAbsOptionsPropertySheet(parent, system, "Class Foundry Desktop", options, flags)
{
    RegisterPage(new TClassFoundryGeneralPropertyPage(this, options));
}
