#pragma once

// A surface made by revolving a profile entity about an axis.

#include "KtDbSurface.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"

class KtDbRevolveOptions;

/// A revolved surface: the body, the revolve options, the profile's transform, the axis, the
/// angles, the draft distances and the profile entity, kept as the file brought them and
/// written back. Creating or editing one answers eNotImplementedYet.
class PVDATABASE_EXPORT KtDbRevolvedSurface : public KtDbSurface
{
    KTRX_DECLARE_CLASS(KtDbRevolvedSurface)
public:
    KtDbRevolvedSurface();
    ~KtDbRevolvedSurface() override;

    /// Not provided: eNotImplementedYet; the arguments are not used.
    virtual Tavo::ErrorStatus createRevolvedSurface(KtDbEntity *revEnt, const KtGePoint3d &axisPnt,
                                                    const KtGeVector3d &axisDir, double revAngle,
                                                    double startAngle,
                                                    KtDbRevolveOptions &revolveOptions);
    /// False.
    virtual bool isDependent() const;

    /// Null.
    KtDbEntity *getRevolveEntity() const;
    /// The origin, whatever the file held.
    KtGePoint3d getAxisPnt() const;
    /// eNotImplementedYet.
    Tavo::ErrorStatus setAxisPnt(const KtGePoint3d &point);
    /// The zero vector, whatever the file held.
    KtGeVector3d getAxisVec() const;
    /// eNotImplementedYet.
    Tavo::ErrorStatus setAxisVec(const KtGeVector3d &vector);
    /// 0.0.
    double getRevolveAngle() const;
    /// eNotImplementedYet.
    Tavo::ErrorStatus setRevolveAngle(double angle);
    /// 0.0.
    double getStartAngle() const;
    /// Leaves options unchanged.
    void getRevolveOptions(KtDbRevolveOptions &options) const;
    /// eNotImplementedYet.
    Tavo::ErrorStatus setRevolveOptions(const KtDbRevolveOptions &options);
    /// eNotImplementedYet.
    Tavo::ErrorStatus setRevolve(const KtGePoint3d &axisPnt, const KtGeVector3d &axisDir,
                                 double revAngle, const KtDbRevolveOptions &options);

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
