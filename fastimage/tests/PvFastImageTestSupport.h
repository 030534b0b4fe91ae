#pragma once

// Images the tests of the raster image loader write with the GDAL C API, in a folder of their
// own under the test's temporary directory.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <gdal.h>
#include <string>
#include <vector>

namespace PvFastImageTest {

/// A fresh folder under $TMPDIR (or /tmp) for one test; removed with its files at the end.
class TempFolder
{
public:
    TempFolder()
    {
        const char *base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/pvfastimage.XXXXXX";
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (mkdtemp(name.data()))
            m_path = name.data();
    }

    ~TempFolder()
    {
        if (!m_path.empty())
            std::system(("rm -rf '" + m_path + "'").c_str());
    }

    TempFolder(const TempFolder &) = delete;
    TempFolder &operator=(const TempFolder &) = delete;

    const std::string &path() const { return m_path; }

    std::string file(const std::string &name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

/// The byte of band b (0-based) at column x, row y.
using PixelFunction = std::function<std::uint8_t(int x, int y, int band)>;

/// Writes a bands × width × height byte image through the driver ("GTiff", "PNG", "JPEG",
/// "JP2OpenJPEG"). GTiff is written directly, the others through an in-memory copy. With
/// palette entries (RGB, one per index) band 1 gets a colour table; grey sets band 1's colour
/// interpretation to grey. Options are GDAL creation options. True when the file was written.
inline bool writeImage(const std::string &path, const char *driverName, int width, int height,
                       int bands, const PixelFunction &pixel,
                       const std::vector<std::uint32_t> &palette = {}, bool grey = false,
                       const std::vector<std::string> &options = {})
{
    GDALAllRegister();
    GDALDriverH target = GDALGetDriverByName(driverName);
    GDALDriverH memory = GDALGetDriverByName("MEM");
    if (!target || !memory)
        return false;
    GDALDatasetH dataset = GDALCreate(memory, "", width, height, bands, GDT_Byte, nullptr);
    if (!dataset)
        return false;
    std::vector<std::uint8_t> row(static_cast<std::size_t>(width));
    bool ok = true;
    for (int b = 0; b < bands && ok; ++b) {
        GDALRasterBandH band = GDALGetRasterBand(dataset, b + 1);
        for (int y = 0; y < height && ok; ++y) {
            for (int x = 0; x < width; ++x)
                row[std::size_t(x)] = pixel(x, y, b);
            ok = GDALRasterIO(band, GF_Write, 0, y, width, 1, row.data(), width, 1, GDT_Byte, 0, 0)
                 == CE_None;
        }
    }
    if (ok && !palette.empty()) {
        GDALColorTableH table = GDALCreateColorTable(GPI_RGB);
        for (std::size_t i = 0; i < palette.size(); ++i) {
            GDALColorEntry entry;
            entry.c1 = short((palette[i] >> 16) & 0xFF);
            entry.c2 = short((palette[i] >> 8) & 0xFF);
            entry.c3 = short(palette[i] & 0xFF);
            entry.c4 = 255;
            GDALSetColorEntry(table, int(i), &entry);
        }
        GDALSetRasterColorTable(GDALGetRasterBand(dataset, 1), table);
        GDALDestroyColorTable(table);
    } else if (ok && grey) {
        GDALSetRasterColorInterpretation(GDALGetRasterBand(dataset, 1), GCI_GrayIndex);
    } else if (ok && bands >= 3) {
        GDALSetRasterColorInterpretation(GDALGetRasterBand(dataset, 1), GCI_RedBand);
        GDALSetRasterColorInterpretation(GDALGetRasterBand(dataset, 2), GCI_GreenBand);
        GDALSetRasterColorInterpretation(GDALGetRasterBand(dataset, 3), GCI_BlueBand);
        if (bands == 4)
            GDALSetRasterColorInterpretation(GDALGetRasterBand(dataset, 4), GCI_AlphaBand);
    }
    std::vector<const char *> list;
    for (const std::string &option : options)
        list.push_back(option.c_str());
    list.push_back(nullptr);
    if (ok) {
        GDALDatasetH copy = GDALCreateCopy(target, path.c_str(), dataset, FALSE,
                                           const_cast<char **>(list.data()), nullptr, nullptr);
        ok = copy != nullptr;
        if (copy)
            GDALClose(copy);
    }
    GDALClose(dataset);
    return ok;
}

/// An RGB image whose pixel (x, y) is (x, y, x + y) in the low bytes.
inline PixelFunction rampPixels()
{
    return [](int x, int y, int band) {
        return std::uint8_t(band == 0 ? x : band == 1 ? y : x + y);
    };
}

// Sparse and in-memory images for the classification and thumbnail tests.

/// A tiled GTiff of width × height × bands whose blocks are never written, so that even a very
/// large one costs a few kilobytes; one band is grey. Overviews of the factors are then built
/// inside the file (resampling "NONE": their blocks stay unwritten too). True when written.
inline bool writeSparseImage(const std::string &path, int width, int height, int bands,
                             const std::vector<int> &overviewFactors = {})
{
    GDALAllRegister();
    GDALDriverH driver = GDALGetDriverByName("GTiff");
    if (!driver)
        return false;
    const char *options[] = {"TILED=YES", "SPARSE_OK=TRUE", "BIGTIFF=IF_SAFER", nullptr};
    GDALDatasetH dataset = GDALCreate(driver, path.c_str(), width, height, bands, GDT_Byte,
                                      const_cast<char **>(options));
    if (!dataset)
        return false;
    if (bands == 1)
        GDALSetRasterColorInterpretation(GDALGetRasterBand(dataset, 1), GCI_GrayIndex);
    GDALClose(dataset);
    if (overviewFactors.empty())
        return true;
    dataset = GDALOpen(path.c_str(), GA_Update);
    if (!dataset)
        return false;
    std::vector<int> factors(overviewFactors);
    const bool built = GDALBuildOverviews(dataset, "NONE", int(factors.size()), factors.data(), 0,
                                          nullptr, nullptr, nullptr)
                       == CE_None;
    GDALClose(dataset);
    return built;
}

/// An in-memory dataset of bands × width × height bytes from pixel; band 1 gets the
/// interpretation, and a colour table of the given number of entries (entry i is grey i % 256)
/// when tableEntries is not 0. Closed with GDALClose.
inline GDALDatasetH memoryImage(int width, int height, int bands, GDALColorInterp interp,
                                int tableEntries = 0, const PixelFunction &pixel = {})
{
    GDALAllRegister();
    GDALDatasetH dataset =
            GDALCreate(GDALGetDriverByName("MEM"), "", width, height, bands, GDT_Byte, nullptr);
    if (!dataset)
        return nullptr;
    if (pixel) {
        std::vector<std::uint8_t> row(static_cast<std::size_t>(width));
        for (int b = 0; b < bands; ++b) {
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x)
                    row[std::size_t(x)] = pixel(x, y, b);
                if (GDALRasterIO(GDALGetRasterBand(dataset, b + 1), GF_Write, 0, y, width, 1,
                                 row.data(), width, 1, GDT_Byte, 0, 0)
                    != CE_None)
                    return dataset;
            }
        }
    }
    GDALRasterBandH first = GDALGetRasterBand(dataset, 1);
    if (tableEntries > 0) {
        GDALColorTableH table = GDALCreateColorTable(GPI_RGB);
        for (int i = 0; i < tableEntries; ++i) {
            const short grey = short(i % 256);
            GDALColorEntry entry = {grey, grey, grey, 255};
            GDALSetColorEntry(table, i, &entry);
        }
        GDALSetRasterColorTable(first, table);
        GDALDestroyColorTable(table);
    }
    GDALSetRasterColorInterpretation(first, interp);
    return dataset;
}

} // namespace PvFastImageTest
