/*
 * Checks two intersector classes, curve against surface and surface against surface, on one shared
 * set of planes and a line. Each is built over operands that stay owned by the test, and getters
 * must hand back the addresses of those same objects. Result queries are then called with
 * recognisable values in their output arguments, and the tests expect zero counts, null curves and
 * unchanged arguments. Further tests cover default construction, set, copying and equality, where
 * operands count and tolerance does not.
 */
#include "KtGeCurve2d.h"
#include "KtGeCurve3d.h"
#include "KtGeCurveSurfInt.h"
#include "KtGeLine3d.h"
#include "KtGeMatrix3d.h"
#include "KtGePlane.h"
#include "KtGePointOnCurve3d.h"
#include "KtGePointOnSurface.h"
#include "KtGeSurfSurfInt.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A line along Z crossing the XY plane at (1, 2, 0).
struct CrossingLineAndPlane
{
    KtGeLine3d line{KtGePoint3d(1, 2, -5), KtGeVector3d(0, 0, 1)};
    KtGePlane plane{KtGePoint3d::kOrigin, KtGeVector3d(0, 0, 1)};
    // The YZ plane, at right angles to plane, serves as the operand that must compare unequal.
    KtGePlane otherPlane{KtGePoint3d::kOrigin, KtGeVector3d(1, 0, 0)};
};

// The 1e-3 lets a test recognise that its own tolerance reached the object.
KtGeTol looseTol()
{
    KtGeTol tol;
    tol.setPointTol(1e-3);
    return tol;
}

} // namespace

TEST(KtGeCurveSurfInt, HoldsOperandsAndReportsNoResults)
{
    // The fixture is declared before the intersector and so outlives it, which matters because the
    // intersector refers to these operands by address.
    const CrossingLineAndPlane f;
    const KtGeCurveSurfInt csi(f.line, f.plane, looseTol());
    EXPECT_EQ(csi.type(), KtGe::kCurveSurfInt);
    EXPECT_EQ(csi.curve(), &f.line);
    EXPECT_EQ(csi.surface(), &f.plane);
    EXPECT_DOUBLE_EQ(csi.tolerance().pointTol(), 1e-3);
    EXPECT_FALSE(csi.isOn(KtGePoint3d(1, 2, 0)));

    // No query touches the error it is given.
    KtGe::KtGeIntersectError error = KtGe::kXXUnknown;
    EXPECT_EQ(csi.numIntPoints(error), 0);
    EXPECT_TRUE(csi.intPoint(0, error).isEqualTo(KtGePoint3d::kOrigin));

    // These starting values differ from zero, so a query that cleared its outputs would be
    // noticed.
    double curveParam = 7.0;
    KtGePoint2d surfaceParams(3, 4);
    csi.getIntParams(0, curveParam, surfaceParams, error);
    EXPECT_DOUBLE_EQ(curveParam, 7.0);
    EXPECT_DOUBLE_EQ(surfaceParams.x, 3.0);
    EXPECT_DOUBLE_EQ(surfaceParams.y, 4.0);

    KtGePointOnCurve3d poc(f.line, 2.5);
    csi.getPointOnCurve(0, poc, error);
    EXPECT_DOUBLE_EQ(poc.parameter(), 2.5);
    KtGePointOnSurface pos(f.plane, KtGePoint2d(5, 6));
    csi.getPointOnSurface(0, pos, error);
    EXPECT_DOUBLE_EQ(pos.parameter().x, 5.0);

    // Two different enumerators are used, so swapping or resetting them would show.
    KtGe::csiConfig lower = KtGe::kXIn, higher = KtGe::kXOut;
    bool smooth = true;
    csi.getIntConfigs(0, lower, higher, smooth, error);
    EXPECT_EQ(lower, KtGe::kXIn);
    EXPECT_EQ(higher, KtGe::kXOut);
    EXPECT_TRUE(smooth);
    EXPECT_EQ(error, KtGe::kXXUnknown);
}

TEST(KtGeCurveSurfInt, DefaultSetAndCopy)
{
    const CrossingLineAndPlane f;
    KtGeCurveSurfInt csi;
    EXPECT_EQ(csi.curve(), nullptr);
    EXPECT_EQ(csi.surface(), nullptr);
    EXPECT_DOUBLE_EQ(csi.tolerance().pointTol(), KtGeContext::gTol.pointTol());

    KtGeCurveSurfInt &same = csi.set(f.line, f.plane, looseTol());
    EXPECT_EQ(&same, &csi);
    EXPECT_EQ(csi.curve(), &f.line);

    // Copies share the operands, they do not copy them.
    const KtGeCurveSurfInt copy(csi);
    EXPECT_EQ(copy.curve(), &f.line);
    EXPECT_DOUBLE_EQ(copy.tolerance().pointTol(), 1e-3);
    KtGeCurveSurfInt assigned;
    assigned = csi;
    EXPECT_EQ(assigned.surface(), &f.plane);
}

