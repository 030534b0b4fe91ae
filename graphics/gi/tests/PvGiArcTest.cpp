// Circles and arcs sampled for the line pipeline (how many points, how they close, what a
// degenerate one draws, how true the replayed pixels are) and 3D polylines drawn segment by
// segment.

#include "KtDb3dPolyline.h"
#include "KtDb3dPolylineVertex.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbObjectIterator.h"
#include "KtDbViewportTable.h"
#include "KtDbViewportTableRecord.h"
#include "KtGeCircArc2d.h"
#include "KtGeKnotVector.h"
#include "KtGeNurbCurve2d.h"
#include "PvDoComplexDisplayObject.h"
#include "PvDoDrawInfo.h"
#include "PvDoDrawingTestSupport.h"
#include "PvDoPolyline2dDoubleRecord.h"
#include "PvDoSimpleDisplayObject.h"
#include "PvDoTraitRecord.h"
#include "PvGiContextImpl.h"
#include "PvGiFixtureSupport.h"
#include "PvGrOffscreenRenderer.h"
#include "PvGrQtDoubleBufferImage.h"
#include "PvGrQtPainterBufferRenderer.h"
#include "PvGrQtTestApp.h"
#include "PvGsTestFakes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr double kArcTestTwoPi = 6.283185307179586;
constexpr double kArcTestPi = 3.141592653589793;

/// A world draw on a plan view of one pixel per unit whose viewport has the given circle zoom
/// percent, drawing into one display object.
struct ArcFixture
{
    // The viewport record has to be in the table before the view can be pointed at it, because the
    // view is given the record's id and add is what supplies that id. The zoom percent therefore
    // goes through the database, not straight to the view. EXPECT is used throughout because
    // gtest's ASSERT macros return from the function and cannot be used in a constructor.
    explicit ArcFixture(int zoomPercent = 100)
    {
        KtDbViewportTable *table = nullptr;
        EXPECT_EQ(drawing.db->getViewportTable(table, KtDb::kForWrite), Tavo::eOk);
        auto *record = new KtDbViewportTableRecord;
        EXPECT_EQ(record->setName(L"Arcs"), Tavo::eOk);
        record->setCircleSides(zoomPercent);
        KtDbObjectId recordId;
        EXPECT_EQ(table->add(recordId, record), Tavo::eOk);
        (void)record->close();
        (void)table->close();
        view.setShownObject(recordId);
        PvGiFixtureSupport::lookDown(view, 0);
        view.setPixelsPerUnit(1.0, 1.0);
        worldDraw.setCurrentGsView(&view);
        worldDraw.pushCurrentDisplayObject(&object);
    }

    // Pops in the destructor body, while the members still exist. The display object is declared
    // last and so is destroyed first, which would leave the world draw with a pushed object that
    // is already gone.
    ~ArcFixture() { worldDraw.popCurrentDisplayObject(); }

    /// The geometry records, trait records left out.
    std::vector<PvDoDisplayRecord *> records()
    {
        return PvGiFixtureSupport::geometryRecords(object);
    }

    /// The points of the only polyline or polygon record.
    std::vector<KtGePoint2d> onlyPoints()
    {
        // Comes back empty after a recorded failure when there is not exactly one geometry record,
        // so a caller that indexes the result must assert its size first. EXPECT is needed here
        // too, since ASSERT does not compile in a function that returns a value.
        std::vector<KtGePoint2d> out;
        auto r = records();
        EXPECT_EQ(r.size(), 1u);
        if (r.size() != 1)
            return out;
        // Stays null for a record that is neither a polyline nor a polygon. The check below then
        // fails and the loop condition keeps the null from being read.
        const PvGrPoint2d<double> *p = nullptr;
        if (auto *line = dynamic_cast<PvDoPolyline2dDoubleRecord *>(r[0]))
            p = line->points();
        else if (auto *polygon = dynamic_cast<PvDoPolygon2dDoubleRecord *>(r[0]))
            p = polygon->points();
        EXPECT_TRUE(p);
        for (int i = 0; p && i < r[0]->pointCount(); ++i)
            out.emplace_back(p[i].x, p[i].y);
        return out;
    }

    // Declaration order matters: members are destroyed in reverse, so the drawing and the view
    // outlive the world draw that was given a pointer to the view.
    PvDoTestDrawing drawing;
    PvFakeGsView view;
    PvGiWorldDrawImpl worldDraw;
    PvDoComplexDisplayObject object;
};

