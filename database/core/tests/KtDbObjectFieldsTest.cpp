// Fields of objects: the field dictionary, the database's field list, child fields and the copy
// of a text field, with the fields the library makes.
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbField.h"
#include "KtDbFieldHooks.h"
#include "KtDbFieldImp.h"
#include "KtDbFieldList.h"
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

namespace {

// Lets fields, dictionaries and field lists into the database without counting instances of their
// classes.
struct FieldDbServices : KtDbImpDatabaseServices
{
    bool addClassInstance(KtDbDatabase *, const KtRxClass *) override { return true; }

    void removeClassInstance(KtDbDatabase *, const KtRxClass *) override {}
};

// Takes over a text buffer returned by the library: copies it, frees it with ktutDelBuffer and
// returns the copy. Null gives an empty string. The pointer passed in must not be used afterwards.
std::wstring fieldTestTake(wchar_t *text)
{
    std::wstring result = text ? text : L"";
    void *buffer = text;
    ktutDelBuffer(buffer);
    return result;
}

// The code as the field stores it: a text field's own forms all replace its child placeholders.
std::wstring fieldTestStoredCode(KtDbField *field)
{
    // Reads the member directly, because getFieldCode could return the text with the placeholders
    // already replaced.
    return static_cast<KtDbFieldImp *>(KtDbSystemInternals::getImpObject(field))
            ->m_fieldCode.kwszPtr();
}

// Opens the child just long enough to read its id and closes it again, so the caller is free to
// open that id. A missing child gives a null id.
KtDbObjectId fieldTestChildId(KtDbField *field, int index)
{
    KtDbField *child = nullptr;
    if (field->getChild(index, child, KtDb::kForRead) != Tavo::eOk || !child)
        return KtDbObjectId();
    const KtDbObjectId id = child->objectId();
    (void)child->close();
    return id;
}

// Supplies a database with a named objects dictionary, which is where the field list is kept, and
// helpers to open fields and read that list.
class ObjectFields : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!KtRxModuleGlobal::GetInstance())
            InitializeKtRxSystem();
        // The class registration lasts for the process, so it must run just once however many
        // tests use the fixture.
        static bool registered = false;
        if (!registered) {
            // The library's start-up, which also installs the field operations.
            ktdbRxInitPredefinedClasses();
            ktrxBuildClassHierarchy();
            registered = true;
        }
        former = KtDbImpObject::setDatabaseServices(&services);
        db = new KtDbDatabase(false, true);
        // The new database is given its named objects dictionary by hand. fieldList() opens it in
        // the tests, and the library enters "ACAD_FIELDLIST" there with the first field.
        auto *named = new KtDbDictionary;
        EXPECT_EQ(db->addKtDbObject(named), Tavo::eOk);
        KtDbSystemInternals::getImpDatabase(db)->headerVar()._setnamedObjectsDictionary(
                named->objectId());
        EXPECT_EQ(named->close(), Tavo::eOk);
    }

    void TearDown() override
    {
        // The database goes first, while the services it was created with are still installed.
        delete db;
        KtDbImpObject::setDatabaseServices(former);
    }

    // A dictionary serves as the object that carries fields. It is returned open, so the caller
    // has to close it.
    KtDbObject *addedDictionary()
    {
        auto *object = new KtDbDictionary;
        EXPECT_EQ(db->addKtDbObject(object), Tavo::eOk);
        return object;
    }

    // The class passed to the open call is what makes the cast below valid. A failed open is
    // reported but does not end the test, so callers check the pointer before using it.
    KtDbField *openField(KtDbObjectId id, KtDb::OpenMode mode = KtDb::kForRead)
    {
        KtDbObject *object = nullptr;
        EXPECT_EQ(ktdbOpenKtDbObject(object, id, mode, KtDbField::desc()), Tavo::eOk);
        return static_cast<KtDbField *>(object);
    }

    // The ids in the database's field list; empty without one.
    std::vector<KtDbObjectId> fieldList()
    {
        KtDbDictionary *named = nullptr;
        EXPECT_EQ(db->getNamedObjectsDictionary(named, KtDb::kForRead), Tavo::eOk);
        KtDbObject *object = nullptr;
        std::vector<KtDbObjectId> ids;
        // A missing entry is not an error here: it leaves ids empty, which is how the tests
        // recognise a database without listed fields.
        if (named->getAt(L"ACAD_FIELDLIST", object, KtDb::kForRead) == Tavo::eOk) {
            const KtDbFieldList *list = KtDbFieldList::cast(object);
            EXPECT_NE(list, nullptr);
            // The list test in the condition skips the loop if the cast failed, and the opened
            // object is still closed below.
            for (int i = 0; list && i < list->fieldCount(); ++i)
                ids.push_back(list->getFieldAt(i));
            EXPECT_EQ(object->close(), Tavo::eOk);
        }
        EXPECT_EQ(named->close(), Tavo::eOk);
        return ids;
    }

    FieldDbServices services;
    KtDbObjectDatabaseServices *former = nullptr;
    KtDbDatabase *db = nullptr;
};

} // namespace

