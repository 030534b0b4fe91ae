// The layout manager: creating, copying, renaming, deleting and activating layouts of the
// working database, and what its reactors hear.

#include "KtDbLayoutManager.h"

#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbCloneHooks.h"
#include "KtDbDatabase.h"
#include "KtDbDeepCloneFiler.h"
#include "KtDbDictionary.h"
#include "KtDbEntity.h"
#include "KtDbHeaderVar.h"
#include "KtDbImpDatabase.h"
#include "KtDbLayout.h"
#include "KtDbLine.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbSystemInternals.h"
#include "KtDbTransactionManager.h"
#include "PvDbTestHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// Counts transactions; aborting takes nothing back.
class FakeLayoutTransactions : public KtDbTransactionManager
{
public:
    // The returned pointer is just a non-null token made from this object; no KtTransaction stands
    // behind it, so it must not be dereferenced. Each start raises the running total and the
    // nesting depth.
    KtTransaction *startTransaction() override
    {
        ++started;
        ++depth;
        return reinterpret_cast<KtTransaction *>(this);
    }

    Tavo::ErrorStatus endTransaction() override
    {
        // An end without a matching start is refused before a counter changes, so depth cannot go
        // below zero and ended counts successful ends alone.
        if (depth == 0)
            return Tavo::eNoActiveTransactions;
        --depth;
        ++ended;
        return Tavo::eOk;
    }

    // Mirrors endTransaction but counts in aborted. Since no object is rolled back here, a block
    // count that is unchanged after an abort cannot be credited to this fake.
    Tavo::ErrorStatus abortTransaction() override
    {
        if (depth == 0)
            return Tavo::eNoActiveTransactions;
        --depth;
        ++aborted;
        return Tavo::eOk;
    }

    int numActiveTransactions() override { return depth; }

    // Null even while depth is above 0, so the code under test can learn of an open transaction
    // only through numActiveTransactions.
    KtTransaction *topTransaction() override { return nullptr; }

    Tavo::ErrorStatus addNewlyCreatedDBRObject(KtDbObject *, bool) override { return Tavo::eOk; }

    Tavo::ErrorStatus getAllObjects(KtArray<void *, KtArrayMemCopyReallocator<void *>> &) override
    {
        return Tavo::eOk;
    }

    void addReactor(KtTransactionReactor *) override {}

    void removeReactor(KtTransactionReactor *) override {}

    // Fails without writing the object pointer, so no object can be opened through this fake.
    Tavo::ErrorStatus getObject(KtDbObject *&, KtDbObjectId, KtDb::OpenMode, bool) override
    {
        return Tavo::eNotImplementedYet;
    }

    Tavo::ErrorStatus markObjectPageable(KtDbObject *) override { return Tavo::eOk; }

    Tavo::ErrorStatus queueForGraphicsFlush() override { return Tavo::eOk; }

    // The counters are never reset. Googletest builds a new fixture for each test, so they start
    // at 0 there.
    int started = 0;
    int ended = 0;
    int aborted = 0;
    // Equals started minus ended minus aborted, because each successful close lowers it by one.
    int depth = 0;
};

// Writes one line per notification.
class RecordingLayoutReactor : public KtDbLayoutManagerReactor
{
public:
    // The object ids are dropped in all these handlers; a line holds the event word and the names,
    // so tests can compare it with plain literals.
    void layoutCreated(const wchar_t *name, const KtDbObjectId &) override
    {
        log(L"created", name);
    }

    void layoutToBeRemoved(const wchar_t *name, const KtDbObjectId &) override
    {
        log(L"toBeRemoved", name);
    }

    void layoutRemoved(const wchar_t *name, const KtDbObjectId &) override
    {
        log(L"removed", name);
    }

    void abortLayoutRemoved(const wchar_t *name, const KtDbObjectId &) override
    {
        log(L"abortRemoved", name);
    }

    void layoutToBeCopied(const wchar_t *name, const KtDbObjectId &) override
    {
        log(L"toBeCopied", name);
    }

