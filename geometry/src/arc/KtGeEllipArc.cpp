// Elliptical arc facades.
#include "KtGeCircArc2d.h"
#include "KtGeCircArc3d.h"
#include "KtGeEllipArc2d.h"
#include "KtGeEllipArc3d.h"
#include "KtGeEllipArc3dImp.h"
#include "KtGeLinearEnt2d.h"
#include "KtGeLinearEnt3d.h"
#include "KtGeLinearEnt3dImp.h"
#include "KtGePlanarEnt.h"
#include "KtGePlanarEntImp.h"
#include "KtGePlane.h"
#include "KtGePlaneImp.h"

namespace {

KtGePoint3d lift(const KtGePoint2d &p)
{
    return KtGePoint3d(p.x, p.y, 0.0);
}

KtGeVector3d lift(const KtGeVector2d &v)
{
    return KtGeVector3d(v.x, v.y, 0.0);
}

KtGePoint2d drop(const KtGePoint3d &p)
{
    return KtGePoint2d(p.x, p.y);
}

KtGeVector2d drop(const KtGeVector3d &v)
{
    return KtGeVector2d(v.x, v.y);
}

template <class Facade> const KtGeLinearEnt3dImp *lineImp(const Facade &line)
{
    return static_cast<const KtGeLinearEnt3dImp *>(KtGeImpEntity3d::getImpl(&line));
}

const KtGePlanarEntImp *planarImp(const KtGePlanarEnt &plane)
{
    return static_cast<const KtGePlanarEntImp *>(KtGeImpEntity3d::getImpl(&plane));
}

template <class Facade> const KtGeEllipArc3dImp *arcImp(const Facade &arc)
{
    return static_cast<const KtGeEllipArc3dImp *>(KtGeImpEntity3d::getImpl(&arc));
}

} // namespace

#define IMP (static_cast<KtGeEllipArc3dImp *>(m_pImpl))
#define CIMP (static_cast<const KtGeEllipArc3dImp *>(m_pImpl))

// 2D ----------------------------------------------------------------------------------------------

static void bind2d(KtGeEllipArc2d *facade, KtGeImpEntity3d *imp, KtGeImpEntity3d *&slot, int &own)
{
    imp->setApiGeEntityAndTypeId(facade, KtGe::kEllipArc2d);
    slot = imp;
    own = 1;
}

KtGeEllipArc2d::KtGeEllipArc2d()
{
    bind2d(this, new KtGeEllipArc3dImp(), m_pImpl, m_nOwnImpl);
}

KtGeEllipArc2d::KtGeEllipArc2d(const KtGeEllipArc2d &source) = default;

KtGeEllipArc2d::KtGeEllipArc2d(const KtGeCircArc2d &arc)
{
    bind2d(this, arcImp(arc)->copy(), m_pImpl, m_nOwnImpl);
}

KtGeEllipArc2d::KtGeEllipArc2d(const KtGePoint2d &center, const KtGeVector2d &majorAxis,
                               const KtGeVector2d &minorAxis, double majorRadius,
                               double minorRadius)
{
    bind2d(this,
           new KtGeEllipArc3dImp(lift(center), lift(majorAxis), lift(minorAxis), majorRadius,
                                 minorRadius),
           m_pImpl, m_nOwnImpl);
}

KtGeEllipArc2d::KtGeEllipArc2d(const KtGePoint2d &center, const KtGeVector2d &majorAxis,
                               const KtGeVector2d &minorAxis, double majorRadius,
                               double minorRadius, double startAngle, double endAngle)
{
    bind2d(this,
           new KtGeEllipArc3dImp(lift(center), lift(majorAxis), lift(minorAxis), majorRadius,
                                 minorRadius, startAngle, endAngle),
           m_pImpl, m_nOwnImpl);
}

KtGeEllipArc2d &KtGeEllipArc2d::operator=(const KtGeEllipArc2d &source)
{
    KtGeCurve2d::operator=(source);
    return *this;
}

bool KtGeEllipArc2d::intersectWith(const KtGeLinearEnt2d &line, int &intn, KtGePoint2d &p1,
                                   KtGePoint2d &p2, const KtGeTol &tol) const
{
    KtGePoint3d q1, q2;
    bool found = CIMP->intersectWith(*lineImp(line), intn, q1, q2, tol);
    if (intn > 0)
        p1 = drop(q1);
    if (intn > 1)
        p2 = drop(q2);
    return found;
}

bool KtGeEllipArc2d::isCircular(const KtGeTol &tol) const
{
    return CIMP->isCircular(tol);
}

bool KtGeEllipArc2d::isInside(const KtGePoint2d &point, const KtGeTol &tol) const
{
    return CIMP->isInside(lift(point), tol);
}

KtGePoint2d KtGeEllipArc2d::center() const
{
    return drop(CIMP->center());
}

double KtGeEllipArc2d::minorRadius() const
{
    return CIMP->minorRadius();
}

double KtGeEllipArc2d::majorRadius() const
{
    return CIMP->majorRadius();
}

