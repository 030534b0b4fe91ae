// One level of the nested clip boundaries of a world draw, and the reactors that hand the runs
// it keeps on to the level below.
#pragma once

#include "KtArray.h"
#include "KtGeMatrix3d.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "PvGiClip.h"
#include "PvGiSpatialFilter.h"
#include "PvGraphicsExport.h"
#include "PvVector.h"

class KtGiEdgeData;
class KtGiFaceData;
class KtGiVertexData;
class PvGiWorldDrawImpl;

/// One pushed clip boundary. A primitive is clipped by the top level first; what survives goes
/// on to the parent level, and the bottom level maps it back into world coordinates and draws
/// it through the world draw's proc and out stages.
class PVGRAPHICS_EXPORT PvGiClipStack
{
public:
    /// The polygons of the list forms, each closed (last point equal to the first).
    using Polygons = PvVector<KtArray<KtGePoint3d>>;

    /// Results of the text-extent test.
    enum { kPartly = 0, kInside = 1, kOutside = 2 };

    explicit PvGiClipStack(PvGiClipStack *parent);
    ~PvGiClipStack();
    PvGiClipStack(const PvGiClipStack &) = delete;
    PvGiClipStack &operator=(const PvGiClipStack &) = delete;

    /// Sets the boundary (two points: the rectangle they span) and the planes; false, nothing
    /// changed, for a boundary of one point.
    bool setClip(const KtArray<KtGePoint2d> &points, bool backClip, double backZ, bool frontClip,
                 double frontZ);

    /// Clips a polyline and draws what is left through worldDraw's polylineProc; a run keeps
    /// baseMarker + the index of the input segment its first vertex came from, or baseMarker
    /// when that is negative.
    void clipPolyline(PvGiWorldDrawImpl *worldDraw, int count, const KtGePoint3d *points,
                      const KtGeVector3d *normal, const KtGeVector3d *extrusion, int baseMarker);
    /// kPartly, kInside or kOutside for the figure through the points, over every level below;
    /// draws nothing.
    int clipTextExtent(int count, const KtGePoint3d *points, const KtGeVector3d *normal,
                       const KtGeVector3d *extrusion, int baseMarker);
    /// Draws the part of the filled polygon inside every level through polygonOut.
    void clip2DPolygon(PvGiWorldDrawImpl *worldDraw, int count, const KtGePoint3d *points);
    /// Appends the parts inside every level, in world coordinates, to polygons.
    void clip2DPolygon(int count, const KtGePoint3d *points, Polygons &polygons);
    /// Like clip2DPolygon, drawing through polygonProc with normal, extrusion and solid true; a
    /// thickness is cut against the planes as a polyline's is.
    void clip3DPolygon(PvGiWorldDrawImpl *worldDraw, int count, const KtGePoint3d *points,
                       const KtGeVector3d *normal, const KtGeVector3d *extrusion);
    /// Appends to pieces the parts of the polygon (in this level's clip space) inside this
    /// level's loop and between its planes, each closed, in the same space.
    void clipSimplePolygon(int count, const KtGePoint3d *points, Polygons &pieces);
    /// Replaces the world polygons of the list by their parts inside every level.
    void clip2DPolygons(Polygons &polygons);
    /// Clips every visible face of the shell, less its hole loops, and sends the pieces on, as
    /// one shell of the same face colours, layers, markers and normals, through worldDraw's
    /// shellProc. A face with an index outside the vertices is left out.
    void clipShell(PvGiWorldDrawImpl *worldDraw, int vertexCount, const KtGePoint3d *points,
                   int faceListSize, const int *faceList, const KtGiEdgeData *edgeData,
                   const KtGiFaceData *faceData, const KtGiVertexData *vertexData);

    PvGiClipStack *parent() const { return m_pParent; }

    PvGiClip::Environment &environment() { return m_environment; }

    const KtGeMatrix3d &toClip() const { return m_toClip; }

    const KtGeMatrix3d &fromClip() const { return m_fromClip; }

    const KtGeMatrix3d &entry() const { return m_entry; }

    void setToClip(const KtGeMatrix3d &matrix) { m_toClip = matrix; }

    void setFromClip(const KtGeMatrix3d &matrix) { m_fromClip = matrix; }

    void setEntry(const KtGeMatrix3d &matrix) { m_entry = matrix; }

    const PvGiSpatialFilter &filter() const { return m_filter; }

    bool isRectangle() const { return m_rectangle; }

    /// The run being collected by this level's reactors.
    KtArray<KtGePoint3d> &scratch() { return m_scratch; }

private:
    enum class Box { kInside, kOutside, kPartly };

