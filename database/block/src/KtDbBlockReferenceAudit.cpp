// Block references checked and shown: the audit of scale and record, the LIST lines, the class id
// and copying.

#include "KtDbAuditInfo.h"
#include "KtDbBlockReference.h"
#include "KtDbBlockReferenceImp.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbFunctions.h"
#include "KtDbGuid.h"
#include "KtDbImpBlockTableRecord.h"
#include "KtDbListOutput.h"
#include "KtDbSystemInternals.h"
#include "KtDbText.h"
#include "KtRxClass.h"

namespace {
// Audits a block reference and repairs its link to the block record it inserts. The audit runs the
// inherited checks, then the scale, then the record, which it finds live, erased or missing; an
// erased record is brought back and a missing one is replaced by a generated block. Only then does
// it register the reference with the record, since a replacement changes m_blockRecordId. Listing
// and the class id open the same record through the same helper and close it again before they
// return.
constexpr _GUID kRefAuditXrefClassId = {
        0x96AA9FF3, 0x5329, 0x4ADD, {0xBE, 0x47, 0x96, 0xCF, 0xAD, 0xD1, 0x80, 0x6A}};
constexpr _GUID kRefAuditBlockRefClassId = {
        0x316670B5, 0xAAC0, 0x4C4A, {0x9C, 0xCB, 0xF1, 0x4F, 0x9B, 0xDD, 0x9F, 0x31}};

// Severity is the numeric value of the status: the larger one wins, and on a tie a is kept. A
// later check can thus raise an earlier result but not lower it.
Tavo::ErrorStatus refAuditWorse(Tavo::ErrorStatus a, Tavo::ErrorStatus b)
{
    return static_cast<int>(b) > static_cast<int>(a) ? b : a;
}

/// Opens id as a block table record; the open's status, eNotThatKindOfClass for another class.
Tavo::ErrorStatus refAuditOpenRecord(KtDbBlockTableRecord *&record, KtDbObjectId id,
                                     KtDb::OpenMode mode, bool openErased)
{
    record = nullptr;
    KtDbObject *object = nullptr;
    const Tavo::ErrorStatus es = ktdbOpenKtDbObject(object, id, mode, openErased);
    if (es != Tavo::eOk)
        return es;
    // A record handed back is open and the caller must close it; an object of another class is
    // closed here and record stays null.
    record = KtDbBlockTableRecord::cast(object);
    if (record)
        return Tavo::eOk;
    (void)object->close();
    return Tavo::eNotThatKindOfClass;
}
} // namespace

Tavo::ErrorStatus KtDbBlockReferenceImp::audit(KtDbAuditInfo *auditInfo)
{
    // The entity and the attribute chain; attributes keep their own layer, linetype and colour.
    Tavo::ErrorStatus result = Base::audit(auditInfo);
    if (result == Tavo::eUnrecoverableErrors || !auditInfo)
        return result;
    const bool fix = auditInfo->fixErrors();
    if (fixScale(auditInfo))
        result = refAuditWorse(result, fix ? Tavo::eFixedAllErrors : Tavo::eLeftErrorsUnfixed);

    // Tracks the record error alone. A scale error is already merged into result, so the
    // errorsFound and errorsFixed calls at the end do not count it.
    bool reported = false;
    KtDbBlockTableRecord *record = nullptr;
    if (refAuditOpenRecord(record, m_blockRecordId, KtDb::kForRead, false) == Tavo::eOk) {
        (void)record->close();
    } else if (refAuditOpenRecord(record, m_blockRecordId, KtDb::kForRead, true) == Tavo::eOk) {
        // Opened for read even when fixing, so a check-only audit reports without changing the
        // record; the upgrade to write comes just before the unerase.
        reported = true;
        const KtString value = ktdbFormatErrMessage(L"BlockTableRecord %ls is erased",
                                                    ktdbGetObjectHName(record).kwszPtr());
        auditInfo->printError(facade(), value.kwszPtr(), L"Invalid", L"UnErased");
        if (fix && record->upgradeOpen() == Tavo::eOk)
            (void)record->erase(false);
        (void)record->close();
    } else {
        // Also reached for an id that opens as an object of another class, which the helper
        // refuses.
        reported = true;
        const KtString value = ktdbFormatErrMessage(L"BlockTableRecord %ls",
                                                    ktdbGetObjectHNameI(m_blockRecordId).kwszPtr());
        auditInfo->printError(facade(), value.kwszPtr(), L"Invalid", L"Created");
        if (fix)
            replaceMissingRecord();
    }

    const KtDbObjectId self = objectId();
    if (fix && !self.isNull() && assertWriteEnabled(true, true) == Tavo::eOk) {
        // Taken off first, so that a reference already on the record's list does not get a second
        // entry. By now m_blockRecordId may name the replacement.
        KtDbImpBlockTableRecord::removeReferenceId(m_blockRecordId, self);
        if (refAuditOpenRecord(record, m_blockRecordId, KtDb::kForWrite, false) == Tavo::eOk) {
            m_inRecordList = KtDbImpBlockTableRecord::addReferenceId(record, self);
            (void)record->close();
        }
    }
    if (!reported)
        return result;
    auditInfo->errorsFound(1);
    if (!fix)
        return refAuditWorse(result, Tavo::eLeftErrorsUnfixed);
    auditInfo->errorsFixed(1);
    return refAuditWorse(result, Tavo::eFixedAllErrors);
}

