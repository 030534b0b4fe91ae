#pragma once

// Not public: registration of the runtime classes of the DWG file layer.

#include "PvDatabaseExport.h"

/// Registers the filer (the stream filers included), controller, loader, writer and file-factory classes and links the class
/// tree; safe to call again.
PVDATABASE_EXPORT void ktdbRxInitDwgClasses();
