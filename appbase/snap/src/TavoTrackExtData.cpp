// The extension data of an acquired entity: the line, segment, arc or ellipse that extension
// and parallel tracking continue.

#include "KtArray.h"
#include "KtDb.h"
#include "KtDb2dPolyline.h"
#include "KtDb2dVertex.h"
#include "KtDb3dPolyline.h"
#include "KtDbArc.h"
#include "KtDbEllipse.h"
#include "KtDbFunctions.h"
#include "KtDbLeader.h"
#include "KtDbLeaderImp.h"
#include "KtDbLine.h"
#include "KtDbObjectIterator.h"
#include "KtDbPolyline.h"
#include "KtDbRay.h"
#include "KtDbSystemInternals.h"
#include "KtDbXline.h"
#include "KtGeCircArc3d.h"
#include "KtGeLine3d.h"
#include "KtGeLineSeg3d.h"
#include "KtGeMatrix3d.h"
#include "TavoAutoSnapManager.h"
#include "TavoTrackAngles.h"

#include <cmath>
#include <utility>

namespace {

// The direction of a straight piece in the XY plane, in [0, 2 pi).
double extDataDirection(const KtGePoint3d &start, const KtGePoint3d &end)
{
    return tavoTrackNormalizeAngle(std::atan2(end.y - start.y, end.x - start.x));
}

void extDataStraight(PvTrackOsnapInfo &info, const KtGePoint3d &start, const KtGePoint3d &end)
{
    info.setStartPoint(start);
    info.setEndPoint(end);
    info.setStartAngle(extDataDirection(start, end));
    info.setEntExtType(0);
    info.setEntInfoFlag(true);
}

// The end-snap points of a polyline for marker: every vertex in order.
bool extDataEndPoints(const KtDbEntity &entity, int marker, KtArray<KtGePoint3d> &points)
{
    const KtGePoint3d zero = KtGePoint3d::kOrigin;
    return entity.getOsnapPoints(KtDb::kOsModeEnd, std::intptr_t(marker), zero, zero,
                                 KtGeMatrix3d::kIdentity, points)
           == Tavo::eOk;
}

// The first vertex (position and bulge) and the last vertex position of a 2D polyline piece.
bool extDataPieceEnds(const KtDb2dPolyline &piece, KtGePoint3d &first, double &bulge,
                      KtGePoint3d &last)
{
    KtDbObjectIterator *vertices = piece.vertexIterator();
    if (!vertices)
        return false;
    bool any = false;
    for (vertices->start(); !vertices->done(); vertices->step()) {
        KtDbEntity *opened = vertices->entity();
        const KtDb2dVertex *vertex = KtDb2dVertex::cast(opened);
        if (vertex) {
            if (!any) {
                first = vertex->position();
                bulge = vertex->bulge();
            }
            last = vertex->position();
            any = true;
        }
        // Vertices of a drawing's polyline were opened for this walk; those of a piece made by
        // a split belong to the piece.
        if (opened && !opened->objectId().isNull())
            (void)opened->close();
    }
    delete vertices;
    return any;
}

// acquired: the acquired point in the polyline's own coordinates.
void extData2dPolyline(PvTrackOsnapInfo &info, const KtDb2dPolyline &polyline, int marker,
                       const KtGePoint3d &acquired)
{
    KtArray<KtGePoint3d> ends;
    if (!extDataEndPoints(polyline, marker, ends) || ends.length() < 2)
        return;
    KtGePoint3d p0 = ends[0];
    KtGePoint3d p1 = ends[1];
    // The acquired point lies on the segment the marker names; when the first pair does not
    // carry it, the second pair does.
    const KtGeLine3d firstLine(p0, p1);
    if (!firstLine.isOn(acquired)) {
        if (ends.length() < 4)
            return;
        p0 = ends[2];
        p1 = ends[3];
    }
    KtArray<KtGePoint3d> at;
    at.append(p0);
    at.append(p1);
    KtArray<void *> pieces;
    if (polyline.getSplitCurves(at, pieces) != Tavo::eOk)
        return;
    const int count = pieces.length();
    const int taken = count == 1 ? 0 : count == 2 ? (marker == 1 ? 0 : 1) : count == 3 ? 1 : -1;
    const KtDb2dPolyline *piece =
            taken >= 0 ? KtDb2dPolyline::cast(static_cast<KtDbCurve *>(pieces[taken])) : nullptr;
    KtGePoint3d q, r;
    double bulge = 0.0;
    const bool found = piece && extDataPieceEnds(*piece, q, bulge, r);
    const KtGeVector3d pieceNormal = piece ? piece->normal() : KtGeVector3d::kZAxis;
    for (int i = 0; i < count; ++i)
        delete static_cast<KtDbCurve *>(pieces[i]);
    if (!found)
        return;

    // A piece whose bulge lies within 1e-6 of 0 is as good as straight: its arc centre would
    // lie about a million chord lengths away.
    if (bulge < -1e-6 || bulge >= 1e-6) {
        const KtGeVector3d chord = r - q;
        const double k = (1.0 / bulge - bulge) / 4.0;
        const KtGePoint3d centre((q.x + r.x) / 2.0 - k * chord.y, (q.y + r.y) / 2.0 + k * chord.x,
                                 0.0);
        double startAngle = tavoTrackNormalizeAngle(std::atan2(q.y - centre.y, q.x - centre.x));
        double endAngle = tavoTrackNormalizeAngle(std::atan2(r.y - centre.y, r.x - centre.x));
        if (bulge < 0.0)
            std::swap(startAngle, endAngle);
        const KtGeVector3d major = p0 - centre;
        const KtGeVector3d minor = pieceNormal.crossProduct(major);
        info.setCenPoint(centre);
        info.setMajorAxis(major);
        info.setMinorAxis(minor);
        info.setRadius(major.length());
        info.setMinorRadius(minor.length());
        info.setStartAngle(startAngle);
        info.setEndAngle(endAngle);
        info.setStartPoint(p0);
        info.setEndPoint(p1);
        info.setEntExtType(1);
        info.setEntInfoFlag(true);
        return;
    }
    extDataStraight(info, p0, p1);
}

void extDataPolyline(PvTrackOsnapInfo &info, const KtDbPolyline &polyline, int marker)
{
    const unsigned int index = unsigned(marker - 1);
    if (index >= polyline.numVerts())
        return;
    const KtDbPolyline::SegType type = polyline.segType(index);
    if (type == KtDbPolyline::kArc) {
        KtGeCircArc3d arc;
        if (polyline.getArcSegAt(index, arc) != Tavo::eOk)
            return;
        const KtGePoint3d start = arc.startPoint();
        const KtGeVector3d major = start - arc.center();
        const KtGeVector3d minor = polyline.normal().crossProduct(major);
        info.setCenPoint(arc.center());
        info.setStartPoint(start);
        info.setEndPoint(arc.endPoint());
        info.setStartAngle(arc.startAng());
        info.setEndAngle(arc.endAng());
        info.setMajorAxis(major);
        info.setMinorAxis(minor);
        info.setRadius(major.length());
        info.setMinorRadius(minor.length());
        info.setEntExtType(1);
        info.setEntInfoFlag(true);
    } else if (type == KtDbPolyline::kLine) {
        KtGeLineSeg3d segment;
        if (polyline.getLineSegAt(index, segment) != Tavo::eOk)
            return;
        extDataStraight(info, segment.startPoint(), segment.endPoint());
    }
}

// The polyline data of a nested entity, made in the polyline's own coordinates, taken through
// the block path's matrix like the other kinds' data.
void extDataTransform(PvTrackOsnapInfo &info, const KtGeMatrix3d &xform)
{
    if (!info.getEntInfoFlag())
        return;
    if (info.getEntExtType() == 0) {
        extDataStraight(info, xform * info.getStartPoint(), xform * info.getEndPoint());
        return;
    }
    const KtGeVector3d major = xform * info.getMajorAxis();
    const KtGeVector3d minor = xform * info.getMinorAxis();
    info.setCenPoint(xform * info.getCenPoint());
    info.setStartPoint(xform * info.getStartPoint());
    info.setEndPoint(xform * info.getEndPoint());
    info.setMajorAxis(major);
    info.setMinorAxis(minor);
    info.setRadius(major.length());
    info.setMinorRadius(minor.length());
}

// The segment of a leader's marker: from vertex m - 4 to vertex m - 3, or for the segment past
// the last vertex to the point the leader extends to.
void extDataLeader(PvTrackOsnapInfo &info, const KtDbLeader &leader, int marker,
                   const KtGeMatrix3d &xform)
{
    KtGePoint3d start;
    if (leader.vertexAt(marker - 4, start) != Tavo::eOk)
        return;
    KtGePoint3d end;
    if (marker == leader.numVertices() + 3) {
        const auto *imp =
                static_cast<const KtDbLeaderImp *>(KtDbSystemInternals::getImpObject(&leader));
        KtArray<KtGePoint3d> points;
        KtArray<KtGePoint3d> box;
        imp->getExtendVertex(points, box);
        if (points.isEmpty())
            return;
        end = points[0];
    } else if (leader.vertexAt(marker - 3, end) != Tavo::eOk) {
        return;
    }
    extDataStraight(info, xform * start, xform * end);
}

// Fills info from the open entity; the flag stays false for a kind without data.
void extDataFromEntity(PvTrackOsnapInfo &info, const KtDbEntity &entity, bool fromBlock,
                       const KtGeMatrix3d &matrix)
{
    const KtGeMatrix3d &xform = fromBlock ? matrix : KtGeMatrix3d::kIdentity;
    const KtRxClass *cls = entity.isA();
    const int marker = info.getFirstGsMarker();
    if (cls == KtDbLine::desc()) {
        const KtDbLine &line = static_cast<const KtDbLine &>(entity);
        extDataStraight(info, xform * line.startPoint(), xform * line.endPoint());
    } else if (cls == KtDbXline::desc() || cls == KtDbRay::desc()) {
        KtGePoint3d base;
        KtGeVector3d direction;
        if (cls == KtDbXline::desc()) {
            base = static_cast<const KtDbXline &>(entity).basePoint();
            direction = static_cast<const KtDbXline &>(entity).unitDir();
        } else {
            base = static_cast<const KtDbRay &>(entity).basePoint();
            direction = static_cast<const KtDbRay &>(entity).unitDir();
        }
        extDataStraight(info, xform * base, xform * (base + direction));
    } else if (cls == KtDbArc::desc()) {
        const KtDbArc &arc = static_cast<const KtDbArc &>(entity);
        KtGePoint3d start, end;
        if (arc.getStartPoint(start) != Tavo::eOk || arc.getEndPoint(end) != Tavo::eOk)
            return;
        // The two axes are made in the arc's own plane and then taken through the block's
        // matrix: a normal taken through a scaled matrix would scale the minor axis twice, and
        // through a mirror it would turn the arc the wrong way round.
        const KtGeVector3d ownMajor = start - arc.center();
        const KtGeVector3d ownMinor = arc.normal().normal().crossProduct(ownMajor);
        const KtGePoint3d centre = xform * arc.center();
        const KtGeVector3d major = xform * ownMajor;
        const KtGeVector3d minor = xform * ownMinor;
        info.setStartPoint(xform * start);
        info.setEndPoint(xform * end);
        info.setCenPoint(centre);
        info.setMajorAxis(major);
        info.setMinorAxis(minor);
        info.setRadius(major.length());
        info.setMinorRadius(minor.length());
        info.setEntExtType(1);
        info.setEntInfoFlag(true);
    } else if (cls == KtDbEllipse::desc()) {
        const KtDbEllipse &ellipse = static_cast<const KtDbEllipse &>(entity);
        KtGePoint3d start, end;
        if (ellipse.getStartPoint(start) != Tavo::eOk || ellipse.getEndPoint(end) != Tavo::eOk)
            return;
        const KtGeVector3d major = xform * ellipse.majorAxis();
        const KtGeVector3d minor = xform * ellipse.minorAxis();
        info.setMajorAxis(major);
        info.setMinorAxis(minor);
        info.setStartPoint(xform * start);
        info.setEndPoint(xform * end);
        info.setCenPoint(xform * ellipse.center());
        info.setRadius(major.length());
        info.setMinorRadius(minor.length());
        info.setEntExtType(2);
        info.setEntInfoFlag(true);
    } else if (cls == KtDbPolyline::desc()) {
        if (marker > 0)
            extDataPolyline(info, static_cast<const KtDbPolyline &>(entity), marker);
        extDataTransform(info, xform);
    } else if (cls == KtDb2dPolyline::desc()) {
        if (marker > 0)
            extData2dPolyline(info, static_cast<const KtDb2dPolyline &>(entity), marker,
                              xform.inverse() * info.getOsnapPoint());
        extDataTransform(info, xform);
    } else if (cls == KtDb3dPolyline::desc()) {
        KtArray<KtGePoint3d> points;
        if (marker > 0 && extDataEndPoints(entity, marker, points) && points.length() >= marker + 1)
            extDataStraight(info, points[marker - 1], points[marker]);
        extDataTransform(info, xform);
    } else if (cls == KtDbLeader::desc()) {
        if (marker > 3)
            extDataLeader(info, static_cast<const KtDbLeader &>(entity), marker, xform);
    }
}

} // namespace

Tavo::ErrorStatus _fillExtDataFromEnt(PvTrackOsnapInfo *info, const KtDbObjectId &entity,
                                      bool fromBlock, const KtGeMatrix3d &matrix,
                                      TavoAutoSnapManager *manager)
{
    if (manager && !manager->continueTrackProc())
        return Tavo::eOk;
    if (!info)
        return Tavo::eInvalidInput;
    info->setEntInfoFlag(false);
    KtDbEntity *opened = nullptr;
    const Tavo::ErrorStatus status = ktdbOpenKtDbEntity(opened, entity, KtDb::kForRead);
    if (status != Tavo::eOk || !opened)
        return status;
    extDataFromEntity(*info, *opened, fromBlock, matrix);
    (void)opened->close();
    return status;
}
