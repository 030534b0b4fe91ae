// The scan lines of pattern hatches and the pool of them that the pattern engines share.
#pragma once

#include "KtArray.h"
#include "KtGePoint2d.h"
#include "PvGiHatchRegenEngine.h"
#include "PvGraphicsExport.h"

/// One hatch line: the parameters where it crosses the boundary, in ascending order once
/// sorted; the pairs (0, 1), (2, 3) ... are the spans inside.
class PVGRAPHICS_EXPORT PvGiInstance : public KtArray<double>
{
public:
    PvGiInstance() = default;
    virtual ~PvGiInstance();
    PvGiInstance(const PvGiInstance &) = default;
    PvGiInstance &operator=(const PvGiInstance &) = default;

    /// Removes count parameters from index on; what lies outside the array is ignored.
    virtual void Remove(int index, int count);

    int cursor = 0;          ///< the span being drawn
    KtGePoint2d linePoint;   ///< a point of the line
    double lineOffset = 0.0; ///< the line point along the family's normal
    double baseParam = 0.0;  ///< the line point along the family's direction
    bool sorted = true;      ///< the parameters are known to be in order
};

/// Regenerates pattern hatches line by line. The lines of one hatch come from a pool shared by
/// all such engines, which the world draw gives back when it goes away.
class PVGRAPHICS_EXPORT PvGiPatternHatchRegenEngine : public PvGiHatchRegenEngine
{
public:
    PvGiPatternHatchRegenEngine(const double &deviation, short kind, double elevation,
                                KtDbHatch *hatch, PvGiWorldDrawImpl *worldDraw);
    ~PvGiPatternHatchRegenEngine() override;

    /// The shared pool (allocated with new[]), or null, and its size.
    static PvGiInstance *ms_pInstances;
    static int ms_nInstances;
    /// The largest pool allocated ahead of need.
    static int ms_maxAllowPreAllocInstance;
};
