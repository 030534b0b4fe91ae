// Deep clone and wblock clone of objects through the clone filers: the filers' notes and
// translation, the begin, clone, end and abort steps, and the database-reference clones.

#include "KtDbDeepClone.h"

#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbClassDictionary.h"
#include "KtDbCloneHooks.h"
#include "KtDbDatabase.h"
#include "KtDbDeepCloneFiler.h"
#include "KtDbDictionary.h"
#include "KtDbEntity.h"
#include "KtDbEntityImp.h"
#include "KtDbIdMapping.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpDeepCloneFiler.h"
#include "KtDbImpIdMapping.h"
#include "KtDbLayerTable.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbLine.h"
#include "KtDbObjectReactor.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbProxyInfo.h"
#include "KtDbRegAppTable.h"
#include "KtDbRegAppTableRecord.h"
#include "KtDbSystemInternals.h"
#include "KtDbUndeadEntity.h"
#include "KtDbXrecord.h"
#include "KtGeMatrix3d.h"
#include "KtGePoint3d.h"
#include "KtRxClass.h"
#include "KtRxDictionary.h"
#include "KtRxEvent.h"
#include "PvDbListEvent.h"
#include "PvDwgTestSupport.h"
#include "PvException.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// An entity whose record does not read back while told so: its reading throws a status that
// says eOk, or the plain exception of a stream read past its end.
class PvCloneFailingShape : public KtDbEntity
{
    KTRX_DECLARE_CLASS(PvCloneFailingShape)
public:
    // The kind is picked before an operation runs. nothing lets the normal reading go ahead, and
    // the other two values choose which object is thrown in its place.
    enum class Throw { nothing, status, plain };

    // The typed null picks the base constructor that takes a KtDbSystemInternals pointer. The body
    // then attaches the entity implementation itself, built for this very object.
    PvCloneFailingShape() : KtDbEntity(static_cast<KtDbSystemInternals *>(nullptr))
    {
        KtDbSystemInternals::setImpObject(this, new KtDbEntityImp(this));
    }

    // The throw comes before the base class reads anything, so a failing copy has taken no field
    // from the filer. The thrown status is eOk on purpose: an operation that caught it and simply
    // handed the value on would report success for a copy that was never filled.
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override
    {
        if (s_throw == Throw::status)
            throw PvErrorStatus(Tavo::eOk);
        if (s_throw == Throw::plain)
            throw PvException();
        return KtDbEntity::dwgInFields(filer);
    }

    // The setting is static because the failing reads happen in copies the clone code creates
    // itself, which a test has no pointer to. It therefore acts on every shape at once and has to
    // go back to nothing after each run.
    static Throw s_throw;
};

PvCloneFailingShape::Throw PvCloneFailingShape::s_throw = PvCloneFailingShape::Throw::nothing;

namespace {
// This is the factory handed to the class definition below, through which an empty shape can be
// made from the class description alone before its fields are read.
KtRxObject *makePvCloneFailingShape()
{
    return new PvCloneFailingShape;
}
} // namespace

KTRX_DEFINE_CLASS(PvCloneFailingShape, KtDbEntity, L"PvCloneFailingShape", L"AcDbEntity", 25, 0, 0,
                  makePvCloneFailingShape, L"PV_CLONE_FAILING_SHAPE", L"PvCloneTests")

namespace {

// Each notice is written down as one word, so a test can compare both which notices came and in
// which order. Only the three deep clone notices are overridden.
struct DeepCloneEvents : KtRxEventReactor
{
    void beginDeepClone(KtDbDatabase *, KtDbIdMapping &) override { heard.push_back("begin"); }

    void beginDeepCloneXlation(KtDbIdMapping &, Tavo::ErrorStatus *) override
    {
        heard.push_back("xlation");
    }

    void endDeepClone(KtDbIdMapping &) override { heard.push_back("end"); }

    std::vector<std::string> heard;
};

// The fixture gives each test two fresh databases. db is the destination in the wblock tests and
// both source and destination in the deep clone tests, while other mostly serves as the foreign
// source.
class DeepClone : public ::testing::Test
{
protected:
    // The order counts: the runtime comes first, the hooks in force are saved before the clone
    // filers replace them, and the event object is registered before the two databases are made.
    void SetUp() override
    {
        pvDwgTestStartRuntime();
        formerHooks = KtDbCloneHooks::current();
        ktdbInstallCloneFilers(true);
        event.addReactor(&events);
        KtRxEvent::rxInit();
        // Entering the event under this name replaces what lookups of "KtRxEvent" find for the
        // length of the test, which is how notices reach the reactor added above.
        ktrxSysRegistry()->atPut(L"KtRxEvent", &event);
        db = new KtDbDatabase(true, true);
        other = new KtDbDatabase(true, true);
    }

    // The databases go first, while the event and the clone hooks they were made under are still
    // in place. The registry entry must be gone before the fixture ends, because it points at a
    // member of the fixture. The saved hooks are put back last.
    void TearDown() override
    {
        delete other;
        delete db;
        ktrxSysRegistry()->remove(L"KtRxEvent");
        KtDbCloneHooks::install(&formerHooks);
    }

    static KtDbObjectId modelSpace(KtDbDatabase *in)
    {
        return KtDbImpDatabase::of(in)->headerVar().modelSpace();
    }

