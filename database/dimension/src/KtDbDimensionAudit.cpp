// The dimension's audit of its own values, its explode into plain entities, its intersections
// with other entities and the fix-up of a copy's block.

#include "KtDbAuditInfo.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbCurve.h"
#include "KtDbDatabase.h"
#include "KtDbDimStyleTableRecord.h"
#include "KtDbDimStyleTableRecordImp.h"
#include "KtDbDimension.h"
#include "KtDbDimensionImp.h"
#include "KtDbEntityImp.h"
#include "KtDbIdMapping.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbSymbolUtilities.h"
#include "KtDbTextStyleTableRecord.h"
#include "KtGiWorldDrawImplForExplode.h"

#include <cmath>
#include <cstdint>
#include <cwchar>
#include <memory>

namespace {

// Angles beyond this are no angles a dimension was ever given but damage.
constexpr double kDimAuditHugeAngle = 1e10;

/// The low 32 bits of a graphics marker, which is what the block's curves know.
std::intptr_t dimAuditLowMarker(std::intptr_t marker)
{
    // A marker of 0x100000005 gives 5, and on a 64-bit build 0xFFFFFFFF gives -1, because the
    // 32-bit value is widened again with its sign.
    return static_cast<std::intptr_t>(static_cast<std::int32_t>(marker));
}

/// Walks the block's entities that are not erased; a failed open of the block, the iterator or
/// an entity ends the walk with its status. visit gets each curve opened for read.
template <class Visit>
Tavo::ErrorStatus dimAuditEachBlockCurve(const KtDbObjectId &blockId, Visit visit)
{
    KtDbBlockTableRecord *block = nullptr;
    Tavo::ErrorStatus es = ktdbOpenObjectAs(blockId, block, KtDb::kForRead);
    if (es != Tavo::eOk)
        return es;
    KtDbBlockTableRecordIterator *raw = nullptr;
    // The block is needed only to make the iterator and is closed at once, so it is not held open
    // while visit works on the curves.
    es = block->newIterator(raw, true, true);
    (void)block->close();
    if (es != Tavo::eOk)
        return es;
    std::unique_ptr<KtDbBlockTableRecordIterator> iterator(raw);
    for (; !iterator->done(); iterator->step(true, true)) {
        KtDbEntity *entity = nullptr;
        es = iterator->getEntity(entity, KtDb::kForRead, false);
        // No entity is open here, so nothing needs closing. What visit gathered from earlier
        // curves stays with the caller.
        if (es != Tavo::eOk)
            return es;
        if (const KtDbCurve *curve = KtDbCurve::cast(entity))
            visit(curve);
        (void)entity->close();
    }
    return Tavo::eOk;
}

} // namespace

// Reports each bad value through auditInfo and repairs it only when auditInfo asks for fixing.
// found counts the reports, fixed the repairs that took effect, and the two together decide the
// status. An unrecoverable result of the base audit ends the work before the dimension's own
// values are looked at.
Tavo::ErrorStatus KtDbDimensionImp::audit(KtDbAuditInfo *auditInfo)
{
    const Tavo::ErrorStatus base = KtDbDimObjBaseImp<KtDbEntityImp, KtDbEntity>::audit(auditInfo);
    if (base == Tavo::eUnrecoverableErrors || auditInfo == nullptr)
        return base;
    KtDbDimension *dim = dimension();
    const bool fixing = auditInfo->fixErrors();
    int found = 0;
    int fixed = 0;

    struct HugeAngle
    {
        double *value;
        const wchar_t *format;
    };

    const HugeAngle angles[] = {{&m_overallRotation, L"Dimension block rotation (%g)"},
                                {&m_obliqueAngle, L"Dimension oblique angle (%g)"},
                                {&m_textRotation, L"Dimension text rotation (%g)"}};
    for (const HugeAngle &angle : angles) {
        // Only the size counts: -2e10 is reported, while 1e10 itself passes.
        if (!(std::fabs(*angle.value) > kDimAuditHugeAngle))
            continue;
        // The longest text fits: 26 characters before the number, at most 13 for a %g value such
        // as -1.79769e+308, and the closing bracket make 40.
        wchar_t text[96];
        (void)std::swprintf(text, sizeof text / sizeof text[0], angle.format, *angle.value);
        auditInfo->printError(dim, text, L"Invalid", L"Set to 0");
        ++found;
        if (fixing) {
            const KtDbAuditRepairAccess access(dim);
            // A dimension that cannot be written keeps its angle, and the error then counts in
            // found alone.
            if (access.writable()) {
                (void)assertWriteEnabled(true, true);
                *angle.value = 0.0;
                ++fixed;
            }
        }
    }

    // The text style is checked as the dimension uses it: its style with its own overrides.
    auto *record = new KtDbDimStyleTableRecord;
    // temporary owns the record; the plain pointer serves the calls below and must not be used
    // after the reset.
    std::unique_ptr<KtDbDimStyleTableRecord> temporary(record);
    (void)KtDbDimStyleTableRecordImp::setDimstyleDataImpl(m_dimStyleId, dim, record);
    const KtDbObjectId textStyleId = record->dimtxsty();
    bool textStyleValid = false;
    if (!textStyleId.isNull()) {
        KtDbTextStyleTableRecord *textStyle = nullptr;
        // An id that is set but does not open as a text style record counts as invalid, just as a
        // null one does.
        if (ktdbOpenObjectAs(textStyleId, textStyle, KtDb::kForRead) == Tavo::eOk) {
            (void)textStyle->close();
            textStyleValid = true;
        }
    }
    if (!textStyleValid) {
        auditInfo->printError(dim,
                              textStyleId.isNull() ? L"Dimension text style Id is Null"
                                                   : L"Dimension TextStyleTableRecord",
                              L"Invalid", L"Set to Default");
        ++found;
        const KtDbSymbolUtilities::Services *symbols = ktdbGetSymbolSvc();
        KtDbDatabase *db = database();
        const KtDbObjectId standard = symbols != nullptr && db != nullptr
                                              ? symbols->textStyleStandardId(db)
                                              : KtDbObjectId();
        // The default goes into the temporary record first, and the dimension then takes its data
        // from that record; the dimension style is not opened for write here. Without a database,
        // a symbol service or a standard style the error is reported but stays unfixed.
        if (fixing && !standard.isNull() && record->setDimtxsty(standard) == Tavo::eOk) {
            const KtDbAuditRepairAccess access(dim);
            if (access.writable() && dim->setDimstyleData(record) == Tavo::eOk)
                ++fixed;
        }
    }
    temporary.reset();

    if (found == 0)
        return base;
    auditInfo->errorsFound(found);
    if (!fixing)
        return Tavo::eLeftErrorsUnfixed;
    // Three errors found and two fixed give eLeftErrorsUnfixed. Three of three give it too when
    // the base status does not rank below that value.
    auditInfo->errorsFixed(fixed);
    // A fix that could not be applied leaves its error standing.
    return fixed == found && base < Tavo::eLeftErrorsUnfixed ? Tavo::eFixedAllErrors
                                                             : Tavo::eLeftErrorsUnfixed;
}

