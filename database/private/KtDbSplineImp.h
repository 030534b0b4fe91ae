#pragma once

// Not public: the data of a spline and its operations.

#include "KtDbCurveImp.h"
#include "KtGeContext.h"
#include "KtGePoint3d.h"
#include "KtGeTol.h"
#include "KtGeVector3d.h"

#include <cstdint>

class KtDbSpline;
class KtGeCurve3d;
class KtGeNurbCurve3d;
class KtGiWorldDraw;

/// One NURBS curve holding both the fit and the control data, a cached planarity state with
/// its normal, and the spline flags that newer files carry.
class PVDATABASE_EXPORT KtDbSplineImp : public KtDbCurveImp
{
public:
    /// Bits of the state byte.
    enum StateBits : std::uint8_t {
        kPeriodicMark = 0x01,
        kPlanarBit = 0x02,
        kLinearBit = 0x04,
        kPlanarityMask = 0x06,
    };

    /// The planarity states, read as the state byte's bits 1 and 2.
    enum Planarity : std::uint8_t {
        kNonPlanar = 0,
        kPlanar = kPlanarBit,
        kUndetermined = kLinearBit,
        kLinear = kPlanarBit | kLinearBit,
    };

    /// The spline flags.
    enum SplineFlags : std::uint32_t {
        kFitMethod = 0x01,
        kFrameShown = 0x02,
        kPeriodic = 0x04,
        kCarriesFitData = 0x08,
        kGripsAreControlPoints = 0x10,
    };

    /// The knot parameterisation of a spline stored by control points only.
    static constexpr int kControlPointsOnly = 15;

    explicit KtDbSplineImp(KtDbObject *facade);
    KtDbSplineImp(KtDbObject *facade, const KtArray<KtGePoint3d> &fitPoints, int degree,
                  double fitTolerance);
    KtDbSplineImp(KtDbObject *facade, const KtArray<KtGePoint3d> &fitPoints,
                  const KtGeVector3d &startTangent, const KtGeVector3d &endTangent, int degree,
                  double fitTolerance);
    KtDbSplineImp(KtDbObject *facade, int degree, bool rational, bool closed, bool periodic,
                  const KtArray<KtGePoint3d> &controlPoints, const KtArray<double> &knots,
                  const KtArray<double> &weights, double controlPointTolerance);
    KtDbSplineImp(KtDbObject *facade, const KtGePoint3d &center, const KtGeVector3d &unitNormal,
                  const KtGeVector3d &majorAxis, double radiusRatio, double startAngle,
                  double endAngle);
    ~KtDbSplineImp() override;
    KtDbSplineImp(const KtDbSplineImp &) = delete;
    KtDbSplineImp &operator=(const KtDbSplineImp &) = delete;

    // Fields.
    std::uint32_t splineFlags() const { return m_splineFlags; }

    void setSplineFlags(std::uint32_t flags) { m_splineFlags = flags; }

    int knotParameterization() const { return m_knotParam; }

    void setKnotParameterization(int param) { m_knotParam = param; }

    double controlPointTolerance() const { return m_controlTol; }

    std::uint8_t planarity() const { return m_state & kPlanarityMask; }

    /// The planarity becomes undetermined.
    void invalidateFlags();
    void setPlanar(bool on);
    void setLinear(bool on);
    void setPeriodic(bool on);

    // Control data.
    bool isNull() const { return m_curve == nullptr; }

    int degree() const;
    Tavo::ErrorStatus elevateDegree(int newDegree);
    bool isRational() const;
    int numControlPoints() const;
    Tavo::ErrorStatus getControlPointAt(int index, KtGePoint3d &point) const;
    Tavo::ErrorStatus setControlPointAt(int index, const KtGePoint3d &point);
    double weightAt(int index) const;
    Tavo::ErrorStatus setWeightAt(int index, double weight);
    Tavo::ErrorStatus insertKnot(double param);
    Tavo::ErrorStatus reverseCurve();
    Tavo::ErrorStatus getNurbsData(int &degree, bool &rational, bool &closed, bool &periodic,
                                   KtArray<KtGePoint3d> &controlPoints, KtArray<double> &knots,
                                   KtArray<double> &weights, double &controlPointTolerance,
                                   double &knotTolerance) const;
    Tavo::ErrorStatus setNurbsData(int degree, bool rational, bool closed, bool periodic,
                                   const KtArray<KtGePoint3d> &controlPoints,
                                   const KtArray<double> &knots, const KtArray<double> &weights,
                                   double controlPointTolerance);