    // The line always runs from (0,0,0) to (1,2,0), so a test can recognise a clone by its end
    // point. A null layer leaves the line's layer alone. Line and block are both closed before
    // returning, which lets the clone code open them in whatever mode it needs.
    static KtDbObjectId addLine(KtDbDatabase *in, KtDbObjectId layer = KtDbObjectId())
    {
        KtDbObject *object = nullptr;
        EXPECT_EQ(ktdbOpenKtDbObject(object, modelSpace(in), KtDb::kForWrite), Tavo::eOk);
        auto *line = new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 2, 0));
        KtDbObjectId id;
        EXPECT_EQ(KtDbBlockTableRecord::cast(object)->appendKtDbEntity(id, line), Tavo::eOk);
        // The layer is set after the append, when the line already belongs to the database whose
        // layer id is being given.
        if (!layer.isNull())
            EXPECT_EQ(line->setLayer(layer), Tavo::eOk);
        (void)line->close();
        (void)object->close();
        return id;
    }

    // An xrecord set under key in the named-object dictionary of in.
    static KtDbObjectId addNamedEntry(KtDbDatabase *in, const wchar_t *key)
    {
        KtDbDictionary *nod = nullptr;
        EXPECT_EQ(in->getNamedObjectsDictionary(nod, KtDb::kForWrite), Tavo::eOk);
        auto *record = new KtDbXrecord;
        KtDbObjectId id;
        EXPECT_EQ(nod->setAt(key, record, id), Tavo::eOk);
        (void)record->close();
        (void)nod->close();
        return id;
    }

    // Finds the layer or makes it, so a second call with the same name returns the same id. Tests
    // rely on that to ask for a source layer again without keeping its id. The table is opened for
    // write because a missing name is added to it.
    static KtDbObjectId layerNamed(KtDbDatabase *in, const wchar_t *name)
    {
        KtDbLayerTable *table = nullptr;
        EXPECT_EQ(in->getLayerTable(table, KtDb::kForWrite), Tavo::eOk);
        KtDbObjectId id;
        if (table->getAt(name, id) != Tavo::eOk) {
            auto *record = new KtDbLayerTableRecord;
            record->setName(name);
            EXPECT_EQ(table->add(id, record), Tavo::eOk);
            (void)record->close();
        }
        (void)table->close();
        return id;
    }

    // The status of compute is dropped and the pair starts with a null value, so a key that is not
    // in the mapping and a key mapped to nothing both come back as a null id.
    static KtDbObjectId valueOf(const KtDbIdMapping &map, KtDbObjectId key)
    {
        KtDbIdPair pair(key, KtDbObjectId(), false);
        (void)map.compute(pair);
        return pair.value();
    }

    KtDbCloneHooks formerHooks;
    PvDbListEvent event;
    DeepCloneEvents events;
    KtDbDatabase *db = nullptr;
    KtDbDatabase *other = nullptr;
};

} // namespace

TEST_F(DeepClone, FilersNoteMarkAndTranslate)
{
    const KtDbObjectId a = addLine(db);
    const KtDbObjectId b = addLine(db);
    const KtDbObjectId h = addLine(db);
    const KtDbObjectId foreign = addLine(other);

    // The wblock filer walks hard pointers and hard ownership, in filing order, and marks every
    // owned id owner-translated in the mapping in use; no "more" answer looks ahead.
    KtDbIdMapping map;
    // The destination is other, while the ids filed below belong to db, so none of them can
    // already stand for an object of the destination.
    ASSERT_EQ(map.setDestDb(other), Tavo::eOk);
    KtDbWblockCloneFiler wblock;
    KtDbSystemInternals::getImpCloneFiler(&wblock)->setIdMapping(&map);
    // Three kinds of reference are written, two owning and one pointing. Soft ownership of a is
    // enough to mark it in the mapping, yet a is missing from the hard list checked further down,
    // which holds only h and b.
    EXPECT_EQ(wblock.writeSoftOwnershipId(a), Tavo::eOk);
    EXPECT_EQ(wblock.writeHardPointerId(h), Tavo::eOk);
    EXPECT_EQ(wblock.writeHardOwnershipId(b), Tavo::eOk);
    EXPECT_FALSE(wblock.moreHardObjects());
    for (KtDbObjectId owned : {a, b}) {
        // The query pair starts as cloned and not owner-translated, the opposite of what is
        // expected, so the flags checked below can only have come from the mapping.
        KtDbIdPair pair(owned, KtDbObjectId(), true, true, false);
        ASSERT_TRUE(map.compute(pair));
        EXPECT_TRUE(pair.isOwnerXlated());
        EXPECT_FALSE(pair.isCloned());
        EXPECT_TRUE(pair.value().isNull()) << "not of the destination";
    }
    std::vector<KtDbObjectId> hard;
    KtDbObjectId id;
    // Each call hands out the next noted id and answers false once the list is used up. The order
    // is that of the writes, h before b.
    while (wblock.getNextHardObject(id))
        hard.push_back(id);
    EXPECT_EQ(hard, (std::vector<KtDbObjectId>{h, b}));

    // Translation: a mapped id reads as its value, an unmapped one of the filer's database
    // stays, one of another database becomes null.
    KtDbIdMapping xmap;
    (void)xmap.assign(KtDbIdPair(a, b, true));
    // The only pair in this mapping leads from a to b. The filer also needs its own database set,
    // since that is what decides whether an unmapped id is kept or dropped.
    KtDbXlateFilerImp xlate(&xmap);
    xlate.setDatabase(db);
    EXPECT_EQ(xlate.filerType(), KtDb::kIdXlateFiler);
    EXPECT_FALSE(xlate.usesReferences());
    KtDbObjectId none;
    // The copy filer's write is named outright, so the ids go in by that version whatever the
    // translating filer overrides. The four cases are a mapped id, an unmapped id of db, an id of
    // the other database and a null id.
    for (KtDbObjectId written : {a, h, foreign, none})
        EXPECT_EQ(xlate.KtDbDwgCopyFiler::writeHardPointerId(written), Tavo::eOk);
    (void)xlate.seek(0, 0);
    std::vector<KtDbObjectId> read;
    // The ids went in as hard pointers and are read as soft ones: the read does not depend on the
    // kind they were written as. In turn a gives b, h stays h, and the foreign and null ids both
    // give null.
    for (int i = 0; i < 4; ++i) {
        KtDbSoftPointerId soft;
        EXPECT_EQ(xlate.readSoftPointerId(&soft), Tavo::eOk);
        read.push_back(soft);
    }
    EXPECT_EQ(read, (std::vector<KtDbObjectId>{b, h, KtDbObjectId(), KtDbObjectId()}));

    // An object whose ids are not in flux is left as it is.
    KtDbObject *line = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(line, a, KtDb::kForRead), Tavo::eOk);
    // The owner is now mapped to null as a trap. Had the call below translated this line, its
    // owner would have become null and the comparison after it would fail.
    const KtDbObjectId ownerBefore = line->ownerId();
    (void)line->close();
    (void)xmap.assign(KtDbIdPair(ownerBefore, KtDbObjectId(), true));
    xlate.translateObjectIds(line);
    ASSERT_EQ(ktdbOpenKtDbObject(line, a, KtDb::kForRead), Tavo::eOk);
    EXPECT_EQ(line->ownerId(), ownerBefore);
    (void)line->close();
}

