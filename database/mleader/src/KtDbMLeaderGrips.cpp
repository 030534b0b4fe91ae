// The multileader's grips and stretch points.

#include "KtDbMLeaderImp.h"

Tavo::ErrorStatus KtDbMLeaderImp::getStretchPoints(KtArray<KtGePoint3d> &stretchPoints) const
{
    return KtDbEntityImp::getStretchPoints(stretchPoints);
}

Tavo::ErrorStatus KtDbMLeaderImp::moveStretchPointsAt(const KtArray<int> &indices,
                                                      const KtGeVector3d &offset)
{
    return KtDbEntityImp::moveStretchPointsAt(indices, offset);
}

Tavo::ErrorStatus KtDbMLeaderImp::getGripPoints(KtArray<KtGePoint3d> &, KtArray<int> &,
                                                KtArray<int> &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbMLeaderImp::getGripPoints(KtDbGripDataPtrArray &, double, int,
                                                const KtGeVector3d &, int) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbMLeaderImp::moveGripPointsAt(const KtArray<int> &, const KtGeVector3d &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbMLeaderImp::moveGripPointsAt(const KtDbVoidPtrArray &, const KtGeVector3d &,
                                                   int)
{
    return Tavo::eNotImplementedYet;
}
