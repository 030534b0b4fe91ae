// Fields of an object: its "ACAD_FIELD" dictionary and the database's field list.
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbFieldHooks.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbImpObject.h"
#include "KtDbObject.h"
#include "KtDbSystemInternals.h"
#include "KtRxDictionary.h"
#include "KtRxModuleGlobal.h"
#include "TavoMemory.h"

#include <vector>

// Made empty as the library is loaded, destroyed as it is unloaded.
KtDbNonResidentFieldCache g_XDictIdNDBROCache;

namespace {

// One table for the whole process. Code here must test a hook before calling it: without the hooks
// it needs, setField, removeField or CopyFieldFrom returns eNotImplementedYet, and codeOf gives an
// empty string.
KtDbFieldHooks g_fieldHooks;

// Key in an object's extension dictionary; its entry is itself a dictionary that maps property
// names to fields.
constexpr const wchar_t *kFieldDictionaryKey = L"ACAD_FIELD";
// Key in the database's named objects dictionary; the one list there takes the ids of fields set
// on different objects.
constexpr const wchar_t *kFieldListKey = L"ACAD_FIELDLIST";

// The caller owes a close only on eOk. On any failure dictionary is null, and an object of another
// class has already been closed here.
Tavo::ErrorStatus openDictionary(KtDbObjectId id, KtDb::OpenMode mode, KtDbDictionary *&dictionary)
{
    dictionary = nullptr;
    KtDbObject *object = nullptr;
    const Tavo::ErrorStatus es = ktdbOpenKtDbObject(object, id, mode);
    if (es != Tavo::eOk)
        return es;
    dictionary = KtDbDictionary::cast(object);
    if (dictionary)
        return Tavo::eOk;
    (void)object->close();
    return Tavo::eNotThatKindOfClass;
}

// The "ACAD_FIELD" entry that the non-resident cache keeps for an object without id; null when
// the cache holds none for it.
KtRxObject *nonResidentFieldEntry(const KtDbImpObject *imp)
{
    // The key is the address of the implementation object, since an object without id has nothing
    // else to be found by.
    const auto found = g_XDictIdNDBROCache.find(imp);
    if (found == g_XDictIdNDBROCache.end() || !found->second)
        return nullptr;
    return found->second->at(kFieldDictionaryKey);
}

// Closes an object that a database holds and deletes one that none holds.
void fieldCloseOrDelete(KtDbObject *object)
{
    if (!object)
        return;
    if (object->objectId().isNull())
        delete object;
    else
        (void)object->close();
}

// Opens the entry key of dictionary in mode as a dictionary.
Tavo::ErrorStatus openEntryDictionary(const KtDbDictionary *dictionary, const wchar_t *key,
                                      KtDb::OpenMode mode, KtDbDictionary *&entry)
{
    // Only the entry is opened here; dictionary stays open and remains the caller's to close.
    entry = nullptr;
    KtDbObjectId id;
    const Tavo::ErrorStatus es = dictionary->getAt(key, id);
    if (es != Tavo::eOk)
        return es;
    return openDictionary(id, mode, entry);
}

} // namespace

const KtDbFieldHooks &KtDbFieldHooks::current()
{
    return g_fieldHooks;
}

// Gives an empty string for a null field, a missing hook or a null result, so callers need no test
// of their own.
KtString KtDbFieldHooks::codeOf(const KtDbObject *field, int flags)
{
    if (!field || !g_fieldHooks.fieldCode)
        return KtString();
    wchar_t *code = g_fieldHooks.fieldCode(field, flags);
    KtString result(code ? code : L"");
    if (code) {
        // The text returned by the hook is owned here. It is released only after result has taken
        // its copy.
        void *buffer = code;
        ktutDelBuffer(buffer);
    }
    return result;
}

// The table is copied, so the caller's need not outlive the call. Null puts back a default table,
// and the returned former table can be passed in again to restore it.
KtDbFieldHooks KtDbFieldHooks::install(const KtDbFieldHooks *hooks)
{
    const KtDbFieldHooks former = g_fieldHooks;
    g_fieldHooks = hooks ? *hooks : KtDbFieldHooks();
    return former;
}

