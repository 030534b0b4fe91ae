/*
 * Checks how a KtDbUCSInfo value takes its origin, axes, elevation and ids from the world, an
 * orthographic view, a UCS record or a coordinate system, and how it hands them back. A test
 * starts with a new database whose header names a freshly added UCS table; records added by
 * addRecord and the world origins in the header are the shared state behind the info. The info has
 * public fields, so tests set one directly and then see which calls keep it and which overwrite
 * it. Calls that fall back on the working database need it installed on a test host first.
 */
#include "KtDbUCSInfo.h"

#include "KtDbDatabase.h"
#include "KtDbImpDatabase.h"
#include "KtDbSystemInternals.h"
#include "KtDbUCSTable.h"
#include "KtDbUCSTableRecord.h"
#include "KtGeCoordinateSystem.h"
#include "PvDbRegStyleTestSupport.h"
#include "PvDbSymtabTestSupport.h"
#include "PvDbTestHost.h"
#include "TavoMemory.h"

#include <gtest/gtest.h>

namespace {

class UcsInfoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto *table = new KtDbUCSTable;
        ASSERT_EQ(data.db->addKtDbObject(tableId, table), Tavo::eOk);
        ASSERT_EQ(table->close(), Tavo::eOk);
        // Adding the table fills in tableId, so the header can be pointed at the table only after
        // that.
        KtDbSystemInternals::getImpDatabase(data.db)->headerVar()._setucsTable(tableId);
    }

    // A record called name with the given origin, world axes turned a quarter about Z.
    KtDbObjectId addRecord(const wchar_t *name, const KtGePoint3d &origin)
    {
        KtDbUCSTable *table = nullptr;
        // EXPECT and not ASSERT, because a fatal gtest assertion can only stand in a function that
        // returns void, and this one returns the id.
        EXPECT_EQ(data.db->getSymbolTable(table, KtDb::kForWrite), Tavo::eOk);
        auto *record = new KtDbUCSTableRecord;
        EXPECT_EQ(record->setName(name), Tavo::eOk);
        record->setOrigin(origin);
        record->setXAxis(KtGeVector3d(0, 1, 0));
        record->setYAxis(KtGeVector3d(-1, 0, 0));
        KtDbObjectId id;
        // add fills in the id. Record and table are both closed before it is returned, so a test
        // can open the record again through it.
        EXPECT_EQ(table->add(id, record), Tavo::eOk);
        (void)record->close();
        (void)table->close();
        return id;
    }

    // Compares the axes with their lengths, so an axis (2,0,0) does not pass for (1,0,0).
    static void expectSystem(const KtGeCoordinateSystem &system, const KtGePoint3d &origin,
                             const KtGeVector3d &x, const KtGeVector3d &y)
    {
        KtGePoint3d o;
        KtGeVector3d xAxis;
        KtGeVector3d yAxis;
        system.get(o, xAxis, yAxis);
        EXPECT_TRUE(o.isEqualTo(origin));
        EXPECT_TRUE(xAxis.isEqualTo(x));
        EXPECT_TRUE(yAxis.isEqualTo(y));
    }

    PvDbRegStyleDatabase data;
    KtDbObjectId tableId;
};

} // namespace

TEST_F(UcsInfoTest, TheWorldInEveryForm)
{
    KtDbUCSInfo moved;
    // Origin, both axes and the elevation all differ from the world here, so worldToMe has to
    // reset each of them for the comparison with elevation to succeed.
    ASSERT_EQ(moved.applyUcs(KtGePoint3d(1, 1, 1), KtGeVector3d(0, 1, 0), KtGeVector3d(1, 0, 0)),
              Tavo::eOk);
    moved.m_elevation = 2.0;
    EXPECT_FALSE(moved.isEqualTo(KtDbUCSInfo::kWorldPlane, false));
    moved.worldToMe();
    EXPECT_TRUE(moved.isEqualTo(KtDbUCSInfo::kWorldPlane, true));
    EXPECT_TRUE(KtDbUCSInfo().isEqualTo(KtDbUCSInfo::kWorldPlane, true));

    // Equal but for the elevation: only the comparison that asks for it tells them apart.
    moved.m_elevation = 1e-12;
    EXPECT_TRUE(moved.isEqualTo(KtDbUCSInfo::kWorldPlane, false));
    // The elevation is compared without a tolerance: 1e-12 is already a difference.
    EXPECT_FALSE(moved.isEqualTo(KtDbUCSInfo::kWorldPlane, true));
}

