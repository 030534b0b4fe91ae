#pragma once

// Not public: the picture interface of the image libraries, the file descriptor, and the
// binding that makes pictures through the libraries' factories.

#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

#include <cstdint>
#include <memory>
#include <string>

using FyString = std::wstring;

namespace Fyil {

/// A picture of one of the image libraries; the virtual order is the libraries' own.
class PVDATABASE_EXPORT Image
{
public:
    /// Image kinds as the libraries number them; 0 is any other file.
    enum FyilImageType { kAny = 0, kJpeg = 3, kJpeg2000 = 11, kEcw = 20 };

    virtual ~Image();
    /// 1 for a picture of the common library, 0 for one of the raster image loader.
    virtual int componentType() const = 0;
    /// 0 when the file was read.
    virtual int loadPic(const FyString &path, bool fully, bool keepFile) = 0;
    virtual void adjust(double brightness, double contrast, double fade) = 0;
    virtual int reSample(long width, long height, int mode, Image *&result) = 0;
    virtual int colorDepth() const = 0;
    virtual bool copy(const Image *source) = 0;
    virtual bool isValid() const = 0;
    virtual int imageType() const = 0;
    virtual std::uint32_t getPixelColor(long x, long y, bool alpha) const = 0;
    virtual unsigned long long getImageSize() const = 0;
    virtual long height() const = 0;
    virtual long width() const = 0;
    virtual double xResolution() const = 0;
    virtual double yResolution() const = 0;
    /// The previous handler.
    virtual int (*setLoadProgressHandler(int (*handler)(int)))(int) = 0;
    virtual std::uint8_t alphaGet(long x, long y) const = 0;

    // The operations below come after the loader's own slots; a picture that lacks one
    // answers failure or nothing.

    /// A new picture of the pixels of the device rectangle (width × height from origin) that the
    /// three device points (lower-left, lower-right, upper-left x and y) place; 0 when made.
    virtual int reSample(long width, long height, long originX, long originY,
                         const long devicePoints[6], bool fast, Image *&result);
    /// Writes the device rectangle (minX … maxX, minY … maxY) straight into a caller's buffer of
    /// stride bytes a row and bufferHeight rows, clipped to it; 0 when done.
    virtual int reSample(unsigned char *buffer, long stride, long bufferHeight, int bytesPerPixel,
                         long minX, long minY, long maxX, long maxY, const long devicePoints[6],
                         double brightness, double contrast, double fade, int mode);
    /// target receives the pixels of left … right − 1, top … bottom − 1 (clamped to the
    /// picture); true when it was made.
    virtual bool crop(long left, long top, long right, long bottom, Image *target) const;
    /// The colour (0x00RRGGBB) shown transparent.
    virtual void setTransColor(std::uint32_t rgb);
    virtual void setTransIndex(long index);
    /// The palette index of a pixel (0 for pictures without a palette).
    virtual std::uint8_t getPixelIndex(long x, long y) const;
    /// Palette entries as 0x00RRGGBB, null without a palette.
    virtual const std::uint32_t *getPalette() const;
    virtual int getPaletteSize() const;
    virtual void setPalette(const std::uint32_t *entries, int count);
    /// Reduces the depth to depth bits through the palette given (0x00RRGGBB entries), or grey
    /// levels without one; true when done.
    virtual bool decreaseBpp(int depth, bool errorDiffusion, const std::uint32_t *palette,
                             int count);
    virtual void bitonalClearlyProcess();
    virtual bool alphaIsValid() const;
    /// Background and foreground (0xAARRGGBB) of a 1-bit picture.
    virtual void checkAndSetImageBkAndFrClr(std::uint32_t background, std::uint32_t foreground);
};

/// An image file opened for its header: path, upper-case extension and the header picture.
/// Copies share the header picture, which goes with the last of them.
class PVDATABASE_EXPORT FileReadDescriptor
{
public:
    /// Opens the file at once through the image-loader binding; a picture whose header cannot
    /// be read is dropped.
    explicit FileReadDescriptor(const FyString &path);
    FileReadDescriptor(const FileReadDescriptor &other);
    FileReadDescriptor &operator=(const FileReadDescriptor &) = delete;
    virtual ~FileReadDescriptor();

    const FyString &path() const { return m_path; }

    const FyString &fileType() const { return m_type; }

    /// The header picture, null when none could be read.
    Image *headerImage() const { return m_header.get(); }

    bool isHeaderLoaded() const { return m_headerLoaded; }

