// The area point-picking jigs in real drags: the first point joins the polygon, the further
// points drag a translucent preview in the adding or subtracting colour, and the user's
// translucent-area style is back when the polygon ends.

#include "KtDbPolyline.h"
#include "PvBiCmdsExDragHarness.h"
#include "TavoRtCodes.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "AreaParameters.h"
#include "UdEdAreaDragBaseJig.h"
#include "UdEdAreaPointJig.h"

namespace {

// A style of the user's that no preview uses.
const AlphaWinStyle kUsersStyle(false, 0x123456, 0x654321, 40, false, true);

class UdEdAreaJigsDragTest : public PvBiCmdsExDragHarness
{
public:
    void SetUp() override
    {
        PvBiCmdsExDragHarness::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        dragGraphics.setAlphaWindowStyle(kUsersStyle);
        dragGraphics.stylesSet.clear();
    }

    std::vector<KtGePoint3d> polygon() const
    {
        KtArray<KtGePoint3d> points(0, 8);
        parameters.getArea(points);
        return std::vector<KtGePoint3d>(points.begin(), points.end());
    }

    // One run of a next-point state: the jig's drag (which prepares it) with the records of
    // feed, then the end of the state with the drag's result code; with code given the state
    // ends with it without a drag.
    int runNextPoint(UdEdAreaDragBaseJig &jig, const std::function<void()> &feed, int code = 0)
    {
        int result = 0;
        start([&] {
            result = code ? code : jig.acquire();
            jig.leaveStateHandler(result);
        });
        if (feed && !finished())
            feed();
        EXPECT_TRUE(finished());
        return result;
    }

    AreaParameters parameters;
};

} // namespace

TEST_F(UdEdAreaJigsDragTest, ThePointJigAddsOnlyAPickedPoint)
{
    UdEdAreaPointJig jig;
    jig.setParameters(parameters);
    int result = 0;
    start([&] {
        result = jig.acquire();
        jig.leaveStateHandler(result);
    });
    move(5, 5);
    press(10, 20);
    ASSERT_TRUE(finished());
    EXPECT_EQ(result, RTNORM);
    ASSERT_EQ(polygon().size(), 1u);
    EXPECT_TRUE(polygon()[0].isEqualTo(KtGePoint3d(10, 20, 0)));

    for (int code : {RTNONE, RTCAN, RTERROR, -5005}) {
        SCOPED_TRACE(code);
        int given = code;
        jig.doneHandler(given);
        EXPECT_EQ(polygon().size(), 1u);
    }
}

TEST_F(UdEdAreaJigsDragTest, ThePreviewFillsInItsModesColourAndTheUsersStyleComesBack)
{
    const struct
    {
        bool subtracting;
        std::uint32_t color;
        int endCode; // Enter, the keyword Done, Esc
    } cases[] = {{false, 0x00FF00, RTNONE},
                 {true, 0xFF0000, RTNONE},
                 {false, 0x00FF00, -5005},
                 {true, 0xFF0000, RTCAN}};

    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.subtracting << " " << c.endCode);
        parameters.setArea(KtArray<KtGePoint3d>(0, 8));
        parameters.addPoint(KtGePoint3d(0, 0, 0));
        dragGraphics.polygonMoves.clear();
        UdEdAreaDragBaseJig jig;
        jig.setParameters(parameters);
        jig.setSubtracting(c.subtracting);

        // The second point: the translucent polygon has one vertex, so nothing is filled.
        EXPECT_EQ(runNextPoint(jig,
                               [&] {
                                   move(50, 10);
                                   press(100, 0);
                               }),
                  RTNORM);
        ASSERT_NE(dragGraphics.alphaWindowStyle(), nullptr);
        const AlphaWinStyle previewStyle(true, c.color, c.color, 27, true, true);
        EXPECT_EQ(*dragGraphics.alphaWindowStyle(), previewStyle);
        EXPECT_TRUE(area()->isActive());
        EXPECT_TRUE(dragGraphics.polygonMoves.empty());
        ASSERT_NE(jig.entity(), nullptr);
        EXPECT_EQ(dragGraphics.getAlphaPolygonVertexesCount(), 2);

        // The third point: the triangle of the two points and the cursor follows the cursor.
        EXPECT_EQ(runNextPoint(jig,
                               [&] {
                                   move(60, 70);
                                   press(80, 90);
                               }),
                  RTNORM);
        ASSERT_FALSE(dragGraphics.polygonMoves.empty());
        EXPECT_EQ(dragGraphics.polygonMoves.front().x, 60);
        EXPECT_EQ(dragGraphics.polygonMoves.front().y, 70);
        EXPECT_EQ(*dragGraphics.alphaWindowStyle(), previewStyle);
        ASSERT_EQ(polygon().size(), 3u);
        EXPECT_TRUE(polygon()[1].isEqualTo(KtGePoint3d(100, 0, 0)));
        EXPECT_TRUE(polygon()[2].isEqualTo(KtGePoint3d(80, 90, 0)));
        EXPECT_EQ(dragGraphics.getAlphaPolygonVertexesCount(), 3);

        // The polygon ends: the style of before, the area gone.
        int code = c.endCode;
        jig.doneHandler(code);
        EXPECT_EQ(*dragGraphics.alphaWindowStyle(), kUsersStyle);
        EXPECT_FALSE(area()->isActive());
        EXPECT_EQ(dragGraphics.getAlphaPolygonVertexesCount(), 0);
        EXPECT_FALSE(jig.isPreviewing());
    }
}

