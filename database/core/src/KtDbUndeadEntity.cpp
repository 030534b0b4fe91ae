// The placeholder for an entity of a class not loaded.

#include "KtDbUndeadEntity.h"

#include "KtDbClassDictionary.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtDbEntityImp.h"
#include "KtDbFilerController.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpObject.h"
#include "KtDbListOutput.h"
#include "KtDbProxyConversion.h"
#include "KtDbProxyEntityData.h"
#include "KtDbProxyInfo.h"
#include "KtDbSystemInternals.h"
#include "KtGeMatrix3d.h"
#include "KtRxClass.h"
#include "TavoFlatUtil.h"

#include <cstring>
#include <cwchar>
#include <string>

namespace {

KtRxObject *makeKtDbUndeadEntity()
{
    return new KtDbUndeadEntity;
}

} // namespace

KTRX_DEFINE_CLASS(KtDbUndeadEntity, KtDbProxyEntity, L"KtDbUndeadEntity", L"AcDbProxyEntity", 19, 0,
                  0, makeKtDbUndeadEntity, L"ACAD_PROXY_ENTITY", L"VuzoduDED Classes")

KtDbUndeadEntity::KtDbUndeadEntity() : m_pInfo(new KtDbProxyInfo)
{
    m_pInfo->setOwner(this);
}

KtDbUndeadEntity::~KtDbUndeadEntity()
{
    delete m_pInfo;
}

void KtDbUndeadEntity::setGraphicsData(const std::vector<unsigned char> &bytes)
{
    m_graphics = bytes;
    m_metafileType = m_graphics.size() >= 9 ? kFullGraphics : kNoMetafile;
}

bool KtDbUndeadEntity::worldDraw(KtGiWorldDraw *worldDraw)
{
    const PvDbProxyGraphicsHooks &hooks = PvDbProxyGraphicsHooks::current();
    if (!hooks.play || m_graphics.empty())
        return true;
    // Malformed graphics end the replay with their error text once the player has taken its
    // model transforms off again; what was drawn up to there stays drawn.
    try {
        return hooks.play(m_graphics.data(), m_graphics.size(), database(), worldDraw);
    } catch (const wchar_t *) {
        return true;
    }
}

Tavo::ErrorStatus KtDbUndeadEntity::dwgInFields(KtDbDwgFiler *filer)
{
    Tavo::ErrorStatus es = KtDbProxyEntity::dwgInFields(filer);
    if (es == Tavo::eOk && KtDbProxyInfo::isMemoryCopyFiler(filer))
        return copyIn(filer);
    if (es != Tavo::eOk || filer->filerType() != KtDb::kFileFiler)
        return es;
    es = m_pInfo->dwgInPlaceholder(filer, this);
    if (es == Tavo::eOk)
        m_metafileType = m_graphics.size() >= 9 ? kFullGraphics : kNoMetafile;
    return es;
}

Tavo::ErrorStatus KtDbUndeadEntity::dwgOutFields(KtDbDwgFiler *filer) const
{
    // The links to the neighbours in an R13 to 2000 entity chain are used up by the write;
    // no container sets them again for the sub-entities of a placeholder, so they are kept.
    auto *imp = static_cast<KtDbEntityImp *>(
            const_cast<KtDbImpObject *>(KtDbSystemInternals::getImpObject(this)));
    KtDbObjectId previous;
    KtDbObjectId next;
    const bool linked = imp && imp->detachEntityStub(previous, next);
    if (linked)
        imp->attachEntityStub(previous, next);
    const Tavo::ErrorStatus es = KtDbProxyEntity::dwgOutFields(filer);
    if (linked)
        imp->attachEntityStub(previous, next);
    if (es == Tavo::eOk && KtDbProxyInfo::isMemoryCopyFiler(filer))
        return copyOut(filer);
    if (es == Tavo::eOk && KtDbProxyInfo::isReferenceFiler(filer))
        return m_pInfo->fileReferences(filer);
    if (es != Tavo::eOk || filer->filerType() != KtDb::kFileFiler)
        return es;
    // The next entity of the chain that belongs to the same owner goes to the file as well:
    // the sub-entities of a placeholder are reached through their chain only.
    KtDbFilerController *controller = filer->controller();
    KtDbObject *sibling = nullptr;
    if (controller && !next.isNull()
        && ktdbOpenKtDbObject(sibling, next, KtDb::kForRead) == Tavo::eOk && sibling) {
        if (sibling->ownerId() == ownerId())
            controller->addReference(next, KtDb::kSoftOwnershipRef);
        (void)sibling->close();
    }
    return m_pInfo->dwgOut(filer, this);
}

