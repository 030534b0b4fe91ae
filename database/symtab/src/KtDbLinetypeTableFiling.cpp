// The linetype table: DWG fields of the slots, their partial undo, and the audit that repairs
// them and keeps "Continuous" first.

#include "KtDbAuditInfo.h"
#include "KtDbDatabase.h"
#include "KtDbDwgFiler.h"
#include "KtDbFunctions.h"
#include "KtDbImpDatabase.h"
#include "KtDbLinetypeTable.h"
#include "KtDbLinetypeTableImp.h"
#include "KtDbLinetypeTableRecord.h"
#include "KtDbSymbolUtilities.h"
#include "KtDbSystemInternals.h"
#include "KtRxClass.h"
#include "KtString.h"

// ---- DWG ------------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbLinetypeTableImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    assertReadEnabled();
    // The slots are passed ByBlock first, then ByLayer. dwgInFields passes them in the same order,
    // so the two calls have to change together.
    return dwgOutFieldsWithSlots(filer, m_byBlock, m_byLayer);
}

Tavo::ErrorStatus KtDbLinetypeTableImp::dwgInFields(KtDbDwgFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    return dwgInFieldsWithSlots(filer, m_byBlock, m_byLayer);
}

// ---- Partial undo of the slots --------------------------------------------------------------

void KtDbLinetypeTableImp::_recordBLIdModify(bool byLayer)
{
    // The undo entry carries this class's descriptor, a code naming the slot, and the id that slot
    // holds at the time of the call. applyPartialUndo uses the same descriptor and the same two
    // codes to put it back.
    recordSlotModify(KtDbLinetypeTable::desc(), byLayer ? kUndoByLayerSlot : kUndoByBlockSlot,
                     byLayer ? m_byLayer : m_byBlock);
}

Tavo::ErrorStatus KtDbLinetypeTableImp::applyPartialUndo(KtDbDwgFiler *undoFiler,
                                                         KtRxClass *classObj)
{
    // Entries tagged with another class were not written by _recordBLIdModify, so the base table
    // has to read them.
    if (classObj != KtDbLinetypeTable::desc())
        return KtDbSymbolTableImp::applyPartialUndo(undoFiler, classObj);
    return applySlotUndo(undoFiler, classObj, kUndoByBlockSlot, kUndoByLayerSlot, m_byBlock,
                         m_byLayer);
}

// ---- Audit ----------------------------------------------------------------------------------

bool KtDbLinetypeTableImp::beginAuditChange(bool &wasWriteEnabled)
{
    // The earlier state goes back to the caller, who hands it to endAuditChange. False means the
    // table could not be upgraded: the caller then makes no change and does not call
    // endAuditChange.
    wasWriteEnabled = isWriteEnabled();
    if (wasWriteEnabled)
        return true;
    return facade()->upgradeOpen() == Tavo::eOk;
}

// Undoes only an upgrade that beginAuditChange made. A table that was already open for write stays
// so for whoever opened it.
void KtDbLinetypeTableImp::endAuditChange(bool wasWriteEnabled)
{
    if (!wasWriteEnabled)
        (void)facade()->downgradeOpen();
}

