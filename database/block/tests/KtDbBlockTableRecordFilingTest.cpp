// Block table records on file: the DWG entity list by version, the reference list and preview,
// the DXF BLOCK_RECORD groups, R12 saves, and the BLOCK_RECORD, BLOCK and ENDBLK records of the
// corpus.

#include "KtDb2dPolyline.h"
#include "KtDbBlockBegin.h"
#include "KtDbBlockEnd.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableImp.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDeepCloneFiler.h"
#include "KtDbDictionary.h"
#include "KtDbHandleTable.h"
#include "KtDbIdBuffer.h"
#include "KtDbIdMapping.h"
#include "KtDbImpBlockTableRecord.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpDeepCloneFiler.h"
#include "KtDbImpIdMapping.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbLine.h"
#include "KtDbObjectReactor.h"
#include "KtDbPolyline.h"
#include "KtDbRegAppTable.h"
#include "KtDbRegAppTableRecord.h"
#include "KtDbStub.h"
#include "KtDbSymbolUtilities.h"
#include "KtDbSystemInternals.h"
#include "KtDbXrecord.h"
#include "PvBlockTestSupport.h"
#include "PvDbDwgClasses.h"
#include "PvDbDxfCorpusWalk.h"
#include "PvDbDxfGroupRecorder.h"
#include "PvDbSymtabTestSupport.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

/// Keeps, besides the recorder's groups, the ids, bytes and small integers a record writes.
class BtrFilingOutFiler : public PvDbDxfRecordingOutFiler
{
public:
    using PvDbDxfRecordingOutFiler::PvDbDxfRecordingOutFiler;

    // Each id is kept twice: as a number in groups, so that it can be compared with what
    // BtrFilingInFiler reads, and as the id itself in ids. The base class is not called, and eOk
    // lets the record go on writing.
    Tavo::ErrorStatus writeObjectId(short code, const KtDbObjectId &id) override
    {
        // The stub address stands for the id as a plain number. A null id gives 0, the value that
        // btrFilingReferencesOnce drops.
        groups.push_back({code,
                          {static_cast<double>(
                                  reinterpret_cast<std::uintptr_t>(static_cast<KtDbStub *>(id)))},
                          {}});
        ids.push_back(id);
        return Tavo::eOk;
    }

    Tavo::ErrorStatus writeBChunk(short code, const hqs_binary &chunk) override
    {
        // The chunk's length is kept and its bytes are not, so a test can see how a preview was
        // cut up but not what was in it.
        groups.push_back({code, {static_cast<double>(chunk.clen)}, {}});
        return Tavo::eOk;
    }

    Tavo::ErrorStatus writeUInt8(short code, unsigned char value) override
    {
        groups.push_back({code, {static_cast<double>(value)}, {}});
        return Tavo::eOk;
    }

    std::vector<KtDbObjectId> ids;
};

/// The groups from the record's name on (the input filer keeps no subclass markers).
std::vector<PvDbDxfGroup> btrFilingFromName(const std::vector<PvDbDxfGroup> &groups)
{
    std::vector<PvDbDxfGroup> own;
    for (const PvDbDxfGroup &group : groups) {
        // The first group with code 2 opens the copy, and from then on the list is not empty, so
        // whatever follows is taken whatever its code. Groups ahead of the name fall away, and
        // input without a code 2 gives an empty list.
        if (group.code == 2 || !own.empty())
            own.push_back(group);
    }
    return own;
}

/// Keeps, for each reference group read, the stub address of the id it names (0 for none).
class BtrFilingInFiler : public PvDbDxfRecordingInFiler
{
public:
    using PvDbDxfRecordingInFiler::PvDbDxfRecordingInFiler;

    // The base filer reads the group and appends it; this override then replaces the number of
    // that last group, so reading and writing both describe a reference by its stub address.
    Tavo::ErrorStatus readResBuf(resbuf *rb) override
    {
        const Tavo::ErrorStatus es = PvDbDxfRecordingInFiler::readResBuf(rb);
        // Codes 330 to 369 are the DXF pointer and ownership references. The keep test matters as
        // much as the range: groups.back() is the group just read only while the recorder is
        // keeping groups.
        if (es == Tavo::eOk && rb && keep && rb->restype >= 330 && rb->restype <= 369) {
            // The id starts out null and the lookup's status is dropped, so a handle for which no
            // id is set is recorded as 0.
            KtDbObjectId id;
            (void)ktdbGetObjectId(id, rb->resval.rlname);
            groups.back().numbers = {static_cast<double>(
                    reinterpret_cast<std::uintptr_t>(static_cast<KtDbStub *>(id)))};
        }
        return es;
    }
};

/// The groups as the record keeps them: a block reference once, and no reference to nothing (a
/// file may leave the layout out or name it with handle 0).
std::vector<PvDbDxfGroup> btrFilingReferencesOnce(const std::vector<PvDbDxfGroup> &groups)
{
    std::vector<PvDbDxfGroup> kept;
    std::vector<double> seen;
    for (const PvDbDxfGroup &group : groups) {
        // Three reference codes are looked at: 331 for block references, 332 for nested external
        // references and 340 for the layout. Groups with other codes pass through untouched. For
        // example 340 0, 331 A, 331 A, 332 B becomes 331 A, 332 B.
        if (group.code == 331 || group.code == 332 || group.code == 340) {
            // A group without a number counts as a reference to nothing, just like one whose
            // number is 0.
            const double id = group.numbers.empty() ? 0 : group.numbers[0];
            if (id == 0)
                continue;
            // Duplicates are dropped for code 331 alone; a repeated 332 or 340 would stay and show
            // up as a difference between the groups read and written. The first occurrence is the
            // one kept, so the order of the list is unchanged.
            if (group.code == 331) {
                if (std::find(seen.begin(), seen.end(), id) != seen.end())
                    continue;
                seen.push_back(id);
            }
        }
        kept.push_back(group);
    }
    return kept;
}

// The helpers return values, and gtest allows its fatal ASSERT macros only in functions returning
// void. They therefore use EXPECT: a failing step is reported, but the helper runs on and the
// caller still gets its result.
class KtDbBlockTableRecordFilingTest : public PvBlockDatabaseTest
{
protected:
    // The record must be open for write and stays open. The new line runs from (x, 0, 0) to (x, 1,
    // 0) and is closed here, so the caller holds its id and no pointer.
    KtDbObjectId appendLine(KtDbBlockTableRecord *record, double x)
    {
        KtDbObjectId id;
        auto *line = new KtDbLine(KtGePoint3d(x, 0, 0), KtGePoint3d(x, 1, 0));
        EXPECT_EQ(record->appendKtDbEntity(id, line), Tavo::eOk);
        EXPECT_EQ(line->close(), Tavo::eOk);
        return id;
    }

    /// Stores a new xrecord with the items of chain (released here) under key in dictionary.
    static KtDbObjectId putXrecord(KtDbDictionary *dictionary, const wchar_t *key, resbuf *chain)
    {
        // The xrecord is still open after setAt and has to be closed once it is filled; until
        // then, code that wants to open it by id finds it in use.
        auto *xrecord = new KtDbXrecord;
        KtDbObjectId id;
        EXPECT_EQ(dictionary->setAt(key, xrecord, id), Tavo::eOk);
        // A null chain leaves an xrecord without items, which is enough where an entry matters for
        // its key, as with ACAD_BLKREFS and ACAD_UNLOAD below.
        if (chain) {
            EXPECT_EQ(xrecord->setFromRbChain(*chain), Tavo::eOk);
            (void)ktutRelRb(chain);
        }
        EXPECT_EQ(xrecord->close(), Tavo::eOk);
        return id;
    }

    /// The extension dictionary of record (open for write), made when missing, open for write.
    static KtDbDictionary *extensionOf(KtDbBlockTableRecord *record)
    {
        // An existing dictionary is reused, so a test can call this repeatedly on one record and
        // get the same entries back.
        if (record->extensionDictionary().isNull()) {
            EXPECT_EQ(record->createExtensionDictionary(), Tavo::eOk);
        }
        // The dictionary is returned open for write and the caller has to close it. The tests do
        // so before composing the record, since that step opens, changes or erases the dictionary
        // and its entries.
        KtDbObject *object = nullptr;
        EXPECT_EQ(ktdbOpenKtDbObject(object, record->extensionDictionary(), KtDb::kForWrite),
                  Tavo::eOk);
        return KtDbDictionary::cast(object);
    }
};

} // namespace

