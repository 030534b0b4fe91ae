// The merge of an xref drawing's symbol tables into its host: the names records take, the
// records the host already has, nested xrefs and the goodbye block, repeated attaches and names
// that grow too long. Two databases in memory are merged directly through a manager.

#include "KtCmColor.h"
#include "KtDbBlockReference.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDictionaryWithDefault.h"
#include "KtDbDimStyleTable.h"
#include "KtDbDimStyleTableRecord.h"
#include "KtDbGoodbyeBlockReactor.h"
#include "KtDbImpBlockTableRecord.h"
#include "KtDbImpDatabase.h"
#include "KtDbLayerTable.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbLine.h"
#include "KtDbLinetypeTable.h"
#include "KtDbLinetypeTableRecord.h"
#include "KtDbNestedList.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbPlaceHolder.h"
#include "KtDbRegAppTable.h"
#include "KtDbRegAppTableRecord.h"
#include "KtDbSymbolUtilities.h"
#include "KtDbSystemInternals.h"
#include "KtDbTextStyleTable.h"
#include "KtDbTextStyleTableRecord.h"
#include "KtDbXrefManager.h"
#include "KtDbXrefServices.h"
#include "KtDbXrefSymbolTable.h"
#include "PvDbTestRecords.h"
#include "PvDbXrefBlocks.h"
#include "PvDbXrefTestHost.h"
#include "PvDwgTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

/// The record called name in the table tableId; null when there is none (erased ones too with
/// erased).
KtDbObjectId xmRecord(KtDbObjectId tableId, const wchar_t *name, bool erased = false)
{
    // Failure to open the table and a missing name look the same to the caller, since both come
    // back as a null id. A test that expects a name to be absent therefore relies on tableId being
    // a real, closed table.
    KtDbSymbolTable *table = nullptr;
    if (ktdbOpenObjectAs(tableId, table, KtDb::kForRead) != Tavo::eOk)
        return KtDbObjectId();
    // The status of getAt is dropped on purpose: id starts out null, and callers judge the lookup
    // by isNull() or by comparing the id with the one they expect.
    KtDbObjectId id;
    (void)table->getAt(name, id, erased);
    (void)table->close();
    return id;
}

/// The end of the redirection chain of id.
KtDbObjectId xmTarget(KtDbObjectId id)
{
    // The id is taken by value, so whatever the conversion does to it stays in this copy. Tests
    // can go on using the id they noted before a merge, and an id without a redirection comes back
    // equal to itself.
    return id.convertToRedirectedId();
}

// Adds an otherwise default record to the one table of type Table in db. Neither template argument
// can be deduced from the call, so callers spell out both. The table is opened for write here and
// handed on open to pvDbTestAddRecord. The check is an EXPECT because gtest's fatal assertions
// return without a value and so compile only in void functions.
template <class Record, class Table> KtDbObjectId xmAdd(KtDbDatabase *db, const wchar_t *name)
{
    Table *table = nullptr;
    EXPECT_EQ(db->getSymbolTable(table, KtDb::kForWrite), Tavo::eOk);
    return pvDbTestAddRecord<Record>(table, name);
}

/// The record called name of the table tableId of db, added when there is none.
template <class Record, class Table>
KtDbObjectId xmRecordOrNew(KtDbDatabase *db, KtDbObjectId tableId, const wchar_t *name)
{
    // The lookup goes by tableId while the adding goes by Table and db, and nothing compares them:
    // a caller has to pass the id of that same table in that same database.
    const KtDbObjectId found = xmRecord(tableId, name);
    return found.isNull() ? xmAdd<Record, Table>(db, name) : found;
}

// Adds a layer of the given colour index and returns its id. A null linetype leaves the record
// with whatever linetype it was constructed with. Both the record and the table are closed before
// the return, so that the merge and the later reads can open them again.
KtDbObjectId xmAddLayer(KtDbDatabase *db, const wchar_t *name, unsigned short colour = 1,
                        KtDbObjectId linetype = KtDbObjectId())
{
    KtDbLayerTable *table = nullptr;
    EXPECT_EQ(db->getSymbolTable(table, KtDb::kForWrite), Tavo::eOk);
    auto *layer = new KtDbLayerTableRecord;
    EXPECT_EQ(layer->setName(name), Tavo::eOk);
    KtCmColor color;
    (void)color.setColorIndex(colour);
    layer->setColor(color);
    if (!linetype.isNull())
        layer->setLinetypeObjectId(linetype);
    KtDbObjectId id;
    EXPECT_EQ(table->add(id, layer), Tavo::eOk);
    (void)layer->close();
    (void)table->close();
    return id;
}

/// Whether merger is one of class Merger.
template <class Merger> bool xmIsMerger(const KtDbXrefSymbolTable *merger)
{
    // A null merger gives false, because dynamic_cast of a null pointer is null. A table kind
    // without a registered merger thus fails the check instead of crashing it.
    return dynamic_cast<const Merger *>(merger) != nullptr;
}

// Hands a newly allocated entity to the block record owner and returns its id. A failed append is
// reported as a test failure here, but the null id still goes back to the caller.
KtDbObjectId xmAppend(KtDbObjectId owner, KtDbEntity *entity)
{
    const KtDbObjectId id = pvXrefAppendEntity(owner, entity);
    EXPECT_FALSE(id.isNull());
    return id;
}

/// A block of db made an xref of path (nothing inserts it).
KtDbObjectId xmAddXrefBlock(KtDbDatabase *db, const wchar_t *name, const wchar_t *path)
{
    // The block is first added as a plain one and then reopened for write, as the xref flag and
    // the path are set on an existing record. The path is only stored here; this function opens no
    // drawing.
    const KtDbObjectId id = pvDbTestAddBlock(db, name);
    KtDbBlockTableRecord *record = nullptr;
    EXPECT_EQ(ktdbOpenObjectAs(id, record, KtDb::kForWrite), Tavo::eOk);
    EXPECT_EQ(record->setIsFromExternalReference(true), Tavo::eOk);
    EXPECT_EQ(record->setPathName(path), Tavo::eOk);
    (void)record->close();
    return id;
}

// Puts a reference to block at the origin of the model space of db. For a nested xref this decides
// its fate: with an insert it gets a host block and is queued, without one the merge erases it.
KtDbObjectId xmInsert(KtDbDatabase *db, KtDbObjectId block)
{
    return xmAppend(KtDbImpDatabase::of(db)->modelSpace(),
                    new KtDbBlockReference({0, 0, 0}, block));
}

