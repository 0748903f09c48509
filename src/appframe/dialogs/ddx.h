// Dialog data exchange for the suite's own value types.
//
// These functions run in a dialog's `DoDataExchange` beside the layer's own
// `DDX_`/`DDV_` functions (ui/dataexchange.h) and follow their rules: each
// `DDX_` prepares its control, each `DDV_` checks the value of the control
// exchanged last, and a failure stops the exchange with the focus on that
// control. The suite's validators tell the user why through the message
// dialog (`TSystem::InfoMsg`) before they fail the exchange.
//
// `TDataExchange` carries what the suite's functions need beside the layer's
// exchange: the system, the history list of the combo box exchanged last with
// a history (`DDX_UpdateHistory` adds to it), and the date and time settings,
// read on first use. The usual order on saving is: exchange with the update
// flag clear, validate, then `DDX_UpdateHistory`, so that a value that fails
// its validation never enters the history.
#pragma once

#include <memory>

#include "codegen/tooloptions.h"
#include "kernel/espoptions.h"
#include "kernel/nyp.h"
#include "kernel/string.h"
#include "model/enums.h"
#include "model/updateprotocol.h"
#include "model/vcsengine.h"
#include "ui/dataexchange.h"

class ESP;
class TArgv;
class TIntlInfo;
class TProfile;
class TSystem;

class TDataExchange {
public:
    TDataExchange(CDataExchange* exchange, TSystem* system);
    // A copy has the same exchange, system and history, and its own copy of
    // the date and time settings (each object frees its own).
    TDataExchange(const TDataExchange& other);
    TDataExchange& operator=(const TDataExchange& other);
    virtual ~TDataExchange();

    // The exchange fills the controls.
    int IsInitializing() const { return exchange->m_bSaveAndValidate ? 0 : 1; }
    // The exchange reads (and validates) the controls.
    int IsSaving() const { return exchange->m_bSaveAndValidate ? 1 : 0; }
    int IsValidating() const { return IsSaving(); }

    TSystem* GetSystem() const { return system; }
    operator CDataExchange*() const { return exchange; }
    CDataExchange* operator->() const { return exchange; }

    void PrepareHistory(TArgv* history) { activeHistory = history; }
    TArgv* GetActiveHistory() const { return activeHistory; }

    // The date and time settings of WIN.INI, read on first use.
    TIntlInfo& IntlInfo();

    // Shows `status` as information, then fails the exchange (throws): the
    // focus goes back to the control being exchanged.
    [[noreturn]] void Fail(ESP& status);

private:
    CDataExchange* exchange;
    TSystem* system;
    TArgv* activeHistory = nullptr;
    std::unique_ptr<TIntlInfo> intlInfo;
};

// Texts.
void DDX_Text(CDataExchange* pDX, int id, String& value);
// Saving keeps at most size - 1 bytes of the control's text.
void DDX_Text(CDataExchange* pDX, int id, char* buffer, int size);
void DDX_CBString(CDataExchange* pDX, int id, String& value);
void DDX_CBStringExact(CDataExchange* pDX, int id, String& value);
void DDX_LBString(CDataExchange* pDX, int id, String& value);
void DDX_LBStringExact(CDataExchange* pDX, int id, String& value);
void DDV_MaxChars(CDataExchange* pDX, const String& value, int count);

// An enumeration as a combo box of the names of enumeration list `list` of
// the profile map, for the numbers `first` to `last`. Loading lists the names
// (up to the first number without one) and selects the value's name, or
// nothing when the value has none; saving maps the text back, and a text that
// is no name of the list leaves the value unchanged.
void DDX_CBEnum(CDataExchange* pDX, int id, int& value, TProfile* profile, int list, int first, int last);
void DDX_CBEnum(CDataExchange* pDX, int id, ERRORLEVEL& value, TProfile* profile);
void DDX_CBEnum(CDataExchange* pDX, int id, INFOLEVEL& value, TProfile* profile);
void DDX_CBEnum(CDataExchange* pDX, int id, WARNINGLEVEL& value, TProfile* profile);
void DDX_CBEnum(CDataExchange* pDX, int id, PATHFMT& value, TProfile* profile);
void DDX_CBEnum(CDataExchange* pDX, int id, CONDSTYLE& value, TProfile* profile);
void DDX_CBEnum(CDataExchange* pDX, int id, EXISTACTION& value, TProfile* profile);
void DDX_CBEnum(CDataExchange* pDX, int id, NOEXISTACTION& value, TProfile* profile);

