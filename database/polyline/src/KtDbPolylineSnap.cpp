// The lightweight polyline's object snaps, intersections and segment subentities.

#include "KtArray.h"
#include "KtDbArc.h"
#include "KtDbArcImp.h"
#include "KtDbAuxiFun.h"
#include "KtDbCurve.h"
#include "KtDbCurveAuxi.h"
#include "KtDbFullSubentPath.h"
#include "KtDbLine.h"
#include "KtDbLineImp.h"
#include "KtDbPolyline.h"
#include "KtDbPolylineImp.h"
#include "KtDbSystemInternals.h"
#include "KtGeCircArc3d.h"
#include "KtGeContext.h"
#include "KtGeLine3d.h"
#include "KtGeLineSeg3d.h"
#include "KtGeMatrix3d.h"
#include "KtGePlane.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"

#include <cmath>
#include <memory>

namespace {

/// The subentity type of a segment (an edge); its index is the segment's marker.
constexpr std::uint32_t kPlineSnapEdgeType = 2;
/// The subentity type that stands for the whole polyline at any marker.
constexpr std::uint32_t kPlineSnapWholeType = 3;
/// Below this, thickness, normal length and bulge count as nothing.
constexpr double kPlineSnapZero = 1e-10;

/// The number of segments: n for a closed polyline, n - 1 for an open one, 0 for fewer than
/// two vertices.
unsigned int plineSnapSegmentCount(const KtDbPolylineImp &imp)
{
    const unsigned int count = imp.numVerts();
    if (count < 2)
        return 0;
    return imp.isClosed() ? count : count - 1;
}

/// The thickness as a lift along the normal; false when the polyline is not thick.
bool plineSnapLift(const KtDbPolylineImp &imp, KtGeVector3d &lift)
{
    const double thickness = imp.getEDThickness();
    const KtGeVector3d normal = imp.getNormalVector();
    if (std::fabs(thickness) <= kPlineSnapZero || normal.length() <= kPlineSnapZero)
        return false;
    lift = normal * thickness;
    return true;
}

} // namespace

Tavo::ErrorStatus KtDbPolylineImp::getOsnapPoints(KtDb::OsnapMode mode,
                                                  std::intptr_t gsSelectionMark,
                                                  const KtGePoint3d &pickPoint,
                                                  const KtGePoint3d &lastPoint,
                                                  const KtGeMatrix3d &viewXform,
                                                  KtArray<KtGePoint3d> &snapPoints) const
{
    assertReadEnabled();
    if (gsSelectionMark != 0) {
        // A picked segment snaps as the line or arc it is, so arcs answer with their own
        // centre, tangent and perpendicular points.
        const KtDbFullSubentPath path(KtDbObjectId(), kPlineSnapEdgeType, gsSelectionMark);
        const std::unique_ptr<KtDbEntity> segment(subentPtr(path));
        if (segment)
            return segment->getOsnapPoints(mode, 0, pickPoint, lastPoint, viewXform, snapPoints);
    }

    const unsigned int count = numVerts();
    KtGeVector3d lift;
    const bool thick = plineSnapLift(*this, lift);
    switch (mode) {
    case KtDb::kOsModeEnd: {
        const int first = snapPoints.length();
        for (unsigned int i = 0; i < count; ++i)
            snapPoints.append(toWorld(m_points[static_cast<int>(i)]));
        if (thick) {
            const int last = snapPoints.length();
            for (int i = first; i < last; ++i)
                snapPoints.append(snapPoints[i] + lift);
        }
        break;
    }
    case KtDb::kOsModeMid: {
        const int first = snapPoints.length();
        const unsigned int segments = plineSnapSegmentCount(*this);
        for (unsigned int k = 0; k < segments; ++k) {
            KtGePoint3d middle;
            if (getPointAtParam(k + 0.5, middle) == Tavo::eOk)
                snapPoints.append(middle);
        }
        if (thick) {
            const int last = snapPoints.length();
            for (int i = first; i < last; ++i)
                snapPoints.append(snapPoints[i] + lift);
        }
        break;
    }
    case KtDb::kOsModePerp: {
        // Without a picked segment every segment counts as its chord, and the closing segment
        // is left out.
        for (unsigned int c = 1; c < count; ++c) {
            const KtGePoint3d from = toWorld(m_points[static_cast<int>(c - 1)]);
            const KtGePoint3d to = toWorld(m_points[static_cast<int>(c)]);
            if (from.isEqualTo(to, KtGeContext::gTol))
                continue;
            const KtGeLine3d line(from, to);
            const KtGePoint3d foot = line.closestPointTo(lastPoint);
            snapPoints.append(foot);
            if (thick)
                snapPoints.append(foot + lift);
        }
        break;
    }
    case KtDb::kOsModeNear: {
        if (count == 0)
            break;
        const KtGeVector3d viewDir = viewXform.inverse() * KtGeVector3d::kZAxis;
        KtGePoint3d closest;
        if (getClosestPointTo(pickPoint, viewDir, closest, false) != Tavo::eOk)
            break;
        snapPoints.append(closest);
        if (thick)
            snapPoints.append(closest + lift);
        break;
    }
    default:
        break;
    }
    return Tavo::eOk;
}

