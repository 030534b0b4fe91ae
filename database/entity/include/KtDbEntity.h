#pragma once

// An object that is drawn in a block: the base of every entity.

#include "KtArray.h"
#include "KtCmColor.h"
#include "KtCmTransparency.h"
#include "KtDb.h"
#include "KtDbFullSubentPath.h"
#include "KtDbGuid.h"
#include "KtDbObject.h"
#include "KtGePoint3d.h"

#include <cstdint>

class KtDbBlockTableRecord;
class KtDbDatabase;
class KtDbEntityImp;
class KtDbExtents;
class KtDbGripData;
class KtDbSystemInternals;
class KtGeMatrix3d;
class KtGePlane;
class KtGiMapper;
class KtGiWorldDraw;
class KtGeVector3d;

/// The grips an entity hands out, each a new record the caller owns.
using KtDbGripDataPtrArray = KtArray<KtDbGripData *>;
/// The application data of the grips being moved.
using KtDbVoidPtrArray = KtArray<void *>;

/// An object that is drawn in a block: the base of every entity. It carries the properties
/// common to every entity (colour, layer, linetype and its scale, lineweight, plot style,
/// material, transparency, visibility, shadows and visual styles) and files them before the
/// fields of the derived class.
class PVDATABASE_EXPORT KtDbEntity : public KtDbObject
{
    KTRX_DECLARE_CLASS(KtDbEntity)
public:
    /// Which visual style setVisualStyle sets.
    enum VisualStyleType { kFullVisualStyle = 0, kFaceVisualStyle = 1, kEdgeVisualStyle = 2 };

    /// A new entity with unset properties: no colour (method 0xC8), lineweight 28 until
    /// setDatabaseDefaults, no layer or linetype, linetype scale 1.
    KtDbEntity();
    ~KtDbEntity() override;

    /// The common properties into traits; 1 (an entity), with 16 when invisible.
    std::uint32_t setAttributes(KtGiDrawableTraits *traits) override;
    /// The entity itself.
    KtGiDrawable *drawable() override;
    /// The entity class identifier {7BC619F9-DA39-49B0-A994-60C03997CDE8}; eOk.
    Tavo::ErrorStatus getClassID(GUID *classId) const override;

    // Properties. Getters of an entity whose implementation is not an entity's answer the
    // defaults of a new entity.
    /// The first owner up the owner chain that is a block; an owner that does not open ends
    /// the walk with its id.
    KtDbObjectId blockId() const;
    KtCmColor color() const;
    short colorIndex() const;
    KtCmEntityColor entityColor() const;
    KtCmTransparency transparency() const;
    /// A new text (delete[]): the layer's name, empty when the layer does not open.
    wchar_t *layer() const;
    KtDbObjectId layerId() const;
    /// A new text (delete[]): the linetype's name; null when the linetype does not open.
    wchar_t *linetype() const;
    KtDbObjectId linetypeId() const;
    double linetypeScale() const;
    /// A new text (delete[]): the material's name; null when the material does not open.
    wchar_t *material() const;
    KtDbObjectId materialId() const;
    /// A new text (delete[]); null without database.
    wchar_t *plotStyleName() const;
    /// The plot style id into id; answers the type.
    KtDb::PlotStyleNameType getPlotStyleNameId(KtDbObjectId &id) const;
    /// 0 visible, 1 invisible.
    int visibility() const;
    KtDb::LineWeight lineWeight() const;
    virtual bool castShadows() const;
    virtual bool receiveShadows() const;
    KtDbObjectId visualStyle(VisualStyleType type) const;