TEST_F(KtDbBlockTableRecordFilingTest, EntityListByVersionFilesOnlyLiveEntities)
{
    KtDbBlockTableRecord *block = addRecord(L"Three");
    const KtDbObjectId a = appendLine(block, 0);
    const KtDbObjectId b = appendLine(block, 1);
    const KtDbObjectId c = appendLine(block, 2);
    KtDbObject *middle = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(middle, b, KtDb::kForWrite), Tavo::eOk);
    // The erased line was appended between the other two, so a filing that merely counted what was
    // appended would give three. Both layouts checked below must come out with two.
    ASSERT_EQ(middle->erase(true), Tavo::eOk);
    ASSERT_EQ(middle->close(), Tavo::eOk);

    // R2004 file: the ids, then their count.
    PvDbSymtabMemoryFiler file(KtDb::kFileFiler, KtDb::kDwgAC1018);
    // The entity list is filed on its own here, without the rest of the record, so the first thing
    // in the buffer is the first entity id.
    ASSERT_EQ(recordImp(block)->entityContainer_dwgOutFields(&file), Tavo::eOk);
    file.rewind();
    KtDbHardOwnershipId first;
    KtDbHardOwnershipId second;
    // The count starts at -1, a value the filing cannot produce, so a read that left the variable
    // alone would fail the comparison with 2.
    int count = -1;
    ASSERT_EQ(file.readHardOwnershipId(&first), Tavo::eOk);
    ASSERT_EQ(file.readHardOwnershipId(&second), Tavo::eOk);
    ASSERT_EQ(file.readInt32(&count), Tavo::eOk);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(KtDbObjectId(first), a);
    EXPECT_EQ(KtDbObjectId(second), c);

    // Any other filer: the count, then the ids; reading gives a list of those two.
    PvDbSymtabMemoryFiler page(KtDb::kPageFiler, KtDb::kDwgAC1018);
    // This time the whole record is written, because the list is read back through dwgInFields,
    // which expects the record's other fields in front of it.
    ASSERT_EQ(block->dwgOutFields(&page), Tavo::eOk);
    page.rewind();
    KtDbBlockTableRecord copy;
    ASSERT_EQ(copy.dwgInFields(&page), Tavo::eOk);
    KtDbStubContainer *list = recordImp(&copy)->subContainer();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 2);
    // With a count of two, checking the first and the last element covers the whole list and its
    // order.
    EXPECT_EQ(KtDbObjectId(list->first()), a);
    EXPECT_EQ(KtDbObjectId(list->last()), c);
    EXPECT_EQ(block->close(), Tavo::eOk);
}

TEST_F(KtDbBlockTableRecordFilingTest, LayoutListsItsEntitiesOnlyToAWblockCloneOfObjects)
{
    KtDbBlockTableRecord *block = addRecord(L"Sheet");
    appendLine(block, 0);
    appendLine(block, 1);

    // Each row gives the clone context, whether the block has a layout, and the count expected for
    // its two lines. Rows one and five share the context kDcWblock and differ in the layout,
    // giving 0 and 2, while the first four keep the layout and vary the context.
    const struct
    {
        const char *name;
        KtDb::DeepCloneType context;
        bool layout;
        int count;
    } cases[] = {
            {"wblock of a drawing", KtDb::kDcWblock, true, 0},
            {"insert", KtDb::kDcInsert, true, 0},
            {"deep clone", KtDb::kDcObjects, true, 0},
            {"wblock clone of objects", KtDb::kDcWblkObjects, true, 2},
            {"no layout, any wblock", KtDb::kDcWblock, false, 2},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The block's own id serves as the layout id: the test needs one that is not null. The
        // last row sets a null id, which also takes away the layout left by the rows before it.
        ASSERT_EQ(recordImp(block)->setLayoutId(c.layout ? block->objectId() : KtDbObjectId()),
                  Tavo::eOk);
        // The map is declared before the filer because the filer is given its address: locals are
        // destroyed in reverse order, so the map outlives the filer. Both are new for each row, so
        // no context or data carries over.
        KtDbIdMapping map;
        KtDbSystemInternals::getImpIdMapping(&map)->setDeepCloneContext(c.context);
        KtDbWblockCloneFiler filer;
        KtDbSystemInternals::getImpCloneFiler(&filer)->setIdMapping(&map);
        ASSERT_EQ(recordImp(block)->entityContainer_dwgOutFields(&filer), Tavo::eOk);
        // The filer is wound back to its start before reading. It is not a file filer, so the
        // count comes first and can be read without knowing how many ids follow.
        ASSERT_EQ(filer.seek(0, 0), Tavo::eOk);
        int count = -1;
        ASSERT_EQ(filer.readInt32(&count), Tavo::eOk);
        EXPECT_EQ(count, c.count);
    }
    EXPECT_EQ(block->close(), Tavo::eOk);
}

TEST_F(KtDbBlockTableRecordFilingTest, EmptyBlockFilesTwoNullLinksUpToR2000)
{
    KtDbBlockTableRecord *block = addRecord(L"Empty");
    PvDbSymtabMemoryFiler file(KtDb::kFileFiler, KtDb::kDwgAC1015);
    ASSERT_EQ(recordImp(block)->entityContainer_dwgOutFields(&file), Tavo::eOk);
    file.rewind();
    // Both ids start out as the block's own, not null, so that finding them null afterwards proves
    // the nulls came from the file.
    KtDbSoftPointerId first(block->objectId());
    KtDbSoftPointerId last(block->objectId());
    ASSERT_EQ(file.readSoftPointerId(&first), Tavo::eOk);
    ASSERT_EQ(file.readSoftPointerId(&last), Tavo::eOk);
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(last.isNull());
    EXPECT_EQ(block->close(), Tavo::eOk);
}

TEST_F(KtDbBlockTableRecordFilingTest, R2000ListIsCompletedFromTheEntitiesChainLinks)
{
    // The entities' handles next to each other, some apart, and so far apart that the walk
    // keeps those it passed in a list.
    for (const std::uint64_t gap : {std::uint64_t(0), std::uint64_t(150), std::uint64_t(1) << 24}) {
        // The gap is added to the database's next handle before each line is appended. A gap of 0
        // adds no distance between the lines, 150 puts them more than a hundred handles apart, and
        // 1 << 24 puts them more than 16 million apart.
        SCOPED_TRACE(gap);
        // One database serves the three rounds, so each round needs a block name of its own.
        KtDbBlockTableRecord *block = addRecord(gap == 0     ? L"Chain"
                                                : gap < 1000 ? L"Apart"
                                                             : L"Far");
        std::vector<KtDbObjectId> ids;
        for (int i = 0; i < 4; ++i) {
            ASSERT_EQ(db->setHandseed(KtDbHandle(db->handseed().value() + gap)), Tavo::eOk);
            ids.push_back(appendLine(block, i));
        }
        // Overwrites both chain links of an entity. They belong to the entity and not to the
        // written record, so a chain can be damaged after filing without touching the bytes in the
        // filer. A null id marks an end of the chain.
        const auto links = [](KtDbObjectId id, KtDbObjectId previous, KtDbObjectId next) {
            KtDbEntity *entity = nullptr;
            ASSERT_EQ(ktdbOpenKtDbEntity(entity, id, KtDb::kForRead), Tavo::eOk);
            static_cast<KtDbEntityImp *>(KtDbSystemInternals::getImpObject(entity))
                    ->attachEntityStub(previous, next);
            EXPECT_EQ(entity->close(), Tavo::eOk);
        };

        // As saved: every entity carries its neighbours, the record only the first and the last.
        PvDbSymtabMemoryFiler file(KtDb::kFileFiler, KtDb::kDwgAC1015);
        // Filing for R2000 also gives the entities their neighbour links. The copy is read against
        // the same entities in memory, so its walk starts from the first id in the file and
        // follows those links.
        ASSERT_EQ(block->dwgOutFields(&file), Tavo::eOk);
        file.rewind();
        KtDbBlockTableRecord copy;
        ASSERT_EQ(copy.dwgInFields(&file), Tavo::eOk);
        KtDbStubContainer *list = recordImp(&copy)->subContainer();
        ASSERT_NE(list, nullptr);
        std::vector<KtDbObjectId> read;
        for (KtDbStubContainerIterator it(list, true, false); !it.done(); it.step(false, false))
            read.push_back(it.objectId());
        EXPECT_EQ(read, ids);

        // A damaged chain that comes back to an entity it has visited ends there, each entity
        // listed once and the record's last entity closing the list.
        file.rewind();
        // Filing the block again sets the links of the four entities afresh, so the damage below
        // is confined to the entities it names. The rewind before it lets the new record overwrite
        // the old one.
        ASSERT_EQ(block->dwgOutFields(&file), Tavo::eOk);
        links(ids[0], KtDbObjectId(), ids[1]);
        // The second entity now points back to the first. The walk goes 0, 1, then meets 0 again
        // and stops; entity 2 was reachable only through 1 and is lost, while 3 is known from the
        // record itself, giving 0, 1, 3.
        links(ids[1], ids[0], ids[0]);
        file.rewind();
        KtDbBlockTableRecord circled;
        ASSERT_EQ(circled.dwgInFields(&file), Tavo::eOk);
        list = recordImp(&circled)->subContainer();
        ASSERT_NE(list, nullptr);
        read.clear();
        for (KtDbStubContainerIterator it(list, true, false); !it.done(); it.step(false, false))
            read.push_back(it.objectId());
        EXPECT_EQ(read, (std::vector<KtDbObjectId>{ids[0], ids[1], ids[3]}));

        // So does one that first runs against the handle order.
        file.rewind();
        ASSERT_EQ(block->dwgOutFields(&file), Tavo::eOk);
        links(ids[0], KtDbObjectId(), ids[2]);
        links(ids[2], ids[0], ids[1]);
        // The links now run 0, 2, 1 and back to 2. The step from 2 to 1 goes to a lower handle and
        // is legitimate; the return to 2 is the cycle. The list is therefore 0, 2, 1, closed by 3
        // from the record.
        links(ids[1], ids[2], ids[2]);
        file.rewind();
        KtDbBlockTableRecord turned;
        ASSERT_EQ(turned.dwgInFields(&file), Tavo::eOk);
        list = recordImp(&turned)->subContainer();
        ASSERT_NE(list, nullptr);
        read.clear();
        for (KtDbStubContainerIterator it(list, true, false); !it.done(); it.step(false, false))
            read.push_back(it.objectId());
        EXPECT_EQ(read, (std::vector<KtDbObjectId>{ids[0], ids[2], ids[1], ids[3]}));
        EXPECT_EQ(block->close(), Tavo::eOk);
    }
}

