// A viewport as a drawable entity: its frame, grips and grip edits, snap points, intersections,
// transformation, the clip entity's reactions and the audit.

#include "KtDbAuditInfo.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbExtents.h"
#include "KtDbLine.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbSystemInternals.h"
#include "KtDbViewport.h"
#include "KtDbViewportImp.h"
#include "KtGeMatrix3d.h"
#include "KtRxModuleGlobal.h"
#include "PvPlanarTestDraw.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Compares each coordinate on its own, so a failure shows which axis is off.
void vpDrawExpectPoint(const KtGePoint3d &actual, const KtGePoint3d &expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-9);
    EXPECT_NEAR(actual.y, expected.y, 1e-9);
    EXPECT_NEAR(actual.z, expected.z, 1e-9);
}

// Most tests use loose viewports on the stack, since frame, grips, snaps and transformation need
// no database. Only tests that depend on object ids, notifications or auditing call makeDatabase
// first and then add.
class ViewportDrawTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Another suite in the same process may have started the runtime already, and it must be
        // started before the predefined classes are registered.
        if (!KtRxModuleGlobal::GetInstance())
            InitializeKtRxSystem();
        ktdbRxInitPredefinedClasses();
    }

    /// A database with a model space to put entities in.
    void makeDatabase()
    {
        m_db = std::make_unique<KtDbDatabase>(true, true);
        KtDbBlockTable *blocks = nullptr;
        // A failed ASSERT returns only from makeDatabase, so the calling test would carry on with
        // a null m_space.
        ASSERT_EQ(m_db->getBlockTable(blocks, KtDb::kForRead), Tavo::eOk);
        m_space = blocks->modelSpaceId();
        (void)blocks->close();
        ASSERT_FALSE(m_space.isNull());
    }

    // Hands the entity over to the database and closes it, so the caller's pointer must not be
    // used afterwards. A test that needs the entity again opens it by the returned id.
    KtDbObjectId add(KtDbEntity *entity)
    {
        KtDbObject *object = nullptr;
        EXPECT_EQ(ktdbOpenKtDbObject(object, m_space, KtDb::kForWrite), Tavo::eOk);
        KtDbObjectId id;
        EXPECT_EQ(KtDbBlockTableRecord::cast(object)->appendKtDbEntity(id, entity), Tavo::eOk);
        (void)entity->close();
        (void)object->close();
        return id;
    }

    /// A loose viewport of the given frame.
    static void frame(KtDbViewport &viewport, const KtGePoint3d &center, double w, double h)
    {
        (void)viewport.setCenterPoint(center);
        (void)viewport.setWidth(w);
        (void)viewport.setHeight(h);
    }

    std::unique_ptr<KtDbDatabase> m_db;
    // Null until makeDatabase has run, so add must not be called before it.
    KtDbObjectId m_space;
};

