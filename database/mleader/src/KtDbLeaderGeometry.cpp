// The leader's geometry protocol: grips, object snap, snap tracking points, intersections,
// transformation, curve parameters, audit and LIST.

#include "KtDbAuditInfo.h"
#include "KtDbBlockReference.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDimStyleTableRecord.h"
#include "KtDbFcf.h"
#include "KtDbFunctions.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbLeader.h"
#include "KtDbLeaderImp.h"
#include "KtDbLine.h"
#include "KtDbListOutput.h"
#include "KtDbMText.h"
#include "KtDbRay.h"
#include "KtDbSpline.h"
#include "KtDbSymbolTableRecord.h"
#include "KtGeInterval.h"
#include "KtGeLineSeg3d.h"
#include "KtGeMatrix3d.h"
#include "KtGeNurbCurve3d.h"
#include "KtGePlane.h"

#include <cmath>
#include <memory>

namespace {

constexpr _GUID kLeaderClassId = {
        0xA1B9D89E, 0x4090, 0x4E66, {0xA2, 0xDE, 0x1E, 0xA6, 0xE4, 0x23, 0x57, 0x02}};

/// The intersect type of an inner segment of a straight leader: its ends are joints, so it is
/// never extended itself.
KtDb::Intersect leaderInnerType(KtDb::Intersect type)
{
    if (type == KtDb::kExtendThisOne)
        return KtDb::kExtendNeither;
    if (type == KtDb::kExtendBothOperands)
        return KtDb::kExtendArgument;
    return type;
}

/// A handle as upper-case hexadecimal text.
KtString leaderHandleText(const KtDbObjectId &id)
{
    wchar_t buffer[17] = {};
    id.handle().getIntoAsciiBuffer(buffer);
    return KtString(buffer);
}

/// The length of the first segments of a straight path of vertices v.
double leaderPathLength(const KtArray<KtGePoint3d> &v, int segments)
{
    double sum = 0.0;
    for (int i = 0; i < segments && i + 1 < v.length(); ++i)
        sum += v[i].distanceTo(v[i + 1]);
    return sum;
}

/// The spline of a spline leader's path and the parameter it starts at.
Tavo::ErrorStatus leaderSplinedPath(const KtDbLeaderImp &leader, KtGeNurbCurve3d &curve,
                                    double &start)
{
    const Tavo::ErrorStatus es = leader.pathCurve(curve);
    if (es != Tavo::eOk)
        return es;
    KtGeInterval range;
    curve.getInterval(range);
    start = range.lowerBound();
    return Tavo::eOk;
}

} // namespace

Tavo::ErrorStatus KtDbLeaderImp::getClassID(_GUID *classId) const
{
    if (classId)
        *classId = kLeaderClassId;
    return Tavo::eOk;
}

