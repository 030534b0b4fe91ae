// The application's layout manager: its display preferences, the names it proposes, page setup,
// the device's paper and the viewports under a paper-space point.

#include "KtApLayoutManagerImp.h"

#include "KtDbDatabase.h"
#include "KtDbHeaderVar.h"
#include "KtDbImpDatabase.h"
#include "KtDbLayout.h"
#include "KtDbLayoutImp.h"
#include "KtDbLayoutManager.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbSystemInternals.h"
#include "KtDbTransactionManagerImp.h"
#include "KtGePoint3d.h"
#include "PvDbTestHost.h"
#include "PvHeap.h"
#include "PvTestActiveDocument.h"
#include "PvTestDocShell.h"
#include "TavoGraphics.h"
#include "TavoImpInternalServices.h"
#include "TavoLayoutManager.h"
#include "TavoLayoutTestDrawing.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A display device whose views hold the point for each id in hits.
class DeviceGraphics : public TavoGraphics
{
public:
    bool hasDisplayDevice() const override { return withDevice; }

    bool viewportsAtPaperPoint(const KtGePoint3d &point, std::vector<KtDbObjectId> &ids) override
    {
        asked.push_back(point);
        if (!withPaperView)
            return false;
        ids.insert(ids.end(), hits.begin(), hits.end());
        return true;
    }

    void updateDevicePaperInfo(KtDbDatabase *db, bool rotated) override
    {
        paperFor.push_back(db);
        rotations.push_back(rotated);
    }

    using TavoGraphics::invalidate;

    void invalidate(int level, bool allViewports, bool regenerate) override
    {
        invalidated.push_back(level);
    }

    bool withDevice = true;
    bool withPaperView = true;
    std::vector<KtDbObjectId> hits;
    std::vector<KtGePoint3d> asked;
    std::vector<KtDbDatabase *> paperFor;
    std::vector<bool> rotations;
    std::vector<int> invalidated;
};

// Remembers the layouts it configures; with togglePlotStyles it also turns their plot styles
// over, as a configuration that changes what is drawn would.
class RecordingPageSetup : public ITavoPageSetupService
{
public:
    void applyDefaultPlotConfig(KtDbLayout *layout) override
    {
        const wchar_t *name = nullptr;
        (void)layout->getLayoutName(name);
        applied.push_back(name ? name : L"");
        if (togglePlotStyles)
            (void)layout->setShowPlotStyles(!layout->showPlotStyles());
    }

    std::vector<std::wstring> applied;
    bool togglePlotStyles = false;
};

// "Model", "Layout1" (paper space, tab 1) and "Layout2" (tab 2) in the working database, with
// an active document whose graphics the test may set.
class KtApLayoutManagerImpTest : public TavoLayoutManagersTestDrawing
{
protected:
    void TearDown() override
    {
        TavoLayoutTestDrawing::TearDown();
        KtApLayoutManagerImp::releaseInstance();
        TavoLayoutManager::destroyInstance();
    }

    KtApLayoutManagerImp *manager() { return KtApLayoutManagerImp::getInstance(); }

    PvTestActiveDocument m_document;
};

} // namespace

TEST_F(KtApLayoutManagerImpTest, DisplayPreferencesStartOnAndTabsStayShown)
{
    using Getter = bool (KtApLayoutManagerImp::*)() const;
    using Setter = void (KtApLayoutManagerImp::*)(bool);

    const struct
    {
        const char *name;
        Getter get;
        Setter set;
    } pairs[] = {
            {"page setup", &KtApLayoutManagerImp::showPageSetup,
             &KtApLayoutManagerImp::setShowPageSetup},
            {"viewports", &KtApLayoutManagerImp::createViewports,
             &KtApLayoutManagerImp::setCreateViewports},
            {"background", &KtApLayoutManagerImp::showPaperBackground,
             &KtApLayoutManagerImp::setShowPaperBackground},
            {"margins", &KtApLayoutManagerImp::showPaperMargins,
             &KtApLayoutManagerImp::setShowPaperMargins},
            {"border", &KtApLayoutManagerImp::showPrintBorder,
             &KtApLayoutManagerImp::setShowPrintBorder},
    };

    for (const auto &p : pairs) {
        SCOPED_TRACE(p.name);
        EXPECT_TRUE((manager()->*p.get)());
        (manager()->*p.set)(false);
        EXPECT_FALSE((manager()->*p.get)());
    }
    EXPECT_TRUE(manager()->showTabs());
    manager()->setShowTabs(false);
    EXPECT_TRUE(manager()->showTabs());

    // The instance is one per process until released.
    EXPECT_EQ(KtApLayoutManagerImp::getInstance(), manager());
    KtApLayoutManagerImp::releaseInstance();
    EXPECT_TRUE(manager()->showPrintBorder());
}

