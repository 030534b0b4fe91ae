/*
 * Performs erasure, identity hand-over and id swaps on real database objects and checks which
 * calls a recording graphics model hears, in what order and under which parent. The fixture builds
 * a database with a registered block table, attaches the recorder and creates two plain objects
 * that serve as owners. A typical test places an object closed, reopens it for write, runs the
 * operation and compares the complete call list, so an extra or reordered call fails as well. The
 * lists are not cleared after placing, which means that adding an object must itself record
 * nothing.
 */
#include "KtDb2dPolyline.h"
#include "KtDbBlockTable.h"
#include "KtDbDatabase.h"
#include "KtDbEntityContainerHooks.h"
#include "KtDbExUtil.h"
#include "KtDbImpDatabase.h"
#include "KtDbObject.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbSystemInternals.h"
#include "KtGsModel.h"
#include "KtRxModuleGlobal.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace {

// One call the graphics model heard.
struct GsCall
{
    char kind; // 'a' added, 'm' modified, 'e' erased
    KtGiDrawable *drawable;
    KtDbObjectId parent;

    // Drawables are compared by address and not looked into. The hand-over test depends on this,
    // because it deletes the old object before it compares the calls that name it.
    bool operator==(const GsCall &other) const
    {
        return kind == other.kind && drawable == other.drawable && parent == other.parent;
    }
};

void PrintTo(const GsCall &call, std::ostream *out)
{
    *out << call.kind << ' ' << call.drawable << " under " << call.parent.handle().value();
}

class RecordingGsModel : public KtGsModel
{
public:
    void onAdded(KtGiDrawable *added, KtDbObjectId parentId) override
    {
        calls.push_back({'a', added, parentId});
    }

    void onModified(KtGiDrawable *modified, KtDbObjectId parentId) override
    {
        calls.push_back({'m', modified, parentId});
    }

    void onErased(KtGiDrawable *erased, KtDbObjectId parentId) override
    {
        calls.push_back({'e', erased, parentId});
    }

    std::vector<GsCall> calls;
};

// An object that is its own drawable, as entities are.
class DrawnObject : public KtDbObject
{
public:
    // The base class answers null here, which keeps plain objects out of the model; returning the
    // object itself is what makes its changes reportable.
    KtGiDrawable *drawable() override { return this; }
};

// Hands its identity to any object, entities included, moving its owner along.
class HandingObject : public DrawnObject
{
public:
    Tavo::ErrorStatus subHandOverTo(KtDbObject *newObject) override
    {
        newObject->setOwnerId(ownerId());
        return Tavo::eOk;
    }
};

// At namespace scope because the hook function that fills it has no test object to write to. It
// outlives a test, so its user clears it first.
std::vector<KtDbObject *> g_containerOwners;

void recordContainerOwner(KtDbObject *owner)
{
    g_containerOwners.push_back(owner);
}

class ObjectGraphicsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The runtime must exist before the predefined classes register in it, and those before
        // the first database object is made.
        if (!KtRxModuleGlobal::GetInstance())
            InitializeKtRxSystem();
        ktdbRxInitPredefinedClasses();
        db = makeDatabase();
        db->setGsModel(&model);
        owner = place(db, new KtDbObject);
        otherOwner = place(db, new KtDbObject);
    }

    // The databases go while the model they point to, a member of the fixture, still exists.
    void TearDown() override
    {
        for (KtDbDatabase *d : databases)
            delete d;
    }

    // A database without default contents but with a block table.
    KtDbDatabase *makeDatabase()
    {
        auto *d = new KtDbDatabase(false, true);
        databases.push_back(d);
        const KtDbObjectId table = place(d, new KtDbBlockTable);
        // Erasing a drawn object looks up the block table through this header variable; where it
        // is not set, erase returns eNullObjectId.
        KtDbSystemInternals::getImpDatabase(d)->headerVar()._setblockTable(table);
        return d;
    }

    // Leaves the object closed and in the hands of the database, so the raw pointer a test keeps
    // stays valid until TearDown. The owner is set before the close, while the object is still
    // open from being added.
    static KtDbObjectId place(KtDbDatabase *d, KtDbObject *object, KtDbObjectId under = {})
    {
        KtDbObjectId id;
        EXPECT_EQ(d->addKtDbObject(id, object), Tavo::eOk);
        if (!under.isNull())
            object->setOwnerId(under);
        EXPECT_EQ(object->close(), Tavo::eOk);
        return id;
    }

    static KtDbObject *openForWrite(KtDbObjectId id)
    {
        KtDbObject *object = nullptr;
        EXPECT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForWrite, true), Tavo::eOk);
        return object;
    }

    RecordingGsModel model;
    std::vector<KtDbDatabase *> databases;
    KtDbDatabase *db = nullptr;
    KtDbObjectId owner;
    KtDbObjectId otherOwner;
};

} // namespace

