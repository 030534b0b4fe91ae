// Double-click editing: the editor each entity kind starts, the reactor's guards and the end of
// an editing, and the addresses a hyperlink double click may hand on.

#include "KtEditorReactorDoubleClick.h"

#include "KtDb2dPolyline.h"
#include "KtDb3dPolyline.h"
#include "KtDbBlockReference.h"
#include "KtDbCircle.h"
#include "KtDbFcf.h"
#include "KtDbHatch.h"
#include "KtDbImage.h"
#include "KtDbLayoutManager.h"
#include "KtDbMLeader.h"
#include "KtDbMText.h"
#include "KtDbMline.h"
#include "KtDbPolyline.h"
#include "KtDbRegAppTable.h"
#include "KtDbRegAppTableRecord.h"
#include "KtDbTable.h"
#include "KtDbText.h"
#include "KtDbViewport.h"
#include "KtEditorImp.h"
#include "KtRxClass.h"
#include "KtRxDictionary.h"
#include "KtRxModuleGlobal.h"
#include "PvDbTestHost.h"
#include "PvSelectHarness.h"
#include "TavoResBuf.h"

#include <QApplication>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A table whose cell selection the test chooses; tables keep none yet.
class DoubleClickTestTable : public KtDbTable
{
public:
    explicit DoubleClickTestTable(bool cells) : m_cells(cells) {}

    bool hasSubSelection() const override { return m_cells; }

private:
    bool m_cells;
};

// Counts the calls of an editor attached in place of the text editor.
class DoubleClickCountingEditor : public KtDbDoubleClickEdit
{
public:
    void startEdit(KtDbEntity *, KtGePoint3d) override { ++starts; }

    void finishEdit() override { ++finishes; }

    int starts = 0;
    int finishes = 0;
};

// The selection graphics, but a pick may be told what it finds.
class DoubleClickGraphics : public FakeSelectGraphics
{
public:
    bool pickEntity(const KtGePoint3d &point, TavoSelectSet *set) override
    {
        if (!forcedPicks || !set)
            return FakeSelectGraphics::pickEntity(point, set);
        for (const KtDbObjectId &id : picks)
            set->append(id);
        return !picks.empty();
    }

    bool forcedPicks = false;
    std::vector<KtDbObjectId> picks;
};

// A layout manager that knows which entity clips which viewport.
class DoubleClickLayoutManager : public KtDbLayoutManager
{
public:
    KtDbObjectId getNonRectVPIdFromClipId(KtDbObjectId clipId) override
    {
        return clipId == clip ? viewport : KtDbObjectId();
    }

    KtDbObjectId clip;
    KtDbObjectId viewport;
};

// For a scope, a host with that layout manager and the drawing as its working database.
class DoubleClickHostScope
{
public:
    explicit DoubleClickHostScope(KtDbDatabase *db) : m_saved(s_pServices)
    {
        m_host.setWorkingDatabase(db);
        (void)ktdbSetHostApplicationServices(&m_host);
    }

    ~DoubleClickHostScope()
    {
        (void)ktdbSetHostApplicationServices(m_saved);
        m_host.setWorkingDatabase(nullptr);
    }

    DoubleClickHostScope(const DoubleClickHostScope &) = delete;
    DoubleClickHostScope &operator=(const DoubleClickHostScope &) = delete;

    DoubleClickLayoutManager &layouts() { return m_host.layouts; }

private:
    struct Host : PvDbTestHostWith<PvDbTestInternalServices>
    {
        KtDbLayoutManager *layoutManager() const override { return &layouts; }

        mutable DoubleClickLayoutManager layouts;
    };

    KtDbHostApplicationServices *m_saved;
    Host m_host;
};

} // namespace

class KtEditorReactorDoubleClickTest : public PvSelectHarness
{
public:
    void SetUp() override
    {
        PvSelectHarness::SetUp();
        if (HasFatalFailure())
            return;
        picking.database = db();
        doc->view->graphics = &picking;
        // Tables register when first used; the protocol with the editor module. Multileaders
        // are registered by the library's start-up.
        ASSERT_NE(KtDbMLeader::desc(), nullptr);
        if (!KtDbTable::desc())
            KtDbTable::rxInit();
        if (!KtDbDoubleClickEdit::desc())
            KtDbDoubleClickEdit::rxInit();
        ktrxBuildClassHierarchy();
        ASSERT_NE(KtDbDoubleClickEdit::desc(), nullptr);
        addXForDoubleClickEdit();
        m_sentBefore = queued().size();
    }

