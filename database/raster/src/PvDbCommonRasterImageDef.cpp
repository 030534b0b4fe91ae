// The image-loader binding and the file descriptor of an image file.

#include "PvDbCommonRasterImageDef.h"

#include <cwctype>

namespace {
// The factories of the raster image loader and of the common image library, once bound.
PvDbRasterImageFactory *g_loaderFactory = nullptr;
PvDbRasterImageFactory *g_commonFactory = nullptr;

FyString bindingUpper(FyString text)
{
    for (wchar_t &c : text)
        c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
    return text;
}

/// The extension of path without its dots, upper case; the file name's last dot counts only.
FyString bindingExtension(const FyString &path)
{
    const std::size_t slash = path.find_last_of(L"/\\");
    const std::size_t dot = path.find_last_of(L'.');
    if (dot == FyString::npos || (slash != FyString::npos && dot < slash))
        return FyString();
    FyString ext;
    for (std::size_t i = dot; i < path.size(); ++i) {
        if (path[i] != L'.')
            ext += path[i];
    }
    return bindingUpper(ext);
}

bool bindingIsLoaderType(const FyString &type)
{
    for (const wchar_t *name : {L"JP2", L"J2K", L"ECW", L"TIF", L"BMP", L"JPG"}) {
        if (type == name)
            return true;
    }
    return false;
}
} // namespace

namespace Fyil {

Image::~Image() = default;

FileReadDescriptor::FileReadDescriptor(const FyString &path)
    : m_path(path), m_type(bindingExtension(path))
{
    Image *picture = bindingIsLoaderType(m_type)
                             ? PvDbCommonRasterImageDef::createPvFastImage(Image::kAny)
                             : PvDbCommonRasterImageDef::createPvCommonImage(0);
    if (!picture)
        return;
    int result = -1;
    try {
        result = picture->loadPic(m_path, false, true);
    } catch (...) {
        result = -1;
    }
    if (result != 0) {
        PvDbCommonRasterImageDef::freeFastImage(picture);
        return;
    }
    m_header.reset(picture, [](Image *image) { PvDbCommonRasterImageDef::freeFastImage(image); });
    m_headerLoaded = true;
}

FileReadDescriptor::FileReadDescriptor(const FileReadDescriptor &other) = default;

FileReadDescriptor::~FileReadDescriptor() = default;

} // namespace Fyil

PvDbRasterImageFactory::~PvDbRasterImageFactory() = default;

void PvDbCommonRasterImageDef::bindFactories(PvDbRasterImageFactory *loader,
                                             PvDbRasterImageFactory *common)
{
    g_loaderFactory = loader;
    g_commonFactory = common;
}

bool PvDbCommonRasterImageDef::initGDALImageDll()
{
    return g_loaderFactory != nullptr;
}

bool PvDbCommonRasterImageDef::initCxImageDll()
{
    return g_commonFactory != nullptr;
}

bool PvDbCommonRasterImageDef::isOnlyCxImageSupportFormat(Fyil::Image::FyilImageType &kind)
{
    return kind == 7 || kind == 8 || kind == 21;
}

bool PvDbCommonRasterImageDef::isOnlyGDALSupportFormat(Fyil::Image::FyilImageType &kind)
{
    return kind == 3 || kind == 11 || kind == 20;
}

bool PvDbCommonRasterImageDef::stratgy(const Fyil::FileReadDescriptor *descriptor,
                                       eImageDisplayType &type)
{
    type = kFastImageDisplay;
    if (!descriptor)
        return true;
    const FyString ext = bindingUpper(descriptor->fileType());
    auto kind = Fyil::Image::kAny;
    if (const Fyil::Image *opened = descriptor->headerImage())
        kind = static_cast<Fyil::Image::FyilImageType>(opened->imageType());
    else if (ext == L"JP2" || ext == L"J2K")
        kind = Fyil::Image::kJpeg2000;
    else if (ext == L"ECW")
        kind = Fyil::Image::kEcw;
    else if (ext == L"JPG")
        kind = Fyil::Image::kJpeg;
    if (isOnlyCxImageSupportFormat(kind) || ext == L"CAL")
        type = kCommonImageDisplay;
    return true;
}

Fyil::Image *PvDbCommonRasterImageDef::createPvFastImage(const Fyil::FileReadDescriptor *descriptor)
{
    eImageDisplayType type = kFastImageDisplay;
    (void)stratgy(descriptor, type);
    if (type == kCommonImageDisplay)
        return initCxImageDll() ? g_commonFactory->CreateImage(0u) : nullptr;
    // A picture of the loader needs the common library beside it.
    if (!initGDALImageDll() || !initCxImageDll())
        return nullptr;
    return g_loaderFactory->CreateImage(0u);
}

Fyil::Image *PvDbCommonRasterImageDef::createPvFastImage(Fyil::Image::FyilImageType kind)
{
    if (isOnlyCxImageSupportFormat(kind))
        return initCxImageDll() ? g_commonFactory->CreateImage(0u) : nullptr;
    return initGDALImageDll() ? g_loaderFactory->CreateImage(0u) : nullptr;
}

Fyil::Image *PvDbCommonRasterImageDef::createPvCommonImage(unsigned int kind)
{
    return initCxImageDll() ? g_commonFactory->CreateImage(kind) : nullptr;
}

void PvDbCommonRasterImageDef::freeFastImage(Fyil::Image *image)
{
    if (!image)
        return;
    PvDbRasterImageFactory *factory =
            image->componentType() == 1 ? g_commonFactory : g_loaderFactory;
    if (factory)
        factory->DestoryImage(image);
}

void PvDbCommonRasterImageDef::freePvCommonImage(Fyil::Image *image)
{
    if (image && g_commonFactory)
        g_commonFactory->DestoryImage(image);
}
