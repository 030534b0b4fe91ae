// The entity protocol defaults, the entity audit, the extents box and the normal audit.

#include "KtDbAuditInfo.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbDxfInFiler.h"
#include "KtDbDxfInputStreamImp.h"
#include "KtDbDxfOutFiler.h"
#include "KtDbDxfOutStream.h"
#include "KtDbEntity.h"
#include "KtDbEntityDrawHooks.h"
#include "KtDbEntityImp.h"
#include "KtDbEntityReactor.h"
#include "KtDbExtents.h"
#include "KtDbHeaderVar.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpObject.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbLinetypeTable.h"
#include "KtDbLinetypeTableRecord.h"
#include "KtDbMaterial.h"
#include "KtDbPlaceHolder.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbStub.h"
#include "KtDbSymbolTable.h"
#include "KtDbSymbolTableRecord.h"
#include "KtDbSystemInternals.h"
#include "KtGeMatrix3d.h"
#include "KtGeVector3d.h"
#include "KtGiDrawableTraits.h"
#include "KtGiWorldDrawImplForExplode.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"
#include "KtString.h"
#include "PvDbTestHost.h"
#include "PvEntityRecordingFiler.h"
#include "PvEntityTestSupport.h"
#include "PvFlatMemBuf.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <memory>
#include <string>
#include <vector>

namespace {

// Overrides nothing, so each call on it runs what KtDbEntity and its implementation object do by
// themselves. The tests below use it to check the defaults and the common properties without
// geometry getting in the way.
class EntityProtocolEntity : public KtDbEntity
{};

/// Keeps every line the audit prints.
class EntityProtocolAudit : public KtDbAuditInfo
{
public:
    using KtDbAuditInfo::printError;

    // Overriding one overload hides the others of the same name, so the using declaration above
    // keeps them callable. A null text is stored as an empty string, because building a
    // std::wstring from null is undefined; one entry goes into both vectors per call, so equal
    // indices in lines and validations belong to the same report.
    void printError(const wchar_t *, const wchar_t *value, const wchar_t *validation,
                    const wchar_t *) override
    {
        lines.emplace_back(value ? value : L"");
        validations.emplace_back(validation ? validation : L"");
    }

    std::vector<std::wstring> lines;
    std::vector<std::wstring> validations;
};

// EXPECT_DOUBLE_EQ compares within four units in the last place, so the same helper serves small
// coordinates and the 1e20 corners of an empty box. A mismatch is recorded without ending the
// calling test.
void entityProtocolExpectPoint(const KtGePoint3d &p, double x, double y, double z)
{
    EXPECT_DOUBLE_EQ(p.x, x);
    EXPECT_DOUBLE_EQ(p.y, y);
    EXPECT_DOUBLE_EQ(p.z, z);
}

} // namespace

// Runs the same audit with repair off and then on, with a new entity each time so that the first
// pass cannot affect the second. Both passes must print the same two colour lines; the returned
// status, the fix count and the colour left behind tell them apart.
TEST(EntityAudit, ColorIndex300IsReportedTwiceAndFixedToByLayer)
{
    pvDbTestStartRuntime();
    for (const bool fix : {false, true}) {
        SCOPED_TRACE(fix ? "fix" : "check");
        EntityProtocolEntity entity;
        KtDbEntityImp *imp =
                static_cast<KtDbEntityImp *>(KtDbSystemInternals::getImpObject(&entity));
        KtCmColor color;
        // The colour is given as a raw word: 300 is 0x12C, so the value is 0xC300012C. setColor
        // takes it without complaint, which is how an index beyond 256 gets as far as the audit.
        ASSERT_EQ(color.setColor(0xC3000000u | 300u), Tavo::eOk);
        ASSERT_EQ(imp->setColor(color, false), Tavo::eOk);
        // Checks the starting state. The later comparisons mean something only if the entity
        // really goes into the audit with an indexed colour.
        ASSERT_EQ(entity.entityColor().colorMethod(), KtCmEntityColor::kByACI);

        EntityProtocolAudit audit;
        audit.setFixErrors(fix);
        const Tavo::ErrorStatus es = entity.audit(&audit);
        // The colour lines come first; the layer and linetype of an entity outside any drawing
        // are reported after them.
        ASSERT_GE(audit.lines.size(), 2u);
        EXPECT_EQ(audit.lines[0], L"Color index 300");
        EXPECT_EQ(audit.validations[0], L"Not 1..255, ByBlock, or ByLayer");
        EXPECT_EQ(audit.lines[1], L"Color value");
        // With repair on, the layer and linetype errors count as well, so numFixes must equal
        // numErrors for the status to be eFixedAllErrors. With repair off the errors are still
        // printed, but nothing is counted as fixed and the indexed colour stays.
        if (fix) {
            EXPECT_EQ(es, Tavo::eFixedAllErrors);
            EXPECT_EQ(entity.entityColor().colorMethod(), KtCmEntityColor::kByLayer);
            EXPECT_EQ(audit.numFixes(), audit.numErrors());
        } else {
            EXPECT_EQ(es, Tavo::eLeftErrorsUnfixed);
            EXPECT_EQ(entity.entityColor().colorMethod(), KtCmEntityColor::kByACI);
            EXPECT_EQ(audit.numFixes(), 0);
        }
    }
}

// Calls the index check directly, without an entity. The accepted values include both ends of the
// range, 0 and 256, and the audit object is shared, so its error count must still be 0 when the
// bad index is tried.
TEST(EntityAudit, ColorIndexCheckTakesOnlyIndicesBelow257)
{
    EntityProtocolAudit audit;
    for (short good : {0, 7, 255, 256}) {
        // The check takes the index by reference and may rewrite it, so it works on a copy and the
        // loop value stays available for comparison.
        short index = good;
        EXPECT_TRUE(ktdbAuditColorIndex(index, &audit));
        EXPECT_EQ(index, good);
    }
    EXPECT_EQ(audit.numErrors(), 0);
    short bad = -1; // 65535 as unsigned
    audit.setFixErrors(true);
    EXPECT_FALSE(ktdbAuditColorIndex(bad, &audit));
    // The result is false although the repair was made: it tells that the index was bad on entry.
    // The replacement 256 is one of the values accepted above, so a second check of the repaired
    // index would report nothing.
    EXPECT_EQ(bad, 256);
    EXPECT_EQ(audit.numErrors(), 1);
    EXPECT_EQ(audit.numFixes(), 1);
}

// setLinetypeScale accepts 0.0 and -2.0, so it is the audit that catches them. Both become 1.0,
// while 0.5 is left as it is and gets no report.
TEST(EntityAudit, LinetypeScaleNotAboveZeroIsSetToOne)
{
    pvDbTestStartRuntime();
    for (const double scale : {0.0, -2.0, 0.5}) {
        EntityProtocolEntity entity;
        ASSERT_EQ(entity.setLinetypeScale(scale), Tavo::eOk);
        EntityProtocolAudit audit;
        audit.setFixErrors(true);
        (void)entity.audit(&audit);
        bool reported = false;
        // The entity belongs to no drawing, so the audit also prints lines about its layer and
        // linetype; the scale line is therefore searched for instead of expected at a fixed place.
        // rfind with position 0 can match only at the start of the line, which makes it a prefix
        // test.
        for (const std::wstring &line : audit.lines)
            reported = reported || line.rfind(L"LinetypeScale - ", 0) == 0;
        EXPECT_EQ(reported, scale <= 0.0) << scale;
        EXPECT_DOUBLE_EQ(entity.linetypeScale(), scale <= 0.0 ? 1.0 : scale);
    }
}

