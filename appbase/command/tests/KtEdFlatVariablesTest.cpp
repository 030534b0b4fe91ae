// System variables by name, the small helpers, the user-break switches and the quiescence tests
// of the function interface.

#include "KtApLayoutManagerImp.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbLayout.h"
#include "KtDbLayoutImp.h"
#include "KtDbListOutput.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbSymbolUtilities.h"
#include "KtDbSystemInternals.h"
#include "KtDbViewport.h"
#include "KtEdFlatFunctions.h"
#include "PvEditorRecorder.h"
#include "PvGsHostServices.h"
#include "PvInputHarness.h"
#include "PvSysvarTestSupport.h"
#include "TavoGlobalVars.h"
#include "TavoGraphics.h"
#include "TavoResBuf.h"
#include "TavoRtCodes.h"
#include "TavoSelectSpace.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <dlfcn.h>
#include <sstream>
#include <string>

namespace {

// The variable table and a new drawing as the working database; no document is open.
class KtEdFlatVariablesTest : public ::testing::Test
{
protected:
    // The recorder is built last, so its events leave out whatever went on while the variables and
    // the drawing were set up.
    PvSysvarMapsScope sysvars;
    PvSysvarTestDrawing drawing;
    PvEditorRecorder recorder;
};

// A document of the test shell, active, with its data and its command fiber.
class KtEdFlatDocumentStateTest : public PvInputHarness
{};

// The braces clear the whole item, its link to a next one included, so the result is a list of one
// short value.
resbuf shortValue(short value)
{
    resbuf rb{};
    rb.restype = RTSHORT;
    rb.resval.rint = value;
    return rb;
}

} // namespace

// Reads and writes are tried with the same bad arguments, and each must fail without touching the
// caller's item.
TEST_F(KtEdFlatVariablesTest, UnknownNamesAndMissingArgumentsLeaveTheBufferUntouched)
{
    ASSERT_TRUE(sysvars.started);

    // The last row uses a name that does exist, so only the missing buffer can be the reason for
    // its failure.
    const struct
    {
        const char *label;
        const wchar_t *name;
        bool buffer;
    } cases[] = {
            {"unknown name", L"NOSUCHVARIABLE", true},
            {"empty name", L"", true},
            {"null name", nullptr, true},
            {"null buffer", L"LWUNITS", false},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        // A fresh marker for each row: a failed read that wrote a type or a value would show as
        // something other than a short 77.
        resbuf value = shortValue(77);
        EXPECT_EQ(ktedGetVar(c.name, c.buffer ? &value : nullptr), RTFAILED);
        EXPECT_EQ(value.restype, RTSHORT);
        EXPECT_EQ(value.resval.rint, 77);
        const resbuf written = shortValue(1);
        EXPECT_EQ(ktedSetVar(c.name, c.buffer ? &written : nullptr), RTFAILED);
    }
    // Checked once after all rows: none of the refused writes may have announced a change.
    EXPECT_TRUE(recorder.events.empty());
}

