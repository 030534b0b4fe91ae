// Attaching drawing files as xrefs, the xref operations that are not available, the xref object
// id value, the filing of subentity paths with xref handles, and the managers' runtime classes.

#include "KtDbXrefAttach.h"

#include "KtDbDatabase.h"
#include "KtDbDwgFilerBase.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbNestedList.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbXrefAttachManager.h"
#include "KtDbXrefFullSubentPath.h"
#include "KtDbXrefObjectId.h"
#include "KtDbXrefResolveManager.h"
#include "KtRxClass.h"
#include "PvDbDxfFilerStub.h"
#include "PvDbXrefBlocks.h"
#include "PvDbXrefTestHost.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Tests without the fixture call this themselves, so it runs several times in one process. The
// runtime itself is initialized only if no module global exists yet, while the predefined classes
// are requested on each call, which relies on that request being repeatable.
void xattachTestStartRuntime()
{
    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
    ktdbRxInitPredefinedClasses();
}

// Keeps what is written in a memory buffer, so that one filer object can serve first dwgOut and
// then dwgIn.
class XattachPathFiler : public KtDbDwgFilerBase<KtDbMemoryBlockBuffer>
{
public:
    int filerType() const override { return KtDb::kCopyFiler; }

    // Goes back to the start of the buffer. It has to be called between writing and reading, or
    // the read would begin behind the last byte written.
    void rewind() { (void)buffer().setPosition(0); }
};

/// Keeps the group codes written, in order.
class XattachGroupFiler : public PvDbDxfSinkFiler
{
public:
    XattachGroupFiler() : PvDbDxfSinkFiler(KtDb::kDwgAC1027) {}

    // The id's value is dropped: the tests pass ids that open nothing and check only the group
    // code.
    Tavo::ErrorStatus writeObjectId(short code, const KtDbObjectId &) override
    {
        return keep(code);
    }

    // A null text is kept as an empty string, because a std::wstring cannot be built from a null
    // pointer and the group still has to be counted.
    Tavo::ErrorStatus writeString(short code, const wchar_t *text) override
    {
        texts.emplace_back(text ? text : L"");
        return keep(code);
    }

    // Integer groups leave only their code behind; the numbers are not kept.
    Tavo::ErrorStatus writeInt16(short code, short) override { return keep(code); }

    Tavo::ErrorStatus writeInt32(short code, int) override { return keep(code); }

    // Gets one entry per write through the overrides here, while texts grows with string groups
    // only, so an index into one does not fit the other.
    std::vector<short> codes;
    std::vector<std::wstring> texts;

private:
    // Reports success each time, so no write kept here gives dxfOut an error to stop at.
    Tavo::ErrorStatus keep(short code)
    {
        codes.push_back(code);
        return Tavo::eOk;
    }
};

// Ids compare by stub address: distinct addresses serve as ids that are never opened.
KtDbObjectId xattachFakeId(int n)
{
    // Static storage gives each n one fixed address for the whole run, so two calls with the same
    // n yield equal ids. n has to stay within 0 to 7.
    static char stubs[8];
    return KtDbObjectId(reinterpret_cast<KtDbStub *>(&stubs[n]));
}

// Gives -1 when the table cannot be opened, a value that no real count can have.
int xattachBlockCount(KtDbDatabase &db)
{
    KtDbBlockTable *table = nullptr;
    if (db.getBlockTable(table, KtDb::kForRead) != Tavo::eOk)
        return -1;
    // The count is taken while the table is open, as the pointer is not to be used after close.
    const int count = table->numRecords();
    (void)table->close();
    return count;
}

// An xref drawing with the layer WALL and a line on it.
void xattachFillPlan(KtDbDatabase &db)
{
    (void)pvXrefAddLayer(db, L"WALL");
    (void)pvXrefAppend(pvXrefModelSpace(db), new KtDbLine(KtGePoint3d(), KtGePoint3d(1, 1, 0)));
}

class KtDbXrefAttachTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { xattachTestStartRuntime(); }

    // Built afresh for each test and declared before host, because members are initialized in
    // order of declaration and host binds to a part of scope.
    PvXrefTestHostScope scope;
    PvXrefTestHost &host = scope.host;
};

} // namespace