// Every failure comes out as a null id: no extension dictionary, one that cannot be opened, or no
// entry in it. Callers that need the reason use the overload that returns a status.
KtDbObjectId KtDbImpObject::getFieldDictionary() const
{
    KtDbObjectId id;
    KtDbDictionary *extension = nullptr;
    const KtDbObjectId extensionId = getXDictionaryId();
    if (extensionId.isNull() || openDictionary(extensionId, KtDb::kForRead, extension) != Tavo::eOk)
        return id;
    (void)extension->getAt(kFieldDictionaryKey, id);
    (void)extension->close();
    return id;
}

// On eOk the caller must close dictionary; otherwise it is null. The mode applies to the field
// dictionary alone: the extension dictionary is only looked through, so read is enough even when
// fields are to be changed.
Tavo::ErrorStatus KtDbImpObject::getFieldDictionary(KtDbDictionary *&dictionary,
                                                    KtDb::OpenMode mode) const
{
    dictionary = nullptr;
    const KtDbObjectId extensionId = getXDictionaryId();
    if (extensionId.isNull())
        return Tavo::eKeyNotFound;
    KtDbDictionary *extension = nullptr;
    Tavo::ErrorStatus es = openDictionary(extensionId, KtDb::kForRead, extension);
    if (es != Tavo::eOk)
        return es;
    es = openEntryDictionary(extension, kFieldDictionaryKey, mode, dictionary);
    (void)extension->close();
    return es;
}

// Tests that the entry exists, not that it holds anything. This works because removeField drops
// the entry together with its last field.
bool KtDbImpObject::hasFields() const
{
    if (m_objectId.isNull())
        return nonResidentFieldEntry(this) != nullptr;
    return !getFieldDictionary().isNull();
}

Tavo::ErrorStatus KtDbImpObject::getField(const wchar_t *name, KtDbObjectId &fieldId) const
{
    fieldId.setNull();
    if (m_objectId.isNull()) {
        // The cached dictionary is used directly, with no open or close, unlike the database-held
        // one below. A missing entry, or one that is not a dictionary, gives eNotApplicable.
        const KtDbDictionary *fields = KtDbDictionary::cast(nonResidentFieldEntry(this));
        return fields ? fields->getAt(name, fieldId) : Tavo::eNotApplicable;
    }
    KtDbDictionary *fields = nullptr;
    Tavo::ErrorStatus es = getFieldDictionary(fields, KtDb::kForRead);
    if (es != Tavo::eOk)
        return es;
    es = fields->getAt(name, fieldId);
    (void)fields->close();
    return es;
}

