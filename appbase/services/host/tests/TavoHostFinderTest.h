// Test support of the host tests: the application's finder over a "work" folder of the test's
// own temporary folder, and the current-directory prefix put back after each test.
#pragma once

#include "PvTestSupport.h"
#include "TavoFindPathNameUtil.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "CKtUiPathname.h"

class TavoHostFinderTest : public PvTempDirTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(PvTempDirTest::SetUp());
        ASSERT_TRUE(std::filesystem::create_directories(dir() + "/work"));
        m_savedPrefix.AssignCopy(g_CurrentDirPrefix);
        ASSERT_EQ(g_CurrentDirPrefix.ParseRelative(wpath("work").c_str(), nullptr), kPathOk);
        ASSERT_EQ(g_CurrentDirPrefix.AppendSlash(), kPathOk);
        TavoFindPathNameUtil::initFindPath();
    }

    void TearDown() override
    {
        TavoFindPathNameUtil::uninitFindPath();
        g_CurrentDirPrefix.AssignCopy(m_savedPrefix);
    }

private:
    CKtUiPathname m_savedPrefix;
};
