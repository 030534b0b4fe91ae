// The engine of the world draw that draws geometry with complex linetypes.
#pragma once

#include "KtGePoint3d.h"
#include "PvGraphicsExport.h"

#include <vector>

/// Draws pieces of geometry with complex linetypes for one world draw, which holds it. It keeps
/// a scratch buffer of points that only grows.
class PVGRAPHICS_EXPORT PvGiLinetypeEngineImpl
{
public:
    /// 200 zeroed points of scratch.
    PvGiLinetypeEngineImpl();
    ~PvGiLinetypeEngineImpl();
    PvGiLinetypeEngineImpl(const PvGiLinetypeEngineImpl &) = delete;
    PvGiLinetypeEngineImpl &operator=(const PvGiLinetypeEngineImpl &) = delete;

    /// The scratch buffer with room for at least count points: a smaller buffer is dropped,
    /// points and all, for count + 100 zeroed points.
    KtGePoint3d *getPointChain(int count);

    int bufferCapacity() const { return static_cast<int>(m_points.size()); }

    /// Drops the shapes kept for reuse; the view calls it when it drops its display objects.
    void clearBuffer();

private:
    std::vector<KtGePoint3d> m_points;
};
