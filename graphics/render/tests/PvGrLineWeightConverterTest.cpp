// Pen widths of the model-space, paper-space and viewport-border converters.

#include "PvGrLineWeightConverter.h"

#include "PvGsTestFakes.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The settings go in before initLineWeightArray, so the converter is complete when the table is
// set up.
std::unique_ptr<PvGrMSpaceLWConverter> modelSpace(bool display, double scale, double enlarge)
{
    auto c = std::make_unique<PvGrMSpaceLWConverter>();
    c->setLWDISPSCALE(scale);
    c->setLWDISPLAY(display);
    c->setEnlargeFactor(enlarge);
    c->initLineWeightArray();
    return c;
}

// Needs no initLineWeightArray, even when the table is used.
std::unique_ptr<PvGrPSpaceAndPlotLWConverter> paperSpace(double scale, bool useTable)
{
    auto c = std::make_unique<PvGrPSpaceAndPlotLWConverter>();
    c->setLWDISPSCALE(scale);
    c->setLWDISPLAY(true);
    c->setUseTable(useTable);
    return c;
}

} // namespace

TEST(PvGrLineWeightConverter, ModelSpaceWidths)
{
    // Scale 0.5 without enlargement is the base for the cases below.
    auto on = modelSpace(true, 0.5, 1.0);

    struct Case
    {
        int lineweight;
        int pixels;
    } const cases[] = {
            {30, 3},   {100, 10}, {0, 1},    {25, 1}, {211, 15}, {4, 1},    {300, 15},
            {-252, 4}, {-255, 1}, {-250, 6}, {-1, 1}, {-2, 1},   {-249, 1}, {-3, 1}, // LWDEFAULT 25
    };

    for (const Case &c : cases) {
        SCOPED_TRACE(c.lineweight);
        EXPECT_EQ(on->getLineWeight(c.lineweight), c.pixels);
    }
    // The enlargement multiplies the pixels: 50 is 5 pixels wide without it and 10 with a factor
    // of 2.
    EXPECT_EQ(modelSpace(true, 0.5, 2.0)->getLineWeight(50), 10);

    // With the display off, all of these weights become one pixel, whatever the scale.
    auto off = modelSpace(false, 0.5, 1.0);
    for (int lw : {0, 5, 25, 100, 211, -1, -2, -3})
        EXPECT_EQ(off->getLineWeight(lw), 1) << lw;
    // The conversion itself gives 0 for these two; getLineWeight is what raises the result to one
    // pixel.
    EXPECT_EQ(off->convertLW2pixelWeight(-1), 0);
    EXPECT_EQ(off->convertLW2pixelWeight(-2), 0);
    EXPECT_EQ(on->convertLW2pixelWeight(3), 1);

    // A default of -3 refers to itself; it gets one pixel instead of recursing.
    PvGrMSpaceLWConverter selfDefault;
    selfDefault.setLWDEFAULT(KtDb::kLnWtByLwDefault);
    selfDefault.setLWDISPLAY(true);
    selfDefault.initLineWeightArray();
    EXPECT_EQ(selfDefault.getLineWeight(-3), 1);
}

// Model space keeps the scale between 0.1 and 1. Paper space has only the lower limit of 0, since
// plotting may need to enlarge.
TEST(PvGrLineWeightConverter, DisplayScaleLimits)
{
    PvGrMSpaceLWConverter ms;
    ms.setLWDISPSCALE(5);
    EXPECT_EQ(ms.displayScale(), 1.0);
    ms.setLWDISPSCALE(0.01);
    EXPECT_EQ(ms.displayScale(), 0.1);
    PvGrPSpaceAndPlotLWConverter ps;
    ps.setLWDISPSCALE(5);
    EXPECT_EQ(ps.displayScale(), 5.0);
    ps.setLWDISPSCALE(-1);
    EXPECT_EQ(ps.displayScale(), 0.0);
}

