/*
 * Checks how a view gets the factor from lineweight to device units, and when lineweights are
 * shown at all. The first three tests call the calculations directly: paper millimetres per layout
 * unit, the plot record's flags and scales, the paper space scale and the locked layer fade. The
 * others go through ktgsUpdateLW, which picks its source by state (plotting, model space or a
 * layout's current viewport), then writes the factor to the view and the display flags to the
 * device's environment.
 */
#include "PvGsLineweightScale.h"

#include "KtDbBlockTableRecord.h"
#include "KtDbFunctions.h"
#include "KtDbHeaderVar.h"
#include "KtDbImpDatabase.h"
#include "KtDbLayout.h"
#include "KtDbLayoutImp.h"
#include "KtDbSystemInternals.h"
#include "KtDbVXTableRecord.h"
#include "KtDbViewport.h"
#include "PvDoDrawingTestSupport.h"
#include "PvGsScreenTestHost.h"
#include "PvGsTestFakes.h"
#include "PvPlotConfigData.h"

#include <gtest/gtest.h>

namespace {

/// A view that shows the whole sheet of a layout when asked.
class ScreenLwView : public PvFakeGsView
{
public:
    // The layout test relies on this id to have the device's overallView() return the view.
    void makeOverall() { m_clientViewInfo.tavoWindowId = 1; }
};

/// Shows the layout of the drawing's paper space: its sheet viewport becomes the top one.
void screenLwShowLayout(KtDbDatabase &db)
{
    KtDbHeaderVar &header = KtDbImpDatabase::of(&db)->headerVar();
    KtDbObject *object = nullptr;
    // The ASSERT_ macros leave a function with a plain return, so this helper must return void; a
    // failure ends the helper, not the test that called it.
    ASSERT_EQ(ktdbOpenKtDbObject(object, header.paperSpace(), KtDb::kForWrite), Tavo::eOk);
    auto *paper = KtDbBlockTableRecord::cast(object);
    auto *viewport = new KtDbViewport;
    KtDbObjectId viewportId;
    ASSERT_EQ(paper->appendKtDbEntity(viewportId, viewport), Tavo::eOk);
    (void)viewport->close();
    (void)paper->close();
    // The viewport becomes the top one through a record that points at it. The record needs the
    // viewport's id and settopvpind needs the record's id, hence the order: append, add, set.
    auto *record = new KtDbVXTableRecord;
    record->setViewportEntityId(viewportId);
    KtDbObjectId recordId;
    ASSERT_EQ(db.addKtDbObject(recordId, record), Tavo::eOk);
    (void)record->close();
    ASSERT_EQ(header.settopvpind(KtDbHardPointerId(recordId)), Tavo::eOk);
    // Leaving tile mode makes paper space current; the layout test then finds its layout through
    // currentSpaceId().
    ASSERT_EQ(db.setTilemode(false), Tavo::eOk);
    ASSERT_EQ(db.currentSpaceId(), header.paperSpace());
}

/// A drawing, a device and a view on it, for the lineweight updates.
struct ScreenLwScene
{
    // Ties the view to the device without adding it to the device's list, so a device-wide update
    // reaches it only after a test calls add. The factor 7.0 matches no expected result, so a view
    // left untouched can be told from an updated one.
    ScreenLwScene()
    {
        view.setDevice(&device);
        view.setContext(&context);
        view.setLineweightToDcScale(7.0);
    }

    // Members are destroyed in reverse order: the view goes before the context and device it was
    // given, and the host goes last.
    PvGsScreenTestHost host;
    PvDoTestDrawing drawing;
    PvFakeGsDevice device;
    PvGiContextImpl context;
    ScreenLwView view;
};

// Gives the tests direct access to the rotation and limits fields. The downcast is unchecked and
// rests on the argument being a KtDbLayout.
KtDbLayoutImp *layoutImpOf(KtDbLayout *layout)
{
    return static_cast<KtDbLayoutImp *>(KtDbSystemInternals::getImpObject(layout));
}

} // namespace

// The result is the paper side that runs along y divided by the height of the limits. Turned by
// 270 degrees with limits 10..109, that is 297 / 99 = 3; unturned with limits 0..105, it is 210 /
// 105 = 2. Limits of no height, and a null layout, give 0 instead of a division by zero.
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
        // Counts only when 0x40 and 0x10 are both set. Other rows carry values such as 72.957 or
        // 3, which would show up in the scale if the factor were used there.
        double standardFactor;
        bool shown;
        double scale;
    };

    // As the rows show, without 0x80 nothing is displayed and the scale is 0. With it, the base is
    // 1 in preview and otherwise dpi / 2540, the dots in a hundredth of a millimetre. 0x40
    // multiplies the base by a plot scale: the standard factor if 0x10 is set too, else numerator
    // over denominator. So 600 dpi at 1:4 gives 600 / 2540 / 4, about 0.059. A zero denominator
    // leaves the base as it is, and 0x10 alone changes nothing.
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
        // Preview is reported only for lineweights that are shown: the second row asks for a
        // preview but expects false.
        EXPECT_EQ(display.preview, c.shown && c.preview);
        EXPECT_DOUBLE_EQ(display.scale, c.scale);
    }
}

