/*
 * Drives the screen and print devices, the progress helper, the snap point manager and two small
 * helpers with fakes in place of real output. A device draws through its renderer, so the tests
 * give it a Recorder, which stores the pen, brush and mode in force with each polygon or polyline,
 * and then compare that log with expected device points and colours. One test paints into a real
 * Qt image instead, to show that the same drawing reaches pixels. Print tests add a fake driver
 * behind the recorder and a settings record that the device reads. Set-up order matters: a view
 * has to be added, and paper information stored, before the device is asked to draw.
 */
#include "ITavoPlotDriver.h"
#include "KtCmEntityColor.h"
#include "KtDbGlobals.h"
#include "KtDbHostApplicationServices.h"
#include "KtGs2DViewLimitManager.h"
#include "KtGsTolerance.h"
#include "PvGiOsnapHelper.h"
#include "PvGiPaperHelper.h"
#include "PvGrBaseRenderer.h"
#include "PvGrPrintRenderer.h"
#include "PvGrQtDoubleBufferImage.h"
#include "PvGrQtPainterBufferRenderer.h"
#include "PvGrQtTestApp.h"
#include "PvGs2DViewLimitManagerImpl.h"
#include "PvGsNodeTestDrawable.h"
#include "PvGsOsnapManager.h"
#include "PvGsPrintDeviceImpl.h"
#include "PvGsProgressHelpher.h"
#include "PvGsQtScreenDeviceImpl.h"
#include "PvGsScreenTestHost.h"
#include "PvGsTestFakes.h"
#include "PvPlotConfigData.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "CGrPolygonRegion.h"

namespace screentest {

/// One call a renderer received: its name, the points and the pen or brush in force.
struct Call
{
    // Stays the first member: the recorder builds calls from a lone string, as in {"begin"}, and
    // the other members then keep their defaults.
    std::string op;
    // Corners in the order received for an output; for a clip, the top left and bottom right of
    // the region's box; empty otherwise.
    std::vector<std::pair<long, long>> points;
    // Low byte red, as the devices pass colours to a renderer: 0x302010 is red 0x10, green 0x20,
    // blue 0x30.
    unsigned int color = 0;
    int width = 0;
    int style = 0;
    bool gdi = false;
};

/// Records what the devices draw, with the pen, brush and drawing mode of each output.
class Recorder : public PvGrBaseRenderer
{
public:
    void beginDraw(KtGsView *view) override
    {
        // Keeps the view of the latest begin, so a test can tell which view the device drew for.
        drawnView = view;
        calls.push_back({"begin"});
    }

    void endDraw() override { calls.push_back({"end"}); }

    void setClipRgn(CGrPolygonRegion *region) override
    {
        // A null region means that clipping is lifted, which is logged under its own name so that
        // a test can check that a clip is undone before the end.
        Call call{region ? "clip" : "unclip"};
        if (region) {
            CGrDCRect box;
            region->getRegionBox(box);
            call.points = {{box.left, box.top}, {box.right, box.bottom}};
        }
        calls.push_back(call);
    }

    unsigned int setBrush(unsigned int color, int style) override
    {
        // Brush and pen are state, not calls: they go into the log with the next output, so a test
        // sees what was in force then and not how often it was set.
        brush = color;
        brushStyle = style;
        return 1;
    }

    bool setPen(unsigned int color, int width, int style, int) override
    {
        pen = color;
        penWidth = width;
        penStyle = style;
        return true;
    }

    bool useGDI(bool use) override
    {
        const bool previous = gdi;
        gdi = use;
        // Answering the former mode lets the device put it back after drawing; the paper test
        // checks that it does.
        return previous;
    }

    bool polygonOut(const tagPOINT *points, int count, bool) override
    {
        // A fill has no pen width, so 0 is recorded; its style is the brush's, while that of a
        // line is the pen's.
        return output("fill", points, count, brush, 0, brushStyle);
    }

    bool polylineOut(const tagPOINT *points, int count) override
    {
        return output("line", points, count, pen, penWidth, penStyle);
    }

    bool resize(int width, int height) override
    {
        // Replaces the former pair; the list stays empty until a first resize, so a missing call
        // also fails the comparison.
        resized = {width, height};
        return true;
    }

    // Null unless a test sets driver, which makes the recorder stand for a renderer without a
    // printer behind it.
    ITavoPlotDriver *renderDriver() override { return driver; }

    /// The outputs only, without begin, end and clip.
    std::vector<Call> outputs() const
    {
        // Copies, so the result stays valid when a test clears calls and draws again.
        std::vector<Call> out;
        for (const Call &c : calls)
            if (c.op == "fill" || c.op == "line")
                out.push_back(c);
        return out;
    }

