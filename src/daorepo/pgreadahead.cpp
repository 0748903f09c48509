// The repository on a server: a class's rows read with its lock, and the
// export's read-ahead of the classes a loop loads next.
#include <algorithm>
#include <functional>
#include <map>

#include "daorepo/pginternal.h"
#include "daorepo/pgtable.h"
#include "kernel/status.h"

void TZorvanePgDatabase::ForgetReadAhead()
{
    readAhead.reset();
}

std::vector<TZorvanePgDatabase::TStatement> TZorvanePgDatabase::LockAndRead(ULONG32 cid)
{
    // The lock first; each read after it has a snapshot of its own taken
    // under the lock, so that it sees what the last holder wrote.
    const std::vector<TParam> key{LongParam(cid)};
    return {LockStatement(classTable->RowLockKey(cid), true), {&classTable->KeySql(), key},
        {&dataTable->ClassSql(), key}, {&memberTable->ClassSql(), key}, {&textTable->ClassSql(), key}};
}

const std::string& TZorvanePgDatabase::LocksSql(std::size_t locks, std::size_t releases)
{
    std::string& sql = locksSql[{locks, releases}];
    if (sql.empty()) {
        int param = 0;
        const auto call = [&param](const char* function) {
            const std::string first = std::to_string(++param), second = std::to_string(++param);
            return std::string(function) + "($" + first + "::int4,$" + second + "::int4)";
        };
        for (std::size_t i = 0; i < locks; ++i)
            sql += (sql.empty() ? "SELECT " : ",") + call("pg_try_advisory_lock");
        for (std::size_t i = 0; i < releases; ++i)
            sql += "," + call("pg_advisory_unlock");
    }
    return sql;
}

std::vector<TZorvanePgDatabase::TStatement> TZorvanePgDatabase::LocksAndReads(const std::vector<ULONG32>& cids)
{
    // The releases of the loop's class rows ride in the statement of the
    // locks (each is the session's own; in any order they leave the same
    // locks held, a class of both included); other releases go before it.
    std::vector<TStatement> statements;
    std::vector<TLockKey> riding;
    for (const TLockKey& key : unlocksToSend) {
        if (std::get<0>(key) == 2)
            riding.push_back(key);
        else
            statements.push_back(LockStatement(key, false));
    }
    TStatement locks{&LocksSql(cids.size(), riding.size()), {}};
    std::vector<TParam> keys;
    std::vector<TLockKey> lockKeys;
    for (ULONG32 cid : cids) {
        keys.push_back(LongParam(cid));
        lockKeys.push_back(classTable->RowLockKey(cid));
    }
    lockKeys.insert(lockKeys.end(), riding.begin(), riding.end());
    for (const TLockKey& key : lockKeys) {
        locks.params.push_back({std::to_string(std::get<1>(key))});
        locks.params.push_back({std::to_string(std::get<2>(key))});
    }
    statements.push_back(std::move(locks));
    // Each read after the locks, with a snapshot of its own taken under
    // them.
    const bool pair = cids.size() == 2;
    for (TZorvanePgTable* table : {classTable.get(), dataTable.get(), memberTable.get(), textTable.get()}) {
        const std::string* sql = pair                        ? &table->PairSql()
                                 : table == classTable.get() ? &table->KeySql()
                                                             : &table->ClassSql();
        statements.push_back({sql, keys});
    }
    return statements;
}

void TZorvanePgDatabase::ReadAheadClasses(const std::vector<ULONG32>& cids)
{
    upcoming = cids;
    // Only between classes of a loop that holds no class row nor a
    // transaction, for classes this handle neither holds nor has asked for.
    if (takenAhead.size() >= 2 || !IsOpen() || conn == nullptr || txDepth > 0 || writingHeld || classTable->IsLocked())
        return;
    std::vector<ULONG32> wanted;
    for (ULONG32 cid : cids) {
        const bool asked = std::any_of(
            takenAhead.begin(), takenAhead.end(), [cid](const auto& ahead) { return ahead->Waiting(cid) >= 0; });
        if (!asked && lockRefs.count(classTable->RowLockKey(cid)) == 0 &&
            std::find(wanted.begin(), wanted.end(), cid) == wanted.end())
            wanted.push_back(cid);
    }
    // Two classes an exchange; a class alone only where the loop's list
    // ends (else it goes with the class after it, named next time).
    if (wanted.size() > 2)
        wanted.resize(2);
    if (wanted.empty() || (wanted.size() == 1 && cids.size() == kReadAheadClasses))
        return;
    // Prepared before the releases join them: a first preparation sends the
    // releases on their own.
    ESP quiet;
    std::vector<TStatement> statements;
    for (std::size_t before = unlocksToSend.size() + 1; before != unlocksToSend.size();) {
        before = unlocksToSend.size();
        statements = LocksAndReads(wanted);
        if (PreparedAll(quiet, statements).empty())
            return;
    }
    const std::vector<const std::string*> names = PreparedAll(quiet, statements);
    if (names.empty() || !PQenterPipelineMode(conn))
        return;
    // The releases go with this exchange; whatever becomes of it, they are
    // not sent again.
    const std::size_t unlocks = statements.size() - 5;
    unlocksToSend.clear();
    auto ahead = std::make_unique<TTakenAhead>();
    ahead->cids = wanted;
    ahead->got.assign(wanted.size(), 0);
    ahead->served.assign(wanted.size(), 0);
    ahead->unlocks = unlocks;
    ahead->sent = SendAll(names, statements);
    takenAhead.push_back(std::move(ahead));
}