    /// Stores the colour; a colour with a colour-book name is also linked to the entry of that
    /// name in the drawing's colour dictionary, which is added when missing. eOk.
    virtual Tavo::ErrorStatus setColor(const KtCmColor &color, bool doSubents = true);
    /// eInvalidInput for an index that is not 0..257, -255..-1 or -32700.
    virtual Tavo::ErrorStatus setColorIndex(unsigned short index, bool doSubents = true);
    virtual Tavo::ErrorStatus setTransparency(const KtCmTransparency &transparency,
                                              bool doSubents = true);
    /// eNoDatabase, eInvalidInput for null, the plot style dictionary's errors; a name the
    /// dictionary lacks (other than ByLayer and ByBlock) is added to it.
    virtual Tavo::ErrorStatus setPlotStyleName(const wchar_t *name, bool doSubents = true);
    virtual Tavo::ErrorStatus setPlotStyleName(KtDb::PlotStyleNameType type,
                                               KtDbObjectId id = KtDbObjectId(),
                                               bool doSubents = true);
    /// By name: eNoDatabase without database (and no working one), eInvalidLayer when the layer
    /// table does not open, the table's answer for a name it lacks.
    virtual Tavo::ErrorStatus setLayer(const wchar_t *name, bool doSubents = true,
                                       bool allowHiddenLayer = false);
    /// Stores the id unchecked.
    virtual Tavo::ErrorStatus setLayer(KtDbObjectId id, bool doSubents = true,
                                       bool allowHiddenLayer = false);
    /// By name: eNoDatabase, eUndefinedLineType when the linetype table does not open,
    /// eKeyNotFound for a name it lacks.
    virtual Tavo::ErrorStatus setLinetype(const wchar_t *name, bool doSubents = true);
    virtual Tavo::ErrorStatus setLinetype(KtDbObjectId id, bool doSubents = true);
    /// eNotImplementedYet.
    virtual Tavo::ErrorStatus setMaterial(const wchar_t *name, bool doSubents = true);
    virtual Tavo::ErrorStatus setMaterial(KtDbObjectId id, bool doSubents = true);
    /// How the material is laid onto the entity; the base keeps none: eNotImplementedYet.
    virtual Tavo::ErrorStatus getMaterialMapper(KtGiMapper &mapper) const;
    virtual Tavo::ErrorStatus setMaterialMapper(const KtGiMapper *mapper, bool doSubents = true);
    /// No range check; 1 removes the stored scale.
    virtual Tavo::ErrorStatus setLinetypeScale(double scale, bool doSubents = true);
    /// 0 visible, any other value invisible.
    virtual Tavo::ErrorStatus setVisibility(int visibility, bool doSubents = true);
    /// No range check.
    virtual Tavo::ErrorStatus setLineWeight(KtDb::LineWeight weight, bool doSubents = true);
    /// kCollisionTypeSolid.
    virtual KtDb::CollisionType collisionType() const;
    virtual Tavo::ErrorStatus setCastShadows(bool on);
    virtual Tavo::ErrorStatus setReceiveShadows(bool on);

    // The entity protocol. The defaults refuse with a status and leave the work to the derived
    // entities, except where a line says otherwise.

