/*
 * Extends the dialog data exchange to the program's own strings, enumerations, histories and
 * checks. The functions run in both directions: on opening they load a control from the value, on
 * saving they read it back, and the validators act only on saving. `TDataExchange` wraps the plain
 * exchange and carries what the plain one lacks: the system for messages and histories, the active
 * history and the locale data. A history exchange must name its list to the wrapper first, because
 * `DDX_UpdateHistory` takes the list from there.
 */
#include "appframe/dialogs/ddx.h"

#include <stdexcept>
#include <string>

#include "kernel/esp.h"
#include "kernel/literals.h"
#include "kernel/profile.h"
#include "kernel/regex.h"
#include "kernel/system.h"
#include "kernel/timestamp.h"
#include "kernel/vectors.h"
#include "ui/combobox.h"
#include "ui/dialog.h"

// --- TDataExchange --------------------------------------------------------------

TDataExchange::TDataExchange(CDataExchange* exchange, TSystem* system) : exchange(exchange), system(system) {}

TDataExchange::TDataExchange(const TDataExchange& other)
    : exchange(other.exchange), system(other.system), activeHistory(other.activeHistory)
{
    // Each copy gets a `TIntlInfo` of its own, while the exchange, the system and the active
    // history stay shared pointers to the same objects.
    if (other.intlInfo)
        intlInfo = std::make_unique<TIntlInfo>(*other.intlInfo);
}

TDataExchange& TDataExchange::operator=(const TDataExchange& other)
{
    if (this != &other) {
        exchange = other.exchange;
        system = other.system;
        activeHistory = other.activeHistory;
        // A source without locale data also drops the target's; `IntlInfo` makes it again when
        // asked.
        intlInfo = other.intlInfo ? std::make_unique<TIntlInfo>(*other.intlInfo) : nullptr;
    }
    return *this;
}

TDataExchange::~TDataExchange() = default;

TIntlInfo& TDataExchange::IntlInfo()
{
    // Made on first request, so an exchange that never needs locale data does not build it.
    if (!intlInfo)
        intlInfo = std::make_unique<TIntlInfo>();
    return *intlInfo;
}

void TDataExchange::Fail(ESP& status)
{
    // The reason is shown before the exchange is failed. Without a system it still fails, but with
    // no message.
    if (system != nullptr)
        system->InfoMsg(status);
    exchange->Fail();
}

// --- texts --------------------------------------------------------------------------

namespace {

// Runs one of the layer's exchanges of std::string over a `String`.
template <class F> void OverString(CDataExchange* pDX, String& value, F exchange)
{
    std::string text = value.c_str();
    exchange(text);
    // Only saving writes back; while the dialog is loading, `value` keeps its content.
    if (pDX->m_bSaveAndValidate)
        value = text.c_str();
}

CComboBox* ComboBoxOf(CWnd* control, int id)
{
    // The cast gives null for a missing control as well as for one of another kind. Either is a
    // mistake in the template or the id, so it is thrown and not shown as a user's input error.
    auto* combo = dynamic_cast<CComboBox*>(control);
    if (combo == nullptr)
        throw std::logic_error("control " + std::to_string(id) + " is not a combo box");
    return combo;
}

// The first entry whose whole text is `value`, byte for byte; -1 for none.
int FindEntry(const CComboBox* combo, const char* value)
{
    std::string entry;
    // Compares here instead of asking the control, whose own exact search ignores case: "Debug"
    // must not select "debug".
    for (int index = 0; index < combo->GetCount(); ++index) {
        combo->GetLBText(index, entry);
        if (entry == value)
            return index;
    }
    return -1;
}

}  // namespace

void DDX_Text(CDataExchange* pDX, int id, String& value)
{
    // The inner call takes a `std::string` and so reaches the layer's own overload, not this
    // function again.
    OverString(pDX, value, [&](std::string& text) { DDX_Text(pDX, id, text); });
}

void DDX_Text(CDataExchange* pDX, int id, char* buffer, int size)
{
    // The buffer is read in both directions, so it must hold a terminated string even before
    // saving.
    std::string text = buffer;
    DDX_Text(pDX, id, text);
    if (pDX->m_bSaveAndValidate)
        StrBufCopy(buffer, text.c_str(), size);
}

