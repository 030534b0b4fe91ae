// Bringing an associated dimension onto its geometry, re-targeting references after an edit,
// and the audit of an association. Not built yet: each answers eNotImplementedYet.

#include "KtDb2LineAngularDimension.h"
#include "KtDb3PointAngularDimension.h"
#include "KtDbAlignedDimension.h"
#include "KtDbArcDimension.h"
#include "KtDbDiametricDimension.h"
#include "KtDbDimAssocImp.h"
#include "KtDbLeader.h"
#include "KtDbOrdinateDimension.h"
#include "KtDbRadialDimension.h"
#include "KtDbRadialDimensionLarge.h"
#include "KtDbRotatedDimension.h"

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

Tavo::ErrorStatus KtDbDimAssocImp::updateAssocDim(KtDbObject *&dim, KtGePoint3d *points,
                                                  bool update)
{
    if (dim == nullptr)
        return Tavo::eInvalidInput;
    // Derived kinds come before their bases' siblings: the order of the tests is the order in
    // which a kind is recognised.
    if (auto *rotated = KtDbRotatedDimension::cast(dim))
        return updateDimension(rotated, points, update);
    if (auto *aligned = KtDbAlignedDimension::cast(dim))
        return updateDimension(aligned, points, update);
    if (auto *radial = KtDbRadialDimension::cast(dim))
        return updateDimension(radial, points, update);
    if (auto *large = KtDbRadialDimensionLarge::cast(dim))
        return updateDimension(large, points, update);
    if (auto *diametric = KtDbDiametricDimension::cast(dim))
        return updateDimension(diametric, points, update);
    if (auto *twoLine = KtDb2LineAngularDimension::cast(dim))
        return updateDimension(twoLine, points, update);
    if (auto *threePoint = KtDb3PointAngularDimension::cast(dim))
        return updateDimension(threePoint, points, update);
    if (auto *ordinate = KtDbOrdinateDimension::cast(dim))
        return updateDimension(ordinate, points, update);
    if (auto *arc = KtDbArcDimension::cast(dim))
        return updateDimension(arc, points, update);
    if (auto *leader = KtDbLeader::cast(dim))
        return updateDimension(leader, points, update);
    (void)dim->close();
    dim = nullptr;
    return Tavo::eInvalidInput;
}

void KtDbDimAssocImp::calcDimFeaturePnts(KtDbEntity *, KtGePoint3d *) const {}

Tavo::ErrorStatus KtDbDimAssocImp::updateDimensionXData(KtDbDimension *)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus ktdbUpdateDimension(KtDbObjectId)
{
    return Tavo::eNotImplementedYet;
}