TEST(PvGiArc, FullCircleCountFollowsPixelsZoomAndModelScale)
{
    struct Case
    {
        double radius;
        int zoomPercent;
        double modelScale;
        int points;
    };

    // A count is chords plus one, since the closing point is stored too: 33 points are 32 chords,
    // 13 are 12 and 9 are 8, the minimum for a full turn. Zoom percent 400 doubles the 32 chords
    // to 64, and the huge radius stops at the cap of 400 chords.
    const Case cases[] = {
            {100, 100, 1, 33},   {10, 100, 1, 13}, {5, 100, 1, 9},
            {100, 400, 1, 65},   {50, 100, 2, 33}, // 100 pixels through the model transform
            {1e12, 100, 1, 401},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "radius " << c.radius << " zoom " << c.zoomPercent
                                        << " scale " << c.modelScale);
        // A new fixture for each case, because onlyPoints accepts a single record and the zoom
        // percent is fixed at construction.
        ArcFixture f(c.zoomPercent);
        if (c.modelScale != 1) {
            ASSERT_TRUE(f.worldDraw.pushModelTransform(KtGeMatrix3d::scaling(c.modelScale)));
        }
        EXPECT_TRUE(f.worldDraw.circle(KtGePoint3d(0, 0, 0), c.radius, KtGeVector3d::kZAxis));
        const std::vector<KtGePoint2d> points = f.onlyPoints();
        ASSERT_EQ(static_cast<int>(points.size()), c.points);
        // Compared exactly, not within a tolerance: the last point must repeat the first bit for
        // bit. A closing point worked out from the sine and cosine of a full turn could differ in
        // its last digits and leave a tiny gap.
        EXPECT_EQ(points.front().x, points.back().x);
        EXPECT_EQ(points.front().y, points.back().y);
        // The tolerance grows with the radius, from 5e-9 at radius 5 to 1000 at radius 1e12,
        // because the rounding error of a double grows with the size of the value.
        EXPECT_NEAR(points[1].distanceTo(KtGePoint2d(0, 0)), c.radius * c.modelScale,
                    1e-9 * c.radius);
    }
}

TEST(PvGiArc, ArcCountsDependOnKindSweepAndPlotting)
{
    ArcFixture f(100);
    // A reference to the fixture's own world draw, not a copy, so switching on plot generation
    // further down changes what later calls through it return.
    const PvGiWorldDrawImpl &w = f.worldDraw;
    // Small arcs fall to the minimum of their kind; only full turns round up to four chords.
    EXPECT_EQ(w.GetNumSampleOfCurve(KtGe::kCircArc3d, 0, kArcTestPi / 2, 1), 3);
    // A quarter of the 104 chords of its circle (101.9 raised to a multiple of four).
    EXPECT_EQ(w.GetNumSampleOfCurve(KtGe::kCircArc2d, 0, kArcTestPi / 2, 1000), 27);
    // Ellipses have a higher minimum than circles: 20 chords to the full turn, which gives 21
    // points, and 10 chords or 11 points for the half turn.
    EXPECT_EQ(w.GetNumSampleOfCurve(KtGe::kEllipArc3d, 0, kArcTestPi, 1), 11);
    EXPECT_EQ(w.GetNumSampleOfCurve(KtGe::kEllipArc2d, 0, kArcTestTwoPi, 1), 21);
    // An end before the start is the sweep that turns on through the full circle.
    EXPECT_EQ(w.GetNumSampleOfCurve(KtGe::kCircArc3d, 3 * kArcTestPi / 2, kArcTestPi / 2, 1000),
              w.GetNumSampleOfCurve(KtGe::kCircArc3d, 0, kArcTestPi, 1000));
    EXPECT_EQ(w.GetNumSampleOfCurve(KtGe::kLine3d, 0, kArcTestTwoPi, 1000), 1);
    // Bad radii give the minimum, not a crash.
    EXPECT_EQ(w.GetNumSampleOfCurve(KtGe::kCircArc3d, 0, kArcTestTwoPi, -5), 9);
    // NaN compares false with any number, so a check such as radius <= 0 would not catch it. That
    // makes it a separate case from the negative radius.
    EXPECT_EQ(w.GetNumSampleOfCurve(KtGe::kCircArc3d, 0, kArcTestTwoPi, std::nan("")), 9);

    // From here on the same calls are made as if plotting, and the counts follow different rules.
    f.worldDraw.context()->setPlotGeneration(true);
    // A pixel more than three radii across: the minimum.
    EXPECT_EQ(w.GetNumSampleOfCurve(KtGe::kCircArc3d, 0, kArcTestTwoPi, 0.3), 9);
    EXPECT_EQ(w.GetNumSampleOfCurve(KtGe::kCircArc3d, 0, kArcTestPi / 2, 0.3), 3);
    // Above the minimum the sweep does not count while plotting.
    const int quarter = w.GetNumSampleOfCurve(KtGe::kCircArc3d, 0, kArcTestPi / 2, 100);
    // Shows first that radius 100 lies above the quarter turn's minimum of 3 points, since the
    // rule checked next, that the sweep makes no difference, holds only above the minimum.
    EXPECT_GT(quarter, 3);
    EXPECT_EQ(w.GetNumSampleOfCurve(KtGe::kCircArc3d, 0, kArcTestPi, 100), quarter);
    EXPECT_EQ(w.GetNumSampleOfCurve(KtGe::kCircArc3d, 0, kArcTestTwoPi, 1e9), 401);
    EXPECT_TRUE(f.worldDraw.circle(KtGePoint3d(0, 0, 0), 1e9, KtGeVector3d::kZAxis));
    EXPECT_EQ(f.onlyPoints().size(), 401u);
}

