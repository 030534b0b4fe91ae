// The hidden-line curve record and its curve wrapper.

#include "PvDoCurve3dRecord.h"

#include "KtGeCurve3d.h"
#include "PvGeCurve3dForHide.h"

// Keeps a curve with its fill flag and colour for hidden-line work, and a display record that owns
// one such wrapper. The wrapper owns a clone of the curve it is given, and the record makes its
// wrapper on first request and deletes it at the end. The record only carries data: it is not
// copied, transformed, measured or selected.
PvGeCurve3dForHide::PvGeCurve3dForHide() = default;

PvGeCurve3dForHide::~PvGeCurve3dForHide()
{
    delete m_pCurve;
}

bool PvGeCurve3dForHide::setKtGeCurve3d(KtGeCurve3d *curve)
{
    if (!curve)
        return false;
    // The facade's copy constructor clones the implementation as KtGeEntity3d::copy does, and
    // gives a curve facade rather than an entity one.
    KtGeCurve3d *copy = new KtGeCurve3d(*curve);
    // The clone is made first, so the old curve survives if cloning throws, and passing in the
    // curve already held still works.
    delete m_pCurve;
    m_pCurve = copy;
    return true;
}

bool PvGeCurve3dForHide::setFillType(const bool &fill)
{
    m_fill = fill;
    return true;
}

bool PvGeCurve3dForHide::getFillType(bool &fill) const
{
    fill = m_fill;
    return true;
}

bool PvGeCurve3dForHide::setColorIndex(const KtCmEntityColor &color)
{
    m_color = color;
    return true;
}

bool PvGeCurve3dForHide::getColor(KtCmEntityColor &color) const
{
    color = m_color;
    return true;
}

PvDoCurve3dRecord::~PvDoCurve3dRecord()
{
    delete m_pHideCurve;
}

PvDoDisplayRecord *PvDoCurve3dRecord::copy()
{
    return nullptr;
}

void PvDoCurve3dRecord::transform(const PvGrMatrix3d &) {}

bool PvDoCurve3dRecord::calExtents(KtGeExtents3d &, const PvGrMatrix3d &)
{
    return false;
}

bool PvDoCurve3dRecord::isSelected(const PvDoSelectorLink &, const PvGrMatrix3d &, long long &)
{
    return false;
}

PvGeCurve3dForHide *PvDoCurve3dRecord::getPvGeCurve3dForHide()
{
    return m_pHideCurve;
}

// Repeated calls give the same wrapper, which stays owned by the record; callers must not delete
// it.
PvGeCurve3dForHide *PvDoCurve3dRecord::createPvGeCurve3dForHide()
{
    if (!m_pHideCurve)
        m_pHideCurve = new PvGeCurve3dForHide;
    return m_pHideCurve;
}
