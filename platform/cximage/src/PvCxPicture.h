#pragma once

// The pictures of the outside image library's stand-in: files and bytes decoded through GDAL
// into 32-bit pixels (and palette indices for palette pictures), resampled by nearest neighbour.

#include <cstdint>
#include <vector>

#include "FyilImage.h"

/// One picture of the stand-in (component type 1).
class PvCxPicture : public Fyil::Image
{
public:
    /// Largest picture decoded, in pixels; a header asking for more is refused.
    static constexpr unsigned long long kMaxPixels = 1ull << 27;

    PvCxPicture() = default;

    int componentType() const override { return 1; }

    /// Regular files only, through the image drivers only; fully false reads the header.
    int loadPic(const FyString &path, bool fully, bool keepLocked) override;
    /// Decodes an image file held in memory; 0 when it was read.
    int loadMemory(const unsigned char *data, long size);
    int adjust(double brightness, double contrast, double fade) override;
    int reSample(long width, long height, int mode, Fyil::Image *&result) override;
    int reSample(long width, long height, int mode) override;

    int colorDepth() const override { return m_depth; }

    bool copy(const Fyil::Image *source) override;

    void setTransIndex(long index) override { m_transIndex = index; }

    void setTransColor(tagRGBQUAD colour) override { m_transColor = colour; }

    bool isValid() const override { return m_width > 0 && m_height > 0; }

    int imageType() const override { return m_type; }

    HBITMAP makeBitmap(HDC, long, long) override { return nullptr; }

    void *getBitmapInfo() override { return nullptr; }

    /// Row row of the 32-bit pixels, counted from the top; null outside the picture.
    std::uint8_t *getPixels(unsigned row) override;
    std::uint8_t *getDIBPixels() override;
    unsigned long getSize() override;

    unsigned long long getImageSize() const override { return m_fileBytes; }

    long height() const override { return m_height; }

    long width() const override { return m_width; }

    double xResolution() const override { return m_xDpi; }

    double yResolution() const override { return m_yDpi; }

    int reSample(bool fast, bool smooth, long width, long height, long x, long y,
                 const KtGePoint2d &origin, const KtGePoint2d &uPoint, const KtGePoint2d &vPoint,
                 Fyil::Image *&result, unsigned long mode, const KtGeMatrix2d &transform) override;
    int reSample(bool alpha, bool smooth, Fyil::ImageBuf &buffer, unsigned long width,
                 unsigned long height, long x, long y, const KtGePoint2d &origin,
                 const KtGePoint2d &uPoint, const KtGePoint2d &vPoint,
                 const KtArray<KtGePoint2d> *boundary, double brightness, double contrast,
                 double fade, unsigned mode) override;

    int reSampleForPlot(bool, bool, Fyil::ImageBuf &, unsigned long, unsigned long, long, long,
                        const KtGePoint2d &, const KtGePoint2d &, const KtGePoint2d &,
                        const KtArray<KtGePoint2d> *, double, double, double, unsigned) override
    {
        return 3;
    }

    void checkAndSetImageBkAndFrClr(tagRGBQUAD background, tagRGBQUAD foreground) override;

    bool rotate(float, Fyil::Image *) override { return false; }

    bool save(const FyString &, unsigned) override { return false; }

    void *create(unsigned, unsigned, unsigned, unsigned) override { return nullptr; }

    bool createFromArray(std::uint8_t *, unsigned, unsigned, unsigned, unsigned, bool) override
    {
        return false;
    }

    unsigned getEffWidth() const override;

    bool alphaIsValid() const override { return m_hasAlpha; }

    void setPixelColor(long x, long y, tagRGBQUAD colour, bool alpha) override;
    void setPixelColor(long x, long y, unsigned colour) override;
    void setPixelIndex(long x, long y, std::uint8_t index) override;
    std::uint8_t getPixelIndex(long x, long y) const override;
    /// Coordinates are clamped to the picture; alpha false answers a zero reserved byte.
    tagRGBQUAD getPixelColor(long x, long y, bool alpha) const override;
    std::uint8_t getPixelGray(long x, long y) const override;
    void setPalette(const tagRGBQUAD *entries, unsigned count) override;
    tagRGBQUAD *getPalette() const override;

    unsigned getPaletteSize() const override { return unsigned(m_palette.size()); }

    void clear(std::uint8_t value) override;

    long draw2(HDC, long, long, long, long) override { return 0; }

    bool crop(long left, long top, long right, long bottom, Fyil::Image *target) override;

    bool createFromHBITMAP(HBITMAP, HPALETTE) override { return false; }

    FyString sourceFilePath() const override { return m_path; }

    bool decreaseBpp(unsigned bpp, bool errorDiffusion, const tagRGBQUAD *palette,
                     unsigned colours) override;

    bool increaseBpp(unsigned, const tagRGBQUAD *) override { return false; }

    bool buildOverView() override { return false; }

    /// A reduced copy of path, at most pixelBudget pixels (and at most width × height when they
    /// are not 0), as a new GTiff in the temporary folder named in out; non-zero when made,
    /// 0 with out empty otherwise.
    int createLowDPIImageFile(FyString &out, const FyString &path, unsigned width, unsigned height,
                              int pixelBudget) override;
    ProgressHandler setLoadProgressHandler(ProgressHandler handler) override;

    bool lockImage(const FyString &) override { return false; }

    bool unlockImage() override { return false; }

    int adjustImageOrg(FyilImageOrg) override { return 0; }

    int bitonalClearlyProcess() override { return 0; }

    void setBitonalFlag(bool bitonal) override { m_bitonal = bitonal; }

    long getTransIndex() const override { return m_transIndex; }

    /// Decodes size bytes of an image file; headerOnly reads the header only.
    bool Decode(std::uint8_t *data, unsigned size, unsigned type, bool headerOnly) override;

    bool Encode(std::uint8_t *&, long &, unsigned) override { return false; }

    std::uint8_t alphaGet(long x, long y) const override;

    void *getRawDIB() override { return nullptr; }

    void setForceDiskCache(bool) override {}

    int notifyOverviewHasBuild() override { return 0; }

    /// True when the pixels (not only the header) are there.
    bool hasPixels() const { return !m_pixels.empty(); }

private:
    int decode(void *dataset, bool fully);
    int decodeMemory(const unsigned char *data, long size, bool fully);
    void setSize(long width, long height);
    std::size_t at(long x, long y) const;
    void repaintFromIndices();

    long m_width = 0;
    long m_height = 0;
    int m_depth = 0;
    int m_type = 0;
    bool m_hasAlpha = false;
    bool m_bitonal = false;
    double m_xDpi = 96.0;
    double m_yDpi = 96.0;
    unsigned long long m_fileBytes = 0;
    tagRGBQUAD m_transColor{0xFF, 0xFF, 0xFF, 0xFF};
    long m_transIndex = -1;
    ProgressHandler m_progress = nullptr;
    FyString m_path;
    std::vector<std::uint32_t> m_pixels;            // 0xAARRGGBB, row by row from the top
    std::vector<std::uint8_t> m_indices;            // palette pictures only
    std::vector<std::uint32_t> m_palette;           // 0x00RRGGBB
    mutable std::vector<tagRGBQUAD> m_paletteQuads; // the palette as getPalette hands it out
};
