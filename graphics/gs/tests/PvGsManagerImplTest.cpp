// The GS manager and its class factory: views set up from the database's viewports, devices
// with their palettes, ownership and the reactors of the factory.
#include "PvGsManagerImpl.h"

#include "ITavoGrRenderer.h"
#include "ITavoViewport.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbLine.h"
#include "KtDbSortentsTable.h"
#include "KtDbViewport.h"
#include "KtDbViewportTable.h"
#include "KtDbViewportTableRecord.h"
#include "PvDoDrawingTestSupport.h"
#include "PvDoManager.h"
#include "PvDoSimpleDisplayObject.h"
#include "PvGrQtDoubleBufferImage.h"
#include "PvGrQtPainterBufferRenderer.h"
#include "PvGrQtTestApp.h"
#include "PvGsClassFactoryImpl.h"
#include "PvGsGripManager.h"
#include "PvGsHostServices.h"
#include "PvGsModelImpl.h"
#include "PvGsPrintDeviceImpl.h"
#include "PvGsQtScreenDeviceImpl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

/// A view that records how the manager sets it up.
class RecordingView : public PvGsViewImpl
{
public:
    // The flag is optional. A test that passes one learns from it when the view has been deleted;
    // the other tests leave it null, and the destructor then writes nothing.
    explicit RecordingView(bool *deleted = nullptr) : m_pDeleted(deleted) {}

    ~RecordingView() override
    {
        if (m_pDeleted)
            *m_pDeleted = true;
    }

    void setViewport(const KtGePoint2d &ll, const KtGePoint2d &ur) override
    {
        lowerLeft = ll;
        upperRight = ur;
    }

    // The three setViewport overloads store into separate fields, so a test can tell which form
    // the manager used. The tiled tests read the corners and the double rectangle, the floating
    // test the corners and the integer rectangle.
    void setViewport(const KtGsDCRect &rect) override { intRect = rect; }

    void setViewport(const KtGsDCRectDouble &rect) override { doubleRect = rect; }

    void setViewportBorderProperties(KtGsColor color, int weight) override
    {
        borderColor = color;
        borderWeight = weight;
    }

    void setViewportBorderVisibility(bool visible) override { borderVisible = visible; }

    void setView(const KtGePoint3d &p, const KtGePoint3d &t, const KtGeVector3d &up, double w,
                 double h, Projection projection) override
    {
        position = p;
        target = t;
        upVector = up;
        fieldWidth = w;
        fieldHeight = h;
        // The projection is reduced to a flag, so any value other than kPerspective reads as a
        // parallel view.
        perspective = projection == kPerspective;
    }

    void setLensLength(double length) override { lens = length; }

    void setMode(RenderMode mode) override { renderMode = mode; }

    // Together with hide() this leaves three states in the field: 1 after show(), 0 after hide(),
    // and the initial -1 when neither has been called.
    void show() override { shown = 1; }

    void hide() override { shown = 0; }

    void invalidateCachedViewportGeometry() override { ++invalidations; }

    void rebuildLayerInfo() override { ++layerRebuilds; }

    // The starting values are ones the set-up is not expected to produce, so an unchanged field
    // shows that its setter was never called. This is why the booleans for border visibility and
    // shown are kept as int: -1 means not called, 0 false and 1 true.
    KtGePoint2d lowerLeft{-1, -1}, upperRight{-1, -1};
    KtGsDCRect intRect;
    KtGsDCRectDouble doubleRect;
    // An arbitrary non-zero start, because the expected border colour is 0 and a zero start would
    // let the check pass without any call.
    KtGsColor borderColor = 0x12345678;
    int borderWeight = -1;
    int borderVisible = -1;
    KtGePoint3d position, target;
    KtGeVector3d upVector;
    double fieldWidth = 0, fieldHeight = 0;
    bool perspective = false;
    double lens = -1;
    int renderMode = -1;
    int shown = -1;
    int invalidations = 0;
    int layerRebuilds = 0;

private:
    bool *m_pDeleted = nullptr;
};

/// An application viewport whose UCS is the world.
class WorldViewport : public ITavoViewport
{};

// A model that raises the caller's flag in its destructor, so that a test can see the manager
// delete it. The drawable notifications are pure stubs and leave no trace.
class CountingModel : public KtGsModel
{
public:
    explicit CountingModel(bool &deleted) : m_deleted(deleted) {}

    ~CountingModel() override { m_deleted = true; }

    void onAdded(KtGiDrawable *, KtDbObjectId) override {}

    void onModified(KtGiDrawable *, KtDbObjectId) override {}

    void onErased(KtGiDrawable *, KtDbObjectId) override {}

private:
    bool &m_deleted;
};

// A device that raises the caller's flag when it is destroyed and otherwise behaves as the base
// device, so background colour and palette work as usual.
class CountingDevice : public PvGsDeviceImpl
{
public:
    explicit CountingDevice(bool &deleted) : m_deleted(deleted) {}

    ~CountingDevice() override { m_deleted = true; }

private:
    bool &m_deleted;
};

/// Records the draw orders it is told to take.
class OrderRecordingObject : public PvDoSimpleDisplayObject
{
public:
    bool rebuildDraworder(const PvVector<KtDbObjectId> &order) override
    {
        // The ids are copied out of the argument, so the recorded order can be compared after the
        // call has returned. One entry is added per call, which lets a test check the number of
        // calls as well as the order.
        orders.push_back(std::vector<KtDbObjectId>(order.begin(), order.end()));
        return true;
    }

    std::vector<std::vector<KtDbObjectId>> orders;
};

