// The associative update of each dimension kind. Not built yet: each answers
// eNotImplementedYet.

#include "KtDbDimAssocImp.h"

// Stamps out the KtDbDimAssocImp overloads that each take one concrete dimension or leader type,
// so the pointer type passed in selects the body. KtDbDimAssocImp::updateAssocDim finds the kind
// by casting and then calls the matching updateDimension with the points evaluated for the slots.
// The bodies leave their parameters unnamed, so the object and the points stay as the caller left
// them and the returned status is the whole result. The location overloads cover five kinds that
// have a dimension line or arc. Each macro is undefined after its last use.
#define KTDB_DIMASSOC_KIND_UPDATE_PENDING(KIND)                                                    \
    Tavo::ErrorStatus KtDbDimAssocImp::updateDimension(KIND *, KtGePoint3d *, bool)                \
    {                                                                                              \
        return Tavo::eNotImplementedYet;                                                           \
    }
// An overload is reached from updateAssocDim only if that method also casts to the kind, so a new
// kind needs its entry in both places.
KTDB_DIMASSOC_KIND_UPDATE_PENDING(KtDbRotatedDimension)
KTDB_DIMASSOC_KIND_UPDATE_PENDING(KtDbAlignedDimension)
KTDB_DIMASSOC_KIND_UPDATE_PENDING(KtDbRadialDimension)
KTDB_DIMASSOC_KIND_UPDATE_PENDING(KtDbRadialDimensionLarge)
KTDB_DIMASSOC_KIND_UPDATE_PENDING(KtDbDiametricDimension)
KTDB_DIMASSOC_KIND_UPDATE_PENDING(KtDb2LineAngularDimension)
KTDB_DIMASSOC_KIND_UPDATE_PENDING(KtDb3PointAngularDimension)
KTDB_DIMASSOC_KIND_UPDATE_PENDING(KtDbOrdinateDimension)
KTDB_DIMASSOC_KIND_UPDATE_PENDING(KtDbArcDimension)
KTDB_DIMASSOC_KIND_UPDATE_PENDING(KtDbLeader)
KTDB_DIMASSOC_KIND_UPDATE_PENDING(KtDbMLeader)
#undef KTDB_DIMASSOC_KIND_UPDATE_PENDING

#define KTDB_DIMASSOC_KIND_LOCATION_PENDING(KIND)                                                  \
    Tavo::ErrorStatus KtDbDimAssocImp::updateDimLineAndTextLocation(KIND *, const KtGePoint3d *,   \
                                                                    const KtGePoint3d *)           \
    {                                                                                              \
        return Tavo::eNotImplementedYet;                                                           \
    }
KTDB_DIMASSOC_KIND_LOCATION_PENDING(KtDbRotatedDimension)
KTDB_DIMASSOC_KIND_LOCATION_PENDING(KtDbAlignedDimension)
KTDB_DIMASSOC_KIND_LOCATION_PENDING(KtDb2LineAngularDimension)
KTDB_DIMASSOC_KIND_LOCATION_PENDING(KtDb3PointAngularDimension)
KTDB_DIMASSOC_KIND_LOCATION_PENDING(KtDbArcDimension)
#undef KTDB_DIMASSOC_KIND_LOCATION_PENDING

Tavo::ErrorStatus KtDbDimAssocImp::calculate3PointAngDimArcLocation(
        const KtGePoint3d *, const KtGePoint3d &, const KtGePoint3d &, const KtGePoint3d *,
        const KtGeVector3d &, KtGePoint3d &, KtGePoint3d &)
{
    // The last two parameters are non-const references for results; they keep the caller's values
    // here.
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus
KtDbDimAssocImp::calculate2LineAngDimArcLocation(const KtGePoint3d *, const KtGePoint3d &,
                                                 const KtGePoint3d &, const KtGePoint3d *,
                                                 const KtGeVector3d &, KtGePoint3d &, KtGePoint3d &)
{
    return Tavo::eNotImplementedYet;
}
