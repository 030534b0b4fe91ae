#pragma once

// View-parameter records of arbitrary bytes read into a view, which then answers its matrices
// and conversions and files itself again.

#include "KtDbDwgCopyFiler.h"
#include "PvGsViewImpl.h"
#include "TavoViewParam.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace pvViewParamFuzz {

inline bool finite(const KtGePoint3d &p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

inline bool finite(const KtGeVector3d &v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

inline bool finite(const KtGeMatrix3d &m)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (!std::isfinite(m(r, c)))
                return false;
    return true;
}

/// Whether the view holds a camera it can draw with: finite points and field, a unit up vector
/// across the direction of view and finite matrices.
inline bool sound(const PvGsViewImpl &view)
{
    const KtGeVector3d up = view.upVector();
    const KtGeVector3d direction = view.position() - view.target();
    return finite(view.position()) && finite(view.target()) && finite(up)
           && std::isfinite(view.fieldWidth()) && std::isfinite(view.fieldHeight())
           && view.fieldWidth() > 0.0 && view.fieldHeight() > 0.0 && !up.isZeroLength()
           && !direction.isZeroLength() && !up.isParallelTo(direction)
           && finite(view.worldToDeviceMatrix()) && finite(view.screenMatrix());
}

} // namespace pvViewParamFuzz

/// 0 when the view keeps a sound camera after reading the record and reads back what it writes;
/// 1 else.
inline int pvFuzzViewParam(const std::uint8_t *data, std::size_t size)
{
    if (size > 4096)
        return 0;
    PvGsViewImpl view;
    KtGsDCRectDouble rect;
    rect.m_max.x = 640.0;
    rect.m_max.y = 480.0;
    view.setViewport(rect);
    view.setView(KtGePoint3d(50, 40, 10), KtGePoint3d(50, 40, 0), KtGeVector3d::kYAxis, 120.0,
                 90.0);
    if (!pvViewParamFuzz::sound(view))
        return 1;

    KtDbDwgCopyFiler filer;
    if (size > 0 && filer.writeBytes(data, static_cast<unsigned int>(size)) != Tavo::eOk)
        return 0;
    (void)filer.seek(0, 0);
    view.readFromUndoFiler(&filer);
    if (!pvViewParamFuzz::sound(view))
        return 1;
    bool inside = false;
    (void)view.screenToView(-5, 10, &inside);
    KtGePoint3d minPoint, maxPoint;
    (void)view.getVirtualBoundary(minPoint, maxPoint);

    // What the view writes of itself comes back unchanged.
    KtDbDwgCopyFiler again;
    if (view.writeToUndoFiler(&again) != Tavo::eOk)
        return 1;
    const KtGePoint3d position = view.position();
    const KtGePoint3d target = view.target();
    const double height = view.fieldHeight();
    (void)again.seek(0, 0);
    view.readFromUndoFiler(&again);
    return view.position() == position && view.target() == target && view.fieldHeight() == height
                   ? 0
                   : 1;
}