// Appends its own number to a log shared with the other reactors. The sequence of numbers in that
// log is therefore the sequence in which the factory told them, and a reactor registered twice
// appears twice.
class RecordingReactor : public KtGsReactor
{
public:
    RecordingReactor(int id, std::vector<int> &log) : m_id(id), m_log(log) {}

    void gsToBeUnloaded(KtGsClassFactory *) override { m_log.push_back(m_id); }

private:
    int m_id;
    std::vector<int> &m_log;
};

// Takes the base class, so print and screen devices are read in the same way. Colours come back
// with red in the lowest byte: pure red is 0x0000FF.
unsigned int paletteEntry(const PvGsDeviceImpl &device, int index)
{
    return device.getRGBColor(index);
}

// Builds a record that belongs to no database, so the manager cannot take it for the current
// viewport and gives it the narrow border. The view looks down the z axis with its centre at the
// origin, which leaves the target unshifted, and the height of 10 makes the expected field easy to
// compute.
std::unique_ptr<KtDbViewportTableRecord> tiledRecord(const KtGePoint2d &ll, const KtGePoint2d &ur)
{
    auto record = std::make_unique<KtDbViewportTableRecord>();
    record->setLowerLeftCorner(ll);
    record->setUpperRightCorner(ur);
    record->setHeight(10.0);
    record->setViewDirection(KtGeVector3d::kZAxis);
    record->setCenterPoint(KtGePoint2d(0, 0));
    return record;
}

// Compares coordinate by coordinate, so a failure names the axis that is off. The tolerance
// absorbs the rounding of the camera arithmetic.
void expectPoint(const KtGePoint3d &got, const KtGePoint3d &want)
{
    EXPECT_NEAR(got.x, want.x, 1e-9);
    EXPECT_NEAR(got.y, want.y, 1e-9);
    EXPECT_NEAR(got.z, want.z, 1e-9);
}

} // namespace