KtGeVector2d KtGeEllipArc2d::minorAxis() const
{
    return drop(CIMP->minorAxis());
}

KtGeVector2d KtGeEllipArc2d::majorAxis() const
{
    return drop(CIMP->majorAxis());
}

double KtGeEllipArc2d::startAng() const
{
    return CIMP->startAng();
}

double KtGeEllipArc2d::endAng() const
{
    return CIMP->endAng();
}

KtGePoint2d KtGeEllipArc2d::startPoint() const
{
    return drop(CIMP->startPoint());
}

KtGePoint2d KtGeEllipArc2d::endPoint() const
{
    return drop(CIMP->endPoint());
}

bool KtGeEllipArc2d::isClockWise() const
{
    return CIMP->majorAxis().crossProduct(CIMP->minorAxis()).z < 0.0;
}

KtGeEllipArc2d &KtGeEllipArc2d::setCenter(const KtGePoint2d &center)
{
    IMP->setCenter(lift(center));
    return *this;
}

KtGeEllipArc2d &KtGeEllipArc2d::setMinorRadius(double radius)
{
    IMP->setMinorRadius(radius);
    return *this;
}

KtGeEllipArc2d &KtGeEllipArc2d::setMajorRadius(double radius)
{
    IMP->setMajorRadius(radius);
    return *this;
}

KtGeEllipArc2d &KtGeEllipArc2d::setAxes(const KtGeVector2d &majorAxis,
                                        const KtGeVector2d &minorAxis)
{
    IMP->setAxes(lift(majorAxis), lift(minorAxis));
    return *this;
}

KtGeEllipArc2d &KtGeEllipArc2d::setAngles(double startAngle, double endAngle)
{
    IMP->setAngles(startAngle, endAngle);
    return *this;
}

KtGeEllipArc2d &KtGeEllipArc2d::set(const KtGeCircArc2d &arc)
{
    double r = arc.radius();
    KtGeVector2d ref = arc.refVec();
    KtGeVector2d major = ref.normal() * r;
    KtGeVector2d minor = KtGeVector2d(-ref.y, ref.x).normal() * r;
    IMP->set(lift(arc.center()), lift(major), lift(minor), r, r, arc.startAng(), arc.endAng());
    return *this;
}

KtGeEllipArc2d &KtGeEllipArc2d::set(const KtGePoint2d &center, const KtGeVector2d &majorAxis,
                                    const KtGeVector2d &minorAxis, double majorRadius,
                                    double minorRadius)
{
    IMP->set(lift(center), lift(majorAxis), lift(minorAxis), majorRadius, minorRadius);
    return *this;
}

KtGeEllipArc2d &KtGeEllipArc2d::set(const KtGePoint2d &center, const KtGeVector2d &majorAxis,
                                    const KtGeVector2d &minorAxis, double majorRadius,
                                    double minorRadius, double startAngle, double endAngle)
{
    IMP->set(lift(center), lift(majorAxis), lift(minorAxis), majorRadius, minorRadius, startAngle,
             endAngle);
    return *this;
}

// 3D ----------------------------------------------------------------------------------------------

static void bind3d(KtGeEllipArc3d *facade, KtGeImpEntity3d *imp, KtGeImpEntity3d *&slot, int &own)
{
    imp->setApiGeEntityAndTypeId(facade, KtGe::kEllipArc3d);
    slot = imp;
    own = 1;
}

KtGeEllipArc3d::KtGeEllipArc3d()
{
    bind3d(this, new KtGeEllipArc3dImp(), m_pImpl, m_nOwnImpl);
}

KtGeEllipArc3d::KtGeEllipArc3d(const KtGeEllipArc3d &source) = default;

KtGeEllipArc3d::KtGeEllipArc3d(const KtGeCircArc3d &arc)
{
    bind3d(this, arcImp(arc)->copy(), m_pImpl, m_nOwnImpl);
}

KtGeEllipArc3d::KtGeEllipArc3d(const KtGePoint3d &center, const KtGeVector3d &majorAxis,
                               const KtGeVector3d &minorAxis, double majorRadius,
                               double minorRadius)
{
    bind3d(this, new KtGeEllipArc3dImp(center, majorAxis, minorAxis, majorRadius, minorRadius),
           m_pImpl, m_nOwnImpl);
}

KtGeEllipArc3d::KtGeEllipArc3d(const KtGePoint3d &center, const KtGeVector3d &majorAxis,
                               const KtGeVector3d &minorAxis, double majorRadius,
                               double minorRadius, double startAngle, double endAngle)
{
    bind3d(this,
           new KtGeEllipArc3dImp(center, majorAxis, minorAxis, majorRadius, minorRadius, startAngle,
                                 endAngle),
           m_pImpl, m_nOwnImpl);
}

KtGeEllipArc3d &KtGeEllipArc3d::operator=(const KtGeEllipArc3d &source)
{
    KtGeCurve3d::operator=(source);
    return *this;
}

