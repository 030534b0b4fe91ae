/*
 * Stands in for a display: an entity draws into a recorder, which maps the geometry through the
 * current model transform and appends it to a log the test reads afterwards. One template holds
 * the transform stack, the log and the traits, and two thin classes put it on the world and the
 * viewport draw base. An entity sets its traits and pushes its transforms before it draws, because
 * both are sampled at the moment a primitive arrives. Primitives that are not recorded are
 * accepted without a trace, and the log grows over successive draws until the test clears it.
 */
#pragma once

// World and viewport draws for the tests of the point, trace and solid: they record polylines,
// polygons, circles, shells and extents in world coordinates (the pushed model transforms
// applied) and the fill type the entity chose.

#include "KtGeMatrix3d.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "KtGiContext.h"
#include "KtGiDummyViewport.h"
#include "KtGiEdgeData.h"
#include "KtGiSubEntityTraitsBase.h"
#include "KtGiViewportDrawBase.h"
#include "KtGiWorldDrawBase.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

/// What one draw recorded.
struct PvPlanarDrawLog
{
    struct Circle
    {
        KtGePoint3d center;
        double radius;
    };

    // The recorder fills this by position, so the order of the fields must match its initializer
    // list.
    struct Shell
    {
        std::vector<KtGePoint3d> vertices;
        // The face list as it was passed: each face is a vertex count followed by that many vertex
        // indices.
        std::vector<int> faces;
        std::vector<std::int64_t> markers;  ///< per edge, when edge data came
        std::vector<int> visibility;        ///< per edge, when visibilities came
        KtGiFillType fill = kKtGiFillNever; ///< the traits' fill type when the shell came
    };

    std::vector<std::vector<KtGePoint3d>> polylines;
    std::vector<std::vector<KtGePoint3d>> polygons;
    std::vector<Circle> circles;
    std::vector<Shell> shells;
    std::vector<KtGePoint3d> extents;
    // Pushes and pops are counted separately, so a test can compare them to see whether the entity
    // balanced its transforms.
    int pushes = 0;
    int pops = 0;
};

