// The image-loader binding and the file descriptor of an image file.

#include "PvDbCommonRasterImageDef.h"

#include "KtDbHostApplicationServices.h"
#include "KtRxModuleGlobal.h"
#include "PvCrtShims.h"
#include "PvDbModuleFile.h"
#include "PvKernel32.h"

#include <cstdlib>
#include <cwctype>
#include <sys/stat.h>

namespace {
/// One image library as bound: its module, its factory entry and the factory it gave.
struct BindingLibrary
{
    // The one field that bindFactories keeps when it resets a binding.
    const wchar_t *moduleName;
    // Module, entry and factory are found in this order by bindingFactory. A step that succeeded
    // is not repeated, while one that failed is tried again on the next call.
    HMODULE module = nullptr;
    PvGetRasterImageFactoryProc proc = nullptr;
    PvRasterImageFactory *factory = nullptr;
    bool rootKeySet = false;
};

// Process-wide state: the pictures made below come from one of these two factories and have to go
// back to the one that made them.
BindingLibrary g_loader{L"PvFastImage.dll"};
BindingLibrary g_common{L"PvCxImage.dll"};
// The once-only flag of the loader entry by image kind, beside the two of the init entries.
bool g_loaderByKindKeySet = false;

/// Steps 1 to 4 of binding a library: the module beside this library, its entry, its factory.
PvRasterImageFactory *bindingFactory(BindingLibrary &library)
{
    // A factory already there ends the search, so one handed in through bindFactories is used
    // without loading a module.
    if (library.factory)
        return library.factory;
    if (!library.module) {
        // Only the module file beside this library, checked to be a regular file: no other
        // folder is searched.
        const FyString file = PvDbCommonRasterImageDef::moduleBesideLibrary(library.moduleName);
        if (file.empty())
            return nullptr;
        // A module the process already has is taken as it is; LoadLibrary runs only when there is
        // none.
        library.module = GetModuleHandle(file.c_str());
        if (!library.module)
            library.module = LoadLibrary(file.c_str());
    }
    if (!library.proc && library.module)
        library.proc = reinterpret_cast<PvGetRasterImageFactoryProc>(
                GetProcAddress(library.module, "getRasterImageFactory"));
    if (!library.factory && library.proc)
        library.factory = library.proc();
    return library.factory;
}

/// Step 5: the first time a factory is there it gets the product's root key.
void bindingSetRootKey(PvRasterImageFactory *factory, bool &once, bool emptyWithoutHost)
{
    if (once)
        return;
    const wchar_t *key = s_pServices ? s_pServices->getRegistryProductRootKey()
                                     : (emptyWithoutHost ? L"" : nullptr);
    // The flag belongs to the caller's entry and not to the factory, so a factory reached through
    // two entries can get its key twice.
    factory->setCtxRootKey(key);
    once = true;
}

// Works character by character, so that file types can be compared with upper-case names however
// they were typed.
FyString bindingUpper(const FyString &text)
{
    std::wstring upper = text.wstr();
    for (wchar_t &c : upper)
        c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
    return upper;
}

/// The extension of path without its dots, upper case; the file name's last dot counts only.
FyString bindingExtension(const FyString &text)
{
    const std::wstring &path = text.wstr();
    const std::size_t slash = path.find_last_of(L"/\\");
    const std::size_t dot = path.find_last_of(L'.');
    // A dot before the last slash belongs to a folder: scans.old/plan has no extension.
    if (dot == std::wstring::npos || (slash != std::wstring::npos && dot < slash))
        return FyString();
    std::wstring ext;
    // Starts at the last dot, so photo.old.tif gives TIF and a name ending in a dot gives an empty
    // text.
    for (std::size_t i = dot; i < path.size(); ++i) {
        if (path[i] != L'.')
            ext += path[i];
    }
    return bindingUpper(ext);
}

// Expects upper case, as bindingExtension delivers it. Types outside the list, such as PNG, are
// opened with the common library.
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

FileReadDescriptor::FileReadDescriptor(const FyString &path)
    : m_path(path), m_type(bindingExtension(path))
{
    // Tries to open the picture's header right away, with the library chosen by the extension.
    // Nothing is thrown when that fails: the descriptor then has its path and type but no header
    // picture.
    Image *picture = bindingIsLoaderType(m_type)
                             ? PvDbCommonRasterImageDef::createPvFastImage(Image::kAny)
                             : PvDbCommonRasterImageDef::createPvCommonImage(0);
    if (!picture)
        return;
    // Only 0 from loadPic counts as success, so an exception is turned into the same value as a
    // failure.
    int result = -1;
    try {
        result = picture->loadPic(m_path, false, true);
    } catch (...) {
        result = -1;
    }
    if (result != 0) {
        // The factory made the picture and must destroy it; a plain delete would bypass the
        // library that allocated it.
        PvDbCommonRasterImageDef::freeFastImage(picture);
        return;
    }
    // The deleter travels with the pointer, so the picture goes back to its factory when the last
    // holder lets go.
    m_header.reset(picture, [](Image *image) { PvDbCommonRasterImageDef::freeFastImage(image); });
    m_headerLoaded = true;
}

// The copy shares the header picture with the other descriptor and does not open the file again.
FileReadDescriptor::FileReadDescriptor(const FileReadDescriptor &other) = default;

FileReadDescriptor::~FileReadDescriptor() = default;

} // namespace Fyil

