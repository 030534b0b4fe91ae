/*
 * Redraws a chosen set of entities on their own, through a private view that copies the parameters
 * of the served one. The constructor puts a decorating renderer on the device and the destructor
 * gives the device its previous renderer back, so the decoration lasts as long as the helper.
 * Entities and their regenerators lie in two parallel arrays that share an index, and adding and
 * erasing must keep both in step. A refresh either draws straight onto the surface or, when
 * something it needs is absent, invalidates the previous renderer instead.
 */
#include "PvGsEntitiesRefrshHelper.h"

#include "KtDbObject.h"
#include "PvGrEntityRegener.h"
#include "PvGrRendererDecorator.h"
#include "PvGsDeviceImpl.h"
#include "PvGsManagerImpl.h"
#include "PvGsViewImpl.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

PvGsEntitiesRefrshHelper::PvGsEntitiesRefrshHelper(KtGsView *view)
    : PvGsEntitiesRefrshHelper(view, nullptr)
{}

// Takes ownership of privateView: it is deleted here when there is no view to serve, and in the
// destructor otherwise. A view that is not a PvGsViewImpl counts as no view.
PvGsEntitiesRefrshHelper::PvGsEntitiesRefrshHelper(KtGsView *view, PvGsViewImpl *privateView)
    : m_pView(dynamic_cast<PvGsViewImpl *>(view)), m_pPrivateView(privateView)
{
    m_pDevice = m_pView ? m_pView->getDevice() : nullptr;
    if (!m_pView) {
        // Serving no view, the helper has nothing to draw with.
        delete m_pPrivateView;
        m_pPrivateView = nullptr;
        return;
    }
    if (!m_pPrivateView)
        m_pPrivateView = new PvGsViewImpl(nullptr, false);
    // Not one of the device's views: it draws only when refresh asks it to.
    m_pPrivateView->setDevice(m_pDevice);
    m_pPrivateView->setMode(KtGsView::k2DOptimized);
    m_pPrivateView->setViewParametersWith(*m_pView);
    m_pPrivateView->invalidateCachedViewportGeometry();
    m_pPrivateView->updateGsView();

    if (!m_pDevice)
        return;
    // Only a renderer of this module can be decorated; with none the helper installs nothing.
    m_pPreviousRenderer = m_pDevice->getRenderer();
    // m_pPreviousRenderer stays set even when this cast fails, so refresh can still fall back to
    // invalidating that renderer.
    auto *previous = dynamic_cast<PvGrRenderer *>(m_pPreviousRenderer);
    if (!previous)
        return;
    m_pRefreshRenderer = new PvGrEntitiesRefrshRenderer(previous, this);
    m_pDevice->setRenderer(m_pRefreshRenderer);
    m_pRefreshRenderer->setDevice(m_pDevice);
}

PvGsEntitiesRefrshHelper::~PvGsEntitiesRefrshHelper()
{
    m_entities.objects.clear();
    m_entities.regenerators.clear();
    delete m_pPrivateView;
    // The device must stop pointing at the decorator before the decorator is deleted below.
    // Without an installed decorator there is nothing to put back.
    if (m_pDevice && m_pRefreshRenderer) {
        m_pDevice->setRenderer(m_pPreviousRenderer);
        if (m_pPreviousRenderer)
            m_pPreviousRenderer->setDevice(m_pDevice);
    }
    delete m_pRefreshRenderer;
}

bool PvGsEntitiesRefrshHelper::refresh()
{
    PvGsDeviceImpl *device = m_pView ? m_pView->getDevice() : nullptr;
    // If another renderer has since taken the decorator's place on the device, the direct redraw
    // is given up as well.
    bool alone = m_pPreviousRenderer && m_pPreviousRenderer->getHDC() && !m_entities.objects.empty()
                 && device && device->getManager() && m_pRefreshRenderer
                 && device->getRenderer() == m_pRefreshRenderer;
    if (alone) {
        KtGsDCRect rect;
        m_pView->getViewport(rect);
        // Subtracting in 64 bits keeps corners that lie far apart from overflowing. An empty
        // viewport, say from 10 to 10, gives 0 and takes the fallback.
        alone = std::int64_t(rect.m_max.x) - rect.m_min.x > 0
                && std::int64_t(rect.m_max.y) - rect.m_min.y > 0;
    }
    if (!alone)
        return m_pPreviousRenderer ? m_pPreviousRenderer->invalidate() : false;

    // The served view may have moved since the constructor copied its parameters, so they are
    // copied again.
    m_pPrivateView->setViewParametersWith(*m_pView);
    CGrPolygonRegion *clip = m_pView->getClipRegion();
    CGrPolygonRegion *privateClip = m_pPrivateView->getClipRegion();
    if (clip && privateClip && !clip->isNull() && !privateClip->isNull())
        privateClip->copy(*clip);
    // Straight onto the surface; left so afterwards.
    device->getRenderer()->useGDI(true);

    bool reset = false;
    // Only a regenerated entity at index 0 sets reset. With three entities of which the first
    // regenerates, the second and third are reset after it; if only the second regenerates, the
    // others are left alone.
    for (std::size_t i = 0; i < m_entities.objects.size(); ++i) {
        KtDbObject *object = m_entities.objects[i];
        PvGrEntityRegener *regenerator = m_entities.regenerators[i];
        if (regenerator && regenerator->regenerateOnRefresh) {
            regenerator->regenerate(m_pPrivateView, object);
            if (i == 0)
                reset = true;
        } else if (reset) {
            // Drawn after the regenerated first entity, the others go after it again.
            m_pPrivateView->resetDisplayObject(object);
        }
    }
    return true;
}

// A null or already listed object is ignored, and a repeated add does not replace the first
// regenerator. A null regenerator is stored all the same, to keep the two arrays aligned.
void PvGsEntitiesRefrshHelper::addEntity(KtDbObject *object, PvGrEntityRegener *regenerator)
{
    std::vector<KtDbObject *> &objects = m_entities.objects;
    if (!object || std::find(objects.begin(), objects.end(), object) != objects.end())
        return;
    objects.push_back(object);
    m_entities.regenerators.push_back(regenerator);
    PvGsDeviceImpl *device = m_pView ? m_pView->getDevice() : nullptr;
    PvGsManagerImpl *manager = device ? device->getManager() : nullptr;
    if (manager && m_pPrivateView)
        m_pPrivateView->add(object, manager->getDBModel());
}

void PvGsEntitiesRefrshHelper::eraseEntity(KtDbObject *object)
{
    std::vector<KtDbObject *> &objects = m_entities.objects;
    const auto found = std::find(objects.begin(), objects.end(), object);
    if (found == objects.end())
        return;
    // The index is taken before the erase, which invalidates the iterator, and then finds the
    // matching regenerator.
    const std::ptrdiff_t index = found - objects.begin();
    objects.erase(found);
    m_entities.regenerators.erase(m_entities.regenerators.begin() + index);
    if (m_pPrivateView)
        m_pPrivateView->erase(object);
}
