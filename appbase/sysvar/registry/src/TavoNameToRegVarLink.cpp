// The registry-backed variables: their table, their defaults, and their loading from and saving
// to the current profile of the configuration store.
#include "TavoNameToRegVarLink.h"

#include "KtDbDatabase.h"
#include "KtDbHostApplicationServices.h"
#include "KtRxModuleGlobal.h"
#include "PvConfigKeys.h"
#include "PvCrtShims.h"
#include "PvFileSystem.h"
#include "PvProgramPaths.h"
#include "PvSysvarProfileAccessors.h"
#include "PvSysvarStatics.h"
#include "TavoInputStringIndexer.h"
#include "TavoUserPreference.h"

#include <cmath>
#include <cstring>
#include <cwchar>
#include <filesystem>
#include <system_error>

#include "CHqUiPathname.h"
#include "MorvaConfig.h"
#include "TgStringFunctions.h"

// Values with storage here, with their initial values.
short g_regAPBOX = 1;
// A value declared here is what the program works with when the profile holds no entry for it,
// because loading leaves a variable alone when its key is missing. The OSMODE row is the
// exception, with its own default.
short g_regAPERTURE = 10;
short g_regAUDITCTL = 0;
short g_regCMDDIA = 1;
wchar_t g_regDCTCUST[kRegVarTextSize] = {};
wchar_t g_regDCTMAIN[kRegVarTextSize] = L"en_US.dic";
short g_regDRAGP1 = 10;
short g_regDRAGP2 = 25;
short g_regDTEXTED = 2;
wchar_t g_regFONTALT[kRegVarTextSize] = L"simplex.shx";
wchar_t g_regFONTMAP[kRegVarTextSize] = L"morva.fmp";
short g_regGRIPADSORB = 3;
short g_regGRIPBLOCK = 0;
short g_regGRIPCOLOR = 160;
short g_regGRIPHOT = 1;
short g_regGRIPHOVER = 3;
short g_regGRIPOBJLIMIT = 100;
short g_regGRIPS = 1;
short g_regGRIPSIZE = 5;
short g_regGRIPTIPS = 1;
double g_regHPGAPTOL = 0.0;
short g_regHPORIGINMODE = 0;
short g_regHPSEPARATE = 0;
short g_regIMAGEHLT = 0;
// This buffer and the one of MENUNAME use the long text size. regVarTextCapacity recognises them
// by address, so a change of size here has to be matched there.
wchar_t g_regINETLOCATION[kRegVarLongTextSize] = L"https://www.morva.app";
short g_regISAVEBAK = 1;
short g_regISAVEPERCENT = 50;
short g_regLAYOUTREGENCTL = 2;
wchar_t g_regLOGFILEPATH[kRegVarTextSize] = {};
short g_regMAXSORT = 1000;
short g_regMBUTTONPAN = 1;
short g_regMENUCTL = 1;
// The initial text also works as a marker: initDefaultRegVar replaces exactly this name, in any
// letter case, with Support\MORVA.mnu. If this text changes, the comparison there has to change
// with it.
wchar_t g_regMENUNAME[kRegVarLongTextSize] = L"MORVA.mnu";
wchar_t g_regMTEXTED[kRegVarTextSize] = {};
wchar_t g_regMTJIGSTRING[kRegVarMtJigStringSize] = L"abc";
short g_regOFFSETGAPTYPE = 0;
short g_regOLEHIDE = 0;
short g_regOSNAPCOORD = 2;
short g_regOSNAPHATCH = 0;
short g_regOSNAPNODELEGACY = 0;
short g_regPAPERUPDATE = 0;
short g_regPICKADD = 2;
short g_regPICKAUTO = 1;
short g_regPICKBOX = 3;
short g_regPICKDRAG = 0;
short g_regPLINETYPE = 2;
short g_regPLOTROTMODE = 2;
double g_regPOLARDIST = 0.0;
short g_regPROJMODE = 1;
short g_regPROPOBJLIMIT = 25000;
short g_regPROXYWEBSEARCH = 1;
short g_regRASTERDPI = 300;
short g_regRASTERPREVIEW = 1;
short g_regREMEMBERFOLDERS = 1;
short g_regRTDISPLAY = 1;
// Empty means not set yet. initDefaultRegVar fills this path, XLOADPATH and PLOTTOFILELOCATION
// with the temporary directory before the profile is read.
wchar_t g_regSAVEFILEPATH[kRegVarTextSize] = {};
short g_regSELECTIONAREA = 1;
short g_regSELECTIONAREAOPACITY = 25;
short g_regSELECTIONPREVIEW = 3;
short g_regSELECTIONCYCLING = 1;
short g_regTEXTFILL = 1;
short g_regTOOLTIPS = 1;
short g_regTRACKPATH = 0;
short g_regTRIMMODE = 1;
short g_regUCSAXISANG = 90;
short g_regUCSORTHO = 1;
short g_regUCSVIEW = 1;
short g_regWINDOWAREACOLOR = 5;
short g_regXLOADCTL = 2;
wchar_t g_regXLOADPATH[kRegVarTextSize] = {};
short g_regZOOMFACTOR = 60;
// The 64-bit values belong to rows of type 3. They travel through the store as doubles, which hold
// whole numbers exactly up to 2 to the power 53.
std::int64_t g_reg_PV_USECROSSCOLOR = 7;
std::int64_t g_regBKGCOLOR = 0;
std::int64_t g_regPVPSCOLOR = 7;
short g_reg_PV_USECROSSTAIN = 0;
short g_reg_PV_PSUSECROSSTAIN = 0;
std::int64_t g_reg_PV_PSUSECROSSCOLOR = 0;
std::int64_t g_regPVPREVIEWCOLOR = 7;
short g_reg_PV_VHIDEMTEXWARNING = 11;
short g_regFILETYPEASSOC = 1;
short g_regOPTCURSEL = 0;
short g_regSHOWRECENTFILELISTFULLPATH = 1;
short g_regONLYSAVECURRENTDOC = 1;
short g_regMRUFILECNT = 9;
short g_regDEFAULTPLOTSETING = 0;
wchar_t g_regDEFAULTDEVICENAME[kRegVarTextSize] = {};
wchar_t g_regDEFAULTPLOTSTYLE[kRegVarTextSize] = {};
wchar_t g_regPLOTTOFILELOCATION[kRegVarTextSize] = {};
wchar_t g_regPLOTCONFIGPATH[kRegVarTextSize] = {};
wchar_t g_regPLOTDESCRIPTIONPATH[kRegVarTextSize] = {};
wchar_t g_regPLOTSTYLEPATH[kRegVarTextSize] = {};
wchar_t g_regTOOLPALETTEPATH[kRegVarTextSize] = {};
short g_regPSTYLEPOLICY = 1;
short g_regSCROLLBARS = 0;
short g_reg_PV_TEXTOUT = 1;
short g_regUNDOSNAPSHOT = 1;
// Stays empty until initDefaultRegVar picks a file according to the units of the working database.
wchar_t g_regPlotStampFilename[kRegVarTextSize] = {};
short g_regBACKGROUNDPLOT = 2;
short g_reg_PV_DISPSETUPDIALOG = 0;
short g_regDoubleClickEditEnable = 1;
short g_regUCSICONMSCOLOR = 7;
short g_regUCSICONPSCOLOR = 7;
short g_regUCSICONSIZE = 15;
short g_regUCSICON2D3D = 1;
short g_regDYNMODE = 3;
short g_regDBLCLKEDIT = 1;
std::int64_t g_regMAXARRAY = 100000;
short g_regLIGHTTRIM = 1;
short g_regTRIMALLMAXNESTEDBLOCKLEVEL = 1;
short g_reg_PV_DISPAPERBACKGROUND = 1;
short g_reg_PV_DISPAPERSHADOW = 1;
wchar_t g_regCOPYCLIPFORMATS[kRegVarTextSize] = L"R19, R18, OLE";
short g_reg_PV_DISPLOTABLEAREA = 1;
wchar_t g_regTMPFILEXT[kRegVarTmpFileExtSize] = L"pv$";
short g_regZOOMDISPHATCH = 0;
short g_regXREFTYPE = 0;
short g_regLAYSTATEOPTIONS = 0;
short g_regACADLSPASDOC = 0;
short g_regLOGFILEMODE = 0;
short g_regHYPERLINKOPTIONS = 1;
short g_regPUBLISHALLSHEETS = 1;
short g_regWBLOCKSAVEASTYPEIDX = 0;
short g_regWBLOCKEXSAVEASTYPEIDX = 0;
short g_regPVCMDLINE = 1;
short g_regPVMLEADERCREATEMODE = 1;
// LIST: 256 command lines kept; paginated and in selection order, as the listing prints.
short g_regSCRLHIST = 256;
short g_regLISTSCROLL = 0;
short g_regLISTSORT = 0;

