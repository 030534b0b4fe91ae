// The GDAL image: loading and its overview decision, the secondary image's rules, the file lock,
// copies and reloads that close each dataset once, the bitonal ink detection and the palette
// enhancement, and the overview requests.

#include "PvDbGdalImage.h"

#include "PvFastImageTestSupport.h"
#include "PvGdalOverview.h"
#include "PvKernel32.h"

#include <QString>

#include <gtest/gtest.h>

#include <cpl_conv.h>
#include <cstdint>
#include <gdal.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace PvDbGdalImageTests {

namespace {

using PvFastImageTest::TempFolder;
using PvFastImageTest::writeImage;

FyString wide(const std::string &path)
{
    return FyString(QString::fromStdString(path).toStdWString());
}

// A GTiff of width × height with the given bands and, when levels are given, internal
// overviews at those factors. The file's name decides whether a secondary image is made, its
// content what GDAL opens.
std::string writeTiff(const TempFolder &folder, const std::string &name, int width, int height,
                      int bands, const std::vector<int> &levels = {},
                      const PvFastImageTest::PixelFunction &pixel = PvFastImageTest::rampPixels(),
                      const std::vector<std::uint32_t> &palette = {})
{
    const std::string path = folder.file(name);
    EXPECT_TRUE(writeImage(path, "GTiff", width, height, bands, pixel, palette));
    if (!levels.empty()) {
        GDALDatasetH dataset = GDALOpen(path.c_str(), GA_Update);
        EXPECT_NE(dataset, nullptr);
        std::vector<int> factors = levels;
        EXPECT_EQ(GDALBuildOverviews(dataset, "NEAREST", int(factors.size()), factors.data(), 0,
                                     nullptr, nullptr, nullptr),
                  CE_None);
        GDALClose(dataset);
    }
    return path;
}

int openDatasetCount()
{
    GDALDatasetH *list = nullptr;
    int count = 0;
    GDALGetOpenDatasets(&list, &count);
    return count;
}

// The outside library's TIFF images report this image type.
class TiffTypedImage : public PvDbGdalImage
{
public:
    int imageType() const override { return Fyil::Image::kTiff; }
};

tagRGBQUAD quad(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    tagRGBQUAD colour;
    colour.rgbRed = red;
    colour.rgbGreen = green;
    colour.rgbBlue = blue;
    colour.rgbReserved = 0;
    return colour;
}

} // namespace

TEST(PvDbGdalImage, MissingFileIs503)
{
    TempFolder folder;
    PvDbGdalImage image;
    EXPECT_EQ(image.loadPic(wide(folder.file("missing.gif")), false, false), 503);
    EXPECT_FALSE(image.isValid());
    EXPECT_EQ(image.width(), 0);
    EXPECT_EQ(image.height(), 0);
    EXPECT_EQ(image.getImageSize(), 0u);
    EXPECT_EQ(image.colorDepth(), 24);
    EXPECT_EQ(image.sourceFilePath(), wide(folder.file("missing.gif")));
}

TEST(PvDbGdalImage, FormatsOfTheLoaderAloneLoadWithoutSecondaryImage)
{
    TempFolder folder;
    for (const char *name : {"rgb.gif", "rgb.GIF", "rgb.jp2", "rgb.j2k", "rgb.ecw"}) {
        SCOPED_TRACE(name);
        const std::string path = writeTiff(folder, name, 100, 50, 3);
        PvDbGdalImage image;
        ASSERT_EQ(image.loadPic(wide(path), false, false), 0);
        EXPECT_TRUE(image.isValid());
        EXPECT_EQ(image.secondaryImage(), nullptr);
        EXPECT_EQ(image.width(), 100);
        EXPECT_EQ(image.height(), 50);
        EXPECT_EQ(image.getImageSize(), 5000u);
        EXPECT_EQ(image.colorDepth(), 24);
        EXPECT_EQ(image.imageType(), 0);
        EXPECT_DOUBLE_EQ(image.xResolution(), 96.0);
        EXPECT_DOUBLE_EQ(image.yResolution(), 96.0);
        EXPECT_EQ(image.GetImageType(), kPvImageRGB);
        EXPECT_FALSE(image.useOverviews());
    }
}

