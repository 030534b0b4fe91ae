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
    // The child owns the line record it is given. One record for each child is what the combining
    // and copying tests count on: two children merged must show two records, and a copied child
    // one.
    auto *child = new PvDoComplexDisplayObject;
    const KtGePoint3d pts[2] = {{0, y, 0}, {10, y, 0}};
    auto *line = new PvDoLine2dLongRecord;
    line->setVertexList(2, pts);
    child->addWorldDrawRecord(line);
    return child;
}

// Walks the chain from the head by getNext, so it counts what is really linked and gives 0 for an
// object with no records.
int dataRecordCount(PvDoDisplayObject *object)
{
    int n = 0;
    for (PvDoDisplayRecord *r = object->getDisplyRecordHead(); r; r = r->getNext())
        ++n;
    return n;
}

// Takes the ids as entries() yields them, without sorting, so that a comparison with an expected
// list checks the order too. Ids of removed entries must not turn up here, since the tests compare
// the result with the survivors alone.
std::vector<KtDbObjectId> dataOrderOf(const PvDoDataIdMap &map)
{
    std::vector<KtDbObjectId> out;
    for (const auto &entry : map.entries())
        out.push_back(entry.first);
    return out;
}

} // namespace

// Relies on addLine giving each later line a higher handle. Adding ids[0] to ids[4] in turn
// therefore keeps the array in handle order, while adding ids[4] before ids[0] breaks that order
// and sends the next lookup through an index.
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
    // A null id is refused with false and must not disturb the five entries already there, as the
    // lookup that follows shows.
    EXPECT_FALSE(array.addDoWithId(KtDbObjectId(), nullptr, false));
    PvDoDisplayObject *out = nullptr;
    EXPECT_TRUE(array.getDoWithId(ids[3], &out));
    EXPECT_EQ(out, children[3]);
    // Still in handle order after a lookup that succeeded: no index was built for it.
    EXPECT_EQ(array.state(), PvDoDataIdArray::kHandleOrder);

    // An id of a lower handle after a higher one: the next lookup indexes the array.
    PvDoDataIdArray mixed;
    mixed.addDoWithId(ids[4], dataChild(4), false);
    PvDoDisplayObject *low = dataChild(0);
    mixed.addDoWithId(ids[0], low, false);
    // The addition only marks the array. The work of building the index is left to the lookup
    // below, after which the state is kIndexed.
    EXPECT_EQ(mixed.state(), PvDoDataIdArray::kUnsorted);
    EXPECT_TRUE(mixed.getDoWithId(ids[0], &out));
    EXPECT_EQ(out, low);
    EXPECT_EQ(mixed.state(), PvDoDataIdArray::kIndexed);
    // An id that was never added answers false. As out still held the child found just before, the
    // check for null shows that a miss overwrites the caller's pointer.
    EXPECT_FALSE(mixed.getDoWithId(ids[2], &out));
    EXPECT_EQ(out, nullptr);
    // A later addition leaves the index stale until the next lookup.
    mixed.addDoWithId(ids[2], dataChild(2), false);
    EXPECT_EQ(mixed.state(), PvDoDataIdArray::kUnsorted);
    EXPECT_TRUE(mixed.getDoWithId(ids[2], &out));
}

// Adds two children under the same id and expects one entry holding the records of both. The two
// runs differ in whether another id stands between the additions, which decides how the second
// entry meets the first.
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
        // With b in between, the second a no longer follows the first one and has a lower handle
        // than the entry before it. The array is then unsorted, and the lookup has to bring the
        // two entries of a together.
        if (viaSort)
            array.addDoWithId(b, dataChild(5), false), array.addDoWithId(a, dataChild(2), false);
        else
            array.addDoWithId(a, dataChild(2), false);
        PvDoDisplayObject *out = nullptr;
        ASSERT_TRUE(array.getDoWithId(a, &out));
        // The object added first survives, so pointers to it stay good. It ends with its own
        // record and the one of the second child, which makes 2.
        EXPECT_EQ(out, first);
        EXPECT_EQ(dataRecordCount(first), 2);
        // Three additions, a, b and a, leave two entries. Two additions of a in a row leave one.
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

