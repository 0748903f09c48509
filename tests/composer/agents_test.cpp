// The walk of agents over a branch: pre-order and post-order over a tree of
// seven nodes, each stop code, skipped branches and failures; the expand
// agent to the first level and to all levels; the fix-up and paint agents
// reaching every node once.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "composer/propagents.h"
#include "support/composer/test_nodes.h"
#include "support/kernel/system_fixture.h"

namespace {

// Records the values it visits; stops or fails at a named node.
class TRecordingAgent : public TPropNodeAgent {
public:
    int BeforeNode(TAbsClassProperty* node) override
    {
        if (Name(node) != skipAt)
            return 1;
        if (failBefore)
            Fail(ESP_GENERAL_FAILURE, nullptr, "TRecordingAgent::BeforeNode()");
        return 0;
    }
    int VisitNode(TAbsClassProperty* node) override
    {
        visited += Name(node);
        depths.push_back(depth);
        if (Name(node) == failAt)
            return Fail(ESP_INTERNAL_ERROR, nullptr, "TRecordingAgent::VisitNode()");
        if (Name(node) == stopAt)
            stop = stopCode;
        return 1;
    }
    int AfterNode(TAbsClassProperty* node) override
    {
        after += Name(node);
        return 1;
    }
    static std::string Name(TAbsClassProperty* node) { return static_cast<TTestNode*>(node)->value; }

    std::string stopAt, skipAt, failAt;
    int stopCode = 0;
    bool failBefore = false;
    std::string visited, after;
    std::vector<int> depths;
};

// A B C under A; D E under B; F G under C.
class Agents : public ::testing::Test {
protected:
    void SetUp() override
    {
        a = std::make_unique<TTestNode>(NODETYPE_CLASS, "A");
        a->SetStatus(NODE_UNCHANGED);
        TTestNode* b = a->Add(new TTestNode(NODETYPE_MEMBER_FUNCTIONS, "B"));
        TTestNode* c = a->Add(new TTestNode(NODETYPE_MEMBER_FUNCTIONS, "C"));
        b->Add(new TTestNode(NODETYPE_MEMBER_FUNCTION, "D"));
        b->Add(new TTestNode(NODETYPE_MEMBER_FUNCTION, "E"));
        c->Add(new TTestNode(NODETYPE_MEMBER_FUNCTION, "F"));
        c->Add(new TTestNode(NODETYPE_MEMBER_FUNCTION, "G"));
    }
    std::unique_ptr<TTestNode> a;
};

TEST_F(Agents, WalkInBothOrdersWithEveryStopCode)
{
    struct Row {
        int postOrder;
        const char* stopAt;
        int stopCode;
        const char* visited;
    };
    const Row rows[] = {
        {0, "", 0, "ABDECFG"}, {1, "", 0, "DEBFGCA"}, {0, "B", 1, "AB"},  // B's children and its later siblings
        {0, "D", 1, "ABDCFG"},                                            // E skipped; the level ends, C goes on
        {0, "D", 2, "ABD"},                                               // the walk ends
        {0, "A", 1, "A"},                                                 // the start node's children
        {1, "D", 1, "DBFGCA"},                                            // E skipped, B still visited after its level
        {1, "E", 2, "DE"},                                                // nothing visited after the end
        {1, "F", 7, "DEBF"},                                              // any other value ends it too
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.postOrder << " " << row.stopAt << " " << row.stopCode);
        TRecordingAgent agent;
        agent.stopAt = row.stopAt;
        agent.stopCode = row.stopCode;
        EXPECT_TRUE(a->Walk(agent, row.postOrder));
        EXPECT_EQ(agent.visited, row.visited);
        EXPECT_EQ(agent.count, static_cast<int>(std::string(row.visited).size()));
        EXPECT_FALSE(a->Error());
    }
}

TEST_F(Agents, DepthCountsFromTheStartNode)
{
    TRecordingAgent agent;
    ASSERT_TRUE(a->Walk(agent, 0));
    EXPECT_EQ(agent.depths, (std::vector<int>{0, 1, 2, 2, 1, 2, 2}));
    EXPECT_EQ(agent.after, "DEBFGCA");
    EXPECT_EQ(agent.depth, 0);
}

