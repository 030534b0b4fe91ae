// The I/O manager of the internal interface layer over fakes of the flat input functions and of
// the active document's requester, with the command line of a test host.

#include "COrelIOManager.h"

#include "KtDbDatabase.h"
#include "KtEdFlatFunctions.h"
#include "KtGePoint3d.h"
#include "PvSysvarTestSupport.h"
#include "PvTestSupport.h"
#include "TavoAcquireInput.h"
#include "TavoActiveDocument.h"
#include "TavoDynModuleManager.h"
#include "TavoFindPathNameUtil.h"
#include "TavoFlatUtil.h"
#include "TavoResBuf.h"
#include "TavoResourceManager.h"
#include "TavoRtCodes.h"
#include "TavoUserInteraction.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "CKtUiPathname.h"
#include "OrelString.h"

namespace {

constexpr int kIOKeyword = -5005;

/// A requester that answers getString from a script and records prompts and flag changes.
class IOScriptedRequester : public TavoAcquireInput
{
public:
    int getString(wchar_t *buffer, int size) override
    {
        sizeAsked = size;
        flagsAsked = ctxFlags();
        if (answer.size() >= static_cast<std::size_t>(size))
            return RTERROR;
        std::wcscpy(buffer, answer.c_str());
        return status;
    }

    void onCtxFlagChange(unsigned oldFlags) override { changes.push_back(oldFlags); }

    int getPoint(double *point) override
    {
        point[0] = 7;
        return pointStatus;
    }

    void prompt(const wchar_t *text) override
    {
        if (text)
            prompts.emplace_back(text);
    }

    int setCursor(int type) override
    {
        cursorAsked = type;
        return type;
    }

    // The number, distance and angle requests answer from the fields below and record the
    // flags they were asked with; a hook, when set, runs first.
    int getInt32(int &value) override
    {
        flagsAsked = ctxFlags();
        value = intAnswer;
        return numberStatus;
    }

    int getReal(double &value) override
    {
        flagsAsked = ctxFlags();
        value = realAnswer;
        return numberStatus;
    }

    int getDistance(double &value) override { return distance(nullptr, value); }

    int getDistance(const double *base, double &value) override { return distance(base, value); }

    int getAngle(double &value) override { return angle(nullptr, value); }

    int getAngle(const double *base, double &value) override { return angle(base, value); }

    int getInputString(wchar_t *out) override
    {
        if (lastInput.empty())
            return RTERROR;
        std::wcscpy(out, lastInput.c_str());
        return RTNORM;
    }

    void resetContext() override
    {
        ++resets;
        TavoAcquireInput::resetContext();
    }

    int distance(const double *base, double &value)
    {
        flagsAsked = ctxFlags();
        askedFlags.push_back(flagsAsked);
        ++asked;
        if (onRequest)
            onRequest();
        value = base ? 1.0 : 2.0;
        return numberStatus;
    }

    int angle(const double *base, double &value)
    {
        ++asked;
        value = base ? 1.0 : 2.0;
        return numberStatus;
    }

    int intAnswer = 0;
    double realAnswer = 0;
    int numberStatus = RTNORM;
    int asked = 0;
    int resets = 0;
    std::vector<unsigned> askedFlags;
    std::function<void()> onRequest;
    // The keyword or text of the last reply, as ktedGetInput hands it out (empty: none).
    std::wstring lastInput;

    int status = RTNORM;
    int pointStatus = RTNORM;
    std::wstring answer;
    int sizeAsked = 0;
    int cursorAsked = 0;
    unsigned flagsAsked = 0;
    std::vector<unsigned> changes;
    std::vector<std::wstring> prompts;
};

/// An active document that has only its requester and a user interaction that prints nothing.
class IOTestDocument : public TavoActiveDocument
{
public:
    TavoDocData *docData() override { return nullptr; }

    TavoUndoController *undoController() override { return nullptr; }

    KtDbHeaderVar *headerVar() override { return nullptr; }

    TavoAcquireInput *acquireInput() override { return &requester; }

    TavoUserInteraction *userInteraction() override { return &interaction; }

