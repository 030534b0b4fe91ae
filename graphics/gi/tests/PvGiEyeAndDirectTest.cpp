// Figures a viewport drawing hands over in eye and device coordinates, raster images and
// owner-drawn items as records; and the world draw that keeps circles and arcs as true curves.

#include "KtGeCircArc3d.h"
#include "KtGeMatrix2d.h"
#include "KtGiClipBoundary.h"
#include "KtGiSelfGdiDrawable.h"
#include "PvDoCircleArcRecord.h"
#include "PvDoComplexDisplayObject.h"
#include "PvDoDrawInfo.h"
#include "PvDoDrawingTestSupport.h"
#include "PvDoOleRecord.h"
#include "PvDoPolyline2dDoubleRecord.h"
#include "PvDoPolyline3dRecord.h"
#include "PvDoRasterImageRecord.h"
#include "PvDoSimpleDisplayObject.h"
#include "PvGiContextImpl.h"
#include "PvGiFixtureSupport.h"
#include "PvGiWorldDrawImplForDirect.h"
#include "PvGrOffscreenRenderer.h"
#include "PvGrQtDoubleBufferImage.h"
#include "PvGrQtPainterBufferRenderer.h"
#include "PvGrQtTestApp.h"
#include "PvGsTestFakes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

// A full turn in radians: the expected sweep of a circle, and halved, the sweep of the half-circle
// arcs.
constexpr double kEyeTestTwoPi = 6.283185307179586;
// An image organisation; the world draw does not read it.
const KtGiImageOrg kImageOrg = static_cast<KtGiImageOrg>(1);

/// A scaling by 2 along X only.
KtGeMatrix3d stretchX()
{
    // The matrix starts as the identity, so X alone is stretched and a circle under it becomes an
    // ellipse, which no circular arc can represent.
    KtGeMatrix3d m;
    m(0, 0) = 2.0;
    return m;
}

/// A world draw of the given kind on a fake plan view in render mode 0, drawing into one
/// display object. The world-to-2D matrix scales by 2 and moves by (100, 50, 7), so that 2D
/// coordinates differ from world ones and a Z left over would show.
template <class WorldDraw> struct SinkFixture
{
    SinkFixture()
    {
        // The view is fully set up before the world draw receives it, and the display object is
        // pushed last, so a test can draw at once. Tests that need another mode or matrix change
        // the view afterwards.
        PvGiFixtureSupport::lookDown(view, 0);
        view.setPixelsPerUnit(1.0, 1.0);
        view.setWcsTo2dLimit(toFlat());
        worldDraw.setCurrentGsView(&view);
        worldDraw.pushCurrentDisplayObject(&object);
    }

    // The body runs before the members are destroyed, so the display object is still alive when it
    // is taken off the world draw's stack.
    ~SinkFixture() { worldDraw.popCurrentDisplayObject(); }

    static KtGeMatrix3d toFlat()
    {
        // The right factor applies first: a point is doubled, then moved. World (5, 6, 0) becomes
        // (110, 62, 7).
        return KtGeMatrix3d::translation(KtGeVector3d(100, 50, 7)) * KtGeMatrix3d::scaling(2.0);
    }

    std::vector<PvDoDisplayRecord *> records()
    {
        return PvGiFixtureSupport::geometryRecords(object);
    }

    template <class Record> std::vector<Record *> recordsOf()
    {
        // The cast also accepts derived records, so asking for 2D polylines would return circle
        // arc records as well. The pointers belong to the display object and are valid as long as
        // it is.
        std::vector<Record *> out;
        for (PvDoDisplayRecord *r : records())
            if (auto *typed = dynamic_cast<Record *>(r))
                out.push_back(typed);
        return out;
    }

    /// Makes the entity traits' layer frozen in the view.
    void freezeLayer()
    {
        // The id of a plain line stands in for a layer id; it needs to be a valid id that the view
        // and the traits share, since the view is told what traits belong to it.
        const KtDbObjectId layer = drawing.addLine();
        PvGiLayerTraitsData traits;
        traits.flags = PvGiLayerTraitsData::kFrozen;
        view.setLayer(layer, traits);
        worldDraw.subEntityTraits().setLayer(layer);
    }

    // Members are destroyed in reverse order, so the display object and the world draw go before
    // the view and the drawing they were used with.
    PvDoTestDrawing drawing;
    PvFakeGsView view;
    WorldDraw worldDraw;
    PvDoComplexDisplayObject object;
};

