// The image modules loaded beside the library, the choice of module by file, pictures decoded
// through them, image path names and the search of the application's paths.

#include "KtDbImagePath.h"
#include "KtDbRasterImageDefImp.h"
#include "PvCrtShims.h"
#include "PvKernel32.h"
#include "PvRasterGdalSupport.h"
#include "PvRasterTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// The members are built with the fixture, before SetUp runs, so the module libraries are in place
// when the runtime starts. They go in reverse order, so the directory is removed before the
// libraries.
class KtDbImageLoaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        pvEntityStartRuntime();
        // A fatal failure in SetUp keeps the test body from running, so no test works with paths
        // in a directory that could not be made.
        ASSERT_TRUE(m_temp.isValid());
    }

    std::wstring wide(const std::string &path) const { return pvUtf8ToWide(path.c_str()); }

    PvStandInRasterLibraries m_libraries;
    PvTempDir m_temp{"pvrasterload"};
};

// Pictures come out of loaded modules as raw pointers, so they go back through the library's own
// release entry instead of a plain delete. unique_ptr does not call its deleter for null, so a
// failed creation needs no special care.
struct LoaderPictureDeleter
{
    void operator()(Fyil::Image *image) const { PvDbCommonRasterImageDef::freeFastImage(image); }
};

using LoaderPicture = std::unique_ptr<Fyil::Image, LoaderPictureDeleter>;

} // namespace

TEST_F(KtDbImageLoaderTest, BothModulesLoadFromBesideTheLibraryOnly)
{
    EXPECT_FALSE(PvDbCommonRasterImageDef::moduleBesideLibrary(L"PvFastImage.dll").empty());
    EXPECT_FALSE(PvDbCommonRasterImageDef::moduleBesideLibrary(L"PvCxImage.dll").empty());
    // A module that is not there gives an empty path, not a guess at where it would be.
    EXPECT_TRUE(PvDbCommonRasterImageDef::moduleBesideLibrary(L"PvNoSuchImage.dll").empty());
    // A name with a directory part is refused too, although the bare file name was found above.
    // This holds the lookup to the library's own directory.
    EXPECT_TRUE(PvDbCommonRasterImageDef::moduleBesideLibrary(L"../bin/PvFastImage.dll").empty());
    ASSERT_TRUE(PvDbCommonRasterImageDef::initGDALImageDll());
    ASSERT_TRUE(PvDbCommonRasterImageDef::initCxImageDll());
    // componentType tells which module made a picture: 0 for the loader, 1 for the common one. The
    // other tests rely on the same two values to see where a request went.
    LoaderPicture loader(PvDbCommonRasterImageDef::createPvFastImage(Fyil::Image::kAny));
    LoaderPicture common(PvDbCommonRasterImageDef::createPvCommonImage(0u));
    ASSERT_TRUE(loader && common);
    EXPECT_EQ(loader->componentType(), 0);
    EXPECT_EQ(common->componentType(), 1);
    // Entries by ordinal find nothing.
    EXPECT_EQ(GetProcAddress(GetModuleHandle(nullptr), reinterpret_cast<LPCSTR>(2017)), nullptr);
    // Windows lets a small integer stand in the name pointer for an ordinal. The lookup has to
    // recognise such a value before it reads it as a string, since 2018 is no readable address.
    EXPECT_EQ(GetProcAddress(GetModuleHandle(nullptr), reinterpret_cast<LPCSTR>(2018)), nullptr);
    // Freeing a null picture does nothing.
    PvDbCommonRasterImageDef::freeFastImage(nullptr);
}

