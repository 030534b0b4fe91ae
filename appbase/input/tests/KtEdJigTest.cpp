// The jigs and the drag-sequence class: status conversions, input controls, the callbacks the
// drag engine calls, and whole drags over a document of the test shell.

#include "KtEdJig.h"

#include "KtDbBlockTableRecord.h"
#include "KtDbLine.h"
#include "KtEdInputPointManager.h"
#include "KtRxClass.h"
#include "PvDbTestHost.h"
#include "PvSelectHarness.h"
#include "TavoDragger.h"
#include "TavoPromptStatus.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cwchar>
#include <functional>
#include <map>
#include <vector>

namespace {

// The selection graphics with a record of the short-term drawables and screen repairs.
class JigTestGraphics : public FakeSelectGraphics
{
public:
    // Files the list under a fresh handle and returns that handle. Handles count up from 1, so
    // none equals -1, the value the tests expect once nothing is on the screen.
    std::int64_t addShortTermGiDrawable(const std::vector<KtGiDrawable *> &drawables,
                                        ITavoProcInterrupter *interrupter, const KtGeMatrix3d *,
                                        const KtGsView *) override
    {
        shownSizes.push_back(int(drawables.size()));
        interrupters.push_back(interrupter);
        shown[next] = drawables;
        return next++;
    }

    void removeShortTermGiDrawable(std::int64_t handle) override { shown.erase(handle); }

    // Only a call without a rectangle is counted; a repair of a given rectangle leaves the counter
    // alone.
    void repairScreenRectC(const KtGsDCRect *rect) override
    {
        if (!rect)
            ++screenRepairs;
    }

    // The drawables still on the screen, by handle. An empty map after a drag shows that what was
    // added was also removed. The pointers are borrowed.
    std::map<std::int64_t, std::vector<KtGiDrawable *>> shown;
    // Unlike the map, the sizes and interrupters are kept after removal, so a test can still read
    // them when the drag is over.
    std::vector<int> shownSizes;
    std::vector<ITavoProcInterrupter *> interrupters;
    std::int64_t next = 1;
    int screenRepairs = 0;
};

// A jig that drags the end point of a line it owns; each sample asks for a point from the
// line's start, under the controls and keywords the test gives.
class JigTestLineJig : public KtEdJig
{
public:
    JigTestLineJig() : line(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0)) {}

    int sampler() override
    {
        // Runs before the request is made, so a test can act while the drag is active but not yet
        // waiting for this sample's input.
        if (inSampler)
            inSampler();
        setUserInputControls(controls);
        if (keywords)
            setKeywordList(keywords);
        // The base is the line's start, which update() leaves alone. The acquired point stays in
        // the member because update() reads it from there afterwards.
        const int status = acquirePoint(point, line.startPoint());
        statuses.push_back(status);
        return status;
    }

    bool update() override
    {
        ++updates;
        (void)line.setEndPoint(point);
        return true;
    }

    // The line is a member, so the pointer is good only as long as the jig lives and must not be
    // deleted. The cast is needed because the method is const but hands out a modifiable entity.
    KtDbEntity *entity() const override { return const_cast<KtDbLine *>(&line); }

    KtDbLine line;
    KtGePoint3d point;
    UserInputControls controls = UserInputControls(0);
    const wchar_t *keywords = nullptr;
    std::vector<int> statuses;
    int updates = 0;
    std::function<void()> inSampler;
};

// A drag-sequence whose sampler answers the statuses the test lists.
class JigTestScriptedDrag : public KtEdDrag
{
public:
    int sampler() override { return answer; }

    bool update() override { return updated; }

    KtArray<KtDbEntity *> entities() const override { return list; }

    // Stands in for a derived class that sets this member itself; drag() then takes its entities
    // from the list.
    void setMultiple(bool on) { m_multipleEntities = on; }

    int answer = 0;
    bool updated = true;
    // Borrowed pointers, null ones allowed; the entities must outlive the drag.
    KtArray<KtDbEntity *> list;
};

// The test's host for a scope, with the drawing as its working database.
class JigTestHostScope
{
public:
    // The current services are saved in the initializer, before the body installs m_host in their
    // place.
    explicit JigTestHostScope(KtDbDatabase *db) : m_saved(s_pServices)
    {
        m_host.setWorkingDatabase(db);
        (void)ktdbSetHostApplicationServices(&m_host);
    }

