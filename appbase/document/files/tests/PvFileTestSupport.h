// What the drawing-file tests share: a host that finds no support file and writes down what is
// shown on the command line (tests derive from it for what else they answer), and a fixture that
// takes relative names in a folder of the test's own.
#pragma once

#include "KtDbDatabase.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbPredefinedClasses.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"
#include "PvDbDwgClasses.h"
#include "PvTestSupport.h"

#include <cwchar>
#include <string>

#include "CKtUiPathname.h"

/// Starts the runtime classes as the program does before it reads and writes drawings.
inline void pvFileTestStartRuntime()
{
    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
    ktdbRxInitPredefinedClasses();
    ktdbRxInitDwgClasses();
    (void)KtDbDatabase::rxInit();
    ktrxBuildClassHierarchy();
}

class PvFileRecordingHost : public KtDbHostApplicationServices
{
public:
    Tavo::ErrorStatus findFile(wchar_t *, int, const wchar_t *, KtDbDatabase *,
                               FindFileHint) override
    {
        return Tavo::eFileNotFound;
    }

    /// A negative length shows text up to its end.
    Tavo::ErrorStatus displayString(const wchar_t *text, int length) override
    {
        if (text)
            printed.append(text, length >= 0 ? std::size_t(length) : std::wcslen(text));
        return Tavo::eOk;
    }

    std::wstring printed;
};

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