TEST(PvGsManagerImpl, TiledViewportRectangleBorderAndField)
{
    // The corners are fractions of the window with y growing upward, while the expected rectangle
    // is in device pixels with y growing downward. The top therefore comes from the upper corner:
    // an upper y of 0.75 in a height of 400 gives (1 - 0.75) * 400 = 100 before any inset.
    struct Case
    {
        const char *name;
        KtGePoint2d ll, ur;
        int width, height; // 0: the view has no device
        double left, top, right, bottom;
        bool border;
    };

    // A viewport filling the window has neither border nor inset. Otherwise a side on the window's
    // edge moves in by 2 and an inner side by 1.5. The quarter without a device is measured
    // against 900 by 600: its right side is 0.5 * 900 - 1.5 = 448.5, its bottom 0.5 * 600 - 1.5 =
    // 298.5. The last two cases bracket the tolerance for lying on an edge: an offset of 1e-8
    // still counts as on it, 2e-7 does not.
    const Case cases[] = {
            {"whole window", {0, 0}, {1, 1}, 800, 400, 0, 0, 800, 400, false},
            {"top left quarter, no device", {0, 0.5}, {0.5, 1}, 0, 0, 2, 2, 448.5, 298.5, true},
            {"inner", {0.25, 0.25}, {0.75, 0.75}, 800, 400, 201.5, 101.5, 598.5, 298.5, true},
            {"almost the edges",
             {1e-8, 1e-8},
             {1 - 1e-8, 1 - 1e-8},
             800,
             400,
             1e-8 * 800,
             1e-8 * 400,
             (1 - 1e-8) * 800,
             (1 - 1e-8) * 400,
             false},
            {"just off the edges",
             {2e-7, 0},
             {1, 1},
             800,
             400,
             2e-7 * 800 + 1.5,
             2,
             798,
             398,
             true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PvGsManagerImpl manager;
        PvGsDeviceImpl device;
        RecordingView view;
        if (c.width) {
            // The size must be known before the set-up below, because both the pixel rectangle and
            // the field's aspect are computed from it.
            device.onSize(c.width, c.height);
            view.setDevice(&device);
        }
        const auto record = tiledRecord(c.ll, c.ur);
        manager.initGsViewFromViewportTableRecord(&view, record.get());

        // The corners are handed on as the record has them; the insets go into the pixel rectangle
        // alone.
        EXPECT_TRUE(view.lowerLeft.isEqualTo(c.ll));
        EXPECT_TRUE(view.upperRight.isEqualTo(c.ur));
        EXPECT_NEAR(view.doubleRect.m_min.x, c.left, 1e-9);
        EXPECT_NEAR(view.doubleRect.m_min.y, c.top, 1e-9);
        EXPECT_NEAR(view.doubleRect.m_max.x, c.right, 1e-9);
        EXPECT_NEAR(view.doubleRect.m_max.y, c.bottom, 1e-9);
        EXPECT_EQ(view.borderVisible, c.border ? 1 : 0);
        // Colour and weight are checked just for the cases with a border, as they have no visible
        // effect when it is hidden.
        if (c.border) {
            EXPECT_EQ(view.borderColor, 0u);
            EXPECT_EQ(view.borderWeight, 1); // not the current viewport
        }
        // The field keeps the record's height and takes the device's aspect.
        const double aspect = c.width ? double(c.width) / c.height : 1.5;
        // At 800 by 400 the aspect is 2, so a height of 10 gives a width of 20. Without a device
        // the assumed 900 by 600 gives 1.5 and a width of 15.
        EXPECT_DOUBLE_EQ(view.fieldHeight, 10.0);
        EXPECT_DOUBLE_EQ(view.fieldWidth, 10.0 * aspect);
        EXPECT_FALSE(view.perspective);
    }
}

// Uses the drawing's own *Active record instead of a free-standing one, since being the current
// viewport is what raises the border weight from 1 to 3.
TEST(PvGsManagerImpl, CurrentTiledViewportHasTheWideBorder)
{
    PvDoTestDrawing drawing;
    KtDbViewportTable *table = nullptr;
    ASSERT_EQ(drawing.db->getViewportTable(table, KtDb::kForRead), Tavo::eOk);
    KtDbSymbolTableRecord *first = nullptr;
    ASSERT_EQ(table->getAt(L"*Active", first, KtDb::kForWrite), Tavo::eOk);
    (void)table->close();
    auto *record = KtDbViewportTableRecord::cast(first);
    ASSERT_NE(record, nullptr);
    record->setLowerLeftCorner(KtGePoint2d(0, 0));
    // The viewport covers just the left half, because one that fills the window would have no
    // border to measure.
    record->setUpperRightCorner(KtGePoint2d(0.5, 1));

    PvGsManagerImpl manager;
    RecordingView view;
    manager.initGsViewFromViewportTableRecord(&view, record);
    EXPECT_EQ(view.borderVisible, 1);
    EXPECT_EQ(view.borderWeight, 3);
    (void)record->close();
}

// One record is changed step by step, and a fresh view is set up after each change. A setting
// therefore carries over into the later steps unless it is reset, as the twist is before the
// centre is tried.
TEST(PvGsManagerImpl, TiledViewportCameraLensAndMode)
{
    PvGsManagerImpl manager;
    const auto owned = tiledRecord({0, 0}, {1, 1});
    KtDbViewportTableRecord &record = *owned;
    // A direction along no axis, and not of unit length, so swapped components or a normalised
    // offset would show. With the target (4, 5, 6) the camera is expected at (5, 3, 9).
    const KtGeVector3d direction(1, -2, 3);
    const KtGePoint3d target(4, 5, 6);
    record.setViewDirection(direction);
    record.setTarget(target);

    // Without a centre the target stays and the camera sits at target + direction, its up
    // vector across the direction; the twist turns the up vector about the direction.
    RecordingView plain;
    manager.initGsViewFromViewportTableRecord(&plain, &record);
    expectPoint(plain.target, target);
    expectPoint(plain.position, target + direction);
    EXPECT_NEAR(plain.upVector.dotProduct(direction), 0.0, 1e-9);

    record.setViewTwist(M_PI / 2);
    RecordingView twisted;
    manager.initGsViewFromViewportTableRecord(&twisted, &record);
    KtGeVector3d expectedUp = plain.upVector;
    // A positive twist turns the up vector by the negative angle about the direction, which points
    // from the target to the camera. With direction z and up y, a twist of 90 degrees would turn
    // up to x, that is clockwise as the camera sees it.
    expectedUp.rotateBy(-M_PI / 2, direction.normal());
    EXPECT_NEAR((twisted.upVector - expectedUp).length(), 0.0, 1e-9);

    // A view centre moves the target along the view's right and up.
    record.setViewTwist(0.0);
    record.setCenterPoint(KtGePoint2d(3, 2));
    RecordingView centred;
    manager.initGsViewFromViewportTableRecord(&centred, &record);
    const KtGeVector3d up = plain.upVector.normal();
    // Up cross direction gives the view's right: with up y and direction z the product is x. Both
    // factors are unit vectors at right angles, so the dot products below are plain distances
    // along the view's axes.
    const KtGeVector3d right = up.crossProduct(direction.normal());
    const KtGeVector3d moved = centred.target - target;
    EXPECT_NEAR(moved.dotProduct(right), 3.0, 1e-9);
    EXPECT_NEAR(moved.dotProduct(up), 2.0, 1e-9);
    // The camera moves with the target, so centring pans the view without tilting it.
    expectPoint(centred.position, centred.target + direction);

    struct Case
    {
        double lens;
        KtDbAbstractViewTableRecord::RenderMode mode;
        double wantLens;
        int wantMode;
    };

    // A lens length of practically zero is replaced by 50. The test is on the magnitude, not on
    // the sign: 1e-11 becomes 50 while -35 is passed on unchanged. The last column is the number
    // of the view's render mode, which here is 2 for a parallel wireframe, where a parallel
    // floating viewport gets 1.
    const Case cases[] = {
            {0.0, KtDbAbstractViewTableRecord::k2DOptimized, 50.0, 0},
            {1e-11, KtDbAbstractViewTableRecord::kWireframe, 50.0, 2},
            {-35.0, KtDbAbstractViewTableRecord::kGouraudShadedWithWireframe, -35.0, 7},
            {85.0, KtDbAbstractViewTableRecord::kHiddenLine, 85.0, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.lens);
        record.setLensLength(c.lens);
        record.setRenderMode(c.mode);
        RecordingView view;
        manager.initGsViewFromViewportTableRecord(&view, &record);
        EXPECT_DOUBLE_EQ(view.lens, c.wantLens);
        EXPECT_EQ(view.renderMode, c.wantMode);
    }

    // Either argument null: nothing happens.
    RecordingView untouched;
    // The record null with a real view, then the view null with a real record. The lens still at
    // its starting -1 shows that the first call did not touch the view; the second has nothing to
    // inspect and just has to return.
    manager.initGsViewFromViewportTableRecord(&untouched, nullptr);
    manager.initGsViewFromViewportTableRecord(nullptr, &record);
    EXPECT_EQ(untouched.lens, -1);
}

TEST(PvGsManagerImpl, FloatingViewportSetUp)
{
    PvDoTestDrawing drawing;

    struct Case
    {
        const char *name;
        bool perspective;
        bool on;
        KtDbAbstractViewTableRecord::RenderMode mode;
        int wantMode;
    };

    // The wireframe mode appears twice because its result depends on the projection: 1 in a
    // parallel view, 2 in a perspective one. The cases also vary the on state, which must end in
    // show() or hide().
    const Case cases[] = {
            {"parallel, on", false, true, KtDbAbstractViewTableRecord::kWireframe, 1},
            {"perspective wireframe", true, false, KtDbAbstractViewTableRecord::kWireframe, 2},
            {"perspective shaded", true, true, KtDbAbstractViewTableRecord::kFlatShaded, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtDbViewport viewport;
        // The fractions make truncation visible. The horizontal extent 100.7 ± 20 is 80.7 to 120.7
        // and becomes 80 to 120; the vertical extent 50.2 ± 10 is 40.2 to 60.2 and becomes 40 to
        // 60.
        ASSERT_EQ(viewport.setCenterPoint(KtGePoint3d(100.7, 50.2, 0)), Tavo::eOk);
        ASSERT_EQ(viewport.setWidth(40.0), Tavo::eOk);
        ASSERT_EQ(viewport.setHeight(20.0), Tavo::eOk);
        ASSERT_EQ(viewport.setViewTarget(KtGePoint3d(1, 2, 3)), Tavo::eOk);
        ASSERT_EQ(viewport.setViewDirection(KtGeVector3d(0, 0, 2)), Tavo::eOk);
        ASSERT_EQ(viewport.setViewCenter(KtGePoint2d(5, 0)), Tavo::eOk);
        ASSERT_EQ(viewport.setRenderMode(c.mode), Tavo::eOk);
        if (c.perspective) {
            ASSERT_EQ(viewport.setPerspectiveOn(), Tavo::eOk);
        }
        ASSERT_EQ(c.on ? viewport.setOn() : viewport.setOff(), Tavo::eOk);

        PvGsManagerImpl manager;
        RecordingView view;
        manager.initGsViewFromViewport(&view, &viewport);
        EXPECT_TRUE(view.lowerLeft.isEqualTo(KtGePoint2d(0, 0)));
        EXPECT_TRUE(view.upperRight.isEqualTo(KtGePoint2d(1, 1)));
        // Paper units, truncated: y grows upward here.
        EXPECT_EQ(view.intRect.m_min.x, 80);
        // The minimum corner holds the larger y, 60, and the maximum corner the smaller, 40. Code
        // that reads this rectangle must not assume that min.y is below max.y.
        EXPECT_EQ(view.intRect.m_min.y, 60);
        EXPECT_EQ(view.intRect.m_max.x, 120);
        EXPECT_EQ(view.intRect.m_max.y, 40);
        // The border is hidden for a floating viewport, although its weight is still set to 1.
        EXPECT_EQ(view.borderVisible, 0);
        EXPECT_EQ(view.borderWeight, 1);
        // The width is the height of 20 times 1.5, the aspect of the 900 by 600 assumed without a
        // device. The viewport's own shape of 40 by 20 is not used; it would give 40.
        EXPECT_DOUBLE_EQ(view.fieldWidth, 30.0);
        EXPECT_DOUBLE_EQ(view.fieldHeight, 20.0);
        EXPECT_EQ(view.perspective, c.perspective);
        EXPECT_EQ(view.renderMode, c.wantMode);
        EXPECT_EQ(view.shown, c.on ? 1 : 0);
        // The view centre moves the target only in a parallel view.
        const double shift = (view.target - KtGePoint3d(1, 2, 3)).length();
        // The view centre is (5, 0), so the target of a parallel view moves by exactly 5. In
        // either projection the camera keeps its offset of (0, 0, 2) from wherever the target ends
        // up.
        EXPECT_NEAR(shift, c.perspective ? 0.0 : 5.0, 1e-9);
        expectPoint(view.position, view.target + KtGeVector3d(0, 0, 2));
    }

    PvGsManagerImpl manager;
    RecordingView view;
    manager.initGsViewFromViewport(&view, nullptr);
    // The starting -1 shows that neither show() nor hide() was called for a null viewport.
    EXPECT_EQ(view.shown, -1);
}

TEST(PvGsManagerImpl, DevicesOfTheKnownTypesGetThePaletteOfTheBackground)
{
    PvGsManagerImpl manager;
    // Types without a device give none (and no palette is set on nothing).
    for (int type : {1, 2, 3, 4, 6, -1}) {
        SCOPED_TRACE(type);
        EXPECT_EQ(manager.createDevice(nullptr, type), nullptr);
    }

    // Without a GUI device a print device's own white background chooses the palette.
    std::unique_ptr<KtGsDevice> print(manager.createDevice(nullptr, 5));
    auto *printDevice = dynamic_cast<PvGsPrintDeviceImpl *>(print.get());
    ASSERT_NE(printDevice, nullptr);
    EXPECT_EQ(printDevice->getManager(), &manager);
    EXPECT_EQ(printDevice->getBackgroundColor(), 0xFFFFFFu);
    // Entry 7 contrasts with the background, black on white here and white on the dark background
    // further down, while entry 256 holds the background itself.
    EXPECT_EQ(paletteEntry(*printDevice, 7), 0x000000u);
    EXPECT_EQ(paletteEntry(*printDevice, 256), 0xFFFFFFu);
    EXPECT_EQ(paletteEntry(*printDevice, 1), 0x0000FFu); // red, red in the lowest byte

    // With a GUI device its background is given to the new device with the palette for it.
    bool guiDeleted = false;
    auto *gui = new CountingDevice(guiDeleted);
    // Three different bytes, so a swap of the colour channels on the way to the new device would
    // be noticed.
    gui->setBackgroundColor(0x302010);
    manager.setGUIDevice(gui);
    EXPECT_EQ(manager.getGUIDevice(), gui);
    std::unique_ptr<KtGsDevice> screen(manager.createMORVADevice(nullptr));
    auto *screenDevice = dynamic_cast<PvGsQtScreenDeviceImpl *>(screen.get());
    ASSERT_NE(screenDevice, nullptr);
    EXPECT_EQ(screenDevice->getManager(), &manager);
    EXPECT_EQ(screenDevice->getBackgroundColor(), 0x302010u);
    EXPECT_EQ(paletteEntry(*screenDevice, 7), 0xFFFFFFu);
    EXPECT_EQ(paletteEntry(*screenDevice, 256), 0x302010u);
    EXPECT_EQ(screenDevice->getRenderer(), nullptr); // no image to paint into

    // The background of the GUI device with the filler byte set.
    manager.configureBackgroundColor(printDevice);
    EXPECT_EQ(printDevice->getBackgroundColor(), 0xFF302010u);
    manager.configureBackgroundColor(nullptr);

    // On a drawing view's image the screen device paints through a renderer of its own, which
    // takes the image over.
    pvGrEnsureQtApp();
    auto *image = new PvGrQtDoubleBufferImage(nullptr);
    std::unique_ptr<KtGsDevice> onImage(manager.createMORVADevice(image));
    auto *imageDevice = dynamic_cast<PvGsDeviceImpl *>(onImage.get());
    ASSERT_NE(imageDevice, nullptr);
    ASSERT_NE(imageDevice->getRenderer(), nullptr);
    EXPECT_EQ(imageDevice->getRenderer()->getDevice(), imageDevice);
    int width = -1, height = -1;
    // The device takes its size from the image without a call to onSize(), so the two must agree
    // from the start.
    imageDevice->getSize(width, height);
    EXPECT_EQ(width, image->width());
    EXPECT_EQ(height, image->height());

    EXPECT_EQ(manager.createMORVAOffScreenDevice(), nullptr);
    // The pointer is released first because the manager deletes the device; a unique_ptr still
    // holding it would delete it a second time. Null is accepted and ignored.
    manager.destroyMORVADevice(screen.release());
    manager.destroyMORVADevice(nullptr);
    // New devices take over the colour of the GUI device but no ownership of it, so destroying one
    // of them leaves it alive.
    EXPECT_FALSE(guiDeleted);
}

// The manager is made with new so that the test chooses the moment of deletion and can look at the
// flags and the database afterwards. The drawing outlives it.
TEST(PvGsManagerImpl, DeletionTakesTheModelFromTheDatabaseAndDeletesWhatItOwns)
{
    PvDoTestDrawing drawing;
    bool modelDeleted = false, deviceDeleted = false, viewDeleted = false;
    auto *manager = new PvGsManagerImpl;
    auto *model = new CountingModel(modelDeleted);
    manager->setDBModel(model);
    manager->setDBModel(nullptr); // changes nothing
    EXPECT_EQ(manager->getDBModel(), model);
    // The database holds its own pointer to the model. The manager has to know the database to
    // clear that pointer, or the drawing would keep the address of a deleted model.
    drawing.db->setGsModel(model);
    manager->setDatabase(drawing.db.get());
    manager->setGUIDevice(new CountingDevice(deviceDeleted));
    // Views in this array belong to the manager, including those that a caller appends directly.
    manager->getViewArray()->push_back(new RecordingView(&viewDeleted));

    delete manager;
    EXPECT_TRUE(modelDeleted);
    EXPECT_TRUE(deviceDeleted);
    EXPECT_TRUE(viewDeleted);
    EXPECT_EQ(drawing.db->gsModel(), nullptr);
}

TEST(PvGsManagerImpl, ModelsAreMadeForTheDrawingWithTheManagersCallbacks)
{
    PvDoTestDrawing drawing;
    PvGsManagerImpl manager;
    // The database is set before the model is made, because the model's handle is compared with
    // this database's address below.
    manager.setDatabase(drawing.db.get());
    KtGsModel *made = manager.createMORVAModel();
    auto *model = dynamic_cast<PvGsModelImpl *>(made);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(manager.getDBModel(), nullptr); // not kept until it is handed back
    EXPECT_EQ(model->manager(), &manager);
    EXPECT_EQ(model->databaseHandle(),
              static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(drawing.db.get())));
    // The model opens drawables through the manager's callbacks.
    KtGiDrawable *layer = model->openDrawable(drawing.db->layerZero(), false);
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(KtDbObject::cast(layer)->isNotifyEnabled());
    // The pointer is still queried after closing: the layer record stays in memory with its
    // drawing, and closing just ends the open for notify.
    model->closeDrawable(layer);
    EXPECT_FALSE(KtDbObject::cast(layer)->isNotifyEnabled());

    // A model handed to the manager answers it as its manager; the manager deletes it.
    model->setManager(nullptr);
    // The model's manager was cleared just above, so the check that follows cannot pass on the
    // pointer set at creation; it has to come from this call.
    manager.setDBModel(model);
    EXPECT_EQ(manager.getDBModel(), model);
    EXPECT_EQ(model->manager(), &manager);
    manager.destroyMORVAModel(nullptr);
}

TEST(PvGsManagerImpl, ViewsAreKeptInCreationOrderAndReachedAsAWhole)
{
    PvGsManagerImpl manager;
    KtGsView *a = manager.createView(nullptr, true);
    KtGsClientViewInfo info;
    info.tavoWindowId = 4;
    KtGsView *b = manager.createView(&info, true);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // The arguments are not used: the view has no client information.
    KtGsClientViewInfo got;
    dynamic_cast<PvGsViewImpl *>(b)->clientViewInfo(got);
    EXPECT_EQ(got.tavoWindowId, 0);

    KtGsView *c = manager.createMORVAViewport(nullptr);
    // A reference to the manager's own array, not a copy, so the views added and removed below
    // show up in it directly.
    PvVector<KtGsView *> &views = *manager.getViewArray();
    ASSERT_EQ(views.length(), 3);
    EXPECT_EQ(views[0], a);
    EXPECT_EQ(views[1], b);
    EXPECT_EQ(views[2], c);

    // Destroying a view also takes its entry out of the array and closes the gap: c moves from
    // index 2 to 1. The pointer b must not be used after this.
    manager.destroyMORVAView(b);
    ASSERT_EQ(views.length(), 2);
    EXPECT_EQ(views[1], c);
    manager.destroyMORVAView(nullptr);

    auto *one = new RecordingView;
    auto *two = new RecordingView;
    views.push_back(one);
    // A null entry between two views shows that the loops over the array skip it and still reach
    // the view behind it.
    views.push_back(nullptr);
    views.push_back(two);
    manager.invalidateAllViews();
    manager.rebuildLayerInfo();
    EXPECT_EQ(one->invalidations + two->invalidations, 2);
    EXPECT_EQ(one->layerRebuilds + two->layerRebuilds, 2);
}

TEST(PvGsManagerImpl, ViewsOfViewportsKnowTheDatabaseViewportTheyShow)
{
    PvDoTestDrawing drawing;
    KtDbViewportTable *table = nullptr;
    ASSERT_EQ(drawing.db->getViewportTable(table, KtDb::kForRead), Tavo::eOk);
    KtDbSymbolTableRecord *first = nullptr;
    ASSERT_EQ(table->getAt(L"*Active", first, KtDb::kForRead), Tavo::eOk);
    (void)table->close();
    auto *record = KtDbViewportTableRecord::cast(first);
    ASSERT_NE(record, nullptr);

    auto *viewport = new KtDbViewport;
    const KtDbObjectId viewportId = drawing.add(viewport);

    PvGsManagerImpl manager;
    auto *tiled = dynamic_cast<PvGsViewImpl *>(manager.createMORVAViewport(record));
    ASSERT_NE(tiled, nullptr);
    EXPECT_EQ(tiled->getDbViewportObjectId(), record->objectId());
    (void)record->close();

    KtDbObject *opened = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(opened, viewportId, KtDb::kForRead), Tavo::eOk);
    auto *floating = dynamic_cast<PvGsViewImpl *>(manager.createMORVAView(opened));
    // Read while the viewport is still open; the view's window id is compared with it after the
    // close.
    const int number = KtDbViewport::cast(opened)->number();
    (void)opened->close();
    ASSERT_NE(floating, nullptr);
    KtGsClientViewInfo info;
    floating->clientViewInfo(info);
    EXPECT_EQ(info.viewportObjectId, viewportId);
    // The viewport's number is reported as the window id, while the viewport id stays 0.
    EXPECT_EQ(info.tavoWindowId, number);
    EXPECT_EQ(info.viewportId, 0);
    EXPECT_EQ(floating->getDbViewportObjectId(), viewportId);
}