/// The widest gap between a drawn chord's middle and the true curve, in pixels (one per unit).
double widestSagitta(const std::vector<KtGePoint2d> &points, double radius)
{
    double widest = 0;
    for (std::size_t k = 1; k < points.size(); ++k) {
        const KtGePoint2d middle((points[k - 1].x + points[k].x) / 2,
                                 (points[k - 1].y + points[k].y) / 2);
        widest = std::max(widest, radius - middle.distanceTo(KtGePoint2d(0, 0)));
    }
    return widest;
}

// Regression: a quarter arc of 45 pixels at zoom percent 100 was drawn in 5 chords where the
// circle of its size has 24 to the turn, and bulge arcs of a tenth of a turn in 2.
TEST(PvGiArc, ArcChordsAreNoCoarserThanTheCircleOfTheirSize)
{
    struct Case
    {
        const char *name;
        int zoomPercent;
        double radius;
        double sweep;
    };

    const Case cases[] = {
            {"quarter of 45 pixels", 100, 45.26, kArcTestPi / 2},
            {"quarter of 60 pixels", 100, 60, kArcTestPi / 2},
            {"tenth of a turn of 48 pixels", 100, 47.8, 0.101 * kArcTestTwoPi},
            {"three quarters of 13 pixels", 100, 12.7, 1.5 * kArcTestPi},
            {"sixth of a turn of 1900 pixels", 100, 1900, kArcTestTwoPi / 6},
            {"quarter of 45 pixels, zoom percent 1000", 1000, 45.26, kArcTestPi / 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The full circle is drawn under the same zoom percent and serves as the yardstick, so the
        // test holds no expected chord counts of its own.
        ArcFixture round(c.zoomPercent);
        EXPECT_TRUE(round.worldDraw.circle(KtGePoint3d(0, 0, 0), c.radius, KtGeVector3d::kZAxis));
        const double circle = widestSagitta(round.onlyPoints(), c.radius);
        ArcFixture f(c.zoomPercent);
        EXPECT_TRUE(f.worldDraw.circularArc(KtGePoint3d(0, 0, 0), c.radius, KtGeVector3d::kZAxis,
                                            KtGeVector3d::kXAxis, c.sweep, kKtGiArcSimple));
        const std::vector<KtGePoint2d> arc = f.onlyPoints();
        ASSERT_GE(arc.size(), 3u);
        // At equal radius the gap depends only on the angle of a chord. For 45.26 pixels, 24
        // chords to the turn are 15 degrees each and leave a gap of about 0.39, while a quarter in
        // 5 chords has 18 degrees each and about 0.56, which fails. The small allowance covers
        // rounding when the angles are equal.
        EXPECT_LE(widestSagitta(arc, c.radius), circle + 1e-9);
    }
}

TEST(PvGiArc, CurveCountsOfTwoDimensionalCurves)
{
    ArcFixture f(100);
    const PvGiWorldDrawImpl &w = f.worldDraw;
    // Legs of 1 and 10,000 pixels: 1 + 20 (capped) + 1.
    KtArray<KtGePoint2d> control;
    control.append(KtGePoint2d(0, 0));
    control.append(KtGePoint2d(1, 0));
    control.append(KtGePoint2d(1, 10000));
    // A curve of degree 2 with 3 control points needs 3 + 2 + 1 = 6 knots. Repeating each end
    // value three times makes the curve start and end on its outer control points.
    KtGeKnotVector knots;
    for (double k : {0.0, 0.0, 0.0, 1.0, 1.0, 1.0})
        knots.append(k);
    const KtGeNurbCurve2d nurbs(2, knots, control);
    ASSERT_EQ(nurbs.numControlPoints(), 3);
    EXPECT_EQ(w.GetNumSampleOfCurve(&nurbs, 0, 1, 0), 22);

    const KtGeCircArc2d arc(KtGePoint2d(0, 0), 100);
    // The same 33 points as the circle of radius 100 in the first test, so passing a curve object
    // and passing a curve kind agree.
    EXPECT_EQ(w.GetNumSampleOfCurve(&arc, 0, kArcTestTwoPi, 100), 33);
    // A null curve is answered with a count of 1, the same as a straight line, and not with 0.
    EXPECT_EQ(w.GetNumSampleOfCurve(nullptr, 0, kArcTestTwoPi, 100), 1);
}

TEST(PvGiArc, ArcTypesAndFillCloseTheSamples)
{
    struct Case
    {
        const char *name;
        KtGiArcType type;
        KtGiFillType fill;
        bool polygon;
        bool closed;
        bool endsAtCenter;
    };

    // The closed column says whether the last stored point repeats the first. It is false for the
    // filled shapes because they become polygon records, whose closing edge is not stored as a
    // point: the filled sector simply ends at its centre.
    const Case cases[] = {
            {"simple", kKtGiArcSimple, kKtGiFillNever, false, false, false},
            {"chord outline", kKtGiArcChord, kKtGiFillNever, false, true, false},
            {"sector outline", kKtGiArcSector, kKtGiFillNever, false, true, false},
            {"filled sector", kKtGiArcSector, kKtGiFillAlways, true, false, true},
            {"filled chord", kKtGiArcChord, kKtGiFillAlways, true, false, false},
    };
    const KtGePoint3d center(50, 50, 0);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ArcFixture f;
        f.worldDraw.subEntityTraits().setFillType(c.fill);
        EXPECT_TRUE(f.worldDraw.circularArc(center, 10, KtGeVector3d::kZAxis, KtGeVector3d(1, 0, 0),
                                            kArcTestPi / 2, c.type));
        auto r = f.records();
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(dynamic_cast<PvDoPolygon2dDoubleRecord *>(r[0]) != nullptr, c.polygon);
        const std::vector<KtGePoint2d> p = f.onlyPoints();
        ASSERT_GE(p.size(), 3u);
        EXPECT_NEAR(p.front().x, 60, 1e-9);
        EXPECT_NEAR(p.front().y, 50, 1e-9);
        EXPECT_EQ(p.front().isEqualTo(p.back()), c.closed);
        EXPECT_EQ(p.back().isEqualTo(KtGePoint2d(50, 50)), c.endsAtCenter);
        // Counter-clockwise: the quarter ends straight above the centre.
        const std::size_t added = (c.type == kKtGiArcSector ? 1 : 0) + (c.closed ? 1 : 0);
        // Steps back over the points stored after the arc's own end. A sector outline has two of
        // them, the centre and the repeated start, so the arc ends at size - 3. A filled sector
        // and a chord outline have one each, and a simple arc and a filled chord have none.
        EXPECT_TRUE(p[p.size() - 1 - added].isEqualTo(KtGePoint2d(50, 60)));
    }

    ArcFixture filled;
    filled.worldDraw.subEntityTraits().setFillType(kKtGiFillAlways);
    EXPECT_TRUE(filled.worldDraw.circle(center, 10, KtGeVector3d::kZAxis));
    auto r = filled.records();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_TRUE(dynamic_cast<PvDoPolygon2dDoubleRecord *>(r[0]));
}

