// Wblock into a new database: its argument checks, the transaction of the new database closed on
// every exit, the event scope, and the repairs after cloning (draw order, UCS) over real objects.

#include "KtDbAbstractViewTableRecord.h"
#include "KtDbAttribute.h"
#include "KtDbBlockReference.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbDwgCopyFiler.h"
#include "KtDbIdMapping.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpIdMapping.h"
#include "KtDbLayerTable.h"
#include "KtDbLine.h"
#include "KtDbObjectIterator.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbRegAppTable.h"
#include "KtDbSortentsTable.h"
#include "KtDbSymbolTable.h"
#include "KtDbSystemInternals.h"
#include "KtDbTransactionManager.h"
#include "KtDbViewportTable.h"
#include "KtDbWblockClone.h"
#include "KtRxClass.h"
#include "KtRxDictionary.h"
#include "KtRxEvent.h"
#include "PvCrtShims.h"
#include "PvDbDxfCorpusWalk.h"
#include "PvDbMemoryUndoController.h"
#include "PvDbTxnTestSupport.h"
#include "PvDwgTestSupport.h"
#include "PvEntityTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// The events a wblock sends, by name.
class WblockTestEvent : public KtDbEventImp
{
public:
    void addReactor(KtRxEventReactor *) override {}

    void removeReactor(KtRxEventReactor *) override {}

    void getRxEventReactorRef(KtArray<KtRxEventReactor *> &) override {}

    void fire_abortDeepClone(KtDbIdMapping &) override { log.emplace_back("abortDeepClone"); }

    void fire_endDeepClone(KtDbIdMapping &) override { log.emplace_back("endDeepClone"); }

    void fire_abortWblock(KtDbDatabase *) override { log.emplace_back("abortWblock"); }

    void fire_endWblock(KtDbDatabase *) override { log.emplace_back("endWblock"); }

    void fire_wblockNotice(KtDbDatabase *) override { log.emplace_back("wblockNotice"); }

    std::vector<std::string> log;
};

class UndoGivingHost : public PvDbTestHost
{
public:
    // The controller is a member, so the pointer is good for as long as the host lives, and a test
    // can reach the transaction manager through the same controller.
    KtDbUndoController *defaultUndoController() override { return &controller; }

    // The undo controller the host hands every new database that asks for one.
    PvDbMemoryUndoController controller;
};

class WblockTest : public PvEntityDatabaseTest
{
protected:
    WblockTest() : PvEntityDatabaseTest(true) {}

    void SetUp() override
    {
        PvEntityDatabaseTest::SetUp();
        // rxInit comes before ktrxBuildClassHierarchy, which links the registered classes
        // together. The recorder then goes into the registry under KtRxEvent, so that the events
        // of a wblock reach it.
        KtRxEvent::rxInit();
        ktrxBuildClassHierarchy();
        ktrxSysRegistry()->atPut(L"KtRxEvent", &event);
    }

    void TearDown() override
    {
        // The registry keeps a bare pointer to a member of this fixture, so the entry must go
        // before the fixture does. The check leaves alone an entry that something else has put
        // under the name.
        if (ktrxSysRegistry()->at(L"KtRxEvent") == &event)
            ktrxSysRegistry()->remove(L"KtRxEvent");
        PvEntityDatabaseTest::TearDown();
    }

    static KtDbImpDatabase *imp(KtDbDatabase *d) { return KtDbSystemInternals::getImpDatabase(d); }

    // Appends a line to the model space of d and returns its id, which stays null when the space
    // cannot be opened. After the append the database owns the line, so it is closed and not
    // deleted; the space is closed too, so that later calls can open it.
    static KtDbObjectId addLine(KtDbDatabase *d, const KtGePoint3d &start, const KtGePoint3d &end)
    {
        KtDbBlockTableRecord *space = nullptr;
        EXPECT_EQ(ktdbOpenObjectAs(imp(d)->modelSpace(), space, KtDb::kForWrite), Tavo::eOk);
        KtDbObjectId id;
        if (!space)
            return id;
        auto *line = new KtDbLine(start, end);
        EXPECT_EQ(space->appendKtDbEntity(id, line), Tavo::eOk);
        EXPECT_EQ(line->close(), Tavo::eOk);
        EXPECT_EQ(space->close(), Tavo::eOk);
        return id;
    }

