// The class information sheet: one class of the repository shown read-only.
//
// `TClassInfoPropertySheet` reads the class row (without locking it) and
// shows a "Summary" page and a page for each of the class's description,
// history and sample code texts that exists; the texts use the fonts and
// colours of the documentation options ("Normal Text" and "C/C++ Code"). A
// class that cannot be read is reported and the sheet has no page. The sheet
// has one button, Close, in Cancel's place.
//
// `TClassInfoSummaryPage` (template 124) shows the class's name, id, type,
// people, times, the state of its generated source and header files and its
// change-management state. A failure while filling it is shown once; the
// controls filled before it stay filled.
//
// `TClassInfoTextPage` (template 125) shows one text item read-only in its
// font and colour; a plain text keeps its lines and scrolls sideways.
#pragma once

#include <memory>

#include "appframe/sheets/optionsheet.h"
#include "model/dbuser.h"

class CFont;
class TClassInfoPropertySheet;
class TIntlInfo;
class TPathname;
class TProfile;
struct TClassRecord;

// The texts of the summary page's status fields.
// "Class", "Struct", "Union", "Function Group" for the class types 0 to 3.
const char* ClassInfoTypeText(int classType);
// "Not Locked", "Edit", "Exclusive", "Edit* (Hold)" for 0 to 3, else "???".
const char* ClassInfoLockText(int lockState);
// The id in decimal, two blanks and the id in hexadecimal: "42  (0x2a)".
String ClassInfoIdText(unsigned long classId);

class TClassInfoSummaryPage : public TPropertyPage {
public:
    enum { DialogId = 124 };
    // The controls of the two files: path, status and time.
    enum { IdSourcePath = 107, IdSourceStatus = 108, IdSourceTime = 109 };
    enum { IdHeaderPath = 110, IdHeaderStatus = 111, IdHeaderTime = 112 };

    TClassInfoSummaryPage(TPropertySheet* sheet, TClassRecord* record);

    BOOL OnInitDialog() override;
    // Fills the controls; 0 with the failure in `status`.
    int InitDialog(ESP& status);
    // The name of `value` in the profile's enumeration list `list` into the
    // control; 0 when the value has no name.
    int SetEnum(TProfile* profile, int id, int list, int value);
    // The file's path, status and time into the three controls.
    int SetFileInfo(ESP& status, TPathname& file, int pathId, int statusId, int timeId, TIntlInfo& intl);
    // A formatted time into the control; time 0 empties it.
    void SetTimestamp(int id, long time, TIntlInfo& intl);
    // The type text into control 102, " Template" after it with `isTemplate`.
    void SetType(int isTemplate, const char* type);

private:
    // The file names of the class from the generator options of `profile`.
    int SetFiles(ESP& status, TProfile* profile, TIntlInfo& intl);
    void SetChangeManagement();

    TClassRecord* record;
};

class TClassInfoTextPage : public TPropertyPage {
public:
    enum { DialogId = 125, IdText = 120 };

    TClassInfoTextPage(
        TClassInfoPropertySheet* sheet, unsigned long textItemId, UINT captionId, CFont* font, unsigned long colour);

    BOOL OnInitDialog() override;
    unsigned long GetTextItemId() const { return textItemId; }
    unsigned long GetTextColour() const { return colour; }

private:
    // Shows the text in the edit with the page's font and colours; a plain
    // text without wrapping and with a horizontal scroll bar.
    void ShowText(const char* text, int structured);

    TClassInfoPropertySheet* infoSheet;
    unsigned long textItemId;
    CFont* font;
    unsigned long colour;
};

class TClassInfoPropertySheet : public TPropertySheet, public TDatabaseUser {
public:
    TClassInfoPropertySheet(CWnd* parent, TZorvaneDatabase* database, unsigned long classId);
    ~TClassInfoPropertySheet() override;

    // The fonts of the documentation options, made on the first call; null
    // while they cannot be made (each call tries again).
    CFont* GetNormalFont();
    CFont* GetCodeFont();
    unsigned long GetNormalColour() const { return normalColour; }
    unsigned long GetCodeColour() const { return codeColour; }

    BOOL OnInitDialog() override;
    TSystem* GetSystem() const { return TPropertySheet::GetSystem(); }

private:
    CFont* GetDocumentFont(int element, unsigned long& colour);
    void AddTextPage(unsigned long textItemId, UINT captionId, CFont* font, unsigned long colour);

    std::unique_ptr<CFont> normalFont;
    std::unique_ptr<CFont> codeFont;
    unsigned long normalColour = 0;
    unsigned long codeColour = 0;
};
