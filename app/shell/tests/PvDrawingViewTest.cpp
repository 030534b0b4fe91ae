// The drawing view: the records its mouse, keys and space bar post to the document's input
// object, the zoom delta of a pinch, its timers, its initialisation, the life of its framework
// half, and a small drawing painted through its graphics into the widget.

#include "ITavoCoreUserIO.h"
#include "ITavoGsDevice.h"
#include "KtApImpDocument.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbLayoutImp.h"
#include "KtDbLine.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbSymbolUtilities.h"
#include "KtDbSystemInternals.h"
#include "KtDbViewport.h"
#include "KtDbViewportTable.h"
#include "KtDbViewportTableRecord.h"
#include "KtEdFlatFunctions.h"
#include "KtEditorImp.h"
#include "KtGeMatrix3d.h"
#include "KtGsView.h"
#include "KtRxClass.h"
#include "PvDbDwgClasses.h"
#include "PvDbTestHost.h"
#include "PvGrQtDoubleBufferImage.h"
#include "PvQtPainterWrapper.h"
#include "PvSysvarTestSupport.h"
#include "PvTestDocShell.h"
#include "TavoDocContext.h"
#include "TavoDocDataContext.h"
#include "TavoDynModuleManager.h"
#include "TavoGraphicSystem.h"
#include "TavoGraphics.h"
#include "TavoPickfirstProc.h"
#include "TavoResBuf.h"
#include "TavoRtCodes.h"
#include "TavoRuntimeContext.h"
#include "TavoSelectSet.h"

#include <QApplication>
#include <QCursor>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>
#include <QtTest/qtestspontaneevent.h>

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "DrawingDoc.h"
#include "DrawingView.h"
#include "DrawingViewPrivate.h"

namespace {

// A text posted to an input object.
struct PostedText
{
    TavoCoreUIO::InputEvent record;
    std::wstring text;
};

std::vector<PostedText> &postedTexts()
{
    static std::vector<PostedText> texts;
    return texts;
}

// An input object that keeps the records, and the texts in postedTexts (the factory's list
// deletes its objects as the recording objects they derive from: this one adds no data).
class RecordingUserIO : public PvTestCoreUserIO
{
public:
    bool postInputText(const TavoCoreUIO::InputEvent *record, const wchar_t *text,
                       int count) override
    {
        postedTexts().push_back({*record, std::wstring(text, std::size_t(count))});
        return true;
    }
};

static_assert(sizeof(RecordingUserIO) == sizeof(PvTestCoreUserIO), "no data of its own");

class RecordingFactory : public PvTestCoreUIOFactory
{
public:
    ITavoCoreUserIO *createUserIO(int) override
    {
        auto input = std::make_unique<RecordingUserIO>();
        RecordingUserIO *made = input.get();
        objects.push_back(std::move(input));
        return made;
    }
};

// The user-input module whose factory makes recording input objects.
class RecordingModule : public CTavoModule
{
public:
    void *lookup(const char *name) const override
    {
        const std::string wanted(name ? name : "");
        if (wanted == TavoCoreUIO::kGetFactoryExport)
            return reinterpret_cast<void *>(&getFactory);
        if (wanted == TavoCoreUIO::kDestroyFactoryExport)
            return reinterpret_cast<void *>(&destroyFactory);
        return nullptr;
    }

    static RecordingFactory &factory()
    {
        static RecordingFactory instance;
        return instance;
    }

private:
    static ITavoCoreUIOFactory *getFactory() { return &factory(); }

    static void destroyFactory(ITavoCoreUIOFactory *) {}
};

// A drawing document of the shell with a public document and a context of its own (when the
// shell's document makes none), a database the test gives and keeps, and an initialised flag.
class ViewTestDoc : public PVUI::DrawingDoc
{
public:
    ViewTestDoc()
    {
        if (!PVUI::DrawingDoc::GetKtApDocument()) {
            m_document = new KtApImpDocument(this);
            m_context = new TavoDocContext(m_document);
        }
        if (TavoContextManager *contexts = GetTavoCtxMgr())
            (void)contexts->switchDocContextTo(GetKtApDocument());
    }

    ~ViewTestDoc() override
    {
        TavoContextManager *contexts = GetTavoCtxMgr();
        if (contexts && contexts->isActiveDocument(GetKtApDocument()))
            (void)contexts->noactivateSwitchDocContextTo(nullptr);
        delete m_context;
        delete m_document;
    }

    ViewTestDoc(const ViewTestDoc &) = delete;
    ViewTestDoc &operator=(const ViewTestDoc &) = delete;

    KtApDocument *GetKtApDocument() const override
    {
        return m_document ? m_document : PVUI::DrawingDoc::GetKtApDocument();
    }

    TavoDocContext *GetTavoDocContext() const override
    {
        return m_context ? m_context : PVUI::DrawingDoc::GetTavoDocContext();
    }

    void SetDatabase(KtDbDatabase *db) override
    {
        database = db;
        if (TavoDocContext *context = GetTavoDocContext())
            context->tavoDocDataContext()->setCurrentDatabase(db);
    }

    KtDbDatabase *GetDatabase() const override { return database; }

    void SetDwgView(CTavoDwgView *view) override { dwgView = view; }

    CTavoDwgView *GetDwgView() const override { return dwgView; }

    bool isInitialized() const override { return initialized; }

    RecordingUserIO *input() const
    {
        TavoDocContext *context = GetTavoDocContext();
        return context ? static_cast<RecordingUserIO *>(context->coreUserIO()) : nullptr;
    }

