// Dictionary variables: one named setting kept as text in the variable dictionary, its filing,
// the lookups of the variable dictionary and of one variable, and annotation scales by name.

#include "KtDbDictionaryVar.h"

#include "KtDbAnnotationScale.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbDictionaryVarImp.h"
#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtDbObjectContext.h"
#include "KtDbSystemInternals.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtRxClass.h"
#include "PvHeap.h"
#include "PvRealText.h"
#include "TavoResBuf.h"

#include <cmath>
#include <cwchar>

namespace {

KtRxObject *makeKtDbDictionaryVar()
{
    return new KtDbDictionaryVar;
}

constexpr const wchar_t *kDictVarDictionaryKey = L"AcDbVariableDictionary";
constexpr const wchar_t *kDictVarSubclass = L"DictionaryVariables";

// Coordinates of absolute value 1e100 or more have no text form here.
void dictVarCheckRange(const double *values, int count)
{
    for (int i = 0; i < count; ++i)
        if (!(std::fabs(values[i]) < 1e100))
            throw static_cast<const wchar_t *>(L"OUT OF DOUBLE LIMIT");
}

// The coordinates in six-decimal fixed notation joined by ";".
KtString dictVarRealText(const double *values, int count)
{
    dictVarCheckRange(values, count);
    KtString text;
    for (int i = 0; i < count; ++i) {
        wchar_t *digits = pvDToStr(values[i], 'f', 6, 0);
        if (i > 0)
            text.append(L";");
        if (digits)
            text.append(digits);
        _pvFree(digits);
    }
    return text;
}

// Reads count coordinates as dictVarRealText writes them; the ones read stay in values.
bool dictVarReadReals(const KtString &text, double *values, int count)
{
    if (text.isEmpty())
        return false;
    const wchar_t *at = text.kwszPtr();
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            at = std::wcschr(at, L';');
            if (!at)
                return false;
            ++at;
        }
        wchar_t *end = nullptr;
        const double value = pvStrToD(at, &end);
        if (end == at)
            return false;
        values[i] = value;
        at = end;
    }
    return true;
}

} // namespace

KTRX_DEFINE_CLASS(KtDbDictionaryVar, KtDbObject, L"AcDbDictionaryVar", L"AcDbObject", 20, 0, 0,
                  makeKtDbDictionaryVar, L"DICTIONARYVAR", L"VuzoduDED Classes")

// ---- the object ------------------------------------------------------------------------------

KtDbDictionaryVar::KtDbDictionaryVar() : KtDbObject(static_cast<KtDbSystemInternals *>(nullptr))
{
    KtDbSystemInternals::setImpObject(this, new KtDbDictionaryVarImp(this));
}

KtDbDictionaryVar::KtDbDictionaryVar(KtDbSystemInternals *token) : KtDbObject(token) {}

KtDbDictionaryVar::~KtDbDictionaryVar() = default;

KtDbDictionaryVarImp *KtDbDictionaryVar::imp() const
{
    return static_cast<KtDbDictionaryVarImp *>(
            KtDbSystemInternals::getImpObject(const_cast<KtDbDictionaryVar *>(this)));
}

Tavo::ErrorStatus KtDbDictionaryVar::dwgInFields(KtDbDwgFiler *filer)
{
    return imp()->dwgInFields(filer);
}

Tavo::ErrorStatus KtDbDictionaryVar::dwgOutFields(KtDbDwgFiler *filer) const
{
    return imp()->dwgOutFields(filer);
}

Tavo::ErrorStatus KtDbDictionaryVar::dxfInFields(KtDbDxfFiler *filer)
{
    return imp()->dxfInFields(filer);
}

Tavo::ErrorStatus KtDbDictionaryVar::dxfOutFields(KtDbDxfFiler *filer) const
{
    return imp()->dxfOutFields(filer);
}

short KtDbDictionaryVar::getSchema() const
{
    assertReadEnabled();
    return imp()->schema();
}

void KtDbDictionaryVar::setSchema(short schema)
{
    assertWriteEnabled();
    imp()->setSchema(schema);
}

