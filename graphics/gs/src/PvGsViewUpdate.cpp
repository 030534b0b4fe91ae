// The view's drawables, its update and regeneration loop, and the extents it publishes.

#include "ITavoGrRenderer.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbHeaderVar.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbImpDatabase.h"
#include "KtDbObject.h"
#include "KtDbSystemInternals.h"
#include "KtDbViewport.h"
#include "KtGiDrawable.h"
#include "KtGsModel.h"
#include "KtGsNode.h"
#include "KtRxModuleGlobal.h"
#include "PvDoCommonMan.h"
#include "PvDoDisplayObject.h"
#include "PvDoDrawInfo.h"
#include "PvDoManager.h"
#include "PvGiContextImpl.h"
#include "PvGiLinetypeEngineImpl.h"
#include "PvGiWorldDrawImplForDirect.h"
#include "PvGiWorldDrawImplForHide.h"
#include "PvGrLineWeightConverter.h"
#include "PvGsAutoChangeLineType.h"
#include "PvGsDeviceImpl.h"
#include "PvGsGripManager.h"
#include "PvGsManagerImpl.h"
#include "PvGsModifiedDrawableQueue.h"
#include "PvGsProgressHelpher.h"
#include "PvGsViewImpl.h"
#include "TavoSpaceIndexTree.h"
#include "TavoViewport.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>

#include "CGrPolygonRegion.h"

namespace {

/// Display-object flag of regenerated top-level objects of a layout's floating viewports.
constexpr unsigned int kRegenLayoutViewportObject = 0x10;

/// The narrowest view, in device pixels, that is regenerated and painted.
constexpr double kRegenNarrowestView = 10.0;
/// How much closer than its regeneration a view may be before its curves, sampled for the
/// farther view, show their chords and it is regenerated.
constexpr double kRegenCloserView = 1.5;

bool regenHiddenLineMode(int mode)
{
    return mode == KtGsView::kHiddenLineRemoval || mode == KtGsView::kHiddenLineRemovalShaded;
}

/// The device pixels a world unit covers in the view, as the world draw measures its pixel size.
double regenPixelsPerUnit(const PvGsViewImpl &view)
{
    KtGePoint2d pixels;
    view.getNumPixelsInUnitSquare(KtGePoint3d::kOrigin, pixels, true);
    const double most = std::max(std::fabs(pixels.x), std::fabs(pixels.y));
    return std::isfinite(most) ? most : 0.0;
}

/// Every axis of e has its maximum at or above its minimum.
bool regenValidExtents(const KtGeExtents3d &e)
{
    const KtGePoint3d &low = e.minPoint();
    const KtGePoint3d &high = e.maxPoint();
    return high.x >= low.x && high.y >= low.y && high.z >= low.z;
}

} // namespace

void PvGsViewImpl::RegenDeleter::operator()(PvGiWorldDrawImpl *worldDraw) const
{
    delete worldDraw;
}

// The drawables of the view.

bool PvGsViewImpl::add(KtGiDrawable *drawable, KtGsModel *model)
{
    if (!drawable || !model)
        return true;
    m_collectedDisplayObjects.clear();
    addScreenGraph(drawable, model, dynamic_cast<KtDbBlockTableRecord *>(drawable) != nullptr,
                   false);
    return true;
}

bool PvGsViewImpl::addFront(KtGiDrawable *drawable, KtGsModel *model)
{
    if (!drawable || !model)
        return true;
    m_collectedDisplayObjects.clear();
    addScreenGraph(drawable, model, dynamic_cast<KtDbBlockTableRecord *>(drawable) != nullptr,
                   true);
    return true;
}

