// Bounding-block facades; the 2D one works in the plane z = 0 with a zero third edge.
#include "KtGeBoundBlock2d.h"
#include "KtGeBoundBlock3d.h"
#include "KtGeBoundBlock3dImp.h"
#include "KtGeConvert.h"
#include "KtGeFacadeBinding.h"

// --- 3D ---

KtGeBoundBlock3d::KtGeBoundBlock3d()
{
    // The id passed here goes with the new implementation object. Both the 3D and the 2D facade
    // bind the same implementation class, and its equality test compares ids first, so the two
    // kinds stay distinct.
    KtGeFacadeBinding::bindNew<KtGeBoundBlock3dImp>(this, m_pImpl, m_nOwnImpl, KtGe::kBoundBlock3d);
}

// The corners are kept as given, without sorting, so p1 must hold the smaller coordinate on each
// axis and p2 the larger.
KtGeBoundBlock3d::KtGeBoundBlock3d(const KtGePoint3d &p1, const KtGePoint3d &p2)
{
    KtGeFacadeBinding::bindNew<KtGeBoundBlock3dImp>(this, m_pImpl, m_nOwnImpl, KtGe::kBoundBlock3d,
                                                    p1, p2);
}

// Each vector is a full edge starting at base, not a half-length. The result is held as a
// parallelepiped even when the edges lie along the world axes, unless all three are zero within
// tolerance, which gives a point-sized box.
KtGeBoundBlock3d::KtGeBoundBlock3d(const KtGePoint3d &base, const KtGeVector3d &dir1,
                                   const KtGeVector3d &dir2, const KtGeVector3d &dir3)
{
    KtGeFacadeBinding::bindNew<KtGeBoundBlock3dImp>(this, m_pImpl, m_nOwnImpl, KtGe::kBoundBlock3d,
                                                    base, dir1, dir2, dir3);
}

KtGeBoundBlock3d::KtGeBoundBlock3d(const KtGeBoundBlock3d &source) : KtGeEntity3d(source) {}

KtGeBoundBlock3d &KtGeBoundBlock3d::operator=(const KtGeBoundBlock3d &source)
{
    KtGeEntity3d::operator=(source);
    return *this;
}

// For a parallelepiped these are the corners of the axis-aligned box around it, so they need not
// be corners of the block itself.
void KtGeBoundBlock3d::getMinMaxPoints(KtGePoint3d &p1, KtGePoint3d &p2) const
{
    KtGeFacadeBinding::imp<KtGeBoundBlock3dImp>(m_pImpl)->getMinMaxPoints(p1, p2);
}

void KtGeBoundBlock3d::get(KtGePoint3d &base, KtGeVector3d &dir1, KtGeVector3d &dir2,
                           KtGeVector3d &dir3) const
{
    KtGeFacadeBinding::imp<KtGeBoundBlock3dImp>(m_pImpl)->get(base, dir1, dir2, dir3);
}

KtGeBoundBlock3d &KtGeBoundBlock3d::set(const KtGePoint3d &p1, const KtGePoint3d &p2)
{
    KtGeFacadeBinding::imp<KtGeBoundBlock3dImp>(m_pImpl)->set(p1, p2);
    return *this;
}

KtGeBoundBlock3d &KtGeBoundBlock3d::set(const KtGePoint3d &base, const KtGeVector3d &dir1,
                                        const KtGeVector3d &dir2, const KtGeVector3d &dir3)
{
    KtGeFacadeBinding::imp<KtGeBoundBlock3dImp>(m_pImpl)->set(base, dir1, dir2, dir3);
    return *this;
}

// Grows the block just enough to reach the point. A default-constructed block collapses onto the
// first point it receives, so a box can be gathered by extending it point by point.
KtGeBoundBlock3d &KtGeBoundBlock3d::extend(const KtGePoint3d &point)
{
    KtGeFacadeBinding::imp<KtGeBoundBlock3dImp>(m_pImpl)->extend(point);
    return *this;
}

KtGeBoundBlock3d &KtGeBoundBlock3d::swell(double distance)
{
    KtGeFacadeBinding::imp<KtGeBoundBlock3dImp>(m_pImpl)->swell(distance);
    return *this;
}

bool KtGeBoundBlock3d::contains(const KtGePoint3d &point) const
{
    // The global tolerance is read at the time of the call, so changing it can alter the answer
    // for a point near a face.
    return KtGeFacadeBinding::imp<KtGeBoundBlock3dImp>(m_pImpl)->contains(point, KtGeContext::gTol);
}

bool KtGeBoundBlock3d::isDisjoint(const KtGeBoundBlock3d &block) const
{
    return KtGeFacadeBinding::imp<KtGeBoundBlock3dImp>(m_pImpl)->isDisjoint(
            *KtGeFacadeBinding::imp<KtGeBoundBlock3dImp>(block.m_pImpl), KtGeContext::gTol);
}

bool KtGeBoundBlock3d::isBox() const
{
    return KtGeFacadeBinding::imp<KtGeBoundBlock3dImp>(m_pImpl)->isBox();
}

// Passing true replaces a parallelepiped by its axis-aligned bounds and loses the original edges.
// A later call with false changes only the storage form and does not bring them back.
KtGeBoundBlock3d &KtGeBoundBlock3d::setToBox(bool toBox)
{
    KtGeFacadeBinding::imp<KtGeBoundBlock3dImp>(m_pImpl)->setToBox(toBox);
    return *this;
}

