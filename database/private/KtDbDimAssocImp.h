/*
 * Keeps a dimension tied to the geometry it measures: up to four point references, a flag word
 * that says which slots are filled, and the id of the dimension. An update works with two sets of
 * points, the ones the dimension has now and the ones its references give, and moves the dimension
 * from the first to the second. The three-argument updateDimension overloads do this for each
 * kind, helped by steps that pass the point arrays and a few flags from one to the next. The order
 * of those steps matters, because a flag set by one is read by another. Reactors and two watchers,
 * one of them owned here, connect the association to changes made elsewhere.
 */
#pragma once

// Not public: the fields of a dimension association, its slots, reactors and filing.

#include "KtArray.h"
#include "KtDbDimAssoc.h"
#include "KtDbImpObject.h"
#include "KtDbObjectId.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"

// These types appear below only as pointers and references, so declarations are enough here. Code
// that deletes a KtDbPointRef or the undo watcher needs the full class, because deleting an
// incomplete type does not reliably run its destructor.
class KtDbAuditInfo;
class KtDbDimOopsWatcher;
class KtDbDimension;
class KtDbEntity;
class KtDbIdMapping;
class KtDbOsnapPointRef;
class KtDbPointRef;
class KtDimAssocReactor;

/// The data behind KtDbDimAssoc. It owns the references of its four slots and its undo watcher;
/// the command watcher belongs to the application.
class PVDATABASE_EXPORT KtDbDimAssocImp : public KtDbImpObject
{
public:
    // Slot indices run from 0 to 3. The same numbers are the bit positions in the filed flag word,
    // so the count cannot change without affecting the file format.
    static constexpr int kSlotCount = 4;

    explicit KtDbDimAssocImp(KtDbObject *facade);
    /// Deletes the references and the undo watcher.
    ~KtDbDimAssocImp() override;

    // ---- Fields ----

    KtDbObjectId dimObjId() const { return m_dimObjId; }

    // Stores the id and nothing else; the reactor on the dimension is the separate step
    // addToDimensionReactor.
    void setDimObjId(const KtDbObjectId &id) { m_dimObjId = id; }

    int assocFlag() const { return m_assocFlag; }

    // Replaces the whole word without looking at the slots. After setAssocFlag(3) on an empty
    // association, assocFlag() answers 3 although slots 0 and 1 hold nothing.
    void setAssocFlag(int flags) { m_assocFlag = flags; }

    // The two-argument form addresses one flag by index and reports a status, while the
    // one-argument form overwrites all of them.
    Tavo::ErrorStatus setAssocFlag(int index, bool value);
    bool assocFlag(int index) const;

    bool isTransSpatial() const { return m_transSpatial; }

    void setTransSpatial(bool value) { m_transSpatial = value; }

    KtDbDimAssoc::RotatedDimType rotatedDimType() const { return m_rotatedDimType; }

    // Unlike the plain setters around it this one returns a status, so a caller should check it
    // before relying on the new type.
    Tavo::ErrorStatus setRotatedDimType(KtDbDimAssoc::RotatedDimType type);

    /// Set while updateDimension(bool, bool) runs, so that the changes it makes are not noted.
    bool isUpdating() const { return m_updating; }

    // A plain flag, not a count: after two calls with true, one call with false clears it. A
    // nested update that resets it would therefore end the protection of the outer one, and an
    // early return must not leave it set.
    void setUpdating(bool value) { m_updating = value; }

    // ---- Slots and reactors ----

    Tavo::ErrorStatus setPointRef(int index, KtDbPointRef *ref);
    // The pointer is borrowed, even though it is not const: the association still owns the
    // reference. An empty slot holds null, so test the result before use.
    KtDbPointRef *pointRef(int index) const;
    Tavo::ErrorStatus removePointRef(int index);
    // Works on one slot, with add choosing the direction; addToPointRefReactor takes neither an
    // index nor a direction.
    Tavo::ErrorStatus setPointRefReactor(int index, bool add);
    Tavo::ErrorStatus addToPointRefReactor();
    Tavo::ErrorStatus addToDimensionReactor(bool add);
    // The id of the association comes back through assocId. attachReactors lets the caller leave
    // the reactors off and attach them as a step of its own.
    Tavo::ErrorStatus post(KtDbObjectId dimId, KtDbObjectId &assocId, bool attachReactors);
    Tavo::ErrorStatus removeDimExtDict();
    Tavo::ErrorStatus removeAssociativity(bool force);
    Tavo::ErrorStatus getDimAssocGeomIds(KtArray<KtDbObjectId> &ids) const;
    bool isAllGeomErased() const;
    Tavo::ErrorStatus startCmdWatcher();
    Tavo::ErrorStatus startOopsWatcher(bool all);
    void removeOopsWatcher();
    Tavo::ErrorStatus restoreAssocFromOopsWatcher();