// Pins the status with which each base operation refuses. Callers can tell these apart, so
// changing one default, for example from eNotApplicable to eNotImplementedYet, is a visible change
// of behaviour.
TEST(EntityProtocol, DefaultsRefuse)
{
    pvDbTestStartRuntime();
    EntityProtocolEntity entity;
    KtArray<KtRxObject *> pieces;
    {
        // Without an explode drawer the base refuses; with the one start-up installs, an entity
        // that draws nothing cannot be exploded.
        PvDbEntityDrawHooks hooks = PvDbEntityDrawHooks::current();
        // Works on a copy of the current hooks, so only the explode entry changes. The hooks are
        // process-wide, so the set returned by install is kept and put back at the end of the
        // block; otherwise later tests would run with this one's hooks.
        hooks.explode = nullptr;
        const PvDbEntityDrawHooks former = PvDbEntityDrawHooks::install(&hooks);
        EXPECT_EQ(entity.explode(pieces), Tavo::eNotImplementedYet);
        // Start-up fills the explode hook emptied above, so the same call now reaches the drawer
        // and fails for another reason: the entity produced no pieces. The array stays empty after
        // both refusals, which leaves the caller nothing to free.
        ktgiExplodeStartUp();
        EXPECT_EQ(entity.explode(pieces), Tavo::eCannotExplodeEntity);
        EXPECT_TRUE(pieces.isEmpty());
        (void)PvDbEntityDrawHooks::install(&former);
    }
    EXPECT_EQ(entity.transformBy(KtGeMatrix3d::kIdentity), Tavo::eNotApplicable);
    KtDbExtents extents;
    EXPECT_EQ(entity.getGeomExtents(extents), Tavo::eInvalidExtents);
    KtArray<int> none;
    // An empty index list is rejected before any transform is tried. With one index the call gets
    // further and returns the status of transformBy instead.
    EXPECT_EQ(entity.moveGripPointsAt(none, KtGeVector3d(1, 0, 0)), Tavo::eInvalidInput);
    KtArray<int> one;
    one.append(0);
    // The move goes to transformBy, which the base refuses.
    EXPECT_EQ(entity.moveGripPointsAt(one, KtGeVector3d(1, 0, 0)), Tavo::eNotApplicable);
    // Unlike the grip move, the stretch move does not answer an empty list with eInvalidInput; it
    // gives eNotApplicable straight away.
    EXPECT_EQ(entity.moveStretchPointsAt(none, KtGeVector3d(1, 0, 0)), Tavo::eNotApplicable);
    KtArray<KtGePoint3d> points;
    EXPECT_EQ(entity.getStretchPoints(points), Tavo::eNotImplementedYet);
    // The pointer starts out non-null on purpose of the check below: the failing call has to set
    // it to null itself, so a caller never deletes or uses a leftover value.
    KtDbEntity *copy = reinterpret_cast<KtDbEntity *>(&entity);
    EXPECT_NE(entity.getTransformedCopy(KtGeMatrix3d::kIdentity, copy), Tavo::eOk);
    EXPECT_EQ(copy, nullptr);
    EXPECT_FALSE(entity.isPlanar());
    entity.list(); // nothing to show it to
}

// An empty box has its corners inverted, minimum 1e20 and maximum -1e20 on each axis. That way the
// first point is below the one and above the other and becomes both corners, here (1, 2, 3), with
// no separate flag for emptiness.
TEST(Extents, EmptyBoxGrowsByPointsAndStaysEmptyUnderTransforms)
{
    KtDbExtents box;
    box.transformBy(KtGeMatrix3d::translation(KtGeVector3d(5, 5, 5)));
    entityProtocolExpectPoint(box.minPoint(), 1e20, 1e20, 1e20);
    entityProtocolExpectPoint(box.maxPoint(), -1e20, -1e20, -1e20);
    box.addPoint(KtGePoint3d(1, 2, 3));
    entityProtocolExpectPoint(box.minPoint(), 1, 2, 3);
    entityProtocolExpectPoint(box.maxPoint(), 1, 2, 3);
    // Adding an empty box must change nothing: its minimum of 1e20 lies above 1, 2 and 3 and so
    // cannot replace them.
    box.addExt(KtDbExtents());
    entityProtocolExpectPoint(box.minPoint(), 1, 2, 3);
}

TEST(Extents, ExpandSetAndTransform)
{
    KtDbExtents box(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 1, 1));
    // The result covers the box together with a copy of it moved by the vector. On x, 0..1 and
    // 1..2 give 0..2; on y, 0..1 and -1..0 give -1..1; z keeps 0..1.
    box.expandBy(KtGeVector3d(1, -1, 0));
    entityProtocolExpectPoint(box.minPoint(), 0, -1, 0);
    entityProtocolExpectPoint(box.maxPoint(), 2, 1, 1);

    // One inverted axis is enough for a refusal: here y would run from 0 down to -1. The box keeps
    // its former corners, as the next check shows.
    EXPECT_EQ(box.set(KtGePoint3d(0, 0, 0), KtGePoint3d(1, -1, 1)), Tavo::eInvalidInput);
    entityProtocolExpectPoint(box.minPoint(), 0, -1, 0);
    // A constructor has no status to return, so the same bad corners that set refuses leave an
    // empty box here.
    KtDbExtents inverted(KtGePoint3d(0, 0, 0), KtGePoint3d(1, -1, 1));
    entityProtocolExpectPoint(inverted.minPoint(), 1e20, 1e20, 1e20);

    KtDbExtents unit(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 1, 1));
    KtGeMatrix3d scale;
    // A negative factor turns the box round: (0, 0, 0) stays and (1, 1, 1) goes to (-2, -2, -2).
    // The transformed corners must be sorted again, or the minimum would end up above the maximum
    // and the box would count as inverted.
    scale.setToScaling(-2.0);
    unit.transformBy(scale);
    entityProtocolExpectPoint(unit.minPoint(), -2, -2, -2);
    entityProtocolExpectPoint(unit.maxPoint(), 0, 0, 0);
    EXPECT_EQ(unit.addBlockExt(nullptr), Tavo::eInvalidInput);
}

namespace {

/// Reads "LWUNITS" as the value set, or fails to read it.
class EntityProtocolUnitsServices : public PvDbTestInternalServices
{
public:
    // The name is stored before the readable check, so asked is also updated by a read that fails.
    // On success the value goes out as a short in rint with restype 70, and 5100 is returned; a
    // failure returns -5001 and leaves the buffer untouched.
    int ktedGetSystemVar(const wchar_t *name, resbuf *value) override
    {
        asked = name ? name : L"";
        if (!readable || value == nullptr)
            return -5001;
        value->restype = 70;
        value->resval.rint = units;
        return 5100;
    }

