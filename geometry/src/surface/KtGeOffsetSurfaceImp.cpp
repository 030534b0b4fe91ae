// Offset surfaces: a base surface moved along its normal.
#include "KtGeOffsetSurfaceImp.h"

#include "KtGeMatrix3d.h"
#include "KtGePointOnSurfaceImp.h"

namespace {

// Clones a base, passing null through so that callers need no check of their own. The caller owns
// the result.
KtGeSurfaceImp *copyOf(const KtGeSurfaceImp *surface)
{
    return surface ? static_cast<KtGeSurfaceImp *>(surface->copy()) : nullptr;
}

} // namespace

// A surface without a base is a valid state that the methods below test for. The type set here is
// what isEqualTo compares first.
KtGeOffsetSurfaceImp::KtGeOffsetSurfaceImp()
    : m_pBase(nullptr), m_bOwnsBase(false), m_offsetDist(0.0)
{
    setEntityType(*this, KtGe::kEntity3d, KtGe::kOffsetSurface);
}

// Delegating to the default constructor matters: set reaches replaceBase, which reads the old base
// pointer and the ownership flag, so both must already be initialised.
KtGeOffsetSurfaceImp::KtGeOffsetSurfaceImp(KtGeSurfaceImp *baseSurface, double offsetDist,
                                           bool makeCopy)
    : KtGeOffsetSurfaceImp()
{
    set(baseSurface, offsetDist, makeCopy);
}

// An owned base is cloned and a borrowed one is shared, so two objects never delete the same base.
// Ownership also requires a non-null source base.
KtGeOffsetSurfaceImp::KtGeOffsetSurfaceImp(const KtGeOffsetSurfaceImp &source)
    : KtGeSurfaceImp(source),
      m_pBase(source.m_bOwnsBase ? copyOf(source.m_pBase) : source.m_pBase),
      m_bOwnsBase(source.m_bOwnsBase && source.m_pBase),
      m_offsetDist(source.m_offsetDist)
{}

// Unlike the copy constructor, assignment clones the base even when the source only borrows it, so
// afterwards this object owns whatever base it has.
KtGeOffsetSurfaceImp &KtGeOffsetSurfaceImp::operator=(const KtGeOffsetSurfaceImp &source)
{
    // Without this test a self-assignment would swap a borrowed base for a private copy.
    if (this == &source)
        return *this;
    KtGeSurfaceImp::operator=(source);
    // Cloned before the old base is deleted, while the source's base is certainly still intact.
    KtGeSurfaceImp *fresh = copyOf(source.m_pBase);
    // A base the source still refers to must survive; it is left to whoever made it.
    if (m_bOwnsBase && m_pBase != source.m_pBase)
        delete m_pBase;
    m_pBase = fresh;
    m_bOwnsBase = fresh != nullptr;
    m_offsetDist = source.m_offsetDist;
    return *this;
}

KtGeOffsetSurfaceImp::~KtGeOffsetSurfaceImp()
{
    if (m_bOwnsBase)
        delete m_pBase;
    m_pBase = nullptr;
    m_bOwnsBase = false;
    m_offsetDist = 0.0;
}

KtGeImpEntity3d *KtGeOffsetSurfaceImp::copy() const
{
    return new KtGeOffsetSurfaceImp(*this);
}

// Equal means same type, equal bases or none on both sides, close distances and the same
// ownership. With a point tolerance of 0.01, distances 5.0 and 5.005 match while 5.0 and 5.02 do
// not.
bool KtGeOffsetSurfaceImp::isEqualTo(const KtGeImpEntity3d &other, const KtGeTol &tol) const
{
    if (type() != other.type())
        return false;
    const auto *offset = dynamic_cast<const KtGeOffsetSurfaceImp *>(&other);
    if (!offset)
        return false;
    if (!m_pBase || !offset->m_pBase) {
        if (m_pBase != offset->m_pBase)
            return false;
    } else if (!m_pBase->isEqualTo(*offset->m_pBase, KtGeContext::gTol)) {
        // The bases are compared under the global tolerance whatever the caller passed.
        return false;
    }
    const double diff = m_offsetDist - offset->m_offsetDist;
    if (diff > tol.pointTol() || diff < -tol.pointTol())
        return false;
    // A surface that borrows its base and one that holds a copy of it compare unequal, even when
    // their geometry agrees.
    return m_bOwnsBase == offset->m_bOwnsBase;
}

KtGeImpEntity3d &KtGeOffsetSurfaceImp::transformBy(const KtGeMatrix3d &xform)
{
    if (!m_pBase)
        return *this;
    // A borrowed base moves too: the caller built this surface on it and sees it change.
    m_pBase->transformBy(xform);
    // The distance is a length and has to grow with the base: under a scale of 2 an offset of 3
    // becomes 6.
    m_offsetDist *= xform.scale();
    return *this;
}

// Offset and base share one parameterisation, because each offset point is the base point with the
// same parameter moved along the normal. Without a base the answer is (0, 0).
KtGePoint2d KtGeOffsetSurfaceImp::paramOf(const KtGePoint3d &point, const KtGeTol &tol) const
{
    return m_pBase ? m_pBase->paramOf(point, tol) : KtGePoint2d(0.0, 0.0);
}

