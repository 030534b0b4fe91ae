// Fields of objects through stand-in field and field-list classes.
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbFieldHooks.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpObject.h"
#include "KtDbObject.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbSystemInternals.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

// Stand-ins for the fields module's field and field list: each keeps a list of ids.
class PvFieldTestField : public KtDbObject
{
    KTRX_DECLARE_CLASS(PvFieldTestField)
public:
    std::vector<KtDbObjectId> ids;
};

class PvFieldTestList : public KtDbObject
{
    KTRX_DECLARE_CLASS(PvFieldTestList)
public:
    std::vector<KtDbObjectId> ids;
};

KTRX_DEFINE_CLASS(PvFieldTestField, KtDbObject, L"PvFieldTestField", L"AcDbObject", 0, 0, 0,
                  nullptr, L"PVFIELDTESTFIELD", L"Tests")
KTRX_DEFINE_CLASS(PvFieldTestList, KtDbObject, L"PvFieldTestList", L"AcDbObject", 0, 0, 0, nullptr,
                  L"PVFIELDTESTLIST", L"Tests")

namespace {

struct FieldDbServices : KtDbImpDatabaseServices
{
    bool addClassInstance(KtDbDatabase *, const KtRxClass *) override { return true; }

    void removeClassInstance(KtDbDatabase *, const KtRxClass *) override {}
};

KtDbField *asField(KtDbObject *object)
{
    return reinterpret_cast<KtDbField *>(object);
}

KtDbFieldHooks fieldTestHooks()
{
    KtDbFieldHooks hooks;
    hooks.fieldObject = [](KtDbField *field) { return reinterpret_cast<KtDbObject *>(field); };
    hooks.isField = [](const KtDbObject *object) {
        return PvFieldTestField::cast(object) != nullptr;
    };
    hooks.postInDatabase = [](KtDbField *field, KtDbDatabase *db) {
        KtDbObject *object = reinterpret_cast<KtDbObject *>(field);
        return object->objectId().isNull() ? db->addKtDbObject(object) : Tavo::eOk;
    };
    hooks.appendChild = [](KtDbObject *field, KtDbObjectId id) {
        PvFieldTestField::cast(field)->ids.push_back(id);
    };
    hooks.removeChild = [](KtDbObject *field, KtDbObjectId id) {
        auto &ids = PvFieldTestField::cast(field)->ids;
        const auto it = std::find(ids.begin(), ids.end(), id);
        if (it == ids.end())
            return false;
        ids.erase(it);
        return true;
    };
    hooks.newFieldList = []() -> KtDbObject * { return new PvFieldTestList; };
    hooks.listAdd = [](KtDbObject *list, KtDbObjectId id) {
        PvFieldTestList::cast(list)->ids.push_back(id);
        return Tavo::eOk;
    };
    hooks.listRemove = [](KtDbObject *list, KtDbObjectId id) {
        auto &ids = PvFieldTestList::cast(list)->ids;
        ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end());
        return Tavo::eOk;
    };
    return hooks;
}

class ObjectFields : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!KtRxModuleGlobal::GetInstance())
            InitializeKtRxSystem();
        static bool registered = false;
        if (!registered) {
            ktdbRxInitPredefinedClasses();
            PvFieldTestField::rxInit();
            PvFieldTestList::rxInit();
            ktrxBuildClassHierarchy();
            registered = true;
        }
        former = KtDbImpObject::setDatabaseServices(&services);
        const KtDbFieldHooks hooks = fieldTestHooks();
        formerHooks = KtDbFieldHooks::install(&hooks);
        db = new KtDbDatabase(false, true);
        auto *named = new KtDbDictionary;
        EXPECT_EQ(db->addKtDbObject(named), Tavo::eOk);
        KtDbSystemInternals::getImpDatabase(db)->headerVar()._setnamedObjectsDictionary(
                named->objectId());
        EXPECT_EQ(named->close(), Tavo::eOk);
    }

    void TearDown() override
    {
        delete db;
        KtDbFieldHooks::install(&formerHooks);
        KtDbImpObject::setDatabaseServices(former);
    }

    KtDbObject *addedDictionary()
    {
        auto *object = new KtDbDictionary;
        EXPECT_EQ(db->addKtDbObject(object), Tavo::eOk);
        return object;
    }

    // The ids in the database's field list; empty without one.
    std::vector<KtDbObjectId> fieldList()
    {
        KtDbDictionary *named = nullptr;
        EXPECT_EQ(db->getNamedObjectsDictionary(named, KtDb::kForRead), Tavo::eOk);
        KtDbObject *list = nullptr;
        std::vector<KtDbObjectId> ids;
        if (named->getAt(L"ACAD_FIELDLIST", list, KtDb::kForRead) == Tavo::eOk) {
            ids = PvFieldTestList::cast(list)->ids;
            EXPECT_EQ(list->close(), Tavo::eOk);
        }
        EXPECT_EQ(named->close(), Tavo::eOk);
        return ids;
    }

    FieldDbServices services;
    KtDbObjectDatabaseServices *former = nullptr;
    KtDbFieldHooks formerHooks;
    KtDbDatabase *db = nullptr;
};

} // namespace

