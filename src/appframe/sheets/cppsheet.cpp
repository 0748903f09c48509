/*
 * Fills the code generator's option sheet with six pages that edit one shared `TCppOptions`. Each
 * page's `DoDataExchange` serves both directions: the same calls load the controls from the
 * options and, on saving, store the controls back. The numbers in those calls are control ids of
 * the page's own dialog, so 100 is a different field on each page. The namespace alone goes
 * through a working copy, because it is cleaned before it is stored; the other fields are bound
 * straight to the options.
 */
#include "appframe/sheets/cppsheet.h"

#include <vector>

#include "appframe/dialogs/ddx.h"
#include "codegen/cppoptions.h"
#include "kernel/profile.h"
#include "kernel/system.h"
#include "model/declnorm.h"
#include "ui/combobox.h"

TCppOptionsPropertySheet::TCppOptionsPropertySheet(CWnd* parent, TSystem* system, TCppOptions* options, int flags)
    : TAbsOptionsPropertySheet(parent, system, "Code Generator", options, flags)
{
    RegisterPage(new TCppGeneralPropertyPage(this, options));
    RegisterPage(new TCppFilesPropertyPage(this, options));
    RegisterPage(new TCppIncludePropertyPage(this, options));
    RegisterPage(new TCppCommentPropertyPage(this, options));
    RegisterPage(new TCppCodePropertyPage(this, options));
    RegisterPage(new TCppMemCheckPropertyPage(this, options));
}

// --- General ------------------------------------------------------------------

TCppGeneralPropertyPage::TCppGeneralPropertyPage(TAbsOptionsPropertySheet* sheet, TCppOptions* options)
    : TCppOptionsPage(sheet, 116, options), namespaceText(options->Namespace)
{}

TCppGeneralPropertyPage::~TCppGeneralPropertyPage() = default;

// Null counts as an empty text. Blanks go before colons because they may enclose them: " ::a b:: "
// becomes "::a b::", then "a b", then "a_b". With the order reversed, the outer blanks would
// shield the colons from the second trim.
String TCppGeneralPropertyPage::CleanNamespace(const char* text)
{
    String value(text != nullptr ? text : "");
    value.Trim(TrimBoth, ' ');
    value.Trim(TrimBoth, ':');
    // `NormalizeIdentifier` edits the text in place, so it gets a writable copy. The + 1 takes in
    // the terminating zero, so that even an empty text gives a buffer of one byte.
    std::vector<char> buffer(value.c_str(), value.c_str() + value.Len() + 1);
    NormalizeIdentifier(buffer.data(), '_');
    return String(buffer.data());
}

void TCppGeneralPropertyPage::DoDataExchange(CDataExchange* pDX)
{
    TDataExchange dx(pDX, GetSystem());
    DDX_Check(pDX, 100, options->GenHeader);
    DDX_Check(pDX, 101, options->GenSource);
    DDX_Check(pDX, 102, options->GenFracture);
    DDX_Check(pDX, 103, options->MarkReadOnly);
    DDX_Check(pDX, 107, options->ModifiedOnly);
    DDX_Check(pDX, 108, options->OutOfLineInlines);
    DDX_CBStringWithHistory(dx, 109, namespaceText, "_Namespace", 0);
    // The history is updated here, after the cleaning, and not by the exchange above; otherwise it
    // would collect the text as typed instead of the namespace as stored.
    if (dx.IsSaving()) {
        namespaceText = CleanNamespace(namespaceText.c_str());
        DDX_UpdateHistory(dx, namespaceText.c_str());
        options->Namespace = namespaceText;
    }
}

// --- Files ----------------------------------------------------------------------

TCppFilesPropertyPage::TCppFilesPropertyPage(TAbsOptionsPropertySheet* sheet, TCppOptions* options)
    : TCppOptionsPage(sheet, 119, options)
{}

TCppFilesPropertyPage::~TCppFilesPropertyPage() = default;

