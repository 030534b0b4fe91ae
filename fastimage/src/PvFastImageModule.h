#pragma once

// The entry of the raster image loader: its factory and the functions the module exports.

#include "PvFastImageExport.h"

#include "FyilImage.h"

/// The module's factory: every image it makes is a GDAL image.
class PV_FASTIMAGE_EXPORT CGDALFactory : public PvRasterImageFactory
{
public:
    ~CGDALFactory() override {}

    Fyil::Image *CreateImage(unsigned int type) override;
    Fyil::Image *CreateImage(unsigned char *data, long size, int type) override;
    void DestoryImage(Fyil::Image *&image) override;
    void setCtxRootKey(const wchar_t *rootKey) override;
};

extern "C" {
PV_FASTIMAGE_EXPORT PvRasterImageFactory *getRasterImageFactory();
PV_FASTIMAGE_EXPORT void releaseImageFactory();
// The module's load and unload hooks; the loader runs them, tests may call them.
PV_FASTIMAGE_EXPORT __attribute__((constructor)) void _init_FastImage();
PV_FASTIMAGE_EXPORT __attribute__((destructor)) void _uninit_FastImage();
}

PV_FASTIMAGE_EXPORT void ktutilARGBToRGBQUAD(tagRGBQUAD &quad, unsigned colour);
PV_FASTIMAGE_EXPORT bool isWin7PlusSystem();
/// Clamps point into the box between low and high, coordinate by coordinate.
PV_FASTIMAGE_EXPORT void processPt(KtGePoint2d &point, const KtGePoint2d &low,
                                   const KtGePoint2d &high);