// The cast is unchecked and relies on the implementation object of a block record being a
// KtDbImpBlockTableRecord. The record has to be open while the result is used.
KtDbImpBlockTableRecord *xmImp(KtDbBlockTableRecord *block)
{
    return static_cast<KtDbImpBlockTableRecord *>(KtDbSystemInternals::getImpObject(block));
}

// Opens id for read, runs look on the record and closes it again. When the record can't be opened,
// look never runs and its expectations are silently skipped, which is why callers wrap the call in
// EXPECT_TRUE. look must neither close nor keep the pointer. Record is named explicitly at each
// call, as it can't be deduced from a lambda passed for a std::function.
template <class Record> bool xmRead(KtDbObjectId id, const std::function<void(Record *)> &look)
{
    Record *record = nullptr;
    if (ktdbOpenObjectAs(id, record, KtDb::kForRead) != Tavo::eOk)
        return false;
    look(record);
    (void)record->close();
    return true;
}

// The name as getName presents it, or an empty string when the record can't be opened. The
// characters are copied into a std::wstring because text, which holds them, ends with the lambda.
std::wstring xmName(KtDbObjectId id)
{
    std::wstring name;
    (void)xmRead<KtDbSymbolTableRecord>(id, [&](KtDbSymbolTableRecord *record) {
        KtString text;
        (void)record->getName(text);
        name = text.kwszPtr();
    });
    return name;
}

// Gives each test a fresh host with an inserted xref block PLAN and an empty drawing to merge into
// it. A test fills the drawing, noting ids as it goes, sets up a manager with prepare, merges, and
// then looks records up in the host by name or follows the noted ids with xmTarget.
class XrefMerge : public ::testing::Test
{
protected:
    void SetUp() override
    {
        pvDwgTestStartRuntime();
        host = new KtDbDatabase(true, true);
        xref = new KtDbDatabase(true, true);
        // The host frees its xref drawings, as after a resolve.
        KtDbImpDatabase::of(host)->setIsRootXref(true);
        // From here on the host is responsible for xref. Tests that attach further drawings use
        // the same call and likewise never delete them.
        ASSERT_EQ(KtDbImpDatabase::of(host)->setXrefDatabase(xref), Tavo::eOk);
        plan = xmAddXrefBlock(host, L"PLAN", L"PLAN.dwg");
        xmInsert(host, plan);
    }

    // Deleting the host also frees the attached drawings, so deleting xref here as well would free
    // it twice.
    void TearDown() override { delete host; }

    /// A manager of the host working on the xref block PLAN.
    void prepare(PvXrefProbeManager &manager, const wchar_t *name = L"PLAN")
    {
        // The current block is always plan, whatever name is given. The name goes only into the
        // path info, where the merge takes its prefix from, so a test can try a prefix such as 253
        // characters without renaming the block itself.
        manager.setCurrentXrefBlock(plan);
        manager.pathInfo()->m_blockName = name;
        manager.pathInfo()->m_pathName = L"PLAN.dwg";
    }

    // Declared first and destroyed after TearDown has run, so the test host outlives both
    // databases.
    PvXrefTestHostScope scope;
    KtDbDatabase *host = nullptr;
    KtDbDatabase *xref = nullptr;
    KtDbObjectId plan;
};

// Mergers are looked up by the class of the table, so a kind that lost its registration would show
// up here before it made a merge skip that table.
TEST_F(XrefMerge, EachTableKindHasItsMergerRegistered)
{
    // A class can't be stored in an array, so each row keeps a pointer to the instance of
    // xmIsMerger for the merger class it expects. On failure the row's index tells which kind it
    // was.
    const struct
    {
        const KtRxClass *table;
        bool (*isItsMerger)(const KtDbXrefSymbolTable *);
    } kinds[] = {
            {KtDbBlockTable::desc(), xmIsMerger<KtDbXrefBlockTable>},
            {KtDbLayerTable::desc(), xmIsMerger<KtDbXrefLayerTable>},
            {KtDbLinetypeTable::desc(), xmIsMerger<KtDbXrefLinetypeTable>},
            {KtDbTextStyleTable::desc(), xmIsMerger<KtDbXrefTextStyleTable>},
            {KtDbRegAppTable::desc(), xmIsMerger<KtDbXrefRegAppTable>},
            {KtDbDimStyleTable::desc(), xmIsMerger<KtDbXrefDimStyleTable>},
    };

    for (std::size_t i = 0; i < sizeof kinds / sizeof kinds[0]; ++i)
        EXPECT_TRUE(kinds[i].isItsMerger(KtDbXrefSymbolTable::mergerOf(kinds[i].table)))
                << "table kind " << i;
    // The lookup takes table classes only: the class of a layer record, as opposed to the layer
    // table, has no merger.
    EXPECT_EQ(KtDbXrefSymbolTable::mergerOf(KtDbLayerTableRecord::desc()), nullptr);
}

