// Newton projection of a point onto a surface, on small analytic surfaces with known answers.
#include "GeNurbSurfaceProject.h"

#include "KtGeInterval.h"
#include "KtGeSurfaceImp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using GeNurbSurfaceProject::GeSurfaceVector;

namespace {

// Parameters on [0, 1] x [0, 1]; derivatives in the NURBS surface's order. Every evaluation is
// recorded, so a test can follow the steps.
class AnalyticSurface : public KtGeSurfaceImp
{
public:
    enum Shape { kPlane, kPolarDisc, kBowl };

    explicit AnalyticSurface(Shape shape) : m_shape(shape) {}

    KtGeImpEntity3d *copy() const override { return new AnalyticSurface(*this); }

    void getEnvelope(KtGeInterval &u, KtGeInterval &v) const override
    {
        u.set(0.0, 1.0);
        v.set(0.0, 1.0);
    }

    KtGePoint3d evalPoint(const KtGePoint2d &param) const override
    {
        KtArray<KtGeVector3d> none;
        KtGeVector3d normal;
        return evalPoint(param, 0, none, normal);
    }

    using KtGeSurfaceImp::evalPoint;

    KtGePoint3d evalPoint(const KtGePoint2d &param, int n, KtArray<KtGeVector3d> &derivs,
                          KtGeVector3d &normal) const override
    {
        trail.push_back(param);
        const double u = param.x, v = param.y;
        KtGePoint3d p;
        KtGeVector3d su, sv, suu, suv, svv;
        switch (m_shape) {
        case kPlane:
            p.set(u, v, 0);
            su.set(1, 0, 0);
            sv.set(0, 1, 0);
            break;
        case kPolarDisc:
            p.set(u * std::cos(v), u * std::sin(v), 0);
            su.set(std::cos(v), std::sin(v), 0);
            sv.set(-u * std::sin(v), u * std::cos(v), 0);
            suv.set(-std::sin(v), std::cos(v), 0);
            svv.set(-u * std::cos(v), -u * std::sin(v), 0);
            break;
        case kBowl:
            p.set(u, v, 0.5 * u * u + 0.3 * u * v + 0.2 * v * v);
            su.set(1, 0, u + 0.3 * v);
            sv.set(0, 1, 0.3 * u + 0.4 * v);
            suu.set(0, 0, 1);
            suv.set(0, 0, 0.3);
            svv.set(0, 0, 0.4);
            break;
        }
        const KtGeVector3d cross = su.crossProduct(sv);
        normal = cross.length() > 1e-300 ? cross / cross.length() : KtGeVector3d();
        derivs.setLogicalLength(0);
        if (n >= 1)
            derivs.append(su);
        if (n >= 2)
            derivs.append(suu);
        if (n >= 1)
            derivs.append(sv);
        if (n >= 2) {
            derivs.append(svv);
            derivs.append(suv);
        }
        return p;
    }

    mutable std::vector<KtGePoint2d> trail;

private:
    Shape m_shape;
};

GeSurfaceVector vectorOn(const AnalyticSurface &surface, double u, double v)
{
    GeSurfaceVector vector;
    vector.setSurface(&surface);
    vector.setParam(KtGePoint2d(u, v));
    return vector;
}

double stepLength(const KtGePoint2d &a, const KtGePoint2d &b)
{
    return std::hypot(b.x - a.x, b.y - a.y);
}

} // namespace

TEST(GeNurbSurfaceProject, PlaneConvergesInOneNewtonStep)
{
    // The foot lies within a fifth of the range of the start, so the first step is not capped.
    AnalyticSurface plane(AnalyticSurface::kPlane);
    GeSurfaceVector vector = vectorOn(plane, 0.5, 0.5);
    const KtGePoint3d target(0.4, 0.65, 2.0);
    EXPECT_TRUE(vector.relax(target, false));
    EXPECT_NEAR(vector.param().x, 0.4, 1e-12);
    EXPECT_NEAR(vector.param().y, 0.65, 1e-12);
    // The start and the answer, each evaluated once.
    EXPECT_EQ(plane.trail.size(), 2u);
    vector.prepare_data(2);
    EXPECT_LT(vector.normal().crossProduct(target - vector.point()).length(), 1e-10);

    // A target on the surface finishes without a step.
    plane.trail.clear();
    GeSurfaceVector onSurface = vectorOn(plane, 0.25, 0.75);
    EXPECT_TRUE(onSurface.relax(KtGePoint3d(0.25, 0.75, 0.0), false));
    EXPECT_EQ(plane.trail.size(), 1u);
}

