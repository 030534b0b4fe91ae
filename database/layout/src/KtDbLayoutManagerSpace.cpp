// The layout manager's work on the paper space: keeping the state of the layout being left,
// making another layout block the paper space, and the viewport queries.

#include "KtDbBlockTable.h"
#include "KtDbBlockTableImp.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbEntity.h"
#include "KtDbFunctions.h"
#include "KtDbGlobals.h"
#include "KtDbHeaderVar.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbImpDatabase.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbLayout.h"
#include "KtDbLayoutImp.h"
#include "KtDbLayoutManager.h"
#include "KtDbReactorCollection.h"
#include "KtDbSystemInternals.h"
#include "KtDbVXTable.h"
#include "KtDbVXTableRecord.h"
#include "KtDbViewport.h"
#include "KtRxModuleGlobal.h"

namespace {

// The cast is unchecked; it relies on the parameter type, since the implementation object of a
// KtDbLayout is taken to be a KtDbLayoutImp. The pointer belongs to the layout, so use it only
// while that layout is open.
KtDbLayoutImp *managerLayoutImp(KtDbLayout *layout)
{
    return static_cast<KtDbLayoutImp *>(KtDbSystemInternals::getImpObject(layout));
}

KtDbGlobals *managerGlobals()
{
    // Host services may not be installed, and installed ones may have no working globals; both
    // cases fall through to the default globals.
    KtDbGlobals *globals = s_pServices ? s_pServices->workingGlobals() : nullptr;
    return globals ? globals : getDefaultGlobals();
}

// The viewport entity of the VX record id; null when it does not open or has none.
KtDbObjectId viewportOfVxRecord(KtDbObjectId recordId)
{
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, recordId, KtDb::kForRead) != Tavo::eOk)
        return KtDbObjectId();
    const KtDbVXTableRecord *record = KtDbVXTableRecord::cast(object);
    // The id is copied out here because the record must not be touched once the object is closed.
    // An object of another class gives a null id.
    const KtDbObjectId viewport = record ? record->viewportEntityId() : KtDbObjectId();
    (void)object->close();
    return viewport;
}

// The record of the VX table tableId that stands for viewportId; null when none does.
KtDbObjectId vxRecordOfViewport(KtDbObjectId tableId, KtDbObjectId viewportId)
{
    KtDbObjectId found;
    KtDbObject *object = nullptr;
    // The null test comes first for a reason: a record without a viewport entity would otherwise
    // compare equal to a null viewportId and be reported as a match.
    if (viewportId.isNull() || ktdbOpenKtDbObject(object, tableId, KtDb::kForRead) != Tavo::eOk)
        return found;
    KtDbVXTable *table = KtDbVXTable::cast(object);
    KtDbVXTableIterator *it = nullptr;
    if (table && table->newIterator(it) == Tavo::eOk && it) {
        // The search ends at the first match. A record that does not open is skipped with
        // continue, which still runs step(), so the loop moves on.
        for (; !it->done() && found.isNull(); it->step()) {
            KtDbVXTableRecord *record = nullptr;
            if (it->getRecord(record, KtDb::kForRead) != Tavo::eOk || !record)
                continue;
            if (record->viewportEntityId() == viewportId)
                found = record->objectId();
            (void)record->close();
        }
        // newIterator hands over a heap object that the caller must delete; the table stays open
        // until the iterator is gone.
        delete it;
    }
    (void)object->close();
    return found;
}

// Opens id for write as a T (a viewport or a layout); null when it does not open or is
// something else.
template <class T> T *managerOpenForWrite(KtDbObjectId id)
{
    // The caller owns the open object and has to close it when the result is not null.
    if (!id.isValid())
        return nullptr;
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, id, KtDb::kForWrite) != Tavo::eOk || !object)
        return nullptr;
    T *opened = T::cast(object);
    // On a class mismatch the caller receives null and could not close the object, so it is closed
    // here; otherwise it would stay open for write.
    if (!opened)
        (void)object->close();
    return opened;
}

} // namespace

