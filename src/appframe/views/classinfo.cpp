/*
 * Presents one class record as a property sheet: a summary page, and a text page for each of the
 * description, history and sample code that the class has. The sheet's constructor loads the
 * record and registers the pages; if loading fails it reports the error and the sheet stays
 * without pages. The summary page combines the record with the user's profile, which gives the
 * generated files' names and the stage name, and with the state of those files on disk. The text
 * pages format their text through the sheet when they are initialised, and use fonts and colours
 * that the sheet read from the profile's document options.
 */
#include "appframe/views/classinfo.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "codegen/cppoptions.h"
#include "docgen/rtfoptions.h"
#include "kernel/fileident.h"
#include "kernel/pathname.h"
#include "kernel/profile.h"
#include "kernel/system.h"
#include "kernel/timestamp.h"
#include "kernel/uistrings.h"
#include "model/classrecord.h"
#include "model/database.h"
#include "model/declnorm.h"
#include "ui/ctlcolor.h"
#include "ui/editctrl.h"
#include "ui/gdiobjects.h"
#include "ui/winapp.h"

namespace {

// The profile enumeration list of the turnover stages.
constexpr int kStageList = 11;
// The longest stage name and formatted time shown.
constexpr int kNameRoom = 100;

// InitDialog clears the ids from IdCreateTime to IdKeywords in one loop, so a field that must
// start empty needs an id from 105 to 117.
enum {
    IdName = 100,
    IdClassId = 101,
    IdType = 102,
    IdCreator = 103,
    IdOwner = 104,
    IdCreateTime = 105,
    IdModifyTime = 106,
    IdStage = 113,
    IdArchive = 114,
    IdLock = 115,
    IdLockOwner = 116,
    IdKeywords = 117,
};

// The status text of a generated header or source file.
std::string GeneratedFileState(TFileIdentInfo& ident, LONG32 fileTime, LONG32 classModifyTime)
{
    std::string state;
    if (ident.IsModified())
        state = "Modified";
    // Both conditions can hold: an edited file stamped 1000, for a class changed at 2000, gives
    // "Modified, Out of Date". Equal times do not count as out of date.
    if (fileTime < classModifyTime)
        state += state.empty() ? "Out of Date" : ", Out of Date";
    return state.empty() ? "Current" : state;
}

// The texts show on white.
constexpr COLORREF kTextBackground = 0xFFFFFF;

// `text` without its carriage returns.
std::string WithoutReturns(const char* text)
{
    std::string kept = text != nullptr ? text : "";
    // Line feeds stay, so "a\r\nb" becomes "a\nb".
    std::erase(kept, '\r');
    return kept;
}

}  // namespace

const char* ClassInfoTypeText(int classType)
{
    static const char* const kTypes[] = {"Class", "Struct", "Union", "Function Group"};
    // The class type is the index into the table, so the order of the texts matters. A value
    // outside 0 to 3 gives an empty text.
    return classType >= 0 && classType < 4 ? kTypes[classType] : "";
}

const char* ClassInfoLockText(int lockState)
{
    static const char* const kStates[] = {"Not Locked", "Edit", "Exclusive", "Edit* (Hold)"};
    return lockState >= 0 && lockState < 4 ? kStates[lockState] : "???";
}

// Shows the id in decimal and hexadecimal: 255 gives "255  (0xff)".
String ClassInfoIdText(unsigned long classId)
{
    std::string text = std::to_string(classId) + "  (0x";
    char hex[20];
    std::snprintf(hex, sizeof hex, "%lx", classId);
    text += hex;
    text += ")";
    return String(text.c_str());
}

// --- TClassInfoSummaryPage -------------------------------------------------

TClassInfoSummaryPage::TClassInfoSummaryPage(TPropertySheet* sheet, TClassRecord* record)
    : TPropertyPage(sheet, DialogId), record(record)
{}

