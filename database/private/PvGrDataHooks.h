#pragma once

// Not public: installing the metafile player and writers where the placeholders and the file
// writers find them.

#include "PvDatabaseExport.h"

/// Installs the player (play), the transforming writers (transformGraphics) and the recorder
/// (recordGraphics) into the proxy graphics hooks.
PVDATABASE_EXPORT void ktgiGrDataStartUp();
/// Withdraws what ktgiGrDataStartUp installed.
PVDATABASE_EXPORT void ktgiGrDataShutDown();
