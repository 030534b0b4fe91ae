// The audit of a block table record and the replay of its partial undo records.

#include "KtDbAttributeDefinition.h"
#include "KtDbAuditInfo.h"
#include "KtDbBlockBegin.h"
#include "KtDbBlockEnd.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbDwgFiler.h"
#include "KtDbEntity.h"
#include "KtDbFunctions.h"
#include "KtDbImpBlockTableRecord.h"
#include "KtDbSortentsTable.h"
#include "KtDbSystemInternals.h"
#include "KtRxClass.h"

#include <map>

namespace {
/// Runs change with the record open for write, upgrading and downgrading it when it was open
/// for read; a failed upgrade skips the change.
template <class Change> void auditWithWrite(KtDbImpBlockTableRecord *imp, Change change)
{
    // The state the record was found in is kept, so that a record already open for write stays
    // that way and only an upgrade made here is undone at the end.
    const bool wasReadOnly = !imp->isWriteEnabled();
    if (wasReadOnly && imp->facade()->upgradeOpen() != Tavo::eOk)
        return;
    // The change runs only past the upgrade check because the lambdas passed in assign members
    // directly, without an open check of their own.
    change();
    if (wasReadOnly)
        (void)imp->facade()->downgradeOpen();
}
} // namespace

// Runs the base class audit, then checks the framing objects, the description, the entity list,
// the attribute definition flag and the draw-order entry in turn. Each check prints and counts
// what it finds and repairs it only when auditInfo asks for fixes. The status returned is the
// highest one reached, so a later clean check cannot lower an earlier result. Without auditInfo
// only the base class audit takes place.
Tavo::ErrorStatus KtDbImpBlockTableRecord::audit(KtDbAuditInfo *auditInfo)
{
    Tavo::ErrorStatus result = KtDbSymbolTableRecordImp::audit(auditInfo);
    if (result == Tavo::eUnrecoverableErrors || !auditInfo)
        return result;
    const bool fix = auditInfo->fixErrors();
    KtDbObject *self = facade();
    // Counts the findings of this method alone. entityContainer_audit passes its own count to
    // auditInfo, so adding it here would count those errors twice.
    int errors = 0;

    // The framing objects: present, of their exact class, live and owned by this record.
    for (const bool begin : {true, false}) {
        const KtDbObjectId id = begin ? m_blockBeginId : m_blockEndId;
        const KtRxClass *expected = begin ? KtDbBlockBegin::desc() : KtDbBlockEnd::desc();
        KtDbObject *object = nullptr;
        // The last argument lets an erased object be opened too. Without it an erased framing
        // object would look like a missing one and be replaced, where the branch below can simply
        // unerase it.
        const bool opened = !id.isNull() && id != dxfPlaceholderId()
                            && ktdbOpenKtDbObject(object, id, KtDb::kForRead, true) == Tavo::eOk;
        bool recreate = false;
        // The class is compared exactly, so an object of a derived class is rejected as well.
        if (!opened || object->isA() != expected) {
            auditInfo->printError(self, begin ? L"BlockBeginId" : L"BlockEndId", L"Invalid",
                                  L"Created");
            ++errors;
            recreate = true;
        } else if (object->isErased()) {
            auditInfo->printError(self, begin ? L"BlockBeginId is erased" : L"BlockEndId is erased",
                                  L"Invalid", L"UnErased");
            ++errors;
            // The object was opened for read, so it has to be upgraded before its erased state can
            // change, and it goes back to read for the owner check below.
            if (fix && object->upgradeOpen() == Tavo::eOk) {
                (void)object->erase(false);
                (void)object->downgradeOpen();
            }
        }
        if (opened) {
            // This check also runs on an object that already failed above. An object of the wrong
            // class with a foreign owner counts as 2 errors, yet it is replaced once, because
            // recreate is only a flag.
            if (object->ownerId() != objectId()) {
                const KtString message = ktdbFormatErrMessage(
                        begin ? L"BlockBegin OwnerId %ls" : L"BlockEnd OwnerId %ls",
                        ktdbGetObjectHNameI(object->ownerId()).kwszPtr());
                auditInfo->printError(self, message.kwszPtr(), L"Invalid", L"Created");
                ++errors;
                recreate = true;
            }
            (void)object->close();
        }
        // A new object has to be added to a database, so for a record without one the finding is
        // reported and nothing is created.
        if (recreate && fix && database()) {
            auditWithWrite(this, [&] {
                // A new framing object replaces the bad one; the bad one is left as it is.
                KtDbEntity *marker = nullptr;
                if (begin)
                    marker = new KtDbBlockBegin;
                else
                    marker = new KtDbBlockEnd;
                // The owner is what the check above compares with objectId(); a marker left
                // without it would be reported and replaced again by the next audit.
                marker->setOwnerId(objectId());
                KtDbObjectId newId;
                // Until the database accepts the marker it belongs to this code, so a refusal
                // deletes it and the member keeps its former id. After success the marker is
                // closed and no longer deleted here.
                if (database()->addKtDbObject(newId, marker) != Tavo::eOk) {
                    delete marker;
                    return;
                }
                (begin ? m_blockBeginId : m_blockEndId) = newId;
                (void)marker->close();
            });
        }
    }

    // The description holds no line break.
    KtString cleaned;
    // A true result means that the text has to be replaced; cleaned then holds the replacement,
    // which is both printed and, when fixing, stored.
    if (commentsWithoutLineBreaks(m_comments, cleaned)) {
        auditInfo->printError(self, L"Character(s) in record comment", L"Invalid",
                              cleaned.kwszPtr());
        ++errors;
        if (fix)
            auditWithWrite(this, [&] { m_comments = cleaned; });
    }

    // The list is audited before the flag check, so entries cleared here no longer count when the
    // scan below looks for attribute definitions.
    const Tavo::ErrorStatus listResult = entityContainer_audit(auditInfo);
    if (listResult == Tavo::eUnrecoverableErrors)
        return listResult;
    // Statuses are compared by their numeric order, here and at the end of the method, so the
    // order of these enumerators matters.
    if (listResult > result)
        result = listResult;

    // The has-attribute-definitions flag agrees with the entities.
    bool hasAttributeDefinitions = false;
    // The scan opens entities by id, which works only once the list holds ids and no longer entity
    // pointers.
    if (m_entitiesResident && m_pEntityList) {
        KtDbStubContainerIterator it(m_pEntityList, true, true);
        // One attribute definition settles the question, so the walk ends at the first. Erased
        // entities are skipped and do not justify the flag.
        for (it.start(false, true); !it.done() && !hasAttributeDefinitions; it.step(false, true)) {
            KtDbObject *object = nullptr;
            if (ktdbOpenKtDbObject(object, it.objectId(), KtDb::kForRead, false) != Tavo::eOk)
                continue;
            hasAttributeDefinitions = object->isA() == KtDbAttributeDefinition::desc();
            (void)object->close();
        }
    }
    const bool flagged = hasRecordFlag(kHasAttributeDefinitions);
    // The flag is flipped, not set to a given value, so this may be called only when the flag is
    // known to be wrong. Both callers below have checked that. The exclusive or leaves the other
    // flag bits as they are.
    const auto toggleFlag = [&] {
        auditWithWrite(this, [&] {
            (void)setFlags(static_cast<std::uint16_t>(flags() ^ kHasAttributeDefinitions));
        });
    };
    // For a record with a layout the flag has to be off whatever its entities are, so the result
    // of the scan matters only in the other branch.
    if (!m_layoutId.isNull()) {
        if (flagged) {
            auditInfo->printError(
                    self, L"Layout BlockTableRecord has alerted hasAttributeDefinitions flag",
                    L"Set to False", L"Set to False");
            ++errors;
            if (fix)
                toggleFlag();
        }
    } else if (flagged != hasAttributeDefinitions) {
        auditInfo->printError(self,
                              flagged ? L"hasAttributeDefinitions flag is true, but record has no "
                                        L"AttributeDefinitions"
                                      : L"hasAttributeDefinitions flag is false, but record has "
                                        L"AttributeDefinitions",
                              L"Disparity", flagged ? L"Set to False" : L"Set to True");
        ++errors;
        if (fix)
            toggleFlag();
    }

    // The draw-order entry of the extension dictionary holds a draw-order table.
    KtDbObject *dictionaryObject = nullptr;
    const KtDbObjectId dictionaryId = extensionDictionary();
    if (!dictionaryId.isNull()
        && ktdbOpenKtDbObject(dictionaryObject, dictionaryId, KtDb::kForRead) == Tavo::eOk) {
        KtDbDictionary *dictionary = KtDbDictionary::cast(dictionaryObject);
        KtDbObjectId entryId;
        KtDbObject *entry = nullptr;
        // A dictionary without this entry is normal and counts as no error; only an entry that
        // opens and has another class is reported.
        if (dictionary && dictionary->getAt(L"ACAD_SORTENTS", entryId) == Tavo::eOk
            && ktdbOpenKtDbObject(entry, entryId, KtDb::kForRead) == Tavo::eOk) {
            // The answer is stored because the entry is closed before it is used. The cast also
            // accepts classes derived from the table, unlike the exact comparison made for the
            // framing objects.
            const bool isTable = KtDbSortentsTable::cast(entry) != nullptr;
            (void)entry->close();
            if (!isTable) {
                const KtString message =
                        ktdbFormatErrMessage(L"ObjectId %ls is not an KtDbSortentsTable object",
                                             ktdbGetObjectHNameI(entryId).kwszPtr());
                auditInfo->printError(self, message.kwszPtr(), L"Invalid", L"Removed");
                ++errors;
                // The dictionary is open for read up to here and needs write access to drop the
                // entry.
                if (fix && dictionary->upgradeOpen() == Tavo::eOk) {
                    (void)dictionary->remove(entryId);
                    (void)dictionary->downgradeOpen();
                }
            }
        }
        (void)dictionaryObject->close();
    }

    if (errors > 0) {
        auditInfo->errorsFound(errors);
        if (fix) {
            auditInfo->errorsFixed(errors);
            // The status is only ever raised: a higher one from the base class or from the list
            // audit stays.
            if (result < Tavo::eFixedAllErrors)
                result = Tavo::eFixedAllErrors;
        } else if (result < Tavo::eLeftErrorsUnfixed) {
            result = Tavo::eLeftErrorsUnfixed;
        }
    }
    return result;
}

