// The test picture of the raster benchmarks: a PNG of known pixels written with GDAL.

#pragma once

#include "PvCxPictureFactory.h"
#include "PvDbCommonRasterImageDef.h"

#include <cpl_error.h>
#include <cstdint>
#include <gdal.h>
#include <string>
#include <unistd.h>
#include <vector>

/// Writes a width × height RGB PNG into the temporary folder (band b of pixel (x, y) holds
/// x · (b + 1) + y modulo 256) and answers its path, unique to the process and stem.
inline std::string pvRasterBenchWritePng(const char *stem, int width, int height)
{
    const std::string file =
            "/tmp/" + std::string(stem) + "-" + std::to_string(::getpid()) + ".png";
    GDALAllRegister();
    GDALDatasetH mem =
            GDALCreate(GDALGetDriverByName("MEM"), "", width, height, 3, GDT_Byte, nullptr);
    std::vector<std::uint8_t> plane(std::size_t(width) * height);
    for (int b = 0; b < 3; ++b) {
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x)
                plane[std::size_t(y) * width + x] = std::uint8_t((x * (b + 1) + y) & 0xFF);
        }
        const CPLErr written = GDALRasterIO(GDALGetRasterBand(mem, b + 1), GF_Write, 0, 0, width,
                                            height, plane.data(), width, height, GDT_Byte, 0, 0);
        (void)written;
    }
    GDALClose(GDALCreateCopy(GDALGetDriverByName("PNG"), file.c_str(), mem, FALSE, nullptr, nullptr,
                             nullptr));
    GDALClose(mem);
    return file;
}

/// Binds the outside image library's decoder as both image libraries of the database: the
/// benchmarks time the database's scan lines over the decoder's own pictures.
inline void pvRasterBenchBindDecoder()
{
    static PvCxPictureFactory factory;
    PvDbCommonRasterImageDef::bindFactories(&factory, &factory);
}
