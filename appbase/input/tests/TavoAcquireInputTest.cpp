// The input requester's state: flags, ranges, prompts, base point, cursor, translucent styles and
// the frame every request runs in.
#include "TavoAcquireInput.h"

#include "KtEdFlatFunctions.h"
#include "KtEdInputPointManager.h"
#include "PvInputHarness.h"
#include "PvSysvarAccess.h"
#include "PvSysvarTestSupport.h"
#include "PvSysvarValue.h"
#include "PvTestDocShell.h"
#include "TavoCmdKeywordList.h"
#include "TavoCmdLineDataSrc.h"
#include "TavoCommandGlobal.h"
#include "TavoCoreUserInteractionCtx.h"
#include "TavoDocData.h"
#include "TavoDocDataContext.h"
#include "TavoGraphics.h"
#include "TavoMenuCmdInteraction.h"
#include "TavoResBuf.h"
#include "TavoUserInteraction.h"
#include "TavoViewport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

namespace {

// A viewport whose UCS origin lies at (10, 0, 0) of the world.
class AcquireShiftedViewport : public TavoViewport
{
public:
    // Subtracts what ucs2wcs adds, so a round trip gives the same point: world x 11 is UCS x 1.
    // Since y and z pass unchanged, x alone tells which of the two systems a result is in.
    KtGePoint3d wcs2ucs(const KtGePoint3d &p) const override
    {
        return KtGePoint3d(p.x - 10.0, p.y, p.z);
    }

    KtGePoint3d ucs2wcs(const KtGePoint3d &p) const override
    {
        return KtGePoint3d(p.x + 10.0, p.y, p.z);
    }
};

// Graphics with a settable cursor, the shifted viewport and counters of the screen cleanup.
class AcquireGraphics : public TavoGraphics
{
public:
    // Returns the pointer rather than the address of the shifted viewport, so a test can set it to
    // nullptr and see how the requester acts with no active viewport.
    TavoViewport *activeTavoViewport() const override { return viewport; }

    std::uint32_t cursorType() const override { return cursor; }

    // Counts each call, even one that sets the type already in place. A test can thus tell
    // applying and restoring a cursor, two calls, from a plain redraw, which is counted in
    // cursorDraws.
    void setCursorType(std::uint32_t type) override
    {
        cursor = type;
        ++cursorSets;
    }

    bool isAlphaDrawing() const override { return alphaDrawing; }

    // The rectangle is ignored; tests look only at whether a cleanup took place and how often.
    void repairScreenRect(const KtGsDCRect *) override { ++repairs; }

    void drawCursor() override { ++cursorDraws; }

    AcquireShiftedViewport shifted;
    TavoViewport *viewport = &shifted;
    std::uint32_t cursor = 1;
    int cursorSets = 0;
    bool alphaDrawing = false;
    int repairs = 0;
    int cursorDraws = 0;
};

// A document of the test shell with the graphics above; the requester under test is the
// document's own.
class TavoAcquireInputTest : public ::testing::Test
{
protected:
    // The system variables and the module are checked first because the document is built with the
    // module. A fatal failure here keeps the test body from running, so tests may use doc, context
    // and data without checking them again.
    void SetUp() override
    {
        ASSERT_TRUE(sysvars.started);
        ASSERT_TRUE(module.loaded());
        doc = pvTestAddDrawingDocument(shell, &module, &graphics, nullptr);
        ASSERT_NE(doc, nullptr);
        context = doc->GetTavoDocContext();
        input = context->acquireInput();
        data = context->tavoDocDataContext()->docData();
        ASSERT_NE(data, nullptr);
    }

    // Members are destroyed in reverse order of declaration, so graphics would go before shell.
    // Emptying the document list here drops the documents while the graphics and the module they
    // were created with still exist, and before the shared data is torn down.
    void TearDown() override
    {
        shell.docTemplate.docs.clear();
        TavoDocContext::UninitialSharedData();
    }

    const wchar_t *lastPrompt() const { return input->getLastPromptFromCmdLine(); }

    // Declared first, so it is set up before the module, the shell and the graphics, and is
    // destroyed after them.
    PvSysvarMapsScope sysvars;
    PvTestLoadedCoreUIOModule module;
    PvTestAppShell shell;
    AcquireGraphics graphics;
    PvTestDwgDoc *doc = nullptr;
    TavoDocContext *context = nullptr;
    TavoAcquireInput *input = nullptr;
    TavoDocData *data = nullptr;
};

// The assertion is fatal for this helper alone: on failure it returns to the calling test, which
// goes on with the variable unset. The name is added to the message to show which variable was
// refused.
void acquireSetShort(const wchar_t *name, short value)
{
    resbuf rb = {};
    rb.restype = RTSHORT;
    rb.resval.rint = value;
    ASSERT_EQ(tavoSetSysvar(tavoFindSysvar(name), &rb), RTNORM) << name;
}

// Gives a variable's row a home of the test's for the scope.
struct AcquireVarScope
{
    // Saves the row's old storage pointer before redirecting it to the member value, so code that
    // reads the variable through its row sees the initial value given here. For an unknown name
    // row is null, former becomes null and nothing is redirected.
    AcquireVarScope(const wchar_t *name, short initial)
        : row(tavoFindSysvar(name)), former(row ? row->storage : nullptr), value(initial)
    {
        if (row)
            row->storage = &value;
    }

