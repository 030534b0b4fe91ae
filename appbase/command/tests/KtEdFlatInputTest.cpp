// The input requests of the function interface, answered by keys typed into the document's input
// object, and their answers without a document.

#include "KtEdFlatFunctions.h"
#include "PvInputHarness.h"
#include "TavoAcquireInput.h"
#include "TavoActiveDocument.h"
#include "TavoMemory.h"
#include "TavoRtCodes.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

class KtEdFlatInputTest : public PvInputHarness
{
protected:
    // Everything the command line shows, and empties it.
    std::wstring shown() { return takeCommandLine(); }
};

} // namespace

TEST_F(KtEdFlatInputTest, InitGetControlsSetTheRequesterFlags)
{
    const struct
    {
        int controls;
        unsigned set;
        unsigned cleared;
    } cases[] = {
            {0, 0x20 | 0x200, 0x10 | 0x40 | 0x80},
            {1, 0, 0x20},
            {2, 0x40, 0},
            {4, 0x80, 0},
            {8, 0, 0x200},
            {16, 0x8, 0},
            {128, 0x100, 0},
            {256, 0x400, 0},
            {512, 0x1000, 0},
            {2048, 0x2000, 0},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.controls);
        requester()->setIntRange(-5, 5);
        requester()->setRealRange(-2.0, 2.0);
        ASSERT_EQ(ktedInitGet(c.controls, nullptr), RTNORMAL);
        EXPECT_EQ(requester()->ctxFlags() & c.set, c.set);
        EXPECT_EQ(requester()->ctxFlags() & c.cleared, 0u);
    }
    // Refusing negatives raises the lower bounds that are below zero.
    ASSERT_EQ(ktedInitGet(4, L"Undo Exit"), RTNORMAL);
    EXPECT_EQ(requester()->intMin(), 0);
    EXPECT_EQ(requester()->realMin(), 0.0);
    EXPECT_TRUE(requester()->hasCtxFlag(0x10));
    EXPECT_EQ(requester()->keywordList(), L"Undo Exit");
    ASSERT_EQ(ktedInitGet(0, nullptr), RTNORMAL);
    EXPECT_FALSE(requester()->hasCtxFlag(0x10));
}

TEST_F(KtEdFlatInputTest, InitGetBindsOnlyTheNextRequest)
{
    double point[3] = {};
    int first = 0;
    ASSERT_EQ(ktedInitGet(1, nullptr), RTNORMAL);
    start([&] { first = ktedGetPoint(nullptr, L"First point: ", point); });
    // A null reply is refused by the first request, which asks again.
    enter();
    ASSERT_FALSE(finished());
    type(L"1,2\r");
    ASSERT_TRUE(finished());
    EXPECT_EQ(first, RTNORMAL);
    EXPECT_DOUBLE_EQ(point[0], 1.0);
    EXPECT_DOUBLE_EQ(point[1], 2.0);
    // The second request takes a null reply again.
    int second = 0;
    ASSERT_TRUE(run([&] { second = ktedGetPoint(nullptr, L"Next point: ", point); }, L"\r"));
    EXPECT_EQ(second, RTNOINPUT);
    EXPECT_DOUBLE_EQ(point[0], 1.0);
}

TEST_F(KtEdFlatInputTest, GetIntAcceptsTheRangeItsMessageStates)
{
    const struct
    {
        const wchar_t *reply;
        int expected;
    } accepted[] = {{L"32767\r", 32767}, {L"-32768\r", -32768}, {L"12\r", 12}};

    for (const auto &c : accepted) {
        SCOPED_TRACE(c.expected);
        int value = 0;
        int status = 0;
        ASSERT_TRUE(run([&] { status = ktedGetInt(L"Number: ", &value); }, c.reply));
        EXPECT_EQ(status, RTNORMAL);
        EXPECT_EQ(value, c.expected);
    }
    (void)shown();
    int value = 5;
    int status = 0;
    start([&] { status = ktedGetInt(L"Number: ", &value); });
    type(L"40000\r");
    ASSERT_FALSE(finished());
    EXPECT_NE(shown().find(L"Please input a number between -32768 and 32767."), std::wstring::npos);
    EXPECT_EQ(value, 5);
    type(L"-32769\r");
    ASSERT_FALSE(finished());
    type(L"7\r");
    ASSERT_TRUE(finished());
    EXPECT_EQ(status, RTNORMAL);
    EXPECT_EQ(value, 7);
}

