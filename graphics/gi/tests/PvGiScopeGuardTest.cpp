// The scope guards of a world draw's linetype and of a renderer's clip and system-graphics state.
#include "KtDbLine.h"
#include "KtDbViewport.h"
#include "KtGiSubEntityTraits.h"
#include "KtGiWorldDrawForExtent.h"
#include "PvDoDrawingTestSupport.h"
#include "PvGrBaseRenderer.h"
#include "PvGsTestFakes.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "CAutoSaveLineType.h"
#include "CGrPolygonRegion.h"
#include "CRendererStatusAutoRestore.h"

namespace {
using Points = std::vector<std::pair<long, long>>;

// Flattens the region's contours into one list: the counts are summed and that many points copied,
// so contours of 4 and 3 points give 7 pairs without the border between them. With no contours
// reported the total stays 0, neither pointer is read and the result is empty.
Points pointsOf(CGrPolygonRegion &region)
{
    tagPOINT *points = nullptr;
    unsigned *counts = nullptr;
    unsigned contours = 0;
    region.getClipData(&points, &counts, &contours);
    Points out;
    unsigned total = 0;
    for (unsigned i = 0; i < contours; ++i)
        total += counts[i];
    for (unsigned i = 0; i < total; ++i)
        out.emplace_back(points[i].x, points[i].y);
    return out;
}

/// Keeps a clip outline and the system-graphics switch, and logs how they are changed. The
/// outline is kept as the region's integer points: a region copy would round them afresh.
class StateRenderer : public PvGrBaseRenderer
{
public:
    // Returns the value held before the call, so a caller can change the switch and later put the
    // former value back. The request is logged even if it changes nothing.
    bool useGDI(bool use) override
    {
        log.push_back(use ? "gdi on" : "gdi off");
        const bool previous = m_gdi;
        m_gdi = use;
        return previous;
    }

    // A null region and a region without points both end as an empty clip, so a test can't tell
    // them apart through clip(); the log reads the same too.
    void setClipRgn(CGrPolygonRegion *region) override
    {
        log.push_back("set clip");
        m_clip = region ? pointsOf(*region) : Points();
    }

    // Writes the kept outline back as a single contour and returns 1 in either case. An empty
    // outline has no points to build from, so the region is set null instead of being created with
    // a count of 0.
    int getClipRgn(CGrPolygonRegion *region) override
    {
        log.push_back("get clip");
        if (region) {
            std::vector<tagPOINT> points;
            for (const auto &p : m_clip)
                points.push_back(tagPOINT{static_cast<LONG>(p.first), static_cast<LONG>(p.second)});
            if (points.empty())
                region->setNull();
            else
                region->create(points.data(), static_cast<unsigned>(points.size()), kPolygonRegion);
        }
        return 1;
    }

    bool gdi() const { return m_gdi; }

    const Points &clip() const { return m_clip; }

    std::vector<std::string> log;

private:
    bool m_gdi = false;
    // The starting clip is a real rectangle, so a clip that was put back differs from one that was
    // merely cleared.
    Points m_clip{{0, 0}, {0, 50}, {100, 50}, {100, 0}};
};
} // namespace

TEST(CAutoSaveLineType, TakesTheLinetypeOffAndRestoresLinetypeAndFill)
{
    PvDoTestDrawing drawing;
    const KtDbObjectId dashed = drawing.add(new KtDbLine());
    const KtDbObjectId other = drawing.add(new KtDbLine());
    KtGiWorldDrawForExtent worldDraw;
    KtGiSubEntityTraits &traits = worldDraw.subEntityTraits();

    // Both traits start with values that the scope changes, so each check after the block proves a
    // restore.
    traits.setLineType(dashed);
    traits.setFillType(kKtGiFillNever);
    {
        CAutoSaveLineType guard(&worldDraw);
        EXPECT_TRUE(traits.lineTypeId().isNull());
        traits.setFillType(kKtGiFillAlways);
    }
    EXPECT_EQ(traits.lineTypeId(), dashed);
    EXPECT_EQ(traits.fillType(), kKtGiFillNever);

    // Without a linetype at the start the linetype is left as the scope set it; the fill type
    // is restored still.
    traits.setLineType(KtDbObjectId());
    // The fill type begins at the opposite value to the first half, so the restore is seen in both
    // directions.
    traits.setFillType(kKtGiFillAlways);
    {
        CAutoSaveLineType guard(&worldDraw);
        traits.setLineType(other);
        traits.setFillType(kKtGiFillNever);
    }
    EXPECT_EQ(traits.lineTypeId(), other);
    EXPECT_EQ(traits.fillType(), kKtGiFillAlways);

    // A null draw must be accepted by the constructor here and by the destructor at the end of the
    // test.
    CAutoSaveLineType nothing(nullptr);
}