TEST(KtDbXrefAttach, UnavailableOperationsChangeNothing)
{
    xattachTestStartRuntime();
    KtDbDatabase db(true, true);
    KtDbObjectId id;
    KtArray<KtDbObjectId> ids;
    // A null path or a null database is told apart from an operation that is not available: attach
    // answers eInvalidInput, the calls from overlay on eNotImplementedYet.
    EXPECT_EQ(ktdbAttachXref(&db, nullptr, L"PLAN", id), Tavo::eInvalidInput);
    EXPECT_EQ(ktdbAttachXref(nullptr, L"PLAN.dwg", L"PLAN", id), Tavo::eInvalidInput);
    EXPECT_EQ(ktdbOverlayXref(&db, L"PLAN.dwg", L"PLAN", id), Tavo::eNotImplementedYet);
    EXPECT_EQ(ktdbDetachXref(&db, id), Tavo::eNotImplementedYet);
    EXPECT_EQ(ktdbUnloadXrefs(&db, ids, false), Tavo::eNotImplementedYet);
    EXPECT_EQ(ktdbReloadXrefs(&db, ids, false), Tavo::eNotImplementedYet);
    EXPECT_EQ(ktdbBindXrefs(&db, ids, false, false, false), Tavo::eNotImplementedYet);
    EXPECT_EQ(ktdbXBindXrefs(&db, ids, false, false), Tavo::eNotImplementedYet);
    // The same id went through both refused attaches and the overlay, so a null here means that
    // none of them left a value in it.
    EXPECT_TRUE(id.isNull());
}

TEST(KtDbXrefObjectId, ComparesBothFieldsAndResolvesNothing)
{
    KtDbXrefObjectId a;
    KtDbXrefObjectId b;
    EXPECT_FALSE(a.isValid());
    // Two default ids are equal although neither is valid; equality does not ask for validity.
    EXPECT_TRUE(a == b);
    KtDbObjectId id = xattachFakeId(1);
    KtDbHandle handle(0x2A);
    EXPECT_EQ(a.setXrefId(id, handle), Tavo::eNotImplementedYet);
    EXPECT_EQ(a.setLocalId(id), Tavo::eNotImplementedYet);
    EXPECT_TRUE(a == b) << "the unavailable setters change nothing";
    // The outputs start with values that are not defaults, the fake id and the handle 7. A getter
    // that reset them to null before failing would be noticed below.
    KtDbObjectId out = id;
    KtDbHandle outHandle(7);
    EXPECT_EQ(a.getXrefId(out, outHandle), Tavo::eNotImplementedYet);
    EXPECT_EQ(a.getLocalId(out), Tavo::eNotImplementedYet);
    EXPECT_EQ(a.resolveObjectId(out), Tavo::eNotImplementedYet);
    EXPECT_EQ(out, id);
    EXPECT_EQ(outHandle.value(), 7u);
    resbuf *first = nullptr;
    resbuf *last = nullptr;
    EXPECT_EQ(a.serializeToResbuf(first, last), Tavo::eNotImplementedYet);
    EXPECT_EQ(a.serializeFromResbuf(nullptr, last), Tavo::eNotImplementedYet);
    EXPECT_EQ(first, nullptr);

    KtDbXrefObjectId copy(a);
    EXPECT_FALSE(copy != a);
    // The copy is set to null and compared with b, which was never touched, so setNull has to lead
    // back to the default state.
    copy.setNull();
    EXPECT_TRUE(copy == b);
}

TEST(KtDbXrefFullSubentPath, DxfGroupsInOrder)
{
    KtDbXrefFullSubentPath path;
    // The path is still empty in this first pass, and its sub-entity and handles are left out
    // along with the ids.
    XattachGroupFiler empty;
    EXPECT_EQ(path.dxfOut(&empty, 0), Tavo::eOk);
    EXPECT_TRUE(empty.codes.empty()) << "nothing without object ids";

    path.objectIds().append(xattachFakeId(1));
    path.objectIds().append(xattachFakeId(2));
    path.subentId() = KtDbSubentId(3, 4);
    path.xrefObjHandles().append(KtDbHandle(0x1F));
    XattachGroupFiler filer;
    EXPECT_EQ(path.dxfOut(&filer, 0), Tavo::eOk);
    // The two ids give 331 twice, the sub-entity gives the two integer groups 73 and 91, and the
    // single handle gives 301. The handle is written as hexadecimal text without a prefix, so 0x1F
    // becomes "1F".
    EXPECT_EQ(filer.codes, (std::vector<short>{331, 331, 73, 91, 301}));
    EXPECT_EQ(filer.texts, (std::vector<std::wstring>{L"1F"}));

    XattachGroupFiler based;
    // The second argument is added to each group code: 331 + 1000 = 1331, 73 + 1000 = 1073, and so
    // on. The order stays the same.
    EXPECT_EQ(path.dxfOut(&based, 1000), Tavo::eOk);
    EXPECT_EQ(based.codes, (std::vector<short>{1331, 1331, 1073, 1091, 1301}));
}

