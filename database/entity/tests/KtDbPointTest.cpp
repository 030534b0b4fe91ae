// The point entity: its figure by PDMODE and PDSIZE, filing, grips and transformation.

#include "KtDbPoint.h"

#include "KtDbDatabase.h"
#include "KtDbImpObject.h"
#include "KtDbLine.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbSystemInternals.h"
#include "KtGeMatrix3d.h"
#include "KtGePlane.h"
#include "KtRxModuleGlobal.h"
#include "PvDbMemoryTestFiler.h"
#include "PvDbTestHost.h"
#include "PvEntityTestSupport.h"
#include "PvPlanarTestDraw.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

// Checks a point entity by what it draws, files, reads and lists, comparing recorded output with
// exact coordinates and counts. The figure depends on PDMODE and PDSIZE, which belong to the
// database, so drawing tests set both on the fixture's database and hand that database to the draw
// context before they draw. Nearly all points stay on the stack outside the database; the grip
// test adds one, since grips need it. Recorders log polylines and circles, the memory filer is
// written, rewound and read, and a host collects the text of LIST.
class KtDbPointTest : public PvEntityDatabaseTest
{};

constexpr double kPointPi = 3.141592653589793;

} // namespace

TEST_F(KtDbPointTest, CircleAndPlusOfPdmode34)
{
    // 34 is 32 + 2: the 32 adds the circle and the 2 picks the plus.
    ASSERT_EQ(db->setPdmode(34), Tavo::eOk);
    ASSERT_EQ(db->setPdsize(2.0), Tavo::eOk);
    KtDbPoint point(KtGePoint3d(5, 6, 0));
    PvPlanarViewportDraw draw;
    draw.drawContext.setDatabase(db.get());
    point.viewportDraw(&draw);

    ASSERT_EQ(draw.log.circles.size(), 1u);
    EXPECT_TRUE(draw.log.circles[0].center.isEqualTo(KtGePoint3d(5, 6, 0)));
    // The circle takes half of PDSIZE as its radius, while the arms of the plus reach the full
    // size: with size 2 around x = 5, the radius is 1 and the horizontal stroke runs from 3 to 7.
    EXPECT_DOUBLE_EQ(draw.log.circles[0].radius, 1.0);
    ASSERT_EQ(draw.log.polylines.size(), 2u);
    EXPECT_TRUE(draw.log.polylines[0][0].isEqualTo(KtGePoint3d(3, 6, 0)));
    EXPECT_TRUE(draw.log.polylines[0][1].isEqualTo(KtGePoint3d(7, 6, 0)));
    EXPECT_TRUE(draw.log.polylines[1][0].isEqualTo(KtGePoint3d(5, 4, 0)));
    EXPECT_TRUE(draw.log.polylines[1][1].isEqualTo(KtGePoint3d(5, 8, 0)));
    // What viewportDraw pushes it must pop before it returns, or the pushed state would also apply
    // to whatever is drawn next.
    EXPECT_EQ(draw.log.pushes, 1);
    EXPECT_EQ(draw.log.pops, 1);
}

