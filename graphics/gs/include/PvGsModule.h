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

    /// Registers the runtime classes and links the class tree. Before the runtime system and the
    /// database's classes exist (a program that links the module), the registration waits for
    /// them and runs with the database's start-up.
    static void initializeModule();
    /// Releases the spatial index manager and destroys the runtime classes this copy of the
    /// module registered, so that a later load registers them afresh.
    static void uninitializeModule();
};