// Removes 500 of 800 entries and checks every id afterwards, once with the array in handle order
// and once unsorted, since the two look ids up in different ways.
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
            // In the indexed run i = 0 adds ids[799] and i = 799 adds ids[0]. The children are
            // collected in that reversed order too, so the vector is turned round afterwards to
            // make children[i] belong to ids[i] in both runs.
            children.push_back(dataChild(k));
            array.addDoWithId(ids[k], children.back(), false);
        }
        if (indexed)
            std::reverse(children.begin(), children.end());
        // Takes out 0, 8, 16 and so on, 100 ids. The next loop takes the four ids after each of
        // them, 400 more, so the holes come in runs of five between runs of three survivors.
        for (int i = 0; i < 800; i += 8)
            EXPECT_TRUE(array.removeIdAndDo(ids[i]));
        for (int i = 1; i < 800; i += 8)
            for (int k = i; k < i + 4; ++k)
                EXPECT_TRUE(array.removeIdAndDo(ids[k]));
        // Removed entries are still in the array and only counted as invalid. The count is back to
        // 0, and the size down to 300, once the lookup of ids[5] has been answered.
        EXPECT_EQ(array.invalidCount(), 500);
        EXPECT_FALSE(array.removeIdAndDo(ids[0])) << "removed already";
        PvDoDisplayObject *out = nullptr;
        ASSERT_TRUE(array.getDoWithId(ids[5], &out));
        EXPECT_EQ(out, children[5]);
        EXPECT_EQ(array.invalidCount(), 0);
        EXPECT_EQ(array.size(), 300);
        for (int i = 0; i < 800; ++i) {
            // Remainder 0 went in the first loop and 1 to 4 in the second. What is left is 5, 6
            // and 7, three of each eight, or 300 of 800.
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
    // The order names c twice and leaves out b and d. In the array c counts where it is named
    // first, which gives c, a, and then b and d in the order they had before.
    order.push_back(c);
    order.push_back(a);
    order.push_back(c);
    EXPECT_TRUE(array.rebuildDraworder(order));
    ASSERT_EQ(array.items().size(), 4u);
    EXPECT_EQ(array.items()[0].first, c);
    EXPECT_EQ(array.items()[1].first, a);
    EXPECT_EQ(array.items()[2].first, b);
    EXPECT_EQ(array.items()[3].first, d);
    // The items no longer stand in handle order, so these lookups show that the rebuild did not
    // leave the array searching as if they did.
    for (int i = 0; i < 4; ++i) {
        PvDoDisplayObject *out = nullptr;
        EXPECT_TRUE(array.getDoWithId(ids[i], &out));
        EXPECT_EQ(out, objects[i]);
    }

    // The map follows the same rule for ids left out: b, which the order does not name, goes
    // behind c and a.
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

// An entry added with a null child stands for an entity whose records are still to be made. The
// first draw makes them and later draws replay them, which is why the world draw is counted apart
// from the renderer's output.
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
        // The cast gives both branches of the conditional one pointer type. Array and map then run
        // through the same steps by way of the common base.
        std::unique_ptr<PvDoDataStructure> container(
                isMap ? static_cast<PvDoDataStructure *>(new PvDoDataIdMap) : new PvDoDataIdArray);
        container->addDoWithId(line, nullptr, false);
        // The scene and the world draw serve both containers, so what the array left in them is
        // cleared before the map is tried.
        worldDraw.calls = 0;
        scene.renderer.calls.clear();
        EXPECT_TRUE(container->draw(scene.info, nullptr));
        EXPECT_TRUE(container->draw(scene.info, nullptr));
        // Two draws but one regeneration: the second draw replays the child stored by the first.
        // Both draws reach the renderer, hence 2 outputs.
        EXPECT_EQ(worldDraw.calls, 1);
        EXPECT_EQ(scene.renderer.outputs().size(), 2u);
        EXPECT_EQ(scene.info.currentEntity, line);
        EXPECT_FALSE(scene.info.degradeEnabled);
        EXPECT_FALSE(scene.info.excludeEnabled);
        // Removed entries are neither drawn nor found.
        EXPECT_TRUE(container->removeIdAndDo(line));
        PvDoDisplayObject *out = nullptr;
        EXPECT_FALSE(container->getDoWithId(line, &out));
        // Drawing a container whose only entry was removed succeeds, and the call count stays at
        // 1, so the removed entity is not generated again.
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
        // b goes in before a, so the handles run downwards, and a has no child. The copy must keep
        // both the child and the empty entry.
        container->addDoWithId(b, child, false);
        container->addDoWithId(a, nullptr, false);
        std::unique_ptr<PvDoDataStructure> copy(container->copy());
        PvDoDisplayObject *copied = nullptr;
        ASSERT_TRUE(copy->getDoWithId(b, &copied));
        EXPECT_NE(copied, child);
        EXPECT_EQ(dataRecordCount(copied), 1);
        // Starts out non-null on purpose: finding an empty entry answers true and sets the pointer
        // to null, which is different from not finding the id.
        PvDoDisplayObject *empty = child;
        EXPECT_TRUE(copy->getDoWithId(a, &empty));
        EXPECT_EQ(empty, nullptr);

        container->setDoLightDrawFlag(false);
        // The array leaves the child's flag as it was, still set, while the map clears it. After
        // the call with true the flag is set in both.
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

TEST(PvDoDataIdMap, RemovalsKeepTheDrawOrderOfTheOthersThroughCompactionAndCopies)
{
    // Layouts draw their children in the order they came, so later ones paint over earlier
    // ones: a removal, the compaction of many and a copy must not move any survivor.
    PvDoTestDrawing drawing;
    PvDoRecordScene scene;
    scene.view.setVirtualBoundary(KtGePoint3d(0, 0, 0), KtGePoint3d(100, 100, 0));
    constexpr int kCount = 3000;
    std::vector<KtDbObjectId> ids;
    std::vector<PvDoDisplayObject *> children;
    PvDoDataIdMap map;
    for (int i = 0; i < kCount; ++i) {
        ids.push_back(drawing.addLine());
        // Heights run from 1 to 90 and repeat, so every line lies inside the boundary of 100 and
        // is drawn. Children are told apart by pointer here, not by height.
        children.push_back(dataChild(1 + i % 90));
        ASSERT_TRUE(map.addDoWithId(ids.back(), children.back(), false));
    }
    // A model of the map kept beside it: each removal is noted here, and the expected ids and
    // children are always worked out from it.
    std::vector<bool> kept(kCount, true);
    auto expectOrder = [&](const PvDoDataIdMap &m, const std::vector<KtDbObjectId> &order,
                           const char *when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(dataOrderOf(m), order);
    };
    auto survivors = [&] {
        std::vector<KtDbObjectId> out;
        for (int i = 0; i < kCount; ++i)
            if (kept[i])
                out.push_back(ids[i]);
        return out;
    };
    // Checks the order in which draw visits the children, apart from the order of the entries,
    // because a lookup or a listing could be right while the drawing is not.
    auto expectDrawn = [&](const std::vector<PvDoDisplayObject *> &expected, const char *when) {
        SCOPED_TRACE(when);
        std::vector<PvDoDisplayObject *> visited;
        EXPECT_TRUE(map.draw(scene.info, &visited));
        EXPECT_EQ(visited, expected);
    };
    auto keptChildren = [&] {
        std::vector<PvDoDisplayObject *> out;
        for (int i = 0; i < kCount; ++i)
            if (kept[i])
                out.push_back(children[i]);
        return out;
    };

    // A few removals leave holes behind.
    for (int i = 3; i < kCount; i += 7) {
        ASSERT_TRUE(map.removeIdAndDo(ids[i]));
        kept[i] = false;
    }
    expectOrder(map, survivors(), "holes");
    expectDrawn(keptChildren(), "holes");
    std::unique_ptr<PvDoDataStructure> copy(map.copy());
    expectOrder(*static_cast<PvDoDataIdMap *>(copy.get()), survivors(), "copy with holes");

    // Removing most of them compacts the entries; lookups and order stay right.
    for (int i = 0; i < kCount; ++i) {
        // Leaves only ids whose last digit is 7, 8 or 9 and that the first loop spared. That takes
        // 1800 more and leaves 771 of the 3000.
        if (kept[i] && i % 10 < 7) {
            ASSERT_TRUE(map.removeIdAndDo(ids[i]));
            kept[i] = false;
        }
    }
    EXPECT_EQ(map.size(), static_cast<int>(survivors().size()));
    expectOrder(map, survivors(), "compacted");
    expectDrawn(keptChildren(), "compacted");
    for (int i = 0; i < kCount; ++i) {
        PvDoDisplayObject *out = nullptr;
        ASSERT_EQ(map.getDoWithId(ids[i], &out), kept[i]) << i;
        if (kept[i]) {
            ASSERT_EQ(out, children[i]) << i;
        } else {
            ASSERT_FALSE(map.removeIdAndDo(ids[i])) << i;
        }
    }

    // Removed and added again, an entity comes last.
    const int first = static_cast<int>(std::find(kept.begin(), kept.end(), true) - kept.begin());
    ASSERT_TRUE(map.removeIdAndDo(ids[first]));
    PvDoDisplayObject *again = dataChild(50);
    ASSERT_TRUE(map.addDoWithId(ids[first], again, false));
    // Taken out of the model so that survivors() and keptChildren() pass over the old place and
    // the old child. The id and its new child are then added at the end by hand.
    kept[first] = false;
    std::vector<KtDbObjectId> order = survivors();
    order.push_back(ids[first]);
    expectOrder(map, order, "added again");
    std::vector<PvDoDisplayObject *> drawn = keptChildren();
    drawn.push_back(again);
    expectDrawn(drawn, "added again");

    // An id named twice in a draw order stands where it is named last.
    ASSERT_GE(order.size(), 3u);
    // The survivors in front are now 8, 9 and 18, so y is ids[9] and x is ids[18]. Naming x, y, x
    // must give 9, 18, and then 8, 19 and the rest in their old order.
    const KtDbObjectId x = order[2], y = order[1];
    PvVector<KtDbObjectId> named;
    named.push_back(x);
    named.push_back(y);
    named.push_back(x);
    EXPECT_TRUE(map.rebuildDraworder(named));
    // Here the map differs from the array, where an id named twice stands at its first naming.
    std::vector<KtDbObjectId> expected{y, x};
    for (const KtDbObjectId &id : order)
        if (id != x && id != y)
            expected.push_back(id);
    expectOrder(map, expected, "draw order");
}
