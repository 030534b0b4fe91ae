// The associative update of each dimension kind: given where the references say the points are
// now, the dimension moves onto them and keeps its look, or, in dissociate mode, loses the
// references whose points moved.

#include "KtDb2LineAngularDimension.h"
#include "KtDb3PointAngularDimension.h"
#include "KtDbAlignedDimension.h"
#include "KtDbArc.h"
#include "KtDbCircle.h"
#include "KtDbDiametricDimension.h"
#include "KtDbDimAssoc.h"
#include "KtDbDimensionImp.h"
#include "KtDbFullSubentPath.h"
#include "KtDbLeader.h"
#include "KtDbLine.h"
#include "KtDbMLeader.h"
#include "KtDbOrdinateDimension.h"
#include "KtDbPointRef.h"
#include "KtDbRadialDimension.h"
#include "KtDbRadialDimensionLarge.h"
#include "KtDbRotatedDimension.h"
#include "PvDimAssocHostTest.h"
#include "PvDimensionTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// Absolute tolerance applied to each coordinate by expectNear. Tests that compare angles or
// trigonometric results pass their own value instead.
constexpr double kKindTol = 1e-9;
constexpr double kKindPi = 3.141592653589793;

/// A reference that names one entity of the drawing; its point is whatever the test hands to
/// the update, so only the slot it fills matters.
class KindTestRef : public KtDbPointRef
{
public:
    explicit KindTestRef(const KtDbObjectId &id) : m_id(id) {}

    Tavo::ErrorStatus evalPoint(KtGePoint3d &point) const override
    {
        // Gives the origin whatever entity is named. The tests pass positions in the points array,
        // so an update that evaluated the reference instead would pull every tied point to (0, 0,
        // 0).
        point = KtGePoint3d();
        return Tavo::eOk;
    }

    // Appends one path holding just the stored id and a default subentity id; entries already in
    // the array stay. This id is how a test's circle or arc becomes known to the update: the
    // radial tests hand over only a centre point, yet expect the radius of the entity named here.
    Tavo::ErrorStatus getEntities(KtArray<KtDbFullSubentPath> &paths, bool) const override
    {
        KtDbObjectIdArray ids;
        ids.append(m_id);
        paths.append(KtDbFullSubentPath(ids, KtDbSubentId()));
        return Tavo::eOk;
    }

    // The reference reports its geometry as present at all times, so a slot that empties in a
    // dissociate test was emptied because its point moved.
    bool isGeomErased() const override { return false; }

    bool isXrefObj(KtDbObjectIdArray &, KtDbObjectIdArray &, bool) const override { return false; }

    Tavo::ErrorStatus updateXrefSubentPath() override { return Tavo::eOk; }

    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *, KtDbDatabase *) const override
    {
        return Tavo::eOk;
    }

    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *, KtDbDatabase *) override { return Tavo::eOk; }

    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *, KtDbDatabase *) const override
    {
        return Tavo::eOk;
    }

    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *, KtDbDatabase *) override { return Tavo::eOk; }

private:
    KtDbObjectId m_id;
};

void expectNear(const KtGePoint3d &actual, const KtGePoint3d &expected, double tol = kKindTol)
{
    // EXPECT_NEAR does not stop the test, so one call reports each coordinate that is off.
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

// Fixture for the direct calls: each test builds a dimension in memory, fills slots of assoc and
// passes the new points to the update itself. The points array is indexed by slot, and entries of
// empty slots are left at the default point.
class KtDbDimAssocKindUpdateTest : public PvDimensionTest
{
protected:
    void SetUp() override
    {
        PvDimensionTest::SetUp();
        addStandard();
        // Appended after the base set-up and the standard records are in place. Its own
        // coordinates play no part, since references to it yield no useful point; it only supplies
        // a valid entity id.
        lineId = appendToModelSpace(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0)));
    }

    /// Fills the slots with references to geometry (the line unless told otherwise).
    void occupy(std::initializer_list<int> slots, const KtDbObjectId &id = KtDbObjectId())
    {
        for (int slot : slots) {
            // A null id selects the line. Each slot gets its own reference object. A failed ASSERT
            // here leaves only this helper, so the calling test still runs on.
            ASSERT_EQ(assoc.setPointRef(slot, new KindTestRef(id.isNull() ? lineId : id)),
                      Tavo::eOk);
        }
    }

    /// No slot changed since the last call; the dimension's picture was not touched.
    static void forgetWrites(KtDbDimension *dim)
    {
        KtDbDimensionImp::of(dim)->setRecomputeFlag(false);
    }

    // Tells something only after forgetWrites has cleared the flag on the same dimension; from
    // then on, a set flag means that a setter ran during the update.
    static bool written(KtDbDimension *dim) { return KtDbDimensionImp::of(dim)->recomputeFlag(); }

    /// Ties slots 2 and 3 of target to the line as a rotation line of the given type.
    void tieRotationLine(KtDbDimAssoc &target, KtDbDimAssoc::RotatedDimType type)
    {
        // The asserts return from this helper alone, which is why callers wrap it in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_EQ(target.setRotatedDimType(type), Tavo::eOk);
        ASSERT_EQ(target.setPointRef(2, new KindTestRef(lineId)), Tavo::eOk);
        ASSERT_EQ(target.setPointRef(3, new KindTestRef(lineId)), Tavo::eOk);
    }

    // Entity that occupy and tieRotationLine refer to unless a test brings a circle or an arc.
    KtDbObjectId lineId;
    // New for each test, because GoogleTest builds a fixture object per test. Tests that loop over
    // cases and change slots declare a local association, so that one case cannot affect the next.
    KtDbDimAssoc assoc;
};

