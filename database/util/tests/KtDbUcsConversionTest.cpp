/*
 * Checks the conversions between world, user and entity coordinates, along with unit factors, the
 * lookup of the current viewport, the making of a named view and the count of entities queued for
 * regeneration. Much of the input is shared state: the host services hold the working database,
 * and a database's header holds the UCS origin and axes, the TILEMODE value and the ids that lead
 * to tables and viewports. A test that needs a drawing therefore fills in the header first, makes
 * the database the working one where that matters, and then calls the function. The fixture
 * installs the host before each test body and clears it afterwards.
 */
#include "KtDbUcsConversion.h"

#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbFunctions.h"
#include "KtDbHeaderVar.h"
#include "KtDbImpDatabase.h"
#include "KtDbLayout.h"
#include "KtDbLayoutImp.h"
#include "KtDbLine.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbSystemInternals.h"
#include "KtDbVXTableRecord.h"
#include "KtDbViewTableRecord.h"
#include "KtDbViewport.h"
#include "KtDbViewportHooks.h"
#include "KtDbViewportTable.h"
#include "KtDbViewportTableRecord.h"
#include "KtGeContext.h"
#include "PvDbTestHost.h"
#include "TavoMemory.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Databases are locals of the test bodies, so they are created after SetUp has started the runtime
// and registered the classes, and are destroyed before TearDown runs.
class KtDbUcsConversionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        pvDbTestStartRuntime();
        ktdbRxInitPredefinedClasses();
        (void)ktdbSetHostApplicationServices(&host);
    }

    void TearDown() override
    {
        // A test's local database is already gone at this point, so the host has to drop its
        // pointer before anything asks for the working database again. One test makes both of
        // these calls itself, so they must bear repeating.
        host.setWorkingDatabase(nullptr);
        (void)ktdbSetHostApplicationServices(nullptr);
    }

    // Reads three doubles, so the array must hold at least that many. The conversions work on
    // plain arrays; as a point, a result can be compared in one step.
    static KtGePoint3d asPoint(const double *xyz) { return KtGePoint3d(xyz[0], xyz[1], xyz[2]); }

    PvDbTestHost host;
};

} // namespace

// Without a working database the current UCS is the world.
TEST_F(KtDbUcsConversionTest, WithoutDrawingTheUcsIsTheWorld)
{
    const double in[3] = {1.0, 2.0, 3.0};
    double out[3] = {};
    // The last argument tells a displacement (true) from a point (false).
    EXPECT_TRUE(ktdbUcs2Wcs(in, out, false));
    EXPECT_TRUE(asPoint(out).isEqualTo(KtGePoint3d(1, 2, 3)));
    EXPECT_TRUE(ucsXDir().isEqualTo(KtGeVector3d::kXAxis));
    KtGeVector3d normal;
    ucsNormalVector(normal);
    EXPECT_TRUE(normal.isEqualTo(KtGeVector3d::kZAxis));
    KtGeMatrix3d matrix;
    EXPECT_TRUE(ktdbUcsMatrix(matrix));
    EXPECT_TRUE(matrix.isEqualTo(KtGeMatrix3d::kIdentity));
}

