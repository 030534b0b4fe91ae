// Spatial hull boxes: incremental 3D convex hull with polygonal faces and point queries.
#include "KtHULLBOX3d.h"

#include "KtGeContext.h"
#include "KtGeCurve3dImp.h"
#include "KtGeLinearEnt3dImp.h"
#include "KtGeMatrix3d.h"
#include "KtHullConstants.h"
#include "KtHullPool.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

int KtHULLBOX3d::s_nPoolUsingRef = 0;
void *KtHULLBOX3d::s_pPointArrPool = nullptr;
void *KtHULLBOX3d::s_pWeighsPool = nullptr;

namespace {

KtGeVector3d unit(const KtGeVector3d &v)
{
    return v.normal(KtGeContext::gTol);
}

// Whether point lies outside the edge a-b of a face with normal faceNormal, the edge normal
// being turned away from reference (the hull centre or the face's own mean point).
bool outsideEdge(const KtGePoint3d &a, const KtGePoint3d &b, const KtGeVector3d &faceNormal,
                 const KtGePoint3d &reference, const KtGePoint3d &point)
{
    KtGeVector3d edgeNormal = unit(unit(b - a).crossProduct(faceNormal));
    const double towards = edgeNormal.dotProduct(unit(reference - a));
    if (towards > 0.0 || std::fabs(towards) <= kAngleEps)
        edgeNormal = -edgeNormal;
    return unit(point - a).dotProduct(edgeNormal) > kAngleEps;
}

bool onLine(const KtGePoint3d &p0, const KtGePoint3d &p1, const KtGePoint3d &point)
{
    KtGeLinearEnt3dImp line;
    line.set(p0, p1, false, false);
    return line.isOn(point, KtGeContext::gTol);
}

double segmentDistance(const KtGePoint3d &a, const KtGePoint3d &b, const KtGePoint3d &point)
{
    const KtGeVector3d ab = b - a;
    const double len2 = ab.lengthSqrd();
    double t = len2 > 0.0 ? (point - a).dotProduct(ab) / len2 : 0.0;
    t = std::min(1.0, std::max(0.0, t));
    return point.distanceTo(a + ab * t);
}

void appendUnique(std::vector<int> &list, int value)
{
    if (std::find(list.begin(), list.end(), value) == list.end())
        list.push_back(value);
}

} // namespace

KtHULLBOX3d::KtHULLBOX3d()
    : m_xMin(DBL_MAX),
      m_xMax(-DBL_MAX),
      m_yMin(DBL_MAX),
      m_yMax(-DBL_MAX),
      m_zMin(DBL_MAX),
      m_zMax(-DBL_MAX),
      m_tol(KtGeContext::gTol.pointTol()),
      m_bFlat(false),
      m_bCollinear(false),
      m_pCtrlPoints(nullptr),
      m_pWeights(nullptr),
      m_centre(0, 0, 0),
      m_nSplitLimit(-1),
      m_nSplitDepth(0)
{}

KtHULLBOX3d::KtHULLBOX3d(const KtHULLBOX3d &source) = default;

KtHULLBOX3d &KtHULLBOX3d::operator=(const KtHULLBOX3d &source)
{
    m_xMin = source.m_xMin;
    m_xMax = source.m_xMax;
    m_yMin = source.m_yMin;
    m_yMax = source.m_yMax;
    m_zMin = source.m_zMin;
    m_zMax = source.m_zMax;
    m_tol = source.m_tol;
    m_pCtrlPoints = source.m_pCtrlPoints;
    m_pWeights = source.m_pWeights;
    m_nSplitLimit = source.m_nSplitLimit;
    m_nSplitDepth = source.m_nSplitDepth;
    return *this;
}

KtHULLBOX3d::~KtHULLBOX3d() = default;

void KtHULLBOX3d::BeginPoolAllo()
{
    ktHullBeginPools<KtGePoint3d>(s_nPoolUsingRef, s_pPointArrPool, s_pWeighsPool);
}

void KtHULLBOX3d::EndPoolAllo()
{
    ktHullEndPools<KtGePoint3d>(s_nPoolUsingRef, s_pPointArrPool, s_pWeighsPool);
}

bool KtHULLBOX3d::IsUsingPool()
{
    return s_nPoolUsingRef > 0;
}

