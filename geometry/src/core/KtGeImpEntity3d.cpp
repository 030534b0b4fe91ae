// Polymorphic root of every geometry implementation object.
#include "KtGeImpEntity3d.h"

#include "KtGeEntity2d.h"
#include "KtGeEntity3d.h"
#include "KtGeEntityIdMap.h"
#include "KtGeMatrix3d.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "PvAssert.h"

// Ties an implementation object to the facade that stands for it and decides when the object dies.
// The facade records itself through setApiGeEntity(), which also fixes the dimension, and
// withdraws through unbindApiGeEntity() when it lets go. Lifetime rests on one owner plus a count
// of shares: whichever of releaseOwned() and the last releaseShare() comes later deletes the
// object. Translation, rotation and scaling are turned into a matrix and end in transformBy().
KtGeImpEntity3d::KtGeImpEntity3d()
    : m_pApiEntity(nullptr),
      m_type(KtGe::kEntity3d),
      m_b3d(true),
      m_bMadeOwnEntity(false),
      m_pOwnEntity(nullptr),
      m_nShares(0),
      m_bOwnerGone(false)
{}

// Carries over just the type and the dimension. Facade links and shares belong to the source
// object, so the copy starts unbound and unshared.
KtGeImpEntity3d::KtGeImpEntity3d(const KtGeImpEntity3d &source)
    : m_pApiEntity(nullptr),
      m_type(source.m_type),
      m_b3d(source.m_b3d),
      m_bMadeOwnEntity(false),
      m_pOwnEntity(nullptr),
      m_nShares(0),
      m_bOwnerGone(false)
{}

// The target keeps its own facade links and share count, as others still point at it.
KtGeImpEntity3d &KtGeImpEntity3d::operator=(const KtGeImpEntity3d &source)
{
    if (this == &source)
        return *this;
    m_type = source.m_type;
    m_b3d = source.m_b3d;
    return *this;
}

KtGeImpEntity3d::~KtGeImpEntity3d()
{
    // The facade made by entity3d() only refers to this object, so deleting it cannot come back
    // here.
    if (m_bMadeOwnEntity)
        delete m_pOwnEntity;
    m_pOwnEntity = nullptr;
}

bool KtGeImpEntity3d::isKindOf(KtGe::EntityId id) const
{
    return isKindOf(id, true);
}

// With checkDimension the root ids match only the object's own dimension: a 2D object is a
// kEntity2d but no kEntity3d. Without it both root ids match. Other ids need an exact match here.
bool KtGeImpEntity3d::isKindOf(KtGe::EntityId id, bool checkDimension) const
{
    if (type() == id)
        return true;
    if (checkDimension) {
        if (id == KtGe::kEntity3d)
            return m_b3d;
        if (id == KtGe::kEntity2d)
            return !m_b3d;
        return false;
    }
    return id == KtGe::kEntity2d || id == KtGe::kEntity3d;
}

KtGe::EntityId KtGeImpEntity3d::type() const
{
    return m_type;
}

KtGeImpEntity3d &KtGeImpEntity3d::translateBy(const KtGeVector3d &offset)
{
    KtGeMatrix3d xform;
    xform.setToTranslation(offset);
    return transformBy(xform);
}

KtGeImpEntity3d &KtGeImpEntity3d::rotateBy(double angle, const KtGeVector3d &axis,
                                           const KtGePoint3d &center)
{
    KtGeMatrix3d xform;
    xform.setToRotation(angle, axis, center);
    return transformBy(xform);
}

// mirror (planar entity) is defined beside the planar entities, whose frame it reads.

KtGeImpEntity3d &KtGeImpEntity3d::scaleBy(double factor, const KtGePoint3d &center)
{
    KtGeMatrix3d xform;
    xform.setToScaling(factor, center);
    return transformBy(xform);
}

KtGeImpEntity3d *KtGeImpEntity3d::getImpl(KtGeEntity2d *entity)
{
    return entity ? entity->m_pImpl : nullptr;
}

KtGeImpEntity3d *KtGeImpEntity3d::getImpl(KtGeEntity3d *entity)
{
    return entity ? entity->m_pImpl : nullptr;
}

const KtGeImpEntity3d *KtGeImpEntity3d::getImpl(const KtGeEntity2d *entity)
{
    return entity ? entity->m_pImpl : nullptr;
}

const KtGeImpEntity3d *KtGeImpEntity3d::getImpl(const KtGeEntity3d *entity)
{
    return entity ? entity->m_pImpl : nullptr;
}

