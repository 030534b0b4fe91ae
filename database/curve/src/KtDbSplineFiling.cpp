// The spline's DWG and DXF fields, and the flags older DWG files carry in extended data.

#include "KtDbDatabase.h"
#include "KtDbDwgFiler.h"
#include "KtDbDwgFilerUtil.h"
#include "KtDbDxfFiler.h"
#include "KtDbImpObject.h"
#include "KtDbSpline.h"
#include "KtDbSplineImp.h"
#include "KtDbXDataNames.h"
#include "KtGeContext.h"
#include "KtGeExtents3d.h"
#include "KtGeInterval.h"
#include "KtGeKnotVector.h"
#include "KtGeNurbCurve3d.h"
#include "KtRxClass.h"
#include "PvDbCaughtStatus.h"
#include "PvException.h"
#include "TavoResBuf.h"

#include <cmath>
#include <cwchar>

namespace {

// Used in two ways while reading: fit points nearer than this to their kept neighbour are merged,
// and it is the fit tolerance when the data give none.
constexpr double kSplineFilePointTol = 1e-10;
// From this filer version on, the DWG record carries the spline's flags and knot parameterisation
// itself. Below it they travel as extended data, so the reader, the writer and decomposeForSave
// must all use the same limit.
constexpr int kSplineFirst2013Version = 30;
const wchar_t *const kSplineDataApp = L"ACAD_SPLINE_DATA";
const wchar_t *const kSplineData2App = L"ACAD_SPLINE_DATA2";

/// A count read from the file that the remaining data can hold, none below zero.
bool splineCountFits(const KtDbDwgFiler *filer, int count)
{
    // The count goes on to size arrays, so a negative one has to stop here.
    if (count < 0)
        return false;
    // A negative answer sets no bound and the count passes. With 40 values left, a count of 41 is
    // refused before memory is set aside for it.
    const long long left = KtDbDwgFilerUtil::valuesLeft(filer);
    return left < 0 || count <= left;
}

/// The DXF flag of a knot parameterisation; 0 for a value without one.
int splineParamFlag(int param)
{
    // dxfInFields holds the same pairs the other way round, so a new value has to be added in both
    // places: 2 is written as 128 and read back as 2.
    switch (param) {
    case 0:
        return 32;
    case 1:
        return 64;
    case 2:
        return 128;
    case 15:
        return 256;
    case 16:
        return 512;
    default:
        return 0;
    }
}

/// Whether fit points are interpolated under the parameterisation: chord lengths, their square
/// roots, or equal steps.
bool splineInterpolatedParam(int param)
{
    // The other two values that have a DXF flag, 15 and 16, do not pass, so a curve read with them
    // keeps the shape setFitData gave it.
    return param == 0 || param == 1 || param == 2;
}

/// The entries after the application name, counted from 1; null past the end.
const resbuf *splineXDataEntry(const resbuf *chain, int index)
{
    // The head of the chain is the application name, which the first step leaves behind. In a
    // chain of name, 100, 0, 101, 1, index 2 yields the 0 and index 4 the 1.
    const resbuf *rb = chain ? chain->rbnext : nullptr;
    for (int i = 1; rb && i < index; ++i)
        rb = rb->rbnext;
    return rb;
}

int splineXDataCount(const resbuf *chain)
{
    // The name itself is not counted, so a chain with nothing but a name gives 0, and so does a
    // null chain.
    int count = 0;
    for (const resbuf *rb = chain ? chain->rbnext : nullptr; rb; rb = rb->rbnext)
        ++count;
    return count;
}

} // namespace