void TZorvanePgDatabase::ReceiveAhead(const TTakenAhead* upTo)
{
    // The answers come in the order the exchanges went out.
    for (auto& entry : takenAhead) {
        TTakenAhead& ahead = *entry;
        if (!ahead.answered) {
            ahead.answered = true;
            // The pipeline stays while a later exchange is out (leaving it
            // fails then).
            ReceiveAll(ahead.failure, ahead.sent, ahead.results);
            for (std::size_t i = 0; i < ahead.cids.size(); ++i)
                ahead.got[i] =
                    ahead.results.size() > ahead.unlocks && Got(*ahead.results[ahead.unlocks], static_cast<int>(i));
        }
        if (&ahead == upTo)
            return;
    }
}

void TZorvanePgDatabase::LetGoOfAhead(const std::function<bool(const TTakenAhead&)>& keep)
{
    if (takenAhead.empty())
        return;
    // A release can only be sent for a lock whose answer is known.
    ReceiveAhead(takenAhead.back().get());
    std::vector<std::unique_ptr<TTakenAhead>> kept;
    for (auto& ahead : takenAhead) {
        if (keep && keep(*ahead)) {
            kept.push_back(std::move(ahead));
            continue;
        }
        for (std::size_t i = 0; i < ahead->cids.size(); ++i)
            if (ahead->got[i] && !ahead->served[i])
                unlocksToSend.push_back(classTable->RowLockKey(ahead->cids[i]));
    }
    takenAhead.swap(kept);
}

int TZorvanePgDatabase::QuiesceNow()
{
    if (!takenAhead.empty())
        ReceiveAhead(takenAhead.back().get());
    ESP quiet;
    return SendUnlocks(quiet);
}

int TZorvanePgDatabase::SendUnlocks(ESP& failer)
{
    if (unlocksToSend.empty())
        return 1;
    std::vector<TStatement> statements;
    for (const TLockKey& key : unlocksToSend)
        statements.push_back(LockStatement(key, false));
    unlocksToSend.clear();
    const std::vector<const std::string*> names = PreparedAll(failer, statements);
    if (names.empty())
        return 0;
    if (!PQenterPipelineMode(conn)) {
        ServerFailure(failer, conn, nullptr);
        return 0;
    }
    std::vector<std::shared_ptr<TResult>> results;
    return ReceiveAll(failer, SendAll(names, statements), results) ? 1 : 0;
}

int TZorvanePgDatabase::ReleaseLoadedClass()
{
    if (txDepth > 0 || conn == nullptr)
        return classTable->UnlockRecord();
    deferUnlocks = true;
    const int ok = classTable->UnlockRecord();
    deferUnlocks = false;
    // What has come of the exchange sent ahead is read now, so the server
    // never waits for room to send the rest.
    if (!takenAhead.empty() && !takenAhead.back()->answered)
        PQconsumeInput(conn);
    return ok;
}

void TZorvanePgDatabase::SettleReadAhead()
{
    if (conn == nullptr) {
        takenAhead.clear();
        unlocksToSend.clear();
        return;
    }
    LetGoOfAhead();
    ESP quiet;
    SendUnlocks(quiet);
}

TZorvanePgDatabase::TReadAhead* TZorvanePgDatabase::ReadAheadOf(ULONG32 cid)
{
    if (readAhead && readAhead->cid == cid && classTable->HoldsLockOn(cid))
        return readAhead.get();
    return nullptr;
}

