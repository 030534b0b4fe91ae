// The associative update of two-line angular, three-point angular and arc length dimensions.
// Besides the defining points, the arc point keeps its fraction of the swept angle and its
// distance from the vertex, and a user-placed text keeps its fraction of the angle, or its
// angular distance beyond the nearer leg. A two-line dimension is brought to the three-point
// case through the quadrant of its two lines that holds the arc point.

#include "KtDb2LineAngularDimension.h"
#include "KtDb3PointAngularDimension.h"
#include "KtDbArcDimension.h"
#include "KtDbDimAssocImp.h"
#include "KtDbDimAssocKindSteps.h"
#include "KtDbLine.h"
#include "KtGeLine3d.h"
#include "KtGeMatrix3d.h"

#include <cmath>

namespace {

// Carries an angular or arc length dimension along when the points it measures move. Two parallel
// arrays run through the code: current holds the points as the dimension has them, referenced the
// points it should take on, both in slot order. The updateDimension and updateDimForTransform
// methods bring the defining points over, and the updateDimLineAndTextLocation methods place the
// arc point and text. Placement first tries one shared translation; only when the points moved
// differently does it measure angles and radii about the old vertex and rebuild them about the new
// one.
constexpr double kAngularAssocTwoPi = 6.283185307179586;
// In radians. It absorbs rounding when a difference of two polar angles is compared with the angle
// measured directly between the legs.
constexpr double kAngularAssocAngleTol = 1e-10;

// The points at distances distA and distB from start towards through, read off temporary lines
// (never added to a database) as the curve interface measures them.
Tavo::ErrorStatus _getNewPt(KtGePoint3d &outA, KtGePoint3d &outB, const KtGePoint3d &start,
                            const KtGePoint3d &through, double distA, double distB)
{
    // The line reaches only from start to through, which may be shorter than the distance wanted,
    // so it is extended before the point is read. The factor leaves room beyond that point: for a
    // distance of 10 the extension asks for 12.
    KtDbLine lineA(start, through);
    Tavo::ErrorStatus es = lineA.extend(1.2 * distA);
    if (es != Tavo::eOk)
        return es;
    es = lineA.getPointAtDist(distA, outA);
    if (es != Tavo::eOk)
        return es;
    // A fresh line, so the extension made for distA has no bearing on the reading for distB.
    KtDbLine lineB(start, through);
    es = lineB.extend(1.2 * distB);
    if (es != Tavo::eOk)
        return es;
    // When this second half fails, outA has already been written, so the outputs count only
    // together with eOk.
    return lineB.getPointAtDist(distB, outB);
}

// The meeting point of the unbounded lines through points 0, 1 and points 2, 3.
bool _check2LineIntersectWith(const KtGePoint3d *points, KtGePoint3d &intersection)
{
    // Two equal points give a line no direction, so such input is turned away before the lines are
    // built. The array must hold four points.
    if (!points || points[0].isEqualTo(points[1]) || points[2].isEqualTo(points[3]))
        return false;
    return KtGeLine3d(points[0], points[1])
            .intersectWith(KtGeLine3d(points[2], points[3]), intersection);
}

// The polar angle of point about vertex in the plane frame, counter-clockwise about axis from
// the X axis; 0 for a point on the vertex.
double angularAssocPolar(const KtGePoint3d &point, const KtGePoint3d &vertex,
                         const KtGeVector3d &axis)
{
    // With a reference axis the angle covers the full turn: a point straight below the vertex
    // gives 270 degrees, not 90. The start leg could not be told from the end leg without this.
    const KtGeVector3d v = point - vertex;
    return v.isZeroLength() ? 0.0 : KtGeVector3d::kXAxis.angleTo(v, axis);
}

// The unsigned angle between two directions; 0 when either has no length.
double angularAssocBetween(const KtGeVector3d &a, const KtGeVector3d &b)
{
    // Without a reference axis the angle has no sign and stays within half a turn, so the included
    // angle is the smaller one between the legs.
    return a.isZeroLength() || b.isZeroLength() ? 0.0 : a.angleTo(b);
}

// Lowers the larger of the two leg angles by a full turn when their difference is not the
// included angle, and answers which leg the included angle is swept from.
int angularAssocStartLeg(double &theta0, double &theta1, double included)
{
    // With legs at 350 and 20 degrees and 30 included, the plain difference is 330, so the 350
    // becomes -10 and leg 0 is the start. With legs at 10 and 50 and 40 included nothing is
    // lowered.
    if (std::fabs(std::fabs(theta0 - theta1) - included) > kAngularAssocAngleTol) {
        if (theta0 > theta1)
            theta0 -= kAngularAssocTwoPi;
        else
            theta1 -= kAngularAssocTwoPi;
    }
    // The leg with the lower angle is the start, since the sweep runs counter-clockwise. The
    // callers use this answer alone and do not read the lowered angles again.
    return theta0 <= theta1 ? 0 : 1;
}

// Moves the arc point and a user-placed text by the move shared by the first count slots;
// false when the slots did not move by one vector.
template <class Dim>
bool angularAssocShiftByOffset(Dim *dim, const KtGePoint3d *current, const KtGePoint3d *referenced,
                               int count)
{
    if (!dim || !current || !referenced)
        return false;
    KtGeVector3d d0;
    if (!KtDbDimAssocKindSteps::movedByOneVector(current, referenced, count, d0))
        return false;
    // A shared move of zero leaves the arc point unset, but the function still answers true, so
    // the caller stops here and does no angular calculation.
    if (d0.length() > 0.0)
        (void)dim->setArcPoint(dim->arcPoint() + d0);
    // A text in its default position is placed by the dimension itself, and setting it here would
    // pin it down.
    if (!dim->isUsingDefaultTextPosition())
        (void)dim->setTextPosition(dim->textPosition() + d0);
    return true;
}

// Sets the new arc point (only when it moved, unless always) and a user-placed text.
template <class Dim>
void angularAssocPlace(Dim *dim, const KtGePoint3d &arcPoint, const KtGePoint3d &newArcPoint,
                       const KtGePoint3d &newText, bool alwaysSetArc)
{
    if (alwaysSetArc || !newArcPoint.isEqualTo(arcPoint))
        (void)dim->setArcPoint(newArcPoint);
    // The text position is calculated in either case and simply dropped when the dimension places
    // its own text.
    if (!dim->isUsingDefaultTextPosition())
        (void)dim->setTextPosition(newText);
}

// The update of the kinds defined by two extension-line points and a centre.
template <class Dim>
Tavo::ErrorStatus angularAssocUpdateThreePointKind(KtDbDimAssocImp &assoc, Dim *dim,
                                                   KtGePoint3d *points, bool update)
{
    // Three slots take part: 0 and 1 are the extension-line points, 2 is the centre. The
    // calculation of the arc location relies on the same order.
    return KtDbDimAssocKindSteps::updateMeasuredKind(
            assoc, dim, points, update, true, 3, [&](KtGePoint3d *current) {
                // Each step skips a slot that has no reference or has not moved. With update
                // false, a slot that has moved loses its reference and the dimension keeps its
                // point.
                assoc.updateXLinePoint(dim, current, points, 0, update);
                assoc.updateXLinePoint(dim, current, points, 1, update);
                assoc.updateCenterPoint(dim, current, points, 2, update);
            });
}

// The arc point and text of a three-point kind after its points moved.
template <class Dim>
Tavo::ErrorStatus angularAssocFollowThreePoints(KtDbDimAssocImp &assoc, Dim *dim,
                                                const KtGePoint3d *current,
                                                const KtGePoint3d *referenced, bool alwaysSetArc)
{
    if (!dim || !current || !referenced)
        return Tavo::eInvalidInput;
    // The old arc point and text belong with current: fraction, radii and text offset are all
    // measured from this old set before anything is placed by the new one.
    const KtGePoint3d arcPoint = dim->arcPoint();
    const KtGePoint3d text = dim->textPosition();
    if (assoc.updateDimLineAndTextLocationByOffset(dim, current, referenced))
        return Tavo::eOk;
    KtGePoint3d newArcPoint;
    KtGePoint3d newText;
    // On failure neither arc point nor text has been touched, because placing comes after the
    // status test.
    const Tavo::ErrorStatus es = assoc.calculate3PointAngDimArcLocation(
            current, arcPoint, text, referenced, dim->normal(), newArcPoint, newText);
    if (es != Tavo::eOk)
        return es;
    angularAssocPlace(dim, arcPoint, newArcPoint, newText, alwaysSetArc);
    return Tavo::eOk;
}

} // namespace