TEST_F(KtApLayoutManagerImpTest, NamesOfNewAndNextActiveLayouts)
{
    ASSERT_EQ(manager()->renameLayout(L"Layout2", L"Layout3"), Tavo::eOk);
    EXPECT_EQ(takeName(manager()->getNextNewLayoutName(nullptr)), L"Layout2");
    EXPECT_EQ(takeName(manager()->getNextNewLayoutName(m_db.get())), L"Layout2");

    // Leaving Layout1 (tab 1), the layout of the higher tab is next.
    EXPECT_EQ(takeName(KtApLayoutManagerImp::GetNextTobeActiveLayoutName()), L"Layout3");
    EXPECT_STREQ(manager()->findActiveTab(), L"Layout1");

    m_scope.host.setWorkingDatabase(nullptr);
    EXPECT_EQ(manager()->getNextNewLayoutName(nullptr), nullptr);
    EXPECT_EQ(KtApLayoutManagerImp::GetNextTobeActiveLayoutName(), nullptr);
}

TEST_F(KtApLayoutManagerImpTest, OpensLayoutsThroughTheirBlocksAndReadsBorders)
{
    KtDbLayout *layout = KtApLayoutManagerImp::openLayout(blockOf(L"Layout2"), KtDb::kForRead);
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->objectId(), layoutId(L"Layout2"));
    KtApLayoutManagerImp::closeLayout(layout);
    KtApLayoutManagerImp::closeLayout(nullptr);
    EXPECT_EQ(KtApLayoutManagerImp::openLayout(KtDbObjectId(), KtDb::kForRead), nullptr);
    // A layout id is no block.
    EXPECT_EQ(KtApLayoutManagerImp::openLayout(layoutId(L"Layout2"), KtDb::kForRead), nullptr);

    KtDbLayoutImp *impl =
            KtApLayoutManagerImp::openLayoutImpl(layoutId(L"Layout2"), KtDb::kForWrite);
    ASSERT_NE(impl, nullptr);
    EXPECT_EQ(impl->setPlotPaperUnits(1), Tavo::eOk);
    EXPECT_EQ(impl->setPlotPaperMargins(0, 0, 0, 0), Tavo::eOk);
    EXPECT_EQ(impl->setPlotPaperSize(420, 297), Tavo::eOk);
    KtApLayoutManagerImp::closeLayoutImpl(impl);

    double paperLow[2] = {-1, -1}, paperHigh[2] = {}, printLow[2] = {}, printHigh[2] = {};
    ASSERT_EQ(KtApLayoutManagerImp::getBorders(layoutId(L"Layout2"), paperLow, paperHigh, printLow,
                                               printHigh),
              Tavo::eOk);
    EXPECT_NEAR(paperHigh[0] - paperLow[0], 420, 1e-9);
    EXPECT_NEAR(paperHigh[1] - paperLow[1], 297, 1e-9);
    EXPECT_EQ(KtApLayoutManagerImp::getBorders(nullptr, paperLow, paperHigh, printLow, printHigh),
              Tavo::eNullObjectPointer);
    EXPECT_NE(KtApLayoutManagerImp::getBorders(KtDbObjectId(), paperLow, paperHigh, printLow,
                                               printHigh),
              Tavo::eOk);
}

TEST_F(KtApLayoutManagerImpTest, PointInViewportsAsksTheDisplayDevice)
{
    DeviceGraphics graphics;
    const KtGePoint3d point(10, 20, 0);
    std::vector<KtDbObjectId> ids;

    // Model space: nothing is asked and the array stays as it is.
    setTilemode(true);
    m_document.activeGraphics = &graphics;
    ids.push_back(blockOf(L"Model"));
    EXPECT_EQ(manager()->pointInViewports(point, ids), Tavo::ePointNotOnEntity);
    EXPECT_EQ(ids.size(), 1u);
    EXPECT_TRUE(graphics.asked.empty());
    ids.clear();
    setTilemode(false);

    graphics.withDevice = false;
    EXPECT_EQ(manager()->pointInViewports(point, ids), Tavo::eInvalidInput);
    graphics.withDevice = true;
    graphics.withPaperView = false;
    EXPECT_EQ(manager()->pointInViewports(point, ids), Tavo::eInvalidInput);
    graphics.withPaperView = true;
    EXPECT_EQ(manager()->pointInViewports(point, ids), Tavo::ePointNotOnEntity);
    graphics.hits = {layoutId(L"Layout1"), layoutId(L"Layout2")};
    EXPECT_EQ(manager()->pointInViewports(point, ids), Tavo::eOk);
    EXPECT_EQ(ids, graphics.hits);
    EXPECT_EQ(graphics.asked.back(), point);

    m_document.activeGraphics = nullptr;
    EXPECT_EQ(manager()->pointInViewports(point, ids), Tavo::eInvalidInput);
    m_scope.host.setWorkingDatabase(nullptr);
    EXPECT_EQ(manager()->pointInViewports(point, ids), Tavo::eNoDatabase);
}

