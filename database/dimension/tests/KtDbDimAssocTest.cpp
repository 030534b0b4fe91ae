// Dimension associations: their slots and flags, posting into a dimension's extension
// dictionary, the persistent reactors they put on the dimension and the geometry, removing
// associativity, and their DWG and DXF records.

#include "KtDbDimAssoc.h"

#include "KtDbBlockReference.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDictionary.h"
#include "KtDbDimAssocImp.h"
#include "KtDbDimAssocUtil.h"
#include "KtDbFullSubentPath.h"
#include "KtDbIdMapping.h"
#include "KtDbLine.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbPointRef.h"
#include "KtDbSystemInternals.h"
#include "KtDbViewport.h"
#include "PvDbTestHost.h"
#include "PvDimensionTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

/// A reference that answers the paths it is given, reports its geometry erased on demand, and
/// counts the instances alive so that ownership shows.
class AssocTestRef : public KtDbPointRef
{
public:
    // Static because the associations delete references the tests can no longer reach; SetUp
    // resets it, since its value outlasts a test.
    static int alive;

    // With no arguments the listing succeeds but yields no path. With listFails the paths are held
    // and the listing call itself reports the error.
    explicit AssocTestRef(std::vector<KtDbFullSubentPath> paths = {}, bool listFails = false)
        : m_paths(std::move(paths)), m_listFails(listFails)
    {
        ++alive;
    }

    ~AssocTestRef() override { --alive; }

    Tavo::ErrorStatus evalPoint(KtGePoint3d &point) const override
    {
        point = KtGePoint3d();
        return Tavo::eOk;
    }

    // Appends without clearing the caller's array and leaves it untouched on failure. The bool
    // argument is ignored.
    Tavo::ErrorStatus getEntities(KtArray<KtDbFullSubentPath> &paths, bool) const override
    {
        if (m_listFails)
            return Tavo::eInvalidInput;
        for (const KtDbFullSubentPath &path : m_paths)
            paths.append(path);
        return Tavo::eOk;
    }

    // The answer comes from the flag alone, not from the entities in the paths, so a test can
    // declare the geometry gone while the line still exists and can be asked for its reactors.
    bool isGeomErased() const override { return m_erased; }

    bool isXrefObj(KtDbObjectIdArray &, KtDbObjectIdArray &, bool) const override { return false; }

    // Reports an error on purpose while counting the call, so a test can see whether the
    // association passes a single reference's answer on.
    Tavo::ErrorStatus updateXrefSubentPath() override
    {
        ++xrefUpdates;
        return Tavo::eInvalidInput;
    }

    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *, KtDbDatabase *) const override
    {
        return Tavo::eOk;
    }

    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *, KtDbDatabase *) override { return Tavo::eOk; }

    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *, KtDbDatabase *) const override
    {
        return Tavo::eOk;
    }

    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *, KtDbDatabase *) override { return Tavo::eOk; }

    bool m_erased = false;
    int xrefUpdates = 0;

private:
    std::vector<KtDbFullSubentPath> m_paths;
    bool m_listFails = false;
};

int AssocTestRef::alive = 0;

// The ids run from the outermost container to the entity itself, for example the insert and then
// its nested line. An empty list gives a path without ids, which setPointRef has to refuse.
KtDbFullSubentPath assocPathOf(std::vector<KtDbObjectId> ids)
{
    KtDbObjectIdArray array;
    for (const KtDbObjectId &id : ids)
        array.append(id);
    return KtDbFullSubentPath(array, KtDbSubentId());
}

class KtDbDimAssocTest : public PvDimensionTest
{
protected:
    void SetUp() override
    {
        PvDimensionTest::SetUp();
        AssocTestRef::alive = 0;
    }

    void TearDown() override
    {
        // The base goes first because associations posted into the test database hold their
        // references until that database is gone; counting earlier would report them as lost.
        PvDimensionTest::TearDown();
        EXPECT_EQ(AssocTestRef::alive, 0) << "a reference was lost or deleted twice";
    }

    KtDbObjectId addLine(const KtGePoint3d &from, const KtGePoint3d &to)
    {
        return appendToModelSpace(new KtDbLine(from, to));
    }

