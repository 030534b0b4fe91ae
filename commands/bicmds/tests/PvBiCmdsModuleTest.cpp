#include "TavoCmdApp4MP.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

TEST(PvBICommandApp4MP, FactoriesCarryTheirNamesAndFlags)
{
    const TavoZoomCmdFactory zoom;
    EXPECT_STREQ(zoom.globalName(), L"ZOOM");
    EXPECT_STREQ(zoom.module(), L"PvBiCmds.dll");
}
