// The MPolygon: its loops, directions, perimeter, grips, transforms, explode, intersections
// and settings kept in its hatch.

#include "KtDbMPolygon.h"

#include "KtCmColor.h"
#include "KtDb2dPolyline.h"
#include "KtDb3dPolyline.h"
#include "KtDb3dPolylineVertex.h"
#include "KtDbArc.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbCircle.h"
#include "KtDbDatabase.h"
#include "KtDbHatchImp.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpMPolygon.h"
#include "KtDbLine.h"
#include "KtDbObjectIterator.h"
#include "KtDbPolyline.h"
#include "KtDbSpline.h"
#include "KtDbSystemInternals.h"
#include "KtGeLineSeg2d.h"
#include "KtGeMatrix3d.h"
#include "KtGePlane.h"
#include "KtRxClass.h"
#include "PvEntityTestSupport.h"
#include "PvHatchDrawingDoubles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Turns a braced list into the KtArray the MPolygon calls take, so a test can write its loop
// inline. The order is kept, and it matters: it decides which side a bulge belongs to and whether
// the loop runs clockwise.
KtArray<KtGePoint2d> mpolyPoints(std::initializer_list<KtGePoint2d> points)
{
    KtArray<KtGePoint2d> out;
    for (const KtGePoint2d &p : points)
        out.append(p);
    return out;
}

// One bulge per vertex: entry i bends the side from vertex i to the next one, the last entry the
// closing side. A bulge is the tangent of a quarter of the arc's angle, so 0 is straight, 1 a
// counter-clockwise half circle and -1 a clockwise one.
KtArray<double> mpolyBulges(std::initializer_list<double> values)
{
    KtArray<double> out;
    for (double v : values)
        out.append(v);
    return out;
}

/// The square (0,0)-(10,10), counter-clockwise, straight sides.
void mpolyAddSquare(KtDbMPolygon &mp)
{
    // The empty bulge array stands for straight sides, and false turns the crossing check off, so
    // the square can be added whatever loops are there already. An ASSERT here leaves only this
    // helper; a test that must stop as well wraps the call in ASSERT_NO_FATAL_FAILURE.
    ASSERT_EQ(mp.appendMPolygonLoop(mpolyPoints({{0, 0}, {10, 0}, {10, 10}, {0, 10}}),
                                    KtArray<double>(), false, 1e-6),
              Tavo::eOk);
}

// Compares position by position, so an expected list also pins the order in which intersectWith
// reports its points. The length is asserted first because the loop indexes both lists with the
// same i.
void mpolyExpectPoints(const KtArray<KtGePoint3d> &points, const std::vector<KtGePoint3d> &expected)
{
    ASSERT_EQ(points.length(), static_cast<int>(expected.size()));
    for (int i = 0; i < points.length(); ++i)
        EXPECT_TRUE(points[i].isEqualTo(expected[i], KtGeTol()))
                << i << ": " << points[i].x << "," << points[i].y << "," << points[i].z;
}

KtArray<KtGePoint3d> mpolyPoints3d(std::initializer_list<KtGePoint3d> points)
{
    KtArray<KtGePoint3d> out;
    for (const KtGePoint3d &p : points)
        out.append(p);
    return out;
}

/// Appends entity to the model space of db; the null id when that fails.
KtDbObjectId mpolyAddToModelSpace(KtDbDatabase &db, KtDbEntity *entity)
{
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, KtDbImpDatabase::of(&db)->modelSpace(), KtDb::kForWrite)
        != Tavo::eOk) {
        // The caller has given the entity up by passing it in, so each path that fails to place it
        // in the database has to delete it here.
        delete entity;
        return KtDbObjectId();
    }
    KtDbObjectId id;
    // Once appended, the entity belongs to the database and is only closed; deleting it then would
    // pull a resident object from under its owner.
    if (KtDbBlockTableRecord::cast(object)->appendKtDbEntity(id, entity) == Tavo::eOk)
        (void)entity->close();
    else
        delete entity;
    (void)object->close();
    return id;
}

/// The id of the vertex at index of the resident polyline polylineId.
template <class Polyline> KtDbObjectId mpolyVertexId(KtDbObjectId polylineId, int index)
{
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, polylineId, KtDb::kForRead) != Tavo::eOk)
        return KtDbObjectId();
    // Stays null when index lies past the last vertex, so a caller can tell a missing vertex by
    // isNull.
    KtDbObjectId id;
    // The iterator is the caller's to release; the unique_ptr does that on return.
    std::unique_ptr<KtDbObjectIterator> it(Polyline::cast(object)->vertexIterator());
    int i = 0;
    for (it->start(); !it->done(); it->step(), ++i) {
        if (i == index)
            id = it->objectId();
    }
    (void)object->close();
    return id;
}

class KtDbMPolygonTest : public ::testing::Test
{
protected:
    // gtest builds a fresh fixture for each test, so this call is repeated before each test body
    // and must bear being made again in the same process.
    void SetUp() override { pvEntityStartRuntime(); }
};

} // namespace

TEST_F(KtDbMPolygonTest, TheClassIsRegisteredForMPolygonRecords)
{
    KtRxClass *cls = ktrxFindClass(L"AcDbMPolygon");
    ASSERT_NE(cls, nullptr);
    // The lookup by name and the class's own descriptor have to be one object; two descriptors
    // would break casts between objects made through either.
    EXPECT_EQ(cls, KtDbMPolygon::desc());
    EXPECT_STREQ(cls->dxfName(), L"MPOLYGON");
    EXPECT_EQ(cls->proxyFlags(), 129);
    // rfind with position 0 can match only at the start, so this is a prefix test: what follows
    // the bar in the application name is left open.
    EXPECT_EQ(std::wstring(cls->appName()).rfind(L"PV_T(\"AcMPolygonObj15|", 0), 0u);
    // create hands back a plain pointer that nothing else owns, hence the delete at the end.
    KtRxObject *made = cls->create();
    ASSERT_NE(KtDbMPolygon::cast(made), nullptr);
    delete made;
}

