// The string page and the build-tag page of the composer's property sheets
// (composer/itempages.h).
#include "composer/itempages.h"

#include <cstring>

#include "appframe/dialogs/ddx.h"
#include "composer/composerids.h"
#include "composer/datapages.h"
#include "composer/fieldref.h"
#include "composer/normalize.h"
#include "composer/pageids.h"
#include "composer/propnode.h"
#include "kernel/status.h"
#include "kernel/system.h"
#include "model/buildtagdb.h"
#include "model/itemrecords.h"

// ------------------------------------------------------------ the string page

TStringPropGeneralPage::TStringPropGeneralPage(TAbsClassPropertyDialog* dialog, unsigned dialogId)
    : TAbsClassPropertyPage(dialog, dialogId != 0 ? dialogId : TemplateOf(dialog->GetNode()->GetTypeId()))
{
    // The page edits its own copy, and the node's field is written only in the saving pass of
    // DoDataExchange. A node without a field buffer starts with an empty text and has nothing
    // written back.
    if (TRelativeStringBuffer* field = GetNode()->GetFieldBuffer())
        value = field->GetString();
}

unsigned TStringPropGeneralPage::TemplateOf(int typeId)
{
    if (typeId < NODETYPE_FIRST_STRING || typeId > NODETYPE_LAST_STRING)
        return 0;
    // Templates run parallel to the type ids, so the offset within the range picks the template.
    // With the header's ranges, 1660-1666 and 235-241, type 1662 gives 235 + 2 = 237. Both ranges
    // must keep the same order.
    return static_cast<unsigned>(IDD_PAGE_STRING_FIRST + (typeId - NODETYPE_FIRST_STRING));
}

void TStringPropGeneralPage::DoDataExchange(CDataExchange* pDX)
{
    TDataExchange dx(pDX, GetSystem());
    String history = CarriedText(IDC_CARRIED_HISTORY);
    DDX_CBStringWithHistory(dx, 101, value, history.c_str(), 0);
    if (!dx.IsSaving())
        return;
    // Normalised before the two writes below, so that the history and the node's field receive the
    // same text.
    value = ApplyStringCodes(value.c_str(), CarriedText(IDC_CARRIED_CODES).c_str());
    UpdateHistory(dx, history.c_str(), value.c_str());
    if (TRelativeStringBuffer* field = GetNode()->GetFieldBuffer())
        field->SetString(value.c_str());
}

TStringPropNodeDialog::TStringPropNodeDialog(TAbsClassProperty* node, unsigned dialogId) : TAbsClassPropertyDialog(node)
{
    // The flag removes the Apply button from the sheet, so it has to be set before the sheet is
    // created.
    m_psh.dwFlags |= PSH_NOAPPLYNOW;
    RegisterPage(new TStringPropGeneralPage(this, dialogId));
}

// -------------------------------------------------------------- data items

TDataPropGeneralPage::TDataPropGeneralPage(TAbsClassPropertyDialog* dialog, unsigned dialogId)
    : TAbsClassPropertyPage(dialog, dialogId)
{
    // Without a data record both texts stay empty, and the saving pass skips its write in the same
    // way.
    if (TDataRecord* record = GetNode()->GetDataRecord(0)) {
        name = record->szName;
        comment = record->szLineComment;
    }
}

unsigned TDataPropGeneralPage::TemplateOf(int typeId)
{
    // Unlike the string kinds, these template ids do not follow the order of the type ids, so each
    // pair is listed. A new data kind needs its own row here, or the search ends in 0.
    static const struct {
        int typeId;
        unsigned dialogId;
    } kinds[] = {
        {NODETYPE_BASE_CLASS, 207},
        {NODETYPE_INCLUDE_FILE, 201},
        {NODETYPE_MEMBER_DATA, 206},
        {NODETYPE_GLOBAL_DATA, 208},
        {NODETYPE_INITIALIZER_OVERRIDE, 230},
        {NODETYPE_MESSAGE, 231},
        {NODETYPE_FRIEND, 205},
        {NODETYPE_PARAMETER, 210},
        {NODETYPE_EXCEPTION, 211},
        {NODETYPE_INITIALIZER_PARAMETER, 212},
        {NODETYPE_TEMPLATE_ARGUMENT, 213},
    };
    for (const auto& kind : kinds)
        if (kind.typeId == typeId)
            return kind.dialogId;
    return 0;
}

