// The associative update of ordinate dimensions and classic leaders. Multileaders keep their
// own association and are not moved here.

#include "KtDbDimAssocImp.h"
#include "KtDbDimAssocKindSteps.h"
#include "KtDbDimensionImp.h"
#include "KtDbLeader.h"
#include "KtDbMLeader.h"
#include "KtDbOrdinateDimension.h"

// Compares the points stored in an ordinate dimension or classic leader with the points its
// references now give, and settles each difference by the update flag: true moves the point, false
// drops the reference of that slot. For an ordinate dimension, slot 1 is the defining point and
// slot 0 the origin. The steps share one array of current points, and its slot 0 is filled only
// after the trans-spatial reset, so their order matters.
Tavo::ErrorStatus KtDbDimAssocImp::updateDimension(KtDbOrdinateDimension *dim, KtGePoint3d *points,
                                                   bool update)
{
    if (!dim || !points)
        return Tavo::eInvalidInput;
    KtGePoint3d current[kSlotCount];
    calcDimFeaturePnts(dim, current);
    initZValForTransSpatial(current);
    updateDefiningPoint(dim, current, points, update);
    // The feature points leave the origin out; it is compared as stored, also trans-spatially.
    current[0] = dim->origin();
    updateOriginPoint(dim, current, points, update);
    updateHorizontalRotation(dim, points, update);
    return Tavo::eOk;
}

void KtDbDimAssocImp::updateDefiningPoint(KtDbOrdinateDimension *dim, KtGePoint3d *current,
                                          KtGePoint3d *referenced, bool update)
{
    if (!dim || !current || !referenced || !pointRef(1))
        return;
    if (referenced[1].isEqualTo(current[1]))
        return;
    if (!update) {
        (void)removePointRef(1);
        return;
    }
    (void)dim->setDefiningPoint(referenced[1]);
    // With text placed by the user the leader end stays where it is, and only the defining point
    // moves.
    if (!dim->isUsingDefaultTextPosition())
        return;
    // The leader end keeps its distance from the feature across the measured axis only.
    const KtGeVector3d d = referenced[1] - current[1];
    // With the X axis in use, a feature moved by (3, 2, 0) shifts the leader end by (3, 0, 0);
    // otherwise the shift is (0, 2, 0).
    const KtGeVector3d shift =
            dim->isUsingXAxis() ? KtGeVector3d(d.x, 0.0, d.z) : KtGeVector3d(0.0, d.y, d.z);
    (void)dim->setLeaderEndPoint(dim->leaderEndPoint() + shift);
}

void KtDbDimAssocImp::updateOriginPoint(KtDbOrdinateDimension *dim, KtGePoint3d *current,
                                        KtGePoint3d *referenced, bool update)
{
    if (!dim || !current || !referenced || !pointRef(0))
        return;
    if (referenced[0].isEqualTo(current[0]))
        return;
    if (update)
        (void)dim->setOrigin(referenced[0]);
    else
        (void)removePointRef(0);
}

void KtDbDimAssocImp::updateHorizontalRotation(KtDbOrdinateDimension *dim, KtGePoint3d *referenced,
                                               bool update)
{
    if (!dim)
        return;
    // The horizontal direction turns against the rotation line.
    KtDbDimAssocKindSteps::followRotationLine(
            *this, referenced, dim->normal(), -1.0,
            KtDbDimensionImp::normalizeAngle(dim->horizontalRotation()), update,
            [dim](double angle) { (void)dim->setHorizontalRotation(angle); });
}

Tavo::ErrorStatus KtDbDimAssocImp::updateDimension(KtDbLeader *leader, KtGePoint3d *points,
                                                   bool update)
{
    if (!leader || !points)
        return Tavo::eInvalidInput;
    KtGePoint3d current[kSlotCount];
    calcDimFeaturePnts(leader, current);
    initZValForTransSpatial(current);
    // Slot 0, the first vertex, is the only one compared. A missing reference or an unmoved point
    // still counts as success.
    if (!pointRef(0) || points[0].isEqualTo(current[0]))
        return Tavo::eOk;
    if (update)
        (void)leader->setVertexAt(0, points[0]);
    else
        (void)removePointRef(0);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbDimAssocImp::updateDimension(KtDbMLeader *, KtGePoint3d *, bool)
{
    return Tavo::eNotImplementedYet;
}
