// Accessors of the variables kept in session or registry storage, the application-variable object, the user preferences, the active document and the working database.
#include "PvSysvarAccessors.h"

#include "PvSysvarLink.h"

bool ktGetACISOUTVER(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetACISOUTVER(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetBACKGROUNDPLOT(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetBACKGROUNDPLOT(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetBINDTYPE(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetBINDTYPE(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetCOPYMODE(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetCOPYMODE(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetCROSSINGAREACOLOR(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetCROSSINGAREACOLOR(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetDONUTID(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetDONUTID(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetDONUTOD(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetDONUTOD(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetERRNO(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetERRNO(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetFIELDDISPLAY(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetFIELDDISPLAY(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetGRIPBLOCK(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetGRIPBLOCK(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetGRIPCOLOR(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetGRIPCOLOR(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetGRIPHOT(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetGRIPHOT(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetGRIPS(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetGRIPS(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetGRIPSIZE(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetGRIPSIZE(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetHPANG(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetHPANG(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetHPDOUBLE(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetHPDOUBLE(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetHPDRAWORDER(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetHPDRAWORDER(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetHPGAPTOL(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetHPGAPTOL(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetHPINHERIT(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetHPINHERIT(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetHPORIGIN(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetHPORIGIN(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetHPORIGINMODE(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetHPORIGINMODE(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetHPSCALE(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetHPSCALE(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetHPSPACE(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetHPSPACE(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetHPSTYLE(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetHPSTYLE(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetLAYLOCKFADECTL(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetLAYLOCKFADECTL(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetMBUTTONPAN(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetMBUTTONPAN(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetMEASUREINIT(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetMEASUREINIT(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetMENUECHO(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetMENUECHO(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetMTEXTED(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetMTEXTED(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetMTJIGSTRING(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetMTJIGSTRING(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetPICKFIRST(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetPICKFIRST(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetPLOTOFFSET(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetPLOTOFFSET(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetPLOTROTMODE(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetPLOTROTMODE(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetPOLARDIST(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetPOLARDIST(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetRECOVERYMODE(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetRECOVERYMODE(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetREFEDITNAME(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetSAVEFILEPATH(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetSAVEFILEPATH(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetSELECTIONAREA(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetSELECTIONAREA(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetSELECTIONAREAOPACITY(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetSELECTIONAREAOPACITY(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetSELECTIONPREVIEW(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetSELECTIONPREVIEW(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetSHORTCUTMENU(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetSHORTCUTMENU(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetWINDOWAREACOLOR(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetWINDOWAREACOLOR(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetXFADECTL(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetXFADECTL(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetZOOMWHEEL(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetZOOMWHEEL(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetMODEMACRO(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetMODEMACRO(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetATTDIA(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetATTDIA(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetATTREQ(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetATTREQ(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetBLIPMODE(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetBLIPMODE(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetCOORDS(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetCOORDS(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetCURSORSIZE(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetCURSORSIZE(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetDELOBJ(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetDELOBJ(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetDRAGMODE(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetDRAGMODE(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetHPASSOC(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetHPASSOC(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetOSMODE(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetOSMODE(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetPICKSTYLE(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetPICKSTYLE(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetAUTOSNAP(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetAUTOSNAP(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetEXPERT(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetEXPERT(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetPOLARADDANG(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetPOLARADDANG(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetPOLARANG(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetPOLARANG(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetAREA(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetCIRCLERAD(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetCIRCLERAD(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetCMDECHO(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetCMDECHO(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetDBMOD(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetINSNAME(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetINSNAME(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetISLASTCMDPT(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetISLASTCMDPT(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetLASTANGLE(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetOFFSETDIST(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetOFFSETDIST(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetPERIMETER(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetPOLYSIDES(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetPOLYSIDES(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetSHPNAME(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetSHPNAME(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetTSPACEFAC(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetTSPACEFAC(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetTSPACETYPE(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetTSPACETYPE(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetANGBASE(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetANGBASE(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetDIMADEC(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetDIMADEC(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetLWDISPLAY(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetLWDISPLAY(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetTEXTQLTY(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetTEXTQLTY(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetTILEMODE(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetTILEMODE(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetDISTANCE(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetFRONTZ(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetHALOGAP(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetHALOGAP(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetIMAGEHLT(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetIMAGEHLT(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetINETLOCATION(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetINETLOCATION(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetINPUTHISTORYMODE(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetINPUTHISTORYMODE(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetINSUNITSDEFSOURCE(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetINSUNITSDEFSOURCE(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetLASTPROMPT(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetLAYOUTREGENCTL(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetLAYOUTREGENCTL(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetLENSLENGTH(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetLOCALE(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetLOGFILENAME(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetLOGFILEPATH(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetLOGFILEPATH(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetOLEHIDE(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetOLEHIDE(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetPALETTEOPAQUE(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetPALETTEOPAQUE(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetSCREENMODE(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetSHOWLAYERUSAGE(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetSHOWLAYERUSAGE(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetSTARTUP(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetSTARTUP(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetSVNREVS(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetTABLETOOLBAR(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetTABLETOOLBAR(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetTABMODE(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetTABMODE(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetTEMPPREFIX(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetTRAYICONS(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetTRAYICONS(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetTRAYNOTIFY(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetTRAYNOTIFY(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetTRAYTIMEOUT(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetTRAYTIMEOUT(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetUCSAXISANG(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetUCSAXISANG(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetUNDOMARKS(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetUSERS1(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetUSERS1(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetUSERS2(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetUSERS2(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetUSERS3(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetUSERS3(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetUSERS4(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetUSERS4(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetUSERS5(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetUSERS5(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetVERNUM(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetVPMAXIMIZEDSTATE(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetWMFBKGND(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetWMFBKGND(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetWMFFOREGND(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetWMFFOREGND(short, const PvSysvarLink *, void *)
{
    return false;
}