    // The order matters: the saved services go back first, then m_host lets go of the drawing, and
    // only after this body is m_host destroyed. The global pointer therefore never refers to a
    // dead host.
    ~JigTestHostScope()
    {
        (void)ktdbSetHostApplicationServices(m_saved);
        m_host.setWorkingDatabase(nullptr);
    }

    // A copy would restore the saved services a second time, at a moment of its own, so copying is
    // ruled out.
    JigTestHostScope(const JigTestHostScope &) = delete;
    JigTestHostScope &operator=(const JigTestHostScope &) = delete;

private:
    KtDbHostApplicationServices *m_saved;
    PvDbTestHost m_host;
};

} // namespace

class KtEdJigTest : public PvSelectHarness
{
public:
    void SetUp() override
    {
        PvSelectHarness::SetUp();
        // A fatal assertion in the base set-up leaves only that function, so its failure has to be
        // asked for before db() and doc are used.
        if (HasFatalFailure())
            return;
        jigGraphics.database = db();
        doc->view->graphics = &jigGraphics;
    }

    // Runs the jig's drag on the command fiber with the input that feed gives.
    int runDrag(const std::function<int()> &drag, const std::function<void()> &feed)
    {
        // No test expects 1000 from a drag, so this value in a failure message means that the drag
        // never returned.
        int result = 1000;
        // start() comes back while the drag waits for input, which is why the input can be fed
        // after it from the same function.
        start([&] { result = drag(); });
        feed();
        EXPECT_TRUE(finished());
        return result;
    }

    JigTestGraphics jigGraphics;
};

// Statuses from 0 to 4999 are numbers counted from zero and come out one higher, so 3 becomes 4,
// which keeps 0 free for a normal answer. Numbers outside the range, such as 5001 or -1, become
// other input, -3. The jig and the sequence differ in one row only: a scale number is -3 for the
// jig but -7 for the sequence.
TEST_F(KtEdJigTest, RequesterStatusesBecomeDragStatuses)
{
    KtEdImpJig imp(nullptr);
    KtEdDrag drag;

    struct Case
    {
        int status;
        int jig;
        int sequence;
    };

    const Case cases[] = {
            {0, 1, 1},
            {3, 4, 4},
            {4999, 5000, 5000},
            {Tavo::RTNONE, -1, -1},
            {Tavo::RTSTRING, -3, -3},
            {Tavo::RTCOREINPUT10, -17, -17},
            {Tavo::RTSCALENUMBER, -3, -7},
            {Tavo::RTNORMAL, 0, 0},
            {Tavo::RTCANCELLED, -4, -4},
            // A keyword answer with no keyword chosen is other input.
            {Tavo::RTKWORD, -3, -3},
            {5001, -3, -3},
            {-1, -3, -3},
            {-5001, -3, -3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.status);
        EXPECT_EQ(imp.rtCode2DragStat(c.status), c.jig);
        EXPECT_EQ(drag.rtCode2DragStat(c.status), c.sequence);
    }
}

TEST_F(KtEdJigTest, InputControlsSetTheirFlagsAndOnlyThreeAreReportedBack)
{
    KtEdJig jig;
    TavoAcquireInput &requester = jig.impJig()->requester();
    // The comparison is limited to these six flags, so other flags the requester may carry do not
    // disturb it.
    const unsigned controlled = TavoAcquireInput::kJigOrtho | TavoAcquireInput::kAcceptNull
                                | TavoAcquireInput::kNoZero | TavoAcquireInput::kNoNegative
                                | TavoAcquireInput::kAccept3dPoint | TavoAcquireInput::kAcceptText;

    struct Case
    {
        int controls;
        unsigned flags;
        // Of the controls given, only 0x1, 0x2 and 0x20 are read back: 0xFFFF sets the six flags,
        // yet 0x23 is reported.
        int reported;
    };

    const Case cases[] = {
            {0x80, TavoAcquireInput::kAccept3dPoint, 0},
            {0x1 | 0x2 | 0x20,
             TavoAcquireInput::kJigOrtho | TavoAcquireInput::kAcceptNull
                     | TavoAcquireInput::kNoZero,
             0x23},
            {0x40 | 0x800, TavoAcquireInput::kNoNegative | TavoAcquireInput::kAcceptText, 0},
            {0xFFFF, controlled, 0x23},
            {0, 0, 0},
    };
    // One jig goes through the rows in order, so a row also checks that the flags of the row
    // before are cleared. The last row, with no controls, must remove what 0xFFFF has set.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.controls);
        jig.setUserInputControls(KtEdJig::UserInputControls(c.controls));
        EXPECT_EQ(requester.ctxFlags() & controlled, c.flags);
        EXPECT_EQ(int(jig.userInputControls()), c.reported);
    }
}