    void layoutCopied(const wchar_t *oldName, const KtDbObjectId &, const wchar_t *newName,
                      const KtDbObjectId &) override
    {
        // Two names are joined by ">" into one string: copying "Layout1" to "Copy" is noted as
        // "copied Layout1>Copy".
        log(L"copied", std::wstring(oldName) + L">" + newName);
    }

    void abortLayoutCopied(const wchar_t *name, const KtDbObjectId &) override
    {
        log(L"abortCopied", name);
    }

    void layoutToBeRenamed(const wchar_t *oldName, const wchar_t *newName,
                           const KtDbObjectId &) override
    {
        log(L"toBeRenamed", std::wstring(oldName) + L">" + newName);
    }

    void layoutRenamed(const wchar_t *oldName, const wchar_t *newName,
                       const KtDbObjectId &) override
    {
        log(L"renamed", std::wstring(oldName) + L">" + newName);
    }

    void abortLayoutRename(const wchar_t *oldName, const wchar_t *newName,
                           const KtDbObjectId &) override
    {
        log(L"abortRename", std::wstring(oldName) + L">" + newName);
    }

    void layoutSwitched(const wchar_t *name, const KtDbObjectId &) override
    {
        log(L"switched", name);
    }

    // The empty name still gets the separating blank, so the line is "reordered " with a trailing
    // space, which an expected value must contain.
    void layoutsReordered() override { log(L"reordered", L""); }

    // Lines stay in call order and pile up over the whole test, so tests clear the list after
    // their preparations to compare only what follows.
    std::vector<std::wstring> events;

private:
    // The handlers' wide strings become a std::wstring on the way in, so each name passed here
    // must be non-null.
    void log(const wchar_t *what, const std::wstring &name)
    {
        events.push_back(std::wstring(what) + L" " + name);
    }
};

// First of three functions that fit the slots of KtDbCloneHooks and are installed together by the
// copy test. The filer comes from the heap and is not deleted here, so whoever calls the hook
// takes it over.
KtDbDwgFiler *newLayoutCloneFiler(KtDbIdMapping &)
{
    return new KtDbDeepCloneFiler;
}

// The static_cast is unchecked. It holds because the filer was made by newLayoutCloneFiler, so the
// two hooks must be exchanged as a pair.
bool nextLayoutCloneOwned(KtDbDwgFiler *filer, KtDbObjectId &id)
{
    return static_cast<KtDbDeepCloneFiler *>(filer)->getNextOwnedObject(id);
}

// Expects record to be a block table record and entity to be an entity, since the result of the
// first cast is used at once.
Tavo::ErrorStatus appendLayoutClone(KtDbObject *record, KtDbObject *entity)
{
    return KtDbBlockTableRecord::cast(record)->appendKtDbEntity(KtDbEntity::cast(entity));
}

// A new drawing ("Model", "Layout1" and "Layout2") as the working database of a fake host, with a fake
// transaction manager and a recording reactor.
class LayoutManagerTest : public ::testing::Test
{
protected:
    // The order matters: the runtime and the class descriptors come before the first database
    // object, and the database comes before the host that is pointed at it.
    void SetUp() override
    {
        pvDbTestStartRuntime();
        ktdbRxInitPredefinedClasses();
        m_db = std::make_unique<KtDbDatabase>(true, true);
        // The host is given plain pointers to objects that the fixture owns, so TearDown has to
        // take them back before those members are destroyed.
        m_scope.host.setWorkingDatabase(m_db.get());
        m_scope.host.setWorkingTransactionManager(&transactions);
        manager.addReactor(&reactor);
    }

    // Undoes SetUp in reverse order while the members are still alive. It also runs for tests that
    // already set one of the host's pointers to null; setting it again changes nothing.
    void TearDown() override
    {
        manager.removeReactor(&reactor);
        m_scope.host.setWorkingTransactionManager(nullptr);
        m_scope.host.setWorkingDatabase(nullptr);
    }