TEST_F(UcsInfoTest, RelativeOrthographicSystemsHaveUnitAxes)
{
    struct Case
    {
        int view;
        KtGeVector3d x;
        KtGeVector3d y;
    };

    // Expected axes for a base with X (1,0,0), Y (0,1,0) and so Z (0,0,1). View 3 keeps X and
    // takes Z as its Y; view 5 takes minus Y as its X and Z as its Y; view 2 turns X round and
    // keeps Y.
    const Case cases[] = {
            {1, {1, 0, 0}, {0, 1, 0}},  {2, {-1, 0, 0}, {0, 1, 0}}, {3, {1, 0, 0}, {0, 0, 1}},
            {4, {-1, 0, 0}, {0, 0, 1}}, {5, {0, -1, 0}, {0, 0, 1}}, {6, {0, 1, 0}, {0, 0, 1}},
    };
    KtDbUCSInfo info;
    // Long axes: the answer is normalised, the stored value is not.
    ASSERT_EQ(info.applyUcs(KtGePoint3d(1, 2, 3), KtGeVector3d(2, 0, 0), KtGeVector3d(0, 3, 0)),
              Tavo::eOk);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.view);
        KtGeCoordinateSystem system;
        ASSERT_EQ(info.getRelativeOrthoCS(static_cast<KtDb::OrthographicView>(c.view), system),
                  Tavo::eOk);
        expectSystem(system, KtGePoint3d(1, 2, 3), c.x, c.y);
    }
    // Six answers with unit axes have not been written back: the stored X still has length 2.
    EXPECT_TRUE(info.m_xAxis.isEqualTo(KtGeVector3d(2, 0, 0)));

    // Set away from the world origin, so a refused view that reset the system to the world would
    // be noticed.
    KtGeCoordinateSystem untouched(KtGePoint3d(9, 9, 9), KtGeVector3d::kXAxis,
                                   KtGeVector3d::kYAxis);
    // Just below and just above the range 1 to 6, and a valid view with its sign turned. The sign
    // is not dropped here, although a paper space view is stored as a negative type.
    for (int view : {0, 7, -3}) {
        SCOPED_TRACE(view);
        EXPECT_EQ(info.getRelativeOrthoCS(static_cast<KtDb::OrthographicView>(view), untouched),
                  Tavo::eInvalidInput);
        expectSystem(untouched, KtGePoint3d(9, 9, 9), KtGeVector3d::kXAxis, KtGeVector3d::kYAxis);
    }

    KtDbUCSInfo world;
    KtGeCoordinateSystem front;
    ASSERT_EQ(world.getRelativeOrthoCS(KtDb::kFrontView, front), Tavo::eOk);
    expectSystem(front, KtGePoint3d::kOrigin, KtGeVector3d(1, 0, 0), KtGeVector3d(0, 0, 1));
}

// Back and every value outside 1 to 6 give the back view; the type is the value given.
TEST_F(UcsInfoTest, OrthographicViewOfASystem)
{
    for (int view : {4, 0}) {
        SCOPED_TRACE(view);
        KtDbUCSInfo info;
        // A non-null id beforehand shows that taking an orthographic view drops the link to a
        // named UCS.
        info.m_namedUcsId = tableId;
        ASSERT_EQ(info.applyUcsOrthoViewType(static_cast<KtDb::OrthographicView>(view),
                                             KtGeCoordinateSystem::kWCS),
                  Tavo::eOk);
        EXPECT_TRUE(info.m_xAxis.isEqualTo(KtGeVector3d(-1, 0, 0)));
        EXPECT_TRUE(info.m_yAxis.isEqualTo(KtGeVector3d(0, 0, 1)));
        EXPECT_EQ(info.m_orthoType, view);
        EXPECT_TRUE(info.m_namedUcsId.isNull());
    }
}