// Works in three steps: posts the field to the database, attaches it to this object, then enters
// it in the database's field list. The order matters because the later steps work with the id that
// posting gives. fieldId stays null unless all steps succeed.
Tavo::ErrorStatus KtDbImpObject::setField(const wchar_t *propName, KtDbField *field,
                                          KtDbObjectId &fieldId)
{
    fieldId.setNull();
    (void)assertWriteEnabled(true, true);
    // An object outside any database falls back on the working database, which then supplies the
    // field list.
    KtDbDatabase *db = database();
    if (!db && s_pServices)
        db = s_pServices->workingDatabase();
    if (!db)
        return Tavo::eNoDatabase;
    if (!field)
        return Tavo::eInvalidInput;
    const KtDbFieldHooks &hooks = g_fieldHooks;
    // Every hook used further down is checked before the first change, so a missing one cannot
    // stop the work after the field has been posted.
    if (!hooks.fieldObject || !hooks.isField || !hooks.postInDatabase || !hooks.appendChild
        || !hooks.newFieldList || !hooks.listAdd)
        return Tavo::eNotImplementedYet;
    KtDbObject *fieldObject = hooks.fieldObject(field);
    if (!fieldObject)
        return Tavo::eInvalidInput;
    Tavo::ErrorStatus es = Tavo::eOk;
    // A field is posted only for an object that has an id itself. For an object without one, the
    // field keeps whatever id it came with, possibly none.
    if (!m_objectId.isNull()) {
        es = hooks.postInDatabase(field, db);
        if (es != Tavo::eOk)
            return es;
    }

    // When this object is itself a field, the new one becomes its child and propName is not used;
    // no dictionary is involved.
    if (hooks.isField(m_pFacade)) {
        if (m_objectId.isNull())
            return Tavo::eOk;
        hooks.appendChild(m_pFacade, fieldObject->objectId());
        fieldObject->setOwnerId(m_objectId);
    } else if (!m_objectId.isNull()) {
        if (getXDictionaryId().isNull()) {
            es = createExtensionDictionary();
            if (es != Tavo::eOk)
                return es;
        }
        KtDbDictionary *extension = nullptr;
        es = openDictionary(getXDictionaryId(), KtDb::kForWrite, extension);
        if (es != Tavo::eOk)
            return es;
        if (!extension->has(kFieldDictionaryKey)) {
            auto *fields = new KtDbDictionary;
            // Has the dictionary treat its entries as hard owned; CopyFieldFrom sets up its new
            // dictionary the same way.
            fields->setTreatElementsAsHard(true);
            KtDbObjectId fieldsId;
            es = extension->setAt(kFieldDictionaryKey, fields, fieldsId);
            if (es != Tavo::eOk) {
                // After a failed setAt the id tells who holds the dictionary: without one it is
                // still ours to delete, with one it may only be closed.
                fieldCloseOrDelete(fields);
                (void)extension->close();
                return es;
            }
            (void)fields->close();
        }
        KtDbDictionary *fields = nullptr;
        // A dictionary made just above was closed first and is opened again here, so new and
        // existing ones take the same path.
        es = openEntryDictionary(extension, kFieldDictionaryKey, KtDb::kForWrite, fields);
        (void)extension->close();
        if (es != Tavo::eOk)
            return es;
        KtDbObjectId entryId;
        es = fields->setAt(propName, fieldObject, entryId);
        (void)fields->close();
        if (es != Tavo::eOk)
            return es;
    }

    // The list stores ids, so a field without one is skipped and fieldId comes back null with eOk.
    if (!fieldObject->objectId().isNull()) {
        KtDbDictionary *named = nullptr;
        es = db->getNamedObjectsDictionary(named, KtDb::kForWrite);
        if (es != Tavo::eOk)
            return es;
        if (!named->has(kFieldListKey)) {
            KtDbObject *list = hooks.newFieldList();
            KtDbObjectId listId;
            es = list ? named->setAt(kFieldListKey, list, listId) : Tavo::eOutOfMemory;
            // The new list has to be closed before getAt opens it again for write. A null list,
            // reported as eOutOfMemory, passes through here harmlessly.
            fieldCloseOrDelete(list);
        }
        KtDbObject *list = nullptr;
        if (es == Tavo::eOk)
            es = named->getAt(kFieldListKey, list, KtDb::kForWrite);
        (void)named->close();
        if (es != Tavo::eOk)
            return es;
        es = hooks.listAdd(list, fieldObject->objectId());
        (void)list->close();
        if (es != Tavo::eOk)
            return es;
    }
    fieldId = fieldObject->objectId();
    return Tavo::eOk;
}