    void TearDown() override
    {
        delXForDoubleClickEdit();
        m_window.reset();
        m_app.reset();
        PvSelectHarness::TearDown();
    }

    // What was typed into the document since the test began.
    std::wstring sent() const { return queued().substr(m_sentBefore); }

    std::wstring queued() const
    {
        const TavoCoreUIO::InputQueue *queue = input->inputQueue();
        return queue ? std::wstring(queue->text, std::size_t(queue->count)) : std::wstring();
    }

    void registerApp(const wchar_t *name)
    {
        KtDbRegAppTable *apps = nullptr;
        ASSERT_EQ(ktdbOpenObjectAs(db()->regAppTableId(), apps, KtDb::kForWrite), Tavo::eOk);
        if (!apps->has(name)) {
            auto *app = new KtDbRegAppTableRecord;
            ASSERT_EQ(app->setName(name), Tavo::eOk);
            ASSERT_EQ(apps->add(app), Tavo::eOk);
            (void)app->close();
        }
        (void)apps->close();
    }

    // A text at (x, 0) whose hyperlink is address (none when null).
    KtDbObjectId addLinkedText(double x, const wchar_t *address)
    {
        const KtDbObjectId id = addText(x, 0, 10, L"LINK");
        if (!address)
            return id;
        registerApp(L"PE_URL");
        KtDbEntity *entity = nullptr;
        EXPECT_EQ(ktdbOpenObjectAs(id, entity, KtDb::kForWrite), Tavo::eOk);
        resbuf *data = ktutBuildList(1001, L"PE_URL", 1000, address, RB_NONE);
        EXPECT_EQ(entity->setXData(data), Tavo::eOk);
        (void)ktutRelRb(data);
        (void)entity->close();
        return id;
    }

    // Double-clicks at (x, y) with Alt held or not.
    void doubleClickAt(double x, double y, bool alt = false)
    {
        QWindow *window = nullptr;
        if (alt) {
            window = &keyWindow();
            sendAltKey(window, true);
        }
        reactor.beginDoubleClick(KtGePoint3d(x, y, 0));
        if (window)
            sendAltKey(window, false);
    }

    // Presses or releases Alt in window as the window system reports it, and lets the
    // application take the event. The application may be a plain GUI application made by
    // another test, so nothing here takes it for a widget application.
    static void sendAltKey(QWindow *window, bool press)
    {
        qt_handleKeyEvent(window, press ? QEvent::KeyPress : QEvent::KeyRelease, Qt::Key_Alt,
                          press ? Qt::AltModifier : Qt::NoModifier);
        QCoreApplication::processEvents();
    }

    // A window of the offscreen platform that takes the key presses; the application is made
    // for the test when the program has none.
    QWindow &keyWindow()
    {
        if (!m_window) {
            if (!QCoreApplication::instance()) {
                if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
                    qputenv("QT_QPA_PLATFORM", "offscreen");
                static int argc = 1;
                static char name[] = "PvAppBaseInputTests";
                static char *argv[] = {name, nullptr};
                m_app = std::make_unique<QApplication>(argc, argv);
            }
            m_window = std::make_unique<QWindow>();
            m_window->resize(10, 10);
            m_window->show();
        }
        return *m_window;
    }

    KtEditorReactorDoubleClick reactor;
    DoubleClickGraphics picking;

private:
    std::size_t m_sentBefore = 0;
    std::unique_ptr<QApplication> m_app;
    std::unique_ptr<QWindow> m_window;
};

TEST_F(KtEditorReactorDoubleClickTest, EachEntityKindSendsTheMacroOfItsEditor)
{
    const KtDbObjectId text = addText(0, 0, 10, L"ABC");
    const KtDbObjectId line = addLine(0, 100, 50, 100);

    doubleClickAt(5, 5);
    EXPECT_EQ(sent(), L"_.ddedit ");
    EXPECT_EQ(reactor.editedEntity(), text);

    doubleClickAt(25, 100);
    EXPECT_EQ(sent(), L"_.ddedit '_.properties ");
    EXPECT_EQ(reactor.editedEntity(), line);

    // Nothing under the point: nothing sent, no entity edited.
    doubleClickAt(500, 500);
    EXPECT_EQ(sent(), L"_.ddedit '_.properties ");
    EXPECT_TRUE(reactor.editedEntity().isNull());
}

