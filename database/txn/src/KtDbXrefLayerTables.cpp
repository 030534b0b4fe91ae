// The layer, linetype and text style mergers of an xref merge: layer 0, DEFPOINTS and the three
// reserved linetypes map to the host's own, the linetypes that merged layers use are copied into
// the host, and shape-file styles match host styles by their file name.

#include "KtCmColor.h"
#include "KtDbDatabase.h"
#include "KtDbLayerTable.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbLinetypeTable.h"
#include "KtDbLinetypeTableRecord.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbTextStyleTable.h"
#include "KtDbTextStyleTableRecord.h"
#include "KtDbVXTableRecord.h"
#include "KtDbViewport.h"
#include "KtDbXrefManager.h"
#include "KtDbXrefMergeUtil.h"
#include "KtDbXrefServices.h"
#include "KtDbXrefSymbolTable.h"

namespace {

/// Marks the record resolved (and gives it the xref block) while it is open for write.
void xrefLayersMarkResolved(KtDbSymbolTableRecord *record, KtDbObjectId xrefBlockId, bool setBlock)
{
    // Flag and block are handled apart: a record that is already resolved can still be given a new
    // xref block. Callers that pass false leave the block alone or set it themselves.
    KtDbSymbolTableRecordImp *imp = xrefMergeRecordImp(record);
    if (!record->isResolved())
        (void)imp->setFlags(
                static_cast<std::uint16_t>(imp->flags() | KtDbSymbolTableRecordImp::kResolved));
    if (setBlock)
        (void)imp->setXrefBlockId(xrefBlockId);
}

/// Deep-clones the open xref record into the host table; host gets the clone, open.
Tavo::ErrorStatus xrefLayersCloneInto(KtDbSymbolTableRecord *record, KtDbSymbolTable *hostTable,
                                      KtDbIdMapping &mapping, KtDbSymbolTableRecord *&host,
                                      KtDbObjectId &hostId)
{
    if (record == nullptr || hostTable == nullptr)
        return Tavo::eNullObjectPointer;
    KtDbObject *clone = nullptr;
    const Tavo::ErrorStatus es = record->deepClone(hostTable, clone, mapping, true);
    if (es != Tavo::eOk)
        return es;
    // On a wrong type the caller's record pointer has become null while its id is unchanged, and
    // the clone is closed so that it does not stay open. When the deep clone itself fails, both
    // are left as they were.
    host = KtDbSymbolTableRecord::cast(clone);
    if (host == nullptr) {
        if (clone != nullptr)
            (void)clone->close();
        return Tavo::eWrongObjectType;
    }
    hostId = clone->objectId();
    return Tavo::eOk;
}

} // namespace

// ---- Layers ---------------------------------------------------------------------------------

KtDbXrefLayerTable::KtDbXrefLayerTable() = default;

KtDbXrefLayerTable::~KtDbXrefLayerTable()
{
    KtDbXrefLayerTable::closeAllData(true);
}

bool KtDbXrefLayerTable::initialize(KtDbDatabase *xrefDb, KtDbXrefManager *manager,
                                    KtDbNestedList *nestedList, bool keep)
{
    // The style info ties the three mergers together: the layer merger adds the linetypes of the
    // layers it clones, the linetype merger asks for those and adds the shapes they use, and the
    // text style merger asks for the shapes. Layers therefore have to be merged before linetypes,
    // and linetypes before text styles. Without a manager the pointer is null and these steps are
    // skipped.
    m_pStyleInfo = manager != nullptr ? manager->styleInfo() : nullptr;
    m_defpoints = false;
    return KtDbXrefSymbolTable::initialize(xrefDb, manager, nestedList, keep);
}

void KtDbXrefLayerTable::closeAllData(bool all)
{
    KtDbXrefSymbolTable::closeAllData(all);
}

KtDbObjectId KtDbXrefLayerTable::getSymbolTableId() const
{
    return m_pXrefDb != nullptr ? m_pXrefDb->layerTableId() : KtDbObjectId();
}

