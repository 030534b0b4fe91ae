// One reading interface over lightweight and 2D polylines, with its two adapters.
#pragma once

#include "KtDbPolyline.h"
#include "KtGeMatrix3d.h"
#include "KtGeVector3d.h"
#include "KtRxObject.h"
#include "PvGraphicsExport.h"

#include <cstdint>

class KtDb2dPolyline;
class KtDb2dVertex;
class KtDbCurve;
class KtDbObjectIterator;
class KtGeCircArc2d;
class KtGeCircArc3d;
class KtGeLineSeg2d;
class KtGeLineSeg3d;
class KtGePoint2d;
class KtGePoint3d;

/// What the wide-polyline regeneration reads of a polyline. Segment i runs from vertex i to
/// vertex i + 1; on a closed polyline the last one runs back to vertex 0. 2D geometry is in the
/// polyline's own plane, 3D geometry in world coordinates. An index beyond the last vertex never
/// fails: segType answers kEmpty, getBulgeAt 0, getWidthsAt the default widths, and the other
/// getters leave their output as it was.
class PVGRAPHICS_EXPORT PvGiPolyline : public KtRxObject
{
    KTRX_DECLARE_CLASS(PvGiPolyline)
public:
    ~PvGiPolyline() override;

    virtual std::uint32_t numVerts() const = 0;
    virtual bool isClosed() const = 0;
    virtual KtGeVector3d normal() const = 0;
    virtual double thickness() const = 0;
    /// The width every segment shares, 0 when the widths vary.
    virtual double getConstantWidth() const = 0;
    /// True when some vertex has a start or end width outside ±1e-10.
    virtual bool hasWidth() const = 0;
    /// True when the linetype runs on across vertices.
    virtual bool hasPlinegen() const = 0;
    virtual double elevation() const = 0;
    virtual KtDbPolyline::SegType segType(std::uint32_t index) const = 0;
    virtual void getLineSegAt(std::uint32_t index, KtGeLineSeg2d &segment) const = 0;
    virtual void getLineSegAt(std::uint32_t index, KtGeLineSeg3d &segment) const = 0;
    /// The end points of the line segment at index, as getLineSegAt gives them, without making
    /// a segment object (a regeneration asks for every segment of every polyline).
    virtual void getLineSegPointsAt(std::uint32_t index, KtGePoint2d &start,
                                    KtGePoint2d &end) const;
    virtual void getArcSegAt(std::uint32_t index, KtGeCircArc2d &arc) const = 0;
    virtual void getArcSegAt(std::uint32_t index, KtGeCircArc3d &arc) const = 0;
    virtual void getPointAt(std::uint32_t index, KtGePoint2d &point) const = 0;
    /// The bulge of the segment that starts at the vertex.
    virtual double getBulgeAt(std::uint32_t index) const = 0;
    /// The widths of the segment that starts at the vertex.
    virtual void getWidthsAt(std::uint32_t index, double &startWidth, double &endWidth) const = 0;
    /// The lightweight or 2D polyline read; not owned.
    virtual KtDbCurve *getDbPolyline() const = 0;
};

namespace PVGI_PLINE_HELPER {

/// Forwards every question to a lightweight polyline, which the caller keeps open for read.
class PVGRAPHICS_EXPORT PvGiPolylineImpl : public PvGiPolyline
{
    KTRX_DECLARE_CLASS(PvGiPolylineImpl)
public:
    /// Reads an empty lightweight polyline of its own, freed with the adapter; so does a null
    /// polyline given. A clone of such an adapter must not outlive it.
    PvGiPolylineImpl();
    explicit PvGiPolylineImpl(KtDbPolyline *polyline);
    explicit PvGiPolylineImpl(const KtDbPolyline *polyline);
    ~PvGiPolylineImpl() override;
    PvGiPolylineImpl(const PvGiPolylineImpl &) = delete;
    PvGiPolylineImpl &operator=(const PvGiPolylineImpl &) = delete;

    /// A new adapter on the heap over the same polyline; the caller deletes it.
    PvGiPolylineImpl *clone() const override;

    void addRef() {}

    void release() {}