void PvGsViewImpl::addScreenGraph(KtGiDrawable *drawable, KtGsModel *model, bool isRoot,
                                  bool atFront)
{
    if (!drawable)
        return;
    if (m_screenGraphIndex.count(drawable)) {
        invalidateScreenGraphCache(drawable);
        return;
    }
    if (model)
        (void)model->addSceneGraphRoot(drawable);
    KtGsNode *node = drawable->gsNode();
    if (!node)
        return;

    ScreenGraphPair pair;
    pair.drawable = drawable;
    pair.model = model;
    if (isRoot) {
        m_sceneGraphRoots.emplace_back(node, model);
        if (!m_pDevice)
            return;
        PvGsManagerImpl *manager = m_pDevice->getManager();
        if (PvDoManager *doManager = manager ? manager->displayObjectManager() : nullptr) {
            PvVector<KtDbObjectId> path;
            path.push_back(drawable->id());
            (void)doManager->addDispplayObjectWithPath(this, path, nullptr);
        }
        pair.isDatabaseRoot = true;
    }

    if (!atFront) {
        m_screenGraphIndex[drawable] = static_cast<int>(m_screenGraphs.size());
        m_screenGraphs.push_back(pair);
        return;
    }
    m_screenGraphs.insert(m_screenGraphs.begin(), pair);
    m_screenGraphIndex[drawable] = 0;
    if (m_screenGraphs.size() >= 2)
        for (std::size_t i = 0; i < m_screenGraphs.size(); ++i)
            m_screenGraphIndex[m_screenGraphs[i].drawable] = static_cast<int>(i);
}

void PvGsViewImpl::addScreenGraph(KtGiDrawable *drawable, KtGsModel *model,
                                  PvDoDisplayObject *displayObject)
{
    if (!drawable)
        return;
    int at = screenGraphIndex(drawable);
    // Handed back, the view's own display object becomes the caller's rather than deleted.
    if (at >= 0 && at < static_cast<int>(m_screenGraphs.size())
        && m_screenGraphs[static_cast<std::size_t>(at)].displayObject == displayObject)
        m_screenGraphs[static_cast<std::size_t>(at)].displayObject = nullptr;
    // An entry already there keeps its place and model and only drops what it cached.
    addScreenGraph(drawable, model, false, false);
    at = screenGraphIndex(drawable);
    if (at < 0 || at >= static_cast<int>(m_screenGraphs.size())) {
        // A drawable that got no graphics node still shows the display object it was given,
        // which would otherwise be neither drawn nor owned by anyone.
        ScreenGraphPair pair;
        pair.drawable = drawable;
        pair.model = model;
        at = static_cast<int>(m_screenGraphs.size());
        m_screenGraphIndex[drawable] = at;
        m_screenGraphs.push_back(pair);
    }
    ScreenGraphPair &pair = m_screenGraphs[static_cast<std::size_t>(at)];
    pair.displayObject = displayObject;
    pair.isExternal = true;
}

bool PvGsViewImpl::erase(KtGiDrawable *drawable)
{
    if (!drawable)
        return false;
    m_collectedDisplayObjects.clear();
    removeScreenGraph(drawable);
    return true;
}

void PvGsViewImpl::eraseAll()
{
    m_collectedDisplayObjects.clear();
    removeAllScreenGraph();
}

int PvGsViewImpl::screenGraphIndex(const KtGiDrawable *drawable) const
{
    auto found = m_screenGraphIndex.find(drawable);
    return found == m_screenGraphIndex.end() ? -1 : found->second;
}

void PvGsViewImpl::removeScreenGraph(KtGiDrawable *drawable)
{
    auto found = m_screenGraphIndex.find(drawable);
    if (found == m_screenGraphIndex.end())
        return;
    const int at = found->second;
    if (at < 0 || at >= static_cast<int>(m_screenGraphs.size()))
        return;
    const ScreenGraphPair pair = m_screenGraphs[static_cast<std::size_t>(at)];
    m_screenGraphs.erase(m_screenGraphs.begin() + at);
    m_screenGraphCacheInvalid = true;

    if (pair.isDatabaseRoot) {
        KtGsNode *node = drawable->gsNode();
        if (node && m_pDevice) {
            PvGsManagerImpl *manager = m_pDevice->getManager();
            if (PvDoManager *doManager = manager ? manager->displayObjectManager() : nullptr) {
                PvVector<KtDbObjectId> path;
                path.push_back(drawable->id());
                (void)doManager->deleteDispplayObjectWithPath(this, path);
            }
        }
        auto root = std::find_if(m_sceneGraphRoots.begin(), m_sceneGraphRoots.end(),
                                 [node](const std::pair<KtGsNode *, KtGsModel *> &entry) {
                                     return entry.first == node;
                                 });
        if (node && root != m_sceneGraphRoots.end())
            m_sceneGraphRoots.erase(root);
    } else if (!pair.isExternal) {
        delete pair.displayObject;
    }
    if (pair.model)
        (void)pair.model->eraseSceneGraphRoot(drawable);

    m_screenGraphIndex.erase(drawable);
    for (std::size_t i = 0; i < m_screenGraphs.size(); ++i)
        m_screenGraphIndex[m_screenGraphs[i].drawable] = static_cast<int>(i);
}

