// The header record's filer families and the references it gives purge, wblock and audit.

#include "KtDbAnnotationScale.h"
#include "KtDbDatabase.h"
#include "KtDbDeepCloneFiler.h"
#include "KtDbDwgFiler.h"
#include "KtDbFilerController.h"
#include "KtDbHeaderVar.h"
#include "KtDbHeaderVarFiling.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbIdFiler.h"
#include "KtDbIdRefQueue.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpDeepCloneFiler.h"
#include "KtDbPurgeFiler.h"
#include "KtDbStandardStyleIds.h"
#include "KtDbSymbolTable.h"
#include "KtDbSymbolTableRecord.h"
#include "KtDbSymbolUtilities.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"
#include "PvDbAuxDwgFiler.h"
#include "PvDwgProxyAuxFiler.h"

#include <memory>

// Decides by the filer's run-time class and not by filerType, so a class derived from one of the
// four families is accepted as well.
bool ktdbHeaderFilerAccepted(const KtDbDwgFiler *filer)
{
    if (filer == nullptr)
        return false;
    // The classes come with the DWG layer's registration; until then no filer is of a family.
    KtRxClass *cls = filer->isA();
    if (cls == nullptr)
        return false;
    // desc() can be null before registration, so each family is tested before it is compared; a
    // missing one is passed over and the others still count.
    for (KtRxClass *family : {PvDbAuxDwgFiler::desc(), KtDbWblockCloneFiler::desc(),
                              KtDbPurgeFiler::desc(), KtDbXlateFilerImp::desc()}) {
        if (family != nullptr && cls->isDerivedFrom(family))
            return true;
    }
    return false;
}

namespace {
// Hands one id to the filer as a hard pointer, through a queue that lives only for this call. Null
// ids are not filtered here; callers that want that test first.
void headerRefAdd(KtDbDwgFiler *filer, const KtDbObjectId &id)
{
    KtDbIdRefQueue queue(id, KtDb::kHardPointerRef);
    (void)filer->addReferences(queue);
}

// The standard style that lookup finds in dictId, when it is another object than current.
void headerRefAddStandard(KtDbDwgFiler *filer,
                          Tavo::ErrorStatus (*lookup)(KtDbObjectId &, KtDbObjectId),
                          const KtDbObjectId &dictId, const KtDbObjectId &current)
{
    KtDbObjectId standard;
    // The current style has already been added by the caller, so a standard style equal to it
    // would be reported twice. A failed lookup adds nothing.
    if (lookup(standard, dictId) == Tavo::eOk && !standard.isNull() && standard != current)
        headerRefAdd(filer, standard);
}

// Every record of the viewport table with the active viewport name.
void headerRefAddActiveViewports(KtDbDwgFiler *filer, const KtDbObjectId &tableId,
                                 const KtDbSymbolUtilities::Services *services)
{
    // A table that cannot be opened simply contributes no references; the caller is not told.
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, tableId, KtDb::kForRead) != Tavo::eOk)
        return;
    KtDbSymbolTable *table = KtDbSymbolTable::cast(object);
    KtDbSymbolTableIterator *iterator = nullptr;
    // The object was opened above, so this way out has to close it too. It closes through object,
    // because table is null when the cast failed.
    if (table == nullptr || table->newIterator(iterator) != Tavo::eOk || iterator == nullptr) {
        (void)object->close();
        return;
    }
    // Without the symbol services the literal name is used, so the search still works.
    const wchar_t *activeName = services ? services->viewportActiveName() : L"*Active";
    for (; !iterator->done(); iterator->step()) {
        KtDbSymbolTableRecord *record = nullptr;
        // A record that cannot be opened is skipped, and continue still runs step(), so the loop
        // moves on.
        if (iterator->getRecord(record, KtDb::kForRead) != Tavo::eOk || record == nullptr)
            continue;
        KtString name;
        const bool active = record->getName(name) == Tavo::eOk && name.compare(activeName) == 0;
        // The name and id are taken while the record is open. It is then closed before the filer
        // gets the id, and the pointer is not used again.
        const KtDbObjectId id = record->objectId();
        (void)record->close();
        if (active)
            headerRefAdd(filer, id);
    }
    // The iterator belongs to this function and is deleted while its table is still open.
    delete iterator;
    (void)table->close();
}
} // namespace

