// OLE frame records: drawing through the renderer's owner draw or as a frame, the upright-only
// rule, the closed frame's selection, extents and copies.

#include "PvDoOleRecord.h"

#include "KtGeExtents3d.h"
#include "KtGiCommonDraw.h"
#include "KtGiSelfGdiDrawable.h"
#include "KtGiSubEntityTraitsBase.h"
#include "PvDoRecordTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

// Named, not anonymous: with a renderer of internal linkage, PvDoRecordSceneOf<> becomes a type
// whose derivations GCC 12 takes as all known and, the scene not being polymorphic, as none. Its
// devirtualisation then finds no target for the device's calls in the scene's constructor and
// compiles them, and all that follows, as unreachable: an optimised build falls through into a
// clean-up path and crashes in the unwinder without any exception thrown.
namespace oleRecordTest {

/// The engine's world draw, which is also the drawing interface an OLE object paints through.
class PvDoOleWorldDraw : public PvGiWorldDrawImpl
{};

class PvDoOleDrawable : public KtGiSelfGdiDrawable
{
public:
    void draw(KtGiCommonDraw *, void *, int, int, int, int) const override {}
};

/// The recording renderer that also records owner draws and answers them as the test says.
class PvDoOwnerDrawRenderer : public PvDoRecordingRenderer
{
public:
    struct OwnerDraw
    {
        const KtGiCommonDraw *draw;
        KtGePoint3d origin;
        KtGeVector3d u;
        KtGeVector3d v;
        const KtGiSelfGdiDrawable *drawable;
        bool flag;
    };

    bool ownerDrawDc(const KtGiCommonDraw &draw, const KtGePoint3d &origin, const KtGeVector3d &u,
                     const KtGeVector3d &v, const KtGiSelfGdiDrawable *drawable, bool flag) override
    {
        ownerDraws.push_back({&draw, origin, u, v, drawable, flag});
        return answer;
    }

    std::vector<OwnerDraw> ownerDraws;
    bool answer = true;
};

struct PvDoOleScene : PvDoRecordSceneOf<PvDoOwnerDrawRenderer>
{
    PvDoOleWorldDraw worldDraw;
    PvDoOleDrawable drawable;
    PvDoOleRecord record;

    explicit PvDoOleScene(int mode = 0) : PvDoRecordSceneOf(mode)
    {
        info.worldDraw = &worldDraw;
        record.setFrame(KtGePoint3d(10, 10, 0), KtGeVector3d(20, 0, 0), KtGeVector3d(0, 30, 0));
        record.setDrawable(&drawable);
    }
};

constexpr double kOleTol = 1e-9;

} // namespace oleRecordTest

using namespace oleRecordTest;

TEST(PvDoOleRecord, DrawsThroughTheRenderersOwnerDraw)
{
    for (int mode : {0, 2, 5}) {
        SCOPED_TRACE(mode);
        PvDoOleScene s(mode);
        EXPECT_TRUE(s.record.draw(s.info));
        ASSERT_EQ(s.renderer.ownerDraws.size(), 1u);
        const PvDoOwnerDrawRenderer::OwnerDraw &call = s.renderer.ownerDraws[0];
        EXPECT_EQ(call.draw, static_cast<const KtGiCommonDraw *>(
                                     static_cast<const KtGiWorldDraw *>(&s.worldDraw)));
        EXPECT_TRUE(call.origin.isEqualTo(KtGePoint3d(10, 10, 0)));
        EXPECT_TRUE(call.u.isEqualTo(KtGeVector3d(20, 0, 0)));
        EXPECT_TRUE(call.v.isEqualTo(KtGeVector3d(0, 30, 0)));
        EXPECT_EQ(call.drawable, &s.drawable);
        EXPECT_FALSE(call.flag);
        EXPECT_TRUE(s.renderer.outputs().empty());
    }
}

