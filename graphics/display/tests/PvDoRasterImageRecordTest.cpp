// Raster image records: the scan-line request of the visible part of a picture, the target
// image handed to the renderer, and the plot variant's image-raster references.

#include "PvDoRasterImageRecord.h"

#include "KtDbRasterImage.h"
#include "KtGeExtents3d.h"
#include "KtGiScanLines.h"
#include "PvDoDrawingTestSupport.h"
#include "PvDoManager.h"
#include "PvDoRecordTestSupport.h"
#include "PvGiImageRaster.h"
#include "PvGrImage.h"
#include "PvGrRect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace {

/// The recording renderer with a screen buffer of a chosen number of bytes per pixel (none
/// when 0), which records the images it is handed. Every byte of screen row r and pixel column
/// c is r + c, truncated to 8 bits.
class PvDoPixelRenderer : public PvDoRecordingRenderer
{
public:
    // The fields are values read while the draw is running. The image arrives by reference, so no
    // pointer into its rows is kept for the checks made afterwards.
    struct Image
    {
        PvGrPoint2d<int> position;
        _eKRImageFormat format;
        int width;
        int height;
        int rowBytes;
        unsigned char firstRowByte;    ///< picture row 0
        unsigned char lastRowByte;     ///< picture row height - 1
        unsigned char firstMemoryByte; ///< the first byte in memory, after the flip
    };

    // Call this before drawing, because pixelBuffer hands out a pointer into m_screen and a later
    // assign may move the storage. With 0 bytes per pixel the inner loop has no iterations, so the
    // division by bytesPerPixel is not reached and the buffer stays empty.
    void setBuffer(int bytesPerPixel, int width, int height)
    {
        m_bytesPerPixel = bytesPerPixel;
        m_width = width;
        m_height = height;
        m_screen.assign(std::size_t(width) * std::size_t(height) * std::size_t(bytesPerPixel), 0);
        for (int r = 0; r < height; ++r) {
            for (int c = 0; c < width * bytesPerPixel; ++c)
                m_screen[std::size_t(r) * std::size_t(width * bytesPerPixel) + std::size_t(c)] =
                        static_cast<unsigned char>(r + c / bytesPerPixel);
        }
    }

    // The stride counts bytes, not pixels: 800 columns of 4 bytes give 3200. The caller gets the
    // live screen storage, which stays owned by this renderer. A pixel size of 0 leaves the answer
    // to the base class.
    bool pixelBuffer(unsigned char *&bits, int &stride, int &width, int &height) override
    {
        if (m_bytesPerPixel == 0)
            return PvDoRecordingRenderer::pixelBuffer(bits, stride, width, height);
        bits = m_screen.data();
        stride = m_width * m_bytesPerPixel;
        width = m_width;
        height = m_height;
        return true;
    }

    // Rows are read through m_pRows, which follows the picture, while m_pData is plain memory
    // order. Comparing the two shows the flip: with 100 rows over screen rows 0 to 99, picture row
    // 0 holds 0 but the first byte in memory holds 99. The image needs at least one row and one
    // byte per row, since nothing is checked here.
    bool imageout(const PvGrPoint2d<int> &position, PvGrImage &image) override
    {
        const PvGrImageImp &imp = *image.imp();
        images.push_back({position, imp.m_format, imp.m_width, imp.m_height, imp.m_rowBytes,
                          imp.m_pRows[0][0], imp.m_pRows[imp.m_height - 1][0], imp.m_pData[0]});
        return true;
    }

    // This class declares its own penColor, which hides the base's member of that name. Without
    // this override the base would answer its own value and the colour set by a test would not
    // reach the request. Calls made here are not added to callCount.
    unsigned int getPenColor() override { return penColor; }

    using PvDoRecordingRenderer::imageout;

    std::vector<Image> images;
    unsigned int penColor = 0;

private:
    int m_bytesPerPixel = 0;
    int m_width = 0;
    int m_height = 0;
    std::vector<unsigned char> m_screen;
};

/// A raster record whose entity is replaced: it keeps every request and answers a reply with
/// the status words the test chooses, returned through the record's own freeScanLines.
class PvDoProbeRasterRecord : public PvDoRasterImageRecord
{
public:
    // The request is copied, so its fields can be checked after draw has returned. No pixels are
    // written to the request's data, so the image that reaches imageout still holds the screen
    // copy, and the byte checks rely on that. The reply comes from new and has to go back through
    // freeScanLines.
    KtGiSentScanLines *getScanLines(RequestScanLines *request) override
    {
        requests.push_back(*request);
        auto *sent = new KtGiSentScanLines;
        sent->m_isCancelled = cancelled;
        sent->m_hasFailed = failed;
        sent->m_status = 0;
        return sent;
    }

    // Only the count is added here; the real release stays with the record's own code, so the
    // tests exercise that path as well.
    bool freeScanLines(KtGiSentScanLines *sent) override
    {
        ++frees;
        return PvDoRasterImageRecord::freeScanLines(sent);
    }

