#pragma once

// A surface bounded by a planar region.

#include "KtDbSurface.h"

class KtDbRegion;

/// A planar surface. It files only the surface fields and writes no subclass marker of its own.
class PVDATABASE_EXPORT KtDbPlaneSurface : public KtDbSurface
{
    KTRX_DECLARE_CLASS(KtDbPlaneSurface)
public:
    KtDbPlaneSurface();
    ~KtDbPlaneSurface() override;

    /// Not provided: eNotImplementedYet.
    virtual Tavo::ErrorStatus createFromRegion(KtDbRegion *region);
    /// False.
    virtual bool isDependent() const;

    /// eNotImplementedYet.
    Tavo::ErrorStatus getClassID(GUID *classId) const override;
    /// Prints nothing.
    void list() const override;
    /// The grip points of the body.
    Tavo::ErrorStatus getGripPoints(KtArray<KtGePoint3d> &gripPoints, KtArray<int> &osnapModes,
                                    KtArray<int> &geomIds) const override;
    /// eNotImplementedYet.
    Tavo::ErrorStatus getGripPoints(KtDbGripDataPtrArray &grips, double curViewUnitSize,
                                    int gripSize, const KtGeVector3d &curViewDir,
                                    int bitflags) const override;

protected:
    explicit KtDbPlaneSurface(KtDbSystemInternals *);
};
