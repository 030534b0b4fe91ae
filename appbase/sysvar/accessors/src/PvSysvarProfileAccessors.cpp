// Accessors of the profile and display variables, in the forms of the system-variable table, the
// registry-variable table and the header-variable map, and the module-level values behind them.
#include "PvSysvarProfileAccessors.h"

#include "KtDbAppSystemVariables.h"
#include "KtDbDatabase.h"
#include "KtDbHeaderVar.h"
#include "PvCrtShims.h"
#include "PvSysvarAccess.h"
#include "PvSysvarHostServices.h"
#include "PvSysvarLink.h"
#include "PvSysvarRowStorage.h"
#include "TavoActiveDocument.h"
#include "TavoCoordinateDisplay.h"
#include "TavoDocContext.h"
#include "TavoDocData.h"
#include "TavoGraphics.h"
#include "TavoResBuf.h"
#include "TavoUserPreference.h"

#include <cstdint>
#include <cwchar>

#include "CStdStr.h"
#include "CTavoDwgDoc.h"

wchar_t g_regMORVAHELPPATH[kProfilePathSize] = {};
wchar_t g_regMORVATEMPLATEPATH[kProfilePathSize] = {};
wchar_t g_regDWTQNEW[kProfilePathSize] = {};
wchar_t g_regRICACHESEARCHPATH[kProfilePathSize] = {};
wchar_t g_regRICACHEPATH[kProfilePathSize] = {};
wchar_t g_regLINETYPESPATH[kProfilePathSize] = {};
short g_regLINEWEIGHTDISPLAYSCALE = 10;

namespace {

// The capacity of the buffer the dispatcher hands a row-form text getter, terminator included.
constexpr std::size_t kProfileRowTextSize = 2049;
// The capacity of the buffer the registry table hands a text getter, terminator included.
constexpr std::size_t kProfileRegTextSize = 1024;
// The texts that the row-form text variables keep, terminator included.
constexpr std::size_t kProfileRowStoreSize = 260;
// POLARADDANG's user-preference text, terminator included.
constexpr std::size_t kProfilePolarAddAngSize =
        sizeof(TavoUserPreference::POLARADDANG) / sizeof(wchar_t);

// Dirty kinds of the graphics' invalidation: a redraw, and a regeneration.
constexpr int kProfileRedraw = 2;
constexpr int kProfileRegen = 4;

// ----- the registry form

// A field of the application-variable object copied into the 16-bit destination.
template <typename Field>
Tavo::ErrorStatus profileGetAppVar(Field KtDbAppSystemVariables::*field, void *value)
{
    const KtDbAppSystemVariables *vars = pvSysvarAppVariables();
    if (!vars)
        return Tavo::eNullObjectPointer;
    if (!value)
        return Tavo::eInvalidInput;
    *static_cast<short *>(value) = static_cast<short>(vars->*field);
    return Tavo::eOk;
}

// The 16-bit source handed to the object's setter as Arg (a flag is value != 0), without undo.
template <typename Arg>
Tavo::ErrorStatus profileSetAppVar(Tavo::ErrorStatus (KtDbAppSystemVariables::*setter)(Arg, bool),
                                   const void *value)
{
    KtDbAppSystemVariables *vars = pvSysvarAppVariables();
    if (!vars)
        return Tavo::eNullObjectPointer;
    if (!value)
        return Tavo::eInvalidInput;
    const short v = *static_cast<const short *>(value);
    return (vars->*setter)(static_cast<Arg>(v), false);
}

// A path buffer copied into the registry table's text buffer.
Tavo::ErrorStatus profileGetPath(const wchar_t *path, void *value)
{
    if (!value)
        return Tavo::eInvalidInput;
    (void)wcsncpy_s(static_cast<wchar_t *>(value), kProfileRegTextSize, path, _TRUNCATE);
    return Tavo::eOk;
}

Tavo::ErrorStatus profileSetPath(wchar_t *path, const void *value)
{
    if (!value)
        return Tavo::eInvalidInput;
    (void)wcsncpy_s(path, kProfilePathSize, static_cast<const wchar_t *>(value), _TRUNCATE);
    return Tavo::eOk;
}

// ----- the row form

bool profileCopyPoint(const double *from, double *to)
{
    for (int i = 0; i < 3; ++i)
        to[i] = from[i];
    return true;
}

bool profileGetPoint(const PvSysvarLink *row, void *value)
{
    if (!row || !row->storage || !value)
        return false;
    return profileCopyPoint(static_cast<const double *>(row->storage),
                            static_cast<double *>(value));
}

bool profileSetPoint(const PvSysvarLink *row, const void *value)
{
    if (!row || !row->storage || !value)
        return false;
    return profileCopyPoint(static_cast<const double *>(value),
                            static_cast<double *>(row->storage));
}

bool profileGetRowText(const PvSysvarLink *row, void *value)
{
    if (!row || !row->storage || !value)
        return false;
    (void)wcsncpy_s(static_cast<wchar_t *>(value), kProfileRowStoreSize,
                    static_cast<const wchar_t *>(row->storage), _TRUNCATE);
    return true;
}

bool profileSetRowText(const PvSysvarLink *row, const void *value)
{
    if (!row || !row->storage || !value)
        return false;
    (void)wcsncpy_s(static_cast<wchar_t *>(row->storage), kProfileRowStoreSize,
                    static_cast<const wchar_t *>(value), _TRUNCATE);
    return true;
}

// One of the two flags of the active document's data.
bool profileGetDocFlag(unsigned char TavoDocData::*flag, void *value)
{
    const TavoDocData *data = GetTavoAppCtxActiveDocData();
    if (!data || !value)
        return false;
    *static_cast<short *>(value) = data->*flag;
    return true;
}

bool profileSetDocFlag(unsigned char TavoDocData::*flag, const void *value)
{
    TavoDocData *data = GetTavoAppCtxActiveDocData();
    if (!data || !value)
        return false;
    data->*flag = *static_cast<const short *>(value) != 0 ? 1 : 0;
    return true;
}

// The active graphics marked dirty, when a context manager and an active graphics exist.
void profileInvalidate(int kind, bool allViewports, bool regenerate)
{
    if (!GetTavoAppCtxManager())
        return;
    if (TavoGraphics *graphics = GetActiveGraphics())
        graphics->invalidate(kind, allViewports, regenerate);
}

// The 16-bit value of a header-form resbuf, or false when it holds none.
bool profileHeaderShort(const resbuf *rb, short &out)
{
    if (!rb || rb->restype != RTSHORT)
        return false;
    out = rb->resval.rint;
    return true;
}

} // namespace

