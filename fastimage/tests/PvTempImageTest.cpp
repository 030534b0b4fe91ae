// The dataset wrapper, thumbnails and the reduced in-memory copies of an image.

#include "PvTempImage.h"

#include "PvCrtShims.h"
#include "PvDbGdalImage.h"
#include "PvFastImageTestSupport.h"

#include <cstring>
#include <memory>
#include <vector>

using namespace PvFastImageTest;

namespace {

// A GDAL handle is a void pointer, so the smart pointer needs this deleter to close it. The tests
// declare the dataset after the temporary folder, so it is closed before the folder object is
// destroyed.
struct DatasetCloser
{
    void operator()(void *dataset) const
    {
        if (dataset)
            GDALClose(dataset);
    }
};

using Dataset = std::unique_ptr<void, DatasetCloser>;

// A file that cannot be opened gives an empty pointer, which the tests check before they go on.
Dataset openFile(const std::string &path)
{
    return Dataset(GDALOpen(path.c_str(), GA_ReadOnly));
}

// Pixel blocks and palettes handed out by the image code are released with free, so the default
// deleter of unique_ptr would be the wrong one for them.
struct PixelsFreer
{
    void operator()(void *block) const { std::free(block); }
};

using Block = std::unique_ptr<std::uint8_t, PixelsFreer>;
using PaletteBlock = std::unique_ptr<ColorPalette, PixelsFreer>;

} // namespace

TEST(MGdal, PaletteSizeAndLayoutOfFiles)
{
    TempFolder folder;
    const std::string grey = folder.file("grey.tif");
    const std::string rgb = folder.file("rgb.tif");
    const std::string name = folder.file("\xC3\xA4rger.png");
    ASSERT_TRUE(writeImage(grey, "GTiff", 8, 4, 1, rampPixels(), {}, true));
    ASSERT_TRUE(writeImage(rgb, "GTiff", 8, 4, 3, rampPixels()));
    ASSERT_TRUE(writeImage(name, "PNG", 8, 4, 4, rampPixels()));

    // One wrapper is reused for all the files. It is closed before each new load so that nothing
    // of the previous file remains.
    MGdal image;
    ASSERT_TRUE(image.LoadImage(grey.c_str()));
    EXPECT_EQ(image.GetImageType(), kPvImageGrey);
    EXPECT_EQ(image.GetPalSize(), 1036);
    EXPECT_EQ(image.GetPerPixelByte(), 1);
    // The size is width * height * bytes per pixel: 8 * 4 * 1 = 32 here and 8 * 4 * 3 = 96 for the
    // RGB file. Both row lengths are already multiples of 4, so these numbers say nothing about
    // row padding.
    EXPECT_EQ(image.GetImageSize(), 32u);
    image.Close();
    EXPECT_EQ(image.dataset(), nullptr);

    ASSERT_TRUE(image.LoadImage(rgb.c_str()));
    EXPECT_EQ(image.GetImageType(), kPvImageRGB);
    EXPECT_EQ(image.GetPalSize(), 0);
    EXPECT_EQ(image.GetImageSize(), 96u);
    EXPECT_EQ(image.GetOverviewCount(), 0);
    image.Close();

    // The wide name reaches the file system as UTF-8.
    ASSERT_TRUE(image.LoadImage(pvUtf8ToWide(name.c_str()).c_str()));
    EXPECT_EQ(image.GetImageType(), kPvImageRGBA);
    EXPECT_EQ(image.GetPerPixelByte(), 4);
    image.Close();

    // After a failed load the wrapper answers like one without a dataset: a null handle, no type
    // and no palette.
    EXPECT_FALSE(image.LoadImage(folder.file("missing.tif").c_str()));
    EXPECT_EQ(image.dataset(), nullptr);
    EXPECT_EQ(image.GetImageType(), kPvImageNone);
    EXPECT_EQ(image.GetPalSize(), 0);
}

