#include "daorepo/repokind.h"

#include <libpq-fe.h>

#include <cstring>
#include <sstream>

#include "daorepo/daodatabase.h"
#include "daorepo/pgdatabase.h"
#include "kernel/dbalias.h"
#include "kernel/echotext.h"
#include "kernel/esp.h"
#include "kernel/status.h"
#include "model/classrecord.h"
#include "model/itemrecords.h"
#include "platform/ascii.h"

std::unique_ptr<TZorvaneDatabase> ZrvnNewRepository(TSystem* system, const TDbAlias& alias)
{
    if (alias.NamesServer())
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
    if (!copyTable(
            *from.GetClassTable(), *to.GetClassTable(), [&] { *to.GetClassRecord() = *from.GetClassRecord(); }) ||
        !copyTable(*from.GetDataTable(), *to.GetDataTable(), [&] { *to.GetDataRecord() = *from.GetDataRecord(); }) ||
        !copyTable(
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

namespace {

// Deletes every row of the four tables of `db` (inside its transaction).
int ClearTables(TZorvaneDatabase& db)
{
    for (TZorvaneDatabaseTable* table :
        {db.GetTextTable(), db.GetMemberTable(), db.GetDataTable(), db.GetClassTable()}) {
        while (table->MoveFirst()) {
            if (!table->DeleteRecord())
                return db.TheFailure(*table);
        }
        if (table->Status() != ESP_END_OF_TABLE)
            return db.TheFailure(*table);
        table->ClearError();
    }
    return 1;
}

int CopyInto(TZorvaneDatabase& from, TDbAlias& alias)
{
    std::unique_ptr<TZorvaneDatabase> to = ZrvnNewRepository(from.GetSystem(), alias);
    if (!to->AttachToAlias(alias))
        return from.TheFailure(*to);
    // Existing tables are replaced, in the copy's one transaction: a copy
    // that fails leaves them as they were.
    const bool existed = to->Exists() != 0;
    if (!existed && !to->Create())
        return from.TheFailure(*to);
    int ok = to->Open(0, 0, nullptr) && to->BeginTrans() && (!existed || ClearTables(*to));
    if (!ok)
        from.TheFailure(*to);
    else if (!CopyAll(from, *to))
        ok = 0;
    else if (!to->CommitTrans())
        ok = from.TheFailure(*to);
    if (!ok && to->IsOpen())
        to->Rollback();
    to->ForceClose();
    if (!ok && !existed) {
        to->ClearError();
        to->Delete();
    }
    return ok;
}

}  // namespace

int ZrvnCopyRepository(TZorvaneDatabase& from, TDbAlias& alias)
{
    const bool opened = !from.IsOpen();
    if (opened && !from.Open(0, 1, nullptr))
        return 0;
    const int ok = CopyInto(from, alias);
    if (opened)
        from.Close();
    return ok;
}

namespace {

const char kPasswordInAlias[] = "a password in an alias: libpq's password file (~/.pgpass) or service file carries it";

// Whether `text` names a password setting libpq could not read (ASCII case
// folded): libpq's message quotes the words it stumbled on, which may be
// the password's.
bool MentionsPassword(const char* text)
{
    for (const char* p = text; *p != '\0'; ++p)
        if (SceAsciiCompareNoCaseN(p, "password", 8) == 0)
            return true;
    return false;
}

}  // namespace

int ZrvnCheckServerConnect(const char* connect, ESP& status)
{
    connect = connect ? connect : "";
    char* error = nullptr;
    PQconninfoOption* options = PQconninfoParse(connect, &error);
    if (options == nullptr) {
        std::string why = error ? error : "unreadable connection string";
        PQfreemem(error);
        while (!why.empty() && why.back() == '\n')
            why.pop_back();
        // The message is shown to the user: libpq repeats the text it read,
        // which may hold control characters, or the password of a setting
        // it could not read.
        if (MentionsPassword(connect))
            return status.Fail(ESP_INVALID_INPUT, kPasswordInAlias);
        return status.Fail(ESP_INVALID_INPUT, SceEchoText(why).c_str());
    }
    bool password = false;
    for (PQconninfoOption* option = options; option->keyword != nullptr; ++option)
        if (std::strcmp(option->keyword, "password") == 0 && option->val != nullptr && *option->val != '\0')
            password = true;
    PQconninfoFree(options);
    if (password)
        return status.Fail(ESP_INVALID_INPUT, kPasswordInAlias);
    return 1;
}