    KtDbDatabase *database = nullptr;
    CTavoDwgView *dwgView = nullptr;
    bool initialized = false;

private:
    KtApImpDocument *m_document = nullptr;
    TavoDocContext *m_context = nullptr;
};

bool setShort(const wchar_t *name, int value)
{
    resbuf rb{};
    rb.restype = RTSHORT;
    rb.resval.rint = static_cast<short>(value);
    return ktedSetVar(name, &rb) == RTNORM;
}

bool shortOf(const wchar_t *name, int &value)
{
    resbuf rb{};
    if (ktedGetVar(name, &rb) != RTNORM)
        return false;
    value = rb.resval.rint;
    return true;
}

void sendKey(QWidget *widget, QEvent::Type type, int key, const QString &text,
             Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool autoRepeat = false)
{
    QKeyEvent event(type, key, modifiers, text, autoRepeat);
    QApplication::sendEvent(widget, &event);
}

void sendMouse(QWidget *widget, QEvent::Type type, QPointF at, Qt::MouseButton button,
               Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QMouseEvent event(type, at, widget->mapToGlobal(at.toPoint()), button, buttons, modifiers);
    QApplication::sendEvent(widget, &event);
}

// A document of the test shell, active, with recording input, an editor that lets documents be
// operated on, and its view widget.
class PvDrawingViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sysvars.started);
        m_formerEditor = KtEditorImp::getKtEditorObj();
        KtEditorImp::setKtEditorObj(&editor);
        editor.setCanOperateDoc(true);
        TavoDocContext::UninitialSharedData();
        shell.coreUIOModule = &recordingModule();
        postedTexts().clear();
        makeDocument();
    }

    void TearDown() override
    {
        view.reset();
        doc.reset();
        KtEditorImp::setKtEditorObj(m_formerEditor);
    }

    virtual void makeDocument()
    {
        doc = std::make_unique<ViewTestDoc>();
        view = std::make_unique<PVUI::DrawingView>(doc.get());
        view->showNormal();
        view->resize(200, 150);
    }

    RecordingUserIO *input() const { return doc->input(); }

    // The records posted, as (kind, value) pairs.
    std::vector<std::pair<int, int>> posted() const
    {
        std::vector<std::pair<int, int>> result;
        for (const TavoCoreUIO::InputEvent &record : input()->records)
            result.emplace_back(record.kind, record.value);
        return result;
    }

    // The documents' shared input factory outlives a fixture: so does its module.
    static RecordingModule &recordingModule()
    {
        static RecordingModule module;
        return module;
    }

    PvSysvarMapsScope sysvars;
    PvTestAppShell shell;
    KtEditorImp editor;
    std::unique_ptr<ViewTestDoc> doc;
    std::unique_ptr<PVUI::DrawingView> view;

private:
    KtEditorImp *m_formerEditor = nullptr;
};

} // namespace

TEST_F(PvDrawingViewTest, TheViewIsTheDocumentsAndItsFrameworkHalfAnswersForIt)
{
    PVUI::DrawingViewPrivate *part = view->viewPrivate();
    ASSERT_NE(input(), nullptr);
    EXPECT_EQ(doc->GetDwgView(), part);
    EXPECT_EQ(part->GetDocument(), doc.get());
    EXPECT_EQ(part->GetCapture(), part);
    EXPECT_NE(part->GetGraphics(), nullptr);
    EXPECT_NE(part->GetSafeHwnd(), nullptr);
    EXPECT_TRUE(part->IsActiveViewInTavoAppContext());
    int width = 0;
    int height = 0;
    part->GetViewSize(width, height);
    EXPECT_EQ(width, 200);
    EXPECT_EQ(height, 150);
    CRect client{};
    part->GetClientRect(client);
    EXPECT_EQ(client.right, 200);
    EXPECT_EQ(client.bottom, 150);

    // Only the four command targets exist.
    int previous = 0;
    for (int type : {1, 2, 3, 6}) {
        EXPECT_NE(part->cmdTarget(type), nullptr) << type;
        EXPECT_EQ(part->ActivateCmdTarget(type), previous);
        EXPECT_EQ(part->getActiveCmdTarget(), part->cmdTarget(type));
        previous = type;
    }
    EXPECT_EQ(part->setActiveCmdTarget(4), 6);
    EXPECT_EQ(part->getActiveCmdTarget(), nullptr);
}

