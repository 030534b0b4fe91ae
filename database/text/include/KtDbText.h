#pragma once

// A single line of text.

#include "KtDbEntity.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"

class KtDbSystemInternals;

/// A single line of text: insertion and alignment points (world coordinates; kept in the
/// object coordinate system of the normal), height, width factor, rotation, oblique angle,
/// justification, mirroring and the text with its "%%" codes and escapes. The data lives in
/// the implementation; attribute entities derive from this class.
class PVDATABASE_EXPORT KtDbText : public KtDbEntity
{
    KTRX_DECLARE_CLASS(KtDbText)
public:
    KtDbText();
    /// The point is stored without conversion (the normal is the Z axis).
    KtDbText(const KtGePoint3d &position, const wchar_t *text,
             KtDbObjectId style = KtDbObjectId::kNull, double height = 0.0, double rotation = 0.0);
    /// Without an implementation, for derived classes that attach their own.
    explicit KtDbText(KtDbSystemInternals *);
    ~KtDbText() override;

    KtGePoint3d position() const;
    Tavo::ErrorStatus setPosition(const KtGePoint3d &position);
    KtGePoint3d alignmentPoint() const;
    Tavo::ErrorStatus setAlignmentPoint(const KtGePoint3d &point);
    /// Left/baseline, or middle whatever the vertical mode.
    bool isDefaultAlignment() const;
    KtGeVector3d normal() const;
    /// Throws the wide text "eInvalidInput" for a zero vector; stores the unit vector.
    Tavo::ErrorStatus setNormal(const KtGeVector3d &normal);
    double thickness() const;
    Tavo::ErrorStatus setThickness(double thickness);
    double oblique() const;
    /// Reduced to [-pi, pi); eInvalidInput beyond 85 degrees.
    Tavo::ErrorStatus setOblique(double angle);
    double rotation() const;
    /// Above 1e16: 0.
    Tavo::ErrorStatus setRotation(double angle);
    double height() const;
    Tavo::ErrorStatus setHeight(double height);
    double widthFactor() const;
    Tavo::ErrorStatus setWidthFactor(double factor);
    /// A new copy the caller frees.
    wchar_t *textString() const;
    const wchar_t *textStringConst() const;
    /// Detaches a "TEXT" field.
    Tavo::ErrorStatus setTextString(const wchar_t *text);
    KtDbObjectId textStyle() const;
    Tavo::ErrorStatus setTextStyle(KtDbObjectId style);
    bool isMirroredInX() const;
    Tavo::ErrorStatus mirrorInX(bool mirrored);
    bool isMirroredInY() const;
    Tavo::ErrorStatus mirrorInY(bool mirrored);
    KtDb::TextHorzMode horizontalMode() const;
    Tavo::ErrorStatus setHorizontalMode(KtDb::TextHorzMode mode);
    KtDb::TextVertMode verticalMode() const;
    Tavo::ErrorStatus setVerticalMode(KtDb::TextVertMode mode);
    /// eNotImplementedYet.
    Tavo::ErrorStatus correctSpelling();
    /// Replaces the "TEXT" field by its current text.
    Tavo::ErrorStatus convertFieldToText();
    /// Recomputes the insertion point (or rotation, height, width factor) from the alignment
    /// point.
    virtual Tavo::ErrorStatus adjustAlignment(const KtDbDatabase *db = nullptr);

    // The object and entity protocol.
    std::uint32_t setAttributes(KtGiDrawableTraits *traits) override;
    Tavo::ErrorStatus getClassID(GUID *classId) const override;
    Tavo::ErrorStatus setField(const wchar_t *propName, KtDbField *field,
                               KtDbObjectId &fieldId) override;
    Tavo::ErrorStatus removeField(KtDbObjectId fieldId) override;
    Tavo::ErrorStatus removeField(const wchar_t *propName, KtDbObjectId &returnId) override;
    Tavo::ErrorStatus removeField(const wchar_t *propName) override;
    bool isPlanar() const override;
    Tavo::ErrorStatus getPlane(KtGePlane &plane, KtDb::Planarity &planarity) const override;
    Tavo::ErrorStatus getGeomExtents(KtDbExtents &extents) const override;
    Tavo::ErrorStatus getGripPoints(KtArray<KtGePoint3d> &gripPoints, KtArray<int> &osnapModes,
                                    KtArray<int> &geomIds) const override;
    Tavo::ErrorStatus moveGripPointsAt(const KtArray<int> &indices,
                                       const KtGeVector3d &offset) override;
    Tavo::ErrorStatus getStretchPoints(KtArray<KtGePoint3d> &stretchPoints) const override;
    Tavo::ErrorStatus moveStretchPointsAt(const KtArray<int> &indices,
                                          const KtGeVector3d &offset) override;
    Tavo::ErrorStatus getOsnapPoints(KtDb::OsnapMode osnapMode, std::intptr_t gsSelectionMark,
                                     const KtGePoint3d &pickPoint, const KtGePoint3d &lastPoint,
                                     const KtGeMatrix3d &viewXform,
                                     KtArray<KtGePoint3d> &snapPoints) const override;
    Tavo::ErrorStatus getOsnapPoints(KtDb::OsnapMode osnapMode, std::intptr_t gsSelectionMark,
                                     const KtGePoint3d &pickPoint, const KtGePoint3d &lastPoint,
                                     const KtGeMatrix3d &viewXform,
                                     KtArray<KtGePoint3d> &snapPoints,
                                     KtArray<int> &geomIds) const override;
    Tavo::ErrorStatus transformBy(const KtGeMatrix3d &xform) override;
    Tavo::ErrorStatus intersectWith(const KtDbEntity *other, KtDb::Intersect intType,
                                    KtArray<KtGePoint3d> &points, std::intptr_t thisGsMarker = 0,
                                    std::intptr_t otherGsMarker = 0) const override;
    Tavo::ErrorStatus intersectWith(const KtDbEntity *other, KtDb::Intersect intType,
                                    const KtGePlane &projPlane, KtArray<KtGePoint3d> &points,
                                    std::intptr_t thisGsMarker = 0,
                                    std::intptr_t otherGsMarker = 0) const override;
    void list() const override;
    bool worldDraw(KtGiWorldDraw *worldDraw) override;
    void viewportDraw(KtGiViewportDraw *viewportDraw) override;
};