void PvGsViewImpl::removeAllScreenGraph()
{
    if (m_pGridModel) {
        (void)m_pGridModel->eraseSceneGraphRoot(&m_grid);
        m_pGridModel = nullptr;
    }
    delete m_pGridDisplayObject;
    m_pGridDisplayObject = nullptr;
    for (const ScreenGraphPair &pair : m_screenGraphs) {
        if (!pair.isDatabaseRoot && !pair.isExternal)
            delete pair.displayObject;
        if (pair.model)
            (void)pair.model->eraseSceneGraphRoot(pair.drawable);
    }
    m_sceneGraphRoots.clear();
    if (m_pDevice) {
        PvGsManagerImpl *manager = m_pDevice->getManager();
        if (PvDoManager *doManager = manager ? manager->displayObjectManager() : nullptr)
            doManager->deleteDisplayObject(this);
    }
    m_screenGraphs.clear();
    m_screenGraphIndex.clear();
}

void PvGsViewImpl::generateScreenGraph()
{
    for (ScreenGraphPair &pair : m_screenGraphs)
        if (pair.drawable && !pair.displayObject && !pair.isDatabaseRoot && !pair.isExternal)
            pair.displayObject = regenDrawable(pair.drawable);
}

void PvGsViewImpl::invalidateAllScreenGraphCache()
{
    delete m_pGridDisplayObject;
    m_pGridDisplayObject = nullptr;
    for (ScreenGraphPair &pair : m_screenGraphs) {
        if (!pair.isDatabaseRoot && !pair.isExternal)
            delete pair.displayObject;
        pair.displayObject = nullptr;
    }
}

void PvGsViewImpl::invalidateScreenGraphCache(KtGiDrawable *drawable)
{
    const int at = screenGraphIndex(drawable);
    if (at < 0 || at >= static_cast<int>(m_screenGraphs.size()))
        return;
    ScreenGraphPair &pair = m_screenGraphs[static_cast<std::size_t>(at)];
    if (!pair.isDatabaseRoot && !pair.isExternal)
        delete pair.displayObject;
    pair.displayObject = nullptr;
}

bool PvGsViewImpl::hasInvalidScreenGraphCache() const
{
    if (m_screenGraphCacheInvalid)
        return true;
    return std::any_of(m_screenGraphs.begin(), m_screenGraphs.end(),
                       [](const ScreenGraphPair &pair) {
                           return !pair.displayObject && !pair.isDatabaseRoot && !pair.isExternal;
                       });
}

void PvGsViewImpl::invalidateCachedViewportGeometry()
{
    m_viewFlags |= kCacheInvalidFlag;
    invalidateAllScreenGraphCache();
    // Floating viewports rebuild their clip regions once the sheet is drawn anew.
    if (m_pDevice && m_windowId == 1)
        m_pDevice->clearAllViewClipRgn();
}

void PvGsViewImpl::generateGridGraph()
{
    if (viewingSpace() != 0)
        return;
    // A grid turned off is never shown, whether or not it can join a model below.
    if (!gridOn()) {
        delete m_pGridDisplayObject;
        m_pGridDisplayObject = nullptr;
    }
    // The grid is regenerated only as a root of the working drawing's model, and joins it on
    // the first call whether it is on or not.
    if (!m_grid.gsNode()) {
        KtDbDatabase *working = s_pServices ? s_pServices->workingDatabase() : nullptr;
        KtGsModel *model = working ? working->gsModel() : nullptr;
        if (!model)
            return;
        (void)model->addSceneGraphRoot(&m_grid);
        m_pGridModel = model;
        if (!m_grid.gsNode())
            return;
    }
    if (gridOn() && !m_pGridDisplayObject)
        m_pGridDisplayObject = regenDrawable(&m_grid);
}