TEST_F(KtDbPointTest, FiguresOfEachModeTurnWithTheRotation)
{
    ASSERT_EQ(db->setPdsize(2.0), Tavo::eOk);

    struct Case
    {
        short mode;
        size_t polylines;
        size_t circles;
    };

    // The low part of the mode picks the dot (0), nothing (1), plus (2), cross (3) or tick (4); 32
    // adds a circle and 64 a square. So 99 = 64 + 32 + 3 gives two cross strokes and one square as
    // polylines, plus one circle, while 97 leaves only the square and the circle. Mode 5 has no
    // figure and draws nothing.
    const Case cases[] = {{0, 1, 0}, {1, 0, 0},  {2, 2, 0},  {3, 2, 0},  {4, 1, 0},
                          {5, 0, 0}, {32, 1, 1}, {64, 2, 0}, {97, 1, 1}, {99, 3, 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        ASSERT_EQ(db->setPdmode(c.mode), Tavo::eOk);
        KtDbPoint point;
        PvPlanarViewportDraw draw;
        // The point itself belongs to no database, so the mode and size reach it through the
        // context.
        draw.drawContext.setDatabase(db.get());
        point.viewportDraw(&draw);
        EXPECT_EQ(draw.log.polylines.size(), c.polylines);
        EXPECT_EQ(draw.log.circles.size(), c.circles);
    }

    // The tick points along the figure's Y axis, turned by minus the rotation.
    ASSERT_EQ(db->setPdmode(4), Tavo::eOk);
    KtDbPoint point;
    // The unturned tick of size 2 ends at (0, 1, 0). Turning it by minus 90 degrees brings the end
    // to (1, 0, 0); turning the other way would give (-1, 0, 0).
    ASSERT_EQ(point.setEcsRotation(kPointPi / 2), Tavo::eOk);
    PvPlanarViewportDraw draw;
    draw.drawContext.setDatabase(db.get());
    point.viewportDraw(&draw);
    ASSERT_EQ(draw.log.polylines.size(), 1u);
    EXPECT_TRUE(draw.log.polylines[0][1].isEqualTo(KtGePoint3d(1, 0, 0)));
}

TEST_F(KtDbPointTest, WorldDrawLeavesFiguresToTheViewport)
{
    KtDbPoint point(KtGePoint3d(1, 2, 3));

    // A true result means the drawing is complete; false asks for a viewportDraw call for each
    // viewport.
    struct Case
    {
        short mode;
        KtGiRegenType regen;
        bool result;
        size_t polylines;
    };

    // Modes 0 and 1 need no viewport and finish here. Mode 3 depends on the regeneration type:
    // standard display defers to the viewport, explode draws nothing but reports completion,
    // extents get a single polyline, and saved proxy graphics get both strokes of the cross.
    const Case cases[] = {
            {0, kKtGiStandardDisplay, true, 1},  {1, kKtGiStandardDisplay, true, 0},
            {3, kKtGiStandardDisplay, false, 0}, {3, kKtGiForExplode, true, 0},
            {3, kKtGiForExtents, true, 1},       {3, kKtGiSaveWorldDrawForProxy, true, 2},
    };
    ASSERT_EQ(db->setPdsize(1.0), Tavo::eOk);
    for (const Case &c : cases) {
        // Joins mode and regeneration type in one number, as mode 3 comes up four times and would
        // not identify the case by itself.
        SCOPED_TRACE(c.mode * 100 + c.regen);
        ASSERT_EQ(db->setPdmode(c.mode), Tavo::eOk);
        PvPlanarWorldDraw draw;
        draw.regen = c.regen;
        draw.drawContext.setDatabase(db.get());
        EXPECT_EQ(point.worldDraw(&draw), c.result);
        EXPECT_EQ(draw.log.polylines.size(), c.polylines);
    }
    // Without any database nothing is drawn.
    PvPlanarWorldDraw alone;
    EXPECT_FALSE(point.worldDraw(&alone));
    EXPECT_TRUE(alone.log.polylines.empty());
}

TEST_F(KtDbPointTest, WorldDrawFallsBackToTheHostsWorkingDatabase)
{
    // Neither the point nor the context has a database: the host's working one decides.
    PvDbTestHostScope scope;
    // Last source in the lookup: it counts here because the draws below get no setDatabase call.
    scope.host.setWorkingDatabase(db.get());
    KtDbPoint point(KtGePoint3d(1, 2, 3));
    ASSERT_EQ(db->setPdsize(1.0), Tavo::eOk);

    ASSERT_EQ(db->setPdmode(0), Tavo::eOk);
    PvPlanarWorldDraw dot;
    EXPECT_TRUE(point.worldDraw(&dot));
    ASSERT_EQ(dot.log.polylines.size(), 1u);
    EXPECT_TRUE(dot.log.polylines[0][0].isEqualTo(KtGePoint3d(1, 2, 3)));

    ASSERT_EQ(db->setPdmode(3), Tavo::eOk);
    PvPlanarWorldDraw figure;
    // The false result proves that PDMODE 3 was read from the working database; with mode 0 the
    // same call returned true and drew the dot.
    EXPECT_FALSE(point.worldDraw(&figure));
    EXPECT_TRUE(figure.log.polylines.empty());

    // Cleared so that the host stops referring to the fixture's database before the scope ends.
    scope.host.setWorkingDatabase(nullptr);
}

TEST_F(KtDbPointTest, OptionalMembersAndPlane)
{
    KtDbPoint point(KtGePoint3d(1, 2, 3));
    EXPECT_EQ(point.setThickness(0.0), Tavo::eOk);
    EXPECT_EQ(point.thickness(), 0.0);
    // A normal this close to the Z axis is stored as exactly the axis: the next check compares
    // with 1.0 without a tolerance, and 1 + 1e-13 is a different double.
    EXPECT_EQ(point.setNormal(KtGeVector3d(0, 0, 1 + 1e-13)), Tavo::eOk);
    EXPECT_EQ(point.normal().z, 1.0);
    // Stored as given, not normalised.
    EXPECT_EQ(point.setNormal(KtGeVector3d(0, 0, 2)), Tavo::eOk);
    EXPECT_EQ(point.normal().z, 2.0);

    EXPECT_TRUE(point.isPlanar());
    KtGePlane plane;
    KtDb::Planarity planarity = KtDb::kNonPlanar;
    ASSERT_EQ(point.getPlane(plane, planarity), Tavo::eOk);
    // A point does not fix a plane by itself, hence linear rather than planar. The plane returned
    // passes through the point across its normal, so here it holds everything at z = 3.
    EXPECT_EQ(planarity, KtDb::kLinear);
    EXPECT_TRUE(plane.isOn(KtGePoint3d(5, 5, 3)));
}

TEST_F(KtDbPointTest, DwgFieldsRoundTripInEveryForm)
{
    for (int version : {21, 31}) {
        SCOPED_TRACE(version);
        KtDbPoint source(KtGePoint3d(1, 2, 3));
        // Thickness, normal and rotation all differ from those of a fresh point, so a field lost
        // on the way cannot pass for one that was read.
        ASSERT_EQ(source.setThickness(4.0), Tavo::eOk);
        ASSERT_EQ(source.setNormal(KtGeVector3d(0, 1, 0)), Tavo::eOk);
        ASSERT_EQ(source.setEcsRotation(0.5), Tavo::eOk);
        PvDbMemoryTestFiler filer;
        filer.m_version = static_cast<KtDb::KtDbDwgVersion>(version);
        ASSERT_EQ(source.dwgOutFields(&filer), Tavo::eOk);
        // Writing and reading share one buffer, so reading has to start again from its beginning.
        filer.rewindForRead();
        KtDbPoint copy;
        ASSERT_EQ(copy.dwgInFields(&filer), Tavo::eOk);
        EXPECT_TRUE(copy.position().isEqualTo(KtGePoint3d(1, 2, 3)));
        EXPECT_DOUBLE_EQ(copy.thickness(), 4.0);
        EXPECT_TRUE(copy.normal().isEqualTo(KtGeVector3d(0, 1, 0)));
        EXPECT_DOUBLE_EQ(copy.ecsRotation(), 0.5);
    }
}

TEST_F(KtDbPointTest, DxfNormalIsCheckedAndRotationRead)
{
    // Group 39 is the thickness, 210 to 230 the normal and 50 the rotation in degrees.
    PvEntityDxfGroups groups(db.get(), "100\nAcDbEntity\n100\nAcDbPoint\n10\n1\n20\n2\n30\n3\n"
                                       "39\n0.5\n210\n0\n220\n0\n230\n2\n50\n90\n");
    groups.filer->haltAtClassBoundries(true);
    KtDbPoint point;
    ASSERT_EQ(point.dxfInFields(groups.filer.get()), Tavo::eOk);
    EXPECT_TRUE(point.position().isEqualTo(KtGePoint3d(1, 2, 3)));
    EXPECT_DOUBLE_EQ(point.thickness(), 0.5);
    // Reading DXF normalises the normal, so (0, 0, 2) becomes (0, 0, 1); setNormal would have kept
    // the length of 2.
    EXPECT_EQ(point.normal().z, 1.0);
    EXPECT_NEAR(point.ecsRotation(), kPointPi / 2, 1e-12);
}

TEST_F(KtDbPointTest, R12ElevationGivesZOnlyWithoutAGroup30)
{
    struct Case
    {
        const char *groups;
        double z;
    };

    // Group 38 is the elevation. Without a group 30 it becomes z, giving 5; with one, z stays 3
    // although the 38 comes later in the data.
    const Case cases[] = {
            {"10\n1\n20\n2\n38\n5\n", 5.0},
            {"10\n1\n20\n2\n30\n3\n38\n5\n", 3.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.groups);
        PvEntityDxfGroups groups(db.get(), c.groups);
        groups.filer->haltAtClassBoundries(true);
        KtDbPoint point;
        // The R12 reader is called on the implementation object, as this old form has no subclass
        // markers to lead dxfInFields to it.
        auto *imp = KtDbSystemInternals::getImpObject(&point);
        ASSERT_EQ(imp->dxfInFields_R12(groups.filer.get()), Tavo::eOk);
        EXPECT_TRUE(point.position().isEqualTo(KtGePoint3d(1, 2, c.z)));
    }
}

TEST_F(KtDbPointTest, GripsNeedADatabaseAndAllMoveThePoint)
{
    KtDbPoint alone;
    KtArray<KtGePoint3d> grips;
    KtArray<int> modes;
    KtArray<int> ids;
    EXPECT_EQ(alone.getGripPoints(grips, modes, ids), Tavo::eNoDatabase);
    EXPECT_EQ(grips.length(), 0);

    auto *point = new KtDbPoint(KtGePoint3d(1, 1, 0));
    ASSERT_EQ(point->setThickness(2.0), Tavo::eOk);
    KtDbObjectId id;
    // The database owns the point from here on, so the test closes it at the end and does not
    // delete it.
    ASSERT_EQ(db->addKtDbObject(id, point), Tavo::eOk);
    ASSERT_EQ(point->getGripPoints(grips, modes, ids), Tavo::eOk);
    // A thickness adds a second grip at the far end of the extrusion: (1, 1, 0) plus 2 along Z is
    // (1, 1, 2).
    ASSERT_EQ(grips.length(), 2);
    EXPECT_TRUE(grips[1].isEqualTo(KtGePoint3d(1, 1, 2)));
    KtArray<KtGePoint3d> snaps;
    ASSERT_EQ(point->getOsnapPoints(KtDb::kOsModeEnd, 0, KtGePoint3d(), KtGePoint3d(),
                                    KtGeMatrix3d(), snaps),
              Tavo::eOk);
    EXPECT_EQ(snaps.length(), 0);
    // Both ends of the extrusion are node snaps, though neither is an end snap.
    ASSERT_EQ(point->getOsnapPoints(KtDb::kOsModeNode, 0, KtGePoint3d(), KtGePoint3d(),
                                    KtGeMatrix3d(), snaps),
              Tavo::eOk);
    EXPECT_EQ(snaps.length(), 2);

    KtArray<int> thicknessGrip;
    // Index 1 is the grip at the extruded end. Dragging it shifts the whole point, from z = 0 to z
    // = 1, and does not stretch the thickness.
    thicknessGrip.append(1);
    ASSERT_EQ(point->moveGripPointsAt(thicknessGrip, KtGeVector3d(0, 0, 1)), Tavo::eOk);
    EXPECT_TRUE(point->position().isEqualTo(KtGePoint3d(1, 1, 1)));
    EXPECT_DOUBLE_EQ(point->thickness(), 2.0);
    EXPECT_EQ(point->moveGripPointsAt(KtArray<int>(), KtGeVector3d(1, 0, 0)), Tavo::eInvalidInput);
    (void)point->close();
}

TEST_F(KtDbPointTest, TransformTurnsTheFigureAndScalesThickness)
{
    KtDbPoint point(KtGePoint3d(1, 0, 0));
    ASSERT_EQ(point.setThickness(1.0), Tavo::eOk);
    // The right-hand factor acts first: (1, 0, 0) turns to (0, 1, 0), then scales to (0, 2, 0).
    const KtGeMatrix3d turnAndScale =
            KtGeMatrix3d::scaling(2.0) * KtGeMatrix3d::rotation(kPointPi / 2, KtGeVector3d::kZAxis);
    ASSERT_EQ(point.transformBy(turnAndScale), Tavo::eOk);
    EXPECT_TRUE(point.position().isEqualTo(KtGePoint3d(0, 2, 0)));
    EXPECT_DOUBLE_EQ(point.thickness(), 2.0);
    EXPECT_TRUE(point.normal().isEqualTo(KtGeVector3d::kZAxis));
    // Turning the figure by +90 degrees stores -90 degrees, within (-2 pi, 0].
    EXPECT_NEAR(point.ecsRotation(), -kPointPi / 2, 1e-12);

    KtGeMatrix3d stretch;
    // Changes one diagonal entry of the identity, so Y alone is scaled.
    stretch(1, 1) = 3.0;
    EXPECT_EQ(point.transformBy(stretch), Tavo::eCannotScaleNonUniformly);
    // The refused transform must leave the point as it was; had it been applied, y would be 6.
    EXPECT_TRUE(point.position().isEqualTo(KtGePoint3d(0, 2, 0)));
}

TEST_F(KtDbPointTest, RelativeSizesArePercentOfTheViewportHeight)
{
    // The stand-in viewport is 100 units high.
    struct Case
    {
        double pdsize;
        double arm;
    };

    // A positive size is the arm length itself. A negative one is a percentage for the whole
    // figure: -10 gives 10 units and arms of 5. Zero stands for 5 percent, so arms of 2.5, and
    // sizes within 1e-11 of zero count as zero.
    const Case cases[] = {{2.0, 2.0}, {-10.0, 5.0}, {0.0, 2.5}, {1e-11, 2.5}, {-1e-11, 2.5}};
    ASSERT_EQ(db->setPdmode(2), Tavo::eOk);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pdsize);
        ASSERT_EQ(db->setPdsize(c.pdsize), Tavo::eOk);
        KtDbPoint point;
        PvPlanarViewportDraw draw;
        draw.drawContext.setDatabase(db.get());
        point.viewportDraw(&draw);
        ASSERT_EQ(draw.log.polylines.size(), 2u);
        // The point lies at the origin and the first stroke of the plus is horizontal, so the x of
        // its second end is the arm length.
        EXPECT_NEAR(draw.log.polylines[0][1].x, c.arm, 1e-12);
    }
}