namespace {
/// Everything an entity's reactor hears.
struct BtrFilingEntityHearer : KtDbObjectReactor
{
    // The calls in the order they arrived. The test wants this empty after a read, so a single
    // notification of any of the four kinds makes it fail.
    std::vector<std::string> heard;

    void openedForModify(const KtDbObject *) override { heard.push_back("openedForModify"); }

    void modified(const KtDbObject *) override { heard.push_back("modified"); }

    void objectClosed(KtDbObjectId) override { heard.push_back("closed"); }

    void copied(const KtDbObject *, const KtDbObject *) override { heard.push_back("copied"); }
};
} // namespace

TEST_F(KtDbBlockTableRecordFilingTest, R2000ChainEndsAtWhatIsNoEntityAndLeavesEveryEntityClosed)
{
    KtDbBlockTableRecord *block = addRecord(L"Broken");
    std::vector<KtDbObjectId> ids;
    for (int i = 0; i < 4; ++i)
        ids.push_back(appendLine(block, i));
    const KtDbObjectId recordId = block->objectId();
    PvDbSymtabMemoryFiler file(KtDb::kFileFiler, KtDb::kDwgAC1015);
    ASSERT_EQ(block->dwgOutFields(&file), Tavo::eOk);
    // The block is closed because one case links an entity to it: the walk must be able to open it
    // and find that it is no entity, instead of being refused since the test still holds it for
    // write.
    EXPECT_EQ(block->close(), Tavo::eOk);
    // The second argument asks for an id to be made for an unknown handle. The handle lies 1000
    // past the next one to be given out, so the id exists while no object stands behind it.
    KtDbObjectId missing;
    ASSERT_EQ(db->getKtDbObjectId(missing, true, KtDbHandle(db->handseed().value() + 1000)),
              Tavo::eOk);

    // The second entity's next link names a block record, a handle without an object, the first
    // entity again (a cycle) or the next entity: the walk stops at what is not an entity it
    // has not met, and leaves every entity as it found it, whichever it opened last. So it does
    // when the second entity is held open for read meanwhile or has a reactor, which hears
    // nothing of the walk.
    struct Case
    {
        // The row's name goes into the trace, next is what the second entity points to, and listed
        // is the entity list the read must give.
        const char *what;
        KtDbObjectId next;
        std::vector<KtDbObjectId> listed;
    };

    // In the first three rows entity 2 drops out, as entity 1 was the one leading to it, and
    // entity 3 still ends the list because the record names it as its last. The fourth row has an
    // intact chain and lists all four.
    const std::vector<Case> cases{
            {"record", recordId, {ids[0], ids[1], ids[3]}},
            {"missing", missing, {ids[0], ids[1], ids[3]}},
            {"cycle", ids[0], {ids[0], ids[1], ids[3]}},
            {"whole", ids[2], ids},
    };
    // The four cases run in three ways, twelve reads in all: with nothing else going on, with the
    // second entity held open for read, and with a reactor on it.
    for (const char *way : {"quiet", "held", "heard"}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(way) + " " + c.what);
            // The links of all four entities are set anew for each read, since the file was
            // written just once and the previous case left its own broken link behind. Only entity
            // 1 departs from a plain chain, taking the case's next.
            for (int i = 0; i < 4; ++i) {
                KtDbEntity *entity = nullptr;
                ASSERT_EQ(ktdbOpenKtDbEntity(entity, ids[i], KtDb::kForRead), Tavo::eOk);
                static_cast<KtDbEntityImp *>(KtDbSystemInternals::getImpObject(entity))
                        ->attachEntityStub(i > 0 ? ids[i - 1] : KtDbObjectId(),
                                           i == 1  ? c.next
                                           : i < 3 ? ids[i + 1]
                                                   : KtDbObjectId());
                EXPECT_EQ(entity->close(), Tavo::eOk);
            }
            BtrFilingEntityHearer hearer;
            KtDbEntity *second = nullptr;
            // In the held way second stays open across the read. In the heard way it is opened for
            // write to take the reactor and closed at once, so second is null again and the later
            // check of the open count is skipped.
            if (std::string(way) != "quiet") {
                const bool held = std::string(way) == "held";
                ASSERT_EQ(
                        ktdbOpenKtDbEntity(second, ids[1], held ? KtDb::kForRead : KtDb::kForWrite),
                        Tavo::eOk);
                if (!held) {
                    second->addReactor(&hearer);
                    EXPECT_EQ(second->close(), Tavo::eOk);
                    // Adding the reactor and closing the entity may already have been heard.
                    // Clearing the list leaves just what the walk causes.
                    hearer.heard.clear();
                    second = nullptr;
                }
            }
            file.rewind();
            KtDbBlockTableRecord copy;
            ASSERT_EQ(copy.dwgInFields(&file), Tavo::eOk);
            std::vector<KtDbObjectId> read;
            if (KtDbStubContainer *list = recordImp(&copy)->subContainer()) {
                for (KtDbStubContainerIterator it(list, true, false); !it.done();
                     it.step(false, false))
                    read.push_back(it.objectId());
            }
            EXPECT_EQ(read, c.listed);
            EXPECT_TRUE(hearer.heard.empty());
            if (second != nullptr) {
                // The one reader is this test's own open. A higher count would mean the walk left
                // its open behind, a lower one that it closed an open it did not make.
                EXPECT_EQ(ids[1].operator KtDbStub *()->readCount(), 1);
                EXPECT_EQ(second->close(), Tavo::eOk);
            }
            for (const KtDbObjectId &id : ids) {
                KtDbEntity *entity = nullptr;
                // Opening for write is refused while anyone else has the object open, so success
                // shows that the walk closed the entity.
                ASSERT_EQ(ktdbOpenKtDbEntity(entity, id, KtDb::kForWrite), Tavo::eOk);
                // The reactor is a local of this loop round and must be off the entities before it
                // is destroyed, or the entity would notify a dead object. It is removed from all
                // four, though only the second can have it.
                entity->removeReactor(&hearer);
                EXPECT_EQ(entity->close(), Tavo::eOk);
            }
            // The same check for the block record, which the walk had to look at in the case where
            // the link names it.
            KtDbObject *record = nullptr;
            ASSERT_EQ(ktdbOpenKtDbObject(record, recordId, KtDb::kForWrite), Tavo::eOk);
            EXPECT_EQ(record->close(), Tavo::eOk);
        }
    }
}

TEST_F(KtDbBlockTableRecordFilingTest, R2000ListReadWhileLoadingWaitsForTheDatabasesChainPass)
{
    KtDbBlockTableRecord *block = addRecord(L"Chain");
    std::vector<KtDbObjectId> ids;
    for (int i = 0; i < 4; ++i)
        ids.push_back(appendLine(block, i));
    PvDbSymtabMemoryFiler file(KtDb::kFileFiler, KtDb::kDwgAC1015);
    // Writing leaves the chain links on the four entities and the ids of the first and the last in
    // the buffer. The reads below rely on both.
    ASSERT_EQ(block->dwgOutFields(&file), Tavo::eOk);
    EXPECT_EQ(block->close(), Tavo::eOk);
    const auto listed = [](KtDbBlockTableRecord *record) {
        std::vector<KtDbObjectId> read;
        if (KtDbStubContainer *list = recordImp(record)->subContainer()) {
            for (KtDbStubContainerIterator it(list, true, false); !it.done(); it.step(false, false))
                read.push_back(it.objectId());
        }
        return read;
    };

    // Read while the drawing loads: the record keeps the first and the last entity, and the
    // entities keep their links, until the database's pass follows them.
    KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(db.get());
    KtDbBlockTableRecord *target = addRecord(L"Target");
    const KtDbObjectId targetId = target->objectId();
    // This must be set before the record is read: it makes dwgInFields leave the chain alone and
    // mark the record's list as postponed, instead of walking it at once as in the tests above.
    imp->setBlockContainersPostponed(true);
    file.rewind();
    ASSERT_EQ(target->dwgInFields(&file), Tavo::eOk);
    EXPECT_TRUE(recordImp(target)->entityListPostponed());
    EXPECT_EQ(listed(target), (std::vector<KtDbObjectId>{ids[0], ids[3]}));
    // The record is closed before the pass runs, as the pass has to complete its list, and is
    // opened again afterwards to look at the result.
    EXPECT_EQ(target->close(), Tavo::eOk);

    // A file of another version leaves the list as it is.
    imp->setLoadState(false, 0, KtDb::kDwgAC1018);
    // Two marks are at work. The pass ends the database's own postponing even for a version it has
    // nothing to do for, while the record's mark stays set because its list is still just the
    // first and the last entity.
    imp->postponedBlockContainerTrans();
    EXPECT_FALSE(imp->blockContainersPostponed());
    target = openRecord(targetId, KtDb::kForRead);
    ASSERT_NE(target, nullptr);
    EXPECT_TRUE(recordImp(target)->entityListPostponed());
    EXPECT_EQ(target->close(), Tavo::eOk);

    imp->setLoadState(false, 0, KtDb::kDwgAC1015);
    // Now the load version is R2000 and the pass completes the list from two entries to four. It
    // does so although the database's own mark was already cleared, so what counts here is the
    // mark on the record.
    imp->postponedBlockContainerTrans();
    target = openRecord(targetId, KtDb::kForRead);
    ASSERT_NE(target, nullptr);
    EXPECT_FALSE(recordImp(target)->entityListPostponed());
    EXPECT_EQ(listed(target), ids);
    EXPECT_EQ(target->close(), Tavo::eOk);
}