// Opens the host side; the other overload sets up the xref side. Both must have run before records
// are merged, as the steps below use both tables.
bool KtDbXrefLayerTable::initialize(KtDbDatabase *hostDb)
{
    return hostDb != nullptr && openHostTable(hostDb->layerTableId());
}

int KtDbXrefLayerTable::getHostRecordDataByXrefName(bool openErased)
{
    return lookUpHostRecord(openErased);
}

// A layer of the xref's own may be merged. One that the xref itself got from a nested xref
// (dependent) passes only under visretain, and only if its xref block is not in the skip list.
bool KtDbXrefLayerTable::canProcessXrefRecord() const
{
    if (m_pXrefRecord == nullptr)
        return false;
    if (!m_pXrefRecord->isDependent())
        return true;
    return isVisretain() && !m_skipList.contains(m_pXrefRecord->xrefBlockId());
}

// Loads the layer into the merger's state and tells whether the later steps are to run for it. On
// true the xref record stays open for read in m_pXrefRecord, with its name in m_name, for those
// steps to use.
bool KtDbXrefLayerTable::checkNeedCloneRecord(KtDbObjectId id)
{
    // State left by the previous record must go first, or its ids and name would be taken for this
    // one's.
    clearPreProcessData();
    m_defpoints = false;
    if (id.isNull())
        return false;
    m_xrefRecordId = id;
    m_recordGiven = 1;
    if (xrefMergeOpenRecord(id, m_pXrefRecord, KtDb::kForRead) != Tavo::eOk)
        return false;
    if (m_pXrefRecord->getName(m_name) != Tavo::eOk)
        m_name = L"";
    const KtDbSymbolUtilities::Services *names = xrefMergeNames();
    if (names == nullptr)
        return false;
    if (names->isLayerZeroName(m_name.kwszPtr())) {
        // Layer 0 is the host's own.
        if (!isRepetitionAttach()) {
            // The host id has to be set before the redirection, which fails with eNullObjectId
            // when either id is null.
            m_hostRecordId = names->layerZeroId(m_pHostDb);
            (void)redirectedRecord();
        }
        return false;
    }
    const bool extra =
            (xrefMergeRecordImp(m_pXrefRecord)->flags() & KtDbSymbolTableRecordImp::kResolvedExtra)
            != 0;
    // In keep mode a layer with kResolvedExtra is let through even where canProcessXrefRecord
    // refuses it, for example a dependent layer while visretain is off.
    if ((m_keep && extra) || canProcessXrefRecord()) {
        m_defpoints = names->isLayerDefpointsName(m_name.kwszPtr());
        return true;
    }
    return false;
}

// Returns 1 when a host layer of the same name is to be used, 0 when the name is free for a clone
// and -1 on failure. Under visretain a match gives 1; without it the host layer is purged first
// and the answer becomes 0. DEFPOINTS is matched in either mode and never purged here.
int KtDbXrefLayerTable::checkGenerateIdenticalRecord()
{
    auto *layer = KtDbLayerTableRecord::cast(m_pXrefRecord);
    if (layer == nullptr)
        return -1;
    // DEFPOINTS and hidden layers skip the name building and are looked up under the name as it
    // was read.
    if (!m_defpoints && !layer->isHidden() && buildingXrefName() != Tavo::eOk)
        return -1;
    const int found = getHostRecordDataByXrefName(false);
    if (found != 1)
        return found;
    if (isVisretain() || m_defpoints)
        return 1;
    // The id is copied because the purge may null m_hostRecordId. A null id afterwards is the sign
    // that the layer is gone, and the copy is then used to take it off the frozen lists of the
    // viewports.
    const KtDbObjectId purged = m_hostRecordId;
    if (purgeIdenticalHostRecord() != Tavo::eOk)
        return -1;
    if (m_hostRecordId.isNull())
        (void)removeViewportFreezeTable(purged);
    return 0;
}

