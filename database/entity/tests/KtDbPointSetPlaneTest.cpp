// The plane and normal of a small point set.

#include "KtDbPointSetPlane.h"

#include "KtGePlane.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct PointSetPlaneCase
{
    const char *name;
    std::vector<KtGePoint3d> points;
    int status;
    KtGeVector3d normal; ///< only for status 0
};

} // namespace

TEST(KtDbPointSetPlane, StatusAndNormalOfPointSets)
{
    const PointSetPlaneCase cases[] = {
            {"unit square", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, 0, {0, 0, -1}},
            {"unit square the other way round",
             {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}},
             0,
             {0, 0, -1}},
            {"mirrored square", {{0, 0, 0}, {0, 1, 0}, {-1, 1, 0}, {-1, 0, 0}}, 0, {0, 0, 1}},
            {"upright triangle", {{0, 0, 0}, {0, 2, 0}, {0, 0, 1}}, 0, {1, 0, 0}},
            {"no point", {}, 1, {}},
            {"one point", {{1, 2, 3}}, 1, {}},
            {"equal points", {{1, 2, 3}, {1, 2, 3}, {1, 2, 3}}, 1, {}},
            {"two points", {{0, 0, 0}, {1, 1, 1}}, 1, {}},
            {"collinear points", {{0, 0, 0}, {1, 1, 0}, {3, 3, 0}, {2, 2, 0}}, 1, {}},
            {"a corner off the plane", {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0.01}}, 1, {}},
    };
    for (const PointSetPlaneCase &c : cases) {
        SCOPED_TRACE(c.name);
        const unsigned count = static_cast<unsigned>(c.points.size());
        KtGeVector3d normal(7, 7, 7);
        EXPECT_EQ(geCalculateNormal(c.points.data(), count, &normal), c.status);
        if (c.status == 0) {
            EXPECT_TRUE(normal.isEqualTo(c.normal))
                    << normal.x << " " << normal.y << " " << normal.z;
            EXPECT_EQ(geCalculateNormal(c.points.data(), count, nullptr), 0);
        } else {
            EXPECT_TRUE(normal.isEqualTo(KtGeVector3d(7, 7, 7)));
        }
    }
}

TEST(KtDbPointSetPlane, PlaneIsSetOnlyWhenThePointsSpanOne)
{
    const KtGePoint3d square[4] = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
    KtGePlane plane;
    ASSERT_EQ(geCalculatePlane(square, 4, plane), 0);
    // Through the midpoint of the two extreme points on the chosen axis.
    EXPECT_TRUE(plane.isOn(KtGePoint3d(1, 1, 0)));
    EXPECT_TRUE(plane.normal().isParallelTo(KtGeVector3d::kZAxis));

    // A corner off the plane: status 1, yet the fitted plane is kept.
    const KtGePoint3d bent[4] = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 1}};
    KtGePlane fitted(KtGePoint3d(9, 9, 9), KtGeVector3d::kXAxis);
    EXPECT_EQ(geCalculatePlane(bent, 4, fitted), 1);
    EXPECT_FALSE(fitted.isOn(KtGePoint3d(9, 9, 9)));

    // No plane: untouched.
    const KtGePoint3d line[3] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    KtGePlane untouched(KtGePoint3d(9, 9, 9), KtGeVector3d::kXAxis);
    EXPECT_EQ(geCalculatePlane(line, 3, untouched), 1);
    EXPECT_TRUE(untouched.isOn(KtGePoint3d(9, 0, 0)));
    EXPECT_EQ(geCalculatePlane(nullptr, 3, untouched), 1);
}

TEST(KtDbPointSetPlane, ExactPlusZAndNotMinusZIsSnapped)
{
    // A normal within tolerance of +Z comes back as exactly +Z.
    const KtGePoint3d almost[3] = {{0, 0, 0}, {-1, 0, 1e-13}, {-1, 1, 0}};
    KtGeVector3d normal;
    ASSERT_EQ(geCalculateNormal(almost, 3, &normal), 0);
    EXPECT_EQ(normal.x, 0.0);
    EXPECT_EQ(normal.y, 0.0);
    EXPECT_EQ(normal.z, 1.0);
}
