/*
 * Builds the option sheets of the RTF documentation, the class web and custom help. The pages of a
 * sheet share one options object and mostly move it to and from the controls in `DoDataExchange`,
 * the same calls serving both directions. The font page and the help configuration page instead
 * change the options at once, in their handlers, and use `filling` to ignore the notifications
 * that their own updates cause. The configuration page also notes in its sheet an entry that was
 * typed but not added, and the sheet's OK asks about it before closing.
 */
#include "appframe/sheets/docsheets.h"

#include <string>

#include "appframe/dialogs/ddx.h"
#include "appframe/dialogs/filedialogs.h"
#include "codegen/helpconfig.h"
#include "docgen/htmloptions.h"
#include "docgen/rtfoptions.h"
#include "kernel/ascii.h"
#include "kernel/help.h"
#include "kernel/pathname.h"
#include "kernel/system.h"
#include "ui/combobox.h"
#include "ui/commdlg.h"
#include "ui/ctlcolor.h"
#include "ui/fontenum.h"
#include "ui/listbox.h"

namespace {

// The user-interface strings of the browse buttons and labels.
enum : int {
    kTitleHelpFile = 56,
    kTitleTextFile = 62,
    kTitleHelpCompiler = 63,
    kTitleWordProcessor = 64,
    kFilterHelpFile = 322,
    kFilterTextFile = 327,
    kFilterProgram = 328,
    kExtHelp = 354,
    kExtRtf = 356,
    kExtDoc = 359,
    kExtProgram = 360,
};

// Null when the page has no such control or the control is of another kind, so the result is
// tested before use. `ListOf` does the same for list boxes.
CComboBox* ComboOf(const CDialog& page, int id)
{
    return dynamic_cast<CComboBox*>(page.GetDlgItem(id));
}

CListBox* ListOf(const CDialog& page, int id)
{
    return dynamic_cast<CListBox*>(page.GetDlgItem(id));
}

// A required combo box of history `history`: the value must not be blank,
// and only a valid one joins the history.
void RequiredWithHistory(TDataExchange& dx, int id, String& value, const char* history)
{
    // The order matters: the exchange leaves the history alone, the check then rejects a blank
    // value, and only what passed it reaches the history.
    DDX_CBStringWithHistory(dx, id, value, history, 0);
    DDV_Required(dx, value.c_str());
    DDX_UpdateHistory(dx, value.c_str());
}

// The descriptions of the help files, in order, into list `list`.
void FillHelpList(CListBox* list, THelpConfigOptions* options)
{
    if (list == nullptr)
        return;
    // Drawing is off while the list is rebuilt, which avoids flicker. The reset also drops the
    // selection, so callers must bring the buttons that depend on it up to date.
    list->SetRedraw(FALSE);
    list->ResetContent();
    // Position -1 appends, so the rows keep the order of the options.
    for (int i = 0; i < options->GetNumHelpfiles(); ++i)
        list->InsertString(-1, options->GetDescription(i).c_str());
    list->SetRedraw(TRUE);
}

// The index in `options` of the help entry selected in `list`, or -1.
int SelectedHelpEntry(const CListBox* list, THelpConfigOptions* options)
{
    // The entry is looked up by its text and not by its row, so the description acts as the key of
    // a help file.
    int selected = list != nullptr ? list->GetCurSel() : LB_ERR;
    if (selected == LB_ERR)
        return -1;
    std::string description;
    list->GetText(selected, description);
    return options->FindDesc(description.c_str());
}

// The file of the help entry selected in `list`, or empty.
String SelectedHelpFile(const CListBox* list, THelpConfigOptions* options)
{
    int at = SelectedHelpEntry(list, options);
    return at >= 0 ? options->GetFile(at) : String();
}

}  // namespace

// --- RTF General -----------------------------------------------------------------

BEGIN_MESSAGE_MAP(TRTFGeneralPropertyPage, TPropertyPage)
ON_BN_CLICKED(109, OnOnline)
ON_BN_CLICKED(110, OnPrinted)
END_MESSAGE_MAP()

TRTFGeneralPropertyPage::TRTFGeneralPropertyPage(TAbsOptionsPropertySheet* sheet, TRTFOptions* options)
    : TDocOptionsPage(sheet, 111, options)
{}

