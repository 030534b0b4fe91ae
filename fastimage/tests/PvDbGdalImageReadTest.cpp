// Reading windows of a GDAL image and painting them into a scan-line buffer.

#include "PvDbGdalImage.h"
#include "PvFastImageModule.h"
#include "PvFastImageTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using PvFastImageTest::TempFolder;
using PvFastImageTest::writeImage;

// Each byte becomes one wide character, so the path must be plain ASCII.
FyString readTestPath(const std::string &path)
{
    return FyString(std::wstring(path.begin(), path.end()));
}

// A caller's buffer of width × height pixels of bytesPerPixel, filled with one byte value.
struct ReadTarget
{
    ReadTarget(std::uint32_t width, std::uint32_t height, std::uint32_t bytesPerPixel,
               std::uint8_t fill = 0x7F)
    {
        buf.width = width;
        buf.height = height;
        buf.bytesPerPixel = bytesPerPixel;
        // Adding 3 and clearing the two low bits rounds up to a multiple of 4: a row of 50 pixels
        // at 3 bytes is 150 bytes long and gets 152.
        buf.stride = (width * bytesPerPixel + 3) & ~3u;
        bytes.assign(std::size_t(buf.stride) * height, fill);
        // The record points into this object's own vector, so a copied ReadTarget would still
        // refer to the first one's bytes.
        buf.pixels = bytes.data();
    }

    // Red, green, blue of pixel (x, y), rows from the top.
    std::uint32_t rgb(int x, int y) const
    {
        const std::uint8_t *p =
                bytes.data() + std::size_t(y) * buf.stride + std::size_t(x) * buf.bytesPerPixel;
        // Four-byte pixels are stored blue first and three-byte pixels red first; both are
        // returned as 0xRRGGBB, so one expected value serves either layout.
        if (buf.bytesPerPixel == 4)
            return (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[1]) << 8) | p[0];
        return (std::uint32_t(p[0]) << 16) | (std::uint32_t(p[1]) << 8) | p[2];
    }

    std::vector<std::uint8_t> bytes;
    Fyil::ImageBuf buf;
};

// The colour names its own source pixel: red is the column, green the row and blue their sum, each
// modulo 256. Pixel (37, 12) is 0x250C31, so a shifted or swapped pixel shows up in the
// comparison.
std::uint32_t readRampColour(int x, int y)
{
    return (std::uint32_t(x & 0xFF) << 16) | (std::uint32_t(y & 0xFF) << 8)
           | std::uint32_t((x + y) & 0xFF);
}

class PvDbGdalImageRead : public ::testing::Test
{
protected:
    // A 100 × 50 RGB GTiff of the ramp, loaded.
    void loadRamp()
    {
        const std::string path = folder.file("ramp.tif");
        ASSERT_TRUE(writeImage(path, "GTiff", 100, 50, 3, PvFastImageTest::rampPixels()));
        ASSERT_EQ(image.loadPic(readTestPath(path), false, false), 0);
    }

    // Paints with the whole buffer as the window and neutral adjustments unless told otherwise.
    // The three points are absolute: o is the picture's lower left corner, u the end of its bottom
    // edge and v the end of its left edge, with y counted upward from the buffer's last row.
    int paint(ReadTarget &target, const KtGePoint2d &o, const KtGePoint2d &u, const KtGePoint2d &v,
              double brightness = 50, double contrast = 50, double fade = 0,
              const KtArray<KtGePoint2d> *boundary = nullptr, unsigned mode = 0)
    {
        return image.reSample(true, false, target.buf, target.buf.width, target.buf.height, 0, 0, o,
                              u, v, boundary, brightness, contrast, fade, mode);
    }

    // Declared before the image and therefore destroyed after it, so the image goes while its
    // file's folder still exists.
    TempFolder folder;
    PvDbGdalImage image;
};