TEST_F(ObjectFields, TheFirstFieldMakesTheFieldDictionaryAndTheFieldList)
{
    KtDbObject *object = addedDictionary();
    EXPECT_FALSE(object->hasFields());
    auto *field = new KtDbField;
    KtDbObjectId fieldId;
    // setField puts the new field into the database and returns its id. The field stays open and
    // has to be closed by the caller.
    ASSERT_EQ(object->setField(L"TEXT", field, fieldId), Tavo::eOk);
    EXPECT_EQ(fieldId, field->objectId());
    EXPECT_EQ(field->close(), Tavo::eOk);

    // The first field builds a chain: the object's extension dictionary holds the field
    // dictionary, and that one owns the field.
    EXPECT_FALSE(KtDbSystemInternals::getImpObject(object)->getXDictionaryId().isNull());
    EXPECT_TRUE(object->hasFields());
    KtDbObjectId found;
    // Set as "TEXT" and found as "text": field names match without regard to case.
    EXPECT_EQ(object->getField(L"text", found), Tavo::eOk);
    EXPECT_EQ(found, fieldId);
    KtDbObjectId owner;
    ASSERT_EQ(KtDbImpObject::getOwnerIdById(fieldId, owner, KtDb::kForRead), Tavo::eOk);
    EXPECT_EQ(owner, object->getFieldDictionary());
    EXPECT_EQ(fieldList(), std::vector<KtDbObjectId>{fieldId});

    // A second field is listed after the first, each once.
    auto *second = new KtDbField;
    KtDbObjectId secondId;
    ASSERT_EQ(object->setField(L"OTHER", second, secondId), Tavo::eOk);
    EXPECT_EQ(second->close(), Tavo::eOk);
    EXPECT_EQ(fieldList(), (std::vector<KtDbObjectId>{fieldId, secondId}));
    // "TEXT" is still there, so the field dictionary survives this removal.
    EXPECT_EQ(object->removeField(L"OTHER"), Tavo::eOk);

    // The last field removed takes the field dictionary entry; the extension dictionary stays.
    KtDbObjectId removed;
    EXPECT_EQ(object->removeField(L"TEXT", removed), Tavo::eOk);
    EXPECT_EQ(removed, fieldId);
    EXPECT_FALSE(object->hasFields());
    // The extension dictionary may hold other entries than the fields, so it is kept although it
    // was made for the first field.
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
    // A resident object without fields answers eKeyNotFound. The object without id below answers
    // eNotApplicable instead, so callers can tell a missing field from an object that cannot be
    // searched.
    EXPECT_EQ(object->getField(L"TEXT", fieldId), Tavo::eKeyNotFound);
    EXPECT_EQ(object->close(), Tavo::eOk);

    KtDbDictionary loose;
    EXPECT_EQ(loose.getField(L"TEXT", fieldId), Tavo::eNotApplicable);
    EXPECT_FALSE(loose.hasFields());
}

