// Not public: shared by the geometry library, its tests and the libraries built on it.
// Implementation of augmented 3D polylines.
#pragma once

#include "KtArray.h"
#include "KtGePolyline3dImp.h"
#include "KtGeVector3d.h"
#include "PvGeometryExport.h"

/// A polyline with one first-derivative vector per point and an approximation tolerance. Every
/// curve and spline operation is the polyline's; only the points move under transformations.
class PVGEOMETRY_EXPORT KtGeAugPolyline3dImp : public KtGePolyline3dImp
{
public:
    KtGeAugPolyline3dImp();
    KtGeAugPolyline3dImp(const KtGeKnotVector &knots, const KtArray<KtGePoint3d> &points,
                         const KtArray<KtGeVector3d> &vectors);
    KtGeAugPolyline3dImp(const KtArray<KtGePoint3d> &points, const KtArray<KtGeVector3d> &vectors);
    /// Samples curve from fromParam to toParam straight into the point list; no vectors.
    KtGeAugPolyline3dImp(const KtGeCurve3dImp &curve, double fromParam, double toParam,
                         double approxEps);
    KtGeAugPolyline3dImp(const KtGeAugPolyline3dImp &source);
    /// The vector storage grows to exactly the source's count when too small, never shrinks.
    KtGeAugPolyline3dImp &operator=(const KtGeAugPolyline3dImp &source);

    ~KtGeAugPolyline3dImp() override;
    KtGeImpEntity3d *copy() const override;
    /// Same type, equal polylines and as many vectors, each equal under tol.
    bool isEqualTo(const KtGeImpEntity3d &other,
                   const KtGeTol &tol = KtGeContext::gTol) const override;

    // Appended in this order.
    virtual KtGePoint3d getPoint(int index) const;
    virtual KtGeAugPolyline3dImp &setPoint(int index, const KtGePoint3d &point);
    virtual void getPoints(KtArray<KtGePoint3d> &points) const;
    virtual KtGeVector3d getVector(int index) const;
    virtual KtGeAugPolyline3dImp &setVector(int index, const KtGeVector3d &vector);
    virtual void getD1Vectors(KtArray<KtGeVector3d> &vectors) const;
    virtual KtGeVector3d getD2Vector(int index) const;
    virtual KtGeAugPolyline3dImp &setD2Vector(int index, const KtGeVector3d &vector);
    virtual void getD2Vectors(KtArray<KtGeVector3d> &vectors) const;
    virtual double approxTol() const;
    virtual KtGeAugPolyline3dImp &setApproxTol(double tol);

    /// The vector array itself, for callers that look at its storage.
    const KtArray<KtGeVector3d> &vectors() const { return m_vectors; }

private:
    KtArray<KtGeVector3d> m_vectors;
    double m_approxTol;
};
