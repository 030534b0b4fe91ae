#pragma once

// The image interface of the image modules and the records that pass through it: the imaging
// string, colour quads and palettes, the scan-line buffer, the image layout codes, the abstract
// image and the factory that every image module exports. Every module that reads pictures and
// the drawing database that drives them see this one header; nothing here needs a library.

#include "KtArray.h"
#include "KtGeMatrix2d.h"
#include "KtGePoint2d.h"
#include "PvCharOp.h"
#include "PvWin32Types.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

/// The imaging string: wide text and a narrow copy made on request. Every change of the text
/// drops the narrow copy; copies carry the text only.
class FyString
{
public:
    FyString() = default;

    FyString(const wchar_t *text) : m_text(text ? text : L"") {}

    FyString(std::wstring text) : m_text(std::move(text)) {}

    FyString(const FyString &other) : m_text(other.m_text) {}

    FyString(FyString &&other) noexcept : m_text(std::move(other.m_text)) {}

    ~FyString() { dropAnsi(); }

    FyString &operator=(const FyString &other)
    {
        if (this != &other) {
            dropAnsi();
            m_text = other.m_text;
        }
        return *this;
    }

    FyString &operator=(FyString &&other) noexcept
    {
        if (this != &other) {
            dropAnsi();
            m_text = std::move(other.m_text);
        }
        return *this;
    }

    const std::wstring &wstr() const { return m_text; }

    operator const std::wstring &() const { return m_text; }

    const wchar_t *c_str() const { return m_text.c_str(); }

    std::size_t length() const { return m_text.length(); }

    bool empty() const { return m_text.empty(); }

    /// The narrow copy, null until syncAnsi made one.
    const char *ansi() const { return m_ansi; }

    /// Frees the narrow copy.
    void dropAnsi()
    {
        std::free(m_ansi);
        m_ansi = nullptr;
    }

    /// Removes every occurrence of c; the number removed.
    int remove(wchar_t c)
    {
        int removed = 0;
        std::wstring kept;
        kept.reserve(m_text.size());
        for (wchar_t each : m_text) {
            if (each == c)
                ++removed;
            else
                kept.push_back(each);
        }
        if (removed > 0) {
            dropAnsi();
            m_text.swap(kept);
        }
        return removed;
    }

    /// Makes a new narrow copy in the code page (0: the active one); the copy is kept only when
    /// the conversion wrote between 1 and 7 bytes a character plus 1.
    void syncAnsi(unsigned int codePage = 0)
    {
        dropAnsi();
        const std::size_t size = 7 * m_text.length() + 2;
        if (size > 0x7FFFFFFFu)
            return;
        char *buffer = static_cast<char *>(std::calloc(size, 1));
        if (!buffer)
            return;
        const int written = PvCharOp::WideCharToMultiByteCIF(
                codePage, 0, m_text.c_str(), int(m_text.length()), buffer, int(size));
        if (written >= 1 && std::size_t(written) <= 7 * m_text.length() + 1)
            m_ansi = buffer;
        else
            std::free(buffer);
    }

    FyString operator+(const FyString &other) const { return FyString(m_text + other.m_text); }

    bool operator==(const FyString &other) const { return m_text == other.m_text; }

    bool operator!=(const FyString &other) const { return m_text != other.m_text; }

    bool operator==(const wchar_t *other) const { return other && m_text == other; }

    bool operator!=(const wchar_t *other) const { return !(*this == other); }

private:
    std::wstring m_text;
    char *m_ansi = nullptr;
};

/// A colour quad as a 0xAARRGGBB word (blue in the low byte, alpha from the reserved byte).
inline std::uint32_t pvQuadToArgb(const tagRGBQUAD &colour)
{
    return (std::uint32_t(colour.rgbReserved) << 24) | (std::uint32_t(colour.rgbRed) << 16)
           | (std::uint32_t(colour.rgbGreen) << 8) | std::uint32_t(colour.rgbBlue);
}

/// The colour quad of a 0xAARRGGBB word.
inline tagRGBQUAD pvArgbToQuad(std::uint32_t colour)
{
    tagRGBQUAD quad{};
    quad.rgbBlue = static_cast<BYTE>(colour & 0xFF);
    quad.rgbGreen = static_cast<BYTE>((colour >> 8) & 0xFF);
    quad.rgbRed = static_cast<BYTE>((colour >> 16) & 0xFF);
    quad.rgbReserved = static_cast<BYTE>((colour >> 24) & 0xFF);
    return quad;
}