TEST(MGdal, ReadsWindowsInBitmapByteOrder)
{
    TempFolder folder;
    const std::string rgb = folder.file("rgb.tif");
    ASSERT_TRUE(writeImage(rgb, "GTiff", 20, 10, 3, rampPixels()));
    MGdal image;
    ASSERT_TRUE(image.LoadImage(rgb.c_str()));

    // A null pointer asks RasterIO to allocate the block, which then belongs to the caller. A
    // pointer that is not null is taken as the caller's own buffer.
    std::uint8_t *pixels = nullptr;
    int width = 5, height = 3;
    ASSERT_EQ(image.RasterIO(4, 2, 5, 3, pixels, width, height), kPvImageRGB);
    Block block(pixels);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(width, 5);
    EXPECT_EQ(height, 3);
    const std::size_t stride = 16; // 15 bytes padded to 4
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) {
            // The ramp stores x in red, y in green and x + y in blue, and a bitmap row keeps blue
            // first. For x = 1, y = 2 in the window the file pixel is (5, 4), so the bytes are 9,
            // 4 and 5.
            const std::uint8_t *p = pixels + std::size_t(y) * stride + std::size_t(x) * 3;
            EXPECT_EQ(p[0], 4 + x + 2 + y) << x << "," << y; // blue
            EXPECT_EQ(p[1], 2 + y);                          // green
            EXPECT_EQ(p[2], 4 + x);                          // red
        }
    }

    // Windows outside the image and sizes that do not fit a buffer fail without reading.
    struct Case
    {
        const char *name;
        int x, y, w, h, outW, outH;
    };

    // The first window ends at column 16 + 5 = 21 of 20. In the last two cases the window is valid
    // and only the output is too large: 2,000,000,000 * 3 bytes exceed a 32-bit stride, and
    // 300,000 * 100,000 bytes exceed a 32-bit block although the stride alone would fit.
    const Case failures[] = {
            {"past the right edge", 16, 0, 5, 1, 5, 1},
            {"negative corner", -1, 0, 5, 1, 5, 1},
            {"empty output", 0, 0, 5, 1, 0, 1},
            {"stride beyond 32 bits", 0, 0, 20, 10, 2000000000, 1},
            {"block beyond 32 bits", 0, 0, 20, 10, 100000, 100000},
    };
    for (const Case &c : failures) {
        SCOPED_TRACE(c.name);
        std::uint8_t *none = nullptr;
        // The output sizes are passed as variables the call may change, so each case works on its
        // own copies.
        int outW = c.outW, outH = c.outH;
        EXPECT_EQ(image.RasterIO(c.x, c.y, c.w, c.h, none, outW, outH), -1);
        EXPECT_EQ(none, nullptr);
    }
    image.Close();
}

TEST(MGdal, OverviewReadsStayInsideTheCallersBuffer)
{
    TempFolder folder;
    const std::string path = folder.file("pyramid.tif");
    // Factors 2, 4 and 8 give overviews of 5000, 2500 and 1250 pixels a side, the last being the
    // one the reads below are compared with.
    ASSERT_TRUE(writeSparseImage(path, 10000, 10000, 1, {2, 4, 8}));
    MGdal image;
    ASSERT_TRUE(image.LoadImage(path.c_str()));
    ASSERT_EQ(image.GetOverviewCount(), 3);

    // The 1250-pixel overview is read at its own size when that is the size asked for...
    std::uint8_t *pixels = nullptr;
    int width = 1250, height = 1250;
    ASSERT_EQ(image.RasterIO(0, 0, 10000, 10000, pixels, width, height), kPvImageGrey);
    std::free(pixels);
    EXPECT_EQ(width, 1250);
    EXPECT_EQ(height, 1250);

    // ...and into the caller's smaller buffer when less is asked for.
    std::vector<std::uint8_t> buffer(1000 * 1000, 0xEE);
    // The buffer has room for exactly 1000 rows of 1000 bytes; 1000 is a multiple of 4, so no
    // padding is added. Writing the 1250-pixel overview at its own size would need 1,562,500 bytes
    // and run past the end.
    pixels = buffer.data();
    width = 1000;
    height = 1000;
    ASSERT_EQ(image.RasterIO(0, 0, 10000, 10000, pixels, width, height), kPvImageGrey);
    EXPECT_EQ(pixels, buffer.data());
    EXPECT_EQ(width, 1000);
    EXPECT_EQ(height, 1000);
    // The buffer was filled with 0xEE and the sparse image reads as 0, so a zero in the last byte
    // shows that the read reached the end of the buffer.
    EXPECT_EQ(buffer.back(), 0);
    image.Close();
}