TEST_F(KtEdFlatInputTest, StringRepliesAreCutToTheCallersBuffer)
{
    wchar_t small[5] = L"zzzz";
    int status = 0;
    ASSERT_TRUE(run([&] { status = ktedGetStringB(0, L"Text: ", small, 5); }, L"abcdef\r"));
    EXPECT_EQ(status, RTTRUNCATED);
    EXPECT_STREQ(small, L"abcd");

    wchar_t line[133] = {};
    const std::wstring reply(200, L'x');
    ASSERT_TRUE(run([&] { status = ktedGetString(1, L"Text: ", line); }, reply + L"\r"));
    EXPECT_EQ(status, RTNORMAL);
    EXPECT_EQ(std::wstring(line), std::wstring(132, L'x'));

    // A null reply is an empty text; a space is text only when spaces are allowed.
    line[0] = L'q';
    ASSERT_TRUE(run([&] { status = ktedGetString(0, nullptr, line); }, L"\r"));
    EXPECT_EQ(status, RTNORMAL);
    EXPECT_STREQ(line, L"");
    ASSERT_TRUE(run([&] { status = ktedGetString(1, nullptr, line); }, L"a b\r"));
    EXPECT_STREQ(line, L"a b");
    ASSERT_TRUE(run([&] { status = ktedGetString(0, nullptr, line); }, L"a "));
    EXPECT_STREQ(line, L"a");

    wchar_t *full = nullptr;
    ASSERT_TRUE(run([&] { status = ktedGetFullString(1, nullptr, &full); }, reply + L"\r"));
    EXPECT_EQ(status, RTNORMAL);
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(std::wstring(full), reply);
    ktutDelBuffer(reinterpret_cast<void *&>(full));

    // Escape leaves the buffer as it was.
    wcscpy(small, L"keep");
    ASSERT_TRUE(run([&] { status = ktedGetStringB(0, nullptr, small, 5); }, L"ab\x1b"));
    EXPECT_EQ(status, RTCANCEL);
    EXPECT_STREQ(small, L"keep");
    EXPECT_EQ(ktedGetStringB(0, nullptr, small, 1), RTFAILED);
}

TEST_F(KtEdFlatInputTest, KeywordRequestsHandTheKeywordOn)
{
    wchar_t keyword[512] = L"old";
    int status = 0;
    ASSERT_EQ(ktedInitGet(0, L"Yes No"), RTNORMAL);
    ASSERT_TRUE(run([&] { status = ktedGetKword(L"Sure? ", keyword); }, L"n\r"));
    EXPECT_EQ(status, RTNORMAL);
    EXPECT_STREQ(keyword, L"No");

    ASSERT_EQ(ktedInitGet(0, L"Yes No"), RTNORMAL);
    ASSERT_TRUE(run([&] { status = ktedGetKword(L"Sure? ", keyword); }, L"\x1b"));
    EXPECT_EQ(status, RTCANCEL);
    EXPECT_STREQ(keyword, L"");

    // A keyword given to another request is handed out afterwards.
    double distance = 0;
    ASSERT_EQ(ktedInitGet(0, L"Half Full"), RTNORMAL);
    ASSERT_TRUE(run([&] { status = ktedGetDist(nullptr, L"Distance: ", &distance); }, L"h\r"));
    EXPECT_EQ(status, RTKWORD);
    wchar_t input[512] = {};
    EXPECT_EQ(ktedGetInput(input), RTNORMAL);
    EXPECT_STREQ(input, L"Half");
}

TEST_F(KtEdFlatInputTest, NumberAndAngleRequestsWriteTheirValue)
{
    double value = 0;
    int status = 0;
    ASSERT_TRUE(run([&] { status = ktedGetReal(L"Real: ", &value); }, L"2.5\r"));
    EXPECT_EQ(status, RTNORMAL);
    EXPECT_DOUBLE_EQ(value, 2.5);
    EXPECT_NE(shown().find(L"Real: "), std::wstring::npos);

    const double base[3] = {0, 0, 0};
    ASSERT_TRUE(run([&] { status = ktedGetDist(base, nullptr, &value); }, L"3,4\r"));
    EXPECT_EQ(status, RTNORMAL);
    EXPECT_DOUBLE_EQ(value, 5.0);

    ASSERT_TRUE(run([&] { status = ktedGetOrient(nullptr, nullptr, &value); }, L"90\r"));
    EXPECT_EQ(status, RTNORMAL);
    EXPECT_NEAR(value, 1.5707963267948966, 1e-12);
    // A failed request leaves the value alone.
    value = 9;
    ASSERT_TRUE(run([&] { status = ktedGetAngle(nullptr, nullptr, &value); }, L"\x1b"));
    EXPECT_EQ(status, RTCANCEL);
    EXPECT_EQ(value, 9);
}

