#pragma once

// The association of a dimension's defining points with other entities, kept in the
// dimension's extension dictionary under "ACAD_DIMASSOC".

#include "KtArray.h"
#include "KtDbObject.h"
#include "KtDbObjectId.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "KtRxClass.h"

class KtDb2LineAngularDimension;
class KtDb3PointAngularDimension;
class KtDbAlignedDimension;
class KtDbArcDimension;
class KtDbDiametricDimension;
class KtDbDimAssocImp;
class KtDbEntity;
class KtDbFullSubentPath;
class KtDbIdMapping;
class KtDbLeader;
class KtDbMLeader;
class KtDbOrdinateDimension;
class KtDbPointRef;
class KtDbRadialDimension;
class KtDbRadialDimensionLarge;
class KtDbRotatedDimension;
class KtDbSystemInternals;

/// Ties up to four defining points of one dimension (or classic leader) to points on other
/// entities, one point reference per slot. The object owns the references it holds. It is a
/// persistent reactor of its dimension and of the entities its references name, and notes their
/// graphics changes with the command watcher, which brings the dimension up to date when the
/// command ends. Getters need the object open for read, setters for write.
class PVDATABASE_EXPORT KtDbDimAssoc : public KtDbObject
{
    KTRX_DECLARE_CLASS(KtDbDimAssoc)

public:
    /// As rxInit, registering the class with an application-name callback; a class registered
    /// already is answered as it stands.
    static KtRxClass *rxInit(AppNameChangeFuncPtr callback);

    /// How the rotation updates of rotated and ordinate dimensions read the rotation line:
    /// type 1 turns the measured direction by a quarter turn.
    enum RotatedDimType : unsigned char { kUnknown = 0, kPerpendicular = 1, kParallel = 2 };

    /// No slots, flags zero, no dimension.
    KtDbDimAssoc();
    /// Without an implementation, for classes that attach their own.
    explicit KtDbDimAssoc(KtDbSystemInternals *);
    ~KtDbDimAssoc() override;

    /// The dimension or leader this object serves.
    KtDbObjectId dimObjId() const;
    Tavo::ErrorStatus setDimObjId(const KtDbObjectId &id);

    /// Sets or clears the bit of one slot; eInvalidInput for an index outside 0 to 3.
    Tavo::ErrorStatus setAssocFlag(int index, bool value);
    /// Writes the whole word as given, without touching the slots.
    void setAssocFlag(int flags);
    /// Whether the bit of one slot is set; false for an index outside 0 to 3.
    bool assocFlag(int index) const;
    int assocFlag() const;

    /// Fills a slot and takes the reference over. eInvalidInput, the caller keeping the
    /// reference, for a bad index, a null reference, or one whose entities cannot be listed, give
    /// no path, or give a path that is empty or ends in a null id. The reference already in the
    /// slot given again is kept.
    Tavo::ErrorStatus setPointRef(int index, KtDbPointRef *ref);
    /// The reference in a slot, or null (also for an index outside 0 to 3).
    const KtDbPointRef *pointRef(int index) const;
    /// Detaches the slot's reactors and deletes its reference; eOk for an empty slot.
    Tavo::ErrorStatus removePointRef(int index);

    /// Values above 2 answer eInvalidInput.
    Tavo::ErrorStatus setRotatedDimType(RotatedDimType type);
    RotatedDimType rotatedDimType() const;

    /// Whether the references pass through a paper-space viewport into model space.
    bool isTransSpatial() const;
    Tavo::ErrorStatus setTransSpatial(bool value);

    /// Attaches (or detaches) this object as persistent reactor of the entities of one slot: the
    /// entities of each path down to the outermost block reference. eInvalidInput for a bad
    /// index or an empty slot, eNullObjectId while this object is in no database.
    Tavo::ErrorStatus setPointRefReactor(int index, bool add = true);
    /// setPointRefReactor for every occupied slot.
    Tavo::ErrorStatus addToPointRefReactor();
    /// Attaches (or detaches) this object as persistent reactor of the dimension.
    Tavo::ErrorStatus addToDimensionReactor(bool add = true);