// The blob is one sequential stream: after going back to the start, everything has to be read in
// the order and in the counts it was written, here three points, two doubles and one id.
TEST_F(DeepClone, BlobCarriesArraysAndIds)
{
    const KtDbObjectId line = addLine(db);
    KtDbBlob blob(64);
    const KtGePoint3d points[3] = {{1, 2, 3}, {4, 5, 6}, {-7, 0.5, 1e6}};
    const double values[2] = {0.25, -3.0};
    ASSERT_EQ(blob.wrPoints3d(points, 3), Tavo::eOk);
    ASSERT_EQ(blob.wrDoubles(values, 2), Tavo::eOk);
    ASSERT_EQ(blob.wrObjectId(line), Tavo::eOk);
    // The length is checked before the position goes back to the start. The end test after that
    // must answer false, since all the written data lies ahead again.
    EXPECT_GT(blob.length(), 0);
    (void)blob.seek(0, 0);
    EXPECT_FALSE(blob.isEof());
    KtGePoint3d back[3];
    double valuesBack[2] = {};
    ASSERT_EQ(blob.rdPoints3d(back, 3), Tavo::eOk);
    ASSERT_EQ(blob.rdDoubles(valuesBack, 2), Tavo::eOk);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(back[i].isEqualTo(points[i])) << i;
    EXPECT_EQ(valuesBack[1], -3.0);
    EXPECT_EQ(blob.rdObjectId(), line);
    EXPECT_TRUE(blob.isEof());
    // Reading past the end is no error the caller has to catch: the id simply comes back null.
    EXPECT_TRUE(blob.rdObjectId().isNull()) << "nothing left to read";
    EXPECT_EQ(KtDbBlob::desc()->myParent(), KtDbDwgCopyFiler::desc());
}

TEST_F(DeepClone, RefusalsComeBeforeAnyOpen)
{
    KtDbIdMapping map;
    KtArray<KtDbObjectId> ids;
    ids.append(addLine(db));
    // Two refusals on the owner argument: a null owner, and an owner living in a database other
    // than the one the call is made on. The checks below show that neither fired an event, marked
    // the mapping as cloning or put a pair in it.
    EXPECT_EQ(db->deepCloneObjects(ids, KtDbObjectId(), map), Tavo::eOwnerNotSet);
    EXPECT_EQ(db->deepCloneObjects(ids, modelSpace(other), map), Tavo::eWrongDatabase);
    EXPECT_TRUE(events.heard.empty());
    EXPECT_FALSE(KtDbSystemInternals::getImpIdMapping(&map)->isCloning());
    EXPECT_EQ(KtDbSystemInternals::getImpIdMapping(&map)->numIds(), 0);

    // A symbol table record is no owner for clones.
    EXPECT_EQ(db->deepCloneObjects(ids, db->layerZero(), map), Tavo::eInvalidOwnerObject);

    KtDbImpDatabase *imp = KtDbImpDatabase::of(db);
    // A mapping can be begun once. After the first begin has taken it, both the deep and the
    // wblock begin answer eInvalidIdMap, so a second operation needs a mapping of its own.
    EXPECT_EQ(imp->beginDeepClone(map, db, db), Tavo::eOk);
    EXPECT_EQ(imp->beginDeepClone(map, db, db), Tavo::eInvalidIdMap);
    EXPECT_EQ(imp->beginWblockClone(map, db, db), Tavo::eInvalidIdMap);
}

TEST_F(DeepClone, EmptyListFiresBeginTranslationAndEnd)
{
    KtDbIdMapping map;
    // An empty list is not a shortcut: the whole sequence of steps still runs, and the mapping
    // comes out with its destination and context filled in although nothing was cloned.
    EXPECT_EQ(db->deepCloneObjects(KtArray<KtDbObjectId>(), modelSpace(db), map), Tavo::eOk);
    EXPECT_EQ(events.heard, (std::vector<std::string>{"begin", "xlation", "end"}));
    KtDbDatabase *dest = nullptr;
    EXPECT_EQ(map.destDb(dest), Tavo::eOk);
    EXPECT_EQ(dest, db);
    EXPECT_EQ(map.deepCloneContext(), 8);
    EXPECT_TRUE(KtDbSystemInternals::getImpIdMapping(&map)->isCloning()) << "end leaves it set";
}

// The same call serves two kinds of owner. A block takes the clone as a plain entity, while a
// dictionary needs a key for it, which the clone code has to make up.
TEST_F(DeepClone, DeepCloneIntoBlockAndDictionary)
{
    const KtDbObjectId line = addLine(db);
    KtDbIdMapping map;
    KtArray<KtDbObjectId> ids;
    ids.append(line);
    ASSERT_EQ(db->deepCloneObjects(ids, modelSpace(db), map), Tavo::eOk);
    const KtDbObjectId clone = valueOf(map, line);
    ASSERT_FALSE(clone.isNull());
    EXPECT_NE(clone, line);
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, clone, KtDb::kForRead), Tavo::eOk);
    EXPECT_EQ(object->ownerId(), modelSpace(db));
    // A clone's ids are in flux from its making until its references are translated, so a false
    // answer here shows that the operation carried the translation through.
    EXPECT_FALSE(object->isKtDbObjectIdsInFlux());
    EXPECT_TRUE(KtDbLine::cast(object)->endPoint().isEqualTo(KtGePoint3d(1, 2, 0)));
    (void)object->close();

    // Into a dictionary: each primary clone under an anonymous key.
    const KtDbObjectId record = addNamedEntry(db, L"SOURCE");
    // The target dictionary is placed in the named-object dictionary and both are closed before
    // the clone runs, so that the operation can open the owner itself.
    auto *dictionary = new KtDbDictionary;
    KtDbDictionary *nod = nullptr;
    ASSERT_EQ(db->getNamedObjectsDictionary(nod, KtDb::kForWrite), Tavo::eOk);
    KtDbObjectId dictionaryId;
    ASSERT_EQ(nod->setAt(L"TARGET", dictionary, dictionaryId), Tavo::eOk);
    (void)dictionary->close();
    (void)nod->close();
    // A second mapping is needed because a finished deep clone leaves the first one marked as
    // cloning, and another begin on it would be refused.
    KtDbIdMapping second;
    KtArray<KtDbObjectId> records;
    records.append(record);
    ASSERT_EQ(db->deepCloneObjects(records, dictionaryId, second), Tavo::eOk);
    const KtDbObjectId recordClone = valueOf(second, record);
    ASSERT_EQ(ktdbOpenKtDbObject(object, dictionaryId, KtDb::kForRead), Tavo::eOk);
    KtString name;
    // The search goes from the id to its key, since the caller is never told which key was chosen.
    // Only the leading star is checked; the rest of the name is left open.
    ASSERT_EQ(KtDbDictionary::cast(object)->nameAt(recordClone, name), Tavo::eOk);
    EXPECT_EQ(name.kwszPtr()[0], L'*');
    (void)object->close();
}

