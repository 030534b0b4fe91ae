// The file versions of solid-model data that the solid-modelling layer can write.
#pragma once

#include "PvDatabaseExport.h"

/// Whether the solid-modelling layer can write solid-model data of version (ACISOUTVER's
/// numbers): every version from 16 to 120 here.
PVDATABASE_EXPORT bool spaAcisTestAcisVer(int version);