TEST_F(ObjectFields, ObjectsWithoutIdLookTheirFieldsUpInTheNonResidentCache)
{
    // A KtRxDictionary is made by the kernel service, which is found through the system registry.
    // Each step passes a null on, so one check of kernel covers both lookups.
    auto *services = static_cast<KtRxDictionary *>(ktrxSysRegistry()->at(L"ServiceDictionary"));
    KtRxKernel *kernel = services ? KtRxKernel::cast(services->at(L"KernelServices")) : nullptr;
    ASSERT_NE(kernel, nullptr);
    std::unique_ptr<KtRxDictionary> standIn(kernel->newKtRxDictionary(false, false));
    ASSERT_NE(standIn, nullptr);
    KtDbDictionary loose;
    KtDbDictionary fields;
    KtDbObjectId fieldId;
    const KtDbImpObject *imp = KtDbSystemInternals::getImpObject(&loose);
    // The cache is global and keyed by the implementation object's address. It takes the place of
    // an extension dictionary for an object that has no id.
    g_XDictIdNDBROCache[imp] = standIn.get();

    // Without an "ACAD_FIELD" entry the object has no fields.
    EXPECT_EQ(loose.getField(L"TEXT", fieldId), Tavo::eNotApplicable);
    EXPECT_FALSE(loose.hasFields());

    // The entry is the field dictionary, looked up by name.
    (void)standIn->atPut(L"ACAD_FIELD", &fields);
    EXPECT_TRUE(loose.hasFields());
    // The field dictionary is now found but empty, so the status changes from eNotApplicable to
    // eKeyNotFound, and the id comes back null.
    EXPECT_EQ(loose.getField(L"TEXT", fieldId), Tavo::eKeyNotFound);
    EXPECT_TRUE(fieldId.isNull());

    // An entry that is not a dictionary names an entry but holds no fields to find.
    KtRxString notADictionary(L"x", false);
    (void)standIn->atPut(L"ACAD_FIELD", &notADictionary);
    // hasFields looks just for the presence of the entry, while getField needs a dictionary behind
    // it. The two can therefore disagree, as they do here.
    EXPECT_TRUE(loose.hasFields());
    EXPECT_EQ(loose.getField(L"TEXT", fieldId), Tavo::eNotApplicable);

    (void)standIn->remove(L"ACAD_FIELD");
    // Must happen before loose and the dictionary are destroyed. A leftover cache entry would
    // point to freed memory, and a later object at the same address would find it.
    g_XDictIdNDBROCache.erase(imp);
}

TEST_F(ObjectFields, AFieldKeepsItsChildrenInItsOwnList)
{
    auto *parent = new KtDbField;
    ASSERT_EQ(db->addKtDbObject(parent), Tavo::eOk);
    auto *child = new KtDbField;
    KtDbObjectId childId;
    // A field as the parent treats setField differently: the child joins the parent's child list,
    // and the name is empty.
    ASSERT_EQ(parent->setField(L"", child, childId), Tavo::eOk);
    EXPECT_FALSE(childId.isNull());
    // The parent owns the child directly, with no field dictionary between them.
    EXPECT_EQ(child->ownerId(), parent->objectId());
    EXPECT_EQ(child->close(), Tavo::eOk);
    ASSERT_EQ(parent->childCount(), 1);
    EXPECT_EQ(fieldTestChildId(parent, 0), childId);
    // The parent itself was added with addKtDbObject and not through setField, so the child is the
    // single field listed at this point.
    EXPECT_EQ(fieldList(), std::vector<KtDbObjectId>{childId});
    // The parent keeps no field dictionary for it.
    EXPECT_TRUE(KtDbSystemInternals::getImpObject(parent)->getXDictionaryId().isNull());

    EXPECT_EQ(parent->removeField(childId), Tavo::eOk);
    EXPECT_EQ(parent->childCount(), 0);
    KtDbObjectId owner;
    // The removed child's id can still be asked for its owner. The call succeeds and gives a null
    // id, so the link to the parent is gone.
    ASSERT_EQ(KtDbImpObject::getOwnerIdById(childId, owner, KtDb::kForRead), Tavo::eOk);
    EXPECT_TRUE(owner.isNull());
    EXPECT_EQ(parent->close(), Tavo::eOk);
}