// The world draw and the bracket of a regeneration.

void PvGsViewImpl::getWorldDraw(PvGiWorldDrawImpl **worldDraw)
{
    PvGiWorldDrawImpl *draw = nullptr;
    if (regenHiddenLineMode(m_mode)) {
        if (!m_pHideWorldDraw)
            m_pHideWorldDraw.reset(new PvGiWorldDrawImplForHide);
        draw = m_pHideWorldDraw.get();
    } else {
        draw = drawingWorldDraw();
    }
    draw->setCurrentGsView(this);
    if (PvGiContextImpl *own = userGiContext()) {
        if (own->getPlotStyleTable())
            draw->context()->setPlotStyleTable(own->getPlotStyleTable());
        draw->context()->setIsPlotGeneration(own->isPlotGeneration());
    }
    if (PvGsManagerImpl *manager = m_pDevice ? m_pDevice->getManager() : nullptr)
        draw->context()->setDatabase(manager->getDatabase());
    if (worldDraw)
        *worldDraw = draw;
}

PvGiWorldDrawImpl *PvGsViewImpl::drawingWorldDraw()
{
    // A renderer that draws circles and arcs itself gets them as true curves.
    if (!m_pWorldDraw) {
        ITavoGrRenderer *renderer = m_pDevice ? m_pDevice->getRenderer() : nullptr;
        if (renderer && renderer->supportDirectRender())
            m_pWorldDraw.reset(new PvGiWorldDrawImplForDirect);
        else
            m_pWorldDraw.reset(new PvGiWorldDrawImpl);
    }
    return m_pWorldDraw.get();
}

namespace {

/// The device's indexes insert at once again; what they hold is placed after the frame.
void gsvuStopHoldingInserts(PvGsDeviceImpl *device)
{
    if (!device)
        return;
    if (TavoPaperSpaceIndexTree *tree2d = device->paperSpaceIndex())
        tree2d->holdInserts(false);
    if (TavoModelSpaceIndexTree *tree3d = device->modelSpaceIndex())
        tree3d->holdInserts(false);
}

} // namespace

void PvGsViewImpl::beginRegenDrawable(bool fullRegen, PvGiWorldDrawImpl *worldDraw)
{
    if (!worldDraw)
        getWorldDraw(&worldDraw);
    if (!worldDraw || !m_pDevice)
        return;
    // A full regeneration measures the drawing anew, with or without a spatial index.
    if (fullRegen) {
        m_worldExtents = KtGeExtents3d();
        worldDraw->resetTotalExtents();
    }
    TavoPaperSpaceIndexTree *tree2d = nullptr;
    TavoModelSpaceIndexTree *tree3d = nullptr;
    if (viewingSpace() == 1)
        tree2d = m_pDevice->paperSpaceIndex();
    else if (viewingSpace() == 0)
        tree3d = m_pDevice->modelSpaceIndex();
    if (!tree2d && !tree3d)
        return;
    // A full regeneration inserts every entity of the space: the index holds them back, to be
    // placed once the frame is shown (or by the first search, pick or removal before that).
    if (fullRegen) {
        if (tree2d) {
            tree2d->clear();
            tree2d->holdInserts(true);
        }
        if (tree3d) {
            tree3d->clear();
            tree3d->holdInserts(true);
        }
    }
    worldDraw->setSpaceIndex(tree2d, tree3d);
}

void PvGsViewImpl::endRegenDrawable(PvGiWorldDrawImpl *worldDraw)
{
    if (!worldDraw)
        worldDraw = regenHiddenLineMode(m_mode) ? m_pHideWorldDraw.get() : m_pWorldDraw.get();
    if (!worldDraw)
        return;
    if (regenValidExtents(m_worldExtents))
        addWorldExtents(worldDraw->totalExtents());
    else
        setWorldExtents(worldDraw->totalExtents());
    worldDraw->setSpaceIndex(nullptr, nullptr);
    gsvuStopHoldingInserts(m_pDevice);
}

