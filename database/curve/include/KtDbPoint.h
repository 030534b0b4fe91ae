#pragma once

// A single point, drawn in the point display mode.

#include "KtDbEntity.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"

class KtGiViewportDraw;
class KtGiWorldDraw;

/// A single point with a thickness, a normal and a rotation of its figure about the normal. The
/// figure itself (dot, plus, cross, tick, circle, square) and its size come from the database's
/// PDMODE and PDSIZE; a point on the layer "Defpoints" is always a dot.
class PVDATABASE_EXPORT KtDbPoint : public KtDbEntity
{
    KTRX_DECLARE_CLASS(KtDbPoint)
public:
    /// At the origin, rotation 0, thickness 0, normal (0, 0, 1).
    KtDbPoint();
    explicit KtDbPoint(const KtGePoint3d &position);
    ~KtDbPoint() override;

    /// In world coordinates.
    KtGePoint3d position() const;
    Tavo::ErrorStatus setPosition(const KtGePoint3d &position);
    double thickness() const;
    /// 0 removes the stored thickness.
    Tavo::ErrorStatus setThickness(double thickness);
    KtGeVector3d normal() const;
    /// Stored as given, not normalised; (0, 0, 1) within tolerance removes the stored normal.
    Tavo::ErrorStatus setNormal(const KtGeVector3d &normal);
    /// Radians; the figure is turned by minus this angle about the normal.
    double ecsRotation() const;
    Tavo::ErrorStatus setEcsRotation(double rotation);

    /// False for the figures drawn per viewport (PDMODE 2 and above).
    bool worldDraw(KtGiWorldDraw *worldDraw) override;
    void viewportDraw(KtGiViewportDraw *viewportDraw) override;
    Tavo::ErrorStatus getClassID(GUID *classId) const override;
    /// True.
    bool isPlanar() const override;
    /// The plane through the position with the normal; planarity 2.
    Tavo::ErrorStatus getPlane(KtGePlane &plane, KtDb::Planarity &planarity) const override;

    Tavo::ErrorStatus getGripPoints(KtArray<KtGePoint3d> &gripPoints, KtArray<int> &osnapModes,
                                    KtArray<int> &geomIds) const override;
    Tavo::ErrorStatus moveGripPointsAt(const KtArray<int> &indices,
                                       const KtGeVector3d &offset) override;
    Tavo::ErrorStatus getOsnapPoints(KtDb::OsnapMode osnapMode, std::intptr_t gsSelectionMark,
                                     const KtGePoint3d &pickPoint, const KtGePoint3d &lastPoint,
                                     const KtGeMatrix3d &viewXform,
                                     KtArray<KtGePoint3d> &snapPoints) const override;
    /// eCannotScaleNonUniformly for a matrix that is not uniformly scaled and orthogonal.
    Tavo::ErrorStatus transformBy(const KtGeMatrix3d &xform) override;

protected:
    explicit KtDbPoint(KtDbSystemInternals *internals);
};