TEST_F(KtDbBlockTableRecordFilingTest, RecordFieldsRoundTripThroughTheUndoFilerKeepingReferences)
{
    KtDbBlockTableRecord *block = addRecord(L"Site");
    KtDbImpBlockTableRecord *imp = recordImp(block);
    ASSERT_EQ(block->setComments(L"Lot"), Tavo::eOk);
    ASSERT_EQ(block->setOrigin(KtGePoint3d(1, 2, 3)), Tavo::eOk);
    KtArray<std::uint8_t> icon;
    // The bytes run from 0 to 255 and start again at 0 for index 256, so a preview that was cut
    // short, shifted or filled with one value would not compare equal.
    for (int i = 0; i < 300; ++i)
        icon.append(static_cast<std::uint8_t>(i));
    ASSERT_EQ(imp->setPreviewIcon(icon), Tavo::eOk);
    ASSERT_EQ(imp->setBlockScaling(1), Tavo::eOk);
    ASSERT_EQ(imp->setExplodable(false), Tavo::eOk);
    KtDbBlockTableRecord *other = addRecord(L"Other");
    // The reference list takes any object id, so another block record's id is enough to show that
    // the list survives; no block reference has to be created.
    const KtDbObjectId reference = other->objectId();
    ASSERT_TRUE(KtDbImpBlockTableRecord::addReferenceId(block, reference));

    PvDbSymtabMemoryFiler undo(KtDb::kUndoFiler, KtDb::kDwgCurrent);
    ASSERT_EQ(block->dwgOutFields(&undo), Tavo::eOk);
    undo.rewind();
    KtDbBlockTableRecord copy;
    ASSERT_EQ(copy.dwgInFields(&undo), Tavo::eOk);
    KtDbImpBlockTableRecord *read = recordImp(&copy);
    EXPECT_STREQ(read->comments().kwszPtr(), L"Lot");
    EXPECT_TRUE(read->origin().isEqualTo(KtGePoint3d(1, 2, 3)));
    EXPECT_EQ(read->previewIcon(), icon);
    EXPECT_EQ(read->blockScaling(), 1);
    EXPECT_FALSE(read->explodable());
    ASSERT_EQ(read->blockReferenceIds().length(), 1);
    EXPECT_EQ(read->blockReferenceIds()[0], reference);
    // Reading replaces the entity list, so a draw order kept from before may no longer fit it. The
    // flag makes sure that the order is worked out again.
    EXPECT_NE(read->blockFlags() & KtDbImpBlockTableRecord::kDrawOrderStale, 0);
    EXPECT_EQ(other->close(), Tavo::eOk);
    EXPECT_EQ(block->close(), Tavo::eOk);
}

TEST_F(KtDbBlockTableRecordFilingTest, IdAndPurgeWalksOfAnXrefReachItsDrawingsModelSpace)
{
    // Keeps the ownership ids written.
    struct OwnedIds : PvDbSymtabMemoryFiler
    {
        using PvDbSymtabMemoryFiler::PvDbSymtabMemoryFiler;

        Tavo::ErrorStatus writeHardOwnershipId(const KtDbHardOwnershipId &id) override
        {
            // The id is noted before the base filer writes it. Ids written through other calls are
            // not noted, so a hit means that the line was filed as an owned object.
            ids.push_back(id);
            return PvDbSymtabMemoryFiler::writeHardOwnershipId(id);
        }

        std::vector<KtDbObjectId> ids;
    };

    // The first argument asks for a default drawing, which brings the model space that the line is
    // appended to.
    KtDbDatabase drawing(true, true);
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, ktdbGetSymbolSvc()->blockModelSpaceId(&drawing),
                                 KtDb::kForWrite),
              Tavo::eOk);
    const KtDbObjectId line = appendLine(KtDbBlockTableRecord::cast(object), 0);
    ASSERT_EQ(object->close(), Tavo::eOk);

    KtDbBlockTableRecord *xref = addRecord(L"Site");
    ASSERT_EQ(xref->setIsFromExternalReference(true), Tavo::eOk);
    // The round without a drawing comes first and shows that the line is not reached by the xref
    // record alone, so a hit in the second round is due to the attached drawing.
    for (bool attached : {false, true}) {
        ASSERT_EQ(xref->setXrefDatabase(attached ? &drawing : nullptr), Tavo::eOk);
        // The copy filer is the counter-example: even with the drawing attached it must not reach
        // into it, while the id and purge filers do.
        for (int kind : {KtDb::kIdFiler, KtDb::kPurgeFiler, KtDb::kCopyFiler}) {
            SCOPED_TRACE(kind);
            OwnedIds filer(kind);
            ASSERT_EQ(xref->dwgOutFields(&filer), Tavo::eOk);
            const bool reached =
                    std::find(filer.ids.begin(), filer.ids.end(), line) != filer.ids.end();
            EXPECT_EQ(reached, attached && kind != KtDb::kCopyFiler);
        }
    }
    // The drawing is a local and is destroyed at the end of this test, before the fixture's
    // database. The record must let go of it first, or it would be left pointing to a destroyed
    // database.
    ASSERT_EQ(xref->setXrefDatabase(nullptr), Tavo::eOk);
    EXPECT_EQ(xref->close(), Tavo::eOk);
}

TEST_F(KtDbBlockTableRecordFilingTest, DamagedCountsAndLengthsEndTheReadWithAnError)
{
    KtDbBlockTableRecord *block = addRecord(L"Damaged");
    PvDbSymtabMemoryFiler page(KtDb::kPageFiler, KtDb::kDwgCurrent);
    ASSERT_EQ(block->dwgOutFields(&page), Tavo::eOk);
    // The bytes are copied out of the filer so that they can be altered and cut; the result goes
    // into a second filer further down.
    std::vector<unsigned char> bytes(page.buffer().data(),
                                     page.buffer().data() + page.buffer().length());
    EXPECT_EQ(block->close(), Tavo::eOk);
    // The record ends with the preview length (0), insert units, explodable and block scaling:
    // claim a preview of a billion bytes, then cut the data after the length.
    const int length = 1000000000;
    // Counts back over the fields named above. With a 4-byte int, a 2-byte short and 1-byte bools
    // the tail is 4 + 2 + 2 = 8 bytes, so the length starts 8 bytes before the end. A new field at
    // the end of the record changes this sum.
    const size_t at = bytes.size() - sizeof(short) - 2 * sizeof(bool) - sizeof(int);
    ASSERT_LE(at + sizeof(int), bytes.size());
    std::memcpy(bytes.data() + at, &length, sizeof length);
    // The data now ends right after the false length, so not one of the claimed preview bytes is
    // there to be read.
    bytes.resize(at + sizeof(int));
    PvDbSymtabMemoryFiler damaged(KtDb::kPageFiler, KtDb::kDwgCurrent);
    ASSERT_EQ(damaged.writeBytes(bytes.data(), static_cast<unsigned int>(bytes.size())), Tavo::eOk);
    damaged.rewind();
    KtDbBlockTableRecord copy;
    // Any error will do, as the test does not depend on which one a read past the end reports.
    // What matters as well is that no half-read preview is left in the record.
    EXPECT_NE(copy.dwgInFields(&damaged), Tavo::eOk);
    EXPECT_TRUE(recordImp(&copy)->previewIcon().isEmpty());
}

TEST_F(KtDbBlockTableRecordFilingTest, DxfOutputChunksThePreviewAndListsReferences)
{
    KtDbBlockTableRecord *block = addRecord(L"Shown");
    KtArray<std::uint8_t> icon;
    // Only the size is set, since the output filer notes the length of each chunk and not its
    // content.
    icon.setLogicalLength(300);
    ASSERT_EQ(recordImp(block)->setPreviewIcon(icon), Tavo::eOk);
    KtDbBlockTableRecord *other = addRecord(L"User");
    ASSERT_TRUE(KtDbImpBlockTableRecord::addReferenceId(block, other->objectId()));
    EXPECT_EQ(other->close(), Tavo::eOk);

    BtrFilingOutFiler out(KtDb::kDwgAC1027);
    ASSERT_EQ(block->dxfOutFields(&out), Tavo::eOk);
    std::vector<short> codes;
    std::vector<double> chunks;
    for (const PvDbDxfGroup &group : pvDbDxfOwnGroups(out.groups, L"AcDbBlockTableRecord")) {
        codes.push_back(group.code);
        if (group.code == 310)
            chunks.push_back(group.numbers.at(0));
    }
    // The order is part of the check. The three 310 groups are the preview chunks, the two 102
    // groups open and close the list of references around the single 331, and the layout's 340 is
    // written although this test sets no layout.
    EXPECT_EQ(codes, (std::vector<short>{2, 340, 310, 310, 310, 102, 331, 102, 70, 280, 281}));
    // A chunk holds at most 127 bytes, so 300 bytes go out as 127 + 127 + 46.
    EXPECT_EQ(chunks, (std::vector<double>{127, 127, 46}));

    // R2000 has no insert units, explodability or scaling; R14 none of the groups.
    BtrFilingOutFiler r2000(KtDb::kDwgAC1015);
    ASSERT_EQ(block->dxfOutFields(&r2000), Tavo::eOk);
    EXPECT_FALSE(r2000.has(70) || r2000.has(280) || r2000.has(281));
    BtrFilingOutFiler r14(KtDb::kDwgAC1014);
    ASSERT_EQ(block->dxfOutFields(&r14), Tavo::eOk);
    EXPECT_FALSE(r14.has(340) || r14.has(310) || r14.has(102));
    EXPECT_EQ(block->close(), Tavo::eOk);
}

