// The database implementation: construction, teardown and the addition of objects.

#include "KtDbImpDatabase.h"

#include "KtDb2dPolyline.h"
#include "KtDb3dPolyline.h"
#include "KtDbAnnotationScale.h"
#include "KtDbBlockReference.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbClassDictionary.h"
#include "KtDbComplexEntBaseImp.h"
#include "KtDbDatabase.h"
#include "KtDbDsRecords.h"
#include "KtDbEntityContainerIterator.h"
#include "KtDbFileDependencyManager.h"
#include "KtDbGlobals.h"
#include "KtDbGoodbyeBlockReactor.h"
#include "KtDbHandleTable.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbImpBlockTableRecord.h"
#include "KtDbImpDatabaseSummaryInfo.h"
#include "KtDbLayerStateManager.h"
#include "KtDbLock.h"
#include "KtDbObject.h"
#include "KtDbObjectContext.h"
#include "KtDbPolyFaceMesh.h"
#include "KtDbPolygonMesh.h"
#include "KtDbReactorCollection.h"
#include "KtDbStub.h"
#include "KtDbSystemInternals.h"
#include "KtDbTransactionManager.h"
#include "KtDbUndoController.h"
#include "KtDbUndoControllerImp.h"
#include "KtLyLayerFilterImp.h"
#include "KtRxClass.h"
#include "KtRxEvent.h"
#include "KtRxModuleGlobal.h"
#include "PvCodePageConv.h"
#include "PvCrtShims.h"
#include "TavoLayerStateDiffMagager.h"

#include <cstdlib>
#include <memory>

namespace {

// Databases alive; the last one torn down takes its services away again.
int g_impDatabasesAlive = 0;

} // namespace

bool KtDbImpDatabaseServices::isLockViolation(KtDbDatabase *db)
{
    KtDbImpDatabase *imp = KtDbImpDatabase::of(db);
    return imp && imp->isLockViolation();
}

bool KtDbImpDatabaseServices::notificationsEnabled(KtDbDatabase *db)
{
    KtDbImpDatabase *imp = KtDbImpDatabase::of(db);
    return !imp || imp->notificationsEnabled();
}

bool KtDbImpDatabaseServices::isRollingBack(KtDbDatabase *)
{
    return false;
}

bool KtDbImpDatabaseServices::isQuiet(KtDbDatabase *db)
{
    // Answered from the database itself, as undoController and isRollingBack answer.
    KtDbImpDatabase *imp = KtDbImpDatabase::of(db);
    if (!imp || !imp->reactors().isEmpty())
        return false;
    const KtDbUndoController *controller = imp->undoController();
    return !controller || !controller->isUndoRecording();
}

bool KtDbImpDatabaseServices::isReadingFromFile(KtDbDatabase *db)
{
    KtDbImpDatabase *imp = KtDbImpDatabase::of(db);
    return imp && imp->inputFile();
}

bool KtDbImpDatabaseServices::isReadingDxf(KtDbDatabase *db)
{
    KtDbImpDatabase *imp = KtDbImpDatabase::of(db);
    return imp && imp->isReadingDxf();
}

KtGsModel *KtDbImpDatabaseServices::gsModel(KtDbDatabase *db)
{
    KtDbImpDatabase *imp = KtDbImpDatabase::of(db);
    return imp ? imp->gsModel() : nullptr;
}

int KtDbImpDatabaseServices::saveFileTypeFormat(KtDbDatabase *db)
{
    const KtDbImpDatabase *imp = KtDbImpDatabase::of(db);
    return imp ? imp->saveFileType() : 0;
}

KtDbUndoController *KtDbImpDatabaseServices::undoController(KtDbDatabase *db)
{
    KtDbImpDatabase *imp = KtDbImpDatabase::of(db);
    return imp ? imp->undoController() : nullptr;
}