// World to UCS and back: the origin applies to points only, the axes count normalised.
TEST_F(KtDbUcsConversionTest, UcsConversionsAreInverse)
{
    KtDbDatabase db(false, false);
    KtDbHeaderVar &header = KtDbImpDatabase::of(&db)->headerVar();
    ASSERT_EQ(header.setUcsorg(KtGePoint3d(10, 0, 0)), Tavo::eOk);
    host.setWorkingDatabase(&db);

    struct Case
    {
        const char *name;
        KtGeVector3d x;
        KtGeVector3d y;
        KtGePoint3d world;
        bool displacement;
        KtGePoint3d ucs;
    };

    // Trace of the turned rows, with the origin at (10,0,0): the axes (0,3,0) and (-2,0,0) count
    // as (0,1,0) and (-1,0,0). The point (10,5,1) less the origin is (0,5,1), which gives 5 along
    // x, 0 along y and 1 along z. As a displacement it keeps its 10, which lies against the y axis
    // and gives -10. The lengths 3 and 2 are there to show up in the result if the normalising
    // were lost.
    const Case cases[] = {
            {"shifted point", {1, 0, 0}, {0, 1, 0}, {10, 5, 0}, false, {0, 5, 0}},
            {"shifted displacement", {1, 0, 0}, {0, 1, 0}, {10, 5, 0}, true, {10, 5, 0}},
            {"turned point", {0, 3, 0}, {-2, 0, 0}, {10, 5, 1}, false, {5, 0, 1}},
            {"turned displacement", {0, 3, 0}, {-2, 0, 0}, {10, 5, 1}, true, {5, -10, 1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The header belongs to the working database, so each row's axes take effect at the next
        // conversion without setting the database again.
        ASSERT_EQ(header.setUcsxdir(c.x), Tavo::eOk);
        ASSERT_EQ(header.setUcsydir(c.y), Tavo::eOk);
        const double world[3] = {c.world.x, c.world.y, c.world.z};
        double ucs[3] = {};
        EXPECT_TRUE(ktdbWcs2Ucs(world, ucs, c.displacement));
        EXPECT_TRUE(asPoint(ucs).isEqualTo(c.ucs));
        double back[3] = {};
        // Converting back must use the same displacement flag; otherwise the origin would be taken
        // off on one way and not added on the other.
        EXPECT_TRUE(ktdbUcs2Wcs(ucs, back, c.displacement));
        EXPECT_TRUE(asPoint(back).isEqualTo(c.world));
    }

    // The directions as stored; the normal and the matrix from them.
    EXPECT_TRUE(ucsXDir().isEqualTo(KtGeVector3d(0, 3, 0)));
    // The axes of the last table row are still in the header, so these checks depend on the order
    // of the rows. The stored lengths 3 and 2 come back unchanged.
    EXPECT_TRUE(ucsYDir().isEqualTo(KtGeVector3d(-2, 0, 0)));
    KtGeVector3d normal;
    ucsNormalVector(normal);
    EXPECT_TRUE(normal.isEqualTo(KtGeVector3d::kZAxis));
    KtGeMatrix3d matrix;
    EXPECT_TRUE(ktdbUcsMatrix(matrix, &db));
    // Unlike the point conversions, the matrix keeps the stored axis lengths: (10,0,0) + 1*(0,3,0)
    // + 1*(-2,0,0) = (8,3,0). With unit axes it would be (9,1,0).
    EXPECT_TRUE((matrix * KtGePoint3d(1, 1, 0)).isEqualTo(KtGePoint3d(8, 3, 0)));
}

// An entity system is given by its normal alone, so its X axis has to be derived from that normal
// by the arbitrary axis rule. No drawing is set here, which makes the UCS the world.
TEST_F(KtDbUcsConversionTest, EntitySystemsFollowTheArbitraryAxis)
{
    const double up[3] = {0, 0, 1};
    const double down[3] = {0, 0, -1};
    // Deliberately not of unit length, so that the conversions have to normalise it themselves.
    const double tilted[3] = {1, 2, 3};
    const double in[3] = {1, 0, 0};
    double out[3] = {};
    EXPECT_TRUE(ktdbWcs2Ecs(in, out, up, false));
    EXPECT_TRUE(asPoint(out).isEqualTo(KtGePoint3d(1, 0, 0)));
    // For a normal this close to the world Z axis, the rule takes world Y cross normal as the X
    // axis: (0,1,0) x (0,0,-1) = (-1,0,0). Entity X therefore points along world -X, although the
    // Y axis stays as it was.
    EXPECT_TRUE(ktdbEcs2Wcs(in, out, down, false));
    EXPECT_TRUE(asPoint(out).isEqualTo(KtGePoint3d(-1, 0, 0)));

    // Round trip through a tilted system and through the UCS (the world here).
    const double point[3] = {4, -5, 6};
    double ecs[3] = {};
    double back[3] = {};
    EXPECT_TRUE(ktdbWcs2Ecs(point, ecs, tilted, true));
    EXPECT_TRUE(ktdbEcs2Wcs(ecs, back, tilted, true));
    EXPECT_TRUE(asPoint(back).isEqualTo(KtGePoint3d(4, -5, 6)));
    // The normal is the entity system's Z axis.
    const double onNormal[3] = {1, 2, 3};
    // The vector (1,2,3) lies along the normal, so x and y vanish and z is its length, the root of
    // 1 + 4 + 9. A normal left at its own length would give 14 instead.
    EXPECT_TRUE(ktdbWcs2Ecs(onNormal, ecs, tilted, false));
    EXPECT_TRUE(asPoint(ecs).isEqualTo(KtGePoint3d(0, 0, std::sqrt(14.0))));
    EXPECT_TRUE(ktdbUcs2Ecs(point, ecs, tilted, false));
    EXPECT_TRUE(ktdbEcs2Ucs(ecs, back, tilted, false));
    EXPECT_TRUE(asPoint(back).isEqualTo(KtGePoint3d(4, -5, 6)));
}

// Covers valid pairs, equal units and values outside the accepted range on either side.
TEST_F(KtDbUcsConversionTest, UnitsConversionFactors)
{
    struct Case
    {
        // Plain integers, so that the table can hold values outside the enumeration; they are cast
        // at the call.
        int from;
        int to;
        Tavo::ErrorStatus status;
        double factor;
    };

    const Case cases[] = {
            {KtDb::kUnitsInches, KtDb::kUnitsMillimeters, Tavo::eOk, 25.4},
            {KtDb::kUnitsFeet, KtDb::kUnitsInches, Tavo::eOk, 12.0},
            {KtDb::kUnitsParsecs, KtDb::kUnitsParsecs, Tavo::eOk, 1.0},
            {0, KtDb::kUnitsInches, Tavo::eInvalidInput, 1.0},
            {KtDb::kUnitsInches, 21, Tavo::eInvalidInput, 1.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
        // Starts at 0 because a rejected pair must still write 1.0: a caller that ignores the
        // status then scales by one and not by zero.
        double factor = 0.0;
        EXPECT_EQ(ktdbGetUnitsConversion(static_cast<KtDb::UnitsValue>(c.from),
                                         static_cast<KtDb::UnitsValue>(c.to), factor),
                  c.status);
        EXPECT_NEAR(factor, c.factor, 1e-12);
    }
    // Metres give 1.0 just as an undefined or unknown unit does, so this function's result alone
    // cannot tell a valid unit from a bad one.
    EXPECT_EQ(UnitsConvFactor(KtDb::kUnitsUndefined), 1.0);
    EXPECT_EQ(UnitsConvFactor(KtDb::kUnitsMeters), 1.0);
    EXPECT_EQ(UnitsConvFactor(static_cast<KtDb::UnitsValue>(21)), 1.0);
}

// "*Active" answers only with TILEMODE on; the paper-space viewport only with it off and
// through the layout services.
TEST_F(KtDbUcsConversionTest, CurrentViewportBySpace)
{
    KtDbDatabase db(false, false);
    auto *table = new KtDbViewportTable;
    KtDbObjectId tableId;
    ASSERT_EQ(db.addKtDbObject(tableId, table), Tavo::eOk);
    // The lookup starts from the header, so the new table has to be named there; adding it to the
    // database is not enough.
    KtDbImpDatabase::of(&db)->headerVar()._setviewportTable(tableId);
    auto *record = new KtDbViewportTableRecord;
    ASSERT_EQ(record->setName(L"*Active"), Tavo::eOk);
    KtDbObjectId activeId;
    ASSERT_EQ(table->add(activeId, record), Tavo::eOk);
    (void)record->close();
    (void)table->close();
    KtDbHeaderVar &header = KtDbImpDatabase::of(&db)->headerVar();

    ASSERT_EQ(header.setTilemodeOnlyDbValue(true, false), Tavo::eOk);
    EXPECT_EQ(ktdbGetCurVportTableRecordId(&db), activeId);
    // With TILEMODE on, the two lookups exclude each other: the table record has an id and the
    // paper-space viewport is null.
    EXPECT_TRUE(ktdbGetCurVportId(&db).isNull());

    ASSERT_EQ(header.setTilemodeOnlyDbValue(false, false), Tavo::eOk);
    EXPECT_TRUE(ktdbGetCurVportTableRecordId(&db).isNull());
    // Still null with TILEMODE off, since no hook is installed yet and the header of this database
    // names no viewport record.
    EXPECT_TRUE(ktdbGetCurVportId(&db).isNull());
    // Static because the hook is a lambda without captures and can reach no locals of the test.
    static KtDbObjectId s_paperViewport;
    static bool s_askedForWorking;
    // The id merely serves as a recognisable non-null value; the hook's answer is expected back as
    // it is.
    s_paperViewport = activeId;
    KtDbViewportHooks hooks;
    hooks.activePaperViewportId = [](KtDbDatabase *, bool working) {
        s_askedForWorking = working;
        return s_paperViewport;
    };
    // Installing hands back the hooks that were in force. They are put back at the end, so that
    // later tests do not call into this one's lambda.
    const KtDbViewportHooks former = KtDbViewportHooks::install(&hooks);
    host.setWorkingDatabase(&db);
    // A null database stands for the working one, and the hook is told so through its second
    // argument.
    EXPECT_EQ(ktdbGetCurVportId(nullptr), activeId);
    EXPECT_TRUE(s_askedForWorking);
    (void)KtDbViewportHooks::install(&former);
}

// Without steps of its own, the working database answers through its paper-space layout and
// another database through the viewport-entity record its header names (erased or not).
TEST_F(KtDbUcsConversionTest, CurrentPaperViewportOfLayoutAndHeader)
{
    KtDbDatabase db(true, true);
    KtDbHeaderVar &header = KtDbImpDatabase::of(&db)->headerVar();
    ASSERT_EQ(header.setTilemodeOnlyDbValue(false, false), Tavo::eOk);
    // Two separate viewports, one reachable through the layout and one through the header, so the
    // id returned shows which way the lookup went.
    KtDbObjectId layoutViewport;
    auto *first = new KtDbViewport;
    ASSERT_EQ(db.addKtDbObject(layoutViewport, first), Tavo::eOk);
    (void)first->close();
    KtDbObjectId recordViewport;
    auto *second = new KtDbViewport;
    ASSERT_EQ(db.addKtDbObject(recordViewport, second), Tavo::eOk);
    (void)second->close();

    KtDbBlockTableRecord *paper = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(reinterpret_cast<KtDbObject *&>(paper), header.paperSpace(),
                                 KtDb::kForRead),
              Tavo::eOk);
    // The way to the layout runs from the header's paper-space block record to the layout id
    // stored in it. The block record is closed again before the layout is opened for writing.
    const KtDbObjectId layoutId = paper->getLayoutId();
    (void)paper->close();
    KtDbObject *layout = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(layout, layoutId, KtDb::kForWrite), Tavo::eOk);
    ASSERT_EQ(static_cast<KtDbLayoutImp *>(KtDbSystemInternals::getImpObject(layout))
                      ->setActiveVpId(layoutViewport),
              Tavo::eOk);
    (void)layout->close();

    auto *record = new KtDbVXTableRecord;
    record->setViewportEntityId(recordViewport);
    KtDbObjectId recordId;
    ASSERT_EQ(db.addKtDbObject(recordId, record), Tavo::eOk);
    // Erased on purpose: the lookup through the header has to open the record even so.
    ASSERT_EQ(record->erase(true), Tavo::eOk);
    (void)record->close();
    ASSERT_EQ(header.settopvpind(KtDbHardPointerId(recordId)), Tavo::eOk);

    // No working database is set yet, so the header's record answers.
    EXPECT_EQ(ktdbGetCurVportId(&db), recordViewport);
    host.setWorkingDatabase(&db);
    EXPECT_EQ(ktdbGetCurVportId(nullptr), layoutViewport);
    // Passing the database explicitly gives the layout's viewport too: what counts is whether it
    // is the working database, not whether the argument was null.
    EXPECT_EQ(ktdbGetCurVportId(&db), layoutViewport);
}

// A view of a viewport 100 wide and 50 high is 112 wide and 62 high around the same centre; a
// taken name gets the first free counter.
TEST_F(KtDbUcsConversionTest, NamedViewFromAViewport)
{
    KtDbDatabase db(true, true);
    KtDbBlockTableRecord *paper = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(reinterpret_cast<KtDbObject *&>(paper),
                                 KtDbImpDatabase::of(&db)->headerVar().paperSpace(),
                                 KtDb::kForWrite),
              Tavo::eOk);
    const KtDbObjectId layoutId = paper->getLayoutId();
    auto *viewport = new KtDbViewport;
    ASSERT_EQ(viewport->setCenterPoint(KtGePoint3d(50, 25, 0)), Tavo::eOk);
    ASSERT_EQ(viewport->setWidth(100), Tavo::eOk);
    ASSERT_EQ(viewport->setHeight(50), Tavo::eOk);
    KtDbObjectId viewportId;
    // Appended to the paper-space block and not just added to the database, because the view is
    // expected to be a paper-space one that carries this block's layout.
    ASSERT_EQ(paper->appendKtDbEntity(viewportId, viewport), Tavo::eOk);
    (void)viewport->close();
    (void)paper->close();

    KtDbObjectId viewId;
    // An empty and a null name are both refused, and the id passed in stays null.
    EXPECT_EQ(ktdbCreateViewByViewport(&db, viewportId, L"", L"Cat", KtDbObjectId(), viewId),
              Tavo::eInvalidInput);
    EXPECT_EQ(ktdbCreateViewByViewport(&db, viewportId, nullptr, L"Cat", KtDbObjectId(), viewId),
              Tavo::eInvalidInput);
    EXPECT_TRUE(viewId.isNull());
    // The name passed is "Plan" each time. The first view takes it as it is, and the counter for
    // the following ones starts at 2.
    for (const wchar_t *expected : {L"Plan", L"Plan_2", L"Plan_3"}) {
        SCOPED_TRACE(testing::Message() << expected);
        ASSERT_EQ(
                ktdbCreateViewByViewport(&db, viewportId, L"Plan", L"Cat", KtDbObjectId(), viewId),
                Tavo::eOk);
        KtDbObject *object = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(object, viewId, KtDb::kForRead), Tavo::eOk);
        auto *view = KtDbViewTableRecord::cast(object);
        ASSERT_NE(view, nullptr);
        const wchar_t *name = nullptr;
        (void)view->getName(name);
        EXPECT_STREQ(name, expected);
        // Each dimension grows by 12, which is 6 on either side: 100 + 12 = 112 and 50 + 12 = 62.
        // The centre does not move.
        EXPECT_DOUBLE_EQ(view->width(), 112.0);
        EXPECT_DOUBLE_EQ(view->height(), 62.0);
        EXPECT_TRUE(view->centerPoint().isEqualTo(KtGePoint2d(50, 25)));
        EXPECT_TRUE(view->isPaperspaceView());
        KtDbObjectId viewLayout;
        EXPECT_EQ(view->getLayout(viewLayout), Tavo::eOk);
        EXPECT_EQ(viewLayout, layoutId);
        wchar_t *category = nullptr;
        EXPECT_EQ(view->getCategoryName(category), Tavo::eOk);
        EXPECT_STREQ(category, L"Cat");
        // The category text is handed over to the caller, who must free it. ktutDelBuffer takes
        // its pointer by reference, so a void pointer variable is needed and a cast would not do.
        void *buffer = category;
        ktutDelBuffer(buffer);
        (void)view->close();
    }
}

