// The drag engine: the drag context with its backups and clones, the six states and the loop.

#include "TavoDragger.h"

#include "ITavoCoreUserIO.h"
#include "KtApDocument.h"
#include "KtDb2dPolyline.h"
#include "KtDb3dPolyline.h"
#include "KtDbBlockReference.h"
#include "KtDbClassDictionary.h"
#include "KtDbComplexEntBaseImp.h"
#include "KtDbDatabase.h"
#include "KtDbDwgFiler.h"
#include "KtDbModelerData.h"
#include "KtDbObject.h"
#include "KtDbPolyFaceMesh.h"
#include "KtDbPolygonMesh.h"
#include "KtDbSystemInternals.h"
#include "KtDbTable.h"
#include "KtDbUndoController.h"
#include "KtRxClass.h"
#include "TavoDocContext.h"
#include "TavoDocDataContext.h"
#include "TavoGraphics.h"
#include "TavoSelectSet.h"
#include "TavoUserInteraction.h"
#include "TavoViewport.h"

#include <vector>

namespace {

using CurveContainerImp = KtDbComplexEntBaseImp<KtDbCurveImp, KtDbCurve>;
using EntityContainerImp = KtDbComplexEntBaseImp<KtDbEntityImp, KtDbEntity>;

/// Opens id for read; null when it does not open.
KtDbObject *tavoDragOpenForRead(KtDbObjectId id)
{
    KtDbObject *object = nullptr;
    if (id.isNull() || ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk)
        return nullptr;
    return object;
}

/// object's clone as a database object; null when it has none (a clone of another kind is
/// deleted).
KtDbObject *tavoDragCloneOf(KtDbObject *object)
{
    KtRxObject *made = object ? object->clone() : nullptr;
    KtDbObject *clone = made ? KtDbObject::cast(made) : nullptr;
    if (made && !clone)
        delete made;
    return clone;
}

} // namespace

// ---- DragContext ----------------------------------------------------------------------------

DragContext::DragContext(TavoDragger *dragger, TavoDocContext *docContext)
    : m_pDragger(dragger), m_pDocContext(docContext)
{}

DragContext::~DragContext()
{
    clearDataBackup();
    clearDragObjects();
    delete m_pUpdatedSSet;
}

void DragContext::reset()
{
    clearDataBackup();
    clearDragObjects();
    clearUpdatedSSet();
    m_cloneObjects = true;
    m_status = 0;
    m_pSelectionSet = nullptr;
    m_pSamplerData = nullptr;
    m_pSampler = nullptr;
    m_pUpdaterData = nullptr;
    m_pUpdater = nullptr;
    m_pRegenData = nullptr;
    m_pRegen = nullptr;
    m_basePoint = KtGePoint3d::kOrigin;
    m_shortTermHandle = -1;
    m_updateOnAccept = true;
}

void DragContext::reset(int status, bool cloneObjects, const KtGePoint3d &basePoint,
                        TavoSelectSet *sset, void *samplerData, TavoDrag::SamplerFn sampler,
                        void *updaterData, TavoDrag::UpdaterFn updater, void *regenData,
                        TavoDrag::RegenFn regen)
{
    clearDataBackup();
    clearDragObjects();
    clearUpdatedSSet();
    m_status = status;
    m_cloneObjects = cloneObjects;
    m_pSelectionSet = sset;
    // A modeler entity cannot be refiled in place, so such a set is always dragged as clones.
    if (sset && !cloneObjects && checkAcisEntityInSSet(sset))
        m_cloneObjects = true;
    m_pSamplerData = samplerData;
    m_pSampler = sampler;
    m_pUpdaterData = updaterData;
    m_pUpdater = updater;
    m_pRegenData = regenData;
    m_pRegen = regen;
    setBasePoint(basePoint);
    m_shortTermHandle = -1;
    m_updateOnAccept = true;
}