    // Puts the old pointer back before value disappears; otherwise the row would point into a
    // destroyed object.
    ~AcquireVarScope()
    {
        if (row)
            row->storage = former;
    }

    // A copy would restore the row a second time, and the row would still point at the value of
    // the first object.
    AcquireVarScope(const AcquireVarScope &) = delete;
    AcquireVarScope &operator=(const AcquireVarScope &) = delete;

    // Must stay declared before former, whose initializer reads row; members are initialized in
    // the order of declaration.
    PvSysvarLink *row;
    void *former;
    // While the scope lives the row's storage points at this short, so the object must stay where
    // it is until the variable is no longer read.
    short value;
};

} // namespace

TEST(TavoAcquireInputState, NoDocumentKeepsDefaultsAndRefusesConversions)
{
    TavoAcquireInput input(nullptr);
    EXPECT_EQ(input.ctxFlags(), 0x300028u);
    EXPECT_EQ(input.status(), Tavo::RTNORMAL);
    EXPECT_EQ(input.savedCursor(), 1u);
    EXPECT_EQ(input.cursor(), 1);
    EXPECT_FALSE(input.isTrackingClone());
    EXPECT_EQ(input.intMin(), INT64_MIN);
    EXPECT_EQ(input.uintMax(), UINT64_MAX);
    // This is the lowest finite double, the negative of the largest one, and not minus infinity.
    EXPECT_EQ(input.realMin(), -1.7976931348623157e308);

    // Without graphics and viewport nothing converts: -5001 and nothing read or changed.
    const double ucs[3] = {1.0, 2.0, 3.0};
    EXPECT_EQ(input.setUCSBasePoint(ucs), Tavo::RTFAILED);
    EXPECT_FALSE(input.hasCtxFlag(TavoAcquireInput::kUseBasePoint));
    // The sevens are markers: a refused read has to leave the caller's array as it was, which the
    // check of out[0] shows.
    double out[3] = {7.0, 7.0, 7.0};
    EXPECT_FALSE(input.getUCSLastPoint(out));
    EXPECT_FALSE(input.getLastPoint(out));
    EXPECT_EQ(out[0], 7.0);
    // A request without a document fails at once.
    int loops = 0;
    // The loop would raise the counter if it were entered, so a count of 0 proves that the failure
    // comes before the request loop and not from its result.
    EXPECT_EQ(input.runRequestFrame({}, [&](TavoCoreUserInteractionCtx &) { return ++loops; }),
              Tavo::RTFAILED);
    EXPECT_EQ(loops, 0);
}

TEST(TavoAcquireInputState, InputControlsAndRestoredFlags)
{
    struct Case
    {
        const char *name;
        unsigned flags;
        unsigned controls;
    };

    // Two bits work in reverse. Control 0x8 appears when flag 0x200 is absent, so 0x300228 gives
    // 0, and control 0x1 appears when flag 0x20 is absent. In the third row flag 0x1 gives 0x20
    // and flag 0x100 gives 0x80, which with 0x8 makes 0xA8. In the last row 0x40 and 0x80 supply
    // 0x2 and 0x4 between them, for 0xF in all.
    const Case cases[] = {
            {"defaults", 0x300028u, 0x8u},
            {"limits checked", 0x300228u, 0x0u},
            {"base point, text, limits off", 0x300028u | 0x1u | 0x100u, 0xA8u},
            {"no null, no zero, no negative", 0x3000C8u, 0xFu},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TavoAcquireInput::inputControls(c.flags), c.controls);
    }

    // A request that cleared the space rules for its run leaves them set.
    TavoAcquireInput input(nullptr);
    // Traced: entry is 0x200028, the flags during the run are 0x28, and restoring with entry
    // yields 0x300028. Bit 0x100000 therefore comes back set although entry lacks it; a plain
    // assignment of entry would fail here.
    const unsigned entry = input.ctxFlags() & ~0x100000u;
    input.changeCtxFlags(entry & ~0x200000u);
    input.restoreCtxFlags(entry);
    EXPECT_EQ(input.ctxFlags(), 0x300028u);
}

