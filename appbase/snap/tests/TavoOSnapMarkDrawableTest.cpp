// The snap markers: their figures for a size and thickness, and how they draw into a view.
#include "TavoOSnapMarkDrawable.h"

#include "PvSnapHarness.h"
#include "TavoUserPreference.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using MarkFigure = std::vector<TavoOSnapMarkDrawable::Polyline>;

// One expected figure. make returns a new marker that the caller has to delete, and figure lists
// its polylines as pixel offsets from the snap point.
struct MarkFigureCase
{
    const char *name;
    std::function<TavoOSnapMarkDrawable *()> make;
    int size;      ///< 0: as constructed
    int thickness; ///< 0: as constructed
    MarkFigure figure;
};

} // namespace

TEST(TavoOSnapMarkDrawable, FiguresForTheirSizeAndThickness)
{
    const MarkFigureCase cases[] = {
            {"end square x±6",
             [] { return new TavoOSnapEndMark; },
             6,
             2,
             {{{6, -6}, {-6, -6}, {-6, 6}, {6, 6}, {6, -6}}}},
            // The bottom corners (screen y grows downward) reach one pixel further when thick.
            {"nearest, thickness 2",
             [] { return new TavoOSnapNearMark; },
             6,
             2,
             {{{7, 6}, {-6, -6}, {6, -6}, {-7, 6}, {7, 6}}}},
            {"nearest, thickness 1",
             [] { return new TavoOSnapNearMark; },
             6,
             1,
             {{{6, 6}, {-6, -6}, {6, -6}, {-6, 6}, {6, 6}}}},
            // s = 10: base 3 below the point, apex 6 above it.
            {"mid, size 6",
             [] { return new TavoOSnapMidMark; },
             6,
             2,
             {{{6, 3}, {-6, 3}, {0, -6}, {6, 3}}}},
            {"insertion keeps its fixed 2",
             [] { return new TavoOSnapInsMark; },
             6,
             2,
             {{{-2, 6}, {6, 6}, {6, -2}, {2, -2}, {2, -6}, {-6, -6}, {-6, 2}, {-2, 2}, {-2, 6}}}},
            {"remembered centre is 5 pixels",
             [] { return new TavoOSnapCenXMark; },
             0,
             0,
             {{{-5, 0}, {0, 0}, {0, 5}, {0, 0}, {5, 0}, {0, 0}, {0, -5}, {0, 0}, {-5, 0}}}},
            {"parallel is built 6 wide",
             [] { return new TavoOSnapExParMark; },
             0,
             0,
             {{{-6, 0}, {6, -6}}, {{-6, 6}, {6, 0}}}},
            {"none draws nothing", [] { return new TavoOSnapNoneMark; }, 6, 2, {}},
    };
    for (const MarkFigureCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Takes ownership of the marker from make, so it is freed at the end of each round.
        std::unique_ptr<TavoOSnapMarkDrawable> mark(c.make());
        // With size 0 the setters and generate are skipped, which checks the figure the
        // constructor has already built. Otherwise generate comes last, because it works from both
        // values: thickness 2 moves the bottom corners of the nearest marker from 6 to 7.
        if (c.size) {
            mark->setSize(c.size);
            mark->setThickness(c.thickness);
            mark->generate();
        }
        // The points are compared in drawing order, so the same shape begun at another corner
        // would fail.
        EXPECT_EQ(mark->figure(), c.figure);
    }

    // The circle figures: 16 samples of radius a, truncated; the node adds its diagonals and
    // the tangent its top line.
    TavoOSnapNodeMark node;
    node.setSize(6);
    node.generate();
    // The circle comes first, followed by the two diagonals.
    ASSERT_EQ(node.figure().size(), 3u);
    EXPECT_EQ(node.figure()[0].size(), 16u);
    // Truncation moves a coordinate towards zero, so a sample can fall inside the circle of radius
    // 6 but not outside it, and 6 * 6 = 36 is the limit.
    for (const TavoOSnapMarkOffset &p : node.figure()[0])
        EXPECT_LE(p.x * p.x + p.y * p.y, 36);
    EXPECT_EQ(node.figure()[1], (TavoOSnapMarkDrawable::Polyline{{-6, -6}, {6, 6}}));
    TavoOSnapTanMark tangent;
    tangent.setSize(6);
    tangent.generate();
    ASSERT_EQ(tangent.figure().size(), 2u);
    // Screen y grows downward, so y = -6 is the line touching the top of the circle.
    EXPECT_EQ(tangent.figure()[1], (TavoOSnapMarkDrawable::Polyline{{-6, -6}, {6, -6}}));
}

// The numbers need not be unique: the centre marker and the remembered-centre cross both answer 3.
TEST(TavoOSnapMarkDrawable, ModeNumbers)
{
    const std::pair<unsigned, std::unique_ptr<TavoOSnapMarkDrawable>> marks[] = {
            {0, std::make_unique<TavoOSnapNoneMark>()},
            {1, std::make_unique<TavoOSnapEndMark>()},
            {2, std::make_unique<TavoOSnapMidMark>()},
            {3, std::make_unique<TavoOSnapCenMark>()},
            {3, std::make_unique<TavoOSnapCenXMark>()},
            {4, std::make_unique<TavoOSnapNodeMark>()},
            {5, std::make_unique<TavoOSnapQuadMark>()},
            {6, std::make_unique<TavoOSnapIntMark>()},
            {7, std::make_unique<TavoOSnapInsMark>()},
            {8, std::make_unique<TavoOSnapPerpMark>()},
            {9, std::make_unique<TavoOSnapTanMark>()},
            {10, std::make_unique<TavoOSnapNearMark>()},
            {14, std::make_unique<TavoOSnapExParMark>()}};
    // Taken by reference because a pair holding a unique_ptr cannot be copied.
    for (const auto &mark : marks)
        EXPECT_EQ(mark.second->osnapMode(), mark.first);
}