// ----- the row form

bool ktGetMorvasearchpath(short, const PvSysvarLink *, void *value)
{
    if (!value)
        return false;
    (void)wcsncpy_s(static_cast<wchar_t *>(value), kProfileRowTextSize,
                    g_regMORVASEARCHPATH.c_str(), _TRUNCATE);
    return true;
}

bool ktGetSNAPTYPE(short, const PvSysvarLink *row, void *value)
{
    return pvSysvarRowGet<short>(row, value);
}

bool ktSetSNAPTYPE(short, const PvSysvarLink *row, void *value)
{
    return pvSysvarRowSetUpTo(row, value, 1, true);
}

bool ktGetIGNOREMENUWQUOTE(short, const PvSysvarLink *, void *value)
{
    return profileGetDocFlag(&TavoDocData::_ignoreMenuWQuote, value);
}

bool ktSetIGNOREMENUWQUOTE(short, const PvSysvarLink *, void *value)
{
    return profileSetDocFlag(&TavoDocData::_ignoreMenuWQuote, value);
}

bool ktGetIGNOREOSNAPTANPER(short, const PvSysvarLink *, void *value)
{
    return profileGetDocFlag(&TavoDocData::_ignoreOsnapTanPer, value);
}

bool ktSetIGNOREOSNAPTANPER(short, const PvSysvarLink *, void *value)
{
    return profileSetDocFlag(&TavoDocData::_ignoreOsnapTanPer, value);
}

bool ktGetXCLIPFRAME(short, const PvSysvarLink *, void *value)
{
    const KtDbHeaderVar *header = pvSysvarHeaderOf(pvSysvarWorkingDatabase());
    if (!header || !value)
        return false;
    *static_cast<short *>(value) = header->xclipFrame();
    return true;
}

