// Pairing the tables and named dictionaries of two databases before entities are cloned across,
// the cloning of their records and entries, and the named-dictionary accessors with their
// create flag.

#include "KtDbTableCloning.h"

#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbDictionaryWithDefault.h"
#include "KtDbIdMapping.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpIdMapping.h"
#include "KtDbMlineStyle.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbSymbolTable.h"
#include "KtDbSymbolTableRecord.h"
#include "KtDbSymbolUtilities.h"
#include "KtDbSystemInternals.h"

namespace {

// The deep-clone context of a wblock clone of objects, which keeps paper space unpaired.
constexpr int kTcWblockCloneObjects = 11;

// Dictionaries paired or cloned by these steps are entered with these flags.
KtDbIdPair tcPlainPair(KtDbObjectId key, KtDbObjectId value)
{
    return KtDbIdPair(key, value, false, false, false);
}

bool tcIsLive(KtDbObjectId id)
{
    return !id.isNull() && !id.isErased();
}

// Records source to destination, none of the flags set; a pair with a null side is left out, so
// that an object the destination lacks is cloned when something needs it.
void tcPair(KtDbIdMapping &idMap, KtDbObjectId source, KtDbObjectId destination)
{
    if (source.isNull() || destination.isNull())
        return;
    (void)idMap.assign(tcPlainPair(source, destination));
}

KtDbImpDatabase *tcOrigin(const KtDbIdMapping &idMap)
{
    const KtDbImpIdMapping *imp = KtDbSystemInternals::getImpIdMapping(&idMap);
    return imp ? KtDbImpDatabase::of(imp->origDb()) : nullptr;
}

KtDbImpDatabase *tcDestination(const KtDbIdMapping &idMap)
{
    KtDbDatabase *db = nullptr;
    (void)idMap.destDb(db);
    return KtDbImpDatabase::of(db);
}

// How an accessor fills the dictionary it made, once the named-object dictionary is closed.
using TcFill = void (*)(KtDbImpDatabase &imp, KtDbObjectId dictionaryId);

// The entry key of the named-object dictionary of imp. With create a missing or erased entry
// becomes a new dictionary (made by make), stored through the named-object dictionary opened
// for write, entered in the header slot setSlot and filled by fill; undo recording stops
// meanwhile when stopUndo.
KtDbObjectId tcNamedDictionary(KtDbImpDatabase &imp, const wchar_t *key, bool create, bool stopUndo,
                               KtDbDictionary *(*make)(), TcFill fill,
                               void (KtDbImpDatabase::*setSlot)(const KtDbObjectId &))
{
    KtDbDictionary *nod = nullptr;
    if (ktdbOpenObjectAs(imp.namedObjectsDictionaryId(), nod, KtDb::kForRead) != Tavo::eOk)
        return KtDbObjectId();
    KtDbObjectId id;
    (void)nod->getAt(key, id);
    if (!create || tcIsLive(id)) {
        (void)nod->close();
        return id;
    }
    if (stopUndo)
        imp.disableUndoRecording(true);
    id = KtDbObjectId();
    if (nod->upgradeOpen() == Tavo::eOk) {
        KtDbDictionary *dictionary = make();
        if (dictionary && nod->setAt(key, dictionary, id) == Tavo::eOk) {
            (void)dictionary->close();
        } else {
            ktdbDiscardNewObject(dictionary);
            id = KtDbObjectId();
        }
    }
    (void)nod->close();
    if (!id.isNull()) {
        if (setSlot)
            (imp.*setSlot)(id);
        if (fill)
            fill(imp, id);
    }
    if (stopUndo)
        imp.disableUndoRecording(false);
    return id;
}

KtDbDictionary *tcMakeDictionary()
{
    return new KtDbDictionary;
}

KtDbDictionary *tcMakeDictionaryWithDefault()
{
    return new KtDbDictionaryWithDefault;
}

void tcFillPlotStyleNames(KtDbImpDatabase &imp, KtDbObjectId dictionaryId)
{
    KtDbDictionaryWithDefault *dictionary = nullptr;
    if (ktdbOpenObjectAs(dictionaryId, dictionary, KtDb::kForWrite) != Tavo::eOk)
        return;
    (void)imp.addDefaultPlotStyleName(dictionary);
    (void)dictionary->close();
}

void tcFillMlineStyles(KtDbImpDatabase &imp, KtDbObjectId dictionaryId)
{
    KtDbDictionary *dictionary = nullptr;
    if (ktdbOpenObjectAs(dictionaryId, dictionary, KtDb::kForWrite) != Tavo::eOk)
        return;
    KtDbMlineStyle *style = imp.createStandardMlineStyle();
    KtDbObjectId styleId;
    if (style && dictionary->setAt(L"Standard", style, styleId) == Tavo::eOk)
        (void)style->close();
    else
        ktdbDiscardNewObject(style);
    (void)dictionary->close();
}

void tcFillScales(KtDbImpDatabase &imp, KtDbObjectId)
{
    ktdbInitializeAnnotationScales(imp.owner());
}

// The entry key of the named-object dictionary, looked up again after a function made it.
KtDbObjectId tcMadeElsewhere(KtDbImpDatabase &imp, const wchar_t *key, bool create,
                             void (*makeAll)(KtDbImpDatabase &imp))
{
    const KtDbObjectId found = tcNamedDictionary(imp, key, false, false, nullptr, nullptr, nullptr);
    if (!create || tcIsLive(found) || imp.namedObjectsDictionaryId().isNull())
        return found;
    imp.disableUndoRecording(true);
    makeAll(imp);
    imp.disableUndoRecording(false);
    return tcNamedDictionary(imp, key, false, false, nullptr, nullptr, nullptr);
}

// The image dictionary of the named-object dictionary; the raster image definitions keep no
// accessor of their own here.
KtDbObjectId tcImageDictionaryId(KtDbImpDatabase &imp)
{
    return tcNamedDictionary(imp, L"ACAD_IMAGE_DICT", false, false, nullptr, nullptr, nullptr);
}

KtDbObjectId tcRecord(KtDbObjectId tableId, const wchar_t *name)
{
    KtDbSymbolTable *table = nullptr;
    if (ktdbOpenObjectAs(tableId, table, KtDb::kForRead) != Tavo::eOk)
        return KtDbObjectId();
    KtDbObjectId id;
    if (table->getAt(name, id) != Tavo::eOk)
        id = KtDbObjectId();
    (void)table->close();
    return id;
}

// The default entries of two plot-style-name dictionaries stand for each other.
void tcPairPlotStyleDefaults(KtDbIdMapping &idMap, KtDbObjectId source, KtDbObjectId destination)
{
    KtDbDictionaryWithDefault *from = nullptr;
    if (ktdbOpenObjectAs(source, from, KtDb::kForRead) != Tavo::eOk)
        return;
    const KtDbObjectId sourceDefault = from->defaultId();
    (void)from->close();
    if (sourceDefault.isNull())
        return;
    KtDbDictionaryWithDefault *to = nullptr;
    if (ktdbOpenObjectAs(destination, to, KtDb::kForRead) != Tavo::eOk)
        return;
    const KtDbObjectId destinationDefault = to->defaultId();
    (void)to->close();
    tcPair(idMap, sourceDefault, destinationDefault);
}

} // namespace

