#include "PvFiberLibrary.h"

#include "PvTestFibers.h"

#include <gtest/gtest.h>

namespace {

// Binds another module for the test's duration and binds the real one again afterwards.
class PvFiberLibraryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pvTestEnsureAppFiber());
        PvFiberLibrary::unloadFiberAPI();
    }

    void TearDown() override
    {
        PvFiberLibrary::unloadFiberAPI();
        EXPECT_TRUE(PvFiberLibrary::loadFiberAPI());
    }
};

TEST_F(PvFiberLibraryTest, ModuleWithTheFourRequiredEntryPointsIsAccepted)
{
    ASSERT_TRUE(PvFiberLibrary::loadFiberAPIFrom(L"PvTestFiberFour"));
    EXPECT_TRUE(PvFiberLibrary::isFiberAPIInitialized());
    EXPECT_EQ(PvFiberLibrary::m_FbrGetCurrentFiber, nullptr);
    EXPECT_EQ(PvFiberLibrary::m_FbrGetFiberData, nullptr);
    // The four are the module's own; the missing two answer null instead of being called.
    EXPECT_NE(PvFiberLibrary::KtConvertThreadToFiber(nullptr), nullptr);
    EXPECT_NE(PvFiberLibrary::KtCreateFiber(0, nullptr, nullptr), nullptr);
    EXPECT_EQ(PvFiberLibrary::KtGetCurrentFiber(), nullptr);
    EXPECT_EQ(PvFiberLibrary::KtGetFiberData(), nullptr);
    // Bound once: a further load answers true without looking at its module.
    EXPECT_TRUE(PvFiberLibrary::loadFiberAPIFrom(L"NoSuchFiberModule"));
}

TEST_F(PvFiberLibraryTest, ModuleLackingTheSwitchOrMissingIsRefused)
{
    const wchar_t *const modules[] = {L"PvTestFiberThree", L"NoSuchFiberModule"};
    for (const wchar_t *module : modules) {
        SCOPED_TRACE(::testing::PrintToString(std::wstring(module)));
        EXPECT_FALSE(PvFiberLibrary::loadFiberAPIFrom(module));
        EXPECT_FALSE(PvFiberLibrary::isFiberAPIInitialized());
        // Unbound, every wrapper does nothing.
        EXPECT_EQ(PvFiberLibrary::KtConvertThreadToFiber(nullptr), nullptr);
        EXPECT_EQ(PvFiberLibrary::KtCreateFiber(0, nullptr, nullptr), nullptr);
        EXPECT_EQ(PvFiberLibrary::KtGetCurrentFiber(), nullptr);
        PvFiberLibrary::KtSwitchToFiber(TavoRuntimeContext::s_appRTContext);
        PvFiberLibrary::KtDeleteFiber(nullptr);
    }
    // Nothing runs without fibers: the application context is not there, and a document fiber
    // is never made.
    EXPECT_FALSE(IsInApplicationContext());
    TavoWin32RuntimeContext context(nullptr);
    context.createDocRuntimeContext();
    EXPECT_EQ(context.documentRTContext(), nullptr);
}

TEST_F(PvFiberLibraryTest, UnloadKeepsTheFunctionPointers)
{
    ASSERT_TRUE(PvFiberLibrary::loadFiberAPI());
    const auto convert = PvFiberLibrary::m_FbrConvertThreadToFiber;
    EXPECT_TRUE(PvFiberLibrary::unloadFiberAPI());
    EXPECT_FALSE(PvFiberLibrary::isFiberAPIInitialized());
    EXPECT_EQ(PvFiberLibrary::m_hFiberDll, nullptr);
    EXPECT_EQ(PvFiberLibrary::m_FbrConvertThreadToFiber, convert);
    EXPECT_TRUE(PvFiberLibrary::unloadFiberAPI()); // nothing held: still true
}

} // namespace