    /// A block holding one line and a reference of it in model space: the reference's id and
    /// the nested line's.
    std::pair<KtDbObjectId, KtDbObjectId> addInsertOfLine()
    {
        KtDbBlockTable *table = nullptr;
        EXPECT_EQ(db->getBlockTable(table, KtDb::kForWrite), Tavo::eOk);
        auto *block = new KtDbBlockTableRecord;
        EXPECT_EQ(block->setName(L"ASSOCBLOCK"), Tavo::eOk);
        KtDbObjectId blockId;
        EXPECT_EQ(table->add(blockId, block), Tavo::eOk);
        EXPECT_EQ(table->close(), Tavo::eOk);
        auto *line = new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(5, 0, 0));
        KtDbObjectId lineId;
        EXPECT_EQ(block->appendKtDbEntity(lineId, line), Tavo::eOk);
        EXPECT_EQ(line->close(), Tavo::eOk);
        EXPECT_EQ(block->close(), Tavo::eOk);
        const KtDbObjectId insert =
                appendToModelSpace(new KtDbBlockReference(KtGePoint3d(10, 10, 0), blockId));
        return {insert, lineId};
    }

    // Erased objects are opened too, so the question can be put to an object in either state.
    // After a failed open the early return avoids using a null pointer.
    static bool reactsTo(const KtDbObjectId &object, const KtDbObjectId &reactor)
    {
        KtDbObject *opened = nullptr;
        EXPECT_EQ(ktdbOpenKtDbObject(opened, object, KtDb::kForRead, true), Tavo::eOk);
        if (!opened)
            return false;
        const bool has = opened->hasPersistentReactor(reactor);
        EXPECT_EQ(opened->close(), Tavo::eOk);
        return has;
    }

    static KtDbObjectId extDictOf(const KtDbObjectId &id)
    {
        KtDbObject *opened = nullptr;
        EXPECT_EQ(ktdbOpenKtDbObject(opened, id, KtDb::kForRead), Tavo::eOk);
        const KtDbObjectId dict = opened ? opened->extensionDictionary() : KtDbObjectId();
        if (opened)
            EXPECT_EQ(opened->close(), Tavo::eOk);
        return dict;
    }

    static void erase(const KtDbObjectId &id)
    {
        KtDbObject *opened = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(opened, id, KtDb::kForWrite), Tavo::eOk);
        ASSERT_EQ(opened->erase(true), Tavo::eOk);
        ASSERT_EQ(opened->close(), Tavo::eOk);
    }

    /// A dimension with an association whose slot 0 names line and slot 1 the nested line of
    /// insert; the association's id.
    KtDbObjectId postAssoc(const KtDbObjectId &dim, const KtDbObjectId &line,
                           const std::pair<KtDbObjectId, KtDbObjectId> &insert)
    {
        auto *assoc = new KtDbDimAssoc;
        EXPECT_EQ(assoc->setDimObjId(dim), Tavo::eOk);
        // An accepted reference belongs to the association, so the objects created here need no
        // delete.
        EXPECT_EQ(assoc->setPointRef(0, new AssocTestRef({assocPathOf({line})})), Tavo::eOk);
        EXPECT_EQ(assoc->setPointRef(
                          1, new AssocTestRef({assocPathOf({insert.first, insert.second})})),
                  Tavo::eOk);
        KtDbObjectId id;
        // The last argument asks for the reactors, which could not be attached while the slots
        // were filled outside a database. The association is closed afterwards, and callers open
        // it for write straight away.
        EXPECT_EQ(ktdbPostDimAssoc(dim, assoc, id, true), Tavo::eOk);
        return id;
    }
};

} // namespace

