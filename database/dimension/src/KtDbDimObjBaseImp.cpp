// The objects that carry dimension variables: their overrides in the "ACAD" extended data, the
// lookup of an effective value and the audit of their style reference.

#include "KtDbDimObjBaseImp.h"

#include "KtDbAuditInfo.h"
#include "KtDbCurve.h"
#include "KtDbDatabase.h"
#include "KtDbDimStyleInfo.h"
#include "KtDbDimStyleTableRecord.h"
#include "KtDbDimStyleTableRecordImp.h"
#include "KtDbDimVarAccess.h"
#include "KtDbDwgFiler.h"
#include "KtDbEntity.h"
#include "KtDbFilerController.h"
#include "KtDbHandle.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbSymbolTableRecord.h"
#include "KtDbSystemInternals.h"
#include "KtDmUtil.h"
#include "TavoMemory.h"
#include "TavoResBuf.h"

#include <cwchar>

namespace {
bool isText(const resbuf *rb, const wchar_t *text)
{
    return rb->resval.rstring != nullptr && std::wcscmp(rb->resval.rstring, text) == 0;
}

bool isCloseBrace(const resbuf *rb)
{
    return rb->restype == 1002 && isText(rb, L"}");
}

/// The walk over the pairs behind the "{": the 1070 item of code, or null.
resbuf *walkOverrides(resbuf *brace, int code)
{
    if (brace == nullptr)
        return nullptr;
    for (resbuf *item = brace->rbnext; item != nullptr; item = item->rbnext->rbnext) {
        if (item->rbnext == nullptr || isCloseBrace(item) || item->restype != 1070)
            return nullptr;
        if (item->resval.rint == code)
            return item;
    }
    return nullptr;
}

/// The value kind of an item: 0 none, 1 16-bit, 2 real, 3 text, 4 entity name, 5 32-bit.
int valueKind(const resbuf *rb)
{
    if (rb == nullptr)
        return 0;
    if (rb->restype == 1005)
        return 3;
    switch (GetResvalTypeFromDxftype(rb->restype)) {
    case RB_SHORT:
        return 1;
    case RB_REAL:
    case RB_ANGLE:
    case RB_ORIENT:
        return 2;
    case RB_STRING:
        return 3;
    case RB_ENAME:
        return 4;
    case RB_LONG:
        return 5;
    default:
        return 0;
    }
}

KtDbDatabase *styleDatabase(const KtDbObjectId &styleId, const KtDbObject *object)
{
    if (KtDbDatabase *db = styleId.database())
        return db;
    return object ? object->database() : nullptr;
}

resbuf *newTextItem(int type, const wchar_t *text)
{
    resbuf *rb = ktutNewRb(type);
    if (rb != nullptr && text != nullptr && *text != L'\0')
        (void)ktutNewString(text, rb->resval.rstring);
    return rb;
}

/// Hands value to setDimVar, freeing it when the object refused it.
Tavo::ErrorStatus storeOverride(KtDbObject *object, int code, resbuf *value)
{
    if (value == nullptr)
        return Tavo::eOutOfMemory;
    if (!setDimVar(object, code, value)) {
        (void)ktutRelRb(value);
        return object && !object->isWriteEnabled() ? Tavo::eNotOpenForWrite : Tavo::eInvalidInput;
    }
    return Tavo::eOk;
}

resbuf *idItem(const KtDbObjectId &id)
{
    resbuf *rb = ktutNewRb(1005);
    if (rb == nullptr || id.isNull())
        return rb;
    wchar_t buffer[512] = {};
    id.handle().getIntoAsciiBuffer(buffer);
    if (buffer[0] != L'\0')
        (void)ktutNewString(buffer, rb->resval.rstring);
    return rb;
}
} // namespace

resbuf *findDimOverride(resbuf *brace, int code)
{
    resbuf *item = walkOverrides(brace, code);
    return item ? item->rbnext : nullptr;
}

resbuf *findDimOverrideEx(resbuf *brace, int code)
{
    return walkOverrides(brace, code);
}

resbuf *getVarFromDbDimention(const KtDbObject *object, int code)
{
    if (object == nullptr)
        return nullptr;
    resbuf *data = object->xData(L"ACAD");
    if (data == nullptr)
        return nullptr;
    resbuf *copy = nullptr;
    if (resbuf *value = findDimOverride(findDimOverrides(data), code)) {
        copy = ktutNewRb(value->restype);
        if (copy != nullptr)
            (void)ktutCopyResBuf(*value, *copy);
    }
    (void)ktutRelRb(data);
    return copy;
}