bool ktSetXCLIPFRAME(short, const PvSysvarLink *, void *value)
{
    KtDbHeaderVar *header = pvSysvarHeaderOf(pvSysvarWorkingDatabase());
    if (!header || !value)
        return false;
    const short v = *static_cast<const short *>(value);
    if (header->setXclipFrame(static_cast<unsigned char>(v & 0xFF)) != Tavo::eOk)
        return false;
    // The clip frames of every reference change their display.
    profileInvalidate(kProfileRegen, true, false);
    return true;
}

bool ktGetXREFINSPT(short, const PvSysvarLink *row, void *value)
{
    return profileGetPoint(row, value);
}

bool ktSetXREFINSPT(short, const PvSysvarLink *row, void *value)
{
    return profileSetPoint(row, value);
}

bool ktGetXREFSCALE(short, const PvSysvarLink *row, void *value)
{
    return profileGetPoint(row, value);
}

bool ktSetXREFSCALE(short, const PvSysvarLink *row, void *value)
{
    return profileSetPoint(row, value);
}

bool ktGetXREFSPECIFY(short, const PvSysvarLink *row, void *value)
{
    return profileGetPoint(row, value);
}

bool ktSetXREFSPECIFY(short, const PvSysvarLink *row, void *value)
{
    return profileSetPoint(row, value);
}

bool ktGetXREFSAVEPATH(short, const PvSysvarLink *row, void *value)
{
    return profileGetRowText(row, value);
}

bool ktSetXREFSAVEPATH(short, const PvSysvarLink *row, void *value)
{
    return profileSetRowText(row, value);
}

bool ktGetSELWLT(short, const PvSysvarLink *row, void *value)
{
    return profileGetRowText(row, value);
}

bool ktSetSELWLT(short, const PvSysvarLink *row, void *value)
{
    return profileSetRowText(row, value);
}

bool ktGetSELCLT(short, const PvSysvarLink *row, void *value)
{
    return profileGetRowText(row, value);
}

bool ktSetSELCLT(short, const PvSysvarLink *row, void *value)
{
    return profileSetRowText(row, value);
}

bool ktGetXLOADPATH(short, const PvSysvarLink *row, void *value)
{
    return profileGetRowText(row, value);
}

bool ktSetXLOADPATH(short, const PvSysvarLink *row, void *value)
{
    return profileSetRowText(row, value);
}

// The selection colours are fixed: their setters accept a value and keep the colour.
bool ktGetSELWINDOWAREACOLOR(short, const PvSysvarLink *row, void *value)
{
    return pvSysvarRowGet<short>(row, value);
}

bool ktSetSELWINDOWAREACOLOR(short, const PvSysvarLink *, void *)
{
    return true;
}

bool ktGetSELCROSSINGAREACOLOR(short, const PvSysvarLink *row, void *value)
{
    return pvSysvarRowGet<short>(row, value);
}

bool ktSetSELCROSSINGAREACOLOR(short, const PvSysvarLink *, void *)
{
    return true;
}

bool ktGetSELWINDOWFRAMECOLOR(short, const PvSysvarLink *row, void *value)
{
    return pvSysvarRowGet<short>(row, value);
}

bool ktSetSELWINDOWFRAMECOLOR(short, const PvSysvarLink *, void *)
{
    return true;
}

bool ktGetSELCROSSINGFRAMECOLOR(short, const PvSysvarLink *row, void *value)
{
    return pvSysvarRowGet<short>(row, value);
}

bool ktSetSELCROSSINGFRAMECOLOR(short, const PvSysvarLink *, void *)
{
    return true;
}

bool ktGetRibbonTabHide(short, const PvSysvarLink *row, void *value)
{
    return pvSysvarRowGet<short>(row, value);
}

bool ktSetRibbonTabHide(short, const PvSysvarLink *row, void *value)
{
    return pvSysvarRowSet<short>(row, value);
}

bool ktGetSDI(short, const PvSysvarLink *, void *value)
{
    const ITavoAppInterface *app = GetTavoAppInterface();
    if (!app || !value)
        return false;
    *static_cast<short *>(value) = static_cast<short>(app->GetTavoSDIMode());
    return true;
}

bool ktSetSDI(short, const PvSysvarLink *, void *value)
{
    ITavoAppInterface *app = GetTavoAppInterface();
    if (!app || !value)
        return false;
    return app->SetSDIMode(*static_cast<const short *>(value), true);
}

bool ktGetAcadVer(short, const PvSysvarLink *, void *value)
{
    if (!value)
        return false;
    (void)wcsncpy_s(static_cast<wchar_t *>(value), kProfileRowTextSize, L"20.0", _TRUNCATE);
    return true;
}

