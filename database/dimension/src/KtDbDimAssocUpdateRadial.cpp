// The associative update of radial, large radial and diametric dimensions. A dimension tied
// only through its centre follows the radius of the circle or arc: its chord points are derived
// from the new centre, the old direction and the referenced curve's radius.

#include "KtDbArc.h"
#include "KtDbDiametricDimension.h"
#include "KtDbDimAssocImp.h"
#include "KtDbDimAssocKindSteps.h"
#include "KtDbDimAssocUtil.h"
#include "KtDbFullSubentPath.h"
#include "KtDbPointRef.h"
#include "KtDbRadialDimension.h"
#include "KtDbRadialDimensionLarge.h"
#include "KtGeMatrix3d.h"

#include <cmath>

namespace {

// Brings radial, large radial and diametric dimensions into line with their referenced points.
// Each update reads the current feature points, copies the given points into a working array, may
// derive chord points there from the curve's radius, and then tries to translate the whole
// dimension. If that step does not take the case, points and text are settled one by one, with
// flags telling the steps which slots were derived and whether to move or dissociate. Slot 0 is
// the chord point; slot 1 is the centre, or the far chord point of a diametric dimension.
constexpr double kRadialAssocLengthTol = 1e-10;

// The direction from the centre to the chord point, of unit length when it has a length.
KtGeVector3d radialAssocDirection(const KtGePoint3d *current)
{
    KtGeVector3d direction = current[0] - current[1];
    // If the chord point lies on the centre the zero vector is returned as it is, and a point
    // derived along it falls on the new centre whatever the radius.
    if (!direction.isZeroLength())
        direction.normalize();
    return direction;
}

// The update of the kinds drawn from a centre and a chord point (radial and large radial): the
// chord point may be derived from the referenced curve's radius first, then a move of the whole
// dimension, else centre, chord point and text follow one by one.
template <class Dim, class Derive, class PlaceText>
Tavo::ErrorStatus radialAssocUpdateCentred(KtDbDimAssocImp &assoc, Dim *dim, KtGePoint3d *points,
                                           bool update, Derive derive, PlaceText placeText)
{
    if (!dim || !points)
        return Tavo::eInvalidInput;
    KtGePoint3d current[KtDbDimAssocImp::kSlotCount];
    assoc.calcDimFeaturePnts(dim, current);
    // Read before any point moves and handed to the last step, so the choice between default and
    // placed text outlasts the text moves and the recompute.
    const bool defaultText = dim->isUsingDefaultTextPosition();
    assoc.initZValForTransSpatial(current);
    KtGePoint3d working[KtDbDimAssocImp::kSlotCount];
    // Derived points go into this copy, so the caller's array stays as given.
    for (int i = 0; i < KtDbDimAssocImp::kSlotCount; ++i)
        working[i] = points[i];

    bool derived = false;
    bool radiusKnown = false;
    // Starts as update, but the derivation can raise it: a circle resized about a fixed centre,
    // say from radius 5 to 8, moves the chord point from (5, 0) to (8, 0) even when update is
    // false.
    bool follow = update;
    derive(current, working, derived, radiusKnown, follow);
    bool handled = false;
    const Tavo::ErrorStatus es = assoc.updateDimForTransform(dim, current, working, update, derived,
                                                             radiusKnown, handled);
    // A dimension taken by the transform step ends here, without the recompute or the text mode
    // step. With handled false the status is eOk, so that is what the step-by-step path returns.
    if (handled)
        return es;
    // The centre has to come before the chord point: when this step drops the centre's reference
    // it clears follow, and the chord step then dissociates instead of moving.
    assoc.updateCenterPnt(dim, current, working, update, follow, derived);
    (void)assoc.updateChordPoint(dim, current, working, follow, radiusKnown);
    placeText(current, working, derived, radiusKnown);
    (void)dim->recomputeDimBlock(false);
    assoc.setDimTextPosition(dim, !defaultText);
    return es;
}

} // namespace