    std::vector<Call> calls;
    KtGsView *drawnView = nullptr;
    ITavoPlotDriver *driver = nullptr;
    std::vector<int> resized;
    bool gdi = false;

private:
    bool output(const char *op, const tagPOINT *points, int count, unsigned int color, int width,
                int style)
    {
        // The points are copied because the caller's array need not outlive the call.
        Call call{op};
        for (int i = 0; i < count; ++i)
            call.points.emplace_back(points[i].x, points[i].y);
        call.color = color;
        call.width = width;
        call.style = style;
        call.gdi = gdi;
        calls.push_back(call);
        return true;
    }

    unsigned int brush = 0;
    int brushStyle = 0;
    unsigned int pen = 0;
    int penWidth = 0;
    int penStyle = 0;
};

using Points = std::vector<std::pair<long, long>>;

/// A screen device without an image, of the given size, drawing into a recorder it owns.
class ScreenDevice : public PvGsQtScreenDeviceImpl
{
public:
    ScreenDevice() : PvGsQtScreenDeviceImpl(nullptr)
    {
        // Set directly, since there is no image to take a size from; the surround of the paper is
        // expected to cover exactly these 200 x 100 pixels.
        m_width = 200;
        m_height = 100;
        setBackgroundColor(0x00302010u);
        unsigned char palette[256 * 4] = {};
        // Four bytes an entry, and entry 0 belongs to index 1, so index 7 starts at byte 4 * (7 -
        // 1) = 24. The other entries are black, so 0xEE in a recorded colour can come from this
        // entry alone.
        palette[4 * 6] = 0xEE; // index 7, red only
        setLogicalPalette(palette, 256);
        // The recorder already exists here: its member initializer runs after the base constructor
        // and before this body.
        setRenderer(recorder);
    }

    Recorder *recorder = new Recorder;
};

/// A view of the device: the sheet of a layout (window id 1) or a tiled or floating viewport.
class PaperView : public PvFakeGsView
{
public:
    // The window id decides how the device treats the view: 1 marks the sheet of a layout, and the
    // default 2 gives a plain viewport.
    explicit PaperView(std::int64_t windowId = 2) { m_clientViewInfo.tavoWindowId = windowId; }

    // Counts instead of drawing, so a frame drawn by the view can be told from a border the device
    // draws itself.
    void drawViewportFrame() override { ++frames; }

    // Paper-space units are the device's pixels unless a test moves the sheet.
    KtGeMatrix3d worldToDeviceMatrix() const override { return toDevice; }

    int frames = 0;
    KtGeMatrix3d toDevice;
};

KtArray<KtGePoint3d> outline(double x0, double y0, double x1, double y1)
{
    // Four corners going round from (x0, y0), without repeating the first; the device adds the
    // closing point when it draws the outline as a line.
    KtArray<KtGePoint3d> points;
    points.append(KtGePoint3d(x0, y0, 0));
    points.append(KtGePoint3d(x1, y0, 0));
    points.append(KtGePoint3d(x1, y1, 0));
    points.append(KtGePoint3d(x0, y1, 0));
    return points;
}

PvGiPaperHelper *paperOf(PvGsDeviceImpl &device, bool background, bool shadow, bool plotable)
{
    // The device looks the helper up in its properties under this name at each drawing. The
    // pointer returned is to that same stored object, so a test can change the paper between two
    // drawings.
    auto *paper = new PvGiPaperHelper;
    paper->showBackground = background;
    paper->showShadow = shadow;
    paper->showPlotableArea = plotable;
    // The fractions show the rounding to whole pixels: 120.4 is drawn at 120 and 80.6 at 81.
    paper->paperOutline = outline(20, 10, 120.4, 80.6);
    paper->printableArea = outline(30, 20, 110, 70);
    paper->shadowOutline = outline(24, 8, 124, 78);
    device.properties().putAt(L"PaperInfo", paper);
    return paper;
}

} // namespace screentest

using namespace screentest;

// Two conditions, each missing once: the first device has paper information but no sheet view, the
// second a sheet view but no paper information. Either way the recorder must see no call at all,
// not even a begin.
TEST(PvGsQtScreenDevice, PaperIsDrawnOnlyForALayoutWithPaperInformation)
{
    ScreenDevice device;
    PaperView tiled;
    ASSERT_TRUE(device.add(&tiled));
    paperOf(device, true, true, true);
    device.drawPaper(nullptr); // model space: not even the background
    EXPECT_TRUE(device.recorder->calls.empty());

    ScreenDevice layout;
    PaperView sheet(1);
    ASSERT_TRUE(layout.add(&sheet));
    layout.drawPaper(nullptr); // no paper information
    EXPECT_TRUE(layout.recorder->calls.empty());
}

