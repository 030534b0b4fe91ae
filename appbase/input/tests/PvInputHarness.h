// The scripted input harness of the input tests: a document of the test shell whose input object
// is the user-input module's, a fake graphics with an identity viewport in its view, a request run
// on the document's command fiber, records posted as the shell posts them, and the command line
// read back.
//
//   TEST_F(PvInputHarness, Example)
//   {
//       wchar_t text[10] = {};
//       int status = 0;
//       start([&] {
//           TavoCoreUserInteractionCtx request(context);
//           status = dispatcher()->getString(text, 10, &request);
//       });
//       type(L"abc");
//       enter();
//       ASSERT_TRUE(finished());
//       EXPECT_EQ(status, 5100);
//       EXPECT_NE(takeCommandLine().find(L"abc"), std::wstring::npos);
//   }
#pragma once

#include "ITavoCoreUserIO.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGsView.h"
#include "PvProgramPaths.h"
#include "PvSysvarAccess.h"
#include "PvSysvarTestSupport.h"
#include "PvSysvarValue.h"
#include "PvTestDocShell.h"
#include "PvTestFiberDocument.h"
#include "TavoCmdLineDataSrc.h"
#include "TavoCoreUserInteractionCtx.h"
#include "TavoDocContext.h"
#include "TavoDocData.h"
#include "TavoDocDataContext.h"
#include "TavoGraphics.h"
#include "TavoResourceManager.h"
#include "TavoRuntimeContext.h"
#include "TavoUserInteraction.h"
#include "TavoViewport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

/// The view of the fake graphics: it only stands for a view.
class FakeGsView : public KtGsView
{};

/// A viewport without GS view whose UCS is the world.
class PvWorldUcsViewport : public TavoViewport
{
public:
    PvWorldUcsViewport()
    {
        (void)shallowSetUCS(KtGePoint3d::kOrigin, KtGeVector3d::kXAxis, KtGeVector3d::kYAxis,
                            KtGeVector3d::kZAxis);
    }
};

/// Graphics of a view that does not snap: no object-snap, auto-snap or grid-snap manager, so
/// that a picked point stays where it was picked. A test graphics that snaps answers managers of
/// its own.
class PvNoSnapGraphics : public TavoGraphics
{
public:
    TavoOSnapManager *osnapManager() const override { return nullptr; }

    TavoAutoSnapManager *autoSnapManager() const override { return nullptr; }

    TavoGridSnapManager *gridSnapManager() const override { return nullptr; }
};

/// The graphics of the harness's view: one view of width × height pixels whose viewport converts
/// every coordinate as it is (screen pixels are drawing units, the UCS is the WCS), a settable
/// cursor type, translucent-window and view state, and a record of what the input layer asked.
/// A test sets the public fields; subclasses override what they need beyond them.
class FakeGraphics : public PvNoSnapGraphics
{
public:
    // The view.
    KtGsView *activeGsView() const override
    {
        return hasView ? const_cast<FakeGsView *>(&view) : nullptr;
    }

    TavoViewport *activeTavoViewport() const override
    {
        return hasViewport ? const_cast<PvWorldUcsViewport *>(&viewport) : nullptr;
    }

    bool isPaperSpaceView(const KtGsView *) const override { return paperSpace; }

    bool isActiveViewPerspective() const override { return perspective; }

    KtGsView *getGsViewByScreenPoint(int x, int y) const override
    {
        if (viewUnderPointer)
            return viewUnderPointer;
        const bool inside = x >= 0 && y >= 0 && x <= width && y <= height;
        return inside ? activeGsView() : nullptr;
    }

    void activateGsView(KtGsView *activated) override { activations.push_back(activated); }

    void saveLastActiveViewport(KtGsView *saved) override { lastActiveViewport = saved; }

    KtGePoint2d screenToView(const KtGsView *, int x, int y, bool &inside) const override
    {
        const int cx = std::max(0, std::min(x, width));
        const int cy = std::max(0, std::min(y, height));
        inside = cx == x && cy == y;
        return KtGePoint2d(double(cx), double(cy));
    }

    void viewToScreen(const KtGsView *, const KtGePoint2d &point, int &x, int &y) const override
    {
        x = int(std::lround(point.x));
        y = int(std::lround(point.y));
    }

    bool isViewLocked(const KtGsView *) const override { return locked; }