TEST(PvGsLineweightScale, PaperSpaceScaleAndLockedLayerFade)
{
    // Shown lineweights follow the paper: 0.5 mm per unit doubles them; a layout of no height
    // hides them rather than dividing by nothing.
    EXPECT_DOUBLE_EQ(PvGsPaperSpaceLineweightScale(4.0, true, 0.5), 0.08);
    // With display on, the factor is 4 * 0.01 / millimetres per unit, so 0.5 gives 0.08. With
    // display off the last argument is ignored, and even 0 leaves 0.04.
    EXPECT_EQ(PvGsPaperSpaceLineweightScale(4.0, true, 0.0), 0.0);
    EXPECT_DOUBLE_EQ(PvGsPaperSpaceLineweightScale(4.0, false, 0.0), 0.04);

    // The fade is a percentage taken away from full strength: 1 - 70 / 100 = 0.3.
    EXPECT_DOUBLE_EQ(PvGsLayerLockFade(70), 0.3);
    EXPECT_DOUBLE_EQ(PvGsLayerLockFade(0), 1.0);
}

TEST(PvGsLineweightScale, UpdateRefusesWhatItCannotReadAndChangesNothing)
{
    ScreenLwScene s;
    EXPECT_FALSE(ktgsUpdateLW(&s.view, nullptr)); // no database
    // ktgsUpdateLW is overloaded for views and devices, so a null pointer needs the cast to pick
    // one.
    EXPECT_FALSE(ktgsUpdateLW(static_cast<PvGsViewImpl *>(nullptr), s.drawing.db.get()));
    ScreenLwView alone;
    alone.setLineweightToDcScale(7.0);
    EXPECT_FALSE(ktgsUpdateLW(&alone, s.drawing.db.get())); // no device
    EXPECT_DOUBLE_EQ(alone.lineweightToDcScale(), 7.0);

    s.context.setPlotGeneration(true); // plotting without a plot record
    EXPECT_FALSE(ktgsUpdateLW(&s.view, s.drawing.db.get()));
    EXPECT_DOUBLE_EQ(s.view.lineweightToDcScale(), 7.0);
    // A refused update must not leave an environment behind, although a successful one creates it
    // when there is none.
    EXPECT_EQ(s.device.environment(), nullptr);
}

TEST(PvGsLineweightScale, ModelSpaceTakesTheDisplayScaleAndTheDrawingsSetting)
{
    ScreenLwScene s;
    s.host.services().tavoGetLWDISPSCALE = [] { return 0.45; };
    ASSERT_EQ(s.drawing.db->setLineWeightDisplay(true), Tavo::eOk);
    PvGsEnvironment &env = s.device.addEnvironment();
    // Preview starts out true so that the test can see an update outside plotting clear it. The
    // reference also shows that an existing environment is written to, not replaced.
    env.plotPreview = true;
    ASSERT_TRUE(ktgsUpdateLW(&s.view, s.drawing.db.get()));
    EXPECT_DOUBLE_EQ(s.view.lineweightToDcScale(), 0.45);
    EXPECT_TRUE(env.lineWeightDisplay);
    EXPECT_FALSE(env.plotPreview);
}

TEST(PvGsLineweightScale, PlottingTakesThePlotRecord)
{
    ScreenLwScene s;
    PvPlotConfigData record;
    record.dpiX = 600;
    record.plotLayoutFlag = 0x80;
    record.previewMode = true;
    // The record is captured by reference, so the later change to previewMode reaches the second
    // update without a new callback.
    s.host.services().currentPlotConfig = [&record] { return &record; };
    s.context.setPlotGeneration(true);
    ASSERT_TRUE(ktgsUpdateLW(&s.view, s.drawing.db.get()));
    EXPECT_DOUBLE_EQ(s.view.lineweightToDcScale(), 1.0);
    ASSERT_NE(s.device.environment(), nullptr); // made with the defaults
    EXPECT_TRUE(s.device.environment()->lineWeightDisplay);
    EXPECT_TRUE(s.device.environment()->plotPreview);

    record.previewMode = false;
    ASSERT_TRUE(ktgsUpdateLW(&s.view, s.drawing.db.get()));
    EXPECT_DOUBLE_EQ(s.view.lineweightToDcScale(), 600.0 / 2540.0);
    EXPECT_FALSE(s.device.environment()->plotPreview);
}

