#include "model/dbuser.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "kernel/literals.h"
#include "kernel/status.h"
#include "kernel/subsystem.h"
#include "kernel/system.h"
#include "model/buildtag.h"
#include "model/buildtagdb.h"
#include "model/classref.h"

namespace {

// Retries of the class row's lock: one attempt and five more a second apart.
constexpr int kClassLockRetries = 5;
// Room of a user name, terminator included.
constexpr int kUserSize = 40;

// The first character of an entry after its leading blanks.
char FirstNonBlank(const char* entry)
{
    while (*entry == ' ')
        ++entry;
    return *entry;
}

}  // namespace

TBuildTagDatabase* TDatabaseUser::GetBuildTagDatabase() const
{
    return TBuildTagDatabase::GetSafeInstance(GetSystem(), 1);
}

// ---------------------------------------------------------------------------
// Rows

int TDatabaseUser::LoadClass(ULONG32 cid, int lock)
{
    // Most rows are free: the repository locks and reads one in a step.
    // Only a row another user holds takes the path that waits for it.
    if (lock) {
        if (pDatabase->LoadClassLocked(cid))
            return 1;
        if (pDatabase->Status() != ESP_LOCKING_VIOLATION)
            return TheFailure(*pDatabase);
        pDatabase->ClearError();
        // A read snapshot open now would take its state at the seek below,
        // before the wait, and miss what the holder writes before it lets go.
        pDatabase->EndRead();
    }
    TZorvaneDatabaseTable& table = ClassTable();
    if (!table.Seek(cid, 0))
        return TheFailure(table);
    if (lock && !table.LockRecordWait(kClassLockRetries))
        return TheFailure(table);
    if (!table.GetRecord()) {
        TheFailure(table);
        return lock ? ReleaseClassRow() : 0;
    }
    return 1;
}

int TDatabaseUser::LoadItem(TZorvaneDatabaseTable* table, ULONG32 cid, ULONG32 iid)
{
    if (cid == 0)
        cid = ClassRecord().cid;
    if (!table->Seek(cid, iid) || !table->GetRecord())
        return TheFailure(*table);
    return 1;
}

int TDatabaseUser::LoadData(ULONG32 iid, ULONG32 cid)
{
    return LoadItem(GetDataTable(), cid, iid);
}

int TDatabaseUser::WalkDataList(ULONG32 headId, const std::function<int(const TDataRecord&)>& visit)
{
    return pDatabase->WalkDataList(0, headId, visit) ? 1 : TheFailure(*pDatabase);
}

int TDatabaseUser::LoadFunction(ULONG32 iid, ULONG32 cid)
{
    return LoadItem(GetMemberTable(), cid, iid);
}

int TDatabaseUser::LoadText(ULONG32 iid, ULONG32 cid)
{
    return LoadItem(GetTextTable(), cid, iid);
}

int TDatabaseUser::ReleaseClassRow()
{
    TZorvaneDatabaseTable& table = ClassTable();
    if (!table.UnlockRecord())
        table.ClearError();
    return 0;
}

int TDatabaseUser::Warn(int status, const char* diagnostic, const char* location)
{
    BeforeQuestion();
    Fail(status, diagnostic, location);
    if (!System().WarningMsg(*this))
        return 0;
    ClearError();
    return 1;
}

// ---------------------------------------------------------------------------
// Class iteration

void TDatabaseUser::InitClassIteration(TClassRefList* list)
{
    if (list != nullptr)
        pClassList = list;
    nClassIndex = -1;
    nUpdatedIndex = -1;
}

int TDatabaseUser::LoadNextClass(int selectedOnly)
{
    if (pClassList == nullptr)
        return 0;
    // The count the list keeps: recounting the list at every class would
    // make a run over n classes cost n * n.
    const int count = std::as_const(*pClassList).Argc();
    for (;;) {
        ++nClassIndex;
        nUpdatedIndex = -1;
        if (nClassIndex >= count) {
            nClassIndex = count - 1;
            return 0;
        }
        // A copy: rewriting the entry frees the list's text.
        String entry((*pClassList)[nClassIndex]);
        TClassRef ref;
        if (!ref.Parse(entry))
            return Fail(ESP_CLASS_REF_SYNTAX, entry);
        if (selectedOnly && !ref.bSelected)
            continue;
        if (!LoadClass(ref.cid, 1))
            return 0;

        String name = ClassRecord().QualifiedName();
        int rewrite = ref.strClassName.IsNull();
        if (!rewrite && std::strcmp(ref.strClassName, name) != 0) {
            if (!Warn(ESP_CLASS_NAME_CHANGED, ref.strClassName + "->" + name))
                return ReleaseClassRow();
            rewrite = 1;
        }
        if (rewrite)
            RewriteEntry(entry);
        return 1;
    }
}