TEST(PvTempImage, PaletteOfMoreThan256EntriesIsClamped)
{
    // The pixel x + 16 * y takes each value from 0 to 255 once, while the color table has 300
    // entries, more than an 8-bit pixel can address.
    GDALDatasetH dataset = memoryImage(16, 16, 1, GCI_PaletteIndex, 300,
                                       [](int x, int y, int) { return std::uint8_t(x + 16 * y); });
    ASSERT_NE(dataset, nullptr);
    MGdal wrapper;
    wrapper.setDataset(dataset);
    // This is the same size as for a plain grey image: the palette is sized for 256 entries,
    // whatever the length of the table.
    EXPECT_EQ(wrapper.GetPalSize(), 1036);

    ColorPalette *palette = nullptr;
    PvTempImage::CreatePalette(dataset, palette, kPvImagePalette);
    PaletteBlock owner(palette);
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(palette->Flags, 0u);
    EXPECT_EQ(palette->Count, 256u);
    // Entries are opaque, with 0xFF in the top byte. The table used here gives entry i the grey
    // value i, so 7 becomes 0xFF070707, and 255 is the last entry that survives the clamp.
    EXPECT_EQ(colorPaletteEntries(palette)[255], 0xFFFFFFFFu);
    EXPECT_EQ(colorPaletteEntries(palette)[7], 0xFF070707u);

    std::unique_ptr<PvTempImage> thumbnail(
            PvTempImage::CreateThumbnail(dataset, FyString(L"memory"), 16, 16));
    ASSERT_EQ(thumbnail->type(), kPvImagePalette);
    ColorPalette *copy = nullptr;
    // The palette comes back as a new block that the caller frees, apart from the one the
    // thumbnail holds.
    thumbnail->GetPaletteCopy(copy);
    PaletteBlock copyOwner(copy);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Count, 256u);
    EXPECT_EQ(std::memcmp(copy, thumbnail->imageBuf().palette, colorPaletteBytes(256)), 0);
    GDALClose(dataset);
}

TEST(PvTempImage, GreyPaletteAndNoneForColour)
{
    ColorPalette *palette = nullptr;
    // A grey palette is computed and not read from the image, so no dataset is needed. Its Flags
    // value is 2, where a palette taken from a color table has 0.
    PvTempImage::CreatePalette(nullptr, palette, kPvImageGrey);
    PaletteBlock owner(palette);
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(palette->Flags, 2u);
    EXPECT_EQ(palette->Count, 256u);
    EXPECT_EQ(colorPaletteEntries(palette)[0], 0xFF000000u);
    EXPECT_EQ(colorPaletteEntries(palette)[0x80], 0xFF808080u);

    // The pointer starts with a meaningless value that is not null, so the check proves that the
    // call itself sets it to null for color images. It is never dereferenced.
    ColorPalette *none = reinterpret_cast<ColorPalette *>(&owner);
    PvTempImage::CreatePalette(nullptr, none, kPvImageRGB);
    EXPECT_EQ(none, nullptr);
}

TEST(PvTempImage, ThumbnailOfALargeFileWithoutOverviews)
{
    TempFolder folder;
    const std::string path = folder.file("large.tif");
    ASSERT_TRUE(writeSparseImage(path, 10000, 10000, 1));
    Dataset dataset = openFile(path);
    ASSERT_TRUE(dataset);

    // k = trunc(sqrt(10^8 / (400 * 400 * 16))) = 6, reduction 2 * 8.
    std::unique_ptr<PvTempImage> thumbnail(
            PvTempImage::CreateThumbnail(dataset.get(), FyString(L"large.tif"), 400, 400));
    ASSERT_NE(thumbnail, nullptr);
    EXPECT_EQ(thumbnail->type(), kPvImageGrey);
    // 10000 / 16 = 625 pixels a side, and each row of 625 bytes is padded to the next multiple of
    // 4, which is 628. The copy is larger than the 400 x 400 asked for, so callers must take the
    // size from the buffer.
    EXPECT_EQ(thumbnail->imageBuf().width, 625u);
    EXPECT_EQ(thumbnail->imageBuf().height, 625u);
    EXPECT_EQ(thumbnail->imageBuf().stride, 628u);
    EXPECT_EQ(thumbnail->imageBuf().bytesPerPixel, 1u);
    EXPECT_EQ(thumbnail->level(), 16);
    ASSERT_NE(thumbnail->imageBuf().palette, nullptr);
    EXPECT_EQ(thumbnail->imageBuf().palette->Count, 256u);
}

