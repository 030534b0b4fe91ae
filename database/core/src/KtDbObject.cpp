// The object facade: every operation goes to the implementation.

#include "KtDbObject.h"

#include "KtDbDxfFiler.h"
#include "KtDbHandle.h"
#include "KtDbImpObject.h"
#include "KtDbObjectIterator.h"
#include "KtDbStub.h"
#include "KtDbSystemInternals.h"
#include "KtRxClass.h"
#include "PvDbCaughtStatus.h"

KTRX_DEFINE_CLASS(KtDbObject, KtGiDrawable, L"AcDbObject", L"AcGiDrawable", 0, 0, 0, nullptr,
                  nullptr, nullptr)

KtDbObjectIterator *KtDbSystemInternals::newKtDbObjectIterator(KtDbSpaceIterator *inner)
{
    auto *iterator = new KtDbObjectIterator;
    iterator->m_pImpIterator = inner;
    return iterator;
}

KtDbObject::KtDbObject() : m_pImpObject(new KtDbImpObject(this)) {}

KtDbObject::KtDbObject(KtDbSystemInternals *) {}

KtDbObject::~KtDbObject()
{
    // An implementation made in the facade's block ends in place; the block goes with the
    // facade.
    if (m_pImpObject != nullptr && m_pImpObject->isInFacadeBlock())
        m_pImpObject->~KtDbImpObject();
    else
        delete m_pImpObject;
    m_pImpObject = nullptr;
}

KtRxObject *KtDbObject::clone() const
{
    return m_pImpObject->clone();
}

Tavo::ErrorStatus KtDbObject::copyFrom(const KtRxObject *other)
{
    return m_pImpObject->copyFrom(other);
}

std::uint32_t KtDbObject::setAttributes(KtGiDrawableTraits *)
{
    return 0;
}

bool KtDbObject::worldDraw(KtGiWorldDraw *)
{
    return true;
}

void KtDbObject::viewportDraw(KtGiViewportDraw *) {}

bool KtDbObject::isPersistent() const
{
    return true;
}

KtDbObjectId KtDbObject::id() const
{
    return m_pImpObject ? m_pImpObject->id() : KtDbObjectId();
}

void KtDbObject::setGsNode(KtGsNode *) {}

KtGsNode *KtDbObject::gsNode() const
{
    return nullptr;
}

void KtDbObject::setOwnerId(KtDbObjectId ownerId)
{
    (void)m_pImpObject->setOwnerId(ownerId, true);
}

Tavo::ErrorStatus KtDbObject::subOpen(KtDb::OpenMode mode)
{
    return m_pImpObject->subOpen(mode);
}

Tavo::ErrorStatus KtDbObject::subCancel()
{
    return m_pImpObject->subCancel();
}

Tavo::ErrorStatus KtDbObject::subClose()
{
    return m_pImpObject->subClose();
}

Tavo::ErrorStatus KtDbObject::subErase(bool erasing)
{
    return m_pImpObject->subErase(erasing);
}

Tavo::ErrorStatus KtDbObject::subHandOverTo(KtDbObject *newObject)
{
    return m_pImpObject->subHandOverTo(newObject);
}

Tavo::ErrorStatus KtDbObject::subSwapIdWith(KtDbObjectId otherId, bool swapXdata, bool swapExtDict)
{
    return m_pImpObject->subSwapIdWith(otherId, swapXdata, swapExtDict);
}

Tavo::ErrorStatus KtDbObject::swapReferences(const KtDbIdMapping &idMap)
{
    return m_pImpObject->swapReferences(idMap);
}

Tavo::ErrorStatus KtDbObject::audit(KtDbAuditInfo *auditInfo)
{
    return m_pImpObject->audit(auditInfo);
}

Tavo::ErrorStatus KtDbObject::dwgInFields(KtDbDwgFiler *filer)
{
    return m_pImpObject->dwgInFields(filer);
}

Tavo::ErrorStatus KtDbObject::dwgOutFields(KtDbDwgFiler *filer) const
{
    return m_pImpObject->dwgOutFields(filer);
}

Tavo::ErrorStatus KtDbObject::dxfInFields(KtDbDxfFiler *filer)
{
    return m_pImpObject->dxfInFields(filer);
}

Tavo::ErrorStatus KtDbObject::dxfOutFields(KtDbDxfFiler *filer) const
{
    return m_pImpObject->dxfOutFields(filer);
}

KtDb::DuplicateRecordCloning KtDbObject::mergeStyle() const
{
    return m_pImpObject->mergeStyle();
}

resbuf *KtDbObject::xData(const wchar_t *regappName) const
{
    return m_pImpObject->xData(regappName);
}