int TZorvanePgDatabase::LoadClassLocked(ULONG32 cid)
{
    const TLockKey lock = classTable->RowLockKey(cid);
    // A lock this handle holds already, or a transaction's, takes the path
    // of the single steps.
    const bool steps = !IsOpen() || txDepth > 0 || classTable->IsLocked() || lockRefs.count(lock) != 0;
    // What was sent ahead for this class serves this load, when nothing this
    // handle did since may have changed what it read; what was sent for the
    // classes the loop named last (those it loads after this one) stays for
    // those; the rest is let go of.
    TTakenAhead* use = nullptr;
    for (auto& ahead : takenAhead)
        if (!steps && !ahead->stale && use == nullptr && ahead->Waiting(cid) >= 0)
            use = ahead.get();
    std::vector<ULONG32> soon;
    soon.swap(upcoming);
    const auto stays = [&](const TTakenAhead& ahead) {
        if (steps || ahead.stale)
            return false;
        for (std::size_t i = 0; i < ahead.cids.size(); ++i)
            if (!ahead.served[i] && !(&ahead == use && ahead.cids[i] == cid) &&
                std::find(soon.begin(), soon.end(), ahead.cids[i]) == soon.end())
                return false;
        return true;
    };
    if (!std::all_of(takenAhead.begin(), takenAhead.end(), [&](const auto& ahead) { return stays(*ahead); })) {
        // What is let go of is gone after this.
        if (use != nullptr && !stays(*use))
            use = nullptr;
        LetGoOfAhead(stays);
    }
    if (steps) {
        LetGoOfAhead();
        return TZorvaneDatabase::LoadClassLocked(cid);
    }
    readAhead.reset();
    std::vector<std::shared_ptr<TResult>> results;
    bool got = false;
    if (use != nullptr) {
        ReceiveAhead(use);
        const int at = use->Waiting(cid);
        use->served[static_cast<std::size_t>(at)] = 1;
        got = use->got[static_cast<std::size_t>(at)] != 0;
        ESP failure = use->failure;
        if (!failure.Error())
            results.assign(use->results.begin() + static_cast<std::ptrdiff_t>(use->unlocks), use->results.end());
        if (use->AllServed())
            std::erase_if(takenAhead, [use](const auto& ahead) { return ahead.get() == use; });
        if (failure.Error() || !got) {
            // Nothing more stays taken ahead while the caller waits for
            // the class or reports it.
            LetGoOfAhead();
            if (got)
                unlocksToSend.push_back(lock);
        }
        if (failure.Error())
            return TheFailure(failure);
    } else {
        results = RunAll(*this, LockAndRead(cid));
        if (results.empty() || !Got(*results[0]))
            LetGoOfAhead();
        if (results.empty())
            return 0;
        got = Got(*results[0]);
    }
    if (got)
        lockRefs[lock] = 1;
    // Nothing of the answers is read before they all fit the tables.
    TZorvanePgTable* const tables[] = {classTable.get(), dataTable.get(), memberTable.get(), textTable.get()};
    for (int i = 0; i < 4; ++i) {
        if (!tables[i]->Fits(*results[static_cast<std::size_t>(i) + 1], i == 3)) {
            if (got) {
                ESP quiet;
                UnlockRow(quiet, lock, false);
            }
            return TheFailure(*tables[i]);
        }
    }
    const int row = RowOfClass(*results[1], cid);
    const bool there = row >= 0;
    if (!classTable->Arrive(*results[1], row, got && there)) {
        // The row is gone: the lock goes with it.
        if (got) {
            ESP quiet;
            UnlockRow(quiet, lock, false);
        }
        return TheFailure(*classTable);
    }
    if (!got) {
        classTable->Fail(ESP_LOCKING_VIOLATION);
        return TheFailure(*classTable);
    }
    auto ahead = std::make_unique<TReadAhead>();
    ahead->cid = cid;
    dataTable->AppendFitting(*results[2], cid, ahead->data);
    memberTable->AppendFitting(*results[3], cid, ahead->members);
    textTable->AppendFittingTexts(*results[4], cid, ahead->texts);
    readAhead = std::move(ahead);
    return 1;
}

// Each list is handed over once; a second load of it reads it again.
int TZorvanePgDatabase::LoadClassData(ULONG32 cid, std::vector<TDataRecord>& rows)
{
    rows.clear();
    if (cid == 0)
        cid = GetClassRecord()->cid;
    if (TReadAhead* ahead = ReadAheadOf(cid); ahead && ahead->haveData) {
        rows.swap(ahead->data);
        ahead->haveData = false;
        return 1;
    }
    auto result = dataTable->ClassRows(cid);
    if (!result || !dataTable->AppendRows(*result, cid, rows))
        return TheFailure(*dataTable);
    return 1;
}

int TZorvanePgDatabase::LoadClassMemberRows(ULONG32 cid, std::vector<TMemberRecord>& rows)
{
    rows.clear();
    if (cid == 0)
        cid = GetClassRecord()->cid;
    if (TReadAhead* ahead = ReadAheadOf(cid); ahead && ahead->haveMembers) {
        rows.swap(ahead->members);
        ahead->haveMembers = false;
        return 1;
    }
    auto result = memberTable->ClassRows(cid);
    if (!result || !memberTable->AppendRows(*result, cid, rows))
        return TheFailure(*memberTable);
    return 1;
}

int TZorvanePgDatabase::LoadClassTexts(ULONG32 cid, std::vector<TClassText>& texts)
{
    texts.clear();
    if (cid == 0)
        cid = GetClassRecord()->cid;
    if (TReadAhead* ahead = ReadAheadOf(cid); ahead && ahead->haveTexts) {
        texts.swap(ahead->texts);
        ahead->haveTexts = false;
        return 1;
    }
    auto result = textTable->ClassRows(cid);
    if (!result || !textTable->AppendTexts(*result, cid, texts))
        return TheFailure(*textTable);
    return 1;
}
