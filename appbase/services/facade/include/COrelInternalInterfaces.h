// The interface registry over the internal services manager.
#pragma once

#include "IOrelInterfaces.h"

/// The one implementation of the registry. It does not own its services manager.
class PVAPPBASE_EXPORT COrelInternalInterfaces final : public IOrelInterfaces
{
public:
    explicit COrelInternalInterfaces(IOrelInternalServicesManager *manager);
    ~COrelInternalInterfaces() = default;
    COrelInternalInterfaces(const COrelInternalInterfaces &) = delete;
    COrelInternalInterfaces &operator=(const COrelInternalInterfaces &) = delete;

    /// Asks the services manager's getter of id; null without a services manager and for
    /// 5, 11, 16 to 20 and every value outside 0 to 23. Id 13 makes a new session each time.
    void *getInterface(OrelInterfaceIID::OrelIID id) override;
    IOrelInternalServicesManager *internalServiceManager() override;
    void deactivate() override;

private:
    IOrelInternalServicesManager *m_pManager;
};
