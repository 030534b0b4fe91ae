/*
 * Checks how a polygon region is built from rectangles and point lists, clipped against another
 * region, transformed, copied and rounded to device points. Most tests read their result through
 * pointsOf, which flattens the clip arrays into one list of pairs to compare with a literal. Those
 * literals depend on vertex order: a rectangle runs left-top, left-bottom, right-bottom,
 * right-top. The tests build their own regions and share no state.
 */
#include "CGrPolygonRegion.h"

#include "KtGeMatrix3d.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// getClipData yields one flat point array plus one count per contour, so the number of points is
// the sum of the counts: counts {4, 3} would mean seven points. The pairs are copied out, so a
// result stays valid when the region changes later.
std::vector<std::pair<int, int>> pointsOf(CGrPolygonRegion &r,
                                          std::vector<unsigned> *counts = nullptr)
{
    tagPOINT *points = nullptr;
    unsigned *c = nullptr;
    unsigned n = 0;
    r.getClipData(&points, &c, &n);
    std::vector<std::pair<int, int>> result;
    unsigned total = 0;
    for (unsigned i = 0; i < n; ++i) {
        total += c[i];
        if (counts)
            counts->push_back(c[i]);
    }
    for (unsigned i = 0; i < total; ++i)
        result.emplace_back(points[i].x, points[i].y);
    return result;
}

using Points = std::vector<std::pair<int, int>>;

} // namespace

TEST(CGrPolygonRegion, CreateFromRect)
{
    CGrPolygonRegion r(kPolygonRegion);
    EXPECT_TRUE(r.createFromRect(0, 0, 10, 5, kPolygonRegion, 0));
    EXPECT_EQ(pointsOf(r), (Points{{0, 0}, {0, 5}, {10, 5}, {10, 0}}));
    EXPECT_EQ(r.getType(), CGrPolygonRegion::kPolygons);
    CGrDCRect box;
    r.getRegionBox(box);
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.top, 0);
    EXPECT_EQ(box.right, 10);
    EXPECT_EQ(box.bottom, 5);
    EXPECT_TRUE(r.isRectangle());
    EXPECT_FALSE(r.isNull());

    // A box cached before a change is not handed out after it.
    KtGeMatrix3d shift;
    r.transformBy(shift.setToTranslation(KtGeVector3d(100, 0, 0)));
    r.getRegionBox(box);
    EXPECT_EQ(box.left, 100);
}

TEST(CGrPolygonRegion, DisjointIntersectionHidesEverything)
{
    CGrPolygonRegion a(kPolygonRegion);
    CGrPolygonRegion b(kPolygonRegion);
    a.createFromRect(0, 0, 10, 10, kPolygonRegion);
    b.createFromRect(20, 20, 30, 30, kPolygonRegion);
    // The squares share no area, yet the result is not an empty region but one contour of four
    // points at the origin. A region without contours restricts nothing when clipped with, so an
    // empty result would mean the opposite of hiding everything.
    a.clip(b, kRegionAnd);
    std::vector<unsigned> counts;
    EXPECT_EQ(pointsOf(a, &counts), (Points{{0, 0}, {0, 0}, {0, 0}, {0, 0}}));
    EXPECT_EQ(counts, (std::vector<unsigned>{4}));
    EXPECT_EQ(a.getType(), CGrPolygonRegion::kSinglePoint);
    EXPECT_FALSE(a.isNull());
}

TEST(CGrPolygonRegion, RegionWithoutContoursRestrictsNothing)
{
    for (OperateMode mode : {kRegionDiff, kRegionAnd, kRegionXor, kRegionOr}) {
        SCOPED_TRACE(mode);
        CGrPolygonRegion r(kPolygonRegion);
        r.createFromRect(1, 2, 7, 9, kPolygonRegion);
        CGrPolygonRegion empty(kPolygonRegion);
        // The operand without contours leaves r as it was in all four modes. That includes
        // kRegionAnd, where plain set logic would give an empty result.
        r.clip(empty, mode);
        EXPECT_EQ(pointsOf(r), (Points{{1, 2}, {1, 9}, {7, 9}, {7, 2}}));
        EXPECT_TRUE(r.isRectangle());
    }
}

TEST(CGrPolygonRegion, CombinesOverlappingRegions)
{
    CGrPolygonRegion a(kPolygonRegion);
    CGrPolygonRegion b(kPolygonRegion);
    a.createFromRect(0, 0, 10, 10, kPolygonRegion);
    b.createFromRect(5, 5, 20, 15, kPolygonRegion);
    CGrPolygonRegion c(kPolygonRegion);
    // The union goes into a copy because clip changes its own object, and a is needed unchanged
    // for the intersection below.
    c.copy(a);
    c.clip(b, kRegionOr);
    CGrDCRect box;
    c.getRegionBox(box);
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.bottom, 15);
    EXPECT_EQ(box.right, 20);
    // The box of the union is 0..20 by 0..15, but the outline has steps where the two squares
    // stick out, so it is no rectangle.
    EXPECT_FALSE(c.isRectangle());
    // The overlap runs from the larger of the lower edges, 5 and 5, to the smaller of the upper
    // edges, 10 and 10.
    a.clip(b, kRegionAnd);
    EXPECT_TRUE(a.isRectangle());
    a.getRegionBox(box);
    EXPECT_EQ(box.left, 5);
    EXPECT_EQ(box.top, 5);
    EXPECT_EQ(box.right, 10);
    EXPECT_EQ(box.bottom, 10);
}