    // The draw-order table of the model space, made when missing, opened in mode.
    static KtDbSortentsTable *sortents(KtDbDatabase *d, KtDb::OpenMode mode)
    {
        // The block is opened for reading even when the table has to be made. The table comes back
        // open in mode and the caller must close it, or a later open in a conflicting mode fails.
        KtDbBlockTableRecord *space = nullptr;
        EXPECT_EQ(ktdbOpenObjectAs(imp(d)->modelSpace(), space, KtDb::kForRead), Tavo::eOk);
        KtDbObject *table = nullptr;
        EXPECT_EQ(space->getSortentsTable(table, mode, true), Tavo::eOk);
        EXPECT_EQ(space->close(), Tavo::eOk);
        return KtDbSortentsTable::cast(table);
    }

    static std::vector<KtDbObjectId> drawOrder(KtDbDatabase *d)
    {
        // Opens the table for reading, so a caller that has it open for writing must close it
        // first. The ids are copied to a std::vector, which the tests can compare with a list of
        // expected ids.
        KtDbSortentsTable *table = sortents(d, KtDb::kForRead);
        KtArray<KtDbObjectId> ids;
        EXPECT_EQ(table->getFullDrawOrder(ids), Tavo::eOk);
        EXPECT_EQ(table->close(), Tavo::eOk);
        return std::vector<KtDbObjectId>(ids.begin(), ids.end());
    }

    // A mapping of a wblock from source to destination, each of srcIds mapped to dstIds.
    static void wblockMapping(KtDbIdMapping &idMap, KtDbDatabase *source, KtDbDatabase *dest,
                              const std::vector<KtDbObjectId> &srcIds,
                              const std::vector<KtDbObjectId> &dstIds)
    {
        // dstIds must be at least as long as srcIds, since both are indexed by i. A failed ASSERT
        // returns from this helper alone, which is why it returns void, and the calling test goes
        // on.
        KtDbImpIdMapping *mapping = KtDbSystemInternals::getImpIdMapping(&idMap);
        mapping->setOrigDb(source);
        mapping->setDeepCloneContext(KtDb::kDcWblock);
        mapping->setDuplicateRecordCloning(KtDb::kDrcReplace);
        ASSERT_EQ(idMap.setDestDb(dest), Tavo::eOk);
        for (std::size_t i = 0; i < srcIds.size(); ++i)
            ASSERT_EQ(idMap.assign(KtDbIdPair(srcIds[i], dstIds[i], true, true, true)), Tavo::eOk);
    }

    WblockTestEvent event;
};

TEST_F(WblockTest, EventScopeEndsWithTheAbortPairUnlessCleared)
{
    KtDbIdMapping idMap;
    {
        // The scope ends without clear(), so its destructor reports the abort.
        KtDbWblockCloneEvent pending(db.get(), db.get(), idMap);
        EXPECT_TRUE(pending.isPending());
    }
    EXPECT_EQ(event.log, (std::vector<std::string>{"abortDeepClone", "abortWblock"}));
    event.log.clear();
    {
        KtDbWblockCloneEvent done(db.get(), db.get(), idMap);
        done.clear();
    }
    EXPECT_EQ(event.log, (std::vector<std::string>{"endDeepClone", "endWblock"}));
}