/// The common draw and geometry of both recorders, on top of the world or viewport draw base.
template <class Base> class PvPlanarRecorder : public Base
{
public:
    // Mutable because the drawing methods are const and still have to record.
    mutable PvPlanarDrawLog log;
    // Set this before drawing to have the entity see another regeneration type.
    KtGiRegenType regen = kKtGiStandardDisplay;
    // Handed out by reference from a const method, so whatever the entity sets stays here, also
    // for the next draw, until it is set again.
    mutable KtGiSubEntityTraitsBase traits;
    KtGiContextBase drawContext;

    KtGiRegenType regenType() const override { return regen; }

    bool regenAbort() const override { return false; }

    KtGiSubEntityTraits &subEntityTraits() const override { return traits; }

    // The caller gets a geometry it can push transforms on, which needs a non-const object; it is
    // this recorder, so everything lands in the same log.
    KtGiGeometry *rawGeometry() const override { return const_cast<PvPlanarRecorder *>(this); }

    bool isDragging() const override { return false; }

    double deviation(KtGiDeviationType, const KtGePoint3d &) const override { return 0.0; }

    std::uint32_t numberOfIsolines() const override { return 4; }

    KtGiContext *context() override { return &drawContext; }

    void getModelToWorldTransform(KtGeMatrix3d &transform) const override { transform = top(); }

    void getWorldToModelTransform(KtGeMatrix3d &transform) const override
    {
        // The current transform must be invertible for this to have a meaning, so a test should
        // not push a scale of 0.
        transform = top().inverse();
    }

    bool pushModelTransform(const KtGeVector3d &normal) override
    {
        // Goes through the matrix overload, so such a push is counted once and needs one pop.
        return pushModelTransform(KtGeMatrix3d::planeToWorld(normal));
    }

    bool pushModelTransform(const KtGeMatrix3d &transform) override
    {
        ++log.pushes;
        // Each entry holds the full product down to the world, with the newest transform applied
        // to a point first. After a move by 10 along x and then a scale of 2, the point (1,0,0)
        // becomes (2,0,0) and then (12,0,0).
        m_stack.push_back(top() * transform);
        return false;
    }

    bool popModelTransform() override
    {
        // Counted even when the stack is empty, so a surplus pop shows in the log while the stack
        // itself is left alone.
        ++log.pops;
        if (!m_stack.empty())
            m_stack.pop_back();
        return false;
    }

    bool circle(const KtGePoint3d &center, double radius, const KtGeVector3d &) const override
    {
        // The radius is scaled by the length the transform gives the x axis vector, which a move
        // does not affect: radius 3 under a uniform scale of 2 is logged as 6. The normal is not
        // logged.
        log.circles.push_back({top() * center, radius * (top() * KtGeVector3d::kXAxis).length()});
        return false;
    }

    // Circles through three points are not logged; a test that counts circles sees only those
    // given by center and radius.
    bool circle(const KtGePoint3d &, const KtGePoint3d &, const KtGePoint3d &) const override
    {
        return false;
    }

    bool circularArc(const KtGePoint3d &, double, const KtGeVector3d &, const KtGeVector3d &,
                     double, KtGiArcType) const override
    {
        return false;
    }

    bool circularArc(const KtGePoint3d &, const KtGePoint3d &, const KtGePoint3d &,
                     KtGiArcType) const override
    {
        return false;
    }

    bool polyline(std::uint32_t count, const KtGePoint3d *points, const KtGeVector3d *,
                  std::int64_t) const override
    {
        // An entry is added for each call, even one with no points, so the number of entries
        // equals the number of calls.
        log.polylines.push_back(mapped(count, points));
        return false;
    }

    bool polygon(std::uint32_t count, const KtGePoint3d *points) const override
    {
        log.polygons.push_back(mapped(count, points));
        return false;
    }

    bool mesh(std::uint32_t, std::uint32_t, const KtGePoint3d *, const KtGiEdgeData *,
              const KtGiFaceData *, const KtGiVertexData *, bool) const override
    {
        return false;
    }

    bool shell(std::uint32_t count, const KtGePoint3d *vertices, std::uint32_t faceCount,
               const int *faces, const KtGiEdgeData *edges, const KtGiFaceData *,
               const KtGiVertexData *, const resbuf *, bool) const override
    {
        // The fill type is copied now, since the entity may change its traits before the next
        // shell.
        PvPlanarDrawLog::Shell shell{mapped(count, vertices),
                                     std::vector<int>(faces, faces + faceCount),
                                     {},
                                     {},
                                     traits.fillType()};
        // Edge data comes without a length, so the number of edges is worked out from the face
        // list. The argument faceCount is the length of that list, not a number of faces. For
        // {4,0,1,2,3,-3,4,5,6} it is 9; the index goes 0, 5, 9 and the edges add up to 4 + 3 = 7.
        // An edge shared by two faces counts twice.
        size_t edgeCount = 0;
        for (std::uint32_t i = 0; i < faceCount;) {
            // A count may be negative, which marks a hole, and its size is still the number of
            // edges.
            const std::uint32_t size = static_cast<std::uint32_t>(std::abs(faces[i]));
            edgeCount += size;
            i += size + 1;
        }
        // Markers and visibilities are each optional; an empty vector in the log means none came.
        // When present, each array must hold one value per counted edge.
        if (edges && edges->selectionMarkers())
            shell.markers.assign(edges->selectionMarkers(), edges->selectionMarkers() + edgeCount);
        if (edges && edges->visibility())
            shell.visibility.assign(edges->visibility(), edges->visibility() + edgeCount);
        log.shells.push_back(shell);
        return false;
    }

    bool text(const KtGePoint3d &, const KtGeVector3d &, const KtGeVector3d &, double, double,
              double, const wchar_t *) const override
    {
        return false;
    }

    bool text(const KtGePoint3d &, const KtGeVector3d &, const KtGeVector3d &, const wchar_t *, int,
              bool, const KtGiTextStyle &) const override
    {
        return false;
    }

    bool xline(const KtGePoint3d &, const KtGePoint3d &) const override { return false; }

    bool ray(const KtGePoint3d &, const KtGePoint3d &) const override { return false; }

    bool pline(const KtDbPolyline &, std::uint32_t, std::uint32_t) const override { return false; }

    bool draw(KtGiDrawable *) const override { return false; }

    bool pushClipBoundary(KtGiClipBoundary *) override { return false; }

    void popClipBoundary() override {}

private:
    // With nothing pushed this is the identity, so model and world coordinates agree.
    KtGeMatrix3d top() const { return m_stack.empty() ? KtGeMatrix3d() : m_stack.back(); }

    std::vector<KtGePoint3d> mapped(std::uint32_t count, const KtGePoint3d *points) const
    {
        // Copies the points, so the log stays valid after the entity frees its own array.
        std::vector<KtGePoint3d> out;
        for (std::uint32_t i = 0; i < count; ++i)
            out.push_back(top() * points[i]);
        return out;
    }

    std::vector<KtGeMatrix3d> m_stack;
};

class PvPlanarWorldDraw : public PvPlanarRecorder<KtGiWorldDrawBase>
{
public:
    void setExtents(const KtGePoint3d *extents) const override
    {
        // Reads exactly two points and stores them as passed, without the model transform. A later
        // call replaces the earlier pair, so only the last extents remain.
        log.extents.assign(extents, extents + 2);
    }
};

class PvPlanarViewportDraw : public PvPlanarRecorder<KtGiViewportDrawBase>
{
public:
    // Mutable so that the const accessor can hand it out by non-const reference; it lives as long
    // as the recorder.
    mutable KtGiDummyViewport view;

    KtGiViewport &viewport() const override { return view; }

    std::uint32_t sequenceNumber() const override { return 0; }

    bool isValidId(std::uint64_t) const override { return true; }

    // A null id: the draw belongs to no viewport object of a database.
    KtDbObjectId viewportObjectId() const override { return KtDbObjectId(); }

    // Geometry given in eye or display coordinates is not logged, here and in the methods below,
    // so the log holds only what came through the model space calls.
    bool polylineEye(std::uint32_t, const KtGePoint3d *) const override { return false; }

    bool polygonEye(std::uint32_t, const KtGePoint3d *) const override { return false; }

    bool polylineDc(std::uint32_t, const KtGePoint3d *) const override { return false; }

    bool polygonDc(std::uint32_t, const KtGePoint3d *) const override { return false; }

    bool rasterImageDc(const KtGePoint3d &, const KtGeVector3d &, const KtGeVector3d &,
                       const KtGeMatrix2d &, KtDbObjectId, KtGiImageOrg, std::uint32_t,
                       std::uint32_t, short, bool, ImageSource, const KtGeVector3d &, KtGiImageOrg,
                       const KtGeMatrix2d &, std::uint32_t, std::uint32_t) const override
    {
        return false;
    }

    bool ownerDrawDc(int, int, int, int, int, const OwnerDraw *) const override { return false; }
};