// Copies the on/off state from each readable VX record to its viewport entity, the opposite
// direction to step 3 of exchangeLayout. Works on the table that is the database's current one at
// the time of the call, so it has to run before another table is put in its place.
Tavo::ErrorStatus KtDbLayoutManagerBase::saveCurrentVpsStatus(KtDbDatabase *db)
{
    if (!db)
        return Tavo::eNoDatabase;
    KtDbObject *object = nullptr;
    Tavo::ErrorStatus es = ktdbOpenKtDbObject(object, db->VXTableId(), KtDb::kForRead);
    if (es != Tavo::eOk)
        return es;
    KtDbVXTable *table = KtDbVXTable::cast(object);
    KtDbVXTableIterator *it = nullptr;
    if (table && table->newIterator(it) == Tavo::eOk && it) {
        for (; !it->done(); it->step()) {
            KtDbVXTableRecord *record = nullptr;
            if (it->getRecord(record, KtDb::kForRead) != Tavo::eOk || !record)
                continue;
            // A record whose viewport does not open for write is passed over, and this does not
            // affect the returned status.
            if (KtDbViewport *viewport =
                        managerOpenForWrite<KtDbViewport>(record->viewportEntityId())) {
                if (record->isViewportOn())
                    (void)viewport->setOn();
                else
                    (void)viewport->setOff();
                (void)viewport->close();
            }
            (void)record->close();
        }
        delete it;
    }
    (void)object->close();
    return table ? Tavo::eOk : Tavo::eNotThatKindOfClass;
}

// Stores the database's current layout variables and active viewport in the layout of the present
// paper space, without switching anything. The way there is block table, paper space block, layout
// id, layout; each object is closed before the next is opened.
Tavo::ErrorStatus KtDbLayoutManagerBase::saveCurrentLayoutStatus(KtDbDatabase *db)
{
    if (!db)
        return Tavo::eNoDatabase;
    KtDbBlockTable *table = nullptr;
    Tavo::ErrorStatus es = db->getBlockTable(table, KtDb::kForRead);
    if (es != Tavo::eOk)
        return es;
    const KtDbObjectId paperSpace = table->paperSpaceId();
    (void)table->close();
    KtDbObject *object = nullptr;
    es = ktdbOpenKtDbObject(object, paperSpace, KtDb::kForRead);
    if (es != Tavo::eOk)
        return es;
    const KtDbBlockTableRecord *block = KtDbBlockTableRecord::cast(object);
    const KtDbObjectId layoutId = block ? block->getLayoutId() : KtDbObjectId();
    (void)object->close();
    es = ktdbOpenKtDbObject(object, layoutId, KtDb::kForWrite);
    if (es != Tavo::eOk)
        return es;
    KtDbLayout *layout = KtDbLayout::cast(object);
    if (!layout) {
        (void)object->close();
        return Tavo::eNotThatKindOfClass;
    }
    KtDbLayoutImp *imp = managerLayoutImp(layout);
    // This status is the one returned at the end; storing the active viewport afterwards does not
    // change it.
    es = imp->setLayoutVariablesFromDb();
    const KtDbObjectId current = KtDbSystemInternals::getImpDatabase(db)->headerVar().topvpind();
    // The header names the current viewport by its VX record, while the layout stores the viewport
    // entity, so the id is translated first.
    const KtDbObjectId viewport = current.isNull() ? KtDbObjectId() : viewportOfVxRecord(current);
    if (viewport.isValid())
        (void)imp->setActiveVpId(viewport);
    (void)layout->close();
    return es;
}

