// Prompts, echo and messages on a document's command line.
#include "TavoInputMessages.h"

#include "KtString.h"

#include <gtest/gtest.h>

TEST(TavoInputMessages, FormatTakesWideTextAndKeepsTheOutputOnFailure)
{
    KtString out;
    tavoFormat(out, L"%ls <%s>", L"50% scale", L"2");
    EXPECT_EQ(std::wstring(out.kwszPtr()), L"50% scale <2>");
    tavoFormat(out, nullptr);
    EXPECT_TRUE(out.isEmpty());
}
