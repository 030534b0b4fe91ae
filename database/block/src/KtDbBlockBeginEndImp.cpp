// The block begin and block end implementations: filing of the record header carried by the
// BLOCK entity, and the ownership of both markers when they are cloned.

#include "KtDbBlockBegin.h"
#include "KtDbBlockEnd.h"
#include "KtDbIdMapping.h"
#include "KtDbImpBlockTableRecord.h"
#include "KtDbSystemInternals.h"
#include "KtRxClass.h"

namespace {
// Gives owner (a block table record) the marker as its block begin or end.
Tavo::ErrorStatus blockMarkerAppendToOwner(KtDbImpObject *marker, KtDbObject *owner, bool begin)
{
    if (!owner)
        return Tavo::eInvalidInput;
    auto *record = KtDbBlockTableRecord::cast(owner);
    if (!record)
        return Tavo::eWrongObjectType;
    marker->facade()->setOwnerId(record->objectId());
    auto *recordImp =
            static_cast<KtDbImpBlockTableRecord *>(KtDbSystemInternals::getImpObject(record));
    if (begin)
        return recordImp->changeBlockBeginId(marker->objectId());
    return recordImp->changeBlockEndId(marker->objectId());
}
} // namespace

// ---- Block begin ------------------------------------------------------------------------------

KtDbBlockBeginImp::KtDbBlockBeginImp(KtDbObject *facade) : KtDbEntityImp(facade) {}

Tavo::ErrorStatus KtDbBlockBeginImp::dwgInFields(KtDbDwgFiler *filer)
{
    return KtDbEntityImp::dwgInFields(filer);
}

Tavo::ErrorStatus KtDbBlockBeginImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    return KtDbEntityImp::dwgOutFields(filer);
}

Tavo::ErrorStatus KtDbBlockBeginImp::dxfInFields(KtDbDxfFiler *filer)
{
    return KtDbEntityImp::dxfInFields(filer);
}

Tavo::ErrorStatus KtDbBlockBeginImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    return KtDbEntityImp::dxfOutFields(filer);
}

Tavo::ErrorStatus KtDbBlockBeginImp::dxfInFields_R12(KtDbDxfFiler *filer)
{
    return KtDbEntityImp::dxfInFields_R12(filer);
}

Tavo::ErrorStatus KtDbBlockBeginImp::dxfOutFields_R12(KtDbDxfFiler *filer) const
{
    return KtDbEntityImp::dxfOutFields_R12(filer);
}

Tavo::ErrorStatus KtDbBlockBeginImp::appendToOwner(KtDbIdPair &, KtDbObject *owner, KtDbIdMapping &)
{
    return blockMarkerAppendToOwner(this, owner, true);
}

// ---- Block end --------------------------------------------------------------------------------

KtDbBlockEndImp::KtDbBlockEndImp(KtDbObject *facade) : KtDbEntityImp(facade) {}

Tavo::ErrorStatus KtDbBlockEndImp::dxfInFields(KtDbDxfFiler *filer)
{
    return KtDbEntityImp::dxfInFields(filer);
}

Tavo::ErrorStatus KtDbBlockEndImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    return KtDbEntityImp::dxfOutFields(filer);
}

Tavo::ErrorStatus KtDbBlockEndImp::appendToOwner(KtDbIdPair &, KtDbObject *owner, KtDbIdMapping &)
{
    return blockMarkerAppendToOwner(this, owner, false);
}