bool ktGetSKPOLY(short, const PvSysvarLink *, void *value)
{
    const KtDbDatabase *db = pvSysvarWorkingDatabase();
    if (!db || !value)
        return false;
    *static_cast<short *>(value) = db->skpoly() ? 1 : 0;
    return true;
}

bool ktSetSKPOLY(short, const PvSysvarLink *, void *value)
{
    KtDbDatabase *db = pvSysvarWorkingDatabase();
    if (!db || !value)
        return false;
    return db->setSkpoly(*static_cast<const short *>(value) != 0) == Tavo::eOk;
}

bool ktGetVHIDEMTEXWARNING(short, const PvSysvarLink *row, void *value)
{
    return pvSysvarRowGet<short>(row, value);
}

bool ktSetVHIDEMTEXWARNING(short, const PvSysvarLink *row, void *value)
{
    return pvSysvarRowSet<short>(row, value);
}

bool ktGetFILETYPEASSOC(short, const PvSysvarLink *row, void *value)
{
    return pvSysvarRowGet<short>(row, value);
}

bool ktSetFILETYPEASSOC(short, const PvSysvarLink *row, void *value)
{
    return pvSysvarRowSet<short>(row, value);
}

bool ktGetPLQUIET(short, const PvSysvarLink *row, void *value)
{
    return pvSysvarRowGet<short>(row, value);
}

bool ktSetPLQUIET(short, const PvSysvarLink *row, void *value)
{
    return pvSysvarRowSet<short>(row, value);
}

bool ktGetProgBar(short, const PvSysvarLink *row, void *value)
{
    return pvSysvarRowGet<short>(row, value);
}

bool ktSetProgBar(short, const PvSysvarLink *row, void *value)
{
    return pvSysvarRowSet<short>(row, value);
}

bool ktGetProgBarType(short, const PvSysvarLink *row, void *value)
{
    return pvSysvarRowGet<short>(row, value);
}

bool ktSetProgBarType(short, const PvSysvarLink *row, void *value)
{
    return pvSysvarRowSet<short>(row, value);
}

bool ktGetPVTEXTOUT(short, const PvSysvarLink *row, void *value)
{
    return pvSysvarRowGet<short>(row, value);
}

bool ktSetPVTEXTOUT(short, const PvSysvarLink *row, void *value)
{
    return pvSysvarRowSet<short>(row, value);
}

bool ktGetPVDISPSETUPDIALOG(short, const PvSysvarLink *row, void *value)
{
    return pvSysvarRowGet<short>(row, value);
}

bool ktSetPVDISPSETUPDIALOG(short, const PvSysvarLink *row, void *value)
{
    return pvSysvarRowSet<short>(row, value);
}

bool ktGetUNDOSNAPSHOT(short, const PvSysvarLink *row, void *value)
{
    return pvSysvarRowGet<short>(row, value);
}

bool ktSetUNDOSNAPSHOT(short, const PvSysvarLink *row, void *value)
{
    return pvSysvarRowSet<short>(row, value);
}

bool ktGetLIGHTTRIM(short, const PvSysvarLink *row, void *value)
{
    return pvSysvarRowGet<short>(row, value);
}

bool ktSetLIGHTTRIM(short, const PvSysvarLink *row, void *value)
{
    return pvSysvarRowSet<short>(row, value);
}

bool ktGetTRIMALLMAXNESTEDBLOCKLEVEL(short, const PvSysvarLink *row, void *value)
{
    return pvSysvarRowGet<short>(row, value);
}

bool ktSetTRIMALLMAXNESTEDBLOCKLEVEL(short, const PvSysvarLink *row, void *value)
{
    return pvSysvarRowSet<short>(row, value);
}

bool ktGetDYNMODE(short, const PvSysvarLink *row, void *value)
{
    return pvSysvarRowGet<short>(row, value);
}

bool ktSetDYNMODE(short, const PvSysvarLink *row, void *value)
{
    return pvSysvarRowSet<short>(row, value);
}

bool ktGetCLEANSCREENSTATE(short, const PvSysvarLink *row, void *value)
{
    return pvSysvarRowGet<short>(row, value);
}

bool ktSetCLEANSCREENSTATE(short, const PvSysvarLink *row, void *value)
{
    return pvSysvarRowSet<short>(row, value);
}