    /// points through entry into q, and how the box of q, and of q moved by the world
    /// extrusion when given, lies against the filter.
    Box enter(int count, const KtGePoint3d *points, KtArray<KtGePoint3d> &q,
              const KtGeVector3d *extrusion = nullptr) const;
    /// The pieces of q inside this level, or q itself when it lies wholly inside a rectangle.
    void polygonPieces(const KtArray<KtGePoint3d> &q, Box box, Polygons &pieces);
    /// Thickness against the planes: false when it lies wholly outside them; else the part
    /// kept as parameters h (start) and l (end) along the extrusion.
    bool thicknessRange(const KtArray<KtGePoint3d> &q, const KtGeVector3d &extrusion, double &h,
                        double &l) const;

    PvGiClipStack *m_pParent;
    PvGiClip::Environment m_environment;
    KtGeMatrix3d m_toClip;
    KtGeMatrix3d m_fromClip;
    KtGeMatrix3d m_entry;
    PvGiSpatialFilter m_filter;
    bool m_rectangle = false;
    KtArray<KtGePoint3d> m_scratch{0, 8};
};

/// Collects the runs of one level into the level's scratch array, keeping the segment of each
/// run's first vertex when markers are kept; end hands a run on.
class PVGRAPHICS_EXPORT PvGiRunClipReactor : public PvGiBaseClipReactor
{
public:
    void addVertex(const KtGePoint3d &p, int segment) override;
    using PvGiBaseClipReactor::addVertex;

protected:
    PvGiRunClipReactor(PvGiClipStack *level, const KtGeVector3d *normal,
                       const KtGeVector3d *extrusion, int baseMarker);
    /// The run's marker: the base marker plus the run's first segment, or the base marker
    /// when it is negative.
    int runMarker() const;
    /// Empties the run for the next one.
    void clearRun();
    /// From now on every vertex is collected with z set to baseZ.
    void moveZ(double baseZ);

    PvGiClipStack *m_pLevel;
    KtArray<KtGePoint3d> *m_pRun;
    const KtGeVector3d *m_pNormal;
    const KtGeVector3d *m_pExtrusion;
    int m_firstSegment = -1;
    int m_baseMarker;
    bool m_moveZ = false;
    double m_baseZ = 0.0;
};

/// Hands each run, with its marker, to the parent level's clipPolyline, or at the bottom draws
/// it through the world draw's polylineProc.
class PVGRAPHICS_EXPORT PvGiPolylineClipReactor : public PvGiRunClipReactor
{
public:
    PvGiPolylineClipReactor(PvGiClipStack *level, const KtGeVector3d *normal,
                            const KtGeVector3d *extrusion, int baseMarker,
                            PvGiWorldDrawImpl *worldDraw);

    void end() override;

protected:
    PvGiWorldDrawImpl *m_pWorldDraw;
};

/// A polyline reactor that lifts every vertex by the part of the thickness below the back plane.
class PVGRAPHICS_EXPORT PvGiPolylineClipReactorMoveZ : public PvGiPolylineClipReactor
{
public:
    PvGiPolylineClipReactorMoveZ(PvGiClipStack *level, const KtGeVector3d *normal,
                                 const KtGeVector3d *extrusion, int baseMarker,
                                 PvGiWorldDrawImpl *worldDraw, double baseZ);
};

/// The combined classification of the runs of a text extent handed to lower levels: -1 while
/// nothing was reported, else kPartly, kInside or kOutside.
class PVGRAPHICS_EXPORT PvGiTextExtentClipHelper
{
public:
    virtual ~PvGiTextExtentClipHelper();

    int m_result = -1;
};

/// Hands each run of a text extent to the parent level's clipTextExtent and combines the
/// answers in the helper.
class PVGRAPHICS_EXPORT PvGiTextClipReactor : public PvGiRunClipReactor
{
public:
    PvGiTextClipReactor(PvGiClipStack *level, const KtGeVector3d *normal,
                        const KtGeVector3d *extrusion, int baseMarker,
                        PvGiTextExtentClipHelper *helper);

    void end() override;

protected:
    PvGiTextExtentClipHelper *m_pHelper;
};

/// A text reactor that lifts every vertex by the part of the thickness below the back plane.
class PVGRAPHICS_EXPORT PvGiTextClipReactorMoveZ : public PvGiTextClipReactor
{
public:
    PvGiTextClipReactorMoveZ(PvGiClipStack *level, const KtGeVector3d *normal,
                             const KtGeVector3d *extrusion, int baseMarker,
                             PvGiTextExtentClipHelper *helper, double baseZ);
};
