// The field operations the object model and the texts ask for, installed at library start-up.

#include "KtDbDatabase.h"
#include "KtDbField.h"
#include "KtDbFieldHooks.h"
#include "KtDbFieldImp.h"
#include "KtDbFieldList.h"
#include "KtDbHyperlink.h"
#include "KtDbSystemInternals.h"
#include "KtRxClass.h"
#include "TavoMemory.h"

#include <vector>

namespace {

// Gives the object model and the text code a table of plain functions for working on fields and
// field lists. Most adapters take a general object, cast it at run time and answer a wrong kind
// with a neutral value or an error code, so callers need no cast of their own. Start-up fills and
// installs the table, then attaches the hyperlink extension to the field class; shutdown detaches
// the extension and installs null. The one extension pointer is the state that start-up and
// shutdown share.
KtDbFieldImp *hooksFieldImp(const KtDbObject *object)
{
    if (!KtDbField::cast(object))
        return nullptr;
    return static_cast<KtDbFieldImp *>(
            KtDbSystemInternals::getImpObject(const_cast<KtDbObject *>(object)));
}

KtDbObject *hooksFieldObject(KtDbField *field)
{
    return field;
}

bool hooksIsField(const KtDbObject *object)
{
    return KtDbField::cast(object) != nullptr;
}

// A field that has an id already is where setField wants it: only a new one is added.
Tavo::ErrorStatus hooksPostInDatabase(KtDbField *field, KtDbDatabase *db)
{
    if (!field)
        return Tavo::eInvalidInput;
    if (!field->objectId().isNull())
        return Tavo::eOk;
    return field->postInDatabase(db);
}

void hooksAppendChild(KtDbObject *field, KtDbObjectId childId)
{
    // Appends without looking for the id first, unlike the field list, so adding the same child
    // twice stores it twice.
    KtDbFieldImp *imp = hooksFieldImp(field);
    if (!imp)
        return;
    (void)imp->assertWriteEnabled(true, true);
    imp->childFields().append(childId);
}

bool hooksRemoveChild(KtDbObject *field, KtDbObjectId childId)
{
    KtDbFieldImp *imp = hooksFieldImp(field);
    if (!imp)
        return false;
    int index = 0;
    // The search runs before the object is marked for writing, so an id that is not a child leaves
    // the field unmodified and returns false, as a non-field does.
    if (!imp->childFields().find(childId, index))
        return false;
    (void)imp->assertWriteEnabled(true, true);
    imp->childFields().removeAt(index);
    return true;
}

KtDbObject *hooksNewFieldList()
{
    return new KtDbFieldList;
}

Tavo::ErrorStatus hooksListAdd(KtDbObject *list, KtDbObjectId fieldId)
{
    KtDbFieldList *fields = KtDbFieldList::cast(list);
    if (!fields)
        return Tavo::eNotThatKindOfClass;
    // addField skips an id already listed and reports nothing, so a duplicate also ends in eOk.
    fields->addField(fieldId);
    return Tavo::eOk;
}

Tavo::ErrorStatus hooksListRemove(KtDbObject *list, KtDbObjectId fieldId)
{
    KtDbFieldList *fields = KtDbFieldList::cast(list);
    if (!fields)
        return Tavo::eNotThatKindOfClass;
    return fields->removeField(fieldId);
}

wchar_t *hooksFieldCode(const KtDbObject *field, int flags)
{
    const KtDbField *object = KtDbField::cast(field);
    return object ? object->getFieldCode(flags) : nullptr;
}

wchar_t *hooksStoredCode(const KtDbObject *field)
{
    const KtDbFieldImp *imp = hooksFieldImp(field);
    // Starts as null so that a non-field returns null. Otherwise the caller receives its own copy
    // of the code as stored, without the flags that hooksFieldCode passes on.
    wchar_t *code = nullptr;
    if (imp)
        (void)ktutNewString(imp->m_fieldCode.kwszPtr(), code);
    return code;
}

int hooksEvaluationOption(const KtDbObject *field)
{
    const KtDbField *object = KtDbField::cast(field);
    // Zero is also the answer for a non-field; a caller that must tell the two apart asks
    // hooksIsField first.
    return object ? object->evaluationOption() : 0;
}

Tavo::ErrorStatus hooksSetEvaluationOption(KtDbObject *field, int option)
{
    KtDbField *object = KtDbField::cast(field);
    return object ? object->setEvaluationOption(option) : Tavo::eNotThatKindOfClass;
}

bool hooksIsTextField(const KtDbObject *field)
{
    const KtDbField *object = KtDbField::cast(field);
    return object && object->isTextField();
}

KtDbObject *hooksNewField()
{
    return new KtDbField;
}

int hooksChildCount(const KtDbObject *field)
{
    const KtDbFieldImp *imp = hooksFieldImp(field);
    return imp ? imp->childCount() : 0;
}

KtDbObjectId hooksChildAt(const KtDbObject *field, int index)
{
    const KtDbFieldImp *imp = hooksFieldImp(field);
    // Valid indexes run from 0 to childCount() - 1. With two children, index 2 gives a null id.
    if (!imp || index < 0 || index >= imp->childCount())
        return KtDbObjectId();
    return imp->childFields()[index];
}

Tavo::ErrorStatus hooksSetFieldCode(KtDbObject *field, const wchar_t *code, int flags,
                                    KtDbObject *const *children, int count)
{
    KtDbField *object = KtDbField::cast(field);
    if (!object)
        return Tavo::eNotThatKindOfClass;
    if (!children || count <= 0)
        return object->setFieldCode(code, flags, nullptr);
    KtArray<KtDbField *> fields;
    for (int i = 0; i < count; ++i) {
        // Entries that are null or not fields drop out: three objects with one non-field among
        // them pass on two children. The array is local, so its address holds only for the
        // setFieldCode call.
        if (KtDbField *child = KtDbField::cast(children[i]))
            fields.append(child);
    }
    return object->setFieldCode(code, flags, &fields);
}

KtDbFieldHooks hooksOfFields()
{
    KtDbFieldHooks hooks;
    hooks.fieldObject = hooksFieldObject;
    hooks.isField = hooksIsField;
    hooks.postInDatabase = hooksPostInDatabase;
    hooks.appendChild = hooksAppendChild;
    hooks.removeChild = hooksRemoveChild;
    hooks.newFieldList = hooksNewFieldList;
    hooks.listAdd = hooksListAdd;
    hooks.listRemove = hooksListRemove;
    hooks.fieldCode = hooksFieldCode;
    hooks.storedCode = hooksStoredCode;
    hooks.evaluationOption = hooksEvaluationOption;
    hooks.setEvaluationOption = hooksSetEvaluationOption;
    hooks.isTextField = hooksIsTextField;
    hooks.newField = hooksNewField;
    hooks.childCount = hooksChildCount;
    hooks.childAt = hooksChildAt;
    hooks.setFieldCode = hooksSetFieldCode;
    return hooks;
}

// The hyperlink protocol of fields, attached while the library runs; it holds no data.
KtDbImpEntityHyperlinkPE *g_pFieldHyperlinkPE = nullptr;

} // namespace