    IOScriptedRequester requester;
    TavoUserInteraction interaction;
};

// The flat functions answer through hooks the tests set; the command line is the test host's.
class COrelIOManagerTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if (!KtRxModuleGlobal::GetInstance())
            InitializeKtRxSystem();
        if (InitTavoModuleManagementSystem())
            (void)GetTavoDynModuleManager()->loadResourceModule(L"MORVARes.dll");
    }

    static void TearDownTestSuite() { ShutdownTavoModuleManagementSystem(); }

    const std::wstring &printed() { return drawing.host().printed; }

    PvSysvarTestDrawing drawing;
    COrelIOManager io;
};

// The same with an active document whose requester answers from a script.
class COrelIOManagerDocTest : public COrelIOManagerTest
{
protected:
    COrelIOManagerDocTest() { m_saved = tavoSetActiveDocument(&document); }

    ~COrelIOManagerDocTest() override { (void)tavoSetActiveDocument(m_saved); }

    IOScriptedRequester &requester() { return document.requester; }

    // The next input's text, as ktedGetInput hands it out (empty: none).
    void setLastInput(const wchar_t *text) { requester().lastInput = text; }

    IOTestDocument document;

private:
    TavoActiveDocument *m_saved = nullptr;
};

} // namespace

TEST_F(COrelIOManagerDocTest, AngleWithoutBaseOrFlagFailsWithoutAsking)
{
    double angle = -1;
    EXPECT_EQ(io.getAngle(nullptr, L"Angle: ", angle, false), RTERROR);
    EXPECT_EQ(requester().asked, 0);
    EXPECT_EQ(angle, -1);
    // The flag lets a request without base through; a base is handed on.
    EXPECT_EQ(io.getAngle(nullptr, L"Angle: ", angle, true), RTNORM);
    EXPECT_EQ(angle, 2.0);
    const KtGePoint3d base(1, 2, 3);
    EXPECT_EQ(io.getAngle(&base, L"Angle: ", angle, false), RTNORM);
    EXPECT_EQ(angle, 1.0);
    EXPECT_EQ(requester().asked, 2);
}

TEST_F(COrelIOManagerDocTest, KeywordOfARequestIsHandedOutOnce)
{
    requester().numberStatus = kIOKeyword;
    setLastInput(L"Width");
    double distance = 0;
    EXPECT_EQ(io.getDistance(nullptr, L"Distance: ", distance), kIOKeyword);
    setLastInput(L"later");
    OrelString keyword;
    EXPECT_EQ(io.getKeyword(keyword), RTNORM);
    EXPECT_STREQ(keyword.WChar_str(), L"Width");
    // Once handed out, the keyword is gone: the last input's text stands in, then nothing.
    EXPECT_STREQ(io.getKeyword().WChar_str(), L"later");
    setLastInput(L"");
    EXPECT_EQ(io.getKeyword(keyword), RTERROR);
    EXPECT_TRUE(keyword.isEmpty());

    // A request that ends otherwise forgets the keyword kept before it.
    io.setKeywordAfterSelectSetRequest(L"Undo");
    requester().numberStatus = RTNORM;
    requester().realAnswer = 2.5;
    double real = 0;
    EXPECT_EQ(io.getReal(L"Real: ", real), RTNORM);
    EXPECT_EQ(real, 2.5);
    EXPECT_TRUE(io.keywordAfterInput().isEmpty());
}

TEST_F(COrelIOManagerDocTest, DistanceWithKeywordsAsksAgainUntilTheTextIsThere)
{
    requester().numberStatus = kIOKeyword;
    requester().onRequest = [this] {
        // The first keyword's text is lost before it is read.
        setLastInput(requester().asked == 1 ? L"" : L"Half");
    };
    double distance = 0;
    OrelString keyword;
    EXPECT_EQ(io.getDistanceKWord(0x100, L"Half Full", nullptr, L"Distance: ", distance, keyword),
              kIOKeyword);
    EXPECT_EQ(requester().asked, 2);
    EXPECT_STREQ(keyword.WChar_str(), L"Half");
    EXPECT_STREQ(io.keywordAfterInput().WChar_str(), L"Half");
    // The controls go in converted before each try: 0x100 refuses a null answer (no 0x20), and
    // without 0x40 points are 3D (0x8); the keywords are active.
    ASSERT_EQ(requester().askedFlags.size(), 2u);
    for (unsigned flags : requester().askedFlags) {
        EXPECT_EQ(flags & 0x20, 0u);
        EXPECT_EQ(flags & 0x8, 0x8u);
        EXPECT_EQ(flags & 0x10, 0x10u);
    }
}