void DDX_CBString(CDataExchange* pDX, int id, String& value)
{
    OverString(pDX, value, [&](std::string& text) { DDX_CBString(pDX, id, text); });
}

void DDX_CBStringExact(CDataExchange* pDX, int id, String& value)
{
    OverString(pDX, value, [&](std::string& text) { DDX_CBStringExact(pDX, id, text); });
}

void DDX_LBString(CDataExchange* pDX, int id, String& value)
{
    OverString(pDX, value, [&](std::string& text) { DDX_LBString(pDX, id, text); });
}

void DDX_LBStringExact(CDataExchange* pDX, int id, String& value)
{
    OverString(pDX, value, [&](std::string& text) { DDX_LBStringExact(pDX, id, text); });
}

void DDV_MaxChars(CDataExchange* pDX, const String& value, int count)
{
    DDV_MaxChars(pDX, std::string(value.c_str()), count);
}

// --- enumerations as combo boxes --------------------------------------------------

namespace {

constexpr int kNameSize = 256;

void LoadEnumNames(CComboBox* combo, int value, TProfile* profile, int list, int first, int last)
{
    combo->ResetContent();
    char name[kNameSize];
    for (int number = first; number <= last; ++number) {
        // The names end at the first number without one, so a gap hides the numbers after it: with
        // names for 0 to 2 and `last` 6 the box gets three entries. That failure is expected and
        // is cleared from the profile.
        if (!profile->MapEnum(list, number, name, kNameSize)) {
            profile->ClearError();
            break;
        }
        combo->AddString(name);
    }
    combo->SetCurSel(-1);
    // A value without a name leaves the box with nothing selected.
    if (!profile->MapEnum(list, value, name, kNameSize)) {
        profile->ClearError();
        return;
    }
    // Selected by name and not by number, because a sorted box, or a `first` other than 0, gives
    // entries an index that differs from their number.
    combo->SetCurSel(FindEntry(combo, name));
}

}  // namespace

void DDX_CBEnum(CDataExchange* pDX, int id, int& value, TProfile* profile, int list, int first, int last)
{
    CComboBox* combo = ComboBoxOf(pDX->PrepareCtrl(id), id);
    if (!pDX->m_bSaveAndValidate) {
        LoadEnumNames(combo, value, profile, list, first, last);
        return;
    }
    std::string text;
    DDX_CBString(pDX, id, text);
    // Mapped into a local first, so text the list does not know leaves `value` as it was.
    int mapped = 0;
    if (profile->MapEnum(list, text.c_str(), mapped))
        value = mapped;
    else
        profile->ClearError();
}

namespace {

template <class E> void ExchangeEnum(CDataExchange* pDX, int id, E& value, TProfile* profile, int list, int last)
{
    // Starting from the present value means that text which cannot be mapped casts the old value
    // back unchanged.
    int number = static_cast<int>(value);
    DDX_CBEnum(pDX, id, number, profile, list, 0, last);
    value = static_cast<E>(number);
}

}  // namespace

// The enumerations exchanged as combo boxes, with their enumeration list and
// last value.
#define ZRVN_COMBO_ENUM(E, list, last)                                                                                 \
    void DDX_CBEnum(CDataExchange* pDX, int id, E& value, TProfile* profile)                                           \
    {                                                                                                                  \
        ExchangeEnum(pDX, id, value, profile, list, last);                                                             \
    }
// Each line defines one overload. The last number is the highest value, not a count: `ERRORLEVEL`
// offers 0 and 1. A new enumerator at the end needs it raised, or the box will not offer it.
ZRVN_COMBO_ENUM(ERRORLEVEL, 17, 1)
ZRVN_COMBO_ENUM(INFOLEVEL, 18, 2)
ZRVN_COMBO_ENUM(WARNINGLEVEL, 19, 3)
ZRVN_COMBO_ENUM(PATHFMT, 4, 2)
ZRVN_COMBO_ENUM(CONDSTYLE, 3, 6)
ZRVN_COMBO_ENUM(EXISTACTION, 9, 4)
ZRVN_COMBO_ENUM(NOEXISTACTION, 10, 2)
#undef ZRVN_COMBO_ENUM

// --- histories and template names ---------------------------------------------------

