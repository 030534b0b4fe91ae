// Overview factor lists, building and rebuilding overviews, and the shared image context.

#include "PvGdalOverview.h"

#include "PvFakeImage.h"
#include "PvFastImageTestSupport.h"
#include "PvGdalCacheMgr.h"
#include "PvGdalImageUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <vector>

using PvFastImageTest::FakeImage;
using PvFastImageTest::TempFolder;

namespace {

// Each byte becomes one wide character, which is right for ASCII paths only. A name with
// multi-byte UTF-8 characters would turn into a different path.
std::wstring ovWide(const std::string &text)
{
    return std::wstring(text.begin(), text.end());
}

// Read-only access matters to the callers: for such a dataset GDAL puts new overviews into a
// separate ".ovr" file instead of the image itself.
GDALDatasetH ovOpenReadOnly(const std::string &path)
{
    return GDALOpenEx(path.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY, nullptr, nullptr, nullptr);
}

// A grey size × size GTiff whose every pixel is value.
bool ovWriteFlat(const std::string &path, std::uint8_t value, int size = 64)
{
    return PvFastImageTest::writeImage(
            path, "GTiff", size, size, 1, [value](int, int, int) { return value; }, {}, true);
}

// The images written here have a single band, so the count of band 1 stands for the whole dataset.
// For an opened ".ovr" file it counts the levels below the file's own full size.
int ovOverviewCount(GDALDatasetH dataset)
{
    return GDALGetOverviewCount(GDALGetRasterBand(dataset, 1));
}

bool ovFileExists(const std::string &path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

} // namespace

TEST(PvOverviewUtil, BuildLevelFromImageAndBlockSize)
{
    struct Case
    {
        int width, height, blockWidth, blockHeight;
        bool ok;
        int level;
    };

    // The level is the table entry at the bit length of n = width * height / (block width * block
    // height). For the first case 10^8 / 65536 = 1525, which has 11 bits, and entry 11 is 2^12 =
    // 4096. In the third case the 16-pixel blocks count as 64, so n = 4096 / 4096 = 1, one bit,
    // and entry 1 is 4. A zero size fails, and so does an n whose bit length lies past the last
    // entry.
    const Case cases[] = {
            {10000, 10000, 256, 256, true, 4096}, // n = 1525, bit length 11
            {100, 100, 256, 256, true, 2},        // n = 0
            {64, 64, 16, 16, true, 4},            // blocks count as at least 64
            {0, 100, 256, 256, false, 0},
            {100, 100, 256, 0, false, 0},
            {INT_MAX, INT_MAX, 64, 64, false, 0}, // past the table
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        // Starting from -1 shows that a failing call also writes the level and sets it to 0.
        int level = -1;
        EXPECT_EQ(PvOverviewUtil::calBuildOverViewList(level, c.width, c.height, c.blockWidth,
                                                       c.blockHeight),
                  c.ok);
        EXPECT_EQ(level, c.level);
    }
    int count = 0;
    // The entries are successive powers of two, entry i being 2^(i + 1), so the 26th is 2^26 =
    // 67108864.
    const int *levels = PvOverviewUtil::maxLevelRef(count);
    ASSERT_EQ(count, 26);
    EXPECT_EQ(levels[0], 2);
    EXPECT_EQ(levels[25], 67108864);
}

TEST(PvOverviewUtil, AdjustLevelWithAndWithoutRecord)
{
    cacheOverviewInfo holds4, holds16;
    holds4.factors = {4};
    holds16.factors = {16};

    struct Case
    {
        int level;
        const cacheOverviewInfo *record;
        std::vector<int> expected;
    };

    // Without a record the list is the level itself and then the next three powers of two, so 5 is
    // followed by 8, 16 and 32. A level the record already holds adds nothing. When the record
    // ends at 16, the powers go on from 32, and 8 is left out although it was never recorded.
    // Levels 0 and 16384 give an empty list.
    const Case cases[] = {
            {4, nullptr, {4, 8, 16, 32}},
            {5, nullptr, {5, 8, 16, 32}},
            {4, &holds4, {}},
            {4, &holds16, {4, 32, 64, 128}},
            {16384, nullptr, {}},
            {16384, &holds16, {}},
            {0, nullptr, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level);
        std::vector<int> list;
        PvOverviewUtil::adjustOverviewLevel(c.level, list, c.record);
        EXPECT_EQ(list, c.expected);
    }
}

TEST(PvOverviewUtil, FactorListHelpers)
{
    // The 99 shows that the default list replaces what was there. Both variants have eight
    // factors; a last argument of 1 starts them at 1 instead of 2.
    std::vector<int> list{99};
    PvOverviewUtil::defaultOverviewPanList(list, nullptr, 0);
    EXPECT_EQ(list, (std::vector<int>{2, 4, 8, 16, 32, 64, 128, 256}));
    PvOverviewUtil::defaultOverviewPanList(list, nullptr, 1);
    EXPECT_EQ(list, (std::vector<int>{1, 2, 4, 8, 16, 32, 64, 128}));

    // This helper appends and keeps the 7. Of the candidates 4, 0, 8, -2, 2 and 16 it drops 4 and
    // 2, which the second argument already holds, and also 0 and -2, which are not positive. That
    // leaves 8 and 16.
    std::vector<int> out{7};
    PvOverviewUtil::newOverviewPanList(out, {2, 4}, {4, 0, 8, -2, 2, 16});
    EXPECT_EQ(out, (std::vector<int>{7, 8, 16}));
    PvOverviewUtil::sortArrary(out);
    EXPECT_EQ(out, (std::vector<int>{7, 8, 16}));
    EXPECT_EQ(PvOverviewUtil::findInArray(16, out), 2);
    EXPECT_EQ(PvOverviewUtil::findInArray(3, out), -1);

    // The result is the base-two logarithm rounded down, so 5 gives 2. Zero has no logarithm and
    // is answered with 0, the same as 1.
    EXPECT_EQ(PvOverviewUtil::powerIndex(0), 0);
    EXPECT_EQ(PvOverviewUtil::powerIndex(1), 0);
    EXPECT_EQ(PvOverviewUtil::powerIndex(5), 2);
    EXPECT_EQ(PvOverviewUtil::powerIndex(1024), 10);

    EXPECT_STREQ(PvGdalOverviewCtx::resampleMethod(0), "NEAR");
    EXPECT_STREQ(PvGdalOverviewCtx::resampleMethod(4), "CUBIC");
    // Methods outside 0 to 4 give a null pointer, not an empty string or a default name.
    EXPECT_EQ(PvGdalOverviewCtx::resampleMethod(5), nullptr);
    EXPECT_EQ(PvGdalOverviewCtx::resampleMethod(-1), nullptr);
    const PvGdalOverviewCtx context(nullptr, kResampleAver, nullptr, FyString(L"/x.tif"));
    EXPECT_STREQ(context.resampleMethodMark(), "AVER");
}

TEST(PvImpRIMultiThreadCtx, CheckInCheckOutAndGoodbye)
{
    PvImpRIMultiThreadCtx context;
    FakeImage first(L"/img/a.tif"), second(L"/img/a.tif"), other(L"/img/b.tif");
    // Only the first image to register a path gets true, which tells it that no other has claimed
    // the path yet. The second image on the same path is still added to the entry's list but gets
    // false. Repeating a check-in adds nothing, hence two items rather than three.
    EXPECT_TRUE(context.checkIn(&first, L"/img/a.tif"));
    EXPECT_FALSE(context.checkIn(&first, L"/img/a.tif"));
    EXPECT_FALSE(context.checkIn(&second, L"/img/a.tif"));
    EXPECT_TRUE(context.checkIn(&other, L"/img/b.tif"));
    ASSERT_EQ(context.entries().size(), 2u);
    ASSERT_EQ(context.entries()[0]->items.size(), 2u);
    EXPECT_TRUE(context.isInProcess(L"/img/a.tif"));
    // Paths are compared with their case, so "A.tif" and "a.tif" are different images.
    EXPECT_FALSE(context.isInProcess(L"/img/A.tif"));

    // A destroyed image stays listed but is not told.
    context.notifyGDALImageDestory(&second);
    context.notifyGDALImageDestory(nullptr);
    // Check-out tells each image on the path that is still alive, once, and then forgets the path.
    // The repeated call further down finds no entry, so the count of notices stays at 1.
    context.checkOut(L"/img/a.tif");
    EXPECT_EQ(first.notices, 1);
    EXPECT_EQ(second.notices, 0);
    EXPECT_FALSE(context.isInProcess(L"/img/a.tif"));
    context.checkOut(L"/img/a.tif");
    EXPECT_EQ(first.notices, 1);

    // Clearing drops the entries without telling their images, unlike a check-out.
    context.notifyGDALClear();
    EXPECT_TRUE(context.entries().empty());
    EXPECT_EQ(other.notices, 0);
}

TEST(PvImageThreadPool, ThePoolAndTheCachingThreadRunNothing)
{
    // The counter is static so that the lambda can use it without a capture. Only a lambda without
    // captures converts to the plain function pointer a job is passed as.
    static int runs = 0;
    PvImageThreadPool pool(4);
    pool.Call([](void *) -> unsigned { return unsigned(++runs); }, nullptr);
    pool.AdjustSize(8);
    EXPECT_EQ(runs, 0);

    PvCachingThread *thread = PvCachingThread::instance();
    EXPECT_EQ(PvCachingThread::instance(), thread);
    EXPECT_EQ(PvCachingThread::sPvCachingThread, thread);
    thread->startThread(nullptr);
    PvCachingThread::releaseInstance();
    EXPECT_EQ(PvCachingThread::sPvCachingThread, nullptr);
}

TEST(PvGdalOverview, BuildWritesTheOverviewFileAndRecordsIt)
{
    TempFolder folder;
    const std::string path = folder.file("build.tif");
    ASSERT_TRUE(ovWriteFlat(path, 40));
    GDALDatasetH dataset = ovOpenReadOnly(path);
    ASSERT_NE(dataset, nullptr);
    const PvGdalOverviewCtx context(dataset, kResampleNear, nullptr, FyString(ovWide(path)));
    PvGdalOverview builder;

    EXPECT_TRUE(builder.buildOverview(context, {}));
    // One bad factor rejects the whole list. The count checked two lines below is still 0, so the
    // valid 2 ahead of it was not built either. An empty list, in contrast, counts as success with
    // nothing to do.
    EXPECT_FALSE(builder.buildOverview(context, {2, 0}));
    EXPECT_FALSE(builder.buildOverview(PvGdalOverviewCtx(), {2}));
    EXPECT_EQ(ovOverviewCount(dataset), 0);

    EXPECT_TRUE(builder.buildOverview(context, {2, 4}));
    EXPECT_EQ(ovOverviewCount(dataset), 2);
    EXPECT_TRUE(ovFileExists(path + ".ovr"));
    // The list of made files is shared by the whole process and may hold entries of other tests,
    // so the path is searched for instead of comparing the list or its size.
    const std::vector<FyString> &made = pvGdalCacheMgr().cacheFiles();
    EXPECT_NE(std::find(made.begin(), made.end(), FyString(ovWide(path + ".ovr"))), made.end());

    EXPECT_TRUE(builder.removeOverrview(context));
    EXPECT_EQ(ovOverviewCount(dataset), 0);
    GDALClose(dataset);
}

TEST(PvGdalOverview, RebuildRecordsFactorsAndRebuildsAChangedFile)
{
    TempFolder folder;
    const std::string path = folder.file("rebuild.tif");
    const FyString wpath(ovWide(path));
    ASSERT_TRUE(ovWriteFlat(path, 10));
    PvGdalOverview builder;
    PvGdalCacheMgr &cache = pvGdalCacheMgr();

    GDALDatasetH dataset = ovOpenReadOnly(path);
    ASSERT_NE(dataset, nullptr);
    // The last argument is the level. With no record of the file yet, level 2 gives the factors 2,
    // 4, 8 and 16.
    PvGdalOverviewCtx context(dataset, kResampleNear, nullptr, wpath, nullptr, 2);
    EXPECT_TRUE(builder.rebuildOverview(context));
    const int index = cache.getFileCacheInfo(wpath);
    ASSERT_GE(index, 0);
    EXPECT_EQ(cache.at(index).factors, (std::vector<int>{2, 4, 8, 16}));
    EXPECT_EQ(ovOverviewCount(dataset), 4);

    // Unchanged and already built: nothing to do. A new level adds its factors.
    EXPECT_TRUE(builder.rebuildOverview(context));
    EXPECT_EQ(ovOverviewCount(dataset), 4);
    // Level 32 is not in the record, so its factors are appended to the four that are there. The
    // index found earlier stays valid because the same record is extended.
    context.setLevel(32);
    EXPECT_TRUE(builder.rebuildOverview(context));
    EXPECT_EQ(cache.at(index).factors, (std::vector<int>{2, 4, 8, 16, 32, 128, 256, 512}));
    // Level 0 gives an empty factor list, which is a success and not an error.
    context.setLevel(0);
    EXPECT_TRUE(builder.rebuildOverview(context));
    GDALClose(dataset);

    // The file changes: its old overviews go and the level's factors are built anew from it.
    ASSERT_TRUE(ovWriteFlat(path, 200));
    // The modification time is moved five seconds ahead because both writes may fall within the
    // same second, and the change could then go unnoticed. UTIME_OMIT leaves the access time as it
    // is.
    const struct timespec times[2] = {{0, UTIME_OMIT}, {std::time(nullptr) + 5, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    bool modified = false;
    ASSERT_TRUE(cache.isFileInfoModified(wpath, modified));
    EXPECT_TRUE(modified);
    dataset = ovOpenReadOnly(path);
    ASSERT_NE(dataset, nullptr);
    // The earlier context refers to a dataset that has been closed, so a new one is needed for the
    // reopened file.
    context = PvGdalOverviewCtx(dataset, kResampleNear, nullptr, wpath, nullptr, 2);
    EXPECT_TRUE(builder.rebuildOverview(context));
    // After a change the record is replaced and not extended: the factors 32 to 512 of the old
    // content are gone.
    EXPECT_EQ(cache.at(index).factors, (std::vector<int>{2, 4, 8, 16}));
    ASSERT_TRUE(cache.isFileInfoModified(index, modified));
    EXPECT_FALSE(modified);
    ASSERT_GE(ovOverviewCount(dataset), 1);
    std::uint8_t pixel = 0;
    GDALRasterBandH overview = GDALGetOverview(GDALGetRasterBand(dataset, 1), 0);
    ASSERT_EQ(GDALRasterIO(overview, GF_Read, 0, 0, 1, 1, &pixel, 1, 1, GDT_Byte, 0, 0), CE_None);
    // The first version of the file held 10 everywhere and the second holds 200, so this value
    // proves that the overview was computed from the new content and is not a leftover.
    EXPECT_EQ(pixel, 200);
    GDALClose(dataset);
}

TEST(PvGdalOverview, TheBuildJobNeedsAnOpenableImage)
{
    EXPECT_EQ(cachingThreadProc(nullptr), 0u);

    TempFolder folder;
    const std::string path = folder.file("job.tif");
    ASSERT_TRUE(ovWriteFlat(path, 90, 256));
    FakeImage image(FyString(ovWide(path)), 8);
    PvImpRIMultiThreadCtx &context = pvRIMultThreadCtx();
    // The job ends by checking out the image's path, so the path has to be registered before the
    // job runs.
    ASSERT_TRUE(context.checkIn(&image, image.sourceFilePath()));

    // A separate open shows whether the job will be able to read the file. The job returns 0
    // either way, so its result cannot tell the two outcomes apart.
    FyString probe(ovWide(path));
    GDALDatasetH opened = OpenImageFileByGDAL(probe, GA_ReadOnly);
    if (!opened) {
        // Without an opener the job ends at once and the path stays registered.
        EXPECT_EQ(cachingThreadProc(&image), 0u);
        EXPECT_TRUE(context.isInProcess(image.sourceFilePath()));
        EXPECT_EQ(image.notices, 0);
        // The context is shared by the process and the image is a local object, so neither the
        // image nor its path may stay registered when this branch leaves the test.
        context.notifyGDALImageGoodbye(&image);
        context.checkOut(image.sourceFilePath());
        GTEST_SKIP() << "OpenImageFileByGDAL opens nothing yet";
    }
    GDALClose(opened);
    EXPECT_EQ(cachingThreadProc(&image), 0u);
    // A finished job is recognised by its side effects: the path is free again and the image has
    // had one notice.
    EXPECT_FALSE(context.isInProcess(image.sourceFilePath()));
    EXPECT_EQ(image.notices, 1);
    // The default factors went into the overview file the job made.
    const std::vector<FyString> &made = pvGdalCacheMgr().cacheFiles();
    EXPECT_NE(std::find(made.begin(), made.end(), FyString(ovWide(path + ".ovr"))), made.end());
    GDALDatasetH overviews = ovOpenReadOnly(path + ".ovr");
    ASSERT_NE(overviews, nullptr);
    // Opened on its own, the ".ovr" file has the first factor as its full size: 256 / 2 = 128. The
    // other seven default factors, 4 to 256, appear as its overviews.
    EXPECT_EQ(GDALGetRasterXSize(overviews), 128);
    EXPECT_EQ(ovOverviewCount(overviews), 7);
    GDALClose(overviews);
}
