// The UCS, the elevations and the ACS of a viewport.
#include "ITavoGsManager.h"
#include "KtDbDatabase.h"
#include "KtDbHeaderVar.h"
#include "KtDbImpDatabase.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbSystemInternals.h"
#include "KtDbUCSInfo.h"
#include "KtDbUCSTable.h"
#include "KtDbUCSTableRecord.h"
#include "KtDbViewport.h"
#include "KtDbViewportTable.h"
#include "KtDbViewportTableRecord.h"
#include "KtGeContext.h"
#include "KtGePlane.h"
#include "PvGsModuleClasses.h"
#include "PvViewTestSupport.h"
#include "TavoDocData.h"
#include "TavoGraphics.h"
#include "TavoViewport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

constexpr double kVpUcsPi = 3.14159265358979323846;

// A UCS with unit normal normal: X perpendicular to it in the plane of normal and world Y (or
// world X), Y = normal x X.
void vpUcsAxesOf(const KtGeVector3d &normal, KtGeVector3d &xAxis, KtGeVector3d &yAxis)
{
    xAxis = KtGeVector3d(normal.z, 0.0, -normal.x);
    if (xAxis.length() < 1e-9)
        xAxis = KtGeVector3d(0.0, normal.z, -normal.y);
    xAxis.normalize();
    yAxis = normal.crossProduct(xAxis);
}

} // namespace

TEST(TavoViewportUcs, AShallowUcsTakesTheUnitNormalOfItsAxesAndTheAcsOfThatNormal)
{
    TavoViewport viewport;
    // Axes as given (not unit), a Z that is not along X x Y.
    ASSERT_EQ(viewport.shallowSetUCS(KtGePoint3d(1.0, 2.0, 3.0), KtGeVector3d(2.0, 0.0, 0.0),
                                     KtGeVector3d(0.0, 3.0, 0.0), KtGeVector3d(5.0, 5.0, 5.0)),
              Tavo::eOk);
    EXPECT_TRUE(viewport.isUCSShallowing());
    EXPECT_EQ(viewport.ucsZAxis(), KtGeVector3d::kZAxis);
    EXPECT_EQ(viewport.normalOfUCSPlane(), KtGeVector3d::kZAxis);
    EXPECT_EQ(viewport.ucsXAxis(), KtGeVector3d(2.0, 0.0, 0.0));
    EXPECT_EQ(viewport.ucsOrg(), KtGePoint3d(1.0, 2.0, 3.0));
    // The world normal has the world axes as its ACS, at angle 0.
    EXPECT_EQ(viewport.wcs2acs(KtGeVector3d(0.3, 0.4, 0.0)), KtGeVector3d(0.3, 0.4, 0.0));
    EXPECT_DOUBLE_EQ(viewport.angleOfUcs2Acs(), 0.0);

    // Turned 30 degrees about Z: from the UCS X axis back to the ACS X axis is 330 degrees.
    const double a = kVpUcsPi / 6.0;
    KtDbUCSInfo turned;
    (void)turned.applyUcs(KtGePoint3d::kOrigin, KtGeVector3d(std::cos(a), std::sin(a), 0.0),
                          KtGeVector3d(-std::sin(a), std::cos(a), 0.0));
    ASSERT_EQ(viewport.shallowSetUCS(turned), Tavo::eOk);
    EXPECT_NEAR(viewport.angleOfUcs2Acs(), 11.0 * kVpUcsPi / 6.0, 1e-12);
    EXPECT_EQ(viewport.ucsZAxis(), KtGeVector3d::kZAxis);
}