    /// How many descriptors share the header picture.
    long headerShareCount() const { return m_header.use_count(); }

private:
    FyString m_path;
    FyString m_type;
    std::shared_ptr<Image> m_header;
    bool m_headerLoaded = false;
};

} // namespace Fyil

/// The factory interface both image libraries export through "getRasterImageFactory"; the
/// virtual order is the libraries' own.
class PVDATABASE_EXPORT PvDbRasterImageFactory
{
public:
    virtual ~PvDbRasterImageFactory();
    virtual Fyil::Image *CreateImage(unsigned int kind) = 0;
    virtual Fyil::Image *CreateImage(unsigned char *data, long size, int kind) = 0;
    virtual void DestoryImage(Fyil::Image *&image) = 0;
    virtual void setCtxRootKey(const wchar_t *rootKey) = 0;
};

/// The entry point the modules "PvFastImage.dll" and "PvCxImage.dll" export.
extern "C" typedef PvDbRasterImageFactory *(*PvDbGetRasterImageFactoryProc)();

/// Which library shows a picture.
enum eImageDisplayType { kCommonImageDisplay = 1, kFastImageDisplay = 0 };

/// The binding of the two image libraries: which one reads a file, making and freeing their
/// pictures.
class PVDATABASE_EXPORT PvDbCommonRasterImageDef
{
public:
    /// True when the raster image loader's factory is available.
    static bool initGDALImageDll();
    /// True when the common image library's factory is available.
    static bool initCxImageDll();
    /// A new picture for loading the described file, from the library the strategy chooses;
    /// null when a library it needs is not available.
    static Fyil::Image *createPvFastImage(const Fyil::FileReadDescriptor *descriptor);
    /// Kinds 7, 8 and 21 from the common library, others from the loader; null on failure.
    static Fyil::Image *createPvFastImage(Fyil::Image::FyilImageType kind);
    static Fyil::Image *createPvCommonImage(unsigned int kind);
    /// Returns a picture to the library that made it; null does nothing.
    static void freeFastImage(Fyil::Image *image);
    static void freePvCommonImage(Fyil::Image *image);
    /// The library for a file; always true.
    static bool stratgy(const Fyil::FileReadDescriptor *descriptor, eImageDisplayType &type);
    static bool isOnlyCxImageSupportFormat(Fyil::Image::FyilImageType &kind);
    static bool isOnlyGDALSupportFormat(Fyil::Image::FyilImageType &kind);
    /// A new picture decoded from memory by the common library; null on failure.
    static Fyil::Image *createPvCommonImage(unsigned char *data, long size, int kind);
    /// Resolutions (dots per inch), kind and byte size of a described file; always true.
    static bool resoultionAndImageType(const Fyil::FileReadDescriptor *descriptor, double &xDpi,
                                       double &yDpi, Fyil::Image::FyilImageType &kind,
                                       unsigned long long &bytes);
    /// The file's size through the file system; false when it cannot be read.
    static bool imageSize(const wchar_t *path, unsigned long &bytes);
    /// The file of a module beside this library ("PvFastImage.dll" is libPvFastImage.so there);
    /// empty when it is not a regular file.
    static FyString moduleBesideLibrary(const wchar_t *moduleName);

    /// Binds the factories directly, in place of the modules (either may be null); a later
    /// request finds them as if the modules had been loaded. Both null forget every binding, so
    /// that the next request loads the modules beside the library.
    static void bindFactories(PvDbRasterImageFactory *loader, PvDbRasterImageFactory *common);

    // A source picture paired with a display copy made by the common library.
    PvDbCommonRasterImageDef();
    PvDbCommonRasterImageDef(const PvDbCommonRasterImageDef &) = delete;
    PvDbCommonRasterImageDef &operator=(const PvDbCommonRasterImageDef &) = delete;
    virtual ~PvDbCommonRasterImageDef();
    /// eNullEntityPointer without a valid common picture.
    virtual Tavo::ErrorStatus adjust(double brightness, double contrast, double fade);
    virtual int reSample(long width, long height);
    virtual int colorDepth() const;
    virtual void copy();
    /// Does nothing.
    virtual void setTransColor(unsigned char red, unsigned char green, unsigned char blue);

    virtual Fyil::Image *commonImage() const { return m_common; }

    virtual void size(unsigned long &width, unsigned long &height);
    virtual void setPicPath(const FyString &path);
    virtual void setOriginalPic(Fyil::Image *image);
    virtual void releaseTmpPic();
    virtual void releaseOriPic();

private:
    Fyil::Image *m_common = nullptr;
    Fyil::Image *m_source = nullptr;
    FyString m_picPath;
    void *m_scratch = nullptr;
};
