// Shared block display objects: the key, the view's table and the references.

#include "PvDoCommonDisplayObject.h"

#include "KtDbBlockTableRecord.h"
#include "PvDoCommonMan.h"
#include "PvDoDrawingTestSupport.h"
#include "PvDoPolyline2dDoubleRecord.h"
#include "PvDoRecordTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Shared by the tests of this file, so each one that uses it sets it back to 0 before creating its
// objects.
int gCommonDeleted = 0;

/// Shared content that counts its deletions.
class CountedShared : public PvDoCommonDisplayObject
{
public:
    ~CountedShared() override { ++gCommonDeleted; }
};

/// A record that notes, when drawn, the draw info's reference transform and current entity and
/// the renderer's model transform.
class TransformProbeRecord : public PvDoLine2dDoubleRecord
{
public:
    // Takes notes instead of drawing, because the reference puts this state back before its own
    // draw returns; afterwards there would be nothing left to check.
    bool draw(PvDoDrawInfo &drawInfo) override
    {
        references.push_back(drawInfo.referenceTransform.m_matrix);
        models.push_back(drawInfo.renderer->getModelTransform());
        entities.push_back(drawInfo.currentEntity);
        return true;
    }

    // Each draw call appends one entry to all three lists, so equal indices belong to the same
    // call.
    std::vector<KtGeMatrix3d> references;
    std::vector<KtGeMatrix3d> models;
    std::vector<KtDbObjectId> entities;
};

KtGeMatrix3d commonTranslation(double x, double y)
{
    KtGeMatrix3d m;
    m.setToTranslation(KtGeVector3d(x, y, 0));
    return m;
}

// Only the block and the x scale are set; a test that needs another field to differ sets it on the
// returned key.
BlockInfo commonKey(KtDbBlockTableRecord *block, double sx = 1.0)
{
    BlockInfo key;
    key.block = block;
    key.scale = KtGeScale3d(sx, 1.0, 1.0);
    return key;
}

// Makes distinct addresses, such as 0x100 for 1 and 0x700 for 7. No object lives there, so the
// result may be compared as part of a key but never dereferenced.
KtDbBlockTableRecord *commonBlock(unsigned long n)
{
    return reinterpret_cast<KtDbBlockTableRecord *>(n * 0x100);
}

} // namespace