// The association stays outside a database, so slots, flags and ownership are tested apart from
// reactors. The count of live references is the evidence: five sit on the stack, and whatever
// exceeds five is held by the association.
TEST_F(KtDbDimAssocTest, SlotsKeepTheirFlagsAndOwnTheirReferences)
{
    const KtDbObjectId line = addLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0));
    const KtDbObjectId other = addLine(KtGePoint3d(0, 1, 0), KtGePoint3d(1, 1, 0));
    // Refused references stay with the caller and leave the slot as it was.
    AssocTestRef good({assocPathOf({line})});
    // These four break different conditions: the listing fails though a path exists, there is no
    // path, the second of two paths is empty, and the last id of a path is null.
    AssocTestRef failing({assocPathOf({line})}, true);
    AssocTestRef noPath;
    AssocTestRef emptyPath({assocPathOf({line}), assocPathOf({})});
    AssocTestRef nullLast({assocPathOf({line, KtDbObjectId()})});
    {
        KtDbDimAssoc assoc;
        EXPECT_TRUE(assoc.isAllGeomErased());
        KtArray<KtDbObjectId> ids;
        EXPECT_EQ(assoc.getDimAssocGeomIds(ids), Tavo::eOk);
        EXPECT_TRUE(ids.isEmpty());

        // Slots run from 0 to 3. A null reference is refused as well; emptying a slot is done by
        // removePointRef.
        EXPECT_EQ(assoc.setPointRef(-1, &good), Tavo::eInvalidInput);
        EXPECT_EQ(assoc.setPointRef(4, &good), Tavo::eInvalidInput);
        EXPECT_EQ(assoc.setPointRef(0, nullptr), Tavo::eInvalidInput);
        for (AssocTestRef *refused : {&failing, &noPath, &emptyPath, &nullLast})
            EXPECT_EQ(assoc.setPointRef(0, refused), Tavo::eInvalidInput);
        EXPECT_EQ(assoc.assocFlag(), 0);
        EXPECT_EQ(assoc.pointRef(0), nullptr);

        // Outside a database the slot is filled though no reactor can be attached.
        auto *first = new AssocTestRef({assocPathOf({line})});
        ASSERT_EQ(assoc.setPointRef(2, first), Tavo::eOk);
        // Slot n is bit n of the flag value: filling slot 2 gives 4.
        EXPECT_EQ(assoc.assocFlag(), 1 << 2);
        EXPECT_TRUE(assoc.assocFlag(2));
        // An occupied slot gives eNullObjectId because the association has no id of its own to
        // register as a reactor; the empty slot 1 below gives eInvalidInput.
        EXPECT_EQ(assoc.setPointRefReactor(2, true), Tavo::eNullObjectId);
        EXPECT_EQ(assoc.addToPointRefReactor(), Tavo::eNullObjectId);
        EXPECT_EQ(assoc.addToDimensionReactor(true), Tavo::eNullObjectId);
        EXPECT_EQ(assoc.setPointRefReactor(1, true), Tavo::eInvalidInput);
        // The same reference again is kept; another one replaces and deletes it.
        ASSERT_EQ(assoc.setPointRef(2, first), Tavo::eOk);
        EXPECT_EQ(assoc.pointRef(2), first);
        // The five stack references and first make six. Deleting first when it is handed in again
        // would leave five and a dangling pointer in the slot.
        EXPECT_EQ(AssocTestRef::alive, 6);
        auto *second = new AssocTestRef({assocPathOf({other}), assocPathOf({line, other})});
        ASSERT_EQ(assoc.setPointRef(2, second), Tavo::eOk);
        // One reference came and one went, so the count stays at six; seven would mean first was
        // not deleted.
        EXPECT_EQ(AssocTestRef::alive, 6);
        EXPECT_EQ(assoc.pointRef(2), second);
        ASSERT_EQ(assoc.setPointRef(0, new AssocTestRef({assocPathOf({line})})), Tavo::eOk);
        EXPECT_EQ(assoc.assocFlag(), 0b101);

        // Ids of every path in slot order, appended, nothing made unique.
        ids.append(KtDbObjectId());
        ASSERT_EQ(assoc.getDimAssocGeomIds(ids), Tavo::eOk);
        // One null id was there before, slot 0 adds line, and slot 2 adds other from its first
        // path, then line and other from its second: 1 + 1 + 1 + 2 = 5.
        ASSERT_EQ(ids.length(), 5);
        EXPECT_EQ(ids[1], line);
        EXPECT_EQ(ids[2], other);
        EXPECT_EQ(ids[3], line);
        EXPECT_EQ(ids[4], other);

        EXPECT_FALSE(assoc.isAllGeomErased());
        static_cast<AssocTestRef *>(const_cast<KtDbPointRef *>(assoc.pointRef(0)))->m_erased = true;
        EXPECT_FALSE(assoc.isAllGeomErased());
        second->m_erased = true;
        EXPECT_TRUE(assoc.isAllGeomErased());

        // Every occupied slot's paths are rebound, whatever each answers.
        EXPECT_EQ(assoc.updateXrefSubentPath(), Tavo::eOk);
        // The reference answered eInvalidInput, yet the association reported eOk: a failed
        // rebinding is not passed on to the caller.
        EXPECT_EQ(second->xrefUpdates, 1);

        EXPECT_EQ(assoc.removePointRef(5), Tavo::eInvalidInput);
        // Slot 1 was not filled. Emptying an empty slot succeeds, whereas a slot number out of
        // range is an error.
        EXPECT_EQ(assoc.removePointRef(1), Tavo::eOk);
        EXPECT_EQ(assoc.removePointRef(0), Tavo::eOk);
        EXPECT_EQ(assoc.assocFlag(), 1 << 2);
        EXPECT_EQ(assoc.pointRef(0), nullptr);
        // Removing slot 0 deleted its reference and took the count from seven to six: the five on
        // the stack and second.
        EXPECT_EQ(AssocTestRef::alive, 6);

        // The flags and the type outside their ranges.
        EXPECT_EQ(assoc.setAssocFlag(4, true), Tavo::eInvalidInput);
        EXPECT_EQ(assoc.setAssocFlag(-1, false), Tavo::eInvalidInput);
        // Queries with a slot out of range answer false or null, while the setters report an error
        // status.
        EXPECT_FALSE(assoc.assocFlag(7));
        EXPECT_FALSE(assoc.assocFlag(-1));
        EXPECT_EQ(assoc.pointRef(4), nullptr);
        // A flag can be set without a reference in its slot. Bit 2 of the occupied slot and bit 1
        // from this call give 0b110.
        EXPECT_EQ(assoc.setAssocFlag(1, true), Tavo::eOk);
        EXPECT_EQ(assoc.assocFlag(), 0b110);
        // This overload replaces the whole value and takes bits above the four slots as they are.
        // It clears bit 2 although slot 2 still holds its reference, as the last check in this
        // scope shows.
        assoc.setAssocFlag(0x70);
        EXPECT_EQ(assoc.assocFlag(), 0x70);
        EXPECT_EQ(assoc.rotatedDimType(), KtDbDimAssoc::kUnknown);
        EXPECT_EQ(assoc.setRotatedDimType(static_cast<KtDbDimAssoc::RotatedDimType>(3)),
                  Tavo::eInvalidInput);
        EXPECT_EQ(assoc.setRotatedDimType(KtDbDimAssoc::kParallel), Tavo::eOk);
        EXPECT_EQ(assoc.rotatedDimType(), KtDbDimAssoc::kParallel);
        EXPECT_FALSE(assoc.isTransSpatial());
        EXPECT_EQ(assoc.setTransSpatial(true), Tavo::eOk);
        EXPECT_TRUE(assoc.isTransSpatial());

        KtDbIdMapping mapping;
        EXPECT_EQ(assoc.updateSubentPath(mapping), Tavo::eNotImplementedYet);
        assoc.updateDueToMirror(true);
        EXPECT_EQ(assoc.pointRef(2), second);
    }
    // The association deleted what it held, the caller's references are still there.
    EXPECT_EQ(AssocTestRef::alive, 5);
}