// One record is set up for each way a name can go: prefixed with "PLAN|", mapped to the host's own
// record, taken under its own name, or given the anonymous "|REF" form. The ids are noted before
// the merge because the checks afterwards follow them from the xref side.
TEST_F(XrefMerge, RecordsJoinTheHostUnderTheXrefNameOrMapToTheHostsOwn)
{
    const KtDbObjectId dashed = xmAdd<KtDbLinetypeTableRecord, KtDbLinetypeTable>(xref, L"DASHED");
    const KtDbObjectId wall = xmAddLayer(xref, L"WALL", 3, dashed);
    const KtDbObjectId defpoints = xmAddLayer(xref, L"DEFPOINTS", 2);
    const KtDbSymbolUtilities::Services *names = KtDbSymbolUtilities::servicesPtr106();
    // The ids of layer 0 and Continuous are fetched while the drawing is still unmerged, so the
    // checks below can follow them to the host's counterparts.
    const KtDbObjectId xrefZero = names->layerZeroId(xref);
    const KtDbObjectId xrefContinuous = names->linetypeContinuousId(xref);
    const KtDbObjectId door = pvDbTestAddBlock(xref, L"DOOR");
    // The line sits on WALL inside DOOR, which shows later that an entity of a moved block still
    // reaches the right layer through the redirection of its old layer id.
    auto *line = new KtDbLine({0, 0, 0}, {1, 0, 0});
    EXPECT_EQ(line->setLayer(wall), Tavo::eOk);
    const KtDbObjectId lineId = xmAppend(door, line);
    const KtDbObjectId anonymous = pvDbTestAddBlock(xref, L"*U");
    // STANDARD and ACAD are looked up before they are added, so the test holds whether or not a
    // new database already contains them.
    const KtDbObjectId standard = xmRecordOrNew<KtDbDimStyleTableRecord, KtDbDimStyleTable>(
            xref, xref->dimStyleTableId(), L"STANDARD");
    const KtDbObjectId xrefAcad = xmRecordOrNew<KtDbRegAppTableRecord, KtDbRegAppTable>(
            xref, xref->regAppTableId(), L"ACAD");
    const KtDbObjectId own = xmAdd<KtDbRegAppTableRecord, KtDbRegAppTable>(xref, L"PLANAPP");
    const KtDbObjectId hostAcad = xmRecordOrNew<KtDbRegAppTableRecord, KtDbRegAppTable>(
            host, host->regAppTableId(), L"ACAD");

    PvXrefProbeManager manager(host);
    prepare(manager);
    ASSERT_EQ(manager.mergeSymbolTablesToHostDb(xref), Tavo::eOk);

    // Layers: PLAN|WALL is dependent and resolved, 0 is the host's 0.
    const KtDbObjectId hostWall = xmRecord(host->layerTableId(), L"PLAN|WALL");
    ASSERT_FALSE(hostWall.isNull());
    // Layers and blocks are checked differently. The merged layer is a record of the host that the
    // xref's id redirects to, whereas DOOR further down is found in the host's block table under
    // the very id it had in the xref.
    EXPECT_EQ(hostWall.database(), host);
    EXPECT_EQ(xmTarget(wall), hostWall);
    const KtDbObjectId hostDashed = xmRecord(host->linetypeTableId(), L"PLAN|DASHED");
    ASSERT_FALSE(hostDashed.isNull());
    EXPECT_TRUE(xmRead<KtDbLayerTableRecord>(hostWall, [&](KtDbLayerTableRecord *layer) {
        EXPECT_TRUE(layer->isDependent());
        EXPECT_TRUE(layer->isResolved());
        EXPECT_EQ(layer->xrefBlockId(), plan);
        EXPECT_EQ(layer->color().colorIndex(), 3);
        KtDbObjectId linetype = layer->linetypeObjectId();
        EXPECT_EQ(xmTarget(linetype), hostDashed);
    }));
    EXPECT_EQ(xmTarget(xrefZero), names->layerZeroId(host));
    EXPECT_EQ(xmTarget(xrefContinuous), names->linetypeContinuousId(host));
    // The host had no DEFPOINTS: it takes the xref's under its own name, off, white, continuous.
    const KtDbObjectId hostDefpoints = xmRecord(host->layerTableId(), L"DEFPOINTS");
    ASSERT_FALSE(hostDefpoints.isNull());
    EXPECT_EQ(xmTarget(defpoints), hostDefpoints);
    EXPECT_TRUE(xmRead<KtDbLayerTableRecord>(hostDefpoints, [&](KtDbLayerTableRecord *layer) {
        EXPECT_TRUE(layer->isOff());
        EXPECT_EQ(layer->color().colorIndex(), 7);
        KtDbObjectId linetype = layer->linetypeObjectId();
        EXPECT_EQ(xmTarget(linetype), names->linetypeContinuousId(host));
    }));
    // Neither layer may turn up a second time under the prefix: a reader of the host would then
    // see two versions of what is meant to be one shared layer.
    EXPECT_TRUE(xmRecord(host->layerTableId(), L"PLAN|0").isNull());
    EXPECT_TRUE(xmRecord(host->layerTableId(), L"PLAN|DEFPOINTS").isNull());

    // Blocks move into the host's table: DOOR as PLAN|DOOR, *U as *U|REF.
    EXPECT_EQ(xmRecord(host->blockTableId(), L"PLAN|DOOR"), door);
    EXPECT_EQ(xmName(door), L"PLAN|DOOR");
    // The stored name; the table presents anonymous names with their place ("*U|REF2").
    EXPECT_TRUE(xmRead<KtDbBlockTableRecord>(anonymous, [&](KtDbBlockTableRecord *block) {
        const wchar_t *stored = nullptr;
        EXPECT_EQ(static_cast<KtDbImpBlockTableRecord *>(KtDbSystemInternals::getImpObject(block))
                          ->getOrdinaryName(stored),
                  Tavo::eOk);
        EXPECT_STREQ(stored, L"*U|REF");
        EXPECT_TRUE(block->isAnonymous());
    }));
    // rfind with position 0 can match only at the start, so this is a prefix test: "*U|REF2" gives
    // 0, and a name that doesn't begin with "*U|REF" gives npos. The number after it depends on
    // the record's place and is left open.
    EXPECT_EQ(xmName(anonymous).rfind(L"*U|REF", 0), 0u);
    EXPECT_TRUE(xmRead<KtDbBlockTableRecord>(door, [&](KtDbBlockTableRecord *block) {
        EXPECT_TRUE(block->isDependent());
        EXPECT_TRUE(block->isResolved());
        EXPECT_EQ(block->xrefBlockId(), plan);
    }));
    EXPECT_TRUE(xmRead<KtDbLine>(lineId, [&](KtDbLine *entity) {
        KtDbObjectId layer = entity->layerId();
        EXPECT_EQ(xmTarget(layer), hostWall);
    }));
    // The xref's model space is reached through the block PLAN, so it must not appear as a
    // separate prefixed block.
    EXPECT_TRUE(xmRecord(host->blockTableId(), L"PLAN|*MODEL_SPACE").isNull());

    // STANDARD moves as PLAN|STANDARD; a known application maps, a new one keeps its name.
    EXPECT_EQ(xmRecord(host->dimStyleTableId(), L"PLAN|STANDARD"), standard);
    EXPECT_EQ(xmName(standard), L"PLAN|STANDARD");
    EXPECT_EQ(xmTarget(xrefAcad), hostAcad);
    const KtDbObjectId hostOwn = xmRecord(host->regAppTableId(), L"PLANAPP");
    ASSERT_FALSE(hostOwn.isNull());
    EXPECT_EQ(xmTarget(own), hostOwn);
    EXPECT_TRUE(xmRecord(host->regAppTableId(), L"PLAN|PLANAPP").isNull());
}