TEST(KtDbXrefFullSubentPath, DwgRoundTrip)
{
    KtDbXrefFullSubentPath path;
    // One null id is enough for the whole path to be filed. What counts is the number of ids, not
    // whether they lead anywhere.
    path.objectIds().append(KtDbObjectId());
    path.subentId() = KtDbSubentId(2, 9);
    // This value fills all 64 bits and its bytes all differ, so a handle cut to 32 bits or with
    // swapped bytes would not compare equal after reading.
    path.xrefObjHandles().append(KtDbHandle(0xABCDEF0123456789ull));
    path.xrefObjHandles().append(KtDbHandle(0x10));
    path.xrefObjHandles().append(KtDbHandle()); // a null handle keeps its place
    XattachPathFiler filer;
    ASSERT_EQ(path.dwgOut(&filer), Tavo::eOk);
    filer.rewind();
    KtDbXrefFullSubentPath read;
    ASSERT_EQ(read.dwgIn(&filer), Tavo::eOk);
    EXPECT_EQ(read.objectIds().length(), 1);
    EXPECT_EQ(read.subentId().type(), 2u);
    EXPECT_EQ(read.subentId().index(), 9);
    // The length is asserted rather than expected, because the lines below index up to element 2.
    ASSERT_EQ(read.xrefObjHandles().length(), 3);
    EXPECT_EQ(read.xrefObjHandles()[0].value(), 0xABCDEF0123456789ull);
    EXPECT_EQ(read.xrefObjHandles()[1].value(), 0x10u);
    EXPECT_TRUE(read.xrefObjHandles()[2].isNull());

    // No ids: the count alone, and reading it back leaves the path empty.
    KtDbXrefFullSubentPath none;
    // This handle is here to be lost: without an id it is not filed, so back must end with no
    // handles as well as no ids.
    none.xrefObjHandles().append(KtDbHandle(5));
    XattachPathFiler short_;
    ASSERT_EQ(none.dwgOut(&short_), Tavo::eOk);
    short_.rewind();
    KtDbXrefFullSubentPath back;
    ASSERT_EQ(back.dwgIn(&short_), Tavo::eOk);
    EXPECT_TRUE(back.objectIds().isEmpty());
    EXPECT_TRUE(back.xrefObjHandles().isEmpty());
}

TEST(KtDbXrefManagerClasses, RegisteredBelowTheBase)
{
    // This test does not use the fixture, so nothing else has made sure that the classes are
    // registered before the lookup.
    xattachTestStartRuntime();
    KtRxClass *base = ktrxFindClass(L"KtDbXrefManager");
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->myParent(), KtRxObject::desc());
    for (const wchar_t *name : {L"KtDbXrefResolveManager", L"KtDbXrefAttachManager"}) {
        KtRxClass *cls = ktrxFindClass(name);
        ASSERT_NE(cls, nullptr);
        EXPECT_EQ(cls->myParent(), base);
    }
    KtDbDatabase db(true, true);
    KtDbXrefResolveManager resolver(&db);
    // A null path is accepted and reads back as an empty path name.
    KtDbXrefAttachManager attacher(&db, nullptr, L"PLAN", false);
    EXPECT_EQ(resolver.isA(), ktrxFindClass(L"KtDbXrefResolveManager"));
    EXPECT_TRUE(ktrxIsKindOf(&attacher, base));
    EXPECT_TRUE(attacher.pathName().isEmpty());
    EXPECT_FALSE(attacher.fullPath());

    // Registering again keeps the same descriptions, also after they were withdrawn (they are
    // only doomed until the next module unload).
    initXrefManagerApp();
    // The pointer itself has to be the same, since base was fetched before and any pointer held in
    // that way must go on naming the class.
    EXPECT_EQ(ktrxFindClass(L"KtDbXrefManager"), base);
    uninitXrefManagerApp();
    initXrefManagerApp();
    EXPECT_EQ(ktrxFindClass(L"KtDbXrefManager"), base);
    // desc() and the lookup by name must still lead to one object after the withdrawal, or kind
    // checks made through one would fail against the other.
    EXPECT_EQ(KtDbXrefAttachManager::desc(), ktrxFindClass(L"KtDbXrefAttachManager"));
}