TEST_F(PvSnapHarness, MarkersDrawAtTheTruncatedPixelAndRestoreTheRenderer)
{
    TavoUserPreference &preferences = tavoGetUserPreference();
    // This test uses the harness directly, without a fixture that restores preferences, so the
    // colour is put back by hand at the end.
    const short formerColour = preferences.markerColor;
    preferences.markerColor = 1; // red: 0x0000FF as the renderer's word
    KtGsView *view = graphics.activeGsView();
    const RecordingScreenRenderer::State before = graphics.renderer.state();

    struct Position
    {
        KtGePoint3d point;
        int x;
        int y;
    };

    // The negative point shows truncation towards zero: -3.7 becomes -3 and -0.5 becomes 0, where
    // rounding down would give -4 and -1.
    const Position positions[] = {{{100.7, 50.2, 0}, 100, 50}, {{-3.7, -0.5, 0}, -3, 0}};
    for (const Position &position : positions) {
        TavoOSnapEndMark mark;
        mark.setSize(6);
        mark.setThickness(2);
        mark.generate();
        mark.setPosition(position.point);
        // A marker draws only into the view it is attached to, so this has to come before the draw
        // call.
        mark.setView(graphics.shortTermView(view));
        EXPECT_EQ(graphics.drawShortTermDrawable(view, &mark), 2);
        // Detached again after drawing; the marker itself is local to this round.
        mark.setView(nullptr);

        const std::vector<RecordingScreenRenderer::Stroke> strokes = takeStrokes();
        // The strokes are taken in each round, so the count covers this marker alone.
        ASSERT_EQ(strokes.size(), 1u);
        EXPECT_EQ(strokes[0].drawMode, 8u);
        EXPECT_EQ(strokes[0].lineType, 0);
        EXPECT_EQ(strokes[0].width, 2);
        EXPECT_EQ(strokes[0].colour, 0x000000FFu);
        // The offsets are taken from the truncated pixel, so both positions must give the same
        // square.
        const auto offsets = RecordingScreenRenderer::offsets(strokes, position.x, position.y);
        ASSERT_EQ(offsets[0].size(), 5u);
        EXPECT_EQ(offsets[0][0].x, 6);
        EXPECT_EQ(offsets[0][0].y, -6);
        EXPECT_EQ(offsets[0][2].x, -6);
        EXPECT_EQ(offsets[0][2].y, 6);
        // After the overlay the renderer is as before, and the marker keeps its own values.
        EXPECT_TRUE(graphics.renderer.state() == before);
        EXPECT_EQ(mark.thickness(), 2);
        EXPECT_EQ(mark.colour(), 0x000000FFu);
    }
    preferences.markerColor = formerColour;
}

TEST_F(PvSnapHarness, MarkersDrawOnlyIntoTheirOwnView)
{
    TavoOSnapIntMark mark;
    FakeSnapShortTermView other;
    RecordingScreenRenderer &renderer = graphics.renderer;
    // The renderer counts its setter calls. An unchanged count proves it was not touched at all,
    // which is stricter than finding an equal state afterwards.
    const int setters = renderer.setterCalls;

    // Not attached, attached elsewhere, or asked for no view: nothing, and the renderer is
    // untouched.
    EXPECT_EQ(mark.draw(&graphics.shortView, &graphics.viewport, &renderer), 0);
    mark.setView(&other);
    // The marker now has a view, but not the one being drawn, and the answer is still 0.
    EXPECT_EQ(mark.draw(&graphics.shortView, &graphics.viewport, &renderer), 0);
    EXPECT_EQ(mark.draw(nullptr, &graphics.viewport, &renderer), 0);
    EXPECT_EQ(mark.viewport(), &other);
    // Without a renderer there is nothing to prepare: 2, nothing drawn.
    EXPECT_EQ(mark.draw(&other, &graphics.viewport, nullptr), 2);
    EXPECT_TRUE(takeStrokes().empty());
    EXPECT_EQ(renderer.setterCalls, setters);

    // The none marker answers 2 without touching the renderer.
    TavoOSnapNoneMark none;
    // Attached to the view that is drawn, so the 2 below does not come from a mismatch.
    none.setView(&graphics.shortView);
    EXPECT_EQ(none.draw(&graphics.shortView, &graphics.viewport, &renderer), 2);
    EXPECT_TRUE(takeStrokes().empty());
    EXPECT_EQ(renderer.setterCalls, setters);

    // A point far off any screen is not drawn, and the state still comes back.
    const RecordingScreenRenderer::State before = renderer.state();
    mark.setView(&graphics.shortView);
    // 1e300 does not fit into an int, and converting such a double is undefined in C++, so the
    // point has to be rejected before it is truncated to a pixel.
    mark.setPosition(KtGePoint3d(1e300, 0, 0));
    EXPECT_EQ(mark.draw(&graphics.shortView, &graphics.viewport, &renderer), 2);
    EXPECT_TRUE(takeStrokes().empty());
    // The state is compared here rather than the setter count, as the renderer may be set up and
    // put back for a point that is then not drawn.
    EXPECT_TRUE(renderer.state() == before);
}
