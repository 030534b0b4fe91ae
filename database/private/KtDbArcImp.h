#pragma once

// Not public: the angles of an arc and the operations in which it differs from a circle.

#include "KtDbCircleImp.h"

class KtDbArc;
class KtGeCircArc3d;

/// An angle brought into [0, 2 pi]: a negative angle by fmod plus 2 pi, one of 2 pi or more by
/// fmod.
PVDATABASE_EXPORT double pvDbArcNormalizedAngle(double angle);
/// low <= angle <= high, no tolerance; false for a NaN.
PVDATABASE_EXPORT bool isInsideTwoAngle(double angle, double low, double high);
/// Gives arc the shape of geArc, which lies in the arc's plane, keeping the arc's normal.
PVDATABASE_EXPORT void setDbArcFromGeArc(const KtGeCircArc3d &geArc, KtDbArc *arc);

/// The circle's data and start and end angles in the frame of the normal.
class PVDATABASE_EXPORT KtDbArcImp : public KtDbCircleImp
{
public:
    explicit KtDbArcImp(KtDbObject *facade);
    ~KtDbArcImp() override;

    double startAngle() const;
    double endAngle() const;
    Tavo::ErrorStatus setStartAngle(double angle);
    Tavo::ErrorStatus setEndAngle(double angle);

    /// A new geometry arc with the arc's angles.
    Tavo::ErrorStatus getGeCurveData(KtGeCircArc3d *&curve) const override;
    void getGeArcData(KtGeCircArc3d &arc) const;
    /// eWrongObjectType for a closed geometry arc.
    Tavo::ErrorStatus setFromGeArcData(const KtGeCircArc3d &arc);

    // The entity protocol.
    Tavo::ErrorStatus getClassID(_GUID *classId) const override;
    Tavo::ErrorStatus getGripPoints(KtArray<KtGePoint3d> &gripPoints) const override;
    Tavo::ErrorStatus moveGripPointsAt(const KtArray<int> &indices,
                                       const KtGeVector3d &offset) override;
    Tavo::ErrorStatus getStretchPoints(KtArray<KtGePoint3d> &stretchPoints) const override;
    Tavo::ErrorStatus moveStretchPointsAt(const KtArray<int> &indices,
                                          const KtGeVector3d &offset) override;
    Tavo::ErrorStatus getOsnapPoints(KtDb::OsnapMode mode, const KtGePoint3d &pickPoint,
                                     const KtGePoint3d &lastPoint, const KtGeMatrix3d &viewXform,
                                     KtArray<KtGePoint3d> &snapPoints) const override;
    Tavo::ErrorStatus transformBy(const KtGeMatrix3d &xform) override;
    Tavo::ErrorStatus getTransformedCopy(const KtGeMatrix3d &xform,
                                         KtDbEntity *&copy) const override;
    bool worldDraw(KtGiWorldDraw *worldDraw) override;
    void list() const override;

    // The curve protocol.
    bool isClosed() const override;
    bool isPeriodic() const override;
    Tavo::ErrorStatus getStartParam(double &param) const override;
    Tavo::ErrorStatus getEndParam(double &param) const override;
    Tavo::ErrorStatus getStartPoint(KtGePoint3d &point) const override;
    Tavo::ErrorStatus getEndPoint(KtGePoint3d &point) const override;
    Tavo::ErrorStatus getPointAtParam(double param, KtGePoint3d &point) const override;
    Tavo::ErrorStatus getParamAtPoint(const KtGePoint3d &point, double &param) const override;
    Tavo::ErrorStatus getDistAtParam(double param, double &dist) const override;
    Tavo::ErrorStatus getParamAtDist(double dist, double &param) const override;
    Tavo::ErrorStatus getFirstDeriv(double param, KtGeVector3d &deriv) const override;
    using KtDbCircleImp::getFirstDeriv;
    Tavo::ErrorStatus getSecondDeriv(double param, KtGeVector3d &deriv) const override;
    using KtDbCircleImp::getSecondDeriv;
    Tavo::ErrorStatus getClosestPointTo(const KtGePoint3d &given, const KtGeVector3d &direction,
                                        KtGePoint3d &closest, bool extend) const override;
    using KtDbCircleImp::getClosestPointTo;
    Tavo::ErrorStatus getOffsetCurves(double distance, KtArray<void *> &curves) const override;
    Tavo::ErrorStatus getSplitCurves(const KtArray<double> &params,
                                     KtArray<void *> &curves) const override;
    using KtDbCircleImp::getSplitCurves;
    Tavo::ErrorStatus extend(double newParam) override;
    Tavo::ErrorStatus extend(bool extendStart, const KtGePoint3d &toPoint) override;
    Tavo::ErrorStatus getArea(double &area) const override;

    // Filing.
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields_R12(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields_R12(KtDbDxfFiler *filer) const override;

protected:
    KtDbCurve *copyOfCurve() const override;

private:
    /// A clone of the arc, or a new arc with its properties and data when cloning fails.
    KtDbArc *copyOfArc() const;
    /// The arc from start to end angle through the setters.
    KtDbArc *pieceOfArc(double start, double end) const;

    double m_startAngle = 0.0;
    double m_endAngle = 0.0;
};
