// The spatial index as a user of the graphics module sees it: this program links the module
// itself, not its objects, so every tree member it calls must be exported by the module.

#include "KtDbHandleTable.h"
#include "KtDbStub.h"
#include "TavoSpaceIndexTree.h"

#include <gtest/gtest.h>

namespace {

int g_tsmObject;

class TavoSpaceIndexModule : public ::testing::Test
{
protected:
    KtDbObjectId newId()
    {
        KtDbHandle h;
        KtDbStub *stub = table.allocStub(h);
        stub->setPointer(reinterpret_cast<KtDbObject *>(&g_tsmObject));
        return stub;
    }

    /// A crossing search over query from the root, made when missing.
    template <class T>
    KtArray<KtDbObjectId> crossing(TavoSpaceIndexTree<T> &tree,
                                   const typename TavoSpaceIndexTree<T>::Extents &query)
    {
        tree.context.queryExtents = query;
        tree.context.insideOnly = false;
        tree.context.testExtents = true;
        if (!tree.root)
            tree.root = tree.context.createXExtendNode();
        KtArray<KtDbObjectId> out;
        EXPECT_EQ(tree.root->search(out, &tree.context), 0);
        return out;
    }

    KtDbHandleTable table{nullptr};
    KtDbObjectId space = newId();
};

bool tsmHas(const KtArray<KtDbObjectId> &ids, KtDbObjectId id)
{
    for (int i = 0; i < ids.length(); ++i) {
        if (ids[i] == id)
            return true;
    }
    return false;
}

} // namespace

TEST_F(TavoSpaceIndexModule, TreesOfBothSpacesIndexAndFindThroughTheModule)
{
    TavoSpaceIndexManager *manager = TavoSpaceIndexManager::getInstance();
    TavoModelSpaceIndexTree *model = manager->createTreeForModelspace(space);
    TavoPaperSpaceIndexTree *paper = manager->createTreeForPaperspace(space);
    ASSERT_NE(model, nullptr);
    ASSERT_NE(paper, nullptr);

    const KtDbObjectId near = newId();
    const KtDbObjectId far = newId();
    model->insert(near, {1, 1, 1, 2, 2, 2});
    model->insert(far, {-50, -50, -50, -40, -40, -40});
    const KtArray<KtDbObjectId> found = crossing(*model, PvGsExtents3d{0, 0, 0, 3, 3, 3});
    EXPECT_TRUE(tsmHas(found, near));
    EXPECT_FALSE(tsmHas(found, far));

    // Inserting the entity into the paper-space tree moves it there.
    paper->insert(near, {10, 10, 11, 11});
    EXPECT_FALSE(tsmHas(crossing(*model, PvGsExtents3d{0, 0, 0, 3, 3, 3}), near));
    EXPECT_TRUE(tsmHas(crossing(*paper, PvGsExtents2d{9, 9, 12, 12}), near));

    manager->destroyModelspaceTree(model);
    manager->destroyPaperspaceTree(paper);
    EXPECT_EQ(manager->treeCount, 0);
    TavoSpaceIndexManager::releaseInstance();
}
