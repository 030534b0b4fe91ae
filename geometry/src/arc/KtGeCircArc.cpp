// Circular arc facades: circle-style arguments turned into the elliptical implementation's form.
#include "KtGeCircArc2d.h"
#include "KtGeCircArc3d.h"
#include "KtGeEllipArc3dImp.h"
#include "KtGeLine2d.h"
#include "KtGeLine3d.h"
#include "KtGeLinearEnt2d.h"
#include "KtGeLinearEnt3d.h"
#include "KtGeLinearEnt3dImp.h"
#include "KtGePlanarEnt.h"
#include "KtGePlanarEntImp.h"
#include "KtGePlane.h"
#include "KtGePlaneImp.h"

#include <cmath>

namespace {

constexpr double kTwoPi = 6.28318530717958647692;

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

template <class Facade> KtGeLinearEnt3dImp *lineImp(Facade &line)
{
    return static_cast<KtGeLinearEnt3dImp *>(KtGeImpEntity3d::getImpl(&line));
}

template <class Facade> const KtGeLinearEnt3dImp *lineImp(const Facade &line)
{
    return static_cast<const KtGeLinearEnt3dImp *>(KtGeImpEntity3d::getImpl(&line));
}

template <class Facade> const KtGeCurve3dImp *curveImp(const Facade &curve)
{
    return static_cast<const KtGeCurve3dImp *>(KtGeImpEntity3d::getImpl(&curve));
}

const KtGePlanarEntImp *planarImp(const KtGePlanarEnt &plane)
{
    return static_cast<const KtGePlanarEntImp *>(KtGeImpEntity3d::getImpl(&plane));
}

const KtGeEllipArc3dImp *arcImp(const KtGeEntity3d &arc)
{
    return static_cast<const KtGeEllipArc3dImp *>(KtGeImpEntity3d::getImpl(&arc));
}

const KtGeEllipArc3dImp *arcImp(const KtGeEntity2d &arc)
{
    return static_cast<const KtGeEllipArc3dImp *>(KtGeImpEntity3d::getImpl(&arc));
}

// The circle-style form: normal −Z for a clockwise arc, the minor axis a quarter turn from the
// reference vector about that normal.
void setCircle2d(KtGeEllipArc3dImp &imp, const KtGePoint2d &center, double radius,
                 double startAngle, double endAngle, const KtGeVector2d &refVec, bool clockWise)
{
    KtGeVector3d n(0.0, 0.0, clockWise ? -1.0 : 1.0);
    KtGeVector3d ref = lift(refVec);
    imp.set(lift(center), ref, n.crossProduct(ref), radius, radius, startAngle, endAngle);
}

// The arc through S, the point at the given distance from the chord's middle, and E.
void bulgeThreePoints(const KtGePoint2d &start, const KtGePoint2d &end, double value, bool isHeight,
                      KtGePoint3d &middle)
{
    KtGeVector2d v = end - start;
    KtGeVector2d n = KtGeVector2d(-v.y, v.x).normal(KtGeContext::gTol);
    double height = isHeight ? value : value * v.length() * 0.5;
    KtGePoint2d m = start + v * 0.5 - n * height;
    middle = lift(m);
}

} // namespace

#define IMP (static_cast<KtGeEllipArc3dImp *>(m_pImpl))
#define CIMP (static_cast<const KtGeEllipArc3dImp *>(m_pImpl))

// 2D ----------------------------------------------------------------------------------------------

static void bind2d(KtGeCircArc2d *facade, KtGeEllipArc3dImp *imp, KtGeImpEntity3d *&slot, int &own)
{
    imp->setApiGeEntityAndTypeId(facade, KtGe::kCircArc2d);
    slot = imp;
    own = 1;
}

KtGeCircArc2d::KtGeCircArc2d()
{
    bind2d(this, new KtGeEllipArc3dImp(), m_pImpl, m_nOwnImpl);
}

KtGeCircArc2d::KtGeCircArc2d(const KtGeCircArc2d &source) = default;

KtGeCircArc2d::KtGeCircArc2d(const KtGePoint2d &center, double radius)
    : KtGeCircArc2d(center, radius, 0.0, kTwoPi)
{}

KtGeCircArc2d::KtGeCircArc2d(const KtGePoint2d &center, double radius, double startAngle,
                             double endAngle, const KtGeVector2d &refVec, bool isClockWise)
    : KtGeCircArc2d()
{
    setCircle2d(*IMP, center, radius, startAngle, endAngle, refVec, isClockWise);
}

KtGeCircArc2d::KtGeCircArc2d(const KtGePoint2d &startPoint, const KtGePoint2d &point,
                             const KtGePoint2d &endPoint)
{
    bind2d(this, new KtGeEllipArc3dImp(lift(startPoint), lift(point), lift(endPoint)), m_pImpl,
           m_nOwnImpl);
}