// Posting puts the association in the dimension's extension dictionary and the reactors on the
// dimension, on a plain entity, and on the outermost block reference only of a nested one.
TEST_F(KtDbDimAssocTest, PostingAttachesTheDimensionAndTheGeometry)
{
    const KtDbObjectId dim = addDimension(addStandard());
    const KtDbObjectId line = addLine(KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0));
    const auto insert = addInsertOfLine();
    const KtDbObjectId assocId = postAssoc(dim, line, insert);
    ASSERT_FALSE(assocId.isNull());

    KtDbObjectId found;
    ASSERT_EQ(ktdbGetDimAssocId(dim, found), Tavo::eOk);
    EXPECT_EQ(found, assocId);
    EXPECT_TRUE(reactsTo(dim, assocId));
    EXPECT_TRUE(reactsTo(line, assocId));
    EXPECT_TRUE(reactsTo(insert.first, assocId));
    EXPECT_FALSE(reactsTo(insert.second, assocId));

    // The association belongs to the dictionary; emptying a slot takes its reactors away.
    KtDbDimAssoc *assoc = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(assocId, assoc, KtDb::kForWrite), Tavo::eOk);
    EXPECT_EQ(assoc->ownerId(), extDictOf(dim));
    EXPECT_EQ(assoc->removePointRef(0), Tavo::eOk);
    EXPECT_FALSE(reactsTo(line, assocId));
    // The insert is named by slot 1, which was not touched, so its reactor has to stay.
    EXPECT_TRUE(reactsTo(insert.first, assocId));
    EXPECT_EQ(assoc->addToDimensionReactor(false), Tavo::eOk);
    EXPECT_FALSE(reactsTo(dim, assocId));
    ASSERT_EQ(assoc->close(), Tavo::eOk);

    // A second association replaces the first, which the dictionary erases.
    auto *again = new KtDbDimAssoc;
    ASSERT_EQ(again->setDimObjId(dim), Tavo::eOk);
    KtDbObjectId againId;
    ASSERT_EQ(ktdbPostDimAssoc(dim, again, againId, false), Tavo::eOk);
    ASSERT_EQ(ktdbGetDimAssocId(dim, found), Tavo::eOk);
    EXPECT_EQ(found, againId);
    KtDbObject *first = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(first, assocId, KtDb::kForRead, true), Tavo::eOk);
    EXPECT_TRUE(first->isErased());
    ASSERT_EQ(first->close(), Tavo::eOk);
    // Without attaching, the dimension gets no reactor.
    EXPECT_FALSE(reactsTo(dim, againId));

    KtDbObjectId unused;
    EXPECT_EQ(ktdbPostDimAssoc(dim, nullptr, unused, true), Tavo::eInvalidInput);
    // A post that fails before the association is in a database leaves it to no one.
    EXPECT_EQ(ktdbPostDimAssoc(KtDbObjectId(), new KtDbDimAssoc, unused, true),
              Tavo::eNullObjectId);
}