// The acceptance case: a circle loop, its direction, its reversal and its length.
TEST_F(KtDbMPolygonTest, ACircleBecomesTwoHalfCirclesAndReversesInPlace)
{
    KtDbMPolygon mp;
    // Centre (5,5) and radius 2 put the two expected vertices at x = 5 + 2 and x = 5 - 2 on the
    // line y = 5, each starting a half circle of bulge tan(180/4 degrees) = 1.
    KtDbCircle circle(KtGePoint3d(5, 5, 0), KtGeVector3d::kZAxis, 2.0);
    ASSERT_EQ(mp.appendLoopFromBoundary(&circle, true, 1e-6), Tavo::eOk);
    KtArray<KtGePoint2d> vertices;
    KtArray<double> bulges;
    ASSERT_EQ(mp.getMPolygonLoopAt(0, vertices, bulges), Tavo::eOk);
    ASSERT_EQ(vertices.length(), 2);
    EXPECT_TRUE(vertices[0].isEqualTo(KtGePoint2d(7, 5)));
    EXPECT_TRUE(vertices[1].isEqualTo(KtGePoint2d(3, 5)));
    ASSERT_EQ(bulges.length(), 2);
    EXPECT_EQ(bulges[0], 1.0);
    EXPECT_EQ(bulges[1], 1.0);
    // Preset to a direction the loop does not have, so a call that returned eOk without writing
    // dir would be caught by the next check.
    KtDbMPolygon::loopDir dir = KtDbMPolygon::kFlaggedLoop;
    ASSERT_EQ(mp.getLoopDirection(0, dir), Tavo::eOk);
    EXPECT_EQ(dir, KtDbMPolygon::kCounterClockwiseLoop);
    // The circumference, 2 * pi * 2. Summing the chords instead of the arcs would give 4 + 4 = 8.
    EXPECT_NEAR(mp.getPerimeter(), 4.0 * M_PI, 1e-9);

    ASSERT_EQ(mp.setLoopDirection(0, KtDbMPolygon::kClockwiseLoop), Tavo::eOk);
    ASSERT_EQ(mp.getMPolygonLoopAt(0, vertices, bulges), Tavo::eOk);
    // Reversal swaps the order of the vertices and negates the bulges. Doing only one of the two
    // would still trace this circle's outline, yet with the wrong start vertex or the wrong
    // direction, which is why both are checked.
    EXPECT_TRUE(vertices[0].isEqualTo(KtGePoint2d(3, 5)));
    EXPECT_TRUE(vertices[1].isEqualTo(KtGePoint2d(7, 5)));
    EXPECT_EQ(bulges[0], -1.0);
    EXPECT_EQ(bulges[1], -1.0);
    ASSERT_EQ(mp.getLoopDirection(0, dir), Tavo::eOk);
    EXPECT_EQ(dir, KtDbMPolygon::kClockwiseLoop);
    EXPECT_NEAR(mp.getPerimeter(), 4.0 * M_PI, 1e-9);

    // Flagged: reported as such, left out of the perimeter, still a loop.
    ASSERT_EQ(mp.setLoopDirection(0, KtDbMPolygon::kFlaggedLoop), Tavo::eOk);
    ASSERT_EQ(mp.getLoopDirection(0, dir), Tavo::eOk);
    EXPECT_EQ(dir, KtDbMPolygon::kFlaggedLoop);
    EXPECT_EQ(mp.getPerimeter(), 0.0);
    EXPECT_EQ(mp.numMPolygonLoops(), 1);
}

// Reversing a square with one arc side keeps the arc where it was.
TEST_F(KtDbMPolygonTest, ReversingKeepsTheShape)
{
    KtDbMPolygon mp;
    // The first side, (0,0) to (2,0), is a clockwise half circle of radius 1 about (1,0), passing
    // through (1,1). The other three sides are straight.
    ASSERT_EQ(mp.appendMPolygonLoop(mpolyPoints({{0, 0}, {2, 0}, {2, 2}, {0, 2}}),
                                    mpolyBulges({-1.0, 0, 0, 0}), false, 1e-6),
              Tavo::eOk);
    const double perimeter = mp.getPerimeter();
    // Three straight sides of 2 make 6, and the half circle of radius 1 adds pi.
    EXPECT_NEAR(perimeter, 6.0 + M_PI, 1e-9);
    ASSERT_EQ(mp.setLoopDirection(0, KtDbMPolygon::kClockwiseLoop), Tavo::eOk);
    KtArray<KtGePoint2d> vertices;
    KtArray<double> bulges;
    ASSERT_EQ(mp.getMPolygonLoopAt(0, vertices, bulges), Tavo::eOk);
    // The arc side (0,0)-(2,0) now runs from vertex 2 (2,0) to vertex 3 (0,0), bulging the other
    // way along it: the same arc below the square.
    ASSERT_EQ(vertices.length(), 4);
    // Reversed, the vertices read (0,2), (2,2), (2,0), (0,0): old vertex i is found at 3 - i. A
    // side's bulge sits at its new start vertex, so old bulge 0 moves to index 2, not 3; moving it
    // with its old vertex would bend the wrong side.
    EXPECT_TRUE(vertices[2].isEqualTo(KtGePoint2d(2, 0)));
    EXPECT_TRUE(vertices[3].isEqualTo(KtGePoint2d(0, 0)));
    EXPECT_EQ(bulges[2], 1.0);
    // The straight sides must stay straight. Their bulges may come back as negative zero after the
    // negation, which still compares equal to 0.0.
    EXPECT_EQ(bulges[0] + bulges[1] + bulges[3], 0.0);
    EXPECT_NEAR(mp.getPerimeter(), perimeter, 1e-9);
}

