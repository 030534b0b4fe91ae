// The object that stands for the loaded graphics module.
#pragma once

#include "PvGraphicsExport.h"

/// Registers the module's runtime classes when the library is loaded and deletes them when it
/// is unloaded; one static instance lives in the module.
class PVGRAPHICS_EXPORT PvGsModule
{
public:
    PvGsModule() { initializeModule(); }

    ~PvGsModule() { uninitializeModule(); }

    PvGsModule(const PvGsModule &) = delete;
    PvGsModule &operator=(const PvGsModule &) = delete;

    /// Registers the runtime classes and links the class tree; nothing while no runtime system
    /// runs.
    static void initializeModule();
    /// Releases the spatial index manager and deletes the runtime classes.
    static void uninitializeModule();
};