    // TILEMODE without the application's space switch.
    void setTilemode(bool on)
    {
        // A failed ASSERT returns from this helper only; the calling test goes on with the old
        // space.
        ASSERT_EQ(KtDbSystemInternals::getImpDatabase(m_db.get())
                          ->headerVar()
                          .setTilemodeOnlyDbValue(on, false),
                  Tavo::eOk);
    }

    // Walks the whole block table, so the figure includes the space blocks. Tests compare it
    // before and after a call instead of relying on an absolute number.
    int blockCount()
    {
        KtDbBlockTable *table = nullptr;
        EXPECT_EQ(m_db->getBlockTable(table, KtDb::kForRead), Tavo::eOk);
        KtDbBlockTableIterator *it = nullptr;
        EXPECT_EQ(table->newIterator(it), Tavo::eOk);
        int count = 0;
        for (; !it->done(); it->step())
            ++count;
        // The iterator handed out by newIterator belongs to the caller. It goes before the table
        // is closed, and closing the table lets later code open it for writing.
        delete it;
        (void)table->close();
        return count;
    }

    // Appending hands the new line to the database, which is why it is closed and not deleted. The
    // id is filled in by the append and stays usable after both objects are closed.
    KtDbObjectId addLine(KtDbObjectId blockId)
    {
        KtDbObject *object = nullptr;
        EXPECT_EQ(ktdbOpenKtDbObject(object, blockId, KtDb::kForWrite), Tavo::eOk);
        auto *line = new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 2, 0));
        KtDbObjectId id;
        EXPECT_EQ(KtDbBlockTableRecord::cast(object)->appendKtDbEntity(id, line), Tavo::eOk);
        (void)line->close();
        (void)object->close();
        return id;
    }

    // Returns the ids in the iterator's order. An entry whose id cannot be fetched is skipped, so
    // the list may be shorter than the walk.
    static std::vector<KtDbObjectId> entitiesOf(KtDbObjectId blockId)
    {
        std::vector<KtDbObjectId> ids;
        KtDbObject *object = nullptr;
        EXPECT_EQ(ktdbOpenKtDbObject(object, blockId, KtDb::kForRead), Tavo::eOk);
        KtDbBlockTableRecordIterator *it = nullptr;
        EXPECT_EQ(KtDbBlockTableRecord::cast(object)->newIterator(it), Tavo::eOk);
        for (; !it->done(); it->step()) {
            KtDbObjectId id;
            if (it->getEntityId(id) == Tavo::eOk)
                ids.push_back(id);
        }
        delete it;
        (void)object->close();
        return ids;
    }

    // Asks the table anew on each call, because activating another paper layout makes a different
    // block the paper space.
    KtDbObjectId paperSpace()
    {
        KtDbBlockTable *table = nullptr;
        EXPECT_EQ(m_db->getBlockTable(table, KtDb::kForRead), Tavo::eOk);
        const KtDbObjectId id = table->paperSpaceId();
        (void)table->close();
        return id;
    }

    // findLayoutNamed hands back an open layout, so it has to be closed here; the tab order is
    // read before that.
    int tabOrderOf(const wchar_t *name)
    {
        KtDbLayout *layout = manager.findLayoutNamed(name);
        // EXPECT records the failure but does not return, so the null test below is still needed.
        // Its -100 is a value that no test expects as a tab order.
        EXPECT_NE(layout, nullptr);
        if (!layout)
            return -100;
        const int order = layout->getTabOrder();
        (void)layout->close();
        return order;
    }

    using Events = std::vector<std::wstring>;

    // Declared first and therefore destroyed last, so the host outlives the database, the
    // transactions and the manager.
    PvDbTestHostScope m_scope;
    std::unique_ptr<KtDbDatabase> m_db;
    FakeLayoutTransactions transactions;
    RecordingLayoutReactor reactor;
    // Declared after the reactor, so it is destroyed before the object whose address it was given.
    KtDbLayoutManagerBase manager;
};

} // namespace