    /// Stores this object under "ACAD_DIMASSOC" in the dimension's extension dictionary (adding
    /// it to the database when it is in none) and, with attachReactors, attaches every reactor.
    Tavo::ErrorStatus post(KtDbObjectId dimId, KtDbObjectId &assocId, bool attachReactors = true);
    /// Takes this object out of the dimension's extension dictionary and its reactors.
    Tavo::ErrorStatus removeDimExtDict();
    /// Drops the references (all with force, else those whose geometry is erased); with none
    /// left the object leaves its dimension and erases itself.
    Tavo::ErrorStatus removeAssociativity(bool force = true);
    /// Appends the ids of every entity that every reference names.
    Tavo::ErrorStatus getDimAssocGeomIds(KtArray<KtDbObjectId> &ids) const;
    /// Whether every occupied slot's geometry is erased; true with no slot occupied.
    bool isAllGeomErased() const;

    /// Registers this object with the current command watcher, if there is one.
    Tavo::ErrorStatus startCmdWatcher();
    /// Keeps copies of the references (all, or those whose geometry is erased) for undo.
    Tavo::ErrorStatus startOopsWatcher(bool all = true);
    void removeOopsWatcher();
    /// Puts back the kept references whose geometry exists again; eNotApplicable without kept
    /// copies, eOutOfMemory when a copy cannot be made.
    Tavo::ErrorStatus restoreAssocFromOopsWatcher();
    bool hasOopsWatcher() const;

    Tavo::ErrorStatus updateXrefSubentPath();
    /// eNotImplementedYet.
    Tavo::ErrorStatus updateSubentPath(KtDbIdMapping &mapping);
    /// Does nothing.
    void updateDueToMirror(bool wasInMirror);

    /// Moves the dimension onto the points of its references (update), or drops the references
    /// whose points moved (dissociate); keepAssociativity keeps every reference.
    Tavo::ErrorStatus updateDimension(bool update = true, bool keepAssociativity = false);
    /// Re-targets the references onto the polylines a fillet made.
    Tavo::ErrorStatus updateFillet(const KtArray<KtDbObjectId> &newIds);
    /// Re-targets the references onto the entities an edit made.
    Tavo::ErrorStatus updateAssociativity(const KtArray<KtDbObjectId> &newIds);
    /// Whether p lies in the smaller angle between the rays from apex through p1 and p2, seen
    /// along normal.
    bool isPointBetweenRays(const KtGePoint3d &apex, const KtGePoint3d &p1, const KtGePoint3d &p2,
                            const KtGePoint3d &p, const KtGeVector3d &normal);

    /// The updates of each kind; points holds the four referenced points.
    Tavo::ErrorStatus updateDimension(KtDbRotatedDimension *dim, KtGePoint3d *points, bool update);
    Tavo::ErrorStatus updateDimension(KtDbAlignedDimension *dim, KtGePoint3d *points, bool update);
    Tavo::ErrorStatus updateDimension(KtDbRadialDimension *dim, KtGePoint3d *points, bool update);
    Tavo::ErrorStatus updateDimension(KtDbRadialDimensionLarge *dim, KtGePoint3d *points,
                                      bool update);
    Tavo::ErrorStatus updateDimension(KtDbDiametricDimension *dim, KtGePoint3d *points,
                                      bool update);
    Tavo::ErrorStatus updateDimension(KtDb2LineAngularDimension *dim, KtGePoint3d *points,
                                      bool update);
    Tavo::ErrorStatus updateDimension(KtDb3PointAngularDimension *dim, KtGePoint3d *points,
                                      bool update);
    Tavo::ErrorStatus updateDimension(KtDbOrdinateDimension *dim, KtGePoint3d *points, bool update);
    Tavo::ErrorStatus updateDimension(KtDbArcDimension *dim, KtGePoint3d *points, bool update);
    Tavo::ErrorStatus updateDimension(KtDbLeader *leader, KtGePoint3d *points, bool update);
    Tavo::ErrorStatus updateDimension(KtDbMLeader *leader, KtGePoint3d *points, bool update);

