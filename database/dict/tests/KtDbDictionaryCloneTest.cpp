// Deep and wblock clones of dictionaries, dictionaries with default and placeholders through
// stand-in clone filers.
#include "KtDbCloneHooks.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbDictionaryWithDefault.h"
#include "KtDbDwgFilerBase.h"
#include "KtDbIdMapping.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpIdMapping.h"
#include "KtDbPlaceHolder.h"
#include "KtDbSystemInternals.h"
#include "PvXrecTestSupport.h"

#include <gtest/gtest.h>

#include <deque>

namespace {

// The stand-in for the cloning module's filers: data through memory, ids as they are; it
// remembers the owned objects (soft or hard) and the hard references written to it.
class DictCloneFiler : public KtDbDwgFilerBase<KtDbMemoryBlockBuffer>
{
public:
    explicit DictCloneFiler(int type) : m_type(type) {}

    // One class serves both kinds of clone; the type given at construction is how the objects
    // being filed tell them apart.
    int filerType() const override { return m_type; }

    // A hard-owned object must be followed by both kinds of clone, so it goes into both lists. The
    // base call still writes the id, as the clone reads the same data back.
    Tavo::ErrorStatus writeHardOwnershipId(const KtDbHardOwnershipId &id) override
    {
        remember(owned, id);
        remember(hard, id);
        return KtDbDwgFilerBase::writeHardOwnershipId(id);
    }

    // Goes into the owned list alone: a deep clone follows soft ownership, a wblock clone does
    // not. This is why an ordinary dictionary entry stays behind in the wblock test.
    Tavo::ErrorStatus writeSoftOwnershipId(const KtDbSoftOwnershipId &id) override
    {
        remember(owned, id);
        return KtDbDwgFilerBase::writeSoftOwnershipId(id);
    }

    // A hard pointer is followed by a wblock clone but not by a deep clone, since the object it
    // names belongs to something else.
    Tavo::ErrorStatus writeHardPointerId(const KtDbHardPointerId &id) override
    {
        remember(hard, id);
        return KtDbDwgFilerBase::writeHardPointerId(id);
    }

    // Hands out the ids in the order they were written and takes each one off the list, so a list
    // can be walked once. On an empty list it returns false and leaves id as it was.
    static bool next(std::deque<KtDbObjectId> &ids, KtDbObjectId &id)
    {
        if (ids.empty())
            return false;
        id = ids.front();
        ids.pop_front();
        return true;
    }

    // nextDictOwned draws from owned for deep clones, nextDictHard from hard for wblock clones.
    std::deque<KtDbObjectId> owned;
    std::deque<KtDbObjectId> hard;

private:
    static void remember(std::deque<KtDbObjectId> &ids, const KtDbObjectId &id)
    {
        // Null ids have nothing to clone. Repeated ids are kept, so an object written twice also
        // comes out twice.
        if (!id.isNull())
            ids.push_back(id);
    }

    int m_type;
};

// The mapping is not needed, because this filer writes ids unchanged and translates none.
KtDbDwgFiler *newDictDeepFiler(KtDbIdMapping &)
{
    return new DictCloneFiler(KtDb::kDeepCloneFiler);
}

KtDbDwgFiler *newDictWblockFiler(KtDbIdMapping &)
{
    return new DictCloneFiler(KtDb::kWblockCloneFiler);
}

bool nextDictOwned(KtDbDwgFiler *filer, KtDbObjectId &id)
{
    // The cast is unchecked. It holds because the hooks are installed as one set, so the filers
    // that arrive here come from the two functions above.
    return DictCloneFiler::next(static_cast<DictCloneFiler *>(filer)->owned, id);
}

bool nextDictHard(KtDbDwgFiler *filer, KtDbObjectId &id)
{
    return DictCloneFiler::next(static_cast<DictCloneFiler *>(filer)->hard, id);
}

class DictionaryClone : public PvXrecDbTest
{
protected:
    void SetUp() override
    {
        PvXrecDbTest::SetUp();
        KtDbCloneHooks hooks;
        hooks.newDeepCloneFiler = newDictDeepFiler;
        hooks.nextOwnedObject = nextDictOwned;
        hooks.newWblockCloneFiler = newDictWblockFiler;
        hooks.nextHardObject = nextDictHard;
        // The hooks apply beyond this fixture, so the former set is kept for TearDown to put back.
        formerHooks = KtDbCloneHooks::install(&hooks);
        dest = new KtDbDatabase(false, true);
    }

    void TearDown() override
    {
        // Undoes SetUp in reverse order: the destination goes while the test hooks are still in
        // place, and the base fixture is torn down last.
        delete dest;
        KtDbCloneHooks::install(&formerHooks);
        PvXrecDbTest::TearDown();
    }