resbuf *getDimVar(KtDbObjectId styleId, int code, const KtDbObject *object)
{
    if (resbuf *value = getVarFromDbDimention(object, code))
        return value;
    KtDbDimStyleTableRecord *style = nullptr;
    if (ktdbOpenObjectAs(styleId, style, KtDb::kForRead) != Tavo::eOk) {
        KtDbDatabase *db = object ? object->database() : nullptr;
        KtDbObjectId standard;
        if (db == nullptr || db->getDimStyleStandardId(standard) != Tavo::eOk
            || ktdbOpenObjectAs(standard, style, KtDb::kForRead) != Tavo::eOk)
            return nullptr;
    }
    const auto *imp = static_cast<const KtDbDimStyleTableRecordImp *>(
            KtDbSystemInternals::getImpObject(style));
    resbuf *value = imp ? imp->getByDxfCode(code) : nullptr;
    (void)style->close();
    return value;
}

bool setDimVar(KtDbObject *object, int code, resbuf *value)
{
    if (object == nullptr || value == nullptr)
        return false;
    value->rbnext = nullptr;
    resbuf *data = object->xData(L"ACAD");
    resbuf *brace = findDimOverrides(data);
    resbuf *replaced = nullptr; // the old value, put aside until setXData answered
    resbuf *codeItem = nullptr;
    resbuf *ownGroup = nullptr; // the group made here when the data had none
    if (brace != nullptr) {
        codeItem = findDimOverrideEx(brace, code);
        if (codeItem != nullptr) {
            replaced = codeItem->rbnext;
            value->rbnext = replaced->rbnext;
            codeItem->rbnext = value;
            replaced->rbnext = nullptr;
        } else {
            codeItem = ktutNewRb(1070);
            if (codeItem == nullptr) {
                (void)ktutRelRb(data);
                return false;
            }
            codeItem->resval.rint = static_cast<short>(code);
            codeItem->rbnext = value;
            value->rbnext = brace->rbnext;
            brace->rbnext = codeItem;
        }
    } else {
        // The other "ACAD" data of the object stays; the group goes after it.
        resbuf *close = ktutBuildList(1002, L"}", RB_NONE);
        ownGroup =
                ktutBuildList(1000, L"DSTYLE", 1002, L"{", 1070, static_cast<short>(code), RB_NONE);
        if (close == nullptr || ownGroup == nullptr) {
            (void)ktutRelRb(close);
            (void)ktutRelRb(ownGroup);
            (void)ktutRelRb(data);
            return false;
        }
        codeItem = ownGroup->rbnext->rbnext;
        codeItem->rbnext = value;
        value->rbnext = close;
        if (data == nullptr) {
            data = ktutBuildList(1001, L"ACAD", RB_NONE);
            if (data == nullptr) {
                (void)ktutRelRb(ownGroup);
                return false;
            }
        }
        ktutLastResBuf(data)->rbnext = ownGroup;
    }

    const Tavo::ErrorStatus es = object->setXData(data);
    if (es != Tavo::eOk) {
        // The value goes back to the caller: unlink it before the chain is freed.
        resbuf *after = value->rbnext;
        if (replaced != nullptr) {
            replaced->rbnext = after;
            codeItem->rbnext = replaced;
        } else {
            codeItem->rbnext = after;
        }
        value->rbnext = nullptr;
        (void)ktutRelRb(data);
        return false;
    }
    (void)ktutRelRb(replaced);
    (void)ktutRelRb(data);
    return true;
}

void removeDimVar(KtDbObject *object, int code)
{
    if (object == nullptr)
        return;
    resbuf *data = object->xData(L"ACAD");
    resbuf *brace = findDimOverrides(data);
    resbuf *codeItem = findDimOverrideEx(brace, code);
    if (codeItem == nullptr) {
        (void)ktutRelRb(data);
        return;
    }
    resbuf *before = brace;
    while (before->rbnext != codeItem)
        before = before->rbnext;
    resbuf *valueItem = codeItem->rbnext;
    before->rbnext = valueItem->rbnext;
    valueItem->rbnext = nullptr;
    (void)ktutRelRb(codeItem);
    (void)object->setXData(data);
    (void)ktutRelRb(data);
}

