// Field references: a node names a record field by its field id and finds
// the record through its parent; a string buffer keeps a detached copy of
// its text until it can write it into a record, which is how a copied
// source-file node carries its text into another class.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "composer/fieldref.h"
#include "composer/scrapheap.h"
#include "model/itemrecords.h"
#include "platform/uiids.h"
#include "support/composer/test_nodes.h"
#include "support/kernel/system_fixture.h"

namespace {

// A string node (type ids 1660-1666) over one field of its parent's record.
// It keeps its place: a sort key would read its text while it is not yet
// attached, and so make it a private copy that hides the record.
class TStringTestNode : public TTestNode {
public:
    explicit TStringTestNode(STRINGFIELD field) : TTestNode(NODETYPE_FIRST_STRING, ""), buffer(this, field)
    {
        MakePositional();
    }
    TAbsClassProperty* Create() const override { return new TStringTestNode(buffer.GetField()); }
    void CopyFrom(const TAbsClassProperty& other) override
    {
        TTestNode::CopyFrom(other);
        buffer = static_cast<TStringTestNode&>(const_cast<TAbsClassProperty&>(other)).buffer;
    }
    String GetValue() override { return String(buffer.GetString()); }
    TRelativeStringBuffer* GetFieldBuffer() override { return &buffer; }
    TRelativeStringBuffer buffer;
};

// A parent that holds a member record and a data record of its own.
class TItemNode : public TTestNode {
public:
    TItemNode() : TTestNode(NODETYPE_MEMBER_FUNCTION, "item") {}
    TMemberRecord* GetMemberRecord(int) override { return &member; }
    TDataRecord* GetDataRecord(int) override { return &data; }
    TMemberRecord member{};
    TDataRecord data{};
};

TEST(FieldReference, ResolvesByFieldIdThroughTheParent)
{
    TTestRoot root(nullptr, nullptr);
    TItemNode* item = static_cast<TItemNode*>(root.Add(new TItemNode()));
    struct Row {
        STRINGFIELD field;
        RECORDKIND kind;
        const char* column;
        char* expected;
        int size;
        TAbsClassProperty* parent;
    };
    const Row rows[] = {
        {FIELD_CLASS_SOURCEFILE, RECORD_CLASS, "szSourceFile", root.record.szSourceFile,
            sizeof root.record.szSourceFile, &root},
        {FIELD_CLASS_HEADERFILE, RECORD_CLASS, "szHeaderFile", root.record.szHeaderFile,
            sizeof root.record.szHeaderFile, &root},
        {FIELD_CLASS_KEYWORDS, RECORD_CLASS, "szKeywords", root.record.szKeywords, sizeof root.record.szKeywords,
            &root},
        {FIELD_CLASS_OWNER, RECORD_CLASS, "szOwner", root.record.szOwner, sizeof root.record.szOwner, &root},
        {FIELD_MEMBER_RETURNTYPE, RECORD_MEMBER, "szReturnType", item->member.szReturnType,
            sizeof item->member.szReturnType, item},
        {FIELD_MEMBER_CALLTYPE, RECORD_MEMBER, "szCallType", item->member.szCallType, sizeof item->member.szCallType,
            item},
        {FIELD_DATA_LINECOMMENT, RECORD_DATA, "szLineComment", item->data.szLineComment,
            sizeof item->data.szLineComment, item},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.column);
        auto* node =
            static_cast<TStringTestNode*>(static_cast<TTestNode*>(row.parent)->Add(new TStringTestNode(row.field)));
        EXPECT_EQ(node->buffer.GetRecordKind(), row.kind);
        EXPECT_STREQ(node->buffer.GetColumnName(), row.column);
        EXPECT_EQ(node->buffer.GetFieldSize(), row.size);
        EXPECT_EQ(node->buffer.Resolve(node, 0), row.expected);
        // Reads and writes go to the record once it is reachable.
        node->buffer.SetString("text");
        EXPECT_TRUE(node->buffer.Flush());
        EXPECT_STREQ(row.expected, "text");
        EXPECT_EQ(node->buffer.GetString(), row.expected);
    }
    // A member field under the root: the root has no member record.
    auto* stray = static_cast<TStringTestNode*>(root.Add(new TStringTestNode(FIELD_MEMBER_RETURNTYPE)));
    EXPECT_EQ(stray->buffer.Resolve(stray, 0), nullptr);
}