void KtDbBlockReferenceImp::replaceMissingRecord()
{
    KtDbDatabase *db = database();
    KtDbBlockTable *table = nullptr;
    if (!db || db->getBlockTable(table, KtDb::kForWrite) != Tavo::eOk || !table)
        return;
    // The name derives from the lost id, so references that shared one lost record come to share
    // one replacement: the first creates it, the next finds it under the same name and only takes
    // its id.
    const KtString name = ktdbAuditGenName(m_blockRecordId);
    KtDbObjectId existing;
    if (table->getAt(name.kwszPtr(), existing) == Tavo::eOk && !existing.isNull()) {
        if (assertWriteEnabled(true, true) == Tavo::eOk)
            m_blockRecordId = existing;
        (void)table->close();
        return;
    }
    auto *record = new KtDbBlockTableRecord;
    (void)record->setName(name.kwszPtr());
    KtDbObjectId created;
    if (table->add(created, record) != Tavo::eOk) {
        // Not in the database yet, so it is still owned here and must be deleted; after a
        // successful add it is closed instead. The text below follows the same rule.
        delete record;
        (void)table->close();
        return;
    }
    auto *text = new KtDbText;
    (void)text->setTextString(name.kwszPtr());
    KtDbObjectId textId;
    if (record->appendKtDbEntity(textId, text) == Tavo::eOk)
        (void)text->close();
    else
        delete text;
    (void)record->close();
    (void)table->close();
    // Set last, so that a failure to open or extend the table leaves the old id in place.
    if (assertWriteEnabled(true, true) == Tavo::eOk)
        m_blockRecordId = created;
}

void KtDbBlockReferenceImp::list() const
{
    assertReadEnabled();
    KtDbEntityImp::list();
    KtDbBlockTableRecord *record = nullptr;
    if (refAuditOpenRecord(record, m_blockRecordId, KtDb::kForRead, false) == Tavo::eOk) {
        KtString name;
        (void)record->getName(name);
        (void)record->close();
        list_printfStr(name.kwszPtr(), 11441);
    } else {
        list_printfStr(11448, 11447);
    }
    list_printfPoint3d(m_position, 11442);
    list_printfReal(m_scale.sx, 11443);
    list_printfReal(m_scale.sy, 11444);
    list_printfReal(m_scale.sz, 11445);
    list_printfAngle(m_rotation, 11446);
}

Tavo::ErrorStatus KtDbBlockReferenceImp::getClassID(_GUID *classId) const
{
    KtDbBlockTableRecord *record = nullptr;
    const Tavo::ErrorStatus es = refAuditOpenRecord(record, m_blockRecordId, KtDb::kForRead, false);
    if (es != Tavo::eOk) {
        // Cleared on failure so that the caller does not read a stale id. A null classId is
        // accepted, and then only the status is returned.
        if (classId)
            *classId = _GUID{};
        return es;
    }
    const bool xref = record->isFromExternalReference() || record->isFromOverlayReference();
    (void)record->close();
    if (classId)
        *classId = xref ? kRefAuditXrefClassId : kRefAuditBlockRefClassId;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbBlockReferenceImp::copyFrom(const KtRxObject *other)
{
    const Tavo::ErrorStatus es = Base::copyFrom(other);
    if (es != Tavo::eOk)
        return es;
    return copyContainerDataFrom(other);
}

Tavo::ErrorStatus KtDbBlockReference::getClassID(GUID *classId) const
{
    return static_cast<const KtDbBlockReferenceImp *>(KtDbSystemInternals::getImpObject(this))
            ->getClassID(classId);
}