// Runs in both directions. Loading only fills the two combo boxes; saving takes each text through
// normalising and its checks first, and touches the histories and the record at the end.
void TDataPropGeneralPage::DoDataExchange(CDataExchange* pDX)
{
    TDataExchange dx(pDX, GetSystem());
    const String nameHistory = CarriedText(IDC_CARRIED_NAME_HISTORY);
    const String commentHistory = CarriedText(IDC_CARRIED_COMMENT_HISTORY);
    DDX_CBStringWithHistory(dx, 198, name, nameHistory.c_str(), 0);
    if (dx.IsSaving()) {
        // Normalising comes before the checks, so the length limit and the required test apply to
        // the text that is stored, not to the text as typed.
        name = NormalizeDataName(name.c_str(), normalize);
        DDV_MaxChars(pDX, name, kDataNameMaxChars);
        // This flag and `normalize` are protected fields with the defaults 1 and 0, so a derived
        // page can relax the test or choose another normalising mode.
        if (nameRequired)
            DDV_Required(dx, name.c_str());
    }
    DDX_CBStringWithHistory(dx, 199, comment, commentHistory.c_str(), 0);
    if (!dx.IsSaving())
        return;
    comment = NormalizeLineComment(comment.c_str(), normalize);
    DDV_MaxChars(pDX, comment, kLineCommentMaxChars);
    UpdateHistory(dx, nameHistory.c_str(), name.c_str());
    UpdateHistory(dx, commentHistory.c_str(), comment.c_str());
    if (TDataRecord* record = GetNode()->GetDataRecord(0)) {
        record->Name(name.c_str());
        record->LineComment(comment.c_str());
    }
}

TDataPropNodeDialog::TDataPropNodeDialog(TAbsClassProperty* node, unsigned dialogId) : TAbsClassPropertyDialog(node)
{
    // A given template forces the plain data page over it. With 0 the node's type decides through
    // MakeDataTypePage, and a null answer means the sheet gets no page of its own kind.
    if (dialogId != 0)
        RegisterPage(new TDataPropGeneralPage(this, dialogId));
    else if (TAbsClassPropertyPage* page = MakeDataTypePage(this, node->GetTypeId()))
        RegisterPage(page);
    if (dialogId == 0 && node->GetTypeId() == NODETYPE_MEMBER_DATA)
        RegisterPage(new TMemberDataPropMFCPage(this));
    AddBuildTagPage();
}

// --------------------------------------------------------------- functions

TFunctionBasePropGeneralPage::TFunctionBasePropGeneralPage(TAbsClassPropertyDialog* dialog)
    : TAbsClassPropertyPage(dialog, TemplateOf(dialog->GetNode()->GetTypeId())),
      prefix(FunctionNamePrefix(dialog->GetNode()->GetTypeId()))
{
    TMemberRecord* record = GetNode()->GetMemberRecord(0);
    // With no record the fields keep the header's defaults: private access, a normal function and
    // every flag off.
    if (record == nullptr)
        return;
    // Two copies of the same text: `name` follows the control, while `shownName` stays as loaded
    // for ExchangeTexts to compare against.
    shownName = name = record->GetDesc();
    returnType = record->szReturnType;
    callType = record->szCallType;
    access = record->Access();
    const FNTYPE type = record->FnType();
    // The record holds static as one of the function types, but the page shows it as a check apart
    // from the type buttons. FN_STATIC therefore loads as `isStatic` 1 with `fnType` FN_NORMAL,
    // and ExchangeFlags joins the two again on saving.
    isStatic = type == FN_STATIC;
    fnType = isStatic ? FN_NORMAL : type;
    isConst = record->Const();
    isInline = record->Inline();
    declare = record->Declare();
    define = record->Define();
    isExplicit = record->Explicit();
    externC = record->ExternC();
}

BEGIN_MESSAGE_MAP(TFunctionBasePropGeneralPage, TAbsClassPropertyPage)
ON_CONTROL_RANGE(BN_CLICKED, 106, 109, OnFunctionType)
END_MESSAGE_MAP()

BOOL TFunctionBasePropGeneralPage::OnInitDialog()
{
    // The base call comes first because EnableConst reads the state of control 109, which must
    // already be set up.
    TAbsClassPropertyPage::OnInitDialog();
    EnableConst();
    return TRUE;
}