Tavo::ErrorStatus KtDbDimAssocImp::updateDimension(KtDb2LineAngularDimension *dim,
                                                   KtGePoint3d *points, bool update)
{
    return KtDbDimAssocKindSteps::updateMeasuredKind(
            *this, dim, points, update, true, kSlotCount, [&](KtGePoint3d *current) {
                // The status of each slot is dropped, so an end that cannot be set does not keep
                // the remaining ends from being updated.
                for (short i = 0; i < kSlotCount; ++i)
                    (void)updateXLinePnt(dim, current, points, i, update);
            });
}

// Moves the whole dimension by one translation where that is enough. A case it does not take on
// also returns eOk, so the result has to be read from handled and not from the status.
Tavo::ErrorStatus KtDbDimAssocImp::updateDimForTransform(KtDb2LineAngularDimension *dim,
                                                         KtGePoint3d *current,
                                                         KtGePoint3d *referenced, bool update,
                                                         bool &handled)
{
    handled = false;
    if (!dim || !current || !referenced || !update)
        return Tavo::eOk;
    // A single slot without a reference rules out the shortcut: that end is not tied to anything
    // that moved, so the dimension cannot be carried as a whole.
    for (int i = 0; i < kSlotCount; ++i) {
        if (!pointRef(i))
            return Tavo::eOk;
    }
    return KtDbDimAssocKindSteps::translateWhenMovedTogether(dim, current, referenced, kSlotCount,
                                                             handled);
}