void KtGeImpEntity3d::setApiGeEntity(KtGeEntity2d *entity)
{
    m_pApiEntity = entity;
    m_b3d = false;
}

// The stored pointer does not tell a 2D from a 3D facade, so m_b3d has to change together with it.
void KtGeImpEntity3d::setApiGeEntity(KtGeEntity3d *entity)
{
    m_pApiEntity = entity;
    m_b3d = true;
}

void KtGeImpEntity3d::setApiGeEntityAndTypeId(KtGeEntity2d *entity, KtGe::EntityId id)
{
    setApiGeEntity(entity);
    m_type = id;
}

void KtGeImpEntity3d::setApiGeEntityAndTypeId(KtGeEntity3d *entity, KtGe::EntityId id)
{
    setApiGeEntity(entity);
    m_type = id;
}

// A dimension of 0 means 2D, anything else 3D, and id is swapped for its counterpart: id 18 with a
// non-zero dimension is stored as 19. The hook runs after both fields are set, and only when the
// stored type really changed.
void KtGeImpEntity3d::setEntityType(KtGeImpEntity3d &imp, KtGe::EntityId dimension,
                                    KtGe::EntityId id)
{
    const KtGe::EntityId before = imp.m_type;
    imp.m_b3d = dimension != 0;
    imp.m_type = imp.m_b3d ? AUXI_GE_FUN::AsEntity3d(id) : AUXI_GE_FUN::AsEntity2d(id);
    if (imp.m_type != before)
        imp.onTypeChanged();
}

void KtGeImpEntity3d::onTypeChanged() {}

KtGeEntity3d *KtGeImpEntity3d::entity3d(bool create) const
{
    // Without create the answer may be null.
    if (m_pApiEntity || !create)
        return static_cast<KtGeEntity3d *>(m_pApiEntity);
    auto *self = const_cast<KtGeImpEntity3d *>(this);
    KtGeEntity3d *entity = new KtGeEntity3d(*self, 0);
    // An earlier facade can still be here if another one took over m_pApiEntity and was then
    // destroyed. Deleting it calls unbindApiGeEntity(), which clears m_pOwnEntity and the flag, so
    // both are set only afterwards.
    if (m_bMadeOwnEntity)
        delete m_pOwnEntity;
    m_pOwnEntity = entity;
    m_bMadeOwnEntity = true;
    return entity;
}

KtGeImpEntity3d::operator KtGeEntity3d() const
{
    return KtGeEntity3d(*const_cast<KtGeImpEntity3d *>(this), 0);
}

void KtGeImpEntity3d::unbindApiGeEntity(const void *entity) const
{
    // A destroyed facade must not be handed out again by entity3d().
    if (m_pApiEntity == entity)
        m_pApiEntity = nullptr;
    // The facade made by entity3d() is recorded in both pointers. Clearing the flag as well keeps
    // the destructor from deleting it a second time.
    if (m_pOwnEntity == entity) {
        m_pOwnEntity = nullptr;
        m_bMadeOwnEntity = false;
    }
}

bool KtGeImpEntity3d::ownsImpl(const KtGeEntity2d *entity)
{
    return entity && entity->m_pImpl && entity->m_nOwnImpl == 1;
}

bool KtGeImpEntity3d::ownsImpl(const KtGeEntity3d *entity)
{
    return entity && entity->m_pImpl && entity->m_nOwnImpl == 1;
}

void KtGeImpEntity3d::retainShare() const
{
    ++m_nShares;
}

// With two shares and the owner gone, the first call lowers the count to 1 and the second to 0,
// which deletes the object. While the owner remains, a count of 0 deletes nothing.
void KtGeImpEntity3d::releaseShare(const KtGeImpEntity3d *imp)
{
    if (!imp || imp->m_nShares <= 0)
        return;
    if (--imp->m_nShares == 0 && imp->m_bOwnerGone)
        delete imp;
}

void KtGeImpEntity3d::releaseOwned(KtGeImpEntity3d *imp)
{
    if (!imp)
        return;
    if (imp->m_nShares == 0) {
        delete imp;
        return;
    }
    // Shares remain, so the deletion is left to the last releaseShare().
    imp->m_bOwnerGone = true;
}

bool KtGeImpEntity3d::operator==(const KtGeImpEntity3d &other) const
{
    return isEqualTo(other, KtGeContext::gTol);
}

bool KtGeImpEntity3d::operator!=(const KtGeImpEntity3d &other) const
{
    return !isEqualTo(other, KtGeContext::gTol);
}
