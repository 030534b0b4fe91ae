#pragma once

// A placed block with its transform and attributes.

#include "KtArray.h"
#include "KtDbEntity.h"
#include "KtDbObjectId.h"
#include "KtGeMatrix3d.h"
#include "KtGePoint3d.h"
#include "KtGeScale3d.h"
#include "KtGeVector3d.h"

#include <cstdint>

class KtDbAttribute;
class KtDbBlockReferenceImp;
class KtDbObjectIterator;
class KtDbSequenceEnd;

/// Places the entities of one block table record at a point, scaled per axis and rotated about
/// its normal; owns a chain of attributes closed by a sequence end. The insertion point is held
/// in world coordinates.
class PVDATABASE_EXPORT KtDbBlockReference : public KtDbEntity
{
    KTRX_DECLARE_CLASS(KtDbBlockReference)
public:
    /// No record, at the origin, scale (1, 1, 1), rotation 0, normal (0, 0, 1).
    KtDbBlockReference();
    /// Stores both through the virtual setters.
    KtDbBlockReference(const KtGePoint3d &position, KtDbObjectId blockTableRecord);
    ~KtDbBlockReference() override;

    KtDbObjectId blockTableRecord() const;
    /// eOk; registers this reference with the new record when that can be opened for write.
    virtual Tavo::ErrorStatus setBlockTableRecord(KtDbObjectId id);
    KtGePoint3d position() const;
    virtual Tavo::ErrorStatus setPosition(const KtGePoint3d &position);
    KtGeScale3d scaleFactors() const;
    /// Always (1, 1, 1).
    KtGeScale3d nonAnnotationScaleFactors() const;
    /// Stored unchecked.
    virtual Tavo::ErrorStatus setScaleFactors(const KtGeScale3d &scale);
    double rotation() const;
    /// Stored unreduced.
    virtual Tavo::ErrorStatus setRotation(double angle);
    KtGeVector3d normal() const;
    /// Normalized; the insertion point keeps its coordinates in the frame of the normal.
    virtual Tavo::ErrorStatus setNormal(const KtGeVector3d &normal);
    /// Block space to world: position + R A S (p - base point of the block).
    KtGeMatrix3d blockTransform() const;
    /// Always the identity.
    KtGeMatrix3d nonAnnotationBlockTransform() const;
    /// eCannotScaleNonUniformly for a matrix that is not scaled orthogonal (or not uniformly
    /// scaled for a block that asks for uniform scaling), eInvalidInput when the record cannot
    /// be opened; nothing changes on failure.
    virtual Tavo::ErrorStatus setBlockTransform(const KtGeMatrix3d &xform);
    /// False.
    virtual bool treatAsKtDbBlockRefForExplode() const;
    /// Copies the block's entities, placed as this reference shows them, into the record that
    /// owns it. eNotApplicable for scale factors of unequal magnitude, eInvalidOwnerObject when
    /// the owner is no block table record; else as explodeToBlock. The reference stays.
    virtual Tavo::ErrorStatus explodeToOwnerSpace() const;
    /// Copies the block's entities, erased ones left out, into record (open for write) and
    /// places them by the block transform; attributes are not copied. eNullObjectPointer,
    /// eCannotExplodeEntity for a block that is not explodable, eNotInDatabase, the deep
    /// clone's failure, eInvalidInput (copies left unplaced) for a transform that is not
    /// uniformly scaled orthogonal.
    Tavo::ErrorStatus explodeToBlock(KtDbBlockTableRecord *record) const;

    /// Appends to the attribute chain. eNullEntityPointer, eIllegalEntityType for classes derived
    /// further than the multiple insert.
    Tavo::ErrorStatus appendAttribute(KtDbAttribute *attribute);
    /// As above, handing out the attribute's id; eNoDatabase when this reference has no id.
    Tavo::ErrorStatus appendAttribute(KtDbObjectId &id, KtDbAttribute *attribute);
    /// Over the attributes, erased ones included, owned by the caller; null for classes derived
    /// further than the multiple insert.
    KtDbObjectIterator *attributeIterator() const;
    /// True when no attribute was ever added or read: asked before attributeIterator, it spares
    /// most references an iterator and an empty attribute chain kept for their lifetime. False
    /// may still mean no attributes.
    bool holdsNoAttributes() const;
    /// eNullObjectId for a null id, eNotThatKindOfClass for another class, else the open's
    /// status.
    Tavo::ErrorStatus openAttribute(KtDbAttribute *&attribute, KtDbObjectId id, KtDb::OpenMode mode,
                                    bool openErased = false);
    /// eNullObjectId without a sequence end.
    Tavo::ErrorStatus openSequenceEnd(KtDbSequenceEnd *&seqEnd, KtDb::OpenMode mode);

    /// The external-reference class id for a record from an external or overlay reference, else
    /// the block-reference one; the open's status when the record cannot be opened.
    Tavo::ErrorStatus getClassID(GUID *classId) const override;

    // The entity protocol.
    /// True.
    bool isPlanar() const override;
    /// The plane of the block transform's X and Y axes; eNotApplicable when the record cannot
    /// be opened.
    Tavo::ErrorStatus getPlane(KtGePlane &plane, KtDb::Planarity &planarity) const override;
    /// eCannotScaleNonUniformly for a matrix that is not uniformly scaled orthogonal; otherwise
    /// the status of transforming the attributes.
    Tavo::ErrorStatus transformBy(const KtGeMatrix3d &xform) override;
    /// blockTransform; eOk.
    Tavo::ErrorStatus getCompoundObjectTransform(KtGeMatrix3d &xform) const override;
    /// eNotImplementedYet: a reference gives no markers for its subentities.
    Tavo::ErrorStatus getGsMarkersAtSubentPath(const KtDbFullSubentPath &path,
                                               KtArray<std::intptr_t> &gsMarkers) const override;
    void gripStatus(KtDb::GripStat status) override;
    /// The entity's flags with bit 4.
    std::uint32_t setAttributes(KtGiDrawableTraits *traits) override;
    /// False for an annotative reference below the extents regeneration, so that the viewport
    /// draw takes over.
    bool worldDraw(KtGiWorldDraw *worldDraw) override;
    void viewportDraw(KtGiViewportDraw *viewportDraw) override;