KtGePoint3d KtGeEllipArc3d::closestPointToPlane(const KtGePlanarEnt &plane,
                                                KtGePoint3d &pointOnPlane, const KtGeTol &tol) const
{
    return CIMP->closestPointToPlane(*planarImp(plane), pointOnPlane, tol);
}

bool KtGeEllipArc3d::intersectWith(const KtGeLinearEnt3d &line, int &intn, KtGePoint3d &p1,
                                   KtGePoint3d &p2, const KtGeTol &tol) const
{
    return CIMP->intersectWith(*lineImp(line), intn, p1, p2, tol);
}

bool KtGeEllipArc3d::intersectWith(const KtGePlanarEnt &plane, int &intn, KtGePoint3d &p1,
                                   KtGePoint3d &p2, const KtGeTol &tol) const
{
    return CIMP->intersectWith(*planarImp(plane), intn, p1, p2, tol);
}

bool KtGeEllipArc3d::projIntersectWith(const KtGeLinearEnt3d &line, const KtGeVector3d &projDir,
                                       int &numInt, KtGePoint3d &pntOnEllipse1,
                                       KtGePoint3d &pntOnEllipse2, KtGePoint3d &pntOnLine1,
                                       KtGePoint3d &pntOnLine2, const KtGeTol &tol) const
{
    return CIMP->projIntersectWith(*lineImp(line), projDir, numInt, pntOnEllipse1, pntOnEllipse2,
                                   pntOnLine1, pntOnLine2, tol);
}

void KtGeEllipArc3d::getPlane(KtGePlane &plane) const
{
    CIMP->getPlane(*static_cast<KtGePlaneImp *>(KtGeImpEntity3d::getImpl(&plane)));
}

bool KtGeEllipArc3d::isCircular(const KtGeTol &tol) const
{
    return CIMP->isCircular(tol);
}

bool KtGeEllipArc3d::isInside(const KtGePoint3d &point, const KtGeTol &tol) const
{
    return CIMP->isInside(point, tol);
}

KtGePoint3d KtGeEllipArc3d::center() const
{
    return CIMP->center();
}

double KtGeEllipArc3d::minorRadius() const
{
    return CIMP->minorRadius();
}

double KtGeEllipArc3d::majorRadius() const
{
    return CIMP->majorRadius();
}

KtGeVector3d KtGeEllipArc3d::minorAxis() const
{
    return CIMP->minorAxis();
}

KtGeVector3d KtGeEllipArc3d::majorAxis() const
{
    return CIMP->majorAxis();
}

KtGeVector3d KtGeEllipArc3d::normal() const
{
    return CIMP->normal();
}

double KtGeEllipArc3d::startAng() const
{
    return CIMP->startAng();
}

double KtGeEllipArc3d::endAng() const
{
    return CIMP->endAng();
}

KtGePoint3d KtGeEllipArc3d::startPoint() const
{
    return CIMP->startPoint();
}

KtGePoint3d KtGeEllipArc3d::endPoint() const
{
    return CIMP->endPoint();
}

KtGeEllipArc3d &KtGeEllipArc3d::setCenter(const KtGePoint3d &center)
{
    IMP->setCenter(center);
    return *this;
}

KtGeEllipArc3d &KtGeEllipArc3d::setMinorRadius(double radius)
{
    IMP->setMinorRadius(radius);
    return *this;
}

KtGeEllipArc3d &KtGeEllipArc3d::setMajorRadius(double radius)
{
    IMP->setMajorRadius(radius);
    return *this;
}

KtGeEllipArc3d &KtGeEllipArc3d::setAxes(const KtGeVector3d &majorAxis,
                                        const KtGeVector3d &minorAxis)
{
    IMP->setAxes(majorAxis, minorAxis);
    return *this;
}

KtGeEllipArc3d &KtGeEllipArc3d::setAngles(double startAngle, double endAngle)
{
    IMP->setAngles(startAngle, endAngle);
    return *this;
}

KtGeEllipArc3d &KtGeEllipArc3d::set(const KtGeCircArc3d &arc)
{
    const KtGeEllipArc3dImp *src = arcImp(arc);
    IMP->set(src->center(), src->majorAxis(), src->minorAxis(), src->majorRadius(),
             src->minorRadius(), src->startAng(), src->endAng());
    return *this;
}

KtGeEllipArc3d &KtGeEllipArc3d::set(const KtGePoint3d &center, const KtGeVector3d &majorAxis,
                                    const KtGeVector3d &minorAxis, double majorRadius,
                                    double minorRadius)
{
    IMP->set(center, majorAxis, minorAxis, majorRadius, minorRadius);
    return *this;
}

KtGeEllipArc3d &KtGeEllipArc3d::set(const KtGePoint3d &center, const KtGeVector3d &majorAxis,
                                    const KtGeVector3d &minorAxis, double majorRadius,
                                    double minorRadius, double startAngle, double endAngle)
{
    IMP->set(center, majorAxis, minorAxis, majorRadius, minorRadius, startAngle, endAngle);
    return *this;
}