Tavo::ErrorStatus KtDbDimAssocImp::updateDimension(KtDbRadialDimension *dim, KtGePoint3d *points,
                                                   bool update)
{
    return radialAssocUpdateCentred(
            *this, dim, points, update,
            [this](KtGePoint3d *current, KtGePoint3d *working, bool &derived, bool &radiusKnown,
                   bool &follow) {
                calcNewPointsByDimAssocObjRadius(current, working, derived, radiusKnown, follow);
            },
            [&](KtGePoint3d *current, KtGePoint3d *working, bool derived, bool radiusKnown) {
                (void)updateDimTextPosition(dim, current, working, 0, 1, update, derived,
                                            radiusKnown);
            });
}

Tavo::ErrorStatus KtDbDimAssocImp::updateDimension(KtDbRadialDimensionLarge *dim,
                                                   KtGePoint3d *points, bool update)
{
    return radialAssocUpdateCentred(
            *this, dim, points, update,
            [this, dim](KtGePoint3d *current, KtGePoint3d *working, bool &derived,
                        bool &radiusKnown, bool &follow) {
                // This overload runs the same derivation and then also takes over the angles of a
                // referenced arc.
                calcNewPointsByDimAssocObjRadius(dim, current, working, derived, radiusKnown,
                                                 follow);
            },
            [&](KtGePoint3d *current, KtGePoint3d *working, bool derived, bool radiusKnown) {
                // For this kind the override centre and the jog point travel with the text step,
                // as no other step moves them.
                updateDimTextLocation(dim, current, working, update, derived, radiusKnown);
            });
}

Tavo::ErrorStatus KtDbDimAssocImp::updateDimension(KtDbDiametricDimension *dim, KtGePoint3d *points,
                                                   bool update)
{
    if (!dim || !points)
        return Tavo::eInvalidInput;
    KtGePoint3d current[kSlotCount];
    calcDimFeaturePnts(dim, current);
    // Before the trans-spatial reset, as the given slot-1 point is.
    const KtGePoint3d oldCenter = current[0] + (current[1] - current[0]) * 0.5;
    // For a dimension tied at its centre this is the referenced centre. The derivation replaces
    // slot 1 of the working copy by the far end, and the text step needs the centre again.
    const KtGePoint3d givenSlot1 = points[1];
    const bool defaultText = dim->isUsingDefaultTextPosition();
    initZValForTransSpatial(current);
    KtGePoint3d working[kSlotCount];
    for (int i = 0; i < kSlotCount; ++i)
        working[i] = points[i];

    bool derived = false;
    bool radiusKnown = false;
    bool follow = update;
    calcNewPointsByDDimAssocObjRadius(current, working, derived, radiusKnown, follow);
    // With update false, follow can be true here only because a radius was derived.
    if (!update) {
        // Both ends moved as far in the plane: a plain move, which dissociates; a resize of the
        // circle still moves the diameter's ends. Tied at the centre, slot 1 stands for the old
        // centre, so its move is measured to the referenced centre and not to the derived far
        // end, which a plain move would never match.
        const KtGePoint3d &slot1Target = derived ? givenSlot1 : working[1];
        const double moved0 = std::hypot(current[0].x - working[0].x, current[0].y - working[0].y);
        const double moved1 =
                std::hypot(current[1].x - slot1Target.x, current[1].y - slot1Target.y);
        if (std::fabs(moved0 - moved1) <= kRadialAssocLengthTol)
            follow = false;
    }
    bool handled = false;
    const Tavo::ErrorStatus es =
            updateDimForTransform(dim, current, working, update, radiusKnown, derived, handled);
    if (handled)
        return es;
    (void)updateChordPoint(dim, current, working, follow, derived);
    // When follow is false, a moved far end drops reference 1, which for a centre-tied dimension
    // is its only tie to the circle or arc.
    updateFarChordPoint(dim, current, working, follow, radiusKnown);
    (void)updateDimTextPosition(dim, current, working, oldCenter, givenSlot1, update, derived,
                                radiusKnown);
    (void)dim->recomputeDimBlock(false);
    setDimTextPosition(dim, !defaultText);
    return es;
}