std::vector<ULONG32> TDatabaseUser::PeekNextClassIds(int selectedOnly, int from, int count) const
{
    std::vector<ULONG32> cids;
    if (pClassList == nullptr)
        return cids;
    const int entries = std::as_const(*pClassList).Argc();
    for (int index = nClassIndex + 1, at = 0; index < entries && static_cast<int>(cids.size()) < count; ++index) {
        TClassRef ref;
        if (!ref.Parse((*pClassList)[index]))
            break;
        if ((!selectedOnly || ref.bSelected) && ++at >= from)
            cids.push_back(ref.cid);
    }
    return cids;
}

void TDatabaseUser::RewriteEntry(const char* entry)
{
    TClassRef ref(entry);
    ref.strClassName = ClassRecord().QualifiedName();
    char first = FirstNonBlank(entry);
    String text;
    ref.Unparse(text, std::strchr(entry, '\t') ? '\t' : '@', first == '+' || first == '-');
    pClassList->AddAt(const_cast<char*>(static_cast<const char*>(text)), nClassIndex, 1);
    nUpdatedIndex = nClassIndex;
}

// ---------------------------------------------------------------------------
// Lock check

int TDatabaseUser::LockStateBit(int& bit, int& status)
{
    const TClassRecord& cls = ClassRecord();
    LOCKSTATE state = cls.Lock();
    if (state == LOCK_NONE) {
        bit = LockNone;
        status = ESP_INTERNAL_ERROR;
        return 1;
    }
    TSystem& system = System();
    String user = system.GetCurrentUser();
    if (user.IsNull())
        return TheFailure(system);

    int own = 0;
    TUsernameSubSystem* names = system.GetUsernameSubSystem(0);
    if (names != nullptr) {
        char owner[kUserSize];
        StrBufCopy(owner, cls.szLockOwner, sizeof owner);
        own = names->NormalizeUser(owner) && names->IsSameUser(owner, user);
        // A "no" of the library is an answer here, not a failure.
        names->ClearError();
    }
    if (state == LOCK_EXCLUSIVE) {
        bit = own ? LockOwnExclusive : LockOtherExclusive;
        status = ESP_CLASS_LOCKED_EXCLUSIVELY;
    } else {
        bit = own ? LockOwnEdit : LockOtherEdit;
        status = ESP_CLASS_LOCKED;
    }
    return 1;
}

int TDatabaseUser::VerifyLockStatus()
{
    if (nLockFlags == 0)
        return 1;
    if (bInClassComposer)
        nLockFlags |= LockOwnEdit;

    int warned = LockNone;
    for (;;) {
        int bit = 0, status = 0;
        if (!LockStateBit(bit, status))
            return 0;
        const TClassRecord& cls = ClassRecord();
        if (!(bit & nLockFlags))
            return Fail(status, String("Lock owner=") + cls.szLockOwner, cls.QualifiedName());
        if (!(bit & nLockWarnFlags) || bit == warned)
            return 1;

        // Other users may take the row while the user answers: it is
        // released now, and afterwards locked and read again, so that the
        // next pass checks what the row holds then, not what it held before.
        warned = bit;
        Fail(status, cls.szLockOwner, cls.QualifiedName());
        ULONG32 cid = cls.cid;
        TZorvaneDatabaseTable& table = ClassTable();
        int wasLocked = table.IsLocked();
        // Nor may a read snapshot outlive the lock it began under.
        pDatabase->EndRead();
        if (!table.UnlockRecord())
            return TheFailure(table);
        if (!System().WarningMsg(*this))
            return 0;
        ClearError();
        if (!LoadClass(cid, wasLocked))
            return 0;
    }
}

// ---------------------------------------------------------------------------
// Text items

int TDatabaseUser::TxtOpen(LONG32 chunkSize)
{
    return pDatabase->TxtOpen(chunkSize) ? 1 : TheFailure(*pDatabase);
}

int TDatabaseUser::TxtClose()
{
    return pDatabase->TxtClose() ? 1 : TheFailure(*pDatabase);
}

int TDatabaseUser::TxtGetLine(char* buffer, unsigned size)
{
    return pDatabase->TxtGetLine(buffer, size) ? 1 : TheFailure(*pDatabase);
}

