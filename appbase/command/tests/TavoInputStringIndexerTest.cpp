/*
 * Checks a tree of upper-case characters that holds names, where a node's end flag marks that a
 * name stops there. Names go in through addEntry and come back through lookups, through listings
 * of a subtree, or through steps from node to node by numeric position. Listings are flat
 * character vectors with a zero after each name, so the expected strings are given with explicit
 * lengths. Removal clears a flag or takes out a node, and releaseEntry first asks the registered
 * name holders whether the name is still in use. Most tests build their own indexer; the last one
 * uses the shared application instance.
 */
#include "TavoInputStringIndexer.h"

#include "PvSysvarAccess.h"
#include "PvSysvarTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Building from the iterator range keeps the zeros inside the vector. A conversion from a plain
// character pointer would stop at the first one and hide the later names.
std::wstring joined(const std::vector<wchar_t> &chars)
{
    return std::wstring(chars.begin(), chars.end());
}

// A position is the node's address as an integer, so a node found by getEntry can be passed to the
// calls that take positions. A null node gives 0, which those calls refuse.
std::uint64_t posOf(const InputStringTreeNode *node)
{
    return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(node));
}

} // namespace

TEST(TavoInputStringIndexer, NamesDifferingInCaseShareOneEntry)
{
    TavoInputStringIndexer indexer;
    indexer.addEntry(L"ab");
    indexer.addEntry(L"AB");
    indexer.addEntry(L"");
    indexer.addEntry(nullptr);
    std::vector<wchar_t> all;
    ASSERT_TRUE(indexer.getAllEntry(indexer.getRootPos(), all));
    // Two spellings, an empty name and a null name leave a single entry: A, B and its zero, three
    // characters in all.
    EXPECT_EQ(joined(all), std::wstring(L"AB\0", 3));
    EXPECT_TRUE(indexer.contains(L"aB"));
    EXPECT_EQ(indexer.getEntry(L"Ab"), indexer.getEntry(L"AB"));
    EXPECT_EQ(indexer.getEntry(nullptr), nullptr);
    EXPECT_EQ(indexer.getEntry(L""), nullptr);
    EXPECT_EQ(indexer.getEntry(L"ABX"), nullptr);
    EXPECT_EQ(tavoGetInputStringIndexer(), tavoGetInputStringIndexer());
}

TEST(TavoInputStringIndexer, RemovingAPrefixNameKeepsTheLongerName)
{
    TavoInputStringIndexer indexer;
    indexer.addEntry(L"AB");
    indexer.addEntry(L"ABCD");

    std::vector<wchar_t> below;
    ASSERT_TRUE(indexer.getAllEntry(posOf(indexer.getEntry(L"AB")), below));
    // The listing starts with the node's own name, then goes deeper: three characters for AB with
    // its zero and five for ABCD with its zero make 8.
    EXPECT_EQ(joined(below), std::wstring(L"AB\0ABCD\0", 8));

    // getEntry finds a node for a mere prefix too, so a non-null result does not mean that the
    // name was added. The end flag tells the difference.
    InputStringTreeNode *prefix = indexer.getEntry(L"ABC");
    ASSERT_NE(prefix, nullptr);
    EXPECT_FALSE(prefix->isEnd());

    InputStringTreeNode *ab = indexer.getEntry(L"AB");
    indexer.removeEntry(L"ab");
    EXPECT_EQ(indexer.getEntry(L"AB"), ab); // the node stays, only its end flag goes
    EXPECT_FALSE(ab->isEnd());
    EXPECT_TRUE(indexer.contains(L"ABCD"));

    indexer.removeEntry(L"ABCD");
    EXPECT_EQ(indexer.getEntry(L"ABCD"), nullptr);
    EXPECT_EQ(indexer.getEntry(L"ABC"), prefix); // the nodes above are not pruned
    std::vector<wchar_t> all;
    ASSERT_TRUE(indexer.getAllEntry(indexer.getRootPos(), all));
    EXPECT_TRUE(all.empty());
}