TEST(PvGiArc, ThreePointFormsHitTheirPointsAndFallBackWhenCollinear)
{
    const KtGePoint3d start(5, 0, 0), middle(0, 5, 0), end(-5, 0, 0);
    {
        ArcFixture f;
        EXPECT_TRUE(f.worldDraw.circularArc(start, middle, end));
        const std::vector<KtGePoint2d> p = f.onlyPoints();
        ASSERT_EQ(p.size(), 5u); // half turn of radius 5: the minimum of 4 chords
        // The ends must be exactly the points passed in, hence the exact comparison. The sample
        // between them is computed and is checked only within a tolerance.
        EXPECT_EQ(p.front().x, 5.0);
        EXPECT_EQ(p.front().y, 0.0);
        EXPECT_EQ(p.back().x, -5.0);
        EXPECT_EQ(p.back().y, 0.0);
        // With 4 chords over the half turn, sample 2 lies at 90 degrees, which is the middle point
        // given, (0, 5).
        EXPECT_NEAR(p[2].y, 5.0, 1e-9);
    }
    {
        ArcFixture f;
        EXPECT_TRUE(f.worldDraw.circle(start, middle, end));
        const std::vector<KtGePoint2d> p = f.onlyPoints();
        ASSERT_EQ(p.size(), 9u);
        EXPECT_EQ(p.front().x, p.back().x);
        EXPECT_EQ(p.front().y, p.back().y);
        for (const KtGePoint2d &q : p)
            EXPECT_NEAR(q.distanceTo(KtGePoint2d(0, 0)), 5.0, 1e-9);
    }
    // Three points on one line have no circle through them. The two forms differ in what they do
    // then: the circle draws the points as a polyline, while the chord arc reports success and
    // records nothing.
    const KtGePoint3d a(0, 0, 0), b(5, 0, 0), c(10, 0, 0);
    {
        ArcFixture f;
        EXPECT_TRUE(f.worldDraw.circle(a, b, c));
        EXPECT_EQ(f.onlyPoints().size(), 3u) << "the open polyline through the points";
    }
    {
        ArcFixture f;
        EXPECT_TRUE(f.worldDraw.circularArc(a, b, c, kKtGiArcChord));
        EXPECT_TRUE(f.records().empty());
    }
    {
        // A zero radius is a point.
        ArcFixture f;
        EXPECT_TRUE(f.worldDraw.circularArc(b, 0.0, KtGeVector3d::kZAxis, KtGeVector3d(1, 0, 0),
                                            kArcTestPi));
        auto r = f.records();
        ASSERT_EQ(r.size(), 1u);
        EXPECT_TRUE(dynamic_cast<PvDoPoint2dDoubleRecord *>(r[0]));
    }
}

