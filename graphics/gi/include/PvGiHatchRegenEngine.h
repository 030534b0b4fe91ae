// The common part of the hatch engines: boundary loops sampled into point loops in the hatch
// plane, their round trip through the clip boundary, and the helper that picks an engine.
#pragma once

#include "KtGePoint2d.h"
#include "KtGeVector2d.h"
#include "PvGraphicsExport.h"
#include "PvVector.h"

class KtDbHatch;
class KtDbHatchImp;
class KtGeCurve2d;
class KtGeExtents2d;
class KtGeExtents3d;
class KtGeMatrix3d;
class KtGePolyline2dWithBulge;
class KtGeVector3d;
class PvGiWorldDrawImpl;

namespace AUXI_HATCH {

/// One loop sampled into points.
using PvGiPointLoop = PvVector<KtGePoint2d>;

/// The sampled loops of one kind; owns them. The current loop is the one started last, or none.
class PVGRAPHICS_EXPORT PvGiPolyCache
{
public:
    PvGiPolyCache() = default;
    virtual ~PvGiPolyCache();
    PvGiPolyCache(const PvGiPolyCache &) = delete;
    PvGiPolyCache &operator=(const PvGiPolyCache &) = delete;

    /// Appends an empty loop and makes it current; 0.
    int StartNewPoly();
    /// Sets the last point of the current loop to its first when the two lie closer than
    /// tolerance and the loop has two points or more.
    void MakeClosed(double tolerance);
    /// Frees every loop; none is current.
    void Clear();
    /// Frees the last loop; the loop before it (or none) becomes current.
    void RemoveLast();

    int count() const { return m_polys.length(); }

    bool isEmpty() const { return m_polys.isEmpty(); }

    PvGiPointLoop &poly(int i) const { return *m_polys[i]; }

    /// The current loop, or null.
    PvGiPointLoop *current() const { return m_pCurrent; }

    /// The last loop, or null.
    PvGiPointLoop *last() const
    {
        return m_polys.isEmpty() ? nullptr : m_polys[m_polys.length() - 1];
    }

private:
    PvVector<PvGiPointLoop *> m_polys;
    PvGiPointLoop *m_pCurrent = nullptr;
};

/// v turned a quarter turn counter-clockwise.
PVGRAPHICS_EXPORT KtGeVector2d TurnLeft(const KtGeVector2d &v);
/// The same on x and y, z kept; the second vector is not read.
PVGRAPHICS_EXPORT KtGeVector3d TurnLeft(const KtGeVector3d &v, const KtGeVector3d &unused);
/// Appends at most count points of source from first on (not past its end) to destination; -1
/// for an empty source, else 0.
PVGRAPHICS_EXPORT int Copy(PvGiPointLoop &destination, const PvGiPointLoop &source, int first,
                           int count);
/// Appends next to loop when it continues loop, or when one of its ends meets an end of loop,
/// turning loop, next or both round first so that next continues loop. False, both unchanged,
/// when next meets no end of loop.
PVGRAPHICS_EXPORT bool JoinLoop(PvGiPointLoop &loop, PvGiPointLoop &next);
/// The smallest and largest projection of the box's four corners on direction.
PVGRAPHICS_EXPORT void GetMinMax(const KtGeExtents2d &box, const KtGeVector2d &direction,
                                 double &minimum, double &maximum);
/// The same with the x and y of the box and of direction only.
PVGRAPHICS_EXPORT void GetMinMax(const KtGeExtents3d &box, const KtGeVector3d &direction,
                                 double &minimum, double &maximum);

} // namespace AUXI_HATCH

/// One boundary edge handed to an engine: a 2D curve (line segment, circular or elliptical arc,
/// NURBS curve) or, when isPolyline is set, a whole bulged polyline loop. Not owned.
struct HatchEdge
{
    const void *edge = nullptr;
    bool isPolyline = false;

    const KtGeCurve2d *curve() const
    {
        return isPolyline ? nullptr : static_cast<const KtGeCurve2d *>(edge);
    }

    const KtGePolyline2dWithBulge *polyline() const
    {
        return isPolyline ? static_cast<const KtGePolyline2dWithBulge *>(edge) : nullptr;
    }
};

/// Regenerates one hatch into the world draw: the engine's LinearizePath samples each boundary
/// loop into its caches, Generate draws. Every point lies in the hatch plane (the normal's plane
/// at the hatch's elevation). An engine lives for one regeneration of one hatch.
class PVGRAPHICS_EXPORT PvGiHatchRegenEngine
{
public:
    /// The most segments one hatch may emit.
    static int g_nMaxHatch;
    /// The segments emitted so far; every engine starts it at 0.
    static int g_nTotalNumberOfLines;

    /// Neither the hatch nor the world draw is owned. kind is kept and not consulted.
    PvGiHatchRegenEngine(const double &deviation, short kind, double elevation, KtDbHatch *hatch,
                         PvGiWorldDrawImpl *worldDraw);
    virtual ~PvGiHatchRegenEngine();
    PvGiHatchRegenEngine(const PvGiHatchRegenEngine &) = delete;
    PvGiHatchRegenEngine &operator=(const PvGiHatchRegenEngine &) = delete;

