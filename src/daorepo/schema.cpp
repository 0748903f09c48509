// The repository's schema: the columns of the four tables in column order,
// with their DAO types and sizes, and the binding of each column to its field
// of the row record. The names, types, sizes and order are what every tool
// that opens the file sees; the records are these rows byte for byte.
#include <cstddef>
#include <iterator>

#include "daorepo/daotable.h"
#include "daorepo/textitems.h"

namespace {

// The type names used in the column rows below. A width stands only beside kText; the kLong and
// kMemo rows carry -1 in its place.
constexpr LONG32 kLong = dbLong;
constexpr LONG32 kText = dbText;
// Used by one column, Text.Text at index 3, which is the column
// TZorvaneDaoTextTable::MemoFieldIndex names.
constexpr LONG32 kMemo = dbMemo;

}  // namespace

// Expands to one binding entry: column index, binding type, byte offset of the field in the
// record, and size. ZRVN_LONG(TClassRecord, 10, tsCreateTime) gives { 10, dbBindI4,
// offsetof(TClassRecord, tsCreateTime), 4 }. The size is a literal, so a field bound this way has
// to stay four bytes wide.
#define ZRVN_LONG(Record, index, field)                                                                                \
    {                                                                                                                  \
        index, dbBindI4, offsetof(Record, field), 4                                                                    \
    }
// The size comes from the field itself, so the field must be a character array inside the record;
// for a pointer, sizeof would give the pointer's size. It is independent of the width in
// CreateFieldDefs: when a column such as szName (255) is widened, its array has to grow too, with
// room for the terminating zero.
#define ZRVN_TEXT(Record, index, field)                                                                                \
    {                                                                                                                  \
        index, dbBindLPSTRING, offsetof(Record, field), sizeof(Record::field)                                          \
    }

// ---- Class: one row per class; key cid.

const TZorvaneDaoTable::CreateFieldDef TZorvaneDaoClassTable::CreateFieldDefs[36] = {
    {"cid", kLong, -1},
    {"szBuildTag", kText, 15},
    {"szName", kText, 255},
    {"szModifier", kText, 63},
    {"szSourceFile", kText, 127},
    {"szHeaderFile", kText, 127},
    {"szKeywords", kText, 127},
    {"szCreator", kText, 39},
    {"szOwner", kText, 39},
    {"szLockOwner", kText, 39},
    {"tsCreateTime", kLong, -1},
    {"tsModifyTime", kLong, -1},
    {"iidDescription", kLong, -1},
    {"iidHistory", kLong, -1},
    {"iidBaseList", kLong, -1},
    {"iidHeaderIncludesList", kLong, -1},
    {"iidSourceIncludesList", kLong, -1},
    {"iidMemberDataList", kLong, -1},
    {"iidGlobalDataList", kLong, -1},
    {"iidFriendList", kLong, -1},
    {"iidAccessSpecList", kLong, -1},
    {"iidTemplateParmList", kLong, -1},
    {"iidCustomH0", kLong, -1},
    {"iidCustomH1", kLong, -1},
    {"iidCustomH2", kLong, -1},
    {"iidCustomH3", kLong, -1},
    {"iidCustomS0", kLong, -1},
    {"iidCustomS1", kLong, -1},
    {"iidCustomPrivate", kLong, -1},
    {"iidCustomProtected", kLong, -1},
    {"iidCustomPublic", kLong, -1},
    {"iidSampleCode", kLong, -1},
    {"iidNextMember", kLong, -1},
    {"iidNextData", kLong, -1},
    {"iidNextText", kLong, -1},
    {"dwFlags", kLong, -1},
};