int KtDbImpDatabaseServices::transactionDepth(KtDbDatabase *db)
{
    KtDbUndoController *controller = undoController(db);
    KtDbTransactionManager *manager = controller ? controller->transactionManager() : nullptr;
    return manager ? manager->numActiveTransactions() : 0;
}

Tavo::ErrorStatus KtDbImpDatabaseServices::rollbackObject(KtDbDatabase *db, KtDbStub *stub,
                                                          KtDbMemoryBlockBuffer &data,
                                                          int stopOffset, int *stoppedAt)
{
    auto *controller = dynamic_cast<KtDbUndoControllerImp *>(undoController(db));
    if (!controller)
        return Tavo::eNotApplicable;
    return controller->_rollbackDatabaseObject(stub, data, stopOffset, stoppedAt);
}

namespace {

// The record that counts the objects of cls in a database's class dictionary: by runtime class,
// then by DXF name, else a new one. Null when the dictionary cannot give one (the fixed classes
// are not registered, so the process-wide map refuses to build).
KtDbProxyClass *impDatabaseClassRecord(KtDbClassDictionaryEx &dictionary, const KtRxClass *cls,
                                       bool add)
{
    try {
        KtDbProxyClass *record = dictionary.cachedProxyClassByRxClass(cls);
        if (!record && cls->dxfName() && *cls->dxfName())
            record = dictionary.getProxyClassAtDxfName(cls->dxfName());
        if (!record && add)
            record = dictionary.addClass(const_cast<KtRxClass *>(cls));
        return record;
    } catch (const wchar_t *) {
        return nullptr;
    }
}

} // namespace

bool KtDbImpDatabaseServices::addClassInstance(KtDbDatabase *db, const KtRxClass *cls)
{
    KtDbImpDatabase *imp = KtDbImpDatabase::of(db);
    KtDbClassDictionaryEx *dictionary = imp ? imp->classDictionary() : nullptr;
    if (!dictionary || !cls)
        return false;
    KtDbProxyClass *record = dictionary->keptProxyClassByRxClass(cls);
    if (!record)
        record = impDatabaseClassRecord(*dictionary, cls, true);
    if (!record)
        return false;
    ++record->m_instanceCount;
    return true;
}

void KtDbImpDatabaseServices::removeClassInstance(KtDbDatabase *db, const KtRxClass *cls)
{
    KtDbImpDatabase *imp = KtDbImpDatabase::of(db);
    KtDbClassDictionaryEx *dictionary = imp ? imp->classDictionary() : nullptr;
    if (!dictionary || !cls)
        return;
    KtDbProxyClass *record = impDatabaseClassRecord(*dictionary, cls, false);
    if (record && record->m_instanceCount > 0)
        --record->m_instanceCount;
}

void KtDbImpDatabaseServices::objectOpenedForModify(KtDbDatabase *db, const KtDbObject *object)
{
    if (KtDbImpDatabase *imp = KtDbImpDatabase::of(db))
        imp->fire_objectOpenedForModify(object);
}

void KtDbImpDatabaseServices::objectAppended(KtDbDatabase *db, const KtDbObject *object)
{
    if (KtDbImpDatabase *imp = KtDbImpDatabase::of(db))
        imp->fire_objectAppended(object);
}

void KtDbImpDatabaseServices::objectModified(KtDbDatabase *db, const KtDbObject *object)
{
    if (KtDbImpDatabase *imp = KtDbImpDatabase::of(db))
        imp->fire_objectModified(object);
}

void KtDbImpDatabaseServices::objectErased(KtDbDatabase *db, const KtDbObject *object, bool erased)
{
    if (KtDbImpDatabase *imp = KtDbImpDatabase::of(db))
        imp->fire_objectErased(object, erased);
}

KtArray<KtDbDatabase *> &ktdbActiveDatabaseArray()
{
    static KtArray<KtDbDatabase *> databases(0, 8);
    return databases;
}