    /// Empties both caches, sets the box to (1e38, 1e38) / (-1e38, -1e38) and stops tracking.
    virtual void Clear();
    /// Appends the edge's points to the cache's current loop; 0 here.
    virtual int AddCurve(HatchEdge &edge, AUXI_HATCH::PvGiPolyCache *cache);
    /// Samples the hatch's loop of that index into a cache; 0 here.
    virtual int LinearizePath(int loop);
    /// Sample points of a boundary curve: arcs as the world draw counts an elliptical arc of
    /// their angles and major radius, a NURBS curve over its parameter range, anything else 2.
    virtual int GetNumSampleOfCurve(const KtGeCurve2d *curve);
    /// Draws the hatch from the caches; 0 here.
    virtual int Generate();
    /// Cuts both caches by the world draw's clip boundary, if there is one; true.
    virtual bool xclipBoundary();

    virtual PvGiWorldDrawImpl *getWorldDraw() { return m_pWorldDraw; }

    /// Appends the loop to the cache's current loop, ending on its first vertex; arcs of bulged
    /// segments go through AddCurve. -1 for a polyline without vertices, else 0.
    int SamplePolylineEdge(const KtGePolyline2dWithBulge &polyline,
                           AUXI_HATCH::PvGiPolyCache *cache);
    /// Appends point to the cache's current loop (which must exist), growing the box while
    /// tracking; 0.
    int AddVertex(const KtGePoint2d &point, AUXI_HATCH::PvGiPolyCache *cache);

    AUXI_HATCH::PvGiPolyCache &loopCache() { return m_loops; }

    AUXI_HATCH::PvGiPolyCache &textBoxCache() { return m_textBoxes; }

    const KtGePoint2d &extentsMin() const { return m_extMin; }

    const KtGePoint2d &extentsMax() const { return m_extMax; }

    void setExtentsTracking(bool on) { m_trackExtents = on; }

    /// Set while a loop leaves a gap (see the engines).
    bool gapFlag() const { return m_gap; }

    double deviation() const { return m_deviation; }

    double elevation() const { return m_elevation; }

    KtDbHatch *hatch() const { return m_pHatch; }

protected:
    /// Loop type flags as the engines read them.
    static constexpr int kLoopExternal = 0x01;
    static constexpr int kLoopPolyline = 0x02;
    static constexpr int kLoopTextbox = 0x08;
    static constexpr int kLoopOutermost = 0x10;
    static constexpr int kLoopNotClosed = 0x20;

    /// The hatch's loops and pattern as the engines read them.
    KtDbHatchImp *hatchImp() const;
    /// The engines' LinearizePath: -1 without a loop of that index or when cacheForLoop leaves
    /// it out; 0 for a loop the hatch style leaves out. Otherwise a new loop of the chosen cache
    /// takes the loop's bulged polyline or every edge (an open edge loop setting the gap flag),
    /// is closed to 1e-6 and handed to finishLoop; AddCurve's result. A loop without polyline or
    /// edges stays empty and is not closed (0), as is one whose polyline AddCurve fails.
    int linearizeLoop(int loop);
    /// The engines' AddCurve begins here: false without a cache, else a loop is started in it
    /// when none is current and the answer is whether the edge holds a curve or polyline.
    bool startEdge(const HatchEdge &edge, AUXI_HATCH::PvGiPolyCache *cache);
    /// The cache the loop of those flags goes into, or null to leave it out; loops with the
    /// text box flag go into the text boxes here.
    virtual AUXI_HATCH::PvGiPolyCache *cacheForLoop(int loop, int flags);
    /// Called on the cache once a loop was sampled into it and closed; nothing here.
    virtual void finishLoop(AUXI_HATCH::PvGiPolyCache &cache);
    /// The world draw's model-to-world transform times the plane-to-world of the hatch normal.
    KtGeMatrix3d planeToWorld() const;
    /// Samples the curve into count points appended through AddVertex.
    void appendCurveSamples(const KtGeCurve2d &curve, int count, AUXI_HATCH::PvGiPolyCache *cache);

    bool m_gap = false;
    KtDbHatch *m_pHatch;
    PvGiWorldDrawImpl *m_pWorldDraw;
    double m_elevation;
    double m_deviation;
    double m_onLineOffset = 1e-6;
    AUXI_HATCH::PvGiPolyCache m_loops;
    AUXI_HATCH::PvGiPolyCache m_textBoxes;
    KtGePoint2d m_extMin{1e20, 1e20};
    KtGePoint2d m_extMax{-1e20, -1e20};
    bool m_trackExtents = false;
    short m_kind;

private:
    void clipCache(AUXI_HATCH::PvGiPolyCache &cache, const KtGeMatrix3d &toWorld,
                   const KtGeMatrix3d &fromWorld);
    void growExtents(const KtGePoint2d &point);
};

/// Regenerates a hatch through the engine its fill asks for. Holds neither pointer.
class PVGRAPHICS_EXPORT PvGiHatchHelper
{
public:
    PvGiHatchHelper(KtDbHatch *hatch, PvGiWorldDrawImpl *worldDraw)
        : m_pHatch(hatch), m_pWorldDraw(worldDraw)
    {}

    virtual ~PvGiHatchHelper();
    PvGiHatchHelper(const PvGiHatchHelper &) = delete;
    PvGiHatchHelper &operator=(const PvGiHatchHelper &) = delete;

    /// Nonzero when the hatch was regenerated; 0 without a hatch or world draw, on a layer
    /// frozen in the current view, for a hatch without loops or when the engine fails.
    virtual int hatchGenerate();

private:
    KtDbHatch *m_pHatch;
    PvGiWorldDrawImpl *m_pWorldDraw;
};