namespace {

/// Keeps what LIST shows.
class PointListHost : public PvDbTestHost
{
public:
    Tavo::ErrorStatus displayString(const wchar_t *text, int length) override
    {
        // Takes exactly the given length, without relying on a terminator, and appends because a
        // listing can arrive in several pieces.
        shown.append(text, static_cast<std::size_t>(length));
        return Tavo::eOk;
    }

    std::wstring shown;
};

} // namespace

TEST_F(KtDbPointTest, IntersectionsWithPointsAndHandedToOtherEntities)
{
    const KtDbPoint here(KtGePoint3d(1, 1, 0));
    const KtDbPoint same(KtGePoint3d(1, 1, 0));
    const KtDbPoint above(KtGePoint3d(1, 1, 7));
    const KtDbPoint aside(KtGePoint3d(2, 1, 0));
    // Stops at y = 0.5 on the vertical through the point; its extension passes (1, 1, 0).
    const KtDbLine line(KtGePoint3d(1, 0, 0), KtGePoint3d(1, 0.5, 0));
    const KtGePlane ground(KtGePoint3d::kOrigin, KtGeVector3d(0, 0, 1));

    struct Case
    {
        const char *name;
        const KtDbEntity *other;
        KtDb::Intersect intType;
        bool projected;
        size_t found;
    };

    // Projection decides the second and third cases: the point at z = 7 is missed in space but
    // matches along the ground normal. Extending the point itself changes nothing, as it has no
    // direction to extend in.
    const Case cases[] = {
            {"same position", &same, KtDb::kExtendNeither, false, 1},
            {"above, in space", &above, KtDb::kExtendNeither, false, 0},
            {"above, seen along the plane normal", &above, KtDb::kExtendNeither, true, 1},
            {"aside, seen along the plane normal", &aside, KtDb::kExtendNeither, true, 0},
            // The line stops short of the point: only extending the argument reaches it.
            {"line", &line, KtDb::kExtendNeither, false, 0},
            {"line extended", &line, KtDb::kExtendArgument, false, 1},
            {"point extended", &line, KtDb::kExtendThisOne, false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtArray<KtGePoint3d> points;
        const Tavo::ErrorStatus es =
                c.projected ? here.intersectWith(c.other, c.intType, ground, points)
                            : here.intersectWith(c.other, c.intType, points);
        EXPECT_EQ(es, Tavo::eOk);
        ASSERT_EQ(static_cast<size_t>(points.length()), c.found);
        if (c.found) {
            // Also holds for the projected match, where the result lies on this point and not on
            // the other one at z = 7.
            EXPECT_TRUE(points[0].isEqualTo(KtGePoint3d(1, 1, 0)));
        }
    }
}

TEST_F(KtDbPointTest, ListShowsThePositionAndANormalOffZ)
{
    // Lives on the stack, so it has to be unregistered before the test returns.
    PointListHost host;
    (void)ktdbSetHostApplicationServices(&host);
    KtDbPoint point(KtGePoint3d(1, 2, 3));
    point.list();
    EXPECT_NE(host.shown.find(L"Point:"), std::wstring::npos) << host.shown;
    EXPECT_EQ(host.shown.find(L"Extrusion direction"), std::wstring::npos);

    // Drops the first listing, so the next search sees only the text of the second.
    host.shown.clear();
    ASSERT_EQ(point.setNormal(KtGeVector3d(1, 0, 0)), Tavo::eOk);
    point.list();
    EXPECT_NE(host.shown.find(L"Extrusion direction relative to UCS:"), std::wstring::npos)
            << host.shown;
    (void)ktdbSetHostApplicationServices(nullptr);
}