TEST_F(COrelIOManagerTest, ControlsConvertToInitgetBits)
{
    const struct
    {
        int controls;
        int initget;
    } cases[] = {
            {0, 0x10},
            {0x40, 0},
            {0x100 | 0x40, 0x1},
            {0x2 | 0x4 | 0x8 | 0x80 | 0x40, 0x8E},
            {0x20 | 0x200 | 0x40, 0}, // bits without meaning are dropped
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.controls);
        EXPECT_EQ(COrelIOManager::convertUdEdJigToInitFlag(c.controls), c.initget);
    }
}

TEST_F(COrelIOManagerDocTest, ControlsReplaceTheRequesterFlags)
{
    requester().setCtxFlags(0x12345678);
    io.setUserInputControls(0x2 | 0x4 | 0x80);
    // No zero, no negative, text, null answers (0x100 clear), jig ortho (0x400000 clear), 3D
    // (0x40 clear) and both blank bits; nothing else.
    EXPECT_EQ(requester().ctxFlags(), 0x40u | 0x80 | 0x100 | 0x20 | 0x2 | 0x8 | 0x300000);
    EXPECT_EQ(requester().changes, (std::vector<unsigned>{0x12345678}));
    // Read back, null answers show as 0x80 and negative and text bits are lost.
    EXPECT_EQ(io.getUserInputControls(), 0x2);
    io.setUserInputControls(0x100 | 0x400000 | 0x40);
    EXPECT_EQ(requester().ctxFlags(), 0x300000u);
    EXPECT_EQ(io.getUserInputControls(), 0x80 | 0x400000 | 0x40);
    EXPECT_EQ(UdEdFlag2UserInputControls(0x100 | 0x400000 | 0x40), 0u);
    EXPECT_EQ(UserInputControls2UdEdFlag(0x300000), 0x80 | 0x400000 | 0x40);
}

TEST_F(COrelIOManagerTest, RequesterOperationsFailWithoutADocument)
{
    io.setUserInputControls(0);
    EXPECT_EQ(io.getUserInputControls(), -1);
    OrelString text(L"kept");
    EXPECT_EQ(io.getString(1, L"Text: ", text), RTERROR);
    EXPECT_STREQ(text.WChar_str(), L"kept");
    wchar_t buffer[8] = L"kept";
    EXPECT_EQ(io.getString(1, nullptr, buffer, 8, false, nullptr), RTERROR);
    OrelString keyword;
    EXPECT_EQ(io.findKeyword(L"Yes", keyword), -1);
    EXPECT_TRUE(io.getKeywords().isEmpty());
}

TEST_F(COrelIOManagerDocTest, StringRequestSetsTheBlankBitsItNeeds)
{
    // Blanks end the answer: both bits are set already, so nothing changes or is announced.
    requester().setCtxFlags(0x300028);
    requester().answer = L"one";
    OrelString text;
    EXPECT_EQ(io.getString(0, L"Name: ", text), RTNORM);
    EXPECT_STREQ(text.WChar_str(), L"one");
    EXPECT_TRUE(requester().changes.empty());
    EXPECT_EQ(requester().prompts, (std::vector<std::wstring>{L"Name: "}));
    EXPECT_EQ(requester().cursorAsked, 5);
    EXPECT_EQ(requester().sizeAsked, 2049);

    // Blanks allowed: the two bits are cleared one at a time, each change announced.
    requester().answer = L"two words";
    EXPECT_EQ(io.getString(1, nullptr, text), RTNORM);
    EXPECT_STREQ(text.WChar_str(), L"two words");
    EXPECT_EQ(requester().flagsAsked, 0x28u);
    EXPECT_EQ(requester().changes, (std::vector<unsigned>{0x300028, 0x200028}));

    // An empty answer is an empty text; a cancel leaves the text alone.
    requester().status = RTNONE;
    EXPECT_EQ(io.getString(1, nullptr, text), RTNORM);
    EXPECT_TRUE(text.isEmpty());
    text = L"kept";
    requester().status = RTCAN;
    EXPECT_EQ(io.getString(1, nullptr, text), RTCAN);
    EXPECT_STREQ(text.WChar_str(), L"kept");
}