TEST(CRendererStatusAutoRestore, ClipsToTheViewportForItsLifetime)
{
    StateRenderer renderer;
    PvFakeGsView view;
    // One contour of four points. The halves, and the 2.4 in the last corner, are chosen to show
    // how view coordinates become integers.
    view.clipCounts.push_back(4);
    for (const auto &p : {KtGePoint2d(-2.5, -2.5), KtGePoint2d(2.5, -2.5), KtGePoint2d(2.5, 2.5),
                          KtGePoint2d(-2.5, 2.4)})
        view.clipPoints.push_back(p);
    const Points before = renderer.clip();
    {
        CRendererStatusAutoRestore guard(&renderer, &view);
        // Halves go away from zero, -2.5 to -3 and 2.5 to 3, while 2.4 goes to 2; the last corner
        // is therefore (-3, 2).
        EXPECT_EQ(renderer.clip(), (Points{{-3, -3}, {3, -3}, {3, 3}, {-3, 2}}));
        EXPECT_FALSE(renderer.gdi());
    }
    EXPECT_EQ(renderer.clip(), before);
    // The old clip has to be read before the first set replaces it, and the last set puts it back.
    // The switch was off from the start, so turning it off and restoring it log the same text.
    EXPECT_EQ(renderer.log,
              (std::vector<std::string>{"get clip", "set clip", "gdi off", "gdi off", "set clip"}));

    // Without a view, or without a renderer, nothing is changed at either end.
    renderer.log.clear();
    {
        CRendererStatusAutoRestore guard(&renderer, nullptr);
        CRendererStatusAutoRestore noRenderer(nullptr, &view);
    }
    EXPECT_TRUE(renderer.log.empty());
}

TEST(CRendererStatusAutoRestore, NonRectangularViewportSwitchesToSystemGraphics)
{
    PvDoTestDrawing drawing;
    const KtDbObjectId outline = drawing.add(new KtDbLine());
    auto *clipped = new KtDbViewport();
    ASSERT_EQ(clipped->setNonRectClipEntityId(outline), Tavo::eOk);
    const KtDbObjectId clippedId = drawing.add(clipped);
    const KtDbObjectId plainId = drawing.add(new KtDbViewport());
    const KtDbObjectId notViewport = drawing.add(new KtDbLine());

    // The switch stays on in just the row whose viewport has a clip entity. In the other three the
    // guard must turn it off although it was on before.
    const struct
    {
        const char *name;
        KtDbObjectId shown;
        bool gdi;
    } cases[] = {
            {"clipped by an entity", clippedId, true},
            {"rectangular", plainId, false},
            {"no viewport", notViewport, false},
            {"nothing shown", KtDbObjectId(), false},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        StateRenderer renderer;
        (void)renderer.useGDI(true); // a previous switch that must come back
        PvFakeGsView view;
        view.setShownObject(c.shown);
        {
            CRendererStatusAutoRestore guard(&renderer, &view);
            EXPECT_EQ(renderer.gdi(), c.gdi);
            // No clip outline: the renderer is left without a clip while the guard lives.
            EXPECT_TRUE(renderer.clip().empty());
        }
        EXPECT_TRUE(renderer.gdi());
        // This is the rectangle each new StateRenderer starts with.
        EXPECT_EQ(renderer.clip(), (Points{{0, 0}, {0, 50}, {100, 50}, {100, 0}}));
    }
}

TEST(CRendererStatusAutoRestore, TransClipRefusesBadContours)
{
    StateRenderer renderer;
    // With no view the guard leaves the renderer alone; it is here to give access to transClip.
    CRendererStatusAutoRestore guard(&renderer, nullptr);
    const KtGePoint2d points[] = {{0.49, -0.5}, {1e30, -1e30}, {5, 5}};
    CGrPolygonRegion region(kPolygonRegion);
    const int three[] = {3};
    ASSERT_TRUE(guard.transClip(1, three, points, &region));
    // Far points are held at the integer range instead of overflowing.
    EXPECT_EQ(pointsOf(region), (Points{{0, -1}, {INT_MAX, INT_MIN}, {5, 5}}));

    CGrPolygonRegion untouched(kPolygonRegion);
    // Two contours of no points, and counts of 4 and -1. The latter add up to 3, the number of
    // points given, so a check of the total alone would let them through.
    const int zero[] = {0, 0};
    const int negative[] = {4, -1};
    EXPECT_FALSE(guard.transClip(0, three, points, &untouched));
    EXPECT_FALSE(guard.transClip(2, zero, points, &untouched));
    EXPECT_FALSE(guard.transClip(2, negative, points, &untouched));
    EXPECT_FALSE(guard.transClip(1, three, nullptr, &untouched));
    // A refused call must leave the region as it was, here still null after four refusals.
    EXPECT_TRUE(untouched.isNull());
}