Tavo::ErrorStatus KtDbSplineImp::dwgInFields(KtDbDwgFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    const Tavo::ErrorStatus es = KtDbCurveImp::dwgInFields(filer);
    if (es != Tavo::eOk)
        return es;
    const int type = filer->filerType();
    // The fields below hold no object ids, so filers that deal in ids have nothing to fetch here.
    // dwgOutFields leaves at the same point, which keeps reading and writing in step.
    if (type == KtDb::kIdXlateFiler || type == KtDb::kIdFiler || type == KtDb::kPurgeFiler)
        return Tavo::eOk;
    // The geometry may throw on data that make no curve. Nothing is let through to the filer's
    // caller: it becomes a status instead.
    try {
        return dwgInFieldsForImpSpline(filer);
    } catch (const PvException &error) {
        return pvDbCaughtStatus(error, Tavo::ePermanentlyErased);
    } catch (...) {
        return Tavo::ePermanentlyErased;
    }
}

Tavo::ErrorStatus KtDbSplineImp::dwgInFieldsForImpSpline(KtDbDwgFiler *filer)
{
    const int version = KtDbImpObject::filerVersion(filer);
    // In older records this number selects the layout. In newer ones it is read to keep the stream
    // in step, and the flags then decide the layout.
    int scenario = 0;
    (void)filer->readInt32(&scenario);
    bool closed = false;
    bool periodic = false;
    if (version >= kSplineFirst2013Version) {
        int flags = 0;
        int param = 0;
        (void)filer->readInt32(&flags);
        (void)filer->readInt32(&param);
        // The whole flag word is replaced by the file's, so bits the object held before are gone.
        // The older branch below adds to the word instead.
        m_splineFlags = static_cast<std::uint32_t>(flags);
        m_knotParam = param;
        // These values matter for a fit record, which has no booleans of its own. A control point
        // record reads both again further down and overwrites them.
        closed = periodic = (m_splineFlags & kPeriodic) != 0;
        scenario = (m_splineFlags & kCarriesFitData) ? 2 : 1;
    } else {
        if (scenario > 2)
            return Tavo::eGeneralModelingFailure;
        // An older record has no field for the method, so it follows from the layout: fit points
        // mean the fit method, control points alone mean no parameterisation.
        if (scenario == 2)
            m_splineFlags |= kFitMethod;
        else
            m_knotParam = kControlPointsOnly;
    }
    int degree = 0;
    (void)filer->readInt32(&degree);

    bool rational = false;
    bool weighted = false;
    // A fit record holds no control tolerance. Starting from the present one means that
    // setNurbsData below hands the spline back the value it already had.
    double controlTol = m_controlTol;
    KtArray<double> knots;
    KtArray<KtGePoint3d> controlPoints;
    KtArray<double> weights;
    double fitTol = kSplineFilePointTol;
    KtGeVector3d startTangent;
    KtGeVector3d endTangent;
    KtArray<KtGePoint3d> fitPoints;
    int count = 0;
    if (scenario == 1) {
        // The value is read because it stands in the stream. The knot vector is later built with
        // the tolerance setNurbsData uses.
        double knotTol = 1e-9;
        int knotCount = 0;
        (void)filer->readBool(&rational);
        (void)filer->readBool(&closed);
        (void)filer->readBool(&periodic);
        // For records without a flag word, this boolean is where the flag comes from.
        if (periodic)
            m_splineFlags |= kPeriodic;
        (void)filer->readDouble(&knotTol);
        (void)filer->readDouble(&controlTol);
        (void)filer->readInt32(&knotCount);
        (void)filer->readInt32(&count);
        (void)filer->readBool(&weighted);
        // Counts come from the file: each must fit in what is left of it.
        if (!splineCountFits(filer, knotCount) || !splineCountFits(filer, count))
            return Tavo::eGeneralModelingFailure;
        // The knots get their full length at once because they are read in place by index. Points
        // and weights are appended, so for them room is reserved and the length stays 0.
        knots.setLogicalLength(knotCount);
        for (int i = 0; i < knotCount; ++i)
            (void)filer->readDouble(&knots[i]);
        controlPoints.setPhysicalLength(count);
        if (rational)
            weights.setPhysicalLength(count);
        for (int i = 0; i < count; ++i) {
            KtGePoint3d p;
            (void)filer->readPoint3d(&p);
            controlPoints.append(p);
            // Two booleans are at work: weighted says that a number stands in the file, rational
            // that the curve wants one. The number is read even when it is not kept, or the next
            // point would start in the wrong place. A rational record of four points without
            // weights gets four times 1.0.
            if (weighted) {
                double w = 1.0;
                (void)filer->readDouble(&w);
                if (rational)
                    weights.append(w);
            } else if (rational) {
                weights.append(1.0);
            }
        }
    } else {
        (void)filer->readDouble(&fitTol);
        (void)filer->readVector3d(&startTangent);
        (void)filer->readVector3d(&endTangent);
        (void)filer->readInt32(&count);
        if (!splineCountFits(filer, count))
            return Tavo::eGeneralModelingFailure;
        fitPoints.setPhysicalLength(count);
        for (int i = 0; i < count; ++i) {
            KtGePoint3d p;
            (void)filer->readPoint3d(&p);
            // Coordinates of this size, like the gap limit of 1e16 below, mark a damaged record.
            // The read then fails before the curve is touched.
            if (p.asVector().length() > 1e31)
                return Tavo::eGeneralModelingFailure;
            // The distance is taken to the last point kept, which may not be the last one read.
            const int kept = fitPoints.length();
            if (kept > 0) {
                const double gap = p.distanceTo(fitPoints[kept - 1]);
                if (gap > 1e16)
                    return Tavo::eGeneralModelingFailure;
                // The later point takes the place of the earlier. X values 0, 5 and 5 + 1e-11
                // leave two points, the second at 5 + 1e-11.
                if (gap < kSplineFilePointTol) {
                    fitPoints[kept - 1] = p;
                    continue;
                }
            }
            fitPoints.append(p);
        }
    }
    // The single reads above drop their status, so a stream that broke off shows here, before the
    // arrays reach the geometry.
    if (filer->filerStatus() != Tavo::eOk)
        return filer->filerStatus();
    invalidateFlags();
    (void)setNurbsData(degree, rational, closed, periodic, controlPoints, knots, weights,
                       controlTol);
    // In this case the call above was given empty arrays, and the curve gets its shape here from
    // the fit points. The order matters: setNurbsData run afterwards would replace that
    // definition.
    if (scenario == 2) {
        (void)setFitData(fitPoints, degree, fitTol, startTangent, endTangent);
        // The fit data of a newer record is the curve's only under its own parameterisation:
        // interpolated by chord lengths instead, tangents taken over a span of other length
        // swing the curve far outside its control polygon.
        if (version >= kSplineFirst2013Version && splineInterpolatedParam(m_knotParam))
            interpolateFitDataBy(m_knotParam);
    }
    // The record gave control points for a spline drawn by fit points, so the fit points are
    // worked out from the finished curve. This needs m_knotParam, which was set at the top.
    if (scenario == 1 && (m_splineFlags & kFitMethod))
        rebuildFitData();
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbSplineImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbCurveImp::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    const int type = filer->filerType();
    if (type == KtDb::kIdXlateFiler || type == KtDb::kIdFiler || type == KtDb::kPurgeFiler)
        return Tavo::eOk;
    return dwgOutFieldsForImpSpline(filer);
}

