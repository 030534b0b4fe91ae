// The dimension's transforms and snap points.

#include "KtDbDimension.h"
#include "KtGeMatrix3d.h"

Tavo::ErrorStatus
KtDbDimension::getOsnapPoints(KtDb::OsnapMode osnapMode, std::intptr_t gsSelectionMark,
                              const KtGePoint3d &pickPoint, const KtGePoint3d &lastPoint,
                              const KtGeMatrix3d &viewXform, KtArray<KtGePoint3d> &snapPoints) const
{
    return KtDbEntity::getOsnapPoints(osnapMode, gsSelectionMark, pickPoint, lastPoint, viewXform,
                                      snapPoints);
}
