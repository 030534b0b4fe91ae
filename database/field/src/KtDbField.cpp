// The field object: its properties, value, named data, hyperlink and placement.

#include "KtDbField.h"

#include "KtDbDatabase.h"
#include "KtDbFieldImp.h"
#include "KtDbHandleTable.h"
#include "KtDbHyperlink.h"
#include "KtDbImpDatabase.h"
#include "KtDbSystemInternals.h"
#include "KtFdFieldEngine.h"
#include "KtRxClass.h"
#include "TavoMemory.h"

#include <cwchar>

namespace {

// Presents a field object to its callers and does the work behind it except for the code text:
// properties, value, named data, hyperlink, placement in a database and erasing. The facade
// methods forward to a KtDbFieldImp that imp() fetches, and the read or write check is made on one
// side or the other before members are touched. Values live in m_value and m_data, while
// hyperlinks are not members here but go through the protocol object found for the field's class.
// Reading a hyperlink compiles a field in state 0 or 1 first. Placement gives the field an id
// before the owning object takes it.
KtRxObject *makeKtDbField()
{
    return new KtDbField;
}

// A new copy of text handed out through out (null text gives the empty text).
Tavo::ErrorStatus fldNewCopy(const wchar_t *text, wchar_t *&out)
{
    return ktutNewString(text ? text : L"", out);
}

// The hyperlink protocol the field's class answers to; null before start-up attaches it.
KtDbEntityHyperlinkPE *fldHyperlinkPE(const KtDbObject *field)
{
    return KtDbEntityHyperlinkPE::cast(field->queryX(KtDbEntityHyperlinkPE::desc()));
}

// The first hyperlink of the field, out of links, which the caller deletes; null when the field
// has none.
const KtDbHyperlink *fldFirstHyperlink(KtDbObject *field, KtDbHyperlinkCollection *&links)
{
    // Cleared before the protocol is looked up, so the caller can delete links even when there is
    // no protocol or the query hands nothing back.
    links = nullptr;
    if (KtDbEntityHyperlinkPE *pe = fldHyperlinkPE(field))
        (void)pe->getHyperlinkCollection(field, links, false, true);
    // The link is reached through the collection, so callers copy what they need from it before
    // they delete links.
    return links && links->count() > 0 ? links->item(0) : nullptr;
}

} // namespace

KTRX_DEFINE_CLASS(KtDbField, KtDbObject, L"AcDbField", L"AcDbObject", 25, 20, 1152, makeKtDbField,
                  L"FIELD", L"VuzoduDED Classes")

// ---- The facade ---------------------------------------------------------------------------------

KtDbField::KtDbField() : KtDbObject(static_cast<KtDbSystemInternals *>(nullptr))
{
    // The base is built with a null token, and the implementation is attached afterwards because
    // it needs the address of this facade. Until this line has run, imp() has no KtDbFieldImp to
    // answer.
    KtDbSystemInternals::setImpObject(this, new KtDbFieldImp(this));
}

KtDbField::KtDbField(const wchar_t *, bool) : KtDbField() {}

// Attaches no KtDbFieldImp itself. Whoever builds the object with a token must see that one is
// attached before any forwarding method is called, since they all go through imp().
KtDbField::KtDbField(KtDbSystemInternals *token) : KtDbObject(token) {}

KtDbField::~KtDbField() = default;

// Gives const facade methods a changeable implementation. That is needed because some questions
// fill in state on the way: getFormat() may read the format out of the code, and hasHyperlink()
// may compile the field. The cast is unchecked, so an implementation of another class must not be
// attached to a field.
KtDbFieldImp *KtDbField::imp() const
{
    return static_cast<KtDbFieldImp *>(
            KtDbSystemInternals::getImpObject(const_cast<KtDbField *>(this)));
}

Tavo::ErrorStatus KtDbField::subClose()
{
    return imp()->subClose();
}

Tavo::ErrorStatus KtDbField::dwgInFields(KtDbDwgFiler *filer)
{
    return imp()->dwgInFields(filer);
}

Tavo::ErrorStatus KtDbField::dwgOutFields(KtDbDwgFiler *filer) const
{
    return imp()->dwgOutFields(filer);
}

