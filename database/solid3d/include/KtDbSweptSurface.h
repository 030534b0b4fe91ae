#pragma once

// A surface made by sweeping a profile entity along a path entity.

#include "KtDbSurface.h"

class KtDbSweepOptions;

/// A swept surface: the body, the transforms of profile and path, the sweep options and the
/// profile and path entities, kept as the file brought them and written back. Creating or
/// editing one answers eNotImplementedYet.
class PVDATABASE_EXPORT KtDbSweptSurface : public KtDbSurface
{
    KTRX_DECLARE_CLASS(KtDbSweptSurface)
public:
    KtDbSweptSurface();
    ~KtDbSweptSurface() override;

    /// Not provided: eNotImplementedYet.
    virtual Tavo::ErrorStatus createSweptSurface(KtDbEntity *sweepEntity, KtDbEntity *pathEntity,
                                                 KtDbSweepOptions &sweepOptions);
    /// False.
    virtual bool isDependent() const;

    /// Null.
    KtDbEntity *getSweepEntity() const;
    /// Null.
    KtDbEntity *getPathEntity() const;
    /// Leaves options unchanged.
    void getSweepOptions(KtDbSweepOptions &options) const;
    /// eNotImplementedYet.
    Tavo::ErrorStatus setSweepOptions(const KtDbSweepOptions &options);
    /// eNotImplementedYet.
    Tavo::ErrorStatus getPathLength(double &length) const;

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