TEST_F(KtDbImageLoaderTest, FilesGoToTheModuleTheirExtensionNames)
{
    struct Case
    {
        const char *file;
        eImageDisplayType expected;
    };

    // The rows mix upper and lower case because the extension is matched without regard to it:
    // both .CAL and .cal go to the common module, and the other extensions listed go to the
    // loader.
    for (const Case &c : {Case{"a.CAL", kCommonImageDisplay}, Case{"b.cal", kCommonImageDisplay},
                          Case{"c.tif", kFastImageDisplay}, Case{"d.BMP", kFastImageDisplay},
                          Case{"e.jpg", kFastImageDisplay}, Case{"f.JP2", kFastImageDisplay},
                          Case{"g.j2k", kFastImageDisplay}, Case{"h.ecw", kFastImageDisplay},
                          Case{"i.png", kFastImageDisplay}}) {
        // The test writes nothing at these paths, so the choice of module has to follow from the
        // name alone.
        const Fyil::FileReadDescriptor descriptor(wide(m_temp.path(c.file)));
        // For the two .cal rows stratgy has to replace this starting value.
        eImageDisplayType type = kFastImageDisplay;
        EXPECT_TRUE(PvDbCommonRasterImageDef::stratgy(&descriptor, type));
        EXPECT_EQ(type, c.expected) << c.file;
        // Creation by descriptor has to agree with stratgy: the entry is the same for both
        // modules, but a .cal name must give a picture of component type 1.
        LoaderPicture picture(PvDbCommonRasterImageDef::createPvFastImage(&descriptor));
        ASSERT_TRUE(picture) << c.file;
        EXPECT_EQ(picture->componentType(), c.expected == kCommonImageDisplay ? 1 : 0) << c.file;
    }
    // Kinds that only the common module takes. Even the entry that normally yields a loader
    // picture has to hand them over, so the result has component type 1.
    for (int kind : {7, 8, 21}) {
        auto k = static_cast<Fyil::Image::FyilImageType>(kind);
        EXPECT_TRUE(PvDbCommonRasterImageDef::isOnlyCxImageSupportFormat(k));
        LoaderPicture picture(PvDbCommonRasterImageDef::createPvFastImage(k));
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->componentType(), 1);
    }
}

TEST_F(KtDbImageLoaderTest, APngDecodesWithItsKnownPixels)
{
    const std::string path = m_temp.path("known.png");
    // The writer and pvRasterKnownPixel must be given the same last argument, or the expected
    // colours below would not be those in the file.
    ASSERT_TRUE(pvRasterWriteKnownPng(path, 37, 23, true));
    const Fyil::FileReadDescriptor descriptor(wide(path));
    ASSERT_NE(descriptor.headerImage(), nullptr);
    // The width is known from the descriptor's header image before any call to loadPic.
    EXPECT_EQ(descriptor.headerImage()->width(), 37);
    LoaderPicture picture(PvDbCommonRasterImageDef::createPvFastImage(&descriptor));
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->loadPic(wide(path), true, true), 0);
    EXPECT_EQ(picture->width(), 37);
    EXPECT_EQ(picture->height(), 23);
    EXPECT_EQ(picture->colorDepth(), 32);
    EXPECT_EQ(picture->imageType(), 4);
    EXPECT_TRUE(picture->alphaIsValid());
    // For 37 by 23 pixels, columns 0 and 36 and rows 0 and 22 are the outermost ones. Together
    // with the inner column 5 and row 11 they would show a flipped, shifted or wrongly strided
    // picture.
    for (long y : {0L, 11L, 22L}) {
        for (long x : {0L, 5L, 36L}) {
            EXPECT_EQ(pvQuadToArgb(picture->getPixelColor(x, y, true)),
                      pvRasterKnownPixel(x, y, true));
            // The alpha is the top byte of the ARGB value, hence the shift by 24.
            EXPECT_EQ(picture->alphaGet(x, y), pvRasterKnownPixel(x, y, true) >> 24);
        }
    }
    // Coordinates outside the picture read its nearest edge pixel.
    EXPECT_EQ(pvQuadToArgb(picture->getPixelColor(-4, 100, true)), pvRasterKnownPixel(0, 22, true));

    Fyil::Image *half = nullptr;
    // Each target pixel takes one source pixel with no blending, so an exact colour can be
    // expected. For target (3, 4), 3 × 37 / 18 = 6.17 and 4 × 23 / 11 = 8.36, which cut down to
    // source (6, 8).
    ASSERT_EQ(picture->reSample(18, 11, 1, half), 0);
    // The resampled picture is a new one that belongs to the caller. The assertion above ends the
    // test on failure, so half is not read unless the call succeeded.
    LoaderPicture halfOwner(half);
    EXPECT_EQ(half->width(), 18);
    EXPECT_EQ(pvQuadToArgb(half->getPixelColor(3, 4, true)), pvRasterKnownPixel(6, 8, true));

    LoaderPicture part(PvDbCommonRasterImageDef::createPvCommonImage(0u));
    // The arguments are left, top, right and bottom, with right and bottom left out: 20 - 10 gives
    // a width of 10 and 9 - 5 a height of 4. Pixel (0, 0) of the part is therefore (10, 5) of the
    // source.
    ASSERT_TRUE(picture->crop(10, 5, 20, 9, part.get()));
    EXPECT_EQ(part->width(), 10);
    EXPECT_EQ(part->height(), 4);
    EXPECT_EQ(pvQuadToArgb(part->getPixelColor(0, 0, true)), pvRasterKnownPixel(10, 5, true));
    LoaderPicture copied(PvDbCommonRasterImageDef::createPvCommonImage(0u));
    // The copy crosses modules: the source is a loader picture and the target a common one. The
    // target takes the pixels but keeps its own component type.
    ASSERT_TRUE(copied->copy(picture.get()));
    EXPECT_EQ(copied->componentType(), 1);
    EXPECT_EQ(pvQuadToArgb(copied->getPixelColor(36, 22, true)), pvRasterKnownPixel(36, 22, true));

    // The same bytes decode from memory.
    std::ifstream in(path, std::ios::binary);
    // Stream buffer iterators deliver the bytes unformatted, so none is skipped as white space.
    // The empty braces make the end iterator.
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
    LoaderPicture fromMemory(PvDbCommonRasterImageDef::createPvCommonImage(
            bytes.data(), static_cast<long>(bytes.size()), 0));
    ASSERT_TRUE(fromMemory);
    EXPECT_EQ(pvQuadToArgb(fromMemory->getPixelColor(5, 11, true)),
              pvRasterKnownPixel(5, 11, true));
    // A third of the file still begins with a valid signature, but the decode has to give null,
    // not a picture with part of its rows.
    bytes.resize(bytes.size() / 3);
    EXPECT_EQ(PvDbCommonRasterImageDef::createPvCommonImage(bytes.data(),
                                                            static_cast<long>(bytes.size()), 0),
              nullptr);
}

