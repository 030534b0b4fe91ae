// The status-bar procedures over a drawing whose command line is recorded, the variable table
// and an active document with its own undo controller and an active view.
#include "TavoStatusBarToggles.h"

#include "KtDbSymbolUtilities.h"
#include "KtEdFlatFunctions.h"
#include "PvEditorRecorder.h"
#include "PvSysvarTestSupport.h"
#include "PvSysvarViewTestSupport.h"
#include "PvTestActiveDocument.h"
#include "PvTestDocShell.h"
#include "TavoResBuf.h"
#include "TavoRtCodes.h"
#include "TavoUserInteraction.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The active document with a user interaction whose rubber band the test shows.
class StbTestDocument : public PvTestActiveDocument
{
public:
    TavoUserInteraction *userInteraction() override { return &interaction; }

    TavoUserInteraction interaction;
};

// Keeps, for each variable change the editor announces, the global name of the undo record open
// in undo at that moment ("" none).
class StbUndoSpy : public PvEditorRecorder
{
public:
    explicit StbUndoSpy(TavoUndoController &undo) : m_undo(undo) {}

    void sysVarChanged(const wchar_t *varName, bool success) override
    {
        PvEditorRecorder::sysVarChanged(varName, success);
        const TavoUndo::Command *open = m_undo.currentRecord();
        recordsAtWrite.push_back(open && open->globalName ? open->globalName : L"");
    }

    std::vector<std::wstring> recordsAtWrite;

private:
    TavoUndoController &m_undo;
};

resbuf stbShort(short value)
{
    resbuf rb{};
    rb.restype = RTSHORT;
    rb.resval.rint = value;
    return rb;
}

class TavoStatusBarTogglesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sysvars.started);
        // The view settings (SNAPMODE, GRIDMODE) are the active view's.
        viewport.view = &view;
        graphics.view = &view;
        graphics.viewport = &viewport;
        doc.viewport = &viewport;
        doc.activeGraphics = &graphics;
        view.setShownObject(ktdbGetCurVportTableRecordId(drawing.database()));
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

    // Gives the variable its start value through the variable table.
    void set(const wchar_t *name, short value)
    {
        const resbuf rb = stbShort(value);
        ASSERT_EQ(ktedSetVar(name, &rb), RTNORM) << std::wstring(name) << " = " << value;
    }

    // The variable's value as the variable table reads it; -1 when it cannot be read.
    short get(const wchar_t *name)
    {
        resbuf rb{};
        if (ktedGetVar(name, &rb) != RTNORM) {
            ADD_FAILURE() << "cannot read " << std::wstring(name);
            return -1;
        }
        EXPECT_EQ(rb.restype, RTSHORT);
        return rb.resval.rint;
    }

    std::wstring printed() { return drawing.host().printed; }

    PvSysvarMapsScope sysvars;
    PvSysvarTestDrawing drawing;
    // The viewport outlives the view, which tells it when it goes.
    PvSysvarTestViewport viewport;
    PvFakeGsView view;
    PvSysvarTestGraphics graphics;
    StbTestDocument doc;
    StbUndoSpy spy{doc.undo};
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
            // Any non-zero mode counts as on.
            {L"SNAPMODE_STB", L"SNAPMODE", 2, 0, L" <Snap off> "},
            {L"GRID_STB", L"GRIDMODE", 0, 1, L" <Grid on> "},
            {L"GRID_STB", L"GRIDMODE", 1, 0, L" <Grid off> "},
            {L"ORTHO_STB", L"ORTHOMODE", 1, 0, L" <Ortho off> "},
            {L"LINEWEIGHT_STB", L"LWDISPLAY", 0, 1, L" <Linewidth on> "},
            {L"CYCLESELECTION_STB", L"SELECTIONCYCLING", 1, 0, L" <SelectionCycling off> "},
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
        set(c.var, c.before);
        drawing.host().printed.clear();
        run(c.proc);
        EXPECT_EQ(get(c.var), c.after);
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
        set(L"COORDS", step[0]);
        drawing.host().printed.clear();
        run(L"COORDINATE_STB");
        EXPECT_EQ(get(L"COORDS"), step[1]);
        EXPECT_EQ(printed(), step[1] == 0 ? L" <Coords off> \n" : L" <Coords on> \n");
    }
}

