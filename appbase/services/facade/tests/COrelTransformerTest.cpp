// The transformer: pixels rounded half away from zero, the matrices of a view's viewport, and
// the identity for what is not a view of the graphics system.

#include "COrelTransformer.h"

#include "KtGeMatrix3d.h"
#include "PvGsTestFakes.h"
#include "PvSysvarViewTestSupport.h"
#include "PvTestActiveDocument.h"

#include <gtest/gtest.h>

namespace {

// A UCS turned a quarter about z and moved to (10, 0, 0).
class TransformerTurnedViewport : public PvSysvarTestViewport
{
public:
    TransformerTurnedViewport()
    {
        m_ucs2wcs.setCoordSystem(KtGePoint3d(10, 0, 0), KtGeVector3d(0, 1, 0),
                                 KtGeVector3d(-1, 0, 0), KtGeVector3d(0, 0, 1));
        m_wcs2ucs = m_ucs2wcs.inverse();
        m_scs2ucs.setToScaling(0.5);
    }

    const KtGeMatrix3d &ucs2wcsMtx() const override { return m_ucs2wcs; }

    const KtGeMatrix3d &wcs2ucsMtx() const override { return m_wcs2ucs; }

    const KtGeMatrix3d &scs2ucsMtx() const override { return m_scs2ucs; }

    bool scs2ucs(KtGePoint3d *points, int count) const override
    {
        for (int i = 0; i < count; ++i)
            points[i].transformBy(m_scs2ucs);
        return true;
    }

    KtGeMatrix3d m_ucs2wcs;
    KtGeMatrix3d m_wcs2ucs;
    KtGeMatrix3d m_scs2ucs;
};

/// A view whose world-to-device matrix is the identity, with the turned viewport.
class COrelTransformerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        view.setWorldToDevice(KtGeMatrix3d::kIdentity);
        viewport.view = &view;
        view.setTavoViewport(&viewport);
    }

    void TearDown() override { view.setTavoViewport(nullptr); }

    COrelTransformer transformer;
    TransformerTurnedViewport viewport;
    PvFakeGsView view;
};

} // namespace

TEST_F(COrelTransformerTest, WorldPointsRoundHalfAwayFromZeroToPixels)
{
    const struct
    {
        KtGePoint3d world;
        int x;
        int y;
    } cases[] = {
            {{2.5, -2.5, 0}, 3, -3},
            {{2.49, -2.49, 7}, 2, -2},
            {{-0.5, 0.5, 0}, -1, 1},
            // Off the range of a pixel coordinate: the origin rather than an overflow.
            {{1e20, 4, 0}, 0, 0},
            {{4, -1e300, 0}, 0, 0},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.world.x);
        const KtGsDCPoint pixel = transformer.UdWcsToScreen(c.world, &view);
        EXPECT_EQ(pixel.x, c.x);
        EXPECT_EQ(pixel.y, c.y);
    }
    const KtGsDCPoint none = transformer.UdWcsToScreen(KtGePoint3d(2.5, 2.5, 0), nullptr);
    EXPECT_EQ(none.x, 0);
    EXPECT_EQ(none.y, 0);
}

TEST_F(COrelTransformerTest, MatricesComeFromTheViewportAndAreTheIdentityWithoutOne)
{
    KtGeMatrix3d m;
    transformer.UdUcsToWcsTransform(m, &view);
    EXPECT_TRUE(m.isEqualTo(viewport.m_ucs2wcs));
    transformer.UdWcsToUcsTransform(m, &view);
    EXPECT_TRUE(m.isEqualTo(viewport.m_wcs2ucs));
    transformer.UdScreenToUcsTransform(m, &view);
    EXPECT_TRUE(m.isEqualTo(viewport.m_scs2ucs));
    KtGeMatrix3d scale;
    scale.setToScaling(3.0);
    view.setWorldToDevice(scale);
    transformer.UdWcsToScreenTransform(m, &view);
    EXPECT_TRUE(m.isEqualTo(scale));

    KtGsDCPoint pixel;
    pixel.x = 4;
    pixel.y = -6;
    KtGePoint3d point;
    EXPECT_TRUE(
            transformer.UdScreenToUcsElev(point, pixel, &view).isEqualTo(KtGePoint3d(2, -3, 0)));
    EXPECT_TRUE(
            transformer.UdScreenToUcsElev(point, pixel, nullptr).isEqualTo(KtGePoint3d(4, -6, 0)));

    // A view without viewport, or none at all, gives the identity.
    PvFakeGsView bare;
    for (KtGsView *v : {static_cast<KtGsView *>(&bare), static_cast<KtGsView *>(nullptr)}) {
        m = scale;
        transformer.UdUcsToWcsTransform(m, v);
        EXPECT_TRUE(m.isEqualTo(KtGeMatrix3d::kIdentity));
        m = scale;
        transformer.UdWcsToUcsTransform(m, v);
        EXPECT_TRUE(m.isEqualTo(KtGeMatrix3d::kIdentity));
    }
}

TEST_F(COrelTransformerTest, UcsOfAViewportIdFallsBackToTheActiveView)
{
    KtGeMatrix3d m = viewport.m_ucs2wcs;
    transformer.UdUcsToWcsTransform(m, KtDbObjectId());
    EXPECT_TRUE(m.isEqualTo(KtGeMatrix3d::kIdentity)) << "no active view";

    // A null id, as one that names no viewport, takes the active view's UCS.
    PvTestActiveDocument doc;
    PvSysvarTestGraphics graphics;
    graphics.view = &view;
    graphics.viewport = &viewport;
    doc.activeGraphics = &graphics;
    transformer.UdUcsToWcsTransform(m, KtDbObjectId());
    EXPECT_TRUE(m.isEqualTo(viewport.m_ucs2wcs));
}