TEST_F(KtDbImageLoaderTest, WhatIsNoPictureFailsToLoad)
{
    LoaderPicture picture(PvDbCommonRasterImageDef::createPvFastImage(Fyil::Image::kAny));
    ASSERT_TRUE(picture);
    // No ECW driver here.
    const std::string ecw = m_temp.path("photo.ecw");
    // The temporary stream is closed at the end of the statement, so the file is complete on disk
    // before loadPic looks at it.
    std::ofstream(ecw) << "not a picture";
    EXPECT_EQ(picture->loadPic(wide(ecw), true, true), Tavo::eLoadFailed);
    const std::string junk = m_temp.path("junk.png");
    // The extension and the eight signature bytes are those of a real PNG, so the load must fail
    // on what follows them. Binary mode keeps the line-end bytes as written.
    std::ofstream(junk, std::ios::binary) << "\x89PNG\r\n\x1a\n garbage";
    EXPECT_EQ(picture->loadPic(wide(junk), true, true), Tavo::eLoadFailed);
    // A FIFO is never opened: reading it would wait for a writer.
    const std::string fifo = m_temp.path("pipe.png");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(picture->loadPic(wide(fifo), true, true), Tavo::eLoadFailed);
    // GDAL takes a /vsicurl/ prefix as an order to fetch the rest over the network. Such a name
    // has to fail like any other that is not a picture file.
    EXPECT_EQ(picture->loadPic(L"/vsicurl/http://localhost/a.png", true, true), Tavo::eLoadFailed);
    // The same picture went through all the failed loads and must not have kept anything from them
    // that makes it look loaded.
    EXPECT_FALSE(picture->isValid());
}

