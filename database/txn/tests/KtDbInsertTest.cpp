// Insert and what it builds on: the named dictionaries made on demand, the pairing of tables and
// dictionaries, and the transform of cloned entities.

#include "KtDbAttribute.h"
#include "KtDbAttributeDefinition.h"
#include "KtDbBlockReference.h"
#include "KtDbBlockRepresentationData.h"
#include "KtDbBlockRepresentationDataImpl.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbCloneHooks.h"
#include "KtDbCloneTransform.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbDictionaryWithDefault.h"
#include "KtDbEntity.h"
#include "KtDbGroup.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbIdMapping.h"
#include "KtDbImpBlockTableRecord.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpDeepCloneFiler.h"
#include "KtDbImpIdMapping.h"
#include "KtDbLayerTable.h"
#include "KtDbLine.h"
#include "KtDbObjectIterator.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbPlaceHolder.h"
#include "KtDbSymbolUtilities.h"
#include "KtDbSystemInternals.h"
#include "KtDbTableCloning.h"
#include "KtDbTransactionManager.h"
#include "KtDbXrecord.h"
#include "KtGeMatrix3d.h"
#include "KtGePlane.h"
#include "PvDbMemoryUndoController.h"
#include "PvDbTxnTestSupport.h"
#include "PvDwgTestSupport.h"
#include "PvTestSupport.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Every file search fails, so the tests do not depend on what support files a machine has.
class InsertTestHost : public KtDbHostApplicationServices
{
public:
    Tavo::ErrorStatus findFile(wchar_t *, int, const wchar_t *, KtDbDatabase *,
                               FindFileHint) override
    {
        return Tavo::eFileNotFound;
    }
};

// Gives each test two fresh databases, source and destination, and puts the test host in place of
// the current services. The static helpers open, change and close objects within one call, so a
// test can call them one after another as long as it does not hold the same object open itself.
class KtDbInsertTest : public ::testing::Test
{
protected:
    // The runtime comes first and the host second, so that whatever the database constructors ask
    // of the services goes to this host.
    void SetUp() override
    {
        pvDwgTestStartRuntime();
        former = s_pServices;
        s_pServices = &host;
        // The first flag asks for the default contents; a test below uses false to get a database
        // without a named-object dictionary.
        source = new KtDbDatabase(true, true);
        destination = new KtDbDatabase(true, true);
    }

    // The databases go while the test host is still installed, and only then do the former
    // services return. A test that had to delete destination itself sets the pointer to null,
    // which makes the delete here do nothing.
    void TearDown() override
    {
        delete source;
        delete destination;
        s_pServices = former;
    }

    static KtDbImpDatabase *imp(KtDbDatabase *db) { return KtDbImpDatabase::of(db); }

    // The keys of db's named-object dictionary.
    static std::vector<std::wstring> namedKeys(KtDbDatabase *db)
    {
        // Stays empty when the dictionary cannot be opened, so a failure looks like a database
        // without entries.
        std::vector<std::wstring> keys;
        KtDbDictionary *nod = nullptr;
        if (db->getNamedObjectsDictionary(nod, KtDb::kForRead) != Tavo::eOk)
            return keys;
        std::unique_ptr<KtDbDictionaryIterator> it(nod->newIterator());
        for (; it && !it->done(); it->next())
            keys.emplace_back(it->name());
        (void)nod->close();
        return keys;
    }

    // Removes key from db's named-object dictionary, erasing its object.
    static void dropNamed(KtDbDatabase *db, const wchar_t *key)
    {
        KtDbDictionary *nod = nullptr;
        ASSERT_EQ(db->getNamedObjectsDictionary(nod, KtDb::kForWrite), Tavo::eOk);
        KtDbObjectId id;
        // A missing key is no error: the dictionary is closed unchanged, so callers need not know
        // whether a new database has the entry.
        if (nod->getAt(key, id) == Tavo::eOk) {
            KtDbObject *object = nullptr;
            // The object is erased before its entry is removed, since the id is all that leads to
            // it. If it cannot be opened, the entry goes all the same.
            if (ktdbOpenKtDbObject(object, id, KtDb::kForWrite) == Tavo::eOk) {
                (void)object->erase(true);
                (void)object->close();
            }
            (void)nod->remove(key);
        }
        (void)nod->close();
    }

    // A new block record name of db; its id.
    static KtDbObjectId addBlock(KtDbDatabase *db, const wchar_t *name)
    {
        KtDbBlockTable *table = nullptr;
        EXPECT_EQ(db->getBlockTable(table, KtDb::kForWrite), Tavo::eOk);
        // The name is set before the record is added, because the table files its records by name.
        // After add() the database owns the record, so it is closed and not deleted.
        auto *record = new KtDbBlockTableRecord;
        (void)record->setName(name);
        KtDbObjectId id;
        EXPECT_EQ(table->add(id, record), Tavo::eOk);
        (void)record->close();
        (void)table->close();
        return id;
    }

    // A line from start to end appended to block; its id.
    static KtDbObjectId addLine(KtDbObjectId block, const KtGePoint3d &start,
                                const KtGePoint3d &end)
    {
        KtDbBlockTableRecord *record = nullptr;
        EXPECT_EQ(ktdbOpenObjectAs(block, record, KtDb::kForWrite), Tavo::eOk);
        // Once appended, the line belongs to the database, and close() ends the use of this
        // pointer. Callers work with the id.
        auto *line = new KtDbLine(start, end);
        KtDbObjectId id;
        EXPECT_EQ(record->appendKtDbEntity(id, line), Tavo::eOk);
        (void)line->close();
        (void)record->close();
        return id;
    }

    InsertTestHost host;
    // The services found at the start, kept so that TearDown can restore them.
    KtDbHostApplicationServices *former = nullptr;
    KtDbDatabase *source = nullptr;
    KtDbDatabase *destination = nullptr;
};

// A line that can be transformed neither in place nor by copy; it explodes into the lines it
// was given (none: the explode fails).
class InsStubbornLine : public KtDbLine
{
public:
    // The base line from the origin to (1, 0, 0) is a mere placeholder. What a test looks for
    // later are the pieces.
    InsStubbornLine(std::vector<std::pair<KtGePoint3d, KtGePoint3d>> pieces)
        : KtDbLine(KtGePoint3d::kOrigin, KtGePoint3d(1, 0, 0)), m_pieces(std::move(pieces))
    {}

    // This refusal and the one of getTransformedCopy together close the two direct ways and leave
    // exploding as the last one.
    Tavo::ErrorStatus transformBy(const KtGeMatrix3d &) override
    {
        return Tavo::eCannotScaleNonUniformly;
    }

    Tavo::ErrorStatus getTransformedCopy(const KtGeMatrix3d &, KtDbEntity *&copy) const override
    {
        // The output is set to null with the failure, so a caller that looks at the pointer finds
        // no stale entity.
        copy = nullptr;
        return Tavo::eCannotScaleNonUniformly;
    }

    Tavo::ErrorStatus explode(KtArray<KtRxObject *> &pieces) const override
    {
        if (m_pieces.empty())
            return Tavo::eNotApplicable;
        // The pieces are new objects outside the database, given to the caller, and they carry the
        // geometry before the transform.
        for (const auto &piece : m_pieces)
            pieces.append(new KtDbLine(piece.first, piece.second));
        return Tavo::eOk;
    }

private:
    std::vector<std::pair<KtGePoint3d, KtGePoint3d>> m_pieces;
};

// A block reference that gives no transformed copy and explodes into the lines of its block,
// placed at its position (this build's references have no explode of their own).
class InsExplodingReference : public KtDbBlockReference
{
public:
    InsExplodingReference(const KtGePoint3d &position, KtDbObjectId block)
        : KtDbBlockReference(position, block)
    {}

    Tavo::ErrorStatus getTransformedCopy(const KtGeMatrix3d &, KtDbEntity *&copy) const override
    {
        copy = nullptr;
        return Tavo::eCannotScaleNonUniformly;
    }

