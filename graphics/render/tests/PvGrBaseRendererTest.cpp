// The base renderer's matrices, model-transform stack, point conversion and defaults.

#include "PvGrBaseRenderer.h"

#include "KtGeExtents3d.h"
#include "PvDoTextOutRecordInfo.h"
#include "PvGrRendererUtil.h"
#include "PvGsTestFakes.h"
#include "PvTagFillOutInfo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "CGrPolygonRegion.h"

namespace {

// Keeps every tagPOINT list that reaches it.
class RecordingRenderer : public PvGrBaseRenderer
{
public:
    using PvGrBaseRenderer::pointOut;
    using PvGrBaseRenderer::polygonOut;
    using PvGrBaseRenderer::polylineOut;
    using PvGrBaseRenderer::shellFaceOut;

    // The tagPOINT overloads are the last step, reached after the base has converted the points.
    // Overriding one name hides the base's other overloads of it, so the using declarations above
    // are what lets the tests call the versions that take doubles, ints and 3D points.
    bool pointOut(const tagPOINT &point) override
    {
        calls.push_back({"point", {point}});
        return true;
    }

    // The range constructor needs a count of zero or more. The test that passes -4 therefore also
    // shows that the base does not hand a negative count on.
    bool polylineOut(const tagPOINT *points, int count) override
    {
        calls.push_back({"polyline", std::vector<tagPOINT>(points, points + count)});
        return true;
    }

    bool polygonOut(const tagPOINT *points, int count, bool noEdge) override
    {
        // The edge flag is folded into the name, so a test can check it with one string
        // comparison.
        calls.push_back({noEdge ? "polygon no edge" : "polygon",
                         std::vector<tagPOINT>(points, points + count)});
        return true;
    }

    bool shellFaceOut(int vertexCount, int, const tagPOINT *points, const int *,
                      const unsigned int *, const KtGeVector3d *) override
    {
        // A shell without vertices is still recorded, with an empty list; building a vector from a
        // null pointer and a positive count would read invalid memory.
        calls.push_back({"shell", points ? std::vector<tagPOINT>(points, points + vertexCount)
                                         : std::vector<tagPOINT>()});
        return true;
    }

    struct Call
    {
        std::string what;
        std::vector<tagPOINT> points;
    };

    // One list for all kinds of call, so the order between kinds is kept and indices such as
    // calls[2] count across them.
    std::vector<Call> calls;
};

KtGeMatrix3d translation(double x, double y, double z)
{
    return KtGeMatrix3d::translation(KtGeVector3d(x, y, z));
}

KtGeMatrix3d scaling(double s)
{
    return KtGeMatrix3d::scaling(s);
}

} // namespace

// A half is added and the fraction dropped, so -2.6 becomes -2.1 and then -2, where ordinary
// rounding would give -3. Results are limited to ±16777215. The limit has to act on the finished
// sum: limiting -3e7 first and then adding the half would give -16777214.
TEST(PvGrBaseRenderer, PointsRoundByAddingAHalfAndTruncating)
{
    struct Case
    {
        const char *name;
        double x, y;
        int px, py;
    } const cases[] = {
            {"2.4 and -2.6", 2.4, -2.6, 2, -2},
            {"halves", 0.5, -0.5, 1, 0},
            {"past the device range", 3e7, -3e7, 16777215, -16777215},
            {"at the device range", 16777214.6, -16777215.4, 16777215, -16777214},
    };

    RecordingRenderer r;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case reads calls[0], so the previous case's point has to go.
        r.calls.clear();
        ASSERT_TRUE(r.pointOut(PvGrPoint2d<double>{c.x, c.y}));
        ASSERT_EQ(r.calls.size(), 1u);
        EXPECT_EQ(r.calls[0].points[0].x, c.px);
        EXPECT_EQ(r.calls[0].points[0].y, c.py);
    }
    r.calls.clear();
    r.pointOut(PvGrPoint2d<int>{7, -7});
    // The z of 99 has no influence on the pixel: 1.6 and 2.2 become 2.1 and 2.7, and both truncate
    // to 2.
    r.pointOut(KtGePoint3d(1.6, 2.2, 99));
    ASSERT_EQ(r.calls.size(), 2u);
    EXPECT_EQ(r.calls[0].points[0].x, 7);
    EXPECT_EQ(r.calls[0].points[0].y, -6); // -7 + 0.5 truncates toward zero
    EXPECT_EQ(r.calls[1].points[0].x, 2);
    EXPECT_EQ(r.calls[1].points[0].y, 2);

    PvGrBaseRenderer base;
    EXPECT_FALSE(base.pointOut(PvGrPoint2d<double>{1, 1})); // the base draws nothing
}

