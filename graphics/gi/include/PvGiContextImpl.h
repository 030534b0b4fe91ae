// The drawing context of a view's world draw.
#pragma once

#include "KtDbObjectId.h"
#include "KtGeEntityId.h"
#include "KtGeExtents3d.h"
#include "KtGeVector3d.h"
#include "KtGiClipBoundary.h"
#include "KtGiContext.h"
#include "KtGiSubEntityTraitsBase.h"
#include "KtGiTypes.h"
#include "KtPsPlotStyleTable.h"
#include "PvGiLinetypeEngineImpl.h"
#include "PvGiWorldDrawBase.h"
#include "PvGrMatrix3d.h"
#include "PvGrPoint2d.h"
#include "PvGraphicsExport.h"
#include "PvVector.h"
#include "TavoGiSubEntityTraits.h"
#include "TavoSpaceIndexTree.h"

#include <cstdint>
#include <deque>
#include <forward_list>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

class KtDbDatabase;
class KtDbBlockTableRecord;
class KtDbObject;
class KtGeScale3d;

/// The drawing context a world draw carries and hands to the drawables: the database drawn,
/// the plot style table, the plot-generation flag, the property bits and the attribute flags of
/// the drawable being regenerated.
class PVGRAPHICS_EXPORT PvGiContextImpl : public KtGiContext
{
public:
    /// Property bit: a dimension is being drawn.
    static constexpr int kDrawingDimension = 0x04;

    PvGiContextImpl() = default;
    ~PvGiContextImpl() override;
    PvGiContextImpl(const PvGiContextImpl &) = delete;
    PvGiContextImpl &operator=(const PvGiContextImpl &) = delete;

    /// false.
    bool isPsOut() const override { return false; }

    /// True while the drawing is generated for plotting.
    bool isPlotGeneration() const override { return m_plotGeneration; }

    /// The database being drawn, or null; not owned.
    KtDbDatabase *database() const override { return m_pDatabase; }

    /// false.
    bool isBoundaryClipping() const override { return false; }

    /// true.
    bool supportsTrueTypeText() override { return true; }

    /// true.
    bool supportsOwnerDraw() const override { return true; }

    /// ORs bits into the property bits when on, else clears them.
    void setProperty(int bits, bool on) override;

    void setIsPlotGeneration(bool on) { m_plotGeneration = on; }

    void setPlotGeneration(bool on) { m_plotGeneration = on; }

    void setDatabase(KtDbDatabase *database) { m_pDatabase = database; }

    void setIsPsOut(bool) {}

    void setIsBoundaryClipping(bool) {}

    /// The property bits (kDrawingDimension).
    int property() const { return m_property; }

    /// The attribute flags of the drawable being regenerated.
    int drawableFlags() const { return m_drawableFlags; }

    void setDrawableFlags(int flags) { m_drawableFlags = flags; }

    /// Holds a clone of table in place of the one held, or none for null.
    void setPlotStyleTable(const KtPsPlotStyleTable *table);

    /// The held clone, or null.
    KtPsPlotStyleTable *getPlotStyleTable() const { return m_pPlotStyleTable.get(); }

    /// 0 without a table or a database; 1 for a colour-dependent database, 2 for named styles.
    int plotStyleType() const;
    /// Fills data from the table's style of the 0-based index; nothing without a table.
    void plotStyle(int index, KtPsPlotStyleData &data) const;
    /// Fills data from the table's style of that name; nothing without a table or such a style.
    void plotStyle(const wchar_t *name, KtPsPlotStyleData &data) const;

    /// The circle zoom percent of a viewport entity or viewport table record; 1000 for a null
    /// id, an object that cannot be opened for read or any other object.
    int circleZoomPercent(KtDbObjectId viewportObjectId) const;
    /// The object of id opened for read, or null; the caller closes it.
    KtDbObject *openDrawable(KtDbObjectId id) const;

private:
    KtDbDatabase *m_pDatabase = nullptr;
    std::unique_ptr<KtPsPlotStyleTable> m_pPlotStyleTable;
    int m_property = 0;
    int m_drawableFlags = 0;
    bool m_plotGeneration = false;
};

/// The world draw's traits of what is drawn next. Besides storing every trait it remembers
/// whether a trait changed since the producers last wrote a trait record: a tracked setter sets
/// the changed flag, and only setTraitsChanged clears it. A new holder counts as unchanged; the
/// world draw marks its traits changed before each drawable.
class PVGRAPHICS_EXPORT PvGiSubEntityTraitsImpl final : public TavoGiSubEntityTraits
{
public:
    PvGiSubEntityTraitsImpl() = default;
    PvGiSubEntityTraitsImpl(const PvGiSubEntityTraitsImpl &other);
    PvGiSubEntityTraitsImpl &operator=(const PvGiSubEntityTraitsImpl &other);
    ~PvGiSubEntityTraitsImpl() override;

    /// Stores through the colour index and sets the changed flag when the colour is the
    /// foreground, index 7 or another index.
    void setColor(std::uint16_t colorIndex) override;
    void setTrueColor(const KtCmEntityColor &color) override;
    void setLineWeight(KtDb::LineWeight lineWeight) override;
    void setLayer(KtDbObjectId layerId) override;
    void setSelectionMarker(std::int64_t marker) override;
    void setLineType(KtDbObjectId lineTypeId) override;
    /// Counts as a change when it differs from the one held, so that a drawable without
    /// transparency writes no trait record for it.
    void setTransparency(const KtCmTransparency &transparency) override;

    // The traits that do not count as a change.
    void setFillType(KtGiFillType fillType) override;
    void setLineTypeScale(double scale = 1.0) override;
    void setThickness(double thickness) override;
    void setVisualStyle(KtDbObjectId visualStyleId) override;
    void setPlotStyleName(KtDb::PlotStyleNameType type,
                          KtDbObjectId plotStyleNameId = KtDbObjectId::kNull) override;
    void setMaterial(KtDbObjectId materialId) override;
    void setMapper(const KtGiMapper *mapper) override;
    void setSectionable(bool sectionable) override;
    Tavo::ErrorStatus setDrawFlags(std::uint32_t flags) override;
    Tavo::ErrorStatus setShadowFlags(ShadowFlags flags) override;
    void setSelectionGeom(bool selectionGeom) override;
    /// Edge styles are not kept: eNotImplementedYet, nothing stored.
    Tavo::ErrorStatus setEdgeStyleOverride(std::uint32_t mask, const KtGiEdgeStyle &style) override;

    std::uint16_t color() const override;
    KtCmEntityColor trueColor() const override;
    KtDbObjectId layerId() const override;
    KtDbObjectId lineTypeId() const override;
    KtGiFillType fillType() const override;
    KtDb::LineWeight lineWeight() const override;
    double lineTypeScale() const override;
    double thickness() const override;
    KtDbObjectId visualStyle() const override;
    KtDb::PlotStyleNameType getPlotStyleNameId(KtDbObjectId &plotStyleNameId) const override;
    KtDbObjectId materialId() const override;
    const KtGiMapper *mapper() const override;
    bool sectionable() const override;
    std::uint32_t drawFlags() const override;
    ShadowFlags shadowFlags() const override;
    bool selectionGeom() const override;
    /// eNotImplementedYet; mask and style untouched.
    Tavo::ErrorStatus edgeStyleOverride(std::uint32_t &mask, KtGiEdgeStyle &style) const override;

    /// Every trait back to its value of a new holder, except the selection marker, the changed
    /// flag and the fill plane.
    void resetSubEntityTraitsData();

    std::uint32_t attributeWord() const { return m_data.attributeWord(); }

    void setAttributeWord(std::uint32_t attributes)
    {
        ++m_stamp;
        m_data.setAttributeWord(attributes);
    }