TEST(PvTempImage, ThumbnailReadsTheOverviewNearestItsSize)
{
    TempFolder folder;
    const std::string path = folder.file("pyramid.tif");
    ASSERT_TRUE(writeSparseImage(path, 10000, 10000, 1, {2, 4, 8}));
    Dataset dataset = openFile(path);
    ASSERT_TRUE(dataset);
    ASSERT_EQ(GDALGetOverviewCount(GDALGetRasterBand(dataset.get(), 1)), 3);

    // Ratios 25, 12.5, 6.25 and 3.125: the last is nearest 1.6.
    std::unique_ptr<PvTempImage> thumbnail(
            PvTempImage::CreateThumbnail(dataset.get(), FyString(L"pyramid.tif"), 400, 400));
    // The chosen overview is taken at its own size and is not scaled down to 400, so the level is
    // 10000 / 1250 = 8. The same image without overviews gave 625 pixels and level 16.
    EXPECT_EQ(thumbnail->type(), kPvImageGrey);
    EXPECT_EQ(thumbnail->imageBuf().width, 1250u);
    EXPECT_EQ(thumbnail->imageBuf().height, 1250u);
    EXPECT_EQ(thumbnail->level(), 8);
}

TEST(PvTempImage, ThumbnailThatCannotBeReadHasTypeMinusOne)
{
    TempFolder folder;
    const std::string path = folder.file("huge.tif");
    // 100,000 x 100,000 RGB asked in full: 3 * 10^10 bytes do not fit a buffer.
    ASSERT_TRUE(writeSparseImage(path, 100000, 100000, 3));
    Dataset dataset = openFile(path);
    ASSERT_TRUE(dataset);
    std::unique_ptr<PvTempImage> huge(
            PvTempImage::CreateThumbnail(dataset.get(), FyString(L"huge.tif"), 100000, 100000));
    // The factory returns an object even when nothing could be read, and a null dataset is treated
    // the same way. Callers have to test for type -1, since a null check on the pointer would tell
    // them nothing.
    ASSERT_NE(huge, nullptr);
    EXPECT_EQ(huge->type(), -1);
    EXPECT_EQ(huge->imageBuf().pixels, nullptr);
    EXPECT_EQ(huge->imageBuf().width, 0u);

    std::unique_ptr<PvTempImage> none(PvTempImage::CreateThumbnail(nullptr, FyString(), 4, 4));
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->type(), -1);
}