bool DragContext::checkAcisEntityInSSet(const TavoSelectSet *sset) const
{
    if (!sset)
        return false;
    for (std::int32_t i = 0; i < sset->length(); ++i) {
        KtDbObjectId id;
        if (!sset->getAt(i, id))
            continue;
        KtDbObject *object = tavoDragOpenForRead(id);
        if (!object)
            continue;
        const bool modeler = ktdbIsAcisEntity(object);
        (void)object->close();
        if (modeler)
            return true;
    }
    return false;
}

KtGePoint3d DragContext::toWorld(const KtGePoint3d &point)
{
    const ITavoViewport *viewport = nullptr;
    if (TavoGraphics *view = graphics())
        viewport = view->activeTavoViewport();
    if (!viewport && m_pDocContext && m_pDocContext->tavoDocDataContext())
        viewport = m_pDocContext->tavoDocDataContext()->activeTavoVP();
    return viewport ? viewport->ucs2wcs(point) : point;
}

void DragContext::setBasePoint(const KtGePoint3d &point)
{
    m_basePoint = point;
    m_basePointWcs = toWorld(point);
}

void DragContext::setDragPoint(const KtGePoint3d &point)
{
    m_dragPoint = point;
    m_dragPointWcs = toWorld(point);
}

bool DragContext::makeRubberbandReady()
{
    return graphics() != nullptr;
}

TavoGraphics *DragContext::graphics()
{
    if (!m_pGraphics && m_pDocContext && m_pDocContext->tavoDocDataContext())
        m_pGraphics = m_pDocContext->tavoDocDataContext()->graphics();
    return m_pGraphics;
}

bool DragContext::objectDataHasBackuped(KtDbObject *object) const
{
    return object && m_dataBackups.find(object) != m_dataBackups.end();
}

KtDbDwgFiler *DragContext::getDataBackupAt(KtDbObject *object)
{
    if (!object)
        return nullptr;
    const auto found = m_dataBackups.find(object);
    if (found != m_dataBackups.end())
        return found->second;
    if (!m_pBackupFilerClass) {
        m_pBackupFilerClass = ktdbRuntimeClassNamed(L"KtDbDwgShallowCopyFiler");
        if (!m_pBackupFilerClass || !KtRxClass::cast(m_pBackupFilerClass)) {
            m_pBackupFilerClass = nullptr;
            return nullptr;
        }
    }
    KtRxObject *made = m_pBackupFilerClass->create();
    KtDbDwgFiler *filer = made ? KtDbDwgFiler::cast(made) : nullptr;
    if (!filer) {
        delete made;
        return nullptr;
    }
    m_dataBackups[object] = filer;
    return filer;
}

bool DragContext::isComplexEntWithContainer(const KtDbObject *object, bool &curveBased)
{
    if (!object)
        return false;
    // Exact classes: a derived class (a table is a block reference) files its own way.
    const KtRxClass *cls = object->isA();
    if (cls == KtDb3dPolyline::desc() || cls == KtDb2dPolyline::desc()
        || cls == KtDbPolygonMesh::desc()) {
        curveBased = true;
        return true;
    }
    if (cls == KtDbBlockReference::desc() || cls == KtDbPolyFaceMesh::desc()) {
        curveBased = false;
        return true;
    }
    return false;
}

Tavo::ErrorStatus DragContext::backupObjectData(KtDbObject *object)
{
    if (!object || ktdbIsAcisEntity(object))
        return Tavo::eOk;
    if (objectDataHasBackuped(object))
        return Tavo::eOk;
    KtDbDwgFiler *filer = getDataBackupAt(object);
    if (!filer)
        return Tavo::eFilerError;
    bool curveBased = false;
    if (isComplexEntWithContainer(object, curveBased)) {
        KtDbImpObject *imp = KtDbSystemInternals::getImpObject(object);
        if (curveBased) {
            if (auto *container = dynamic_cast<CurveContainerImp *>(imp))
                (void)container->serializeComplexEnt(filer);
        } else if (auto *container = dynamic_cast<EntityContainerImp *>(imp)) {
            (void)container->serializeComplexEnt(filer);
        }
        return Tavo::eOk;
    }
    return object->dwgOut(filer);
}

