// The associative update of rotated and aligned dimensions, and the extension-line step that
// the three-point angular and arc length kinds share with them.

#include "KtDb3PointAngularDimension.h"
#include "KtDbAlignedDimension.h"
#include "KtDbArcDimension.h"
#include "KtDbDimAssocImp.h"
#include "KtDbDimAssocKindSteps.h"
#include "KtDbDimensionImp.h"
#include "KtDbRotatedDimension.h"
#include "KtGeLine3d.h"
#include "KtGeMatrix3d.h"

#include <cmath>

namespace {

constexpr double kLinearAssocLengthTol = 1e-10;
constexpr double kLinearAssocObliqueTol = 1e-6;
constexpr double kLinearAssocBetweenTol = 1e-6;

// The point where the line through point along direction meets the dimension line (through
// dimLinePoint, parallel to Y in the dimension frame); fallback when the two do not meet or the
// direction has no length.
KtGePoint3d linearAssocFoot(const KtGePoint3d &point, KtGeVector3d direction, double oblique,
                            const KtGePoint3d &dimLinePoint, const KtGePoint3d &fallback)
{
    if (direction.isZeroLength())
        return fallback;
    direction.rotateBy(oblique, KtGeVector3d::kZAxis);
    KtGePoint3d foot;
    if (!KtGeLine3d(point, direction)
                 .intersectWith(KtGeLine3d(dimLinePoint, KtGeVector3d::kYAxis), foot))
        return fallback;
    return foot;
}

// The new text position when the dimension line moves from the old feet to the new ones (all in
// the dimension frame, Y along the dimension line). A text between the old feet keeps its
// fraction of the way and its offset across; any other keeps its offset from the nearer foot,
// carried to the foot that now lies on the same side.
void _calcTextPos(KtGePoint3d &out, KtGeVector3d &offset, const KtGePoint3d &text,
                  const KtGePoint3d &oldFoot1, const KtGePoint3d &oldFoot2,
                  const KtGePoint3d &newFoot1, const KtGePoint3d &newFoot2)
{
    const double c1 = text.distanceTo(oldFoot1);
    const double c2 = text.distanceTo(oldFoot2);
    const double oldLow = std::fmin(oldFoot1.y, oldFoot2.y);
    const double oldHigh = std::fmax(oldFoot1.y, oldFoot2.y);
    if (text.y > oldLow && text.y < oldHigh) {
        const KtGePoint3d &lowOld = oldFoot1.y < oldFoot2.y ? oldFoot1 : oldFoot2;
        const double g = lowOld.y;
        const double f = oldFoot1.y < oldFoot2.y ? oldFoot2.y : oldFoot1.y;
        const KtGePoint3d &lowNew = newFoot2.y < newFoot1.y ? newFoot2 : newFoot1;
        const double newLow = std::fmin(newFoot1.y, newFoot2.y);
        const double newHigh = std::fmax(newFoot1.y, newFoot2.y);
        out.x = lowNew.x + (text.x - lowOld.x);
        out.z = lowNew.z + (text.z - lowOld.z);
        // f and g differ: the text lies strictly between them.
        out.y = newLow + std::fabs(newHigh - newLow) * std::fabs(text.y - g) / std::fabs(f - g);
        offset = text - lowOld;
        return;
    }
    const bool nearFirst = c1 <= c2;
    const KtGePoint3d &nearOld = nearFirst ? oldFoot1 : oldFoot2;
    const bool sameOrder = (oldFoot1.y <= oldFoot2.y && newFoot2.y >= newFoot1.y)
                           || (oldFoot1.y > oldFoot2.y && newFoot2.y < newFoot1.y);
    const KtGePoint3d &mapped = nearFirst == sameOrder ? newFoot1 : newFoot2;
    offset = text - nearOld;
    out = mapped + offset;
}

// Shifts the dimension line and a user-placed text by the move shared by both measured points;
// false when the points did not move by one vector.
bool linearAssocShiftByOffset(KtDbDimension *dim, const KtGePoint3d &dimLinePoint,
                              const KtGePoint3d *current, const KtGePoint3d *referenced,
                              bool rotated)
{
    KtGeVector3d d0;
    if (!KtDbDimAssocKindSteps::movedByOneVector(current, referenced, 2, d0))
        return false;
    if (d0.length() == 0.0)
        return true;
    if (rotated)
        (void)static_cast<KtDbRotatedDimension *>(dim)->setDimLinePoint(dimLinePoint + d0);
    else
        (void)static_cast<KtDbAlignedDimension *>(dim)->setDimLinePoint(dimLinePoint + d0);
    if (!dim->isUsingDefaultTextPosition())
        (void)dim->setTextPosition(dim->textPosition() + d0);
    return true;
}

} // namespace