TEST_F(LayoutManagerTest, NewDrawingHasModelAndOnePaperLayout)
{
    EXPECT_EQ(ktdbWorkingDatabase(), m_db.get());
    // The three are "Model", "Layout1" and "Layout2": the model layout is counted like the paper
    // ones.
    EXPECT_EQ(manager.countLayouts(), 3);
    KtDbObjectId layoutId, blockId;
    // With both pointers given, the call fills in the layout's id and that of its block. For
    // "Layout1" this block is the current paper space.
    ASSERT_EQ(KtDbLayoutUtil::layoutAndBTRId(&layoutId, &blockId, L"Layout1", m_db.get()),
              Tavo::eOk);
    EXPECT_EQ(blockId, paperSpace());
    // layoutName allocates the text with new[], so the caller releases it with delete[].
    wchar_t *name = nullptr;
    ASSERT_EQ(KtDbLayoutUtil::layoutName(name, layoutId, m_db.get()), Tavo::eOk);
    EXPECT_STREQ(name, L"Layout1");
    delete[] name;
    // Without a block id only the look-up is made.
    KtDbObjectId untouched;
    EXPECT_EQ(KtDbLayoutUtil::layoutAndBTRId(&untouched, nullptr, L"Layout1", m_db.get()),
              Tavo::eOk);
    // The status was eOk although the id was not written, so eOk alone does not prove that the
    // layout id was filled in.
    EXPECT_TRUE(untouched.isNull());
    EXPECT_EQ(KtDbLayoutUtil::layoutId(untouched, L"Layout1", nullptr), Tavo::eNoDatabase);

    setTilemode(true);
    // The flag says whether model space may be the answer. With TILEMODE on, true gives "Model"
    // while false still names the layout of the paper space.
    EXPECT_STREQ(manager.findActiveLayout(true), L"Model");
    EXPECT_STREQ(manager.findActiveLayout(false), L"Layout1");
    setTilemode(false);
    EXPECT_STREQ(manager.findActiveLayout(true), L"Layout1");
    EXPECT_EQ(manager.getActiveLayoutBTRId(), paperSpace());
}

TEST_F(LayoutManagerTest, DeletingTheOnlyPaperLayoutWhileCurrentIsRefused)
{
    setTilemode(false);
    // A layout that is not the paper space just goes.
    ASSERT_EQ(manager.deleteLayout(L"Layout2"), Tavo::eOk);
    // Without a refusal the removal is reported by exactly two lines, the announcement and the
    // completion.
    EXPECT_EQ(reactor.events, (Events{L"toBeRemoved Layout2", L"removed Layout2"}));
    EXPECT_EQ(manager.countLayouts(), 2);
    reactor.events.clear();
    // Only "Model" would remain, and no other paper layout could take over the paper space. The
    // refusal comes after the announcement, so reactors hear an abort that closes it.
    EXPECT_EQ(manager.deleteLayout(L"Layout1"), Tavo::eDelLastLayout);
    EXPECT_EQ(reactor.events, (Events{L"toBeRemoved Layout1", L"abortRemoved Layout1"}));
    EXPECT_EQ(manager.countLayouts(), 2);
    // The layout is not current while model space is, but it still is the paper space.
    setTilemode(true);
    reactor.events.clear();
    EXPECT_EQ(manager.deleteLayout(L"Layout1"), Tavo::eDelLastLayout);
    EXPECT_EQ(reactor.events.size(), 2u);
}

// Runs each kind of name that deleteLayout turns down, and shows how far each gets before it is
// refused.
TEST_F(LayoutManagerTest, DeleteRefusals)
{
    struct Case
    {
        const wchar_t *name;
        Tavo::ErrorStatus status;
        size_t events;
    };

    // 256 characters is a length the manager rejects. The string must outlive the table below,
    // which keeps only its c_str() pointer.
    const std::wstring tooLong(256, L'x');
    // Unusable and unknown names are turned down before reactors hear of them, hence 0 events.
    // "Model" is found first and refused after the announcement, hence 2.
    const Case cases[] = {
            {nullptr, Tavo::eInvalidInput, 0},         {L"", Tavo::eInvalidInput, 0},
            {tooLong.c_str(), Tavo::eInvalidInput, 0}, {L"Nowhere", Tavo::eDelDoesNotExist, 0},
            {L"Model", Tavo::eDelIsModelSpace, 2},
    };
    // Events are cleared for each row, so the list checked after the loop belongs to the last row.
    // "Model" must therefore stay at the end of the table.
    for (const Case &c : cases) {
        reactor.events.clear();
        EXPECT_EQ(manager.deleteLayout(c.name), c.status) << (c.name ? c.name : L"(null)");
        EXPECT_EQ(reactor.events.size(), c.events);
    }
    EXPECT_EQ(reactor.events, (Events{L"toBeRemoved Model", L"abortRemoved Model"}));
}

