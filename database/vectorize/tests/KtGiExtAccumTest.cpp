#include "KtGiExtAccum.h"

#include "KtDbExtents.h"
#include "KtDbPolyline.h"
#include "KtGePoint2d.h"
#include "KtGiConveyorGeometry.h"
#include "KtGiEmptyGeometry.h"
#include "KtGiRasterImage.h"
#include "KtGiWorldDrawForExtent.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class AccumImage : public KtGiRasterImage
{
public:
    KtRxClass *isA() const override { return nullptr; }

    std::uint32_t pixelWidth() const override { return 10; }

    std::uint32_t pixelHeight() const override { return 20; }
};

struct AccumBox
{
    KtGePoint3d min;
    KtGePoint3d max;
};

std::unique_ptr<KtGiExtAccum> accumNew()
{
    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
    return std::unique_ptr<KtGiExtAccum>(KtGiExtAccum::create());
}

bool accumBox(const KtGiExtAccum &accum, AccumBox &box)
{
    KtDbExtents ext;
    if (!accum.getExtents(ext))
        return false;
    box = {ext.minPoint(), ext.maxPoint()};
    return true;
}

bool accumIs(const KtGiExtAccum &accum, const KtGePoint3d &min, const KtGePoint3d &max)
{
    AccumBox box;
    return accumBox(accum, box) && box.min.isEqualTo(min) && box.max.isEqualTo(max);
}

} // namespace

TEST(KtGiExtAccum, GrowsWithWhatItMeasuresAndIgnoresTheUnbounded)
{
    auto accum = accumNew();
    KtGiConveyorGeometry &g = accum->geometry();
    AccumBox box;
    EXPECT_FALSE(accumBox(*accum, box));

    const KtGePoint3d two[2] = {{0, 0, 0}, {1, 1, 0}};
    const KtGeVector3d up(0, 0, 5);
    g.polylineProc(2, two, nullptr, &up, -1);
    EXPECT_TRUE(accumIs(*accum, KtGePoint3d(0, 0, 0), KtGePoint3d(1, 1, 5)));

    // Unbounded, meshes, text and shapes leave the box as it is.
    g.xlineProc(KtGePoint3d(-100, 0, 0), KtGePoint3d(100, 0, 0));
    g.rayProc(KtGePoint3d(0, 0, 0), KtGePoint3d(100, 0, 0));
    const KtGePoint3d far[4] = {{50, 50, 50}, {51, 50, 50}, {50, 51, 50}, {51, 51, 50}};
    g.meshProc(2, 2, far, nullptr, nullptr, nullptr);
    g.textProc(far[0], KtGeVector3d::kXAxis, KtGeVector3d::kYAxis, L"A", 1, false, nullptr,
               nullptr);
    EXPECT_TRUE(accumIs(*accum, KtGePoint3d(0, 0, 0), KtGePoint3d(1, 1, 5)));
}

TEST(KtGiExtAccum, CirclesAndArcs)
{
    {
        auto accum = accumNew();
        accum->geometry().circleProc(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 1, 0),
                                     KtGePoint3d(2, 2, 0), nullptr);
        EXPECT_TRUE(accumIs(*accum, KtGePoint3d(0, 0, 0), KtGePoint3d(2, 2, 0)));
    }
    {
        auto accum = accumNew();
        accum->geometry().circleProc(KtGePoint3d(1, 1, 0), 2.0, KtGeVector3d::kZAxis, nullptr);
        EXPECT_TRUE(accumIs(*accum, KtGePoint3d(-1, -1, 0), KtGePoint3d(3, 3, 0)));
    }
    // Collinear points of an arc give their own box.
    {
        auto accum = accumNew();
        accum->geometry().circularArcProc(KtGePoint3d(20, 20, 0), KtGePoint3d(21, 21, 0),
                                          KtGePoint3d(22, 22, 0), kKtGiArcSector, nullptr);
        EXPECT_TRUE(accumIs(*accum, KtGePoint3d(20, 20, 0), KtGePoint3d(22, 22, 0)));
    }
    // A flat arc over the centre (0, 1): only the sector reaches down to it.
    for (KtGiArcType type : {kKtGiArcSimple, kKtGiArcSector}) {
        SCOPED_TRACE(static_cast<int>(type));
        auto accum = accumNew();
        accum->geometry().circularArcProc(KtGePoint3d(-0.6, 1.8, 0), KtGePoint3d(0, 2, 0),
                                          KtGePoint3d(0.6, 1.8, 0), type, nullptr);
        AccumBox box;
        ASSERT_TRUE(accumBox(*accum, box));
        if (type == kKtGiArcSector)
            EXPECT_NEAR(box.min.y, 1.0, 1e-9);
        else
            EXPECT_GT(box.min.y, 1.5);
        EXPECT_GE(box.max.y, 2.0 - 1e-9);

        auto centred = accumNew();
        centred->geometry().circularArcProc(KtGePoint3d(0, 1, 0), 1.0, KtGeVector3d::kZAxis,
                                            KtGeVector3d(-0.6, 0.8, 0), -1.2870022175865685, type,
                                            nullptr);
        ASSERT_TRUE(accumBox(*centred, box));
        if (type == kKtGiArcSector)
            EXPECT_NEAR(box.min.y, 1.0, 1e-9);
        else
            EXPECT_GT(box.min.y, 1.5);
    }
}