void KtDbDimAssocImp::initZValForTransSpatial(KtGePoint3d *points) const
{
    if (!points || !isTransSpatial())
        return;
    for (int i = 0; i < kSlotCount; ++i)
        points[i].z = 0.0;
}

Tavo::ErrorStatus KtDbDimAssocImp::updateDimension(KtDbRotatedDimension *dim, KtGePoint3d *points,
                                                   bool update)
{
    return KtDbDimAssocKindSteps::updateMeasuredKind(
            *this, dim, points, update, true, 2, [&](KtGePoint3d *current) {
                updateXLinePoint(dim, current, points, 0, update);
                updateXLinePoint(dim, current, points, 1, update);
                updateRotation(dim, points, update);
            });
}

Tavo::ErrorStatus KtDbDimAssocImp::updateDimension(KtDbAlignedDimension *dim, KtGePoint3d *points,
                                                   bool update)
{
    // Unlike the rotated kind, the aligned kind compares with the stored z even trans-spatially.
    return KtDbDimAssocKindSteps::updateMeasuredKind(
            *this, dim, points, update, false, 2, [&](KtGePoint3d *current) {
                updateXLinePoint(dim, current, points, 0, update);
                updateXLinePoint(dim, current, points, 1, update);
            });
}

Tavo::ErrorStatus KtDbDimAssocImp::updateDimForTransform(KtDbRotatedDimension *dim,
                                                         KtGePoint3d *current,
                                                         KtGePoint3d *referenced, bool update,
                                                         bool &handled)
{
    return updateLinearDimForTransform(dim, current, referenced, update, handled);
}

Tavo::ErrorStatus KtDbDimAssocImp::updateDimForTransform(KtDbAlignedDimension *dim,
                                                         KtGePoint3d *current,
                                                         KtGePoint3d *referenced, bool update,
                                                         bool &handled)
{
    return updateLinearDimForTransform(dim, current, referenced, update, handled);
}

Tavo::ErrorStatus KtDbDimAssocImp::updateLinearDimForTransform(KtDbDimension *dim,
                                                               KtGePoint3d *current,
                                                               KtGePoint3d *referenced, bool update,
                                                               bool &handled)
{
    handled = false;
    if (!dim || !current || !referenced || !update)
        return Tavo::eOk;
    if (!ktrxIsKindOf(dim, KtDbRotatedDimension::desc())
        && !ktrxIsKindOf(dim, KtDbAlignedDimension::desc()))
        return Tavo::eOk;
    if (!pointRef(0) || !pointRef(1))
        return Tavo::eOk;
    return KtDbDimAssocKindSteps::translateWhenMovedTogether(dim, current, referenced, 2, handled);
}

void KtDbDimAssocImp::updateXLinePoint(KtDbDimension *dim, KtGePoint3d *current,
                                       KtGePoint3d *referenced, short index, bool update)
{
    if (!dim || !current || !referenced || (index != 0 && index != 1) || !pointRef(index))
        return;
    if (referenced[index].isEqualTo(current[index]))
        return;
    if (!update) {
        (void)removePointRef(index);
        return;
    }
    const KtGePoint3d &point = referenced[index];
    if (auto *rotated = KtDbRotatedDimension::cast(dim))
        (void)(index == 0 ? rotated->setXLine1Point(point) : rotated->setXLine2Point(point));
    else if (auto *aligned = KtDbAlignedDimension::cast(dim))
        (void)(index == 0 ? aligned->setXLine1Point(point) : aligned->setXLine2Point(point));
    else if (auto *angular = KtDb3PointAngularDimension::cast(dim))
        (void)(index == 0 ? angular->setXLine1Point(point) : angular->setXLine2Point(point));
    else if (auto *arc = KtDbArcDimension::cast(dim))
        (void)(index == 0 ? arc->setXLine1Point(point) : arc->setXLine2Point(point));
}