TEST_F(LayoutManagerTest, CreatedLayoutGetsItsOwnBlockAndTab)
{
    const int blocks = blockCount();
    KtDbObjectId layoutId, blockId;
    ASSERT_EQ(manager.createLayout(L"Sheet", layoutId, blockId), Tavo::eOk);
    EXPECT_EQ(reactor.events, (Events{L"created Sheet"}));
    EXPECT_EQ(blockCount(), blocks + 1);
    // One successful end is counted, as nothing in SetUp runs a transaction through the fake.
    EXPECT_EQ(transactions.ended, 1);
    EXPECT_EQ(manager.countLayouts(), 4);
    // The new layout takes the tab right after the last one, here "Layout2".
    EXPECT_EQ(tabOrderOf(L"Sheet"), tabOrderOf(L"Layout2") + 1);
    KtDbObjectId found;
    // The link is checked both ways: from the name to the block here, and from the block record
    // back to the layout id below.
    ASSERT_EQ(KtDbLayoutUtil::layoutBTRId(found, L"Sheet", m_db.get()), Tavo::eOk);
    EXPECT_EQ(found, blockId);
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, blockId, KtDb::kForRead), Tavo::eOk);
    EXPECT_EQ(KtDbBlockTableRecord::cast(object)->getLayoutId(), layoutId);
    (void)object->close();
}

TEST_F(LayoutManagerTest, CreateRefusalsLeaveNoBlockBehind)
{
    const int blocks = blockCount();
    KtDbObjectId layoutId, blockId;
    // A name in use is found only after a transaction was started, so it shows up as one abort,
    // with the depth back at 0.
    EXPECT_EQ(manager.createLayout(L"Layout1", layoutId, blockId), Tavo::eDuplicateKey);
    EXPECT_EQ(transactions.aborted, 1);
    EXPECT_EQ(transactions.depth, 0);
    EXPECT_EQ(manager.createLayout(L"", layoutId, blockId), Tavo::eRenameInvalidLayoutName);
    EXPECT_EQ(manager.createLayout(std::wstring(256, L'a').c_str(), layoutId, blockId),
              Tavo::eRenameInvalidLayoutName);
    EXPECT_EQ(manager.createLayout(L"a<b", layoutId, blockId), Tavo::eInvalidInput);
    // Without a transaction manager, creation ends with a status of its own even for a good name.
    // This comes last because the earlier calls need the fake.
    m_scope.host.setWorkingTransactionManager(nullptr);
    EXPECT_EQ(manager.createLayout(L"Sheet", layoutId, blockId), Tavo::eInProcessOfCommitting);
    // One check covers all five refused calls: a block left by any of them would raise the count.
    EXPECT_EQ(blockCount(), blocks);
    EXPECT_EQ(manager.countLayouts(), 3);
    EXPECT_TRUE(reactor.events.empty());
}

TEST_F(LayoutManagerTest, DeletingTheCurrentLayoutActivatesAnother)
{
    KtDbObjectId sheetId, sheetBlock;
    ASSERT_EQ(manager.createLayout(L"Sheet", sheetId, sheetBlock), Tavo::eOk);
    setTilemode(false);
    reactor.events.clear();
    ASSERT_EQ(manager.deleteLayout(L"Layout1"), Tavo::eOk);
    // The switch falls between the two removal lines, so when "removed" is heard another layout is
    // already current. "Sheet" is chosen and not "Layout2" because it is the last paper layout in
    // key order: Layout1, Layout2, Model, Sheet.
    EXPECT_EQ(reactor.events,
              (Events{L"toBeRemoved Layout1", L"switched Sheet", L"removed Layout1"}));
    EXPECT_EQ(paperSpace(), sheetBlock);
    EXPECT_EQ(manager.countLayouts(), 3);
    EXPECT_STREQ(manager.findActiveLayout(true), L"Sheet");
}