resbuf *findDimXdataValue(resbuf *chain, int marker)
{
    if (chain == nullptr)
        return nullptr;
    for (resbuf *item = chain->rbnext; item != nullptr && item->rbnext != nullptr;
         item = item->rbnext->rbnext) {
        if (valueKind(item) == 1 && item->resval.rint == marker)
            return item->rbnext;
    }
    return nullptr;
}

KtDbObjectId dimVarToId(const resbuf *value, KtDbDatabase *db)
{
    KtDbObjectId id;
    if (value == nullptr)
        return id;
    if (value->restype == 330 || value->restype == 340) {
        (void)ktdbGetObjectId(id, value->resval.rlname);
        return id;
    }
    if (value->restype != 1005 || value->resval.rstring == nullptr
        || value->resval.rstring[0] == L'\0' || db == nullptr)
        return id;
    if (db->getKtDbObjectId(id, false, KtDbHandle(value->resval.rstring)) != Tavo::eOk)
        id = KtDbObjectId();
    return id;
}

// ---- The template --------------------------------------------------------------------------

template <class Base, class Facade>
KtDbDimObjBaseImp<Base, Facade>::KtDbDimObjBaseImp(KtDbObject *facade) : Base(facade)
{}

template <class Base, class Facade> KtDbDimObjBaseImp<Base, Facade>::~KtDbDimObjBaseImp() = default;

template <class Base, class Facade>
int KtDbDimObjBaseImp<Base, Facade>::dimVarInt(int code, int fallback) const
{
    this->assertReadEnabled();
    resbuf *value = getDimVar(m_dimStyleId, code, this->facade());
    int result = fallback;
    switch (valueKind(value)) {
    case 1:
        result = value->resval.rint;
        break;
    case 5:
        result = value->resval.rlong;
        break;
    default:
        break;
    }
    (void)ktutRelRb(value);
    return result;
}

template <class Base, class Facade>
bool KtDbDimObjBaseImp<Base, Facade>::dimVarBool(int code, bool fallback) const
{
    return dimVarInt(code, fallback ? 1 : 0) != 0;
}

template <class Base, class Facade>
double KtDbDimObjBaseImp<Base, Facade>::dimVarDouble(int code, double fallback) const
{
    this->assertReadEnabled();
    resbuf *value = getDimVar(m_dimStyleId, code, this->facade());
    const double result = valueKind(value) == 2 ? value->resval.rreal : fallback;
    (void)ktutRelRb(value);
    return result;
}

template <class Base, class Facade>
Tavo::ErrorStatus KtDbDimObjBaseImp<Base, Facade>::setDimVarInt(int code, int value)
{
    resbuf *rb = ktutNewRb(1070);
    if (rb != nullptr)
        rb->resval.rint = static_cast<short>(value);
    return storeOverride(this->facade(), code, rb);
}

template <class Base, class Facade>
Tavo::ErrorStatus KtDbDimObjBaseImp<Base, Facade>::setDimVarDouble(int code, double value)
{
    resbuf *rb = ktutNewRb(1040);
    if (rb != nullptr)
        rb->resval.rreal = value;
    return storeOverride(this->facade(), code, rb);
}

template <class Base, class Facade>
Tavo::ErrorStatus KtDbDimObjBaseImp<Base, Facade>::setArrowByName(int code, const wchar_t *name)
{
    KtDbObjectId id;
    const Tavo::ErrorStatus es = KtDmUtil::getArrowId(name, id, this->database());
    if (es != Tavo::eOk)
        return es;
    return storeOverride(this->facade(), code, idItem(id));
}