Tavo::ErrorStatus KtDbUndeadEntity::copyOut(KtDbDwgFiler *filer) const
{
    Tavo::ErrorStatus es = filer->writeUInt32(static_cast<unsigned int>(m_graphics.size()));
    if (es == Tavo::eOk && !m_graphics.empty())
        es = filer->writeBytes(m_graphics.data(), static_cast<unsigned int>(m_graphics.size()));
    return es == Tavo::eOk ? m_pInfo->copyOut(filer) : es;
}

Tavo::ErrorStatus KtDbUndeadEntity::copyIn(KtDbDwgFiler *filer)
{
    unsigned int bytes = 0;
    Tavo::ErrorStatus es = filer->readUInt32(&bytes);
    std::vector<unsigned char> graphics(es == Tavo::eOk ? bytes : 0);
    if (es == Tavo::eOk && bytes > 0)
        es = filer->readBytes(graphics.data(), bytes);
    if (es == Tavo::eOk)
        es = m_pInfo->copyIn(filer, this);
    if (es != Tavo::eOk)
        return es;
    setGraphicsData(graphics);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbUndeadEntity::dxfInFields(KtDbDxfFiler *filer)
{
    assertWriteEnabled(true, true);
    const Tavo::ErrorStatus es = KtDbProxyEntity::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    m_pInfo->setOwner(this);
    if (filer->atSubclassData(KtDbProxyEntity::desc()->name())
        || filer->atSubclassData(L"AcDbZombieEntity"))
        return m_pInfo->dxfIn(filer, this);
    filer->resetFilerStatus();
    (void)filer->pushBackItem();
    return m_pInfo->dxfInUnknownObjectFields(filer);
}

Tavo::ErrorStatus KtDbUndeadEntity::dxfOutFields(KtDbDxfFiler *filer) const
{
    KtDb::KtDbDwgVersion version = KtDb::kDwgCurrent;
    KtDb::MaintenanceReleaseVersion release = KtDb::kMaintenanceReleaseCurrent;
    (void)filer->dwgVersion(version, release);
    if (version <= 16)
        return Tavo::eNotImplementedYet;
    const Tavo::ErrorStatus es = KtDbProxyEntity::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    return m_pInfo->dxfOut(filer, this);
}

Tavo::ErrorStatus KtDbUndeadEntity::decomposeForSave(KtDb::KtDbDwgVersion version,
                                                     KtDbObject *&replaceObj,
                                                     KtDbObjectId &replaceId, bool &exchangeXData)
{
    (void)KtDbProxyEntity::decomposeForSave(version, replaceObj, replaceId, exchangeXData);
    if (version > 18) {
        m_pInfo->setOwner(this);
        (void)m_pInfo->decomposeForSave(version, replaceObj, replaceId, exchangeXData);
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbUndeadEntity::getGeomExtents(KtDbExtents &) const
{
    return Tavo::eNotImplementedYet;
}

void KtDbUndeadEntity::list() const
{
    assertReadEnabled();
    KtDbProxyEntity::list();
    list_printfStr(originalDxfName(), 11716);
    list_printfStr(originalClassName(), 11717);
    const wchar_t *description = applicationDescription();
    const wchar_t *bar = description ? std::wcschr(description, L'|') : nullptr;
    if (!bar) {
        list_printfStr(description, 11718);
        return;
    }
    const std::wstring head(description, bar);
    list_printfStr(head.c_str(), 11718);
    // The rest, from the bar on, right-aligned on a line of its own.
    (void)ktutPrintf(L"\n%32s", bar);
}

Tavo::ErrorStatus KtDbUndeadEntity::transformBy(const KtGeMatrix3d &xform)
{
    if (!(proxyFlags() & kTransformAllowed))
        return Tavo::eNotAllowedForThisProxy;
    if (!xform.isUniScaledOrtho())
        return Tavo::eCannotScaleNonUniformly;
    assertWriteEnabled(true, true);
    KtDbDatabase *db = database();
    if (!db)
        return Tavo::eNotInDatabase;
    const PvDbProxyGraphicsHooks &hooks = PvDbProxyGraphicsHooks::current();
    if (hooks.transformGraphics && !m_graphics.empty())
        hooks.transformGraphics(this, m_graphics, xform,
                                pvDbMetafileSaveType(db->originalFileVersion()));

    if (!objectId().isNull()) {
        Tavo::ErrorStatus es = createExtensionDictionary();
        if (es != Tavo::eOk && es != Tavo::eAlreadyInDb)
            return es;
        KtDbObject *opened = nullptr;
        es = ktdbOpenKtDbObject(opened, extensionDictionary(), KtDb::kForRead);
        if (es != Tavo::eOk)
            return es;
        auto *dict = KtDbDictionary::cast(opened);
        KtDbObject *entry = nullptr;
        if (dict && dict->has(L"ACAD_PROXY_DATA"))
            (void)dict->getAt(L"ACAD_PROXY_DATA", entry, KtDb::kForWrite);
        if (auto *data = KtDbProxyEntityData::cast(entry)) {
            // The stored matrix stands for every transformation so far, in order received.
            (void)data->setMatrix(data->getMatrix() * xform);
            (void)data->close();
        } else if (dict) {
            if (entry)
                (void)entry->close();
            auto *created = new KtDbProxyEntityData;
            KtDbObjectId createdId;
            if (dict->upgradeOpen() == Tavo::eOk
                && dict->setAt(L"ACAD_PROXY_DATA", created, createdId) == Tavo::eOk) {
                (void)dict->downgradeOpen();
                (void)created->setMatrix(xform);
                (void)created->close();
            } else {
                delete created;
            }
        }
        (void)opened->close();
    }
    (void)xDataTransformBy(xform);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbUndeadEntity::explode(KtArray<KtRxObject *> &entitySet) const
{
    assertReadEnabled();
    const PvDbProxyGraphicsHooks &hooks = PvDbProxyGraphicsHooks::current();
    if (!hooks.explode)
        return Tavo::eNotImplementedYet;
    return hooks.explode(m_graphics.data(), m_graphics.size(), database(), entitySet);
}

int KtDbUndeadEntity::proxyFlags() const
{
    assertReadEnabled();
    const KtDbProxyClass *record = pvDbProxyRecordOf(this, m_pInfo->originalClassNumber());
    return record ? static_cast<int>(record->m_proxyFlags) : 0;
}

const wchar_t *KtDbUndeadEntity::originalClassName() const
{
    assertReadEnabled();
    const KtDbProxyClass *record = pvDbProxyRecordOf(this, m_pInfo->originalClassNumber());
    return record ? record->m_pClassName : nullptr;
}

const wchar_t *KtDbUndeadEntity::originalDxfName() const
{
    assertReadEnabled();
    const KtDbProxyClass *record = pvDbProxyRecordOf(this, m_pInfo->originalClassNumber());
    return record ? record->m_pDxfName : nullptr;
}

const wchar_t *KtDbUndeadEntity::applicationDescription() const
{
    assertReadEnabled();
    const KtDbProxyClass *record = pvDbProxyRecordOf(this, m_pInfo->originalClassNumber());
    return record ? record->m_pAppName : nullptr;
}

Tavo::ErrorStatus KtDbUndeadEntity::getReferences(KtArray<KtDbObjectId> &ids, KtArray<int> &types)
{
    assertReadEnabled();
    for (const KtDbProxyInfo::Reference &ref : m_pInfo->references()) {
        ids.append(ref.id);
        types.append(ref.type);
    }
    return Tavo::eOk;
}

KtDbProxyEntity::GraphicsMetafileType KtDbUndeadEntity::graphicsMetafileType() const
{
    assertReadEnabled();
    return static_cast<GraphicsMetafileType>(m_metafileType);
}

unsigned short KtDbUndeadEntity::classId4DwgOut(KtDb::KtDbDwgVersion version) const
{
    return pvDbPlaceholderClassNumber(this, *m_pInfo, version);
}

Tavo::ErrorStatus KtDbUndeadEntity::composeForLoad(KtDbObject *owner, int fileType,
                                                   KtDb::KtDbDwgVersion version)
{
    (void)m_pInfo->composeForLoad(owner, fileType, version);
    return Tavo::eOk;
}