Tavo::ErrorStatus KtDbField::dxfInFields(KtDbDxfFiler *filer)
{
    return imp()->dxfInFields(filer);
}

Tavo::ErrorStatus KtDbField::dxfOutFields(KtDbDxfFiler *filer) const
{
    return imp()->dxfOutFields(filer);
}

int KtDbField::state() const
{
    // For the plain properties the read check is made here, ahead of the implementation's
    // accessor; dataType() and the other longer getters leave it to the implementation method.
    imp()->assertReadEnabled();
    return imp()->state();
}

int KtDbField::evaluationOption() const
{
    imp()->assertReadEnabled();
    return imp()->evaluationOption();
}

int KtDbField::filingOption() const
{
    imp()->assertReadEnabled();
    return imp()->filingOption();
}

const wchar_t *KtDbField::evaluatorId() const
{
    imp()->assertReadEnabled();
    return imp()->evaluatorId();
}

KtValue::DataType KtDbField::dataType() const
{
    return imp()->dataType();
}

int KtDbField::childCount() const
{
    imp()->assertReadEnabled();
    return imp()->childCount();
}

int KtDbField::evaluationStatus(int *errorCode, wchar_t **errorMessage) const
{
    return imp()->evaluationStatus(errorCode, errorMessage);
}

Tavo::ErrorStatus KtDbField::setEvaluationOption(int option)
{
    return imp()->setEvaluationOption(option);
}

Tavo::ErrorStatus KtDbField::setFilingOption(int option)
{
    return imp()->setFilingOption(option);
}

Tavo::ErrorStatus KtDbField::setEvaluatorId(const wchar_t *evaluatorId)
{
    return imp()->setEvaluatorId(evaluatorId);
}

bool KtDbField::isTextField() const
{
    return imp()->isTextField();
}

Tavo::ErrorStatus KtDbField::getChild(int index, KtDbField *&field, KtDb::OpenMode mode)
{
    return imp()->getChild(index, field, mode);
}

Tavo::ErrorStatus KtDbField::setFieldCode(const wchar_t *code, int flags,
                                          KtArray<KtDbField *> *children)
{
    return imp()->setFieldCode(code, flags, children);
}

Tavo::ErrorStatus KtDbField::getFieldCode(wchar_t *&code, int flags, KtArray<KtDbField *> *children,
                                          KtDb::OpenMode mode) const
{
    return imp()->getFieldCode(code, flags, children, mode);
}

// The same text as the overload with an out parameter, but the status is dropped. The string is a
// new copy that the caller has to release.
wchar_t *KtDbField::getFieldCode(int flags, KtArray<KtDbField *> *children,
                                 KtDb::OpenMode mode) const
{
    // Starts as null so that a call that sets nothing is answered with null and not with a stray
    // pointer.
    wchar_t *code = nullptr;
    (void)imp()->getFieldCode(code, flags, children, mode);
    return code;
}

const wchar_t *KtDbField::getValue() const
{
    imp()->assertReadEnabled();
    return imp()->getValue();
}

Tavo::ErrorStatus KtDbField::getValue(wchar_t *&text) const
{
    return imp()->getValue(text);
}

Tavo::ErrorStatus KtDbField::getValue(KtValue &value) const
{
    return imp()->getValue(value);
}

Tavo::ErrorStatus KtDbField::getValue(KtFdFieldValue &value) const
{
    return imp()->getValue(value);
}

const wchar_t *KtDbField::getFormat() const
{
    return imp()->getFormat();
}

Tavo::ErrorStatus KtDbField::getFormat(wchar_t *&format) const
{
    return imp()->getFormat(format);
}

Tavo::ErrorStatus KtDbField::setFormat(const wchar_t *format)
{
    return imp()->setFormat(format);
}

Tavo::ErrorStatus KtDbField::getData(const wchar_t *key, KtValue *value) const
{
    return imp()->getData(key, value);
}

Tavo::ErrorStatus KtDbField::setData(const wchar_t *key, const KtValue *value)
{
    return imp()->setData(key, value);
}

Tavo::ErrorStatus KtDbField::setData(const wchar_t *key, const KtValue *value, bool)
{
    (void)imp()->assertWriteEnabled(true, true);
    return imp()->setData(key, value);
}

bool KtDbField::hasHyperlink() const
{
    return imp()->hasHyperlink();
}

