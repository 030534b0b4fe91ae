// The clip boundaries a drawable pushes on the world draw, one clip level each.

#include "PvGiClipStack.h"
#include "PvGiContextImpl.h"

#include <memory>

bool PvGiWorldDrawImpl::pushClipBoundary(KtGiClipBoundary *boundary)
{
    if (!boundary || !boundary->m_points.asArrayPtr())
        return false;

    KtGeMatrix3d transform;
    const bool transformed = !m_models.empty() && m_models.back().matrix.classBits() != 0;
    if (transformed)
        transform = m_models.back().matrix.m_matrix;
    KtGeMatrix3d toClip = boundary->m_toClipSpace * boundary->m_inverseBlockRefXform.inverse();
    if (transformed)
        toClip = toClip * transform.inverse();

    // The level first: a boundary it refuses (a single point) leaves nothing pushed.
    auto level = std::make_unique<PvGiClipStack>(m_pClipStackTop);
    if (!level->setClip(boundary->m_points, boundary->m_clipBack, boundary->m_backClipZ,
                        boundary->m_clipFront, boundary->m_frontClipZ))
        return false;
    const KtGeMatrix3d fromClip = toClip.inverse();
    level->setToClip(toClip);
    level->setEntry(toClip);
    level->setFromClip(fromClip);

    m_clipBoundaries.push_back(*boundary);
    if (transformed) {
        m_clipTransforms.push_back(m_clipModelList.empty()
                                           ? transform
                                           : m_clipModelList.front().inverse() * transform);
        m_clipModelList.push_front(transform);
    } else {
        m_clipTransforms.push_back(KtGeMatrix3d());
        m_clipModelList.push_front(KtGeMatrix3d());
    }
    // Runs leaving the previous top arrive in its clip space; the new level maps them into its
    // own.
    if (m_pClipStackTop)
        m_pClipStackTop->setEntry(m_pClipStackTop->toClip() * fromClip);
    m_pClipStackTop = level.release();
    if (!m_pClipStackBottom)
        m_pClipStackBottom = m_pClipStackTop;
    return true;
}

// restore empties the boundary copies and the clip transforms while the levels of the drawables
// that pushed them stay: a pop still takes the level its push made.
void PvGiWorldDrawImpl::popClipBoundary()
{
    if (!m_clipBoundaries.empty())
        m_clipBoundaries.pop_back();
    if (!m_clipTransforms.empty())
        m_clipTransforms.pop_back();
    if (!m_pClipStackTop)
        return;
    if (!m_clipModelList.empty())
        m_clipModelList.pop_front();
    PvGiClipStack *top = m_pClipStackTop;
    m_pClipStackTop = top->parent();
    delete top;
    if (!m_pClipStackTop)
        m_pClipStackBottom = nullptr;
    else
        m_pClipStackTop->setEntry(m_pClipStackTop->toClip());
}

void PvGiWorldDrawImpl::popAllClipBoundaries()
{
    while (m_pClipStackTop)
        popClipBoundary();
    m_clipBoundaries.clear();
    m_clipTransforms.clear();
    m_clipModelList.clear();
}
