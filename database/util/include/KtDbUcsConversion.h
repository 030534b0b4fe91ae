// Conversion of world coordinates to the current user coordinate system of the working drawing.
#pragma once

#include "PvDatabaseExport.h"

/// ucs = the world point (or, with displacement, the world vector) wcs in the current UCS of the
/// host's working database: the model-space UCS unless the host's internal services report paper
/// space. Without host services or working database ucs is a copy of wcs. Always true.
PVDATABASE_EXPORT bool ktdbWcs2Ucs(const double *wcs, double *ucs, bool displacement);
