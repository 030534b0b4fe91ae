// Accessors of the profile and display variables.
#include "PvSysvarProfileAccessors.h"

#include "PvSysvarLink.h"

bool ktGetMorvasearchpath(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetSNAPTYPE(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetSNAPTYPE(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetIGNOREMENUWQUOTE(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetIGNOREMENUWQUOTE(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetIGNOREOSNAPTANPER(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetIGNOREOSNAPTANPER(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetXCLIPFRAME(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetXCLIPFRAME(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetXREFINSPT(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetXREFINSPT(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetXREFSCALE(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetXREFSCALE(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetXREFSPECIFY(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetXREFSPECIFY(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetXREFSAVEPATH(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetXREFSAVEPATH(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetSELWLT(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetSELWLT(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetSELCLT(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetSELCLT(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetXLOADPATH(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetXLOADPATH(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetSELWINDOWAREACOLOR(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetSELWINDOWAREACOLOR(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetSELCROSSINGAREACOLOR(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetSELCROSSINGAREACOLOR(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetSELWINDOWFRAMECOLOR(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetSELWINDOWFRAMECOLOR(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetSELCROSSINGFRAMECOLOR(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetSELCROSSINGFRAMECOLOR(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetRibbonTabHide(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetRibbonTabHide(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetSDI(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetSDI(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetAcadVer(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetSKPOLY(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetSKPOLY(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetVHIDEMTEXWARNING(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetVHIDEMTEXWARNING(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetFILETYPEASSOC(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetFILETYPEASSOC(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetPLQUIET(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetPLQUIET(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetProgBar(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetProgBar(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetProgBarType(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetProgBarType(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetPVTEXTOUT(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetPVTEXTOUT(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetPVDISPSETUPDIALOG(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetPVDISPSETUPDIALOG(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetUNDOSNAPSHOT(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetUNDOSNAPSHOT(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetLIGHTTRIM(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetLIGHTTRIM(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetTRIMALLMAXNESTEDBLOCKLEVEL(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetTRIMALLMAXNESTEDBLOCKLEVEL(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetDYNMODE(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetDYNMODE(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetCLEANSCREENSTATE(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetCLEANSCREENSTATE(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetDISPAPERBACKGROUND(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetDISPAPERBACKGROUND(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetDISPAPERSHADOW(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetDISPAPERSHADOW(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetDISPLOTABLEAREA(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetDISPLOTABLEAREA(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetPUBLISHALLSHEETS(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetPUBLISHALLSHEETS(short, const PvSysvarLink *, void *)
{
    return false;
}

Tavo::ErrorStatus ktGetAttdia(void *)
{
    return Tavo::eOk;
}

Tavo::ErrorStatus ktSetAttdia(void *)
{
    return Tavo::eOk;
}

Tavo::ErrorStatus ktGetAttreq(void *)
{
    return Tavo::eOk;
}

Tavo::ErrorStatus ktSetAttreq(void *)
{
    return Tavo::eOk;
}

Tavo::ErrorStatus ktGetBlipmode(void *)
{
    return Tavo::eOk;
}

Tavo::ErrorStatus ktSetBlipmode(void *)
{
    return Tavo::eOk;
}

Tavo::ErrorStatus ktGetCoords(void *)
{
    return Tavo::eOk;
}

Tavo::ErrorStatus ktSetCoords(void *)
{
    return Tavo::eOk;
}

Tavo::ErrorStatus ktGetDelobj(void *)
{
    return Tavo::eOk;
}

Tavo::ErrorStatus ktSetDelobj(void *)
{
    return Tavo::eOk;
}

Tavo::ErrorStatus ktGetDragmode(void *)
{
    return Tavo::eOk;
}

Tavo::ErrorStatus ktSetDragmode(void *)
{
    return Tavo::eOk;
}

Tavo::ErrorStatus ktGetOsmode(void *)
{
    return Tavo::eOk;
}

Tavo::ErrorStatus ktSetOsmode(void *)
{
    return Tavo::eOk;
}

Tavo::ErrorStatus ktGetPickstyle(void *)
{
    return Tavo::eOk;
}

Tavo::ErrorStatus ktSetPickstyle(void *)
{
    return Tavo::eOk;
}

Tavo::ErrorStatus ktGetLwdefault(void *)
{
    return Tavo::eOk;
}

Tavo::ErrorStatus ktSetLwdefault(void *)
{
    return Tavo::eOk;
}

Tavo::ErrorStatus ktGetHpassoc(void *)
{
    return Tavo::eOk;
}

Tavo::ErrorStatus ktSetHpassoc(void *)
{
    return Tavo::eOk;
}

Tavo::ErrorStatus ktGetCURSORSIZE(void *)
{
    return Tavo::eOk;
}

Tavo::ErrorStatus ktSetCURSORSIZE(void *)
{
    return Tavo::eOk;
}

Tavo::ErrorStatus ktGetAutoSnap(void *)
{
    return Tavo::eOk;
}

Tavo::ErrorStatus ktSetAutoSnap(void *)
{
    return Tavo::eOk;
}

Tavo::ErrorStatus ktGetPOLARANG(void *)
{
    return Tavo::eOk;
}

Tavo::ErrorStatus ktSetPOLARANG(void *)
{
    return Tavo::eOk;
}

Tavo::ErrorStatus ktGetPOLARADDANG(void *)
{
    return Tavo::eOk;
}

Tavo::ErrorStatus ktSetPOLARADDANG(void *)
{
    return Tavo::eOk;
}

Tavo::ErrorStatus ktGetMorvasearchpath(void *)
{
    return Tavo::eOk;
}

Tavo::ErrorStatus ktSetMorvasearchpath(void *)
{
    return Tavo::eOk;
}

Tavo::ErrorStatus ktGetMorvahelpfile(void *)
{
    return Tavo::eOk;
}

Tavo::ErrorStatus ktSetMorvahelpfile(void *)
{
    return Tavo::eOk;
}

Tavo::ErrorStatus ktGetMorvatemplatepath(void *)
{
    return Tavo::eOk;
}

Tavo::ErrorStatus ktSetMorvatemplatepath(void *)
{
    return Tavo::eOk;
}

Tavo::ErrorStatus ktGetDwtQNew(void *)
{
    return Tavo::eOk;
}

Tavo::ErrorStatus ktSetDwtQNew(void *)
{
    return Tavo::eOk;
}

Tavo::ErrorStatus ktGetImageSearchPath(void *)
{
    return Tavo::eOk;
}

Tavo::ErrorStatus ktSetImageSearchPath(void *)
{
    return Tavo::eOk;
}

Tavo::ErrorStatus ktGetImageCachePath(void *)
{
    return Tavo::eOk;
}

Tavo::ErrorStatus ktSetImageCachePath(void *)
{
    return Tavo::eOk;
}

Tavo::ErrorStatus ktGetLinetypespath(void *)
{
    return Tavo::eOk;
}

Tavo::ErrorStatus ktSetLinetypespath(void *)
{
    return Tavo::eOk;
}

Tavo::ErrorStatus ktGetLwdisplayscale(void *)
{
    return Tavo::eOk;
}

Tavo::ErrorStatus ktSetLwdisplayscale(void *)
{
    return Tavo::eOk;
}

Tavo::ErrorStatus ktGetSDI(void *)
{
    return Tavo::eOk;
}

Tavo::ErrorStatus ktSetSDI(void *)
{
    return Tavo::eOk;
}

Tavo::ErrorStatus ktGetWorkspaceName(void *)
{
    return Tavo::eOk;
}

Tavo::ErrorStatus ktSetWorkspaceName(void *)
{
    return Tavo::eOk;
}