TEST_F(KtDbImageLoaderTest, RelativeAndUrlPathsFollowTheirRules)
{
    struct Case
    {
        const wchar_t *path;
        bool relative;
    };

    // One leading backslash still counts as relative, unlike a leading slash or the double
    // backslash of a share. The name with colons is not relative, nor is an empty path, and a bare
    // pair of quotes is treated as empty. Blanks around a name do not change the answer.
    for (const Case &c : {Case{L"\"C:\\images\\a.png\"", false}, Case{L"a.png", true},
                          Case{L"..\\..\\pics\\a.png", true}, Case{L".\\image2.png", true},
                          Case{L"\\pics\\a.png", true}, Case{L"/home/a.png", false},
                          Case{L"\\\\server\\share\\a.png", false}, Case{L"a:b:c", false},
                          Case{L"", false}, Case{L"\"\"", false}, Case{L"  x.png ", true}})
        EXPECT_EQ(KtDbImagePath::imageIsRelativePath(c.path), c.relative) << c.path;

    CStdStr<wchar_t> url;
    // The drawing's name is dropped from the base, leaving one/two. The two dots then take off
    // two, and pics/a.png is added to one, with the backslashes turned into slashes.
    EXPECT_TRUE(KtDbImagePath::buildUrlPath(url, L"..\\pics\\a.png",
                                            L"http://server/one/two/drawing.dwg"));
    EXPECT_EQ(url.toStdWString(), L"http://server/one/pics/a.png");
    // A leading backslash starts from the server's root, so both one and two are dropped.
    EXPECT_TRUE(KtDbImagePath::buildUrlPath(url, L"\\pics\\a.png",
                                            L"http://server/one/two/drawing.dwg"));
    EXPECT_EQ(url.toStdWString(), L"http://server/pics/a.png");
    // A base that is no URL fails and also clears the result. Here url still holds the path of the
    // call before, which must not survive.
    EXPECT_FALSE(KtDbImagePath::buildUrlPath(url, L"a.png", L"nourl"));
    EXPECT_TRUE(url.empty());
    // An empty string has no last character, so the terminator comes back instead of a read before
    // the start.
    EXPECT_EQ(KtDbImagePath::lastCharacter(L""), L'\0');
    EXPECT_EQ(KtDbImagePath::lastCharacter(L"abc"), L'c');

    KtDbImagingServicesImp services;
    // Copied into a string so that the second call below is compared by content, whether or not it
    // returns the same buffer.
    const std::wstring first = services.readFilterString();
    EXPECT_EQ(first, L"BMP:bmp;JPEG:jpg,jpeg;GIF:gif;PNG:png;TIFF:tif,tiff;PCX:pcx;TGA:tga;"
                     L"ECW:ecw;JPEG2000:jp2,j2k;CAL:cal");
    EXPECT_EQ(std::wstring(services.readFilterString()), first);
    EXPECT_TRUE(services.initialize());
    EXPECT_FALSE(services.userAborted());
    auto handler = [](int) -> unsigned { return 0; };
    // The setter returns the handler it replaces, which is null the first time. The lambda
    // captures nothing, so it converts to a plain function pointer and can be compared with the
    // stored one.
    EXPECT_EQ(services.setProgressHandler(handler), nullptr);
    EXPECT_EQ(services.progressHandler(), handler);
    // The caller provides the buffer, sized by kExtensionsLength. The list keeps the order of the
    // filter string but drops the format names, with semicolons throughout.
    wchar_t extensions[KtDbImagePath::kExtensionsLength] = {0};
    EXPECT_EQ(std::wstring(KtDbImagePath::getImageFileExtensions(extensions)),
              L"bmp;jpg;jpeg;gif;png;tif;tiff;pcx;tga;ecw;jp2;j2k;cal");
}

