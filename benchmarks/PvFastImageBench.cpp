// reSample of a 10,000 × 10,000 GTiff with overviews into a 1920 × 1080 buffer, at full extents
// and at 1:1, against a bare GDALDatasetRasterIO of the same window plus QPainter::drawImage.
#include "PvDbGdalImage.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cpl_conv.h>
#include <cstdint>
#include <cstdlib>
#include <gdal.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace PvFastImageBench {

// One side in pixels. At three bytes a pixel the image holds 300,000,000 bytes uncompressed, more
// than the block cache that setUpGdal allows.
constexpr int kSize = 10000;
constexpr int kOutWidth = 1920;
constexpr int kOutHeight = 1080;

// Gradients under a few discs and stripes, so that compression and overviews see real content.
void fillRows(std::vector<std::uint8_t> &rows, int y0, int count)
{
    // The buffer's first row is image row y0, and rows follow each other without padding, so the
    // caller's vector must hold at least count * 30,000 bytes.
    for (int dy = 0; dy < count; ++dy) {
        const int y = y0 + dy;
        std::uint8_t *row = rows.data() + std::size_t(dy) * kSize * 3;
        for (int x = 0; x < kSize; ++x) {
            // The product comes before the division because x / kSize alone would be 0 in each
            // column. Column 5000 gives 127 and the last one, 9999, gives 254.
            std::uint8_t r = std::uint8_t(x * 255 / kSize);
            std::uint8_t g = std::uint8_t(y * 255 / kSize);
            // The parity of the two cell numbers makes a checkerboard of 97 × 131 pixel cells:
            // (100, 0) gives 1 ^ 0, hence 200, while (100, 131) gives 1 ^ 1, hence 40.
            std::uint8_t b = std::uint8_t(((x / 97) ^ (y / 131)) & 1 ? 200 : 40);
            // The remainder repeats every 2500 pixels and the shift puts zero in the middle of
            // each repeat, so disc centres fall at 1250, 3750, 6250 and 8750 on both axes, sixteen
            // in all.
            const int cx = (x % 2500) - 1250;
            const int cy = (y % 2500) - 1250;
            if (cx * cx + cy * cy < 700 * 700) {
                r = std::uint8_t(255 - r);
                b = std::uint8_t((x + y) & 0xFF);
            }
            row[x * 3] = r;
            row[x * 3 + 1] = g;
            row[x * 3 + 2] = b;
        }
    }
}

/// The GTiff (tiled, compressed, with internal overviews), written once into $TMPDIR and removed
/// at exit. The name is never destroyed, so the exit hook can still read it.
const std::string &imagePath()
{
    // The lambda runs on the first call only, and later calls just return the stored name. Holding
    // a reference to a heap string means no destructor is queued for exit.
    static const std::string &path = *new std::string([] {
        const char *base = std::getenv("TMPDIR");
        // An unset and an empty TMPDIR both fall back to /tmp. The process id keeps two runs at
        // the same time from writing one file.
        const std::string file = std::string(base && *base ? base : "/tmp") + "/pvfastimagebench-"
                                 + std::to_string(::getpid()) + ".tif";
        GDALAllRegister();
        const char *options[] = {"TILED=YES",        "COMPRESS=DEFLATE", "ZLEVEL=1",
                                 "INTERLEAVE=PIXEL", "PHOTOMETRIC=RGB",  nullptr};
        GDALDatasetH dataset = GDALCreate(GDALGetDriverByName("GTiff"), file.c_str(), kSize, kSize,
                                          3, GDT_Byte, const_cast<char **>(options));
        if (!dataset)
            std::abort();
        // One strip of 256 rows is reused for the whole image, which keeps memory at 7,680,000
        // bytes. GTiff tiles are 256 rows high by default, so each write completes whole tiles.
        std::vector<std::uint8_t> rows(std::size_t(kSize) * 3 * 256);
        for (int y = 0; y < kSize; y += 256) {
            // 10,000 is no multiple of 256: the last strip starts at row 9984 and has 16 rows.
            const int count = std::min(256, kSize - y);
            fillRows(rows, y, count);
            // The spacings describe packed RGB: 3 bytes to the next pixel, 30,000 to the next row,
            // 1 to the next band. The null band list stands for bands 1 to 3 in order.
            if (GDALDatasetRasterIO(dataset, GF_Write, 0, y, kSize, count, rows.data(), kSize,
                                    count, GDT_Byte, 3, nullptr, 3, GSpacing(kSize) * 3, 1)
                != CE_None)
                std::abort();
        }
        CPLSetConfigOption("COMPRESS_OVERVIEW", "DEFLATE");
        // At full extents 10,000 pixels shrink to 1080, a factor of about 9.3. Level 8 holds 1250
        // pixels a side, the smallest overview that still has at least as many as the output.
        int levels[] = {2, 4, 8, 16, 32};
        if (GDALBuildOverviews(dataset, "AVERAGE", 5, levels, 0, nullptr, nullptr, nullptr)
            != CE_None)
            std::abort();
        // Closing flushes the tiles and overviews still in memory, so it must come before image()
        // or bareDataset() opens the file by name.
        GDALClose(dataset);
        // The hook captures nothing, as atexit takes a plain function pointer. It calls
        // imagePath() again, which by then only returns the finished name.
        std::atexit([] { (void)::unlink(imagePath().c_str()); });
        return file;
    }());
    return path;
}

void setUpGdal()
{
    GDALAllRegister();
    // The value is in bytes, 200 MiB. GDAL reads this option once, when the block cache is first
    // needed, so both callers run setUpGdal before imagePath, whose writes already use the cache.
    CPLSetConfigOption("GDAL_CACHEMAX", "209715200");
}

