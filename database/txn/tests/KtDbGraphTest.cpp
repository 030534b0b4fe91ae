// The graph: edges both ways, first-level marks, tree marking, and the cycle set kept current
// across breaks.

#include "KtDbGraph.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

namespace {

// Nodes that count their own deletion, to see that the graph frees each once.
class CountedGraphNode : public KtDbGraphNode
{
public:
    // The counter stays the caller's and has to outlive the node, because the destructor writes
    // through the pointer. The test that uses it declares the int ahead of the graph's scope for
    // that reason.
    explicit CountedGraphNode(int *deleted) : KtDbGraphNode(nullptr), m_deleted(deleted) {}

    // Runs through the base pointer the graph holds, so five nodes freed once bring a counter from
    // 0 to 5, and a node left out keeps it lower.
    ~CountedGraphNode() override { ++*m_deleted; }

private:
    // Shared by all nodes of one test and not owned here.
    int *m_deleted;
};

// Copies the cycle nodes into a set, so a test compares membership and not the order in which the
// graph happens to list them. A node listed twice would vanish here, which is why one test below
// checks numCycleNodes() itself.
std::set<KtDbGraphNode *> graphCycleSet(const KtDbGraph &graph)
{
    std::set<KtDbGraphNode *> out;
    for (int i = 0; i < graph.numCycleNodes(); ++i)
        out.insert(graph.cycleNode(i));
    return out;
}

// A graph of the given number of plain nodes.
struct GraphOf
{
    // Adds the nodes in index order to an empty graph, so nodes[0] is the root in the tests. The
    // check is EXPECT because the fatal ASSERT form returns a value-less result and does not
    // compile in a constructor.
    explicit GraphOf(int count)
    {
        for (int i = 0; i < count; ++i) {
            // The data pointers are the numbers 1 to count in disguise: distinct and not null, but
            // nothing may look behind them.
            nodes.push_back(new KtDbGraphNode(reinterpret_cast<void *>(std::uintptr_t(i + 1))));
            // From here the graph owns the node and frees it, so no test deletes one itself.
            EXPECT_EQ(graph.addNode(nodes.back()), Tavo::eOk);
        }
    }

    KtDbGraph graph;
    // Plain pointers without ownership. After delNode the entry here dangles, so a test must not
    // loop over nodes once it has deleted one.
    std::vector<KtDbGraphNode *> nodes;
};

} // namespace

TEST(KtDbGraph, ChainIntoACycleIsFoundAndBrokenWithoutARecount)
{
    GraphOf g(3);
    KtDbGraphNode *a = g.nodes[0], *b = g.nodes[1], *c = g.nodes[2];
    // The edges are a -> b, b -> c and c -> b: the loop is b and c, while a has no way back to
    // itself.
    ASSERT_EQ(a->addRefTo(b), Tavo::eOk);
    ASSERT_EQ(b->addRefTo(c), Tavo::eOk);
    ASSERT_EQ(c->addRefTo(b), Tavo::eOk);
    // The edges were added through the nodes, yet it is the owning graph that now counts as
    // changed.
    EXPECT_TRUE(g.graph.isDirty());
    ASSERT_TRUE(g.graph.findCycles());
    // The set takes in nodes that merely lead into a loop: a belongs to it though no edge returns
    // to a.
    EXPECT_EQ(graphCycleSet(g.graph), (std::set<KtDbGraphNode *>{a, b, c}));
    EXPECT_FALSE(g.graph.isDirty());
    EXPECT_TRUE(g.graph.findCycles()) << "unchanged: the same answer";

    // Cutting c -> b leaves the chain a -> b -> c. With c at a dead end, b and then a have no loop
    // left to lead to, so all three leave the set.
    ASSERT_EQ(g.graph.breakCycleEdge(c, b), Tavo::eOk);
    EXPECT_EQ(g.graph.cycleList(), nullptr);
    EXPECT_FALSE(g.graph.isDirty()) << "the break left the cycle set current";
    for (KtDbGraphNode *n : g.nodes) {
        // A node off the cycle set answers null for both lists, not an empty list, and the break
        // has to reset this on all three nodes.
        EXPECT_EQ(n->cycleOut(), nullptr);
        EXPECT_EQ(n->cycleIn(), nullptr);
    }
    EXPECT_FALSE(g.graph.findCycles());
    // The real edge went with the cycle entry: c had one outgoing edge and has none, b had two
    // incoming edges (from a and c) and keeps the one from a.
    EXPECT_EQ(c->numOut(), 0);
    EXPECT_EQ(b->numIn(), 1);
    // The edge is gone, so the same call again reports a missing key instead of passing silently.
    EXPECT_EQ(g.graph.breakCycleEdge(c, b), Tavo::eKeyNotFound);
}