TEST(PvGsQtScreenDevice, PaperWithBackgroundShadowAndPrintableArea)
{
    ScreenDevice device;
    PaperView sheet(1);
    ASSERT_TRUE(device.add(&sheet));
    paperOf(device, true, true, true);
    // A rectangle smaller than the surface: it becomes the clip, while the surround below is still
    // filled over the full 200 x 100.
    KtGsDCRect damaged{{5, 6}, {150, 90}};
    device.drawPaper(&damaged);

    const std::vector<Call> &calls = device.recorder->calls;
    ASSERT_GE(calls.size(), 4u);
    EXPECT_EQ(device.recorder->drawnView, &sheet);
    EXPECT_EQ(calls.front().op, "begin");
    EXPECT_EQ(calls[1].op, "clip");
    EXPECT_EQ(calls[1].points, (Points{{5, 6}, {150, 90}}));
    EXPECT_EQ(calls[calls.size() - 2].op, "unclip");
    EXPECT_EQ(calls.back().op, "end");

    const std::vector<Call> out = device.recorder->outputs();
    // The order is what makes the picture right, as later fills cover earlier ones: the shadow
    // overlaps the sheet from x 24 to 120 and must lie beneath it.
    ASSERT_EQ(out.size(), 5u);
    // The grey surround over the whole surface, the shadow and the sheet, then its outline.
    EXPECT_EQ(out[0].op, "fill");
    EXPECT_EQ(out[0].color, 0xA9A9A9u);
    EXPECT_EQ(out[0].points, (Points{{0, 0}, {0, 100}, {200, 100}, {200, 0}}));
    EXPECT_EQ(out[1].color, 0xEEu);
    EXPECT_EQ(out[1].points, (Points{{24, 8}, {124, 8}, {124, 78}, {24, 78}}));
    EXPECT_EQ(out[2].color, 0x302010u);
    EXPECT_EQ(out[2].points, (Points{{20, 10}, {120, 10}, {120, 81}, {20, 81}}));
    EXPECT_EQ(out[3].op, "line");
    EXPECT_EQ(out[3].points, (Points{{20, 10}, {120, 10}, {120, 81}, {20, 81}, {20, 10}}));
    EXPECT_EQ(out[3].color, 0xEEu);
    EXPECT_EQ(out[3].width, 1);
    EXPECT_EQ(out[3].style, 0);
    // The outline is drawn outside GDI mode and the printable area inside it, so the mode has to
    // be switched between these two lines.
    EXPECT_FALSE(out[3].gdi);
    // The printable area dashed, in the renderer's GDI mode, which is given back afterwards.
    EXPECT_EQ(out[4].op, "line");
    EXPECT_EQ(out[4].points, (Points{{30, 20}, {110, 20}, {110, 70}, {30, 70}, {30, 20}}));
    EXPECT_EQ(out[4].style, 1);
    EXPECT_TRUE(out[4].gdi);
    EXPECT_FALSE(device.recorder->gdi);
}

// With the background off, the whole surface takes the device's background colour and the shadow
// is dropped even though it is asked for. The second half turns the background on but cuts the
// outlines short.
TEST(PvGsQtScreenDevice, PaperWithoutBackgroundFillsTheSurfaceOnly)
{
    ScreenDevice device;
    PaperView sheet(1);
    ASSERT_TRUE(device.add(&sheet));
    PvGiPaperHelper *paper = paperOf(device, false, true, false);
    device.drawPaper(nullptr);
    std::vector<Call> out = device.recorder->outputs();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].color, 0x302010u);
    EXPECT_EQ(out[0].points, (Points{{0, 0}, {0, 100}, {200, 100}, {200, 0}}));
    for (const Call &c : device.recorder->calls)
        EXPECT_NE(c.op, "clip"); // no rectangle, no clip

    // Outlines short of four corners are left out rather than read past their end.
    device.recorder->calls.clear();
    paper->showBackground = true;
    paper->showPlotableArea = true;
    // With 3, 0 and 2 corners left, the sheet, printable area and shadow all drop out though their
    // switches are on. The surround needs no outline and remains, now grey because the background
    // is shown.
    paper->paperOutline.setLogicalLength(3);
    paper->printableArea.setLogicalLength(0);
    paper->shadowOutline.setLogicalLength(2);
    device.drawPaper(nullptr);
    out = device.recorder->outputs();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].color, 0xA9A9A9u);
}