    std::vector<RequestScanLines> requests;
    std::int16_t cancelled = 0;
    std::int16_t failed = 0;
    int frees = 0;
};

/// A scene of an 800 by 600 device with a viewport of (0, 0)-(100, 100) pixels, identity
/// matrices, a screen buffer of 4 bytes per pixel and a picture from (10, 20) to (40, 60).
struct PvDoRasterScene
{
    // Members are destroyed in reverse order, so the record, draw info and renderer go before the
    // view and device they were set up with. Keep this order when adding members.
    PvFakeGsDevice device;
    PvFakeGsView view;
    PvDoPixelRenderer renderer;
    PvDoDrawInfo info;
    PvDoProbeRasterRecord record;

    // The view and the record must carry the same window id, here 7, or draw answers false before
    // any request is made. The device, viewport and screen buffer are in place before beginDraw
    // and before the info is tied to the view.
    explicit PvDoRasterScene(int mode = 0)
    {
        view.setDevice(&device);
        view.setMode(mode);
        view.setViewport(0, 0, 100, 100);
        view.setWindowId(7);
        renderer.setDevice(&device);
        renderer.setBuffer(4, 800, 600);
        renderer.beginDraw(&view);
        info.renderer = &renderer;
        info.view = &view;
        info.setGsView(&view, KtGeMatrix3d());
        record.setImageId(pvDoTestId(1));
        record.setWindowId(7);
        record.setOrientation(KtGePoint3d(10, 20, 0), KtGeVector3d(30, 0, 0),
                              KtGeVector3d(0, 40, 0));
    }

    // at() throws when no request was recorded, so a draw that stopped early fails its test
    // instead of reading past the end of the vector.
    const RequestScanLines &request() const { return record.requests.at(0); }
};

constexpr double kRasterTol = 1e-9;

} // namespace

TEST(PvDoRasterImageRecord, FourBytePixelsBuildFormat2ImageAndRequestTheVisibleWindow)
{
    PvDoRasterScene s;
    // Red sits in the lowest byte of the packed colour, so this value must arrive as red 0x11,
    // green 0x22 and blue 0x33. Three different bytes make a swapped order visible.
    s.renderer.penColor = 0x00332211u;
    KtGeMatrix2d limit = KtGeMatrix2d::scaling(2.0);
    s.view.setRp2dTo2dLimit(limit);
    s.record.setPixelToDisplayMatrix(KtGeMatrix2d::translation(KtGeVector2d(3, 4)));

    EXPECT_TRUE(s.record.draw(s.info));

    ASSERT_EQ(s.record.requests.size(), 1u);
    const RequestScanLines &r = s.request();
    // Window pixels: x from the viewport's left, y up from its bottom row (y 100).
    EXPECT_EQ(r.pixelMinX, 10u);
    // The flip exchanges the ends of the y range: the picture's device rows 20 and 60 become 100 -
    // 20 = 80 and 100 - 60 = 40, so the larger device y gives the minimum.
    EXPECT_EQ(r.pixelMinY, 40u);
    EXPECT_EQ(r.pixelMaxX, 40u);
    EXPECT_EQ(r.pixelMaxY, 80u);
    EXPECT_EQ(r.imageMinX, 10);
    EXPECT_EQ(r.imageMinY, 40);
    EXPECT_EQ(r.imageMaxX, 40);
    EXPECT_EQ(r.imageMaxY, 80);
    // The three corners keep the picture's own orientation in flipped coordinates. The corner (10,
    // 20) becomes (10, 80), the end of the 30 wide edge is (40, 80), and the end of the 40 high
    // edge, at device y 60, is (10, 40).
    EXPECT_EQ(r.corner[0], 10);
    EXPECT_EQ(r.corner[1], 80);
    EXPECT_EQ(r.cornerPlusU[0], 40);
    EXPECT_EQ(r.cornerPlusU[1], 80);
    EXPECT_EQ(r.cornerPlusV[0], 10);
    EXPECT_EQ(r.cornerPlusV[1], 40);
    EXPECT_EQ(r.imageId, pvDoTestId(1));
    EXPECT_EQ(r.pixelOrganisation, 4);
    EXPECT_EQ(r.secondCode, 0);
    EXPECT_EQ(r.windowId, 7);
    EXPECT_EQ(r.colorDepth, 32);
    // The fake palette's colour 256 is (0, 255, 128).
    EXPECT_EQ(r.paletteColor.red, 0);
    EXPECT_EQ(r.paletteColor.green, 255);
    EXPECT_EQ(r.paletteColor.blue, 128);
    EXPECT_EQ(r.zeroColor.red + r.zeroColor.green + r.zeroColor.blue, 0);
    EXPECT_EQ(r.penColor.red, 0x11);
    EXPECT_EQ(r.penColor.green, 0x22);
    EXPECT_EQ(r.penColor.blue, 0x33);
    EXPECT_EQ(r.scanLineMode, 1);
    EXPECT_DOUBLE_EQ(r.reductionFactor, 1.0);
    // The factor order matters: the record's translation acts first and the view's scale second,
    // so the origin goes to (3, 4) and then to (6, 8). The reverse product would leave it at (3,
    // 4).
    EXPECT_TRUE(r.pixelToDisplay.isEqualTo(limit * KtGeMatrix2d::translation(KtGeVector2d(3, 4))));
    EXPECT_EQ(r.reserved1 + r.reserved2 + r.reserved3 + r.byteValue + r.reserved4 + r.reserved5
                      + r.reserved6,
              0);
    EXPECT_NE(r.data, nullptr);
    // The row size is that of the target image, 100 pixels of 4 bytes, and not the 3200 byte
    // stride of the screen it was copied from.
    EXPECT_EQ(r.rowBytes, 400);
    EXPECT_EQ(r.rows, 100);

    ASSERT_EQ(s.renderer.images.size(), 1u);
    const PvDoPixelRenderer::Image &image = s.renderer.images[0];
    EXPECT_EQ(image.format, kKRImage32Bit);
    EXPECT_EQ(image.width, 100);
    EXPECT_EQ(image.height, 100);
    EXPECT_EQ(image.position.x, 0);
    EXPECT_EQ(image.position.y, 0);
    // The screen under the viewport was copied, then the rows flipped in memory.
    EXPECT_EQ(image.firstRowByte, 0);
    EXPECT_EQ(image.lastRowByte, 99);
    EXPECT_EQ(image.firstMemoryByte, 99);
    EXPECT_EQ(s.record.frees, 1);
}