KtDbObjectDatabaseServices *KtDbImpDatabase::objectServices()
{
    static KtDbImpDatabaseServices services;
    return &services;
}

KtDbImpDatabase::KtDbImpDatabase(KtDbDatabase *owner, bool attachHostUndo)
    : m_pOwner(owner), m_headerVar(owner), m_reactors(0, 8)
{
    // Only the data-storage records and the handle table are owned among the members built so
    // far; the header record and the arrays clean up after themselves.
    std::unique_ptr<KtDbDsRecords> dsRecords(new KtDbDsRecords);
    std::unique_ptr<KtDbHandleTable> table(new KtDbHandleTable(owner));

    if (KtDbHostApplicationServices *host = s_pServices) {
        m_pWorkingGlobals = host->workingGlobals();
        if (!m_pWorkingGlobals)
            m_pWorkingGlobals = getDefaultGlobals();
        if (!m_pWorkingGlobals)
            m_pWorkingGlobals = host->createWorkingGlobals();
        m_drawingCodePage = host->systemCodePage();
        m_loadCodePage = m_drawingCodePage;
    } else {
        m_drawingCodePage = _getDefaultSystemCodePage();
        m_loadCodePage = m_drawingCodePage;
    }

    if (s_pServices && attachHostUndo)
        setUndoController(s_pServices->defaultUndoController());
    std::unique_ptr<KtDbClassDictionaryEx> classes(new KtDbClassDictionaryEx());
    std::unique_ptr<KtDbImpDatabaseSummaryInfo> summary(new KtDbImpDatabaseSummaryInfo(owner));
    m_pDsRecords = dsRecords.release();
    m_pHandleTable = table.release();
    m_pClassDictionary = classes.release();
    m_pSummaryInfo = summary.release();
    m_pFileDependencyManager = new KtDbFileDependencyManager(owner);
    m_pContextManager = new KtDbObjectContextManager;
    // The annotation-scale collections know their database: adding a scale files a SCALE object
    // in its scale list.
    (void)m_pContextManager->registerContextCollection(
            L"ACDB_ANNOTATIONSCALES", KtDbAnnotationScaleCollection::createObject(owner));
    (void)m_pContextManager->registerContextCollection(
            L"ACDB_ANNOTATIONSCALE_VIEW_COLLECTION",
            KtDbAnnotationScaleViewCollection::createObject(owner));
    m_pLayerStateManager = new KtDbLayerStateManager;
    m_pLayerStateManager->setDatabase(owner);

    // Objects bound to a database reach it through these services; services installed by someone
    // else stay in place.
    if (++g_impDatabasesAlive == 1 && !KtDbImpObject::databaseServices())
        KtDbImpObject::setDatabaseServices(objectServices());
    registerAppAware();
}

std::atomic<int> KtDbImpDatabase::smGsModels{0};

void KtDbImpDatabase::setGsModel(KtGsModel *model)
{
    if ((m_pGsModel == nullptr) != (model == nullptr))
        smGsModels.fetch_add(model ? 1 : -1, std::memory_order_relaxed);
    m_pGsModel = model;
}

void KtDbImpDatabase::setXrefGoodbyeBlockReactor(KtDbGoodbyeBlockReactor *reactor)
{
    if (reactor == m_pXrefGoodbyeReactor)
        return;
    // The reactor replaced is the database's own: it lets go of its block and goes.
    delete m_pXrefGoodbyeReactor;
    m_pXrefGoodbyeReactor = reactor;
}

