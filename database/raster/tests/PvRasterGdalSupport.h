#pragma once

// Raster image tests with real pictures: PNG fixtures of known pixels written with GDAL, the
// outside image library's decoder bound as both image libraries, and a host whose file search
// answers one path.

#include "KtDbHostApplicationServices.h"
#include "KtRxModuleGlobal.h"
#include "PvCxPicture.h"
#include "PvCxPictureFactory.h"
#include "PvDbCommonRasterImageDef.h"

#include <cpl_error.h>
#include <cstdint>
#include <gdal.h>
#include <string>
#include <vector>

/// The known colour of pixel (x, y) of a fixture: red x, green y, blue x + y (each mod 256),
/// alpha 255 or, with alpha, (x * 7 + y) mod 256.
inline std::uint32_t pvRasterKnownPixel(long x, long y, bool alpha)
{
    const std::uint32_t a = alpha ? std::uint32_t((x * 7 + y) % 256) : 255u;
    return (a << 24) | (std::uint32_t(x % 256) << 16) | (std::uint32_t(y % 256) << 8)
           | std::uint32_t((x + y) % 256);
}

/// Writes a file of the known pixels (RGB, or RGBA with alpha) through a GDAL driver ("PNG",
/// "GTiff"); true when written.
inline bool pvRasterWriteKnownImage(const std::string &path, const char *driver, int width,
                                    int height, bool alpha = false)
{
    GDALAllRegister();
    GDALDriverH mem = GDALGetDriverByName("MEM");
    GDALDriverH png = GDALGetDriverByName(driver);
    if (!mem || !png)
        return false;
    const int bands = alpha ? 4 : 3;
    GDALDatasetH ds = GDALCreate(mem, "", width, height, bands, GDT_Byte, nullptr);
    if (!ds)
        return false;
    std::vector<std::uint8_t> plane(std::size_t(width) * std::size_t(height));
    bool ok = true;
    for (int b = 0; b < bands; ++b) {
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const std::uint32_t c = pvRasterKnownPixel(x, y, alpha);
                const int shift = b == 3 ? 24 : 16 - 8 * b;
                plane[std::size_t(y) * std::size_t(width) + std::size_t(x)] =
                        std::uint8_t((c >> shift) & 0xFF);
            }
        }
        ok = ok
             && GDALRasterIO(GDALGetRasterBand(ds, b + 1), GF_Write, 0, 0, width, height,
                             plane.data(), width, height, GDT_Byte, 0, 0)
                        == CE_None;
    }
    GDALDatasetH out =
            ok ? GDALCreateCopy(png, path.c_str(), ds, FALSE, nullptr, nullptr, nullptr) : nullptr;
    if (out)
        GDALClose(out);
    GDALClose(ds);
    return out != nullptr;
}

/// Writes a PNG of the known pixels; true when written.
inline bool pvRasterWriteKnownPng(const std::string &path, int width, int height,
                                  bool alpha = false)
{
    return pvRasterWriteKnownImage(path, "PNG", width, height, alpha);
}

/// A decoded picture that presents itself as one of the raster image loader (component type 0),
/// so that the database takes the loader's roads with real pixels: the general one through the
/// picture form of reSample and getPixelColor, the window one through the buffer form.
class PvStandInLoaderPicture : public PvCxPicture
{
public:
    int componentType() const override { return 0; }
};

/// The loader's factory of those pictures.
class PvStandInLoaderFactory : public PvCxPictureFactory
{
public:
    Fyil::Image *CreateImage(unsigned int) override { return new PvStandInLoaderPicture; }

    Fyil::Image *CreateImage(unsigned char *data, long size, int) override
    {
        auto *image = new PvStandInLoaderPicture;
        if (image->loadMemory(data, size) != 0) {
            delete image;
            return nullptr;
        }
        return image;
    }
};

/// Binds the outside image library's decoder as both libraries for its scope (the loader's
/// pictures as above); the modules themselves are not loaded.
struct PvStandInRasterLibraries
{
    PvStandInRasterLibraries() { PvDbCommonRasterImageDef::bindFactories(&loader, &common); }

    ~PvStandInRasterLibraries() { PvDbCommonRasterImageDef::bindFactories(nullptr, nullptr); }

    PvStandInLoaderFactory loader;
    PvCxPictureFactory common;
};

/// A host whose findFile (hint 4) answers one path, that calls no name a URL, and whose
/// user-break query answers a set flag. Installed for its scope.
class PvRasterStubHost : public KtDbHostApplicationServices
{
public:
    PvRasterStubHost() : m_former(s_pServices) { s_pServices = this; }

    ~PvRasterStubHost() override { s_pServices = m_former; }

    Tavo::ErrorStatus findFile(wchar_t *buffer, int length, const wchar_t *fileName, KtDbDatabase *,
                               FindFileHint hint) override
    {
        asked.push_back(fileName ? fileName : L"");
        if (hint != kEmbeddedImageFile || answer.empty() || !buffer || int(answer.size()) >= length)
            return Tavo::eFileNotFound;
        if (!answerFor.empty() && answerFor != (fileName ? fileName : L""))
            return Tavo::eFileNotFound;
        answer.copy(buffer, answer.size());
        buffer[answer.size()] = L'\0';
        return Tavo::eOk;
    }

    bool isURL(const wchar_t *) const override { return false; }

    bool userBreak(bool) const override { return breakAsked; }

    /// The path findFile answers, and (when set) the only name it answers for.
    std::wstring answer;
    std::wstring answerFor;
    std::vector<std::wstring> asked;
    bool breakAsked = false;

private:
    KtDbHostApplicationServices *m_former;
};
