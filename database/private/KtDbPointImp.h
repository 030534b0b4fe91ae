#pragma once

// Not public: the data and the work of the point entity.

#include "KtDbEntityImp.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"

class KtGiGeometry;

/// Position and rotation, and a thickness and a normal that are kept only while they differ
/// from 0 and (0, 0, 1).
class PVDATABASE_EXPORT KtDbPointImp : public KtDbEntityImp
{
public:
    explicit KtDbPointImp(KtDbObject *facade, const KtGePoint3d &position = KtGePoint3d::kOrigin);
    ~KtDbPointImp() override;

    KtGePoint3d position() const { return m_position; }

    void setPosition(const KtGePoint3d &position) { m_position = position; }

    double rotation() const { return m_rotation; }

    void setRotation(double rotation) { m_rotation = rotation; }

    double thickness() const override;
    virtual Tavo::ErrorStatus setThickness(double thickness);

    void setNormalVector(const KtGeVector3d &normal) { storeOptionalNormal(normal); }

    KtGeVector3d normal() const;

    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields_R12(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields_R12(KtDbDxfFiler *filer) const override;
    bool worldDraw(KtGiWorldDraw *worldDraw) override;
    void viewportDraw(KtGiViewportDraw *viewportDraw) override;
    Tavo::ErrorStatus getClassID(_GUID *classId) const override;

    /// Never casts or receives shadows.
    bool castShadows() const override { return false; }

    bool receiveShadows() const override { return false; }

    Tavo::ErrorStatus getPlane(KtGePlane &plane, KtDb::Planarity &planarity) const;
    Tavo::ErrorStatus getGripPoints(KtArray<KtGePoint3d> &gripPoints) const;
    Tavo::ErrorStatus moveGripPointsAt(const KtArray<int> &indices,
                                       const KtGeVector3d &offset) override;
    Tavo::ErrorStatus getOsnapPoints(KtDb::OsnapMode mode, KtArray<KtGePoint3d> &snapPoints) const;
    Tavo::ErrorStatus transformBy(const KtGeMatrix3d &xform);
    /// Against another point: this position where the two coincide; any other entity answers
    /// itself, with the extension kinds and markers seen from its side.
    Tavo::ErrorStatus intersectWith(const KtDbEntity *thisEntity, const KtDbEntity *other,
                                    KtDb::Intersect intType, int thisExtend, int otherExtend,
                                    KtArray<KtGePoint3d> &points, std::intptr_t thisGsMarker,
                                    std::intptr_t otherGsMarker) const override;
    /// As above; two points also meet when they lie on one line along the plane's normal.
    Tavo::ErrorStatus intersectWith(const KtDbEntity *thisEntity, const KtDbEntity *other,
                                    KtDb::Intersect intType, int thisExtend, int otherExtend,
                                    const KtGePlane &projPlane, KtArray<KtGePoint3d> &points,
                                    std::intptr_t thisGsMarker, std::intptr_t otherGsMarker,
                                    bool projected) const override;
    /// The base's lines, the position and, when it is not the UCS's Z, the normal.
    void list() const override;

    /// The figure of mode with size, in the point's own frame, through geometry.
    void drawPoint(KtGiGeometry &geometry, double size, int mode) const;

private:
    /// The normal read from a file, checked and stored.
    void storeReadNormal(KtDbDxfFiler *filer, const KtGeVector3d &normal);

    KtGePoint3d m_position;
    double m_rotation = 0.0;
};