TEST_F(LayoutManagerTest, ActivatingModelAndPaperLayouts)
{
    KtDbObjectId sheetId, sheetBlock;
    ASSERT_EQ(manager.createLayout(L"Sheet", sheetId, sheetBlock), Tavo::eOk);
    setTilemode(false);
    reactor.events.clear();
    // Leaving paper space for the model layout turns TILEMODE on; activating a paper layout turns
    // it off again and makes that layout's block the paper space.
    EXPECT_EQ(manager.setCurrentLayout(L"Model"), Tavo::eOk);
    EXPECT_TRUE(m_db->tilemode());
    // Activating the layout that is already current succeeds but tells nobody, which is why
    // "switched Model" stands only once in the events below.
    EXPECT_EQ(manager.setCurrentLayout(L"Model"), Tavo::eOk);
    EXPECT_EQ(manager.setCurrentLayoutId(sheetId), Tavo::eOk);
    EXPECT_FALSE(m_db->tilemode());
    EXPECT_EQ(paperSpace(), sheetBlock);
    EXPECT_EQ(reactor.events, (Events{L"switched Model", L"switched Sheet"}));
    EXPECT_EQ(manager.setCurrentLayout(L"Nowhere"), Tavo::eSetFailed);
    m_scope.host.setWorkingDatabase(nullptr);
    EXPECT_EQ(manager.setCurrentLayout(L"Model"), Tavo::eNoDatabase);
}

TEST_F(LayoutManagerTest, RenamingChecksNamesBeforeTellingAnyone)
{
    // A change of case alone is accepted, since the only entry that matches the new name is the
    // layout itself.
    EXPECT_EQ(manager.renameLayout(L"Layout1", L"LAYOUT1"), Tavo::eOk);
    EXPECT_EQ(reactor.events, (Events{L"toBeRenamed Layout1>LAYOUT1", L"renamed Layout1>LAYOUT1"}));
    KtDbLayout *renamed = manager.findLayoutNamed(L"LAYOUT1");
    ASSERT_NE(renamed, nullptr);
    (void)renamed->close();

    KtDbObjectId sheetId, sheetBlock;
    ASSERT_EQ(manager.createLayout(L"Sheet", sheetId, sheetBlock), Tavo::eOk);
    reactor.events.clear();
    // Names are compared without regard to case, so "layout1" clashes with the "LAYOUT1" made
    // above.
    EXPECT_EQ(manager.renameLayout(L"Sheet", L"layout1"), Tavo::eRenameLayoutAlreadyExists);
    EXPECT_EQ(manager.renameLayout(L"Model", L"Other"), Tavo::eRenameIsModelSpace);
    EXPECT_EQ(manager.renameLayout(L"Nowhere", L"Other"), Tavo::eRenameDoesNotExist);
    EXPECT_EQ(manager.renameLayout(L"Sheet", L""), Tavo::eRenameInvalidLayoutName);
    // A null id is treated like an unknown name and not as invalid input.
    EXPECT_EQ(manager.renameLayout(KtDbObjectId(), L"Other"), Tavo::eRenameDoesNotExist);
    // None of the five refused renames reached a reactor, so reactors are not left with an
    // announcement that nothing follows.
    EXPECT_TRUE(reactor.events.empty());
    EXPECT_EQ(manager.renameLayout(sheetId, L"Plan"), Tavo::eOk);
    EXPECT_EQ(reactor.events, (Events{L"toBeRenamed Sheet>Plan", L"renamed Sheet>Plan"}));
}

