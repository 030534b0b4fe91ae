#pragma once

// Not public: the implementation base of every curve entity and its defaults.

#include "KtArray.h"
#include "KtDbEntityImp.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"

#include <vector>

class KtDbCurve;
class KtGeMatrix3d;
class KtGePlane;

/// A vertex of the POLYLINE that stands in for a curve in an R12 DXF file: a point in the
/// polyline's object coordinates (world coordinates for a 3D polyline), with the widths and the
/// bulge of the segment that starts there.
struct PvDbR12Vertex
{
    KtGePoint3d point;
    double startWidth = 0.0;
    double endWidth = 0.0;
    double bulge = 0.0;
};

/// The POLYLINE that stands in for a curve that R12 DXF files cannot hold: a 2D polyline in the
/// plane of its normal at its elevation, or a 3D polyline.
struct PvDbR12Polyline
{
    bool is3d = false;
    bool closed = false;
    bool plinegen = false;
    KtGeVector3d normal = KtGeVector3d::kZAxis;
    double elevation = 0.0;
    double thickness = 0.0;
    std::vector<PvDbR12Vertex> vertices;

    /// Takes world points of a curve: a 2D polyline in the plane of normal (the Z axis for
    /// one opposite to it) when given one, else a 3D polyline. A closed curve drops its last
    /// point when that repeats the first.
    void setPoints(const KtArray<KtGePoint3d> &points, const KtGeVector3d *planeNormal,
                   bool closedCurve);
};

/// The curve operations' defaults. A concrete curve overrides what it supports; the point and
/// distance forms are composed from the parameter forms, so that a curve answering those gets
/// them for free, and the first failing step's status reaches the caller.
class PVDATABASE_EXPORT KtDbCurveImp : public KtDbEntityImp
{
public:
    explicit KtDbCurveImp(KtDbObject *facade);
    ~KtDbCurveImp() override;

    /// The virtual start and end points (both starting at the origin, statuses ignored) equal
    /// within the global tolerance.
    virtual bool isClosed() const;
    /// False.
    virtual bool isPeriodic() const;
    // eNotImplementedYet, outputs untouched, unless a line says otherwise.
    virtual Tavo::ErrorStatus getStartParam(double &param) const;
    virtual Tavo::ErrorStatus getEndParam(double &param) const;
    virtual Tavo::ErrorStatus getStartPoint(KtGePoint3d &point) const;
    virtual Tavo::ErrorStatus getEndPoint(KtGePoint3d &point) const;
    virtual Tavo::ErrorStatus getPointAtParam(double param, KtGePoint3d &point) const;
    virtual Tavo::ErrorStatus getParamAtPoint(const KtGePoint3d &point, double &param) const;
    virtual Tavo::ErrorStatus getDistAtParam(double param, double &dist) const;
    virtual Tavo::ErrorStatus getParamAtDist(double dist, double &param) const;
    /// getParamAtPoint into dist; on eOk getDistAtParam of it into dist.
    virtual Tavo::ErrorStatus getDistAtPoint(const KtGePoint3d &point, double &dist) const;
    /// getParamAtDist; on eOk getPointAtParam.
    virtual Tavo::ErrorStatus getPointAtDist(double dist, KtGePoint3d &point) const;
    virtual Tavo::ErrorStatus getFirstDeriv(double param, KtGeVector3d &deriv) const;
    /// getParamAtPoint; on eOk the derivative by parameter.
    virtual Tavo::ErrorStatus getFirstDeriv(const KtGePoint3d &point, KtGeVector3d &deriv) const;
    virtual Tavo::ErrorStatus getSecondDeriv(double param, KtGeVector3d &deriv) const;
    /// getParamAtPoint; on eOk the derivative by parameter.
    virtual Tavo::ErrorStatus getSecondDeriv(const KtGePoint3d &point, KtGeVector3d &deriv) const;
    virtual Tavo::ErrorStatus getClosestPointTo(const KtGePoint3d &given, KtGePoint3d &closest,
                                                bool extend) const;
    virtual Tavo::ErrorStatus getClosestPointTo(const KtGePoint3d &given,
                                                const KtGeVector3d &direction, KtGePoint3d &closest,
                                                bool extend) const;
    virtual Tavo::ErrorStatus getOrthoProjectedCurve(const KtGePlane &plane,
                                                     KtDbCurve *&projected) const;
    virtual Tavo::ErrorStatus getProjectedCurve(const KtGePlane &plane,
                                                const KtGeVector3d &direction,
                                                KtDbCurve *&projected) const;
    virtual Tavo::ErrorStatus getOffsetCurves(double distance, KtArray<void *> &curves) const;
    virtual Tavo::ErrorStatus getOffsetCurvesGivenPlaneNormal(const KtGeVector3d &planeNormal,
                                                              double distance,
                                                              KtArray<void *> &curves) const;
    virtual Tavo::ErrorStatus getSplitCurves(const KtArray<double> &params,
                                             KtArray<void *> &curves) const;
    virtual Tavo::ErrorStatus getSplitCurves(const KtArray<KtGePoint3d> &points,
                                             KtArray<void *> &curves) const;
    virtual Tavo::ErrorStatus extend(double newParam);
    virtual Tavo::ErrorStatus extend(bool extendStart, const KtGePoint3d &toPoint);
    virtual Tavo::ErrorStatus getArea(double &area) const;