TEST_F(KtDbBlockTableRecordFilingTest, DxfInputReadsReferencesOnceAndNestedIds)
{
    // The same handle A is given twice under 331 and must be stored once, while B under 332
    // belongs to the separate list of nested external references. The layout handle is 0, as in a
    // block that has none.
    PvEntityDxfGroups groups(db.get(),
                             "5\n1F\n100\nAcDbSymbolTableRecord\n100\nAcDbBlockTableRecord\n2\n"
                             "Nest\n340\n0\n102\n{BLKREFS\n331\nA\n331\nA\n332\nB\n102\n}\n"
                             "70\n6\n280\n0\n281\n1\n",
                             false, "BLOCK_RECORD");
    KtDbBlockTableRecord record;
    // Lets the filer stop at the subclass markers, so that each class in the record's hierarchy
    // reads the groups of its own part and leaves the next part alone.
    groups.filer->haltAtClassBoundries(true);
    ASSERT_EQ(record.dxfInFields(groups.filer.get()), Tavo::eOk);
    KtDbImpBlockTableRecord *imp = recordImp(&record);
    ASSERT_EQ(imp->blockReferenceIds().length(), 1);
    ASSERT_EQ(imp->nestedXrefIds().length(), 1);
    EXPECT_FALSE(imp->blockReferenceIds()[0].isNull());
    EXPECT_FALSE(imp->nestedXrefIds()[0].isNull());
    EXPECT_NE(imp->blockReferenceIds()[0], imp->nestedXrefIds()[0]);
    EXPECT_STREQ(imp->indexedName().kwszPtr(), L"Nest");
    EXPECT_EQ(imp->blockInsertUnits(), KtDb::kUnitsMeters);
    EXPECT_FALSE(imp->explodable());
    EXPECT_EQ(imp->blockScaling(), 1);
    // The groups name neither the block's begin nor its end object, so the read sets both ids to a
    // placeholder instead of leaving them as they were.
    EXPECT_EQ(imp->blockBeginId(), KtDbImpBlockTableRecord::dxfPlaceholderId());
    EXPECT_EQ(imp->blockEndId(), KtDbImpBlockTableRecord::dxfPlaceholderId());
}

TEST_F(KtDbBlockTableRecordFilingTest, XrefDependentRecordIsLeftOutOfADxfFile)
{
    KtDbBlockTableRecord *block = addRecord(L"Ext|Part");
    ASSERT_EQ(recordImp(block)->setFlags(0x10), 0x10);
    BtrFilingOutFiler out(KtDb::kDwgAC1027);
    // The refusal comes before the first group is written, so a caller that skips the record has
    // nothing to take back from the output.
    EXPECT_EQ(block->dxfOutFields(&out), Tavo::eXRefDependent);
    EXPECT_TRUE(out.groups.empty());
    EXPECT_EQ(block->close(), Tavo::eOk);
}

TEST_F(KtDbBlockTableRecordFilingTest, R12SaveKeepsBlocksTheFileLeavesOut)
{
    // R12 files use this name for the model space, as the load test below shows, so a user's block
    // of the same name cannot go into such a file beside it.
    KtDbBlockTableRecord *user = addRecord(L"$MODEL_SPACE");
    const KtDbObjectId userId = user->objectId();
    KtDbObject *replacement = nullptr;
    KtDbObjectId replacementId;
    bool exchange = false;
    // Decomposing succeeds and leaves the record alive. Passing it over is left to the table, so
    // the save does not have to erase a block and bring it back.
    EXPECT_EQ(user->decomposeForSave(KtDb::kDwgAC1009, replacement, replacementId, exchange),
              Tavo::eOk);
    EXPECT_FALSE(user->isErased());
    EXPECT_EQ(user->close(), Tavo::eOk);

    // The writer asks the table which records to pass over; the drawing keeps them all.
    KtDbBlockTable *table = nullptr;
    ASSERT_EQ(db->getBlockTable(table, KtDb::kForWrite), Tavo::eOk);
    auto *tableImp = static_cast<KtDbBlockTableImp *>(KtDbSystemInternals::getImpObject(table));
    // The answer of isLeftOutOfR12Dxf belongs to the time between this call and
    // restoreAfterR12DxfSave, so it is asked in between. Afterwards the table must still have the
    // record and its id must not be erased.
    ASSERT_EQ(tableImp->prepareR12DxfSave(), Tavo::eOk);
    EXPECT_TRUE(tableImp->isLeftOutOfR12Dxf(userId));
    tableImp->restoreAfterR12DxfSave();
    EXPECT_TRUE(table->has(userId));
    EXPECT_EQ(table->close(), Tavo::eOk);
    EXPECT_FALSE(userId.isErased());
}

TEST_F(KtDbBlockTableRecordFilingTest, R12LoadNamesTheSpacesAndIndexesAnonymousBlocks)
{
    struct Case
    {
        // The second row is in lower case on purpose: the R12 space names are recognised whatever
        // their case. A name that is neither a space nor anonymous, like the last one, must come
        // through unchanged.
        const wchar_t *stored;
        const wchar_t *loaded;
    } const cases[] = {{L"$MODEL_SPACE", L"*Model_Space"},
                       {L"$paper_space", L"*Paper_Space"},
                       {L"*X", L"*U"},
                       {L"Plain", L"Plain"}};

    for (const Case &c : cases) {
        SCOPED_TRACE(std::wstring(c.stored));
        KtDbBlockTableRecord record;
        KtDbImpBlockTableRecord *imp = recordImp(&record);
        // The raw name and the indexed name are set directly, as a load would leave them, so no
        // renaming happens before composeForLoad is called.
        ASSERT_EQ(imp->_rawSetName(c.stored), Tavo::eOk);
        imp->setIndexedName(c.stored);
        ASSERT_EQ(imp->composeForLoad(&record, 0, KtDb::kDwgAC1009), Tavo::eOk);
        KtString stored;
        // The qualified call goes to the base class and returns the name as stored. The record's
        // own getName may present it differently, for instance with an index added to an anonymous
        // name.
        ASSERT_EQ(imp->KtDbSymbolTableRecordImp::getName(stored), Tavo::eOk);
        EXPECT_STREQ(stored.kwszPtr(), c.loaded);
    }
}

// ---- The corpus -------------------------------------------------------------------------------

using KtDbBlockTableRecordCorpus = PvBlockCorpusTest;

