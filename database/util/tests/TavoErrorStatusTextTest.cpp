/*
 * These tests pin down the two lookups for Tavo error codes: tavoErrorStatusText, which turns a
 * code into its enumerator name, and the gTavoErrorDesc array, which holds readable descriptions
 * by slot. The name lookup accepts any integer and falls back to "Unknown error N", while the
 * description array is indexed directly and has null slots at its end. The tests share no state
 * and can run in any order.
 */
#include "TavoErrorStatusText.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <set>
#include <string>

namespace {

// The cast lets a test pass numbers that match no enumerator, such as 19 or -1, to a function that
// takes the enum.
Tavo::ErrorStatus status(int code)
{
    return static_cast<Tavo::ErrorStatus>(code);
}

} // namespace

TEST(TavoErrorStatusText, NamesAndUnknownCodes)
{
    struct Case
    {
        int code;
        const wchar_t *text;
    };

    // The smallest int is written as -2147483647 - 1 because the literal 2147483648 does not fit
    // in an int before the minus sign is applied.
    const Case cases[] = {
            {0, L"eOk"},
            {80, L"eWasErased"},
            {193, L"eFSMError"},
            {670, L"Unknown error 670"}, // described but unnamed
            {700, L"eXrefReloaded"},
            {20000, L"eInetOk"},                             // the second name of 20000 wins
            {20033, L"eInetHttpProxyAuthorizationRequired"}, // the longest name
            {20076, L"eMaxNodes"},
            {19, L"Unknown error 19"},
            {-1, L"Unknown error -1"},
            {20077, L"Unknown error 20077"},
            {-2147483647 - 1, L"Unknown error -2147483648"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_STREQ(tavoErrorStatusText(status(c.code)), c.text);
    }
}

// Every enumerator has its own code and its name in the table; catches a code typed twice or a
// run shifted by one between the enum and the name table.
TEST(TavoErrorStatusText, EnumMatchesNameTable)
{
    static_assert(Tavo::eNotThatKindOfClass == 46 && Tavo::eFileSharingViolation == 433
                          && Tavo::eInetInCache == 20001,
                  "earlier values keep their codes");
    const std::pair<Tavo::ErrorStatus, const wchar_t *> probes[] = {
            {Tavo::eContainerNotEmpty, L"eContainerNotEmpty"},
            {Tavo::eDwkLockFileFound, L"eDwkLockFileFound"},
            {Tavo::eWasNotErased, L"eWasNotErased"},
            {Tavo::eCommandWasInProgress, L"eCommandWasInProgress"},
            {Tavo::eUndoNoGroupBegin, L"eUndoNoGroupBegin"},
            {Tavo::eNotShownInPropertyPalette, L"eNotShownInPropertyPalette"},
            {Tavo::eDataLinkOtherError, L"eDataLinkOtherError"},
            {Tavo::eInsertAfter, L"eInsertAfter"},
            {Tavo::eSecInitializationFailure, L"eSecInitializationFailure"},
            {Tavo::eNoUnderlayHost, L"eNoUnderlayHost"},
            {Tavo::eMaxNodes, L"eMaxNodes"},
    };
    for (const auto &[code, name] : probes)
        EXPECT_STREQ(tavoErrorStatusText(code), name);

    std::set<std::wstring> names;
    int named = 0;
    // The scan runs past 20076, the highest named code in the cases above. Codes are counted in
    // named and distinct texts in names, so a name given to two codes would leave the set smaller
    // than the count.
    for (int code = 0; code <= 20100; ++code) {
        const std::wstring text = tavoErrorStatusText(status(code));
        if (text.rfind(L"Unknown error ", 0) == 0)
            continue;
        ++named;
        EXPECT_EQ(text[0], L'e') << code;
        names.insert(text);
    }
    EXPECT_EQ(named, 446);
    EXPECT_EQ(names.size(), 446u);
}

TEST(TavoErrorStatusText, Descriptions)
{
    // A slot is not always the code of the same meaning: "xref reloaded" sits in slot 670, while
    // eXrefReloaded is code 700.
    struct Case
    {
        int slot;
        const wchar_t *text;
    };

    const Case cases[] = {
            {0, L"no error"},
            {1, L"not implemented yet"},
            {69, L"dwg needs a full save"}, // a one-letter word inside the name
            {126, L"regapp ed not found"},
            {168, L"bad UCS"},
            {193, L"FSM error"},
            {346, L"cannot find to deleted"},
            {396, L"must be0to3"},
            {660, L"data link other error"},
            {670, L"xref reloaded"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.slot);
        EXPECT_STREQ(gTavoErrorDesc[c.slot], c.text);
    }
}

TEST(TavoErrorStatusText, SlotsWithoutDescription)
{
    EXPECT_STREQ(gUnknownErrorStatus, L"unknown error");
    // This compares pointers, not text: a gap must hold the shared gUnknownErrorStatus itself, so
    // a caller can recognise it by address.
    for (int slot : {19, 78, 79, 108, 611, 669})
        EXPECT_EQ(gTavoErrorDesc[slot], gUnknownErrorStatus) << slot;
    for (int slot = 0; slot <= 670; ++slot)
        ASSERT_NE(gTavoErrorDesc[slot], nullptr) << slot;
    for (int slot = 671; slot < kTavoErrorDescCount; ++slot)
        EXPECT_EQ(gTavoErrorDesc[slot], nullptr) << slot;
}