// ---- Named dictionaries ----------------------------------------------------------------------

KtDbObjectId KtDbImpDatabase::getPlotStyleNameDictionaryId(bool create)
{
    return tcNamedDictionary(*this, L"ACAD_PLOTSTYLENAME", create, true,
                             &tcMakeDictionaryWithDefault, &tcFillPlotStyleNames,
                             &KtDbImpDatabase::setPlotStyleNameDictionaryId);
}

KtDbObjectId KtDbImpDatabase::getPlotSettingsDictionaryId(bool create)
{
    return tcNamedDictionary(*this, L"ACAD_PLOTSETTINGS", create, true, &tcMakeDictionary, nullptr,
                             &KtDbImpDatabase::setPlotSettingsDictionaryId);
}

KtDbObjectId KtDbImpDatabase::getMLStyleDictionaryId(bool create)
{
    return tcNamedDictionary(*this, L"ACAD_MLINESTYLE", create, false, &tcMakeDictionary,
                             &tcFillMlineStyles, &KtDbImpDatabase::setMLStyleDictionaryId);
}

KtDbObjectId KtDbImpDatabase::getColorDictionaryId(bool create)
{
    return tcNamedDictionary(*this, L"ACAD_COLOR", create, true, &tcMakeDictionary, nullptr,
                             &KtDbImpDatabase::setColorDictionaryId);
}

KtDbObjectId KtDbImpDatabase::getMaterialDictionaryId(bool create)
{
    return tcMadeElsewhere(*this, L"ACAD_MATERIAL", create,
                           [](KtDbImpDatabase &imp) { (void)imp.createDefaultMaterialTable(); });
}

KtDbObjectId KtDbImpDatabase::getTableStyleDictionaryId(bool create)
{
    return tcNamedDictionary(*this, L"ACAD_TABLESTYLE", create, true, &tcMakeDictionary, nullptr,
                             &KtDbImpDatabase::setTableStyleDictionaryId);
}