// Follows one variable through a read, a change, a refused change and its return, then does the
// same in short for a real and a text variable kept by the drawing.
TEST_F(KtEdFlatVariablesTest, WrittenValuesReadBackWithTheirNotifications)
{
    ASSERT_TRUE(sysvars.started);
    resbuf before{};
    ASSERT_EQ(ktedGetVar(L"lwunits", &before), RTNORMAL);
    ASSERT_EQ(before.restype, RTSHORT);

    // Picks whichever of 0 and 1 is not set now, so the write is a real change whatever the
    // starting value.
    const resbuf other = shortValue(before.resval.rint == 0 ? 1 : 0);
    ASSERT_EQ(ktedSetVar(L"LWUNITS", &other), RTNORMAL);
    resbuf after{};
    ASSERT_EQ(ktedGetVar(L"LWUNITS", &after), RTNORMAL);
    EXPECT_EQ(after.resval.rint, other.resval.rint);
    // One write gives exactly two events, the announcement before the notice of the change. The
    // number is asserted first because the next lines index into the list.
    ASSERT_EQ(recorder.events.size(), 2u);
    EXPECT_EQ(recorder.events[0], L"will:LWUNITS");
    EXPECT_EQ(recorder.events[1], L"changed:LWUNITS:1");

    // A value outside the range is refused and the variable keeps its value.
    const resbuf outside = shortValue(7);
    // The value has the right type and only its size is wrong, so this tests the range and not the
    // type.
    EXPECT_EQ(ktedSetVar(L"LWUNITS", &outside), RTFAILED);
    ASSERT_EQ(ktedGetVar(L"LWUNITS", &after), RTNORMAL);
    EXPECT_EQ(after.resval.rint, other.resval.rint);
    // Puts the first value back, so the test leaves LWUNITS as it found it.
    EXPECT_EQ(ktedSetVar(L"LWUNITS", &before), RTNORMAL);

    // A drawing variable from the working drawing's header, a text as the caller's to free.
    resbuf scale{};
    resbuf newScale{};
    newScale.restype = RTREAL;
    newScale.resval.rreal = 2.5;
    ASSERT_EQ(ktedSetVar(L"LTSCALE", &newScale), RTNORMAL);
    ASSERT_EQ(ktedGetVar(L"LTSCALE", &scale), RTNORMAL);
    EXPECT_EQ(scale.restype, RTREAL);
    EXPECT_DOUBLE_EQ(scale.resval.rreal, 2.5);
    resbuf layer{};
    ASSERT_EQ(ktedGetVar(L"CLAYER", &layer), RTNORMAL);
    ASSERT_EQ(layer.restype, RTSTR);
    EXPECT_STREQ(layer.resval.rstring, L"0");
    // The read hands out its own copy of the text, released with the C library's free. The numeric
    // results above hold their value in the item and need no release.
    std::free(layer.resval.rstring);
}

// CDATE holds a real, and a real is offered, so the refusal cannot come from a wrong type. The
// empty event list shows that it is refused before any change is announced.
TEST_F(KtEdFlatVariablesTest, ReadOnlyVariableIsRefusedWithoutNotification)
{
    ASSERT_TRUE(sysvars.started);
    resbuf value{};
    value.restype = RTREAL;
    value.resval.rreal = 1.0;
    EXPECT_EQ(ktedSetVar(L"CDATE", &value), RTFAILED);
    EXPECT_TRUE(recorder.events.empty());
}

TEST_F(KtEdFlatVariablesTest, DrawingVariablesNeedAWorkingDatabase)
{
    ASSERT_TRUE(sysvars.started);
    // Only the host's link is cleared; the drawing itself lives on and is put back at the end of
    // the test.
    drawing.host().setWorkingDatabase(nullptr);
    resbuf value = shortValue(77);
    EXPECT_EQ(ktedGetVar(L"LTSCALE", &value), RTFAILED);
    // The failed read must leave the marker as it was. The later read of LWUNITS goes into the
    // same item and succeeds, as that variable does not depend on a drawing.
    EXPECT_EQ(value.restype, RTSHORT);
    EXPECT_EQ(value.resval.rint, 77);
    resbuf scale{};
    scale.restype = RTREAL;
    scale.resval.rreal = 3.0;
    EXPECT_EQ(ktedSetVar(L"LTSCALE", &scale), RTFAILED);
    // A variable the drawing does not keep is read all the same.
    EXPECT_EQ(ktedGetVar(L"LWUNITS", &value), RTNORMAL);
    // Puts the link back before the fixture is taken down, so its members find the state they set
    // up.
    drawing.host().setWorkingDatabase(drawing.database());
    EXPECT_TRUE(recorder.events.empty());
}