    int viewingSpaceId(const KtGsView *which) const override
    {
        if (!which)
            return -1;
        return which == activeGsView() && paperSpace ? 1 : 0;
    }

    bool isFloatingVp(const KtGsView *which) const override
    {
        return which && which != activeGsView() && floatingViewport;
    }

    TavoViewport *viewportOfView(const KtGsView *which) const override
    {
        return which ? activeTavoViewport() : nullptr;
    }

    int snapMode(const KtGsView *) const override { return snapModeOn; }

    double snapAngle(const KtGsView *) const override { return snapAngleRadians; }

    bool isPerspectiveView(const KtGsView *) const override { return perspective; }

    // The cursor and the translucent window.
    std::uint32_t cursorType() const override { return cursor; }

    void setCursorType(std::uint32_t type) override
    {
        cursor = type;
        cursorTypesSet.push_back(type);
    }

    bool isAlphaDrawing() const override { return alphaDrawing; }

    bool beginWindowAlpha(const KtGePoint3d &corner) override
    {
        alphaDrawing = true;
        windowCorner = corner;
        ++windowBegins;
        return true;
    }

    void updateAlphaWndOppositeCornerPoint(int x, int y) override
    {
        windowMoves.push_back(KtGePoint2d(double(x), double(y)));
    }

    void endWindowAlpha() override
    {
        alphaDrawing = false;
        ++windowEnds;
    }

    void drawCursor() override { ++cursorDraws; }

    void updateCursorDisplay(int x, int y) override { cursorMoves.push_back({x, y, true}); }

    void updateCursorPosition(int x, int y) override { cursorMoves.push_back({x, y, false}); }

    // Repairs, short-term drawables and highlighting.
    void repairScreenRect(const KtGsDCRect *rect) override
    {
        if (!rect)
            ++repairs;
    }

    int addShortTermDrawable(ITavoShortTermDrawable *drawable) override
    {
        drawables.push_back(drawable);
        return int(drawables.size());
    }

    int removeShortTermDrawable(ITavoShortTermDrawable *drawable) override
    {
        const int before = int(drawables.size());
        drawables.erase(std::remove(drawables.begin(), drawables.end(), drawable), drawables.end());
        return before;
    }

    void hoverHLProc(int x, int y, bool cycling, bool enabled) override
    {
        hovers.push_back({x, y, cycling, enabled});
    }

    struct CursorMove
    {
        int x;
        int y;
        bool redrawn; ///< updateCursorDisplay rather than updateCursorPosition
    };

    struct Hover
    {
        int x;
        int y;
        bool cycling;
        bool enabled;
    };

    FakeGsView view;
    PvWorldUcsViewport viewport;
    bool hasView = true;
    bool hasViewport = true;
    /// The view's size in pixels; positions beyond it are outside.
    int width = 1000;
    int height = 1000;
    /// What getGsViewByScreenPoint answers when set (another view: a floating viewport).
    KtGsView *viewUnderPointer = nullptr;
    bool paperSpace = false;
    bool floatingViewport = false;
    bool perspective = false;
    bool locked = false;
    int snapModeOn = 0;
    double snapAngleRadians = 0.0;
    std::uint32_t cursor = 1;
    bool alphaDrawing = false;

    std::vector<std::uint32_t> cursorTypesSet;
    KtGePoint3d windowCorner;
    int windowBegins = 0;
    int windowEnds = 0;
    std::vector<KtGePoint2d> windowMoves;
    int cursorDraws = 0;
    std::vector<CursorMove> cursorMoves;
    int repairs = 0;
    std::vector<ITavoShortTermDrawable *> drawables;
    std::vector<Hover> hovers;
    std::vector<KtGsView *> activations;
    KtGsView *lastActiveViewport = nullptr;
};

