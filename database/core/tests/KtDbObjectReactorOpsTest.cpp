/*
 * Runs the reactor operations, a template over an object's implementation, on a fake one that
 * records write access, undo records and goodbyes instead of carrying them out. Transient
 * reactors, given as pointers, and persistent ones, given as ids, share one list. The ordinary add
 * and remove of a persistent reactor ask for write access and may write undo, while transient and
 * forced changes do not. After each operation the tests compare the list, the bits on the stub and
 * the recorded calls.
 */
#include "KtDbObjectReactorOps.h"

#include "KtDbHandleTable.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

// Their addresses serve as two distinct reactor pointers. The tests store, compare and count these
// pointers but do not call through them.
int g_opsReactors[2];

KtDbObjectReactor *opsReactor(int i)
{
    return reinterpret_cast<KtDbObjectReactor *>(&g_opsReactors[i]);
}

// The members of an object implementation that the reactor operations use, recorded.
class FakeReactorImp
{
public:
    // Null means that no list was ever made or that it was dropped, which the operations tell
    // apart from a list that exists but is empty.
    KtDbReactorCollection *ownReactors() { return m_list.get(); }

    KtDbReactorCollection &makeOwnReactors()
    {
        m_list = std::make_unique<KtDbReactorCollection>();
        return *m_list;
    }

    void resetReactors() { m_list.reset(); }

    KtDbStub *stub() const { return m_pStub; }

    bool isNotifying() const { return m_notifying; }

    void assertWriteEnabled(bool autoUndo, bool recordModified)
    {
        writeCalls.emplace_back(autoUndo, recordModified);
        m_graphics = true; // what an entity's first write access does
    }

    bool recordsReactorUndo() const { return m_recordsUndo; }

    void writeReactorUndo(std::int16_t code, KtDbObjectId id) { undo.emplace_back(code, id); }

    bool isModifiedGraphics() const { return m_graphics; }

    // An add has to put the flag back through this after its write access raised it; otherwise
    // attaching a reactor would count as a graphics change.
    void setModifiedGraphics(bool on) { m_graphics = on; }

    void sendGoodbye() { ++goodbyes; }

    void clearNewBit() { m_new = false; }

    std::unique_ptr<KtDbReactorCollection> m_list;
    // Some tests leave this null, so the operations must also work for an object that has no stub
    // yet.
    KtDbStub *m_pStub = nullptr;
    bool m_notifying = false;
    bool m_recordsUndo = true;
    bool m_graphics = false;
    // Starts set so that the goodbye test can see it cleared.
    bool m_new = true;
    int goodbyes = 0;
    std::vector<std::pair<bool, bool>> writeCalls;
    std::vector<std::pair<std::int16_t, KtDbObjectId>> undo;
};

using Ops = KtDbObjectReactorOps<FakeReactorImp>;

class ObjectReactorOpsFixture : public ::testing::Test
{
protected:
    // Every call gives a different stub, which is what makes two ids in one test unequal.
    KtDbStub *newStub()
    {
        KtDbHandle h;
        return m_table.allocStub(h);
    }

    KtDbHandleTable m_table{nullptr};
};

} // namespace

using KtDbObjectReactorOpsTest = ObjectReactorOpsFixture;

TEST_F(KtDbObjectReactorOpsTest, TransientReactorAddedTwiceIsOneEntry)
{
    FakeReactorImp imp;
    imp.m_pStub = newStub();
    Ops::addReactor(imp, nullptr);
    EXPECT_FALSE(Ops::hasReactorList(imp));
    Ops::addReactor(imp, opsReactor(0));
    // Cleared between the two adds, so that a mark left by the refused second one would show.
    imp.m_pStub->clearBits(KtDbStub::kModified);
    Ops::addReactor(imp, opsReactor(0));
    ASSERT_NE(Ops::reactors(imp), nullptr);
    EXPECT_EQ(Ops::reactors(imp)->length(), 1);
    EXPECT_TRUE(imp.m_pStub->isSet(KtDbStub::kHasReactors));
    EXPECT_FALSE(imp.m_pStub->isSet(KtDbStub::kModified)) << "a refused add changes nothing";
    EXPECT_TRUE(imp.writeCalls.empty()) << "transient reactors need no write access";
}

TEST_F(KtDbObjectReactorOpsTest, LastTransientRemovalEndsTheListLastPersistentDoesNot)
{
    FakeReactorImp imp;
    imp.m_pStub = newStub();
    const KtDbObjectId reactorId(newStub());
    Ops::addReactor(imp, opsReactor(0));
    Ops::addReactor(imp, opsReactor(1));
    Ops::removeReactor(imp, opsReactor(0));
    EXPECT_TRUE(imp.m_pStub->isSet(KtDbStub::kHasReactors));
    Ops::removeReactor(imp, opsReactor(1));
    EXPECT_FALSE(imp.m_pStub->isSet(KtDbStub::kHasReactors));
    EXPECT_EQ(imp.m_list, nullptr);

    // Unlike the last transient removal, this leaves an empty list and the stub's bit in place.
    // hasReactorList still answers false, because it asks for entries and not for the list.
    Ops::addPersistentReactor(imp, reactorId);
    EXPECT_EQ(Ops::removePersistentReactor(imp, reactorId), Tavo::eOk);
    EXPECT_TRUE(imp.m_pStub->isSet(KtDbStub::kHasReactors));
    ASSERT_NE(imp.m_list, nullptr);
    EXPECT_TRUE(imp.m_list->isEmpty());
    EXPECT_FALSE(Ops::hasReactorList(imp));
}

