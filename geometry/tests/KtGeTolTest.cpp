/*
 * Pins the default point and vector tolerances, on a new object and on the shared global one, and
 * checks that each setter leaves the other value alone. It then checks the perpendicular that
 * ortho_vector picks, unit length included.
 */
#include "KtGeTol.h"

#include "KtGeContext.h"
#include "KtGeVector3d.h"

#include <gtest/gtest.h>

TEST(KtGeTol, DefaultsAndSetters)
{
    KtGeTol tol;
    EXPECT_EQ(tol.pointTol(), 1e-10);
    EXPECT_EQ(tol.vectorTol(), 1e-12);
    EXPECT_EQ(KtGeContext::gTol.pointTol(), 1e-10);
    EXPECT_EQ(KtGeContext::gTol.vectorTol(), 1e-12);

    tol.setPointTol(0.5);
    EXPECT_EQ(tol.pointTol(), 0.5);
    EXPECT_EQ(tol.vectorTol(), 1e-12);
    tol.setVectorTol(0.25);
    EXPECT_EQ(tol.pointTol(), 0.5);
    EXPECT_EQ(tol.vectorTol(), 0.25);
}

TEST(KtGeContext, OrthoVector)
{
    EXPECT_EQ(KtGeContext::gOrthoVector, &ortho_vector);

    struct Case
    {
        const char *name;
        KtGeVector3d in;
        KtGeVector3d expected;
    };

    // The limit is 1/64 = 0.015625. For (0.01, 0, 1) the answer is Y × in = (1, 0, -0.01); for
    // (0.02, 0, 1) it is Z × in = (0, 0.02, 0), normalised to (0, 1, 0).
    const Case cases[] = {
            {"along z", {0, 0, 5}, {1, 0, 0}},
            {"along x", {1, 0, 0}, {0, 1, 0}},
            {"zero normalises to z first", {0, 0, 0}, {1, 0, 0}},
            {"x just below 1/64 stays in XZ", {0.01, 0, 1}, {1, 0, -0.01}},
            {"x above 1/64 goes to XY", {0.02, 0, 1}, {0, 1, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtGeVector3d out;
        ortho_vector(c.in, out);
        EXPECT_TRUE(out.isEqualTo(c.expected.normal(), KtGeTol()))
                << out.x << " " << out.y << " " << out.z;
        EXPECT_TRUE(out.isUnitLength());
        EXPECT_NEAR(out.dotProduct(c.in), 0.0, 1e-12);
    }
}