namespace {
template <class Imp> const wchar_t *textVar(const Imp *imp, int code, KtString &cache)
{
    imp->assertReadEnabled();
    resbuf *value = getDimVar(imp->dimStyleId(), code, imp->facade());
    cache = valueKind(value) == 3 && value->restype != 1005 && value->resval.rstring
                    ? KtString(value->resval.rstring)
                    : KtString();
    (void)ktutRelRb(value);
    return cache.kwszPtr();
}

template <class Imp> KtCmColor colorVar(const Imp *imp, int code)
{
    imp->assertReadEnabled();
    resbuf *value = getDimVar(imp->dimStyleId(), code, imp->facade());
    KtCmColor color;
    if (valueKind(value) == 1)
        (void)color.setColorIndex(value->resval.rint);
    else
        (void)color.setColorMethod(KtCmEntityColor::kByBlock);
    (void)ktutRelRb(value);
    return color;
}

template <class Imp> KtDbObjectId idVar(const Imp *imp, int code)
{
    imp->assertReadEnabled();
    resbuf *value = getDimVar(imp->dimStyleId(), code, imp->facade());
    const KtDbObjectId id = dimVarToId(value, styleDatabase(imp->dimStyleId(), imp->facade()));
    (void)ktutRelRb(value);
    return id;
}

Tavo::ErrorStatus setTextVar(KtDbObject *object, int code, const wchar_t *text)
{
    return storeOverride(object, code, newTextItem(1000, text));
}

Tavo::ErrorStatus setColorVar(KtDbObject *object, int code, const KtCmColor &color)
{
    resbuf *rb = ktutNewRb(1070);
    if (rb != nullptr)
        rb->resval.rint = color.colorIndex();
    return storeOverride(object, code, rb);
}
} // namespace

#define PV_DIMOBJ_TEXT(getter, setter, code, cache)                                                \
    template <class Base, class Facade>                                                            \
    const wchar_t *KtDbDimObjBaseImp<Base, Facade>::getter() const                                 \
    {                                                                                              \
        return textVar(this, code, cache);                                                         \
    }                                                                                              \
    template <class Base, class Facade>                                                            \
    Tavo::ErrorStatus KtDbDimObjBaseImp<Base, Facade>::setter(const wchar_t *value)                \
    {                                                                                              \
        return setTextVar(this->facade(), code, value);                                            \
    }

PV_DIMOBJ_TEXT(dimapost, setDimapost, 4, m_dimapostCache)
PV_DIMOBJ_TEXT(dimpost, setDimpost, 3, m_dimpostCache)
PV_DIMOBJ_TEXT(dimmzs, setDimmzs, 298, m_dimmzsCache)
PV_DIMOBJ_TEXT(dimaltmzs, setDimaltmzs, 296, m_dimaltmzsCache)

#define PV_DIMOBJ_COLOR(getter, setter, code)                                                      \
    template <class Base, class Facade> KtCmColor KtDbDimObjBaseImp<Base, Facade>::getter() const  \
    {                                                                                              \
        return colorVar(this, code);                                                               \
    }                                                                                              \
    template <class Base, class Facade>                                                            \
    Tavo::ErrorStatus KtDbDimObjBaseImp<Base, Facade>::setter(const KtCmColor &value)              \
    {                                                                                              \
        return setColorVar(this->facade(), code, value);                                           \
    }

PV_DIMOBJ_COLOR(dimclrd, setDimclrd, 176)
PV_DIMOBJ_COLOR(dimclre, setDimclre, 177)
PV_DIMOBJ_COLOR(dimclrt, setDimclrt, 178)
PV_DIMOBJ_COLOR(dimtfillclr, setDimtfillclr, 70)

#define PV_DIMOBJ_ID(getter, setter, code)                                                         \
    template <class Base, class Facade>                                                            \
    KtDbObjectId KtDbDimObjBaseImp<Base, Facade>::getter() const                                   \
    {                                                                                              \
        return idVar(this, code);                                                                  \
    }                                                                                              \
    template <class Base, class Facade>                                                            \
    Tavo::ErrorStatus KtDbDimObjBaseImp<Base, Facade>::setter(const KtDbObjectId &value)           \
    {                                                                                              \
        return storeOverride(this->facade(), code, idItem(value));                                 \
    }

PV_DIMOBJ_ID(dimblk, setDimblk, 342)
PV_DIMOBJ_ID(dimblk1, setDimblk1, 343)
PV_DIMOBJ_ID(dimblk2, setDimblk2, 344)
PV_DIMOBJ_ID(dimldrblk, setDimldrblk, 341)
PV_DIMOBJ_ID(dimltex1, setDimltex1, 346)
PV_DIMOBJ_ID(dimltex2, setDimltex2, 347)
PV_DIMOBJ_ID(dimltype, setDimltype, 345)
PV_DIMOBJ_ID(dimtxsty, setDimtxsty, 340)

#undef PV_DIMOBJ_TEXT
#undef PV_DIMOBJ_COLOR
#undef PV_DIMOBJ_ID