TEST(PvTempImage, StatusOfFiles)
{
    TempFolder folder;
    const std::string png = folder.file("small.png");
    ASSERT_TRUE(writeImage(png, "PNG", 64, 64, 3, rampPixels()));
    {
        // Overviews of a read-only PNG go to a ".ovr" file beside it.
        Dataset dataset = openFile(png);
        ASSERT_TRUE(dataset);
        // The dataset lives in a block of its own so that it is closed, and its overview file
        // complete, before the PNG is opened again below.
        int factor = 2;
        ASSERT_EQ(GDALBuildOverviews(dataset.get(), "NEAREST", 1, &factor, 0, nullptr, nullptr,
                                     nullptr),
                  CE_None);
    }
    const std::string grey = folder.file("grey.tif");
    ASSERT_TRUE(writeImage(grey, "GTiff", 64, 64, 1, rampPixels(), {}, true));
    const std::string bitonal = folder.file("bitonal.tif");
    // The pixels alternate between the two palette entries and are stored with one bit each, which
    // sets this file apart from the small grey one of the same size.
    ASSERT_TRUE(writeImage(bitonal, "GTiff", 64, 64, 1,
                           [](int x, int, int) { return std::uint8_t(x & 1); },
                           {0x000000, 0xFFFFFF}, false, {"NBITS=1"}));
    const std::string large = folder.file("large.tif");
    ASSERT_TRUE(writeSparseImage(large, 10000, 10000, 1));
    const std::string pyramid = folder.file("pyramid.tif");
    ASSERT_TRUE(writeSparseImage(pyramid, 10000, 10000, 1, {2, 4, 8}));

    struct Case
    {
        const char *name;
        std::string path;
        unsigned expected;
        int lowScale;
    };

    // For the 64-pixel files the low scale is 1, as they are far below the 4000 asked for. For the
    // large ones 10000 / 4000 = 2.5 comes out as 4, the next power of two. Overviews change the
    // status of the large file from 5 to 14 but leave its low scale alone.
    const Case cases[] = {
            {"PNG with overviews", png, 16u, 1},
            {"small grey", grey, 6u, 1},
            {"small bitonal", bitonal, 5u, 1},
            {"large grey without overviews", large, 5u, 4},
            {"large grey with overviews", pyramid, 14u, 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Dataset dataset = openFile(c.path);
        ASSERT_TRUE(dataset);
        EXPECT_EQ(PvTempImage::StatusJudgement(dataset.get(), 4000, 4000), c.expected);
        EXPECT_EQ(PvTempImage::CalLevelLowScale(dataset.get(), 4000, 4000), c.lowScale);
    }
    EXPECT_EQ(PvTempImage::StatusJudgement(nullptr, 4000, 4000), 0u);
    // No dataset gives 0, which none of the real files gives, so it can be told from a scale of 1.
    EXPECT_EQ(PvTempImage::CalLevelLowScale(nullptr, 4000, 4000), 0);
}

TEST(PvTempImage, RasterIOReadsTheCopyAtTheRequestedReduction)
{
    TempFolder folder;
    const std::string path = folder.file("ramp.tif");
    ASSERT_TRUE(writeImage(path, "GTiff", 256, 256, 3, rampPixels()));
    Dataset dataset = openFile(path);
    ASSERT_TRUE(dataset);
    // k = trunc(sqrt(65536 / (32 * 32 * 16))) = 2: a 64 x 64 copy at level 4.
    std::unique_ptr<PvTempImage> copy(
            PvTempImage::CreateThumbnail(dataset.get(), FyString(L"ramp.tif"), 32, 32));
    ASSERT_EQ(copy->type(), kPvImageRGB);
    ASSERT_EQ(copy->level(), 4);
    ASSERT_EQ(copy->imageBuf().width, 64u);
    const Fyil::ImageBuf &buf = copy->imageBuf();
    // Finds a pixel inside the copy, using the stride of the buffer because rows may be padded.
    auto copyPixel = [&](int x, int y) {
        return buf.pixels + std::size_t(y) * buf.stride + std::size_t(x) * 3;
    };

    struct Case
    {
        const char *name;
        int outW, outH;
        int expectedW, expectedH;
        int step; // in copy pixels
    };

    // The window of 128 x 64 file pixels covers 32 x 16 pixels of the level 4 copy. Asking for 16
    // or for 500 columns both returns the 32 that are there, the finest the copy can give. Asking
    // for 8 columns reads every second pixel and returns 16. The requested size is therefore a
    // hint, and the result may be larger or smaller.
    const Case cases[] = {
            {"at the copy's level", 16, 8, 32, 16, 1},  // reduction 4 = level
            {"twice the copy's level", 8, 4, 16, 8, 2}, // reduction 8
            {"larger than the window", 500, 500, 32, 16, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::uint8_t *pixels = nullptr;
        // The palette pointer starts out as a meaningless address so that the null check after the
        // read shows it was reset for an RGB copy.
        ColorPalette *palette = reinterpret_cast<ColorPalette *>(&pixels);
        int outW = c.outW, outH = c.outH;
        ASSERT_EQ(copy->RasterIO(40, 80, 128, 64, pixels, outW, outH, palette), kPvImageRGB);
        Block owner(pixels);
        EXPECT_EQ(palette, nullptr);
        ASSERT_EQ(outW, c.expectedW);
        ASSERT_EQ(outH, c.expectedH);
        const std::size_t stride = (std::size_t(outW) * 3 + 3) / 4 * 4;
        for (int y = 0; y < outH; ++y) {
            for (int x = 0; x < outW; ++x) {
                // The window's corner (40, 80) in file pixels lies at (10, 20) in the copy, as
                // both coordinates are divided by the level 4. From there one step in the result
                // is c.step pixels in the copy.
                const std::uint8_t *expected = copyPixel(10 + x * c.step, 20 + y * c.step);
                ASSERT_EQ(std::memcmp(pixels + std::size_t(y) * stride + std::size_t(x) * 3,
                                      expected, 3),
                          0)
                        << x << "," << y;
            }
        }
    }
    // The copy is the file read by nearest pixel: its (10, 20) is the file's (42, 82).
    EXPECT_EQ(copyPixel(10, 20)[2], 42);
    EXPECT_EQ(copyPixel(10, 20)[1], 82);

    std::uint8_t *none = nullptr;
    ColorPalette *palette = nullptr;
    int outW = 4, outH = 4;
    // Column 256 is the first one past the right edge of the image, so the window holds nothing to
    // read. The call returns -1 and allocates no block.
    EXPECT_EQ(copy->RasterIO(256, 0, 8, 8, none, outW, outH, palette), -1);
    EXPECT_EQ(none, nullptr);
    // The copy keeps its own pixels after a read.
    EXPECT_NE(copy->imageBuf().pixels, nullptr);
}

TEST(PvTempImage, RasterIOOfAnIndexedCopyCopiesItsPalette)
{
    TempFolder folder;
    const std::string path = folder.file("grey.tif");
    ASSERT_TRUE(writeImage(
            path, "GTiff", 64, 64, 1, [](int x, int y, int) { return std::uint8_t(x + y); }, {},
            true));
    Dataset dataset = openFile(path);
    std::unique_ptr<PvTempImage> copy(
            PvTempImage::CreateThumbnail(dataset.get(), FyString(L"grey.tif"), 64, 64));
    ASSERT_EQ(copy->type(), kPvImageGrey);
    ASSERT_EQ(copy->level(), 1);

    // Small indexed copies are not reduced: the whole window comes back.
    std::uint8_t *pixels = nullptr;
    ColorPalette *palette = nullptr;
    int outW = 16, outH = 16;
    // The caller asks for 16 x 16 and gets 64 x 64, so the block must be walked with the sizes
    // written back and not with the ones passed in.
    ASSERT_EQ(copy->RasterIO(0, 0, 64, 64, pixels, outW, outH, palette), kPvImageGrey);
    Block owner(pixels);
    PaletteBlock paletteOwner(palette);
    EXPECT_EQ(outW, 64);
    EXPECT_EQ(outH, 64);
    // The pixel at column 5, row 3 holds 5 + 3 = 8. The row length of 64 bytes needs no padding.
    EXPECT_EQ(pixels[std::size_t(3) * 64 + 5], 8);
    ASSERT_NE(palette, nullptr);
    // The palette is a separate block with the same content. The caller frees it, and the copy's
    // own palette stays in place.
    EXPECT_NE(palette, copy->imageBuf().palette);
    EXPECT_EQ(std::memcmp(palette, copy->imageBuf().palette, colorPaletteBytes(256)), 0);
}

TEST(PvTempImage, ClipImageBufCopiesTheWindow)
{
    TempFolder folder;
    const std::string path = folder.file("ramp.tif");
    ASSERT_TRUE(writeImage(path, "GTiff", 20, 10, 3, rampPixels()));
    Dataset dataset = openFile(path);
    std::unique_ptr<PvTempImage> copy(
            PvTempImage::CreateThumbnail(dataset.get(), FyString(L"ramp.tif"), 20, 10));
    ASSERT_EQ(copy->level(), 1);
    const Fyil::ImageBuf &source = copy->imageBuf();

    Fyil::ImageBuf out;
    // The window starts at column 2, row 3, so each output row comes from 2 * 3 = 6 bytes into a
    // source row and takes 5 * 3 = 15 bytes, padded to a stride of 16.
    PvTempImage::ClipImageBuf(out, source, 2, 3, 5, 4);
    Block owner(out.pixels);
    ASSERT_NE(out.pixels, nullptr);
    EXPECT_EQ(out.width, 5u);
    EXPECT_EQ(out.height, 4u);
    EXPECT_EQ(out.bytesPerPixel, 3u);
    EXPECT_EQ(out.stride, 16u);
    // Only the pixels are new. The palette pointer is shared with the source, so the result must
    // not free it, and for that reason only the pixels get an owner here.
    EXPECT_EQ(out.palette, source.palette);
    for (int y = 0; y < 4; ++y)
        EXPECT_EQ(std::memcmp(out.pixels + std::size_t(y) * 16,
                              source.pixels + std::size_t(3 + y) * source.stride + 6, 15),
                  0);

    Fyil::ImageBuf outside;
    // The window would end at column 18 + 5 = 23 of 20. It is refused as a whole and not cut to
    // the edge, and the output stays empty.
    PvTempImage::ClipImageBuf(outside, source, 18, 0, 5, 4);
    EXPECT_EQ(outside.pixels, nullptr);
    EXPECT_EQ(outside.width, 0u);
}

namespace {
// The progress handler is a plain function that gets only a percentage, so the reports it collects
// need a variable outside the test.
std::vector<int> g_progress;

unsigned recordProgress(int percent)
{
    g_progress.push_back(percent);
    return 0;
}
} // namespace

TEST(PvTempImage, CreateOverviewImageReadsTheWholeImageIntoTheRecord)
{
    TempFolder folder;
    const std::string path = folder.file("ramp.tif");
    ASSERT_TRUE(writeImage(path, "GTiff", 20, 10, 1, rampPixels(), {}, true));
    Dataset dataset = openFile(path);
    ASSERT_TRUE(dataset);

    g_progress.clear();
    // The handler is a static member shared by all images, so the previous one is saved and put
    // back. The check in between is an EXPECT and not an ASSERT: an early return would leave the
    // test's handler installed for later tests.
    const Fyil::Image::ProgressHandler previous = PvDbGdalImage::m_pProgressHandler;
    PvDbGdalImage::m_pProgressHandler = recordProgress;
    Fyil::ImageBuf record;
    // Width and height are input and set the size of the copy. The call fills in the pixels,
    // stride and palette, and the caller has to free the two blocks.
    record.width = 10;
    record.height = 5;
    EXPECT_TRUE(PvTempImage::CreateOverviewImage(dataset.get(), FyString(), 2, &record));
    PvDbGdalImage::m_pProgressHandler = previous;
    Block pixels(record.pixels);
    PaletteBlock palette(record.palette);
    // The reports are compared in the order they arrive, 70 before 10, so the percentages do not
    // rise steadily.
    EXPECT_EQ(g_progress, (std::vector<int>{70, 10}));
    ASSERT_NE(record.pixels, nullptr);
    EXPECT_EQ(record.stride, 12u);
    EXPECT_EQ(record.bytesPerPixel, 1u);
    ASSERT_NE(record.palette, nullptr);
    EXPECT_EQ(record.palette->Flags, 2u);
    // Nearest pixel of every second column and row.
    EXPECT_EQ(record.pixels[std::size_t(2) * 12 + 3], 7);

    // A lent block is filled and dropped from the record.
    std::vector<std::uint8_t> lent(12 * 5, 0xEE);
    Fyil::ImageBuf borrowed;
    borrowed.width = 10;
    borrowed.height = 5;
    borrowed.pixels = lent.data();
    EXPECT_TRUE(PvTempImage::CreateOverviewImage(dataset.get(), FyString(), 1, &borrowed));
    PaletteBlock borrowedPalette(borrowed.palette);
    // With the pointer cleared, the record cannot lead anyone to free memory that belongs to the
    // vector. The palette is still allocated by the call and needs its owner.
    EXPECT_EQ(borrowed.pixels, nullptr);
    // The third argument is 1 here and was 2 above, yet the same pixel is read: the reduction
    // follows from the size in the record.
    EXPECT_EQ(lent[std::size_t(2) * 12 + 3], 7);

    Fyil::ImageBuf empty;
    // A third argument of 0, a missing record and a record without width and height are each
    // refused with false.
    EXPECT_FALSE(PvTempImage::CreateOverviewImage(dataset.get(), FyString(), 0, &record));
    EXPECT_FALSE(PvTempImage::CreateOverviewImage(dataset.get(), FyString(), 1, nullptr));
    EXPECT_FALSE(PvTempImage::CreateOverviewImage(dataset.get(), FyString(), 1, &empty));
}
