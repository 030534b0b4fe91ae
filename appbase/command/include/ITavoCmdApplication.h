// The protocol of command modules: the application object a module hands out and its entry point.
#pragma once

class ITavoCommandStore;

/// Messages a command module's application may receive; none is sent by this library yet.
enum TavoCmdAppMsg : int { kTavoCmdAppMsgNone = 0 };

/// The application object of a command module, owned by the module. It lives from initialize to
/// uninitialize and registers its commands in between.
class ITavoCmdApplication
{
public:
    /// False refuses the load: the module is freed and nothing is registered.
    virtual bool initialize() = 0;
    /// Registers the module's factories while the store is open for registration.
    virtual void registCommand(ITavoCommandStore *store) = 0;
    /// Unregisters them, again while the store is open for registration.
    virtual void unregistCommand(ITavoCommandStore *store) = 0;
    virtual void uninitialize() = 0;
    virtual long sendMessage(TavoCmdAppMsg message, void *first, void *second) = 0;

protected:
    // The module owns its application: nobody deletes it through this interface.
    ~ITavoCmdApplication() = default;
};

/// The export "GetTavoCmdApplication" of a command module (C linkage, no arguments): the
/// module's application, or null when it has none.
typedef ITavoCmdApplication *(*PFN_GetTavoCmdApplication)();

/// The name of that export.
#define TAVO_CMD_APPLICATION_ENTRY "GetTavoCmdApplication"