    // Enters object under key in dictionary and closes the object; its id.
    static KtDbObjectId enter(KtDbDictionary *dictionary, const wchar_t *key, KtDbObject *object)
    {
        KtDbObjectId id;
        EXPECT_EQ(dictionary->setAt(key, object, id), Tavo::eOk);
        // The object is still open after setAt. The dictionary stays open for further entries, and
        // closing it is up to the caller.
        EXPECT_EQ(object->close(), Tavo::eOk);
        return id;
    }

    // The clone of source in idMap; null when it has none.
    static KtDbObjectId cloneOf(const KtDbIdMapping &idMap, KtDbObjectId source)
    {
        // The pair goes in with the source as its key, and compute fills in the rest. A pair may
        // be in the mapping without standing for a clone, hence the test of isCloned.
        KtDbIdPair pair(source, KtDbObjectId(), false);
        return idMap.compute(pair) && pair.isCloned() ? pair.value() : KtDbObjectId();
    }

    static KtDbObjectId ownerOf(KtDbObjectId id)
    {
        KtDbObjectId owner;
        EXPECT_EQ(KtDbImpObject::getOwnerIdById(id, owner, KtDb::kForRead), Tavo::eOk);
        return owner;
    }

    KtDbCloneHooks formerHooks;
    KtDbDatabase *dest = nullptr;
};

} // namespace

TEST_F(DictionaryClone, ADeepCloneOfADictionaryClonesEveryEntryUnderTheClone)
{
    auto *source = new KtDbDictionary;
    ASSERT_EQ(db->addKtDbObject(source), Tavo::eOk);
    const KtDbObjectId red = enter(source, L"Red", new KtDbPlaceHolder);
    // An entry that is itself a dictionary, so that the clone has to deal with more than one class
    // of object.
    const KtDbObjectId inner = enter(source, L"Inner", new KtDbDictionary);
    auto *owner = new KtDbDictionary;
    ASSERT_EQ(db->addKtDbObject(owner), Tavo::eOk);

    KtDbIdMapping idMap;
    // A deep clone stays within one database, so the destination is the source database itself.
    ASSERT_EQ(idMap.setDestDb(db), Tavo::eOk);
    KtDbObject *clone = nullptr;
    ASSERT_EQ(source->deepClone(owner, clone, idMap, false), Tavo::eOk);
    auto *copy = KtDbDictionary::cast(clone);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->ownerId(), owner->objectId());
    // The keys come along; the ids they hold wait for the mapping's translation.
    EXPECT_EQ(copy->numEntries(), 2);
    // Only the presence of the key is checked, in another case than it was entered; the id found
    // is not compared, as it is not translated yet.
    KtDbObjectId entry;
    EXPECT_EQ(copy->getAt(L"RED", entry), Tavo::eOk);
    EXPECT_EQ(copy->close(), Tavo::eOk);

    for (KtDbObjectId original : {red, inner}) {
        // The mapping is the one place that leads from an entry to its clone at this stage.
        const KtDbObjectId entryClone = cloneOf(idMap, original);
        ASSERT_FALSE(entryClone.isNull());
        EXPECT_NE(entryClone, original);
        EXPECT_EQ(ownerOf(entryClone), clone->objectId());
    }
    EXPECT_EQ(owner->close(), Tavo::eOk);
    EXPECT_EQ(source->close(), Tavo::eOk);
}

TEST_F(DictionaryClone, AWblockCloneOfADictionaryWithDefaultTakesItsDefaultAlong)
{
    auto *source = new KtDbDictionaryWithDefault;
    ASSERT_EQ(db->addKtDbObject(source), Tavo::eOk);
    const KtDbObjectId normal = enter(source, L"Normal", new KtDbPlaceHolder);
    const KtDbObjectId other = enter(source, L"Other", new KtDbPlaceHolder);
    // The default is now named twice by the dictionary: softly as an entry and hard as the
    // default.
    ASSERT_EQ(source->setDefaultId(normal), Tavo::eOk);
    // The source is read while its default clones.
    const KtDbObjectId sourceId = source->objectId();
    EXPECT_EQ(source->close(), Tavo::eOk);
    KtDbObject *opened = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(opened, sourceId, KtDb::kForRead), Tavo::eOk);
    auto *target = new KtDbDictionary;
    // A wblock clone crosses databases, so the new owner lives in the destination.
    ASSERT_EQ(dest->addKtDbObject(target), Tavo::eOk);

    KtDbIdMapping idMap;
    ASSERT_EQ(idMap.setDestDb(dest), Tavo::eOk);
    KtDbObject *clone = nullptr;
    ASSERT_EQ(opened->wblockClone(target, clone, idMap, false), Tavo::eOk);
    auto *copy = KtDbDictionaryWithDefault::cast(clone);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->database(), dest);
    EXPECT_EQ(copy->ownerId(), target->objectId());
    EXPECT_EQ(copy->numEntries(), 2);
    // Still the id from the source database, because the filer passes ids through and no
    // translation has run.
    EXPECT_EQ(copy->defaultId(), normal);
    EXPECT_EQ(copy->close(), Tavo::eOk);

    // The default is hard-referenced and owned by the dictionary: it goes with it. The other
    // entry is only owned softly and stays behind.
    const KtDbObjectId normalClone = cloneOf(idMap, normal);
    ASSERT_FALSE(normalClone.isNull());
    EXPECT_EQ(normalClone.database(), dest);
    EXPECT_EQ(ownerOf(normalClone), clone->objectId());
    // The id of this entry was written as soft ownership only, so it never reached the hard list.
    EXPECT_TRUE(cloneOf(idMap, other).isNull());
    EXPECT_EQ(target->close(), Tavo::eOk);
    EXPECT_EQ(opened->close(), Tavo::eOk);
}