namespace {

// A field whose code is plain text shows that text: no evaluator is part of the system.
KtDbField *fieldTestValueField(const wchar_t *value)
{
    auto *field = new KtDbField;
    EXPECT_EQ(field->setFieldCode(value, KtDbField::kFieldPlainText), Tavo::eOk);
    return field;
}

// Gives object a "TEXT" field of code; with values, a text field with a child of each value.
KtDbObjectId fieldTestTextField(KtDbObject *object, const wchar_t *code,
                                const std::vector<const wchar_t *> &values = {})
{
    auto *field = new KtDbField;
    KtDbObjectId fieldId;
    // The field is attached to object before its code is set, so it already has an id when the
    // children are put under it.
    EXPECT_EQ(object->setField(L"TEXT", field, fieldId), Tavo::eOk);
    KtArray<KtDbField *> children;
    // A value's position becomes the child's index, which is the number a _FldIdx placeholder in
    // the code refers to.
    for (const wchar_t *value : values)
        children.append(fieldTestValueField(value));
    // With values, the code is set as plain text together with the array of children. Without
    // them, it is a single field code with no flags and no array.
    EXPECT_EQ(field->setFieldCode(code, values.empty() ? 0 : int(KtDbField::kFieldPlainText),
                                  values.empty() ? nullptr : &children),
              Tavo::eOk);
    // The children were created open and are still open after setFieldCode, so they are closed
    // here along with their parent.
    for (KtDbField *child : children)
        EXPECT_EQ(child->close(), Tavo::eOk);
    EXPECT_EQ(field->close(), Tavo::eOk);
    return fieldId;
}

} // namespace

TEST_F(ObjectFields, FieldCodeOfTheTextFieldInTheFormAskedFor)
{
    KtDbObject *object = addedDictionary();
    KtDbImpObject *imp = KtDbSystemInternals::getImpObject(object);
    // Starts with text in it to show that a failed call empties the string instead of leaving the
    // old content.
    KtString code(L"left over");
    EXPECT_FALSE(imp->GetFieldCode(code, 0));
    EXPECT_TRUE(code.isEmpty());
    (void)fieldTestTextField(object, L"\\AcVar Date \\f \"%tc1\"");
    ASSERT_TRUE(imp->GetFieldCode(code, 0));
    EXPECT_STREQ(code.kwszPtr(), L"\\AcVar Date \\f \"%tc1\"");
    // The markers add %< and >%, and kFieldNoOptions drops the \AcVar prefix and the \f format.
    // What is left of the stored code is Date, returned as %<Date>%.
    ASSERT_TRUE(imp->GetFieldCode(code, KtDbField::kFieldWithMarkers | KtDbField::kFieldNoOptions));
    EXPECT_STREQ(code.kwszPtr(), L"%<Date>%");
    EXPECT_EQ(object->close(), Tavo::eOk);
}