TEST_F(UdEdAreaJigsDragTest, EveryPolygonGetsANewPreviewAndTheJigDeletesIt)
{
    // Run under the leak checker: the preview of the first polygon and that of the second are
    // both deleted.
    UdEdAreaDragBaseJig jig;
    jig.setParameters(parameters);
    EXPECT_EQ(jig.entity(), nullptr);
    for (int polygonIndex = 0; polygonIndex < 2; ++polygonIndex) {
        SCOPED_TRACE(polygonIndex);
        parameters.setArea(KtArray<KtGePoint3d>(0, 8));
        parameters.addPoint(KtGePoint3d(10.0 * polygonIndex, 0, 0));
        EXPECT_EQ(runNextPoint(jig, [&] { press(30, 40); }), RTNORM);
        auto *preview = KtDbPolyline::cast(jig.entity());
        ASSERT_NE(preview, nullptr);
        ASSERT_EQ(preview->numVerts(), 2u);
        KtGePoint3d first;
        ASSERT_EQ(preview->getPointAt(0, first), Tavo::eOk);
        EXPECT_TRUE(first.isEqualTo(KtGePoint3d(10.0 * polygonIndex, 0, 0)));
        EXPECT_EQ(runNextPoint(jig, nullptr, RTNONE), RTNONE);
        EXPECT_EQ(*dragGraphics.alphaWindowStyle(), kUsersStyle);
    }
}

TEST_F(UdEdAreaJigsDragTest, AJigGoneWhilePreviewingPutsTheStyleBack)
{
    parameters.addPoint(KtGePoint3d(0, 0, 0));
    {
        UdEdAreaDragBaseJig jig;
        jig.setParameters(parameters);
        jig.setSubtracting(true);
        start([&] { (void)jig.getReadyForDragingHandler(); });
        ASSERT_TRUE(finished());
        ASSERT_TRUE(jig.isPreviewing());
        EXPECT_EQ(dragGraphics.alphaWindowStyle()->windowColor(), 0xFF0000u);
    }
    EXPECT_EQ(*dragGraphics.alphaWindowStyle(), kUsersStyle);
    EXPECT_FALSE(area()->isActive());
}

TEST_F(UdEdAreaJigsDragTest, WithoutAPointNoPreviewStartsAndAnEndLeavesTheStyleAlone)
{
    UdEdAreaDragBaseJig jig;
    jig.setParameters(parameters);
    EXPECT_EQ(runNextPoint(jig, nullptr), RTERROR);
    EXPECT_FALSE(area()->isActive());
    EXPECT_EQ(jig.entity(), nullptr);
    int code = RTCAN;
    jig.doneHandler(code);
    EXPECT_EQ(*dragGraphics.alphaWindowStyle(), kUsersStyle);
    EXPECT_TRUE(dragGraphics.stylesSet.empty());
}

TEST_F(UdEdAreaJigsDragTest, TheSamePointAgainIsNoChange)
{
    UdEdAreaDragBaseJig jig;
    jig.setParameters(parameters);
    std::vector<int> statuses;
    for (int i = 0; i < 2; ++i) {
        start([&] { statuses.push_back(jig.samplerHandler()); });
        press(7, 8);
        ASSERT_TRUE(finished());
    }
    EXPECT_EQ(statuses, (std::vector<int>{UdEdJig::kDragAccepted, UdEdJig::kDragNoChange}));
    EXPECT_TRUE(jig.sample().get().isEqualTo(KtGePoint3d(7, 8, 0)));
}
