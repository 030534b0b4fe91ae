#pragma once

// A surface lofted through cross-section entities.

#include "KtDbSurface.h"

class KtDbLoftOptions;

/// A lofted surface: the body, the transform of the loft, the loft options and the cross
/// sections, guide curves and path, kept as the file brought them and written back. Creating or
/// editing one answers eNotImplementedYet.
class PVDATABASE_EXPORT KtDbLoftedSurface : public KtDbSurface
{
    KTRX_DECLARE_CLASS(KtDbLoftedSurface)
public:
    KtDbLoftedSurface();
    ~KtDbLoftedSurface() override;

    /// Not provided: eNotImplementedYet; the arguments are not used.
    virtual Tavo::ErrorStatus createLoftedSurface(KtArray<KtDbEntity *> &crossSectionCurves,
                                                  KtArray<KtDbEntity *> &guideCurves,
                                                  KtDbEntity *pathCurve,
                                                  KtDbLoftOptions &loftOptions);
    /// False.
    virtual bool isDependent() const;

    /// 0, even for a surface that holds cross sections.
    int numCrossSections() const;
    /// Null.
    KtDbEntity *getCrossSection(int index) const;
    /// 0.
    int numGuideCurves() const;
    /// Null.
    KtDbEntity *getGuideCurve(int index) const;
    /// Null.
    KtDbEntity *getPathEntity() const;
    /// Leaves options unchanged.
    void getLoftOptions(KtDbLoftOptions &options) const;
    /// eNotImplementedYet.
    Tavo::ErrorStatus setLoftOptions(const KtDbLoftOptions &options);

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
