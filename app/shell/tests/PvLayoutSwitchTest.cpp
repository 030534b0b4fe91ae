// The layout switch: the combo's entries for the active drawing's layouts, and a choice in it
// making that layout current.
#include "KtApLayoutManagerImp.h"
#include "KtDbDatabase.h"
#include "KtDbHeaderVar.h"
#include "KtDbImpDatabase.h"
#include "KtDbLayout.h"
#include "KtDbLayoutManager.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbSystemInternals.h"
#include "KtDbTransactionManagerImp.h"
#include "PvDbTestHost.h"
#include "PvSettingsPath.h"
#include "PvShellTestSupport.h"
#include "PvTestDocShell.h"
#include "PvTestSupport.h"
#include "TavoDocContext.h"
#include "TavoGraphics.h"
#include "TavoImpInternalServices.h"
#include "TavoLayoutManager.h"
#include "TavoUndoController.h"
#include "TavoViewport.h"

#include <QCoreApplication>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "DrawingWindow.h"
#include "LayoutSwitch.h"
#include "MainWindow.h"
#include "OptionToolsToolWindow.h"
#include "Services.h"
#include "Workbench.h"

using PVUI::LayoutSwitchCombo;
using PVUI::LayoutSwitchCtrl;

namespace {

// Counts the layout switches the layout manager tells of.
class SwitchCounter : public KtDbLayoutManagerReactor
{
public:
    void layoutSwitched(const wchar_t *name, const KtDbObjectId &) override
    {
        (void)name;
        ++switches;
    }

    int switches = 0;
};

QStringList comboTexts(const QComboBox &combo)
{
    QStringList texts;
    for (int i = 0; i < combo.count(); ++i)
        texts.append(combo.itemText(i));
    return texts;
}

// A drawing document of the test shell over a database of the test's, the working database of
// a host whose internal services are the application's, with the layout managers' classes.
class PvLayoutSwitchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        pvDbTestStartRuntime();
        ktdbRxInitPredefinedClasses();
        KtApLayoutManagerImp::initial();
        m_scope.host.setWorkingTransactionManager(&m_transactions);
        KtApLayoutManagerImp::getInstance()->addReactor(&counter);
    }

    void TearDown() override
    {
        KtApLayoutManagerImp::getInstance()->removeReactor(&counter);
        m_shell.reset();
        m_scope.host.setWorkingTransactionManager(nullptr);
        m_scope.host.setWorkingDatabase(nullptr);
        m_db.reset();
        TavoLayoutManager::destroyInstance();
        KtApLayoutManagerImp::releaseInstance();
    }

    // Makes db the active document's drawing.
    void openDocument(std::unique_ptr<KtDbDatabase> db)
    {
        m_db = std::move(db);
        m_shell = std::make_unique<PvTestAppShell>();
        ASSERT_TRUE(m_shell->fibers);
        m_doc = pvTestAddDrawingDocument(*m_shell, nullptr, nullptr, m_db.get());
        m_scope.host.setWorkingDatabase(m_db.get());
    }

    // The corpus drawing, read by the engine; false when the corpus is missing.
    bool openCorpusDrawing(const char *name)
    {
        const std::string path = pvCorpusPath(name);
        if (!std::ifstream(path).good())
            return false;
        auto db = std::make_unique<KtDbDatabase>(false, true);
        EXPECT_EQ(db->dxfIn(pvWiden(path).c_str()), Tavo::eOk);
        openDocument(std::move(db));
        return true;
    }

    KtApLayoutManagerImp *layouts() { return KtApLayoutManagerImp::getInstance(); }

    // The active layout tab, CTAB's value.
    std::wstring activeTab()
    {
        const wchar_t *name = layouts()->findActiveTab();
        return name ? name : L"<none>";
    }

    void setTabOrder(const wchar_t *name, int order)
    {
        KtDbObjectId id;
        ASSERT_EQ(KtDbLayoutUtil::layoutId(id, name, m_db.get()), Tavo::eOk);
        KtDbLayout *layout = nullptr;
        ASSERT_EQ(ktdbOpenObjectAs(id, layout, KtDb::kForWrite), Tavo::eOk);
        EXPECT_EQ(layout->setTabOrder(order), Tavo::eOk);
        (void)layout->close();
    }

    PvDbTestHostScopeWith<PvDbTestHostWith<TavoImpInternalServices>> m_scope;
    KtDbTransactionManagerImp m_transactions{nullptr};
    std::unique_ptr<KtDbDatabase> m_db;
    std::unique_ptr<PvTestAppShell> m_shell;
    PvTestDwgDoc *m_doc = nullptr;
    SwitchCounter counter;
    LayoutSwitchCombo combo;
    LayoutSwitchCtrl control{&combo};
};

} // namespace