TEST_F(KtEditorReactorDoubleClickTest, ADoubleClickWhileACommandRunsDoesNothing)
{
    const KtDbObjectId before = addLine(0, 100, 50, 100);
    doubleClickAt(25, 100);
    ASSERT_EQ(reactor.editedEntity(), before);
    const std::wstring sentBefore = sent();

    addText(0, 0, 10, L"ABC");
    context->setCmdDepth(1);
    doubleClickAt(5, 5);
    context->setCmdDepth(0);
    EXPECT_EQ(sent(), sentBefore);
    // Not even the edited entity is touched.
    EXPECT_EQ(reactor.editedEntity(), before);
}

TEST_F(KtEditorReactorDoubleClickTest, TablesEditTheirCellsOnlyWhenCellsAreSelected)
{
    KtDbDoubleClickEdit *editor =
            KtDbDoubleClickEdit::cast(KtDbTable::desc()->queryX(KtDbDoubleClickEdit::desc()));
    ASSERT_NE(editor, nullptr);

    DoubleClickTestTable withCells(true);
    editor->startEdit(&withCells, KtGePoint3d());
    EXPECT_EQ(sent(), L"_.tabledit \n");

    DoubleClickTestTable withoutCells(false);
    editor->startEdit(&withoutCells, KtGePoint3d());
    EXPECT_EQ(sent(), L"_.tabledit \n'_.properties ");

    // Through a double click on a table of the drawing.
    const KtDbObjectId table = addEntity(new DoubleClickTestTable(true));
    picking.forcedPicks = true;
    picking.picks = {table};
    doubleClickAt(0, 0);
    EXPECT_EQ(sent(), L"_.tabledit \n'_.properties _.tabledit \n");
    EXPECT_EQ(reactor.editedEntity(), table);
    picking.forcedPicks = false;

    // The table editor attached to another entity, or given none, starts nothing.
    KtDbBlockReference reference;
    editor->startEdit(&reference, KtGePoint3d());
    editor->startEdit(nullptr, KtGePoint3d());
    EXPECT_EQ(sent(), L"_.tabledit \n'_.properties _.tabledit \n");
}

TEST_F(KtEditorReactorDoubleClickTest, EveryClassOfTheTableHasItsOwnEditor)
{
    struct Case
    {
        KtRxClass *cls;
        const wchar_t *macro;
    };

    const Case cases[] = {
            {KtDbMText::desc(), L"_.mtedit "},     {KtDbPolyline::desc(), L"_.pedit "},
            {KtDb2dPolyline::desc(), L"_.pedit "}, {KtDb3dPolyline::desc(), L"_.pedit "},
            {KtDbMLeader::desc(), L"_.ddedit "},   {KtDbViewport::desc(), L"_.vpmax "},
            {KtDbMline::desc(), L"_.mledit "},     {KtDbImage::desc(), L"_.imageadjust "},
            {KtDbHatch::desc(), L"_.hatchedit "},  {KtDbFcf::desc(), L"_.ddedit "},
            {KtDbBlockReference::desc(), L""},     {KtDbCircle::desc(), L"'_.properties "},
    };
    std::wstring expected;
    for (const Case &c : cases) {
        ASSERT_NE(c.cls, nullptr);
        SCOPED_TRACE(c.cls->name());
        KtDbDoubleClickEdit *editor =
                KtDbDoubleClickEdit::cast(c.cls->queryX(KtDbDoubleClickEdit::desc()));
        ASSERT_NE(editor, nullptr);
        editor->startEdit(nullptr, KtGePoint3d());
        expected += c.macro;
        EXPECT_EQ(sent(), expected);
    }
    // The three polyline classes have one editor each.
    EXPECT_NE(KtDbPolyline::desc()->queryX(KtDbDoubleClickEdit::desc()),
              KtDb2dPolyline::desc()->queryX(KtDbDoubleClickEdit::desc()));

    // Detached, no class keeps one.
    delXForDoubleClickEdit();
    for (const Case &c : cases)
        EXPECT_EQ(c.cls->queryX(KtDbDoubleClickEdit::desc()), nullptr) << c.cls->name();
}