KtDbImpDatabase::~KtDbImpDatabase()
{
    if (m_rootXref) {
        KtDbDatabase *next = m_pXrefDatabase;
        while (next) {
            KtDbImpDatabase *imp = next->m_pImpl;
            KtDbDatabase *following = imp ? imp->m_pXrefDatabase : nullptr;
            if (imp) {
                imp->m_pXrefDatabase = nullptr;
                (void)imp->cleanRedirectedStubs();
            }
            delete next;
            next = following;
        }
        m_pXrefDatabase = nullptr;
    }
    if (m_pHandleTable)
        clearRedirections();

    if (KtDbEventImp *event = ktdbEventImp())
        event->fire_databaseToBeDestroyed(m_pOwner);

    KtArray<KtDbDatabase *> &active = ktdbActiveDatabaseArray();
    int at = 0;
    if (active.find(m_pOwner, at))
        active.removeAt(at);

    fire_goodbye();
    unregisterAppAware();

    // Blocks left over from loading or saving go with the records.
    delete m_pDsRecords;
    m_pDsRecords = nullptr;
    delete m_pSummaryInfo;
    m_pSummaryInfo = nullptr;
    delete m_pContextManager;
    m_pContextManager = nullptr;

    if (m_pHandleTable) {
        // Every reactor hears goodbye before any object is deleted.
        walkStubs(true);
        walkStubs(false);
        delete m_pHandleTable;
        m_pHandleTable = nullptr;
    }
    // The goodbye block went with the objects: the reactor forgets it without opening it.
    if (m_pXrefGoodbyeReactor) {
        m_pXrefGoodbyeReactor->forgetBlock();
        delete m_pXrefGoodbyeReactor;
        m_pXrefGoodbyeReactor = nullptr;
    }
    // After the objects, which may still name their files on the way out.
    delete m_pFileDependencyManager;
    m_pFileDependencyManager = nullptr;
    // After the objects: unbinding counts their class records down.
    delete m_pClassDictionary;
    m_pClassDictionary = nullptr;
    if (--g_impDatabasesAlive == 0 && KtDbImpObject::databaseServices() == objectServices())
        KtDbImpObject::setDatabaseServices(nullptr);
    (void)releaseInputFile(false);
    disposeSecurityParams(m_pSecurityParams);
    std::free(m_fileName);
    std::free(m_originalXrefFullPath);
    std::free(m_originalFileName);
    delete m_pLayerStateDiffManager;
    delete m_pLayerStateManager;
    delete m_pLayerFilterManager;
    // Its objects are gone, and those that heard the model with them: a database deleted with
    // its model set no longer counts.
    if (m_pGsModel)
        smGsModels.fetch_sub(1, std::memory_order_relaxed);
}

void KtDbImpDatabase::setLayerFilterManager(KtLyLayerFilterManagerImp *manager)
{
    if (manager == m_pLayerFilterManager)
        return;
    delete m_pLayerFilterManager;
    m_pLayerFilterManager = manager;
}

void KtDbImpDatabase::setSummaryInfo(KtDbImpDatabaseSummaryInfo *info)
{
    if (info == m_pSummaryInfo)
        return;
    delete m_pSummaryInfo;
    m_pSummaryInfo = info;
}

void KtDbImpDatabase::walkStubs(bool sayGoodbye)
{
    KtDbStubTableIterator it(m_pHandleTable, true);
    for (KtDbStub *stub = it.stub(); stub; stub = it.next(true)) {
        if (stub->state() & (KtDbStub::kStillInFile | KtDbStub::kRedirected))
            continue;
        if (sayGoodbye) {
            if (!(stub->state() & KtDbStub::kHasReactors))
                continue;
            KtDbObject *object = nullptr;
            if (stub->openObject(object, KtDb::kForRead, true, true, false) != Tavo::eOk)
                continue;
            KtDbImpObject *imp = KtDbSystemInternals::getImpObject(object);
            imp->sayGoodbye();
            (void)imp->close();
            continue;
        }
        KtDbObject *object = stub->object();
        if (!object)
            continue;
        stub->unbindObject();
        delete object;
    }
}

void KtDbImpDatabase::clearRedirections()
{
    KtDbStubTableIterator it(m_pHandleTable, true);
    for (KtDbStub *stub = it.stub(); stub; stub = it.next(true)) {
        if (stub->state() & KtDbStub::kRedirected)
            (void)stub->setRedirectedStub(nullptr, false);
    }
}

