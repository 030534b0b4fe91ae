// The transformation kept for a proxy entity, and the two wrapper classes.

#include "KtDbProxyEntityData.h"

#include "KtDbDictionary.h"
#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtDbEntity.h"
#include "KtDbImpObject.h"
#include "KtDbProxyConversion.h"
#include "KtDbProxyEntity.h"
#include "KtDbProxyEntityWrapper.h"
#include "KtDbProxyObjectWrapper.h"
#include "KtDbSystemInternals.h"
#include "KtRxClass.h"
#include "TavoResBuf.h"

namespace {

// The implementation of KtDbProxyEntityData: the common fields and one matrix.
class KtDbProxyEntityDataImp : public KtDbImpObject
{
public:
    explicit KtDbProxyEntityDataImp(KtDbObject *facade) : KtDbImpObject(facade) {}

    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override
    {
        Tavo::ErrorStatus es = KtDbImpObject::dwgInFields(filer);
        if (es != Tavo::eOk)
            return es;
        // The sixteen doubles are filed row by row, in the order dwgOutFields writes them: i = 6
        // fills entry[1][2]. The first failed read ends the loop, and the elements after it keep
        // their former values.
        for (int i = 0; i < 16 && es == Tavo::eOk; ++i)
            es = filer->readDouble(&m_matrix.entry[i / 4][i % 4]);
        return es;
    }

    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override
    {
        Tavo::ErrorStatus es = KtDbImpObject::dwgOutFields(filer);
        for (int i = 0; i < 16 && es == Tavo::eOk; ++i)
            es = filer->writeDouble(m_matrix.entry[i / 4][i % 4]);
        return es;
    }

    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override
    {
        const Tavo::ErrorStatus es = KtDbImpObject::dxfInFields(filer);
        if (es != Tavo::eOk)
            return es;
        // Without this marker only the common fields were present: the matrix stays as it was, and
        // that is no error.
        if (!filer->atSubclassData(L"AcDbProxyEntityData"))
            return Tavo::eOk;
        resbuf rb{};
        while (filer->readResBuf(&rb) == Tavo::eOk) {
            if (rb.restype < 41 || rb.restype > 56) {
                (void)filer->pushBackItem();
                return Tavo::eInvalidDxfCode;
            }
            // The group code alone picks the element, so the groups may come in any order: 47
            // gives i = 6, entry[1][2]. An element whose group is absent keeps its former value.
            const int i = rb.restype - 41;
            m_matrix.entry[i / 4][i % 4] = rb.resval.rreal;
        }
        // The loop ends on whatever stops readResBuf, so the filer's status has to tell a normal
        // end from a failure.
        return filer->filerStatus();
    }

    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override
    {
        Tavo::ErrorStatus es = KtDbImpObject::dxfOutFields(filer);
        if (es == Tavo::eOk)
            es = filer->writeString(100, L"AcDbProxyEntityData");
        // Codes run from 41 to 56, the range dxfInFields accepts. Changing one side alone would
        // make written data unreadable.
        for (int i = 0; i < 16 && es == Tavo::eOk; ++i)
            es = filer->writeDouble(static_cast<short>(41 + i), m_matrix.entry[i / 4][i % 4]);
        return es;
    }

    KtGeMatrix3d m_matrix;
};

// The cast is unchecked: it holds only for an object whose implementation was set by the
// KtDbProxyEntityData constructor. Dropping const lets the const and non-const methods share this
// helper.
KtDbProxyEntityDataImp *pedImp(const KtDbObject *object)
{
    return static_cast<KtDbProxyEntityDataImp *>(
            const_cast<KtDbImpObject *>(KtDbSystemInternals::getImpObject(object)));
}

KtRxObject *makeKtDbProxyEntityData()
{
    return new KtDbProxyEntityData;
}

KtRxObject *makeKtDbProxyEntityWrapper()
{
    return new KtDbProxyEntityWrapper;
}

KtRxObject *makeKtDbProxyObjectWrapper()
{
    return new KtDbProxyObjectWrapper;
}

} // namespace

KTRX_DEFINE_CLASS(KtDbProxyEntityData, KtDbObject, L"AcDbProxyEntityData", L"AcDbObject", 20, 0, 0,
                  makeKtDbProxyEntityData, L"ACDB_PROXY_ENTITY_DATA", L"VuzoduDED Classes")
KTRX_DEFINE_CLASS(KtDbProxyEntityWrapper, KtDbEntity, L"AcDbProxyEntityWrapper", L"AcDbEntity", 23,
                  3, 0, makeKtDbProxyEntityWrapper, L"ACAD_PROXY_ENTITY_WRAPPER",
                  L"VuzoduDED Classes")
