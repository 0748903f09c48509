// The text items of the update engine: descriptions, the history, function
// bodies, sample code, the custom sections, static initializers and the
// descriptions of list rows, each stored in a Text row that its owning class,
// member or data row names.
#include "kernel/status.h"
#include "kernel/textblock.h"
#include "model/classrecord.h"
#include "model/database.h"
#include "model/itemrecords.h"
#include "model/updateengine.h"


// For callers that accept any open item: the current state is passed on as the wanted one, so only
// idle can fail the state check.
int TUpdateEngine::UpdateText(ULONG32& field, int structured, TTextBlock& text)
{
    if (GetState() == StateIdle)
        return Fail(ESP_WRONG_UPDATE_STATE);
    return UpdateText(GetState(), field, structured, text);
}

// Creates, replaces or deletes the text row named by `field`, a reference into the owning row in
// memory. A new or cleared id is written to that memory only; storing the owning row is left to
// others, as `ItemDescription` does with `StoreDataRow`.
int TUpdateEngine::UpdateText(STATE state, ULONG32& field, int structured, TTextBlock& text)
{
    if (GetState() != state)
        return Fail(ESP_WRONG_UPDATE_STATE);
    // Answers success without touching anything, so the producer carries on. Coming after the
    // state check, it doesn't hide a call made in the wrong position.
    if (Ignoring())
        return 1;
    // An empty block means no text, so the row is removed and `field` becomes 0 instead of naming
    // an empty row.
    if (text.Length() == 0)
        return DeleteTextItem(field);

    TClassRecord& cls = ClassRecord();
    if (field == 0) {
        // Checked before the row is filled, so a class that has used up its ids changes neither
        // the row nor `field`. Otherwise, with `iidNextText` at 7, the row gets iid 7, `field`
        // becomes 7 and the counter moves to 8.
        if (cls.iidNextText == kNoMoreIds)
            return Fail(ESP_TOO_MANY_TEXTS, cls.QualifiedName());
        TTextRecord& row = TextRecord();
        row.Clear();
        row.cid = cls.cid;
        row.iid = cls.iidNextText;
        row.Structured(structured);
        // On failure the counter hasn't moved and `field` is still 0, so the owning row never
        // names a text that wasn't added.
        if (!TxtAddStream(text.GetInputStream()))
            return 0;
        // The field names the row only once the row exists.
        field = cls.iidNextText++;
        return 1;
    }
    // The first append after loading replaces the row's text, so the block
    // becomes the whole text.
    if (!LoadText(field))
        return 0;
    TextRecord().Structured(structured);
    if (!TxtAppendStream(text.GetInputStream()))
        return 0;
    if (!TextTable().UpdateRecord())
        return TheFailure(TextTable());
    return 1;
}

// Deleting is repeatable: a zero field or a row that is already gone counts as success.
int TUpdateEngine::DeleteTextItem(ULONG32& field)
{
    if (field == 0)
        return 1;
    TZorvaneDatabaseTable& table = TextTable();
    if (table.Seek(ClassRecord().cid, field)) {
        if (!table.DeleteRecord())
            return TheFailure(table);
    } else if (table.Status() == ESP_RECORD_NOT_FOUND) {
        // The missing row is the wanted result, so the table's error is cleared rather than left
        // behind for later status checks.
        table.ClearError();
    } else {
        return TheFailure(table);
    }
    // Reached only when the row is gone; after a real table failure `field` keeps its id.
    field = 0;
    return 1;
}

int TUpdateEngine::Description(TTextBlock& text)
{
    if (!TAbsUpdateEngine::Description(text))
        return 0;
    switch (GetState()) {
    case StateClass:
        return UpdateText(StateClass, ClassRecord().iidDescription, 1, text);
    case StateFunction:
        return UpdateText(StateFunction, MemberRecord().iidComment, 1, text);
    // Idle was refused by the default check above, so only `StateData` is left here.
    default:
        return UpdateText(StateData, DataRecord().iidComment, 1, text);
    }
}

int TUpdateEngine::History(TTextBlock& text)
{
    return TAbsUpdateEngine::History(text) && UpdateText(StateClass, ClassRecord().iidHistory, 1, text);
}

// The default accepts any state, so the `StateFunction` passed to `UpdateText` is what rejects a
// body outside a function.
int TUpdateEngine::Code(TTextBlock& text)
{
    return TAbsUpdateEngine::Code(text) && UpdateText(StateFunction, MemberRecord().iidCode, 0, text);
}

int TUpdateEngine::SampleCode(TTextBlock& text)
{
    if (!TAbsUpdateEngine::SampleCode(text))
        return 0;
    switch (GetState()) {
    case StateClass:
        return UpdateText(StateClass, ClassRecord().iidSampleCode, 0, text);
    case StateFunction:
        return UpdateText(StateFunction, MemberRecord().iidSampleCode, 0, text);
    // Catches idle and also `StateData`, since data items take no sample code here.
    default:
        return Fail(ESP_WRONG_UPDATE_STATE);
    }
}