Tavo::ErrorStatus DragContext::restoreObjectData(KtDbObject *source, KtDbObject *&dragObject)
{
    if (!dragObject)
        return Tavo::eOk;
    const bool refile =
            !ktdbIsAcisEntity(source) && !(source && ktrxIsKindOf(source, KtDbTable::desc()));
    if (refile) {
        if (!objectDataHasBackuped(dragObject))
            return Tavo::eNotApplicable;
        KtDbDwgFiler *filer = getDataBackupAt(dragObject);
        if (!filer)
            return Tavo::eFilerError;
        const Tavo::ErrorStatus sought = filer->seek(0, 0);
        if (sought != Tavo::eOk)
            return sought;
        bool curveBased = false;
        if (isComplexEntWithContainer(dragObject, curveBased)) {
            KtDbImpObject *imp = KtDbSystemInternals::getImpObject(dragObject);
            if (curveBased) {
                auto *container = dynamic_cast<CurveContainerImp *>(imp);
                return container ? container->deSerializeComplexEnt(filer) : Tavo::eOk;
            }
            auto *container = dynamic_cast<EntityContainerImp *>(imp);
            return container ? container->deSerializeComplexEnt(filer) : Tavo::eOk;
        }
        return dragObject->dwgIn(filer);
    }
    // Modeler entities and tables are not refiled: a fresh clone of the source replaces the
    // drag object. The shown short-term drawable lists the deleted one, so it goes first; the
    // successor is shown by the next regeneration. (Its address cannot tell a replacement: the
    // heap may hand the same block to the fresh clone.)
    removeShorttermGraphics();
    delete dragObject;
    dragObject = tavoDragCloneOf(source);
    return Tavo::eOk;
}

void DragContext::clearDataBackup()
{
    for (auto &entry : m_dataBackups)
        delete entry.second;
    m_dataBackups.clear();
}

void DragContext::clearDragObjects()
{
    if (m_cloneObjects) {
        for (int i = 0; i < m_dragObjects.length(); ++i)
            delete m_dragObjects[i].second;
    }
    m_dragObjects.setLogicalLength(0);
}

void DragContext::clearUpdatedSSet()
{
    // Entries listed by the updaters of the last drag name no drag object of the next one.
    if (m_pUpdatedSSet)
        m_pUpdatedSSet->clear();
}

TavoSelectSet *DragContext::updatedSSet()
{
    return static_cast<const DragContext *>(this)->updatedSSet();
}

TavoSelectSet *DragContext::updatedSSet() const
{
    if (!m_pUpdatedSSet)
        m_pUpdatedSSet = new TavoSelectSet;
    return m_pUpdatedSSet;
}

DragContext::DragObjectPair *DragContext::findDragObjectPair(KtDbObjectId id)
{
    for (int i = 0; i < m_dragObjects.length(); ++i) {
        if (m_dragObjects[i].first == id)
            return &m_dragObjects[i];
    }
    return nullptr;
}

void DragContext::addShorttermGraphics(const PvVector<KtGiDrawable *> &drawables)
{
    removeShorttermGraphics();
    TavoGraphics *view = graphics();
    if (!view)
        return;
    std::vector<KtGiDrawable *> list;
    list.reserve(std::size_t(drawables.length()));
    for (int i = 0; i < drawables.length(); ++i)
        list.push_back(drawables[i]);
    m_shortTermHandle = view->addShortTermGiDrawable(list, &m_interrupter, nullptr, nullptr);
}

void DragContext::removeShorttermGraphics()
{
    if (m_shortTermHandle == -1)
        return;
    if (TavoGraphics *view = graphics())
        view->removeShortTermGiDrawable(m_shortTermHandle);
    m_shortTermHandle = -1;
}

int DragContext::callSampler(KtGePoint3d &point) const
{
    return m_pSampler ? m_pSampler(m_pSamplerData, point, this) : TavoDrag::kError;
}