    // Grips, object snaps, extents and intersections.
    /// Appends the insertion point, then the grips of the attributes that are neither locked in
    /// the block nor invisible (one for a multiline or left-baseline attribute, else position and
    /// alignment point), then, with GRIPBLOCK on, the grips of the block's entities in world
    /// coordinates. osnapModes and geomIds are only handed on to the block's entities. eOk.
    Tavo::ErrorStatus getGripPoints(KtArray<KtGePoint3d> &gripPoints, KtArray<int> &osnapModes,
                                    KtArray<int> &geomIds) const override;
    /// eNotImplementedYet: a reference answers in the point form.
    Tavo::ErrorStatus getGripPoints(KtDbGripDataPtrArray &grips, double curViewUnitSize,
                                    int gripSize, const KtGeVector3d &curViewDir,
                                    int bitflags) const override;
    /// Grip 0, or with GRIPBLOCK on any grip of the block's entities, moves the whole reference;
    /// the others move their attribute, each attribute once. eInvalidInput for no indices or a
    /// zero offset; an attribute that cannot be opened ends the call with its status.
    Tavo::ErrorStatus moveGripPointsAt(const KtArray<int> &indices,
                                       const KtGeVector3d &offset) override;
    using KtDbEntity::moveGripPointsAt;
    /// The insertion point for the insertion snap of a reference in model or paper space (or
    /// outside a database), the snaps of the block's entities placed by the block transform and
    /// those of the attributes. eOk and nothing without a record; a record or attribute that
    /// cannot be opened ends the call with its status.
    Tavo::ErrorStatus getOsnapPoints(KtDb::OsnapMode osnapMode, std::intptr_t gsSelectionMark,
                                     const KtGePoint3d &pickPoint, const KtGePoint3d &lastPoint,
                                     const KtGeMatrix3d &viewXform,
                                     KtArray<KtGePoint3d> &snapPoints,
                                     KtArray<int> &geomIds) const override;
    /// As above, the geometry ids left out.
    Tavo::ErrorStatus getOsnapPoints(KtDb::OsnapMode osnapMode, std::intptr_t gsSelectionMark,
                                     const KtGePoint3d &pickPoint, const KtGePoint3d &lastPoint,
                                     const KtGeMatrix3d &viewXform,
                                     KtArray<KtGePoint3d> &snapPoints) const override;
    /// getGeomExtents through its virtual slot; parentXform is not looked at.
    virtual Tavo::ErrorStatus
    geomExtentsBestFit(KtDbExtents &extents,
                       const KtGeMatrix3d &parentXform = KtGeMatrix3d::kIdentity) const;

protected:
    /// A facade without implementation: the derived constructor installs its own.
    explicit KtDbBlockReference(KtDbSystemInternals *internals);
};

/// Steps over a copy of the ids of the references of one block.
class PVDATABASE_EXPORT KtDbBlockReferenceIdIterator
{
public:
    explicit KtDbBlockReferenceIdIterator(const KtArray<KtDbObjectId> &ids);

    bool done() const { return m_index >= m_ids.length(); }

    void step() { ++m_index; }

    /// eIteratorDone at or past the end.
    Tavo::ErrorStatus getBlockReferenceId(KtDbObjectId &id) const;
    /// eIteratorDone at or past the end.
    Tavo::ErrorStatus getDatabase(KtDbDatabase *&db) const;
    /// eIteratorDone at or past the end, else the open's status.
    Tavo::ErrorStatus getBlockReference(KtDbBlockReference *&reference, KtDb::OpenMode mode,
                                        bool openErased = false) const;
    /// eKeyNotFound, the position unchanged, when id is not listed.
    Tavo::ErrorStatus seek(KtDbObjectId id);

private:
    int m_index = 0;
    KtArray<KtDbObjectId> m_ids;
};

class KtDbBlockTableRecord;
class KtDbDatabase;

/// Appends the grips of the entities of reference's block (attribute definitions left out,
/// nested references through this function), placed by its block transform as they are drawn.
/// Nothing without a reference or a database, for an external reference whose name db does not
/// hold, or for a block already walked further up the same nesting.
PVDATABASE_EXPORT void getSubEntGripPoints(const KtDbBlockReference *reference,
                                           KtArray<KtGePoint3d> &gripPoints, KtDbDatabase *db);

/// Appends the snap points of mode of every entity of record that is visible and no attribute
/// definition (erased ones skipped), in the record's own coordinates, each entity asked with the
/// same arguments. eInvalidInput for a null record, eOutOfMemory for one without entities, else
/// the open status of the last entity.
PVDATABASE_EXPORT Tavo::ErrorStatus
getOsnapPointsFromBTR(const KtDbBlockTableRecord *record, KtDb::OsnapMode osnapMode,
                      std::intptr_t gsSelectionMark, const KtGePoint3d &pickPoint,
                      const KtGePoint3d &lastPoint, const KtGeMatrix3d &viewXform,
                      KtArray<KtGePoint3d> &snapPoints, KtArray<int> &geomIds);
