// The block reference facade and the iterator over the references of a block.

#include "KtDbBlockReference.h"

#include "KtDbAttribute.h"
#include "KtDbAttributeDefinition.h"
#include "KtDbBlockReferenceImp.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbObjectBlock.h"
#include "KtDbObjectIterator.h"
#include "KtDbSequenceEnd.h"
#include "KtDbSystemInternals.h"
#include "KtGePlane.h"
#include "KtGiDrawableTraits.h"
#include "KtRxClass.h"

namespace {
KtRxObject *makeKtDbBlockReference()
{
    return ktdbMakeInOneBlock<KtDbBlockReference, KtDbBlockReferenceImp>();
}

const KtDbBlockReferenceImp *blockRefImpOf(const KtDbBlockReference *reference)
{
    return static_cast<const KtDbBlockReferenceImp *>(KtDbSystemInternals::getImpObject(reference));
}

KtDbBlockReferenceImp *blockRefImpOf(KtDbBlockReference *reference)
{
    return static_cast<KtDbBlockReferenceImp *>(KtDbSystemInternals::getImpObject(reference));
}
} // namespace

KTRX_DEFINE_CLASS(KtDbBlockReference, KtDbEntity, L"AcDbBlockReference", L"AcDbEntity", 19, 0, 0,
                  makeKtDbBlockReference, L"INSERT", L"VuzoduDED Classes")

KtDbBlockReference::KtDbBlockReference() : KtDbEntity(static_cast<KtDbSystemInternals *>(nullptr))
{
    KtDbSystemInternals::setImpObject(this, ktdbNewImp<KtDbBlockReferenceImp>(this));
}

KtDbBlockReference::KtDbBlockReference(const KtGePoint3d &position, KtDbObjectId blockTableRecord)
    : KtDbBlockReference()
{
    (void)setPosition(position);
    (void)setBlockTableRecord(blockTableRecord);
}

KtDbBlockReference::KtDbBlockReference(KtDbSystemInternals *internals) : KtDbEntity(internals) {}

KtDbBlockReference::~KtDbBlockReference() = default;

KtDbObjectId KtDbBlockReference::blockTableRecord() const
{
    return blockRefImpOf(this)->blockTableRecord();
}

Tavo::ErrorStatus KtDbBlockReference::setBlockTableRecord(KtDbObjectId id)
{
    return blockRefImpOf(this)->setBlockTableRecord(id);
}

KtGePoint3d KtDbBlockReference::position() const
{
    return blockRefImpOf(this)->position();
}

Tavo::ErrorStatus KtDbBlockReference::setPosition(const KtGePoint3d &position)
{
    return blockRefImpOf(this)->setPosition(position);
}

KtGeScale3d KtDbBlockReference::scaleFactors() const
{
    return blockRefImpOf(this)->scaleFactors();
}

KtGeScale3d KtDbBlockReference::nonAnnotationScaleFactors() const
{
    return KtGeScale3d::kIdentity;
}

Tavo::ErrorStatus KtDbBlockReference::setScaleFactors(const KtGeScale3d &scale)
{
    return blockRefImpOf(this)->setScaleFactors(scale);
}

double KtDbBlockReference::rotation() const
{
    return blockRefImpOf(this)->rotation();
}

Tavo::ErrorStatus KtDbBlockReference::setRotation(double angle)
{
    return blockRefImpOf(this)->setRotation(angle);
}

KtGeVector3d KtDbBlockReference::normal() const
{
    return blockRefImpOf(this)->normal();
}

Tavo::ErrorStatus KtDbBlockReference::setNormal(const KtGeVector3d &normal)
{
    return blockRefImpOf(this)->setNormal(normal);
}

KtGeMatrix3d KtDbBlockReference::blockTransform() const
{
    return blockRefImpOf(this)->blockTransform();
}

KtGeMatrix3d KtDbBlockReference::nonAnnotationBlockTransform() const
{
    return KtGeMatrix3d::kIdentity;
}

Tavo::ErrorStatus KtDbBlockReference::setBlockTransform(const KtGeMatrix3d &xform)
{
    return blockRefImpOf(this)->setBlockTransform(xform);
}

bool KtDbBlockReference::treatAsKtDbBlockRefForExplode() const
{
    return blockRefImpOf(this)->treatAsKtDbBlockRefForExplode();
}

Tavo::ErrorStatus KtDbBlockReference::appendAttribute(KtDbAttribute *attribute)
{
    return blockRefImpOf(this)->appendAttribute(attribute);
}

Tavo::ErrorStatus KtDbBlockReference::appendAttribute(KtDbObjectId &id, KtDbAttribute *attribute)
{
    return blockRefImpOf(this)->appendAttribute(id, attribute);
}

KtDbObjectIterator *KtDbBlockReference::attributeIterator() const
{
    return blockRefImpOf(this)->attributeIterator();
}

bool KtDbBlockReference::holdsNoAttributes() const
{
    return blockRefImpOf(this)->holdsNoAttributes();
}

Tavo::ErrorStatus KtDbBlockReference::openAttribute(KtDbAttribute *&attribute, KtDbObjectId id,
                                                    KtDb::OpenMode mode, bool openErased)
{
    attribute = nullptr;
    if (id.isNull())
        return Tavo::eNullObjectId;
    KtDbObject *object = nullptr;
    const Tavo::ErrorStatus es = ktdbOpenKtDbObject(object, id, mode, openErased);
    if (es != Tavo::eOk)
        return es;
    attribute = KtDbAttribute::cast(object);
    if (attribute)
        return Tavo::eOk;
    (void)object->close();
    return Tavo::eNotThatKindOfClass;
}