using PlainFixture = SinkFixture<PvGiWorldDrawImpl>;
using DirectFixture = SinkFixture<PvGiWorldDrawImplForDirect>;

std::vector<KtGePoint2d> points2d(const PvDoPolyline2dDoubleRecord &record)
{
    std::vector<KtGePoint2d> out;
    for (int i = 0; i < record.pointCount(); ++i)
        out.emplace_back(record.points()[i].x, record.points()[i].y);
    return out;
}

/// The eye frame of the fixtures: eye X along world Y, eye Y along world -X, origin (5, 6, 0).
KtGeMatrix3d eyeFrame()
{
    // An eye point is the origin plus its X along world Y and its Y along world -X: eye (1, 2, 0)
    // gives (5, 6, 0) + (0, 1, 0) + (-2, 0, 0) = (3, 7, 0).
    KtGeMatrix3d m;
    m.setCoordSystem(KtGePoint3d(5, 6, 0), KtGeVector3d(0, 1, 0), KtGeVector3d(-1, 0, 0),
                     KtGeVector3d(0, 0, 1));
    return m;
}

/// The 2D point the fixtures' world-to-2D matrix makes of world point p.
KtGePoint2d flatOf(const KtGePoint3d &p)
{
    // The Z of 7 that the matrix adds is dropped, since the records compared with this hold plain
    // 2D points.
    const KtGePoint3d q = SinkFixture<PvGiWorldDrawImpl>::toFlat() * p;
    return KtGePoint2d(q.x, q.y);
}

void expectNear(const KtGePoint2d &actual, const KtGePoint2d &expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-9);
    EXPECT_NEAR(actual.y, expected.y, 1e-9);
}

// ---------------------------------------------------------------------------------------------
// Eye and device coordinates

TEST(PvGiEyeFigures, EyeAndDevicePointsComeBackThroughTheEyeFrame)
{
    // The turned frame makes each eye point differ from its world point, so a figure stored
    // without the eye-to-world step would fail.
    const KtGePoint3d eye[3] = {{0, 0, 0}, {1, 0, 0}, {1, 2, 0}};
    const KtGePoint3d world[3] = {{5, 6, 0}, {5, 7, 0}, {3, 7, 0}};
    for (bool device : {false, true}) {
        SCOPED_TRACE(device ? "device" : "eye");
        PlainFixture f;
        f.view.setEyeToWorld(eyeFrame());
        // A frozen layer does not keep these figures back.
        f.freezeLayer();
        // The view is not in perspective, so the same input must give the same figure through
        // either call. The last point goes from eye (1, 2, 0) by world (3, 7, 0) to 2D (106, 64).
        EXPECT_TRUE(device ? f.worldDraw.polylineDc(3, eye) : f.worldDraw.polylineEye(3, eye));
        auto lines = f.recordsOf<PvDoPolyline2dDoubleRecord>();
        ASSERT_EQ(lines.size(), 1u);
        const std::vector<KtGePoint2d> got = points2d(*lines[0]);
        ASSERT_EQ(got.size(), 3u);
        for (int i = 0; i < 3; ++i)
            expectNear(got[i], flatOf(world[i]));
    }
}