TEST_F(COrelIOManagerDocTest, StringIntoABufferIsCutToItsSize)
{
    requester().answer = L"abcdef";
    wchar_t buffer[5] = L"xxxx";
    EXPECT_EQ(io.getString(0, L"Text: ", buffer, 5, false, nullptr), RTNORM);
    EXPECT_STREQ(buffer, L"abcd");
    requester().status = RTNONE;
    EXPECT_EQ(io.getString(0, L"Text: ", buffer, 5, false, nullptr), RTNORM);
    EXPECT_STREQ(buffer, L"");
    EXPECT_EQ(io.getString(0, L"Text: ", buffer, 0, false, nullptr), RTERROR);
    EXPECT_EQ(io.getString(0, L"Text: ", nullptr, 5, false, nullptr), RTERROR);
}

TEST_F(COrelIOManagerTest, ErrorPromptPrintsTheMessageAsText)
{
    ASSERT_TRUE(SetCurrentResourceName(L"MORVARes.dll"));
    PvSysvarMapsScope sysvars;
    ASSERT_TRUE(sysvars.started);

    // Without arguments the text is shown as it is, its "%" directives included.
    io.errorPrompt(2406, -1);
    EXPECT_EQ(printed(), L"\nPlease input a number between %I64d and %I64d.");
    // With arguments it is formatted; mode 0 prints while WNDLCMD cannot be read, as here.
    drawing.host().printed.clear();
    io.errorPrompt(1014, 0, L"50%");
    EXPECT_EQ(printed(), L"\nThis value can't be set to 50%.");
    // Mode 1 prints nothing.
    drawing.host().printed.clear();
    io.errorPrompt(2442, 1);
    EXPECT_TRUE(printed().empty());
    // LASTPROMPT is read-only to the function interface, so keeping the text there is refused.
    EXPECT_EQ(OrelSetLastPrompt(L"Requires an integer value."), RTFAILED);
    (void)RestorePreviousResource();
}

TEST_F(COrelIOManagerTest, PrintsKeepPercentSigns)
{
    EXPECT_EQ(io.orelPrintPrompt(L"100% done %d"), RTNORM);
    EXPECT_EQ(printed(), L"100% done %d");
    drawing.host().printed.clear();

    // orelPrintFunc formats once and shows the result as it is.
    struct Call
    {
        static int run(IOrelIOManager &io, const wchar_t *format, ...)
        {
            va_list args;
            va_start(args, format);
            const int result = io.orelPrintFunc(args, format);
            va_end(args);
            return result;
        }
    };

    EXPECT_EQ(Call::run(io, L"%ls of %d", L"50% %s", 7), RTNORM);
    EXPECT_EQ(printed(), L"50% %s of 7");
    // A listing line longer than any fixed room is formatted and shown whole.
    drawing.host().printed.clear();
    const std::wstring line(1500, L'x');
    EXPECT_EQ(Call::run(io, L"%ls|%d", line.c_str(), 42), RTNORM);
    EXPECT_EQ(printed(), line + L"|42");
    // The format is read as ktutPrintf reads it: "%s" is wide text, "%I64d" a 64-bit integer.
    drawing.host().printed.clear();
    EXPECT_EQ(Call::run(io, L"%s=%I64d", L"wide", 9000000000LL), RTNORM);
    EXPECT_EQ(printed(), L"wide=9000000000");
    // An empty text is no failure, and a text past the first room comes out whole.
    drawing.host().printed.clear();
    EXPECT_EQ(Call::run(io, L"%ls", L""), RTNORM);
    EXPECT_TRUE(printed().empty());
    const std::wstring longer(5000, L'y');
    EXPECT_EQ(Call::run(io, L"<%s>", longer.c_str()), RTNORM);
    EXPECT_EQ(printed(), L"<" + longer + L">");
    EXPECT_EQ(io.orelPrintf(), &ktutPrintf);
}

