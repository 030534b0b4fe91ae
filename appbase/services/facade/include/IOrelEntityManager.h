// Entity services that a module may register with the internal interface layer.
#pragma once

#include "PvAppBaseExport.h"

/// Registered from outside through setOrelEntityManagerInterface; the application has no
/// implementation of its own and never frees a registered manager.
class PVAPPBASE_EXPORT IOrelEntityManager
{
public:
    virtual ~IOrelEntityManager();
};