    std::wstring asked;
    bool readable = true;
    short units = 0;
};

class EntityProtocolUnitsHost : public PvDbTestHost
{
public:
    // Hands out the address of a member, so the services live exactly as long as the host. Whoever
    // registers this host has to unregister it before it is destroyed.
    TavoInternalServices *tavoInternalServices() override { return &units; }

    EntityProtocolUnitsServices units;
};

} // namespace

TEST(LineWeightUnits, ReadThroughTheHostsInternalServices)
{
    (void)ktdbSetHostApplicationServices(nullptr);
    EXPECT_EQ(ktdbLineWeightUnits(), 1) << "no host: millimetres";
    // The host is a local object registered by address, so the last statement of the test clears
    // the registration before the host goes out of scope. Without that, later tests would call
    // into a dead object.
    EntityProtocolUnitsHost host;
    (void)ktdbSetHostApplicationServices(&host);
    // The host answers 0 while the fallback is 1, so this result can only come from the host. Were
    // both equal, a failed read would look the same as a good one.
    EXPECT_EQ(ktdbLineWeightUnits(), 0);
    EXPECT_EQ(host.units.asked, L"LWUNITS");
    host.units.readable = false;
    EXPECT_EQ(ktdbLineWeightUnits(), 1) << "unreadable: millimetres";
    (void)ktdbSetHostApplicationServices(nullptr);
}

TEST(CheckNormal, UnitScaledAndZeroNormals)
{
    struct Case
    {
        KtGeVector3d normal;
        KtGeVector3d expected;
        int reported;
        const wchar_t *proposal;
    };

    // The third row has length 5, so (3, 4, 0) becomes (0.6, 0.8, 0). The last row is not exactly
    // zero but counts as zero: scaling 1e-9 up to (1, 0, 0) would make a direction out of rounding
    // noise, so it gets the default (0, 0, 1) as well.
    const Case cases[] = {
            {{0, 0, 1}, {0, 0, 1}, 0, nullptr},
            {{0, 0, 2}, {0, 0, 1}, 1, L"Normalized"},
            {{3, 4, 0}, {0.6, 0.8, 0}, 1, L"Normalized"},
            {{0, 0, 0}, {0, 0, 1}, 1, L"Set to (0 0 1)"},
            {{1e-9, 0, 0}, {0, 0, 1}, 1, L"Set to (0 0 1)"},
    };
    for (const Case &c : cases) {
        EntityProtocolAudit audit;
        audit.setFixErrors(true);
        const KtGeVector3d result = checkNormal(c.normal, &audit, KtDbObjectId());
        EXPECT_NEAR(result.x, c.expected.x, 1e-12);
        EXPECT_NEAR(result.y, c.expected.y, 1e-12);
        EXPECT_NEAR(result.z, c.expected.z, 1e-12);
        EXPECT_EQ(audit.numErrors(), c.reported);
        EXPECT_EQ(audit.numFixes(), c.reported);
        // Without an audit object the function still returns the corrected normal; only the
        // reporting falls away.
        EXPECT_EQ(checkNormal(c.normal, nullptr, KtDbObjectId()).z, result.z);
    }
}

namespace {

/// A drawing with a layer table holding "0" and "Wall" and a linetype table holding "ByLayer"
/// and "Dashed", built from the generic tables.
class EntityProtocolDrawing : public ::testing::Test
{
protected:
    // The order matters. The runtime and the classes come first because the database and its
    // records need them; the services are installed before the database is made; and the table ids
    // go into the header before addRecord asks the header for them.
    void SetUp() override
    {
        pvDbTestStartRuntime();
        ktdbRxInitPredefinedClasses();
        // The setter returns the services that were installed before. They are kept so that
        // TearDown can restore them for the tests that follow.
        m_former = KtDbImpObject::setDatabaseServices(&m_services);
        db = new KtDbDatabase(false, false);
        KtDbHeaderVar &header = KtDbSystemInternals::getImpDatabase(db)->headerVar();
        header._setlayerTable(addTable());
        header._setlinetypeTable(addTable());
        layerZero = addRecord(header.layerTable(), new KtDbLayerTableRecord, L"0");
        wall = addRecord(header.layerTable(), new KtDbLayerTableRecord, L"Wall");
        // This id is also handed to the header as the by-layer linetype just below. The DXF output
        // test relies on it: a linetype recognised as by-layer is left out of the file.
        byLayer = addRecord(header.linetypeTable(), new KtDbLinetypeTableRecord, L"ByLayer");
        dashed = addRecord(header.linetypeTable(), new KtDbLinetypeTableRecord, L"Dashed");
        (void)header.setbyLayerLinetypeId(byLayer);
    }

    // The database is deleted while the test services are still installed, since closing down its
    // objects may call on them. Only then are the former services put back.
    void TearDown() override
    {
        delete db;
        KtDbImpObject::setDatabaseServices(m_former);
    }

    // addKtDbObject leaves the new object open and passes it to the database, so it is closed here
    // and not deleted. These helpers use EXPECT because the ASSERT macros return without a value
    // and cannot be used in a function that returns one.
    KtDbObjectId addTable()
    {
        auto *table = new KtDbSymbolTable;
        KtDbObjectId id;
        EXPECT_EQ(db->addKtDbObject(id, table), Tavo::eOk);
        EXPECT_EQ(table->close(), Tavo::eOk);
        return id;
    }

    // Takes over a record fresh from new, names it before adding it, since the table finds records
    // by name, and closes both objects. A table left open for write would make the next addRecord
    // fail to open it.
    KtDbObjectId addRecord(KtDbObjectId tableId, KtDbSymbolTableRecord *record, const wchar_t *name)
    {
        KtDbObject *object = nullptr;
        EXPECT_EQ(ktdbOpenKtDbObject(object, tableId, KtDb::kForWrite), Tavo::eOk);
        auto *table = KtDbSymbolTable::cast(object);
        EXPECT_EQ(record->setName(name), Tavo::eOk);
        KtDbObjectId id;
        EXPECT_EQ(table->add(id, record), Tavo::eOk);
        EXPECT_EQ(record->close(), Tavo::eOk);
        EXPECT_EQ(table->close(), Tavo::eOk);
        return id;
    }

    /// A new entity in the drawing on layer Wall with linetype ByLayer, closed.
    KtDbObjectId addEntity()
    {
        // Layer and linetype are set by id before the entity joins the drawing. Setting them by
        // name at this point would fail with eNoDatabase, because there is no table to search yet.
        // The entity is added to the database alone and so belongs to no block.
        auto *entity = new EntityProtocolEntity;
        EXPECT_EQ(entity->setLayer(wall), Tavo::eOk);
        EXPECT_EQ(entity->setLinetype(byLayer), Tavo::eOk);
        KtDbObjectId id;
        EXPECT_EQ(db->addKtDbObject(id, entity), Tavo::eOk);
        EXPECT_EQ(entity->close(), Tavo::eOk);
        return id;
    }