    /// False.
    virtual bool isPlanar() const;
    /// eNotApplicable; nothing is filled.
    virtual Tavo::ErrorStatus getPlane(KtGePlane &plane, KtDb::Planarity &planarity) const;
    /// The identity matrix.
    virtual void getEcs(KtGeMatrix3d &ecs) const;
    /// The extents of what the entity draws; eInvalidExtents when drawing fails.
    virtual Tavo::ErrorStatus getGeomExtents(KtDbExtents &extents) const;
    /// eNotImplementedYet.
    virtual Tavo::ErrorStatus addSubentPaths(const KtArray<KtDbFullSubentPath> &paths);
    /// eNotImplementedYet.
    virtual Tavo::ErrorStatus deleteSubentPaths(const KtArray<KtDbFullSubentPath> &paths);
    /// eNotImplementedYet.
    virtual Tavo::ErrorStatus getSubentClassId(const KtDbFullSubentPath &path,
                                               CLSID *classId) const;
    /// eNotImplementedYet.
    virtual Tavo::ErrorStatus transformSubentPathsBy(const KtArray<KtDbFullSubentPath> &paths,
                                                     const KtGeMatrix3d &xform);
    /// eNotImplementedYet.
    virtual Tavo::ErrorStatus getGripPointsAtSubentPath(const KtDbFullSubentPath &path,
                                                        KtDbGripDataPtrArray &grips,
                                                        double curViewUnitSize, int gripSize,
                                                        const KtGeVector3d &curViewDir,
                                                        int bitflags) const;
    /// eNotImplementedYet.
    virtual Tavo::ErrorStatus moveGripPointsAtSubentPaths(const KtArray<KtDbFullSubentPath> &paths,
                                                          const KtDbVoidPtrArray &gripAppData,
                                                          const KtGeVector3d &offset, int bitflags);
    /// eNotImplementedYet.
    virtual Tavo::ErrorStatus getSubentPathGeomExtents(const KtDbFullSubentPath &path,
                                                       KtDbExtents &extents) const;
    /// The subentity paths of the graphics marker; none (0 paths, null array) and
    /// eNotImplementedYet. A path array handed out is the caller's (delete[]).
    virtual Tavo::ErrorStatus
    getSubentPathsAtGsMarker(std::uint32_t type, std::intptr_t gsMark, const KtGePoint3d &pickPoint,
                             const KtGeMatrix3d &viewXform, int &numPaths,
                             KtDbFullSubentPath *&subentPaths, int numInserts = 0,
                             KtDbObjectId *entAndInsertStack = nullptr) const;
    /// eNotApplicable.
    virtual Tavo::ErrorStatus getGsMarkersAtSubentPath(const KtDbFullSubentPath &path,
                                                       KtArray<std::intptr_t> &gsMarkers) const;
    /// Highlights the entity, or the subentity of path, in the current viewport or with
    /// highlightAll in every one. eNotSupportedInDwgApi without a host that highlights; the
    /// marker lookup's failure for a path with a subentity.
    virtual Tavo::ErrorStatus highlight(const KtDbFullSubentPath &path = KtDbFullSubentPath(),
                                        bool highlightAll = false) const;
    /// As highlight, switching the highlight off.
    virtual Tavo::ErrorStatus unhighlight(const KtDbFullSubentPath &path = KtDbFullSubentPath(),
                                          bool highlightAll = false) const;
    /// Null.
    virtual KtDbEntity *subentPtr(const KtDbFullSubentPath &path) const;
    /// The snap points of mode, appended to snapPoints. eNotImplementedYet.
    virtual Tavo::ErrorStatus
    getOsnapPoints(KtDb::OsnapMode osnapMode, std::intptr_t gsSelectionMark,
                   const KtGePoint3d &pickPoint, const KtGePoint3d &lastPoint,
                   const KtGeMatrix3d &viewXform, KtArray<KtGePoint3d> &snapPoints) const;
    /// The form without geometry ids; geomIds is left alone.
    virtual Tavo::ErrorStatus
    getOsnapPoints(KtDb::OsnapMode osnapMode, std::intptr_t gsSelectionMark,
                   const KtGePoint3d &pickPoint, const KtGePoint3d &lastPoint,
                   const KtGeMatrix3d &viewXform, KtArray<KtGePoint3d> &snapPoints,
                   KtArray<int> &geomIds) const;
    /// eNotImplementedYet.
    virtual Tavo::ErrorStatus getGripPoints(KtArray<KtGePoint3d> &gripPoints,
                                            KtArray<int> &osnapModes, KtArray<int> &geomIds) const;
    /// eInvalidInput for no indices; otherwise transformBy with a move by offset.
    virtual Tavo::ErrorStatus moveGripPointsAt(const KtArray<int> &indices,
                                               const KtGeVector3d &offset);
    /// The grip overrule attached to the entity's class answers; eNotImplementedYet without one.
    virtual Tavo::ErrorStatus getGripPoints(KtDbGripDataPtrArray &grips, double curViewUnitSize,
                                            int gripSize, const KtGeVector3d &curViewDir,
                                            int bitflags) const;
    /// The grip overrule attached to the entity's class answers; eNotImplementedYet without one.
    virtual Tavo::ErrorStatus moveGripPointsAt(const KtDbVoidPtrArray &gripAppData,
                                               const KtGeVector3d &offset, int bitflags);
    /// The grip points (point form).
    virtual Tavo::ErrorStatus getStretchPoints(KtArray<KtGePoint3d> &stretchPoints) const;
    /// transformBy with a move by offset; the indices are not looked at.
    virtual Tavo::ErrorStatus moveStretchPointsAt(const KtArray<int> &indices,
                                                  const KtGeVector3d &offset);
    /// The points where this entity meets other, appended to points; the entity pair
    /// intersection of the implementation, which curve entities give. eNotImplementedYet here.
    virtual Tavo::ErrorStatus intersectWith(const KtDbEntity *other, KtDb::Intersect intType,
                                            KtArray<KtGePoint3d> &points,
                                            std::intptr_t thisGsMarker = 0,
                                            std::intptr_t otherGsMarker = 0) const;
    /// As above, both entities projected onto projPlane.
    virtual Tavo::ErrorStatus intersectWith(const KtDbEntity *other, KtDb::Intersect intType,
                                            const KtGePlane &projPlane,
                                            KtArray<KtGePoint3d> &points,
                                            std::intptr_t thisGsMarker = 0,
                                            std::intptr_t otherGsMarker = 0) const;
    /// Prints the lines common to every entity's listing.
    virtual void list() const;
    /// eNotApplicable.
    virtual Tavo::ErrorStatus transformBy(const KtGeMatrix3d &xform);
    /// A transformed clone, owned by the caller; eCopyFailed without clone; transformBy's
    /// failure, with a null copy.
    virtual Tavo::ErrorStatus getTransformedCopy(const KtGeMatrix3d &xform,
                                                 KtDbEntity *&copy) const;
    /// Draws the entity's save form into worldDraw; the base draws what worldDraw draws.
    virtual void saveAs(KtGiWorldDraw *worldDraw, KtDb::SaveType saveType);
    /// The simple entities that stand for this one, owned by the caller. eNotApplicable for
    /// the classes that are simple already; eNotImplementedYet while no explode drawer exists.
    virtual Tavo::ErrorStatus explode(KtArray<KtRxObject *> &entitySet) const;
    /// The identity matrix and eNotApplicable.
    virtual Tavo::ErrorStatus getCompoundObjectTransform(KtGeMatrix3d &xform) const;
    /// Derived entities set their own defaults; nothing in the base.
    virtual void subSetDatabaseDefaults(KtDbDatabase *db);
    /// False.
    virtual bool cloneMeForDragging();
    /// False.
    virtual bool hideMeForDragging() const;
    /// Nothing.
    virtual void dragStatus(KtDb::DragStat status);
    /// Nothing.
    virtual void gripStatus(KtDb::GripStat status);
    /// Nothing.
    virtual void subentGripStatus(KtDb::GripStat status, const KtDbFullSubentPath &subentity);
    /// eOk; the outputs are not touched.
    virtual Tavo::ErrorStatus getGripEntityUCS(const void *gripAppData, KtGeVector3d &normal,
                                               KtGePoint3d &origin, KtGeVector3d &xAxis) const;
    /// eInvalidInput for a type outside the three.
    virtual Tavo::ErrorStatus setVisualStyle(KtDbObjectId id, VisualStyleType type,
                                             bool doSubents = true);

