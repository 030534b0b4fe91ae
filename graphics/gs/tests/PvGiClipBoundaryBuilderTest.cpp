// The clip boundary builder: how the polylines a clip entity draws join into loops, and what
// it leaves out.

#include "PvGiClipBoundaryBuilder.h"

#include "KtDb2dPolyline.h"
#include "KtDb2dVertex.h"
#include "KtDbCircle.h"
#include "KtDbDatabase.h"
#include "KtDbPolyline.h"
#include "KtDbViewport.h"
#include "KtGiTextStyle.h"
#include "KtGiWorldDraw.h"
#include "PvDoDrawingTestSupport.h"
#include "PvGiPolyline.h"
#include "PvGsDeviceImpl.h"
#include "PvGsManagerImpl.h"
#include "PvGsNodeTestDrawable.h"
#include "PvGsPlanTestView.h"
#include "PvGsTestFakes.h"

#include <gtest/gtest.h>

#include <vector>

#include "CGrPolygonRegion.h"

namespace {

using Chain = std::vector<KtGePoint3d>;

/// A builder with a plan view of one pixel per unit.
struct BuilderFixture
{
    // The builder is given the address of the view, so the view is set up first and has to stay
    // alive and in place as long as the builder is used.
    BuilderFixture()
    {
        view.setMode(0);
        view.setViewDir(KtGeVector3d(0, 0, 1));
        view.setPixelsPerUnit(1.0, 1.0);
        builder.setCurrentGsView(&view);
    }

    /// The collected loops, each its own points.
    std::vector<Chain> loops() const
    {
        // The builder stores one flat run of points plus a size for each loop, and this cuts the
        // run back into loops. Sizes {3, 2} over a, b, c, d, a give {a, b, c} and {d, a}. The
        // checks are EXPECT_ because the ASSERT_ macros cannot be used in a function that returns
        // a value.
        std::vector<Chain> out;
        int start = 0;
        EXPECT_EQ(builder.loopSizes.length(), builder.loopCount);
        for (int i = 0; i < builder.loopCount; ++i) {
            const int n = builder.loopSizes[i];
            EXPECT_LE(start + n, builder.points.length());
            Chain loop;
            // A failed EXPECT_LE does not stop the function, so the second condition keeps a wrong
            // loop size from reading past the end of the points.
            for (int k = start; k < start + n && k < builder.points.length(); ++k)
                loop.push_back(builder.points[k]);
            out.push_back(loop);
            start += n;
        }
        // Points left over after the last loop would belong to no loop, so the sizes must add up
        // to the number of points.
        EXPECT_EQ(start, builder.points.length());
        return out;
    }

    // Members are destroyed in reverse order, so the builder goes before the view it was pointed
    // at.
    PvDoTestDrawing drawing;
    PvFakeGsView view;
    PvGiClipBoundaryBuilder builder;
};

/// A drawable that draws the polylines it is given, and with others a polygon, a text and an
/// xline before them.
class ScriptedDrawable : public PvGsNodeTestDrawable
{
public:
    explicit ScriptedDrawable(std::vector<Chain> polylines, bool others = false)
        : m_polylines(std::move(polylines)), m_others(others)
    {}

    bool worldDraw(KtGiWorldDraw *worldDraw) override
    {
        KtGiWorldGeometry &geometry = worldDraw->geometry();
        if (m_others) {
            // Three corners would make a good outline if polygons were collected, so a false
            // result from the builder shows that they are ignored.
            const KtGePoint3d triangle[3] = {KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0),
                                             KtGePoint3d(0, 1, 0)};
            (void)geometry.polygon(3, triangle);
            (void)geometry.text(KtGePoint3d(0, 0, 0), KtGeVector3d::kZAxis, KtGeVector3d::kXAxis, 1,
                                1, 0, L"text");
            (void)geometry.xline(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 1, 0));
        }
        // Chains are passed on as they are, including those of a single point, so the builder
        // itself has to drop them.
        for (const Chain &chain : m_polylines)
            (void)geometry.polyline(static_cast<std::uint32_t>(chain.size()), chain.data());
        return true;
    }

private:
    std::vector<Chain> m_polylines;
    bool m_others;
};

} // namespace