    // A null pointer is the sole sign that there is no watcher. Whatever deletes the watcher must
    // also reset the field, or this would answer true for a dead object and the destructor would
    // delete it again.
    bool hasOopsWatcher() const { return m_oopsWatcher != nullptr; }

    Tavo::ErrorStatus updateXrefSubentPath();

    // Null until a watcher has been set; the caller must not delete it.
    KtDimAssocReactor *cmdWatcher() const { return m_cmdWatcher; }

    // ---- The update and its steps (built with the update) ----

    Tavo::ErrorStatus updateDimension(bool update, bool keepAssociativity);
    Tavo::ErrorStatus updateFillet(const KtArray<KtDbObjectId> &newIds);
    Tavo::ErrorStatus updateAssociativity(const KtArray<KtDbObjectId> &newIds);
    bool isPointBetweenRays(const KtGePoint3d &apex, const KtGePoint3d &p1, const KtGePoint3d &p2,
                            const KtGePoint3d &p, const KtGeVector3d &normal) const;
    // dim is a reference to the caller's pointer, so the call can change which object the caller
    // holds. Use the variable afterwards, not a copy of the pointer taken before.
    Tavo::ErrorStatus updateAssocDim(KtDbObject *&dim, KtGePoint3d *points, bool update);
    // No length is passed with points, so the caller must supply an array large enough for the
    // kind of entity.
    void calcDimFeaturePnts(KtDbEntity *entity, KtGePoint3d *points) const;
    Tavo::ErrorStatus updateDimensionXData(KtDbDimension *dim);
    /// Re-targets a one-entity snap onto the candidate polylines; true once it sits in slot.
    bool updateFilletForSpecialOsnap(KtDbOsnapPointRef *ref, const KtGePoint3d &point, int slot,
                                     const KtArray<KtDbObjectId> &candidates);
    /// Re-targets an intersection snap onto the polyline that took over its entities.
    bool updateFilletForIntOsnap(KtDbOsnapPointRef *ref, const KtGePoint3d &point, int slot);
    /// The new entities an edit left that a reference may be moved onto.
    void getDimNewAssocGeomIdsByAssoc(const KtArray<KtDbObjectId> &newIds,
                                      KtArray<KtDbObjectId> &candidates) const;
    /// Whether the slot's reference has lost its point and is to be re-targeted.
    bool updateDimPntsByAssoc(KtDbOsnapPointRef *clone, KtGePoint3d *points, int slot, bool onCurve,
                              const KtArray<KtDbObjectId> &candidates) const;
    /// Moves the clone onto the first candidate that gives the slot's point; true once placed.
    bool updateDimAssocPointRefByAssoc(KtDbOsnapPointRef *clone, KtGePoint3d *points, int slot,
                                       bool onCurve, const KtArray<KtDbObjectId> &candidates);
    /// The rays towards apex in the plane of normal; false when one of them has no length.
    bool makeRaysEcsVector(const KtGePoint3d &apex, const KtGePoint3d &p1, const KtGePoint3d &p2,
                           const KtGePoint3d &p, const KtGeVector3d &normal, KtGeVector3d &u1,
                           KtGeVector3d &u2, KtGeVector3d &u3) const;

    // ---- The updates of each kind ----

    Tavo::ErrorStatus updateDimension(KtDbRotatedDimension *dim, KtGePoint3d *points, bool update);
    // The overload is chosen at compile time from the pointer's static type. A plain KtDbDimension
    // pointer matches none of them and must first be cast to its actual kind.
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
    // Both arrays are needed because the displacement lies in their difference. current must still
    // hold the positions from before the move; if it were already overwritten with the referenced
    // points, there would be no movement left to carry over to the line and text.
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
    // Takes no dimension and answers through the last two arguments, which the caller then stores.
    // Pass separate variables for them: arcPoint and textPosition are references, so sharing one
    // with an output would change an input during the calculation.
    Tavo::ErrorStatus
    calculate3PointAngDimArcLocation(const KtGePoint3d *current, const KtGePoint3d &arcPoint,
                                     const KtGePoint3d &textPosition, const KtGePoint3d *referenced,
                                     const KtGeVector3d &normal, KtGePoint3d &newArcPoint,
                                     KtGePoint3d &newTextPosition);
    Tavo::ErrorStatus
    calculate2LineAngDimArcLocation(const KtGePoint3d *current, const KtGePoint3d &arcPoint,
                                    const KtGePoint3d &textPosition, const KtGePoint3d *referenced,
                                    const KtGeVector3d &normal, KtGePoint3d &newArcPoint,
                                    KtGePoint3d &newTextPosition);