    /// Places the dimension line (or arc) and the text of each kind; current are the points the
    /// dimension has, referenced those of its references.
    Tavo::ErrorStatus updateDimLineAndTextLocation(KtDbRotatedDimension *dim,
                                                   const KtGePoint3d *current,
                                                   const KtGePoint3d *referenced);
    Tavo::ErrorStatus updateDimLineAndTextLocation(KtDbAlignedDimension *dim,
                                                   const KtGePoint3d *current,
                                                   const KtGePoint3d *referenced);
    Tavo::ErrorStatus updateDimLineAndTextLocation(KtDb2LineAngularDimension *dim,
                                                   const KtGePoint3d *current,
                                                   const KtGePoint3d *referenced);
    Tavo::ErrorStatus updateDimLineAndTextLocation(KtDb3PointAngularDimension *dim,
                                                   const KtGePoint3d *current,
                                                   const KtGePoint3d *referenced);
    Tavo::ErrorStatus updateDimLineAndTextLocation(KtDbArcDimension *dim,
                                                   const KtGePoint3d *current,
                                                   const KtGePoint3d *referenced);

    /// The new arc point and text position of an angular dimension whose points moved from
    /// current to referenced (triples, index 2 the vertex).
    Tavo::ErrorStatus
    calculate3PointAngDimArcLocation(const KtGePoint3d *current, const KtGePoint3d &arcPoint,
                                     const KtGePoint3d &textPosition, const KtGePoint3d *referenced,
                                     const KtGeVector3d &normal, KtGePoint3d &newArcPoint,
                                     KtGePoint3d &newTextPosition);
    /// The same for a two-line angular dimension (quadruples: start and end of each line).
    Tavo::ErrorStatus
    calculate2LineAngDimArcLocation(const KtGePoint3d *current, const KtGePoint3d &arcPoint,
                                    const KtGePoint3d &textPosition, const KtGePoint3d *referenced,
                                    const KtGeVector3d &normal, KtGePoint3d &newArcPoint,
                                    KtGePoint3d &newTextPosition);

    /// Re-attaches the reactors after an id swap, unless another association already serves
    /// the dimension.
    Tavo::ErrorStatus swapReferences(const KtDbIdMapping &mapping) override;
    /// After the common object data: flags, trans-spatial flag, rotated-dimension type, the
    /// dimension and one reference per set bit. A reference that fails ends the read with its
    /// status; an unknown reference class answers eMakeMeProxy.
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    /// The "AcDbDimAssoc" subclass; its own groups end at group 71, then one reference per set
    /// bit, each starting with group 1 naming its class (else eMakeMeProxy).
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    /// Notes a change of the dimension or of watched geometry with the command watcher.
    void modifiedGraphics(const KtDbEntity *entity) override;

private:
    KtDbDimAssocImp *imp() const;
};

/// Posts assoc into the dimension's extension dictionary and closes it, whatever the post
/// answered (deletes it when the post left it in no database); eInvalidInput for a null
/// object.
PVDATABASE_EXPORT Tavo::ErrorStatus ktdbPostDimAssoc(KtDbObjectId dimId, KtDbDimAssoc *assoc,
                                                     KtDbObjectId &assocId,
                                                     bool attachReactors = true);
/// The association of a dimension: eNullObjectId without an extension dictionary, eKeyNotFound
/// without the entry.
PVDATABASE_EXPORT Tavo::ErrorStatus ktdbGetDimAssocId(KtDbObjectId dimId, KtDbObjectId &assocId);
/// Whether a path starts at a paper-space viewport and goes on into model space.
PVDATABASE_EXPORT bool ktdbIsTransSpatial(const KtDbFullSubentPath &path);
/// Brings one dimension up to date with its association; eOk when it has no extension
/// dictionary.
PVDATABASE_EXPORT Tavo::ErrorStatus ktdbUpdateDimension(KtDbObjectId dimId);