TEST_F(KtEditorReactorDoubleClickTest, AltDoubleClickOnAHyperlinkSendsTheHyperlinkCommand)
{
    const KtDbObjectId text = addLinkedText(0, L"https://example.org/plan");
    doubleClickAt(5, 5, true);
    EXPECT_EQ(sent(), L"_.hyperlink ");
    EXPECT_TRUE(reactor.isHyperlinkPending());
    EXPECT_EQ(reactor.editedEntity(), text);

    // The command that follows only clears the pending flag; the entity stays edited.
    reactor.commandWillStart(L"HYPERLINK");
    EXPECT_FALSE(reactor.isHyperlinkPending());
    EXPECT_EQ(reactor.editedEntity(), text);

    // Without Alt the same text is edited as text.
    doubleClickAt(5, 5);
    EXPECT_EQ(sent(), L"_.hyperlink _.ddedit ");
}

TEST_F(KtEditorReactorDoubleClickTest, OnlyWebAndFileAddressesReachTheHyperlinkCommand)
{
    // An address read from a drawing could start any program; the command that opens it
    // asks the user first, and only these kinds get that far.
    struct Case
    {
        const wchar_t *address;
        bool sends;
    };

    const Case cases[] = {
            {L"http://example.org", true},
            {L"HTTPS://example.org/a b", true},
            {L"file:///home/plans/a.dwg", true},
            {L"javascript:alert(1)", false},
            {L"C:\\Windows\\System32\\cmd.exe", false},
            {L"\\\\server\\share\\run.exe", false},
            {L"mailto:someone@example.org", false},
            {L"http://", false},
            {L"httpx://example.org", false},
            {L"", false},
    };
    double x = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.address)));
        addLinkedText(x, c.address);
        const std::wstring before = sent();
        doubleClickAt(x + 5, 5, true);
        EXPECT_EQ(sent(), before + (c.sends ? L"_.hyperlink " : L""));
        reactor.commandWillStart(L"HYPERLINK");
        x += 100;
    }
}

TEST_F(KtEditorReactorDoubleClickTest, AddressCheckRefusesWhatCannotBeAnAddress)
{
    EXPECT_FALSE(tavoIsOpenableHyperlinkAddress(nullptr));
    EXPECT_FALSE(tavoIsOpenableHyperlinkAddress(L"http://a\nb"));
    EXPECT_FALSE(tavoIsOpenableHyperlinkAddress(L"http://a\x7f"));
    EXPECT_TRUE(tavoIsOpenableHyperlinkAddress(L"http://abc", 10));
    EXPECT_FALSE(tavoIsOpenableHyperlinkAddress(L"http://abcd", 10));
}

TEST_F(KtEditorReactorDoubleClickTest, TheNextCommandEndsTheEditingUnlessItIsOneOfFour)
{
    // The text editor is replaced by a counting one for this test.
    DoubleClickCountingEditor counting;
    KtRxObject *textEditor = KtDbText::desc()->addX(KtDbDoubleClickEdit::desc(), &counting);
    const KtDbObjectId text = addText(0, 0, 10, L"ABC");
    doubleClickAt(5, 5);
    ASSERT_EQ(counting.starts, 1);

    for (const wchar_t *kept : {L"PROPERTIES", L"properties", L"New", L"OPEN", L"qselect"}) {
        reactor.commandWillStart(kept);
        EXPECT_EQ(reactor.editedEntity(), text) << kept;
    }
    EXPECT_EQ(counting.finishes, 0);

    reactor.commandWillStart(L"LINE");
    EXPECT_EQ(counting.finishes, 1);
    EXPECT_TRUE(reactor.editedEntity().isNull());

    // With nothing edited the notifications do nothing.
    reactor.pickfirstModified();
    reactor.lispWillStart(L"(+ 1 2)");
    EXPECT_EQ(counting.finishes, 1);

    // LISP and pickfirst changes end an editing unconditionally.
    doubleClickAt(5, 5);
    reactor.lispWillStart(L"(princ)");
    doubleClickAt(5, 5);
    reactor.pickfirstModified();
    EXPECT_EQ(counting.finishes, 3);

    (void)KtDbText::desc()->addX(KtDbDoubleClickEdit::desc(), textEditor);
}

