// The trace and the 2D solid: drawing, editing, planes and filing.

#include "KtDbTrace.h"

#include "KtDbDatabase.h"
#include "KtDbEntityDrawHooks.h"
#include "KtDbEntityReactor.h"
#include "KtDbImpObject.h"
#include "KtDbObjectReactor.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbSolid.h"
#include "KtDbSystemInternals.h"
#include "KtGeMatrix3d.h"
#include "KtGePlane.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"
#include "PvDbMemoryTestFiler.h"
#include "PvEntityTestSupport.h"
#include "PvPlanarTestDraw.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Checks the trace and the 2D solid, often side by side: what they draw, how grips, transforms and
// snaps treat their four corners, and how they pass through DWG and DXF fields. Corners are stored
// in zigzag order, so the outline runs 0, 1, 3, 2, and many expected values rest on that. Tests
// build an entity from the corners of a unit square, run an operation against a recording draw
// object or a filer, and compare the result. Two tests put in a hook or overrule that is shared
// beyond the entity, and put the former one back. traceSamePoints compares count, order and
// position within the default tolerance.
bool traceSamePoints(const std::vector<KtGePoint3d> &got, const std::vector<KtGePoint3d> &want)
{
    // Comes first so that want[i] below stays in range.
    if (got.size() != want.size())
        return false;
    for (size_t i = 0; i < got.size(); ++i) {
        if (!got[i].isEqualTo(want[i]))
            return false;
    }
    return true;
}

class KtDbTraceTest : public PvEntityDatabaseTest
{};

// The four corners of a unit square, numbered around its outline. Passed in the order P0, P1, P2,
// P3 they make a bow tie; the square needs P0, P1, P3, P2.
const KtGePoint3d kTraceP0(0, 0, 0);
const KtGePoint3d kTraceP1(1, 0, 0);
const KtGePoint3d kTraceP2(1, 1, 0);
const KtGePoint3d kTraceP3(0, 1, 0);

} // namespace