int DragContext::callUpdater() const
{
    return m_pUpdater ? m_pUpdater(m_pUpdaterData, this) : TavoDrag::kError;
}

int DragContext::callCustomRegen() const
{
    return m_pRegen ? m_pRegen(m_pRegenData, this) : 0;
}

// ---- The states -----------------------------------------------------------------------------

namespace TavoDrag {

State::~State() = default;

int InitialState::subProcess(DragContext *context)
{
    context->setDragPoint(context->basePoint());
    if (TavoSelectSet *sset = context->selectionSet()) {
        for (std::int32_t i = 0; i < sset->length(); ++i) {
            KtDbObjectId id;
            if (!sset->getAt(i, id) || id.isNull())
                continue;
            KtDbObject *object = tavoDragOpenForRead(id);
            if (!object)
                continue;
            KtDbObject *dragObject = context->cloneObjects() ? tavoDragCloneOf(object) : object;
            if (dragObject) {
                context->dragObjects().append(DragContext::DragObjectPair(id, dragObject));
                (void)context->backupObjectData(dragObject);
            }
            (void)object->close();
        }
    }
    // A cursor record at the last handled position makes the requester deliver a cursor event
    // at once: the first sample and image come without the user moving the mouse.
    if (TavoDocContext *doc = context->docContext()) {
        if (ITavoCoreUserIO *input = doc->coreUserIO()) {
            TavoCoreUIO::InputEvent record;
            record.kind = TavoCoreUIO::kPointerMove;
            record.x = doc->userInteraction()->screenX();
            record.y = doc->userInteraction()->screenY();
            (void)input->postInputRecord(&record);
        }
    }
    return kNormal;
}

int InitialState::nextState(DragContext *)
{
    return 1;
}

int SamplerState::subProcess(DragContext *context)
{
    KtGePoint3d point = KtGePoint3d::kOrigin;
    const int status = context->callSampler(point);
    context->setDragPoint(point);
    return status;
}

int SamplerState::nextState(DragContext *context)
{
    switch (context->status()) {
    case kNormal:
        return 2;
    case kNoChange:
        return context->interrupter()->isInterrupted() ? 3 : 4;
    case kRedraw:
        return 3;
    default:
        return 5;
    }
}

void UpdateState::restoreBeforeUpdate(DragContext *context)
{
    // The clones are still as backed up before the first update.
    if (m_firstUpdate) {
        m_firstUpdate = false;
        return;
    }
    auto restorePair = [context](DragContext::DragObjectPair *pair) {
        if (!pair || pair->first.isNull() || !pair->second)
            return;
        KtDbObject *source = tavoDragOpenForRead(pair->first);
        if (!source)
            return;
        // A failed restore leaves the clone in its last state; the update runs regardless. A
        // replaced clone is no longer shown until the next regeneration.
        (void)context->restoreObjectData(source, pair->second);
        (void)source->close();
    };
    TavoSelectSet *updated = context->updatedSSet();
    if (updated->length() > 0) {
        for (std::int32_t i = 0; i < updated->length(); ++i) {
            KtDbObjectId id;
            if (updated->getAt(i, id))
                restorePair(context->findDragObjectPair(id));
        }
        updated->clear();
        return;
    }
    for (int i = 0; i < context->dragObjects().length(); ++i)
        restorePair(&context->dragObjects()[i]);
}

int UpdateState::subProcess(DragContext *context)
{
    if (!m_controllerLooked) {
        m_controllerLooked = true;
        TavoDocContext *doc = context->docContext();
        KtApDocument *document = doc ? doc->document() : nullptr;
        KtDbDatabase *db = document ? document->database() : nullptr;
        m_pUndoController = db ? db->undoController() : nullptr;
    }
    const bool recording = m_pUndoController && m_pUndoController->isUndoRecording();
    if (m_pUndoController)
        m_pUndoController->stopUndoRecording();
    if (context->selectionSet() && context->cloneObjects())
        restoreBeforeUpdate(context);
    const int status = context->callUpdater();
    if (recording)
        m_pUndoController->enableUndoRecording();
    return status;
}

int UpdateState::nextState(DragContext *context)
{
    switch (context->status()) {
    case kNoChange:
    case kOther:
        return 1;
    case kNormal:
        return 3;
    default:
        return 5;
    }
}

int RegenState::subProcess(DragContext *context)
{
    TavoGraphics *view = context->graphics();
    if (context->selectionSet() && context->cloneObjects()) {
        context->interrupter()->setInterrupted(false);
        context->removeShorttermGraphics();
        if (context->dragObjects().length() > 0) {
            PvVector<KtGiDrawable *> drawables;
            TavoSelectSet *updated = context->updatedSSet();
            if (updated->length() > 0) {
                for (std::int32_t i = 0; i < updated->length(); ++i) {
                    KtDbObjectId id;
                    if (!updated->getAt(i, id))
                        continue;
                    DragContext::DragObjectPair *pair = context->findDragObjectPair(id);
                    if (pair && pair->second)
                        drawables.push_back(pair->second);
                }
            } else {
                for (int i = 0; i < context->dragObjects().length(); ++i) {
                    if (KtDbObject *dragObject = context->dragObjects()[i].second)
                        drawables.push_back(dragObject);
                }
            }
            context->addShorttermGraphics(drawables);
            if (view)
                view->repairScreenRect(nullptr);
            if (context->hasCustomRegen())
                (void)context->callCustomRegen();
            if (view)
                view->drawCursor();
        }
    } else if (context->hasCustomRegen()) {
        (void)context->callCustomRegen();
    }
    return kNormal;
}

int RegenState::nextState(DragContext *)
{
    return 1;
}

int IdleState::subProcess(DragContext *)
{
    return kNormal;
}

int IdleState::nextState(DragContext *)
{
    return 1;
}

int ExitState::subProcess(DragContext *context)
{
    const int entered = context->status();
    int final = 0;
    if (entered == kAccepted && context->updateOnAccept())
        final = context->callUpdater();
    context->removeShorttermGraphics();
    context->clearDragObjects();
    return final != 0 ? final : entered;
}

int ExitState::nextState(DragContext *)
{
    return -1;
}

} // namespace TavoDrag

