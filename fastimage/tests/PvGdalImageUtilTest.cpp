// Classifying datasets, opening image files and the imaging string.

#include "PvGdalImageUtil.h"

#include "PvCrtShims.h"
#include "PvFastImageTestSupport.h"

#include <cpl_conv.h>
#include <cpl_vsi.h>
#include <cstring>
#include <string>
#include <sys/stat.h>

using namespace PvFastImageTest;

namespace {

// An option that is not set comes back as an empty string, so a test can compare the result
// directly. An option set to an empty text looks the same as an unset one.
std::string configOption(const char *name)
{
    const char *value = CPLGetConfigOption(name, nullptr);
    return value ? value : "";
}

FyString widePath(const std::string &utf8)
{
    return FyString(pvUtf8ToWide(utf8.c_str()));
}

} // namespace

TEST(PvGdalImageUtil, ClassifiesByBandCountAndFirstInterpretation)
{
    struct Case
    {
        const char *name;
        int bands;
        GDALColorInterp interp;
        int tableEntries;
        PvImageType expected;
    };

    // A palette interpretation on the first band decides before the band count does: two bands
    // with a palette are a palette image, while two grey bands are no known type. Without a
    // palette the count of 1, 3 or 4 selects grey, RGB or RGBA, and a single band must also be
    // marked as grey, since an undefined one gives none.
    const Case cases[] = {
            {"grey, one band", 1, GCI_GrayIndex, 0, kPvImageGrey},
            {"undefined, one band", 1, GCI_Undefined, 0, kPvImageNone},
            {"palette, one band", 1, GCI_PaletteIndex, 4, kPvImagePalette},
            {"grey, two bands", 2, GCI_GrayIndex, 0, kPvImageNone},
            {"palette, two bands", 2, GCI_PaletteIndex, 4, kPvImagePalette},
            {"RGB", 3, GCI_RedBand, 0, kPvImageRGB},
            {"palette, three bands", 3, GCI_PaletteIndex, 4, kPvImagePalette},
            {"RGBA", 4, GCI_RedBand, 0, kPvImageRGBA},
            {"palette, four bands", 4, GCI_PaletteIndex, 4, kPvImagePalette},
            {"five bands", 5, GCI_RedBand, 0, kPvImageNone},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        GDALDatasetH dataset = memoryImage(4, 4, c.bands, c.interp, c.tableEntries);
        ASSERT_NE(dataset, nullptr);
        EXPECT_EQ(pvGdalImageType(dataset), c.expected);
        GDALClose(dataset);
    }
    // A null handle is a valid argument and is classified as no image.
    EXPECT_EQ(pvGdalImageType(nullptr), kPvImageNone);
}