// The application's calling order, from the manager to the pixels: model, screen device on the
// drawing view's image, a view of the active tiled viewport showing model space; the manager
// then takes everything it made down with it.
TEST(PvGsManagerImpl, AManagerShowsTheDrawingThroughItsOwnModelDeviceAndView)
{
    pvGrEnsureQtApp();
    PvDoTestDrawing drawing;
    KtDbDatabase &db = *drawing.db;
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, db.currentSpaceId(), KtDb::kForWrite), Tavo::eOk);
    auto *line = new KtDbLine(KtGePoint3d(-40, 0, 0), KtGePoint3d(40, 0, 0));
    (void)line->setColorIndex(1);
    KtDbObjectId lineId;
    ASSERT_EQ(KtDbBlockTableRecord::cast(object)->appendKtDbEntity(lineId, line), Tavo::eOk);
    (void)line->close();
    (void)object->close();

    auto *manager = new PvGsManagerImpl;
    KtGsModel *model = manager->createMORVAModel();
    // The same model goes to the manager, which will delete it, and to the database, which reports
    // changes to it. Both are needed: the erase further down reaches the screen by way of the
    // database's model.
    manager->setDBModel(model);
    db.setGsModel(model);
    manager->setDatabase(&db);
    // The device takes the new image over, and setGUIDevice() below hands the device to the
    // manager, so the test deletes neither of them.
    KtGsDevice *device = manager->createMORVADevice(new PvGrQtDoubleBufferImage(nullptr));
    ASSERT_NE(device, nullptr);
    manager->setGUIDevice(device);
    auto *screen = dynamic_cast<PvGsDeviceImpl *>(device);
    ASSERT_NE(screen, nullptr);
    screen->onSize(900, 600); // the size a view without device assumes
    screen->setModelSpaceId(db.currentSpaceId());

    KtDbViewportTable *table = nullptr;
    ASSERT_EQ(db.getViewportTable(table, KtDb::kForRead), Tavo::eOk);
    KtDbSymbolTableRecord *active = nullptr;
    ASSERT_EQ(table->getAt(L"*Active", active, KtDb::kForWrite), Tavo::eOk);
    (void)table->close();
    auto *record = KtDbViewportTableRecord::cast(active);
    ASSERT_NE(record, nullptr);
    record->setLowerLeftCorner(KtGePoint2d(0, 0));
    record->setUpperRightCorner(KtGePoint2d(1, 1));
    record->setCenterPoint(KtGePoint2d(0, 0));
    record->setTarget(KtGePoint3d(0, 0, 0));
    record->setViewDirection(KtGeVector3d::kZAxis);
    // A height of 100 units on 600 pixels gives 6 pixels per unit, with the origin at pixel (450,
    // 300). The line from -40 to 40 thus runs from x = 450 - 240 = 210 to x = 690 along row 300.
    record->setHeight(100.0);
    KtGsView *view = manager->createMORVAViewport(record);
    (void)record->close();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(screen->add(view));
    ASSERT_EQ(ktdbOpenKtDbObject(object, db.currentSpaceId(), KtDb::kForRead), Tavo::eOk);
    // The drawable is handed over while it is open for read and is closed afterwards; the model is
    // passed along so that later changes to the drawing can reach this view.
    EXPECT_TRUE(view->add(object, model));
    (void)object->close();

    // The line's grips, warm in blue, are painted over it by the same update.
    PvGsHostServices &host = PvGsHostServices::instance();
    // Answers just the two variables the grips need. Any other name is turned away with -5001 and
    // leaves the value unwritten; 5100 accompanies a value.
    host.getShortVar = [](const wchar_t *name, short &value) {
        const std::wstring var(name);
        if (var != L"GRIPCOLOR" && var != L"GRIPSIZE")
            return -5001;
        value = var == L"GRIPSIZE" ? 6 : 5; // squares 6 pixels each side of the grip
        return 5100;
    };
    auto *gsView = dynamic_cast<PvGsViewImpl *>(view);
    // The host services are a single shared instance that outlives this test, while the lambda
    // holds a plain pointer to the view. Both callbacks are therefore reset before the manager
    // deletes the view.
    host.activeGsView = [gsView] { return gsView; };
    WorldViewport ucs; // the application's viewport gives a line's grips their plane
    gsView->setTavoViewport(&ucs);
    ASSERT_EQ(manager->getGripManager()->addDrawableGrip(line), Tavo::eOk);

    EXPECT_TRUE(screen->update(nullptr));
    auto *renderer = dynamic_cast<PvGrQtPainterBufferRenderer *>(screen->getRenderer());
    ASSERT_NE(renderer, nullptr);
    ASSERT_NE(renderer->memoryBits(), nullptr);
    // Pixels lie row by row, one 32-bit value each, and the mask drops the top byte. Red is in the
    // high colour byte here (0xFF0000), the reverse of the palette entries. The buffer is fetched
    // anew on each call, so the same lambda also sees the result of the second update.
    const auto pixel = [renderer](int x, int y) {
        return reinterpret_cast<const std::uint32_t *>(
                       renderer->memoryBits())[y * renderer->width() + x]
               & 0xFFFFFFu;
    };
    // Pixel 330 stands for x = (330 - 450) / 6 = -20, halfway between the line's start and its
    // middle and so clear of the grip squares.
    EXPECT_EQ(pixel(330, 300), 0xFF0000u) << "the red line through the middle";
    const std::uint32_t background = pixel(5, 5);
    EXPECT_EQ(pixel(450, 200), background) << "background above it";
    // Three rows above the line, within the 6 pixels that the square reaches from its centre at
    // (210, 300), so the colour must come from the grip and not from the line.
    EXPECT_EQ(pixel(210, 297), 0x0000FFu) << "inside the grip square at the line's start";

    // The model queues the erase on the manager's device, whose next update takes it off.
    ASSERT_EQ(ktdbOpenKtDbObject(object, lineId, KtDb::kForWrite), Tavo::eOk);
    ASSERT_EQ(object->erase(), Tavo::eOk);
    (void)object->close();
    EXPECT_TRUE(screen->update(nullptr));
    EXPECT_EQ(pixel(330, 300), background);
    EXPECT_EQ(pixel(210, 297), background) << "the grips went with the line";
    EXPECT_EQ(manager->getGripManager()->numbGrips(), 0);
    host.getShortVar = nullptr;
    host.activeGsView = nullptr;

    // The application's viewport lets go of its view before the manager goes.
    gsView->setTavoViewport(nullptr);
    delete manager; // views, model and device; the drawing lets go of the model
    EXPECT_EQ(db.gsModel(), nullptr);
}