// The callback's result is not the sampler's status. -4 tells the drag engine to end with the
// picked point, so a cancel from the sampler during a move has to become -5. A pick turns statuses
// 0, -3 and 5 into -4 and marks the drag as accepted, while null input, -1, passes unchanged and
// accepts nothing.
TEST_F(KtEdJigTest, SamplerCallbackEndsOnAPickAndMapsTheJigsStatus)
{
    KtGePoint3d point;
    EXPECT_EQ(KtEdImpJig::samplerCB(nullptr, point, nullptr), -2);
    EXPECT_EQ(KtEdImpJig::updaterCB(nullptr, nullptr), -2);
    EXPECT_EQ(KtEdDrag::samplerCB(nullptr, point, nullptr), -2);
    EXPECT_EQ(KtEdDrag::customRegenCB(nullptr, nullptr), -2);

    TavoUserInteraction *ui = context->userInteraction();

    struct Case
    {
        const char *name;
        std::uint32_t pointerKind;
        int sampler;
        // Matters for the sequence only: "no change", -6, becomes -8 while its interrupter is set;
        // the jig still answers -6.
        bool interrupted;
        int jig;
        int sequence;
    };

    const Case cases[] = {
            {"a move", 1, 0, false, 0, 0},
            {"a move, cancelled by the jig", 1, -4, false, -5, -5},
            {"a move, keyword 2", 1, 2, false, 2, 2},
            {"no change", 1, -6, false, -6, -6},
            {"no change while interrupted", 1, -6, true, -6, -8},
            {"a pick", 2, 0, false, -4, -4},
            {"a pick the jig calls other input", 2, -3, false, -4, -4},
            {"a typed point", 0x10000000, 5, false, -4, -4},
            {"a pick with null input", 2, -1, false, -1, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // New objects for each row, because acceptance lasts. If the earlier picks were still
        // remembered, the last row would find accepted() true where it expects false.
        JigTestScriptedDrag sequence;
        sequence.answer = c.sampler;
        sequence.interrupter().setInterrupted(c.interrupted);

        struct Answering : KtEdJig
        {
            int answer = 0;

            int sampler() override { return answer; }
        } jig;

        jig.answer = c.sampler;
        ui->setPointerKind(c.pointerKind);
        EXPECT_EQ(KtEdImpJig::samplerCB(jig.impJig(), point, nullptr), c.jig);
        EXPECT_EQ(KtEdDrag::samplerCB(&sequence, point, nullptr), c.sequence);
        // Kind 1 is a move and the other kinds in the table are picks or typed points. These
        // accept the drag unless the sampler answered null input.
        const bool picked = c.pointerKind != 1 && c.sampler != -1;
        EXPECT_EQ(jig.impJig()->accepted(), picked);
        EXPECT_EQ(sequence.accepted(), picked);
        // Once accepted, a normal sample ends the drag too.
        if (picked) {
            ui->setPointerKind(1);
            jig.answer = 0;
            sequence.answer = 0;
            EXPECT_EQ(KtEdImpJig::samplerCB(jig.impJig(), point, nullptr), -4);
            EXPECT_EQ(KtEdDrag::samplerCB(&sequence, point, nullptr), -4);
        }
    }
    ui->setPointerKind(0);
}

TEST_F(KtEdJigTest, UpdaterAndRegenerationCallbacks)
{
    const DragContext *anyContext = context->dragger();
    JigTestLineJig jig;
    // Repairs are compared with this starting count, so those made during set-up do not matter.
    const int repairs = jigGraphics.screenRepairs;
    EXPECT_EQ(KtEdImpJig::updaterCB(jig.impJig(), anyContext), 0);
    EXPECT_EQ(jigGraphics.screenRepairs, repairs + 1);

    // A jig without an update() of its own reports that nothing changed, which the callback turns
    // into -3.
    KtEdJig plain;
    EXPECT_EQ(KtEdImpJig::updaterCB(plain.impJig(), anyContext), -3);

    JigTestScriptedDrag sequence;
    EXPECT_EQ(KtEdDrag::updaterCB(&sequence, anyContext), 0);
    sequence.updated = false;
    EXPECT_EQ(KtEdDrag::updaterCB(&sequence, anyContext), -3);

    // The regeneration callback must clear the interrupter; left set, it would turn the next "no
    // change" sample into -8.
    sequence.interrupter().setInterrupted(true);
    EXPECT_EQ(KtEdDrag::customRegenCB(&sequence, anyContext), 0);
    EXPECT_FALSE(sequence.interrupter().isInterrupted());
    // Only one more repair since the line jig's update: the plain jig and the three sequence calls
    // add one between them.
    EXPECT_EQ(jigGraphics.screenRepairs, repairs + 2);
}

TEST_F(KtEdJigTest, APickedPointEndsTheDragWithTheEntityAtThePoint)
{
    JigTestLineJig jig;
    const int result = runDrag([&] { return jig.drag(); },
                               [&] {
                                   move(10, 10);
                                   move(20, 5);
                                   press(30, 4);
                               });
    EXPECT_EQ(result, 0);
    // Every sample was a point; the pick ended the drag with the final update, which sees it.
    ASSERT_GE(jig.statuses.size(), 3u);
    for (int status : jig.statuses)
        EXPECT_EQ(status, 0);
    // One update follows each sample, the one of the pick included. Without that last update the
    // line would stop at the move before, (20, 5), and not at (30, 4).
    EXPECT_EQ(jig.updates, int(jig.statuses.size()));
    EXPECT_TRUE(jig.line.endPoint().isEqualTo(KtGePoint3d(30, 4, 0)));
    // The line was shown alone without interrupter, and taken off the screen at the end.
    EXPECT_EQ(jigGraphics.shownSizes, (std::vector<int>{1}));
    // The jig passes no interrupter with its drawable; a sequence passes its own.
    EXPECT_EQ(jigGraphics.interrupters, (std::vector<ITavoProcInterrupter *>{nullptr}));
    EXPECT_TRUE(jigGraphics.shown.empty());
    EXPECT_EQ(jig.impJig()->shortGiDrawableHandle(), -1);
    // The entity got the drawing's current layer, colour and linetype.
    EXPECT_EQ(jig.line.layerId(), db()->clayer());
    EXPECT_EQ(jig.line.linetypeId(), db()->celtype());
    EXPECT_NE(jig.line.colorIndex(), 257);
}

TEST_F(KtEdJigTest, EscapeCancelsAndEnterWithNullAllowedAnswersNull)
{
    JigTestLineJig cancelled;
    // Escape ends the drag with -4, the same number that samplerCB gives for a pick; from drag()
    // it means cancelled, as a completed pick comes out as 0.
    EXPECT_EQ(runDrag([&] { return cancelled.drag(); },
                      [&] {
                          move(10, 10);
                          escape();
                      }),
              -4);
    EXPECT_TRUE(jigGraphics.shown.empty());

    JigTestLineJig empty;
    // Set before the drag starts, since the sampler hands the controls to the requester anew at
    // each sample.
    empty.controls = KtEdJig::kNullResponseAccepted;
    EXPECT_EQ(runDrag([&] { return empty.drag(); }, [&] { enter(); }), -1);
}

TEST_F(KtEdJigTest, AKeywordAtThePointRequestEndsTheDragWithItsNumber)
{
    JigTestLineJig jig;
    jig.keywords = L"Close Undo";
    const int result = runDrag([&] { return jig.drag(); },
                               [&] {
                                   move(5, 5);
                                   // "U" is enough to choose Undo, the second keyword. The
                                   // requester counts it as 1, and the conversion adds one, which
                                   // gives the 2 expected below.
                                   type(L"U\r");
                               });
    EXPECT_EQ(result, 2);
    EXPECT_EQ(jig.statuses.back(), 2);
    // The keywords made the requester take them.
    EXPECT_TRUE(jig.impJig()->requester().hasCtxFlag(TavoAcquireInput::kKeywords));
}

TEST_F(KtEdJigTest, ASecondDragDuringADragIsRefused)
{
    JigTestLineJig outer;
    JigTestLineJig inner;
    int innerResult = 1000;
    // The outer sampler runs many times, so the check for 1000 lets the inner drag be tried only
    // once. The inner drag must be refused with -4 without a single update, and the outer one must
    // still end normally with 0.
    outer.inSampler = [&] {
        if (innerResult == 1000)
            innerResult = inner.drag();
    };
    EXPECT_EQ(runDrag([&] { return outer.drag(); }, [&] { press(3, 3); }), 0);
    EXPECT_EQ(innerResult, -4);
    EXPECT_EQ(inner.updates, 0);
}

// These drags run directly and not on the command fiber, which works because they return before
// asking for input. Note the different answers: -1 for a jig without entity, -4 for a sequence
// with nothing in its list.
TEST_F(KtEdJigTest, NothingToDragAnswersAtOnce)
{
    // A jig without entity: null input.
    KtEdJig plain;
    EXPECT_EQ(plain.drag(), -1);

    // A sequence of several entities with an empty list, or only null ones: cancel.
    JigTestScriptedDrag several;
    several.setMultiple(true);
    EXPECT_EQ(several.drag(), -4);
    several.list.append(nullptr);
    EXPECT_EQ(several.drag(), -4);
    // The refusal comes before anything is put on the screen, so there is nothing to take off
    // again.
    EXPECT_TRUE(jigGraphics.shownSizes.empty());
}

TEST_F(KtEdJigTest, ASequenceDragsItsEntitiesAsOneDrawableWithItsInterrupter)
{
    KtDbLine first(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0));
    KtDbLine second(KtGePoint3d(0, 1, 0), KtGePoint3d(1, 1, 0));

    // Replaces the scripted answer with a real request. The point is dropped and update() just
    // answers true, so the lines stay where they are; the test is about how they are shown.
    struct Sequence : JigTestScriptedDrag
    {
        int sampler() override
        {
            KtGePoint3d point;
            return acquirePoint(point, KtGePoint3d(0, 0, 0));
        }
    } sequence;

    sequence.setMultiple(true);
    sequence.list.append(&first);
    // The null entry is skipped: three entries give one call with two drawables.
    sequence.list.append(nullptr);
    sequence.list.append(&second);
    EXPECT_EQ(runDrag([&] { return sequence.drag(); },
                      [&] {
                          move(4, 4);
                          press(5, 5);
                      }),
              0);
    EXPECT_EQ(jigGraphics.shownSizes, (std::vector<int>{2}));
    ASSERT_EQ(jigGraphics.interrupters.size(), 1u);
    EXPECT_EQ(jigGraphics.interrupters[0], &sequence.interrupter());
    EXPECT_EQ(first.layerId(), db()->clayer());
    // The handle is reached through a pointer here, and goes back to -1 when the drag ends, as the
    // jig's does.
    EXPECT_EQ(*sequence.getShortGiDrawableHandle(), -1);
}