// Like the other custom sections, stored with the structured flag 0, unlike descriptions and
// history, which pass 1. The default's state check runs first, and `&&` skips the store when it
// fails.
int TUpdateEngine::CustomH0(TTextBlock& text)
{
    return TAbsUpdateEngine::CustomH0(text) && UpdateText(StateClass, ClassRecord().iidCustomH0, 0, text);
}

int TUpdateEngine::CustomH1(TTextBlock& text)
{
    return TAbsUpdateEngine::CustomH1(text) && UpdateText(StateClass, ClassRecord().iidCustomH1, 0, text);
}

int TUpdateEngine::CustomH2(TTextBlock& text)
{
    return TAbsUpdateEngine::CustomH2(text) && UpdateText(StateClass, ClassRecord().iidCustomH2, 0, text);
}

int TUpdateEngine::CustomH3(TTextBlock& text)
{
    return TAbsUpdateEngine::CustomH3(text) && UpdateText(StateClass, ClassRecord().iidCustomH3, 0, text);
}

int TUpdateEngine::CustomPrivate(TTextBlock& text)
{
    return TAbsUpdateEngine::CustomPrivate(text) && UpdateText(StateClass, ClassRecord().iidCustomPrivate, 0, text);
}

int TUpdateEngine::CustomProtected(TTextBlock& text)
{
    return TAbsUpdateEngine::CustomProtected(text) && UpdateText(StateClass, ClassRecord().iidCustomProtected, 0, text);
}

int TUpdateEngine::CustomPublic(TTextBlock& text)
{
    return TAbsUpdateEngine::CustomPublic(text) && UpdateText(StateClass, ClassRecord().iidCustomPublic, 0, text);
}

int TUpdateEngine::CustomS0(TTextBlock& text)
{
    return TAbsUpdateEngine::CustomS0(text) && UpdateText(StateClass, ClassRecord().iidCustomS0, 0, text);
}

int TUpdateEngine::CustomS1(TTextBlock& text)
{
    return TAbsUpdateEngine::CustomS1(text) && UpdateText(StateClass, ClassRecord().iidCustomS1, 0, text);
}

int TUpdateEngine::StaticInitializer(TTextBlock& text)
{
    return TAbsUpdateEngine::StaticInitializer(text) && UpdateText(StateData, DataRecord().iidExtra, 0, text);
}

// Describes the row named by `iidLastData`. When that is the data item now open, its row in memory
// is used directly; otherwise the row is loaded into the same buffer, changed, stored, and the
// buffer's former content put back.
int TUpdateEngine::ItemDescription(TTextBlock& text)
{
    if (!TAbsUpdateEngine::ItemDescription(text))
        return 0;
    if (GetState() == StateIdle)
        return Fail(ESP_WRONG_UPDATE_STATE);
    if (Ignoring())
        return 1;

    // The data item being received is described in place: its row in memory
    // holds what arrived for it, and `EndData` stores that row, which must
    // name the description.
    if (GetState() == StateData && iidLastData != 0 && iidLastData == DataRecord().iid) {
        // With `iidLastData` and the open item's iid both 12, reloading row 12 and restoring the
        // old copy would lose the new `iidComment` from memory, and `EndData` would then store the
        // row without it.
        if (!UpdateText(StateData, DataRecord().iidComment, 1, text))
            return 0;
        return StoreDataRow(0) ? 1 : TheFailure(DataTable());
    }

    // `VerifyItemDescriptionState` loads the list row over the shared data record, so its content
    // is saved first.
    const TDataRecord kept = DataRecord();
    int ok = VerifyItemDescriptionState() && UpdateText(GetState(), DataRecord().iidComment, 1, text);
    if (ok && !StoreDataRow(0))
        ok = TheFailure(DataTable());
    // Restored after failure as well as success, so an open data item keeps the facts received so
    // far.
    DataRecord() = kept;
    return ok;
}

// Besides checking, it leaves the last row loaded in `DataRecord`, which the caller then changes
// and stores. Whoever calls it must save that record beforehand.
int TUpdateEngine::VerifyItemDescriptionState()
{
    const STATE state = GetState();
    if (state == StateIdle)
        return Fail(ESP_WRONG_UPDATE_STATE);
    // Zero means there is no last row to describe, which gets its own status instead of the
    // wrong-state one.
    if (iidLastData == 0)
        return Fail(ESP_NO_DATA_FOR_ITEM_DESCRIPTION);
    if (!LoadDataRow(iidLastData))
        return 0;
    int fits;
    switch (DataRecord().Type()) {
    // The row's type decides which states fit: a `DAT_BASECLASS` row may be described in a class
    // or a function, but not while a data item is open.
    case DAT_BASECLASS:
        fits = state == StateClass || state == StateFunction;
        break;
    case DAT_MEMBERDATA:
        fits = state == StateData;
        break;
    case DAT_INCLUDEFILE:
    case DAT_FRIEND:
    case DAT_ACCESSSPEC:
        fits = state == StateClass;
        break;
    case DAT_PARAMETER:
        // Any state fits, as idle has already been refused at the top.
        fits = 1;
        break;
    default:
        // Row types not listed take no description, so a type added later is refused until it gets
        // a case here.
        fits = 0;
        break;
    }
    return fits ? 1 : Fail(ESP_WRONG_UPDATE_STATE);
}
