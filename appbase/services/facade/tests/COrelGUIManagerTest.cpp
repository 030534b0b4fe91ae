// The GUI manager's on/off questions and object-snap switch, its colour-book entries, the
// internal global variables and the main service.

#include "COrelGUIManager.h"

#include "KtCmColor.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbImpDatabase.h"
#include "KtDbOpenObjectAs.h"
#include "PvSysvarTestSupport.h"
#include "PvSysvarViewTestSupport.h"
#include "PvTestActiveDocument.h"
#include "TavoDocContext.h"
#include "TavoGlobalVars.h"
#include "TavoRtCodes.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "COrelGUIManagerOnOff.h"
#include "COrelGlobalVariablesInternal.h"
#include "COrelIOManager.h"
#include "COrelPaths.h"
#include "OrelMainInternal.h"
#include "OrelString.h"
#include "OrelSysvarManager.h"
#include "TgString.h"

namespace {

/// Answers each keyword request with the next of its answers ("" for Enter) and keeps the
/// prompts and keyword lists it was given.
class GuiScriptedInput : public COrelIOManager
{
public:
    int setKeywords(int, const wchar_t *list) override
    {
        keywords.emplace_back(list);
        return RTNORM;
    }

    int getKeyword(const wchar_t *prompt, OrelString &answer) override
    {
        prompts.emplace_back(prompt);
        answer = next.c_str();
        return next.empty() ? RTNONE : RTNORM;
    }

    using COrelIOManager::getKeyword;

    std::wstring next;
    std::vector<std::wstring> prompts;
    std::vector<std::wstring> keywords;
};

// Integer variables of a drawing, read and written through the system-variable manager.
class COrelGuiVariablesTest : public ::testing::Test
{
protected:
    void setInt(const wchar_t *name, int value)
    {
        ASSERT_EQ(sysvars.setVar(OrelString(name), value, nullptr, true), RTNORM);
    }

    int intOf(const wchar_t *name)
    {
        int value = -1;
        EXPECT_EQ(sysvars.getVar(name, value, nullptr), RTNORM);
        return value;
    }

    PvSysvarTestDrawing drawing;
    PvSysvarMapsScope maps;
    OrelSysvarManager sysvars;
};

// The on/off questions about USERI1, answered by a script.
class COrelGUIManagerOnOffTest : public COrelGuiVariablesTest
{
protected:
    GuiScriptedInput input;
};

TEST_F(COrelGUIManagerOnOffTest, AnswersSetClearOrToggleTheVariable)
{
    const struct
    {
        int before;
        const wchar_t *answer;
        int after;
    } cases[] = {
            {1, L"TOGGLE", 0}, {5, L"Toggle", 0}, {0, L"TOGGLE", 1}, {0, L"on", 1},    {3, L"1", 1},
            {1, L"OFF", 0},    {1, L"0", 0},      {5, L"", 5},       {5, L"maybe", 5},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::wstring(c.answer)));
        setInt(L"USERI1", c.before);
        input.next = c.answer;
        EXPECT_EQ(orelAskOnOff(sysvars, input, OrelString(L"USERI1")), RTNORM);
        EXPECT_EQ(intOf(L"USERI1"), c.after);
    }
    // The question names the variable and says whether it is on (value 1) or off.
    ASSERT_EQ(input.prompts.size(), std::size(cases));
    EXPECT_NE(input.prompts[0].find(L"USERI1 is currently on"), std::wstring::npos)
            << input.prompts[0];
    EXPECT_NE(input.prompts[1].find(L"USERI1 is currently off"), std::wstring::npos)
            << input.prompts[1];
    EXPECT_NE(input.keywords.front().find(L"_ON OFf Toggle 0 1"), std::wstring::npos);
}

