// Blips: what the dispatcher records while BLIPMODE is on, and the crosses the graphics draws of
// them through the snap harness's recording renderer.

#include "TavoBlipMarkerManager.h"

#include "PvSnapHarness.h"
#include "PvSysvarAccess.h"
#include "PvSysvarValue.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// The snap harness's graphics with a blip list and a background colour per space.
class BlipTestGraphics : public FakeSnapGraphics
{
public:
    // The pass hands out the address of the fixture's own list, so points recorded during a
    // request can be read back through blipGraphics.blips.
    TavoBlipMarkerManager *blipMarkerManager() override { return &blips; }

    std::uint32_t getBKGColor(bool modelSpace) const override
    {
        return modelSpace ? modelBackground : paperBackground;
    }

    TavoBlipMarkerManager blips;
    std::uint32_t modelBackground = 0;
    std::uint32_t paperBackground = 0xFFFFFF;
};

class TavoBlipMarkerManagerTest : public PvSnapHarness
{
public:
    void SetUp() override
    {
        PvSnapHarness::SetUp();
        // An ASSERT that fails in the base SetUp returns from that function alone, so this check
        // keeps the lines below from using a database or view that was not set up.
        if (HasFatalFailure())
            return;
        blipGraphics.database = db();
        // The view gets a plain pointer to a member of the fixture; ownership stays here.
        doc->view->graphics = &blipGraphics;
    }

    // The strokes painted since the last call.
    std::vector<RecordingScreenRenderer::Stroke> takeBlipStrokes()
    {
        std::vector<RecordingScreenRenderer::Stroke> strokes;
        // Swapping with an empty vector also clears the renderer's list, so strokes of an earlier
        // pass are not counted again.
        strokes.swap(blipGraphics.renderer.strokes);
        return strokes;
    }

    BlipTestGraphics blipGraphics;
};

// Returns void because ASSERT_EQ needs it. A failure marks the test as failed but leaves just this
// helper; the calling test runs on.
void blipSetShort(const wchar_t *name, short value)
{
    resbuf rb = {};
    rb.restype = RTSHORT;
    rb.resval.rint = value;
    ASSERT_EQ(tavoSetSysvar(tavoFindSysvar(name), &rb), RTNORM) << name;
}

// An RGB background as the 0x00BBGGRR word the graphics answers.
std::uint32_t blipBackground(std::uint32_t red, std::uint32_t green, std::uint32_t blue)
{
    // Red sits in the lowest byte: (129, 0, 0) gives 0x000081 and (0, 0, 129) gives 0x810000.
    return red | (green << 8) | (blue << 16);
}

} // namespace

TEST_F(TavoBlipMarkerManagerTest, PicksAndTypedPointsBecomeCrossesDrawnWithoutChangingTheRenderer)
{
    blipSetShort(L"BLIPMODE", 1);
    double point[3] = {};
    // The request stays open after start and is answered by the press, which supplies (40, 60).
    start([&] { (void)requester()->getPoint(point); });
    press(40, 60);
    ASSERT_TRUE(finished());
    ASSERT_TRUE(run([&] { (void)requester()->getPoint(point); }, L"12.6,7.2\r"));
    ASSERT_EQ(blipGraphics.blips.points().length(), 2);
    EXPECT_EQ(blipGraphics.blips.points()[0], KtGePoint3d(40, 60, 0));

    // A copy, not a reference, so the comparison after the pass sees the state from before it.
    const RecordingScreenRenderer::State before = blipGraphics.renderer.state();
    blipGraphics.blips.drawBlipPointMarkers(blipGraphics.activeGsView());
    EXPECT_TRUE(blipGraphics.renderer.state() == before);
    EXPECT_EQ(blipGraphics.blips.marker().viewport(), nullptr); // only during the pass

    const std::vector<RecordingScreenRenderer::Stroke> strokes = takeBlipStrokes();
    ASSERT_EQ(strokes.size(), 4u);
    // A "+" of half size 3 about each point, the typed one truncated to whole pixels.
    const int centres[2][2] = {{40, 60}, {12, 7}};
    // Each point yields two strokes, the horizontal one first. For i = 1 these are strokes 2 and 3
    // about (12, 7): from (9, 7) to (15, 7), then from (12, 10) to (12, 4).
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const auto offsets = RecordingScreenRenderer::offsets({strokes[2 * i], strokes[2 * i + 1]},
                                                              centres[i][0], centres[i][1]);
        ASSERT_EQ(offsets[0].size(), 2u);
        ASSERT_EQ(offsets[1].size(), 2u);
        EXPECT_EQ(offsets[0][0].x, -3);
        EXPECT_EQ(offsets[0][0].y, 0);
        EXPECT_EQ(offsets[0][1].x, 3);
        EXPECT_EQ(offsets[0][1].y, 0);
        EXPECT_EQ(offsets[1][0].x, 0);
        EXPECT_EQ(offsets[1][0].y, 3);
        EXPECT_EQ(offsets[1][1].x, 0);
        EXPECT_EQ(offsets[1][1].y, -3);
    }
    for (const RecordingScreenRenderer::Stroke &stroke : strokes) {
        EXPECT_EQ(stroke.colour, 0xFFFFFFu); // on the black model background
        EXPECT_EQ(stroke.lineType, 0);
        EXPECT_EQ(stroke.width, 1);
        EXPECT_EQ(stroke.drawMode, 8u);
    }

    // Without BLIPMODE nothing more is recorded; a cleared list draws nothing.
    blipSetShort(L"BLIPMODE", 0);
    // The request itself still succeeds and takes its point; just the blip is left out, so the
    // count stays at 2.
    ASSERT_TRUE(run([&] { (void)requester()->getPoint(point); }, L"1,1\r"));
    EXPECT_EQ(blipGraphics.blips.points().length(), 2);
    blipGraphics.blips.clearAllData();
    blipGraphics.blips.drawBlipPointMarkers(blipGraphics.activeGsView());
    EXPECT_TRUE(takeBlipStrokes().empty());
}