TEST(PvDoOleRecord, RendererWithoutOwnerDrawGetsTheClosedFrame)
{
    struct Case
    {
        const char *name;
        double placementScale; // 0: no placement
        std::vector<std::pair<int, int>> expected;
    };

    const Case cases[] = {
            {"world frame", 0.0, {{10, 10}, {30, 10}, {30, 40}, {10, 40}, {10, 10}}},
            // In the 2D modes the frame is drawn where the placement puts it in drawing space.
            {"placed frame", 2.0, {{20, 20}, {60, 20}, {60, 80}, {20, 80}, {20, 20}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PvDoOleScene s;
        if (c.placementScale != 0.0)
            s.record.setPlacement(PvGrMatrix3d(KtGeMatrix3d::scaling(c.placementScale)));
        s.renderer.answer = false;
        EXPECT_TRUE(s.record.draw(s.info));
        ASSERT_EQ(s.renderer.ownerDraws.size(), 1u);
        // The object itself is offered its frame in world coordinates.
        EXPECT_TRUE(s.renderer.ownerDraws[0].origin.isEqualTo(KtGePoint3d(10, 10, 0)));
        const std::vector<PvDoRecordingRenderer::Call> out = s.renderer.outputs();
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].op, "polyline");
        ASSERT_EQ(out[0].points.size(), c.expected.size());
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ(out[0].points[i].x, c.expected[i].first) << i;
            EXPECT_EQ(out[0].points[i].y, c.expected[i].second) << i;
        }
    }
}

