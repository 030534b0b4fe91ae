// The outside image library's stand-in: decoding of GTiff, PNG and JPEG files, resolution from
// TIFF tags, reduced copies, the buffer form of reSample, palettes, its safe forms, the GDAL
// options it leaves alone, and the module loaded by name.

#include "PvCxPicture.h"

#include "PvCrtShims.h"
#include "PvCxPictureFactory.h"
#include "PvFastImageTestSupport.h"
#include "PvKernel32.h"

#include <gtest/gtest.h>

#include <cpl_conv.h>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <gdal.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using PvFastImageTest::TempFolder;
using PvFastImageTest::writeImage;

FyString wide(const std::string &path)
{
    return FyString(pvUtf8ToWide(path.c_str()));
}

/// Red x, green y, blue x + y, alpha 200 - x for a fourth band.
std::uint8_t cxPixel(int x, int y, int band)
{
    switch (band) {
    case 0:
        return std::uint8_t(x);
    case 1:
        return std::uint8_t(y);
    case 2:
        return std::uint8_t(x + y);
    default:
        return std::uint8_t(200 - x);
    }
}

/// Writes a 3-band GTiff whose resolution tags are set as given (null leaves a tag out).
bool writeTiffWithResolution(const std::string &path, const char *x, const char *y,
                             const char *unit)
{
    GDALAllRegister();
    GDALDriverH driver = GDALGetDriverByName("GTiff");
    GDALDatasetH ds =
            driver ? GDALCreate(driver, path.c_str(), 4, 3, 3, GDT_Byte, nullptr) : nullptr;
    if (!ds)
        return false;
    if (x)
        (void)GDALSetMetadataItem(ds, "TIFFTAG_XRESOLUTION", x, nullptr);
    if (y)
        (void)GDALSetMetadataItem(ds, "TIFFTAG_YRESOLUTION", y, nullptr);
    if (unit)
        (void)GDALSetMetadataItem(ds, "TIFFTAG_RESOLUTIONUNIT", unit, nullptr);
    GDALClose(ds);
    return true;
}

std::uint32_t quadValue(const tagRGBQUAD &q)
{
    return (std::uint32_t(q.rgbReserved) << 24) | (std::uint32_t(q.rgbRed) << 16)
           | (std::uint32_t(q.rgbGreen) << 8) | q.rgbBlue;
}

class PvCxPictureTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_FALSE(m_temp.path().empty()); }

    TempFolder m_temp;
};

} // namespace

TEST_F(PvCxPictureTest, FilesDecodeWithTheirKindDepthAndPixels)
{
    struct Case
    {
        const char *name;
        const char *driver;
        int bands;
        int depth;
        int type;
        int tolerance; // JPEG is lossy
    };

    for (const Case &c :
         {Case{"rgb.tif", "GTiff", 3, 24, 6, 0}, Case{"rgba.tif", "GTiff", 4, 32, 6, 0},
          Case{"rgb.png", "PNG", 3, 24, 4, 0}, Case{"rgb.jpg", "JPEG", 3, 24, 3, 12}}) {
        SCOPED_TRACE(c.name);
        const std::string path = m_temp.file(c.name);
        ASSERT_TRUE(writeImage(path, c.driver, 40, 30, c.bands, cxPixel));
        PvCxPicture header;
        ASSERT_EQ(header.loadPic(wide(path), false, false), 0);
        EXPECT_EQ(header.componentType(), 1);
        EXPECT_TRUE(header.isValid());
        EXPECT_FALSE(header.hasPixels());
        EXPECT_EQ(header.width(), 40);
        EXPECT_EQ(header.height(), 30);
        EXPECT_EQ(header.colorDepth(), c.depth);
        EXPECT_EQ(header.imageType(), c.type);
        EXPECT_EQ(quadValue(header.getPixelColor(5, 5, true)), 0u);

        PvCxPicture picture;
        ASSERT_EQ(picture.loadPic(wide(path), true, false), 0);
        EXPECT_TRUE(picture.hasPixels());
        EXPECT_EQ(picture.sourceFilePath(), wide(path));

        struct stat info
        {};

        ASSERT_EQ(::stat(path.c_str(), &info), 0);
        EXPECT_EQ(picture.getImageSize(), static_cast<unsigned long long>(info.st_size));
        for (int y : {0, 17, 29}) {
            for (int x : {0, 21, 39}) {
                const tagRGBQUAD q = picture.getPixelColor(x, y, true);
                EXPECT_NEAR(q.rgbRed, cxPixel(x, y, 0), c.tolerance) << x << "," << y;
                EXPECT_NEAR(q.rgbGreen, cxPixel(x, y, 1), c.tolerance) << x << "," << y;
                EXPECT_NEAR(q.rgbBlue, cxPixel(x, y, 2), c.tolerance) << x << "," << y;
                EXPECT_EQ(q.rgbReserved, c.bands == 4 ? cxPixel(x, y, 3) : 255);
                // Without alpha the reserved byte is 0.
                EXPECT_EQ(picture.getPixelColor(x, y, false).rgbReserved, 0);
            }
        }
    }
}