void TFunctionBasePropGeneralPage::OnFunctionType(UINT)
{
    EnableConst();
}

void TFunctionBasePropGeneralPage::EnableConst()
{
    // Reads the button rather than `isStatic`, because a click arrives before any exchange has
    // updated that field. Control 111 may be absent from a template, hence the test.
    if (GetDlgItem(111) != nullptr)
        EnableChild(111, !IsReadOnly() && !GetDlgItemCheck(109));
}

unsigned TFunctionBasePropGeneralPage::TemplateOf(int typeId)
{
    switch (typeId) {
    case NODETYPE_MEMBER_FUNCTION:
        return 220;
    case NODETYPE_CONSTRUCTOR:
        return 221;
    case NODETYPE_DESTRUCTOR:
        return 222;
    case NODETYPE_OPERATOR:
        return 223;
    case NODETYPE_GLOBAL_FUNCTION:
        return 224;
    case NODETYPE_GLOBAL_OPERATOR:
        return 225;
    default:
        return 0;
    }
}

void TFunctionBasePropGeneralPage::DoDataExchange(CDataExchange* pDX)
{
    TDataExchange dx(pDX, GetSystem());
    ExchangeTexts(dx);
    ExchangeFlags(pDX);
    if (pDX->m_bSaveAndValidate)
        EnableConst();
}

// Names are required except for constructors and destructors; a name left
// as the page showed it is not rewritten, so that OK on an unchanged page
// changes nothing.
void TFunctionBasePropGeneralPage::ExchangeTexts(TDataExchange& dx)
{
    const int typeId = GetNode()->GetTypeId();
    const bool nameOptional = typeId == NODETYPE_CONSTRUCTOR || typeId == NODETYPE_DESTRUCTOR;
    const bool hasReturn = nameOptional == false;
    // Operators show a return type but may leave it empty: in C++ a conversion operator such as
    // `operator int` is declared without one.
    const bool returnRequired = hasReturn && typeId != NODETYPE_OPERATOR && typeId != NODETYPE_GLOBAL_OPERATOR;
    // The three history names sit in consecutive statics, in the order name, return type, call
    // type.
    const String nameHistory = CarriedText(IDC_CARRIED_FUNCTION_HISTORY);
    const String returnHistory = CarriedText(IDC_CARRIED_FUNCTION_HISTORY + 1);
    const String callHistory = CarriedText(IDC_CARRIED_FUNCTION_HISTORY + 2);
    TMemberRecord* record = GetNode()->GetMemberRecord(0);
    // A template need not have every control. For an absent one the exchange is skipped and the
    // record's text is left alone.
    if (GetDlgItem(101) != nullptr) {
        DDX_CBStringWithHistory(dx, 101, name, nameHistory.c_str(), 0);
        if (dx.IsSaving() && std::strcmp(name.c_str(), shownName.c_str()) != 0) {
            DDV_MaxChars(dx, name, kFunctionTextMaxChars);
            name = NormalizeFunctionName(name.c_str(), prefix);
            if (!nameOptional)
                DDV_Required(dx, name.c_str());
            UpdateHistory(dx, nameHistory.c_str(), name.c_str());
            // The prefix is put in front here, so `name` must be without it at this point.
            if (record != nullptr)
                record->Name((String(prefix) + name.c_str()).c_str());
        }
    }
    if (hasReturn && GetDlgItem(100) != nullptr) {
        DDX_CBStringWithHistory(dx, 100, returnType, returnHistory.c_str(), 0);
        if (dx.IsSaving()) {
            // The length limit applies to the text as typed, before normalising. Unlike the name,
            // the return type has no comparison with the loaded text, so each save writes it
            // again.
            DDV_MaxChars(dx, returnType, kFunctionTextMaxChars);
            returnType = NormalizeClassName(returnType.c_str());
            if (returnRequired)
                DDV_Required(dx, returnType.c_str());
            UpdateHistory(dx, returnHistory.c_str(), returnType.c_str());
            if (record != nullptr)
                record->ReturnType(returnType.c_str());
        }
    }
    // The call type has no required check; an empty text is accepted and stored.
    if (GetDlgItem(102) != nullptr) {
        DDX_CBStringWithHistory(dx, 102, callType, callHistory.c_str(), 0);
        if (dx.IsSaving()) {
            DDV_MaxChars(dx, callType, kFunctionTextMaxChars);
            callType = NormalizeClassName(callType.c_str());
            UpdateHistory(dx, callHistory.c_str(), callType.c_str());
            if (record != nullptr)
                record->CallType(callType.c_str());
        }
    }
}