TEST_F(WblockTest, RefusedArgumentsLeaveTheOutputAlone)
{
    KtDbDatabase other(true, false);
    // A marker value, not a database: the refused calls must leave it as it is, and nothing may
    // follow the pointer.
    KtDbDatabase *output = reinterpret_cast<KtDbDatabase *>(0x10);
    const KtArray<KtDbObjectId> none;
    EXPECT_EQ(db->wblock(output, none, KtGePoint3d::kOrigin, KtDb::kDrcReplace),
              Tavo::eNotImplementedYet);
    // A block of another database is refused in the same way as a null id. The layer is an object
    // of db itself, but not a block, and gives eInvalidInput instead.
    EXPECT_EQ(db->wblock(output, imp(&other)->modelSpace()), Tavo::eOwnerNotSet);
    EXPECT_EQ(db->wblock(output, KtDbObjectId()), Tavo::eOwnerNotSet);
    EXPECT_EQ(db->wblock(output, db->layerZero()), Tavo::eInvalidInput);
    EXPECT_EQ(output, reinterpret_cast<KtDbDatabase *>(0x10));
    // The empty log shows that these checks come before the first event is sent.
    EXPECT_TRUE(event.log.empty());
}

TEST_F(WblockTest, FailedWblockLeavesNoTransactionOpen)
{
    // The host has to be in place before wblock makes its database, which gets its undo
    // controller, and so its transaction manager, from it.
    UndoGivingHost host;
    (void)ktdbSetHostApplicationServices(&host);
    KtDbTransactionManager *manager = host.controller.transactionManager();
    ASSERT_NE(manager, nullptr);

    // A dictionary listed first has been pulled in by nothing.
    auto *loose = new KtDbDictionary;
    KtDbObjectId looseId;
    ASSERT_EQ(db->addKtDbObject(looseId, loose), Tavo::eOk);
    EXPECT_EQ(loose->close(), Tavo::eOk);
    KtArray<KtDbObjectId> ids;
    ids.append(looseId);
    KtDbDatabase *output = nullptr;
    const Tavo::ErrorStatus es = db->wblock(output, ids, KtGePoint3d(1, 2, 3));
    // The wblock has to fail in one of two ways: with a database already made the result is
    // eIllegalEntityType, and without one it is eNullPtr. In both cases no transaction may stay
    // active in the manager.
    EXPECT_EQ(es, output ? Tavo::eIllegalEntityType : Tavo::eNullPtr);
    EXPECT_EQ(manager->numActiveTransactions(), 0);
    if (output) {
        EXPECT_EQ(event.log.back(), "abortWblock");
        // A database handed back belongs to the caller even after a failure. It is deleted while
        // the host is still installed.
        delete output;
    }
    (void)ktdbSetHostApplicationServices(nullptr);
}

TEST_F(WblockTest, AccessorsAnswerTheHeaderAndTheDictionaries)
{
    KtDbImpDatabase *d = imp(db.get());
    EXPECT_EQ(d->modelSpace(), db->currentSpaceId());
    EXPECT_FALSE(d->paperSpace().isNull());
    EXPECT_EQ(d->byLayerMaterial(), db->byLayerMaterial());
    EXPECT_EQ(d->byBlockMaterial(), db->byBlockMaterial());
    EXPECT_EQ(d->globalMaterial(), db->globalMaterial());
    EXPECT_FALSE(d->globalMaterial().isNull());
    EXPECT_EQ(d->scaleListDictionaryId(), db->scaleListDictionaryId());
    EXPECT_EQ(d->transactionManager(), nullptr);

    KtDbLayerTable *layers = nullptr;
    ASSERT_EQ(d->getLayerTable(layers, KtDb::kForRead), Tavo::eOk);
    EXPECT_EQ(layers->objectId(), d->layerTableId());
    EXPECT_EQ(layers->close(), Tavo::eOk);
    KtDbRegAppTable *apps = nullptr;
    ASSERT_EQ(d->getRegAppTable(apps, KtDb::kForRead), Tavo::eOk);
    EXPECT_EQ(apps->close(), Tavo::eOk);

    // A header pointing at another kind of object gives no table.
    const KtDbObjectId layerTable = d->layerTableId();
    d->setLayerTableId(d->regAppTableId());
    // layers still holds the pointer of the table closed above, so the null afterwards shows that
    // a failed call clears its output.
    EXPECT_EQ(d->getLayerTable(layers, KtDb::kForRead), Tavo::eNotThatKindOfClass);
    EXPECT_EQ(layers, nullptr);
    d->setLayerTableId(layerTable);

    EXPECT_FALSE(d->isWblockDatabaseCopyForced());
    db->forceWblockDatabaseCopy();
    EXPECT_TRUE(d->isWblockDatabaseCopyForced());
}