// Walks the host's VX table, goes from each record to its viewport entity and takes the layer off
// that viewport's frozen list. It does what it can: a record or viewport that does not open is
// passed over, and the result is still eOk.
Tavo::ErrorStatus KtDbXrefLayerTable::removeViewportFreezeTable(KtDbObjectId layerId)
{
    if (m_pHostDb == nullptr || layerId.isNull())
        return Tavo::eNullObjectId;
    KtDbSymbolTable *table = nullptr;
    Tavo::ErrorStatus es = m_pHostDb->getVXTable(table, KtDb::kForRead);
    if (es != Tavo::eOk || table == nullptr)
        return es;
    KtDbSymbolTableIterator *iterator = nullptr;
    es = table->newIterator(iterator, true, true);
    (void)table->close();
    if (es != Tavo::eOk)
        return es;
    for (; iterator != nullptr && !iterator->done(); iterator->step(true, true)) {
        KtDbObjectId recordId;
        if (iterator->getRecordId(recordId) != Tavo::eOk)
            continue;
        KtDbVXTableRecord *record = nullptr;
        if (ktdbOpenObjectAs(recordId, record, KtDb::kForRead) != Tavo::eOk)
            continue;
        // The viewport id is read out first so that the record can be closed before the viewport
        // is opened for write.
        const KtDbObjectId viewportId = record->viewportEntityId();
        (void)record->close();
        KtDbViewport *viewport = nullptr;
        if (ktdbOpenObjectAs(viewportId, viewport, KtDb::kForWrite) != Tavo::eOk)
            continue;
        (void)viewport->removeFrozenLayerFormLayerList(layerId);
        (void)viewport->close();
    }
    delete iterator;
    return Tavo::eOk;
}

// Points the xref layer at the host layer of the same name. DEFPOINTS is redirected as it is; any
// other layer needs visretain, and the host layer is marked resolved and given the current xref
// block before the redirection.
Tavo::ErrorStatus KtDbXrefLayerTable::redirectorToIdenticalRecord()
{
    auto *host = KtDbLayerTableRecord::cast(m_pHostRecord);
    if (host == nullptr)
        return Tavo::eNullObjectPointer;
    if (m_defpoints) {
        // The conversion runs on a copy, which keeps m_xrefRecordId as it was. A DEFPOINTS that
        // already leads to the host's layer counts as done.
        KtDbObjectId current = m_xrefRecordId;
        if (xrefMergeIsRedirected(current) && current.convertToRedirectedId() == m_hostRecordId)
            return Tavo::eOk;
        return redirectedRecord();
    }
    if (!isVisretain())
        return Tavo::eDuplicateRecordName;
    // Keep mode is forced on for the redirection, so that redirectedRecord marks the xref layer
    // dependent and resolved before its id is switched. Every return after this point has to put
    // the former value back.
    const bool formerKeep = m_keep;
    m_keep = true;
    if (!host->isResolved()) {
        const Tavo::ErrorStatus es = KtDbXrefServices::lineTypeDependentsResolved(
                host->linetypeObjectId(), currentXrefBlockId());
        // An erased linetype does not stop the layer from being merged; other errors do.
        if (es != Tavo::eOk && es != Tavo::eWasErased) {
            m_keep = formerKeep;
            return es;
        }
        // Asked again because resolving the linetype's dependents ran in between; a layer that is
        // resolved by now is not upgraded or marked.
        if (!host->isResolved()) {
            Tavo::ErrorStatus upgrade = Tavo::eOk;
            const bool upgraded = xrefMergeUpgrade(host, upgrade);
            if (upgrade == Tavo::eOk && !host->isResolved())
                xrefLayersMarkResolved(host, currentXrefBlockId(), true);
            // Downgraded only if this step did the upgrade: a layer that was already open for
            // write stays so for whoever opened it.
            if (upgraded)
                (void)host->downgradeOpen();
        }
    }
    const Tavo::ErrorStatus es = redirectedRecord();
    m_keep = formerKeep;
    return es;
}