// Covers the range each loop call accepts and what the crossing check refuses, with the loop count
// tested after the refusals to show that a refused loop leaves nothing behind.
TEST_F(KtDbMPolygonTest, LoopIndicesAndCrossingChecks)
{
    KtDbMPolygon mp;
    EXPECT_EQ(mp.numMPolygonLoops(), 0);
    EXPECT_EQ(mp.getPerimeter(), 0.0);
    EXPECT_EQ(mp.patternColor(), mp.hatch()->color());
    KtDbMPolygon::loopDir dir;
    // With no loops even index 0 is out of range.
    EXPECT_EQ(mp.getLoopDirection(0, dir), Tavo::eInvalidInput);
    EXPECT_EQ(mp.setLoopDirection(-1, KtDbMPolygon::kClockwiseLoop), Tavo::eInvalidInput);
    KtArray<KtGePoint2d> vertices;
    KtArray<double> bulges;
    EXPECT_EQ(mp.getMPolygonLoopAt(-1, vertices, bulges), Tavo::eInvalidInput);
    // Removal and insertion answer a bad index with eInvalidIndex, while the calls that read or
    // turn a loop answer eInvalidInput; callers that compare statuses depend on the difference.
    EXPECT_EQ(mp.removeMPolygonLoopAt(-1), Tavo::eInvalidIndex);

    ASSERT_NO_FATAL_FAILURE(mpolyAddSquare(mp));
    // Cuts the square's sides at (10,5) and (5,10).
    const KtArray<KtGePoint2d> crossing = mpolyPoints({{5, 5}, {15, 5}, {15, 15}, {5, 15}});
    // Shares just the corner (10,10) with the square. With the check on, a single common point is
    // refused like a real crossing.
    const KtArray<KtGePoint2d> touching = mpolyPoints({{10, 10}, {20, 10}, {20, 20}});
    // Lies wholly within the square without touching it, so the check lets it pass: nesting is not
    // crossing.
    const KtArray<KtGePoint2d> inside = mpolyPoints({{2, 2}, {4, 2}, {4, 4}});
    EXPECT_EQ(mp.appendMPolygonLoop(crossing, bulges, true, 1e-6), Tavo::eAmbiguousInput);
    EXPECT_EQ(mp.appendMPolygonLoop(touching, bulges, true, 1e-6), Tavo::eAmbiguousInput);
    EXPECT_EQ(mp.insertMPolygonLoopAt(0, crossing, bulges, true, 1e-6), Tavo::eAmbiguousInput);
    // Three refused calls, two appends and one insert, leave the square as the only loop.
    EXPECT_EQ(mp.numMPolygonLoops(), 1);
    // A circle loop crossing the square is found on its arcs.
    KtDbCircle circle(KtGePoint3d(10, 5, 0), KtGeVector3d::kZAxis, 1.0);
    EXPECT_EQ(mp.appendLoopFromBoundary(&circle, true, 1e-6), Tavo::eAmbiguousInput);
    EXPECT_EQ(mp.appendMPolygonLoop(inside, bulges, true, 1e-6), Tavo::eOk);
    // The very loop refused above is taken once the check is off, so keeping loops apart is then
    // up to the caller.
    EXPECT_EQ(mp.appendMPolygonLoop(crossing, bulges, false, 1e-6), Tavo::eOk);
    EXPECT_EQ(mp.numMPolygonLoops(), 3);

    // The hatch's refusal of an empty loop is the caller's answer, not eOk.
    EXPECT_EQ(mp.appendMPolygonLoop(KtArray<KtGePoint2d>(), bulges, false, 1e-6),
              Tavo::eInvalidInput);
    EXPECT_NE(mp.insertMPolygonLoopAt(1, KtArray<KtGePoint2d>(), bulges, false, 1e-6), Tavo::eOk);
    EXPECT_EQ(mp.numMPolygonLoops(), 3);

    // With three loops, insertion takes 0 to 3, where 3 means after the last one; 4 would leave a
    // gap.
    EXPECT_EQ(mp.insertMPolygonLoopAt(4, inside, bulges, false, 1e-6), Tavo::eInvalidIndex);
    EXPECT_EQ(mp.insertMPolygonLoopAt(3, inside, bulges, false, 1e-6), Tavo::eOk);
    // The insertion made it four loops, so 3 is now the last index that can be removed and 4 is
    // one too far.
    EXPECT_EQ(mp.removeMPolygonLoopAt(4), Tavo::eInvalidIndex);
    EXPECT_EQ(mp.removeMPolygonLoopAt(3), Tavo::eOk);
    EXPECT_EQ(mp.numMPolygonLoops(), 3);
}

TEST_F(KtDbMPolygonTest, PolylineLoopsAreMappedIntoThePlane)
{
    KtDbMPolygon mp;
    KtDbPolyline pline;
    ASSERT_EQ(pline.addVertexAt(0, KtGePoint2d(1, 1), 0.5), Tavo::eOk);
    ASSERT_EQ(pline.addVertexAt(1, KtGePoint2d(3, 1)), Tavo::eOk);
    ASSERT_EQ(pline.addVertexAt(2, KtGePoint2d(3, 3)), Tavo::eOk);
    // A polyline seen from below: its x runs the other way in the MPolygon's plane.
    ASSERT_EQ(pline.setNormal(KtGeVector3d(0, 0, -1)), Tavo::eOk);
    // With the normal (0,0,-1) the polyline's own x axis points along (-1,0,0) and its y axis
    // along (0,1,0). Its vertex (1,1) therefore lands at (-1,1) and (3,3) at (-3,3).
    ASSERT_EQ(mp.appendLoopFromBoundary(&pline, true, 1e-6), Tavo::eOk);
    KtArray<KtGePoint2d> vertices;
    KtArray<double> bulges;
    ASSERT_EQ(mp.getMPolygonLoopAt(0, vertices, bulges), Tavo::eOk);
    ASSERT_EQ(vertices.length(), 3);
    EXPECT_TRUE(vertices[0].isEqualTo(KtGePoint2d(-1, 1)));
    EXPECT_TRUE(vertices[2].isEqualTo(KtGePoint2d(-3, 3)));
    ASSERT_EQ(bulges.length(), 3);
    EXPECT_EQ(bulges[0], 0.5);
}