TEST_F(WblockTest, ReorderedStretchOfTheDrawOrderGoesToTheClones)
{
    KtDbDatabase dest(true, false);
    // src[i] and dst[i] are the same line in the two databases, so the order of dst can be checked
    // against that of src by index.
    std::vector<KtDbObjectId> src, dst;
    for (int i = 0; i < 4; ++i) {
        src.push_back(addLine(db.get(), KtGePoint3d(i, 0, 0), KtGePoint3d(i, 1, 0)));
        dst.push_back(addLine(&dest, KtGePoint3d(i, 0, 0), KtGePoint3d(i, 1, 0)));
    }
    // Opened and closed at once: the call is made for its side effect, a draw-order table in the
    // destination.
    EXPECT_EQ(sortents(&dest, KtDb::kForRead)->close(), Tavo::eOk);
    KtDbIdMapping idMap;
    wblockMapping(idMap, db.get(), &dest, src, dst);

    // The same order as the block: nothing to carry over.
    EXPECT_EQ(sortents(db.get(), KtDb::kForRead)->close(), Tavo::eOk);
    KtDbImpDatabase::updateSortentsTable(idMap, imp(db.get())->modelSpace(),
                                         imp(&dest)->modelSpace());
    EXPECT_EQ(drawOrder(&dest), dst);

    // The second and third lines swapped, then the first drawn last.
    KtDbSortentsTable *table = sortents(db.get(), KtDb::kForWrite);
    KtArray<KtDbObjectId> swapped;
    // The two ids trade the places they hold between them, 1 and 2, and the others keep theirs: 0
    // 1 2 3 becomes 0 2 1 3.
    swapped.append(src[2]);
    swapped.append(src[1]);
    EXPECT_EQ(table->setRelativeDrawOrder(swapped), Tavo::eOk);
    EXPECT_EQ(table->close(), Tavo::eOk);
    EXPECT_EQ(drawOrder(db.get()), (std::vector<KtDbObjectId>{src[0], src[2], src[1], src[3]}));

    // The mapping turns the source ids into their clones, so the destination, still in the order 0
    // 1 2 3, takes on the same permutation.
    KtDbImpDatabase::updateSortentsTable(idMap, imp(db.get())->modelSpace(),
                                         imp(&dest)->modelSpace());
    EXPECT_EQ(drawOrder(&dest), (std::vector<KtDbObjectId>{dst[0], dst[2], dst[1], dst[3]}));

    KtArray<KtDbObjectId> twice;
    // An id listed twice has no single place in the order, and the call refuses the list. The
    // table stays open after the refusal and has to be closed.
    twice.append(src[0]);
    twice.append(src[0]);
    table = sortents(db.get(), KtDb::kForWrite);
    EXPECT_EQ(table->setRelativeDrawOrder(twice), Tavo::eInvalidInput);
    EXPECT_EQ(table->close(), Tavo::eOk);
}