    /// The sub-entity marker of the next primitive.
    std::int64_t selectionMarker() const { return m_selectionMarker; }

    /// The plot-style name type (0 by layer, 1 by block, 2 default, 3 by id) and id.
    KtDb::PlotStyleNameType plotStyleNameType() const
    {
        KtDbObjectId id;
        return m_data.getPlotStyleNameId(id);
    }

    KtDbObjectId plotStyleNameId() const
    {
        KtDbObjectId id;
        (void)m_data.getPlotStyleNameId(id);
        return id;
    }

    KtCmTransparency transparency() const override { return m_data.transparency(); }

    void setTraitsChanged(bool changed)
    {
        if (m_changed != changed)
            ++m_stamp;
        m_changed = changed;
    }

    /// Counts the calls that change what the holder holds (its changed flag too); a copy
    /// assigned in counts as one. Two equal stamps of one holder mean it holds the same.
    std::uint64_t changeStamp() const { return m_stamp; }

    bool traitsChanged() const { return m_changed; }

    bool isTraitsChanged() const { return m_changed; }

    /// False for no fill plane, else writes it into normal.
    bool fillPlane(KtGeVector3d &normal) const;
    bool fillPlane(KtGeVector3d &normal) override;
    /// The normal, or no fill plane for null.
    void setFillPlane(const KtGeVector3d *normal = nullptr) override;

private:
    // The stored values, their defaults and copy rules are the plain holder's.
    KtGiSubEntityTraitsBase m_data;
    std::int64_t m_selectionMarker = 0;
    bool m_changed = false;
    KtGeVector3d m_fillPlane{0.0, 0.0, 0.0};
    std::uint64_t m_stamp = 0; // not copied
};

// Read and set for every drawable and every trait it resolves: inline, and final, so that the
// world draw's own calls are not dispatched.
inline void PvGiSubEntityTraitsImpl::setFillType(KtGiFillType fillType)
{
    if (m_data.fillType() != fillType)
        ++m_stamp;
    m_data.setFillType(fillType);
}

inline void PvGiSubEntityTraitsImpl::setLineTypeScale(double scale)
{
    // As the holder compares before it stores.
    if (m_data.lineTypeScale() != scale)
        ++m_stamp;
    m_data.setLineTypeScale(scale);
}

inline void PvGiSubEntityTraitsImpl::setThickness(double thickness)
{
    if (m_data.thickness() != thickness)
        ++m_stamp;
    m_data.setThickness(thickness);
}

inline void PvGiSubEntityTraitsImpl::setPlotStyleName(KtDb::PlotStyleNameType type,
                                                      KtDbObjectId plotStyleNameId)
{
    KtDbObjectId id;
    if (m_data.getPlotStyleNameId(id) != type || id != plotStyleNameId)
        ++m_stamp;
    m_data.setPlotStyleName(type, plotStyleNameId);
}

inline KtDb::PlotStyleNameType
PvGiSubEntityTraitsImpl::getPlotStyleNameId(KtDbObjectId &plotStyleNameId) const
{
    return m_data.getPlotStyleNameId(plotStyleNameId);
}

inline KtCmEntityColor PvGiSubEntityTraitsImpl::trueColor() const
{
    return m_data.trueColor();
}

inline KtDbObjectId PvGiSubEntityTraitsImpl::layerId() const
{
    return m_data.layerId();
}

inline KtDbObjectId PvGiSubEntityTraitsImpl::lineTypeId() const
{
    return m_data.lineTypeId();
}

inline KtGiFillType PvGiSubEntityTraitsImpl::fillType() const
{
    return m_data.fillType();
}

inline KtDb::LineWeight PvGiSubEntityTraitsImpl::lineWeight() const
{
    return m_data.lineWeight();
}

inline double PvGiSubEntityTraitsImpl::lineTypeScale() const
{
    return m_data.lineTypeScale();
}

inline double PvGiSubEntityTraitsImpl::thickness() const
{
    return m_data.thickness();
}

inline void PvGiSubEntityTraitsImpl::setTrueColor(const KtCmEntityColor &color)
{
    if (trueColor() != color) {
        ++m_stamp;
        m_changed = true;
    }
    m_data.setTrueColor(color);
}

inline void PvGiSubEntityTraitsImpl::setTransparency(const KtCmTransparency &transparency)
{
    if (!(m_data.transparency() == transparency)) {
        ++m_stamp;
        m_changed = true;
    }
    m_data.setTransparency(transparency);
}

inline void PvGiSubEntityTraitsImpl::setLineWeight(KtDb::LineWeight lineWeight)
{
    if (lineWeight != this->lineWeight()) {
        ++m_stamp;
        m_changed = true;
    }
    m_data.setLineWeight(lineWeight);
}

inline void PvGiSubEntityTraitsImpl::setLayer(KtDbObjectId layerId)
{
    if (layerId != this->layerId()) {
        ++m_stamp;
        m_changed = true;
    }
    m_data.setLayer(layerId);
}

inline void PvGiSubEntityTraitsImpl::setLineType(KtDbObjectId lineTypeId)
{
    if (lineTypeId != this->lineTypeId()) {
        ++m_stamp;
        m_changed = true;
    }
    m_data.setLineType(lineTypeId);
}

class PvGiWorldDrawImpl;

/// Draws a filled area as an outline while its drawing plane (normal) is not the entity
/// traits' fill plane, except inside a dimension; puts the fill type back on destruction.
class PVGRAPHICS_EXPORT PvGiFillTypeAutoRestore
{
public:
    PvGiFillTypeAutoRestore(PvGiWorldDrawImpl *worldDraw, const KtGeVector3d &normal);
    ~PvGiFillTypeAutoRestore();
    PvGiFillTypeAutoRestore(const PvGiFillTypeAutoRestore &) = delete;
    PvGiFillTypeAutoRestore &operator=(const PvGiFillTypeAutoRestore &) = delete;

private:
    bool m_changed = false;
    PvGiWorldDrawImpl *m_pWorldDraw;
    int m_savedFillType = 0;
};

class KtGeMatrix3d;
class KtGePoint3d;
class KtGeVector3d;
class KtGiClipBoundary;
class KtGiDrawable;
class KtGiEdgeData;
class KtGiFaceData;
class KtGiGeometry;
class KtGiVertexData;
class KtGiViewportDraw;
class KtGiWorldDraw;
class PvDoDisplayObject;
struct BlockInfo;
class PvDoDisplayRecord;
class PvDoManager;
class PvDoPlotStyleTraitRecord;
struct PvGiLayerTraitsData;
class PvGsViewImpl;
class PvGiPolyline;
struct KtGiPolyPolygon3d;

struct resbuf;

/// The world draw into which a view regenerates its drawables: it decides whether a drawable is
/// drawn (layer state, plotting, culling against the view's virtual boundary), creates the
/// display object that caches its graphics, lets it draw, and stores its extents in the
/// display-object manager and the view's spatial index. Polylines, polygons, circles, arcs,
/// text, wide polylines, solid hatches, meshes and shells become display records, and so do the
/// figures in eye and device coordinates, raster images and owner-drawn items. A drawable sees
/// one object as its world draw, world geometry, viewport draw and viewport geometry.
class PVGRAPHICS_EXPORT PvGiWorldDrawImpl : public PvGiWorldDrawBase, public PvGiViewportDrawBase
{
public:
    PvGiWorldDrawImpl() = default;
    ~PvGiWorldDrawImpl() override;
    PvGiWorldDrawImpl(const PvGiWorldDrawImpl &) = delete;
    PvGiWorldDrawImpl &operator=(const PvGiWorldDrawImpl &) = delete;

    /// Records of 2D drawables take the integer form while this is on (off at construction).
    bool integerCoordinates() const { return m_integerCoordinates; }

