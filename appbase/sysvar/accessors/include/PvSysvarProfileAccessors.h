// Accessors of the profile and display variables, in the forms of the system-variable table, the
// registry-variable table and the header-variable map, and the module-level values behind them.
#pragma once

#include "PvAppBaseExport.h"
#include "TavoErrorStatus.h"

struct PvSysvarLink;
struct resbuf;

/// Capacity in wide characters, the terminator included, of the module-level path values; a
/// longer text is cut to one character less.
constexpr int kProfilePathSize = 260;

/// The help file (MORVAHELPPATH).
PVAPPBASE_EXPORT extern wchar_t g_regMORVAHELPPATH[kProfilePathSize];
/// The template folder (MORVATEMPLATEPATH).
PVAPPBASE_EXPORT extern wchar_t g_regMORVATEMPLATEPATH[kProfilePathSize];
/// The template of a quick new drawing (DWTQNEW).
PVAPPBASE_EXPORT extern wchar_t g_regDWTQNEW[kProfilePathSize];
/// The image search path (RICACHESEARCHPATH).
PVAPPBASE_EXPORT extern wchar_t g_regRICACHESEARCHPATH[kProfilePathSize];
/// The image cache path (RICACHEPATH).
PVAPPBASE_EXPORT extern wchar_t g_regRICACHEPATH[kProfilePathSize];
/// The linetype path (LINETYPESPATH).
PVAPPBASE_EXPORT extern wchar_t g_regLINETYPESPATH[kProfilePathSize];
/// The line-weight display scale (LINEWEIGHTDISPLAYSCALE), 2 to 20; 10 at load.
PVAPPBASE_EXPORT extern short g_regLINEWEIGHTDISPLAYSCALE;

// The row form: type, the variable's row and the value as the dispatcher hands them over (a
// 16-bit integer, three doubles, or a text: a zeroed buffer of 2049 characters to read into, the
// text itself to write). Each answers true unless its comment says otherwise.