    std::uint32_t numVerts() const override;
    bool isClosed() const override;
    KtGeVector3d normal() const override;
    double thickness() const override;
    /// 0 as well when the polyline has per-vertex widths.
    double getConstantWidth() const override;
    bool hasWidth() const override;
    bool hasPlinegen() const override;
    double elevation() const override;
    KtDbPolyline::SegType segType(std::uint32_t index) const override;
    void getLineSegAt(std::uint32_t index, KtGeLineSeg2d &segment) const override;
    void getLineSegAt(std::uint32_t index, KtGeLineSeg3d &segment) const override;
    void getLineSegPointsAt(std::uint32_t index, KtGePoint2d &start,
                            KtGePoint2d &end) const override;
    void getArcSegAt(std::uint32_t index, KtGeCircArc2d &arc) const override;
    void getArcSegAt(std::uint32_t index, KtGeCircArc3d &arc) const override;
    void getPointAt(std::uint32_t index, KtGePoint2d &point) const override;
    /// World coordinates.
    void getPointAt(std::uint32_t index, KtGePoint3d &point) const;
    double getBulgeAt(std::uint32_t index) const override;
    void getWidthsAt(std::uint32_t index, double &startWidth, double &endWidth) const override;
    KtDbCurve *getDbPolyline() const override;
    /// 1.0 when some segment has a bulge, else 0.0.
    double hasBulges() const;

private:
    const KtDbPolyline *m_pPolyline = nullptr;
    // Only the polyline a default-constructed adapter made for itself.
    KtDbPolyline *m_pOwned = nullptr;
};

/// Answers by walking the vertex entities of a 2D polyline, which the caller keeps open for read.
/// Erased vertices and spline control vertices are passed over, so a spline-fit polyline reads as
/// its fit vertices; a vertex that cannot be opened (open for write elsewhere, or
/// of another class) ends the walk, and the polyline then reads as the vertices before it.
class PVGRAPHICS_EXPORT PvGi2dPolylineImpl : public PvGiPolyline
{
    KTRX_DECLARE_CLASS(PvGi2dPolylineImpl)
public:
    /// Reads an empty 2D polyline of its own, freed with the adapter; so does a null polyline
    /// given. A clone of such an adapter must not outlive it.
    PvGi2dPolylineImpl();
    explicit PvGi2dPolylineImpl(KtDb2dPolyline *polyline);
    explicit PvGi2dPolylineImpl(const KtDb2dPolyline *polyline);
    ~PvGi2dPolylineImpl() override;
    PvGi2dPolylineImpl(const PvGi2dPolylineImpl &) = delete;
    PvGi2dPolylineImpl &operator=(const PvGi2dPolylineImpl &) = delete;

    /// A new adapter on the heap over the same polyline; the caller deletes it.
    PvGi2dPolylineImpl *clone() const override;

    void addRef() {}

    void release() {}

    std::uint32_t numVerts() const override;
    bool isClosed() const override;
    KtGeVector3d normal() const override;
    double thickness() const override;
    /// −1 for a polyline without vertices.
    double getConstantWidth() const override;
    bool hasWidth() const override;
    bool hasPlinegen() const override;
    double elevation() const override;
    KtDbPolyline::SegType segType(std::uint32_t index) const override;
    void getLineSegAt(std::uint32_t index, KtGeLineSeg2d &segment) const override;
    void getLineSegAt(std::uint32_t index, KtGeLineSeg3d &segment) const override;
    /// A straight segment gives the arc through its ends and its midpoint.
    void getArcSegAt(std::uint32_t index, KtGeCircArc2d &arc) const override;
    void getArcSegAt(std::uint32_t index, KtGeCircArc3d &arc) const override;
    void getPointAt(std::uint32_t index, KtGePoint2d &point) const override;
    /// World coordinates.
    void getPointAt(std::uint32_t index, KtGePoint3d &point) const;
    double getBulgeAt(std::uint32_t index) const override;
    void getWidthsAt(std::uint32_t index, double &startWidth, double &endWidth) const override;
    KtDbCurve *getDbPolyline() const override;
    /// 1.0 when some vertex has a bulge, else 0.0.
    double hasBulges() const;

private:
    // Start and end of segment index and its bulge, as the walk found them.
    struct Segment;
    Segment readSegment(std::uint32_t index) const;

    const KtDb2dPolyline *m_pPolyline = nullptr;
    // Only the polyline a default-constructed adapter made for itself.
    KtDb2dPolyline *m_pOwned = nullptr;
};

/// The runtime-class factories: adapters over empty polylines of their own.
KtRxObject *makePvGiPolylineImpl();
KtRxObject *makePvGi2dPolylineImpl();

/// kArc (1) when the vertex's bulge lies outside ±1e-10, else kLine (0).
PVGRAPHICS_EXPORT int SegType(const KtDb2dVertex *vertex);
/// The segment from a's (x, y) to b's; unchanged when a pointer is null.
PVGRAPHICS_EXPORT void GetLineSeg(const KtDb2dVertex *a, const KtDb2dVertex *b,
                                  const KtDb2dPolyline *polyline, KtGeLineSeg2d &segment);
/// The arc from a to b with a's bulge, zero-radius at a when the two coincide; unchanged for a
/// straight segment or a null pointer.
PVGRAPHICS_EXPORT void GetArcSeg(const KtDb2dVertex *a, const KtDb2dVertex *b,
                                 const KtDb2dPolyline *polyline, KtGeCircArc2d &arc);
/// As above, lifted to the polyline's elevation and plane in world coordinates; unchanged when
/// the 2D arc cannot be built.
PVGRAPHICS_EXPORT void GetArcSeg(const KtDb2dVertex *a, const KtDb2dVertex *b,
                                 const KtDb2dPolyline *polyline, KtGeCircArc3d &arc);
/// Shifts the window of three vertices one on (window[2] null until found), steps the iterator
/// past spline control vertices, wrapping to the first vertex, while counter < limit + 2, and
/// puts the vertex found into window[2]. Vertices of a resident polyline are opened for read:
/// the one leaving window[0] and the skipped ones are closed here, the caller closes those left
/// in the window at the end. 0 when a vertex was found without wrapping, 1 when the iterator
/// wrapped (found or not), 2 when the loop ran out without wrapping.
PVGRAPHICS_EXPORT int StepIterator(KtDbObjectIterator *iterator, KtDb2dVertex *window[3],
                                   std::uint32_t &counter, std::uint32_t limit);

} // namespace PVGI_PLINE_HELPER

/// Scales by the three factors of scale about point.
PVGRAPHICS_EXPORT KtGeMatrix3d pvgiScaleMatrix(const KtGeVector3d &scale, const KtGePoint3d &point);
