/*
 * Declares an image that meets the wide Fyil::Image interface largely with fixed answers and does
 * its real work in loading, overview upkeep and one reSample overload. That overload cuts the
 * visible window with cutImageNotAffine or cutImageAffine; both go through RasterIOAdapt, which
 * picks the reduced copy or a RasterIO on a dataset. loadPic has to succeed before pixels can be
 * read. Const drawing calls still change the mutable members, so sharing an object between threads
 * needs care.
 */
#pragma once

// The image of the raster image loader: a GDAL dataset opened read-only, with an optional
// secondary image of the outside image library for colour depth, image type and resolution.
// Pixels reach the caller only through reSample into its buffer.

#include "PvFastImageExport.h"

#include <gdal.h>

#include "FyilImage.h"

// Held by pointer here, so its full definition is needed only where the pointer is used.
class PvTempImage;

// Each object owns its two datasets, the secondary image, the reduced copy and the lock handle,
// and releases them itself.
class PV_FASTIMAGE_EXPORT PvDbGdalImage : public Fyil::Image
{
public:
    PvDbGdalImage() = default;
    // A memberwise copy would close the same handles twice; copy() opens the file again instead.
    PvDbGdalImage(const PvDbGdalImage &) = delete;
    PvDbGdalImage &operator=(const PvDbGdalImage &) = delete;
    ~PvDbGdalImage() override;

    // The same 0 that copy() tests for before it casts its source.
    int componentType() const override { return 0; }

    // Replaces what an earlier load left behind. The fully flag is ignored, and keepLocked decides
    // whether the file lock outlives the call.
    int loadPic(const FyString &path, bool fully, bool keepLocked) override;

    int adjust(double, double, double) override { return 1; }

    // Leaves the image reference as the caller passed it.
    int reSample(long, long, int, Fyil::Image *&) override { return 4; }

    int reSample(long, long, int) override { return 1; }

    int colorDepth() const override;
    bool copy(const Fyil::Image *source) override;

    // Has no effect; the index that paletteDisplayEnhanced uses is set with setTransparentIndex.
    void setTransIndex(long) override {}

    void setTransColor(tagRGBQUAD) override {}

    // Depends on the GDAL dataset alone, so an image without a secondary one is still valid.
    bool isValid() const override { return m_dataset != nullptr; }

    int imageType() const override;

    HBITMAP makeBitmap(HDC, long, long) override { return nullptr; }

    void *getBitmapInfo() override { return nullptr; }

    std::uint8_t *getPixels(unsigned) override { return nullptr; }

    std::uint8_t *getDIBPixels() override { return nullptr; }

    unsigned long getSize() override { return 0; }

    // Width times height in pixels, or 0 without a dataset.
    unsigned long long getImageSize() const override;
    long height() const override;
    long width() const override;
    double xResolution() const override;
    double yResolution() const override;

    int reSample(bool, bool, long, long, long, long, const KtGePoint2d &, const KtGePoint2d &,
                 const KtGePoint2d &, Fyil::Image *&, unsigned long, const KtGeMatrix2d &) override
    {
        return 1;
    }

    // Paints into the caller's buffer and returns 0, or 3 when the buffer or the read cannot be
    // used. The window x, y, width, height and the three corner points share one space with y
    // upward. Brightness and contrast are neutral at 50, fade at 0.
    int reSample(bool alpha, bool smooth, Fyil::ImageBuf &buffer, unsigned long width,
                 unsigned long height, long x, long y, const KtGePoint2d &origin,
                 const KtGePoint2d &uPoint, const KtGePoint2d &vPoint,
                 const KtArray<KtGePoint2d> *boundary, double brightness, double contrast,
                 double fade, unsigned mode) override;

    int reSampleForPlot(bool, bool, Fyil::ImageBuf &, unsigned long, unsigned long, long, long,
                        const KtGePoint2d &, const KtGePoint2d &, const KtGePoint2d &,
                        const KtArray<KtGePoint2d> *, double, double, double, unsigned) override
    {
        return 1;
    }

    // The first call may read a sample of the file to find the ink colour.
    void checkAndSetImageBkAndFrClr(tagRGBQUAD background, tagRGBQUAD foreground) override;

    bool rotate(float, Fyil::Image *) override { return false; }