// The failure codes tell how far the search got: a dimension without an extension dictionary gives
// eNullObjectId, a dictionary without the entry gives eKeyNotFound. A null dimension id answers
// like a missing dictionary.
TEST_F(KtDbDimAssocTest, FindingTheAssociationOfADimension)
{
    const KtDbObjectId dim = addDimension(addStandard());
    KtDbObjectId found;
    EXPECT_EQ(ktdbGetDimAssocId(dim, found), Tavo::eNullObjectId);
    {
        KtDbObject *opened = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(opened, dim, KtDb::kForWrite), Tavo::eOk);
        ASSERT_EQ(opened->createExtensionDictionary(), Tavo::eOk);
        ASSERT_EQ(opened->close(), Tavo::eOk);
    }
    EXPECT_EQ(ktdbGetDimAssocId(dim, found), Tavo::eKeyNotFound);
    EXPECT_EQ(ktdbGetDimAssocId(KtDbObjectId(), found), Tavo::eNullObjectId);
}

// Without force only the references whose geometry is gone are dropped; with none left the
// association leaves the dimension, whose emptied extension dictionary goes too, and is erased.
TEST_F(KtDbDimAssocTest, RemovingAssociativityErasesAnAssociationLeftEmpty)
{
    const KtDbObjectId dim = addDimension(addStandard());
    const KtDbObjectId line = addLine(KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0));
    const auto insert = addInsertOfLine();
    const KtDbObjectId assocId = postAssoc(dim, line, insert);

    KtDbDimAssoc *assoc = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(assocId, assoc, KtDb::kForWrite), Tavo::eOk);
    // The line itself is not erased, the reference merely says so. That leaves the line available
    // for the check that its reactor is gone.
    static_cast<AssocTestRef *>(const_cast<KtDbPointRef *>(assoc->pointRef(0)))->m_erased = true;
    ASSERT_EQ(assoc->removeAssociativity(false), Tavo::eOk);
    EXPECT_FALSE(assoc->isErased());
    EXPECT_EQ(assoc->assocFlag(), 1 << 1);
    EXPECT_FALSE(reactsTo(line, assocId));
    EXPECT_TRUE(reactsTo(insert.first, assocId));

    static_cast<AssocTestRef *>(const_cast<KtDbPointRef *>(assoc->pointRef(1)))->m_erased = true;
    // With slot 1 dropped as well no reference is left, so the same call now also erases the
    // association.
    ASSERT_EQ(assoc->removeAssociativity(false), Tavo::eOk);
    EXPECT_TRUE(assoc->isErased());
    EXPECT_EQ(assoc->assocFlag(), 0);
    // The association is erased but still open for write, so the checks above may use the pointer
    // and it still has to be closed.
    ASSERT_EQ(assoc->close(), Tavo::eOk);
    EXPECT_TRUE(extDictOf(dim).isNull());
    EXPECT_FALSE(reactsTo(dim, assocId));
    EXPECT_FALSE(reactsTo(insert.first, assocId));
    KtDbObjectId found;
    // The code is eNullObjectId and not eKeyNotFound because the dictionary itself is gone, not
    // merely the entry.
    EXPECT_EQ(ktdbGetDimAssocId(dim, found), Tavo::eNullObjectId);
}