// The ids made in the writing callback belong to that temporary database and mean nothing after
// the drawing is read back. The checks therefore find the merged records by name, and only layer 0
// is followed by an id, taken from the database that was read.
TEST_F(XrefMerge, AnXrefDrawingReadFromItsFileMergesTheSameWay)
{
    const std::wstring path = scope.host.writeDrawing(L"PLAN.dwg", [](KtDbDatabase &db) {
        xmAddLayer(&db, L"WALL", 3);
        xmAddLayer(&db, L"DEFPOINTS", 2);
        const KtDbObjectId door = pvDbTestAddBlock(&db, L"DOOR");
        xmAppend(door, new KtDbLine({0, 0, 0}, {1, 1, 0}));
        pvDbTestAddBlock(&db, L"*U");
        xmRecordOrNew<KtDbDimStyleTableRecord, KtDbDimStyleTable>(&db, db.dimStyleTableId(),
                                                                  L"STANDARD");
    });
    ASSERT_FALSE(path.empty());
    PvXrefProbeManager manager(host);
    prepare(manager);
    KtDbDatabase *read = nullptr;
    ASSERT_EQ(manager.readXrefFile(path.c_str(), read), KtDbXrefManager::kXrefFileRead);
    ASSERT_NE(read, nullptr);
    // The drawing read from the file takes the place of the empty one from SetUp in this test, and
    // attaching it leaves its deletion to the host.
    ASSERT_EQ(KtDbImpDatabase::of(host)->setXrefDatabase(read), Tavo::eOk);
    const KtDbObjectId zero = KtDbSymbolUtilities::servicesPtr106()->layerZeroId(read);
    ASSERT_EQ(manager.mergeSymbolTablesToHostDb(read), Tavo::eOk);

    const KtDbObjectId wall = xmRecord(host->layerTableId(), L"PLAN|WALL");
    ASSERT_FALSE(wall.isNull());
    EXPECT_TRUE(xmRead<KtDbLayerTableRecord>(wall, [&](KtDbLayerTableRecord *layer) {
        EXPECT_TRUE(layer->isDependent());
        EXPECT_TRUE(layer->isResolved());
        EXPECT_EQ(layer->xrefBlockId(), plan);
    }));
    KtDbObjectId mapped = zero;
    EXPECT_EQ(xmTarget(mapped), KtDbSymbolUtilities::servicesPtr106()->layerZeroId(host));
    EXPECT_FALSE(xmRecord(host->blockTableId(), L"PLAN|DOOR").isNull());
    EXPECT_FALSE(xmRecord(host->dimStyleTableId(), L"PLAN|STANDARD").isNull());
    EXPECT_FALSE(xmRecord(host->layerTableId(), L"DEFPOINTS").isNull());
    bool anonymous = false;
    KtDbBlockTable *table = nullptr;
    ASSERT_EQ(host->getBlockTable(table, KtDb::kForRead), Tavo::eOk);
    KtDbSymbolTableIterator *it = nullptr;
    (void)table->newIterator(it);
    (void)table->close();
    // The exact anonymous name isn't known in advance, so the whole block table is walked for one
    // that starts with "*U|REF". If no iterator was made, the loop is skipped and the final check
    // fails without a crash.
    for (; it && !it->done(); it->step()) {
        KtDbObjectId id;
        (void)it->getRecordId(id);
        anonymous = anonymous || xmName(id).rfind(L"*U|REF", 0) == 0;
    }
    delete it;
    EXPECT_TRUE(anonymous);
}

TEST_F(XrefMerge, AHostDefpointsIsSharedAndARepeatedAttachMergesNothing)
{
    // The host's DEFPOINTS is on and has colour 5, the xref's has colour 2. Seeing 5 and on after
    // the merge proves that the host's layer was neither replaced nor given the off and white
    // settings used when DEFPOINTS is newly taken over.
    const KtDbObjectId hostDefpoints = xmAddLayer(host, L"DEFPOINTS", 5);
    const KtDbObjectId defpoints = xmAddLayer(xref, L"DEFPOINTS", 2);
    xmAddLayer(xref, L"WALL");
    PvXrefProbeManager manager(host);
    prepare(manager);
    ASSERT_EQ(manager.mergeSymbolTablesToHostDb(xref), Tavo::eOk);
    EXPECT_EQ(xmTarget(defpoints), hostDefpoints);
    EXPECT_TRUE(xmRead<KtDbLayerTableRecord>(hostDefpoints, [&](KtDbLayerTableRecord *layer) {
        EXPECT_FALSE(layer->isOff());
        EXPECT_EQ(layer->color().colorIndex(), 5);
    }));

    // Counts are enough to show that a repeat added nothing, whatever name an extra record might
    // have received. They are taken after the first merge, which does add records.
    auto count = [](KtDbObjectId tableId) {
        KtDbSymbolTable *table = nullptr;
        EXPECT_EQ(ktdbOpenObjectAs(tableId, table, KtDb::kForRead), Tavo::eOk);
        const int n = table->numRecords();
        (void)table->close();
        return n;
    };
    const int layers = count(host->layerTableId());
    const int blocks = count(host->blockTableId());
    const int styles = count(host->dimStyleTableId());
    // A new manager over the same host and the same, already merged drawing stands for a second
    // attach, so no state of the first manager can be what prevents duplicates.
    PvXrefProbeManager again(host);
    prepare(again);
    ASSERT_EQ(again.mergeSymbolTablesToHostDb(xref), Tavo::eOk);
    EXPECT_EQ(count(host->layerTableId()), layers);
    EXPECT_EQ(count(host->blockTableId()), blocks);
    EXPECT_EQ(count(host->dimStyleTableId()), styles);
    // This is the name that prefixing an already merged PLAN|WALL once more would produce.
    EXPECT_TRUE(xmRecord(host->layerTableId(), L"PLAN|PLAN|WALL").isNull());
}