TEST(TavoViewportUcs, TheAcsXAxisComesFromWorldYForANormalNearZAndFromWorldZOtherwise)
{
    struct Case
    {
        double nx;         // the normal is (nx, 0, sqrt(1 - nx^2))
        KtGeVector3d acsX; // expected, before normalising
    };

    const Case cases[] = {
            {0.01, KtGeVector3d(std::sqrt(1.0 - 0.0001), 0.0, -0.01)}, // world Y x N
            {0.02, KtGeVector3d(0.0, 1.0, 0.0)},                       // world Z x N
            {0.6, KtGeVector3d(0.0, 1.0, 0.0)},
    };
    for (const Case &c : cases) {
        const KtGeVector3d normal(c.nx, 0.0, std::sqrt(1.0 - c.nx * c.nx));
        KtGeVector3d xAxis, yAxis;
        vpUcsAxesOf(normal, xAxis, yAxis);
        TavoViewport viewport;
        ASSERT_EQ(viewport.shallowSetUCS(KtGePoint3d::kOrigin, xAxis, yAxis, normal), Tavo::eOk);
        KtGeVector3d expected = c.acsX;
        expected.normalize();
        // The ACS X axis in world coordinates is the image of the ACS's (1, 0, 0).
        const KtGeVector3d acsX = viewport.acs2wcs(KtGeVector3d::kXAxis);
        EXPECT_NEAR((acsX - expected).length(), 0.0, 1e-9) << c.nx;
        EXPECT_GE(viewport.angleOfUcs2Acs(), 0.0);
        EXPECT_LT(viewport.angleOfUcs2Acs(), 2.0 * kVpUcsPi);
    }
}

TEST(TavoViewportUcs, RefreshFailuresAndBadUsagesChangeNothing)
{
    TavoViewport viewport;
    ASSERT_EQ(viewport.shallowSetUCS(KtGePoint3d(0.0, 0.0, 10.0), KtGeVector3d::kXAxis,
                                     KtGeVector3d::kYAxis, KtGeVector3d::kZAxis),
              Tavo::eOk);
    EXPECT_EQ(viewport.updateUCS(static_cast<ITavoViewport::eUcsUsage>(7), false),
              Tavo::eInvalidInput);
    EXPECT_EQ(viewport.updateUCS(static_cast<ITavoViewport::eUcsUsage>(-1), true),
              Tavo::eInvalidInput);
    EXPECT_TRUE(viewport.isUCSShallowing());
    // Usage 2 keeps the shallow UCS; 1 and 0 would end it, but without a view or graphics the
    // fetch fails and the shallow UCS stays.
    EXPECT_EQ(viewport.updateUCS(ITavoViewport::kUcsKeepShallow, true), Tavo::eOk);
    EXPECT_EQ(viewport.updateUCS(ITavoViewport::kUcsOfViewport, false), Tavo::eNullPtr);
    EXPECT_EQ(viewport.updateUCS(ITavoViewport::kUcsOfViewportAlso, false), Tavo::eNullPtr);
    EXPECT_EQ(viewport.updateUCS(ITavoViewport::kUcsOfDrawing, false), Tavo::eNullPtr);
    EXPECT_TRUE(viewport.isUCSShallowing());
    EXPECT_EQ(viewport.ucsOrg(), KtGePoint3d(0.0, 0.0, 10.0));

    // A viewport that never had a UCS and cannot fetch one leaves the getters' outputs alone.
    TavoViewport fresh;
    KtGePoint3d origin(7.0, 7.0, 7.0);
    KtGeVector3d x, y, z;
    EXPECT_EQ(fresh.getUCS(origin, x, y, z), Tavo::eNullPtr);
    EXPECT_EQ(origin, KtGePoint3d(7.0, 7.0, 7.0));
    KtDbUCSInfo info;
    info.m_orthoType = 3;
    EXPECT_EQ(fresh.getUCS(info), Tavo::eNullPtr);
    EXPECT_EQ(info.m_orthoType, 3);
}

TEST(TavoViewportUcs, ElevationsWhileShallow)
{
    TavoViewport viewport;
    ASSERT_EQ(viewport.shallowSetUCS(KtGePoint3d(0.0, 0.0, 10.0), KtGeVector3d::kXAxis,
                                     KtGeVector3d::kYAxis, KtGeVector3d::kZAxis),
              Tavo::eOk);
    // A shallow UCS has elevation 0; its arbitrary elevation is the height of its origin.
    EXPECT_EQ(viewport.elevation(), 0.0);
    EXPECT_DOUBLE_EQ(viewport.arbitraryElevation(), 10.0);
    KtGePlane plane;
    viewport.ucsXYPlaneWithElevation(plane);
    EXPECT_TRUE(plane.isEqualTo(viewport.ucsXYPlane()));

    // A shallow UCS is no record: the info carries its origin and axes, type 0 and no ids.
    KtDbUCSInfo info;
    info.m_orthoType = 4;
    ASSERT_EQ(viewport.getUCS(info), Tavo::eOk);
    EXPECT_EQ(info.m_origin, KtGePoint3d(0.0, 0.0, 10.0));
    EXPECT_EQ(info.m_orthoType, 0);
    EXPECT_TRUE(info.m_namedUcsId.isNull());
    EXPECT_TRUE(info.m_baseUcsId.isNull());
}