TEST(KtDbGraph, OneBreakOfTwoCyclesLeavesTheOtherCurrent)
{
    // a <-> b and b <-> c: breaking b -> a leaves b and c on a cycle and a leading into it.
    GraphOf g(3);
    KtDbGraphNode *a = g.nodes[0], *b = g.nodes[1], *c = g.nodes[2];
    ASSERT_EQ(a->addRefTo(b), Tavo::eOk);
    ASSERT_EQ(b->addRefTo(a), Tavo::eOk);
    ASSERT_EQ(b->addRefTo(c), Tavo::eOk);
    ASSERT_EQ(c->addRefTo(b), Tavo::eOk);
    ASSERT_TRUE(g.graph.findCycles());
    // What remains is a -> b, b -> c, c -> b. The node a has lost its own loop but still leads
    // into the other one, so the set must not shrink.
    ASSERT_EQ(g.graph.breakCycleEdge(b, a), Tavo::eOk);
    EXPECT_TRUE(g.graph.findCycles());
    EXPECT_EQ(graphCycleSet(g.graph), (std::set<KtDbGraphNode *>{a, b, c}));
    // Now a -> b -> c is left and the set empties completely.
    ASSERT_EQ(g.graph.breakCycleEdge(c, b), Tavo::eOk);
    EXPECT_FALSE(g.graph.findCycles());
}

TEST(KtDbGraph, SmallGraphsAndSelfLoops)
{
    GraphOf one(1);
    // A graph of one node answers false even though the node refers to itself; the same kind of
    // loop in the two-node graph below is reported.
    ASSERT_EQ(one.nodes[0]->addRefTo(one.nodes[0]), Tavo::eOk);
    EXPECT_FALSE(one.graph.findCycles());
    EXPECT_EQ(one.graph.cycleList(), nullptr);

    GraphOf g(2);
    KtDbGraphNode *root = g.nodes[0], *a = g.nodes[1];
    ASSERT_EQ(root->addRefTo(a), Tavo::eOk);
    ASSERT_EQ(a->addRefTo(a), Tavo::eOk);
    ASSERT_TRUE(g.graph.findCycles());
    EXPECT_EQ(graphCycleSet(g.graph), (std::set<KtDbGraphNode *>{root, a}))
            << "the root leads into the loop";

    // With the root gone one node is left: no cycle, now and on the next unchanged search.
    ASSERT_EQ(g.graph.delNode(root), Tavo::eOk);
    EXPECT_EQ(g.graph.rootNode(), a);
    // Read before another search: the deletion itself has to take the freed node out of the set,
    // while a stays in it until the next search.
    EXPECT_EQ(graphCycleSet(g.graph), (std::set<KtDbGraphNode *>{a})) << "no freed node in it";
    EXPECT_FALSE(g.graph.findCycles());
    EXPECT_FALSE(g.graph.findCycles());
}