TEST_F(KtDbObjectReactorOpsTest, PersistentReactorAddedTwiceWritesOneUndoRecord)
{
    FakeReactorImp imp;
    imp.m_pStub = newStub();
    const KtDbObjectId reactorId(newStub());
    // A null id is ignored before a list is made.
    Ops::addPersistentReactor(imp, KtDbObjectId());
    EXPECT_EQ(imp.m_list, nullptr);
    Ops::addPersistentReactor(imp, reactorId);
    Ops::addPersistentReactor(imp, reactorId);
    EXPECT_EQ(imp.m_list->length(), 1);
    EXPECT_TRUE(Ops::hasPersistentReactor(imp, reactorId));
    ASSERT_EQ(imp.undo.size(), 1u);
    // Code 2 records an added reactor; the removal test below expects 1.
    EXPECT_EQ(imp.undo[0].first, 2);
    EXPECT_EQ(imp.undo[0].second, reactorId);
    ASSERT_EQ(imp.writeCalls.size(), 1u);
    EXPECT_EQ(imp.writeCalls[0], std::make_pair(false, true));
    EXPECT_FALSE(imp.m_graphics) << "adding a reactor is no graphics change";
    EXPECT_TRUE(imp.m_pStub->isSet(KtDbStub::kHasReactors | KtDbStub::kModified));

    // Without undo recording: write access without recording, no record.
    FakeReactorImp fresh;
    fresh.m_recordsUndo = false;
    // This object has no stub, and write access is still requested, now with both arguments false.
    Ops::addPersistentReactor(fresh, reactorId);
    EXPECT_TRUE(fresh.undo.empty());
    ASSERT_EQ(fresh.writeCalls.size(), 1u);
    EXPECT_EQ(fresh.writeCalls[0], std::make_pair(false, false));
}

TEST_F(KtDbObjectReactorOpsTest, RemovePersistentReactorStatuses)
{
    const KtDbObjectId present(newStub()), absent(newStub());

    // The value -1 for entriesLeft means that no list exists, as opposed to 0 for an emptied one.
    struct Case
    {
        const char *name;
        bool hasList;
        bool notifying;
        KtDbObjectId id;
        Tavo::ErrorStatus expected;
        std::size_t undoRecords;
        int entriesLeft;
    };

    // Only a removal that takes something out writes undo: an absent id gives eOk, no record and
    // one entry left, while a present one gives eOk, one record and none left. A notifying object
    // refuses even a present id, and the entry stays.
    const Case cases[] = {
            {"null id", true, false, KtDbObjectId(), Tavo::eOk, 0, 1},
            {"notifying", true, true, present, Tavo::eWasNotifying, 0, 1},
            {"no list", false, false, present, Tavo::eNullIterator, 0, -1},
            {"absent id", true, false, absent, Tavo::eOk, 0, 1},
            {"present id", true, false, present, Tavo::eOk, 1, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FakeReactorImp imp;
        if (c.hasList)
            imp.makeOwnReactors().append(present, true);
        imp.m_notifying = c.notifying;
        EXPECT_EQ(Ops::removePersistentReactor(imp, c.id), c.expected);
        ASSERT_EQ(imp.undo.size(), c.undoRecords);
        if (c.undoRecords) {
            EXPECT_EQ(imp.undo[0], std::make_pair(std::int16_t(1), present));
        }
        EXPECT_EQ(imp.m_list ? imp.m_list->length() : -1, c.entriesLeft);
    }
}

TEST_F(KtDbObjectReactorOpsTest, ForceRemoveAndClearNeedNoWriteAccess)
{
    const KtDbObjectId reactorId(newStub());
    FakeReactorImp imp;
    EXPECT_EQ(Ops::forceRemovePersistentReactor(imp, reactorId), Tavo::eNullIterator);
    imp.makeOwnReactors();
    // An empty list answers like no list at all. Once it holds any entry, even a transient one,
    // forcing out an id that is not there gives eOk, as the repeated call below shows.
    EXPECT_EQ(Ops::forceRemovePersistentReactor(imp, reactorId), Tavo::eNullIterator);
    imp.m_list->append(reactorId, true);
    imp.m_list->append(opsReactor(0), true);
    EXPECT_EQ(Ops::forceRemovePersistentReactor(imp, reactorId), Tavo::eOk);
    EXPECT_EQ(Ops::forceRemovePersistentReactor(imp, reactorId), Tavo::eOk);
    imp.m_list->append(reactorId, true);
    // Takes out the persistent entries and leaves the transient pointer.
    Ops::clearPersisentReactor(imp);
    EXPECT_EQ(imp.m_list->length(), 1);
    EXPECT_TRUE(imp.m_list->contains(opsReactor(0)));
    EXPECT_TRUE(imp.writeCalls.empty());
    EXPECT_TRUE(imp.undo.empty());
}

TEST_F(KtDbObjectReactorOpsTest, SayGoodbyeOnlyWithReactors)
{
    FakeReactorImp without;
    without.makeOwnReactors(); // an empty list hears nothing
    Ops::sayGoodbye(without);
    EXPECT_EQ(without.goodbyes, 0);
    // The new bit is cleared even when nobody is told goodbye.
    EXPECT_FALSE(without.m_new);

    FakeReactorImp with;
    Ops::addReactor(with, opsReactor(0));
    Ops::sayGoodbye(with);
    EXPECT_EQ(with.goodbyes, 1);
    // The list is dropped after the goodbye.
    EXPECT_EQ(with.m_list, nullptr);
    EXPECT_FALSE(with.m_new);
}
