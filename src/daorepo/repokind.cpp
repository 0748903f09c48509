#include "daorepo/repokind.h"

#include <cctype>
#include <cstring>
#include <sstream>

#include "daorepo/daodatabase.h"
#include "daorepo/pgdatabase.h"
#include "kernel/dbalias.h"
#include "model/classrecord.h"
#include "model/itemrecords.h"

bool ZrvnIsServerConnect(const char* dir)
{
    if (dir == nullptr)
        return false;
    while (*dir == ' ' || *dir == '\t')
        ++dir;
    if (std::strncmp(dir, "postgresql://", 13) == 0 || std::strncmp(dir, "postgres://", 11) == 0)
        return true;
    const char* p = dir;
    while (std::isalpha(static_cast<unsigned char>(*p)) || *p == '_')
        ++p;
    if (p == dir)
        return false;
    while (*p == ' ')
        ++p;
    return *p == '=';
}

bool ZrvnIsServerAlias(const TDbAlias& alias)
{
    return ZrvnIsServerConnect(alias.strDatabaseDir);
}

std::unique_ptr<TZorvaneDatabase> ZrvnNewRepository(TSystem* system, const TDbAlias& alias)
{
    if (ZrvnIsServerAlias(alias))
        return std::make_unique<TZorvanePgDatabase>(system);
    return std::make_unique<TZorvaneDaoDatabase>(system);
}

namespace {

// Every row of `table` of `from` added to `into` by `add`, in key order.
template <class Add> int CopyRows(TZorvaneDatabaseTable& table, Add add)
{
    for (int ok = table.MoveFirst(); ok; ok = table.MoveNext()) {
        if (!table.GetRecord() || !add())
            return 0;
    }
    if (table.Status() != ESP_END_OF_TABLE)
        return 0;
    table.ClearError();
    return 1;
}

// The whole text of the current Text row of `db`.
int ReadText(TZorvaneDatabase& db, std::string& text)
{
    text.clear();
    if (!db.TxtOpen(65535))
        return 0;
    for (LONG32 i = 0; i < db.TxtGetChunkCount(); ++i) {
        if (!db.TxtLoadChunk(i)) {
            db.TxtClose();
            return 0;
        }
        text += db.TxtGetChunkPtr();
    }
    return db.TxtClose();
}

int CopyAll(TZorvaneDatabase& from, TZorvaneDatabase& to)
{
    auto copyTable = [&](TZorvaneDatabaseTable& source, TZorvaneDatabaseTable& target, auto copyRecord) {
        if (CopyRows(source, [&] {
                copyRecord();
                return target.AddRecord() ? 1 : from.TheFailure(target);
            }))
            return 1;
        return source.Error() ? from.TheFailure(source) : 0;
    };
    if (!copyTable(*from.GetClassTable(), *to.GetClassTable(), [&] { *to.GetClassRecord() = *from.GetClassRecord(); })
        || !copyTable(*from.GetDataTable(), *to.GetDataTable(), [&] { *to.GetDataRecord() = *from.GetDataRecord(); })
        || !copyTable(
            *from.GetMemberTable(), *to.GetMemberTable(), [&] { *to.GetMemberRecord() = *from.GetMemberRecord(); }))
        return 0;
    TZorvaneDatabaseTable& texts = *from.GetTextTable();
    std::string text;
    int ok = CopyRows(texts, [&] {
        if (!ReadText(from, text))
            return 0;
        *to.GetTextRecord() = *from.GetTextRecord();
        std::istringstream in(text);
        return to.TxtAddStream(in) ? 1 : from.TheFailure(to);
    });
    if (!ok && texts.Error())
        from.TheFailure(texts);
    return ok;
}

}  // namespace

int ZrvnCopyRepository(TZorvaneDatabase& from, TDbAlias& alias)
{
    std::unique_ptr<TZorvaneDatabase> to = ZrvnNewRepository(from.GetSystem(), alias);
    if (!to->AttachToAlias(alias) || !to->Create())
        return from.TheFailure(*to);
    int ok = to->Open(0, 0, nullptr) && to->BeginTrans();
    if (!ok)
        from.TheFailure(*to);
    else if (!CopyAll(from, *to))
        ok = 0;
    else if (!to->CommitTrans())
        ok = from.TheFailure(*to);
    to->ForceClose();
    if (!ok) {
        TZorvaneDatabase& failed = *to;
        failed.ClearError();
        failed.Delete();
    }
    return ok;
}
