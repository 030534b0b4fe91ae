// The requester's string, name and number requests, typed into the document's input object.

#include "KtDbObjectId.h"
#include "PvInputHarness.h"
#include "TavoAcquireInput.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The requests of the document's requester, each run on the command fiber.
class TavoAcquireInputStringTest : public PvInputHarness
{
protected:
    // Everything the command line shows, left in place.
    std::wstring messages() { return history() + prompt() + editText(); }
};

} // namespace

TEST_F(TavoAcquireInputStringTest, IntegerOutsideTheRangeOrNotAnIntegerIsAskedAgain)
{
    int value = 0;
    int status = 0;
    requester()->setIntRange(1, 5);
    start([&] { status = requester()->getInt32(value); });
    type(L"7\r");
    ASSERT_FALSE(finished());
    EXPECT_NE(messages().find(L"Please input a number between 1 and 5."), std::wstring::npos)
            << messages();
    (void)takeCommandLine();
    type(L"3.5\r");
    ASSERT_FALSE(finished());
    EXPECT_NE(messages().find(L"Requires an integer value."), std::wstring::npos) << messages();
    type(L"4\r");
    ASSERT_TRUE(finished());
    EXPECT_EQ(status, Tavo::RTNORMAL);
    EXPECT_EQ(value, 4);
}

TEST_F(TavoAcquireInputStringTest, IntegerRangeMessagesShowSixtyFourBitLimits)
{
    const struct
    {
        const char *name;
        const wchar_t *keywords;
        const wchar_t *message;
    } cases[] = {
            {"plain", nullptr, L"Please input a number between -5000000000 and 3."},
            {"with keywords", L"Undo",
             L"Please input a number between -5000000000 and 3 or a keyword."},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        requester()->resetContext();
        requester()->setIntRange(-5000000000LL, 3);
        if (c.keywords)
            requester()->setKeywordList(c.keywords);
        (void)takeCommandLine();
        int value = 0;
        int status = 0;
        start([&] { status = requester()->getInt32(value); });
        type(L"7\r");
        ASSERT_FALSE(finished());
        EXPECT_NE(messages().find(c.message), std::wstring::npos) << messages();
        type(L"-2147483647\r");
        ASSERT_TRUE(finished());
        EXPECT_EQ(status, Tavo::RTNORMAL);
        EXPECT_EQ(value, -2147483647);
    }
}

TEST_F(TavoAcquireInputStringTest, NameTypedByAMacroEndsAtItsSpace)
{
    // The last space came from a menu macro: the name ends there, and the space rule stays.
    data->_scriptCmdLineState |= 0x4;
    requester()->setCtxFlags(requester()->ctxFlags() & ~0x300000u);
    wchar_t name[32] = {};
    int status = 0;
    ASSERT_TRUE(run([&] { status = requester()->getSymbol(name, 32); }, L"Walls "));
    data->_scriptCmdLineState &= ~0x4u;
    EXPECT_EQ(status, Tavo::RTNORMAL);
    EXPECT_STREQ(name, L"Walls");
    EXPECT_TRUE(requester()->hasCtxFlag(TavoAcquireInput::kAnyBlankEnds));
    EXPECT_EQ(requester()->getSymbol(nullptr, 32), Tavo::RTFAILED);
    EXPECT_EQ(requester()->status(), Tavo::RTFAILED);
}

TEST_F(TavoAcquireInputStringTest, IntegerRequestHandsOnTextAndEmptyAnswers)
{
    int value = 9;
    int status = 0;
    // Letters with text accepted end the request as a keyword or text answer.
    requester()->setCtxFlags(requester()->ctxFlags() | TavoAcquireInput::kAcceptText);
    ASSERT_TRUE(run([&] { status = requester()->getInt32(value); }, L"abc\r"));
    EXPECT_EQ(status, Tavo::RTKWORD);
    EXPECT_EQ(value, 9);
    // An empty answer is no answer when null answers are accepted (the default).
    requester()->resetContext();
    ASSERT_TRUE(run([&] { status = requester()->getInt32(value); }, L"\r"));
    EXPECT_EQ(status, Tavo::RTNONE);
    EXPECT_EQ(value, 9);
}

TEST_F(TavoAcquireInputStringTest, NumberWinsOverAKeywordItMatches)
{
    int value = 0;
    int status = 0;
    requester()->setKeywordList(L"10 Undo");
    ASSERT_TRUE(run([&] { status = requester()->getInt32(value); }, L"10\r"));
    EXPECT_EQ(status, Tavo::RTNORMAL);
    EXPECT_EQ(value, 10);
    // A keyword that is no number stays a keyword.
    requester()->setKeywordList(L"10 Undo");
    ASSERT_TRUE(run([&] { status = requester()->getInt32(value); }, L"u\r"));
    EXPECT_EQ(status, 1);
    EXPECT_EQ(value, 10);
}

TEST_F(TavoAcquireInputStringTest, RealNoZeroHasATolerance)
{
    double value = 0;
    int status = 0;
    requester()->setCtxFlags(requester()->ctxFlags() | TavoAcquireInput::kNoZero
                             | TavoAcquireInput::kNoNegative);
    start([&] { status = requester()->getReal(value); });
    type(L"1e-11\r");
    ASSERT_FALSE(finished());
    EXPECT_NE(messages().find(L"Please input a number that is nonzero."), std::wstring::npos)
            << messages();
    (void)takeCommandLine();
    type(L"-2\r");
    ASSERT_FALSE(finished());
    EXPECT_NE(messages().find(L"Please input a positive number."), std::wstring::npos)
            << messages();
    type(L"1e-9\r");
    ASSERT_TRUE(finished());
    EXPECT_EQ(status, Tavo::RTNORMAL);
    EXPECT_DOUBLE_EQ(value, 1e-9);
}