// The dimension's extension dictionary keeps its other entries when the association leaves.
TEST_F(KtDbDimAssocTest, ForcedRemovalKeepsTheDimensionsOtherEntries)
{
    const KtDbObjectId dim = addDimension(addStandard());
    const KtDbObjectId line = addLine(KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0));
    const KtDbObjectId assocId = postAssoc(dim, line, addInsertOfLine());
    {
        // A second entry keeps the dictionary from becoming empty when the association leaves; an
        // emptied one would be removed with it.
        KtDbDictionary *dict = nullptr;
        ASSERT_EQ(ktdbOpenObjectAs(extDictOf(dim), dict, KtDb::kForWrite), Tavo::eOk);
        KtDbObjectId id;
        auto *entry = new KtDbDictionary;
        ASSERT_EQ(dict->setAt(L"OTHER", entry, id), Tavo::eOk);
        ASSERT_EQ(entry->close(), Tavo::eOk);
        ASSERT_EQ(dict->close(), Tavo::eOk);
    }
    KtDbDimAssoc *assoc = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(assocId, assoc, KtDb::kForWrite), Tavo::eOk);
    // Neither reference reports its geometry erased, so without force nothing would be dropped
    // here.
    ASSERT_EQ(assoc->removeAssociativity(true), Tavo::eOk);
    EXPECT_TRUE(assoc->isErased());
    ASSERT_EQ(assoc->close(), Tavo::eOk);
    KtDbDictionary *dict = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(extDictOf(dim), dict, KtDb::kForRead), Tavo::eOk);
    EXPECT_EQ(dict->numEntries(), 1);
    EXPECT_TRUE(dict->has(L"OTHER"));
    EXPECT_FALSE(dict->has(L"ACAD_DIMASSOC"));
    ASSERT_EQ(dict->close(), Tavo::eOk);
    EXPECT_FALSE(reactsTo(line, assocId));
}

// Two conditions must hold: the first id is a viewport, and at least one more id follows. A
// viewport alone fails the second, a viewport in last place the first.
TEST_F(KtDbDimAssocTest, TransSpatialPathsStartAtAViewportAndGoOn)
{
    const KtDbObjectId viewport = appendToModelSpace(new KtDbViewport);
    const KtDbObjectId line = addLine(KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0));
    EXPECT_FALSE(ktdbIsTransSpatial(assocPathOf({})));
    EXPECT_FALSE(ktdbIsTransSpatial(assocPathOf({viewport})));
    EXPECT_TRUE(ktdbIsTransSpatial(assocPathOf({viewport, line})));
    EXPECT_FALSE(ktdbIsTransSpatial(assocPathOf({line, viewport})));
}

namespace {

/// Internal services that hand out one command watcher, as a document does.
class AssocWatcherServices : public PvDbTestInternalServices
{
public:
    KtEditorReactor *getCurDimAssocReactor() override { return &watcher; }

    KtDimAssocReactor watcher;
};

/// The test's host with a command watcher, for one scope.
class AssocWatcherHost
{
public:
    // The former services are saved in the initializer list, before the body replaces the global
    // pointer. The destructor needs them to undo the change, also when an ASSERT leaves the test
    // early.
    explicit AssocWatcherHost(KtDbDatabase *db) : m_former(s_pServices)
    {
        m_host.setWorkingDatabase(db);
        s_pServices = &m_host;
    }

    ~AssocWatcherHost()
    {
        // This body runs before m_host is destroyed, so the global pointer is back on the former
        // services by the time the host goes away.
        m_host.setWorkingDatabase(nullptr);
        s_pServices = m_former;
    }

    KtDimAssocReactor &watcher() { return m_host.internal.watcher; }

private:
    PvDbTestHostWith<AssocWatcherServices> m_host;
    KtDbHostApplicationServices *m_former = nullptr;
};

// A colour change serves as the edit: the shape stays where it was, yet the entity is opened for
// write and its persistent reactors hear of it.
void assocTouch(const KtDbObjectId &id)
{
    KtDbEntity *entity = nullptr;
    ASSERT_EQ(ktdbOpenKtDbEntity(entity, id, KtDb::kForWrite), Tavo::eOk);
    ASSERT_EQ(entity->setColorIndex(3), Tavo::eOk);
    ASSERT_EQ(entity->close(), Tavo::eOk);
}

} // namespace

