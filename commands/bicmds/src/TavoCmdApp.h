// The base application of the built-in command module and the module-wide pointer to the one
// application object.
#pragma once

#include "ITavoCmdApplication.h"

/// A command application that registers nothing: initialize answers true, every other operation
/// does nothing and sendMessage answers 0.
class PvBICommandApp : public ITavoCmdApplication
{
public:
    PvBICommandApp() = default;
    virtual ~PvBICommandApp();

    PvBICommandApp(const PvBICommandApp &) = delete;
    PvBICommandApp &operator=(const PvBICommandApp &) = delete;

    bool initialize() override;
    void registCommand(ITavoCommandStore *store) override;
    void unregistCommand(ITavoCommandStore *store) override;
    void uninitialize() override;
    long sendMessage(TavoCmdAppMsg message, void *first, void *second) override;
};

/// The module's application object: made by the module's load-time initialiser, destroyed by its
/// unload-time finaliser.
extern PvBICommandApp *g_spBICApp;