    // Deleted by TearDown, not by a test. Entities that addEntity makes are owned by this
    // database, so tests close them and leave them alone.
    KtDbDatabase *db = nullptr;
    KtDbObjectId layerZero;
    KtDbObjectId wall;
    KtDbObjectId byLayer;
    KtDbObjectId dashed;

private:
    PvEntityTestServices m_services;
    KtDbObjectDatabaseServices *m_former = nullptr;
};

} // namespace

TEST_F(EntityProtocolDrawing, LayerAndLinetypeAreSetByNameInAnyCase)
{
    // An entity outside a drawing has no symbol tables to look a name up in, so both setters by
    // name refuse before the name itself matters.
    EntityProtocolEntity outside;
    EXPECT_EQ(outside.setLayer(L"WALL"), Tavo::eNoDatabase);
    EXPECT_EQ(outside.setLinetype(L"DASHED"), Tavo::eNoDatabase);

    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, addEntity(), KtDb::kForWrite), Tavo::eOk);
    KtDbEntity *entity = KtDbEntity::cast(object);
    EXPECT_EQ(entity->setLayer(L"0"), Tavo::eOk);
    EXPECT_EQ(entity->layerId(), layerZero);
    EXPECT_EQ(entity->setLayer(L"wall"), Tavo::eOk);
    EXPECT_EQ(entity->layerId(), wall);
    // A failed lookup leaves the property as it was. The entity is on "Wall" beforehand, so the
    // check that follows would notice a layer that had been cleared or reset to "0".
    EXPECT_NE(entity->setLayer(L"Roof"), Tavo::eOk);
    EXPECT_EQ(entity->layerId(), wall);
    EXPECT_EQ(entity->setLinetype(L"DASHED"), Tavo::eOk);
    EXPECT_EQ(entity->linetypeId(), dashed);
    EXPECT_EQ(entity->setLinetype(L"Hidden"), Tavo::eKeyNotFound);
    EXPECT_EQ(entity->linetypeId(), dashed);
    // The name comes back in an array that the caller must free with delete[]. It has the spelling
    // of the table record, "Dashed", and not the "DASHED" that was passed in, since the entity
    // stores an id and no text.
    wchar_t *name = entity->linetype();
    EXPECT_STREQ(name, L"Dashed");
    delete[] name;
    ASSERT_EQ(object->close(), Tavo::eOk);
}

TEST_F(EntityProtocolDrawing, WriteOpenOnALockedLayerIsRefused)
{
    const KtDbObjectId id = addEntity();
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, wall, KtDb::kForWrite), Tavo::eOk);
    // The lock is set while the entity is closed. It takes effect at the next write open of an
    // entity on that layer.
    KtDbLayerTableRecord::cast(object)->setIsLocked(true);
    ASSERT_EQ(object->close(), Tavo::eOk);

    KtDbObject *entity = nullptr;
    EXPECT_EQ(ktdbOpenKtDbObject(entity, id, KtDb::kForWrite), Tavo::eOnLockedLayer);
    EXPECT_EQ(entity, nullptr);
    // Reading is still allowed on a locked layer. This open also gives the test its pointer, as
    // the refused one set it to null; the object stays in memory after close, so the lines below
    // can go on using the pointer.
    ASSERT_EQ(ktdbOpenKtDbObject(entity, id, KtDb::kForRead), Tavo::eOk);
    ASSERT_EQ(entity->close(), Tavo::eOk);

    // The refused open left the entity closed; an open that ignores locked layers writes.
    KtDbImpObject *imp = KtDbSystemInternals::getImpObject(entity);
    EXPECT_FALSE(entity->isReadEnabled());
    ASSERT_EQ(imp->open(KtDb::kForWrite, true), Tavo::eOk);
    EXPECT_TRUE(entity->isWriteEnabled());
    // Moves the entity to the unlocked layer "0" while it is open. The next ordinary write open
    // looks at the layer the entity is on then, and therefore succeeds.
    ASSERT_EQ(KtDbEntity::cast(entity)->setLayer(layerZero), Tavo::eOk);
    ASSERT_EQ(entity->close(), Tavo::eOk);

    // On an unlocked layer, and after unlocking, write opens succeed again.
    ASSERT_EQ(ktdbOpenKtDbObject(entity, id, KtDb::kForWrite), Tavo::eOk);
    // Putting an already open entity back on the locked layer is accepted, because the lock is
    // tested when opening and not in setLayer. From here on, write opens would be refused again
    // until the layer is unlocked below.
    ASSERT_EQ(KtDbEntity::cast(entity)->setLayer(wall), Tavo::eOk);
    ASSERT_EQ(entity->close(), Tavo::eOk);
    ASSERT_EQ(ktdbOpenKtDbObject(object, wall, KtDb::kForWrite), Tavo::eOk);
    KtDbLayerTableRecord::cast(object)->setIsLocked(false);
    ASSERT_EQ(object->close(), Tavo::eOk);
    ASSERT_EQ(ktdbOpenKtDbObject(entity, id, KtDb::kForWrite), Tavo::eOk);
    ASSERT_EQ(entity->close(), Tavo::eOk);
}

TEST_F(EntityProtocolDrawing, AByBlockLinetypeMadeByTheTableAuditIsFiledAsByBlock)
{
    // The fixture's linetype table is a generic symbol table; this test adds a real linetype table
    // because the repair that makes the missing ByBlock record belongs to that class's audit.
    auto *table = new KtDbLinetypeTable;
    KtDbObjectId tableId;
    ASSERT_EQ(db->addKtDbObject(tableId, table), Tavo::eOk);
    auto *dotted = new KtDbLinetypeTableRecord;
    ASSERT_EQ(dotted->setName(L"Dotted"), Tavo::eOk);
    KtDbObjectId dottedId;
    ASSERT_EQ(table->add(dottedId, dotted), Tavo::eOk);
    ASSERT_EQ(dotted->close(), Tavo::eOk);
    // The header must start without a ByBlock linetype, so that the id found there after the audit
    // can only have been put there by the audit.
    EXPECT_TRUE(db->byBlockLinetype().isNull());

    EntityProtocolAudit fix;
    fix.setFixErrors(true);
    EXPECT_EQ(table->audit(&fix), Tavo::eFixedAllErrors);
    KtDbObjectId byBlock;
    ASSERT_EQ(table->getAt(L"ByBlock", byBlock), Tavo::eOk);
    EXPECT_EQ(db->byBlockLinetype(), byBlock);
    ASSERT_EQ(table->close(), Tavo::eOk);

    // The header's ByBlock linetype is filed as a kind, the others by their id.
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, addEntity(), KtDb::kForWrite), Tavo::eOk);
    KtDbEntity *entity = KtDbEntity::cast(object);
    // Holds the number of pointers filed for each linetype: first for one filed by its id, then
    // for ByBlock.
    size_t pointers[2] = {};
    const KtDbObjectId linetypes[2] = {dottedId, byBlock};
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(entity->setLinetype(linetypes[i]), Tavo::eOk);
        PvEntityRecordingFiler filer(KtDb::kFileFiler, static_cast<KtDb::KtDbDwgVersion>(27));
        ASSERT_EQ(entity->dwgOutFields(&filer), Tavo::eOk);
        pointers[i] = filer.ofKind('h').size();
        // Switches to a third linetype between writing and reading back. Without this step the
        // final check would pass even if dwgInFields read no linetype at all, since the entity
        // would still hold the old value.
        ASSERT_EQ(entity->setLinetype(dashed), Tavo::eOk);
        ASSERT_EQ(entity->dwgInFields(&filer), Tavo::eOk);
        EXPECT_EQ(entity->linetypeId(), linetypes[i]);
    }
    // Both passes file the same entity, so the linetype makes the only difference. An ordinary
    // linetype needs one pointer for its id, while ByBlock is told by its kind alone and needs
    // none: n pointers against n - 1.
    EXPECT_EQ(pointers[1] + 1, pointers[0]);
    ASSERT_EQ(object->close(), Tavo::eOk);
}