TEST_F(KtEditorReactorDoubleClickTest, ABlockReferenceStartsNothingButIsStillEdited)
{
    auto *reference = new KtDbBlockReference;
    const KtDbObjectId id = addEntity(reference);
    picking.forcedPicks = true;
    picking.picks = {id};
    doubleClickAt(0, 0);
    EXPECT_EQ(sent(), L"");
    EXPECT_EQ(reactor.editedEntity(), id);
}

TEST_F(KtEditorReactorDoubleClickTest, TwoPickedEntitiesWithoutAClippedViewportDoNothing)
{
    const KtDbObjectId first = addLine(0, 0, 100, 0);
    const KtDbObjectId second = addLine(0, -1, 100, -1);
    picking.forcedPicks = true;
    picking.picks = {first, second};
    doubleClickAt(50, 0);
    EXPECT_EQ(sent(), L"");
    EXPECT_TRUE(reactor.editedEntity().isNull());

    // Three picked entities do nothing either.
    picking.picks = {first, second, addLine(0, 5, 10, 5)};
    doubleClickAt(50, 0);
    EXPECT_EQ(sent(), L"");
}

TEST_F(KtEditorReactorDoubleClickTest, TheClipEntityOfAViewportMaximisesTheViewport)
{
    const KtDbObjectId clip = addCircle(0, 0, 10, L"0", kPaperSpace);
    const KtDbObjectId other = addLine(0, 0, 5, 0, L"0", kPaperSpace);
    const KtDbObjectId viewport = addEntity(new KtDbViewport, L"0", kPaperSpace);
    DoubleClickHostScope host(db());
    host.layouts().clip = clip;
    host.layouts().viewport = viewport;
    picking.forcedPicks = true;

    picking.picks = {clip, other};
    doubleClickAt(0, 0);
    EXPECT_EQ(sent(), L"_.vpmax ");
    EXPECT_EQ(reactor.editedEntity(), clip);

    // The first picked entity must be the clip entity.
    picking.picks = {other, clip};
    doubleClickAt(0, 0);
    EXPECT_EQ(sent(), L"_.vpmax ");
    EXPECT_TRUE(reactor.editedEntity().isNull());

    // A clip id naming something that is no viewport starts nothing.
    host.layouts().viewport = other;
    picking.picks = {clip, other};
    doubleClickAt(0, 0);
    EXPECT_EQ(sent(), L"_.vpmax ");
    EXPECT_TRUE(reactor.editedEntity().isNull());
}

TEST(KtEditorReactorDoubleClick, InitRegistersNothingAndUninitDetaches)
{
    EXPECT_FALSE(initDoubleClickReactor());
    EXPECT_TRUE(g_DoubleClickReactor.isRemovable());
    EXPECT_TRUE(uninitDoubleClickReactor());
}

TEST_F(KtEditorReactorDoubleClickTest, UninitTakesTheEditorsOffTheClassesAndTheReactorOffTheEditor)
{
    if (!KtEditor::desc())
        KtEditor::rxInit();
    if (!KtEditorImp::desc())
        KtEditorImp::rxInit();
    ktrxBuildClassHierarchy();
    KtRxDictionary *registry = ktrxSysRegistry();
    ASSERT_NE(registry, nullptr);
    KtRxObject *former = registry->at(L"KtEditor");
    KtEditorImp editor;
    (void)registry->atPut(L"KtEditor", &editor);

    // The editor holds no reactor but the library's.
    const auto hearing = [&editor] { return editor.reactorCount() == 1; };

    // A reactor that is not removable stays with the editor; the editors go in any case.
    editor.addReactor(&g_DoubleClickReactor);
    g_DoubleClickReactor.setRemovable(false);
    EXPECT_TRUE(uninitDoubleClickReactor());
    EXPECT_TRUE(hearing());
    EXPECT_EQ(KtDbText::desc()->queryX(KtDbDoubleClickEdit::desc()), nullptr);
    EXPECT_EQ(KtDbEntity::desc()->queryX(KtDbDoubleClickEdit::desc()), nullptr);

    addXForDoubleClickEdit();
    g_DoubleClickReactor.setRemovable(true);
    EXPECT_TRUE(uninitDoubleClickReactor());
    EXPECT_FALSE(hearing());
    EXPECT_EQ(KtDbText::desc()->queryX(KtDbDoubleClickEdit::desc()), nullptr);

    if (former)
        (void)registry->atPut(L"KtEditor", former);
    else
        (void)registry->remove(L"KtEditor");
}
