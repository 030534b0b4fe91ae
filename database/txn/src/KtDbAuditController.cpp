// The audit run: database audits, header references, the ownership walk of every branch and
// the named dictionary entries.

#include "KtDbAuditController.h"

#include "KtDbAuditDwgFiler.h"
#include "KtDbAuditInfo.h"
#include "KtDbBlockReferenceAuditGraph.h"
#include "KtDbBlockTableImp.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbDictionaryWithDefault.h"
#include "KtDbFunctions.h"
#include "KtDbHeaderVar.h"
#include "KtDbIdFiler.h"
#include "KtDbIdRemoveFiler.h"
#include "KtDbImpDatabase.h"
#include "KtDbLayout.h"
#include "KtDbObject.h"
#include "KtDbStub.h"
#include "KtDbSystemInternals.h"
#include "KtDbXrecord.h"
#include "KtRxClass.h"
#include "KtString.h"
#include "PvException.h"

#include <vector>

namespace {

// The checks of the drawing as a whole: default objects, header variables, DIMLFAC, layouts and
// the variable dictionary.
void auditCtlDatabaseAudits(KtDbDatabase *db, KtDbAuditInfo *info)
{
    if (KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(db))
        (void)imp->audit(info);
}

// Circular block references: every block with the references that insert it goes into the
// graph; the walks start from the layouts' blocks, then from whatever node is left first.
void auditCtlBlockGraph(KtDbDatabase *db, KtDbAuditInfo *info)
{
    KtDbBlockReferenceAuditGraph graph(info);
    for (const KtDbObjectId &id : KtDbBlockTableImp::recordIds(db))
        (void)graph.addBlock(id);

    KtDbDictionary *layouts = nullptr;
    KtDbObject *opened = nullptr;
    if (ktdbOpenKtDbObject(opened, db->layoutDictionaryId(), KtDb::kForRead) == Tavo::eOk)
        layouts = KtDbDictionary::cast(opened);
    std::vector<KtDbObjectId> layoutBlocks;
    if (layouts != nullptr) {
        KtDbDictionaryIterator *it = layouts->newIterator();
        for (; it != nullptr && !it->done(); it->next()) {
            KtDbObject *entry = nullptr;
            if (ktdbOpenKtDbObject(entry, it->objectId(), KtDb::kForRead) != Tavo::eOk)
                continue;
            if (const KtDbLayout *layout = KtDbLayout::cast(entry))
                layoutBlocks.push_back(layout->getBlockTableRecordId());
            (void)entry->close();
        }
        delete it;
    }
    if (opened != nullptr)
        (void)opened->close();
    for (const KtDbObjectId &id : layoutBlocks)
        if (KtDbGraphNode *node = graph.node(id))
            graph.auditBlock(node);

    while (graph.numNodes() > 0) {
        KtDbGraphNode *node = graph.node(0);
        bool isBlock = false;
        KtDbObject *object = nullptr;
        if (ktdbOpenKtDbObject(object, KtDbBlockReferenceAuditGraph::idOf(node), KtDb::kForRead)
            == Tavo::eOk) {
            isBlock = KtDbBlockTableRecord::cast(object) != nullptr;
            (void)object->close();
        }
        if (isBlock)
            graph.auditBlock(node);
        else if (node->numOut() > 0)
            graph.auditBlock(node->out(0));
        else
            (void)graph.delNode(node);
    }
}

// The well-known entries of the named object dictionary and the class each must have. A class
// that is not registered (its module not loaded) is not checked.
struct AuditCtlEntry
{
    const wchar_t *key;
    const wchar_t *className;
};

const AuditCtlEntry kAuditCtlEntries[] = {
        {L"ACAD_VBA", L"AcDbDictionary"},
        {L"ACAD_IMAGE_VARS", L"AcDbRasterVariables"},
        {L"ACAD_BACKGROUND", L"AcDbDictionary"},
        {L"AcDbVariableDictionary", L"AcDbDictionary"},
        {L"ACAD_FIELDLIST", L"AcDbFieldList"},
        {L"ACAD_IMAGE_DICT", L"AcDbDictionary"},
        {L"ACAD_WIPEOUT_VARS", L"AcDbWipeoutVariables"},
        {L"ACAD_LAYOUT", L"AcDbDictionary"},
        {L"ACAD_PLOTSETTINGS", L"AcDbDictionary"},
        {L"ACAD_COLOR", L"AcDbDictionary"},
        {L"ACAD_MATERIAL", L"AcDbDictionary"},
        {L"ACAD_VISUALSTYLE", L"AcDbDictionary"},
        {L"ACAD_TABLESTYLE", L"AcDbDictionary"},
        {L"ACAD_MLEADERSTYLE", L"AcDbDictionary"},
        {L"ACAD_PLOTSTYLENAME", L"AcDbDictionaryWithDefault"},
        {L"ACAD_GROUP", L"AcDbDictionary"},
        {L"ACAD_MLINESTYLE", L"AcDbDictionary"},
        {L"ACDBHEADERROUNDTRIPXREC", L"AcDbDictionary"},
        {L"ACAD_2007HEADERVARS_RT", L"AcDbDictionary"},
        {L"DWGPROPS", L"AcDbXrecord"},
};

// An object audit that throws is reported on the object; fixing, a removable object goes.
void auditCtlGuardedAudit(KtDbObject *object, KtDbAuditInfo *info, bool removable)
{
    try {
        (void)object->audit(info);
        return;
    } catch (const PvException &) {
    }
    info->errorsFound(1);
    // A branch root (a table, the named object dictionary) cannot go: the drawing needs it.
    info->printError(object, L"Audit Failed", L"Invalid", removable ? L"Removed" : L"");
    if (!removable || !info->fixErrors())
        return;
    if (object->upgradeOpen() != Tavo::eOk)
        return;
    const Tavo::ErrorStatus es = object->erase();
    (void)object->downgradeOpen();
    if (es == Tavo::eOk)
        info->errorsFixed(1);
}

Tavo::ErrorStatus auditCtlRemoveId(KtDbObject *object, const KtDbObjectId &id)
{
    KtDbIdRemoveFiler filer;
    return filer.removeId(object, id);
}

} // namespace