TEST_F(DeepClone, WblockMapsLayerZeroAndKeepsClonedLayers)
{
    // Two lines for the two ways a layer comes over: layer zero exists in every new database and
    // maps to the destination's own, while WALLS exists only in the source and has to be cloned.
    const KtDbObjectId onZero = addLine(other, other->layerZero());
    const KtDbObjectId onOwn = addLine(other, layerNamed(other, L"WALLS"));
    KtDbIdMapping map;
    KtArray<KtDbObjectId> ids;
    ids.append(onZero);
    ids.append(onOwn);
    ASSERT_EQ(db->wblockCloneObjects(ids, modelSpace(db), map, KtDb::kDrcIgnore), Tavo::eOk);
    // A finished wblock clone clears the cloning mark, unlike a finished deep clone, which leaves
    // it set.
    EXPECT_FALSE(KtDbSystemInternals::getImpIdMapping(&map)->isCloning());
    EXPECT_EQ(map.deepCloneContext(), 11);

    KtDbEntity *entity = nullptr;
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, valueOf(map, onZero), KtDb::kForRead), Tavo::eOk);
    entity = KtDbEntity::cast(object);
    EXPECT_EQ(entity->layerId(), db->layerZero());
    EXPECT_EQ(entity->ownerId(), modelSpace(db));
    (void)object->close();

    ASSERT_EQ(ktdbOpenKtDbObject(object, valueOf(map, onOwn), KtDb::kForRead), Tavo::eOk);
    entity = KtDbEntity::cast(object);
    const KtDbObjectId layer = entity->layerId();
    (void)object->close();
    EXPECT_EQ(layer.database(), db) << "no reference is left into the source";
    EXPECT_NE(layer, db->layerZero());
    // Asking for WALLS in the source again returns the id of the existing layer, which is the key
    // of the pair. The line's layer must be the very object that pair leads to, not merely some
    // layer of the same name.
    EXPECT_EQ(layer, valueOf(map, layerNamed(other, L"WALLS")));
}

TEST_F(DeepClone, WblockOnCloningMappingWithOtherRuleElsewhereErasesTheClones)
{
    const KtDbObjectId line = addLine(other);
    KtDbIdMapping map;
    KtArray<KtDbObjectId> ids;
    ids.append(line);
    // The trailing true puts off the end of the operation, so the mapping stays in the cloning
    // state and a later call can go on with it.
    ASSERT_EQ(db->wblockCloneObjects(ids, modelSpace(db), map, KtDb::kDrcIgnore, true), Tavo::eOk);
    const KtDbObjectId clone = valueOf(map, line);
    ASSERT_FALSE(clone.isNull());
    KtDbDatabase *third = new KtDbDatabase(true, true);
    // The second call differs from the open operation in both its destination and its rule for
    // duplicates. It is refused as a whole, and the refusal also undoes what the first call had
    // made in db.
    EXPECT_EQ(third->wblockCloneObjects(ids, modelSpace(third), map, KtDb::kDrcReplace),
              Tavo::eInvalidInput);
    EXPECT_TRUE(clone.isErased());
    // The teardown knows only db and other, so this database is deleted here.
    delete third;
}

// The name STYLES is taken in db beforehand, so the first clone gets $0$STYLES. In the second
// round that name is taken too, and the counter moves on to $1$STYLES.
TEST_F(DeepClone, MangledNamesCountFromZero)
{
    const KtDbObjectId source = addNamedEntry(other, L"STYLES");
    addNamedEntry(db, L"STYLES");
    // The owner passed is the layer table, yet the record comes from the source's named-object
    // dictionary, and its clone is looked for in the same dictionary of db.
    KtDbObjectId layerTable = KtDbImpDatabase::of(db)->layerTableId();
    std::vector<std::wstring> expected{L"$0$STYLES", L"$1$STYLES"};
    for (const std::wstring &name : expected) {
        // Each round has a fresh mapping. With the old one the source would already have a clone,
        // and no second name would be needed.
        KtDbIdMapping map;
        KtArray<KtDbObjectId> ids;
        ids.append(source);
        ASSERT_EQ(db->wblockCloneObjects(ids, layerTable, map, KtDb::kDrcMangleName), Tavo::eOk);
        KtDbObjectId entry;
        EXPECT_EQ(db->getIdFromNamedObjectsDictionary(name.c_str(), entry), Tavo::eOk) << name;
        EXPECT_EQ(entry, valueOf(map, source));
    }
}

TEST_F(DeepClone, CloneIfNotClonedAndDatabaseReferences)
{
    KtDbIdMapping map;
    ASSERT_EQ(map.setDestDb(db), Tavo::eOk);
    const KtDbObjectId layer = layerNamed(other, L"DOORS");
    const KtDbObjectId stand = layerNamed(db, L"STANDIN");
    (void)map.assign(KtDbIdPair(layer, stand, false));
    KtDbObjectId result;
    EXPECT_EQ(cloneIfNotCloned(db, result, map, layer), Tavo::eOk);
    EXPECT_EQ(result, stand);
    EXPECT_EQ(KtDbSystemInternals::getImpIdMapping(&map)->numIds(), 1) << "nothing cloned again";

    // A null reference: the implementation form refuses it, the facade form passes.
    KtDbImpDatabase *from = KtDbImpDatabase::of(other);
    KtDbImpDatabase *to = KtDbImpDatabase::of(db);
    // Mind the order of the arguments: this form takes the destination first and the source after
    // the mapping, while the facade form takes the source first. The setter is null in both calls.
    EXPECT_EQ(xlateImpDatabaseReference(to, nullptr, map, from,
                                        &KtDbImpDatabase::dataLinkDictionaryId),
              Tavo::eNullObjectId);
    EXPECT_EQ(xlateDatabaseReference(other, db, nullptr, map, &KtDbDatabase::xrefBlockId),
              Tavo::eOk);

    // A referenced layer comes over and the setter gets its clone.
    ASSERT_EQ(other->setClayer(layer), Tavo::eOk);
    EXPECT_EQ(
            xlateDatabaseReference(other, db, &KtDbDatabase::setClayer, map, &KtDbDatabase::clayer),
            Tavo::eOk);
    EXPECT_EQ(db->clayer(), stand);
}