void TRTFGeneralPropertyPage::DoDataExchange(CDataExchange* pDX)
{
    DDX_Radio(pDX, 109, options->onlineTarget, 1);
    DDX_Check(pDX, 100, options->genRTF);
    DDX_Check(pDX, 101, options->genHelpProject);
    DDX_Check(pDX, 102, options->compileHelp);
    DDX_Check(pDX, 103, options->invokeWinHelp);
    DDX_Check(pDX, 104, options->invokeWordProcessor);
    // Comes after the exchange because it sets the page up for the target that was just loaded or
    // stored.
    TargetChange(options->onlineTarget);
}

// Fits the page to the target: the help project, help compiler and help viewer boxes are available
// for online help only, and the word processor box is ticked for a printed document and cleared
// for online help.
void TRTFGeneralPropertyPage::TargetChange(int online)
{
    SetDlgItemCheck(104, online ? 0 : 1);
    for (int id : {101, 102, 103})
        EnableChild(id, online);
    std::string label = GetDlgItemText(100);
    // Everything from the first "(" on is replaced by the extension of the new target, so repeated
    // switching does not pile up extensions. A label without "(" simply gets one added.
    if (std::size_t open = label.find('('); open != std::string::npos)
        label.erase(open);
    label += "(" + std::string(TResString(online ? kExtRtf : kExtDoc, GetSystem()).c_str()) + ")";
    SetDlgItemText(100, label.c_str());
}

// --- RTF Files ---------------------------------------------------------------------

BEGIN_MESSAGE_MAP(TRTFFilesPropertyPage, TPropertyPage)
ON_BN_CLICKED(112, OnBrowsePreamble)
ON_BN_CLICKED(116, OnBrowseCompiler)
ON_BN_CLICKED(115, OnBrowseWordProcessor)
END_MESSAGE_MAP()

TRTFFilesPropertyPage::TRTFFilesPropertyPage(TAbsOptionsPropertySheet* sheet, TRTFOptions* options)
    : TDocOptionsPage(sheet, 112, options)
{}

void TRTFFilesPropertyPage::DoDataExchange(CDataExchange* pDX)
{
    TDataExchange dx(pDX, GetSystem());
    // Of the fields on this page, only the output name goes through the check for a blank value.
    RequiredWithHistory(dx, 100, options->outputName, "_RTFOutput");
    DDX_CBStringWithHistory(dx, 111, options->preambleFile, "_RTFPreamble", 1);
    DDX_CBTemplateName(dx, 110, options->aboutDocTemplate, "about");
    DDX_CBTemplateName(dx, 107, options->helpProjectTemplate, "x.hpj");
    DDX_Text(pDX, 108, options->helpCompiler);
    DDX_Text(pDX, 109, options->wordProcessor);
    DDX_Radio(pDX, 101, options->overwriteExisting);
    DDX_Radio(pDX, 104, options->createOutputDir);
}

void TRTFFilesPropertyPage::OnBrowsePreamble()
{
    BrowseForFile(*this, GetSystem(), 111, kTitleTextFile, kFilterTextFile, 0);
}

void TRTFFilesPropertyPage::OnBrowseCompiler()
{
    BrowseForFile(*this, GetSystem(), 108, kTitleHelpCompiler, kFilterProgram, kExtProgram);
}

void TRTFFilesPropertyPage::OnBrowseWordProcessor()
{
    BrowseForFile(*this, GetSystem(), 109, kTitleWordProcessor, kFilterProgram, kExtProgram);
}

// --- RTF Filters -----------------------------------------------------------------------

TRTFFiltersPropertyPage::TRTFFiltersPropertyPage(TAbsOptionsPropertySheet* sheet, TRTFOptions* options)
    : TDocOptionsPage(sheet, 113, options)
{}

void TRTFFiltersPropertyPage::DoDataExchange(CDataExchange* pDX)
{
    // The place in this table gives the control id, 100 + i: `HistoryComments` is fifth and so
    // belongs to box 104. The order must follow the dialog, whatever the values of the flags are.
    static const TRTFOptions::FilterFlag kBoxes[] = {TRTFOptions::PublicMembers, TRTFOptions::ProtectedMembers,
        TRTFOptions::PrivateMembers, TRTFOptions::ImplementationDetails, TRTFOptions::HistoryComments,
        TRTFOptions::CustomCode, TRTFOptions::FunctionCode, TRTFOptions::OptionsInEffect};
    for (int i = 0; i < static_cast<int>(std::size(kBoxes)); ++i)
        DDX_Check(pDX, 100 + i, options->filters[kBoxes[i]]);
}

