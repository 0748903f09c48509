// Field references: a property node's handle on one field of a repository
// record that belongs to another node (a Source File node edits a field of
// the class record its root holds, a Line Comment node one of its item's
// data record). Nodes keep no pointers into records, which move, and nodes
// are copied between classes through the node clipboard; a reference names
// the field instead, by its field id, and finds the record through the
// owning node's parent each time.
//
// `TRelativeStringBuffer` also keeps a detached copy of the text while no
// record can be reached (a copied node in the clipboard, a node not yet
// attached), and writes it into the record with `Flush` once it can. The
// reference belongs to its node.
#pragma once

#include <cstddef>

#include "kernel/types.h"

class TAbsClassProperty;

// The records a field can lie in, as the nodes' record getters name them.
enum RECORDKIND : int { RECORD_CLASS = 0, RECORD_MEMBER = 1, RECORD_DATA = 2 };

// The text fields that string nodes edit, by repository column.
enum STRINGFIELD : int {
    FIELD_CLASS_SOURCEFILE,   // szSourceFile of the class record
    FIELD_CLASS_HEADERFILE,   // szHeaderFile
    FIELD_CLASS_KEYWORDS,     // szKeywords
    FIELD_CLASS_OWNER,        // szOwner
    FIELD_MEMBER_RETURNTYPE,  // szReturnType of the member record
    FIELD_MEMBER_CALLTYPE,    // szCallType
    FIELD_DATA_LINECOMMENT,   // szLineComment of the data record
    FIELD_COUNT
};

// The item-id fields that text nodes and lists stand for, by repository
// column: each holds the id of a Text row of the class, or of the first
// Data row of a list (0: none stored yet).
enum ITEMFIELD : int {
    ITEM_CLASS_DESCRIPTION,  // iidDescription of the class record
    ITEM_CLASS_HISTORY,      // iidHistory
    ITEM_CLASS_SAMPLECODE,   // iidSampleCode
    ITEM_CLASS_CUSTOMH0,     // iidCustomH0 .. iidCustomPublic, in the
    ITEM_CLASS_CUSTOMH1,     // order of the custom-code node types
    ITEM_CLASS_CUSTOMH2,
    ITEM_CLASS_CUSTOMH3,
    ITEM_CLASS_CUSTOMPRIVATE,
    ITEM_CLASS_CUSTOMPROTECTED,
    ITEM_CLASS_CUSTOMPUBLIC,
    ITEM_CLASS_CUSTOMS0,
    ITEM_CLASS_CUSTOMS1,
    ITEM_MEMBER_COMMENT,        // iidComment of the member record
    ITEM_MEMBER_SAMPLECODE,     // iidSampleCode
    ITEM_MEMBER_CODE,           // iidCode
    ITEM_DATA_COMMENT,          // iidComment of the data record
    ITEM_DATA_EXTRA,            // iidExtra (a static initializer)
    ITEM_CLASS_BASELIST,        // iidBaseList: the head of the base classes
    ITEM_CLASS_FRIENDLIST,      // iidFriendList: the head of the friends
    ITEM_CLASS_HEADERINCLUDES,  // iidHeaderIncludesList
    ITEM_CLASS_SOURCEINCLUDES,  // iidSourceIncludesList
    ITEM_CLASS_MEMBERDATA,      // iidMemberDataList
    ITEM_CLASS_GLOBALDATA,      // iidGlobalDataList
    ITEM_CLASS_TEMPLATEPARMS,   // iidTemplateParmList
    ITEM_MEMBER_PARMLIST,       // iidParmList of the member record
    ITEM_MEMBER_EXCEPTIONLIST,  // iidExceptionList
    ITEM_MEMBER_INITOVERRIDES,  // iidInitializerOverrideList
    ITEM_MEMBER_MESSAGELIST,    // iidMessageList
    ITEM_DATA_PARMLIST,         // iidParmList of the data record
    ITEMFIELD_COUNT
};

// A text node's handle on the item-id field of its text, found through the
// node's parent as a string field is.
class TRelativeItemId {
public:
    explicit TRelativeItemId(ITEMFIELD field) : field(field) {}
    ITEMFIELD GetField() const { return field; }
    void SetField(ITEMFIELD newField) { field = newField; }
    RECORDKIND GetRecordKind() const;
    const char* GetColumnName() const;
    // The field in the record that `node`'s parent answers; null without
    // parent or record.
    ULONG32* Resolve(TAbsClassProperty* node, int current) const;
    // The field in a record of the reference's kind.
    ULONG32* In(void* record) const;

private:
    ITEMFIELD field;
};

class TRelativeFieldReference {
public:
    explicit TRelativeFieldReference(STRINGFIELD field);
    TRelativeFieldReference(const TRelativeFieldReference&) = default;
    TRelativeFieldReference& operator=(const TRelativeFieldReference&) = default;
    virtual ~TRelativeFieldReference() = default;

    STRINGFIELD GetField() const { return field; }
    RECORDKIND GetRecordKind() const;
    // The field's capacity in bytes, with the terminating zero.
    int GetFieldSize() const;
    // The repository column's name.
    const char* GetColumnName() const;
    // The field in the record that `node`'s parent answers for the field's
    // kind (`current` passed on to the getter); null without parent or
    // record.
    char* Resolve(TAbsClassProperty* node, int current) const;

protected:
    STRINGFIELD field;
};

class TRelativeStringBuffer : public TRelativeFieldReference {
public:
    TRelativeStringBuffer(TAbsClassProperty* owner, STRINGFIELD field);
    TRelativeStringBuffer(const TRelativeStringBuffer&) = delete;
    ~TRelativeStringBuffer() override;
    // Takes the other's field and a private copy of its current text; the
    // owner stays.
    TRelativeStringBuffer& operator=(TRelativeStringBuffer& other);

    // The text to show or edit: the private copy when there is one, else the
    // record's field, else a new empty private copy.
    char* GetString();
    // Replaces the private copy by `text`, cut to `size - 1` characters.
    void SetString(const char* text);
    // Writes the private copy into the record's field and drops it; false,
    // keeping the copy, while no record can be reached.
    int Flush();
    int HasPrivateCopy() const { return buffer != nullptr; }

private:
    TAbsClassProperty* owner;
    int size;
    char* buffer = nullptr;
};