TEST_F(KtEdFlatInputTest, CornerWithoutBaseAnswersAtOnce)
{
    double corner[3] = {7, 8, 9};
    EXPECT_EQ(ktedGetCorner(nullptr, L"Corner: ", corner), RTNORMAL);
    EXPECT_EQ(corner[0], 7);
    EXPECT_EQ(corner[1], 8);
    const double base[3] = {1, 1, 0};
    int status = 0;
    ASSERT_TRUE(run([&] { status = ktedGetCorner(base, L"Corner: ", corner); }, L"5,6\r"));
    EXPECT_EQ(status, RTNORMAL);
    EXPECT_DOUBLE_EQ(corner[0], 5.0);
    EXPECT_DOUBLE_EQ(corner[1], 6.0);
}

TEST_F(KtEdFlatInputTest, PromptShowsItsText)
{
    EXPECT_EQ(ktedPrompt(L"Pick something"), RTNORMAL);
    EXPECT_NE(shown().find(L"Pick something"), std::wstring::npos);
    EXPECT_EQ(ktedPrompt(L""), RTNORMAL);
    EXPECT_EQ(ktedPrompt(nullptr), RTNORMAL);
}

TEST(KtEdFlatInputNoDocumentTest, RequestsFailWithoutADocument)
{
    ASSERT_EQ(GetActiveAI(), nullptr);
    double value = 3;
    double point[3] = {1, 2, 3};
    int integer = 4;
    wchar_t text[133] = L"keep";
    EXPECT_EQ(ktedInitGet(1, L"Yes"), RTFAILED);
    EXPECT_EQ(ktedGetReal(nullptr, &value), RTFAILED);
    EXPECT_EQ(ktedGetReal(L"Real: ", &value), RTFAILED);
    EXPECT_EQ(ktedGetPoint(nullptr, nullptr, point), RTFAILED);
    EXPECT_EQ(ktedGetDist(nullptr, nullptr, nullptr), RTFAILED);
    EXPECT_EQ(ktedGetInt(nullptr, &integer), -1);
    EXPECT_EQ(ktedGetString(0, nullptr, text), RTFAILED);
    EXPECT_STREQ(text, L"keep");
    EXPECT_EQ(ktedGetKword(nullptr, text), -1);
    EXPECT_STREQ(text, L"");
    EXPECT_EQ(ktedGetInput(text), RTFAILED);
    EXPECT_EQ(value, 3);
    EXPECT_EQ(point[0], 1);
    EXPECT_EQ(integer, 4);
    // An empty prompt is no failure; a text with nobody to show it is.
    EXPECT_EQ(ktedPrompt(L""), RTNORMAL);
    EXPECT_EQ(ktedPrompt(L"Hello"), RTFAILED);
    wchar_t *full = nullptr;
    EXPECT_EQ(ktedGetFullKword(nullptr, &full), -1);
    ASSERT_NE(full, nullptr);
    EXPECT_STREQ(full, L"");
    ktutDelBuffer(reinterpret_cast<void *&>(full));
}

namespace {

// A requester whose requests throw, and which counts the resets of its context.
class KtEdThrowingRequester : public TavoAcquireInput
{
public:
    int getString(wchar_t *, int) override { throw std::runtime_error("lost input"); }

    int getPoint(double *) override { throw 7; }

    void resetContext() override
    {
        ++resets;
        TavoAcquireInput::resetContext();
    }

    int resets = 0;
};

class KtEdThrowingDocument : public TavoActiveDocument
{
public:
    TavoDocData *docData() override { return nullptr; }

    TavoUndoController *undoController() override { return nullptr; }

    KtDbHeaderVar *headerVar() override { return nullptr; }

    TavoAcquireInput *acquireInput() override { return &requester; }

    KtEdThrowingRequester requester;
};

} // namespace

TEST(KtEdFlatInputFailureTest, AThrowingRequestFailsAndResetsTheContext)
{
    KtEdThrowingDocument document;
    TavoActiveDocument *saved = tavoSetActiveDocument(&document);
    wchar_t text[133] = L"keep";
    EXPECT_EQ(ktedGetString(1, nullptr, text), RTFAILED);
    EXPECT_STREQ(text, L"keep");
    EXPECT_EQ(document.requester.resets, 1);
    double point[3] = {1, 2, 3};
    EXPECT_EQ(ktedGetPoint(nullptr, nullptr, point), RTFAILED);
    EXPECT_EQ(point[0], 1);
    EXPECT_EQ(document.requester.resets, 2);
    (void)tavoSetActiveDocument(saved);
}
