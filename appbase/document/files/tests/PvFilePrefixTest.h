// The fixture of the drawing-file tests that take relative names in a folder of their own.
#pragma once

#include "PvTestSupport.h"

#include "CKtUiPathname.h"

/// Relative names are taken in a fresh folder of the test's own: the current-folder prefix of
/// the path names is that folder while the test runs.
class PvFilePrefixTest : public PvTempDirTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(PvTempDirTest::SetUp());
        m_savedPrefix.AssignCopy(g_CurrentDirPrefix);
        ASSERT_EQ(g_CurrentDirPrefix.ParseRelative(wdir().c_str(), nullptr), kPathOk);
        ASSERT_EQ(g_CurrentDirPrefix.AppendSlash(), kPathOk);
    }

    void TearDown() override { g_CurrentDirPrefix.AssignCopy(m_savedPrefix); }

private:
    CKtUiPathname m_savedPrefix;
};
