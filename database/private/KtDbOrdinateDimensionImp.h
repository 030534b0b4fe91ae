#pragma once

// Not public: the ordinate dimension's data.

#include "KtDbDimensionImp.h"

class KtDbOrdinateDimension;

/// The feature point and the leader end (world coordinates); the base's defining point is the
/// origin and its ordinate flag the X datum.
class PVDATABASE_EXPORT KtDbOrdinateDimensionImp : public KtDbDimensionImp
{
public:
    explicit KtDbOrdinateDimensionImp(KtDbObject *facade);
    KtDbOrdinateDimensionImp(KtDbObject *facade, bool useXAxis, const KtGePoint3d &definingPoint,
                             const KtGePoint3d &leaderEndPoint, const wchar_t *text,
                             const KtDbObjectId &styleId);
    ~KtDbOrdinateDimensionImp() override;

    static KtDbOrdinateDimensionImp *of(KtDbOrdinateDimension *dimension);
    static const KtDbOrdinateDimensionImp *of(const KtDbOrdinateDimension *dimension);

    bool isUsingXAxis() const { return m_ordinateXType; }

    bool isUsingYAxis() const { return !m_ordinateXType; }

    Tavo::ErrorStatus useXAxis();
    Tavo::ErrorStatus useYAxis();
    KtGePoint3d origin() const;
    Tavo::ErrorStatus setOrigin(const KtGePoint3d &point);
    KtGePoint3d definingPoint() const;
    Tavo::ErrorStatus setDefiningPoint(const KtGePoint3d &point);
    KtGePoint3d leaderEndPoint() const;
    Tavo::ErrorStatus setLeaderEndPoint(const KtGePoint3d &point);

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

    int getDimTypeFlag() const override { return 6; }

protected:
    /// The feature point (13) and the leader end (14).
    bool dxfInFlatGroup(const resbuf &rb) override;

    /// The feature point (definingPoint of the interface; the base's defining point is the origin).
    KtGePoint3d m_featurePoint;
    KtGePoint3d m_leaderEndPoint;
};