KtDbAuditController::Steps &KtDbAuditController::steps()
{
    static Steps s_steps = {&auditCtlDatabaseAudits, &auditCtlBlockGraph, &auditCtlRemoveId};
    return s_steps;
}

KtDbAuditController::KtDbAuditController(KtDbDatabase *db)
{
    setDatabase(db);
}

KtDbAuditController::~KtDbAuditController() = default;

void KtDbAuditController::startDbAudit(KtDbDatabase *db, KtDbAuditInfo *auditInfo)
{
    setDatabase(db);
    setAuditInfo(auditInfo);
    pmStart(L"Auditing...");
}

void KtDbAuditController::endDbAudit()
{
    pmStop();
}

void KtDbAuditController::clearOwnership(KtDbDatabase *db)
{
    clearOwnershipCheckFlags(db);
    m_queuedBy.clear();
}

bool KtDbAuditController::queueOwned(const KtDbObjectId &id, KtDb::ReferenceType type,
                                     const KtDbObjectId &owner, KtDbObjectId &firstOwner)
{
    const void *key = static_cast<KtDbStub *>(id);
    const auto found = m_queuedBy.find(key);
    if (found != m_queuedBy.end()) {
        firstOwner = found->second;
        // An owner that files the same object twice owns it once.
        return found->second == owner;
    }
    // addReference marks the stub as it queues the object.
    addReference(id, type);
    m_queuedBy.emplace(key, owner);
    return true;
}

Tavo::ErrorStatus KtDbAuditController::auditDatabase(KtDbDatabase *db, KtDbAuditInfo *auditInfo)
{
    if (auditInfo == nullptr)
        return Tavo::eNullObjectPointer;
    if (db == nullptr)
        db = database();
    KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(db);
    if (imp == nullptr)
        return Tavo::eNoDatabase;

    // Everything still in the file is read first: the walk must see every object.
    (void)imp->closeInput(false);
    setDatabase(db);
    setAuditInfo(auditInfo);
    pmStart(L"Auditing...");
    clearOwnership(db);

    KtDbAuditFiler filer;
    filer.setAuditController(this);

    if (steps().databaseAudits != nullptr)
        steps().databaseAudits(db, auditInfo);

    // The header's references are taken and dropped: the header owns nothing the walk visits
    // from it, and no owner is tested.
    (void)imp->dwgOutForAudit(&filer);
    auditInfo->incNumEntities();
    KtDbObjectId dropped;
    KtDb::ReferenceType droppedType = KtDb::kSoftPointerRef;
    while (takeReference(dropped, droppedType)) {
    }
    clearOwnership(db);

    const KtDbObjectId tables[] = {
            db->regAppTableId(), db->textStyleTableId(), db->UCSTableId(),  db->linetypeTableId(),
            db->layerTableId(),  db->dimStyleTableId(),  db->blockTableId()};
    for (const KtDbObjectId &table : tables)
        auditBranch(table, auditInfo, filer);
    auditNamedDictionaries(db->namedObjectsDictionaryId(), auditInfo, filer);
    auditBlockGraph(db, auditInfo);
    auditBranch(db->viewportTableId(), auditInfo, filer);
    auditBranch(db->viewTableId(), auditInfo, filer);

    pmStop();
    return Tavo::eOk;
}