// A reference to an erased object used to end the whole clone with eWasErased: the wblock of a
// drawing whose viewport record led through a kept object to an erased one prepared no database.
TEST_F(DeepClone, ErasedReferencedObjectsAreLeftOutNotFatal)
{
    // The layer is erased only after the line has been put on it, so the line goes into the clone
    // still holding a reference to an erased object.
    const KtDbObjectId walls = layerNamed(other, L"WALLS");
    const KtDbObjectId line = addLine(other, walls);
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, walls, KtDb::kForWrite), Tavo::eOk);
    ASSERT_EQ(object->erase(true), Tavo::eOk);
    (void)object->close();

    KtDbIdMapping map;
    KtArray<KtDbObjectId> ids;
    ids.append(line);
    ASSERT_EQ(db->wblockCloneObjects(ids, modelSpace(db), map, KtDb::kDrcIgnore), Tavo::eOk);
    const KtDbObjectId clone = valueOf(map, line);
    ASSERT_FALSE(clone.isNull());
    ASSERT_EQ(ktdbOpenKtDbObject(object, clone, KtDb::kForRead), Tavo::eOk);
    EXPECT_EQ(object->ownerId(), modelSpace(db));
    // The check rules out only the source database. It does not fix which layer the clone ends up
    // with.
    EXPECT_NE(KtDbEntity::cast(object)->layerId().database(), other) << "nothing left in source";
    (void)object->close();
    EXPECT_TRUE(valueOf(map, walls).isNull()) << "the erased layer is not cloned";
}

// A placeholder kept its class, data and graphics only in drawing files: a clone was an empty
// placeholder of no class, which a DXF save wrote with class number 65535 and no reader took.
TEST_F(DeepClone, PlaceholdersCloneWithTheirClassDataGraphicsAndReferences)
{
    // Classes are kept per database, so a class number means something only together with its own
    // dictionary. This is why the checks below compare classes by name and look the number up
    // again in db.
    KtDbClassDictionaryEx *sourceClasses = KtDbImpDatabase::of(other)->classDictionary();
    ASSERT_NE(sourceClasses, nullptr);
    // The new class takes the number after the last one in use in other. Nothing makes the same
    // number free in db, or gives it the same meaning there.
    KtDbProxyClass *custom = sourceClasses->addClass(
            static_cast<unsigned short>(sourceClasses->lastClassId() + 1), L"PvTestWidget",
            L"PVTESTWIDGET", L"PvTest", 1, true, true, 27, 0, false);
    ASSERT_NE(custom, nullptr);
    const KtDbObjectId walls = layerNamed(other, L"WALLS");
    const std::vector<unsigned char> graphics = {12, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4};

    struct Case
    {
        const char *what;
        KtDbProxyClass *record;
        std::uint32_t number;
    };

    // One class is found under the same fixed number in any drawing, the other was just added to
    // this one. For the added class the number is asked of the dictionary, not worked out again.
    const Case cases[] = {
            {"a fixed class (attribute)", sourceClasses->getProxyClassAtClassId(2), 2},
            {"a class of the drawing", custom, sourceClasses->getClassIdByProxyClass(custom)}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.record, nullptr);
        auto *placeholder = new KtDbUndeadEntity;
        // info refers into the placeholder itself, so filling it here fills the object before it
        // is appended.
        KtDbProxyInfo &info = placeholder->proxyInfo();
        info.setOriginalClass(c.record);
        info.setOriginalClassNumber(c.number);
        info.setDrawingFormat(KtDb::kDwgAC1018, KtDb::kMaintenanceReleaseCurrent);
        // 19 bits are two whole bytes and 3 bits of the third. A clone that kept only the byte
        // count would come out with 24, which the check on bitCount would catch.
        info.data().bytes = {0xAB, 0xCD, 0xE0};
        info.data().bitCount = 19;
        info.stringData().bytes = {0x41};
        info.stringData().bitCount = 8;
        KtDbProxyInfo::Reference layerRef;
        layerRef.id = walls;
        // The reference is a hard pointer, the kind a wblock clone follows, so the layer has to
        // come along with the placeholder.
        layerRef.type = KtDb::kHardPointerRef;
        info.references().push_back(layerRef);
        placeholder->setGraphicsData(graphics);
        KtDbObject *space = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(space, modelSpace(other), KtDb::kForWrite), Tavo::eOk);
        KtDbObjectId id;
        ASSERT_EQ(KtDbBlockTableRecord::cast(space)->appendKtDbEntity(id, placeholder), Tavo::eOk);
        (void)placeholder->close();
        (void)space->close();

        // In the second round db already holds WALLS from the first, and the source layer may lead
        // to that record. The expected id is therefore read from this round's mapping.
        KtDbIdMapping map;
        KtArray<KtDbObjectId> ids;
        ids.append(id);
        ASSERT_EQ(db->wblockCloneObjects(ids, modelSpace(db), map, KtDb::kDrcIgnore), Tavo::eOk);
        const KtDbObjectId cloneId = valueOf(map, id);
        KtDbObject *object = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(object, cloneId, KtDb::kForRead), Tavo::eOk);
        auto *clone = KtDbUndeadEntity::cast(object);
        ASSERT_NE(clone, nullptr);
        const KtDbProxyInfo &copied = clone->proxyInfo();
        KtDbClassDictionaryEx *classes = KtDbImpDatabase::of(db)->classDictionary();
        ASSERT_NE(copied.originalClass(), nullptr);
        EXPECT_STREQ(copied.originalClass()->m_pClassName, c.record->m_pClassName);
        EXPECT_EQ(classes->getClassIdByProxyClass(copied.originalClass()),
                  copied.originalClassNumber())
                << "the number is the one of the clone's drawing";
        EXPECT_EQ(copied.rawDrawingFormat(), info.rawDrawingFormat());
        EXPECT_EQ(copied.data().bytes, info.data().bytes);
        EXPECT_EQ(copied.data().bitCount, 19u);
        EXPECT_EQ(copied.stringData().bytes, info.stringData().bytes);
        EXPECT_EQ(clone->graphicsData(), graphics);
        ASSERT_EQ(copied.references().size(), 1u);
        EXPECT_EQ(copied.references()[0].type, KtDb::kHardPointerRef);
        EXPECT_EQ(copied.references()[0].id, valueOf(map, walls))
                << "the layer it points to came along and the reference was translated";
        EXPECT_EQ(copied.references()[0].id.database(), db);
        (void)object->close();
    }
}