TEST(GeNurbSurfaceProject, CurvedSurfaceFootOfPerpendicular)
{
    // Straight above a point of the bowl along its normal, from a start some way off, in both
    // modes.
    AnalyticSurface bowl(AnalyticSurface::kBowl);
    KtArray<KtGeVector3d> derivs;
    KtGeVector3d normal;
    const KtGePoint3d foot = bowl.evalPoint(KtGePoint2d(0.6, 0.35), 1, derivs, normal);
    const KtGePoint3d target = foot + normal * 0.4;
    for (bool robust : {false, true}) {
        SCOPED_TRACE(robust ? "robust" : "Newton first");
        GeSurfaceVector vector = vectorOn(bowl, 0.4, 0.5);
        EXPECT_TRUE(vector.relax(target, robust));
        EXPECT_NEAR(vector.param().x, 0.6, 1e-8);
        EXPECT_NEAR(vector.param().y, 0.35, 1e-8);
    }
}

TEST(GeNurbSurfaceProject, StepsAreCappedAndTheParameterIsNotClamped)
{
    // The foot lies at u = 5, far outside [0, 1].
    AnalyticSurface plane(AnalyticSurface::kPlane);
    GeSurfaceVector vector = vectorOn(plane, 0.5, 0.5);
    EXPECT_TRUE(vector.relax(KtGePoint3d(5.0, 0.5, 1.0), false));
    EXPECT_NEAR(vector.param().x, 5.0, 1e-9);
    EXPECT_NEAR(vector.param().y, 0.5, 1e-9);

    // Five first-stage steps of a fifth of the range, then robust steps of at most a tenth.
    ASSERT_GT(plane.trail.size(), 7u);
    for (size_t k = 1; k <= 5; ++k)
        EXPECT_NEAR(stepLength(plane.trail[k - 1], plane.trail[k]), 0.2, 1e-12) << k;
    for (size_t k = 6; k < plane.trail.size(); ++k)
        EXPECT_LE(stepLength(plane.trail[k - 1], plane.trail[k]), 0.1 + 1e-12) << k;
}

TEST(GeNurbSurfaceProject, PoleEndsTheRobustStageWithFalse)
{
    // At u = 0 the polar disc's Sv vanishes: no normal, no frame.
    AnalyticSurface disc(AnalyticSurface::kPolarDisc);
    GeSurfaceVector vector = vectorOn(disc, 0.0, 0.3);
    KtGeVector3d normal, derivs[2];
    EXPECT_EQ(vector.normals(normal, derivs), -1);
    EXPECT_FALSE(GeNurbSurfaceProject::svec_robust_relax(vector, KtGePoint3d(0.5, 0.5, 1.0)));
    EXPECT_FALSE(vector.relax(KtGePoint3d(0.5, 0.5, 1.0), false));
    EXPECT_EQ(vector.param(), KtGePoint2d(0.0, 0.3));

    GeSurfaceVector unbound;
    EXPECT_FALSE(unbound.relax(KtGePoint3d(1, 2, 3), false));
}

TEST(GeNurbSurfaceProject, FrameDerivativesMatchFiniteDifferences)
{
    AnalyticSurface bowl(AnalyticSurface::kBowl);
    const double u = 0.4, v = 0.7, h = 1e-6;
    KtGeVector3d t, dtdu, dtdv, b, dbdu, dbdv;
    GeSurfaceVector at = vectorOn(bowl, u, v);
    ASSERT_TRUE(at.UV_vecs(t, dtdu, dtdv, b, dbdu, dbdv));
    EXPECT_NEAR(t.length(), 1.0, 1e-12);
    EXPECT_NEAR(b.length(), 1.0, 1e-12);
    EXPECT_NEAR(t.dotProduct(b), 0.0, 1e-12);

    // b is built unnormalised from N × t, so its derivatives are those of N × t.
    auto frame = [&](double uu, double vv, KtGeVector3d &tt, KtGeVector3d &nt) {
        KtGeVector3d a, c, bb, d, e;
        GeSurfaceVector there = vectorOn(bowl, uu, vv);
        ASSERT_TRUE(there.UV_vecs(tt, a, c, bb, d, e));
        there.prepare_data(2);
        nt = there.normal().crossProduct(tt);
    };
    KtGeVector3d tPlusU, tMinusU, tPlusV, tMinusV, nPlusU, nMinusU, nPlusV, nMinusV;
    frame(u + h, v, tPlusU, nPlusU);
    frame(u - h, v, tMinusU, nMinusU);
    frame(u, v + h, tPlusV, nPlusV);
    frame(u, v - h, tMinusV, nMinusV);
    const double tol = 1e-6;
    EXPECT_LT((dtdu - (tPlusU - tMinusU) / (2 * h)).length(), tol);
    EXPECT_LT((dtdv - (tPlusV - tMinusV) / (2 * h)).length(), tol);
    EXPECT_LT((dbdu - (nPlusU - nMinusU) / (2 * h)).length(), tol);
    EXPECT_LT((dbdv - (nPlusV - nMinusV) / (2 * h)).length(), tol);
}