TEST(BlockInfo, OrdersByFieldsWithAScaleTolerance)
{
    struct Case
    {
        const char *name;
        BlockInfo a;
        BlockInfo b;
        bool less;    // a < b
        bool greater; // b < a
    };

    BlockInfo id1 = commonKey(commonBlock(1));
    // Copied before the second ids are set, so that the pair differs in this field alone.
    BlockInfo id2 = id1;
    id1.secondId = pvDoTestId(1);
    id2.secondId = pvDoTestId(2);
    BlockInfo v1 = commonKey(commonBlock(1));
    BlockInfo v2 = v1;
    v1.value = -1;
    v2.value = 3;
    // An equal second id leaves the decision to value. -1 sorts before 3 only in a signed
    // comparison; read as unsigned it would be the larger one.
    v1.secondId = v2.secondId = pvDoTestId(9);
    BlockInfo c1 = commonKey(commonBlock(1));
    BlockInfo c2 = c1;
    c2.color = KtCmEntityColor(0xC3000001u);
    BlockInfo ext = commonKey(commonBlock(1));
    ext.extents.addPoint(KtGePoint3d(1, 2, 3));
    // The first two cases bracket the scale tolerance: a difference of 1e-11 is ignored and one of
    // 1e-9 orders the keys. In the third the block decides, although the scales 5 and 1 would
    // order the keys the other way.
    const Case cases[] = {
            {"scale within 1e-11", commonKey(commonBlock(1), 2.0),
             commonKey(commonBlock(1), 2.0 + 1e-11), false, false},
            {"scale apart by 1e-9", commonKey(commonBlock(1), 2.0),
             commonKey(commonBlock(1), 2.0 + 1e-9), true, false},
            {"block first", commonKey(commonBlock(1), 5.0), commonKey(commonBlock(2), 1.0), true,
             false},
            {"second id", id1, id2, true, false},
            {"signed value", v1, v2, true, false},
            {"colour", c1, c2, true, false},
            {"extents ignored", commonKey(commonBlock(1)), ext, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Both directions are needed: two falses mean that the keys are equivalent, which is how
        // an ordered table recognises a key it already has.
        EXPECT_EQ(c.a < c.b, c.less);
        EXPECT_EQ(c.b < c.a, c.greater);
    }
}

TEST(PvDoCommonMan, AddsAKeyOnceAndAnswersItsExtents)
{
    PvDoCommonMan man;
    auto *shared = new PvDoCommonDisplayObject;
    BlockInfo key = commonKey(commonBlock(1), 2.0);
    key.extents.addPoint(KtGePoint3d(1, 1, 0));
    key.extents.addPoint(KtGePoint3d(4, 5, 0));
    EXPECT_TRUE(man.AddEntity(key, shared, 0.5));
    // Its scale differs from the stored one by less than the tolerance, so it stands for the same
    // entry.
    BlockInfo equal = commonKey(commonBlock(1), 2.0 + 1e-11);
    auto *offered = new PvDoCommonDisplayObject;
    EXPECT_FALSE(man.AddEntity(equal, offered));
    // The table took one count on the object it accepted. The refused one was never counted and
    // stays at 0.
    EXPECT_EQ(shared->refCount(), 1);
    EXPECT_EQ(offered->refCount(), 0);
    EXPECT_EQ(man.size(), 1u);
    offered->release(); // still the caller's after the refusal

    EXPECT_TRUE(man.IsInDOManage(equal));
    EXPECT_EQ(man.GetEntityDO(equal), shared);
    // This key was built without extents. After the lookups it carries those stored with the first
    // key, whose upper corner is (4, 5).
    EXPECT_DOUBLE_EQ(equal.extents.maxPoint().y, 5.0);
    BlockInfo other = commonKey(commonBlock(2));
    EXPECT_EQ(man.GetEntityDO(other), nullptr);
    EXPECT_FALSE(man.IsInDOManage(other));
    // The key is free, so it is the null object that is refused.
    EXPECT_FALSE(man.AddEntity(other, nullptr));
}

TEST(PvDoCommonMan, SharedObjectIsDeletedOnceByItsLastHolder)
{
    struct Case
    {
        const char *name;
        bool tableFirst;
    };

    const Case cases[] = {{"table, then reference", true}, {"reference, then table", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        gCommonDeleted = 0;
        PvDoCommonMan man;
        auto *shared = new CountedShared;
        BlockInfo key = commonKey(commonBlock(1));
        ASSERT_TRUE(man.AddEntity(key, shared));
        auto *reference = new PvDoCommonReference(KtGeMatrix3d(), shared);
        std::unique_ptr<PvDoDisplayObject> copy(reference->copy());
        // One count each for the table, the reference and the reference's copy: copying a
        // reference shares the content and does not duplicate it.
        EXPECT_EQ(shared->refCount(), 3);
        copy.reset();
        if (c.tableFirst) {
            // Emptying the table gives back only its own count; the reference still holds one, so
            // the content outlives the table's entry.
            man.FreeAll();
            EXPECT_EQ(man.size(), 0u);
            EXPECT_EQ(gCommonDeleted, 0);
            delete reference;
        } else {
            // In this order it is the table's count that keeps the content alive until FreeAll.
            delete reference;
            EXPECT_EQ(gCommonDeleted, 0);
            man.FreeAll();
        }
        EXPECT_EQ(gCommonDeleted, 1);
        man.FreeAll(); // an empty table is left alone
        EXPECT_EQ(gCommonDeleted, 1);
    }

    gCommonDeleted = 0;
    {
        // The inner scope ends the table's life before the count is checked; the table is the only
        // holder here.
        PvDoCommonMan man;
        BlockInfo key = commonKey(commonBlock(3));
        man.AddEntity(key, new CountedShared);
    }
    EXPECT_EQ(gCommonDeleted, 1); // the table's destructor gives its count back
}

TEST(PvDoCommonMan, RemoveAllDispsOfABlockDropsOnlyItsEntries)
{
    PvDoTestDrawing drawing;
    KtDbObjectId blockId = drawing.add(new KtDbBlockTableRecord);
    KtDbObjectId lineId = drawing.addLine();
    KtDbObject *block = nullptr;
    KtDbObject *line = nullptr;
    // RemoveAllDisps tells a block from another object by looking at the object, so this test
    // needs real opened ones. An address from commonBlock would do only as a key.
    ASSERT_EQ(ktdbOpenKtDbObject(block, blockId, KtDb::kForRead, false), Tavo::eOk);
    ASSERT_EQ(ktdbOpenKtDbObject(line, lineId, KtDb::kForRead, false), Tavo::eOk);
    auto *record = KtDbBlockTableRecord::cast(block);
    ASSERT_NE(record, nullptr);

    gCommonDeleted = 0;
    PvDoCommonMan man;
    // Two scales of one block make two entries, and removing the block has to drop both.
    BlockInfo a = commonKey(record, 1.0);
    BlockInfo b = commonKey(record, 2.0);
    BlockInfo other = commonKey(commonBlock(7));
    man.AddEntity(a, new CountedShared);
    man.AddEntity(b, new CountedShared);
    man.AddEntity(other, new CountedShared);

    man.RemoveAllDisps(line); // not a block: nothing happens
    EXPECT_EQ(man.size(), 3u);
    man.RemoveAllDisps(block);
    EXPECT_EQ(man.size(), 1u);
    EXPECT_EQ(gCommonDeleted, 2);
    EXPECT_TRUE(man.IsInDOManage(other));
    // Null stands for every block: the last entry goes too, which takes the deletions from 2 to 3.
    man.RemoveAllDisps(nullptr);
    EXPECT_EQ(man.size(), 0u);
    EXPECT_EQ(gCommonDeleted, 3);

    EXPECT_EQ(block->close(), Tavo::eOk);
    EXPECT_EQ(line->close(), Tavo::eOk);
}

TEST(PvDoCommonReference, DrawPushesTheModeTransformAndResetsTheReference)
{
    struct Case
    {
        const char *name;
        int mode;
        double expectedX; // translation pushed, given a limit space scaled by 2
    };

    // Mode 3 pushes the reference's own translation of 10; mode 0 takes it into the limit
    // space: limit-to-world (1/2) times translate 10 times world-to-limit (2), a shift of 5.
    const Case cases[] = {{"render mode 0", 0, 5.0}, {"render mode 3", 3, 10.0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PvDoRecordScene scene(c.mode);
        scene.view.setWcsTo2dLimit(KtGeMatrix3d::scaling(2.0));
        scene.info.setGsView(&scene.view, KtGeMatrix3d());
        // Set so that both halves show: the content sees a null id while it draws, and id 4 is
        // back afterwards.
        scene.info.currentEntity = pvDoTestId(4);

        auto *shared = new PvDoCommonDisplayObject;
        auto *probe = new TransformProbeRecord;
        // The points give the shared object something to measure; the probe's own draw ignores
        // them.
        const KtGePoint3d points[2] = {KtGePoint3d(1, 1, 0), KtGePoint3d(2, 1, 0)};
        probe->setVertexList(2, points);
        shared->addWorldDrawRecord(probe);
        PvDoCommonReference reference(commonTranslation(10, 0), shared);

        EXPECT_TRUE(reference.draw(scene.info, nullptr));
        ASSERT_EQ(probe->references.size(), 1u);
        // Traced for x = 1 in mode 0: 2 in limit space, 12 after the shift, 6 back in world space,
        // which is 1 + 5. In mode 3 the same point lands at 11.
        EXPECT_TRUE(probe->references[0].isEqualTo(commonTranslation(c.expectedX, 0)));
        EXPECT_TRUE(probe->models[0].isEqualTo(commonTranslation(c.expectedX, 0)));
        EXPECT_TRUE(probe->entities[0].isNull());

        // Everything the reference pushed is off again: its transform, the model transform stack
        // and the renderer's matrix. A leftover would shift whatever is drawn next.
        EXPECT_EQ(scene.info.referenceTransform.classBits(), 0u);
        EXPECT_TRUE(scene.info.referenceTransform.m_matrix.isEqualTo(KtGeMatrix3d()));
        EXPECT_EQ(scene.info.topModelTransform(), nullptr);
        EXPECT_TRUE(scene.renderer.getModelTransform().isEqualTo(KtGeMatrix3d()));
        EXPECT_EQ(scene.info.currentEntity, pvDoTestId(4));

        // The other two drawing paths have to leave the reference transform reset as well.
        EXPECT_TRUE(reference.drawExclude(scene.info));
        EXPECT_TRUE(reference.drawDegrade(scene.info));
        EXPECT_EQ(scene.info.referenceTransform.classBits(), 0u);
    }
}

TEST(PvDoCommonReference, ExtentsAndSelectionGoThroughTheTransform)
{
    PvDoRecordScene scene(3);
    auto *shared = new PvDoCommonDisplayObject;
    shared->addWorldDrawRecord(new PvDoTraitRecord); // a displayed run
    auto *line = new PvDoLine2dDoubleRecord;
    const KtGePoint3d points[2] = {KtGePoint3d(1, 1, 0), KtGePoint3d(2, 1, 0)};
    line->setVertexList(2, points);
    shared->addWorldDrawRecord(line);
    PvDoCommonReference reference(commonTranslation(50, 0), shared);
    EXPECT_TRUE(reference.IsCanSelectDo());
    // Shared content refuses to be copied; what gets copied is the reference around it.
    EXPECT_EQ(shared->copy(), nullptr);

    KtGeExtents3d ext;
    reference.getExtents(ext, &scene.info);
    // The line covers x 1 to 2 in the block's own coordinates, and the shift of 50 makes that 51
    // to 52. The shared object keeps the unshifted range, since another reference may place it
    // elsewhere.
    EXPECT_DOUBLE_EQ(ext.minPoint().x, 51.0);
    EXPECT_DOUBLE_EQ(ext.maxPoint().x, 52.0);
    EXPECT_TRUE(reference.flags() & kPvDoExtentsCached);
    EXPECT_DOUBLE_EQ(shared->cachedExtents().minPoint().x, 1.0); // the shared cache is its own

    PvDoSelectContext context;
    // The id and useMatrix are set to known values because selection may change them on the way
    // and has to put them back, after a hit as after a miss.
    context.currentEntity = pvDoTestId(8);
    context.useMatrix = false;
    context.drawInfo = &scene.info;
    PvVector<PvDoFullSubentPathGsMarker> paths;
    const PvDoSelectorLink hit = pvDoTestLink(
            PvDoSelectionMethod::kWindow, PvDoSelectionMethod::kCrossing, {{50, 0, 0}, {53, 2, 0}});
    // This window spans x 0 to 3 and would catch the line only at its unshifted place, so a hit
    // here would mean that the transform was left out. The window above, x 50 to 53, surrounds the
    // placed line.
    const PvDoSelectorLink miss = pvDoTestLink(
            PvDoSelectionMethod::kWindow, PvDoSelectionMethod::kCrossing, {{0, 0, 0}, {3, 2, 0}});
    EXPECT_TRUE(reference.isSelected(hit, PvGrMatrix3d(), context, paths, 0));
    EXPECT_FALSE(reference.isSelected(miss, PvGrMatrix3d(), context, paths, 0));
    EXPECT_EQ(context.currentEntity, pvDoTestId(8));
    EXPECT_FALSE(context.useMatrix);
}