namespace {

/// Keeps what LIST shows, one entry per labelled line.
class EntityProtocolListHost : public PvDbTestHost
{
public:
    // Appends exactly the given number of characters, so the text need not end in a null. Output
    // may arrive in pieces; it is split into lines only when lines() is called.
    Tavo::ErrorStatus displayString(const wchar_t *text, int length) override
    {
        shown.append(text, static_cast<std::size_t>(length));
        return Tavo::eOk;
    }

    // Drops leading blanks and leaves out blank lines, so indices into the result count visible
    // lines only. For example "\n  Layer:  Wall\n" gives the single entry "Layer:  Wall".
    std::vector<std::wstring> lines() const
    {
        std::vector<std::wstring> out;
        std::size_t start = 0;
        while (start <= shown.size()) {
            // find returns npos when no newline is left; taking the smaller of that and the size
            // turns the rest of the text into the last line. start then becomes size + 1, which
            // ends the loop.
            const std::size_t end = std::min(shown.find(L'\n', start), shown.size());
            std::wstring line = shown.substr(start, end - start);
            const std::size_t first = line.find_first_not_of(L' ');
            if (first != std::wstring::npos)
                out.push_back(line.substr(first));
            start = end + 1;
        }
        return out;
    }

    std::wstring shown;
};

} // namespace

TEST_F(EntityProtocolDrawing, ListShowsTheCommonLinesUnderTheirLabels)
{
    EntityProtocolListHost host;
    (void)ktdbSetHostApplicationServices(&host);

    // The material dictionary holds the current material under "BYLAYER" and a "Brick".
    auto *materials = new KtDbDictionary;
    KtDbObjectId materialsId;
    ASSERT_EQ(db->addKtDbObject(materialsId, materials), Tavo::eOk);
    KtDbSystemInternals::getImpDatabase(db)->headerVar()._setmaterialDictionary(materialsId);
    KtDbObjectId byLayerMaterial;
    KtDbObjectId brick;
    // Goes through the addresses of the two ids, so that setAt can fill each one in, and picks the
    // dictionary key by comparing addresses. Placeholders are enough as materials here, since the
    // listing is expected to show the dictionary key.
    for (KtDbObjectId *id : {&byLayerMaterial, &brick}) {
        auto *material = new KtDbPlaceHolder;
        ASSERT_EQ(materials->setAt(id == &brick ? L"Brick" : L"BYLAYER", material, *id), Tavo::eOk);
        ASSERT_EQ(material->close(), Tavo::eOk);
    }
    ASSERT_EQ(materials->close(), Tavo::eOk);
    ASSERT_EQ(KtDbSystemInternals::getImpDatabase(db)->headerVar()._setcmaterial(byLayerMaterial),
              Tavo::eOk);

    // The first scale differs from 1 by only 1e-11 and must count as 1, so no scale line appears.
    // The second case sets both a scale and a material of its own and gets both optional lines.
    const struct
    {
        double scale;
        bool brickMaterial;
        const wchar_t *scaleLine;    // null: no scale line
        const wchar_t *materialLine; // null: no material line
    } cases[] = {
            {1.00000000001, false, nullptr, nullptr},
            {2.0, true, L"Linetype scale", L"Material:  Brick"},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.scale);
        KtDbObject *object = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(object, addEntity(), KtDb::kForWrite), Tavo::eOk);
        KtDbEntity *entity = KtDbEntity::cast(object);
        ASSERT_EQ(entity->setColorIndex(1), Tavo::eOk);
        ASSERT_EQ(entity->setLineWeight(KtDb::kLnWt035), Tavo::eOk);
        ASSERT_EQ(entity->setLinetypeScale(c.scale), Tavo::eOk);
        if (c.brickMaterial) {
            ASSERT_EQ(entity->setMaterial(brick), Tavo::eOk);
        }
        // One host serves both cases, so the text of the earlier listing is removed; otherwise the
        // line numbers and the final count would include it.
        host.shown.clear();
        entity->list();
        const std::vector<std::wstring> lines = host.lines();
        // The heading of the class, then the labelled lines; the entity is in no space.
        ASSERT_GE(lines.size(), 6u);
        EXPECT_EQ(lines[0].find_first_not_of(L"- "), std::wstring::npos);
        EXPECT_EQ(lines[1],
                  L"Handle:  " + std::wstring(KtString(entity->objectId().handle()).kwszPtr()));
        EXPECT_EQ(lines[2], L"Layer:  Wall");
        // Only the label is checked, at position 0, for the colour and lineweight lines. What
        // follows the label is left open, so a change in how the values are worded does not break
        // the test.
        EXPECT_EQ(lines[3].find(L"Color:  "), 0u);
        EXPECT_EQ(lines[4], L"Linetype:  ByLayer");
        EXPECT_EQ(lines[5].find(L"Lineweight:  "), 0u);
        // Index of the next optional line. The scale line comes before the material line, and
        // afterwards next must equal the number of lines shown: 6 in the first case and 8 in the
        // second, so an unexpected extra line fails.
        std::size_t next = 6;
        if (c.scaleLine) {
            ASSERT_GT(lines.size(), next);
            EXPECT_EQ(lines[next++].find(c.scaleLine), 0u);
        }
        if (c.materialLine) {
            ASSERT_GT(lines.size(), next);
            EXPECT_EQ(lines[next++], c.materialLine);
        }
        EXPECT_EQ(lines.size(), next);
        ASSERT_EQ(object->close(), Tavo::eOk);
    }
    (void)ktdbSetHostApplicationServices(nullptr);
}

