#include "PvGsLineweightScale.h"

#include "KtDbLayout.h"
#include "KtDbLayoutImp.h"
#include "KtDbSystemInternals.h"
#include "PvPlotConfigData.h"

#include <gtest/gtest.h>

namespace {

KtDbLayoutImp *layoutImpOf(KtDbLayout *layout)
{
    return static_cast<KtDbLayoutImp *>(KtDbSystemInternals::getImpObject(layout));
}

} // namespace

TEST(PvGsLineweightScale, PaperMillimetresPerLayoutUnit)
{
    struct Case
    {
        short rotation;
        double limitsLowY;
        double limitsHighY;
        double expected;
    };

    // A 297 x 210 mm paper: its height runs along y, its width when quarter-turned.
    const Case cases[] = {
            {KtDbPlotSettings::k0degrees, 0, 210, 1.0},
            {KtDbPlotSettings::k180degrees, 0, 105, 2.0},
            {KtDbPlotSettings::k90degrees, 0, 297, 1.0},
            {KtDbPlotSettings::k270degrees, 10, 109, 3.0},
            {KtDbPlotSettings::k0degrees, 5, 5, 0.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "rotation " << c.rotation << " limits " << c.limitsLowY
                                        << ".." << c.limitsHighY);
        KtDbLayout layout;
        KtDbLayoutImp *imp = layoutImpOf(&layout);
        ASSERT_EQ(imp->setPlotPaperSize(297, 210), Tavo::eOk);
        imp->m_plotRotation = static_cast<KtDbPlotSettings::PlotRotation>(c.rotation);
        imp->m_limitsMin = KtGePoint2d(0, c.limitsLowY);
        imp->m_limitsMax = KtGePoint2d(297, c.limitsHighY);
        EXPECT_DOUBLE_EQ(PsUnitToMM(&layout), c.expected);
    }
    EXPECT_EQ(PsUnitToMM(nullptr), 0.0);
}

TEST(PvGsLineweightScale, PlotRecordDecidesDisplayAndScale)
{
    struct Case
    {
        const char *what;
        int flags;
        bool preview;
        double numerator;
        double denominator;
        double standardFactor;
        bool shown;
        double scale;
    };

    const Case cases[] = {
            {"not printed", 0x40 | 0x10, false, 1, 1, 2, false, 0.0},
            {"not printed, preview", 0, true, 1, 1, 1, false, 0.0},
            {"printed at 600 dpi", 0x80, false, 1, 1, 72.957, true, 600.0 / 2540.0},
            {"printed, preview", 0x80, true, 1, 1, 72.957, true, 1.0},
            {"preview, standard scale", 0x80 | 0x40 | 0x10, true, 1, 4, 0.5, true, 0.5},
            {"600 dpi, custom scale", 0x80 | 0x40, false, 1, 4, 3, true, 600.0 / 2540.0 / 4},
            {"custom scale over nothing", 0x80 | 0x40, true, 3, 0, 2, true, 1.0},
            {"custom scale set, not scaled", 0x80 | 0x10, true, 1, 4, 2, true, 1.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        PvPlotConfigData record;
        record.dpiX = 600;
        record.plotLayoutFlag = c.flags;
        record.previewMode = c.preview;
        record.customScaleNumerator = c.numerator;
        record.customScaleDenominator = c.denominator;
        record.scaleFactor = c.standardFactor;
        const PvGsLineweightDisplay display = PvGsPlotLineweightDisplay(record);
        EXPECT_EQ(display.shown, c.shown);
        EXPECT_EQ(display.preview, c.shown && c.preview);
        EXPECT_DOUBLE_EQ(display.scale, c.scale);
    }
}

TEST(PvGsLineweightScale, PaperSpaceScaleAndLockedLayerFade)
{
    // Shown lineweights follow the paper: 0.5 mm per unit doubles them; a layout of no height
    // hides them rather than dividing by nothing.
    EXPECT_DOUBLE_EQ(PvGsPaperSpaceLineweightScale(4.0, true, 0.5), 0.08);
    EXPECT_EQ(PvGsPaperSpaceLineweightScale(4.0, true, 0.0), 0.0);
    EXPECT_DOUBLE_EQ(PvGsPaperSpaceLineweightScale(4.0, false, 0.0), 0.04);

    EXPECT_DOUBLE_EQ(PvGsLayerLockFade(70), 0.3);
    EXPECT_DOUBLE_EQ(PvGsLayerLockFade(0), 1.0);
}
