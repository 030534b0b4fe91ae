// Point-entity and position facades.
#include "KtGeFacadeBinding.h"
#include "KtGePointEnt2d.h"
#include "KtGePointEnt3d.h"
#include "KtGePosition2d.h"
#include "KtGePosition3d.h"
#include "KtGePosition3dImp.h"
#include "PvAssert.h"

namespace {

// A bare base facade has no implementation; answer the origin rather than dereference null.
KtGePoint3d pointOf(const KtGeImpEntity3d *imp)
{
    PV_ASSERT(imp && "point entity without an implementation");
    if (!imp)
        return KtGePoint3d::kOrigin;
    // The cast is unchecked, so the pointer has to come from a point facade, 2D or 3D.
    return static_cast<const KtGePointEnt3dImp *>(imp)->point3d();
}

} // namespace

// Binds no implementation here; the position classes below bind theirs in their own constructors.
KtGePointEnt3d::KtGePointEnt3d() = default;

KtGePointEnt3d::KtGePointEnt3d(const KtGePointEnt3d &source) : KtGeEntity3d(source) {}

// The implementation pointer belongs to the base, so the base assignment decides how it is taken
// over.
KtGePointEnt3d &KtGePointEnt3d::operator=(const KtGePointEnt3d &source)
{
    KtGeEntity3d::operator=(source);
    return *this;
}

KtGePoint3d KtGePointEnt3d::point3d() const
{
    return pointOf(m_pImpl);
}

KtGePointEnt3d::operator KtGePoint3d() const
{
    return point3d();
}

KtGePointEnt2d::KtGePointEnt2d() = default;

KtGePointEnt2d::KtGePointEnt2d(const KtGePointEnt2d &source) : KtGeEntity2d(source) {}

KtGePointEnt2d &KtGePointEnt2d::operator=(const KtGePointEnt2d &source)
{
    KtGeEntity2d::operator=(source);
    return *this;
}

// The 2D facade reads the same 3D implementation and drops z.
KtGePoint2d KtGePointEnt2d::point2d() const
{
    const KtGePoint3d p = pointOf(m_pImpl);
    return KtGePoint2d(p.x, p.y);
}

KtGePointEnt2d::operator KtGePoint2d() const
{
    return point2d();
}

// Delegates so that a default position has an implementation too, placed at the origin, and set
// can be called on it.
KtGePosition3d::KtGePosition3d() : KtGePosition3d(KtGePoint3d::kOrigin) {}

KtGePosition3d::KtGePosition3d(const KtGePoint3d &point)
{
    // Hands over both the pointer and the ownership field so that they are set together, along
    // with the type tag for this facade.
    KtGeFacadeBinding::bindNew<KtGePosition3dImp>(this, m_pImpl, m_nOwnImpl, KtGe::kPosition3d,
                                                  point);
}

KtGePosition3d::KtGePosition3d(double x, double y, double z) : KtGePosition3d(KtGePoint3d(x, y, z))
{}

// Does not bind a new implementation; copying is left to the base classes.
KtGePosition3d::KtGePosition3d(const KtGePosition3d &source) : KtGePointEnt3d(source) {}

KtGePosition3d &KtGePosition3d::operator=(const KtGePosition3d &source)
{
    KtGePointEnt3d::operator=(source);
    return *this;
}

// Changes the bound implementation in place and does not bind another, so one must exist already.
KtGePosition3d &KtGePosition3d::set(const KtGePoint3d &point)
{
    KtGeFacadeBinding::imp<KtGePosition3dImp>(m_pImpl)->set(point);
    return *this;
}

KtGePosition3d &KtGePosition3d::set(double x, double y, double z)
{
    KtGeFacadeBinding::imp<KtGePosition3dImp>(m_pImpl)->set(x, y, z);
    return *this;
}

KtGePosition2d::KtGePosition2d() : KtGePosition2d(KtGePoint2d::kOrigin) {}

KtGePosition2d::KtGePosition2d(const KtGePoint2d &point)
{
    // The class is the one used for 3D positions, with z fixed at 0; the tag kPosition2d sets the
    // two apart.
    KtGeFacadeBinding::bindNew<KtGePosition3dImp>(this, m_pImpl, m_nOwnImpl, KtGe::kPosition2d,
                                                  point.x, point.y, 0.0);
}

KtGePosition2d::KtGePosition2d(double x, double y) : KtGePosition2d(KtGePoint2d(x, y)) {}

KtGePosition2d::KtGePosition2d(const KtGePosition2d &source) : KtGePointEnt2d(source) {}

KtGePosition2d &KtGePosition2d::operator=(const KtGePosition2d &source)
{
    KtGePointEnt2d::operator=(source);
    return *this;
}

KtGePosition2d &KtGePosition2d::set(const KtGePoint2d &point)
{
    // Passing 0 for z again keeps the shared 3D implementation in the XY plane.
    KtGeFacadeBinding::imp<KtGePosition3dImp>(m_pImpl)->set(point.x, point.y, 0.0);
    return *this;
}

KtGePosition2d &KtGePosition2d::set(double x, double y)
{
    KtGeFacadeBinding::imp<KtGePosition3dImp>(m_pImpl)->set(x, y, 0.0);
    return *this;
}