TEST(TavoAcquireInputState, AngleNormalisation)
{
    const double pi = 3.14159265358979323846;

    struct Case
    {
        const char *name;
        double angle;
        double expected;
    };

    // The half-open range makes a full turn 0 and not 2 pi. At 1e300 neighbouring doubles lie far
    // more than 1 apart, so taking off one turn at a time would not change the value and a loop
    // doing so would not end; the expected answer is 0.
    const Case cases[] = {
            {"zero", 0.0, 0.0},
            {"full turn", 2.0 * pi, 0.0},
            {"negative quarter", -pi / 2.0, 1.5 * pi},
            {"three and a half turns", 7.0 * pi, pi},
            {"370 degrees", 370.0 * pi / 180.0, 10.0 * pi / 180.0},
            {"too large to lose 1", 1e300, 0.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const double got = TavoAcquireInput::normalizeAngle(c.angle);
        EXPECT_NEAR(got, c.expected, 1e-9);
        // The tolerance above would let through a slightly negative result such as -1e-12 for the
        // zero case. These two checks hold the bounds exactly: 0 is included, 2 pi is not.
        EXPECT_GE(got, 0.0);
        EXPECT_LT(got, 2.0 * pi);
    }
}

TEST_F(TavoAcquireInputTest, ResetContextFollowsLimcheck)
{
    PvSysvarTestDrawing drawing;
    acquireSetShort(L"LIMCHECK", 0);
    // Everything set from here to the reset differs from the default, so each expectation after
    // resetContext shows that the reset wrote the value rather than found it.
    input->setPrompt(L"Old: ");
    input->setInvalidInputMsg(L"Bad");
    input->setIntRange(1, 5);
    input->setRealRange(0.0, 1.0);
    input->setStatus(Tavo::RTCANCELLED);
    (void)input->setCursor(14);
    // Cleared first so that the 1 read afterwards must come from resetContext. The flag belongs to
    // the global command object, not to the requester.
    TavoCommandGlobal::getInstance()->setInputRequested(0);
    input->resetContext();
    EXPECT_EQ(input->ctxFlags(), 0x300028u);
    EXPECT_EQ(input->promptText(), L"");
    EXPECT_STREQ(input->getInvalidInputMsg(), L"");
    EXPECT_EQ(input->intMin(), INT64_MIN);
    EXPECT_EQ(input->intMax(), INT64_MAX);
    EXPECT_EQ(input->realMax(), 1.7976931348623157e308);
    EXPECT_EQ(input->status(), Tavo::RTNORMAL);
    EXPECT_EQ(TavoCommandGlobal::getInstance()->inputRequested(), 1);

    acquireSetShort(L"LIMCHECK", 1);
    input->resetContext();
    // Differs from the first result by 0x200 alone, the bit that stands for checked limits.
    // LIMCHECK is read at the reset, so changing the variable takes effect in the flags with the
    // next resetContext.
    EXPECT_EQ(input->ctxFlags(), 0x300228u);
}

TEST_F(TavoAcquireInputTest, TransparentMarkerAndPromptRules)
{
    struct Case
    {
        const char *name;
        const wchar_t *text;
        const wchar_t *shown;
    };

    // The marker goes behind a leading line feed, so the prompt still starts on a new line. Text
    // without a line feed gets the marker in front, and a lone line feed is followed by the marker
    // and nothing else.
    const Case cases[] = {
            {"leading line feed", L"\nEnter color name:", L"\n>>Enter color name:"},
            {"no line feed", L"Specify opposite corner: ", L">>Specify opposite corner: "},
            {"a single line feed", L"\n", L"\n>>"},
    };
    // The marker depends on this flag of the document data, which is looked at when the prompt is
    // shown, not when it is stored.
    data->_transparentCommand = true;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        input->setPrompt(c.text);
        input->_prompt();
        ASSERT_NE(lastPrompt(), nullptr);
        EXPECT_EQ(std::wstring(lastPrompt()), c.shown);
        // The stored prompt itself keeps its text.
        EXPECT_EQ(input->promptText(), c.text);
    }
    data->_transparentCommand = false;
    input->prompt(L"\nEnter color name:");
    EXPECT_EQ(std::wstring(lastPrompt()), L"\nEnter color name:");

    // prompt shows at once and empties the stored prompt; a null text changes nothing.
    input->setPrompt(L"Stored: ");
    input->prompt(nullptr);
    EXPECT_EQ(input->promptText(), L"Stored: ");
    input->prompt(L"Now: ");
    EXPECT_EQ(input->promptText(), L"");
    EXPECT_EQ(std::wstring(lastPrompt()), L"Now: ");
    input->setPrompt(L"Stored: ");
    // Null means different things to the two calls: setPrompt empties the stored prompt, while
    // prompt, as checked above, leaves it alone.
    input->setPrompt(nullptr);
    EXPECT_EQ(input->promptText(), L"");
}

TEST_F(TavoAcquireInputTest, BasePointAndLastPointInBothSystems)
{
    // The last point is kept in world coordinates. The world read returns x 11 as it is, and the
    // UCS read goes through the viewport and returns 11 - 10 = 1.
    data->_currentLastX().lastPoint = KtGePoint3d(11.0, 2.0, 3.0);
    double p[3] = {0.0, 0.0, 0.0};
    ASSERT_TRUE(input->getLastPoint(p));
    EXPECT_EQ(p[0], 11.0);
    ASSERT_TRUE(input->getUCSLastPoint(p));
    EXPECT_EQ(p[0], 1.0);
    EXPECT_EQ(p[2], 3.0);

    const double world[3] = {20.0, 5.0, 0.0};
    // Setting in one system and reading in the other proves the conversion: world x 20 reads as
    // UCS x 10, and further down UCS x 1 reads as world x 11.
    input->setWCSBasePoint(world);
    EXPECT_TRUE(input->hasCtxFlag(TavoAcquireInput::kUseBasePoint));
    ASSERT_TRUE(input->getUCSBasePoint(p));
    EXPECT_EQ(p[0], 10.0);
    input->resetBasePoint();
    // A marker value; with no base point set the read returns false and must not write to the
    // array.
    p[0] = 99.0;
    EXPECT_FALSE(input->getWCSBasePoint(p));
    EXPECT_EQ(p[0], 99.0);

    const double ucs[3] = {1.0, 1.0, 1.0};
    ASSERT_EQ(input->setUCSBasePoint(ucs), Tavo::RTNORMAL);
    ASSERT_TRUE(input->getWCSBasePoint(p));
    EXPECT_EQ(p[0], 11.0);

    // Without an active viewport the UCS forms refuse and leave everything as it was.
    graphics.viewport = nullptr;
    // The base point from the step above has to go first. Otherwise the world read below would
    // succeed with the old point and could not show that the refused call set nothing.
    input->resetBasePoint();
    EXPECT_EQ(input->setUCSBasePoint(ucs), Tavo::RTFAILED);
    EXPECT_FALSE(input->getWCSBasePoint(p));
    EXPECT_FALSE(input->getUCSLastPoint(p));
}