void KtDbAuditController::auditBranch(const KtDbObjectId &root, KtDbAuditInfo *auditInfo,
                                      KtDbAuditFiler &filer)
{
    if (auditInfo == nullptr)
        return;
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, root, KtDb::kForRead) != Tavo::eOk || object == nullptr)
        return;
    // The root's audit is guarded as every other: one failing table must not end the run.
    auditCtlGuardedAudit(object, auditInfo, false);
    filer.setCurrentOwner(root);
    try {
        (void)object->dwgOutFields(&filer);
    } catch (const PvException &) {
        // What it queued before it failed is still walked.
    }
    auditInfo->incNumEntities();
    pmMeterProgress();
    (void)object->close();
    filer.applyRemovals();

    KtDbObjectId id;
    KtDb::ReferenceType type = KtDb::kSoftPointerRef;
    while (takeReference(id, type))
        auditQueued(id, auditInfo, filer);
}

void KtDbAuditController::auditQueued(const KtDbObjectId &id, KtDbAuditInfo *auditInfo,
                                      KtDbAuditFiler &filer)
{
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk || object == nullptr)
        return;
    auditCtlGuardedAudit(object, auditInfo, true);
    if (object->isErased()) {
        auditInfo->incNumEntities();
        pmMeterProgress();
        (void)object->close();
        return;
    }
    filer.setCurrentOwner(id);
    KtDbAuditDwgFiler values(id, &filer, auditInfo, false);
    bool filed = true;
    try {
        (void)object->dwgOutFields(&values);
    } catch (const PvException &) {
        filed = false;
    }
    // The repair opens the object for write, so the walk lets go of it first.
    (void)object->close();
    if (filed)
        (void)values.applyFixes();
    auditInfo->incNumEntities();
    pmMeterProgress();
    filer.applyRemovals();
}

void KtDbAuditController::auditNamedDictionaries(const KtDbObjectId &dictionaryId,
                                                 KtDbAuditInfo *auditInfo, KtDbAuditFiler &filer)
{
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, dictionaryId, KtDb::kForRead) != Tavo::eOk || object == nullptr)
        return;
    KtDbDictionary *dictionary = KtDbDictionary::cast(object);
    if (dictionary == nullptr) {
        (void)object->close();
        return;
    }
    for (const AuditCtlEntry &entry : kAuditCtlEntries)
        auditNamedDictionaryEntry(KtString(entry.key), ktrxFindClass(entry.className), dictionary,
                                  auditInfo);
    (void)object->close();
    auditBranch(dictionaryId, auditInfo, filer);
}

void auditNamedDictionaryEntry(const KtString &key, KtRxClass *expectedClass,
                               KtDbDictionary *dictionary, KtDbAuditInfo *auditInfo)
{
    if (expectedClass == nullptr || dictionary == nullptr || auditInfo == nullptr)
        return;
    KtDbObjectId id;
    if (dictionary->getAt(key.kwszPtr(), id) != Tavo::eOk || id.isNull())
        return;
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk || object == nullptr)
        return;
    const KtRxClass *actual = object->isA();
    if (actual == nullptr || actual == expectedClass || actual->isDerivedFrom(expectedClass)) {
        (void)object->close();
        return;
    }
    auditInfo->errorsFound(1);
    const KtString value = ktdbFormatErrMessage(L"%ls (%ls)", actual->name(), key.kwszPtr());
    auditInfo->printError(object, value.kwszPtr(), expectedClass->name(), L"Removed");
    if (auditInfo->fixErrors() && object->upgradeOpen() == Tavo::eOk) {
        const Tavo::ErrorStatus es = object->erase();
        (void)object->downgradeOpen();
        if (es == Tavo::eOk)
            auditInfo->errorsFixed(1);
    }
    (void)object->close();
}

void auditBlockGraph(KtDbDatabase *db, KtDbAuditInfo *auditInfo)
{
    if (db == nullptr || auditInfo == nullptr)
        return;
    if (auto step = KtDbAuditController::steps().blockGraph)
        step(db, auditInfo);
}