TEST_F(KtEdFlatVariablesTest, PlainNamesAreFoundInTheRunningProgram)
{
    ASSERT_TRUE(sysvars.started);

    // Pairs each plain name with the address of the function declared in the header.
    const struct
    {
        const char *name;
        void *function;
    } cases[] = {
            {"ktedGetVar", reinterpret_cast<void *>(&ktedGetVar)},
            {"ktedSetVar", reinterpret_cast<void *>(&ktedSetVar)},
            {"ktedUsrBrk", reinterpret_cast<void *>(&ktedUsrBrk)},
            {"ktedGetCfg", reinterpret_cast<void *>(&ktedGetCfg)},
            {"ktedSetCfg", reinterpret_cast<void *>(&ktedSetCfg)},
            {"ktedStrncpy", reinterpret_cast<void *>(&ktedStrncpy)},
            {"ktedGetString", reinterpret_cast<void *>(&ktedGetString)},
            {"ktedGetStringB", reinterpret_cast<void *>(&ktedGetStringB)},
            {"ktedGetInt", reinterpret_cast<void *>(&ktedGetInt)},
            {"ktedGetReal", reinterpret_cast<void *>(&ktedGetReal)},
            {"ktedGetPoint", reinterpret_cast<void *>(&ktedGetPoint)},
            {"ktedGetAngle", reinterpret_cast<void *>(&ktedGetAngle)},
            {"ktedGetCorner", reinterpret_cast<void *>(&ktedGetCorner)},
            {"ktedGetDist", reinterpret_cast<void *>(&ktedGetDist)},
            {"ktedGetOrient", reinterpret_cast<void *>(&ktedGetOrient)},
            {"ktedGetKword", reinterpret_cast<void *>(&ktedGetKword)},
            {"ktedGetInput", reinterpret_cast<void *>(&ktedGetInput)},
            {"ktedInitGet", reinterpret_cast<void *>(&ktedInitGet)},
            {"ktedPrompt", reinterpret_cast<void *>(&ktedPrompt)},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Comparing addresses is stricter than finding the name: another function exported under
        // the same name would fail here.
        EXPECT_EQ(dlsym(RTLD_DEFAULT, c.name), c.function);
    }

    // The graphics system reads variables through the same function.
    PvGsHostServices services;
    TavoGraphics::fillHostServices(services);
    // Asserted first, because the next lines call through this member.
    ASSERT_TRUE(bool(services.ktedGetVar));
    resbuf read{};
    EXPECT_EQ(services.ktedGetVar(L"LWUNITS", &read), RTNORMAL);
    EXPECT_EQ(services.ktedGetVar(L"NOSUCHVARIABLE", &read), RTFAILED);

    // The LIST output of the database reads LWUNITS through the name it finds.
    const resbuf inches = shortValue(0);
    // The weight is 0.50 mm, and 0.50 / 25.4 = 0.0197, which is written as 0.020 to three places.
    ASSERT_EQ(ktedSetVar(L"LWUNITS", &inches), RTNORMAL);
    const std::wstring inInches(convertLineWeightToStr(KtDb::kLnWt050).kwszPtr());
    // Searching backwards from position 0 can match only at the start, so this is a test for a
    // prefix; the unit text behind the number is not compared.
    EXPECT_EQ(inInches.rfind(L"0.020", 0), 0u) << inInches;
    const resbuf millimetres = shortValue(1);
    ASSERT_EQ(ktedSetVar(L"LWUNITS", &millimetres), RTNORMAL);
    const std::wstring inMillimetres(convertLineWeightToStr(KtDb::kLnWt050).kwszPtr());
    // The blank in the prefix matters: it fixes the number at two decimals, so a text such as
    // 0.500 would fail.
    EXPECT_EQ(inMillimetres.rfind(L"0.50 ", 0), 0u) << inMillimetres;
}

