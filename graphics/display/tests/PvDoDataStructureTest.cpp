// The child containers: handle order, the index, removals and compaction, draw order, lazy
// regeneration and deep copies.

#include "PvDoDataStructure.h"

#include "PvDoComplexDisplayObject.h"
#include "PvDoDrawingTestSupport.h"
#include "PvDoPolyline2dLongRecord.h"
#include "PvDoRecordTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

/// A complex display object with one line record, to tell children apart by their records.
PvDoDisplayObject *dataChild(double y)
{
    auto *child = new PvDoComplexDisplayObject;
    const KtGePoint3d pts[2] = {{0, y, 0}, {10, y, 0}};
    auto *line = new PvDoLine2dLongRecord;
    line->setVertexList(2, pts);
    child->addWorldDrawRecord(line);
    return child;
}

int dataRecordCount(PvDoDisplayObject *object)
{
    int n = 0;
    for (PvDoDisplayRecord *r = object->getDisplyRecordHead(); r; r = r->getNext())
        ++n;
    return n;
}

std::vector<KtDbObjectId> dataOrderOf(const PvDoDataIdMap &map)
{
    std::vector<KtDbObjectId> out;
    for (const auto &entry : map.entries())
        out.push_back(entry.first);
    return out;
}

} // namespace

TEST(PvDoDataIdArray, AscendingHandlesAreFoundWithoutAnIndexAndALowerOneBuildsIt)
{
    PvDoTestDrawing drawing;
    std::vector<KtDbObjectId> ids;
    PvDoDataIdArray array;
    std::vector<PvDoDisplayObject *> children;
    for (int i = 0; i < 5; ++i) {
        ids.push_back(drawing.addLine());
        children.push_back(dataChild(i));
        EXPECT_TRUE(array.addDoWithId(ids.back(), children.back(), false));
    }
    EXPECT_FALSE(array.addDoWithId(KtDbObjectId(), nullptr, false));
    PvDoDisplayObject *out = nullptr;
    EXPECT_TRUE(array.getDoWithId(ids[3], &out));
    EXPECT_EQ(out, children[3]);
    EXPECT_EQ(array.state(), PvDoDataIdArray::kHandleOrder);

    // An id of a lower handle after a higher one: the next lookup indexes the array.
    PvDoDataIdArray mixed;
    mixed.addDoWithId(ids[4], dataChild(4), false);
    PvDoDisplayObject *low = dataChild(0);
    mixed.addDoWithId(ids[0], low, false);
    EXPECT_EQ(mixed.state(), PvDoDataIdArray::kUnsorted);
    EXPECT_TRUE(mixed.getDoWithId(ids[0], &out));
    EXPECT_EQ(out, low);
    EXPECT_EQ(mixed.state(), PvDoDataIdArray::kIndexed);
    EXPECT_FALSE(mixed.getDoWithId(ids[2], &out));
    EXPECT_EQ(out, nullptr);
    // A later addition leaves the index stale until the next lookup.
    mixed.addDoWithId(ids[2], dataChild(2), false);
    EXPECT_EQ(mixed.state(), PvDoDataIdArray::kUnsorted);
    EXPECT_TRUE(mixed.getDoWithId(ids[2], &out));
}

TEST(PvDoDataIdArray, TheSameIdTwiceCombinesTheDisplayObjects)
{
    PvDoTestDrawing drawing;
    const KtDbObjectId a = drawing.addLine();
    const KtDbObjectId b = drawing.addLine();
    for (bool viaSort : {false, true}) {
        SCOPED_TRACE(viaSort ? "second entry met by sort" : "in a row");
        PvDoDataIdArray array;
        PvDoDisplayObject *first = dataChild(1);
        array.addDoWithId(a, first, false);
        if (viaSort)
            array.addDoWithId(b, dataChild(5), false), array.addDoWithId(a, dataChild(2), false);
        else
            array.addDoWithId(a, dataChild(2), false);
        PvDoDisplayObject *out = nullptr;
        ASSERT_TRUE(array.getDoWithId(a, &out));
        EXPECT_EQ(out, first);
        EXPECT_EQ(dataRecordCount(first), 2);
        EXPECT_EQ(array.size(), viaSort ? 2 : 1);
    }
    // An empty entry takes the display object instead.
    PvDoDataIdMap map;
    map.addDoWithId(a, nullptr, false);
    PvDoDisplayObject *taken = dataChild(3);
    map.addDoWithId(a, taken, false);
    PvDoDisplayObject *out = nullptr;
    EXPECT_TRUE(map.getDoWithId(a, &out));
    EXPECT_EQ(out, taken);
    EXPECT_EQ(map.size(), 1);
}