// Closing compares the converted pixels, not the given coordinates. The open path ends on (10,
// 10), so its first point is appended as a fourth. In the other one 0.2 + 0.5 truncates to 0, the
// ends coincide, and nothing is added.
TEST(PvGrBaseRenderer, PolylinesCloseOnlyWhenTheEndsDiffer)
{
    RecordingRenderer r;
    const PvGrPoint2d<double> open[] = {{0, 0}, {10, 0}, {10, 10}};
    const PvGrPoint2d<double> shut[] = {{0, 0}, {10, 0}, {0, 0.2}};
    r.polylineOut(open, 3, false);
    r.polylineOut(open, 3, true);
    r.polylineOut(shut, 3, true); // (0, 0.2) lands on the first pixel
    // Empty input with closing asked for: the call still goes through, but there is no first point
    // to append. The negative count on the next line is treated the same way.
    r.polylineOut(open, 0, true);
    r.polylineOut(open, -4, true);
    ASSERT_EQ(r.calls.size(), 5u);
    EXPECT_EQ(r.calls[0].points.size(), 3u);
    ASSERT_EQ(r.calls[1].points.size(), 4u);
    EXPECT_EQ(r.calls[1].points[3].x, 0);
    EXPECT_EQ(r.calls[1].points[3].y, 0);
    EXPECT_EQ(r.calls[2].points.size(), 3u);
    EXPECT_TRUE(r.calls[3].points.empty());
    EXPECT_TRUE(r.calls[4].points.empty());
}

// Polylines, polygons and shells are converted in a buffer that the renderer keeps between calls.
// Its capacity follows the largest request so far.
TEST(PvGrBaseRenderer, PointBufferOnlyGrows)
{
    RecordingRenderer r;
    EXPECT_EQ(r.pointBufferCapacity(), 0);
    std::vector<KtGePoint3d> points(20);
    r.polylineOut(points.data(), 20, false);
    // One more than the 20 points, which leaves room for the closing point a polyline may need.
    EXPECT_EQ(r.pointBufferCapacity(), 21);
    std::vector<PvGrPoint2d<int>> ints(10, PvGrPoint2d<int>{3, 4});
    // A smaller request through another method and another point type: it reuses the buffer, and
    // the capacity stays at 21.
    r.polygonOut(ints.data(), 10, true);
    EXPECT_EQ(r.pointBufferCapacity(), 21);
    ASSERT_EQ(r.calls.size(), 2u);
    EXPECT_EQ(r.calls[1].what, "polygon no edge");
    EXPECT_EQ(r.calls[1].points.size(), 10u);
    EXPECT_EQ(r.calls[1].points[9].x, 3);

    // Shells convert their vertices, and none without a vertex list.
    const PvGrPoint2d<double> tri[] = {{0, 0}, {4, 0}, {0, 4}};
    const int faces[] = {3, 0, 1, 2};
    // The 4 is the length of the face list {3, 0, 1, 2}, the 3 before it the number of vertices.
    r.shellFaceOut(3, 4, tri, faces, nullptr, nullptr);
    // The cast picks the overload, since a bare nullptr would not say which point type is meant.
    // The call is still passed on, now without points.
    r.shellFaceOut(3, 4, static_cast<const PvGrPoint2d<double> *>(nullptr), faces, nullptr,
                   nullptr);
    ASSERT_EQ(r.calls.size(), 4u);
    EXPECT_EQ(r.calls[2].points[1].x, 4);
    EXPECT_EQ(r.calls[3].what, "shell");
}