// This value and the five after it have no row in the table below, so neither loadRegVars nor
// saveRegVar touches them.
short g_regBINDTYPE = 0;
short g_regCLEANSCREENSTATE = 0;
wchar_t g_regCPROFILE[kRegVarTextSize] = {};
short g_regPROGBAR = 0;
short g_regXFADECTL = 0;
short g_reg_PVBLOCKOPTIONS = 0;

// A row whose value is kept here or in another object's field; a row whose value another object
// keeps behind a pair of accessors.
#define PV_REGVAR_STORED(NAME, HOME, TYPE)                                                         \
    {                                                                                              \
        NAME, HOME, nullptr, nullptr, TYPE                                                         \
    }
// PAIR is pasted into both function names, so Attdia gives ktGetAttdia and ktSetAttdia. TYPE has
// to agree with what the pair reads and writes, because the value is passed by address and the
// type number alone decides how wide it is: 2 is a short, 3 a 64-bit integer, 4 a double, 6 wide
// text and 7 a string object.
#define PV_REGVAR_ACCESSORS(NAME, PAIR, TYPE)                                                      \
    {                                                                                              \
        NAME, nullptr, ktGet##PAIR, ktSet##PAIR, TYPE                                              \
    }

// The addresses are constants, so the table is complete before any code of the library runs
// and is never changed afterwards.
PvRegisterVarLink regVarStorage[] = {
        PV_REGVAR_STORED(L"APBOX", &g_regAPBOX, 2),
        PV_REGVAR_STORED(L"APERTURE", &g_regAPERTURE, 2),
        PV_REGVAR_ACCESSORS(L"ATTDIA", Attdia, 2),
        PV_REGVAR_ACCESSORS(L"ATTREQ", Attreq, 2),
        PV_REGVAR_STORED(L"AUDITCTL", &g_regAUDITCTL, 2),
        PV_REGVAR_ACCESSORS(L"AUTOSNAP", AutoSnap, 2),
        PV_REGVAR_ACCESSORS(L"BLIPMODE", Blipmode, 2),
        PV_REGVAR_STORED(L"CMDDIA", &g_regCMDDIA, 2),
        PV_REGVAR_ACCESSORS(L"COORDS", Coords, 2),
        PV_REGVAR_ACCESSORS(L"CURSORSIZE", CURSORSIZE, 2),
        PV_REGVAR_ACCESSORS(L"DELOBJ", Delobj, 2),
        PV_REGVAR_STORED(L"DCTCUST", g_regDCTCUST, 6),
        PV_REGVAR_STORED(L"DCTMAIN", g_regDCTMAIN, 6),
        PV_REGVAR_ACCESSORS(L"DRAGMODE", Dragmode, 2),
        PV_REGVAR_STORED(L"DRAGP1", &g_regDRAGP1, 2),
        PV_REGVAR_STORED(L"DRAGP2", &g_regDRAGP2, 2),
        PV_REGVAR_STORED(L"DTEXTED", &g_regDTEXTED, 2),
        PV_REGVAR_STORED(L"FILEDIA", &g_tavoUserPreference.FILEDIA, 2),
        PV_REGVAR_STORED(L"FONTALT", g_regFONTALT, 6),
        PV_REGVAR_STORED(L"FONTMAP", g_regFONTMAP, 6),
        PV_REGVAR_STORED(L"GRIPADSORB", &g_regGRIPADSORB, 2),
        PV_REGVAR_STORED(L"GRIPBLOCK", &g_regGRIPBLOCK, 2),
        PV_REGVAR_STORED(L"GRIPCOLOR", &g_regGRIPCOLOR, 2),
        PV_REGVAR_STORED(L"GRIPHOT ", &g_regGRIPHOT, 2),
        PV_REGVAR_STORED(L"GRIPHOVER ", &g_regGRIPHOVER, 2),
        PV_REGVAR_STORED(L"GRIPOBJLIMIT ", &g_regGRIPOBJLIMIT, 2),
        PV_REGVAR_STORED(L"GRIPS", &g_regGRIPS, 2),
        PV_REGVAR_STORED(L"GRIPSIZE", &g_regGRIPSIZE, 2),
        PV_REGVAR_STORED(L"GRIPTIPS", &g_regGRIPTIPS, 2),
        PV_REGVAR_ACCESSORS(L"HPASSOC", Hpassoc, 2),
        PV_REGVAR_STORED(L"HPGHPTOL", &g_regHPGAPTOL, 4),
        PV_REGVAR_STORED(L"HPORIGINMODE", &g_regHPORIGINMODE, 2),
        PV_REGVAR_STORED(L"HPSEPARATE", &g_regHPSEPARATE, 2),
        PV_REGVAR_STORED(L"IMAGEHLT", &g_regIMAGEHLT, 2),
        PV_REGVAR_STORED(L"INETLOCATION", g_regINETLOCATION, 6),
        PV_REGVAR_STORED(L"ISAVEBAK", &g_regISAVEBAK, 2),
        PV_REGVAR_STORED(L"ISAVEPERCENT", &g_regISAVEPERCENT, 2),
        PV_REGVAR_STORED(L"LAYOUTREGENCTL", &g_regLAYOUTREGENCTL, 2),
        PV_REGVAR_STORED(L"LOGFILEPATH", g_regLOGFILEPATH, 6),
        PV_REGVAR_ACCESSORS(L"LWDEFAULT", Lwdefault, 2),
        PV_REGVAR_STORED(L"MAXSORT", &g_regMAXSORT, 2),
        PV_REGVAR_STORED(L"MBUTTONPAN", &g_regMBUTTONPAN, 2),
        PV_REGVAR_STORED(L"MENUCTL", &g_regMENUCTL, 2),
        PV_REGVAR_STORED(L"MENUNAME", g_regMENUNAME, 6),
        PV_REGVAR_STORED(L"MTEXTED", g_regMTEXTED, 6),
        PV_REGVAR_STORED(L"MTJIGSTRING", g_regMTJIGSTRING, 6),
        PV_REGVAR_STORED(L"OFFSETGAPTYPE", &g_regOFFSETGAPTYPE, 2),
        PV_REGVAR_STORED(L"OLEHIDE", &g_regOLEHIDE, 2),
        PV_REGVAR_STORED(L"OPMSTATE", &g_seOPMSTATE, 2),
        PV_REGVAR_ACCESSORS(L"OSMODE", Osmode, 2),
        PV_REGVAR_STORED(L"OSNAPCOORD", &g_regOSNAPCOORD, 2),
        PV_REGVAR_STORED(L"OSNAPHATCH", &g_regOSNAPHATCH, 2),
        PV_REGVAR_STORED(L"OSNAPNODELEGACY", &g_regOSNAPNODELEGACY, 2),
        PV_REGVAR_STORED(L"PAPERUPDATE", &g_regPAPERUPDATE, 2),
        PV_REGVAR_STORED(L"PICKADD", &g_regPICKADD, 2),
        PV_REGVAR_STORED(L"PICKAUTO", &g_regPICKAUTO, 2),
        PV_REGVAR_STORED(L"PICKBOX", &g_regPICKBOX, 2),
        PV_REGVAR_STORED(L"PICKDRAG", &g_regPICKDRAG, 2),
        PV_REGVAR_STORED(L"PICKFIRST", &g_tavoUserPreference.PICKFIRST, 2),
        PV_REGVAR_ACCESSORS(L"PICKSTYLE", Pickstyle, 2),
        PV_REGVAR_STORED(L"PLINETYPE", &g_regPLINETYPE, 2),
        PV_REGVAR_STORED(L"PLOTROTMODE", &g_regPLOTROTMODE, 2),
        PV_REGVAR_ACCESSORS(L"POLARADDANG", POLARADDANG, 6),
        PV_REGVAR_ACCESSORS(L"POLARANG", POLARANG, 4),
        PV_REGVAR_STORED(L"POLARDIST", &g_regPOLARDIST, 4),
        PV_REGVAR_STORED(L"POLARMODE", &g_tavoUserPreference.POLARMODE, 2),
        PV_REGVAR_STORED(L"PROJMODE", &g_regPROJMODE, 2),
        PV_REGVAR_STORED(L"PROPOBJLIMIT", &g_regPROPOBJLIMIT, 2),
        PV_REGVAR_STORED(L"PROXYWEBSEARCH", &g_regPROXYWEBSEARCH, 2),
        PV_REGVAR_STORED(L"RASTERDPI", &g_regRASTERDPI, 2),
        PV_REGVAR_STORED(L"RASTERPREVIEW", &g_regRASTERPREVIEW, 2),
        PV_REGVAR_STORED(L"REMEMBERFOLDERS", &g_regREMEMBERFOLDERS, 2),
        PV_REGVAR_ACCESSORS(L"RICACHEPATH", ImageCachePath, 6),
        PV_REGVAR_ACCESSORS(L"RICACHESEARCHPATH", ImageSearchPath, 6),
        PV_REGVAR_STORED(L"RTDISPLAY", &g_regRTDISPLAY, 2),
        PV_REGVAR_STORED(L"SAVEFILEPATH", g_regSAVEFILEPATH, 6),
        PV_REGVAR_STORED(L"SAVETIME", &g_tavoUserPreference.SAVETIME, 2),
        PV_REGVAR_STORED(L"SELECTIONAREA", &g_regSELECTIONAREA, 2),
        PV_REGVAR_STORED(L"SELECTIONAREAOPACITY", &g_regSELECTIONAREAOPACITY, 2),
        PV_REGVAR_STORED(L"SELECTIONPREVIEW", &g_regSELECTIONPREVIEW, 2),
        PV_REGVAR_STORED(L"SELECTIONCYCLING", &g_regSELECTIONCYCLING, 2),
        PV_REGVAR_STORED(L"SNAPTYPE", &g_tavoUserPreference.SNAPTYPE, 2),
        PV_REGVAR_STORED(L"TEXTFILL", &g_regTEXTFILL, 2),
        PV_REGVAR_STORED(L"TOOLTIPS", &g_regTOOLTIPS, 2),
        PV_REGVAR_STORED(L"TRACKPATH", &g_regTRACKPATH, 2),
        PV_REGVAR_STORED(L"TRIMMODE", &g_regTRIMMODE, 2),
        PV_REGVAR_STORED(L"UCSAXISANG", &g_regUCSAXISANG, 2),
        PV_REGVAR_STORED(L"UCSORTHO", &g_regUCSORTHO, 2),
        PV_REGVAR_STORED(L"UCSVIEW", &g_regUCSVIEW, 2),
        PV_REGVAR_STORED(L"WINDOWAREACOLOR", &g_regWINDOWAREACOLOR, 2),
        PV_REGVAR_ACCESSORS(L"WSCURRENT", WorkspaceName, 6),
        PV_REGVAR_STORED(L"XLOADCTL", &g_regXLOADCTL, 2),
        PV_REGVAR_STORED(L"XLOADPATH", g_regXLOADPATH, 6),
        PV_REGVAR_STORED(L"XREFCTL", &g_tavoUserPreference.XREFCTL, 2),
        PV_REGVAR_STORED(L"XREFNOTIFY", &g_tavoUserPreference.XREFNOTIFY, 2),
        PV_REGVAR_STORED(L"ZOOMFACTOR", &g_regZOOMFACTOR, 2),
        PV_REGVAR_ACCESSORS(L"MORVASEARCHPATH", Morvasearchpath, 7),
        PV_REGVAR_ACCESSORS(L"MORVAHELPPATH", Morvahelpfile, 6),
        PV_REGVAR_ACCESSORS(L"MORVATEMPLATEPATH", Morvatemplatepath, 6),
        PV_REGVAR_ACCESSORS(L"DWTQNEW", DwtQNew, 6),
        PV_REGVAR_STORED(L"_PV_USECROSSCOLOR", &g_reg_PV_USECROSSCOLOR, 3),
        PV_REGVAR_STORED(L"BKGCOLOR", &g_regBKGCOLOR, 3),
        PV_REGVAR_STORED(L"PVPSCOLOR", &g_regPVPSCOLOR, 3),
        PV_REGVAR_STORED(L"_PV_USECROSSTAIN", &g_reg_PV_USECROSSTAIN, 2),
        PV_REGVAR_STORED(L"_PV_PSUSECROSSTAIN", &g_reg_PV_PSUSECROSSTAIN, 2),
        PV_REGVAR_STORED(L"_PV_PSUSECROSSCOLOR", &g_reg_PV_PSUSECROSSCOLOR, 3),
        PV_REGVAR_STORED(L"PVPREVIEWCOLOR", &g_regPVPREVIEWCOLOR, 3),
        PV_REGVAR_ACCESSORS(L"LINETYPESPATH", Linetypespath, 6),
        PV_REGVAR_STORED(L"_PV_VHIDEMTEXWARNING", &g_reg_PV_VHIDEMTEXWARNING, 2),
        PV_REGVAR_STORED(L"PVRIBBONTABHIDE", &g_sePVRIBBONTABHIDE, 2),
        PV_REGVAR_STORED(L"FILETYPEASSOC", &g_regFILETYPEASSOC, 2),
        PV_REGVAR_ACCESSORS(L"SDI", SDI, 2),
        PV_REGVAR_STORED(L"OPTCURSEL", &g_regOPTCURSEL, 2),
        PV_REGVAR_STORED(L"SHOWRECENTFILELISTFULLPATH", &g_regSHOWRECENTFILELISTFULLPATH, 2),
        PV_REGVAR_STORED(L"ONLYSAVECURRENTDOC", &g_regONLYSAVECURRENTDOC, 2),
        PV_REGVAR_STORED(L"MRUFILECNT", &g_regMRUFILECNT, 2),
        PV_REGVAR_STORED(L"DEFAULTPLOTSETING", &g_regDEFAULTPLOTSETING, 2),
        PV_REGVAR_STORED(L"DEFAULTDEVICENAME", g_regDEFAULTDEVICENAME, 6),
        PV_REGVAR_STORED(L"DEFAULTPLOTSTYLE", g_regDEFAULTPLOTSTYLE, 6),
        PV_REGVAR_STORED(L"PLOTTOFILELOCATION", g_regPLOTTOFILELOCATION, 6),
        PV_REGVAR_STORED(L"PLOTCONFIGPATH", g_regPLOTCONFIGPATH, 6),
        PV_REGVAR_STORED(L"PLOTDESCRIPTIONPATH", g_regPLOTDESCRIPTIONPATH, 6),
        PV_REGVAR_STORED(L"PLOTSTYLEPATH", g_regPLOTSTYLEPATH, 6),
        PV_REGVAR_STORED(L"TOOLPALETTEPATH", g_regTOOLPALETTEPATH, 6),
        PV_REGVAR_STORED(L"PSTYLEPOLICY", &g_regPSTYLEPOLICY, 2),
        PV_REGVAR_STORED(L"SCROLLBARS", &g_regSCROLLBARS, 2),
        PV_REGVAR_STORED(L"_PV_TEXTOUT", &g_reg_PV_TEXTOUT, 2),
        PV_REGVAR_STORED(L"FIELDDISPLAY", &g_seFIELDDISPLAY, 2),
        PV_REGVAR_STORED(L"UNDOSNAPSHOT", &g_regUNDOSNAPSHOT, 2),
        PV_REGVAR_ACCESSORS(L"LINEWEIGHTDISPLAYSCALE", Lwdisplayscale, 2),
        PV_REGVAR_STORED(L"PlotStampFilename", g_regPlotStampFilename, 6),
        PV_REGVAR_STORED(L"BACKGROUNDPLOT", &g_regBACKGROUNDPLOT, 2),
        PV_REGVAR_STORED(L"_PV_DISPSETUPDIALOG", &g_reg_PV_DISPSETUPDIALOG, 2),
        PV_REGVAR_STORED(L"DoubleClickEditEnable", &g_regDoubleClickEditEnable, 2),
        PV_REGVAR_STORED(L"UCSICONMSCOLOR", &g_regUCSICONMSCOLOR, 2),
        PV_REGVAR_STORED(L"UCSICONPSCOLOR", &g_regUCSICONPSCOLOR, 2),
        PV_REGVAR_STORED(L"UCSICONSIZE", &g_regUCSICONSIZE, 2),
        PV_REGVAR_STORED(L"UCSICON2D3D", &g_regUCSICON2D3D, 2),
        PV_REGVAR_STORED(L"DYNMODE", &g_regDYNMODE, 2),
        PV_REGVAR_STORED(L"DBLCLKEDIT", &g_regDBLCLKEDIT, 2),
        PV_REGVAR_STORED(L"MAXARRAY", &g_regMAXARRAY, 3),
        PV_REGVAR_STORED(L"LIGHTTRIM", &g_regLIGHTTRIM, 2),
        PV_REGVAR_STORED(L"TRIMALLMAXNESTEDBLOCKLEVEL", &g_regTRIMALLMAXNESTEDBLOCKLEVEL, 2),
        PV_REGVAR_STORED(L"_PV_DISPAPERBACKGROUND", &g_reg_PV_DISPAPERBACKGROUND, 2),
        PV_REGVAR_STORED(L"_PV_DISPAPERSHADOW", &g_reg_PV_DISPAPERSHADOW, 2),
        PV_REGVAR_STORED(L"COPYCLIPFORMATS", g_regCOPYCLIPFORMATS, 6),
        PV_REGVAR_STORED(L"_PV_DISPLOTABLEAREA", &g_reg_PV_DISPLOTABLEAREA, 2),
        PV_REGVAR_STORED(L"TMPFILEXT", g_regTMPFILEXT, 6),
        PV_REGVAR_STORED(L"ZOOMDISPHATCH", &g_regZOOMDISPHATCH, 2),
        PV_REGVAR_STORED(L"XREFTYPE", &g_regXREFTYPE, 2),
        PV_REGVAR_STORED(L"LAYSTATEOPTIONS", &g_regLAYSTATEOPTIONS, 2),
        PV_REGVAR_STORED(L"ACADLSPASDOC", &g_regACADLSPASDOC, 2),
        PV_REGVAR_STORED(L"LOGFILEMODE", &g_regLOGFILEMODE, 2),
        PV_REGVAR_STORED(L"HYPERLINKOPTIONS", &g_regHYPERLINKOPTIONS, 2),
        PV_REGVAR_STORED(L"PUBLISHALLSHEETS", &g_regPUBLISHALLSHEETS, 2),
        PV_REGVAR_STORED(L"WBLOCKSAVEASTYPEIDX", &g_regWBLOCKSAVEASTYPEIDX, 2),
        PV_REGVAR_STORED(L"WBLOCKEXSAVEASTYPEIDX", &g_regWBLOCKEXSAVEASTYPEIDX, 2),
        PV_REGVAR_STORED(L"PVCMDLINE", &g_regPVCMDLINE, 2),
        PV_REGVAR_STORED(L"PVMLEADERCREATEMODE", &g_regPVMLEADERCREATEMODE, 2),
        PV_REGVAR_STORED(L"SCRLHIST", &g_regSCRLHIST, 2),
        PV_REGVAR_STORED(L"LISTSCROLL", &g_regLISTSCROLL, 2),
        PV_REGVAR_STORED(L"LISTSORT", &g_regLISTSORT, 2),
};