// Without a base UCS the world moves to the header's orthographic origin of the space.
TEST_F(UcsInfoTest, OrthographicViewOfTheWorkingDatabaseWithoutBase)
{
    KtDbUCSInfo info;
    // No working database is set yet, and neither call is given one: applying reports eNoDatabase,
    // the query answers false.
    EXPECT_EQ(info.applyUcsOrthoViewType(KtDb::kFrontView, false), Tavo::eNoDatabase);
    KtDb::OrthographicView view = KtDb::kNonOrthoView;
    EXPECT_FALSE(info.isUcsOrthoViewType(view, static_cast<KtDbDatabase *>(nullptr), false));

    // Each space has its own front origin, and the other views theirs: only the front one of
    // the asked space may be taken.
    KtDbHeaderVar &header = KtDbSystemInternals::getImpDatabase(data.db)->headerVar();
    const KtGePoint3d modelFront(1, 2, 3);
    const KtGePoint3d paperFront(4, 5, 6);
    const KtGePoint3d elsewhere(9, 9, 9);
    ASSERT_EQ(header._setWorldUcsOriginFront(&modelFront), Tavo::eOk);
    ASSERT_EQ(header._setWorldPucsOriginFront(&paperFront), Tavo::eOk);
    ASSERT_EQ(header._setWorldUcsOriginBack(&elsewhere), Tavo::eOk);
    ASSERT_EQ(header._setWorldPucsOriginTop(&elsewhere), Tavo::eOk);

    PvDbTestHostScope scope;
    // Must come before the loop, since the calls without a database, or with a null one, then work
    // on this one.
    scope.host.setWorkingDatabase(data.db);
    for (const bool paperSpace : {false, true}) {
        SCOPED_TRACE(paperSpace);
        ASSERT_EQ(info.applyUcsOrthoViewType(KtDb::kFrontView, paperSpace), Tavo::eOk);
        EXPECT_TRUE(info.m_origin.isEqualTo(paperSpace ? paperFront : modelFront));
        EXPECT_TRUE(info.m_xAxis.isEqualTo(KtGeVector3d(1, 0, 0)));
        EXPECT_TRUE(info.m_yAxis.isEqualTo(KtGeVector3d(0, 0, 1)));
        // The sign carries the space: the front view is stored as 3 for model space and as -3 for
        // paper space, while the query below reports plain kFrontView for both.
        EXPECT_EQ(info.m_orthoType, paperSpace ? -3 : 3);
        EXPECT_TRUE(info.m_baseUcsId.isNull());
        // Reset in both passes, so the front view found below comes from this call and not from
        // the pass before.
        view = KtDb::kNonOrthoView;
        EXPECT_TRUE(
                info.isUcsOrthoViewType(view, static_cast<KtDbDatabase *>(nullptr), paperSpace));
        EXPECT_EQ(view, KtDb::kFrontView);
        // The other space has its own front origin, (4,5,6) against (1,2,3), and the opposite sign
        // of the type.
        EXPECT_FALSE(info.isUcsOrthoViewType(view, data.db, !paperSpace));
        // Another base id in the header: no longer an orthographic UCS of that base.
        EXPECT_FALSE(info.isUcsOrthoViewType(view, tableId, paperSpace));
    }
    // Taken back at the end, so the host no longer names the database when the fixture destroys
    // it.
    scope.host.setWorkingDatabase(nullptr);
}

// A base origin is the orthographic UCS's own origin: taking a view of a base UCS answers it,
// and moving that view's origin stores the new one, which the next take answers again.
TEST_F(UcsInfoTest, BaseOriginsAreTheOrthographicOrigins)
{
    const KtDbObjectId baseId = addRecord(L"Base", KtGePoint3d(10, 0, 0));
    ASSERT_EQ(data.db->setUcsBase(baseId), Tavo::eOk);

    KtDbUCSInfo info;
    // Without an entry the view answers the record's origin.
    ASSERT_EQ(info.applyUcsOrthoViewType(KtDb::kTopView, baseId, data.db, false), Tavo::eOk);
    EXPECT_TRUE(info.m_origin.isEqualTo(KtGePoint3d(10, 0, 0)));
    // The top view keeps the axes of its base, and the base record is turned a quarter, so X is
    // (0,1,0) and not the world's.
    EXPECT_TRUE(info.m_xAxis.isEqualTo(KtGeVector3d(0, 1, 0)));
    EXPECT_EQ(info.m_baseUcsId, baseId);
    EXPECT_TRUE(info.m_namedUcsId.isNull());

    // The info is still the top view of the base, so the new origin is stored as the base origin
    // of that view. The record's own origin stays (10,0,0), as the plain UCS below still reads.
    ASSERT_EQ(info.setAndUpdateDbOrigin(KtGePoint3d(3, 4, 5), data.db, false), Tavo::eOk);
    KtDbUCSInfo again;
    ASSERT_EQ(again.applyUcsOrthoViewType(KtDb::kTopView, baseId, data.db, false), Tavo::eOk);
    EXPECT_TRUE(again.m_origin.isEqualTo(KtGePoint3d(3, 4, 5)));

    // A plain UCS taken from a record moves that record.
    KtDbUCSInfo plain;
    // Set before applyUcsId to show that taking a record's origin and axes leaves the elevation
    // alone.
    plain.m_elevation = 2.5;
    ASSERT_EQ(plain.applyUcsId(baseId), Tavo::eOk);
    EXPECT_TRUE(plain.m_origin.isEqualTo(KtGePoint3d(10, 0, 0)));
    EXPECT_EQ(plain.m_elevation, 2.5);
    EXPECT_EQ(plain.m_namedUcsId, baseId);
    EXPECT_EQ(plain.m_orthoType, 0);
    // A base id alone does not make the UCS orthographic. The type is still 0, so the new origin
    // goes to the record itself and not to the entry of a view.
    plain.m_baseUcsId = baseId;
    ASSERT_EQ(plain.setAndUpdateDbOrigin(KtGePoint3d(0, 0, 1), data.db, false), Tavo::eOk);
    KtDbUCSInfo reread;
    ASSERT_EQ(reread.applyUcsId(baseId), Tavo::eOk);
    EXPECT_TRUE(reread.m_origin.isEqualTo(KtGePoint3d(0, 0, 1)));
}