    void setIntegerCoordinates(bool on) { m_integerCoordinates = on; }

    /// Set by the linetype pattern code: records take the 3d form (off at construction).
    bool forced3d() const { return m_forced3d; }

    void setForced3d(bool on) { m_forced3d = on; }

    /// The segment records of the 2D polyline being drawn with its linetype running on across
    /// vertices, set by its polyline action between init and end; null otherwise. Not owned.
    class PvGiPlineDataWithLtype *linetypePolylineData() const { return m_pLinetypePlineData; }

    void setLinetypePolylineData(PvGiPlineDataWithLtype *data) { m_pLinetypePlineData = data; }

private:
    PvGiPlineDataWithLtype *m_pLinetypePlineData = nullptr;

public:
    /// The drawing context, owned by the world draw.
    PvGiContextImpl *context() const { return &m_context; }

    PvGiContextImpl *context() override { return &m_context; }

    /// Regenerates one drawable into a new display object owned by the caller, or null (always
    /// without a current view); flags receives the drawable's attribute bits, with 0x10 when
    /// nothing is drawn. noExtents keeps the drawable's extents from being stored. At the top
    /// level a drawable whose drawing throws is left out: the stacks, traits and context flags
    /// are put back, it is logged once however often it fails, and the result is null with 0x10.
    virtual PvDoDisplayObject *internalDraw(KtGiDrawable *drawable, unsigned int &flags,
                                            bool noExtents);

    // The model transforms, and the geometry operations that fonts draw characters with.

    /// Nests a model transform for the geometry that follows: composed with the current one
    /// unless that is the identity; false without a current view.
    bool pushModelTransform(const KtGeMatrix3d &transform) override;
    /// Nests the plane-to-world transform of normal.
    bool pushModelTransform(const KtGeVector3d &normal) override;
    bool popModelTransform() override;
    /// Makes the top model transform, which pushModelTransform(previous) made, what
    /// pushModelTransform(next) makes over the same parent, bit for bit, when the two differ
    /// in their translation only and neither is projective: only the translation is composed
    /// again. False, and nothing changed, otherwise.
    bool replaceModelTranslation(const KtGeMatrix3d &previous, const KtGeMatrix3d &next);
    bool circle(const KtGePoint3d &center, double radius,
                const KtGeVector3d &normal) const override;
    bool circle(const KtGePoint3d &first, const KtGePoint3d &second,
                const KtGePoint3d &third) const override;
    bool circularArc(const KtGePoint3d &center, double radius, const KtGeVector3d &normal,
                     const KtGeVector3d &startVector, double sweepAngle,
                     KtGiArcType arcType = kKtGiArcSimple) const override;
    bool circularArc(const KtGePoint3d &start, const KtGePoint3d &point, const KtGePoint3d &end,
                     KtGiArcType arcType = kKtGiArcSimple) const override;
    bool polyline(std::uint32_t count, const KtGePoint3d *points,
                  const KtGeVector3d *normal = nullptr,
                  std::int64_t subEntityMarker = -1) const override;
    bool polygon(std::uint32_t count, const KtGePoint3d *points) const override;
    /// A grid of rows × columns vertices, row by row, drawn as a shell of one quadrilateral per
    /// cell, with smooth vertex normals in the Gouraud modes; in the 2D and wireframe modes an
    /// unfilled mesh without edge data draws each visible cell's closed outline instead. The
    /// edge data is numbered row edges first, then column edges. False on a layer that is not
    /// drawn, without vertices or for an empty grid.
    bool mesh(std::uint32_t rows, std::uint32_t columns, const KtGePoint3d *vertices,
              const KtGiEdgeData *edgeData = nullptr, const KtGiFaceData *faceData = nullptr,
              const KtGiVertexData *vertexData = nullptr,
              bool autoGenerateNormals = true) const override;
    /// Hands the shell to the shell stage with its vertices and vertex normals under the current
    /// model transform (normals turned round by a mirroring one). False on a layer that is not
    /// drawn, for fewer than two vertices, without points or faces, or for a face list shorter
    /// than 2. The extended data is not read.
    bool shell(std::uint32_t vertexCount, const KtGePoint3d *vertices, std::uint32_t faceListSize,
               const int *faceList, const KtGiEdgeData *edgeData = nullptr,
               const KtGiFaceData *faceData = nullptr, const KtGiVertexData *vertexData = nullptr,
               const resbuf *xdata = nullptr, bool autoGenerateNormals = true) const override;
    bool text(const KtGePoint3d &position, const KtGeVector3d &normal,
              const KtGeVector3d &direction, double height, double width, double oblique,
              const wchar_t *message) const override;
    bool text(const KtGePoint3d &position, const KtGeVector3d &normal,
              const KtGeVector3d &direction, const wchar_t *message, int length, bool raw,
              const KtGiTextStyle &style) const override;
    bool xline(const KtGePoint3d &first, const KtGePoint3d &second) const override;
    bool ray(const KtGePoint3d &base, const KtGePoint3d &second) const override;
    bool pline(const KtDbPolyline &polyline, std::uint32_t fromIndex = 0,
               std::uint32_t segmentCount = 0) const override;
    bool pline2d(KtDb2dPolyline *polyline, TavoGiWorldDraw *worldDraw, std::uint32_t fromIndex,
                 std::uint32_t segmentCount) const override;
    bool pline3d(KtDb3dPolyline *polyline, TavoGiWorldDraw *worldDraw, std::uint32_t fromIndex,
                 std::uint32_t segmentCount) const override;
    bool plinelw(KtDbPolyline *polyline, TavoGiWorldDraw *worldDraw, std::uint32_t fromIndex,
                 std::uint32_t segmentCount) const override;
    /// Regenerates the hatch through its engine: true when it was dealt with here (drawn, or
    /// left empty after a failed regeneration, the current display object and extents then
    /// emptied); false for a null hatch, a layer that is not drawn or a drawing whose fill mode
    /// is off, which the caller then draws in its own way.
    bool drawHatch(KtDbHatch *hatch, TavoGiWorldDraw *worldDraw) const override;
    // Figures in eye coordinates, or in device coordinates taken as perspective-projected eye
    // coordinates, are brought into world coordinates through the viewport and go straight to
    // the output stage: no layer test, model transform, linetype, thickness or clipping. False
    // for fewer than two points (three for a polygon) or a device point at or behind the eye.

    bool polylineEye(std::uint32_t count, const KtGePoint3d *points) const override;
    /// Always filled: an outline-only fill type is switched to filled for this polygon only.
    bool polygonEye(std::uint32_t count, const KtGePoint3d *points) const override;
    bool polylineDc(std::uint32_t count, const KtGePoint3d *points) const override;
    /// Filled or outlined as the fill type says.
    bool polygonDc(std::uint32_t count, const KtGePoint3d *points) const override;
    /// One raster image record of the placement, the pixel matrices, sizes, entity and colour
    /// depth as given; it takes the world-to-2D matrix in the 2D render modes and notes whether
    /// a clip boundary is pushed. The image organisations and the source are not used. False on
    /// a layer that is not drawn or without a current display object.
    bool rasterImageDc(const KtGePoint3d &origin, const KtGeVector3d &u, const KtGeVector3d &v,
                       const KtGeMatrix2d &pixelToDc, KtDbObjectId entity, KtGiImageOrg imageOrg,
                       std::uint32_t imageWidth, std::uint32_t imageHeight, short imageColorDepth,
                       bool transparency, ImageSource source, const KtGeVector3d &unrotatedU,
                       KtGiImageOrg originalImageOrg, const KtGeMatrix2d &unrotatedPixelToDc,
                       std::uint32_t unrotatedImageWidth,
                       std::uint32_t unrotatedImageHeight) const override;
    /// One owner-draw record of the description's frame under the current model transform,
    /// its item and flag, with the world-to-2D matrix in the 2D render modes; the rectangle
    /// arguments are not used. False on a layer that is not drawn, without a current display
    /// object or without a description.
    bool ownerDrawDc(int viewportNumber, int left, int top, int right, int bottom,
                     const OwnerDraw *ownerDraw) const override;
    /// The world geometry part of this object.
    KtGiGeometry *rawGeometry() const override;
    /// With a current text output record and display object: contours (when given) join the
    /// record's fill path under the current model transform, which keeps them alive as long as
    /// the record; otherwise the two points, under the current model transform, become an under
    /// line (under true) or an over line of the record. Under a clip boundary, glyphs whose box
    /// lies wholly outside are dropped and glyphs it cuts are drawn as shells of +Z faces
    /// instead, and a line is also drawn as a clipped polyline. Without a current text output
    /// record or display object it does nothing.
    virtual void fillPath(std::shared_ptr<const KtGiPolyPolygon3d> contours,
                          const KtGePoint3d *points, bool under);