    Tavo::ErrorStatus explode(KtArray<KtRxObject *> &pieces) const override
    {
        KtDbBlockTableRecord *record = nullptr;
        // Explode opens the block for read, so it answers eInvalidInput while somebody else holds
        // that block in a way that rules out reading.
        if (ktdbOpenObjectAs(blockTableRecord(), record, KtDb::kForRead) != Tavo::eOk)
            return Tavo::eInvalidInput;
        KtDbBlockTableRecordIterator *it = nullptr;
        (void)record->newIterator(it);
        // Only the position counts: a rotation or scale of the reference is left out. With the
        // position (5, 0, 0) a line from (0, 0) to (0, 1) comes out as (5, 0) to (5, 1).
        const KtGeVector3d offset = position() - KtGePoint3d::kOrigin;
        for (; it && !it->done(); it->step()) {
            KtDbEntity *entity = nullptr;
            if (it->getEntity(entity, KtDb::kForRead) != Tavo::eOk)
                continue;
            // Other kinds of entity in the block are passed over without an error, so a test block
            // should hold lines.
            if (auto *line = KtDbLine::cast(entity))
                pieces.append(new KtDbLine(line->startPoint() + offset, line->endPoint() + offset));
            (void)entity->close();
        }
        delete it;
        (void)record->close();
        return Tavo::eOk;
    }
};

// Start and end of the line id; null object gives the origin twice.
std::pair<KtGePoint3d, KtGePoint3d> insEnds(KtDbObjectId id)
{
    // Opens, reads and closes in one go. The caller must not have the line open for write, or it
    // gets the two origin points of the failure case.
    KtDbLine *line = nullptr;
    if (ktdbOpenObjectAs(id, line, KtDb::kForRead) != Tavo::eOk)
        return {KtGePoint3d(), KtGePoint3d()};
    const auto ends = std::make_pair(line->startPoint(), line->endPoint());
    (void)line->close();
    return ends;
}

// The entity ids of block, in block order.
std::vector<KtDbObjectId> insEntities(KtDbObjectId block)
{
    // An empty answer can mean an empty block or one that would not open. Tests that hold the
    // record open for write close it before they ask.
    std::vector<KtDbObjectId> ids;
    KtDbBlockTableRecord *record = nullptr;
    if (ktdbOpenObjectAs(block, record, KtDb::kForRead) != Tavo::eOk)
        return ids;
    KtDbBlockTableRecordIterator *it = nullptr;
    (void)record->newIterator(it);
    for (; it && !it->done(); it->step()) {
        KtDbObjectId id;
        if (it->getEntityId(id) == Tavo::eOk)
            ids.push_back(id);
    }
    delete it;
    (void)record->close();
    return ids;
}

// The names of db's block table records that begin with prefix.
std::vector<std::wstring> insBlockNames(KtDbDatabase *db, const std::wstring &prefix)
{
    std::vector<std::wstring> names;
    KtDbBlockTable *table = nullptr;
    if (db->getBlockTable(table, KtDb::kForRead) != Tavo::eOk)
        return names;
    KtDbSymbolTableIterator *it = nullptr;
    (void)table->newIterator(it);
    for (; it && !it->done(); it->step()) {
        KtDbSymbolTableRecord *record = nullptr;
        if (it->getRecord(record, KtDb::kForRead) != Tavo::eOk)
            continue;
        const wchar_t *name = nullptr;
        (void)record->getName(name);
        // rfind from position 0 tries that one place, which makes it a test of the beginning: with
        // the prefix "*E" the name "*E12" passes and "A*E" does not.
        if (name && std::wstring(name).rfind(prefix, 0) == 0)
            names.emplace_back(name);
        (void)record->close();
    }
    delete it;
    (void)table->close();
    return names;
}

bool insIsErased(KtDbObjectId id)
{
    return id.isErased();
}

// The matrix starts as the identity, and the entry in row 0, column 1 adds y to x: (5, 1, 0)
// becomes (6, 1, 0). A shear does not keep right angles, so it suits the cases where an entity
// refuses its transform.
KtGeMatrix3d insShear()
{
    KtGeMatrix3d shear;
    shear(0, 1) = 1.0;
    return shear;
}

// An insert mapping from source to destination, as the space form builds it.
void insertMapping(KtDbIdMapping &idMap, KtDbDatabase *from, KtDbDatabase *to)
{
    // The source, the context and the rule for duplicates are set on the implementation object;
    // the destination goes through the public class, whose status is checked. With kDrcIgnore a
    // record whose name the destination already has gives way to the one there.
    KtDbImpIdMapping *mapImp = KtDbSystemInternals::getImpIdMapping(&idMap);
    mapImp->setOrigDb(from);
    mapImp->setDeepCloneContext(KtDb::kDcInsert);
    mapImp->setDuplicateRecordCloning(KtDb::kDrcIgnore);
    ASSERT_EQ(idMap.setDestDb(to), Tavo::eOk);
}

TEST_F(KtDbInsertTest, AccessorsFindOrMakeTheirDictionary)
{
    // Both entries are taken away first, so that the calls below have something to make. The key
    // list is read after that, or the count of added entries would be off.
    dropNamed(destination, L"ACAD_GROUP");
    dropNamed(destination, L"ACAD_PLOTSTYLENAME");
    const std::vector<std::wstring> before = namedKeys(destination);

    // With false the accessor merely looks. It must answer null here and leave the dictionary
    // unmade.
    EXPECT_TRUE(imp(destination)->getGroupDictionaryId(false).isNull());
    const KtDbObjectId group = imp(destination)->getGroupDictionaryId(true);
    ASSERT_FALSE(group.isNull());
    std::vector<std::wstring> after = namedKeys(destination);
    ASSERT_EQ(after.size(), before.size() + 1) << "exactly one entry added";
    // The entry made by the call with true is now found by a plain look, and a second call with
    // true gives the same id again.
    EXPECT_EQ(imp(destination)->getGroupDictionaryId(false), group);
    EXPECT_EQ(imp(destination)->groupDictionaryId(), group) << "the header follows";
    EXPECT_EQ(imp(destination)->getGroupDictionaryId(true), group) << "made once";

    // This dictionary is of the kind with a default entry, so making it also means making what the
    // default points to.
    const KtDbObjectId styles = imp(destination)->getPlotStyleNameDictionaryId(true);
    KtDbDictionaryWithDefault *dict = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(styles, dict, KtDb::kForRead), Tavo::eOk);
    KtDbObjectId normal;
    // The new dictionary has one entry, "Normal", which is its default too. Lookups of unknown
    // names would otherwise have nothing to fall back on.
    EXPECT_EQ(dict->getAt(L"Normal", normal), Tavo::eOk);
    EXPECT_EQ(dict->defaultId(), normal);
    EXPECT_EQ(dict->numEntries(), 1);
    (void)dict->close();
    KtDbObject *placeHolder = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(placeHolder, normal, KtDb::kForRead), Tavo::eOk);
    // The entry leads to a placeholder object, not to an empty id.
    EXPECT_NE(KtDbPlaceHolder::cast(placeHolder), nullptr);
    (void)placeHolder->close();

    // Without a named-object dictionary there is nothing to find or make.
    KtDbDatabase bare(false, true);
    EXPECT_TRUE(imp(&bare)->getGroupDictionaryId(true).isNull());
    // The lookup of the ACAD application copes with the bare database as well and answers null;
    // the line below shows the id of a complete one.
    EXPECT_TRUE(getRegAppAcadId(imp(&bare)).isNull());
    EXPECT_FALSE(getRegAppAcadId(imp(destination)).isNull());
}