TEST_F(KtDbXrefAttachTest, AttachesAFileAsANewResolvedBlock)
{
    ASSERT_FALSE(host.writeDrawing(L"PLAN.dwg", xattachFillPlan).empty());
    KtDbDatabase db(true, true);
    KtDbObjectId id;
    // The drawing was written as PLAN.dwg and is asked for with a folder and in another letter
    // case; it has to be found all the same.
    ASSERT_EQ(ktdbAttachXref(&db, L"C:\\drawings\\plan.DWG", L"PLAN", id), Tavo::eOk);
    ASSERT_FALSE(id.isNull());
    EXPECT_EQ(id, pvXrefBlock(db, L"PLAN"));
    const PvXrefBlockState state = pvXrefState(id);
    EXPECT_TRUE(state.isXref);
    EXPECT_TRUE(state.resolved);
    EXPECT_NE(state.xrefDb, nullptr);
    // The one entity is the line that xattachFillPlan put into the model space of PLAN.dwg.
    EXPECT_EQ(state.entities, 1) << "the block shows the xref drawing's model space";
    // A layer that comes from an xref is named after the block and the layer with a bar between,
    // so WALL becomes PLAN|WALL and cannot clash with a layer WALL of the host.
    EXPECT_EQ(pvXrefRecordNames(db.layerTableId()).count(L"PLAN|WALL"), 1u);
    // No block reference is inserted.
    EXPECT_FALSE(static_cast<KtDbImpBlockTableRecord *>(KtDbSystemInternals::getImpObject([&] {
                     KtDbBlockTableRecord *record = nullptr;
                     (void)ktdbOpenObjectAs(id, record, KtDb::kForRead);
                     (void)record->close();
                     return record;
                 }()))
                         ->hasBlockReference());
}