Tavo::ErrorStatus KtDbObject::setXData(const resbuf *xdata)
{
    return m_pImpObject->setXData(xdata, false);
}

Tavo::ErrorStatus KtDbObject::applyPartialUndo(KtDbDwgFiler *undoFiler, KtRxClass *classObj)
{
    return m_pImpObject->applyPartialUndo(undoFiler, classObj);
}

void KtDbObject::addPersistentReactor(KtDbObjectId objId)
{
    m_pImpObject->addPersistentReactor(objId);
}

Tavo::ErrorStatus KtDbObject::removePersistentReactor(KtDbObjectId objId)
{
    return m_pImpObject->removePersistentReactor(objId);
}

void KtDbObject::recvPropagateModify(const KtDbObject *subObj)
{
    m_pImpObject->recvPropagateModify(subObj);
}

void KtDbObject::xmitPropagateModify() const
{
    m_pImpObject->xmitPropagateModify();
}

Tavo::ErrorStatus KtDbObject::deepClone(KtDbObject *owner, KtDbObject *&clonedObject,
                                        KtDbIdMapping &idMap, bool isPrimary) const
{
    return m_pImpObject->deepClone(owner, clonedObject, idMap, isPrimary);
}

Tavo::ErrorStatus KtDbObject::wblockClone(KtRxObject *owner, KtDbObject *&clonedObject,
                                          KtDbIdMapping &idMap, bool isPrimary) const
{
    return m_pImpObject->wblockClone(owner, clonedObject, idMap, isPrimary);
}

void KtDbObject::cancelled(const KtDbObject *) {}

void KtDbObject::copied(const KtDbObject *, const KtDbObject *) {}

void KtDbObject::erased(const KtDbObject *, bool) {}

void KtDbObject::goodbye(const KtDbObject *) {}

void KtDbObject::openedForModify(const KtDbObject *) {}

void KtDbObject::modified(const KtDbObject *) {}

void KtDbObject::subObjModified(const KtDbObject *dbObj, const KtDbObject *subObj)
{
    m_pImpObject->subObjModified(dbObj, subObj);
}

void KtDbObject::modifyUndone(const KtDbObject *) {}

void KtDbObject::modifiedXData(const KtDbObject *) {}

void KtDbObject::unappended(const KtDbObject *) {}

void KtDbObject::reappended(const KtDbObject *) {}

void KtDbObject::objectClosed(KtDbObjectId) {}

void KtDbObject::modifiedGraphics(const KtDbEntity *) {}

Tavo::ErrorStatus KtDbObject::getObjectSaveVersion(const KtDbDwgFiler *filer,
                                                   KtDb::KtDbDwgVersion &version,
                                                   KtDb::MaintenanceReleaseVersion &release)
{
    return m_pImpObject->getObjectSaveVersion(filer, version, release);
}

Tavo::ErrorStatus KtDbObject::getObjectSaveVersion(const KtDbDxfFiler *filer,
                                                   KtDb::KtDbDwgVersion &version,
                                                   KtDb::MaintenanceReleaseVersion &release)
{
    return m_pImpObject->getObjectSaveVersion(filer, version, release);
}

Tavo::ErrorStatus KtDbObject::decomposeForSave(KtDb::KtDbDwgVersion version,
                                               KtDbObject *&replaceObj, KtDbObjectId &replaceId,
                                               bool &exchangeXData)
{
    return m_pImpObject->decomposeForSave(version, replaceObj, replaceId, exchangeXData);
}

KtGiDrawable *KtDbObject::drawable()
{
    return nullptr;
}

Tavo::ErrorStatus KtDbObject::getClassID(GUID *) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbObject::setField(const wchar_t *propName, KtDbField *field,
                                       KtDbObjectId &fieldId)
{
    return m_pImpObject->setField(propName, field, fieldId);
}

Tavo::ErrorStatus KtDbObject::removeField(KtDbObjectId fieldId)
{
    return m_pImpObject->removeField(fieldId);
}

Tavo::ErrorStatus KtDbObject::removeField(const wchar_t *propName, KtDbObjectId &returnId)
{
    return m_pImpObject->removeField(propName, returnId);
}

Tavo::ErrorStatus KtDbObject::removeField(const wchar_t *propName)
{
    return m_pImpObject->removeField(propName);
}

Tavo::ErrorStatus KtDbObject::getField(const wchar_t *propName, KtDbObjectId &fieldId) const
{
    return m_pImpObject->getField(propName, fieldId);
}

bool KtDbObject::hasFields() const
{
    return m_pImpObject->hasFields();
}