TEST_F(KtDbInsertTest, PairingMapsTablesRecordsAndDictionaries)
{
    {
        // With the same database on both sides the tables would be paired with themselves, so the
        // mapping must stay empty.
        SCOPED_TRACE("one database with itself records nothing");
        KtDbIdMapping idMap;
        insertMapping(idMap, source, source);
        wblockCloneTables(idMap);
        EXPECT_EQ(KtDbSystemInternals::getImpIdMapping(&idMap)->numIds(), 0);
    }

    const KtDbSymbolUtilities::Services *symbols = ktdbGetSymbolSvc();
    KtDbObjectId sourceDefpoints;
    // The layer is made in the source alone. The check that the destination lacks it proves that a
    // later find is the work of the pairing.
    ASSERT_EQ(KtDbSymbolUtilities::makeDefpointsLayer(sourceDefpoints, source), Tavo::eOk);
    ASSERT_TRUE(symbols->layerDefpointsId(destination).isNull());
    // The two removed dictionaries get different treatment: the plot style names are made anew in
    // the destination, the colours are left out.
    dropNamed(destination, L"ACAD_PLOTSTYLENAME");
    dropNamed(destination, L"ACAD_COLOR");

    KtDbIdMapping idMap;
    insertMapping(idMap, source, destination);
    wblockCloneTables(idMap);

    const KtDbObjectId destinationDefpoints = symbols->layerDefpointsId(destination);
    ASSERT_FALSE(destinationDefpoints.isNull()) << "the destination gains Defpoints";

    // One row for each pair the mapping must hold; the name goes into the failure trace.
    struct Expected
    {
        const char *name;
        KtDbObjectId from;
        KtDbObjectId to;
    };

    // Asked with false, so an id here means that wblockCloneTables has already made the dictionary
    // and not that this line did.
    const KtDbObjectId plotStyles = imp(destination)->getPlotStyleNameDictionaryId(false);
    const Expected expected[] = {
            {"layer table", source->layerTableId(), destination->layerTableId()},
            {"layer 0", symbols->layerZeroId(source), symbols->layerZeroId(destination)},
            {"Defpoints", sourceDefpoints, destinationDefpoints},
            {"model space", symbols->blockModelSpaceId(source),
             symbols->blockModelSpaceId(destination)},
            {"paper space", symbols->blockPaperSpaceId(source),
             symbols->blockPaperSpaceId(destination)},
            {"Continuous", symbols->linetypeContinuousId(source),
             symbols->linetypeContinuousId(destination)},
            {"ACAD", getRegAppAcadId(imp(source)), getRegAppAcadId(imp(destination))},
            {"named objects", source->namedObjectsDictionaryId(),
             destination->namedObjectsDictionaryId()},
            {"plot style names, made", imp(source)->getPlotStyleNameDictionaryId(false),
             plotStyles},
    };
    for (const Expected &e : expected) {
        SCOPED_TRACE(e.name);
        // A null key would make the lookup below meaningless, so it stops the test.
        ASSERT_FALSE(e.from.isNull());
        // The pair goes in with its key alone, and compute() fills in the value and the flags.
        KtDbIdPair pair(e.from, KtDbObjectId(), false);
        ASSERT_TRUE(idMap.compute(pair));
        EXPECT_EQ(pair.value(), e.to);
        // These pairs link objects that exist on both sides. Nothing was copied, so none of the
        // three flags may be set.
        EXPECT_FALSE(pair.isCloned() || pair.isPrimary() || pair.isOwnerXlated());
    }

    // The default plot style names stand for each other.
    KtDbDictionaryWithDefault *dict = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(imp(source)->getPlotStyleNameDictionaryId(false), dict,
                               KtDb::kForRead),
              Tavo::eOk);
    // The default is used as a key to ask which entry of the destination stands for it. The ids
    // are read while their dictionaries are open, and both are closed before the mapping is asked.
    KtDbIdPair defaults(dict->defaultId(), KtDbObjectId(), false);
    (void)dict->close();
    ASSERT_EQ(ktdbOpenObjectAs(plotStyles, dict, KtDb::kForRead), Tavo::eOk);
    const KtDbObjectId destinationDefault = dict->defaultId();
    (void)dict->close();
    ASSERT_TRUE(idMap.compute(defaults));
    EXPECT_EQ(defaults.value(), destinationDefault);

    // Colours are paired only when both have them.
    KtDbIdPair colors(imp(source)->getColorDictionaryId(false), KtDbObjectId(), false);
    // The source does have a colour dictionary, so its absence in the destination is the one
    // reason for the missing pair.
    ASSERT_FALSE(colors.key().isNull());
    EXPECT_FALSE(idMap.compute(colors));
    EXPECT_TRUE(imp(destination)->getColorDictionaryId(false).isNull());
}

// The three parts run on the same lines and build on each other, so their order counts: the mirror
// starts from what the scaling left behind.
TEST_F(KtDbInsertTest, ClonesPlacedInABlockAreTransformed)
{
    const KtDbObjectId block = addBlock(destination, L"TARGET");
    const KtDbObjectId other = addBlock(destination, L"OTHER");
    const KtDbObjectId first = addLine(block, KtGePoint3d(1, 0, 0), KtGePoint3d(2, 0, 0));
    const KtDbObjectId second = addLine(block, KtGePoint3d(0, 1, 0), KtGePoint3d(0, 3, 0));
    const KtDbObjectId elsewhere = addLine(other, KtGePoint3d(1, 0, 0), KtGePoint3d(2, 0, 0));

    // Every line of the destination stands as a clone of itself.
    KtDbIdMapping idMap;
    insertMapping(idMap, source, destination);
    // The flags after the two ids are cloned, primary and owner translated. Key and value are the
    // same id, so the lines already in the destination pass for finished clones.
    for (KtDbObjectId id : {first, second, elsewhere})
        ASSERT_EQ(idMap.assign(KtDbIdPair(id, id, true, false, true)), Tavo::eOk);

    // Also hands out the object's address when asked. After close() that address serves for
    // comparison and must not be followed.
    auto startOf = [](KtDbObjectId id, const KtDbObject **object = nullptr) {
        KtDbLine *line = nullptr;
        EXPECT_EQ(ktdbOpenObjectAs(id, line, KtDb::kForRead), Tavo::eOk);
        const KtGePoint3d start = line ? line->startPoint() : KtGePoint3d();
        if (object)
            *object = line;
        if (line)
            (void)line->close();
        return start;
    };
    // The block is open for write during the call and closed before it returns, so the checks
    // after it can open the lines again.
    auto apply = [&](const KtGeMatrix3d &xform) {
        KtDbBlockTableRecord *record = nullptr;
        EXPECT_EQ(ktdbOpenObjectAs(block, record, KtDb::kForWrite), Tavo::eOk);
        const Tavo::ErrorStatus es = ktdbApplyTransformToClonedEntities(xform, record, idMap);
        (void)record->close();
        return es;
    };

    {
        SCOPED_TRACE("uniform scale of 2 with a rotation: in place");
        KtGeMatrix3d xform = KtGeMatrix3d::rotation(M_PI / 2, KtGeVector3d::kZAxis);
        // The rotation stands on the right and so comes first: (1, 0, 0) turns to (0, 1, 0) and is
        // then doubled to (0, 2, 0).
        xform = KtGeMatrix3d::scaling(2.0) * xform;
        const KtDbObject *before = nullptr;
        (void)startOf(first, &before);
        ASSERT_EQ(apply(xform), Tavo::eOk);
        const KtDbObject *after = nullptr;
        // The address is compared as well as the point: a transform in place keeps the object,
        // while a copy would have put another under the id.
        EXPECT_TRUE(startOf(first, &after).isEqualTo(KtGePoint3d(0, 2, 0)));
        EXPECT_EQ(before, after) << "the same object";
        // (0, 1, 0) turns to (-1, 0, 0) and doubles to (-2, 0, 0).
        EXPECT_TRUE(startOf(second).isEqualTo(KtGePoint3d(-2, 0, 0)));
        // This line is in the mapping as well, with the same flags. Its owner is the other block,
        // and that alone keeps it from being transformed.
        EXPECT_TRUE(startOf(elsewhere).isEqualTo(KtGePoint3d(1, 0, 0))) << "not in the block";
    }
    {
        SCOPED_TRACE("mirror: a transformed copy under the same id");
        KtGeMatrix3d mirror;
        // The plane passes through the origin with the x axis as its normal, so x changes its sign
        // while y and z stay.
        mirror.setToMirroring(KtGePlane(KtGePoint3d::kOrigin, KtGeVector3d::kXAxis));
        const KtDbObject *before = nullptr;
        const KtGePoint3d start = startOf(first, &before);
        ASSERT_EQ(apply(mirror), Tavo::eOk);
        const KtDbObject *after = nullptr;
        EXPECT_TRUE(startOf(first, &after).isEqualTo(KtGePoint3d(-start.x, start.y, start.z)));
        // The id stays and the object behind it changes, so a pointer kept from before the call
        // must not be used after it.
        EXPECT_NE(before, after) << "a copy took the clone's place";
        KtDbObject *object = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(object, first, KtDb::kForRead), Tavo::eOk);
        // The copy must take over the owner with the id, or the block would list an entity that
        // does not name it as its owner.
        EXPECT_EQ(object->ownerId(), block);
        (void)object->close();
    }
    {
        SCOPED_TRACE("a mapping that placed nothing in the block");
        KtDbIdMapping empty;
        insertMapping(empty, source, destination);
        KtDbBlockTableRecord *record = nullptr;
        ASSERT_EQ(ktdbOpenObjectAs(block, record, KtDb::kForWrite), Tavo::eOk);
        // The scaling is uniform, so the status does not speak of the matrix here: it comes back
        // because no clone in the block was transformed.
        EXPECT_EQ(ktdbApplyTransformToClonedEntities(KtGeMatrix3d::scaling(2.0), record, empty),
                  Tavo::eCannotScaleNonUniformly);
        (void)record->close();
    }
}