// The result counts entities and not ids: the viewport table in the middle is passed over without
// ending the run, so the line after it still counts. A zero count or a null array gives 0.
TEST_F(KtDbUcsConversionTest, RegenerationCountsTheEntities)
{
    KtDbDatabase db(false, false);
    KtDbObjectId ids[3];
    auto *first = new KtDbLine;
    ASSERT_EQ(db.addKtDbObject(ids[0], first), Tavo::eOk);
    (void)first->close();
    auto *notAnEntity = new KtDbViewportTable;
    ASSERT_EQ(db.addKtDbObject(ids[1], notAnEntity), Tavo::eOk);
    (void)notAnEntity->close();
    auto *second = new KtDbLine;
    ASSERT_EQ(db.addKtDbObject(ids[2], second), Tavo::eOk);
    (void)second->close();
    EXPECT_EQ(ktdbQueueForRegen(ids, 3), 2);
    EXPECT_EQ(ktdbQueueForRegen(ids, 0), 0);
    EXPECT_EQ(ktdbQueueForRegen(nullptr, 3), 0);
}

// Without host services the matrix of a given drawing comes from its paper-space UCS.
TEST_F(KtDbUcsConversionTest, WithoutHostTheMatrixIsThePaperSpaceUcs)
{
    KtDbDatabase db(false, false);
    KtDbHeaderVar &header = KtDbImpDatabase::of(&db)->headerVar();
    ASSERT_EQ(header.setUcsorg(KtGePoint3d(10, 0, 0)), Tavo::eOk);
    // Differs from the other origin in x, so the matrix shows which of the two systems it was
    // built from.
    const KtGePoint3d paperOrigin(5, 0, 0);
    ASSERT_EQ(header._setPucsorg(&paperOrigin), Tavo::eOk);
    KtGeMatrix3d matrix;
    host.setWorkingDatabase(&db);
    EXPECT_TRUE(ktdbUcsMatrix(matrix, &db));
    EXPECT_TRUE((matrix * KtGePoint3d::kOrigin).isEqualTo(KtGePoint3d(10, 0, 0)));
    host.setWorkingDatabase(nullptr);
    (void)ktdbSetHostApplicationServices(nullptr);
    // The same matrix variable still holds the origin 10, so a call that left it untouched would
    // fail the next check.
    EXPECT_TRUE(ktdbUcsMatrix(matrix, &db));
    EXPECT_TRUE((matrix * KtGePoint3d::kOrigin).isEqualTo(KtGePoint3d(5, 0, 0)));
}