TEST(KtGeCurveSurfInt, EqualityFollowsOperandsNotTolerance)
{
    const CrossingLineAndPlane f;
    // A separate object with the same geometry: equality with b below shows that operands are
    // compared by value, not by address.
    const KtGePlane samePlane(KtGePoint3d::kOrigin, KtGeVector3d(0, 0, 1));
    const KtGeCurveSurfInt a(f.line, f.plane);
    const KtGeCurveSurfInt b(f.line, samePlane, looseTol());
    const KtGeCurveSurfInt c(f.line, f.otherPlane);
    EXPECT_TRUE(a.isEqualTo(b));
    EXPECT_FALSE(a.isEqualTo(c));
    // Set operands against null ones must give false without dereferencing the nulls; two default
    // objects, null on both sides, are equal.
    EXPECT_FALSE(a.isEqualTo(KtGeCurveSurfInt()));
    EXPECT_TRUE(KtGeCurveSurfInt().isEqualTo(KtGeCurveSurfInt()));
    // Another entity type is unequal even though it holds the same plane.
    EXPECT_FALSE(a.isEqualTo(KtGeSurfSurfInt(f.plane, f.plane)));
}

TEST(KtGeSurfSurfInt, HoldsOperandsAndReportsNoResults)
{
    const CrossingLineAndPlane f;
    const KtGeSurfSurfInt ssi(f.plane, f.otherPlane, looseTol());
    EXPECT_EQ(ssi.type(), KtGe::kSurfSurfInt);
    EXPECT_EQ(ssi.surface1(), &f.plane);
    EXPECT_EQ(ssi.surface2(), &f.otherPlane);
    EXPECT_DOUBLE_EQ(ssi.tolerance().pointTol(), 1e-3);

    KtGe::KtGeIntersectError error = KtGe::kXXUnknown;
    // Index 0 is already past the end here, as the count is 0, and the calls below must still
    // return a defined fallback.
    EXPECT_EQ(ssi.numResults(error), 0);
    EXPECT_EQ(ssi.intCurve(0, false, error), nullptr);
    EXPECT_EQ(ssi.intParamCurve(0, false, true, error), nullptr);
    EXPECT_TRUE(ssi.intPoint(0, error).isEqualTo(KtGePoint3d::kOrigin));
    EXPECT_EQ(ssi.getDimension(0, error), 0);
    EXPECT_EQ(ssi.getType(0, error), KtGe::kSSITransverse);

    KtGePoint2d p1(1, 1), p2(2, 2);
    ssi.getIntPointParams(0, p1, p2, error);
    EXPECT_DOUBLE_EQ(p1.x, 1.0);
    EXPECT_DOUBLE_EQ(p2.y, 2.0);

    KtGe::ssiConfig l1 = KtGe::kSSIIn, r1 = KtGe::kSSIOut, l2 = KtGe::kSSICoincident,
                    r2 = KtGe::kSSIIn;
    KtGe::ssiType kind = KtGe::kSSITangent;
    int dim = 9;
    ssi.getIntConfigs(0, l1, r1, l2, r2, kind, dim, error);
    EXPECT_EQ(l1, KtGe::kSSIIn);
    EXPECT_EQ(r2, KtGe::kSSIIn);
    EXPECT_EQ(kind, KtGe::kSSITangent);
    EXPECT_EQ(dim, 9);
    EXPECT_EQ(error, KtGe::kXXUnknown);
}

TEST(KtGeSurfSurfInt, EqualityFollowsOperandsNotTolerance)
{
    const CrossingLineAndPlane f;
    const KtGeSurfSurfInt a(f.plane, f.otherPlane);
    const KtGeSurfSurfInt b(f.plane, f.otherPlane, looseTol());
    // Operand order is part of equality: the same two planes exchanged are a different
    // intersection.
    const KtGeSurfSurfInt swapped(f.otherPlane, f.plane);
    EXPECT_TRUE(a.isEqualTo(b));
    EXPECT_FALSE(a.isEqualTo(swapped));

    KtGeSurfSurfInt set;
    EXPECT_EQ(set.surface1(), nullptr);
    EXPECT_EQ(&set.set(f.plane, f.otherPlane), &set);
    EXPECT_TRUE(set.isEqualTo(a));
    const KtGeSurfSurfInt copy(set);
    EXPECT_EQ(copy.surface2(), &f.otherPlane);
}