void CBAddStrings(HWND comboBox, TArgv& list, int reset)
{
    constexpr int kReserveAbove = 100;
    constexpr int kBytesEach = 40;
    // Without `reset` the strings are added after those already there. Storage is reserved only
    // for a refilled box with more than 100 strings: 150 strings ask for 150 * 40 = 6000 bytes.
    // This is only an advance allocation, and longer texts still fit.
    if (reset) {
        platform::SendMessage(comboBox, CB_RESETCONTENT, 0, 0);
        if (list.Argc() > kReserveAbove)
            platform::SendMessage(comboBox, CB_INITSTORAGE, static_cast<WPARAM>(list.Argc()),
                static_cast<LPARAM>(list.Argc()) * kBytesEach);
    }
    for (int i = 0; i < list.Argc(); ++i)
        platform::SendMessage(comboBox, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(list[i]));
}

namespace {

// Selects the entry whose text is `value` byte for byte, else shows the
// value as the free text of the combo box.
void SelectOrShow(CComboBox* combo, const char* value)
{
    bool editable = (combo->GetStyle() & CBS_TYPEMASK) != CBS_DROPDOWNLIST;
    int index = FindEntry(combo, value);
    // A value that the list lacks stays shown, so that confirming the dialog
    // does not lose it: as the text of an editable combo box, as an entry of
    // its own in a drop-down list.
    if (index < 0 && *value != '\0' && !editable)
        index = combo->AddString(value);
    // Index -1 clears the selection and with it the edit text, so the free text must be set after
    // this call.
    combo->SetCurSel(index);
    if (index < 0 && editable)
        combo->SetWindowText(value);
}

}  // namespace

void DDX_CBStringWithHistory(TDataExchange& dx, int id, String& value, TArgv* history, int update)
{
    // Comes before the branch, since `DDX_UpdateHistory` below has no other way to learn which
    // list to extend.
    dx.PrepareHistory(history);
    if (dx.IsInitializing()) {
        CComboBox* combo = ComboBoxOf(dx->PrepareCtrl(id), id);
        if (history != nullptr)
            CBAddStrings(combo->GetSafeHwnd(), *history, 1);
        else
            combo->ResetContent();
        // Runs after the list is refilled, because both the search and an added entry depend on
        // the final content.
        SelectOrShow(combo, value);
        return;
    }
    DDX_CBStringExact(dx, id, value);
    if (update)
        DDX_UpdateHistory(dx, value);
}

void DDX_CBStringWithHistory(TDataExchange& dx, int id, String& value, const char* historyName, int update)
{
    // Without a system there is no history: the box is emptied, but the value is still shown and
    // read back.
    TArgv* history = dx.GetSystem() != nullptr ? dx.GetSystem()->GetHistory(historyName) : nullptr;
    DDX_CBStringWithHistory(dx, id, value, history, update);
}

void DDX_CBStringWithHistory(TDataExchange& dx, int id, char* buffer, int size, const char* historyName, int update)
{
    String value(buffer);
    DDX_CBStringWithHistory(dx, id, value, historyName, update);
    if (!dx.IsSaving())
        return;
    // One byte is kept for the terminator, so a buffer of 16 allows 15 characters. The check sees
    // the whole value, before the copy could shorten it.
    DDV_MaxChars(dx, value, size - 1);
    StrBufCopy(buffer, value, size);
}

void DDX_CBTemplateName(TDataExchange& dx, int id, String& value, const char* fileName)
{
    if (dx.IsSaving()) {
        DDX_CBString(dx, id, value);
        return;
    }
    CComboBox* combo = ComboBoxOf(dx->PrepareCtrl(id), id);
    TArgv names;
    TSystem* system = dx.GetSystem();
    // A failure to read the names is only reported; the current value is still shown below and is
    // not lost.
    if (system != nullptr && !system->GetTemplateNames(names, fileName))
        system->InfoMsg(*system);
    CBAddStrings(combo->GetSafeHwnd(), names, 1);
    SelectOrShow(combo, value.c_str());
}

void DDX_UpdateHistory(TDataExchange& dx, const char* value)
{
    // Empty values are kept out of the history, and loading a dialog never changes it.
    if (!dx.IsSaving() || value == nullptr || *value == '\0' || dx.GetActiveHistory() == nullptr)
        return;
    dx.GetActiveHistory()->Add(const_cast<char*>(value), 1);
}

// --- radio buttons ------------------------------------------------------------------

