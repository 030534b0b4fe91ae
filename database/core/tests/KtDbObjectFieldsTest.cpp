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
#include "KtRxDictionary.h"
#include "KtRxModuleGlobal.h"
#include "KtRxService.h"
#include "KtRxString.h"
#include "TavoMemory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

// Stand-ins for the fields module's field and field list: each keeps a list of ids.
class PvFieldTestField : public KtDbObject
{
    KTRX_DECLARE_CLASS(PvFieldTestField)
public:
    // A copy takes the code, not the children.
    Tavo::ErrorStatus copyFrom(const KtRxObject *other) override
    {
        const PvFieldTestField *source = PvFieldTestField::cast(other);
        if (!source)
            return Tavo::eWrongObjectType;
        code = source->code;
        return Tavo::eOk;
    }

    std::vector<KtDbObjectId> ids;
    std::wstring code;
    int codeFlags = 0;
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
    hooks.fieldCode = [](const KtDbObject *field, int flags) -> wchar_t * {
        wchar_t *copy = nullptr;
        const std::wstring code = PvFieldTestField::cast(field)->code + std::to_wstring(flags);
        (void)ktutNewString(code.c_str(), copy);
        return copy;
    };
    hooks.newField = []() -> KtDbObject * { return new PvFieldTestField; };
    hooks.childCount = [](const KtDbObject *field) {
        return static_cast<int>(PvFieldTestField::cast(field)->ids.size());
    };
    hooks.childAt = [](const KtDbObject *field, int index) {
        return PvFieldTestField::cast(field)->ids[static_cast<std::size_t>(index)];
    };
    hooks.setFieldCode = [](KtDbObject *field, const wchar_t *code, int flags,
                            KtDbObject *const *children, int count) {
        auto *own = PvFieldTestField::cast(field);
        own->code = code;
        own->codeFlags = flags;
        for (int i = 0; i < count; ++i) {
            Tavo::ErrorStatus es = field->database()->addKtDbObject(children[i]);
            if (es != Tavo::eOk)
                return es;
            children[i]->setOwnerId(field->objectId());
            own->ids.push_back(children[i]->objectId());
        }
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

TEST_F(ObjectFields, ObjectsWithoutIdLookTheirFieldsUpInTheNonResidentCache)
{
    auto *services = static_cast<KtRxDictionary *>(ktrxSysRegistry()->at(L"ServiceDictionary"));
    KtRxKernel *kernel = services ? KtRxKernel::cast(services->at(L"KernelServices")) : nullptr;
    ASSERT_NE(kernel, nullptr);
    std::unique_ptr<KtRxDictionary> standIn(kernel->newKtRxDictionary(false, false));
    ASSERT_NE(standIn, nullptr);
    KtDbDictionary loose;
    KtDbDictionary fields;
    KtDbObjectId fieldId;
    const KtDbImpObject *imp = KtDbSystemInternals::getImpObject(&loose);
    g_XDictIdNDBROCache[imp] = standIn.get();

    // Without an "ACAD_FIELD" entry the object has no fields.
    EXPECT_EQ(loose.getField(L"TEXT", fieldId), Tavo::eNotApplicable);
    EXPECT_FALSE(loose.hasFields());

    // The entry is the field dictionary, looked up by name.
    (void)standIn->atPut(L"ACAD_FIELD", &fields);
    EXPECT_TRUE(loose.hasFields());
    EXPECT_EQ(loose.getField(L"TEXT", fieldId), Tavo::eKeyNotFound);
    EXPECT_TRUE(fieldId.isNull());

    // An entry that is not a dictionary names an entry but holds no fields to find.
    KtRxString notADictionary(L"x", false);
    (void)standIn->atPut(L"ACAD_FIELD", &notADictionary);
    EXPECT_TRUE(loose.hasFields());
    EXPECT_EQ(loose.getField(L"TEXT", fieldId), Tavo::eNotApplicable);

    (void)standIn->remove(L"ACAD_FIELD");
    g_XDictIdNDBROCache.erase(imp);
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

namespace {

// Gives object a "TEXT" field of the code with the given number of child fields.
KtDbObjectId fieldWithChildren(KtDbObject *object, const wchar_t *code, int children)
{
    auto *field = new PvFieldTestField;
    field->code = code;
    KtDbObjectId fieldId;
    EXPECT_EQ(object->setField(L"TEXT", asField(field), fieldId), Tavo::eOk);
    for (int i = 0; i < children; ++i) {
        auto *child = new PvFieldTestField;
        child->code = L"child" + std::to_wstring(i);
        KtDbObjectId childId;
        EXPECT_EQ(field->setField(L"", asField(child), childId), Tavo::eOk);
        EXPECT_EQ(child->close(), Tavo::eOk);
    }
    EXPECT_EQ(field->close(), Tavo::eOk);
    return fieldId;
}

} // namespace

TEST_F(ObjectFields, FieldCodeOfTheTextField)
{
    KtDbObject *object = addedDictionary();
    KtDbImpObject *imp = KtDbSystemInternals::getImpObject(object);
    KtString code(L"left over");
    EXPECT_FALSE(imp->GetFieldCode(code, 0));
    EXPECT_TRUE(code.isEmpty());
    (void)fieldWithChildren(object, L"%<\\AcVar Date>%", 0);
    ASSERT_TRUE(imp->GetFieldCode(code, 4));
    EXPECT_STREQ(code.kwszPtr(), L"%<\\AcVar Date>%4");
    EXPECT_EQ(object->close(), Tavo::eOk);
}

TEST_F(ObjectFields, CopyOfTheTextFieldTakesItsCodeAndCopiesOfItsChildren)
{
    KtDbObject *source = addedDictionary();
    const KtDbObjectId sourceField = fieldWithChildren(source, L"code", 2);
    KtDbObject *target = addedDictionary();
    KtDbImpObject *targetImp = KtDbSystemInternals::getImpObject(target);
    EXPECT_EQ(targetImp->CopyFieldFrom(nullptr), Tavo::eNullPtr);
    // A field the target had goes.
    const KtDbObjectId formerField = fieldWithChildren(target, L"former", 0);
    const KtDbObjectId formerFields = target->getFieldDictionary();

    ASSERT_EQ(targetImp->CopyFieldFrom(KtDbSystemInternals::getImpObject(source)), Tavo::eOk);
    EXPECT_NE(target->getFieldDictionary(), formerFields);
    KtDbObjectId copyId;
    ASSERT_EQ(target->getField(L"TEXT", copyId), Tavo::eOk);
    EXPECT_NE(copyId, sourceField);
    EXPECT_NE(copyId, formerField);
    KtDbObject *opened = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(opened, copyId, KtDb::kForRead), Tavo::eOk);
    auto *copy = PvFieldTestField::cast(opened);
    EXPECT_EQ(copy->code, L"code0");
    EXPECT_EQ(copy->codeFlags, 256);
    std::vector<std::wstring> childCodes;
    for (const KtDbObjectId &childId : copy->ids) {
        KtDbObject *child = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(child, childId, KtDb::kForRead), Tavo::eOk);
        EXPECT_EQ(child->ownerId(), copyId);
        childCodes.push_back(PvFieldTestField::cast(child)->code);
        EXPECT_EQ(child->close(), Tavo::eOk);
    }
    EXPECT_EQ(childCodes, (std::vector<std::wstring>{L"child0", L"child1"}));
    EXPECT_EQ(opened->close(), Tavo::eOk);

    // A text field without children leaves an empty field dictionary; a source without
    // extension dictionary leaves none.
    KtDbObject *lone = addedDictionary();
    (void)fieldWithChildren(lone, L"lone", 0);
    ASSERT_EQ(targetImp->CopyFieldFrom(KtDbSystemInternals::getImpObject(lone)), Tavo::eOk);
    KtDbDictionary *fields = nullptr;
    ASSERT_EQ(targetImp->getFieldDictionary(fields, KtDb::kForRead), Tavo::eOk);
    EXPECT_EQ(fields->numEntries(), 0);
    EXPECT_EQ(fields->close(), Tavo::eOk);
    KtDbObject *bare = addedDictionary();
    EXPECT_EQ(targetImp->CopyFieldFrom(KtDbSystemInternals::getImpObject(bare)), Tavo::eOk);
    EXPECT_FALSE(target->hasFields());

    for (KtDbObject *object : {source, target, lone, bare})
        EXPECT_EQ(object->close(), Tavo::eOk);
}