void KtDbDimAssocImp::calcNewPointsByDimAssocObjRadius(KtGePoint3d *current, KtGePoint3d *working,
                                                       bool &derived, bool &radiusKnown,
                                                       bool &follow)
{
    // Applies only to a dimension tied through its centre alone. In any other case the flags and
    // working points stay as the caller set them.
    if (!current || !working || pointRef(0) || !pointRef(1))
        return;
    // The old direction is kept and only centre and radius are new: direction (1, 0), centre (10,
    // 0) and radius 4 put the chord point at (14, 0).
    const KtGeVector3d direction = radialAssocDirection(current);
    derived = true;
    double radius = 0.0;
    radiusKnown = KtDbDimAssocUtil::getAssocObjectRadius(pointRef(1), radius);
    // Without a radius the chord point lands on the centre, but the chord step then leaves it
    // alone: slot 0 is empty and the radius unknown.
    working[0] = working[1] + direction * radius;
    // Raised whatever update says, so that a change of radius alone is followed. If the centre has
    // moved too and update is false, the centre step lowers it again.
    follow = true;
}

void KtDbDimAssocImp::calcNewPointsByDimAssocObjRadius(KtDbRadialDimensionLarge *dim,
                                                       KtGePoint3d *current, KtGePoint3d *working,
                                                       bool &derived, bool &radiusKnown,
                                                       bool &follow)
{
    // The same test as in the shared derivation, which does not report whether it ran. Without it
    // the arc's angles would also be taken when the chord point has a reference of its own.
    if (!current || !working || pointRef(0) || !pointRef(1))
        return;
    calcNewPointsByDimAssocObjRadius(current, working, derived, radiusKnown, follow);
    if (!dim)
        return;
    KtArray<KtDbFullSubentPath> paths;
    // Only the first path is used. When no entity can be reached the angles stay as they were,
    // while the points derived above still stand.
    if (pointRef(1)->getEntities(paths, true) != Tavo::eOk || paths.isEmpty())
        return;
    bool isCopy = false;
    bool isReversedArc = false;
    KtDbEntity *entity = KtDbPointRef::subentPtr(paths[0], isCopy, isReversedArc);
    if (!entity)
        return;
    // The cast also accepts classes derived from the arc, whereas the radius lookup takes exact
    // classes only. For a circle the angles are left alone.
    if (const KtDbArc *arc = KtDbArc::cast(entity)) {
        (void)dim->setExtArcStartAngle(arc->startAngle());
        (void)dim->setExtArcEndAngle(arc->endAngle());
    }
    // A copy belongs to this method and must be deleted. Anything else is an opened database
    // entity, which must be closed and not deleted.
    if (isCopy)
        delete entity;
    else
        (void)entity->close();
}

void KtDbDimAssocImp::calcNewPointsByDDimAssocObjRadius(KtGePoint3d *current, KtGePoint3d *working,
                                                        bool &derived, bool &radiusKnown,
                                                        bool &follow)
{
    if (!current || !working || pointRef(0) || !pointRef(1))
        return;
    // Slot 1 still holds the old far end at this point, so the direction runs along the old
    // diameter towards the chord point.
    const KtGeVector3d direction = radialAssocDirection(current);
    double radius = 0.0;
    // Unlike the radial derivation, a missing radius leaves both flags false, so derived and
    // radiusKnown are always equal for a diametric dimension.
    if (!KtDbDimAssocUtil::getAssocObjectRadius(pointRef(1), radius))
        return;
    derived = true;
    radiusKnown = true;
    // Saved because slot 1 is overwritten below. Centre (10, 0), radius 4 and direction (1, 0)
    // give the ends (14, 0) and (6, 0).
    const KtGePoint3d center = working[1];
    working[0] = center + direction * radius;
    working[1] = center - direction * radius;
    follow = true;
}

// The flag for slot 1 stands before the flag for slot 0. Both are bool, so swapped arguments would
// compile without a warning and test the wrong slots.
Tavo::ErrorStatus KtDbDimAssocImp::updateDimForTransform(KtDbRadialDimension *dim,
                                                         KtGePoint3d *current, KtGePoint3d *working,
                                                         bool update, bool slot1Substitute,
                                                         bool slot0Substitute, bool &handled)
{
    return updateRDimForTransform(dim, current, working, update, slot1Substitute, slot0Substitute,
                                  handled);
}

Tavo::ErrorStatus KtDbDimAssocImp::updateDimForTransform(KtDbRadialDimensionLarge *dim,
                                                         KtGePoint3d *current, KtGePoint3d *working,
                                                         bool update, bool slot1Substitute,
                                                         bool slot0Substitute, bool &handled)
{
    return updateRDimForTransform(dim, current, working, update, slot1Substitute, slot0Substitute,
                                  handled);
}