/// A palette block: flags, count and count ARGB entries (alpha in the top byte). Blocks are
/// allocated for count + 1 entries (count × 4 + 12 bytes), 1036 bytes for 256 entries.
struct ColorPalette
{
    std::uint32_t Flags;
    std::uint32_t Count;
    std::uint32_t Entries[1];
};

/// Size in bytes of a palette block of count entries.
inline std::size_t colorPaletteBytes(std::uint32_t count)
{
    return std::size_t(count) * 4 + 12;
}

/// The entries of a palette block, read past the declared one-entry array.
inline std::uint32_t *colorPaletteEntries(ColorPalette *palette)
{
    return reinterpret_cast<std::uint32_t *>(reinterpret_cast<unsigned char *>(palette) + 8);
}

/// Image layout codes of a dataset and of its reads.
enum PvImageType {
    kPvImageNone = 0,
    kPvImageRGB = 1,
    kPvImageRGBA = 2,
    kPvImagePalette = 3,
    kPvImageGrey = 4
};

namespace Fyil {

/// A scan-line buffer: rows from the top down, each stride bytes (a multiple of 4).
struct ImageBuf
{
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t bytesPerPixel = 0;
    std::uint32_t stride = 0;
    std::uint8_t *pixels = nullptr;
    ColorPalette *palette = nullptr;
};

/// The abstract image of the image modules; the slot order is the modules' own.
class Image
{
public:
    /// Image kinds as the outside library numbers them; 0 is any other file.
    enum FyilImageType { kAny = 0, kJpeg = 3, kTiff = 6, kJpeg2000 = 11, kEcw = 20 };

    /// Origins of an image's rows.
    enum FyilImageOrg { kOrgTopLeft = 0, kOrgBottomLeft = 1 };

    /// A progress callback: the percentage done; non-zero asks to stop.
    typedef unsigned (*ProgressHandler)(int percent);

    virtual ~Image() {}