// Without a record the text lives in the buffer: empty at first, kept as
// typed, cut to the field, and Flush answers false and keeps it.
TEST(FieldReference, DetachedTextStaysUntilFlushed)
{
    TStringTestNode node(FIELD_CLASS_OWNER);
    EXPECT_STREQ(node.buffer.GetString(), "");
    EXPECT_TRUE(node.buffer.HasPrivateCopy());
    std::string longText(100, 'x');
    node.buffer.SetString(longText.c_str());
    EXPECT_EQ(std::strlen(node.buffer.GetString()), static_cast<std::size_t>(node.buffer.GetFieldSize() - 1));
    node.buffer.SetString("kept");
    EXPECT_FALSE(node.buffer.Flush());
    EXPECT_STREQ(node.buffer.GetString(), "kept");

    TTestRoot root(nullptr, nullptr);
    root.Add(&node);
    EXPECT_TRUE(node.buffer.Flush());
    EXPECT_STREQ(root.record.szOwner, "kept");
    EXPECT_FALSE(node.buffer.HasPrivateCopy());
    node.UnlinkTree();  // the test's own node, not the root's
}

// Assignment takes the other's current text as a private copy.
TEST(FieldReference, AssignmentCopiesTheCurrentText)
{
    TTestRoot root(nullptr, nullptr);
    std::strcpy(root.record.szHeaderFile, "shape.h");
    auto* attached = static_cast<TStringTestNode*>(root.Add(new TStringTestNode(FIELD_CLASS_HEADERFILE)));
    TStringTestNode detached(FIELD_CLASS_SOURCEFILE);
    detached.buffer = attached->buffer;
    EXPECT_EQ(detached.buffer.GetField(), FIELD_CLASS_HEADERFILE);
    EXPECT_TRUE(detached.buffer.HasPrivateCopy());
    EXPECT_STREQ(detached.buffer.GetString(), "shape.h");
    std::strcpy(root.record.szHeaderFile, "other.h");
    EXPECT_STREQ(detached.buffer.GetString(), "shape.h");
}

// A source-file node copied in one class and pasted into another writes its
// text into the receiving class's record; the clipboard's copy keeps it.
TEST(FieldReference, APastedSourceFileNodeWritesIntoTheReceivingClass)
{
    TSystemFixture sys;
    ASSERT_TRUE(sys.Ready()) << sys.Why();
    TTestTreeHost host(&sys.System());
    TRecordingReceiver receiver(0);
    {
        TTestRoot from(&host, &receiver, "CFrom");
        TTestRoot into(&host, &receiver, "CInto");
        from.SetStatus(NODE_UNCHANGED);
        into.SetStatus(NODE_UNCHANGED);
        std::strcpy(from.record.szSourceFile, "from.cpp");
        auto* source = from.Add(new TStringTestNode(FIELD_CLASS_SOURCEFILE));
        ASSERT_TRUE(source->Do(ID_EDIT_COPY)) << source->Status();
        auto* scrap = static_cast<TStringTestNode*>(host.services.GetScrapHeap()->GetCurrent());
        ASSERT_NE(scrap, nullptr);
        EXPECT_STREQ(scrap->buffer.GetString(), "from.cpp");

        ASSERT_TRUE(into.Paste(nullptr, PASTE_CHILD, 0, 0)) << into.Status();
        EXPECT_STREQ(into.record.szSourceFile, "from.cpp");
        auto* pasted = static_cast<TStringTestNode*>(into.GetFirstChild());
        ASSERT_NE(pasted, nullptr);
        EXPECT_FALSE(pasted->buffer.HasPrivateCopy());
        EXPECT_EQ(pasted->buffer.GetString(), into.record.szSourceFile);
        EXPECT_EQ(pasted->GetOwnStatus(), NODE_NEW);
        EXPECT_STREQ(scrap->buffer.GetString(), "from.cpp");
        host.services.GetScrapHeap()->ClearAll();
    }
}

}  // namespace