    // What a regen-draw record asks of the world draw while it regenerates its drawable.

    /// Makes the display object the target of the records produced next and starts measuring
    /// its extents; popCurrentDisplayObject returns to the previous one, adding what was
    /// measured to it (the last extents; the total extents for the outermost). Not owned.
    virtual void pushCurrentDisplayObject(PvDoDisplayObject *displayObject);
    virtual void popCurrentDisplayObject();
    /// Nests a clip boundary for the geometry that follows: everything drawn until the matching
    /// popClipBoundary is cut by it and by the boundaries pushed before. False, nothing pushed,
    /// for a null boundary, one without points or one of a single point. The boundary is
    /// copied.
    bool pushClipBoundary(KtGiClipBoundary *boundary) override;
    void popClipBoundary() override;
    /// The traits of what is drawn next, owned by the world draw. A world draw that is also the
    /// drawing interface of the drawables answers the same object there.
    PvGiSubEntityTraitsImpl &subEntityTraits() const override;

    TavoGiSubEntityTraits &tavoSubEntTraits() const override { return subEntityTraits(); }

    PvGiSubEntityTraitsImpl &subEntityTraitsImp() const { return subEntityTraits(); }

    /// Resets the per-drawable state after a regen-draw record replayed through it: default
    /// entity and by-block traits, no plot generation, no pushed clip boundaries or their
    /// transforms, no shell helper, no integer records.
    virtual void restore();
    /// The draw objects that the world draw presents to a drawable's worldDraw and
    /// viewportDraw: this object's world draw and viewport draw parts. A null answer keeps the
    /// drawable from being asked to draw.
    virtual KtGiWorldDraw *giWorldDraw() const;
    virtual KtGiViewportDraw *giViewportDraw() const;
    /// Whether everything drawn goes into display records that can be thrown away, so that a
    /// drawable may be drawn a second time when its first drawing took the wrong record form
    /// (true here). A world draw that paints or collects what it is given answers false.
    virtual bool drawsRecordsOnly() const;

private:
    mutable PvGiSubEntityTraitsImpl m_traits;
    bool m_integerCoordinates = false;
    bool m_forced3d = false;

public:
    // Regeneration of the drawables of a view.

    /// Makes view the one regenerated (null for none): its pixel size, the circle zoom percent
    /// of the viewport it shows and the display-object manager of its device. Not owned.
    void setCurrentGsView(PvGsViewImpl *view);

    PvGsViewImpl *getCurrentGsView() const { return m_pView; }

    /// The display-object manager the extents of regenerated drawables go to; not owned.
    PvDoManager *displayObjectManager() const { return m_pDoManager; }

    void setDisplayObjectManager(PvDoManager *manager) { m_pDoManager = manager; }

    /// The spatial indexes the drawables are inserted into, at most one of them set, for one
    /// regeneration; not owned.
    void setSpaceIndex(TavoPaperSpaceIndexTree *tree2d, TavoModelSpaceIndexTree *tree3d);

    /// The display object receiving records, or null.
    PvDoDisplayObject *getCurrentDisplayObject() const;

    /// Nested drawing: regenerates drawable into the current display object's children.
    /// False for a null drawable, else true.
    bool draw(KtGiDrawable *drawable) const override;

    /// Copies the current model-to-world transform into transform; nothing with an empty stack.
    void getModelToWorldTransform(KtGeMatrix3d &transform) const override;
    /// Its inverse; nothing with an empty stack.
    void getWorldToModelTransform(KtGeMatrix3d &transform) const override;

    /// The largest X/Y scale of the current model transform; 1 with an empty stack.
    double modelScale() const { return m_modelScale; }

    /// World length of one pixel at the view's origin.
    double pixelSize() const { return m_pixelSize; }

    int circleZoomPercent() const { return m_circleZoomPercent; }

    // Extents of what was drawn.
    const KtGeExtents3d &currentExtents() const { return m_currentExtents; }

    /// Grows the current extents by box, unless growing is switched off.
    void addToCurrentExtents(const KtGeExtents3d &box);

    const KtGeExtents3d &lastExtents() const { return m_lastExtents; }

    const KtGeExtents3d &totalExtents() const { return m_totalExtents; }

    void resetTotalExtents() { m_totalExtents = KtGeExtents3d(); }

    /// Set while a persistent drawable must be drawn to learn its extents.
    bool extentsNeeded() const { return m_extentsNeeded; }

    bool trackExtents() const { return m_trackExtents; }

    void setTrackExtents(bool on) { m_trackExtents = on; }

    bool growExtents() const { return m_growExtents; }

    void setGrowExtents(bool on) { m_growExtents = on; }

    bool noCull() const { return m_noCull; }

    void setNoCull(bool on) { m_noCull = on; }

    /// True while the drawable regenerated is a circle or an ellipse.
    bool circleOrEllipse() const { return m_circleOrEllipse; }

    /// Whether what is drawn or painted belongs to the drawing's database: the view clears it
    /// for the grid, transient graphics and drawables without an object id, and restores it
    /// after them. Set at construction.
    bool databaseDrawing() const { return m_databaseDrawing; }

    void setDatabaseDrawing(bool on) { m_databaseDrawing = on; }

    /// Whether the view that regenerates wants notice messages while it does.
    bool notifyMessages() const { return m_notifyMessages; }

    void setNotifyMessages(bool on) { m_notifyMessages = on; }

    /// Forgets the extents of the current and of the last display object, so that a single
    /// drawable's regeneration measures only itself.
    void resetMeasuredExtents()
    {
        m_currentExtents = KtGeExtents3d();
        m_lastExtents = KtGeExtents3d();
    }

    // Progress of a regeneration.
    /// Stores the total, base and scale of the percent and restarts the count.
    void setProgressData(int total, int base, double scale);

    /// Drawables owned by id advance the progress.
    void setRegenOwnerId(KtDbObjectId id) { m_regenOwner = id; }

    /// The window the percent goes to; not owned.
    void setMainWnd(void *window) { m_pMainWindow = window; }

    // Linetype scale of one regeneration.
    /// Multiplies the factor by factor; false, no change, for factor <= 0.
    bool increaseLinetypeScale(double factor);
    /// Divides the factor by factor; false, no change, for factor <= 0.
    bool decreaseLinetypeScale(double factor);

    double linetypeScaleFactor() const { return m_linetypeScale; }

    /// The traits by-block values resolve to.
    PvGiSubEntityTraitsImpl &getByBlockTraits() const { return m_byBlockTraits; }

    /// The entity traits after layer, by-block and linetype resolution.
    PvGiSubEntityTraitsImpl &affectedTraits() const { return m_affectedTraits; }