void DDX_Radio(CDataExchange* pDX, int id, int& value, int swap)
{
    int index = 0;
    // Any value but 0 counts as set, and `swap` reverses the buttons: value 1 with `swap` 1
    // selects button 0, and on saving button 0 gives 1 again.
    if (!pDX->m_bSaveAndValidate)
        index = (value != 0) != (swap != 0) ? 1 : 0;
    DDX_Radio(pDX, id, index);
    if (pDX->m_bSaveAndValidate)
        value = swap ? 1 - index : index;
}

namespace {

template <class E> void ExchangeRadioEnum(CDataExchange* pDX, int id, E& value, int count)
{
    int index = static_cast<int>(value);
    DDX_Radio(pDX, id, index);
    // The limits apply in both directions, so an out-of-range value is corrected as soon as the
    // dialog loads: with a count of 3, 7 becomes 2 and -1 becomes 0.
    if (index < 0)
        index = 0;
    if (index > count - 1)
        index = count - 1;
    value = static_cast<E>(index);
}

}  // namespace

// The enumerations exchanged as radio groups, with their number of values.
#define ZRVN_RADIO_ENUM(E, count)                                                                                      \
    void DDX_Radio(CDataExchange* pDX, int id, E& value)                                                               \
    {                                                                                                                  \
        ExchangeRadioEnum(pDX, id, value, count);                                                                      \
    }
// Here the number is a count, unlike the last value in the combo box table: `ACCESS` with 3 takes
// the values 0 to 2. It must match the number of buttons in the group.
ZRVN_RADIO_ENUM(INCDELIM, 2)
ZRVN_RADIO_ENUM(ACCESS, 3)
ZRVN_RADIO_ENUM(INCDELIMSTYLE, 3)
ZRVN_RADIO_ENUM(NYP, 3)
ZRVN_RADIO_ENUM(PATHFMT, 3)
ZRVN_RADIO_ENUM(CLASSTYPE, 4)
ZRVN_RADIO_ENUM(FNTYPE, 4)
ZRVN_RADIO_ENUM(MFC_DATA_TYPE, 4)
ZRVN_RADIO_ENUM(MFC_TYPE, 4)
ZRVN_RADIO_ENUM(MFC_MEMBER_TYPE, 5)
ZRVN_RADIO_ENUM(STAGE, 5)
ZRVN_RADIO_ENUM(TVCSOptions::COMMENTMODE, 4)
ZRVN_RADIO_ENUM(TVCSOptions::REVISIONMODE, 4)

void DDX_RadioIndex(CDataExchange* pDX, int id, int& value, int count)
{
    // The same limits for a plain int that has no enumeration of its own.
    ExchangeRadioEnum(pDX, id, value, count);
}
#undef ZRVN_RADIO_ENUM

// --- validators ---------------------------------------------------------------------

void DDV_Required(TDataExchange& dx, const char* text)
{
    if (!dx.IsSaving())
        return;
    // Works on a trimmed copy: text of blanks alone counts as missing, but the caller's text keeps
    // its blanks. Null counts as empty.
    String trimmed(text != nullptr ? text : "");
    trimmed.Trim();
    if (trimmed.Length() > 0)
        return;
    ESP status;
    status.Fail(ESP_INVALID_INPUT);
    dx.Fail(status);
}

void DDV_RegEx(TDataExchange& dx, const char* text)
{
    // Empty text passes; a field that must be filled needs `DDV_Required` as well.
    if (!dx.IsSaving() || text == nullptr || *text == '\0')
        return;
    // Compiled only as a test and then dropped. The expression object carries its own failure, so
    // it is handed to `Fail` directly.
    TRegEx expression;
    if (!expression.Compile(text))
        dx.Fail(expression);
}

void DDV_TimestampRange(TDataExchange& dx, const char* text)
{
    if (!dx.IsSaving() || text == nullptr || *text == '\0')
        return;
    TTimestampRange range;
    // Parsed with the exchange's locale data, which later checks on the same `dx` reuse; the
    // parsed range itself is not kept.
    if (range.Parse(text, dx.IntlInfo()))
        return;
    ESP status;
    // The text goes along with the status, so that the message can name the rejected input.
    status.Fail(ESP_INVALID_TIMESTAMP, text);
    dx.Fail(status);
}