TEST(PvGsManagerImpl, ModelCallbacksOpenForNotifyAndClose)
{
    PvDoTestDrawing drawing;
    // A handle is the address behind the object id, widened to 64 bits. The callbacks are static
    // and get no manager, so this number is all they have to find the object.
    const auto handleOf = [](KtDbObjectId id) {
        return static_cast<std::uint64_t>(
                reinterpret_cast<std::uintptr_t>(static_cast<KtDbStub *>(id)));
    };

    // A layer record is its own drawable: it stays open for notify until released.
    KtGiDrawable *drawable =
            PvGsManagerImpl::getInterface(handleOf(drawing.db->layerZero()), false);
    ASSERT_NE(drawable, nullptr);
    auto *layer = KtDbObject::cast(drawable);
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(layer->isNotifyEnabled());
    PvGsManagerImpl::releaseInterface(drawable);
    EXPECT_FALSE(layer->isNotifyEnabled());

    // An object without a drawable (a dictionary) is closed again at once: it opens for write
    // afterwards.
    const KtDbObjectId dictionary = drawing.db->namedObjectsDictionaryId();
    EXPECT_EQ(PvGsManagerImpl::getInterface(handleOf(dictionary), false), nullptr);
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, dictionary, KtDb::kForWrite), Tavo::eOk);
    (void)object->close();

    // A zero handle gives no drawable, and releasing null is accepted, so a caller may pass the
    // result of a failed open straight on.
    EXPECT_EQ(PvGsManagerImpl::getInterface(0, false), nullptr);
    PvGsManagerImpl::releaseInterface(nullptr);
}

