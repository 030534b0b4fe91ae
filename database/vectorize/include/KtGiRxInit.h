// Registration and release of the runtime classes of the graphics interface.
#pragma once

#include "PvDatabaseExport.h"

/// Registers the runtime classes of the graphics interface, its edge, face and vertex data, the
/// drawing context, text style and the render values and traits; answers true. The drawable and
/// the display-side draw objects are registered with the database classes instead. The caller
/// links the class hierarchy afterwards. A name already held by a different class is fatal.
PVDATABASE_EXPORT bool ktgiRxInit();

/// Releases what ktgiRxInit registered, in the reverse order; classes that are not registered
/// are skipped.
PVDATABASE_EXPORT void ktgiRxUninit();