// ---- Rotated and aligned ----

TEST_F(KtDbDimAssocKindUpdateTest, AlignedKeepsTheDimensionLineDistanceAndAngleFromPoint2)
{
    // The dimension line point lies 5 to the left of the direction from point 1 to point 2, level
    // with point 2. After the update that direction is +y and its left is -x, so from (0, 10) the
    // same offset gives (-5, 10).
    KtDbAlignedDimension dim(KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0), KtGePoint3d(10, 5, 0));
    occupy({0, 1});
    KtGePoint3d points[4] = {KtGePoint3d(0, 0, 0), KtGePoint3d(0, 10, 0)};
    EXPECT_EQ(assoc.updateDimension(&dim, points, true), Tavo::eOk);
    expectNear(dim.xLine1Point(), KtGePoint3d(0, 0, 0));
    expectNear(dim.xLine2Point(), KtGePoint3d(0, 10, 0));
    expectNear(dim.dimLinePoint(), KtGePoint3d(-5, 10, 0));
}

// Points equal to the stored ones must cause no setter call at all, since even writing the same
// value would mark the dimension for recomputing.
TEST_F(KtDbDimAssocKindUpdateTest, LinearPointsUnchangedWriteNothing)
{
    KtDbRotatedDimension rotated(0.0, KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0),
                                 KtGePoint3d(10, 5, 0));
    KtDbAlignedDimension aligned(KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0),
                                 KtGePoint3d(10, 5, 0));
    occupy({0, 1});
    for (KtDbDimension *dim :
         {static_cast<KtDbDimension *>(&rotated), static_cast<KtDbDimension *>(&aligned)}) {
        SCOPED_TRACE(dim->isA()->name());
        forgetWrites(dim);
        KtGePoint3d points[4] = {KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0)};
        // updateDimension is overloaded by dimension class, and the loop variable has only the
        // base type. The address tells which object it is, so the call can go through the exact
        // type.
        const Tavo::ErrorStatus es = dim == &rotated
                                             ? assoc.updateDimension(&rotated, points, true)
                                             : assoc.updateDimension(&aligned, points, true);
        EXPECT_EQ(es, Tavo::eOk);
        EXPECT_FALSE(written(dim));
    }
}

// Both points shift by (3, 4), so the update treats it as a move of the whole dimension: the
// dimension line point goes from (10, 5) to (13, 9) and the text from (4, 6) to (7, 10).
TEST_F(KtDbDimAssocKindUpdateTest, LinearPointsMovedByOneVectorMoveTheWholeDimension)
{
    KtDbRotatedDimension dim(0.0, KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0),
                             KtGePoint3d(10, 5, 0));
    ASSERT_EQ(dim.setTextPosition(KtGePoint3d(4, 6, 0)), Tavo::eOk);
    // Makes the text count as placed by hand. Without it the text would be at its default place
    // and the expected position below would not test the carrying over.
    dim.useSetTextPosition();
    occupy({0, 1});
    KtGePoint3d points[4] = {KtGePoint3d(3, 4, 0), KtGePoint3d(13, 4, 0)};
    EXPECT_EQ(assoc.updateDimension(&dim, points, true), Tavo::eOk);
    expectNear(dim.xLine1Point(), KtGePoint3d(3, 4, 0));
    expectNear(dim.xLine2Point(), KtGePoint3d(13, 4, 0));
    expectNear(dim.dimLinePoint(), KtGePoint3d(13, 9, 0));
    expectNear(dim.textPosition(), KtGePoint3d(7, 10, 0));
}

// Slots 2 and 3 give the direction of the rotation line, here from (0, 0) to (0, 1), an angle of
// pi/2. The parallel type takes that angle as the rotation; the perpendicular type adds a quarter
// turn and gives pi.
TEST_F(KtDbDimAssocKindUpdateTest, RotationFollowsTheRotationLineByType)
{
    struct Case
    {
        const char *name;
        KtDbDimAssoc::RotatedDimType type;
        double stored;
        double expected;
    };

    const Case cases[] = {
            {"parallel", KtDbDimAssoc::kUnknown, 0.0, kKindPi / 2},
            {"perpendicular", KtDbDimAssoc::kPerpendicular, 0.0, kKindPi},
            // -pi/2 and the line's 3pi/2 reduce alike: not rewritten.
            {"same after reduction", KtDbDimAssoc::kPerpendicular, -kKindPi, -kKindPi}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtDbDimAssoc rotationAssoc;
        ASSERT_NO_FATAL_FAILURE(tieRotationLine(rotationAssoc, c.type));
        KtDbRotatedDimension dim(c.stored, KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0),
                                 KtGePoint3d(10, 5, 0));
        // Read back from the dimension, so the exact comparison below holds against what it
        // reports and not against the constructor argument.
        const double before = dim.rotation();
        forgetWrites(&dim);
        KtGePoint3d points[4] = {KtGePoint3d(), KtGePoint3d(), KtGePoint3d(0, 0, 0),
                                 KtGePoint3d(0, 1, 0)};
        EXPECT_EQ(rotationAssoc.updateDimension(&dim, points, true), Tavo::eOk);
        // The exact comparison of doubles is intended: only the last row has the same expression
        // in both columns. Its stored -pi and the computed pi are one full turn apart, so the
        // direction is the same and the update must leave the value alone.
        if (c.stored == c.expected) {
            EXPECT_EQ(dim.rotation(), before);
            EXPECT_FALSE(written(&dim));
        } else {
            EXPECT_NEAR(dim.rotation(), c.expected, 1e-12);
        }
        // Slots 0 and 1 are empty: nothing else moves.
        expectNear(dim.xLine1Point(), KtGePoint3d(0, 0, 0));
        expectNear(dim.dimLinePoint(), KtGePoint3d(10, 5, 0));
    }
}

