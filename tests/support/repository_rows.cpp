/*
 * Writes and reads single repository rows for tests. The database lends one record object per
 * table; each Add function fills that object and then has the table add it. The results are
 * nonzero on success, so calls can be chained with &&.
 */
#include "support/repository_rows.h"

#include <vector>

#include "kernel/status.h"
#include "model/classrecord.h"
#include "model/itemrecords.h"

int AddClassRow(TZorvaneDatabase& db, ULONG32 cid, const char* name, const char* owner)
{
    db.GetClassRecord()->SetDefaults(cid, name, owner);
    return db.GetClassTable()->AddRecord();
}

int AddDataRow(TZorvaneDatabase& db, ULONG32 cid, ULONG32 iid, const char* name, ULONG32 next)
{
    TDataRecord& row = *db.GetDataRecord();
    // The record object is shared between calls, so values of an earlier row are cleared first.
    row._Clear();
    row.cid = cid;
    row.iid = iid;
    row.Name(name);
    row.iidNext = next;
    return db.GetDataTable()->AddRecord();
}

int AddMemberRow(TZorvaneDatabase& db, ULONG32 cid, ULONG32 iid, const char* name, int global)
{
    TMemberRecord& row = *db.GetMemberRecord();
    row.SetDefaults(cid, iid, name);
    row.Global(global);
    return db.GetMemberTable()->AddRecord();
}

int AddTextRow(TZorvaneDatabase& db, ULONG32 cid, ULONG32 iid, const std::string& text, int structured)
{
    TTextRecord& row = *db.GetTextRecord();
    row.Clear();
    row.cid = cid;
    row.iid = iid;
    row.Structured(structured);
    TZorvaneDatabaseTable& table = *db.GetTextTable();
    // The row is added before its text is appended, and the update comes last. An empty text skips
    // only the append.
    return table.AddRecord() && (text.empty() || db.TxtAppendChunk(text.c_str())) && table.UpdateRecord();
}

std::string ReadTextRow(TZorvaneDatabase& db, ULONG32 cid, ULONG32 iid, unsigned lineSize)
{
    TZorvaneDatabaseTable& table = *db.GetTextTable();
    if (!table.Seek(cid, iid) || !table.GetRecord() || !db.TxtOpen(0))
        return "<cannot open>";
    std::string text;
    std::vector<char> buffer(lineSize);
    for (;;) {
        int got = db.TxtGetLine(buffer.data(), lineSize);
        if (!got && db.Status() != ESP_END_OF_TEXT)
            return "<read failure>";
        // The last call returns 0 and may still carry text, so the buffer is added before the loop
        // ends: "one", then "two" with 0, gives "one\ntwo" without a closing line break.
        text += buffer.data();
        if (!got)
            break;
        text += '\n';
    }
    // Reaching the end leaves ESP_END_OF_TEXT as the status, which later checks would take for an
    // error.
    db.ClearError();
    db.TxtClose();
    return text;
}