// A field parent only detaches the child. Any other object takes the field out of its dictionary,
// drops that dictionary once empty, then takes the id off the database's list.
Tavo::ErrorStatus KtDbImpObject::removeField(KtDbObjectId fieldId)
{
    if (fieldId.isNull())
        return Tavo::eInvalidInput;
    (void)assertWriteEnabled(true, true);
    const KtDbFieldHooks &hooks = g_fieldHooks;
    if (!hooks.isField || !hooks.removeChild || !hooks.listRemove)
        return Tavo::eNotImplementedYet;
    if (hooks.isField(m_pFacade)) {
        KtDbObject *child = nullptr;
        Tavo::ErrorStatus es = ktdbOpenKtDbObject(child, fieldId, KtDb::kForWrite);
        if (es != Tavo::eOk)
            return es;
        KtDbImpObject *childImp = KtDbSystemInternals::getImpObject(child);
        // The child's owner is cleared first, and its status is the one returned; the parent lets
        // go of the child whatever that status is.
        es = childImp ? childImp->setOwnerId(KtDbObjectId(), false) : Tavo::eInvalidInput;
        (void)child->close();
        (void)hooks.removeChild(m_pFacade, fieldId);
        return es;
    }

    KtDbDictionary *fields = nullptr;
    Tavo::ErrorStatus es = getFieldDictionary(fields, KtDb::kForWrite);
    if (es != Tavo::eOk)
        return es;
    (void)fields->remove(fieldId);
    // The count must be read before the close, after which fields may no longer be used. With one
    // field left, its removal gives 0 and the entry goes too, so hasFields turns false.
    const bool empty = fields->numEntries() == 0;
    (void)fields->close();
    if (empty) {
        // The extension dictionary stays; only its field entry goes.
        KtDbDictionary *extension = nullptr;
        if (openDictionary(getXDictionaryId(), KtDb::kForWrite, extension) == Tavo::eOk) {
            (void)extension->remove(kFieldDictionaryKey);
            (void)extension->close();
        }
    }

    KtDbDatabase *db = database();
    if (!db)
        return Tavo::eNoDatabase;
    KtDbDictionary *named = nullptr;
    // Read is enough here, as no entry of the named objects dictionary changes; setField needs
    // write because it may add the list.
    es = db->getNamedObjectsDictionary(named, KtDb::kForRead);
    if (es != Tavo::eOk)
        return es;
    KtDbObject *list = nullptr;
    es = named->getAt(kFieldListKey, list, KtDb::kForWrite);
    (void)named->close();
    if (es != Tavo::eOk)
        return es;
    es = hooks.listRemove(list, fieldId);
    (void)list->close();
    return es;
}

Tavo::ErrorStatus KtDbImpObject::removeField(const wchar_t *propName, KtDbObjectId &returnId)
{
    (void)assertWriteEnabled(true, true);
    // The returned status is that of the lookup; the result of the removal itself is not passed
    // on. returnId keeps the id found, for the caller's use.
    const Tavo::ErrorStatus es = getField(propName, returnId);
    if (es == Tavo::eOk)
        (void)removeField(returnId);
    return es;
}

Tavo::ErrorStatus KtDbImpObject::removeField(const wchar_t *propName)
{
    KtDbObjectId id;
    return removeField(propName, id);
}

namespace {

// Opens the "TEXT" field of the object's field dictionary for read; null when there is none.
Tavo::ErrorStatus fieldOpenText(const KtDbImpObject &object, KtDbObject *&field)
{
    field = nullptr;
    KtDbDictionary *fields = nullptr;
    Tavo::ErrorStatus es = object.getFieldDictionary(fields, KtDb::kForRead);
    if (es != Tavo::eOk)
        return es;
    // The field stays open after its dictionary is closed, and the caller must close it.
    es = fields->getAt(L"TEXT", field, KtDb::kForRead);
    (void)fields->close();
    return es;
}

} // namespace

// True means that the text field was opened, not that it has a code: code is still empty when no
// fieldCode hook is installed.
bool KtDbImpObject::GetFieldCode(KtString &code, int flags) const
{
    code.setEmpty();
    KtDbObject *field = nullptr;
    if (fieldOpenText(*this, field) != Tavo::eOk)
        return false;
    code = KtDbFieldHooks::codeOf(field, flags);
    (void)field->close();
    return true;
}