TEST(PvGiEyeFigures, PolygonEyeIsFilledWhilePolygonDcKeepsTheOutline)
{
    const KtGePoint3d square[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    PlainFixture f;
    // Filling is switched off first, so a filled record from polygonEye can come only from that
    // call itself and not from the traits.
    f.worldDraw.subEntityTraits().setFillType(kKtGiFillNever);
    EXPECT_TRUE(f.worldDraw.polygonEye(4, square));
    // The outline-only fill type still holds for what follows: the world polygon and the
    // device polygon are outlines.
    EXPECT_EQ(f.worldDraw.subEntityTraits().fillType(), kKtGiFillNever);
    EXPECT_TRUE(f.worldDraw.polygonDc(4, square));
    EXPECT_TRUE(f.worldDraw.polygon(4, square));
    auto r = f.records();
    ASSERT_EQ(r.size(), 3u);
    auto *filled = dynamic_cast<PvDoPolygon2dDoubleRecord *>(r[0]);
    ASSERT_TRUE(filled);
    // The filled record holds the four corners as given, without repeating the first one.
    EXPECT_EQ(filled->pointCount(), 4);
    for (int i : {1, 2}) {
        SCOPED_TRACE(i);
        // Both casts are needed: the first rules out a filled polygon, which the second would let
        // through if that type derives from the polyline record.
        EXPECT_FALSE(dynamic_cast<PvDoPolygon2dDoubleRecord *>(r[i]));
        auto *outline = dynamic_cast<PvDoPolyline2dDoubleRecord *>(r[i]);
        ASSERT_TRUE(outline);
        // One point more than the square has corners, because an outline must return to its start
        // to be closed.
        EXPECT_EQ(outline->pointCount(), 5);
    }
}

TEST(PvGiEyeFigures, TooFewPointsAndPointsBehindThePerspectiveEyeDrawNothing)
{
    const KtGePoint3d points[3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    PlainFixture f;
    // A polyline needs two points and a polygon three. A null array is refused even when the count
    // is sufficient.
    EXPECT_FALSE(f.worldDraw.polylineEye(1, points));
    EXPECT_FALSE(f.worldDraw.polylineDc(0, points));
    EXPECT_FALSE(f.worldDraw.polylineEye(2, nullptr));
    EXPECT_FALSE(f.worldDraw.polygonEye(2, points));
    EXPECT_FALSE(f.worldDraw.polygonDc(2, points));
    // In perspective a device point at the eye's depth cannot be taken back.
    f.view.setPerspective(true);
    const KtGePoint3d behind[2] = {{0, 0, 0}, {0, 0, 2}};
    EXPECT_FALSE(f.worldDraw.polylineDc(2, behind));
    // Refusal must also leave no trace: a record added before the check would show up here despite
    // the false result.
    EXPECT_TRUE(f.records().empty());
    KtGePoint3d low, high;
    // The two corners are left at their defaults and the drawable is null, so there is nothing to
    // draw and the call reports false.
    EXPECT_FALSE(f.worldDraw.ownerDraw3d(low, high, nullptr));
}

// ---------------------------------------------------------------------------------------------
// Raster images

TEST(PvGiEyeRaster, RecordKeepsThePlacementAndNotesAPushedClip)
{
    struct Case
    {
        const char *name;
        int mode;
        bool clipped;
    };

    const Case cases[] = {{"2D, clipped", 0, true}, {"wireframe", 2, false}};
    KtGeMatrix2d pixels;
    // Each matrix departs from the identity in a different element, so exchanging the two on the
    // way into the record would be noticed.
    pixels(0, 0) = 0.5;
    KtGeMatrix2d unrotated;
    unrotated(1, 1) = 3.0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PlainFixture f;
        f.view.setMode(c.mode);
        f.view.setWindowId(3);
        KtGiClipBoundary box;
        // Two points describe a box by opposite corners. The image spans (1, 2) to (5, 5), well
        // inside it, so the record notes that a clip is pushed, not that the image is actually
        // cut.
        box.m_points.append(KtGePoint2d(-100, -100));
        box.m_points.append(KtGePoint2d(100, 100));
        if (c.clipped)
            ASSERT_TRUE(f.worldDraw.pushClipBoundary(&box));
        // A line's id serves as the image id; the test checks that it is carried into the record,
        // and no image is loaded for that.
        const KtDbObjectId image = f.drawing.addLine();
        EXPECT_TRUE(f.worldDraw.rasterImageDc(KtGePoint3d(1, 2, 0), KtGeVector3d(4, 0, 0),
                                              KtGeVector3d(0, 3, 0), pixels, image, kImageOrg, 40,
                                              30, 32, true, KtGiViewportGeometry::kFromDwg,
                                              KtGeVector3d(7, 8, 9), kImageOrg, unrotated, 41, 31));
        // The pop matches the push made under the same condition, which keeps the clip stack
        // balanced in both cases.
        if (c.clipped)
            f.worldDraw.popClipBoundary();
        auto rasters = f.recordsOf<PvDoRasterImageRecord>();
        ASSERT_EQ(rasters.size(), 1u);
        const PvDoRasterImageRecord &r = *rasters[0];
        EXPECT_EQ(r.imageClipState(), c.clipped);
        // Modes 0 and 1 are the 2D ones: there the record carries the world-to-2D matrix as its
        // placement, while in wireframe the placement has no class bits.
        EXPECT_EQ(r.placement().classBits() != 0, c.mode <= 1);
        if (c.mode <= 1)
            EXPECT_TRUE(r.placement().m_matrix.isEqualTo(PlainFixture::toFlat()));
        EXPECT_EQ(r.windowId(), 3);
        // The corner and edges stay in world coordinates even in mode 0; the placement holds the
        // step to 2D separately, so applying it to them beforehand would count it twice.
        EXPECT_EQ(r.corner(), KtGePoint3d(1, 2, 0));
        EXPECT_EQ(r.u(), KtGeVector3d(4, 0, 0));
        EXPECT_EQ(r.v(), KtGeVector3d(0, 3, 0));
        EXPECT_TRUE(r.displayState());
        EXPECT_EQ(r.imageSize().x, 40);
        EXPECT_EQ(r.imageSize().y, 30);
        EXPECT_EQ(r.imageId(), image);
        EXPECT_EQ(r.colorDepth(), 32);
        EXPECT_DOUBLE_EQ(r.pixelToDisplayMatrix()(0, 0), 0.5);
        EXPECT_DOUBLE_EQ(r.unrotatedPixelToDisplayMatrix()(1, 1), 3.0);
        EXPECT_EQ(r.unrotatedU(), KtGeVector3d(7, 8, 9));
        EXPECT_EQ(r.unrotatedWidth(), 41u);
        EXPECT_EQ(r.unrotatedHeight(), 31u);
        // The far corners are derived from the stored ones: (1, 2, 0) + (4, 0, 0) = (5, 2, 0), and
        // (1, 2, 0) + (0, 3, 0) = (1, 5, 0).
        EXPECT_EQ(r.cornerPlusU(), KtGePoint3d(5, 2, 0));
        EXPECT_EQ(r.cornerPlusV(), KtGePoint3d(1, 5, 0));
    }
}

TEST(PvGiEyeRaster, FrozenLayerOrNoDisplayObjectRefuses)
{
    const KtGeMatrix2d identity;
    PlainFixture f;
    f.freezeLayer();
    // Unlike the eye and device polylines, a raster image is kept back by a frozen layer.
    EXPECT_FALSE(f.worldDraw.rasterImageDc(
            KtGePoint3d(), KtGeVector3d(1, 0, 0), KtGeVector3d(0, 1, 0), identity, KtDbObjectId(),
            kImageOrg, 1, 1, 32, false, KtGiViewportGeometry::kFromDwg, KtGeVector3d(), kImageOrg,
            identity, 1, 1));
    EXPECT_TRUE(f.object.getDisplyRecordHead() == nullptr);

    // This world draw has a view but no display object pushed, so a record would have nowhere to
    // go and the call must refuse.
    PvFakeGsView view;
    PvGiWorldDrawImpl loose;
    loose.setCurrentGsView(&view);
    EXPECT_FALSE(loose.rasterImageDc(KtGePoint3d(), KtGeVector3d(1, 0, 0), KtGeVector3d(0, 1, 0),
                                     identity, KtDbObjectId(), kImageOrg, 1, 1, 32, false,
                                     KtGiViewportGeometry::kFromDwg, KtGeVector3d(), kImageOrg,
                                     identity, 1, 1));
}

// ---------------------------------------------------------------------------------------------
// Owner-drawn items

class NothingPainter : public KtGiSelfGdiDrawable
{
public:
    // It paints nothing, so whatever appears in a replay was drawn by the record itself.
    void draw(KtGiCommonDraw *, void *, int, int, int, int) const override {}
};

TEST(PvGiEyeOwnerDraw, ReferenceScaledByTwoStoresDoubledEdges)
{
    NothingPainter painter;
    OwnerDraw item;
    item.origin = KtGePoint3d(1, 2, 0);
    item.u = KtGeVector3d(3, 0, 0);
    item.v = KtGeVector3d(0, 4, 0);
    item.item = &painter;
    item.flag = 0x5A;
    PlainFixture f;
    // A block reference scaled by 2 and moved by (10, 0, 0) around the frame.
    ASSERT_TRUE(f.worldDraw.pushModelTransform(KtGeMatrix3d::translation(KtGeVector3d(10, 0, 0))
                                               * KtGeMatrix3d::scaling(2.0)));
    EXPECT_TRUE(f.worldDraw.ownerDrawDc(0, 0, 0, 0, 0, &item));
    // The transform is gone before the record is examined, so the record must have taken it in
    // while being created.
    EXPECT_TRUE(f.worldDraw.popModelTransform());
    auto frames = f.recordsOf<PvDoOleRecord>();
    ASSERT_EQ(frames.size(), 1u);
    const PvDoOleRecord &r = *frames[0];
    EXPECT_EQ(r.corner(), KtGePoint3d(12, 4, 0));
    EXPECT_EQ(r.u(), KtGeVector3d(6, 0, 0));
    EXPECT_EQ(r.v(), KtGeVector3d(0, 8, 0));
    EXPECT_EQ(r.drawable(), &painter);
    EXPECT_EQ(r.ownerDrawFlag(), 0x5A);
    // The block transform is already contained in the corner and edges; the placement therefore
    // holds the world-to-2D matrix alone.
    EXPECT_TRUE(r.placement().m_matrix.isEqualTo(PlainFixture::toFlat()));
    // A copy keeps the flag for the item's producer.
    std::unique_ptr<PvDoDisplayRecord> copy(frames[0]->copy());
    EXPECT_EQ(static_cast<PvDoOleRecord &>(*copy).ownerDrawFlag(), 0x5A);
}

TEST(PvGiEyeOwnerDraw, RefusesWithoutDescriptionOnAFrozenLayerAndOutsideTheTwoDModes)
{
    OwnerDraw item;
    item.u = KtGeVector3d(1, 0, 0);
    item.v = KtGeVector3d(0, 1, 0);
    PlainFixture f;
    EXPECT_FALSE(f.worldDraw.ownerDrawDc(0, 0, 0, 0, 0, nullptr));
    f.view.setMode(2);
    // Outside the 2D modes the item is still accepted, but its placement stays without class bits,
    // as it does for raster images.
    EXPECT_TRUE(f.worldDraw.ownerDrawDc(0, 0, 0, 0, 0, &item));
    auto frames = f.recordsOf<PvDoOleRecord>();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0]->placement().classBits(), 0u);
    f.freezeLayer();
    EXPECT_FALSE(f.worldDraw.ownerDrawDc(0, 0, 0, 0, 0, &item));
    // The count is still the one from the wireframe call, so the refused call on the frozen layer
    // added nothing.
    EXPECT_EQ(f.recordsOf<PvDoOleRecord>().size(), 1u);
}