namespace {

// A graphics object bound to the graphics module whose GS manager shows db, for one test.
class TavoViewportUcsDrawingTest : public PvViewGraphicsObjectTest<>
{
protected:
    void SetUp() override
    {
        PvViewGraphicsObjectTest::SetUp();
        if (HasFatalFailure())
            return;
        graphics->getGsManager()->setDatabase(&db);
        viewport.initialize(graphics.get(), nullptr, nullptr);
    }

    KtDbDatabase db{false, true};
    TavoViewport viewport;
};

} // namespace

TEST_F(TavoViewportUcsDrawingTest, AShallowUcsHidesTheDrawingsElevationUntilAFetchEndsIt)
{
    ASSERT_EQ(db.setElevation(3.0), Tavo::eOk);
    EXPECT_DOUBLE_EQ(viewport.elevation(), 3.0);
    ASSERT_EQ(viewport.shallowSetUCS(KtGePoint3d(0.0, 0.0, 10.0), KtGeVector3d::kXAxis,
                                     KtGeVector3d::kYAxis, KtGeVector3d::kZAxis),
              Tavo::eOk);
    EXPECT_EQ(viewport.elevation(), 0.0);
    // The drawing's elevation is written also while shallow.
    viewport.setElevation(5.0);
    EXPECT_DOUBLE_EQ(db.elevation(), 5.0);
    EXPECT_EQ(viewport.elevation(), 0.0);

    // Usage 0 takes the drawing's model-space UCS (the world here) and ends the shallow one.
    EXPECT_EQ(viewport.updateUCS(ITavoViewport::kUcsOfDrawing, false), Tavo::eOk);
    EXPECT_FALSE(viewport.isUCSShallowing());
    EXPECT_EQ(viewport.ucsOrg(), KtGePoint3d::kOrigin);
    EXPECT_DOUBLE_EQ(viewport.elevation(), 5.0);
    EXPECT_DOUBLE_EQ(viewport.arbitraryElevation(), 5.0);
    KtDbUCSInfo info;
    ASSERT_EQ(viewport.getUCS(info), Tavo::eOk);
    EXPECT_EQ(info.m_xAxis, KtGeVector3d::kXAxis);
    EXPECT_TRUE(info.m_namedUcsId.isNull());

    // A plane raised by the elevation along the unit normal.
    KtGePlane raised;
    viewport.ucsXYPlaneWithElevation(raised);
    EXPECT_NEAR(raised.distanceTo(KtGePoint3d(0.0, 0.0, 5.0)), 0.0, 1e-12);
    EXPECT_NEAR(raised.distanceTo(KtGePoint3d::kOrigin), 5.0, 1e-12);
}

namespace {

// A new drawing shown by a view of the graphics module, with the view's application viewport.
class TavoViewportUcsRecordTest : public PvViewGraphicsObjectTest<>
{
protected:
    void SetUp() override
    {
        PvViewGraphicsObjectTest::SetUp();
        if (HasFatalFailure())
            return;
        ktdbRxInitPredefinedClasses();
        db = std::make_unique<KtDbDatabase>(true, true);
        ITavoGsManager *manager = graphics->getGsManager();
        manager->setDatabase(db.get());
        view = static_cast<PvGsViewImpl *>(manager->createMORVAViewport(nullptr));
        ASSERT_NE(view, nullptr);
        viewport.initialize(graphics.get(), view, nullptr);
    }

    void TearDown() override
    {
        if (view)
            view->setTavoViewport(nullptr);
        graphics.reset();
        db.reset();
        PvViewGraphicsObjectTest::TearDown();
    }

    KtDbHeaderVar &header() { return KtDbSystemInternals::getImpDatabase(db.get())->headerVar(); }

