#pragma once

// Not public: the data of a line and its operations.

#include "KtDbCurveImp.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"

#include <cstdint>

class KtDbLine;
class KtGeCurve3d;
class KtGeLineSeg3d;
class KtGeTol;

/// Start and end point in world coordinates; thickness and normal take a presence bit and
/// are kept only while they differ from 0 and (0, 0, 1).
class PVDATABASE_EXPORT KtDbLineImp : public KtDbCurveImp
{
public:
    explicit KtDbLineImp(KtDbObject *facade);
    ~KtDbLineImp() override;

    KtGePoint3d startPoint() const;
    KtGePoint3d endPoint() const;
    /// Write check, store, record the graphics change.
    Tavo::ErrorStatus setStartPoint(const KtGePoint3d &point);
    Tavo::ErrorStatus setEndPoint(const KtGePoint3d &point);
    double thickness() const override;
    /// Exactly 0 removes the stored thickness.
    virtual Tavo::ErrorStatus setThickness(double thickness);
    KtGeVector3d normal() const;
    /// A normal equal to the Z axis (global tolerance) removes the stored one.
    Tavo::ErrorStatus setNormal(const KtGeVector3d &normal);

    // The entity protocol.
    Tavo::ErrorStatus getClassID(_GUID *classId) const override;

    /// Never casts or receives shadows.
    bool castShadows() const override { return false; }

    bool receiveShadows() const override { return false; }

    Tavo::ErrorStatus getPlane(KtGePlane &plane, KtDb::Planarity &planarity) const;
    Tavo::ErrorStatus getGripPoints(KtArray<KtGePoint3d> &gripPoints) const;
    Tavo::ErrorStatus moveGripPointsAt(const KtArray<int> &indices,
                                       const KtGeVector3d &offset) override;
    Tavo::ErrorStatus getStretchPoints(KtArray<KtGePoint3d> &stretchPoints) const override;
    Tavo::ErrorStatus moveStretchPointsAt(const KtArray<int> &indices,
                                          const KtGeVector3d &offset) override;
    Tavo::ErrorStatus getOsnapPoints(KtDb::OsnapMode mode, const KtGePoint3d &pickPoint,
                                     const KtGePoint3d &lastPoint, const KtGeMatrix3d &viewXform,
                                     KtArray<KtGePoint3d> &snapPoints) const;
    Tavo::ErrorStatus transformBy(const KtGeMatrix3d &xform);
    Tavo::ErrorStatus getTransformedCopy(const KtGeMatrix3d &xform,
                                         KtDbEntity *&copy) const override;
    /// The thickness is not drawn here: the traits carry it and the drawing system extrudes.
    bool worldDraw(KtGiWorldDraw *worldDraw) override;
    /// The common lines, then the points, length, angles and deltas in the current UCS.
    void list() const override;

    // The curve protocol.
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
    Tavo::ErrorStatus getOffsetCurves(double distance, KtArray<void *> &curves) const override;
    Tavo::ErrorStatus getOffsetCurvesGivenPlaneNormal(const KtGeVector3d &planeNormal,
                                                      double distance,
                                                      KtArray<void *> &curves) const override;
    Tavo::ErrorStatus getSplitCurves(const KtArray<double> &params,
                                     KtArray<void *> &curves) const override;
    Tavo::ErrorStatus getSplitCurves(const KtArray<KtGePoint3d> &points,
                                     KtArray<void *> &curves) const override;
    Tavo::ErrorStatus extend(double newParam) override;
    Tavo::ErrorStatus extend(bool extendStart, const KtGePoint3d &toPoint) override;
    Tavo::ErrorStatus getArea(double &area) const override;
    /// Read check; 0.
    virtual Tavo::ErrorStatus getStartParam(double &param);
    using KtDbCurveImp::getStartParam;

    // The bridge to the geometry line segment, parameterized like the line.
    /// A new segment (the caller's) from getGeLineSegData.
    Tavo::ErrorStatus getGeCurveData(KtGeCurve3d *&curve, const KtGeTol &tol) const;
    /// The segment through the start point along the unit direction over [0, length].
    Tavo::ErrorStatus getGeLineSegData(KtGeLineSeg3d &segment, const KtGeTol &tol) const;
    /// The segment's end points, and the normal when one is given.
    Tavo::ErrorStatus setFromLineSegData(const KtGeLineSeg3d &segment, const KtGeVector3d *normal,
                                         const KtGeTol &tol);

    // Filing.
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields_R12(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields_R12(KtDbDxfFiler *filer) const override;

private:
    /// Stores the point and records the graphics change.
    Tavo::ErrorStatus storePoint(KtGePoint3d &target, const KtGePoint3d &point);
    bool isThick() const;
    /// A clone of the line, or a new line with its properties and data when cloning fails.
    KtDbLine *copyOfLine() const;

    KtGePoint3d m_start;
    KtGePoint3d m_end;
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