TEST(CGrPolygonRegion, NativeRegionsStayEmpty)
{
    CGrPolygonRegion native(kNativeRegion);
    const tagPOINT square[4] = {{0, 0}, {0, 5}, {5, 5}, {5, 0}};
    // create reports success for a native region although no contour is stored, so its result
    // alone does not tell whether there are points to draw.
    EXPECT_TRUE(native.create(square, 4u, kNativeRegion));
    EXPECT_TRUE(native.isNull());
    EXPECT_EQ(native.getType(), CGrPolygonRegion::kNoContours);
    CGrDCRect box;
    native.getRegionBox(box);
    // Without contours the box holds the inverted int limits, left above right and top above
    // bottom. A caller that computes a width or height from it must test isNull first.
    EXPECT_EQ(box.left, 2147483647);
    EXPECT_EQ(box.top, 2147483647);
    EXPECT_EQ(box.right, -2147483648LL);
    EXPECT_EQ(box.bottom, -2147483648LL);

    CGrPolygonRegion r(kPolygonRegion);
    r.create(square, 4u, kPolygonRegion);
    // The native operand has no contours, so even an intersection keeps the four points of r.
    r.clip(native, kRegionAnd);
    EXPECT_EQ(pointsOf(r).size(), 4u);
    // No native handle is offered for a polygon region either, so callers have to cope with null
    // from both getters.
    EXPECT_EQ(r.getHRGN(), nullptr);
    EXPECT_EQ(r.getHRGNCopy(), nullptr);
}

TEST(CGrPolygonRegion, RoundsHalfUpByTruncation)
{
    // The rule is to add 0.5 and cut toward zero, which is not rounding to nearest for negative
    // values: -1.7 + 0.5 = -1.2 gives -1, and -2.6 + 0.5 = -2.1 gives -2. A value beyond the int
    // range, such as 1e12, is held at the int maximum.
    const struct
    {
        double value;
        int expected;
    } cases[] = {{-1.7, -1}, {2.5, 3}, {2.49, 2}, {-0.5, 0}, {-2.6, -2}, {1e12, 2147483647}};

    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(CGrPolygonRegion::roundCoordinate(c.value), c.expected);
    }
    // The 3D create keeps the doubles and rounds the device points.
    CGrPolygonRegion r(kNativeRegion);
    // Unlike create with a point array, this overload stores a contour even for kNativeRegion.
    r.createFromRect(KtGePoint3d(-1.7, 2.5, 9), KtGePoint3d(4, 6, 9), kNativeRegion);
    EXPECT_EQ(pointsOf(r), (Points{{-1, 3}, {-1, 6}, {4, 6}, {4, 3}}));
    EXPECT_DOUBLE_EQ(r.polygon().contours[0].vertices[0].x, -1.7);
}

TEST(CGrPolygonRegion, TransformMovesVerticesAndPoints)
{
    CGrPolygonRegion r(kPolygonRegion);
    const tagPOINT one[3] = {{1, 1}, {4, 1}, {4, 4}};
    r.create(one, 3u, kPolygonRegion);
    KtGeMatrix3d shift;
    // The first vertex (1, 1) becomes (1.4, 1.6), and its device point becomes (1, 2), since 1.4
    // rounds down and 1.6 up.
    r.transformBy(shift.setToTranslation(KtGeVector3d(0.4, 0.6, 0)));
    EXPECT_DOUBLE_EQ(r.polygon().contours[0].vertices[0].x, 1.4);
    EXPECT_DOUBLE_EQ(r.polygon().contours[0].vertices[0].y, 1.6);
    EXPECT_EQ(pointsOf(r)[0], std::make_pair(1, 2));

    // copy derives the points afresh from the doubles.
    CGrPolygonRegion c(kPolygonRegion);
    c.copy(r);
    EXPECT_EQ(pointsOf(c), pointsOf(r));
    EXPECT_EQ(c.getType(), CGrPolygonRegion::kPolygons);
    // setNull drops the contours but keeps the creation type, so that type says nothing about
    // whether the region has content.
    c.setNull();
    EXPECT_TRUE(c.isNull());
    EXPECT_EQ(c.getCreateType(), kPolygonRegion);
    EXPECT_TRUE(pointsOf(c).empty());
}

TEST(CGrPolygonRegion, RectangleInEitherDirection)
{
    // The skewed case moves one corner from x = 10 to x = 11, which is enough to fail. The
    // triangle fails with three points although all of them are corners of the rectangle above.
    const struct
    {
        const char *name;
        std::vector<tagPOINT> points;
        bool rectangle;
    } cases[] = {
            {"clockwise", {{0, 0}, {0, 5}, {10, 5}, {10, 0}}, true},
            {"counter-clockwise", {{0, 0}, {10, 0}, {10, 5}, {0, 5}}, true},
            {"skewed", {{0, 0}, {0, 5}, {11, 5}, {10, 0}}, false},
            {"triangle", {{0, 0}, {0, 5}, {10, 5}}, false},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        CGrPolygonRegion r(kPolygonRegion);
        r.create(c.points.data(), static_cast<unsigned>(c.points.size()), kPolygonRegion);
        EXPECT_EQ(r.isRectangle(), c.rectangle);
    }
}