TEST_F(COrelIOManagerTest, PagedPrintSendsFullPagesAndClosesForItsOwner)
{
    auto *owner = reinterpret_cast<ITavoBuildInCommandContext *>(&drawing);
    auto *other = reinterpret_cast<ITavoBuildInCommandContext *>(&io);
    EXPECT_EQ(io.getPaginalPrintSessionStatus(), RTERROR);
    EXPECT_EQ(io.orelPaginalPrint(L"lost"), RTERROR);
    ASSERT_EQ(io.startPaginalPrintSession(owner), RTNORM);
    EXPECT_EQ(io.getPaginalPrintSessionStatus(), RTNORM) << "a new session starts sound";
    EXPECT_EQ(io.startPaginalPrintSession(other), RTERROR);

    for (int i = 1; i < COrelIOManager::kPaginalPageLines; ++i)
        ASSERT_EQ(io.orelPaginalPrint(L"5%\n"), RTNORM);
    EXPECT_TRUE(printed().empty());
    // The page's last line sends the page and the session goes on for the same owner.
    EXPECT_EQ(io.orelPaginalPrint(L"end%\n"), RTNORM);
    std::wstring page;
    for (int i = 1; i < COrelIOManager::kPaginalPageLines; ++i)
        page += L"5%\n";
    EXPECT_EQ(printed(), page + L"end%\n");
    EXPECT_EQ(io.getPaginalPrintSessionStatus(), RTNORM);

    drawing.host().printed.clear();
    EXPECT_EQ(io.orelPaginalPrint(L"tail"), RTNORM);
    EXPECT_EQ(io.endPaginalPrintSession(other), RTERROR);
    EXPECT_TRUE(printed().empty());
    EXPECT_EQ(io.endPaginalPrintSession(owner), RTNORM);
    EXPECT_EQ(printed(), L"tail");
    // Closed: an empty session ends with RTNONE.
    EXPECT_EQ(io.endPaginalPrintSession(owner), RTERROR);
    ASSERT_EQ(io.startPaginalPrintSession(owner), RTNORM);
    EXPECT_EQ(io.endPaginalPrintSession(owner), RTNONE);
}

TEST_F(COrelIOManagerTest, OperationsWithoutUseHereKeepFixedAnswers)
{
    EXPECT_FALSE(io.validateUserInputControlBits(0x2));
    EXPECT_EQ(io.orelDisplayAlert(L"Title", L"Text", 0), RTNORM);
    EXPECT_EQ(io.printOnStatus(1, L"status"), 0);
    EXPECT_EQ(io.setCursorTypeDelayed(3), -1);
    EXPECT_EQ(io.callUserCallBackFunc(nullptr, nullptr), 0);
    EXPECT_EQ(io.executeInUIContext(nullptr, nullptr), 0);
    EXPECT_EQ(io.postToUIContext(nullptr, nullptr), 0);
    EXPECT_FALSE(io.terminateAll());
    EXPECT_EQ(io.ssGet(L"X", nullptr, nullptr), RTERROR);
    EXPECT_EQ(io.runScript(L"a.scr"), RTERROR);
    EXPECT_EQ(io.runCommandQueue(), RTERROR);
    EXPECT_EQ(io.runScriptBuffer(L"LINE"), RTERROR);
    EXPECT_FALSE(io.isPointRequested());
    EXPECT_FALSE(io.isInXYZMode());
    KtGePoint3d base(1, 2, 3);
    EXPECT_EQ(io.getCoordsDisplayMode(&base), IOrelIOManager::kCoordsDefault);
    EXPECT_TRUE(base.isEqualTo(KtGePoint3d(1, 2, 3)));
    EXPECT_FALSE(io.convertFileXrefs(nullptr));
    std::uint32_t rgb = 9;
    EXPECT_EQ(io.getColorAsRGB(0, 0, nullptr, rgb), RTERROR);
    EXPECT_EQ(rgb, 9u);
    KtDb::LineWeight weight = KtDb::kLnWt025;
    EXPECT_EQ(io.getLineWeight(nullptr, KtDb::kLnWt000, nullptr, weight, 0), RTCAN);
    EXPECT_EQ(weight, KtDb::kLnWt025);
    OrelString style(L"kept");
    EXPECT_EQ(io.getPrintStyle(nullptr, L"Normal", nullptr, style, 0), RTCAN);
    EXPECT_STREQ(style.WChar_str(), L"kept");
    EXPECT_EQ(io.executeCommand(L"LINE", false, nullptr, false), RTERROR);
}