TEST_F(ViewportDrawTest, FrameIsDrawnAtZeroWhileGripsAndSnapsKeepTheCentreZ)
{
    KtDbViewport viewport;
    // The frame runs from 1 - 2 = -1 to 3 in x and from 2 - 1 = 1 to 3 in y. The centre's z of 3
    // tells the two kinds of result apart: the drawing and the extents lie at 0, grips and snaps
    // at 3.
    frame(viewport, KtGePoint3d(1, 2, 3), 4, 2);
    PvPlanarWorldDraw draw;
    EXPECT_TRUE(viewport.worldDraw(&draw));
    ASSERT_EQ(draw.log.polygons.size(), 1u);
    // The outline starts at the lower left, goes up the left edge first and repeats its first
    // point to close itself.
    const std::vector<KtGePoint3d> expected = {KtGePoint3d(-1, 1, 0), KtGePoint3d(-1, 3, 0),
                                               KtGePoint3d(3, 3, 0), KtGePoint3d(3, 1, 0),
                                               KtGePoint3d(-1, 1, 0)};
    ASSERT_EQ(draw.log.polygons[0].size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        vpDrawExpectPoint(draw.log.polygons[0][i], expected[i]);
    EXPECT_EQ(draw.traits.fillType(), kKtGiFillNever);

    KtDbExtents extents;
    EXPECT_EQ(viewport.getGeomExtents(extents), Tavo::eOk);
    vpDrawExpectPoint(extents.minPoint(), KtGePoint3d(-1, 1, 0));
    vpDrawExpectPoint(extents.maxPoint(), KtGePoint3d(3, 3, 0));

    KtArray<KtGePoint3d> grips;
    KtArray<int> modes;
    KtArray<int> ids;
    ASSERT_EQ(viewport.getGripPoints(grips, modes, ids), Tavo::eOk);
    ASSERT_EQ(grips.length(), 4);
    // Grips run clockwise from the upper left: 0 upper left, 1 upper right, 2 lower right, 3 lower
    // left. The grip edits below rely on this numbering.
    vpDrawExpectPoint(grips[0], KtGePoint3d(-1, 3, 3));
    vpDrawExpectPoint(grips[2], KtGePoint3d(3, 1, 3));

    KtArray<KtGePoint3d> snaps;
    const KtGeMatrix3d view;
    ASSERT_EQ(
            viewport.getOsnapPoints(KtDb::kOsModeEnd, 0, KtGePoint3d(), KtGePoint3d(), view, snaps),
            Tavo::eOk);
    ASSERT_EQ(snaps.length(), 4);
    vpDrawExpectPoint(snaps[0], KtGePoint3d(-1, 3, 3)); // upper left
    vpDrawExpectPoint(snaps[1], KtGePoint3d(3, 1, 3));  // lower right
    // Emptied before each mode, so the indexes count from that mode's first point.
    snaps.setLogicalLength(0);
    ASSERT_EQ(
            viewport.getOsnapPoints(KtDb::kOsModeMid, 0, KtGePoint3d(), KtGePoint3d(), view, snaps),
            Tavo::eOk);
    ASSERT_EQ(snaps.length(), 4);
    vpDrawExpectPoint(snaps[0], KtGePoint3d(-1, 2, 3)); // left edge
    vpDrawExpectPoint(snaps[3], KtGePoint3d(1, 3, 3));  // top edge
    snaps.setLogicalLength(0);
    // Perpendicular snaps start from the last point, the fourth argument, while the nearest snaps
    // below use the pick point, the third.
    ASSERT_EQ(viewport.getOsnapPoints(KtDb::kOsModePerp, 0, KtGePoint3d(), KtGePoint3d(10, 10, 3),
                                      view, snaps),
              Tavo::eOk);
    ASSERT_EQ(snaps.length(), 4);
    // The feet are taken on the edges' endless lines: (3, 10) lies on x = 3 but well above the
    // edge, which ends at y = 3.
    vpDrawExpectPoint(snaps[0], KtGePoint3d(3, 10, 3)); // on the right edge's line
    vpDrawExpectPoint(snaps[1], KtGePoint3d(10, 3, 3)); // on the top edge's line
    snaps.setLogicalLength(0);
    ASSERT_EQ(viewport.getOsnapPoints(KtDb::kOsModeNear, 0, KtGePoint3d(2.5, 3.2, 3), KtGePoint3d(),
                                      view, snaps),
              Tavo::eOk);
    ASSERT_EQ(snaps.length(), 4);
    vpDrawExpectPoint(snaps[1], KtGePoint3d(2.5, 3, 3)); // on the top edge
}

TEST_F(ViewportDrawTest, DegenerateFrameHasNoGripsAndEmptyMovesAreRefused)
{
    KtDbViewport viewport;
    frame(viewport, KtGePoint3d(), 0, 2);
    KtArray<KtGePoint3d> grips;
    KtArray<int> modes;
    KtArray<int> ids;
    EXPECT_EQ(viewport.getGripPoints(grips, modes, ids), Tavo::eInvalidExtents);
    // A frame of zero width is an error, not a success with an empty list, and nothing is
    // appended.
    EXPECT_EQ(grips.length(), 0);
    KtArray<int> none;
    EXPECT_EQ(viewport.moveGripPointsAt(none, KtGeVector3d(1, 0, 0)), Tavo::eInvalidInput);
    KtArray<int> one;
    one.append(0);
    EXPECT_EQ(viewport.moveGripPointsAt(one, KtGeVector3d(0, 0, 0)), Tavo::eInvalidInput);
    one[0] = 7;
    // The frame is made valid again first, so that the refusal below can only come from the index
    // 7.
    frame(viewport, KtGePoint3d(), 4, 2);
    EXPECT_EQ(viewport.moveGripPointsAt(one, KtGeVector3d(1, 0, 0)), Tavo::eInvalidIndex);
}

// One moved corner resizes the frame against the opposite corner, which stays put. Two corners of
// one edge resize it when moved across the edge and shift the whole frame when moved along it. A
// diagonal pair or three corners always shift it.
TEST_F(ViewportDrawTest, GripEditsResizeOrMoveTheFrameAndTheViewFollows)
{
    struct Case
    {
        const char *name;
        std::vector<int> grips;
        KtGeVector3d offset;
        double width, height;
        KtGePoint3d center;
        double viewHeight;
        KtGePoint2d viewCenter;
    };

    // A 4 x 2 frame at the origin showing a view of height 4 centred at (0, 0).
    const Case cases[] = {
            {"corner", {0}, {-1, 1, 0}, 5, 3, {-0.5, 0.5, 0}, 6, {-1, 1}},
            {"top edge up", {0, 1}, {0, 1, 0}, 4, 3, {0, 0.5, 0}, 6, {0, 1}},
            {"top edge sideways", {0, 1}, {1, 0, 0}, 4, 2, {1, 0, 0}, 4, {2, 0}},
            {"right edge out", {1, 2}, {1, 0, 0}, 5, 2, {0.5, 0, 0}, 4, {1, 0}},
            {"left edge out", {0, 3}, {-1, 0, 0}, 5, 2, {-0.5, 0, 0}, 4, {-1, 0}},
            {"diagonal", {0, 2}, {1, 1, 0}, 4, 2, {1, 1, 0}, 4, {2, 2}},
            {"three grips", {0, 1, 2}, {1, 1, 1}, 4, 2, {1, 1, 1}, 4, {0, 0}},
            {"corner onto the opposite x", {0}, {4, 0, 0}, 4, 2, {0, 0, 0}, 4, {0, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtDbViewport viewport;
        frame(viewport, KtGePoint3d(), 4, 2);
        (void)viewport.setViewHeight(4);
        KtArray<int> indices;
        for (int g : c.grips)
            indices.append(g);
        ASSERT_EQ(viewport.moveGripPointsAt(indices, c.offset), Tavo::eOk);
        EXPECT_NEAR(viewport.width(), c.width, 1e-9);
        EXPECT_NEAR(viewport.height(), c.height, 1e-9);
        vpDrawExpectPoint(viewport.centerPoint(), c.center);
        EXPECT_NEAR(viewport.viewHeight(), c.viewHeight, 1e-9);
        EXPECT_NEAR(viewport.viewCenter().x, c.viewCenter.x, 1e-9);
        EXPECT_NEAR(viewport.viewCenter().y, c.viewCenter.y, 1e-9);
    }
}

TEST_F(ViewportDrawTest, LineThroughACornerMeetsTheFrameOnce)
{
    KtDbViewport viewport;
    frame(viewport, KtGePoint3d(), 4, 2);
    // The line passes through the corner (-2, 1), which belongs to both the left and the top edge,
    // and ends inside the frame. The shared point must be reported once.
    KtDbLine line(KtGePoint3d(-3, 2, 0), KtGePoint3d(-1, 0, 0));
    KtArray<KtGePoint3d> points;
    points.append(KtGePoint3d(100, 100, 0)); // the caller's own point stays
    ASSERT_EQ(viewport.intersectWith(&line, KtDb::kExtendNeither, points), Tavo::eOk);
    ASSERT_EQ(points.length(), 2);
    vpDrawExpectPoint(points[1], KtGePoint3d(-2, 1, 0));

    // The frame is never extended; the argument is when asked.
    KtDbLine outside(KtGePoint3d(-10, 0, 0), KtGePoint3d(-9, 0, 0));
    points.setLogicalLength(0);
    ASSERT_EQ(viewport.intersectWith(&outside, KtDb::kExtendThisOne, points), Tavo::eOk);
    EXPECT_EQ(points.length(), 0);
    ASSERT_EQ(viewport.intersectWith(&outside, KtDb::kExtendBothOperands, points), Tavo::eOk);
    EXPECT_EQ(points.length(), 2);
}

TEST_F(ViewportDrawTest, TransformTakesMirrorsAndRefusesNonUniformScales)
{
    KtDbViewport viewport;
    frame(viewport, KtGePoint3d(1, 1, 0), 4, 2);
    KtGeMatrix3d mirror;
    // A default matrix is the identity. The signs may differ between axes as long as the factors
    // have the same size: here 2, so 4 x 2 becomes 8 x 4 and the centre (1, 1) goes to (-2, 2).
    mirror(0, 0) = -2.0;
    mirror(1, 1) = 2.0;
    mirror(2, 2) = 2.0;
    ASSERT_EQ(viewport.transformBy(mirror), Tavo::eOk);
    EXPECT_NEAR(viewport.width(), 8, 1e-9);
    EXPECT_NEAR(viewport.height(), 4, 1e-9);
    vpDrawExpectPoint(viewport.centerPoint(), KtGePoint3d(-2, 2, 0));
    KtGeMatrix3d stretch;
    stretch(0, 0) = 2.0;
    EXPECT_EQ(viewport.transformBy(stretch), Tavo::eCannotScaleNonUniformly);
    // A refused matrix leaves the frame as the mirror made it.
    EXPECT_NEAR(viewport.width(), 8, 1e-9);
}

TEST_F(ViewportDrawTest, ClippedViewportHandsOverToItsClipEntityAndFollowsIt)
{
    makeDatabase();
    // Another viewport stands for the clip entity: its extents need no graphics system.
    auto *clip = new KtDbViewport;
    frame(*clip, KtGePoint3d(5, 5, 0), 2, 2);
    const KtDbObjectId clipId = add(clip);
    auto *viewport = new KtDbViewport;
    frame(*viewport, KtGePoint3d(), 4, 2);
    const KtDbObjectId vpId = add(viewport);
    KtDbObject *object = nullptr;
    // add closed both entities, so the viewport has to be opened again before it can be given its
    // clip entity.
    ASSERT_EQ(ktdbOpenKtDbObject(object, vpId, KtDb::kForWrite), Tavo::eOk);
    viewport = KtDbViewport::cast(object);
    ASSERT_EQ(viewport->setNonRectClipEntityId(clipId), Tavo::eOk);
    PvPlanarWorldDraw draw;
    EXPECT_TRUE(viewport->worldDraw(&draw));
    // Drawing succeeds but adds no frame of its own, and the grips below are likewise empty.
    EXPECT_TRUE(draw.log.polygons.empty());
    KtArray<KtGePoint3d> grips;
    KtArray<int> modes;
    KtArray<int> ids;
    EXPECT_EQ(viewport->getGripPoints(grips, modes, ids), Tavo::eOk);
    EXPECT_EQ(grips.length(), 0);
    KtArray<KtGePoint3d> snaps;
    EXPECT_EQ(viewport->getOsnapPoints(KtDb::kOsModeEnd, 0, KtGePoint3d(), KtGePoint3d(),
                                       KtGeMatrix3d(), snaps),
              Tavo::eOk);
    ASSERT_EQ(snaps.length(), 4);
    // The snap comes from the clip entity, whose 2 x 2 frame around (5, 5) has its upper left
    // corner at (4, 6), and not from the viewport's own frame at the origin.
    vpDrawExpectPoint(snaps[0], KtGePoint3d(4, 6, 0));
    (void)viewport->close();

    // Changing the clip entity puts the frame onto its extents.
    ASSERT_EQ(ktdbOpenKtDbObject(object, clipId, KtDb::kForWrite), Tavo::eOk);
    (void)KtDbViewport::cast(object)->setWidth(6);
    (void)object->close();
    ASSERT_EQ(ktdbOpenKtDbObject(object, vpId, KtDb::kForRead), Tavo::eOk);
    viewport = KtDbViewport::cast(object);
    // The clip entity was widened from 2 to 6 and closed. By then the viewport, itself closed
    // beforehand, has taken over the clip's size and centre.
    EXPECT_NEAR(viewport->width(), 6, 1e-9);
    EXPECT_NEAR(viewport->height(), 2, 1e-9);
    vpDrawExpectPoint(viewport->centerPoint(), KtGePoint3d(5, 5, 0));
    (void)object->close();
}

TEST_F(ViewportDrawTest, AuditRepairsZeroSizesAndSnapIncrements)
{
    makeDatabase();
    (void)m_db->setMeasurement(static_cast<KtDb::MeasurementValue>(1));
    auto *viewport = new KtDbViewport;
    frame(*viewport, KtGePoint3d(), 0, 2);
    (void)viewport->setSnapIncrement(KtGeVector2d(0, 0));
    const KtDbObjectId vpId = add(viewport);

    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, vpId, KtDb::kForRead), Tavo::eOk);
    KtDbAuditInfo report;
    EXPECT_EQ(object->audit(&report), Tavo::eLeftErrorsUnfixed);
    // The zero width counts once and the zero snap increment once for each axis.
    EXPECT_EQ(report.numErrors(), 3);
    // Without permission to fix, the audit only counts, and the width stays 0.
    EXPECT_NEAR(KtDbViewport::cast(object)->width(), 0, 1e-12);
    KtDbAuditInfo fix;
    fix.setFixErrors(true);
    // The object is open for read only, yet the repair goes through, so the caller need not reopen
    // it for write.
    EXPECT_EQ(object->audit(&fix), Tavo::eFixedAllErrors);
    EXPECT_EQ(fix.numFixes(), 3);
    viewport = KtDbViewport::cast(object);
    // A zero width is replaced by 1, and each zero snap increment by 10 under the measurement
    // value set at the start.
    EXPECT_EQ(viewport->width(), 1.0);
    EXPECT_EQ(viewport->snapIncrement().x, 10.0);
    EXPECT_EQ(viewport->snapIncrement().y, 10.0);
    (void)object->close();
}

} // namespace