KtGeCircArc2d::KtGeCircArc2d(const KtGePoint2d &startPoint, const KtGePoint2d &endPoint,
                             double bulge, bool isHeight)
{
    KtGePoint3d middle;
    bulgeThreePoints(startPoint, endPoint, bulge, isHeight, middle);
    bind2d(this, new KtGeEllipArc3dImp(lift(startPoint), middle, lift(endPoint)), m_pImpl,
           m_nOwnImpl);
}

KtGeCircArc2d &KtGeCircArc2d::operator=(const KtGeCircArc2d &source)
{
    KtGeCurve2d::operator=(source);
    return *this;
}

bool KtGeCircArc2d::intersectWith(const KtGeLinearEnt2d &line, int &intn, KtGePoint2d &p1,
                                  KtGePoint2d &p2, const KtGeTol &tol) const
{
    KtGePoint3d q1, q2;
    bool overlap = false;
    bool found = CIMP->intersectWithLine(*lineImp(line), intn, q1, q2, overlap, tol);
    if (intn > 0)
        p1 = drop(q1);
    if (intn > 1)
        p2 = drop(q2);
    return found;
}

bool KtGeCircArc2d::intersectWith(const KtGeCircArc2d &arc, int &intn, KtGePoint2d &p1,
                                  KtGePoint2d &p2, const KtGeTol &tol) const
{
    KtGePoint3d q1, q2;
    bool overlap = false;
    bool found = CIMP->intersectWithArc(*arcImp(arc), intn, q1, q2, overlap, tol);
    if (intn > 0)
        p1 = drop(q1);
    if (intn > 1)
        p2 = drop(q2);
    return found;
}

bool KtGeCircArc2d::tangent(const KtGePoint2d &point, KtGeLine2d &line, const KtGeTol &tol) const
{
    return CIMP->tangent(lift(point), *lineImp(line), tol);
}

bool KtGeCircArc2d::tangent(const KtGePoint2d &point, KtGeLine2d &line, const KtGeTol &tol,
                            KtGe::ErrorCondition &error) const
{
    return CIMP->tangent(lift(point), *lineImp(line), tol, error);
}

bool KtGeCircArc2d::isInside(const KtGePoint2d &point, const KtGeTol &tol) const
{
    return CIMP->isInside(lift(point), tol);
}

KtGePoint2d KtGeCircArc2d::center() const
{
    return drop(CIMP->center());
}

double KtGeCircArc2d::radius() const
{
    return CIMP->majorRadius();
}

double KtGeCircArc2d::startAng() const
{
    return CIMP->startAng();
}

double KtGeCircArc2d::endAng() const
{
    return CIMP->endAng();
}

bool KtGeCircArc2d::isClockWise() const
{
    return CIMP->isClockWise();
}

KtGeVector2d KtGeCircArc2d::refVec() const
{
    return CIMP->refVec();
}

KtGePoint2d KtGeCircArc2d::startPoint() const
{
    return drop(CIMP->startPoint());
}

KtGePoint2d KtGeCircArc2d::endPoint() const
{
    return drop(CIMP->endPoint());
}

KtGeCircArc2d &KtGeCircArc2d::setCenter(const KtGePoint2d &center)
{
    IMP->setCenter(lift(center));
    return *this;
}

KtGeCircArc2d &KtGeCircArc2d::setRadius(double radius)
{
    IMP->setMajorRadius(radius);
    IMP->setMinorRadius(radius);
    return *this;
}

KtGeCircArc2d &KtGeCircArc2d::setAngles(double startAngle, double endAngle)
{
    IMP->setAngles(startAngle, endAngle);
    return *this;
}

KtGeCircArc2d &KtGeCircArc2d::setRefVec(const KtGeVector2d &vec)
{
    KtGeVector3d v = lift(vec);
    IMP->setAxes(v, IMP->normal().crossProduct(v));
    return *this;
}

KtGeCircArc2d &KtGeCircArc2d::setToComplement()
{
    // Reversing the minor axis mirrors the parameter, so the complementary angles cover the rest.
    KtGeVector3d major = IMP->majorAxis();
    KtGeVector3d n = IMP->normal();
    double s = IMP->startAng();
    double e = IMP->endAng();
    IMP->setAxes(major, major.crossProduct(n));
    IMP->setAngles(kTwoPi - s, kTwoPi - e);
    return *this;
}

KtGeCircArc2d &KtGeCircArc2d::set(const KtGePoint2d &center, double radius)
{
    IMP->set(lift(center), KtGeVector3d::kXAxis, KtGeVector3d::kYAxis, radius, radius, 0.0, kTwoPi);
    return *this;
}

KtGeCircArc2d &KtGeCircArc2d::set(const KtGePoint2d &center, double radius, double startAngle,
                                  double endAngle, const KtGeVector2d &refVec, bool isClockWise)
{
    setCircle2d(*IMP, center, radius, startAngle, endAngle, refVec, isClockWise);
    return *this;
}