void TFunctionBasePropGeneralPage::ExchangeFlags(CDataExchange* pDX)
{
    auto check = [&](int id, int& value) {
        if (GetDlgItem(id) != nullptr)
            DDX_Check(pDX, id, value);
    };
    // The index of the chosen button is used directly as the ACCESS value, so the order of the
    // buttons from 103 on must match the order of the enum.
    if (GetDlgItem(103) != nullptr)
        DDX_Radio(pDX, 103, access);
    // The group covers the three buttons 106 to 108. Static is not among them and goes through the
    // check on 109 below.
    if (GetDlgItem(106) != nullptr)
        DDX_RadioIndex(pDX, 106, fnType, 3);
    check(109, isStatic);
    check(111, isConst);
    check(112, isInline);
    check(113, declare);
    check(114, define);
    check(115, externC);
    check(116, isExplicit);
    TMemberRecord* record = GetNode()->GetMemberRecord(0);
    if (!pDX->m_bSaveAndValidate || record == nullptr)
        return;
    record->Access(access);
    // The static check wins over the type buttons: with `isStatic` 1 the record gets FN_STATIC,
    // whatever `fnType` holds.
    record->FnType(isStatic ? FN_STATIC : static_cast<FNTYPE>(fnType));
    record->Const(isConst);
    record->Inline(isInline);
    record->Declare(declare);
    record->Define(define);
    // C linkage and explicit are written only where the template has their control. The flags
    // above are written regardless; for an absent control that puts back the value loaded from the
    // record.
    if (GetDlgItem(115) != nullptr)
        record->ExternC(externC);
    if (GetDlgItem(116) != nullptr)
        record->Explicit(isExplicit);
}

TFunctionBasePropNodeDialog::TFunctionBasePropNodeDialog(TAbsClassProperty* node) : TAbsClassPropertyDialog(node)
{
    // TemplateOf answers 0 for a type that is not a function kind, and the General page cannot be
    // built without a template.
    if (TFunctionBasePropGeneralPage::TemplateOf(node->GetTypeId()) != 0)
        RegisterPage(new TFunctionBasePropGeneralPage(this));
    if (node->GetTypeId() == NODETYPE_MEMBER_FUNCTION)
        RegisterPage(new TFunctionBasePropMFCPage(this));
    AddBuildTagPage();
}

// --------------------------------------------------------- the build-tag page

BEGIN_MESSAGE_MAP(TBuildTagPropertyPage, TAbsClassPropertyPage)
ON_CONTROL_RANGE(BN_CLICKED, 102, 104, OnStyle)
ON_BN_CLICKED(101, OnBrowse)
ON_CBN_SELCHANGE(100, OnTagChanged)
ON_CBN_EDITCHANGE(100, OnTagChanged)
ON_CONTROL(CBN_CLOSEUP, 100, OnTagChanged)
ON_MESSAGE(WM_PAGE_UPDATE_SAMPLE, OnUpdateSample)
END_MESSAGE_MAP()

TBuildTagPropertyPage::TBuildTagPropertyPage(TAbsClassPropertyDialog* dialog, char* field)
    : TAbsClassPropertyPage(dialog, IDD_PAGE_BUILD_TAG), tag(field), field(field)
{}

BOOL TBuildTagPropertyPage::OnInitDialog()
{
    TAbsClassPropertyPage::OnInitDialog();
    // The exchange carries only the tag's text, so the three style boxes are filled here from the
    // working tag.
    SetDlgItemCheck(102, tag.IsLookup());
    SetDlgItemCheck(103, tag.IsIfdef());
    SetDlgItemCheck(104, tag.IsInvert());
    UpdateSample();
    // Set last, so that combo notifications sent during set-up post no sample update.
    initialised = 1;
    return TRUE;
}

void TBuildTagPropertyPage::OnStyle(UINT)
{
    // The styles go into the working tag only; the node's field keeps its old bytes until the page
    // is saved.
    tag.SetLookup(GetDlgItemCheck(102));
    tag.SetIfdef(GetDlgItemCheck(103));
    tag.SetInvert(GetDlgItemCheck(104));
    UpdateSample();
}

