// The rotated dimension's grips, snaps and transform.

#include "KtDbRotatedDimension.h"
#include "KtDbRotatedDimensionImp.h"
#include "KtGeMatrix3d.h"

Tavo::ErrorStatus
KtDbRotatedDimensionImp::getOsnapPoints(KtDb::OsnapMode a0, std::intptr_t a1, const KtGePoint3d &a2,
                                        const KtGePoint3d &a3, const KtGeMatrix3d &a4,
                                        KtArray<KtGePoint3d> &a5, KtArray<int> &a6) const
{
    return KtDbAlignedDimensionImp::getOsnapPoints(a0, a1, a2, a3, a4, a5, a6);
}

Tavo::ErrorStatus KtDbRotatedDimensionImp::getGripPoints(KtArray<KtGePoint3d> &a0, KtArray<int> &a1,
                                                         KtArray<int> &a2) const
{
    return KtDbAlignedDimensionImp::getGripPoints(a0, a1, a2);
}

Tavo::ErrorStatus KtDbRotatedDimensionImp::moveGripPointsAt(const KtArray<int> &a0,
                                                            const KtGeVector3d &a1)
{
    return KtDbAlignedDimensionImp::moveGripPointsAt(a0, a1);
}

Tavo::ErrorStatus KtDbRotatedDimensionImp::transformBy(const KtGeMatrix3d &a0)
{
    return KtDbAlignedDimensionImp::transformBy(a0);
}