TEST(PvDoRasterImageRecord, ScreenCopyStartsAtTheClampedViewportCorner)
{
    PvDoRasterScene s;
    s.view.setViewport(200.4, 99.5, 300, 250); // rounds to (200, 100)-(300, 250)
    s.record.setOrientation(KtGePoint3d(210, 120, 0), KtGeVector3d(30, 0, 0),
                            KtGeVector3d(0, 40, 0));
    EXPECT_TRUE(s.record.draw(s.info));
    ASSERT_EQ(s.renderer.images.size(), 1u);
    const PvDoPixelRenderer::Image &image = s.renderer.images[0];
    EXPECT_EQ(image.position.x, 200);
    EXPECT_EQ(image.position.y, 100);
    EXPECT_EQ(image.width, 100);
    EXPECT_EQ(image.height, 150);
    // Screen row 100 from column 200: byte 100 + 200, truncated to 8 bits.
    EXPECT_EQ(image.firstRowByte, static_cast<unsigned char>(300));
    // The bottom bound 250 is exclusive, so the last copied row is screen row 249. Its byte is 249
    // + 200 = 449, which truncates to 193.
    EXPECT_EQ(image.lastRowByte, static_cast<unsigned char>(249 + 200));
    const RequestScanLines &r = s.request();
    // Positions count from the rounded viewport, not from the device: 210 - 200 = 10 across, and
    // for the maximum y 250 - 120 = 130.
    EXPECT_EQ(r.pixelMinX, 10u);
    EXPECT_EQ(r.pixelMinY, 90u); // 250 - 160
    EXPECT_EQ(r.pixelMaxY, 130u);
}

TEST(PvDoRasterImageRecord, OnlyTwoToFourBytePixelBuffersTakeThePicture)
{
    struct Case
    {
        const char *name;
        int bytesPerPixel;
        bool drawn;
        _eKRImageFormat format;
    };

    const Case cases[] = {
            {"no pixel buffer", 0, false, kKRImageNone}, {"1 byte", 1, false, kKRImageNone},
            {"2 bytes", 2, true, kKRImage16Bit},         {"3 bytes", 3, true, kKRImage24Bit},
            {"4 bytes", 4, true, kKRImage32Bit},         {"5 bytes", 5, false, kKRImageNone},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PvDoRasterScene s;
        s.renderer.setBuffer(c.bytesPerPixel, 800, 600);
        EXPECT_EQ(s.record.draw(s.info), c.drawn);
        EXPECT_EQ(s.record.requests.size(), c.drawn ? 1u : 0u);
        // This has to be an ASSERT, because the lines below index the first image and would read
        // an empty vector if a drawn case produced none.
        ASSERT_EQ(s.renderer.images.size(), c.drawn ? 1u : 0u);
        if (c.drawn) {
            EXPECT_EQ(s.renderer.images[0].format, c.format);
            // The requested depth does not follow the buffer: a 2 byte screen builds a 16 bit
            // target image, yet the request still asks for 32.
            EXPECT_EQ(s.request().colorDepth, 32);
        }
    }
}

TEST(PvDoRasterImageRecord, HigherRenderModesAnswerTrueWithoutRequest)
{
    for (int mode : {2, 3, 6}) {
        SCOPED_TRACE(mode);
        PvDoRasterScene s(mode);
        // True does not mean that something was drawn. These modes give the same answer as a
        // finished draw, so both lists are checked for being empty.
        EXPECT_TRUE(s.record.draw(s.info));
        EXPECT_TRUE(s.record.requests.empty());
        EXPECT_TRUE(s.renderer.images.empty());
    }
}