TEST_F(KtDbBlockTableRecordCorpus, RecordsAndBlockFramesLoadAndWriteBackWhatWasRead)
{
    int records = 0;
    int begins = 0;
    int ends = 0;
    int markerless = 0;
    (void)pvDbWalkCorpusDxfObjects<BtrFilingInFiler>(
            "AC1001", "AC1027", nullptr,
            [](const std::wstring &section) {
                // Block records live in the TABLES section and the BLOCK and ENDBLK frames in
                // BLOCKS, so the other sections need not be walked.
                return section == L"TABLES" || section == L"BLOCKS";
            },
            [&](const std::wstring &type, BtrFilingInFiler &filer, const PvDbCorpusDxfFile &file) {
                const bool r12 = isR12(file);
                if (type == L"BLOCK" || type == L"ENDBLK") {
                    KtDbEntity *frame = type == L"BLOCK"
                                                ? static_cast<KtDbEntity *>(new KtDbBlockBegin)
                                                : new KtDbBlockEnd;
                    filer.haltAtClassBoundries(true);
                    KtDbImpObject *imp = KtDbSystemInternals::getImpObject(frame);
                    // R12 files have no subclass markers, so their frames are read by a separate
                    // method; the regular one relies on the markers to find each class's part.
                    const Tavo::ErrorStatus es =
                            r12 ? imp->dxfInFields_R12(&filer) : frame->dxfInFields(&filer);
                    EXPECT_EQ(es, Tavo::eOk) << file.path;
                    ++(type == L"BLOCK" ? begins : ends);
                    // The frame was never added to a database, so it is still owned here, unlike
                    // the block record below, which is added and then closed.
                    delete frame;
                    // Returning false ends the walk, so the first failure stops the run instead of
                    // being repeated for the rest of the corpus.
                    return !::testing::Test::HasFailure();
                }
                if (type != L"BLOCK_RECORD")
                    return true;
                // A record without its subclass markers keeps nothing of its own part.
                if (file.bytes.find("AcDbBlockTableRecord") == std::string::npos) {
                    ++markerless;
                    return true;
                }
                SCOPED_TRACE(file.path + " BLOCK_RECORD #" + std::to_string(records));
                ++records;
                auto *record = new KtDbBlockTableRecord;
                KtDbObjectId id;
                // The record joins the database of the filer before it is read. From here on the
                // database owns it, and it is closed rather than deleted.
                EXPECT_EQ(filer.database()->addKtDbObject(id, record), Tavo::eOk);
                // Whatever the filer kept before is dropped and keeping is switched on just around
                // the read, so groups ends up with this record's groups alone.
                filer.groups.clear();
                filer.keep = true;
                filer.haltAtClassBoundries(true);
                EXPECT_EQ(record->dxfInFields(&filer), Tavo::eOk);
                filer.keep = false;
                // The filer is shared with the walk, so stopping at markers is switched off again
                // and its status reset before the walk goes on to the next object.
                filer.haltAtClassBoundries(false);
                filer.resetFilerStatus();
                KtDb::KtDbDwgVersion version = KtDb::kDwgCurrent;
                KtDb::MaintenanceReleaseVersion release = KtDb::kMaintenanceReleaseCurrent;
                (void)filer.dwgVersion(version, release);
                // The record is written for the version of the file it came from. The groups
                // depend on the version, so any other choice would add or drop some and spoil the
                // comparison.
                BtrFilingOutFiler out(version);
                EXPECT_EQ(record->dxfOutFields(&out), Tavo::eOk);
                (void)record->close();
                // Every group read comes back, in the same order and with the same value; the
                // owner list of block references holds only live ids on the way out.
                const std::vector<PvDbDxfGroup> read =
                        btrFilingReferencesOnce(btrFilingFromName(filer.groups));
                // The output goes through the same reduction as the input, so duplicates and null
                // references cannot make the two lists differ.
                const std::vector<PvDbDxfGroup> written = btrFilingReferencesOnce(
                        pvDbDxfOwnGroups(out.groups, L"AcDbBlockTableRecord"));
                std::vector<short> readCodes;
                std::vector<short> writtenCodes;
                for (const PvDbDxfGroup &group : read)
                    readCodes.push_back(group.code);
                for (const PvDbDxfGroup &group : written)
                    writtenCodes.push_back(group.code);
                // The codes are compared as whole lists first, which shows a missing, extra or
                // misplaced group at a glance before the values of paired groups are looked at.
                EXPECT_EQ(writtenCodes, readCodes);
                pvDbDxfPairGroups(read, written, [](const PvDbDxfGroup &o, const PvDbDxfGroup &i) {
                    if (o.code == 2) {
                        EXPECT_EQ(o.text, i.text);
                    }
                    if (o.code == 70)
                        pvDbDxfExpectSameValue(o, i, 1);
                });
                return !::testing::Test::HasFailure();
            });
    std::printf("BLOCK_RECORD records: %d (and %d without subclass markers), BLOCK: %d, "
                "ENDBLK: %d\n",
                records, markerless, begins, ends);
    EXPECT_EQ(begins, ends);
    // Lower bounds keep the test from passing on a walk that found little or nothing. Records
    // without markers count towards the sum, though their groups are not compared.
    EXPECT_GE(records + markerless, 485);
    EXPECT_GE(begins, 564);
}

TEST_F(KtDbBlockTableRecordFilingTest, LoadTakesEditDataAndDropsR14Entries)
{
    // Edit data of a 2004 file: scaling and explodability, after the data's own first item.
    KtDbBlockTableRecord *record = addRecord(L"EDITED");
    KtDbDictionary *dictionary = extensionOf(record);
    auto *data = new KtDbDictionary;
    KtDbObjectId dataId;
    ASSERT_EQ(dictionary->setAt(L"AcDbBlockTableRecordData", data, dataId), Tavo::eOk);
    // The first 70 is the leading item to be passed over. The second 70, 0x101, must come out as
    // block scaling 1, and the 290 of 0 as not explodable.
    const KtDbObjectId editId =
            putXrecord(data, L"Edit", ktutBuildList(70, 1, 70, 0x101, 290, 0, RB_NONE));
    ASSERT_EQ(data->close(), Tavo::eOk);
    ASSERT_EQ(dictionary->close(), Tavo::eOk);
    ASSERT_EQ(recordImp(record)->composeForLoad(record, 0, KtDb::kDwgAC1018), Tavo::eOk);
    EXPECT_EQ(recordImp(record)->blockScaling(), 1);
    EXPECT_FALSE(recordImp(record)->explodable());
    // Once its values have moved into the record, the entry is erased, so the setting is not kept
    // in two places.
    EXPECT_TRUE(editId.isErased());
    ASSERT_EQ(record->close(), Tavo::eOk);

    // An R14 external reference: the reference list goes, the unload entry marks it unloaded,
    // and the dictionary left empty goes too. A block keeps an unload entry it cannot use.
    for (const bool xref : {true, false}) {
        SCOPED_TRACE(xref ? "external reference" : "block");
        record = addRecord(xref ? L"XREF" : L"PLAIN");
        // The flag is the one difference between the two rounds; the dictionary and its two
        // entries are made the same way in both.
        if (xref)
            (void)recordImp(record)->setFlags(KtDbImpBlockTableRecord::kFromXref);
        dictionary = extensionOf(record);
        // The ids are noted while the objects are open, because the checks below ask whether they
        // were erased and can no longer go through the dictionary.
        const KtDbObjectId dictionaryId = dictionary->objectId();
        const KtDbObjectId refsId = putXrecord(dictionary, L"ACAD_BLKREFS", nullptr);
        const KtDbObjectId unloadId = putXrecord(dictionary, L"ACAD_UNLOAD", nullptr);
        ASSERT_EQ(dictionary->close(), Tavo::eOk);
        ASSERT_EQ(recordImp(record)->composeForLoad(record, 0, KtDb::kDwgAC1014), Tavo::eOk);
        EXPECT_TRUE(refsId.isErased());
        EXPECT_EQ(unloadId.isErased(), xref);
        EXPECT_EQ((recordImp(record)->blockFlags() & KtDbImpBlockTableRecord::kUnloaded) != 0,
                  xref);
        // For the plain block the ACAD_UNLOAD entry stays, so the dictionary is not empty and has
        // to stay too.
        EXPECT_EQ(dictionaryId.isErased(), xref);
        ASSERT_EQ(record->close(), Tavo::eOk);
    }
}

TEST_F(KtDbBlockTableRecordFilingTest, UnloadedXrefTravelsThroughR14AsAnUnloadEntry)
{
    KtDbBlockTableRecord *record = addRecord(L"SITE");
    KtDbImpBlockTableRecord *imp = recordImp(record);
    (void)imp->setFlags(KtDbImpBlockTableRecord::kFromXref);
    // The record needs both marks: the unload entry is for an external reference that is unloaded,
    // as the test above shows for a plain block.
    imp->setBlockFlag(KtDbImpBlockTableRecord::kUnloaded, true);
    KtDbObject *replacement = nullptr;
    KtDbObjectId replacementId;
    bool exchange = false;

    // A 2000 file keeps the bit itself: no entry.
    ASSERT_EQ(imp->decomposeForSave(KtDb::kDwgAC1015, replacement, replacementId, exchange),
              Tavo::eOk);
    // The check comes before the R14 save because that save creates the dictionary; an entry made
    // for R2000 would otherwise go unnoticed.
    EXPECT_TRUE(record->extensionDictionary().isNull());

    // R14: the save leaves an id buffer under "ACAD_UNLOAD" in a new extension dictionary.
    ASSERT_EQ(imp->decomposeForSave(KtDb::kDwgAC1014, replacement, replacementId, exchange),
              Tavo::eOk);
    const KtDbObjectId dictionaryId = record->extensionDictionary();
    ASSERT_FALSE(dictionaryId.isNull());
    KtDbObjectId unloadId;
    {
        KtDbDictionary *dictionary = extensionOf(record);
        ASSERT_NE(dictionary, nullptr);
        EXPECT_EQ(dictionary->numEntries(), 1);
        ASSERT_EQ(dictionary->getAt(L"ACAD_UNLOAD", unloadId), Tavo::eOk);
        ASSERT_EQ(dictionary->close(), Tavo::eOk);
    }
    KtDbObject *entry = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(entry, unloadId, KtDb::kForRead), Tavo::eOk);
    // The save writes an id buffer here, while the load test above uses an xrecord under the same
    // key. The load accepts either one.
    EXPECT_NE(KtDbIdBuffer::cast(entry), nullptr);
    ASSERT_EQ(entry->close(), Tavo::eOk);

    // The R14 file holds no unloaded bit; loading it takes the entry back into the bit and
    // drops the entry and the dictionary it leaves empty.
    imp->setBlockFlag(KtDbImpBlockTableRecord::kUnloaded, false);
    ASSERT_EQ(imp->composeForLoad(record, 0, KtDb::kDwgAC1014), Tavo::eOk);
    EXPECT_TRUE(record->isUnloaded());
    EXPECT_TRUE(unloadId.isErased());
    EXPECT_TRUE(dictionaryId.isErased());
    ASSERT_EQ(record->close(), Tavo::eOk);
}