#undef PV_REGVAR_STORED
#undef PV_REGVAR_ACCESSORS

// Loops over the table use this count, so the table needs no closing empty row.
const int regVarStorageCount = static_cast<int>(sizeof(regVarStorage) / sizeof(regVarStorage[0]));

// Adding or removing a row stops the build until this number is changed too, which makes every
// change of the table a deliberate one.
static_assert(sizeof(regVarStorage) / sizeof(regVarStorage[0]) == 162, "162 registry variables");

// Gives the size in characters, terminator included, of the buffer behind a text row. The row
// carries only an untyped address, so the buffers of unusual size are recognised by that address.
// A new text variable with another size needs its own test here, or loading would copy with the
// wrong limit.
int regVarTextCapacity(const PvRegisterVarLink &row)
{
    if (row.storage == g_regMENUNAME || row.storage == g_regINETLOCATION)
        return kRegVarLongTextSize;
    if (row.storage == g_regMTJIGSTRING)
        return kRegVarMtJigStringSize;
    if (row.storage == g_regTMPFILEXT)
        return kRegVarTmpFileExtSize;
    // The ordinary size is the answer for all other rows, including accessor rows, whose storage
    // is null; callers ask only for rows of type 6 with storage.
    return kRegVarTextSize;
}

namespace {

// Counted in characters with the terminator, so the longest path that fits has 1023.
constexpr int kRegVarPathSize = 1024;   // the program and temporary paths
// A getter receives only the address of the buffer and not its length, so this size is an
// agreement with the getters of type 6 rows: at most 1023 characters and the terminator.
constexpr int kRegVarGetterText = 1024; // the buffer a text getter fills
// Applied in two cases: to a profile that was never saved, and to a saved one that has no entry
// for OSMODE.
constexpr short kRegVarOsmodeDefault = 4133;
// The presence of this item in the current profile is what tells initialize that there are saved
// values to load.
const wchar_t *const kRegVarConfigItem = L"Config";
const wchar_t *const kRegVarEditorSettings = L"Editor Settings";

// The store's typed writes keep no binary block, which a double row is saved as.
void regVarWriteRaw(MorvaConfig &config, const wchar_t *key, double number)
{
    // The eight bytes of the number are stored as they are, so it comes back bit for bit with no
    // rounding through text. A value that ends up without data is not written, and the entry in
    // the store stays as it was.
    PvConfigValue value(TavoVariant::kRaw, &number, sizeof number);
    if (value.value.data)
        (void)config.setValue(MorvaConfig::PathCurrentProfile, key, value.value);
}

// A 16-bit value handed to the row: its setter, or its storage.
void regVarApplyShort(PvRegisterVarLink *row, short value)
{
    // The setter has precedence over storage, and a row with neither is left alone. The setter is
    // handed the address of a 16-bit value and must not read beyond it.
    if (row->setter)
        (void)row->setter(&value);
    else if (row->storage)
        *static_cast<short *>(row->storage) = value;
}

// The store's kind 2 keeps a floating-point number: a colour word or a count goes through a
// double there and back. A number that no 64-bit integer holds reads as 0.
std::int64_t regVarInt64FromDouble(double stored)
{
    // The bounds are 2 to the power 63 and its negative. The upper one is excluded because the
    // largest 64-bit integer is one less, while the lower one is itself a valid integer.
    // Converting a number outside this range, an infinity or a NaN would be undefined behaviour,
    // so the test has to come before the cast.
    if (!std::isfinite(stored) || stored >= 9.2233720368547758e18
        || stored < -9.2233720368547758e18)
        return 0;
    // The cast drops any fraction: 7.9 gives 7 and -7.9 gives -7.
    return static_cast<std::int64_t>(stored);
}

// Builds the key under which names are stored and looked up without regard to letter case or
// trailing spaces. The table spells some names with a final space, so "GRIPHOT " and a typed
// "GripHot" both become GRIPHOT.
std::wstring regVarFolded(const wchar_t *name, std::size_t length)
{
    // Only spaces at the end are dropped; leading and inner ones count as part of the name. A name
    // made of spaces alone becomes empty.
    while (length > 0 && name[length - 1] == L' ')
        --length;
    CStdStr<wchar_t> folded(name, length);
    (void)PvErrorEat::strMakeUpper(folded); // on a failed conversion the text stays as given
    return std::wstring(folded.c_str(), folded.size());
}

// Returns the temporary directory without its final separator, or an empty string when the system
// gives none. The caller copies an empty result over an already empty value, which changes
// nothing.
std::wstring regVarTempPath()
{
    wchar_t buffer[kRegVarPathSize] = {};
    const DWORD length = GetTempPath(kRegVarPathSize, buffer);
    // On success the length excludes the terminator. When the buffer is too small the call returns
    // the size it would need instead, so a result of 1024 or more means that the buffer holds no
    // usable path.
    if (length == 0 || length >= static_cast<DWORD>(kRegVarPathSize))
        return std::wstring();
    return regVarWithoutFinalSeparator(std::wstring(buffer, length));
}

} // namespace