TEST(KtGiExtAccum, ShellsAndImages)
{
    {
        // The face names vertices 1 to 3 only; vertex 0 still counts, the hole never does,
        // and indices the shell lacks are passed over.
        auto accum = accumNew();
        const KtGePoint3d v[5] = {{-5, 0, 0}, {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {9, 9, 9}};
        const int faces[] = {4, 1, 2, 3, 77, -1, 4};
        accum->geometry().shellProc(5, v, 7, faces, nullptr, nullptr, nullptr);
        EXPECT_TRUE(accumIs(*accum, KtGePoint3d(-5, 0, 0), KtGePoint3d(1, 1, 0)));
    }
    {
        auto accum = accumNew();
        const AccumImage image;
        accum->geometry().rasterImageProc(KtGePoint3d::kOrigin, KtGeVector3d::kXAxis,
                                          KtGeVector3d::kYAxis, &image, nullptr, 0, false, 0, 0, 0);
        EXPECT_TRUE(accumIs(*accum, KtGePoint3d(0, 0, 0), KtGePoint3d(10, 20, 0)));
    }
    {
        auto accum = accumNew();
        KtDbPolyline pl;
        (void)pl.addVertexAt(0, KtGePoint2d(0, 0), 0.0, 2.0, 2.0);
        (void)pl.addVertexAt(1, KtGePoint2d(4, 0), 0.0, 2.0, 2.0);
        accum->geometry().plineProc(pl, nullptr, 0, 0);
        EXPECT_TRUE(accumIs(*accum, KtGePoint3d(0, -1, 0), KtGePoint3d(4, 1, 0)));
        accum->resetExtents(KtDbExtents());
        AccumBox box;
        EXPECT_FALSE(accumBox(*accum, box));
        accum->addExtents(KtDbExtents(KtGePoint3d(1, 2, 3), KtGePoint3d(4, 5, 6)));
        EXPECT_TRUE(accumIs(*accum, KtGePoint3d(1, 2, 3), KtGePoint3d(4, 5, 6)));
    }
}

namespace {
class AccumOutput : public KtGiConveyorOutput
{
public:
    void setDestGeometry(KtGiConveyorGeometry &geometry) override { dest = &geometry; }

    KtGiConveyorGeometry &destGeometry() const override { return *dest; }

    KtGiConveyorGeometry *dest = &KtGiEmptyGeometry::kVoid;
};
} // namespace

TEST(KtGiExtAccum, LinksItsSourcesAndRegistersUnderTheRoot)
{
    auto accum = accumNew();
    AccumOutput source;
    accum->input().addSourceNode(source);
    EXPECT_EQ(source.dest, &accum->geometry());
    EXPECT_EQ(&accum->output().destGeometry(), &KtGiEmptyGeometry::kVoid);
    source.dest = nullptr;
    accum->output().setDestGeometry(KtGiEmptyGeometry::kVoid);
    EXPECT_EQ(source.dest, &accum->geometry()); // linked again
    accum->input().removeSourceNode(source);
    EXPECT_EQ(source.dest, &KtGiEmptyGeometry::kVoid);
    AccumOutput stranger;
    stranger.dest = nullptr;
    accum->input().removeSourceNode(stranger);
    EXPECT_EQ(stranger.dest, nullptr);

    const bool registered = KtGiConveyorNode::desc() != nullptr;
    if (!registered)
        ktgiExtentsStartUp();
    ktrxBuildClassHierarchy();
    ASSERT_NE(KtGiExtAccum::desc(), nullptr);
    ASSERT_NE(KtGiConveyorNode::desc()->myParent(), nullptr);
    EXPECT_STREQ(KtGiConveyorNode::desc()->myParent()->name(), L"VuRuVuvuvu");
    EXPECT_EQ(KtGiExtAccum::desc()->myParent(), KtGiConveyorNode::desc());
    EXPECT_TRUE(ktrxIsKindOf(accum.get(), KtGiConveyorNode::desc()));
    if (!registered)
        ktgiExtentsShutDown();
}
