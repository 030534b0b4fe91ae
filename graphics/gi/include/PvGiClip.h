// The clip loop of one clip boundary and its environment: polylines cut against a closed loop in
// the XY plane of the boundary's clip space and between an optional back and front plane.
#pragma once

#include "KtArray.h"
#include "KtGeExtents2d.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGeTol.h"
#include "KtGeVector2d.h"
#include "KtGeVector3d.h"
#include "PvGraphicsExport.h"

#include <memory>
#include <vector>

namespace GEBSP {
class PvGeBspTree;
}

namespace PvGiClip {

class Environment;
class Loop;

/// One element of a loop's ring; point is not owned.
struct Vertex
{
    Vertex *next = nullptr;
    const KtGePoint2d *point = nullptr;
};

/// Receives every crossing of a ray with a loop: t along the ray, u the edge index plus the
/// parameter along that edge, v the edge's start vertex.
class PVGRAPHICS_EXPORT Intersections
{
public:
    virtual ~Intersections();
    virtual void addIntersection(double t, double u, const Vertex *v) = 0;
};

/// Receives the runs of connected vertices that survive a clip.
class PVGRAPHICS_EXPORT Reactor
{
public:
    virtual ~Reactor();
    /// Appends p to the current run; segment is the index of the input segment p came from.
    virtual void addVertex(const KtGePoint3d &p, int segment) = 0;
    /// The current run is complete.
    virtual void end() = 0;
    /// The 3D form with (p.x, p.y, 0) and segment -1.
    virtual void addVertex(const KtGePoint2d &p);
    /// Does nothing.
    virtual void addHole(const Loop &loop);
};

/// A closed ring of vertices over points it does not own, and the partition tree of its edges
/// once a polyline was clipped against it.
class PVGRAPHICS_EXPORT Loop
{
public:
    Loop();
    ~Loop();
    Loop(Loop &&other) noexcept;
    Loop &operator=(Loop &&other) noexcept;
    Loop(const Loop &) = delete;
    Loop &operator=(const Loop &) = delete;

    /// A ring of count vertices over points: 3D points (24-byte stride) when bit 0 of flags is
    /// set, else 2D points. A count equal to the present one changes nothing.
    void set(unsigned int count, const void *points, int flags);
    /// A ring over count points given by address.
    void setRing(unsigned int count, const KtGePoint2d *const *points);
    /// Relinks the elements into a ring.
    void build_list();
    /// True when the loop runs clockwise (positive winding sum).
    bool calcOrientation() const;
    /// The same points in reverse order.
    Loop inverse() const;
    /// Minimum and maximum of the points; an empty loop gives the empty box.
    void calcExtents(KtGeExtents2d &extents) const;

    unsigned int count() const { return static_cast<unsigned int>(m_vertices.size()); }

    const Vertex *first() const { return m_vertices.empty() ? nullptr : &m_vertices.front(); }

    /// The point of vertex i.
    const KtGePoint2d &point(unsigned int i) const { return *m_vertices[i].point; }

    /// Reports the crossings of origin + t·dir, t in range (tMin, tMax), with count edges of the
    /// ring starting at first to sink.
    void intersections(const Environment &environment, const KtGePoint2d &origin,
                       const KtGeVector2d &dir, double tMin, double tMax, unsigned int count,
                       const Vertex *first, Intersections &sink) const;
    /// Whether p lies inside the loop (an odd number of crossings of a ray from p).
    bool inside(Environment &environment, const KtGePoint2d &p) const;
    bool inside(Environment &environment, const KtGePoint2d &p, unsigned int count,
                const Vertex *first) const;
    /// Clips a polyline given in the loop's clip space and hands the runs inside to reactor:
    /// 0 partly inside, 1 wholly inside, 2 nothing inside. With planes, segments are also cut
    /// at the environment's back and front plane; a caller that cuts a thickness against the
    /// planes itself leaves them out. A single point is always tested against the planes.
    int clipPolyline(const Environment &environment, unsigned int count, const KtGePoint3d *points,
                     Reactor &reactor, bool planes = true);
    /// Clips p + t·v, t in [t0, t1], against the planes (and a rectangle's sides): -1 nothing
    /// is left, -2 the narrowed range is the answer, else the number of loop crossings gathered
    /// into the environment's crossings.
    int intersectSegment(Environment &environment, const KtGePoint3d &p, const KtGeVector3d &v,
                         double &t0, double &t1) const;

private:
    bool buildTree();