TEST_F(PvLayoutSwitchTest, TheSampleListsModelFirstAndSwitchesBothWays)
{
    if (!openCorpusDrawing("dxf/libredwg/test__test-data__sample_2013.dxf"))
        GTEST_SKIP() << "corpus drawing missing";
    ASSERT_TRUE(m_db->tilemode());
    control.updateContents();
    EXPECT_EQ(comboTexts(combo), (QStringList{"Model", "Layout1", "Layout2"}));
    EXPECT_EQ(combo.currentText(), QStringLiteral("Model"));
    EXPECT_EQ(combo.height(), 22);
    // Filling the combo is no choice: nothing was switched.
    EXPECT_EQ(counter.switches, 0);

    combo.setCurrentIndex(1);
    EXPECT_EQ(activeTab(), L"Layout1");
    EXPECT_FALSE(m_db->tilemode());
    EXPECT_EQ(counter.switches, 1);

    combo.setCurrentIndex(0);
    EXPECT_EQ(activeTab(), L"Model");
    EXPECT_TRUE(m_db->tilemode());
    EXPECT_EQ(counter.switches, 2);
}

// With a paper layout active, a refill selects it and switches nothing; choosing the entry of
// the active layout does not switch either.
TEST_F(PvLayoutSwitchTest, ARefillKeepsThePaperLayoutActive)
{
    openDocument(std::make_unique<KtDbDatabase>(true, true));
    ASSERT_EQ(layouts()->setCurrentLayout(L"Layout2"), Tavo::eOk);
    counter.switches = 0;
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        control.updateContents();
        EXPECT_EQ(combo.currentText(), QStringLiteral("Layout2"));
        EXPECT_EQ(activeTab(), L"Layout2");
        EXPECT_EQ(counter.switches, 0);
    }
    control.setCurrentLayoutIndex(combo.currentIndex());
    EXPECT_EQ(counter.switches, 0);
    // An index beyond the entries does nothing.
    control.setCurrentLayoutIndex(combo.count());
    EXPECT_EQ(counter.switches, 0);
    EXPECT_EQ(activeTab(), L"Layout2");

    // The entry of a layout deleted since the refill switches nothing and the combo shows the
    // active layout again.
    ASSERT_EQ(layouts()->deleteLayout(L"Layout1"), Tavo::eOk);
    counter.switches = 0;
    combo.setCurrentIndex(1);
    EXPECT_EQ(counter.switches, 0);
    EXPECT_EQ(activeTab(), L"Layout2");
    EXPECT_EQ(combo.currentText(), QStringLiteral("Layout2"));
}

// Ampersands show doubled and long names cut, a layout without tab order comes last, and every
// entry can be chosen whatever it shows.
TEST_F(PvLayoutSwitchTest, EntriesShowTheirNamesAndEachCanBeChosen)
{
    // Without a document the combo stays as it is.
    combo.addItem(QStringLiteral("kept"));
    control.updateContents();
    EXPECT_EQ(comboTexts(combo), (QStringList{"kept"}));

    openDocument(std::make_unique<KtDbDatabase>(true, true));
    const std::wstring longName(40, L'L');
    ASSERT_EQ(layouts()->renameLayout(L"Layout1", L"A&B"), Tavo::eOk);
    ASSERT_EQ(layouts()->renameLayout(L"Layout2", longName.c_str()), Tavo::eOk);
    KtDbObjectId layoutId;
    KtDbObjectId blockId;
    ASSERT_EQ(layouts()->createLayout(L"Sheet", layoutId, blockId), Tavo::eOk);
    setTabOrder(L"A&B", -1);

    control.updateContents();
    const QString shortened = QString(31, QLatin1Char('L')) + QStringLiteral("...");
    ASSERT_EQ(comboTexts(combo), (QStringList{"Model", shortened, "Sheet", "A&&B"}));
    ASSERT_EQ(control.items().size(), 4);
    EXPECT_TRUE(control.items().at(1)->shortened);
    EXPECT_FALSE(control.items().at(3)->shortened);
    EXPECT_EQ(control.items().at(3)->tabOrder, INT_MAX);
    EXPECT_EQ(std::wstring(control.items().at(3)->layoutName), L"A&B");
    EXPECT_EQ(combo.itemData(3).value<void *>(), control.items().at(3));

    const struct
    {
        int index;
        std::wstring active;
        bool tilemode;
    } choices[] = {{3, L"A&B", false}, {1, longName, false}, {0, L"Model", true}};

    for (const auto &choice : choices) {
        SCOPED_TRACE(choice.index);
        combo.setCurrentIndex(choice.index);
        EXPECT_EQ(activeTab(), choice.active);
        EXPECT_EQ(m_db->tilemode(), choice.tilemode);
        // A refill selects the active layout's entry, whatever its shown text.
        control.updateContents();
        EXPECT_EQ(combo.currentIndex(), choice.index);
    }
}

