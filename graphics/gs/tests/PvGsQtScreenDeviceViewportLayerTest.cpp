// A layer's colour, linetype and lineweight of its own in one layout viewport are those the
// entities by layer take in the view of that viewport, and only there.
#include "KtCmColor.h"
#include "KtDbLayerTable.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbLinetypeTable.h"
#include "KtDbLinetypeTableRecord.h"
#include "KtDbSymbolUtilities.h"
#include "KtDbViewport.h"
#include "PvGsEnvironment.h"
#include "PvGsQtScreenScene.h"

#include <QImage>

#include <gtest/gtest.h>

#include <vector>

namespace {

enum class Override { kColor, kLinetype, kLineWeight };

/// The pixels of column x from top to bottom, or of row y from left to right, that are not the
/// background.
struct Inked
{
    int pixels = 0;  ///< how many
    int first = -1;  ///< the first one
    int last = -1;   ///< the last one
    QRgb colour = 0; ///< of the first one
};

Inked inkedColumn(const QImage &image, int x, QRgb background)
{
    Inked inked;
    for (int y = 0; y < image.height(); ++y)
        if (image.pixel(x, y) != background) {
            if (inked.first < 0) {
                inked.first = y;
                inked.colour = image.pixel(x, y);
            }
            inked.last = y;
            ++inked.pixels;
        }
    return inked;
}

Inked inkedRow(const QImage &image, int y, QRgb background)
{
    Inked inked;
    for (int x = 0; x < image.width(); ++x)
        if (image.pixel(x, y) != background) {
            if (inked.first < 0) {
                inked.first = x;
                inked.colour = image.pixel(x, y);
            }
            inked.last = x;
            ++inked.pixels;
        }
    return inked;
}

/// Draws a line by layer along y = 5 on a blue layer that has one override for the first of two
/// layout viewports, in the view of the first viewport (shownInFirst) or of the second, ten
/// pixels a unit, with lineweights displayed; image is what the screen shows.
void drawInViewport(Override kind, bool shownInFirst, QImage &image)
{
    PvGsQtScreenScene scene;
    KtDbDatabase *db = scene.db.get();
    ASSERT_EQ(db->setLineWeightDisplay(true), Tavo::eOk);

    // The two viewports of the layout.
    KtDbObjectId viewports[2];
    {
        const KtDbObjectId paper = KtDbSymbolUtilities::servicesPtr106()->blockPaperSpaceId(db);
        KtDbObject *space = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(space, paper, KtDb::kForWrite), Tavo::eOk);
        for (KtDbObjectId &id : viewports) {
            auto *viewport = new KtDbViewport;
            EXPECT_EQ(KtDbBlockTableRecord::cast(space)->appendKtDbEntity(id, viewport), Tavo::eOk);
            (void)viewport->close();
        }
        (void)space->close();
    }

    // A dash of two units and a gap of two, for the linetype override.
    KtDbObjectId dashedId;
    if (kind == Override::kLinetype) {
        KtDbLinetypeTable *linetypes = nullptr;
        ASSERT_EQ(db->getLinetypeTable(linetypes, KtDb::kForWrite), Tavo::eOk);
        auto *dashed = new KtDbLinetypeTableRecord;
        EXPECT_EQ(dashed->setName(L"DASHED"), Tavo::eOk);
        dashed->setNumDashes(2);
        dashed->setDashLengthAt(0, 2.0);
        dashed->setDashLengthAt(1, -2.0);
        dashed->setPatternLength(4.0);
        EXPECT_EQ(linetypes->add(dashedId, dashed), Tavo::eOk);
        (void)dashed->close();
        (void)linetypes->close();
    }