// Runs the setters first on a pattern hatch and then on a gradient one, because the hatch's object
// type decides which of them are accepted.
TEST_F(KtDbMPolygonTest, PatternAndGradientSettingsLiveInTheHatch)
{
    KtDbMPolygon mp;
    EXPECT_EQ(mp.hatch()->hatchStyle(), KtDbHatch::kNormal);
    ASSERT_EQ(mp.setPattern(KtDbHatch::kUserDefined, L"_USER"), Tavo::eOk);
    ASSERT_EQ(mp.setPatternScale(2.5), Tavo::eOk);
    // Spacing and scale read back as the same number, so setting the one is seen through the
    // other.
    EXPECT_EQ(mp.patternSpace(), mp.patternScale());
    EXPECT_GT(mp.numPatternDefinitions(), 0);
    ASSERT_EQ(mp.setPatternAngle(0.5), Tavo::eOk);
    // On a hatch that is not a gradient, the gradient's angle, colour mode and name are refused.
    EXPECT_EQ(mp.setGradientAngle(1.0), Tavo::eNotApplicable);
    // The refused gradient angle must not have reached the pattern angle, which keeps its 0.5.
    EXPECT_EQ(mp.patternAngle(), 0.5);
    EXPECT_EQ(mp.setGradientOneColorMode(false), Tavo::eNotApplicable);
    EXPECT_EQ(mp.setGradient(KtDbHatch::kPreDefinedGradient, L"LINEAR"), Tavo::eNotApplicable);
    // Unlike the other gradient setters, the shift is stored whatever the object type. 0.25 is
    // exact in binary, so it can be compared for equality below.
    EXPECT_EQ(mp.setGradientShift(0.25f), Tavo::eOk);
    EXPECT_EQ(mp.hatch()->gradientShift(), 0.25f);

    ASSERT_EQ(mp.hatch()->setHatchObjectType(KtDbHatch::kGradientObject), Tavo::eOk);
    // The user-defined pattern set earlier no longer counts: a gradient reports no pattern
    // definitions.
    EXPECT_EQ(mp.numPatternDefinitions(), 0);
    EXPECT_EQ(mp.setGradientAngle(1.0), Tavo::eOk);
    // Pattern and gradient share one angle, so the value set through the gradient call is read
    // back through the pattern one.
    EXPECT_EQ(mp.patternAngle(), 1.0);
    EXPECT_EQ(mp.setGradient(KtDbHatch::kUserDefinedGradient, L"CYLINDER"), Tavo::eOk);
    EXPECT_STREQ(mp.hatch()->gradientName(), L"CYLINDER");

    KtCmColor red;
    (void)red.setColorIndex(1);
    ASSERT_EQ(mp.setPatternColor(red), Tavo::eOk);
    EXPECT_EQ(mp.patternColor().colorIndex(), 1);

    KtDbMPolygonCrossing crossing;
    crossing.setLoopIndex(3);
    crossing.setCrossingPoint(KtGePoint2d(1, 2));
    EXPECT_EQ(crossing.getLoopIndex(), 0);
    EXPECT_TRUE(crossing.getCrossingPoint().isEqualTo(KtGePoint2d(0, 0)));
}

TEST_F(KtDbMPolygonTest, GripsTransformsAndExplode)
{
    KtDbMPolygon mp;
    KtDbCircle circle(KtGePoint3d(5, 5, 0), KtGeVector3d::kZAxis, 2.0);
    ASSERT_EQ(mp.appendLoopFromBoundary(&circle, true, 1e-6), Tavo::eOk);
    ASSERT_EQ(mp.appendMPolygonLoop(mpolyPoints({{20, 0}, {30, 0}, {30, 10}}), KtArray<double>(),
                                    true, 1e-6),
              Tavo::eOk);
    KtArray<KtGePoint3d> grips;
    KtArray<int> modes;
    KtArray<int> ids;
    ASSERT_EQ(mp.getGripPoints(grips, modes, ids), Tavo::eOk);
    // One grip per vertex, loop after loop: 0 and 1 are the ends of the circle's half arcs, 2 to 4
    // the triangle's corners. The picks below count on this numbering.
    ASSERT_EQ(grips.length(), 5);

    KtArray<int> pick;
    // Nothing picked is refused, and so is a zero offset below; neither is treated as a successful
    // move that changes nothing.
    EXPECT_EQ(mp.moveGripPointsAt(pick, KtGeVector3d(1, 0, 0)), Tavo::eInvalidInput);
    pick.append(0);
    EXPECT_EQ(mp.moveGripPointsAt(pick, KtGeVector3d(0, 0, 0)), Tavo::eInvalidInput);
    // Radially out by 1: the radius grows by 1 and the centre stays; tangentially: nothing.
    ASSERT_EQ(mp.moveGripPointsAt(pick, KtGeVector3d(1, 0, 0)), Tavo::eOk);
    pick[0] = 1;
    // Grip 1 now sits at (2,5), so a step along y is at right angles to its radius. The call
    // succeeds and the circle keeps its size.
    ASSERT_EQ(mp.moveGripPointsAt(pick, KtGeVector3d(0, 1, 0)), Tavo::eOk);
    KtArray<KtGePoint2d> vertices;
    KtArray<double> bulges;
    ASSERT_EQ(mp.getMPolygonLoopAt(0, vertices, bulges), Tavo::eOk);
    // Grip 0 went from (7,5) to (8,5), making the radius 3 about the same centre (5,5). The other
    // vertex follows from (3,5) to (2,5) although it was not picked; otherwise the two arcs would
    // no longer form one circle about that centre.
    EXPECT_TRUE(vertices[0].isEqualTo(KtGePoint2d(8, 5)));
    EXPECT_TRUE(vertices[1].isEqualTo(KtGePoint2d(2, 5)));
    // Grip 3 is the second vertex of the triangle.
    pick[0] = 3;
    ASSERT_EQ(mp.moveGripPointsAt(pick, KtGeVector3d(0, -1, 0)), Tavo::eOk);
    ASSERT_EQ(mp.getMPolygonLoopAt(1, vertices, bulges), Tavo::eOk);
    EXPECT_TRUE(vertices[1].isEqualTo(KtGePoint2d(30, -1)));

    ASSERT_EQ(mp.setElevation(4.0), Tavo::eOk);
    EXPECT_EQ(mp.transformBy(KtGeMatrix3d::translation(KtGeVector3d(1, 2, 3))), Tavo::eOk);
    EXPECT_EQ(mp.elevation(), 4.0);
    ASSERT_EQ(mp.getMPolygonLoopAt(1, vertices, bulges), Tavo::eOk);
    // The triangle's first corner (20,0) moved by (1,2).
    EXPECT_TRUE(vertices[0].isEqualTo(KtGePoint2d(21, 2)));
    // Starts as the identity, so setting one entry to 2 doubles x and leaves y and z alone. A
    // circle would turn into an ellipse, which bulges cannot express.
    KtGeMatrix3d stretch;
    stretch(0, 0) = 2.0;
    EXPECT_EQ(mp.transformBy(stretch), Tavo::eCannotScaleNonUniformly);

    // Explode: one closed polyline per loop, shifted by the offset vector.
    static_cast<KtDbImpMPolygon *>(KtDbSystemInternals::getImpObject(&mp))
            ->hatchImp()
            ->setOffsetVector(KtGeVector2d(100, 0));
    KtArray<KtRxObject *> parts;
    ASSERT_EQ(mp.explode(parts), Tavo::eOk);
    ASSERT_EQ(parts.length(), 2);
    auto *outline = KtDbPolyline::cast(parts[0]);
    ASSERT_NE(outline, nullptr);
    EXPECT_TRUE(outline->isClosed());
    EXPECT_EQ(outline->elevation(), 4.0);
    KtGePoint2d first;
    ASSERT_EQ(outline->getPointAt(0, first), Tavo::eOk);
    // The circle's first vertex stood at (8,5), the translation took it to (9,7) and the offset
    // vector adds 100 to x.
    EXPECT_TRUE(first.isEqualTo(KtGePoint2d(109, 7)));
    double bulge = 0.0;
    // The second half of the circle is still a half circle: neither translation nor offset changes
    // a bulge.
    ASSERT_EQ(outline->getBulgeAt(1, bulge), Tavo::eOk);
    EXPECT_EQ(bulge, 1.0);
    // The exploded parts belong to the caller.
    for (KtRxObject *part : parts)
        delete part;
    // Grips stay at the unshifted vertices.
    grips.setLogicalLength(0);
    ASSERT_EQ(mp.getGripPoints(grips, modes, ids), Tavo::eOk);
    EXPECT_TRUE(grips[0].isEqualTo(KtGePoint3d(9, 7, 0)));
}

