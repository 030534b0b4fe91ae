// A world draw that only measures: every geometry call grows its extents.
#pragma once

#include "KtDbExtents.h"
#include "KtGeMatrix3d.h"
#include "KtGiWorldDrawImp.h"
#include "PvDatabaseExport.h"

class KtDb3dPolyline;
class KtDbDatabase;
class KtDbEntity;
class KtGePoint3d;
class KtGiTextStyle;

/// Regen type kKtGiForExtents; its context is a KtGiContextForExtent. What a drawable draws
/// grows one box, in the coordinates of the outermost level: each pushed model transform
/// measures into a box of its own that its pop maps out. setExtents stops the drawable that
/// gives it; the next nested draw measures again. Text is measured glyph by glyph through the
/// fonts of its style. Built for one measurement.
class PVDATABASE_EXPORT KtGiWorldDrawForExtent : public KtGiWorldDrawImp
{
public:
    KtGiWorldDrawForExtent();
    ~KtGiWorldDrawForExtent() override;

    /// The box of the outermost level; boxes of transforms still pushed are not in it.
    void getExtents(KtDbExtents &extents) const;
    /// The database the context answers (null: none).
    void setDatabase(KtDbDatabase *db);

    /// Measures text in style at the origin: the box into min and max (both the origin for an
    /// empty box), the pen after the last character into endPosition. With flags 8 (measure
    /// only) secondMin and secondMax get the same box, else the box of every glyph measured
    /// once more for its extents. Backward and upside-down are not applied. true.
    bool textExtentsBox(const KtGiTextStyle &style, const wchar_t *text, int length, unsigned flags,
                        KtGePoint3d &min, KtGePoint3d &max, KtGePoint3d *endPosition = nullptr,
                        KtGePoint3d *secondMin = nullptr, KtGePoint3d *secondMax = nullptr);
    /// Adds the text box min-max, placed at position along direction in the plane of normal
    /// and swept by the thickness; false when the box is empty and at the origin.
    bool addTextExtents(const KtGePoint3d &min, const KtGePoint3d &max, const KtGePoint3d &position,
                        const KtGeVector3d &normal, const KtGeVector3d &direction) const;
    /// Measures length characters of text (-1: up to the terminator) in style into box and
    /// secondBox (may be null); false without text or without a loaded main font.
    bool drawText(KtGePoint3d &endPosition, const wchar_t *text, int length, KtDbExtents &box,
                  const KtGiTextStyle &style, unsigned flags, KtDbExtents *secondBox) const;

    KtGiRegenType regenType() const override;
    /// The stop flag that setExtents raises.
    bool regenAbort() const override;
    /// 0 for every type.
    double deviation(KtGiDeviationType type, const KtGePoint3d &point) const override;

    void getModelToWorldTransform(KtGeMatrix3d &transform) const override;
    void getWorldToModelTransform(KtGeMatrix3d &transform) const override;
    bool pushModelTransform(const KtGeVector3d &normal) override;
    bool pushModelTransform(const KtGeMatrix3d &transform) override;
    /// Maps the level's box out into the level below. A pop without a push does nothing.
    bool popModelTransform() override;
    bool circle(const KtGePoint3d &center, double radius,
                const KtGeVector3d &normal) const override;
    bool circle(const KtGePoint3d &first, const KtGePoint3d &second,
                const KtGePoint3d &third) const override;
    /// false, nothing added, for a radius of 0.
    bool circularArc(const KtGePoint3d &center, double radius, const KtGeVector3d &normal,
                     const KtGeVector3d &startVector, double sweepAngle,
                     KtGiArcType arcType) const override;
    bool circularArc(const KtGePoint3d &start, const KtGePoint3d &point, const KtGePoint3d &end,
                     KtGiArcType arcType) const override;
    bool polyline(std::uint32_t count, const KtGePoint3d *points, const KtGeVector3d *normal,
                  std::int64_t subEntityMarker) const override;
    bool polygon(std::uint32_t count, const KtGePoint3d *points) const override;
    bool mesh(std::uint32_t rows, std::uint32_t columns, const KtGePoint3d *vertices,
              const KtGiEdgeData *edgeData, const KtGiFaceData *faceData,
              const KtGiVertexData *vertexData, bool autoGenerateNormals) const override;
    /// Adds the vertices the face list names; the walk ends at a loop the list cannot hold and
    /// skips indices the shell lacks.
    bool shell(std::uint32_t vertexCount, const KtGePoint3d *vertices, std::uint32_t faceListSize,
               const int *faceList, const KtGiEdgeData *edgeData, const KtGiFaceData *faceData,
               const KtGiVertexData *vertexData, const resbuf *xdata,
               bool autoGenerateNormals) const override;
    /// The styled text in the database's current text style with this height, width factor
    /// and oblique angle.
    bool text(const KtGePoint3d &position, const KtGeVector3d &normal,
              const KtGeVector3d &direction, double height, double width, double oblique,
              const wchar_t *message) const override;
    bool text(const KtGePoint3d &position, const KtGeVector3d &normal,
              const KtGeVector3d &direction, const wchar_t *message, int length, bool raw,
              const KtGiTextStyle &style) const override;
    /// Unbounded: false, nothing added.
    bool xline(const KtGePoint3d &first, const KtGePoint3d &second) const override;
    /// Unbounded: false, nothing added.
    bool ray(const KtGePoint3d &base, const KtGePoint3d &second) const override;
    /// Measures the segments through an extents accumulator, widths and thickness included.
    bool pline(const KtDbPolyline &polyline, std::uint32_t fromIndex,
               std::uint32_t segmentCount) const override;
    /// Measures the straight segments through the simple and fit vertices in their order;
    /// spline control vertices and entries that are no vertices are left out.
    bool pline(const KtDb3dPolyline &polyline) const;
    /// Gives the drawable the current traits and has it draw itself into this world draw;
    /// clears the stop flag afterwards and answers worldDraw's answer.
    bool draw(KtGiDrawable *drawable) const override;
    /// false.
    bool pushClipBoundary(KtGiClipBoundary *boundary) override;
    void popClipBoundary() override;
    /// false: a hatch is measured by what it draws.
    bool drawHatch(KtGiDrawable *hatch) const;
    /// Adds both corners and stops the drawable's further geometry.
    void setExtents(const KtGePoint3d *extents) const override;

private:
    struct BoxNode;
    struct TransformNode;

    bool stopped() const { return m_stopped; }

    /// Merges local, swept by the thickness along sweep when thick, into the current box.
    void mergeThick(KtDbExtents &local, const KtGeVector3d &sweep) const;
    double traitsThickness() const;

    KtDbExtents m_root;
    BoxNode *m_boxes = nullptr;
    mutable KtDbExtents *m_current = &m_root;
    TransformNode *m_transforms = nullptr;
    mutable bool m_stopped = false;
};

/// The extents drawer of the entity base: entity drawn into a KtGiWorldDrawForExtent with
/// db as its database; false when it draws nothing bounded.
PVDATABASE_EXPORT bool ktgiEntityGeomExtents(const KtDbEntity *entity, KtDbDatabase *db,
                                             KtDbExtents &extents);
/// Registers the conveyor-node classes and installs the extents drawer; called at start-up.
PVDATABASE_EXPORT void ktgiExtentsStartUp();
/// Withdraws what ktgiExtentsStartUp installed.
PVDATABASE_EXPORT void ktgiExtentsShutDown();
