/*
 * Writes rows into a repository and reads them back as text, through the record buffers of one
 * database object. A writer fills the buffer of its table and adds it as a row; a reader positions
 * the table, loads the buffer and prints it. A dump scans the class, data, member and text tables
 * in turn and takes each text through the line reader. The helper that strips update marks works
 * on the dump's output, so it depends on the exact wording of the class line.
 */
#include "support/model/repository_rows.h"

#include <regex>
#include <sstream>
#include <string>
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
    // The buffer still holds the last row read or added, so it is emptied first: the comment,
    // parameter and flag fields are not set here.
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
    // An empty text skips the append but still updates the row, so both cases end with the same
    // last step. The result is 1 only when each step that ran succeeded.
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
        // A result of 0 stands for the end of the text as well as for a failure; only the status
        // tells them apart.
        if (!got && db.Status() != ESP_END_OF_TEXT)
            return "<read failure>";
        // The buffer is taken even at the end, where it holds a last line without a line end.
        // "a\nb" gives "a" and a line end, then 0 with "b".
        text += buffer.data();
        if (!got)
            break;
        text += '\n';
    }
    // Reaching the end leaves ESP_END_OF_TEXT recorded, which the next caller would take for a
    // failure.
    db.ClearError();
    db.TxtClose();
    return text;
}

namespace {

void DumpClass(std::ostream& out, const TClassRecord& r)
{
    // The part " times C M flags F" is matched by the pattern in WithoutUpdateMarks; change both
    // together.
    out << "class " << r.cid << " '" << r.szName << "' tag '" << r.szBuildTag << "' mod '" << r.szModifier << "' src '"
        << r.szSourceFile << "' hdr '" << r.szHeaderFile << "' kw '" << r.szKeywords << "' people '" << r.szCreator
        << "' '" << r.szOwner << "' '" << r.szLockOwner << "' times " << r.tsCreateTime << ' ' << r.tsModifyTime
        << " flags " << r.dwFlags << " ids";
    for (ULONG32 id : {r.iidDescription, r.iidHistory, r.iidBaseList, r.iidHeaderIncludesList, r.iidSourceIncludesList,
             r.iidMemberDataList, r.iidGlobalDataList, r.iidFriendList, r.iidAccessSpecList, r.iidTemplateParmList,
             r.iidCustomH0, r.iidCustomH1, r.iidCustomH2, r.iidCustomH3, r.iidCustomS0, r.iidCustomS1,
             r.iidCustomPrivate, r.iidCustomProtected, r.iidCustomPublic, r.iidSampleCode, r.iidNextMember,
             r.iidNextData, r.iidNextText})
        out << ' ' << id;
    out << '\n';
}

void DumpData(std::ostream& out, const TDataRecord& r)
{
    out << "data " << r.cid << ':' << r.iid << " '" << r.szName << "' tag '" << r.szBuildTag << "' comment '"
        << r.szLineComment << "' flags " << r.dwFlags << " next " << r.iidNext << " text " << r.iidComment << " parms "
        << r.iidParmList << " extra " << r.iidExtra << '\n';
}

void DumpMember(std::ostream& out, const TMemberRecord& r)
{
    out << "member " << r.cid << ':' << r.iid << " '" << r.szName << "' tag '" << r.szBuildTag << "' returns '"
        << r.szReturnType << "' call '" << r.szCallType << "' flags " << r.dwFlags << " ids " << r.iidComment << ' '
        << r.iidCode << ' ' << r.iidSampleCode << ' ' << r.iidParmList << ' ' << r.iidExceptionList << ' '
        << r.iidInitializerOverrideList << ' ' << r.iidMessageList << ' ' << r.iidExtra << '\n';
}

// Calls `each` for every row of `table` (of class `cid` unless 0).
template <class F> void ScanRows(TZorvaneDatabaseTable& table, ULONG32 cid, F each)
{
    // The row must be loaded before its class id is compared, since `each` prints from the record
    // buffer.
    for (int ok = table.MoveFirst(); ok; ok = table.MoveNext()) {
        if (!table.GetRecord())
            break;
        if (cid == 0 || table.GetClassId() == cid)
            each();
    }
    table.ClearError();
}

}  // namespace

std::string DumpRows(TZorvaneDatabase& db, ULONG32 cid)
{
    std::ostringstream out;
    ScanRows(*db.GetClassTable(), cid, [&] { DumpClass(out, *db.GetClassRecord()); });
    ScanRows(*db.GetDataTable(), cid, [&] { DumpData(out, *db.GetDataRecord()); });
    ScanRows(*db.GetMemberTable(), cid, [&] { DumpMember(out, *db.GetMemberRecord()); });
    // The keys are collected before any text is read: ReadTextRow seeks in the same table and
    // would move the scan off its row.
    std::vector<std::pair<ULONG32, ULONG32>> texts;
    std::vector<ULONG32> flags;
    ScanRows(*db.GetTextTable(), cid, [&] {
        texts.push_back({db.GetTextRecord()->cid, db.GetTextRecord()->iid});
        flags.push_back(db.GetTextRecord()->dwFlags);
    });
    for (std::size_t i = 0; i < texts.size(); ++i)
        out << "text " << texts[i].first << ':' << texts[i].second << " flags " << flags[i] << " '"
            << ReadTextRow(db, texts[i].first, texts[i].second) << "'\n";
    return out.str();
}

std::string WithoutUpdateMarks(const std::string& dump)
{
    static const std::regex classTimes("(times [0-9]+) [0-9]+ flags ([0-9]+)");
    std::istringstream in(dump);
    std::string out;
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (line.rfind("class ", 0) == 0 && std::regex_search(line, m, classTimes)) {
            // Clears bit 6, whose value is 64, and keeps the others: flags 65 come out as 1, and
            // flags 1 stay 1.
            const unsigned long flags = std::stoul(m[2]) & ~(1ul << 6);
            out += m.prefix().str() + m[1].str() + " <modified> flags " + std::to_string(flags) + m.suffix().str();
        } else {
            out += line;
        }
        out += '\n';
    }
    return out;
}