// A change of the geometry queues the association in update mode, a change of the dimension
// switches the queue to dissociate mode; the association's own update is not noted.
TEST_F(KtDbDimAssocTest, ChangesReachTheCommandWatcher)
{
    // The host is in place before anything is posted, so the empty queue checked below also shows
    // that posting queues nothing.
    AssocWatcherHost host(db.get());
    const KtDbObjectId dim = addDimension(addStandard());
    const KtDbObjectId line = addLine(KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0));
    const auto insert = addInsertOfLine();
    const KtDbObjectId assocId = postAssoc(dim, line, insert);
    KtDimAssocReactor &watcher = host.watcher();
    ASSERT_TRUE(watcher.queued().isEmpty());

    assocTouch(line);
    ASSERT_EQ(watcher.queued().length(), 1);
    EXPECT_EQ(watcher.queued()[0], assocId);
    EXPECT_TRUE(watcher.updateMode());
    assocTouch(dim);
    // The line's change queued the association already; it is not added a second time, and just
    // the mode changes.
    EXPECT_EQ(watcher.queued().length(), 1);
    EXPECT_FALSE(watcher.updateMode());
    // A nested entity is watched through its block reference.
    assocTouch(insert.first);
    EXPECT_TRUE(watcher.updateMode());

    // While it updates, the association notes nothing.
    watcher.setUpdateMode(false);
    {
        KtDbDimAssoc *assoc = nullptr;
        ASSERT_EQ(ktdbOpenObjectAs(assocId, assoc, KtDb::kForWrite), Tavo::eOk);
        // The mode was set to false just before, so a note that slipped through would show as
        // true. The flag lives on the implementation object, not on the association's own
        // interface.
        static_cast<KtDbDimAssocImp *>(KtDbSystemInternals::getImpObject(assoc))->setUpdating(true);
        KtDbEntity *entity = nullptr;
        ASSERT_EQ(ktdbOpenKtDbEntity(entity, line, KtDb::kForRead), Tavo::eOk);
        assoc->modifiedGraphics(entity);
        assoc->modifiedGraphics(nullptr);
        EXPECT_FALSE(watcher.updateMode());
        static_cast<KtDbDimAssocImp *>(KtDbSystemInternals::getImpObject(assoc))
                ->setUpdating(false);
        // The same call with the flag cleared does switch the mode, which shows that the flag was
        // what held it back before.
        assoc->modifiedGraphics(entity);
        EXPECT_TRUE(watcher.updateMode());
        ASSERT_EQ(entity->close(), Tavo::eOk);
        ASSERT_EQ(assoc->close(), Tavo::eOk);
    }
}