TEST_F(COrelGUIManagerOnOffTest, AnUnreadableVariableChangesNothingAndAnswersTheRead)
{
    // A text variable is no integer variable: its read fails, and Enter answers that failure.
    input.next = L"";
    EXPECT_EQ(orelAskOnOff(sysvars, input, OrelString(L"CLAYER")), RTERROR);
    // An unknown name reads nothing, and the toggle's write is refused as well.
    input.next = L"TOGGLE";
    EXPECT_EQ(orelAskOnOff(sysvars, input, OrelString(L"NOSUCHVARIABLE")), RTERROR);
}

TEST_F(COrelGUIManagerOnOffTest, BitMaskAnswersChangeOnlyTheMaskBits)
{
    const struct
    {
        int before;
        const wchar_t *answer;
        int after;
    } cases[] = {
            {6, L"TOGGLE", 2}, {6, L"ON", 6}, {6, L"OFF", 2}, {3, L"TOGGLE", 7},
            {3, L"1", 7},      {7, L"0", 3},  {6, L"", 6},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::wstring(c.answer)) + " on "
                     + std::to_string(c.before));
        setInt(L"USERI1", c.before);
        input.next = c.answer;
        EXPECT_EQ(orelAskOnOffBits(sysvars, input, OrelString(L"USERI1"), OrelString(L"Grid"), 4),
                  RTNORM);
        EXPECT_EQ(intOf(L"USERI1"), c.after);
    }
    EXPECT_NE(input.prompts[0].find(L"Grid is currently on"), std::wstring::npos);
    EXPECT_NE(input.prompts[3].find(L"Grid is currently off"), std::wstring::npos);

    // Without a name to show the variable's own is shown.
    (void)orelAskOnOffBits(sysvars, input, OrelString(L"USERI1"), OrelString(L""), 4);
    EXPECT_NE(input.prompts.back().find(L"USERI1 is currently"), std::wstring::npos);
}

// The process-wide registry over a drawing: the GUI manager's own way to its managers.
class COrelGUIManagerTest : public COrelGuiVariablesTest
{
protected:
    void SetUp() override { (void)TavoContextManager::InitTavoCtxMgr(); }

    void TearDown() override { TavoContextManager::DestoryTavoCtxMgr(); }

    COrelGUIManager gui;
};

TEST_F(COrelGUIManagerTest, OsmodeSwitchesTheGivenModes)
{
    const struct
    {
        int before;
        int modes;
        int after;
    } cases[] = {
            {1, 2, 3},         {3, 2, 1},  {1, 1025, 0}, {16384 + 1, 1, 0},
            {16384 + 4, 2, 6}, {37, 0, 0}, {0, 1024, 0},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.before) + " ^ " + std::to_string(c.modes));
        setInt(L"OSMODE", c.before);
        EXPECT_EQ(gui.setOsmode(c.modes), RTNORM);
        EXPECT_EQ(intOf(L"OSMODE"), c.after);
    }
}

TEST_F(COrelGUIManagerTest, OnOffWithoutAnAnswerKeepsTheValue)
{
    // The I/O manager asks nobody yet: its request fails and nothing changes.
    setInt(L"USERI1", 1);
    EXPECT_EQ(gui.setOnOff(OrelString(L"USERI1")), RTNORM);
    EXPECT_EQ(intOf(L"USERI1"), 1);
    KtCmColor color;
    EXPECT_EQ(gui.getColorFromUser(nullptr, nullptr, color, nullptr), RTERROR);
}

// The entry under key of the drawing's colour dictionary, or null.
KtDbObjectId colorEntry(KtDbDatabase *db, const wchar_t *key)
{
    KtDbObjectId id;
    KtDbDictionary *colors = nullptr;
    if (ktdbOpenObjectAs(db->colorDictionaryId(), colors, KtDb::kForRead) != Tavo::eOk)
        return id;
    (void)colors->getAt(key, id);
    (void)colors->close();
    return id;
}

