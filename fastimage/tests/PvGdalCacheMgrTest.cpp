// The overview cache settings, the cache records and the collector of cache files.

#include "PvGdalCacheMgr.h"

#include "PvFastImageTestSupport.h"
#include "PvGdalOverview.h"
#include "PvHeap.h"
#include "PvRxRegistry.h"
#include "PvTestSupport.h"
#include "TavoVariant.h"

#include <QSettings>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "MorvaConfig.h"

using PvFastImageTest::TempFolder;

namespace {

// Parent of every setting these tests store, so that removing this one item clears them all.
const wchar_t kCacheTestRootKey[] = L"Software\\PvFastImageTest\\Viewer";

// Widens byte by byte, which is right for ASCII only: a UTF-8 letter of two bytes would become two
// wide characters.
std::wstring cacheWide(const std::string &text)
{
    return std::wstring(text.begin(), text.end());
}

bool cacheFileExists(const std::string &path)
{
    // lstat looks at the name itself and does not follow a link, so a symbolic link counts as
    // present by its own entry, whatever happened to its target.
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// Lays the payload out behind a 4-byte length that counts itself: a 4-byte number gives a block of
// 8 bytes whose prefix says 8. The caller owns the block and frees it with _pvFree.
TavoVariant cacheVariant(int type, const void *payload, std::size_t size)
{
    TavoVariant value;
    value.type = type;
    value.data = _pvMalloc(size + 4);
    const std::int32_t total = std::int32_t(size + 4);
    std::memcpy(value.data, &total, 4);
    std::memcpy(static_cast<char *>(value.data) + 4, payload, size);
    return value;
}

// The cache settings in a store of the run's own, under the test root key.
class PvGdalCacheTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Static, so one folder serves all tests of the run and outlives each of them.
        // QSettings::setPath does not affect QSettings objects that already exist, so it comes
        // before the first use of the store.
        static const PvTempDir settings("pvfastimage-settings");
        ASSERT_TRUE(settings.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QString::fromStdString(settings.path()));
        MorvaConfig().removeItem(MorvaConfig::PathNone, kCacheTestRootKey);
        pvGdalCacheMgr().setRootKey(kCacheTestRootKey);
    }

    void TearDown() override
    {
        // The cache manager is shared by the whole process. Once the root key is empty,
        // updateCachePath falls back to the temporary directory, so the next test does not inherit
        // this one's folder.
        MorvaConfig().removeItem(MorvaConfig::PathNone, kCacheTestRootKey);
        pvGdalCacheMgr().setRootKey(L"");
        pvGdalCacheMgr().updateCachePath();
    }

    static std::wstring item(const wchar_t *name)
    {
        return std::wstring(kCacheTestRootKey) + L"\\Profiles\\Default\\Config\\" + name;
    }

    // The size includes the terminating null. The function returns void because ASSERT_EQ leaves
    // the function it stands in; a failure ends this helper, not the calling test.
    static void setText(const wchar_t *name, const std::wstring &text)
    {
        TavoVariant value = cacheVariant(TavoVariant::kWideString, text.c_str(),
                                         (text.size() + 1) * sizeof(wchar_t));
        ASSERT_EQ(MorvaConfig().setValue(MorvaConfig::PathNone, item(name).c_str(), value), 0);
        _pvFree(value.data);
    }

    static void setNumber(const wchar_t *name, std::int32_t number)
    {
        TavoVariant value = cacheVariant(TavoVariant::kInt, &number, sizeof number);
        ASSERT_EQ(MorvaConfig().setValue(MorvaConfig::PathNone, item(name).c_str(), value), 0);
        _pvFree(value.data);
    }

    // Writes a small GTiff into the folder and builds its factor-2 overview; the overview
    // file's name.
    static std::string buildOne(const TempFolder &folder, const std::string &name, int size = 32)
    {
        // Uses EXPECT rather than ASSERT because the function returns a value, so a failed step is
        // reported and the name still comes back.
        const std::string path = folder.file(name);
        EXPECT_TRUE(PvFastImageTest::writeImage(path, "GTiff", size, size, 3,
                                                PvFastImageTest::rampPixels()));
        GDALDatasetH dataset = GDALOpenEx(path.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY, nullptr,
                                          nullptr, nullptr);
        EXPECT_NE(dataset, nullptr);
        if (dataset) {
            const PvGdalOverviewCtx context(dataset, kResampleNear, nullptr,
                                            FyString(cacheWide(path)));
            EXPECT_TRUE(PvGdalOverview().buildOverview(context, {2}));
            GDALClose(dataset);
        }
        // The file need not exist any more: a build can set off the collector, which then removes
        // the new overview along with the older ones.
        return path + ".ovr";
    }
};