TEST_F(KtDbInsertTest, ClonesThatGiveNoCopyAreExploded)
{
    // The block behind the reference, with two lines. Since the reference is exploded, this block
    // itself must come through unchanged.
    const KtDbObjectId part = addBlock(destination, L"PART");
    addLine(part, KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0));
    addLine(part, KtGePoint3d(0, 0, 0), KtGePoint3d(0, 1, 0));
    const KtDbObjectId block = addBlock(destination, L"TARGET");

    KtDbBlockTableRecord *record = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(block, record, KtDb::kForWrite), Tavo::eOk);
    // Three clones for three outcomes: a reference that explodes, an entity that explodes into two
    // pieces, and one whose explode fails.
    auto *reference = new InsExplodingReference(KtGePoint3d(5, 0, 0), part);
    auto *stubborn = new InsStubbornLine({{KtGePoint3d(0, 1, 0), KtGePoint3d(1, 1, 0)},
                                          {KtGePoint3d(0, 0, 0), KtGePoint3d(0, 2, 0)}});
    auto *dud = new InsStubbornLine({});
    KtDbObjectId referenceId, stubbornId, dudId;
    ASSERT_EQ(record->appendKtDbEntity(referenceId, reference), Tavo::eOk);
    ASSERT_EQ(record->appendKtDbEntity(stubbornId, stubborn), Tavo::eOk);
    ASSERT_EQ(record->appendKtDbEntity(dudId, dud), Tavo::eOk);
    // 1001 carries the application name and 1000 a string, and RB_NONE ends the list. ACAD is an
    // application the database already knows.
    resbuf *mark = ktutBuildList(1001, L"ACAD", 1000, L"mark", RB_NONE);
    ASSERT_EQ(stubborn->setXData(mark), Tavo::eOk);
    (void)ktutRelRb(mark);
    // Everything is closed before the transform starts, since that call opens the clones itself.
    for (KtDbEntity *entity : {static_cast<KtDbEntity *>(reference),
                               static_cast<KtDbEntity *>(stubborn), static_cast<KtDbEntity *>(dud)})
        (void)entity->close();
    (void)record->close();

    KtDbIdMapping idMap;
    insertMapping(idMap, source, destination);
    for (KtDbObjectId id : {referenceId, stubbornId, dudId})
        ASSERT_EQ(idMap.assign(KtDbIdPair(id, id, true, false, true)), Tavo::eOk);
    // Counted beforehand, so the check below measures the growth and does not depend on what a new
    // database contains.
    const std::vector<std::wstring> anonymousBefore = insBlockNames(destination, L"*E");

    ASSERT_EQ(ktdbOpenObjectAs(block, record, KtDb::kForWrite), Tavo::eOk);
    // One failing entity does not spoil the whole: the call answers eOk although the last clone
    // could be neither copied nor exploded.
    EXPECT_EQ(ktdbApplyTransformToClonedEntities(insShear(), record, idMap), Tavo::eOk);
    (void)record->close();

    {
        SCOPED_TRACE("a block reference: its pieces go into a new anonymous block");
        KtDbBlockReference *replaced = nullptr;
        ASSERT_EQ(ktdbOpenObjectAs(referenceId, replaced, KtDb::kForRead), Tavo::eOk);
        EXPECT_EQ(replaced->ownerId(), block);
        // The shear is already in the pieces. If the new reference kept the old position (5, 0,
        // 0), the offset would count twice.
        EXPECT_TRUE(replaced->position().isEqualTo(KtGePoint3d::kOrigin)) << "default placement";
        EXPECT_TRUE(replaced->scaleFactors().isEqualTo(KtGeScale3d::kIdentity));
        const KtDbObjectId anonymous = replaced->blockTableRecord();
        (void)replaced->close();
        // The reference points to another block now. Other references to the old one would
        // otherwise have been sheared along with it.
        ASSERT_NE(anonymous, part);
        EXPECT_EQ(insBlockNames(destination, L"*E").size(), anonymousBefore.size() + 1);
        const std::vector<KtDbObjectId> pieces = insEntities(anonymous);
        ASSERT_EQ(pieces.size(), 2u);
        // (5, 0)-(5, 1) of the reference's block, sheared by x += y.
        EXPECT_TRUE(insEnds(pieces[1]).first.isEqualTo(KtGePoint3d(5, 0, 0)));
        EXPECT_TRUE(insEnds(pieces[1]).second.isEqualTo(KtGePoint3d(6, 1, 0)));
    }
    {
        SCOPED_TRACE("another entity: the first piece takes its id, the rest join the block");
        const auto ends = insEnds(stubbornId);
        // The first piece ran from (0, 1) to (1, 1). With x += y it runs from (1, 1) to (2, 1).
        EXPECT_TRUE(ends.first.isEqualTo(KtGePoint3d(1, 1, 0)));
        EXPECT_TRUE(ends.second.isEqualTo(KtGePoint3d(2, 1, 0)));
        KtDbObject *first = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(first, stubbornId, KtDb::kForRead), Tavo::eOk);
        // The data was attached to the exploded entity, so finding it on the piece shows that it
        // was carried over before the entity went.
        resbuf *kept = first->xData(L"ACAD");
        EXPECT_NE(kept, nullptr) << "the piece keeps the extended data";
        (void)ktutRelRb(kept);
        (void)first->close();
        const std::vector<KtDbObjectId> entities = insEntities(block);
        ASSERT_EQ(entities.size(), 3u) << "reference, first piece, second piece";
        // The second piece ended at (0, 2), which the shear moves to (2, 2). As a new entity it
        // stands at the end of the block.
        EXPECT_TRUE(insEnds(entities.back()).second.isEqualTo(KtGePoint3d(2, 2, 0)));
    }
    EXPECT_TRUE(insIsErased(dudId)) << "neither copied nor exploded: erased";
}