TEST_F(KtEdJigTest, AcquireOperationsAddTheirFlagsBeforeAsking)
{
    // The flags are read while the request waits: a request restores them when it ends.
    KtEdInternalJig noBand(false);
    TavoAcquireInput &requester = noBand.impJig()->requester();
    const unsigned motionAndBand =
            TavoAcquireInput::kReportMotion | TavoAcquireInput::kNoRubberBand;

    // A point without base leaves the rubber band alone.
    requester.setCtxFlags(0);
    KtGePoint3d point;
    start([&] { (void)noBand.acquirePoint(point); });
    EXPECT_EQ(requester.ctxFlags() & motionAndBand, TavoAcquireInput::kReportMotion);
    escape();

    // With a base point the rubber band goes.
    requester.setCtxFlags(0);
    start([&] { (void)noBand.acquirePoint(point, KtGePoint3d(1, 1, 0)); });
    EXPECT_EQ(requester.ctxFlags() & motionAndBand, motionAndBand);
    escape();

    // A distance adds keywords when there are some, and the jig refuses negative values.
    noBand.setKeywordList(L"Both");
    requester.setCtxFlags(0);
    double distance = 0;
    start([&] { (void)noBand.acquireDist(distance); });
    const unsigned added =
            motionAndBand | TavoAcquireInput::kKeywords | TavoAcquireInput::kNoNegative;
    EXPECT_EQ(requester.ctxFlags() & added, added);
    escape();

    // The sequence adds no negative flag to a distance.
    KtEdDrag sequence(false);
    sequence.requester().setCtxFlags(0);
    start([&] { (void)sequence.acquireDist(distance); });
    // The negative flag is in the mask but not in the expected value, so the check fails if the
    // sequence sets it.
    EXPECT_EQ(sequence.requester().ctxFlags() & (motionAndBand | TavoAcquireInput::kNoNegative),
              motionAndBand);
    escape();
    EXPECT_TRUE(finished());
}

