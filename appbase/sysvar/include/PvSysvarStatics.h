// The static values of the system-variable table: the homes of the variables that the table keeps
// itself, each named after its variable and holding its initial value from the loading of the
// library.
#pragma once

#include "PvAppBaseExport.h"

/// Capacity in wide characters of a static text value, the terminator included, where the
/// variable names none of its own.
constexpr int kSysvarTextStoreSize = 260;
/// Capacities of the two default plot-style names, the terminator included.
constexpr int kSysvarDefLPlStyleSize = 24;
constexpr int kSysvarDefPlStyleSize = 21;

PVAPPBASE_EXPORT extern short g_seACISOUTVER;
PVAPPBASE_EXPORT extern short g_seAFLAGS;
PVAPPBASE_EXPORT extern short g_seCHAMMODE;
PVAPPBASE_EXPORT extern short g_seCOPYMODE;
PVAPPBASE_EXPORT extern short g_seCROSSINGAREACOLOR;
PVAPPBASE_EXPORT extern wchar_t g_seDEFLPLSTYLE[kSysvarDefLPlStyleSize];
PVAPPBASE_EXPORT extern wchar_t g_seDEFPLSTYLE[kSysvarDefPlStyleSize];
PVAPPBASE_EXPORT extern short g_seDEMANDLOAD;
PVAPPBASE_EXPORT extern short g_seDIASTAT;
PVAPPBASE_EXPORT extern double g_seDONUTID;
PVAPPBASE_EXPORT extern double g_seDONUTOD;
PVAPPBASE_EXPORT extern short g_seDRSTATE;
PVAPPBASE_EXPORT extern short g_seDWGCHECK;
PVAPPBASE_EXPORT extern short g_seEDGEMODE;
PVAPPBASE_EXPORT extern short g_seERRNO;
PVAPPBASE_EXPORT extern short g_seEXPLMODE;
PVAPPBASE_EXPORT extern short g_seFACETRATIO;
PVAPPBASE_EXPORT extern short g_seFIELDDISPLAY;
PVAPPBASE_EXPORT extern short g_seHIDEPRECISION;
PVAPPBASE_EXPORT extern short g_seHIGHLIGHT;
PVAPPBASE_EXPORT extern double g_seHPANG;
PVAPPBASE_EXPORT extern short g_seHPBOUND;
PVAPPBASE_EXPORT extern short g_seHPDOUBLE;
PVAPPBASE_EXPORT extern short g_seHPDRAWORDER;
PVAPPBASE_EXPORT extern short g_seHPINHERIT;
PVAPPBASE_EXPORT extern wchar_t g_seHPNAME[kSysvarTextStoreSize];
PVAPPBASE_EXPORT extern double g_seHPORIGIN[3];
PVAPPBASE_EXPORT extern double g_seHPSCALE;
PVAPPBASE_EXPORT extern double g_seHPSPACE;
PVAPPBASE_EXPORT extern short g_seHPSTYLE;
PVAPPBASE_EXPORT extern short g_seINSUNITSDEFSOURCE;
PVAPPBASE_EXPORT extern short g_seINSUNITSDEFTARGET;
PVAPPBASE_EXPORT extern short g_seLWUNITS;
PVAPPBASE_EXPORT extern short g_seMEASUREINIT;
PVAPPBASE_EXPORT extern short g_seMENUECHO;
PVAPPBASE_EXPORT extern wchar_t g_seMODEMACRO[2049];
PVAPPBASE_EXPORT extern short g_seMTEXTFIXED;
PVAPPBASE_EXPORT extern short g_seNOMUTT;
PVAPPBASE_EXPORT extern short g_seOPMSTATE;
PVAPPBASE_EXPORT extern short g_seOSNAPZ;
PVAPPBASE_EXPORT extern short g_sePEDITACCEPT;
PVAPPBASE_EXPORT extern short g_sePFACEVMAX;
PVAPPBASE_EXPORT extern wchar_t g_sePLATFORM[kSysvarTextStoreSize];
PVAPPBASE_EXPORT extern short g_sePLOTOFFSET;
PVAPPBASE_EXPORT extern short g_sePLQUIET;
PVAPPBASE_EXPORT extern short g_sePOPUPS;
PVAPPBASE_EXPORT extern short g_sePRINTLOGINFO;
PVAPPBASE_EXPORT extern wchar_t g_sePRODUCT[kSysvarTextStoreSize];
PVAPPBASE_EXPORT extern wchar_t g_sePROGRAM[kSysvarTextStoreSize];
PVAPPBASE_EXPORT extern short g_sePROXYNOTICE;
PVAPPBASE_EXPORT extern short g_sePROXYSHOW;
PVAPPBASE_EXPORT extern double g_sePSVPSCALE;
PVAPPBASE_EXPORT extern short g_seRECOVERYMODE;
PVAPPBASE_EXPORT extern wchar_t g_seREFEDITNAME[256];
PVAPPBASE_EXPORT extern wchar_t g_seSAVEFILE[kSysvarTextStoreSize];
PVAPPBASE_EXPORT extern wchar_t g_seSAVENAME[kSysvarTextStoreSize];
PVAPPBASE_EXPORT extern short g_seSCREENBOXES;
PVAPPBASE_EXPORT extern wchar_t g_seSELCLT[kSysvarTextStoreSize];
PVAPPBASE_EXPORT extern short g_seSELCROSSINGAREACOLOR;
PVAPPBASE_EXPORT extern short g_seSELCROSSINGFRAMECOLOR;
PVAPPBASE_EXPORT extern double g_seSELLTSCALE;
PVAPPBASE_EXPORT extern short g_seSELWINDOWAREACOLOR;
PVAPPBASE_EXPORT extern short g_seSELWINDOWFRAMECOLOR;
PVAPPBASE_EXPORT extern wchar_t g_seSELWLT[kSysvarTextStoreSize];
PVAPPBASE_EXPORT extern short g_seSHORTCUTMENU;
PVAPPBASE_EXPORT extern short g_seSOLIDCHECK;
PVAPPBASE_EXPORT extern short g_seSTARTUP;
PVAPPBASE_EXPORT extern short g_seTEXTEVAL;
PVAPPBASE_EXPORT extern short g_seTPSTATE;
PVAPPBASE_EXPORT extern short g_seUCSVP;
PVAPPBASE_EXPORT extern short g_seUSEDEGREESYM;
PVAPPBASE_EXPORT extern double g_seVSMAX[3];
PVAPPBASE_EXPORT extern double g_seVSMIN[3];
PVAPPBASE_EXPORT extern double g_seXREFINSPT[3];
PVAPPBASE_EXPORT extern wchar_t g_seXREFSAVEPATH[kSysvarTextStoreSize];
PVAPPBASE_EXPORT extern double g_seXREFSCALE[3];
PVAPPBASE_EXPORT extern double g_seXREFSPECIFY[3];
PVAPPBASE_EXPORT extern short g_seZOOMWHEEL;
PVAPPBASE_EXPORT extern short g_sePVRIBBONTABHIDE;
PVAPPBASE_EXPORT extern short g_sePROGBARTYPE;
PVAPPBASE_EXPORT extern short g_seCLISTATE;