void TBuildTagPropertyPage::OnTagChanged()
{
    // Posted rather than called directly: when CBN_SELCHANGE arrives, the combo box still reports
    // its previous text. The posted message is handled after the new text is in place.
    if (initialised)
        PostMessage(WM_PAGE_UPDATE_SAMPLE, 0, 0);
}

LRESULT TBuildTagPropertyPage::OnUpdateSample(WPARAM, LPARAM)
{
    UpdateSample();
    return 0;
}

void TBuildTagPropertyPage::OnBrowse()
{
    TBuildTagDatabase* database = TBuildTagDatabase::GetSafeInstance(GetSystem(), 1);
    if (database == nullptr)
        return;
    CWnd* combo = GetDlgItem(100);
    String name(combo != nullptr ? combo->GetWindowText().c_str() : "");
    if (database->UIBrowseTags(name)) {
        SetDlgItemText(100, name.c_str());
        UpdateSample();
        return;
    }
    // A false answer covers both a cancelled browse and a failure. Only a failure is reported, but
    // the status is cleared for both, so that it does not linger in the database object.
    if (database->Status() != ESP_CANCELED && GetSystem() != nullptr)
        GetSystem()->ErrorMsg(*database);
    database->ClearError();
}

// Formats the working tag into `expression`: with its look-up when the
// dictionary answers it, else without; 1 when the look-up was answered.
int TBuildTagPropertyPage::FormatTag(String& expression)
{
    TBuildTagDatabase* database = TBuildTagDatabase::GetSafeInstance(GetSystem(), 1);
    if (database == nullptr)
        return 0;
    if (database->Format(tag, expression, 1))
        return 1;
    // The failed look-up leaves an error and perhaps some text behind; both are cleared before the
    // second try without look-up. With no database at all the function returns earlier and leaves
    // `expression` untouched.
    database->ClearError();
    expression = String();
    database->Format(tag, expression, 0);
    database->ClearError();
    return 0;
}

void TBuildTagPropertyPage::UpdateSample()
{
    CWnd* combo = GetDlgItem(100);
    tag.SetValue(combo != nullptr ? combo->GetWindowText().c_str() : "");
    const int set = tag.IsSet();
    String expression;
    // Without a tag nothing is formatted, so `lookedUp` is 0 and the sample is blank. An
    // expression X is shown as "#if X".
    const int lookedUp = set && FormatTag(expression);
    const int writable = !IsReadOnly();
    // The look-up box needs an answered look-up as well as a tag, while the controls below need
    // only the tag.
    EnableChild(102, writable && set && lookedUp);
    for (int id : {103, 104, 105, 106})
        EnableChild(id, writable && set);
    SetDlgItemText(106, set ? (String("#if ") + expression.c_str()).c_str() : "");
}

void TBuildTagPropertyPage::DoDataExchange(CDataExchange* pDX)
{
    TDataExchange dx(pDX, GetSystem());
    String text(tag.GetValue());
    DDX_CBStringWithHistory(dx, 100, text, "_BuildTag", 0);
    if (!dx.IsSaving())
        return;
    DDV_MaxChars(pDX, text, kBuildTagTextMaxChars);
    // An empty text over a field that had no tag leaves it without one.
    if (text.IsNull() && !TBuildTag::IsSet(field))
        return;
    // Reached also when the text was emptied over a field that had a tag, so that clearing the box
    // takes effect in the node.
    tag.SetValue(text.c_str());
    // A look-up that the dictionary cannot answer is kept as the page shows
    // it, without look-up: stored, it would fail at every refresh and save.
    if (tag.IsSet() && tag.IsLookup()) {
        String expression;
        // FormatTag serves only as a test here and its text is dropped. It also answers 0 when
        // there is no database, and the look-up bit is then cleared too.
        if (!FormatTag(expression))
            tag.SetLookup(0);
    }
    UpdateHistory(dx, "_BuildTag", text.c_str());
    // Copies the whole fixed-size field, text and style bits together, straight into the node's
    // storage. `field` must therefore point to at least FieldSize bytes and stay valid as long as
    // the page can save.
    std::memcpy(field, static_cast<const char*>(tag), TBuildTag::FieldSize);
}