// Tests by a round trip: find the parameter on the base, evaluate the offset there and compare.
// Over the plane z = 0 with unit axes, normal +Z and distance 2, the point (1, 1, 2) comes back
// unchanged and is on, while (1, 1, 0) comes back as (1, 1, 2) and is not. param is written only
// on success.
bool KtGeOffsetSurfaceImp::isOn(const KtGePoint3d &point, KtGePoint2d &param,
                                const KtGeTol &tol) const
{
    if (!m_pBase)
        return false;
    const KtGePoint2d found = paramOf(point, tol);
    if (!evalPoint(found).isEqualTo(point, tol))
        return false;
    param = found;
    return true;
}

// Without a base the result is left as the caller passed it.
void KtGeOffsetSurfaceImp::getClosestPointTo(const KtGePoint3d &point,
                                             KtGePointOnSurfaceImp &result,
                                             const KtGeTol &tol) const
{
    if (!m_pBase)
        return;
    result.setSurface(*this);
    result.setParameter(paramOf(point, tol));
}

// The parameter range is that of the base; without a base both intervals keep their incoming
// values.
void KtGeOffsetSurfaceImp::getEnvelope(KtGeInterval &intrvlU, KtGeInterval &intrvlV) const
{
    if (m_pBase)
        m_pBase->getEnvelope(intrvlU, intrvlV);
}

bool KtGeOffsetSurfaceImp::isClosedInU(const KtGeTol &tol) const
{
    return m_pBase && m_pBase->isClosedInU(tol);
}

bool KtGeOffsetSurfaceImp::isClosedInV(const KtGeTol &tol) const
{
    return m_pBase && m_pBase->isClosedInV(tol);
}

KtGePoint3d KtGeOffsetSurfaceImp::evalPoint(const KtGePoint2d &param) const
{
    KtGeVector3d normal;
    KtArray<KtGeVector3d> derivatives;
    return evalPoint(param, 0, derivatives, normal);
}

// The requested derivative order is ignored and the caller's array stays untouched. Without a base
// the world origin is returned and normal is not written.
KtGePoint3d KtGeOffsetSurfaceImp::evalPoint(const KtGePoint2d &param, int, KtArray<KtGeVector3d> &,
                                            KtGeVector3d &normal) const
{
    if (!m_pBase)
        return KtGePoint3d::kOrigin;
    // The base's derivatives are not those of the offset (its normal turns along a curved
    // base), so they are taken into a scratch array and not handed on.
    KtArray<KtGeVector3d> scratch;
    // Starts at zero so that a base which reported no normal would give its own point, not one
    // moved by garbage.
    KtGeVector3d baseNormal(0.0, 0.0, 0.0);
    const KtGePoint3d basePoint = m_pBase->evalPoint(param, 0, scratch, baseNormal);
    normal = baseNormal;
    // The distance counts in lengths of the base's normal, so it is a true length only when the
    // base reports a unit normal, as KtGePlanarEntImp does.
    return basePoint + m_offsetDist * baseNormal;
}

bool KtGeOffsetSurfaceImp::isPlane() const
{
    return false;
}

bool KtGeOffsetSurfaceImp::isBoundedPlane() const
{
    return false;
}

bool KtGeOffsetSurfaceImp::isSphere() const
{
    return false;
}

bool KtGeOffsetSurfaceImp::isCylinder() const
{
    return false;
}

bool KtGeOffsetSurfaceImp::isCone() const
{
    return false;
}

bool KtGeOffsetSurfaceImp::isEllipCylinder() const
{
    return false;
}

bool KtGeOffsetSurfaceImp::isEllipCone() const
{
    return false;
}

bool KtGeOffsetSurfaceImp::isTorus() const
{
    return false;
}

// The copy belongs to the caller. False means there is no base, and surface is then null.
bool KtGeOffsetSurfaceImp::getSurface(KtGeSurfaceImp *&surface) const
{
    surface = copyOf(m_pBase);
    return surface != nullptr;
}

// Exposes the stored pointer itself, owned or borrowed, so the caller must not delete it.
void KtGeOffsetSurfaceImp::getConstructionSurface(KtGeSurfaceImp *&base) const
{
    base = m_pBase;
}

double KtGeOffsetSurfaceImp::offsetDist() const
{
    return m_offsetDist;
}

// The clone is made before replaceBase can delete the old base, so passing the current base with
// makeCopy set works. A null base is stored as not owned whatever makeCopy says.
KtGeOffsetSurfaceImp &KtGeOffsetSurfaceImp::set(KtGeSurfaceImp *baseSurface, double offsetDist,
                                                bool makeCopy)
{
    if (baseSurface && makeCopy)
        replaceBase(copyOf(baseSurface), true);
    else
        replaceBase(baseSurface, false);
    m_offsetDist = offsetDist;
    return *this;
}

// The one place where set changes the base pointer and the ownership flag, which must change
// together. A borrowed old base is simply dropped, and null is never marked as owned.
void KtGeOffsetSurfaceImp::replaceBase(KtGeSurfaceImp *newBase, bool owns)
{
    if (m_bOwnsBase && m_pBase) {
        // Handed back its own base to borrow, the object keeps owning it: nobody else would.
        if (m_pBase == newBase) {
            owns = true;
        } else {
            delete m_pBase;
        }
    }
    m_pBase = newBase;
    m_bOwnsBase = owns && newBase;
}