Tavo::ErrorStatus KtDbSplineImp::dwgOutFieldsForImpSpline(KtDbDwgFiler *filer) const
{
    const int version = KtDbImpObject::filerVersion(filer);
    const int fit = m_curve->numFitPoints();
    int scenario = 1;
    if (version >= kSplineFirst2013Version) {
        // Two fit points are the least that count as fit data. With five points and
        // parameterisation 1 the fit layout is written with a 1. With a single point the control
        // point layout is written, marked as control points only.
        const bool carriesFit = !(m_knotParam == kControlPointsOnly || fit < 2);
        // Changes go into a copy, so writing leaves the object's own flags as they were.
        std::uint32_t flags = m_splineFlags;
        flags = carriesFit ? (flags | kCarriesFitData | kFitMethod) : (flags & ~kCarriesFitData);
        (void)filer->writeInt32(1);
        (void)filer->writeInt32(static_cast<int>(flags));
        (void)filer->writeInt32(m_knotParam == kControlPointsOnly || fit < 2 ? kControlPointsOnly
                                                                             : m_knotParam);
        scenario = carriesFit ? 2 : 1;
    } else {
        // The older fit layout has no field for a parameterisation, so it serves value 0 alone.
        // Five fit points under value 1 go out as control points, and decomposeForSave adds the 1
        // as extended data.
        scenario = fit > 0 && m_knotParam == 0 ? 2 : 1;
        (void)filer->writeInt32(scenario);
    }
    (void)filer->writeInt32(m_curve->degree());
    if (scenario == 1) {
        int degree = 0;
        bool rational = false;
        bool closed = false;
        bool periodic = false;
        KtArray<KtGePoint3d> points;
        KtArray<double> knots;
        KtArray<double> weights;
        double controlTol = 0.0;
        double knotTol = 0.0;
        (void)getNurbsData(degree, rational, closed, periodic, points, knots, weights, controlTol,
                           knotTol);
        (void)filer->writeBool(rational);
        (void)filer->writeBool(isClosedSpline());
        (void)filer->writeBool(periodic);
        (void)filer->writeDouble(knotTol);
        (void)filer->writeDouble(controlTol);
        (void)filer->writeInt32(knots.length());
        (void)filer->writeInt32(points.length());
        (void)filer->writeBool(rational);
        // All knots come first, then each point followed by its weight. dwgInFieldsForImpSpline
        // reads in just this order, so a change here needs the same change there.
        for (int i = 0; i < knots.length(); ++i)
            (void)filer->writeDouble(knots[i]);
        // A weight list shorter than the points is filled up with 1.0, because the boolean written
        // above promised one weight for each point.
        for (int i = 0; i < points.length(); ++i) {
            (void)filer->writePoint3d(points[i]);
            if (rational)
                (void)filer->writeDouble(i < weights.length() ? weights[i] : 1.0);
        }
    } else {
        KtGeVector3d startTangent;
        KtGeVector3d endTangent;
        (void)m_curve->getFitTangents(startTangent, endTangent);
        (void)filer->writeDouble(fitTolerance());
        (void)filer->writeVector3d(startTangent);
        (void)filer->writeVector3d(endTangent);
        (void)filer->writeInt32(fit);
        for (int i = 0; i < fit; ++i) {
            KtGePoint3d p;
            (void)m_curve->getFitPointAt(i, p);
            (void)filer->writePoint3d(p);
        }
    }
    return filer->filerStatus();
}