KtString KtDbDictionaryVar::value() const
{
    assertReadEnabled();
    return imp()->value();
}

bool KtDbDictionaryVar::valueAs(int &value) const
{
    assertReadEnabled();
    const KtString &text = imp()->value();
    if (text.isEmpty())
        return false;
    value = static_cast<int>(std::wcstol(text.kwszPtr(), nullptr, 10));
    return true;
}

bool KtDbDictionaryVar::valueAs(bool &value) const
{
    int number = 0;
    if (!valueAs(number))
        return false;
    value = number != 0;
    return true;
}

bool KtDbDictionaryVar::valueAs(double &value) const
{
    assertReadEnabled();
    const KtString &text = imp()->value();
    if (text.isEmpty())
        return false;
    value = pvStrToD(text.kwszPtr(), nullptr);
    return true;
}

bool KtDbDictionaryVar::valueAs(KtGePoint2d &value) const
{
    assertReadEnabled();
    double xy[2] = {value.x, value.y};
    const bool read = dictVarReadReals(imp()->value(), xy, 2);
    value.set(xy[0], xy[1]);
    return read;
}

bool KtDbDictionaryVar::valueAs(KtGePoint3d &value) const
{
    assertReadEnabled();
    double xyz[3] = {value.x, value.y, value.z};
    const bool read = dictVarReadReals(imp()->value(), xyz, 3);
    value.set(xyz[0], xyz[1], xyz[2]);
    return read;
}

void KtDbDictionaryVar::setValue(const KtString &value)
{
    assertWriteEnabled();
    imp()->setValue(value);
}

void KtDbDictionaryVar::setValue(int value)
{
    assertWriteEnabled();
    KtString text;
    text.format(L"%d", value);
    imp()->setValue(text);
}

void KtDbDictionaryVar::setValue(bool value)
{
    assertWriteEnabled();
    imp()->setValue(KtString(value ? L"1" : L"0"));
}

void KtDbDictionaryVar::setValue(double value)
{
    assertWriteEnabled();
    imp()->setValue(dictVarRealText(&value, 1));
}

void KtDbDictionaryVar::setValue(const KtGePoint2d &value)
{
    assertWriteEnabled();
    const double xy[2] = {value.x, value.y};
    imp()->setValue(dictVarRealText(xy, 2));
}

void KtDbDictionaryVar::setValue(const KtGePoint3d &value)
{
    assertWriteEnabled();
    const double xyz[3] = {value.x, value.y, value.z};
    imp()->setValue(dictVarRealText(xyz, 3));
}

// ---- the implementation ----------------------------------------------------------------------

KtDbDictionaryVarImp::KtDbDictionaryVarImp(KtDbObject *facade) : KtDbImpObject(facade) {}

KtDbDictionaryVarImp::~KtDbDictionaryVarImp() = default;

