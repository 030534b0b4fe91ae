/*
 * Runs the input point manager against fakes that write down what they are handed, and compares
 * those records with the expected order and values. The fixture puts recording graphics on a test
 * document's view, where the manager finds them as the active graphics. A cursor point goes to the
 * one filter first and then to the monitors, between the begin and the end of a fast draw;
 * requests and quiescent changes go to the reactors. Some fakes carry a hook that registers
 * another listener in the middle of a pass, because the manager's lists may grow while it walks
 * them.
 */
#include "KtEdInputPointManager.h"

#include "KtApDocument.h"
#include "KtDbImpDatabase.h"
#include "KtDbSystemInternals.h"
#include "KtEditorImp.h"
#include "KtGeLineSeg3d.h"
#include "PvSysvarTestSupport.h"
#include "PvTestDocShell.h"
#include "TavoActiveDocument.h"
#include "TavoDocContext.h"
#include "TavoDocData.h"
#include "TavoGraphics.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Graphics that write down what the manager asks of them.
class PvPointMgrGraphics : public TavoGraphics
{
public:
    // Flattens the call into one string with flags as 0 or 1, so "invalidate 1 0 1" means level 1,
    // not all viewports, with regeneration.
    void invalidate(int level, bool allViewports, bool regenerate) override
    {
        calls.push_back(L"invalidate " + std::to_wstring(level) + L" "
                        + std::to_wstring(allViewports) + L" " + std::to_wstring(regenerate));
    }

    KtGiViewportDraw *beginFastDraw(bool &gdiFlag, unsigned &drawMode) override
    {
        calls.push_back(L"begin");
        // Two values that the manager has to keep and give back to endFastDraw, which then records
        // "end 1 7". Any others would show that they were lost on the way.
        gdiFlag = true;
        drawMode = 7;
        // Never drawn through: the manager only hands it on.
        return reinterpret_cast<KtGiViewportDraw *>(&drawMarker);
    }

    void endFastDraw(bool gdiFlag, unsigned drawMode) override
    {
        calls.push_back(L"end " + std::to_wstring(gdiFlag) + L" " + std::to_wstring(drawMode));
    }

    // The same address that beginFastDraw returns, so that a test can tell whether a filter was
    // handed that very context. It is compared only and must not be used as an object.
    KtGiViewportDraw *drawContext() { return reinterpret_cast<KtGiViewportDraw *>(&drawMarker); }

    std::vector<std::wstring> calls;
    int drawMarker = 0;
};

// A filter with settable answers that writes down what it was handed.
class PvPointMgrFilter : public KtEdInputPointFilter
{
public:
    // Records its arguments first and answers afterwards, so the seen values are those the manager
    // passed in and not the filter's own replies.
    Tavo::ErrorStatus
    processInputPoint(bool &changedPoint, KtGePoint3d &newPoint, bool &showSnapGlyph,
                      bool &changedTooltip, const wchar_t *&newTooltip, bool &retry,
                      KtGiViewportDraw *drawContext, KtApDocument *document, bool pointComputed,
                      int history, const KtGePoint3d &lastPoint, const KtGePoint3d &,
                      const KtGePoint3d &, const KtGePoint3d &, const KtGePoint3d &, unsigned,
                      const KtArray<KtDbCustomOsnapMode *> &, unsigned osnapOverrides,
                      const KtArray<KtDbCustomOsnapMode *> &customOsnapOverrides,
                      const KtArray<KtDbObjectId> &, const KtArray<KtArray<KtDbObjectId>> &,
                      const KtArray<std::int64_t> &, const KtArray<KtDbObjectId> &,
                      const KtArray<KtArray<KtDbObjectId>> &, const KtArray<std::int64_t> &,
                      const KtArray<KtGeCurve3d *> &, const KtGePoint3d &computedPoint,
                      const wchar_t *tooltip) override
    {
        ++calls;
        seenHistory = history;
        seenDraw = drawContext;
        seenDocument = document;
        seenComputed = pointComputed;
        seenLast = lastPoint;
        seenComputedPoint = computedPoint;
        seenOverrides = osnapOverrides;
        seenCustomOverrides = customOsnapOverrides.length();
        seenTooltip = tooltip ? tooltip : L"<null>";
        // Read before the replacement below sets it, which shows whether the manager cleared the
        // flag left by the previous point.
        seenPointChanged = changedPoint;
        // Without a replacement both outputs stay untouched, so the manager's own starting values
        // decide the outcome.
        if (replace) {
            changedPoint = true;
            newPoint = replacement;
        }
        // Two different answers hide here: a null tooltipAnswer with setTooltip on asks for an
        // empty tooltip, while setTooltip off says nothing and leaves the earlier text in force.
        if (setTooltip) {
            changedTooltip = true;
            newTooltip = tooltipAnswer;
        }
        // Written at every call, unlike the point and the tooltip, so false is an explicit answer
        // here.
        showSnapGlyph = glyph;
        retry = askRetry;
        return Tavo::eOk;
    }

