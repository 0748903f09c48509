// String property nodes: leaves that show and edit one fixed-width text
// field of a record of the open class (the class's file names, keywords and
// owner, a function's return and call types, a data item's line comment).
//
// The field is reached through a `TRelativeStringBuffer` (composer/fieldref.h)
// whose width includes the terminating zero: a value keeps at most width - 1
// characters, a longer one is cut. A node with the own-save flag sends its
// value with its kind's update operation when the class is saved; a line
// comment leaves its field to the data item that owns it. Emptying a value
// (the property dialog's OK ends with `Notify(null, NOTIFY_CHANGED)`) marks
// the node deleted; the next save empties the column.
#pragma once

#include <memory>

#include "composer/fieldref.h"
#include "composer/propnode.h"

class TStringPropNode : public TAbsClassProperty {
public:
    // The kind of one node type: its field, image and update operation.
    struct TKind {
        int typeId;
        STRINGFIELD field;
        int image;
        int valueOnlyLabel;
        // Sends the value; null for a field its owner saves.
        int (TAbsUpdateEngine::*send)(const char* value);
    };

    TStringPropNode(const TKind& kind, int ownSave, int initialStatus);

    TAbsClassProperty* Create() const override;
    void CopyFrom(const TAbsClassProperty& other) override;
    int Activate() override { return ActivateAfterEdit(); }
    int CanClose() override { return 0; }
    int CanOpen() override { return 0; }
    int CanEdit() override { return 1; }
    int CanSave() override { return ownSave && TAbsClassProperty::CanSave(); }
    // A copy of the same kind replaces the value, after the question.
    int CanPaste(TAbsClassProperty* scrap) override;
    int DoPaste(TAbsClassProperty* scrap) override;
    int IsValueLeaf() override { return 1; }
    int DoDelete(int confirm) override;
    int GetBitmap(int which) override;
    TRelativeStringBuffer* GetFieldBuffer() override { return &value; }
    String GetValue() override;
    String GetSortKey() override { return GetTypeName(); }
    int Load() override;
    int Notify(TAbsClassProperty* sender, int code) override;
    int UpdNodeSave() override;

    // Replaces the value (cut to the field's width) and marks the node edited.
    void Edit(const char* text);
    int IsOwnSave() const { return ownSave; }
    static const TKind& KindOf(int typeId);

private:
    const TKind& kind;
    int ownSave;
    TRelativeStringBuffer value;
};

// The seven kinds; each constructor takes (own-save flag, initial status).
#define ZRVN_STRING_NODE(Name, typeId)                                                                                 \
    class Name : public TStringPropNode {                                                                              \
    public:                                                                                                            \
        Name(int ownSave, int initialStatus) : TStringPropNode(KindOf(typeId), ownSave, initialStatus) {}              \
    };
ZRVN_STRING_NODE(TSourceFilePropNode, NODETYPE_SOURCE_FILE)
ZRVN_STRING_NODE(THeaderFilePropNode, NODETYPE_HEADER_FILE)
ZRVN_STRING_NODE(TKeywordsPropNode, NODETYPE_KEYWORDS)
ZRVN_STRING_NODE(TOwnerPropNode, NODETYPE_OWNER)
ZRVN_STRING_NODE(TReturnTypePropNode, NODETYPE_RETURN_TYPE)
ZRVN_STRING_NODE(TCallTypePropNode, NODETYPE_CALL_TYPE)
ZRVN_STRING_NODE(TLineCommentPropNode, NODETYPE_LINE_COMMENT)
#undef ZRVN_STRING_NODE