bool KtDbSplineImp::getR12Polyline(PvDbR12Polyline &polyline) const
{
    assertReadEnabled();
    if (!m_curve || m_curve->numControlPoints() == 0)
        return false;
    // A curve with positive weights stays within the hull of its control points, so the diagonal
    // of their box is a cheap measure of its size. The sampling deviation is taken from it.
    KtGeExtents3d box;
    for (int i = 0; i < m_curve->numControlPoints(); ++i)
        box.addPoint(m_curve->controlPointAt(i));
    KtGeInterval range;
    m_curve->getInterval(range);
    KtArray<KtGePoint3d> points;
    KtArray<double> params;
    m_curve->getSamplePoints(range.lowerBound(), range.upperBound(),
                             r12Deviation(box.minPoint().distanceTo(box.maxPoint())), points,
                             params);
    if (points.length() < 2)
        return false;
    // A spline without a plane of its own may still lie flat in the world's.
    bool flat = true;
    for (const KtGePoint3d &point : points)
        flat = flat && std::fabs(point.z - points[0].z) <= KtGeContext::gTol.pointTol();
    // A local is needed because setPoints is given its address. When the spline reports no plane
    // but its samples agree in z, the world's Z axis serves as the normal, and a null normal
    // stands for a curve that is not flat.
    const KtGeVector3d normal = isPlanarImp() ? m_normal : KtGeVector3d::kZAxis;
    polyline.setPoints(points, isPlanarImp() || flat ? &normal : nullptr, isClosed());
    return true;
}