TEST_F(XrefMerge, ANameTooLongForTheHostStopsThatTableOnly)
{
    xmAddLayer(xref, L"WALL");
    const KtDbObjectId door = pvDbTestAddBlock(xref, L"D");
    PvXrefProbeManager manager(host);
    // 253 characters and "|D" are 255, "|WALL" is longer.
    const std::wstring longName(253, L'X');
    prepare(manager, longName.c_str());
    // The merge still returns eOk, so the status alone doesn't tell a caller that a table was
    // stopped. With the 253 character name, "|WALL" would make 258 characters and the layer is
    // left out, while "|D" makes exactly 255 and the block goes through.
    ASSERT_EQ(manager.mergeSymbolTablesToHostDb(xref), Tavo::eOk);
    EXPECT_TRUE(xmRecord(host->layerTableId(), (longName + L"|WALL").c_str()).isNull());
    EXPECT_EQ(xmRecord(host->blockTableId(), (longName + L"|D").c_str()), door);
}

TEST_F(XrefMerge, NestedXrefsAreQueuedErasedRenamedOrRefused)
{
    // C is inserted in the xref: it gets a host block that shows its entities, and is queued.
    const KtDbObjectId nestedC = xmAddXrefBlock(xref, L"C", L"sub/C.dwg");
    // The id of this line is kept because the host's block for C is expected to list this same
    // entity, still owned by the xref, and not a copy of it.
    const KtDbObjectId shown = xmAppend(nestedC, new KtDbLine({0, 0, 0}, {2, 0, 0}));
    const KtDbObjectId insertC = xmInsert(xref, nestedC);
    // D is inserted nowhere: it is erased in the xref and not queued.
    const KtDbObjectId nestedD = xmAddXrefBlock(xref, L"D", L"D.dwg");
    PvXrefProbeManager manager(host);
    prepare(manager);
    ASSERT_EQ(manager.mergeSymbolTablesToHostDb(xref), Tavo::eOk);

    // A nested xref joins the host under its own name, C, and not as PLAN|C like an ordinary
    // block.
    const KtDbObjectId hostC = xmRecord(host->blockTableId(), L"C");
    ASSERT_FALSE(hostC.isNull());
    EXPECT_EQ(hostC.database(), host);
    EXPECT_EQ(xmTarget(nestedC), hostC);
    EXPECT_TRUE(xmRead<KtDbBlockTableRecord>(hostC, [&](KtDbBlockTableRecord *block) {
        EXPECT_TRUE(block->isFromExternalReference());
        const wchar_t *path = nullptr;
        EXPECT_EQ(block->pathName(path), Tavo::eOk);
        EXPECT_STREQ(path, L"sub/C.dwg");
        KtDbBlockTableRecordIterator *it = nullptr;
        EXPECT_EQ(block->newIterator(it), Tavo::eOk);
        // A fatal assertion inside the lambda leaves only the lambda. xmRead still closes the
        // record, and the test goes on with the checks that follow.
        ASSERT_NE(it, nullptr);
        ASSERT_FALSE(it->done());
        KtDbObjectId first;
        EXPECT_EQ(it->getEntityId(first), Tavo::eOk);
        EXPECT_EQ(first, shown);
        delete it;
    }));
    EXPECT_TRUE(xmRead<KtDbBlockReference>(insertC, [&](KtDbBlockReference *reference) {
        KtDbObjectId block = reference->blockTableRecord();
        EXPECT_EQ(xmTarget(block), hostC);
    }));
    // The entry pairs the host's block with the drawing the nested xref was found in, here xref.
    // top only looks at the entry and inProperOrderRemove takes it out; the second top then finds
    // the queue empty, so D was not queued beside C.
    KtDbNestedXrefEntry entry;
    ASSERT_TRUE(manager.nestedQueue().top(&entry));
    EXPECT_EQ(entry.blockId, hostC);
    EXPECT_EQ(entry.database, xref);
    EXPECT_EQ(manager.nestedQueue().inProperOrderRemove(), Tavo::eOk);
    EXPECT_FALSE(manager.nestedQueue().top(&entry));

    EXPECT_TRUE(nestedD.isErased());
    EXPECT_TRUE(xmRecord(host->blockTableId(), L"D").isNull());
}

TEST_F(XrefMerge, ANestedXrefShowingADeeperDrawingLeavesThatDrawingItsEntities)
{
    // C, nested in the xref, already shows the model space of its own drawing: the host's
    // block for C shows it too, and the list is freed once, with that drawing.
    KtDbDatabase *deep = new KtDbDatabase(true, true);
    // The deeper drawing is attached to the host only to have it freed in TearDown together with
    // the others.
    ASSERT_EQ(KtDbImpDatabase::of(host)->setXrefDatabase(deep), Tavo::eOk);
    const KtDbObjectId deepSpace = KtDbImpDatabase::of(deep)->modelSpace();
    const KtDbObjectId shown = xmAppend(deepSpace, new KtDbLine({0, 0, 0}, {2, 0, 0}));
    const KtDbObjectId nestedC = xmAddXrefBlock(xref, L"C", L"C.dwg");
    xmInsert(xref, nestedC);
    {
        // Both records stay open while the entity list of the deeper model space is handed to C,
        // and are closed before the merge has to open them. After this C and that model space show
        // one and the same list.
        KtDbBlockTableRecord *space = nullptr;
        ASSERT_EQ(ktdbOpenObjectAs(deepSpace, space, KtDb::kForRead), Tavo::eOk);
        KtDbBlockTableRecord *block = nullptr;
        ASSERT_EQ(ktdbOpenObjectAs(nestedC, block, KtDb::kForWrite), Tavo::eOk);
        xmImp(block)->setSubContainer(xmImp(space)->subContainer(), true);
        (void)block->close();
        (void)space->close();
    }
    PvXrefProbeManager manager(host);
    prepare(manager);
    ASSERT_EQ(manager.mergeSymbolTablesToHostDb(xref), Tavo::eOk);
    const KtDbObjectId hostC = xmRecord(host->blockTableId(), L"C");
    ASSERT_FALSE(hostC.isNull());
    // Both blocks must start with the same line after the merge: the host's block because it shows
    // the deeper drawing, and the model space because the merge must not have taken its entities
    // away.
    for (const KtDbObjectId &id : {hostC, deepSpace}) {
        EXPECT_TRUE(xmRead<KtDbBlockTableRecord>(id, [&](KtDbBlockTableRecord *block) {
            KtDbBlockTableRecordIterator *it = nullptr;
            EXPECT_EQ(block->newIterator(it), Tavo::eOk);
            ASSERT_NE(it, nullptr);
            ASSERT_FALSE(it->done());
            KtDbObjectId first;
            EXPECT_EQ(it->getEntityId(first), Tavo::eOk);
            EXPECT_EQ(first, shown);
            delete it;
        }));
    }
    // The host, the xref and the deeper drawing go in TearDown.
}

