// Outlines and joints of wide polyline segments, the prism face list and the flushing of thin
// segments. Everything works in the polyline's own 2D coordinates, z being its elevation.
#pragma once

#include "KtArray.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "PvGraphicsExport.h"

#include <cstdint>

class KtDb2dPolyline;
class KtDb2dVertex;
class KtDbLinetypeTableRecord;
class KtGeCircArc2d;
class KtGeLineSeg2d;
class KtGePoint2d;
class PvGiLinetypeEngineImpl;
class PvGiPolyline;
class PvGiWorldDrawImpl;

namespace PVGI_PLINE_HELPER {

/// The offset of sample i from the centre line of a wide curve: added for one edge and
/// subtracted for the other.
class PVGRAPHICS_EXPORT PvGiWidthEvaluator
{
public:
    virtual ~PvGiWidthEvaluator();
    virtual KtGeVector3d halfWidthAt(int index) const = 0;
};

/// The width of a wide arc, interpolated linearly over the sample index, along the radius.
class PVGRAPHICS_EXPORT PvGiArcWidthEval : public PvGiWidthEvaluator
{
public:
    /// samples are read, not owned, and must outlive the evaluator.
    PvGiArcWidthEval(double startWidth, double endWidth, double radius,
                     const KtArray<KtGePoint3d> &samples, const KtGePoint3d &center);

    /// (start ratio + index * ratio step) * (sample index - centre).
    KtGeVector3d halfWidthAt(int index) const override;

    double startRatio() const { return m_startRatio; }

    double ratioStep() const { return m_ratioStep; }

private:
    double m_startRatio;
    double m_ratioStep;
    const KtArray<KtGePoint3d> &m_samples;
    KtGePoint3d m_center;
};

/// The linetype arguments of a polyline handed to the linetype flush.
struct CPlineLineTypeData
{
    const KtGeVector3d *normal = nullptr;                    ///< may be null
    const KtDbLinetypeTableRecord *linetypeRecord = nullptr; ///< may be null
    double linetypeScale = 1.0;
};

/// The outline of a straight segment: [0] start - n*ws/2, [1] start + n*ws/2,
/// [2] end + n*we/2, [3] end - n*we/2, n the unit normal to its left. The array is left as it
/// was when neither width is greater than 0.
PVGRAPHICS_EXPORT void getPlineSegmentPoints(const KtGeLineSeg2d &segment, double startWidth,
                                             double endWidth, double elevation,
                                             KtArray<KtGePoint3d> &points);
/// Whether q lies between a and b along x, or along y when their x coordinates agree.
PVGRAPHICS_EXPORT bool isPointOnSegment(const KtGePoint3d &a, const KtGePoint3d &b,
                                        const KtGePoint2d &q);

/// Builds the outline of line segment lineIndex and cuts its end along the start radius of the
/// arc segment arcIndex; true when it was cut.
PVGRAPHICS_EXPORT bool jointLineWithArc(const PvGiPolyline &polyline, std::uint32_t lineIndex,
                                        std::uint32_t arcIndex, KtArray<KtGePoint3d> &points);
/// Builds the outline of segment index and mitres its end with segment nextIndex; true when
/// the mitre was applied (points [2] and [3] are then the left and right joint points).
PVGRAPHICS_EXPORT bool jointLineWithLine(const PvGiPolyline &polyline, std::uint32_t index,
                                         std::uint32_t nextIndex, KtArray<KtGePoint3d> &points);
/// The start of line segment lineIndex cut along the end radius of arc, the arc segment
/// arcIndex: the right and left points that replace the line outline's [0] and [1].
PVGRAPHICS_EXPORT bool jointArcWithLine(const PvGiPolyline &polyline, const KtGeCircArc2d &arc,
                                        std::uint32_t arcIndex, std::uint32_t lineIndex,
                                        KtGePoint3d &right, KtGePoint3d &left);

// The same joints over the vertices of a 2D polyline; widths come from the start vertex of
// each segment unless the polyline has a constant width.
PVGRAPHICS_EXPORT bool jointLineWithArc(const PvGiPolyline &polyline, const KtDb2dVertex *lineStart,
                                        const KtDb2dVertex *lineEnd, const KtDb2dVertex *arcStart,
                                        const KtDb2dVertex *arcEnd,
                                        const KtDb2dPolyline *polyline2d,
                                        KtArray<KtGePoint3d> &points);
PVGRAPHICS_EXPORT bool jointLineWithLine(const PvGiPolyline &polyline, const KtDb2dVertex *start,
                                         const KtDb2dVertex *end, const KtDb2dVertex *nextStart,
                                         const KtDb2dVertex *nextEnd,
                                         const KtDb2dPolyline *polyline2d,
                                         KtArray<KtGePoint3d> &points);
PVGRAPHICS_EXPORT bool jointArcWithLine(const PvGiPolyline &polyline, const KtGeCircArc2d &arc,
                                        const KtDb2dVertex *arcStart, const KtDb2dVertex *lineStart,
                                        const KtDb2dVertex *lineEnd,
                                        const KtDb2dPolyline *polyline2d, KtGePoint3d &right,
                                        KtGePoint3d &left);

/// Turns n samples into the closed ring of 2n points: the outer edge in sample order, then the
/// inner edge backwards.
PVGRAPHICS_EXPORT void extendWidth(KtArray<KtGePoint3d> &points, const PvGiWidthEvaluator &width);
/// The face list of a prism over vertexCount points, the second half lying over the first:
/// both caps and one side per edge, 7 * vertexCount / 2 + 2 integers.
PVGRAPHICS_EXPORT void buildSolid(int vertexCount, KtArray<int> &faces);

/// Draws the thin points through the world draw's polyline stage, pair by pair with oneByOne,
/// and empties them.
PVGRAPHICS_EXPORT void flushThinLineSegs(PvGiWorldDrawImpl *worldDraw, KtArray<KtGePoint3d> &points,
                                         const KtGeVector3d *normal, const KtGeVector3d *extrusion,
                                         bool oneByOne, std::int64_t marker);
/// Draws the points through the linetype engine, pair by pair with oneByOne, and empties them;
/// points the engine declines are drawn plainly. Fewer than two points, no world draw or no
/// linetype record leave the points as they are.
PVGRAPHICS_EXPORT void fushLineSegsLineType(PvGiWorldDrawImpl *worldDraw,
                                            KtArray<KtGePoint3d> &points,
                                            PvGiLinetypeEngineImpl *engine,
                                            const CPlineLineTypeData &data, double width,
                                            bool oneByOne);

} // namespace PVGI_PLINE_HELPER