KtDbObjectId KtDbImpDatabase::getMLeaderStyleDictionaryId(bool create)
{
    return tcNamedDictionary(*this, L"ACAD_MLEADERSTYLE", create, true, &tcMakeDictionary, nullptr,
                             &KtDbImpDatabase::setMLeaderStyleDictionaryId);
}

KtDbObjectId KtDbImpDatabase::getScaleListDictionaryId(bool create)
{
    return tcNamedDictionary(*this, L"ACAD_SCALELIST", create, true, &tcMakeDictionary,
                             &tcFillScales, nullptr);
}

KtDbObjectId KtDbImpDatabase::getVisualStyleDictionaryId(bool create)
{
    return tcMadeElsewhere(*this, L"ACAD_VISUALSTYLE", create,
                           [](KtDbImpDatabase &imp) { ktdbVerifyDefVisualStyles(&imp); });
}

KtDbObjectId KtDbImpDatabase::getGroupDictionaryId(bool create)
{
    return tcNamedDictionary(*this, L"ACAD_GROUP", create, false, &tcMakeDictionary, nullptr,
                             &KtDbImpDatabase::setGroupDictionaryId);
}

KtDbObjectId KtDbImpDatabase::getLayoutDictionaryId(bool create)
{
    return tcNamedDictionary(*this, L"ACAD_LAYOUT", create, true, &tcMakeDictionary, nullptr,
                             &KtDbImpDatabase::setLayoutDictionaryId);
}

KtDbObjectId getRegAppAcadId(KtDbImpDatabase *imp)
{
    return imp ? tcRecord(imp->regAppTableId(), L"ACAD") : KtDbObjectId();
}

// ---- Pairing ---------------------------------------------------------------------------------

void wblockCloneTables(KtDbIdMapping &idMap)
{
    KtDbImpDatabase *source = tcOrigin(idMap);
    KtDbImpDatabase *destination = tcDestination(idMap);
    if (!source || !destination || source == destination)
        return;
    KtDbDatabase *sourceDb = source->owner();
    KtDbDatabase *destinationDb = destination->owner();
    const KtDbSymbolUtilities::Services *symbols = ktdbGetSymbolSvc();

    tcPair(idMap, source->layerTableId(), destination->layerTableId());
    tcPair(idMap, symbols->layerZeroId(sourceDb), symbols->layerZeroId(destinationDb));
    const KtDbObjectId sourceDefpoints = symbols->layerDefpointsId(sourceDb);
    if (!sourceDefpoints.isNull()) {
        KtDbObjectId destinationDefpoints;
        (void)KtDbSymbolUtilities::makeDefpointsLayer(destinationDefpoints, destinationDb);
        tcPair(idMap, sourceDefpoints, destinationDefpoints);
    }

    tcPair(idMap, source->blockTableId(), destination->blockTableId());
    tcPair(idMap, symbols->blockModelSpaceId(sourceDb), symbols->blockModelSpaceId(destinationDb));
    if (idMap.deepCloneContext() != kTcWblockCloneObjects)
        tcPair(idMap, symbols->blockPaperSpaceId(sourceDb),
               symbols->blockPaperSpaceId(destinationDb));

    tcPair(idMap, source->linetypeTableId(), destination->linetypeTableId());
    tcPair(idMap, symbols->linetypeContinuousId(sourceDb),
           symbols->linetypeContinuousId(destinationDb));
    tcPair(idMap, symbols->linetypeByBlockId(sourceDb), symbols->linetypeByBlockId(destinationDb));
    tcPair(idMap, symbols->linetypeByLayerId(sourceDb), symbols->linetypeByLayerId(destinationDb));

    tcPair(idMap, source->dimStyleTableId(), destination->dimStyleTableId());
    tcPair(idMap, source->regAppTableId(), destination->regAppTableId());
    tcPair(idMap, getRegAppAcadId(source), getRegAppAcadId(destination));

    tcPair(idMap, source->textStyleTableId(), destination->textStyleTableId());
    tcPair(idMap, source->viewTableId(), destination->viewTableId());
    tcPair(idMap, source->viewportTableId(), destination->viewportTableId());
    tcPair(idMap, source->UCSTableId(), destination->UCSTableId());
    tcPair(idMap, source->namedObjectsDictionaryId(), destination->namedObjectsDictionaryId());

    // These the destination makes when it lacks them.
    const KtDbDictionaryIdAccessor madeWhenMissing[] = {
            &KtDbImpDatabase::getGroupDictionaryId, &KtDbImpDatabase::getLayoutDictionaryId,
            &KtDbImpDatabase::getPlotSettingsDictionaryId,
            &KtDbImpDatabase::getPlotStyleNameDictionaryId,
            &KtDbImpDatabase::getMLStyleDictionaryId};
    for (KtDbDictionaryIdAccessor accessor : madeWhenMissing) {
        const KtDbObjectId from = (source->*accessor)(false);
        if (!tcIsLive(from))
            continue;
        const KtDbObjectId to = (destination->*accessor)(true);
        tcPair(idMap, from, to);
        if (accessor == &KtDbImpDatabase::getPlotStyleNameDictionaryId)
            tcPairPlotStyleDefaults(idMap, from, to);
    }

    // These are paired only when both have them.
    tcPair(idMap, tcImageDictionaryId(*source), tcImageDictionaryId(*destination));
    const KtDbDictionaryIdAccessor pairedWhenBoth[] = {
            &KtDbImpDatabase::getColorDictionaryId,
            &KtDbImpDatabase::getMaterialDictionaryId,
            &KtDbImpDatabase::getTableStyleDictionaryId,
            &KtDbImpDatabase::getMLeaderStyleDictionaryId,
            &KtDbImpDatabase::getScaleListDictionaryId,
            &KtDbImpDatabase::getVisualStyleDictionaryId};
    for (KtDbDictionaryIdAccessor accessor : pairedWhenBoth) {
        const KtDbObjectId from = (source->*accessor)(false);
        const KtDbObjectId to = (destination->*accessor)(false);
        if (tcIsLive(from) && tcIsLive(to))
            tcPair(idMap, from, to);
    }
}