namespace {

// A mapping from other into db as insert and wblock use it, cloning, with the tables premapped.
void dcTestMapping(KtDbIdMapping &map, KtDbDatabase *origin, KtDbDatabase *destination,
                   KtDb::DeepCloneType context, KtDb::DuplicateRecordCloning rule)
{
    // This sets by hand the state that a begin step would leave, without running one, so that a
    // test can call the single steps after it in an order of its own.
    KtDbImpIdMapping *imp = KtDbSystemInternals::getImpIdMapping(&map);
    imp->setOrigDb(origin);
    imp->setDeepCloneContext(context);
    imp->setDuplicateRecordCloning(rule);
    imp->setIsCloning(true);
    ASSERT_EQ(map.setDestDb(destination), Tavo::eOk);
    KtDbImpDatabase *from = KtDbImpDatabase::of(origin);
    KtDbImpDatabase *to = KtDbImpDatabase::of(destination);
    // These pairs tell owner translation where a clone belongs: a layer cloned from the origin
    // goes into the destination's layer table because the two tables are paired here. They are
    // entered as not cloned, since both sides existed before.
    const std::pair<KtDbObjectId, KtDbObjectId> premapped[] = {
            {from->layerTableId(), to->layerTableId()},
            {from->linetypeTableId(), to->linetypeTableId()},
            {from->materialDictionaryId(), to->materialDictionaryId()},
            {from->headerVar().modelSpace(), to->headerVar().modelSpace()}};
    for (const auto &p : premapped)
        ASSERT_EQ(map.assign(KtDbIdPair(p.first, p.second, false)), Tavo::eOk);
}

// The clone of source made with the destination database as owner.
KtDbObjectId dcWblockIntoDatabase(KtDbObjectId source, KtDbDatabase *destination,
                                  KtDbIdMapping &map)
{
    KtDbObject *object = nullptr;
    EXPECT_EQ(ktdbOpenKtDbObject(object, source, KtDb::kForRead), Tavo::eOk);
    KtDbObject *clone = nullptr;
    // The clone is returned open, so its id is taken first and then it is closed. When no clone is
    // made the status can still be eOk, which is why the pointer is tested separately and a null
    // id returned.
    EXPECT_EQ(object->wblockClone(destination, clone, map, false), Tavo::eOk);
    (void)object->close();
    if (!clone)
        return KtDbObjectId();
    const KtDbObjectId id = clone->objectId();
    (void)clone->close();
    return id;
}

} // namespace

// Owner translation: a clone goes into its owner's clone; one whose owner keeps an existing record
// of its name is set aside and its pair leads to that record; translation then gives every
// reference the mapped object, and the set-aside clone is erased.
TEST_F(DeepClone, OwnerTranslationAppendsOrSetsAsideAndTranslationFollowsTheMapping)
{
    const KtDbObjectId walls = layerNamed(other, L"WALLS");
    const KtDbObjectId doors = layerNamed(other, L"DOORS");
    const KtDbObjectId line = addLine(other, walls);
    KtDbIdMapping map;
    dcTestMapping(map, other, db, KtDb::kDcInsert, KtDb::kDrcIgnore);

    const KtDbObjectId wallsClone = dcWblockIntoDatabase(walls, db, map);
    const KtDbObjectId doorsClone = dcWblockIntoDatabase(doors, db, map);
    ASSERT_FALSE(wallsClone.isNull());
    ASSERT_FALSE(doorsClone.isNull());
    // This pair is used for two queries, one before and one after the owners are translated. Each
    // compute overwrites its value and flags.
    KtDbIdPair pair(walls, KtDbObjectId(), false);
    ASSERT_TRUE(map.compute(pair));
    EXPECT_TRUE(pair.isCloned());
    EXPECT_FALSE(pair.isOwnerXlated()) << "a clone given the database as owner has no owner yet";
    // The destination gains a layer of the clone's name before the owners are translated.
    const KtDbObjectId existing = layerNamed(db, L"WALLS");

    PvVector<KtDbObject *> setAside;
    // Clones that found no place in their owner are handed back through the vector as open
    // pointers, so their ids can still be asked for here.
    xlateOwners(map, &setAside);
    std::vector<KtDbObjectId> setAsideIds;
    for (int i = 0; i < setAside.length(); ++i)
        setAsideIds.push_back(setAside[i]->objectId());
    // Besides the layer, the clone of the linetype the layers use meets the destination's own.
    EXPECT_NE(std::find(setAsideIds.begin(), setAsideIds.end(), wallsClone), setAsideIds.end());
    EXPECT_EQ(std::find(setAsideIds.begin(), setAsideIds.end(), doorsClone), setAsideIds.end());
    ASSERT_TRUE(map.compute(pair));
    EXPECT_EQ(pair.value(), existing) << "the pair leads to the record the table kept";
    // The two flags tell the cases apart: WALLS now leads to a record that was there already, so
    // it no longer counts as cloned, while DOORS below keeps its clone and has both flags set.
    EXPECT_FALSE(pair.isCloned());
    EXPECT_TRUE(pair.isOwnerXlated());
    KtDbIdPair doorsPair(doors, KtDbObjectId(), false);
    ASSERT_TRUE(map.compute(doorsPair));
    EXPECT_EQ(doorsPair.value(), doorsClone);
    EXPECT_TRUE(doorsPair.isCloned() && doorsPair.isOwnerXlated());
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, doorsClone, KtDb::kForRead), Tavo::eOk);
    EXPECT_EQ(object->ownerId(), KtDbImpDatabase::of(db)->layerTableId());
    (void)object->close();
    KtDbLayerTable *layers = nullptr;
    ASSERT_EQ(db->getLayerTable(layers, KtDb::kForRead), Tavo::eOk);
    KtDbObjectId listed;
    // The table is also searched by name, which shows that DOORS was really entered under its key
    // and did not just get its owner id set, and that WALLS still finds the older record.
    EXPECT_EQ(layers->getAt(L"DOORS", listed), Tavo::eOk);
    EXPECT_EQ(listed, doorsClone);
    EXPECT_EQ(layers->getAt(L"WALLS", listed), Tavo::eOk);
    EXPECT_EQ(listed, existing);
    (void)layers->close();

    // A line cloned now points at the source layer until the translation maps it.
    const KtDbObjectId lineClone = dcWblockIntoDatabase(line, db, map);
    ASSERT_FALSE(lineClone.isNull());
    KtDbXlateFilerImp filer(4096, 2048);
    // The source layer is the key, and its pair was turned to the existing record above. The line
    // therefore lands on that record and not on the clone that was set aside.
    filer.translateIds(map);
    ASSERT_EQ(ktdbOpenKtDbObject(object, lineClone, KtDb::kForRead), Tavo::eOk);
    EXPECT_EQ(KtDbEntity::cast(object)->layerId(), existing);
    EXPECT_FALSE(KtDbSystemInternals::getImpObject(object)->isKtDbObjectIdsInFlux());
    (void)object->close();
}

