#pragma once

// Not public: the picture interface of the image libraries, the file descriptor, and the
// binding that makes pictures through the libraries' factories.

#include "PvDatabaseExport.h"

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

    /// Binds the factories directly, in place of the modules (either may be null); a later
    /// request finds them as if the modules had been loaded.
    static void bindFactories(PvDbRasterImageFactory *loader, PvDbRasterImageFactory *common);
};