// Checks that one slot holds a record of its reserved name. It does not refill the slot: it clears
// a wrong one and leaves ids for audit to use in the two candidates. Both errors and removals are
// running totals over the two calls, so they are added to and not reset.
void KtDbLinetypeTableImp::auditSlot(KtDbAuditInfo *auditInfo, bool byLayer,
                                     KtDbObjectId &byBlockCandidate, KtDbObjectId &byLayerCandidate,
                                     int &errors, int &removals)
{
    const KtDbSymbolUtilities::Services *services = ktdbGetSymbolSvc();
    const wchar_t *ownName =
            byLayer ? services->linetypeByLayerName() : services->linetypeByBlockName();
    const wchar_t *otherName =
            byLayer ? services->linetypeByBlockName() : services->linetypeByLayerName();
    KtDbObjectId &slot = byLayer ? m_byLayer : m_byBlock;
    KtDbObjectId &ownCandidate = byLayer ? byLayerCandidate : byBlockCandidate;
    KtDbObjectId &otherCandidate = byLayer ? byBlockCandidate : byLayerCandidate;
    KtDbObject *table = facade();

    KtDbObject *object = nullptr;
    // An empty slot, or one whose record cannot be opened, is not reported here. The fixing pass
    // in audit fills slots that are not valid.
    if (slot.isNull() || ktdbOpenKtDbObject(object, slot, KtDb::kForRead, false) != Tavo::eOk)
        return;
    KtDbLinetypeTableRecord *record = KtDbLinetypeTableRecord::cast(object);
    KtString name;
    if (record != nullptr)
        (void)record->getName(name);
    // The comparison ignores case, so a record named "BYLAYER" is accepted in the ByLayer slot.
    if (record == nullptr || name.compareNoCase(ownName) == 0) {
        (void)object->close();
        return;
    }

    const KtString value =
            byLayer ? ktdbFormatErrMessage(L"Linetype ByLayer has invalid name %ls", name.kwszPtr())
                    : ktdbFormatErrMessage(L"Linetype ByBlock has invalid name \"%ls\"",
                                           name.kwszPtr());
    auditInfo->printError(table, value.kwszPtr(), ownName, ownName);
    ++errors;

    // A record with the slot's own name may sit in the ordinary list. It becomes the candidate for
    // this slot, and removals tells audit to take one more entry out of that list.
    KtDbObjectId ordinary;
    if (KtDbSymbolTableImp::_getAt(ownName, ordinary, false) == Tavo::eOk) {
        ownCandidate = ordinary;
        const KtString placed = ktdbFormatErrMessage(L"Linetype %ls placed in ordinary list",
                                                     byLayer ? L"ByLayer" : L"ByBlock");
        auditInfo->printError(table, placed.kwszPtr(), L"Invalid", L"Removed");
        ++errors;
        ++removals;
    }

    if (auditInfo->fixErrors()) {
        bool wasWriteEnabled = false;
        if (beginAuditChange(wasWriteEnabled)) {
            // The id is copied first because slot is a reference to the member that is cleared
            // below.
            const KtDbObjectId recordId = slot;
            // The record carries the other slot's name, so it is kept as that slot's candidate
            // unless one is known already. If the ByBlock and ByLayer records are swapped, the two
            // calls clear both slots and leave each record as the candidate for its proper slot.
            if (name.compareNoCase(otherName) == 0) {
                if (otherCandidate.isNull())
                    otherCandidate = recordId;
                slot = KtDbObjectId();
            } else {
                // Under an unrelated name the record is really an ordinary linetype. It moves to
                // the ordinary list if it has a name that the table does not hold yet, and it
                // needs write access for that, having been opened for read.
                slot = KtDbObjectId();
                if (!name.isEmpty() && !has(name.kwszPtr(), false)
                    && record->upgradeOpen() == Tavo::eOk) {
                    KtDbObjectId added;
                    (void)_add(added, record, true, true);
                }
            }
            endAuditChange(wasWriteEnabled);
        }
    }
    (void)record->close();
}

