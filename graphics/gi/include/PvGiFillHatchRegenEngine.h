// The engine of solid and gradient fills: closed loops less the text boxes, in one fill record.
#pragma once

#include "PvGiHatchRegenEngine.h"

class KtCmColor;

/// Regenerates a solid-filled hatch (a gradient too): the loops the hatch style keeps become
/// closed point loops, the rectangular text-box loops are cut out of them, and the result goes
/// to the world draw's hatchOut as one fill record with the gradient's description.
class PVGRAPHICS_EXPORT PvGiFillHatchRegenEngine : public PvGiHatchRegenEngine
{
public:
    PvGiFillHatchRegenEngine(const double &deviation, short kind, double elevation,
                             KtDbHatch *hatch, PvGiWorldDrawImpl *worldDraw);
    ~PvGiFillHatchRegenEngine() override;

    /// Joins the edge's samples to the loop built so far: continued, turned round to meet an
    /// end, or bridged by a straight segment (setting the gap flag). -1 when the edge gives no
    /// point, else 0 (or SamplePolylineEdge's result for a first polyline edge).
    int AddCurve(HatchEdge &edge, AUXI_HATCH::PvGiPolyCache *cache) override;
    /// -1 for a loop left out by its type flags (or an index outside the hatch's loops), 0 for
    /// one left out by the hatch style, else the last AddCurve's result. Loops of 3 points or
    /// fewer are dropped.
    int LinearizePath(int loop) override;
    /// Hands the loops to the world draw's hatchOut; -1 without a hatch, else 0.
    int Generate() override;

protected:
    /// Null for an open loop not derived from objects and for a duplicate; the text boxes for a
    /// text box of four line edges (null when it is an island of text), else the loops.
    AUXI_HATCH::PvGiPolyCache *cacheForLoop(int loop, int flags) override;
    /// Drops a loop of 3 points or fewer; ends one whose ends lie further apart than the
    /// deviation on its first point.
    void finishLoop(AUXI_HATCH::PvGiPolyCache &cache) override;
};

/// Readers of a hatch's gradient.
namespace PvGiFuncForHatchRegen {

/// kind: 1 for a gradient, else 0 for a solid fill, else -1; unchanged for a null hatch.
PVGRAPHICS_EXPORT void get_IsGra(const KtDbHatch *hatch, int &kind);
/// Replaces *colors (freed with delete[] when set) by a new array of copies of the hatch's
/// gradient colours, and *count by their number. False for a null hatch, colors or count, when
/// the hatch has no gradient colours (count 0, *colors null).
PVGRAPHICS_EXPORT bool get_trueClrStream(const KtDbHatch *hatch, KtCmColor **colors, int *count);

} // namespace PvGiFuncForHatchRegen