// ---- Records and entries ---------------------------------------------------------------------

Tavo::ErrorStatus wblockCloneTableRecords(KtDbObjectId sourceTable, KtDbObjectId destinationTable,
                                          KtDbIdMapping &idMap)
{
    KtDbSymbolTable *table = nullptr;
    Tavo::ErrorStatus es = ktdbOpenObjectAs(sourceTable, table, KtDb::kForRead);
    if (es != Tavo::eOk)
        return es;
    KtDbSymbolTableIterator *it = nullptr;
    if (table->newIterator(it) == Tavo::eOk && it) {
        for (; !it->done(); it->step()) {
            KtDbSymbolTableRecord *record = nullptr;
            if (it->getRecord(record, KtDb::kForRead) != Tavo::eOk || !record)
                continue;
            KtDbObject *clone = nullptr;
            (void)record->wblockClone(table, clone, idMap);
            if (clone && clone != record)
                (void)clone->close();
            const KtDbObjectId recordId = record->objectId();
            (void)record->close();
            KtDbIdPair pair(recordId, KtDbObjectId(), false);
            if (!idMap.compute(pair) || !pair.isCloned() || pair.value().isNull())
                continue;
            KtDbObject *cloned = nullptr;
            if (ktdbOpenKtDbObject(cloned, pair.value(), KtDb::kForWrite) == Tavo::eOk) {
                cloned->setOwnerId(destinationTable);
                (void)cloned->close();
            }
        }
    }
    delete it;
    return table->close();
}

void wblockCloneDictionaryItems(KtDbObjectId sourceDictionary, KtDbObjectId destinationDictionary,
                                KtDbIdMapping &idMap)
{
    if (!tcIsLive(sourceDictionary))
        return;
    (void)idMap.assign(KtDbIdPair(sourceDictionary, destinationDictionary, true, false, false));
    KtDbDictionary *from = nullptr;
    if (ktdbOpenObjectAs(sourceDictionary, from, KtDb::kForRead) != Tavo::eOk)
        return;
    KtDbDictionary *to = nullptr;
    if (ktdbOpenObjectAs(destinationDictionary, to, KtDb::kForRead) != Tavo::eOk) {
        (void)from->close();
        return;
    }
    KtDbDictionaryIterator *it = from->newIterator();
    for (; it && !it->done(); it->next()) {
        KtDbObject *entry = nullptr;
        if (it->getObject(entry, KtDb::kForRead) != Tavo::eOk || !entry)
            continue;
        KtDbObject *clone = nullptr;
        const Tavo::ErrorStatus es = entry->wblockClone(to, clone, idMap, false);
        if (es == Tavo::eOk) {
            KtDbObject *target = clone != entry ? clone : nullptr;
            if (!target) {
                KtDbIdPair pair(entry->objectId(), KtDbObjectId(), false);
                if (idMap.compute(pair) && !pair.value().isNull()
                    && pair.value().database() == to->database())
                    (void)ktdbOpenKtDbObject(target, pair.value(), KtDb::kForWrite);
            }
            if (target) {
                // The clone answers to its new dictionary, no longer to the source's.
                (void)target->removePersistentReactor(sourceDictionary);
                target->addPersistentReactor(destinationDictionary);
                target->setOwnerId(destinationDictionary);
                (void)target->close();
            }
        } else if (clone && clone != entry) {
            (void)clone->close();
        }
        (void)entry->close();
    }
    delete it;
    (void)to->close();
    (void)from->close();
}