void ktdbFieldsStartUp()
{
    const KtDbFieldHooks hooks = hooksOfFields();
    (void)KtDbFieldHooks::install(&hooks);
    // Both class descriptors must exist before the extension can be attached. If one is null
    // nothing is allocated, and a later call can try again; a repeated call does not attach a
    // second one.
    if (!g_pFieldHyperlinkPE && KtDbField::desc() && KtDbEntityHyperlinkPE::desc()) {
        g_pFieldHyperlinkPE = new KtDbImpEntityHyperlinkPE;
        KtDbField::desc()->addX(KtDbEntityHyperlinkPE::desc(), g_pFieldHyperlinkPE);
    }
}

void ktdbFieldsShutDown()
{
    if (g_pFieldHyperlinkPE) {
        // Detached before the delete below, or the field class would keep a pointer to freed
        // memory.
        if (KtDbField::desc() && KtDbEntityHyperlinkPE::desc())
            (void)KtDbField::desc()->delX(KtDbEntityHyperlinkPE::desc());
        delete g_pFieldHyperlinkPE;
        // Cleared so that a later start-up attaches a new extension.
        g_pFieldHyperlinkPE = nullptr;
    }
    (void)KtDbFieldHooks::install(nullptr);
}

Tavo::ErrorStatus KtDbObject::getField(const wchar_t *propName, KtDbField *&field,
                                       KtDb::OpenMode mode) const
{
    // Cleared first, so a failed property lookup leaves the caller with null and not an old
    // pointer.
    field = nullptr;
    KtDbObjectId id;
    Tavo::ErrorStatus es = getField(propName, id);
    if (es != Tavo::eOk)
        return es;
    KtDbObject *object = nullptr;
    es = ktdbOpenKtDbObject(object, id, mode, KtDbField::desc());
    // The unchecked cast relies on the class descriptor passed to the open call, which restricts
    // the result to fields.
    field = static_cast<KtDbField *>(object);
    return es;
}
