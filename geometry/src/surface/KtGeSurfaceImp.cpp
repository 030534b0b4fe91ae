// Default behaviour of the surface implementation base.
#include "KtGeSurfaceImp.h"

#include "KtGeCurve3dImp.h"
#include "KtGePointOnSurfaceImp.h"

// Supplies fallback answers for surface implementations and holds the one state they share, the
// m_bNormalReversed flag. Several defaults are built on other methods: paramOf and closestPointTo
// read the result of getClosestPointTo, distanceTo goes through closestPointTo, and project
// evaluates the point at paramOf. The rest are neutral answers such as false, zero, the origin or
// no action, so a concrete surface has to provide evaluation, containment and closest point search
// itself.
KtGeSurfaceImp::KtGeSurfaceImp() : m_bNormalReversed(false) {}

KtGeSurfaceImp::KtGeSurfaceImp(const KtGeSurfaceImp &source) = default;

KtGeSurfaceImp &KtGeSurfaceImp::operator=(const KtGeSurfaceImp &source) = default;

KtGeSurfaceImp::~KtGeSurfaceImp() = default;

bool KtGeSurfaceImp::isKindOf(KtGe::EntityId id) const
{
    if (id == type())
        return true;
    return KtGeImpEntity3d::isKindOf(id);
}

// Compares only type and normal direction. A derived class has to add its own geometry, as the
// torus does after calling this one.
bool KtGeSurfaceImp::isEqualTo(const KtGeImpEntity3d &other, const KtGeTol &) const
{
    if (type() != other.type())
        return false;
    const auto *surface = dynamic_cast<const KtGeSurfaceImp *>(&other);
    return surface && surface->m_bNormalReversed == m_bNormalReversed;
}

KtGeImpEntity3d &KtGeSurfaceImp::transformBy(const KtGeMatrix3d &)
{
    return *this;
}

bool KtGeSurfaceImp::isOn(const KtGePoint3d &point, const KtGeTol &tol) const
{
    KtGePoint2d scratch(0.0, 0.0);
    return isOn(point, scratch, tol);
}

// Relies on getClosestPointTo to fill result. An override of that method must not call this
// default, or the two would call each other without end.
KtGePoint2d KtGeSurfaceImp::paramOf(const KtGePoint3d &point, const KtGeTol &tol) const
{
    KtGePointOnSurfaceImp result;
    getClosestPointTo(point, result, tol);
    return result.parameter();
}

bool KtGeSurfaceImp::isOn(const KtGePoint3d &, KtGePoint2d &, const KtGeTol &) const
{
    return false;
}

KtGePoint3d KtGeSurfaceImp::closestPointTo(const KtGePoint3d &point, const KtGeTol &tol) const
{
    KtGePointOnSurfaceImp result;
    getClosestPointTo(point, result, tol);
    return result.point();
}

void KtGeSurfaceImp::getClosestPointTo(const KtGePoint3d &, KtGePointOnSurfaceImp &,
                                       const KtGeTol &) const
{}

double KtGeSurfaceImp::distanceTo(const KtGePoint3d &point, const KtGeTol &tol) const
{
    return point.distanceTo(closestPointTo(point, tol));
}

bool KtGeSurfaceImp::isNormalReversed() const
{
    return m_bNormalReversed;
}

KtGeSurfaceImp &KtGeSurfaceImp::reverseNormal()
{
    m_bNormalReversed = !m_bNormalReversed;
    return *this;
}

void KtGeSurfaceImp::getEnvelope(KtGeInterval &, KtGeInterval &) const {}

bool KtGeSurfaceImp::isClosedInU(const KtGeTol &) const
{
    return false;
}

bool KtGeSurfaceImp::isClosedInV(const KtGeTol &) const
{
    return false;
}

KtGePoint3d KtGeSurfaceImp::evalPoint(const KtGePoint2d &) const
{
    return KtGePoint3d::kOrigin;
}

KtGePoint3d KtGeSurfaceImp::evalPoint(const KtGePoint2d &param, int numDeriv,
                                      KtArray<KtGeVector3d> &derivatives) const
{
    KtGeVector3d scratch(0.0, 0.0, 0.0);
    // The normal is computed into a scratch vector and dropped, so a derived class has one full
    // evaluation to provide.
    return evalPoint(param, numDeriv, derivatives, scratch);
}

KtGePoint3d KtGeSurfaceImp::evalPoint(const KtGePoint2d &, int, KtArray<KtGeVector3d> &,
                                      KtGeVector3d &) const
{
    return KtGePoint3d::kOrigin;
}

bool KtGeSurfaceImp::project(const KtGePoint3d &point, KtGePoint3d &projected,
                             const KtGeTol &) const
{
    // The caller's tolerance is deliberately not used: the parameter comes from the global one.
    projected = evalPoint(paramOf(point, KtGeContext::gTol));
    return true;
}

int KtGeSurfaceImp::boundary(KtArray<KtGeCurve3dImp *> &) const
{
    return 0;
}

// Reads exactly four slots, of which any may be null. If all are null the result is the origin,
// which a caller cannot tell from a real hit there.
KtGePoint3d KtGeSurfaceImp::closestPointToBoundary(const KtGePoint3d &point,
                                                   KtGeCurve3dImp *const curves[4],
                                                   const KtGeTol &tol)
{
    KtGePoint3d result(0.0, 0.0, 0.0);
    bool found = false;
    double nearest = 0.0;
    for (int i = 0; i < 4; ++i) {
        if (!curves[i])
            continue;
        const KtGePoint3d candidate = curves[i]->closestPointTo(point, tol);
        const double distance = candidate.distanceTo(point);
        // Strictly smaller only, so the earlier of equally near curves is kept.
        if (!found || distance < nearest) {
            found = true;
            nearest = distance;
            result = candidate;
        }
    }
    return result;
}