TEST(PvGiEyeOwnerDraw, ReplayOnTheScreenShowsTheFrameOnly)
{
    // The application object must exist before the offscreen renderer is created, because Qt
    // painting depends on it.
    pvGrEnsureQtApp();
    PvFakeGsDevice device; // outlives the view, which leaves it when it goes
    PlainFixture f;
    f.view.setWcsTo2dLimit(KtGeMatrix3d()); // 2D coordinates are world ones, and pixels
    device.setSize(320, 240);
    PvGrOffscreenRenderer offscreen(device, 320, 240);
    ASSERT_TRUE(offscreen.created);
    PvGrQtPainterBufferRenderer &renderer = offscreen.renderer;
    f.view.setDevice(&device);
    // Viewport, field and the identity matrices all agree on 320 by 240, so one world unit is one
    // pixel and the frame can be predicted in pixel coordinates.
    f.view.setViewport(0, 0, 320, 240);
    f.view.setField(320, 240);
    f.view.setWorldToDevice(KtGeMatrix3d());

    PvDoSimpleDisplayObject shown;
    // The second object covers the fixture's own on the stack until it is popped, so the frame
    // lands in it alone and can be replayed by itself.
    f.worldDraw.pushCurrentDisplayObject(&shown);
    KtCmEntityColor white;
    ASSERT_EQ(white.setColorIndex(7), Tavo::eOk);
    // The colour has to be set before drawing, and it must differ from the background, because the
    // pixel count below looks for changed pixels.
    f.worldDraw.subEntityTraits().setTrueColor(white);
    NothingPainter painter;
    OwnerDraw item;
    item.origin = KtGePoint3d(100, 60, 0);
    item.u = KtGeVector3d(120, 0, 0);
    item.v = KtGeVector3d(0, 80, 0);
    item.item = &painter;
    ASSERT_TRUE(f.worldDraw.ownerDrawDc(0, 0, 0, 0, 0, &item));
    f.worldDraw.popCurrentDisplayObject();

    EXPECT_TRUE(offscreen.replay(shown, f.view, &f.worldDraw));

    const auto *bits = reinterpret_cast<const std::uint32_t *>(renderer.memoryBits());
    // The top left pixel serves as the background sample; the frame starts at (100, 60), so it
    // cannot be covered.
    const std::uint32_t background = bits[0];
    int onFrame = 0, inside = 0, outside = 0;
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x) {
            if (bits[y * renderer.width() + x] == background)
                continue;
            // The frame runs from x 100 to 220 and y 60 to 140. One pixel of tolerance on each
            // side gives these limits, and the edge test below accepts a band of three pixels per
            // side.
            const bool nearX = x >= 99 && x <= 221, nearY = y >= 59 && y <= 141;
            const bool edge = (nearX && nearY) && (x <= 101 || x >= 219 || y <= 61 || y >= 139);
            if (edge)
                ++onFrame;
            else if (nearX && nearY)
                ++inside;
            else
                ++outside;
        }
    // About the frame's 400 pixels, and nothing painted within or beyond it.
    EXPECT_GT(onFrame, 350);
    EXPECT_EQ(inside, 0);
    EXPECT_EQ(outside, 0);
}