BOOL TClassInfoSummaryPage::OnInitDialog()
{
    TPropertyPage::OnInitDialog();
    ESP status;
    // A failure is reported but the page stays open with the fields filled so far.
    if (!InitDialog(status) && GetSystem() != nullptr)
        GetSystem()->ErrorMsg(status);
    return 0;
}

// Returns 0 with the reason in `status` on failure. The fields that need just the record are set
// first, so they show even without a profile; a failure at the files or the stage leaves the steps
// after it undone, including the change management fields.
int TClassInfoSummaryPage::InitDialog(ESP& status)
{
    // The template's texts only mark the fields: what is not filled stays empty.
    for (int id = IdCreateTime; id <= IdKeywords; ++id)
        SetDlgItemText(id, "");
    const TClassRecord& cls = *record;
    SetDlgItemText(IdName, cls.QualifiedName());
    SetDlgItemText(IdClassId, ClassInfoIdText(cls.cid));
    SetType(cls.IsTemplate(), ClassInfoTypeText(cls.ClassType()));
    SetDlgItemText(IdCreator, cls.szCreator);
    SetDlgItemText(IdOwner, cls.szOwner);
    TIntlInfo intl;
    SetTimestamp(IdCreateTime, cls.tsCreateTime, intl);
    SetTimestamp(IdModifyTime, cls.tsModifyTime, intl);

    TProfile* profile = GetUserProfile();
    if (profile == nullptr)
        return status.Fail(ESP_GENERAL_FAILURE), 0;
    if (!SetFiles(status, profile, intl))
        return 0;
    // Fails when the profile has no name for the stage value; the error is then taken from the
    // profile.
    if (!SetEnum(profile, IdStage, kStageList, cls.Stage()))
        return status.TheFailure(*profile);
    SetChangeManagement();
    return 1;
}

int TClassInfoSummaryPage::SetFiles(ESP& status, TProfile* profile, TIntlInfo& intl)
{
    TCppOptions options;
    if (!options.Load(profile))
        return status.TheFailure(*profile);
    // Both names are worked out before either file is examined, so if the header's name fails, the
    // source fields are not filled either.
    TPathname source;
    if (!options.GetFileName(source, *record, GENFILE_SOURCE, 0))
        return status.TheFailure(source);
    TPathname header;
    if (!options.GetFileName(header, *record, GENFILE_HEADER, 0))
        return status.TheFailure(header);
    if (!SetFileInfo(status, source, IdSourcePath, IdSourceStatus, IdSourceTime, intl))
        return 0;
    return SetFileInfo(status, header, IdHeaderPath, IdHeaderStatus, IdHeaderTime, intl);
}

void TClassInfoSummaryPage::SetChangeManagement()
{
    const TClassRecord& cls = *record;
    // The archive is tested first: a class without one is "New", whatever Versioned() says.
    SetDlgItemText(IdArchive, !cls.HasArchive() ? "New" : cls.Versioned() ? "Versioned" : "Modified");
    SetDlgItemText(IdLock, ClassInfoLockText(cls.Lock()));
    SetDlgItemText(IdLockOwner, cls.szLockOwner);
    char keywords[TClassRecord::KeywordsSize];
    // Works on a copy because NormalizeKeywords changes its buffer. The whole fixed-size field is
    // copied and its last byte set to zero, so the text ends even if the field is full.
    std::memcpy(keywords, cls.szKeywords, sizeof keywords);
    keywords[sizeof keywords - 1] = '\0';
    NormalizeKeywords(keywords);
    std::string shown;
    // Adds a space after each semicolon: "list;font" is shown as "list; font".
    for (const char* p = keywords; *p != '\0'; ++p)
        shown += *p == ';' ? std::string("; ") : std::string(1, *p);
    SetDlgItemText(IdKeywords, shown.c_str());
}

int TClassInfoSummaryPage::SetEnum(TProfile* profile, int id, int list, int value)
{
    char name[kNameRoom + 1] = "";
    if (profile == nullptr || !profile->MapEnum(list, value, name, sizeof name))
        return 0;
    SetDlgItemText(id, name);
    return 1;
}