TEST_F(ObjectGraphicsTest, EraseAndUneraseTellTheModelUnderTheOwner)
{
    auto *drawn = new DrawnObject;
    const KtDbObjectId id = place(db, drawn, owner);
    ASSERT_EQ(openForWrite(id), drawn);
    EXPECT_EQ(drawn->erase(true), Tavo::eOk);
    // Erasing an erased object succeeds but changes nothing, so two calls give a single 'e'. The
    // unerase after it is heard as 'a', not as 'm'.
    EXPECT_EQ(drawn->erase(true), Tavo::eOk);
    EXPECT_EQ(drawn->erase(false), Tavo::eOk);
    EXPECT_EQ(drawn->close(), Tavo::eOk);
    const std::vector<GsCall> expected = {{'e', drawn, owner}, {'a', drawn, owner}};
    EXPECT_EQ(model.calls, expected);
}

TEST_F(ObjectGraphicsTest, ObjectsWithoutDrawableOrOwnerAreNotShown)
{
    // One object has an owner but no drawable, the other a drawable but no owner. Both erase
    // normally; either gap is enough to keep the model silent.
    const KtDbObjectId plain = place(db, new KtDbObject, owner);
    const KtDbObjectId orphan = place(db, new DrawnObject);
    for (KtDbObjectId id : {plain, orphan}) {
        KtDbObject *object = openForWrite(id);
        EXPECT_EQ(object->erase(true), Tavo::eOk);
        EXPECT_TRUE(object->isErased());
        EXPECT_EQ(object->close(), Tavo::eOk);
    }
    EXPECT_TRUE(model.calls.empty());
}

TEST_F(ObjectGraphicsTest, EraseFailsWhenTheOwnersBlockTableDoesNotOpen)
{
    KtDbDatabase *bare = databases.emplace_back(new KtDbDatabase(false, true));
    bare->setGsModel(&model);
    const KtDbObjectId bareOwner = place(bare, new KtDbObject);
    const KtDbObjectId id = place(bare, new DrawnObject, bareOwner);
    KtDbObject *object = openForWrite(id);
    // The failed lookup comes back as the status of erase, and the object must stay unerased, with
    // no call made.
    EXPECT_EQ(object->erase(true), Tavo::eNullObjectId);
    EXPECT_FALSE(object->isErased());
    EXPECT_EQ(object->close(), Tavo::eOk);
    EXPECT_TRUE(model.calls.empty());
}

TEST_F(ObjectGraphicsTest, AnXrefObjectStandsUnderTheXrefBlock)
{
    // The owner is the model space of a database that is an xref in some host.
    KtDbDatabase *xref = makeDatabase();
    const KtDbObjectId modelSpace = place(xref, new KtDbObject);
    const KtDbObjectId xrefBlock = place(db, new KtDbObject);
    KtDbImpDatabase *xrefImp = KtDbSystemInternals::getImpDatabase(xref);
    xrefImp->headerVar()._setmodelSpace(modelSpace);
    xrefImp->setXrefBlockId(xrefBlock);
    EXPECT_EQ(ktdbEfficientOwner(modelSpace), xrefBlock);
    EXPECT_EQ(ktdbEfficientOwner(owner), owner);

    auto *drawn = new DrawnObject;
    // The object is stored in the host database, whose model listens, while its owner lives in the
    // xref. The reported parent is therefore the xref block and not the owner id the object holds.
    const KtDbObjectId id = place(db, drawn, modelSpace);
    ASSERT_EQ(openForWrite(id), drawn);
    EXPECT_EQ(drawn->erase(true), Tavo::eOk);
    EXPECT_EQ(drawn->close(), Tavo::eOk);
    const std::vector<GsCall> expected = {{'e', drawn, xrefBlock}};
    EXPECT_EQ(model.calls, expected);
}

