// The placement of a block reference at each annotation scale, and its block transform.

#include "KtDbBlockReference.h"
#include "KtDbBlockReferenceImp.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbObjectContextData.h"
#include "KtDbObjectContextDataImp.h"
#include "KtDbSystemInternals.h"
#include "KtGeMatrix3d.h"
#include "KtRxClass.h"
#include "KtString.h"

namespace {
// Handles the placements a block reference has at its annotation scales and turns a placement into
// a block transform. A context supplies position, rotation and scale, while the normal comes from
// the reference, so positions are kept in the entity's coordinate system and converted through
// that normal. Transforming the reference rebuilds the matrix of each context, applies the change
// and splits the result back into the stored values.
constexpr const wchar_t *kRefContextAnnotationScales = L"ACDB_ANNOTATIONSCALES";

/// The base point of the inserted record; the origin when it cannot be opened.
KtGePoint3d refContextBasePoint(KtDbObjectId recordId)
{
    KtDbObject *object = nullptr;
    if (recordId.isNull() || ktdbOpenKtDbObject(object, recordId, KtDb::kForRead) != Tavo::eOk)
        return KtGePoint3d::kOrigin;
    KtGePoint3d base = KtGePoint3d::kOrigin;
    if (const auto *record = KtDbBlockTableRecord::cast(object))
        base = record->origin();
    (void)object->close();
    return base;
}
} // namespace

Tavo::ErrorStatus KtDbBlkRefObjectContextDataImp::copyFrom(const KtRxObject *other)
{
    if (other && other->isA() == facade()->isA())
        return KtDbImpObject::copyFrom(other);
    // Only the block reference itself: derived kinds keep their own placements.
    if (other && other->isA() == KtDbBlockReference::desc()) {
        const auto *imp = static_cast<const KtDbBlockReferenceImp *>(
                KtDbSystemInternals::getImpObject(static_cast<const KtDbObject *>(
                        static_cast<const KtDbBlockReference *>(other))));
        if (!imp)
            return Tavo::eNullObjectPointer;
        (void)assertWriteEnabled(false, true);
        // Taken in the entity's coordinate system, because blockTransform converts a context's
        // position to world when it reads it.
        m_position = imp->ocsPosition();
        m_rotation = imp->rotation();
        m_scale = imp->scaleFactors();
    }
    // A null or unrelated source changes nothing and still counts as success.
    return Tavo::eOk;
}

KtGeMatrix3d KtDbBlockReferenceImp::blockTransform(const KtDbBlkRefObjectContextData *context) const
{
    if (!context)
        return blockTransform();
    assertReadEnabled();
    KtGePoint3d position = context->positionInEcs();
    position.transformBy(KtGeMatrix3d::planeToWorld(normal()));
    return composeTransform(position, context->scaleFactors(), context->rotation());
}

void KtDbBlockReferenceImp::transformAnnotationData(const KtGeMatrix3d &xform)
{
    KtDbObject *object = facade();
    const auto *extension =
            KtDbObjectContextPE::cast(object->queryX(KtDbObjectContextInterface::desc()));
    if (!extension)
        return;
    KtArray<KtDbObjectContextData *> data;
    if (extension->getContextDataList(object, kRefContextAnnotationScales, data) != Tavo::eOk)
        return;
    const KtGePoint3d base = refContextBasePoint(blockTableRecord());
    // Cancels the base point shift in the block transform. With base (2,0,0) and an unscaled,
    // unrotated insertion at (10,0,0), the origin goes to (2,0,0) and then to (10,0,0), so the
    // split yields the insertion point and not (8,0,0).
    const KtGeMatrix3d unshift = KtGeMatrix3d::translation(base.asVector());
    for (int i = 0; i < data.length(); ++i) {
        auto *context = KtDbBlkRefObjectContextData::cast(data[i]);
        if (!context)
            continue;
        KtGePoint3d position;
        KtGeScale3d scale;
        double rotation = 0.0;
        KtGeVector3d contextNormal;
        // blockTransform reads the reference's current normal, so this must run while that is
        // still the normal from before xform.
        decompTransform(xform * blockTransform(context) * unshift, position, scale, rotation,
                        contextNormal);
        // Expressed relative to the new normal, which is not stored in the context; the position
        // reads back correctly once the reference itself has that normal.
        position.transformBy(KtGeMatrix3d::worldToPlane(contextNormal));
        context->setPositionInEcs(position);
        context->setRotation(rotation);
        context->setScaleFactors(scale);
    }
}