Tavo::ErrorStatus KtDbDimensionImp::explode(KtArray<KtRxObject *> &entitySet) const
{
    assertReadEnabled();
    if (isConstraintDynamic())
        return Tavo::eCannotExplodeEntity;
    KtGiWorldDrawImplForExplodeDimension vectoriser;
    // The pieces are gathered apart so that a failure leaves entitySet as it was. On success they
    // go behind whatever the caller already had there, and this method no longer deletes them.
    KtArray<KtRxObject *> pieces;
    const Tavo::ErrorStatus es =
            vectoriser.explode(static_cast<const KtDbEntity *>(facade()), pieces);
    if (es != Tavo::eOk) {
        for (int i = 0; i < pieces.length(); ++i)
            delete pieces[i];
        return es;
    }
    for (int i = 0; i < pieces.length(); ++i)
        entitySet.append(pieces[i]);
    return Tavo::eOk;
}

// The curves of the block stand for the dimension, and the unnamed arguments are not used. Without
// a block the result is eOk with no point added. The status of a single curve's intersection is
// dropped, so one that fails does not stop the others.
Tavo::ErrorStatus KtDbDimensionImp::intersectWith(const KtDbEntity *, const KtDbEntity *other,
                                                  KtDb::Intersect intType, int, int,
                                                  KtArray<KtGePoint3d> &points,
                                                  std::intptr_t thisGsMarker,
                                                  std::intptr_t otherGsMarker) const
{
    assertReadEnabled();
    if (m_dimBlockId.isNull())
        return Tavo::eOk;
    return dimAuditEachBlockCurve(m_dimBlockId, [&](const KtDbCurve *curve) {
        (void)curve->intersectWith(other, intType, points, dimAuditLowMarker(thisGsMarker),
                                   dimAuditLowMarker(otherGsMarker));
    });
}

// Works as the overload above but hands projPlane on to each curve; the trailing bool is not used
// either.
Tavo::ErrorStatus KtDbDimensionImp::intersectWith(const KtDbEntity *, const KtDbEntity *other,
                                                  KtDb::Intersect intType, int, int,
                                                  const KtGePlane &projPlane,
                                                  KtArray<KtGePoint3d> &points,
                                                  std::intptr_t thisGsMarker,
                                                  std::intptr_t otherGsMarker, bool) const
{
    assertReadEnabled();
    if (m_dimBlockId.isNull())
        return Tavo::eOk;
    return dimAuditEachBlockCurve(m_dimBlockId, [&](const KtDbCurve *curve) {
        (void)curve->intersectWith(other, intType, projPlane, points,
                                   dimAuditLowMarker(thisGsMarker),
                                   dimAuditLowMarker(otherGsMarker));
    });
}

Tavo::ErrorStatus KtDbDimensionImp::appendToOwner(KtDbIdPair &pair, KtDbObject *owner,
                                                  KtDbIdMapping &idMap)
{
    const Tavo::ErrorStatus es =
            KtDbDimObjBaseImp<KtDbEntityImp, KtDbEntity>::appendToOwner(pair, owner, idMap);
    if (es != Tavo::eOk)
        return es;
    KtDbDimension *source = nullptr;
    // The base has already appended the copy, so a source that does not open is no failure; the
    // copy keeps the flags it has.
    if (ktdbOpenObjectAs(pair.key(), source, KtDb::kForRead) != Tavo::eOk)
        return Tavo::eOk;
    if (idMap.deepCloneContext() == KtDb::kDcObjects) {
        KtDbIdPair blockPair(source->dimBlockId(), KtDbObjectId(), false);
        // Asks the mapping what became of the source's block. If it was cloned too, the copy takes
        // over the source's single-reference flag, and a rebuild is requested only where that flag
        // is false.
        if (idMap.compute(blockPair) && blockPair.isCloned()) {
            m_singleReferencedBlock = of(source)->singleReferencedBlock();
            if (!m_singleReferencedBlock)
                recordGraphicsModified(true);
        } else {
            // The block stays its source's: the copy builds its own at its next close.
            m_singleReferencedBlock = false;
            recordGraphicsModified(true);
        }
    }
    (void)source->close();
    return Tavo::eOk;
}