KtDbObjectId KtDbObject::getFieldDictionary() const
{
    return m_pImpObject->getFieldDictionary();
}

// Non-virtual operations.

// Filers and the fields a class files may throw (a bit stream read past its end, a status): a
// record through the filer a caller gives fails with a status, the object as far as it got.

Tavo::ErrorStatus KtDbObject::dwgIn(KtDbDwgFiler *filer)
{
    try {
        return m_pImpObject->dwgIn(filer);
    } catch (const PvException &error) {
        return pvDbCaughtStatus(error, Tavo::eDwgObjectImproperlyRead);
    }
}

Tavo::ErrorStatus KtDbObject::dwgOut(KtDbDwgFiler *filer) const
{
    try {
        return m_pImpObject->dwgOut(filer);
    } catch (const PvException &error) {
        return pvDbCaughtStatus(error, Tavo::eFilerError);
    }
}

Tavo::ErrorStatus KtDbObject::dxfIn(KtDbDxfFiler *filer)
{
    return m_pImpObject->dxfIn(filer);
}

Tavo::ErrorStatus KtDbObject::dxfOut(KtDbDxfFiler *filer, bool allXData,
                                     unsigned char *appIdFilter) const
{
    try {
        return m_pImpObject->dxfOut(filer, allXData, appIdFilter);
    } catch (const PvException &error) {
        return pvDbCaughtStatus(error, Tavo::eFilerError);
    }
}

Tavo::ErrorStatus KtDbObject::getObjectBirthVersion(KtDb::KtDbDwgVersion &version,
                                                    KtDb::MaintenanceReleaseVersion &release) const
{
    return m_pImpObject->getObjectBirthVersion(version, release);
}

KtDbObjectId KtDbObject::objectId() const
{
    return m_pImpObject ? m_pImpObject->objectId() : KtDbObjectId();
}

KtDbObjectId KtDbObject::ownerId() const
{
    return m_pImpObject ? m_pImpObject->ownerId() : KtDbObjectId();
}

void KtDbObject::getKtDbHandle(KtDbHandle &handle) const
{
    m_pImpObject->getKtDbHandle(handle);
}

KtDbDatabase *KtDbObject::database() const
{
    return m_pImpObject->database();
}

Tavo::ErrorStatus KtDbObject::upgradeOpen()
{
    return m_pImpObject->upgradeOpen(false);
}

Tavo::ErrorStatus KtDbObject::downgradeOpen()
{
    return m_pImpObject->downgradeOpen();
}

Tavo::ErrorStatus KtDbObject::upgradeFromNotify(bool &wasWritable)
{
    return m_pImpObject->upgradeFromNotify(wasWritable);
}

Tavo::ErrorStatus KtDbObject::downgradeToNotify(bool wasWritable)
{
    return m_pImpObject->downgradeToNotify(wasWritable);
}

Tavo::ErrorStatus KtDbObject::cancel()
{
    return m_pImpObject->cancel();
}

Tavo::ErrorStatus KtDbObject::close()
{
    if (!m_pImpObject)
        return Tavo::eInvalidInput;
    return m_pImpObject->close();
}

Tavo::ErrorStatus KtDbObject::closeAndPage(bool onlyWhenClean)
{
    return m_pImpObject->closeAndPage(onlyWhenClean);
}

Tavo::ErrorStatus KtDbObject::erase(bool erasing)
{
    return m_pImpObject->erase(erasing);
}

Tavo::ErrorStatus KtDbObject::handOverTo(KtDbObject *newObject, bool keepXData, bool keepExtDict)
{
    return m_pImpObject->handOverTo(newObject, keepXData, keepExtDict);
}

Tavo::ErrorStatus KtDbObject::swapIdWith(KtDbObjectId otherId, bool swapXData, bool swapExtDicts)
{
    return m_pImpObject->swapIdWith(otherId, swapXData, swapExtDicts);
}

bool KtDbObject::isEraseStatusToggled() const
{
    return m_pImpObject->isEraseStatusToggled();
}

bool KtDbObject::isErased() const
{
    return m_pImpObject->isErased();
}

bool KtDbObject::isReadEnabled() const
{
    return m_pImpObject->isReadEnabled();
}

bool KtDbObject::isWriteEnabled() const
{
    return m_pImpObject->isWriteEnabled();
}

bool KtDbObject::isNotifyEnabled() const
{
    return m_pImpObject->isNotifyEnabled();
}

bool KtDbObject::isModified() const
{
    return m_pImpObject->isModified();
}

bool KtDbObject::isModifiedXData() const
{
    return m_pImpObject->isModifiedXData();
}