// --- RTF Fonts ---------------------------------------------------------------------------

namespace {

// A kind of text in the document: its name in the element list and the text shown as its sample.
struct TDocElement {
    const char* name;
    const char* sample;
};

// The index is at once the row in the element list and the index into `options->fonts`: row 2,
// "Section Heading", edits `fonts[2]`. A new element needs its entry here at the same position, as
// a missing one would leave null texts.
const TDocElement kElements[TRTFOptions::ElementCount] = {
    {"Normal Text",
        "The String class encapsulates a C-style null terminated string.  This class uses reference counting to "
        "share string representations."},
    {"Topic Title", "String Class Summary"},
    {"Section Heading", "Member Functions"},
    {"Section Subheading", "Public"},
    {"C/C++ Code", "int String::Len()\n{\n    return pRep->Len();\n}"},
};

// The sample shows its text on white.
constexpr COLORREF kSampleBackground = 0xFFFFFF;

// `phrase` completes the sentence shown on the page; `keyword` is what the options store as the
// font's family.
struct TFontFamily {
    const char* phrase;
    const char* keyword;
};

// The position is the family index that `FamilyOfFace` returns and the face list carries as item
// data, so the order must agree with both: 1 is roman, 2 swiss, 3 modern.
const TFontFamily kFamilies[] = {
    {"an unknown", "nil"},
    {"the Roman", "roman"},
    {"the Swiss", "swiss"},
    {"the Modern", "modern"},
    {"the Script", "script"},
    {"the Decorative", "decor"},
};

}  // namespace

// Face, size and colour are written to `options->fonts` by these handlers as soon as they are
// chosen, for the element that is selected at that moment.
BEGIN_MESSAGE_MAP(TRTFFontsPropertyPage, TPropertyPage)
ON_CBN_SELCHANGE(100, OnElementChange)
ON_CBN_SELCHANGE(101, OnFontChange)
ON_CBN_SELCHANGE(102, OnSizeChange)
ON_BN_CLICKED(103, OnColor)
END_MESSAGE_MAP()

TRTFFontsPropertyPage::TRTFFontsPropertyPage(TAbsOptionsPropertySheet* sheet, TRTFOptions* options)
    : TDocOptionsPage(sheet, 114, options)
{}

// Steps of 1 up to 20 and of 2 from there: 6, 7, ... 19, 20, 22, ... 40, which makes 25 sizes.
std::vector<int> TRTFFontsPropertyPage::PointSizes()
{
    std::vector<int> sizes;
    for (int size = 6; size <= 40; size += size < 20 ? 1 : 2)
        sizes.push_back(size);
    return sizes;
}

// Guesses an index into `kFamilies` from the pitch and the name. Fixed pitch wins over any name.
// "sans" is tested before "serif" because a name such as "MS Sans Serif" holds both and must give
// 2, not 1. A name with neither word, or null, gives 0, the unknown family.
int TRTFFontsPropertyPage::FamilyOfFace(const char* face, BOOL fixedPitch)
{
    if (fixedPitch)
        return 3;
    std::string name = face != nullptr ? face : "";
    for (char& c : name)
        c = static_cast<char>(SceAsciiLower(static_cast<unsigned char>(c)));
    if (name.find("sans") != std::string::npos)
        return 2;
    if (name.find("serif") != std::string::npos)
        return 1;
    return 0;
}

namespace {

// Adds an installed family to the faces' combo box, its family index as the
// entry's data.
int AddFace(const TEnumFontFamily* family, LPARAM lParam)
{
    // The enumeration passes its `lParam` through untouched; `OnInitDialog` puts the combo box
    // there.
    auto* faces = reinterpret_cast<CComboBox*>(lParam);
    int at = faces->InsertString(-1, family->faceName.c_str());
    // The data goes to the row that `InsertString` returned, so face and family stay together
    // wherever the row ends up.
    faces->SetItemData(
        at, static_cast<DWORD_PTR>(TRTFFontsPropertyPage::FamilyOfFace(family->faceName.c_str(), family->fixedPitch)));
    // A result other than 0 makes the enumeration go on to the next family.
    return 1;
}

}  // namespace