// The extents of what the view drew.

void PvGsViewImpl::addWorldExtents(const KtGeExtents3d &extents)
{
    if (!regenValidExtents(extents))
        return;
    if (regenValidExtents(m_worldExtents)) {
        m_worldExtents.addPoint(extents.minPoint());
        m_worldExtents.addPoint(extents.maxPoint());
    } else {
        m_worldExtents = extents;
    }
    setWorldExtents(m_worldExtents);
}

void PvGsViewImpl::setWorldExtents(const KtGeExtents3d &extents)
{
    m_worldExtents = extents;
    // The drawing this view shows, never the current one: a view of another drawing must not
    // move that drawing's extents. The raw setters leave undo and the modified state alone.
    // Empty extents are written too: they are what a drawing without entities has.
    PvGsManagerImpl *manager = m_pDevice ? m_pDevice->getManager() : nullptr;
    KtDbDatabase *database = manager ? manager->getDatabase() : nullptr;
    KtDbImpDatabase *imp = database ? KtDbSystemInternals::getImpDatabase(database) : nullptr;
    if (imp) {
        KtDbHeaderVar &header = imp->headerVar();
        const KtGePoint3d low = m_worldExtents.minPoint();
        const KtGePoint3d high = m_worldExtents.maxPoint();
        if (viewingSpace() == 1) {
            (void)header._setPextmin(&low);
            (void)header._setPextmax(&high);
        } else if (viewingSpace() == 0) {
            (void)header._setExtmin(&low);
            (void)header._setExtmax(&high);
        }
    }
    KtGeExtents3d inView;
    if (regenValidExtents(m_worldExtents)
        && transformExtents(m_worldExtents, PvGrMatrix3d(viewingMatrix()), inView))
        m_viewExtents = inView;
}

// The update.