    bool save(const FyString &, unsigned) override { return false; }

    void *create(unsigned, unsigned, unsigned, unsigned) override { return nullptr; }

    bool createFromArray(std::uint8_t *, unsigned, unsigned, unsigned, unsigned, bool) override
    {
        return false;
    }

    unsigned getEffWidth() const override { return 0; }

    bool alphaIsValid() const override { return false; }

    void setPixelColor(long, long, tagRGBQUAD, bool) override {}

    void setPixelColor(long, long, unsigned) override {}

    void setPixelIndex(long, long, std::uint8_t) override {}

    std::uint8_t getPixelIndex(long, long) const override { return 0; }

    tagRGBQUAD getPixelColor(long, long, bool) const override { return tagRGBQUAD(); }

    std::uint8_t getPixelGray(long, long) const override { return 0; }

    void setPalette(const tagRGBQUAD *, unsigned) override {}

    tagRGBQUAD *getPalette() const override { return nullptr; }

    unsigned getPaletteSize() const override { return 0; }

    void clear(std::uint8_t) override {}

    long draw2(HDC, long, long, long, long) override { return 0; }

    bool crop(long, long, long, long, Fyil::Image *) override { return false; }

    bool createFromHBITMAP(HBITMAP, HPALETTE) override { return false; }

    // The path of the latest load, even one that could not open the file.
    FyString sourceFilePath() const override { return m_path; }

    bool decreaseBpp(unsigned, bool, const tagRGBQUAD *, unsigned) override { return false; }

    bool increaseBpp(unsigned, const tagRGBQUAD *) override { return false; }

    bool buildOverView() override;

    // The fixed 0 is what createLowDPICxImage takes as failure.
    int createLowDPIImageFile(FyString &, const FyString &, unsigned, unsigned, int) override
    {
        return 0;
    }

    ProgressHandler setLoadProgressHandler(ProgressHandler handler) override;
    bool lockImage(const FyString &path) override;
    bool unlockImage() override;

    int adjustImageOrg(FyilImageOrg) override { return 0; }

    int bitonalClearlyProcess() override { return 1; }

    void setBitonalFlag(bool) override {}

    // Fixed; transparentIndex() gives the stored index.
    long getTransIndex() const override { return 0; }

    bool Decode(std::uint8_t *, unsigned, unsigned, bool) override { return false; }

    bool Encode(std::uint8_t *&, long &, unsigned) override { return false; }

    // Reports full opacity whatever the pixel holds.
    std::uint8_t alphaGet(long, long) const override { return 255; }

    void *getRawDIB() override { return nullptr; }

    void setForceDiskCache(bool) override {}

    int notifyOverviewHasBuild() override;

    // ---- Loading, colours and overviews --------------------------------------------------

    PvImageType GetImageType() const;
    // Rewrites the first two entries of the caller's palette in place.
    void bitonalDisplayEnhanced(ColorPalette *palette, bool transparent) const;
    void paletteDisplayEnhanced(ColorPalette *palette, bool transparent, bool bitonal) const;
    void bitnalColorMonitor(Fyil::Image *image) const;
    static int resampleMethod(const Fyil::Image *image);
    Fyil::Image *createLowDPICxImage(const FyString &path);
    void initCxImage();
    bool buildLowDPIOverView() const;
    bool drawBeforeOverviewBuild() const;

    // ---- Pixel reading and drawing -------------------------------------------------------