// Each case draws its chains through a ScriptedDrawable into a new builder and compares the loops
// point by point, in order.
TEST(PvGiClipBoundaryBuilder, PolylinesJoinIntoLoops)
{
    // a to d are the corners of a 4 x 4 square. e, f and g form a triangle from x = 10 on, which
    // shares no point with the square, so the two can't join by accident.
    const KtGePoint3d a(0, 0, 0), b(4, 0, 0), c(4, 4, 0), d(0, 4, 0);
    const KtGePoint3d e(10, 0, 0), f(12, 0, 0), g(12, 2, 0);

    struct Case
    {
        const char *name;
        std::vector<Chain> drawn;
        std::vector<Chain> loops;
    };

    // An open chain that starts at the last collected point extends that loop, and the shared
    // point is stored once: {a, b}, {b, c} gives a, b, c. The comparison is with the last point
    // alone: after c, the chain {d, a} starts a second loop although it ends at a. A chain closed
    // in itself stays separate even if it starts at the last point, as {b, c, d, b} does after {a,
    // b}.
    const Case cases[] = {
            {"closed polyline keeps its closing point", {{a, b, c, d, a}}, {{a, b, c, d, a}}},
            {"abutting segments share their points",
             {{a, b}, {b, c}, {c, d}, {d, a}},
             {{a, b, c, d, a}}},
            {"two closed outlines", {{a, b, c, a}, {e, f, g, e}}, {{a, b, c, a}, {e, f, g, e}}},
            {"a segment off the last point starts a loop even where it would close the first",
             {{a, b}, {b, c}, {d, a}},
             {{a, b, c}, {d, a}}},
            {"a closed chain after a loop is a loop of its own",
             {{a, b}, {b, c, d, b}},
             {{a, b}, {b, c, d, b}}},
            {"single points are ignored", {{a}, {a, b}, {b}}, {{a, b}}},
    };
    for (const Case &t : cases) {
        SCOPED_TRACE(t.name);
        // Loops add up over calls on one builder, so every case needs its own.
        BuilderFixture fixture;
        ScriptedDrawable drawable(t.drawn);
        EXPECT_TRUE(fixture.builder.buildClipBoundary(&drawable));
        const std::vector<Chain> loops = fixture.loops();
        // The size checks are ASSERT_ because the loops below index both lists with the same
        // counter.
        ASSERT_EQ(loops.size(), t.loops.size());
        for (std::size_t i = 0; i < loops.size(); ++i) {
            ASSERT_EQ(loops[i].size(), t.loops[i].size()) << "loop " << i;
            for (std::size_t k = 0; k < loops[i].size(); ++k)
                EXPECT_TRUE(loops[i][k].isEqualTo(t.loops[i][k])) << "loop " << i << " " << k;
        }
    }
}

// One builder serves the whole test, so the order matters: the calls that must collect nothing
// come first, while the point count can still be compared with zero.
TEST(PvGiClipBoundaryBuilder, OnlyPolylinesUnderTheModelTransformAreCollected)
{
    BuilderFixture fixture;
    ScriptedDrawable others({}, true);
    EXPECT_FALSE(fixture.builder.buildClipBoundary(&others)) << "polygon, text and xline";
    EXPECT_FALSE(fixture.builder.buildClipBoundary(nullptr));
    EXPECT_EQ(fixture.builder.points.length(), 0);

    ScriptedDrawable segment({{KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0)}});
    // The transform is not popped, so both builds below run under it and the segment from x = 0 to
    // 1 is stored as 5 to 6.
    ASSERT_TRUE(
            fixture.builder.pushModelTransform(KtGeMatrix3d::translation(KtGeVector3d(5, 0, 0))));
    EXPECT_TRUE(fixture.builder.buildClipBoundary(&segment));
    ASSERT_EQ(fixture.builder.points.length(), 2);
    EXPECT_TRUE(fixture.builder.points[1].isEqualTo(KtGePoint3d(6, 0, 0)));
    // A second call adds to the loops of the first.
    EXPECT_TRUE(fixture.builder.buildClipBoundary(&segment));
    // The first build ended at x = 6 and the second starts at x = 5, so the segments do not join
    // and the count goes to two.
    EXPECT_EQ(fixture.builder.loopCount, 2);
}

TEST(PvGiClipBoundaryBuilder, ClipEntitiesGiveTheirOutlines)
{
    {
        SCOPED_TRACE("circle");
        BuilderFixture fixture;
        KtDbCircle circle(KtGePoint3d(0, 0, 0), KtGeVector3d::kZAxis, 50);
        ASSERT_TRUE(fixture.builder.buildClipBoundary(&circle));
        const std::vector<Chain> loops = fixture.loops();
        ASSERT_EQ(loops.size(), 1u);
        // The number of samples is only bounded from below, so the test does not depend on how
        // finely the circle is divided. The check also makes front() and back() valid.
        ASSERT_GT(loops[0].size(), 8u);
        EXPECT_TRUE(loops[0].front().isEqualTo(loops[0].back()));
        for (const KtGePoint3d &p : loops[0])
            EXPECT_NEAR(p.distanceTo(KtGePoint3d(0, 0, 0)), 50, 1e-9);
    }
    {
        SCOPED_TRACE("closed lightweight polyline");
        BuilderFixture fixture;
        KtDbPolyline polyline;
        const KtGePoint2d corners[4] = {{0, 0}, {10, 0}, {10, 5}, {0, 5}};
        for (unsigned int i = 0; i < 4; ++i)
            ASSERT_EQ(polyline.addVertexAt(i, corners[i]), Tavo::eOk);
        // The closing side comes from the flag, not from a repeated vertex. Four corners therefore
        // give five points, the fifth being the first corner again.
        polyline.setClosed(true);
        ASSERT_TRUE(fixture.builder.buildClipBoundary(&polyline));
        const std::vector<Chain> loops = fixture.loops();
        ASSERT_EQ(loops.size(), 1u);
        ASSERT_EQ(loops[0].size(), 5u);
        EXPECT_TRUE(loops[0][2].isEqualTo(KtGePoint3d(10, 5, 0)));
        EXPECT_TRUE(loops[0][4].isEqualTo(KtGePoint3d(0, 0, 0)));
    }
}