TEST_F(TavoAcquireInputTest, CloneCarriesTheStateButNoPayload)
{
    input->setPrompt(L"Next: ");
    input->setInvalidInputMsg(L"Nope");
    input->setIntRange(-3, 3);
    input->setBaseAngle(0.5);
    const double base[3] = {1.0, 2.0, 3.0};
    input->setWCSBasePoint(base);
    input->setTrackingClone(true);
    input->setStatus(Tavo::RTNONE);
    input->setAlphaWindowStyle(true, 0x112233, 0x445566, 40, true, false);
    const double pick[3] = {4.0, 5.0, 6.0};
    input->setPicked(77, 2, pick);
    // Filled in the source so that the empty buffer found in the clone means the text was left out
    // and not that there was none to carry over. The pick above serves the same end.
    std::wcscpy(input->textBuffer(), L"typed");

    // The caller owns the returned requester, hence the unique_ptr, which also frees it when an
    // assertion ends the test early.
    std::unique_ptr<TavoAcquireInput> clone(input->_cloneAIContext());
    EXPECT_EQ(clone->docContext(), context);
    EXPECT_EQ(clone->promptText(), L"Next: ");
    EXPECT_STREQ(clone->getInvalidInputMsg(), L"Nope");
    EXPECT_EQ(clone->intMin(), -3);
    EXPECT_EQ(clone->rawBaseAngle(), 0.5);
    EXPECT_EQ(clone->ctxFlags(), input->ctxFlags());
    double p[3];
    ASSERT_TRUE(clone->getWCSBasePoint(p));
    EXPECT_EQ(p[2], 3.0);
    EXPECT_TRUE(clone->isTrackingClone());
    EXPECT_EQ(clone->status(), Tavo::RTNONE);
    EXPECT_EQ(*clone->getAlphaWindowStyle(), *input->getAlphaWindowStyle());
    EXPECT_EQ(clone->pickedEntity(), 0);
    EXPECT_EQ(clone->pickedSelectionSet(), nullptr);
    EXPECT_STREQ(clone->textBuffer(), L"");
}

TEST_F(TavoAcquireInputTest, RequestedCursorIsAppliedAndRestoredByTheFrame)
{
    // Differs both from the graphics' initial 1 and from the requested 14, so the three values
    // can't be mistaken for one another when the frame saves, applies and restores the cursor.
    graphics.cursor = 3;
    EXPECT_EQ(input->setCursor(14), 14);
    EXPECT_TRUE(input->hasCtxFlag(TavoAcquireInput::kCursorRequested));
    // The request is pending until a request starts.
    EXPECT_EQ(input->cursor(), 3);
    std::uint32_t seen = 0;
    TavoAcquireInput::RequestFrame frame;
    const int rc = input->runRequestFrame(frame, [&](TavoCoreUserInteractionCtx &) {
        // Reads the cursor from inside the loop, the one moment when the requested type should be
        // in force; after the frame returns it is 3 again.
        seen = graphics.cursor;
        return Tavo::RTNORMAL;
    });
    EXPECT_EQ(rc, Tavo::RTNORMAL);
    EXPECT_EQ(seen, 14u);
    EXPECT_EQ(input->savedCursor(), 3u);
    EXPECT_EQ(graphics.cursor, 3u);
    EXPECT_EQ(graphics.repairs, 1);
    // The next request has no cursor to restore and only redraws it.
    (void)input->runRequestFrame(frame, [](TavoCoreUserInteractionCtx &) { return 5000; });
    // Both sets belong to the first request: 14 applied and 3 restored. setCursor itself made
    // none, and the second request added none, because the first one used up the pending cursor.
    EXPECT_EQ(graphics.cursorSets, 2);
    EXPECT_EQ(graphics.cursorDraws, 1);
}

TEST_F(TavoAcquireInputTest, AFinishedRequestResumesTheExchangeUnlessThePointerMoved)
{
    TavoMenuCmdInteraction *menu = tavoMenuCmdInteraction(context);
    ASSERT_NE(menu, nullptr);
    TavoUserInteraction *ui = context->userInteraction();
    menu->setPending(true);
    ui->setPointerKind(1);
    // With pointer kind 1, a move, the pending exchange must survive the call. The same exchange
    // is then finished by kind 2, a press, so the pointer kind is all that differs between the two
    // calls.
    input->postProcInteraction();
    EXPECT_TRUE(menu->isPending());
    ui->setPointerKind(2);
    input->postProcInteraction();
    EXPECT_FALSE(menu->isPending());
}