TEST_F(PvDrawingViewTest, ActivatingAViewMakesItsDocumentActiveAndHidesThePointer)
{
    auto other = std::make_unique<ViewTestDoc>();
    auto otherView = std::make_unique<PVUI::DrawingView>(other.get());
    EXPECT_FALSE(view->viewPrivate()->IsActiveViewInTavoAppContext());
    // The moves over a view of another document than the active one post nothing.
    sendMouse(view.get(), QEvent::MouseMove, QPointF(5, 5), Qt::NoButton, Qt::NoButton);
    EXPECT_TRUE(input()->records.empty());

    view->activate(true);
    EXPECT_TRUE(view->viewPrivate()->IsActiveViewInTavoAppContext());
    EXPECT_EQ(GetTavoAppCtxActiveKtApDocument(), doc->GetKtApDocument());
    // The graphics draw their own cross-hairs over the active view.
    sendMouse(view.get(), QEvent::MouseMove, QPointF(6, 5), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(view->cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(posted(), (std::vector<std::pair<int, int>>{{1, 0}}));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(view.get(), &leave);
    EXPECT_EQ(view->cursor().shape(), Qt::ArrowCursor);
    otherView.reset();
    other.reset();
}

TEST_F(PvDrawingViewTest, KeysPostTheirTextWithTheModifiers)
{
    sendKey(view.get(), QEvent::KeyPress, Qt::Key_A, QStringLiteral("A"), Qt::ShiftModifier);
    sendKey(view.get(), QEvent::KeyRelease, Qt::Key_A, QStringLiteral("A"), Qt::ShiftModifier);
    sendKey(view.get(), QEvent::KeyPress, Qt::Key_Backspace, QStringLiteral("\b"));
    sendKey(view.get(), QEvent::KeyPress, Qt::Key_Eacute, QString(QChar(0xE9)), Qt::AltModifier);
    sendKey(view.get(), QEvent::KeyPress, Qt::Key_F5, QString());
    // Keys without text that the input object knows by their native codes: the scan code rides
    // in the modifiers field.
    QKeyEvent insert(QEvent::KeyPress, Qt::Key_Insert, Qt::NoModifier, 118, 0xFF63, 0);
    QApplication::sendEvent(view.get(), &insert);
    const std::vector<std::pair<int, int>> wanted{{0, 'A'}, {0, 8}, {0, 0xE9}, {0, 0xFF63}};
    EXPECT_EQ(posted(), wanted);
    ASSERT_EQ(input()->records.size(), 4u);
    EXPECT_EQ(input()->records[0].modifiers, 0x3);
    EXPECT_EQ(input()->records[1].modifiers, 0);
    EXPECT_EQ(input()->records[2].modifiers, 0x10);
    EXPECT_EQ(input()->records[3].modifiers, 118);
}

// The view a key is sent to from a document fiber.
static QWidget *g_fiberKeyTarget = nullptr;

TEST_F(PvDrawingViewTest, CtrlATypesTheSelectAllMacroInTheApplicationContext)
{
    ASSERT_TRUE(shell.fibers);
    sendKey(view.get(), QEvent::KeyPress, Qt::Key_A, QString(QChar(1)), Qt::ControlModifier);
    std::vector<std::pair<int, int>> wanted{{0x10000, 3}, {0x10000, 3}};
    for (char c : std::string("_ai_selall"))
        wanted.emplace_back(0x10000, c);
    wanted.emplace_back(0x10000, 32);
    EXPECT_EQ(posted(), wanted);

    // Pressed while a document fiber runs (not the application's), it types nothing.
    struct OnDocumentFiber
    {
        static void loop(TavoWin32RuntimeContext *context)
        {
            EXPECT_FALSE(IsInApplicationContext());
            sendKey(g_fiberKeyTarget, QEvent::KeyPress, Qt::Key_A, QString(QChar(1)),
                    Qt::ControlModifier);
            g_fiberKeyTarget = nullptr;
            for (;;)
                context->switchToAppContext();
        }
    };

    input()->records.clear();
    g_fiberKeyTarget = view.get();
    const TavoCommandLoopBody former = tavoSetCommandLoopBody(&OnDocumentFiber::loop);
    {
        TavoWin32RuntimeContext fiber(doc->GetKtApDocument());
        fiber.createDocRuntimeContext();
        fiber.switchBackFromAppContext();
    }
    tavoSetCommandLoopBody(former);
    EXPECT_EQ(g_fiberKeyTarget, nullptr) << "the key was sent";
    EXPECT_TRUE(input()->records.empty());
}

TEST_F(PvDrawingViewTest, DeleteErasesAPickfirstSelectionOnlyWhenPickfirstIsOn)
{
    TavoSelectSet *set = doc->GetTavoDocContext()->pickfirstProc()->getPickfirst();
    ASSERT_NE(set, nullptr);
    KtDbDatabase db(true, true);
    const KtDbObjectId someObject = db.currentSpaceId();
    ASSERT_FALSE(someObject.isNull());

    const struct
    {
        int pickfirst;
        bool selected;
        bool commandRuns;
        bool erases;
    } cases[] = {{1, true, false, true},
                 {0, true, false, false},
                 {1, false, false, false},
                 {1, true, true, false}};

    for (const auto &c : cases) {
        postedTexts().clear();
        set->clear();
        doc->GetTavoDocContext()->setCmdDepth(c.commandRuns ? 1 : 0);
        if (c.selected)
            set->append(someObject);
        ASSERT_TRUE(setShort(L"PICKFIRST", c.pickfirst));
        sendKey(view.get(), QEvent::KeyPress, Qt::Key_Delete, QString(QChar(0x7F)));
        ASSERT_EQ(postedTexts().size(), c.erases ? 1u : 0u)
                << c.pickfirst << c.selected << c.commandRuns;
        EXPECT_TRUE(input()->records.empty());
        if (c.erases) {
            EXPECT_EQ(postedTexts()[0].text, L"_.erase ");
            EXPECT_EQ(postedTexts()[0].text.size(), 8u);
            EXPECT_EQ(postedTexts()[0].record.kind, 0x10000);
            EXPECT_EQ(postedTexts()[0].record.value, 0);
        }
    }
    set->clear();
    doc->GetTavoDocContext()->setCmdDepth(0);
    ASSERT_TRUE(setShort(L"PICKFIRST", 1));
}

TEST_F(PvDrawingViewTest, ASpaceTapTypesOneBlankAndKeysPressedMeanwhileAreIgnored)
{
    sendKey(view.get(), QEvent::KeyPress, Qt::Key_Space, QStringLiteral(" "));
    EXPECT_TRUE(view->isSpaceHeld());
    sendKey(view.get(), QEvent::KeyPress, Qt::Key_X, QStringLiteral("x"));
    // A held key repeats as pairs of events on X11.
    sendKey(view.get(), QEvent::KeyRelease, Qt::Key_Space, QStringLiteral(" "), Qt::NoModifier,
            true);
    sendKey(view.get(), QEvent::KeyPress, Qt::Key_Space, QStringLiteral(" "), Qt::NoModifier, true);
    sendKey(view.get(), QEvent::KeyRelease, Qt::Key_Space, QStringLiteral(" "));
    const std::vector<std::pair<int, int>> wanted{{0, 32}};
    EXPECT_EQ(posted(), wanted);
    EXPECT_FALSE(view->isSpaceHeld());
    EXPECT_FALSE(view->isDragArmed());

    // The view took the focus while the space bar was already down: its repeats start the hold
    // and type nothing until the release.
    input()->records.clear();
    for (int i = 0; i < 3; ++i)
        sendKey(view.get(), QEvent::KeyPress, Qt::Key_Space, QStringLiteral(" "), Qt::NoModifier,
                true);
    EXPECT_TRUE(view->isSpaceHeld());
    EXPECT_TRUE(input()->records.empty());
    sendKey(view.get(), QEvent::KeyRelease, Qt::Key_Space, QStringLiteral(" "));
    EXPECT_EQ(posted(), wanted);
}

TEST_F(PvDrawingViewTest, TheSpaceBarHeldLongerAndMovedDragsWithThePanTarget)
{
    PVUI::DrawingViewPrivate *part = view->viewPrivate();
    sendKey(view.get(), QEvent::KeyPress, Qt::Key_Space, QStringLiteral(" "));
    QTest::qWait(PVUI::DrawingView::kSpaceDragDelay + 100);
    EXPECT_TRUE(view->isDragArmed());
    sendMouse(view.get(), QEvent::MouseMove, QPointF(40.4, 30.6), Qt::NoButton, Qt::NoButton);
    EXPECT_TRUE(view->isDragging());
    EXPECT_EQ(part->activeCmdTargetType(), PVUI::DrawingViewPrivate::kPanTarget);
    EXPECT_EQ(view->cursor().shape(), Qt::OpenHandCursor);
    sendKey(view.get(), QEvent::KeyRelease, Qt::Key_Space, QStringLiteral(" "));
    EXPECT_FALSE(view->isDragging());
    EXPECT_EQ(part->activeCmdTargetType(), 0);
    // No blank: only the move was posted, at the nearest pixel.
    ASSERT_EQ(input()->records.size(), 1u);
    EXPECT_EQ(input()->records[0].kind, 1);
    EXPECT_EQ(input()->records[0].x, 40);
    EXPECT_EQ(input()->records[0].y, 31);
}

TEST_F(PvDrawingViewTest, ButtonsPostWhileTheEditorLetsDocumentsBeOperatedOn)
{
    PVUI::DrawingViewPrivate *part = view->viewPrivate();
    sendMouse(view.get(), QEvent::MouseButtonPress, QPointF(10, 20), Qt::LeftButton, Qt::LeftButton,
              Qt::ControlModifier);
    sendMouse(view.get(), QEvent::MouseButtonRelease, QPointF(11, 21), Qt::LeftButton,
              Qt::NoButton);
    sendMouse(view.get(), QEvent::MouseButtonDblClick, QPointF(11, 21), Qt::RightButton,
              Qt::RightButton);
    sendMouse(view.get(), QEvent::MouseButtonPress, QPointF(10, 20), Qt::RightButton,
              Qt::RightButton);
    // A middle drag without a command target pans and leaves none active.
    sendMouse(view.get(), QEvent::MouseButtonPress, QPointF(10, 20), Qt::MiddleButton,
              Qt::MiddleButton);
    EXPECT_EQ(part->activeCmdTargetType(), PVUI::DrawingViewPrivate::kPanTarget);
    sendMouse(view.get(), QEvent::MouseButtonRelease, QPointF(12, 22), Qt::MiddleButton,
              Qt::NoButton);
    EXPECT_EQ(part->activeCmdTargetType(), 0);
    const std::vector<std::pair<int, int>> wanted{{2, 0}, {3, 0}, {12, 0}};
    EXPECT_EQ(posted(), wanted);
    ASSERT_EQ(input()->records.size(), 3u);
    EXPECT_EQ(input()->records[0].modifiers, 0xC);
    EXPECT_EQ(input()->records[1].x, 11);

    input()->records.clear();
    editor.setCanOperateDoc(false);
    sendMouse(view.get(), QEvent::MouseButtonPress, QPointF(10, 20), Qt::LeftButton,
              Qt::LeftButton);
    sendMouse(view.get(), QEvent::MouseButtonRelease, QPointF(10, 20), Qt::LeftButton,
              Qt::NoButton);
    EXPECT_TRUE(input()->records.empty());
}

TEST_F(PvDrawingViewTest, AWheelOfDeltaZeroGoesOnToTheParent)
{
    struct Parent : QWidget
    {
        void wheelEvent(QWheelEvent *event) override
        {
            ++wheels;
            event->accept();
        }

        int wheels = 0;
    } parent;

    view->setParent(&parent);
    parent.resize(300, 200);
    parent.show();
    view->show();
    auto wheel = [this](int delta) {
        QWheelEvent event(QPointF(50, 50), view->mapToGlobal(QPoint(50, 50)), QPoint(),
                          QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        // As from the window system: an event the view leaves goes on to its parent.
        QSpontaneKeyEvent::setSpontaneous(&event);
        (void)qApp->notify(view.get(), &event);
    };
    wheel(0);
    EXPECT_EQ(parent.wheels, 1);
    wheel(120);
    EXPECT_EQ(parent.wheels, 1);
    view->setParent(nullptr);
}

TEST_F(PvDrawingViewTest, APinchTurnsIntoAWheelDeltaUnderZoomFactorAndZoomWheel)
{
    ASSERT_TRUE(setShort(L"ZOOMFACTOR", 60));

    const struct
    {
        double scale;
        int wheel;
        int delta;
    } cases[] = {
            {1.0001, 0, 1},   // 0.04 is raised to 1
            {1.000001, 0, 0}, // within 1e-5 of 1
            {1.5, 0, 200},    // 0.5 * 1000 / 60 * 24
            {1.0 / 1.5, 0, -200},
            {1.5, 1, -200}, // the zoom turns it back for ZOOMWHEEL
            {0.0, 0, 0},    // fingers closed completely: no zoom
            {-0.5, 0, 0},
            {std::numeric_limits<double>::quiet_NaN(), 0, 0},
            {std::numeric_limits<double>::infinity(), 0, 0},
            {1e12, 0, std::numeric_limits<int>::max()}, // held to the largest delta
    };

    for (const auto &c : cases) {
        ASSERT_TRUE(setShort(L"ZOOMWHEEL", c.wheel));
        EXPECT_EQ(PVUI::DrawingViewPrivate::calculateZoomDelta(c.scale), c.delta)
                << c.scale << " " << c.wheel;
    }
    ASSERT_TRUE(setShort(L"ZOOMWHEEL", 0));
}

TEST_F(PvDrawingViewTest, InitialisingAViewNeedsADatabaseAndALayout)
{
    PVUI::DrawingViewPrivate *part = view->viewPrivate();
    EXPECT_EQ(part->initializeView(), Tavo::eNoDatabase);
    EXPECT_EQ(int(Tavo::eNoDatabase), 124);
    KtDbDatabase db(true, true);
    doc->SetDatabase(&db);
    // The graphics have no display device yet, so the layout does not initialise.
    EXPECT_EQ(part->initializeView(), Tavo::eSecInitializationFailure);
    EXPECT_EQ(int(Tavo::eSecInitializationFailure), 1001);
    doc->SetDatabase(nullptr);
}

TEST_F(PvDrawingViewTest, AHalfLeftToAnOpenDocumentGoesWithItsDrawingAlsoWhenNeverShown)
{
    // As a failed open leaves it: the drawing was read into the document, the view was never
    // initialised, and the window goes before the document closes.
    auto *db = new KtDbDatabase(true, true);
    doc->SetDatabase(db);
    const std::size_t kept = PVUI::DrawingViewPrivate::keptCount();
    view.reset();
    EXPECT_EQ(PVUI::DrawingViewPrivate::keptCount(), kept + 1);
    doc->SetDatabase(nullptr);
    delete db;
    EXPECT_EQ(PVUI::DrawingViewPrivate::keptCount(), kept);

    // A document that never had a drawing: its half goes as the document does.
    doc = std::make_unique<ViewTestDoc>();
    view = std::make_unique<PVUI::DrawingView>(doc.get());
    view.reset();
    EXPECT_EQ(PVUI::DrawingViewPrivate::keptCount(), kept + 1);
    const CTavoDwgDoc *gone = doc.get();
    doc.reset();
    PVUI::DrawingViewPrivate::documentGone(gone);
    EXPECT_EQ(PVUI::DrawingViewPrivate::keptCount(), kept);

    // A widget that goes after its document closed takes its half with it, also when nobody
    // told the view (the document tells its halves as it goes).
    doc = std::make_unique<ViewTestDoc>();
    view = std::make_unique<PVUI::DrawingView>(doc.get());
    gone = doc.get();
    doc.reset();
    PVUI::DrawingViewPrivate::documentGone(gone);
    EXPECT_EQ(view->dwgDoc(), nullptr);
    sendKey(view.get(), QEvent::KeyPress, Qt::Key_A, QStringLiteral("a"));
    (void)view->grab();
    view.reset();
    EXPECT_EQ(PVUI::DrawingViewPrivate::keptCount(), kept);

    // A half made without a widget belongs to its maker: it only forgets the document.
    doc = std::make_unique<ViewTestDoc>();
    PVUI::DrawingViewPrivate standalone(nullptr);
    standalone.setDocument(doc.get());
    gone = doc.get();
    doc.reset();
    PVUI::DrawingViewPrivate::documentGone(gone);
    EXPECT_EQ(standalone.document(), nullptr);
    EXPECT_EQ(PVUI::DrawingViewPrivate::keptCount(), kept);
}

TEST_F(PvDrawingViewTest, TimersAreKeptByIdAndCallTheirCallback)
{
    struct Calls
    {
        static void first(std::uint64_t id, void *data)
        {
            static_cast<std::vector<std::uint64_t> *>(data)->push_back(id);
        }

        static void second(std::uint64_t, void *) { ADD_FAILURE() << "the second callback"; }
    };

    std::vector<std::uint64_t> calls;
    const std::uint64_t id = 0x100000007ull;
    EXPECT_EQ(view->InstallTimer(id, 5, &Calls::first, &calls), id);
    EXPECT_EQ(view->InstallTimer(id, 10, &Calls::second, nullptr), id);
    EXPECT_TRUE(view->IsTimerInstalled(id));
    EXPECT_FALSE(view->IsTimerInstalled(0));
    EXPECT_EQ(view->findChildren<PVUI::ViewTimer *>().size(), 1);
    // A loaded machine may run the timer late: the test waits for it up to two seconds.
    for (int i = 0; i < 200 && calls.empty(); ++i)
        QTest::qWait(10);
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), id);
    EXPECT_TRUE(view->KillTimerByPtr(id));
    EXPECT_FALSE(view->IsTimerInstalled(id));
    EXPECT_TRUE(view->KillTimerByPtr(42));

    // The framework reaches the same timers through the view's framework half, and a timer may
    // end itself from its callback (as the graphics' zoom timer does).
    struct SelfKill
    {
        static void tick(std::uint64_t id, void *data)
        {
            auto *owner = static_cast<PVUI::DrawingView *>(data);
            EXPECT_TRUE(owner->KillTimerByPtr(id));
        }
    };

    EXPECT_EQ(view->viewPrivate()->InstallTimer(9, 1, &SelfKill::tick, view.get()), 9u);
    EXPECT_TRUE(view->IsTimerInstalled(9));
    for (int i = 0; i < 200 && view->IsTimerInstalled(9); ++i)
        QTest::qWait(10);
    EXPECT_FALSE(view->IsTimerInstalled(9));
}

TEST_F(PvDrawingViewTest, AnUninitialisedDocumentShowsOnlyTheBlackBackground)
{
    const QImage shot = view->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    for (int y = 0; y < shot.height(); y += 7)
        for (int x = 0; x < shot.width(); x += 7)
            ASSERT_EQ(shot.pixel(x, y) & 0xFFFFFFu, 0u) << x << "," << y;
}

namespace {

// The view over a small drawing written by the engine: four lines around a diagonal, read back
// into the document as opening it does, its graphics bound to the graphics module.
class PvDrawingViewPaintTest : public PvDrawingViewTest
{
protected:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 240;

    void makeDocument() override
    {
        ASSERT_TRUE(InitTavoModuleManagementSystem());
        ASSERT_TRUE(TavoGraphicSystem::initialize(L"PvGraphics.dll"));
        m_moduleBound = true;
        ktdbRxInitPredefinedClasses();
        ktdbRxInitDwgClasses();
        ktrxBuildClassHierarchy();
        const std::wstring path = drawingPath();
        if (HasFatalFailure() || path.empty())
            return;
        db = std::make_unique<KtDbDatabase>(false, true);
        ASSERT_EQ(db->dxfIn(path.c_str()), Tavo::eOk);
        prepare(*db);
        doc = std::make_unique<ViewTestDoc>();
        doc->SetDatabase(db.get());
        view = std::make_unique<PVUI::DrawingView>(doc.get());
        view->showNormal();
        view->resize(kWidth, kHeight);
        ASSERT_EQ(view->size(), QSize(kWidth, kHeight));
        // As the template does before the drawing is read: the screen device of the window.
        ASSERT_TRUE(view->viewPrivate()->GetGraphics()->initGraphics());
        ASSERT_EQ(view->viewPrivate()->initializeView(), Tavo::eOk);
        doc->initialized = true;
    }

    // The drawing to open: the fixture written here; empty to skip.
    virtual std::wstring drawingPath()
    {
        EXPECT_TRUE(folder.isValid());
        const std::wstring path = (folder.path() + QStringLiteral("/lines.dxf")).toStdWString();
        writeDrawing(path);
        return path;
    }

    // What the test changes in the drawing read before it is shown.
    virtual void prepare(KtDbDatabase &) {}

    void TearDown() override
    {
        view.reset();
        if (doc)
            doc->SetDatabase(nullptr);
        db.reset();
        doc.reset();
        if (m_moduleBound) {
            TavoGraphicSystem::uninitialize();
            ShutdownTavoModuleManagementSystem();
        }
        PvDrawingViewTest::TearDown();
    }

    // Lines from (10, 10) to (90, 70) and a box around them, in a view of the box's middle.
    static void writeDrawing(const std::wstring &path)
    {
        KtDbDatabase out(true, true);
        KtDbBlockTable *table = nullptr;
        ASSERT_EQ(out.getBlockTable(table, KtDb::kForRead), Tavo::eOk);
        KtDbBlockTableRecord *model = nullptr;
        ASSERT_EQ(table->getAt(L"*Model_Space", model, KtDb::kForWrite), Tavo::eOk);
        (void)table->close();
        const KtGePoint3d corners[] = {{0, 0, 0}, {100, 0, 0}, {100, 80, 0}, {0, 80, 0}};
        for (int i = 0; i < 4; ++i) {
            auto *line = new KtDbLine(corners[i], corners[(i + 1) % 4]);
            ASSERT_EQ(model->appendKtDbEntity(line), Tavo::eOk);
            (void)line->close();
        }
        auto *diagonal = new KtDbLine(KtGePoint3d(10, 10, 0), KtGePoint3d(90, 70, 0));
        ASSERT_EQ(model->appendKtDbEntity(diagonal), Tavo::eOk);
        (void)diagonal->close();
        (void)model->close();
        KtDbViewportTable *viewports = nullptr;
        ASSERT_EQ(out.getViewportTable(viewports, KtDb::kForRead), Tavo::eOk);
        KtDbViewportTableRecord *active = nullptr;
        ASSERT_EQ(viewports->getAt(L"*Active", active, KtDb::kForWrite), Tavo::eOk);
        (void)viewports->close();
        active->setCenterPoint(KtGePoint2d(50, 40));
        active->setHeight(120);
        active->setWidth(160);
        (void)active->close();
        ASSERT_EQ(out.dxfOut(path.c_str(), 16), Tavo::eOk);
    }

    // The device pixel of a world point in the active view.
    QPoint pixelOf(const KtGePoint3d &world) const
    {
        TavoGraphics *graphics = view->viewPrivate()->GetGraphics();
        KtGePoint3d device = world;
        device.transformBy(graphics->viewWorldToDeviceMatrix(graphics->activeGsView()));
        return QPoint(int(std::lround(device.x)), int(std::lround(device.y)));
    }

    // Whether the shot has a pixel other than the background within 2 pixels of at.
    static bool drawnNear(const QImage &shot, const QPoint &at)
    {
        for (int y = at.y() - 2; y <= at.y() + 2; ++y)
            for (int x = at.x() - 2; x <= at.x() + 2; ++x)
                if (shot.rect().contains(x, y) && (shot.pixel(x, y) & 0xFFFFFFu) != 0)
                    return true;
        return false;
    }

    QTemporaryDir folder;
    std::unique_ptr<KtDbDatabase> db;

private:
    bool m_moduleBound = false;
};

} // namespace

TEST_F(PvDrawingViewPaintTest, TheWidgetShowsTheDrawingWhereItsEntitiesAre)
{
    const QImage shot = view->grab().toImage();
    ASSERT_EQ(shot.size(), QSize(kWidth, kHeight));
    // The diagonal's middle and the box's corners are drawn; the space between is not.
    for (const KtGePoint3d &world : {KtGePoint3d(50, 40, 0), KtGePoint3d(0, 0, 0),
                                     KtGePoint3d(100, 80, 0), KtGePoint3d(30, 25, 0)}) {
        const QPoint at = pixelOf(world);
        ASSERT_TRUE(shot.rect().adjusted(3, 3, -3, -3).contains(at)) << at.x() << "," << at.y();
        EXPECT_TRUE(drawnNear(shot, at)) << world.x << "," << world.y;
    }
    EXPECT_FALSE(drawnNear(shot, pixelOf(KtGePoint3d(70, 20, 0))));
}

TEST_F(PvDrawingViewPaintTest, ResizesBeforeAPaintAreDrawnOnceByItAsAFreshDrawingIs)
{
    // A child, whose resizes reach it at once, as a drawing window's view is laid out.
    QWidget host;
    host.resize(kWidth + 100, kHeight + 60);
    view->setParent(&host);
    view->move(0, 0);
    view->resize(kWidth, kHeight);

    struct GiveBack
    {
        PVUI::DrawingView *view;

        ~GiveBack() { view->setParent(nullptr); }
    } giveBack{view.get()};

    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    ASSERT_TRUE(drawnNear(view->grab().toImage(), pixelOf(KtGePoint3d(50, 40, 0))));

    // Tool windows coming in resize the view twice before the window paints again.
    view->resize(kWidth + 40, kHeight + 10);
    view->resize(kWidth + 80, kHeight + 20);
    ASSERT_EQ(view->size(), QSize(kWidth + 80, kHeight + 20));
    const QImage *waiting = view->viewPrivate()->GetSafeHwnd()->frontImage();
    ASSERT_NE(waiting, nullptr);
    // Neither size has been drawn yet: the new picture is still the empty one.
    EXPECT_FALSE(drawnNear(*waiting, pixelOf(KtGePoint3d(50, 40, 0))));

    const QImage shot = view->grab().toImage();
    ASSERT_EQ(shot.size(), QSize(kWidth + 80, kHeight + 20));
    EXPECT_TRUE(drawnNear(shot, pixelOf(KtGePoint3d(50, 40, 0))));
    EXPECT_TRUE(drawnNear(shot, pixelOf(KtGePoint3d(100, 80, 0))));
    // What a regeneration and redraw at this size shows, to the pixel.
    TavoGraphics *graphics = view->viewPrivate()->GetGraphics();
    graphics->invalidate(4, true, true);
    EXPECT_EQ(view->grab().toImage(), shot);

    // A change to regenerate that the paint finds: the regeneration, which may let events in,
    // follows the paint instead of running inside it.
    view->resize(kWidth + 60, kHeight + 20);
    KtDbBlockTable *table = nullptr;
    ASSERT_EQ(db->getBlockTable(table, KtDb::kForRead), Tavo::eOk);
    KtDbBlockTableRecord *model = nullptr;
    ASSERT_EQ(table->getAt(L"*Model_Space", model, KtDb::kForWrite), Tavo::eOk);
    (void)table->close();
    auto *added = new KtDbLine(KtGePoint3d(60, 10, 0), KtGePoint3d(90, 20, 0));
    ASSERT_EQ(model->appendKtDbEntity(added), Tavo::eOk);
    (void)added->close();
    (void)model->close();
    ASSERT_TRUE(graphics->hasDrawableNeedRegen());
    (void)view->grab();
    EXPECT_TRUE(graphics->hasDrawableNeedRegen());
    QCoreApplication::processEvents();
    EXPECT_FALSE(graphics->hasDrawableNeedRegen());
    const QImage changed = view->grab().toImage();
    EXPECT_TRUE(drawnNear(changed, pixelOf(KtGePoint3d(75, 15, 0))));
    EXPECT_TRUE(drawnNear(changed, pixelOf(KtGePoint3d(50, 40, 0))));
}

TEST_F(PvDrawingViewPaintTest, APinchZoomsAboutTheCursorAndASpaceDragPans)
{
    const QPoint centre = pixelOf(KtGePoint3d(50, 40, 0));
    const int span = pixelOf(KtGePoint3d(100, 0, 0)).x() - pixelOf(KtGePoint3d(0, 0, 0)).x();
    ASSERT_GT(span, 0);
    QCursor::setPos(view->mapToGlobal(centre));
    ASSERT_EQ(view->mapFromGlobal(QCursor::pos()), centre);
    ASSERT_TRUE(setShort(L"ZOOMFACTOR", 60));
    ASSERT_TRUE(setShort(L"ZOOMWHEEL", 0));

    auto pinch = [this, centre](double value) {
        QNativeGestureEvent event(Qt::ZoomNativeGesture, nullptr, QPointF(centre), QPointF(centre),
                                  QPointF(view->mapToGlobal(centre)), value, 0, 0);
        EXPECT_TRUE(QApplication::sendEvent(view.get(), &event));
    };
    auto spanNow = [this] {
        return pixelOf(KtGePoint3d(100, 0, 0)).x() - pixelOf(KtGePoint3d(0, 0, 0)).x();
    };
    pinch(0.000001);
    EXPECT_EQ(spanNow(), span);
    // Other gestures are taken and change nothing; nor does a pinch with the cursor elsewhere.
    QNativeGestureEvent rotate(Qt::RotateNativeGesture, nullptr, QPointF(centre), QPointF(centre),
                               QPointF(view->mapToGlobal(centre)), 0.25, 0, 0);
    EXPECT_TRUE(QApplication::sendEvent(view.get(), &rotate));
    QCursor::setPos(view->mapToGlobal(QPoint(kWidth + 50, kHeight + 50)));
    pinch(0.25);
    EXPECT_EQ(spanNow(), span);
    // A wheel outside the view does nothing either.
    QWheelEvent outside(QPointF(kWidth + 5, 10), view->mapToGlobal(QPoint(kWidth + 5, 10)),
                        QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                        false);
    QApplication::sendEvent(view.get(), &outside);
    EXPECT_EQ(spanNow(), span);
    QCursor::setPos(view->mapToGlobal(centre));
    pinch(0.25);
    const int zoomed = pixelOf(KtGePoint3d(100, 0, 0)).x() - pixelOf(KtGePoint3d(0, 0, 0)).x();
    EXPECT_GT(zoomed, span);
    EXPECT_LE(std::abs(pixelOf(KtGePoint3d(50, 40, 0)).x() - centre.x()), 1);

    sendKey(view.get(), QEvent::KeyPress, Qt::Key_Space, QStringLiteral(" "));
    QTest::qWait(PVUI::DrawingView::kSpaceDragDelay + 100);
    sendMouse(view.get(), QEvent::MouseMove, QPointF(centre), Qt::NoButton, Qt::NoButton);
    sendMouse(view.get(), QEvent::MouseMove, QPointF(centre + QPoint(30, 10)), Qt::NoButton,
              Qt::NoButton);
    QCursor::setPos(view->mapToGlobal(centre + QPoint(30, 10)));
    sendKey(view.get(), QEvent::KeyRelease, Qt::Key_Space, QStringLiteral(" "));
    const QPoint moved = pixelOf(KtGePoint3d(50, 40, 0));
    EXPECT_LE(std::abs(moved.x() - (centre.x() + 30)), 1) << moved.x();
    EXPECT_LE(std::abs(moved.y() - (centre.y() + 10)), 1) << moved.y();
}

TEST_F(PvDrawingViewPaintTest, TheGraphicsGoWithTheDrawingAndTheRestWithTheWidget)
{
    PVUI::DrawingViewPrivate *part = view->viewPrivate();
    // As closing the document does: the drawing goes, then the document, then its window.
    doc->SetDatabase(nullptr);
    db.reset();
    EXPECT_EQ(part->GetGraphics(), nullptr);
    EXPECT_TRUE(part->documentClosed());
    EXPECT_EQ(view->dwgDoc(), nullptr);
    doc.reset();
    // Nothing of the document is reached any more.
    sendMouse(view.get(), QEvent::MouseMove, QPointF(5, 5), Qt::NoButton, Qt::NoButton);
    view->resize(kWidth + 10, kHeight);
    (void)view->grab();
    view.reset();
}

TEST_F(PvDrawingViewPaintTest, AWidgetThatGoesFirstLeavesItsHalfToTheOpenDocument)
{
    PVUI::DrawingViewPrivate *part = view->viewPrivate();
    const std::size_t kept = PVUI::DrawingViewPrivate::keptCount();
    view.reset();
    EXPECT_EQ(PVUI::DrawingViewPrivate::keptCount(), kept + 1);
    // The document still reaches its view part and graphics until its drawing goes.
    EXPECT_EQ(doc->GetDwgView(), part);
    EXPECT_NE(part->GetGraphics(), nullptr);
    EXPECT_EQ(part->view(), nullptr);
    int width = 0;
    int height = 0;
    part->GetViewSize(width, height);
    EXPECT_EQ(width, kWidth);
    doc->SetDatabase(nullptr);
    db.reset(); // the part goes with it
    EXPECT_EQ(PVUI::DrawingViewPrivate::keptCount(), kept);
}

namespace {

// The view over the corpus drawing whose layout holds floating viewports, shown in paper space.
class PvDrawingViewLayoutTest : public PvDrawingViewPaintTest
{
protected:
    std::wstring drawingPath() override
    {
        const QString path = QStringLiteral(PV_CORPUS_DIR)
                             + QStringLiteral("/dxf/ezdxf/examples_dxf__text_in_viewports.dxf");
        return QFileInfo::exists(path) ? path.toStdWString() : std::wstring();
    }

    void prepare(KtDbDatabase &drawing) override
    {
        ASSERT_EQ(drawing.setTilemode(false), Tavo::eOk);
        hostScope.host.setWorkingDatabase(&drawing);
    }

    void TearDown() override
    {
        hostScope.host.setWorkingDatabase(nullptr);
        PvDrawingViewPaintTest::TearDown();
    }

    // The editor finds the current viewport in the host's working database.
    PvDbTestHostScope hostScope;
};

} // namespace

TEST_F(PvDrawingViewLayoutTest, AMiddleDragInALockedViewportPansTheSheet)
{
    if (!db)
        GTEST_SKIP() << "corpus drawing missing";
    PVUI::DrawingViewPrivate *part = view->viewPrivate();
    TavoGraphics *graphics = part->GetGraphics();
    ITavoGsDevice *device = graphics->getDisplayDevice();
    KtGsView *sheet = device->getGsViewByVpNumb(1);
    ASSERT_NE(sheet, nullptr);
    // A floating viewport, the layout's current one, locked, and its view the active one.
    KtGsView *floating = nullptr;
    for (int i = 0; i < device->numViews() && !floating; ++i) {
        KtGsView *candidate = device->viewAt(i);
        if (candidate->viewNumb() >= 2 && !candidate->getDbViewportObjectId().isNull())
            floating = candidate;
    }
    ASSERT_NE(floating, nullptr);
    const KtDbObjectId viewportId = floating->getDbViewportObjectId();
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, ktdbGetSymbolSvc()->blockPaperSpaceId(db.get()),
                                 KtDb::kForRead),
              Tavo::eOk);
    const KtDbObjectId layoutId = KtDbBlockTableRecord::cast(object)->getLayoutId();
    (void)object->close();
    ASSERT_EQ(ktdbOpenKtDbObject(object, layoutId, KtDb::kForWrite), Tavo::eOk);
    ASSERT_EQ(static_cast<KtDbLayoutImp *>(KtDbSystemInternals::getImpObject(object))
                      ->setActiveVpId(viewportId),
              Tavo::eOk);
    (void)object->close();
    ASSERT_EQ(ktedGetCurViewportObjectId(), viewportId);
    graphics->setActiveGsView(ktgsTavoViewOf(floating));
    int number = 0;
    ASSERT_TRUE(shortOf(L"CVPORT", number));
    ASSERT_EQ(number, floating->viewNumb());
    ASSERT_EQ(ktdbOpenKtDbObject(object, viewportId, KtDb::kForWrite), Tavo::eOk);
    ASSERT_NE(KtDbViewport::cast(object), nullptr);
    ASSERT_EQ(KtDbViewport::cast(object)->setLocked(), Tavo::eOk);
    (void)object->close();

    sendMouse(view.get(), QEvent::MouseButtonPress, QPointF(100, 100), Qt::MiddleButton,
              Qt::MiddleButton);
    EXPECT_EQ(graphics->activeGsView(), sheet);
    EXPECT_EQ(part->setAsideView(), ktgsTavoViewOf(floating));
    sendMouse(view.get(), QEvent::MouseButtonRelease, QPointF(100, 100), Qt::MiddleButton,
              Qt::NoButton);
    EXPECT_EQ(graphics->activeTavoGsView(), ktgsTavoViewOf(floating));
    EXPECT_EQ(part->setAsideView(), nullptr);
}
