// The layer table and its iterator: typed entry points, the in-use recomputation, the
// reconciled queries and the audit that keeps layer "0" first.

#include "KtDbLayerTable.h"

#include "KtDbAuditInfo.h"
#include "KtDbDatabase.h"
#include "KtDbDictionaryWithDefault.h"
#include "KtDbFunctions.h"
#include "KtDbLayerTableImp.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbLayerTableRecordImp.h"
#include "KtDbSymbolUtilities.h"
#include "KtDbSystemInternals.h"
#include "KtRxClass.h"
#include "KtString.h"

namespace {
// Handed to the class definition below as the function that makes an empty table.
KtRxObject *makeKtDbLayerTable()
{
    return new KtDbLayerTable;
}

/// Sets the in-use bit of the layer id; nothing for an object that cannot be opened for write
/// or is no layer.
void layerTableSetInUse(KtDbObjectId id, bool inUse)
{
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, id, KtDb::kForWrite) != Tavo::eOk)
        return;
    // The cast confirms the class, which makes the static_cast to the layer's implementation
    // valid. The bit is set there directly, without going through a member of the layer itself.
    if (KtDbLayerTableRecord *layer = KtDbLayerTableRecord::cast(object))
        static_cast<KtDbLayerTableRecordImp *>(KtDbSystemInternals::getImpObject(layer))
                ->setIsInUseBit(inUse);
    (void)object->close();
}

/// The layer-zero name of the symbol services.
const wchar_t *layerTableZeroName()
{
    // The audit uses this for the search and for naming a new layer, so both agree on what the
    // first layer is called.
    return ktdbGetSymbolSvc()->layerZeroName();
}
} // namespace

KTRX_DEFINE_CLASS(KtDbLayerTable, KtDbSymbolTable, L"AcDbLayerTable", L"AcDbSymbolTable", 19, 0, 0,
                  makeKtDbLayerTable, L"TABLE", L"VuzoduDED Classes")

// ---- The iterator ---------------------------------------------------------------------------

KtDbLayerTableIterator::KtDbLayerTableIterator(KtDbLayerTableIteratorImp *imp)
    : KtDbSymbolTableIterator(imp)
{}

KtDbLayerTableIterator::~KtDbLayerTableIterator() = default;

// The static_cast holds because the constructor accepts nothing but a KtDbLayerTableIteratorImp;
// the base class stores it under its general type.
KtDbLayerTableIteratorImp *KtDbLayerTableIterator::layerImp() const
{
    return static_cast<KtDbLayerTableIteratorImp *>(m_pImp);
}

Tavo::ErrorStatus KtDbLayerTableIterator::getRecord(KtDbLayerTableRecord *&record,
                                                    KtDb::OpenMode mode, bool openErased) const
{
    KtDbSymbolTableRecord *found = nullptr;
    const Tavo::ErrorStatus es = m_pImp->getRecord(found, mode, openErased);
    // The implementation knows only general symbol records. This step turns status and record into
    // the typed result, as it does in KtDbLayerTable::getAt.
    return ktdbNarrowSymbolRecord(es, found, record);
}

Tavo::ErrorStatus KtDbLayerTableIterator::seek(const KtDbLayerTableRecord *record)
{
    return m_pImp->seek(record);
}

bool KtDbLayerTableIterator::getSkipHidden() const
{
    return layerImp()->skipHidden();
}

void KtDbLayerTableIterator::setSkipHidden(bool value)
{
    layerImp()->setSkipHidden(value);
}

bool KtDbLayerTableIterator::getSkipReconciled() const
{
    return layerImp()->skipReconciled();
}

void KtDbLayerTableIterator::setSkipReconciled(bool value)
{
    layerImp()->setSkipReconciled(value);
}

KtDbLayerTableIteratorImp::KtDbLayerTableIteratorImp(KtDbSymbolTableImp *table)
    : KtDbSymbolTableIteratorImp(table)
{}

KtDbLayerTableIteratorImp::~KtDbLayerTableIteratorImp() = default;

// ---- The table ------------------------------------------------------------------------------

KtDbLayerTable::KtDbLayerTable() : KtDbSymbolTable(static_cast<KtDbSystemInternals *>(nullptr))
{
    // The base is built with a null implementation because the layer one needs this as its facade.
    // Nothing may use imp() before this line, and the static_casts of imp() in the members below
    // depend on this type being installed.
    KtDbSystemInternals::setImpObject(this, new KtDbLayerTableImp(this));
}

KtDbLayerTable::~KtDbLayerTable() = default;

Tavo::ErrorStatus KtDbLayerTable::getAt(const wchar_t *name, KtDbLayerTableRecord *&record,
                                        KtDb::OpenMode mode, bool openErased) const
{
    KtDbSymbolTableRecord *found = nullptr;
    const Tavo::ErrorStatus es = imp()->getAt(name, found, mode, openErased);
    return ktdbNarrowSymbolRecord(es, found, record);
}

