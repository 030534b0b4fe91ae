// Infinite planes, bounded planes and the plane constants.
#include "KtGePlaneImp.h"

#include "KtGeBoundedPlane.h"
#include "KtGeBoundedPlaneImp.h"
#include "KtGeLine3dImp.h"
#include "KtGeLineSeg3dImp.h"
#include "KtGePlane.h"

// Builds unbounded and bounded planes on a shared planar base that holds the origin, axes and
// normal. The value-taking constructors tag the concrete entity type first and then hand the
// geometry to the base's set overloads, except for the tagged constructor, which writes ready-made
// axes. A default plane starts from the planar part of the kXYPlane constant, so that constant has
// to be constructed before it. Bounded planes add a u and a v envelope to the same base. The
// constants at the end serve both the implementation and the facade layer.
KtGePlaneImp::KtGePlaneImp() : KtGePlanarEntImp(kXYPlane) {}

KtGePlaneImp::KtGePlaneImp(const KtGePlaneImp &source) = default;

KtGePlaneImp::KtGePlaneImp(const KtGePoint3d &origin, const KtGeVector3d &normal)
{
    setEntityType(*this, KtGe::kEntity3d, KtGe::kPlane);
    KtGePlanarEntImp::set(origin, normal);
}

KtGePlaneImp::KtGePlaneImp(const KtGePoint3d &p1, const KtGePoint3d &p2, const KtGePoint3d &p3)
{
    setEntityType(*this, KtGe::kEntity3d, KtGe::kPlane);
    KtGePlanarEntImp::set(p1, p2, p3);
}

KtGePlaneImp::KtGePlaneImp(const KtGePoint3d &origin, const KtGeVector3d &uAxis,
                           const KtGeVector3d &vAxis)
{
    setEntityType(*this, KtGe::kEntity3d, KtGe::kPlane);
    KtGePlanarEntImp::set(origin, uAxis, vAxis);
}

KtGePlaneImp::KtGePlaneImp(double a, double b, double c, double d)
{
    setEntityType(*this, KtGe::kEntity3d, KtGe::kPlane);
    KtGePlanarEntImp::set(a, b, c, d);
}

// Stores the three axes exactly as given, with no normalising or checking, so the caller must pass
// unit, mutually perpendicular vectors with uAxis x vAxis = normal. The origin is not assigned and
// stays as the base constructor left it.
KtGePlaneImp::KtGePlaneImp(AxesTag, const KtGeVector3d &uAxis, const KtGeVector3d &vAxis,
                           const KtGeVector3d &normal)
{
    setEntityType(*this, KtGe::kEntity3d, KtGe::kPlane);
    m_uAxis = uAxis;
    m_vAxis = vAxis;
    m_normal = normal;
}

KtGePlaneImp &KtGePlaneImp::operator=(const KtGePlaneImp &source) = default;

KtGePlaneImp::~KtGePlaneImp() = default;

KtGeImpEntity3d *KtGePlaneImp::copy() const
{
    return new KtGePlaneImp(*this);
}

// The base computes the crossing into a local carrier, so line is written only on success; on
// false it keeps its earlier value.
bool KtGePlaneImp::intersectWith(const KtGePlaneImp &plane, KtGeLine3dImp &line,
                                 const KtGeTol &tol) const
{
    KtGeLinearEnt3dImp carrier;
    if (!KtGePlanarEntImp::intersectWith(plane, carrier, tol))
        return false;
    line.set(carrier.pointOnLine(), carrier.velocity());
    return true;
}

KtGePlaneImp &KtGePlaneImp::set(const KtGePoint3d &origin, const KtGeVector3d &normal)
{
    // The qualified name matters: a plain set(origin, normal) would pick this same overload and
    // recurse without end. The other set methods of this class qualify their calls for the same
    // reason.
    KtGePlanarEntImp::set(origin, normal);
    return *this;
}

KtGePlaneImp &KtGePlaneImp::set(const KtGePoint3d &p1, const KtGePoint3d &p2, const KtGePoint3d &p3)
{
    KtGePlanarEntImp::set(p1, p2, p3);
    return *this;
}

KtGePlaneImp &KtGePlaneImp::set(double a, double b, double c, double d)
{
    KtGePlanarEntImp::set(a, b, c, d);
    return *this;
}

