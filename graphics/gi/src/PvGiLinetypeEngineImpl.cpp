// The linetype engine's forms decline until the pattern applier divides geometry.

#include "PvGiLinetypeEngineImpl.h"

PvGiLinetypeEngineImpl::PvGiLinetypeEngineImpl() : m_points(200, KtGePoint3d(0.0, 0.0, 0.0)) {}

PvGiLinetypeEngineImpl::~PvGiLinetypeEngineImpl() = default;

KtGePoint3d *PvGiLinetypeEngineImpl::getPointChain(int count)
{
    if (count > bufferCapacity())
        m_points.assign(static_cast<std::size_t>(count) + 100, KtGePoint3d(0.0, 0.0, 0.0));
    return m_points.data();
}

void PvGiLinetypeEngineImpl::clearBuffer()
{
    // No shape is kept for reuse yet.
}

bool PvGiLinetypeEngineImpl::tessellate(bool, bool, int, const KtGePoint3d *, PvGiWorldDrawImpl *,
                                        KtDbObjectId, double, const KtGeVector3d *)
{
    return false;
}

bool PvGiLinetypeEngineImpl::tessellate(const KtGeLineSeg3d &, const KtGeMatrix3d &, double, double,
                                        PvGiWorldDrawImpl *, KtDbObjectId, double)
{
    return false;
}

bool PvGiLinetypeEngineImpl::tessellate(const KtGeCircArc3d &, const KtGeMatrix3d &, double, double,
                                        PvGiWorldDrawImpl *, KtDbObjectId, double, double)
{
    return false;
}

bool PvGiLinetypeEngineImpl::tessellate(const KtGeCurve3d &, const KtGeVector3d *, double,
                                        PvGiWorldDrawImpl *, KtDbObjectId, double)
{
    return false;
}

bool PvGiLinetypeEngineImpl::tessellate(bool, bool, int, const KtGePoint3d *, PvGiWorldDrawImpl *,
                                        const KtDbLinetypeTableRecord *, double,
                                        const KtGeVector3d *)
{
    return false;
}

bool PvGiLinetypeEngineImpl::tessellate(const KtGeLineSeg3d &, const KtGeMatrix3d &, double, double,
                                        PvGiWorldDrawImpl *, const KtDbLinetypeTableRecord *,
                                        double)
{
    return false;
}

bool PvGiLinetypeEngineImpl::tessellate(const KtGeCircArc3d &, const KtGeMatrix3d &, double, double,
                                        PvGiWorldDrawImpl *, const KtDbLinetypeTableRecord *,
                                        double, double)
{
    return false;
}

bool PvGiLinetypeEngineImpl::tessellate(const KtGeCurve3d &, const KtGeVector3d *, double,
                                        PvGiWorldDrawImpl *, const KtDbLinetypeTableRecord *,
                                        double)
{
    return false;
}