TEST(PvDoOleRecord, UprightOnlyIsSkippedUnlessAnEdgeIsParallelToUp)
{
    struct Case
    {
        const char *name;
        double degrees;
        bool drawn;
    };

    const Case cases[] = {
            {"rotated by 30 degrees", 30.0, false},
            {"rotated by 90 degrees", 90.0, true},
            {"not rotated", 0.0, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PvDoOleScene s;
        s.view.setUpVector(KtGeVector3d(0, 1, 0));
        const double a = c.degrees * M_PI / 180.0;
        s.record.setFrame(KtGePoint3d(10, 10, 0),
                          KtGeVector3d(20 * std::cos(a), 20 * std::sin(a), 0),
                          KtGeVector3d(-30 * std::sin(a), 30 * std::cos(a), 0));
        s.record.setUprightOnly(true);
        EXPECT_EQ(s.record.draw(s.info), c.drawn);
        EXPECT_EQ(s.renderer.ownerDraws.size(), c.drawn ? 1u : 0u);
        EXPECT_TRUE(s.renderer.outputs().empty());
    }

    // Without the flag the rotated object is drawn.
    PvDoOleScene s;
    s.record.setFrame(KtGePoint3d(10, 10, 0), KtGeVector3d(17.3, 10, 0), KtGeVector3d(-15, 26, 0));
    EXPECT_TRUE(s.record.draw(s.info));
    EXPECT_EQ(s.renderer.ownerDraws.size(), 1u);
}

TEST(PvDoOleRecord, DrawGates)
{
    struct Case
    {
        const char *name;
        void (*setUp)(PvDoOleScene &);
        bool answer;
    };

    const Case cases[] = {
            {"selection geometry", [](PvDoOleScene &s) { s.record.addFlag(1); }, true},
            {"real-time pan or zoom",
             [](PvDoOleScene &s) {
                 PvGsEnvironment &env = s.device.addEnvironment();
                 env.panOrZoomActive = true;
                 env.realTimeDisplay = true;
                 s.info.environment = &env;
             },
             true},
            {"no renderer", [](PvDoOleScene &s) { s.info.renderer = nullptr; }, false},
            {"highlighting", [](PvDoOleScene &s) { (void)s.renderer.setDrawMode(1); }, true},
            {"no world draw", [](PvDoOleScene &s) { s.info.worldDraw = nullptr; }, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PvDoOleScene s;
        c.setUp(s);
        EXPECT_EQ(s.record.draw(s.info), c.answer);
        EXPECT_TRUE(s.renderer.ownerDraws.empty());
        EXPECT_TRUE(s.renderer.outputs().empty());
    }
}

// The frame is a closed outline: its edge from corner plus v back to the corner is hit too.
TEST(PvDoOleRecord, CrossingWindowOnTheClosingEdgeSelectsTheFrame)
{
    struct Case
    {
        const char *name;
        std::vector<KtGePoint3d> window;
        PvDoSelectionMethod::SelectionMode mode;
        bool selected;
    };

    const Case cases[] = {
            {"crossing only the closing edge",
             {{-1, 4, 0}, {1, 6, 0}},
             PvDoSelectionMethod::kCrossing,
             true},
            {"crossing the first edge",
             {{4, -1, 0}, {6, 1, 0}},
             PvDoSelectionMethod::kCrossing,
             true},
            {"inside the frame, touching no edge",
             {{4, 4, 0}, {6, 6, 0}},
             PvDoSelectionMethod::kCrossing,
             false},
            {"window around the frame",
             {{-1, -1, 0}, {11, 11, 0}},
             PvDoSelectionMethod::kInside,
             true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PvDoOleRecord record;
        record.setFrame(KtGePoint3d(0, 0, 0), KtGeVector3d(10, 0, 0), KtGeVector3d(0, 10, 0));
        long long marker = 7;
        EXPECT_EQ(record.isSelected(pvDoTestLink(PvDoSelectionMethod::kWindow, c.mode, c.window),
                                    PvGrMatrix3d(), marker),
                  c.selected);
        EXPECT_EQ(marker, 0);
    }

    // The placement takes the frame into selection space with the matrix.
    PvDoOleRecord placed;
    placed.setFrame(KtGePoint3d(0, 0, 0), KtGeVector3d(5, 0, 0), KtGeVector3d(0, 5, 0));
    placed.setPlacement(PvGrMatrix3d(KtGeMatrix3d::scaling(2.0)));
    long long marker = 0;
    EXPECT_TRUE(
            placed.isSelected(pvDoTestLink(PvDoSelectionMethod::kWindow,
                                           PvDoSelectionMethod::kCrossing, {{-1, 4, 0}, {1, 6, 0}}),
                              PvGrMatrix3d(), marker));
}

TEST(PvDoOleRecord, ExtentsTransformAndCopyUseThePlacement)
{
    PvDoOleRecord record;
    PvDoOleDrawable drawable;
    record.setFrame(KtGePoint3d(1, 2, 0), KtGeVector3d(3, 0, 0), KtGeVector3d(0, 4, 0));
    record.setDrawable(&drawable);
    record.setUprightOnly(true);
    record.setPlacement(PvGrMatrix3d(KtGeMatrix3d::scaling(2.0)));
    record.addFlag(1);

    KtGeExtents3d ext;
    EXPECT_TRUE(record.calExtents(ext, PvGrMatrix3d(KtGeMatrix3d::translation({10, 0, 0}))));
    EXPECT_NEAR(ext.minPoint().x, 12.0, kOleTol);
    EXPECT_NEAR(ext.minPoint().y, 4.0, kOleTol);
    EXPECT_NEAR(ext.maxPoint().x, 18.0, kOleTol);
    EXPECT_NEAR(ext.maxPoint().y, 12.0, kOleTol);

    record.transform(PvGrMatrix3d(KtGeMatrix3d::translation({10, 0, 0})));
    EXPECT_TRUE(record.corner().isEqualTo(KtGePoint3d(6, 2, 0)));
    EXPECT_TRUE(record.u().isEqualTo(KtGeVector3d(3, 0, 0)));

    std::unique_ptr<PvDoDisplayRecord> copied(record.copy());
    auto *copy = dynamic_cast<PvDoOleRecord *>(copied.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->placement().classBits(), 0u);
    EXPECT_EQ(copy->getNext(), nullptr);
    EXPECT_EQ(copy->getFlag(), 1u);
    EXPECT_TRUE(copy->corner().isEqualTo(KtGePoint3d(6, 2, 0)));
    EXPECT_TRUE(copy->v().isEqualTo(KtGeVector3d(0, 4, 0)));
    EXPECT_EQ(copy->drawable(), &drawable);
    EXPECT_TRUE(copy->uprightOnly());
}