Tavo::ErrorStatus KtDbField::getHyperlink(KtHyperlink &hyperlink) const
{
    return imp()->getHyperlink(hyperlink);
}

Tavo::ErrorStatus KtDbField::getHyperlink(wchar_t **name, wchar_t **description,
                                          wchar_t **subLocation, wchar_t **displayString,
                                          std::int32_t *flags) const
{
    return imp()->getHyperlink(name, description, subLocation, displayString, flags);
}

Tavo::ErrorStatus KtDbField::setHyperlink(const KtHyperlink &hyperlink)
{
    return imp()->setHyperlink(hyperlink.url.kwszPtr(), hyperlink.description.kwszPtr(),
                               hyperlink.subLocation.kwszPtr(), nullptr);
}

Tavo::ErrorStatus KtDbField::setHyperlink(const wchar_t *name, const wchar_t *description,
                                          const wchar_t *subLocation)
{
    return imp()->setHyperlink(name, description, subLocation, nullptr);
}

Tavo::ErrorStatus KtDbField::setHyperlink(const wchar_t *name, const wchar_t *description,
                                          const wchar_t *subLocation, std::int32_t flags)
{
    // Passing the address lets the implementation tell a given value, 0 included, from the
    // overloads that pass null and leave the flags of the new link alone.
    return imp()->setHyperlink(name, description, subLocation, &flags);
}

Tavo::ErrorStatus KtDbField::removeHyperlink()
{
    return imp()->removeHyperlink();
}

Tavo::ErrorStatus KtDbField::setInObject(KtDbObject *object, const wchar_t *propName)
{
    return imp()->setInObject(object, propName);
}

Tavo::ErrorStatus KtDbField::postInDatabase(KtDbDatabase *db)
{
    return imp()->postInDatabase(db);
}

Tavo::ErrorStatus KtDbField::evaluate(int context, KtDbDatabase *db, int *visited, int *evaluated)
{
    return imp()->evaluate(context, db, visited, evaluated);
}

Tavo::ErrorStatus KtDbField::convertToTextField()
{
    return imp()->convertToTextField();
}

// ---- The implementation -------------------------------------------------------------------------

KtDbFieldImp::KtDbFieldImp(KtDbObject *facade) : KtDbImpObject(facade) {}

KtDbFieldImp::~KtDbFieldImp() = default;

KtDbField *KtDbFieldImp::field() const
{
    return static_cast<KtDbField *>(facade());
}

KtValue::DataType KtDbFieldImp::dataType() const
{
    assertReadEnabled();
    return m_value.dataType();
}

int KtDbFieldImp::evaluationStatus(int *, wchar_t **) const
{
    // The error code and message stay with the field: no caller reads them through here.
    assertReadEnabled();
    return m_evaluationStatus;
}

