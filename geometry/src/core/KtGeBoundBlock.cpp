// Bounding-block facades; the 2D one works in the plane z = 0 with a zero third edge.
#include "KtGeBoundBlock2d.h"
#include "KtGeBoundBlock3d.h"
#include "KtGeBoundBlock3dImp.h"

namespace {

KtGePoint3d lift(const KtGePoint2d &p)
{
    return KtGePoint3d(p.x, p.y, 0.0);
}

KtGeVector3d lift(const KtGeVector2d &v)
{
    return KtGeVector3d(v.x, v.y, 0.0);
}

KtGePoint2d flat(const KtGePoint3d &p)
{
    return KtGePoint2d(p.x, p.y);
}

KtGeVector2d flat(const KtGeVector3d &v)
{
    return KtGeVector2d(v.x, v.y);
}

} // namespace

// --- 3D ---

KtGeBoundBlock3d::KtGeBoundBlock3d()
{
    auto *imp = new KtGeBoundBlock3dImp();
    imp->setApiGeEntityAndTypeId(this, KtGe::kBoundBlock3d);
    m_pImpl = imp;
    m_nOwnImpl = 1;
}

KtGeBoundBlock3d::KtGeBoundBlock3d(const KtGePoint3d &p1, const KtGePoint3d &p2)
{
    auto *imp = new KtGeBoundBlock3dImp(p1, p2);
    imp->setApiGeEntityAndTypeId(this, KtGe::kBoundBlock3d);
    m_pImpl = imp;
    m_nOwnImpl = 1;
}

KtGeBoundBlock3d::KtGeBoundBlock3d(const KtGePoint3d &base, const KtGeVector3d &dir1,
                                   const KtGeVector3d &dir2, const KtGeVector3d &dir3)
{
    auto *imp = new KtGeBoundBlock3dImp(base, dir1, dir2, dir3);
    imp->setApiGeEntityAndTypeId(this, KtGe::kBoundBlock3d);
    m_pImpl = imp;
    m_nOwnImpl = 1;
}

KtGeBoundBlock3d::KtGeBoundBlock3d(const KtGeBoundBlock3d &source) : KtGeEntity3d(source) {}

KtGeBoundBlock3d &KtGeBoundBlock3d::operator=(const KtGeBoundBlock3d &source)
{
    KtGeEntity3d::operator=(source);
    return *this;
}

static KtGeBoundBlock3dImp *blockImp(KtGeImpEntity3d *imp)
{
    return static_cast<KtGeBoundBlock3dImp *>(imp);
}

void KtGeBoundBlock3d::getMinMaxPoints(KtGePoint3d &p1, KtGePoint3d &p2) const
{
    blockImp(m_pImpl)->getMinMaxPoints(p1, p2);
}

void KtGeBoundBlock3d::get(KtGePoint3d &base, KtGeVector3d &dir1, KtGeVector3d &dir2,
                           KtGeVector3d &dir3) const
{
    blockImp(m_pImpl)->get(base, dir1, dir2, dir3);
}

KtGeBoundBlock3d &KtGeBoundBlock3d::set(const KtGePoint3d &p1, const KtGePoint3d &p2)
{
    blockImp(m_pImpl)->set(p1, p2);
    return *this;
}

KtGeBoundBlock3d &KtGeBoundBlock3d::set(const KtGePoint3d &base, const KtGeVector3d &dir1,
                                        const KtGeVector3d &dir2, const KtGeVector3d &dir3)
{
    blockImp(m_pImpl)->set(base, dir1, dir2, dir3);
    return *this;
}

KtGeBoundBlock3d &KtGeBoundBlock3d::extend(const KtGePoint3d &point)
{
    blockImp(m_pImpl)->extend(point);
    return *this;
}

KtGeBoundBlock3d &KtGeBoundBlock3d::swell(double distance)
{
    blockImp(m_pImpl)->swell(distance);
    return *this;
}

bool KtGeBoundBlock3d::contains(const KtGePoint3d &point) const
{
    return blockImp(m_pImpl)->contains(point, KtGeContext::gTol);
}

bool KtGeBoundBlock3d::isDisjoint(const KtGeBoundBlock3d &block) const
{
    return blockImp(m_pImpl)->isDisjoint(*blockImp(block.m_pImpl), KtGeContext::gTol);
}

