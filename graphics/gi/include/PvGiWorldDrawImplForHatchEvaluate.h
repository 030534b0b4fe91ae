// The world draw that hands a pattern hatch's segments back to the hatch.
#pragma once

#include "KtGeMatrix3d.h"
#include "PvGiContextImpl.h"
#include "PvGraphicsExport.h"

class KtDbHatch;

/// A world draw into which a hatch evaluates its pattern: every segment the pattern engine
/// draws is stored with the hatch, in the hatch plane, instead of becoming a display record.
class PVGRAPHICS_EXPORT PvGiWorldDrawImplForHatchEvaluate : public PvGiWorldDrawImpl
{
public:
    PvGiWorldDrawImplForHatchEvaluate() = default;
    ~PvGiWorldDrawImplForHatchEvaluate() override;

    /// With a hatch set, the first two points become one segment of the hatch (their x and y
    /// in the hatch plane); nothing without one.
    void polylineOut(int count, const KtGePoint3d *points) override;

    /// false: the segments go to the hatch.
    bool drawsRecordsOnly() const override { return false; }

    /// The hatch the segments go to (not owned); null keeps the one set.
    virtual void setHatchObj(KtDbHatch *hatch);

    KtDbHatch *hatchObj() const { return m_pHatch; }

private:
    KtDbHatch *m_pHatch = nullptr;
    KtGeMatrix3d m_worldToPlane;
};