// ---------------------------------------------------------------------------------------------
// True curves

/// Every point of the record lies on its arc, and the arc in the 2D plane.
void expectOnFlatArc(const PvDoCircleArc3dDoubleRecord &record)
{
    // A missing arc ends the check here, since the following lines dereference it.
    const KtGeCircArc3d *arc = record.circleArc();
    ASSERT_TRUE(arc);
    // The fixture's matrix would add 7 to Z, so a centre at exactly 0 shows that the arc was
    // flattened rather than merely transformed.
    EXPECT_EQ(arc->center().z, 0.0);
    EXPECT_TRUE(arc->normal().isParallelTo(KtGeVector3d::kZAxis));
    ASSERT_GE(record.pointCount(), 2);
    // Testing the samples against the arc ties the two descriptions in the record together; either
    // could be right while the other lags behind.
    for (const KtGePoint2d &p : points2d(record))
        EXPECT_NEAR(p.distanceTo(KtGePoint2d(arc->center().x, arc->center().y)), arc->radius(),
                    1e-7);
}

TEST(PvGiDirect, CircleInModeZeroIsOneCircleArcRecordInTwoDCoordinates)
{
    DirectFixture f;
    EXPECT_TRUE(f.worldDraw.circle(KtGePoint3d(10, 20, 3), 5, KtGeVector3d::kZAxis));
    auto r = f.records();
    ASSERT_EQ(r.size(), 1u);
    auto *record = dynamic_cast<PvDoCircleArc3dDoubleRecord *>(r[0]);
    ASSERT_TRUE(record);
    expectOnFlatArc(*record);
    const KtGeCircArc3d &arc = *record->circleArc();
    // The centre (10, 20, 3) maps to (120, 90), and the radius of 5 doubles to 10 with the
    // matrix's scaling.
    expectNear(KtGePoint2d(arc.center().x, arc.center().y), flatOf(KtGePoint3d(10, 20, 3)));
    EXPECT_NEAR(arc.radius(), 10.0, 1e-12);
    EXPECT_NEAR(arc.endAng() - arc.startAng(), kEyeTestTwoPi, 1e-12);
    const std::vector<KtGePoint2d> points = points2d(*record);
    // The samples of a full circle repeat the first point at the end, which closes the polyline.
    expectNear(points.front(), points.back());
    // The extents are the world circle's, as for every other record.
    const KtGeExtents3d &box = f.worldDraw.currentExtents();
    // World figures are expected here: 10 - 5 = 5, 20 + 5 = 25 and the unflattened Z of 3,
    // although the record itself is in 2D.
    EXPECT_NEAR(box.minPoint().x, 5.0, 1e-9);
    EXPECT_NEAR(box.maxPoint().y, 25.0, 1e-9);
    EXPECT_NEAR(box.maxPoint().z, 3.0, 1e-9);
}