TEST_F(COrelIOManagerTest, UIActionsRunAtOnce)
{
    static std::int64_t s_first = 0;
    static std::int32_t s_second = 0;
    static void *s_data = nullptr;
    static std::wstring s_text;

    struct Actions
    {
        static void numbers(std::int64_t first, std::int32_t second)
        {
            s_first = first;
            s_second = second;
        }

        static void data(void *data, std::int32_t value)
        {
            s_data = data;
            s_second = value;
        }

        static void text(const wchar_t *text, std::int32_t value)
        {
            s_text = text;
            s_second = value;
        }

        static void dialog(void *parameters) { s_data = parameters; }
    };

    EXPECT_EQ(io.executeUIAction(&Actions::numbers, 1LL << 40, -5), 0);
    EXPECT_EQ(s_first, 1LL << 40);
    EXPECT_EQ(s_second, -5);
    EXPECT_EQ(io.executeUIAction(&Actions::data, &s_first, 3), 0);
    EXPECT_EQ(s_data, &s_first);
    EXPECT_EQ(io.executeUIAction(&Actions::text, L"go", 4), 0);
    EXPECT_EQ(s_text, L"go");
    EXPECT_EQ(s_second, 4);
    EXPECT_EQ(io.postUIAction(&Actions::dialog, &s_text), 0);
    EXPECT_EQ(s_data, &s_text);
    EXPECT_EQ(io.executeUIDialog(nullptr, nullptr), 0);
    EXPECT_EQ(io.executeUIAction(static_cast<OrelUIActionProc>(nullptr), 0, 0), 0);
}

TEST_F(COrelIOManagerDocTest, ColourQuestionAnswersSevenUnlessAnswered)
{
    KtCmColor color;
    requester().intAnswer = 3;
    EXPECT_EQ(io.getColor(L"Colour: ", color), RTNORM);
    EXPECT_EQ(color.colorIndex(), 3);
    requester().numberStatus = RTCAN;
    EXPECT_EQ(io.getColor(L"Colour: ", color), RTCAN);
    EXPECT_EQ(color.colorIndex(), 7);
    // The colour dialog is not there: the initial colour comes back, cancelled.
    KtCmColor initial;
    (void)initial.setColorIndex(5);
    EXPECT_EQ(io.getColor(0, initial, nullptr, color), RTCAN);
    EXPECT_EQ(color.colorIndex(), 5);
}

TEST_F(COrelIOManagerTest, KeywordIndexInAGivenList)
{
    const struct
    {
        const wchar_t *input;
        int index;
        const wchar_t *keyword;
    } cases[] = {
            {L"n", 1, L"No"}, {L"LT", 2, L"LType"}, {L"_ja", 0, L"Ja"},
            {L"x", -1, L"-"}, {L"", -1, L"-"},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::wstring(c.input)));
        OrelString keyword(L"-");
        EXPECT_EQ(io.getKeywordIndexEx(L"Yes No LType _Ja Nein LTyp", c.input, keyword), c.index);
        EXPECT_STREQ(keyword.WChar_str(), c.keyword);
        EXPECT_EQ(io.getKeywordIndex(L"Yes No LType _Ja Nein LTyp", c.input), c.index);
    }
}