// The acceptance case and the extension modes against the square.
TEST_F(KtDbMPolygonTest, LinesArcsAndCirclesMeetTheLoops)
{
    KtDbMPolygon mp;
    ASSERT_NO_FATAL_FAILURE(mpolyAddSquare(mp));

    const struct
    {
        const char *name;
        KtGePoint3d start;
        KtGePoint3d end;
        // Extending the argument lengthens the line past both of its ends: (5,1)-(5,5) touches no
        // side by itself, but its full line meets y = 0 and y = 10.
        KtDb::Intersect mode;
        // In the order reported, which follows the square's sides (bottom, right, top, left) and
        // not the line. The line at y = 5 runs from left to right, yet its point (10,5) on the
        // right side comes before (0,5) on the left.
        std::vector<KtGePoint3d> expected;
    } lines[] = {
            {"across", {-5, 5, 0}, {15, 5, 0}, KtDb::kExtendNeither, {{10, 5, 0}, {0, 5, 0}}},
            {"into", {5, -5, 0}, {5, 5, 0}, KtDb::kExtendNeither, {{5, 0, 0}}},
            {"inside", {5, 1, 0}, {5, 5, 0}, KtDb::kExtendNeither, {}},
            {"inside extended",
             {5, 1, 0},
             {5, 5, 0},
             KtDb::kExtendArgument,
             {{5, 0, 0}, {5, 10, 0}}},
            {"inside both",
             {5, 1, 0},
             {5, 5, 0},
             KtDb::kExtendBothOperands,
             {{5, 0, 0}, {5, 10, 0}}},
    };

    for (const auto &c : lines) {
        // Names the table row in the message when one of the checks in the loop fails.
        SCOPED_TRACE(c.name);
        KtDbLine line(c.start, c.end);
        KtArray<KtGePoint3d> points;
        ASSERT_EQ(mp.intersectWith(&line, c.mode, points, 0, 0), Tavo::eOk);
        mpolyExpectPoints(points, c.expected);
        KtArray<KtGePoint3d> projected;
        ASSERT_EQ(mp.intersectWith(&line, c.mode, KtGePlane::kXYPlane, projected, 0, 0), Tavo::eOk);
        // The line lies in the XY plane already, so projecting onto that plane may neither add nor
        // lose a point.
        EXPECT_EQ(projected.length(), points.length());
    }

    // Meets the bottom side at x = 5 - 3 and x = 5 + 3. The sum 10 and the distance 6 fix both
    // points without relying on their order.
    KtDbCircle circle(KtGePoint3d(5, 0, 0), KtGeVector3d::kZAxis, 3.0);
    KtArray<KtGePoint3d> points;
    ASSERT_EQ(mp.intersectWith(&circle, KtDb::kExtendNeither, points, 0, 0), Tavo::eOk);
    ASSERT_EQ(points.length(), 2);
    EXPECT_NEAR(points[0].x + points[1].x, 10.0, 1e-9);
    EXPECT_NEAR(std::fabs(points[0].x - points[1].x), 6.0, 1e-9);
    // Emptied before reuse, so that the next count can only be that of the next call.
    points.setLogicalLength(0);
    // Centre 3 to the left of the side x = 0 with radius 5, so the points lie 4 above and below y
    // = 5, at y = 1 and y = 9.
    KtDbCircle left(KtGePoint3d(-3, 5, 0), KtGeVector3d::kZAxis, 5.0);
    ASSERT_EQ(mp.intersectWith(&left, KtDb::kExtendNeither, points, 0, 0), Tavo::eOk);
    ASSERT_EQ(points.length(), 2);
    EXPECT_NEAR(points[0].x, 0.0, 1e-9);
    EXPECT_NEAR(points[0].y + points[1].y, 10.0, 1e-9);

    // An arc over the right side meets it once; extended to its circle, twice.
    KtDbArc arc(KtGePoint3d(10, 5, 0), 2.0, 0.5, 2.5);
    points.setLogicalLength(0);
    ASSERT_EQ(mp.intersectWith(&arc, KtDb::kExtendNeither, points, 0, 0), Tavo::eOk);
    // The arc about (10,5) runs from 0.5 to 2.5 radians and crosses x = 10 at pi/2, straight above
    // its centre: (10,7). The point (10,3), at 3 * pi/2, belongs only to the full circle.
    mpolyExpectPoints(points, {{10, 7, 0}});
    points.setLogicalLength(0);
    ASSERT_EQ(mp.intersectWith(&arc, KtDb::kExtendArgument, points, 0, 0), Tavo::eOk);
    mpolyExpectPoints(points, {{10, 7, 0}, {10, 3, 0}});
    points.setLogicalLength(0);

    EXPECT_EQ(mp.intersectWith(nullptr, KtDb::kExtendNeither, points, 0, 0),
              Tavo::eNullEntityPointer);
    KtDbLine across(KtGePoint3d(-5, 5, 0), KtGePoint3d(15, 5, 0));
    // This line does cross the square twice, as the table shows; with -1 in place of 0 the call
    // still succeeds but reports no points.
    EXPECT_EQ(mp.intersectWith(&across, KtDb::kExtendNeither, points, -1, 0), Tavo::eOk);
    EXPECT_EQ(mp.intersectWith(&mp, KtDb::kExtendNeither, points, 0, 0), Tavo::eOk);
    // Covers the three calls above together: null entity, the -1 argument and the MPolygon met
    // with itself all leave the array empty.
    EXPECT_EQ(points.length(), 0);
}