    /// The unset properties from db's current ones (CLAYER, CELTYPE, CMATERIAL, CECOLOR,
    /// CELTSCALE, CELWEIGHT for a lineweight still 28); null db: the entity's own database,
    /// else the working one.
    void setDatabaseDefaults(KtDbDatabase *db = nullptr);
    /// Layer, colour, transparency, linetype and scale, lineweight, plot style, visibility and
    /// material of source. eOk; eWrongObjectType when either entity has no entity data.
    Tavo::ErrorStatus setPropertiesFrom(const KtDbEntity *source, bool doSubents = true);

    /// The points where other meets the edges of this entity's extents box, appended to points
    /// without repeats; the extents' failure, or the first edge intersection that fails (the
    /// points appended before it are dropped again).
    Tavo::ErrorStatus boundingBoxIntersectWith(const KtDbEntity *other, KtDb::Intersect intType,
                                               KtArray<KtGePoint3d> &points,
                                               std::intptr_t thisGsMarker,
                                               std::intptr_t otherGsMarker) const;
    /// As above, projected onto projPlane.
    Tavo::ErrorStatus boundingBoxIntersectWith(const KtDbEntity *other, KtDb::Intersect intType,
                                               const KtGePlane &projPlane,
                                               KtArray<KtGePoint3d> &points,
                                               std::intptr_t thisGsMarker,
                                               std::intptr_t otherGsMarker) const;
    /// True marks the graphics changed for later. False tells the graphics model now and, when
    /// they were marked, the reactors (modifiedGraphics), and clears the mark.
    void recordGraphicsModified(bool setModified = true);
    /// Explodes the entity into block, which must be open for write: each piece that is an
    /// entity gets the entity's extended data, is appended (its id to ids when given) and
    /// closed. eNullObjectPointer for no block, explode's failure, else the last append's status.
    Tavo::ErrorStatus explodeToBlock(KtDbBlockTableRecord *block,
                                     KtArray<KtDbObjectId> *ids = nullptr);

protected:
    /// A facade without implementation: the derived constructor installs its own.
    explicit KtDbEntity(KtDbSystemInternals *);

private:
    KtDbEntityImp *entityImp() const;
};

class KtDbHostApplicationServices;

/// Whether index (as unsigned 16-bit) is a colour index: below 257. Otherwise one error found,
/// a "Color index %d" line and, in fix mode, index 256 (ByLayer) and one error fixed; false.
PVDATABASE_EXPORT bool ktdbAuditColorIndex(short &index, KtDbAuditInfo *auditInfo,
                                           KtDbHostApplicationServices *services = nullptr);
/// True for a colour that is not by index; otherwise ktdbAuditColorIndex of its index, and in
/// fix mode a bad index makes the colour ByLayer.
PVDATABASE_EXPORT bool ktdbAuditColor(KtCmColor &color, KtDbAuditInfo *auditInfo,
                                      KtDbHostApplicationServices *services = nullptr);