// At twice the size each source pixel fills a 2 × 2 square, so columns 6 and 7 both show source
// column 3. Comparing every pixel also catches an error of one row or column at the edges.
TEST_F(PvDbGdalImageRead, MagnifiedPlacementShowsEverySourcePixel)
{
    loadRamp();
    for (std::uint32_t bytesPerPixel : {4u, 3u}) {
        SCOPED_TRACE(bytesPerPixel);
        ReadTarget target(200, 100, bytesPerPixel);
        ASSERT_EQ(paint(target, {0, 0}, {200, 0}, {0, 100}), 0);
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x)
                ASSERT_EQ(target.rgb(x, y), readRampColour(x / 2, y / 2)) << x << "," << y;
    }
}

// The ramp has many colours, so a buffer of one single colour can only come from the adjustment.
// Contrast stays at its neutral 50 in all three cases.
TEST_F(PvDbGdalImageRead, BrightnessAndFadeExtremesPaintOneColour)
{
    loadRamp();

    struct Case
    {
        const char *name;
        double brightness, contrast, fade;
        std::uint32_t colour;
    };

    const Case cases[] = {
            {"brightness 0", 0, 50, 0, 0x000000},
            {"brightness 100", 100, 50, 0, 0xFFFFFF},
            {"fade 100", 50, 50, 100, 0x000000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ReadTarget target(200, 100, 4);
        ASSERT_EQ(paint(target, {0, 0}, {200, 0}, {0, 100}, c.brightness, c.contrast, c.fade), 0);
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x)
                ASSERT_EQ(target.rgb(x, y), c.colour) << x << "," << y;
    }
}

// Each argument is made unusable on its own while the others stay valid, so each refusal has one
// cause.
TEST_F(PvDbGdalImageRead, UnusableBuffersAndPlacementsAnswerThree)
{
    loadRamp();
    ReadTarget noPixels(200, 100, 4);
    noPixels.buf.pixels = nullptr;
    EXPECT_EQ(paint(noPixels, {0, 0}, {200, 0}, {0, 100}), 3);

    ReadTarget twoBytes(200, 100, 2);
    EXPECT_EQ(paint(twoBytes, {0, 0}, {200, 0}, {0, 100}), 3);

    ReadTarget narrow(200, 100, 4);
    // A row of 200 pixels at 4 bytes needs 800 bytes, and this stride offers only 600.
    narrow.buf.stride = 200 * 3;
    EXPECT_EQ(paint(narrow, {0, 0}, {200, 0}, {0, 100}), 3);

    // Collinear points span no area: the inverse map does not exist.
    ReadTarget target(200, 100, 4, 0x11);
    // The edges (100, 50) and (50, 25) have the cross product 100 · 25 − 50 · 50 = 0. The next
    // call goes further and lets all three points coincide.
    EXPECT_EQ(paint(target, {0, 0}, {100, 50}, {50, 25}), 3);
    EXPECT_EQ(paint(target, {10, 10}, {10, 10}, {10, 10}), 3);
    // Zero height of an axis-aligned placement.
    EXPECT_EQ(paint(target, {0, 0}, {200, 0}, {0, 0}), 3);
    // The fill must survive all three refused placements, so the check has to come before the
    // first pixel is written.
    for (std::uint8_t byte : target.bytes)
        ASSERT_EQ(byte, 0x11);
}

