// The linetype engine of the world draw: its scratch points.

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