// Each entry's index equals its position here and in CreateFieldDefs, so a column inserted in the
// middle renumbers those after it in both arrays. Columns 1 to 9 are text and the others long, and
// the macro must match the column's type. The bound 36 catches an extra row at compile time, but a
// forgotten one leaves a zero-filled last entry that std::size still counts.
const DAORSETBINDING TZorvaneDaoClassTable::aBindings[36] = {
    ZRVN_LONG(TClassRecord, 0, cid),
    ZRVN_TEXT(TClassRecord, 1, szBuildTag),
    ZRVN_TEXT(TClassRecord, 2, szName),
    ZRVN_TEXT(TClassRecord, 3, szModifier),
    ZRVN_TEXT(TClassRecord, 4, szSourceFile),
    ZRVN_TEXT(TClassRecord, 5, szHeaderFile),
    ZRVN_TEXT(TClassRecord, 6, szKeywords),
    ZRVN_TEXT(TClassRecord, 7, szCreator),
    ZRVN_TEXT(TClassRecord, 8, szOwner),
    ZRVN_TEXT(TClassRecord, 9, szLockOwner),
    ZRVN_LONG(TClassRecord, 10, tsCreateTime),
    ZRVN_LONG(TClassRecord, 11, tsModifyTime),
    ZRVN_LONG(TClassRecord, 12, iidDescription),
    ZRVN_LONG(TClassRecord, 13, iidHistory),
    ZRVN_LONG(TClassRecord, 14, iidBaseList),
    ZRVN_LONG(TClassRecord, 15, iidHeaderIncludesList),
    ZRVN_LONG(TClassRecord, 16, iidSourceIncludesList),
    ZRVN_LONG(TClassRecord, 17, iidMemberDataList),
    ZRVN_LONG(TClassRecord, 18, iidGlobalDataList),
    ZRVN_LONG(TClassRecord, 19, iidFriendList),
    ZRVN_LONG(TClassRecord, 20, iidAccessSpecList),
    ZRVN_LONG(TClassRecord, 21, iidTemplateParmList),
    ZRVN_LONG(TClassRecord, 22, iidCustomH0),
    ZRVN_LONG(TClassRecord, 23, iidCustomH1),
    ZRVN_LONG(TClassRecord, 24, iidCustomH2),
    ZRVN_LONG(TClassRecord, 25, iidCustomH3),
    ZRVN_LONG(TClassRecord, 26, iidCustomS0),
    ZRVN_LONG(TClassRecord, 27, iidCustomS1),
    ZRVN_LONG(TClassRecord, 28, iidCustomPrivate),
    ZRVN_LONG(TClassRecord, 29, iidCustomProtected),
    ZRVN_LONG(TClassRecord, 30, iidCustomPublic),
    ZRVN_LONG(TClassRecord, 31, iidSampleCode),
    ZRVN_LONG(TClassRecord, 32, iidNextMember),
    ZRVN_LONG(TClassRecord, 33, iidNextData),
    ZRVN_LONG(TClassRecord, 34, iidNextText),
    ZRVN_LONG(TClassRecord, 35, dwFlags),
};

// ---- Data: one row per item of a class's lists; key cid, iid.

const TZorvaneDaoTable::CreateFieldDef TZorvaneDaoDataTable::CreateFieldDefs[10] = {
    {"cid", kLong, -1},
    {"iid", kLong, -1},
    {"szBuildTag", kText, 15},
    {"dwFlags", kLong, -1},
    {"szName", kText, 511},
    {"szLineComment", kText, 511},
    {"iidNext", kLong, -1},
    {"iidComment", kLong, -1},
    {"iidParmList", kLong, -1},
    {"iidExtra", kLong, -1},
};

// Text and long columns are mixed here: 2, 4 and 5 are text, with dwFlags at 3 between them. The
// name column is 511 wide, against 255 in the Class and Member tables, so the same field name does
// not mean the same size across records.
const DAORSETBINDING TZorvaneDaoDataTable::aBindings[10] = {
    ZRVN_LONG(TDataRecord, 0, cid),
    ZRVN_LONG(TDataRecord, 1, iid),
    ZRVN_TEXT(TDataRecord, 2, szBuildTag),
    ZRVN_LONG(TDataRecord, 3, dwFlags),
    ZRVN_TEXT(TDataRecord, 4, szName),
    ZRVN_TEXT(TDataRecord, 5, szLineComment),
    ZRVN_LONG(TDataRecord, 6, iidNext),
    ZRVN_LONG(TDataRecord, 7, iidComment),
    ZRVN_LONG(TDataRecord, 8, iidParmList),
    ZRVN_LONG(TDataRecord, 9, iidExtra),
};

// ---- Member: one row per member or global function; key cid, iid.

const TZorvaneDaoTable::CreateFieldDef TZorvaneDaoMemberTable::CreateFieldDefs[15] = {
    {"cid", kLong, -1},
    {"iid", kLong, -1},
    {"szBuildTag", kText, 15},
    {"szName", kText, 255},
    {"szReturnType", kText, 511},
    {"szCallType", kText, 511},
    {"dwFlags", kLong, -1},
    {"iidComment", kLong, -1},
    {"iidCode", kLong, -1},
    {"iidSampleCode", kLong, -1},
    {"iidParmList", kLong, -1},
    {"iidExceptionList", kLong, -1},
    {"iidInitializerOverrideList", kLong, -1},
    {"iidMessageList", kLong, -1},
    {"iidExtra", kLong, -1},
};

// The text columns are 2 to 5; the rest are long. The two key columns come first, in line with the
// key count of 2 that GetCreateInfo reports.
const DAORSETBINDING TZorvaneDaoMemberTable::aBindings[15] = {
    ZRVN_LONG(TMemberRecord, 0, cid),
    ZRVN_LONG(TMemberRecord, 1, iid),
    ZRVN_TEXT(TMemberRecord, 2, szBuildTag),
    ZRVN_TEXT(TMemberRecord, 3, szName),
    ZRVN_TEXT(TMemberRecord, 4, szReturnType),
    ZRVN_TEXT(TMemberRecord, 5, szCallType),
    ZRVN_LONG(TMemberRecord, 6, dwFlags),
    ZRVN_LONG(TMemberRecord, 7, iidComment),
    ZRVN_LONG(TMemberRecord, 8, iidCode),
    ZRVN_LONG(TMemberRecord, 9, iidSampleCode),
    ZRVN_LONG(TMemberRecord, 10, iidParmList),
    ZRVN_LONG(TMemberRecord, 11, iidExceptionList),
    ZRVN_LONG(TMemberRecord, 12, iidInitializerOverrideList),
    ZRVN_LONG(TMemberRecord, 13, iidMessageList),
    ZRVN_LONG(TMemberRecord, 14, iidExtra),
};