BOOL TRTFFontsPropertyPage::OnInitDialog()
{
    TDocOptionsPage::OnInitDialog();
    // Keeps the change handlers from acting on lists that are only partly filled.
    filling = 1;
    CComboBox* elements = ComboOf(*this, 100);
    CComboBox* faces = ComboOf(*this, 101);
    CComboBox* sizes = ComboOf(*this, 102);
    // Without all three lists the page stays unfilled, but the guard is still lifted.
    if (elements == nullptr || faces == nullptr || sizes == nullptr) {
        filling = 0;
        return TRUE;
    }
    for (const TDocElement& e : kElements)
        elements->InsertString(-1, e.name);
    elements->SetCurSel(0);
    EnumFontFamiliesEx(AddFace, reinterpret_cast<LPARAM>(faces));
    for (int size : PointSizes()) {
        int at = sizes->InsertString(-1, std::to_string(size).c_str());
        sizes->SetItemData(at, static_cast<DWORD_PTR>(size));
    }
    // Must be lifted before the call below, since `OnElementChange` returns at once while
    // `filling` is set.
    filling = 0;
    OnElementChange();
    return TRUE;
}

// Shows the font of the chosen element in the other controls. `element` is set here and tells the
// face, size and colour handlers which font they edit.
void TRTFFontsPropertyPage::OnElementChange()
{
    CComboBox* elements = ComboOf(*this, 100);
    int chosen = elements != nullptr ? elements->GetCurSel() : CB_ERR;
    if (filling || chosen < 0 || chosen >= TRTFOptions::ElementCount)
        return;
    element = chosen;
    const TDocumentFont& font = options->fonts[element];
    // The selections below only display the stored font; the guard stops them from being taken for
    // choices of the user and written back.
    filling = 1;
    if (CComboBox* faces = ComboOf(*this, 101))
        faces->SetCurSel(FindExactEntry(*faces, font.FaceName.c_str()));
    // A size that the list does not offer, such as 21, leaves the box without a selection and the
    // stored size as it was.
    if (CComboBox* sizes = ComboOf(*this, 102))
        sizes->SetCurSel(sizes->FindString(-1, std::to_string(font.PointSize).c_str()));
    filling = 0;
    // The sample is emptied while its font changes, so that the old element's text never appears
    // in the new element's font.
    SetDlgItemText(105, "");
    // Called with the guard lifted, so it does its full work: it stores the family of the listed
    // face, renews the family line and redraws the sample.
    OnFontChange();
    SetDlgItemText(105, kElements[element].sample);
}

// A face that the list does not offer keeps the element's face and family.
void TRTFFontsPropertyPage::OnFontChange()
{
    if (filling)
        return;
    TDocumentFont& font = options->fonts[element];
    CComboBox* faces = ComboOf(*this, 101);
    int chosen = faces != nullptr ? faces->GetCurSel() : CB_ERR;
    int family = 0;
    if (chosen != CB_ERR) {
        std::string face;
        faces->GetLBText(chosen, face);
        font.FaceName = face.c_str();
        // The remainder keeps the low byte of the item data. `AddFace` stores only what
        // `FamilyOfFace` returns, 0 to 3, so the index stays inside `kFamilies`.
        family = static_cast<int>(faces->GetItemData(chosen) % 256);
        font.Family = kFamilies[family].keyword;
    } else {
        // Without a chosen face the line is built from the stored keyword; one that is not in the
        // table leaves 0, "an unknown".
        for (int i = 0; i < static_cast<int>(std::size(kFamilies)); ++i)
            if (font.Family == kFamilies[i].keyword)
                family = i;
    }
    // Family 2 gives "This font is from the Swiss font family."
    std::string line = std::string("This font is from ") + kFamilies[family].phrase + " font family.";
    SetDlgItemText(106, line.c_str());
    RedrawSample();
}

void TRTFFontsPropertyPage::OnSizeChange()
{
    CComboBox* sizes = ComboOf(*this, 102);
    int chosen = sizes != nullptr ? sizes->GetCurSel() : CB_ERR;
    // A missing selection is ignored, so the stored size survives.
    if (filling || chosen == CB_ERR)
        return;
    options->fonts[element].PointSize = static_cast<int>(sizes->GetItemData(chosen));
    RedrawSample();
}