TEST_F(KtDbInsertTest, ListedEntitiesAreTransformedThenAppended)
{
    // Clones listed in a blob stand in the destination without an owner.
    auto loose = [&](KtDbEntity *entity) {
        // The entity goes into the database without a container, so it has an id but appears in no
        // block until the call under test appends it.
        KtDbObjectId id;
        EXPECT_EQ(destination->addKtDbObject(id, entity), Tavo::eOk);
        (void)entity->close();
        return id;
    };
    // Only x is doubled. Such a matrix is not a uniform scale, so a line is replaced by a
    // transformed copy and not changed in place.
    KtGeMatrix3d stretch;
    stretch(0, 0) = 2.0;

    const KtDbObjectId block = addBlock(destination, L"TARGET");
    const KtDbObjectId line = loose(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0)));
    auto *stubborn = new InsStubbornLine({{KtGePoint3d(0, 1, 0), KtGePoint3d(1, 1, 0)},
                                          {KtGePoint3d(0, 0, 0), KtGePoint3d(0, 2, 0)}});
    resbuf *mark = ktutBuildList(1001, L"ACAD", 1000, L"mark", RB_NONE);
    ASSERT_EQ(stubborn->setXData(mark), Tavo::eOk);
    (void)ktutRelRb(mark);
    const KtDbObjectId pieced = loose(stubborn);
    // No pieces, so this entity can be neither copied nor exploded. In the block form above such a
    // clone was erased; here it is kept and shown through a reference.
    const KtDbObjectId dud = loose(new InsStubbornLine({}));

    const KtDbObjectId sourceLine =
            addLine(source->currentSpaceId(), KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0));
    KtDbIdMapping idMap;
    insertMapping(idMap, source, destination);
    // The mapping says that line stands for sourceLine. When a copy replaces line, this entry has
    // to move on to the copy.
    ASSERT_EQ(idMap.assign(KtDbIdPair(sourceLine, line, true, false, true)), Tavo::eOk);

    KtDbBlob list(64);
    // Writing leaves the position at the end of the blob, and the list is passed on like that, so
    // the call has to go back to the start by itself.
    for (KtDbObjectId id : {line, pieced, dud})
        ASSERT_EQ(list.wrObjectId(id), Tavo::eOk);
    KtDbBlob appended(64);
    KtDbBlockTableRecord *record = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(block, record, KtDb::kForWrite), Tavo::eOk);
    EXPECT_TRUE(ktdbTransformThenAppendEntities(list, record, stretch, &appended, &idMap, nullptr));
    (void)record->close();

    const std::vector<KtDbObjectId> entities = insEntities(block);
    // One copy for the line, two pieces for the stubborn one and one reference for the dud make
    // four.
    ASSERT_EQ(entities.size(), 4u) << "the copy, two pieces, the reference to the rest";
    (void)appended.seek(0, 0);
    // The ids have to be read from the start, hence the seek. Their order must match the order in
    // the block, and after the fourth the blob is at its end.
    for (KtDbObjectId id : entities)
        EXPECT_EQ(appended.rdObjectId(), id);
    EXPECT_TRUE(appended.isEof());

    // The copy stands for the line, in the mapping too; the line itself is gone.
    EXPECT_TRUE(insIsErased(line));
    // The end point (1, 0, 0) is stretched to (2, 0, 0).
    EXPECT_TRUE(insEnds(entities[0]).second.isEqualTo(KtGePoint3d(2, 0, 0)));
    KtDbIdPair pair(sourceLine, KtDbObjectId(), false);
    ASSERT_TRUE(idMap.compute(pair));
    // A later translation of references relies on this: a pair still leading to the erased line
    // would send them to a dead object.
    EXPECT_EQ(pair.value(), entities[0]);

    // The pieces: the first under the entity's id, the second with its extended data.
    EXPECT_EQ(entities[1], pieced);
    // The first piece ended at (1, 1), and doubling x alone gives (2, 1).
    EXPECT_TRUE(insEnds(pieced).second.isEqualTo(KtGePoint3d(2, 1, 0)));
    KtDbObject *second = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(second, entities[2], KtDb::kForRead), Tavo::eOk);
    resbuf *copied = second->xData(L"ACAD");
    EXPECT_NE(copied, nullptr);
    (void)ktutRelRb(copied);
    (void)second->close();

    // What could not be transformed lies unchanged in an anonymous block shown under the matrix.
    KtDbBlockReference *reference = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(entities[3], reference, KtDb::kForRead), Tavo::eOk);
    // The matrix sits in the reference and not in the entity, so the dud appears stretched without
    // having been changed.
    EXPECT_TRUE(reference->blockTransform().isEqualTo(stretch));
    const KtDbObjectId anonymous = reference->blockTableRecord();
    (void)reference->close();
    KtDbBlockTableRecord *holder = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(anonymous, holder, KtDb::kForRead), Tavo::eOk);
    // The block that holds the leftovers is a proper record of the destination's block table, so
    // the reference to it can be resolved.
    EXPECT_EQ(holder->ownerId(), destination->blockTableId());
    (void)holder->close();
    EXPECT_EQ(insEntities(anonymous), std::vector<KtDbObjectId>{dud});

    {
        SCOPED_TRACE("every entity failing");
        const KtDbObjectId other = addBlock(destination, L"OTHER");
        const KtDbObjectId lost = loose(new InsStubbornLine({}));
        const size_t anonymousBefore = insBlockNames(destination, L"*E").size();
        // A list with the failing entity alone: there is nothing to append, so no holder block is
        // worth keeping either.
        KtDbBlob only(16);
        ASSERT_EQ(only.wrObjectId(lost), Tavo::eOk);
        KtDbBlob none(16);
        ASSERT_EQ(ktdbOpenObjectAs(other, record, KtDb::kForWrite), Tavo::eOk);
        // The mapping may be null. The answer is false, and the checks after it make sure that the
        // block, the output blob and the block table are as before.
        EXPECT_FALSE(
                ktdbTransformThenAppendEntities(only, record, stretch, &none, nullptr, nullptr));
        (void)record->close();
        EXPECT_TRUE(insEntities(other).empty());
        EXPECT_EQ(none.length(), 0);
        EXPECT_EQ(insBlockNames(destination, L"*E").size(), anonymousBefore);
        // Without a reference nothing would lead to the entity, so it is erased and not left
        // behind without an owner.
        EXPECT_TRUE(insIsErased(lost)) << "nothing shows it";
    }
}

TEST_F(KtDbInsertTest, AppendedEntitiesAreListedInTheBlob)
{
    const KtDbObjectId block = addBlock(destination, L"PIECES");
    KtArray<void *> entities;
    entities.append(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0)));
    entities.append(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(0, 1, 0)));
    KtDbBlob ids(64);
    KtDbBlockTableRecord *record = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(block, record, KtDb::kForWrite), Tavo::eOk);
    // Appends the lines in array order and writes their ids to the blob. The lines belong to the
    // database after that and must not be deleted through the array.
    appendToBlock(record, entities, &ids);
    (void)record->close();
    (void)ids.seek(0, 0);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const KtDbObjectId id = ids.rdObjectId();
        ASSERT_FALSE(id.isNull());
        // The array holds void pointers, so the cast has to name the very type that was put in.
        // The ids come back in the order of the array.
        EXPECT_EQ(id, static_cast<KtDbLine *>(entities[i])->objectId());
        KtDbObject *object = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForRead), Tavo::eOk);
        EXPECT_EQ(object->ownerId(), block);
        (void)object->close();
    }
    // Two ids were written and nothing behind them, so a reader can stop at the end of the blob
    // without a count.
    EXPECT_TRUE(ids.isEof());
}

TEST_F(KtDbInsertTest, RefusalsComeBackAndMakeNothing)
{
    addBlock(source, L"A");
    addBlock(source, L"B");
    KtDbObjectId made;
    // A null source is refused in all three forms of insert with the same status.
    EXPECT_EQ(destination->insert(made, L"A", L"X", nullptr), Tavo::eNoDatabase);
    EXPECT_EQ(destination->insert(KtGeMatrix3d::kIdentity, nullptr), Tavo::eNoDatabase);
    // The cast gives the null a type, so that overload resolution takes the form with two names'
    // worth less: one block name and a database.
    EXPECT_EQ(destination->insert(made, L"EX", static_cast<KtDbDatabase *>(nullptr)),
              Tavo::eNoDatabase)
            << "a null source with the model-space form";
    // The first name is looked up in the source, where there is no such block.
    EXPECT_EQ(destination->insert(made, L"MISSING", L"X", source), Tavo::eInvalidBlockName);

    // Under the name of another block of the source the block form refuses, and the public form
    // passes that on instead of answering eOk.
    EXPECT_EQ(destination->insert(made, L"A", L"b", source), Tavo::eSelfReference);
    // A refusal leaves the output id null, so a caller who skips the status still does not get a
    // usable id.
    EXPECT_TRUE(made.isNull());
    KtDbBlockTable *table = nullptr;
    ASSERT_EQ(destination->getBlockTable(table, KtDb::kForRead), Tavo::eOk);
    // The refusal has to come before the record is made, or an empty block would stay in the
    // table.
    EXPECT_FALSE(table->has(L"B"));
    (void)table->close();
}

