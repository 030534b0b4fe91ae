#include "PvGsNodeImpl.h"

#include "PvGsNodeTestDrawable.h"

#include <gtest/gtest.h>

namespace {

/// A node given to its drawable, as the model makes them.
PvGsNodeImpl *nodeFor(PvGsNodeTestDrawable &drawable)
{
    auto *node = new PvGsNodeImpl;
    node->setDrawable(&drawable);
    drawable.setGsNode(node);
    return node;
}

} // namespace

TEST(PvGsNodeImpl, LastReleaseDetachesTheDrawableAndDeletesTheNode)
{
    PvGsNodeTestDrawable block(pvGsTestId(1));
    PvGsNodeImpl *node = nodeFor(block);
    EXPECT_EQ(node->objectId(), pvGsTestId(1));
    node->addRef();
    node->release();
    EXPECT_EQ(block.gsNode(), node);
    node->release(); // the sanitizer reports a leak or a double delete here
    EXPECT_EQ(block.gsNode(), nullptr);
}

TEST(PvGsNodeImpl, ChildrenHoldReferencesAndDieWithTheirLastHolder)
{
    PvGsNodeTestDrawable parentDrawable(pvGsTestId(1));
    PvGsNodeTestDrawable childDrawable(pvGsTestId(2));
    PvGsNodeTestDrawable grandDrawable(pvGsTestId(3));
    PvGsNodeImpl *parent = nodeFor(parentDrawable);
    PvGsNodeImpl *child = nodeFor(childDrawable);
    PvGsNodeImpl *grand = nodeFor(grandDrawable);

    EXPECT_FALSE(parent->addChild(nullptr));
    EXPECT_TRUE(parent->addChild(child));
    EXPECT_TRUE(parent->addChild(child));
    EXPECT_TRUE(child->addChild(grand));
    EXPECT_EQ(child->referenceCount(), 3);
    EXPECT_EQ(child->parentNode(), nullptr); // addChild leaves the parent to the caller
    EXPECT_TRUE(parent->findSubNode(grand));
    EXPECT_FALSE(grand->findSubNode(parent));

    // Both entries go, one reference with them.
    EXPECT_TRUE(parent->eraseChild(child));
    EXPECT_EQ(child->referenceCount(), 2);
    EXPECT_TRUE(parent->getSubCacheList().empty());
    EXPECT_TRUE(parent->eraseChild(child)); // nothing left to erase: no release
    EXPECT_EQ(child->referenceCount(), 2);
    EXPECT_FALSE(parent->eraseChild(nullptr));

    // The drawables' own references go: the child still has the parent's, the grandchild the
    // child's, until the parent dies and takes the chain with it.
    EXPECT_TRUE(parent->addChild(child));
    child->release();
    child->release();
    grand->release();
    EXPECT_EQ(childDrawable.gsNode(), child);
    EXPECT_EQ(grandDrawable.gsNode(), grand);
    parent->release();
    EXPECT_EQ(parentDrawable.gsNode(), nullptr);
    EXPECT_EQ(childDrawable.gsNode(), nullptr);
    EXPECT_EQ(grandDrawable.gsNode(), nullptr);
}

TEST(PvGsNodeImpl, ReleaseLeavesADrawableThatCarriesAnotherNode)
{
    PvGsNodeTestDrawable drawable(pvGsTestId(1));
    PvGsNodeImpl *old = nodeFor(drawable);
    PvGsNodeImpl *current = nodeFor(drawable);
    old->release();
    EXPECT_EQ(drawable.gsNode(), current);
    current->release();
    EXPECT_EQ(drawable.gsNode(), nullptr);
}
