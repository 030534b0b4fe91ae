// The linetype engine of the world draw: divides geometry by a complex linetype, keeping a
// scratch buffer of points that only grows.
#pragma once

#include "KtDbObjectId.h"
#include "KtGePoint3d.h"
#include "PvGraphicsExport.h"

#include <vector>

class KtDbLinetypeTableRecord;
class KtGeCircArc3d;
class KtGeCurve3d;
class KtGeLineSeg3d;
class KtGeMatrix3d;
class KtGeVector3d;
class PvGiWorldDrawImpl;

/// Draws a piece of geometry with a linetype, sending the dashes back into the world draw's
/// line pipeline. Each form answers true when the pattern was applied and false when there was
/// no linetype record or the pattern was declined, in which case the caller draws the geometry
/// plainly. The dividing itself comes with the pattern applier; until then every form declines.
class PVGRAPHICS_EXPORT PvGiLinetypeEngineImpl
{
public:
    /// 200 zeroed points of scratch.
    PvGiLinetypeEngineImpl();
    virtual ~PvGiLinetypeEngineImpl();
    PvGiLinetypeEngineImpl(const PvGiLinetypeEngineImpl &) = delete;
    PvGiLinetypeEngineImpl &operator=(const PvGiLinetypeEngineImpl &) = delete;

    // By linetype id.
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
    virtual bool tessellate(bool first, bool fit, int count, const KtGePoint3d *points,
                            PvGiWorldDrawImpl *sink, const KtDbLinetypeTableRecord *record,
                            double scale, const KtGeVector3d *normal);
    virtual bool tessellate(const KtGeLineSeg3d &segment, const KtGeMatrix3d &matrix,
                            double startWidth, double endWidth, PvGiWorldDrawImpl *sink,
                            const KtDbLinetypeTableRecord *record, double scale);
    virtual bool tessellate(const KtGeCircArc3d &arc, const KtGeMatrix3d &matrix, double startWidth,
                            double endWidth, PvGiWorldDrawImpl *sink,
                            const KtDbLinetypeTableRecord *record, double scale, double unused);
    virtual bool tessellate(const KtGeCurve3d &curve, const KtGeVector3d *normal, double width,
                            PvGiWorldDrawImpl *sink, const KtDbLinetypeTableRecord *record,
                            double scale);

    /// The scratch buffer with room for at least count points: a smaller buffer is dropped,
    /// points and all, for count + 100 zeroed points.
    KtGePoint3d *getPointChain(int count);

    int bufferCapacity() const { return static_cast<int>(m_points.size()); }

    /// Drops the shapes kept for reuse; the view calls it when it drops its display objects.
    void clearBuffer();

private:
    std::vector<KtGePoint3d> m_points;
};
