// The world draw of renderers that draw true curves: circles and arcs become circle-arc records
// in the view's 2D coordinates instead of sampled polylines.

#include "PvGiWorldDrawImplForDirect.h"

#include "KtArray.h"
#include "KtDbLinetypeTableRecord.h"
#include "KtGeCircArc3d.h"
#include "KtGeExtents3d.h"
#include "PvDoCircleArcRecord.h"
#include "PvDoDisplayObject.h"
#include "PvGrMatrix3d.h"
#include "PvGsViewImpl.h"

#include <cmath>

namespace {

constexpr double kDirectTwoPi = 6.283185307179586;
// Radii and thicknesses up to this count as zero.
constexpr double kDirectZeroLength = 1e-10;
// Relative difference of the two mapped radii, and relative cosine between them, up to which
// a mapped circle still counts as a circle.
constexpr double kDirectCircleTolerance = 1e-9;

/// The curve forms that each keep a reusable arc.
enum DirectArcForm {
    kDirectCenterCircle,
    kDirectThreePointCircle,
    kDirectCenterArc,
    kDirectThreePointArc,
    kDirectArcForms
};

/// The reusable arc of a curve form.
KtGeCircArc3d &directArc(DirectArcForm form)
{
    static KtGeCircArc3d arcs[kDirectArcForms];
    return arcs[form];
}

/// The reusable samples of a curve in model coordinates, and in 2D coordinates.
KtArray<KtGePoint3d> &directSamples()
{
    static KtArray<KtGePoint3d> samples(64, 8);
    return samples;
}

KtArray<KtGePoint3d> &directFlatSamples()
{
    static KtArray<KtGePoint3d> flat(64, 8);
    return flat;
}

/// The linear part of matrix applied to v, its Z dropped.
KtGeVector3d directFlatVector(const KtGeMatrix3d &matrix, const KtGeVector3d &v)
{
    KtGeVector3d out = v;
    out.transformBy(matrix);
    out.z = 0.0;
    return out;
}

} // namespace

PvGiWorldDrawImplForDirect::PvGiWorldDrawImplForDirect() = default;

PvGiWorldDrawImplForDirect::~PvGiWorldDrawImplForDirect() = default;

bool PvGiWorldDrawImplForDirect::drawsTrueCurve(bool closed) const
{
    PvGsViewImpl *view = getCurrentGsView();
    if (!view || view->mode() > 1 || forced3d() || clipStack())
        return false;
    const PvGiSubEntityTraitsImpl &traits = subEntityTraits();
    if (std::fabs(traits.thickness()) > kDirectZeroLength)
        return false;
    if (closed && traits.fillType() == kKtGiFillAlways)
        return false;
    const KtDbLinetypeTableRecord *record = nullptr;
    double scale = 1.0;
    return !const_cast<PvGiWorldDrawImplForDirect *>(this)->isNeedGenLinetype(record, scale);
}

bool PvGiWorldDrawImplForDirect::trueCurveOut(const KtGeCircArc3d &arc, int sampleCount,
                                              bool fullTurn) const
{
    auto *self = const_cast<PvGiWorldDrawImplForDirect *>(this);
    PvGsViewImpl *view = getCurrentGsView();
    KtGeMatrix3d model; // the identity with no model transform pushed
    getModelToWorldTransform(model);
    const PvGrMatrix3d &toFlat = view->wcsTo2dLimitMatrix(false);
    const PvGrMatrix3d modelToFlat(toFlat.m_matrix * model);
    if (modelToFlat.classBits() & PvGrMatrix3d::kProjective)
        return false; // a perspective model transform bends circles into other conics

    // The arc in 2D coordinates: the images of two perpendicular radii must stay perpendicular
    // radii of one length, else the curve is an ellipse there.
    const double radius = arc.radius();
    const KtGeVector3d reference = arc.refVec().normal();
    const KtGeVector3d across = arc.normal().normal().crossProduct(reference);
    const KtGeVector3d a = directFlatVector(modelToFlat.m_matrix, reference * radius);
    const KtGeVector3d b = directFlatVector(modelToFlat.m_matrix, across * radius);
    const double la = a.length();
    const double lb = b.length();
    if (la <= kDirectZeroLength || std::fabs(la - lb) > kDirectCircleTolerance * la
        || std::fabs(a.dotProduct(b)) > kDirectCircleTolerance * la * lb)
        return false;
    KtGePoint3d center = modelToFlat * arc.center();
    center.z = 0.0;
    const KtGeVector3d normal(0.0, 0.0, a.x * b.y - a.y * b.x >= 0.0 ? 1.0 : -1.0);
    const KtGeCircArc3d flatArc(center, normal, a / la, la, arc.startAng(), arc.endAng());

    // The samples: in world coordinates for the extents, in 2D coordinates for the record.
    KtArray<KtGePoint3d> &samples = directSamples();
    samples.setLogicalLength(0);
    arc.getSamplePoints(sampleCount, samples);
    if (fullTurn && !samples.isEmpty()) {
        const KtGePoint3d first = samples.first();
        if (samples.length() == sampleCount - 1)
            samples.append(first);
        else if (samples.length() == sampleCount)
            samples.last() = first;
    }
    const PvGrMatrix3d toWorld(model);
    KtArray<KtGePoint3d> &flat = directFlatSamples();
    flat.setLogicalLength(0);
    KtGeExtents3d box;
    for (int i = 0; i < samples.length(); ++i) {
        box.addPoint(toWorld * samples[i]);
        KtGePoint3d p = modelToFlat * samples[i];
        p.z = 0.0;
        flat.append(p);
    }
    self->addToCurrentExtents(box);

    PvDoDisplayObject *target = getCurrentDisplayObject();
    if (!target)
        return true;
    self->createTraitRecord();
    auto *record = new PvDoCircleArc3dDoubleRecord;
    record->setVertexList(static_cast<unsigned int>(flat.length()), flat.asArrayPtr());
    record->setCircleArc(flatArc);
    if (subEntityTraits().selectionGeom())
        record->addFlag(1);
    target->addWorldDrawRecord(record);
    return true;
}