Tavo::ErrorStatus KtDbSplineImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    // Such versions get nothing at all, not even the base class's groups.
    if (KtDbImpObject::filerVersion(filer) < 17)
        return filer->filerStatus();
    const Tavo::ErrorStatus es = KtDbCurveImp::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writeString(100, KtDbSpline::desc()->name());
    // The call also settles m_normal, which is worked out on demand, so it has to run before the
    // normal is written.
    const bool planar = isPlanarImp();
    if (planar)
        (void)filer->writeVector3d(210, m_normal, 16);
    int degree = 0;
    bool rational = false;
    bool closed = false;
    bool periodic = false;
    KtArray<KtGePoint3d> points;
    KtArray<double> knots;
    KtArray<double> weights;
    double controlTol = 0.0;
    double knotTol = 0.0;
    (void)getNurbsData(degree, rational, closed, periodic, points, knots, weights, controlTol,
                       knotTol);
    // A closed planar spline gives 1 + 8 = 9. If it is also drawn by fit points with
    // parameterisation 0, the next step adds 1024 and 32, which makes 1065.
    int flags = (closed ? 1 : 0) | (periodic ? 2 : 0) | (rational ? 4 : 0) | (planar ? 8 : 0)
                | (isLinear() ? 16 : 0);
    if (m_splineFlags & kFitMethod)
        flags |= 1024 | splineParamFlag(m_knotParam);
    (void)filer->writeInt16(70, static_cast<short>(flags));
    // The count can be 1 while hasFitData is still false, as that asks for two points. Group 71
    // then carries the curve's own degree.
    const int fit = m_curve->numFitPoints();
    (void)filer->writeInt16(71, static_cast<short>(hasFitData() ? 3 : degree));
    (void)filer->writeInt32(72, knots.length());
    (void)filer->writeInt32(73, points.length());
    (void)filer->writeInt32(74, fit);
    if (knots.length() > 0)
        (void)filer->writeDouble(42, knotTol, 16);
    if (points.length() > 0)
        (void)filer->writeDouble(43, controlTol, 16);
    // dxfInFields builds from fit points whenever it finds one and then passes over the control
    // points. Under another parameterisation the fit groups stay out, so that the control points
    // carry the shape.
    const bool writeFit = !(m_splineFlags & kFitMethod) || m_knotParam == 0;
    KtGeVector3d startTangent;
    KtGeVector3d endTangent;
    (void)m_curve->getFitTangents(startTangent, endTangent);
    if (writeFit) {
        if (fit > 0)
            (void)filer->writeDouble(44, fitTolerance(), 16);
        // A zero tangent means a free end. It is written when the filer asks for default values
        // and left out otherwise.
        const bool defaults = filer->includesDefaultValues();
        if (defaults || !startTangent.isEqualTo(KtGeVector3d::kIdentity))
            (void)filer->writeVector3d(12, startTangent, 16);
        if (defaults || !endTangent.isEqualTo(KtGeVector3d::kIdentity))
            (void)filer->writeVector3d(13, endTangent, 16);
    }
    for (int i = 0; i < knots.length(); ++i)
        (void)filer->writeDouble(40, knots[i], 16);
    for (int i = 0; i < points.length(); ++i) {
        (void)filer->writePoint3d(10, points[i], 16);
        if (!weights.isEmpty() && i < weights.length())
            (void)filer->writeDouble(41, weights[i], 16);
    }
    if (writeFit) {
        for (int i = 0; i < fit; ++i) {
            KtGePoint3d p;
            (void)m_curve->getFitPointAt(i, p);
            (void)filer->writePoint3d(11, p, 16);
        }
    }
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbSplineImp::dxfInFields(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    const Tavo::ErrorStatus es = KtDbCurveImp::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    if (!filer->atSubclassData(KtDbSpline::desc()->name()))
        return Tavo::eOk;
    // Stands when the file has no group 43, so a tolerance held from before does not carry over.
    m_controlTol = 1e-7;
    KtArray<KtGePoint3d> controlPoints;
    KtArray<KtGePoint3d> fitPoints;
    KtArray<double> knots;
    KtArray<double> weights;
    KtGeVector3d startTangent;
    KtGeVector3d endTangent;
    double fitTol = kSplineFilePointTol;
    int flags = 0;
    // Group 71 may be missing, and then the degree the spline has now is used.
    int degree = m_curve->degree();
    resbuf rb{};
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        // Both are made for each group before its code is looked at, but they mean something for
        // the point and vector codes alone.
        const KtGePoint3d point(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
        const KtGeVector3d vector(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
        switch (rb.restype) {
        case 10:
            controlPoints.append(point);
            break;
        case 11:
            // The empty test has to come first, since last() needs an element. Of two coincident
            // points the earlier stays.
            if (fitPoints.isEmpty() || point.distanceTo(fitPoints.last()) >= kSplineFilePointTol)
                fitPoints.append(point);
            break;
        case 12:
            // A zero vector is kept as it is, because setFitData reads it as an end without a
            // tangent.
            startTangent = vector.isZeroLength() ? vector : vector.normal();
            break;
        case 13:
            endTangent = vector.isZeroLength() ? vector : vector.normal();
            break;
        case 40:
            knots.append(rb.resval.rreal);
            break;
        case 41:
            weights.append(rb.resval.rreal);
            break;
        case 42:
            // The knot tolerance is recognised and dropped, as setNurbsData builds the knot vector
            // with its own. Without this case it would go to dxfReadData as an unknown group.
            break;
        case 43:
            m_controlTol = rb.resval.rreal;
            break;
        case 44:
            fitTol = rb.resval.rreal;
            break;
        case 70:
            flags = rb.resval.rint;
            if (flags & 2)
                m_splineFlags |= kPeriodic;
            // These two bits last until the geometry is set below, as both setters call
            // invalidateFlags. After that planarity comes from the points.
            setPlanar((flags & 8) != 0);
            setLinear((flags & 16) != 0);
            if (flags & 1024) {
                m_splineFlags |= kFitMethod;
                const int order[] = {32, 64, 128, 256, 512};
                const int values[] = {0, 1, 2, 15, 16};
                // The first match wins and no match leaves m_knotParam alone. Flags of 1024 + 64 =
                // 1088 give 1, as 32 is not set and 64 is the second in the table.
                for (int i = 0; i < 5; ++i) {
                    if (flags & order[i]) {
                        m_knotParam = values[i];
                        break;
                    }
                }
            }
            break;
        case 71:
            degree = rb.resval.rint;
            break;
        case 72:
        case 73:
            // The counts only announce the groups that follow; the arrays grow as they come.
            break;
        case 74:
            // A positive count marks the fit method even when group 70 did not. A zero count means
            // control points only, unless group 70 came earlier with the fit bit, which then
            // prevails.
            if (rb.resval.rint > 0)
                m_splineFlags |= kFitMethod;
            else if (rb.resval.rint == 0 && !(m_splineFlags & kFitMethod))
                m_knotParam = kControlPointsOnly;
            break;
        case 210:
            // Taken as read, without scaling to unit length. Once the geometry is set, the next
            // planarity check of a planar curve puts its own normal here.
            m_normal = vector;
            break;
        default:
            (void)dxfReadData(filer, rb.restype, rb);
            break;
        }
    }
    // The geometry refuses data that make no curve (knots that do not match the control
    // points, for one) by throwing; the file then holds no spline.
    try {
        // Fit points prevail when the file holds both kinds, and the control points, knots and
        // weights read above are then unused.
        if (!fitPoints.isEmpty()) {
            (void)setFitData(fitPoints, degree, fitTol, startTangent, endTangent);
        } else if (!controlPoints.isEmpty()) {
            if (knots.isEmpty())
                return Tavo::eGeneralModelingFailure;
            // A curve without weights is read with unit weights: zero ones would make every
            // rational evaluation divide by zero.
            if (weights.isEmpty()) {
                for (int i = 0; i < controlPoints.length(); ++i)
                    weights.append(1.0);
            }
            // Each control point needs its own weight. Three weights for four points fail here
            // instead of pairing wrongly.
            if (weights.length() != controlPoints.length())
                return Tavo::eGeneralModelingFailure;
            if (flags & 2)
                m_splineFlags |= kPeriodic;
            (void)setNurbsData(degree, (flags & 4) != 0, (flags & 1) != 0, (flags & 2) != 0,
                               controlPoints, knots, weights, m_controlTol);
            // Runs after setNurbsData, since the fit points are worked out from the curve that
            // call has just made.
            if (m_splineFlags & kFitMethod)
                rebuildFitData();
        }
    } catch (const wchar_t *) {
        return Tavo::eGeneralModelingFailure;
    }
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbSplineImp::decomposeForSave(KtDb::KtDbDwgVersion version,
                                                  KtDbObject *&replaceObj, KtDbObjectId &replaceId,
                                                  bool &exchangeXData)
{
    (void)KtDbCurveImp::decomposeForSave(version, replaceObj, replaceId, exchangeXData);
    // A spline that is not in a database has no id and cannot be prepared for a save.
    if (objectId().isNull())
        return Tavo::eInvalidObjectId;
    if (static_cast<int>(version) >= kSplineFirst2013Version)
        return Tavo::eOk;
    const bool periodic = (m_splineFlags & kPeriodic) != 0;
    // A fit spline with parameterisation 0 is left out because the older fit layout holds it in
    // full. What needs help is a parameterisation other than 0, or the periodic flag.
    const bool fitWithParam = (m_splineFlags & kFitMethod) && m_knotParam != 0;
    if (!periodic && !fitWithParam)
        return Tavo::eOk;
    KtDbDatabase *db = database();
    const auto attach = [this, db](const wchar_t *app, resbuf *chain, std::uint8_t bit) {
        // Data already present under this name win: the new chain is released and no bit is set,
        // so composeForLoad will not take off something this save did not add.
        resbuf *existing = xData(app);
        if (existing) {
            (void)ktutRelRb(existing);
            (void)ktutRelRb(chain);
            return;
        }
        KtDbObjectId appId;
        // The application name has to be registered in the database before extended data can be
        // stored under it.
        if (db && KtDbXDataNames::current().addRegApp)
            (void)KtDbXDataNames::current().addRegApp(db, app, appId);
        // The bit is set once the data are really on the spline. It is the one record of what has
        // to come off after the save.
        if (setXData(chain, false) == Tavo::eOk)
            m_xDataForSave |= bit;
        (void)ktutRelRb(chain);
    };
    // The sense is turned round in the file: 0 stands for the fit method. composeForLoad tests for
    // 0 accordingly.
    const int fitFlag = (m_splineFlags & kFitMethod) ? 0 : 1;
    const int frameFlag = (m_splineFlags & kFrameShown) ? 1 : 0;
    // Labels and values alternate, so the values stand at entries 2, 4 and 6. A fit spline with
    // its frame hidden and parameterisation 1 gives 100, 0, 101, 0, 102, 1.
    attach(kSplineDataApp,
           ktutBuildList(1001, kSplineDataApp, 1070, 100, 1070, fitFlag, 1070, 101, 1070, frameFlag,
                         1070, 102, 1070, m_knotParam, RB_NONE),
           1);
    if (periodic)
        attach(kSplineData2App,
               ktutBuildList(1001, kSplineData2App, 1070, 103, 1070, 1, 1070, 104, 1070,
                             m_knotParam, RB_NONE),
               2);
    // The data is for the file only: the spline takes it off once the save is done.
    if (m_xDataForSave != 0)
        takeBackAfterSave();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbSplineImp::composeForLoad(KtDbObject *object, int fileType,
                                                KtDb::KtDbDwgVersion version)
{
    (void)KtDbCurveImp::composeForLoad(object, fileType, version);
    // Setting a chain that holds just the application name removes that application's data from
    // the object.
    const auto clear = [this](const wchar_t *app) {
        resbuf *bare = ktutBuildList(1001, app, RB_NONE);
        (void)setXData(bare, false);
        (void)ktutRelRb(bare);
    };
    // After a save the spline is as it was but for the data it was given for the file: that
    // goes, and nothing is rebuilt from it.
    if (m_xDataForSave != 0) {
        // Each bit stands for one application name, 1 for the first and 2 for the second. Data
        // that were there before the save have no bit and stay.
        if (m_xDataForSave & 1)
            clear(kSplineDataApp);
        if (m_xDataForSave & 2)
            clear(kSplineData2App);
        m_xDataForSave = 0;
        return Tavo::eOk;
    }
    // Files of R12 and older hold no spline: one read from such a file stands as its pieces.
    if (static_cast<int>(version) <= static_cast<int>(KtDb::kDwgAC1009)) {
        if (KtDbEntity *entity = KtDbEntity::cast(object)) {
            (void)KtDbEntityImp::BreakToBlock(entity, version, true);
            // After the break, an entity without an id is no longer in a database, so there is
            // nothing left to set on it.
            if (entity->objectId().isNull())
                return Tavo::eOk;
        }
    }
    resbuf *data = xData(kSplineDataApp);
    if (data) {
        // A chain that does not open with an integer is not in the layout written by
        // decomposeForSave. It is released and treated as absent, and the second name is still
        // looked at.
        const resbuf *first = splineXDataEntry(data, 1);
        if (!first || first->restype != 1070) {
            (void)ktutRelRb(data);
            data = nullptr;
        }
    }
    if (data) {
        const resbuf *fitEntry = splineXDataEntry(data, 2);
        if (!fitEntry) {
            (void)ktutRelRb(data);
            return Tavo::eOk;
        }
        if (fitEntry->resval.rint == 0)
            m_splineFlags |= kFitMethod;
        else
            m_splineFlags &= ~kFitMethod;
        // A chain that breaks off is used as far as it goes: the fit flag may be taken over
        // although the frame flag or the parameterisation is missing.
        const resbuf *frameEntry = splineXDataEntry(data, 4);
        if (frameEntry) {
            if (frameEntry->resval.rint != 0)
                m_splineFlags |= kFrameShown;
            else
                m_splineFlags &= ~kFrameShown;
        }
        const resbuf *paramEntry = splineXDataEntry(data, 6);
        if (paramEntry)
            m_knotParam = paramEntry->resval.rint;
        // Three label and value pairs make six entries. The count has to be taken before the chain
        // is released. A complete chain then comes off the spline, since its content now lives in
        // the members and attach would otherwise keep the old data at the next save.
        const bool complete = splineXDataCount(data) >= 6;
        (void)ktutRelRb(data);
        if (!complete)
            return Tavo::eOk;
        clear(kSplineDataApp);
        if (m_splineFlags & kFitMethod)
            rebuildFitData();
    }
    resbuf *data2 = xData(kSplineData2App);
    if (data2) {
        // The value follows its label, so it stands at entry 2. The parameterisation at entry 4 is
        // not read here, as the first chain has already given it.
        const resbuf *periodicEntry = splineXDataEntry(data2, 2);
        if (periodicEntry) {
            if (periodicEntry->resval.rint != 0)
                m_splineFlags |= kPeriodic;
            else
                m_splineFlags &= ~kPeriodic;
        }
        // Two label and value pairs make four entries. A shorter chain has its flag taken over but
        // stays on the spline.
        const bool complete = splineXDataCount(data2) >= 4;
        (void)ktutRelRb(data2);
        if (complete)
            clear(kSplineData2App);
    }
    return Tavo::eOk;
}