Tavo::ErrorStatus KtDbBlockReference::openSequenceEnd(KtDbSequenceEnd *&seqEnd, KtDb::OpenMode mode)
{
    seqEnd = nullptr;
    const KtDbBlockReferenceImp *imp = blockRefImpOf(this);
    if (imp->chain().seqEndId().isNull())
        return Tavo::eNullObjectId;
    return imp->chain().openSequenceEnd(seqEnd, mode);
}

Tavo::ErrorStatus KtDbBlockReference::getCompoundObjectTransform(KtGeMatrix3d &xform) const
{
    xform = blockTransform();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbBlockReference::getGsMarkersAtSubentPath(const KtDbFullSubentPath &,
                                                               KtArray<std::intptr_t> &) const
{
    return Tavo::eNotImplementedYet;
}

bool KtDbBlockReference::isPlanar() const
{
    return true;
}

Tavo::ErrorStatus KtDbBlockReference::getPlane(KtGePlane &plane, KtDb::Planarity &planarity) const
{
    const KtDbBlockReferenceImp *imp = blockRefImpOf(this);
    const KtDbObjectId recordId = imp->blockTableRecord();
    KtDbObject *record = nullptr;
    if (recordId.isNull() || ktdbOpenKtDbObject(record, recordId, KtDb::kForRead) != Tavo::eOk)
        return Tavo::eNotApplicable;
    (void)record->close();
    KtGePoint3d origin;
    KtGeVector3d x, y, z;
    imp->blockTransform().getCoordSystem(origin, x, y, z);
    plane.set(origin, x.crossProduct(y).normal());
    planarity = KtDb::kPlanar;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbBlockReference::transformBy(const KtGeMatrix3d &xform)
{
    return blockRefImpOf(this)->transformBy(xform);
}

void KtDbBlockReference::gripStatus(KtDb::GripStat) {}

std::uint32_t KtDbBlockReference::setAttributes(KtGiDrawableTraits *traits)
{
    return KtDbEntity::setAttributes(traits) | 4U;
}

bool KtDbBlockReference::worldDraw(KtGiWorldDraw *worldDraw)
{
    return blockRefImpOf(this)->worldDraw(worldDraw);
}

void KtDbBlockReference::viewportDraw(KtGiViewportDraw *viewportDraw)
{
    blockRefImpOf(this)->viewportDraw(viewportDraw);
}

KtDbBlockReferenceIdIterator::KtDbBlockReferenceIdIterator(const KtArray<KtDbObjectId> &ids)
    : m_ids(ids)
{}

Tavo::ErrorStatus KtDbBlockReferenceIdIterator::getBlockReferenceId(KtDbObjectId &id) const
{
    if (done())
        return Tavo::eIteratorDone;
    id = m_ids[m_index];
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbBlockReferenceIdIterator::getDatabase(KtDbDatabase *&db) const
{
    if (done())
        return Tavo::eIteratorDone;
    db = m_ids[m_index].database();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbBlockReferenceIdIterator::getBlockReference(KtDbBlockReference *&reference,
                                                                  KtDb::OpenMode mode,
                                                                  bool openErased) const
{
    reference = nullptr;
    if (done())
        return Tavo::eIteratorDone;
    KtDbObject *object = nullptr;
    const Tavo::ErrorStatus es = ktdbOpenKtDbObject(object, m_ids[m_index], mode, openErased);
    if (es != Tavo::eOk)
        return es;
    reference = KtDbBlockReference::cast(object);
    if (reference)
        return Tavo::eOk;
    (void)object->close();
    return Tavo::eNotThatKindOfClass;
}

Tavo::ErrorStatus KtDbBlockReferenceIdIterator::seek(KtDbObjectId id)
{
    for (int i = 0; i < m_ids.length(); ++i) {
        if (m_ids[i] == id) {
            m_index = i;
            return Tavo::eOk;
        }
    }
    return Tavo::eKeyNotFound;
}

Tavo::ErrorStatus getOsnapPointsFromBTR(const KtDbBlockTableRecord *record,
                                        KtDb::OsnapMode osnapMode, std::intptr_t gsSelectionMark,
                                        const KtGePoint3d &pickPoint, const KtGePoint3d &lastPoint,
                                        const KtGeMatrix3d &viewXform,
                                        KtArray<KtGePoint3d> &snapPoints, KtArray<int> &geomIds)
{
    if (!record)
        return Tavo::eInvalidInput;
    KtDbBlockTableRecordIterator *it = nullptr;
    if (record->newIterator(it, true, true) != Tavo::eOk || !it || it->done()) {
        delete it;
        return Tavo::eOutOfMemory;
    }
    Tavo::ErrorStatus es = Tavo::eOk;
    for (; !it->done(); it->step(true, true)) {
        KtDbEntity *entity = nullptr;
        es = it->getEntity(entity, KtDb::kForRead);
        if (es != Tavo::eOk || !entity)
            continue;
        // Each entity answers for its own kind of snap; one without snaps adds nothing.
        if (entity->visibility() == 0 && !KtDbAttributeDefinition::cast(entity))
            (void)entity->getOsnapPoints(osnapMode, gsSelectionMark, pickPoint, lastPoint,
                                         viewXform, snapPoints, geomIds);
        (void)entity->close();
    }
    delete it;
    return es;
}