TEST_F(WblockTest, ModelSpaceMovesFromTheCurrentUcsToTheWorld)
{
    KtDbDatabase dest(true, false);
    const KtDbObjectId line = addLine(&dest, KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0));
    KtDbIdMapping idMap;
    wblockMapping(idMap, db.get(), &dest, {}, {});
    // Opens the line afresh at each call, so that it sees the stored point after a transform, and
    // closes it again so that the next transform can open it for writing.
    const auto start = [&line]() {
        KtDbLine *opened = nullptr;
        EXPECT_EQ(ktdbOpenObjectAs(line, opened, KtDb::kForRead), Tavo::eOk);
        const KtGePoint3d point = opened ? opened->startPoint() : KtGePoint3d();
        if (opened)
            EXPECT_EQ(opened->close(), Tavo::eOk);
        return point;
    };

    // The world UCS: nothing moves.
    KtDbImpDatabase::wblockTransformUcs(idMap);
    EXPECT_TRUE(start().isEqualTo(KtGePoint3d::kOrigin));

    // The active viewport's UCS at (10, 0, 0), turned a quarter: the world origin lies at
    // (0, 10, 0) in it.
    KtDbViewportTable *table = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(imp(db.get())->viewportTableId(), table, KtDb::kForRead), Tavo::eOk);
    KtDbObjectId activeId;
    ASSERT_EQ(table->getAt(L"*Active", activeId), Tavo::eOk);
    EXPECT_EQ(table->close(), Tavo::eOk);
    KtDbAbstractViewTableRecord *active = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(activeId, active, KtDb::kForWrite), Tavo::eOk);
    // The UCS axes are X = (0, 1, 0) and Y = (-1, 0, 0). The world origin lies at (-10, 0, 0) from
    // the UCS origin, which gives -10 * 0 = 0 along X and -10 * -1 = 10 along Y, hence (0, 10, 0).
    EXPECT_EQ(active->setUcs(KtGePoint3d(10, 0, 0), KtGeVector3d(0, 1, 0), KtGeVector3d(-1, 0, 0)),
              Tavo::eOk);
    EXPECT_EQ(active->close(), Tavo::eOk);

    KtDbImpDatabase::wblockTransformUcs(idMap);
    EXPECT_TRUE(start().isEqualTo(KtGePoint3d(0, 10, 0)));
}

} // namespace

namespace {

// Entities of the model space by DXF name; the handles met go into handles, a handle met twice
// counts in repeated.
std::map<std::wstring, int> wblockModelSpaceCounts(KtDbDatabase *d,
                                                   std::set<std::uint64_t> &handles, int &repeated)
{
    // An empty map also stands for a model space that could not be opened. handles and repeated
    // are added to, not reset, so a caller that uses them again must clear them first.
    std::map<std::wstring, int> counts;
    KtDbBlockTableRecord *space = nullptr;
    if (ktdbOpenObjectAs(KtDbSystemInternals::getImpDatabase(d)->modelSpace(), space,
                         KtDb::kForRead)
        != Tavo::eOk)
        return counts;
    KtDbBlockTableRecordIterator *it = nullptr;
    if (space->newIterator(it) == Tavo::eOk && it) {
        for (; !it->done(); it->step()) {
            KtDbObjectId id;
            KtDbObject *entity = nullptr;
            // An entity that does not open is left out of the counts, so it shows up as a
            // difference from the expected map.
            if (it->getEntityId(id) != Tavo::eOk
                || ktdbOpenKtDbObject(entity, id, KtDb::kForRead) != Tavo::eOk)
                continue;
            ++counts[entity->isA()->dxfName() ? entity->isA()->dxfName() : L"?"];
            repeated += handles.insert(id.handle().value()).second ? 0 : 1;
            (void)entity->close();
        }
    }
    delete it;
    (void)space->close();
    return counts;
}

// The tag and value of every attribute the references of d's model space own.
std::multiset<std::wstring> wblockModelSpaceAttributes(KtDbDatabase *d)
{
    // A multiset, so that equal tag and value pairs are counted and the order in which the
    // references are met does not matter.
    return pvBlockAttributeValues(KtDbSystemInternals::getImpDatabase(d)->modelSpace());
}

// The names of the records of d's block table, one per listed record.
std::vector<std::wstring> wblockBlockNames(KtDbDatabase *d)
{
    std::vector<std::wstring> names;
    KtDbSymbolTable *table = nullptr;
    if (ktdbOpenObjectAs(KtDbSystemInternals::getImpDatabase(d)->blockTableId(), table,
                         KtDb::kForRead)
        != Tavo::eOk)
        return names;
    KtDbSymbolTableIterator *it = nullptr;
    if (table->newIterator(it) == Tavo::eOk && it) {
        for (; !it->done(); it->step()) {
            KtDbSymbolTableRecord *record = nullptr;
            const wchar_t *name = nullptr;
            if (it->getRecord(record, KtDb::kForRead) != Tavo::eOk || !record)
                continue;
            (void)record->getName(name);
            // The name is copied while the record is still open, and a missing name becomes an
            // empty string.
            names.push_back(name ? name : L"");
            (void)record->close();
        }
    }
    delete it;
    (void)table->close();
    return names;
}

// A copy filer that also keeps every object id written through it.
class WblockIdCollector : public KtDbDwgCopyFiler
{
public:
    // Like the three overrides after it, this notes the id and then passes it to the base class,
    // so that filing goes on as with a plain copy filer. Ownership and pointer ids land in one
    // list, null ones included; the reader of the list skips those.
    Tavo::ErrorStatus writeHardOwnershipId(const KtDbHardOwnershipId &id) override
    {
        ids.push_back(id);
        return KtDbDwgCopyFiler::writeHardOwnershipId(id);
    }