// BeforeNode's false skips a branch, or fails the walk while the agent holds
// an error; VisitNode's false fails it. A failure lands in the start node.
TEST_F(Agents, SkippedBranchesAndFailures)
{
    TRecordingAgent skip;
    skip.skipAt = "B";
    EXPECT_TRUE(a->Walk(skip, 0));
    EXPECT_EQ(skip.visited, "ACFG");

    TRecordingAgent refuse;
    refuse.skipAt = "C";
    refuse.failBefore = true;
    EXPECT_FALSE(a->Walk(refuse, 0));
    EXPECT_EQ(refuse.visited, "ABDE");
    EXPECT_EQ(a->Status(), ESP_GENERAL_FAILURE);
    a->ClearError();

    TRecordingAgent fail;
    fail.failAt = "F";
    EXPECT_FALSE(a->Walk(fail, 1));
    EXPECT_EQ(fail.visited, "DEBF");
    EXPECT_EQ(a->Status(), ESP_INTERNAL_ERROR);
    EXPECT_STREQ(a->LocMsg(), "TRecordingAgent::VisitNode()");
    EXPECT_FALSE(fail.Error());  // moved, not copied
}

// A node that makes two children of its own kind when filled, `levels`
// levels deep; it fails to fill when told to.
class TLazyNode : public TTestNode {
public:
    TLazyNode(std::string value, int levels) : TTestNode(NODETYPE_MEMBER_FUNCTIONS, std::move(value)), levels(levels) {}
    int FillChildren(int show) override
    {
        ++fills;
        if (failFill)
            return Fail(ESP_FILE_NOT_FOUND, value.c_str(), "TLazyNode::FillChildren()");
        if (levels > 0)
            for (const char* suffix : {"1", "2"})
                Add(new TLazyNode(value + suffix, levels - 1));
        return TAbsClassProperty::FillChildren(show);
    }
    int levels;
    bool failFill = false;
};

int CountNodes(TAbsClassProperty* node)
{
    int count = 1;
    for (TAbsClassProperty* child : node->Children())
        count += CountNodes(child);
    return count;
}

TEST(ExpandAgent, FillsToTheFirstLevelOrToAll)
{
    struct Row {
        int maxDepth;
        int nodes;
    };
    const Row rows[] = {{1, 3}, {2, 7}, {32767, 15}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.maxDepth);
        TLazyNode start("n", 3);
        start.SetStatus(NODE_UNCHANGED);
        TExpandAgent agent(row.maxDepth);
        ASSERT_TRUE(start.Walk(agent, 0));
        EXPECT_EQ(CountNodes(&start), row.nodes);
        EXPECT_EQ(start.fills, 1);
    }
    // Filled nodes are left alone: a second walk fills nothing more.
    TLazyNode start("n", 2);
    TExpandAgent all;
    ASSERT_TRUE(start.Walk(all, 0));
    ASSERT_TRUE(start.Walk(all, 0));
    EXPECT_EQ(start.fills, 1);
    EXPECT_EQ(CountNodes(&start), 7);
}

TEST(ExpandAgent, AFailedFillFailsTheWalk)
{
    TLazyNode start("n", 2);
    start.failFill = true;
    TExpandAgent agent;
    EXPECT_FALSE(start.Walk(agent, 0));
    EXPECT_EQ(start.Status(), ESP_FILE_NOT_FOUND);
    EXPECT_STREQ(start.DiagMsg(), "n");
}

// Fix-up and paint reach every node once; painting with `show` gives rows
// to the nodes under open parents.
TEST(PaintAgent, ReachesEveryNodeAndShowsRows)
{
    TSystemFixture sys;
    ASSERT_TRUE(sys.Ready()) << sys.Why();
    TTestTreeHost host(&sys.System());
    TRecordingReceiver receiver(0);
    {
        TTestRoot root(&host, &receiver, "A");
        root.SetStatus(NODE_UNCHANGED);
        TTestNode* b = root.Add(new TTestNode(NODETYPE_MEMBER_FUNCTIONS, "B"));
        root.Add(new TTestNode(NODETYPE_MEMBER_FUNCTIONS, "C"));
        TTestNode* d = b->Add(new TTestNode(NODETYPE_MEMBER_FUNCTION, "D"));
        root.ShowNode(1, 0);
        root.ShowNode(1, 1);  // A open, B and C shown closed

        TFixupAgent fixup;
        ASSERT_TRUE(root.Walk(fixup, 0));
        EXPECT_EQ(fixup.count, 4);

        TPaintAgent repaint;
        ASSERT_TRUE(root.Walk(repaint, 0));
        EXPECT_EQ(repaint.count, 4);
        EXPECT_EQ(host.Texts(), (std::vector<std::string>{"A", " B", " C"}));

        ASSERT_TRUE(b->DoOpen());
        d->ShowNode(0, 0);  // D's row goes; B stays open
        ASSERT_EQ(host.Texts(), (std::vector<std::string>{"A", " B", " C"}));
        TPaintAgent show(1);
        ASSERT_TRUE(root.Walk(show, 0));
        EXPECT_EQ(show.count, 4);
        EXPECT_EQ(host.Texts(), (std::vector<std::string>{"A", " B", "  D", " C"}));
    }
    EXPECT_TRUE(host.Rows().empty());
}

}  // namespace