// A 3D polyline's sides meet the loops one by one; only its last side takes the caller's mode.
TEST_F(KtDbMPolygonTest, AThreeDimensionalPolylineMeetsTheLoopsSideBySide)
{
    KtDbMPolygon mp;
    ASSERT_NO_FATAL_FAILURE(mpolyAddSquare(mp));
    KtDb3dPolyline run;
    for (const KtGePoint3d &p :
         {KtGePoint3d(-5, 2, 0), KtGePoint3d(5, 2, 0), KtGePoint3d(5, 1, 0)}) {
        // The vertex is handed over to run by appendVertex and is not deleted here.
        auto *vertex = new KtDb3dPolylineVertex;
        ASSERT_EQ(vertex->setPosition(p), Tavo::eOk);
        ASSERT_EQ(run.appendVertex(vertex), Tavo::eOk);
    }
    KtArray<KtGePoint3d> points;
    ASSERT_EQ(mp.intersectWith(&run, KtDb::kExtendNeither, points, 0, 0), Tavo::eOk);
    // The first side enters the square at (0,2) and ends inside; the second stays inside and meets
    // nothing.
    mpolyExpectPoints(points, {{0, 2, 0}});
    points.setLogicalLength(0);
    ASSERT_EQ(mp.intersectWith(&run, KtDb::kExtendArgument, points, 0, 0), Tavo::eOk);
    // Only the side (5,2)-(5,1) is lengthened, giving (5,0) and (5,10). Had the first side been
    // extended as well, (10,2) would be in the list.
    mpolyExpectPoints(points, {{0, 2, 0}, {5, 0, 0}, {5, 10, 0}});
}

// A bulged segment of a 2D polyline is met along its arc, which runs from the segment's first
// vertex to its second: from (-1,5) to (1,5) bulge 1 passes below the chord, bulge -1 above it.
TEST_F(KtDbMPolygonTest, ABulgedPolylineSegmentIsMetAlongItsArc)
{
    KtDbMPolygon mp;
    ASSERT_NO_FATAL_FAILURE(mpolyAddSquare(mp));

    const struct
    {
        const char *name;
        // The chord of length 2 crosses x = 0 at (0,5), so an answer taken from the chord would
        // fail in each case. For the quarter circle the bulge is tan(pi/8): the arc's angle is
        // pi/2, its radius sqrt(2), and its lowest point lies sqrt(2) below (0,6), at about y =
        // 4.586.
        double bulge;
        KtGePoint3d expected;
    } cases[] = {
            {"anticlockwise half", 1.0, {0, 4, 0}},
            {"clockwise half", -1.0, {0, 6, 0}},
            // A quarter circle of radius sqrt(2) about (0,6).
            {"anticlockwise quarter", std::tan(std::atan(1.0) / 2.0), {0, 6 - std::sqrt(2.0), 0}},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The second vertex ends the run, so its bulge bends nothing.
        const KtArray<double> bulges = mpolyBulges({c.bulge, 0.0});
        KtDb2dPolyline polyline(KtDb::kSimplePoly2d,
                                mpolyPoints3d({KtGePoint3d(-1, 5, 0), KtGePoint3d(1, 5, 0)}), 0.0,
                                false, 0.0, 0.0, &bulges);
        KtArray<KtGePoint3d> points;
        ASSERT_EQ(mp.intersectWith(&polyline, KtDb::kExtendNeither, points, 0, 0), Tavo::eOk);
        mpolyExpectPoints(points, {c.expected});
    }
}

// A spline-fit 3D polyline meets the loops along its spline, not along the chords between its
// fit vertices.
TEST_F(KtDbMPolygonTest, ASplineFit3dPolylineIsMetAlongItsSpline)
{
    KtDbMPolygon mp;
    ASSERT_NO_FATAL_FAILURE(mpolyAddSquare(mp));
    KtDb3dPolyline run(KtDb::kCubicSplinePoly3d,
                       mpolyPoints3d({KtGePoint3d(-6, 1, 0), KtGePoint3d(-1, 9, 0),
                                      KtGePoint3d(3, 9, 0), KtGePoint3d(5, 1, 0)}));
    ASSERT_EQ(run.polyType(), KtDb::kCubicSplinePoly3d);
    KtArray<KtGePoint3d> points;
    ASSERT_EQ(mp.intersectWith(&run, KtDb::kExtendNeither, points, 0, 0), Tavo::eOk);
    // The run starts left of the square and ends inside it at (5,1), so it passes the side x = 0
    // once.
    ASSERT_EQ(points.length(), 1);
    EXPECT_NEAR(points[0].x, 0.0, 1e-9);
    // getSpline creates a new object that the caller must free; the unique_ptr takes it only after
    // the status has been checked.
    KtDbSpline *made = nullptr;
    ASSERT_EQ(run.getSpline(made), Tavo::eOk);
    std::unique_ptr<KtDbSpline> spline(made);
    KtGePoint3d onSpline;
    ASSERT_EQ(spline->getClosestPointTo(points[0], onSpline), Tavo::eOk);
    // Measured against the polyline's own spline, so the test needs no precomputed y. Together
    // with x = 0 this shows that the point lies on both curves.
    EXPECT_LT(points[0].distanceTo(onSpline), 1e-6);
}