Tavo::ErrorStatus KtDbDimAssocImp::updateXLinePnt(KtDb2LineAngularDimension *dim,
                                                  KtGePoint3d *current, KtGePoint3d *referenced,
                                                  short index, bool update)
{
    if (!dim || !current || !referenced || index < 0 || index >= kSlotCount)
        return Tavo::eInvalidInput;
    // This comes before the test of update, so an unmoved point keeps its reference even when
    // update is false.
    if (!pointRef(index) || referenced[index].isEqualTo(current[index]))
        return Tavo::eOk;
    if (!update)
        return removePointRef(index);
    const KtGePoint3d &point = referenced[index];
    switch (index) {
    case 0:
        return dim->setXLine1Start(point);
    case 1:
        return dim->setXLine1End(point);
    case 2:
        return dim->setXLine2Start(point);
    default:
        return dim->setXLine2End(point);
    }
}

// All four line ends must share the move. False leaves the dimension untouched, and the caller
// goes on to the angular calculation.
bool KtDbDimAssocImp::updateDimLineAndTextLocationByOffset(KtDb2LineAngularDimension *dim,
                                                           const KtGePoint3d *current,
                                                           const KtGePoint3d *referenced)
{
    return angularAssocShiftByOffset(dim, current, referenced, 4);
}

// Compares three points, the third being the centre: if only the centre moved, the angle has
// changed and a plain shift would not do.
bool KtDbDimAssocImp::updateDimLineAndTextLocationByOffset(KtDb3PointAngularDimension *dim,
                                                           const KtGePoint3d *current,
                                                           const KtGePoint3d *referenced)
{
    return angularAssocShiftByOffset(dim, current, referenced, 3);
}

bool KtDbDimAssocImp::updateDimLineAndTextLocationByOffset(KtDbArcDimension *dim,
                                                           const KtGePoint3d *current,
                                                           const KtGePoint3d *referenced)
{
    return angularAssocShiftByOffset(dim, current, referenced, 3);
}