// xlateObjects: owners translated, every cloned pair translated, the set-aside clone erased for
// good, without an erase notice to its reactors.
TEST_F(DeepClone, TranslationOfObjectsErasesWhatWasSetAside)
{
    struct ErasedHeard : KtDbObjectReactor
    {
        // Only an erase is counted; an undone erase would add nothing.
        void erased(const KtDbObject *, bool erasing) override { heard += erasing ? 1 : 0; }

        int heard = 0;
    } reactor;

    const KtDbObjectId walls = layerNamed(other, L"WALLS");
    const KtDbObjectId line = addLine(other, walls);
    KtDbIdMapping map;
    dcTestMapping(map, other, db, KtDb::kDcInsert, KtDb::kDrcIgnore);
    const KtDbObjectId wallsClone = dcWblockIntoDatabase(walls, db, map);
    // The clash is set up by order: the clone of WALLS is made while db has no such layer, and
    // then db gets one. The owner translation inside xlateObjects finds the name taken and sets
    // the clone aside.
    const KtDbObjectId existing = layerNamed(db, L"WALLS");
    const KtDbObjectId lineClone = dcWblockIntoDatabase(line, db, map);
    KtDbObject *clone = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(clone, wallsClone, KtDb::kForRead), Tavo::eOk);
    clone->addReactor(&reactor);
    (void)clone->close();

    xlateObjects(map);
    EXPECT_EQ(reactor.heard, 0) << "a dropped clone is no erase anyone hears of";
    EXPECT_TRUE(wallsClone.isErased());
    KtDbObject *object = nullptr;
    EXPECT_EQ(ktdbOpenKtDbObject(object, wallsClone, KtDb::kForRead), Tavo::eWasErased);
    ASSERT_EQ(ktdbOpenKtDbObject(object, lineClone, KtDb::kForRead), Tavo::eOk);
    EXPECT_EQ(KtDbEntity::cast(object)->layerId(), existing);
    (void)object->close();
    // The last argument allows opening an erased object, which the plain open above refused. The
    // reactor is a local variable, so it has to be taken off the clone before the test returns, or
    // the clone would keep a pointer to a dead object.
    ASSERT_EQ(ktdbOpenKtDbObject(clone, wallsClone, KtDb::kForRead, true), Tavo::eOk);
    clone->removeReactor(&reactor);
    (void)clone->close();
}

// The header's references to hard-pointed objects clone them into the destination; a soft
// pointer is written but not followed.
TEST_F(DeepClone, DefaultProcessingClonesWhatTheFilingPointsToHard)
{
    const KtDbObjectId walls = layerNamed(other, L"WALLS");
    const KtDbObjectId doors = layerNamed(other, L"DOORS");
    KtDbIdMapping map;
    dcTestMapping(map, other, db, KtDb::kDcWblock, KtDb::kDrcReplace);
    KtDbWblockCloneFiler filer;
    // The cast is unchecked and rests on the filer above being a wblock filer. A null pointer
    // stays null through it, so the assertion below still works.
    auto *imp =
            static_cast<KtDbWblockCloneFilerImp *>(KtDbSystemInternals::getImpCloneFiler(&filer));
    ASSERT_NE(imp, nullptr);
    // The mapping has to be set before anything is filed, because the filer's writes put notes
    // into it.
    imp->setIdMapping(&map);
    ASSERT_EQ(filer.writeHardPointerId(KtDbHardPointerId(walls)), Tavo::eOk);
    ASSERT_EQ(filer.writeSoftPointerId(KtDbSoftPointerId(doors)), Tavo::eOk);
    // No object is cloned by name here. The two ids written above are all the filer holds, and of
    // these only the hard pointer to WALLS is followed.
    EXPECT_EQ(imp->defaultProcessReferences(map), Tavo::eOk);
    const KtDbObjectId clone = valueOf(map, walls);
    ASSERT_FALSE(clone.isNull());
    EXPECT_EQ(clone.database(), db);
    KtDbIdPair pair(walls, KtDbObjectId(), false);
    ASSERT_TRUE(map.compute(pair));
    EXPECT_TRUE(pair.isCloned());
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, clone, KtDb::kForRead), Tavo::eOk);
    // The owner comes from the premapped pair of the two layer tables.
    EXPECT_EQ(object->ownerId(), KtDbImpDatabase::of(db)->layerTableId())
            << "into the clone of its owner";
    (void)object->close();
    EXPECT_TRUE(valueOf(map, doors).isNull());
}

// A failed end of a wblock clone erases every clone made so far.
TEST_F(DeepClone, AbortErasesTheClonesMadeSoFar)
{
    const KtDbObjectId first = addLine(other);
    const KtDbObjectId second = addLine(other);
    KtDbIdMapping map;
    KtArray<KtDbObjectId> ids;
    ids.append(first);
    ids.append(second);
    // With the end put off by the trailing true, both clones exist while the operation is still
    // open, which is the state an abort has to undo.
    ASSERT_EQ(db->wblockCloneObjects(ids, modelSpace(db), map, KtDb::kDrcIgnore, true), Tavo::eOk);
    // The ids are taken before the abort, so the check does not depend on what the abort leaves in
    // the mapping.
    const KtDbObjectId clones[] = {valueOf(map, first), valueOf(map, second)};
    KtDbSystemInternals::getImpDatabase(db)->abortWblockClone(map);
    for (const KtDbObjectId &clone : clones) {
        ASSERT_FALSE(clone.isNull());
        KtDbObject *object = nullptr;
        EXPECT_EQ(ktdbOpenKtDbObject(object, clone, KtDb::kForRead), Tavo::eWasErased);
    }
}

// An object outside any database copied from one inside takes the source's database for its
// extended data, so the application names resolve.
TEST_F(DeepClone, ShallowCopyOfAnObjectWithoutDatabaseKeepsItsExtendedData)
{
    KtDbRegAppTable *apps = nullptr;
    ASSERT_EQ(db->getRegAppTable(apps, KtDb::kForWrite), Tavo::eOk);
    auto *app = new KtDbRegAppTableRecord;
    // The application name has to be registered in db before extended data can be set under it.
    ASSERT_EQ(app->setName(L"PVAPP"), Tavo::eOk);
    KtDbObjectId appId;
    ASSERT_EQ(apps->add(appId, app), Tavo::eOk);
    (void)app->close();
    (void)apps->close();

    const KtDbObjectId lineId = addLine(db);
    KtDbObject *source = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(source, lineId, KtDb::kForWrite), Tavo::eOk);
    // The list is pairs of group code and value, closed by a zero: 1001 carries the application
    // name and 1000 a string.
    resbuf *data = ktutBuildList(1001, L"PVAPP", 1000, L"kept", 0);
    ASSERT_EQ(source->setXData(data), Tavo::eOk);
    (void)ktutRelRb(data);

    // The copy is never added to a database, so it is neither closed nor owned by one, and the
    // test deletes it at the end.
    auto *copy = new KtDbLine;
    ASSERT_EQ(copy->copyFrom(source), Tavo::eOk);
    (void)source->close();
    resbuf *read = copy->xData(L"PVAPP");
    ASSERT_NE(read, nullptr);
    // The first node is the application name, so the string "kept" sits in the second. The list
    // returned by xData is released by the caller.
    ASSERT_NE(read->rbnext, nullptr);
    EXPECT_STREQ(read->rbnext->resval.rstring, L"kept");
    (void)ktutRelRb(read);
    delete copy;
}