void PvGsViewImpl::updateGsView()
{
    dropMeasuredExtents();
    // 1. Views too narrow to show anything are left as they are.
    if (!m_pDevice)
        return;
    KtGsDCRectDouble rect;
    getViewport(rect);
    if (!(rect.m_max.x - rect.m_min.x >= kRegenNarrowestView))
        return;

    // 2.
    clearHighlight();
    updateTempDrawableList();

    // 3.
    PvGsManagerImpl *manager = m_pDevice->getManager();
    PvDoManager *doManager = manager ? manager->displayObjectManager() : nullptr;
    if (!doManager)
        return;
    PvGsEnvironment *env = m_pDevice->environment();
    if (env)
        g_sEnhancementMode = env->enhancementMode;

    // 4. A floating viewport made tight while it was locked or not current gets a full virtual
    // boundary as soon as it is the current, unlocked viewport.
    if (m_windowId >= 2 && getVirtualViewSize() < 2.0) {
        bool locked = false;
        KtDbObject *object = nullptr;
        if (ktdbOpenKtDbObject(object, getDbViewportObjectId(), KtDb::kForRead) == Tavo::eOk
            && object) {
            if (KtDbViewport *viewport = KtDbViewport::cast(object)) {
                locked = viewport->isLocked();
                // A viewport off its layout has no number; the view keeps the one it has.
                const int number = viewport->number();
                if (number > 0 && number <= 0xffff)
                    m_windowId = static_cast<unsigned short>(number);
            }
            (void)object->close();
        }
        if (env && !locked && env->currentViewport == m_windowId)
            m_viewFlags |= kCacheInvalidFlag;
    }

    // A change queued for a hidden-line image drops it (processModifiedDrawableQueue).
    if (regenHiddenLineMode(m_mode) && !recordedQueue().isEmpty())
        processModifiedDrawableQueue(recordedQueue(), nullptr);

    // Circles and arcs were sampled by the pixel size of the regeneration: a view brought much
    // closer since (ZOOM Previous, a grown window) would show them as polygons.
    const double pixelsPerUnit = regenPixelsPerUnit(*this);
    if (m_regenPixelsPerUnit > 0.0 && pixelsPerUnit > kRegenCloserView * m_regenPixelsPerUnit)
        m_viewFlags |= kCacheInvalidFlag;

    // 5. The cache was dropped.
    if (m_viewFlags & kCacheInvalidFlag) {
        m_pCommonMan->FreeAll();
        if (env)
            doManager->setIsRegen(env->regenRequested);
        doManager->deleteDisplayObject(this);
        doManager->setIsRegen(false);
        if (m_pWorldDraw)
            m_pWorldDraw->linetypeEngine()->clearBuffer();
    }

    // 6.
    PvDoDisplayObject *root = doManager->getDisplayObjectWithView(this);
    PvGiWorldDrawImpl *worldDraw = nullptr;
    getWorldDraw(&worldDraw);
    if (worldDraw)
        worldDraw->subEntityTraitsImp().resetSubEntityTraitsData();

    // 7. Progress.
    void *progressWindow = nullptr;
    bool progress = false;
    m_pDevice->getProgressRegenFlag(progressWindow, progress);
    int steps = 0;
    double amount = 0.0;
    KtDbObjectId modelSpaceId, paperSpaceId;
    int modelSpaceCount = 0, paperSpaceCount = 0;
    if (progress) {
        m_pDevice->getProgressPercentData(steps, amount);
        m_pDevice->getModelSpaceIdAndEntNum(modelSpaceId, modelSpaceCount);
        m_pDevice->getPaperSpaceIdAndEntNum(paperSpaceId, paperSpaceCount);
        if (root && amount > 0.0)
            PvGsProgressHelpher::ProgressPercent(progressWindow,
                                                 static_cast<int>(amount * (steps + 1)));
    }

    // 8. The layer traits are rebuilt on every update.
    (void)initLayerInfo(manager->getDatabase());
    updateUcsIcon(0, false);

    if (root) {
        // 9. The cache follows the queued changes.
        processModifiedDrawableQueue(recordedQueue(), worldDraw);
        generateScreenGraph();
    } else {
        // 10. Everything is regenerated.
        m_collectedDisplayObjects.clear();
        m_allEntUpdate = true;
        recalVirtualBoundary();
        m_regenerated = true;
        m_regenPixelsPerUnit = pixelsPerUnit;
        (void)wcsTo2dLimitMatrix(true);
        (void)limit2dToWcsMatrix(true);

        root = doManager->createDisplayObject();
        // Every entity stores its extents: room for them all at once, not as the table grows.
        if (progress)
            doManager->reserveDrawableExtents(
                    static_cast<std::size_t>(std::max(0, modelSpaceCount))
                    + static_cast<std::size_t>(std::max(0, paperSpaceCount)));
        beginRegenDrawable(true, worldDraw);

        // Should the regeneration unwind, the index stops holding all the same: what it holds
        // then is placed by the next search, pick or removal.
        struct HoldingEnds
        {
            PvGsDeviceImpl *device;

            ~HoldingEnds() { gsvuStopHoldingInserts(device); }
        } holdingEnds{m_pDevice};

        generateScreenGraph();
        for (const std::pair<KtGsNode *, KtGsModel *> &entry : m_sceneGraphRoots) {
            if (!entry.first)
                continue;
            KtGiDrawable *drawable = entry.first->drawable();
            if (!drawable)
                continue;
            const KtDbObjectId id = drawable->id();

            if (progress && worldDraw) {
                int count = -1;
                if (id == modelSpaceId)
                    count = modelSpaceCount;
                else if (id == paperSpaceId)
                    count = paperSpaceCount;
                if (count >= 0 && amount > 0.0 && !regenHiddenLineMode(m_mode)) {
                    worldDraw->setMainWnd(progressWindow);
                    worldDraw->setRegenOwnerId(id);
                    worldDraw->setProgressData(count, steps, amount);
                } else {
                    worldDraw->setRegenOwnerId(KtDbObjectId());
                }
            }

            // The hidden-line image of a root is made of what this root alone drew: nothing
            // collected by earlier drawing (temporary drawables, screen graphs) is kept for it.
            if (regenHiddenLineMode(m_mode))
                m_hiddenLineItems.clear();
            PvDoDisplayObject *displayObject = regenDrawable(drawable);
            if (regenHiddenLineMode(m_mode)) {
                PvDoDisplayObject *hidden = doManager->createDisplayObject();
                if (createHidePrintDisplayObject(hidden)) {
                    delete displayObject;
                    displayObject = hidden;
                } else {
                    // Without a hidden-line image the edges are shown unhidden.
                    delete hidden;
                }
                if (displayObject && !root->addWorldDrawDisplayObject(id, displayObject))
                    delete displayObject;
            } else if (displayObject) {
                if (env && env->tileMode == 0 && m_windowId != 1)
                    displayObject->addFlags(kRegenLayoutViewportObject);
                if (!root->addWorldDrawDisplayObject(id, displayObject))
                    delete displayObject;
            }
        }
        if (!worldDraw)
            getWorldDraw(&worldDraw);
        endRegenDrawable(worldDraw);
        (void)doManager->addViewAndDispplayObject(this, root);
        m_allEntUpdate = false;
        // The cache is valid now, whether or not it can be painted.
        m_viewFlags &= ~kCacheInvalidFlag;
    }

    // 11.
    recordedQueue().clear();
    m_screenGraphCacheInvalid = false;
    if (!root)
        return;

    // 12. Paint.
    ITavoGrRenderer *renderer = m_pDevice->getRenderer();
    if (!renderer)
        return;
    const bool clipBoundary = buildClipBoundary();
    CGrPolygonRegion *region = getClipRegion();
    if (region && region->isNull()) {
        KtGsDCRect pixels;
        getViewport(pixels);
        (void)m_pDevice->createRegionFromRect(region, pixels.m_min.x, pixels.m_min.y,
                                              pixels.m_max.x, pixels.m_max.y, 1);
    }
    renderer->setClipRgn(region);
    bool previousGdi = false;
    if (clipBoundary)
        previousGdi = renderer->useGDI(true);

    PvGsDeviceImpl *rendererDevice = dynamic_cast<PvGsDeviceImpl *>(renderer->getDevice());
    (rendererDevice ? rendererDevice : m_pDevice)
            ->initLineWeight(PvGrLineWeightConverter::createLineWeightConverter(this));

    m_pDrawInfo->renderer = renderer;
    m_pDrawInfo->worldDraw = worldDraw;
    m_pDrawInfo->environment = env;
    m_pDrawInfo->setGsView(this, KtGeMatrix3d::kIdentity);
    m_pDrawInfo->withoutAppViewport = getTavoViewport() == nullptr;
    // A floating viewport that is not the current one collects what it paints.
    const bool otherFloating = env && m_windowId >= 2 && env->currentViewport != m_windowId;
    m_pDrawInfo->collectedDisplayObjects = otherFloating ? &m_collectedDisplayObjects : nullptr;
    {
        PvGsAutoChangeLineType linetypeScale(worldDraw, manager->getDatabase());
        renderer->beginDraw(this);
        // The renderer starts with no traits of the last replay.
        m_pDrawInfo->traitCache = PvDoDrawInfo::TraitCache();
        drawScreenGraph(*m_pDrawInfo);
        if (worldDraw)
            addWorldExtents(worldDraw->totalExtents());
        renderer->endDraw();
    }

    if (worldDraw)
        worldDraw->subEntityTraitsImp().resetSubEntityTraitsData();
    renderer->setClipRgn(nullptr);
    if (clipBoundary)
        (void)renderer->useGDI(previousGdi);
    m_viewFlags &= ~kCacheInvalidFlag;
}

