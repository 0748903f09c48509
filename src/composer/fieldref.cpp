// Field references and the detached string buffer.
#include "composer/fieldref.h"

#include <cstring>

#include "composer/propnode.h"
#include "kernel/literals.h"
#include "model/classrecord.h"
#include "model/itemrecords.h"

namespace {

// One row per STRINGFIELD. The kind tells OwnerRecord which getter to ask, and locate turns the
// untyped record it returns into the address of the text inside it.
struct TFieldEntry {
    RECORDKIND kind;
    const char* column;
    int size;
    char* (*locate)(void* record);
};

// N is deduced from the member's array type, so a field's capacity follows the record's
// declaration and a member that is not a char array fails to compile.
template <class Record, std::size_t N> constexpr int SizeOf(char (Record::*)[N])
{
    return static_cast<int>(N);
}

// The column name is the member's own spelling, so renaming a record member also changes the name
// GetColumnName reports. The cast inside the lambda is unchecked, so kind and Record must name the
// same record type.
#define ZRVN_FIELD(kind, Record, member)                                                                               \
    {                                                                                                                  \
        kind, #member, SizeOf(&Record::member), [](void* r) { return static_cast<Record*>(r)->member; }                \
    }

// Rows are found by enum value, so they must stay in STRINGFIELD order: FIELD_MEMBER_RETURNTYPE is
// 4 and picks the fifth row, szReturnType of the member record. A row left out would still compile
// and leave a zeroed last entry with a null locate.
const TFieldEntry kFields[FIELD_COUNT] = {
    ZRVN_FIELD(RECORD_CLASS, TClassRecord, szSourceFile),
    ZRVN_FIELD(RECORD_CLASS, TClassRecord, szHeaderFile),
    ZRVN_FIELD(RECORD_CLASS, TClassRecord, szKeywords),
    ZRVN_FIELD(RECORD_CLASS, TClassRecord, szOwner),
    ZRVN_FIELD(RECORD_MEMBER, TMemberRecord, szReturnType),
    ZRVN_FIELD(RECORD_MEMBER, TMemberRecord, szCallType),
    ZRVN_FIELD(RECORD_DATA, TDataRecord, szLineComment),
};

#undef ZRVN_FIELD

// Like TFieldEntry but without a size, since the field is a single id; locate returns its address
// so that callers can both read and store it.
struct TItemEntry {
    RECORDKIND kind;
    const char* column;
    ULONG32* (*locate)(void* record);
};

#define ZRVN_ITEM(kind, Record, member)                                                                                \
    {                                                                                                                  \
        kind, #member, [](void* r) { return &static_cast<Record*>(r)->member; }                                        \
    }

// Must stay in ITEMFIELD order, as the enum value is the index: ITEM_MEMBER_COMMENT is 12 and
// follows the twelve class rows from iidDescription to iidCustomS1. Column names repeat between
// records (iidSampleCode, iidComment, iidParmList), so a column identifies a field only together
// with its kind.
const TItemEntry kItems[ITEMFIELD_COUNT] = {
    ZRVN_ITEM(RECORD_CLASS, TClassRecord, iidDescription),
    ZRVN_ITEM(RECORD_CLASS, TClassRecord, iidHistory),
    ZRVN_ITEM(RECORD_CLASS, TClassRecord, iidSampleCode),
    ZRVN_ITEM(RECORD_CLASS, TClassRecord, iidCustomH0),
    ZRVN_ITEM(RECORD_CLASS, TClassRecord, iidCustomH1),
    ZRVN_ITEM(RECORD_CLASS, TClassRecord, iidCustomH2),
    ZRVN_ITEM(RECORD_CLASS, TClassRecord, iidCustomH3),
    ZRVN_ITEM(RECORD_CLASS, TClassRecord, iidCustomPrivate),
    ZRVN_ITEM(RECORD_CLASS, TClassRecord, iidCustomProtected),
    ZRVN_ITEM(RECORD_CLASS, TClassRecord, iidCustomPublic),
    ZRVN_ITEM(RECORD_CLASS, TClassRecord, iidCustomS0),
    ZRVN_ITEM(RECORD_CLASS, TClassRecord, iidCustomS1),
    ZRVN_ITEM(RECORD_MEMBER, TMemberRecord, iidComment),
    ZRVN_ITEM(RECORD_MEMBER, TMemberRecord, iidSampleCode),
    ZRVN_ITEM(RECORD_MEMBER, TMemberRecord, iidCode),
    ZRVN_ITEM(RECORD_DATA, TDataRecord, iidComment),
    ZRVN_ITEM(RECORD_DATA, TDataRecord, iidExtra),
    ZRVN_ITEM(RECORD_CLASS, TClassRecord, iidBaseList),
    ZRVN_ITEM(RECORD_CLASS, TClassRecord, iidFriendList),
    ZRVN_ITEM(RECORD_CLASS, TClassRecord, iidHeaderIncludesList),
    ZRVN_ITEM(RECORD_CLASS, TClassRecord, iidSourceIncludesList),
    ZRVN_ITEM(RECORD_CLASS, TClassRecord, iidMemberDataList),
    ZRVN_ITEM(RECORD_CLASS, TClassRecord, iidGlobalDataList),
    ZRVN_ITEM(RECORD_CLASS, TClassRecord, iidTemplateParmList),
    ZRVN_ITEM(RECORD_MEMBER, TMemberRecord, iidParmList),
    ZRVN_ITEM(RECORD_MEMBER, TMemberRecord, iidExceptionList),
    ZRVN_ITEM(RECORD_MEMBER, TMemberRecord, iidInitializerOverrideList),
    ZRVN_ITEM(RECORD_MEMBER, TMemberRecord, iidMessageList),
    ZRVN_ITEM(RECORD_DATA, TDataRecord, iidParmList),
};

#undef ZRVN_ITEM

// The record of `kind` that `node`'s parent answers.
void* OwnerRecord(TAbsClassProperty* node, RECORDKIND kind, int current)
{
    // The record comes from the parent, not from the node itself, so a node without a parent
    // resolves to nothing even if it could answer a record of its own.
    TAbsClassProperty* parent = node ? node->GetParent() : nullptr;
    if (parent == nullptr)
        return nullptr;
    switch (kind) {
    case RECORD_CLASS:
        return parent->GetClassRecord(current);
    case RECORD_MEMBER:
        return parent->GetMemberRecord(current);
    case RECORD_DATA:
        return parent->GetDataRecord(current);
    }
    return nullptr;
}

const TFieldEntry& Entry(STRINGFIELD field)
{
    return kFields[field];
}

}  // namespace