TEST_F(PvCxPictureTest, ResolutionComesFromTheTiffTags)
{
    struct Case
    {
        const char *x;
        const char *y;
        const char *unit;
        double xDpi;
        double yDpi;
    };

    int i = 0;
    for (const Case &c :
         {Case{"300", "150", "2", 300.0, 150.0}, Case{"100", "40", "3", 254.0, 101.6},
          Case{"300", "300", "1", 96.0, 96.0}, Case{nullptr, nullptr, nullptr, 96.0, 96.0},
          Case{"0", "-5", "2", 96.0, 96.0}}) {
        const std::string path = m_temp.file("res" + std::to_string(i++) + ".tif");
        ASSERT_TRUE(writeTiffWithResolution(path, c.x, c.y, c.unit));
        PvCxPicture picture;
        ASSERT_EQ(picture.loadPic(wide(path), false, false), 0) << path;
        EXPECT_NEAR(picture.xResolution(), c.xDpi, 1e-9) << path;
        EXPECT_NEAR(picture.yResolution(), c.yDpi, 1e-9) << path;
    }
    // Other files answer 96.
    const std::string png = m_temp.file("res.png");
    ASSERT_TRUE(writeImage(png, "PNG", 4, 3, 3, cxPixel));
    PvCxPicture picture;
    ASSERT_EQ(picture.loadPic(wide(png), false, false), 0);
    EXPECT_EQ(picture.xResolution(), 96.0);
    EXPECT_EQ(picture.yResolution(), 96.0);
}

// The stand-in's GDAL options hold for its own calls only: a process-wide setting, and a
// thread-local one of the calling thread, read the same after a load as before.
TEST_F(PvCxPictureTest, LoadsLeaveTheProcessGdalOptionsAlone)
{
    const std::string path = m_temp.file("options.tif");
    ASSERT_TRUE(writeImage(path, "GTiff", 8, 8, 3, cxPixel));
    for (const char *processValue : {static_cast<const char *>(nullptr), "FALSE"}) {
        CPLSetConfigOption("GDAL_DISABLE_READDIR_ON_OPEN", processValue);
        PvCxPicture picture;
        ASSERT_EQ(picture.loadPic(wide(path), true, false), 0);
        FyString low;
        ASSERT_NE(picture.createLowDPIImageFile(low, wide(path), 0, 0, 16), 0);
        (void)::unlink(pvWideToUtf8(low.wstr()).c_str());
        const char *now = CPLGetConfigOption("GDAL_DISABLE_READDIR_ON_OPEN", nullptr);
        if (processValue)
            EXPECT_STREQ(now, processValue);
        else
            EXPECT_EQ(now, nullptr);
        EXPECT_EQ(CPLGetConfigOption("GDAL_PAM_ENABLED", nullptr), nullptr);
    }
    CPLSetConfigOption("GDAL_DISABLE_READDIR_ON_OPEN", nullptr);
    CPLSetThreadLocalConfigOption("GDAL_DISABLE_READDIR_ON_OPEN", "TRUE");
    PvCxPicture picture;
    ASSERT_EQ(picture.loadPic(wide(path), false, false), 0);
    EXPECT_STREQ(CPLGetThreadLocalConfigOption("GDAL_DISABLE_READDIR_ON_OPEN", nullptr), "TRUE");
    CPLSetThreadLocalConfigOption("GDAL_DISABLE_READDIR_ON_OPEN", nullptr);
}

TEST_F(PvCxPictureTest, OnlyRegularImageFilesAreRead)
{
    const std::string text = m_temp.file("notes.tif");
    std::ofstream(text) << "not a picture";
    const std::string fifo = m_temp.file("pipe.png");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string &name :
         {text, fifo, m_temp.path(), m_temp.file("missing.png"), std::string("/vsimem/x.png"),
          std::string("http://127.0.0.1/x.png"), std::string()}) {
        PvCxPicture picture;
        EXPECT_EQ(picture.loadPic(wide(name), true, false), 503) << name;
        EXPECT_FALSE(picture.isValid()) << name;
        FyString out = L"left over";
        EXPECT_EQ(picture.createLowDPIImageFile(out, wide(name), 0, 0, 100), 0) << name;
        EXPECT_TRUE(out.empty()) << name;
    }
    // A UTF-8 name is read whatever the C locale.
    const std::string named = m_temp.file("пикча.tif");
    ASSERT_TRUE(writeImage(named, "GTiff", 5, 4, 3, cxPixel));
    PvCxPicture picture;
    EXPECT_EQ(picture.loadPic(wide(named), true, false), 0);
}

