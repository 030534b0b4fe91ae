// Accessors of the last input points of the active document.
#pragma once

#include "PvAppBaseExport.h"

struct PvSysvarLink;

/// LASTPOINT and LASTCMDPT: the last point and the last command point of the current space of
/// the active document, kept in world coordinates and given and taken as three doubles in the
/// active viewport's user coordinates. False without an active document or a value.
PVAPPBASE_EXPORT bool ktGetLASTPOINT(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetLASTPOINT(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetLASTCMDPT(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetLASTCMDPT(short type, const PvSysvarLink *row, void *value);