TEST_F(KtDbInsertTest, ReplacedBlockKeepsItsIdAndReferencesAndDropsItsOldContents)
{
    const KtDbObjectId block = addBlock(destination, L"R");
    // The end at (9, 9) tells the old line from the inserted one.
    const KtDbObjectId old = addLine(block, KtGePoint3d(0, 0, 0), KtGePoint3d(9, 9, 0));
    KtDbObjectId beginId, endId;
    {
        KtDbBlockTableRecord *record = nullptr;
        ASSERT_EQ(ktdbOpenObjectAs(block, record, KtDb::kForRead), Tavo::eOk);
        // The ids of the framing objects are reached through the implementation object, and they
        // are read before the insert to be compared with afterwards.
        auto *imp =
                static_cast<KtDbImpBlockTableRecord *>(KtDbSystemInternals::getImpObject(record));
        beginId = imp->blockBeginId();
        endId = imp->blockEndId();
        (void)record->close();
    }
    ASSERT_FALSE(beginId.isNull());
    KtDbBlockTableRecord *space = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(destination->currentSpaceId(), space, KtDb::kForWrite), Tavo::eOk);
    // A reference that exists before the replacement. It knows the block by id, so it stays valid
    // only if the id does.
    auto *reference = new KtDbBlockReference(KtGePoint3d::kOrigin, block);
    KtDbObjectId referenceId;
    ASSERT_EQ(space->appendKtDbEntity(referenceId, reference), Tavo::eOk);
    (void)reference->close();
    (void)space->close();

    addLine(source->currentSpaceId(), KtGePoint3d(1, 0, 0), KtGePoint3d(2, 0, 0));
    KtDbObjectId inserted;
    // This form takes the whole model space of the source as the new contents, under a name the
    // destination already uses.
    ASSERT_EQ(destination->insert(inserted, L"R", source), Tavo::eOk);
    EXPECT_EQ(inserted, block);

    EXPECT_TRUE(insIsErased(old)) << "the old contents leave with the old record";
    const std::vector<KtDbObjectId> contents = insEntities(block);
    // The old line is gone and the one from the source is in, so one entity is left and not two.
    ASSERT_EQ(contents.size(), 1u);
    EXPECT_TRUE(insEnds(contents[0]).second.isEqualTo(KtGePoint3d(2, 0, 0)));

    KtDbBlockTableRecord *record = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(block, record, KtDb::kForRead), Tavo::eOk);
    KtDbObjectIdArray references;
    // The list of references belongs to the record, so it has to be carried over as well; the one
    // entry must still be the reference made above.
    EXPECT_EQ(record->getBlockReferenceIds(references), Tavo::eOk);
    auto *imp = static_cast<KtDbImpBlockTableRecord *>(KtDbSystemInternals::getImpObject(record));
    EXPECT_EQ(imp->blockBeginId(), beginId) << "the framing objects stay the record's";
    EXPECT_EQ(imp->blockEndId(), endId);
    (void)record->close();
    ASSERT_EQ(references.length(), 1);
    EXPECT_EQ(references[0], referenceId);
    KtDbObject *begin = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(begin, beginId, KtDb::kForRead), Tavo::eOk);
    // The begin object must name the block as its owner too, not the record that was thrown away.
    EXPECT_EQ(begin->ownerId(), block);
    (void)begin->close();
}

TEST_F(KtDbInsertTest, BlockHeldByAHostTransactionIsReplacedInPlace)
{
    // The hand-over refused a record listed in a transaction, and the public form answered eOk
    // with nothing inserted.
    const KtDbObjectId block = addBlock(destination, L"R");
    const KtDbObjectId old = addLine(block, KtGePoint3d(0, 0, 0), KtGePoint3d(9, 9, 0));
    {
        // What the old block was, beyond its contents, goes with it as well.
        KtDbBlockTableRecord *record = nullptr;
        ASSERT_EQ(ktdbOpenObjectAs(block, record, KtDb::kForWrite), Tavo::eOk);
        // The entity makes hasAttributeDefinitions() true, which gives the insert a property to
        // reset along with the contents.
        auto *definition = new KtDbAttributeDefinition;
        ASSERT_EQ(record->appendKtDbEntity(definition), Tavo::eOk);
        (void)definition->close();
        ASSERT_EQ(record->setComments(L"old contents"), Tavo::eOk);
        // The value after the insert is expected to be true, so false is set here to make the
        // reset visible.
        ASSERT_EQ(record->setExplodable(false), Tavo::eOk);
        KtArray<std::uint8_t> icon;
        icon.append(7);
        ASSERT_EQ(record->setPreviewIcon(icon), Tavo::eOk);
        ASSERT_EQ(record->setPathName(L"old.dwg"), Tavo::eOk);
        // Checked before the insert, since the later check for false would prove nothing if the
        // property had not been set.
        ASSERT_TRUE(record->hasAttributeDefinitions());
        (void)record->close();
    }
    addLine(source->currentSpaceId(), KtGePoint3d(1, 0, 0), KtGePoint3d(2, 0, 0));
    // The database keeps a pointer to this local object, so the database has to go before the test
    // function returns; the last lines of the test see to that.
    PvDbMemoryUndoController controller(destination);
    imp(destination)->setUndoController(&controller);
    KtDbTransactionManager *manager = destination->transactionManager();
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(manager->startTransaction(), nullptr);
    KtDbObject *held = nullptr;
    // The transaction holds the record open for write during the insert, so the record object must
    // not be exchanged under it.
    ASSERT_EQ(manager->getObject(held, block, KtDb::kForWrite), Tavo::eOk);

    KtDbObjectId inserted;
    // The lower-case name finds the block "R", and the block takes on the spelling given here, as
    // the name check below shows.
    EXPECT_EQ(destination->insert(inserted, L"r", source), Tavo::eOk);
    EXPECT_EQ(inserted, block);
    KtDbObject *now = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(now, block, KtDb::kForRead), Tavo::eOk);
    // The object behind the id is the one the transaction holds. Had another taken its place,
    // ending the transaction would work on a record that is no longer in the database.
    EXPECT_EQ(now, held) << "the transaction's object stays the record";
    (void)now->close();
    EXPECT_TRUE(insIsErased(old));
    const std::vector<KtDbObjectId> contents = insEntities(block);
    ASSERT_EQ(contents.size(), 1u);
    EXPECT_TRUE(insEnds(contents[0]).second.isEqualTo(KtGePoint3d(2, 0, 0)));
    const wchar_t *name = nullptr;
    ASSERT_EQ(KtDbBlockTableRecord::cast(held)->getName(name), Tavo::eOk);
    EXPECT_STREQ(name, L"r");
    {
        const KtDbBlockTableRecord *record = KtDbBlockTableRecord::cast(held);
        // The record object was reused, so whatever it said about the old contents has to be reset
        // one property after another.
        EXPECT_FALSE(record->hasAttributeDefinitions());
        const wchar_t *comments = nullptr;
        ASSERT_EQ(record->comments(comments), Tavo::eOk);
        // Null and an empty string both count as no comment; the path below is judged in the same
        // way.
        EXPECT_TRUE(!comments || !*comments);
        EXPECT_TRUE(record->explodable());
        EXPECT_FALSE(record->hasPreviewIcon());
        const wchar_t *path = nullptr;
        ASSERT_EQ(record->pathName(path), Tavo::eOk);
        EXPECT_TRUE(!path || !*path);
    }
    // Ended before the next part, so the record is no longer held by the transaction when it is
    // opened for read.
    EXPECT_EQ(manager->endTransaction(), Tavo::eOk);

    // A record that cannot be opened for write at all makes nothing, and the public form says
    // so instead of answering eOk.
    KtDbObject *reader = nullptr;
    // An ordinary reader, outside a transaction, blocks the opening for write.
    ASSERT_EQ(ktdbOpenKtDbObject(reader, block, KtDb::kForRead), Tavo::eOk);
    EXPECT_EQ(destination->insert(inserted, L"R", source), Tavo::eWasOpenForRead);
    // The variable still held the block's id from the first insert, so the failing call must have
    // set it to null.
    EXPECT_TRUE(inserted.isNull());
    (void)reader->close();
    // The failed insert left the contents alone: one line, as after the first.
    EXPECT_EQ(insEntities(block).size(), 1u);
    // Done here and not in TearDown, because the undo controller is a local of this test and is
    // gone by then. The null keeps TearDown from deleting the database twice.
    delete destination;
    destination = nullptr;
}