TEST(PvDoDataIdArray, LookupsStayRightAfterFiveHundredRemovals)
{
    PvDoTestDrawing drawing;
    for (bool indexed : {false, true}) {
        SCOPED_TRACE(indexed ? "indexed" : "handle order");
        std::vector<KtDbObjectId> ids;
        std::vector<PvDoDisplayObject *> children;
        PvDoDataIdArray array;
        for (int i = 0; i < 800; ++i)
            ids.push_back(drawing.addLine());
        for (int i = 0; i < 800; ++i) {
            // Adding in reverse leaves the array unsorted, so that lookups go through the index.
            const int k = indexed ? 799 - i : i;
            children.push_back(dataChild(k));
            array.addDoWithId(ids[k], children.back(), false);
        }
        if (indexed)
            std::reverse(children.begin(), children.end());
        for (int i = 0; i < 800; i += 8)
            EXPECT_TRUE(array.removeIdAndDo(ids[i]));
        for (int i = 1; i < 800; i += 8)
            for (int k = i; k < i + 4; ++k)
                EXPECT_TRUE(array.removeIdAndDo(ids[k]));
        EXPECT_EQ(array.invalidCount(), 500);
        EXPECT_FALSE(array.removeIdAndDo(ids[0])) << "removed already";
        PvDoDisplayObject *out = nullptr;
        ASSERT_TRUE(array.getDoWithId(ids[5], &out));
        EXPECT_EQ(out, children[5]);
        EXPECT_EQ(array.invalidCount(), 0);
        EXPECT_EQ(array.size(), 300);
        for (int i = 0; i < 800; ++i) {
            const bool kept = i % 8 >= 5;
            ASSERT_EQ(array.getDoWithId(ids[i], &out), kept) << i;
            if (kept) {
                ASSERT_EQ(out, children[i]) << i;
            }
        }
    }
}

TEST(PvDoDataIdArray, DrawOrderKeepsTheChildrenTheOrderDoesNotName)
{
    // Before, children left out of the order vanished from the array and leaked.
    PvDoTestDrawing drawing;
    const KtDbObjectId a = drawing.addLine(), b = drawing.addLine(), c = drawing.addLine(),
                       d = drawing.addLine();
    PvDoDataIdArray array;
    PvDoDisplayObject *objects[4] = {dataChild(0), dataChild(1), dataChild(2), dataChild(3)};
    const KtDbObjectId ids[4] = {a, b, c, d};
    for (int i = 0; i < 4; ++i)
        array.addDoWithId(ids[i], objects[i], false);
    PvVector<KtDbObjectId> order;
    order.push_back(c);
    order.push_back(a);
    order.push_back(c);
    EXPECT_TRUE(array.rebuildDraworder(order));
    ASSERT_EQ(array.items().size(), 4u);
    EXPECT_EQ(array.items()[0].first, c);
    EXPECT_EQ(array.items()[1].first, a);
    EXPECT_EQ(array.items()[2].first, b);
    EXPECT_EQ(array.items()[3].first, d);
    for (int i = 0; i < 4; ++i) {
        PvDoDisplayObject *out = nullptr;
        EXPECT_TRUE(array.getDoWithId(ids[i], &out));
        EXPECT_EQ(out, objects[i]);
    }

    PvDoDataIdMap map;
    map.addDoWithId(a, dataChild(0), false);
    map.addDoWithId(b, dataChild(1), false);
    map.addDoWithId(c, dataChild(2), false);
    PvVector<KtDbObjectId> ca;
    ca.push_back(c);
    ca.push_back(a);
    EXPECT_TRUE(map.rebuildDraworder(ca));
    EXPECT_EQ(dataOrderOf(map), (std::vector<KtDbObjectId>{c, a, b}));
}