void TRTFFontsPropertyPage::OnColor()
{
    // The dialog opens on the element's present colour, and leaving it by anything but OK keeps
    // that colour.
    CColorDialog dialog(options->fonts[element].Color, 0, this);
    if (dialog.DoModal() != IDOK)
        return;
    options->fonts[element].Color = dialog.GetColor();
    RedrawSample();
}

// The sample in the element's font and colour on white.
void TRTFFontsPropertyPage::RedrawSample()
{
    CWnd* sample = GetDlgItem(105);
    if (sample == nullptr)
        return;
    const TDocumentFont& font = options->fonts[element];
    TFont record;
    record.faceName = font.FaceName.c_str();
    // The old font is released before `sampleFont` takes a new one. `CreatePointFont` counts in
    // tenths of a point, so 12 points are passed as 120. The font is a member and not a local
    // because the sample control goes on using it after this method returns.
    sampleFont.DeleteObject();
    // Without a face or a size of a point or more, what is missing is the
    // application font's.
    if (font.PointSize <= 0 ||
        !sampleFont.CreatePointFont(static_cast<int>(font.PointSize) * 10, record.faceName.c_str()))
        sampleFont.CreateFontIndirect(&record);
    sample->SetFont(&sampleFont);
    AfxSetCtlColors(sample, font.Color, kSampleBackground);
}

// --- RTF Topic ---------------------------------------------------------------------------------

TRTFTopicPropertyPage::TRTFTopicPropertyPage(TAbsOptionsPropertySheet* sheet, TRTFOptions* options)
    : TDocOptionsPage(sheet, 115, options)
{}

void TRTFTopicPropertyPage::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, 100, options->contentsTitle);
    DDX_Text(pDX, 101, options->contentsContext);
    DDX_Text(pDX, 102, options->contentsKeywords);
    DDX_Text(pDX, 103, options->contentsBrowse);
}

TRTFOptionsPropertySheet::TRTFOptionsPropertySheet(CWnd* parent, TSystem* system, TRTFOptions* options, int flags)
    : TAbsOptionsPropertySheet(parent, system, "Documentation Generator", options, flags)
{
    RegisterPage(new TRTFGeneralPropertyPage(this, options));
    RegisterPage(new TRTFFilesPropertyPage(this, options));
    RegisterPage(new TRTFFiltersPropertyPage(this, options));
    RegisterPage(new TRTFFontsPropertyPage(this, options));
    RegisterPage(new TRTFTopicPropertyPage(this, options));
}

// --- class web -------------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(THTMLGeneralPropertyPage, TPropertyPage)
ON_BN_CLICKED(202, OnBrowseDirectory)
END_MESSAGE_MAP()

THTMLGeneralPropertyPage::THTMLGeneralPropertyPage(
    TAbsOptionsPropertySheet* sheet, TSystem* system, THTMLOptions* options)
    : TDocOptionsPage(sheet, 851, options), system(system)
{}

BOOL THTMLGeneralPropertyPage::OnInitDialog()
{
    TDocOptionsPage::OnInitDialog();
    // Without a stored directory the field proposes the current one. Only the control is set; the
    // option follows when the page is saved. If the current directory cannot be found, the field
    // stays blank.
    if (options->webDirectory.Len() == 0) {
        TPathname current;
        if (current.GetDir())
            SetDlgItemText(201, static_cast<const char*>(current));
    }
    return TRUE;
}

void THTMLGeneralPropertyPage::OnBrowseDirectory()
{
    // The field's text seeds the chooser, at most 128 characters of it.
    const std::string seed = GetDlgItemText(201).substr(0, 128);
    // An empty field is passed as null, that is, without a starting directory.
    TSelectDir chooser(seed.empty() ? nullptr : seed.c_str());
    chooser.Choose(this, system, 0, 0, nullptr);
    SetDlgItemText(201, chooser.Path());
}

void THTMLGeneralPropertyPage::DoDataExchange(CDataExchange* pDX)
{
    TDataExchange dx(pDX, system);
    RequiredWithHistory(dx, 201, options->webDirectory, "_HTMLWebSiteDir");
    RequiredWithHistory(dx, 203, options->startPage, "_HTMLStartPage");
    DDX_Radio(pDX, 204, options->updateWeb, 1);
    DDX_Check(pDX, 206, options->invokeBrowser);
}

