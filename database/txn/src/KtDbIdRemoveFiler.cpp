// Taking every reference to one id out of an object.

#include "KtDbIdRemoveFiler.h"

#include "KtDbEntityImp.h"
#include "KtDbImpObject.h"
#include "KtDbObject.h"
#include "KtDbSystemInternals.h"

namespace {
void idRemoveNullIf(KtDbObjectId *id, const KtDbObjectId &removed)
{
    if (id != nullptr && *id == removed)
        id->setNull();
}
} // namespace

int KtDbIdRemoveFiler::filerType() const
{
    return KtDb::kIdXlateFiler;
}

bool KtDbIdRemoveFiler::usesReferences() const
{
    return false;
}

Tavo::ErrorStatus KtDbIdRemoveFiler::readHardOwnershipId(KtDbHardOwnershipId *id)
{
    if (filerStatus() == Tavo::eOk && KtDbDwgCopyFiler::readHardOwnershipId(id) == Tavo::eOk)
        idRemoveNullIf(id, m_removed);
    return filerStatus();
}

Tavo::ErrorStatus KtDbIdRemoveFiler::readSoftOwnershipId(KtDbSoftOwnershipId *id)
{
    if (filerStatus() == Tavo::eOk && KtDbDwgCopyFiler::readSoftOwnershipId(id) == Tavo::eOk)
        idRemoveNullIf(id, m_removed);
    return filerStatus();
}

Tavo::ErrorStatus KtDbIdRemoveFiler::readHardPointerId(KtDbHardPointerId *id)
{
    if (filerStatus() == Tavo::eOk && KtDbDwgCopyFiler::readHardPointerId(id) == Tavo::eOk)
        idRemoveNullIf(id, m_removed);
    return filerStatus();
}

Tavo::ErrorStatus KtDbIdRemoveFiler::readSoftPointerId(KtDbSoftPointerId *id)
{
    if (filerStatus() == Tavo::eOk && KtDbDwgCopyFiler::readSoftPointerId(id) == Tavo::eOk)
        idRemoveNullIf(id, m_removed);
    return filerStatus();
}

Tavo::ErrorStatus KtDbIdRemoveFiler::removeId(KtDbObject *object, const KtDbObjectId &id)
{
    if (object == nullptr)
        return Tavo::eNullObjectPointer;
    m_removed = id;
    KtDbImpObject *imp = KtDbSystemInternals::getImpObject(object);
    const bool entity = imp != nullptr && imp->isAnEntity();
    const bool graphicsModified = entity && (imp->state() & KtDbImpObject::kGraphicsModified) != 0;
    // A filer used before starts over; a new one has no block to seek in yet.
    if (tell() != 0)
        (void)seek(0, 0);
    Tavo::ErrorStatus es = object->dwgOutFields(this);
    if (es == Tavo::eOk) {
        (void)seek(0, 0);
        es = object->dwgInFields(this);
    }
    if (entity)
        static_cast<KtDbEntityImp *>(imp)->setGraphicsModifiedMark(graphicsModified);
    return es;
}