TEST_F(KtEdJigTest, APickedDistanceIsMeasuredFromTheBaseInThePlanUnless3dPointsAreKept)
{
    KtEdJig jig;
    double distance = 0;
    int status = 1000;
    // From (1, 1) to the pick at (4, 5) is 3 across and 4 up, so the distance is 5.
    start([&] { status = jig.acquireDist(distance, KtGePoint3d(1, 1, 0)); });
    press(4, 5);
    EXPECT_TRUE(finished());
    EXPECT_EQ(status, 0);
    EXPECT_DOUBLE_EQ(distance, 5.0);

    // A typed distance stays as typed.
    start([&] { status = jig.acquireDist(distance, KtGePoint3d(1, 1, 0)); });
    type(L"12\r");
    EXPECT_EQ(status, 0);
    EXPECT_DOUBLE_EQ(distance, 12.0);
}

TEST_F(KtEdJigTest, ATypedScaleFactorEndsTheSequencesRequestAsItsOwnStatus)
{
    KtEdDrag sequence;
    double x = 0;
    double y = 0;
    int status = 1000;
    start([&] { status = sequence.acquireScaleFactor(KtGePoint3d(1, 1, 0), x, y); });
    type(L"2.5\r");
    EXPECT_TRUE(finished());
    // -7 is no failure here: it tells the caller that a scale was typed, and x and y are filled
    // in. One typed number sets x, and y becomes 1 in place of its starting 0.
    EXPECT_EQ(status, -7);
    EXPECT_DOUBLE_EQ(x, 2.5);
    EXPECT_DOUBLE_EQ(y, 1.0);
}