void KtDbDimAssocImp::updateRotation(KtDbRotatedDimension *dim, KtGePoint3d *referenced,
                                     bool update)
{
    if (!dim)
        return;
    KtDbDimAssocKindSteps::followRotationLine(
            *this, referenced, dim->normal(), 1.0,
            KtDbDimensionImp::normalizeAngle(dim->rotation() - dim->horizontalRotation()), update,
            [dim](double angle) { (void)dim->setRotation(angle); });
}

Tavo::ErrorStatus KtDbDimAssocImp::updateDimLineAndTextLocation(KtDbRotatedDimension *dim,
                                                                const KtGePoint3d *current,
                                                                const KtGePoint3d *referenced)
{
    if (!dim || !current || !referenced)
        return Tavo::eInvalidInput;
    const KtGePoint3d dimLinePoint = dim->dimLinePoint();
    if (linearAssocShiftByOffset(dim, dimLinePoint, current, referenced, true))
        return Tavo::eOk;

    // The dimension frame: the plane of the normal turned so that the dimension line runs along
    // Y through the dimension line point and plain extension lines run along X.
    const KtGeVector3d normal = dim->normal();
    const KtGeMatrix3d toPlane = KtGeMatrix3d::worldToPlane(normal);
    KtGePoint3d d = toPlane * dimLinePoint;
    const KtGeVector3d axis = toPlane * normal;
    const KtGeMatrix3d turn =
            KtGeMatrix3d::rotation(KtDbDimAssocKindSteps::kQuarterTurn - dim->rotation(), axis, d);
    const KtGeMatrix3d toFrame = turn * toPlane;
    const KtGePoint3d cur0 = toFrame * current[0];
    const KtGePoint3d cur1 = toFrame * current[1];
    const KtGePoint3d ref0 = toFrame * referenced[0];
    const KtGePoint3d ref1 = toFrame * referenced[1];
    const KtGePoint3d text = toFrame * dim->textPosition();
    d = turn * d;
    const KtGeMatrix3d fromFrame = toPlane.inverse() * turn.inverse();

    const double oblique = dim->oblique();
    const bool obliqued =
            oblique != 0.0
            && std::fabs(oblique - KtDbDimAssocKindSteps::kQuarterTurn) > kLinearAssocObliqueTol;

    // Old feet of the extension lines on the dimension line.
    const KtGePoint3d plainFoot1(d.x, cur0.y, d.z);
    const KtGePoint3d foot1 =
            obliqued ? linearAssocFoot(cur0, KtGeVector3d(0.0, cur1.y - cur0.y, cur1.z - cur0.z),
                                       oblique, d, plainFoot1)
                     : plainFoot1;
    const KtGePoint3d foot2 = d;
    const double length1 = foot1.distanceTo(cur0);
    const double length2 = d.distanceTo(cur1);

    // The dimension line keeps its offset from the measured point nearer to it.
    KtGePoint3d p;
    if (length1 > length2 && length1 - length2 > kLinearAssocLengthTol) {
        const KtGeVector3d o = d - cur1;
        p = ref1 + o;
        if (KtGePoint3d(p.x, ref0.y, p.z).distanceTo(ref0) < p.distanceTo(ref1))
            p = KtGePoint3d(ref0.x + o.x, ref1.y, ref0.z + o.z);
    } else {
        const KtGeVector3d o = foot1 - cur0;
        p = KtGePoint3d(ref0.x + o.x, ref1.y, ref0.z + o.z);
        if (KtGePoint3d(p.x, ref0.y, p.z).distanceTo(ref0) > p.distanceTo(ref1))
            p = ref1 + o;
    }
    (void)dim->setDimLinePoint(fromFrame * p);
    if (dim->isUsingDefaultTextPosition())
        return Tavo::eOk;

    KtGePoint3d newFoot1(p.x, ref0.y, p.z);
    KtGePoint3d newFoot2 = p;
    if (obliqued) {
        newFoot1 = linearAssocFoot(ref0, KtGeVector3d(0.0, ref1.y - ref0.y, ref1.z - ref0.z),
                                   oblique, p, newFoot1);
        newFoot2 = linearAssocFoot(ref1, KtGeVector3d(0.0, ref1.y - ref0.y, ref1.z - ref0.z),
                                   oblique, p, KtGePoint3d(p.x, ref1.y, p.z));
    }
    KtGePoint3d out;
    KtGeVector3d offset;
    _calcTextPos(out, offset, text, foot1, foot2, newFoot1, newFoot2);
    (void)dim->setTextPosition(fromFrame * out);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbDimAssocImp::updateDimLineAndTextLocation(KtDbAlignedDimension *dim,
                                                                const KtGePoint3d *current,
                                                                const KtGePoint3d *referenced)
{
    if (!dim || !current || !referenced)
        return Tavo::eInvalidInput;
    const KtGePoint3d d = dim->dimLinePoint();
    if (linearAssocShiftByOffset(dim, d, current, referenced, false))
        return Tavo::eOk;

    const KtGePoint3d text = dim->textPosition();
    const KtGeVector3d normal = dim->normal();
    const KtGeVector3d v = current[1] - current[0];
    const KtGeVector3d w = d - current[1];
    const double alpha = v.isZeroLength() || w.isZeroLength() ? 0.0 : v.angleTo(w, normal);
    const double h = d.distanceTo(current[1]);
    const double t = text.distanceTo(d);
    const double oldLength = current[0].distanceTo(current[1]);
    const double newLength = referenced[0].distanceTo(referenced[1]);

    // The dimension line keeps its distance from extension-line point 2 and its angle to the
    // measured line.
    const KtGeVector3d measured = referenced[1] - referenced[0];
    const double along = newLength == 0.0 ? 0.0 : (h + newLength) / newLength;
    KtGePoint3d p = referenced[0] + measured * along;
    p.rotateBy(alpha, normal, referenced[1]);
    (void)dim->setDimLinePoint(p);
    if (dim->isUsingDefaultTextPosition())
        return Tavo::eOk;

    // Distances of the text from the old extension lines, which run along w (across the measured
    // line when the dimension line lies on it).
    KtGeVector3d across = w;
    if (across.isZeroLength())
        across = normal.crossProduct(v);
    double b = 0.0;
    double c = 0.0;
    double a = 0.0;
    if (!across.isZeroLength()) {
        const KtGeLine3d extLine1(current[0], across);
        const KtGeLine3d extLine2(current[1], across);
        b = extLine1.distanceTo(text);
        c = extLine2.distanceTo(text);
        a = extLine1.distanceTo(current[1]);
    }
    KtGePoint3d foot = d;
    if (!v.isZeroLength())
        foot = KtGeLine3d(current[0] + w, v).closestPointTo(text);

    double s;
    if (std::fabs(a - (b + c)) >= kLinearAssocBetweenTol) {
        // Outside: the text keeps its distance beyond the extension line it was beyond.
        if (std::fabs(newLength) <= kLinearAssocLengthTol)
            s = newLength;
        else if (b <= c)
            s = (oldLength - t) / newLength;
        else
            s = (t + newLength) / newLength;
    } else {
        // Between: the text keeps its fraction of the way.
        const double scaled = oldLength != 0.0 ? t * newLength / oldLength : t;
        s = newLength != 0.0 ? (newLength - scaled) / newLength : 0.0;
    }
    const KtGeVector3d shift = p - referenced[1];
    KtGePoint3d newText = referenced[0] + shift + measured * s + (text - foot);
    (void)dim->setTextPosition(newText);
    (void)dim->recomputeDimBlock(false);
    // The recomputation may have moved the dimension line to fit the text.
    newText += p - dim->dimLinePoint();
    (void)dim->setTextPosition(newText);
    return Tavo::eOk;
}