TEST_F(TavoAcquireInputStringTest, RealOutsideTheRangeOrNoNumber)
{
    double value = 0;
    int status = 0;
    requester()->setRealRange(0.5, 2.0);
    start([&] { status = requester()->getReal(value); });
    type(L"3\r");
    ASSERT_FALSE(finished());
    EXPECT_NE(messages().find(L"Please input a number between 0.50000 and 2.00000."),
              std::wstring::npos)
            << messages();
    type(L"abc\r");
    ASSERT_FALSE(finished());
    EXPECT_NE(messages().find(L"Please input a valid number."), std::wstring::npos) << messages();
    type(L"3/4\r");
    ASSERT_TRUE(finished());
    EXPECT_EQ(status, Tavo::RTNORMAL);
    EXPECT_DOUBLE_EQ(value, 0.75);
}

TEST_F(TavoAcquireInputStringTest, StringLongerThanTheBufferIsRefused)
{
    wchar_t text[10] = {};
    int status = 0;
    start([&] { status = requester()->getString(text, 10); });
    type(L"0123456789\r");
    ASSERT_FALSE(finished());
    EXPECT_NE(messages().find(L"Please input a length of string less than 10."), std::wstring::npos)
            << messages();
    type(L"012345678\r");
    ASSERT_TRUE(finished());
    EXPECT_EQ(status, Tavo::RTNORMAL);
    EXPECT_STREQ(text, L"012345678");
}

TEST_F(TavoAcquireInputStringTest, SpacesEndTheStringUnlessAllowed)
{
    wchar_t text[133] = {};
    int status = 0;
    // The space ends the answer at once.
    ASSERT_TRUE(run([&] { status = requester()->getString(false, text); }, L"two "));
    EXPECT_EQ(status, Tavo::RTNORMAL);
    EXPECT_STREQ(text, L"two");
    (void)takeCommandLine();

    requester()->setCtxFlags(requester()->ctxFlags() | TavoAcquireInput::kKeywords);
    ASSERT_TRUE(run([&] { status = requester()->getString(true, text); }, L"two words\r"));
    EXPECT_EQ(status, Tavo::RTNORMAL);
    EXPECT_STREQ(text, L"two words");
    // Both space rules are back afterwards, and the keyword flag as it was.
    EXPECT_EQ(requester()->ctxFlags() & 0x300010u, 0x300010u);

    EXPECT_EQ(requester()->getString(text, 1), Tavo::RTFAILED);
    EXPECT_EQ(requester()->getString(nullptr, 10), Tavo::RTFAILED);
}

TEST_F(TavoAcquireInputStringTest, NamesLoseTheirQuotesAndAreCutToTheBuffer)
{
    const struct
    {
        const wchar_t *typed;
        int size;
        const wchar_t *name;
    } cases[] = {
            {L"\"  My Name  \"\r", 32, L"My Name"},
            {L"\"Half open\r", 32, L"\"Half open"},
            {L"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMN\r", 10, L"abcdefghi"},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::wstring(c.typed)));
        requester()->resetContext();
        // Spaces belong to the name, as the name requests of the commands ask.
        requester()->setCtxFlags(requester()->ctxFlags() & ~0x300000u);
        wchar_t name[32] = {};
        int status = 0;
        ASSERT_TRUE(run([&] { status = requester()->getSymbolCustomCase(name, c.size, true); },
                        c.typed));
        EXPECT_EQ(status, Tavo::RTNORMAL);
        EXPECT_STREQ(name, c.name);
    }
}

TEST_F(TavoAcquireInputStringTest, RecordNameMustNameARecordWhenAsked)
{
    KtDbObjectId id;
    wchar_t name[32] = {};
    int status = 0;
    start([&] { status = requester()->getKtDbLayerTableRecordId(id, name, 32, 0x1); });
    type(L"nosuch\r");
    ASSERT_FALSE(finished());
    type(L"0\r");
    ASSERT_TRUE(finished());
    EXPECT_EQ(status, Tavo::RTNORMAL);
    EXPECT_STREQ(name, L"0");
    EXPECT_FALSE(id.isNull());

    // Without the must-exist bit an unknown name is answered with a null id.
    ASSERT_TRUE(run([&] { status = requester()->getKtDbLayerTableRecordId(id, name, 32, 0); },
                    L"nosuch\r"));
    EXPECT_EQ(status, Tavo::RTNORMAL);
    EXPECT_TRUE(id.isNull());
    // A cancel empties the name.
    ASSERT_TRUE(run([&] { status = requester()->getKtDbBlockTableRecordId(id, name, 32, 0); },
                    L"\x1b"));
    EXPECT_EQ(status, Tavo::RTCANCELLED);
    EXPECT_STREQ(name, L"");
}

TEST_F(TavoAcquireInputStringTest, ShortIntegerBringsTheRangeInto16Bits)
{
    short value = 0;
    int status = 0;
    start([&] { status = requester()->getInt16(value); });
    type(L"40000\r");
    ASSERT_FALSE(finished());
    EXPECT_NE(messages().find(L"Please input a number between -32768 and 32767."),
              std::wstring::npos)
            << messages();
    type(L"-12\r");
    ASSERT_TRUE(finished());
    EXPECT_EQ(status, Tavo::RTNORMAL);
    EXPECT_EQ(value, -12);
    // The range stays for later requests.
    EXPECT_EQ(requester()->intMin(), -32768);
    EXPECT_EQ(requester()->intMax(), 32767);
}