// The count leaves out the terminator, so the destination needs count + 1 places: 3 characters of
// abcdef take 4. A count of 0 or a null source still gives an empty, terminated text.
TEST(KtEdFlatStrncpyTest, CopiesAtMostCountCharactersAndTerminates)
{
    const struct
    {
        const wchar_t *source;
        int count;
        const wchar_t *expected;
    } cases[] = {
            {L"abcdef", 3, L"abc"},
            {L"ab", 5, L"ab"},
            {L"abcdef", 0, L""},
            {nullptr, 3, L""},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.count);
        wchar_t destination[8];
        // All 8 places hold a marker, so any place written beyond the text can be seen.
        std::wmemset(destination, L'#', 8);
        EXPECT_EQ(ktedStrncpy(destination, c.source, c.count), destination);
        EXPECT_STREQ(destination, c.expected);
        // Nothing is written behind the terminator.
        EXPECT_EQ(destination[std::wcslen(c.expected) + 1], L'#');
    }
    // A null destination is handed straight back and nothing is copied.
    EXPECT_EQ(ktedStrncpy(nullptr, L"abc", 3), nullptr);
}

// These run without a fixture, so no document is active; the assertion makes sure of that before
// the neutral answers are checked.
TEST(KtEdFlatNoDocumentTest, StateQueriesAnswerTheirNeutralValues)
{
    ASSERT_EQ(GetTavoAppCtxActiveDocContext(), nullptr);
    // The switch lives in the document's data, so without a document turning it off has no effect
    // and the query below still says it is not disabled.
    ktedDisableUsrbrk();
    EXPECT_FALSE(ktedIsUsrbrkDisabled());
    EXPECT_EQ(ktedUsrBrk(), 0);
    // The two quiescence tests differ here: having no current document counts as quiet, while a
    // null document passed in does not.
    EXPECT_TRUE(ktedCurDocRTQuiescent());
    EXPECT_FALSE(ktedRTQuiescent(nullptr));
    // Both result pointers may be null when only the answer is wanted.
    EXPECT_FALSE(ktedFlatDocument(nullptr, nullptr));
    wchar_t value[8] = {};
    EXPECT_EQ(ktedGetCfg(L"Appearance/Colour", value, 8), RTFAILED);
    EXPECT_EQ(ktedSetCfg(L"Appearance/Colour", L"1"), RTFAILED);
}

// The tests go through the functions and also look at the stored state, where 0 means disabled and
// 1 enabled.
TEST_F(KtEdFlatDocumentStateTest, UserBreakSwitchIsKeptInTheDocumentData)
{
    TavoDocContext *found = nullptr;
    KtDbDatabase *database = nullptr;
    // One call gives both the active document and its drawing; they are compared with the ones the
    // harness holds.
    ASSERT_TRUE(ktedFlatDocument(&found, &database));
    EXPECT_EQ(found, context);
    EXPECT_EQ(database, drawing.database());

    EXPECT_FALSE(ktedIsUsrbrkDisabled());
    ktedDisableUsrbrk();
    EXPECT_EQ(data->_userBreakState, 0);
    EXPECT_TRUE(ktedIsUsrbrkDisabled());
    // A caller saves the switch, turns it off and puts it back.
    ktedEnableUsrbrk(true);
    // The query tells whether the switch is off, so it is negated to get the value to hand back
    // later. Here the switch is on, so saved is true, and after the disable that value turns it on
    // again.
    const bool saved = !ktedIsUsrbrkDisabled();
    ktedDisableUsrbrk();
    ktedEnableUsrbrk(saved);
    EXPECT_FALSE(ktedIsUsrbrkDisabled());
    ktedDisableUsrbrk();
    // Called without an argument, the function turns the switch on.
    ktedEnableUsrbrk();
    EXPECT_EQ(data->_userBreakState, 1);
    EXPECT_EQ(ktedUsrBrk(), 0);
}