TEST_F(TavoAcquireInputTest, FrameSettingsStatusAndNotifications)
{
    struct Case
    {
        const char *name;
        TavoAcquireInput::RequestKind kind;
        bool isGetPoint;
        unsigned flags;
        unsigned rtFlags;
    };

    // Reading the rows bit by bit: 0x1 follows context flag 0x20, and 0x2 is present wherever
    // isGetPoint is false. 0x8 appears for point, window and raw requests but not for string or
    // number, even when flag 0x8 is set. The raw read adds 0x50. The motion row lacks flag 0x20,
    // so it loses 0x1 and gains 0x4 and 0x20, giving 0x2C.
    const Case cases[] = {
            {"point, defaults", TavoAcquireInput::kPointRequest, true, 0x300028u, 0x9u},
            {"point, keywords only", TavoAcquireInput::kPointRequest, true, 0x300038u, 0x9u},
            {"distance, keywords", TavoAcquireInput::kPointRequest, false, 0x300038u, 0xBu},
            {"point, motion, 0x400000", TavoAcquireInput::kPointRequest, true, 0x70000Cu, 0x2Cu},
            {"string, null", TavoAcquireInput::kStringRequest, false, 0x300020u, 0x3u},
            {"number, no null", TavoAcquireInput::kNumberRequest, false, 0x300008u, 0x2u},
            {"window, text", TavoAcquireInput::kWindowRequest, false, 0x300128u, 0xBu},
            {"raw read", TavoAcquireInput::kRawRead, false, 0x300028u, 0x5Bu},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        input->setCtxFlags(c.flags);
        TavoAcquireInput::RequestFrame frame;
        frame.kind = c.kind;
        frame.isGetPoint = c.isGetPoint;
        TavoCoreUserInteractionCtx ctx;
        input->fillRequestContext(ctx, frame);
        EXPECT_EQ(ctx.rtFlags(), c.rtFlags);
    }

    // The begin notification gets the UCS base point, the controls and the keywords; the end
    // notification the translated status.
    input->resetContext();
    const double base[3] = {12.0, 0.0, 0.0};
    input->setWCSBasePoint(base);
    input->setKeywordList(L"Yes No _Yes No");
    TavoAcquireInput::RequestFrame frame;
    bool begun = false;
    double baseX = -1.0;
    unsigned controls = 0;
    std::wstring keywords;
    std::vector<int> ended;
    // Copies what it is given into locals, because the pointers are read only during the call. A
    // missing base point is recorded as -1 and a missing list as (none), so either one shows up as
    // a failed comparison instead of a null access.
    frame.begin = [&](KtEdInputPointManager *, const KtGePoint3d *ucsBase, const wchar_t *,
                      unsigned inputControls, const wchar_t *list) {
        begun = true;
        baseX = ucsBase ? ucsBase->x : -1.0;
        controls = inputControls;
        keywords = list ? list : L"(none)";
    };
    frame.end = [&](KtEdInputPointManager *, int status, const wchar_t *) {
        ended.push_back(status);
    };
    const int statuses[] = {Tavo::RTSTRING, 3, 5027, Tavo::RTNORMAL};
    // What the caller gets back, and what status() holds, differs from the loop's result in the
    // first entry alone: RTSTRING becomes RTKWORD.
    const int returned[] = {Tavo::RTKWORD, 3, 5027, Tavo::RTNORMAL};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(input->runRequestFrame(frame,
                                         [&](TavoCoreUserInteractionCtx &) { return statuses[i]; }),
                  returned[i]);
        EXPECT_EQ(input->status(), returned[i]);
    }
    // The status checks above hold without a manager; only the notification checks below depend on
    // one. Skipping returns from the test, so they must stay last.
    if (!context->document() || !context->document()->inputPointManager())
        GTEST_SKIP() << "the document has no input point manager";
    EXPECT_TRUE(begun);
    EXPECT_EQ(baseX, 2.0);
    // 0x20 for the base point plus 0x8 for limits that are not checked. The keyword list adds no
    // bit; it reaches the callback as its own argument.
    EXPECT_EQ(controls, 0x28u);
    EXPECT_EQ(keywords, L"Yes No _Yes No");
    // The end notification has its own translation, separate from the returned status: 3 is
    // returned as 3 but reported as RTKWORD, 5027 is returned unchanged but reported as RTFAILED,
    // and RTNORMAL is reported as 5100.
    EXPECT_EQ(ended, (std::vector<int>{Tavo::RTKWORD, Tavo::RTKWORD, Tavo::RTFAILED, 5100}));
}

