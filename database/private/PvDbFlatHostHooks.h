// Not public: for the libraries of this tree and tests that link PvDatabasePrivate.
// Questions the flat utilities put to the application layer that the internal services do not
// carry yet; each hook is null until the application (or a test) installs it.
#pragma once

#include "PvDatabaseExport.h"

struct resbuf;

struct PvDbFlatHostHooks
{
    /// The entity's data with the extended data of the applications named in apps, as a new
    /// chain the caller releases; null when it cannot be read. Null hook: not readable.
    resbuf *(*entGetX)(const long long *entityName, const resbuf *apps) = nullptr;
};

/// The process-wide hooks; one thread at a time installs them.
PVDATABASE_EXPORT PvDbFlatHostHooks &pvDbFlatHostHooks();
