#pragma once

// Not public: the diameter dimension's data.

#include "KtDbRadialDimensionImp.h"

class KtDbDiametricDimension;

/// The radius kind's chord point and leader length; the base's defining point is the far chord
/// point.
class PVDATABASE_EXPORT KtDbDiametricDimensionImp : public KtDbRadialDimensionImp
{
public:
    explicit KtDbDiametricDimensionImp(KtDbObject *facade);
    KtDbDiametricDimensionImp(KtDbObject *facade, const KtGePoint3d &chordPoint,
                              const KtGePoint3d &farChordPoint, double leaderLength,
                              const wchar_t *text, const KtDbObjectId &styleId);
    ~KtDbDiametricDimensionImp() override;

    static KtDbDiametricDimensionImp *of(KtDbDimension *dimension);
    static const KtDbDiametricDimensionImp *of(const KtDbDimension *dimension);

    KtGePoint3d farChordPoint() const;
    /// Marks the block for rebuilding and records the graphics as modified.
    Tavo::ErrorStatus setFarChordPoint(const KtGePoint3d &point);

    // The kind's overrides, in slot order.
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    Tavo::ErrorStatus getClassID(_GUID *classId) const override;
    // The release-12 record, the node snaps and the transform are the radial ones: the same
    // chord point, far point and leader length.
    Tavo::ErrorStatus getGripPoints(KtArray<KtGePoint3d> &gripPoints, KtArray<int> &osnapModes,
                                    KtArray<int> &geomIds) const override;
    Tavo::ErrorStatus moveGripPointsAt(const KtArray<int> &indices,
                                       const KtGeVector3d &offset) override;
    using KtDbRadialDimensionImp::getGripPoints;
    void list() const override;
    KtDimRecomputor *createRecomputor() override;

    int getDimTypeFlag() const override { return 3; }
};