TEST(TavoInputStringIndexer, PositionsWalkTheTree)
{
    TavoInputStringIndexer indexer;
    indexer.addEntry(L"LINE");
    indexer.addEntry(L"LIST");

    std::uint64_t pos = indexer.getRootPos();
    EXPECT_FALSE(indexer.getParentEntry(pos));
    EXPECT_EQ(pos, indexer.getRootPos());
    std::uint64_t none = 0;
    EXPECT_FALSE(indexer.getParentEntry(none));
    EXPECT_FALSE(indexer.getSubEntry(none, L'L'));
    EXPECT_FALSE(indexer.nodePosHasChild(0));
    std::vector<wchar_t> nothing;
    EXPECT_FALSE(indexer.getAllEntry(0, nothing));
    EXPECT_FALSE(indexer.getPosEntry(0, L"", nothing));

    // getSubEntry moves pos down on success, in either case of letter. A failed step leaves it
    // alone, so after the X below pos still stands at LI.
    ASSERT_TRUE(indexer.getSubEntry(pos, L'l'));
    ASSERT_TRUE(indexer.getSubEntry(pos, L'I'));
    EXPECT_FALSE(indexer.getSubEntry(pos, L'X'));
    EXPECT_TRUE(indexer.nodePosHasChild(pos));

    std::vector<wchar_t> path;
    indexer.getParentEntrySet(pos, path);
    EXPECT_EQ(joined(path), L"LI");

    std::vector<wchar_t> completions;
    ASSERT_TRUE(indexer.getPosEntry(pos, L"li", completions));
    // The typed text keeps its own case and just the rest comes from the tree, giving liNE and
    // liST. Each takes five characters with its zero, 10 in total.
    EXPECT_EQ(joined(completions), std::wstring(L"liNE\0liST\0", 10));

    std::uint64_t up = pos;
    ASSERT_TRUE(indexer.getParentEntry(up));
    EXPECT_EQ(up, posOf(indexer.getEntry(L"L")));
}

TEST(TavoInputStringIndexer, DetachedNodesAttachAndDetach)
{
    TavoInputStringIndexer indexer;
    InputStringTreeNode *node = TavoInputStringIndexer::createNode(L'q', true);
    EXPECT_EQ(node->character(), L'Q');
    EXPECT_EQ(node->parent(), nullptr);

    EXPECT_FALSE(indexer.addNodeToParentPos(indexer.getRootPos(), 0));
    ASSERT_TRUE(indexer.addNodeToParentPos(indexer.getRootPos(), posOf(node)));
    // A node hanging in the tree is not attached a second time.
    EXPECT_FALSE(indexer.addNodeToParentPos(indexer.getRootPos(), posOf(node)));
    EXPECT_TRUE(indexer.contains(L"q"));

    EXPECT_FALSE(indexer.removeNodeFromParent(indexer.getRootPos(), 0));
    ASSERT_TRUE(indexer.removeNodeFromParent(indexer.getRootPos(), posOf(node)));
    EXPECT_EQ(node->parent(), nullptr);
    EXPECT_FALSE(indexer.contains(L"Q"));

    // A node never becomes a child of its own subtree: the root, or a detached node holding
    // the parent, is refused.
    indexer.addEntry(L"AB");
    // Both positions are taken while A still hangs under the root, because getEntry walks from the
    // root and could not find them after the removal.
    const std::uint64_t a = posOf(indexer.getEntry(L"A"));
    const std::uint64_t ab = posOf(indexer.getEntry(L"AB"));
    EXPECT_FALSE(indexer.addNodeToParentPos(a, indexer.getRootPos()));
    EXPECT_FALSE(indexer.addNodeToParentPos(posOf(node), posOf(node)));
    ASSERT_TRUE(indexer.removeNodeFromParent(indexer.getRootPos(), a));
    EXPECT_FALSE(indexer.addNodeToParentPos(ab, a));
    // The Q node is detached at this point, so A moves into a tree the indexer does not reach and
    // the lookup from the root fails.
    ASSERT_TRUE(indexer.addNodeToParentPos(posOf(node), a));
    EXPECT_EQ(indexer.getEntry(L"A"), nullptr);
    delete node; // with the subtree it now holds
}

TEST(TavoInputStringIndexer, ReleaseKeepsANameThatSomeOwnerStillBears)
{
    TavoInputStringIndexer indexer;
    bool aliasBearsIt = true;
    // The lambda holds the flag by reference, so changing aliasBearsIt later changes the answer
    // without registering again. It compares case-sensitively, which fits the lower-case spelling
    // passed to releaseEntry.
    const int holder = indexer.addNameHolder([&aliasBearsIt](const wchar_t *name) {
        return aliasBearsIt && name == std::wstring(L"circle");
    });
    indexer.addEntry(L"CIRCLE");

    EXPECT_FALSE(indexer.releaseEntry(L"circle"));
    EXPECT_TRUE(indexer.contains(L"CIRCLE"));

    aliasBearsIt = false;
    EXPECT_TRUE(indexer.releaseEntry(L"circle"));
    EXPECT_FALSE(indexer.contains(L"CIRCLE"));
    EXPECT_FALSE(indexer.releaseEntry(L"circle")); // nothing left to release
    indexer.removeNameHolder(holder);
}

TEST(TavoInputStringIndexer, TheApplicationIndexAsksTheVariableTables)
{
    PvSysvarMapsScope maps;
    ASSERT_TRUE(maps.started);
    TavoInputStringIndexer *indexer = tavoGetInputStringIndexer();
    ASSERT_TRUE(indexer->contains(L"ANGDIR"));
    EXPECT_FALSE(indexer->releaseEntry(L"angdir"));  // a system variable
    EXPECT_FALSE(indexer->releaseEntry(L"ACADVER")); // a header variable
    EXPECT_TRUE(indexer->contains(L"ANGDIR"));
}
