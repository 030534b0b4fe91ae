#pragma once

// Not public: the file descriptor and the binding that makes pictures through the image
// modules' factories (the picture interface itself is the modules' own, FyilImage.h).

#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

#include <cstdint>
#include <memory>
#include <string>

#include "FyilImage.h"

namespace Fyil {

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
    static void bindFactories(PvRasterImageFactory *loader, PvRasterImageFactory *common);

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