// The vertices of a polyline in a drawing are opened one by one: one that cannot be opened ends
// the call with the open's status, an erased one is left out of the run.
TEST_F(KtDbMPolygonTest, APolylineVertexThatCannotBeOpenedEndsTheCall)
{
    KtDbDatabase db(true, true);
    KtDbMPolygon mp;
    ASSERT_NO_FATAL_FAILURE(mpolyAddSquare(mp));
    // With its middle vertex the run passes over the square: at x = 0 it is already at y = 12.5.
    // Without that vertex it is the line at y = 5, so the points expected at the end can only come
    // from leaving the erased vertex out.
    const KtArray<KtGePoint3d> run =
            mpolyPoints3d({KtGePoint3d(-5, 5, 0), KtGePoint3d(5, 20, 0), KtGePoint3d(15, 5, 0)});
    const KtDbObjectId ids[] = {
            mpolyAddToModelSpace(db, new KtDb2dPolyline(KtDb::kSimplePoly2d, run)),
            mpolyAddToModelSpace(db, new KtDb3dPolyline(KtDb::kSimplePoly3d, run)),
    };
    const KtDbObjectId middles[] = {mpolyVertexId<KtDb2dPolyline>(ids[0], 1),
                                    mpolyVertexId<KtDb3dPolyline>(ids[1], 1)};
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k == 0 ? "2D" : "3D");
        // Also catches a failed setup: a polyline that could not be added has a null id, and the
        // vertex lookup then returns null too.
        ASSERT_FALSE(middles[k].isNull());
        KtDbObject *vertex = nullptr;
        // Holding the vertex open for write makes the later open inside intersectWith fail with
        // eWasOpenForWrite. The polyline itself is a separate object and can still be opened for
        // read.
        ASSERT_EQ(ktdbOpenKtDbObject(vertex, middles[k], KtDb::kForWrite), Tavo::eOk);
        KtDbObject *polyline = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(polyline, ids[k], KtDb::kForRead), Tavo::eOk);
        KtArray<KtGePoint3d> points;
        EXPECT_EQ(mp.intersectWith(KtDbEntity::cast(polyline), KtDb::kExtendNeither, points, 0, 0),
                  Tavo::eWasOpenForWrite);
        // Erased, the middle vertex no longer counts: the run is the line at y = 5.
        ASSERT_EQ(vertex->erase(true), Tavo::eOk);
        // Has to come before the second call; while still open for write, the vertex would be
        // refused again.
        ASSERT_EQ(vertex->close(), Tavo::eOk);
        points.setLogicalLength(0);
        EXPECT_EQ(mp.intersectWith(KtDbEntity::cast(polyline), KtDb::kExtendNeither, points, 0, 0),
                  Tavo::eOk);
        mpolyExpectPoints(points, {{10, 5, 0}, {0, 5, 0}});
        ASSERT_EQ(polyline->close(), Tavo::eOk);
    }
}

TEST_F(KtDbMPolygonTest, ACircleLoopIsMetOnBothHalves)
{
    KtDbMPolygon mp;
    KtDbCircle circle(KtGePoint3d(5, 5, 0), KtGeVector3d::kZAxis, 2.0);
    ASSERT_EQ(mp.appendLoopFromBoundary(&circle, true, 1e-6), Tavo::eOk);
    KtDbLine line(KtGePoint3d(5, 0, 0), KtGePoint3d(5, 10, 0));
    KtArray<KtGePoint3d> points;
    ASSERT_EQ(mp.intersectWith(&line, KtDb::kExtendNeither, points, 0, 0), Tavo::eOk);
    // The half starting at (7,5) runs over the top and comes first, so (5,7) is reported before
    // (5,3), although the line runs upwards.
    mpolyExpectPoints(points, {{5, 7, 0}, {5, 3, 0}});
}

// The area, evaluation and drawing of an MPolygon are those of its hatch.
TEST_F(KtDbMPolygonTest, AreaIsTheHatchsWithIslandsCutOut)
{
    KtDbMPolygon circle;
    EXPECT_EQ(circle.getArea(), 0.0);
    KtDbCircle boundary(KtGePoint3d(5, 5, 0), KtGeVector3d::kZAxis, 2.0);
    ASSERT_EQ(circle.appendLoopFromBoundary(&boundary, true, 1e-6), Tavo::eOk);
    // pi * 2 * 2, from the arcs. The two vertices alone would enclose no area.
    EXPECT_NEAR(circle.getArea(), 4.0 * M_PI, 1e-9);
    mpolyAddSquare(circle); // the circle becomes the island of a square drawn round it
    // The enclosing loop was added after the one it encloses, so the nesting must be worked out
    // from position and not from the order of the loops.
    EXPECT_NEAR(circle.getArea(), 100.0 - 4.0 * M_PI, 1e-9);

    // The loops carry no outermost flag: an island is known by lying inside the square,
    // whichever way it runs; a loop beside the square adds.
    for (bool clockwiseIsland : {false, true}) {
        SCOPED_TRACE(clockwiseIsland);
        KtDbMPolygon mp;
        mpolyAddSquare(mp);
        // Sides of 4, so 16 is cut from the square's 100.
        KtArray<KtGePoint2d> island = mpolyPoints({{2, 2}, {6, 2}, {6, 6}, {2, 6}});
        if (clockwiseIsland)
            island.reverse();
        ASSERT_EQ(mp.appendMPolygonLoop(island, KtArray<double>(), true, 1e-6), Tavo::eOk);
        EXPECT_NEAR(mp.getArea(), 100.0 - 16.0, 1e-9);
        // An island within the island is filled again.
        ASSERT_EQ(mp.appendMPolygonLoop(mpolyPoints({{3, 3}, {4, 3}, {4, 4}, {3, 4}}),
                                        KtArray<double>(), true, 1e-6),
                  Tavo::eOk);
        // Nesting depth decides the sign: square +100, island -16, and the unit square within the
        // island +1, which makes 85.
        EXPECT_NEAR(mp.getArea(), 100.0 - 16.0 + 1.0, 1e-9);
        ASSERT_EQ(mp.appendMPolygonLoop(mpolyPoints({{20, 0}, {25, 0}, {25, 5}, {20, 5}}),
                                        KtArray<double>(), true, 1e-6),
                  Tavo::eOk);
        // Outside all the others, the 5 by 5 loop counts in full: 110.
        EXPECT_NEAR(mp.getArea(), 100.0 - 16.0 + 1.0 + 25.0, 1e-9);
    }
}

namespace {

/// The square (0,0)-(10,10) with the island (2,2)-(6,6), hatched with user-defined lines of
/// spacing 1.
void mpolyAddHoledSquare(KtDbMPolygon &mp)
{
    // The square goes in first, which makes the island loop 1. The drawing test relies on this
    // when it looks for the island in the second recorded outline.
    mpolyAddSquare(mp);
    ASSERT_EQ(mp.appendMPolygonLoop(mpolyPoints({{2, 2}, {6, 2}, {6, 6}, {2, 6}}),
                                    KtArray<double>(), true, 1e-6),
              Tavo::eOk);
    ASSERT_EQ(mp.setPattern(KtDbHatch::kUserDefined, L"_USER"), Tavo::eOk);
    ASSERT_EQ(mp.setPatternSpace(1.0), Tavo::eOk);
}

} // namespace