TEST_F(KtDbImageLoaderTest, TheApplicationPathsTakeWindowsNames)
{
    KtString found = L"untouched";
    // Without a host nothing is found and the argument stays.
    EXPECT_EQ(KtDbImagePath::searchForFile(nullptr, found, L"C:\\pics\\a.png", nullptr, nullptr),
              Tavo::eKeyNotFound);
    EXPECT_EQ(std::wstring(found.kwszPtr()), L"untouched");

    ASSERT_EQ(::mkdir(m_temp.path("Pics").c_str(), 0700), 0);
    const std::string file = m_temp.path("Pics/Photo.PNG");
    ASSERT_TRUE(pvRasterWriteKnownPng(file, 4, 3));
    // The host is made only here, after the search above that had to run without one.
    PvRasterStubHost host;
    // The host answers a Windows name of another case on a drive this system has not.
    std::wstring windows = L"D:" + wide(m_temp.path("pics\\photo.png"));
    // The result is a drive letter and backslashes around a lower-case pics\photo.png, while the
    // disk holds Pics/Photo.PNG. Drive, separators and case all have to be resolved.
    for (wchar_t &c : windows) {
        if (c == L'/')
            c = L'\\';
    }
    host.answer = windows;
    host.answerFor = L"photo.png";
    // The directory part is dropped and the extensions are tried in their order: photo.bmp gets no
    // answer, then photo.png does.
    EXPECT_EQ(KtDbImagePath::searchForFile(nullptr, found, L"\\\\server\\share\\photo", L"bmp;png",
                                           ktdbValidateImageFile),
              Tavo::eOk);
    // What is returned is the name as spelled on disk, not the host's answer.
    EXPECT_EQ(std::wstring(found.kwszPtr()), wide(file));
    EXPECT_EQ(host.asked, (std::vector<std::wstring>{L"photo.bmp", L"photo.png"}));
    // A path the validator refuses is not taken.
    found = L"";
    EXPECT_EQ(KtDbImagePath::searchForFile(nullptr, found, L"photo.png", nullptr,
                                           [](const wchar_t *) { return Tavo::eKeyNotFound; }),
              Tavo::eKeyNotFound);
    EXPECT_TRUE(found.isEmpty());
    EXPECT_EQ(KtDbImagePath::searchProjectPaths(nullptr, found, L"photo.png", nullptr),
              Tavo::eKeyNotFound);
}

namespace {

/// A fake factory that records the root keys it is given.
class LoaderKeyFactory : public PvFakeRasterFactory
{
public:
    using PvFakeRasterFactory::PvFakeRasterFactory;

    void setCtxRootKey(const wchar_t *rootKey) override
    {
        // A null key is recorded as a word of its own so that it stays distinct from an empty key.
        // A string cannot be built from a null pointer.
        keys.push_back(rootKey ? std::wstring(rootKey) : std::wstring(L"(none)"));
    }

    std::vector<std::wstring> keys;
};

/// A host that names its settings key.
class LoaderKeyHost : public PvRasterStubHost
{
public:
    const wchar_t *getRegistryProductRootKey() override { return L"Software\\Morva\\Viewer"; }
};

} // namespace

// Each factory gets the product's root key once, the first time it is there; without host
// services the init entries pass no key and the loader's entry by kind an empty one.
TEST_F(KtDbImageLoaderTest, FactoriesGetTheRootKeyOnce)
{
    // The services pointer is global and outlives this test, so its value is kept and put back at
    // the end.
    KtDbHostApplicationServices *former = s_pServices;
    for (const bool hosted : {false, true}) {
        SCOPED_TRACE(hosted);
        LoaderKeyHost host;
        if (!hosted)
            s_pServices = nullptr;
        const std::wstring hostKey = L"Software\\Morva\\Viewer";
        LoaderKeyFactory loader(0);
        LoaderKeyFactory common(1);
        // Fresh factories are bound in each pass, so the keys recorded belong to that pass alone.
        PvDbCommonRasterImageDef::bindFactories(&loader, &common);
        // The second round repeats the same calls and must add no key to either list.
        for (int round = 0; round < 2; ++round) {
            ASSERT_TRUE(PvDbCommonRasterImageDef::initGDALImageDll());
            ASSERT_TRUE(PvDbCommonRasterImageDef::initCxImageDll());
            LoaderPicture picture(PvDbCommonRasterImageDef::createPvFastImage(Fyil::Image::kAny));
            ASSERT_TRUE(picture);
        }
        // The loader has two entries that pass a key, initGDALImageDll and creation by kind, and
        // each does so once: two keys in all. The common factory gets its single key from
        // initCxImageDll.
        const std::vector<std::wstring> loaderKeys =
                hosted ? std::vector<std::wstring>{hostKey, hostKey}
                       : std::vector<std::wstring>{L"(none)", L""};
        EXPECT_EQ(loader.keys, loaderKeys);
        EXPECT_EQ(common.keys, std::vector<std::wstring>{hosted ? hostKey : L"(none)"});
        // The factories are locals of this pass, so they are unbound before they go out of scope.
        // The pictures made through them were already freed at the end of each round.
        PvDbCommonRasterImageDef::bindFactories(nullptr, nullptr);
        s_pServices = &host;
    }
    // The hosts of both passes are gone by now, so the pointer must not go on naming one of them.
    s_pServices = former;
}