// A layout a command holds open for write is still listed.
TEST_F(PvLayoutSwitchTest, ALayoutOpenForWriteIsListed)
{
    openDocument(std::make_unique<KtDbDatabase>(true, true));
    // The document's transactions are its drawing's undo controller's.
    TavoUndoController undo(m_doc->document(), m_db.get());
    ASSERT_NE(m_doc->document()->transactionManager(), nullptr);
    KtDbObjectId id;
    ASSERT_EQ(KtDbLayoutUtil::layoutId(id, L"Layout2", m_db.get()), Tavo::eOk);
    KtDbLayout *layout = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(id, layout, KtDb::kForWrite), Tavo::eOk);
    control.updateContents();
    (void)layout->close();
    EXPECT_EQ(comboTexts(combo), (QStringList{"Model", "Layout1", "Layout2"}));
    EXPECT_EQ(combo.currentText(), QStringLiteral("Model"));
}

// The graphics of a view whose active viewport's view is locked or not.
class LockableGraphics : public TavoGraphics
{
public:
    LockableGraphics() { viewport.initialize(this, nullptr, nullptr); }

    TavoViewport *activeTavoViewport() const override { return &viewport; }

    bool isViewLocked(const KtGsView *) const override { return locked; }

    bool locked = false;
    mutable TavoViewport viewport;
};

TEST_F(PvLayoutSwitchTest, NoLayoutCommandWhileACommandRunsOrTheViewIsLocked)
{
    // Without an active document nothing stands in the way.
    EXPECT_TRUE(control.CanDoLayoutCommand());
    LockableGraphics graphics;
    m_db = std::make_unique<KtDbDatabase>(true, true);
    m_shell = std::make_unique<PvTestAppShell>();
    ASSERT_TRUE(m_shell->fibers);
    m_doc = pvTestAddDrawingDocument(*m_shell, nullptr, &graphics, m_db.get());
    TavoDocContext *context = m_doc->GetTavoDocContext();
    ASSERT_EQ(GetTavoAppCtxActiveDocContext(), context);

    const struct
    {
        const char *name;
        int cmdDepth;
        bool locked;
        bool allowed;
    } cases[] = {
            {"idle", 0, false, true},
            {"command running", 1, false, false},
            {"view locked", 0, true, false},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        context->setCmdDepth(c.cmdDepth);
        graphics.locked = c.locked;
        EXPECT_EQ(control.CanDoLayoutCommand(), c.allowed);
    }
    context->setCmdDepth(0);
    m_shell.reset();
}

// The workbench's option tools hold the combo the program shows: it is filled once the
// workbench tells that its layouts may have changed, and a choice in it switches the layout.
TEST_F(PvLayoutSwitchTest, TheOptionToolsComboFollowsTheWorkbench)
{
    PvShellSettingsStore settings;
    ASSERT_TRUE(settings.ok);
    PvShellResources resources;
    PVUI::Services::setResourcesFolder(resources.root());
    PVUI::MainWindow::setQuitHook([] {});
    {
        PVUI::Workbench workbench(QString{});
        PVUI::OptionToolsToolWindow *options = nullptr;
        for (QObject *child : workbench.children())
            if (auto *window = qobject_cast<PVUI::OptionToolsToolWindow *>(child))
                options = window;
        ASSERT_NE(options, nullptr);
        LayoutSwitchCombo *shown = options->layoutCombo();
        ASSERT_NE(shown, nullptr);

        openDocument(std::make_unique<KtDbDatabase>(true, true));
        // A drawing window becoming the current one tells it; the combo is filled in the
        // next pass of the event loop.
        auto *first = new PVUI::DrawingWindow(nullptr, &workbench);
        workbench.addDrawingWindow(first);
        first->activate(true);
        EXPECT_EQ(shown->count(), 0);
        QCoreApplication::processEvents();
        EXPECT_EQ(comboTexts(*shown), (QStringList{"Model", "Layout1", "Layout2"}));
        EXPECT_EQ(shown->currentText(), QStringLiteral("Model"));
        EXPECT_EQ(counter.switches, 0);

        shown->setCurrentIndex(1);
        EXPECT_EQ(activeTab(), L"Layout1");
        EXPECT_FALSE(m_db->tilemode());

        // A renamed layout shows from the next change of the current drawing window on; the
        // refill keeps the active layout's entry and switches nothing.
        ASSERT_EQ(layouts()->renameLayout(L"Layout2", L"Sheet"), Tavo::eOk);
        counter.switches = 0;
        auto *second = new PVUI::DrawingWindow(nullptr, &workbench);
        workbench.addDrawingWindow(second);
        second->activate(true);
        QCoreApplication::processEvents();
        EXPECT_EQ(comboTexts(*shown), (QStringList{"Model", "Layout1", "Sheet"}));
        EXPECT_EQ(shown->currentText(), QStringLiteral("Layout1"));
        EXPECT_EQ(counter.switches, 0);

        shown->setCurrentIndex(0);
        EXPECT_EQ(activeTab(), L"Model");
        EXPECT_TRUE(m_db->tilemode());
    }
    PVUI::MainWindow::setQuitHook(nullptr);
    PVUI::Services::setResourcesFolder(QString());
}