KtArray<KtGePoint3d> *KtHULLBOX3d::Alloc()
{
    m_pCtrlPoints = ktHullNewArray<KtGePoint3d>(s_nPoolUsingRef, s_pPointArrPool);
    return m_pCtrlPoints;
}

KtArray<KtGePoint3d> *KtHULLBOX3d::SingleAlloc()
{
    return Alloc();
}

void KtHULLBOX3d::AcceptWeights(const KtArray<double> &weights)
{
    if (m_pWeights == nullptr)
        m_pWeights = ktHullNewArray<double>(s_nPoolUsingRef, s_pWeighsPool);
    if (m_pWeights != nullptr)
        *m_pWeights = weights;
}

bool KtHULLBOX3d::BuildConvextHull(const KtArray<KtGePoint3d> &points)
{
    if (points.isEmpty())
        return false;
    if (m_pCtrlPoints == nullptr && Alloc() == nullptr)
        return false;
    *m_pCtrlPoints = points;
    m_faces.clear();
    m_vertices.clear();
    m_centre.set(0, 0, 0);
    if (!MakeConvexHull3d(true))
        return false;
    BuildAuxiData(*m_pCtrlPoints);
    return true;
}

bool KtHULLBOX3d::BuildSmartHull(const KtArray<KtGePoint3d> &points)
{
    if (points.isEmpty())
        return false;
    if (m_pCtrlPoints == nullptr && Alloc() == nullptr)
        return false;
    *m_pCtrlPoints = points;
    m_faces.clear();
    m_vertices.clear();
    for (int i = 0; i < points.length(); ++i)
        m_vertices.push_back(i);
    BuildAuxiData(*m_pCtrlPoints);
    return true;
}

bool KtHULLBOX3d::BuildSimpleHull(const KtArray<KtGePoint3d> &points)
{
    if (points.isEmpty())
        return false;
    if (m_pCtrlPoints == nullptr && Alloc() == nullptr)
        return false;
    *m_pCtrlPoints = points;
    return true;
}

void KtHULLBOX3d::BuildAuxiData(const KtArray<KtGePoint3d> &points)
{
    m_xMin = m_yMin = m_zMin = DBL_MAX;
    m_xMax = m_yMax = m_zMax = -DBL_MAX;
    bool any = false;
    for (int index : m_vertices) {
        if (index < 0 || index >= points.length())
            continue;
        const KtGePoint3d &p = points[index];
        m_xMin = std::min(m_xMin, p.x);
        m_yMin = std::min(m_yMin, p.y);
        m_zMin = std::min(m_zMin, p.z);
        m_xMax = std::max(m_xMax, p.x);
        m_yMax = std::max(m_yMax, p.y);
        m_zMax = std::max(m_zMax, p.z);
        any = true;
    }
    if (!any)
        return;
    m_xMin -= kBoxMargin;
    m_yMin -= kBoxMargin;
    m_zMin -= kBoxMargin;
    m_xMax += kBoxMargin;
    m_yMax += kBoxMargin;
    m_zMax += kBoxMargin;
}

