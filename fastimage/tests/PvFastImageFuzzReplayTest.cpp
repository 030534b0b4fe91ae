// The seeds of the loader's fuzz harness, and the inputs it found, load and paint without a
// fault. Every seed of a layout the loader reads opens; those named "refused-" are files whose
// own structure does not hold (a decoder would trust it), which the loader does not open.

#include "PvFastImageFuzzDriver.h"
#include "PvImageFileCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <dirent.h>
#include <string>
#include <vector>

TEST(PvFastImageFuzzReplay, SeedsLoadAndPaint)
{
    const std::string folder = std::string(PV_TEST_SOURCE_DIR) + "/../fuzz/corpus/fast-image";
    std::vector<std::string> names;
    if (DIR *dir = opendir(folder.c_str())) {
        while (dirent *entry = readdir(dir)) {
            if (entry->d_name[0] != '.')
                names.push_back(entry->d_name);
        }
        closedir(dir);
    }
    std::sort(names.begin(), names.end());
    ASSERT_GE(names.size(), 10u);
    int opened = 0;
    for (const std::string &name : names) {
        SCOPED_TRACE(name);
        const bool refused = name.rfind("refused-", 0) == 0;
        const bool open = PvFastImageFuzz::runOne(folder + "/" + name);
        EXPECT_NE(open, refused) << (refused ? "a broken file opened"
                                             : "a seed image did not open");
        if (open)
            ++opened;
    }
    EXPECT_GE(opened, 10);
}

// The decoder takes a file for JPEG 2000 by the type of its first box alone: the damaged file
// with a byte of its signature box changed is still one, and its box that runs past the end
// still trips the decoder's assertion, so the check refuses it as it refuses the file intact.
TEST(PvFastImageFuzzReplay, JpegTwoThousandWithAnAlteredSignatureIsRefused)
{
    const std::string path = std::string(PV_TESTDATA_DIR) + "/refused-jp2-signature-altered.jp2";
    // Checked before the load: a file the check lets through aborts the test program.
    ASSERT_FALSE(pvJpeg2000BoxesFit(path.c_str()));
    EXPECT_FALSE(PvFastImageFuzz::runOne(path));
}

// JPEG 2000 files whose tiles claim to be some 1.6 billion cells wide, of an 8 × 8 picture and
// of one 33 million cells wide: GDAL would allocate a whole tile (13 GB) on the first read, so
// the loader does not open them.
TEST(PvFastImageFuzzReplay, BlocksFarLargerThanThePictureAreRefused)
{
    pvRegisterGdalDrivers();
    for (const char *name :
         {"refused-jp2-tile-past-picture.jp2", "refused-jp2-tile-past-wide-picture.jp2"}) {
        SCOPED_TRACE(name);
        const std::string path = std::string(PV_TESTDATA_DIR) + "/" + name;
        // Opened first alone, as the loader opens it: a dataset let through is read a whole
        // tile at a time.
        GDALDatasetH dataset = pvOpenGdalImageFile(path.c_str());
        if (dataset)
            GDALClose(dataset);
        ASSERT_EQ(dataset, nullptr);
        EXPECT_FALSE(PvFastImageFuzz::runOne(path));
    }
}