// Works in a fixed order: base audit, check of both slots, refill of the slots, removal of moved
// records from the ordinary list, then "Continuous". Each step relies on the candidates, counts or
// list order left by the ones before it.
Tavo::ErrorStatus KtDbLinetypeTableImp::audit(KtDbAuditInfo *auditInfo)
{
    Tavo::ErrorStatus result = KtDbSymbolTableImp::audit(auditInfo);
    if (result == Tavo::eUnrecoverableErrors || auditInfo == nullptr)
        return result;
    const bool fixing = auditInfo->fixErrors();
    const KtDbSymbolUtilities::Services *services = ktdbGetSymbolSvc();
    KtDbObject *table = facade();
    KtDbObjectId byBlockCandidate;
    KtDbObjectId byLayerCandidate;
    int errors = 0;
    int removals = 0;

    // Both slots are checked before either is refilled, since the second check can still supply
    // the candidate for the first slot.
    auditSlot(auditInfo, false, byBlockCandidate, byLayerCandidate, errors, removals);
    auditSlot(auditInfo, true, byBlockCandidate, byLayerCandidate, errors, removals);

    if (fixing) {
        bool wasWriteEnabled = false;
        if (beginAuditChange(wasWriteEnabled)) {
            // An empty slot takes its candidate, or a new record of its name.
            for (const bool byLayer : {false, true}) {
                KtDbObjectId &slot = byLayer ? m_byLayer : m_byBlock;
                KtDbObjectId &candidate = byLayer ? byLayerCandidate : byBlockCandidate;
                if (slot.isValid())
                    continue;
                slot = KtDbObjectId();
                if (candidate.isNull()) {
                    // A successful add leaves the new record open and owned by the database, so it
                    // is closed. After a failed add it still belongs to this code and is deleted.
                    auto *record = new KtDbLinetypeTableRecord;
                    (void)record->setName(byLayer ? services->linetypeByLayerName()
                                                  : services->linetypeByBlockName());
                    if (add(candidate, record, true) == Tavo::eOk)
                        (void)record->close();
                    else
                        delete record;
                }
                // If no record could be added, the candidate may still be null. The slot then
                // stays empty and the header is not touched.
                slot = candidate;
                KtDbDatabase *db = database();
                if (db != nullptr && !candidate.isNull()) {
                    // The database header has its own ids for the ByBlock and ByLayer linetypes,
                    // so they are set along with the slot to keep both in agreement.
                    KtDbImpDatabase *dbImp = KtDbSystemInternals::getImpDatabase(db);
                    if (byLayer)
                        (void)dbImp->headerVar().setbyLayerLinetypeId(KtDbHardPointerId(candidate));
                    else
                        (void)dbImp->headerVar().setByBlockLinetypeId(KtDbHardPointerId(candidate));
                }
            }
            // Records the slots took from the ordinary list leave it.
            for (int i = 0; removals > 0 && i < listCount(); ++i) {
                // The loop stops as soon as the counted removals are used up, so the rest of the
                // list is not walked.
                const KtDbObjectId entry = listEntry(i);
                if (entry.isNull() || (entry != byBlockCandidate && entry != byLayerCandidate))
                    continue;
                // The entry leaves the name index and the record list; the list closes up.
                KtString entryName;
                KtDbObject *object = nullptr;
                // Erased records are opened too, because the entry's name is needed to remove it
                // from the index.
                if (ktdbOpenKtDbObject(object, entry, KtDb::kForRead, true) == Tavo::eOk) {
                    if (auto *record = KtDbSymbolTableRecord::cast(object))
                        (void)record->getName(entryName);
                    (void)object->close();
                }
                int removedIndex = -1;
                int removedList = -1;
                // After a removal at or before i the following entries move down by one, so i
                // steps back. With entry 4 removed, the old entry 5 becomes entry 4, and i goes to
                // 3 and then to 4 again.
                if (KtDbSymbolTableImp::_removeAt(entryName.kwszPtr(), removedIndex, removedList)
                            == Tavo::eOk
                    && removedList >= 0 && removedList <= i)
                    --i;
                --removals;
            }
            endAuditChange(wasWriteEnabled);
        }
    }

    const wchar_t *continuous = services->linetypeContinuousName();
    KtDbObjectId continuousId;
    if (KtDbSymbolTableImp::_getAt(continuous, continuousId, false) != Tavo::eOk) {
        const KtString value = ktdbFormatErrMessage(L"Linetype %ls missing", continuous);
        auditInfo->printError(table, value.kwszPtr(), L"Invalid", L"Created");
        ++errors;
        if (fixing) {
            bool wasWriteEnabled = false;
            if (beginAuditChange(wasWriteEnabled)) {
                auto *record = new KtDbLinetypeTableRecord;
                (void)record->setName(continuous);
                KtDbObjectId added;
                if (add(added, record, true) == Tavo::eOk)
                    (void)record->close();
                else
                    delete record;
                endAuditChange(wasWriteEnabled);
            }
        }
    }
    // The lookup is repeated because the record may have just been created above. "Continuous"
    // must be entry 0, and a new record that landed elsewhere is moved there and counted as a
    // second error.
    if (KtDbSymbolTableImp::_getAt(continuous, continuousId, false) == Tavo::eOk
        && listEntry(0) != continuousId) {
        int position = -1;
        (void)getIndexById(position, continuousId);
        const KtString value =
                ktdbFormatErrMessage(L"Linetype Continuous has invalid index %d", position);
        const KtString validation = ktdbFormatErrMessage(L"Not %d", 0);
        const KtString fix = ktdbFormatErrMessage(L"Set to %d", 0);
        auditInfo->printError(table, value.kwszPtr(), validation.kwszPtr(), fix.kwszPtr());
        ++errors;
        if (fixing) {
            bool wasWriteEnabled = false;
            if (beginAuditChange(wasWriteEnabled)) {
                (void)makeRecordFirst(continuousId, 0);
                endAuditChange(wasWriteEnabled);
            }
        }
    }

    if (errors == 0)
        return result;
    auditInfo->errorsFound(errors);
    if (!fixing)
        return Tavo::eLeftErrorsUnfixed;
    auditInfo->errorsFixed(errors);
    // Keeps the base audit's result if it ranks at least as high as eFixedAllErrors, which depends
    // on the order of the enum. A plain eOk is raised to eFixedAllErrors.
    return result >= Tavo::eFixedAllErrors ? result : Tavo::eFixedAllErrors;
}