    KtDbObjectId layerId;
    {
        KtDbLayerTable *layers = nullptr;
        ASSERT_EQ(db->getLayerTable(layers, KtDb::kForWrite), Tavo::eOk);
        auto *layer = new KtDbLayerTableRecord;
        EXPECT_EQ(layer->setName(L"Marked"), Tavo::eOk);
        KtCmColor blue;
        ASSERT_EQ(blue.setColorIndex(5), Tavo::eOk);
        layer->setColor(blue);
        EXPECT_EQ(layers->add(layerId, layer), Tavo::eOk);
        switch (kind) {
        case Override::kColor: {
            KtCmColor red;
            ASSERT_EQ(red.setColorIndex(1), Tavo::eOk);
            EXPECT_EQ(layer->setColor(red, viewports[0]), Tavo::eOk);
            break;
        }
        case Override::kLinetype:
            EXPECT_EQ(layer->setLinetypeObjectId(dashedId, viewports[0]), Tavo::eOk);
            break;
        case Override::kLineWeight:
            EXPECT_EQ(layer->setLineWeight(KtDb::kLnWt100, viewports[0]), Tavo::eOk);
            break;
        }
        (void)layer->close();
        (void)layers->close();
    }

    auto *line = new KtDbLine(KtGePoint3d(0, 5, 0), KtGePoint3d(20, 5, 0));
    ASSERT_EQ(line->setLayer(layerId), Tavo::eOk);
    ASSERT_NO_FATAL_FAILURE(scene.addEntity(line));
    ASSERT_NO_FATAL_FAILURE(scene.show(200, 100, KtGePoint3d(10, 5, 6), KtGePoint3d(10, 5, 0), 20,
                                       10, viewports[shownInFirst ? 0 : 1]));
    // Lineweights shown as a drawing window shows them at its first zoom.
    PvGsEnsureEnvironment(scene.device->properties()).lineWeightDisplay = true;
    scene.view->setLineweightToDcScale(0.5);
    ASSERT_TRUE(scene.device->update(nullptr));
    const QImage *shown = scene.image->memImage();
    ASSERT_TRUE(shown && !shown->isNull());
    image = shown->copy();
}

TEST(PvGsQtScreenDevice, ALayersOverridesForALayoutViewportShowOnlyInThatViewport)
{
    struct Case
    {
        const char *name;
        Override kind;
    };

    const Case cases[] = {{"colour red", Override::kColor},
                          {"linetype DASHED", Override::kLinetype},
                          {"lineweight 1.00 mm", Override::kLineWeight}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QImage first, second;
        ASSERT_NO_FATAL_FAILURE(drawInViewport(c.kind, true, first));
        ASSERT_NO_FATAL_FAILURE(drawInViewport(c.kind, false, second));
        const QRgb background = second.pixel(5, 5);
        ASSERT_EQ(first.pixel(5, 5), background);

        // The line across the middle of the view, seen in column 40 and along its own row.
        const Inked across[2] = {inkedColumn(first, 40, background),
                                 inkedColumn(second, 40, background)};
        for (const Inked &column : across)
            ASSERT_GT(column.pixels, 0) << "the line is drawn";
        const Inked along[2] = {inkedRow(first, across[0].first, background),
                                inkedRow(second, across[1].first, background)};

        // In the second viewport the layer is as it is everywhere: blue, continuous, thin.
        EXPECT_EQ(across[1].colour, qRgb(0, 0, 255));
        EXPECT_LE(across[1].pixels, 2);
        EXPECT_GE(along[1].pixels, along[1].last - along[1].first - 1);
        switch (c.kind) {
        case Override::kColor:
            EXPECT_EQ(across[0].colour, qRgb(255, 0, 0));
            EXPECT_LE(across[0].pixels, 2);
            break;
        case Override::kLinetype: {
            EXPECT_EQ(across[0].colour, qRgb(0, 0, 255));
            // Dashes of twenty pixels and gaps of twenty: about half the row is drawn.
            const int span = along[0].last - along[0].first + 1;
            EXPECT_GT(span, 150);
            EXPECT_LT(along[0].pixels, span * 3 / 4);
            EXPECT_GT(along[0].pixels, span / 4);
            break;
        }
        case Override::kLineWeight:
            EXPECT_EQ(across[0].colour, qRgb(0, 0, 255));
            EXPECT_GE(across[0].pixels, 4) << "the line is drawn heavy";
            break;
        }
    }
}

} // namespace