TEST(PvDoDataIdArray, EmptyEntriesAreRegeneratedOnTheirFirstDrawing)
{
    PvDoTestDrawing drawing;
    const KtDbObjectId line = drawing.addLine(KtGePoint3d(10, 10, 0), KtGePoint3d(20, 10, 0));
    PvDoRecordScene scene;
    PvDoLoggingWorldDraw worldDraw;
    scene.view.setVirtualBoundary(KtGePoint3d(0, 0, 0), KtGePoint3d(100, 100, 0));
    worldDraw.setCurrentGsView(&scene.view);
    scene.info.worldDraw = &worldDraw;
    for (bool isMap : {false, true}) {
        SCOPED_TRACE(isMap ? "map" : "array");
        std::unique_ptr<PvDoDataStructure> container(
                isMap ? static_cast<PvDoDataStructure *>(new PvDoDataIdMap) : new PvDoDataIdArray);
        container->addDoWithId(line, nullptr, false);
        worldDraw.calls = 0;
        scene.renderer.calls.clear();
        EXPECT_TRUE(container->draw(scene.info, nullptr));
        EXPECT_TRUE(container->draw(scene.info, nullptr));
        EXPECT_EQ(worldDraw.calls, 1);
        EXPECT_EQ(scene.renderer.outputs().size(), 2u);
        EXPECT_EQ(scene.info.currentEntity, line);
        EXPECT_FALSE(scene.info.degradeEnabled);
        EXPECT_FALSE(scene.info.excludeEnabled);
        // Removed entries are neither drawn nor found.
        EXPECT_TRUE(container->removeIdAndDo(line));
        PvDoDisplayObject *out = nullptr;
        EXPECT_FALSE(container->getDoWithId(line, &out));
        EXPECT_TRUE(container->draw(scene.info, nullptr));
        EXPECT_EQ(worldDraw.calls, 1);
    }
}

TEST(PvDoDataIdArray, CopyClearAndLightDraw)
{
    PvDoTestDrawing drawing;
    const KtDbObjectId a = drawing.addLine(), b = drawing.addLine();
    for (bool isMap : {false, true}) {
        SCOPED_TRACE(isMap ? "map" : "array");
        std::unique_ptr<PvDoDataStructure> container(
                isMap ? static_cast<PvDoDataStructure *>(new PvDoDataIdMap) : new PvDoDataIdArray);
        PvDoDisplayObject *child = dataChild(1);
        container->addDoWithId(b, child, false);
        container->addDoWithId(a, nullptr, false);
        std::unique_ptr<PvDoDataStructure> copy(container->copy());
        PvDoDisplayObject *copied = nullptr;
        ASSERT_TRUE(copy->getDoWithId(b, &copied));
        EXPECT_NE(copied, child);
        EXPECT_EQ(dataRecordCount(copied), 1);
        PvDoDisplayObject *empty = child;
        EXPECT_TRUE(copy->getDoWithId(a, &empty));
        EXPECT_EQ(empty, nullptr);

        container->setDoLightDrawFlag(false);
        EXPECT_EQ((child->flags() & kPvDoLightDraw) == 0, isMap) << "only maps change children";
        container->setDoLightDrawFlag(true);
        EXPECT_TRUE(child->flags() & kPvDoLightDraw);

        // After clear, children added are found again (the array leaves its index behind).
        container->clear();
        EXPECT_EQ(container->size(), 0);
        PvDoDisplayObject *again = dataChild(2);
        container->addDoWithId(a, again, false);
        PvDoDisplayObject *out = nullptr;
        EXPECT_TRUE(container->getDoWithId(a, &out));
        EXPECT_EQ(out, again);
    }
}