// The common last step for layers that use a host layer: in keep mode it brings the xref layer
// into its dependent form, then it closes the records and redirects the xref id to the host id.
// Both ids must be set.
Tavo::ErrorStatus KtDbXrefLayerTable::redirectedRecord()
{
    if (m_xrefRecordId.isNull() || m_hostRecordId.isNull())
        return Tavo::eNullObjectId;
    if (m_keep && !xrefMergeIsRedirected(m_xrefRecordId)) {
        // The xref layer stays in memory as the host's dependent layer would be.
        if (m_pXrefRecord == nullptr)
            (void)xrefMergeOpenRecord(m_xrefRecordId, m_pXrefRecord, KtDb::kForRead);
        // When both pointers name one object, marking it here would change the host's record, so
        // it is left alone.
        if (m_pXrefRecord != nullptr && m_pXrefRecord != m_pHostRecord) {
            Tavo::ErrorStatus es = Tavo::eOk;
            const bool upgraded = xrefMergeUpgrade(m_pXrefRecord, es);
            if (es == Tavo::eOk) {
                KtDbSymbolTableRecordImp *imp = xrefMergeRecordImp(m_pXrefRecord);
                (void)imp->setFlags(static_cast<std::uint16_t>(
                        imp->flags() | KtDbSymbolTableRecordImp::kDependent
                        | KtDbSymbolTableRecordImp::kResolved));
                // The name is written back only if one was built; DEFPOINTS and hidden layers keep
                // theirs.
                if (m_nameBuilt)
                    (void)imp->updateName(m_name.kwszPtr());
                if (!m_defpoints)
                    (void)imp->setXrefBlockId(currentXrefBlockId());
            }
            if (upgraded)
                (void)m_pXrefRecord->downgradeOpen();
        }
    }
    // The records are closed before the ids are switched. Both ids are read again right after this
    // call, so closing with false must leave them in place.
    closeAllData(false);
    // A kept object would belong to nobody once its stub names the host layer: it goes.
    return xrefMergeRedirect(m_xrefRecordId, m_hostRecordId, false);
}

// Prepares the xref layer in its own database, clones it into the host table and registers the
// clone. Changes to flags, colour or linetype have to come before the clone is taken, or the host
// copy would miss them.
Tavo::ErrorStatus KtDbXrefLayerTable::cloneXrefRecordToHost(KtDbIdMapping &mapping)
{
    auto *layer = KtDbLayerTableRecord::cast(m_pXrefRecord);
    if (layer == nullptr)
        return Tavo::eNullObjectPointer;
    KtDbSymbolTableRecordImp *imp = xrefMergeRecordImp(layer);
    Tavo::ErrorStatus es = Tavo::eOk;
    // A layer let in through kResolvedExtra loses its dependent flag first, so that what gets
    // cloned is an independent layer.
    if ((imp->flags() & KtDbSymbolTableRecordImp::kResolvedExtra) != 0) {
        const bool upgraded = xrefMergeUpgrade(layer, es);
        if (es != Tavo::eOk)
            return es;
        (void)imp->setFlags(
                static_cast<std::uint16_t>(imp->flags() & ~KtDbSymbolTableRecordImp::kDependent));
        if (upgraded)
            (void)layer->downgradeOpen();
    }
    if (!m_defpoints) {
        es = updateXrefRecordState();
        if (es != Tavo::eOk)
            return es;
    } else {
        // DEFPOINTS of the xref is never plotted nor seen: continuous, white and off.
        const bool upgraded = xrefMergeUpgrade(layer, es);
        if (es != Tavo::eOk)
            return es;
        const KtDbSymbolUtilities::Services *names = xrefMergeNames();
        if (names != nullptr) {
            // Continuous is looked up in the xref database, not in the host, because the layer
            // being edited still belongs to the xref.
            const KtDbObjectId continuous = names->linetypeContinuousId(m_pXrefDb);
            if (!continuous.isNull())
                layer->setLinetypeObjectId(continuous);
        }
        KtCmColor white;
        (void)white.setColorIndex(7);
        layer->setColor(white);
        layer->setIsOff(true);
        if (upgraded)
            (void)layer->downgradeOpen();
    }
    es = xrefLayersCloneInto(layer, m_pHostTable, mapping, m_pHostRecord, m_hostRecordId);
    if (es != Tavo::eOk)
        return es;
    // Recorded for the linetype merger, which under visretain accepts a dependent linetype only if
    // a merged layer has put it here, and clones a linetype found here instead of moving it.
    if (m_pStyleInfo != nullptr)
        (void)m_pStyleInfo->appendLinetype(layer->linetypeObjectId());
    // The clone gets the resolved mark if the source has it; false leaves its xref block
    // untouched.
    if (layer->isResolved())
        xrefLayersMarkResolved(m_pHostRecord, KtDbObjectId(), false);
    // The notification comes last, so it is not sent for a layer that failed to enter the host
    // table.
    es = addRecordToHostTable();
    if (es != Tavo::eOk)
        return es;
    fireRedirectedNotify();
    return Tavo::eOk;
}

