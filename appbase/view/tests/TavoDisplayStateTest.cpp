// The display state: colour variables read as an index or a true colour, the drafting modes of
// the status bar, the status-line texts the main window is given, and what a document's
// settings do to command-line messages.

#include "TavoDisplayState.h"

#include "ITavoCmdTarget.h"
#include "KtEdDisplayRefresh.h"
#include "KtEdFlatFunctions.h"
#include "PvBasePalette.h"
#include "PvGsHostServices.h"
#include "PvInputHarness.h"
#include "PvRegVarScope.h"
#include "PvSysvarValue.h"
#include "TavoCoordinateDisplay.h"
#include "TavoDocData.h"
#include "TavoFlatUtil.h"
#include "TavoResBuf.h"
#include "TavoRtCodes.h"
#include "TavoUserInteraction.h"
#include "TavoUserPreference.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>

namespace {

// The table has no entry for index 0, so index n starts at (n - 1) * kPvBasePaletteEntrySize; a
// caller must pass 1 or more, or the read starts before the table. The entry's first byte lands in
// bits 16 to 23, which gives 0xRRGGBB, the layout the colour getters return.
std::uint32_t paletteRgb(int index)
{
    const unsigned char *entry = GetBasePaletteColors() + (index - 1) * kPvBasePaletteEntrySize;
    return (std::uint32_t(entry[0]) << 16) | (std::uint32_t(entry[1]) << 8) | entry[2];
}

resbuf shortValue(short value)
{
    resbuf rb{};
    rb.restype = RTSHORT;
    rb.resval.rint = value;
    return rb;
}

// A command target that reports the type and drag state a test gives.
class FakeCmdTarget : public ITavoCmdTarget
{
public:
    bool isDragging() const override { return dragging; }

    int getType() const override { return type; }

    bool dragging = false;
    int type = 0;
};

// The harness document's view, with the command target a test gives.
class TargetDwgView : public PvTestDwgView
{
public:
    using PvTestDwgView::PvTestDwgView;

    ITavoCmdTarget *getActiveCmdTarget() const override { return target; }

    // Not owned by the view. Null stands for a document with no active command target.
    ITavoCmdTarget *target = nullptr;
};

// Adds to the input harness a way to change system variables for one test: setShort notes each
// former value and TearDown writes them back. Values set by any other route, such as on the
// document data or the user preference, have to be restored by the test itself.
class TavoDisplayStateTest : public PvInputHarness
{
public:
    void TearDown() override
    {
        // Newest first, because a variable set several times has several entries. OSMODE set to
        // 33, 16417 and 0 leaves the entries former, 33 and 16417; walking backwards writes 16417,
        // then 33, and ends on the former value.
        for (auto it = m_savedVars.rbegin(); it != m_savedVars.rend(); ++it) {
            resbuf value = it->second;
            (void)ktedSetVar(it->first.c_str(), &value);
        }
        // Comes after the loop so that the variables are written while the harness is still set
        // up.
        PvInputHarness::TearDown();
    }

    // Sets the 16-bit variable name through the function interface until the test ends.
    void setShort(const wchar_t *name, short value)
    {
        // An ASSERT here returns from this helper only. The test is marked as failed but its body
        // goes on after the call.
        resbuf former{};
        ASSERT_EQ(ktedGetVar(name, &former), RTNORM) << name;
        // Noted before the write, so the former value is put back even if the write below fails.
        m_savedVars.emplace_back(name, former);
        const resbuf rb = shortValue(value);
        ASSERT_EQ(ktedSetVar(name, &rb), RTNORM) << name;
    }

    const std::vector<std::wstring> &coordTexts() const { return shell.mainFrame.coordTexts; }

    const std::vector<std::wstring> &modeMacroTexts() const
    {
        return shell.mainFrame.modeMacroTexts;
    }

private:
    // Name and former value, in the order they were set. The resbuf is copied member by member,
    // which is enough for a 16-bit value; a string value would keep just its pointer.
    std::vector<std::pair<std::wstring, resbuf>> m_savedVars;
};

} // namespace