    // Answering with the filter itself means there is no successor, and the manager is then left
    // without a filter. A successor, when set, takes the place of the one revoked.
    KtEdInputPointFilter *revokeInputFilter(KtEdInputPointFilter *filter) override
    {
        return successor ? successor : filter;
    }

    bool replace = false;
    KtGePoint3d replacement;
    bool setTooltip = false;
    const wchar_t *tooltipAnswer = nullptr;
    bool glyph = false;
    bool askRetry = false;
    KtEdInputPointFilter *successor = nullptr;

    int calls = 0;
    // The seen fields start at values that the tests do not expect, such as -1 here and true for
    // seenPointChanged, so a filter that was never called cannot pass a check on them.
    int seenHistory = -1;
    KtGiViewportDraw *seenDraw = nullptr;
    KtApDocument *seenDocument = nullptr;
    bool seenComputed = false;
    bool seenPointChanged = true;
    KtGePoint3d seenLast;
    KtGePoint3d seenComputedPoint;
    unsigned seenOverrides = 0;
    int seenCustomOverrides = -1;
    std::wstring seenTooltip;
};

// A monitor that appends its text (when it has one) and writes down what it was handed.
class PvPointMgrMonitor : public KtEdInputPointMonitor
{
public:
    // Keeps the pointer and does not copy the text, so the text has to outlive the monitor; the
    // tests pass literals. Without a text the monitor only listens.
    explicit PvPointMgrMonitor(const wchar_t *text = nullptr) : m_text(text) {}

    Tavo::ErrorStatus
    monitorInputPoint(bool &appendToTooltip, const wchar_t *&additionalTooltip, KtGiViewportDraw *,
                      KtApDocument *, bool, int history, const KtGePoint3d &, const KtGePoint3d &,
                      const KtGePoint3d &, const KtGePoint3d &, const KtGePoint3d &, unsigned,
                      const KtArray<KtDbCustomOsnapMode *> &, unsigned,
                      const KtArray<KtDbCustomOsnapMode *> &, const KtArray<KtDbObjectId> &,
                      const KtArray<KtArray<KtDbObjectId>> &, const KtArray<std::int64_t> &,
                      const KtArray<KtDbObjectId> &, const KtArray<KtArray<KtDbObjectId>> &,
                      const KtArray<std::int64_t> &, const KtArray<KtGeCurve3d *> &,
                      const KtGePoint3d &, const wchar_t *tooltip) override
    {
        // Both records are made before the monitor adds anything, so they show the tooltip as it
        // was handed in.
        histories.push_back(history);
        tooltips.push_back(tooltip ? tooltip : L"<null>");
        if (m_text) {
            appendToTooltip = true;
            // A text of the monitor's own that is gone once it returns.
            m_scratch = m_text;
            additionalTooltip = m_scratch.c_str();
        }
        // Runs inside the manager's pass over the monitors, which lets a test change the list at
        // that moment.
        if (onCall)
            onCall();
        return Tavo::eOk;
    }

    std::vector<int> histories;
    std::vector<std::wstring> tooltips;
    std::function<void()> onCall;

private:
    const wchar_t *m_text;
    std::wstring m_scratch;
};

// A reactor that writes down every notification it hears.
class PvPointMgrReactor : public KtEdInputContextReactor
{
public:
    // The word "base" appears only when a base point was given, so the log tells a null base from
    // a real one.
    void beginGetPoint(const KtGePoint3d *base, const wchar_t *prompt, int flags,
                       const wchar_t *keywords) override
    {
        log(L"beginGetPoint " + std::wstring(base ? L"base " : L"") + text(prompt) + L" "
            + std::to_wstring(flags) + L" " + text(keywords));
    }

    void endGetPoint(Tavo::PromptStatus status, const KtGePoint3d &point,
                     const wchar_t *&keyword) override
    {
        // Only x is logged, cut to a whole number, which is enough to recognise the point.
        log(L"endGetPoint " + std::to_wstring(status) + L" " + std::to_wstring(int(point.x)) + L" "
            + text(keyword));
        keyword = L"changed"; // a reactor changing its copy changes nothing for the caller
    }