// ---- Linetypes ------------------------------------------------------------------------------

KtDbXrefLinetypeTable::KtDbXrefLinetypeTable() = default;

KtDbXrefLinetypeTable::~KtDbXrefLinetypeTable()
{
    KtDbXrefLinetypeTable::closeAllData(true);
}

bool KtDbXrefLinetypeTable::initialize(KtDbDatabase *xrefDb, KtDbXrefManager *manager,
                                       KtDbNestedList *nestedList, bool keep)
{
    m_pStyleInfo = manager != nullptr ? manager->styleInfo() : nullptr;
    return KtDbXrefSymbolTable::initialize(xrefDb, manager, nestedList, keep);
}

void KtDbXrefLinetypeTable::closeAllData(bool all)
{
    KtDbXrefSymbolTable::closeAllData(all);
}

KtDbObjectId KtDbXrefLinetypeTable::getSymbolTableId() const
{
    return m_pXrefDb != nullptr ? m_pXrefDb->linetypeTableId() : KtDbObjectId();
}

bool KtDbXrefLinetypeTable::initialize(KtDbDatabase *hostDb)
{
    return hostDb != nullptr && openHostTable(hostDb->linetypeTableId());
}

int KtDbXrefLinetypeTable::getHostRecordDataByXrefName(bool openErased)
{
    return lookUpHostRecord(openErased);
}

// As for layers, but a dependent linetype must also be in the style info. One that no merged layer
// uses is refused even under visretain.
bool KtDbXrefLinetypeTable::canProcessXrefRecord() const
{
    if (m_pXrefRecord == nullptr)
        return false;
    if (!m_pXrefRecord->isDependent())
        return true;
    return isVisretain() && m_pStyleInfo != nullptr && m_pStyleInfo->hasLinetype(m_xrefRecordId)
           && !m_skipList.contains(m_pXrefRecord->xrefBlockId());
}

// Sends the three reserved linetypes to the host's own and tells whether any other one is to be
// merged. On true the xref record stays open for the next steps.
bool KtDbXrefLinetypeTable::checkNeedCloneRecord(KtDbObjectId id)
{
    clearPreProcessData();
    if (id.isNull())
        return false;
    m_xrefRecordId = id;
    m_recordGiven = 1;
    if (xrefMergeOpenRecord(id, m_pXrefRecord, KtDb::kForRead) != Tavo::eOk)
        return false;
    if (m_pXrefRecord->getName(m_name) != Tavo::eOk)
        m_name = L"";
    const KtDbSymbolUtilities::Services *names = xrefMergeNames();
    if (names == nullptr)
        return false;
    const wchar_t *name = m_name.kwszPtr();
    KtDbObjectId reserved;
    // Kept apart from the id: a reserved name whose host id comes back null is still reserved. The
    // redirection then fails on the null id, and the linetype is not cloned under a reserved name.
    bool isReserved = true;
    if (names->isLinetypeByBlockName(name))
        reserved = names->linetypeByBlockId(m_pHostDb);
    else if (names->isLinetypeByLayerName(name))
        reserved = names->linetypeByLayerId(m_pHostDb);
    else if (names->isLinetypeContinuousName(name))
        reserved = names->linetypeContinuousId(m_pHostDb);
    else
        isReserved = false;
    if (isReserved) {
        // The reserved linetypes are the host's own.
        if (!isRepetitionAttach()) {
            // Must be set before redirectedRecord, which reads it as the target.
            m_hostRecordId = reserved;
            (void)redirectedRecord();
        }
        return false;
    }
    // On a repeated attach no linetype goes further, whereas a layer other than layer 0 is still
    // judged by its own conditions.
    if (!canProcessXrefRecord() || isRepetitionAttach())
        return false;
    // Shapes drawn by this linetype are noted now, because the text style merger asks for them
    // when it decides on dependent styles.
    if (m_pStyleInfo != nullptr)
        (void)m_pStyleInfo->appendShapeFromLinetype(KtDbLinetypeTableRecord::cast(m_pXrefRecord));
    return true;
}