Tavo::ErrorStatus KtDbImpDatabase::cleanRedirectedStubs()
{
    if (!m_pHandleTable)
        return Tavo::eInvalidInput;
    clearRedirections();
    return Tavo::eOk;
}

void KtDbImpDatabase::addReactor(KtDbDatabaseReactor *reactor)
{
    if (reactor && !m_reactors.contains(reactor))
        m_reactors.append(reactor);
}

void KtDbImpDatabase::removeReactor(KtDbDatabaseReactor *reactor)
{
    int at = 0;
    if (m_reactors.find(reactor, at))
        m_reactors.removeAt(at);
}

bool KtDbImpDatabase::addDsRecord(const KtDbHandle &handle, const void *data, std::size_t size)
{
    return m_pDsRecords->addDsRecord(handle, data, size);
}

void KtDbImpDatabase::addDsRecord(const KtDbHandle &handle, const PvBinaryData &bytes)
{
    m_pDsRecords->addDsRecord(handle, bytes);
}

void KtDbImpDatabase::addDsRecord(const KtDbHandle &handle, PvStreamBuf *buffer)
{
    m_pDsRecords->addDsRecord(handle, buffer);
}

KtArray<PvStreamBuf *> KtDbImpDatabase::getDsRecords(KtDbHandle handle) const
{
    return m_pDsRecords->getDsRecords(handle);
}

PvStreamBuf *KtDbImpDatabase::extractDsAcisData(KtDbHandle handle)
{
    return m_pDsRecords->extractDsAcisData(handle);
}

bool KtDbImpDatabase::hasDsRecords(KtDbHandle handle) const
{
    return m_pDsRecords->getDsRecords(handle).length() > 0;
}

bool KtDbImpDatabase::hasDsRecords() const
{
    return !m_pDsRecords->isEmpty();
}

void KtDbImpDatabase::clearDsRecords()
{
    m_pDsRecords->clear();
}

void KtDbImpDatabase::startConversionMeter(const wchar_t *displayString)
{
    m_conversionMeter.setDatabase(this);
    m_conversionMeter.start(displayString);
}

void KtDbImpDatabase::progressConversionMeter()
{
    m_conversionMeter.meterProgress();
}

void KtDbImpDatabase::stopConversionMeter()
{
    m_conversionMeter.stop();
}

void KtDbImpDatabase::setUndoController(KtDbUndoController *controller)
{
    if (!m_pUndoController)
        m_pUndoController = controller;
}

TavoLayerStateDiffMagager *KtDbImpDatabase::getLayerStateDiffManager(bool create)
{
    if (!m_pLayerStateDiffManager && create)
        m_pLayerStateDiffManager = new TavoLayerStateDiffMagager;
    return m_pLayerStateDiffManager;
}

bool KtDbImpDatabase::isLockViolation() const
{
    return m_pLock && !m_pLock->isCurContextDocLocked();
}

const wchar_t *KtDbImpDatabase::dimText(const KtString &value, DimText which) const
{
    m_dimTexts[which] = value;
    return m_dimTexts[which].kwszPtr();
}

Tavo::ErrorStatus KtDbImpDatabase::addKtDbObject(KtDbObject *object)
{
    KtDbObjectId id;
    return addKtDbObject(id, object);
}