TEST_F(ObjectFields, TheFirstFieldMakesTheFieldDictionaryAndTheFieldList)
{
    KtDbObject *object = addedDictionary();
    EXPECT_FALSE(object->hasFields());
    auto *field = new PvFieldTestField;
    KtDbObjectId fieldId;
    ASSERT_EQ(object->setField(L"TEXT", asField(field), fieldId), Tavo::eOk);
    EXPECT_EQ(fieldId, field->objectId());
    EXPECT_EQ(field->close(), Tavo::eOk);

    EXPECT_FALSE(KtDbSystemInternals::getImpObject(object)->getXDictionaryId().isNull());
    EXPECT_TRUE(object->hasFields());
    KtDbObjectId found;
    EXPECT_EQ(object->getField(L"text", found), Tavo::eOk);
    EXPECT_EQ(found, fieldId);
    KtDbObjectId owner;
    ASSERT_EQ(KtDbImpObject::getOwnerIdById(fieldId, owner, KtDb::kForRead), Tavo::eOk);
    EXPECT_EQ(owner, object->getFieldDictionary());
    EXPECT_EQ(fieldList(), std::vector<KtDbObjectId>{fieldId});

    // The last field removed takes the field dictionary entry; the extension dictionary stays.
    KtDbObjectId removed;
    EXPECT_EQ(object->removeField(L"TEXT", removed), Tavo::eOk);
    EXPECT_EQ(removed, fieldId);
    EXPECT_FALSE(object->hasFields());
    EXPECT_FALSE(KtDbSystemInternals::getImpObject(object)->getXDictionaryId().isNull());
    EXPECT_TRUE(fieldList().empty());
    EXPECT_EQ(object->removeField(L"TEXT"), Tavo::eKeyNotFound);
    EXPECT_EQ(object->close(), Tavo::eOk);
}

TEST_F(ObjectFields, ArgumentsAndObjectsWithoutId)
{
    KtDbObject *object = addedDictionary();
    KtDbObjectId fieldId;
    EXPECT_EQ(object->setField(L"TEXT", nullptr, fieldId), Tavo::eInvalidInput);
    EXPECT_EQ(object->removeField(KtDbObjectId()), Tavo::eInvalidInput);
    EXPECT_EQ(object->getField(L"TEXT", fieldId), Tavo::eKeyNotFound);
    EXPECT_EQ(object->close(), Tavo::eOk);

    KtDbDictionary loose;
    EXPECT_EQ(loose.getField(L"TEXT", fieldId), Tavo::eNotApplicable);
    EXPECT_FALSE(loose.hasFields());
}

TEST_F(ObjectFields, AFieldKeepsItsChildrenInItsOwnList)
{
    auto *parent = new PvFieldTestField;
    ASSERT_EQ(db->addKtDbObject(parent), Tavo::eOk);
    auto *child = new PvFieldTestField;
    KtDbObjectId childId;
    ASSERT_EQ(parent->setField(L"", asField(child), childId), Tavo::eOk);
    EXPECT_EQ(child->ownerId(), parent->objectId());
    EXPECT_EQ(parent->ids, std::vector<KtDbObjectId>{childId});
    EXPECT_EQ(fieldList(), std::vector<KtDbObjectId>{childId});
    EXPECT_EQ(child->close(), Tavo::eOk);

    EXPECT_EQ(parent->removeField(childId), Tavo::eOk);
    EXPECT_TRUE(parent->ids.empty());
    KtDbObjectId owner;
    ASSERT_EQ(KtDbImpObject::getOwnerIdById(childId, owner, KtDb::kForRead), Tavo::eOk);
    EXPECT_TRUE(owner.isNull());
    EXPECT_EQ(parent->close(), Tavo::eOk);
}
