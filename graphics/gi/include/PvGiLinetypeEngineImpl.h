// The linetype engine of the world draw: divides geometry by a complex linetype, keeping a
// scratch buffer of points that only grows and the shapes drawn along linetypes for reuse.
#pragma once

#include "KtArray.h"
#include "KtDbObjectId.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "PvDoDisplayRecord.h"
#include "PvGraphicsExport.h"

#include <map>
#include <vector>

class KtDbLinetypeTableRecord;
class KtGeCircArc3d;
class KtGeCompositeCurve3d;
class KtGeCurve3d;
class KtGeLineSeg3d;
class KtGeMatrix3d;
class KtGeVector3d;
class KtGiLinetypeApplierImpl;
class PvDoDisplayObject;
class PvGiPlineDataWithLtype;
class PvGiWorldDrawImpl;

/// The key of a shape drawn once and copied along linetypes: its shape-file style, number,
/// text height and the thickness in force. Sizes and thicknesses within 1e-10 are equal.
struct PVGRAPHICS_EXPORT PvPatternInfo
{
    KtDbObjectId style;
    int shapeNumber = 0;
    double size = 0.0;
    double thickness = 0.0;

    bool operator<(const PvPatternInfo &other) const;
};

/// Draws a piece of geometry with a linetype, sending the dashes back into the world draw's
/// line pipeline with the world draw's linetype trait cleared, so that nothing is divided
/// twice. Each form answers true when the pattern was applied and false when there was no
/// linetype record or the pattern was declined, in which case the caller draws the geometry
/// plainly. A curve not bounded at both ends is declined the same way. Not reentrant.
class PVGRAPHICS_EXPORT PvGiLinetypeEngineImpl
{
public:
    /// 200 zeroed points of scratch.
    PvGiLinetypeEngineImpl();
    virtual ~PvGiLinetypeEngineImpl();
    PvGiLinetypeEngineImpl(const PvGiLinetypeEngineImpl &) = delete;
    PvGiLinetypeEngineImpl &operator=(const PvGiLinetypeEngineImpl &) = delete;

    // By linetype id: the record is opened for read for the call.
    virtual bool tessellate(bool first, bool fit, int count, const KtGePoint3d *points,
                            PvGiWorldDrawImpl *sink, KtDbObjectId linetypeId, double scale,
                            const KtGeVector3d *normal);
    virtual bool tessellate(const KtGeLineSeg3d &segment, const KtGeMatrix3d &matrix,
                            double startWidth, double endWidth, PvGiWorldDrawImpl *sink,
                            KtDbObjectId linetypeId, double scale);
    virtual bool tessellate(const KtGeCircArc3d &arc, const KtGeMatrix3d &matrix, double startWidth,
                            double endWidth, PvGiWorldDrawImpl *sink, KtDbObjectId linetypeId,
                            double scale, double unused);
    virtual bool tessellate(const KtGeCurve3d &curve, const KtGeVector3d *normal, double width,
                            PvGiWorldDrawImpl *sink, KtDbObjectId linetypeId, double scale);

    // By linetype record; the record may be closed, it stays in memory while its database
    // lives.

    /// The points as one curve: the pattern runs on across vertices. fit stretches it to a
    /// whole number of repetitions (circles and ellipses).
    virtual bool tessellate(bool first, bool fit, int count, const KtGePoint3d *points,
                            PvGiWorldDrawImpl *sink, const KtDbLinetypeTableRecord *record,
                            double scale, const KtGeVector3d *normal);
    /// Dashes become outlines whose width runs from startWidth to endWidth; the normal is the
    /// matrix's Z axis.
    virtual bool tessellate(const KtGeLineSeg3d &segment, const KtGeMatrix3d &matrix,
                            double startWidth, double endWidth, PvGiWorldDrawImpl *sink,
                            const KtDbLinetypeTableRecord *record, double scale);
    /// As the segment form; widths above the arc's diameter are limited to it.
    virtual bool tessellate(const KtGeCircArc3d &arc, const KtGeMatrix3d &matrix, double startWidth,
                            double endWidth, PvGiWorldDrawImpl *sink,
                            const KtDbLinetypeTableRecord *record, double scale, double unused);
    /// Dashes of width (0: thin) along curve.
    virtual bool tessellate(const KtGeCurve3d &curve, const KtGeVector3d *normal, double width,
                            PvGiWorldDrawImpl *sink, const KtDbLinetypeTableRecord *record,
                            double scale);

    /// The composite as one curve, each sub-curve with its own width.
    bool tessellate(const KtGeCompositeCurve3d &composite, const KtGeVector3d *normal,
                    PvGiWorldDrawImpl *sink, const KtArray<double> &widths,
                    const KtDbLinetypeTableRecord *record, double scale, double unused);
    /// The curves joined into one composite, each with its own width.
    bool tessellate(const KtArray<KtGeCurve3d *> &curves, const KtGeVector3d *normal,
                    PvGiWorldDrawImpl *sink, const KtArray<double> &widths,
                    const KtDbLinetypeTableRecord *record, double scale, double unused);
    /// The points of a 2D polyline whose linetype runs on across its vertices; data tells how
    /// many points each segment added and its sub-entity marker, which every dash and dot of
    /// the segment carries. Records running past the points start at the last point.
    bool tessellate(const PvGiPlineDataWithLtype *data, int count, const KtGePoint3d *points,
                    PvGiWorldDrawImpl *sink, const KtDbLinetypeTableRecord *record, double scale,
                    const KtGeVector3d *normal);

    /// The pattern walker, made on first use.
    KtGiLinetypeApplierImpl *getLineTypeApplier();

    /// The scratch buffer with room for at least count points: a smaller buffer is dropped,
    /// points and all, for count + 100 zeroed points.
    KtGePoint3d *getPointChain(int count);

    int bufferCapacity() const { return static_cast<int>(m_points.size()); }

    /// Scratch of the texts and shapes along a linetype: the curve's derivatives at an element,
    /// and the points a shape's record hands over before they are placed. Kept here, with the
    /// world draw, rather than for the whole process: a block of the process held by a static
    /// of this library would be lost, not freed, when the library is unloaded.
    KtArray<KtGeVector3d> &derivativeScratch() { return m_derivatives; }

    std::vector<PvGrPoint3d> &recordPointScratch() { return m_recordPoints; }

    /// Drops the shapes kept for reuse; the view calls it when it drops its display objects.
    void clearBuffer();

    /// The shapes drawn along linetypes, each drawn once at the origin; owned.
    std::map<PvPatternInfo, PvDoDisplayObject *> &patternCache() { return m_patternCache; }

private:
    std::vector<KtGePoint3d> m_points;
    KtArray<KtGeVector3d> m_derivatives{2};
    std::vector<PvGrPoint3d> m_recordPoints;
    std::map<PvPatternInfo, PvDoDisplayObject *> m_patternCache;
    KtGiLinetypeApplierImpl *m_pApplier = nullptr;
};
