// The placeholder for an object of a class not loaded.

#include "KtDbUndeadObject.h"

#include "KtDbClassDictionary.h"
#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtDbProxyConversion.h"
#include "KtDbProxyInfo.h"
#include "KtRxClass.h"

namespace {

// Factory named in the class definition below; the caller receives a new, empty placeholder.
KtRxObject *makeKtDbUndeadObject()
{
    return new KtDbUndeadObject;
}

} // namespace

KTRX_DEFINE_CLASS(KtDbUndeadObject, KtDbProxyObject, L"KtDbUndeadObject", L"AcDbProxyObject", 19, 0,
                  0, makeKtDbUndeadObject, L"ACAD_PROXY_OBJECT", L"VuzoduDED Classes")

KtDbUndeadObject::KtDbUndeadObject() : m_pInfo(new KtDbProxyInfo)
{
    // The info must know the object it serves. The two share one lifetime, since the destructor
    // deletes the info.
    m_pInfo->setOwner(this);
}

KtDbUndeadObject::~KtDbUndeadObject()
{
    delete m_pInfo;
}

Tavo::ErrorStatus KtDbUndeadObject::dwgInFields(KtDbDwgFiler *filer)
{
    Tavo::ErrorStatus es = KtDbProxyObject::dwgInFields(filer);
    // The base class reads first and its error ends the call. A memory-copy filer then takes the
    // info through copyIn, a drawing-file filer goes on to dwgInPlaceholder, and a filer of
    // another type stops with the base data alone.
    if (es == Tavo::eOk && KtDbProxyInfo::isMemoryCopyFiler(filer))
        return m_pInfo->copyIn(filer, this);
    if (es != Tavo::eOk || filer->filerType() != KtDb::kFileFiler)
        return es;
    return m_pInfo->dwgInPlaceholder(filer, this);
}

Tavo::ErrorStatus KtDbUndeadObject::dwgOutFields(KtDbDwgFiler *filer) const
{
    const Tavo::ErrorStatus es = KtDbProxyObject::dwgOutFields(filer);
    if (es == Tavo::eOk && KtDbProxyInfo::isMemoryCopyFiler(filer))
        return m_pInfo->copyOut(filer);
    // A reference filer receives just the references the info holds. This test stays ahead of the
    // file-type test below, which lets only drawing-file filers through to the full output.
    if (es == Tavo::eOk && KtDbProxyInfo::isReferenceFiler(filer))
        return m_pInfo->fileReferences(filer);
    if (es != Tavo::eOk || filer->filerType() != KtDb::kFileFiler)
        return es;
    return m_pInfo->dwgOut(filer, this);
}

Tavo::ErrorStatus KtDbUndeadObject::dxfInFields(KtDbDxfFiler *filer)
{
    assertWriteEnabled(true, true);
    Tavo::ErrorStatus es = KtDbProxyObject::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    m_pInfo->setOwner(this);
    if (filer->atSubclassData(KtDbProxyObject::desc()->name())
        || filer->atSubclassData(L"AcDbZombieObject")) {
        es = m_pInfo->dxfIn(filer, this);
    } else {
        // Neither subclass marker matched, so the fields are read as those of an unknown object.
        // Clearing the status and pushing the item back lets that reader start from the item the
        // marker tests looked at.
        filer->resetFilerStatus();
        (void)filer->pushBackItem();
        es = m_pInfo->dxfInUnknownObjectFields(filer);
    }
    if (es != Tavo::eOk)
        return es;
    // Only a file load goes on to turnToOriginalObject; after another kind of filer the data stays
    // in the placeholder.
    if (filer->filerType() != KtDb::kFileFiler)
        return Tavo::eOk;
    return m_pInfo->turnToOriginalObject(this, nullptr);
}

Tavo::ErrorStatus KtDbUndeadObject::dxfOutFields(KtDbDxfFiler *filer) const
{
    const Tavo::ErrorStatus es = KtDbProxyObject::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    return m_pInfo->dxfOut(filer, this);
}

KtDb::DuplicateRecordCloning KtDbUndeadObject::mergeStyle() const
{
    return KtDb::kDrcNotApplicable;
}

Tavo::ErrorStatus KtDbUndeadObject::decomposeForSave(KtDb::KtDbDwgVersion version,
                                                     KtDbObject *&replaceObj,
                                                     KtDbObjectId &replaceId, bool &exchangeXData)
{
    (void)KtDbProxyObject::decomposeForSave(version, replaceObj, replaceId, exchangeXData);
    // Both results are dropped and the caller gets eOk in every case, so a replacement shows only
    // through the reference arguments.
    m_pInfo->setOwner(this);
    (void)m_pInfo->decomposeForSave(version, replaceObj, replaceId, exchangeXData);
    return Tavo::eOk;
}

int KtDbUndeadObject::proxyFlags() const
{
    // Without a class record for the number the answer is 0, the same as for a record with no
    // flags. The three name getters below answer null instead.
    const KtDbProxyClass *record = pvDbProxyRecordOf(this, m_pInfo->originalClassNumber());
    return record ? static_cast<int>(record->m_proxyFlags) : 0;
}

const wchar_t *KtDbUndeadObject::originalClassName() const
{
    const KtDbProxyClass *record = pvDbProxyRecordOf(this, m_pInfo->originalClassNumber());
    return record ? record->m_pClassName : nullptr;
}

const wchar_t *KtDbUndeadObject::originalDxfName() const
{
    const KtDbProxyClass *record = pvDbProxyRecordOf(this, m_pInfo->originalClassNumber());
    return record ? record->m_pDxfName : nullptr;
}

const wchar_t *KtDbUndeadObject::applicationDescription() const
{
    const KtDbProxyClass *record = pvDbProxyRecordOf(this, m_pInfo->originalClassNumber());
    return record ? record->m_pAppName : nullptr;
}

Tavo::ErrorStatus KtDbUndeadObject::getReferences(KtArray<KtDbObjectId> &ids, KtArray<int> &types)
{
    for (const KtDbProxyInfo::Reference &ref : m_pInfo->references()) {
        ids.append(ref.id);
        // Types 0 to 3 become the DXF codes 330, 340, 350 and 360, so type 2 gives 330 + 20 = 350;
        // another type gives 0. The arrays are appended to without being cleared, one entry each
        // per reference, so they grow in step.
        types.append(ref.type >= 0 && ref.type <= 3 ? 330 + 10 * ref.type : 0);
    }
    return Tavo::eOk;
}

unsigned short KtDbUndeadObject::classId4DwgOut(KtDb::KtDbDwgVersion version) const
{
    return pvDbPlaceholderClassNumber(this, *m_pInfo, version);
}

Tavo::ErrorStatus KtDbUndeadObject::composeForLoad(KtDbObject *owner, int fileType,
                                                   KtDb::KtDbDwgVersion version)
{
    (void)m_pInfo->composeForLoad(owner, fileType, version);
    return Tavo::eOk;
}
