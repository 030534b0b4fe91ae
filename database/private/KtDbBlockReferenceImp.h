#pragma once

// Not public: the data of a block reference, its block transform, its attributes and drawing.

#include "KtDbComplexEntBaseImp.h"
#include "KtDbEntity.h"
#include "KtDbEntityImp.h"
#include "KtDbObjectId.h"
#include "KtGeMatrix3d.h"
#include "KtGePoint3d.h"
#include "KtGeScale3d.h"
#include "KtGeVector3d.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

#include <functional>
#include <vector>

class KtDbAuditInfo;
class KtDbBlkRefObjectContextData;
class KtDbBlockTableRecord;
class KtDbDatabase;
class KtDbDwgFiler;
class KtDbDxfFiler;
class KtDbObjectIterator;
class KtDbSpatialFilter;
class KtGiClipBoundary;
class KtGiCommonDraw;
class KtGiGeometry;
class KtGiViewportDraw;
class KtGiWorldDraw;
struct resbuf;

/// Record id, insertion point (world coordinates), scale, rotation about the normal and the
/// normal; the owned chain holds the attributes. Files carry the insertion point in the
/// arbitrary-axis frame of the normal.
class PVDATABASE_EXPORT KtDbBlockReferenceImp
    : public KtDbComplexEntBaseImp<KtDbEntityImp, KtDbEntity>
{
public:
    using Base = KtDbComplexEntBaseImp<KtDbEntityImp, KtDbEntity>;

    explicit KtDbBlockReferenceImp(KtDbObject *facade);
    ~KtDbBlockReferenceImp() override;

    KtDbObjectId blockTableRecord() const;
    /// Moves this reference's id from the old record's reference list to the new one's; eOk
    /// also when the new record cannot be opened (the next close of a new reference retries).
    virtual Tavo::ErrorStatus setBlockTableRecord(KtDbObjectId id);
    KtGePoint3d position() const;
    virtual Tavo::ErrorStatus setPosition(const KtGePoint3d &position);
    KtGeScale3d scaleFactors() const;
    /// Stored unchecked.
    virtual Tavo::ErrorStatus setScaleFactors(const KtGeScale3d &scale);
    double rotation() const;
    /// Stored unreduced.
    virtual Tavo::ErrorStatus setRotation(double angle);
    KtGeVector3d normal() const;
    /// Keeps the insertion point's coordinates in the frame of the normal.
    virtual Tavo::ErrorStatus setNormal(const KtGeVector3d &normal);
    /// eCannotScaleNonUniformly for a matrix that is not scaled orthogonal, or not uniformly
    /// scaled while the block asks for uniform scaling; eInvalidInput when the record cannot be
    /// opened. Nothing changes on failure.
    virtual Tavo::ErrorStatus setBlockTransform(const KtGeMatrix3d &xform);

    virtual bool treatAsKtDbBlockRefForExplode() const { return false; }

    /// explodeToBlock into the record that owns this reference; eNotApplicable for scale
    /// factors that are not proportional, eInvalidOwnerObject for an owner that is no record.
    virtual Tavo::ErrorStatus explodeToOwnerSpace() const;
    /// Deep clones the live entities of the inserted record into record (open for write) and
    /// transforms the clones by the block transform; the attributes stay with the reference.
    Tavo::ErrorStatus explodeToBlock(KtDbBlockTableRecord *record) const;

    bool inRecordList() const { return m_inRecordList; }

    bool hasAttributes() const { return m_hasAttributes; }

    void setHasAttributes(bool has) { m_hasAttributes = has; }

    /// The insertion point in the frame of the normal.
    KtGePoint3d ocsPosition() const;
    /// Takes the stored insertion point as given in the frame of the normal and moves it to
    /// world coordinates.
    void toWcsPosition();

    /// Block space to world: position + R A S (p - base point).
    KtGeMatrix3d blockTransform() const;
    /// blockTransform with the given rotation, scale and insertion point.
    KtGeMatrix3d composeTransform(const KtGePoint3d &position, const KtGeScale3d &scale,
                                  double rotation) const;
    /// blockTransform with the scale factors, rotation and ECS insertion point of one
    /// annotation scale; the reference's own values for a null context.
    KtGeMatrix3d blockTransform(const KtDbBlkRefObjectContextData *context) const;
    /// Moves the placement kept for each annotation scale by xform. A reference without such
    /// data is left alone.
    void transformAnnotationData(const KtGeMatrix3d &xform);
    /// Position, scale, rotation and normal of xform; the X scale is negative for a matrix that
    /// mirrors.
    static void decompTransform(const KtGeMatrix3d &xform, KtGePoint3d &position,
                                KtGeScale3d &scale, double &rotation, KtGeVector3d &normal);

    /// eCannotScaleNonUniformly for a matrix that is not uniformly scaled orthogonal; otherwise
    /// the status of the attribute walk.
    virtual Tavo::ErrorStatus transformBy(const KtGeMatrix3d &xform);
    /// A clone under xform (non-uniform scaling within setBlockTransform's limits), with copies
    /// of the attributes transformed likewise. The status of the last attribute step.
    Tavo::ErrorStatus getTransformedCopy(const KtGeMatrix3d &xform,
                                         KtDbEntity *&copy) const override;

    /// eNullEntityPointer, eIllegalEntityType for a class derived further than the multiple
    /// insert, eNoDatabase for the id form without a database.
    Tavo::ErrorStatus appendAttribute(KtDbEntity *attribute);
    Tavo::ErrorStatus appendAttribute(KtDbObjectId &id, KtDbEntity *attribute);
    /// Over the attribute chain, erased attributes included; null for classes derived further
    /// than the multiple insert. Owned by the caller.
    KtDbObjectIterator *attributeIterator() const;

    /// True when no attribute was ever added or read, told without making the chain; false
    /// may still mean an empty chain.
    bool holdsNoAttributes() const { return !hasChain(); }

    /// True for exactly the block reference and the multiple insert.
    bool takesAttributes() const;

    Tavo::ErrorStatus subClose() override;

    bool worldDraw(KtGiWorldDraw *worldDraw) override;
    void viewportDraw(KtGiViewportDraw *viewportDraw) override;
    /// Draws the record's entities under the block transform, then the attributes; a record
    /// that is already being drawn further up the same nesting is skipped. The status of the
    /// record's open or close.
    Tavo::ErrorStatus draw(KtGiCommonDraw *draw, KtGiGeometry &geometry, const KtDbObject *context);

    /// Pushes the clip boundary of the enabled spatial filter in the extension dictionary, and
    /// draws its frame when the boundary asks for one. True when a boundary was pushed; the
    /// caller pops it.
    bool applyClipBoundary(KtGiCommonDraw *draw, KtGiGeometry &geometry);
    /// The closed frame polyline of boundary in block space; two points span a rectangle.
    static void drawXclipFrame(KtGiGeometry &geometry, const KtGiClipBoundary &boundary);
    /// The definition of the enabled spatial filter; false without one.
    bool getClipBoundary(KtGiClipBoundary &boundary) const;
    /// Reads the inverted-clip record of filter: inverted becomes a copy of boundary; when the
    /// record's comparison points still match boundary's points, boundary takes the recorded
    /// loop, inverted the comparison points, and the result is true.
    static bool getInvertBoundary(KtDbDatabase *db, const KtDbSpatialFilter *filter,
                                  KtGiClipBoundary &boundary, KtGiClipBoundary &inverted);

    // Filing, load composition, audit and listing.
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields_R12(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields_R12(KtDbDxfFiler *filer) const override;
    /// The entity's and the chain's composition, then this reference entered in its record's
    /// list of references.
    /// A DWG file before R14: the hatch this reference stood for takes its place; true then.
    bool composeHatchFromBlockRef(int fileType, KtDb::KtDbDwgVersion version);
    Tavo::ErrorStatus composeForLoad(KtDbObject *object, int fileType,
                                     KtDb::KtDbDwgVersion version) override;
    /// eNullObjectId without an id; else the chain's sub-entities decompose and eOk.
    Tavo::ErrorStatus decomposeForSave(KtDb::KtDbDwgVersion version, KtDbObject *&replaceObj,
                                       KtDbObjectId &replaceId, bool &exchangeXData) override;

    /// The entity's answer for a reference without sub-entities.
    bool leftAloneBySave(KtDb::KtDbDwgVersion version) const
    {
        return !hasChain() && KtDbEntityImp::leftAloneBySave(version);
    }

    /// Every scale component whose magnitude is not strictly between 1e-15 and 1e99 becomes 1.0;
    /// true when that was reported to auditInfo (one error).
    bool fixScale(KtDbAuditInfo *auditInfo);
    /// The entity and chain audits, the scale, and the record (un-erased or generated when
    /// fixing); the reference is entered in its record's list again when fixing.
    Tavo::ErrorStatus audit(KtDbAuditInfo *auditInfo) override;
    void list() const override;
    /// The external-reference class id for a record from an external or overlay reference, the
    /// block-reference one otherwise; the open's status and an all-zero id when the record cannot
    /// be opened.
    Tavo::ErrorStatus getClassID(_GUID *classId) const override;
    /// The object data through a copy filer, then a copy of the other's attribute chain.
    Tavo::ErrorStatus copyFrom(const KtRxObject *other) override;

    // Grips, object snaps, extents and intersections.
    /// The walks that follow nested references into their blocks. Each keeps its own path, so
    /// that a walk started from within another (extents measured while drawing) does not meet
    /// the other's records.
    enum class NestedWalk { kDraw, kGrips, kSnaps, kExplode };
    /// The records entered by the references further up the current nesting of walk on this
    /// thread, outermost first; with KtDbBlockDrawPathEntry a reference enters its record and
    /// skips one that is on the path already, which a block holding itself would otherwise
    /// repeat until the stack runs out.
    static std::vector<KtDbObjectId> &nestedRecordPath(NestedWalk walk);
    /// The record's extents from its base point placed by the block transform, then those of
    /// the visible attributes; the entity's own extents for an external reference whose file is
    /// missing. The record's open failure, or an attribute's, is returned.
    Tavo::ErrorStatus getGeomExtents(KtDbExtents &extents) const override;
    /// The simple entities of the exploded reference (nested references exploded further, a
    /// block already on the path left out) each meet other with the same arguments; eOk.
    Tavo::ErrorStatus intersectWith(const KtDbEntity *thisEntity, const KtDbEntity *other,
                                    KtDb::Intersect intType, int thisExtend, int otherExtend,
                                    KtArray<KtGePoint3d> &points, std::intptr_t thisGsMarker,
                                    std::intptr_t otherGsMarker) const override;
    Tavo::ErrorStatus intersectWith(const KtDbEntity *thisEntity, const KtDbEntity *other,
                                    KtDb::Intersect intType, int thisExtend, int otherExtend,
                                    const KtGePlane &projPlane, KtArray<KtGePoint3d> &points,
                                    std::intptr_t thisGsMarker, std::intptr_t otherGsMarker,
                                    bool projected) const override;

protected:
    SubEntAudit subEntAudit() const override { return SubEntAudit::kOwnProperties; }

    /// Draws the attributes from its current place to its end, each opened for read when the
    /// reference is database-resident; false when the draw was aborted on the way.
    bool drawAttributes(KtGiCommonDraw *draw, KtGiGeometry &geometry, KtDbObjectIterator &it) const;

    /// Takes a group both DXF readers read alike: the position (10), the scales (41-43), the
    /// rotation (50) and the attributes-follow flag (66); the array groups (44, 45, 70, 71) are
    /// passed over. False for any other group.
    bool readSharedDxfGroup(const resbuf &rb);
    /// The current-form reader's loop over the groups of one subclass: the normal (210) is
    /// checked and stored, every other group is handed to readGroup, and what readGroup does not
    /// take goes to dxfReadData.
    void readDxfGroups(KtDbDxfFiler *filer, const std::function<bool(const resbuf &)> &readGroup);
    /// The R12 reader's loop: the position's Y and Z (20, 30), the elevation (38) and the normal
    /// (210 whole or 220, 230 after it) are taken here, every other group is handed to
    /// readGroup, and what readGroup does not take goes to dxfReadData. Then the
    /// normal read is checked and stored, and an elevation stands for a Z that was not read.
    void readDxfGroupsR12(KtDbDxfFiler *filer,
                          const std::function<bool(const resbuf &)> &readGroup);
    /// Writes the groups both DXF writers share: 66 (when attributes follow, or with defaults),
    /// the record's name (2), the position (10), the scales (41-43) and the rotation (50), each
    /// optional one when it differs from its default or with defaults; with rotationFirst the
    /// rotation comes before the Z scale.
    void writeSharedDxfGroups(KtDbDxfFiler *filer, bool defaults, bool rotationFirst = false) const;
    /// Out-of-range angles as the files are read: huge ones become 0, the rest fall in
    /// [0, 2 pi].
    static double rotationAsRead(double angle);
    /// The block called name in db's block table; null when there is none.
    static KtDbObjectId lookUpRecord(KtDbDatabase *db, const wchar_t *name);

private:
    /// "Xref " and the record's path at the block-space origin, in the current text style.
    void drawXrefPlaceholder(KtGiGeometry &geometry, const KtDbBlockTableRecord *record) const;
    Tavo::ErrorStatus transformAttributes(const KtGeMatrix3d &xform);
    void copyReferenceDataTo(KtDbBlockReferenceImp *copy) const;
    /// The audit's stand-in for a missing record: the generated block of that name, made when
    /// the block table has none.
    void replaceMissingRecord();

    bool m_inRecordList = false;
    bool m_hasAttributes = false;
    double m_rotation = 0.0;
    KtGePoint3d m_position;
    KtGeScale3d m_scale;
    KtGeVector3d m_normal = KtGeVector3d::kZAxis;
    KtDbObjectId m_blockRecordId;
};