// Same answers as for layers: 1 to use the host's linetype, 0 to clone, -1 on failure. The xref
// name is built for every linetype that gets here, as the reserved ones were turned away earlier.
int KtDbXrefLinetypeTable::checkGenerateIdenticalRecord()
{
    if (buildingXrefName() != Tavo::eOk)
        return -1;
    const int found = getHostRecordDataByXrefName(false);
    if (found != 1)
        return found;
    if (isVisretain())
        return 1;
    // A successful purge frees the name, so the answer turns from found (1) into not found (0).
    return purgeIdenticalHostRecord() == Tavo::eOk ? 0 : -1;
}

Tavo::ErrorStatus KtDbXrefLinetypeTable::redirectorToIdenticalRecord()
{
    // With no host record there is nothing to redirect to, and that is not an error.
    if (m_pHostRecord == nullptr)
        return Tavo::eOk;
    if (!isVisretain())
        return Tavo::eDuplicateRecordName;
    // The upgrade is needed only to mark the record. If it fails, the error is returned before
    // anything is redirected.
    if (!m_pHostRecord->isResolved()) {
        Tavo::ErrorStatus es = Tavo::eOk;
        const bool upgraded = xrefMergeUpgrade(m_pHostRecord, es);
        if (es != Tavo::eOk)
            return es;
        xrefLayersMarkResolved(m_pHostRecord, currentXrefBlockId(), true);
        if (upgraded)
            (void)m_pHostRecord->downgradeOpen();
    }
    return redirectedRecord();
}

// Brings the linetype into the host in one of two ways: cloned if the style info lists it,
// otherwise the xref record itself is handed to the host table. Its state is updated first, so
// both ways start from the same record.
Tavo::ErrorStatus KtDbXrefLinetypeTable::cloneXrefRecordToHost(KtDbIdMapping &mapping)
{
    Tavo::ErrorStatus es = updateXrefRecordState();
    if (es != Tavo::eOk)
        return es;
    if (m_pStyleInfo != nullptr && m_pStyleInfo->hasLinetype(m_xrefRecordId)) {
        // A linetype that merged layers use is copied, so that their references follow it.
        es = xrefLayersCloneInto(m_pXrefRecord, m_pHostTable, mapping, m_pHostRecord,
                                 m_hostRecordId);
        if (es != Tavo::eOk)
            return es;
        (void)m_pStyleInfo->appendShapeFromLinetype(KtDbLinetypeTableRecord::cast(m_pXrefRecord));
    } else {
        // The record itself moves into the host's table.
        m_pHostRecord = m_pXrefRecord;
    }
    // m_pHostRecord is now either the clone or the very object in m_pXrefRecord. Code that closes
    // or changes one of the two has to allow for them being the same.
    es = addRecordToHostTable();
    if (es != Tavo::eOk)
        return es;
    fireRedirectedNotify();
    return Tavo::eOk;
}

// ---- Text styles ----------------------------------------------------------------------------

KtDbXrefTextStyleTable::KtDbXrefTextStyleTable() = default;