    void endGetInteger(Tavo::PromptStatus status, int &value, const wchar_t *&keyword) override
    {
        log(L"endGetInteger " + std::to_wstring(status) + L" " + std::to_wstring(value) + L" "
            + text(keyword));
        // Done after logging: were the integer shared, the next reactor would log -1 and the
        // caller's value would change.
        value = -1;
    }

    void endGetString(Tavo::PromptStatus status, const wchar_t *buffer) override
    {
        log(L"endGetString " + std::to_wstring(status) + L" " + text(buffer));
    }

    void beginSSGet(const wchar_t *prompt, int flags, const wchar_t *keywords, const wchar_t *modes,
                    const KtArray<KtGePoint3d> &points, const resbuf *filter) override
    {
        // The point list is logged by its length only, and the filter by a trailing word when
        // there is one.
        log(L"beginSSGet " + text(prompt) + L" " + std::to_wstring(flags) + L" " + text(keywords)
            + L" " + text(modes) + L" " + std::to_wstring(points.length())
            + (filter ? L" filter" : L""));
    }

    void endSSGet(Tavo::PromptStatus status, const KtArray<KtDbObjectId> &ids) override
    {
        log(L"endSSGet " + std::to_wstring(status) + L" " + std::to_wstring(ids.length()));
    }

    void beginQuiescentState() override { log(L"beginQuiescentState"); }

    void endQuiescentState() override { log(L"endQuiescentState"); }

    // The event is stored before the hook runs, so whatever the hook sets off is logged after it.
    void log(const std::wstring &event)
    {
        events.push_back(event);
        if (onEvent)
            onEvent();
    }

    static std::wstring text(const wchar_t *value) { return value ? value : L"<null>"; }

    std::vector<std::wstring> events;
    std::function<void()> onEvent;
};

// Logs shorter lines than the reactor, without flags, keywords or modes, so the two kinds of
// record are not interchangeable.
class PvPointMgrSSGetFilter : public KtEdSSGetFilter
{
public:
    void beginSSGet(const wchar_t *prompt, int, const wchar_t *, const wchar_t *,
                    const KtArray<KtGePoint3d> &points, const resbuf *filter) override
    {
        events.push_back(std::wstring(L"begin ") + (prompt ? prompt : L"<null>") + L" "
                         + std::to_wstring(points.length()) + (filter ? L" filter" : L""));
    }

    void endSSGet(Tavo::PromptStatus status, const KtArray<KtDbObjectId> &ids) override
    {
        events.push_back(L"end " + std::to_wstring(status) + L" " + std::to_wstring(ids.length()));
    }

    std::vector<std::wstring> events;
};

class PvPointMgrSubSelectFilter : public KtEdSubSelectFilter
{
public:
    Tavo::ErrorStatus subSelectClassList(KtArray<KtRxClass *> &classes) override
    {
        // The count tells a class list that was kept from one that was asked for again.
        ++asked;
        classes.append(KtRxObject::desc());
        return Tavo::eOk;
    }

    int asked = 0;
};

} // namespace

// Gives each test its own shell with one document. The recording graphics are hooked up in the
// constructor, so they are in place before the test body starts.
class KtEdInputPointManagerTest : public ::testing::Test
{
protected:
    KtEdInputPointManagerTest()
    {
        doc = shell.addDocument();
        doc->view->graphics = &graphics;
    }

    // Dereferences without a check; the first test below asserts that the document has a manager.
    KtEdImpInputPointManager &manager() { return *ktedInputPointManagerOf(doc->document()); }

    PvTestAppShell shell;
    PvTestDwgDoc *doc = nullptr;
    PvPointMgrGraphics graphics;
};

TEST_F(KtEdInputPointManagerTest, TheDocumentOwnsAManagerThatKnowsIt)
{
    ASSERT_NE(ktedInputPointManagerOf(doc->document()), nullptr);
    EXPECT_EQ(manager().document(), doc->document());
    // The current manager is the one of the active document, and the only document here is the
    // active one.
    EXPECT_EQ(ktedCurInputPointManager(), &manager());
    EXPECT_EQ(ktedInputPointManagerOf(nullptr), nullptr);
    // The other tests depend on this: if the active graphics were others, the recorded calls would
    // stay empty.
    ASSERT_EQ(GetActiveGraphics(), &graphics);
}

