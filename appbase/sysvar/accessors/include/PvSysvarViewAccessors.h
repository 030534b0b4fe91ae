// Accessors of the view, viewport and coordinate-system variables of the active view.
#pragma once

#include "PvAppBaseExport.h"

struct PvSysvarLink;

PVAPPBASE_EXPORT bool ktGetBACKZ(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetCVPORT(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetCVPORT(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetGRIDDISPLAY(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetGRIDDISPLAY(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetGRIDUNIT(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetGRIDUNIT(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetSCREENSIZE(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetTARGET(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetUCSFOLLOW(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetUCSFOLLOW(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetUCSICON(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetUCSICON(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetUCSORG(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetUCSVP(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetUCSVP(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetUCSXDIR(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetUCSYDIR(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetVIEWCTR(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetVIEWDIR(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetVIEWMODE(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetVIEWSIZE(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetVIEWTWIST(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetVSMAX(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetVSMIN(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetWORLDUCS(short type, const PvSysvarLink *row, void *value);