// 2D points go through limitToDevice and 3D points through modelToDevice. The first is the
// world-to-device matrix times the inverse of the view's limit matrix, the second the
// world-to-device matrix times the pushed model transforms.
TEST(PvGrBaseRenderer, BeginDrawAndModelTransformsComposeTheMatrices)
{
    PvFakeGsDevice device;
    PvFakeGsView view;
    view.setDevice(&device);
    // The two view matrices differ in kind, a shift and a scale, so the pixels below show which of
    // them took part.
    view.setWorldToDevice(translation(100, 200, 0));
    view.setWcsTo2dLimit(scaling(0.5)); // limit to world scales by 2

    RecordingRenderer r;
    r.beginDraw(nullptr); // changes nothing
    // In this test classBits is 0 before a view is set, 1 for a pure translation and 3 once a
    // scale joins it.
    EXPECT_EQ(r.modelToDevice().classBits(), 0u);
    r.beginDraw(&view);
    EXPECT_EQ(r.modelToDevice().classBits(), 1u);
    EXPECT_EQ(r.limitToDevice().classBits(), 3u);

    r.pointOut(PvGrPoint2d<double>{1, 1});
    r.pointOut(KtGePoint3d(1, 1, 0));
    ASSERT_EQ(r.calls.size(), 2u);
    // The limit matrix halves, so its inverse doubles: 1 * 2 + 100 = 102, and for y 1 * 2 + 200 =
    // 202.
    EXPECT_EQ(r.calls[0].points[0].x, 102);
    EXPECT_EQ(r.calls[0].points[0].y, 202);
    // The 3D point skips the limit matrix: 1 + 100 = 101.
    EXPECT_EQ(r.calls[1].points[0].x, 101);

    // Popping an empty stack reports false and leaves the model transform at the identity.
    EXPECT_FALSE(r.popModelTransform());
    EXPECT_TRUE(r.getModelTransform().isEqualTo(KtGeMatrix3d::kIdentity));
    EXPECT_TRUE(r.pushModelTransform(translation(10, 0, 0)));
    EXPECT_TRUE(r.pushModelTransform(scaling(3)));
    // Nested: outer translation times inner scale.
    EXPECT_TRUE(r.getModelTransform().isEqualTo(translation(10, 0, 0) * scaling(3)));
    r.calls.clear();
    r.pointOut(KtGePoint3d(1, 1, 0));
    // The inner scale acts first, then the outer shift, then the view: 1 * 3 + 10 + 100 = 113. In
    // the other order x would be (1 + 10) * 3 + 100 = 133.
    EXPECT_EQ(r.calls[0].points[0].x, 113);
    EXPECT_EQ(r.calls[0].points[0].y, 203);
    EXPECT_TRUE(r.popModelTransform());
    EXPECT_TRUE(r.popModelTransform());
    // Two pushes allow two pops; the third finds the stack empty.
    EXPECT_FALSE(r.popModelTransform());
    // After the last pop the matrix is the view's own again, with nothing left of the scale.
    EXPECT_TRUE(r.modelToDevice().m_matrix.isEqualTo(translation(100, 200, 0)));
    EXPECT_EQ(r.modelToDevice().classBits(), 1u);
}

// Fill extents use another rounding than points do. For positive halves the two agree; the
// negative corners in the second part tell them apart, as -3.5 becomes -4 here while pointOut
// would give -3.
TEST(PvGrBaseRenderer, FillExtentsRoundHalfAwayFromZero)
{
    RecordingRenderer r;
    PvTagFillOutInfo info;
    PvVector<KtGePoint3d *> loops;
    PvVector<int> counts;
    KtGeExtents3d extents(KtGePoint3d(1.5, 2.5, 0), KtGePoint3d(3.5, 4.5, 7));
    CRect rect{};
    // No fill matrix has been set yet, so the extents are rounded as they are; z is ignored.
    r.GetExtentForFill(&info, loops, counts, extents, rect);
    EXPECT_EQ(rect.left, 2);
    EXPECT_EQ(rect.top, 3);
    EXPECT_EQ(rect.right, 4);
    EXPECT_EQ(rect.bottom, 5);

    // Through the fill matrix first: a half turn about z makes the corners negative.
    KtGeMatrix3d halfTurn;
    // Negating x and y turns (1.5, 2.5)-(3.5, 4.5) into (-1.5, -2.5)-(-3.5, -4.5). The corners
    // change places, so left and top have to come from the smaller values after the transform:
    // -3.5 gives left -4, and -1.5 gives right -2.
    halfTurn(0, 0) = -1.0;
    halfTurn(1, 1) = -1.0;
    info.fillMatrix = halfTurn;
    r.GetExtentForFill(&info, loops, counts, extents, rect);
    EXPECT_EQ(rect.left, -4);
    EXPECT_EQ(rect.top, -5);
    EXPECT_EQ(rect.right, -2);
    EXPECT_EQ(rect.bottom, -3);
    // A fill without loops counts as done, not as a failure.
    EXPECT_TRUE(r.fillOut(&info, loops, counts, extents));
}

