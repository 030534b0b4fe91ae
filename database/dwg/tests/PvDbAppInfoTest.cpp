// The application information record: its fixed fields and the texts built from the version.
#include "PvDbAppInfo.h"

#include <gtest/gtest.h>

#include <string>

namespace {

void appInfoTestVersion(unsigned char versionBytes[4])
{
    versionBytes[0] = 7;
    versionBytes[1] = 1;
    versionBytes[2] = 42;
    versionBytes[3] = 9;
}

// Puts the hook back whatever the test does.
struct AppInfoHookScope
{
    explicit AppInfoHookScope(PvDbVersionBytesFunc hook) : saved(g_pVInternalFunc)
    {
        g_pVInternalFunc = hook;
    }

    ~AppInfoHookScope() { g_pVInternalFunc = saved; }

    PvDbVersionBytesFunc saved;
};

} // namespace

TEST(PvDbAppInfo, TextsFollowTheVersionBytes)
{
    struct Case
    {
        const char *name;
        PvDbVersionBytesFunc hook;
        const char *version;
        const char *build;
        const char *registry;
    };

    const Case cases[] = {
            {"no hook", nullptr, "3.2.0.0", "build_version=\"0.0\"", "registry_version=\"3.2\""},
            {"hook", appInfoTestVersion, "7.1.42.9", "build_version=\"42.9\"",
             "registry_version=\"7.1\""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        AppInfoHookScope scope(c.hook);
        const PvDbAppInfo info;
        EXPECT_EQ(info.classVersion(), 2u);
        EXPECT_STREQ(info.name().kszPtr(), "AppInfoDataList");
        EXPECT_EQ(info.word(), 3u);
        EXPECT_STREQ(info.versionText().kszPtr(), c.version);
        const std::string product = info.productInformation().kszPtr();
        EXPECT_EQ(product.rfind("<ProductInformation name =\"MORVA Viewer\" ", 0), 0u) << product;
        EXPECT_NE(product.find(c.build), std::string::npos) << product;
        EXPECT_NE(product.find(c.registry), std::string::npos) << product;
        EXPECT_NE(product.find("install_id_string=\"MORVA\" registry_localeID=\"1033\"/>"),
                  std::string::npos)
                << product;
        EXPECT_FALSE(info.comment().isEmpty());
        for (int i = 0; i < 3; ++i) {
            for (std::uint32_t k = 0; k < PvDbAppInfo::kReservedLength; ++k)
                EXPECT_EQ(info.reserved(i)[k], 0) << i << ":" << k;
        }
    }
}
