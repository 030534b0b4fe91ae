// The loader module as the database loads it: by path beside the program, its factory through
// the exported entry, its GDAL set-up at load and its unload steps.

#include "PvFastImageTestSupport.h"
#include "PvGdalCacheMgr.h"

#include <QString>

#include <gtest/gtest.h>

#include <cpl_conv.h>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <gdal.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "FyilImage.h"

namespace PvFastImageModuleTests {

namespace {

using VoidProc = void (*)();

std::string moduleBesideProgram()
{
    char buffer[4096] = {};
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    std::string program(buffer, length > 0 ? std::size_t(length) : 0);
    return program.substr(0, program.rfind('/') + 1) + "libPvFastImage.so";
}

// The module stays loaded for the rest of the program, as the database keeps it.
class PvFastImageModule : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_module = dlopen(moduleBesideProgram().c_str(), RTLD_LAZY | RTLD_LOCAL);
        if (!s_module)
            return;
        s_getFactory = reinterpret_cast<PvGetRasterImageFactoryProc>(
                dlsym(s_module, "getRasterImageFactory"));
        s_release = reinterpret_cast<VoidProc>(dlsym(s_module, "releaseImageFactory"));
        s_unload = reinterpret_cast<VoidProc>(dlsym(s_module, "_uninit_FastImage"));
    }

    void SetUp() override
    {
        ASSERT_NE(s_module, nullptr) << dlerror();
        ASSERT_NE(s_getFactory, nullptr);
        ASSERT_NE(s_release, nullptr);
        ASSERT_NE(s_unload, nullptr);
    }

    // A factory made after the old one was freed: the freed block is taken first so that the
    // new factory cannot land at the old address by chance.
    static PvRasterImageFactory *factoryAfter(VoidProc release)
    {
        release();
        // The freed block is taken first, so that a new factory cannot reuse its address. The
        // block goes through a volatile so that an optimiser keeps the allocation.
        static void *volatile s_taken = nullptr;
        s_taken = std::malloc(sizeof(void *));
        PvRasterImageFactory *factory = s_getFactory();
        std::free(s_taken);
        s_taken = nullptr;
        return factory;
    }

    static void *s_module;
    static PvGetRasterImageFactoryProc s_getFactory;
    static VoidProc s_release;
    static VoidProc s_unload;
};

void *PvFastImageModule::s_module = nullptr;
PvGetRasterImageFactoryProc PvFastImageModule::s_getFactory = nullptr;
VoidProc PvFastImageModule::s_release = nullptr;
VoidProc PvFastImageModule::s_unload = nullptr;

} // namespace

TEST_F(PvFastImageModule, LoadSetsTheGdalOptions)
{
    EXPECT_STREQ(CPLGetConfigOption("PV_GDAL_CACHEPATH", ""), "YES");
    EXPECT_STREQ(CPLGetConfigOption("BUILD_OVERVIEW_FORCEUPDATE", ""), "NO");
    EXPECT_STREQ(CPLGetConfigOption("GDAL_CACHEMAX", ""), "209715200");
    EXPECT_GT(GDALGetDriverCount(), 0);
}

TEST_F(PvFastImageModule, FactoryIsOneObjectUntilReleased)
{
    PvRasterImageFactory *first = s_getFactory();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(s_getFactory(), first);
    PvRasterImageFactory *renewed = factoryAfter(s_release);
    ASSERT_NE(renewed, nullptr);
    EXPECT_NE(renewed, first);
    EXPECT_EQ(s_getFactory(), renewed);
    s_release();
    s_release();
}

TEST_F(PvFastImageModule, BothCreateFormsGiveAnInitialGdalImage)
{
    PvRasterImageFactory *factory = s_getFactory();
    unsigned char data[16] = {0xFF, 0xD8, 0xFF};
    Fyil::Image *images[] = {factory->CreateImage(7u),
                             factory->CreateImage(data, long(sizeof(data)), 3)};
    for (Fyil::Image *&image : images) {
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->componentType(), 0);
        EXPECT_FALSE(image->isValid());
        EXPECT_EQ(image->width(), 0);
        EXPECT_EQ(image->height(), 0);
        EXPECT_EQ(image->colorDepth(), 24);
        EXPECT_EQ(image->imageType(), 0);
        EXPECT_DOUBLE_EQ(image->xResolution(), 96.0);
        EXPECT_TRUE(image->sourceFilePath().empty());
        factory->DestoryImage(image);
        EXPECT_EQ(image, nullptr);
    }
    Fyil::Image *none = nullptr;
    factory->DestoryImage(none);
    EXPECT_EQ(none, nullptr);
}

TEST_F(PvFastImageModule, RootKeyGoesToTheModulesCacheManager)
{
    // PvGdalCacheMgr &pvGdalCacheMgr(), exported by the module.
    using ManagerProc = PvGdalCacheMgr &(*)();
    auto manager = reinterpret_cast<ManagerProc>(dlsym(s_module, "_Z14pvGdalCacheMgrv"));
    ASSERT_NE(manager, nullptr);
    PvRasterImageFactory *factory = s_getFactory();
    factory->setCtxRootKey(L"Software\\Vendor\\Viewer");
    EXPECT_EQ(manager().rootKey(), L"Software\\Vendor\\Viewer");
    factory->setCtxRootKey(nullptr);
    EXPECT_TRUE(manager().rootKey().empty());
    factory->setCtxRootKey(L"Key");
    factory->setCtxRootKey(L"");
    EXPECT_TRUE(manager().rootKey().empty());
}

TEST_F(PvFastImageModule, ModuleImageLoadsAFile)
{
    PvFastImageTest::TempFolder folder;
    const std::string path = folder.file("module.gif");
    ASSERT_TRUE(
            PvFastImageTest::writeImage(path, "GTiff", 40, 30, 3, PvFastImageTest::rampPixels()));
    PvRasterImageFactory *factory = s_getFactory();
    Fyil::Image *image = factory->CreateImage(0u);
    const FyString name(QString::fromStdString(path).toStdWString());
    EXPECT_EQ(image->loadPic(name, false, false), 0);
    EXPECT_TRUE(image->isValid());
    EXPECT_EQ(image->width(), 40);
    const FyString missing(QString::fromStdString(folder.file("missing.gif")).toStdWString());
    EXPECT_EQ(image->loadPic(missing, false, false), 503);
    EXPECT_FALSE(image->isValid());
    factory->DestoryImage(image);
}

// The unload steps destroy GDAL's driver manager and options for the whole process, so they run
// in a forked child that reports what it saw through its exit status.
TEST_F(PvFastImageModule, UnloadMarksGdalTerminatedAndReleasesTheFactory)
{
    PvRasterImageFactory *before = s_getFactory();
    ASSERT_NE(before, nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        PvRasterImageFactory *after = factoryAfter(s_unload);
        int failures = 0;
        if (std::strcmp(CPLGetConfigOption("PV_GDAL_TERM", ""), "YES") != 0)
            failures |= 1;
        if (after == before || !after)
            failures |= 2;
        if (GDALGetDriverCount() == 0)
            failures |= 4;
        _exit(failures);
    }
    int status = -1;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status) & 1, 0) << "PV_GDAL_TERM is not YES after unload";
    EXPECT_EQ(WEXITSTATUS(status) & 2, 0) << "the factory was not released";
    EXPECT_EQ(WEXITSTATUS(status) & 4, 0)
            << "the GDAL drivers are gone, which the process's other readers still use";
    EXPECT_EQ(s_getFactory(), before);
}

} // namespace PvFastImageModuleTests