// Fills the path, status and time fields of one generated file. An empty path passes both tests
// below, which leaves the status empty and the time at 0, shown as blank.
int TClassInfoSummaryPage::SetFileInfo(
    ESP& status, TPathname& file, int pathId, int statusId, int timeId, TIntlInfo& intl)
{
    std::string state;
    LONG32 fileTime = 0;
    const char* path = file.Path() ? file.Path() : "";
    if (*path != '\0' && !file.Exists()) {
        state = "Not Generated";
    } else if (*path != '\0') {
        TFileIdentInfo ident;
        // A file that cannot be read tells as little as one without an
        // identification line.
        int kind = ident.Open(path) ? ident.GetType() : TFileIdentInfo::kNotIdentified;
        if (kind == TFileIdentInfo::kNotIdentified || kind == TFileIdentInfo::kMalformed) {
            state = "Unknown";
        } else if (kind == TFileIdentInfo::kHeader || kind == TFileIdentInfo::kSource) {
            // The time is known just for identified headers and sources; other kinds keep 0.
            // GetModTime returns the time itself, so Error() has to be asked before the value is
            // used. On an error the function returns before it writes its three fields.
            fileTime = ident.GetModTime();
            if (ident.Error())
                return status.TheFailure(ident);
            state = GeneratedFileState(ident, fileTime, record->tsModifyTime);
        } else if (kind == TFileIdentInfo::kFracture) {
            state = "Fracture!";
        }
        // Added to whatever state was found for an existing file, as in "Current (read-only)".
        if (file.IsReadOnly())
            state += " (read-only)";
    }
    SetDlgItemText(pathId, path);
    SetDlgItemText(statusId, state.c_str());
    SetTimestamp(timeId, fileTime, intl);
    return 1;
}

void TClassInfoSummaryPage::SetTimestamp(int id, long time, TIntlInfo& intl)
{
    char text[kNameRoom + 1] = "";
    // Zero means no time is known and leaves the field blank, not showing the start of the epoch.
    if (time != 0)
        TTimestamp(static_cast<LONG32>(time)).Format(text, sizeof text, intl, 0);
    SetDlgItemText(id, text);
}

void TClassInfoSummaryPage::SetType(int isTemplate, const char* type)
{
    std::string text = type ? type : "";
    if (isTemplate)
        text += " Template";
    SetDlgItemText(IdType, text.c_str());
}

// --- TClassInfoTextPage ----------------------------------------------------

TClassInfoTextPage::TClassInfoTextPage(
    TClassInfoPropertySheet* sheet, unsigned long textItemId, UINT captionId, CFont* font, unsigned long colour)
    : TPropertyPage(sheet, DialogId, captionId), infoSheet(sheet), textItemId(textItemId), font(font), colour(colour)
{}

BOOL TClassInfoTextPage::OnInitDialog()
{
    TPropertyPage::OnInitDialog();
    CWaitCursor wait;
    String text;
    // The structured flag is read from the sheet's text record after FormatTextItem has succeeded.
    // On failure the control is left as it was and the sheet supplies the error.
    if (infoSheet->FormatTextItem(static_cast<ULONG32>(textItemId), text, 0))
        ShowText(text, infoSheet->TextRecord().Structured());
    else if (GetSystem() != nullptr)
        GetSystem()->ErrorMsg(*infoSheet);
    return 1;
}

void TClassInfoTextPage::ShowText(const char* text, int structured)
{
    auto* edit = dynamic_cast<CEdit*>(GetDlgItem(IdText));
    if (edit == nullptr)
        return;
    edit->SetReadOnly(TRUE);
    // Plain text keeps its lines and scrolls sideways.
    if (!structured)
        edit->ModifyStyle(0, WS_HSCROLL | ES_AUTOHSCROLL);
    // Read-only text in the page's colour on white.
    AfxSetCtlColors(edit, static_cast<COLORREF>(colour), kTextBackground);
    edit->SetWindowText(WithoutReturns(text).c_str());
    // The font is null when the profile or its document options could not be used; the control
    // then keeps the font it has. SetFont does not take ownership, so the sheet's font must
    // outlive the control's use of it.
    if (font != nullptr && font->IsCreated())
        edit->SetFont(font);
}

