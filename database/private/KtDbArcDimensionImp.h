#pragma once

// Not public: the arc length dimension's data.

#include "KtDbDimensionImp.h"

class KtDbArcDimension;

/// The measured arc (its centre and the two extension-line origins, world coordinates), the
/// dimensioned part and the leader; the base's defining point is the arc point.
class PVDATABASE_EXPORT KtDbArcDimensionImp : public KtDbDimensionImp
{
public:
    explicit KtDbArcDimensionImp(KtDbObject *facade);
    KtDbArcDimensionImp(KtDbObject *facade, const KtGePoint3d &centerPoint,
                        const KtGePoint3d &xLine1Point, const KtGePoint3d &xLine2Point,
                        const KtGePoint3d &arcPoint, const wchar_t *text,
                        const KtDbObjectId &styleId);
    ~KtDbArcDimensionImp() override;

    static KtDbArcDimensionImp *of(KtDbArcDimension *dimension);
    static const KtDbArcDimensionImp *of(const KtDbArcDimension *dimension);

    /// Stored only in the default annotation context; marks the block for rebuilding either way.
    KtGePoint3d arcPoint() const;
    Tavo::ErrorStatus setArcPoint(const KtGePoint3d &point);
    // These mark the block for rebuilding and record the graphics as modified.
    KtGePoint3d xLine1Point() const;
    Tavo::ErrorStatus setXLine1Point(const KtGePoint3d &point);
    KtGePoint3d xLine2Point() const;
    Tavo::ErrorStatus setXLine2Point(const KtGePoint3d &point);
    KtGePoint3d centerPoint() const;
    Tavo::ErrorStatus setCenterPoint(const KtGePoint3d &point);
    // These store only.
    bool isPartial() const;
    Tavo::ErrorStatus setIsPartial(bool partial);
    double arcStartParam() const;
    Tavo::ErrorStatus setArcStartParam(double param);
    double arcEndParam() const;
    Tavo::ErrorStatus setArcEndParam(double param);
    bool hasLeader() const;
    Tavo::ErrorStatus setHasLeader(bool leader);
    KtGePoint3d leader1Point() const;
    Tavo::ErrorStatus setLeader1Point(const KtGePoint3d &point);
    KtGePoint3d leader2Point() const;
    Tavo::ErrorStatus setLeader2Point(const KtGePoint3d &point);
    /// DIMARCSYM through the dimension's overrides; 0 when none is found.
    int arcSymbolType() const;
    Tavo::ErrorStatus setArcSymbolType(int type);

    // The kind's overrides, in slot order.
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    Tavo::ErrorStatus getClassID(_GUID *classId) const override;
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

    int getDimTypeFlag() const override { return 8; }

protected:
    KtGePoint3d m_xLine1Point;
    KtGePoint3d m_xLine2Point;
    KtGePoint3d m_centerPoint;
    bool m_isPartial = false;
    double m_arcStartParam = 0.0;
    double m_arcEndParam = 0.0;
    bool m_hasLeader = false;
    KtGePoint3d m_leader1Point;
    KtGePoint3d m_leader2Point;
};