TEST_F(KtDbBlockTableRecordFilingTest, SaveToOlderFilesWritesADynamicRepresentationAnonymously)
{
    // Extended data has to belong to a registered application name, so the table and the record
    // for that name are built first, and the table is entered in the database header so that it is
    // found.
    auto *apps = new KtDbRegAppTable;
    KtDbObjectId appsId;
    ASSERT_EQ(db->addKtDbObject(appsId, apps), Tavo::eOk);
    KtDbSystemInternals::getImpDatabase(db.get())->headerVar()._setregAppTable(appsId);
    auto *app = new KtDbRegAppTableRecord;
    ASSERT_EQ(app->setName(L"AcDbDynamicBlockTrueName"), Tavo::eOk);
    ASSERT_EQ(apps->add(app), Tavo::eOk);
    ASSERT_EQ(app->close(), Tavo::eOk);
    ASSERT_EQ(apps->close(), Tavo::eOk);

    KtDbBlockTableRecord *record = addRecord(L"DOOR");
    // The old true name is there to be replaced: the save must overwrite OLD with the block's
    // present name instead of keeping it or adding a second one.
    resbuf *data = ktutBuildList(1001, L"AcDbDynamicBlockTrueName", 1000, L"OLD", RB_NONE);
    ASSERT_EQ(record->setXData(data), Tavo::eOk);
    (void)ktutRelRb(data);
    KtDbImpBlockTableRecord *imp = recordImp(record);
    KtDbObject *replacement = nullptr;
    KtDbObjectId replacementId;
    bool exchange = false;
    ASSERT_EQ(imp->decomposeForSave(KtDb::kDwgAC1018, replacement, replacementId, exchange),
              Tavo::eOk);
    KtString stored;
    (void)imp->KtDbSymbolTableRecordImp::getName(stored);
    // The block goes by the bare anonymous name while its real name, DOOR, moves into the extended
    // data, from which it can be restored.
    EXPECT_STREQ(stored.kwszPtr(), L"*U");
    data = record->xData(L"AcDbDynamicBlockTrueName");
    ASSERT_NE(data, nullptr);
    // The first item of the list is the application name under 1001; the true name follows it as
    // the second item.
    ASSERT_NE(data->rbnext, nullptr);
    EXPECT_STREQ(data->rbnext->resval.rstring, L"DOOR");
    (void)ktutRelRb(data);
    ASSERT_EQ(record->close(), Tavo::eOk);
}

// An R14 file holds the name cut to 26 capitals and keeps the long one in the round-trip
// data; the drawing has its names back as they were once the save is done.
TEST_F(KtDbBlockTableRecordFilingTest, LongNameGoesShortIntoR14AndComesBackAfterTheSave)
{
    const wchar_t *const kLong = L"Block named longer than any R14 name";
    // The long name in capitals, with underscores for spaces, cut after 26 characters: the 26th is
    // the N of ANY.
    const wchar_t *const kShort = L"BLOCK_NAMED_LONGER_THAN_AN";
    KtDbBlockTableRecord *record = addRecord(kLong);
    KtDbImpBlockTableRecord *imp = recordImp(record);
    // The index bits are noted before the save because shortening and restoring the name both
    // touch the naming, and the last checks want them exactly as they were.
    const std::uint16_t indexBits = imp->blockFlags() & KtDbImpBlockTableRecord::kIndexBits;
    KtDbObject *replacement = nullptr;
    KtDbObjectId replacementId;
    bool exchange = false;
    ASSERT_EQ(imp->decomposeForSave(KtDb::kDwgAC1014, replacement, replacementId, exchange),
              Tavo::eOk);
    const wchar_t *name = nullptr;
    // The name presented and the ordinary name are checked separately, here and after the
    // restoring, since a record keeps both and they have to change together.
    ASSERT_EQ(record->getName(name), Tavo::eOk);
    EXPECT_STREQ(name, kShort);
    ASSERT_EQ(imp->getOrdinaryName(name), Tavo::eOk);
    EXPECT_STREQ(name, kShort);
    {
        KtDbDictionary *dictionary = extensionOf(record);
        ASSERT_NE(dictionary, nullptr);
        KtDbObject *entry = nullptr;
        ASSERT_EQ(dictionary->getAt(L"ACAD_XREC_ROUNDTRIP", entry, KtDb::kForRead), Tavo::eOk);
        resbuf *chain = nullptr;
        ASSERT_EQ(KtDbXrecord::cast(entry)->rbChain(&chain), Tavo::eOk);
        std::vector<std::wstring> items;
        // The string member is read for each item without a look at its type, which works because
        // 102, 1 and 2 are all text groups.
        for (const resbuf *rb = chain; rb != nullptr; rb = rb->rbnext)
            items.push_back(std::to_wstring(rb->restype) + L" " + rb->resval.rstring);
        (void)ktutRelRb(chain);
        EXPECT_EQ(items, (std::vector<std::wstring>{L"102 EXTNAMES", L"1 " + std::wstring(kShort),
                                                    L"2 " + std::wstring(kLong)}));
        ASSERT_EQ(entry->close(), Tavo::eOk);
        ASSERT_EQ(dictionary->close(), Tavo::eOk);
    }

    // The composing after the save: names, index marking and the table's index as before.
    ASSERT_EQ(imp->composeForLoad(record, 0, KtDb::kDwgAC1014), Tavo::eOk);
    ASSERT_EQ(record->getName(name), Tavo::eOk);
    EXPECT_STREQ(name, kLong);
    ASSERT_EQ(imp->getOrdinaryName(name), Tavo::eOk);
    EXPECT_STREQ(name, kLong);
    EXPECT_EQ(imp->blockFlags() & KtDbImpBlockTableRecord::kIndexBits, indexBits);
    // The dictionary was made by the save to hold the round-trip entry, so it goes with that
    // entry. The test of the dictionary that a block had before shows the opposite case.
    EXPECT_TRUE(record->extensionDictionary().isNull());
    const KtDbObjectId id = record->objectId();
    ASSERT_EQ(record->close(), Tavo::eOk);
    KtDbBlockTable *table = nullptr;
    ASSERT_EQ(db->getBlockTable(table, KtDb::kForRead), Tavo::eOk);
    KtDbObjectId found;
    // The table is asked by name because it has an index of its own: restoring the name in the
    // record alone would leave the long name unfound or the short one still taken.
    EXPECT_EQ(table->getAt(kLong, found), Tavo::eOk);
    EXPECT_EQ(found, id);
    EXPECT_FALSE(table->has(kShort));
    ASSERT_EQ(table->close(), Tavo::eOk);
}

// A file of R14 or older gives the record its short name; the record stores the long one it
// kept and presents it, a space later than the first with its index.
TEST_F(KtDbBlockTableRecordFilingTest, LongNameKeptByAnOlderFileIsStoredAndPresented)
{
    struct Case
    {
        const wchar_t *shortName, *longName, *stored;
    };

    // The first pair differs in case alone, which must still count as a different name to restore.
    // In the second, the short name is that of the first paper space, while the long one carries
    // index 0.
    for (const Case &c : {Case{L"BLOKO", L"bloko", L"bloko"},
                          Case{L"*PAPER_SPACE", L"*Paper_Space0", L"*Paper_Space0"}}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.longName)));
        KtDbBlockTableRecord *record = addRecord(c.shortName);
        // The entry is written by hand in the form the save leaves: the marker EXTNAMES, the short
        // name under 1 and the long name under 2. The short name matches the record's present
        // name.
        KtDbDictionary *dictionary = extensionOf(record);
        (void)putXrecord(dictionary, L"ACAD_XREC_ROUNDTRIP",
                         ktutBuildList(102, L"EXTNAMES", 1, c.shortName, 2, c.longName, RB_NONE));
        ASSERT_EQ(dictionary->close(), Tavo::eOk);
        KtDbImpBlockTableRecord *imp = recordImp(record);
        ASSERT_EQ(imp->composeForLoad(record, 0, KtDb::kDwgAC1014), Tavo::eOk);
        const wchar_t *name = nullptr;
        ASSERT_EQ(record->getName(name), Tavo::eOk);
        EXPECT_STREQ(name, c.longName);
        ASSERT_EQ(imp->getOrdinaryName(name), Tavo::eOk);
        EXPECT_STREQ(name, c.stored);
        EXPECT_TRUE(record->extensionDictionary().isNull());
        ASSERT_EQ(record->close(), Tavo::eOk);
    }
}