Tavo::ErrorStatus KtDbDictionaryVarImp::dwgInFields(KtDbDwgFiler *filer)
{
    const Tavo::ErrorStatus es = KtDbImpObject::dwgInFields(filer);
    if (es != Tavo::eOk)
        return es;
    unsigned char schema = 0;
    (void)filer->readUInt8(&schema);
    m_schema = schema;
    (void)filer->readString(m_value);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbDictionaryVarImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    const Tavo::ErrorStatus es = KtDbImpObject::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writeUInt8(static_cast<unsigned char>(m_schema & 0xFF));
    (void)filer->writeString(m_value);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbDictionaryVarImp::dxfInFields(KtDbDxfFiler *filer)
{
    const Tavo::ErrorStatus es = KtDbImpObject::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    if (!filer->atSubclassData(kDictVarSubclass))
        return Tavo::eOk;
    resbuf rb{};
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        if (rb.restype == 1)
            m_value = rb.resval.rstring ? rb.resval.rstring : L"";
        else if (rb.restype == 280)
            m_schema = rb.resval.rint;
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbDictionaryVarImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    const Tavo::ErrorStatus es = KtDbImpObject::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writeString(100, kDictVarSubclass);
    (void)filer->writeInt8(280, static_cast<char>(m_schema));
    (void)filer->writeString(1, m_value);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbDictionaryVarImp::getVariableDictionary(KtDbDatabase *db,
                                                              KtDbDictionary *&dict,
                                                              KtDb::OpenMode mode, bool create)
{
    dict = nullptr;
    if (!db)
        return Tavo::eNullPtr;
    KtDbDictionary *named = nullptr;
    Tavo::ErrorStatus es = db->getNamedObjectsDictionary(named, KtDb::kForRead);
    if (es != Tavo::eOk)
        return es;
    if (!named)
        return Tavo::eOk;
    KtDbObjectId id;
    es = named->getAt(kDictVarDictionaryKey, id);
    if (mode == KtDb::kForWrite && create && es == Tavo::eKeyNotFound) {
        es = named->upgradeOpen();
        if (es == Tavo::eOk) {
            dict = new KtDbDictionary;
            es = named->setAt(kDictVarDictionaryKey, dict, id);
            if (es != Tavo::eOk) {
                delete dict;
                dict = nullptr;
            }
        }
    } else {
        KtDbObject *object = nullptr;
        es = named->getAt(kDictVarDictionaryKey, object, mode);
        if (es == Tavo::eOk) {
            // A damaged drawing may keep another kind of object under the key; it is no
            // variable dictionary and is handed to nobody.
            dict = KtDbDictionary::cast(object);
            if (!dict) {
                if (object)
                    (void)object->close();
                es = Tavo::eNotThatKindOfClass;
            }
        }
    }
    (void)named->close();
    return es;
}

Tavo::ErrorStatus KtDbDictionaryVarImp::getDictVarFromDict(KtDbDictionary *dict,
                                                           const wchar_t *name,
                                                           KtDbDictionaryVar *&var,
                                                           KtDb::OpenMode mode, bool create)
{
    var = nullptr;
    if (!dict || !name)
        return Tavo::eInvalidInput;
    KtDbObject *object = nullptr;
    Tavo::ErrorStatus es = dict->getAt(name, object, mode);
    if (es == Tavo::eOk) {
        var = KtDbDictionaryVar::cast(object);
        if (var)
            return Tavo::eOk;
        if (object)
            (void)object->close();
        return Tavo::eNotThatKindOfClass;
    }
    if (mode != KtDb::kForWrite || !create || es != Tavo::eKeyNotFound)
        return es;
    const bool wasWrite = dict->isWriteEnabled();
    if (!wasWrite) {
        es = dict->upgradeOpen();
        if (es != Tavo::eOk)
            return es;
    }
    var = new KtDbDictionaryVar;
    KtDbObjectId id;
    es = dict->setAt(name, var, id);
    if (es != Tavo::eOk) {
        delete var;
        var = nullptr;
    }
    if (!wasWrite)
        (void)dict->downgradeOpen();
    return es;
}

KtDbAnnotationScale *convertToAnnotationScale(const KtString &name, KtDbDatabase *db)
{
    if (!db)
        return nullptr;
    KtDbDictionary *scales = nullptr;
    if (db->getScaleListDictionary(scales, KtDb::kForRead) != Tavo::eOk || !scales)
        return nullptr;
    ktdbInitializeRuntimeAnnotationCollection(scales->objectId());
    KtDbAnnotationScale *result = nullptr;
    KtDbObjectContextManager *manager = db->objectContextManager();
    KtDbObjectContextCollection *collection =
            manager ? manager->contextCollection(L"ACDB_ANNOTATIONSCALES") : nullptr;
    KtDbObjectContext *context = collection ? collection->getContext(name) : nullptr;
    // The collection owns its contexts: the caller gets a copy of its own.
    if (KtDbAnnotationScale *scale = KtDbAnnotationScale::cast(context)) {
        result = new KtDbAnnotationScale;
        if (result->copyFrom(scale) != Tavo::eOk) {
            delete result;
            result = nullptr;
        }
    }
    (void)scales->close();
    return result;
}