TEST_F(DeepClone, RecordsThatThrowWhileCopiedFailTheOperationWithAStatus)
{
    // The class is registered once per process, before the first shape is made. Rebuilding the
    // hierarchy after rxInit is what makes cast and the factory work for the new class.
    static bool registered = false;
    if (!registered) {
        PvCloneFailingShape::rxInit();
        ktrxBuildClassHierarchy();
        registered = true;
    }
    KtDbObject *space = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(space, modelSpace(db), KtDb::kForWrite), Tavo::eOk);
    auto *shape = new PvCloneFailingShape;
    KtDbObjectId id;
    ASSERT_EQ(KtDbBlockTableRecord::cast(space)->appendKtDbEntity(id, shape), Tavo::eOk);
    (void)shape->close();
    (void)space->close();
    KtArray<KtDbObjectId> ids;
    ids.append(id);

    // The shapes other than the source in the model space of in (erased ones are not walked); a
    // database left without block table has none.
    const auto copiesIn = [&](KtDbDatabase *in) {
        int copies = 0;
        KtDbBlockTable *table = nullptr;
        KtDbObjectId space;
        if (in->getBlockTable(table, KtDb::kForRead) != Tavo::eOk)
            return 0;
        // The status is kept and the table closed before it is looked at, so the table is closed
        // on the failing path too.
        const Tavo::ErrorStatus found = table->getAt(L"*Model_Space", space);
        (void)table->close();
        KtDbBlockTableRecord *block = nullptr;
        if (found != Tavo::eOk || ktdbOpenObjectAs(space, block, KtDb::kForRead) != Tavo::eOk)
            return -1;
        KtDbBlockTableRecordIterator *it = nullptr;
        (void)block->newIterator(it);
        // The test of it covers an iterator that was never made. An entity that does not open is
        // passed over, and the continue still runs the step.
        for (; it && !it->done(); it->step()) {
            KtDbEntity *entity = nullptr;
            if (it->getEntity(entity, KtDb::kForRead) != Tavo::eOk)
                continue;
            if (entity->objectId() != id && PvCloneFailingShape::cast(entity))
                ++copies;
            (void)entity->close();
        }
        delete it;
        (void)block->close();
        return copies;
    };

    // Every operation answers the failure and leaves no copy behind.
    struct Case
    {
        const char *name;
        // Each operation returns its status and reports through copies how many shapes it left
        // behind.
        std::function<Tavo::ErrorStatus(int &copies)> run;
    };

    const Case cases[] = {
            {"deep clone",
             [&](int &copies) {
                 KtDbIdMapping map;
                 const Tavo::ErrorStatus es = db->deepCloneObjects(ids, modelSpace(db), map);
                 copies = copiesIn(db);
                 return es;
             }},
            {"wblock clone",
             [&](int &copies) {
                 KtDbIdMapping map;
                 const Tavo::ErrorStatus es =
                         other->wblockCloneObjects(ids, modelSpace(other), map, KtDb::kDrcIgnore);
                 copies = copiesIn(other);
                 return es;
             }},
            {"copy",
             [&](int &copies) {
                 copies = 0;
                 // The copy lives on the stack and in no database, so nothing can be left behind
                 // and the count is 0 from the start.
                 PvCloneFailingShape copy;
                 KtDbObject *source = nullptr;
                 Tavo::ErrorStatus es = ktdbOpenKtDbObject(source, id, KtDb::kForRead);
                 // A failed open answers eOk on purpose. The caller expects a failure from the
                 // copying itself, so eOk makes the case fail, where passing the open's status on
                 // would let it pass for the wrong reason.
                 if (es != Tavo::eOk)
                     return Tavo::eOk;
                 es = copy.copyFrom(source);
                 (void)source->close();
                 return es;
             }},
            {"insert",
             [&](int &copies) {
                 const Tavo::ErrorStatus es = other->insert(KtGeMatrix3d::kIdentity, db);
                 copies = copiesIn(other);
                 return es;
             }},
            {"wblock",
             [&](int &copies) {
                 KtDbDatabase *output = nullptr;
                 const Tavo::ErrorStatus es = db->wblock(output, ids, KtGePoint3d::kOrigin);
                 // wblock may or may not hand out a database when it fails. If it does, its shapes
                 // are counted before it is deleted; if not, there is nothing to count and
                 // deleting null does nothing.
                 copies = output ? copiesIn(output) : 0;
                 delete output;
                 return es;
             }},
    };
    // Both kinds of throw are run through all five operations, ten runs in all, on the same source
    // shape. That works only because no run may leave a copy behind or change the source.
    for (const auto kind : {PvCloneFailingShape::Throw::status, PvCloneFailingShape::Throw::plain})
        for (const Case &c : cases) {
            SCOPED_TRACE(testing::Message()
                         << c.name
                         << (kind == PvCloneFailingShape::Throw::status ? ", a thrown status"
                                                                        : ", a plain exception"));
            PvCloneFailingShape::s_throw = kind;
            // The starting values are those of a failed run: should the operation throw, es stays
            // eOk and copies stays -1, so both checks below fail as well.
            Tavo::ErrorStatus es = Tavo::eOk;
            int copies = -1;
            EXPECT_NO_THROW(es = c.run(copies));
            // The reading is set back to normal before the checks, so nothing after this run meets
            // a throwing shape.
            PvCloneFailingShape::s_throw = PvCloneFailingShape::Throw::nothing;
            EXPECT_NE(es, Tavo::eOk);
            EXPECT_EQ(copies, 0);
        }
    // The source is as it was.
    KtDbObject *source = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(source, id, KtDb::kForRead), Tavo::eOk);
    EXPECT_NE(PvCloneFailingShape::cast(source), nullptr);
    (void)source->close();
}