TEST(PvGsLineweightScale, LayoutScaleFollowsTheCurrentSpace)
{
    ScreenLwScene s;
    KtDbDatabase *db = s.drawing.db.get();
    screenLwShowLayout(*db);
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, db->currentSpaceId(), KtDb::kForRead), Tavo::eOk);
    const KtDbObjectId layoutId = KtDbBlockTableRecord::cast(object)->getLayoutId();
    (void)object->close();
    ASSERT_EQ(ktdbOpenKtDbObject(object, layoutId, KtDb::kForWrite), Tavo::eOk);
    KtDbLayoutImp *layout = layoutImpOf(KtDbLayout::cast(object));
    ASSERT_EQ(layout->setPlotPaperSize(297, 210), Tavo::eOk);
    layout->m_plotRotation = KtDbPlotSettings::k0degrees;
    layout->m_limitsMin = KtGePoint2d(0, 0);
    layout->m_limitsMax = KtGePoint2d(297, 105); // 2 mm of paper a unit
    (void)object->close();

    // The y axis is flipped, yet the scale taken from this matrix is expected to be a positive 4.
    KtGeMatrix3d toDevice;
    toDevice(0, 0) = 4.0;
    toDevice(1, 1) = -4.0;
    ScreenLwView overall;
    overall.makeOverall();
    // A view joining the device without a rectangle is given one, and a new rectangle rebuilds
    // the matrices from the camera: the sheet view comes with its own.
    overall.setViewport(0, 0, 800, 600);
    overall.setWorldToDevice(toDevice);
    // Differs from 0.02 and 0.04, the results computed from the matrix, so the checks below reveal
    // which source was used.
    overall.setLineweightToDcScale(0.3);
    ASSERT_TRUE(s.device.add(&overall));
    ASSERT_EQ(s.device.overallView(), &overall);

    // Paper space current: the overall view's scale s = 4 over the paper's millimetres a unit.
    s.host.setShort(L"CVPORT", 1);
    ASSERT_EQ(db->setLineWeightDisplay(true), Tavo::eOk);
    ASSERT_TRUE(ktgsUpdateLW(&s.view, db));
    // Limits of height 105 on 210 mm paper make 2 mm a unit, so the factor is 0.02. With display
    // off, the paper is left out and it is 0.04.
    EXPECT_DOUBLE_EQ(s.view.lineweightToDcScale(), 4.0 * 0.01 / 2.0);
    ASSERT_EQ(db->setLineWeightDisplay(false), Tavo::eOk);
    ASSERT_TRUE(ktgsUpdateLW(&s.view, db));
    EXPECT_DOUBLE_EQ(s.view.lineweightToDcScale(), 4.0 * 0.01);

    // A floating viewport current: the overall view's own scale, 0 without an overall view.
    s.host.setShort(L"CVPORT", 2);
    ASSERT_TRUE(ktgsUpdateLW(&s.view, db));
    EXPECT_DOUBLE_EQ(s.view.lineweightToDcScale(), 0.3);
    // Removes the overall view from the device. The scene's own view was never added, but it still
    // holds its device, so the update goes on and succeeds with 0.
    s.device.eraseAll();
    ASSERT_TRUE(ktgsUpdateLW(&s.view, db));
    EXPECT_DOUBLE_EQ(s.view.lineweightToDcScale(), 0.0);

    // Limits of no height: no millimetres a unit, so shown lineweights get no scale.
    ASSERT_EQ(ktdbOpenKtDbObject(object, layoutId, KtDb::kForWrite), Tavo::eOk);
    layoutImpOf(KtDbLayout::cast(object))->m_limitsMax = KtGePoint2d(297, 0);
    (void)object->close();
    s.host.setShort(L"CVPORT", 1);
    ASSERT_EQ(db->setLineWeightDisplay(true), Tavo::eOk);
    // The previous step already left 0 in the view; going back to 7.0 proves that the 0 expected
    // below is written by this update.
    s.view.setLineweightToDcScale(7.0);
    ASSERT_TRUE(ktgsUpdateLW(&s.view, db));
    EXPECT_DOUBLE_EQ(s.view.lineweightToDcScale(), 0.0);
}

TEST(PvGsLineweightScale, DeviceUpdateReachesEveryView)
{
    ScreenLwScene s;
    s.host.services().tavoGetLWDISPSCALE = [] { return 0.6; };
    ScreenLwView other;
    other.setDevice(&s.device);
    ASSERT_TRUE(s.device.add(&s.view));
    ASSERT_TRUE(s.device.add(&other));
    // One call on the device must update both added views; the factor is checked on each because
    // the result of the call is not used.
    ktgsUpdateLW(&s.device, s.drawing.db.get());
    EXPECT_DOUBLE_EQ(s.view.lineweightToDcScale(), 0.6);
    EXPECT_DOUBLE_EQ(other.lineweightToDcScale(), 0.6);
    // A null device has to be ignored quietly; the test passes if the call simply returns.
    ktgsUpdateLW(static_cast<PvGsDeviceImpl *>(nullptr), s.drawing.db.get());
}