std::string cacheTempDirectory()
{
    // An empty TMPDIR counts as unset. The result is the cache path the tests expect when the
    // store gives none.
    const char *tmp = std::getenv("TMPDIR");
    return tmp && *tmp ? tmp : "/tmp";
}

} // namespace

TEST_F(PvGdalCacheTest, AnEmptyRootKeyReadsNothingAndKeepsTheDefaults)
{
    // Both values are stored under the test key, so a manager that still read that key would show
    // the path, and the limit of 1 would be in force.
    setText(L"RICachePath", L"/somewhere");
    setNumber(L"RIFileCounts", 1);
    PvGdalCacheMgr &cache = pvGdalCacheMgr();
    cache.setRootKey(L"");
    EXPECT_TRUE(cache.cachePathFromRegistry().empty());
    cache.updateCachePath();
    cache.updateCacheSearchPath();
    EXPECT_EQ(cache.cachePath(), FyString(cacheWide(cacheTempDirectory())));
    EXPECT_TRUE(cache.cacheSearchPath().empty());
    EXPECT_FALSE(pvGdalCacheGcMgr().isNeedToGc());

    PvRegisteryAccess access;
    EXPECT_FALSE(access.Open(HKEY_CURRENT_USER, L""));
    EXPECT_FALSE(access.Open(HKEY_CURRENT_USER,
                             (std::wstring(kCacheTestRootKey) + L"\\Missing").c_str()));
    EXPECT_EQ(access.key(), nullptr);
}

TEST_F(PvGdalCacheTest, SettingsComeFromTheStoreByNameAndType)
{
    PvGdalCacheMgr &cache = pvGdalCacheMgr();
    // The explicit length keeps the embedded null: ten characters of path, the null and the first
    // letter of "tail". The value read back must stop at the null.
    setText(L"RICachePath", std::wstring(L"/cache/d\u00E9p\0tail", 12));
    setText(L"RICacheSearchPath", L"/a;/b");
    cache.updateCachePath();
    cache.updateCacheSearchPath();
    EXPECT_EQ(cache.cachePath(), FyString(L"/cache/d\u00E9p"));
    EXPECT_EQ(cache.cacheSearchPath(), FyString(L"/a;/b"));
    EXPECT_FALSE(cache.isCachePathChanged(L"/cache/d\u00E9p"));
    // The comparison is textual, so a trailing separator alone counts as a change, although the
    // collector takes both spellings for one folder.
    EXPECT_TRUE(cache.isCachePathChanged(L"/cache/d\u00E9p/"));

    // A number where a text belongs counts as absent, and so does a text where a number does.
    setNumber(L"RICachePath", 7);
    // The setters write to the store only; the manager keeps its old path until this call reads
    // the store again.
    cache.updateCachePath();
    EXPECT_EQ(cache.cachePath(), FyString(cacheWide(cacheTempDirectory())));

    PvRegisteryAccess access;
    ASSERT_TRUE(access.Open(
            HKEY_CURRENT_USER,
            (std::wstring(kCacheTestRootKey) + L"\\Profiles\\Default\\Config").c_str()));
    DWORD type = 0, value = 0, size = sizeof value;
    EXPECT_EQ(access.QueryValue(L"RICachePath", &type, reinterpret_cast<BYTE *>(&value), &size), 0);
    EXPECT_EQ(type, 4u);
    EXPECT_EQ(value, 7u);
    // "/a;/b" takes six wide characters with its null, more than four bytes can hold. The query
    // fails but still reports the size needed.
    BYTE small[4];
    size = sizeof small;
    EXPECT_NE(access.QueryValue(L"RICacheSearchPath", &type, small, &size), 0);
    EXPECT_EQ(size, 6 * sizeof(wchar_t));
    EXPECT_NE(access.QueryValue(L"RIMissing", &type, nullptr, &size), 0);
    access.Close();
    EXPECT_EQ(access.key(), nullptr);
    EXPECT_NE(access.QueryValue(L"RICachePath", &type, nullptr, &size), 0);

    // If the text were read as the number 1, a count limit would be in force; as an absent value
    // it sets none.
    setText(L"RIFileCounts", L"1");
    EXPECT_FALSE(pvGdalCacheGcMgr().isNeedToGc());
}