TEST_F(KtEdInputPointManagerTest, WithNothingRegisteredAPointTouchesNoGraphics)
{
    // With neither filter nor monitor the manager must not even open a fast draw, so an idle
    // cursor causes no drawing work.
    EXPECT_FALSE(manager().notifyInputPoint(0, nullptr));
    EXPECT_TRUE(graphics.calls.empty());

    // One monitor brackets the delivery with a fast draw of the active view.
    PvPointMgrMonitor monitor;
    ASSERT_EQ(manager().addPointMonitor(&monitor), Tavo::eOk);
    EXPECT_FALSE(manager().notifyInputPoint(0, nullptr));
    // The whole list is compared, so the order counts as well: the view is invalidated before the
    // draw begins, and the draw ends with the flag and mode it was given.
    EXPECT_EQ(graphics.calls,
              (std::vector<std::wstring>{L"invalidate 1 0 1", L"begin", L"end 1 7"}));
    EXPECT_EQ(monitor.histories.size(), 1u);
}

// Walks each kind of listener through null, first, repeated and unknown registrations. The lists
// answer eInvalidInput, eOk, eDuplicateKey and eInvalidKey, whereas the single filter slot has
// statuses of its own.
TEST_F(KtEdInputPointManagerTest, RegistrationStatuses)
{
    KtEdImpInputPointManager &m = manager();
    PvPointMgrFilter first;
    PvPointMgrFilter second;
    EXPECT_EQ(m.registerPointFilter(nullptr), Tavo::eInvalidInput);
    EXPECT_EQ(m.revokePointFilter(), Tavo::eNullObjectPointer);
    EXPECT_EQ(m.registerPointFilter(&first), Tavo::eOk);
    // There is one slot and it is not overwritten: the second registration is refused and the
    // first filter stays current.
    EXPECT_EQ(m.registerPointFilter(&second), Tavo::eIllegalReplacement);
    EXPECT_EQ(m.currentPointFilter(), &first);
    // A filter that names a successor hands over to it; one that answers itself leaves none.
    first.successor = &second;
    EXPECT_EQ(m.revokePointFilter(), Tavo::eOk);
    EXPECT_EQ(m.currentPointFilter(), &second);
    // The second filter names no successor and so answers with itself, which empties the slot.
    EXPECT_EQ(m.revokePointFilter(), Tavo::eOk);
    EXPECT_EQ(m.currentPointFilter(), nullptr);

    PvPointMgrMonitor a;
    PvPointMgrMonitor b;
    EXPECT_EQ(m.addPointMonitor(nullptr), Tavo::eInvalidInput);
    EXPECT_EQ(m.addPointMonitor(&a), Tavo::eOk);
    EXPECT_EQ(m.addPointMonitor(&a), Tavo::eDuplicateKey);
    // b was never added, so its removal fails and must leave a registered; the next removal proves
    // that it did.
    EXPECT_EQ(m.removePointMonitor(&b), Tavo::eInvalidKey);
    EXPECT_EQ(m.removePointMonitor(&a), Tavo::eOk);
    EXPECT_EQ(m.removePointMonitor(&a), Tavo::eInvalidKey);

    PvPointMgrReactor reactor;
    EXPECT_FALSE(m.isContextReactorsAdded());
    EXPECT_EQ(m.addInputContextReactor(nullptr), Tavo::eInvalidInput);
    EXPECT_EQ(m.addInputContextReactor(&reactor), Tavo::eOk);
    EXPECT_EQ(m.addInputContextReactor(&reactor), Tavo::eDuplicateKey);
    // The answer follows the list in both directions and is false again once the last reactor has
    // gone.
    EXPECT_TRUE(m.isContextReactorsAdded());
    EXPECT_EQ(m.removeInputContextReactor(&reactor), Tavo::eOk);
    EXPECT_EQ(m.removeInputContextReactor(&reactor), Tavo::eInvalidKey);
    EXPECT_FALSE(m.isContextReactorsAdded());

    PvPointMgrSSGetFilter ssget;
    EXPECT_EQ(m.addSSgetFilter(nullptr), Tavo::eInvalidInput);
    EXPECT_EQ(m.addSSgetFilter(&ssget), Tavo::eOk);
    EXPECT_EQ(m.addSSgetFilter(&ssget), Tavo::eDuplicateKey);
    EXPECT_EQ(m.removeSSgetFilter(&ssget), Tavo::eOk);
    EXPECT_EQ(m.removeSSgetFilter(&ssget), Tavo::eInvalidKey);

    EXPECT_EQ(addSSgetFilterInputContextReactor(doc->document(), &ssget), Tavo::eNotImplementedYet);
    EXPECT_EQ(removeSSgetFilterInputContextReactor(doc->document(), &ssget),
              Tavo::eNotImplementedYet);
    EXPECT_FALSE(m.mouseHasMoved());
}