TEST_F(TavoAcquireInputTest, ContextSettingsFollowTheRowOfEachKindOfRequest)
{
    // Flags that move every setting away from the context's default: 3D points, keywords, only
    // a first blank ends the input, no object snap, hover highlighting, no graphics update.
    const unsigned flags = 0x8u | 0x10u | 0x200000u | 0x8000000u | 0x20000000u | 0x40000000u;
    // For double, min() is the smallest positive normal value, not the most negative one. A
    // context given no range therefore has a low bound just above zero, unlike the requester's own
    // default of -1.7976931348623157e308.
    const double realMinimum = std::numeric_limits<double>::min();
    const double realMaximum = std::numeric_limits<double>::max();

    struct Case
    {
        const char *name;
        TavoAcquireInput::RequestKind kind;
        bool isGetPoint;
        int acquireType;
        bool ranges;
        bool getZ;
        bool anyBlank;
        bool hover;
        bool update;
        bool acceptKeyWord;
    };

    // All rows run with the same flags, so differences come from the kind of request. Keywords are
    // accepted for getPoint alone, though the flag is set for each row. The window request goes
    // its own way: any blank ends it, hovering is off and the update follows the frame. Z is asked
    // for by the point and window rows.
    const Case cases[] = {
            {"getPoint", TavoAcquireInput::kPointRequest, true, 1, false, true, false, true, false,
             true},
            {"distance", TavoAcquireInput::kPointRequest, false, 3, false, true, false, true, false,
             false},
            {"string", TavoAcquireInput::kStringRequest, false, 2, false, false, false, true, false,
             false},
            {"number", TavoAcquireInput::kNumberRequest, false, 0, true, false, false, true, false,
             false},
            {"window", TavoAcquireInput::kWindowRequest, false, 0, false, true, true, false, true,
             false},
            {"raw read", TavoAcquireInput::kRawRead, false, 0, false, false, false, true, false,
             false},
    };
    input->setRealRange(1.0, 2.0);
    input->setIntRange(-3, 4);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        input->setCtxFlags(flags);
        TavoAcquireInput::RequestFrame frame;
        frame.kind = c.kind;
        frame.isGetPoint = c.isGetPoint;
        frame.acquireType = c.acquireType;
        // The requester holds the ranges 1 to 2 and -3 to 4 in every row, but the number row alone
        // asks the frame to pass them on. The other rows must keep the context's own limits.
        frame.realRange = c.ranges;
        frame.intRange = c.ranges;
        frame.update = true; // the window request's argument wins over the flag
        TavoCoreUserInteractionCtx ctx(context);
        input->fillRequestContext(ctx, frame);
        EXPECT_EQ(ctx.isGetZ(), c.getZ);
        EXPECT_EQ(ctx.anyBlankTerminates(), c.anyBlank);
        EXPECT_TRUE(ctx.initialBlankTerminates());
        EXPECT_FALSE(ctx.isOsnapEnable());
        EXPECT_EQ(ctx.isHoverHLEnabled(), c.hover);
        EXPECT_EQ(ctx.doGraphicsUpdate(), c.update);
        EXPECT_EQ(ctx.getAcquireType(), c.acquireType);
        EXPECT_EQ(ctx.getAcceptKeyWord(), c.acceptKeyWord);
        // A string request takes this setting from ktedIsTextEval(), whatever it is at the time;
        // the other kinds leave it true.
        EXPECT_EQ(ctx.isTextEvalAsLisp(),
                  c.kind == TavoAcquireInput::kStringRequest ? ktedIsTextEval() : true);
        double realLow = 0.0;
        double realHigh = 0.0;
        std::int64_t intLow = 0;
        std::int64_t intHigh = 0;
        ctx.getInputRealRange(realLow, realHigh);
        ctx.getInputIntRange(intLow, intHigh);
        EXPECT_EQ(realLow, c.ranges ? 1.0 : realMinimum);
        EXPECT_EQ(realHigh, c.ranges ? 2.0 : realMaximum);
        EXPECT_EQ(intLow, c.ranges ? -3 : std::numeric_limits<std::int64_t>::min());
        EXPECT_EQ(intHigh, c.ranges ? 4 : std::numeric_limits<std::int64_t>::max());
    }
}

TEST_F(TavoAcquireInputTest, TranslucentStylesFromTheSystemVariables)
{
    AcquireVarScope area(L"SELECTIONAREA", 1);
    AcquireVarScope window(L"WINDOWAREACOLOR", 150);
    AcquireVarScope crossing(L"CROSSINGAREACOLOR", 3);
    AcquireVarScope opacity(L"SELECTIONAREAOPACITY", 40);
    ASSERT_NE(area.row, nullptr);
    ASSERT_NE(window.row, nullptr);
    // Each start value contradicts its expected result: the two false flags must turn true, the
    // true one false, and the equal colours must come out different. An output that was not
    // written would be noticed.
    bool on = false, flagA = false, flagB = true;
    std::uint32_t w = 1, c = 1, o = 1;
    getAlphaStyleBySysVar(on, w, c, o, flagA, flagB);
    EXPECT_TRUE(on);
    EXPECT_NE(w, c);
    EXPECT_EQ(o, 40u);
    EXPECT_TRUE(flagA);
    EXPECT_FALSE(flagB);

    // The static styles checked below are shared by all requesters, not part of this one, so the
    // values stay in force after the test's variable scopes have ended.
    input->_initAlphaWinStyle();
    EXPECT_EQ(*input->getAlphaWindowStyle(), AlphaWinStyle(true, w, c, 40, true, false));
    EXPECT_EQ(AlphaWinStyle::sEntitySelectWindowAutoStyle,
              AlphaWinStyle(true, w, c, 40, true, false));
    // The window style uses the window colour in both places and the crossing style the crossing
    // colour, so either looks the same whichever way the box is drawn. The automatic style keeps
    // both colours. The zoom style takes the crossing colour twice, and its last flag depends on
    // that colour being nonzero.
    EXPECT_EQ(AlphaWinStyle::sEntitySelectWindowStyle, AlphaWinStyle(true, w, w, 40, true, true));
    EXPECT_EQ(AlphaWinStyle::sEntitySelectCrossStyle, AlphaWinStyle(true, c, c, 40, false, false));
    EXPECT_EQ(AlphaWinStyle::sZoomSelectWindowStyle, AlphaWinStyle(true, c, c, 40, true, c != 0));
    EXPECT_EQ(AlphaWinStyle::sPlotSelectWindowStyle, AlphaWinStyle(true, w, c, 40, true, false));

    struct Case
    {
        int named;
        const AlphaWinStyle *style;
    };

    // The unnamed values 0 and 9 lie on either side of the range 1 to 4 and both must select the
    // automatic style.
    const Case cases[] = {
            {1, &AlphaWinStyle::sEntitySelectWindowStyle},
            {2, &AlphaWinStyle::sEntitySelectCrossStyle},
            {3, &AlphaWinStyle::sZoomSelectWindowStyle},
            {4, &AlphaWinStyle::sPlotSelectWindowStyle},
            {0, &AlphaWinStyle::sEntitySelectWindowAutoStyle},
            {9, &AlphaWinStyle::sEntitySelectWindowAutoStyle},
    };
    for (const Case &n : cases) {
        SCOPED_TRACE(n.named);
        input->setAlphaWindowStyle(TavoAcquireInput::NamedAlphaWindowStyle(n.named));
        EXPECT_EQ(*input->getAlphaWindowStyle(), *n.style);
    }
}

