// The graphics system's class factory.
#include "PvGsClassFactoryImpl.h"

#include "PvGsManagerImpl.h"
#include "PvGsModelImpl.h"
#include "PvGsPrintDeviceImpl.h"
#include "PvGsQtScreenDeviceImpl.h"
#include "PvGsViewImpl.h"

#include <algorithm>

namespace {

// The first palette of every new device, replaced by its creator before anything is drawn:
// the colour index's first colours, then greys.
struct BuiltInPalette
{
    KtGsColor colors[256];

    BuiltInPalette()
    {
        const KtGsColor first[8] = {0x0000FF, 0x00FFFF, 0x00FF00, 0xFFFF00,
                                    0xFF0000, 0xFF00FF, 0xFFFFFF, 0x808080};
        // Red sits in the low byte, so 0x0000FF is red and 0xFF0000 is blue. From index 8 on, the
        // index itself fills all three channels: 200 is 0xC8 and gives 0xC8C8C8.
        for (int i = 0; i < 256; ++i) {
            const KtGsColor grey = KtGsColor(i) & 0xFF;
            colors[i] = i < 8 ? first[i] : grey | grey << 8 | grey << 16;
        }
    }
};

const KtGsColor *builtInPalette()
{
    // Built on the first call and shared from then on; the pointer handed out stays valid because
    // the table is static.
    static const BuiltInPalette palette;
    return palette.colors;
}

} // namespace

PvGsClassFactoryImpl::PvGsClassFactoryImpl() = default;

PvGsClassFactoryImpl::~PvGsClassFactoryImpl()
{
    // The reactors hear of the unloading while the list still holds them. The null test is needed
    // because addReactor stores whatever it is given.
    for (KtGsReactor *reactor : m_reactors)
        if (reactor)
            reactor->gsToBeUnloaded(this);
    m_reactors.clear();
}

KtGsModel *PvGsClassFactoryImpl::createModel(KtGsModel::RenderType renderType,
                                             std::uint64_t databaseHandle, OpenDrawableFn open,
                                             CloseDrawableFn close)
{
    auto *model = new PvGsModelImpl(renderType, databaseHandle, open, close);
    // The cast yields null when the manager is not set or does not implement ITavoGsManager, and
    // the model is then given a null manager.
    model->setManager(dynamic_cast<ITavoGsManager *>(m_pManager));
    return model;
}

void PvGsClassFactoryImpl::deleteModel(KtGsModel *model)
{
    delete model;
}

KtGsView *PvGsClassFactoryImpl::createView(const KtGsClientViewInfo *info, bool flag)
{
    return new PvGsViewImpl(info, flag);
}

void PvGsClassFactoryImpl::deleteView(KtGsView *view)
{
    delete view;
}

KtGsDevice *PvGsClassFactoryImpl::createDevice(void *window, GS::DeviceType type)
{
    PvGsDeviceImpl *device = nullptr;
    switch (type) {
    case GS::kScreenDevice: {
        // The cast is unchecked: for a screen device the caller must pass a
        // PvGrQtDoubleBufferImage pointer as the window.
        auto *screen = new PvGsQtScreenDeviceImpl(static_cast<PvGrQtDoubleBufferImage *>(window));
        // A drawing view shows its first frame as soon as what it shows is drawn.
        screen->setNarrowsFirstRegeneration(true);
        device = screen;
        break;
    }
    case GS::kPrintDevice:
        device = new PvGsPrintDeviceImpl;
        break;
    default:
        return nullptr;
    }
    device->setManager(m_pManager);
    // The device copies the entries into its own array, so one constant table can serve all
    // devices.
    device->setLogicalPalette(builtInPalette(), 256);
    return device;
}

KtGsDevice *PvGsClassFactoryImpl::createOffScreenDevice()
{
    return nullptr;
}

void PvGsClassFactoryImpl::deleteDevice(KtGsDevice *device)
{
    delete device;
}

void *PvGsClassFactoryImpl::getConfig()
{
    return nullptr;
}

void PvGsClassFactoryImpl::releaseConfig(void *) {}

void PvGsClassFactoryImpl::addReactor(KtGsReactor *reactor)
{
    m_reactors.push_back(reactor);
}

void PvGsClassFactoryImpl::removeReactor(KtGsReactor *reactor)
{
    if (!reactor)
        return;
    // A reactor at the back is taken off without walking the list.
    if (!m_reactors.empty() && m_reactors.back() == reactor) {
        m_reactors.pop_back();
        return;
    }
    m_reactors.remove(reactor);
}