bool ktGetDISPAPERBACKGROUND(short, const PvSysvarLink *row, void *value)
{
    return pvSysvarRowGet<short>(row, value);
}

bool ktSetDISPAPERBACKGROUND(short, const PvSysvarLink *row, void *value)
{
    return pvSysvarRowSet<short>(row, value);
}

bool ktGetDISPAPERSHADOW(short, const PvSysvarLink *row, void *value)
{
    return pvSysvarRowGet<short>(row, value);
}

bool ktSetDISPAPERSHADOW(short, const PvSysvarLink *row, void *value)
{
    return pvSysvarRowSet<short>(row, value);
}

bool ktGetDISPLOTABLEAREA(short, const PvSysvarLink *row, void *value)
{
    return pvSysvarRowGet<short>(row, value);
}

bool ktSetDISPLOTABLEAREA(short, const PvSysvarLink *row, void *value)
{
    return pvSysvarRowSet<short>(row, value);
}

bool ktGetPUBLISHALLSHEETS(short, const PvSysvarLink *row, void *value)
{
    return pvSysvarRowGet<short>(row, value);
}

bool ktSetPUBLISHALLSHEETS(short, const PvSysvarLink *row, void *value)
{
    return pvSysvarRowSet<short>(row, value);
}

// ----- the header form

void ktGetSortents(resbuf *rb)
{
    const KtDbDatabase *db = pvSysvarWorkingDatabase();
    if (!rb || !db)
        return;
    rb->restype = RTSHORT;
    rb->resval.rint = static_cast<short>(db->sortEnts());
}

Tavo::ErrorStatus ktSetSortents(const resbuf *rb)
{
    short v = 0;
    if (!profileHeaderShort(rb, v))
        return Tavo::eInvalidInput;
    KtDbDatabase *db = pvSysvarWorkingDatabase();
    if (!db)
        return Tavo::eNoDatabase;
    return db->setSortEnts(static_cast<unsigned char>(v & 0xFF));
}

void ktGetSkpoly(resbuf *rb)
{
    const KtDbDatabase *db = pvSysvarWorkingDatabase();
    if (!rb || !db)
        return;
    rb->restype = RTSHORT;
    rb->resval.rint = db->skpoly() ? 1 : 0;
}

Tavo::ErrorStatus ktSetSkpoly(const resbuf *rb)
{
    short v = 0;
    if (!profileHeaderShort(rb, v))
        return Tavo::eInvalidInput;
    KtDbDatabase *db = pvSysvarWorkingDatabase();
    if (!db)
        return Tavo::eNoDatabase;
    return db->setSkpoly(v != 0);
}

// ----- the registry form

Tavo::ErrorStatus ktGetAttdia(void *value)
{
    return profileGetAppVar(&KtDbAppSystemVariables::attdia, value);
}

Tavo::ErrorStatus ktSetAttdia(void *value)
{
    return profileSetAppVar(&KtDbAppSystemVariables::setAttdia, value);
}

Tavo::ErrorStatus ktGetAttreq(void *value)
{
    return profileGetAppVar(&KtDbAppSystemVariables::attreq, value);
}

Tavo::ErrorStatus ktSetAttreq(void *value)
{
    return profileSetAppVar(&KtDbAppSystemVariables::setAttreq, value);
}

Tavo::ErrorStatus ktGetBlipmode(void *value)
{
    return profileGetAppVar(&KtDbAppSystemVariables::blipmode, value);
}

Tavo::ErrorStatus ktSetBlipmode(void *value)
{
    return profileSetAppVar(&KtDbAppSystemVariables::setBlipmode, value);
}

Tavo::ErrorStatus ktGetCoords(void *value)
{
    return profileGetAppVar(&KtDbAppSystemVariables::coords, value);
}

Tavo::ErrorStatus ktSetCoords(void *value)
{
    const Tavo::ErrorStatus es = profileSetAppVar(&KtDbAppSystemVariables::setCoords, value);
    if (es == Tavo::eOk)
        ktedUpdateCoordinateDisplay();
    return es;
}

Tavo::ErrorStatus ktGetDelobj(void *value)
{
    return profileGetAppVar(&KtDbAppSystemVariables::delobj, value);
}