// The text sits at 3 of 9, a third of the way along, and 1 above the dimension line at y = 5. With
// the span stretched to 18 the third falls at x = 6, and the height of 1 keeps y at 6.
TEST_F(KtDbDimAssocKindUpdateTest, RotatedTextBetweenKeepsItsFractionAndOffset)
{
    KtDbRotatedDimension dim(0.0, KtGePoint3d(0, 0, 0), KtGePoint3d(9, 0, 0), KtGePoint3d(9, 5, 0));
    ASSERT_EQ(dim.setTextPosition(KtGePoint3d(3, 6, 0)), Tavo::eOk);
    dim.useSetTextPosition();
    occupy({0, 1});
    KtGePoint3d points[4] = {KtGePoint3d(0, 0, 0), KtGePoint3d(18, 0, 0)};
    EXPECT_EQ(assoc.updateDimension(&dim, points, true), Tavo::eOk);
    expectNear(dim.xLine2Point(), KtGePoint3d(18, 0, 0));
    expectNear(dim.dimLinePoint(), KtGePoint3d(18, 5, 0));
    expectNear(dim.textPosition(), KtGePoint3d(6, 6, 0));
}

TEST_F(KtDbDimAssocKindUpdateTest, RotatedWithOnlySlot1FollowsThatPointAlone)
{
    // With slot 0 empty, point 1 is neither compared nor moved. The dimension line was 5 above
    // point 2, so when that point goes to (20, 2) the line goes to y = 7.
    KtDbRotatedDimension dim(0.0, KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0),
                             KtGePoint3d(10, 5, 0));
    occupy({1});
    KtGePoint3d points[4] = {KtGePoint3d(), KtGePoint3d(20, 2, 0)};
    EXPECT_EQ(assoc.updateDimension(&dim, points, true), Tavo::eOk);
    expectNear(dim.xLine1Point(), KtGePoint3d(0, 0, 0));
    expectNear(dim.xLine2Point(), KtGePoint3d(20, 2, 0));
    // Point 1 now lies nearer to the dimension line, which keeps its offset from it.
    expectNear(dim.dimLinePoint(), KtGePoint3d(20, 7, 0));
}

// Slot 0 still agrees with the dimension and stays. Slot 1 says (12, 0) against the stored (10, 0)
// and is dropped. Slots 2 and 3 act as a pair: their line stands at pi/2 while the rotation is 0,
// so both go.
TEST_F(KtDbDimAssocKindUpdateTest, LinearDissociateDropsMovedReferencesOnly)
{
    KtDbRotatedDimension dim(0.0, KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0),
                             KtGePoint3d(10, 5, 0));
    occupy({0, 1, 2, 3});
    KtGePoint3d points[4] = {KtGePoint3d(0, 0, 0), KtGePoint3d(12, 0, 0), KtGePoint3d(0, 0, 0),
                             KtGePoint3d(0, 1, 0)};
    EXPECT_EQ(assoc.updateDimension(&dim, points, false), Tavo::eOk);
    EXPECT_NE(assoc.pointRef(0), nullptr);
    EXPECT_EQ(assoc.pointRef(1), nullptr);
    EXPECT_EQ(assoc.pointRef(2), nullptr);
    EXPECT_EQ(assoc.pointRef(3), nullptr);
    // The flag must follow the slots: 1 is the value left when slot 0 is the only one filled.
    EXPECT_EQ(assoc.assocFlag(), 1);
    // Dissociating changes the association only; the dimension keeps its old point and rotation.
    expectNear(dim.xLine2Point(), KtGePoint3d(10, 0, 0));
    EXPECT_EQ(dim.rotation(), 0.0);
}

// With the trans-spatial setting, a rotated dimension ignores the height difference of 3 and is
// not written, while an aligned one compares full 3D points, sees a shift of -3 in z and moves as
// a whole, its dimension line point included.
TEST_F(KtDbDimAssocKindUpdateTest, TransSpatialRotatedComparesInThePlaneAndAlignedAsStored)
{
    ASSERT_EQ(assoc.setTransSpatial(true), Tavo::eOk);
    occupy({0, 1});
    // The references give model points at z 0; the dimensions lie at z 3.
    KtGePoint3d rotatedPoints[4] = {KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0)};
    KtDbRotatedDimension rotated(0.0, KtGePoint3d(0, 0, 3), KtGePoint3d(10, 0, 3),
                                 KtGePoint3d(10, 5, 3));
    // Cleared before the call, so that the flag checked afterwards can only come from the update.
    forgetWrites(&rotated);
    EXPECT_EQ(assoc.updateDimension(&rotated, rotatedPoints, true), Tavo::eOk);
    EXPECT_FALSE(written(&rotated));
    expectNear(rotated.xLine1Point(), KtGePoint3d(0, 0, 3));

    KtGePoint3d alignedPoints[4] = {KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0)};
    KtDbAlignedDimension aligned(KtGePoint3d(0, 0, 3), KtGePoint3d(10, 0, 3),
                                 KtGePoint3d(10, 5, 3));
    EXPECT_EQ(assoc.updateDimension(&aligned, alignedPoints, true), Tavo::eOk);
    expectNear(aligned.xLine1Point(), KtGePoint3d(0, 0, 0));
    expectNear(aligned.dimLinePoint(), KtGePoint3d(10, 5, 0));
}