void PvGsViewImpl::drawScreenGraph(PvDoDrawInfo &drawInfo)
{
    drawGridGraph(drawInfo);

    PvGsManagerImpl *manager = m_pDevice ? m_pDevice->getManager() : nullptr;
    PvDoManager *doManager = manager ? manager->displayObjectManager() : nullptr;
    PvGiWorldDrawImpl *worldDraw = drawInfo.worldDraw;
    for (const ScreenGraphPair &pair : m_screenGraphs) {
        PvDoDisplayObject *object =
                pair.isDatabaseRoot
                        ? (doManager ? doManager->getDisplayObjectWithView(this) : nullptr)
                        : pair.displayObject;
        if (!object)
            continue;
        const bool databaseDrawing = worldDraw && worldDraw->databaseDrawing();
        if (worldDraw)
            worldDraw->setDatabaseDrawing(pair.isDatabaseRoot);
        (void)object->draw(drawInfo, nullptr);
        if (worldDraw)
            worldDraw->setDatabaseDrawing(databaseDrawing);
    }
}

// The queued database changes.

PvGsModifiedDrawableQueue &PvGsViewImpl::recordedQueue()
{
    if (!m_pRecordedQueue)
        m_pRecordedQueue = new PvGsModifiedDrawableQueue;
    return *m_pRecordedQueue;
}