// The outlines are paper-space points: the sheet's view puts them on the device, so the paper
// follows a zoom or pan of the sheet (and sits where the sheet's entities are drawn).
TEST(PvGsQtScreenDevice, PaperIsPlacedByTheSheetsView)
{
    ScreenDevice device;
    PaperView sheet(1);
    // Two pixels a unit, paper-space y upward, the point (0, 0) at pixel (10, 90).
    KtGeMatrix3d toDevice;
    // A point maps to (10 + 2x, 90 - 2y). The sheet's corner (20, 10) lands on (50, 70), and
    // (120.4, 80.6) gives (250.8, -71.2), drawn at (251, -71): the transform comes before the
    // rounding, and points off the surface are kept as they are.
    toDevice(0, 0) = 2.0;
    toDevice(1, 1) = -2.0;
    toDevice(0, 3) = 10.0;
    toDevice(1, 3) = 90.0;
    sheet.toDevice = toDevice;
    ASSERT_TRUE(device.add(&sheet));
    paperOf(device, true, false, true);
    device.drawPaper(nullptr);
    const std::vector<Call> out = device.recorder->outputs();
    // The surround, the sheet, its outline and the printable area; there is no shadow this time.
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[1].op, "fill");
    EXPECT_EQ(out[1].points, (Points{{50, 70}, {251, 70}, {251, -71}, {50, -71}}));
    EXPECT_EQ(out[3].points, (Points{{70, 50}, {230, 50}, {230, -50}, {70, -50}, {70, 50}}));

    // A sheet view whose matrix is not finite draws the surround only.
    device.recorder->calls.clear();
    toDevice(0, 0) = std::numeric_limits<double>::infinity();
    // The view holds a copy of the matrix, so a change to toDevice has no effect until it is
    // assigned again.
    sheet.toDevice = toDevice;
    device.drawPaper(nullptr);
    EXPECT_EQ(device.recorder->outputs().size(), 1u);
}

TEST(PvGsQtScreenDevice, PaperReachesTheImagesPixels)
{
    pvGrEnsureQtApp();
    auto *image = new PvGrQtDoubleBufferImage(nullptr);
    PvGsQtScreenDeviceImpl device(image);
    EXPECT_EQ(device.window(), image); // the image it paints into is its window
    // Gives the device and its image their size; the renderer's pixel memory and width are read
    // further down.
    device.onSize(200, 100);
    device.setBackgroundColor(0x00302010u);
    unsigned char palette[256 * 4] = {};
    palette[4 * 6] = 0xEE; // index 7, red only
    device.setLogicalPalette(palette, 256);
    auto *renderer = dynamic_cast<PvGrQtPainterBufferRenderer *>(device.getRenderer());
    ASSERT_NE(renderer, nullptr);
    ASSERT_NE(renderer->memoryBits(), nullptr);
    PaperView sheet(1);
    sheet.setDevice(&device);
    sheet.setViewport(0, 0, 200, 100);
    sheet.setField(200, 100);
    ASSERT_TRUE(device.add(&sheet));
    paperOf(device, true, true, false);
    device.drawPaper(nullptr);

    // Rows are taken to follow each other without padding, width() pixels of 32 bits each. The
    // mask drops the top byte, which is no part of the colour.
    auto pixel = [renderer](int x, int y) {
        return reinterpret_cast<const std::uint32_t *>(
                       renderer->memoryBits())[y * renderer->width() + x]
               & 0xFFFFFFu;
    };
    EXPECT_EQ(pixel(5, 5), 0xA9A9A9u);    // around the sheet
    // The image keeps red in the third byte and the device in the lowest, so the background
    // 0x302010 reads 0x102030 here, and the shadow's 0xEE reads 0xEE0000. The point lies inside
    // both sheet and shadow, so it also shows that the sheet was painted last.
    EXPECT_EQ(pixel(60, 40), 0x102030u);  // the sheet, in the background colour
    // The shadow reaches x 124 and the sheet ends at 120, so 122 is in the strip where the shadow
    // is uncovered.
    EXPECT_EQ(pixel(122, 40), 0xEE0000u); // the shadow beside it
}

