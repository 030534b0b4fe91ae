// Tests of the replaceable assertion handler.
#include "PvAssert.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Seen
{
    std::wstring message;
    std::wstring file;
    int line = 0;
    int calls = 0;
} g_seen;

void recordAssert(const wchar_t *message, const wchar_t *file, int line)
{
    g_seen.message = message;
    g_seen.file = file;
    g_seen.line = line;
    ++g_seen.calls;
}

} // namespace

TEST(PvAssert, FailedCheckCallsTheInstalledHandlerAndRunsOn)
{
    const PvAsserter::AssertFunc previous = PvAsserter::sm_pfnAssert;
    // The handler is static and shared, so the former one is put back before the expectations
    // below run.
    PvAsserter::sm_pfnAssert = &recordAssert;
    g_seen = Seen();
    int after = 0;
    // Adding 1 names the line that follows, so the check has to stay directly below this one, with
    // nothing in between.
    const int line = __LINE__ + 1;
    PV_ASSERT(after == 1 && "counter not set");
    ++after;
    PV_ASSERT(after == 1);
    PvAsserter::sm_pfnAssert = previous;

    EXPECT_EQ(after, 1);
    EXPECT_EQ(g_seen.calls, 1);
    EXPECT_EQ(g_seen.message, L"after == 1 && \"counter not set\"");
    EXPECT_NE(g_seen.file.find(L"PvAssertTest.cpp"), std::wstring::npos);
    EXPECT_EQ(g_seen.line, line);
}

TEST(PvAssert, DefaultHandlerPrintsFileAndLineOnly)
{
    ASSERT_NE(PvAsserter::sm_pfnAssert, nullptr);
    testing::internal::CaptureStdout();
    // The handler is called directly, so the expected output does not depend on a source path. The
    // message text must not appear in it.
    PvAsserter::sm_pfnAssert(L"not shown", L"view", 42);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\nPvAsserter failed-- view:42 ");
}