// The first entity is the curve intersected, piece by piece, with only the end pieces of an
// open polyline extended.
PV_COMPOSITE_INTERSECT_THROUGH_AUXI(KtDbPolylineImp)

KtDbEntity *KtDbPolylineImp::subentPtr(const KtDbFullSubentPath &path) const
{
    assertReadEnabled();
    const KtDbSubentId &id = path.subentId();
    const unsigned int segments = plineSnapSegmentCount(*this);
    if (id.type() != kPlineSnapEdgeType || id.index() < 1 || id.index() > segments)
        return nullptr;
    const auto s = static_cast<unsigned int>(id.index() - 1);
    double bulge = 0.0;
    (void)getBulgeAt(s, bulge);
    const KtGeVector3d normal = getNormalVector();

    KtDbCurve *result = nullptr;
    if (std::fabs(bulge) < kPlineSnapZero) {
        KtGeLineSeg3d segment;
        if (getLineSegAt(s, segment) != Tavo::eOk)
            return nullptr;
        auto *line = new KtDbLine;
        auto *lineImp = static_cast<KtDbLineImp *>(KtDbSystemInternals::getImpObject(line));
        (void)lineImp->setFromLineSegData(segment, &normal, KtGeContext::gTol);
        (void)line->setThickness(getEDThickness());
        result = line;
    } else {
        // A bulged segment between coincident vertices has no arc to give.
        KtGeCircArc3d geArc;
        if (getArcSegAt(s, geArc) != Tavo::eOk)
            return nullptr;
        // The arc turns about the polyline's normal, as every arc of a polyline does: a
        // clockwise segment's arc then runs from its second vertex to its first, which the
        // point references of associative dimensions expect of a negative bulge.
        if (geArc.normal().dotProduct(normal) < 0.0)
            geArc.set(geArc.center(), -geArc.normal(), geArc.refVec(), geArc.radius(),
                      -geArc.endAng(), -geArc.startAng());
        auto *arc = new KtDbArc;
        auto *arcImp = static_cast<KtDbArcImp *>(KtDbSystemInternals::getImpObject(arc));
        if (arcImp->setFromGeArcData(geArc) != Tavo::eOk) {
            delete arc;
            return nullptr;
        }
        (void)arc->setThickness(getEDThickness());
        result = arc;
    }
    (void)result->setPropertiesFrom(KtDbEntity::cast(facade()));
    return result;
}

Tavo::ErrorStatus KtDbPolylineImp::getSubentPathsAtGsMarker(
        std::uint32_t type, std::intptr_t gsMark, const KtGePoint3d &, const KtGeMatrix3d &,
        int &numPaths, KtDbFullSubentPath *&subentPaths, int, KtDbObjectId *) const
{
    assertReadEnabled();
    const bool edge = type == kPlineSnapEdgeType && gsMark >= 1
                      && static_cast<unsigned long long>(gsMark) <= numVerts();
    if (type != kPlineSnapWholeType && !edge)
        return Tavo::eInvalidInput;
    KtDbObjectIdArray ids;
    ids.append(objectId());
    subentPaths = new KtDbFullSubentPath[1];
    subentPaths[0] = KtDbFullSubentPath(ids, KtDbSubentId(type, gsMark));
    numPaths = 1;
    return Tavo::eOk;
}