    // Fit data.
    int numFitPoints() const;
    Tavo::ErrorStatus getFitPointAt(int index, KtGePoint3d &point) const;
    Tavo::ErrorStatus setFitPointAt(int index, const KtGePoint3d &point);
    Tavo::ErrorStatus insertFitPointAt(int index, const KtGePoint3d &point);
    Tavo::ErrorStatus removeFitPointAt(int index);
    double fitTolerance() const;
    Tavo::ErrorStatus setFitTol(double tolerance);
    Tavo::ErrorStatus getFitTangents(KtGeVector3d &startTangent, KtGeVector3d &endTangent) const;
    Tavo::ErrorStatus setFitTangents(const KtGeVector3d &startTangent,
                                     const KtGeVector3d &endTangent);
    bool hasFitData() const;
    Tavo::ErrorStatus getFitData(KtArray<KtGePoint3d> &fitPoints, int &degree, double &fitTolerance,
                                 bool &tangentsExist, KtGeVector3d &startTangent,
                                 KtGeVector3d &endTangent) const;
    Tavo::ErrorStatus setFitData(const KtArray<KtGePoint3d> &fitPoints, int degree,
                                 double fitTolerance, const KtGeVector3d &startTangent,
                                 const KtGeVector3d &endTangent);
    Tavo::ErrorStatus purgeFitData();
    /// Joining another spline onto this one is not supported: eNotImplementedYet, nothing
    /// changed.
    Tavo::ErrorStatus mergeWith(const KtDbSplineImp *other);
    /// The curve derives its fit data from its control data with the stored knot
    /// parameterisation.
    void rebuildFitData();
    /// The curve interpolates its fit data under the knot parameterisation given (0, 1 or 2).
    void interpolateFitDataBy(int param);

    // Planarity.
    /// The first and last fit points (or control points) closer than 1e-6.
    bool isClosedSpline() const;
    bool isPlanarImp() const;
    bool isLinear() const;
    KtGeVector3d getNormal() const;
    Tavo::ErrorStatus getPlane(KtGePlane &plane, KtDb::Planarity &planarity) const;
    /// Computes the planarity when it is undetermined.
    void checkPlanarAndLinearFlags() const;

    // The entity protocol.
    Tavo::ErrorStatus getClassID(_GUID *classId) const override;

    /// Never casts or receives shadows.
    bool castShadows() const override { return false; }

    bool receiveShadows() const override { return false; }

    /// The shadow settings of a spline are fixed; nothing changes.
    Tavo::ErrorStatus setCastShadows(bool) override { return Tavo::eOk; }

    Tavo::ErrorStatus setReceiveShadows(bool) override { return Tavo::eOk; }

    Tavo::ErrorStatus getGripPoints(KtArray<KtGePoint3d> &gripPoints) const;
    Tavo::ErrorStatus moveGripPointsAt(const KtArray<int> &indices,
                                       const KtGeVector3d &offset) override;
    Tavo::ErrorStatus getOsnapPoints(KtDb::OsnapMode mode, const KtGePoint3d &pickPoint,
                                     const KtGePoint3d &lastPoint, const KtGeMatrix3d &viewXform,
                                     KtArray<KtGePoint3d> &snapPoints) const;
    Tavo::ErrorStatus transformBy(const KtGeMatrix3d &xform);
    bool worldDraw(KtGiWorldDraw *worldDraw) override;
    /// Each control point as a dot when the frame flag is set.
    void drawFrame(KtGiWorldDraw *worldDraw) const;
    void list() const override;
    Tavo::ErrorStatus audit(KtDbAuditInfo *auditInfo) override;

    // The curve protocol.
    Tavo::ErrorStatus getStartParam(double &param) const override;
    Tavo::ErrorStatus getEndParam(double &param) const override;
    Tavo::ErrorStatus getStartPoint(KtGePoint3d &point) const override;
    Tavo::ErrorStatus getEndPoint(KtGePoint3d &point) const override;
    Tavo::ErrorStatus getPointAtParam(double param, KtGePoint3d &point) const override;
    Tavo::ErrorStatus getParamAtPoint(const KtGePoint3d &point, double &param) const override;
    Tavo::ErrorStatus getDistAtParam(double param, double &dist) const override;
    Tavo::ErrorStatus getParamAtDist(double dist, double &param) const override;
    Tavo::ErrorStatus getFirstDeriv(double param, KtGeVector3d &deriv) const override;
    using KtDbCurveImp::getFirstDeriv;
    Tavo::ErrorStatus getSecondDeriv(double param, KtGeVector3d &deriv) const override;
    using KtDbCurveImp::getSecondDeriv;
    Tavo::ErrorStatus getClosestPointTo(const KtGePoint3d &given, KtGePoint3d &closest,
                                        bool extend) const override;
    Tavo::ErrorStatus getClosestPointTo(const KtGePoint3d &given, const KtGeVector3d &direction,
                                        KtGePoint3d &closest, bool extend) const override;
    Tavo::ErrorStatus getOrthoProjectedCurve(const KtGePlane &plane,
                                             KtDbCurve *&projected) const override;
    Tavo::ErrorStatus getProjectedCurve(const KtGePlane &plane, const KtGeVector3d &direction,
                                        KtDbCurve *&projected) const override;
    /// The spline curve extension offsets; none is registered here: eNotApplicable.
    Tavo::ErrorStatus getOffsetCurves(double distance, KtArray<void *> &curves) const override;
    Tavo::ErrorStatus getOffsetCurvesGivenPlaneNormal(const KtGeVector3d &planeNormal,
                                                      double distance,
                                                      KtArray<void *> &curves) const override;
    Tavo::ErrorStatus getSpline(KtDbSpline *&spline) const;
    Tavo::ErrorStatus getSplitCurvesImp(const KtArray<double> &params,
                                        KtArray<void *> &curves) const;
    Tavo::ErrorStatus getSplitCurvesImp(const KtArray<KtGePoint3d> &points,
                                        KtArray<void *> &curves) const;
    Tavo::ErrorStatus getAreaImp(double &area) const;

