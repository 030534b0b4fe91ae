// The graphics system's class factory.
#pragma once

#include "KtGsClassFactory.h"

#include <list>

class KtGsManager;

/// Makes the graphics system's models, views, screen and print devices for its manager, and
/// keeps the reactors told when it goes away. It owns nothing it makes; the reactors are not
/// owned either.
class PVGRAPHICS_EXPORT PvGsClassFactoryImpl : public KtGsClassFactory
{
public:
    PvGsClassFactoryImpl();
    /// Tells every reactor, in registration order, that the factory goes away.
    ~PvGsClassFactoryImpl() override;

    /// A new graphics model of the database handle whose manager is the factory's.
    KtGsModel *createModel(KtGsModel::RenderType renderType, std::uint64_t databaseHandle,
                           OpenDrawableFn open, CloseDrawableFn close) override;
    void deleteModel(KtGsModel *model) override;
    KtGsView *createView(const KtGsClientViewInfo *info, bool flag) override;
    void deleteView(KtGsView *view) override;
    /// Type 0 a screen device on window (a PvGrQtDoubleBufferImage), type 5 a print device; each
    /// gets the factory's manager and the built-in palette. Null for any other type.
    KtGsDevice *createDevice(void *window, GS::DeviceType type) override;
    /// Null: there is no off-screen device.
    KtGsDevice *createOffScreenDevice() override;
    void deleteDevice(KtGsDevice *device) override;
    /// Null: there is no configuration.
    void *getConfig() override;
    void releaseConfig(void *config) override;
    /// Appends the reactor, also a null or repeated one.
    void addReactor(KtGsReactor *reactor) override;
    /// Removes only the last entry when it is the reactor, otherwise every entry equal to it;
    /// null is ignored.
    void removeReactor(KtGsReactor *reactor) override;

    void setManager(KtGsManager *manager) { m_pManager = manager; }

    KtGsManager *getManager() const { return m_pManager; }

    /// The reactors in registration order.
    const std::list<KtGsReactor *> &reactors() const { return m_reactors; }

private:
    KtGsManager *m_pManager = nullptr;
    std::list<KtGsReactor *> m_reactors;
};