    // ---- Steps of the kinds' updates (current: where the dimension's points are now; referenced
    // or working: where the references say they are) ----

    Tavo::ErrorStatus updateDimForTransform(KtDbRotatedDimension *dim, KtGePoint3d *current,
                                            KtGePoint3d *referenced, bool update, bool &handled);
    // handled is a second answer beside the status: eOk alone does not tell whether the change was
    // dealt with as a transform, so check both before going on to the point-by-point steps.
    Tavo::ErrorStatus updateDimForTransform(KtDbAlignedDimension *dim, KtGePoint3d *current,
                                            KtGePoint3d *referenced, bool update, bool &handled);
    Tavo::ErrorStatus updateLinearDimForTransform(KtDbDimension *dim, KtGePoint3d *current,
                                                  KtGePoint3d *referenced, bool update,
                                                  bool &handled);
    void updateXLinePoint(KtDbDimension *dim, KtGePoint3d *current, KtGePoint3d *referenced,
                          short index, bool update);
    void updateRotation(KtDbRotatedDimension *dim, KtGePoint3d *referenced, bool update);
    // const protects the association, not the caller's array, which is open to change in place.
    void initZValForTransSpatial(KtGePoint3d *points) const;

    // Comes before the other radial steps, since its three flags are their input: derived goes to
    // the centre and text steps, follow to the centre and chord steps, and radiusKnown to the far
    // chord and text steps.
    void calcNewPointsByDimAssocObjRadius(KtGePoint3d *current, KtGePoint3d *working, bool &derived,
                                          bool &radiusKnown, bool &follow);
    void calcNewPointsByDimAssocObjRadius(KtDbRadialDimensionLarge *dim, KtGePoint3d *current,
                                          KtGePoint3d *working, bool &derived, bool &radiusKnown,
                                          bool &follow);
    // Has exactly the parameter types of the first function above, so it cannot be an overload and
    // differs by a single D in its name. The compiler will not notice if the wrong one is called.
    void calcNewPointsByDDimAssocObjRadius(KtGePoint3d *current, KtGePoint3d *working,
                                           bool &derived, bool &radiusKnown, bool &follow);
    // slot1Substitute comes before slot0Substitute. Both are bool, so swapped arguments compile
    // without complaint.
    Tavo::ErrorStatus updateDimForTransform(KtDbRadialDimension *dim, KtGePoint3d *current,
                                            KtGePoint3d *working, bool update, bool slot1Substitute,
                                            bool slot0Substitute, bool &handled);
    Tavo::ErrorStatus updateDimForTransform(KtDbRadialDimensionLarge *dim, KtGePoint3d *current,
                                            KtGePoint3d *working, bool update, bool slot1Substitute,
                                            bool slot0Substitute, bool &handled);
    Tavo::ErrorStatus updateDimForTransform(KtDbDiametricDimension *dim, KtGePoint3d *current,
                                            KtGePoint3d *working, bool update, bool slot1Substitute,
                                            bool slot0Substitute, bool &handled);
    Tavo::ErrorStatus updateRDimForTransform(KtDbDimension *dim, KtGePoint3d *current,
                                             KtGePoint3d *working, bool update,
                                             bool slot1Substitute, bool slot0Substitute,
                                             bool &handled);
    // follow is passed by reference here but by value to updateChordPoint and updateFarChordPoint.
    // Run this step first, so that they see the value it leaves.
    void updateCenterPnt(KtDbDimension *dim, KtGePoint3d *current, KtGePoint3d *working,
                         bool update, bool &follow, bool derived);
    Tavo::ErrorStatus updateChordPoint(KtDbDimension *dim, KtGePoint3d *current,
                                       KtGePoint3d *working, bool follow, bool substitute);
    void updateFarChordPoint(KtDbDiametricDimension *dim, KtGePoint3d *current,
                             KtGePoint3d *working, bool follow, bool radiusKnown);
    Tavo::ErrorStatus updateDimTextPosition(KtDbDimension *dim, KtGePoint3d *current,
                                            KtGePoint3d *working, short slotA, short slotB,
                                            bool update, bool derived, bool radiusKnown);
    void updateDimTextLocation(KtDbRadialDimensionLarge *dim, KtGePoint3d *current,
                               KtGePoint3d *working, bool update, bool derived, bool radiusKnown);
    // oldCenter and givenSlot1 are references, so pass copies saved before the earlier steps. An
    // element of current or working passed directly would show any later write to that array.
    Tavo::ErrorStatus updateDimTextPosition(KtDbDiametricDimension *dim, KtGePoint3d *current,
                                            KtGePoint3d *working, const KtGePoint3d &oldCenter,
                                            const KtGePoint3d &givenSlot1, bool update,
                                            bool derived, bool radiusKnown);
    void setDimTextPosition(KtDbDimension *dim, bool userPlaced);