std::wstring regVarWithoutFinalSeparator(std::wstring path)
{
    if (path.size() >= 2 && path.back() == L'/')
        path.pop_back();
    else if (path.size() >= 3 && path.back() == L'\\' && path[path.size() - 2] != L':')
        path.pop_back();
    // A path without a final separator, or an empty one, comes back unchanged.
    return path;
}

// Sets the search, help, template and image paths from the program's location and the user's
// folders. These values sit behind accessors, so they go through the setters. It has to run before
// the profile is loaded, because it overwrites whatever the setters hold; afterwards it would
// replace the saved paths.
void initMorvaPathRegVar()
{
    wchar_t program[kRegVarPathSize] = {};
    const int programLength = GetProgramPath(program, kRegVarPathSize);
    // A length of zero or less leaves just the relative ../Resources/. The two parts are joined
    // without a separator, so the program path has to end with its own.
    const std::wstring resources =
            std::wstring(program, programLength > 0 ? programLength : 0) + L"../Resources/";
    const std::wstring locale = getProductLocaleIdString();

    // The list is built front to back, with a semicolon after each folder, the last one included.
    std::wstring search;
    // The user's own support folder goes to the front of the list. It is left out when there are
    // no host services, when the call fails, or when the folder is null or empty; the list then
    // begins with the program's support folder.
    const wchar_t *roamable = nullptr;
    if (s_pServices && s_pServices->getRoamableRootFolder(roamable) == Tavo::eOk && roamable
        && roamable[0] != L'\0')
        search = std::wstring(roamable) + L"support;";
    search += resources + L"support;";
    // The folders that depend on language take the product's locale id as a folder name, here
    // below support and two lines further on above help.
    search += resources + L"support\\" + locale + L";";
    search += resources + L"fonts;";
    search += resources + locale + L"\\help;";
    search += resources + L"Express;";
    search += resources + L"support\\color;";
    // The search path row is of type 7, whose setter expects the address of a string object. The
    // setters called below belong to type 6 rows and take the address of the characters
    // themselves.
    CStdStr<wchar_t> searchPath(search.c_str());
    (void)ktSetMorvasearchpath(&searchPath);

    // The text is kept in a local string because the setter is given a pointer to its first
    // character, which is valid only until this function returns.
    std::wstring help = resources + locale + L"\\help\\MORVA.chm";
    (void)ktSetMorvahelpfile(&help[0]);

    // Without a local root folder the template path keeps the value it had.
    const wchar_t *local = nullptr;
    if (s_pServices && s_pServices->getLocalRootFolder(local) == Tavo::eOk && local
        && local[0] != L'\0') {
        // No separator is inserted, so the root folder has to end with one for Template to become
        // a folder inside it.
        std::wstring templates = std::wstring(local) + L"Template";
        (void)ktSetMorvatemplatepath(&templates[0]);
    }

    // The base layer's file system answers nothing here, so the platform's temporary directory
    // stands in for it; without either the image paths keep their values.
    wchar_t temp[kRegVarPathSize] = {};
    // An empty answer counts as a failure even when the call reports success, since an empty path
    // would otherwise replace both image paths.
    if (!PvFileSystem::getTempDirectory(temp, kRegVarPathSize) || temp[0] == L'\0') {
        // The form with an error code reports a missing directory through it and does not throw a
        // filesystem error.
        std::error_code error;
        const std::wstring platform = std::filesystem::temp_directory_path(error).wstring();
        // A path of 1024 characters or more would leave no room for the terminator. Returning here
        // skips both image paths and is harmless to the others only because they are already set,
        // so a new step that does not depend on the temporary directory belongs above this block.
        if (error || platform.size() >= static_cast<std::size_t>(kRegVarPathSize))
            return;
        // The extra character copied is the terminator.
        std::wmemcpy(temp, platform.c_str(), platform.size() + 1);
    }
    // Guarantees an end to the text, whichever of the two sources filled the buffer.
    temp[kRegVarPathSize - 1] = L'\0';
    (void)ktSetImageSearchPath(temp);
    (void)ktSetImageCachePath(temp);
}