TEST_F(KtDbDimAssocKindUpdateTest, KindUpdatesRefuseNullArguments)
{
    KtGePoint3d points[4];
    KtDbRotatedDimension rotated;
    // The cast is needed to pick one overload, as a bare nullptr would fit several pointer types.
    EXPECT_EQ(assoc.updateDimension(static_cast<KtDbRotatedDimension *>(nullptr), points, true),
              Tavo::eInvalidInput);
    // Here the dimension is valid and only the point array is null; both arguments are checked.
    EXPECT_EQ(assoc.updateDimension(&rotated, nullptr, true), Tavo::eInvalidInput);
    EXPECT_EQ(assoc.updateDimension(static_cast<KtDbRadialDimension *>(nullptr), points, true),
              Tavo::eInvalidInput);
    EXPECT_EQ(assoc.updateDimension(static_cast<KtDbOrdinateDimension *>(nullptr), points, true),
              Tavo::eInvalidInput);
    EXPECT_EQ(assoc.updateDimLineAndTextLocation(static_cast<KtDbAlignedDimension *>(nullptr),
                                                 points, points),
              Tavo::eInvalidInput);
    KtGePoint3d out;
    // The first argument is the array of current points. The out point also serves as the input
    // arc and text positions, which does not matter as the call is refused.
    EXPECT_EQ(assoc.calculate3PointAngDimArcLocation(nullptr, out, out, points,
                                                     KtGeVector3d::kZAxis, out, out),
              Tavo::eInvalidInput);
}

// ---- Radial, large radial, diametric ----

TEST_F(KtDbDimAssocKindUpdateTest, RadialTiedAtTheCentreFollowsTheRadius)
{
    const KtDbObjectId circle =
            appendToModelSpace(new KtDbCircle(KtGePoint3d(0, 0, 0), KtGeVector3d::kZAxis, 10.0));
    // Both modes expect the same result: a changed radius around an unmoved centre is not a moved
    // reference, so dissociate mode also follows it and keeps the slot.
    for (bool update : {true, false}) {
        SCOPED_TRACE(update ? "update" : "dissociate");
        KtDbDimAssoc centreAssoc;
        ASSERT_EQ(centreAssoc.setPointRef(1, new KindTestRef(circle)), Tavo::eOk);
        KtDbRadialDimension dim(KtGePoint3d(0, 0, 0), KtGePoint3d(3, 4, 0), 1.0);
        const KtGePoint3d text(4, 5, 0);
        ASSERT_EQ(dim.setTextPosition(text), Tavo::eOk);
        dim.useSetTextPosition();
        KtGePoint3d points[4] = {KtGePoint3d(), KtGePoint3d(0, 0, 0)};
        EXPECT_EQ(centreAssoc.updateDimension(&dim, points, update), Tavo::eOk);
        expectNear(dim.chordPoint(), KtGePoint3d(6, 8, 0));
        expectNear(dim.center(), KtGePoint3d(0, 0, 0));
        EXPECT_NE(centreAssoc.pointRef(1), nullptr);
        // With the centre in place, text placed by hand stays where it was even though the chord
        // point moved.
        expectNear(dim.textPosition(), text);
        // The caller's points stay as given.
        expectNear(points[0], KtGePoint3d());
    }
}

// Centre (1, 1) plus 10 along (0.6, 0.8) puts the chord point at (7, 9), a shift of (4, 5) from
// (3, 4). Because the centre moved, the text takes the same shift, from (4, 5) to (8, 10).
TEST_F(KtDbDimAssocKindUpdateTest, RadialCentreMovedAndEnlargedCarriesTheText)
{
    const KtDbObjectId circle =
            appendToModelSpace(new KtDbCircle(KtGePoint3d(1, 1, 0), KtGeVector3d::kZAxis, 10.0));
    KtDbRadialDimension dim(KtGePoint3d(0, 0, 0), KtGePoint3d(3, 4, 0), 1.0);
    ASSERT_EQ(dim.setTextPosition(KtGePoint3d(4, 5, 0)), Tavo::eOk);
    dim.useSetTextPosition();
    occupy({1}, circle);
    KtGePoint3d points[4] = {KtGePoint3d(), KtGePoint3d(1, 1, 0)};
    EXPECT_EQ(assoc.updateDimension(&dim, points, true), Tavo::eOk);
    expectNear(dim.center(), KtGePoint3d(1, 1, 0));
    expectNear(dim.chordPoint(), KtGePoint3d(7, 9, 0));
    expectNear(dim.textPosition(), KtGePoint3d(8, 10, 0));
    // Carrying the text along must not turn it back into default-placed text.
    EXPECT_FALSE(dim.isUsingDefaultTextPosition());
}

// Both slots are tied and both points shift by (2, 0), so the radius stays 5 and the dimension
// takes the two points as given.
TEST_F(KtDbDimAssocKindUpdateTest, RadialCircleMovedTranslatesTheDimension)
{
    KtDbRadialDimension dim(KtGePoint3d(0, 0, 0), KtGePoint3d(3, 4, 0), 1.0);
    occupy({0, 1});
    KtGePoint3d points[4] = {KtGePoint3d(5, 4, 0), KtGePoint3d(2, 0, 0)};
    EXPECT_EQ(assoc.updateDimension(&dim, points, true), Tavo::eOk);
    expectNear(dim.center(), KtGePoint3d(2, 0, 0));
    expectNear(dim.chordPoint(), KtGePoint3d(5, 4, 0));
}