KtDbXrefTextStyleTable::~KtDbXrefTextStyleTable()
{
    KtDbXrefTextStyleTable::closeAllData(true);
}

bool KtDbXrefTextStyleTable::initialize(KtDbDatabase *xrefDb, KtDbXrefManager *manager,
                                        KtDbNestedList *nestedList, bool keep)
{
    m_pStyleInfo = manager != nullptr ? manager->styleInfo() : nullptr;
    // Cleared here and again for every record, since the flag chooses between matching by file and
    // matching by name.
    m_shape = false;
    return KtDbXrefSymbolTable::initialize(xrefDb, manager, nestedList, keep);
}

void KtDbXrefTextStyleTable::closeAllData(bool all)
{
    KtDbXrefSymbolTable::closeAllData(all);
}

KtDbObjectId KtDbXrefTextStyleTable::getSymbolTableId() const
{
    return m_pXrefDb != nullptr ? m_pXrefDb->textStyleTableId() : KtDbObjectId();
}

bool KtDbXrefTextStyleTable::initialize(KtDbDatabase *hostDb)
{
    return hostDb != nullptr && openHostTable(hostDb->textStyleTableId());
}

int KtDbXrefTextStyleTable::getHostRecordDataByXrefName(bool openErased)
{
    return lookUpHostRecord(openErased);
}

// A dependent style needs visretain and an entry among the shape styles of the style info. The
// skip list then holds back ordinary styles but not shape files: with the block in the list,
// m_shape true still gives true.
bool KtDbXrefTextStyleTable::canProcessXrefRecord() const
{
    if (m_pXrefRecord == nullptr)
        return false;
    if (!m_pXrefRecord->isDependent())
        return true;
    if (!isVisretain() || m_pStyleInfo == nullptr || !m_pStyleInfo->hasShapeStyle(m_xrefRecordId))
        return false;
    return !m_skipList.contains(m_pXrefRecord->xrefBlockId()) || m_shape;
}

// Loads the style and tells whether it is to be merged. No style name is reserved, so unlike
// layers and linetypes nothing is redirected at this point.
bool KtDbXrefTextStyleTable::checkNeedCloneRecord(KtDbObjectId id)
{
    clearPreProcessData();
    m_shape = false;
    if (id.isNull())
        return false;
    m_xrefRecordId = id;
    m_recordGiven = 1;
    if (xrefMergeOpenRecord(id, m_pXrefRecord, KtDb::kForRead) != Tavo::eOk)
        return false;
    if (m_pXrefRecord->getName(m_name) != Tavo::eOk)
        m_name = L"";
    const auto *style = KtDbTextStyleTableRecord::cast(m_pXrefRecord);
    // Has to be set before canProcessXrefRecord, which reads it for the skip list exception.
    m_shape = style != nullptr && style->isShapeFile();
    return canProcessXrefRecord();
}

// Looks for a host style by the file name of the xref's shape style instead of by record name.
// Returns 1 with the match left open for read in m_pHostRecord, 0 when the table holds none, and
// -1 when the table or one of its records cannot be read.
int KtDbXrefTextStyleTable::getHostRecordDataByXrefShape()
{
    const auto *style = KtDbTextStyleTableRecord::cast(m_pXrefRecord);
    if (style == nullptr || m_pHostTable == nullptr)
        return -1;
    const wchar_t *file = nullptr;
    // A style without a file name is compared as an empty one, so the search still runs.
    if (style->fileName(file) != Tavo::eOk || file == nullptr)
        file = L"";
    const KtString shapeFile(file);
    KtDbSymbolTableIterator *iterator = nullptr;
    if (m_pHostTable->newIterator(iterator, true, true) != Tavo::eOk || iterator == nullptr)
        return -1;
    int answer = 0;
    for (; !iterator->done(); iterator->step(true, true)) {
        KtDbSymbolTableRecord *record = nullptr;
        if (iterator->getRecord(record, KtDb::kForRead, false) != Tavo::eOk || record == nullptr) {
            // One unreadable record ends the search as failed: going on could report no match
            // although the unread style was the one.
            answer = -1;
            break;
        }
        const auto *candidate = KtDbTextStyleTableRecord::cast(record);
        const wchar_t *candidateFile = nullptr;
        if (candidate == nullptr || candidate->isShapeFile()
            || candidate->fileName(candidateFile) != Tavo::eOk || candidateFile == nullptr
            || shapeFile.compare(candidateFile) != 0) {
            (void)record->close();
            continue;
        }
        // A host record left from before is closed before its pointer is replaced, unless it is
        // the xref record, which is still needed.
        if (m_pHostRecord != nullptr && m_pHostRecord != m_pXrefRecord)
            (void)m_pHostRecord->close();
        m_pHostRecord = record;
        m_hostRecordId = record->objectId();
        answer = 1;
        break;
    }
    delete iterator;
    // Set only after a full search without a match; after -1 the name is not touched.
    if (answer == 0)
        setNewXrefName(L"SHAPE|REF");
    return answer;
}

