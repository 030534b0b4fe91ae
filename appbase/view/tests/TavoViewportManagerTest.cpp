// Walking the viewports of a device, the viewport-array manager and the viewport manager.

#include "TavoViewportManager.h"

#include "ITavoGsDevice.h"
#include "PvGsModuleClasses.h"
#include "TavoViewport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A device listing the views the test gives it, null entries standing for missing views.
class ViewportIteratorDevice : public ITavoGsDevice
{
public:
    int numViews() const override { return static_cast<int>(views.size()); }

    KtGsView *viewAt(int index) const override
    {
        return index >= 0 && index < numViews() ? views[index] : nullptr;
    }

    std::vector<KtGsView *> views;
};

} // namespace

TEST(TavoViewportIterator, ADeviceWithoutViewsIsDoneAtOnce)
{
    ViewportIteratorDevice device;
    TavoViewportIterator it(&device);
    EXPECT_TRUE(it.isDone());
    EXPECT_EQ(nullptr, it.viewport());
    TavoViewportIterator none(nullptr);
    EXPECT_TRUE(none.isDone());
    EXPECT_EQ(nullptr, none.viewport());
}

TEST(TavoViewportIterator, MissingViewsAreSkippedAndTheWalkEndsAfterTheLast)
{
    PvGsViewImpl first, second;
    ITavoViewport a, b;
    first.setTavoViewport(&a);
    second.setTavoViewport(&b);
    ViewportIteratorDevice device;
    device.views = {nullptr, &first, nullptr, &second};
    TavoViewportIterator it(&device);
    std::vector<ITavoViewport *> seen;
    for (; !it.isDone(); it.step()) {
        ITavoViewport *viewport = it.viewport();
        if (viewport)
            seen.push_back(viewport);
        if (viewport == &a)
            EXPECT_EQ(1, it.index()); // the skip moved the index
    }
    EXPECT_EQ((std::vector<ITavoViewport *>{&a, &b}), seen);
    EXPECT_EQ(nullptr, it.viewport());
    first.setTavoViewport(nullptr);
    second.setTavoViewport(nullptr);
}

TEST(TavoVpArrayManager, TheListOfEveryViewportIsEmptyAndHandedOut)
{
    TavoVpArrayManager manager(nullptr);
    const PvVector<int> *all = manager.allViewport();
    ASSERT_NE(nullptr, all);
    EXPECT_EQ(0, all->logicalLength());
    const PvVector<int> *list = nullptr;
    EXPECT_TRUE(manager.getViewportArray(list, 3, &manager));
    EXPECT_EQ(manager.allViewport(), list);
}

TEST(TavoViewportManager, IsOneInstanceWhoseOperationsDoNothing)
{
    TavoViewportManager *manager = TavoViewportManager::singleton();
    EXPECT_EQ(manager, TavoViewportManager::singleton());
    EXPECT_EQ(nullptr, manager->createTavoViewport());
    EXPECT_EQ(nullptr, manager->getCurTavoViewport());
    manager->deleteTavoViewport(nullptr);
    manager->setCurTavoViewport();
    // Released, the member is cleared: a later call makes a new instance rather than answering
    // the destroyed one.
    TavoViewportManager::release();
    EXPECT_EQ(nullptr, TavoViewportManager::m_sViewportManager);
    EXPECT_NE(nullptr, TavoViewportManager::singleton());
    TavoViewportManager::release();
}