void wblockCloneDictionaryItemsFun(KtDbIdMapping &idMap, KtDbDictionaryIdAccessor accessor)
{
    KtDbImpDatabase *source = tcOrigin(idMap);
    KtDbImpDatabase *destination = tcDestination(idMap);
    if (!source || !destination || !accessor)
        return;
    const KtDbObjectId from = (source->*accessor)(false);
    if (!tcIsLive(from))
        return;
    KtDbObjectId to = (destination->*accessor)(false);
    if (!tcIsLive(to)) {
        to = (destination->*accessor)(true);
        if (to.isNull())
            return;
        wblockCloneDictionaryItems(from, to, idMap);
        return;
    }

    KtDbIdPair known(from, KtDbObjectId(), false);
    const bool mapped = idMap.compute(known);
    if (!mapped || (!known.isCloned() && known.value().isNull())) {
        KtDbObject *dictionary = nullptr;
        if (ktdbOpenKtDbObject(dictionary, from, KtDb::kForRead) != Tavo::eOk)
            return;
        // The clone goes where the destination keeps its own dictionary.
        KtDbObjectId ownerId;
        KtDbObject *destinationDictionary = nullptr;
        if (ktdbOpenKtDbObject(destinationDictionary, to, KtDb::kForRead) == Tavo::eOk) {
            ownerId = destinationDictionary->ownerId();
            (void)destinationDictionary->close();
        } else {
            ownerId = dictionary->ownerId();
        }
        KtDbObject *owner = nullptr;
        if (!ownerId.isNull())
            (void)ktdbOpenKtDbObject(owner, ownerId, KtDb::kForWrite);
        KtRxObject *ownerArgument = owner;
        if (!ownerArgument)
            ownerArgument = destination->owner();
        KtDbObject *clone = nullptr;
        (void)dictionary->wblockClone(ownerArgument, clone, idMap);
        if (clone && clone != dictionary) {
            KtDbIdPair now(from, KtDbObjectId(), false);
            const bool present = idMap.compute(now);
            if (now.value() != clone->objectId()) {
                const KtDbIdPair record(from, clone->objectId(), true, false, false);
                if (present)
                    (void)idMap.change(record);
                else
                    (void)idMap.assign(record);
            }
            (void)clone->close();
        }
        (void)dictionary->close();
        if (owner)
            (void)owner->close();
    }
    wblockCloneDictionaryItems(from, to, idMap);
}

void wblockCloneTableRecords(KtDbIdMapping &idMap)
{
    KtDbImpDatabase *source = tcOrigin(idMap);
    KtDbImpDatabase *destination = tcDestination(idMap);
    if (!source || !destination)
        return;
    (void)wblockCloneTableRecords(source->layerTableId(), destination->layerTableId(), idMap);
    (void)wblockCloneTableRecords(source->linetypeTableId(), destination->linetypeTableId(), idMap);
    (void)wblockCloneTableRecords(source->dimStyleTableId(), destination->dimStyleTableId(), idMap);
    (void)wblockCloneTableRecords(source->regAppTableId(), destination->regAppTableId(), idMap);
    (void)wblockCloneTableRecords(source->textStyleTableId(), destination->textStyleTableId(),
                                  idMap);
    const KtDbDictionaryIdAccessor dictionaries[] = {&KtDbImpDatabase::getPlotStyleNameDictionaryId,
                                                     &KtDbImpDatabase::getPlotSettingsDictionaryId,
                                                     &KtDbImpDatabase::getMLStyleDictionaryId,
                                                     &KtDbImpDatabase::getColorDictionaryId,
                                                     &KtDbImpDatabase::getMaterialDictionaryId,
                                                     &KtDbImpDatabase::getTableStyleDictionaryId,
                                                     &KtDbImpDatabase::getMLeaderStyleDictionaryId,
                                                     &KtDbImpDatabase::getScaleListDictionaryId,
                                                     &KtDbImpDatabase::getVisualStyleDictionaryId,
                                                     &KtDbImpDatabase::getGroupDictionaryId};
    for (KtDbDictionaryIdAccessor accessor : dictionaries)
        wblockCloneDictionaryItemsFun(idMap, accessor);
}