TEST_F(XrefMerge, ANestedXrefNamedLikeTheXrefTakesTheFirstFreeNumber)
{
    // Another drawing's PLAN nested in PLAN: the host has PLAN and PLAN0, so it becomes PLAN1.
    pvDbTestAddBlock(host, L"PLAN0");
    // The different file name matters. With a path naming PLAN.dwg the block would count as the
    // xref itself and be refused, not renamed.
    const KtDbObjectId other = xmAddXrefBlock(xref, L"PLAN", L"elsewhere\\Other.dwg");
    xmInsert(xref, other);
    PvXrefProbeManager manager(host);
    prepare(manager);
    ASSERT_EQ(manager.mergeSymbolTablesToHostDb(xref), Tavo::eOk);
    const KtDbObjectId renamed = xmRecord(host->blockTableId(), L"PLAN1");
    ASSERT_FALSE(renamed.isNull());
    EXPECT_EQ(xmTarget(other), renamed);
    EXPECT_EQ(xmName(renamed), L"PLAN1");
}

// The first case is refused for its path, which names PLAN.dwg apart from folder and letter case.
// The second has another file, but its 255 character name is taken in the host and leaves no room
// for a number: one digit more would make 256.
TEST_F(XrefMerge, ANestedXrefOfTheXrefsOwnFileOrWithoutAFreeNameIsNotMerged)
{
    struct Case
    {
        std::wstring xrefName;
        const wchar_t *path;
    };

    const std::wstring longest(255, L'Q');
    for (const Case &c : {Case{L"PLAN", L"c:\\work\\plan.dwg"}, Case{longest, L"other.dwg"}}) {
        // Each case gets its own drawing, so the second isn't merged from one the first merge has
        // already worked on.
        KtDbDatabase *inner = new KtDbDatabase(true, true);
        ASSERT_EQ(KtDbImpDatabase::of(host)->setXrefDatabase(inner), Tavo::eOk);
        const KtDbObjectId nested = xmAddXrefBlock(inner, c.xrefName.c_str(), c.path);
        xmInsert(inner, nested);
        // SetUp has already put a block PLAN in the host; only the long name still needs one there
        // to collide with.
        if (c.xrefName != L"PLAN")
            xmAddXrefBlock(host, c.xrefName.c_str(), L"x.dwg");
        PvXrefProbeManager manager(host);
        prepare(manager, c.xrefName.c_str());
        ASSERT_EQ(manager.mergeSymbolTablesToHostDb(inner), Tavo::eOk);
        // An id that leads to itself was not redirected, so the nested block stays in its own
        // drawing. Together with the empty queue this shows that it was left out altogether.
        EXPECT_EQ(xmTarget(nested), nested);
        EXPECT_EQ(xmTarget(nested).database(), inner);
        KtDbNestedXrefEntry entry;
        EXPECT_FALSE(manager.nestedQueue().top(&entry));
    }
    // The refused PLAN must not have been renamed to the first free number either.
    EXPECT_TRUE(xmRecord(host->blockTableId(), L"PLAN0").isNull());
}

TEST_F(XrefMerge, ANestedXrefBackToTheHostShowsTheGoodbyeBlock)
{
    // The merge has to recognise the host in the nested xref, so the document name matches the
    // block's name and the host is made the working database for the duration of the merge.
    scope.host.internal.documentName = L"HOSTDWG";
    scope.host.setWorkingDatabase(host);
    const KtDbObjectId back = xmAddXrefBlock(xref, L"HOSTDWG", L"..\\HostDwg.dwg");
    const KtDbObjectId insert = xmInsert(xref, back);
    PvXrefProbeManager manager(host);
    prepare(manager);
    ASSERT_EQ(manager.mergeSymbolTablesToHostDb(xref), Tavo::eOk);
    // Cleared while the host still exists, so that the test host isn't left pointing at a database
    // that TearDown deletes.
    scope.host.setWorkingDatabase(nullptr);
    KtDbGoodbyeBlockReactor *reactor = KtDbXrefManager::getGoodbyeBlockReactor(host, false);
    ASSERT_NE(reactor, nullptr);
    KtDbObjectId goodbye;
    ASSERT_EQ(reactor->getBlockTableRecordId(goodbye), Tavo::eOk);
    EXPECT_EQ(xmTarget(back), goodbye);
    EXPECT_TRUE(xmRecord(host->blockTableId(), L"HOSTDWG").isNull());
    KtDbNestedXrefEntry entry;
    EXPECT_FALSE(manager.nestedQueue().top(&entry));
    EXPECT_TRUE(xmRead<KtDbBlockTableRecord>(goodbye, [&](KtDbBlockTableRecord *block) {
        const auto *imp = static_cast<const KtDbImpBlockTableRecord *>(
                KtDbSystemInternals::getImpObject(block));
        // The insert stays in the xref drawing, yet its id is recorded with the goodbye block,
        // which is how that block knows who shows it.
        EXPECT_TRUE(imp->blockReferenceIds().contains(insert));
    }));
}

TEST_F(XrefMerge, ANestedXrefTheHostKnowsJoinsItsBlock)
{
    // The host has an xref C of its own and a plain block E.
    const KtDbObjectId hostC = xmAddXrefBlock(host, L"C", L"C.dwg");
    const KtDbObjectId hostE = pvDbTestAddBlock(host, L"E");
    const KtDbObjectId nestedC = xmAddXrefBlock(xref, L"C", L"C.dwg");
    const KtDbObjectId insertC = xmInsert(xref, nestedC);
    // E is a nested xref by its flag and path but shares its name with an ordinary host block, so
    // a match by name alone isn't enough for joining.
    const KtDbObjectId nestedE = xmAddXrefBlock(xref, L"E", L"E.dwg");
    xmInsert(xref, nestedE);
    PvXrefProbeManager manager(host);
    prepare(manager);
    ASSERT_EQ(manager.mergeSymbolTablesToHostDb(xref), Tavo::eOk);

    EXPECT_EQ(xmTarget(nestedC), hostC);
    EXPECT_TRUE(xmRead<KtDbBlockTableRecord>(hostC, [&](KtDbBlockTableRecord *block) {
        const auto *imp = static_cast<const KtDbImpBlockTableRecord *>(
                KtDbSystemInternals::getImpObject(block));
        // Joining adds the xref's insert to the references of the existing host block, so that
        // block's list holds ids from more than one database.
        EXPECT_TRUE(imp->blockReferenceIds().contains(insertC));
    }));
    KtDbNestedXrefEntry entry;
    ASSERT_TRUE(manager.nestedQueue().top(&entry));
    EXPECT_EQ(entry.blockId, hostC);
    EXPECT_EQ(entry.database, xref);
    // A plain host block of a nested xref's name is not taken over.
    EXPECT_EQ(xmTarget(nestedE), nestedE);
    EXPECT_TRUE(xmRead<KtDbBlockTableRecord>(hostE, [&](KtDbBlockTableRecord *block) {
        EXPECT_FALSE(block->isFromExternalReference());
    }));
}