// The chord point agrees with the stored one and keeps its reference, while the centre is off by
// (1, 0) and loses its own. The dimension itself stays put.
TEST_F(KtDbDimAssocKindUpdateTest, RadialDissociateDropsTheMovedCentre)
{
    KtDbRadialDimension dim(KtGePoint3d(0, 0, 0), KtGePoint3d(3, 4, 0), 1.0);
    occupy({0, 1});
    KtGePoint3d points[4] = {KtGePoint3d(3, 4, 0), KtGePoint3d(1, 0, 0)};
    EXPECT_EQ(assoc.updateDimension(&dim, points, false), Tavo::eOk);
    EXPECT_EQ(assoc.pointRef(1), nullptr);
    EXPECT_NE(assoc.pointRef(0), nullptr);
    expectNear(dim.center(), KtGePoint3d(0, 0, 0));
    expectNear(dim.chordPoint(), KtGePoint3d(3, 4, 0));
}

// A diametric dimension stores two opposite chord points and no centre, so both are rebuilt from
// the circle: (1, 0) plus and minus 10 along (0.6, 0.8) gives (7, 8) and (-5, -8).
TEST_F(KtDbDimAssocKindUpdateTest, DiametricTiedAtTheCentreSpansTheNewDiameter)
{
    const KtDbObjectId circle =
            appendToModelSpace(new KtDbCircle(KtGePoint3d(1, 0, 0), KtGeVector3d::kZAxis, 10.0));
    KtDbDiametricDimension dim(KtGePoint3d(3, 4, 0), KtGePoint3d(-3, -4, 0), 1.0);
    occupy({1}, circle);
    KtGePoint3d points[4] = {KtGePoint3d(), KtGePoint3d(1, 0, 0)};
    EXPECT_EQ(assoc.updateDimension(&dim, points, true), Tavo::eOk);
    expectNear(dim.chordPoint(), KtGePoint3d(7, 8, 0));
    expectNear(dim.farChordPoint(), KtGePoint3d(-5, -8, 0));
}

// The dimension starts with its centre at (0, 0), midway between its chord points, and a radius of
// 5. The first case changes only the radius and is followed; the second changes only the centre
// and drops the reference.
TEST_F(KtDbDimAssocKindUpdateTest, DiametricDissociateKeepsAResizeButDropsAPlainMove)
{
    struct Case
    {
        const char *name;
        KtGePoint3d centre;
        double radius;
        bool dropped;
    };

    const Case cases[] = {{"resized in place", KtGePoint3d(0, 0, 0), 10.0, false},
                          {"moved", KtGePoint3d(2, 0, 0), 5.0, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const KtDbObjectId circle =
                appendToModelSpace(new KtDbCircle(c.centre, KtGeVector3d::kZAxis, c.radius));
        KtDbDimAssoc centreAssoc;
        ASSERT_EQ(centreAssoc.setPointRef(1, new KindTestRef(circle)), Tavo::eOk);
        KtDbDiametricDimension dim(KtGePoint3d(3, 4, 0), KtGePoint3d(-3, -4, 0), 1.0);
        KtGePoint3d points[4] = {KtGePoint3d(), c.centre};
        EXPECT_EQ(centreAssoc.updateDimension(&dim, points, false), Tavo::eOk);
        // Compares two booleans, so one line covers both the kept and the dropped case.
        EXPECT_EQ(centreAssoc.pointRef(1) == nullptr, c.dropped);
        if (c.dropped) {
            expectNear(dim.chordPoint(), KtGePoint3d(3, 4, 0));
        } else {
            expectNear(dim.chordPoint(), KtGePoint3d(6, 8, 0));
            expectNear(dim.farChordPoint(), KtGePoint3d(-6, -8, 0));
        }
    }
}

// The centre moves by (1, 1), and the override centre and jog point move by the same vector. The
// chord point is rebuilt from the arc's radius: (1, 1) plus 10 along (0.6, 0.8) is (7, 9). The
// extension arc takes the arc's own angles, 0.25 and 1.5.
TEST_F(KtDbDimAssocKindUpdateTest, LargeRadialOnAnArcTakesItsAnglesAndMovesJogWithTheCentre)
{
    const KtDbObjectId arc = appendToModelSpace(new KtDbArc(KtGePoint3d(1, 1, 0), 10.0, 0.25, 1.5));
    KtDbRadialDimensionLarge dim(KtGePoint3d(0, 0, 0), KtGePoint3d(3, 4, 0), KtGePoint3d(-5, 0, 0),
                                 KtGePoint3d(-2, 2, 0), 0.7);
    occupy({1}, arc);
    KtGePoint3d points[4] = {KtGePoint3d(), KtGePoint3d(1, 1, 0)};
    EXPECT_EQ(assoc.updateDimension(&dim, points, true), Tavo::eOk);
    EXPECT_NEAR(dim.extArcStartAngle(), 0.25, 1e-12);
    EXPECT_NEAR(dim.extArcEndAngle(), 1.5, 1e-12);
    expectNear(dim.center(), KtGePoint3d(1, 1, 0));
    expectNear(dim.chordPoint(), KtGePoint3d(7, 9, 0));
    expectNear(dim.overrideCenter(), KtGePoint3d(-4, 1, 0));
    expectNear(dim.jogPoint(), KtGePoint3d(-1, 3, 0));
    // The text was never placed by hand, and the update must not make it so.
    EXPECT_TRUE(dim.isUsingDefaultTextPosition());
}

// ---- Angular and arc length ----

TEST_F(KtDbDimAssocKindUpdateTest, ThreePointArcKeepsItsShareOfTheOpenedAngle)
{
    // The constructor takes the vertex first, whereas the slots run leg 1, leg 2, vertex. The arc
    // point starts at radius 5 and 45 degrees, half of the 90 degree opening. Leg 2 then turns to
    // 135 degrees, so half is 67.5 degrees at the same radius, about (1.913, 4.619).
    KtDb3PointAngularDimension dim(KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0),
                                   KtGePoint3d(0, 10, 0),
                                   KtGePoint3d(3.5355339059327378, 3.5355339059327373, 0));
    occupy({0, 1, 2});
    KtGePoint3d points[4] = {KtGePoint3d(10, 0, 0), KtGePoint3d(-10, 10, 0), KtGePoint3d(0, 0, 0)};
    EXPECT_EQ(assoc.updateDimension(&dim, points, true), Tavo::eOk);
    expectNear(dim.xLine2Point(), KtGePoint3d(-10, 10, 0));
    expectNear(dim.arcPoint(), KtGePoint3d(1.9134171618254492, 4.619397662556434, 0), 1e-12);
}