TEST_F(PvDbGdalImageRead, RotatedPlacementPaintsPixelsInPlace)
{
    loadRamp();
    // A quarter turn counter-clockwise: the bottom edge points up, the left edge to the left.
    ReadTarget target(50, 100, 4);
    // The picture's columns run up the buffer and its rows run from left to right, so buffer pixel
    // (10, 50) shows source pixel (49, 10).
    ASSERT_EQ(paint(target, {50, 0}, {50, 100}, {0, 0}), 0);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 50; ++x)
            ASSERT_EQ(target.rgb(x, y), readRampColour(99 - y, x)) << x << "," << y;

    // Reaching more than 2 pixels beyond the window (the buffer's lower half), the rotated
    // image is clipped to it.
    ReadTarget lower(50, 100, 4, 0x11);
    // The placement is the same, but the window is only 50 rows high. Window rows count from the
    // bottom, so buffer rows 50 to 99 are painted and row 49 is the first that must keep its fill.
    ASSERT_EQ(image.reSample(true, false, lower.buf, 50, 50, 0, 0, {50, 0}, {50, 100}, {0, 0},
                             nullptr, 50, 50, 0, 0),
              0);
    EXPECT_EQ(lower.rgb(10, 50), readRampColour(49, 10));
    EXPECT_EQ(lower.rgb(49, 99), readRampColour(0, 49));
    EXPECT_EQ(lower.rgb(10, 49), 0x111111u);
    EXPECT_EQ(lower.rgb(0, 0), 0x111111u);

    // Half a turn, at 1:1.
    ReadTarget upside(100, 50, 4);
    // The origin is the upper right corner and both edges run backwards, so buffer pixel (0, 0)
    // shows the last source pixel (99, 49).
    ASSERT_EQ(paint(upside, {100, 50}, {0, 50}, {100, 0}), 0);
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x)
            ASSERT_EQ(upside.rgb(x, y), readRampColour(99 - x, 49 - y)) << x << "," << y;

    // Mirrored top to bottom (the left edge runs downward), as a drawing database whose device
    // rows count up the buffer places a picture: the picture's top row lands on the last row.
    ReadTarget mirrored(100, 50, 4);
    ASSERT_EQ(paint(mirrored, {0, 50}, {100, 50}, {0, 0}), 0);
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x)
            ASSERT_EQ(mirrored.rgb(x, y), readRampColour(x, 49 - y)) << x << "," << y;
}