Tavo::ErrorStatus KtDbDimAssocImp::updateDimLineAndTextLocation(KtDb2LineAngularDimension *dim,
                                                                const KtGePoint3d *current,
                                                                const KtGePoint3d *referenced)
{
    if (!dim || !current || !referenced)
        return Tavo::eInvalidInput;
    const KtGePoint3d arcPoint = dim->arcPoint();
    const KtGePoint3d text = dim->textPosition();
    // Tried before the tests for collapsed and parallel lines, so a dimension with such lines
    // still follows a plain move.
    if (updateDimLineAndTextLocationByOffset(dim, current, referenced))
        return Tavo::eOk;
    // Collapsed or parallel lines give no angle to keep the arc in.
    if (referenced[0].isEqualTo(referenced[1]) || referenced[2].isEqualTo(referenced[3])
        || current[0].isEqualTo(current[1]) || current[2].isEqualTo(current[3]))
        return Tavo::eOk;
    // Runs after the test for equal ends, since a collapsed line has no direction to compare.
    // Returning eOk here leaves arc and text where they are, where the calculation would answer
    // eInvalidInput.
    if (KtGeLine3d(referenced[0], referenced[1])
                .isParallelTo(KtGeLine3d(referenced[2], referenced[3]))
        || KtGeLine3d(current[0], current[1]).isParallelTo(KtGeLine3d(current[2], current[3])))
        return Tavo::eOk;
    KtGePoint3d newArcPoint;
    KtGePoint3d newText;
    const Tavo::ErrorStatus es = calculate2LineAngDimArcLocation(
            current, arcPoint, text, referenced, dim->normal(), newArcPoint, newText);
    if (es != Tavo::eOk)
        return es;
    angularAssocPlace(dim, arcPoint, newArcPoint, newText, false);
    return Tavo::eOk;
}

// Finds which of the four angles at the crossing holds the old arc point, then hands that angle
// and its new counterpart over as leg, leg, vertex. The outputs are written only by that last
// call.
Tavo::ErrorStatus KtDbDimAssocImp::calculate2LineAngDimArcLocation(
        const KtGePoint3d *current, const KtGePoint3d &arcPoint, const KtGePoint3d &textPosition,
        const KtGePoint3d *referenced, const KtGeVector3d &normal, KtGePoint3d &newArcPoint,
        KtGePoint3d &newTextPosition)
{
    if (!current || !referenced)
        return Tavo::eInvalidInput;
    KtGePoint3d vertex;
    KtGePoint3d newVertex;
    // Both crossings are needed: the old one to measure from, the new one to build on.
    if (!_check2LineIntersectWith(current, vertex)
        || !_check2LineIntersectWith(referenced, newVertex))
        return Tavo::eInvalidInput;
    // The four half-lines from the vertex, in turn: along line 1, line 2, line 1 reversed, line 2
    // reversed; each as long as its line.
    const KtGePoint3d rayEnds[4] = {
            vertex + (current[0] - current[1]), vertex + (current[2] - current[3]),
            vertex + (current[1] - current[0]), vertex + (current[3] - current[2])};
    // Built in the same order as the old rays, so an index means the same direction along the same
    // line before and after. The dimension therefore stays in its own angle even when the lines
    // have turned.
    const KtGePoint3d newRayEnds[4] = {newVertex + (referenced[0] - referenced[1]),
                                       newVertex + (referenced[2] - referenced[3]),
                                       newVertex + (referenced[1] - referenced[0]),
                                       newVertex + (referenced[3] - referenced[2])};
    for (int k = 0; k < 4; ++k) {
        // Wraps round so that the last ray is paired with the first, which closes the circle of
        // four angles.
        const int next = (k + 1) % 4;
        if (!isPointBetweenRays(vertex, rayEnds[k], rayEnds[next], arcPoint, normal))
            continue;
        const KtGePoint3d triple[3] = {rayEnds[k], rayEnds[next], vertex};
        const KtGePoint3d newTriple[3] = {newRayEnds[k], newRayEnds[next], newVertex};
        return calculate3PointAngDimArcLocation(triple, arcPoint, textPosition, newTriple, normal,
                                                newArcPoint, newTextPosition);
    }
    // No angle held the arc point. The outputs are unset, and updateDimLineAndTextLocation returns
    // this status before placing anything.
    return Tavo::eInvalidInput;
}

Tavo::ErrorStatus KtDbDimAssocImp::updateDimension(KtDb3PointAngularDimension *dim,
                                                   KtGePoint3d *points, bool update)
{
    return angularAssocUpdateThreePointKind(*this, dim, points, update);
}

Tavo::ErrorStatus KtDbDimAssocImp::updateDimension(KtDbArcDimension *dim, KtGePoint3d *points,
                                                   bool update)
{
    return angularAssocUpdateThreePointKind(*this, dim, points, update);
}

