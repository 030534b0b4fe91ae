// The application's selection sets as the graphics system registers its hits in them.
#pragma once

#include "PvAppBaseExport.h"

struct PvGsHostServices;

/// Fills the selection-set members of the graphics system's host table: hits are selected into a
/// TavoSelectSet (which takes their information records over), and its uniqueness, length and
/// the information record of an entry are answered from it. The other members stay as they are.
PVAPPBASE_EXPORT void tavoFillSelectSetHostServices(PvGsHostServices &services);