THTMLFiltersPropertyPage::THTMLFiltersPropertyPage(TAbsOptionsPropertySheet* sheet, THTMLOptions* options)
    : TDocOptionsPage(sheet, 852, options)
{}

void THTMLFiltersPropertyPage::DoDataExchange(CDataExchange* pDX)
{
    // Here the flags are separate members, so their addresses are gathered in the order of the
    // boxes: 401 is the public members, 408 the options in effect. A new flag must take the place
    // of its box.
    int* flags[] = {&options->publicMembers, &options->protectedMembers, &options->privateMembers,
        &options->implementationDetails, &options->historyComments, &options->customCode, &options->functionBodies,
        &options->optionsInEffect};
    for (int i = 0; i < static_cast<int>(std::size(flags)); ++i)
        DDX_Check(pDX, 401 + i, *flags[i]);
}

THTMLTemplatesPropertyPage::THTMLTemplatesPropertyPage(TAbsOptionsPropertySheet* sheet, THTMLOptions* options)
    : TDocOptionsPage(sheet, 854, options)
{}

void THTMLTemplatesPropertyPage::DoDataExchange(CDataExchange* pDX)
{
    TDataExchange dx(pDX, GetSystem());
    const struct {
        int id;
        const char* kind;
        String* value;
    } templates[] = {
        {301, "html_style_sheet", &options->styleSheetTemplate},
        {302, "html_home_page", &options->homePageTemplate},
        {303, "html_page_footer", &options->footerTemplate},
        {304, "html_about_page", &options->aboutTemplate},
        {305, "html_frame", &options->frameSetTemplate},
        {306, "html_missing_class", &options->missingClassTemplate},
    };
    // The check names no control, so it directly follows the exchange of the field it is about;
    // checking all the templates after the loop would lose that link.
    for (const auto& t : templates) {
        DDX_CBTemplateName(dx, t.id, *t.value, t.kind);
        DDV_Required(dx, t.value->c_str());
    }
}

THTMLHierarchyPropertyPage::THTMLHierarchyPropertyPage(TAbsOptionsPropertySheet* sheet, THTMLOptions* options)
    : TDocOptionsPage(sheet, 853, options)
{}

void THTMLHierarchyPropertyPage::DoDataExchange(CDataExchange* pDX)
{
    DDX_RadioIndex(pDX, 501, options->nodeSize, 3);
}

THTMLOptionsPropertySheet::THTMLOptionsPropertySheet(CWnd* parent, TSystem* system, THTMLOptions* options, int flags)
    : TAbsOptionsPropertySheet(parent, system, "Web Site Generator", options, flags)
{
    RegisterPage(new THTMLGeneralPropertyPage(this, system, options));
    RegisterPage(new THTMLFiltersPropertyPage(this, options));
    RegisterPage(new THTMLTemplatesPropertyPage(this, options));
    RegisterPage(new THTMLHierarchyPropertyPage(this, options));
}

// --- custom help: Search -------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(TCustomHelpSearchPropertyPage, TPropertyPage)
ON_CBN_EDITCHANGE(100, OnWordEdited)
ON_CBN_SELCHANGE(100, OnWordChosen)
ON_LBN_SELCHANGE(101, OnFileChosen)
ON_BN_CLICKED(102, OnClear)
ON_BN_CLICKED(103, OnSearch)
END_MESSAGE_MAP()

TCustomHelpSearchPropertyPage::TCustomHelpSearchPropertyPage(
    TAbsOptionsPropertySheet* sheet, THelpConfigOptions* options)
    : TDocOptionsPage(sheet, 132, options)
{}

void TCustomHelpSearchPropertyPage::DoDataExchange(CDataExchange* pDX)
{
    TDataExchange dx(pDX, GetSystem());
    DDX_CBStringWithHistory(dx, 100, searchWord, "_HelpTopics", 1);
}

BOOL TCustomHelpSearchPropertyPage::OnInitDialog()
{
    TDocOptionsPage::OnInitDialog();
    // Searching needs a help file, and none is selected yet. The Clear button is set after the
    // base class has put the last word in its field.
    EnableChild(103, FALSE);
    UpdateClear();
    return TRUE;
}

