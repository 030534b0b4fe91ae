#pragma once

// One shape of a shape font placed in the drawing.

#include "KtDbEntity.h"
#include "KtDbObjectId.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"

class KtGiWorldDraw;

/// One shape of a shape file placed in the drawing. The shape file is a text style record that
/// is a shape file; the entity names the shape by its number in that font and caches its name.
/// It lies in the plane of its normal (the object system of the normal, as text does), with its
/// own size, rotation, width factor (negative: drawn backwards), oblique angle and thickness,
/// and is drawn as one character of the shape font.
class PVDATABASE_EXPORT KtDbShape : public KtDbEntity
{
    KTRX_DECLARE_CLASS(KtDbShape)
public:
    /// At the origin, size 1, rotation 0, width factor 1, oblique 0, no shape, no style.
    KtDbShape();
    /// At position (world coordinates, normal (0, 0, 1)) with the size, rotation (radians) and
    /// width factor given; the rest as a new shape.
    KtDbShape(const KtGePoint3d &position, double size, double rotation = 0.0,
              double widthFactor = 1.0);
    ~KtDbShape() override;

    /// {0ACFC00B-6AB5-428B-9B80-1C1D33DBE407}; eOk.
    Tavo::ErrorStatus getClassID(GUID *classId) const override;
    /// Draws the shape as one character of the shape font; nothing without a style or a loaded
    /// shape font. False when the style cannot be read.
    bool worldDraw(KtGiWorldDraw *worldDraw) override;
    /// True.
    bool isPlanar() const override;
    /// The plane through position() with the normal; planar.
    Tavo::ErrorStatus getPlane(KtGePlane &plane, KtDb::Planarity &planarity) const override;
    /// One grip, the position.
    Tavo::ErrorStatus getGripPoints(KtArray<KtGePoint3d> &gripPoints, KtArray<int> &osnapModes,
                                    KtArray<int> &geomIds) const override;
    /// Moves the shape by offset; eInvalidInput for no index or a zero offset.
    Tavo::ErrorStatus moveGripPointsAt(const KtArray<int> &indices,
                                       const KtGeVector3d &offset) override;
    /// The position for an insertion snap, nothing for the other modes; eOk.
    Tavo::ErrorStatus getOsnapPoints(KtDb::OsnapMode osnapMode, std::intptr_t gsSelectionMark,
                                     const KtGePoint3d &pickPoint, const KtGePoint3d &lastPoint,
                                     const KtGeMatrix3d &viewXform,
                                     KtArray<KtGePoint3d> &snapPoints) const override;
    /// A mirror turns the sign of the width factor. eCannotScaleNonUniformly, nothing changed,
    /// for a matrix that is not uniformly scaled and orthogonal.
    Tavo::ErrorStatus transformBy(const KtGeMatrix3d &xform) override;

    /// The insertion point in world coordinates.
    KtGePoint3d position() const;
    /// Stored in the plane coordinates of the normal.
    Tavo::ErrorStatus setPosition(const KtGePoint3d &position);
    double size() const;
    Tavo::ErrorStatus setSize(double size);
    /// Radians, in the plane of the normal.
    double rotation() const;
    Tavo::ErrorStatus setRotation(double rotation);
    double widthFactor() const;
    Tavo::ErrorStatus setWidthFactor(double widthFactor);
    /// Radians.
    double oblique() const;
    Tavo::ErrorStatus setOblique(double oblique);
    double thickness() const;
    Tavo::ErrorStatus setThickness(double thickness);
    KtGeVector3d normal() const;
    /// Stored as given; the position keeps its plane coordinates.
    Tavo::ErrorStatus setNormal(const KtGeVector3d &normal);
    /// The shape's number in the shape file; 0 when not set.
    short shapeNumber() const;
    /// Empties the cached name.
    Tavo::ErrorStatus setShapeNumber(short shapeNumber);
    /// The text style record of the shape file.
    KtDbObjectId styleId() const;
    /// Empties the cached name.
    Tavo::ErrorStatus setStyleId(KtDbObjectId styleId);
    /// The shape's name, looked up in the style's font when not known yet: a new copy the caller
    /// frees with ktutDelBuffer, or null when there is no name.
    wchar_t *name() const;
    /// Sets the name and looks its number up in the style, else in the shape files of the
    /// database. eNoDatabase when there was no database to search, eRecordNotInTable when no
    /// shape file knows the name (the number stays 0).
    Tavo::ErrorStatus setName(const wchar_t *name);

protected:
    /// The facade without an implementation object.
    explicit KtDbShape(KtDbSystemInternals *internals);
};