// Text inside the angle keeps its share of the opening: 30 of 90 degrees becomes 45 of 135. Text
// outside keeps its angular distance from the nearer leg: 10 degrees past the end leg moves from
// 100 to 145, and 10 before the start leg stays at -10, as that leg does not turn.
TEST_F(KtDbDimAssocKindUpdateTest, AngularTextOutsideKeepsItsDistanceBeyondTheLeg)
{
    const KtGePoint3d current[3] = {KtGePoint3d(10, 0, 0), KtGePoint3d(0, 10, 0),
                                    KtGePoint3d(0, 0, 0)};
    const KtGePoint3d referenced[3] = {KtGePoint3d(10, 0, 0), KtGePoint3d(-10, 10, 0),
                                       KtGePoint3d(0, 0, 0)};
    const double deg = kKindPi / 180;

    struct Case
    {
        const char *name;
        double textAngle;
        double expected;
    };

    const Case cases[] = {{"beyond the start leg", -10 * deg, -10 * deg},
                          {"beyond the end leg", 100 * deg, 145 * deg},
                          {"inside", 30 * deg, 45 * deg}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const KtGePoint3d text(6 * std::cos(c.textAngle), 6 * std::sin(c.textAngle), 0);
        KtGePoint3d arc;
        KtGePoint3d newText;
        // The arguments are the current points, arc point and text, then the referenced points and
        // the normal; the last two receive the results. No dimension object is involved.
        ASSERT_EQ(assoc.calculate3PointAngDimArcLocation(current, KtGePoint3d(5, 0, 0), text,
                                                         referenced, KtGeVector3d::kZAxis, arc,
                                                         newText),
                  Tavo::eOk);
        expectNear(newText, KtGePoint3d(6 * std::cos(c.expected), 6 * std::sin(c.expected), 0));
        // The arc point lies on the start leg, a share of 0, so it stays there however far the
        // other leg opens.
        expectNear(arc, KtGePoint3d(5, 0, 0));
    }
}

// The legs at -30 and 30 degrees enclose the direction 0, where a reduced angle wraps from 360
// back to 0. The sweep has to come out as 60 degrees, not 300. The arc point is halfway, and with
// the second leg at 60 the sweep is 90, so halfway is -30 + 45 = 15 degrees.
TEST_F(KtDbDimAssocKindUpdateTest, AngularLegsAcrossTheXAxisSweepFromTheRightLeg)
{
    const double deg = kKindPi / 180;
    // Point at the given angle in radians and distance from the vertex at the origin.
    const auto at = [](double angle, double radius) {
        return KtGePoint3d(radius * std::cos(angle), radius * std::sin(angle), 0);
    };
    const KtGePoint3d current[3] = {at(-30 * deg, 10), at(30 * deg, 10), KtGePoint3d(0, 0, 0)};
    const KtGePoint3d referenced[3] = {at(-30 * deg, 10), at(60 * deg, 10), KtGePoint3d(0, 0, 0)};
    KtGePoint3d arc;
    KtGePoint3d text;
    ASSERT_EQ(assoc.calculate3PointAngDimArcLocation(current, at(0, 5), at(0, 6), referenced,
                                                     KtGeVector3d::kZAxis, arc, text),
              Tavo::eOk);
    expectNear(arc, at(15 * deg, 5));
    expectNear(text, at(15 * deg, 6));
}

// All three points shift by (1, 2), so the arc point and text take that shift directly, with no
// share of an angle to work out.
TEST_F(KtDbDimAssocKindUpdateTest, AngularUniformMoveShiftsOnlyArcAndText)
{
    KtDb3PointAngularDimension dim(KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0),
                                   KtGePoint3d(0, 10, 0), KtGePoint3d(3, 3, 0));
    ASSERT_EQ(dim.setTextPosition(KtGePoint3d(4, 4, 0)), Tavo::eOk);
    dim.useSetTextPosition();
    const KtGePoint3d current[4] = {KtGePoint3d(10, 0, 0), KtGePoint3d(0, 10, 0),
                                    KtGePoint3d(0, 0, 0)};
    const KtGePoint3d referenced[4] = {KtGePoint3d(11, 2, 0), KtGePoint3d(1, 12, 0),
                                       KtGePoint3d(1, 2, 0)};
    EXPECT_EQ(assoc.updateDimLineAndTextLocation(&dim, current, referenced), Tavo::eOk);
    expectNear(dim.arcPoint(), KtGePoint3d(4, 5, 0));
    expectNear(dim.textPosition(), KtGePoint3d(5, 6, 0));
    // This helper writes only the arc point and text; the vertex and legs stay at their old
    // values, so a caller has to set those itself.
    expectNear(dim.centerPoint(), KtGePoint3d(0, 0, 0));
}