// The secondary image comes from libPvCxImage beside the program.
TEST(PvDbGdalImage, TiffTakesDepthTypeAndResolutionFromTheSecondaryImage)
{
    TempFolder folder;
    // A secondary image whose load fails is dropped.
    PvDbGdalImage missing;
    EXPECT_EQ(missing.loadPic(wide(folder.file("missing.tif")), false, false), 503);
    EXPECT_EQ(missing.secondaryImage(), nullptr);
    EXPECT_EQ(missing.colorDepth(), 24);

    const std::string plain = writeTiff(folder, "rgb.tif", 100, 50, 3);
    PvDbGdalImage image;
    ASSERT_EQ(image.loadPic(wide(plain), false, false), 0);
    EXPECT_TRUE(image.isValid());
    ASSERT_NE(image.secondaryImage(), nullptr);
    EXPECT_EQ(image.colorDepth(), 24);
    EXPECT_EQ(image.imageType(), Fyil::Image::kTiff);
    EXPECT_DOUBLE_EQ(image.xResolution(), 96.0);
    EXPECT_EQ(image.GetImageType(), kPvImageRGB);

    const std::string tagged = writeTiff(folder, "dpi.tif", 100, 50, 3);
    GDALDatasetH dataset = GDALOpen(tagged.c_str(), GA_Update);
    ASSERT_NE(dataset, nullptr);
    GDALSetMetadataItem(dataset, "TIFFTAG_XRESOLUTION", "300", nullptr);
    GDALSetMetadataItem(dataset, "TIFFTAG_YRESOLUTION", "300", nullptr);
    GDALSetMetadataItem(dataset, "TIFFTAG_RESOLUTIONUNIT", "2", nullptr);
    GDALClose(dataset);
    PvDbGdalImage taggedImage;
    ASSERT_EQ(taggedImage.loadPic(wide(tagged), false, false), 0);
    EXPECT_DOUBLE_EQ(taggedImage.xResolution(), 300.0);
    EXPECT_DOUBLE_EQ(taggedImage.yResolution(), 300.0);

    PvDbGdalImage one;
    ASSERT_EQ(one.loadPic(wide(writeTiff(folder, "one.tif", 64, 64, 3, {2})), false, false), 0);
    EXPECT_FALSE(one.useOverviews());
    PvDbGdalImage two;
    ASSERT_EQ(two.loadPic(wide(writeTiff(folder, "two.tif", 64, 64, 3, {2, 4})), false, false), 0);
    EXPECT_TRUE(two.useOverviews());
}

// A low-resolution secondary image is read from a reduced copy within the pixel budget, and
// the copy's file is gone afterwards; progress runs 100, 70, 40 and 0.
TEST(PvDbGdalImage, LowResolutionSecondaryImageStaysWithinItsBudget)
{
    TempFolder folder;
    const std::string big =
            writeTiff(folder, "big.tif", 4000, 2000, 3, {}, [](int x, int y, int band) {
                return std::uint8_t((x / 100 + y / 100 + band) * 40);
            });
    static std::vector<int> reported;
    reported.clear();
    const Fyil::Image::ProgressHandler before = PvDbGdalImage::m_pProgressHandler;
    PvDbGdalImage::m_pProgressHandler = [](int percent) -> unsigned {
        reported.push_back(percent);
        return 0;
    };
    PvDbGdalImage image;
    Fyil::Image *low = image.createLowDPICxImage(wide(big));
    PvDbGdalImage::m_pProgressHandler = before;
    ASSERT_NE(low, nullptr);
    EXPECT_TRUE(low->isValid());
    EXPECT_LE(double(low->width()) * double(low->height()), 6553600.0);
    EXPECT_GT(low->width(), 0);
    EXPECT_EQ(reported, (std::vector<int>{100, 70, 40, 0}));
    const FyString copy = low->sourceFilePath();
    EXPECT_NE(copy.wstr(), wide(big).wstr());
    EXPECT_NE(access(QString::fromStdWString(copy.wstr()).toLocal8Bit().constData(), F_OK), 0);
    delete low;
}