bool KtHULLBOX3d::MakeConvexHull3d(bool removeDuplicates)
{
    if (m_pCtrlPoints == nullptr)
        return false;
    KtArray<KtGePoint3d> &pts = *m_pCtrlPoints;
    if (removeDuplicates) {
        for (int i = 0; i < pts.length(); ++i)
            for (int j = pts.length() - 1; j > i; --j)
                if (pts[j].isEqualTo(pts[i], KtGeContext::gTol))
                    pts.removeAt(j);
    }
    const int count = pts.length();
    m_faces.clear();
    m_vertices.clear();
    const KtGeVector3d zero(0, 0, 0);

    if (count <= 2) {
        for (int i = 0; i < count; ++i)
            m_vertices.push_back(i);
        m_faces.emplace_back(m_vertices, zero);
        m_bFlat = true;
        return true;
    }
    if (count == 3) {
        KtGeVector3d normal = zero;
        if (onLine(pts[0], pts[1], pts[2])) {
            const double between = (pts[1] - pts[2]).dotProduct(pts[0] - pts[2]);
            if (between > 0.0 || std::fabs(between) <= kAngleEps) {
                // Point 2 lies beyond an end: keep the far end and point 2.
                const int farEnd = pts[0].distanceTo(pts[2]) > pts[1].distanceTo(pts[2]) ? 0 : 1;
                m_vertices = {farEnd, 2};
            } else {
                m_vertices = {0, 1};
            }
        } else {
            m_vertices = {0, 1, 2};
            normal = unit((pts[0] - pts[1]).crossProduct(pts[0] - pts[2]));
        }
        // The edge tests of the queries turn edge normals away from the centre: a triangle
        // needs its own mean there, not the origin.
        GetCenterPoint(m_vertices, m_centre);
        m_faces.emplace_back(m_vertices, normal);
        m_bFlat = true;
        return true;
    }

    int e = -1;
    for (int i = 2; i < count && e < 0; ++i)
        if (!onLine(pts[0], pts[1], pts[i]))
            e = i;
    if (e < 0) {
        m_bFlat = true;
        m_bCollinear = true;
        int start = 0;
        int end = 1;
        for (int i = 2; i < count; ++i) {
            KtGeLinearEnt3dImp segment;
            segment.set(pts[start], pts[end], true, true);
            if (IsInLineSeg(segment, pts[i]))
                continue;
            if (pts[i].distanceTo(pts[start]) > pts[i].distanceTo(pts[end]))
                end = i;
            else
                start = i;
        }
        m_vertices = {start, end};
        return true;
    }

    KtGeVector3d baseNormal = unit((pts[0] - pts[1]).crossProduct(pts[0] - pts[e]));
    m_vertices = {0, 1, e};
    m_faces.emplace_back(std::vector<int>{0, 1, e}, baseNormal);
    const double planeTol = 1000.0 * m_tol;
    int d = -1;
    for (int i = 2; i < count && d < 0; ++i)
        if (i != e && std::fabs((pts[i] - pts[0]).dotProduct(baseNormal)) > planeTol)
            d = i;
    if (d < 0) {
        BuildOnlyOnePln(baseNormal);
        m_bFlat = true;
        return true;
    }

    // First simplex; its centre orients every later normal outwards.
    m_vertices.push_back(d);
    m_centre = KtGePoint3d((pts[0].x + pts[1].x + pts[e].x + pts[d].x) / 4.0,
                           (pts[0].y + pts[1].y + pts[e].y + pts[d].y) / 4.0,
                           (pts[0].z + pts[1].z + pts[e].z + pts[d].z) / 4.0);
    if (m_faces[0].second.dotProduct(unit(m_centre - pts[0])) > kAngleEps)
        m_faces[0].second = -m_faces[0].second;
    const int base[3][2] = {{0, 1}, {1, e}, {e, 0}};
    for (const auto &pair : base) {
        const KtGePoint3d &pa = pts[pair[0]];
        KtGeVector3d normal = unit((pa - pts[pair[1]]).crossProduct(pa - pts[d]));
        const double towards = (m_centre - pa).dotProduct(normal);
        if (towards > 0.0 || std::fabs(towards) <= kAngleEps)
            normal = -normal;
        m_faces.emplace_back(std::vector<int>{pair[0], pair[1], d}, normal);
    }

    for (int m = 2; m < count; ++m) {
        if (m == e || m == d)
            continue;
        const KtGePoint3d &pm = pts[m];
        std::vector<int> visibleFaces;
        std::vector<int> hiddenFaces;
        std::vector<int> visibleVertices;
        std::vector<int> hiddenVertices;

        struct CoplanarChange
        {
            int face;
            int start; // position in the face of the seen chain's first vertex
            int edges; // number of seen edges
        };

        std::vector<CoplanarChange> changes;
        bool inside = false;
        for (int fi = 0; fi < static_cast<int>(m_faces.size()) && !inside; ++fi) {
            const std::vector<int> &verts = m_faces[fi].first;
            const KtGeVector3d &normal = m_faces[fi].second;
            const double s = unit(pm - pts[verts[0]]).dotProduct(normal);
            if (s > kAngleEps) {
                visibleFaces.push_back(fi);
                for (int v : verts)
                    appendUnique(visibleVertices, v);
                continue;
            }
            hiddenFaces.push_back(fi);
            for (int v : verts)
                appendUnique(hiddenVertices, v);
            if (s < -kAngleEps)
                continue;
            // In the face's plane: which of its edges see the point?
            KtGePoint3d mean;
            GetCenterPoint(verts, mean);
            const int k = static_cast<int>(verts.size());
            std::vector<bool> seen(static_cast<size_t>(k), false);
            int seenCount = 0;
            for (int i = 0; i < k; ++i) {
                const KtGePoint3d &a = pts[verts[i]];
                const KtGePoint3d &b = pts[verts[(i + 1) % k]];
                KtGeVector3d edgeNormal = unit(unit(b - a).crossProduct(normal));
                if (edgeNormal.dotProduct(unit(mean - a)) > kAngleEps)
                    edgeNormal = -edgeNormal;
                if (unit(pm - a).dotProduct(edgeNormal) > kAngleEps) {
                    seen[static_cast<size_t>(i)] = true;
                    ++seenCount;
                }
            }
            if (seenCount == 0) {
                inside = true;
                break;
            }
            int start = 0;
            for (int i = 0; i < k; ++i)
                if (seen[static_cast<size_t>(i)] && !seen[static_cast<size_t>((i + k - 1) % k)]) {
                    start = i;
                    break;
                }
            int run = 0;
            while (run < k && seen[static_cast<size_t>((start + run) % k)])
                ++run;
            changes.push_back({fi, start, run});
        }
        if (inside || visibleFaces.empty())
            continue;

        std::vector<Edge> horizon;
        {
            std::vector<Edge> visiblePairs;
            for (int fi : visibleFaces) {
                const std::vector<int> &verts = m_faces[fi].first;
                for (size_t i = 0; i < verts.size(); ++i)
                    for (size_t j = i + 1; j < verts.size(); ++j)
                        if (!HasSameEdge(visiblePairs, {verts[i], verts[j]}))
                            visiblePairs.emplace_back(verts[i], verts[j]);
            }
            if (hiddenFaces.empty())
                return false; // no horizon can be found
            for (const Edge &pair : visiblePairs) {
                for (int fi : hiddenFaces) {
                    const std::vector<int> &verts = m_faces[fi].first;
                    if (HasSamePoint(verts, pair.first) && HasSamePoint(verts, pair.second)) {
                        horizon.push_back(pair);
                        break;
                    }
                }
            }
        }

        for (int v : visibleVertices)
            if (!HasSamePoint(hiddenVertices, v))
                m_vertices.erase(std::remove(m_vertices.begin(), m_vertices.end(), v),
                                 m_vertices.end());
        m_vertices.push_back(m);

        std::vector<Edge> covered;
        for (const CoplanarChange &change : changes) {
            std::vector<int> &verts = m_faces[change.face].first;
            const int k = static_cast<int>(verts.size());
            for (int i = 0; i < change.edges; ++i)
                covered.emplace_back(verts[(change.start + i) % k],
                                     verts[(change.start + i + 1) % k]);
            // Chain start, the new point, chain end, then the rest of the face in order.
            std::vector<int> rebuilt{verts[change.start], m};
            for (int i = change.edges; i < k; ++i)
                rebuilt.push_back(verts[(change.start + i) % k]);
            verts = rebuilt;
        }

        std::sort(visibleFaces.begin(), visibleFaces.end());
        for (auto it = visibleFaces.rbegin(); it != visibleFaces.rend(); ++it)
            m_faces.erase(m_faces.begin() + *it);

        for (const Edge &edge : horizon) {
            if (HasSameEdge(covered, edge))
                continue;
            const KtGePoint3d &pa = pts[edge.first];
            KtGeVector3d normal = unit((pa - pm).crossProduct(pa - pts[edge.second]));
            if (normal.dotProduct(unit(m_centre - pm)) > kAngleEps)
                normal = -normal;
            m_faces.emplace_back(std::vector<int>{m, edge.first, edge.second}, normal);
        }
    }
    return true;
}

