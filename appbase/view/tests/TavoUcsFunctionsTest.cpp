// The UCS functions: resolving a UCS description, comparing with the world and the view twist
// that keeps the world upright.
#include "TavoUcsFunctions.h"

#include "ITavoGsManager.h"
#include "KtDbDatabase.h"
#include "KtDbHeaderVar.h"
#include "KtDbImpDatabase.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbSystemInternals.h"
#include "KtDbUCSInfo.h"
#include "KtDbViewportTable.h"
#include "KtDbViewportTableRecord.h"
#include "KtGeCoordinateSystem.h"
#include "PvDbTestHost.h"
#include "PvEntityTestSupport.h"
#include "PvGsDbViewDcs.h"
#include "PvGsModuleClasses.h"
#include "PvTestActiveDocument.h"
#include "PvViewTestSupport.h"
#include "TavoGraphics.h"
#include "TavoViewport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kUcsFnTestPi = 3.14159265358979323846;

class UcsFnTestGraphics : public TavoGraphics
{
public:
    TavoViewport *activeTavoViewport() const override { return viewport; }

    TavoViewport *viewport = nullptr;
};

class TavoUcsFunctionsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        pvEntityStartRuntime();
        graphics.viewport = &viewport;
        document.activeGraphics = &graphics;
    }

    // Makes the active viewport's UCS a temporary one with these axes.
    void ucsOf(const KtGePoint3d &origin, const KtGeVector3d &x, const KtGeVector3d &y)
    {
        ASSERT_EQ(viewport.shallowSetUCS(origin, x, y, x.crossProduct(y)), Tavo::eOk);
    }

    TavoViewport viewport;
    UcsFnTestGraphics graphics;
    PvTestActiveDocument document;
};

} // namespace

TEST_F(TavoUcsFunctionsTest, AnOrthographicTypeIsTurnedFromTheBaseWhateverItsSign)
{
    KtDbDatabase db(true, true);
    PvDbTestHostScope scope;
    KtDbUCSInfo front;
    front.m_orthoType = -3;
    front.m_origin.set(9.0, 9.0, 9.0);
    // Without a working database nothing is resolved.
    KtGePoint3d origin(1.0, 1.0, 1.0);
    KtGeVector3d x, y;
    getUcsFromUcsInfo(front, origin, x, y);
    EXPECT_EQ(origin, KtGePoint3d(1.0, 1.0, 1.0));
    EXPECT_TRUE(x.isZeroLength());

    scope.host.setWorkingDatabase(&db);

    struct Case
    {
        short type;
        KtGeVector3d x, y;
    };

    const Case cases[] = {
            {1, KtGeVector3d::kXAxis, KtGeVector3d::kYAxis},
            {-2, -KtGeVector3d::kXAxis, KtGeVector3d::kYAxis},
            {-3, KtGeVector3d::kXAxis, KtGeVector3d::kZAxis},
            {4, -KtGeVector3d::kXAxis, KtGeVector3d::kZAxis},
            {5, -KtGeVector3d::kYAxis, KtGeVector3d::kZAxis},
            {6, KtGeVector3d::kYAxis, KtGeVector3d::kZAxis},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        KtDbUCSInfo ucs;
        ucs.m_orthoType = c.type;
        // The named record is ignored beside an orthographic type; the drawing has no base
        // UCS record, so the world's base origin of the type is taken.
        ucs.m_namedUcsId = db.ucsBase();
        getUcsFromUcsInfo(ucs, origin, x, y);
        EXPECT_EQ(origin, db.worldUcsBaseOrigin(
                                  static_cast<KtDb::OrthographicView>(std::abs(int(c.type)))));
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
    }

    // No type and no record: the description's own axes.
    KtDbUCSInfo own;
    (void)own.applyUcs(KtGePoint3d(1.0, 2.0, 3.0), KtGeVector3d::kYAxis, KtGeVector3d::kZAxis);
    getUcsFromUcsInfo(own, origin, x, y);
    EXPECT_EQ(origin, KtGePoint3d(1.0, 2.0, 3.0));
    EXPECT_EQ(x, KtGeVector3d::kYAxis);
    EXPECT_EQ(y, KtGeVector3d::kZAxis);
    scope.host.setWorkingDatabase(nullptr);
}