// The instance

TavoNameToRegVarLink *TavoNameToRegVarLink::m_s_pName2RegVarLink = nullptr;

// With 193 buckets and at most one entry per bucket on average, the 162 rows of the table fit
// without the map having to grow.
TavoNameToRegVarLink::TavoNameToRegVarLink() : m_map(193)
{
    m_map.max_load_factor(1.0f);
    // Loading happens inside the constructor, before the static pointer is set. A setter called
    // during it that asks GetInstance for this object gets null.
    initialize();
}

// Creates the object, and with it loads the variables, on the first call; later calls return the
// same object and do not read the profile again.
TavoNameToRegVarLink *TavoNameToRegVarLink::InitializeInstance()
{
    if (!m_s_pName2RegVarLink)
        m_s_pName2RegVarLink = new TavoNameToRegVarLink;
    return m_s_pName2RegVarLink;
}

// Never creates anything: the result is null before InitializeInstance and again after
// DestroyInstance.
TavoNameToRegVarLink *TavoNameToRegVarLink::GetInstance()
{
    return m_s_pName2RegVarLink;
}

// Frees the lookup maps only. Nothing is saved here, so restoreRegVar has to be called first if
// the current values are to be kept. The values themselves live outside the object and survive it.
void TavoNameToRegVarLink::DestroyInstance()
{
    delete m_s_pName2RegVarLink;
    // Clearing the pointer lets a later InitializeInstance build a new object and makes a second
    // call here do nothing.
    m_s_pName2RegVarLink = nullptr;
}