void PvGsViewImpl::recordModifiedDrawableQueue(const PvGsModifiedDrawableQueue &queue)
{
    if (!isValid()) {
        // The coming regeneration covers every change.
        recordedQueue().clear();
        return;
    }
    if (!m_pDevice || &queue == m_pRecordedQueue || queue.isEmpty())
        return;
    dropMeasuredExtents();
    const KtDbObjectId space = viewingSpaceId();
    PvGsModifiedDrawableQueue &recorded = recordedQueue();
    for (auto *const *e = queue.front(); e != queue.last(); ++e)
        if ((*e)->blockId == space)
            recorded.appendDrawable((*e)->blockId, (*e)->entityId, (*e)->method);
}

void PvGsViewImpl::processModifiedDrawableQueue(PvGsModifiedDrawableQueue &queue,
                                                PvGiWorldDrawImpl *worldDraw)
{
    if (!isValid()) {
        recordedQueue().clear();
        return;
    }
    if (!worldDraw)
        getWorldDraw(&worldDraw);
    if (!worldDraw || !m_pDevice)
        return;
    if (&queue != m_pRecordedQueue)
        recordModifiedDrawableQueue(queue);

    PvGsModifiedDrawableQueue &recorded = recordedQueue();
    const KtDbObjectId space =
            viewingSpace() != 0 ? m_pDevice->getPaperSpaceId() : m_pDevice->getModelSpaceId();
    // The hidden-line image is computed for the whole scene at once: a change to one entity
    // changes what the others hide, so the image is made anew instead.
    if (regenHiddenLineMode(m_mode)) {
        for (auto *const *e = recorded.front(); e != recorded.last(); ++e)
            if ((*e)->blockId == space) {
                invalidateCachedViewportGeometry();
                break;
            }
        recorded.clear();
        return;
    }
    // Entities of other blocks reach the screen through their references.
    for (auto *const *e = recorded.front(); e != recorded.last(); ++e) {
        if ((*e)->blockId != space)
            continue;
        PvVector<KtDbObjectId> path;
        path.push_back(space);
        path.push_back((*e)->entityId);
        (void)onChanged(path, (*e)->method);
    }
    recorded.clear();
}

bool PvGsViewImpl::onChanged(const PvVector<KtDbObjectId> &path, int method)
{
    PvGsManagerImpl *manager = m_pDevice ? m_pDevice->getManager() : nullptr;
    PvDoManager *doManager = manager ? manager->displayObjectManager() : nullptr;
    if (!doManager || path.isEmpty())
        return false;
    PvGsGripManager *grips = manager->getGripManager();
    m_collectedDisplayObjects.clear();
    const KtDbObjectId entity = path[path.length() - 1];
    switch (method) {
    case kErased:
        if (grips)
            (void)grips->removeEntityGrip(entity);
        return doManager->deleteDispplayObjectWithPath(this, path);
    case kModified: {
        const bool cleared = doManager->clearDispplayObjectWithPath(this, path);
        if (grips)
            (void)grips->updateEntityGrip(entity);
        return cleared;
    }
    case kAdded:
        return doManager->addDispplayObjectWithPath(this, path, nullptr);
    default:
        return false;
    }
}