TEST_F(ObjectFields, CopyOfTheTextFieldTakesItsCodeAndCopiesOfItsChildren)
{
    KtDbObject *source = addedDictionary();
    const KtDbObjectId sourceField = fieldTestTextField(
            source, L"%<\\_FldIdx 0>% and %<\\_FldIdx 1>%", {L"first", L"second"});
    KtDbObject *target = addedDictionary();
    KtDbImpObject *targetImp = KtDbSystemInternals::getImpObject(target);
    EXPECT_EQ(targetImp->CopyFieldFrom(nullptr), Tavo::eNullPtr);
    // A field the target had goes.
    const KtDbObjectId formerField = fieldTestTextField(target, L"former", {L"gone"});
    const KtDbObjectId formerFields = target->getFieldDictionary();

    ASSERT_EQ(targetImp->CopyFieldFrom(KtDbSystemInternals::getImpObject(source)), Tavo::eOk);
    // The target's field dictionary is replaced, not refilled, so an id of it kept from before the
    // copy is out of date.
    EXPECT_NE(target->getFieldDictionary(), formerFields);
    KtDbObjectId copyId;
    ASSERT_EQ(target->getField(L"TEXT", copyId), Tavo::eOk);
    EXPECT_NE(copyId, sourceField);
    EXPECT_NE(copyId, formerField);
    KtDbField *copy = openField(copyId);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->isTextField());
    // The stored code keeps its placeholders. With index 0 as "first" and index 1 as "second", the
    // value text asked for next becomes "first and second".
    EXPECT_EQ(fieldTestStoredCode(copy), L"%<\\_FldIdx 0>% and %<\\_FldIdx 1>%");
    EXPECT_EQ(fieldTestTake(copy->getFieldCode(KtDbField::kFieldValueText)), L"first and second");
    EXPECT_STREQ(copy->getValue(), L"first and second");
    KtDbField *original = openField(sourceField);
    ASSERT_NE(original, nullptr);
    std::vector<std::wstring> childCodes;
    for (int i = 0; i < copy->childCount(); ++i) {
        const KtDbObjectId childId = fieldTestChildId(copy, i);
        // The same index leads to different objects in copy and original: the children were
        // copied, not shared.
        EXPECT_NE(childId, fieldTestChildId(original, i));
        KtDbField *child = openField(childId);
        ASSERT_NE(child, nullptr);
        // The copied children belong to the new field. An owner still naming sourceField would tie
        // them to the original.
        EXPECT_EQ(child->ownerId(), copyId);
        childCodes.push_back(fieldTestTake(child->getFieldCode(0)));
        EXPECT_EQ(child->close(), Tavo::eOk);
    }
    EXPECT_EQ(childCodes, (std::vector<std::wstring>{L"first", L"second"}));
    EXPECT_EQ(original->close(), Tavo::eOk);
    EXPECT_EQ(copy->close(), Tavo::eOk);
    // The copy closed as a new text field: it is on the field list like its children.
    const std::vector<KtDbObjectId> listed = fieldList();
    // Searched for instead of comparing the whole list, which also holds the source's field and
    // the children.
    EXPECT_NE(std::find(listed.begin(), listed.end(), copyId), listed.end());

    // A field without children leaves an empty field dictionary; a source without extension
    // dictionary leaves none.
    KtDbObject *lone = addedDictionary();
    (void)fieldTestTextField(lone, L"\\AcVar Date");
    // Copies onto the same target again, so the text field and children from the first copy have
    // to go before the empty dictionary can be checked.
    ASSERT_EQ(targetImp->CopyFieldFrom(KtDbSystemInternals::getImpObject(lone)), Tavo::eOk);
    KtDbDictionary *fields = nullptr;
    ASSERT_EQ(targetImp->getFieldDictionary(fields, KtDb::kForRead), Tavo::eOk);
    EXPECT_EQ(fields->numEntries(), 0);
    EXPECT_EQ(fields->close(), Tavo::eOk);
    KtDbObject *bare = addedDictionary();
    // Copying from an object without fields succeeds and still clears the target, so eOk does not
    // mean that the target has a field.
    EXPECT_EQ(targetImp->CopyFieldFrom(KtDbSystemInternals::getImpObject(bare)), Tavo::eOk);
    EXPECT_FALSE(target->hasFields());

    // addedDictionary left these four objects open, and they must be closed before TearDown
    // deletes the database.
    for (KtDbObject *object : {source, target, lone, bare})
        EXPECT_EQ(object->close(), Tavo::eOk);
}