int TDatabaseUser::ReadTextLines(ULONG32 iid, ULONG32 cid, unsigned room, const std::function<int(char* line)>& line)
{
    if (!LoadText(iid, cid) || !TxtOpen(0))
        return 0;
    std::vector<char> buffer(room);
    for (;;) {
        buffer[0] = '\0';
        const int got = TxtGetLine(buffer.data(), room);
        if (!got) {
            // The last line of a text without a final line end comes with
            // the end of the text: it is a line all the same.
            if (Status() != ESP_END_OF_TEXT)
                break;
            ClearError();
            if (buffer[0] == '\0')
                break;
        }
        if (!line(buffer.data()) || !got)
            break;
    }
    // Closing must not hide why reading stopped.
    ESP failure;
    failure.TheFailure(*this);
    TxtClose();
    if (failure.Error())
        TheFailure(failure);
    return Error() ? 0 : 1;
}

int TDatabaseUser::TextLines(const std::string& text, unsigned room, const std::function<int(char* line)>& line)
{
    if (room == 0)
        return Fail(ESP_PRECONDITION_FAILURE);
    // A piece holds at most room - 1 bytes and never more than the text:
    // a short text, as most are, is split in a buffer on the stack, and a
    // longer one in a buffer of its own size, not of the whole room.
    const std::size_t pieceRoom = room - 1;
    const std::size_t most = std::min(pieceRoom, text.size());
    char small[256];
    std::unique_ptr<char[]> large;
    char* buffer = small;
    if (most >= sizeof small) {
        large = std::make_unique_for_overwrite<char[]>(most + 1);
        buffer = large.get();
    }
    const char* at = text.data();
    const char* const end = at + text.size();
    for (;;) {
        // As `TxtGetLine`: up to a line end (dropped) or room - 1 bytes; the
        // end of the text ends the last line, and an empty one is none.
        const std::size_t left = static_cast<std::size_t>(end - at);
        const std::size_t span = std::min(left, pieceRoom);
        const char* const lineEnd = static_cast<const char*>(std::memchr(at, '\n', span));
        const std::size_t stored = lineEnd != nullptr ? static_cast<std::size_t>(lineEnd - at) : span;
        // The text ran out before the piece was full.
        const bool atEnd = lineEnd == nullptr && left < pieceRoom;
        std::memcpy(buffer, at, stored);
        buffer[stored] = '\0';
        at += stored + (lineEnd != nullptr ? 1 : 0);
        if (atEnd && buffer[0] == '\0')
            break;
        if (!line(buffer) || atEnd)
            break;
    }
    return Error() ? 0 : 1;
}

int TDatabaseUser::TxtLoadChunk(LONG32 index)
{
    return pDatabase->TxtLoadChunk(index) ? 1 : TheFailure(*pDatabase);
}

int TDatabaseUser::TxtAppendChunk(const char* text)
{
    return pDatabase->TxtAppendChunk(text) ? 1 : TheFailure(*pDatabase);
}

int TDatabaseUser::TxtAppendStream(std::istream& in)
{
    return pDatabase->TxtAppendStream(in) ? 1 : TheFailure(*pDatabase);
}

int TDatabaseUser::TxtAddStream(std::istream& in)
{
    return pDatabase->TxtAddStream(in) ? 1 : TheFailure(*pDatabase);
}

namespace {

// The running-text layout of a structured text item.
class TRunningText {
public:
    explicit TRunningText(String& out) : out(out) {}

    // A line that is not a dot command, its trailing white space gone.
    void Add(String line)
    {
        line.Trim(TrimLeading, ' ');
        if (line.IsNull()) {
            paragraphPending = 1;
            return;
        }
        if (paragraphPending) {
            out += "\r\n\r\n";
            paragraphPending = 0;
            open = 0;
        }
        line.ExpandTabs(4, '\t', 0);
        if (line.Char(0) == ' ' && open) {
            out += "\r\n";
            open = 0;
        }
        if (open) {
            int n = out.Len();
            out += (n > 0 && out.Char(n - 1) == '.') ? "  " : " ";
        }
        out += line;
        open = 1;
    }
    // "." alone ends the line.
    void EndLine()
    {
        out += "\r\n";
        open = 0;
    }
    void Finish()
    {
        if (open || paragraphPending)
            out += "\r\n";
    }

private:
    String& out;
    int open = 0;
    int paragraphPending = 0;
};

constexpr int kFormatMaxRoom = 65536;
constexpr int kFormatSlack = 2000;
constexpr int kFormatReserve = 200;
constexpr unsigned kLineRoom = 512;

}  // namespace