// Puts ready factories in place of the ones from the modules. Passing null makes the next use bind
// the module afresh. Pictures made earlier should be freed before this call, since freeing uses
// the factory bound at that moment.
void PvDbCommonRasterImageDef::bindFactories(PvRasterImageFactory *loader,
                                             PvRasterImageFactory *common)
{
    // The reset clears the factories and the key flags, so it comes before the new factories are
    // set; they then get the root key on first use.
    g_loader = BindingLibrary{g_loader.moduleName};
    g_common = BindingLibrary{g_common.moduleName};
    g_loaderByKindKeySet = false;
    g_loader.factory = loader;
    g_common.factory = common;
}

FyString PvDbCommonRasterImageDef::moduleBesideLibrary(const wchar_t *moduleName)
{
    return FyString(pvDbModuleBesideLibrary(moduleName));
}

// Binds the loader library if needed and sets its root key on the first success. It can be called
// before each use; false means there is no factory, and a later call tries again.
bool PvDbCommonRasterImageDef::initGDALImageDll()
{
    PvRasterImageFactory *factory = bindingFactory(g_loader);
    if (!factory)
        return false;
    bindingSetRootKey(factory, g_loader.rootKeySet, false);
    return true;
}

bool PvDbCommonRasterImageDef::initCxImageDll()
{
    PvRasterImageFactory *factory = bindingFactory(g_common);
    if (!factory)
        return false;
    bindingSetRootKey(factory, g_common.rootKeySet, false);
    return true;
}

// These kinds are sent to the common library by stratgy and by the createPvFastImage that takes a
// kind.
bool PvDbCommonRasterImageDef::isOnlyCxImageSupportFormat(Fyil::Image::FyilImageType &kind)
{
    return kind == 7 || kind == 8 || kind == 21;
}

bool PvDbCommonRasterImageDef::isOnlyGDALSupportFormat(Fyil::Image::FyilImageType &kind)
{
    return kind == 3 || kind == 11 || kind == 20;
}

bool PvDbCommonRasterImageDef::imageSize(const wchar_t *path, unsigned long &bytes)
{
    struct stat info
    {};

    // A null path is caught before the conversion. On failure bytes keeps the caller's value.
    if (!path || ::stat(pvWideToUtf8(path).c_str(), &info) != 0)
        return false;
    bytes = static_cast<unsigned long>(info.st_size);
    return true;
}