template <class Base, class Facade>
Tavo::ErrorStatus KtDbDimObjBaseImp<Base, Facade>::setXData(const resbuf *xdata, bool internal)
{
    // An override written into an object open for read only would change what others read.
    if (!this->objectId().isNull()
        && (this->state() & (KtDbImpObject::kOpenForWrite | KtDbImpObject::kOpenForUndo)) == 0)
        return Tavo::eNotOpenForWrite;
    const Tavo::ErrorStatus open = this->assertWriteEnabled(true, true);
    if (open != Tavo::eOk)
        return open;
    this->markGraphicsModified();
    return Base::setXData(xdata, internal);
}

template <class Base, class Facade> Tavo::ErrorStatus KtDbDimObjBaseImp<Base, Facade>::subClose()
{
    return Base::subClose();
}

template <class Base, class Facade>
Tavo::ErrorStatus KtDbDimObjBaseImp<Base, Facade>::audit(KtDbAuditInfo *auditInfo)
{
    Tavo::ErrorStatus result = Base::audit(auditInfo);
    if (result == Tavo::eUnrecoverableErrors || auditInfo == nullptr)
        return result;

    Tavo::ErrorStatus own = Tavo::eOk;
    KtDbDimStyleTableRecord *style = nullptr;
    if (ktdbOpenObjectAs(m_dimStyleId, style, KtDb::kForRead) == Tavo::eOk) {
        (void)style->close();
    } else {
        KtDbDatabase *db = this->database();
        KtDbObjectId standardId;
        KtString standardName;
        bool haveStandard = false;
        KtDbDimStyleTableRecord *standard = nullptr;
        if (db != nullptr && db->getDimStyleStandardId(standardId) == Tavo::eOk
            && ktdbOpenObjectAs(standardId, standard, KtDb::kForRead) == Tavo::eOk) {
            const wchar_t *name = nullptr;
            if (standard->getName(name) == Tavo::eOk && name != nullptr)
                standardName = name;
            (void)standard->close();
            haveStandard = true;
        }
        wchar_t handle[32] = L"0";
        if (!m_dimStyleId.isNull())
            m_dimStyleId.handle().getIntoAsciiBuffer(handle);
        const KtString value = KtString(L"Dimension Style (").concat(handle).concat(L")");
        auditInfo->errorsFound(1);
        auditInfo->printError(this->facade(), value.kwszPtr(), L"Invalid", standardName.kwszPtr());
        if (auditInfo->fixErrors() && haveStandard) {
            const bool wasWritable = this->isWriteEnabled();
            if (wasWritable || this->upgradeOpen(true) == Tavo::eOk) {
                (void)this->assertWriteEnabled(true, true);
                m_dimStyleId = standardId;
                if (!wasWritable)
                    (void)this->downgradeOpen();
            }
            auditInfo->errorsFixed(1);
            own = Tavo::eFixedAllErrors;
        } else {
            own = Tavo::eLeftErrorsUnfixed;
        }
    }
    if (own > result)
        result = own;
    const Tavo::ErrorStatus overrides =
            KtDbDimStyleInfo::auditDimOverrides(auditInfo, this->facade());
    return overrides > result ? overrides : result;
}

template <class Base, class Facade>
void KtDbDimObjBaseImp<Base, Facade>::processOverrideReferences(KtDbDwgFiler *filer,
                                                                const KtDbObject *object,
                                                                int firstCode, int lastCode)
{
    if (filer == nullptr || object == nullptr || !filer->usesReferences())
        return;
    resbuf *data = object->xData(L"ACAD");
    if (data == nullptr)
        return;
    (void)ktutRelRb(data);
    KtDbFilerController *controller = filer->controller();
    for (int code = firstCode; code <= lastCode; ++code) {
        resbuf *value = getVarFromDbDimention(object, code);
        const KtDbObjectId id = dimVarToId(value, object->database());
        if (!id.isNull() && controller != nullptr) {
            try {
                controller->addReference(id, KtDb::kHardPointerRef);
            } catch (...) {
                // A reference that cannot be recorded leaves the others to be written.
            }
        }
        (void)ktutRelRb(value);
    }
}

template class KtDbDimObjBaseImp<KtDbEntityImp, KtDbEntity>;
template class KtDbDimObjBaseImp<KtDbCurveImp, KtDbCurve>;
