// The harness itself: a drag object follows the posted pointer records and ends on a pick, and
// the graphics' translucent polygon follows what the drag asks of it.

#include "PvBiCmdsExDragHarness.h"

#include "KtEdJig.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Samples a point from (0, 0) and moves the free vertex of the translucent polygon there.
class DragHarnessProbe : public KtEdDrag
{
public:
    explicit DragHarnessProbe(TavoGraphics &graphics) : m_graphics(graphics) {}

    int sampler() override
    {
        const int status = acquirePoint(point, KtGePoint3d(0, 0, 0));
        samples.push_back(point);
        return status;
    }

    bool update() override
    {
        m_graphics.updateAlphaPolygonLastVertex(int(point.x), int(point.y));
        return true;
    }

    KtDbEntity *entity() const override { return nullptr; }

    KtGePoint3d point;
    std::vector<KtGePoint3d> samples;

private:
    TavoGraphics &m_graphics;
};

} // namespace

TEST_F(PvBiCmdsExDragHarness, ADragFollowsThePointerAndTheTranslucentPolygonFollowsTheDrag)
{
    ASSERT_TRUE(dragGraphics.beginWindowAlpha(KtGePoint3d(0, 0, 0)));
    dragGraphics.addAlphaPolygonVertex(KtGePoint3d(100, 0, 0));
    EXPECT_EQ(dragGraphics.getAlphaPolygonVertexesCount(), 2);

    DragHarnessProbe probe(dragGraphics);
    int status = 1000;
    ASSERT_TRUE(runDrag([&] { status = probe.drag(); },
                        [&] {
                            move(40, 30);
                            move(60, 50);
                            press(70, 80);
                        }));
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(probe.point.isEqualTo(KtGePoint3d(70, 80, 0)));
    ASSERT_FALSE(dragGraphics.polygonMoves.empty());
    EXPECT_EQ(dragGraphics.polygonMoves.back().x, 70);
    EXPECT_EQ(dragGraphics.polygonMoves.back().y, 80);
    EXPECT_EQ(area()->cursor().x, 70);

    dragGraphics.endWindowAlpha();
    EXPECT_EQ(dragGraphics.getAlphaPolygonVertexesCount(), 0);
    EXPECT_FALSE(area()->isActive());
}