TEST_F(TavoUcsFunctionsTest, TheWorldIsRecognisedWithinATenthOfANanometre)
{
    ucsOf(KtGePoint3d(1e-11, 0.0, 0.0), KtGeVector3d::kXAxis, KtGeVector3d::kYAxis);
    EXPECT_TRUE(ucsCoincideWcs());
    ucsOf(KtGePoint3d(0.0, 1e-9, 0.0), KtGeVector3d::kXAxis, KtGeVector3d::kYAxis);
    EXPECT_FALSE(ucsCoincideWcs());
    ucsOf(KtGePoint3d::kOrigin, KtGeVector3d::kYAxis, -KtGeVector3d::kXAxis);
    EXPECT_FALSE(ucsCoincideWcs());

    KtDbUCSInfo saved;
    EXPECT_EQ(backupUCS(saved), Tavo::eOk);
    EXPECT_EQ(saved.m_xAxis, KtGeVector3d::kYAxis);

    graphics.viewport = nullptr;
    EXPECT_FALSE(ucsCoincideWcs());
    EXPECT_EQ(backupUCS(saved), Tavo::eNullPtr);
    EXPECT_EQ(changeUcs(saved), Tavo::eNullPtr);
    // A viewport without a view has no record to store the UCS in.
    graphics.viewport = &viewport;
    EXPECT_EQ(changeUcs(saved), Tavo::eNullPtr);
}

TEST_F(TavoUcsFunctionsTest, ThePlanViewTwistKeepsTheUcsYAxisUpright)
{
    KtDbViewportTableRecord record;
    record.setViewDirection(KtGeVector3d::kZAxis);
    record.setViewTwist(1.0);
    ucsOf(KtGePoint3d::kOrigin, KtGeVector3d::kXAxis, KtGeVector3d::kYAxis);
    updateViewTwistAngle(&record, nullptr);
    EXPECT_NEAR(record.viewTwist(), 0.0, 1e-12);

    // Turned 30 degrees: the twist puts the UCS Y axis on screen up.
    const double a = kUcsFnTestPi / 6.0;
    const KtGeVector3d x(std::cos(a), std::sin(a), 0.0), y(-std::sin(a), std::cos(a), 0.0);
    ucsOf(KtGePoint3d::kOrigin, x, y);
    updateViewTwistAngle(&record, nullptr);
    EXPECT_NEAR(record.viewTwist(), 11.0 * kUcsFnTestPi / 6.0, 1e-12);
    KtGeCoordinateSystem dcs;
    establishDBDCS(dcs, &record);
    KtGeVector3d up = y;
    up.transformBy(dcs.wcsToMe());
    EXPECT_NEAR((up - KtGeVector3d::kYAxis).length(), 0.0, 1e-12);

    // A view from the front keeps world Z up, whatever the UCS.
    record.setViewDirection(-KtGeVector3d::kYAxis);
    updateViewTwistAngle(&record, nullptr);
    establishDBDCS(dcs, &record);
    up = KtGeVector3d::kZAxis;
    up.transformBy(dcs.wcsToMe());
    EXPECT_NEAR((up - KtGeVector3d::kYAxis).length(), 0.0, 1e-12);

    // Nothing without an active viewport.
    graphics.viewport = nullptr;
    record.setViewTwist(2.0);
    updateViewTwistAngle(&record, nullptr);
    EXPECT_DOUBLE_EQ(record.viewTwist(), 2.0);
}

namespace {

// A new drawing shown through a viewport record by a view of the graphics module; the view's
// application viewport is the active one.
class TavoUcsFunctionsRecordTest : public PvViewGraphicsObjectTest<UcsFnTestGraphics>
{
protected:
    void SetUp() override
    {
        PvViewGraphicsObjectTest::SetUp();
        if (HasFatalFailure())
            return;
        pvEntityStartRuntime();
        ktdbRxInitPredefinedClasses();
        db = std::make_unique<KtDbDatabase>(true, true);
        scope.host.setWorkingDatabase(db.get());
        ITavoGsManager *manager = graphics->getGsManager();
        manager->setDatabase(db.get());
        view = static_cast<PvGsViewImpl *>(manager->createMORVAViewport(nullptr));
        ASSERT_NE(view, nullptr);
        viewport.initialize(graphics.get(), view, nullptr);
        graphics->viewport = &viewport;
        document.activeGraphics = graphics.get();
        document.header = &KtDbSystemInternals::getImpDatabase(db.get())->headerVar();

        KtDbViewportTable *table = nullptr;
        ASSERT_EQ(db->getViewportTable(table, KtDb::kForWrite), Tavo::eOk);
        auto *record = new KtDbViewportTableRecord();
        ASSERT_EQ(record->setName(L"Tile"), Tavo::eOk);
        ASSERT_EQ(table->add(recordId, record), Tavo::eOk);
        (void)table->close();
        view->setupGsView(record, 2);
        (void)record->close();
    }