void PvGiWorldDrawImplForDirect::closeArc(KtGiArcType arcType, const KtGePoint3d &center,
                                          const KtGePoint3d &start, const KtGePoint3d &end) const
{
    if (arcType == kKtGiArcSector) {
        const KtGePoint3d points[3] = {end, center, start};
        polyline(3, points, nullptr, -1);
    } else if (arcType == kKtGiArcChord) {
        const KtGePoint3d points[2] = {end, start};
        polyline(2, points, nullptr, -1);
    }
}

bool PvGiWorldDrawImplForDirect::circle(const KtGePoint3d &center, double radius,
                                        const KtGeVector3d &normal) const
{
    if (!const_cast<PvGiWorldDrawImplForDirect *>(this)->isCurrentSegmentNeedToDraw())
        return false;
    if (!drawsTrueCurve(true) || std::fabs(radius) <= kDirectZeroLength || normal.isZeroLength())
        return PvGiWorldDrawImpl::circle(center, radius, normal);
    KtGeCircArc3d &arc = directArc(kDirectCenterCircle);
    arc.set(center, normal, std::fabs(radius));
    const int n = GetNumSampleOfCurve(KtGe::kCircArc3d, 0.0, kDirectTwoPi, std::fabs(radius));
    if (!trueCurveOut(arc, n, true))
        return PvGiWorldDrawImpl::circle(center, radius, normal);
    return true;
}

bool PvGiWorldDrawImplForDirect::circle(const KtGePoint3d &first, const KtGePoint3d &second,
                                        const KtGePoint3d &third) const
{
    if (!const_cast<PvGiWorldDrawImplForDirect *>(this)->isCurrentSegmentNeedToDraw())
        return false;
    KtGeCircArc3d &arc = directArc(kDirectThreePointCircle);
    KtGe::ErrorCondition error = KtGe::kOk;
    const bool trueCurve = drawsTrueCurve(true);
    if (trueCurve)
        arc.set(first, second, third, error);
    // Three points on one line make no circle: the base draws the line through them.
    if (!trueCurve || error != KtGe::kOk)
        return PvGiWorldDrawImpl::circle(first, second, third);
    arc.setAngles(0.0, kDirectTwoPi);
    const int n = GetNumSampleOfCurve(KtGe::kCircArc3d, 0.0, kDirectTwoPi, arc.radius());
    if (!trueCurveOut(arc, n, true))
        return PvGiWorldDrawImpl::circle(first, second, third);
    return true;
}

bool PvGiWorldDrawImplForDirect::circularArc(const KtGePoint3d &center, double radius,
                                             const KtGeVector3d &normal,
                                             const KtGeVector3d &startVector, double sweepAngle,
                                             KtGiArcType arcType) const
{
    if (!const_cast<PvGiWorldDrawImplForDirect *>(this)->isCurrentSegmentNeedToDraw())
        return false;
    const bool closed = arcType != kKtGiArcSimple;
    // A zero radius draws a point, which the base does.
    if (!drawsTrueCurve(closed) || std::fabs(radius) <= kDirectZeroLength || normal.isZeroLength()
        || startVector.isZeroLength())
        return PvGiWorldDrawImpl::circularArc(center, radius, normal, startVector, sweepAngle,
                                              arcType);
    KtGeCircArc3d &arc = directArc(kDirectCenterArc);
    arc.set(center, normal, startVector.normal(), radius, 0.0, sweepAngle);
    const int n = GetNumSampleOfCurve(KtGe::kCircArc3d, arc.startAng(), arc.endAng(), radius);
    if (!trueCurveOut(arc, n, false))
        return PvGiWorldDrawImpl::circularArc(center, radius, normal, startVector, sweepAngle,
                                              arcType);
    closeArc(arcType, arc.center(), arc.evalPoint(arc.startAng()), arc.evalPoint(arc.endAng()));
    return true;
}

bool PvGiWorldDrawImplForDirect::circularArc(const KtGePoint3d &start, const KtGePoint3d &point,
                                             const KtGePoint3d &end, KtGiArcType arcType) const
{
    if (!const_cast<PvGiWorldDrawImplForDirect *>(this)->isCurrentSegmentNeedToDraw())
        return false;
    const bool closed = arcType != kKtGiArcSimple;
    KtGeCircArc3d &arc = directArc(kDirectThreePointArc);
    KtGe::ErrorCondition error = KtGe::kOk;
    const bool trueCurve = drawsTrueCurve(closed);
    if (trueCurve)
        arc.set(start, point, end, error);
    if (!trueCurve || error != KtGe::kOk)
        return PvGiWorldDrawImpl::circularArc(start, point, end, arcType);
    const int n = GetNumSampleOfCurve(KtGe::kCircArc3d, arc.startAng(), arc.endAng(), arc.radius());
    if (!trueCurveOut(arc, n, false))
        return PvGiWorldDrawImpl::circularArc(start, point, end, arcType);
    closeArc(arcType, arc.center(), start, end);
    return true;
}