TEST(PvGiDirect, EveryFormGivesOneTrueCurveAndSectorsAndChordsTheirClosingLines)
{
    struct Case
    {
        const char *name;
        int form;
        KtGiArcType type;
        std::size_t closingPoints; // 0: no closing polyline
    };

    // A sector closes through the centre, which takes three points; a chord joins the two ends
    // directly with two. Simple arcs and circles get no closing line.
    const Case cases[] = {{"three-point circle", 1, kKtGiArcSimple, 0},
                          {"centre arc", 2, kKtGiArcSimple, 0},
                          {"centre sector", 2, kKtGiArcSector, 3},
                          {"three-point arc", 3, kKtGiArcSimple, 0},
                          {"three-point chord", 3, kKtGiArcChord, 2}};
    // The three points lie on the circle of radius 10 around the origin, so all the forms describe
    // the same curve, with radius 20 in 2D.
    const KtGePoint3d a(10, 0, 0), b(0, 10, 0), c(-10, 0, 0);
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        DirectFixture f;
        switch (k.form) {
        case 1:
            EXPECT_TRUE(f.worldDraw.circle(a, b, c));
            break;
        case 2:
            // The start vector gives a direction and not a length: with (3, 0, 0) the arc still
            // begins at radius 10, in point a, and half a turn later ends in c.
            EXPECT_TRUE(f.worldDraw.circularArc(KtGePoint3d(0, 0, 0), 10, KtGeVector3d::kZAxis,
                                                KtGeVector3d(3, 0, 0), kEyeTestTwoPi / 2, k.type));
            break;
        default:
            EXPECT_TRUE(f.worldDraw.circularArc(a, b, c, k.type));
            break;
        }
        auto arcs = f.recordsOf<PvDoCircleArc3dDoubleRecord>();
        ASSERT_EQ(arcs.size(), 1u);
        expectOnFlatArc(*arcs[0]);
        EXPECT_NEAR(arcs[0]->circleArc()->radius(), 20.0, 1e-9);
        // The upper half: the midpoint of the samples lies above the centre.
        const std::vector<KtGePoint2d> points = points2d(*arcs[0]);
        // A full circle has no distinct ends to compare, so it is left out.
        if (k.form != 1) {
            expectNear(points.front(), flatOf(a));
            expectNear(points.back(), flatOf(c));
            // The top of the arc lies 20 above the centre in 2D. The margin of 1 allows for a
            // middle sample beside the top, while an arc swept the wrong way would be 20 below.
            EXPECT_GT(points[points.size() / 2].y, flatOf(KtGePoint3d(0, 0, 0)).y + 19.0);
        }
        auto r = f.records();
        ASSERT_EQ(r.size(), k.closingPoints ? 2u : 1u);
        // The curve comes first and its closing line second.
        EXPECT_EQ(r[0], arcs[0]);
        if (k.closingPoints)
            EXPECT_EQ(static_cast<std::size_t>(r[1]->pointCount()), k.closingPoints);
    }
}