/// A document of the test shell, active, with a drawing, the user-input module's input object
/// and a FakeGraphics in its view. A request given to start runs on the document's command
/// fiber until it waits for input; each record posted then lets the fiber read it.
class PvInputHarness : public ::testing::Test
{
public:
    void SetUp() override
    {
        ASSERT_TRUE(sysvars.started);
        ASSERT_TRUE(module.loaded());
        ASSERT_TRUE(shell.fibers);
        // As the application does at start-up, the string module is current, on this fiber and
        // on the document's.
        ASSERT_NE(stringModule(), nullptr);
        m_stringsPushed = SetCurrentResourceModule(stringModule());
        doc = pvTestAddDrawingDocument(shell, &module, &graphics, drawing.database());
        context = doc->GetTavoDocContext();
        ASSERT_NE(context, nullptr);
        data = ktedDocDataByDocContext(context);
        ASSERT_NE(data, nullptr);
        input = context->coreUserIO();
        ASSERT_NE(input, nullptr);
        runtime = context->tavoRuntimeContext();
        ASSERT_NE(runtime, nullptr);

        pvTestSetFiberHooks(runtime);

        current() = this;
        m_formerBody = tavoSetCommandLoopBody(&PvInputHarness::fiberLoop);
        // The fiber starts and waits for its first request.
        runtime->createDocRuntimeContext();
        runtime->switchBackFromAppContext();
        ASSERT_TRUE(IsInApplicationContext());
    }

    void TearDown() override
    {
        pvTestCloseFiberDocuments(shell);
        tavoSetCommandLoopBody(m_formerBody);
        current() = nullptr;
        if (m_stringsPushed)
            (void)RestorePreviousResource();
        for (auto &pinned : m_pinned)
            pinned.first->storage = pinned.second.former;
        m_pinned.clear();
    }

    // ---- Requests ---------------------------------------------------------------------------

    /// Runs request on the document's command fiber until it waits for input or ends.
    void start(std::function<void()> request)
    {
        m_job = std::move(request);
        m_finished = false;
        resume();
    }

    /// Whether the request given to start has ended.
    bool finished() const { return m_finished; }

    /// Starts request and feeds it text typed key by key (see type); whether it ended.
    bool run(std::function<void()> request, const std::wstring &keys = std::wstring())
    {
        start(std::move(request));
        if (!keys.empty())
            type(keys);
        return finished();
    }

    /// Lets the fiber read what was posted; control comes back when it waits again.
    void resume()
    {
        runtime->switchBackFromAppContext();
        EXPECT_TRUE(IsInApplicationContext());
    }

    // ---- Records, as the shell posts them ---------------------------------------------------

    /// Posts one record and lets the fiber read it.
    void post(const TavoCoreUIO::InputEvent &record)
    {
        ASSERT_TRUE(input->postInputRecord(&record));
        resume();
    }

    /// Types each character as a key record with the modifiers (0x3 Shift, 0xC Control, 0x10
    /// Alt): "\r" is Enter, "\x1b" Escape, "\b" Backspace. All keys are queued before the fiber
    /// reads them.
    void type(const std::wstring &keys, std::uint16_t modifiers = 0)
    {
        for (wchar_t c : keys) {
            TavoCoreUIO::InputEvent key;
            key.kind = TavoCoreUIO::kTypedKey;
            key.value = c;
            key.modifiers = modifiers;
            ASSERT_TRUE(input->postInputRecord(&key));
        }
        resume();
    }

    void enter() { type(L"\r"); }

    void escape() { type(L"\x1b"); }

    void space() { type(L" "); }

    void shiftSpace() { type(L" ", 0x3); }

    /// Queues text of a record kind (kMenuText, kScriptText, ...) read one character at a time,
    /// and optionally the key that ends it (read as a line-complete event).
    void postText(std::int32_t kind, const std::wstring &text, int endKey = 0)
    {
        TavoCoreUIO::InputEvent record;
        record.kind = kind;
        ASSERT_TRUE(input->postInputText(&record, text.c_str(), int(text.size())));
        if (endKey != 0) {
            record.value = endKey;
            ASSERT_TRUE(input->postKeyAfterText(&record));
        }
        resume();
    }

    /// A pointer record of kind (1 move, 2 left press, 3 release, 10 left double-click, 12
    /// right double-click, 4 and 5 the input object's own) at the screen position.
    void pointer(std::int32_t kind, int x, int y, std::uint16_t modifiers = 0)
    {
        TavoCoreUIO::InputEvent record;
        record.kind = kind;
        record.x = x;
        record.y = y;
        record.modifiers = modifiers;
        post(record);
    }

    void move(int x, int y, std::uint16_t modifiers = 0)
    {
        pointer(TavoCoreUIO::kPointerMove, x, y, modifiers);
    }

    void press(int x, int y, std::uint16_t modifiers = 0)
    {
        pointer(TavoCoreUIO::kPointerPress, x, y, modifiers);
    }