Tavo::ErrorStatus ktSetDelobj(void *value)
{
    return profileSetAppVar(&KtDbAppSystemVariables::setDelUsedObj, value);
}

Tavo::ErrorStatus ktGetDragmode(void *value)
{
    return profileGetAppVar(&KtDbAppSystemVariables::dragmode, value);
}

Tavo::ErrorStatus ktSetDragmode(void *value)
{
    return profileSetAppVar(&KtDbAppSystemVariables::setDragmode, value);
}

Tavo::ErrorStatus ktGetOsmode(void *value)
{
    return profileGetAppVar(&KtDbAppSystemVariables::osmode, value);
}

Tavo::ErrorStatus ktSetOsmode(void *value)
{
    return profileSetAppVar(&KtDbAppSystemVariables::setOsmode, value);
}

Tavo::ErrorStatus ktGetPickstyle(void *value)
{
    return profileGetAppVar(&KtDbAppSystemVariables::pickstyle, value);
}

Tavo::ErrorStatus ktSetPickstyle(void *value)
{
    return profileSetAppVar(&KtDbAppSystemVariables::setPickstyle, value);
}

Tavo::ErrorStatus ktGetLwdefault(void *value)
{
    const KtDbAppSystemVariables *vars = pvSysvarAppVariables();
    if (!vars)
        return Tavo::eNullObjectPointer;
    if (!value)
        return Tavo::eInvalidInput;
    // The registry table hands a 32-bit destination; the weight fills all of it.
    *static_cast<std::int32_t *>(value) = vars->lwdefault;
    return Tavo::eOk;
}

Tavo::ErrorStatus ktSetLwdefault(void *value)
{
    KtDbAppSystemVariables *vars = pvSysvarAppVariables();
    if (!vars)
        return Tavo::eNullObjectPointer;
    if (!value)
        return Tavo::eInvalidInput;
    const short v = *static_cast<const short *>(value);
    if (v == vars->lwdefault)
        return Tavo::eOk;
    const Tavo::ErrorStatus es = vars->setLwdefault(static_cast<KtDb::LineWeight>(v), false);
    if (es != Tavo::eOk)
        return es;
    profileInvalidate(kProfileRedraw, false, false);
    return es;
}

Tavo::ErrorStatus ktGetHpassoc(void *value)
{
    return profileGetAppVar(&KtDbAppSystemVariables::hpassoc, value);
}

Tavo::ErrorStatus ktSetHpassoc(void *value)
{
    return profileSetAppVar(&KtDbAppSystemVariables::setHpassoc, value);
}

Tavo::ErrorStatus ktGetCURSORSIZE(void *value)
{
    return profileGetAppVar(&KtDbAppSystemVariables::cursorsize, value);
}

Tavo::ErrorStatus ktSetCURSORSIZE(void *value)
{
    return profileSetAppVar(&KtDbAppSystemVariables::setCursorsize, value);
}

Tavo::ErrorStatus ktGetAutoSnap(void *value)
{
    if (!value)
        return Tavo::eInvalidInput;
    *static_cast<short *>(value) = g_tavoUserPreference.AUTOSNAP;
    return Tavo::eOk;
}

Tavo::ErrorStatus ktSetAutoSnap(void *value)
{
    if (!value)
        return Tavo::eInvalidInput;
    g_tavoUserPreference.AUTOSNAP = *static_cast<const short *>(value);
    return Tavo::eOk;
}

Tavo::ErrorStatus ktGetPOLARANG(void *value)
{
    if (!value)
        return Tavo::eInvalidInput;
    *static_cast<double *>(value) = g_tavoUserPreference.POLARANG;
    return Tavo::eOk;
}

Tavo::ErrorStatus ktSetPOLARANG(void *value)
{
    if (!value)
        return Tavo::eInvalidInput;
    g_tavoUserPreference.POLARANG = *static_cast<const double *>(value);
    return Tavo::eOk;
}

Tavo::ErrorStatus ktGetPOLARADDANG(void *value)
{
    if (!value)
        return Tavo::eInvalidInput;
    (void)wcsncpy_s(static_cast<wchar_t *>(value), kProfilePolarAddAngSize,
                    g_tavoUserPreference.POLARADDANG, _TRUNCATE);
    return Tavo::eOk;
}