TEST_F(UcsInfoTest, SynchronisingHandsTheNameOrTheOpenFailure)
{
    const KtDbObjectId id = addRecord(L"Named", KtGePoint3d(1, 0, 0));
    KtDbUCSInfo info;
    wchar_t *name = nullptr;
    ASSERT_EQ(ktdbSyncUcsInfoFromUcsId(&info, &name, id, KtDb::kNonOrthoView), Tavo::eOk);
    ASSERT_NE(name, nullptr);
    EXPECT_STREQ(name, L"Named");
    // The caller owns the name and has to free it. ktutDelBuffer is given a void pointer variable,
    // hence the copy.
    void *buffer = name;
    ktutDelBuffer(buffer);

    // The table is no UCS record: the info stays and the name pointer is null.
    KtDbUCSInfo untouched;
    // An address that is not null and is never read through, so the null found afterwards must
    // have been written by the failing call.
    name = reinterpret_cast<wchar_t *>(&untouched);
    EXPECT_EQ(ktdbSyncUcsInfoFromUcsId(&untouched, &name, tableId, KtDb::kNonOrthoView),
              Tavo::eNotThatKindOfClass);
    EXPECT_EQ(name, nullptr);
    EXPECT_TRUE(untouched.isEqualTo(KtDbUCSInfo::kWorldPlane, true));
    // A null id has a status of its own, apart from that of an id whose object is no UCS record.
    EXPECT_EQ(untouched.applyUcsId(KtDbHardPointerId()), Tavo::eNullObjectId);
}

TEST_F(UcsInfoTest, ElevationAndCoordinateSystems)
{
    KtDbUCSInfo info;
    info.m_origin = KtGePoint3d(0, 0, 2);
    // The value given is the whole height, of which the origin already makes up 2.0. The elevation
    // stored is the rest, 5.0 - 2.0 = 3.0, and arbitraryElevation adds the two again.
    info.setArbitraryElevation(5.0);
    EXPECT_DOUBLE_EQ(info.m_elevation, 3.0);
    EXPECT_DOUBLE_EQ(info.arbitraryElevation(), 5.0);
    EXPECT_DOUBLE_EQ(info.ucsOrignElevation(), 2.0);

    KtGeCoordinateSystem system(KtGePoint3d(1, 2, 3), KtGeVector3d(0, 1, 0), KtGeVector3d(0, 0, 1));
    // Only origin and axes come from the system; the elevation of 3.0 set above stays.
    ktdbUcsInfoFromGeCoordiante(info, system);
    EXPECT_DOUBLE_EQ(info.m_elevation, 3.0);
    KtGeCoordinateSystem back;
    ktdbGeCoordinateSystemFromUcsInfo(back, info);
    EXPECT_TRUE(back == system);
    info.m_namedUcsId = tableId;
    KtGeCoordinateSystem fromGet;
    // getUcs answers the id of the named UCS and fills in the system only if it is given one, so
    // null is a valid argument.
    EXPECT_EQ(info.getUcs(&fromGet), tableId);
    EXPECT_TRUE(fromGet == system);
    EXPECT_EQ(info.getUcs(nullptr), tableId);
}

TEST_F(UcsInfoTest, DwgBackupAndRestoreKeepEveryField)
{
    KtDbUCSInfo info;
    // Gives type, origin and axes values away from their defaults; the elevation and the base id
    // follow by hand. A field lost on the way through the filer would then leave the copy
    // different.
    ASSERT_EQ(
            info.applyUcsOrthoViewType(KtDb::kLeftView, KtGeCoordinateSystem(KtGePoint3d(1, 2, 3),
                                                                             KtGeVector3d::kXAxis,
                                                                             KtGeVector3d::kYAxis)),
            Tavo::eOk);
    info.m_elevation = -4.0;
    info.m_baseUcsId = tableId;
    PvDbSymtabMemoryFiler filer(KtDb::kUndoFiler);
    ASSERT_EQ(info.dwgBackup(&filer), Tavo::eOk);
    // Backup has left the filer behind the last value, and restore has to read the same values
    // from the first.
    filer.rewind();
    KtDbUCSInfo copy;
    ASSERT_EQ(copy.dwgRestore(&filer), Tavo::eOk);
    EXPECT_TRUE(copy.isEqualTo(info, true));
    EXPECT_EQ(copy.m_baseUcsId, tableId);
    EXPECT_TRUE(copy.m_namedUcsId.isNull());
    EXPECT_EQ(info.dwgBackup(nullptr), Tavo::eNullPtr);
    EXPECT_EQ(copy.dwgRestore(nullptr), Tavo::eNullPtr);
}