namespace {
// The chain of sub-entities of a complex entity, whichever base its implementation has; with
// madeOnly, null for a chain not made yet (it is empty).
KtDbEntitySeqEndContainer *subEntityChain(const KtDbImpObject *imp, bool madeOnly = false)
{
    auto *object = const_cast<KtDbImpObject *>(imp);
    if (auto *curve = dynamic_cast<KtDbComplexEntBaseImp<KtDbCurveImp, KtDbCurve> *>(object))
        return madeOnly && !curve->hasChain() ? nullptr : &curve->chain();
    if (auto *entity = dynamic_cast<KtDbComplexEntBaseImp<KtDbEntityImp, KtDbEntity> *>(object))
        return madeOnly && !entity->hasChain() ? nullptr : &entity->chain();
    return nullptr;
}

// Sub-entities made before their owner joined the database join with it.
void joinOwnedEntities(KtDbObject *object)
{
    // By exact class: a class derived from one of these completes its own lists.
    const KtRxClass *cls = object->isA();
    KtDbImpObject *imp = KtDbSystemInternals::getImpObject(object);
    if (cls == KtDbBlockTableRecord::desc()) {
        static_cast<KtDbImpBlockTableRecord *>(imp)->makeDBROList();
        return;
    }
    const bool withSeqEnd = cls == KtDb2dPolyline::desc() || cls == KtDb3dPolyline::desc()
                            || cls == KtDbPolygonMesh::desc() || cls == KtDbPolyFaceMesh::desc();
    if (!withSeqEnd && cls != KtDbBlockReference::desc())
        return;
    KtDbEntitySeqEndContainer *chain = subEntityChain(imp, true);
    // A chain without sub-entities needs no sequence end.
    if (!chain || chain->count() == 0)
        return;
    chain->makeDBROList();
    if (withSeqEnd)
        chain->addSeqEndIfNotPresent();
}
} // namespace

KtDbObjectIterator *KtDbSystemInternals::newKtDbObjectIterator(const KtDbImpObject *object,
                                                               bool atBeginning, bool skipErased,
                                                               bool sorted)
{
    if (auto *record = dynamic_cast<const KtDbImpBlockTableRecord *>(object)) {
        KtDbObjectIterator *iterator = nullptr;
        return record->newIterator(iterator, atBeginning, skipErased, sorted) == Tavo::eOk
                       ? iterator
                       : nullptr;
    }
    const KtDbEntitySeqEndContainer *chain = object ? subEntityChain(object) : nullptr;
    return chain ? newKtDbObjectIterator(chain, atBeginning, skipErased, sorted) : nullptr;
}

KtDbObjectIterator *KtDbSystemInternals::newKtDbObjectIterator(const KtDbEntityContainer *container,
                                                               bool atBeginning, bool skipErased,
                                                               bool unused)
{
    if (!container)
        return nullptr;
    return newKtDbObjectIterator(
            KtDbSpaceIterator::createIterator(container, atBeginning, skipErased, unused));
}