    // A new viewport record named name with the UCS (origin, x, y); named by the UCS of ucsId
    // too when that is not null. The view then shows it.
    KtDbObjectId showRecord(const wchar_t *name, const KtGePoint3d &origin, const KtGeVector3d &x,
                            const KtGeVector3d &y, const KtDbObjectId &ucsId = KtDbObjectId())
    {
        KtDbViewportTable *table = nullptr;
        EXPECT_EQ(db->getViewportTable(table, KtDb::kForWrite), Tavo::eOk);
        auto *record = new KtDbViewportTableRecord();
        EXPECT_EQ(record->setName(name), Tavo::eOk);
        KtDbObjectId id;
        EXPECT_EQ(table->add(id, record), Tavo::eOk);
        (void)table->close();
        EXPECT_EQ(record->setUcs(origin, x, y), Tavo::eOk);
        if (!ucsId.isNull())
            EXPECT_EQ(record->setUcs(ucsId), Tavo::eOk);
        view->setupGsView(record, 2);
        (void)record->close();
        return id;
    }

    // A UCS record "Tilted" with origin (7, 8, 9), X along world Y and Y along world Z.
    KtDbObjectId tiltedUcs()
    {
        KtDbUCSTable *table = nullptr;
        EXPECT_EQ(db->getUCSTable(table, KtDb::kForWrite), Tavo::eOk);
        auto *ucs = new KtDbUCSTableRecord();
        EXPECT_EQ(ucs->setName(L"Tilted"), Tavo::eOk);
        ucs->setOrigin(KtGePoint3d(7.0, 8.0, 9.0));
        ucs->setXAxis(KtGeVector3d::kYAxis);
        ucs->setYAxis(KtGeVector3d::kZAxis);
        KtDbObjectId id;
        EXPECT_EQ(table->add(id, ucs), Tavo::eOk);
        (void)ucs->close();
        (void)table->close();
        return id;
    }

    std::unique_ptr<KtDbDatabase> db;
    PvGsViewImpl *view = nullptr;
    TavoViewport viewport;
};

} // namespace

TEST_F(TavoViewportUcsRecordTest, TheDrawingsUcsIsThatOfTheSpaceTheViewShows)
{
    const KtGePoint3d modelOrigin(1.0, 2.0, 3.0), paperOrigin(4.0, 5.0, 6.0);
    ASSERT_EQ(header()._setUcsorg(&modelOrigin), Tavo::eOk);
    ASSERT_EQ(header()._setUcsxdir(&KtGeVector3d::kYAxis), Tavo::eOk);
    const KtGeVector3d minusX(-1.0, 0.0, 0.0);
    ASSERT_EQ(header()._setUcsydir(&minusX), Tavo::eOk);
    ASSERT_EQ(header()._setPucsorg(&paperOrigin), Tavo::eOk);
    ASSERT_EQ(header()._setPucsxdir(&KtGeVector3d::kXAxis), Tavo::eOk);
    ASSERT_EQ(header()._setPucsydir(&KtGeVector3d::kZAxis), Tavo::eOk);

    struct Case
    {
        int viewingSpace;
        KtGePoint3d origin;
        KtGeVector3d xAxis;
        KtGeVector3d normal;
    };

    const Case cases[] = {{0, modelOrigin, KtGeVector3d::kYAxis, KtGeVector3d::kZAxis},
                          {1, paperOrigin, KtGeVector3d::kXAxis, KtGeVector3d(0.0, -1.0, 0.0)}};
    KtDbViewport sheet;
    KtDbViewportTableRecord record;
    for (const Case &c : cases) {
        if (c.viewingSpace == 1)
            view->setupGsView(&sheet, 1);
        else
            view->setupGsView(&record, 2);
        ASSERT_EQ(view->viewingSpace(), c.viewingSpace);
        ASSERT_EQ(viewport.updateUCS(ITavoViewport::kUcsOfDrawing, true), Tavo::eOk);
        EXPECT_EQ(viewport.ucsOrg(), c.origin) << c.viewingSpace;
        EXPECT_EQ(viewport.ucsXAxis(), c.xAxis) << c.viewingSpace;
        EXPECT_TRUE(viewport.ucsZAxis().isEqualTo(c.normal)) << c.viewingSpace;
    }
}