TEST(KtDbGraph, DeletedCycleNodeLeavesTheCycleSet)
{
    // The set stays current through a break after a deletion: it must not hold the deleted
    // node then.
    GraphOf g(4);
    KtDbGraphNode *a = g.nodes[0], *b = g.nodes[1], *c = g.nodes[2], *d = g.nodes[3];
    // Two separate loops, a <-> b and c <-> d, so that the deletion touches one and the later
    // break the other.
    ASSERT_EQ(a->addRefTo(b), Tavo::eOk);
    ASSERT_EQ(b->addRefTo(a), Tavo::eOk);
    ASSERT_EQ(c->addRefTo(d), Tavo::eOk);
    ASSERT_EQ(d->addRefTo(c), Tavo::eOk);
    ASSERT_TRUE(g.graph.findCycles());
    // Takes d out of the set but does not trim what depended on it: c remains a member although
    // its loop is gone.
    ASSERT_EQ(g.graph.delNode(d), Tavo::eOk);
    EXPECT_EQ(graphCycleSet(g.graph), (std::set<KtDbGraphNode *>{a, b, c}));
    // The one cycle neighbour of c was d, so both of its lists end up null while c is still in the
    // set.
    EXPECT_EQ(c->cycleIn(), nullptr);
    EXPECT_EQ(c->cycleOut(), nullptr);
    // The break drops a and b, which have lost their loop, and does not look at c on the other
    // side. That leaves the stale c as the whole set.
    ASSERT_EQ(g.graph.breakCycleEdge(b, a), Tavo::eOk);
    EXPECT_EQ(graphCycleSet(g.graph), (std::set<KtDbGraphNode *>{c}));
    EXPECT_TRUE(g.graph.isDirty()) << "the deletion came after the last search";
    // The dirty flag makes this call search anew, and only then does c drop out.
    EXPECT_FALSE(g.graph.findCycles());
}

TEST(KtDbGraph, OwnershipAndEdgeRefusals)
{
    GraphOf g(2);
    GraphOf other(1);
    // A node without a graph. It lives on the stack, so it must not be handed to a graph that
    // would delete it.
    KtDbGraphNode loose;
    EXPECT_EQ(g.graph.addNode(nullptr), Tavo::eNullObjectPointer);
    // A node has at most one owner: adding it a second time to its own graph is refused with the
    // same status as a node of another graph.
    EXPECT_EQ(g.graph.addNode(g.nodes[0]), Tavo::eInvalidOwnerObject);
    EXPECT_EQ(g.graph.addNode(other.nodes[0]), Tavo::eInvalidOwnerObject);
    EXPECT_EQ(loose.addRefTo(g.nodes[0]), Tavo::eInvalidOwnerObject);
    EXPECT_EQ(g.nodes[0]->addRefTo(nullptr), Tavo::eNullObjectPointer);

    // Searching an unchanged graph resets the dirty flag, so the effect of the next call on the
    // flag can be seen.
    ASSERT_FALSE(g.graph.findCycles());
    EXPECT_FALSE(g.graph.isDirty());
    EXPECT_EQ(g.graph.addEdge(g.nodes[0], other.nodes[0]), Tavo::eInvalidOwnerObject);
    EXPECT_TRUE(g.graph.isDirty()) << "a refused target still marks the graph changed";
    EXPECT_EQ(g.graph.addEdge(other.nodes[0], g.nodes[0]), Tavo::eInvalidOwnerObject);
    EXPECT_EQ(g.graph.delNode(other.nodes[0]), Tavo::eInvalidOwnerObject);
    EXPECT_EQ(g.graph.delNode(nullptr), Tavo::eNullObjectPointer);
    EXPECT_EQ(g.nodes[0]->removeRefTo(g.nodes[1]), Tavo::eKeyNotFound);
    EXPECT_EQ(loose.disconnectAll(), Tavo::eInvalidOwnerObject);

    // A root of another graph stays there.
    KtDbGraph stolen(g.nodes[1]);
    // A constructor has no status to return, so the refusal shows as a graph without nodes, and
    // the node keeps its first owner.
    EXPECT_EQ(stolen.numNodes(), 0);
    EXPECT_EQ(g.nodes[1]->owner(), &g.graph);
    KtDbGraph copy(g.graph);
    // Copying a graph brings no nodes along: with two owners each node would be freed twice.
    EXPECT_EQ(copy.numNodes(), 0);
}