    /// Resolves layer 0, by-block colour, lineweight and linetype and the plot style of traits
    /// against the by-block traits and the view's layer traits; true when a layer, colour,
    /// lineweight or linetype was replaced. False without a view.
    virtual bool affectTrait(PvGiSubEntityTraitsImpl &traits);
    /// Marks the sub-entity traits changed, has drawable set its attributes on them and, when
    /// it changed them, resolves them into the affected traits with affectTrait, whose answer
    /// replaced receives (false without a change); the drawable's flags.
    unsigned int takeDrawableTraits(KtGiDrawable *drawable, bool &replaced);
    unsigned int takeDrawableTraits(KtGiDrawable *drawable);

    /// The layer test of the drawing primitives: false on a frozen layer, or on a layer that is
    /// not plotted while plotting. A layer-0 entity inside a block takes the block's layer,
    /// which stays on the entity traits.
    bool isCurrentSegmentNeedToDraw();
    /// A trait record of the resolved entity traits, with the plot style of the context's
    /// table, appended to the current display object; false without one or without a change
    /// since the last record.
    virtual bool createTraitRecord();

    /// Whether the first trait record of a drawable takes the traits takeDrawableTraits
    /// resolved while nothing they were resolved from changed (the default), or resolves them
    /// again. The records are the same either way.
    void setKeepResolvedTraits(bool keep)
    {
        m_keepResolvedTraits = keep;
        m_resolved.valid = false;
    }

    /// Fills record from the plot style data and the affected traits.
    void applyPlotStyle(PvDoPlotStyleTraitRecord *record, const KtPsPlotStyleData &data) const;
    /// A regen-draw record of drawable, which is drawn at display time; false without a current
    /// display object.
    virtual bool createTraitsForRegenDraw(KtGiDrawable *drawable);
    /// Pushes matrix unchanged, composing nothing and keeping the model scale; the view
    /// follows. Nothing without a current view.
    virtual void setFinalModelTransMatrix(const KtGeMatrix3d &matrix);

    bool affectColor(KtCmEntityColor &color, const PvGiLayerTraitsData *layer) const;
    bool affectLineWeight(KtDb::LineWeight &weight, const PvGiLayerTraitsData *layer) const;
    bool affectLineType(KtDbObjectId &id, const PvGiLayerTraitsData *layer) const;
    bool affectPlotStyleName(KtDb::PlotStyleNameType &type, KtDbObjectId &id,
                             const PvGiLayerTraitsData *layer) const;
    bool affectLayerID(KtDbObjectId &id) const;

    // What a drawable asks of the draw it draws into.

    /// The view's render mode as a regeneration kind: 0 and 1 give 2, 2 and 4 to 7 give 4, 3
    /// gives 3; another mode, or no view, 2.
    KtGiRegenType regenType() const override;

    bool regenAbort() const override { return false; }

    bool secondaryCall() const override { return false; }

    std::uint32_t sequenceNumber() const override { return 0; }

    /// Whether the editor of the running program reports a drag in progress; false in a
    /// program without an editor.
    bool isDragging() const override;
    /// The view's viewport; a neutral one until the view carries its own.
    KtGiViewport &viewport() const override;

    /// The largest world distance of a curve from its chords that is not seen at point: half a
    /// pixel, for circles (type 0) scaled by the circle zoom percent; 1e100 without a view or
    /// with an empty viewport.
    double deviation(KtGiDeviationType type, const KtGePoint3d &point) const override;
    /// The isolines of the context's database; 4 without one.
    std::uint32_t numberOfIsolines() const override;
    /// The database viewport the current view shows; null without a view.
    KtDbObjectId viewportObjectId() const override;
    /// Whether viewportId is the current view's.
    bool isValidId(std::uint64_t viewportId) const override;

    void setExtents(const KtGePoint3d *) const override {}

    void startAttributesSegment() override {}

    /// true, drawing nothing.
    virtual bool rasterImage(KtGiDrawable *) { return true; }

    /// Shows blockRecord through a display object shared by every reference of the same key
    /// (the block, the two ids, colour, number, scale and the by-block traits in effect: colour,
    /// layer, linetype, lineweight, transparency and plot style), drawn on the first reference, and
    /// adds a reference to it under transform to the current display object. False in a
    /// non-plan view, under a pushed model transform, without a view, for a block referenced
    /// fewer than twice, or without a current display object.
    virtual bool createReference(KtDbBlockTableRecord *blockRecord, KtDbObjectId firstId,
                                 KtDbObjectId secondId, const KtCmEntityColor &color,
                                 std::int32_t number, const KtGeScale3d &scale,
                                 const KtGeMatrix3d &transform);
    /// The key createReference files blockRecord's shared drawing under, with the by-block
    /// traits in effect now.
    BlockInfo sharedReferenceKey(KtDbBlockTableRecord *blockRecord, KtDbObjectId firstId,
                                 KtDbObjectId secondId, const KtCmEntityColor &color,
                                 std::int32_t number, const KtGeScale3d &scale) const;

    /// Drawables whose worldDraw threw so far and were left out.
    int failedDrawables() const { return m_failedDrawables; }

    /// How many drawables its regenerations left out without drawing them, their own boxes
    /// lying far outside the boundary.
    int unseenDrawables() const { return m_unseenDrawables; }

    // The line pipeline: the entries bring points into world coordinates, the draw stages
    // apply linetypes, thickness and clipping, the proc stages turn extruded figures into
    // outlines or shells and the out stages write the display records. A drawing that needs
    // other output overrides the stage it needs.

    /// World points from here on. False when nothing was drawn through the later stages here.
    virtual bool polylineDraw(int count, const KtGePoint3d *points, const KtGeVector3d *normal,
                              const KtGeVector3d *extrusion, std::int64_t marker);
    virtual bool polylineProc(int count, const KtGePoint3d *points, const KtGeVector3d *normal,
                              const KtGeVector3d *extrusion, std::int64_t marker);
    /// One point, line or polyline record in the current display object.
    virtual void polylineOut(int count, const KtGePoint3d *points);
    /// A sub-polyline record carrying marker (two equal points stay a point record).
    virtual void polylineOutWithSubId(int count, const KtGePoint3d *points, std::int64_t marker);
    virtual bool polygonDraw(int count, const KtGePoint3d *points);
    /// A filled piece, extruded by extrusion when given; solid draws it closed in line modes.
    virtual void polygonProc(int count, const KtGePoint3d *points, const KtGeVector3d *normal,
                             const KtGeVector3d *extrusion, bool solid);
    /// A polygon record, or a closed outline for fill type 2.
    virtual void polygonOut(int count, const KtGePoint3d *points);
    /// Cuts the line through p1 and p2 to the circle of radius sqrt(2) about the projected
    /// view's centre; a start parameter of -1 or less makes it infinite, else a ray from p1.
    void xlineOrRayProc(double start, const KtGePoint3d &p1, const KtGePoint3d &p2);
    /// The shell stage of faceted figures (world vertices): in the face modes 3 to 7, and in
    /// any mode for a filled shell while the drawing's fill mode is on, a vertex-list record and
    /// the triangles of the visible faces; outside the shaded modes 4 and 5 the edges as lines.
    virtual void shellProc(int vertexCount, const KtGePoint3d *vertices, int faceListSize,
                           const int *faceList, const KtGiEdgeData *edgeData,
                           const KtGiFaceData *faceData, const KtGiVertexData *vertexData);

private:
    /// points under the current model transform, in the reusable buffer when it is not the
    /// identity; normal likewise (not normalised) into transformed.
    const KtGePoint3d *toWorld(std::uint32_t count, const KtGePoint3d *points,
                               const KtGeVector3d *&normal, KtGeVector3d &transformed) const;
    bool isExtruded(const KtGeVector3d *extrusion) const;
    bool lineMode() const;
    void addToExtents(int count, const KtGePoint3d *points);
    void appendRecord(PvDoDisplayRecord *record);