TEST_F(XrefMerge, AStaleDependentLayerIsReplacedWithoutVisretainAndKeptWithIt)
{
    // Both passes use the same host, so they use different layer names: the ROOF of the second
    // pass can't meet the PLAN|WALL left by the first.
    for (const bool visretain : {false, true}) {
        KtDbDatabase *inner = new KtDbDatabase(true, true);
        ASSERT_EQ(KtDbImpDatabase::of(host)->setXrefDatabase(inner), Tavo::eOk);
        ASSERT_EQ(host->setVisretain(visretain), Tavo::eOk);
        const std::wstring layerName = visretain ? L"ROOF" : L"WALL";
        // The colours tell the two layers apart afterwards: 4 means that the host's layer
        // survived, 6 that the xref's replaced it. In both modes the xref's id has to lead to the
        // survivor.
        const KtDbObjectId stale = xmAddLayer(host, (L"PLAN|" + layerName).c_str(), 4);
        const KtDbObjectId fresh = xmAddLayer(inner, layerName.c_str(), 6);
        PvXrefProbeManager manager(host);
        prepare(manager);
        ASSERT_EQ(manager.mergeSymbolTablesToHostDb(inner), Tavo::eOk);
        const KtDbObjectId merged = xmRecord(host->layerTableId(), (L"PLAN|" + layerName).c_str());
        ASSERT_FALSE(merged.isNull());
        EXPECT_EQ(xmTarget(fresh), merged);
        if (visretain) {
            // The host's layer stays with its own colour and becomes resolved.
            EXPECT_EQ(merged, stale);
            EXPECT_TRUE(xmRead<KtDbLayerTableRecord>(merged, [&](KtDbLayerTableRecord *layer) {
                EXPECT_EQ(layer->color().colorIndex(), 4);
                EXPECT_TRUE(layer->isResolved());
                EXPECT_EQ(layer->xrefBlockId(), plan);
            }));
        } else {
            EXPECT_NE(merged, stale);
            EXPECT_TRUE(stale.isErased());
            EXPECT_TRUE(xmRead<KtDbLayerTableRecord>(merged, [&](KtDbLayerTableRecord *layer) {
                EXPECT_EQ(layer->color().colorIndex(), 6);
            }));
        }
    }
}

TEST_F(XrefMerge, PlotStyleNamesMapToTheHostsOrAreAdded)
{
    KtDbDictionaryWithDefault *names = nullptr;
    ASSERT_EQ(xref->getPlotStyleNameDictionary(names, KtDb::kForWrite), Tavo::eOk);
    auto *own = new KtDbPlaceHolder;
    KtDbObjectId ownId;
    ASSERT_EQ(names->setAt(L"PLANSTYLE", own, ownId), Tavo::eOk);
    (void)own->close();
    KtDbObjectId xrefNormal;
    // Normal may or may not be in a new drawing's dictionary. Its presence is remembered here, and
    // the mapping is checked at the end only when both databases have it.
    const bool xrefHasNormal = names->getAt(L"Normal", xrefNormal) == Tavo::eOk;
    (void)names->close();
    PvXrefProbeManager manager(host);
    prepare(manager);
    ASSERT_EQ(manager.mergeSymbolTablesToHostDb(xref), Tavo::eOk);
    // The pointer that held the xref's dictionary is reused for the host's, which works because
    // the first one was closed before the merge.
    ASSERT_EQ(host->getPlotStyleNameDictionary(names, KtDb::kForRead), Tavo::eOk);
    KtDbObjectId hostOwn;
    KtDbObjectId hostNormal;
    EXPECT_EQ(names->getAt(L"PLANSTYLE", hostOwn), Tavo::eOk);
    (void)names->getAt(L"Normal", hostNormal);
    (void)names->close();
    ASSERT_FALSE(hostOwn.isNull());
    EXPECT_EQ(hostOwn.database(), host);
    EXPECT_EQ(xmTarget(ownId), hostOwn);
    if (xrefHasNormal && !hostNormal.isNull())
        EXPECT_EQ(xmTarget(xrefNormal), hostNormal);
}

TEST_F(XrefMerge, AShapeStyleMapsByItsFileOrBecomesShapeRef)
{
    auto addStyle = [](KtDbDatabase *db, const wchar_t *name, const wchar_t *file, bool shape) {
        KtDbTextStyleTable *table = nullptr;
        EXPECT_EQ(db->getSymbolTable(table, KtDb::kForWrite), Tavo::eOk);
        auto *style = new KtDbTextStyleTableRecord;
        if (*name)
            EXPECT_EQ(style->setName(name), Tavo::eOk);
        EXPECT_EQ(style->setFileName(file), Tavo::eOk);
        style->setIsShapeFile(shape);
        KtDbObjectId id;
        EXPECT_EQ(table->add(id, style), Tavo::eOk);
        (void)style->close();
        (void)table->close();
        return id;
    };
    // The host's style differs from S1 in its name and isn't even marked as a shape file. Only the
    // file ltypeshp.shx is shared, so a match proves that the file name decides.
    const KtDbObjectId hostLtypeshp = addStyle(host, L"LTS", L"ltypeshp.shx", false);
    const KtDbObjectId known = addStyle(xref, L"S1", L"ltypeshp.shx", true);
    const KtDbObjectId unknown = addStyle(xref, L"S2", L"other.shx", true);
    const KtDbObjectId plain = addStyle(xref, L"NOTES", L"romans.shx", false);
    PvXrefProbeManager manager(host);
    prepare(manager);
    ASSERT_EQ(manager.mergeSymbolTablesToHostDb(xref), Tavo::eOk);
    EXPECT_EQ(xmTarget(known), hostLtypeshp);
    // No host style uses other.shx, so S2 leads to a style of the host called SHAPE|REF. The
    // ordinary style NOTES, in contrast, moves over under its prefixed name and keeps its id.
    const KtDbObjectId shapeRef = xmTarget(unknown);
    EXPECT_EQ(shapeRef.database(), host);
    EXPECT_EQ(xmName(shapeRef), L"SHAPE|REF");
    EXPECT_EQ(xmRecord(host->textStyleTableId(), L"PLAN|NOTES"), plain);
}