TEST(KtDbGraph, FirstLevelFollowsTheEdgesFromTheRoot)
{
    GraphOf g(3);
    KtDbGraphNode *root = g.nodes[0], *b = g.nodes[1], *c = g.nodes[2];
    // Both calls succeed: parallel edges between the same two nodes are kept as separate entries,
    // and one removeRefTo takes away one of them.
    ASSERT_EQ(root->addRefTo(b), Tavo::eOk);
    ASSERT_EQ(root->addRefTo(b), Tavo::eOk);
    ASSERT_EQ(b->addRefTo(c), Tavo::eOk);
    // The mark follows from an edge that starts at the root, so b gets it and c, two steps away,
    // does not.
    EXPECT_TRUE(b->isMarkedAs(KtDbGraphNode::kFirstLevel));
    EXPECT_FALSE(c->isMarkedAs(KtDbGraphNode::kFirstLevel));
    ASSERT_EQ(root->removeRefTo(b), Tavo::eOk);
    EXPECT_TRUE(b->isMarkedAs(KtDbGraphNode::kFirstLevel)) << "a parallel edge is left";
    ASSERT_EQ(root->removeRefTo(b), Tavo::eOk);
    EXPECT_FALSE(b->isMarkedAs(KtDbGraphNode::kFirstLevel));

    // This mark is derived from the edges, so a caller may neither set nor clear it by itself.
    EXPECT_EQ(c->markAs(KtDbGraphNode::kFirstLevel), Tavo::eInvalidInput);
    EXPECT_EQ(c->clear(KtDbGraphNode::kFirstLevel), Tavo::eInvalidInput);
    // 0x12 is 0x10 and 0x02 together. Alone the first-level bit is refused, but 0x02 lets the mask
    // through and both bits land in the flags.
    ASSERT_EQ(c->markAs(0x12), Tavo::eOk);
    EXPECT_EQ(c->flags(), 0x12) << "a mask with a markable bit sets all of its bits";
    c->setFirstLevel(false);
    // setFirstLevel(false) takes away the 0x10 bit alone: 0x12 becomes 0x02.
    EXPECT_EQ(c->flags(), 0x02);

    // Deleting the root does not recompute the marks of its targets.
    ASSERT_EQ(root->addRefTo(c), Tavo::eOk);
    // c had incoming edges from root and from b. The deletion takes out the root's edge, which
    // leaves one, but the first-level mark stays behind although the new root is b.
    ASSERT_EQ(g.graph.delNode(root), Tavo::eOk);
    EXPECT_EQ(g.graph.rootNode(), b);
    EXPECT_TRUE(c->isMarkedAs(KtDbGraphNode::kFirstLevel));
    EXPECT_EQ(c->numIn(), 1);
    EXPECT_EQ(g.graph.delNode(root == b ? c : b), Tavo::eOk);
    EXPECT_EQ(c->numIn(), 0);
}

