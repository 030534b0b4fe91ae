// Not public: shared by the geometry library, its tests and the libraries built on it.
// Polymorphic root of every geometry implementation object.
#pragma once

#include "KtGeContext.h"
#include "KtGeEntityId.h"
#include "KtGeTol.h"
#include "PvGeometryExport.h"

class KtGeEntity2d;
class KtGeEntity3d;
class KtGeMatrix3d;
class KtGeVector3d;
class KtGePoint3d;
class KtGePlanarEntImp;

/// Implementations are always 3D; the 3D flag records whether the object was last bound to a 2D
/// or a 3D facade. Objects are made on the heap only. They record their facade but never delete
/// it, except the one entity3d() made on demand.
class PVGEOMETRY_EXPORT KtGeImpEntity3d
{
public:
    /// No facade, type kEntity3d, 3D.
    KtGeImpEntity3d();
    /// Copies type and 3D flag; the copy is not bound to a facade.
    KtGeImpEntity3d(const KtGeImpEntity3d &source);
    /// Copies type and 3D flag and keeps this object's facade.
    KtGeImpEntity3d &operator=(const KtGeImpEntity3d &source);

    // The virtual operations below are in their fixed slot order; derived classes append theirs.
    virtual ~KtGeImpEntity3d();
    /// The two-argument form with the dimension check on.
    virtual bool isKindOf(KtGe::EntityId id) const;
    /// True for the own type; otherwise kEntity3d/kEntity2d follow the 3D flag when checking the
    /// dimension, and are both true when not.
    virtual bool isKindOf(KtGe::EntityId id, bool checkDimension) const;
    virtual KtGe::EntityId type() const;
    /// A new heap object of the same class and contents; the caller owns it.
    virtual KtGeImpEntity3d *copy() const = 0;
    virtual bool isEqualTo(const KtGeImpEntity3d &other,
                           const KtGeTol &tol = KtGeContext::gTol) const = 0;
    virtual KtGeImpEntity3d &transformBy(const KtGeMatrix3d &xform) = 0;
    virtual KtGeImpEntity3d &translateBy(const KtGeVector3d &offset);
    virtual KtGeImpEntity3d &rotateBy(double angle, const KtGeVector3d &axis,
                                      const KtGePoint3d &center);
    virtual KtGeImpEntity3d &mirror(const KtGePlanarEntImp &plane);
    virtual KtGeImpEntity3d &scaleBy(double factor, const KtGePoint3d &center);
    virtual bool isOn(const KtGePoint3d &point, const KtGeTol &tol = KtGeContext::gTol) const = 0;
    /// Called by setEntityType once the type id has changed, for kinds whose state follows their
    /// type; nothing by default.
    virtual void onTypeChanged();

    /// The facade's implementation; null for a null facade.
    static KtGeImpEntity3d *getImpl(KtGeEntity2d *entity);
    static KtGeImpEntity3d *getImpl(KtGeEntity3d *entity);
    static const KtGeImpEntity3d *getImpl(const KtGeEntity2d *entity);
    static const KtGeImpEntity3d *getImpl(const KtGeEntity3d *entity);

    /// Records the facade; the 3D flag follows its kind. The type id is not changed.
    void setApiGeEntity(KtGeEntity2d *entity);
    void setApiGeEntity(KtGeEntity3d *entity);
    /// Records the facade and stamps the type id; the 3D flag follows the facade's kind.
    void setApiGeEntityAndTypeId(KtGeEntity2d *entity, KtGe::EntityId id);
    void setApiGeEntityAndTypeId(KtGeEntity3d *entity, KtGe::EntityId id);

    /// Turns imp into the 2D (dimension 0) or 3D (otherwise) counterpart of id; onTypeChanged()
    /// follows when the type id changes.
    static void setEntityType(KtGeImpEntity3d &imp, KtGe::EntityId dimension, KtGe::EntityId id);

    /// The recorded facade; with create set and no facade recorded, a new non-owning 3D facade
    /// that this object keeps and deletes with itself. Otherwise null.
    KtGeEntity3d *entity3d(bool create) const;
    /// A non-owning 3D facade on this object (binds it as 3D).
    operator KtGeEntity3d() const;

    /// isEqualTo under the global tolerance.
    bool operator==(const KtGeImpEntity3d &other) const;
    bool operator!=(const KtGeImpEntity3d &other) const;

    /// True when the object stands behind a 3D facade (or was never bound to a 2D one).
    bool is3d() const { return m_b3d; }

    /// Forgets entity when it is the recorded facade; facades call it as they go away.
    void unbindApiGeEntity(const void *entity) const;

    /// Whether the facade deletes its implementation when it goes (false for a null facade).
    static bool ownsImpl(const KtGeEntity2d *entity);
    static bool ownsImpl(const KtGeEntity3d *entity);

    /// Another holder that refers to this object besides its owner, such as an offset curve
    /// built on it: the object stays alive until the owner and every such holder have let go.
    void retainShare() const;
    /// One holder lets go of imp; the last one deletes it once its owner has let go too.
    static void releaseShare(const KtGeImpEntity3d *imp);
    /// The owner lets go of imp: deleted at once when nothing else holds it, otherwise handed
    /// over to its holders. Null is ignored.
    static void releaseOwned(KtGeImpEntity3d *imp);

private:
    mutable void *m_pApiEntity; // last facade bound; informational
    KtGe::EntityId m_type;
    mutable bool m_b3d;
    mutable bool m_bMadeOwnEntity;      // m_pOwnEntity was made by entity3d(true)
    mutable KtGeEntity3d *m_pOwnEntity; // kept apart so rebinding cannot leak it
    mutable int m_nShares;              // holders besides the owner; never copied
    mutable bool m_bOwnerGone;          // the owner let go while holders remained
};
