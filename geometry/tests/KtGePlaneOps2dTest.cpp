/*
 * Checks reflection across lines in the plane for points, matrices and entities. A table of lines
 * drives the point and matrix forms side by side, so both must reach the same image. The entity
 * tests then mirror a fake point that carries a z value and a real segment, which covers the step
 * from a 2D line to the 3D transformation underneath.
 */
#include "KtGeEntity2d.h"
#include "KtGeFakeEntityImp.h"
#include "KtGeLine2d.h"
#include "KtGeLineSeg2d.h"
#include "KtGeMatrix2d.h"
#include "KtGePoint2d.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct MirrorCase
{
    const char *name;
    KtGePoint2d linePoint;
    // Need not be unit length or point in a particular direction: (-3, 0) and (1, 0) describe the
    // same horizontal line.
    KtGeVector2d lineDir;
    KtGePoint2d point;
    KtGePoint2d image;
};

// The oblique line is y = x + 1, which maps (x, y) to (y - 1, x + 1), so (0, 0) goes to (-1, 1).
const MirrorCase kMirrorCases[] = {
        {"oblique", {0, 1}, {1, 1}, {0, 0}, {-1, 1}},
        {"horizontal", {5, 2}, {1, 0}, {0, 0}, {0, 4}},
        {"horizontal reversed", {5, 2}, {-3, 0}, {1, 1}, {1, 3}},
        {"vertical", {3, -7}, {0, 2}, {1, 5}, {5, 5}},
        {"downward", {0, 0}, {1, -1}, {2, 0}, {0, -2}},
        {"point on line", {0, 1}, {1, 1}, {2, 3}, {2, 3}},
        // Steep enough to leave the horizontal branch; crosses the X axis far away.
        {"nearly horizontal", {0, 1}, {1, 2e-10}, {0, 0}, {0, 2}},
};

} // namespace

TEST(KtGePlaneOps2d, PointAndMatrixMirrorAcrossLine)
{
    for (const MirrorCase &c : kMirrorCases) {
        SCOPED_TRACE(c.name);
        const KtGeLine2d line(c.linePoint, c.lineDir);

        KtGePoint2d p = c.point;
        p.mirror(line);
        EXPECT_NEAR(p.x, c.image.x, 1e-6);
        EXPECT_NEAR(p.y, c.image.y, 1e-6);

        const KtGeMatrix2d m = KtGeMatrix2d::mirroring(line);
        const KtGePoint2d q = m * c.point;
        EXPECT_NEAR(q.x, c.image.x, 1e-6);
        EXPECT_NEAR(q.y, c.image.y, 1e-6);
        // A reflection: applying it twice gives the identity.
        KtGeTol loose;
        loose.setPointTol(1e-6);
        loose.setVectorTol(1e-6);
        EXPECT_TRUE((m * m).isEqualTo(KtGeMatrix2d::kIdentity, loose));
    }
}

TEST(KtGePlaneOps2d, SetToMirroringReplacesWholeMatrix)
{
    // Starts from a translation, so any part of it that survived would shift the result away from
    // (0, 4).
    KtGeMatrix2d m = KtGeMatrix2d::translation(KtGeVector2d(10, 20));
    m.setToMirroring(KtGeLine2d(KtGePoint2d(5, 2), KtGeVector2d(1, 0)));
    const KtGePoint2d q = m * KtGePoint2d(0, 0);
    EXPECT_NEAR(q.x, 0.0, 1e-12);
    EXPECT_NEAR(q.y, 4.0, 1e-12);
}

TEST(KtGePlaneOps2d, EntityMirrorInXAxisKeepsXAndZ)
{
    // A point entity carrying z shows that the lifted mirror plane is vertical.
    KtGeFakeEntityImp imp(KtGePoint3d(1, 2, 7));
    // The 0 leaves ownership with the stack object, so the outcome can be read from imp directly.
    KtGeEntity2d entity(imp, 0);
    entity.mirror(KtGeLine2d::kXAxis);
    EXPECT_NEAR(imp.m_point.x, 1.0, 1e-12);
    EXPECT_NEAR(imp.m_point.y, -2.0, 1e-12);
    EXPECT_NEAR(imp.m_point.z, 7.0, 1e-12);
}

TEST(KtGePlaneOps2d, EntityMirrorAcrossObliqueLine)
{
    KtGeLineSeg2d seg(KtGePoint2d(0, 0), KtGePoint2d(2, 0));
    seg.mirror(KtGeLine2d(KtGePoint2d(0, 1), KtGeVector2d(1, 1)));
    EXPECT_TRUE(seg.startPoint().isEqualTo(KtGePoint2d(-1, 1), KtGeTol()))
            << seg.startPoint().x << ", " << seg.startPoint().y;
    // By the mapping for y = x + 1, the end (2, 0) goes to (0 - 1, 2 + 1) = (-1, 3).
    EXPECT_TRUE(seg.endPoint().isEqualTo(KtGePoint2d(-1, 3), KtGeTol()))
            << seg.endPoint().x << ", " << seg.endPoint().y;
}