TEST(PvGdalImageUtil, OpensRegularImageFilesOnly)
{
    TempFolder folder;
    ASSERT_FALSE(folder.path().empty());
    const std::string image = folder.file("plain.tif");
    ASSERT_TRUE(writeImage(image, "GTiff", 8, 4, 3, rampPixels()));
    // The text file and the folder below both carry the .tif extension, so neither can be turned
    // down by its name alone.
    const std::string text = folder.file("notes.tif");
    FILE *file = std::fopen(text.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs("not an image\n", file);
    std::fclose(file);
    const std::string folderImage = folder.file("folder.tif");
    ASSERT_EQ(mkdir(folderImage.c_str(), 0700), 0);
    // A dataset GDAL itself could read from memory, by a name a drawing might carry.
    ASSERT_TRUE(writeImage("/vsimem/pv_util_test.tif", "GTiff", 8, 4, 3, rampPixels()));

    struct Case
    {
        const char *name;
        std::string path;
        bool opens;
    };

    // The virtual entry holds a proper GTiff written just above, so its refusal has to come from
    // the path and not from the content. Only the first entry is a regular file on disk with image
    // data in it.
    const Case cases[] = {
            {"image", image, true},
            {"missing file", folder.file("missing.tif"), false},
            {"directory", folderImage, false},
            {"text file", text, false},
            {"virtual file system", "/vsimem/pv_util_test.tif", false},
            {"empty name", "", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FyString path = widePath(c.path);
        // Update access is requested on purpose. The access check below expects a read-only
        // dataset all the same, so a caller must not count on writing through the handle.
        GDALDatasetH dataset = OpenImageFileByGDAL(path, GA_Update);
        EXPECT_EQ(dataset != nullptr, c.opens);
        if (dataset) {
            EXPECT_EQ(GDALGetAccess(dataset), GA_ReadOnly);
            GDALClose(dataset);
        }
    }
    // Files under /vsimem belong to the process and not to the temporary folder, so this one has
    // to be removed by hand or it would stay for later tests.
    VSIUnlink("/vsimem/pv_util_test.tif");
}

TEST(PvGdalImageUtil, NonAsciiNameOpensAsUtf8)
{
    TempFolder folder;
    // The name mixes characters of two, three and four UTF-8 bytes with plain spaces, so a
    // conversion that handles only one length would miss the file.
    const std::string image =
            folder.file("Bild \xC3\xA4\xC3\xB6 \xE4\xB8\xAD \xF0\x9F\x98\x80.png");
    ASSERT_TRUE(writeImage(image, "PNG", 6, 5, 3, rampPixels()));
    // A previous open of an ECW file leaves the option "NO"; every open sets it again.
    CPLSetConfigOption("GDAL_FILENAME_IS_UTF8", "NO");
    FyString path = widePath(image);
    GDALDatasetH dataset = OpenImageFileByGDAL(path, GA_ReadOnly);
    ASSERT_NE(dataset, nullptr);
    EXPECT_EQ(GDALGetRasterXSize(dataset), 6);
    EXPECT_STREQ(GDALGetDriverShortName(GDALGetDatasetDriver(dataset)), "PNG");
    // Only the ECW retry turns the option off.
    EXPECT_EQ(configOption("GDAL_FILENAME_IS_UTF8"), "YES");
    // The open leaves no narrow copy behind on the caller's name.
    EXPECT_EQ(path.ansi(), nullptr);
    GDALClose(dataset);
}

TEST(PvGdalImageUtil, FileTypeIsTheUpperCaseExtension)
{
    struct Case
    {
        const wchar_t *path;
        const wchar_t *expected;
    };

    // The extension is what follows the last dot of the last path component. In
    // "/data/v1.2/README" the only dot belongs to a folder, so the result is empty, and
    // "archive.tar.gz" gives GZ rather than TAR.GZ. A trailing dot also gives an empty type.
    const Case cases[] = {
            {L"/data/maps/site.tif", L"TIF"},
            {L"scan.Jp2", L"JP2"},
            {L"/data/archive.tar.gz", L"GZ"},
            {L"/data/v1.2/README", L""},
            {L"/data/noextension", L""},
            {L"/data/trailing.", L""},
            {L"", L""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(pvWideToUtf8(c.path));
        EXPECT_EQ(getFileType(FyString(c.path)).wstr(), std::wstring(c.expected));
    }
}

TEST(FyString, RemoveDropsTheNarrowCopy)
{
    FyString text(L"site.v2.tif");
    // The narrow copy exists only after this call, and it has to exist here for the test to see
    // when it is dropped.
    text.syncAnsi(0);
    ASSERT_NE(text.ansi(), nullptr);
    EXPECT_STREQ(text.ansi(), "site.v2.tif");

    EXPECT_EQ(text.remove(L'x'), 0);
    EXPECT_NE(text.ansi(), nullptr) << "an unchanged text keeps its copy";

    // The result is the number of characters taken out: "site.v2.tif" loses two dots and becomes
    // "sitev2tif". Since the text has changed, the old narrow copy would no longer match it and is
    // dropped.
    EXPECT_EQ(text.remove(L'.'), 2);
    EXPECT_EQ(text.wstr(), L"sitev2tif");
    EXPECT_EQ(text.ansi(), nullptr);

    FyString empty;
    EXPECT_EQ(empty.remove(L'.'), 0);
    EXPECT_TRUE(empty.empty());
}

TEST(FyString, SyncAnsiMakesTheNarrowCopyOfTheText)
{
    FyString text(L"\u00e4b\u4e2d\U0001F600");
    text.syncAnsi(0);
    ASSERT_NE(text.ansi(), nullptr);
    // The literal is split around "b" because b is also a hexadecimal digit: written in one piece,
    // the escape before it would swallow the letter. The four characters take 2 + 1 + 3 + 4 = 10
    // bytes.
    EXPECT_STREQ(text.ansi(), "\xC3\xA4"
                              "b"
                              "\xE4\xB8\xAD"
                              "\xF0\x9F\x98\x80");

    // An empty text has an empty copy; a text that is not Unicode has none.
    FyString empty(L"");
    empty.syncAnsi(0);
    ASSERT_NE(empty.ansi(), nullptr);
    EXPECT_STREQ(empty.ansi(), "");
    // A lone surrogate has no UTF-8 form, so the sync leaves a null pointer. Callers must
    // therefore check the copy even after a sync, and can tell this case from an empty text, whose
    // copy is "".
    FyString surrogate(std::wstring(1, wchar_t(0xD800)));
    surrogate.syncAnsi(0);
    EXPECT_EQ(surrogate.ansi(), nullptr);

    // Copies and assignments carry the text only.
    FyString copy(text);
    EXPECT_EQ(copy, text);
    EXPECT_EQ(copy.ansi(), nullptr);
    // The copy is synced first so that the assignment below has a narrow copy to drop. Without
    // this step the null check would pass even if assignment kept the old one.
    copy.syncAnsi(0);
    copy = FyString(L"other");
    EXPECT_EQ(copy.ansi(), nullptr);
    EXPECT_EQ(copy, L"other");
}

TEST(FyString, ConcatenationIsANewTextWithoutCopy)
{
    FyString folder(L"/maps/");
    folder.syncAnsi(0);
    // Only the left operand has a narrow copy. The sum does not inherit it, which would give
    // "/maps/" for a longer text, and the operand keeps its own.
    const FyString joined = folder + FyString(L"site.tif");
    EXPECT_EQ(joined.wstr(), L"/maps/site.tif");
    EXPECT_EQ(joined.ansi(), nullptr);
    EXPECT_STREQ(folder.ansi(), "/maps/");
    EXPECT_EQ(FyString() + FyString(), L"");
}