TEST_F(TavoBlipMarkerManagerTest, ColourFollowsTheBackgroundOnceTheMarkerIsInvalidated)
{
    struct Case
    {
        const char *name;
        std::uint32_t background;
        std::uint32_t colour;
    };

    // The limit applies to each byte by itself. With 128 in all three the cross is white, while a
    // single byte of 129 is enough to turn it black.
    const Case cases[] = {
            {"dark grey, every byte at most 128", blipBackground(128, 128, 128), 0xFFFFFF},
            {"one byte above 128", blipBackground(129, 0, 0), 0},
            {"blue above 128", blipBackground(0, 0, 129), 0},
            {"black", blipBackground(0, 0, 0), 0xFFFFFF},
    };
    // One point serves all cases, because drawing leaves the list as it is; each pass therefore
    // gives two strokes again.
    blipGraphics.blips.addBlipPoint(KtGePoint3d(5, 5, 0));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        blipGraphics.modelBackground = c.background;
        // The static function reads the background at the time of the call, so it answers the new
        // colour before the marker has been invalidated.
        EXPECT_EQ(TavoBlipMarker::blipColor(), c.colour);
        blipGraphics.blips.invalidateBlipMarker();
        blipGraphics.blips.drawBlipPointMarkers(blipGraphics.activeGsView());
        const std::vector<RecordingScreenRenderer::Stroke> strokes = takeBlipStrokes();
        ASSERT_EQ(strokes.size(), 2u);
        EXPECT_EQ(strokes[0].colour, c.colour);
        // Drawing works out the colour again and clears the dirty flag, so a later background
        // change needs another invalidation.
        EXPECT_FALSE(blipGraphics.blips.marker().isDirty());
    }
}

TEST_F(TavoBlipMarkerManagerTest, MarkerAnswersForMissingViewAndRenderer)
{
    TavoBlipMarker marker;
    const ITavoGsView *view = &blipGraphics.shortView;
    const ITavoViewport *viewport = blipGraphics.activeTavoViewport();
    // The answers differ by what is absent: 0 without a view or viewport, 2 without a renderer.
    // None of the three calls may touch the renderer, which the stroke and setter counts confirm.
    EXPECT_EQ(marker.draw(nullptr, viewport, &blipGraphics.renderer), 0);
    EXPECT_EQ(marker.draw(view, viewport, nullptr), 2);
    EXPECT_EQ(marker.subDraw(view, nullptr, &blipGraphics.renderer), 0);
    EXPECT_TRUE(blipGraphics.renderer.strokes.empty());
    EXPECT_EQ(blipGraphics.renderer.setterCalls, 0);

    // A point far off screen is clamped, not overflowed.
    marker.setPoint(KtGePoint3d(1e300, -1e300, 0));
    EXPECT_EQ(marker.draw(view, viewport, &blipGraphics.renderer), 2);
    ASSERT_EQ(blipGraphics.renderer.strokes.size(), 2u);
    EXPECT_LT(blipGraphics.renderer.strokes[0].points[0].x,
              blipGraphics.renderer.strokes[0].points[1].x);

    // Without a view the list draws nothing.
    blipGraphics.blips.addBlipPoint(KtGePoint3d(1, 1, 0));
    blipGraphics.blips.drawBlipPointMarkers(nullptr);
    EXPECT_TRUE(blipGraphics.shortTermDraws.empty());
}