// A plot style name that the destination lacks is cloned and entered under its name there,
// whether the destination dictionary is given or found through the destination database.
TEST_F(DictionaryClone, APlaceHolderTheDestinationLacksIsClonedUnderItsKey)
{
    auto *sourceStyles = new KtDbDictionaryWithDefault;
    ASSERT_EQ(db->addKtDbObject(sourceStyles), Tavo::eOk);
    // Makes this dictionary the plot style name dictionary of the source database; otherwise it
    // would be an ordinary object there.
    KtDbSystemInternals::getImpDatabase(db)->headerVar()._setplotStyleNameDictionary(
            sourceStyles->objectId());
    const KtDbObjectId holderId = enter(sourceStyles, L"Screening", new KtDbPlaceHolder);
    EXPECT_EQ(sourceStyles->close(), Tavo::eOk);

    for (bool throughDatabase : {true, false}) {
        SCOPED_TRACE(throughDatabase);
        // A new database for each pass: the first pass enters "Screening", and the second needs a
        // destination that lacks it.
        KtDbDatabase into(false, true);
        auto *destStyles = new KtDbDictionaryWithDefault;
        ASSERT_EQ(into.addKtDbObject(destStyles), Tavo::eOk);
        const KtDbObjectId destStylesId = destStyles->objectId();
        // When the owner is the database, this header variable is what leads to the dictionary.
        KtDbSystemInternals::getImpDatabase(&into)->headerVar()._setplotStyleNameDictionary(
                destStylesId);
        // On the way through the database the dictionary must be found by its id, so it is closed.
        // Otherwise it stays open and is itself passed as the owner.
        if (throughDatabase) {
            EXPECT_EQ(destStyles->close(), Tavo::eOk);
        }

        KtDbIdMapping idMap;
        // This mapping gets a context but no destination database, so the destination has to
        // follow from the owner argument.
        KtDbSystemInternals::getImpIdMapping(&idMap)->setDeepCloneContext(KtDb::kDcWblkObjects);
        KtDbObject *holder = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(holder, holderId, KtDb::kForRead), Tavo::eOk);
        KtDbObject *clone = nullptr;
        // The two pointer types differ, so one is cast to the common base to give the conditional
        // a single type.
        KtRxObject *owner = throughDatabase ? static_cast<KtRxObject *>(&into) : destStyles;
        ASSERT_EQ(holder->wblockClone(owner, clone, idMap, false), Tavo::eOk);
        ASSERT_NE(KtDbPlaceHolder::cast(clone), nullptr);
        EXPECT_EQ(clone->database(), &into);
        // Even when the database was passed as owner, the clone belongs to the dictionary.
        EXPECT_EQ(clone->ownerId(), destStylesId);
        EXPECT_EQ(cloneOf(idMap, holderId), clone->objectId());
        // Taken before close, for the comparison with the entry once the clone is closed.
        const KtDbObjectId cloneId = clone->objectId();
        EXPECT_EQ(clone->close(), Tavo::eOk);
        EXPECT_EQ(holder->close(), Tavo::eOk);

        if (!throughDatabase) {
            EXPECT_EQ(destStyles->close(), Tavo::eOk);
        }
        KtDbDictionaryWithDefault *styles = nullptr;
        // Reads the dictionary back through the header, so both passes are checked by the same
        // path.
        ASSERT_EQ(into.getPlotStyleNameDictionary(styles, KtDb::kForRead), Tavo::eOk);
        KtDbObjectId entered;
        EXPECT_EQ(styles->getAt(L"Screening", entered), Tavo::eOk);
        EXPECT_EQ(entered, cloneId);
        EXPECT_EQ(styles->close(), Tavo::eOk);
    }
}