TEST_F(PvCxPictureTest, AReducedCopyStaysWithinThePixelBudget)
{
    const std::string path = m_temp.file("big.tif");
    ASSERT_TRUE(writeImage(path, "GTiff", 400, 100, 3, cxPixel));
    PvCxPicture picture;
    for (int budget : {5000, 100000, 1}) {
        FyString out;
        ASSERT_NE(picture.createLowDPIImageFile(out, wide(path), 0, 0, budget), 0) << budget;
        const std::string file = pvWideToUtf8(out.wstr());
        EXPECT_EQ(file.rfind(m_temp.path().substr(0, m_temp.path().rfind('/')), 0), 0u) << file;
        PvCxPicture copy;
        ASSERT_EQ(copy.loadPic(out, true, false), 0) << file;
        EXPECT_LE(copy.width() * copy.height(), budget);
        EXPECT_EQ(copy.imageType(), 6);
        if (budget == 5000) {
            // The proportions hold: 141 × 35 of 400 × 100.
            EXPECT_EQ(copy.width(), 141);
            EXPECT_EQ(copy.height(), 35);
            EXPECT_NEAR(copy.getPixelColor(0, 0, false).rgbRed, 0, 3);
            EXPECT_NEAR(copy.getPixelColor(0, 34, false).rgbGreen, 97, 4);
        }
        if (budget == 100000) {
            EXPECT_EQ(copy.width(), 400); // never larger than the file
        }
        FyString second;
        ASSERT_NE(picture.createLowDPIImageFile(second, wide(path), 0, 0, budget), 0);
        EXPECT_NE(second, out); // each copy gets a name of its own
        (void)::unlink(file.c_str());
        (void)::unlink(pvWideToUtf8(second.wstr()).c_str());
    }
    FyString out = L"x";
    EXPECT_EQ(picture.createLowDPIImageFile(out, wide(path), 0, 0, 0), 0);
    EXPECT_TRUE(out.empty());
}

// The buffer form paints the window of the buffer, y up from its bottom edge, with the picture
// placed on origin (lower-left), u (lower-right) and v (upper-left).
TEST_F(PvCxPictureTest, TheBufferFormPaintsTheWindowWithYUp)
{
    const std::string path = m_temp.file("small.png");
    ASSERT_TRUE(writeImage(path, "PNG", 4, 2, 3, cxPixel));
    PvCxPicture picture;
    ASSERT_EQ(picture.loadPic(wide(path), true, false), 0);
    constexpr int kW = 8;
    constexpr int kH = 5;
    std::vector<std::uint8_t> pixels(kW * kH * 4, 0xAB);
    Fyil::ImageBuf buffer;
    buffer.width = kW;
    buffer.height = kH;
    buffer.bytesPerPixel = 4;
    buffer.stride = kW * 4;
    buffer.pixels = pixels.data();
    auto at = [&](int x, int yUp) {
        std::uint32_t v = 0;
        std::memcpy(&v, pixels.data() + (std::size_t(kH - 1 - yUp) * kW + x) * 4, 4);
        return v;
    };
    // The picture covers x 1 … 4, y 1 … 2; the window is x 0 … 3, y 0 … 4.
    ASSERT_EQ(picture.reSample(false, false, buffer, 4, 5, 0, 0, KtGePoint2d(1, 1),
                               KtGePoint2d(5, 1), KtGePoint2d(1, 3), nullptr, 50, 50, 0, 1),
              0);
    auto colour = [](int x, int y) {
        return (std::uint32_t(cxPixel(x, y, 0)) << 16) | (std::uint32_t(cxPixel(x, y, 1)) << 8)
               | cxPixel(x, y, 2);
    };
    EXPECT_EQ(at(1, 2), colour(0, 0)); // the picture's top row is the upper one
    EXPECT_EQ(at(1, 1), colour(0, 1));
    EXPECT_EQ(at(3, 1), colour(2, 1));
    EXPECT_EQ(at(4, 1), 0xABABABABu); // right of the window
    EXPECT_EQ(at(0, 1), 0xABABABABu); // left of the picture
    EXPECT_EQ(at(1, 3), 0xABABABABu); // above it
    // A window past the buffer is limited to it; a buffer without pixels or a degenerate
    // placement answers 3.
    EXPECT_EQ(picture.reSample(false, false, buffer, 1000, 1000, -50, -50, KtGePoint2d(1, 1),
                               KtGePoint2d(5, 1), KtGePoint2d(1, 3), nullptr, 50, 50, 0, 1),
              0);
    EXPECT_EQ(at(4, 1), colour(3, 1));
    Fyil::ImageBuf none = buffer;
    none.pixels = nullptr;
    EXPECT_EQ(picture.reSample(false, false, none, 4, 5, 0, 0, KtGePoint2d(1, 1), KtGePoint2d(5, 1),
                               KtGePoint2d(1, 3), nullptr, 50, 50, 0, 1),
              3);
    EXPECT_EQ(picture.reSample(false, false, buffer, 4, 5, 0, 0, KtGePoint2d(1, 1),
                               KtGePoint2d(5, 1), KtGePoint2d(9, 1), nullptr, 50, 50, 0, 1),
              3);
}