    /// For an R12 DXF file a curve that has no R12 form of its own writes the POLYLINE that
    /// stands in for it: the polyline under the curve's handle, its extended data, its
    /// vertices and its sequence end. Other files and filers go to the object's output.
    Tavo::ErrorStatus dxfOut(KtDbDxfFiler *filer, bool allXdFlag,
                             unsigned char *regAppTable) const override;
    /// The polyline's own groups where one stands in for the curve, else the entity's.
    Tavo::ErrorStatus dxfOutFields_R12(KtDbDxfFiler *filer) const override;
    /// The POLYLINE, its vertices and its sequence end that stand in for the curve in an R12
    /// DXF file, written whether or not the curve is in a drawing (the pieces of an entity the
    /// file holds as a block go without handles); eNotApplicable, with nothing written, for a
    /// curve that has an R12 form of its own.
    Tavo::ErrorStatus dxfOutAsR12Polyline(KtDbDxfFiler *filer) const;

protected:
    /// The POLYLINE that stands in for the curve in an R12 DXF file; false (the base) for a
    /// curve that has an R12 form of its own.
    virtual bool getR12Polyline(PvDbR12Polyline &polyline) const;
    /// The chord deviation of the points that approximate a curve of that size in an R12 file.
    static double r12Deviation(double size);
    /// The object snap "nearest": the point of the curve nearest to pickPoint as seen along the
    /// view direction of viewXform, when getClosestPointTo gives one.
    void appendNearestSnap(const KtGePoint3d &pickPoint, const KtGeMatrix3d &viewXform,
                           KtArray<KtGePoint3d> &snapPoints) const;
    /// The split at the parameters of the points; eInvalidInput, with nothing split, when one of
    /// them is off the curve.
    Tavo::ErrorStatus splitAtPointParams(const KtArray<KtGePoint3d> &points,
                                         KtArray<void *> &curves) const;

private:
    /// True, with the polyline, when the curve writes one in its stead through filer.
    bool standsInR12(const KtDbDxfFiler *filer, PvDbR12Polyline &polyline) const;
    /// The POLYLINE record of polyline, with the curve's common groups.
    Tavo::ErrorStatus dxfOutR12PolylineHead(KtDbDxfFiler *filer,
                                            const PvDbR12Polyline &polyline) const;
    /// The VERTEX records of polyline and its SEQEND.
    Tavo::ErrorStatus dxfOutR12PolylineVertices(KtDbDxfFiler *filer,
                                                const PvDbR12Polyline &polyline) const;
};