// One condition at a time is set, checked and cleared before the next, so each failure to be quiet
// has a single cause: a drag, a command depth of 1, or a plug-in command.
TEST_F(KtEdFlatDocumentStateTest, QuiescentOnlyWhileNothingRuns)
{
    ASSERT_EQ(GetTavoAppCtxActiveDocContext(), context);
    EXPECT_TRUE(ktedCurDocRTQuiescent());
    TavoGlobalVars *globals = tavoGetGlobalVars();
    ASSERT_NE(globals, nullptr);
    // The drag flag belongs to the global variables, while the command depth and the plug-in flag
    // below are kept for the document.
    globals->setDragging(true);
    EXPECT_FALSE(ktedCurDocRTQuiescent());
    globals->setDragging(false);
    context->setCmdDepth(1);
    EXPECT_FALSE(ktedRTQuiescent(context));
    context->setCmdDepth(0);
    data->_pluginCommand = 1;
    EXPECT_FALSE(ktedRTQuiescent(context));
    data->_pluginCommand = 0;
    // With all three cleared the document is quiet again, so none of the checks left anything
    // behind.
    EXPECT_TRUE(ktedRTQuiescent(context));
}

// Builds a paper space layout with two viewports, then changes only which one is active and asks
// each time for the block that new entities should go to.
TEST_F(KtEdFlatDocumentStateTest, LayoutsDrawIntoModelSpaceUnlessTheSheetIsActive)
{
    KtDbDatabase *db = drawing.database();
    const KtDbObjectId modelSpace = ktdbGetSymbolSvc()->blockModelSpaceId(db);
    // Without a database given the working one answers; TILEMODE on is model space.
    EXPECT_EQ(tavoCurrentSpaceIdFromEditorLevel(nullptr), modelSpace);
    // Making a paper layout current also turns TILEMODE off, which the next line checks; with it
    // on, the answer would be model space.
    ASSERT_EQ(KtApLayoutManagerImp::getInstance()->setCurrentLayout(L"Layout1"), Tavo::eOk);
    ASSERT_FALSE(db->tilemode());
    const KtDbObjectId paperSpace = KtApLayoutManagerImp::getInstance()->getActiveLayoutBTRId(db);
    // If the two ids were equal, the table below could not tell a right answer from a wrong one.
    ASSERT_NE(paperSpace, modelSpace);

    // The layout's sheet and one floating viewport; whatever the graphics shows, the layout's
    // own active viewport decides.
    KtDbBlockTableRecord *block = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(paperSpace, block, KtDb::kForWrite), Tavo::eOk);
    // Two are needed: one takes number 1 and stands for the sheet, the other becomes the floating
    // viewport. Each belongs to the block once appended, so it is closed and not deleted.
    for (int i = 0; i < 2; ++i) {
        auto *viewport = new KtDbViewport;
        KtDbObjectId id;
        ASSERT_EQ(block->appendKtDbEntity(id, viewport), Tavo::eOk);
        (void)viewport->close();
    }
    (void)block->close();
    KtDbLayout *layout = KtApLayoutManagerImp::openLayout(paperSpace, KtDb::kForWrite);
    ASSERT_NE(layout, nullptr);
    auto *layoutImp = static_cast<KtDbLayoutImp *>(KtDbSystemInternals::getImpObject(layout));
    (void)layoutImp->validateLists();
    // The ids are copied out, so the list can still be used after the layout is closed.
    const KtArray<KtDbObjectId> viewports = layoutImp->viewportArray();
    (void)layout->close();
    KtDbObjectId sheet, floating;
    // The order in the array is not relied on: the viewport numbered 1 is taken as the sheet and
    // any other as floating.
    for (int i = 0; i < viewports.length(); ++i) {
        KtDbViewport *viewport = nullptr;
        ASSERT_EQ(ktdbOpenObjectAs(viewports[i], viewport, KtDb::kForRead), Tavo::eOk);
        (viewport->number() == 1 ? sheet : floating) = viewports[i];
        (void)viewport->close();
    }
    // Both must have been found; an unset id would turn its row into a repeat of the row without
    // an active viewport.
    ASSERT_TRUE(sheet.isValid());
    ASSERT_TRUE(floating.isValid());

    // The graphics setting is chosen against the expected answer in each row: off where paper
    // space is expected, on where model space is. An answer taken from the graphics would fail
    // every row.
    const struct
    {
        const char *label;
        KtDbObjectId active;
        bool paperSpaceView;
        KtDbObjectId expected;
    } cases[] = {
            {"sheet active", sheet, false, paperSpace},
            {"floating viewport active", floating, true, modelSpace},
            {"no active viewport", KtDbObjectId(), true, modelSpace},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        // The active viewport is set through the layout's implementation object, and the layout is
        // closed again before the question is asked.
        layout = KtApLayoutManagerImp::openLayout(paperSpace, KtDb::kForWrite);
        ASSERT_NE(layout, nullptr);
        ASSERT_EQ(static_cast<KtDbLayoutImp *>(KtDbSystemInternals::getImpObject(layout))
                          ->setActiveVpId(c.active),
                  Tavo::eOk);
        (void)layout->close();
        graphics.paperSpace = c.paperSpaceView;
        EXPECT_EQ(tavoCurrentSpaceIdFromEditorLevel(db), c.expected);
    }
    // Sets the harness graphics back, as the last row left it in paper space.
    graphics.paperSpace = false;
}