TEST_F(KtEdInputPointManagerTest, CountersRiseAndFallInPairsAndNeverBelowZero)
{
    KtEdImpInputPointManager &m = manager();

    // Member function pointers let one loop test three pairs of methods. A null count marks the
    // pair whose level is not read, and the statuses alone must then show it.
    struct Counter
    {
        const char *name;
        Tavo::ErrorStatus (KtEdImpInputPointManager::*up)();
        Tavo::ErrorStatus (KtEdImpInputPointManager::*down)();
        int (KtEdImpInputPointManager::*count)() const;
    };

    const Counter counters[] = {
            {"cursor graphics", &KtEdImpInputPointManager::disableSystemCursorGraphics,
             &KtEdImpInputPointManager::enableSystemCursorGraphics,
             &KtEdImpInputPointManager::systemCursorDisableCount},
            {"forced pick", &KtEdImpInputPointManager::turnOnForcedPick,
             &KtEdImpInputPointManager::turnOffForcedPick,
             &KtEdImpInputPointManager::forcedPickCount},
            {"subentity window", &KtEdImpInputPointManager::turnOnSubentityWindowSelection,
             &KtEdImpInputPointManager::turnOffSubentityWindowSelection, nullptr},
    };
    for (const Counter &c : counters) {
        SCOPED_TRACE(c.name);
        // Lowering at zero is refused. After two raises two lowerings succeed, and a third is
        // refused again with the count still 0 and not -1, so a stray call cannot use up a later
        // raise.
        EXPECT_EQ((m.*c.down)(), Tavo::eInvalidContext);
        EXPECT_EQ((m.*c.up)(), Tavo::eOk);
        EXPECT_EQ((m.*c.up)(), Tavo::eOk);
        if (c.count) {
            EXPECT_EQ((m.*c.count)(), 2);
        }
        EXPECT_EQ((m.*c.down)(), Tavo::eOk);
        EXPECT_EQ((m.*c.down)(), Tavo::eOk);
        EXPECT_EQ((m.*c.down)(), Tavo::eInvalidContext);
        if (c.count) {
            EXPECT_EQ((m.*c.count)(), 0);
        }
    }
}

// Follows the history value over three points: before a filter exists, with one, and after it is
// revoked.
TEST_F(KtEdInputPointManagerTest, MonitorsSeeHistoryFourThenTheFilterBit)
{
    KtEdImpInputPointManager &m = manager();
    PvPointMgrMonitor monitor;
    PvPointMgrFilter filter;
    ASSERT_EQ(m.addPointMonitor(&monitor), Tavo::eOk);
    (void)m.notifyInputPoint(0, nullptr);
    ASSERT_EQ(m.registerPointFilter(&filter), Tavo::eOk);
    (void)m.notifyInputPoint(0, nullptr);
    // On the same point the monitor gets 0x804, which is 0x4 with 0x800 added, because it is told
    // after the filter.
    EXPECT_EQ(filter.seenHistory, 0x4); // the filter runs before the bit is set
    // The bit stays once a filter has run, also after it is revoked.
    ASSERT_EQ(m.revokePointFilter(), Tavo::eOk);
    (void)m.notifyInputPoint(0, nullptr);
    EXPECT_EQ(monitor.histories, (std::vector<int>{0x4, 0x804, 0x804}));
}