TEST(PvGsManagerImpl, DrawOrderRebuildReordersTheBlockInEveryView)
{
    PvDoTestDrawing drawing;
    PvGsManagerImpl manager;
    const KtDbObjectId line = drawing.addLine();
    // Three refusals come first: a null id, an entity that is not a block, and a block without a
    // draw-order table. None of them needs a view.
    EXPECT_FALSE(manager.rebuildSortenTable(KtDbObjectId()));
    EXPECT_FALSE(manager.rebuildSortenTable(line)); // not a block
    // Model space has no draw-order table yet.
    EXPECT_FALSE(manager.rebuildSortenTable(drawing.db->currentSpaceId()));

    // With a draw-order table, every view whose root holds the block takes the new order.
    const KtDbObjectId space = drawing.db->currentSpaceId();
    KtDbObjectId ids[3];
    {
        // Everything opened for write is closed again within this scope, because the manager has
        // to open the block and its table itself during the rebuild.
        KtDbObject *block = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(block, space, KtDb::kForWrite), Tavo::eOk);
        auto *record = KtDbBlockTableRecord::cast(block);
        for (KtDbObjectId &id : ids) {
            auto *entity = new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 1, 0));
            ASSERT_EQ(record->appendKtDbEntity(id, entity), Tavo::eOk);
            (void)entity->close();
        }
        KtDbObject *table = nullptr;
        ASSERT_EQ(record->getSortentsTable(table, KtDb::kForWrite, true), Tavo::eOk);
        // Exchanging the first and the last of the three turns the order 0, 1, 2 into 2, 1, 0,
        // which is the order expected in the view below.
        ASSERT_EQ(KtDbSortentsTable::cast(table)->swapOrder(ids[0], ids[2]), Tavo::eOk);
        (void)table->close();
        (void)block->close();
    }
    PvDoManager *doManager = manager.displayObjectManager();
    PvDoDisplayObject *root = doManager->createDisplayObject();
    auto *shown = new OrderRecordingObject;
    // The recording object is filed under the block's id beneath the root; the rebuild finds it
    // there by that id.
    ASSERT_TRUE(root->addWorldDrawDisplayObject(space, shown));
    auto *withRoot = new RecordingView;
    ASSERT_TRUE(doManager->addViewAndDispplayObject(withRoot, root));
    manager.getViewArray()->push_back(new RecordingView); // no display objects: passed over
    manager.getViewArray()->push_back(withRoot);

    EXPECT_TRUE(manager.rebuildSortenTable(space));
    // Exactly one entry: the view without display objects adds nothing and the block is not
    // reordered twice.
    ASSERT_EQ(shown->orders.size(), 1u);
    EXPECT_EQ(shown->orders[0], (std::vector<KtDbObjectId>{ids[2], ids[1], ids[0]}));

    EXPECT_FALSE(manager.addEntWithSortenTable(line, line));
    EXPECT_FALSE(manager.deleteEntWithSortenTable(line, line));
    EXPECT_FALSE(manager.imageReload(line));
}