    /// Reads a window in the image's own layout; the PvImageType, 0 for an unsupported layout,
    /// −1 on a GDAL error. The caller frees buffer and palette with std::free.
    int RasterIO(int x, int y, int width, int height, std::uint8_t *&buffer, int &outWidth,
                 int &outHeight, ColorPalette *&palette);
    // The caller names the bands and their order. The type is not examined, only returned on
    // success. outWidth and outHeight carry the wanted size in and the size read out.
    int RasterIO(int x, int y, int width, int height, std::uint8_t *&buffer, int &outWidth,
                 int &outHeight, int bandCount, const int *bandMap, int type);
    // The scale is display pixels per image pixel.
    int RasterIOAdapt(int x, int y, int width, int height, std::uint8_t *&buffer, int &outWidth,
                      int &outHeight, ColorPalette *&palette, double scale);
    // True asks the caller to halve its window and read level 0; otherwise level may have been set
    // to −1 for a full-size read.
    bool changeOverviewStrategy(int &level) const;
    // Both cuts hand the read buffers in out to the caller, who frees them. The points are the
    // top-left, top-right and bottom-left corners of the part read, relative to the window with y
    // downward.
    int cutImageNotAffine(unsigned long width, unsigned long height, long x, long y,
                          const KtGePoint2d &origin, const KtGePoint2d &uPoint,
                          const KtGePoint2d &vPoint, Fyil::ImageBuf &out, float points[3][2]);
    int cutImageAffine(unsigned long width, unsigned long height, long x, long y,
                       const KtGePoint2d &origin, const KtGePoint2d &uPoint,
                       const KtGePoint2d &vPoint, Fyil::ImageBuf &out, float points[3][2]);
    static bool isImageNeedClip(const KtGePoint2d &origin, const KtGePoint2d &uPoint,
                                const KtGePoint2d &vPoint, const KtArray<KtGePoint2d> *boundary);
    // Changes the pixels, or just the palette of an indexed image.
    static void ImageAdjust(float brightness, float contrast, float fade, Fyil::ImageBuf &buffer);

    // ---- State as tests and the overview road see it ---------------------------------------

    GDALDatasetH dataset() const { return m_dataset; }

    GDALDatasetH overviewDataset() const { return m_overviewDataset; }

    Fyil::Image *secondaryImage() const { return m_secondary; }

    bool useOverviews() const { return m_useOverviews; }

    bool overviewBuildStarted() const { return m_overviewBuildStarted; }

    bool bitonalColoursKnown() const { return m_bitonalKnown; }

    bool inkIsWhite() const { return m_inkIsWhite; }

    std::uint32_t inkColour() const { return m_inkColour; }

    tagRGBQUAD foregroundColour() const { return m_foreground; }

    tagRGBQUAD backgroundColour() const { return m_background; }

    int lastOverviewLevel() const { return m_lastOverviewLevel; }

    PvTempImage *tempImage() const { return m_tempImage; }

    unsigned status() const { return m_status; }

    int transparentIndex() const { return m_transIndex; }

    void setTransparentIndex(int index) { m_transIndex = index; }

    // Public so that the free helper in the implementation can call it.
    static ProgressHandler m_pProgressHandler;

private:
    FyString m_path;
    // The handle of the load, kept open even after overviews arrive, since sizes and palettes come
    // from it.
    GDALDatasetH m_dataset = nullptr;
    // A second handle on the same file, opened once overviews exist; RasterIO prefers it while
    // m_useOverviews is set.
    GDALDatasetH m_overviewDataset = nullptr;
    Fyil::Image *m_secondary = nullptr;
    bool m_useOverviews = false;
    // Stops drawing from queueing a second build for the same file.
    mutable bool m_overviewBuildStarted = false;
    bool m_bitonalKnown = false;
    // True only for opaque white, 0xFFFFFFFF.
    bool m_inkIsWhite = false;
    // Alpha, red, green, blue from the high byte down; opaque black until a detection succeeds.
    std::uint32_t m_inkColour = 0xFF000000u;
    tagRGBQUAD m_foreground = {0xFF, 0xFF, 0xFF, 0xFF};
    tagRGBQUAD m_background = {0, 0, 0, 0};
    // The level of the latest overview read, −1 before the first. Full-size reads leave it
    // unchanged.
    int m_lastOverviewLevel = -1;
    // INVALID_HANDLE_VALUE stands for no lock.
    HANDLE m_lock = INVALID_HANDLE_VALUE;
    mutable PvTempImage *m_tempImage = nullptr;
    // Bits from PvTempImage::StatusJudgement; 0 means not judged yet.
    mutable unsigned m_status = 0;
    // −1 for no transparent colour.
    int m_transIndex = -1;

    // Closing what one file's load opened, and the ink detection of checkAndSetImageBkAndFrClr.
    void releaseFileState();
    // Sets the three ink members together, or none of them when no sample can be had.
    void detectInkColour();
};

/// A new image of the outside image library ("PvCxImage.dll"), or null.
PV_FASTIMAGE_EXPORT Fyil::Image *createCxImage();