// Enters a row in two maps: one under its exact name, which saveRegVar walks, and one under its
// folded name, which lookupRegVarLink searches. Both refer to the row in the static table and do
// not own it. If two names folded to the same key, the later row would win the lookup.
void TavoNameToRegVarLink::insertRow(PvRegisterVarLink *row)
{
    const std::size_t length = std::wcslen(row->name);
    m_map[TavoSysVarKey{length, row->name}] = row;
    m_folded[regVarFolded(row->name, length)] = row;
}

// Works in layers: computed paths first, then defaults for texts still empty, and last the values
// of the profile. A later layer overwrites an earlier one, so the order decides that saved values
// win.
void TavoNameToRegVarLink::initialize()
{
    initMorvaPathRegVar();
    initDefaultRegVar();

    // With no configuration store at all, the variables are treated like those of a profile that
    // was never saved.
    MorvaConfig *config = tavoConfig();
    if (config && config->isItemExist(MorvaConfig::PathCurrentProfile, kRegVarConfigItem)) {
        // Loading walks the table directly and does not need the maps, which are filled right
        // after it.
        loadRegVars(*config);
        for (int i = 0; i < regVarStorageCount; ++i)
            insertRow(&regVarStorage[i]);
        return;
    }

    // A profile that was never saved: its names become known, and object snaps get their
    // usual modes.
    TavoInputStringIndexer *indexer = tavoGetInputStringIndexer();
    // The row is remembered during the walk and set after it, when every name has been entered.
    PvRegisterVarLink *osmode = nullptr;
    for (int i = 0; i < regVarStorageCount; ++i) {
        PvRegisterVarLink *row = &regVarStorage[i];
        insertRow(row);
        if (indexer)
            indexer->addEntry(row->name);
        if (std::wcscmp(row->name, L"OSMODE") == 0)
            osmode = row;
    }
    // The row has accessors, so the value reaches its owner through the setter.
    if (osmode)
        regVarApplyShort(osmode, kRegVarOsmodeDefault);
}