// --- 2D ---

KtGeBoundBlock2d::KtGeBoundBlock2d()
{
    // The empty state is inverted in z as well. The first extend sets all three axes together,
    // which puts the block into the plane z = 0.
    KtGeFacadeBinding::bindNew<KtGeBoundBlock3dImp>(this, m_pImpl, m_nOwnImpl, KtGe::kBoundBlock2d);
}

KtGeBoundBlock2d::KtGeBoundBlock2d(const KtGePoint2d &p1, const KtGePoint2d &p2)
{
    KtGeFacadeBinding::bindNew<KtGeBoundBlock3dImp>(this, m_pImpl, m_nOwnImpl, KtGe::kBoundBlock2d,
                                                    lift(p1), lift(p2));
}

KtGeBoundBlock2d::KtGeBoundBlock2d(const KtGePoint2d &base, const KtGeVector2d &dir1,
                                   const KtGeVector2d &dir2)
{
    // The zero third edge gets a direction from the implementation but a half-length of 0, so the
    // block stays flat.
    KtGeFacadeBinding::bindNew<KtGeBoundBlock3dImp>(this, m_pImpl, m_nOwnImpl, KtGe::kBoundBlock2d,
                                                    lift(base), lift(dir1), lift(dir2),
                                                    KtGeVector3d::kIdentity);
}

KtGeBoundBlock2d::KtGeBoundBlock2d(const KtGeBoundBlock2d &source) : KtGeEntity2d(source) {}

KtGeBoundBlock2d &KtGeBoundBlock2d::operator=(const KtGeBoundBlock2d &source)
{
    KtGeEntity2d::operator=(source);
    return *this;
}

void KtGeBoundBlock2d::getMinMaxPoints(KtGePoint2d &p1, KtGePoint2d &p2) const
{
    // The implementation answers in 3D, so the corners pass through temporaries and lose their z
    // before reaching the caller.
    KtGePoint3d q1, q2;
    KtGeFacadeBinding::imp<KtGeBoundBlock3dImp>(m_pImpl)->getMinMaxPoints(q1, q2);
    p1 = drop(q1);
    p2 = drop(q2);
}

void KtGeBoundBlock2d::get(KtGePoint2d &base, KtGeVector2d &dir1, KtGeVector2d &dir2) const
{
    KtGePoint3d b;
    KtGeVector3d d1, d2, d3;
    // The third edge is fetched only because the 3D call returns all of them; it has no 2D
    // counterpart.
    KtGeFacadeBinding::imp<KtGeBoundBlock3dImp>(m_pImpl)->get(b, d1, d2, d3);
    base = drop(b);
    dir1 = drop(d1);
    dir2 = drop(d2);
}

KtGeBoundBlock2d &KtGeBoundBlock2d::set(const KtGePoint2d &p1, const KtGePoint2d &p2)
{
    KtGeFacadeBinding::imp<KtGeBoundBlock3dImp>(m_pImpl)->set(lift(p1), lift(p2));
    return *this;
}

KtGeBoundBlock2d &KtGeBoundBlock2d::set(const KtGePoint2d &base, const KtGeVector2d &dir1,
                                        const KtGeVector2d &dir2)
{
    KtGeFacadeBinding::imp<KtGeBoundBlock3dImp>(m_pImpl)->set(lift(base), lift(dir1), lift(dir2),
                                                              KtGeVector3d::kIdentity);
    return *this;
}

KtGeBoundBlock2d &KtGeBoundBlock2d::extend(const KtGePoint2d &point)
{
    KtGeFacadeBinding::imp<KtGeBoundBlock3dImp>(m_pImpl)->extend(lift(point));
    return *this;
}

// The hidden z extent grows by the same distance. With a positive distance, z = 0 stays inside it,
// so tests on lifted points are decided by x and y alone.
KtGeBoundBlock2d &KtGeBoundBlock2d::swell(double distance)
{
    KtGeFacadeBinding::imp<KtGeBoundBlock3dImp>(m_pImpl)->swell(distance);
    return *this;
}

bool KtGeBoundBlock2d::contains(const KtGePoint2d &point) const
{
    return KtGeFacadeBinding::imp<KtGeBoundBlock3dImp>(m_pImpl)->contains(lift(point),
                                                                          KtGeContext::gTol);
}

// Both blocks include z = 0 once they hold geometry, so the third axis does not separate them and
// a gap has to show in the plane.
bool KtGeBoundBlock2d::isDisjoint(const KtGeBoundBlock2d &block) const
{
    return KtGeFacadeBinding::imp<KtGeBoundBlock3dImp>(m_pImpl)->isDisjoint(
            *KtGeFacadeBinding::imp<KtGeBoundBlock3dImp>(block.m_pImpl), KtGeContext::gTol);
}

bool KtGeBoundBlock2d::isBox() const
{
    return KtGeFacadeBinding::imp<KtGeBoundBlock3dImp>(m_pImpl)->isBox();
}

KtGeBoundBlock2d &KtGeBoundBlock2d::setToBox(bool toBox)
{
    KtGeFacadeBinding::imp<KtGeBoundBlock3dImp>(m_pImpl)->setToBox(toBox);
    return *this;
}