TEST_F(TavoViewportUcsRecordTest, AViewportRecordGivesItsNamedUcsElseItsOwnAxes)
{
    const KtDbObjectId ucsId = tiltedUcs();
    const KtGePoint3d own(1.0, 1.0, 0.0);
    showRecord(L"Named", own, KtGeVector3d::kXAxis, KtGeVector3d::kYAxis, ucsId);
    ASSERT_EQ(viewport.updateUCS(ITavoViewport::kUcsOfViewport, true), Tavo::eOk);
    KtDbUCSInfo info;
    ASSERT_EQ(viewport.getUCS(info), Tavo::eOk);
    EXPECT_EQ(info.m_namedUcsId, ucsId);
    EXPECT_EQ(info.m_origin, KtGePoint3d(7.0, 8.0, 9.0));
    EXPECT_EQ(info.m_xAxis, KtGeVector3d::kYAxis);
    EXPECT_TRUE(viewport.ucsZAxis().isEqualTo(KtGeVector3d::kXAxis));

    showRecord(L"Plain", own, KtGeVector3d::kYAxis, -KtGeVector3d::kXAxis);
    ASSERT_EQ(viewport.updateUCS(ITavoViewport::kUcsOfViewport, true), Tavo::eOk);
    info = KtDbUCSInfo();
    info.m_orthoType = 4;
    ASSERT_EQ(viewport.getUCS(info), Tavo::eOk);
    EXPECT_EQ(info.m_origin, own);
    EXPECT_EQ(info.m_xAxis, KtGeVector3d::kYAxis);
    EXPECT_EQ(info.m_orthoType, 0);
    EXPECT_TRUE(info.m_namedUcsId.isNull());
    EXPECT_TRUE(info.m_baseUcsId.isNull());
}

TEST_F(TavoViewportUcsRecordTest, TheViewportsUcsEndsAShallowOne)
{
    const KtGePoint3d own(2.0, 0.0, 0.0);
    showRecord(L"Plain", own, KtGeVector3d::kXAxis, KtGeVector3d::kYAxis);
    ASSERT_EQ(viewport.shallowSetUCS(KtGePoint3d(0.0, 0.0, 10.0), KtGeVector3d::kYAxis,
                                     KtGeVector3d::kZAxis, KtGeVector3d::kXAxis),
              Tavo::eOk);
    // Usage 2 keeps the shallow UCS.
    ASSERT_EQ(viewport.updateUCS(ITavoViewport::kUcsKeepShallow, true), Tavo::eOk);
    EXPECT_TRUE(viewport.isUCSShallowing());
    EXPECT_EQ(viewport.ucsOrg(), KtGePoint3d(0.0, 0.0, 10.0));

    ASSERT_EQ(viewport.updateUCS(ITavoViewport::kUcsOfViewport, false), Tavo::eOk);
    EXPECT_FALSE(viewport.isUCSShallowing());
    EXPECT_EQ(viewport.ucsOrg(), own);
    EXPECT_EQ(viewport.ucsXAxis(), KtGeVector3d::kXAxis);
}

TEST_F(TavoViewportUcsRecordTest, TheArbitraryElevationIsMeasuredFromTheWorldAlongTheNormal)
{
    const KtGePoint3d raised(0.0, 0.0, 10.0);
    ASSERT_EQ(header()._setUcsorg(&raised), Tavo::eOk);
    ASSERT_EQ(db->setElevation(2.0), Tavo::eOk);
    ASSERT_EQ(viewport.updateUCS(ITavoViewport::kUcsOfDrawing, true), Tavo::eOk);
    EXPECT_DOUBLE_EQ(viewport.arbitraryElevation(), 12.0);
    viewport.setArbitraryElevation(12.0);
    EXPECT_DOUBLE_EQ(db->elevation(), 2.0);
    viewport.setArbitraryElevation(7.5);
    EXPECT_DOUBLE_EQ(db->elevation(), -2.5);
}

TEST(TavoViewportUcs, TheGraphicsHandOutThePaperSpaceViewsOwnUcsSaveList)
{
    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
    ktdbRxInitPredefinedClasses();
    TavoGraphics graphics;
    KtDbViewport sheet;
    PvGsViewImpl paper;
    (void)paper.setupGsView(&sheet, 1);
    TavoUcsSaveList *list = graphics.ucsPaperSpaceSaveList(&paper);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list, paper.ucsPaperSpaceSaveList());
    EXPECT_EQ(graphics.ucsPaperSpaceSaveList(&paper), list);

    KtDbViewportTableRecord record;
    PvGsViewImpl model;
    (void)model.setupGsView(&record, 2);
    EXPECT_EQ(graphics.ucsPaperSpaceSaveList(&model), nullptr);
    KtGsView other;
    EXPECT_EQ(graphics.ucsPaperSpaceSaveList(&other), nullptr);
    EXPECT_EQ(graphics.ucsPaperSpaceSaveList(nullptr), nullptr);
}