TEST(PvGsClassFactoryImpl, ReactorsAreToldInOrderAndTheLastOfARepeatIsRemoved)
{
    std::vector<int> log;
    // The reactors and their log are declared outside the block, since the factory calls them from
    // its destructor at the end of it.
    RecordingReactor one(1, log), two(2, log);
    {
        PvGsClassFactoryImpl factory;
        factory.addReactor(&one);
        factory.addReactor(&two);
        factory.addReactor(&one);
        factory.removeReactor(&one); // the most recent entry only
        factory.removeReactor(nullptr);
        ASSERT_EQ(factory.reactors().size(), 2u);
        factory.addReactor(&two);
        factory.addReactor(&one);
        // The list grows to 1, 2, 2, 1 before this call. Its last entry is not reactor 2, so both
        // entries of 2 go and 1, 1 remains. In the earlier removal the last entry of 1, 2, 1 was
        // the one asked for, so just that entry went.
        factory.removeReactor(&two); // not the last: every entry of it
        ASSERT_EQ(factory.reactors().size(), 2u);

        EXPECT_EQ(factory.createOffScreenDevice(), nullptr);
        EXPECT_EQ(factory.getConfig(), nullptr);
        EXPECT_EQ(factory.createDevice(nullptr, static_cast<GS::DeviceType>(3)), nullptr);
        factory.deleteDevice(nullptr);
        factory.deleteView(nullptr);
        factory.deleteModel(nullptr);
    }
    // Reactor 1 is still registered twice and is told twice when the factory goes; reactor 2 hears
    // nothing.
    EXPECT_EQ(log, (std::vector<int>{1, 1}));
}