KtGeCircArc2d &KtGeCircArc2d::set(const KtGePoint2d &startPoint, const KtGePoint2d &point,
                                  const KtGePoint2d &endPoint)
{
    KtGe::ErrorCondition ignored;
    return set(startPoint, point, endPoint, ignored);
}

KtGeCircArc2d &KtGeCircArc2d::set(const KtGePoint2d &startPoint, const KtGePoint2d &point,
                                  const KtGePoint2d &endPoint, KtGe::ErrorCondition &error)
{
    IMP->set(lift(startPoint), lift(point), lift(endPoint), error);
    return *this;
}

KtGeCircArc2d &KtGeCircArc2d::set(const KtGePoint2d &startPoint, const KtGePoint2d &endPoint,
                                  double bulge, bool isHeight)
{
    IMP->set(lift(startPoint), lift(endPoint), bulge, isHeight);
    return *this;
}

KtGeCircArc2d &KtGeCircArc2d::set(const KtGeCurve2d &curve1, const KtGeCurve2d &curve2,
                                  double radius, double &param1, double &param2, bool &success)
{
    IMP->set(*curveImp(curve1), *curveImp(curve2), radius, param1, param2, success);
    return *this;
}

KtGeCircArc2d &KtGeCircArc2d::set(const KtGeCurve2d &curve1, const KtGeCurve2d &curve2,
                                  const KtGeCurve2d &curve3, double &param1, double &param2,
                                  double &param3, bool &success)
{
    IMP->set(*curveImp(curve1), *curveImp(curve2), *curveImp(curve3), param1, param2, param3,
             success);
    return *this;
}

// 3D ----------------------------------------------------------------------------------------------

static void bind3d(KtGeCircArc3d *facade, KtGeEllipArc3dImp *imp, KtGeImpEntity3d *&slot, int &own)
{
    imp->setApiGeEntityAndTypeId(facade, KtGe::kCircArc3d);
    slot = imp;
    own = 1;
}

KtGeCircArc3d::KtGeCircArc3d()
{
    bind3d(this, new KtGeEllipArc3dImp(), m_pImpl, m_nOwnImpl);
}

KtGeCircArc3d::KtGeCircArc3d(const KtGeCircArc3d &source) = default;

KtGeCircArc3d::KtGeCircArc3d(const KtGePoint3d &center, const KtGeVector3d &normal, double radius)
    : KtGeCircArc3d()
{
    set(center, normal, radius);
}

KtGeCircArc3d::KtGeCircArc3d(const KtGePoint3d &center, const KtGeVector3d &normal,
                             const KtGeVector3d &refVec, double radius, double startAngle,
                             double endAngle)
{
    bind3d(this, new KtGeEllipArc3dImp(center, normal, refVec, radius, startAngle, endAngle),
           m_pImpl, m_nOwnImpl);
}

KtGeCircArc3d::KtGeCircArc3d(const KtGePoint3d &startPoint, const KtGePoint3d &point,
                             const KtGePoint3d &endPoint)
{
    bind3d(this, new KtGeEllipArc3dImp(startPoint, point, endPoint), m_pImpl, m_nOwnImpl);
}

KtGeCircArc3d &KtGeCircArc3d::operator=(const KtGeCircArc3d &source)
{
    KtGeCurve3d::operator=(source);
    return *this;
}

KtGePoint3d KtGeCircArc3d::closestPointToPlane(const KtGePlanarEnt &plane,
                                               KtGePoint3d &pointOnPlane, const KtGeTol &tol) const
{
    return CIMP->closestPointToPlane(*planarImp(plane), pointOnPlane, tol);
}

bool KtGeCircArc3d::intersectWith(const KtGeLinearEnt3d &line, int &intn, KtGePoint3d &p1,
                                  KtGePoint3d &p2, const KtGeTol &tol) const
{
    return CIMP->intersectWith(*lineImp(line), intn, p1, p2, tol);
}

bool KtGeCircArc3d::intersectWith(const KtGeCircArc3d &arc, int &intn, KtGePoint3d &p1,
                                  KtGePoint3d &p2, const KtGeTol &tol) const
{
    bool overlap = false;
    return CIMP->intersectWithArc(*arcImp(arc), intn, p1, p2, overlap, tol);
}

bool KtGeCircArc3d::intersectWith(const KtGePlanarEnt &plane, int &intn, KtGePoint3d &p1,
                                  KtGePoint3d &p2, const KtGeTol &tol) const
{
    return CIMP->intersectWith(*planarImp(plane), intn, p1, p2, tol);
}

