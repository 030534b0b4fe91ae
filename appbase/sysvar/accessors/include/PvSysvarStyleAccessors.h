// Accessors of the current colour, linetype, layer, lineweight, styles and plot styles of new objects.
#pragma once

#include "PvAppBaseExport.h"

struct PvSysvarLink;

PVAPPBASE_EXPORT bool ktGetCECOLOR(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetCECOLOR(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetCELTYPE(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetCELTYPE(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetCELWEIGHT(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetCELWEIGHT(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetCLAYER(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetCLAYER(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetCMLEADERSTYLE(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetCMLEADERSTYLE(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetCMLSTYLE(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetCMLSTYLE(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetCPLOTSTYLE(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetCPLOTSTYLE(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetCTABLESTYLE(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetCTABLESTYLE(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetDEFLPLSTYLE(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetDEFLPLSTYLE(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetDEFPLSTYLE(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetDEFPLSTYLE(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetLWDEFAULT(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetLWDEFAULT(short type, const PvSysvarLink *row, void *value);