    /// 0 for an image of the raster image loader, 1 for one of the outside library.
    virtual int componentType() const = 0;
    /// 0 when the file was read, 503 when it cannot be opened.
    virtual int loadPic(const FyString &path, bool fully, bool keepLocked) = 0;
    virtual int adjust(double brightness, double contrast, double fade) = 0;
    /// A new image of width × height; 0 when made.
    virtual int reSample(long width, long height, int mode, Image *&result) = 0;
    virtual int reSample(long width, long height, int mode) = 0;
    virtual int colorDepth() const = 0;
    virtual bool copy(const Image *source) = 0;
    virtual void setTransIndex(long index) = 0;
    virtual void setTransColor(tagRGBQUAD colour) = 0;
    virtual bool isValid() const = 0;
    virtual int imageType() const = 0;
    virtual HBITMAP makeBitmap(HDC dc, long width, long height) = 0;
    virtual void *getBitmapInfo() = 0;
    virtual std::uint8_t *getPixels(unsigned row) = 0;
    virtual std::uint8_t *getDIBPixels() = 0;
    virtual unsigned long getSize() = 0;
    virtual unsigned long long getImageSize() const = 0;
    virtual long height() const = 0;
    virtual long width() const = 0;
    virtual double xResolution() const = 0;
    virtual double yResolution() const = 0;
    /// A new image of the device rectangle (width × height from x, y) that the three device
    /// points (origin, end of the bottom edge, end of the left edge) place; 0 when made.
    virtual int reSample(bool fast, bool smooth, long width, long height, long x, long y,
                         const KtGePoint2d &origin, const KtGePoint2d &uPoint,
                         const KtGePoint2d &vPoint, Image *&result, unsigned long mode,
                         const KtGeMatrix2d &transform) = 0;
    /// Paints the window (width × height from x, y; y up from the buffer's bottom edge) of the
    /// caller's buffer with the image placed on origin, u and v and clipped to the boundary;
    /// 0 when it painted, 3 otherwise.
    virtual int reSample(bool alpha, bool smooth, ImageBuf &buffer, unsigned long width,
                         unsigned long height, long x, long y, const KtGePoint2d &origin,
                         const KtGePoint2d &uPoint, const KtGePoint2d &vPoint,
                         const KtArray<KtGePoint2d> *boundary, double brightness, double contrast,
                         double fade, unsigned mode) = 0;
    virtual int reSampleForPlot(bool alpha, bool smooth, ImageBuf &buffer, unsigned long width,
                                unsigned long height, long x, long y, const KtGePoint2d &origin,
                                const KtGePoint2d &uPoint, const KtGePoint2d &vPoint,
                                const KtArray<KtGePoint2d> *boundary, double brightness,
                                double contrast, double fade, unsigned mode) = 0;
    /// Background and foreground of a bitonal image.
    virtual void checkAndSetImageBkAndFrClr(tagRGBQUAD background, tagRGBQUAD foreground) = 0;
    virtual bool rotate(float angle, Image *target) = 0;
    virtual bool save(const FyString &path, unsigned type) = 0;
    virtual void *create(unsigned width, unsigned height, unsigned bpp, unsigned type) = 0;
    virtual bool createFromArray(std::uint8_t *data, unsigned width, unsigned height, unsigned bpp,
                                 unsigned stride, bool flip) = 0;
    virtual unsigned getEffWidth() const = 0;
    virtual bool alphaIsValid() const = 0;
    virtual void setPixelColor(long x, long y, tagRGBQUAD colour, bool alpha) = 0;
    virtual void setPixelColor(long x, long y, unsigned colour) = 0;
    virtual void setPixelIndex(long x, long y, std::uint8_t index) = 0;
    virtual std::uint8_t getPixelIndex(long x, long y) const = 0;
    virtual tagRGBQUAD getPixelColor(long x, long y, bool alpha) const = 0;
    virtual std::uint8_t getPixelGray(long x, long y) const = 0;
    virtual void setPalette(const tagRGBQUAD *entries, unsigned count) = 0;
    virtual tagRGBQUAD *getPalette() const = 0;
    virtual unsigned getPaletteSize() const = 0;
    virtual void clear(std::uint8_t value) = 0;
    virtual long draw2(HDC dc, long x, long y, long width, long height) = 0;
    virtual bool crop(long left, long top, long right, long bottom, Image *target) = 0;
    virtual bool createFromHBITMAP(HBITMAP bitmap, HPALETTE palette) = 0;
    virtual FyString sourceFilePath() const = 0;
    virtual bool decreaseBpp(unsigned bpp, bool errorDiffusion, const tagRGBQUAD *palette,
                             unsigned colours) = 0;
    virtual bool increaseBpp(unsigned bpp, const tagRGBQUAD *palette) = 0;
    virtual bool buildOverView() = 0;
    /// Writes a reduced copy of path within the pixel budget to a temporary file named in out;
    /// non-zero when made.
    virtual int createLowDPIImageFile(FyString &out, const FyString &path, unsigned width,
                                      unsigned height, int pixelBudget) = 0;
    /// The previous handler.
    virtual ProgressHandler setLoadProgressHandler(ProgressHandler handler) = 0;
    virtual bool lockImage(const FyString &path) = 0;
    virtual bool unlockImage() = 0;
    virtual int adjustImageOrg(FyilImageOrg org) = 0;
    virtual int bitonalClearlyProcess() = 0;
    virtual void setBitonalFlag(bool bitonal) = 0;
    virtual long getTransIndex() const = 0;
    virtual bool Decode(std::uint8_t *data, unsigned size, unsigned type, bool headerOnly) = 0;
    virtual bool Encode(std::uint8_t *&data, long &size, unsigned type) = 0;
    virtual std::uint8_t alphaGet(long x, long y) const = 0;
    virtual void *getRawDIB() = 0;
    virtual void setForceDiskCache(bool force) = 0;
    virtual int notifyOverviewHasBuild() = 0;
};

} // namespace Fyil

/// The factory interface of the image modules, exported through "getRasterImageFactory".
class PvRasterImageFactory
{
public:
    virtual ~PvRasterImageFactory() {}

    virtual Fyil::Image *CreateImage(unsigned int type) = 0;
    virtual Fyil::Image *CreateImage(unsigned char *data, long size, int type) = 0;
    virtual void DestoryImage(Fyil::Image *&image) = 0;
    virtual void setCtxRootKey(const wchar_t *rootKey) = 0;
};

/// The entry point the image modules export.
extern "C" typedef PvRasterImageFactory *(*PvGetRasterImageFactoryProc)();