TEST(PvGiArc, FrozenLayerRefusesEveryFormAndAnOffLayerDraws)
{
    const KtGePoint3d p1(10, 0, 0), p2(0, 10, 0), p3(-10, 0, 0);

    struct Case
    {
        const char *name;
        unsigned int flags;
        bool drawn;
    };

    const Case cases[] = {
            {"frozen", PvGiLayerTraitsData::kFrozen, false},
            {"off", PvGiLayerTraitsData::kOff | PvGiLayerTraitsData::kPlottable, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ArcFixture f;
        // The returned id is used twice, once to give the view the layer's traits and once as the
        // current layer of the traits being drawn with. Using the same id in both places is what
        // makes the flags take effect.
        const KtDbObjectId layer = f.drawing.addLine();
        PvGiLayerTraitsData traits;
        traits.flags = c.flags;
        f.view.setLayer(layer, traits);
        f.worldDraw.subEntityTraits().setLayer(layer);
        EXPECT_EQ(f.worldDraw.circle(p1, 5, KtGeVector3d::kZAxis), c.drawn);
        EXPECT_EQ(f.worldDraw.circle(p1, p2, p3), c.drawn);
        EXPECT_EQ(f.worldDraw.circularArc(p1, 5, KtGeVector3d::kZAxis, KtGeVector3d(1, 0, 0), 1),
                  c.drawn);
        EXPECT_EQ(f.worldDraw.circularArc(p1, p2, p3), c.drawn);
        // Each of the four calls leaves one geometry record when it draws. A refused call must
        // leave none, not merely return false.
        EXPECT_EQ(f.records().size(), c.drawn ? 4u : 0u);
    }
}

TEST(PvGiArc, ReplayedCircleStaysWithinAPixelOfTheTrueCircle)
{
    pvGrEnsureQtApp();
    PvFakeGsDevice device; // outlives the view, which leaves it when it goes
    ArcFixture f(100);
    unsigned char palette[256 * 4] = {};
    palette[255 * 4 + 0] = 0x20; // index 256: the clear colour
    palette[255 * 4 + 1] = 0x40;
    palette[255 * 4 + 2] = 0x60;
    device.setLogicalPalette(palette, 256);
    device.setSize(640, 480);
    PvGrOffscreenRenderer offscreen(device, 640, 480);
    ASSERT_TRUE(offscreen.created);
    PvGrQtPainterBufferRenderer &renderer = offscreen.renderer;
    // The field and the viewport are both 640 by 480 and the world to device matrix is the
    // identity, so one unit is one pixel and the circle's centre (320, 240) falls in the middle of
    // the image.
    f.view.setDevice(&device);
    f.view.setViewport(0, 0, 640, 480);
    f.view.setField(640, 480);
    f.view.setWorldToDevice(KtGeMatrix3d());

    PvDoSimpleDisplayObject circle;
    // Pushed on top of the fixture's own object, so the circle is recorded apart and can be
    // replayed alone. The matching pop leaves the fixture's push in place for its destructor.
    f.worldDraw.pushCurrentDisplayObject(&circle);
    KtCmEntityColor white;
    ASSERT_EQ(white.setColorIndex(7), Tavo::eOk);
    f.worldDraw.subEntityTraits().setTrueColor(white);
    const KtGePoint2d center(320, 240);
    ASSERT_TRUE(f.worldDraw.circle(KtGePoint3d(center.x, center.y, 0), 100, KtGeVector3d::kZAxis));
    f.worldDraw.popCurrentDisplayObject();

    ASSERT_TRUE(offscreen.replay(circle, f.view));

    // Vertices reach the screen rounded to whole pixels, so a pixel is measured in pixel steps
    // (the larger of the x and y distances) from the nearest point of the true circle.
    const auto steps = [&](double x, double y) {
        const double around = std::atan2(y - center.y, x - center.x);
        double best = 1e9;
        // The nearest point in pixel steps need not lie at the pixel's own angle, so the search
        // covers 0.05 radians to each side, which is 5 pixels along this circle, in steps of 0.05
        // pixels. A pixel far from the circle may miss its true nearest point, but the result can
        // then only be too large, never too small.
        for (int i = -100; i <= 100; ++i) {
            const double a = around + i * 0.0005;
            best = std::min(best, std::max(std::fabs(x - center.x - 100 * std::cos(a)),
                                           std::fabs(y - center.y - 100 * std::sin(a))));
        }
        return best;
    };
    const auto *bits = reinterpret_cast<const std::uint32_t *>(renderer.memoryBits());
    const auto drawnAt = [&](int x, int y) {
        // The bounds are tested before the pixel is read, because the gap check below also asks
        // about neighbours. The background is taken from the first pixel of the image, which the
        // circle, spanning 220 to 420 across and 140 to 340 down, does not reach.
        return x >= 0 && y >= 0 && x < 640 && y < 480 && bits[y * renderer.width() + x] != bits[0];
    };
    int drawn = 0;
    double worst = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            if (drawnAt(x, y)) {
                ++drawn;
                worst = std::max(worst, steps(x, y));
            }
    // A line one pixel wide uses about 4 * sqrt(2) * 100 = 566 pixels for this circle, so 500
    // leaves some room. The check is also needed for the next one, since a blank image would leave
    // the worst distance at 0 and pass.
    EXPECT_GT(drawn, 500) << "about 2 pi 100 pixels";
    EXPECT_LE(worst, 1.0);
    // And the circle has no gap: every point of it has a drawn pixel next to it.
    for (int degree = 0; degree < 360; ++degree) {
        // One degree is about 1.75 pixels along the circle, so the 3 by 3 neighbourhoods searched
        // around successive points overlap or touch and a longer gap cannot slip between them.
        const double a = degree * kArcTestPi / 180;
        const int x = static_cast<int>(std::lround(center.x + 100 * std::cos(a)));
        const int y = static_cast<int>(std::lround(center.y + 100 * std::sin(a)));
        bool near = false;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                near = near || drawnAt(x + dx, y + dy);
        EXPECT_TRUE(near) << degree << " degrees";
    }
}

// --- 3D polylines ---

/// Keeps each polyline handed to the draw stage with the selection marker set at that time.
class SegmentRecordingDraw : public PvGiWorldDrawImpl
{
public:
    // Holds both the marker passed as an argument and the one set in the traits at the time of the
    // call, because the two carry different values: a vertex id and a running number.
    struct Drawn
    {
        std::vector<KtGePoint3d> points;
        std::int64_t marker;
        std::int64_t selection;
    };

    bool polylineDraw(int count, const KtGePoint3d *points, const KtGeVector3d *normal,
                      const KtGeVector3d *extrusion, std::int64_t marker) override
    {
        // The points are copied because the array belongs to the caller, and the selection marker
        // is read now because the next segment changes it. The call then goes on to the base
        // class, so display records are still produced.
        drawn.push_back({std::vector<KtGePoint3d>(points, points + count), marker,
                         subEntityTraits().selectionMarker()});
        return PvGiWorldDrawImpl::polylineDraw(count, points, normal, extrusion, marker);
    }

    std::vector<Drawn> drawn;
};

struct Pline3dFixture
{
    Pline3dFixture()
    {
        view.setMode(0);
        view.setViewDir(KtGeVector3d(0, 0, 1));
        worldDraw.setCurrentGsView(&view);
        worldDraw.pushCurrentDisplayObject(&object);
    }

    ~Pline3dFixture() { worldDraw.popCurrentDisplayObject(); }

    /// A polyline of points in model space; its id.
    KtDbObjectId add(KtDb3dPolyline *polyline)
    {
        // The polyline is handed over: it is appended to model space and closed here, so the
        // caller must not use or delete its pointer afterwards and goes on with the returned id.
        KtDbBlockTable *table = nullptr;
        EXPECT_EQ(drawing.db->getBlockTable(table, KtDb::kForRead), Tavo::eOk);
        KtDbBlockTableRecord *space = nullptr;
        EXPECT_EQ(table->getAt(L"*Model_Space", space, KtDb::kForWrite, false), Tavo::eOk);
        (void)table->close();
        KtDbObjectId id;
        EXPECT_EQ(space->appendKtDbEntity(id, polyline), Tavo::eOk);
        (void)space->close();
        (void)polyline->close();
        return id;
    }

    /// Opens id, draws it and closes it again; the result of the draw.
    bool draw(KtDbObjectId id, std::vector<KtDbObjectId> *vertices = nullptr)
    {
        KtDbObject *object = nullptr;
        EXPECT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForRead), Tavo::eOk);
        auto *polyline = KtDb3dPolyline::cast(object);
        // Lists the vertex ids in chain order, so that entry i is the start of segment i. The
        // iterator belongs to the caller, hence the unique_ptr.
        if (vertices) {
            std::unique_ptr<KtDbObjectIterator> it(polyline->vertexIterator());
            for (it->start(); !it->done(); it->step())
                vertices->push_back(it->objectId());
        }
        const bool result = worldDraw.pline3d(polyline, nullptr, 0, 0);
        (void)object->close();
        return result;
    }

    PvDoTestDrawing drawing;
    PvFakeGsView view;
    SegmentRecordingDraw worldDraw;
    PvDoComplexDisplayObject object;
};