// Works in two passes over the blocks of the list. The first counts how often each stub occurs,
// the second clears surplus entries and entries of a class that a block may not hold. Entries are
// set to null in place, so neither the blocks nor their counts change during the walk.
Tavo::ErrorStatus KtDbImpBlockTableRecord::entityContainer_audit(KtDbAuditInfo *auditInfo)
{
    // A list that still holds entity pointers has nothing an audit could open.
    if (!auditInfo || !m_pEntityList || !m_entitiesResident)
        return Tavo::eOk;
    const bool fix = auditInfo->fixErrors();
    KtDbObject *self = facade();

    std::map<KtDbStub *, int> occurrences;
    for (KtDbStubContainerBlock *block = m_pEntityList->firstBlock(); block;
         block = block->m_pNext) {
        for (int i = 0; i < block->m_count; ++i) {
            KtDbStub *stub = block->entries()[i];
            // Null and erased entries are left out here and in the second pass alike; the count
            // would otherwise include entries that the second pass never reaches, and the last
            // live one could be taken for a duplicate.
            if (stub && !KtDbObjectId(stub).isErased())
                ++occurrences[stub];
        }
    }

    int errors = 0;
    for (KtDbStubContainerBlock *block = m_pEntityList->firstBlock(); block;
         block = block->m_pNext) {
        for (int i = 0; i < block->m_count; ++i) {
            // A reference to the slot itself, so that assigning null through it clears the entry
            // in the list.
            KtDbStub *&entry = block->entries()[i];
            const KtDbObjectId id(entry);
            if (id.isNull() || id.isErased())
                continue;
            // For an id listed 3 times the count reads 3, then 2, then 1: the first two entries
            // are reported and the third goes on to the class check. The count falls with or
            // without fixing, so both modes report the same errors.
            int &count = occurrences[entry];
            if (count > 1) {
                // Of an id listed n times the first n - 1 entries go and the last one stays.
                --count;
                const KtString message = ktdbFormatErrMessage(L"Multiple entries of reference %ls",
                                                              ktdbGetObjectHNameI(id).kwszPtr());
                auditInfo->printError(self, message.kwszPtr(), L"Invalid", L"Removed");
                ++errors;
                if (fix)
                    auditWithWrite(this, [&] { entry = nullptr; });
                // A duplicate skips the class check, which the remaining entry gets. An entity of
                // a wrong class listed twice thus gives 2 errors, one as a duplicate and one for
                // its class.
                continue;
            }
            KtDbObject *object = nullptr;
            // An entity that cannot be opened has no class to check; its entry stays in the list
            // and is not counted.
            if (ktdbOpenKtDbObject(object, id, KtDb::kForRead, false) != Tavo::eOk)
                continue;
            if (!isValidSubentityClass(object->isA())) {
                const KtString message = ktdbFormatErrMessage(L"Invalid subentity type %ls",
                                                              ktdbGetObjectHName(object).kwszPtr());
                auditInfo->printError(self, message.kwszPtr(), L"Invalid", L"Removed");
                ++errors;
                if (fix)
                    auditWithWrite(this, [&] { entry = nullptr; });
            }
            (void)object->close();
        }
    }
    if (errors == 0)
        return Tavo::eOk;
    auditInfo->errorsFound(errors);
    return fix ? Tavo::eFixedAllErrors : Tavo::eLeftErrorsUnfixed;
}