TEST_F(KtEdJigTest, TheInputTextIsCopiedAndConverted)
{
    JigTestHostScope host(db());
    KtEdDrag sequence;
    // acquireString gets no size, so the caller must provide room for 2047 characters and the
    // terminator.
    wchar_t buffer[2048];
    EXPECT_EQ(sequence.acquireString(nullptr), -1);
    // 7 is a marker. A conversion that answers -10 must leave the caller's value as it was, so the
    // failing rows expect 7 again.
    double value = 7;
    // No text: nothing to convert.
    EXPECT_EQ(sequence.acquireDistFromInput(value), -10);

    TavoTextEditorBuffer *typed = input->textBuffer();

    struct Case
    {
        const wchar_t *text;
        int status;
        double distance;
        double angle; ///< in the drawing's decimal degrees
    };

    const Case cases[] = {
            {L"12.5", 0, 12.5, 12.5 * M_PI / 180.0}, {L"abc", -10, 7, 7}, {L"", -10, 7, 7}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
        std::wcscpy(typed->text, c.text);
        // The length counts the terminator: "12.5" has length 5, and an empty text has length 1.
        typed->length = int(std::wcslen(c.text)) + 1;
        EXPECT_EQ(sequence.acquireString(buffer), 0);
        EXPECT_STREQ(buffer, c.text);
        value = 7;
        EXPECT_EQ(sequence.acquireDistFromInput(value), c.status);
        EXPECT_DOUBLE_EQ(value, c.distance);
        value = 7;
        EXPECT_EQ(sequence.acquireAngleFromInput(value), c.status);
        EXPECT_DOUBLE_EQ(value, c.angle);
    }

    // Text longer than the buffer is cut at 2047 characters.
    std::wmemset(typed->text, L'x', TavoTextEditorBuffer::kCapacity - 1);
    // Fills the editor buffer to its last place, terminator included, so that the text exceeds
    // what acquireString copies.
    typed->text[TavoTextEditorBuffer::kCapacity - 1] = L'\0';
    typed->length = TavoTextEditorBuffer::kCapacity;
    EXPECT_EQ(sequence.acquireString(buffer), 0);
    EXPECT_EQ(std::wcslen(buffer), 2047u);
    // Empties the editor buffer again; length 1 stands for the terminator alone.
    typed->length = 1;
    typed->text[0] = L'\0';
}