// The print-only operations answer that there is nothing instead of throwing past every caller.
TEST(PvGrBaseRenderer, DefaultsAnswerThatNothingWasDone)
{
    RecordingRenderer r;
    // Not the identity, so a getPrintMatrix that reset its argument would be noticed after the
    // block.
    KtGeMatrix3d m = translation(1, 2, 3);
    CGrPolygonRegion region(kPolygonRegion);
    EXPECT_NO_THROW({
        EXPECT_EQ(r.renderDriver(), nullptr);
        r.setPrintMatrix(m);
        r.getPrintMatrix(m);
        r.setWindowRegion(region);
        r.getWindowRegion(region);
        r.lockWatermarkLayer();
        r.unlockWatermarkLayer();
    });
    EXPECT_TRUE(m.isEqualTo(translation(1, 2, 3)));
    EXPECT_FALSE(r.supportDirectRender());
    EXPECT_EQ(r.getClipRgn(&region), -1);
    // The cast selects the overload that takes a plain pointer; both overloads give the same -1.
    EXPECT_EQ(r.getClipRgn(static_cast<void *>(&region)), -1);
    EXPECT_EQ(r.getHDC(), nullptr);
    EXPECT_TRUE(r.IsSupportTransparentImage());
    EXPECT_FALSE(r.useGDI(true));
    // The pen width and the brush colour come back as they were passed in, unlike the draw mode
    // below.
    EXPECT_EQ(r.setPenWidth(5), 5);
    EXPECT_EQ(r.setBrush(0x123456, 1), 0x123456u);
    // Returns the mode that was set before: 0 at first, then 0x100 on the next call, while
    // getDrawMode reports the 2 set last.
    EXPECT_EQ(r.setDrawMode(0x100), 0u);
    EXPECT_EQ(r.setDrawMode(2), 0x100u);
    EXPECT_EQ(r.getDrawMode(), 2u);
    int ox = 0, oy = 0;
    // The requested resolution is passed through without a limit being applied.
    EXPECT_TRUE(r.AdjastDeviceMaxOutputDPI(300, 600, ox, oy));
    EXPECT_EQ(ox, 300);
    EXPECT_EQ(oy, 600);

    PvFakeGsDevice device;
    r.setDevice(&device);
    EXPECT_EQ(r.getDevice(), &device);

    void *made = nullptr;
    // Allocates a region and returns it through the untyped pointer. The caller owns it.
    r.LPtoDP(made);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(static_cast<CGrPolygonRegion *>(made)->getCreateType(), kNativeRegion);
    // The cast back is needed, as deleting through a void pointer is undefined and would not run
    // the region's destructor.
    delete static_cast<CGrPolygonRegion *>(made);
}

