// The status-bar procedures over a drawing whose command line is recorded and an active
// document with its own undo controller. The variables live in a small store that the variable
// functions answer from.
#include "TavoStatusBarToggles.h"

#include "KtEdFlatFunctions.h"
#include "PvSysvarTestSupport.h"
#include "PvTestActiveDocument.h"
#include "PvTestDocShell.h"
#include "TavoResBuf.h"
#include "TavoRtCodes.h"
#include "TavoUserInteraction.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace {

// The active document with a user interaction whose rubber band the test shows.
class StbTestDocument : public PvTestActiveDocument
{
public:
    TavoUserInteraction *userInteraction() override { return &interaction; }

    TavoUserInteraction interaction;
};

class TavoStatusBarTogglesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        KtEdFlatFunctionHooks &hooks = ktedFlatFunctionHooks();
        // The variable functions answer from the store until they read the variable table of
        // the document themselves.
        hooks.getVar = [this](const wchar_t *name, resbuf *value) {
            auto it = vars.find(name);
            if (it == vars.end())
                return RTERROR;
            value->restype = RTSHORT;
            value->resval.rint = it->second;
            return RTNORM;
        };
        hooks.setVar = [this](const wchar_t *name, const resbuf *value) {
            if (!vars.count(name) || value->restype != RTSHORT)
                return RTERROR;
            vars[name] = value->resval.rint;
            const TavoUndo::Command *open = doc.undo.currentRecord();
            recordsAtWrite.push_back(open && open->globalName ? open->globalName : L"");
            return RTNORM;
        };
    }

    void TearDown() override
    {
        ktedFlatFunctionHooks().getVar = nullptr;
        ktedFlatFunctionHooks().setVar = nullptr;
    }

    // Runs the procedure registered under name.
    void run(const wchar_t *name)
    {
        int count = 0;
        const TavoStatusBarToggle *toggles = tavoStatusBarToggles(count);
        for (int i = 0; i < count; ++i) {
            if (std::wstring(toggles[i].name) == name) {
                toggles[i].proc();
                return;
            }
        }
        ADD_FAILURE() << "no procedure of that name";
    }

    std::wstring printed() { return drawing.host().printed; }

    PvSysvarTestDrawing drawing;
    StbTestDocument doc;
    std::map<std::wstring, short> vars;
    /// The undo record open at each write, by global name ("" none).
    std::vector<std::wstring> recordsAtWrite;
};