// Replays one undo record: an operation code followed by operands whose layout depends on that
// code. Most operations go through the ordinary setter and return its status.
Tavo::ErrorStatus KtDbImpBlockTableRecord::applyPartialUndo(KtDbDwgFiler *undoFiler,
                                                            KtRxClass *classObj)
{
    // Each class in the hierarchy handles its own records, so a record written for another class
    // goes to the base class before anything is read from the filer.
    if (classObj != KtDbBlockTableRecord::desc())
        return KtDbSymbolTableRecordImp::applyPartialUndo(undoFiler, classObj);
    if (!undoFiler)
        return Tavo::eInvalidInput;
    short op = 0;
    Tavo::ErrorStatus es = undoFiler->readInt16(&op);
    if (es != Tavo::eOk)
        return es;
    switch (op) {
    // These three share one operand, a string, and differ only in the setter that receives it.
    case kUndoComments:
    case kUndoPathName:
    case kUndoName: {
        KtString text;
        if ((es = undoFiler->readString(text)) != Tavo::eOk)
            return es;
        if (op == kUndoComments)
            return setComments(text.kwszPtr());
        if (op == kUndoPathName)
            return setPathName(text.kwszPtr());
        return setName(text.kwszPtr());
    }
    case kUndoOrigin: {
        KtGePoint3d origin;
        if ((es = undoFiler->readPoint3d(&origin)) != Tavo::eOk)
            return es;
        return setOrigin(origin);
    }
    case kUndoLayoutId: {
        KtDbHardPointerId id;
        if ((es = undoFiler->readHardPointerId(&id)) != Tavo::eOk)
            return es;
        return setLayoutId(KtDbObjectId(id));
    }
    case kUndoUnloaded: {
        bool unloaded = false;
        if ((es = undoFiler->readBool(&unloaded)) != Tavo::eOk)
            return es;
        return setIsUnloaded(unloaded);
    }
    case kUndoBlockScaling:
    case kUndoExplodable: {
        unsigned char byte = 0;
        if ((es = undoFiler->readUInt8(&byte)) != Tavo::eOk)
            return es;
        return op == kUndoBlockScaling ? setBlockScaling(byte) : setExplodable(byte != 0);
    }
    case kUndoInsertUnits: {
        short units = 0;
        if ((es = undoFiler->readInt16(&units)) != Tavo::eOk)
            return es;
        return setBlockInsertUnits(static_cast<KtDb::UnitsValue>(units));
    }
    case kUndoPreviewIcon: {
        std::int32_t length = 0;
        if ((es = undoFiler->readInt32(&length)) != Tavo::eOk)
            return es;
        // The preview never exceeds what a record can hold; a longer one is a damaged record.
        if (length < 0 || length > 0x7FFFFF)
            return Tavo::eFilerError;
        // The array is sized only after the length has been checked. A length of 0 is valid:
        // nothing is read and the preview becomes empty.
        KtArray<std::uint8_t> preview;
        preview.setLogicalLength(length);
        if (length > 0
            && (es = undoFiler->readBytes(preview.asArrayPtr(), static_cast<unsigned>(length)))
                       != Tavo::eOk)
            return es;
        return setPreviewIcon(preview);
    }
    case kUndoOwnershipTransfer:
        return applyOwnershipUndo(undoFiler);
    // The code names what is to be done again in reverse: undoing an append takes the entity out
    // of the list, and undoing a removal puts it back in.
    case kUndoAppendEntity:
    case kUndoRemoveEntity: {
        KtDbHardOwnershipId id;
        short capacity = 0;
        // Both operands are read before the list is touched, so a record that ends early changes
        // nothing.
        if ((es = undoFiler->readHardOwnershipId(&id)) != Tavo::eOk
            || (es = undoFiler->readInt16(&capacity)) != Tavo::eOk)
            return es;
        if ((es = assertWriteEnabled(false, false)) != Tavo::eOk)
            return es;
        // Without a list there is no append to undo, which is an error. A removal can still be
        // undone, so a new list is made for the returning entity.
        if (!m_pEntityList) {
            if (op == kUndoAppendEntity)
                return Tavo::eInvalidContext;
            m_pEntityList = new KtDbStubContainer(kEntityPageCapacity);
            m_pEntityList->m_id1 = objectId();
            m_pEntityList->m_flags = kOwnedList;
        }
        // A recorded capacity of zero or less is replaced by the default page capacity.
        const auto pageCapacity = static_cast<KtDbStubContainer::BufferType>(
                capacity > 0 ? capacity : kEntityPageCapacity);
        if (op == kUndoAppendEntity) {
            es = m_pEntityList->undo_append(KtDbObjectId(id), pageCapacity);
        } else {
            // append takes no position, so the entity may not return to its former place; the draw
            // order is therefore marked stale.
            es = m_pEntityList->append(KtDbObjectId(id), pageCapacity);
            if (es == Tavo::eOk)
                m_blockFlags |= kDrawOrderStale;
        }
        if (es != Tavo::eOk)
            return es;
        // The opposite operation is recorded once the list has changed, which is what lets this
        // undo be undone in turn. A failed change has returned above and records nothing.
        if (KtDbDwgFiler *filer =
                    beginUndo(op == kUndoAppendEntity ? kUndoRemoveEntity : kUndoAppendEntity)) {
            (void)filer->writeHardOwnershipId(id);
            (void)filer->writeInt16(static_cast<short>(kEntityPageCapacity));
        }
        return Tavo::eOk;
    }
    case kUndoBlockBeginId:
    case kUndoBlockEndId: {
        const bool begin = op == kUndoBlockBeginId;
        // Called before the member is overwritten, while it still holds the id being replaced.
        _recordBlkBEModify(begin);
        KtDbHardOwnershipId id;
        if ((es = undoFiler->readHardOwnershipId(&id)) != Tavo::eOk)
            return es;
        (begin ? m_blockBeginId : m_blockEndId) = KtDbObjectId(id);
        return Tavo::eOk;
    }
    // The operands of an unknown code have an unknown length, so reading cannot go on.
    default:
        return Tavo::eFilerError;
    }
}