    void release(int x, int y, std::uint16_t modifiers = 0)
    {
        pointer(TavoCoreUIO::kPointerRelease, x, y, modifiers);
    }

    void doubleClick(int x, int y, std::uint16_t modifiers = 0)
    {
        pointer(TavoCoreUIO::kPointerDoubleClick, x, y, modifiers);
    }

    /// A caret record: kind 16 selects from first to second, 32 left, 48 right, 64 start, 80 end.
    void caret(int kind, int first = 0, int second = 0)
    {
        TavoCoreUIO::InputEvent record;
        record.kind = TavoCoreUIO::kCaretMove;
        record.value = kind;
        record.x = first;
        record.y = second;
        post(record);
    }

    // ---- What the command line shows ---------------------------------------------------------

    TavoUserInteraction *dispatcher() { return context->userInteraction(); }

    TavoAcquireInput *requester() { return context->acquireInput(); }

    TavoCmdLineDataSrc *commandLine() { return context->tavoDocDataContext()->cmdLineDataSrc(); }

    /// The history lines, each followed by a line feed.
    std::wstring history()
    {
        TavoCmdLineDataSrc *source = commandLine();
        std::wstring text;
        for (int i = 0; i < source->NumberOfHistoryLines(false); ++i) {
            TavoCmdLine *line = source->GetSingalLineAt(i, false);
            text += line ? line->GetText() : L"";
            text += L"\n";
        }
        return text;
    }

    /// The prompt of the edit line and the text typed after it.
    std::wstring prompt() { return commandLine()->EditorLine()->GetPrompText(); }

    std::wstring editText() { return commandLine()->EditorLine()->GetUserText(); }

    /// The last prompt the command line recorded.
    std::wstring lastPrompt()
    {
        const wchar_t *text = commandLine()->GetLastPrompt();
        return text ? text : L"";
    }

    /// Everything the command line shows (history, then prompt and typed text), and empties it.
    std::wstring takeCommandLine()
    {
        const std::wstring text = history() + prompt() + editText();
        TavoCmdLineDataSrc *source = commandLine();
        source->ClearHistory();
        (void)source->EditorLine()->reset(nullptr);
        return text;
    }

    /// The keyboard text of the input object.
    std::wstring keyboardText() { return input->textBuffer()->text; }

    // ---- System variables --------------------------------------------------------------------

    /// Gives the short variable name a home holding value for the test (for variables kept in
    /// storage rather than computed); false for an unknown name.
    bool pinShort(const wchar_t *name, short value)
    {
        PvSysvarLink *row = tavoFindSysvar(name);
        if (!row)
            return false;
        auto found = m_pinned.find(row);
        if (found == m_pinned.end())
            found = m_pinned.emplace(row, Pinned{row->storage, std::make_unique<short>()}).first;
        *found->second.value = value;
        row->storage = found->second.value.get();
        return true;
    }

    // Built before the shell and taken down after it.
    PvSysvarMapsScope sysvars;
    PvTestLoadedCoreUIOModule module;
    PvSysvarTestDrawing drawing;
    FakeGraphics graphics;
    PvTestAppShell shell;
    PvTestDwgDoc *doc = nullptr;
    TavoDocContext *context = nullptr;
    TavoDocData *data = nullptr;
    ITavoCoreUserIO *input = nullptr;
    TavoWin32RuntimeContext *runtime = nullptr;

private:
    struct Pinned
    {
        void *former;
        std::unique_ptr<short> value;
    };

    static PvInputHarness *&current()
    {
        static PvInputHarness *harness = nullptr;
        return harness;
    }

    static HINSTANCE stringModule()
    {
        static const HINSTANCE strings = loadResourceDll(L"MORVARes.dll");
        return strings;
    }

    // The document fiber: runs each request it is given, then waits for the next.
    static void fiberLoop(TavoWin32RuntimeContext *fiber)
    {
        (void)SetCurrentResourceModule(stringModule());
        for (;;) {
            PvInputHarness *harness = current();
            if (harness && harness->m_job) {
                std::function<void()> job = std::move(harness->m_job);
                harness->m_job = nullptr;
                job();
                harness->m_finished = true;
            }
            fiber->switchToAppContext();
        }
    }

    std::function<void()> m_job;
    bool m_finished = false;
    TavoCommandLoopBody m_formerBody = nullptr;
    bool m_stringsPushed = false;
    std::map<PvSysvarLink *, Pinned> m_pinned;
};