// Switches the paper space to blockId in two halves: the state of the old layout is written back
// while the header still describes it, then the target layout's state is loaded into the header.
// Swapping the halves would store the target's variables and VX table in the old layout.
Tavo::ErrorStatus KtDbLayoutManagerBase::exchangeLayout(KtDbDatabase *db, KtDbObjectId blockId)
{
    if (!db)
        return Tavo::eNoDatabase;
    KtDbImpDatabase *impDb = KtDbSystemInternals::getImpDatabase(db);
    KtDbBlockTable *table = nullptr;
    Tavo::ErrorStatus es = db->getBlockTable(table, KtDb::kForRead);
    if (es != Tavo::eOk)
        return es;
    KtDbObjectId leaving;
    es = table->getAt(L"*Paper_Space", leaving);
    const KtDbObjectId modelSpace = table->modelSpaceId();
    (void)table->close();
    // Without a paper space block there is nothing to exchange, and the call returns eOk with
    // nothing changed.
    if (es != Tavo::eOk || leaving.isNull())
        return Tavo::eOk;

    // 1. The layout being left keeps its variables, its active viewport and its VX table.
    KtDbObjectId leavingLayoutId;
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, leaving, KtDb::kForRead) == Tavo::eOk) {
        if (const KtDbBlockTableRecord *block = KtDbBlockTableRecord::cast(object))
            leavingLayoutId = block->getLayoutId();
        (void)object->close();
    }
    KtDbLayout *leavingLayout = managerOpenForWrite<KtDbLayout>(leavingLayoutId);
    // Without a layout to write to, the viewports still receive their on/off state through the
    // else branch.
    if (leavingLayout) {
        KtDbLayoutImp *imp = managerLayoutImp(leavingLayout);
        const KtDbObjectId current = impDb->headerVar().topvpind();
        const KtDbObjectId viewport =
                current.isNull() ? KtDbObjectId() : viewportOfVxRecord(current);
        // When there is no current VX record, or it leads to no viewport, the layout keeps the
        // active viewport it already had.
        if (viewport.isValid())
            (void)imp->setActiveVpId(viewport);
        (void)imp->setLayoutVariablesFromDb();
        (void)saveCurrentVpsStatus(db);
        // The table id has to be stored before the header is pointed at another table below, so
        // that a later switch back finds this table again through vxTable().
        imp->setVXTable(db->VXTableId());
        (void)leavingLayout->close();
    } else {
        (void)saveCurrentVpsStatus(db);
    }

    // 2. The target block.
    if (ktdbOpenKtDbObject(object, blockId, KtDb::kForRead) != Tavo::eOk)
        return Tavo::eOk;
    const KtDbBlockTableRecord *target = KtDbBlockTableRecord::cast(object);
    const KtDbObjectId targetLayoutId = target ? target->getLayoutId() : KtDbObjectId();
    (void)object->close();
    if (!target)
        return Tavo::eNotThatKindOfClass;
    KtDbGlobals *globals = managerGlobals();
    // The globals change only when blockId is neither of the two blocks they already hold nor this
    // database's model space.
    if (globals->paperSpaceBlockId() != blockId && globals->modelSpaceBlockId() != blockId
        && blockId != modelSpace)
        globals->setPaperSpaceBlockId(blockId);

    // The layout being left is already closed, so its write open does not stand in the way when
    // blockId is that same block. This layout stays open until step 5, so a return added in
    // between must close it, as the one in step 4 does.
    KtDbLayout *layout = managerOpenForWrite<KtDbLayout>(targetLayoutId);
    KtDbLayoutImp *imp = layout ? managerLayoutImp(layout) : nullptr;

    // 3. The target layout's variables and VX table become the database's.
    if (imp)
        (void)imp->restoreLayoutVariablesToDb();
    KtDbObjectId vxTableId = imp ? imp->vxTable() : KtDbObjectId();
    KtDbVXTable *vxTable = nullptr;
    if (vxTableId.isValid() && ktdbOpenKtDbObject(object, vxTableId, KtDb::kForRead) == Tavo::eOk) {
        vxTable = KtDbVXTable::cast(object);
        // A stored id that leads to something other than a VX table leaves vxTable null, and step
        // 4 then builds a new table.
        if (!vxTable)
            (void)object->close();
    }
    if (vxTable) {
        impDb->headerVar()._setvxTable(vxTableId);
        KtDbVXTableIterator *it = nullptr;
        if (vxTable->newIterator(it) == Tavo::eOk && it) {
            for (; !it->done(); it->step()) {
                KtDbVXTableRecord *record = nullptr;
                if (it->getRecord(record, KtDb::kForWrite) != Tavo::eOk || !record)
                    continue;
                // Each viewport is linked back to its record, and the record takes its on/off
                // state from the viewport. A viewport that was switched off when its layout was
                // left thus comes back with its record off.
                if (KtDbViewport *viewport =
                            managerOpenForWrite<KtDbViewport>(record->viewportEntityId())) {
                    (void)viewport->setVxTableRecordId(record->objectId());
                    record->setViewportOn(viewport->isOn());
                    (void)viewport->close();
                }
                (void)record->close();
            }
            delete it;
        }
        (void)vxTable->close();
    } else {
        // 4. A new VX table, filled from the layout's viewports or those of the block.
        auto *newTable = new KtDbVXTable;
        // On success vxTableId is overwritten with the new table's id, which the header, the
        // layout and step 5 then use.
        es = db->addKtDbObject(vxTableId, newTable);
        if (es != Tavo::eOk) {
            // The database did not take the table over, so it is still owned here and is deleted,
            // not closed.
            delete newTable;
            if (layout)
                (void)layout->close();
            return es;
        }
        impDb->headerVar()._setvxTable(vxTableId);
        if (imp)
            imp->setVXTable(vxTableId);
        const KtArray<KtDbObjectId> listed = imp ? imp->viewportArray() : KtArray<KtDbObjectId>();
        (void)impDb->buildVXTableRecordsFor(newTable, listed, blockId, KtDbObjectId());
        (void)newTable->close();
        if (imp)
            (void)imp->buildVPsFromVXTab();
    }

    // 5. The current VX record is that of the layout's active viewport.
    KtDbObjectId currentRecord;
    if (imp) {
        const KtDbObjectId active = imp->activeViewportId();
        // An erased or missing active viewport leaves currentRecord null.
        if (active.isValid() && !active.isErased())
            currentRecord = vxRecordOfViewport(vxTableId, active);
        (void)layout->close();
    }
    // Set even when null, so that the header does not go on naming a record from the previous
    // layout's VX table.
    impDb->headerVar()._settopvpind(currentRecord);

    // 6. The target block becomes the paper space.
    es = db->getBlockTable(table, KtDb::kForWrite);
    if (es != Tavo::eOk)
        return es;
    auto *tableImp = static_cast<KtDbBlockTableImp *>(KtDbSystemInternals::getImpObject(table));
    if (tableImp) {
        // Called while the block table still holds the old paper space id; setSpaceId replaces it
        // on the next line.
        tableImp->_recordSpaceModify(false);
        tableImp->setSpaceId(false, blockId);
    }
    (void)table->close();
    impDb->setPaperSpace(blockId);
    return Tavo::eOk;
}