// Takes the values from the opened header when there is one, and otherwise guesses the kind from
// the extension. The result is true in all cases, so a caller can tell an unknown picture only by
// kAny and the default values.
bool PvDbCommonRasterImageDef::resoultionAndImageType(const Fyil::FileReadDescriptor *descriptor,
                                                      double &xDpi, double &yDpi,
                                                      Fyil::Image::FyilImageType &kind,
                                                      unsigned long long &bytes)
{
    // The outputs get their defaults first, so they are defined on each way out: 96 dpi both ways,
    // no bytes, kind kAny.
    xDpi = 96.0;
    yDpi = 96.0;
    bytes = 0;
    kind = Fyil::Image::kAny;
    if (!descriptor)
        return true;
    if (const Fyil::Image *opened = descriptor->headerImage()) {
        kind = static_cast<Fyil::Image::FyilImageType>(opened->imageType());
        xDpi = opened->xResolution();
        yDpi = opened->yResolution();
        bytes = opened->getImageSize();
        return true;
    }
    // Without a header only the kind can be improved; resolution and byte count keep their
    // defaults. An extension not named here, such as TIF, leaves kAny.
    const FyString ext = bindingUpper(descriptor->fileType());
    if (ext == L"JP2" || ext == L"J2K")
        kind = Fyil::Image::kJpeg2000;
    else if (ext == L"ECW")
        kind = Fyil::Image::kEcw;
    else if (ext == L"JPG")
        kind = Fyil::Image::kJpeg;
    return true;
}

// Picks the library for a file: the common one for the kinds only it reads and for the extension
// CAL, the fast one for the rest, a null descriptor included. The resolution and byte count are
// fetched only because the call delivers them too.
bool PvDbCommonRasterImageDef::stratgy(const Fyil::FileReadDescriptor *descriptor,
                                       eImageDisplayType &type)
{
    type = kFastImageDisplay;
    double xDpi = 0.0;
    double yDpi = 0.0;
    auto kind = Fyil::Image::kAny;
    unsigned long long bytes = 0;
    (void)resoultionAndImageType(descriptor, xDpi, yDpi, kind, bytes);
    if (isOnlyCxImageSupportFormat(kind))
        type = kCommonImageDisplay;
    else if (descriptor && bindingUpper(descriptor->fileType()) == L"CAL")
        type = kCommonImageDisplay;
    return true;
}

// Makes an empty picture in the library that stratgy picks; the file is not loaded here. The
// caller owns the picture and gives it back through freeFastImage.
Fyil::Image *PvDbCommonRasterImageDef::createPvFastImage(const Fyil::FileReadDescriptor *descriptor)
{
    eImageDisplayType type = kFastImageDisplay;
    (void)stratgy(descriptor, type);
    if (type == kCommonImageDisplay)
        return initCxImageDll() ? g_common.factory->CreateImage(0u) : nullptr;
    // A picture of the loader needs the common library beside it; there is no fall-back.
    if (!initGDALImageDll() || !initCxImageDll())
        return nullptr;
    return g_loader.factory->CreateImage(0u);
}

Fyil::Image *PvDbCommonRasterImageDef::createPvFastImage(Fyil::Image::FyilImageType kind)
{
    if (isOnlyCxImageSupportFormat(kind))
        return initCxImageDll() ? g_common.factory->CreateImage(0u) : nullptr;
    // Unlike the overload for descriptors, this one does not ask for the common library as well.
    // It also keeps its own key flag, apart from the one initGDALImageDll uses.
    PvRasterImageFactory *factory = bindingFactory(g_loader);
    if (!factory)
        return nullptr;
    bindingSetRootKey(factory, g_loaderByKindKeySet, true);
    return factory->CreateImage(0u);
}

Fyil::Image *PvDbCommonRasterImageDef::createPvCommonImage(unsigned int kind)
{
    return initCxImageDll() ? g_common.factory->CreateImage(kind) : nullptr;
}

Fyil::Image *PvDbCommonRasterImageDef::createPvCommonImage(unsigned char *data, long size, int kind)
{
    // Missing or empty data is refused before a library gets loaded for it.
    if (!data || size <= 0)
        return nullptr;
    return initCxImageDll() ? g_common.factory->CreateImage(data, size, kind) : nullptr;
}

// Asks the picture which library it came from and returns it to that factory; component type 1
// means the common one. A null picture is ignored.
void PvDbCommonRasterImageDef::freeFastImage(Fyil::Image *image)
{
    if (!image)
        return;
    PvRasterImageFactory *factory =
            image->componentType() == 1 ? g_common.factory : g_loader.factory;
    if (factory)
        factory->DestoryImage(image);
}