// The insertion point goes through the model transform, then the view's two matrices. The first
// case gives x = (2 + 1) * 2 = 6 and y = 3 * 2 = 6.
TEST(PvGrBaseRenderer, TextHelpersPlaceAndSizeTheText)
{
    PvFakeGsView view;
    view.setWcsTo2dRp(translation(1, 0, 0));
    view.setRp2dToPixel(scaling(2));
    // The height test below uses the span from 100 to 400, 300 pixels, against the field height of
    // 150.
    view.setViewport(0, 100, 400, 400);
    view.setField(50, 150);
    PvDoTextOutRecordInfo info;
    info.insertionPoint = KtGePoint3d(2, 3, 0);
    info.font = new tagLOGFONTW{};
    info.font->lfHeight = -10;
    // With length 0 the text must still be a terminated buffer, as the next line reads its first
    // character.
    info.setText(L"", 0);
    EXPECT_EQ(info.text[0], L'\0');

    RecordingRenderer r;
    KtGePoint3d at;
    EXPECT_FALSE(r.CalculateTextoutInsertPoint(nullptr, &view, at));
    EXPECT_FALSE(r.CalculateTextoutInsertPoint(&info, nullptr, at));
    ASSERT_TRUE(r.CalculateTextoutInsertPoint(&info, &view, at));
    EXPECT_DOUBLE_EQ(at.x, 6.0);
    EXPECT_DOUBLE_EQ(at.y, 6.0);
    // The shift by 1 is applied before the doubling, so y grows by 2: (3 + 1) * 2 = 8.
    r.pushModelTransform(translation(0, 1, 0));
    ASSERT_TRUE(r.CalculateTextoutInsertPoint(&info, &view, at));
    EXPECT_DOUBLE_EQ(at.y, 8.0);

    double height = 0;
    ASSERT_TRUE(r.CalculateTextoutFontHeight(&info, &view, height));
    EXPECT_EQ(height, 20.0); // |-10 * 300 / 150|
    // A field height of zero would be the divisor, so the helper reports failure instead.
    view.setField(50, 0);
    EXPECT_FALSE(r.CalculateTextoutFontHeight(&info, &view, height));
}

// GrRealEqual compares values near zero by their difference and larger ones in proportion to their
// size. 1000.0000001 and 1000 differ by 1e-7, which exceeds the tolerance of 1e-9, but relative to
// 1000 that is only 1e-10, so they count as equal.
TEST(PvGrRendererUtil, RealEqualAndAngles)
{
    struct Case
    {
        const char *name;
        double a, b, tol;
        bool equal;
    } const cases[] = {
            {"both zero", 0.0, 0.0, 0.0, true},
            {"near zero, inside", 1e-11, 1e-12, 1e-10, true},
            {"near zero, outside", 1e-9, 1e-12, 1e-10, false},
            {"relative, inside", 1000.0000001, 1000.0, 1e-9, true},
            {"relative, outside", 1000.01, 1000.0, 1e-9, false},
    };

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GrRealEqual(c.a, c.b, c.tol), c.equal);
    }
    // Points closer than the tolerance have no direction and get angle 0. The difference of 5 in z
    // does not count, as the angle is measured in the xy plane.
    EXPECT_EQ(PvGrGetAngle(KtGePoint3d(1, 1, 0), KtGePoint3d(1, 1 + 1e-11, 5)), 0.0);
    EXPECT_DOUBLE_EQ(PvGrGetAngle(KtGePoint3d(0, 0, 0), KtGePoint3d(0, 1, 0)), M_PI / 2);
    // Downwards gives three quarters of a turn rather than -π/2.
    EXPECT_DOUBLE_EQ(PvGrGetAngle(KtGePoint3d(0, 0, 0), KtGePoint3d(0, -1, 0)), 1.5 * M_PI);
    EXPECT_DOUBLE_EQ(PvGrGetMaxScaleXY(KtGeMatrix3d::scaling(3)), 3.0);

    PvFakeGsView view;
    view.setWorldToDevice(translation(10, 0, 0));
    KtGePoint3d device(11.2, 0.1, 0);
    // The node (1, 0, 0) lands on (11, 0, 0) in device space, about 0.22 from the given point and
    // so within 0.5. On a match the point is overwritten with the node's own coordinates, which is
    // why x is 1 afterwards.
    EXPECT_TRUE(GrMatchOneNode(&view, KtGePoint3d(1, 0, 0), device, 0.5));
    EXPECT_EQ(device.x, 1.0);
    KtGePoint3d far(20, 0, 0);
    // 20 is 9 away from the node at 11. Without a match the point keeps its value.
    EXPECT_FALSE(GrMatchOneNode(&view, KtGePoint3d(1, 0, 0), far, 0.5));
    EXPECT_EQ(far.x, 20.0);
}