TEST_F(LayoutManagerTest, CopyKeepsTheSourceTabOrder)
{
    KtDbCloneHooks hooks;
    hooks.newDeepCloneFiler = newLayoutCloneFiler;
    hooks.nextOwnedObject = nextLayoutCloneOwned;
    hooks.appendEntity = appendLayoutClone;
    // install returns the hooks that were active before, kept here so that the test can put them
    // back.
    const KtDbCloneHooks former = KtDbCloneHooks::install(&hooks);
    KtDbObjectId sourceBlock;
    ASSERT_EQ(KtDbLayoutUtil::layoutBTRId(sourceBlock, L"Layout1", m_db.get()), Tavo::eOk);
    const KtDbObjectId sourceLine = addLine(sourceBlock);
    const int blocks = blockCount();
    const Tavo::ErrorStatus es = manager.copyLayout(L"Layout1", L"Copy");
    // The former hooks return before the status is checked, because a failed ASSERT leaves the
    // test at once and would keep the local hooks installed.
    KtDbCloneHooks::install(&former);
    ASSERT_EQ(es, Tavo::eOk);
    EXPECT_EQ(reactor.events, (Events{L"toBeCopied Layout1", L"copied Layout1>Copy"}));
    // Unlike a created layout, which goes to the last tab, the copy shares the number of its
    // source.
    EXPECT_EQ(tabOrderOf(L"Copy"), tabOrderOf(L"Layout1"));
    EXPECT_EQ(blockCount(), blocks + 1);
    KtDbObjectId copyBlock;
    ASSERT_EQ(KtDbLayoutUtil::layoutBTRId(copyBlock, L"Copy", m_db.get()), Tavo::eOk);
    EXPECT_NE(copyBlock, sourceBlock);
    // The copy holds entities of its own; the source keeps its own.
    const std::vector<KtDbObjectId> source = entitiesOf(sourceBlock);
    const std::vector<KtDbObjectId> copied = entitiesOf(copyBlock);
    ASSERT_EQ(copied.size(), source.size());
    int lines = 0;
    for (const KtDbObjectId &id : copied) {
        // No id of the copy may occur in the source block; a shared id would mean that an entity
        // was referenced and not cloned.
        EXPECT_EQ(std::count(source.begin(), source.end(), id), 0);
        KtDbObject *entity = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(entity, id, KtDb::kForRead), Tavo::eOk);
        // A cast to another class gives null, so this counts lines only. The blocks may hold other
        // entities too, and the line added above must turn up exactly once.
        lines += KtDbLine::cast(entity) ? 1 : 0;
        EXPECT_EQ(entity->ownerId(), copyBlock);
        (void)entity->close();
    }
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(std::count(source.begin(), source.end(), sourceLine), 1);
}

TEST_F(LayoutManagerTest, CopyRefusals)
{
    EXPECT_EQ(manager.copyLayout(L"Layout1", L"Model"), Tavo::eCopyNameExists);
    EXPECT_EQ(manager.copyLayout(L"Nowhere", L"Copy"), Tavo::eCopyDoesNotExist);
    EXPECT_EQ(manager.copyLayout(L"Model", L"Copy"), Tavo::eCopyIsModelSpace);
    EXPECT_EQ(manager.copyLayout(L"Layout1", std::wstring(256, L'c').c_str()),
              Tavo::eRenameInvalidLayoutName);
    // All four refusals above come before the announcement, unlike the failed cloning below.
    EXPECT_TRUE(reactor.events.empty());
    // Without the cloning module the copy fails and says so.
    const KtDbCloneHooks former = KtDbCloneHooks::install(nullptr);
    // With null hooks the failure shows only once copying has begun, so "toBeCopied" has been sent
    // and must be followed by "abortCopied" with the source's name.
    EXPECT_EQ(manager.copyLayout(L"Layout1", L"Copy"), Tavo::eCopyFailed);
    KtDbCloneHooks::install(&former);
    EXPECT_EQ(reactor.events, (Events{L"toBeCopied Layout1", L"abortCopied Layout1"}));
    EXPECT_EQ(manager.countLayouts(), 3);
}