void KtHULLBOX3d::BuildOnlyOnePln(const KtGeVector3d &normal)
{
    const KtArray<KtGePoint3d> &pts = *m_pCtrlPoints;
    const KtGeMatrix3d toPlane = KtGeMatrix3d::worldToPlane(normal);
    KtArray<KtGePoint2d> images;
    for (int i = 0; i < pts.length(); ++i) {
        KtGePoint3d p = pts[i];
        p.transformBy(toPlane);
        images.append(KtGePoint2d(p.x, p.y));
    }
    KtArray<KtGePoint2d> hull = images;
    KtGeCurve3dImp::MakeConvexHull(hull);
    m_vertices.clear();
    for (int h = 0; h < hull.length(); ++h)
        for (int i = 0; i < images.length(); ++i)
            if (images[i].isEqualTo(hull[h], KtGeContext::gTol))
                m_vertices.push_back(i);
    m_faces.clear();
    m_faces.emplace_back(m_vertices, normal);
    GetCenterPoint(m_vertices, m_centre);
}

bool KtHULLBOX3d::IsInInclusiveBox(const KtGePoint3d &point) const
{
    return point.x >= m_xMin && point.x <= m_xMax && point.y >= m_yMin && point.y <= m_yMax
           && point.z >= m_zMin && point.z <= m_zMax;
}

