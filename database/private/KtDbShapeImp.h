#pragma once

// Not public: the data and the work of the shape entity.

#include "KtDb2dEntityImpl.h"
#include "KtDbEntityImp.h"
#include "KtDbObjectId.h"
#include "KtDbShape.h"
#include "KtGePoint3d.h"
#include "KtString.h"

#include <cstdint>

class KtDbDatabase;

/// The shape's data after the normal and thickness of the planar part: the position in the
/// plane coordinates of the normal, size, rotation, width factor, oblique angle, the shape
/// number, the style of the shape file and the cached shape name.
class PVDATABASE_EXPORT KtDbShapeImp : public KtDbEntityImp, public KtDb2dEntityImpl
{
public:
    explicit KtDbShapeImp(KtDbObject *facade);
    ~KtDbShapeImp() override;

    Tavo::ErrorStatus audit(KtDbAuditInfo *auditInfo) override;
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    bool worldDraw(KtGiWorldDraw *worldDraw) override;
    Tavo::ErrorStatus getClassID(_GUID *classId) const override;
    Tavo::ErrorStatus dxfInFields_R12(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields_R12(KtDbDxfFiler *filer) const override;

    bool isPlanar() const { return true; }

    Tavo::ErrorStatus getPlane(KtGePlane &plane, KtDb::Planarity &planarity) const;
    Tavo::ErrorStatus getOsnapPoints(KtDb::OsnapMode mode, std::intptr_t gsSelectionMark,
                                     const KtGePoint3d &pickPoint, const KtGePoint3d &lastPoint,
                                     const KtGeMatrix3d &viewXform,
                                     KtArray<KtGePoint3d> &snapPoints) const;
    Tavo::ErrorStatus getGripPoints(KtArray<KtGePoint3d> &gripPoints) const;
    Tavo::ErrorStatus moveGripPointsAt(const KtArray<int> &indices,
                                       const KtGeVector3d &offset) override;
    /// The entity base's test against the extents box.
    Tavo::ErrorStatus intersectWith(const KtDbEntity *thisEntity, const KtDbEntity *other,
                                    KtDb::Intersect intType, int thisExtend, int otherExtend,
                                    KtArray<KtGePoint3d> &points, std::intptr_t thisGsMarker,
                                    std::intptr_t otherGsMarker) const override;
    Tavo::ErrorStatus intersectWith(const KtDbEntity *thisEntity, const KtDbEntity *other,
                                    KtDb::Intersect intType, int thisExtend, int otherExtend,
                                    const KtGePlane &projPlane, KtArray<KtGePoint3d> &points,
                                    std::intptr_t thisGsMarker, std::intptr_t otherGsMarker,
                                    bool projected) const override;
    /// Only the common entity lines.
    void list() const override;
    Tavo::ErrorStatus transformBy(const KtGeMatrix3d &xform) override;

    double thickness() const override { return m_thickness; }

    virtual Tavo::ErrorStatus setThickness(double thickness);

    // Properties; the facade asserts the open mode through them.
    KtGePoint3d position() const;
    Tavo::ErrorStatus setPosition(const KtGePoint3d &position);

    /// The position as stored, in the plane coordinates of the normal.
    const KtGePoint3d &ocsPosition() const { return m_position; }

    void setOcsPosition(const KtGePoint3d &position) { m_position = position; }

    double size() const { return m_size; }

    Tavo::ErrorStatus setSize(double size);

    double rotation() const { return m_rotation; }

    Tavo::ErrorStatus setRotation(double rotation);

    double widthFactor() const { return m_widthFactor; }

    Tavo::ErrorStatus setWidthFactor(double widthFactor);

    double oblique() const { return m_oblique; }

    Tavo::ErrorStatus setOblique(double oblique);

    const KtGeVector3d &normal() const { return m_normal; }

    Tavo::ErrorStatus setNormal(const KtGeVector3d &normal);

    std::int16_t shapeNumber() const { return m_shapeNumber; }

    Tavo::ErrorStatus setShapeNumber(std::int16_t shapeNumber);

    KtDbObjectId styleId() const { return m_styleId; }

    Tavo::ErrorStatus setStyleId(KtDbObjectId styleId);
    /// Fills the cached name first when empty; a new copy (ktutDelBuffer) or null.
    wchar_t *name() const;
    Tavo::ErrorStatus setName(const wchar_t *name);

    /// The cached name as it is, not looked up.
    const KtString &cachedName() const { return m_name; }

    // Shape lookups through the shape file of a text style record.
    /// The number of the shape called name in the style's shape file; 0 when the record
    /// cannot be opened, is no shape file or its font is no SHX font.
    static std::uint16_t shapeIndexByName(KtDbObjectId styleId, const wchar_t *name);
    /// The name of the shape of the current shape number in the style's shape file (index is
    /// not used); empty in the same cases.
    KtString shapeNameByIndex(KtDbObjectId styleId, std::uint16_t index) const;
    /// The number of name, from the style or else from the first shape file of the text style
    /// table that knows it (which becomes the style). eNoDatabase without a database (the
    /// argument, the entity's, the host's working one), eNullIterator without a table iterator.
    Tavo::ErrorStatus iterShapeNumberByName(const wchar_t *name, KtDbDatabase *db = nullptr);
    /// The cached name of the current number from the first shape file of the text style
    /// table that has it; the style is not changed. eNoDatabase, eNullIterator as above.
    Tavo::ErrorStatus iterShapeNameByNumber(std::int16_t number, KtDbDatabase *db = nullptr) const;

private:
    /// The database a lookup searches: the argument, the entity's, the host's working one.
    KtDbDatabase *lookupDatabase(KtDbDatabase *db) const;

    KtGePoint3d m_position;
    double m_size = 1.0;
    double m_rotation = 0.0;
    double m_widthFactor = 1.0;
    double m_oblique = 0.0;
    std::int16_t m_shapeNumber = 0;
    KtDbObjectId m_styleId;
    mutable KtString m_name;
};