TEST_F(LayoutManagerTest, CandidateIsTheLastOtherPaperLayout)
{
    // One variable takes both block ids, since this test needs only the layout ids.
    KtDbObjectId a, b, block;
    ASSERT_EQ(manager.createLayout(L"A", a, block), Tavo::eOk);
    ASSERT_EQ(manager.createLayout(L"B", b, block), Tavo::eOk);
    KtDbObjectId candidate;
    // Starts as true so that the false seen afterwards must have been written by the call.
    bool updateName = true;
    ASSERT_EQ(manager.candidateActivateLayout(candidate, updateName, m_db.get(), &b), Tavo::eOk);
    EXPECT_FALSE(updateName);
    KtDbObjectId layout1, layout2;
    ASSERT_EQ(KtDbLayoutUtil::layoutId(layout1, L"Layout1", m_db.get()), Tavo::eOk);
    ASSERT_EQ(KtDbLayoutUtil::layoutId(layout2, L"Layout2", m_db.get()), Tavo::eOk);
    // Dictionary order is key order: "A", "B", "Layout1", "Layout2", "Model".
    EXPECT_EQ(candidate, layout2);
    // Leaving out "Layout2" gives A, B, Layout1 and so "Layout1", although "B" has the later tab:
    // the choice follows the key order and not the tab order.
    ASSERT_EQ(KtDbLayoutUtil::candidateActivateLayout(candidate, m_db.get(), &layout2), Tavo::eOk);
    EXPECT_EQ(candidate, layout1);
    // Without an excluded layout the current one is left out.
    setTilemode(false);
    // "Layout1" is current and drops out, which leaves A, B, Layout2 and so "Layout2" again.
    ASSERT_EQ(KtDbLayoutUtil::candidateActivateLayout(candidate, m_db.get()), Tavo::eOk);
    EXPECT_EQ(candidate, layout2);
    EXPECT_EQ(KtDbLayoutUtil::candidateActivateLayout(candidate, nullptr), Tavo::eNoDatabase);
}

TEST_F(LayoutManagerTest, ReactorsAreListedOnce)
{
    // SetUp has already added this reactor. The second add and the null one leave the list as it
    // is, so a single line is recorded below.
    manager.addReactor(&reactor);
    manager.addReactor(nullptr);
    manager.sendLayoutsReordered();
    EXPECT_EQ(reactor.events, (Events{L"reordered "}));
    manager.removeReactor(&reactor);
    manager.sendLayoutsReordered();
    EXPECT_EQ(reactor.events.size(), 1u);
    // Puts the reactor back so that TearDown finds the list as SetUp left it.
    manager.addReactor(&reactor);
}

TEST_F(LayoutManagerTest, NoWorkingDatabase)
{
    m_scope.host.setWorkingDatabase(nullptr);
    EXPECT_EQ(ktdbWorkingDatabase(), nullptr);
    EXPECT_EQ(manager.countLayouts(), 0);
    // A database passed explicitly is used whether or not there is a working one; only the calls
    // that fall back on the working database come up empty.
    EXPECT_EQ(manager.countLayouts(m_db.get()), 3);
    EXPECT_EQ(manager.findActiveLayout(true), nullptr);
    EXPECT_EQ(manager.findLayoutNamed(L"Layout1"), nullptr);
    EXPECT_TRUE(manager.getActiveLayoutBTRId().isNull());
    EXPECT_EQ(manager.deleteLayout(L"Layout1"), Tavo::eNoDatabase);
    std::uintptr_t token = 0;
    EXPECT_EQ(ktdbDoSetupForLayouts(m_db.get(), token), Tavo::eNotImplementedYet);
    EXPECT_EQ(ktdbClearSetupForLayouts(token), Tavo::eNotImplementedYet);
}

// Runs without the fixture, so no host scope is set up: the manager must give empty answers here
// as well.
TEST(LayoutManagerWithoutHost, CountsNothing)
{
    pvDbTestStartRuntime();
    KtDbLayoutManagerBase manager;
    EXPECT_EQ(ktdbWorkingDatabase(), nullptr);
    EXPECT_EQ(manager.countLayouts(), 0);
    EXPECT_EQ(manager.findActiveLayout(false), nullptr);
}