TEST_F(TavoStatusBarTogglesTest, EachProcedureTogglesItsVariableAndEchoesTheNewState)
{
    struct Case
    {
        const wchar_t *proc;
        const wchar_t *var;
        short before;
        short after;
        const wchar_t *message; // null: nothing printed
    };

    const Case cases[] = {
            {L"SNAPMODE_STB", L"SNAPMODE", 1, 0, L" <Snap off> "},
            {L"SNAPMODE_STB", L"SNAPMODE", 0, 1, L" <Snap on> "},
            {L"GRID_STB", L"GRIDMODE", 0, 1, L" <Grid on> "},
            {L"ORTHO_STB", L"ORTHOMODE", 1, 0, L" <Ortho off> "},
            {L"LINEWEIGHT_STB", L"LWDISPLAY", 0, 1, L" <Linewidth on> "},
            {L"CYCLESELECTION_STB", L"SELECTIONCYCLING", 2, 0, L" <SelectionCycling off> "},
            {L"CYCLESELECTION_STB", L"SELECTIONCYCLING", 0, 1, L" <SelectionCycling on> "},
            // One bit of AUTOSNAP; the others stay.
            {L"POLARTRACK_STB", L"AUTOSNAP", 0x3F, 0x37, L" <Polar off> "},
            {L"POLARTRACK_STB", L"AUTOSNAP", 0x37, 0x3F, L" <Polar on> "},
            {L"OBJTRACK_STB", L"AUTOSNAP", 0x3F, 0x2F, L" <Object Snap Tracking off> "},
            {L"OBJTRACK_STB", L"AUTOSNAP", 0x0F, 0x1F, L" <Object Snap Tracking on> "},
            // The suppression bit of OSMODE; with no mode chosen nothing changes.
            {L"OBJSNAP_STB", L"OSMODE", 0x4025, 0x25, L" <Object Snap on> "},
            {L"OBJSNAP_STB", L"OSMODE", 0x25, 0x4025, L" <Object Snap off> "},
            {L"OBJSNAP_STB", L"OSMODE", 0x4000, 0x4000, nullptr},
            {L"OBJSNAP_STB", L"OSMODE", 0, 0, nullptr},
            // Outside a drag COORDS is off or 2.
            {L"COORDINATE_STB", L"COORDS", 1, 0, L" <Coords off> "},
            {L"COORDINATE_STB", L"COORDS", 0, 2, L" <Coords on> "},
            // These buttons' actions belong to the application window.
            {L"DYNINPUT_STB", L"SNAPMODE", 1, 1, nullptr},
            {L"DYNAMIC_STB", L"SNAPMODE", 1, 1, nullptr},
            {L"MODEL_STB", L"SNAPMODE", 1, 1, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << std::wstring(c.proc) << " from " << c.before);
        vars = {{c.var, c.before}};
        drawing.host().printed.clear();
        run(c.proc);
        EXPECT_EQ(vars[c.var], c.after);
        const std::wstring message = c.message ? c.message : L"";
        if (c.message)
            // The undo group the procedure opened ends with a line break.
            EXPECT_EQ(printed(), message + L"\n");
        else
            EXPECT_EQ(printed().find(L'<'), std::wstring::npos) << "nothing is echoed";
    }
}

TEST_F(TavoStatusBarTogglesTest, CoordsStepsDownWhileTheCursorTracks)
{
    doc.interaction._setRubberBandShown(true);
    const short expected[][2] = {{0, 2}, {2, 1}, {1, 0}};
    for (const auto &step : expected) {
        vars = {{L"COORDS", step[0]}};
        drawing.host().printed.clear();
        run(L"COORDINATE_STB");
        EXPECT_EQ(vars[L"COORDS"], step[1]);
        EXPECT_EQ(printed(), step[1] == 0 ? L" <Coords off> \n" : L" <Coords on> \n");
    }
}

TEST_F(TavoStatusBarTogglesTest, UndoGroupIsTheProceduresOwnUnlessACommandHoldsOne)
{
    vars = {{L"GRIDMODE", 0}};
    run(L"GRID_STB");
    ASSERT_EQ(recordsAtWrite.size(), 1u);
    EXPECT_EQ(recordsAtWrite[0], L"Grid");
    EXPECT_EQ(doc.undo.currentRecord(), nullptr) << "closed again";

    // Inside a command the change joins the command's record; no extra line break.
    ASSERT_EQ(doc.undo.beginCommand(L"LINE", L"LINE", false, TavoUndo::kUndoCmdStandard),
              Tavo::eOk);
    ASSERT_NE(doc.undo.currentRecord(), nullptr);
    drawing.host().printed.clear();
    run(L"GRID_STB");
    EXPECT_EQ(vars[L"GRIDMODE"], 0);
    EXPECT_EQ(printed(), L" <Grid off> ");
    EXPECT_EQ(recordsAtWrite.back(), L"LINE");
    EXPECT_NE(doc.undo.currentRecord(), nullptr) << "the command's record stays open";
    (void)doc.undo.endCommand(true);
}

TEST_F(TavoStatusBarTogglesTest, AnUnreadableVariableChangesNothing)
{
    run(L"SNAPMODE_STB");
    EXPECT_TRUE(vars.empty());
    EXPECT_EQ(printed().find(L'<'), std::wstring::npos);
}