int TDatabaseUser::FormatTextItem(ULONG32 iid, String& out, ULONG32 cid)
{
    out = "";
    if (iid == 0)
        return 1;

    // The room of the text and its kind, known once it is open.
    long long room = 0;
    int structured = 0;
    TRunningText running(out);
    int skipped = 0;
    auto take = [&](char* raw) {
        if (room == 0) {
            room = static_cast<long long>(TxtGetChunkCount()) * TxtGetChunkSize() + kFormatSlack;
            if (room > kFormatMaxRoom)
                room = kFormatMaxRoom;
            out.SetSize(static_cast<unsigned>(room));
            structured = TextRecord().Structured();
        }
        String line(raw);
        line.Trim(TrimTrailing, 0);
        if (out.Len() >= room - kFormatReserve) {
            ++skipped;
        } else if (!structured) {
            line.ExpandTabs(4, '\t', 0);
            out += line;
            out += "\r\n";
        } else if (std::strcmp(line, ".") == 0) {
            running.EndLine();
        } else if (line.Char(0) == '.') {
            return Warn(ESP_BAD_DOT_COMMAND, line, ClassRecord().QualifiedName());
        } else {
            running.Add(line);
        }
        return 1;
    };
    if (!ReadTextLines(iid, cid, kLineRoom, take))
        return 0;

    if (structured)
        running.Finish();
    if (skipped > 0) {
        out += "    .\r\n";
        out += "    . ";
        out << skipped;
        out += " lines\r\n";
        out += "    .\r\n";
    }
    return 1;
}

// ---------------------------------------------------------------------------
// Edit rights

int CheckClassOwnership(TSystem* system, TClassRecord* cls, const char* user, unsigned short flags)
{
    if (!system->LoadUsernameSubSystem())
        return 0;
    TUsernameSubSystem* names = system->GetUsernameSubSystem(0);
    char name[kUserSize] = "";
    if (user != nullptr && *user != '\0')
        StrBufCopy(name, user, sizeof name);
    else if (!names->GetCurrentUser(name))
        return system->TheFailure(*names);
    if (!names->NormalizeUser(name))
        return system->TheFailure(*names);
    if (flags == 0)
        return 1;

    names->ClearError();
    if (flags & 1) {
        char creator[kUserSize];
        StrBufCopy(creator, cls->szCreator, sizeof creator);
        if (names->NormalizeUser(creator) && names->IsSameUser(creator, name))
            return 1;
    }
    if ((flags & 2) && names->Status() != ESP_SUBSYSTEM_NOT_EXPORTED) {
        char owner[kUserSize];
        StrBufCopy(owner, cls->szOwner, sizeof owner);
        if (names->NormalizeOwner(owner) && names->IsUserAnOwner(name, owner))
            return 1;
        if (system->IsZrvnAdmin(name, 1))
            return 1;
    }
    // A "no" of the library (or no question asked) is the refusal; any
    // other failure of the library is passed on as it is.
    if (names->Status() == ESP_SUBSYSTEM_DENIED || !names->Error()) {
        names->ClearError();
        return system->Fail(ESP_NEW_CLASS_NOT_OWNER, name, cls->QualifiedName());
    }
    return system->TheFailure(*names);
}

int CheckClassEditRights(TSystem* system, TClassRecord* cls, int* readOnly, const char* user, unsigned short flags)
{
    const int alreadyReadOnly = readOnly != nullptr && *readOnly;
    switch (cls->Stage()) {
    case STAGE_NEW:
        return cls->cid == 0 ? 1 : CheckClassOwnership(system, cls, user, flags);
    case STAGE_TEST:
        if ((flags & 0x8000) || alreadyReadOnly)
            return 1;
        system->Fail(ESP_EDITING_TEST_STAGE, nullptr, cls->QualifiedName());
        if (!system->WarningMsg(*system))
            return 0;
        system->ClearError();
        return 1;
    case STAGE_PRODUCTION:
    case STAGE_OLD:
        if (alreadyReadOnly)
            return 1;
        system->Fail(ESP_READ_ONLY_STAGE, nullptr, cls->QualifiedName());
        if (readOnly == nullptr || !system->WarningMsg(*system))
            return 0;
        system->ClearError();
        *readOnly = 1;
        return 1;
    default:
        return 1;
    }
}
