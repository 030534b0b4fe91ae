// The registry of the application's internal interfaces.
#pragma once

#include "PvAppBaseExport.h"

/// Hands out the application's internal interfaces by number. None is registered yet.
class PVAPPBASE_EXPORT IOrelInterfaces
{
public:
    virtual ~IOrelInterfaces();
    /// The interface registered under id, or null (always, here).
    virtual void *getInterface(int id);
};

/// The application services' registry of internal interfaces; never null.
PVAPPBASE_EXPORT IOrelInterfaces *getIOrelInterfaces();