TEST_F(PvCxPictureTest, PaletteFilesKeepTheirEntriesAndIndices)
{
    const std::string path = m_temp.file("palette.tif");
    const std::vector<std::uint32_t> entries = {0x102030, 0xA0B0C0, 0xFF0000, 0x00FF00};
    ASSERT_TRUE(writeImage(
            path, "GTiff", 6, 2, 1, [](int x, int, int) { return std::uint8_t(x % 4); }, entries));
    PvCxPicture picture;
    ASSERT_EQ(picture.loadPic(wide(path), true, false), 0);
    ASSERT_GE(picture.getPaletteSize(), 4u);
    ASSERT_LE(picture.getPaletteSize(), 256u);
    const tagRGBQUAD *palette = picture.getPalette();
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(quadValue(palette[1]), 0xA0B0C0u);
    EXPECT_EQ(picture.getPixelIndex(5, 0), 1);
    EXPECT_EQ(quadValue(picture.getPixelColor(5, 0, false)), 0xA0B0C0u);
    // A new palette repaints the pixels of its indices.
    std::vector<tagRGBQUAD> other(4);
    other[1].rgbRed = 7;
    picture.setPalette(other.data(), 4);
    EXPECT_EQ(quadValue(picture.getPixelColor(5, 0, false)), 0x070000u);
    // Reduced to 1 bit through a black-and-white palette.
    tagRGBQUAD bw[2] = {{0, 0, 0, 0}, {255, 255, 255, 0}};
    ASSERT_TRUE(picture.decreaseBpp(1, false, bw, 2));
    EXPECT_EQ(picture.colorDepth(), 1);
    EXPECT_EQ(picture.getPaletteSize(), 2u);
    EXPECT_FALSE(picture.decreaseBpp(9, false, nullptr, 0));
}

TEST_F(PvCxPictureTest, TheModuleByNameMakesPicturesFromFilesAndBytes)
{
    char self[4096] = {0};
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(length, 0);
    std::string folder(self, std::size_t(length));
    folder.resize(folder.rfind('/'));
    HMODULE module = LoadLibrary(pvUtf8ToWide((folder + "/PvCxImage.dll").c_str()).c_str());
    ASSERT_NE(module, nullptr);
    auto proc = reinterpret_cast<PvGetRasterImageFactoryProc>(
            GetProcAddress(module, "getRasterImageFactory"));
    ASSERT_NE(proc, nullptr);
    PvRasterImageFactory *factory = proc();
    ASSERT_NE(factory, nullptr);
    EXPECT_EQ(proc(), factory);

    const std::string path = m_temp.file("bytes.png");
    ASSERT_TRUE(writeImage(path, "PNG", 9, 7, 4, cxPixel));
    Fyil::Image *image = factory->CreateImage(0u);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->componentType(), 1);
    EXPECT_EQ(image->loadPic(wide(path), true, false), 0);
    EXPECT_EQ(image->colorDepth(), 32);
    factory->DestoryImage(image);
    EXPECT_EQ(image, nullptr);

    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    Fyil::Image *decoded = factory->CreateImage(bytes.data(), long(bytes.size()), 0);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->width(), 9);
    EXPECT_EQ(quadValue(decoded->getPixelColor(3, 2, true)), 0xC5030205u);
    factory->DestoryImage(decoded);
    bytes.resize(20);
    EXPECT_EQ(factory->CreateImage(bytes.data(), long(bytes.size()), 0), nullptr);
    EXPECT_EQ(factory->CreateImage(nullptr, 10, 0), nullptr);
}