// Shape files are matched by file, other styles by their built name. There is no purge here:
// without visretain an ordinary style found in the host gives 1, and redirectorToIdenticalRecord
// then answers eDuplicateRecordName.
int KtDbXrefTextStyleTable::checkGenerateIdenticalRecord()
{
    if (m_shape)
        return getHostRecordDataByXrefShape();
    if (buildingXrefName() != Tavo::eOk)
        return -1;
    return getHostRecordDataByXrefName(false);
}

Tavo::ErrorStatus KtDbXrefTextStyleTable::redirectorToIdenticalRecord()
{
    if (m_pHostRecord == nullptr)
        return Tavo::eOk;
    // A style of the host's own serves the shape as it is; giving it an xref block would tie it to
    // this xref.
    if (m_shape && !m_pHostRecord->isDependent())
        return redirectedRecord();
    // Visretain matters for ordinary styles only; a shape file may share a dependent host style
    // without it.
    if (!m_shape && !isVisretain())
        return Tavo::eDuplicateRecordName;
    Tavo::ErrorStatus es = Tavo::eOk;
    const bool upgraded = xrefMergeUpgrade(m_pHostRecord, es);
    if (es != Tavo::eOk)
        return es;
    if (!m_pHostRecord->isResolved()) {
        // False here because the xref block is set below, for this case and for a shape style that
        // was already resolved.
        xrefLayersMarkResolved(m_pHostRecord, KtDbObjectId(), false);
    } else if (!m_shape) {
        // An ordinary style that is already resolved keeps its xref block; it is only put back to
        // its former open mode and redirected to.
        if (upgraded)
            (void)m_pHostRecord->downgradeOpen();
        return redirectedRecord();
    }
    (void)xrefMergeRecordImp(m_pHostRecord)->setXrefBlockId(currentXrefBlockId());
    if (upgraded)
        (void)m_pHostRecord->downgradeOpen();
    return redirectedRecord();
}

// Shape files, and styles listed as shapes by merged linetypes, are cloned; any other style moves
// into the host table as the same object. With m_shape true the style info is not even asked, so a
// missing one does no harm.
Tavo::ErrorStatus KtDbXrefTextStyleTable::cloneXrefRecordToHost(KtDbIdMapping &mapping)
{
    Tavo::ErrorStatus es = updateXrefRecordState();
    if (es != Tavo::eOk)
        return es;
    if (m_shape || (m_pStyleInfo != nullptr && m_pStyleInfo->hasShapeStyle(m_xrefRecordId))) {
        es = xrefLayersCloneInto(m_pXrefRecord, m_pHostTable, mapping, m_pHostRecord,
                                 m_hostRecordId);
        if (es != Tavo::eOk)
            return es;
    } else {
        // The record itself moves into the host's table.
        m_pHostRecord = m_pXrefRecord;
    }
    // Both ways meet here with m_pHostRecord set, and the notification waits until the host table
    // has taken the record.
    es = addRecordToHostTable();
    if (es != Tavo::eOk)
        return es;
    fireRedirectedNotify();
    return Tavo::eOk;
}
