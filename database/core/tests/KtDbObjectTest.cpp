/*
 * Checks the facade side of database objects: their registration in the runtime class system, the
 * answers of a plain object, and how a facade reaches and owns its implementation. A facade made
 * with a null internals pointer starts unbound, and a derived class can then attach an
 * implementation of its own. The iterator test hands a counting inner iterator to the public one
 * and watches the arguments and the deletion arrive. The counters have namespace scope, so the
 * test that reads them resets them first.
 */
#include "KtDbObject.h"

#include "KtDbImpObject.h"
#include "KtDbObjectIterator.h"
#include "KtDbObjectReactor.h"
#include "KtDbSpaceIterator.h"
#include "KtDbSystemInternals.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"

#include <gtest/gtest.h>

#include <string>

namespace {

int g_filedImps = 0;
int g_destroyedImps = 0;

// A derived implementation that files its own fields and counts its destruction.
class FilingImp : public KtDbImpObject
{
public:
    using KtDbImpObject::KtDbImpObject;

    ~FilingImp() override { ++g_destroyedImps; }

    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *) const override
    {
        ++g_filedImps;
        return Tavo::eOk;
    }
};

class FilingObject : public KtDbObject
{
public:
    // The null pointer selects the constructor that binds nothing. With bind false the object
    // stays without an implementation.
    explicit FilingObject(bool bind) : KtDbObject(static_cast<KtDbSystemInternals *>(nullptr))
    {
        if (bind)
            KtDbSystemInternals::setImpObject(this, new FilingImp(this));
    }
};

TEST(KtDbObject, RegistersAsAnAbstractDrawable)
{
    if (!ktrxSysRegistry())
        InitializeKtRxSystem();
    // The classes register first and the hierarchy is built afterwards; the parent links checked
    // below are read after that step.
    ASSERT_NE(KtGiDrawable::rxInit(), nullptr);
    KtRxClass *cls = KtDbObject::rxInit();
    ASSERT_NE(cls, nullptr);
    ASSERT_NE(KtDbObjectReactor::rxInit(), nullptr);
    ASSERT_NE(KtDbObjectIterator::rxInit(), nullptr);
    ktrxBuildClassHierarchy();
    EXPECT_EQ(std::wstring(cls->name()), L"AcDbObject");
    EXPECT_EQ(cls->myParent(), KtGiDrawable::desc());
    // Registering again returns the class that already exists.
    EXPECT_EQ(KtDbObject::rxInit(), cls);

    KtDbObject object;
    EXPECT_EQ(object.isA(), cls);
    EXPECT_FALSE(object.isAProxy());

    EXPECT_EQ(KtDbObjectReactor::desc()->myParent(), KtRxObject::desc());
    EXPECT_EQ(KtDbObjectIterator::desc()->myParent(), KtRxObject::desc());
    EXPECT_EQ(std::wstring(KtDbObjectReactor::desc()->name()), L"AcDbObjectReactor");
    EXPECT_EQ(std::wstring(KtDbObjectIterator::desc()->name()), L"AcDbObjectIterator");
}

TEST(KtDbObject, PlainObjectDrawsNothing)
{
    KtDbObject object;
    EXPECT_TRUE(object.worldDraw(nullptr));
    EXPECT_EQ(object.setAttributes(nullptr), 0u);
    EXPECT_EQ(object.drawable(), nullptr);
    EXPECT_TRUE(object.isPersistent());
    EXPECT_EQ(object.getClassID(nullptr), Tavo::eNotImplementedYet);
    EXPECT_EQ(object.mergeStyle(), 1);
    EXPECT_EQ(object.closeAndPage(), Tavo::eNotImplementedYet);
}

TEST(KtDbObject, UnboundFacadeHasNoIdAndCannotClose)
{
    // Without an implementation the id getters answer null ids and close refuses.
    FilingObject object(false);
    EXPECT_EQ(KtDbSystemInternals::getImpObject(&object), nullptr);
    EXPECT_TRUE(object.objectId().isNull());
    EXPECT_TRUE(object.ownerId().isNull());
    EXPECT_TRUE(object.id().isNull());
    EXPECT_EQ(object.close(), Tavo::eInvalidInput);
}

TEST(KtDbObject, DerivedImplementationIsReachedAndDestroyedOnce)
{
    g_filedImps = 0;
    g_destroyedImps = 0;
    auto *object = new FilingObject(true);
    // The filer may be null because the implementation counts the call and does not use it.
    EXPECT_EQ(object->dwgOutFields(nullptr), Tavo::eOk);
    EXPECT_EQ(g_filedImps, 1);
    // Deleting through the runtime base must reach the facade's destructor, which destroys the
    // implementation exactly once.
    delete static_cast<KtRxObject *>(object);
    EXPECT_EQ(g_destroyedImps, 1);
}

class CountingSpaceIterator : public KtDbSpaceIterator
{
public:
    explicit CountingSpaceIterator(int *deleted) : m_deleted(deleted) {}

    ~CountingSpaceIterator() override { ++*m_deleted; }

    void start(bool atEnd, bool skipErased) override
    {
        startedAtEnd = atEnd;
        skippedErased = skipErased;
        position = atEnd ? 2 : 0;
    }

    // Positions 0 to 2 are valid and both sides of them are the end, so a walk can finish in
    // either direction.
    bool done() const override { return position < 0 || position > 2; }

    void step(bool backwards, bool skipErased) override
    {
        skippedErased = skipErased;
        position += backwards ? -1 : 1;
    }

    Tavo::ErrorStatus setPosition(KtDbEntity *) override { return Tavo::eInvalidInput; }

    Tavo::ErrorStatus setPosition(KtDbObjectId) override { return Tavo::eOk; }

    KtDbObjectId objectId() const override { return KtDbObjectId(); }

    KtDbEntity *entity(KtDb::OpenMode mode, bool openErased) override
    {
        entityMode = mode;
        entityOpenErased = openErased;
        return nullptr;
    }

    int position = -1;
    bool startedAtEnd = false;
    bool skippedErased = false;
    // This and the next field start with values other than those expected, so the test sees what
    // the outer iterator passes when entity is called without arguments.
    KtDb::OpenMode entityMode = KtDb::kForNotify;
    bool entityOpenErased = true;

private:
    int *m_deleted;
};

TEST(KtDbObjectIterator, PassesTheWalkToItsInnerIteratorAndDeletesIt)
{
    int deleted = 0;
    auto *inner = new CountingSpaceIterator(&deleted);
    KtDbObjectIterator *iterator = KtDbSystemInternals::newKtDbObjectIterator(inner);
    iterator->start(true);
    EXPECT_TRUE(inner->startedAtEnd);
    EXPECT_TRUE(inner->skippedErased);
    int visited = 0;
    // The walk starts at 2 and goes back over 1 and 0 to -1, which makes three visits.
    for (; !iterator->done(); iterator->step(true, false))
        ++visited;
    EXPECT_EQ(visited, 3);
    EXPECT_FALSE(inner->skippedErased);
    EXPECT_EQ(iterator->entity(), nullptr);
    EXPECT_EQ(inner->entityMode, KtDb::kForRead);
    EXPECT_FALSE(inner->entityOpenErased);
    EXPECT_EQ(iterator->setPosition(static_cast<KtDbEntity *>(nullptr)), Tavo::eInvalidInput);
    delete iterator;
    EXPECT_EQ(deleted, 1);
}

} // namespace