// A boundary that merely repeats the picture's frame needs no clipping, but it is recognised only
// as the exact closed sequence v, o, u, opposite corner, v. Any other list counts as a real clip,
// even when it encloses the same area.
TEST_F(PvDbGdalImageRead, FrameBoundaryDoesNotClipOtherOrderDoes)
{
    const KtGePoint2d o(0, 0), u(200, 0), v(0, 100);
    auto boundary = [](std::initializer_list<KtGePoint2d> points) {
        KtArray<KtGePoint2d> list;
        for (const KtGePoint2d &point : points)
            list.append(point);
        return list;
    };
    const KtArray<KtGePoint2d> frame = boundary({v, o, u, {200, 100}, v});
    // The same rectangle started at o instead of v.
    const KtArray<KtGePoint2d> reordered = boundary({o, u, {200, 100}, v, o});
    const KtArray<KtGePoint2d> leftHalf = boundary({{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    // One coordinate is off by 0.001, which is enough to stop it from passing as the frame.
    const KtArray<KtGePoint2d> nearFrame = boundary({v, o, u, {200, 100.001}, v});
    EXPECT_FALSE(PvDbGdalImage::isImageNeedClip(o, u, v, nullptr));
    EXPECT_FALSE(PvDbGdalImage::isImageNeedClip(o, u, v, &frame));
    EXPECT_TRUE(PvDbGdalImage::isImageNeedClip(o, u, v, &reordered));
    EXPECT_TRUE(PvDbGdalImage::isImageNeedClip(o, u, v, &leftHalf));
    EXPECT_TRUE(PvDbGdalImage::isImageNeedClip(o, u, v, &nearFrame));

    loadRamp();
    ReadTarget whole(200, 100, 4);
    ASSERT_EQ(paint(whole, o, u, v, 50, 50, 0, &frame), 0);
    // The far corner is painted, so the frame boundary took nothing away at the right or lower
    // edge.
    EXPECT_EQ(whole.rgb(199, 99), readRampColour(99, 49));

    // The boundary keeps only the left half; the rest of the buffer is untouched.
    ReadTarget clipped(200, 100, 4, 0x11);
    ASSERT_EQ(paint(clipped, o, u, v, 50, 50, 0, &leftHalf), 0);
    // The clip edge lies at x = 100: column 99 is the last one painted and column 100 the first
    // left alone.
    EXPECT_EQ(clipped.rgb(99, 50), readRampColour(49, 25));
    EXPECT_EQ(clipped.rgb(100, 50), 0x111111u);
    EXPECT_EQ(clipped.rgb(199, 0), 0x111111u);
}

// Without a boundary, mode 3 has to confine the painting to the window, which here is smaller than
// the picture on three sides.
TEST_F(PvDbGdalImageRead, WindowClipsInModeThree)
{
    loadRamp();
    ReadTarget target(200, 100, 4, 0x11);
    const KtGePoint2d o(0, 0), u(200, 0), v(0, 100);
    // The window is the buffer's middle 100 columns and its lower 60 rows.
    ASSERT_EQ(
            image.reSample(true, false, target.buf, 100, 60, 50, 0, o, u, v, nullptr, 50, 50, 0, 3),
            0);
    // The placement is measured in the buffer, not from the window's corner, so pixel (50, 40)
    // still shows half its own coordinates, (25, 20). The next line checks the opposite corner of
    // the window.
    EXPECT_EQ(target.rgb(50, 40), readRampColour(25, 20));
    EXPECT_EQ(target.rgb(149, 99), readRampColour(74, 49));
    // These three pixels lie just outside the left, right and upper edges of the window.
    EXPECT_EQ(target.rgb(49, 60), 0x111111u);
    EXPECT_EQ(target.rgb(150, 60), 0x111111u);
    EXPECT_EQ(target.rgb(100, 39), 0x111111u);
}

TEST_F(PvDbGdalImageRead, PaletteAndGreyImagesPaintTheirColours)
{
    const std::string palettePath = folder.file("palette.png");
    const std::vector<std::uint32_t> colours = {0xFF0000, 0x00FF00, 0x0000FF};
    // The indices 0, 1 and 2 each fill ten columns, and the samples below are taken in the middle
    // of each stripe.
    ASSERT_TRUE(writeImage(
            palettePath, "PNG", 30, 10, 1, [](int x, int, int) { return std::uint8_t(x / 10); },
            colours));
    ASSERT_EQ(image.loadPic(readTestPath(palettePath), false, false), 0);
    ReadTarget target(30, 10, 4);
    ASSERT_EQ(paint(target, {0, 0}, {30, 0}, {0, 10}), 0);
    EXPECT_EQ(target.rgb(5, 5), 0xFF0000u);
    EXPECT_EQ(target.rgb(15, 5), 0x00FF00u);
    EXPECT_EQ(target.rgb(25, 5), 0x0000FFu);

    std::uint8_t *pixels = nullptr;
    ColorPalette *palette = nullptr;
    int outWidth = 30, outHeight = 10;
    // A direct read returns the indices together with a palette, whose count is that of the file's
    // three colours and whose entries are opaque 0xAARRGGBB values.
    ASSERT_EQ(image.RasterIO(0, 0, 30, 10, pixels, outWidth, outHeight, palette), kPvImagePalette);
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(palette->Flags, 2u);
    EXPECT_EQ(palette->Count, 3u);
    EXPECT_EQ(colorPaletteEntries(palette)[1], 0xFF00FF00u);
    // The caller owns both blocks and releases them with free.
    std::free(pixels);
    std::free(palette);

    const std::string greyPath = folder.file("grey.tif");
    ASSERT_TRUE(writeImage(
            greyPath, "GTiff", 16, 16, 1,
            [](int x, int y, int) { return std::uint8_t(x * 16 + y); }, {}, true));
    PvDbGdalImage grey;
    ASSERT_EQ(grey.loadPic(readTestPath(greyPath), false, false), 0);
    ReadTarget greyTarget(16, 16, 3);
    // Called directly because paint works on the fixture's image, which still holds the palette
    // file.
    ASSERT_EQ(grey.reSample(true, false, greyTarget.buf, 16, 16, 0, 0, {0, 0}, {16, 0}, {0, 16},
                            nullptr, 50, 50, 0, 0),
              0);
    // The grey value is 3 · 16 + 5 = 53, or 0x35, repeated in all three channels. The next pixel
    // reaches the top of the range with 15 · 16 + 15 = 255.
    EXPECT_EQ(greyTarget.rgb(3, 5), 0x353535u);
    EXPECT_EQ(greyTarget.rgb(15, 15), 0xFFFFFFu);
}

TEST_F(PvDbGdalImageRead, AlphaBandBlendsOnlyWithTheAlphaFlag)
{
    // Columns 0 to 9 are opaque, 10 to 19 fully transparent.
    const std::string path = folder.file("rgba.tif");
    ASSERT_TRUE(writeImage(path, "GTiff", 20, 10, 4, [](int x, int y, int band) {
        // Blue is constant, while red and green tell the column and row: pixel (3, 4) is (30, 40,
        // 77) and pixel (15, 4) is (150, 40, 77).
        const std::uint8_t values[4] = {std::uint8_t(10 * x), std::uint8_t(10 * y), 77,
                                        std::uint8_t(x < 10 ? 255 : 0)};
        return values[band];
    }));
    ASSERT_EQ(image.loadPic(readTestPath(path), false, false), 0);
    for (bool alpha : {true, false}) {
        SCOPED_TRACE(alpha);
        ReadTarget target(20, 10, 4, 0x11);
        ASSERT_EQ(image.reSample(alpha, false, target.buf, 20, 10, 0, 0, {0, 0}, {20, 0}, {0, 10},
                                 nullptr, 50, 50, 0, 0),
                  0);
        EXPECT_EQ(target.rgb(3, 4), (30u << 16) | (40u << 8) | 77u);
        // With the flag a transparent pixel leaves the fill in place; without it the alpha value
        // is ignored and the stored colour is painted.
        EXPECT_EQ(target.rgb(15, 4), alpha ? 0x111111u : (150u << 16) | (40u << 8) | 77u);
    }
}

TEST_F(PvDbGdalImageRead, ReadWithoutOverviewsNeverUpsamples)
{
    loadRamp();
    std::uint8_t *pixels = nullptr;
    ColorPalette *palette = nullptr;
    int outWidth = 40, outHeight = 40;
    // Four times the window's size is asked for in each direction, yet the window comes back at
    // its own 10 × 10 pixels and the size arguments are lowered to say so.
    ASSERT_EQ(image.RasterIO(10, 20, 10, 10, pixels, outWidth, outHeight, palette), kPvImageRGB);
    EXPECT_EQ(outWidth, 10);
    EXPECT_EQ(outHeight, 10);
    EXPECT_EQ(palette, nullptr);
    // Row 2, column 3 of the window; rows are padded to 32 bytes.
    EXPECT_EQ(pixels[2 * 32 + 3 * 3 + 0], 13);
    EXPECT_EQ(pixels[2 * 32 + 3 * 3 + 1], 22);
    std::free(pixels);

    outWidth = 5;
    outHeight = 5;
    // A smaller request is honoured as it stands, so the limit works only upward.
    ASSERT_EQ(image.RasterIO(0, 0, 10, 10, pixels, outWidth, outHeight, palette), kPvImageRGB);
    EXPECT_EQ(outWidth, 5);
    EXPECT_EQ(outHeight, 5);
    std::free(pixels);

    // A stride that does not fit is refused before anything is allocated.
    outWidth = 1000000000;
    outHeight = 1;
    // At 3 bytes a pixel the row would take 3,000,000,000 bytes, more than a signed 32-bit value
    // holds. The pointer still has the address freed above, so the null expected next proves that
    // the call resets it.
    EXPECT_EQ(image.RasterIO(0, 0, 10, 10, pixels, outWidth, outHeight, palette), -1);
    EXPECT_EQ(pixels, nullptr);
    EXPECT_EQ(palette, nullptr);
    // A window outside the image is a GDAL error.
    outWidth = outHeight = 10;
    // The window would cover columns 95 to 104 of an image that ends at column 99.
    EXPECT_EQ(image.RasterIO(95, 0, 10, 10, pixels, outWidth, outHeight, palette), -1);
    EXPECT_EQ(pixels, nullptr);
}

TEST_F(PvDbGdalImageRead, OverviewLevelFollowsTheDisplayScale)
{
    const std::string path = folder.file("levels.tif");
    ASSERT_TRUE(writeImage(path, "GTiff", 256, 256, 3, PvFastImageTest::rampPixels()));
    {
        // Opened for update so that the levels are written into the file itself, and closed at the
        // end of this block so that they are on disk before the image loads it.
        GDALDatasetH dataset = GDALOpen(path.c_str(), GA_Update);
        ASSERT_NE(dataset, nullptr);
        int levels[] = {2, 4};
        // A band count of 0 with no list builds the levels for all bands.
        ASSERT_EQ(GDALBuildOverviews(dataset, "NEAREST", 2, levels, 0, nullptr, nullptr, nullptr),
                  CE_None);
        GDALClose(dataset);
    }
    ASSERT_EQ(image.loadPic(readTestPath(path), false, false), 0);
    std::uint8_t *pixels = nullptr;
    ColorPalette *palette = nullptr;
    int outWidth = 64, outHeight = 64;
    ASSERT_EQ(image.RasterIO(0, 0, 256, 256, pixels, outWidth, outHeight, palette), kPvImageRGB);
    // Levels count from 0. Showing 256 pixels on 64 is a scale of 4, which matches the second
    // level, 64 pixels wide.
    EXPECT_EQ(image.lastOverviewLevel(), 1);
    EXPECT_EQ(outWidth, 64);
    EXPECT_EQ(outHeight, 64);
    // Overview pixel (5, 7) samples source pixels (20 to 23, 28 to 31).
    EXPECT_GE(pixels[7 * 192 + 5 * 3], 20);
    // A range is accepted because the test does not fix which of the four source columns the
    // nearest sampling picks. The stride is 64 · 3 = 192 bytes.
    EXPECT_LE(pixels[7 * 192 + 5 * 3], 23);
    EXPECT_GE(pixels[7 * 192 + 5 * 3 + 1], 28);
    EXPECT_LE(pixels[7 * 192 + 5 * 3 + 1], 31);
    std::free(pixels);

    // At full resolution no level is chosen and the requested window comes back.
    outWidth = outHeight = 50;
    ASSERT_EQ(image.RasterIO(100, 100, 50, 50, pixels, outWidth, outHeight, palette), kPvImageRGB);
    EXPECT_EQ(outWidth, 50);
    // The first byte is the red of source column 100, which shows that the window's origin is
    // kept.
    EXPECT_EQ(pixels[0], 100);
    std::free(pixels);

    // Painted at a quarter, the image still shows its content.
    ReadTarget target(64, 64, 4);
    ASSERT_EQ(paint(target, {0, 0}, {64, 0}, {0, 64}), 0);
    // Target column 10 covers source columns 40 to 43 at this scale, and red carries the column.
    EXPECT_GE(target.rgb(10, 10) >> 16, 40u);
    EXPECT_LE(target.rgb(10, 10) >> 16, 43u);
}

// The two cases stand on either side of the limit: 2048 × 2048 pixels are still read in full, and
// one more column switches to the halved read.
TEST_F(PvDbGdalImageRead, LargeJpegReadsHalvedFromTheFirstOverview)
{
    struct Case
    {
        const char *name;
        int width, height;
        bool halved;
    };

    const Case cases[] = {
            {"4,194,304 pixels", 2048, 2048, false},
            {"one column more", 2049, 2048, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.file(std::string("big") + std::to_string(c.width) + ".jpg");
        ASSERT_TRUE(writeImage(path, "JPEG", c.width, c.height, 1,
                               [](int x, int y, int) { return std::uint8_t((x ^ y) & 0xF0); }));
        // A new image for each case, so that the level reported below cannot stem from the
        // previous file.
        PvDbGdalImage jpeg;
        ASSERT_EQ(jpeg.loadPic(readTestPath(path), false, false), 0);
        int level = -1;
        EXPECT_EQ(jpeg.changeOverviewStrategy(level), c.halved);
        // The argument has to keep its starting value whether or not the strategy changes.
        EXPECT_EQ(level, -1);

        std::uint8_t *pixels = nullptr;
        ColorPalette *palette = nullptr;
        int outWidth = c.width, outHeight = c.height;
        ASSERT_EQ(jpeg.RasterIO(0, 0, c.width, c.height, pixels, outWidth, outHeight, palette),
                  kPvImageGrey);
        // The full size is requested both times. Integer division gives 1024 for the 2049 columns,
        // and the size arguments must report the reduced result.
        EXPECT_EQ(outWidth, c.halved ? c.width / 2 : c.width);
        EXPECT_EQ(outHeight, c.halved ? c.height / 2 : c.height);
        // Level 0 is the first overview, and -1 says that none was used.
        EXPECT_EQ(jpeg.lastOverviewLevel(), c.halved ? 0 : -1);
        std::free(pixels);
        std::free(palette);
    }
}

TEST(PvDbGdalImageAdjust, TableMapsColourBytesOnly)
{
    struct Case
    {
        const char *name;
        float brightness, contrast, fade;
        std::uint8_t in, out;
    };

    // Brightness shifts and is then limited to the byte range: 220 + 64 stops at 255 and 50 − 64
    // at 0. Contrast scales the distance from 128, so at 25 the value 28, which is 100 below, ends
    // 50 below at 78. Fade 40 keeps 60 percent, turning 200 into 120. The last case rounds to 50,
    // 50 and 0 and so changes nothing.
    const Case cases[] = {
            {"neutral", 50, 50, 0, 77, 77},
            {"brightness 75 adds 64", 75, 50, 0, 100, 164},
            {"brightness 75 saturates", 75, 50, 0, 220, 255},
            {"brightness 25 subtracts 64", 25, 50, 0, 50, 0},
            {"contrast 100", 50, 100, 0, 120, 80},
            {"contrast 25 halves the distance", 50, 25, 0, 28, 78},
            {"fade 40", 50, 50, 40, 200, 120},
            {"rounded to neutral", 50.4f, 49.6f, 0.4f, 77, 77},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ReadTarget rgba(2, 1, 4, c.in);
        PvDbGdalImage::ImageAdjust(c.brightness, c.contrast, c.fade, rgba.buf);
        EXPECT_EQ(rgba.bytes[0], c.out);
        // Byte 6 is the red of the second pixel, so the adjustment is seen to go past the first
        // one. Byte 3 is alpha and must stay as it was.
        EXPECT_EQ(rgba.bytes[6], c.out);
        EXPECT_EQ(rgba.bytes[3], c.in) << "alpha";

        ReadTarget rgb(2, 1, 3, c.in);
        PvDbGdalImage::ImageAdjust(c.brightness, c.contrast, c.fade, rgb.buf);
        // Without an alpha channel the last byte of the second pixel is a colour and has to change
        // as well.
        EXPECT_EQ(rgb.bytes[5], c.out);

        std::vector<std::uint8_t> block(colorPaletteBytes(256), 0);
        Fyil::ImageBuf indexed;
        indexed.bytesPerPixel = 1;
        // The palette lives in the vector's storage, so it must not be freed. The record has no
        // pixels: for one byte per pixel the adjustment is expected in the palette entries.
        indexed.palette = reinterpret_cast<ColorPalette *>(block.data());
        indexed.palette->Count = 1;
        // The multiplication repeats the value in all three channels, so 77 gives 0x804D4D4D. The
        // upper byte 0x80 must come back unchanged.
        colorPaletteEntries(indexed.palette)[0] = 0x80000000u | (std::uint32_t(c.in) * 0x010101u);
        PvDbGdalImage::ImageAdjust(c.brightness, c.contrast, c.fade, indexed);
        EXPECT_EQ(colorPaletteEntries(indexed.palette)[0],
                  0x80000000u | (std::uint32_t(c.out) * 0x010101u));
    }
}

// Each coordinate is limited on its own: x = −5 rises to the lower bound 0, while y = 50 falls to
// the upper bound 20. A point already inside keeps both values.
TEST(PvDbGdalImageAdjust, ProcessPtClampsEachCoordinate)
{
    KtGePoint2d point(-5, 50);
    processPt(point, {0, 0}, {10, 20});
    EXPECT_EQ(point.x, 0);
    EXPECT_EQ(point.y, 20);
    KtGePoint2d inside(3, 4);
    processPt(inside, {0, 0}, {10, 20});
    EXPECT_EQ(inside.x, 3);
    EXPECT_EQ(inside.y, 4);
}

} // namespace