// Plug-in modules and the LISP engine look every function of the flat interface up by its plain
// name; each must be found unmangled in the running program. One row for each group of
// functions.
TEST(KtEdFlatCatalogue, EveryPlainNameIsFoundInTheRunningProgram)
{
    // Adjacent literals are joined into one string, so a row that goes on to another line needs a
    // blank at the end of each piece. Without it two names would run together and the lookup would
    // fail.
    const char *const groups[] = {
            "ktedGetVar ktedSetVar ktedUsrBrk ktedGetCfg ktedSetCfg",
            "ktedGetString ktedGetStringB ktedGetInt ktedGetReal ktedGetPoint "
            "ktedGetAngle ktedGetCorner ktedGetDist ktedGetOrient ktedGetKword "
            "ktedGetInput ktedInitGet ktedPrompt",
            "ktdbEntGet ktdbEntGetX ktdbEntMake ktdbEntMakeX ktdbEntMod ktdbEntDel "
            "ktdbEntLast ktdbEntNext ktdbEntUpd",
            "ktdbTblNext ktdbTblSearch ktdbTblObjName ktdbRegApp ktdbSNValid "
            "ktdbDictSearch ktdbDictNext ktdbDictAdd ktdbDictRemove",
            "ktedSSGet ktedSSAdd ktedSSDel ktedSSFree ktedSSLength ktedSSMemb "
            "ktedSSName ktedSSNameX ktedSSGetFirst ktedSSSetFirst "
            "ktedSSGetKwordCallbackPtr ktedSSSetKwordCallbackPtr "
            "ktedSSGetOtherCallbackPtr ktedSSSetOtherCallbackPtr ktedEntSel ktedNEntSel "
            "ktedNEntSelP ktedXformSS",
            "ktdbRToS ktdbAngToS ktdbDisToF ktdbAngToF ktedTrans ktdbInters",
            "ktedGrDraw ktedGrVecs ktedGrText ktedGrRead ktedRedraw ktedTextBox "
            "ktedTextScr ktedGraphScr ktedVports ktedDragGen",
            "ktedDefun ktedDefunEx ktedUndef ktedRegFunc ktedGetFunCode ktedGetArgs "
            "ktedPutSym ktedGetSym ktedInvoke ktedRetInt ktedRetNil ktedRetReal "
            "ktedRetStr ktedRetT ktedRetVoid ktedRetName ktedRetList ktedRetPoint "
            "ktedRetVal ktedSetFunHelp ktedCmd hqs_queueexpr",
            "ktedGetEnv ktedSetEnv ktedFindFile ktedGetFileD ktedGetFileNavDialog "
            "ktedKrxLoad ktedKrxUnload ktedKrxLoaded ktedHelp ktedAlert ktedOsnap "
            "ktedGetAppName",
    };
    for (const char *group : groups) {
        // Splits the row at its blanks. A missing name is reported without ending the test, so one
        // run lists them all; only presence is checked here, not the address.
        std::istringstream words(group);
        for (std::string name; words >> name;)
            EXPECT_NE(dlsym(RTLD_DEFAULT, name.c_str()), nullptr) << name;
    }
}