BOOL TCustomHelpSearchPropertyPage::OnSetActive()
{
    // Refilled at each visit because the configuration page may have added or removed entries
    // meanwhile. That drops the selection, so Search is disabled again.
    RefreshList();
    EnableChild(103, FALSE);
    return TDocOptionsPage::OnSetActive();
}

void TCustomHelpSearchPropertyPage::RefreshList()
{
    FillHelpList(ListOf(*this, 101), options);
}

void TCustomHelpSearchPropertyPage::UpdateClear()
{
    EnableChild(102, !GetDlgItemText(100).empty());
}

void TCustomHelpSearchPropertyPage::OnWordEdited()
{
    UpdateClear();
}

void TCustomHelpSearchPropertyPage::OnWordChosen()
{
    // The field's text is not asked here: when a combo box reports a new selection, its edit field
    // may still show the old text. A word picked from the list is enough to allow Clear.
    EnableChild(102, TRUE);
}

void TCustomHelpSearchPropertyPage::OnFileChosen()
{
    CListBox* list = ListOf(*this, 101);
    EnableChild(103, list != nullptr && list->GetCurSel() != LB_ERR);
}

void TCustomHelpSearchPropertyPage::OnClear()
{
    SetDlgItemText(100, "");
    UpdateClear();
}

// Opens the index of the chosen help file at the word, then gives the help
// engine its own file back.
void TCustomHelpSearchPropertyPage::OnSearch()
{
    String file = SelectedHelpFile(ListOf(*this, 101), options);
    TSystem* system = GetSystem();
    TWinHelp* engine = system != nullptr ? system->HelpGetEngine() : nullptr;
    // With no file chosen or no help engine, nothing is touched.
    if (file.Len() == 0 || engine == nullptr)
        return;
    TPathname path(file.c_str());
    path.DefExt(TResString(kExtHelp, system).c_str());
    // Brings the typed word into `searchWord`, which is used below. It stands before the engine is
    // changed, so a failed exchange leaves the engine on its own file.
    if (!UpdateData(TRUE))
        return;
    // Kept as a copy of its own, because the next call replaces the engine's file name; the last
    // call puts it back.
    String saved = engine->HelpFile();
    engine->HelpFile(static_cast<const char*>(path));
    engine->PartialKey(searchWord.c_str());
    engine->HelpFile(saved.c_str());
}

// --- custom help: Configure -------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(TCustomHelpConfigurePropertyPage, TPropertyPage)
ON_EN_CHANGE(100, OnFieldChanged)
ON_EN_CHANGE(101, OnFieldChanged)
ON_LBN_SELCHANGE(102, OnSelect)
ON_BN_CLICKED(103, OnBrowse)
ON_BN_CLICKED(104, OnAdd)
ON_BN_CLICKED(105, OnDelete)
ON_BN_CLICKED(106, OnDisplay)
END_MESSAGE_MAP()

TCustomHelpConfigurePropertyPage::TCustomHelpConfigurePropertyPage(
    TCustomHelpOptionsPropertySheet* sheet, THelpConfigOptions* options)
    : TDocOptionsPage(sheet, 127, options), helpSheet(sheet)
{}

void TCustomHelpConfigurePropertyPage::DoDataExchange(CDataExchange* pDX)
{
    // Only the file name is exchanged, and with the sheet's text. The description in 101 is read
    // straight from its field when an entry is added.
    DDX_Text(pDX, 100, helpSheet->helpFileText);
}

BOOL TCustomHelpConfigurePropertyPage::OnInitDialog()
{
    TDocOptionsPage::OnInitDialog();
    RefreshList();
    UpdateState();
    return TRUE;
}

void TCustomHelpConfigurePropertyPage::RefreshList()
{
    FillHelpList(ListOf(*this, 102), options);
}

int TCustomHelpConfigurePropertyPage::SelectedEntry() const
{
    return SelectedHelpEntry(ListOf(*this, 102), options);
}

// Derives all three buttons from the page: Add needs both fields filled, Delete and Display need a
// selected entry. `pendingAdd` follows the Add button, so the sheet knows of an entry typed but
// not yet added.
void TCustomHelpConfigurePropertyPage::UpdateState()
{
    int add = !GetDlgItemText(100).empty() && !GetDlgItemText(101).empty();
    EnableChild(104, add);
    helpSheet->pendingAdd = add;
    int selected = SelectedEntry() >= 0;
    EnableChild(105, selected);
    EnableChild(106, selected);
}