// ---- Text: one row per text item; key cid, iid. The Memo column holds the
// text and is never bound: it is read and written in pieces.

const TZorvaneDaoTable::CreateFieldDef TZorvaneDaoTextTable::CreateFieldDefs[4] = {
    {"cid", kLong, -1},
    {"iid", kLong, -1},
    {"dwFlags", kLong, -1},
    {"Text", kMemo, -1},
};

// One entry fewer than the table has columns, so GetBindingInfo reports 3 where GetCreateInfo
// reports 4. The column left out is index 3, which the Txt methods and LoadClass reach through
// MemoFieldIndex; moving it means changing that constant and these indexes together.
const DAORSETBINDING TZorvaneDaoTextTable::aBindings[3] = {
    ZRVN_LONG(TTextRecord, 0, cid),
    ZRVN_LONG(TTextRecord, 1, iid),
    ZRVN_LONG(TTextRecord, 2, dwFlags),
};

#undef ZRVN_LONG
#undef ZRVN_TEXT

namespace {

// Fills the four outputs for one table class. Table is named by the caller, while Record is
// deduced from the argument, so the row size follows the record type without being stated.
template <class Table, class Record>
void Bindings(Record& record, const DAORSETBINDING*& bindings, int& count, void*& rowBuffer, int& rowSize)
{
    bindings = Table::aBindings;
    // std::size needs the array's bound, which the class declaration gives; for the Text table the
    // result is 3.
    count = static_cast<int>(std::size(Table::aBindings));
    // Points into the table object itself, not at a copy, so the address is good only as long as
    // that object lives.
    rowBuffer = &record;
    // sizeof on a reference gives the size of the record it refers to, including any padding.
    rowSize = static_cast<int>(sizeof record);
}

// Hands out the column definitions of one table class. The key count is passed in because nothing
// in the column rows marks a key.
template <class Table> void Columns(const TZorvaneDaoTable::CreateFieldDef*& defs, int& count, int& keyCount, int keys)
{
    // The array is static, so the pointer stays valid after the call and is shared by all objects
    // of the class.
    defs = Table::CreateFieldDefs;
    count = static_cast<int>(std::size(Table::CreateFieldDefs));
    keyCount = keys;
}

}  // namespace

void TZorvaneDaoClassTable::GetBindingInfo(const DAORSETBINDING*& bindings, int& count, void*& rowBuffer, int& rowSize)
{
    // `record` is this object's own row buffer, so two table objects of the same class report the
    // same bindings but different buffers.
    Bindings<TZorvaneDaoClassTable>(record, bindings, count, rowBuffer, rowSize);
}

void TZorvaneDaoClassTable::GetCreateInfo(const CreateFieldDef*& defs, int& count, int& keyCount)
{
    // One key column: cid alone identifies a class row.
    Columns<TZorvaneDaoClassTable>(defs, count, keyCount, 1);
}

void TZorvaneDaoDataTable::GetBindingInfo(const DAORSETBINDING*& bindings, int& count, void*& rowBuffer, int& rowSize)
{
    Bindings<TZorvaneDaoDataTable>(record, bindings, count, rowBuffer, rowSize);
}

void TZorvaneDaoDataTable::GetCreateInfo(const CreateFieldDef*& defs, int& count, int& keyCount)
{
    // Two key columns, cid then iid: an item id has to be unique only within its class, so classes
    // 1 and 2 can both hold an item 5.
    Columns<TZorvaneDaoDataTable>(defs, count, keyCount, 2);
}

void TZorvaneDaoMemberTable::GetBindingInfo(const DAORSETBINDING*& bindings, int& count, void*& rowBuffer, int& rowSize)
{
    Bindings<TZorvaneDaoMemberTable>(record, bindings, count, rowBuffer, rowSize);
}

void TZorvaneDaoMemberTable::GetCreateInfo(const CreateFieldDef*& defs, int& count, int& keyCount)
{
    // The leading pair cid, iid is the key, as in the Data table.
    Columns<TZorvaneDaoMemberTable>(defs, count, keyCount, 2);
}

void TZorvaneDaoTextTable::GetBindingInfo(const DAORSETBINDING*& bindings, int& count, void*& rowBuffer, int& rowSize)
{
    // The row size covers the whole TTextRecord, though only its three bound fields are described;
    // the text itself travels separately.
    Bindings<TZorvaneDaoTextTable>(record, bindings, count, rowBuffer, rowSize);
}

void TZorvaneDaoTextTable::GetCreateInfo(const CreateFieldDef*& defs, int& count, int& keyCount)
{
    // Reports all 4 columns, the Memo included, since the table has to be created with it even
    // though it has no binding.
    Columns<TZorvaneDaoTextTable>(defs, count, keyCount, 2);
}