Tavo::ErrorStatus KtDbDimAssocImp::updateDimForTransform(KtDb3PointAngularDimension *dim,
                                                         KtGePoint3d *current,
                                                         KtGePoint3d *referenced, bool update,
                                                         bool &handled)
{
    return updateADimForTransform(dim, current, referenced, update, handled);
}

Tavo::ErrorStatus KtDbDimAssocImp::updateDimForTransform(KtDbArcDimension *dim,
                                                         KtGePoint3d *current,
                                                         KtGePoint3d *referenced, bool update,
                                                         bool &handled)
{
    return updateADimForTransform(dim, current, referenced, update, handled);
}

// Shared by the three-point angular and arc length kinds, which use the same three slots. As in
// the two-line form, eOk with handled false means that nothing was moved.
Tavo::ErrorStatus KtDbDimAssocImp::updateADimForTransform(KtDbDimension *dim, KtGePoint3d *current,
                                                          KtGePoint3d *referenced, bool update,
                                                          bool &handled)
{
    handled = false;
    if (!dim || !current || !referenced || !update)
        return Tavo::eOk;
    // The parameter is the base class, so the kind is checked here; three slots would not describe
    // another kind of dimension.
    if (!ktrxIsKindOf(dim, KtDb3PointAngularDimension::desc())
        && !ktrxIsKindOf(dim, KtDbArcDimension::desc()))
        return Tavo::eOk;
    if (!pointRef(0) || !pointRef(1) || !pointRef(2))
        return Tavo::eOk;
    return KtDbDimAssocKindSteps::translateWhenMovedTogether(dim, current, referenced, 3, handled);
}

void KtDbDimAssocImp::updateCenterPoint(KtDbDimension *dim, KtGePoint3d *current,
                                        KtGePoint3d *referenced, short index, bool update)
{
    // The centre lives in slot 2 only. A wrong index or a missing reference ends the step
    // silently, as there is no status to return.
    if (!dim || !current || !referenced || index != 2 || !pointRef(2))
        return;
    if (referenced[2].isEqualTo(current[2]))
        return;
    if (!update) {
        (void)removePointRef(2);
        return;
    }
    // The setter is not reached through the base class, hence the casts. A dimension of any other
    // kind is left unchanged.
    if (auto *angular = KtDb3PointAngularDimension::cast(dim))
        (void)angular->setCenterPoint(referenced[2]);
    else if (auto *arc = KtDbArcDimension::cast(dim))
        (void)arc->setCenterPoint(referenced[2]);
}

// Passes false, so an arc point that comes out where it was is not set again.
Tavo::ErrorStatus KtDbDimAssocImp::updateDimLineAndTextLocation(KtDb3PointAngularDimension *dim,
                                                                const KtGePoint3d *current,
                                                                const KtGePoint3d *referenced)
{
    return angularAssocFollowThreePoints(*this, dim, current, referenced, false);
}

Tavo::ErrorStatus KtDbDimAssocImp::updateDimLineAndTextLocation(KtDbArcDimension *dim,
                                                                const KtGePoint3d *current,
                                                                const KtGePoint3d *referenced)
{
    // The arc of an arc length dimension is rebuilt from its arc point, so it is always set.
    return angularAssocFollowThreePoints(*this, dim, current, referenced, true);
}

