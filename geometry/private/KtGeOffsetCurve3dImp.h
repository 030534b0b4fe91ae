// Not public: shared by the geometry library, its tests and the libraries built on it.
// Implementation of 2D and 3D offset curves.
#pragma once

#include "KtGeCurve3dImp.h"
#include "KtGeInterval.h"
#include "KtGeMatrix3d.h"
#include "KtGeVector3d.h"
#include "PvGeometryExport.h"

class KtGeCurve2d;
class KtGeCurve3d;

/// The base curve moved, at every parameter, by the distance along normal × unit tangent. The
/// parameter is the base curve's. The offset curve refers to its base curve, so it follows the
/// base's later edits, and its copies share that base. It holds a share of the base: a base
/// whose facade goes first stays alive until the last offset on it lets go. A base owned in
/// another way (a piece of a composite, an object on the stack) must outlive the offset.
class PVGEOMETRY_EXPORT KtGeOffsetCurve3dImp : public KtGeCurve3dImp
{
public:
    /// No base curve, normal Z, distance 0, unbounded interval.
    KtGeOffsetCurve3dImp();
    /// Refers to curve; the normal is made unit; the interval is the curve's.
    KtGeOffsetCurve3dImp(const KtGeCurve3dImp &curve, const KtGeVector3d &planeNormal,
                         double offsetDistance);
    KtGeOffsetCurve3dImp(const KtGeOffsetCurve3dImp &source);
    KtGeOffsetCurve3dImp &operator=(const KtGeOffsetCurve3dImp &source);

    // Overrides of inherited slots, in slot order.
    ~KtGeOffsetCurve3dImp() override;
    bool isKindOf(KtGe::EntityId id, bool checkDimension) const override;
    using KtGeCurve3dImp::isKindOf;
    KtGeImpEntity3d *copy() const override;
    bool isEqualTo(const KtGeImpEntity3d &other,
                   const KtGeTol &tol = KtGeContext::gTol) const override;
    /// Does nothing: the offset keeps its definition in the base curve's space.
    KtGeImpEntity3d &transformBy(const KtGeMatrix3d &xform) override;
    void getInterval(KtGeInterval &range) const override;
    using KtGeCurve3dImp::getInterval;
    /// Mirrors the stored interval inside the base curve's interval.
    KtGeCurve3dImp &reverseParam() override;
    KtGeCurve3dImp &setInterval() override;
    bool setInterval(const KtGeInterval &range) override;
    double paramOf(const KtGePoint3d &point, const KtGeTol &tol = KtGeContext::gTol) const override;
    bool isPeriodic(double &period) const override;
    bool isDegenerate(KtGe::EntityId &degenerateType,
                      const KtGeTol &tol = KtGeContext::gTol) const override;
    bool isDegenerate(KtGeImpEntity3d *&degenerateEntity,
                      const KtGeTol &tol = KtGeContext::gTol) const override;
    bool hasStartPoint(KtGePoint3d &startPoint) const override;
    bool hasEndPoint(KtGePoint3d &endPoint) const override;
    /// The base point where the base curve's first derivative vanishes.
    KtGePoint3d evalPoint(double param) const override;
    /// Where the base curve's first derivative vanishes: the base point and its derivatives.
    KtGePoint3d evalPoint(double param, int numDeriv,
                          KtArray<KtGeVector3d> &derivArray) const override;
    using KtGeCurve3dImp::appendSamplePoints;
    /// The base curve's samples and parameters, each point moved onto the offset.
    void appendSamplePoints(double fromParam, double toParam, double approxEps,
                            KtArray<KtGePoint3d> &pointArray,
                            KtArray<double> *paramArray) const override;

    // Appended in this order.
    /// The shared base curve; null when none is set.
    virtual const KtGeCurve3dImp *curve() const;
    virtual KtGeVector3d normal() const;
    virtual double offsetDistance() const;
    /// False.
    virtual bool paramDirection() const;
    /// The identity.
    virtual KtGeMatrix3d transformation() const;
    /// Refers to curve as the base from now on; the interval stays.
    virtual KtGeOffsetCurve3dImp &setCurve(const KtGeCurve3dImp &curve);
    /// Stored as given, not made unit.
    virtual KtGeOffsetCurve3dImp &setNormal(const KtGeVector3d &planeNormal);
    virtual KtGeOffsetCurve3dImp &setOffsetDistance(double offsetDistance);

    /// A facade on the base curve, kept and deleted by this object; null without a base curve.
    const KtGeCurve3d *curveFacade3d() const;
    const KtGeCurve2d *curveFacade2d() const;

private:
    void dropCurve();

    const KtGeCurve3dImp *m_pCurve; // shared (retainShare), may be null
    KtGeVector3d m_normal;
    double m_offsetDistance;
    KtGeInterval m_interval;
    mutable KtGeCurve3d *m_pFacade3d; // made on demand around m_pCurve
    mutable KtGeCurve2d *m_pFacade2d;
};