TEST(PvGiDirect, CurvesThatCannotStayTrueAreSampledAsTheBaseSamplesThem)
{
    struct Case
    {
        const char *name;
        int setup;
    };

    const Case cases[] = {{"wireframe", 0},
                          {"filled", 1},
                          {"stretched reference", 2},
                          {"thickness", 3},
                          {"collinear points", 4}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DirectFixture f;
        PlainFixture plain;
        // Both world draws get the same setup and the same call, so the base class's result serves
        // as the expected value.
        for (PvGiWorldDrawImpl *draw :
             {static_cast<PvGiWorldDrawImpl *>(&f.worldDraw), &plain.worldDraw}) {
            // The setup must reach the view belonging to the draw in hand, which is found by
            // comparing its address.
            PvFakeGsView &view = draw == &plain.worldDraw ? plain.view : f.view;
            switch (c.setup) {
            case 0:
                view.setMode(2);
                break;
            case 1:
                draw->subEntityTraits().setFillType(kKtGiFillAlways);
                break;
            case 2:
                // Under this transform the circle would turn into an ellipse. The fixture is
                // discarded after the case, so the transform is not popped.
                ASSERT_TRUE(draw->pushModelTransform(stretchX()));
                break;
            case 3:
                draw->subEntityTraits().setThickness(2.0);
                break;
            default:
                break;
            }
            // Three points on a line define no circle, yet the call succeeds and draws something;
            // the collinear case needs this other overload because the fault lies in the input and
            // not in the state.
            if (c.setup == 4)
                EXPECT_TRUE(draw->circle(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0),
                                         KtGePoint3d(2, 0, 0)));
            else
                EXPECT_TRUE(draw->circle(KtGePoint3d(1, 2, 0), 5, KtGeVector3d::kZAxis));
        }
        EXPECT_TRUE(f.recordsOf<PvDoCircleArc3dDoubleRecord>().empty());
        auto mine = f.records();
        auto theirs = plain.records();
        ASSERT_EQ(mine.size(), theirs.size());
        // Without this, two empty results would agree and the comparison would pass with nothing
        // drawn.
        ASSERT_FALSE(mine.empty());
        for (std::size_t i = 0; i < mine.size(); ++i)
            EXPECT_EQ(mine[i]->pointCount(), theirs[i]->pointCount());
    }
}