TEST_F(EntityProtocolDrawing, DxfLayerGroupFindsTrimsOrMakesTheLayer)
{
    const KtDbObjectId id = addEntity();
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForWrite), Tavo::eOk);
    KtDbEntityImp *imp = static_cast<KtDbEntityImp *>(KtDbSystemInternals::getImpObject(object));
    KtDbEntity *entity = KtDbEntity::cast(object);
    // An empty layer name selects layer "0". Below, "  wall " loses its blanks and matches "Wall"
    // without regard to case, while " Roof" matches nothing and gets a new record, named without
    // the blank.
    imp->dxfReadLayer(L"");
    EXPECT_EQ(entity->layerId(), layerZero);
    imp->dxfReadLayer(L"  wall ");
    EXPECT_EQ(entity->layerId(), wall);
    imp->dxfReadLayer(L" Roof");
    const KtDbObjectId roof = entity->layerId();
    EXPECT_NE(roof, wall);
    EXPECT_NE(roof, layerZero);
    wchar_t *name = entity->layer();
    EXPECT_STREQ(name, L"Roof");
    delete[] name;
    ASSERT_EQ(object->close(), Tavo::eOk);
}

TEST_F(EntityProtocolDrawing, ARepairWithoutWriteAccessIsCountedUnfixed)
{
    const KtDbObjectId id = addEntity();
    KtDbObject *first = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(first, id, KtDb::kForWrite), Tavo::eOk);
    // The bad scale is stored and the entity closed, so that the audits below meet it in an object
    // open for read and have to obtain write access themselves.
    ASSERT_EQ(KtDbEntity::cast(first)->setLinetypeScale(-2.0), Tavo::eOk);
    ASSERT_EQ(first->close(), Tavo::eOk);

    // A good entity audits clean.
    {
        const KtDbObjectId good = addEntity();
        KtDbObject *object = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(object, good, KtDb::kForRead), Tavo::eOk);
        EntityProtocolAudit audit;
        audit.setFixErrors(true);
        // Unlike the entities outside a drawing in the earlier tests, this one has a valid layer
        // and linetype, so the audit prints nothing and returns eOk instead of a repair status.
        EXPECT_EQ(object->audit(&audit), Tavo::eOk);
        EXPECT_TRUE(audit.lines.empty());
        ASSERT_EQ(object->close(), Tavo::eOk);
    }

    // Two readers keep the audit from upgrading its open.
    KtDbObject *reader = nullptr;
    KtDbObject *other = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(reader, id, KtDb::kForRead), Tavo::eOk);
    ASSERT_EQ(ktdbOpenKtDbObject(other, id, KtDb::kForRead), Tavo::eOk);
    EntityProtocolAudit blocked;
    blocked.setFixErrors(true);
    // The error is still found and counted, but as the repair cannot get write access it must not
    // count as a fix, and the scale has to stay -2.0. Counting it as fixed would tell the caller
    // that the drawing is in order when it is not.
    EXPECT_EQ(reader->audit(&blocked), Tavo::eLeftErrorsUnfixed);
    EXPECT_EQ(blocked.numErrors(), 1);
    EXPECT_EQ(blocked.numFixes(), 0);
    EXPECT_DOUBLE_EQ(KtDbEntity::cast(reader)->linetypeScale(), -2.0);
    ASSERT_EQ(other->close(), Tavo::eOk);

    // One reader: the audit upgrades, repairs and downgrades.
    EntityProtocolAudit fixing;
    fixing.setFixErrors(true);
    EXPECT_EQ(reader->audit(&fixing), Tavo::eFixedAllErrors);
    EXPECT_EQ(fixing.numFixes(), 1);
    // The caller opened the object for read, and must find it that way afterwards although the
    // audit wrote to it in between. The matching close then ends an ordinary read open.
    EXPECT_TRUE(reader->isReadEnabled());
    EXPECT_FALSE(reader->isWriteEnabled());
    EXPECT_DOUBLE_EQ(KtDbEntity::cast(reader)->linetypeScale(), 1.0);
    ASSERT_EQ(reader->close(), Tavo::eOk);
}

TEST_F(EntityProtocolDrawing, DxfFileReaderCacheIsAppliedAndBadNamesAreReported)
{
    // A new entity and one met again (enabled for write through the setters) take the same.
    for (const bool known : {true, false})
        for (const bool reopened : {false, true}) {
            SCOPED_TRACE(known ? "known names" : "unknown names");
            SCOPED_TRACE(reopened ? "reopened" : "new");
            auto *entity = new EntityProtocolEntity;
            KtDbObjectId id;
            ASSERT_EQ(db->addKtDbObject(id, entity), Tavo::eOk);
            // Closing the entity once makes it an ordinary resident object. Opening it again
            // yields the same pointer, but it no longer counts as new, and that is the difference
            // between the two runs.
            if (reopened) {
                ASSERT_EQ(entity->close(), Tavo::eOk);
                KtDbObject *object = nullptr;
                ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForWrite), Tavo::eOk);
                ASSERT_EQ(object, entity);
                ASSERT_FALSE(entity->isNewObject());
            }
            // DXF text alternates lines of group code and value: 8 is the layer and 6 the
            // linetype. The known names differ from the table's "Wall" and "Dashed" in case, so
            // the reader has to ignore case as well.
            const std::string names = known ? "8\nWALL\n6\ndashed\n" : "8\nRoof\n6\nHidden\n";
            PvEntityDxfGroups groups(
                    db, "100\nAcDbEntity\n" + names + "62\n3\n48\n2.5\n60\n1\n370\n35\n", true);
            KtDbEntityImp *imp =
                    static_cast<KtDbEntityImp *>(KtDbSystemInternals::getImpObject(entity));
            groups.filer->haltAtClassBoundries(true);
            (void)imp->dxfInFields(groups.filer.get());
            // These checks hold for the unknown names too. The colour 62, scale 48, visibility 60
            // and lineweight 370 come after the names in the text, so a bad linetype name must be
            // reported without stopping the groups behind it.
            EXPECT_EQ(entity->colorIndex(), 3);
            EXPECT_TRUE(entity->isModifiedGraphics());
            EXPECT_DOUBLE_EQ(entity->linetypeScale(), 2.5);
            EXPECT_EQ(entity->visibility(), 1);
            EXPECT_EQ(entity->lineWeight(), KtDb::kLnWt035);
            if (known) {
                EXPECT_EQ(entity->layerId(), wall);
                EXPECT_EQ(entity->linetypeId(), dashed);
                EXPECT_EQ(groups.filer->filerStatus(), Tavo::eOk);
            } else {
                // A layer the drawing lacks is made, as the group reader does; an unknown linetype
                // is reported.
                EXPECT_FALSE(entity->layerId().isNull());
                EXPECT_NE(entity->layerId(), wall);
                EXPECT_TRUE(entity->linetypeId().isNull() || entity->linetypeId() != dashed);
                EXPECT_EQ(groups.filer->filerStatus(), Tavo::eBadLinetypeName);
            }
            ASSERT_EQ(entity->close(), Tavo::eOk);
        }
    // An index outside the colours is reported and leaves the colour as it was.
    auto *entity = new EntityProtocolEntity;
    KtDbObjectId id;
    ASSERT_EQ(db->addKtDbObject(id, entity), Tavo::eOk);
    (void)entity->setColorIndex(5);
    // Index 300 is refused, yet the layer in the same record is still applied. The colour was set
    // to 5 beforehand, so the test can tell a kept colour from one reset to a default.
    PvEntityDxfGroups groups(db, "100\nAcDbEntity\n8\nWALL\n62\n300\n", true);
    groups.filer->haltAtClassBoundries(true);
    (void)KtDbSystemInternals::getImpObject(entity)->dxfInFields(groups.filer.get());
    EXPECT_EQ(groups.filer->filerStatus(), Tavo::eBadColorIndex);
    EXPECT_EQ(entity->colorIndex(), 5);
    EXPECT_EQ(entity->layerId(), wall);
    ASSERT_EQ(entity->close(), Tavo::eOk);
}

