// Default behaviour of the surface implementation base.
#include "KtGeSurfaceImp.h"

#include "KtGeCurve3dImp.h"
#include "KtGeInterval.h"
#include "KtGePlaneImp.h"

#include <gtest/gtest.h>

namespace {

// A surface that supplies only what every concrete surface must.
class BareSurface : public KtGeSurfaceImp
{
public:
    // The copy is allocated with new, so the caller has to delete it.
    KtGeImpEntity3d *copy() const override { return new BareSurface(*this); }

    void getEnvelope(KtGeInterval &, KtGeInterval &) const override {}

    // The constant z of 7 tells an evaluated point apart from the base's fallback to the origin.
    // The using declaration below keeps the base overloads with derivatives visible, which this
    // override would otherwise hide.
    KtGePoint3d evalPoint(const KtGePoint2d &param) const override
    {
        return KtGePoint3d(param.x, param.y, 7.0);
    }

    using KtGeSurfaceImp::evalPoint;
};

// A curve whose closest point to anything is one fixed point.
class FixedPointCurve : public KtGeCurve3dImp
{
public:
    explicit FixedPointCurve(const KtGePoint3d &p) : m_p(p) {}

    KtGeImpEntity3d *copy() const override { return new FixedPointCurve(*this); }

    bool isEqualTo(const KtGeImpEntity3d &, const KtGeTol &) const override { return false; }

    KtGeImpEntity3d &transformBy(const KtGeMatrix3d &) override { return *this; }

    KtGeCurve3dImp &reverseParam() override { return *this; }

    KtGeCurve3dImp &setInterval() override { return *this; }

    bool setInterval(const KtGeInterval &) override { return false; }

    bool isPeriodic(double &) const override { return false; }

    bool isDegenerate(KtGe::EntityId &, const KtGeTol &) const override { return false; }

    bool isDegenerate(KtGeImpEntity3d *&, const KtGeTol &) const override { return false; }

    using KtGeCurve3dImp::closestPointTo;

    // Ignores the query point and tolerance, so a test fixes each curve's distance simply by
    // choosing m_p.
    KtGePoint3d closestPointTo(const KtGePoint3d &, const KtGeTol &) const override { return m_p; }

private:
    KtGePoint3d m_p;
};

} // namespace

TEST(KtGeSurfaceImp, BaseQueriesFallBackToOriginAndFalse)
{
    BareSurface s;
    // A 3-4-5 point: its distance to the origin is exactly 5, which ties distanceTo to the origin
    // that closestPointTo returns.
    const KtGePoint3d q(3.0, 4.0, 0.0);
    KtGePoint2d param(9.0, 9.0);
    EXPECT_FALSE(s.isOn(q));
    EXPECT_FALSE(s.isOn(q, param));
    EXPECT_EQ(param, KtGePoint2d(9.0, 9.0));
    EXPECT_EQ(s.paramOf(q), KtGePoint2d(0.0, 0.0));
    EXPECT_EQ(s.closestPointTo(q), KtGePoint3d::kOrigin);
    EXPECT_DOUBLE_EQ(s.distanceTo(q), 5.0);

    // The base projection evaluates the (empty) closest parameter and always succeeds.
    KtGePoint3d projected;
    // Here paramOf gives (0, 0), and BareSurface evaluates that to (0, 0, 7), however far away the
    // query is.
    EXPECT_TRUE(s.project(KtGePoint3d(1e6, 1e6, 1e6), projected));
    EXPECT_EQ(projected, KtGePoint3d(0.0, 0.0, 7.0));

    // One entry is put in beforehand: the base evaluation must neither clear nor extend the array,
    // although two derivatives are asked for.
    KtArray<KtGeVector3d> derivs;
    derivs.append(KtGeVector3d(1.0, 2.0, 3.0));
    EXPECT_EQ(s.evalPoint(KtGePoint2d(1.0, 1.0), 2, derivs), KtGePoint3d::kOrigin);
    ASSERT_EQ(derivs.length(), 1);
    EXPECT_EQ(derivs[0], KtGeVector3d(1.0, 2.0, 3.0));
}

TEST(KtGeSurfaceImp, NormalFlagIsToggledCopiedAndCompared)
{
    BareSurface a;
    a.reverseNormal();
    EXPECT_TRUE(a.isNormalReversed());
    BareSurface b(a);
    EXPECT_TRUE(b.isNormalReversed());
    BareSurface c;
    c = a;
    EXPECT_TRUE(c.isNormalReversed());
    // Toggling a back must not affect b and c, which hold their own flag.
    a.reverseNormal();
    EXPECT_FALSE(a.isNormalReversed());

    // With tolerances this large no geometric difference could matter, so the inequality below can
    // come from the normal flag alone.
    KtGeTol loose;
    loose.setPointTol(1e6);
    loose.setVectorTol(1e6);
    EXPECT_FALSE(a.isEqualTo(b, loose));
    EXPECT_TRUE(b.isEqualTo(c));
}

TEST(KtGeSurfaceImp, ClosestPointToBoundaryPicksEarliestNearest)
{
    const KtGePoint3d q(0.0, 0.0, 0.0);
    FixedPointCurve far(KtGePoint3d(5.0, 0.0, 0.0));
    FixedPointCurve nearA(KtGePoint3d(0.0, 2.0, 0.0));
    FixedPointCurve nearB(KtGePoint3d(2.0, 0.0, 0.0));

    // With no boundary curve at all the answer is the origin, not the query point (1, 1, 1).
    KtGeCurve3dImp *none[4] = {nullptr, nullptr, nullptr, nullptr};
    EXPECT_EQ(KtGeSurfaceImp::closestPointToBoundary(KtGePoint3d(1.0, 1.0, 1.0), none),
              KtGePoint3d::kOrigin);

    // The null slot is skipped. The distances from q are then 5, 2 and 2, and the tie goes to the
    // lower index, so nearA's (0, 2, 0) wins over nearB's (2, 0, 0).
    KtGeCurve3dImp *curves[4] = {nullptr, &far, &nearA, &nearB};
    EXPECT_EQ(KtGeSurfaceImp::closestPointToBoundary(q, curves), KtGePoint3d(0.0, 2.0, 0.0));
}
