// The line-only polyline jig in real drags: points, the prompts by vertex count, the keywords
// Close and Undo, Enter and Esc.

#include "KtDbPolyline.h"
#include "KtGePoint2d.h"
#include "PvBiCmdsExDragHarness.h"
#include "PvBiCmdsExTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "UdEdLineOnlyPolylineJig.h"

namespace {

class UdEdLineOnlyPolylineJigDragTest : public PvBiCmdsExDragHarness
{
public:
    void TearDown() override
    {
        if (jig)
            delete jig->pline();
        jig.reset();
        PvBiCmdsExDragHarness::TearDown();
    }

    // Starts dragIt from (0, 0) on the fiber, with the extended commands' string table current.
    void startDrawing()
    {
        jig = std::make_unique<UdEdLineOnlyPolylineJig>(db(), false);
        EXPECT_EQ(jig->supplyFirstPoint(KtGePoint3d(0, 0, 0)), 0);
        status = 1000;
        start([this] {
            PvBiCmdsExStringModuleScope strings;
            status = jig->dragIt(false);
        });
    }

    std::vector<KtGePoint2d> vertices() const
    {
        std::vector<KtGePoint2d> points;
        for (unsigned int i = 0; i < jig->pline()->numVerts(); ++i) {
            KtGePoint2d point;
            EXPECT_EQ(jig->pline()->getPointAt(i, point), Tavo::eOk);
            points.push_back(point);
        }
        return points;
    }

    std::unique_ptr<UdEdLineOnlyPolylineJig> jig;
    int status = 0;
};

} // namespace

TEST_F(UdEdLineOnlyPolylineJigDragTest, PromptsFollowTheVertexCountAndCloseEndsOnTheFirstPoint)
{
    startDrawing();
    // The extended string table holds none of the jig's texts: the built-in ones show.
    EXPECT_EQ(lastPrompt(), L"\nSpecify next point: ");
    press(10, 0);
    EXPECT_EQ(lastPrompt(), L"\nSpecify next point or [Undo]: ");
    press(10, 10);
    EXPECT_EQ(lastPrompt(), L"\nSpecify next point or [Close/Undo]: ");
    ASSERT_EQ(vertices().size(), 4u);

    // Undo leaves the polyline as it is and asks again.
    type(L"U\r");
    EXPECT_FALSE(finished());
    EXPECT_EQ(lastPrompt(), L"\nSpecify next point or [Close/Undo]: ");
    ASSERT_EQ(vertices().size(), 4u);

    type(L"C\r");
    ASSERT_TRUE(finished());
    EXPECT_EQ(status, 0);
    const std::vector<KtGePoint2d> points = vertices();
    ASSERT_EQ(points.size(), 4u);
    EXPECT_TRUE(points[1].isEqualTo(KtGePoint2d(10, 0)));
    EXPECT_TRUE(points[2].isEqualTo(KtGePoint2d(10, 10)));
    EXPECT_TRUE(points[3].isEqualTo(KtGePoint2d(0, 0)));
}

TEST_F(UdEdLineOnlyPolylineJigDragTest, EnterOrCloseEndOnTheFirstPointAndEscEndsAtOnce)
{
    // Close is offered at the two-vertex prompt too, though the prompt does not name it.
    startDrawing();
    type(L"C\r");
    ASSERT_TRUE(finished());
    EXPECT_EQ(status, 0);
    EXPECT_EQ(vertices().size(), 2u);
    delete jig->pline();
    jig.reset();

    startDrawing();
    press(5, 5);
    enter();
    ASSERT_TRUE(finished());
    EXPECT_EQ(status, UdEdJig::kDragEmpty);
    std::vector<KtGePoint2d> points = vertices();
    ASSERT_EQ(points.size(), 3u);
    EXPECT_TRUE(points[2].isEqualTo(KtGePoint2d(0, 0)));
    delete jig->pline();
    jig.reset();

    // Esc is not asked again.
    startDrawing();
    press(5, 5);
    escape();
    ASSERT_TRUE(finished());
    EXPECT_EQ(status, UdEdJig::kDragCancelled);
    EXPECT_EQ(vertices().size(), 3u);
}

TEST_F(UdEdLineOnlyPolylineJigDragTest, TheFirstPointIsAskedForWithItsBuiltInPrompt)
{
    jig = std::make_unique<UdEdLineOnlyPolylineJig>(db(), true);
    EXPECT_TRUE(jig->pline()->isClosed());
    status = 1000;
    start([this] {
        PvBiCmdsExStringModuleScope strings;
        status = jig->acquireFirstPoint();
    });
    EXPECT_EQ(lastPrompt(), L"\nSpecify first point: ");
    press(3, 4);
    ASSERT_TRUE(finished());
    EXPECT_EQ(status, 0);
    const std::vector<KtGePoint2d> points = vertices();
    ASSERT_EQ(points.size(), 2u);
    EXPECT_TRUE(points[0].isEqualTo(KtGePoint2d(3, 4)));
    EXPECT_TRUE(points[1].isEqualTo(KtGePoint2d(3, 4)));
}