TEST(EntityProtocolClasses, RegisterUnderTheirNamesAndParents)
{
    pvDbTestStartRuntime();

    const struct
    {
        KtRxClass *(*init)();
        const wchar_t *name;
        const wchar_t *parent;
    } cases[] = {
            {&KtDbEntityReactor::rxInit, L"AcDbEntityReactor", L"AcDbObjectReactor"},
            {&KtDbGripOverrule::rxInit, L"KtDbGripOverrule", L"VuRuVuvuvu"},
            {&KtDbMatchProperties::rxInit, L"AcDbMatchProperties", L"VuRuVuvuvu"},
    };

    (void)KtDbObjectReactor::rxInit();
    // All the classes are registered before the hierarchy is built, because the parent links
    // checked below are resolved by ktrxBuildClassHierarchy. Asking for myParent earlier could
    // give null.
    for (const auto &c : cases)
        ASSERT_NE(c.init(), nullptr);
    ktrxBuildClassHierarchy();
    for (const auto &c : cases) {
        KtRxClass *desc = c.init();
        ASSERT_NE(desc, nullptr);
        EXPECT_STREQ(desc->name(), c.name);
        ASSERT_NE(desc->myParent(), nullptr);
        EXPECT_STREQ(desc->myParent()->name(), c.parent);
        // Calling rxInit again must return the descriptor that is already registered; a second one
        // would break comparisons of class pointers.
        EXPECT_EQ(c.init(), desc);
    }
}

namespace {

/// DXF text written to memory; lines() gives the code and value lines trimmed, joined by "|".
struct EntityProtocolDxfOut
{
    // Members are built in the order of their declaration, and each needs the one before it: the
    // buffer, the stream over it, then the filer on the stream. They are destroyed in reverse, so
    // the filer goes while its stream still exists.
    EntityProtocolDxfOut(KtDbDatabase *db, KtDb::KtDbDwgVersion version)
        : buffer(new PvFlatMemBuf),
          stream(buffer, 16),
          filer(&stream, db, -1, version, KtDb::kMaintenanceReleaseCurrent)
    {}

    // Skips carriage returns, splits at newlines and removes leading blanks, so "  8\r\nWall\r\n"
    // becomes "8|Wall". Text after the last newline is not included.
    std::string lines() const
    {
        const std::string all(reinterpret_cast<const char *>(buffer->buffer()),
                              static_cast<std::size_t>(buffer->length()));
        std::string out;
        std::string line;
        for (char c : all) {
            if (c == '\r')
                continue;
            if (c != '\n') {
                line += c;
                continue;
            }
            const std::size_t first = line.find_first_not_of(' ');
            out += (out.empty() ? "" : "|")
                   + (first == std::string::npos ? std::string() : line.substr(first));
            line.clear();
        }
        return out;
    }

    PvFlatMemBuf *buffer; // owned by the stream
    KtDbDxfFileOutStream stream;
    KtDbDxfOutFiler filer;
};

} // namespace

TEST_F(EntityProtocolDrawing, DxfOutputNamesLayerAndLinetype)
{
    const KtDbObjectId id = addEntity();
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForWrite), Tavo::eOk);
    KtDbEntityImp *imp = static_cast<KtDbEntityImp *>(KtDbSystemInternals::getImpObject(object));
    {
        // The by-layer linetype is not written.
        EntityProtocolDxfOut out(db, KtDb::kDwgAC1027);
        (void)imp->dxfOutFields(&out.filer);
        EXPECT_NE(out.lines().find("8|Wall"), std::string::npos) << out.lines();
        EXPECT_EQ(out.lines().find("6|"), std::string::npos) << out.lines();
    }
    ASSERT_EQ(KtDbEntity::cast(object)->setLinetype(dashed), Tavo::eOk);
    {
        EntityProtocolDxfOut out(db, KtDb::kDwgAC1027);
        (void)imp->dxfOutFields(&out.filer);
        // Searching for one joined string also checks the order: the linetype group must follow
        // directly after the layer group. The writer is new in each block, so text from an earlier
        // run cannot produce a match.
        EXPECT_NE(out.lines().find("8|Wall|6|Dashed"), std::string::npos) << out.lines();
    }
    {
        EntityProtocolDxfOut out(db, KtDb::kDwgAC1009);
        (void)imp->dxfOutFields_R12(&out.filer);
        // The filer holds the handle back until the entity's own groups follow.
        (void)out.filer.writeDouble(10, 1.0);
        EXPECT_NE(out.lines().find("8|Wall|6|Dashed"), std::string::npos) << out.lines();
        EXPECT_NE(out.lines().find("5|"), std::string::npos) << out.lines();
    }
    ASSERT_EQ(object->close(), Tavo::eOk);
}

namespace {

/// Keeps what an entity sets.
class EntityProtocolTraits : public KtGiDrawableTraits
{
public:
    void setColor(std::uint16_t index) override { m_index = index; }

    void setTrueColor(const KtCmEntityColor &color) override { m_color = color; }

    void setLayer(KtDbObjectId id) override { m_layer = id; }

    void setLineType(KtDbObjectId id) override { m_linetype = id; }

    // The marker is dropped, as is the fill type below, and fillType returns a default value. A
    // test that cares about either has to add storage first.
    void setSelectionMarker(std::int64_t) override {}

    void setFillType(KtGiFillType) override {}

    void setLineWeight(KtDb::LineWeight weight) override { m_weight = weight; }

    void setLineTypeScale(double scale) override { m_scale = scale; }

    void setThickness(double thickness) override { m_thickness = thickness; }

    void setTransparency(const KtCmTransparency &transparency) override
    {
        m_transparency = transparency;
    }

    std::uint16_t color() const override { return m_index; }

    KtCmEntityColor trueColor() const override { return m_color; }

    KtDbObjectId layerId() const override { return m_layer; }

    KtDbObjectId lineTypeId() const override { return m_linetype; }

    KtGiFillType fillType() const override { return KtGiFillType(); }

    KtDb::LineWeight lineWeight() const override { return m_weight; }

    double lineTypeScale() const override { return m_scale; }

    double thickness() const override { return m_thickness; }

    KtCmTransparency transparency() const override { return m_transparency; }

private:
    std::uint16_t m_index = 0;
    KtCmEntityColor m_color;
    KtDbObjectId m_layer;
    KtDbObjectId m_linetype;
    KtDb::LineWeight m_weight = KtDb::kLnWtByLayer;
    // The starting scale 0.0 and thickness -1.0 differ from the 0.5 and 0.0 that the test expects,
    // so a match shows that setAttributes really set them.
    double m_scale = 0.0;
    double m_thickness = -1.0;
    KtCmTransparency m_transparency;
};

} // namespace