TEST_F(KtDbInsertTest, GroupMembersEnterTheBlockOnce)
{
    // The group is cloned with the dictionaries, before the entities: its members are cloned
    // through its references first and must still join the block.
    const KtDbObjectId space = source->currentSpaceId();
    // The line outside the group ends at x = 1 and the member ends at x = 2, so the two clones can
    // be told apart by their end points.
    const KtDbObjectId loose = addLine(space, KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0));
    const KtDbObjectId member = addLine(space, KtGePoint3d(0, 1, 0), KtGePoint3d(2, 1, 0));
    {
        auto *group = new KtDbGroup(L"pair");
        ASSERT_EQ(group->append(member), Tavo::eOk);
        KtDbDictionary *groups = nullptr;
        ASSERT_EQ(source->getGroupDictionary(groups, KtDb::kForWrite), Tavo::eOk);
        KtDbObjectId groupId;
        // The group becomes an entry of the source's group dictionary, the way by which it reaches
        // the destination.
        ASSERT_EQ(groups->setAt(L"PAIR", group, groupId), Tavo::eOk);
        (void)groups->close();
        (void)group->close();
    }
    ASSERT_FALSE(loose.isNull());

    KtDbObjectId block;
    ASSERT_EQ(destination->insert(block, L"G", source), Tavo::eOk);
    const std::vector<KtDbObjectId> contents = insEntities(block);
    // Two and not three: the member is met twice, through the group and through model space, and
    // must give one clone.
    ASSERT_EQ(contents.size(), 2u);
    std::vector<double> ends;
    for (const KtDbObjectId &id : contents) {
        KtDbObject *object = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForRead), Tavo::eOk);
        EXPECT_EQ(object->ownerId(), block);
        (void)object->close();
        ends.push_back(insEnds(id).second.x);
    }
    // The order in the block is not what this test is about, and the member may be cloned before
    // the other line. Sorting makes the comparison independent of that.
    std::sort(ends.begin(), ends.end());
    EXPECT_EQ(ends, (std::vector<double>{1.0, 2.0}));

    // The group came along and holds the clone that the block holds.
    KtDbDictionary *groups = nullptr;
    ASSERT_EQ(destination->getGroupDictionary(groups, KtDb::kForRead), Tavo::eOk);
    std::unique_ptr<KtDbDictionaryIterator> it(groups->newIterator());
    // Counts the groups found, so the checks inside the loop cannot pass by not being reached.
    int found = 0;
    for (; it && !it->done(); it->next()) {
        KtDbObject *object = nullptr;
        if (it->getObject(object, KtDb::kForRead) != Tavo::eOk)
            continue;
        if (auto *group = KtDbGroup::cast(object)) {
            KtDbObjectIdArray members;
            group->allEntityIds(members);
            ASSERT_EQ(members.length(), 1);
            // The member of the group is the very line in the block and not a second copy of it.
            EXPECT_TRUE(std::find(contents.begin(), contents.end(), members[0]) != contents.end());
            // The end at 2 shows that it is the clone of the grouped line, not of the other one.
            EXPECT_DOUBLE_EQ(insEnds(members[0]).second.x, 2.0);
            ++found;
        }
        (void)object->close();
    }
    (void)groups->close();
    EXPECT_EQ(found, 1);
}

// The extension dictionary of id, made when missing; entries under keys become new xrecords.
KtDbObjectId insExtensionWith(KtDbObjectId id, std::initializer_list<const wchar_t *> keys)
{
    KtDbObject *object = nullptr;
    EXPECT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForWrite), Tavo::eOk);
    // EXPECT does not end the function, so a failed open has to be caught before the pointer is
    // used.
    if (!object)
        return KtDbObjectId();
    (void)object->createExtensionDictionary();
    const KtDbObjectId extensionId = object->extensionDictionary();
    (void)object->close();
    KtDbDictionary *extension = nullptr;
    EXPECT_EQ(ktdbOpenObjectAs(extensionId, extension, KtDb::kForWrite), Tavo::eOk);
    for (const wchar_t *key : keys) {
        auto *entry = new KtDbXrecord;
        KtDbObjectId entryId;
        EXPECT_EQ(extension->setAt(key, entry, entryId), Tavo::eOk);
        (void)entry->close();
    }
    (void)extension->close();
    return extensionId;
}

// The keys come in the order of the dictionary's iterator. A dictionary that does not open gives
// an empty list.
std::vector<std::wstring> insKeys(KtDbObjectId dictionaryId)
{
    std::vector<std::wstring> keys;
    KtDbDictionary *dictionary = nullptr;
    if (ktdbOpenObjectAs(dictionaryId, dictionary, KtDb::kForRead) != Tavo::eOk)
        return keys;
    std::unique_ptr<KtDbDictionaryIterator> it(dictionary->newIterator());
    for (; it && !it->done(); it->next())
        keys.emplace_back(it->name());
    (void)dictionary->close();
    return keys;
}

TEST_F(KtDbInsertTest, DynamicBlockIsMarkedAndKeptFromPurge)
{
    const KtDbObjectId dynamic = addBlock(source, L"DYN");
    addLine(dynamic, KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0));
    // Two entries with different fates: the first makes the block a dynamic one and has to come
    // along, the second must be left behind.
    insExtensionWith(dynamic, {L"ACAD_ENHANCEDBLOCK", L"ACAD_ASSOCNETWORK"});

    KtDbObjectId made;
    ASSERT_EQ(destination->insert(made, L"DYN", L"DYN", source), Tavo::eOk)
            << "a block under its own name";
    KtDbBlockTableRecord *block = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(made, block, KtDb::kForRead), Tavo::eOk);
    const KtDbObjectId extension = block->extensionDictionary();
    // The first item of the returned list is the application name, so the value sits in the one
    // behind it.
    resbuf *trueName = block->xData(L"AcDbDynamicBlockTrueName");
    resbuf *guid = block->xData(L"AcDbDynamicBlockGUID");
    (void)block->close();
    ASSERT_NE(trueName, nullptr);
    ASSERT_NE(trueName->rbnext, nullptr);
    EXPECT_EQ(std::wstring(trueName->rbnext->resval.rstring), L"DYN");
    ASSERT_NE(guid, nullptr);
    ASSERT_NE(guid->rbnext, nullptr);
    // The identifier is new with each run, so the test checks its length and not its text: written
    // out, a GUID takes 36 characters without braces.
    EXPECT_GT(std::wstring(guid->rbnext->resval.rstring).size(), 30u);
    (void)ktutRelRb(trueName);
    (void)ktutRelRb(guid);

    const std::vector<std::wstring> keys = insKeys(extension);
    EXPECT_EQ(std::count(keys.begin(), keys.end(), L"ACAD_ENHANCEDBLOCK"), 1);
    EXPECT_EQ(std::count(keys.begin(), keys.end(), L"ACAD_ASSOCNETWORK"), 0);
    KtDbDictionary *dictionary = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(extension, dictionary, KtDb::kForRead), Tavo::eOk);
    KtDbObjectId preventerId;
    // The entry is an addition of the insert, since the source's extension dictionary was given
    // two other keys.
    EXPECT_EQ(dictionary->getAt(L"AcDbDynamicBlockRoundTripPurgePreventer", preventerId),
              Tavo::eOk);
    (void)dictionary->close();
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, preventerId, KtDb::kForRead), Tavo::eOk);
    // Checked before the next step, which casts the implementation object without a test of its
    // own.
    ASSERT_NE(KtDbDynamicBlockPurgePreventer::cast(object), nullptr);
    // The object has to point to the block in the destination, not to the one it came from.
    EXPECT_EQ(static_cast<KtDbBlockRepresentationDataImpl *>(
                      KtDbSystemInternals::getImpObject(object))
                      ->mBlockId,
              made);
    (void)object->close();

    // A plain block gets none of it.
    addBlock(source, L"PLAIN");
    // The plain block has no extension dictionary, so the marks must be missing. Without this case
    // a mark on every block would go unnoticed.
    ASSERT_EQ(destination->insert(made, L"PLAIN", L"PLAIN", source), Tavo::eOk);
    ASSERT_EQ(ktdbOpenObjectAs(made, block, KtDb::kForRead), Tavo::eOk);
    trueName = block->xData(L"AcDbDynamicBlockTrueName");
    (void)block->close();
    EXPECT_EQ(trueName, nullptr);
    (void)ktutRelRb(trueName);
}