TEST_F(KtEdInputPointManagerTest, TheFilterIsHandedThePointAndMayReplaceIt)
{
    KtEdImpInputPointManager &m = manager();
    TavoDocData *data = GetTavoAppCtxActiveDocData();
    ASSERT_NE(data, nullptr);
    // The last point comes from the document's data and not from the manager, so it is planted
    // there for the filter to receive.
    data->_currentLastX().lastPoint = KtGePoint3d(1, 2, 3);
    m.description().setCursorPoint(KtGePoint3d(5, 6, 0));
    // Whatever was collected for the previous cursor position goes when a new one is set, even at
    // the same coordinates.
    m.description().apertureEntities.append(KtDbObjectId());
    m.description().setCursorPoint(KtGePoint3d(5, 6, 0));
    EXPECT_TRUE(m.description().apertureEntities.isEmpty());

    PvPointMgrFilter filter;
    filter.replace = true;
    filter.replacement = KtGePoint3d(9, 9, 0);
    filter.glyph = true;
    ASSERT_EQ(m.registerPointFilter(&filter), Tavo::eOk);
    KtArray<KtDbCustomOsnapMode *> custom;
    // A null entry will do, because the fake reads only the length of the list.
    custom.append(nullptr);
    // The answer is false although the filter replaced the point. The replacement has to be
    // fetched through isPointChanged and getNewPoint.
    EXPECT_FALSE(m.notifyInputPoint(0x20, &custom));
    EXPECT_EQ(filter.seenDraw, graphics.drawContext());
    EXPECT_EQ(filter.seenDocument, doc->document());
    EXPECT_TRUE(filter.seenComputed);
    EXPECT_EQ(filter.seenLast, KtGePoint3d(1, 2, 3));
    EXPECT_EQ(filter.seenComputedPoint, KtGePoint3d(5, 6, 0));
    // The standard overrides arrive as passed, 0x20, and the custom ones as a list of one. The
    // last point and the computed point are also kept apart, (1,2,3) against (5,6,0).
    EXPECT_EQ(filter.seenOverrides, 0x20u);
    EXPECT_EQ(filter.seenCustomOverrides, 1);
    EXPECT_FALSE(filter.seenPointChanged);
    EXPECT_TRUE(m.isPointChanged());
    EXPECT_EQ(m.getNewPoint(), KtGePoint3d(9, 9, 0));
    EXPECT_TRUE(m.description().showSnapGlyph);

    // The next point starts with the flag clear and no custom overrides; a retry answer reaches
    // nobody, since the monitors are not held back by it.
    filter.replace = false;
    filter.glyph = false;
    filter.askRetry = true;
    PvPointMgrMonitor monitor;
    ASSERT_EQ(m.addPointMonitor(&monitor), Tavo::eOk);
    EXPECT_FALSE(m.notifyInputPoint(0, nullptr));
    EXPECT_FALSE(filter.seenPointChanged);
    EXPECT_EQ(filter.seenCustomOverrides, 0);
    // With no replacement this time the flag drops, so a caller cannot take the earlier (9,9,0)
    // for the current point.
    EXPECT_FALSE(m.isPointChanged());
    EXPECT_FALSE(m.description().showSnapGlyph);
    EXPECT_EQ(monitor.histories.size(), 1u);
}

// Regression: the monitors' texts were appended to the tooltip at every cursor point, so it
// grew without end.
TEST_F(KtEdInputPointManagerTest, EachPointsTooltipStartsFromWhatTheFilterLeft)
{
    KtEdImpInputPointManager &m = manager();
    PvPointMgrMonitor a(L"A");
    PvPointMgrMonitor b(L"B");
    // Stands between the two speaking monitors to show that one without a text adds nothing and
    // does not break the order.
    PvPointMgrMonitor silent;
    ASSERT_EQ(m.addPointMonitor(&a), Tavo::eOk);
    ASSERT_EQ(m.addPointMonitor(&silent), Tavo::eOk);
    ASSERT_EQ(m.addPointMonitor(&b), Tavo::eOk);
    for (int i = 0; i < 3; ++i)
        (void)m.notifyInputPoint(0, nullptr);
    // Three points give "AB" and not "ABABAB", since the monitors' part is built anew at each
    // point.
    EXPECT_EQ(m.tooltip(), L"AB");
    // b gets null although a has already added "A": all monitors of a pass see the same text, and
    // none sees the additions of those before it.
    EXPECT_EQ(b.tooltips.back(), L"<null>"); // the text as the pass began

    PvPointMgrFilter filter;
    filter.setTooltip = true;
    filter.tooltipAnswer = L"F";
    ASSERT_EQ(m.registerPointFilter(&filter), Tavo::eOk);
    (void)m.notifyInputPoint(0, nullptr);
    filter.setTooltip = false; // keeps what it set
    (void)m.notifyInputPoint(0, nullptr);
    // The filter's "F" stays in front over a point where it said nothing, and the monitors' texts
    // follow in the order they were added.
    EXPECT_EQ(m.tooltip(), L"FAB");
    // The filter sees its own "F" and not the full "FAB" of the previous point, so it never gets
    // the monitors' texts back as its own.
    EXPECT_EQ(filter.seenTooltip, L"F");
    EXPECT_EQ(b.tooltips.back(), L"F");

    filter.setTooltip = true;
    filter.tooltipAnswer = nullptr; // empties it
    (void)m.notifyInputPoint(0, nullptr);
    // Null took the "F" away, and only the monitors' part is left.
    EXPECT_EQ(m.tooltip(), L"AB");
}