// Does not look at the component type, so it is only for pictures made by the common library.
void PvDbCommonRasterImageDef::freePvCommonImage(Fyil::Image *image)
{
    if (image && g_common.factory)
        g_common.factory->DestoryImage(image);
}

// ---- The image pair ------------------------------------------------------------------------

PvDbCommonRasterImageDef::PvDbCommonRasterImageDef() = default;

PvDbCommonRasterImageDef::~PvDbCommonRasterImageDef()
{
    // Only the working picture and the scratch memory are released. The source was handed in
    // through setOriginalPic and stays alive unless releaseOriPic was called.
    releaseTmpPic();
    std::free(m_scratch);
}

// Stores the caller's pointer without taking a copy of the source, then fills the working picture
// m_common from it. Setting the same picture again does nothing, and null only forgets the source
// while m_common stays.
void PvDbCommonRasterImageDef::setOriginalPic(Fyil::Image *image)
{
    if (image == m_source)
        return;
    m_source = image;
    if (!image)
        return;
    // The working picture is made once and reused for later sources until releaseTmpPic drops it.
    if (!m_common && initCxImageDll())
        m_common = g_common.factory->CreateImage(0u);
    if (m_common)
        (void)m_common->copy(image);
}

// Loads the source from m_picPath if it is not valid yet, then overwrites m_common with it.
// Changes that adjust made to the working picture are lost by this.
void PvDbCommonRasterImageDef::copy()
{
    if (!m_source)
        return;
    if (!m_source->isValid())
        (void)m_source->loadPic(m_picPath, true, true);
    if (m_common)
        (void)m_common->copy(m_source);
}

int PvDbCommonRasterImageDef::colorDepth() const
{
    if (!m_source)
        return 0;
    // The source may not be loaded yet, and copy takes care of that; the const_cast is needed
    // because it alters this object. As a side effect the working picture is refreshed too.
    const_cast<PvDbCommonRasterImageDef *>(this)->copy();
    return m_source->colorDepth();
}

// Changes the working picture only, so the source keeps its pixels and copy can bring them back.
// Without a valid working picture it returns an error.
Tavo::ErrorStatus PvDbCommonRasterImageDef::adjust(double brightness, double contrast, double fade)
{
    if (!m_common || !m_common->isValid())
        return Tavo::eNullEntityPointer;
    (void)m_common->adjust(brightness, contrast, fade);
    return Tavo::eOk;
}

int PvDbCommonRasterImageDef::reSample(long width, long height)
{
    // The old working picture goes first, so m_common is null when it is handed to the source's
    // reSample. It is gone even if there is no source and 1 is returned.
    releaseTmpPic();
    if (!m_source)
        return 1;
    return m_source->reSample(width, height, 1, m_common);
}

// Reports the working picture and not the source, so the numbers can differ from the file's after
// a resample. Without a working picture both are 0.
void PvDbCommonRasterImageDef::size(unsigned long &width, unsigned long &height)
{
    width = m_common ? static_cast<unsigned long>(m_common->width()) : 0;
    height = m_common ? static_cast<unsigned long>(m_common->height()) : 0;
}

void PvDbCommonRasterImageDef::releaseTmpPic()
{
    if (m_common && g_common.factory)
        g_common.factory->DestoryImage(m_common);
    // Cleared so that a second call, or the destructor, does not destroy the picture twice.
    m_common = nullptr;
}

// Destroys the source through the common factory, where setOriginalPic with null would only forget
// it. Pointers to it held elsewhere must not be used afterwards.
void PvDbCommonRasterImageDef::releaseOriPic()
{
    if (m_source && g_common.factory)
        g_common.factory->DestoryImage(m_source);
    m_source = nullptr;
}

void PvDbCommonRasterImageDef::setPicPath(const FyString &path)
{
    // The scratch memory is dropped together with the old path and its pointer cleared, because
    // the destructor frees it again. No picture is loaded here; copy uses the path when the source
    // is not valid.
    std::free(m_scratch);
    m_scratch = nullptr;
    m_picPath = path;
}

void PvDbCommonRasterImageDef::setTransColor(unsigned char, unsigned char, unsigned char) {}
