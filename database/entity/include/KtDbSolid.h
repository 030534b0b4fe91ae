#pragma once

// A filled triangle or quadrilateral in its plane.

#include "KtDbEntity.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"

class KtGiViewportDraw;
class KtGiWorldDraw;

/// A filled triangle or quadrilateral: the data, filing, grips and transformation of the trace,
/// drawn as its outline 0, 1, 3, 2 and unfilled outside a database.
class PVDATABASE_EXPORT KtDbSolid : public KtDbEntity
{
    KTRX_DECLARE_CLASS(KtDbSolid)
public:
    KtDbSolid();
    /// The corners in stored order (world coordinates).
    KtDbSolid(const KtGePoint3d &pt0, const KtGePoint3d &pt1, const KtGePoint3d &pt2,
              const KtGePoint3d &pt3);
    /// A triangle: the corners (pt0, pt1, pt2, pt2).
    KtDbSolid(const KtGePoint3d &pt0, const KtGePoint3d &pt1, const KtGePoint3d &pt2);
    ~KtDbSolid() override;

    Tavo::ErrorStatus getClassID(GUID *classId) const override;
    bool worldDraw(KtGiWorldDraw *worldDraw) override;
    /// Nothing: the solid draws everything in worldDraw.
    void viewportDraw(KtGiViewportDraw *viewportDraw) override;
    /// True.
    bool isPlanar() const override;
    /// The plane through corner 0 with the normal; planar.
    Tavo::ErrorStatus getPlane(KtGePlane &plane, KtDb::Planarity &planarity) const override;
    Tavo::ErrorStatus getGripPoints(KtArray<KtGePoint3d> &gripPoints, KtArray<int> &osnapModes,
                                    KtArray<int> &geomIds) const override;
    /// eNotImplementedYet, without asking a grip overrule: callers use the point form.
    Tavo::ErrorStatus getGripPoints(KtDbGripDataPtrArray &grips, double curViewUnitSize,
                                    int gripSize, const KtGeVector3d &curViewDir,
                                    int bitflags) const override;
    Tavo::ErrorStatus moveGripPointsAt(const KtArray<int> &indices,
                                       const KtGeVector3d &offset) override;
    Tavo::ErrorStatus getOsnapPoints(KtDb::OsnapMode osnapMode, std::intptr_t gsSelectionMark,
                                     const KtGePoint3d &pickPoint, const KtGePoint3d &lastPoint,
                                     const KtGeMatrix3d &viewXform,
                                     KtArray<KtGePoint3d> &snapPoints) const override;
    Tavo::ErrorStatus transformBy(const KtGeMatrix3d &xform) override;
    void list() const override;

    Tavo::ErrorStatus getPointAt(unsigned short index, KtGePoint3d &point) const;
    Tavo::ErrorStatus setPointAt(unsigned short index, const KtGePoint3d &point);
    double thickness() const;
    Tavo::ErrorStatus setThickness(double thickness);
    KtGeVector3d normal() const;
    Tavo::ErrorStatus setNormal(const KtGeVector3d &normal);

protected:
    explicit KtDbSolid(KtDbSystemInternals *internals);
};