TEST_F(KtEdInputPointManagerTest, AMonitorAddedDuringThePassIsCalledInIt)
{
    KtEdImpInputPointManager &m = manager();
    PvPointMgrMonitor late(L"L");
    PvPointMgrMonitor first(L"1");
    // The list grows while the manager is walking it, so the walk must not rely on an end or an
    // iterator taken beforehand. The status is ignored because only the effect on the pass
    // matters.
    first.onCall = [&] { (void)m.addPointMonitor(&late); };
    ASSERT_EQ(m.addPointMonitor(&first), Tavo::eOk);
    (void)m.notifyInputPoint(0, nullptr);
    EXPECT_EQ(late.histories.size(), 1u);
    // The late monitor stands behind the one that added it, so its text comes second.
    EXPECT_EQ(m.tooltip(), L"1L");
}

TEST_F(KtEdInputPointManagerTest, ReactorsHearTheRequestsBeginAndEnd)
{
    KtEdImpInputPointManager &m = manager();
    PvPointMgrReactor first;
    // Two reactors are needed here: the first alters what it is given, and the second would show
    // it if the change were passed along.
    PvPointMgrReactor second;
    ASSERT_EQ(m.addInputContextReactor(&first), Tavo::eOk);
    ASSERT_EQ(m.addInputContextReactor(&second), Tavo::eOk);

    const KtGePoint3d base(1, 0, 0);
    m.notifyBeginGetPoint(&base, L"Specify point:", 0x8, L"Undo Close");
    const wchar_t *keyword = L"Undo";
    m.notifyEndGetPoint(Tavo::RTKWORD, KtGePoint3d(4, 0, 0), keyword);
    int value = 3;
    m.notifyEndGetInteger(Tavo::RTNORMAL, value, nullptr);
    m.notifyEndGetString(Tavo::RTNORMAL, L"text");
    // Must leave no line in either reactor's log; the expected list goes straight from the string
    // to the end of the selection.
    m.notifyBeginSSGetForFilters(); // reaches the ssget filters only
    KtArray<KtDbObjectId> ids;
    // A null id is enough, as only the length of 1 is logged.
    ids.append(KtDbObjectId());
    m.notifyEndSSGet(Tavo::RTNORMAL, ids);

    // Each reactor gets its own copy of the keyword and of the integer: the first one's changes
    // reach neither the second nor the caller.
    EXPECT_STREQ(keyword, L"Undo");
    // The reactors each set their integer to -1, and the caller still holds 3.
    EXPECT_EQ(value, 3);
    // The logged numbers are the prompt statuses: -5005 for RTKWORD and 5100 for RTNORMAL. The 4
    // after -5005 is the x of the point passed in.
    const std::vector<std::wstring> expected = {
            L"beginGetPoint base Specify point: 8 Undo Close",
            L"endGetPoint -5005 4 Undo",
            L"endGetInteger 5100 3 <null>",
            L"endGetString 5100 text",
            L"endSSGet 5100 1",
    };
    EXPECT_EQ(first.events, expected);
    EXPECT_EQ(second.events, expected);
}

TEST_F(KtEdInputPointManagerTest, QuiescentStateIsToldOncePerChange)
{
    KtEdImpInputPointManager &m = manager();
    PvPointMgrReactor reactor;
    PvPointMgrReactor late;
    ASSERT_EQ(m.addInputContextReactor(&reactor), Tavo::eOk);
    EXPECT_FALSE(m.isQuiescentState());
    m.endQuiescentState(); // not resting: nothing to end
    // Adds the second reactor while the first is still being told, so the pass has to reach an
    // entry that was not there when it started.
    reactor.onEvent = [&] { (void)m.addInputContextReactor(&late); };
    m.beginQuiescentState();
    // Cleared so that the later events do not try to add the reactor again.
    reactor.onEvent = nullptr;
    m.beginQuiescentState();
    EXPECT_TRUE(m.isQuiescentState());
    m.endQuiescentState();
    m.endQuiescentState();
    EXPECT_FALSE(m.isQuiescentState());
    // Goes past the state on purpose: the reactors hear a begin, yet isQuiescentState stays false,
    // so no end is owed for it.
    m.notifyBeginQuiescentState(); // tells the reactors, the flag untouched
    EXPECT_FALSE(m.isQuiescentState());
    // Six calls give three events: the first end, the second begin and the second end change
    // nothing and are not told.
    EXPECT_EQ(reactor.events,
              (std::vector<std::wstring>{L"beginQuiescentState", L"endQuiescentState",
                                         L"beginQuiescentState"}));
    // A reactor added while the others heard it hears it in the same pass.
    EXPECT_EQ(late.events.front(), L"beginQuiescentState");
}