// ---- grips ------------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbLeaderImp::getGripPoints(KtArray<KtGePoint3d> &gripPoints) const
{
    assertReadEnabled();
    gripPoints.append(m_context.m_vertices);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbLeaderImp::moveGripPointsAt(const KtArray<int> &indices,
                                                  const KtGeVector3d &offset)
{
    if (indices.isEmpty() || offset.isZeroLength())
        return Tavo::eInvalidInput;
    (void)assertWriteEnabled(true, true);
    markGraphicsModified();
    const KtGeVector3d d = offset.orthoProject(m_normal);
    KtArray<KtGePoint3d> &v = m_context.m_vertices;
    const int count = v.length();
    for (int k = 0; k < indices.length(); ++k) {
        const int i = indices[k];
        if (i < 0 || i >= count)
            continue;
        const KtGePoint3d moved = v[i] + d;
        if (i > 0 && moved.isEqualTo(v[i - 1]))
            continue;
        if (i < count - 1 && moved.isEqualTo(v[i + 1]))
            continue;
        v[i] = moved;
    }
    if (indices[0] == count - 1)
        m_context.m_annotationOffset += offset;
    return Tavo::eOk;
}

// ---- object snap and snap tracking ------------------------------------------------------------

KtDbSpline *KtDbLeaderImp::temporarySpline() const
{
    const KtArray<KtGePoint3d> &v = m_context.m_vertices;
    const int n = v.length();
    if (n < 2)
        return nullptr;
    KtGeVector3d start = v[1] - v[0];
    KtGeVector3d end = v[n - 1] - v[n - 2];
    if (m_annotationType == kMText || m_annotationType == kToleranceFrame)
        end = m_context.m_hookDirection ? -m_context.m_horizontalDirection
                                        : m_context.m_horizontalDirection;
    if (!start.isZeroLength())
        start.normalize();
    if (!end.isZeroLength())
        end.normalize();
    auto *spline = new KtDbSpline(v, start, end, 3, 0.0);
    spline->setDatabaseDefaults(nullptr);
    return spline;
}

KtArray<KtGePoint3d> KtDbLeaderImp::snapPoints() const
{
    KtArray<KtGePoint3d> points = m_context.m_vertices;
    KtDbDimStyleTableRecord record;
    getDimstyleData(&record);
    updatePointArrayForHook(points, dimSize(record), record.dimtad(), record.dimgap(),
                            record.dimscale());
    return points;
}

Tavo::ErrorStatus KtDbLeaderImp::getOsnapPoints(KtDb::OsnapMode mode, std::intptr_t marker,
                                                const KtGePoint3d &pickPoint,
                                                const KtGePoint3d &lastPoint,
                                                const KtGeMatrix3d &viewXform,
                                                KtArray<KtGePoint3d> &snapPoints) const
{
    assertReadEnabled();
    if (m_context.m_vertices.length() < 2)
        return Tavo::eDegenerateGeometry;
    if (m_splined) {
        std::unique_ptr<KtDbSpline> spline(temporarySpline());
        return spline->getOsnapPoints(mode, marker, pickPoint, lastPoint, viewXform, snapPoints);
    }
    const KtArray<KtGePoint3d> points = this->snapPoints();
    switch (mode) {
    case KtDb::kOsModeEnd:
        snapPoints.append(points);
        return Tavo::eOk;
    case KtDb::kOsModeMid:
        for (int i = 0; i + 1 < points.length(); ++i)
            snapPoints.append(points[i] + (points[i + 1] - points[i]) / 2.0);
        return Tavo::eOk;
    case KtDb::kOsModePerp:
    case KtDb::kOsModeNear: {
        const std::intptr_t first = marker - 4;
        if (first < 0 || first + 1 >= points.length())
            return Tavo::eOk;
        KtDbLine segment(points[static_cast<int>(first)], points[static_cast<int>(first) + 1]);
        return segment.getOsnapPoints(mode, 0, pickPoint, lastPoint, viewXform, snapPoints);
    }
    default:
        return Tavo::eInvalidInput;
    }
}

void KtDbLeaderImp::getExtendVertex(KtArray<KtGePoint3d> &points,
                                    KtArray<KtGePoint3d> &boxPoints) const
{
    if (m_annotationType != kMText)
        return;
    const double gap = dimgap();
    const double scale = actualScale();
    const KtArray<KtGePoint3d> &v = m_context.m_vertices;
    if (gap < 0.0) {
        KtDbObject *object = nullptr;
        if (ktdbOpenKtDbObject(object, m_annotationId, KtDb::kForRead) != Tavo::eOk)
            return;
        if (const KtDbMText *mtext = KtDbMText::cast(object)) {
            KtArray<KtGePoint3d> b;
            mtext->getBoundingPoints(b);
            if (b.length() >= 4) {
                const KtGeVector3d d = mtext->direction().normal();
                const KtGeVector3d p = m_normal.crossProduct(d).normal();
                const double g = std::fabs(gap * scale);
                boxPoints.append(b[0] - g * d + g * p);
                boxPoints.append(b[1] + g * d + g * p);
                boxPoints.append(b[3] + g * d - g * p);
                boxPoints.append(b[2] - g * d - g * p);
                boxPoints.append(b[0] - g * d + g * p);
            }
        }
        (void)object->close();
        return;
    }
    if (dimtad() == 0 || v.isEmpty())
        return;
    const KtGeVector3d e =
            m_context.m_horizontalDirection
            * ((m_context.m_hookDirection ? -1.0 : 1.0) * (std::fabs(scale * gap) + m_annoWidth));
    if (m_hookLine) {
        if (!points.isEmpty())
            points.last() = v.last() + e;
        return;
    }
    if (m_splined) {
        if (points.isEmpty())
            points.append(v.last());
        points.append(v.last() + e);
    }
}

// ---- intersections ----------------------------------------------------------------------------

KtArray<KtGePoint3d> KtDbLeaderImp::intersectionPoints() const
{
    KtArray<KtGePoint3d> points;
    if (!m_context.m_horizontalDirection.isUnitLength())
        return points;
    points = m_context.m_vertices;
    if (m_hookLine && points.length() >= 2) {
        const double size = std::fabs(dimasz() * actualScale());
        const KtGePoint3d end = points.last();
        points.last() +=
                (m_context.m_hookDirection ? size : -size) * m_context.m_horizontalDirection;
        points.append(end);
    }
    return points;
}

Tavo::ErrorStatus KtDbLeaderImp::intersectWith(const KtDbEntity *other, KtDb::Intersect intType,
                                               const KtGePlane *projPlane,
                                               KtArray<KtGePoint3d> &points,
                                               std::intptr_t thisGsMarker,
                                               std::intptr_t otherGsMarker) const
{
    assertReadEnabled();
    if (m_context.m_vertices.length() < 2)
        return Tavo::eDegenerateGeometry;
    const int first = points.length();
    bool found = false;
    if (m_splined) {
        std::unique_ptr<KtDbSpline> spline(temporarySpline());
        const Tavo::ErrorStatus es =
                projPlane ? spline->intersectWith(other, intType, *projPlane, points, thisGsMarker,
                                                  otherGsMarker)
                          : spline->intersectWith(other, intType, points);
        found = es == Tavo::eOk;
    } else {
        const KtArray<KtGePoint3d> p = intersectionPoints();
        const int segments = p.length() - 1;
        const bool extendsThis =
                intType == KtDb::kExtendThisOne || intType == KtDb::kExtendBothOperands;
        for (int i = 0; i < segments; ++i) {
            KtDb::Intersect type =
                    (i == 0 || i == segments - 1) ? intType : leaderInnerType(intType);
            std::unique_ptr<KtDbCurve> piece;
            if (extendsThis && segments > 1 && (i == 0 || i == segments - 1)) {
                auto *ray = new KtDbRay;
                const KtGePoint3d &from = i == 0 ? p[1] : p[segments - 1];
                const KtGePoint3d &to = i == 0 ? p[0] : p[segments];
                (void)ray->setBasePoint(from);
                (void)ray->setUnitDir(to - from);
                piece.reset(ray);
                type = leaderInnerType(intType);
            } else {
                piece.reset(new KtDbLine(p[i], p[i + 1]));
            }
            const int before = points.length();
            const Tavo::ErrorStatus es =
                    projPlane ? piece->intersectWith(other, type, *projPlane, points, 0,
                                                     otherGsMarker)
                              : piece->intersectWith(other, type, points, 0, otherGsMarker);
            // A segment that meets nothing still answers eOk.
            found = found || (es == Tavo::eOk && points.length() > before);
        }
    }
    // A joint of two segments may be met by both of them.
    for (int i = points.length() - 1; i > first; --i) {
        for (int j = first; j < i; ++j) {
            if (points[i].isEqualTo(points[j])) {
                points.removeAt(i);
                break;
            }
        }
    }
    return found ? Tavo::eOk : Tavo::eOutOfRange;
}

// ---- transformation ---------------------------------------------------------------------------

Tavo::ErrorStatus KtDbLeaderImp::transformBy(const KtGeMatrix3d &xform)
{
    if (!xform.isUniScaledOrtho())
        return Tavo::eCannotScaleNonUniformly;
    KtGeVector3d y = m_normal.crossProduct(m_context.m_horizontalDirection);
    (void)assertWriteEnabled(true, true);
    markGraphicsModified();
    m_context.m_annotationOffset.transformBy(xform);
    m_context.m_blockOffset.transformBy(xform);
    for (int i = 0; i < m_context.m_vertices.length(); ++i)
        m_context.m_vertices[i].transformBy(xform);
    m_planeOrigin.transformBy(xform);
    m_normal.transformBy(xform);
    if (!m_normal.isZeroLength())
        m_normal.normalize();
    KtGeVector3d &h = m_context.m_horizontalDirection;
    h.transformBy(xform);
    const double length = h.length();
    if (std::fabs(length) > 1e-10)
        h /= length;
    m_annoWidth *= length;
    y.transformBy(xform);
    m_annoHeight *= y.length();
    (void)xDataTransformBy(xform);
    return Tavo::eOk;
}

// ---- curve protocol ---------------------------------------------------------------------------

Tavo::ErrorStatus KtDbLeaderImp::getStartParam(double &param) const
{
    assertReadEnabled();
    param = 0.0;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbLeaderImp::getEndParam(double &param) const
{
    assertReadEnabled();
    const KtArray<KtGePoint3d> &v = m_context.m_vertices;
    if (v.length() < 2)
        return Tavo::eDegenerateGeometry;
    if (!m_splined) {
        param = v.length() - 1;
        return Tavo::eOk;
    }
    param = leaderPathLength(v, v.length() - 1);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbLeaderImp::getStartPoint(KtGePoint3d &point) const
{
    assertReadEnabled();
    if (m_context.m_vertices.isEmpty())
        return Tavo::eDegenerateGeometry;
    point = m_context.m_vertices.first();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbLeaderImp::getEndPoint(KtGePoint3d &point) const
{
    assertReadEnabled();
    if (m_context.m_vertices.isEmpty())
        return Tavo::eDegenerateGeometry;
    point = m_context.m_vertices.last();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbLeaderImp::getPointAtParam(double param, KtGePoint3d &point) const
{
    assertReadEnabled();
    const KtArray<KtGePoint3d> &v = m_context.m_vertices;
    const int n = v.length();
    if (m_splined) {
        if (n < 2)
            return Tavo::eDegenerateGeometry;
        KtGeNurbCurve3d curve;
        const Tavo::ErrorStatus es = pathCurve(curve);
        if (es != Tavo::eOk)
            return es;
        point = curve.evalPoint(param);
        return Tavo::eOk;
    }
    if (param < 0.0 || param > n - 1)
        return Tavo::eInvalidInput;
    const int i = static_cast<int>(std::floor(param));
    if (i >= n - 1) {
        point = v[n - 1];
        return Tavo::eOk;
    }
    point = v[i] + (param - i) * (v[i + 1] - v[i]);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbLeaderImp::getParamAtPoint(const KtGePoint3d &point, double &param) const
{
    assertReadEnabled();
    const KtArray<KtGePoint3d> &v = m_context.m_vertices;
    if (m_splined) {
        KtGeNurbCurve3d curve;
        const Tavo::ErrorStatus es = pathCurve(curve);
        if (es != Tavo::eOk)
            return es;
        param = curve.paramOf(point);
        return Tavo::eOk;
    }
    for (int i = 0; i + 1 < v.length(); ++i) {
        const double length = v[i + 1].distanceTo(v[i]);
        if (length <= 0.0)
            continue;
        if (KtGeLineSeg3d(v[i], v[i + 1]).isOn(point)) {
            param = i + point.distanceTo(v[i]) / length;
            return Tavo::eOk;
        }
    }
    return Tavo::eInvalidInput;
}

Tavo::ErrorStatus KtDbLeaderImp::getDistAtParam(double param, double &dist) const
{
    assertReadEnabled();
    const KtArray<KtGePoint3d> &v = m_context.m_vertices;
    const int n = v.length();
    if (n < 2)
        return Tavo::eDegenerateGeometry;
    if (m_splined) {
        KtGeNurbCurve3d curve;
        double start = 0.0;
        const Tavo::ErrorStatus es = leaderSplinedPath(*this, curve, start);
        if (es != Tavo::eOk)
            return es;
        dist = curve.length(start, param);
        return Tavo::eOk;
    }
    if (param < 0.0 || param > n)
        return Tavo::eInvalidInput;
    const double total = leaderPathLength(v, n - 1);
    const int whole = static_cast<int>(std::floor(param));
    double sum = leaderPathLength(v, whole);
    if (whole + 1 < n)
        sum += (param - whole) * v[whole].distanceTo(v[whole + 1]);
    dist = std::min(sum, total);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbLeaderImp::getParamAtDist(double dist, double &param) const
{
    assertReadEnabled();
    const KtArray<KtGePoint3d> &v = m_context.m_vertices;
    const int n = v.length();
    if (n < 2)
        return Tavo::eDegenerateGeometry;
    if (m_splined) {
        KtGeNurbCurve3d curve;
        double start = 0.0;
        const Tavo::ErrorStatus es = leaderSplinedPath(*this, curve, start);
        if (es != Tavo::eOk)
            return es;
        param = curve.paramAtLength(start, dist, true);
        return Tavo::eOk;
    }
    if (dist < 0.0)
        return Tavo::eInvalidInput;
    double rest = dist;
    double result = 0.0;
    for (int i = 0; i + 1 < n; ++i) {
        const double length = v[i].distanceTo(v[i + 1]);
        if (rest <= length) {
            param = result + (length > 0.0 ? rest / length : 0.0);
            return Tavo::eOk;
        }
        rest -= length;
        result += 1.0;
    }
    return Tavo::eInvalidInput;
}

Tavo::ErrorStatus KtDbLeaderImp::getFirstDeriv(double param, KtGeVector3d &deriv) const
{
    assertReadEnabled();
    const KtArray<KtGePoint3d> &v = m_context.m_vertices;
    const int n = v.length();
    if (n < 2)
        return Tavo::eDegenerateGeometry;
    if (m_splined) {
        KtGeNurbCurve3d curve;
        const Tavo::ErrorStatus es = pathCurve(curve);
        if (es != Tavo::eOk)
            return es;
        KtArray<KtGeVector3d> derivs;
        (void)curve.evalPoint(param, 1, derivs);
        if (derivs.isEmpty())
            return Tavo::eDegenerateGeometry;
        deriv = derivs[0];
        return Tavo::eOk;
    }
    if (param < 0.0 || param > n - 1)
        return Tavo::eInvalidInput;
    const int i = std::min(static_cast<int>(std::floor(param)), n - 2);
    deriv = v[i + 1] - v[i];
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbLeaderImp::getSecondDeriv(double, KtGeVector3d &) const
{
    return Tavo::eNotApplicable;
}

Tavo::ErrorStatus KtDbLeaderImp::getSecondDeriv(const KtGePoint3d &, KtGeVector3d &) const
{
    return Tavo::eNotApplicable;
}

Tavo::ErrorStatus KtDbLeaderImp::getOrthoProjectedCurve(const KtGePlane &, KtDbCurve *&) const
{
    return Tavo::eNotApplicable;
}

Tavo::ErrorStatus KtDbLeaderImp::getProjectedCurve(const KtGePlane &, const KtGeVector3d &,
                                                   KtDbCurve *&) const
{
    return Tavo::eNotApplicable;
}

Tavo::ErrorStatus KtDbLeaderImp::getOffsetCurves(double, KtArray<void *> &) const
{
    return Tavo::eNotApplicable;
}

Tavo::ErrorStatus KtDbLeaderImp::getOffsetCurvesGivenPlaneNormal(const KtGeVector3d &, double,
                                                                 KtArray<void *> &) const
{
    return Tavo::eNotApplicable;
}

Tavo::ErrorStatus KtDbLeaderImp::getSplitCurves(const KtArray<double> &, KtArray<void *> &) const
{
    return Tavo::eNotApplicable;
}

Tavo::ErrorStatus KtDbLeaderImp::getSplitCurves(const KtArray<KtGePoint3d> &,
                                                KtArray<void *> &) const
{
    return Tavo::eNotApplicable;
}

Tavo::ErrorStatus KtDbLeaderImp::extend(double)
{
    return Tavo::eNotApplicable;
}

Tavo::ErrorStatus KtDbLeaderImp::extend(bool, const KtGePoint3d &)
{
    return Tavo::eNotApplicable;
}

Tavo::ErrorStatus KtDbLeaderImp::getArea(double &) const
{
    return Tavo::eNotApplicable;
}

// ---- audit and LIST ---------------------------------------------------------------------------

Tavo::ErrorStatus KtDbLeaderImp::audit(KtDbAuditInfo *auditInfo)
{
    const Tavo::ErrorStatus base = KtDbDimObjBaseImp<KtDbCurveImp, KtDbCurve>::audit(auditInfo);
    if (base == Tavo::eUnrecoverableErrors || !auditInfo)
        return base;
    const bool fix = auditInfo->fixErrors();
    KtDbObject *leader = facade();
    bool found = false;
    bool upgraded = false;
    // Fixes write; a leader opened for read is written for them and read-only again after.
    const auto write = [&]() {
        if (!isWriteEnabled() && leader->upgradeOpen() == Tavo::eOk)
            upgraded = true;
    };
    const auto report = [&](const KtString &name, const wchar_t *validation,
                            const wchar_t *fixText) {
        found = true;
        auditInfo->errorsFound(1);
        auditInfo->printError(leader, ktdbFormatErrMessage(L"%ls", name.kwszPtr()).kwszPtr(),
                              ktdbFormatErrMessage(L"%ls", validation).kwszPtr(),
                              ktdbFormatErrMessage(L"%ls", fixText).kwszPtr());
    };
    if (m_annotationType != kNoAnnotation && m_annotationId.isNull()) {
        report(L"Annotation enabled but Id is Null", L"Disparity", L"Disable annotation");
        if (fix) {
            write();
            m_annotationType = kNoAnnotation;
            auditInfo->errorsFixed(1);
        }
    }
    if (m_annotationType == kNoAnnotation && !m_annotationId.isNull()) {
        report(L"Annotation disabled but Id is Not Null", L"Disparity", L"Set to Null");
        if (fix) {
            write();
            removeAnnotationReactor();
            m_annotationId = KtDbObjectId::kNull;
            auditInfo->errorsFixed(1);
        }
    }
    if (m_annotationType != kNoAnnotation && !m_annotationId.isNull()) {
        KtDbObject *annotation = nullptr;
        if (ktdbOpenKtDbObject(annotation, m_annotationId, KtDb::kForRead) == Tavo::eOk) {
            (void)annotation->close();
        } else {
            report(ktdbFormatErrMessage(L"Annotation Id %ls",
                                        ktdbGetObjectHNameI(m_annotationId).kwszPtr()),
                   L"Invalid", L"Set to Null");
            if (fix) {
                write();
                m_annotationId = KtDbObjectId::kNull;
                m_annotationType = kNoAnnotation;
                auditInfo->errorsFixed(1);
            }
        }
    }
    {
        KtDbDimStyleTableRecord record;
        getDimstyleData(&record);
        const KtDbObjectId arrow = record.dimldrblk();
        if (!arrow.isNull()) {
            KtDbObject *block = nullptr;
            bool valid = false;
            if (ktdbOpenKtDbObject(block, arrow, KtDb::kForRead) == Tavo::eOk) {
                valid = KtDbBlockTableRecord::cast(block) != nullptr;
                (void)block->close();
            }
            if (!valid) {
                report(L"Arrow head block", L"Invalid", L"Set to Null");
                if (fix) {
                    write();
                    (void)record.setDimldrblk(KtDbObjectId::kNull);
                    (void)record.setDimblk(KtDbObjectId::kNull);
                    (void)setDimstyleData(&record);
                    auditInfo->errorsFixed(1);
                }
            }
        }
    }
    if (upgraded)
        (void)leader->downgradeOpen();
    if (!found)
        return base;
    const Tavo::ErrorStatus own = fix ? Tavo::eFixedAllErrors : Tavo::eLeftErrorsUnfixed;
    return static_cast<int>(own) > static_cast<int>(base) ? own : base;
}

void KtDbLeaderImp::list() const
{
    assertReadEnabled();
    KtDbDimObjBaseImp<KtDbCurveImp, KtDbCurve>::list();
    KtString styleName;
    KtDbObject *object = nullptr;
    if (!m_dimStyleId.isNull()
        && ktdbOpenKtDbObject(object, m_dimStyleId, KtDb::kForRead) == Tavo::eOk) {
        if (const KtDbSymbolTableRecord *record = KtDbSymbolTableRecord::cast(object))
            (void)record->getName(styleName);
        (void)object->close();
    }
    list_printfStr(styleName.kwszPtr(), 11181);
    list_printfPoint3d(KtGePoint3d::kOrigin + m_normal, 11182);
    list_printfPoint3d(KtGePoint3d::kOrigin + m_context.m_horizontalDirection, 11183);
    for (int i = 0; i < m_context.m_vertices.length(); ++i)
        list_printfPoint3d(m_context.m_vertices[i], 11184);
    list_printfStr(m_hookLine ? 10019u : 10020u, 11185);
    const bool arrow = m_arrowHead && std::fabs(dimasz()) > 1e-10;
    list_printfStr(arrow ? 10019u : 10020u, 11186);
    list_printfStr(m_splined ? 11188u : 11189u, 11187);
    if (m_annotationId.isNull()
        || ktdbOpenKtDbObject(object, m_annotationId, KtDb::kForRead) != Tavo::eOk)
        return;
    unsigned kind = 0;
    if (KtDbMText::cast(object))
        kind = 11190;
    else if (KtDbFcf::cast(object))
        kind = 11191;
    else if (KtDbBlockReference::cast(object))
        kind = 11192;
    (void)object->close();
    const KtString handle = leaderHandleText(m_annotationId);
    if (kind == 0) {
        list_printfStr(handle.kwszPtr(), 11002);
        return;
    }
    // "<kind>, Handle: <handle>" on the line of its label.
    list_printfStr(kind, 11193);
    list_printfStr(L",", 0);
    list_printfStrData(11002, false);
    list_printfStr(handle.kwszPtr(), 0);
}