bool KtGeCircArc3d::projIntersectWith(const KtGeLinearEnt3d &line, const KtGeVector3d &projDir,
                                      int &numInt, KtGePoint3d &pntOnArc1, KtGePoint3d &pntOnArc2,
                                      KtGePoint3d &pntOnLine1, KtGePoint3d &pntOnLine2,
                                      const KtGeTol &tol) const
{
    return CIMP->projIntersectWith(*lineImp(line), projDir, numInt, pntOnArc1, pntOnArc2,
                                   pntOnLine1, pntOnLine2, tol);
}

bool KtGeCircArc3d::tangent(const KtGePoint3d &point, KtGeLine3d &line, const KtGeTol &tol) const
{
    return CIMP->tangent(point, *lineImp(line), tol);
}

bool KtGeCircArc3d::tangent(const KtGePoint3d &point, KtGeLine3d &line, const KtGeTol &tol,
                            KtGe::ErrorCondition &error) const
{
    return CIMP->tangent(point, *lineImp(line), tol, error);
}

void KtGeCircArc3d::getPlane(KtGePlane &plane) const
{
    CIMP->getPlane(*static_cast<KtGePlaneImp *>(KtGeImpEntity3d::getImpl(&plane)));
}

bool KtGeCircArc3d::isInside(const KtGePoint3d &point, const KtGeTol &tol) const
{
    return CIMP->isInside(point, tol);
}

KtGePoint3d KtGeCircArc3d::center() const
{
    return CIMP->center();
}

KtGeVector3d KtGeCircArc3d::normal() const
{
    return CIMP->normal();
}

KtGeVector3d KtGeCircArc3d::refVec() const
{
    return CIMP->majorAxis();
}

double KtGeCircArc3d::radius() const
{
    return CIMP->majorRadius();
}

double KtGeCircArc3d::startAng() const
{
    return CIMP->startAng();
}

double KtGeCircArc3d::endAng() const
{
    return CIMP->endAng();
}

KtGePoint3d KtGeCircArc3d::startPoint() const
{
    return CIMP->startPoint();
}

KtGePoint3d KtGeCircArc3d::endPoint() const
{
    return CIMP->endPoint();
}

KtGeCircArc3d &KtGeCircArc3d::setCenter(const KtGePoint3d &center)
{
    IMP->setCenter(center);
    return *this;
}

KtGeCircArc3d &KtGeCircArc3d::setAxes(const KtGeVector3d &majorAxis, const KtGeVector3d &minorAxis)
{
    IMP->setAxes(majorAxis, minorAxis);
    return *this;
}

KtGeCircArc3d &KtGeCircArc3d::setRadius(double radius)
{
    IMP->setMajorRadius(radius);
    IMP->setMinorRadius(radius);
    return *this;
}

KtGeCircArc3d &KtGeCircArc3d::setAngles(double startAngle, double endAngle)
{
    IMP->setAngles(startAngle, endAngle);
    return *this;
}

KtGeCircArc3d &KtGeCircArc3d::set(const KtGePoint3d &center, const KtGeVector3d &normal,
                                  double radius)
{
    KtGeVector3d perp = normal.perpVector();
    IMP->set(center, perp.normal(), normal.crossProduct(perp).normal(), radius, radius);
    return *this;
}

KtGeCircArc3d &KtGeCircArc3d::set(const KtGePoint3d &center, const KtGeVector3d &normal,
                                  const KtGeVector3d &refVec, double radius, double startAngle,
                                  double endAngle)
{
    IMP->set(center, refVec.normal(), normal.crossProduct(refVec).normal(), radius, radius,
             startAngle, endAngle);
    return *this;
}

KtGeCircArc3d &KtGeCircArc3d::set(const KtGePoint3d &startPoint, const KtGePoint3d &point,
                                  const KtGePoint3d &endPoint)
{
    KtGe::ErrorCondition ignored;
    return set(startPoint, point, endPoint, ignored);
}

KtGeCircArc3d &KtGeCircArc3d::set(const KtGePoint3d &startPoint, const KtGePoint3d &point,
                                  const KtGePoint3d &endPoint, KtGe::ErrorCondition &error)
{
    IMP->set(startPoint, point, endPoint, error);
    return *this;
}

KtGeCircArc3d &KtGeCircArc3d::set(const KtGeCurve3d &curve1, const KtGeCurve3d &curve2,
                                  double radius, double &param1, double &param2, bool &success)
{
    IMP->set(*curveImp(curve1), *curveImp(curve2), radius, param1, param2, success);
    return *this;
}

KtGeCircArc3d &KtGeCircArc3d::set(const KtGeCurve3d &curve1, const KtGeCurve3d &curve2,
                                  const KtGeCurve3d &curve3, double &param1, double &param2,
                                  double &param3, bool &success)
{
    IMP->set(*curveImp(curve1), *curveImp(curve2), *curveImp(curve3), param1, param2, param3,
             success);
    return *this;
}