// No sheet view is added, so the device draws the borders itself. The hidden view leaves its
// border visibility at the default and must add no output.
TEST(PvGsQtScreenDevice, TiledViewportsGetABorderAroundTheirPixels)
{
    struct Case
    {
        int weight;
        Points frame;
    };

    // The viewport spans 10 to 100 by 10 to 80. The left and top edges move out by (weight + 1) /
    // 2 and the right and bottom ones by weight / 2, in whole numbers: weight 3 gives 10 - 2 = 8
    // and 100 + 1 = 101, weight 1 gives 9 and 100.
    const Case cases[] = {
            {1, {{9, 9}, {100, 9}, {100, 80}, {9, 80}, {9, 9}}},
            {2, {{9, 9}, {101, 9}, {101, 81}, {9, 81}, {9, 9}}},
            {3, {{8, 8}, {101, 8}, {101, 81}, {8, 81}, {8, 8}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.weight);
        ScreenDevice device;
        PaperView hidden;
        PaperView shown;
        hidden.setViewport(0, 0, 50, 50);
        shown.setViewport(10, 10, 100, 80);
        shown.setViewportBorderProperties(0xFF00C8C8u, c.weight); // the filler byte is not a colour
        shown.setViewportBorderVisibility(true);
        ASSERT_TRUE(device.add(&hidden));
        ASSERT_TRUE(device.add(&shown));
        device.drawViewportBorder();
        const std::vector<Call> out = device.recorder->outputs();
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].points, c.frame);
        EXPECT_EQ(out[0].color, 0x00C8C8u);
        EXPECT_EQ(out[0].width, c.weight);
        EXPECT_EQ(device.recorder->drawnView, &shown);
        // The view's own frame must not be drawn on top of the device's border.
        EXPECT_EQ(shown.frames, 0);
    }
}

// With a sheet view present the device draws no border and asks the visible viewport for its own
// frame, once. The sheet and the viewport left at its default visibility are not asked.
TEST(PvGsQtScreenDevice, LayoutViewportsDrawTheirOwnFrames)
{
    ScreenDevice device;
    PaperView sheet(1);
    PaperView floating;
    PaperView hidden;
    sheet.setViewportBorderVisibility(false);
    floating.setViewportBorderVisibility(true);
    ASSERT_TRUE(device.add(&sheet));
    ASSERT_TRUE(device.add(&floating));
    ASSERT_TRUE(device.add(&hidden));
    device.drawViewportBorder();
    EXPECT_TRUE(device.recorder->outputs().empty());
    EXPECT_EQ(floating.frames, 1);
    EXPECT_EQ(sheet.frames + hidden.frames, 0);

    PvGsQtScreenDeviceImpl bare(nullptr); // no renderer: nothing, no crash
    bare.drawViewportBorder();
    bare.drawPaper(nullptr);
}

namespace screentest {

/// A driver that answers what the test gives and keeps the background it was given.
class Driver : public ITavoPlotDriver
{
public:
    const PvPlotDeviceId *GetGUID() const override { return nullptr; }

    bool GetDeviceBkColor(tagRGBQUAD *) override { return false; }

    bool SetDeviceBkColor(tagRGBQUAD color) override
    {
        // Kept in the driver's own structure with named channels, so the test can check the
        // conversion from the device's packed colour.
        background = color;
        ++backgrounds;
        return true;
    }

    int GetDeviceCaps(int) override { return 0; }

    int DeviceCapabilitiesW(unsigned short, wchar_t *) override { return 0; }

    void ResetProperties() override {}

    bool SetProperties(const PvPlotConfigData *) override { return true; }

    bool GetProperties(PvPlotConfigData *) override { return false; }

    bool GetDefaultProperties(PvPlotConfigData *) override { return false; }

    int PropertiesDialog(HWND, PvPlotConfigData *) override { return 0; }

    int StartDoc(DOCINFOW *info) override
    {
        docInfo = info;
        // The four job calls answer different numbers, so a result shows both that the driver was
        // reached and that the right operation was called.
        return 11;
    }

    int EndDoc() override { return 12; }

    int StartPage() override { return 13; }

    int EndPage() override { return 14; }

    void SetPrintMatrix(PvGrMatrix3d *) override {}

    void setLayer(long long, const wchar_t *) override {}

    ~Driver() override = default;

    tagRGBQUAD background = {0, 0, 0, 0};
    int backgrounds = 0;
    DOCINFOW *docInfo = nullptr;
};

/// A print device bound to a job whose renderer is then swapped for a recorder with a driver.
struct PrintJob
{
    PrintJob()
    {
        unsigned char palette[256 * 4] = {};
        palette[4 * 6] = 0x11; // index 7
        palette[4 * 6 + 1] = 0x22;
        palette[4 * 0] = 0x55; // index 1
        device.setLogicalPalette(palette, 256);
        // Binding gives the device a print renderer, so the recorder can go in only afterwards.
        // That renderer is deleted by hand before setRenderer puts the recorder in its place.
        EXPECT_TRUE(device.setPrintContex(&record, nullptr));
        EXPECT_NE(dynamic_cast<PvGrPrintRenderer *>(device.getRenderer()), nullptr);
        delete device.getRenderer();
        // Set after the binding, so the driver's count of backgrounds starts with what the test
        // itself sets.
        recorder->driver = &driver;
        device.setRenderer(recorder);
    }