TEST(PvGrLineWeightConverter, PaperSpaceAndPlotWidths)
{
    auto plot = paperSpace(0.118, false);
    EXPECT_EQ(plot->getLineWeight(25), 2);
    EXPECT_EQ(plot->getLineWeight(5), 1);
    EXPECT_EQ(plot->getLineWeight(-1), 1);
    EXPECT_EQ(plot->getLineWeight(-3), 2); // LWDEFAULT 25
    // 256 - 251 = 5 pixels, taken as they are and not scaled.
    EXPECT_EQ(plot->getLineWeight(-251), 5);
    EXPECT_EQ(plot->getLineWeight(-250), 1); // not an explicit width here: scaled, raised to 1
    EXPECT_EQ(plot->convertLW2pixelWeight(100), 11);

    auto preview = paperSpace(0.118, true);
    // With the table the entry is scaled instead of the weight, and the result is not raised to 1,
    // so thin lines can come out as 0.
    EXPECT_EQ(preview->getLineWeight(25), 0);
    // Weights above 211 use the entry for 211: 17 * 0.118 = 2.006, which gives 2.
    EXPECT_EQ(preview->getLineWeight(500), 2); // entry 211 is 17
    auto table = paperSpace(1.0, true);
    // A scale of 1 shows the table entries themselves.
    EXPECT_EQ(table->getLineWeight(50), 5);
    EXPECT_EQ(table->getLineWeight(45), 4);

    // A scale of zero gives width 0 here; the minimum of one pixel does not apply.
    EXPECT_EQ(paperSpace(0.0, false)->getLineWeight(100), 0);
    auto off = paperSpace(0.118, false);
    off->setLWDISPLAY(false);
    EXPECT_EQ(off->getLineWeight(100), 1);

    // Weights are hundredths of a millimetre, so 211 is 2.11. -2 falls back to the default of 25,
    // and 7, which is not one of the standard weights, gives 0.
    EXPECT_DOUBLE_EQ(plot->getLineWeightInMM(211), 2.11);
    EXPECT_DOUBLE_EQ(plot->getLineWeightInMM(5), 0.05);
    EXPECT_DOUBLE_EQ(plot->getLineWeightInMM(-2), 0.25);
    EXPECT_EQ(plot->getLineWeightInMM(7), 0.0);
}

// The border ignores the weight altogether, including values that are not valid weights. A type
// outside the enumeration gives null.
TEST(PvGrLineWeightConverter, ViewportBorderIsThreePixels)
{
    std::unique_ptr<PvGrLineWeightConverter> c(PvGrLineWeightConverter::createLineWeightConverter(
            PvGrLineWeightConverter::kViewportBorder));
    for (int lw : {-3, 0, 25, 211, 999})
        EXPECT_EQ(c->getLineWeight(lw), 3);
    EXPECT_EQ(PvGrLineWeightConverter::createLineWeightConverter(
                      static_cast<PvGrLineWeightConverter::LWConverterType>(3)),
              nullptr);
}

TEST(PvGrLineWeightConverter, CreatedForTheViewsSituation)
{
    // Declared before the device that points to it, so it is destroyed after the device.
    PvGsManagerImpl manager;
    PvFakeGsDevice device;
    PvGiContextImpl context;
    PvFakeGsView view;
    // The factory needs a view with a device, and a device with a manager. Each step below adds
    // one of them, and until both are there the result is null.
    EXPECT_EQ(PvGrLineWeightConverter::createLineWeightConverter(&view), nullptr);
    view.setDevice(&device);
    EXPECT_EQ(PvGrLineWeightConverter::createLineWeightConverter(&view), nullptr); // no manager
    device.setManager(&manager);
    // A view always has a drawing context: its own, or the one it is given.
    view.setContext(&context);

    // Without an environment: model space, display off.
    view.setLineweightToDcScale(0.5);
    std::unique_ptr<PvGrLineWeightConverter> bare(
            PvGrLineWeightConverter::createLineWeightConverter(&view));
    ASSERT_NE(dynamic_cast<PvGrMSpaceLWConverter *>(bare.get()), nullptr);
    EXPECT_EQ(bare->getLineWeight(100), 1);

    // A reference into the device, so the later changes through env are seen by the next converter
    // created.
    PvGsEnvironment &env = device.addEnvironment();
    env.lineWeightDisplay = true;
    env.lineWeightEnlargeFactor = 2;
    std::unique_ptr<PvGrLineWeightConverter> screen(
            PvGrLineWeightConverter::createLineWeightConverter(&view));
    ASSERT_NE(dynamic_cast<PvGrMSpaceLWConverter *>(screen.get()), nullptr);
    // The same numbers as in the model-space test: scale 0.5 and a factor of 2 turn weight 50 into
    // 10 pixels.
    EXPECT_EQ(screen->getLineWeight(50), 10);

    // Plotting goes to paper space, and a preview scales the table.
    context.setPlotGeneration(true);
    // Back to 1, so that the width below comes from the table and the scale alone.
    env.lineWeightEnlargeFactor = 1;
    env.plotPreview = true;
    view.setLineweightToDcScale(1.0);
    std::unique_ptr<PvGrLineWeightConverter> plot(
            PvGrLineWeightConverter::createLineWeightConverter(&view));
    // Only borrowed from plot, to check the type and the table flag.
    auto *paper = dynamic_cast<PvGrPSpaceAndPlotLWConverter *>(plot.get());
    ASSERT_NE(paper, nullptr);
    EXPECT_TRUE(paper->useTable());
    EXPECT_EQ(plot->getLineWeight(100), 10);

    // The device answers through the converter it was given, 1 without one.
    EXPECT_EQ(device.getLineWeight(100), 1);
    // release() gives up ownership to the device and leaves plot null, so plot must not be used
    // after this.
    device.initLineWeight(plot.release());
    EXPECT_EQ(device.getLineWeight(100), 10);
}