TEST(KtDbGraph, MarkTreeAndGetOutgoingListEachReachableNodeOnce)
{
    GraphOf g(5);
    KtDbGraphNode *a = g.nodes[0], *b = g.nodes[1], *c = g.nodes[2], *d = g.nodes[3],
                  *e = g.nodes[4];
    // The edges are a -> b, b -> c, c -> a, a -> d and b -> d: a loop through a, and d reached by
    // two ways. Nothing leads to e.
    ASSERT_EQ(a->addRefTo(b), Tavo::eOk);
    ASSERT_EQ(b->addRefTo(c), Tavo::eOk);
    ASSERT_EQ(c->addRefTo(a), Tavo::eOk);
    ASSERT_EQ(a->addRefTo(d), Tavo::eOk);
    ASSERT_EQ(b->addRefTo(d), Tavo::eOk);

    KtDbVoidPtrArray list;
    // The list is required even for a caller who wants just the marks.
    EXPECT_EQ(a->markTree(KtDbGraphNode::kVisited, nullptr), Tavo::eNullObjectPointer);
    EXPECT_EQ(a->markTree(KtDbGraphNode::kFirstLevel, &list), Tavo::eInvalidInput);
    // The visited mark doubles as the test for nodes already seen. From a the walk takes b, then
    // c; the edge c -> a meets a mark and is skipped; then comes d from b, and the second way to d
    // from a adds nothing.
    ASSERT_EQ(a->markTree(KtDbGraphNode::kVisited, &list), Tavo::eOk);
    const std::vector<void *> preOrder(list.begin(), list.end());
    EXPECT_EQ(preOrder, (std::vector<void *>{a, b, c, d}));
    EXPECT_FALSE(e->isMarkedAs(KtDbGraphNode::kVisited));
    // The marks outlive the walk, so they must be cleared before another walk with the same mark.
    g.graph.clearAll(KtDbGraphNode::kVisited);
    EXPECT_FALSE(a->isMarkedAs(KtDbGraphNode::kVisited));

    KtDbVoidPtrArray outgoing;
    // The array is input and output at once. It starts with b, and the nodes reached from there
    // (c, d, and a by way of c) are added to it.
    outgoing.append(b);
    g.graph.getOutgoing(outgoing);
    const std::set<void *> reached(outgoing.begin(), outgoing.end());
    EXPECT_EQ(static_cast<size_t>(outgoing.length()), reached.size()) << "each node once";
    EXPECT_EQ(reached, (std::set<void *>{a, b, c, d}));
    // The mark tells the nodes passed in from those that were merely reached: b was given, a was
    // found.
    EXPECT_TRUE(b->isMarkedAs(KtDbGraphNode::kSelected));
    EXPECT_FALSE(a->isMarkedAs(KtDbGraphNode::kSelected));

    // A long chain is marked without running out of call stack.
    KtDbGraph chain;
    KtDbGraphNode *previous = nullptr;
    KtDbGraphNode *first = nullptr;
    // Each node has one edge to the next, so a walk calling itself per node would go 200000 calls
    // deep.
    for (int i = 0; i < 200000; ++i) {
        auto *n = new KtDbGraphNode;
        ASSERT_EQ(chain.addNode(n), Tavo::eOk);
        if (previous) {
            ASSERT_EQ(previous->addRefTo(n), Tavo::eOk);
        } else {
            first = n;
        }
        previous = n;
    }
    KtDbVoidPtrArray all;
    ASSERT_EQ(first->markTree(KtDbGraphNode::kVisited, &all), Tavo::eOk);
    EXPECT_EQ(all.length(), 200000);
}

TEST(KtDbGraph, DestroyingAfterACycleSearchFreesEveryNodeOnce)
{
    int deleted = 0;
    {
        // The root handed to the constructor is owned like an added node and counts in the total.
        KtDbGraph graph(new CountedGraphNode(&deleted));
        // Index 0 is the root, and the loop below adds four more, so there are five nodes.
        std::vector<KtDbGraphNode *> nodes{graph.rootNode()};
        for (int i = 0; i < 4; ++i) {
            nodes.push_back(new CountedGraphNode(&deleted));
            ASSERT_EQ(graph.addNode(nodes.back()), Tavo::eOk);
        }
        for (size_t i = 0; i + 1 < nodes.size(); ++i)
            ASSERT_EQ(nodes[i]->addRefTo(nodes[i + 1]), Tavo::eOk);
        // The edge from node 4 back to node 1 closes a loop of nodes 1 to 4. Node 0 leads into it,
        // which gives five cycle nodes.
        ASSERT_EQ(nodes.back()->addRefTo(nodes[1]), Tavo::eOk);
        // The search fills cycle lists that point from node to node, so the destructor has to free
        // nodes that still refer to one another.
        ASSERT_TRUE(graph.findCycles());
        EXPECT_EQ(graph.numCycleNodes(), 5);
    }
    EXPECT_EQ(deleted, 5);
}