    std::vector<Vertex> m_vertices;
    std::unique_ptr<GEBSP::PvGeBspTree> m_tree;
};

/// One clip boundary: its loop (clockwise) and back and front Z in its clip space.
class PVGRAPHICS_EXPORT Environment : public Intersections
{
public:
    Environment();
    ~Environment() override;
    Environment(const Environment &) = delete;
    Environment &operator=(const Environment &) = delete;

    /// Sets the boundary and the two Z bounds (-DBL_MAX and +DBL_MAX for none). Two points
    /// stand for the rectangle they span. False, nothing changed, for a single point.
    bool setBoundary(const KtArray<KtGePoint2d> &points, double backZ, double frontZ);
    /// The same for count points.
    bool setBoundary(unsigned int count, const KtGePoint2d *points, double backZ, double frontZ);

    /// Inserts t into the crossings in ascending order.
    void addIntersection(double t, double u, const Vertex *v) override;
    /// One bound of a parametric clip of p + t·d, t in [tMin, tMax] (see the source).
    static bool orthoClip(double p, double d, double bound, double &tMin, double &tMax,
                          bool lessSide);

    /// Whether p (in clip space) lies inside the loop and strictly between the planes.
    bool contains(const KtGePoint3d &p);

    const KtArray<KtGePoint2d> &boundary() const { return m_boundary; }

    bool isRectangle() const { return m_boundary.length() == 2; }

    double backZ() const { return m_backZ; }

    double frontZ() const { return m_frontZ; }

    bool hasBackPlane() const;
    bool hasFrontPlane() const;

    const KtGeExtents2d &extents() const { return m_extents; }

    const KtGeVector2d &extentsSize() const { return m_extentsSize; }

    const KtGeTol &tolerance() const { return m_tolerance; }

    Loop &clipLoop() { return m_clipLoop; }

    const Loop &clipLoop() const { return m_clipLoop; }

    const Loop &reverseLoop() const { return m_reverseLoop; }

    KtArray<double> &crossings() { return m_crossings; }

    const KtArray<double> &crossings() const { return m_crossings; }

private:
    KtArray<KtGePoint2d> m_boundary{0, 8};
    KtGePoint2d m_corners[2];
    double m_backZ = -1.7976931348623157e308;
    double m_frontZ = 1.7976931348623157e308;
    KtGeExtents2d m_extents{KtGePoint2d(0, 0), KtGePoint2d(0, 0)};
    KtGeVector2d m_extentsSize{1.0, 1.0};
    KtGeTol m_tolerance;
    Loop m_clipLoop;
    Loop m_reverseLoop;
    KtArray<double> m_crossings{0, 8};
};

/// a.x·b.y − a.y·b.x.
PVGRAPHICS_EXPORT double crossProduct(const KtGeVector2d &a, const KtGeVector2d &b);
/// With a and b ordered (false when equal): true when c and d both lie, or both do not lie,
/// strictly between them.
PVGRAPHICS_EXPORT bool BetweenAngles(double a, double b, double c, double d);
/// Acceptance of an edge crossing at t: true when it is not at tMax.
PVGRAPHICS_EXPORT bool CheckStEdStatus(const Environment &environment, const KtGePoint2d &origin,
                                       const KtGeVector2d &dir, double tMin, double tMax,
                                       const KtGePoint2d &previous, const Vertex *vertex, double t,
                                       double u);

} // namespace PvGiClip

/// The common base of the reactors of the clip stack.
class PVGRAPHICS_EXPORT PvGiBaseClipReactor : public PvGiClip::Reactor
{
public:
    ~PvGiBaseClipReactor() override;
};