std::int64_t pline3dTestMarker(KtDbObjectId id)
{
    // The marker is the address held by the id, taken as an integer, so it can be compared with
    // the markers that pline3d passes on.
    return static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(static_cast<KtDbStub *>(id)));
}

KtArray<KtGePoint3d> pline3dSquareRun()
{
    // Every corner has its own height, 0 to 3, so a wrong vertex or a lost z value shows up in the
    // comparisons.
    KtArray<KtGePoint3d> run;
    run.append(KtGePoint3d(0, 0, 0));
    run.append(KtGePoint3d(10, 0, 1));
    run.append(KtGePoint3d(10, 10, 2));
    run.append(KtGePoint3d(0, 10, 3));
    return run;
}

TEST(PvGiPline3d, EachSegmentIsNamedByItsStartVertexAndClosingAddsOne)
{
    for (bool closed : {false, true}) {
        SCOPED_TRACE(closed ? "closed" : "open");
        Pline3dFixture f;
        const KtDbObjectId id =
                f.add(new KtDb3dPolyline(KtDb::kSimplePoly3d, pline3dSquareRun(), closed));
        std::vector<KtDbObjectId> vertices;
        EXPECT_TRUE(f.draw(id, &vertices));
        ASSERT_EQ(vertices.size(), 4u);
        const std::size_t segments = closed ? 4 : 3;
        ASSERT_EQ(f.worldDraw.drawn.size(), segments);
        const KtArray<KtGePoint3d> run = pline3dSquareRun();
        for (std::size_t i = 0; i < segments; ++i) {
            const auto &d = f.worldDraw.drawn[i];
            EXPECT_EQ(d.selection, static_cast<std::int64_t>(i + 1));
            EXPECT_EQ(d.marker, pline3dTestMarker(vertices[i]));
            ASSERT_EQ(d.points.size(), 2u);
            EXPECT_TRUE(d.points[0].isEqualTo(run[static_cast<int>(i)]));
            // The remainder matters only for the closing segment: for i = 3 it gives (3 + 1) % 4 =
            // 0, the first vertex. An open run stops at i = 2 and never wraps.
            EXPECT_TRUE(d.points[1].isEqualTo(run[static_cast<int>((i + 1) % 4)]));
        }
        // The records carry the vertex ids for selection.
        auto *sub = dynamic_cast<PvDoPolyline2dDoubleSubRecord *>(f.object.getDisplyRecordHead());
        // Other records, such as traits, may come before the first segment, so the list is walked
        // until a record of the wanted type turns up or the list ends.
        for (PvDoDisplayRecord *r = f.object.getDisplyRecordHead(); r && !sub; r = r->getNext())
            sub = dynamic_cast<PvDoPolyline2dDoubleSubRecord *>(r);
        ASSERT_TRUE(sub);
        EXPECT_EQ(sub->getSubPlineId(), pline3dTestMarker(vertices[0]));
    }
}