// These cases call pline() directly with a polyline adapter and a range of segments instead of
// drawing an entity.
TEST(PvGiClipBoundaryBuilder, PolylineSegmentsAndArcsJoinIntoOneLoop)
{
    // A 10 x 5 rectangle whose top side bulges out into a half circle of radius 5 about
    // (5, 5).
    const KtGePoint2d corners[4] = {{0, 0}, {10, 0}, {10, 5}, {0, 5}};
    // A bulge is the tangent of a quarter of the arc's angle, so 1 is a half circle. It belongs to
    // the segment that starts at its vertex: the third entry bends the side from (10, 5) to (0,
    // 5), which makes segment 2 the arc.
    const double bulges[4] = {0, 0, 1, 0};

    struct Case
    {
        const char *name;
        bool closed;
        bool twoD;
        std::uint32_t from;
        // One past the last segment wanted, with 0 meaning up to the end. From 1 with bound 2
        // gives segment 1 alone, (10, 0) to (10, 5). The 2D polyline ignores both numbers.
        std::uint32_t bound;
        std::size_t loops;
        KtGePoint3d first; ///< of the first loop
        KtGePoint3d last;  ///< of the last loop
    };

    const KtGePoint3d origin(0, 0, 0), right(10, 0, 0), top(10, 5, 0), left(0, 5, 0);
    const Case cases[] = {
            {"closed lightweight, all segments", true, false, 0, 0, 1, origin, origin},
            {"open lightweight, all segments", false, false, 0, 0, 1, origin, left},
            {"segments 1 up to 2 only", true, false, 1, 2, 1, right, top},
            {"a bound past the last segment stops there", false, false, 2, 1000, 1, top, left},
            {"a 2D polyline gives its whole outline", true, true, 2, 3, 1, origin, origin},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        BuilderFixture fixture;
        KtDbPolyline lightweight;
        KtDb2dPolyline polyline2d;
        for (unsigned int i = 0; i < 4; ++i) {
            ASSERT_EQ(lightweight.addVertexAt(i, corners[i], bulges[i]), Tavo::eOk);
            ASSERT_EQ(polyline2d.appendVertex(new KtDb2dVertex(
                              KtGePoint3d(corners[i].x, corners[i].y, 0), bulges[i])),
                      Tavo::eOk);
        }
        lightweight.setClosed(c.closed);
        ASSERT_EQ(c.closed ? polyline2d.makeClosed() : polyline2d.makeOpen(), Tavo::eOk);
        const PVGI_PLINE_HELPER::PvGiPolylineImpl lightweightAdapter(&lightweight);
        const PVGI_PLINE_HELPER::PvGi2dPolylineImpl adapter2d(&polyline2d);
        // The cast gives both branches a common type. The two adapters are different classes, and
        // without it the conditional expression would not compile.
        const PvGiPolyline &polyline =
                c.twoD ? static_cast<const PvGiPolyline &>(adapter2d) : lightweightAdapter;

        EXPECT_TRUE(fixture.builder.pline(polyline, c.from, c.bound));
        const std::vector<Chain> loops = fixture.loops();
        ASSERT_EQ(loops.size(), c.loops);
        EXPECT_TRUE(loops.front().front().isEqualTo(c.first));
        EXPECT_TRUE(loops.back().back().isEqualTo(c.last));
        // The arc's samples lie on its circle, and they are many.
        std::size_t onArc = 0;
        // The straight sides reach no higher than y = 5, so points above that come from the arc.
        // The margin leaves out its two end points.
        for (const KtGePoint3d &p : loops.front())
            if (p.y > 5 + 1e-9) {
                ++onArc;
                EXPECT_NEAR(p.distanceTo(KtGePoint3d(5, 5, 0)), 5, 1e-9);
            }
        // Segment 2 is in the range if it starts at or before 2 and the bound is 0 or above 2.
        // From 1 with bound 2 misses it, while from 2 with bound 1000 takes it.
        const bool hasArc = c.from <= 2 && (c.bound == 0 || c.bound > 2 || c.twoD);
        EXPECT_EQ(onArc > 4, hasArc);
    }
}