KTRX_DEFINE_CLASS(KtDbProxyObjectWrapper, KtDbObject, L"AcDbProxyObjectWrapper", L"AcDbObject", 23,
                  3, 0, makeKtDbProxyObjectWrapper, L"ACAD_PROXY_OBJECT_WRAPPER",
                  L"VuzoduDED Classes")

KtDbProxyEntityData::KtDbProxyEntityData() : KtDbObject(static_cast<KtDbSystemInternals *>(nullptr))
{
    // The base gets a null pointer, so the implementation is set here. It must be in place before
    // any other method runs, since they reach the matrix and the filing through pedImp.
    KtDbSystemInternals::setImpObject(this, new KtDbProxyEntityDataImp(this));
}

KtDbProxyEntityData::~KtDbProxyEntityData() = default;

KtGeMatrix3d KtDbProxyEntityData::getMatrix() const
{
    assertReadEnabled();
    return pedImp(this)->m_matrix;
}

Tavo::ErrorStatus KtDbProxyEntityData::setMatrix(const KtGeMatrix3d &matrix)
{
    // The matrix changes only once write access is granted; otherwise the caller gets the
    // refusal's status.
    const Tavo::ErrorStatus es = pedImp(this)->assertWriteEnabled(true, true);
    if (es == Tavo::eOk)
        pedImp(this)->m_matrix = matrix;
    return es;
}

Tavo::ErrorStatus KtDbProxyEntityData::dwgInFields(KtDbDwgFiler *filer)
{
    return pedImp(this)->dwgInFields(filer);
}

Tavo::ErrorStatus KtDbProxyEntityData::dwgOutFields(KtDbDwgFiler *filer) const
{
    return pedImp(this)->dwgOutFields(filer);
}

Tavo::ErrorStatus KtDbProxyEntityData::dxfInFields(KtDbDxfFiler *filer)
{
    return pedImp(this)->dxfInFields(filer);
}

Tavo::ErrorStatus KtDbProxyEntityData::dxfOutFields(KtDbDxfFiler *filer) const
{
    return pedImp(this)->dxfOutFields(filer);
}

Tavo::ErrorStatus KtDbProxyEntityData::applyTo(KtDbEntity *entity)
{
    // A null entity or one that is still a proxy is left alone with eOk, so the kept matrix stays
    // in its dictionary for a later call.
    if (!entity || KtDbProxyEntity::cast(entity))
        return Tavo::eOk;
    const KtDbObjectId dictId = entity->extensionDictionary();
    if (dictId.isNull())
        return Tavo::eOk;
    KtDbObject *opened = nullptr;
    Tavo::ErrorStatus es = ktdbOpenKtDbObject(opened, dictId, KtDb::kForRead);
    if (es != Tavo::eOk)
        return es;
    auto *dict = KtDbDictionary::cast(opened);
    KtDbObject *entry = nullptr;
    // The lookup's status is ignored because entry starts out null: a missing key ends in the
    // branch without data below.
    if (dict)
        (void)dict->getAt(L"ACAD_PROXY_DATA", entry, KtDb::kForWrite);
    (void)opened->close();
    auto *data = KtDbProxyEntityData::cast(entry);
    if (!data) {
        // An entry of another class under this key is closed and left in the dictionary, not
        // erased.
        if (entry)
            (void)entry->close();
        return Tavo::eOk;
    }
    (void)pvDbTransformEntity(entity, data->getMatrix());
    (void)data->erase(true);
    (void)data->close();
    // The entry goes with its object, so that a dictionary holding nothing else can go too.
    if (ktdbOpenKtDbObject(opened, dictId, KtDb::kForWrite) == Tavo::eOk) {
        // The dictionary was closed after the read-only lookup, so it can be reopened for writing.
        // If that fails, removal is skipped but the release below is still tried.
        if (auto *writable = KtDbDictionary::cast(opened))
            (void)writable->remove(L"ACAD_PROXY_DATA");
        (void)opened->close();
    }
    // Only this status reaches the caller; those of the transformation, the erasure and the
    // removal are dropped.
    return entity->releaseExtensionDictionary();
}

Tavo::ErrorStatus KtDbProxyEntityWrapper::dwgInFields(KtDbDwgFiler *)
{
    // Nothing is read before this answer, so the filer stays where it was.
    // KtDbProxyInfo::turnToOriginalObject likewise skips both wrapper classes, which keeps their
    // records as placeholders.
    return Tavo::eMakeMeProxy;
}

Tavo::ErrorStatus KtDbProxyObjectWrapper::dwgInFields(KtDbDwgFiler *)
{
    return Tavo::eMakeMeProxy;
}