TEST(PvDoRasterImageRecord, ViewportIsClampedToTheDevice)
{
    PvDoRasterScene s;
    // Clamping to the 800 by 600 device turns this viewport into (0, 0)-(800, 600). All positions
    // below are measured from that clamped box.
    s.view.setViewport(-20, -30, 900, 700);
    s.record.setOrientation(KtGePoint3d(-50, -50, 0), KtGeVector3d(1000, 0, 0),
                            KtGeVector3d(0, 1000, 0));
    EXPECT_TRUE(s.record.draw(s.info));
    ASSERT_EQ(s.renderer.images.size(), 1u);
    EXPECT_EQ(s.renderer.images[0].position.x, 0);
    EXPECT_EQ(s.renderer.images[0].position.y, 0);
    EXPECT_EQ(s.renderer.images[0].width, 800);
    EXPECT_EQ(s.renderer.images[0].height, 600);
    const RequestScanLines &r = s.request();
    EXPECT_EQ(r.pixelMinX, 0u);
    EXPECT_EQ(r.pixelMinY, 0u);
    // The visible part reaches the device's edges; the window stays inside the image.
    EXPECT_EQ(r.pixelMaxX, 799u);
    EXPECT_EQ(r.pixelMaxY, 599u);
    // The picture's box is reported unclipped and relative to the clamped left edge: -50 - 0 =
    // -50. Measured from the viewport's raw left of -20 it would be -30.
    EXPECT_EQ(r.imageMinX, -50);
    EXPECT_EQ(r.imageMaxY, 650); // 600 - (-50)
}