TEST(PvGiDirect, UniformReferenceKeepsTheTrueCurveAndAFrozenLayerRefuses)
{
    DirectFixture f;
    // An even scaling keeps a circle circular, so the true curve survives, in contrast to the
    // stretched reference.
    ASSERT_TRUE(f.worldDraw.pushModelTransform(KtGeMatrix3d::translation(KtGeVector3d(10, 0, 0))
                                               * KtGeMatrix3d::scaling(3.0)));
    EXPECT_TRUE(f.worldDraw.circularArc(KtGePoint3d(0, 0, 0), 1, KtGeVector3d::kZAxis,
                                        KtGeVector3d(0, 1, 0), 1.0));
    EXPECT_TRUE(f.worldDraw.popModelTransform());
    auto arcs = f.recordsOf<PvDoCircleArc3dDoubleRecord>();
    ASSERT_EQ(arcs.size(), 1u);
    expectOnFlatArc(*arcs[0]);
    // The radius of 1 is tripled by the reference and doubled by the 2D matrix. The start point
    // (0, 1, 0) becomes world (10, 3, 0), which is (120, 56) in 2D.
    EXPECT_NEAR(arcs[0]->circleArc()->radius(), 6.0, 1e-12);
    expectNear(points2d(*arcs[0]).front(), flatOf(KtGePoint3d(10, 3, 0)));

    // The layer is frozen after the first arc, so that record stays, and the final count of 1
    // shows that none of the four curve forms added another.
    f.freezeLayer();
    EXPECT_FALSE(f.worldDraw.circle(KtGePoint3d(0, 0, 0), 5, KtGeVector3d::kZAxis));
    EXPECT_FALSE(
            f.worldDraw.circle(KtGePoint3d(1, 0, 0), KtGePoint3d(0, 1, 0), KtGePoint3d(-1, 0, 0)));
    EXPECT_FALSE(f.worldDraw.circularArc(KtGePoint3d(0, 0, 0), 5, KtGeVector3d::kZAxis,
                                         KtGeVector3d(1, 0, 0), 1.0));
    EXPECT_FALSE(f.worldDraw.circularArc(KtGePoint3d(1, 0, 0), KtGePoint3d(0, 1, 0),
                                         KtGePoint3d(-1, 0, 0)));
    EXPECT_EQ(f.records().size(), 1u);
}

} // namespace