void TCppFilesPropertyPage::DoDataExchange(CDataExchange* pDX)
{
    TDataExchange dx(pDX, GetSystem());
    DDX_Radio(pDX, 100, options->OverwriteModified);
    DDX_Radio(pDX, 103, options->CreateOutputDir);
    DDX_CBStringWithHistory(dx, 106, options->FractureDir, "_FractureDir", 1);
    // Both extensions are character arrays inside the options, so their sizes go along as the
    // limit. `sizeof` gives that limit only while they stay arrays; for a pointer it would be the
    // pointer's own size.
    DDX_Text(pDX, 107, options->HeaderExt, sizeof options->HeaderExt);
    DDX_Text(pDX, 108, options->SourceExt, sizeof options->SourceExt);
    DDX_Check(pDX, 109, options->UnixFormat);
    DDX_Check(pDX, 110, options->LowerCaseFileNames);
    DDX_Check(pDX, 111, options->LowerCaseIncludes);
}

// --- Include Files -----------------------------------------------------------------

TCppIncludePropertyPage::TCppIncludePropertyPage(TAbsOptionsPropertySheet* sheet, TCppOptions* options)
    : TCppOptionsPage(sheet, 120, options)
{}

TCppIncludePropertyPage::~TCppIncludePropertyPage() = default;

void TCppIncludePropertyPage::DoDataExchange(CDataExchange* pDX)
{
    TDataExchange dx(pDX, GetSystem());
    TProfile* profile = GetEnumProfile();
    DDX_CBEnum(pDX, 100, options->ClassHeaderStyle, profile);
    DDX_CBEnum(pDX, 101, options->ClassHeaderPathFormat, profile);
    DDX_Check(pDX, 102, options->ClassHeaderSystemDelims);
    DDX_CBStringWithHistory(dx, 103, options->StdInclude, "_StdInc", 1);
    DDX_CBEnum(pDX, 104, options->StdIncludeStyle, profile);
    DDX_Check(pDX, 105, options->StdIncludeSystemDelims);
    DDX_CBEnum(pDX, 106, options->DefaultIncludeStyle, profile);
    // Needed only when the controls are loaded, and only after the exchange of combo box 106,
    // since the entry to drop is searched for in that box's list.
    if (!pDX->m_bSaveAndValidate)
        RemoveDefaultStyle();
    DDX_Radio(pDX, 109, options->NormalDelims);
    DDX_Radio(pDX, 107, options->SystemDelims);
}

// The style that means "the default" cannot be the default itself.
void TCppIncludePropertyPage::RemoveDefaultStyle()
{
    // The number of the style enumeration in the profile; its value 1 is the entry that is taken
    // out of the list.
    constexpr int kCondStyleList = 3;
    TProfile* profile = GetEnumProfile();
    auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(106));
    if (profile == nullptr || combo == nullptr)
        return;
    char name[128] = "";
    // A profile without this enumeration value leaves the list whole. The error is cleared so that
    // this harmless miss does not stay behind in the shared profile.
    if (!profile->MapEnum(kCondStyleList, 1, name, sizeof name)) {
        profile->ClearError();
        return;
    }
    // The name as the enumeration spells it, case included.
    int at = FindExactEntry(*combo, name);
    // An entry that is not in the list is no failure: there is nothing to delete then.
    if (at != CB_ERR)
        combo->DeleteString(static_cast<UINT>(at));
}

// --- Comments --------------------------------------------------------------------------

TCppCommentPropertyPage::TCppCommentPropertyPage(TAbsOptionsPropertySheet* sheet, TCppOptions* options)
    : TCppOptionsPage(sheet, 118, options)
{}

TCppCommentPropertyPage::~TCppCommentPropertyPage() = default;