TEST_F(KtDbMPolygonTest, EvaluationFillsPatternLinesAroundTheIsland)
{
    PvHatchHostScope scope;
    PvHatchWorldDraw evaluator;
    // The host is given the address of a local object, so evaluator has to live for as long as
    // hatching may use it.
    scope.host.hatchInternal.evaluator = &evaluator;
    KtDbMPolygon mp;
    mpolyAddHoledSquare(mp);
    ASSERT_EQ(mp.evaluateHatch(), Tavo::eOk);
    EXPECT_EQ(evaluator.recorder().drawHatchCalls, 1);
    const KtDbHatch *hatch = mp.hatch();
    const int n = hatch->numHatchLines();
    // Lines spaced 1 apart across a height of 10 number at least nine, wherever the first one
    // falls, and the island splits some into two pieces.
    ASSERT_GE(n, 9);
    int besideIsland = 0;
    for (int i = 0; i < n; ++i) {
        KtGePoint2d s, e;
        ASSERT_EQ(hatch->getHatchLineDataAt(i, s, e), Tavo::eOk);
        EXPECT_NEAR(s.y, e.y, 1e-12);
        EXPECT_GE(std::min(s.x, e.x), -1e-9);
        EXPECT_LE(std::max(s.x, e.x), 10.0 + 1e-9);
        // A line left uncut at y = 4 would run from x = 0 to x = 10 with its middle at (5,4),
        // inside the island, and fail here. Properly cut pieces have their middles at x = 1 and x
        // = 8.
        const KtGePoint2d mid((s.x + e.x) / 2, (s.y + e.y) / 2);
        EXPECT_FALSE(mid.x > 2 && mid.x < 6 && mid.y > 2 && mid.y < 6) << mid.x << "," << mid.y;
        if (s.y > 2 && s.y < 6)
            ++besideIsland;
    }
    // The loop above would also pass if lines at the island's height were dropped altogether; this
    // demands that their pieces beside it are there.
    EXPECT_GT(besideIsland, 0);

    // Without the graphics system's evaluator nothing is placed, and that is no failure.
    scope.host.hatchInternal.evaluator = nullptr;
    ASSERT_EQ(mp.evaluateHatch(), Tavo::eOk);
    // The lines of the first evaluation must go as well, or the hatch would keep showing a stale
    // fill.
    EXPECT_EQ(hatch->numHatchLines(), 0);
}

TEST_F(KtDbMPolygonTest, DrawingHandsTheFillToTheHatchThenDrawsTheOutlines)
{
    PvHatchHostScope scope;
    KtDbMPolygon mp;
    mpolyAddHoledSquare(mp);
    KtCmColor red;
    red.setRGB(255, 0, 0);
    ASSERT_EQ(mp.setPatternColor(red), Tavo::eOk);

    // On screen the graphics system draws the fill.
    PvHatchWorldDraw screen;
    // Makes the recorder act as a graphics system that takes the fill over, so the hatch has none
    // to draw itself.
    screen.recorder().drawsHatches = true;
    EXPECT_TRUE(mp.worldDraw(&screen));
    EXPECT_EQ(screen.recorder().drawHatchCalls, 1);
    ASSERT_EQ(screen.recorder().polylines.size(), 2u);
    for (const std::vector<KtGePoint3d> &outline : screen.recorder().polylines) {
        // Four corners and the first one repeated, which closes the outline.
        ASSERT_GE(outline.size(), 5u);
        EXPECT_TRUE(outline.front().isEqualTo(outline.back()));
    }
    EXPECT_TRUE(screen.recorder().polylines[1][0].isEqualTo(KtGePoint3d(2, 2, 0)));

    // Where it cannot (a drag), the hatch draws its own fill: a solid fill's shell with the
    // island cut out, before the outlines.
    ASSERT_EQ(mp.setPattern(KtDbHatch::kPreDefined, L"SOLID"), Tavo::eOk);
    PvHatchWorldDraw drag;
    drag.dragging = true;
    EXPECT_TRUE(mp.worldDraw(&drag));
    EXPECT_EQ(drag.recorder().drawHatchCalls, 0);
    ASSERT_EQ(drag.recorder().shells.size(), 1u);
    // Two rings of four corners joined by a bridge: ten corners, eight triangles.
    EXPECT_EQ(drag.recorder().shells[0].first, 10u);
    // Each triangle takes four entries in the face list: its corner count, 3, and then three
    // indices. The bridge explains the other numbers: both of its ends are visited twice, so 4 + 4
    // + 2 = 10 corners, and cutting a ring of 10 corners into triangles gives 10 - 2 = 8.
    EXPECT_EQ(drag.recorder().shells[0].second, 8u * 4u);
    EXPECT_EQ(drag.recorder().polylines.size(), 2u);
    EXPECT_EQ(drag.recorder().depth, 0);
}

// Only the model space of an external reference's database is known by another id: the
// reference's block.
TEST_F(KtDbMPolygonTest, HostOwnerIdNamesTheXrefBlockForItsModelSpace)
{
    KtDbDatabase xref(true, true);
    KtDbImpDatabase *imp = KtDbImpDatabase::of(&xref);
    ASSERT_NE(imp, nullptr);
    const KtDbObjectId model = imp->modelSpace();
    ASSERT_FALSE(model.isNull());
    // As long as no xref block id is set, the model space stands for itself.
    EXPECT_EQ(hostOwnerId(model), model) << "not an external reference yet";

    KtDbDatabase host(true, true);
    // The host's model space merely serves as a block id from another database; the mapping needs
    // no real reference block.
    const KtDbObjectId block = KtDbImpDatabase::of(&host)->modelSpace();
    imp->setXrefBlockId(block);
    EXPECT_EQ(hostOwnerId(model), block);
    // The paper space of the same referenced database keeps its own id.
    EXPECT_EQ(hostOwnerId(imp->paperSpace()), imp->paperSpace());
    // This is a model space as well, but its own database has no xref block id, so it is returned
    // as it came.
    EXPECT_EQ(hostOwnerId(block), block);
    EXPECT_TRUE(hostOwnerId(KtDbObjectId()).isNull());
    // host is declared after xref and so is destroyed first; without this reset xref would go on
    // holding the id of a block whose database is gone.
    imp->setXrefBlockId(KtDbObjectId());
}
