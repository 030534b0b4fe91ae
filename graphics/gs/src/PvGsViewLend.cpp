// The world draws a view lends for regenerating single objects outside its update, its
// hatch-evaluation world draw and the re-application of its camera.

#include "KtDbObject.h"
#include "PvDoComplexDisplayObject.h"
#include "PvDoManager.h"
#include "PvGiContextImpl.h"
#include "PvGiWorldDrawImplForHatchEvaluate.h"
#include "PvGsDeviceImpl.h"
#include "PvGsManagerImpl.h"
#include "PvGsViewImpl.h"

#include <memory>

namespace {

/// The world draw as this module's sink, or null for another kind.
PvGiWorldDrawImpl *lendSink(KtGiWorldDraw *worldDraw)
{
    return worldDraw ? dynamic_cast<PvGiWorldDrawImpl *>(worldDraw) : nullptr;
}

/// Pops the world draw's current display object; null when it has none.
PvDoDisplayObject *lendPopCurrent(PvGiWorldDrawImpl &worldDraw)
{
    PvDoDisplayObject *current = worldDraw.getCurrentDisplayObject();
    if (current)
        worldDraw.popCurrentDisplayObject();
    return current;
}

} // namespace

PvGiWorldDrawImpl *PvGsViewImpl::createWorldDrawImpl(KtDbDatabase *database)
{
    auto *worldDraw = new PvGiWorldDrawImpl;
    worldDraw->setCurrentGsView(this);
    worldDraw->pushCurrentDisplayObject(new PvDoComplexDisplayObject);
    worldDraw->context()->setDatabase(database);
    return worldDraw;
}

bool PvGsViewImpl::beginRegen(KtDbObject *, KtGsManager *manager, KtGiWorldDraw *worldDraw)
{
    PvGiWorldDrawImpl *sink = lendSink(worldDraw);
    if (!sink)
        return false;
    if (KtDbDatabase *database = sink->context()->database())
        (void)initLayerInfo(database);
    sink->setCurrentGsView(this);

    auto *gsManager = dynamic_cast<PvGsManagerImpl *>(manager);
    PvDoManager *doManager = gsManager ? gsManager->displayObjectManager() : nullptr;
    if (!doManager || !doManager->getDisplayObjectWithView(this))
        return false;

    // A second begin without an end starts the object's graphics afresh.
    delete lendPopCurrent(*sink);
    sink->pushCurrentDisplayObject(new PvDoComplexDisplayObject);
    sink->subEntityTraitsImp().setTraitsChanged(true);
    return true;
}

bool PvGsViewImpl::endRegen(KtDbObject *object, KtGsManager *manager, KtGiWorldDraw *worldDraw)
{
    PvGiWorldDrawImpl *sink = lendSink(worldDraw);
    if (!sink)
        return false;
    // Whatever cannot be attached to a screen graph below belongs to nobody else.
    std::unique_ptr<PvDoDisplayObject, PvDoDisplayObjectDeleter> collected(lendPopCurrent(*sink));
    if (!manager || !object)
        return false;

    delete getExternalDo(object);
    removeScreenGraph(object);
    PvGsManagerImpl *gsManager = m_pDevice ? m_pDevice->getManager() : nullptr;
    if (gsManager && collected)
        addScreenGraph(object, gsManager->getDBModel(), collected.release());
    return true;
}

void PvGsViewImpl::releaseCurrWorldDraw(KtGiWorldDraw *worldDraw)
{
    PvGiWorldDrawImpl *sink = lendSink(worldDraw);
    if (!sink)
        return;
    delete lendPopCurrent(*sink);
    delete sink;
}

PvGiWorldDrawImplForHatchEvaluate *PvGsViewImpl::getEvaluateHatchWorldDraw(KtDbHatch *hatch)
{
    if (!m_pHatchEvaluateWorldDraw)
        m_pHatchEvaluateWorldDraw.reset(new PvGiWorldDrawImplForHatchEvaluate);
    auto *evaluate =
            static_cast<PvGiWorldDrawImplForHatchEvaluate *>(m_pHatchEvaluateWorldDraw.get());
    evaluate->setHatchObj(hatch);
    return evaluate;
}

KtGiWorldDraw *PvGsViewImpl::hatchEvaluateWorldDraw(KtDbHatch *hatch)
{
    return getEvaluateHatchWorldDraw(hatch);
}

bool PvGsViewImpl::applyGsView()
{
    setView(position(), target(), upVector(), fieldWidth(), fieldHeight(),
            isPerspective() ? kPerspective : kParallel);
    (void)synchroDbView();
    adjustFloatingViewports();
    return true;
}
