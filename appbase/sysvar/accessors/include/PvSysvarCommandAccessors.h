// Accessors of the variables that show the commands running in the active document.
#pragma once

#include "PvAppBaseExport.h"

struct PvSysvarLink;

/// CMDNAMES: the names of the commands running in the active document, the oldest first,
/// joined without separator into the getter's buffer of 2049 characters (a longer text is cut).
/// False without an active document or a value.
PVAPPBASE_EXPORT bool ktGetCMDNAMES(short type, const PvSysvarLink *row, void *value);
