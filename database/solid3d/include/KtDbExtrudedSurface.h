#pragma once

// A surface made by extruding a profile entity along a vector.

#include "KtDbSurface.h"
#include "KtGeVector3d.h"

class KtDbSweepOptions;

/// An extruded surface: the body, the sweep options, the sweep vector, the profile's transform
/// and the profile entity, all kept as the file brought them and written back. Creating or
/// editing one answers eNotImplementedYet.
class PVDATABASE_EXPORT KtDbExtrudedSurface : public KtDbSurface
{
    KTRX_DECLARE_CLASS(KtDbExtrudedSurface)
public:
    KtDbExtrudedSurface();
    ~KtDbExtrudedSurface() override;

    /// Not provided: eNotImplementedYet; the arguments are not used.
    virtual Tavo::ErrorStatus createExtrudedSurface(KtDbEntity *sweepEntity,
                                                    const KtGeVector3d &direction,
                                                    KtDbSweepOptions &sweepOptions);
    /// False.
    virtual bool isDependent() const;

    /// Null.
    KtDbEntity *getSweepEntity() const;
    /// The zero vector.
    KtGeVector3d getSweepVec() const;
    /// eNotImplementedYet.
    Tavo::ErrorStatus setSweepVec(const KtGeVector3d &vector);
    /// 0.0.
    double getHeight() const;
    /// eNotImplementedYet.
    Tavo::ErrorStatus setHeight(double height);
    /// Leaves options unchanged.
    void getSweepOptions(KtDbSweepOptions &options) const;
    /// eNotImplementedYet.
    Tavo::ErrorStatus setSweepOptions(const KtDbSweepOptions &options);
    /// eNotImplementedYet.
    Tavo::ErrorStatus setExtrude(const KtGeVector3d &vector, const KtDbSweepOptions &options);

    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    /// eNotImplementedYet.
    Tavo::ErrorStatus getClassID(GUID *classId) const override;
    /// Prints nothing.
    void list() const override;
    /// The grip and stretch operations below answer eNotImplementedYet.
    Tavo::ErrorStatus getGripPoints(KtArray<KtGePoint3d> &gripPoints, KtArray<int> &osnapModes,
                                    KtArray<int> &geomIds) const override;
    Tavo::ErrorStatus getGripPoints(KtDbGripDataPtrArray &grips, double curViewUnitSize,
                                    int gripSize, const KtGeVector3d &curViewDir,
                                    int bitflags) const override;
    Tavo::ErrorStatus moveGripPointsAt(const KtDbVoidPtrArray &gripAppData,
                                       const KtGeVector3d &offset, int bitflags) override;
    Tavo::ErrorStatus moveStretchPointsAt(const KtArray<int> &indices,
                                          const KtGeVector3d &offset) override;
    Tavo::ErrorStatus getGripEntityUCS(const void *gripAppData, KtGeVector3d &normal,
                                       KtGePoint3d &origin, KtGeVector3d &xAxis) const override;
};