Tavo::ErrorStatus ktSetPOLARADDANG(void *value)
{
    // A text that does not fit leaves the angles as they were; the load does not look at the
    // result.
    const auto *text = static_cast<const wchar_t *>(value);
    if (text && std::wcslen(text) < kProfilePolarAddAngSize)
        (void)wcsncpy_s(g_tavoUserPreference.POLARADDANG, kProfilePolarAddAngSize, text, _TRUNCATE);
    return Tavo::eOk;
}

Tavo::ErrorStatus ktGetMorvasearchpath(void *value)
{
    if (!value)
        return Tavo::eInvalidInput;
    *static_cast<CStdStr<wchar_t> *>(value) = g_regMORVASEARCHPATH;
    return Tavo::eOk;
}

Tavo::ErrorStatus ktSetMorvasearchpath(void *value)
{
    if (!value)
        return Tavo::eInvalidInput;
    const auto *path = static_cast<const CStdStr<wchar_t> *>(value);
    if (path != &g_regMORVASEARCHPATH)
        g_regMORVASEARCHPATH = *path;
    return Tavo::eOk;
}

Tavo::ErrorStatus ktGetMorvahelpfile(void *value)
{
    return profileGetPath(g_regMORVAHELPPATH, value);
}

Tavo::ErrorStatus ktSetMorvahelpfile(void *value)
{
    return profileSetPath(g_regMORVAHELPPATH, value);
}

Tavo::ErrorStatus ktGetMorvatemplatepath(void *value)
{
    return profileGetPath(g_regMORVATEMPLATEPATH, value);
}

Tavo::ErrorStatus ktSetMorvatemplatepath(void *value)
{
    return profileSetPath(g_regMORVATEMPLATEPATH, value);
}

Tavo::ErrorStatus ktGetDwtQNew(void *value)
{
    return profileGetPath(g_regDWTQNEW, value);
}

Tavo::ErrorStatus ktSetDwtQNew(void *value)
{
    return profileSetPath(g_regDWTQNEW, value);
}

Tavo::ErrorStatus ktGetImageSearchPath(void *value)
{
    return profileGetPath(g_regRICACHESEARCHPATH, value);
}

Tavo::ErrorStatus ktSetImageSearchPath(void *value)
{
    return profileSetPath(g_regRICACHESEARCHPATH, value);
}

Tavo::ErrorStatus ktGetImageCachePath(void *value)
{
    return profileGetPath(g_regRICACHEPATH, value);
}

Tavo::ErrorStatus ktSetImageCachePath(void *value)
{
    return profileSetPath(g_regRICACHEPATH, value);
}

Tavo::ErrorStatus ktGetLinetypespath(void *value)
{
    return profileGetPath(g_regLINETYPESPATH, value);
}

Tavo::ErrorStatus ktSetLinetypespath(void *value)
{
    return profileSetPath(g_regLINETYPESPATH, value);
}

Tavo::ErrorStatus ktGetLwdisplayscale(void *value)
{
    if (!value)
        return Tavo::eInvalidInput;
    *static_cast<short *>(value) = g_regLINEWEIGHTDISPLAYSCALE;
    return Tavo::eOk;
}

Tavo::ErrorStatus ktSetLwdisplayscale(void *value)
{
    if (!value)
        return Tavo::eInvalidInput;
    const short v = *static_cast<const short *>(value);
    if (v < 2 || v > 20)
        return Tavo::eInvalidInput;
    g_regLINEWEIGHTDISPLAYSCALE = v;
    return Tavo::eOk;
}

Tavo::ErrorStatus ktGetSDI(void *value)
{
    const ITavoAppInterface *app = GetTavoAppInterface();
    if (!app)
        return Tavo::eNotApplicable;
    if (!value)
        return Tavo::eInvalidInput;
    *static_cast<short *>(value) = static_cast<short>(app->GetTavoSDIMode());
    return Tavo::eOk;
}

Tavo::ErrorStatus ktSetSDI(void *value)
{
    if (!value)
        return Tavo::eInvalidInput;
    ITavoAppInterface *app = GetTavoAppInterface();
    if (!app || !app->SetSDIMode(*static_cast<const short *>(value), true))
        return Tavo::eSetFailed;
    return Tavo::eOk;
}

Tavo::ErrorStatus ktGetWorkspaceName(void *)
{
    return Tavo::eOk;
}

Tavo::ErrorStatus ktSetWorkspaceName(void *)
{
    return Tavo::eInvalidInput;
}
