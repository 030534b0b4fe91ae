// The display-side world geometry, which the graphics module implements.
#pragma once

#include "KtGiWorldGeometry.h"

class TavoGiWorldDraw;

/// Polylines and hatches drawn by the graphics module itself; entities use these when their
/// world draw is a TavoGiWorldDraw.
class PVDATABASE_EXPORT TavoGiWorldGeometry : public KtGiWorldGeometry
{
    KTRX_DECLARE_CLASS(TavoGiWorldGeometry)
public:
    ~TavoGiWorldGeometry() override;

    /// segmentCount 0 draws every segment from fromIndex on.
    virtual bool pline2d(KtDb2dPolyline *polyline, TavoGiWorldDraw *worldDraw,
                         std::uint32_t fromIndex, std::uint32_t segmentCount) const = 0;
    virtual bool pline3d(KtDb3dPolyline *polyline, TavoGiWorldDraw *worldDraw,
                         std::uint32_t fromIndex, std::uint32_t segmentCount) const = 0;
    virtual bool plinelw(KtDbPolyline *polyline, TavoGiWorldDraw *worldDraw,
                         std::uint32_t fromIndex, std::uint32_t segmentCount) const = 0;
    virtual bool drawHatch(KtDbHatch *hatch, TavoGiWorldDraw *worldDraw) const = 0;
};