    // The device keeps a pointer to this record, and its recorder one to the driver. Both are
    // declared before the device because members are destroyed in reverse order, so they outlive
    // it.
    PvPlotConfigData record;
    Driver driver;
    PvGsPrintDeviceImpl device;
    Recorder *recorder = new Recorder;
};

} // namespace screentest

// Three things must hold together: the first two settings are both 1 and the record is in preview
// mode. Each of the other cases breaks one of them and must get the plain colours back.
TEST(PvGsPrintDevice, MonochromePreviewAnswersTheForegroundForEveryColour)
{
    PrintJob job;
    PvPlotConfigData &record = job.record;
    KtCmEntityColor trueColor;
    (void)trueColor.setRGB(10, 20, 30);
    KtCmEntityColor indexColor;
    (void)indexColor.setColorIndex(1);

    struct Case
    {
        const char *name;
        int first;
        int second;
        bool preview;
        bool monochrome;
    };

    const Case cases[] = {
            {"monochrome preview", 1, 1, true, true},
            {"plot, not a preview", 1, 1, false, false},
            {"first setting differs", 2, 1, true, false},
            {"second setting differs", 1, 0, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Changed after the binding on purpose: the device reads the record at each colour
        // request, so no rebinding is needed between cases.
        record.deviceCapsMore[0] = c.first;
        record.deviceCapsMore[1] = c.second;
        record.previewMode = c.preview;
        const PvGsPrintDeviceImpl &device = job.device;
        if (c.monochrome) {
            // The foreground is palette index 7, bytes 0x11 and 0x22, which pack to 0x2211. It
            // replaces true colours, indexed colours and even a colour asked for as background.
            EXPECT_EQ(device.getRGBColor(trueColor, 0), 0x2211u);
            EXPECT_EQ(device.getRGBColor(indexColor, PvGsDeviceImpl::kBackground), 0x2211u);
            for (int index : {1, 7, 255})
                EXPECT_EQ(device.getRGBColor(index), 0x2211u) << index;
        } else {
            // The colour 10, 20, 30 is 0x0A, 0x14, 0x1E and packs with red lowest to 0x1E140A;
            // index 1 gives its palette byte 0x55.
            EXPECT_EQ(device.getRGBColor(trueColor, 0), 0x1E140Au);
            EXPECT_EQ(device.getRGBColor(indexColor, 0), 0x55u);
            EXPECT_EQ(device.getRGBColor(1), 0x55u);
        }
    }

    PvGsPrintDeviceImpl unbound; // no record: as any device
    EXPECT_EQ(unbound.getRGBColor(trueColor, 0), 0x1E140Au);
    EXPECT_EQ(unbound.getBackgroundColor() & 0xFFFFFFu, 0xFFFFFFu);
}

TEST(PvGsPrintDevice, JobOperationsGoToTheDriver)
{
    PrintJob job;
    // Used as a distinct address and nothing more: the fake driver stores it without reading
    // through it, so it need not point to a real document description.
    DOCINFOW *info = reinterpret_cast<DOCINFOW *>(&job);
    EXPECT_EQ(job.device.StartDoc(info), 11);
    EXPECT_EQ(job.driver.docInfo, info);
    EXPECT_EQ(job.device.StartPage(), 13);
    EXPECT_EQ(job.device.EndPage(), 14);
    EXPECT_EQ(job.device.EndDoc(), 12);
    EXPECT_EQ(job.device.getPrinterConfig(), &job.record);

    // Before a job, and with a renderer that has no driver, there is nothing to print to.
    PvGsPrintDeviceImpl idle;
    EXPECT_EQ(idle.StartDoc(nullptr), 0);
    EXPECT_EQ(idle.EndPage(), 0);
    PvPlotConfigData noDriver;
    // Binding succeeds without a driver, yet the job calls still answer 0, the same as before any
    // binding.
    EXPECT_TRUE(idle.setPrintContex(&noDriver, nullptr));
    EXPECT_EQ(idle.StartDoc(nullptr), 0);
    EXPECT_EQ(idle.EndDoc(), 0);
    EXPECT_TRUE(idle.setPrintContex(&noDriver, nullptr)); // rebinding replaces the renderer
}

TEST(PvGsPrintDevice, BackgroundReachesTheDriverInItsOwnOrder)
{
    PrintJob job;
    job.record.previewMode = true;
    // The low byte 0x11 is red, so the driver must get 0x11, 0x22, 0x33 as red, green and blue; a
    // swap of red and blue would show here.
    job.device.setBackgroundColor(0x00332211u);
    EXPECT_EQ(job.driver.background.rgbRed, 0x11);
    EXPECT_EQ(job.driver.background.rgbGreen, 0x22);
    EXPECT_EQ(job.driver.background.rgbBlue, 0x33);
    EXPECT_EQ(job.device.getBackgroundColor(), 0x00332211u);

    job.record.previewMode = false; // paper is white whatever the screen shows
    job.device.setBackgroundColor(0x00332211u);
    EXPECT_EQ(job.driver.background.rgbRed, 0xFF);
    EXPECT_EQ(job.driver.background.rgbGreen, 0xFF);
    EXPECT_EQ(job.driver.background.rgbBlue, 0xFF);
    // One call to the driver for each of the two settings: the white for paper is sent on as well,
    // not skipped.
    EXPECT_EQ(job.driver.backgrounds, 2);

    PaperView view;
    view.setViewport(1, 2, 3, 4);
    ASSERT_TRUE(job.device.add(&view));
    // A resize changes the device's size and is passed to the renderer, but does not stretch the
    // view's rectangle, whose right edge stays at 3.
    job.device.onSize(640, 480);
    int width = 0;
    int height = 0;
    job.device.getSize(width, height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
    EXPECT_EQ(job.recorder->resized, (std::vector<int>{640, 480}));
    KtGsDCRectDouble rect;
    view.getViewport(rect);
    EXPECT_EQ(rect.m_max.x, 3.0); // the views keep their rectangles
}

namespace screentest {

/// Keeps what it was started with and tells when it is deleted.
class Meter : public KtDbHostApplicationProgressMeter
{
public:
    // The flag belongs to the test and has to outlive the meter, because it is written from the
    // destructor.
    explicit Meter(bool &deleted) : m_deleted(deleted) {}

    ~Meter() override { m_deleted = true; }

    // A null caption is stored as a visible text, since building a wide string from null is
    // undefined.
    void start(const wchar_t *caption) override { started = caption ? caption : L"(null)"; }

    void stop() override { ++stops; }

    std::wstring started;
    int stops = 0;

private:
    bool &m_deleted;
};

} // namespace screentest

TEST(PvGsProgressHelpher, StartAndStopTheWorkingMeter)
{
    PvGsScreenTestHost host; // no host services: the default globals hold the meter
    KtDbGlobals *globals = getDefaultGlobals();
    ASSERT_EQ(globals->progressMeter(), nullptr);
    EXPECT_EQ(PvGsProgressHelpher::ProgressStart(nullptr), 0); // no meter: nothing
    EXPECT_EQ(PvGsProgressHelpher::ProgressStop(nullptr), 0);

    bool deleted = false;
    auto *meter = new Meter(deleted);
    // From here the meter is the globals' to give up: the stop deletes it and clears the entry.
    globals->setProgressMeter(meter);
    EXPECT_EQ(PvGsProgressHelpher::ProgressStart(nullptr), 0);
    EXPECT_EQ(meter->started, L"Regenerating...");
    EXPECT_EQ(meter->stops, 0);
    EXPECT_EQ(PvGsProgressHelpher::ProgressStop(nullptr), 0);
    // The meter pointer dangles now, so the test looks at the flag and the globals and no longer
    // at the meter.
    EXPECT_TRUE(deleted);
    EXPECT_EQ(globals->progressMeter(), nullptr);
}

namespace screentest {

/// Finds the points the test gives for every drawable, counting the searches.
class PointFinder : public PvGiOsnapHelper
{
public:
    // The count and the picks live in the manager and are reached by reference and pointer,
    // because a finder is made anew by newOsnapHelper and its own members would be lost with it.
    PointFinder(const PvGsOsnapManager::PointSets &points, int &searches, KtGePoint3d *picks)
        : m_points(points), m_searches(searches), m_picks(picks)
    {}

    void getOsnapPoints(KtGiDrawable *, PvVector<KtArray<KtGePoint3d>> &points) override
    {
        ++m_searches;
        points = m_points;
    }

    void setPickPoints(const KtGePoint3d &first, const KtGePoint3d &second) override
    {
        m_picks[0] = first;
        m_picks[1] = second;
    }

private:
    PvGsOsnapManager::PointSets m_points;
    int &m_searches;
    KtGePoint3d *m_picks;
};

class FindingOsnapManager : public PvGsOsnapManager
{
public:
    // What the next finder will yield; empty at first, which is how the test plays a drawable
    // without snap points.
    PointSets points;
    int searches = 0;
    KtGePoint3d picks[2];

protected:
    std::unique_ptr<PvGiOsnapHelper> newOsnapHelper() const override
    {
        // The override is const, but the finder has to write the count and the picks. The cast is
        // valid because the test's manager is not a const object.
        auto *self = const_cast<FindingOsnapManager *>(this);
        return std::make_unique<PointFinder>(points, self->searches, self->picks);
    }
};

} // namespace screentest

// The search count tells a kept answer from a new search. Results are kept per drawable, and an
// empty result is not kept.
TEST(PvGsOsnapManager, PointsAreFoundOnceAndKeptUntilReset)
{
    FindingOsnapManager manager;
    PaperView view;
    PvGsNodeTestDrawable line;
    PvGsNodeTestDrawable other;
    PvGsOsnapManager::PointSets found;
    manager.getOsnapPoints(&line, found); // no view
    manager.setGsView(&view);
    manager.getOsnapPoints(nullptr, found);
    // Neither a request without a view nor one with a null drawable may reach the finder.
    EXPECT_EQ(manager.searches, 0);

    // The finder yields nothing: nothing is kept, and the next request searches again.
    manager.getOsnapPoints(&line, found);
    manager.getOsnapPoints(&line, found);
    EXPECT_EQ(manager.searches, 2);
    EXPECT_FALSE(manager.isCached(&line));

    KtArray<KtGePoint3d> set;
    set.append(KtGePoint3d(1, 2, 0));
    manager.points.append(&set, 1);
    // Set before the search, as the finder is handed its picks in the course of a request.
    manager.setPickPoints(KtGePoint3d(1, 0, 0), KtGePoint3d(2, 0, 0), KtGePoint3d(3, 0, 0));
    manager.getOsnapPoints(&line, found);
    EXPECT_EQ(manager.picks[0], KtGePoint3d(2, 0, 0)); // the finder gets the second and third
    EXPECT_EQ(manager.picks[1], KtGePoint3d(3, 0, 0));
    manager.getOsnapPoints(&other, found);
    PvGsOsnapManager::PointSets again;
    manager.getOsnapPoints(&line, again);
    // Two searches came from the empty rounds, one from line and one from other; the second
    // request for line is answered from what was kept, so the count stays at 4.
    EXPECT_EQ(manager.searches, 4);
    ASSERT_EQ(again.length(), 1);
    EXPECT_EQ(again[0][0], KtGePoint3d(1, 2, 0));

    manager.resetOsnapPoints(&line);
    EXPECT_FALSE(manager.isCached(&line));
    EXPECT_TRUE(manager.isCached(&other));
    // A null drawable means that the points of every drawable are dropped, where the call above
    // dropped those of line alone.
    manager.resetOsnapPoints(nullptr);
    EXPECT_FALSE(manager.isCached(&other));

    KtGePoint3d first;
    KtGePoint3d second;
    KtGePoint3d third;
    manager.getPickPoints(first, second, third);
    EXPECT_EQ(first, KtGePoint3d(1, 0, 0));
    EXPECT_EQ(second, KtGePoint3d(2, 0, 0));
    EXPECT_EQ(third, KtGePoint3d(3, 0, 0));

    // The graphics system's own finder yields no points; what the caller's list held before is
    // not taken for the drawable's points.
    PvGsOsnapManager plain;
    plain.setGsView(&view);
    // The list still holds the one set from the request above, so an empty result shows that it
    // was cleared and not merely left alone.
    plain.getOsnapPoints(&line, again);
    EXPECT_TRUE(again.isEmpty());
    EXPECT_FALSE(plain.isCached(&line));
}

TEST(PvGsScreenSupport, TolerancesAndViewLimits)
{
    struct Case
    {
        double value;
        bool positive;
        bool negative;
        bool zero;
    };

    // The tolerance itself still counts as zero: at 1e-10 the value is neither positive nor
    // negative, and at 2e-10 the sign counts. Exactly one of the three answers is true in each
    // row.
    const Case cases[] = {
            {1e-11, false, false, true}, {1e-10, false, false, true},  {-1e-10, false, false, true},
            {2e-10, true, false, false}, {-2e-10, false, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(KtPositive(c.value, 1e-10), c.positive);
        EXPECT_EQ(KtNegative(c.value, 1e-10), c.negative);
        EXPECT_EQ(KtZero(c.value, 1e-10), c.zero);
    }

    PaperView view;
    PvGs2DViewLimitManagerImpl limits(&view);
    EXPECT_EQ(limits.view(), &view);
    // The answer has to be false at both ends: for the origin with 0.0, and for a point with
    // coordinates near the largest a double can hold.
    EXPECT_FALSE(limits.testView(KtGePoint3d(0, 0, 0), 0.0));
    EXPECT_FALSE(limits.testView(KtGePoint3d(1e300, -1e300, 0), 1e9));
}