TEST_F(TavoDisplayStateTest, ColourVariablesHoldAnIndexOrATrueColourShiftedBy8Bits)
{
    ASSERT_NE(GetBasePaletteColors(), nullptr);

    struct Case
    {
        const char *name;
        const wchar_t *variable;
        // 64 bits wide because 0xABCDEF00 is 2882400000, more than a signed 32-bit integer can
        // hold.
        std::int64_t value;
        // A plain function pointer; the lambdas in the table convert to it because they capture
        // nothing.
        std::uint32_t (*read)();
        std::uint32_t expected;
    };

    // Values 1 to 255 are looked up in the palette, while larger ones are shifted right by 8 bits.
    // So 0xFF0000 gives 0x00FF00, which is green and not red, and 256, the first value past the
    // index range, gives 0x000001.
    const Case cases[] = {
            {"true colour green", L"BKGCOLOR", 0xFF0000, [] { return getBKGColor(true); },
             0x00FF00},
            {"true colour, red first", L"BKGCOLOR", 0x11223300, [] { return getBKGColor(true); },
             0x112233},
            {"index 7", L"BKGCOLOR", 7, [] { return getBKGColor(true); }, paletteRgb(7)},
            {"index 1 on layouts", L"PVPSCOLOR", 1, [] { return getBKGColor(false); },
             paletteRgb(1)},
            {"index 255", L"PVPREVIEWCOLOR", 255, [] { return getPrintPreviewBKGColor(); },
             paletteRgb(255)},
            {"index 256 is no index", L"PVPREVIEWCOLOR", 256,
             [] { return getPrintPreviewBKGColor(); }, 0x000001},
            {"cross-hair of model space", L"_PV_USECROSSCOLOR", 0xABCDEF00,
             [] { return getUseCrossColor(true); }, 0xABCDEF},
            {"cross-hair of layouts", L"_PV_PSUSECROSSCOLOR", 2,
             [] { return getUseCrossColor(false); }, paletteRgb(2)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const PvRegVarScope saved(c.variable, c.value);
        // Without this check a failed write would show up below as a wrong colour, read from
        // whatever the variable held before.
        ASSERT_TRUE(saved.set());
        EXPECT_EQ(c.read(), c.expected);
    }

    // The graphics object and the graphics system take the colour with red in the lowest byte.
    const PvRegVarScope saved(L"BKGCOLOR", 0x11223300);
    // The shift gives 0x112233 with red 0x11 on top; exchanging the outer two bytes gives
    // 0x332211.
    EXPECT_EQ(graphics.getBKGColor(true), 0x332211u);
    PvGsHostServices services;
    tavoFillDisplayStateHostServices(services);
    // Stops the test here if the entry was not filled in, since the next line calls through it.
    ASSERT_TRUE(services.getBKGColor);
    EXPECT_EQ(services.getBKGColor(true), 0x332211u);
}

TEST_F(TavoDisplayStateTest, LineweightDisplayScaleCountsInSteps)
{
    // One step is 0.05, so 9 steps make 0.45.
    const PvRegVarScope saved(L"LINEWEIGHTDISPLAYSCALE", 9);
    ASSERT_TRUE(saved.set());
    EXPECT_DOUBLE_EQ(tavoGetLWDISPSCALE(), 0.45);
    PvGsHostServices services;
    tavoFillDisplayStateHostServices(services);
    ASSERT_TRUE(services.tavoGetLWDISPSCALE);
    EXPECT_DOUBLE_EQ(services.tavoGetLWDISPSCALE(), 0.45);
}

// Without the variable tables nothing reads: the documented defaults stand.
TEST(TavoDisplayState, UnreadableValuesGiveWhiteCrossHairsAndScaleOne)
{
    // This test uses no fixture, so no harness has been set up. The check makes sure of that: if
    // BKGCOLOR could be read, the values below would come from the variable and not from the
    // defaults.
    resbuf value{};
    ASSERT_FALSE(tavoGetRegVarValue(L"BKGCOLOR", &value));
    // Model space is the exception among the colours: it falls back to black, where layouts,
    // cross-hairs and print preview fall back to white.
    EXPECT_EQ(getBKGColor(true), 0x000000u);
    EXPECT_EQ(getBKGColor(false), 0xFFFFFFu);
    EXPECT_EQ(getUseCrossColor(true), 0xFFFFFFu);
    EXPECT_EQ(getUseCrossColor(false), 0xFFFFFFu);
    EXPECT_EQ(getPrintPreviewBKGColor(), 0xFFFFFFu);
    EXPECT_DOUBLE_EQ(tavoGetLWDISPSCALE(), 1.0);
    EXPECT_FALSE(isOsnapModeOn());
    EXPECT_FALSE(isOrthoModeOn());
    EXPECT_TRUE(shouldDisplayMessage()) << "no document";
    EXPECT_FALSE(ktedIsInputPending());
    EXPECT_FALSE(tavoCurPanOrZoom());
    EXPECT_FALSE(isPaperSpaceLayout());
    EXPECT_EQ(tavoGetDisplayGsDevice(), nullptr);
    EXPECT_EQ(tavoGetGsViewByViewportNumber(1), nullptr);
    // Neither this call nor the next returns anything to compare; they just have to get through
    // without a document or a graphics object.
    pvSetLayerTableChanges();
    invalidateGraphicCache();
}

TEST_F(TavoDisplayStateTest, DraftingModesFollowTheirVariables)
{
    struct Case
    {
        const char *name;
        const wchar_t *variable;
        short value;
        bool (*mode)();
        bool on;
    };

    // The 16384 bit decides the snap cases: 16384 + 33 = 16417 is off, while 33 and even 0, with
    // no snap chosen, count as on.
    const Case cases[] = {
            {"running snaps", L"OSMODE", 33, isOsnapModeOn, true},
            {"running snaps suppressed", L"OSMODE", 16384 + 33, isOsnapModeOn, false},
            {"no running snap, not suppressed", L"OSMODE", 0, isOsnapModeOn, true},
            {"ortho", L"ORTHOMODE", 1, isOrthoModeOn, true},
            {"no ortho", L"ORTHOMODE", 0, isOrthoModeOn, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setShort(c.variable, c.value);
        EXPECT_EQ(c.mode(), c.on);
    }

    TavoUserPreference &preference = TavoUserPreference::getUserPreference();
    // The preference is written directly and not through setShort, so TearDown knows nothing of
    // it. The checks up to the restoring line are EXPECTs, which do not leave the test early and
    // so cannot skip it.
    const short autoSnap = preference.AUTOSNAP;
    // 8 and 16 are separate bits: each one switches on its own mode and leaves the other off.
    preference.AUTOSNAP = 8;
    EXPECT_TRUE(isPolarModeOn());
    EXPECT_FALSE(isAutoTrackModeOn());
    preference.AUTOSNAP = 16;
    EXPECT_FALSE(isPolarModeOn());
    EXPECT_TRUE(isAutoTrackModeOn());
    preference.AUTOSNAP = autoSnap;
}

TEST_F(TavoDisplayStateTest, MessagesFollowTheDocumentNomuttAndMenuEcho)
{
    struct Case
    {
        const char *name;
        std::uint32_t display;
        // Written to _scriptCmdLineState as a set of bits.
        std::uint32_t sources;
        short nomutt;
        short menuEcho;
        bool shown;
    };

    // A display word of 0 or a NOMUTT of 1 hides the message whatever else is set. After that,
    // MENUECHO 2 hides it only when both source bits of 12 (8 + 4) are present: 4 alone still
    // shows the message, and so does 12 with MENUECHO 1.
    const Case cases[] = {
            {"shown", 1, 0, 0, 0, true},
            {"display word off", 0, 0, 0, 0, false},
            {"NOMUTT", 1, 0, 1, 0, false},
            {"NOMUTT whatever MENUECHO holds", 1, 12, 1, 2, false},
            {"menu macro echoing", 1, 12, 0, 1, true},
            {"menu macro with MENUECHO 2", 1, 12, 0, 2, false},
            {"only one of the sources", 1, 4, 0, 2, true},
    };
    // These two words are set straight on the document data, so they are kept here and put back at
    // the end of the test.
    const std::uint32_t display = data->_messageDisplay;
    const std::uint32_t sources = data->_scriptCmdLineState;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        data->_messageDisplay = c.display;
        data->_scriptCmdLineState = c.sources;
        setShort(L"NOMUTT", c.nomutt);
        setShort(L"MENUECHO", c.menuEcho);
        EXPECT_EQ(shouldDisplayMessage(), c.shown);
    }

    // NOMUTT and MENUECHO that cannot be read count as 0.
    PvSysvarLink *nomutt = tavoFindSysvar(L"NOMUTT");
    PvSysvarLink *menuEcho = tavoFindSysvar(L"MENUECHO");
    ASSERT_NE(nomutt, nullptr);
    ASSERT_NE(menuEcho, nullptr);
    // Values that would hide the message if they were read: NOMUTT 1 does so by itself, and
    // MENUECHO 2 does with sources 12. A true result below can therefore come only from both reads
    // failing.
    setShort(L"NOMUTT", 1);
    setShort(L"MENUECHO", 2);
    // The pointers are kept because clearing them in the variable's entry would otherwise lose the
    // storage.
    void *nomuttStorage = nomutt->storage;
    void *menuEchoStorage = menuEcho->storage;
    nomutt->storage = nullptr;
    menuEcho->storage = nullptr;
    resbuf unread{};
    // Proves that clearing the storage really makes the read fail; otherwise the check below would
    // test nothing new.
    EXPECT_NE(ktedGetVar(L"NOMUTT", &unread), RTNORM);
    data->_messageDisplay = 1;
    data->_scriptCmdLineState = 12;
    EXPECT_TRUE(shouldDisplayMessage());
    // Has to happen before TearDown, which writes the former NOMUTT and MENUECHO back through
    // ktedSetVar.
    nomutt->storage = nomuttStorage;
    menuEcho->storage = menuEchoStorage;

    data->_messageDisplay = display;
    data->_scriptCmdLineState = sources;
}

TEST_F(TavoDisplayStateTest, StatusTextsCoverTheLongerTextShownBefore)
{
    shell.mainFrame.clear();
    ktedDisplayCoordinate(L"123.4567, 89.0000, 0.0000");
    ktedDisplayCoordinate(L"1, 2, 3");
    ASSERT_EQ(coordTexts().size(), 2u);
    // The first text has 25 characters and the second 7, so 18 blanks are needed to cover the
    // rest.
    EXPECT_EQ(coordTexts()[1], L"1, 2, 3" + std::wstring(18, L' '));

    // Longer than the field: cut at 255 characters; the next text covers all of them.
    ktedDisplayCoordinate(std::wstring(300, L'x').c_str());
    EXPECT_EQ(coordTexts().back(), std::wstring(255, L'x'));
    ktedDisplayCoordinate(nullptr);
    // A null text is shown as blanks over the 255 characters that were displayed, not the 300 that
    // were passed.
    EXPECT_EQ(coordTexts().back(), std::wstring(255, L' '));
    ktedDisplayCoordinate(L"a");
    EXPECT_EQ(coordTexts().back(), L"a") << "a null text leaves nothing to cover";

    ktedDisplayModeMacro(L"MODE");
    EXPECT_EQ(modeMacroTexts().back(), L"MODE");
    // The status area text asked for with false is the mode macro text, not the coordinates.
    EXPECT_STREQ(ktedStatusAreaText(false), L"MODE");

    // Without a main window nothing is shown, and the lengths still follow the texts.
    shell.withMainFrame = false;
    ktedDisplayCoordinate(L"abcdef");
    shell.withMainFrame = true;
    ktedDisplayCoordinate(L"ab");
    // The 6 characters of "abcdef" were counted although no window took them, so "ab" gets 4
    // blanks.
    EXPECT_EQ(coordTexts().back(), L"ab    ");
}

TEST(TavoDisplayState, CopyWithPaddingStaysInsideTheBuffer)
{
    struct Case
    {
        const char *name;
        // Counts the terminator too: a capacity of 4 leaves room for 3 characters.
        int capacity;
        // The length to fill up to with blanks; 0 asks for no padding, and the capacity still
        // wins. Capacity 4 with padTo 10 turns "a" into "a" and two blanks.
        int padTo;
        const wchar_t *src;
        // The number of characters to take from the source; -1 takes the text up to its
        // terminator.
        int length;
        std::wstring expected;
    };

    const Case cases[] = {
            {"whole text", 8, 0, L"abc", -1, L"abc"},
            {"padded", 8, 5, L"abc", -1, L"abc  "},
            {"cut to the capacity", 4, 0, L"abcdef", -1, L"abc"},
            {"a given length", 8, 0, L"abcdef", 2, L"ab"},
            {"pad past the capacity", 4, 10, L"a", -1, L"a  "},
            {"null source, padded", 8, 3, nullptr, -1, L"   "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        wchar_t buffer[16];
        // The marker shows any write past the capacity. The buffer is larger than the largest
        // capacity in the table, 8, so buffer[c.capacity] is a valid element.
        std::wmemset(buffer, L'#', 16);
        ktutCopyStringWithPaddingToOrderLen(buffer, c.capacity, c.padTo, c.src, c.length);
        EXPECT_EQ(std::wstring(buffer), c.expected);
        EXPECT_EQ(buffer[c.capacity], L'#') << "nothing past the capacity";
    }
    // A null destination just has to be left alone; there is no result to compare.
    ktutCopyStringWithPaddingToOrderLen(nullptr, 8, 4, L"abc", -1);
}

TEST_F(TavoDisplayStateTest, AnUnchangedModeMacroIsNotShownAgain)
{
    shell.mainFrame.clear();
    ktedUpdateMacroModeDisplay(1);
    resbuf macro{};
    macro.restype = RTSTR;
    macro.resval.rstring = const_cast<wchar_t *>(L"Layer $(getvar, clayer)");
    // Setting MODEMACRO shows it once.
    ASSERT_EQ(ktedSetVar(L"MODEMACRO", &macro), RTNORM);
    // The count starts at 0 after the clear, so the update call above has shown nothing and this
    // one text comes from setting the variable.
    ASSERT_EQ(modeMacroTexts().size(), 1u);
    // rfind with position 0 tests the beginning of the text only, so blanks after the evaluated
    // layer name do not matter.
    EXPECT_EQ(modeMacroTexts().back().rfind(L"Layer 0", 0), 0u) << modeMacroTexts().back().c_str();
    // The count right after the clear. The later checks expect 1 when the same text is evaluated
    // again, 2 after mode 3, and still 2 after mode 2.
    const std::size_t before = 0;
    ktedEvaluateAndDisplayMacroMacro();
    EXPECT_EQ(modeMacroTexts().size(), before + 1) << "the same text";

    // Forgetting the last text shows it again.
    ktedUpdateMacroModeDisplay(3);
    EXPECT_EQ(modeMacroTexts().size(), before + 2);
    ktedUpdateMacroModeDisplay(2);
    EXPECT_EQ(modeMacroTexts().size(), before + 2);

    // MODEMACRO was not set through setShort, so TearDown does not touch it and the test writes it
    // once more itself.
    macro.resval.rstring = const_cast<wchar_t *>(L"");
    ASSERT_EQ(ktedSetVar(L"MODEMACRO", &macro), RTNORM);
    ktedUpdateMacroModeDisplay(1);
}

TEST_F(TavoDisplayStateTest, CoordinateDisplayShowsTheCurrentInputPoint)
{
    TavoUserInteraction *interaction = ktedGetActiveUserInteraction();
    ASSERT_NE(interaction, nullptr);
    interaction->getInputCache()->point = KtGePoint3d(1.5, -2.0, 0.25);
    // Built with the library's own formatter, so the test follows the format in force and not a
    // fixed spelling of the numbers.
    wchar_t expected[256] = {};
    (void)ktutSPrintf(expected, L"%.12q0, %.12q0, %.12q0", 1.5, -2.0, 0.25);
    shell.mainFrame.clear();
    ktedUpdateCoordinateDisplay();
    ASSERT_EQ(coordTexts().size(), 1u);
    // Compares only the leading part, as blanks may follow that cover a longer text shown earlier.
    EXPECT_EQ(coordTexts()[0].substr(0, std::wcslen(expected)), expected);
    // Guards the comparison above: if the formatter wrote nothing, expected would be empty and
    // would match any text.
    EXPECT_NE(std::wstring(expected).find(L"1.5"), std::wstring::npos) << expected;
}

TEST_F(TavoDisplayStateTest, PanOrZoomIsADraggingZoomOrPanTarget)
{
    FakeCmdTarget target;
    auto *view = new TargetDwgView(doc);
    // The replacement view shares the graphics of the view it stands in for.
    view->graphics = doc->view->graphics;
    view->target = &target;
    // The former view is released, not destroyed, and held here while the document owns the
    // replacement. The restoring line at the end must be reached: until then the document's view
    // points at a target on this test's stack.
    std::unique_ptr<PvTestDwgView> former(doc->view.release());
    doc->view.reset(view);

    struct Case
    {
        int type;
        bool dragging;
        bool expected;
    };

    // Both conditions are needed: type 1 or 2, and a drag in progress. Type 2 without a drag
    // fails, and so do types 3 and 0 with one.
    const Case cases[] = {{1, true, true},
                          {2, true, true},
                          {2, false, false},
                          {3, true, false},
                          {0, true, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        target.type = c.type;
        target.dragging = c.dragging;
        EXPECT_EQ(tavoCurPanOrZoom(), c.expected);
    }
    view->target = nullptr;
    EXPECT_FALSE(tavoCurPanOrZoom());

    doc->view.reset(former.release());
}

TEST_F(TavoDisplayStateTest, LayerChangesRedrawTheActiveGraphics)
{
    // Only differences are compared, so earlier cursor draws do not matter. The layer change adds
    // one draw, and clearing the cache adds none.
    const int draws = graphics.cursorDraws;
    pvSetLayerTableChanges();
    EXPECT_EQ(graphics.cursorDraws, draws + 1);
    invalidateGraphicCache();
    EXPECT_EQ(graphics.cursorDraws, draws + 1);
}