PvDbGdalImage &image()
{
    static PvDbGdalImage *loaded = [] {
        setUpGdal();
        auto *result = new PvDbGdalImage;
        const std::string &path = imagePath();
        if (result->loadPic(FyString(std::wstring(path.begin(), path.end())), false, false) != 0)
            std::abort();
        return result;
    }();
    return *loaded;
}

GDALDatasetH bareDataset()
{
    // The bare benchmarks share this one handle, opened apart from the one behind image(). It
    // stays open until the process ends.
    static GDALDatasetH dataset = [] {
        setUpGdal();
        GDALDatasetH opened = GDALOpen(imagePath().c_str(), GA_ReadOnly);
        if (!opened)
            std::abort();
        return opened;
    }();
    return dataset;
}

// The frame both sides draw into. buf points into pixels of the same object, so a copied Screen
// would still draw into the original's memory, and pixels must not be resized once buf is set.
struct Screen
{
    Screen() : pixels(std::size_t(kOutWidth) * kOutHeight * 4, 0)
    {
        buf.width = kOutWidth;
        buf.height = kOutHeight;
        buf.bytesPerPixel = 4;
        buf.stride = kOutWidth * 4;
        buf.pixels = pixels.data();
    }

    std::vector<std::uint8_t> pixels;
    Fyil::ImageBuf buf;
};

// The whole image fits the buffer's height; at 1:1 the buffer shows the image's centre.
void placement(bool whole, KtGePoint2d &o, KtGePoint2d &u, KtGePoint2d &v)
{
    // Whole: size 1080 gives o (420, 0), u (1500, 0) and v (420, 1080). At 1:1: size 10,000 gives
    // o (-4040, -4460), so most of the image lies outside the buffer.
    const double size = whole ? kOutHeight : kSize;
    o = KtGePoint2d((kOutWidth - size) / 2, (kOutHeight - size) / 2);
    u = KtGePoint2d(o.x + size, o.y);
    v = KtGePoint2d(o.x, o.y + size);
}

void reSampleInto(benchmark::State &state, bool whole)
{
    // The first call may have to write and load the whole image, so it stays ahead of the timed
    // loop.
    PvDbGdalImage &loaded = image();
    Screen screen;
    KtGePoint2d o, u, v;
    placement(whole, o, u, v);
    for (auto _ : state) {
        const int result = loaded.reSample(true, false, screen.buf, kOutWidth, kOutHeight, 0, 0, o,
                                           u, v, nullptr, 50, 50, 0, 0);
        if (result != 0)
            state.SkipWithError("reSample failed");
        benchmark::DoNotOptimize(screen.pixels.data());
    }
}

void bareInto(benchmark::State &state, bool whole)
{
    GDALDatasetH dataset = bareDataset();
    Screen screen;
    // Full extents: the whole image at 1080 × 1080; 1:1: the 1920 × 1080 window at the centre.
    const int x = whole ? 0 : (kSize - kOutWidth) / 2;
    // (10,000 - 1080) / 2 is 4460 and the column likewise 4040, the same window that placement
    // reaches with its negative origin.
    const int y = whole ? 0 : (kSize - kOutHeight) / 2;
    const int width = whole ? kSize : kOutWidth;
    const int height = whole ? kSize : kOutHeight;
    const int outWidth = whole ? kOutHeight : kOutWidth;
    const int outHeight = kOutHeight;
    // Rounds a row up to a multiple of four bytes. Both widths already fit, 1080 giving 3240 and
    // 1920 giving 5760, but RasterIO and QImage must be told the same stride if a width changes.
    const int stride = (outWidth * 3 + 3) & ~3;
    int bands[] = {1, 2, 3};
    for (auto _ : state) {
        // Allocated anew in each iteration, so the cost of the intermediate buffer is part of the
        // bare time.
        std::uint8_t *pixels =
                static_cast<std::uint8_t *>(std::malloc(std::size_t(stride) * outHeight));
        if (GDALDatasetRasterIO(dataset, GF_Read, x, y, width, height, pixels, outWidth, outHeight,
                                GDT_Byte, 3, bands, 3, stride, 1)
            != CE_None)
            state.SkipWithError("GDALDatasetRasterIO failed");
        {
            // QImage neither copies nor owns this memory. The inner block ends the painter and
            // both images before the pixels are freed.
            QImage source(pixels, outWidth, outHeight, stride, QImage::Format_RGB888);
            QImage target(screen.buf.pixels, kOutWidth, kOutHeight, int(screen.buf.stride),
                          QImage::Format_ARGB32_Premultiplied);
            // Declared after target, so it is destroyed first; a paint device must outlive its
            // painter.
            QPainter painter(&target);
            // The offset is 420 at full extents, matching placement's o.x, and 0 at 1:1.
            painter.drawImage(QPointF((kOutWidth - outWidth) / 2, 0), source);
        }
        std::free(pixels);
        benchmark::DoNotOptimize(screen.pixels.data());
    }
}

void BM_ReSampleFullExtents(benchmark::State &state)
{
    reSampleInto(state, true);
}

void BM_BareGdalFullExtents(benchmark::State &state)
{
    bareInto(state, true);
}

void BM_ReSampleOneToOne(benchmark::State &state)
{
    reSampleInto(state, false);
}

void BM_BareGdalOneToOne(benchmark::State &state)
{
    bareInto(state, false);
}

// Whichever benchmark runs first pays for creating the image in its setup, outside the timing.
BENCHMARK(BM_ReSampleFullExtents)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareGdalFullExtents)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReSampleOneToOne)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareGdalOneToOne)->Unit(benchmark::kMillisecond);

} // namespace PvFastImageBench