Tavo::ErrorStatus KtDbFieldImp::setEvaluationOption(int option)
{
    (void)assertWriteEnabled(true, true);
    // The range test comes before the assignment, so a refused option, 64 for example, leaves the
    // earlier one in force.
    if (option > 63)
        return Tavo::eNotApplicable;
    m_evaluationOption = option;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbFieldImp::setFilingOption(int option)
{
    (void)assertWriteEnabled(true, true);
    if (option > 1)
        return Tavo::eNotApplicable;
    m_filingOption = option;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbFieldImp::setEvaluatorId(const wchar_t *evaluatorId)
{
    (void)assertWriteEnabled(true, true);
    // Null is stored as the empty text, so later compare() calls need no null test.
    m_evaluatorId = evaluatorId ? evaluatorId : L"";
    return Tavo::eOk;
}

// Needs both the text evaluator and at least one child. A field with that evaluator and no
// children answers false here, although fieldCodeText() treats it as text because it looks at the
// evaluator alone.
bool KtDbFieldImp::isTextField() const
{
    assertReadEnabled();
    return m_evaluatorId.compare(kTextFieldEvaluatorId) == 0 && !m_childFields.isEmpty();
}

// Opens the child at a zero-based index in the given mode. With three children the indexes 0 to 2
// are accepted, and 3 or -1 gives eOutOfRange. After eOk the child is open and the caller closes
// it.
Tavo::ErrorStatus KtDbFieldImp::getChild(int index, KtDbField *&child, KtDb::OpenMode mode)
{
    assertReadEnabled();
    if (index < 0 || index >= m_childFields.length()) {
        child = nullptr;
        return Tavo::eOutOfRange;
    }
    const KtDbObjectId id = m_childFields[index];
    // An erased child is told apart before any open is tried, so the caller gets eWasErased
    // whatever mode was asked for.
    if (id.isErased()) {
        child = nullptr;
        return Tavo::eWasErased;
    }
    KtDbObject *object = nullptr;
    // The class descriptor limits the open to fields, which the unchecked cast below relies on.
    const Tavo::ErrorStatus es = ktdbOpenKtDbObject(object, id, mode, KtDbField::desc());
    child = static_cast<KtDbField *>(object);
    return es;
}

// ---- The value ----------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbFieldImp::getValue(wchar_t *&text) const
{
    assertReadEnabled();
    // Going through fieldCodeText() gives a text field its text with the children filled in, and
    // another field its formatted value, or "----" when there is nothing to show.
    const KtString code = fieldCodeText(KtDbField::kFieldValueText);
    return fldNewCopy(code.kwszPtr(), text);
}

Tavo::ErrorStatus KtDbFieldImp::getValue(KtValue &value) const
{
    assertReadEnabled();
    // A text field has no single cached value to hand out: its value is the text put together from
    // its code and its children. Other fields answer m_value with its own data type.
    if (isTextField()) {
        const KtString text = fieldCodeText(KtDbField::kFieldValueText);
        (void)value.set(text);
        return Tavo::eOk;
    }
    (void)value.set(m_value);
    return Tavo::eOk;
}

const wchar_t *KtDbFieldImp::getFormat()
{
    assertReadEnabled();
    // The format is read from the code only when it is first asked for and none was set. If the
    // code holds no quoted format, m_format stays empty and the search is repeated on the next
    // call. The pointer answered belongs to m_format and must not outlive a change of it.
    if (m_format.isEmpty())
        initFormatString();
    return m_format.kwszPtr();
}

Tavo::ErrorStatus KtDbFieldImp::getFormat(wchar_t *&format)
{
    return fldNewCopy(getFormat(), format);
}

Tavo::ErrorStatus KtDbFieldImp::setFormat(const wchar_t *format)
{
    (void)assertWriteEnabled(true, true);
    m_format = format ? format : L"";
    // The value keeps its own copy of the format in step, because the display text is made by
    // m_value and not from m_format.
    m_value.setFormat(m_format.kwszPtr());
    return Tavo::eOk;
}

// ---- Named data ---------------------------------------------------------------------------------

const KtDbFieldImp::FieldValuePair *KtDbFieldImp::findData(const wchar_t *key) const
{
    // A null key matches nothing, which getData() reports as eKeyNotFound. The search is linear,
    // and a pair found this way must not be held across an append to m_data.
    if (!key)
        return nullptr;
    for (const FieldValuePair &pair : m_data) {
        if (pair.m_key.compare(key) == 0)
            return &pair;
    }
    return nullptr;
}

Tavo::ErrorStatus KtDbFieldImp::getData(const wchar_t *key, KtValue *value) const
{
    assertReadEnabled();
    const FieldValuePair *pair = findData(key);
    if (!pair)
        return Tavo::eKeyNotFound;
    // A null value pointer turns the call into a test of whether the key exists.
    if (value)
        (void)value->set(pair->m_value);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbFieldImp::setData(const wchar_t *key, const KtValue *value)
{
    if (!key)
        return Tavo::eInvalidInput;
    // A null value does not remove the key: it stores an empty KtValue under it, and getData()
    // still answers eOk.
    const KtValue empty;
    const KtValue &given = value ? *value : empty;
    // An existing key is overwritten in place and only an unknown one is appended, which keeps
    // each key unique in m_data. Setting "A", "B" and then "A" again leaves two pairs, in the
    // order A, B.
    for (FieldValuePair &pair : m_data) {
        if (pair.m_key.compare(key) == 0) {
            (void)pair.m_value.set(given);
            return Tavo::eOk;
        }
    }
    FieldValuePair pair;
    pair.m_key = key;
    (void)pair.m_value.set(given);
    m_data.append(pair);
    return Tavo::eOk;
}

// ---- The hyperlink ------------------------------------------------------------------------------

bool KtDbFieldImp::hasHyperlink()
{
    assertReadEnabled();
    // A field in state 0 or 1 is compiled before its hyperlink is looked at. The result of the
    // compile is not used: the protocol is asked either way.
    if (m_state == 0 || m_state == 1)
        (void)compile(database());
    KtDbEntityHyperlinkPE *pe = fldHyperlinkPE(facade());
    // Stays false when the class has no hyperlink protocol, so that case reads as a field without
    // a link.
    bool has = false;
    if (pe)
        (void)pe->hasHyperlink(facade(), has, true);
    return has;
}

Tavo::ErrorStatus KtDbFieldImp::getHyperlink(KtHyperlink &hyperlink)
{
    assertReadEnabled();
    if (m_state == 0 || m_state == 1)
        (void)compile(database());
    KtDbHyperlinkCollection *links = nullptr;
    // The answer when no link is found; hyperlink then keeps what the caller had in it.
    Tavo::ErrorStatus es = Tavo::eKeyNotFound;
    if (const KtDbHyperlink *link = fldFirstHyperlink(facade(), links)) {
        hyperlink.url = link->name();
        hyperlink.description = link->description();
        hyperlink.subLocation = link->subLocation();
        hyperlink.flags = link->flags();
        es = Tavo::eOk;
    }
    // Reached with or without a link. Deleting null does nothing, so no test is needed.
    delete links;
    return es;
}

Tavo::ErrorStatus KtDbFieldImp::getHyperlink(wchar_t **name, wchar_t **description,
                                             wchar_t **subLocation, wchar_t **displayString,
                                             std::int32_t *flags)
{
    assertReadEnabled();
    if (m_state == 0 || m_state == 1)
        (void)compile(database());
    KtDbHyperlinkCollection *links = nullptr;
    Tavo::ErrorStatus es = Tavo::eKeyNotFound;
    if (const KtDbHyperlink *link = fldFirstHyperlink(facade(), links)) {
        es = Tavo::eOk;
        // Each text is optional and is copied only while the earlier copies succeeded. If the
        // third copy fails, the first two strings have already been handed out and are the
        // caller's to release. The flags need no memory and are written whenever a link exists.
        if (name && es == Tavo::eOk)
            es = fldNewCopy(link->name(), *name);
        if (description && es == Tavo::eOk)
            es = fldNewCopy(link->description(), *description);
        if (subLocation && es == Tavo::eOk)
            es = fldNewCopy(link->subLocation(), *subLocation);
        if (displayString && es == Tavo::eOk)
            es = fldNewCopy(link->getDisplayString(), *displayString);
        if (flags)
            *flags = link->flags();
    }
    delete links;
    return es;
}

// Replaces whatever links the field has by one link or by none. It fetches the collection, empties
// it, adds the new link and hands the collection back to the protocol.
Tavo::ErrorStatus KtDbFieldImp::setHyperlink(const wchar_t *name, const wchar_t *description,
                                             const wchar_t *subLocation, const std::int32_t *flags)
{
    (void)assertWriteEnabled(true, true);
    KtDbEntityHyperlinkPE *pe = fldHyperlinkPE(facade());
    if (!pe)
        return Tavo::eNotImplementedYet;
    KtDbHyperlinkCollection *links = nullptr;
    Tavo::ErrorStatus es = pe->getHyperlinkCollection(facade(), links, false, true);
    // No collection means failure even if the protocol reported success, so eOk is turned into an
    // error here.
    if (!links)
        return es != Tavo::eOk ? es : Tavo::eOutOfMemory;
    while (links->count() > 0)
        links->removeTail();
    // Without a name the collection stays empty, and storing the empty collection is what takes
    // the hyperlink away. removeHyperlink() relies on this by passing nulls.
    if (name && *name)
        links->addHead(name, description, subLocation);
    // The count is tested again because a call without a name has no first item to carry the
    // flags.
    if (flags && links->count() > 0)
        links->item(0)->setFlags(*flags);
    es = pe->setHyperlinkCollection(facade(), links);
    delete links;
    return es;
}

Tavo::ErrorStatus KtDbFieldImp::removeHyperlink()
{
    return setHyperlink(nullptr, nullptr, nullptr, nullptr);
}

// ---- Placing the field --------------------------------------------------------------------------

Tavo::ErrorStatus KtDbFieldImp::setInObject(KtDbObject *object, const wchar_t *propName)
{
    (void)assertWriteEnabled(true, true);
    if (!object)
        return Tavo::eNullObjectPointer;
    KtDbDatabase *db = object->database();
    // The object must already belong to a database, because the field is going to join that same
    // one.
    if (!db)
        return Tavo::eNotApplicable;
    // A field without an id is added to the object's database first, so that it has one by the
    // time setField() runs. A field that has an id is not added again. If setField() then fails,
    // the field remains in the database.
    if (objectId().isNull()) {
        const Tavo::ErrorStatus es = db->addKtDbObject(facade());
        if (es != Tavo::eOk)
            return es;
    }
    KtDbObjectId id;
    // What setField answers is what the caller learns: a field that did not reach the object's
    // field dictionary or the field list is no success.
    return object->setField(propName ? propName : L"", field(), id);
}

Tavo::ErrorStatus KtDbFieldImp::postInDatabase(KtDbDatabase *db)
{
    // Tested before db, so a field that already has an id gets eAlreadyInDb even when db is null.
    if (!objectId().isNull())
        return Tavo::eAlreadyInDb;
    if (!db)
        return Tavo::eNoDatabase;
    return db->addKtDbObject(facade());
}

bool KtDbFieldImp::isLiveObjectIdOf(KtDbDatabase *db, std::uint64_t value)
{
    // Zero is refused up front: it would be the null stub, which names no object.
    if (!db || value == 0)
        return false;
    const KtDbImpDatabase *impDb = KtDbSystemInternals::getImpDatabase(db);
    const KtDbHandleTable *table = impDb ? impDb->handleTable() : nullptr;
    // The handle table compares the address with its pages before it reads a stub, so a number
    // from any text can be asked about.
    return table && table->isLiveStub(reinterpret_cast<const void *>(value));
}

// ---- Erasing what the field refers to -----------------------------------------------------------

Tavo::ErrorStatus KtDbFieldImp::eraseObjects(const IdArray &ids)
{
    // Keeps the first failure and goes on with the rest. With three ids of which the second does
    // not open, the first and third are erased and the second's status is answered.
    Tavo::ErrorStatus first = Tavo::eOk;
    for (const KtDbObjectId &id : ids) {
        // Null and already erased ids count as done, so running the erase twice is no error.
        if (id.isNull() || id.isErased())
            continue;
        KtDbObject *object = nullptr;
        Tavo::ErrorStatus es = ktdbOpenKtDbObject(object, id, KtDb::kForWrite);
        if (es == Tavo::eOk) {
            // The object is closed whether or not the erase succeeded, and the status of the erase
            // is the one kept.
            es = object->erase(true);
            (void)object->close();
        }
        if (first == Tavo::eOk)
            first = es;
    }
    return first;
}

Tavo::ErrorStatus KtDbFieldImp::eraseChildFields()
{
    (void)assertWriteEnabled(true, true);
    // The ids stay in m_childFields after this, so the indexes in the code keep their meaning and
    // getChild() answers eWasErased for them.
    return eraseObjects(m_childFields);
}

Tavo::ErrorStatus KtDbFieldImp::eraseObjectsInFieldCode()
{
    (void)assertWriteEnabled(true, true);
    return eraseObjects(m_codeObjects);
}

// ---- The hyperlink of a field for callers outside ------------------------------------------------

Tavo::ErrorStatus ktdbGetHyperlink(const KtDbField *field, wchar_t **name, wchar_t **description,
                                   wchar_t **subLocation, wchar_t **displayString, long *flags)
{
    if (!field)
        return Tavo::eInetNotImplemented;
    // The getter writes a 32-bit integer while callers pass a long, so the flags go through a
    // local. The caller's variable is touched only on success.
    std::int32_t linkFlags = 0;
    const Tavo::ErrorStatus es =
            field->getHyperlink(name, description, subLocation, displayString, &linkFlags);
    if (es == Tavo::eOk && flags)
        *flags = linkFlags;
    return es;
}