TEST(TavoStatusBarToggles, RegisteredAsTransparentProceduresUntilTakenAway)
{
    int count = 0;
    const TavoStatusBarToggle *toggles = tavoStatusBarToggles(count);
    ASSERT_EQ(count, 18);
    EXPECT_EQ(std::wstring(toggles[0].name), L"COORDINATE_STB");
    EXPECT_EQ(std::wstring(toggles[17].name), L"LOCKUI_STB");

    InitStatusBarCmd();
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(TavoUserInteraction::findTransparentExecuteProc(toggles[i].name),
                  toggles[i].proc);
    UnInitStatusBarCmd();
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(TavoUserInteraction::findTransparentExecuteProc(toggles[i].name), nullptr);
}

// The texts queued with their counts, and their record kinds.
struct StbQueuedTexts
{
    std::vector<std::wstring> texts;
    std::vector<int> kinds;
};

StbQueuedTexts &stbQueuedTexts()
{
    static StbQueuedTexts queued;
    return queued;
}

// An input object that also keeps the texts queued. It adds no member, as the factory deletes
// it as the recording object it derives from.
class StbTextInput : public PvTestCoreUserIO
{
public:
    bool postInputText(const TavoCoreUIO::InputEvent *record, const wchar_t *text,
                       int count) override
    {
        stbQueuedTexts().texts.emplace_back(text, static_cast<std::size_t>(count));
        stbQueuedTexts().kinds.push_back(record->kind);
        return true;
    }
};

class StbTextInputFactory : public PvTestCoreUIOFactory
{
public:
    ITavoCoreUserIO *createUserIO(int) override
    {
        objects.push_back(std::make_unique<StbTextInput>());
        return objects.back().get();
    }
};

TEST(TavoStatusBarTogglesShell, ObjectSnapWithoutModesAsksForTheDraftingSettings)
{
    StbTextInputFactory factory;
    PvTestAppShell shell;
    PvTestCoreUIOModule::factory() = &factory;
    TavoDocContext::UninitialSharedData();
    PvTestDwgDoc *doc = shell.addDocument();
    auto *input = static_cast<StbTextInput *>(doc->GetTavoDocContext()->coreUserIO());
    ASSERT_NE(input, nullptr);
    StbQueuedTexts &queued = stbQueuedTexts();
    queued = StbQueuedTexts();

    std::map<std::wstring, short> vars = {{L"OSMODE", 0x4000}};
    KtEdFlatFunctionHooks &hooks = ktedFlatFunctionHooks();
    hooks.getVar = [&](const wchar_t *name, resbuf *value) {
        value->restype = RTSHORT;
        value->resval.rint = vars[name];
        return RTNORM;
    };
    hooks.setVar = [&](const wchar_t *name, const resbuf *value) {
        vars[name] = value->resval.rint;
        return RTNORM;
    };
    int count = 0;
    const TavoStatusBarToggle *toggles = tavoStatusBarToggles(count);
    ASSERT_EQ(std::wstring(toggles[5].name), L"OBJSNAP_STB");
    toggles[5].proc();
    vars[L"OSMODE"] = 0;
    toggles[5].proc();
    hooks.getVar = nullptr;
    hooks.setVar = nullptr;

    // The text goes with its terminator as a transparent command; OSMODE stays.
    EXPECT_EQ(vars[L"OSMODE"], 0);
    ASSERT_EQ(queued.texts.size(), 2u);
    EXPECT_EQ(queued.texts[0], std::wstring(L"'DSETTINGS", 11));
    EXPECT_EQ(queued.kinds[0], 0);

    // Posted command text arrives one record per character.
    krxPostCommand(L"LINE ");
    ASSERT_EQ(input->records.size(), 5u);
    EXPECT_EQ(input->records[0].value, L'L');
    EXPECT_EQ(input->records[4].value, L' ');
    EXPECT_EQ(input->records[4].kind, 0);
    shell.docTemplate.docs.clear();
}

} // namespace