TEST_F(KtEdJigTest, PromptAndKeywordsGoToTheRequester)
{
    KtEdJig jig;
    EXPECT_EQ(jig.dispPrompt(), nullptr);
    // The prompt is a format with arguments. The stored text is already formatted, and %ls takes a
    // wide string.
    jig.setDispPrompt(L"Point %d of %ls: ", 2, L"three");
    EXPECT_STREQ(jig.dispPrompt(), L"Point 2 of three: ");
    jig.setKeywordList(L"Close Undo");
    EXPECT_STREQ(jig.keywordList(), L"Close Undo");
    // From here on, the answers of the base classes when a derived class overrides nothing.
    EXPECT_EQ(jig.specialCursorType(), -1);
    EXPECT_EQ(jig.dimData(1.0), nullptr);
    EXPECT_EQ(jig.setDimValue(nullptr, 1.0), Tavo::eNotImplementedYet);
    EXPECT_EQ(KtEdDrag().entities().length(), 0);
}

TEST_F(KtEdJigTest, AppendAddsTheEntityToTheCurrentSpace)
{
    struct Appending : KtEdJig
    {
        // Created with new and not as a member, because append() puts the line into the drawing,
        // where it has to outlive the jig.
        KtDbLine *line = new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(5, 0, 0));

        KtDbEntity *entity() const override { return line; }
    } jig;

    JigTestHostScope host(db());
    const KtDbObjectId id = jig.append();
    ASSERT_FALSE(id.isNull());
    EXPECT_EQ(jig.line->objectId(), id);
    EXPECT_GT(jigGraphics.screenRepairs, 0);

    // With no entity to add, append() answers a null id.
    KtEdJig none;
    EXPECT_TRUE(none.append().isNull());
}

TEST_F(KtEdJigTest, RuntimeClassesOfTheJigAndTheMonitorImplementation)
{
    // The editor module registers the jig at start-up; this program has no editor module.
    if (!KtEdJig::desc()) {
        KtEdJig::rxInit();
        ktrxBuildClassHierarchy();
    }
    KtRxClass *jigClass = KtEdJig::desc();
    ASSERT_NE(jigClass, nullptr);
    // The run-time name differs from the C++ class name, so a search by name has to use this one.
    EXPECT_STREQ(jigClass->name(), L"AcEdJig");
    // The caller owns the object that create() returns. It comes as the base type, so cast() must
    // recognise it before the jig's own methods can be used.
    KtRxObject *made = jigClass->create();
    ASSERT_NE(made, nullptr);
    KtEdJig *jig = KtEdJig::cast(made);
    ASSERT_NE(jig, nullptr);
    EXPECT_NE(jig->impJig(), nullptr);
    // The implementation points back to the jig that owns it; the static callbacks receive only
    // the implementation and reach the jig's sampler through it.
    EXPECT_EQ(jig->impJig()->jig(), jig);
    delete made;

    // Registering a class twice answers the one registered.
    EXPECT_EQ(KtEdJig::rxInit(), jigClass);

    KtEdImpInputPointMonitor monitor;
    bool append = false;
    const wchar_t *tooltip = nullptr;
    const KtGePoint3d p;
    const KtArray<KtDbCustomOsnapMode *> modes;
    const KtArray<KtDbObjectId> ids;
    const KtArray<KtArray<KtDbObjectId>> nested;
    const KtArray<std::int64_t> markers;
    const KtArray<KtGeCurve3d *> paths;
    // The monitor implementation answers "not implemented" and leaves the append flag as it was,
    // even with null pointers and empty lists. Excluding entities from the osnap calculation, in
    // contrast, answers eOk.
    EXPECT_EQ(monitor.monitorInputPoint(append, tooltip, nullptr, nullptr, false, 0, p, p, p, p, p,
                                        0, modes, 0, modes, ids, nested, markers, ids, nested,
                                        markers, paths, p, nullptr),
              Tavo::eNotImplementedYet);
    EXPECT_FALSE(append);
    EXPECT_EQ(monitor.excludeFromOsnapCalculation(ids, 0), Tavo::eOk);
}