TEST_F(KtApLayoutManagerImpTest, CurrentPaperGoesToTheDeviceOnlyInPaperSpace)
{
    DeviceGraphics graphics;
    m_document.activeGraphics = &graphics;
    manager()->updateCurrentPaper(false);
    setTilemode(true);
    manager()->updateCurrentPaper(false);
    setTilemode(false);
    graphics.withDevice = false;
    manager()->updateCurrentPaper(false);
    EXPECT_EQ(graphics.paperFor, (std::vector<KtDbDatabase *>{m_db.get()}));
    EXPECT_EQ(graphics.rotations, (std::vector<bool>{false}));
}

TEST_F(KtApLayoutManagerImpTest, PageSetupNeedsGraphicsAndAService)
{
    DeviceGraphics graphics;
    RecordingPageSetup service;
    EXPECT_FALSE(manager()->pageSetup(KtDbObjectId(), nullptr, false));
    m_document.activeGraphics = &graphics;
    EXPECT_FALSE(manager()->pageSetup(KtDbObjectId(), nullptr, true));
    manager()->setDefaultPlotConfig(blockOf(L"Model"));

    // A model layout without paper gets the default configuration first.
    EXPECT_EQ(manager()->setPageSetupService(&service), nullptr);
    setTilemode(true);
    EXPECT_TRUE(manager()->pageSetup(KtDbObjectId(), nullptr, false));
    EXPECT_EQ(service.applied, (std::vector<std::wstring>{L"Model"}));
    EXPECT_TRUE(graphics.invalidated.empty());
    // A block that is no layout's fails.
    EXPECT_FALSE(manager()->pageSetup(layoutId(L"Layout1"), nullptr, false));
    EXPECT_EQ(manager()->setPageSetupService(nullptr), &service);
}

TEST_F(KtApLayoutManagerImpTest, LayoutOperationsReachTheDatabaseSideManager)
{
    KtDbObjectId layout, block;
    EXPECT_EQ(manager()->createLayout(L"Plan", layout, block), Tavo::eOk);
    EXPECT_EQ(manager()->countLayouts(), 4);
    EXPECT_EQ(manager()->copyLayout(L"Plan", L"Plan 2"), Tavo::eOk);
    EXPECT_EQ(manager()->renameLayout(L"Plan 2", L"Site"), Tavo::eOk);
    KtDbLayout *found = manager()->findLayoutNamed(L"Site", false);
    ASSERT_NE(found, nullptr);
    (void)found->close();
    EXPECT_EQ(manager()->deleteLayout(L"Site"), Tavo::eOk);
    EXPECT_EQ(manager()->setCurrentLayout(L"Plan"), Tavo::eOk);
    EXPECT_STREQ(manager()->findActiveLayout(true), L"Plan");
    EXPECT_EQ(manager()->getActiveLayoutBTRId(), block);
    EXPECT_EQ(manager()->getActiveLayoutBTRId(m_db.get()), block);
    EXPECT_EQ(manager()->setCurrentLayoutId(layoutId(L"Model")), Tavo::eOk);
    EXPECT_TRUE(m_db->tilemode());
    std::vector<KtGePoint3d> points;
    EXPECT_EQ(manager()->getClipBoundaryElaboration(KtDbObjectId(), points),
              Tavo::eNotImplementedYet);
}

// In a drawing document the page setup is asked for through the command line.
TEST_F(KtApLayoutManagerImpTest, PageSetupSendsTheCommandAndRedrawsWhatChanged)
{
    PvTestAppShell shell;
    PvTestDwgDoc *doc = shell.addDocument();
    doc->SetDatabase(m_db.get());
    m_scope.host.setWorkingDatabase(m_db.get());
    DeviceGraphics graphics;
    m_document.activeGraphics = &graphics;
    RecordingPageSetup service;
    service.togglePlotStyles = true;
    (void)manager()->setPageSetupService(&service);

    setTilemode(true);
    EXPECT_TRUE(manager()->pageSetup(KtDbObjectId(), nullptr, true));
    std::wstring typed;
    for (const TavoCoreUIO::InputEvent &record : doc->input()->records)
        typed += static_cast<wchar_t>(record.value);
    EXPECT_EQ(typed, L"PAGESETUP\r");
    EXPECT_EQ(service.applied, (std::vector<std::wstring>{L"Model"}));
    EXPECT_EQ(graphics.invalidated, (std::vector<int>{4}));
    // In paper space the active layout's paper also goes to the device.
    setTilemode(false);
    EXPECT_TRUE(manager()->pageSetup(KtDbObjectId(), nullptr, true));
    EXPECT_EQ(graphics.paperFor, (std::vector<KtDbDatabase *>{m_db.get()}));
    EXPECT_EQ(service.applied.size(), 1u);

    (void)manager()->setPageSetupService(nullptr);
    m_document.activeGraphics = nullptr;
    doc->SetDatabase(nullptr);
}