bool KtHULLBOX3d::IsInHull3d(const KtGePoint3d &point) const
{
    if (m_pCtrlPoints == nullptr || m_vertices.size() < 2)
        return false;
    const KtArray<KtGePoint3d> &pts = *m_pCtrlPoints;
    if (m_vertices.size() == 2) {
        KtGeLinearEnt3dImp segment;
        segment.set(pts[m_vertices[0]], pts[m_vertices[1]], true, true);
        return IsInLineSeg(segment, point);
    }
    if (m_vertices.size() == 3) {
        const std::vector<int> &face = m_faces.empty() ? m_vertices : m_faces[0].first;
        const KtGePoint3d &p0 = pts[m_vertices[0]];
        const KtGeVector3d normal =
                m_faces.empty()
                        ? unit((p0 - pts[m_vertices[1]]).crossProduct(p0 - pts[m_vertices[2]]))
                        : m_faces[0].second;
        if (std::fabs((point - p0).dotProduct(normal)) > m_tol)
            return false;
        const int k = static_cast<int>(face.size());
        for (int i = 0; i < k; ++i)
            if (outsideEdge(pts[face[i]], pts[face[(i + 1) % k]], normal, m_centre, point))
                return false;
        return true;
    }
    if (!IsInInclusiveBox(point))
        return false;
    for (const Face &face : m_faces)
        if ((point - pts[face.first[0]]).dotProduct(face.second) > kAngleEps)
            return false;
    return true;
}

bool KtHULLBOX3d::IsInLineSeg(const KtGeLinearEnt3dImp &line, const KtGePoint3d &point) const
{
    if (!line.isOn(point, KtGeContext::gTol))
        return false;
    const double along = (point - line.endPoint()).dotProduct(point - line.startPoint());
    return along < 0.0 || std::fabs(along) <= kAngleEps;
}

void KtHULLBOX3d::MakeDistToHullbox(const KtGePoint3d &point, DIST_TO_HULLBOX3D &result,
                                    const KtGeTol &tol) const
{
    result.farDist = DBL_MAX;
    result.nearDist = DBL_MAX;
    result.inside = false;
    if (m_pCtrlPoints == nullptr)
        return;
    const KtArray<KtGePoint3d> &pts = *m_pCtrlPoints;
    const double pointTol = tol.pointTol();
    if (m_faces.empty()) {
        if (m_vertices.size() == 1) {
            result.farDist = result.nearDist = point.distanceTo(pts[m_vertices[0]]);
        } else if (m_vertices.size() == 2) {
            if (IsInHull3d(point)) {
                result.inside = true;
                result.farDist = result.nearDist = 0.0;
                return;
            }
            const double d0 = point.distanceTo(pts[m_vertices[0]]);
            const double d1 = point.distanceTo(pts[m_vertices[1]]);
            if (std::fabs(d0 - d1) <= pointTol) {
                result.farDist = result.nearDist = d0;
            } else {
                result.farDist = std::max(d0, d1);
                result.nearDist = std::min(d0, d1);
            }
        }
        return;
    }
    if (IsInHull3d(point)) {
        result.inside = true;
        result.farDist = result.nearDist = 0.0;
        return;
    }
    // Far starts below every candidate so the greatest one is kept.
    double farDist = -1.0;
    auto nearCandidate = [&](double c) {
        if (c < result.nearDist - pointTol)
            result.nearDist = c;
    };
    auto farCandidate = [&](double c) {
        if (farDist < 0.0 || c > farDist + pointTol)
            farDist = c;
    };
    for (const Face &face : m_faces) {
        const std::vector<int> &verts = face.first;
        if (verts.empty())
            continue;
        KtGePoint3d foot;
        if ((point - pts[verts[0]]).dotProduct(face.second) > kAngleEps
            && ProjectPntIsInSidePlane(point, foot, verts, face.second, tol)) {
            nearCandidate(point.distanceTo(foot));
            for (int v : verts)
                farCandidate(point.distanceTo(pts[v]));
            continue;
        }
        const size_t k = verts.size();
        for (size_t i = 0; i < k; ++i) {
            const KtGePoint3d &a = pts[verts[i]];
            nearCandidate(segmentDistance(a, pts[verts[(i + 1) % k]], point));
            farCandidate(point.distanceTo(a));
        }
    }
    if (farDist >= 0.0)
        result.farDist = farDist;
}

