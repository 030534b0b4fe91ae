// The file versions of solid-model data that the solid-modelling layer can write.
#pragma once

#include "PvDatabaseExport.h"

/// Whether the modeler module can write solid-model data of version (ACISOUTVER's numbers);
/// false without the module.
PVDATABASE_EXPORT bool spaAcisTestAcisVer(int version);