    void TearDown() override
    {
        document.activeGraphics = nullptr;
        if (view)
            view->setTavoViewport(nullptr);
        graphics.reset();
        scope.host.setWorkingDatabase(nullptr);
        db.reset();
        PvViewGraphicsObjectTest::TearDown();
    }

    PvDbTestHostScope scope;
    std::unique_ptr<KtDbDatabase> db;
    PvGsViewImpl *view = nullptr;
    KtDbObjectId recordId;
    TavoViewport viewport;
    PvTestActiveDocument document;
};

} // namespace

TEST_F(TavoUcsFunctionsRecordTest, AStoredUcsPrefersTheOrthographicTypeAndReachesTheHeader)
{
    KtDbUCSInfo ucs;
    (void)ucs.applyUcs(KtGePoint3d(5.0, 5.0, 5.0), KtGeVector3d::kYAxis, KtGeVector3d::kZAxis);
    ucs.m_orthoType = -3;
    ucs.m_namedUcsId = recordId; // not a UCS record: never opened beside the type
    ucs.m_elevation = 2.0;
    ASSERT_EQ(changeUcs(ucs), Tavo::eOk);

    KtDbViewportTableRecord *record = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(recordId, record, KtDb::kForRead), Tavo::eOk);
    KtDb::OrthographicView type = KtDb::kNonOrthoView;
    EXPECT_TRUE(record->isUcsOrthographic(type));
    EXPECT_EQ(type, KtDb::kFrontView);
    EXPECT_DOUBLE_EQ(record->elevation(), 2.0);
    (void)record->close();

    // The model-space header holds the front UCS.
    EXPECT_EQ(db->ucsorg(), db->worldUcsBaseOrigin(KtDb::kFrontView));
    EXPECT_EQ(db->ucsxdir(), KtGeVector3d::kXAxis);
    EXPECT_EQ(db->ucsydir(), KtGeVector3d::kZAxis);
    EXPECT_FALSE(viewport.isUCSShallowing());

    // A temporary UCS reaches the active viewport and the header, not the record.
    KtDbUCSInfo turned;
    (void)turned.applyUcs(KtGePoint3d(1.0, 2.0, 3.0), KtGeVector3d::kYAxis, -KtGeVector3d::kXAxis);
    graphics->applyUCS(turned, true);
    EXPECT_TRUE(viewport.isUCSShallowing());
    EXPECT_EQ(viewport.ucsXAxis(), KtGeVector3d::kYAxis);
    EXPECT_EQ(db->ucsorg(), KtGePoint3d(1.0, 2.0, 3.0));
    ASSERT_EQ(ktdbOpenObjectAs(recordId, record, KtDb::kForRead), Tavo::eOk);
    EXPECT_TRUE(record->isUcsOrthographic(type));
    (void)record->close();
    // Applied for good, it ends the temporary UCS.
    graphics->applyUCS(turned, false);
    EXPECT_FALSE(viewport.isUCSShallowing());
}

TEST_F(TavoUcsFunctionsRecordTest, AViewFollowingTheUcsLooksStraightDownOnIt)
{
    // X along world Y, Y along world -X, over the point (3, 4, 0).
    KtDbUCSInfo ucs;
    (void)ucs.applyUcs(KtGePoint3d(3.0, 4.0, 0.0), KtGeVector3d::kYAxis, -KtGeVector3d::kXAxis);
    ASSERT_EQ(viewFollowUCS(&viewport, ucs), Tavo::eOk);
    KtDbViewportTableRecord *record = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(recordId, record, KtDb::kForRead), Tavo::eOk);
    EXPECT_EQ(record->viewDirection().normal(), KtGeVector3d::kZAxis);
    KtGeCoordinateSystem dcs;
    establishDBDCS(dcs, record);
    (void)record->close();
    KtGePoint3d origin;
    KtGeVector3d x, y;
    dcs.get(origin, x, y);
    EXPECT_NEAR((x - KtGeVector3d::kYAxis).length(), 0.0, 1e-12);
    EXPECT_NEAR((y + KtGeVector3d::kXAxis).length(), 0.0, 1e-12);

    TavoViewport unbound;
    EXPECT_EQ(viewFollowUCS(&unbound, ucs), Tavo::eNullPtr);
}