bool KtHULLBOX3d::ProjectPntIsInSidePlane(const KtGePoint3d &point, KtGePoint3d &foot,
                                          const std::vector<int> &face, const KtGeVector3d &normal,
                                          const KtGeTol &) const
{
    if (face.size() < 3 || m_pCtrlPoints == nullptr)
        return false;
    const KtArray<KtGePoint3d> &pts = *m_pCtrlPoints;
    KtGeVector3d faceNormal = normal;
    const KtGePoint3d &first = pts[face[0]];
    const double towards = faceNormal.dotProduct(unit(first - point));
    if (towards < 0.0 || std::fabs(towards) <= kAngleEps)
        faceNormal = -faceNormal;
    foot = point + faceNormal * (first - point).dotProduct(faceNormal);
    KtGePoint3d mean;
    GetCenterPoint(face, mean);
    bool turned = false;
    const size_t k = face.size();
    for (size_t i = 0; i < k; ++i) {
        const KtGePoint3d &a = pts[face[i]];
        const KtGePoint3d &b = pts[face[(i + 1) % k]];
        KtGeVector3d edgeNormal = unit(unit(b - a).crossProduct(faceNormal));
        if (!turned) {
            const double d = edgeNormal.dotProduct(unit(mean - a));
            if (d > 0.0 || std::fabs(d) <= kAngleEps) {
                // Once one edge had to be turned the face normal is turned with it, and the
                // remaining edge normals come out of the cross product already outward.
                edgeNormal = -edgeNormal;
                faceNormal = -faceNormal;
                turned = true;
            }
        }
        if (unit(foot - a).dotProduct(edgeNormal) > kAngleEps)
            return false;
    }
    return true;
}

bool KtHULLBOX3d::GetCenterPoint(const std::vector<int> &indices, KtGePoint3d &centre) const
{
    if (indices.empty() || m_pCtrlPoints == nullptr)
        return false;
    double x = 0, y = 0, z = 0;
    int used = 0;
    for (int i : indices) {
        if (i < 0 || i >= m_pCtrlPoints->length())
            continue;
        const KtGePoint3d &p = (*m_pCtrlPoints)[i];
        x += p.x;
        y += p.y;
        z += p.z;
        ++used;
    }
    if (used == 0)
        return false;
    centre.set(x / used, y / used, z / used);
    return true;
}

void KtHULLBOX3d::MakeLine(KtGeLinearEnt3dImp &line) const
{
    if (m_pCtrlPoints == nullptr || m_pCtrlPoints->isEmpty())
        return;
    line.set(m_pCtrlPoints->first(), m_pCtrlPoints->last() - m_pCtrlPoints->first(), false, false);
}

bool KtHULLBOX3d::IsSameEdge(const Edge &e1, const Edge &e2)
{
    if (e1 == e2)
        return true;
    if (e1.first == e2.second)
        return e2.first == e1.second;
    return false;
}

bool KtHULLBOX3d::HasSameEdge(const std::vector<Edge> &edges, const Edge &e)
{
    for (const Edge &edge : edges)
        if (edge == e || (edge.first == e.second && edge.second == e.first))
            return true;
    return false;
}

bool KtHULLBOX3d::HasSamePoint(const std::vector<int> &indices, int i)
{
    return std::find(indices.begin(), indices.end(), i) != indices.end();
}