TEST_F(TavoAcquireInputTest, BasePointDrivesTheRubberBand)
{
    TavoUserInteraction *ui = context->userInteraction();
    // Kept away from the base point so that a rubber band starting at the last point would fail
    // the comparison.
    data->_currentLastX().lastPoint = KtGePoint3d(4.0, 4.0, 0.0);
    const double world[3] = {20.0, 5.0, 0.0};
    input->setWCSBasePoint(world);
    EXPECT_EQ(ui->rubberBand().basePoint(), KtGePoint3d(20.0, 5.0, 0.0));
    EXPECT_TRUE(ui->isRubberBandShown());
    input->resetBasePoint();
    EXPECT_FALSE(ui->isRubberBandShown());

    // With kNoRubberBand the base point is set but nothing is shown.
    input->setCtxFlags(input->ctxFlags() | TavoAcquireInput::kNoRubberBand);
    const double ucs[3] = {0.0, 0.0, 0.0};
    ASSERT_EQ(input->setUCSBasePoint(ucs), Tavo::RTNORMAL);
    EXPECT_FALSE(ui->isRubberBandShown());
    // The band's base point is in world coordinates: UCS x 0 arrives as 10. It is updated even
    // while the band is hidden, so hiding affects the display and not the stored point.
    EXPECT_EQ(ui->rubberBand().basePoint(), KtGePoint3d(10.0, 0.0, 0.0));
}

