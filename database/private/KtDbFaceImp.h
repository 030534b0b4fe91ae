#pragma once

// Not public: the data and the work of the 3D face.

#include "KtDbEntityImp.h"
#include "KtGePoint3d.h"

#include <cstdint>

/// Four corners in world coordinates and the invisible-edge bits: bit i hides the edge from
/// corner i to corner (i + 1) mod 4. Bits 4 to 7 read from a file are kept as read.
class PVDATABASE_EXPORT KtDbFaceImp : public KtDbEntityImp
{
public:
    explicit KtDbFaceImp(KtDbObject *facade);
    KtDbFaceImp(KtDbObject *facade, const KtGePoint3d &pt0, const KtGePoint3d &pt1,
                const KtGePoint3d &pt2, const KtGePoint3d &pt3, std::uint8_t invisibleEdges);
    ~KtDbFaceImp() override;

    Tavo::ErrorStatus getVertexAt(unsigned short index, KtGePoint3d &point) const;
    Tavo::ErrorStatus setVertexAt(unsigned short index, const KtGePoint3d &point);
    Tavo::ErrorStatus isEdgeVisibleAt(unsigned short index, bool &visible) const;
    Tavo::ErrorStatus makeEdgeVisibleAt(unsigned short index);
    Tavo::ErrorStatus makeEdgeInvisibleAt(unsigned short index);

    std::uint8_t invisibleEdges() const { return m_invisibleEdges; }

    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    bool worldDraw(KtGiWorldDraw *worldDraw) override;
    Tavo::ErrorStatus getClassID(_GUID *classId) const override;
    Tavo::ErrorStatus dxfInFields_R12(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields_R12(KtDbDxfFiler *filer) const override;
    Tavo::ErrorStatus getOsnapPoints(KtDb::OsnapMode mode, const KtGePoint3d &pickPoint,
                                     const KtGePoint3d &lastPoint,
                                     KtArray<KtGePoint3d> &snapPoints) const;
    Tavo::ErrorStatus getGripPoints(KtArray<KtGePoint3d> &gripPoints) const;
    Tavo::ErrorStatus moveGripPointsAt(const KtArray<int> &indices,
                                       const KtGeVector3d &offset) override;
    /// The edges as temporary lines against other; the face itself is never extended.
    Tavo::ErrorStatus intersectWith(const KtDbEntity *thisEntity, const KtDbEntity *other,
                                    KtDb::Intersect intType, int thisExtend, int otherExtend,
                                    KtArray<KtGePoint3d> &points, std::intptr_t thisGsMarker,
                                    std::intptr_t otherGsMarker) const override;
    Tavo::ErrorStatus intersectWith(const KtDbEntity *thisEntity, const KtDbEntity *other,
                                    KtDb::Intersect intType, int thisExtend, int otherExtend,
                                    const KtGePlane &projPlane, KtArray<KtGePoint3d> &points,
                                    std::intptr_t thisGsMarker, std::intptr_t otherGsMarker,
                                    bool projected) const override;
    void list() const override;
    Tavo::ErrorStatus transformBy(const KtGeMatrix3d &xform);
    /// A line per visible edge; eCannotExplodeEntity when all four are invisible.
    Tavo::ErrorStatus explode(KtArray<KtRxObject *> &entitySet) const override;

private:
    /// The walk of both intersection forms; projPlane may be null.
    Tavo::ErrorStatus edgesIntersectWith(const KtDbEntity *other, KtDb::Intersect intType,
                                         const KtGePlane *projPlane, KtArray<KtGePoint3d> &points,
                                         std::intptr_t otherGsMarker) const;

    KtGePoint3d m_corners[4];
    std::uint8_t m_invisibleEdges = 0;
};