KtGePlaneImp &KtGePlaneImp::set(const KtGePoint3d &origin, const KtGeVector3d &uAxis,
                                const KtGeVector3d &vAxis)
{
    KtGePlanarEntImp::set(origin, uAxis, vAxis);
    return *this;
}

KtGeBoundedPlaneImp::KtGeBoundedPlaneImp()
{
    setEntityType(*this, KtGe::kEntity3d, KtGe::kBoundedPlane);
}

KtGeBoundedPlaneImp::KtGeBoundedPlaneImp(const KtGeBoundedPlaneImp &source) = default;

// Delegating to the default constructor puts the type tag in place before the frame is set. Both
// parameter ranges then become [0, 1].
KtGeBoundedPlaneImp::KtGeBoundedPlaneImp(const KtGePoint3d &origin, const KtGeVector3d &uAxis,
                                         const KtGeVector3d &vAxis)
    : KtGeBoundedPlaneImp()
{
    KtGePlanarEntImp::set(origin, uAxis, vAxis);
    m_envelopeU.set(0.0, 1.0);
    m_envelopeV.set(0.0, 1.0);
}

// p2 is the corner and becomes the origin; the axes run from it to p1 and to p3. For p1 = (2,0,0),
// p2 = (0,0,0), p3 = (0,3,0) the u axis is (2,0,0) and the v axis (0,3,0).
KtGeBoundedPlaneImp::KtGeBoundedPlaneImp(const KtGePoint3d &p1, const KtGePoint3d &p2,
                                         const KtGePoint3d &p3)
    : KtGeBoundedPlaneImp(p2, p1 - p2, p3 - p2)
{}

KtGeBoundedPlaneImp &KtGeBoundedPlaneImp::operator=(const KtGeBoundedPlaneImp &source) = default;

KtGeBoundedPlaneImp::~KtGeBoundedPlaneImp() = default;

KtGeImpEntity3d *KtGeBoundedPlaneImp::copy() const
{
    return new KtGeBoundedPlaneImp(*this);
}

// Replaces the frame only; the u and v envelopes are not assigned here, unlike in the constructor
// with the same arguments.
KtGeBoundedPlaneImp &KtGeBoundedPlaneImp::set(const KtGePoint3d &origin, const KtGeVector3d &uAxis,
                                              const KtGeVector3d &vAxis)
{
    KtGePlanarEntImp::set(origin, uAxis, vAxis);
    return *this;
}

KtGeBoundedPlaneImp &KtGeBoundedPlaneImp::set(const KtGePoint3d &p1, const KtGePoint3d &p2,
                                              const KtGePoint3d &p3)
{
    return set(p2, p1 - p2, p3 - p2);
}

// The implementation constants come first: a default KtGePlaneImp copies kXYPlane, and the
// facade constants below are made in this same file after them.
const KtGePlaneImp KtGePlaneImp::kXYPlane(AxesTag(), KtGeVector3d(1.0, 0.0, 0.0),
                                          KtGeVector3d(0.0, 1.0, 0.0), KtGeVector3d(0.0, 0.0, 1.0));
// The axes are taken in cyclic order, u = Y and v = Z, so that u x v gives the normal X. Swapping
// them would turn the frame left-handed.
const KtGePlaneImp KtGePlaneImp::kYZPlane(AxesTag(), KtGeVector3d(0.0, 1.0, 0.0),
                                          KtGeVector3d(0.0, 0.0, 1.0), KtGeVector3d(1.0, 0.0, 0.0));
const KtGePlaneImp KtGePlaneImp::kZXPlane(AxesTag(), KtGeVector3d(0.0, 0.0, 1.0),
                                          KtGeVector3d(1.0, 0.0, 0.0), KtGeVector3d(0.0, 1.0, 0.0));

// The arguments are a, b, c, d of ax + by + cz + d = 0, so (0, 0, 1, 0) is the plane z = 0.
// Mirroring compares addresses with the implementations behind these facade constants, not with
// the KtGePlaneImp constants above.
const KtGePlane KtGePlane::kXYPlane(0.0, 0.0, 1.0, 0.0);
const KtGePlane KtGePlane::kYZPlane(1.0, 0.0, 0.0, 0.0);
const KtGePlane KtGePlane::kZXPlane(0.0, 1.0, 0.0, 0.0);