TEST_F(XrefMerge, ALinetypeOfAMergedLayerIsCopiedWithTheStyleOfItsShapes)
{
    KtDbTextStyleTable *styles = nullptr;
    ASSERT_EQ(xref->getSymbolTable(styles, KtDb::kForWrite), Tavo::eOk);
    auto *shapes = new KtDbTextStyleTableRecord;
    // The style gets a file but no name, since a shape style is found by its file.
    EXPECT_EQ(shapes->setFileName(L"fence.shx"), Tavo::eOk);
    shapes->setIsShapeFile(true);
    KtDbObjectId shapesId;
    ASSERT_EQ(styles->add(shapesId, shapes), Tavo::eOk);
    (void)shapes->close();
    (void)styles->close();
    const KtDbObjectId fence = xmAdd<KtDbLinetypeTableRecord, KtDbLinetypeTable>(xref, L"FENCE");
    KtDbLinetypeTableRecord *linetype = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(fence, linetype, KtDb::kForWrite), Tavo::eOk);
    // The dash count is set first: index 0 in the next two calls exists only once there is a dash.
    linetype->setNumDashes(1);
    linetype->setShapeNumberAt(0, 130);
    linetype->setShapeStyleAt(0, shapesId);
    (void)linetype->close();
    // The layer's use of FENCE is what makes the merge copy the linetype into the host, ahead of
    // LOOSE, which no layer refers to.
    xmAddLayer(xref, L"WALL", 1, fence);
    // A linetype no merged layer uses moves itself.
    const KtDbObjectId loose = xmAdd<KtDbLinetypeTableRecord, KtDbLinetypeTable>(xref, L"LOOSE");
    PvXrefProbeManager manager(host);
    prepare(manager);
    ASSERT_EQ(manager.mergeSymbolTablesToHostDb(xref), Tavo::eOk);

    const KtDbObjectId hostFence = xmRecord(host->linetypeTableId(), L"PLAN|FENCE");
    ASSERT_FALSE(hostFence.isNull());
    EXPECT_EQ(hostFence.database(), host);
    EXPECT_EQ(xmTarget(fence), hostFence);
    // The copy refers to its shapes through a style id, so that style has to reach the host too;
    // otherwise the host's linetype would depend on a record of the xref.
    const KtDbObjectId hostShapes = xmTarget(shapesId);
    EXPECT_EQ(hostShapes.database(), host);
    EXPECT_EQ(xmName(hostShapes), L"SHAPE|REF");
    EXPECT_TRUE(xmRead<KtDbLinetypeTableRecord>(hostFence, [&](KtDbLinetypeTableRecord *copy) {
        KtDbObjectId style = copy->shapeStyleAt(0);
        EXPECT_EQ(xmTarget(style), hostShapes);
    }));
    EXPECT_EQ(xmRecord(host->linetypeTableId(), L"PLAN|LOOSE"), loose);
}

TEST_F(XrefMerge, DependentsAreMarkedResolvedWithTheXrefBlock)
{
    // A dependent linetype of the host with a shape style that is dependent too.
    const KtDbObjectId style = xmAdd<KtDbTextStyleTableRecord, KtDbTextStyleTable>(host, L"P|S");
    const KtDbObjectId linetype = xmAdd<KtDbLinetypeTableRecord, KtDbLinetypeTable>(host, L"P|L");
    // The dependent flag is set directly on the implementation objects, as no merge has run here.
    // The cast gives null for the text style, so only the linetype receives a dash, and that dash
    // points to the style.
    for (KtDbObjectId id : {style, linetype}) {
        KtDbSymbolTableRecord *record = nullptr;
        ASSERT_EQ(ktdbOpenObjectAs(id, record, KtDb::kForWrite), Tavo::eOk);
        auto *imp =
                static_cast<KtDbSymbolTableRecordImp *>(KtDbSystemInternals::getImpObject(record));
        (void)imp->setFlags(KtDbSymbolTableRecordImp::kDependent);
        if (auto *dashes = KtDbLinetypeTableRecord::cast(record)) {
            dashes->setNumDashes(1);
            dashes->setShapeStyleAt(0, style);
        }
        (void)record->close();
    }
    // The refusals come first, while both records are still unresolved: a null block id, then a
    // record of the wrong kind for each of the two functions.
    EXPECT_EQ(KtDbXrefServices::lineTypeDependentsResolved(linetype, KtDbObjectId()),
              Tavo::eNullObjectId);
    EXPECT_EQ(KtDbXrefServices::lineTypeDependentsResolved(style, plan), Tavo::eWrongObjectType);
    EXPECT_EQ(KtDbXrefServices::textStyleDependentsResolved(linetype, plan),
              Tavo::eWrongObjectType);
    ASSERT_EQ(KtDbXrefServices::lineTypeDependentsResolved(linetype, plan), Tavo::eOk);
    // Only the linetype was passed in, but the style its dash uses must be resolved with it, and
    // both must name the block plan.
    for (KtDbObjectId id : {style, linetype})
        EXPECT_TRUE(xmRead<KtDbSymbolTableRecord>(id, [&](KtDbSymbolTableRecord *record) {
            EXPECT_TRUE(record->isResolved());
            EXPECT_EQ(record->xrefBlockId(), plan);
        }));

    // A record of another database than the block's is closed and refused.
    KtDbSymbolTableRecord *foreign = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(KtDbSymbolUtilities::servicesPtr106()->layerZeroId(xref), foreign,
                               KtDb::kForRead),
              Tavo::eOk);
    // The pointer is passed by reference and comes back null even though the call fails, so the
    // caller must not close the record again.
    EXPECT_EQ(KtDbXrefServices::recordOnlyDependentsResolved(foreign, plan), Tavo::eWrongDatabase);
    EXPECT_EQ(foreign, nullptr);
}

} // namespace