    // Filing.
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    /// Takes the flags an older DWG file carried in extended data back into the fields.
    Tavo::ErrorStatus composeForLoad(KtDbObject *object, int fileType,
                                     KtDb::KtDbDwgVersion version) override;
    /// For a DWG file that cannot hold the flags, attaches them as extended data.
    Tavo::ErrorStatus decomposeForSave(KtDb::KtDbDwgVersion version, KtDbObject *&replaceObj,
                                       KtDbObjectId &replaceId, bool &exchangeXData) override;

    // The geometry.
    const KtGeNurbCurve3d *nurbCurve3d() const { return m_curve; }

    void setNurbCurve3d(const KtGeNurbCurve3d *curve);
    /// A new copy of the curve, owned by the caller; eOk.
    Tavo::ErrorStatus getGeCurveData(KtGeCurve3d *&curve,
                                     const KtGeTol &tol = KtGeContext::gTol) const;
    /// The curve assigned into curve; eOk.
    Tavo::ErrorStatus getGeSplineData(KtGeNurbCurve3d &curve,
                                      const KtGeTol &tol = KtGeContext::gTol) const;
    /// A copy of curve replaces the held one; the normal is not used. The planarity is computed
    /// again on the next query.
    Tavo::ErrorStatus setFromGeSplineData(const KtGeNurbCurve3d &curve,
                                          const KtGeVector3d *normal = nullptr,
                                          const KtGeTol &tol = KtGeContext::gTol);

protected:
    /// Points along the spline: in its plane when it has one, else a 3D polyline.
    bool getR12Polyline(PvDbR12Polyline &polyline) const override;

public:
    // The field block alone: surfaces file it as the record of a curve they were made from.
    Tavo::ErrorStatus dwgInFieldsForImpSpline(KtDbDwgFiler *filer);
    Tavo::ErrorStatus dwgOutFieldsForImpSpline(KtDbDwgFiler *filer) const;

private:
    /// A new spline with this entity's properties and the control data of piece.
    KtDbSpline *splineFromPiece(const KtGeNurbCurve3d &piece, double knotTolerance) const;
    /// Deletes fit points lying within 1e-10 of their neighbour; true when one went.
    bool dropCoincidentFitPoints();

    double m_controlTol = 1e-10;
    mutable std::uint8_t m_state = kPlanar;
    std::uint32_t m_splineFlags = 0;
    int m_knotParam = 0;
    // The extended data a save in progress gave the spline for the older file (1 the spline
    // data, 2 the periodic data), taken off again once the save is done.
    std::uint8_t m_xDataForSave = 0;
    mutable KtGeVector3d m_normal{0.0, 0.0, 0.0};
    KtGeNurbCurve3d *m_curve = nullptr;
    // Intersection through the shared curve functions.
public:
    Tavo::ErrorStatus intersectWith(const KtDbEntity *thisEntity, const KtDbEntity *other,
                                    KtDb::Intersect intType, int thisExtend, int otherExtend,
                                    KtArray<KtGePoint3d> &points, std::intptr_t thisGsMarker,
                                    std::intptr_t otherGsMarker) const override;
    Tavo::ErrorStatus intersectWith(const KtDbEntity *thisEntity, const KtDbEntity *other,
                                    KtDb::Intersect intType, int thisExtend, int otherExtend,
                                    const KtGePlane &projPlane, KtArray<KtGePoint3d> &points,
                                    std::intptr_t thisGsMarker, std::intptr_t otherGsMarker,
                                    bool projected) const override;
};