// --- TClassInfoPropertySheet -----------------------------------------------

TClassInfoPropertySheet::TClassInfoPropertySheet(CWnd* parent, TZorvaneDatabase* database, unsigned long classId)
    : TPropertySheet(parent, database ? database->GetSystem() : nullptr, "Class Information", 0)
{
    // Must come before LoadClass, which is given just the id and not the database.
    SetDatabase(database);
    if (database == nullptr)
        return;
    if (!LoadClass(static_cast<ULONG32>(classId), 0)) {
        if (GetSystem() != nullptr)
            GetSystem()->ErrorMsg(*this);
        return;
    }
    RegisterPage(new TClassInfoSummaryPage(this, GetClassRecord()));
    // These two calls also set normalColour and codeColour, so they must run before the colours
    // are passed to AddTextPage. Inside its argument list the order of evaluation would not be
    // certain.
    CFont* normal = GetNormalFont();
    CFont* code = GetCodeFont();
    const TClassRecord& cls = ClassRecord();
    AddTextPage(cls.iidDescription, IDS_DESCRIPTION, normal, normalColour);
    AddTextPage(cls.iidHistory, IDS_HISTORY, normal, normalColour);
    AddTextPage(cls.iidSampleCode, IDS_SAMPLE_CODE, code, codeColour);
}

TClassInfoPropertySheet::~TClassInfoPropertySheet() = default;

CFont* TClassInfoPropertySheet::GetNormalFont()
{
    // The font is made on first use and kept. A failed attempt leaves the pointer null, so the
    // next call tries again.
    if (!normalFont)
        normalFont.reset(GetDocumentFont(TRTFOptions::NormalText, normalColour));
    return normalFont.get();
}

CFont* TClassInfoPropertySheet::GetCodeFont()
{
    if (!codeFont)
        codeFont.reset(GetDocumentFont(TRTFOptions::CodeText, codeColour));
    return codeFont.get();
}

// The caller owns the returned font. `colour` is written just on success, so after a failure the
// caller's previous colour stays in force.
CFont* TClassInfoPropertySheet::GetDocumentFont(int element, unsigned long& colour)
{
    TSystem* system = GetSystem();
    TProfile* profile = system ? system->GetUserProfile(1) : nullptr;
    if (profile == nullptr)
        return nullptr;
    TRTFOptions options;
    if (!options.Load(profile)) {
        system->InfoMsg(*profile);
        return nullptr;
    }
    const TDocumentFont& documentFont = options.fonts[element];
    auto font = std::make_unique<CFont>();
    // CreatePointFont counts in tenths of a point, so a size of 12 is passed as 120.
    if (!font->CreatePointFont(static_cast<int>(documentFont.PointSize) * 10, documentFont.FaceName))
        return nullptr;
    colour = documentFont.Color;
    return font.release();
}

void TClassInfoPropertySheet::AddTextPage(unsigned long textItemId, UINT captionId, CFont* font, unsigned long colour)
{
    // An id of 0 means the class has no such text, and no tab is added.
    if (textItemId != 0)
        RegisterPage(new TClassInfoTextPage(this, textItemId, captionId, font, colour));
}

BOOL TClassInfoPropertySheet::OnInitDialog()
{
    TPropertySheet::OnInitDialog();
    // Sent after the base class has set up the sheet. The message turns OK into Close and disables
    // Cancel, which suits pages that just display.
    SendMessage(PSM_CANCELTOCLOSE);
    MoveOKToCancel();
    return 1;
}
