// Block reference drawing: the block's entities under the block transform, then the attributes.

#include "KtDbBlockDrawScope.h"
#include "KtDbBlockReferenceImp.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbImpBlockTableRecord.h"
#include "KtDbImpText.h"
#include "KtDbObjectIterator.h"
#include "KtDbSystemInternals.h"
#include "KtGiCommonDraw.h"
#include "KtGiGeometry.h"
#include "KtGiTypes.h"
#include "KtGiViewportDraw.h"
#include "KtGiViewportGeometry.h"
#include "KtGiWorldDraw.h"
#include "KtGiWorldGeometry.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {
/// Whether an external reference whose file is missing shows its placeholder text: on screen
/// and for extents, but neither when exploded nor in proxy graphics.
bool blockRefDrawsXrefPlaceholder(KtGiRegenType type)
{
    return (type >= kKtGiStandardDisplay && type < kKtGiForExplode) || type == kKtGiForExtents;
}
} // namespace

bool KtDbBlockReferenceImp::worldDraw(KtGiWorldDraw *worldDraw)
{
    if (worldDraw->regenType() <= kKtGiSaveWorldDrawForProxy && isAnnotative())
        return false;
    (void)draw(worldDraw, worldDraw->geometry(), nullptr);
    return true;
}

void KtDbBlockReferenceImp::viewportDraw(KtGiViewportDraw *viewportDraw)
{
    (void)draw(viewportDraw, viewportDraw->geometry(), facade());
}

Tavo::ErrorStatus KtDbBlockReferenceImp::draw(KtGiCommonDraw *draw, KtGiGeometry &geometry,
                                              const KtDbObject *context)
{
    assertReadEnabled();
    KtDbObject *object = nullptr;
    const Tavo::ErrorStatus es = ktdbOpenKtDbObject(object, m_blockRecordId, KtDb::kForRead);
    if (es != Tavo::eOk)
        return es;
    auto *record = KtDbBlockTableRecord::cast(object);
    KtDbBlockDrawScope scope(geometry, object);
    // A block that (directly or through others) holds a reference to itself would otherwise
    // recurse until the stack runs out when the drawing has not been audited.
    std::vector<KtDbObjectId> &drawPath = nestedRecordPath(NestedWalk::kDraw);
    if (!record || KtDbBlockDrawPathEntry::holds(drawPath, m_blockRecordId))
        return scope.close();
    if (context) {
        KtDbAnnotScaleObjectContextData *data = nullptr;
        if (!KtdbGetContextDataAndScale(draw, context, data, nullptr, false))
            return scope.close();
    }
    auto *recordImp =
            static_cast<KtDbImpBlockTableRecord *>(KtDbSystemInternals::getImpObject(record));
    (void)recordImp->verifyBlock(record);

    const KtDb::XrefStatus xref = record->xrefStatus();
    geometry.pushModelTransform(blockTransform());
    if (xref == KtDb::kXrefNone || xref == KtDb::kXrefResolved)
        scope.m_clipPushed = applyClipBoundary(draw, geometry);
    if (xref <= KtDb::kXrefUnreferenced) {
        const KtDbBlockDrawPathEntry entry(drawPath, m_blockRecordId);
        (void)geometry.draw(record);
    } else if (blockRefDrawsXrefPlaceholder(draw->regenType()) && database()) {
        drawXrefPlaceholder(geometry, record);
    }
    geometry.popModelTransform();
    if (draw->regenType() == kKtGiForExplode)
        return scope.close();

    // Most references hold no attributes: neither an iterator nor an empty chain is made.
    if (holdsNoAttributes())
        return scope.close();
    // Attributes are held in world coordinates.
    geometry.pushModelTransform(KtGeMatrix3d::kIdentity);
    std::unique_ptr<KtDbObjectIterator> it(attributeIterator());
    if (it) {
        it->start();
        if (!context && !it->done())
            static_cast<KtGiWorldGeometry &>(geometry).startAttributesSegment();
        (void)drawAttributes(draw, geometry, *it);
    }
    geometry.popModelTransform();
    return scope.close();
}

bool KtDbBlockReferenceImp::drawAttributes(KtGiCommonDraw *draw, KtGiGeometry &geometry,
                                           KtDbObjectIterator &it) const
{
    const bool resident = !objectId().isNull();
    for (; !it.done(); it.step()) {
        if (draw->regenAbort())
            return false;
        if (!resident) {
            if (KtDbEntity *attribute = it.entity())
                (void)geometry.draw(attribute);
            continue;
        }
        KtDbObject *attribute = nullptr;
        if (ktdbOpenKtDbObject(attribute, it.objectId(), KtDb::kForRead) != Tavo::eOk)
            continue;
        (void)geometry.draw(attribute);
        (void)attribute->close();
    }
    return true;
}