TEST_F(KtDbInsertTest, LayerStatesComeOnlyUnderNewNames)
{
    // Both layer tables keep their states in "ACAD_LAYERSTATES" of their extension dictionary.
    auto statesOf = [](KtDbDatabase *db, std::initializer_list<const wchar_t *> names) {
        KtDbObject *table = nullptr;
        EXPECT_EQ(ktdbOpenKtDbObject(table, db->layerTableId(), KtDb::kForWrite), Tavo::eOk);
        (void)table->createExtensionDictionary();
        const KtDbObjectId extensionId = table->extensionDictionary();
        (void)table->close();
        KtDbDictionary *extension = nullptr;
        EXPECT_EQ(ktdbOpenObjectAs(extensionId, extension, KtDb::kForWrite), Tavo::eOk);
        auto *states = new KtDbDictionary;
        KtDbObjectId statesId;
        EXPECT_EQ(extension->setAt(L"ACAD_LAYERSTATES", states, statesId), Tavo::eOk);
        for (const wchar_t *name : names) {
            auto *state = new KtDbXrecord;
            KtDbObjectId id;
            EXPECT_EQ(states->setAt(name, state, id), Tavo::eOk);
            (void)state->close();
        }
        (void)states->close();
        (void)extension->close();
        return statesId;
    };
    // "Plan" exists in the source alone and "Shared" on both sides: one name to bring over and one
    // to leave as it is.
    statesOf(source, {L"Plan", L"Shared"});
    const KtDbObjectId destinationStates = statesOf(destination, {L"Shared"});
    KtDbObjectId sharedBefore;
    {
        KtDbDictionary *states = nullptr;
        ASSERT_EQ(ktdbOpenObjectAs(destinationStates, states, KtDb::kForRead), Tavo::eOk);
        // The id is kept because the name alone would not show whether the source's state had
        // taken the place of the destination's.
        EXPECT_EQ(states->getAt(L"Shared", sharedBefore), Tavo::eOk);
        (void)states->close();
    }

    addLine(source->currentSpaceId(), KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0));
    // A base point other than the origin, so that a shift by it would be visible in the inserted
    // line.
    ASSERT_EQ(source->setInsbase(KtGePoint3d(10, 20, 0)), Tavo::eOk);
    // Counted before the insert, so the one added line can be told from what the space already
    // held.
    const size_t before = insEntities(destination->currentSpaceId()).size();
    ASSERT_EQ(destination->insert(KtGeMatrix3d::kIdentity, source), Tavo::eOk);

    // "Plan" has been added next to "Shared", and no third or renamed entry has come up.
    EXPECT_EQ(insKeys(destinationStates), (std::vector<std::wstring>{L"Plan", L"Shared"}));
    KtDbDictionary *states = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(destinationStates, states, KtDb::kForRead), Tavo::eOk);
    KtDbObjectId sharedAfter;
    EXPECT_EQ(states->getAt(L"Shared", sharedAfter), Tavo::eOk);
    (void)states->close();
    EXPECT_EQ(sharedAfter, sharedBefore) << "the destination's own state stays";

    // Into model space under the identity the insertion base moves nothing.
    const std::vector<KtDbObjectId> entities = insEntities(destination->currentSpaceId());
    ASSERT_EQ(entities.size(), before + 1);
    // The line started at the origin and still does. With the base point taken off it would start
    // at (-10, -20, 0).
    EXPECT_TRUE(insEnds(entities.back()).first.isEqualTo(KtGePoint3d::kOrigin));
}

// The corpus drawing brought in as a block, once cloning can file objects.
TEST_F(KtDbInsertTest, CorpusDrawingInsertedAsBlock)
{
    // Without the filers there is nothing to clone with, and without the drawing nothing to
    // insert, so the test is skipped in both cases and does not fail.
    if (!KtDbCloneHooks::current().newWblockCloneFiler)
        GTEST_SKIP() << "object cloning has no clone filers installed";
    const std::string path = pvCorpusPath("dwg/libredwg/test__test-data__example_2000.dwg");
    if (!std::ifstream(path).good())
        GTEST_SKIP() << "corpus drawing missing";
    // Built without default contents, since reading the drawing file supplies them.
    KtDbDatabase drawing(false, true);
    ASSERT_EQ(drawing.readDwgFile(pvUtf8ToWide(path.c_str()).c_str()), Tavo::eOk);
    // The expected shift in the block form comes from here: (-10, -20, 0) for each point.
    ASSERT_EQ(drawing.setInsbase(KtGePoint3d(10, 20, 0)), Tavo::eOk);

    // The start of every line of model space, to compare with the block's.
    auto lineStarts = [](KtDbObjectId block) {
        std::multimap<double, KtGePoint3d> starts;
        pvForEachSpaceEntity(block, [&](KtDbEntity *entity) {
            if (auto *line = KtDbLine::cast(entity))
                starts.emplace(line->startPoint().x + 1e3 * line->startPoint().y,
                               line->startPoint());
        });
        return starts;
    };
    const auto original = lineStarts(ktdbGetSymbolSvc()->blockModelSpaceId(&drawing));
    // An empty list would let all comparisons below pass without testing anything.
    ASSERT_FALSE(original.empty());

    // Read before the insert and compared as a whole after it, so a lost or mixed-up attribute
    // shows.
    const auto originalAttributes =
            pvBlockAttributeValues(ktdbGetSymbolSvc()->blockModelSpaceId(&drawing));
    ASSERT_FALSE(originalAttributes.empty());

    KtDbObjectId block;
    ASSERT_EQ(destination->insert(block, L"EX", &drawing), Tavo::eOk);
    ASSERT_FALSE(block.isNull());
    const auto inserted = lineStarts(block);
    ASSERT_EQ(inserted.size(), original.size());
    EXPECT_EQ(pvBlockAttributeValues(block), originalAttributes)
            << "references keep their attributes";
    std::vector<KtGePoint3d> shifted;
    // What the block should hold: the original starts with the base point taken off, so (10, 20,
    // 0) goes to the origin.
    for (const auto &entry : original)
        shifted.push_back(entry.second + KtGeVector3d(-10, -20, 0));
    // Each point is searched for with the tolerance of isEqualTo, not compared by position in the
    // list, because rounding in the shift can change the sort key slightly.
    for (const auto &entry : inserted) {
        bool found = false;
        for (const KtGePoint3d &p : shifted)
            found = found || p.isEqualTo(entry.second);
        EXPECT_TRUE(found) << entry.second.x << ", " << entry.second.y;
    }

    // Every reference inside names a block of the destination.
    KtDbBlockTableRecord *record = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(block, record, KtDb::kForRead), Tavo::eOk);
    KtDbBlockTableRecordIterator *it = nullptr;
    (void)record->newIterator(it);
    int references = 0;
    for (; it && !it->done(); it->step()) {
        KtDbEntity *entity = nullptr;
        if (it->getEntity(entity, KtDb::kForRead) != Tavo::eOk)
            continue;
        if (auto *reference = KtDbBlockReference::cast(entity)) {
            ++references;
            // The block behind the reference has to be a record of the destination and stand in
            // its block table. An id still leading into the drawing would dangle once that
            // database is gone.
            KtDbBlockTableRecord *named = nullptr;
            ASSERT_EQ(ktdbOpenObjectAs(reference->blockTableRecord(), named, KtDb::kForRead),
                      Tavo::eOk);
            EXPECT_EQ(named->database(), destination);
            EXPECT_EQ(named->ownerId(), destination->blockTableId());
            (void)named->close();
        }
        (void)entity->close();
    }
    delete it;
    (void)record->close();
    // Makes sure the loop has met at least one reference, as its checks would otherwise not have
    // run.
    EXPECT_GT(references, 0);

    KtDbObjectId again;
    // The name is taken by now, so this call goes the way of a replacement, with a full drawing as
    // the contents.
    ASSERT_EQ(destination->insert(again, L"EX", &drawing), Tavo::eOk);
    EXPECT_EQ(again, block) << "a second insert keeps the id of the block";
}

} // namespace