TEST(COrelGUIManager, ColourBookEntriesMakeTheColourDictionaryWhenMissing)
{
    PvSysvarTestDrawing drawing;
    KtDbDatabase *db = drawing.database();
    // A drawing without a colour dictionary.
    KtDbDictionary *named = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(db->namedObjectsDictionaryId(), named, KtDb::kForWrite), Tavo::eOk);
    (void)named->remove(L"ACAD_COLOR");
    (void)named->close();
    KtDbImpDatabase::of(db)->setColorDictionaryId(KtDbObjectId());

    COrelGUIManager gui;
    KtCmColor plain;
    ASSERT_EQ(plain.setColorIndex(3), Tavo::eOk);
    EXPECT_EQ(gui.addColorBookEntry(db, plain, false), RTNORM);
    EXPECT_TRUE(db->colorDictionaryId().isNull());

    KtCmColor book;
    ASSERT_EQ(book.setRGB(10, 20, 30), Tavo::eOk);
    ASSERT_EQ(book.setNames(L"Sky", L"Paints"), Tavo::eOk);
    EXPECT_EQ(gui.addColorBookEntry(db, book, false), RTNORM);
    ASSERT_FALSE(db->colorDictionaryId().isNull());
    EXPECT_FALSE(colorEntry(db, L"PAINTS$SKY").isNull());
    // A second colour goes into the same dictionary.
    ASSERT_EQ(book.setNames(L"Sea", L"Paints"), Tavo::eOk);
    const KtDbObjectId colors = db->colorDictionaryId();
    EXPECT_EQ(gui.addColorBookEntry(db, book, false), RTNORM);
    EXPECT_EQ(db->colorDictionaryId(), colors);
    EXPECT_FALSE(colorEntry(db, L"PAINTS$SEA").isNull());
}

TEST(COrelGlobalVariablesInternal, ValuesLiveInTheApplicationGlobals)
{
    COrelGlobalVariablesInternal globals;
    // Without the application globals nothing is kept.
    ASSERT_EQ(tavoGetGlobalVars(), nullptr);
    globals.setIsDragging(1, false);
    EXPECT_EQ(globals.getIsDragging(), 0);
    EXPECT_FALSE(globals.isMainWindowClosing());

    (void)TavoContextManager::InitTavoCtxMgr();
    globals.setIsDragging(5, false);
    EXPECT_EQ(globals.getIsDragging(), 1);
    EXPECT_TRUE(tavoGetGlobalVars()->isDragging());
    globals.setIsDragging(0, true);
    EXPECT_EQ(globals.getIsDragging(), 0);

    KtGePoint3d start(1, 2, 3);
    KtGePoint3d end(4, 5, 6);
    globals.setStartGripDragPoint(start);
    globals.setEndGripDragPoint(end);
    EXPECT_EQ(globals.getStartGripDragPoint(), start);
    EXPECT_EQ(globals.getEndGripDragPoint(), end);

    EXPECT_FALSE(globals.isMainWindowClosing());
    tavoGetGlobalVars()->setMainWindowState(1);
    EXPECT_TRUE(globals.isMainWindowClosing());
    EXPECT_FALSE(globals.isShiftDown());
    TavoContextManager::DestoryTavoCtxMgr();
}

TEST(OrelMainInternal, HoldsTheSharedSupportPathsAndTheClosingFlag)
{
    auto *main = new OrelMainInternal;
    EXPECT_EQ(main->isClosing(), 0);
    main->setIsClosing(1);
    EXPECT_EQ(main->isClosing(), 1);
    EXPECT_EQ(main->getSystemPaths(), COrelPaths::GetOrelPaths());
    EXPECT_FALSE(main->doCustomErrorQAStuff(TgString(L"x")));
    EXPECT_EQ(main->activeGraphics(), nullptr);

    PvTestActiveDocument doc;
    PvSysvarTestGraphics graphics;
    doc.activeGraphics = &graphics;
    EXPECT_EQ(main->activeGraphics(), &graphics);
    // The shared object goes with the service; the next request makes a new one.
    delete main;
    COrelPaths *fresh = COrelPaths::GetOrelPaths();
    ASSERT_NE(fresh, nullptr);
    OrelMainInternal second;
    EXPECT_EQ(second.getSystemPaths(), fresh);
}

} // namespace