// Measures the arc point and text about the old vertex as an angle from the start leg and a
// radius, then lays both on the new start leg at those radii and turns them into place. The third
// entry of each array is the vertex.
Tavo::ErrorStatus KtDbDimAssocImp::calculate3PointAngDimArcLocation(
        const KtGePoint3d *current, const KtGePoint3d &arcPoint, const KtGePoint3d &textPosition,
        const KtGePoint3d *referenced, const KtGeVector3d &normal, KtGePoint3d &newArcPoint,
        KtGePoint3d &newTextPosition)
{
    if (!current || !referenced)
        return Tavo::eInvalidInput;
    // A leg on its vertex gives no angle: arc point and text follow the vertex.
    if (current[2].isEqualTo(current[0]) || current[2].isEqualTo(current[1])
        || referenced[2].isEqualTo(referenced[0]) || referenced[2].isEqualTo(referenced[1])) {
        // If the vertex goes from (0,0) to (5,2), an arc point at (3,0) goes to (8,2). The test
        // also keeps zero-length legs away from the divisions and from the line built on the new
        // leg.
        const KtGeVector3d vertexMove = referenced[2] - current[2];
        newArcPoint = arcPoint + vertexMove;
        newTextPosition = textPosition + vertexMove;
        return Tavo::eOk;
    }

    // In this frame the normal is the Z axis, so polar angles can be taken from the X axis
    // whatever way the dimension faces in space.
    const KtGeMatrix3d toPlane = KtGeMatrix3d::worldToPlane(normal);
    const KtGePoint3d cur[3] = {toPlane * current[0], toPlane * current[1], toPlane * current[2]};
    const KtGePoint3d ref[3] = {toPlane * referenced[0], toPlane * referenced[1],
                                toPlane * referenced[2]};
    const KtGePoint3d arc = toPlane * arcPoint;
    const KtGePoint3d text = toPlane * textPosition;
    // The same axis serves for measuring and for turning back, so both agree on which way is
    // counter-clockwise.
    const KtGeVector3d axis = toPlane * normal;

    double theta0 = angularAssocPolar(cur[0], cur[2], axis);
    double theta1 = angularAssocPolar(cur[1], cur[2], axis);
    double newTheta0 = angularAssocPolar(ref[0], ref[2], axis);
    double newTheta1 = angularAssocPolar(ref[1], ref[2], axis);
    const double alpha = angularAssocBetween(cur[0] - cur[2], cur[1] - cur[2]);
    const double newAlpha = angularAssocBetween(ref[0] - ref[2], ref[1] - ref[2]);
    const int start = angularAssocStartLeg(theta0, theta1, alpha);
    // Found separately from the old start because the legs may have changed sides. With leg 0
    // going from 10 to 80 degrees and leg 1 staying at 50, the start changes from leg 0 to leg 1.
    const int newStart = angularAssocStartLeg(newTheta0, newTheta1, newAlpha);
    const int end = 1 - start;

    const KtGeVector3d startLeg = cur[start] - cur[2];
    const double phiArc = angularAssocBetween(arc - cur[2], startLeg);
    const double phiText = angularAssocBetween(text - cur[2], startLeg);
    const double phiTextEnd = angularAssocBetween(text - cur[2], cur[end] - cur[2]);
    // An arc point 20 degrees into an angle of 60 has the fraction 1/3; when the angle becomes 90
    // it is turned by 30. Legs in one direction give 0, which avoids a division by zero.
    const double fraction = alpha == 0.0 ? 0.0 : phiArc / alpha;

    // The turn of the text from the new start leg, negative when the text lies before that leg.
    double textTurn;
    // Take an angle going from 60 to 90 degrees. Text 15 inside turns by 15 / 60 * 90 = 22.5. Text
    // at 75, nearer the end leg, turns by 75 - (60 - 90) = 105, still 15 beyond that leg. Text 10
    // before the start leg turns by -10.
    if (isPointBetweenRays(current[2], current[0], current[1], textPosition, normal))
        textTurn = alpha == 0.0 ? 0.0 : phiText / alpha * newAlpha;
    else if (phiText >= phiTextEnd)
        textTurn = phiText - (alpha - newAlpha);
    else
        textTurn = -phiText;

    // The radii come from the old vertex and are reused unchanged, so arc and text keep their
    // distances even when the legs grow or shrink.
    const double arcRadius = arc.distanceTo(cur[2]);
    const double textRadius = text.distanceTo(cur[2]);
    KtGePoint3d arcOut;
    KtGePoint3d textOut;
    // The new leg point gives only the direction here; how far out the points lie is set by the
    // two radii.
    const Tavo::ErrorStatus es =
            _getNewPt(arcOut, textOut, ref[2], ref[newStart], arcRadius, textRadius);
    if (es != Tavo::eOk)
        return es;
    // Both points start on the new start leg, so each turn is counted from there about the new
    // vertex.
    arcOut.rotateBy(newAlpha * fraction, axis, ref[2]);
    textOut.rotateBy(textTurn, axis, ref[2]);
    // Leads back out of the plane frame; the outputs are in world coordinates like the inputs.
    const KtGeMatrix3d toWorld = toPlane.inverse();
    newArcPoint = toWorld * arcOut;
    newTextPosition = toWorld * textOut;
    return Tavo::eOk;
}
