// Accessors of the variables kept in session or registry storage, the application-variable
// object, the user preferences, the active document and the working database.
#pragma once

#include "PvAppBaseExport.h"
#include "TavoErrorStatus.h"

class KtDbObjectId;
struct PvSysvarLink;

// Each accessor takes the row's type (RTREAL for angle rows), the variable's row and the value:
// when reading, where the value goes (a string getter fills a zero-filled buffer of 2049
// characters); when writing, the value itself (the text pointer for strings). False makes the
// read or write fail; no accessor prints.

/// Variables kept in their row's storage (a session value, a registry value or a user-preference
/// field): the getter copies the stored value out (a double for reals and angles, a 16-bit
/// integer otherwise), the setter stores the value it is given. Both answer false only when the
/// row has no storage or there is no value.
PVAPPBASE_EXPORT bool ktGetBACKGROUNDPLOT(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetBACKGROUNDPLOT(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetBINDTYPE(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetBINDTYPE(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetCOPYMODE(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetCOPYMODE(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetCROSSINGAREACOLOR(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetCROSSINGAREACOLOR(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetDONUTID(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetDONUTID(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetERRNO(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetERRNO(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetFIELDDISPLAY(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetFIELDDISPLAY(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetGRIPBLOCK(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetGRIPBLOCK(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetHPANG(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetHPANG(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetHPDOUBLE(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetHPDOUBLE(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetHPDRAWORDER(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetHPDRAWORDER(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetHPGAPTOL(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetHPGAPTOL(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetHPINHERIT(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetHPINHERIT(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetHPORIGINMODE(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetHPORIGINMODE(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetHPSCALE(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetHPSCALE(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetHPSPACE(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetHPSPACE(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetHPSTYLE(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetHPSTYLE(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetMEASUREINIT(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetMEASUREINIT(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetMENUECHO(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetMENUECHO(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetPLOTOFFSET(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetPLOTOFFSET(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetPLOTROTMODE(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetPLOTROTMODE(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetPOLARDIST(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetPOLARDIST(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetRECOVERYMODE(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetRECOVERYMODE(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetSELECTIONAREA(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetSELECTIONAREA(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetSELECTIONPREVIEW(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetSELECTIONPREVIEW(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetSHORTCUTMENU(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetSHORTCUTMENU(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetWINDOWAREACOLOR(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetWINDOWAREACOLOR(short type, const PvSysvarLink *row, void *value);

/// ACISOUTVER: the version of the solid-model data written into files. The setter refuses 0
/// and less, 71 and more, and every version the solid-modelling layer cannot write.
PVAPPBASE_EXPORT bool ktGetACISOUTVER(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetACISOUTVER(short type, const PvSysvarLink *row, void *value);

/// DONUTOD: the outer diameter of new donuts; the setter refuses a magnitude of 1e-10 or less.
PVAPPBASE_EXPORT bool ktGetDONUTOD(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetDONUTOD(short type, const PvSysvarLink *row, void *value);

/// GRIPCOLOR, GRIPHOT and GRIPSIZE: colours and size of the grips, 1 to 255; the setters
/// refuse 0, 256 and more, and negative values.
PVAPPBASE_EXPORT bool ktGetGRIPCOLOR(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetGRIPCOLOR(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetGRIPHOT(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetGRIPHOT(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetGRIPSIZE(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetGRIPSIZE(short type, const PvSysvarLink *row, void *value);

/// GRIPS, MBUTTONPAN and ZOOMWHEEL: switches, 0 or 1; the setters refuse everything else,
/// negative values included. MBUTTONPAN and ZOOMWHEEL write only a changed value.
PVAPPBASE_EXPORT bool ktGetGRIPS(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetGRIPS(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetMBUTTONPAN(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetMBUTTONPAN(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetZOOMWHEEL(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetZOOMWHEEL(short type, const PvSysvarLink *row, void *value);

/// SELECTIONAREAOPACITY (0 to 100) and XFADECTL (0 to 90), in percent; the setters refuse
/// values above the limit and negative values.
PVAPPBASE_EXPORT bool ktGetSELECTIONAREAOPACITY(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetSELECTIONAREAOPACITY(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetXFADECTL(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetXFADECTL(short type, const PvSysvarLink *row, void *value);

/// PICKFIRST: whether objects may be picked before a command, a user-preference field. The
/// setter refuses values other than 0 and 1; an equal value changes nothing, a new one is
/// stored and clears the pickfirst set of the active document context.
PVAPPBASE_EXPORT bool ktGetPICKFIRST(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetPICKFIRST(short type, const PvSysvarLink *row, void *value);

/// HPORIGIN: the hatch origin, a 2D point kept as three doubles. The getter delivers x and y;
/// the setter stores x and y and sets the third double to 0.
PVAPPBASE_EXPORT bool ktGetHPORIGIN(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetHPORIGIN(short type, const PvSysvarLink *row, void *value);

/// LAYLOCKFADECTL: the fading of objects on locked layers, -90 to 90 (50 at first), kept by
/// these accessors rather than the row. The setter refuses values outside that range; an equal
/// value changes nothing; a new one is stored and the locked layers' objects are regenerated,
/// whose result is the setter's. Without a working database it succeeds and stores nothing.
PVAPPBASE_EXPORT bool ktGetLAYLOCKFADECTL(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetLAYLOCKFADECTL(short type, const PvSysvarLink *row, void *value);

/// Texts kept in their row's storage. The getters copy the stored text into the caller's
/// buffer of 2049 characters, and answer false when the store holds no terminated text. The
/// setters answer false for a null text. MTEXTED (259 characters) and MTJIGSTRING (10) cut a
/// longer text to their store; SAVEFILEPATH (259) and MODEMACRO (2048) refuse it and keep
/// their text; REFEDITNAME (255) is read-only. A new MODEMACRO is evaluated and shown in the
/// status line.
PVAPPBASE_EXPORT bool ktGetMTEXTED(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetMTEXTED(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetMTJIGSTRING(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetMTJIGSTRING(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetSAVEFILEPATH(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetSAVEFILEPATH(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetREFEDITNAME(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetMODEMACRO(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetMODEMACRO(short type, const PvSysvarLink *row, void *value);

/// Variables of the application-variable object of the host services: the getters deliver
/// the field as a 16-bit integer, the setters hand the value to the object's setter (ATTDIA,
/// ATTREQ, BLIPMODE, DELOBJ and HPASSOC as value != 0; HPASSOC without undo, the others with)
/// and answer whether it took it. All answer false without the object or a value. A new
/// CURSORSIZE redraws the cursor of the active graphics; a new OSMODE makes the active user
/// interaction read its running object snaps again.
PVAPPBASE_EXPORT bool ktGetATTDIA(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetATTDIA(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetATTREQ(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetATTREQ(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetBLIPMODE(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetBLIPMODE(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetCOORDS(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetCOORDS(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetCURSORSIZE(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetCURSORSIZE(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetDELOBJ(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetDELOBJ(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetDRAGMODE(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetDRAGMODE(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetHPASSOC(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetHPASSOC(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetOSMODE(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetOSMODE(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetPICKSTYLE(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetPICKSTYLE(short type, const PvSysvarLink *row, void *value);

/// Fields of the user-preference record: AUTOSNAP and EXPERT (16-bit), POLARANG (a double,
/// radians) and POLARADDANG (a text of at most 249 characters, refused when longer or null,
/// the field then unchanged). An AUTOSNAP with bit 8 (polar tracking) first switches ORTHOMODE
/// of the working database off, and is refused, AUTOSNAP unchanged, when the database keeps it
/// on. False for a null value.
PVAPPBASE_EXPORT bool ktGetAUTOSNAP(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetAUTOSNAP(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetEXPERT(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetEXPERT(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetPOLARADDANG(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetPOLARADDANG(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetPOLARANG(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetPOLARANG(short type, const PvSysvarLink *row, void *value);

/// Values of the active document's data (or, for CMDECHO, its context); every one answers
/// false without an active document. AREA, PERIMETER, DBMOD and LASTANGLE are read-only.
/// TSPACEFAC refuses exactly 0 and TSPACETYPE refuses 0. SHPNAME fails to read while the
/// document has no shape name and refuses a null or empty name; a name equal to the current
/// one but for case changes nothing. INSNAME, ISLASTCMDPT and LASTANGLE belong to the last
/// input of the current space; INSNAME reads as an empty text when it has none.
PVAPPBASE_EXPORT bool ktGetAREA(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetCIRCLERAD(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetCIRCLERAD(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetCMDECHO(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetCMDECHO(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetDBMOD(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetINSNAME(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetINSNAME(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetISLASTCMDPT(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetISLASTCMDPT(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetLASTANGLE(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetOFFSETDIST(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetOFFSETDIST(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetPERIMETER(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetPOLYSIDES(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetPOLYSIDES(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetSHPNAME(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetSHPNAME(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetTSPACEFAC(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetTSPACEFAC(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetTSPACETYPE(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetTSPACETYPE(short type, const PvSysvarLink *row, void *value);

/// Values of the working database; false without one. The setters answer whether the database
/// took the value. A changed LWDISPLAY marks the active graphics for a redraw; an equal one
/// changes nothing. TEXTQLTY goes to the drawing header without undo or notification and
/// always succeeds, delivering nothing without a header.
PVAPPBASE_EXPORT bool ktGetANGBASE(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetANGBASE(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetDIMADEC(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetDIMADEC(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetLWDISPLAY(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetLWDISPLAY(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetTEXTQLTY(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetTEXTQLTY(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetTILEMODE(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetTILEMODE(short type, const PvSysvarLink *row, void *value);

/// Variables this platform does not have: reading and writing fail and write nothing.
/// INSUNITSDEFTARGET's row names the INSUNITSDEFSOURCE pair.
PVAPPBASE_EXPORT bool ktGetDISTANCE(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetFRONTZ(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetHALOGAP(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetHALOGAP(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetIMAGEHLT(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetIMAGEHLT(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetINETLOCATION(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetINETLOCATION(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetINPUTHISTORYMODE(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetINPUTHISTORYMODE(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetINSUNITSDEFSOURCE(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetINSUNITSDEFSOURCE(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetLASTPROMPT(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetLAYOUTREGENCTL(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetLAYOUTREGENCTL(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetLENSLENGTH(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetLOCALE(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetLOGFILENAME(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetLOGFILEPATH(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetLOGFILEPATH(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetOLEHIDE(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetOLEHIDE(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetPALETTEOPAQUE(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetPALETTEOPAQUE(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetSCREENMODE(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetSHOWLAYERUSAGE(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetSHOWLAYERUSAGE(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetSTARTUP(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetSTARTUP(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetSVNREVS(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetTABLETOOLBAR(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetTABLETOOLBAR(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetTABMODE(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetTABMODE(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetTEMPPREFIX(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetTRAYICONS(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetTRAYICONS(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetTRAYNOTIFY(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetTRAYNOTIFY(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetTRAYTIMEOUT(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetTRAYTIMEOUT(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetUCSAXISANG(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetUCSAXISANG(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetUNDOMARKS(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetUSERS1(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetUSERS1(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetUSERS2(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetUSERS2(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetUSERS3(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetUSERS3(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetUSERS4(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetUSERS4(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetUSERS5(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetUSERS5(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetVERNUM(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetVPMAXIMIZEDSTATE(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetWMFBKGND(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetWMFBKGND(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetWMFFOREGND(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetWMFFOREGND(short type, const PvSysvarLink *row, void *value);

/// INSUNITS is a drawing-header variable; this pair is kept for callers that name it: the getter
/// delivers the 32-bit value 4, the setter fails. The INSUNITSDEFTARGET pair fails both ways.
PVAPPBASE_EXPORT bool ktGetINSUNITS(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetINSUNITS(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetINSUNITSDEFTARGET(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetINSUNITSDEFTARGET(short type, const PvSysvarLink *row, void *value);

/// A double of its own in the form of the registry-variable accessors, apart from the document's
/// OFFSETDIST: the getter copies it to value, the setter stores the double value points at.
/// eNullPtr for a null value, else eOk.
PVAPPBASE_EXPORT Tavo::ErrorStatus ktGetOFFSETDIST(void *value);
PVAPPBASE_EXPORT Tavo::ErrorStatus ktSetOFFSETDIST(void *value);

/// Renames the symbol-table record of id: opens it for write and asks it to take name. False for
/// a null name, an object that cannot be opened or is no symbol-table record, or a name the
/// record refuses.
PVAPPBASE_EXPORT bool ktSetSymbolTableRecordName(const KtDbObjectId &id, const wchar_t *name);