TEST(PvGiPline3d, ModelTransformSingleVertexAndErasedVertices)
{
    {
        Pline3dFixture f;
        const KtDbObjectId id = f.add(new KtDb3dPolyline(KtDb::kSimplePoly3d, pline3dSquareRun()));
        ASSERT_TRUE(f.worldDraw.pushModelTransform(
                KtGeMatrix3d::translation(KtGeVector3d(100, 200, 300))));
        EXPECT_TRUE(f.draw(id));
        ASSERT_EQ(f.worldDraw.drawn.size(), 3u);
        // The points arrive at the draw stage already moved by the model transform. The last
        // corner (0, 10, 3) becomes (100, 210, 303).
        EXPECT_TRUE(f.worldDraw.drawn[0].points[0].isEqualTo(KtGePoint3d(100, 200, 300)));
        EXPECT_TRUE(f.worldDraw.drawn[2].points[1].isEqualTo(KtGePoint3d(100, 210, 303)));
    }
    {
        Pline3dFixture f;
        KtArray<KtGePoint3d> one;
        one.append(KtGePoint3d(4, 5, 6));
        ASSERT_EQ(f.drawing.db->setSplframe(true), Tavo::eOk);
        // Closed and with the spline frame switched on, so that a single vertex is shown to
        // produce neither a closing segment nor a frame, just one draw of one point.
        const KtDbObjectId id = f.add(new KtDb3dPolyline(KtDb::kSimplePoly3d, one, true));
        EXPECT_TRUE(f.draw(id));
        ASSERT_EQ(f.worldDraw.drawn.size(), 1u);
        EXPECT_EQ(f.worldDraw.drawn[0].selection, 1);
        auto r = f.object.getDisplyRecordHead();
        while (r && dynamic_cast<PvDoTraitRecord *>(r))
            r = r->getNext();
        ASSERT_TRUE(r);
        EXPECT_EQ(r->pointCount(), 1) << "one point";
    }
    {
        // An erased vertex is passed over: the chain reads as the others.
        Pline3dFixture f;
        const KtDbObjectId id = f.add(new KtDb3dPolyline(KtDb::kSimplePoly3d, pline3dSquareRun()));
        std::vector<KtDbObjectId> vertices;
        ASSERT_TRUE(f.draw(id, &vertices));
        // Drops the three segments of the first draw, which was needed only to learn the vertex
        // ids, so that the counts below belong to the second draw.
        f.worldDraw.drawn.clear();
        KtDbObject *vertex = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(vertex, vertices[1], KtDb::kForWrite), Tavo::eOk);
        ASSERT_EQ(vertex->erase(), Tavo::eOk);
        (void)vertex->close();
        EXPECT_TRUE(f.draw(id));
        ASSERT_EQ(f.worldDraw.drawn.size(), 2u);
        // With the second vertex gone, the first segment runs from (0, 0, 0) straight to (10, 10,
        // 2). The selection numbers stay consecutive as well: the next segment is 2, not 3.
        EXPECT_TRUE(f.worldDraw.drawn[0].points[1].isEqualTo(KtGePoint3d(10, 10, 2)));
        EXPECT_EQ(f.worldDraw.drawn[1].selection, 2);
    }
}