    Tavo::ErrorStatus writeSoftOwnershipId(const KtDbSoftOwnershipId &id) override
    {
        ids.push_back(id);
        return KtDbDwgCopyFiler::writeSoftOwnershipId(id);
    }

    Tavo::ErrorStatus writeHardPointerId(const KtDbHardPointerId &id) override
    {
        ids.push_back(id);
        return KtDbDwgCopyFiler::writeHardPointerId(id);
    }

    Tavo::ErrorStatus writeSoftPointerId(const KtDbSoftPointerId &id) override
    {
        ids.push_back(id);
        return KtDbDwgCopyFiler::writeSoftPointerId(id);
    }

    std::vector<KtDbObjectId> ids;
};

// Every live object of d by handle, filed out; each non-null id one of them files must open
// in d. The texts name what does not.
std::vector<std::string> wblockIdsThatDoNotOpen(KtDbDatabase *d, int &objects)
{
    std::vector<std::string> faults;
    objects = 0;
    // The seed is the next handle to be given out, so live objects lie below it, and 0 is no
    // handle: with a seed of 16 the loop tries 1 to 15.
    const std::uint64_t seed = d->handseed().value();
    for (std::uint64_t value = 1; value < seed; ++value) {
        KtDbObjectId id;
        KtDbObject *object = nullptr;
        // The false asks for ids that exist already, without making one for an unused handle. Gaps
        // and objects that do not open, such as erased ones, are passed over and not counted.
        if (d->getKtDbObjectId(id, false, KtDbHandle(value)) != Tavo::eOk || id.isNull()
            || ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk)
            continue;
        ++objects;
        WblockIdCollector filer;
        (void)object->dwgOut(&filer);
        // The class name is taken before the close, after which the object must not be used.
        const std::string name = pvWideToUtf8(object->isA()->name());
        (void)object->close();
        for (const KtDbObjectId &ref : filer.ids) {
            if (ref.isNull())
                continue;
            KtDbObject *target = nullptr;
            const Tavo::ErrorStatus es = ktdbOpenKtDbObject(target, ref, KtDb::kForRead);
            if (es == Tavo::eOk)
                (void)target->close();
            // An id can open and still be wrong: one left pointing into the source database gives
            // eOk, and the comparison with d catches it. The text then ends with the code of eOk.
            if (es != Tavo::eOk || ref.database() != d) {
                faults.push_back(name + " " + std::to_string(value) + " -> "
                                 + std::to_string(ref.handle().value()) + ": "
                                 + std::to_string(static_cast<int>(es)));
            }
        }
    }
    return faults;
}

// The names a DXF file's CLASSES section lists more than once.
std::vector<std::string> wblockRepeatedDxfClasses(const std::filesystem::path &path)
{
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        // DXF files may pad group codes with blanks and end lines with a carriage return; with
        // both ends stripped, a padded 0 compares equal to "0". Blank lines are kept as empty
        // strings, because dropping one would shift the pairs of code and value.
        while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
            line.pop_back();
        const std::size_t first = line.find_first_not_of(' ');
        lines.push_back(first == std::string::npos ? std::string() : line.substr(first));
    }
    std::set<std::string> seen;
    std::vector<std::string> repeated;
    bool inClasses = false;
    // Lines go in pairs, a group code and its value, hence the step of 2. For a class, line i is
    // 0, i + 1 is CLASS, i + 2 is 1 and i + 3 is the class name, which needs its own bound. The
    // name enters seen just when the conditions before it hold, so no other value is taken for a
    // class.
    for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
        const std::string &code = lines[i];
        const std::string &value = lines[i + 1];
        if (code == "2" && value == "CLASSES")
            inClasses = true;
        else if (code == "0" && value == "ENDSEC")
            inClasses = false;
        else if (inClasses && code == "0" && value == "CLASS" && i + 3 < lines.size()
                 && lines[i + 2] == "1" && !seen.insert(lines[i + 3]).second)
            repeated.push_back(lines[i + 3]);
    }
    return repeated;
}