Tavo::ErrorStatus KtDbLayerTable::newIterator(KtDbLayerTableIterator *&iterator, bool atBeginning,
                                              bool skipErased) const
{
    auto *iteratorImp = new KtDbLayerTableIteratorImp(imp());
    // Positions the implementation before it is wrapped, so the caller gets an iterator ready for
    // use.
    iteratorImp->start(atBeginning, skipErased);
    iterator = new KtDbLayerTableIterator(iteratorImp);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbLayerTable::add(KtDbLayerTableRecord *record)
{
    return imp()->add(record);
}

Tavo::ErrorStatus KtDbLayerTable::add(KtDbObjectId &id, KtDbLayerTableRecord *record)
{
    return imp()->add(id, record);
}

Tavo::ErrorStatus KtDbLayerTable::getClassID(GUID *classId) const
{
    return imp()->getClassID(classId);
}

const wchar_t *KtDbLayerTable::dxfTableTypeName() const
{
    return L"LAYER";
}

Tavo::ErrorStatus KtDbLayerTable::generateUsageData()
{
    return static_cast<KtDbLayerTableImp *>(imp())->generateUsageData();
}

bool KtDbLayerTable::hasUnreconciledLayers() const
{
    return static_cast<KtDbLayerTableImp *>(imp())->hasUnreconciledLayers();
}

Tavo::ErrorStatus KtDbLayerTable::getUnreconciledLayers(KtArray<KtDbObjectId> &ids) const
{
    return static_cast<KtDbLayerTableImp *>(imp())->getUnreconciledLayers(ids);
}

// ---- The implementation ---------------------------------------------------------------------

KtDbLayerTableImp::KtDbLayerTableImp(KtDbObject *facade) : KtDbSymbolTableImp(facade, 32, 8, true)
{}

KtDbLayerTableImp::~KtDbLayerTableImp() = default;

Tavo::ErrorStatus KtDbLayerTableImp::getClassID(_GUID *) const
{
    return Tavo::eNotImplementedYet;
}

bool KtDbLayerTableImp::has(const wchar_t *name, bool openErased)
{
    return KtDbSymbolTableImp::has(name, openErased);
}

bool KtDbLayerTableImp::has(KtDbObjectId id)
{
    return KtDbSymbolTableImp::has(id);
}

Tavo::ErrorStatus KtDbLayerTableImp::newIterator(KtDbSymbolTableIteratorImp *&iterator,
                                                 bool atBeginning, bool skipErased)
{
    // Makes the bare implementation iterator for use inside the table, where the facade's
    // newIterator wraps one for callers. The users below delete it themselves.
    iterator = new KtDbLayerTableIteratorImp(this);
    iterator->start(atBeginning, skipErased);
    return Tavo::eOk;
}

const wchar_t *KtDbLayerTableImp::dxfTableTypeName() const
{
    return L"LAYER";
}

// Recomputes the in-use bits by marking all layers after the first as used and then clearing the
// bit on those that purge leaves in the list. With layers 0, A and B and an entity on A, the
// candidates are A and B, purge keeps B, and so A ends as in use and B as not. It depends on layer
// "0" being first, which the audit sees to.
Tavo::ErrorStatus KtDbLayerTableImp::generateUsageData()
{
    KtDbSymbolTableIteratorImp *iterator = nullptr;
    const Tavo::ErrorStatus es = newIterator(iterator, true, true);
    if (es != Tavo::eOk)
        return es;
    iterator->start(true, true);
    // The first layer ("0") keeps its bit.
    iterator->step(true, true);
    KtArray<KtDbObjectId> candidates(0, 32);
    for (; !iterator->done(); iterator->step(true, true)) {
        KtDbObjectId id;
        if (iterator->getRecordId(id) != Tavo::eOk)
            continue;
        candidates.append(id);
        // Set before the purge because a layer that purge takes off the list is not visited again
        // and has to carry the right value already.
        layerTableSetInUse(id, true);
    }
    delete iterator;
    // Purge erases nothing here; it removes from the array the ids that are still referenced.
    if (KtDbDatabase *db = database())
        (void)db->purge(candidates);
    for (const KtDbObjectId &id : candidates)
        layerTableSetInUse(id, false);
    return Tavo::eOk;
}

bool KtDbLayerTableImp::hasUnreconciledLayers() const
{
    assertReadEnabled();
    // newIterator is not const, though walking the table changes nothing in it.
    auto *self = const_cast<KtDbLayerTableImp *>(this);
    KtDbSymbolTableIteratorImp *iterator = nullptr;
    // Without an iterator the answer is false, as a bool cannot report the failure.
    if (self->newIterator(iterator, true, true) != Tavo::eOk || iterator == nullptr)
        return false;
    bool found = false;
    // Stops at the first unreconciled layer. Erased layers are skipped, and so is a record whose
    // id cannot be read.
    for (; !iterator->done() && !found; iterator->step(true, true)) {
        KtDbObjectId id;
        if (iterator->getRecordId(id) == Tavo::eOk && !KtDbLayerTableRecord::isReconciled(id))
            found = true;
    }
    delete iterator;
    return found;
}

Tavo::ErrorStatus KtDbLayerTableImp::getUnreconciledLayers(KtArray<KtDbObjectId> &ids) const
{
    auto *self = const_cast<KtDbLayerTableImp *>(this);
    KtDbSymbolTableIteratorImp *iterator = nullptr;
    const Tavo::ErrorStatus es = self->newIterator(iterator, true, true);
    if (es != Tavo::eOk)
        return es;
    // Emptied after the iterator has been obtained, so a failure above leaves the caller's list as
    // it was.
    ids.setLogicalLength(0);
    for (; !iterator->done(); iterator->step(true, true)) {
        KtDbObjectId id;
        if (iterator->getRecordId(id) == Tavo::eOk && !KtDbLayerTableRecord::isReconciled(id))
            ids.append(id);
    }
    delete iterator;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbLayerTableImp::audit(KtDbAuditInfo *auditInfo)
{
    // The general table checks run first, and their result is kept to be merged with the
    // layer-zero result at the end.
    const Tavo::ErrorStatus generic = KtDbSymbolTableImp::audit(auditInfo);
    if (generic == Tavo::eUnrecoverableErrors || auditInfo == nullptr)
        return generic;
    // When false, the problems are printed and counted but the table is not changed.
    const bool fixing = auditInfo->fixErrors();
    int errors = 0;

    // Moves id to the front, with write access for the move.
    auto moveFirst = [this](KtDbObjectId id) {
        // Remembers the mode so that the table is left open the way it was found; a table already
        // open for write is not downgraded.
        const bool wasReadOnly = !isWriteEnabled();
        if (wasReadOnly && upgradeOpen(false) != Tavo::eOk)
            return;
        (void)makeRecordFirst(id, 0);
        if (wasReadOnly)
            (void)downgradeOpen();
    };

    KtDbObjectId zero;
    if (_getAt(layerTableZeroName(), zero, false) != Tavo::eOk) {
        auditInfo->printError(facade(), L"Layer 0 missing", L"Invalid", L"Created");
        ++errors;
        if (fixing) {
            KtDbObjectId defaultStyle;
            KtDbDictionaryWithDefault *styles = nullptr;
            // The default plot style is optional: if the dictionary cannot be had, the id stays
            // null and the new layer keeps the style it was made with.
            if (database() && database()->getPlotStyleNameDictionary(styles) == Tavo::eOk) {
                defaultStyle = styles->defaultId();
                (void)styles->close();
            }
            const bool wasReadOnly = !isWriteEnabled();
            // Goes on when the table is already writable or can be made so; the upgrade is tried
            // only in the read-only case.
            if (!wasReadOnly || upgradeOpen(false) == Tavo::eOk) {
                auto *layer = new KtDbLayerTableRecord;
                (void)layer->setName(layerTableZeroName());
                KtDbObjectId added;
                if (add(added, layer) == Tavo::eOk) {
                    if (!defaultStyle.isNull())
                        (void)layer->setPlotStyleName(defaultStyle);
                    (void)layer->close();
                    (void)makeRecordFirst(added, 0);
                } else {
                    // The table did not take the layer over, so it is deleted instead of closed.
                    delete layer;
                }
                if (wasReadOnly)
                    (void)downgradeOpen();
            }
        }
    }
    // Looked up afresh because the step above may just have created the layer. If it is still
    // missing, the position check is skipped, so one missing layer does not count as two errors.
    zero = KtDbObjectId();
    if (_getAt(layerTableZeroName(), zero, false) == Tavo::eOk && listCount() > 0
        && listEntry(0) != zero) {
        // Starts at -1, which is what gets printed if the index cannot be found. For a layer "0"
        // in the third place the messages read "Layer 0 has invalid index 2", "Not 0" and "Set to
        // 0".
        int index = -1;
        (void)getIndexById(index, zero);
        const KtString value = ktdbFormatErrMessage(L"Layer 0 has invalid index %d", index);
        const KtString validation = ktdbFormatErrMessage(L"Not %d", 0);
        const KtString proposal = ktdbFormatErrMessage(L"Set to %d", 0);
        auditInfo->printError(facade(), value.kwszPtr(), validation.kwszPtr(), proposal.kwszPtr());
        ++errors;
        if (fixing)
            moveFirst(zero);
    }
    // With nothing found here, the result of the general checks stands unchanged.
    if (errors == 0)
        return generic;
    auditInfo->errorsFound(errors);
    if (!fixing)
        return Tavo::eLeftErrorsUnfixed;
    auditInfo->errorsFixed(errors);
    // Keeps the general result when it ranks at or above eFixedAllErrors, and otherwise raises it
    // to that, so an eOk from the general checks does not hide the repair made here.
    return generic >= Tavo::eFixedAllErrors ? generic : Tavo::eFixedAllErrors;
}