TEST_F(ObjectGraphicsTest, HandOverMovesTheGraphicsToTheNewObject)
{
    auto *old = new DrawnObject;
    const KtDbObjectId id = place(db, old, owner);
    ASSERT_EQ(openForWrite(id), old);
    auto *replacement = new DrawnObject;
    // The replacement takes over the id without having been added itself. This status tells the
    // caller that the old object has left the database and must be deleted by hand.
    EXPECT_EQ(old->handOverTo(replacement, false, false), Tavo::eObjectToBeDeleted);
    delete old;
    EXPECT_EQ(replacement->ownerId(), owner);
    const std::vector<GsCall> expected = {{'e', old, owner}, {'a', replacement, owner}};
    EXPECT_EQ(model.calls, expected);
    EXPECT_EQ(replacement->close(), Tavo::eOk);
}

TEST_F(ObjectGraphicsTest, HandOverToAComplexEntityUpdatesItsContainer)
{
    KtDbEntityContainerHooks hooks;
    hooks.ownerReplaced = recordContainerOwner;
    // The hooks are shared by the whole process, so the former set is kept here and put back at
    // the end.
    const KtDbEntityContainerHooks former = KtDbEntityContainerHooks::install(&hooks);
    g_containerOwners.clear();

    auto *old = new HandingObject;
    const KtDbObjectId plainId = place(db, new HandingObject, owner);
    const KtDbObjectId id = place(db, old, owner);
    ASSERT_EQ(openForWrite(id), old);
    auto *polyline = new KtDb2dPolyline;
    EXPECT_EQ(old->handOverTo(polyline, false, false), Tavo::eObjectToBeDeleted);
    delete old;
    // A plain object has no container to update.
    KtDbObject *plain = openForWrite(plainId);
    auto *replacement = new DrawnObject;
    EXPECT_EQ(plain->handOverTo(replacement, false, false), Tavo::eObjectToBeDeleted);
    delete plain;

    EXPECT_EQ(g_containerOwners, std::vector<KtDbObject *>{polyline});
    EXPECT_EQ(polyline->close(), Tavo::eOk);
    EXPECT_EQ(replacement->close(), Tavo::eOk);
    KtDbEntityContainerHooks::install(&former);
}

TEST_F(ObjectGraphicsTest, SwapMovesEachDrawableToTheOthersOwner)
{
    auto *first = new DrawnObject;
    auto *second = new DrawnObject;
    const KtDbObjectId firstId = place(db, first, owner);
    const KtDbObjectId secondId = place(db, second, otherOwner);
    ASSERT_EQ(openForWrite(firstId), first);
    EXPECT_EQ(first->swapIdWith(secondId, false, false), Tavo::eOk);
    EXPECT_EQ(first->close(), Tavo::eOk);
    // The first object makes its whole move before the second starts. The objects keep their
    // addresses and trade ids and owners, and the second one is not opened by the test.
    const std::vector<GsCall> expected = {{'e', first, owner},
                                          {'a', first, otherOwner},
                                          {'e', second, otherOwner},
                                          {'a', second, owner}};
    EXPECT_EQ(model.calls, expected);
    EXPECT_EQ(first->objectId(), secondId);
    EXPECT_EQ(first->ownerId(), otherOwner);
}

TEST_F(ObjectGraphicsTest, SyncChangeToGraphicByCode)
{
    auto *drawn = new DrawnObject;
    const KtDbObjectId id = place(db, drawn, owner);
    KtDbImpObject *imp = KtDbSystemInternals::getImpObject(drawn);
    KtDbObjectId parent = owner;
    for (int code : {0, 1, 2, 3})
        ktdbSyncChangeToGraphic(imp, parent, static_cast<DbToGraphicCode>(code));
    // Four codes lead to three calls, so one of them is silent.
    const std::vector<GsCall> expected = {
            {'a', drawn, owner}, {'m', drawn, owner}, {'e', drawn, owner}};
    EXPECT_EQ(model.calls, expected);

    // No model, or no drawable: nothing.
    model.calls.clear();
    // This object is not put in a database, so the test deletes it, through the facade that owns
    // the implementation.
    KtDbImpObject *plain = KtDbSystemInternals::getImpObject(new KtDbObject);
    ktdbSyncChangeToGraphic(plain, parent, kDbToGraphicAdded);
    delete plain->facade();
    db->setGsModel(nullptr);
    ktdbSyncChangeToGraphic(imp, parent, kDbToGraphicAdded);
    EXPECT_TRUE(model.calls.empty());
    (void)id;
}