TEST_F(TavoStatusBarTogglesTest, UndoGroupIsTheProceduresOwnUnlessACommandHoldsOne)
{
    set(L"SELECTIONCYCLING", 0);
    spy.recordsAtWrite.clear();
    run(L"CYCLESELECTION_STB");
    EXPECT_EQ(get(L"SELECTIONCYCLING"), 1);
    ASSERT_EQ(spy.recordsAtWrite.size(), 1u);
    EXPECT_EQ(spy.recordsAtWrite[0], L"CycleSel");
    EXPECT_EQ(doc.undo.currentRecord(), nullptr) << "closed again";

    // Inside a command the change joins the command's record; no extra line break.
    ASSERT_EQ(doc.undo.beginCommand(L"LINE", L"LINE", false, TavoUndo::kUndoCmdStandard),
              Tavo::eOk);
    ASSERT_NE(doc.undo.currentRecord(), nullptr);
    drawing.host().printed.clear();
    run(L"CYCLESELECTION_STB");
    EXPECT_EQ(get(L"SELECTIONCYCLING"), 0);
    EXPECT_EQ(printed(), L" <SelectionCycling off> ");
    ASSERT_EQ(spy.recordsAtWrite.size(), 2u);
    EXPECT_EQ(spy.recordsAtWrite[1], L"LINE");
    EXPECT_NE(doc.undo.currentRecord(), nullptr) << "the command's record stays open";
    (void)doc.undo.endCommand(true);
}

TEST_F(TavoStatusBarTogglesTest, AnUnreadableVariableChangesNothing)
{
    // AUTOSNAP's row refuses every read for the test, while its writes still work.
    set(L"AUTOSNAP", 0x3F);
    PvSysvarLink *row = tavoFindSysvarData(L"AUTOSNAP");
    ASSERT_NE(row, nullptr);
    const PvSysvarAccessor getter = row->getter;
    row->getter = [](short, const PvSysvarLink *, void *) { return false; };
    resbuf rb = stbShort(7);
    EXPECT_EQ(ktedGetVar(L"AUTOSNAP", &rb), RTERROR);
    spy.events.clear();
    run(L"POLARTRACK_STB");
    row->getter = getter;

    EXPECT_TRUE(spy.events.empty()) << "nothing was written";
    EXPECT_EQ(get(L"AUTOSNAP"), 0x3F);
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
    // OSMODE is an application variable of the host services.
    PvSysvarMapsScope sysvars;
    ASSERT_TRUE(sysvars.started);
    PvSysvarTestDrawing drawing;
    StbTextInputFactory factory;
    PvTestAppShell shell;
    PvTestCoreUIOModule::factory() = &factory;
    TavoDocContext::UninitialSharedData();
    PvTestDwgDoc *doc = shell.addDocument();
    auto *input = static_cast<StbTextInput *>(doc->GetTavoDocContext()->coreUserIO());
    ASSERT_NE(input, nullptr);
    StbQueuedTexts &queued = stbQueuedTexts();
    queued = StbQueuedTexts();

    // Suppressed without a mode, and no mode at all: OSMODE stays each time.
    int count = 0;
    const TavoStatusBarToggle *toggles = tavoStatusBarToggles(count);
    ASSERT_EQ(std::wstring(toggles[5].name), L"OBJSNAP_STB");
    for (short start : {short(0x4000), short(0)}) {
        SCOPED_TRACE(start);
        const resbuf value = stbShort(start);
        ASSERT_EQ(ktedSetVar(L"OSMODE", &value), RTNORM);
        toggles[5].proc();
        resbuf after{};
        ASSERT_EQ(ktedGetVar(L"OSMODE", &after), RTNORM);
        EXPECT_EQ(after.resval.rint, start);
    }

    // The text goes with its terminator as a transparent command.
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