TEST_F(TavoAcquireInputTest, LastPointAndDistanceAfterAnAcceptedPoint)
{
    TavoUserInteraction *ui = context->userInteraction();

    struct Case
    {
        const char *name;
        std::uint32_t pointerKind;
        unsigned extraFlags;
        bool updated;
    };

    const Case cases[] = {
            {"left press", 2, 0, true},
            {"typed point", 0x10000000u, 0, true},
            {"pointer move", 1, 0, false},
            {"keep last values", 2, TavoAcquireInput::kKeepLastValues, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Takes back the flags of the previous row; without it kKeepLastValues or an old base
        // point could carry over into the next case.
        input->resetContext();
        data->_currentLastX().lastPoint = KtGePoint3d(0.0, 0.0, 0.0);
        // A distance can't be negative, so -1 still standing after the call means that nothing was
        // computed.
        data->_currentLastX().pointInputValue = -1.0;
        const double base[3] = {10.0, 0.0, 7.0};
        input->setWCSBasePoint(base);
        input->setCtxFlags(input->ctxFlags() | c.extraFlags);
        ui->setPointerKind(c.pointerKind);
        ui->setPoint(KtGePoint3d(3.0, 4.0, 7.0));
        input->_updateLastX();
        if (c.updated) {
            // The picked point (3, 4, 7) is in UCS and is stored in world coordinates, x becoming
            // 13. From the base point (10, 0, 7) that is 3 along x, 4 along y and 0 along z, hence
            // the distance 5.
            EXPECT_EQ(data->_currentLastX().lastPoint, KtGePoint3d(13.0, 4.0, 7.0));
            EXPECT_DOUBLE_EQ(data->_currentLastX().pointInputValue, 5.0);
        } else {
            EXPECT_EQ(data->_currentLastX().lastPoint, KtGePoint3d(0.0, 0.0, 0.0));
            EXPECT_EQ(data->_currentLastX().pointInputValue, -1.0);
        }
    }
    // Without 3D points the base point's z counts as 0.
    input->resetContext();
    input->setCtxFlags(input->ctxFlags() & ~unsigned(TavoAcquireInput::kAccept3dPoint));
    ui->setPointerKind(2);
    ui->setPoint(KtGePoint3d(3.0, 4.0, 12.0));
    data->_currentLastX().lastPoint = KtGePoint3d(10.0, 0.0, 0.0);
    input->_updateLastX();
    // The picked point is (13, 4, 12) in the world, and measured from (10, 0, 0) the distance is
    // the root of 9 + 16 + 144 = 169, which is 13. The picked z still counts in full; a starting z
    // of 7 would give about 7.07.
    EXPECT_DOUBLE_EQ(data->_currentLastX().pointInputValue, 13.0);
}

TEST_F(TavoAcquireInputTest, PointRequestsNeedAViewportAndPayloadsAreKept)
{
    int loops = 0;
    TavoAcquireInput::RequestFrame frame;
    graphics.viewport = nullptr;
    // The frame is left at its defaults and is refused for want of a viewport. The refusal is also
    // stored as the requester's status, so callers that look at status() later see the same
    // result.
    EXPECT_EQ(input->runRequestFrame(frame,
                                     [&](TavoCoreUserInteractionCtx &) {
                                         ++loops;
                                         return Tavo::RTNORMAL;
                                     }),
              Tavo::RTFAILED);
    EXPECT_EQ(input->status(), Tavo::RTFAILED);
    EXPECT_EQ(loops, 0);
    // A string request converts nothing and runs.
    frame.kind = TavoAcquireInput::kStringRequest;
    EXPECT_EQ(input->runRequestFrame(frame,
                                     [&](TavoCoreUserInteractionCtx &ctx) {
                                         ++loops;
                                         // This array ends with the lambda, so reading the
                                         // coordinate from the requester afterwards shows that the
                                         // values themselves were kept and not the address.
                                         const double pick[3] = {1.0, 2.0, 3.0};
                                         ctx.setPickedEntity(42);
                                         ctx.setPickedFlags(5);
                                         ctx.setPickedPoint(pick);
                                         return Tavo::RTENAME;
                                     }),
              Tavo::RTENAME);
    EXPECT_EQ(loops, 1);
    EXPECT_EQ(input->pickedEntity(), 42);
    EXPECT_EQ(input->pickedFlags(), 5);
    EXPECT_EQ(input->pickedPoint()[2], 3.0);
}

TEST_F(TavoAcquireInputTest, MotionPointsLeaveTheScreenAlone)
{
    TavoUserInteraction *ui = context->userInteraction();
    input->setCtxFlags(input->ctxFlags() | TavoAcquireInput::kReportMotion);
    input->setStatus(Tavo::RTNORMAL);
    ui->setPointerKind(1);
    input->_updateScreenDisplay();
    EXPECT_EQ(graphics.repairs, 0);
    ui->setPointerKind(2);
    // The press alone would allow the cleanup, so the unchanged count here is due to alpha
    // drawing. Turning it off again in the next step, with all else equal, brings the first
    // repair.
    graphics.alphaDrawing = true;
    input->_updateScreenDisplay();
    EXPECT_EQ(graphics.repairs, 0);
    graphics.alphaDrawing = false;
    input->_updateScreenDisplay();
    EXPECT_EQ(graphics.repairs, 1);
    // The temporary-tracking clone never cleans up.
    input->setTrackingClone(true);
    // Removes the motion flag so that being a tracking clone is the one reason left for the
    // cleanup not to run.
    input->setCtxFlags(input->ctxFlags() & ~unsigned(TavoAcquireInput::kReportMotion));
    input->_updateScreenDisplay();
    EXPECT_EQ(graphics.repairs, 1);
}

namespace {

// The requester's frame around a request on the document's command fiber.
class TavoAcquireInputFrameTest : public PvInputHarness
{};

} // namespace

TEST_F(TavoAcquireInputFrameTest, TypedTextEndsAStringRequestWithTheTransparentMarkerShown)
{
    int status = 0;
    std::wstring typed;
    // Set before the request starts, because the prompt is shown while start() runs.
    data->_transparentCommand = true;
    start([&] {
        TavoAcquireInput *input = requester();
        input->setPrompt(L"\nEnter color name:");
        TavoAcquireInput::RequestFrame frame;
        frame.kind = TavoAcquireInput::kStringRequest;
        frame.acquireType = 2;
        status = input->runRequestFrame(frame, [&](TavoCoreUserInteractionCtx &ctx) {
            wchar_t text[64] = {};
            const int rc = dispatcher()->getString(text, 64, &ctx);
            typed = text;
            // Reports accepted text as RTSTRING, the status that the frame turns into RTKWORD;
            // other results, such as a cancel, pass through as they are.
            return rc == Tavo::RTNORMAL ? int(Tavo::RTSTRING) : rc;
        });
    });
    // By now the request is waiting for input on its fiber and control is back in the test, so the
    // prompt can be checked before anything is typed.
    EXPECT_EQ(lastPrompt(), L"\n>>Enter color name:");
    type(L"red");
    enter();
    // The lambda writes status and typed by reference as it finishes, so they may be read only
    // once it has ended; a request still waiting stops the test here.
    ASSERT_TRUE(finished());
    EXPECT_EQ(typed, L"red");
    // Text that is no value comes back as a keyword; the stored prompt keeps its own text.
    EXPECT_EQ(status, Tavo::RTKWORD);
    EXPECT_EQ(requester()->status(), Tavo::RTKWORD);
    EXPECT_EQ(requester()->promptText(), L"\nEnter color name:");
    data->_transparentCommand = false;
}