// The wblock corpus test runs over the database services the product installs, which number
// the classes of the new database as its objects arrive.
class WblockCorpus : public ::testing::Test
{
protected:
    // The runtime is started before the services are swapped. The former services are kept so that
    // TearDown can put them back; the setting is not tied to this fixture and would otherwise
    // reach the tests that run after it.
    void SetUp() override
    {
        pvEntityStartRuntime();
        m_former = KtDbImpObject::setDatabaseServices(KtDbImpDatabase::objectServices());
    }

    void TearDown() override { KtDbImpObject::setDatabaseServices(m_former); }

private:
    KtDbObjectDatabaseServices *m_former = nullptr;
};

} // namespace

TEST_F(WblockCorpus, WholeDrawingKeepsItsModelSpaceAndEveryIdOpensThroughSaveAndReopen)
{
    if (!pvDbHasCorpus())
        GTEST_SKIP() << "no corpus at " << pvDbCorpusPath();
    KtDbDatabase source(false, true);
    const PvDwgLoad load = pvDwgReadAndClose(
            source, pvDbCorpusPath() + "/dwg/libredwg/test__test-data__example_2000.dwg");
    ASSERT_EQ(load.read, Tavo::eOk);
    std::set<std::uint64_t> handles;
    int repeated = 0;
    const auto sourceCounts = wblockModelSpaceCounts(&source, handles, repeated);
    // The drawing's model space holds 9 DIMENSION and an arc length dimension, each read as its
    // kind, a light, a table, a tolerance frame, a multileader, and 2 regions and a 3D solid:
    // those are proxy entities where their class or the modeler module cannot read them.
    const std::map<std::wstring, int> expected = {
            {L"LINE", 8},    {L"ARC", 2},        {L"LWPOLYLINE", 11}, {L"TEXT", 2},
            {L"INSERT", 10}, {L"ELLIPSE", 1},    {L"POINT", 1},       {L"RAY", 1},
            {L"SOLID", 1},   {L"SPLINE", 2},     {L"XLINE", 1},       {L"3DFACE", 2},
            {L"MTEXT", 1},   {L"HATCH", 1},      {L"WIPEOUT", 2},     {L"MLINE", 1},
            {L"ATTDEF", 2},  {L"POLYLINE", 2},   {L"DIMENSION", 9},   {L"ARC_DIMENSION", 1},
            {L"LIGHT", 1},   {L"ACAD_TABLE", 1}, {L"TOLERANCE", 1},   {L"MULTILEADER", 1}};
    // A copy, because operator[] and erase below change it while sourceCounts must stay whole for
    // the later comparisons.
    std::map<std::wstring, int> others = sourceCounts;
    int modelerKinds = 0;
    for (const wchar_t *kind : {L"REGION", L"3DSOLID", L"ACAD_PROXY_ENTITY"}) {
        // A kind that is absent adds 0, so two regions and a solid give 2 + 1 + 0 = 3, and three
        // proxies 0 + 0 + 3 = 3.
        modelerKinds += others[kind];
        others.erase(kind);
    }
    EXPECT_EQ(others, expected);
    EXPECT_EQ(modelerKinds, 3);
    // Its references carry their attributes through the copy and both files.
    const std::multiset<std::wstring> sourceAttributes = wblockModelSpaceAttributes(&source);
    EXPECT_FALSE(sourceAttributes.empty());

    KtDbDatabase *output = nullptr;
    ASSERT_EQ(source.wblock(output), Tavo::eOk);
    // The caller owns the new database; from here it is freed even if an ASSERT returns early.
    std::unique_ptr<KtDbDatabase> written(output);
    EXPECT_EQ(wblockModelSpaceAttributes(written.get()), sourceAttributes);
    int objects = 0;
    EXPECT_EQ(wblockIdsThatDoNotOpen(written.get(), objects), std::vector<std::string>());
    // Without this, a walk that found no objects would report no faults and pass.
    EXPECT_GT(objects, 100);
    // Cleared because the copy may use the same handle values as the source, which would count as
    // repeated.
    handles.clear();
    repeated = 0;
    EXPECT_EQ(wblockModelSpaceCounts(written.get(), handles, repeated), sourceCounts);
    EXPECT_EQ(repeated, 0);
    // The dimensions' anonymous blocks come along with their references, each listed once.
    const std::vector<std::wstring> sourceBlocks = wblockBlockNames(&source);
    EXPECT_EQ(sourceBlocks.size(), 16u);
    EXPECT_EQ(wblockBlockNames(written.get()), sourceBlocks);

    const std::filesystem::path dwg =
            std::filesystem::temp_directory_path() / "pv_wblock_example_2000.dwg";
    const std::filesystem::path dxf =
            std::filesystem::temp_directory_path() / "pv_wblock_example_2000.dxf";
    ASSERT_EQ(written->saveAs(dwg.wstring().c_str(), false, KtDb::kDwgAC1015), Tavo::eOk);
    ASSERT_EQ(written->dxfOut(dxf.wstring().c_str(), 16, KtDb::kDwgAC1015), Tavo::eOk);
    // The copy is gone before its files are read back, so what follows rests on the files alone.
    written.reset();
    EXPECT_EQ(wblockRepeatedDxfClasses(dxf), std::vector<std::string>());

    KtDbDatabase reopened(false, true);
    ASSERT_EQ(pvDwgReadAndClose(reopened, dwg.string()).read, Tavo::eOk);
    handles.clear();
    repeated = 0;
    EXPECT_EQ(wblockModelSpaceCounts(&reopened, handles, repeated), sourceCounts);
    EXPECT_EQ(repeated, 0);
    EXPECT_EQ(wblockModelSpaceAttributes(&reopened), sourceAttributes);
    EXPECT_EQ(wblockIdsThatDoNotOpen(&reopened, objects), std::vector<std::string>());

    // The placeholders' clones keep their class and data, so the DXF file reads back.
    KtDbDatabase reread(false, true);
    // The DXF file goes through the same checks as the DWG file, so both formats must keep the
    // counts, the attributes and the ids.
    ASSERT_EQ(reread.dxfIn(dxf.wstring().c_str()), Tavo::eOk);
    handles.clear();
    repeated = 0;
    EXPECT_EQ(wblockModelSpaceCounts(&reread, handles, repeated), sourceCounts);
    EXPECT_EQ(repeated, 0);
    EXPECT_EQ(wblockModelSpaceAttributes(&reread), sourceAttributes);
    EXPECT_EQ(wblockIdsThatDoNotOpen(&reread, objects), std::vector<std::string>());

    std::filesystem::remove(dwg);
    std::filesystem::remove(dxf);
}