    Tavo::ErrorStatus updateDimForTransform(KtDb2LineAngularDimension *dim, KtGePoint3d *current,
                                            KtGePoint3d *referenced, bool update, bool &handled);
    Tavo::ErrorStatus updateXLinePnt(KtDb2LineAngularDimension *dim, KtGePoint3d *current,
                                     KtGePoint3d *referenced, short index, bool update);
    // Answers yes or no instead of a status, so the caller can tell whether the offset settled the
    // line and text or updateDimLineAndTextLocation is still needed.
    bool updateDimLineAndTextLocationByOffset(KtDb2LineAngularDimension *dim,
                                              const KtGePoint3d *current,
                                              const KtGePoint3d *referenced);
    bool updateDimLineAndTextLocationByOffset(KtDb3PointAngularDimension *dim,
                                              const KtGePoint3d *current,
                                              const KtGePoint3d *referenced);
    bool updateDimLineAndTextLocationByOffset(KtDbArcDimension *dim, const KtGePoint3d *current,
                                              const KtGePoint3d *referenced);
    Tavo::ErrorStatus updateDimForTransform(KtDb3PointAngularDimension *dim, KtGePoint3d *current,
                                            KtGePoint3d *referenced, bool update, bool &handled);
    Tavo::ErrorStatus updateDimForTransform(KtDbArcDimension *dim, KtGePoint3d *current,
                                            KtGePoint3d *referenced, bool update, bool &handled);
    Tavo::ErrorStatus updateADimForTransform(KtDbDimension *dim, KtGePoint3d *current,
                                             KtGePoint3d *referenced, bool update, bool &handled);
    void updateCenterPoint(KtDbDimension *dim, KtGePoint3d *current, KtGePoint3d *referenced,
                           short index, bool update);

    void updateDefiningPoint(KtDbOrdinateDimension *dim, KtGePoint3d *current,
                             KtGePoint3d *referenced, bool update);
    void updateOriginPoint(KtDbOrdinateDimension *dim, KtGePoint3d *current,
                           KtGePoint3d *referenced, bool update);
    void updateHorizontalRotation(KtDbOrdinateDimension *dim, KtGePoint3d *referenced, bool update);

    // ---- Object overrides ----

    Tavo::ErrorStatus swapReferences(const KtDbIdMapping &mapping) override;
    /// Built with the associativity utilities.
    Tavo::ErrorStatus audit(KtDbAuditInfo *auditInfo) override;
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    // Must write the fields in the order in which dwgInFields reads them, since a DWG stream
    // carries no field names. Being const, it leaves m_assocFlag as it is even where the filed
    // word differs.
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    void modifiedGraphics(const KtDbEntity *entity) override;

private:
    // The slots must be null afterwards, because a pointer left behind would be deleted a second
    // time by the destructor.
    void deletePointRefs();
    /// The flag word as filed: bits 0 to 3 name exactly the occupied slots.
    int filedAssocFlag() const;

    bool m_transSpatial = false;
    bool m_updating = false;
    KtDbDimAssoc::RotatedDimType m_rotatedDimType = KtDbDimAssoc::kUnknown;
    // May disagree with the slots in memory; filedAssocFlag settles that for filing. With slots 0
    // and 2 occupied the low four bits are filed as 1 + 4 = 5, even if this field holds 3.
    int m_assocFlag = 0;
    KtDbObjectId m_dimObjId;
    // Owned, one object per slot. The same reference in two slots would be deleted twice.
    KtDbPointRef *m_pointRefs[kSlotCount] = {nullptr, nullptr, nullptr, nullptr};
    // Not owned, so the destructor must leave it alone, unlike m_oopsWatcher below.
    KtDimAssocReactor *m_cmdWatcher = nullptr;
    KtDbDimOopsWatcher *m_oopsWatcher = nullptr;
};