// Fills in values that are still at their start state and leaves all others alone, so running it
// again for a second instance keeps what was set in between.
void TavoNameToRegVarLink::initDefaultRegVar()
{
    const std::wstring temp = regVarTempPath();
    if (g_regSAVEFILEPATH[0] == L'\0')
        (void)wcsncpy_s(g_regSAVEFILEPATH, temp.c_str(), _TRUNCATE);
    if (g_regXLOADPATH[0] == L'\0')
        (void)wcsncpy_s(g_regXLOADPATH, temp.c_str(), _TRUNCATE);
    // This variable does not start out empty, so its initial text is what shows that it is unset.
    // Any other name is kept.
    if (Tg_stricmp(g_regMENUNAME, L"MORVA.mnu") == 0)
        (void)wcsncpy_s(g_regMENUNAME, L"Support\\MORVA.mnu", _TRUNCATE);
    // LOGFILEPATH stays empty.
    if (g_regTOOLPALETTEPATH[0] == L'\0')
        (void)wcsncpy_s(g_regTOOLPALETTEPATH, L"Support\\ToolPalette", _TRUNCATE);
    // The plot folders and the tool palette folder are relative paths; only the values taken from
    // the temporary directory are full ones.
    if (g_regPLOTCONFIGPATH[0] == L'\0')
        (void)wcsncpy_s(g_regPLOTCONFIGPATH, L"plotters", _TRUNCATE);
    if (g_regPLOTDESCRIPTIONPATH[0] == L'\0')
        (void)wcsncpy_s(g_regPLOTDESCRIPTIONPATH, L"plotters\\PMP Files", _TRUNCATE);
    if (g_regPLOTSTYLEPATH[0] == L'\0')
        (void)wcsncpy_s(g_regPLOTSTYLEPATH, L"printstyle", _TRUNCATE);
    if (g_regPLOTTOFILELOCATION[0] == L'\0')
        (void)wcsncpy_s(g_regPLOTTOFILELOCATION, temp.c_str(), _TRUNCATE);
    if (g_regPlotStampFilename[0] == L'\0') {
        const KtDbDatabase *db = s_pServices ? s_pServices->workingDatabase() : nullptr;
        // Without host services or an open working database the metric file is chosen; the inch
        // file needs a database whose measurement is something other than metric.
        const bool imperial = db && db->measurement() != KtDb::kMetric;
        (void)wcsncpy_s(g_regPlotStampFilename,
                        imperial ? L"Support\\Inches.pss" : L"Support\\mm.pss", _TRUNCATE);
    }
}

void TavoNameToRegVarLink::loadRegVars(MorvaConfig &config)
{
    for (int i = 0; i < regVarStorageCount; ++i) {
        PvRegisterVarLink *row = &regVarStorage[i];
        // One variable is kept under a key of its own instead of the key derived from its name. It
        // is recognised by the address of its storage, and saveRegVar makes the same test, so the
        // two have to change together.
        if (row->storage != &g_regUNDOSNAPSHOT) {
            loadRegVar(config, row->name, row);
            continue;
        }
        PvConfigValue stored;
        if (config.getValue(MorvaConfig::PathCurrentProfile, PvConfigKeys::kUndoSnapshot,
                            stored.value)
            == 0) {
            // The store answers 0 when it found the entry. An entry of another kind then still
            // sets the variable, to 0, while a missing one leaves it alone.
            std::int32_t number = 0;
            if (stored.holds(TavoVariant::kInt, sizeof number))
                std::memcpy(&number, stored.payload(), sizeof number);
            regVarApplyShort(row, static_cast<short>(number));
        }
    }
}

// Loads a single row from the program's configuration store and does nothing when there is none.
void TavoNameToRegVarLink::loadRegVar(const wchar_t *name, PvRegisterVarLink *row)
{
    if (MorvaConfig *config = tavoConfig())
        loadRegVar(*config, name, row);
}