// Copies kept while the geometry is erased come back into their slots once the geometry is
// there again; the association is posted and unerased again.
TEST_F(KtDbDimAssocTest, TheUndoWatcherRestoresReferencesWhoseGeometryIsBack)
{
    const KtDbObjectId dim = addDimension(addStandard());
    const KtDbObjectId first = addLine(KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0));
    const KtDbObjectId second = addLine(KtGePoint3d(0, 5, 0), KtGePoint3d(10, 5, 0));
    auto *assoc = new KtDbDimAssoc;
    ASSERT_EQ(assoc->setDimObjId(dim), Tavo::eOk);
    for (const auto &[slot, line] : {std::pair{0, first}, std::pair{1, second}}) {
        // Real osnap references are used here, because the test erases the lines and brings one
        // back, and the references must notice that without a test flag.
        auto *ref = new KtDbOsnapPointRef;
        ASSERT_EQ(ref->setOsnapType(KtDbPointRef::kSnapEndpoint), Tavo::eOk);
        ASSERT_EQ(ref->setIdPath(KtDbFullSubentPath(line, KtDbSubentId())), Tavo::eOk);
        ASSERT_EQ(assoc->setPointRef(slot, ref), Tavo::eOk);
    }
    // No copies have been kept yet, so there is nothing to restore and the call answers
    // eNotApplicable.
    EXPECT_EQ(assoc->restoreAssocFromOopsWatcher(), Tavo::eNotApplicable);
    KtDbObjectId assocId;
    ASSERT_EQ(ktdbPostDimAssoc(dim, assoc, assocId, true), Tavo::eOk);

    erase(first);
    erase(second);
    ASSERT_EQ(ktdbOpenObjectAs(assocId, assoc, KtDb::kForWrite), Tavo::eOk);
    // The watcher has to start before removeAssociativity, which empties the slots; started
    // afterwards it would find no references to keep.
    ASSERT_EQ(assoc->startOopsWatcher(false), Tavo::eOk);
    EXPECT_TRUE(assoc->hasOopsWatcher());
    ASSERT_EQ(assoc->removeAssociativity(false), Tavo::eOk);
    EXPECT_TRUE(assoc->isErased());
    ASSERT_EQ(assoc->close(), Tavo::eOk);
    KtDbObjectId found;
    EXPECT_NE(ktdbGetDimAssocId(dim, found), Tavo::eOk);

    // Only the first line comes back.
    {
        KtDbObject *line = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(line, first, KtDb::kForWrite, true), Tavo::eOk);
        // Passing false takes the erasure back; the open above admits erased objects to reach the
        // line.
        ASSERT_EQ(line->erase(false), Tavo::eOk);
        ASSERT_EQ(line->close(), Tavo::eOk);
    }
    KtDbObject *opened = nullptr;
    // The association is itself erased at this point, so it is opened with erased objects admitted
    // and then cast to its class.
    ASSERT_EQ(ktdbOpenKtDbObject(opened, assocId, KtDb::kForWrite, true), Tavo::eOk);
    assoc = KtDbDimAssoc::cast(opened);
    ASSERT_NE(assoc, nullptr);
    ASSERT_EQ(assoc->restoreAssocFromOopsWatcher(), Tavo::eOk);
    EXPECT_FALSE(assoc->hasOopsWatcher());
    EXPECT_FALSE(assoc->isErased());
    // Slot 0 returns alone, which gives 1 << 0. The second line is still erased, so slot 1 stays
    // empty.
    EXPECT_EQ(assoc->assocFlag(), 1);
    EXPECT_NE(assoc->pointRef(0), nullptr);
    EXPECT_EQ(assoc->pointRef(1), nullptr);
    ASSERT_EQ(assoc->close(), Tavo::eOk);
    ASSERT_EQ(ktdbGetDimAssocId(dim, found), Tavo::eOk);
    EXPECT_EQ(found, assocId);
    EXPECT_TRUE(reactsTo(first, assocId));
    EXPECT_TRUE(reactsTo(dim, assocId));
}

// After an id swap the association attaches itself again, unless another association already
// reacts to the dimension.
TEST_F(KtDbDimAssocTest, AnIdSwapReattachesUnlessAnotherAssociationServes)
{
    const KtDbObjectId dim = addDimension(addStandard());
    const KtDbObjectId line = addLine(KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0));
    const KtDbObjectId assocId = postAssoc(dim, line, addInsertOfLine());
    // The mapping is left empty, so the swap changes no id and the test shows just the decision
    // whether to attach again.
    KtDbIdMapping mapping;
    const auto swap = [&]() {
        KtDbDimAssoc *assoc = nullptr;
        ASSERT_EQ(ktdbOpenObjectAs(assocId, assoc, KtDb::kForWrite), Tavo::eOk);
        EXPECT_EQ(assoc->swapReferences(mapping), Tavo::eOk);
        ASSERT_EQ(assoc->close(), Tavo::eOk);
    };
    swap();
    EXPECT_TRUE(reactsTo(dim, assocId));
    EXPECT_TRUE(reactsTo(line, assocId));

    // A second association of the same dimension, posted on another entity.
    const KtDbObjectId other = addLine(KtGePoint3d(0, 9, 0), KtGePoint3d(1, 9, 0));
    auto *second = new KtDbDimAssoc;
    ASSERT_EQ(second->setDimObjId(dim), Tavo::eOk);
    KtDbObjectId secondId;
    // Posting on another entity files the second association in that entity's extension
    // dictionary, so it does not replace the first. Its reactor still goes to dim, the dimension
    // named by setDimObjId.
    ASSERT_EQ(ktdbPostDimAssoc(other, second, secondId, true), Tavo::eOk);
    ASSERT_TRUE(reactsTo(dim, secondId));
    swap();
    // The first association gives way entirely: it leaves the line as well as the dimension, so
    // their changes no longer reach it.
    EXPECT_FALSE(reactsTo(dim, assocId));
    EXPECT_FALSE(reactsTo(line, assocId));
}
