// The interface registry of the internal interface layer.
#pragma once

#include "PvAppBaseExport.h"

#include "OrelInterfaceIID.h"

class IOrelInternalServicesManager;

/// Hands out a service of the internal interface layer by number. The owner frees the object
/// through its own class, so the destructor is not virtual.
class PVAPPBASE_EXPORT IOrelInterfaces
{
public:
    /// The service registered under id, to be read as the interface that id names; null for an
    /// id without a service and for every id once the registry is deactivated.
    virtual void *getInterface(OrelInterfaceIID::OrelIID id) = 0;
    /// The services manager behind the registry, or null.
    virtual IOrelInternalServicesManager *internalServiceManager() = 0;
    /// Forgets the services manager for good: every later lookup answers null.
    virtual void deactivate() = 0;

protected:
    IOrelInterfaces() = default;
    ~IOrelInterfaces() = default;
    IOrelInterfaces(const IOrelInterfaces &) = default;
    IOrelInterfaces &operator=(const IOrelInterfaces &) = default;
};