// Reads one entry of the current profile and converts it to the row's type. The type says which
// kind of entry to expect: an integer for 2, a double for 3, raw bytes for 4 and text for 6 and 7.
// saveRegVar writes the same kinds, so a change in one switch needs its counterpart in the other.
void TavoNameToRegVarLink::loadRegVar(MorvaConfig &config, const wchar_t *name,
                                      PvRegisterVarLink *row)
{
    if (!name || !row)
        return;
    PvConfigValue stored;
    // The temporary string with the key lives until the whole call has finished, so its pointer is
    // valid for as long as it is needed here.
    const bool read = config.getValue(MorvaConfig::PathCurrentProfile,
                                      pvConfigVariableKey(name).c_str(), stored.value)
                      == 0;
    switch (row->type) {
    case 2: {
        // A missing entry keeps the current value, except for object snaps, which get the same
        // default as in a new profile.
        if (!read) {
            if (row->setter && Tg_stricmp(name, L"Osmode") == 0)
                regVarApplyShort(row, kRegVarOsmodeDefault);
            return;
        }
        std::int32_t number = 0;
        if (stored.holds(TavoVariant::kInt, sizeof number))
            std::memcpy(&number, stored.payload(), sizeof number);
        // Only the low 16 bits are kept. That restores a negative value saved zero-extended, as
        // 65535 becomes -1 again, but a number too large for a short changes: 70000 would become
        // 4464.
        regVarApplyShort(row, static_cast<short>(number));
        return;
    }
    case 3: {
        if (!read)
            return;
        // An entry that is not a double leaves this at 0, and the 0 is applied.
        std::int64_t number = 0;
        if (stored.holds(TavoVariant::kDouble, sizeof(double))) {
            double kept = 0;
            std::memcpy(&kept, stored.payload(), sizeof kept);
            number = regVarInt64FromDouble(kept);
        }
        if (row->setter)
            (void)row->setter(&number);
        else if (row->storage)
            *static_cast<std::int64_t *>(row->storage) = number;
        return;
    }
    case 4: {
        // Eight raw bytes come back as a binary block; any other kind leaves the value alone.
        if (!read || !stored.holds(TavoVariant::kBytes, sizeof(double)))
            return;
        double number = 0;
        std::memcpy(&number, stored.payload(), sizeof number);
        if (row->setter)
            (void)row->setter(&number);
        else if (row->storage)
            *static_cast<double *>(row->storage) = number;
        return;
    }
    case 6: {
        if (!read)
            return;
        // The setter gets the address of the first character, which even for an empty text is a
        // valid terminator. The copy lasts only until the end of this case.
        std::wstring text = stored.text();
        if (row->setter)
            (void)row->setter(&text[0]);
        else if (row->storage)
            (void)wcsncpy_s(static_cast<wchar_t *>(row->storage),
                            static_cast<std::size_t>(regVarTextCapacity(*row)), text.c_str(),
                            _TRUNCATE);
        return;
    }
    case 7: {
        if (!read)
            return;
        // A type 7 value is handed over as the address of a string object, so its length is not
        // limited by a fixed buffer.
        CStdStr<wchar_t> text(stored.text().c_str());
        if (row->setter)
            (void)row->setter(&text);
        else if (row->storage)
            *static_cast<CStdStr<wchar_t> *>(row->storage) = text;
        return;
    }
    default:
        // A row with a type not handled above is left unchanged.
        return;
    }
}

// Finds a row by name, whatever the letter case and trailing spaces, and returns null for an empty
// or unknown name. The result points into the static table, so it stays valid after this object is
// destroyed.
PvRegisterVarLink *TavoNameToRegVarLink::lookupRegVarLink(CStdStr<wchar_t> name) const
{
    if (name.empty())
        return nullptr;
    const auto it = m_folded.find(regVarFolded(name.c_str(), name.size()));
    return it == m_folded.end() ? nullptr : it->second;
}

// Writes the current value of each variable to the current profile, whether or not it differs from
// its default. Results of the writes are ignored, so one that fails does not keep the remaining
// rows from being saved.
void TavoNameToRegVarLink::saveRegVar()
{
    MorvaConfig *config = tavoConfig();
    if (!config)
        return;
    const int profile = MorvaConfig::PathCurrentProfile;
    // The item is created before any value is written, and only if the profile does not have it
    // yet.
    if (!config->isItemExist(profile, kRegVarEditorSettings))
        (void)config->addItem(profile, kRegVarEditorSettings);

    // The order of the map does not matter, since each row is written under its own key.
    for (const auto &entry : m_map) {
        PvRegisterVarLink *row = entry.second;
        // After this test a row without a getter is certain to have storage, which the cases below
        // rely on when they dereference it.
        if (!row->getter && !row->storage)
            continue;
        // The string has to stay in a named variable, because key points into it for the rest of
        // this pass of the loop.
        const std::wstring rowKey = pvConfigVariableKey(row->name);
        const wchar_t *const key = rowKey.c_str();
        switch (row->type) {
        case 2: {
            if (row->storage == &g_regUNDOSNAPSHOT) {
                // This is the counterpart of the special case in loadRegVars and has to come
                // before the general path, which would write the value under the name-based key
                // instead.
                const std::int32_t number = *static_cast<const short *>(row->storage);
                (void)pvConfigWriteInt(*config, profile, PvConfigKeys::kUndoSnapshot, number);
                break;
            }
            // An accessor fills the low 16 bits of a zeroed 32-bit value, so a negative value
            // is kept zero-extended and reads back the same.
            std::int32_t number = 0;
            if (row->getter)
                (void)row->getter(&number);
            else
                number = *static_cast<const short *>(row->storage);
            (void)pvConfigWriteInt(*config, profile, key, number);
            break;
        }
        case 3: {
            // Starts at 0 so that a getter that fails without writing leaves a defined value to
            // save.
            std::int64_t number = 0;
            if (row->getter)
                (void)row->getter(&number);
            else
                number = *static_cast<const std::int64_t *>(row->storage);
            (void)pvConfigWriteDouble(*config, profile, key, static_cast<double>(number));
            break;
        }
        case 4: {
            double number = 0;
            if (row->getter)
                (void)row->getter(&number);
            else
                number = *static_cast<const double *>(row->storage);
            // Saved as a block of eight bytes, the only form that case 4 of loadRegVar accepts.
            regVarWriteRaw(*config, key, number);
            break;
        }
        case 6: {
            if (row->getter) {
                // Zeroed beforehand, so a getter that writes nothing leads to an empty text being
                // saved.
                wchar_t buffer[kRegVarGetterText] = {};
                (void)row->getter(buffer);
                buffer[kRegVarGetterText - 1] = L'\0';
                (void)pvConfigWriteText(*config, profile, key, buffer);
            } else {
                // The length is measured no further than the row's capacity, and the copy made
                // from it always has a terminator, even if the buffer were full to its last
                // character.
                const auto *stored = static_cast<const wchar_t *>(row->storage);
                const int capacity = regVarTextCapacity(*row);
                (void)pvConfigWriteText(*config, profile, key,
                                        std::wstring(stored, wcsnlen(stored, capacity)).c_str());
            }
            break;
        }
        case 7: {
            if (row->getter) {
                // The getter fills a string object here, so the fixed buffer size of the type 6
                // getters does not apply.
                CStdStr<wchar_t> text;
                (void)row->getter(&text);
                (void)pvConfigWriteText(*config, profile, key, text.c_str());
            } else {
                (void)pvConfigWriteText(
                        *config, profile, key,
                        static_cast<const CStdStr<wchar_t> *>(row->storage)->c_str());
            }
            break;
        }
        default:
            break;
        }
    }
}

// Despite the name, nothing is read back: this saves the values through the current instance and
// does nothing when there is none. It belongs before DestroyInstance, which discards the instance
// without saving.
void TavoNameToRegVarLink::restoreRegVar()
{
    if (m_s_pName2RegVarLink)
        m_s_pName2RegVarLink->saveRegVar();
}