bool KtDbObject::isModifiedGraphics() const
{
    return m_pImpObject->isModifiedGraphics();
}

bool KtDbObject::isNewObject() const
{
    return m_pImpObject->isNewObject();
}

bool KtDbObject::isNotifying() const
{
    return m_pImpObject->isNotifying();
}

bool KtDbObject::isUndoing() const
{
    return m_pImpObject->isUndoing();
}

bool KtDbObject::isCancelling() const
{
    return m_pImpObject->isCancelling();
}

bool KtDbObject::isReallyClosing() const
{
    return m_pImpObject->isReallyClosing();
}

bool KtDbObject::isTransactionResident() const
{
    return m_pImpObject->isTransactionResident();
}

bool KtDbObject::isAProxy() const
{
    return m_pImpObject->isAProxy();
}

void KtDbObject::assertReadEnabled() const
{
    m_pImpObject->assertReadEnabled();
}

void KtDbObject::assertWriteEnabled(bool autoUndo, bool recordModified)
{
    (void)m_pImpObject->assertWriteEnabled(autoUndo, recordModified);
}

void KtDbObject::assertNotifyEnabled() const
{
    m_pImpObject->assertNotifyEnabled();
}

void KtDbObject::disableUndoRecording(bool disable)
{
    m_pImpObject->disableUndoRecording(disable);
}

KtDbDwgFiler *KtDbObject::undoFiler()
{
    return m_pImpObject->undoFiler();
}

void KtDbObject::addReactor(KtDbObjectReactor *reactor) const
{
    m_pImpObject->addReactor(reactor);
}

void KtDbObject::removeReactor(KtDbObjectReactor *reactor) const
{
    m_pImpObject->removeReactor(reactor);
}

bool KtDbObject::hasPersistentReactor(KtDbObjectId objId) const
{
    return m_pImpObject->hasPersistentReactor(objId);
}

const KtDbReactorCollection *KtDbObject::reactors() const
{
    return m_pImpObject->reactors();
}

KtDbReactorCollection *KtDbObject::reactors()
{
    return m_pImpObject->reactors();
}

void KtDbObject::setKtDbObjectIdsInFlux()
{
    m_pImpObject->setKtDbObjectIdsInFlux(true);
}

bool KtDbObject::isKtDbObjectIdsInFlux() const
{
    return m_pImpObject->isKtDbObjectIdsInFlux();
}

bool KtDbObject::hasSaveVersionOverride()
{
    return m_pImpObject->hasSaveVersionOverride();
}

void KtDbObject::setHasSaveVersionOverride(bool hasOverride)
{
    m_pImpObject->setHasSaveVersionOverride(hasOverride);
}

Tavo::ErrorStatus ktdbOpenKtDbObject(KtDbObject *&obj, KtDbObjectId id, KtDb::OpenMode mode,
                                     bool openErased)
{
    obj = nullptr;
    KtDbStub *stub = id;
    if (!stub)
        return Tavo::eNullObjectId;
    return stub->openObject(obj, mode, openErased, false, true);
}

Tavo::ErrorStatus KtDbObject::setXData(const KtDbXData &xdata)
{
    return m_pImpObject->setXData(xdata);
}

Tavo::ErrorStatus KtDbObject::xDataTransformBy(const KtGeMatrix3d &xform)
{
    return m_pImpObject->xDataTransformBy(xform);
}

bool KtDbObject::isAnnotativeByXdata() const
{
    return m_pImpObject->isAnnotativeByXdata();
}

Tavo::ErrorStatus KtDbObject::setBinaryData(const wchar_t *, int, const char *)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbObject::getBinaryData(const wchar_t *key, int &, char *&) const
{
    return key ? Tavo::eNotImplementedYet : Tavo::eInvalidInput;
}

Tavo::ErrorStatus KtDbObject::createExtensionDictionary()
{
    return m_pImpObject->createExtensionDictionary();
}

KtDbObjectId KtDbObject::extensionDictionary() const
{
    return m_pImpObject->extensionDictionary();
}

Tavo::ErrorStatus KtDbObject::releaseExtensionDictionary()
{
    return m_pImpObject->releaseExtensionDictionary();
}

Tavo::ErrorStatus KtDbObject::clearExtensionDictionary()
{
    return m_pImpObject->clearExtensionDictionary();
}

Tavo::ErrorStatus KtDbObject::setExtensionDictionary(KtDbObjectId id)
{
    return m_pImpObject->setExtensionDictionary(id);
}

Tavo::ErrorStatus KtDbObject::auditXData(KtDbAuditInfo *auditInfo)
{
    return m_pImpObject->auditXData(auditInfo);
}