bool KtGeBoundBlock3d::isBox() const
{
    return blockImp(m_pImpl)->isBox();
}

KtGeBoundBlock3d &KtGeBoundBlock3d::setToBox(bool toBox)
{
    blockImp(m_pImpl)->setToBox(toBox);
    return *this;
}

// --- 2D ---

KtGeBoundBlock2d::KtGeBoundBlock2d()
{
    auto *imp = new KtGeBoundBlock3dImp();
    imp->setApiGeEntityAndTypeId(this, KtGe::kBoundBlock2d);
    m_pImpl = imp;
    m_nOwnImpl = 1;
}

KtGeBoundBlock2d::KtGeBoundBlock2d(const KtGePoint2d &p1, const KtGePoint2d &p2)
{
    auto *imp = new KtGeBoundBlock3dImp(lift(p1), lift(p2));
    imp->setApiGeEntityAndTypeId(this, KtGe::kBoundBlock2d);
    m_pImpl = imp;
    m_nOwnImpl = 1;
}

KtGeBoundBlock2d::KtGeBoundBlock2d(const KtGePoint2d &base, const KtGeVector2d &dir1,
                                   const KtGeVector2d &dir2)
{
    auto *imp =
            new KtGeBoundBlock3dImp(lift(base), lift(dir1), lift(dir2), KtGeVector3d::kIdentity);
    imp->setApiGeEntityAndTypeId(this, KtGe::kBoundBlock2d);
    m_pImpl = imp;
    m_nOwnImpl = 1;
}

KtGeBoundBlock2d::KtGeBoundBlock2d(const KtGeBoundBlock2d &source) : KtGeEntity2d(source) {}

KtGeBoundBlock2d &KtGeBoundBlock2d::operator=(const KtGeBoundBlock2d &source)
{
    KtGeEntity2d::operator=(source);
    return *this;
}

void KtGeBoundBlock2d::getMinMaxPoints(KtGePoint2d &p1, KtGePoint2d &p2) const
{
    KtGePoint3d q1, q2;
    blockImp(m_pImpl)->getMinMaxPoints(q1, q2);
    p1 = flat(q1);
    p2 = flat(q2);
}

void KtGeBoundBlock2d::get(KtGePoint2d &base, KtGeVector2d &dir1, KtGeVector2d &dir2) const
{
    KtGePoint3d b;
    KtGeVector3d d1, d2, d3;
    blockImp(m_pImpl)->get(b, d1, d2, d3);
    base = flat(b);
    dir1 = flat(d1);
    dir2 = flat(d2);
}

KtGeBoundBlock2d &KtGeBoundBlock2d::set(const KtGePoint2d &p1, const KtGePoint2d &p2)
{
    blockImp(m_pImpl)->set(lift(p1), lift(p2));
    return *this;
}

KtGeBoundBlock2d &KtGeBoundBlock2d::set(const KtGePoint2d &base, const KtGeVector2d &dir1,
                                        const KtGeVector2d &dir2)
{
    blockImp(m_pImpl)->set(lift(base), lift(dir1), lift(dir2), KtGeVector3d::kIdentity);
    return *this;
}

KtGeBoundBlock2d &KtGeBoundBlock2d::extend(const KtGePoint2d &point)
{
    blockImp(m_pImpl)->extend(lift(point));
    return *this;
}

KtGeBoundBlock2d &KtGeBoundBlock2d::swell(double distance)
{
    blockImp(m_pImpl)->swell(distance);
    return *this;
}

bool KtGeBoundBlock2d::contains(const KtGePoint2d &point) const
{
    return blockImp(m_pImpl)->contains(lift(point), KtGeContext::gTol);
}

bool KtGeBoundBlock2d::isDisjoint(const KtGeBoundBlock2d &block) const
{
    return blockImp(m_pImpl)->isDisjoint(*blockImp(block.m_pImpl), KtGeContext::gTol);
}

bool KtGeBoundBlock2d::isBox() const
{
    return blockImp(m_pImpl)->isBox();
}

KtGeBoundBlock2d &KtGeBoundBlock2d::setToBox(bool toBox)
{
    blockImp(m_pImpl)->setToBox(toBox);
    return *this;
}
