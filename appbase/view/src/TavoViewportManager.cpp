// Walking the viewports of a device, the lists of viewport numbers and the viewport manager.

#include "TavoViewportManager.h"

#include "ITavoGsDevice.h"
#include "ITavoViewport.h"
#include "KtGsView.h"

TavoViewportIterator::TavoViewportIterator(ITavoGsDevice *device) : m_pDevice(device) {}

TavoViewportIterator::~TavoViewportIterator() = default;

// A null device counts as having no views, so the iterator is done from the start and m_pDevice is
// not touched.
int TavoViewportIterator::viewCount() const
{
    return m_pDevice ? m_pDevice->numViews() : 0;
}

// Moves m_index past empty slots, so asking for the viewport can advance the iterator. It stops on
// the first view found and does not pass it; the caller has to call step() to go on.
ITavoViewport *TavoViewportIterator::viewport()
{
    while (m_index >= 0 && m_index < viewCount()) {
        KtGsView *view = m_pDevice->viewAt(m_index);
        if (view)
            return view->getTavoViewport();
        step();
    }
    return nullptr;
}

void TavoViewportIterator::step()
{
    // Stopping at the largest value avoids signed overflow.
    if (m_index < INT32_MAX)
        ++m_index;
}

bool TavoViewportIterator::isDone() const
{
    return m_index < 0 || m_index >= viewCount();
}

TavoVpArrayManager::TavoVpArrayManager(ITavoGsManager *manager) : m_pManager(manager), m_lists(1, 8)
{
    // One empty list is added at once so that first() in getViewportArray has an element to
    // answer.
    m_lists.push_back(PvVector<int>());
}

TavoVpArrayManager::~TavoVpArrayManager() = default;

const PvVector<int> *TavoVpArrayManager::allViewport() const
{
    return m_lists.asArrayPtr();
}

bool TavoVpArrayManager::getViewportArray(const PvVector<int> *&list, int, const void *)
{
    // The same first list is answered whatever the other arguments are. It still belongs to this
    // manager.
    list = &m_lists.first();
    return true;
}

void TavoVpArrayManager::update() {}

TavoViewportManager *TavoViewportManager::m_sViewportManager = nullptr;

TavoViewportManager *TavoViewportManager::singleton()
{
    // The instance is made on the first call and lives until release().
    if (!m_sViewportManager)
        m_sViewportManager = new TavoViewportManager();
    return m_sViewportManager;
}

void TavoViewportManager::release()
{
    // The member is cleared with the instance, so a later singleton() makes a new one instead
    // of answering a destroyed object.
    delete m_sViewportManager;
    m_sViewportManager = nullptr;
}

TavoViewport *TavoViewportManager::createTavoViewport()
{
    return nullptr;
}

void TavoViewportManager::deleteTavoViewport(TavoViewport *) {}

TavoViewport *TavoViewportManager::getCurTavoViewport() const
{
    return nullptr;
}

void TavoViewportManager::setCurTavoViewport() {}