void TCustomHelpConfigurePropertyPage::OnFieldChanged()
{
    // Setting a field from code reports a change as well; while `filling` is set, that is not the
    // user typing.
    if (!filling)
        UpdateState();
}

void TCustomHelpConfigurePropertyPage::OnSelect()
{
    int at = SelectedEntry();
    if (at < 0) {
        UpdateState();
        return;
    }
    // The two fields are set one after the other; without the guard, each would run `UpdateState`
    // and mark the shown entry as waiting to be added.
    filling = 1;
    SetDlgItemText(100, options->GetFile(at).c_str());
    SetDlgItemText(101, options->GetDescription(at).c_str());
    filling = 0;
    // The fields now repeat an entry that the options already have, so there is nothing to add.
    // The next edit by the user comes through `OnFieldChanged` and offers Add again.
    EnableChild(104, FALSE);
    helpSheet->pendingAdd = 0;
    EnableChild(105, TRUE);
    EnableChild(106, TRUE);
}

void TCustomHelpConfigurePropertyPage::OnBrowse()
{
    BrowseForFile(*this, GetSystem(), 100, kTitleHelpFile, kFilterHelpFile, 0);
    UpdateState();
}

// The common end of adding and deleting. The list is rebuilt before the state is worked out: with
// empty fields and no selection, `UpdateState` disables all three buttons and clears `pendingAdd`.
void TCustomHelpConfigurePropertyPage::ClearFields()
{
    filling = 1;
    SetDlgItemText(100, "");
    SetDlgItemText(101, "");
    filling = 0;
    RefreshList();
    UpdateState();
}

void TCustomHelpConfigurePropertyPage::OnAdd()
{
    // The description goes first and the file second, the reverse of the order of the control ids.
    options->AddHelpfile(GetDlgItemText(101).c_str(), GetDlgItemText(100).c_str());
    ClearFields();
}

void TCustomHelpConfigurePropertyPage::OnDelete()
{
    // The Delete button is enabled only while an entry is selected, so the index normally names
    // one.
    options->RemoveHelpfile(SelectedEntry());
    ClearFields();
}

void TCustomHelpConfigurePropertyPage::OnDisplay()
{
    int at = SelectedEntry();
    if (at >= 0 && GetSystem() != nullptr)
        GetSystem()->HelpDisplayContents(options->GetFile(at).c_str());
}

// Asks about an entry that was typed but not added. Yes adds it, No goes on without it, and only
// Cancel gives 0, which keeps the sheet open.
int TCustomHelpConfigurePropertyPage::CanClose()
{
    if (!helpSheet->pendingAdd)
        return 1;
    int answer = AfxMessageBox("You have made changes that have not been saved.  Would you like to save the changes "
                               "you made?",
        MB_YESNOCANCEL | MB_ICONQUESTION, this);
    if (answer == IDCANCEL)
        return 0;
    if (answer == IDYES)
        OnAdd();
    return 1;
}

// --- custom help: the sheet ------------------------------------------------------------------------------

TCustomHelpOptionsPropertySheet::TCustomHelpOptionsPropertySheet(
    CWnd* parent, TSystem* system, THelpConfigOptions* options, int flags)
    : TAbsOptionsPropertySheet(parent, system, "Custom Help", options, flags)
{
    RegisterPage(new TCustomHelpSearchPropertyPage(this, options));
    // Kept in a member because `OnOK` has to show this page and ask it whether the sheet may
    // close.
    configure = new TCustomHelpConfigurePropertyPage(this, options);
    RegisterPage(configure);
}

BOOL TCustomHelpOptionsPropertySheet::OnInitDialog()
{
    TAbsOptionsPropertySheet::OnInitDialog();
    // Turns OK into Close and disables Cancel: entries are added and removed in the options at
    // once, so there is nothing left for Cancel to take back.
    SendMessage(PSM_CANCELTOCLOSE);
    MoveOKToCancel();
    return TRUE;
}

void TCustomHelpOptionsPropertySheet::OnOK()
{
    if (pendingAdd) {
        // The page comes to the front before it asks, so that the user sees the entry in question
        // and, after Cancel, is on the page where it can be finished.
        SetActivePage(configure);
        if (!configure->CanClose())
            return;
    }
    TAbsOptionsPropertySheet::OnOK();
}