TEST_F(PvGdalCacheTest, RecordsFollowTheFile)
{
    TempFolder folder;
    const std::string path = folder.file("record.bin");
    {
        FILE *file = std::fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fputs("x", file);
        std::fclose(file);
    }
    PvGdalCacheMgr &cache = pvGdalCacheMgr();
    const FyString wpath(cacheWide(path));
    // Records of earlier tests may still be in the shared manager, so the new record's index is
    // the count before the append, not 0.
    const int index = cache.count();
    const PvGdalOverviewCtx context(nullptr, kResampleNear, nullptr, wpath);
    // The factors go in unsorted on purpose: the record must hold them in ascending order. A null
    // dataset is enough for making a record.
    ASSERT_TRUE(cache.appendFileCacheInfo(context, {8, 2}));
    EXPECT_EQ(cache.getFileCacheInfo(wpath), index);
    EXPECT_EQ(cache.getFileCacheInfo(FyString(L"/not/recorded")), -1);
    cacheOverviewInfo record;
    ASSERT_TRUE(cache.getFileCacheInfo(index, record));
    EXPECT_EQ(record.path, wpath);
    EXPECT_EQ(record.factors, (std::vector<int>{2, 8}));
    EXPECT_FALSE(cache.getFileCacheInfo(cache.count(), record));
    EXPECT_FALSE(cache.getFileCacheInfo(-1, record));

    // Starts as true, so that the false checked below can only come from the call.
    bool modified = true;
    ASSERT_TRUE(cache.isFileInfoModified(index, modified));
    EXPECT_FALSE(modified);
    // Leaves the access time alone and moves the modification time five seconds ahead, so the
    // change shows even where times are kept in whole seconds.
    const struct timespec times[2] = {{0, UTIME_OMIT}, {std::time(nullptr) + 5, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    ASSERT_TRUE(cache.isFileInfoModified(wpath, modified));
    EXPECT_TRUE(modified);
    EXPECT_FALSE(cache.isFileInfoModified(cache.count(), modified));
    EXPECT_FALSE(cache.isFileInfoModified(FyString(L"/not/recorded"), modified));

    // Merges rather than replaces: {2, 8} with {4, 2, 16} gives {2, 4, 8, 16}, the repeated 2 kept
    // once. The update also takes over the file's new time, so the record no longer counts as
    // modified.
    ASSERT_TRUE(cache.updateFileCacheInfo(index, {4, 2, 16}));
    EXPECT_EQ(cache.at(index).factors, (std::vector<int>{2, 4, 8, 16}));
    ASSERT_TRUE(cache.isFileInfoModified(index, modified));
    EXPECT_FALSE(modified);
    EXPECT_FALSE(cache.updateFileCacheInfo(cache.count(), {2}));
}

TEST_F(PvGdalCacheTest, FileCountLimitCollectsOnlyTheModulesOverviews)
{
    TempFolder folder;
    // A user's files in the cache folder: an overview-like file, a text, and a link to a file.
    const std::string foreign = folder.file("user.tif.ovr");
    const std::string notes = folder.file("notes.txt");
    for (const std::string &name : {foreign, notes}) {
        FILE *file = std::fopen(name.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fputs("user data", file);
        std::fclose(file);
    }
    // The link carries the overview extension but points to a user's file, so a collector that
    // went by extension would remove it.
    ASSERT_EQ(::symlink(notes.c_str(), folder.file("link.ovr").c_str()), 0);

    setText(L"RICachePath", cacheWide(folder.path()) + L"/");
    setNumber(L"RIStrategy", 0);
    setNumber(L"RIFileCounts", 10);
    std::vector<std::string> made;
    for (int i = 0; i < 10; ++i)
        made.push_back(buildOne(folder, "image" + std::to_string(i) + ".tif"));
    for (const std::string &file : made)
        EXPECT_TRUE(cacheFileExists(file)) << file;
    // Ten files at a limit of ten are still allowed: only a count above the limit starts a
    // collection.
    EXPECT_FALSE(pvGdalCacheGcMgr().isNeedToGc());
    EXPECT_EQ(pvGdalCacheGcMgr().gc(), 0);

    // The eleventh passes the limit: all eleven go, nothing else does.
    made.push_back(buildOne(folder, "image10.tif"));
    for (const std::string &file : made)
        EXPECT_FALSE(cacheFileExists(file)) << file;
    EXPECT_TRUE(cacheFileExists(foreign));
    EXPECT_TRUE(cacheFileExists(notes));
    EXPECT_TRUE(cacheFileExists(folder.file("link.ovr")));
    EXPECT_TRUE(cacheFileExists(folder.file("image0.tif")));

    // Without asking, every recorded file of the folder goes; the user's stay. The cache path
    // without a separator names the same folder.
    setText(L"RICachePath", cacheWide(folder.path()));
    // A count of 0 means no limit, not a limit of zero files: the overview built next survives its
    // own build.
    setNumber(L"RIFileCounts", 0);
    const std::string again = buildOne(folder, "again.tif");
    EXPECT_TRUE(cacheFileExists(again));
    // Returns the number of files removed and ignores the limits. The second call below answers 0
    // because a removed file is not counted again.
    EXPECT_EQ(pvGdalCacheGcMgr().gcDiskSpace(), 1);
    EXPECT_FALSE(cacheFileExists(again));
    EXPECT_EQ(pvGdalCacheGcMgr().gcDiskSpace(), 0);
    EXPECT_TRUE(cacheFileExists(foreign));
    EXPECT_TRUE(cacheFileExists(notes));

    // A cache path naming another folder collects nothing of this one.
    TempFolder elsewhere;
    const std::string kept = buildOne(folder, "kept.tif");
    setText(L"RICachePath", cacheWide(elsewhere.path()));
    // Needed before collecting, since the manager would otherwise still hold the folder that
    // contains the kept file.
    pvGdalCacheMgr().updateCachePath();
    EXPECT_EQ(pvGdalCacheGcMgr().gcDiskSpace(), 0);
    EXPECT_TRUE(cacheFileExists(kept));
}

TEST_F(PvGdalCacheTest, CapacityLimitCollectsByTotalSize)
{
    TempFolder folder;
    setText(L"RICachePath", cacheWide(folder.path()));
    // Strategy 1 makes the total size decide, where strategy 0 in the test above goes by the
    // number of files.
    setNumber(L"RIStrategy", 1);
    setNumber(L"RICapacity", 0);
    const std::string first = buildOne(folder, "first.tif");
    const std::string second = buildOne(folder, "second.tif");
    // Two MiB of recorded overview files.
    ASSERT_EQ(::truncate(first.c_str(), 1 << 20), 0);
    // Each file grows to 1 MiB after it was recorded, so the total of 2 MiB is reached only if the
    // collector reads the sizes from disk again.
    ASSERT_EQ(::truncate(second.c_str(), 1 << 20), 0);
    // A capacity of 0 sets no limit, so nothing goes although 2 MiB are recorded.
    EXPECT_EQ(pvGdalCacheGcMgr().gc(), 0);
    EXPECT_TRUE(cacheFileExists(first));

    // Capacity counts in MiB and a total equal to it is allowed: 2 MiB fits a capacity of 2 and
    // exceeds 1.
    setNumber(L"RICapacity", 2);
    EXPECT_FALSE(pvGdalCacheGcMgr().isNeedToGc());
    setNumber(L"RICapacity", 1);
    ASSERT_TRUE(pvGdalCacheGcMgr().isNeedToGc());
    EXPECT_EQ(pvGdalCacheGcMgr().cacheFileNumber(), 2);
    EXPECT_EQ(pvGdalCacheGcMgr().cacheFileTotalSize(), std::int64_t(2) << 20);
    // Both files go, although removing one would already bring the total down to 1 MiB: a
    // collection empties the cache instead of trimming it to the limit.
    EXPECT_EQ(pvGdalCacheGcMgr().gc(), 2);
    EXPECT_FALSE(cacheFileExists(first));
    EXPECT_FALSE(cacheFileExists(second));
    EXPECT_TRUE(cacheFileExists(folder.file("first.tif")));
}

TEST(PvCacheFileInfo, AnUnreadableSizeCountsZeroAndInvalid)
{
    PvCacheFileInfo info;
    info.path = L"/no/such/file.ovr";
    // A stale size, so that the zero below proves the failed read overwrote it.
    info.size = 5;
    info.updateFileInfo();
    EXPECT_EQ(info.size, 0);
    EXPECT_FALSE(info.valid);
}
