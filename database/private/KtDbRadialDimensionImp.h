#pragma once

// Not public: the radius dimension's data, and the base of the diameter kind's.

#include "KtDbDimensionImp.h"

class KtDbRadialDimension;

/// The chord point (world coordinates) and the one-shot leader length; the base's defining point
/// is the centre.
class PVDATABASE_EXPORT KtDbRadialDimensionImp : public KtDbDimensionImp
{
public:
    explicit KtDbRadialDimensionImp(KtDbObject *facade);
    KtDbRadialDimensionImp(KtDbObject *facade, const KtGePoint3d &center,
                           const KtGePoint3d &chordPoint, double leaderLength, const wchar_t *text,
                           const KtDbObjectId &styleId);
    /// The defining point stays as the base sets it.
    KtDbRadialDimensionImp(KtDbObject *facade, const KtGePoint3d &chordPoint, double leaderLength,
                           const wchar_t *text, const KtDbObjectId &styleId);
    ~KtDbRadialDimensionImp() override;

    static KtDbRadialDimensionImp *of(KtDbDimension *dimension);
    static const KtDbRadialDimensionImp *of(const KtDbDimension *dimension);

    KtGePoint3d center() const;
    /// Marks the block for rebuilding and records the graphics as modified.
    Tavo::ErrorStatus setCenter(const KtGePoint3d &point);
    KtGePoint3d chordPoint() const;
    /// Marks the block for rebuilding and records the graphics as modified.
    Tavo::ErrorStatus setChordPoint(const KtGePoint3d &point);
    double leaderLength() const;
    /// Marks the block for rebuilding.
    Tavo::ErrorStatus setLeaderLength(double length);
    double extArcStartAngle() const;
    Tavo::ErrorStatus setExtArcStartAngle(double angle);
    double extArcEndAngle() const;
    Tavo::ErrorStatus setExtArcEndAngle(double angle);

    // The kind's overrides, in slot order.
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    Tavo::ErrorStatus getClassID(_GUID *classId) const override;
    Tavo::ErrorStatus dxfInFields_R12(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields_R12(KtDbDxfFiler *filer) const override;
    Tavo::ErrorStatus getOsnapPoints(KtDb::OsnapMode osnapMode, std::intptr_t gsSelectionMark,
                                     const KtGePoint3d &pickPoint, const KtGePoint3d &lastPoint,
                                     const KtGeMatrix3d &viewXform,
                                     KtArray<KtGePoint3d> &snapPoints,
                                     KtArray<int> &geomIds) const override;
    Tavo::ErrorStatus getGripPoints(KtArray<KtGePoint3d> &gripPoints, KtArray<int> &osnapModes,
                                    KtArray<int> &geomIds) const override;
    Tavo::ErrorStatus moveGripPointsAt(const KtArray<int> &indices,
                                       const KtGeVector3d &offset) override;
    using KtDbDimensionImp::getGripPoints;
    void list() const override;
    Tavo::ErrorStatus transformBy(const KtGeMatrix3d &xform) override;
    KtDimRecomputor *createRecomputor() override;

    int getDimTypeFlag() const override { return 4; }

protected:
    /// The chord point (15) and the leader length (40).
    bool dxfInFlatGroup(const resbuf &rb) override;

    KtGePoint3d mChordPoint;
    double mLeaderLength = 0.0;
};