TEST(PvGiClipBoundaryBuilder, PolylineFollowsTheModelTransformAndSkipsPoints)
{
    BuilderFixture fixture;
    KtDbPolyline polyline;
    const KtGePoint2d chain[4] = {{0, 0}, {2, 0}, {2, 0}, {2, 3}}; // a repeated vertex
    for (unsigned int i = 0; i < 4; ++i)
        ASSERT_EQ(polyline.addVertexAt(i, chain[i]), Tavo::eOk);
    const PVGI_PLINE_HELPER::PvGiPolylineImpl adapter(&polyline);
    ASSERT_TRUE(
            fixture.builder.pushModelTransform(KtGeMatrix3d::translation(KtGeVector3d(0, 0, 7))));
    EXPECT_TRUE(fixture.builder.pline(adapter, 0, 0));
    const std::vector<Chain> loops = fixture.loops();
    ASSERT_EQ(loops.size(), 1u) << "the repeated vertex does not break the outline";
    // The zero-length segment between the two equal vertices adds nothing, so four vertices leave
    // (0, 0, 7), (2, 0, 7) and (2, 3, 7).
    ASSERT_EQ(loops[0].size(), 3u);
    EXPECT_TRUE(loops[0][0].isEqualTo(KtGePoint3d(0, 0, 7)));
    EXPECT_TRUE(loops[0][2].isEqualTo(KtGePoint3d(2, 3, 7)));

    // The builder's other operations of its own make nothing.
    KtGePoint3d low(1, 1, 1), high(2, 2, 2);
    // The corners start at values of their own, so a write to the lower one would show even though
    // the call returns false.
    EXPECT_FALSE(fixture.builder.textExtentsBox(KtGiTextStyle(), L"abc", 3, 0, low, high));
    EXPECT_TRUE(low.isEqualTo(KtGePoint3d(1, 1, 1)));
    EXPECT_EQ(fixture.builder.createTraitsForViewportDraw(nullptr), nullptr);
}

TEST(PvGiClipBoundaryBuilder, AFloatingViewportIsClippedToItsEntitysOutline)
{
    PvDoTestDrawing drawing;
    // A triangle in paper space, which the paper view shows at (100 + 10 x, 50 - 10 y).
    auto *triangle = new KtDbPolyline;
    const KtGePoint2d corners[3] = {{-5, -2}, {5, -2}, {0, 3}};
    for (unsigned int i = 0; i < 3; ++i)
        ASSERT_EQ(triangle->addVertexAt(i, corners[i]), Tavo::eOk);
    triangle->setClosed(true);
    // The triangle goes into the drawing first because the viewport refers to it by the id it gets
    // here.
    const KtDbObjectId clip = drawing.add(triangle);
    auto *viewport = new KtDbViewport;
    ASSERT_EQ(viewport->setNonRectClipEntityId(clip), Tavo::eOk);
    const KtDbObjectId viewportId = drawing.add(viewport);

    PvGsManagerImpl manager;
    manager.setDatabase(drawing.db.get());
    PvGsDeviceImpl device;
    device.setManager(&manager);
    PvGsPlanTestView paper(1, KtDbObjectId());
    paper.plan(200, 100, 20, 10);
    device.add(&paper);
    PvGsPlanTestView floating(2, viewportId);
    // This view is tied to the device by hand and not added to it, unlike the paper view, so it
    // also has to be untied by hand at the end.
    floating.setDevice(&device);
    floating.plan(1000, 1000, 20, 10); // wider than the outline: nothing of it is cut

    // The boundary has to be built before the region is read through the two calls that follow.
    ASSERT_TRUE(floating.buildClipBoundary());
    PvVector<int> counts;
    PvVector<KtGePoint2d> points;
    floating.viewportClipRegion(counts, points);
    ASSERT_EQ(counts.length(), 1);
    EXPECT_EQ(counts[0], 4) << "the closing segment returns to the first corner";
    CGrDCRect box;
    floating.getClipRegion()->getRegionBox(box);
    // The corners (-5, -2), (5, -2) and (0, 3) map to (50, 70), (150, 70) and (100, 20). Since y
    // is flipped, the apex gives the top and the base gives the bottom.
    EXPECT_EQ(box.left, 50);
    EXPECT_EQ(box.right, 150);
    EXPECT_EQ(box.top, 20);
    EXPECT_EQ(box.bottom, 70);
    // The views are locals declared after the device and are destroyed before it, so both links
    // are cut while all three objects still exist.
    floating.setDevice(nullptr);
    device.eraseAll();
}