TEST(PvDoRasterImageRecord, EmptyViewportOrVisiblePartAnswersFalseWithoutRequest)
{
    struct Case
    {
        const char *name;
        double viewport[4];
        KtGePoint3d corner;
    };

    // The first two viewports start at 900 and 700, beyond the 800 by 600 device, so clamping
    // leaves no area. In the third, 50 and 50.2 both round to 50 and no row remains. The last
    // viewport is fine, but the picture starts at (300, 300), outside its 100 by 100 pixels.
    const Case cases[] = {
            {"viewport right of the device", {900, 10, 1000, 100}, {10, 20, 0}},
            {"viewport below the device", {10, 700, 100, 800}, {10, 20, 0}},
            {"viewport of no height", {0, 50, 100, 50.2}, {10, 20, 0}},
            {"picture misses the viewport", {0, 0, 100, 100}, {300, 300, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PvDoRasterScene s;
        s.view.setViewport(c.viewport[0], c.viewport[1], c.viewport[2], c.viewport[3]);
        s.record.setOrientation(c.corner, KtGeVector3d(30, 0, 0), KtGeVector3d(0, 40, 0));
        EXPECT_FALSE(s.record.draw(s.info));
        EXPECT_TRUE(s.record.requests.empty());
        EXPECT_TRUE(s.renderer.images.empty());
    }
}

TEST(PvDoRasterImageRecord, WindowOfAnotherViewAnswersFalse)
{
    PvDoRasterScene s;
    // The view keeps window id 7 and everything else in the scene can be drawn, so the mismatch
    // alone causes the false answer.
    s.record.setWindowId(8);
    EXPECT_FALSE(s.record.draw(s.info));
    EXPECT_TRUE(s.record.requests.empty());
}

TEST(PvDoRasterImageRecord, PixelWindowRounding)
{
    struct Case
    {
        const char *name;
        double value;
        std::uint32_t expected;
    };

    // The expected values are those of adding one half, dropping the fraction and holding the
    // result within 32 unsigned bits. So 2.5 gives 3, and 4294967294.5 just reaches 4294967295.
    // The limits matter because converting a double outside the target's range, or one that is not
    // a number, is undefined in C++.
    const Case cases[] = {
            {"negative", -0.3, 0u},
            {"within 1e-10 of 0", 5e-11, 0u},
            {"just below one half", 0.49, 0u},
            {"one half", 0.5, 1u},
            {"2.5 rounds up", 2.5, 3u},
            {"sum just below the limit", 4294967294.4, 4294967294u},
            {"sum reaches the limit", 4294967294.5, 4294967295u},
            {"the limit", 4294967295.0, 4294967295u},
            {"far above", 1e15, 4294967295u},
            {"infinite", std::numeric_limits<double>::infinity(), 4294967295u},
            {"not a number", std::nan(""), 0u},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PvDoRasterImageRecord::pixelWindowCoordinate(c.value), c.expected);
    }
}

// The window is inclusive: a visible part up to the viewport's right edge rounds to the target
// image's width, one pixel past its last column.
TEST(PvDoRasterImageRecord, PixelWindowReachingTheImageWidthIsClampedToIt)
{
    PvDoRasterScene s;
    // The right edge is 50 + 50.4 = 100.4, which rounds to 100 and is then held to the last
    // column, 99. Vertically the picture spans device rows -10 to 20, which flip to 110 and 80;
    // the window stops at row 99.
    s.record.setOrientation(KtGePoint3d(50, -10, 0), KtGeVector3d(50.4, 0, 0),
                            KtGeVector3d(0, 30, 0));
    EXPECT_TRUE(s.record.draw(s.info));
    ASSERT_EQ(s.record.requests.size(), 1u);
    const RequestScanLines &r = s.request();
    EXPECT_EQ(r.pixelMinX, 50u);
    EXPECT_EQ(r.pixelMaxX, 99u);
    EXPECT_EQ(r.pixelMinY, 80u);
    EXPECT_EQ(r.pixelMaxY, 99u);
    EXPECT_EQ(r.imageMaxX, 100); // the picture's own box is not clamped
    EXPECT_EQ(r.imageMaxY, 110);

    // A picture touching only the right edge leaves no pixel to ask for.
    PvDoRasterScene edge;
    // The picture begins at x 100 while the image's columns end at 99. The shared edge alone must
    // not be clamped into a one pixel window.
    edge.record.setOrientation(KtGePoint3d(100, 20, 0), KtGeVector3d(30, 0, 0),
                               KtGeVector3d(0, 40, 0));
    EXPECT_FALSE(edge.record.draw(edge.info));
    EXPECT_TRUE(edge.record.requests.empty());
    EXPECT_TRUE(edge.renderer.images.empty());
}

TEST(PvDoRasterImageRecord, FailedReplyDrawsNothingAndIsFreed)
{
    for (int word : {0, 1}) {
        SCOPED_TRACE(word == 0 ? "cancelled" : "failed");
        PvDoRasterScene s;
        (word == 0 ? s.record.cancelled : s.record.failed) = 1;
        EXPECT_FALSE(s.record.draw(s.info));
        EXPECT_EQ(s.record.requests.size(), 1u);
        EXPECT_TRUE(s.renderer.images.empty());
        // A reply that reports cancellation or failure still has to be given back, exactly once.
        // An early return that skipped the release would leave the allocated reply without an
        // owner.
        EXPECT_EQ(s.record.frees, 1);
    }
}

TEST(PvDoRasterImageRecord, DrawGatesAnswerTrueWithoutRequest)
{
    struct Case
    {
        const char *name;
        // A plain function pointer is enough because the lambdas in the table capture nothing. A
        // case that captured a local variable would not convert to this type.
        void (*setUp)(PvDoRasterScene &);
    };

    const Case cases[] = {
            {"selection geometry", [](PvDoRasterScene &s) { s.record.addFlag(1); }},
            {"real-time pan or zoom",
             [](PvDoRasterScene &s) {
                 PvGsEnvironment &env = s.device.addEnvironment();
                 // Both switches are needed for this gate: the draw after the loop keeps the pan
                 // active, turns only the display switch off, and does send its request.
                 env.panOrZoomActive = true;
                 env.realTimeDisplay = true;
                 s.info.environment = &env;
             }},
            {"highlighting", [](PvDoRasterScene &s) { (void)s.renderer.setDrawMode(1); }},
            {"no image id", [](PvDoRasterScene &s) { s.record.setImageId(KtDbObjectId()); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new scene, so a flag, draw mode or environment set by one case cannot
        // be what stops the next.
        PvDoRasterScene s;
        c.setUp(s);
        EXPECT_TRUE(s.record.draw(s.info));
        EXPECT_TRUE(s.record.requests.empty());
    }

    // With RTDISPLAY off the picture is drawn during the pan.
    PvDoRasterScene s;
    PvGsEnvironment &env = s.device.addEnvironment();
    env.panOrZoomActive = true;
    env.realTimeDisplay = false;
    s.info.environment = &env;
    EXPECT_TRUE(s.record.draw(s.info));
    EXPECT_EQ(s.record.requests.size(), 1u);
}

TEST(PvDoRasterImageRecord, ScanLinesOfIdsThatAreNoRasterImageFail)
{
    PvDoTestDrawing drawing;
    const KtDbObjectId line = drawing.addLine();
    PvDoRasterImageRecord record;
    for (const KtDbObjectId &id : {KtDbObjectId(), line}) {
        SCOPED_TRACE(id.isNull() ? "null id" : "a line");
        RequestScanLines request;
        request.imageId = id;
        KtGiSentScanLines *sent = record.getScanLines(&request);
        ASSERT_NE(sent, nullptr);
        EXPECT_EQ(sent->m_isCancelled, 0);
        // Failure is reported inside a reply, not by a null pointer. The caller therefore has an
        // object to inspect and to release in this case too.
        EXPECT_EQ(sent->m_hasFailed, 1);
        EXPECT_EQ(sent->m_status, 1);
        EXPECT_TRUE(sent->m_imageId.isNull());
        EXPECT_TRUE(record.freeScanLines(sent));
    }
    EXPECT_FALSE(record.freeScanLines(nullptr));
}

TEST(PvDoRasterImageRecord, ScanLinesOfARasterImageComeFromTheEntity)
{
    PvDoTestDrawing drawing;
    KtDbRasterImage::rxInit();
    const KtDbObjectId image = drawing.add(new KtDbRasterImage);
    PvDoRasterImageRecord record;
    RequestScanLines request;
    request.imageId = image;
    KtGiSentScanLines *sent = record.getScanLines(&request);
    ASSERT_NE(sent, nullptr);
    // Without an image definition the entity answers its own failed reply, to be given back.
    EXPECT_EQ(sent->m_hasFailed, 1);
    // The id tells this reply from the one the record makes itself for a null id or a line, whose
    // m_imageId is null. It shows that the request reached the entity.
    EXPECT_EQ(sent->m_imageId, image);
    EXPECT_TRUE(record.freeScanLines(sent));
}

TEST(PvDoRasterImageRecord, ViewportBoundRoundsAndClampsToTheDevice)
{
    PvDoRasterScene s;
    s.view.setViewport(-0.5, 2.5, 900.4, 599.5);
    // The overload taking doubles keeps the fractions; the integer overload below rounds them.
    // Neither one clamps, which is left to fixViewportScreenBound.
    KtGsDCRectDouble exact;
    s.record.viewportScreenBound(exact, s.view);
    EXPECT_DOUBLE_EQ(exact.m_min.y, 2.5);
    KtGsDCRect rect;
    s.record.viewportScreenBound(rect, s.view);
    // Halves round away from zero, so -0.5 becomes -1, 2.5 becomes 3 and 599.5 becomes 600. The
    // value -1 is still outside the device at this stage.
    EXPECT_EQ(rect.m_min.x, -1);
    EXPECT_EQ(rect.m_min.y, 3);
    EXPECT_EQ(rect.m_max.x, 900);
    EXPECT_EQ(rect.m_max.y, 600);
    EXPECT_TRUE(s.record.fixViewportScreenBound(rect, s.renderer));
    EXPECT_EQ(rect.m_min.x, 0);
    EXPECT_EQ(rect.m_min.y, 3);
    EXPECT_EQ(rect.m_max.x, 800);
    EXPECT_EQ(rect.m_max.y, 600);
    // The answer says whether the rectangle was changed, not whether it is usable. The first call
    // moved -1 to 0 and 900 to 800; the second finds nothing left to clamp and answers false.
    EXPECT_FALSE(s.record.fixViewportScreenBound(rect, s.renderer));
}

TEST(PvDoRasterImageRecord, EyeToDeviceMatrixComposesTheViewsMatrices)
{
    PvDoRasterScene s;
    s.view.setWorldToDevice(KtGeMatrix3d::scaling(2.0));
    s.view.setEyeToWorld(KtGeMatrix3d::translation(KtGeVector3d(1, 2, 3)));
    KtGeMatrix3d m;
    s.record.calcEyeToDeviceScreenPosMatrix(m, s.view);
    const KtGePoint3d p = m * KtGePoint3d(0, 0, 0);
    // The eye-to-world move is applied first and the world-to-device scale second: the origin goes
    // to (1, 2, 3) and then to (2, 4, 6). In the other order it would end at (1, 2, 3).
    EXPECT_NEAR(p.x, 2.0, kRasterTol);
    EXPECT_NEAR(p.y, 4.0, kRasterTol);
    EXPECT_NEAR(p.z, 6.0, kRasterTol);
    EXPECT_FALSE(s.record.complexClip(s.info));

    // The device box of the picture follows the same matrix.
    s.record.setOrientation(KtGePoint3d(4, 5, 0), KtGeVector3d(10, 0, 0), KtGeVector3d(0, 10, 0));
    EXPECT_TRUE(s.record.draw(s.info));
    ASSERT_EQ(s.record.requests.size(), 1u);
    EXPECT_EQ(s.request().imageMinX, 10);       // (4 + 1) * 2
    EXPECT_EQ(s.request().imageMaxY, 100 - 14); // y1 - (5 + 2) * 2
}

TEST(PvDoRasterImageRecord, ExtentsTransformAndCopyUseThePlacement)
{
    PvDoRasterImageRecord record;
    record.setOrientation(KtGePoint3d(1, 2, 0), KtGeVector3d(3, 0, 0), KtGeVector3d(0, 4, 0));
    record.setPlacement(PvGrMatrix3d(KtGeMatrix3d::scaling(2.0)));

    KtGeExtents3d ext;
    EXPECT_TRUE(record.calExtents(ext, PvGrMatrix3d(KtGeMatrix3d::translation({10, 0, 0}))));
    // The placement acts before the matrix passed in. The corner (1, 2) scales to (2, 4) and moves
    // to (12, 4); the opposite corner (4, 6) scales to (8, 12) and moves to (18, 12). The other
    // order would give a minimum x of 22.
    EXPECT_NEAR(ext.minPoint().x, 12.0, kRasterTol);
    EXPECT_NEAR(ext.minPoint().y, 4.0, kRasterTol);
    EXPECT_NEAR(ext.maxPoint().x, 18.0, kRasterTol);
    EXPECT_NEAR(ext.maxPoint().y, 12.0, kRasterTol);

    // A drawing-space move of (10, 0) is a world move of (5, 0) under a placement of scale 2.
    record.transform(PvGrMatrix3d(KtGeMatrix3d::translation({10, 0, 0})));
    EXPECT_NEAR(record.corner().x, 6.0, kRasterTol);
    EXPECT_NEAR(record.corner().y, 2.0, kRasterTol);
    // The edges are directions, so a pure move changes the corner and leaves their lengths of 3
    // and 4 as they were.
    EXPECT_NEAR(record.u().x, 3.0, kRasterTol);
    EXPECT_NEAR(record.v().y, 4.0, kRasterTol);

    // The marker starts at a value other than 0, so the check below proves that isSelected resets
    // it even when it answers false.
    long long marker = 5;
    EXPECT_FALSE(record.isSelected(pvDoTestWindow(PvDoSelectionMethod::kCrossing), PvGrMatrix3d(),
                                   marker));
    EXPECT_EQ(marker, 0);

    KtArray<KtGePoint2d> boundary;
    boundary.append(KtGePoint2d(0, 0));
    boundary.append(KtGePoint2d(5, 5));
    record.setClipBoundary(boundary);
    // Passing the record its own boundary must not empty it. The length of 2 checked on the copy
    // would expose an assignment that cleared the array before reading it.
    record.setClipBoundary(record.clipBoundary());
    record.setDisplayState(true);
    record.setImageClipState(true);
    record.setImageSize(KtGeVector2d(640, 480));
    record.setImageId(pvDoTestId(3));
    record.setWindowId(9);
    record.setColorDepth(24);
    record.setPixelToDisplayMatrix(KtGeMatrix2d::scaling(3.0));
    record.setUnrotated(KtGeVector3d(7, 0, 0), KtGeMatrix2d::scaling(4.0), 640, 480);
    // These points agree with the moved corner (6, 2): adding the edge (3, 0) gives (9, 2), and
    // adding the edge (0, 4) gives (6, 6).
    record.setNeighbourCorners(KtGePoint3d(9, 2, 0), KtGePoint3d(6, 6, 0));
    record.addFlag(1);

    // copy() hands over a new record that the caller must delete, here through the base class
    // pointer.
    std::unique_ptr<PvDoDisplayRecord> copied(record.copy());
    auto *copy = dynamic_cast<PvDoRasterImageRecord *>(copied.get());
    ASSERT_NE(copy, nullptr);
    // The copy starts with an identity placement although the source has a scale of 2. Code that
    // needs the copy in the same place in drawing space has to set the placement itself.
    EXPECT_EQ(copy->placement().classBits(), 0u);
    EXPECT_TRUE(copy->placement().m_matrix.isEqualTo(KtGeMatrix3d()));
    // The source was given (7, 0, 0), so zero here shows that this vector is left out of the copy,
    // while the unrotated matrix, width and height set in the same call are carried over.
    EXPECT_TRUE(copy->unrotatedU().isZeroLength());
    EXPECT_EQ(copy->getNext(), nullptr);
    EXPECT_EQ(copy->getFlag(), 1u);
    EXPECT_TRUE(copy->corner().isEqualTo(record.corner()));
    EXPECT_TRUE(copy->u().isEqualTo(record.u()));
    EXPECT_TRUE(copy->v().isEqualTo(record.v()));
    EXPECT_EQ(copy->clipBoundary().length(), 2);
    EXPECT_TRUE(copy->displayState());
    EXPECT_TRUE(copy->imageClipState());
    EXPECT_DOUBLE_EQ(copy->imageSize().x, 640.0);
    EXPECT_EQ(copy->imageId(), pvDoTestId(3));
    EXPECT_EQ(copy->windowId(), 9);
    EXPECT_EQ(copy->colorDepth(), 24);
    EXPECT_TRUE(copy->pixelToDisplayMatrix().isEqualTo(KtGeMatrix2d::scaling(3.0)));
    EXPECT_TRUE(copy->unrotatedPixelToDisplayMatrix().isEqualTo(KtGeMatrix2d::scaling(4.0)));
    EXPECT_EQ(copy->unrotatedWidth(), 640u);
    EXPECT_EQ(copy->unrotatedHeight(), 480u);
    EXPECT_TRUE(copy->cornerPlusU().isEqualTo(KtGePoint3d(9, 2, 0)));
    EXPECT_TRUE(copy->cornerPlusV().isEqualTo(KtGePoint3d(6, 6, 0)));

    KtGePoint3d corners[4];
    record.getCorner(corners);
    // The last entry is the corner opposite the first: (6, 2) plus (3, 0) plus (0, 4).
    EXPECT_TRUE(corners[3].isEqualTo(KtGePoint3d(9, 6, 0)));
}

TEST(PvGrRect, BoundsAndTransformsItsFourCorners)
{
    PvGrRect3d rect(KtGePoint3d(1, 1, 5), KtGeVector3d(2, 1, 0), KtGeVector3d(-1, 3, 0));
    KtGeExtents2d ext;
    rect.extents(ext);
    // The four corners are (1, 1), (3, 2), (0, 4) and (2, 5). The two edges lean, so each bound
    // comes from a different corner, and bounding only the first and last would miss both x
    // limits. The z of 5 plays no part in the flat box.
    EXPECT_NEAR(ext.minPoint().x, 0.0, kRasterTol);
    EXPECT_NEAR(ext.minPoint().y, 1.0, kRasterTol);
    EXPECT_NEAR(ext.maxPoint().x, 3.0, kRasterTol);
    EXPECT_NEAR(ext.maxPoint().y, 5.0, kRasterTol);

    rect.transformBy(KtGeMatrix3d::translation(KtGeVector3d(10, 0, 0)));
    PvGrRect2d flat;
    rect.to2d(flat);
    // Index 2 is the origin plus the second edge, (0, 4) moved by 10, so the corners do not run
    // around the outline. Drawing them as a polygon in index order would cross over itself.
    EXPECT_TRUE(flat.corners[2].isEqualTo(KtGePoint2d(10, 4)));
    flat.transformBy(KtGeMatrix2d::scaling(2.0));
    KtGeExtents2d flatExt;
    flat.extents(flatExt);
    // The scale applies to the already moved corners: (0 + 10) * 2 = 20 for the smallest x, and 5
    // * 2 = 10 for the largest y.
    EXPECT_NEAR(flatExt.minPoint().x, 20.0, kRasterTol);
    EXPECT_NEAR(flatExt.maxPoint().y, 10.0, kRasterTol);
}

namespace {

/// Counts the references the plot records take and give back.
class PvDoCountingImageRaster : public PvGiImageRaster
{
public:
    // The call is counted and then passed on, so referenceCount() keeps its real value beside the
    // tallies.
    void addRef() override
    {
        ++taken;
        PvGiImageRaster::addRef();
    }

    void release() override
    {
        ++released;
        PvGiImageRaster::release();
    }

    // Separate totals reveal an extra pair of take and release, which would cancel out in
    // referenceCount().
    int taken = 0;
    int released = 0;
};

} // namespace

TEST(PvDoPlotRasterImageRecord, TakesAndReleasesItsImageRasterReferencesOnceEach)
{
    PvDoManager manager;
    PvDoCountingImageRaster raster;
    const KtDbObjectId definition = pvDoTestId(4);
    ASSERT_TRUE(manager.addImageRasterWithImageDef(definition, &raster));

    auto *record = new PvDoPlotRasterImageRecord;
    EXPECT_EQ(record->adjustParam(0), 50);
    EXPECT_EQ(record->adjustParam(1), 50);
    EXPECT_EQ(record->adjustParam(2), 0);
    // A definition the manager holds no raster for, or no manager, changes nothing.
    record->setDoManager(pvDoTestId(5), &manager);
    record->setDoManager(definition, nullptr);
    EXPECT_EQ(record->doManager(), nullptr);
    EXPECT_TRUE(record->imageId().isNull());

    record->setDoManager(definition, &manager);
    EXPECT_EQ(record->doManager(), &manager);
    EXPECT_EQ(record->imageId(), definition);
    // The single reference belongs to the record. Registering the raster with the manager added
    // none, so the manager's entry does not count as an owner.
    EXPECT_EQ(raster.referenceCount(), 1);
    record->setAdjustParam(10, 20, 30);

    PvDoRecordScene scene;
    // Drawing answers true but sends nothing to the renderer, even with a manager and a raster in
    // place.
    EXPECT_TRUE(record->draw(scene.info));
    EXPECT_TRUE(scene.renderer.calls.empty());

    // The copy shares the manager and takes a reference of its own, so either record can be
    // deleted first without taking the raster from the other.
    auto *copy = static_cast<PvDoPlotRasterImageRecord *>(record->copy());
    EXPECT_EQ(copy->doManager(), &manager);
    EXPECT_EQ(copy->adjustParam(2), 30);
    EXPECT_EQ(raster.referenceCount(), 2);

    delete copy;
    EXPECT_EQ(raster.referenceCount(), 1);
    delete record;
    EXPECT_EQ(raster.taken, 2);
    EXPECT_EQ(raster.released, 2);
    EXPECT_EQ(raster.referenceCount(), 0);
    // The entry is removed while the raster still exists. The raster was declared after the
    // manager, so it is destroyed first, and the manager would otherwise be left holding a pointer
    // to it.
    manager.deleteImageRasterWithImageDef(definition);

    // A record without manager releases nothing.
    delete new PvDoPlotRasterImageRecord;
    EXPECT_EQ(raster.released, 2);
}