TEST(PvGiPline3d, SplineFrameCollectsControlVerticesWhenShown)
{
    for (bool frameOn : {false, true}) {
        SCOPED_TRACE(frameOn ? "SPLFRAME on" : "SPLFRAME off");
        Pline3dFixture f;
        ASSERT_EQ(f.drawing.db->setSplframe(frameOn), Tavo::eOk);
        auto *polyline = new KtDb3dPolyline(KtDb::kQuadSplinePoly3d, pline3dSquareRun());
        // Keep the fit and control vertices but draw them as a plain chain.
        ASSERT_EQ(polyline->setPolyType(KtDb::kSimplePoly3d), Tavo::eOk);
        const KtDbObjectId id = f.add(polyline);

        std::vector<KtDbObjectId> vertices;
        std::vector<bool> control;
        std::vector<KtGePoint3d> positions;
        {
            // The vertices are read in a block of their own, so that the polyline is closed again
            // before draw opens it.
            KtDbObject *object = nullptr;
            ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForRead), Tavo::eOk);
            auto *p = KtDb3dPolyline::cast(object);
            std::unique_ptr<KtDbObjectIterator> it(p->vertexIterator());
            for (it->start(); !it->done(); it->step()) {
                KtDb3dPolylineVertex *v = nullptr;
                ASSERT_EQ(p->openVertex(v, it->objectId(), KtDb::kForRead), Tavo::eOk);
                vertices.push_back(it->objectId());
                control.push_back(v->vertexType() == KtDb::kControlVertex3d);
                positions.push_back(v->position());
                (void)v->close();
            }
            (void)object->close();
        }
        const auto controls = std::count(control.begin(), control.end(), true);
        // Guards the test itself: without both control vertices and other vertices in the chain,
        // the comparison of frame and segments would show nothing.
        ASSERT_GE(controls, 3);
        ASSERT_GT(vertices.size(), static_cast<std::size_t>(controls));

        EXPECT_TRUE(f.draw(id));
        std::size_t segments = 0;
        std::vector<KtGePoint3d> frame;
        for (const auto &d : f.worldDraw.drawn) {
            // A marker of -1 tells the frame from the segments, which carry the id of their start
            // vertex.
            if (d.marker == -1) {
                frame = d.points;
                continue;
            }
            ++segments;
            EXPECT_EQ(d.points.size(), 2u);
        }
        if (!frameOn) {
            EXPECT_EQ(segments, vertices.size() - 1);
            EXPECT_TRUE(frame.empty());
            continue;
        }
        // Segments ending at a control vertex give way to the frame.
        std::size_t expectedSegments = 0;
        std::vector<KtGePoint3d> expectedFrame;
        // Starts at 1 because entry i stands for the segment that ends at vertex i. The first
        // vertex ends no segment, so it is never expected in the frame, even if it is a control
        // vertex.
        for (std::size_t i = 1; i < vertices.size(); ++i) {
            if (control[i])
                expectedFrame.push_back(positions[i]);
            else
                ++expectedSegments;
        }
        EXPECT_EQ(segments, expectedSegments);
        ASSERT_EQ(frame.size(), expectedFrame.size());
        for (std::size_t i = 0; i < frame.size(); ++i)
            EXPECT_TRUE(frame[i].isEqualTo(expectedFrame[i]));
    }
}

TEST(PvGiPline3d, RefusesWithoutPolylineOrDatabaseAndOnAFrozenLayer)
{
    Pline3dFixture f;
    EXPECT_FALSE(f.worldDraw.pline3d(nullptr, nullptr, 0, 0));
    // Lives on the stack and was never added to a database, which is the reason for the refusal,
    // as its vertices are otherwise the same as those of the polylines that draw.
    KtDb3dPolyline loose(KtDb::kSimplePoly3d, pline3dSquareRun());
    EXPECT_FALSE(f.worldDraw.pline3d(&loose, nullptr, 0, 0));

    const KtDbObjectId id = f.add(new KtDb3dPolyline(KtDb::kSimplePoly3d, pline3dSquareRun()));
    const KtDbObjectId layer = f.drawing.addLine();
    PvGiLayerTraitsData traits;
    traits.flags = PvGiLayerTraitsData::kFrozen;
    f.view.setLayer(layer, traits);
    f.worldDraw.subEntityTraits().setLayer(layer);
    EXPECT_FALSE(f.draw(id));
    // The refusal must come before the draw stage is reached, so that not even the first segment
    // gets through.
    EXPECT_TRUE(f.worldDraw.drawn.empty());
}

} // namespace