TEST(PvDbGdalImage, OverviewFlagFollowsCountTypeAndFilesInProcess)
{
    TempFolder folder;

    struct Case
    {
        const char *name;
        std::vector<int> levels;
        bool tiffType;
        bool expected;
    };

    const Case cases[] = {
            {"none.gif", {}, false, false},       {"one.gif", {2}, false, true},
            {"two.gif", {2, 4}, false, true},     {"one-tiff.gif", {2}, true, false},
            {"two-tiff.gif", {2, 4}, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = writeTiff(folder, c.name, 64, 64, 3, c.levels);
        PvDbGdalImage plain;
        TiffTypedImage tiff;
        PvDbGdalImage &image = c.tiffType ? static_cast<PvDbGdalImage &>(tiff) : plain;
        ASSERT_EQ(image.loadPic(wide(path), false, false), 0);
        EXPECT_EQ(image.useOverviews(), c.expected);
    }

    // A file whose overviews are being built is read without them.
    const std::string busy = writeTiff(folder, "busy.gif", 64, 64, 3, {2, 4});
    PvDbGdalImage requester;
    ASSERT_EQ(requester.loadPic(wide(busy), false, false), 0);
    ASSERT_TRUE(requester.buildOverView());
    PvDbGdalImage later;
    ASSERT_EQ(later.loadPic(wide(busy), false, false), 0);
    EXPECT_FALSE(later.useOverviews());
}

TEST(PvDbGdalImage, BuildOverViewRegistersTheFileOnlyWithADataset)
{
    TempFolder folder;
    const std::size_t before = pvRIMultThreadCtx().entries().size();
    PvDbGdalImage empty;
    EXPECT_FALSE(empty.buildOverView());
    EXPECT_EQ(pvRIMultThreadCtx().entries().size(), before);

    const FyString path = wide(writeTiff(folder, "build.gif", 32, 32, 3));
    PvDbGdalImage first;
    PvDbGdalImage second;
    ASSERT_EQ(first.loadPic(path, false, false), 0);
    ASSERT_EQ(second.loadPic(path, false, false), 0);
    EXPECT_TRUE(first.buildOverView());
    EXPECT_TRUE(pvRIMultThreadCtx().isInProcess(path));
    EXPECT_NE(PvImageThreadPool::m_sThreadPool, nullptr);
    // Already in process: the request is answered without a second entry.
    EXPECT_TRUE(second.buildOverView());
    EXPECT_EQ(pvRIMultThreadCtx().entries().size(), before + 1);
}

TEST(PvDbGdalImage, NotifyOverviewHasBuildReopensTheFile)
{
    TempFolder folder;
    PvDbGdalImage unloaded;
    EXPECT_EQ(unloaded.notifyOverviewHasBuild(), 0);
    EXPECT_EQ(unloaded.overviewDataset(), nullptr);

    const std::string path = writeTiff(folder, "later.gif", 64, 64, 3);
    PvDbGdalImage image;
    ASSERT_EQ(image.loadPic(wide(path), false, false), 0);
    ASSERT_FALSE(image.useOverviews());
    EXPECT_EQ(image.notifyOverviewHasBuild(), 0);
    EXPECT_FALSE(image.useOverviews());

    GDALDatasetH dataset = GDALOpen(path.c_str(), GA_Update);
    ASSERT_NE(dataset, nullptr);
    int levels[] = {2, 4};
    ASSERT_EQ(GDALBuildOverviews(dataset, "NEAREST", 2, levels, 0, nullptr, nullptr, nullptr),
              CE_None);
    GDALClose(dataset);

    const int open = openDatasetCount();
    EXPECT_EQ(image.notifyOverviewHasBuild(), 2);
    EXPECT_NE(image.overviewDataset(), nullptr);
    EXPECT_NE(image.overviewDataset(), image.dataset());
    EXPECT_TRUE(image.useOverviews());
    // A second notice replaces the overview dataset rather than leaking it.
    EXPECT_EQ(image.notifyOverviewHasBuild(), 2);
    EXPECT_EQ(openDatasetCount(), open);
}

TEST(PvDbGdalImage, ReloadAndCopyCloseEachDatasetOnce)
{
    TempFolder folder;
    const FyString first = wide(writeTiff(folder, "first.gif", 100, 50, 3));
    const FyString second = wide(writeTiff(folder, "second.gif", 30, 20, 1));
    const int base = openDatasetCount();
    {
        PvDbGdalImage image;
        ASSERT_EQ(image.loadPic(first, false, false), 0);
        ASSERT_EQ(image.notifyOverviewHasBuild(), 0);
        EXPECT_EQ(openDatasetCount(), base + 2);
        ASSERT_EQ(image.loadPic(second, false, false), 0);
        EXPECT_EQ(image.width(), 30);
        EXPECT_EQ(image.overviewDataset(), nullptr);
        EXPECT_EQ(openDatasetCount(), base + 1);
        EXPECT_EQ(image.loadPic(wide(folder.file("gone.gif")), false, false), 503);
        EXPECT_EQ(openDatasetCount(), base);
    }
    EXPECT_EQ(openDatasetCount(), base);

    auto *source = new PvDbGdalImage;
    ASSERT_EQ(source->loadPic(first, false, true), 0);
    tagRGBQUAD fore = quad(1, 2, 3);
    tagRGBQUAD back = quad(4, 5, 6);
    source->checkAndSetImageBkAndFrClr(back, fore);
    PvDbGdalImage copy;
    EXPECT_FALSE(copy.copy(nullptr));
    ASSERT_TRUE(copy.copy(source));
    EXPECT_TRUE(copy.copy(&copy));
    EXPECT_TRUE(copy.isValid());
    EXPECT_NE(copy.dataset(), source->dataset());
    EXPECT_EQ(copy.sourceFilePath(), first);
    EXPECT_EQ(copy.foregroundColour().rgbRed, 1);
    EXPECT_EQ(copy.backgroundColour().rgbBlue, 6);
    EXPECT_EQ(openDatasetCount(), base + 2);
    delete source;
    EXPECT_EQ(copy.width(), 100);
    EXPECT_EQ(openDatasetCount(), base + 1);
    // The copy holds a lock of its own on the file.
    HANDLE writer = CreateFile(first.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_EQ(writer, INVALID_HANDLE_VALUE);
    if (writer != INVALID_HANDLE_VALUE)
        CloseHandle(writer);
}

TEST(PvDbGdalImage, KeepLockedHoldsWritersOutUntilUnlocked)
{
    TempFolder folder;
    const FyString path = wide(writeTiff(folder, "locked.gif", 16, 16, 3));
    auto tryWrite = [&]() {
        HANDLE writer =
                CreateFile(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        const bool opened = writer != INVALID_HANDLE_VALUE;
        if (opened)
            CloseHandle(writer);
        return opened;
    };
    PvDbGdalImage image;
    ASSERT_EQ(image.loadPic(path, false, true), 0);
    EXPECT_FALSE(tryWrite());
    EXPECT_TRUE(image.unlockImage());
    EXPECT_TRUE(tryWrite());
    ASSERT_EQ(image.loadPic(path, false, false), 0);
    EXPECT_TRUE(tryWrite());
    EXPECT_TRUE(image.lockImage(path));
    EXPECT_FALSE(tryWrite());
    EXPECT_FALSE(image.lockImage(wide(folder.file("none.gif"))));
    EXPECT_TRUE(tryWrite());
}

TEST(PvDbGdalImage, InkIsTheLessFrequentPaletteEntry)
{
    TempFolder folder;
    const std::vector<std::uint32_t> palette = {0x102030, 0xF0E0D0};

    struct Case
    {
        const char *name;
        int width;
        int height;
        PvFastImageTest::PixelFunction pixel;
        std::uint32_t ink;
    };

    const Case cases[] = {
            {"zeros.gif", 20, 10, [](int x, int, int) { return std::uint8_t(x < 5); }, 0xFFF0E0D0u},
            {"equal.gif", 20, 10, [](int x, int, int) { return std::uint8_t(x < 10); },
             0xFFF0E0D0u},
            {"ones.gif", 20, 10, [](int x, int, int) { return std::uint8_t(x < 15); }, 0xFF102030u},
            // Sampled through a reduced thumbnail.
            {"large.gif", 900, 900, [](int x, int, int) { return std::uint8_t(x < 300); },
             0xFFF0E0D0u},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PvDbGdalImage image;
        ASSERT_EQ(image.loadPic(wide(writeTiff(folder, c.name, c.width, c.height, 1, {}, c.pixel,
                                               palette)),
                                false, false),
                  0);
        image.checkAndSetImageBkAndFrClr(quad(1, 2, 3), quad(4, 5, 6));
        EXPECT_TRUE(image.bitonalColoursKnown());
        EXPECT_EQ(image.inkColour(), c.ink);
        EXPECT_FALSE(image.inkIsWhite());
        EXPECT_EQ(image.backgroundColour().rgbRed, 1);
        EXPECT_EQ(image.foregroundColour().rgbBlue, 6);
    }

    PvDbGdalImage white;
    ASSERT_EQ(white.loadPic(wide(writeTiff(folder, "white.gif", 8, 8, 1, {},
                                           [](int x, int, int) { return std::uint8_t(x == 0); },
                                           {0x000000, 0xFFFFFF})),
                            false, false),
              0);
    white.checkAndSetImageBkAndFrClr(quad(0, 0, 0), quad(9, 9, 9));
    EXPECT_TRUE(white.inkIsWhite());
    // Detection runs once; the colours follow every call.
    white.checkAndSetImageBkAndFrClr(quad(7, 7, 7), quad(8, 8, 8));
    EXPECT_EQ(white.inkColour(), 0xFFFFFFFFu);
    EXPECT_EQ(white.backgroundColour().rgbGreen, 7);
    EXPECT_EQ(white.foregroundColour().rgbGreen, 8);
}

TEST(PvDbGdalImage, InkStaysUnknownWithoutAnIndexedThumbnail)
{
    TempFolder folder;
    PvDbGdalImage rgb;
    ASSERT_EQ(rgb.loadPic(wide(writeTiff(folder, "rgb.gif", 20, 10, 3)), false, false), 0);
    PvDbGdalImage unloaded;
    for (PvDbGdalImage *image : {&rgb, &unloaded}) {
        image->checkAndSetImageBkAndFrClr(quad(1, 2, 3), quad(4, 5, 6));
        EXPECT_FALSE(image->bitonalColoursKnown());
        EXPECT_EQ(image->inkColour(), 0xFF000000u);
        EXPECT_EQ(image->backgroundColour().rgbGreen, 2);
        EXPECT_EQ(image->foregroundColour().rgbGreen, 5);
    }
}

TEST(PvDbGdalImage, PaletteEnhancement)
{
    struct Palette
    {
        std::uint32_t flags = 0;
        std::uint32_t count = 4;
        std::uint32_t entries[4] = {0xFF000000u, 0xFF111111u, 0xFF222222u, 0xFF333333u};

        ColorPalette *block() { return reinterpret_cast<ColorPalette *>(this); }
    };

    PvDbGdalImage image;
    image.checkAndSetImageBkAndFrClr(quad(0x10, 0x20, 0x30), quad(0x40, 0x50, 0x60));

    // Transparent index: only a valid index of a transparent image is cleared.
    struct Case
    {
        int index;
        bool transparent;
        int cleared;
    };

    for (const Case &c : {Case{-1, true, -1}, Case{4, true, -1}, Case{100, true, -1},
                          Case{2, false, -1}, Case{2, true, 2}, Case{0, true, 0}}) {
        SCOPED_TRACE(c.index);
        Palette palette;
        const Palette original;
        image.setTransparentIndex(c.index);
        image.paletteDisplayEnhanced(palette.block(), c.transparent, false);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(palette.entries[i], i == c.cleared ? 0u : original.entries[i]);
    }
    image.paletteDisplayEnhanced(nullptr, true, true);

    // Bitonal: entry 0 holding the ink takes the foreground, else the background.
    Palette inkFirst;
    image.paletteDisplayEnhanced(inkFirst.block(), false, true);
    EXPECT_EQ(inkFirst.entries[0], 0xFF405060u);
    EXPECT_EQ(inkFirst.entries[1], 0xFF102030u);
    Palette inkSecond;
    inkSecond.entries[0] = 0xFFFFFFFFu;
    image.paletteDisplayEnhanced(inkSecond.block(), true, true);
    EXPECT_EQ(inkSecond.entries[0], 0x00102030u);
    EXPECT_EQ(inkSecond.entries[1], 0xFF405060u);
    EXPECT_EQ(inkSecond.entries[2], 0xFF222222u);
}

TEST(PvDbGdalImage, ColourMonitorAndResampleMethodAskTheGivenImage)
{
    class Spy : public PvDbGdalImage
    {
    public:
        int colorDepth() const override { return depth; }

        bool decreaseBpp(unsigned bpp, bool, const tagRGBQUAD *, unsigned colours) override
        {
            decreasedTo = int(bpp);
            return false;
        }

        int depth = 24;
        int decreasedTo = 0;
    };

    PvDbGdalImage image;
    image.checkAndSetImageBkAndFrClr(quad(1, 1, 1), quad(2, 2, 2));
    Spy spy;
    image.bitnalColorMonitor(&spy);
    image.bitnalColorMonitor(nullptr);
    EXPECT_EQ(spy.decreasedTo, 1);
    EXPECT_EQ(spy.backgroundColour().rgbRed, 1);
    EXPECT_EQ(spy.foregroundColour().rgbRed, 2);

    EXPECT_EQ(PvDbGdalImage::resampleMethod(nullptr), kResampleNear);
    EXPECT_EQ(PvDbGdalImage::resampleMethod(&spy), kResampleNear);
    spy.depth = 1;
    EXPECT_EQ(PvDbGdalImage::resampleMethod(&spy), kResampleAver);
}

TEST(PvDbGdalImage, ProgressHandlerIsSharedByAllImages)
{
    struct Handlers
    {
        static unsigned first(int) { return 0; }
    };

    PvDbGdalImage a;
    PvDbGdalImage b;
    const Fyil::Image::ProgressHandler before = a.setLoadProgressHandler(&Handlers::first);
    EXPECT_EQ(b.setLoadProgressHandler(before), &Handlers::first);
    EXPECT_EQ(PvDbGdalImage::m_pProgressHandler, before);
}

} // namespace PvDbGdalImageTests