TEST(KtDbGraph, ClearAllCyclesDropsEveryCycleList)
{
    GraphOf g(3);
    KtDbGraphNode *a = g.nodes[0], *b = g.nodes[1], *c = g.nodes[2];
    ASSERT_EQ(a->addRefTo(b), Tavo::eOk);
    ASSERT_EQ(b->addRefTo(c), Tavo::eOk);
    ASSERT_EQ(c->addRefTo(a), Tavo::eOk);
    ASSERT_TRUE(g.graph.findCycles());
    EXPECT_EQ(g.graph.clearAllCycles(), Tavo::eOk);
    EXPECT_EQ(g.graph.cycleList(), nullptr);
    for (KtDbGraphNode *n : g.nodes) {
        EXPECT_EQ(n->cycleOut(), nullptr);
        EXPECT_EQ(n->cycleIn(), nullptr);
        EXPECT_EQ(n->numOut(), 1) << "the edges themselves stay";
    }
    // On the graph a second clearing with nothing left to clear succeeds, while the same wish put
    // to a single node without cycle lists is refused.
    EXPECT_EQ(g.graph.clearAllCycles(), Tavo::eOk);
    EXPECT_EQ(a->clearCycles(), Tavo::eNullObjectPointer);
}

TEST(KtDbGraph, GraphStackIsLastInFirstOut)
{
    KtDbGraphStack stack(0, 8);
    // The stack keeps pointers and does not own them: these nodes live in the test's own frame.
    KtDbGraphNode a, b;
    // Null is refused because pop() answers null for an empty stack, and the two could not be told
    // apart.
    EXPECT_EQ(stack.push(nullptr), Tavo::eNullObjectPointer);
    ASSERT_EQ(stack.push(&a), Tavo::eOk);
    ASSERT_EQ(stack.push(&b), Tavo::eOk);
    EXPECT_EQ(stack.pop(), &b);
    EXPECT_EQ(stack.pop(), &a);
    EXPECT_EQ(stack.pop(), nullptr);
    EXPECT_TRUE(stack.isEmpty());
}

TEST(KtDbObjectIdGraph, FindsNodesByIdAndForgetsDeletedOnes)
{
    KtDbObjectIdGraph graph;
    // Made-up stub addresses that serve as distinct keys. Nothing in this test may open the ids.
    const KtDbObjectId first(reinterpret_cast<KtDbStub *>(std::uintptr_t(0x1000)));
    const KtDbObjectId second(reinterpret_cast<KtDbStub *>(std::uintptr_t(0x2000)));
    auto *firstNode = new KtDbObjectIdGraphNode(first);
    ASSERT_EQ(graph.addNode(firstNode), Tavo::eOk);
    // The refused second add must leave the lookup as it was, which the next line confirms.
    EXPECT_EQ(graph.addNode(firstNode), Tavo::eInvalidOwnerObject);
    EXPECT_EQ(graph.findNode(first), firstNode);
    EXPECT_EQ(graph.findNode(second), nullptr);
    // The id is kept apart from the general data pointer, which stays null.
    EXPECT_EQ(firstNode->data(), nullptr);

    // Deletes the node too, so the lookup must forget the id at the same time or it would hand out
    // a freed pointer.
    ASSERT_EQ(graph.delNode(firstNode), Tavo::eOk);
    EXPECT_EQ(graph.findNode(first), nullptr);
    auto *again = new KtDbObjectIdGraphNode(first);
    ASSERT_EQ(graph.addNode(again), Tavo::eOk);
    EXPECT_EQ(graph.findNode(first), again);
}