    mutable std::vector<KtGePoint3d> m_pointBuffer;
    std::vector<KtGePoint3d> m_outBuffer;
    // end (pipe)

    // Circles and arcs are sampled into point lists for the line pipeline, with a number of
    // samples that follows the zoom, the plot state and the circle zoom percent.
public:
    /// Sample points (both ends included) of an arc of a 2D curve: circular and elliptical
    /// arcs go to the kind form, a NURBS curve sums a count per leg of its control polygon;
    /// 1 for any other curve or null.
    virtual int GetNumSampleOfCurve(const class KtGeEntity2d *curve, double startParam,
                                    double endParam, double radius) const;
    /// Sample points (both ends included) of an arc of a circle or ellipse of kind (10, 11,
    /// 16 or 17) from startParam to endParam; 1 for another kind.
    virtual int GetNumSampleOfCurve(KtGe::EntityId kind, double startParam, double endParam,
                                    double radius) const;
    /// Closes the sampled arc as arcType asks (simple, sector through center, chord) and hands
    /// it to the polyline or, filled, the polygon stage; samples is changed in place.
    void createArcByType(KtGiArcType arcType, const KtGePoint3d &center,
                         KtArray<KtGePoint3d> &samples, const KtGeVector3d *normal) const;
    // end (arc)

public:
    /// Fills a native output description of the drawn string (count characters with their
    /// advances in font units) for a renderer that draws TrueType text with a system font, and
    /// hands it to record, which owns it then. False, nothing made, for a null string, a count
    /// below 1, a null font or a null record.
    bool textOut(const KtGePoint3d &position, const wchar_t *text, int count,
                 const double *advances, const KtGeVector3d &direction, const KtGiTextStyle &style,
                 class KtTrueTypeFont *font, class PvDoTextOutRecord *record);
    /// Measures nothing: min, max and every point given become the origin; true.
    bool textExtentsBox(const KtGiTextStyle &style, const wchar_t *text, int length,
                        unsigned int flags, KtGePoint3d &min, KtGePoint3d &max,
                        KtGePoint3d *endPoint = nullptr, KtGePoint3d *extentsMin = nullptr,
                        KtGePoint3d *extentsMax = nullptr);
    /// Draws nothing; false.
    bool drawText(const KtGePoint3d &position, const wchar_t *text, int length,
                  KtGeExtents3d &extents, const KtGiTextStyle &style, unsigned int flags,
                  KtGeExtents3d *moreExtents = nullptr);

    /// Native output of TrueType text that has no display object to go to; the description
    /// stays the caller's. Nothing here: world draws that paint at once draw it.
    virtual void textoutTTFRecordInfo(struct PvDoTextOutRecordInfo *info, PvGsViewImpl *view);

protected:
    /// True while a clip boundary cuts what is drawn (the clip stack is not empty).
    virtual bool hasClipStack() const;
    // end (textout)

public:
    /// Draws a lightweight or 2D polyline read through polyline: thin segments as polylines,
    /// wide ones as joined outline quadrilaterals (boxes with a thickness), and a degrade record
    /// for a constant-width polyline without a pattern. Segments fromIndex up to bound (0: all).
    /// False when the layer is not drawn.
    bool pline(const PvGiPolyline &polyline, std::uint32_t fromIndex, std::uint32_t bound) const;
    /// The same into worldDraw (this world draw when it is not one), with a polyline action
    /// giving the markers and the flushing of the segments of a 2D polyline in a database.
    bool plineForGi(const PvGiPolyline &polyline, TavoGiWorldDraw *worldDraw,
                    std::uint32_t fromIndex, std::uint32_t bound) const;

    /// The engine that divides geometry by a linetype; the world draw's own one unless another
    /// was set (not owned; null returns to the own one).
    PvGiLinetypeEngineImpl *linetypeEngine() const
    {
        return m_pLinetypeEngine ? m_pLinetypeEngine : &m_linetypeEngine;
    }

    void setLinetypeEngine(PvGiLinetypeEngineImpl *engine) { m_pLinetypeEngine = engine; }

    /// Draws points with the linetype polyline data, whatever the pattern's size on screen;
    /// true when nothing was drawn through the linetype (also for a linetype without record).
    virtual bool polylineLtypeDraw(int count, const KtGePoint3d *points, const KtGeVector3d *normal,
                                   const KtGeVector3d *extrusion, std::int64_t marker);

private:
    bool drawWidePolyline(const PvGiPolyline &polyline, PvGiWorldDrawImpl &target,
                          std::uint32_t fromIndex, std::uint32_t bound, bool withAction) const;

    mutable PvGiLinetypeEngineImpl m_linetypeEngine;
    PvGiLinetypeEngineImpl *m_pLinetypeEngine = nullptr;
    // end (wide)

public:
    /// The shell helper of the shell being output, through which its faces and triangles reach
    /// the shell's records; null outside that output. Not owned.
    class PvGiShellHelper *currentShellHelper() const { return m_pCurrentShellHelper; }

    void setCurrentShellHelper(PvGiShellHelper *helper) { m_pCurrentShellHelper = helper; }

    /// The text output record being filled while text is drawn, or null. Not owned.
    class PvDoTextOutRecord *currentTextRecord() const { return m_pCurrentTextRecord; }

    void setCurrentTextRecord(PvDoTextOutRecord *record) { m_pCurrentTextRecord = record; }

    // The clip boundaries pushed and not yet popped, one entry each: a copy of the boundary,
    // the model transform at its push relative to the one at the previous push, and the full
    // model transform at its push (the latest first). The clip levels themselves are held
    // through the top of the clip stack.
    std::vector<KtGiClipBoundary> &pushedClipBoundaries() { return m_clipBoundaries; }

    const std::vector<KtGiClipBoundary> &pushedClipBoundaries() const { return m_clipBoundaries; }

    std::vector<KtGeMatrix3d> &clipTransforms() { return m_clipTransforms; }

    const std::vector<KtGeMatrix3d> &clipTransforms() const { return m_clipTransforms; }

    std::forward_list<KtGeMatrix3d> &clipModelList() { return m_clipModelList; }

    const std::forward_list<KtGeMatrix3d> &clipModelList() const { return m_clipModelList; }

    /// The innermost clip level, or null while nothing is clipped.
    class PvGiClipStack *clipStack() const { return m_pClipStackTop; }

    PvGiClipStack *clipStackBottom() const { return m_pClipStackBottom; }

private:
    /// Either raster flag of the device's environment hands raster images to rasterImage.
    bool rasterImagesRouted() const;

    PvGiClipStack *m_pClipStackTop = nullptr;
    PvGiClipStack *m_pClipStackBottom = nullptr;
    std::vector<KtGiClipBoundary> m_clipBoundaries;
    std::vector<KtGeMatrix3d> m_clipTransforms;
    std::forward_list<KtGeMatrix3d> m_clipModelList;
    PvGiShellHelper *m_pCurrentShellHelper = nullptr;
    PvDoTextOutRecord *m_pCurrentTextRecord = nullptr;
    // end (core3)

public:
private:
    struct ModelNode
    {
        PvGrMatrix3d matrix;
    };

    /// The view's traits of the layer for affectTrait: a layer the view does not know yet is
    /// looked up again after the view rebuilt its table, and else gets default traits, answering
    /// null for this call.
    const PvGiLayerTraitsData *layerTraitsFor(KtDbObjectId layerId);

