// Bringing an associated dimension onto its geometry, re-targeting references after an edit,
// and the audit of an association. Not built yet: each answers eNotImplementedYet.

#include "KtDbDimAssocImp.h"

Tavo::ErrorStatus KtDbDimAssocImp::updateDimension(bool, bool)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbDimAssocImp::updateFillet(const KtArray<KtDbObjectId> &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbDimAssocImp::updateAssociativity(const KtArray<KtDbObjectId> &)
{
    return Tavo::eNotImplementedYet;
}

bool KtDbDimAssocImp::isPointBetweenRays(const KtGePoint3d &, const KtGePoint3d &,
                                         const KtGePoint3d &, const KtGePoint3d &,
                                         const KtGeVector3d &) const
{
    return false;
}

Tavo::ErrorStatus KtDbDimAssocImp::updateAssocDim(KtDbObject *&, KtGePoint3d *, bool)
{
    return Tavo::eNotImplementedYet;
}

void KtDbDimAssocImp::calcDimFeaturePnts(KtDbEntity *, KtGePoint3d *) const {}

Tavo::ErrorStatus KtDbDimAssocImp::updateDimensionXData(KtDbDimension *)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbDimAssocImp::audit(KtDbAuditInfo *auditInfo)
{
    return KtDbImpObject::audit(auditInfo);
}

Tavo::ErrorStatus ktdbUpdateDimension(KtDbObjectId)
{
    return Tavo::eNotImplementedYet;
}