// A combo box over a history list: loading lists the history and selects the
// entry equal to the value, or shows the value as free text (a drop-down list
// gets it as an entry of its own, so that it is not lost); saving reads the
// text and, with `update`, adds it to the history. The history becomes the
// exchange's active history.
void DDX_CBStringWithHistory(TDataExchange& dx, int id, String& value, TArgv* history, int update);
// The same over the system's history list `historyName`.
void DDX_CBStringWithHistory(TDataExchange& dx, int id, String& value, const char* historyName, int update);
// The same for a buffer of `size` bytes: saving also checks that the text
// fits (at most size - 1 characters).
void DDX_CBStringWithHistory(TDataExchange& dx, int id, char* buffer, int size, const char* historyName, int update);
// A combo box of the template names whose file pattern matches `fileName`
// (every template for null); the value's entry is selected, and a value that
// names no template is shown as the history combo boxes show theirs.
void DDX_CBTemplateName(TDataExchange& dx, int id, String& value, const char* fileName);
// Saving adds a non-empty value to the active history (nothing without one).
void DDX_UpdateHistory(TDataExchange& dx, const char* value);

// A boolean as a pair of radio buttons from `id`: the first button for 0, the
// second for any other value; `swap` exchanges the two.
void DDX_Radio(CDataExchange* pDX, int id, int& value, int swap);
// Enumerations as radio groups: the value is the index of the set button, 0
// when none is set and at most the last value.
void DDX_Radio(CDataExchange* pDX, int id, INCDELIM& value);
void DDX_Radio(CDataExchange* pDX, int id, ACCESS& value);
void DDX_Radio(CDataExchange* pDX, int id, INCDELIMSTYLE& value);
void DDX_Radio(CDataExchange* pDX, int id, NYP& value);
void DDX_Radio(CDataExchange* pDX, int id, PATHFMT& value);
void DDX_Radio(CDataExchange* pDX, int id, CLASSTYPE& value);
void DDX_Radio(CDataExchange* pDX, int id, FNTYPE& value);
void DDX_Radio(CDataExchange* pDX, int id, MFC_DATA_TYPE& value);
void DDX_Radio(CDataExchange* pDX, int id, MFC_TYPE& value);
void DDX_Radio(CDataExchange* pDX, int id, MFC_MEMBER_TYPE& value);
void DDX_Radio(CDataExchange* pDX, int id, STAGE& value);
// The check-in comment style and the check-out revision specification.
void DDX_Radio(CDataExchange* pDX, int id, TVCSOptions::COMMENTMODE& value);
void DDX_Radio(CDataExchange* pDX, int id, TVCSOptions::REVISIONMODE& value);
// A number 0 to count - 1 as a radio group (the web's chart node size, a
// tree's expansion depth).
void DDX_RadioIndex(CDataExchange* pDX, int id, int& value, int count);

// Validators, on saving only. A blank text fails `DDV_Required` with status
// 1028; a non-empty text that is no regular expression fails `DDV_RegEx` with
// the expression's status; one that is no time-stamp range fails
// `DDV_TimestampRange` with status 1037.
void DDV_Required(TDataExchange& dx, const char* text);
void DDV_RegEx(TDataExchange& dx, const char* text);
void DDV_TimestampRange(TDataExchange& dx, const char* text);

// Fills a combo box's list with the entries of `list` in order; `reset`
// empties it first.
void CBAddStrings(HWND comboBox, TArgv& list, int reset);
