#pragma once

// A feature control frame: a geometric tolerance shown as rows of boxed cells.

#include "KtArray.h"
#include "KtCmColor.h"
#include "KtDbEntity.h"
#include "KtDbObjectId.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"

#include <cstdint>

class KtDbDimStyleTableRecord;
class KtDbSystemInternals;
class KtGeMatrix3d;
class KtGePlane;
class KtGiViewportDraw;
class KtGiWorldDraw;

/// A feature control frame. It keeps only its frame string, its location (the vertical middle
/// of the first row's left edge), its orientation and its dimension style with per-frame
/// overrides; the rows of cells are laid out from the string when the frame is drawn. Within
/// the string "%%v" separates cells and a line feed separates rows; symbols are characters of
/// a symbol font chosen with MText font codes.
class PVDATABASE_EXPORT KtDbFcf : public KtDbEntity
{
    KTRX_DECLARE_CLASS(KtDbFcf)

public:
    /// Empty text at the origin, along the X axis in the XY plane, without dimension style.
    KtDbFcf();
    /// The normal and the direction are made unit vectors.
    KtDbFcf(const wchar_t *text, const KtGePoint3d &location, const KtGeVector3d &normal,
            const KtGeVector3d &direction);
    ~KtDbFcf() override;

    /// Replaces the frame string; the layout follows at the next draw. eOk.
    virtual Tavo::ErrorStatus setText(const wchar_t *text);
    /// A new copy of the whole frame string, whatever the index; the caller frees it with
    /// ktutDelBuffer.
    virtual wchar_t *text(int index = -1) const;
    /// With the data of a non-default annotation scale current, only that scale's location
    /// moves. eOk.
    virtual Tavo::ErrorStatus setLocation(const KtGePoint3d &location);
    virtual KtGePoint3d location() const;
    /// Stores both vectors as given (not made unit vectors); the direction goes to the current
    /// annotation scale's data when there is one. eOk.
    virtual Tavo::ErrorStatus setOrientation(const KtGeVector3d &normal,
                                             const KtGeVector3d &direction);
    virtual KtGeVector3d normal() const;
    virtual KtGeVector3d direction() const;
    /// Appends four corners of a box measured from the text with the style's text height:
    /// top left, top right, bottom right, bottom left, so that 0 and 1 span the width and 0
    /// and 3 the height.
    virtual void getBoundingPoints(KtArray<KtGePoint3d> &points) const;
    /// Appends the outline of the laid-out rows, clockwise from the top left corner.
    virtual void getBoundingPline(KtArray<KtGePoint3d> &points) const;
    /// Moves the frame's reactor from the old style record to the new one.
    virtual void setDimensionStyle(const KtDbHardPointerId &styleId);
    virtual KtDbHardPointerId dimensionStyle() const;
    /// Nothing to do: the frame reads its variables when it lays out.
    virtual void setDimVars();

    // Dimension variables: the override, else the style's value, else a fixed default.
    /// Fills record with the style's values and this frame's overrides.
    Tavo::ErrorStatus getDimstyleData(KtDbDimStyleTableRecord *&record) const;
    /// Stores the values of record as this frame's overrides; eInvalidInput for no record.
    Tavo::ErrorStatus setDimstyleData(KtDbDimStyleTableRecord *record);
    Tavo::ErrorStatus setDimstyleData(KtDbObjectId recordId);
    KtCmColor dimclrd() const;
    KtCmColor dimclrt() const;
    double dimgap() const;
    double dimscale() const;
    KtDbObjectId dimtxsty() const;
    double dimtxt() const;
    Tavo::ErrorStatus setDimclrd(const KtCmColor &value);
    Tavo::ErrorStatus setDimclrt(const KtCmColor &value);
    Tavo::ErrorStatus setDimgap(double value);
    Tavo::ErrorStatus setDimscale(double value);
    Tavo::ErrorStatus setDimtxsty(KtDbObjectId value);
    Tavo::ErrorStatus setDimtxt(double value);

    /// {CA4FC63B-83D0-4850-BA4A-9868DC153581}; eOk.
    Tavo::ErrorStatus getClassID(GUID *classId) const override;
    bool castShadows() const override;
    Tavo::ErrorStatus setCastShadows(bool on) override;
    bool receiveShadows() const override;
    Tavo::ErrorStatus setReceiveShadows(bool on) override;

    bool worldDraw(KtGiWorldDraw *worldDraw) override;
    void viewportDraw(KtGiViewportDraw *viewportDraw) override;
    /// The location, the top left corner and three corners per row.
    Tavo::ErrorStatus getGripPoints(KtArray<KtGePoint3d> &gripPoints, KtArray<int> &osnapModes,
                                    KtArray<int> &geomIds) const override;
    /// Any grip moves the whole frame by offset.
    Tavo::ErrorStatus moveGripPointsAt(const KtArray<int> &indices,
                                       const KtGeVector3d &offset) override;
    using KtDbEntity::getGripPoints;
    using KtDbEntity::moveGripPointsAt;
    Tavo::ErrorStatus getOsnapPoints(KtDb::OsnapMode osnapMode, std::intptr_t gsSelectionMark,
                                     const KtGePoint3d &pickPoint, const KtGePoint3d &lastPoint,
                                     const KtGeMatrix3d &viewXform,
                                     KtArray<KtGePoint3d> &snapPoints) const override;
    using KtDbEntity::getOsnapPoints;
    /// The points where other meets the edges of the outline; eOutOfRange when there are no
    /// edges to meet or other is a frame with the same outline.
    Tavo::ErrorStatus intersectWith(const KtDbEntity *other, KtDb::Intersect intType,
                                    KtArray<KtGePoint3d> &points, std::intptr_t thisGsMarker = 0,
                                    std::intptr_t otherGsMarker = 0) const override;
    Tavo::ErrorStatus intersectWith(const KtDbEntity *other, KtDb::Intersect intType,
                                    const KtGePlane &projPlane, KtArray<KtGePoint3d> &points,
                                    std::intptr_t thisGsMarker = 0,
                                    std::intptr_t otherGsMarker = 0) const override;
    /// Uniform scales only (eCannotScaleNonUniformly otherwise, nothing changed): the gap and
    /// text height become overrides scaled with the frame.
    Tavo::ErrorStatus transformBy(const KtGeMatrix3d &xform) override;
    void list() const override;

protected:
    explicit KtDbFcf(KtDbSystemInternals *);
};