TEST_F(EntityProtocolDrawing, TraitsCarryTheCommonProperties)
{
    // The entity stays outside the drawing but holds ids of its layers and linetypes. That is
    // enough for setAttributes, and as a local object it is gone before TearDown deletes the
    // database.
    EntityProtocolEntity entity;
    ASSERT_EQ(entity.setLayer(wall), Tavo::eOk);
    ASSERT_EQ(entity.setLinetype(dashed), Tavo::eOk);
    ASSERT_EQ(entity.setColorIndex(5), Tavo::eOk);
    ASSERT_EQ(entity.setLineWeight(KtDb::kLnWt035), Tavo::eOk);
    ASSERT_EQ(entity.setLinetypeScale(0.5), Tavo::eOk);
    EntityProtocolTraits traits;
    // The mask 17 keeps bits 1 and 16 of the result and ignores the rest. A visible entity gives
    // 1; after setVisibility(1) bit 16 is added, giving 17.
    EXPECT_EQ(entity.setAttributes(&traits) & 17u, 1u);
    EXPECT_EQ(traits.layerId(), wall);
    EXPECT_EQ(traits.lineTypeId(), dashed);
    // Read through trueColor because the traits keep the values of setColor and setTrueColor
    // apart. The check thus holds only if the entity passed on its whole colour.
    EXPECT_EQ(traits.trueColor().colorIndex(), 5);
    EXPECT_EQ(traits.lineWeight(), KtDb::kLnWt035);
    EXPECT_DOUBLE_EQ(traits.lineTypeScale(), 0.5);
    EXPECT_DOUBLE_EQ(traits.thickness(), 0.0);
    ASSERT_EQ(entity.setVisibility(1), Tavo::eOk);
    EXPECT_EQ(entity.setAttributes(&traits) & 17u, 17u);
}

TEST_F(EntityProtocolDrawing, TraitsCarryTheTransparencyUnresolved)
{
    struct Case
    {
        const char *name;
        // The form used by serializeIn and serializeOut. In 0x02000066 the low byte is 102, which
        // is 40 % of 255 opaque and so 60 % transparent.
        unsigned int word;
    };

    // The vectoriser resolves by layer and by block; the entity hands its word over as it is.
    const Case cases[] = {
            {"by alpha 60 %", 0x02000066u}, {"by block", 0x01000000u}, {"unset, by layer", 0u}};
    EntityProtocolTraits traits;
    // All cases share one traits object, which starts with a word that none of them uses. Each
    // case must therefore overwrite what the last one left; the unset entity in particular has to
    // hand over 0 in place of 0x01000000.
    KtCmTransparency earlier;
    earlier.serializeIn(0x02000010u);
    traits.setTransparency(earlier);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EntityProtocolEntity entity;
        KtCmTransparency transparency;
        transparency.serializeIn(c.word);
        // The unset case does not call the setter at all, so it tests what an untouched entity
        // hands over and not the effect of storing a zero word.
        if (c.word != 0)
            ASSERT_EQ(entity.setTransparency(transparency, false), Tavo::eOk);
        (void)entity.setAttributes(&traits);
        EXPECT_EQ(traits.transparency().serializeOut(), c.word);
    }
}

TEST_F(EntityProtocolDrawing, TraitsFollowARedirectedLayerAndLinetype)
{
    KtDbHeaderVar &header = KtDbSystemInternals::getImpDatabase(db)->headerVar();
    const KtDbObjectId oldLayer = addRecord(header.layerTable(), new KtDbLayerTableRecord, L"Old");
    const KtDbObjectId oldLinetype =
            addRecord(header.linetypeTable(), new KtDbLinetypeTableRecord, L"OldDash");
    EntityProtocolEntity entity;
    ASSERT_EQ(entity.setLayer(oldLayer), Tavo::eOk);
    ASSERT_EQ(entity.setLinetype(oldLinetype), Tavo::eOk);
    // The entity took the old ids before they were redirected and is not told of the change.
    // setAttributes therefore has to follow the redirection when it is called, or drawing would go
    // on using the replaced layer and linetype.
    ASSERT_EQ(static_cast<KtDbStub *>(oldLayer)->setRedirectedStub(wall, false), Tavo::eOk);
    ASSERT_EQ(static_cast<KtDbStub *>(oldLinetype)->setRedirectedStub(dashed, false), Tavo::eOk);
    EntityProtocolTraits traits;
    (void)entity.setAttributes(&traits);
    EXPECT_EQ(traits.layerId(), wall);
    EXPECT_EQ(traits.lineTypeId(), dashed);
}

// Uses the shared entity fixture because the test needs a drawing that comes with its own
// materials; EntityProtocolDrawing sets up only a layer table and a linetype table.
class EntityMaterialAudit : public PvEntityDatabaseTest
{
protected:
    EntityMaterialAudit() : PvEntityDatabaseTest(true) {}
};

TEST_F(EntityMaterialAudit, OnlyAMaterialOutsideTheDrawingsDictionaryIsReported)
{
    // A genuine material added to the database directly and not to the material dictionary. It
    // belongs to the same drawing, so being outside the dictionary is all that is wrong with it.
    auto *stray = new KtDbMaterial;
    KtDbObjectId strayId;
    ASSERT_EQ(db->addKtDbObject(strayId, stray), Tavo::eOk);
    (void)stray->close();

    struct Case
    {
        const char *name;
        KtDbObjectId material;
        bool reported;
    };

    // An id that is no material at all is not the audit's to judge.
    const Case cases[] = {{"held", db->globalMaterial(), false},
                          {"no material", db->continuousLinetype(), false},
                          {"stray", strayId, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto *entity = new EntityProtocolEntity;
        KtDbObjectId id;
        ASSERT_EQ(db->addKtDbObject(id, entity), Tavo::eOk);
        // Comes before setMaterial, because the defaults may set the material too and would then
        // replace the one under test.
        entity->setDatabaseDefaults(db.get());
        ASSERT_EQ(entity->setMaterial(c.material), Tavo::eOk);
        EntityProtocolAudit audit;
        audit.setFixErrors(true);
        (void)entity->audit(&audit);
        // Other lines may be printed as well, so the test looks for the prefix "MaterialId "
        // anywhere in the report instead of counting errors.
        const bool reported =
                std::any_of(audit.lines.begin(), audit.lines.end(), [](const std::wstring &line) {
                    return line.rfind(L"MaterialId ", 0) == 0;
                });
        EXPECT_EQ(reported, c.reported);
        // A reported material is replaced by the drawing's by-layer material. An unreported one
        // must stay, even the linetype id that was given as a material. The entity is still open
        // from being added, so the repair has write access.
        EXPECT_EQ(entity->materialId(), c.reported ? db->byLayerMaterial() : c.material);
        (void)entity->close();
    }
}