Tavo::ErrorStatus KtDbDimAssocImp::updateDimForTransform(KtDbDiametricDimension *dim,
                                                         KtGePoint3d *current, KtGePoint3d *working,
                                                         bool update, bool slot1Substitute,
                                                         bool slot0Substitute, bool &handled)
{
    return updateRDimForTransform(dim, current, working, update, slot1Substitute, slot0Substitute,
                                  handled);
}

// Tries to carry the whole dimension along in one translation. The caller reads handled and not
// the status to decide: false means that the separate steps must go on, true that the dimension is
// done, even if the transform itself returned an error.
Tavo::ErrorStatus KtDbDimAssocImp::updateRDimForTransform(KtDbDimension *dim, KtGePoint3d *current,
                                                          KtGePoint3d *working, bool update,
                                                          bool slot1Substitute,
                                                          bool slot0Substitute, bool &handled)
{
    handled = false;
    if (!dim || !current || !working || !update)
        return Tavo::eOk;
    if (!ktrxIsKindOf(dim, KtDbRadialDimension::desc())
        && !ktrxIsKindOf(dim, KtDbDiametricDimension::desc())
        && !ktrxIsKindOf(dim, KtDbRadialDimensionLarge::desc()))
        return Tavo::eOk;
    // Each slot needs a reference or a derived point. A centre-tied radial dimension whose curve
    // gave no radius stops here on slot 0, and its centre is then moved by the separate step.
    if ((!pointRef(0) && !slot0Substitute) || (!pointRef(1) && !slot1Substitute))
        return Tavo::eOk;
    KtGeVector3d d0;
    if (!KtDbDimAssocKindSteps::movedByOneVector(current, working, 2, d0))
        return Tavo::eOk;
    handled = true;
    // Nothing has moved. The case still counts as handled, which spares the caller the recompute
    // and the remaining steps.
    if (d0.length() == 0.0)
        return Tavo::eOk;
    // A chord point going from (5, 0) to (7, 1) with a centre going from (0, 0) to (2, 1) is one
    // move by (2, 1).
    return dim->transformBy(KtGeMatrix3d::translation(d0));
}

void KtDbDimAssocImp::updateCenterPnt(KtDbDimension *dim, KtGePoint3d *current,
                                      KtGePoint3d *working, bool update, bool &follow, bool derived)
{
    if (!dim || !current || !working)
        return;
    if ((!pointRef(1) && !derived) || working[1].isEqualTo(current[1]))
        return;
    // Both flags are tested because the derivation may have raised follow although update is
    // false; a moved centre must then dissociate.
    if (follow && update) {
        if (auto *radial = KtDbRadialDimension::cast(dim))
            (void)radial->setCenter(working[1]);
        else if (auto *large = KtDbRadialDimensionLarge::cast(dim))
            (void)large->setCenter(working[1]);
        return;
    }
    (void)removePointRef(1);
    follow = false;
}

Tavo::ErrorStatus KtDbDimAssocImp::updateChordPoint(KtDbDimension *dim, KtGePoint3d *current,
                                                    KtGePoint3d *working, bool follow,
                                                    bool substitute)
{
    if (!dim || !current || !working)
        return Tavo::eInvalidInput;
    // A derived chord point is handled although slot 0 has no reference. An unmoved point returns
    // before follow is looked at, so its reference survives.
    if ((!substitute && !pointRef(0)) || working[0].isEqualTo(current[0]))
        return Tavo::eOk;
    if (!follow)
        return removePointRef(0);
    if (auto *radial = KtDbRadialDimension::cast(dim))
        (void)radial->setChordPoint(working[0]);
    else if (auto *diametric = KtDbDiametricDimension::cast(dim))
        (void)diametric->setChordPoint(working[0]);
    else if (auto *large = KtDbRadialDimensionLarge::cast(dim))
        (void)large->setChordPoint(working[0]);
    return Tavo::eOk;
}