Tavo::ErrorStatus KtDbImpDatabase::addKtDbObject(KtDbObjectId &id, KtDbObject *object)
{
    if (isLockViolation())
        return Tavo::eLockViolation;
    if (!object)
        return Tavo::eInvalidInput;
    KtDbHandle handle;
    KtDbStub *stub = m_pHandleTable->allocStub(handle);
    if (!stub)
        return Tavo::eOutOfMemory;
    if (!stub->bindObject(object, false)) {
        // The handle stays spent (handles are never reused), but the stub goes back and HANDSEED
        // keeps its value: nothing was added.
        m_pHandleTable->freeStub(stub);
        const KtDbObjectId existing = object->objectId();
        if (existing.isNull())
            return Tavo::eInvalidInput;
        id = existing;
        return Tavo::eOk;
    }
    id = object->objectId();
    (void)m_headerVar._setHandseed(KtDbHandle(handle.value() + 1));
    joinOwnedEntities(object);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbImpDatabase::addKtDbObjectAtKtDbHandle(KtDbObjectId *id, KtDbObject *object,
                                                             const KtDbHandle &handle, bool)
{
    if (object) {
        // The object's id is its implementation's: asked of it, without the facade's call.
        const KtDbImpObject *imp = KtDbSystemInternals::getImpObject(object);
        if (imp && !imp->objectId().isNull())
            return Tavo::eAlreadyInDb;
        if (!imp || !imp->isWriteEnabled())
            return Tavo::eNotOpenForWrite;
    }
    if (handle.isNull())
        return Tavo::eUnknownHandle;
    bool fresh = false;
    KtDbStub *stub = m_pHandleTable->liveOrNewStub(handle.value(), fresh);
    if (!stub)
        return Tavo::eUnknownHandle;
    // A stub just handed out holds nothing.
    if (!fresh && stub->object())
        return Tavo::eHandleInUse;
    if (id)
        *id = stub;
    if (object && !stub->bindObject(object, false))
        return Tavo::eInvalidInput;
    return Tavo::eOk;
}

namespace {

// The id of a handle not in use on the pages asked for last: one look-up of its page, and with
// createIfMissing its new stub taken there.
__attribute__((noinline)) Tavo::ErrorStatus impDatabaseFindOrMakeId(KtDbHandleTable &table,
                                                                    KtDbObjectId &id,
                                                                    bool createIfMissing,
                                                                    const KtDbHandle &handle)
{
    id.setNull();
    if (handle.isNull())
        return Tavo::eUnknownHandle;
    bool fresh = false;
    KtDbStub *stub = createIfMissing ? table.liveOrNewStub(handle.value(), fresh)
                                     : table.liveStub(handle.value());
    if (stub == nullptr)
        return Tavo::eUnknownHandle;
    id = KtDbObjectId(stub);
    return Tavo::eOk;
}

} // namespace

Tavo::ErrorStatus KtDbImpDatabase::getKtDbObjectId(KtDbObjectId &id, bool createIfMissing,
                                                   const KtDbHandle &handle, std::uint32_t)
{
    // Loads and walks mostly ask for handles in use on the pages asked for last.
    if (KtDbStub *stub = m_pHandleTable->recentLiveStub(handle.value())) {
        id = KtDbObjectId(stub);
        return Tavo::eOk;
    }
    return impDatabaseFindOrMakeId(*m_pHandleTable, id, createIfMissing, handle);
}

std::int32_t KtDbImpDatabase::approxNumObjects() const
{
    return static_cast<std::int32_t>(m_pHandleTable->stubsInUse());
}

KtDbHandle KtDbImpDatabase::getMaxHandle() const
{
    return m_pHandleTable->getMaxHandle();
}

unsigned short KtDbImpDatabase::classId(const KtRxClass *cls) const
{
    if (m_pClassDictionary == nullptr || cls == nullptr)
        return 0xFFFF;
    const unsigned short known = m_pClassDictionary->getClassIdByRxClass(cls);
    if (known != 0xFFFF)
        return known;
    return m_pClassDictionary->getClassIdAndRegisterRxClass(cls);
}

bool KtDbImpDatabase::isPersistentReactor(const void *entry)
{
    return entry && static_cast<const KtDbObjectReactorAdapter *>(entry)->isPersistent();
}

KtDbObjectId KtDbImpDatabase::persistentReactorObjectId(const void *entry)
{
    if (!isPersistentReactor(entry))
        return KtDbObjectId();
    return static_cast<const KtDbObjectReactorAdapter *>(entry)->persistentId();
}

bool KtDbImpDatabase::adoptFileCodePage(int id)
{
    if (id < 0 || id >= CPID_COUNT)
        return false;
    const unsigned short windows = PvCodePageTable::winCodePageOfId(static_cast<code_page_id>(id));
    if (PvCodePageTable::forWinCodePage(windows) == nullptr)
        return false;
    // The text is converted with the table of that Windows code page: the drawing names it by
    // the id every reader knows for it (dos932_m and ANSI_932 are one character set).
    m_drawingCodePage = PvCodePageMapper::ansiCpToTavoCp(windows);
    m_loadCodePage = m_drawingCodePage;
    return true;
}

int GetDbMod()
{
    return 0;
}