/// MORVAPREFIX: copies the search path into the buffer, cut to the buffer; false for a null
/// value.
PVAPPBASE_EXPORT bool ktGetMorvasearchpath(short type, const PvSysvarLink *row, void *value);
/// SNAPTYPE in the row's storage (the user-preference field). The setter refuses values other
/// than 0 and 1 and writes only a changed value; both answer false for a null value or storage.
PVAPPBASE_EXPORT bool ktGetSNAPTYPE(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetSNAPTYPE(short type, const PvSysvarLink *row, void *value);
/// IGNOREMENUWQUOTE and IGNOREOSNAPTANPER: the two flags of the active document's data, the
/// setter storing value != 0; false for a null value or without active document data.
PVAPPBASE_EXPORT bool ktGetIGNOREMENUWQUOTE(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetIGNOREMENUWQUOTE(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetIGNOREOSNAPTANPER(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetIGNOREOSNAPTANPER(short type, const PvSysvarLink *row, void *value);
/// XCLIPFRAME of the working database's header; false without a working database, for a null
/// value, or when the header refuses the value. The setter stores the low 8 bits and then has
/// the active graphics, if any, regenerate all viewports.
PVAPPBASE_EXPORT bool ktGetXCLIPFRAME(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetXCLIPFRAME(short type, const PvSysvarLink *row, void *value);
/// XREFINSPT, XREFSCALE and XREFSPECIFY: three doubles copied between the row's storage and the
/// value; false for a null value or storage.
PVAPPBASE_EXPORT bool ktGetXREFINSPT(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetXREFINSPT(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetXREFSCALE(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetXREFSCALE(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetXREFSPECIFY(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetXREFSPECIFY(short type, const PvSysvarLink *row, void *value);
/// XREFSAVEPATH, SELWLT, SELCLT and XLOADPATH: a text copied between the row's storage of 260
/// characters and the value, a longer one cut to 259; false for a null value or storage.
PVAPPBASE_EXPORT bool ktGetXREFSAVEPATH(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetXREFSAVEPATH(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetSELWLT(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetSELWLT(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetSELCLT(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetSELCLT(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetXLOADPATH(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetXLOADPATH(short type, const PvSysvarLink *row, void *value);
/// The selection-area and frame colours: the getter copies the row's 16-bit storage (false for a
/// null value or storage); the setter accepts any value and keeps the colour.
PVAPPBASE_EXPORT bool ktGetSELWINDOWAREACOLOR(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetSELWINDOWAREACOLOR(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetSELCROSSINGAREACOLOR(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetSELCROSSINGAREACOLOR(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetSELWINDOWFRAMECOLOR(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetSELWINDOWFRAMECOLOR(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetSELCROSSINGFRAMECOLOR(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetSELCROSSINGFRAMECOLOR(short type, const PvSysvarLink *row, void *value);
/// PVRIBBONTABHIDE: the row's 16-bit storage; false for a null value or storage.
PVAPPBASE_EXPORT bool ktGetRibbonTabHide(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetRibbonTabHide(short type, const PvSysvarLink *row, void *value);
/// SDI: the single-document mode of the application interface; false without the interface or
/// for a null value. The setter answers whether the interface set the mode.
PVAPPBASE_EXPORT bool ktGetSDI(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetSDI(short type, const PvSysvarLink *row, void *value);
/// ACADVER: always "20.0"; false for a null value.
PVAPPBASE_EXPORT bool ktGetAcadVer(short type, const PvSysvarLink *row, void *value);
/// SKPOLY of the working database, 0 or 1; the setter stores value != 0. False without a working
/// database, for a null value, or when the database refuses the value.
PVAPPBASE_EXPORT bool ktGetSKPOLY(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetSKPOLY(short type, const PvSysvarLink *row, void *value);
/// Variables kept in a 16-bit storage of their row, copied out and in without a check (the
/// dispatcher has applied the row's range); false for a null value or storage.
PVAPPBASE_EXPORT bool ktGetVHIDEMTEXWARNING(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetVHIDEMTEXWARNING(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetFILETYPEASSOC(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetFILETYPEASSOC(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetPLQUIET(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetPLQUIET(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetProgBar(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetProgBar(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetProgBarType(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetProgBarType(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetPVTEXTOUT(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetPVTEXTOUT(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetPVDISPSETUPDIALOG(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetPVDISPSETUPDIALOG(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetUNDOSNAPSHOT(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetUNDOSNAPSHOT(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetLIGHTTRIM(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetLIGHTTRIM(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetTRIMALLMAXNESTEDBLOCKLEVEL(short type, const PvSysvarLink *row,
                                                      void *value);
PVAPPBASE_EXPORT bool ktSetTRIMALLMAXNESTEDBLOCKLEVEL(short type, const PvSysvarLink *row,
                                                      void *value);
PVAPPBASE_EXPORT bool ktGetDYNMODE(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetDYNMODE(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetCLEANSCREENSTATE(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetCLEANSCREENSTATE(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetDISPAPERBACKGROUND(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetDISPAPERBACKGROUND(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetDISPAPERSHADOW(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetDISPAPERSHADOW(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetDISPLOTABLEAREA(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetDISPLOTABLEAREA(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetPUBLISHALLSHEETS(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetPUBLISHALLSHEETS(short type, const PvSysvarLink *row, void *value);

// The header form, which the header-variable map calls by the variable's name.

/// SORTENTS of the working database as a 16-bit value in rb; rb is left as it was without a
/// working database.
PVAPPBASE_EXPORT void ktGetSortents(resbuf *rb);
/// Stores the low 8 bits of rb's 16-bit value as SORTENTS of the working database: the
/// database's status, eInvalidInput for a null rb or one that holds no 16-bit value, eNoDatabase
/// without a working database.
PVAPPBASE_EXPORT Tavo::ErrorStatus ktSetSortents(const resbuf *rb);
/// SKPOLY of the working database as a 16-bit value in rb, 0 or 1; rb is left as it was without
/// a working database.
PVAPPBASE_EXPORT void ktGetSkpoly(resbuf *rb);
/// Stores rb's 16-bit value != 0 as SKPOLY of the working database: statuses as ktSetSortents.
PVAPPBASE_EXPORT Tavo::ErrorStatus ktSetSkpoly(const resbuf *rb);

// The registry form: the registry-variable table copies a value out of or into the object that
// keeps it through one untyped pointer. A getter of a 16-bit value writes 16 bits, a text getter
// writes into a zeroed buffer of 1024 characters, and the search path is a CStdStr<wchar_t>. A
// null pointer changes nothing and gives eInvalidInput where nothing else is said.

/// The fields of the host's application-variable object, as 16-bit values (LWDEFAULT's getter
/// writes 32 bits). A setter stores without undo and answers the object's status;
/// eNullObjectPointer without host services or their object. COORDS refreshes the coordinate
/// display once stored. LWDEFAULT equal to the current weight does nothing and answers eOk; a
/// new one, once stored, has the active graphics redraw.
PVAPPBASE_EXPORT Tavo::ErrorStatus ktGetAttdia(void *value);
PVAPPBASE_EXPORT Tavo::ErrorStatus ktSetAttdia(void *value);
PVAPPBASE_EXPORT Tavo::ErrorStatus ktGetAttreq(void *value);
PVAPPBASE_EXPORT Tavo::ErrorStatus ktSetAttreq(void *value);
PVAPPBASE_EXPORT Tavo::ErrorStatus ktGetBlipmode(void *value);
PVAPPBASE_EXPORT Tavo::ErrorStatus ktSetBlipmode(void *value);
PVAPPBASE_EXPORT Tavo::ErrorStatus ktGetCoords(void *value);
PVAPPBASE_EXPORT Tavo::ErrorStatus ktSetCoords(void *value);
PVAPPBASE_EXPORT Tavo::ErrorStatus ktGetDelobj(void *value);
PVAPPBASE_EXPORT Tavo::ErrorStatus ktSetDelobj(void *value);
PVAPPBASE_EXPORT Tavo::ErrorStatus ktGetDragmode(void *value);
PVAPPBASE_EXPORT Tavo::ErrorStatus ktSetDragmode(void *value);
PVAPPBASE_EXPORT Tavo::ErrorStatus ktGetOsmode(void *value);
PVAPPBASE_EXPORT Tavo::ErrorStatus ktSetOsmode(void *value);
PVAPPBASE_EXPORT Tavo::ErrorStatus ktGetPickstyle(void *value);
PVAPPBASE_EXPORT Tavo::ErrorStatus ktSetPickstyle(void *value);
PVAPPBASE_EXPORT Tavo::ErrorStatus ktGetLwdefault(void *value);
PVAPPBASE_EXPORT Tavo::ErrorStatus ktSetLwdefault(void *value);
PVAPPBASE_EXPORT Tavo::ErrorStatus ktGetHpassoc(void *value);
PVAPPBASE_EXPORT Tavo::ErrorStatus ktSetHpassoc(void *value);
PVAPPBASE_EXPORT Tavo::ErrorStatus ktGetCURSORSIZE(void *value);
PVAPPBASE_EXPORT Tavo::ErrorStatus ktSetCURSORSIZE(void *value);
/// AUTOSNAP and POLARANG (a double): the user-preference fields; the setters answer eOk.
PVAPPBASE_EXPORT Tavo::ErrorStatus ktGetAutoSnap(void *value);
PVAPPBASE_EXPORT Tavo::ErrorStatus ktSetAutoSnap(void *value);
PVAPPBASE_EXPORT Tavo::ErrorStatus ktGetPOLARANG(void *value);
PVAPPBASE_EXPORT Tavo::ErrorStatus ktSetPOLARANG(void *value);
/// POLARADDANG: the user-preference text. The setter keeps the text unchanged for a text of 250
/// characters or more, and answers eOk either way.
PVAPPBASE_EXPORT Tavo::ErrorStatus ktGetPOLARADDANG(void *value);
PVAPPBASE_EXPORT Tavo::ErrorStatus ktSetPOLARADDANG(void *value);
/// MORVASEARCHPATH: assigns the search path g_regMORVASEARCHPATH to or from the given string.
PVAPPBASE_EXPORT Tavo::ErrorStatus ktGetMorvasearchpath(void *value);
PVAPPBASE_EXPORT Tavo::ErrorStatus ktSetMorvasearchpath(void *value);
/// The module-level paths of kProfilePathSize characters: MORVAHELPPATH, MORVATEMPLATEPATH,
/// DWTQNEW, RICACHESEARCHPATH, RICACHEPATH and LINETYPESPATH. A setter cuts the text to 259
/// characters; eOk.
PVAPPBASE_EXPORT Tavo::ErrorStatus ktGetMorvahelpfile(void *value);
PVAPPBASE_EXPORT Tavo::ErrorStatus ktSetMorvahelpfile(void *value);
PVAPPBASE_EXPORT Tavo::ErrorStatus ktGetMorvatemplatepath(void *value);
PVAPPBASE_EXPORT Tavo::ErrorStatus ktSetMorvatemplatepath(void *value);
PVAPPBASE_EXPORT Tavo::ErrorStatus ktGetDwtQNew(void *value);
PVAPPBASE_EXPORT Tavo::ErrorStatus ktSetDwtQNew(void *value);
PVAPPBASE_EXPORT Tavo::ErrorStatus ktGetImageSearchPath(void *value);
PVAPPBASE_EXPORT Tavo::ErrorStatus ktSetImageSearchPath(void *value);
PVAPPBASE_EXPORT Tavo::ErrorStatus ktGetImageCachePath(void *value);
PVAPPBASE_EXPORT Tavo::ErrorStatus ktSetImageCachePath(void *value);
PVAPPBASE_EXPORT Tavo::ErrorStatus ktGetLinetypespath(void *value);
PVAPPBASE_EXPORT Tavo::ErrorStatus ktSetLinetypespath(void *value);
/// LINEWEIGHTDISPLAYSCALE: the setter stores 2 to 20 and gives eInvalidInput, keeping the
/// scale, for any other value.
PVAPPBASE_EXPORT Tavo::ErrorStatus ktGetLwdisplayscale(void *value);
PVAPPBASE_EXPORT Tavo::ErrorStatus ktSetLwdisplayscale(void *value);
/// SDI: the application interface's single-document mode. The setter answers eSetFailed when the
/// interface does not set the mode or there is none; the getter eNotApplicable without one.
PVAPPBASE_EXPORT Tavo::ErrorStatus ktGetSDI(void *value);
PVAPPBASE_EXPORT Tavo::ErrorStatus ktSetSDI(void *value);
/// WSCURRENT: workspaces are not kept. The getter writes nothing (eOk); the setter changes
/// nothing and gives eInvalidInput.
PVAPPBASE_EXPORT Tavo::ErrorStatus ktGetWorkspaceName(void *value);
PVAPPBASE_EXPORT Tavo::ErrorStatus ktSetWorkspaceName(void *value);
