#pragma once

// The pictures of the two image modules: files and bytes decoded through GDAL into 32-bit
// pixels (and palette indices for palette pictures), resampled by nearest neighbour.

#include "PvDbCommonRasterImageDef.h"

#include <cstdint>
#include <vector>

/// One picture. componentType is the module's: 0 for the raster image loader, 1 for the common
/// image library.
class PvDbGdalImage : public Fyil::Image
{
public:
    /// Largest picture decoded, in pixels; a header asking for more is refused.
    static constexpr unsigned long long kMaxPixels = 1ull << 27;

    explicit PvDbGdalImage(int component) : m_component(component) {}

    int componentType() const override { return m_component; }

    /// Regular files only, through the image drivers only; fully false reads the header.
    int loadPic(const FyString &path, bool fully, bool keepFile) override;
    /// Decodes an image file held in memory; 0 when it was read.
    int loadMemory(const unsigned char *data, long size);
    void adjust(double brightness, double contrast, double fade) override;
    int reSample(long width, long height, int mode, Fyil::Image *&result) override;
    int reSample(long width, long height, long originX, long originY, const long devicePoints[6],
                 bool fast, Fyil::Image *&result) override;
    int reSample(unsigned char *buffer, long stride, long bufferHeight, int bytesPerPixel,
                 long minX, long minY, long maxX, long maxY, const long devicePoints[6],
                 double brightness, double contrast, double fade, int mode) override;

    int colorDepth() const override { return m_depth; }

    bool copy(const Fyil::Image *source) override;

    bool isValid() const override { return m_width > 0 && m_height > 0; }

    int imageType() const override { return m_type; }

    /// Blue in the low byte, then green, red and (when asked) alpha; coordinates are clamped to
    /// the picture.
    std::uint32_t getPixelColor(long x, long y, bool alpha) const override;

    unsigned long long getImageSize() const override { return m_fileBytes; }

    long height() const override { return m_height; }

    long width() const override { return m_width; }

    double xResolution() const override { return m_xDpi; }

    double yResolution() const override { return m_yDpi; }

    int (*setLoadProgressHandler(int (*handler)(int)))(int) override;
    std::uint8_t alphaGet(long x, long y) const override;
    bool crop(long left, long top, long right, long bottom, Fyil::Image *target) const override;

    void setTransColor(std::uint32_t rgb) override { m_transColor = rgb; }

    void setTransIndex(long index) override { m_transIndex = index; }

    std::uint8_t getPixelIndex(long x, long y) const override;

    const std::uint32_t *getPalette() const override
    {
        return m_palette.empty() ? nullptr : m_palette.data();
    }

    int getPaletteSize() const override { return static_cast<int>(m_palette.size()); }

    void setPalette(const std::uint32_t *entries, int count) override;
    bool decreaseBpp(int depth, bool errorDiffusion, const std::uint32_t *palette,
                     int count) override;

    void bitonalClearlyProcess() override {}

    bool alphaIsValid() const override { return m_hasAlpha; }

    void checkAndSetImageBkAndFrClr(std::uint32_t background, std::uint32_t foreground) override;

    /// True when the pixels (not only the header) are there.
    bool hasPixels() const { return !m_pixels.empty(); }

private:
    int decode(void *dataset, bool fully);
    void setSize(long width, long height);
    std::size_t at(long x, long y) const;

    int m_component;
    long m_width = 0;
    long m_height = 0;
    int m_depth = 0;
    int m_type = 0;
    bool m_hasAlpha = false;
    double m_xDpi = 96.0;
    double m_yDpi = 96.0;
    unsigned long long m_fileBytes = 0;
    std::uint32_t m_transColor = 0xFFFFFFFFu;
    long m_transIndex = -1;
    int (*m_progress)(int) = nullptr;
    std::vector<std::uint32_t> m_pixels;  // 0xAARRGGBB, row by row from the top
    std::vector<std::uint8_t> m_indices;  // palette pictures only
    std::vector<std::uint32_t> m_palette; // 0x00RRGGBB
};

/// The factory both modules hand out through "getRasterImageFactory".
class CGDALFactory : public PvDbRasterImageFactory
{
public:
    explicit CGDALFactory(int component);
    Fyil::Image *CreateImage(unsigned int kind) override;
    /// Null when the bytes hold no picture the drivers read.
    Fyil::Image *CreateImage(unsigned char *data, long size, int kind) override;
    void DestoryImage(Fyil::Image *&image) override;
    void setCtxRootKey(const wchar_t *rootKey) override;

private:
    int m_component;
    FyString m_rootKey;
};