TEST_F(KtDbTraceTest, StandardDisplayDrawsTheOutlineOrBowTie)
{
    // The middle of the square, where the crossing sides of the bow tie meet.
    const KtGePoint3d x(0.5, 0.5, 0);

    struct Case
    {
        const char *name;
        KtGePoint3d corners[4];
        std::vector<std::vector<KtGePoint3d>> polygons;
    };

    // The bow tie's outline is P0, P1, P3, P2, whose sides P1-P3 and P2-P0 cross, so it is drawn
    // as two triangles that share x. With corner 3 on corner 0 the outline would run back on
    // itself, so the triangle 0, 1, 2 is drawn. With corners 0 and 2 equal, the outline order
    // already gives the triangle, its first point repeated at the end.
    const Case cases[] = {
            {"stored as a bow tie",
             {kTraceP0, kTraceP1, kTraceP2, kTraceP3},
             {{kTraceP0, kTraceP1, x}, {x, kTraceP2, kTraceP3}}},
            {"stored in outline order 0, 1, 3, 2",
             {kTraceP0, kTraceP1, kTraceP3, kTraceP2},
             {{kTraceP0, kTraceP1, kTraceP2, kTraceP3}}},
            {"corner 3 on corner 0: the triangle 0, 1, 2",
             {kTraceP0, kTraceP1, kTraceP2, kTraceP0},
             {{kTraceP0, kTraceP1, kTraceP2}}},
            {"corners 0 and 2 equal: the triangle of 0, 1, 3",
             {kTraceP0, kTraceP1, kTraceP0, kTraceP2},
             {{kTraceP0, kTraceP1, kTraceP2, kTraceP0}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtDbTrace trace(c.corners[0], c.corners[1], c.corners[2], c.corners[3]);
        PvPlanarWorldDraw draw;
        EXPECT_TRUE(trace.worldDraw(&draw));
        // An assertion, because the loop below indexes the recorded polygons by the expected
        // count.
        ASSERT_EQ(draw.log.polygons.size(), c.polygons.size());
        for (size_t i = 0; i < c.polygons.size(); ++i)
            EXPECT_TRUE(traceSamePoints(draw.log.polygons[i], c.polygons[i])) << i;
        // Without thickness nothing may go out as a shell.
        EXPECT_TRUE(draw.log.shells.empty());
    }
}

TEST_F(KtDbTraceTest, SaveFormOfAnEntityIsWhatItsWorldDrawDraws)
{
    KtDbTrace trace(kTraceP0, kTraceP1, kTraceP3, kTraceP2);
    KtDbEntity &entity = trace;
    PvPlanarWorldDraw saved;
    entity.saveAs(&saved, KtDb::kR12Save);
    ASSERT_EQ(saved.log.polygons.size(), 1u);
    EXPECT_TRUE(traceSamePoints(saved.log.polygons[0], {kTraceP0, kTraceP1, kTraceP2, kTraceP3}));
    // A null draw has to be accepted; the check is that the call returns.
    entity.saveAs(nullptr, KtDb::kR12Save);
}

// Draws the same corners as solid and as trace to show where the two differ: the point order of
// the second triangle, and the fill outside a database.
TEST_F(KtDbTraceTest, SolidDrawsItsOutlineAndFillsOnlyInADatabase)
{
    const KtGePoint3d x(0.5, 0.5, 0);
    KtDbSolid bowTie(kTraceP0, kTraceP1, kTraceP2, kTraceP3);
    PvPlanarWorldDraw bowTieDraw;
    EXPECT_TRUE(bowTie.worldDraw(&bowTieDraw));
    ASSERT_EQ(bowTieDraw.log.polygons.size(), 2u);
    // Q = corners 0, 1, 3, 2: sides Q0-Q3 and Q1-Q2 cross at X.
    EXPECT_TRUE(traceSamePoints(bowTieDraw.log.polygons[0], {kTraceP0, kTraceP1, x}));
    // The solid lists P3 before P2, the trace the other way round, so this triangle is wound the
    // opposite way.
    EXPECT_TRUE(traceSamePoints(bowTieDraw.log.polygons[1], {x, kTraceP3, kTraceP2}));

    KtDbSolid square(kTraceP0, kTraceP1, kTraceP3, kTraceP2);
    PvPlanarWorldDraw squareDraw;
    (void)square.worldDraw(&squareDraw);
    // Corners passed as P0, P1, P3, P2 come out as the plain outline of the square.
    ASSERT_EQ(squareDraw.log.polygons.size(), 1u);
    EXPECT_TRUE(
            traceSamePoints(squareDraw.log.polygons[0], {kTraceP0, kTraceP1, kTraceP2, kTraceP3}));

    // Outside any database a solid stays unfilled and a trace is filled.
    EXPECT_EQ(squareDraw.traits.fillType(), kKtGiFillNever);
    KtDbTrace trace(kTraceP0, kTraceP1, kTraceP3, kTraceP2);
    PvPlanarWorldDraw traceDraw;
    (void)trace.worldDraw(&traceDraw);
    EXPECT_EQ(traceDraw.traits.fillType(), kKtGiFillAlways);

    // In a database both follow FILLMODE.
    for (bool fill : {true, false}) {
        ASSERT_EQ(db->setFillmode(fill), Tavo::eOk);
        PvPlanarWorldDraw solidDraw;
        // The entities are not in the database themselves; they find FILLMODE through the database
        // of the draw context.
        solidDraw.drawContext.setDatabase(db.get());
        (void)square.worldDraw(&solidDraw);
        EXPECT_EQ(solidDraw.traits.fillType(), fill ? kKtGiFillAlways : kKtGiFillNever);
        PvPlanarWorldDraw plainDraw;
        plainDraw.drawContext.setDatabase(db.get());
        (void)trace.worldDraw(&plainDraw);
        EXPECT_EQ(plainDraw.traits.fillType(), fill ? kKtGiFillAlways : kKtGiFillNever);
    }
}

// A thickness turns the flat polygon into a closed box of six faces. When drawn for extents, no
// shell is built and two points stand for the whole body.
TEST_F(KtDbTraceTest, ThickTraceIsAShellAndItsExtentsIncludeTheTop)
{
    KtDbTrace trace(kTraceP0, kTraceP1, kTraceP3, kTraceP2);
    ASSERT_EQ(trace.setThickness(2.0), Tavo::eOk);
    PvPlanarWorldDraw draw;
    (void)trace.worldDraw(&draw);
    ASSERT_EQ(draw.log.shells.size(), 1u);
    // Four corners at the base and the same four at the top.
    EXPECT_EQ(draw.log.shells[0].vertices.size(), 8u);
    // A face takes its vertex count and four indices, so six faces need 6 * 5 = 30 numbers.
    EXPECT_EQ(draw.log.shells[0].faces.size(), 30u);
    // Vertices follow the stored order, top after base: index 7 is 4 + 3, the raised corner 3,
    // which was passed in as (1, 1, 0).
    EXPECT_TRUE(draw.log.shells[0].vertices[7].isEqualTo(KtGePoint3d(1, 1, 2)));

    PvPlanarWorldDraw extents;
    extents.regen = kKtGiForExtents;
    EXPECT_TRUE(trace.worldDraw(&extents));
    // The points are opposite ends of the box, (0, 0, 0) and (1, 1, 2), so the raised side is
    // counted.
    ASSERT_EQ(extents.log.extents.size(), 2u);
    EXPECT_TRUE(extents.log.extents[0].isEqualTo(KtGePoint3d(0, 0, 0)));
    EXPECT_TRUE(extents.log.extents[1].isEqualTo(KtGePoint3d(1, 1, 2)));
    EXPECT_TRUE(extents.log.shells.empty());
}

TEST_F(KtDbTraceTest, SettersAnswerOkAndBothFacadesArePlanar)
{
    // Leans 45 degrees from Z and is perpendicular to X. The corners do not all lie in a plane of
    // this normal, which the setters do not object to.
    const KtGeVector3d tilted = KtGeVector3d(0, 1, 1).normal();
    KtDbTrace trace(kTraceP0, kTraceP1, kTraceP2, kTraceP3);
    KtDbSolid solid(kTraceP0, kTraceP1, kTraceP2);
    EXPECT_EQ(trace.setThickness(3.0), Tavo::eOk);
    EXPECT_EQ(trace.setNormal(tilted), Tavo::eOk);
    EXPECT_EQ(solid.setThickness(3.0), Tavo::eOk);
    EXPECT_EQ(solid.setNormal(tilted), Tavo::eOk);
    EXPECT_DOUBLE_EQ(trace.thickness(), 3.0);
    EXPECT_TRUE(solid.normal().isEqualTo(tilted));

    KtDbEntity *entities[2] = {&trace, &solid};
    for (KtDbEntity *entity : entities) {
        SCOPED_TRACE(entity->isA()->name());
        EXPECT_TRUE(entity->isPlanar());
        KtGePlane plane;
        KtDb::Planarity planarity = KtDb::kNonPlanar;
        ASSERT_EQ(entity->getPlane(plane, planarity), Tavo::eOk);
        EXPECT_EQ(planarity, KtDb::kPlanar);
        // The plane is taken through corner 0.
        EXPECT_TRUE(plane.isOn(kTraceP0));
        EXPECT_TRUE(plane.normal().isParallelTo(tilted));
    }

    // The three-corner solid repeats its last corner; corners beyond 3 are refused.
    KtGePoint3d corner(9, 9, 9);
    EXPECT_EQ(solid.getPointAt(3, corner), Tavo::eOk);
    EXPECT_TRUE(corner.isEqualTo(kTraceP2));
    EXPECT_EQ(trace.getPointAt(4, corner), Tavo::eInvalidIndex);
    EXPECT_EQ(trace.setPointAt(4, corner), Tavo::eInvalidIndex);
    // The refused index 4 must leave the output argument as the previous call set it.
    EXPECT_TRUE(corner.isEqualTo(kTraceP2));
}

TEST_F(KtDbTraceTest, ThicknessAndNormalKeepTheirValuesWhenOtherOptionalPropertiesComeAndGo)
{
    // Thickness and normal sit in the entity's optional block behind the linetype scale: each
    // one coming or going moves those after it.
    const KtGeVector3d tilted(0.0, -0.6, 0.8);
    KtDbTrace trace(kTraceP0, kTraceP1, kTraceP2, kTraceP3);
    ASSERT_EQ(trace.setNormal(tilted), Tavo::eOk);
    ASSERT_EQ(trace.setThickness(-2.5), Tavo::eOk);
    // Set last although it is stored ahead of the other two, so it has to push both aside without
    // damage.
    ASSERT_EQ(trace.setLinetypeScale(4.0), Tavo::eOk);
    // Compared exactly: moving a stored value must not change a single bit of it.
    EXPECT_EQ(trace.thickness(), -2.5);
    EXPECT_TRUE(trace.normal().isEqualTo(tilted));
    EXPECT_EQ(trace.linetypeScale(), 4.0);

    // Zero is the default and drops the thickness from the block; the normal and the linetype
    // scale must still be found.
    ASSERT_EQ(trace.setThickness(0.0), Tavo::eOk);
    EXPECT_EQ(trace.thickness(), 0.0);
    EXPECT_TRUE(trace.normal().isEqualTo(tilted));
    EXPECT_EQ(trace.linetypeScale(), 4.0);

    ASSERT_EQ(trace.setThickness(7.0), Tavo::eOk);
    // A linetype scale of 1 is the default and drops out as well, from in front of the others.
    ASSERT_EQ(trace.setLinetypeScale(1.0), Tavo::eOk);
    EXPECT_EQ(trace.thickness(), 7.0);
    EXPECT_TRUE(trace.normal().isEqualTo(tilted));

    // A normal within tolerance of Z is the default: it reads back as exactly Z.
    ASSERT_EQ(trace.setNormal(KtGeVector3d(0, 0, 1 + 1e-13)), Tavo::eOk);
    // The exact comparison holds because the default is given back and not the value 1 + 1e-13
    // that was passed in.
    EXPECT_EQ(trace.normal().z, 1.0);
    EXPECT_EQ(trace.thickness(), 7.0);
}

// With a thickness the trace has eight grips: indices 0 to 3 are the corners and 4 to 7 their
// raised copies. Each case moves some of them and compares all four corners.
TEST_F(KtDbTraceTest, GripsMoveCornersInThePlaneAndRaiseAlongTheNormal)
{
    struct Case
    {
        const char *name;
        KtArray<int> indices;
        KtGeVector3d offset;
        KtGePoint3d corners[4];
    };

    auto list = [](std::initializer_list<int> values) {
        KtArray<int> out;
        for (int v : values)
            out.append(v);
        return out;
    };
    // Index 5 stands for corner 5 - 4 = 1. Picking 1 and 5 together must give (1, 2, 0) and not
    // (1, 4, 0), as both mean the same corner. An offset along the normal lifts all corners, even
    // when just one grip is picked.
    const Case cases[] = {
            {"the raised copy of corner 1",
             list({5}),
             {0, 2, 0},
             {kTraceP0, {1, 2, 0}, kTraceP2, kTraceP3}},
            {"corner 1 and its copy move it once",
             list({1, 5}),
             {0, 2, 0},
             {kTraceP0, {1, 2, 0}, kTraceP2, kTraceP3}},
            {"along the normal the whole trace rises",
             list({0}),
             {0, 0, 3},
             {{0, 0, 3}, {1, 0, 3}, {1, 1, 3}, {0, 1, 3}}},
            {"indices out of range are ignored",
             list({-1, 8}),
             {1, 0, 0},
             {kTraceP0, kTraceP1, kTraceP2, kTraceP3}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtDbTrace trace(kTraceP0, kTraceP1, kTraceP2, kTraceP3);
        // The raised copies exist only with a thickness, so the case that moves index 5 needs it.
        ASSERT_EQ(trace.setThickness(1.0), Tavo::eOk);
        KtArray<KtGePoint3d> grips;
        KtArray<int> modes;
        KtArray<int> ids;
        ASSERT_EQ(trace.getGripPoints(grips, modes, ids), Tavo::eOk);
        EXPECT_EQ(grips.length(), 8);
        // Indices out of range still answer eOk, unlike the empty list at the end of this test.
        ASSERT_EQ(trace.moveGripPointsAt(c.indices, c.offset), Tavo::eOk);
        for (unsigned short i = 0; i < 4; ++i) {
            KtGePoint3d corner;
            ASSERT_EQ(trace.getPointAt(i, corner), Tavo::eOk);
            EXPECT_TRUE(corner.isEqualTo(c.corners[i])) << i;
        }
        // Raising the trace moves its base; the height above it must not change.
        EXPECT_DOUBLE_EQ(trace.thickness(), 1.0);
    }
    KtDbTrace trace;
    EXPECT_EQ(trace.moveGripPointsAt(KtArray<int>(), KtGeVector3d(1, 0, 0)), Tavo::eInvalidInput);
    EXPECT_EQ(trace.moveGripPointsAt(list({0}), KtGeVector3d()), Tavo::eInvalidInput);
}

TEST_F(KtDbTraceTest, TransformScalesThicknessAndRefusesSkew)
{
    KtDbTrace trace(kTraceP0, kTraceP1, kTraceP2, kTraceP3);
    ASSERT_EQ(trace.setThickness(1.5), Tavo::eOk);
    ASSERT_EQ(trace.transformBy(KtGeMatrix3d::scaling(2.0)), Tavo::eOk);
    // The thickness is a length and scales with the matrix, 1.5 * 2 = 3.
    EXPECT_DOUBLE_EQ(trace.thickness(), 3.0);
    EXPECT_TRUE(trace.normal().isEqualTo(KtGeVector3d::kZAxis));
    KtGePoint3d corner;
    ASSERT_EQ(trace.getPointAt(2, corner), Tavo::eOk);
    EXPECT_TRUE(corner.isEqualTo(KtGePoint3d(2, 2, 0)));

    // A mirror keeps the stored order and a positive thickness; the normal turns over.
    ASSERT_EQ(trace.transformBy(KtGeMatrix3d::mirroring(KtGePlane::kXYPlane)), Tavo::eOk);
    // The body now extends along -Z, so the mirroring shows in the normal alone. Code that also
    // negated the thickness would turn the body back.
    EXPECT_DOUBLE_EQ(trace.thickness(), 3.0);
    EXPECT_TRUE(trace.normal().isEqualTo(-KtGeVector3d::kZAxis));

    KtGeMatrix3d skew;
    // The matrix starts as the identity, so this stretches x alone.
    skew(0, 0) = 2.0;
    EXPECT_EQ(trace.transformBy(skew), Tavo::eCannotScaleNonUniformly);
    KtDbSolid solid(kTraceP0, kTraceP1, kTraceP2);
    EXPECT_EQ(solid.transformBy(skew), Tavo::eCannotScaleNonUniformly);
}

TEST_F(KtDbTraceTest, SolidTransformMovesThePointsOfItsExtendedData)
{
    KtDbSolid solid(kTraceP0, kTraceP1, kTraceP2, kTraceP3);
    // Group 1011 is a world position that moves with its entity, and 1041 a distance that scales
    // with it. Scaling by 2 must turn (1, 2, 0) into (2, 4, 0) and 3 into 6.
    const double position[3] = {1, 2, 0};
    resbuf *list = ktutBuildList(1001, L"PVAPP", 1011, position, 1041, 3.0, RB_NONE);
    // The list is released right after this call, so the values read back later are the entity's
    // own.
    ASSERT_EQ(solid.setXData(list), Tavo::eOk);
    (void)ktutRelRb(list);
    ASSERT_EQ(solid.transformBy(KtGeMatrix3d::scaling(2.0)), Tavo::eOk);
    resbuf *back = solid.xData(L"PVAPP");
    // The chain is application name, point, distance; the links are checked before they are
    // followed.
    ASSERT_TRUE(back && back->rbnext && back->rbnext->rbnext);
    EXPECT_DOUBLE_EQ(back->rbnext->resval.rpoint[0], 2.0);
    EXPECT_DOUBLE_EQ(back->rbnext->resval.rpoint[1], 4.0);
    EXPECT_DOUBLE_EQ(back->rbnext->rbnext->resval.rreal, 6.0);
    (void)ktutRelRb(back);
    KtGePoint3d corner;
    ASSERT_EQ(solid.getPointAt(2, corner), Tavo::eOk);
    EXPECT_TRUE(corner.isEqualTo(KtGePoint3d(2, 2, 0)));

    // A refused matrix leaves the extended data alone too.
    KtGeMatrix3d skew;
    skew(0, 0) = 2.0;
    ASSERT_EQ(solid.transformBy(skew), Tavo::eCannotScaleNonUniformly);
    back = solid.xData(L"PVAPP");
    ASSERT_TRUE(back && back->rbnext);
    // Still 2 from the first transform; had the refused matrix reached the extended data, it would
    // be 4.
    EXPECT_DOUBLE_EQ(back->rbnext->resval.rpoint[0], 2.0);
    (void)ktutRelRb(back);
}

/// Hears whether an entity was opened for modification.
struct TraceModifyEar : KtDbObjectReactor
{
    // Counts notifications, which come when an open object is about to be changed, not when it is
    // merely opened.
    void openedForModify(const KtDbObject *) override { ++opened; }

    int opened = 0;
};

TEST_F(KtDbTraceTest, SolidOpensForWriteBeforeRefusingAGripMove)
{
    // The trace checks its inputs first and is never opened; the solid is opened either way.
    struct Case
    {
        const char *name;
        // A bare pointer, because the database takes the entity over when it is added.
        KtDbEntity *entity;
        int opened;
    };

    const Case cases[] = {{"trace", new KtDbTrace(kTraceP0, kTraceP1, kTraceP2, kTraceP3), 0},
                          {"solid", new KtDbSolid(kTraceP0, kTraceP1, kTraceP2, kTraceP3), 1}};
    for (const Case &c : cases) {
        KtDbObjectId id;
        ASSERT_EQ(db->addKtDbObject(id, c.entity), Tavo::eOk) << c.name;
        // Closed and opened again so that the reactor is attached to a freshly opened object with
        // no change under way.
        ASSERT_EQ(c.entity->close(), Tavo::eOk);
        KtDbObject *object = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForWrite), Tavo::eOk) << c.name;
        auto *entity = static_cast<KtDbEntity *>(object);
        TraceModifyEar ear;
        entity->addReactor(&ear);
        // The same refusal for both classes; what differs is whether the entity announced a
        // modification before it refused.
        EXPECT_EQ(entity->moveGripPointsAt(KtArray<int>(), KtGeVector3d(1, 0, 0)),
                  Tavo::eInvalidInput)
                << c.name;
        EXPECT_EQ(ear.opened, c.opened) << c.name;
        // The ear is a local of this pass through the loop and must be detached before it is
        // destroyed.
        entity->removeReactor(&ear);
        EXPECT_EQ(entity->close(), Tavo::eOk);
    }
}

// Writes and reads a solid on a tilted plane. The corners are set in world coordinates but filed
// in the plane of the normal, so a wrong conversion on either side would show in them.
TEST_F(KtDbTraceTest, DwgFieldsKeepWorldCornersThroughTheNormalsPlane)
{
    const KtGeVector3d tilted = KtGeVector3d(1, 0, 1).normal();
    const KtGeMatrix3d toWorld = KtGeMatrix3d::planeToWorld(tilted);
    // Corners in one plane of the normal: equal OCS z.
    KtGePoint3d corners[4] = {{0, 0, 4}, {3, 0, 4}, {3, 2, 4}, {0, 2, 4}};
    for (KtGePoint3d &corner : corners)
        corner = toWorld * corner;
    for (int version : {21, 31}) {
        SCOPED_TRACE(version);
        KtDbSolid source(corners[0], corners[1], corners[2], corners[3]);
        ASSERT_EQ(source.setNormal(tilted), Tavo::eOk);
        // For the later version 1e-11 lies below the limit of 1e-10 and must come back as 0; the
        // earlier one carries an ordinary 0.25.
        ASSERT_EQ(source.setThickness(version > 21 ? 1e-11 : 0.25), Tavo::eOk);
        PvDbMemoryTestFiler filer;
        filer.m_version = static_cast<KtDb::KtDbDwgVersion>(version);
        ASSERT_EQ(source.dwgOutFields(&filer), Tavo::eOk);
        // Reading has to start where the writing began.
        filer.rewindForRead();
        KtDbSolid copy;
        ASSERT_EQ(copy.dwgInFields(&filer), Tavo::eOk);
        for (unsigned short i = 0; i < 4; ++i) {
            KtGePoint3d corner;
            ASSERT_EQ(copy.getPointAt(i, corner), Tavo::eOk);
            EXPECT_TRUE(corner.isEqualTo(corners[i])) << i;
        }
        EXPECT_TRUE(copy.normal().isEqualTo(tilted));
        // From AC1500 on a thickness within 1e-10 of 0 is filed as zero.
        EXPECT_DOUBLE_EQ(copy.thickness(), version > 21 ? 0.0 : 0.25);
    }
}

TEST_F(KtDbTraceTest, DxfCornersTakeTheElevationOfGroupTen)
{
    // The corners give the z values 5, 9, -7 and 0. Just the first counts and becomes the
    // elevation of all four, unlike the release 12 reader further down, which keeps the z of each
    // corner.
    PvEntityDxfGroups groups(db.get(), "100\nAcDbEntity\n100\nAcDbTrace\n"
                                       "10\n1\n20\n2\n30\n5\n11\n3\n21\n2\n31\n9\n"
                                       "12\n1\n22\n4\n32\n-7\n13\n3\n23\n4\n33\n0\n39\n2.5\n");
    groups.filer->haltAtClassBoundries(true);
    KtDbTrace trace;
    ASSERT_EQ(trace.dxfInFields(groups.filer.get()), Tavo::eOk);
    const KtGePoint3d want[4] = {{1, 2, 5}, {3, 2, 5}, {1, 4, 5}, {3, 4, 5}};
    for (unsigned short i = 0; i < 4; ++i) {
        KtGePoint3d corner;
        ASSERT_EQ(trace.getPointAt(i, corner), Tavo::eOk);
        EXPECT_TRUE(corner.isEqualTo(want[i])) << i;
    }
    EXPECT_DOUBLE_EQ(trace.thickness(), 2.5);
}

// Compares the flat lists of the shell: faces hold a vertex count and then the indices, while
// markers and visibility hold one entry for each edge in the same order.
TEST_F(KtDbTraceTest, ViewportShellsCarryEdgeMarkersAndHideTheTrianglesInnerSide)
{
    struct Case
    {
        const char *name;
        KtGePoint3d corners[4];
        double thickness;
        std::vector<int> faces;
        std::vector<std::int64_t> markers;
        // Left empty where the shell hides no edge.
        std::vector<int> visibility;
    };

    const std::vector<std::int64_t> none;
    // The first face, 1, 0, 2, has the edges 1-0, 0-2 and 2-1, and the last is hidden. In the bow
    // tie the two halves of a crossing side share a marker, so 2 and 3 appear twice. The thick
    // triangle has 3 + 4 + 4 + 3 = 14 edges; an edge shared by two faces is visible in at most one
    // of them, and the edges 1-2 and 5-6 are visible in none.
    const Case cases[] = {
            {"corner 3 on corner 0: side 1-2 hidden",
             {kTraceP0, kTraceP1, kTraceP2, kTraceP0},
             0.0,
             {3, 1, 0, 2},
             {1, 2, 3},
             {1, 1, 0}},
            {"the square in outline order",
             {kTraceP0, kTraceP1, kTraceP3, kTraceP2},
             0.0,
             {4, 0, 1, 2, 3},
             {1, 2, 3, 4},
             {}},
            {"stored as a bow tie: sides 0-3 and 1-2 of the drawing points cross",
             {kTraceP0, kTraceP1, kTraceP2, kTraceP3},
             0.0,
             {3, 0, 1, 4, 3, 4, 2, 3},
             {1, 2, 3, 2, 4, 3},
             {}},
            {"a thick triangle",
             {kTraceP0, kTraceP1, kTraceP2, kTraceP0},
             1.0,
             {3, 0, 1, 2, 4, 0, 1, 5, 4, 4, 0, 2, 6, 4, 3, 4, 5, 6},
             {1, 2, 3, 4, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
             {1, 0, 1, 0, 1, 1, 1, 0, 1, 1, 0, 0, 0, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtDbTrace trace(c.corners[0], c.corners[1], c.corners[2], c.corners[3]);
        ASSERT_EQ(trace.setThickness(c.thickness), Tavo::eOk);
        PvPlanarViewportDraw draw;
        trace.viewportDraw(&draw);
        // An assertion, because the checks below read the first shell.
        ASSERT_EQ(draw.log.shells.size(), 1u);
        EXPECT_EQ(draw.log.shells[0].faces, c.faces);
        EXPECT_EQ(draw.log.shells[0].markers, c.markers);
        EXPECT_EQ(draw.log.shells[0].visibility, c.visibility);
        // Seen along its normal, without a database, the trace is filled.
        EXPECT_EQ(draw.traits.fillType(), kKtGiFillAlways);
    }
    // The bow tie's crossing is the fifth vertex.
    KtDbTrace bowTie(kTraceP0, kTraceP1, kTraceP2, kTraceP3);
    PvPlanarViewportDraw draw;
    bowTie.viewportDraw(&draw);
    ASSERT_EQ(draw.log.shells[0].vertices.size(), 5u);
    EXPECT_TRUE(draw.log.shells[0].vertices[4].isEqualTo(KtGePoint3d(0.5, 0.5, 0)));
}

// Edge markers count along the outline from 0, so the edges are the corner pairs 0-1, 1-3, 3-2 and
// 2-0.
TEST_F(KtDbTraceTest, SnapPointsOfTheSelectedEdge)
{
    KtDbTrace trace(kTraceP0, kTraceP1, kTraceP3, kTraceP2);
    const KtGeMatrix3d view;
    KtArray<KtGePoint3d> ends;
    ASSERT_EQ(trace.getOsnapPoints(KtDb::kOsModeEnd, 1, KtGePoint3d(), KtGePoint3d(), view, ends),
              Tavo::eOk);
    ASSERT_EQ(ends.length(), 2);
    // Edge 1 runs from corner 1 to corner 3.
    EXPECT_TRUE(ends[0].isEqualTo(kTraceP1));
    EXPECT_TRUE(ends[1].isEqualTo(kTraceP2));
    // Mid points ignore the edge that was picked: both give all four, and the third is the middle
    // of corners 3 and 2.
    for (std::intptr_t edge : {0, 3}) {
        KtArray<KtGePoint3d> mids;
        ASSERT_EQ(trace.getOsnapPoints(KtDb::kOsModeMid, edge, KtGePoint3d(), KtGePoint3d(), view,
                                       mids),
                  Tavo::eOk);
        ASSERT_EQ(mids.length(), 4);
        EXPECT_TRUE(mids[2].isEqualTo(KtGePoint3d(0.5, 1, 0)));
    }
    KtArray<KtGePoint3d> nearest;
    ASSERT_EQ(trace.getOsnapPoints(KtDb::kOsModeNear, 0, KtGePoint3d(0.25, 3, 7), KtGePoint3d(),
                                   view, nearest),
              Tavo::eOk);
    ASSERT_EQ(nearest.length(), 1);
    // The point (0.25, 3, 7) falls onto edge 0, which lies on the X axis.
    EXPECT_TRUE(nearest[0].isEqualTo(KtGePoint3d(0.25, 0, 0)));
    KtArray<KtGePoint3d> none;
    // There is no edge 5; the call is refused and adds no points.
    EXPECT_EQ(trace.getOsnapPoints(KtDb::kOsModeEnd, 5, KtGePoint3d(), KtGePoint3d(), view, none),
              Tavo::eInvalidInput);
    EXPECT_EQ(none.length(), 0);

    // The solid snaps mid points of corner pairs whose x and y differ.
    KtDbSolid solid(kTraceP0, KtGePoint3d(0, 0, 1), kTraceP3, kTraceP2);
    KtArray<KtGePoint3d> solidMids;
    ASSERT_EQ(solid.getOsnapPoints(KtDb::kOsModeMid, 99, KtGePoint3d(), KtGePoint3d(), view,
                                   solidMids),
              Tavo::eOk);
    EXPECT_EQ(solidMids.length(), 3);
}

namespace {

/// The sides the trace hands to the line intersection, and their types.
struct TraceSideLog
{
    std::vector<std::pair<KtGePoint3d, KtGePoint3d>> sides;
    std::vector<KtDb::Intersect> types;
};

// The hook is a plain function and cannot carry state, so the log is reached through this pointer.
// It must be set before the hook can be called.
TraceSideLog *gTraceSideLog = nullptr;

// Stands in for the real line intersection: it notes the side and reports both its ends as hits,
// which gives the trace duplicates to remove.
Tavo::ErrorStatus traceRecordSide(const KtGePoint3d &start, const KtGePoint3d &end,
                                  const KtDbEntity *, KtDb::Intersect intType, const KtGePlane *,
                                  KtArray<KtGePoint3d> &points, std::intptr_t)
{
    gTraceSideLog->sides.emplace_back(start, end);
    gTraceSideLog->types.push_back(intType);
    // Every side "meets" the other entity at its start: each corner comes twice.
    points.append(start);
    points.append(end);
    return Tavo::eOk;
}

} // namespace

TEST_F(KtDbTraceTest, IntersectionsWalkTheOutlineWithoutExtendingTheTrace)
{
    TraceSideLog log;
    gTraceSideLog = &log;
    // Starts from the hooks in force and replaces one, so the others go on working.
    PvDbEntityDrawHooks hooks = PvDbEntityDrawHooks::current();
    hooks.lineIntersect = traceRecordSide;
    const PvDbEntityDrawHooks former = PvDbEntityDrawHooks::install(&hooks);

    // Corners 0 and 1 coincide: that side is skipped.
    KtDbTrace trace(kTraceP0, kTraceP0, kTraceP3, kTraceP2);
    KtDbTrace other;
    KtArray<KtGePoint3d> points;
    // Equal to one of the corners found later, on purpose: removing duplicates must start behind
    // the points that were already in the list.
    points.append(kTraceP0); // a point from before stays untouched
    ASSERT_EQ(trace.intersectWith(&other, KtDb::kExtendBothOperands, points), Tavo::eOk);
    // Put back before the checks, so that a failing one cannot leave the recording hook in place.
    PvDbEntityDrawHooks::install(&former);
    gTraceSideLog = nullptr;

    // The outline of these corners is P0, P0, P2, P3. Its first side has no length, which leaves
    // three. The hook adds six points for them, of which P0, P2 and P3 remain, and with the
    // earlier point that makes four.
    ASSERT_EQ(log.sides.size(), 3u);
    EXPECT_TRUE(log.sides[0].first.isEqualTo(kTraceP0));
    EXPECT_TRUE(log.sides[0].second.isEqualTo(kTraceP2));
    EXPECT_TRUE(log.sides[1].second.isEqualTo(kTraceP3));
    EXPECT_TRUE(log.sides[2].second.isEqualTo(kTraceP0));
    // Extending both operands comes down to extending the other one: the sides of the trace are
    // real edges and are not lengthened.
    for (KtDb::Intersect type : log.types)
        EXPECT_EQ(type, KtDb::kExtendArgument);
    // Three corners once each, after the point from before.
    EXPECT_EQ(points.length(), 4);
}

TEST_F(KtDbTraceTest, Release12ElevationRaisesEveryCorner)
{
    struct Case
    {
        const char *name;
        std::string groups;
        double z[4];
    };

    // The first case has no z at all and takes 5 from group 38 for all corners; the second has
    // four different z values, which must be kept corner by corner.
    const Case cases[] = {
            {"group 38 and no z values",
             "10\n0\n20\n0\n11\n1\n21\n0\n12\n0\n22\n1\n13\n1\n23\n1\n38\n5\n",
             {5, 5, 5, 5}},
            {"z values and no group 38",
             "10\n0\n20\n0\n30\n1\n11\n1\n21\n0\n31\n2\n12\n0\n22\n1\n32\n3\n13\n1\n23\n1\n33\n4\n",
             {1, 2, 3, 4}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PvEntityDxfGroups groups(db.get(), c.groups);
        groups.filer->haltAtClassBoundries(true);
        KtDbTrace trace;
        // The release 12 reader is called on the implementation object, not on the trace itself.
        auto *imp = KtDbSystemInternals::getImpObject(&trace);
        ASSERT_EQ(imp->dxfInFields_R12(groups.filer.get()), Tavo::eOk);
        for (unsigned short i = 0; i < 4; ++i) {
            KtGePoint3d corner;
            ASSERT_EQ(trace.getPointAt(i, corner), Tavo::eOk);
            EXPECT_DOUBLE_EQ(corner.z, c.z[i]) << i;
        }
    }
}

namespace {

/// A grip overrule that counts its calls and answers eOk.
class TraceGripOverrule : public KtDbGripOverrule
{
public:
    // Leaves the grip list empty and counts the call, which shows whether the entity consulted the
    // overrule at all.
    Tavo::ErrorStatus getGripPoints(const KtDbEntity *, KtArray<KtDbGripData *> &, double, int,
                                    const KtGeVector3d &, int) override
    {
        ++asked;
        return Tavo::eOk;
    }

    Tavo::ErrorStatus moveGripPointsAt(KtDbEntity *, const KtArray<void *> &, const KtGeVector3d &,
                                       int) override
    {
        return Tavo::eOk;
    }

    int asked = 0;
};

} // namespace

TEST_F(KtDbTraceTest, SolidGripDataIsNotImplementedWhateverOverruleIsAttached)
{
    // The trace leaves grip data to the entity base, which asks an attached overrule; the solid
    // answers at once so that callers fall back to the point grips.
    struct Case
    {
        const char *name;
        KtRxClass *cls;
        // Owned by the table, as these entities are never added to a database. This is why the
        // loop takes the cases by reference.
        std::unique_ptr<KtDbEntity> entity;
        Tavo::ErrorStatus expected;
        int asked;
    };

    Case cases[] = {
            {"trace", KtDbTrace::desc(),
             std::make_unique<KtDbTrace>(kTraceP0, kTraceP1, kTraceP2, kTraceP3), Tavo::eOk, 1},
            {"solid", KtDbSolid::desc(),
             std::make_unique<KtDbSolid>(kTraceP0, kTraceP1, kTraceP2, kTraceP3),
             Tavo::eNotImplementedYet, 0},
    };
    for (Case &c : cases) {
        SCOPED_TRACE(c.name);
        TraceGripOverrule overrule;
        // The overrule is attached to the class, not to the one entity, so it would act on all
        // objects of that class until it is taken off.
        KtRxObject *former = c.cls->addX(KtDbGripOverrule::desc(), &overrule);
        KtDbGripDataPtrArray grips;
        EXPECT_EQ(c.entity->getGripPoints(grips, 1.0, 3, KtGeVector3d::kZAxis, 0), c.expected);
        EXPECT_EQ(overrule.asked, c.asked);
        (void)c.cls->delX(KtDbGripOverrule::desc());
        // Puts back whatever was attached before. The local overrule has been removed by now,
        // which must happen before it goes out of scope.
        if (former)
            (void)c.cls->addX(KtDbGripOverrule::desc(), former);
    }
}
