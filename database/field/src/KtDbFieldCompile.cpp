// Compiling and evaluating a field, the refresh of a text field when it is closed, and the
// conversion into a text field.

#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbField.h"
#include "KtDbFieldImp.h"
#include "KtDbFieldList.h"
#include "KtDbSystemInternals.h"
#include "KtFdFieldEngine.h"
#include "PvCharMapper.h"
#include "TavoMemory.h"

namespace {

constexpr const wchar_t *kCompileFieldListKey = L"ACAD_FIELDLIST";

void compileFreeText(wchar_t *&text)
{
    void *buffer = text;
    ktutDelBuffer(buffer);
    text = nullptr;
}

// The evaluator the field's id names or, without an id, the first that takes the field's code
// (its id kept in the field when rememberId is set); null, with the field's status set to
// evaluator-not-found, when there is none.
KtFdFieldEvaluator *compileFindEvaluator(KtDbFieldImp &imp, bool rememberId)
{
    KtFdFieldEngine *engine = ktdbGetFieldEngine();
    KtFdFieldEvaluator *evaluator = nullptr;
    if (imp.m_evaluatorId.isEmpty()) {
        wchar_t *foundId = nullptr;
        evaluator = engine->findEvaluator(imp.field(), foundId);
        if (rememberId)
            imp.m_evaluatorId = foundId ? foundId : L"";
        compileFreeText(foundId);
    } else {
        evaluator = engine->getEvaluator(imp.m_evaluatorId.kwszPtr());
    }
    if (!evaluator)
        imp.m_evaluationStatus = KtDbField::kEvaluatorNotFound;
    return evaluator;
}

// An object that a caller holds open (for write: being changed anyway; for read or notify: a
// walk in progress, a save among them) cannot be opened for the change: that step is passed
// over, so the refresh does not fail on it.
bool compileHeldOpen(Tavo::ErrorStatus es)
{
    return es == Tavo::eWasOpenForWrite || es == Tavo::eWasOpenForRead
           || es == Tavo::eWasOpenForNotify || es == Tavo::eWasOpenForUndo;
}

// Opens id for write whatever its class, marks it modified and closes it; an object held open
// for write by the caller counts as done.
Tavo::ErrorStatus compileTouch(KtDbObjectId id)
{
    KtDbObject *object = nullptr;
    const Tavo::ErrorStatus es = ktdbOpenKtDbObject(object, id, KtDb::kForWrite);
    if (es != Tavo::eOk)
        return compileHeldOpen(es) ? Tavo::eOk : es;
    object->assertWriteEnabled();
    (void)object->close();
    return Tavo::eOk;
}

Tavo::ErrorStatus compileOpenDictionary(KtDbObjectId id, KtDb::OpenMode mode,
                                        KtDbDictionary *&dictionary)
{
    KtDbObject *object = nullptr;
    const Tavo::ErrorStatus es = ktdbOpenKtDbObject(object, id, mode, KtDbDictionary::desc());
    dictionary = static_cast<KtDbDictionary *>(object);
    return es;
}

// Adds fieldId to the field list of db, made when missing.
Tavo::ErrorStatus compileListField(KtDbDatabase *db, KtDbObjectId fieldId)
{
    KtDbDictionary *named = nullptr;
    Tavo::ErrorStatus es = db->getNamedObjectsDictionary(named, KtDb::kForWrite);
    if (es != Tavo::eOk)
        return es;
    KtDbObjectId listId;
    es = named->getAt(kCompileFieldListKey, listId);
    if (es == Tavo::eKeyNotFound) {
        auto *list = new KtDbFieldList;
        es = named->setAt(kCompileFieldListKey, list, listId);
        if (es != Tavo::eOk) {
            delete list;
            (void)named->close();
            return es;
        }
        (void)list->close();
    } else if (es != Tavo::eOk) {
        (void)named->close();
        return es;
    }
    KtDbObject *object = nullptr;
    es = ktdbOpenKtDbObject(object, listId, KtDb::kForWrite, KtDbFieldList::desc());
    if (es != Tavo::eOk) {
        (void)named->close();
        return es;
    }
    static_cast<KtDbFieldList *>(object)->addField(fieldId);
    (void)object->close();
    (void)named->close();
    return Tavo::eOk;
}

// Marks the object that shows the field: the owner of the extension dictionary that owns the
// field dictionary fieldsId (or that extension dictionary when it has no owner).
Tavo::ErrorStatus compileMarkHost(KtDbObjectId fieldsId)
{
    KtDbDictionary *fields = nullptr;
    Tavo::ErrorStatus es = compileOpenDictionary(fieldsId, KtDb::kForRead, fields);
    if (es != Tavo::eOk)
        return es;
    if (!fields->ownerId().isNull()) {
        KtDbDictionary *extension = nullptr;
        es = compileOpenDictionary(fields->ownerId(), KtDb::kForWrite, extension);
        if (es != Tavo::eOk) {
            (void)fields->close();
            return es;
        }
        if (!extension->ownerId().isNull()) {
            es = compileTouch(extension->ownerId());
            if (es != Tavo::eOk) {
                (void)extension->close();
                (void)fields->close();
                return es;
            }
        } else {
            extension->assertWriteEnabled();
        }
        (void)extension->close();
    }
    (void)fields->close();
    return Tavo::eOk;
}

} // namespace