// The slot 1 counterpart of the chord step. It takes follow by value and cannot influence a later
// step, so it may safely run after the chord point.
void KtDbDimAssocImp::updateFarChordPoint(KtDbDiametricDimension *dim, KtGePoint3d *current,
                                          KtGePoint3d *working, bool follow, bool radiusKnown)
{
    if (!dim || !current || !working)
        return;
    if ((!pointRef(1) && !radiusKnown) || working[1].isEqualTo(current[1]))
        return;
    if (follow)
        (void)dim->setFarChordPoint(working[1]);
    else
        (void)removePointRef(1);
}

Tavo::ErrorStatus KtDbDimAssocImp::updateDimTextPosition(KtDbDimension *dim, KtGePoint3d *current,
                                                         KtGePoint3d *working, short slotA,
                                                         short slotB, bool update, bool derived,
                                                         bool radiusKnown)
{
    // One test covers the upper bound of both slots: with neither negative, the bitwise or exceeds
    // 3 exactly when one of them does. Slots 3 and 2 give 3 and pass, 4 and 1 give 5 and stop.
    if (!dim || !current || !working || slotA < 0 || slotB < 0 || (slotA | slotB) > 3)
        return Tavo::eOk;
    // The flags belong to fixed roles: radiusKnown stands in for a reference of slotA, the chord
    // point, and derived for one of slotB, the centre. Passing the slots the other way round would
    // pair them wrongly.
    if (!update || (!pointRef(slotA) && !radiusKnown) || (!pointRef(slotB) && !derived))
        return Tavo::eOk;
    // If only one of the two moved, the text stays. A centre going from (0, 0) to (2, 0) and a
    // chord point from (5, 0) to (9, 0) move the text by (4, 0).
    if (working[slotA].isEqualTo(current[slotA]) || working[slotB].isEqualTo(current[slotB]))
        return Tavo::eOk;
    // Both the chord point and the centre moved (not by one vector, which moved the whole
    // dimension): the text goes with the chord point.
    (void)dim->setTextPosition(dim->textPosition() + (working[slotA] - current[slotA]));
    return Tavo::eOk;
}

void KtDbDimAssocImp::updateDimTextLocation(KtDbRadialDimensionLarge *dim, KtGePoint3d *current,
                                            KtGePoint3d *working, bool update, bool derived,
                                            bool radiusKnown)
{
    if (!dim || !current || !working)
        return;
    if (!update || (!pointRef(0) && !radiusKnown) || (!pointRef(1) && !derived))
        return;
    if (working[0].isEqualTo(current[0]) || working[1].isEqualTo(current[1]))
        return;
    // Two different moves are applied: with the centre shifted by (2, 0) and the chord point by
    // (4, 0), the text goes by (4, 0), the override centre and jog point by (2, 0).
    const KtGeVector3d centerMove = working[1] - current[1];
    (void)dim->setTextPosition(dim->textPosition() + (working[0] - current[0]));
    (void)dim->setOverrideCenter(dim->overrideCenter() + centerMove);
    (void)dim->setJogPoint(dim->jogPoint() + centerMove);
}

Tavo::ErrorStatus KtDbDimAssocImp::updateDimTextPosition(KtDbDiametricDimension *dim,
                                                         KtGePoint3d *current, KtGePoint3d *working,
                                                         const KtGePoint3d &oldCenter,
                                                         const KtGePoint3d &givenSlot1, bool update,
                                                         bool derived, bool radiusKnown)
{
    if (!dim || !current || !working)
        return Tavo::eOk;
    if (!update || (!pointRef(0) && !derived) || (!pointRef(1) && !radiusKnown))
        return Tavo::eOk;
    // The last test catches a resize about a fixed centre: with centre (10, 0) and the radius
    // going from 4 to 6, both ends move, to (16, 0) and (4, 0), yet the centre does not, and the
    // text stays.
    if (working[0].isEqualTo(current[0]) || working[1].isEqualTo(current[1])
        || oldCenter.isEqualTo(givenSlot1))
        return Tavo::eOk;
    (void)dim->setTextPosition(dim->textPosition() + (working[0] - current[0]));
    return Tavo::eOk;
}

void KtDbDimAssocImp::setDimTextPosition(KtDbDimension *dim, bool userPlaced)
{
    if (!dim)
        return;
    // Runs after the text has been moved and the block recomputed, so the mode set here is the one
    // the dimension is left with.
    if (userPlaced)
        dim->useSetTextPosition();
    else
        dim->useDefaultTextPosition();
}