// A leg point that coincides with the vertex has no direction, so the new opening cannot be
// measured. The arc point and text then take only the vertex's shift of (1, 1), giving (4, 4) and
// (5, 3).
TEST_F(KtDbDimAssocKindUpdateTest, AngularLegOnTheVertexFollowsTheVertexOnly)
{
    const KtGePoint3d current[3] = {KtGePoint3d(10, 0, 0), KtGePoint3d(0, 10, 0),
                                    KtGePoint3d(0, 0, 0)};
    const KtGePoint3d referenced[3] = {KtGePoint3d(1, 1, 0), KtGePoint3d(0, 10, 0),
                                       KtGePoint3d(1, 1, 0)};
    KtGePoint3d arc;
    KtGePoint3d text;
    ASSERT_EQ(assoc.calculate3PointAngDimArcLocation(current, KtGePoint3d(3, 3, 0),
                                                     KtGePoint3d(4, 2, 0), referenced,
                                                     KtGeVector3d::kZAxis, arc, text),
              Tavo::eOk);
    expectNear(arc, KtGePoint3d(4, 4, 0));
    expectNear(text, KtGePoint3d(5, 3, 0));
}

TEST_F(KtDbDimAssocKindUpdateTest, TwoLineArcStaysInItsQuadrant)
{
    // Line 1 from (10,0) to (0,0), line 2 from (0,10) to (0,0): the arc lies where line 1
    // reversed and line 2 reversed meet, in the quadrant x < 0, y < 0.
    KtDb2LineAngularDimension dim(KtGePoint3d(10, 0, 0), KtGePoint3d(0, 0, 0),
                                  KtGePoint3d(0, 10, 0), KtGePoint3d(0, 0, 0),
                                  KtGePoint3d(-3.5355339059327378, -3.5355339059327373, 0));
    occupy({0, 1, 2, 3});
    // Line 2 turns to run from (-10,10) through the vertex: the quadrant opens to 135 degrees.
    KtGePoint3d points[4] = {KtGePoint3d(10, 0, 0), KtGePoint3d(0, 0, 0), KtGePoint3d(-10, 10, 0),
                             KtGePoint3d(0, 0, 0)};
    EXPECT_EQ(assoc.updateDimension(&dim, points, true), Tavo::eOk);
    expectNear(dim.xLine2Start(), KtGePoint3d(-10, 10, 0));
    const KtGePoint3d arc = dim.arcPoint();
    // The distance from the vertex is kept while the angle changes. It is checked on its own so
    // that a failure shows which of the two went wrong.
    EXPECT_NEAR(std::hypot(arc.x, arc.y), 5.0, 1e-9);
    // Halfway through the new 135 degrees from the reversed first line.
    EXPECT_NEAR(std::atan2(arc.y, arc.x), -5 * kKindPi / 8, 1e-9);
}

TEST_F(KtDbDimAssocKindUpdateTest, TwoLineWithParallelNewLinesMovesNothing)
{
    KtDb2LineAngularDimension dim(KtGePoint3d(10, 0, 0), KtGePoint3d(0, 0, 0),
                                  KtGePoint3d(0, 10, 0), KtGePoint3d(0, 0, 0),
                                  KtGePoint3d(3, 3, 0));
    occupy({0, 1, 2, 3});
    KtGePoint3d points[4] = {KtGePoint3d(10, 0, 0), KtGePoint3d(0, 0, 0), KtGePoint3d(0, 5, 0),
                             KtGePoint3d(10, 5, 0)};
    EXPECT_EQ(assoc.updateDimension(&dim, points, true), Tavo::eOk);
    expectNear(dim.arcPoint(), KtGePoint3d(3, 3, 0));
}

// ---- Ordinate and leaders ----

TEST_F(KtDbDimAssocKindUpdateTest, OrdinateHorizontalRotationTurnsAgainstTheLine)
{
    struct Case
    {
        const char *name;
        KtDbDimAssoc::RotatedDimType type;
        double expected;
    };

    const Case cases[] = {{"type 0", KtDbDimAssoc::kUnknown, 5.759586531581287},
                          {"type 1", KtDbDimAssoc::kPerpendicular, 240 * kKindPi / 180}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtDbDimAssoc rotationAssoc;
        ASSERT_NO_FATAL_FAILURE(tieRotationLine(rotationAssoc, c.type));
        KtDbOrdinateDimension dim(true, KtGePoint3d(5, 5, 0), KtGePoint3d(5, 10, 0));
        KtGePoint3d points[4] = {KtGePoint3d(), KtGePoint3d(), KtGePoint3d(0, 0, 0),
                                 KtGePoint3d(std::cos(kKindPi / 6), std::sin(kKindPi / 6), 0)};
        EXPECT_EQ(rotationAssoc.updateDimension(&dim, points, true), Tavo::eOk);
        EXPECT_NEAR(dim.horizontalRotation(), c.expected, 1e-12);
    }
}

// The feature moves by (3, 4) from (5, 5). An x datum passes only the x part to its leader end,
// from (5, 10) to (8, 10), and a y datum only the y part, to (5, 14). With text placed by hand the
// leader end stays.
TEST_F(KtDbDimAssocKindUpdateTest, OrdinateLeaderEndFollowsTheFeatureAlongItsAxis)
{
    struct Case
    {
        const char *name;
        bool xAxis;
        bool userText;
        KtGePoint3d leaderEnd;
    };

    const Case cases[] = {{"x datum", true, false, KtGePoint3d(8, 10, 0)},
                          {"y datum", false, false, KtGePoint3d(5, 14, 0)},
                          {"user-placed text", true, true, KtGePoint3d(5, 10, 0)}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtDbDimAssoc featureAssoc;
        // In an ordinate association slot 1 is the feature point; slot 0 is the origin.
        ASSERT_EQ(featureAssoc.setPointRef(1, new KindTestRef(lineId)), Tavo::eOk);
        KtDbOrdinateDimension dim(c.xAxis, KtGePoint3d(5, 5, 0), KtGePoint3d(5, 10, 0));
        if (c.userText) {
            ASSERT_EQ(dim.setTextPosition(KtGePoint3d(6, 11, 0)), Tavo::eOk);
            dim.useSetTextPosition();
        }
        KtGePoint3d points[4] = {KtGePoint3d(), KtGePoint3d(8, 9, 0)};
        EXPECT_EQ(featureAssoc.updateDimension(&dim, points, true), Tavo::eOk);
        expectNear(dim.definingPoint(), KtGePoint3d(8, 9, 0));
        expectNear(dim.leaderEndPoint(), c.leaderEnd);
    }
}