void TCppCommentPropertyPage::DoDataExchange(CDataExchange* pDX)
{
    TDataExchange dx(pDX, GetSystem());
    // One column of check boxes for each kind of output file, in the order of the dialog: header,
    // source, fracture.
    LONG32* columns[] = {options->HeaderComments, options->SourceComments, options->FractureComments};
    // The id follows from the place in the grid: column 1, row 2 is 100 + 10 + 2 = 112. The step
    // of 10 leaves room for ten rows a column, so a `CMT_COUNT` above 10 would make the columns
    // overlap and the last one run into 130, the legal template.
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < CMT_COUNT; ++row)
            DDX_Check(pDX, 100 + 10 * column + row, columns[column][row]);
    DDX_CBTemplateName(dx, 130, options->LegalTemplate, "legal");
    DDX_Check(pDX, 140, options->CStyleComments);
}

// --- Style ---------------------------------------------------------------------------------

TCppCodePropertyPage::TCppCodePropertyPage(TAbsOptionsPropertySheet* sheet, TCppOptions* options)
    : TCppOptionsPage(sheet, 117, options)
{}

TCppCodePropertyPage::~TCppCodePropertyPage() = default;

void TCppCodePropertyPage::DoDataExchange(CDataExchange* pDX)
{
    TDataExchange dx(pDX, GetSystem());
    // The call type is a character array and passes its size, unlike the class modifier on the
    // next line, which needs none.
    DDX_CBStringWithHistory(dx, 101, options->DefaultCallType, sizeof options->DefaultCallType, "_CallType", 1);
    DDX_CBStringWithHistory(dx, 106, options->DefaultClassModifier, "_ClassModifier", 1);
    DDX_Text(pDX, 102, options->DividerWidth);
    DDX_Text(pDX, 103, options->IndentSize);
    DDX_Text(pDX, 104, options->LineCommentColumn);
    DDX_Text(pDX, 105, options->TabSize);
    DDX_Check(pDX, 107, options->ClassDefMacro);
    DDX_Check(pDX, 108, options->UseTabs);
    DDX_Check(pDX, 109, options->DefineClassSymbols);
    DDX_Check(pDX, 110, options->InheritedTypedef);
    DDX_Check(pDX, 112, options->UseLineDrawingChars);
    DDX_Check(pDX, 113, options->VoidParmList);
}

// --- MemCheck ----------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(TCppMemCheckPropertyPage, TPropertyPage)
ON_BN_CLICKED(104, OnControlPanel)
END_MESSAGE_MAP()

TCppMemCheckPropertyPage::TCppMemCheckPropertyPage(TAbsOptionsPropertySheet* sheet, TCppOptions* options)
    : TCppOptionsPage(sheet, 148, options)
{}

TCppMemCheckPropertyPage::~TCppMemCheckPropertyPage() = default;

// The base class comes first, as the controls must exist before they are disabled or given a text.
BOOL TCppMemCheckPropertyPage::OnInitDialog()
{
    TCppOptionsPage::OnInitDialog();
    constexpr int kNotInstalled = 410;
    constexpr int kInstalled = 411;
    int installed = memCheck.Kind() >= 1;
    // Control 100 is not in this list: it carries the message that tells whether the tool is
    // there.
    if (!installed)
        for (int id : {101, 102, 103, 104})
            EnableChild(id, FALSE);
    SetDlgItemText(100, TResString(installed ? kInstalled : kNotInstalled, GetSystem()).c_str());
    return TRUE;
}

// The exchange runs whether or not the tool is installed; being installed decides only which
// controls the user can reach.
void TCppMemCheckPropertyPage::DoDataExchange(CDataExchange* pDX)
{
    TDataExchange dx(pDX, GetSystem());
    DDX_Check(pDX, 101, options->GenMemCheck);
    DDX_CBTemplateName(dx, 102, options->MemCheckTemplate, "MemCheck");
}

void TCppMemCheckPropertyPage::OnControlPanel()
{
    // A failure is reported only when the utility holds an error and there is a system to show it;
    // otherwise the click ends silently.
    if (!memCheck.ExecControlPanel() && memCheck.Error() && GetSystem() != nullptr)
        GetSystem()->ErrorMsg(memCheck);
}