// Replaces rather than merges: this object's own field entry goes first, so a source without an
// extension dictionary leaves it with no fields. Of the source's fields only "TEXT" is copied.
Tavo::ErrorStatus KtDbImpObject::CopyFieldFrom(KtDbImpObject *source)
{
    if (!source)
        return Tavo::eNullPtr;
    KtDbDictionary *extension = nullptr;
    if (!getXDictionaryId().isNull()
        && openDictionary(getXDictionaryId(), KtDb::kForWrite, extension) == Tavo::eOk) {
        if (extension->has(kFieldDictionaryKey))
            (void)extension->remove(kFieldDictionaryKey);
        (void)extension->close();
    }
    if (source->getXDictionaryId().isNull())
        return Tavo::eOk;
    KtDbDictionary *sourceFields = nullptr;
    // Opened just to learn whether the source has a field dictionary; fieldOpenText opens it again
    // later.
    Tavo::ErrorStatus es = source->getFieldDictionary(sourceFields, KtDb::kForRead);
    // An extension dictionary or entry of another class counts as nothing to copy; other failures
    // go back to the caller.
    if (es == Tavo::eNotThatKindOfClass)
        return Tavo::eOk;
    if (es != Tavo::eOk)
        return es;
    (void)sourceFields->close();

    const KtDbFieldHooks &hooks = g_fieldHooks;
    if (!hooks.newField || !hooks.childCount || !hooks.childAt || !hooks.setFieldCode)
        return Tavo::eNotImplementedYet;
    if (getXDictionaryId().isNull() && (es = createExtensionDictionary()) != Tavo::eOk)
        return es;
    if ((es = openDictionary(getXDictionaryId(), KtDb::kForWrite, extension)) != Tavo::eOk)
        return es;
    auto *fields = new KtDbDictionary;
    fields->setTreatElementsAsHard(true);
    KtDbObjectId fieldsId;
    es = extension->setAt(kFieldDictionaryKey, fields, fieldsId);
    (void)extension->close();
    if (es != Tavo::eOk) {
        fieldCloseOrDelete(fields);
        return es;
    }

    // The source's text field: its code and a copy of each of its children.
    KtDbObject *text = nullptr;
    // Kept apart from es because it is the method's final result, whatever happens while the copy
    // is built.
    const Tavo::ErrorStatus found = fieldOpenText(*source, text);
    KtString code;
    std::vector<KtDbObject *> children;
    if (found == Tavo::eOk) {
        // This hook is optional, which is why the check above leaves it out; without it the code
        // comes from codeOf.
        if (hooks.storedCode) {
            wchar_t *stored = hooks.storedCode(text);
            code = stored ? stored : L"";
            void *buffer = stored;
            ktutDelBuffer(buffer);
        } else {
            code = KtDbFieldHooks::codeOf(text, 0);
        }
        const int count = hooks.childCount(text);
        for (int i = 0; i < count; ++i) {
            KtDbObject *child = nullptr;
            // A child that cannot be opened or copied is left out. With three children of which
            // the second fails to open, two copies reach setFieldCode, and the count passed is 2.
            if (ktdbOpenKtDbObject(child, hooks.childAt(text, i), KtDb::kForRead) != Tavo::eOk)
                continue;
            KtDbObject *copy = hooks.newField();
            if (copy && copy->copyFrom(child) == Tavo::eOk)
                children.push_back(copy);
            else
                delete copy;
            (void)child->close();
        }
        (void)text->close();
    }
    KtDbObject *field = nullptr;
    // Without a copied child no text field is made; field stays null, which fieldCloseOrDelete
    // accepts.
    if (!children.empty()) {
        field = hooks.newField();
        KtDbObjectId fieldId;
        // The field enters the dictionary before it gets its code and children. If setAt fails and
        // leaves it without an id, it is deleted at the end instead of closed.
        if (field && fields->setAt(L"TEXT", field, fieldId) == Tavo::eOk)
            (void)hooks.setFieldCode(field, code.kwszPtr(), 256, children.data(),
                                     static_cast<int>(children.size()));
    }
    // The children close first: the text field reads their values as it closes.
    for (KtDbObject *child : children)
        fieldCloseOrDelete(child);
    fieldCloseOrDelete(field);
    (void)fields->close();
    return found;
}