TEST_F(KtEdInputPointManagerTest, SelectionFilters)
{
    KtEdImpInputPointManager &m = manager();
    PvPointMgrSSGetFilter ssget;
    ASSERT_EQ(m.addSSgetFilter(&ssget), Tavo::eOk);
    m.notifyBeginSSGetForFilters();
    KtArray<KtDbObjectId> ids;
    m.notifyEndSSGetForFilters(Tavo::RTNONE, ids);
    // This begin carries no prompt and no points, hence "<null>" and 0. The end passes on RTNONE,
    // logged as 5000, with an empty list.
    EXPECT_EQ(ssget.events, (std::vector<std::wstring>{L"begin <null> 0", L"end 5000 0"}));

    PvPointMgrSubSelectFilter sub;
    EXPECT_EQ(m.addSubSelectFilter(nullptr), Tavo::eInvalidInput);
    EXPECT_EQ(m.addSubSelectFilter(&sub), Tavo::eOk);
    // A repeated add succeeds here, unlike for the other listeners, but the filter is not asked
    // for its classes again.
    EXPECT_EQ(m.addSubSelectFilter(&sub), Tavo::eOk);
    EXPECT_EQ(sub.asked, 1);
    EXPECT_EQ(m.removeSubSelectFilter(&sub), Tavo::eOk);
    // Removing it twice is no error either, so callers of this pair cannot learn from the status
    // whether the filter was registered.
    EXPECT_EQ(m.removeSubSelectFilter(&sub), Tavo::eOk);
    ASSERT_NE(m.subSelectClasses(&sub), nullptr);
    // The class list outlives the removal and still holds the one class from the single time the
    // filter was asked.
    EXPECT_EQ(m.subSelectClasses(&sub)->length(), 1);
}

TEST(KtEdInputPointDescription, ResetClearsThePointAndDeletesTheAlignmentPaths)
{
    KtEdInputPointDescription description;
    // One call sets the raw and the computed point alike and marks the point as computed.
    description.setCursorPoint(KtGePoint3d(1, 2, 3));
    EXPECT_TRUE(description.pointComputed);
    EXPECT_EQ(description.rawPoint, KtGePoint3d(1, 2, 3));
    EXPECT_EQ(description.computedPoint, KtGePoint3d(1, 2, 3));
    description.history = 0x804;
    description.retry = true;
    description.keyPointEntities.append(KtDbObjectId());
    // The description takes the curve over and deletes it in reset, so it must come from new and
    // must not be deleted or kept by the caller.
    description.alignmentPaths.append(new KtGeLineSeg3d);
    description.reset();
    EXPECT_FALSE(description.pointComputed);
    EXPECT_FALSE(description.retry);
    EXPECT_EQ(description.history, 0);
    EXPECT_TRUE(description.keyPointEntities.isEmpty());
    EXPECT_TRUE(description.alignmentPaths.isEmpty());
    // Curves still held when it goes away are deleted with it (the leak checker watches).
    description.alignmentPaths.append(new KtGeLineSeg3d);
}

TEST(KtEdImpInputPointManager, TheReplacementPointIsCarriedIntoTheUcsAsAPoint)
{
    PvSysvarTestDrawing drawing;
    KtDbHeaderVar &header = KtDbSystemInternals::getImpDatabase(drawing.database())->headerVar();
    // Moves the UCS origin so that the world and the UCS coordinates of one point differ; with the
    // origin at zero the test could not tell them apart.
    ASSERT_EQ(header.setUcsorg(KtGePoint3d(10, 0, 0)), Tavo::eOk);

    // A manager of no document, with no graphics: the filter still runs.
    KtEdImpInputPointManager manager;
    PvPointMgrFilter filter;
    filter.replace = true;
    filter.replacement = KtGePoint3d(15, 2, 0);
    ASSERT_EQ(manager.registerPointFilter(&filter), Tavo::eOk);
    EXPECT_FALSE(manager.notifyInputPoint(0, nullptr));
    // No graphics means no fast draw to open, and the filter receives a null draw context, which
    // it has to be ready for.
    EXPECT_EQ(filter.seenDraw, nullptr);
    EXPECT_EQ(manager.getNewPoint(), KtGePoint3d(15, 2, 0));
    // The origin is subtracted, 15 - 10 = 5. Carried over as a vector, the value would ignore the
    // origin and stay (15,2,0).
    EXPECT_EQ(manager.getUcsNewPoint(), KtGePoint3d(5, 2, 0));
}