    /// The view's traits of the layer. Within one top-level internalDraw the last answer is
    /// kept, since a drawable asks for its layer's traits at every stage of its drawing
    /// (visibility, resolution, trait record, linetype); it is forgotten whenever the view's
    /// table is rebuilt here. Outside, the view may change its table between any two calls and
    /// every call asks the view.
    const PvGiLayerTraitsData *viewLayerTraits(KtDbObjectId layerId) const
    {
        if (m_keepLastLayer && m_lastLayerKnown && m_lastLayerId == layerId)
            return m_pLastLayer;
        return askViewLayerTraits(layerId);
    }

    /// viewLayerTraits past its last answer: asks the view, and keeps the answer while allowed.
    const PvGiLayerTraitsData *askViewLayerTraits(KtDbObjectId layerId) const;

    void forgetViewLayerTraits() const
    {
        m_lastLayerKnown = false;
        ++m_layerForgets;
    }

    /// internalDraw without the guard of the top-level call.
    PvDoDisplayObject *regenerate(KtGiDrawable *drawable, unsigned int &flags, bool noExtents);
    /// The culling of step eight: whether the drawable's box lies wholly inside or outside the
    /// view's virtual boundary. An entity whose box is not known yet is, when canSortLater,
    /// not measured but drawn as if inside, sortLater set: sortByDrawn then sorts it. A plain
    /// entity (see plainEntityBox) that its own box puts wholly outside is not drawn at all:
    /// unseen receives that box, which stands for its drawn extents; else it is left empty.
    void cull(KtGiDrawable *drawable, unsigned int flags, bool &keep, bool canSortLater,
              bool &sortLater, KtGeExtents3d &unseen);
    enum class BoundaryFit { Inside, Outside, Across };
    /// Whether the drawable, a persistent plain one drawn without a model transform (and when
    /// canSortLater), lies so far outside the boundary by its box that it need not be drawn:
    /// unseen then receives that box.
    bool leftOut(const KtGiDrawable *drawable, bool canSortLater, KtGeExtents3d &unseen);
    /// Whether the stored box of a drawable lies wholly outside the boundary.
    bool knownOutside(const KtGeExtents3d &box) const;
    /// Whether a drawable is worth trying by leftOut: its extents are not stored, or lie
    /// wholly outside.
    bool canLeaveOut(const KtGiDrawable *drawable) const;
    /// Where plain, widened by its size, lies against the boundary.
    BoundaryFit widenedFit(const KtGeExtents3d &plain) const;
    /// Adds to the extents of root, drawn, the measured boxes of the texts left out by a rough
    /// box that might widen them.
    void settleRoughTexts(KtGiDrawable *root);
    /// Where box, in the 2D regular plane, lies against the boundary the view culls by.
    BoundaryFit boundaryFit(const KtGeExtents3d &box) const;
    /// Whether box, in the 2D regular plane, lies inside the virtual boundary of a view whose
    /// regeneration draws its visible field alone (where the whole boundary holds every entity,
    /// any box does); false for any other view.
    bool insideWholeBoundary(const KtGeExtents3d &box) const;
    /// Where box lies against the boundary from low to high.
    static BoundaryFit fitWithin(const KtGeExtents3d &box, const KtGePoint3d &low,
                                 const KtGePoint3d &high);
    /// Sorts a drawable by the world extents it drew as cull sorts it by its box: integer
    /// receives whether its records take the integer form, and keep turns false for a
    /// persistent drawable wholly outside. False when it is dropped anyway, so that the form
    /// its records took does not matter.
    bool sortByDrawn(const KtGeExtents3d &drawn, bool persistentWithId, bool &integer,
                     bool &keep) const;
    /// The box of a plain entity (see plainEntityBox in the source) or of a block reference
    /// without attributes to a local block of such entities and references, in the world;
    /// false for anything else.
    bool plainBox(const KtGiDrawable *drawable, KtGeExtents3d &box, int depth = 0);
    /// The box of the block's entities, each plain, in the block's coordinates; false when
    /// one is not.
    bool plainBlockBox(const KtDbObjectId &blockId, KtGeExtents3d &box, int depth);
    PvDoDisplayObject *createDisplayObjectFor(KtGiDrawable *drawable) const;
    /// PvDoSimpleDisplayObject::isSimpleDrawable, kept per class for the outermost draw.
    bool isSimpleClass(const KtGiDrawable *drawable) const;
    void advanceProgress();
    void modelTransformChanged();

    mutable PvGiContextImpl m_context;
    mutable PvGiSubEntityTraitsImpl m_affectedTraits;
    mutable PvGiSubEntityTraitsImpl m_byBlockTraits;
    std::deque<PvDoDisplayObject *> m_displayObjects;
    std::vector<ModelNode> m_models;
    PvGsViewImpl *m_pView = nullptr;
    KtDbObjectId m_regenOwner;
    void *m_pMainWindow = nullptr;
    bool m_databaseDrawing = true;
    bool m_notifyMessages = false;
    int m_progressTotal = 0;
    int m_progressCount = 0;
    double m_progressScale = 0.0;
    int m_progressBase = 0;
    int m_lastPercent = 0;
    double m_modelScale = 1.0;
    /// The X and Y columns m_modelScale was last measured from: a text replaces the transform
    /// for every character, moving it only, and the scale is not measured again for that.
    double m_scaleColumns[6] = {};
    bool m_scaleColumnsKnown = false;
    double m_pixelSize = 1.0;
    int m_circleZoomPercent = 1000;
    double m_linetypeScale = 1.0;
    std::vector<KtGeExtents3d> m_extentsStack;
    KtGeExtents3d m_currentExtents;
    KtGeExtents3d m_totalExtents;
    bool m_trackExtents = true;
    PvDoManager *m_pDoManager = nullptr;
    KtGeExtents3d m_lastExtents;
    bool m_extentsNeeded = false;
    bool m_growExtents = true;
    TavoPaperSpaceIndexTree *m_pIndex2d = nullptr;
    TavoModelSpaceIndexTree *m_pIndex3d = nullptr;
    bool m_noCull = false;
    bool m_circleOrEllipse = false;
    // Whether the display-object manager held extents when the outermost draw began.
    bool m_extentsStored = true;
    // The classes isSimpleClass answered in the outermost draw, with their answers.
    mutable std::vector<std::pair<const KtRxClass *, bool>> m_simpleClasses;
    /// The box of a block's plain entities in its own coordinates (invalid when it holds any
    /// other, see plainReferenceBox), kept for one outermost draw: a drawing's references
    /// share few blocks.
    std::map<KtDbObjectId, KtGeExtents3d> m_blockBoxes;
    /// The texts of the outermost draw left out by a rough box (see leftOut), with that box.
    std::vector<std::pair<KtDbObjectId, KtGeExtents3d>> m_roughTexts;
    /// Whether the last box leftOut answered was a text's rough box.
    bool m_unseenRough = false;
    int m_depth = 0;
    int m_failedDrawables = 0;
    int m_unseenDrawables = 0;
    // The drawables already logged as failed: by handle, or by address without an id.
    std::set<std::pair<bool, std::uint64_t>> m_loggedFailures;
    // viewLayerTraits' last answer.
    mutable KtDbObjectId m_lastLayerId;
    mutable const PvGiLayerTraitsData *m_pLastLayer = nullptr;
    mutable bool m_lastLayerKnown = false;
    bool m_keepLastLayer = false; // within a top-level internalDraw
    // Counts forgetViewLayerTraits: each rebuild of the view's table here and each top-level
    // internalDraw.
    mutable std::uint64_t m_layerForgets = 0;