// ---- TavoDragger ----------------------------------------------------------------------------

TavoDragger::TavoDragger(TavoDocContext *docContext) : DragContext(this, docContext)
{
    reset();
}

TavoDragger::~TavoDragger()
{
    releaseStates();
}

int TavoDragger::init(bool cloneObjects, const KtGePoint3d &basePoint, TavoSelectSet *sset,
                      void *samplerData, TavoDrag::SamplerFn sampler, void *updaterData,
                      TavoDrag::UpdaterFn updater, void *regenData, TavoDrag::RegenFn regen)
{
    if (isRunning())
        return TavoDrag::kError;
    reset(0, cloneObjects, basePoint, sset, samplerData, sampler, updaterData, updater, regenData,
          regen);
    return 0;
}

int TavoDragger::drag()
{
    if (isRunning())
        return TavoDrag::kError;
    m_dragging = true;
    releaseStates();
    m_states[0] = new TavoDrag::InitialState;
    m_states[1] = new TavoDrag::SamplerState;
    m_states[2] = new TavoDrag::UpdateState;
    m_states[3] = new TavoDrag::RegenState;
    m_states[4] = new TavoDrag::IdleState;
    m_states[5] = new TavoDrag::ExitState;
    TavoDrag::State *current = m_states[0];
    for (;;) {
        // The exit state's work runs with the flag already clear.
        if (current == m_states[5])
            m_dragging = false;
        setStatus(current->subProcess(this));
        const int next = current->nextState(this);
        if (next < 1 || next > 5)
            break;
        current = m_states[next];
    }
    releaseStates();
    const int result = status();
    m_dragging = false;
    reset();
    return result;
}

void TavoDragger::releaseStates()
{
    for (TavoDrag::State *&state : m_states) {
        delete state;
        state = nullptr;
    }
}
