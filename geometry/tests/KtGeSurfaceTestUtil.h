// Helpers shared by the tests of the surfaces of revolution.
#pragma once

#include "KtArray.h"
#include "KtGeContext.h"
#include "KtGeConvert.h"
#include "KtGeLinearEnt3d.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "PvGeTestSupport.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace KtGeSurfaceTest {

template <class Surface> KtGeVector3d normalAt(const Surface &surface, const KtGePoint2d &param)
{
    KtArray<KtGeVector3d> derivs;
    KtGeVector3d normal;
    surface.evalPoint(param, 0, derivs, normal);
    return normal;
}

/// The smallest distance from point to a 201 x 201 grid of parameters over [uLow, uHigh] x
/// [vLow, vHigh].
template <class Surface>
double sampledDistance(const Surface &surface, const KtGePoint3d &point, double uLow, double uHigh,
                       double vLow, double vHigh)
{
    const int n = 200;
    double best = -1.0;
    for (int i = 0; i <= n; ++i) {
        for (int j = 0; j <= n; ++j) {
            const KtGePoint2d param(uLow + (uHigh - uLow) * i / n, vLow + (vHigh - vLow) * j / n);
            const double d = point.distanceTo(surface.evalPoint(param));
            if (best < 0.0 || d < best)
                best = d;
        }
    }
    return best;
}

/// sampledDistance over the angular ranges of a sphere or torus patch.
template <class Surface> double bruteForceDistance(const Surface &surface, const KtGePoint3d &point)
{
    double su, eu, sv, ev;
    surface.getAnglesInU(su, eu);
    surface.getAnglesInV(sv, ev);
    return sampledDistance(surface, point, su, eu, sv, ev);
}

/// The closest point found for query lies on the patch, is no farther than sampled (the best of
/// a dense sample of the patch) and agrees with distanceTo.
template <class Surface>
void expectNearestOfPatch(const Surface &patch, const KtGePoint3d &query, double sampled,
                          const KtGeTol &onTol = KtGeContext::gTol)
{
    const KtGePoint3d nearest = patch.closestPointTo(query);
    EXPECT_TRUE(patch.isOn(nearest, onTol));
    EXPECT_LE(query.distanceTo(nearest), sampled + 1e-12);
    EXPECT_NEAR(patch.distanceTo(query), query.distanceTo(nearest), 1e-12);
}

/// A line against a cylinder or cone: how many points and which.
struct LineCase
{
    const char *name;
    KtGeLinearEnt3d line;
    int count;
    KtGePoint3d p1, p2;
};

/// Each case's count and points; the points not found are left at the origin.
template <class Surface, std::size_t N>
void expectLineIntersections(const Surface &surface, const LineCase (&cases)[N])
{
    for (const LineCase &c : cases) {
        SCOPED_TRACE(c.name);
        int count = -1;
        KtGePoint3d p1(9, 9, 9), p2(9, 9, 9);
        EXPECT_EQ(surface.intersectWith(c.line, count, p1, p2), c.count > 0);
        ASSERT_EQ(count, c.count);
        expectPointNear(p1, c.count > 0 ? c.p1 : KtGePoint3d::kOrigin);
        expectPointNear(p2, c.count > 1 ? c.p2 : KtGePoint3d::kOrigin);
    }
}

} // namespace KtGeSurfaceTest