// ------------------------------------------------------ TRelativeFieldReference

TRelativeFieldReference::TRelativeFieldReference(STRINGFIELD field) : field(field) {}

RECORDKIND TRelativeFieldReference::GetRecordKind() const
{
    return Entry(field).kind;
}

int TRelativeFieldReference::GetFieldSize() const
{
    return Entry(field).size;
}

const char* TRelativeFieldReference::GetColumnName() const
{
    return Entry(field).column;
}

char* TRelativeFieldReference::Resolve(TAbsClassProperty* node, int current) const
{
    // The record is looked up anew on each call and tested before locate, which dereferences it
    // without a check.
    void* record = OwnerRecord(node, GetRecordKind(), current);
    return record ? Entry(field).locate(record) : nullptr;
}

// ------------------------------------------------------------ TRelativeItemId

RECORDKIND TRelativeItemId::GetRecordKind() const
{
    return kItems[field].kind;
}

const char* TRelativeItemId::GetColumnName() const
{
    return kItems[field].column;
}

ULONG32* TRelativeItemId::Resolve(TAbsClassProperty* node, int current) const
{
    void* record = OwnerRecord(node, GetRecordKind(), current);
    return record ? In(record) : nullptr;
}

// Skips the parent lookup for callers that already hold a record. It must be non-null and of
// GetRecordKind's type, because locate casts it blindly.
ULONG32* TRelativeItemId::In(void* record) const
{
    return kItems[field].locate(record);
}

// -------------------------------------------------------- TRelativeStringBuffer

TRelativeStringBuffer::TRelativeStringBuffer(TAbsClassProperty* owner, STRINGFIELD field)
    : TRelativeFieldReference(field), owner(owner), size(GetFieldSize())
{}

// Frees the private copy alone; text that was not flushed is lost with it, and the owner is left
// untouched.
TRelativeStringBuffer::~TRelativeStringBuffer()
{
    delete[] buffer;
}

// The argument is not const because GetString may have to allocate an empty copy in it. Afterwards
// this buffer holds a private copy even if the other one read straight from a record, so Flush is
// needed to bring the text into this owner's record.
TRelativeStringBuffer& TRelativeStringBuffer::operator=(TRelativeStringBuffer& other)
{
    // Without this test, assigning a buffer to itself would turn text read from the record into a
    // private copy.
    if (&other == this)
        return *this;
    const char* text = other.GetString();
    // The new copy is complete before any member changes, so a failed allocation leaves this
    // buffer as it was. Field and size change together, since the size is the capacity of that
    // field.
    char* copy = new char[static_cast<std::size_t>(other.size)];
    StrBufCopy(copy, text, other.size);
    field = other.field;
    size = other.size;
    delete[] buffer;
    buffer = copy;
    return *this;
}

char* TRelativeStringBuffer::GetString()
{
    // A private copy hides the record's text until Flush drops it.
    if (buffer != nullptr)
        return buffer;
    // This points into the record itself, so writing through the result changes the record
    // directly, with no Flush.
    if (char* text = Resolve(owner, 0))
        return text;
    // The trailing parentheses zero the array, which makes it an empty string.
    buffer = new char[static_cast<std::size_t>(size)]();
    return buffer;
}

void TRelativeStringBuffer::SetString(const char* text)
{
    // Copying before freeing lets the text be this buffer's own GetString result. With a size of
    // 10, nine characters and the terminating zero fit.
    char* copy = new char[static_cast<std::size_t>(size)];
    StrBufCopy(copy, text, size);
    delete[] buffer;
    buffer = copy;
}

int TRelativeStringBuffer::Flush()
{
    char* target = Resolve(owner, 0);
    if (target == nullptr)
        return 0;
    // Without a private copy there is nothing to write, and the call still succeeds. Source and
    // target both have the capacity of the same field, so one size bounds the copy.
    if (buffer != nullptr) {
        StrBufCopy(target, buffer, size);
        delete[] buffer;
        buffer = nullptr;
    }
    return 1;
}
