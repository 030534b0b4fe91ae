// Position implementation: one stored point.
#include "KtGePosition3dImp.h"

#include "KtGeMatrix3d.h"

KtGePosition3dImp::KtGePosition3dImp() : m_point(KtGePoint3d::kOrigin) {}

KtGePosition3dImp::KtGePosition3dImp(const KtGePoint3d &point) : m_point(point) {}

KtGePosition3dImp::KtGePosition3dImp(double x, double y, double z) : m_point(x, y, z) {}

KtGePosition3dImp::KtGePosition3dImp(const KtGePosition3dImp &source) = default;

KtGePosition3dImp &KtGePosition3dImp::operator=(const KtGePosition3dImp &source) = default;

KtGePosition3dImp::~KtGePosition3dImp() = default;

KtGeImpEntity3d *KtGePosition3dImp::copy() const
{
    return new KtGePosition3dImp(*this);
}

bool KtGePosition3dImp::isEqualTo(const KtGeImpEntity3d &other, const KtGeTol &tol) const
{
    if (other.type() != type())
        return false;
    // Equal type ids may still hide another class (a bare implementation stamped by hand).
    const auto *pos = dynamic_cast<const KtGePosition3dImp *>(&other);
    return pos && m_point.isEqualTo(pos->m_point, tol);
}

KtGeImpEntity3d &KtGePosition3dImp::transformBy(const KtGeMatrix3d &xform)
{
    // Transforming a position must move its point; otherwise translateBy, rotateBy, mirror and
    // scaleBy of the root would all do nothing.
    m_point.transformBy(xform);
    return *this;
}

KtGePoint3d KtGePosition3dImp::point3d() const
{
    return m_point;
}

KtGePosition3dImp &KtGePosition3dImp::set(const KtGePoint3d &point)
{
    m_point = point;
    return *this;
}

KtGePosition3dImp &KtGePosition3dImp::set(double x, double y, double z)
{
    m_point.set(x, y, z);
    return *this;
}