// Adds objects the filer should treat as referenced by the header. A purge filer gets the full
// set, a wblock clone filer only the application id, and other filers nothing.
void ktdbHeaderAddFilerReferences(const KtDbHeaderVar &header, KtDbDwgFiler *filer)
{
    if (filer == nullptr)
        return;
    const int type = filer->filerType();
    if (type != KtDb::kPurgeFiler && type != KtDb::kWblockCloneFiler)
        return;
    // A header that belongs to no database falls back on the working database. If that is missing
    // too, the steps that need a database are left out and the header's own ids are still added.
    KtDbDatabase *db = header.database();
    if (db == nullptr && s_pServices != nullptr)
        db = s_pServices->workingDatabase();
    const KtDbSymbolUtilities::Services *services = ktdbGetSymbolSvc();
    // The id stays null when the services or the database are missing.
    const KtDbObjectId acadApp = services && db ? services->regAppTavoId(db) : KtDbObjectId();
    if (type == KtDb::kWblockCloneFiler) {
        headerRefAdd(filer, acadApp);
        return;
    }
    if (db != nullptr) {
        headerRefAdd(filer, db->globalMaterial());
        headerRefAdd(filer, db->byBlockMaterial());
    }
    headerRefAdd(filer, header.cmaterial());
    headerRefAdd(filer, acadApp);
    headerRefAdd(filer, header.cmlstyleID());
    // Keeps the standard multiline style as well when another one is current. Table and
    // multileader styles follow the same pattern below.
    headerRefAddStandard(filer, ktdbStandardMlineStyleId, header.mlStyleDictionary(),
                         header.cmlstyleID());
    if (db != nullptr)
        headerRefAdd(filer, db->scaleListDictionaryId());
    {
        // The SCALE object that the current annotation scale's identifier names (a default
        // scale's, none, when CANNOSCALE is not set).
        std::unique_ptr<KtDbAnnotationScale> scale(header.cannoscale());
        if (scale)
            headerRefAdd(filer, scale->scaleId());
    }
    headerRefAdd(filer, header.tableStyleDictionary());
    headerRefAdd(filer, header.tablestyle());
    headerRefAddStandard(filer, ktdbStandardTableStyleId, header.tableStyleDictionary(),
                         header.tablestyle());
    headerRefAdd(filer, header.mleaderStyleDictionary());
    headerRefAdd(filer, header.mleaderstyle());
    headerRefAddStandard(filer, ktdbStandardMLeaderStyleId, header.mleaderStyleDictionary(),
                         header.mleaderstyle());
    if (db != nullptr) {
        const KtDbObjectId detail = db->getDetailViewStyleDictionaryId();
        // These two dictionaries are added only when their ids are valid, so a drawing without
        // them contributes nothing here.
        if (detail.isValid())
            headerRefAdd(filer, detail);
        const KtDbObjectId section = db->getSectionViewStyleDictionaryId();
        if (section.isValid())
            headerRefAdd(filer, section);
    }
    // Several records can bear the active name when the screen is split into tiled viewports, so
    // the whole table is searched.
    headerRefAddActiveViewports(filer, header.viewportTable(), services);
}

Tavo::ErrorStatus KtDbHeaderVar::dwgOut(KtDbDwgFiler *filer, KtDbIdMapping *) const
{
    if (filer == nullptr)
        return Tavo::eInvalidInput;
    // Gathers the references met while the record is written; they are handed to the real filer
    // afterwards.
    PvDwgProxyAuxFiler scratch;
    const Tavo::ErrorStatus es = writeRecord(&scratch, filer, filer->filerType());
    if (es != Tavo::eOk)
        return es;
    if (filer->usesReferences()) {
        KtDbOwnerFiler *owner = KtDbOwnerFiler::cast(filer);
        KtDbFilerController *gathered = scratch.referenceController();
        KtDbObjectId id;
        KtDb::ReferenceType kind = KtDb::kSoftPointerRef;
        // Takes references one at a time, each with its own kind, until the controller has none
        // left or yields a null id.
        while (gathered->takeReference(id, kind) && !id.isNull()) {
            // An owner filer has a queue of its own, which takes the id directly; another filer is
            // given a queue of one entry per reference.
            if (owner != nullptr) {
                (void)owner->referenceQueue().enqueue(id, kind);
            } else {
                KtDbIdRefQueue queue(id, kind);
                (void)filer->addReferences(queue);
            }
        }
    }
    // Read last, so an error the filer recorded while taking references is reported too.
    return filer->filerStatus();
}

// Follows dwgOut, but every reference goes through addReferences, with no branch for owner filers.
Tavo::ErrorStatus KtDbHeaderVar::dwgOutForAudit(KtDbAuditFiler *filer) const
{
    if (filer == nullptr)
        return Tavo::eInvalidInput;
    PvDwgProxyAuxFiler scratch;
    const Tavo::ErrorStatus es = writeRecord(&scratch, filer, filer->filerType());
    // On a failed write the references gathered so far are dropped with scratch, and the filer
    // receives none of them.
    if (es != Tavo::eOk)
        return es;
    if (filer->usesReferences()) {
        KtDbFilerController *gathered = scratch.referenceController();
        KtDbObjectId id;
        KtDb::ReferenceType kind = KtDb::kSoftPointerRef;
        while (gathered->takeReference(id, kind) && !id.isNull()) {
            KtDbIdRefQueue queue(id, kind);
            (void)filer->addReferences(queue);
        }
    }
    return filer->filerStatus();
}
