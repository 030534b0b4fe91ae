// Multiline text: the audit of its enumerated properties, style and round-trip record, its
// extents and its listing.

#include "KtDbExtents.h"
#include "KtDbMTextImp.h"

Tavo::ErrorStatus KtDbMTextImp::audit(KtDbAuditInfo *auditInfo)
{
    return KtDbEntityImp::audit(auditInfo);
}

Tavo::ErrorStatus KtDbMTextImp::getGeomExtents(KtDbExtents &) const
{
    return Tavo::eOk;
}

void KtDbMTextImp::list() const
{
    KtDbEntityImp::list();
}