// In update mode the origin takes the referenced (2, 1). In dissociate mode it differs from the
// stored (0, 0), so the reference is dropped and the origin kept.
TEST_F(KtDbDimAssocKindUpdateTest, OrdinateOriginFollowsOrLosesItsReference)
{
    for (bool update : {true, false}) {
        SCOPED_TRACE(update ? "update" : "dissociate");
        KtDbDimAssoc originAssoc;
        ASSERT_EQ(originAssoc.setPointRef(0, new KindTestRef(lineId)), Tavo::eOk);
        KtDbOrdinateDimension dim(true, KtGePoint3d(5, 5, 0), KtGePoint3d(5, 10, 0));
        KtGePoint3d points[4] = {KtGePoint3d(2, 1, 0)};
        EXPECT_EQ(originAssoc.updateDimension(&dim, points, update), Tavo::eOk);
        expectNear(dim.origin(), update ? KtGePoint3d(2, 1, 0) : KtGePoint3d(0, 0, 0));
        EXPECT_EQ(originAssoc.pointRef(0) == nullptr, !update);
    }
}

// Slot 0 ties the arrow, which is the first vertex. Only that vertex moves; the last one, checked
// below, stays at (10, 5).
TEST_F(KtDbDimAssocKindUpdateTest, LeaderArrowFollowsItsGeometryAndMultileadersAreLeftAlone)
{
    KtDbLeader leader;
    ASSERT_TRUE(leader.appendVertex(KtGePoint3d(0, 0, 0)));
    ASSERT_TRUE(leader.appendVertex(KtGePoint3d(5, 5, 0)));
    ASSERT_TRUE(leader.appendVertex(KtGePoint3d(10, 5, 0)));
    occupy({0});
    KtGePoint3d points[4] = {KtGePoint3d(1, 2, 0)};
    EXPECT_EQ(assoc.updateDimension(&leader, points, true), Tavo::eOk);
    expectNear(leader.firstVertex(), KtGePoint3d(1, 2, 0));
    expectNear(leader.lastVertex(), KtGePoint3d(10, 5, 0));

    KtDbMLeader mleader;
    // A multileader is refused with its own status even though slot 0 is filled, so callers can
    // tell it from bad input.
    EXPECT_EQ(assoc.updateDimension(&mleader, points, true), Tavo::eNotImplementedYet);
}

// ---- Through the command watcher ----

class KtDbDimAssocKindCommandTest : public PvDimAssocHostTest
{};

// Runs the whole path: nothing here calls updateDimension or supplies points. The positions come
// from real references to the lines' start points, and the update is set off by the end of the
// command.
TEST_F(KtDbDimAssocKindCommandTest, RotatedDimensionFollowsItsLinesWhenTheCommandEnds)
{
    addStandard();
    // The lines start at the dimension's two points and run down to y = -5, so a reference that
    // took the wrong end would show in the result.
    const KtDbObjectId first = addLine(KtGePoint3d(0, 0, 0), KtGePoint3d(0, -5, 0));
    const KtDbObjectId second = addLine(KtGePoint3d(10, 0, 0), KtGePoint3d(10, -5, 0));
    const KtDbObjectId dimId = appendToModelSpace(new KtDbRotatedDimension(
            0.0, KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0), KtGePoint3d(10, 5, 0)));
    // Creates the association with slot 0 on the start of the first line; slot 1 is filled
    // separately below.
    const KtDbObjectId assocId = tie(dimId, first, 0);
    {
        KtDbDimAssoc *assoc = nullptr;
        ASSERT_EQ(ktdbOpenObjectAs(assocId, assoc, KtDb::kForWrite), Tavo::eOk);
        KtDbOsnapPointRef *ref = startOf({second});
        ASSERT_EQ(assoc->setPointRef(1, ref), Tavo::eOk);
        // Closed within its own block, so the test no longer holds the association open when the
        // watcher does its work.
        ASSERT_EQ(assoc->close(), Tavo::eOk);
    }

    KtDbLine *line = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(second, line, KtDb::kForWrite), Tavo::eOk);
    // Moves the start of the second line from (10, 0) to (16, 0), while the first line stays. The
    // dimension line keeps its height of 5 and follows point 2 to (16, 5).
    ASSERT_EQ(line->transformBy(KtGeMatrix3d::translation(KtGeVector3d(6, 0, 0))), Tavo::eOk);
    // The line is closed before the command ends, so the watcher meets it in its final, moved
    // state.
    ASSERT_EQ(line->close(), Tavo::eOk);
    watcher.commandEnded(L"MOVE");

    KtDbRotatedDimension *dim = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(dimId, dim, KtDb::kForRead), Tavo::eOk);
    expectNear(dim->xLine1Point(), KtGePoint3d(0, 0, 0));
    expectNear(dim->xLine2Point(), KtGePoint3d(16, 0, 0));
    expectNear(dim->dimLinePoint(), KtGePoint3d(16, 5, 0));
    EXPECT_EQ(dim->close(), Tavo::eOk);
    // Following the geometry must not cost the dimension its association.
    EXPECT_TRUE(isTied(dimId));
}

} // namespace