// A block that had an empty extension dictionary of its own keeps it through an R14 save, in
// the drawing and in the drawing read back from the file, which notes it beside the long name.
TEST_F(KtDbBlockTableRecordFilingTest, AnExtensionDictionaryOfItsOwnOutlivesAnR14Save)
{
    KtDbBlockTableRecord *record = addRecord(L"Doorway");
    ASSERT_EQ(record->createExtensionDictionary(), Tavo::eOk);
    // The id is noted so that the checks below can tell this very dictionary from one that was
    // erased and made again.
    const KtDbObjectId dictionaryId = record->extensionDictionary();
    KtDbImpBlockTableRecord *imp = recordImp(record);
    KtDbObject *replacement = nullptr;
    KtDbObjectId replacementId;
    bool exchange = false;
    ASSERT_EQ(imp->decomposeForSave(KtDb::kDwgAC1014, replacement, replacementId, exchange),
              Tavo::eOk);
    std::vector<std::wstring> markers;
    {
        KtDbDictionary *dictionary = extensionOf(record);
        KtDbObject *entry = nullptr;
        ASSERT_EQ(dictionary->getAt(L"ACAD_XREC_ROUNDTRIP", entry, KtDb::kForRead), Tavo::eOk);
        resbuf *chain = nullptr;
        ASSERT_EQ(KtDbXrecord::cast(entry)->rbChain(&chain), Tavo::eOk);
        for (const resbuf *rb = chain; rb != nullptr; rb = rb->rbnext) {
            // Only the markers are kept, which is enough to see which sections the entry has. The
            // items between them are not all text, so the string member must not be read without
            // this test.
            if (rb->restype == 102)
                markers.push_back(rb->resval.rstring);
        }
        (void)ktutRelRb(chain);
        ASSERT_EQ(entry->close(), Tavo::eOk);
        ASSERT_EQ(dictionary->close(), Tavo::eOk);
    }
    // The name is short enough for R14 but has small letters, so a name section is still needed.
    // The second section notes that the dictionary was there before the save.
    EXPECT_EQ(markers, (std::vector<std::wstring>{L"EXTNAMES", L"XDICTIONARY"}));

    // After the save, and as a record read from the file would be: short name, both entries.
    for (const bool fromFile : {false, true}) {
        SCOPED_TRACE(fromFile ? "read from the file" : "after the save");
        if (fromFile) {
            // The first round has already put the name back and removed the entry, so the second
            // one has to rebuild both: the short name in capitals and an entry with the two
            // sections.
            ASSERT_EQ(record->setName(L"DOORWAY"), Tavo::eOk);
            KtDbDictionary *dictionary = extensionOf(record);
            (void)putXrecord(dictionary, L"ACAD_XREC_ROUNDTRIP",
                             ktutBuildList(102, L"EXTNAMES", 1, L"DOORWAY", 2, L"Doorway", 102,
                                           L"XDICTIONARY", 280, 1, RB_NONE));
            ASSERT_EQ(dictionary->close(), Tavo::eOk);
        }
        ASSERT_EQ(imp->composeForLoad(record, 0, KtDb::kDwgAC1014), Tavo::eOk);
        const wchar_t *name = nullptr;
        ASSERT_EQ(record->getName(name), Tavo::eOk);
        EXPECT_STREQ(name, L"Doorway");
        EXPECT_EQ(record->extensionDictionary(), dictionaryId);
        EXPECT_FALSE(dictionaryId.isErased());
        KtDbDictionary *dictionary = extensionOf(record);
        // The round-trip entry is gone and the dictionary is empty, yet it stays, because the
        // second section says that it belongs to the block.
        EXPECT_EQ(dictionary->numEntries(), 0);
        ASSERT_EQ(dictionary->close(), Tavo::eOk);
    }
    ASSERT_EQ(record->close(), Tavo::eOk);
}

// A reference still in the file has not registered with its record yet: a forced collection
// reads the rest of the drawing in before it counts.
TEST_F(KtDbBlockTableRecordCorpus, ForcedReferenceCollectionReadsTheRestOfTheDrawingFirst)
{
    const std::string path = pvDbCorpusPath() + "/dwg/libredwg/test__test-data__example_2000.dwg";
    if (!std::ifstream(path).good())
        GTEST_SKIP() << "no corpus file " << path;
    const std::wstring wide(path.begin(), path.end());
    // The DWG classes are registered before any file is read, so that the reader knows the object
    // types it meets.
    ktdbRxInitDwgClasses();

    // The references of every record, once counted with the drawing read whole.
    std::map<std::wstring, int> whole;
    {
        // The first argument asks for an empty database, which is what readDwgFile needs to fill.
        // The scope closes it before the same file is read a second time.
        KtDbDatabase db(false, true);
        ASSERT_EQ(db.readDwgFile(wide.c_str(), 32, false, nullptr), Tavo::eOk);
        // Closing the input reads in what is still in the file, so the counts taken below come
        // from a complete drawing.
        ASSERT_EQ(db.closeInput(true), Tavo::eOk);
        KtDbBlockTable *table = nullptr;
        ASSERT_EQ(db.getBlockTable(table, KtDb::kForRead), Tavo::eOk);
        KtDbBlockTableIterator *it = nullptr;
        ASSERT_EQ(table->newIterator(it), Tavo::eOk);
        for (; !it->done(); it->step()) {
            KtDbBlockTableRecord *record = nullptr;
            if (it->getRecord(record, KtDb::kForRead) != Tavo::eOk)
                continue;
            KtDbObjectIdArray ids;
            EXPECT_EQ(record->getBlockReferenceIds(ids), Tavo::eOk);
            const wchar_t *name = nullptr;
            (void)record->getName(name);
            whole[name] = ids.length();
            (void)record->close();
        }
        delete it;
        (void)table->close();
    }
    int referenced = 0;
    for (const auto &entry : whole)
        referenced += entry.second;
    // If no record had a reference, the comparison below would be between zeros and would prove
    // nothing.
    ASSERT_GT(referenced, 0);

    // Collected with validity forced while the drawing is still open: the same counts.
    KtDbDatabase db(false, true);
    ASSERT_EQ(db.readDwgFile(wide.c_str(), 32, false, nullptr), Tavo::eOk);
    // Counts the objects not yet read by walking the handle table's stubs. It looks at their marks
    // and opens nothing, so counting does not itself pull objects in.
    const auto stillInFile = [&db] {
        int count = 0;
        KtDbStubTableIterator stubs(KtDbSystemInternals::getImpDatabase(&db)->handleTable());
        for (KtDbStub *stub = stubs.stub(); stub != nullptr; stub = stubs.next())
            count += stub->isSet(KtDbStub::kStillInFile) ? 1 : 0;
        return count;
    };
    // The second half depends on a drawing that is still partly in the file; had the read taken in
    // everything, forcing validity would have nothing left to do.
    ASSERT_GT(stillInFile(), 0);
    KtDbBlockTable *table = nullptr;
    ASSERT_EQ(db.getBlockTable(table, KtDb::kForRead), Tavo::eOk);
    // The ids are gathered first, and the iterator and the table are released, because the
    // collection below reads the rest of the drawing while the records are visited.
    KtDbObjectIdArray recordIds;
    KtDbBlockTableIterator *it = nullptr;
    ASSERT_EQ(table->newIterator(it), Tavo::eOk);
    for (; !it->done(); it->step()) {
        KtDbObjectId id;
        (void)it->getRecordId(id);
        recordIds.append(id);
    }
    delete it;
    (void)table->close();
    for (const KtDbObjectId &id : recordIds) {
        KtDbObject *object = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForRead, false), Tavo::eOk);
        auto *record = KtDbBlockTableRecord::cast(object);
        ASSERT_NE(record, nullptr);
        KtDbObjectIdArray ids;
        // The last argument forces validity, in contrast to the plain call in the first half. The
        // first record visited brings in the rest of the file, and those after it find nothing
        // left to read.
        EXPECT_EQ(record->getBlockReferenceIds(ids, true, true), Tavo::eOk);
        const wchar_t *name = nullptr;
        (void)record->getName(name);
        EXPECT_EQ(ids.length(), whole[name]) << std::wstring(name);
        EXPECT_EQ(stillInFile(), 0);
        (void)record->close();
    }
}

// A save for a version without lightweight polylines puts a 2D polyline in place of each one,
// also of those on a locked layer.
TEST_F(KtDbBlockTableRecordFilingTest, EntitiesOnALockedLayerAreDecomposedToo)
{
    auto *layer = new KtDbLayerTableRecord;
    ASSERT_EQ(layer->setName(L"LOCKED"), Tavo::eOk);
    KtDbObjectId layerId;
    ASSERT_EQ(db->addKtDbObject(layerId, layer), Tavo::eOk);
    ASSERT_EQ(layer->close(), Tavo::eOk);

    KtDbBlockTableRecord *record = addRecord(L"PLATE");
    auto *polyline = new KtDbPolyline;
    ASSERT_EQ(polyline->addVertexAt(0, KtGePoint2d(0, 0)), Tavo::eOk);
    ASSERT_EQ(polyline->addVertexAt(1, KtGePoint2d(4, 0)), Tavo::eOk);
    KtDbObjectId polylineId;
    ASSERT_EQ(record->appendKtDbEntity(polylineId, polyline), Tavo::eOk);
    ASSERT_EQ(polyline->setLayer(layerId), Tavo::eOk);
    ASSERT_EQ(polyline->close(), Tavo::eOk);
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, layerId, KtDb::kForWrite), Tavo::eOk);
    // The layer is locked after the polyline has been put on it and closed, since the lock would
    // already stand in the way of opening the polyline for write.
    KtDbLayerTableRecord::cast(object)->setIsLocked(true);
    ASSERT_EQ(object->close(), Tavo::eOk);
    // Shows that the lock works: an ordinary open for write is refused, so the save has to replace
    // the polyline some other way.
    ASSERT_EQ(ktdbOpenKtDbObject(object, polylineId, KtDb::kForWrite), Tavo::eOnLockedLayer);

    KtDbObject *replacement = nullptr;
    KtDbObjectId replacementId;
    bool exchange = false;
    ASSERT_EQ(recordImp(record)->decomposeForSave(KtDb::kDwgAC1012, replacement, replacementId,
                                                  exchange),
              Tavo::eOk);
    ASSERT_EQ(record->close(), Tavo::eOk);
    // The old id must now lead to the 2D polyline, so whatever referred to the lightweight one
    // still finds its entity. Opening for read is not hindered by the locked layer.
    ASSERT_EQ(ktdbOpenKtDbObject(object, polylineId, KtDb::kForRead), Tavo::eOk);
    EXPECT_NE(KtDb2dPolyline::cast(object), nullptr) << object->isA()->name();
    EXPECT_EQ(object->close(), Tavo::eOk);
}