TEST_F(COrelIOManagerDocTest, JigPointTurnsKeywordIndicesIntoKeywords)
{
    setLastInput(L"Close");
    KtGePoint3d point;
    int source = -1;
    OrelString text(L"old");
    EXPECT_EQ(io.jigAskForPoint(L"Point: ", point, source, text, nullptr), RTNORM);
    EXPECT_EQ(point.x, 7);
    EXPECT_EQ(source, 0);
    EXPECT_TRUE(text.isEmpty());
    EXPECT_TRUE(io.keywordAfterInput().isEmpty());

    // A keyword index is a keyword answer; a cancel stays a cancel.
    requester().pointStatus = 3;
    EXPECT_EQ(io.jigAskForPoint(L"Point: ", point, source, text, nullptr), kIOKeyword);
    EXPECT_STREQ(io.keywordAfterInput().WChar_str(), L"Close");
    requester().pointStatus = RTCAN;
    EXPECT_EQ(io.jigAskForPoint(nullptr, point, source, text, nullptr), RTCAN);
    EXPECT_TRUE(io.keywordAfterInput().isEmpty());
    // Without graphics there is no cursor to set.
    EXPECT_EQ(io.setCursorTypeForced(6), -1);
}

TEST_F(COrelIOManagerDocTest, KeywordsOfTheActiveRequester)
{
    requester().setKeywordList(L"Yes No _Oui Non");
    EXPECT_STREQ(io.getKeywords().WChar_str(), L"Yes No _Oui Non");
    EXPECT_STREQ(io.getLastKeywords().WChar_str(), L"Yes No _Oui Non");
    OrelString keyword;
    EXPECT_EQ(io.findKeyword(L"n", keyword), 1);
    EXPECT_STREQ(keyword.WChar_str(), L"No");
    EXPECT_EQ(io.findKeywordAfterInput(L"_oui", keyword), 0);
    EXPECT_STREQ(keyword.WChar_str(), L"Oui");
    keyword = L"kept";
    EXPECT_EQ(io.findKeyword(L"maybe", keyword), -1);
    EXPECT_EQ(io.findKeywordAfterInput(L"maybe", keyword), -1);
    EXPECT_STREQ(keyword.WChar_str(), L"kept");
}

TEST_F(COrelIOManagerTest, ReadFileTakesThePathFoundAlongTheSearchPath)
{
    const PvTempDir folder("pvorelio");
    ASSERT_TRUE(folder.isValid());
    const std::wstring found = folder.wpath() + L"/plan.dwg";
    // The application started in a folder of its own; the folder is a support folder of its
    // search.
    const PvTempDir current("pvoreliocur");
    ASSERT_TRUE(current.isValid());
    CKtUiPathname savedPrefix;
    savedPrefix.AssignCopy(g_CurrentDirPrefix);
    ASSERT_EQ(g_CurrentDirPrefix.ParseRelative((current.wpath() + L"/").c_str(), nullptr), kPathOk);
    const bool wasInitialized = TavoFindPathNameUtil::isInitialized();
    TavoFindPathNameUtil::initFindPath();
    TavoFindPathNameUtil::appendPathList((folder.wpath() + L";").c_str());
    ASSERT_EQ(drawing.database()->saveAs(found.c_str()), Tavo::eOk);
    {
        std::ofstream junk(folder.path() + "/junk.dwg");
        junk << "no drawing";
    }

    OrelString name(L"plan.dwg");
    KtDbDatabase *db = nullptr;
    ASSERT_EQ(io.readFile(name, db), RTNORM);
    ASSERT_NE(db, nullptr);
    delete db;
    EXPECT_EQ(std::wstring(name.WChar_str()), found);
    OrelString path;
    EXPECT_EQ(io.findFile(L"plan.dwg", path), RTNORM);
    EXPECT_EQ(std::wstring(path.WChar_str()), found);

    // A file that is no drawing gives no database; a name not found is the search's answer.
    OrelString junkName(L"junk.dwg");
    KtDbDatabase other(false, false);
    db = &other;
    EXPECT_EQ(io.readFile(junkName, db), RTERROR);
    EXPECT_EQ(db, nullptr);
    OrelString missing(L"missing.dwg");
    EXPECT_EQ(io.readFile(missing, db), RTERROR);
    EXPECT_EQ(io.findFile(L"missing.dwg", path), RTERROR);
    EXPECT_EQ(std::wstring(path.WChar_str()), found);

    TavoFindPathNameUtil::appendPathList(L"");
    if (!wasInitialized)
        TavoFindPathNameUtil::uninitFindPath();
    g_CurrentDirPrefix.AssignCopy(savedPrefix);
}