TEST_F(KtDbXrefAttachTest, RefusedFilesLeaveTheHostAsItWas)
{
    // The host's own file, a name taken by an ordinary block, a file that is not there, and one
    // at a remote place (never fetched).
    const std::wstring hostPath = host.writeDrawing(L"HOST.dwg");
    ASSERT_FALSE(hostPath.empty());
    ASSERT_FALSE(host.writeDrawing(L"PLAN.dwg", xattachFillPlan).empty());
    // Made without default contents, since readDwgFile fills it from the host drawing.
    KtDbDatabase db(false, true);
    ASSERT_EQ(db.readDwgFile(hostPath.c_str(), 32, false, nullptr), Tavo::eOk);
    {
        KtDbBlockTable *table = nullptr;
        ASSERT_EQ(db.getBlockTable(table, KtDb::kForWrite), Tavo::eOk);
        // Once add succeeds the table owns the record, but it remains open and has to be closed
        // here. Closing both also leaves them free for the attaches that follow.
        auto *plain = new KtDbBlockTableRecord;
        (void)plain->setName(L"DOOR");
        ASSERT_EQ(table->add(plain), Tavo::eOk);
        (void)plain->close();
        (void)table->close();
    }
    // Taken after DOOR was added, so the comparisons in the loop see only what the attaches do.
    const int blocks = xattachBlockCount(db);
    const std::set<std::wstring> layers = pvXrefRecordNames(db.layerTableId());

    struct Case
    {
        const char *name;
        const wchar_t *path;
        const wchar_t *block;
    };

    const Case cases[] = {
            {"the host itself", hostPath.c_str(), L"SELF"},
            {"a name of an ordinary block", L"PLAN.dwg", L"DOOR"},
            {"a missing file", L"NOWHERE.dwg", L"NOWHERE"},
            {"a remote path", L"https://example.invalid/PLAN.dwg", L"REMOTE"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Starts as a non-null id, so that the null found afterwards shows that the attach reset
        // it.
        KtDbObjectId id = xattachFakeId(3);
        // A refused file is no error in the return value: the status is eOk and only the null id
        // tells the caller that nothing was attached.
        EXPECT_EQ(ktdbAttachXref(&db, c.path, c.block, id), Tavo::eOk);
        EXPECT_TRUE(id.isNull());
        EXPECT_EQ(xattachBlockCount(db), blocks) << "no empty block record is left";
        EXPECT_EQ(pvXrefRecordNames(db.layerTableId()), layers);
    }
    EXPECT_EQ(host.remoteFetches, 0);
    // DOOR must not have been turned into an xref or filled with the contents of PLAN.dwg by the
    // second case.
    const PvXrefBlockState door = pvXrefState(pvXrefBlock(db, L"DOOR"));
    EXPECT_FALSE(door.isXref);
    EXPECT_EQ(door.entities, 0);
}

TEST_F(KtDbXrefAttachTest, NestedXrefIsLoadedInASecondPass)
{
    ASSERT_FALSE(host.writeDrawing(L"WALLS.dwg", xattachFillPlan).empty());
    // FLOOR holds an xref block that names WALLS.dwg. The host below attaches only FLOOR, so WALLS
    // can reach it only through this block.
    ASSERT_FALSE(host.writeDrawing(L"FLOOR.dwg", [](KtDbDatabase &db) {
                         (void)pvXrefAddBlock(db, L"WALLS", L"WALLS.dwg");
                     }).empty());
    KtDbDatabase db(true, true);
    KtDbObjectId id;
    ASSERT_EQ(ktdbAttachXref(&db, L"FLOOR.dwg", L"FLOOR", id), Tavo::eOk);
    ASSERT_EQ(id, pvXrefBlock(db, L"FLOOR"));
    EXPECT_TRUE(pvXrefState(id).resolved);
    const KtDbObjectId nested = pvXrefBlock(db, L"WALLS");
    ASSERT_FALSE(nested.isNull()) << "the nested xref has a block of its own in the host";
    const PvXrefBlockState state = pvXrefState(nested);
    EXPECT_TRUE(state.isXref);
    EXPECT_TRUE(state.resolved);
    EXPECT_NE(state.xrefDb, nullptr);
    // The layer carries the name of the nested xref's own block, WALLS, and not that of FLOOR
    // which brought it in.
    EXPECT_EQ(pvXrefRecordNames(db.layerTableId()).count(L"WALLS|WALL"), 1u);
}

TEST_F(KtDbXrefAttachTest, NestedXrefIsQueuedUnlessHandledAndInserted)
{
    KtDbDatabase db(true, true);
    // This block also gets an insert, while the false in the next line leaves LONE without one.
    // The two differ in that respect for the cases below.
    const KtDbObjectId inserted = pvXrefAddBlock(db, L"IN", L"IN.dwg");
    const KtDbObjectId lone = pvXrefAddBlock(db, L"LONE", L"LONE.dwg", false);
    KtDbXrefAttachManager manager(&db, L"A.dwg", L"A", true);

    struct Case
    {
        const char *name;
        KtDbObjectId id;
        bool handled;
        bool queued;
    };

    // Loading is skipped only if the block is both marked as handled and has a live insert. If
    // either is lacking, it is queued.
    const Case cases[] = {
            {"handled and inserted", inserted, true, false},
            {"not handled", inserted, false, true},
            {"handled without a live insert", lone, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtDbBlockTableRecord *record = nullptr;
        ASSERT_EQ(ktdbOpenObjectAs(c.id, record, KtDb::kForWrite), Tavo::eOk);
        // The mark is set anew for each case, because the first two share one block and need it in
        // opposite states.
        static_cast<KtDbImpBlockTableRecord *>(KtDbSystemInternals::getImpObject(record))
                ->setBlockFlag(KtDbImpBlockTableRecord::kXrefProcessed, c.handled);
        ASSERT_EQ(record->downgradeOpen(), Tavo::eOk);
        // A new queue for each case, so that whether it is empty speaks of this call alone. It is
        // made with the size of the entry type that top later fills in.
        KtDbNestedList queue(sizeof(KtDbNestedXrefEntry), 10);
        EXPECT_EQ(manager.prepareNestedXref(&db, record, queue), c.queued);
        (void)record->close();
        // The return value and the queue have to agree: true means that an entry was added.
        EXPECT_EQ(!queue.isEmpty(), c.queued);
        if (c.queued) {
            KtDbNestedXrefEntry head;
            ASSERT_TRUE(queue.top(&head));
            EXPECT_EQ(head.blockId, c.id);
            EXPECT_EQ(head.database, &db);
            EXPECT_EQ(pvXrefState(c.id).state & KtDbImpBlockTableRecord::kXrefProcessed, 0)
                    << "the mark is cleared so that the record is loaded";
        }
    }
}