Tavo::ErrorStatus KtDbFieldImp::compile(KtDbDatabase *db)
{
    KtFdFieldEvaluator *evaluator = compileFindEvaluator(*this, false);
    if (!evaluator)
        return Tavo::eOk;
    (void)evaluator->initialize(field());
    m_state |= KtDbField::kFieldEvaluatorReady;
    KtFdFieldResultImp result;
    const Tavo::ErrorStatus es = evaluator->compile(field(), db, &result);
    if (es == Tavo::eOk && result.m_status == KtDbField::kSuccess) {
        m_state |= KtDbField::kFieldCompiled;
        m_evaluationStatus = KtDbField::kSuccess;
        return Tavo::eOk;
    }
    m_errorCode = result.m_errorCode;
    m_errorMessage = result.m_errorMessage;
    m_evaluationStatus = result.m_status;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbFieldImp::evaluate(int context, KtDbDatabase *db, int *visited,
                                         int *evaluated)
{
    (void)assertWriteEnabled(true, true);
    if (visited)
        ++*visited;
    if (context != 0 && (context & m_evaluationOption) == 0)
        return Tavo::eOk;
    if (!db)
        db = database();

    KtFdFieldEvaluator *evaluator = compileFindEvaluator(*this, true);
    if (!evaluator)
        return Tavo::eOk;

    KtFdFieldResultImp result;
    const Tavo::ErrorStatus es = evaluator->evaluate(field(), context, db, &result);
    m_evaluationStatus = result.m_status;
    m_errorCode = result.m_errorCode;
    m_errorMessage = result.m_errorMessage;
    if (es != Tavo::eOk || result.m_status != KtDbField::kSuccess)
        return es;

    if (evaluated)
        ++*evaluated;
    (void)m_value.set(result.m_value);
    m_state = KtDbField::kFieldValueCurrent;
    if (m_format.isEmpty() && m_fieldCode.find(L"\\f") >= 0)
        initFormatString();
    m_value.setFormat(m_format.kwszPtr());
    wchar_t *text = nullptr;
    if (evaluator->format(field(), text) == Tavo::eOk && text)
        m_valueText = text;
    compileFreeText(text);
    if (m_valueText.isEmpty())
        m_valueText = L"----";

    if (!ownerId().isNull())
        (void)compileTouch(ownerId());
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbFieldImp::subClose()
{
    KtDbDatabase *db = database();
    if (db
        && (KtDbSystemInternals::isDatabaseLoading(db)
            || KtDbSystemInternals::isDatabaseConverting(db)))
        return Tavo::eOk;
    // Only a close after a write open refreshes; a new field's first close counts as a change,
    // since that is when a text field gets its text.
    if (!isWriteEnabled() || isUndoing() || (!isModified() && !isNewObject()))
        return Tavo::eOk;
    if (!isTextField() || isErased())
        return Tavo::eOk;

    const KtString text = fieldCodeText(KtDbField::kFieldValueText);
    m_valueText = text;
    (void)m_value.set(text);
    m_state = KtDbField::kFieldValueCurrent;
    const KtFdFieldValue checksum(PvCharMapper::getCheckSumUnicode(text.kwszPtr(), text.length()));
    (void)setData(kFieldTextChecksumKey, &checksum);

    // A failed close would leave the field open for good. An object a caller holds open (the
    // host being edited, the dictionary the field is entered in, the named objects during a
    // walk) makes that step pass over; any other failure is answered.
    Tavo::ErrorStatus es = db ? compileListField(db, objectId()) : Tavo::eOk;
    if (es != Tavo::eOk && !compileHeldOpen(es))
        return es;
    es = ownerId().isNull() ? Tavo::eOk : compileMarkHost(ownerId());
    if (es != Tavo::eOk && !compileHeldOpen(es))
        return es;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbFieldImp::convertToTextField()
{
    if (isTextField())
        return Tavo::eOk;
    (void)assertWriteEnabled(true, true);
    auto *copy = new KtDbField;
    const Tavo::ErrorStatus es = copy->copyFrom(facade());
    if (es != Tavo::eOk) {
        delete copy;
        return es;
    }

    m_evaluationOption = 0;
    m_filingOption = 0;
    m_state = KtDbField::kFieldCodeSet;
    m_evaluationStatus = KtDbField::kNotYetEvaluated;
    m_errorCode = 0;
    m_errorMessage.setEmpty();
    m_format.setEmpty();
    m_value = KtValue();
    m_data.removeAll();
    m_childFields.removeAll();
    m_codeObjects.removeAll();

    // The code names the copy as child 0, so the text field shows the copy's value; a field
    // reference would be taken before the copy has an id and show as text.
    KtArray<KtDbField *> children;
    children.append(copy);
    (void)setFieldCode(L"%<\\_FldIdx 0>%", KtDbField::kFieldPlainText, &children);
    if (copy->objectId().isNull())
        delete copy;
    else
        (void)copy->close();
    return Tavo::eOk;
}