// Goes from a clip entity back to its viewport by way of the entity's persistent reactors. The
// first match is returned, or a null id when there is none.
KtDbObjectId KtDbLayoutManagerBase::getNonRectVPIdFromClipId(KtDbObjectId clipId)
{
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, clipId, KtDb::kForRead) != Tavo::eOk)
        return KtDbObjectId();
    // The persistent reactors first, so that the clip entity is closed before they open.
    KtArray<KtDbObjectId> reactorIds;
    if (const KtDbReactorCollection *reactors = object->reactors()) {
        for (int i = 0; i < reactors->length(); ++i) {
            const KtDbObjectReactorAdapter *entry = reactors->entry(i);
            // Persistent entries carry an object id, which stays usable after the clip entity is
            // closed; the other entries are ignored.
            if (entry && entry->isPersistent())
                reactorIds.append(entry->persistentId());
        }
    }
    (void)object->close();
    for (int i = 0; i < reactorIds.length(); ++i) {
        KtDbObject *reactor = nullptr;
        if (ktdbOpenKtDbObject(reactor, reactorIds[i], KtDb::kForRead) != Tavo::eOk)
            continue;
        const KtDbViewport *viewport = KtDbViewport::cast(reactor);
        // Being a viewport among the reactors is not enough: it must also name clipId as its clip
        // entity. The result is worked out before the close, after which viewport must not be
        // used.
        const bool match = viewport && viewport->nonRectClipEntityId() == clipId;
        (void)reactor->close();
        if (match)
            return reactorIds[i];
    }
    return KtDbObjectId();
}

// Looks in the working database, not in one given by the caller.
bool KtDbLayoutManagerBase::isVpnumClipped(int number)
{
    KtDbDatabase *db = ktdbWorkingDatabase();
    if (!db)
        return false;
    KtArray<KtDbObjectId> viewports;
    (void)db->getViewportArray(viewports, true);
    if (viewports.isEmpty())
        return false;
    KtDbObjectId clipId;
    bool found = false;
    // found ends the loop after the first viewport with this number, once that viewport has been
    // closed.
    for (int i = 0; i < viewports.length() && !found; ++i) {
        KtDbObject *object = nullptr;
        if (ktdbOpenKtDbObject(object, viewports[i], KtDb::kForRead) != Tavo::eOk)
            continue;
        if (const KtDbViewport *viewport = KtDbViewport::cast(object)) {
            if (viewport->number() == number) {
                found = true;
                clipId = viewport->nonRectClipEntityId();
            }
        }
        (void)object->close();
    }
    if (!found || clipId.isNull())
        return true;
    KtDbEntity *clip = nullptr;
    if (ktdbOpenKtDbEntity(clip, clipId, KtDb::kForRead) != Tavo::eOk)
        return true;
    const KtDbObjectId layerId = clip->layerId();
    (void)clip->close();
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, layerId, KtDb::kForRead) != Tavo::eOk)
        return true;
    const KtDbLayerTableRecord *layer = KtDbLayerTableRecord::cast(object);
    // With a clip entity at hand, its layer decides: frozen gives false, not frozen gives true. An
    // object that is not a layer record counts as not frozen.
    const bool frozen = layer && layer->isFrozen();
    (void)object->close();
    return !frozen;
}
