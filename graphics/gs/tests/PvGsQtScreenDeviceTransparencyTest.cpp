// A screen device blends a transparent entity over what was drawn under it.
#include "KtCmTransparency.h"
#include "KtDbLayerTable.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbLayerViewportOverrides.h"
#include "KtDbSolid.h"
#include "KtDbSymbolUtilities.h"
#include "KtDbViewport.h"
#include "PvGsQtScreenScene.h"
#include "TavoResBuf.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

namespace {

/// Within two levels of alpha / 255 of top over (1 - alpha / 255) of under, channel by channel.
void expectBlended(QRgb pixel, QRgb top, QRgb under, int alpha)
{
    const auto blend = [&](int t, int u) { return (t * alpha + u * (255 - alpha) + 127) / 255; };
    EXPECT_LE(std::abs(qRed(pixel) - blend(qRed(top), qRed(under))), 2) << std::hex << pixel;
    EXPECT_LE(std::abs(qGreen(pixel) - blend(qGreen(top), qGreen(under))), 2) << std::hex << pixel;
    EXPECT_LE(std::abs(qBlue(pixel) - blend(qBlue(top), qBlue(under))), 2) << std::hex << pixel;
}

} // namespace

TEST(PvGsQtScreenDevice, ASolidOfSixtyPercentTransparencyShowsTheLineUnderIt)
{
    struct Case
    {
        const char *name;
        bool byLayer;    ///< the solid's own transparency, or that of its layer
        bool inViewport; ///< the layer's in the paper-space viewport the view shows, not its own
    };

    const Case cases[] = {{"by alpha", false, false},
                          {"by layer", true, false},
                          {"by the layer in the viewport", true, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtCmTransparency sixtyPercent;
        sixtyPercent.setMethod(KtCmTransparency::kByAlpha);
        sixtyPercent.setAlpha(0x66);

        // Ten pixels a unit: a red line along y = 5, and a blue solid from x 5 to 15 over it.
        PvGsQtScreenScene scene;
        KtDbObjectId viewportId;
        auto *line = new KtDbLine(KtGePoint3d(0, 5, 0), KtGePoint3d(20, 5, 0));
        ASSERT_EQ(line->setColorIndex(1), Tavo::eOk);
        ASSERT_NO_FATAL_FAILURE(scene.addEntity(line));
        auto *solid = new KtDbSolid(KtGePoint3d(5, 2, 0), KtGePoint3d(15, 2, 0),
                                    KtGePoint3d(5, 8, 0), KtGePoint3d(15, 8, 0));
        ASSERT_EQ(solid->setColorIndex(5), Tavo::eOk);
        if (c.byLayer) {
            KtDbLayerTable *table = nullptr;
            ASSERT_EQ(scene.db->getLayerTable(table, KtDb::kForWrite), Tavo::eOk);
            auto *layer = new KtDbLayerTableRecord;
            EXPECT_EQ(layer->setName(L"Glass"), Tavo::eOk);
            KtDbObjectId layerId;
            EXPECT_EQ(table->add(layerId, layer), Tavo::eOk);
            if (c.inViewport) {
                // As a file brings it: the layer is opaque but in one layout viewport.
                const KtDbObjectId paper =
                        KtDbSymbolUtilities::servicesPtr106()->blockPaperSpaceId(scene.db.get());
                KtDbObject *space = nullptr;
                ASSERT_EQ(ktdbOpenKtDbObject(space, paper, KtDb::kForWrite), Tavo::eOk);
                auto *viewport = new KtDbViewport;
                EXPECT_EQ(KtDbBlockTableRecord::cast(space)->appendKtDbEntity(viewportId, viewport),
                          Tavo::eOk);
                (void)viewport->close();
                (void)space->close();
                resbuf value{};
                value.restype = 1071;
                value.resval.rlong = static_cast<std::int32_t>(sixtyPercent.serializeOut());
                EXPECT_EQ(KtDbLayerViewportOverrides::setOverride(
                                  layer, viewportId, KtDbLayerViewportOverrides::kTransparency,
                                  value),
                          Tavo::eOk);
            } else {
                EXPECT_EQ(layer->setTransparency(sixtyPercent), Tavo::eOk);
            }
            (void)layer->close();
            (void)table->close();
            ASSERT_EQ(solid->setLayer(layerId), Tavo::eOk);
        } else {
            ASSERT_EQ(solid->setTransparency(sixtyPercent, false), Tavo::eOk);
        }
        ASSERT_NO_FATAL_FAILURE(scene.addEntity(solid));
        ASSERT_NO_FATAL_FAILURE(scene.show(200, 100, KtGePoint3d(10, 5, 6), KtGePoint3d(10, 5, 0),
                                           20, 10, viewportId));
        ASSERT_TRUE(scene.device->update(nullptr));
        const QImage *image = scene.image->memImage();
        ASSERT_TRUE(image && !image->isNull());

        // The line's row, where it lies bare left of the solid.
        int row = -1;
        for (int y = 0; y < image->height() && row < 0; ++y)
            if (qRed(image->pixel(20, y)) > 200)
                row = y;
        ASSERT_GE(row, 20) << "the line is drawn";
        const QRgb red = image->pixel(20, row);
        const QRgb background = image->pixel(20, row - 20);
        const QRgb blue = qRgb(0, 0, 255);
        EXPECT_EQ(red, qRgb(255, 0, 0));
        {
            SCOPED_TRACE("over the line");
            expectBlended(image->pixel(100, row), blue, red, 0x66);
        }
        SCOPED_TRACE("over the background");
        expectBlended(image->pixel(100, row - 20), blue, background, 0x66);
    }
}