    // What takeDrawableTraits resolved into the affected traits, taken by the drawable's first
    // trait record in place of resolving again. It holds while none of the inputs of
    // affectTrait changed: the entity, affected and by-block traits (by their stamps), the
    // view's table of layer traits (kept within one top-level internalDraw and forgotten at
    // each rebuild), the view and the context's database. Used once.
    struct ResolvedTraits
    {
        bool valid = false;
        std::uint64_t entity = 0;
        std::uint64_t affected = 0;
        std::uint64_t byBlock = 0;
        std::uint64_t layerForgets = 0;
        const PvGsViewImpl *view = nullptr;
        const KtDbDatabase *database = nullptr;
    };

    ResolvedTraits m_resolved;
    bool m_keepResolvedTraits = true;

    // The traits an outermost internalDraw puts back when its drawable throws. Kept here and
    // assigned, not made per drawable: a copy made and destroyed for every top-level entity
    // cost more than the assignment, and the outermost draw does not nest.
    struct RecoveryTraits
    {
        PvGiSubEntityTraitsImpl entity;
        PvGiSubEntityTraitsImpl byBlock;
        PvGiSubEntityTraitsImpl affected;
    };

    RecoveryTraits m_recoveryTraits;

    // The traits a regenerate at one depth keeps while it draws: those it found (put back when
    // the drawable's world draw fails, or before its second drawing), the affected traits a
    // second drawing starts from, and, for a drawable that nests, the entity and by-block
    // traits its children must not leave behind. Kept per depth and assigned, as each active
    // regenerate has a depth of its own.
    struct DepthTraits
    {
        PvGiSubEntityTraitsImpl found;
        PvGiSubEntityTraitsImpl affected;
        PvGiSubEntityTraitsImpl entity;
        PvGiSubEntityTraitsImpl byBlock;
    };

    /// The traits kept at depth (at least 1), made when that depth is first reached.
    DepthTraits &depthTraits(int depth);

    std::vector<std::unique_ptr<DepthTraits>> m_depthTraits;

    // Hatch regeneration and fill records
public:
    /// One fill record of the loops (world point arrays allocated with new[], counts in
    /// parallel) and the fill description in the current display object; the record takes
    /// over the arrays and the description. Without loops, description or current display
    /// object everything given is freed and nothing drawn. Both vectors end up holding nothing
    /// that is still the caller's: emptied, or left pointing at the record's arrays.
    virtual void hatchOut(PvVector<KtGePoint3d *> &loops, PvVector<int> &counts,
                          struct PvTagFillOutInfo *info);

    // The faces of the shell being output become triangles over its vertex list.
public:
    /// Splits one face of the current shell into triangles: count integers of the face list,
    /// the loop's count and indices followed by its holes (negative counts). A face is
    /// projected into its plane along normal, or along its own normal where none is given or
    /// the given one points the other way; a face whose vertices lie on one line becomes a
    /// strip, and a face seen edge on along normal, or with an index outside the shell's
    /// vertices, draws nothing.
    void shellFaceOut(int count, const int *faceList, const KtGeVector3d *normal);
    /// One triangle record over the current shell's vertex list, added to its shaded record
    /// too; flag 1 when the shell is not filled. normal is not used here. Nothing without a
    /// current shell or display object, or for an index outside the shell's vertices.
    virtual void triangleOut(const int *indices, const KtGeVector3d *normal);

    // Clip boundaries.
    /// Pops every pushed clip boundary and its level.
    void popAllClipBoundaries();

    // Whether and with which record and scale a figure's linetype is generated.
public:
    /// True when the linetype of the figure drawn next is to be divided into dashes: the
    /// entity traits' linetype, resolved against the layer and the enclosing reference, is
    /// neither null nor continuous nor replaced by a plot style, its record has elements and
    /// one repetition is longer than a pixel of the current view. Without a view the answer is
    /// false. record receives the linetype record once it was opened (closed again; it stays
    /// readable while its database lives) and scale the entity's linetype scale times the
    /// linetype scale factor once the record has elements; else null and 1. A layer-0 entity
    /// inside a block takes the block's layer on the entity traits.
    bool isNeedGenLinetype(const KtDbLinetypeTableRecord *&record, double &scale);

private:
    /// isNeedGenLinetype over traits; hasPattern tells whether the record has elements.
    bool linetypeDecision(PvGiSubEntityTraitsImpl &traits, const KtDbLinetypeTableRecord *&record,
                          double &scale, bool &hasPattern) const;
    /// The linetype step of polylineDraw: true when the engine drew the points as dashes.
    bool polylineLinetypeStep(int count, const KtGePoint3d *points, const KtGeVector3d *normal);

public:
    /// While on, polyline sends each stroke from the world transform straight to the out
    /// stages. Only for a span in which the draw and proc stages are known to answer the same
    /// for every stroke: no linetype, no thickness, no clip level, and this class's own stages.
    /// A text turns it on for its strokes. Answers the former setting.
    bool setPlainStrokes(bool on);

    bool plainStrokes() const { return m_plainStrokes; }

    /// Appends the strokes held since the last call to the display object they were drawn
    /// for, as the records polylineOut would have made one by one: one stroke as its own line
    /// or polyline record, two or more as one PvDoStrokeSet2dLongRecord, which every reader
    /// takes as that run of records. Every record added to a display object, a change of the
    /// plain-stroke setting and the end of a text's strokes append them first, so the records
    /// stay in the order they were drawn.
    void flushStrokes();

    /// How many strokes took the linetype step since the world draw was made (for tests).
    std::uint64_t linetypeSteps() const { return m_linetypeSteps; }

private:
    /// The stroke of polyline under plainStrokes: the same world points and records as
    /// polylineDraw and polylineProc make when they have nothing to do.
    bool plainStrokeOut(std::uint32_t count, const KtGePoint3d *points, std::int64_t marker);
    /// plainStrokeOut into 2D integer records: the same transforms as polylineOut, the stroke
    /// held until flushStrokes.
    void plainStrokeOut2dLong(int count, const KtGePoint3d *points);
    bool m_plainStrokes = false;
    // The strokes held: their points stored as integer records store them, one after
    // another, and their counts, for the display object and selection-geometry flag they were
    // drawn with.
    std::vector<PvGrPoint2d<int>> m_heldStrokeStored;
    std::size_t m_heldStrokePointCount = 0;
    std::vector<unsigned int> m_heldStrokeCounts;
    PvDoDisplayObject *m_heldStrokeObject = nullptr;
    bool m_heldStrokeSelectionGeom = false;
    std::uint64_t m_linetypeSteps = 0;

    // The filled outlines of TrueType glyphs under clip boundaries.
protected:
    /// The clip result of a glyph's box, five world corners with the last equal to the first:
    /// 0 partly inside the clip boundaries, 1 wholly inside, 2 wholly outside; 1 without a
    /// clip level.
    virtual int clipFillPathBox(const KtGePoint3d *corners);
    // Segments of pattern hatches.
public:
    /// Draws one pattern hatch segment between two world points: with its linetype when
    /// withLinetype is set and the linetype engine divides it, else through the clip boundary
    /// when one is pushed, else straight to polylineOut (polylineOutForHide in a world draw for
    /// hidden-line output). True when drawn.
    virtual bool patternHatchSegment(const KtGePoint3d &start, const KtGePoint3d &end,
                                     bool withLinetype, const KtDbLinetypeTableRecord *record,
                                     double scale);
    /// The output stage of line chains for hidden-line output; nothing here.
    virtual void polylineOutForHide(int count, const KtGePoint3d *points);

    // Shapes drawn once along linetypes and copied from then on.
public:
    /// Replaces the extents measured for the current display object; a shape drawn at the
    /// origin for reuse leaves the empty box behind, so that it does not count.
    void setCurrentExtents(const KtGeExtents3d &box) { m_currentExtents = box; }

    // Hidden-line output and clip boundaries: the world draws that collect outlines.
public:
    /// Whether a model transform is pushed; getModelToWorldTransform then gives it.
    bool hasModelTransform() const { return !m_models.empty(); }
};
