// Accessors of the variables kept in session or registry storage, the application-variable
// object, the user preferences, the active document and the working database.
#include "PvSysvarAccessors.h"

#include "KtDbAppSystemVariables.h"
#include "KtDbDatabase.h"
#include "KtDbFunctions.h"
#include "KtDbHeaderVar.h"
#include "KtDbObjectId.h"
#include "KtDbSymbolTableRecord.h"
#include "KtEdDisplayRefresh.h"
#include "PvSolidModelerVersion.h"
#include "PvSysvarHostServices.h"
#include "PvSysvarLink.h"
#include "PvSysvarRowStorage.h"
#include "TavoActiveDocument.h"
#include "TavoDocContext.h"
#include "TavoDocData.h"
#include "TavoGraphics.h"
#include "TavoPickfirstProc.h"
#include "TavoUserInteraction.h"
#include "TavoUserPreference.h"

#include <cmath>
#include <cstdint>
#include <cwchar>

#include "TgStringFunctions.h"

namespace {

// The getter of a text writes into a buffer of this many characters, the terminator included.
constexpr std::size_t kAccTextBufferSize = 2049;

// Capacities of the text stores, the terminator included.
constexpr std::size_t kAccModeMacroSize = 2049;
// These capacities are handed to the text helpers by hand, beside a bare pointer from the row or
// the preferences. The number must not exceed the real length of the array there, or the helpers
// would read or write past its end.
constexpr std::size_t kAccRefEditNameSize = 256;
constexpr std::size_t kAccSaveFilePathSize = 260;
constexpr std::size_t kAccMTextEdSize = 260;
// Room for ten characters and the terminator.
constexpr std::size_t kAccMTJigStringSize = 11;
constexpr std::size_t kAccPolarAddAngSize = 250;

// LAYLOCKFADECTL: the fading of the objects on locked layers, in percent (negative: no fading).
constexpr short kAccLayLockFadeLimit = 90;
// Kept in this file and not in the row's storage, so one value serves whichever drawing is active.
// It starts at 50 when the module is loaded.
short s_accLayLockFadeCtl = 50;

// The double behind the untyped OFFSETDIST pair.
double s_accOffsetDist = 0.0;

// ACISOUTVER's own limits inside the range of its row.
constexpr short kAccAcisOutVerFirstRefused = 71;

// A DONUTOD at or below this magnitude is no diameter.
constexpr double kAccDonutOdMinimum = 1e-10;

// --- values in the row's storage

// The 16-bit value of a write; null leaves value untouched and answers false.
bool accShortIn(const void *value, short &out)
{
    // The caller's variable keeps its initial value here, so callers must test the answer before
    // they rely on out.
    if (!value)
        return false;
    // Exactly 16 bits are read. The untyped pointer must lead to a short, since nothing here looks
    // at the type the caller was given.
    out = *static_cast<const short *>(value);
    return true;
}

// The length of text, counting no further than limit.
std::size_t accTextLength(const wchar_t *text, std::size_t limit)
{
    // A result equal to limit means that no terminator was found within it. For "ABC" a limit of 4
    // gives 3, which is below the limit, so the text and its terminator fit; a limit of 3 gives 3
    // as well, which the callers take as too long.
    std::size_t length = 0;
    // The limit is tested before the character is read, so an unterminated array of limit
    // characters is not read past its end.
    while (length < limit && text[length] != L'\0')
        ++length;
    return length;
}

// The text of a store of capacity characters copied into a getter's buffer; false when the
// store holds no terminated text or the text does not fit the buffer.
bool accTextGet(const wchar_t *stored, std::size_t capacity, void *value)
{
    if (!stored || !value)
        return false;
    // Counting stops at the capacity, so a store that lost its terminator is found out here
    // instead of running into the memory behind it.
    const std::size_t length = accTextLength(stored, capacity);
    // The first test catches the missing terminator, the second keeps a place for the one written
    // below: the longest text that passes has 2048 characters.
    if (length >= capacity || length >= kAccTextBufferSize)
        return false;
    // The size of the caller's buffer is not passed in, so the caller must provide 2049
    // characters, or at least the length of the text plus one.
    auto *buffer = static_cast<wchar_t *>(value);
    std::wmemcpy(buffer, stored, length);
    buffer[length] = L'\0';
    return true;
}

// text stored into a store of capacity characters; false, the store unchanged, for a null text
// or one that does not fit.
bool accTextSet(wchar_t *store, std::size_t capacity, const void *value)
{
    if (!store || !value)
        return false;
    const auto *text = static_cast<const wchar_t *>(value);
    // The input is scanned no further than the store is long, however long the text may be. With a
    // capacity of 260 a text of 259 characters passes and one of 260 gives length 260 and is
    // refused.
    const std::size_t length = accTextLength(text, capacity);
    if (length >= capacity)
        return false;
    // Nothing is written before the checks have passed, which is what keeps the old text in place
    // when false is returned.
    std::wmemcpy(store, text, length);
    store[length] = L'\0';
    return true;
}

// text cut to the capacity of the store.
bool accTextSetCut(wchar_t *store, std::size_t capacity, const void *value)
{
    // A capacity of 0 has to be turned away first, because capacity - 1 below would wrap round to
    // the largest std::size_t and the scan would have no useful limit.
    if (!store || !value || capacity == 0)
        return false;
    const auto *text = static_cast<const wchar_t *>(value);
    // One place is held back for the terminator. With a capacity of 11 a text of 14 characters
    // gives length 10, so its first ten characters are kept and the rest is dropped.
    const std::size_t length = accTextLength(text, capacity - 1);
    // The move tolerates overlap, so the text passed in may lie inside the store itself. A plain
    // copy would be undefined in that case.
    std::wmemmove(store, text, length);
    store[length] = L'\0';
    return true;
}

// A missing row and a row without storage both come out as null, which the text helpers refuse, so
// the accessors need no check of their own. Use it just for rows whose storage is a wchar_t array;
// the cast cannot tell.
wchar_t *accRowText(const PvSysvarLink *row)
{
    return row ? static_cast<wchar_t *>(row->storage) : nullptr;
}

// --- the application-variable object

bool accAppGet(short KtDbAppSystemVariables::*field, void *value)
{
    // The caller names the variable by a pointer to data member, so one body serves the variables
    // of this type. The object is asked for on each call and not kept.
    const KtDbAppSystemVariables *vars = pvSysvarAppVariables();
    if (!vars || !value)
        return false;
    *static_cast<short *>(value) = vars->*field;
    return true;
}

// Chosen by the type of the field that is named: a flag is widened to a short of 1 or 0, because
// the caller's value is 16 bits wide for flags too.
bool accAppGet(bool KtDbAppSystemVariables::*field, void *value)
{
    const KtDbAppSystemVariables *vars = pvSysvarAppVariables();
    if (!vars || !value)
        return false;
    *static_cast<short *>(value) = vars->*field ? 1 : 0;
    return true;
}

using AccShortSetter = Tavo::ErrorStatus (KtDbAppSystemVariables::*)(short, bool);
using AccBoolSetter = Tavo::ErrorStatus (KtDbAppSystemVariables::*)(bool, bool);

// The overload is chosen by the parameter type of the setter that is named. No range is checked
// here: a number the setter does not accept shows as a status other than eOk and becomes false.
bool accAppSet(AccShortSetter setter, const void *value, bool undoable)
{
    KtDbAppSystemVariables *vars = pvSysvarAppVariables();
    short v = 0;
    if (!vars || !accShortIn(value, v))
        return false;
    return (vars->*setter)(v, undoable) == Tavo::eOk;
}

// The number is reduced to a flag before the call, so 2 and -1 switch the variable on just as 1
// does.
bool accAppSet(AccBoolSetter setter, const void *value, bool undoable)
{
    KtDbAppSystemVariables *vars = pvSysvarAppVariables();
    short v = 0;
    if (!vars || !accShortIn(value, v))
        return false;
    return (vars->*setter)(v != 0, undoable) == Tavo::eOk;
}

// --- the active document

TavoLastInput *accLastInput()
{
    // Looked up anew on each call, so the result follows the active document. Use it at once and
    // do not keep it, since another document may be active the next time; it is null without a
    // document.
    TavoDocData *data = GetTavoAppCtxActiveDocData();
    return data ? &data->_currentLastX() : nullptr;
}

// T, the type behind value, is named by the caller next to the type of the member, so that the two
// may differ: _dbmod has 32 bits but is given out as a short.
template <typename Field, typename T> bool accDocGet(Field TavoDocData::*field, void *value)
{
    const TavoDocData *data = GetTavoAppCtxActiveDocData();
    if (!data || !value)
        return false;
    *static_cast<T *>(value) = static_cast<T>(data->*field);
    return true;
}

// Here the type behind value is deduced from the member and nothing is converted. Changing the
// type of a member therefore changes how many bytes are read from the caller.
template <typename T> bool accDocSet(T TavoDocData::*field, const void *value)
{
    TavoDocData *data = GetTavoAppCtxActiveDocData();
    if (!data || !value)
        return false;
    data->*field = *static_cast<const T *>(value);
    return true;
}

} // namespace

// --- storage

bool ktGetACISOUTVER(short, const PvSysvarLink *row, void *value)
{
    // The template argument names the type of the stored value. Getter and setter of one variable
    // must name the same type, or the same bytes would be read in two ways.
    return pvSysvarRowGet<short>(row, value);
}

bool ktSetACISOUTVER(short, const PvSysvarLink *row, void *value)
{
    short v = 0;
    // accShortIn stands first so that v holds the written number when the limits are tested.
    // Numbers from 1 to 70 go on to the next check.
    if (!accShortIn(value, v) || v <= 0 || v >= kAccAcisOutVerFirstRefused)
        return false;
    // Being inside the limits is not enough, as the modeler must accept the version too. The test
    // comes before the store, so a refused number leaves the former version in place.
    if (!spaAcisTestAcisVer(v))
        return false;
    return pvSysvarRowSet<short>(row, value);
}

bool ktGetBACKGROUNDPLOT(short, const PvSysvarLink *row, void *value)
{
    return pvSysvarRowGet<short>(row, value);
}

bool ktSetBACKGROUNDPLOT(short, const PvSysvarLink *row, void *value)
{
    return pvSysvarRowSet<short>(row, value);
}

bool ktGetBINDTYPE(short, const PvSysvarLink *row, void *value)
{
    return pvSysvarRowGet<short>(row, value);
}

bool ktSetBINDTYPE(short, const PvSysvarLink *row, void *value)
{
    return pvSysvarRowSet<short>(row, value);
}

bool ktGetCOPYMODE(short, const PvSysvarLink *row, void *value)
{
    return pvSysvarRowGet<short>(row, value);
}

bool ktSetCOPYMODE(short, const PvSysvarLink *row, void *value)
{
    return pvSysvarRowSet<short>(row, value);
}

bool ktGetCROSSINGAREACOLOR(short, const PvSysvarLink *row, void *value)
{
    return pvSysvarRowGet<short>(row, value);
}

bool ktSetCROSSINGAREACOLOR(short, const PvSysvarLink *row, void *value)
{
    return pvSysvarRowSet<short>(row, value);
}

bool ktGetDONUTID(short, const PvSysvarLink *row, void *value)
{
    return pvSysvarRowGet<double>(row, value);
}

bool ktSetDONUTID(short, const PvSysvarLink *row, void *value)
{
    // Unlike its partner DONUTOD, this setter does not turn down 0 itself: a donut without a hole
    // has an inner diameter of 0.
    return pvSysvarRowSet<double>(row, value);
}

bool ktGetDONUTOD(short, const PvSysvarLink *row, void *value)
{
    return pvSysvarRowGet<double>(row, value);
}

bool ktSetDONUTOD(short, const PvSysvarLink *row, void *value)
{
    // The null test must come first, since the number is read through the pointer straight after
    // it. The limit itself is refused: 0 and 1e-10 fail, 0.5 passes.
    if (!value || std::fabs(*static_cast<const double *>(value)) <= kAccDonutOdMinimum)
        return false;
    return pvSysvarRowSet<double>(row, value);
}

bool ktGetERRNO(short, const PvSysvarLink *row, void *value)
{
    return pvSysvarRowGet<short>(row, value);
}

bool ktSetERRNO(short, const PvSysvarLink *row, void *value)
{
    return pvSysvarRowSet<short>(row, value);
}

bool ktGetFIELDDISPLAY(short, const PvSysvarLink *row, void *value)
{
    return pvSysvarRowGet<short>(row, value);
}

bool ktSetFIELDDISPLAY(short, const PvSysvarLink *row, void *value)
{
    return pvSysvarRowSet<short>(row, value);
}

bool ktGetGRIPBLOCK(short, const PvSysvarLink *row, void *value)
{
    return pvSysvarRowGet<short>(row, value);
}

bool ktSetGRIPBLOCK(short, const PvSysvarLink *row, void *value)
{
    return pvSysvarRowSet<short>(row, value);
}

namespace {

// GRIPCOLOR, GRIPHOT and GRIPSIZE: 1 to 255; compared unsigned, so negative values fail too.
bool accSetGripValue(const PvSysvarLink *row, const void *value)
{
    short v = 0;
    // Zero is turned away here because the call below is given just an upper limit. So 0 stops
    // here and 1 and 255 pass, while 256 is over the limit and -1 is too, as it counts as 65535.
    if (!accShortIn(value, v) || v == 0)
        return false;
    return pvSysvarRowSetUpTo(row, value, 255, false);
}

} // namespace

bool ktGetGRIPCOLOR(short, const PvSysvarLink *row, void *value)
{
    return pvSysvarRowGet<short>(row, value);
}

bool ktSetGRIPCOLOR(short, const PvSysvarLink *row, void *value)
{
    return accSetGripValue(row, value);
}

bool ktGetGRIPHOT(short, const PvSysvarLink *row, void *value)
{
    return pvSysvarRowGet<short>(row, value);
}

bool ktSetGRIPHOT(short, const PvSysvarLink *row, void *value)
{
    return accSetGripValue(row, value);
}

bool ktGetGRIPS(short, const PvSysvarLink *row, void *value)
{
    return pvSysvarRowGet<short>(row, value);
}

bool ktSetGRIPS(short, const PvSysvarLink *row, void *value)
{
    // An upper limit of 1 with the unsigned comparison leaves 0 and 1 as the accepted values.
    return pvSysvarRowSetUpTo(row, value, 1, false);
}

bool ktGetGRIPSIZE(short, const PvSysvarLink *row, void *value)
{
    return pvSysvarRowGet<short>(row, value);
}

bool ktSetGRIPSIZE(short, const PvSysvarLink *row, void *value)
{
    return accSetGripValue(row, value);
}

bool ktGetHPANG(short, const PvSysvarLink *row, void *value)
{
    return pvSysvarRowGet<double>(row, value);
}

bool ktSetHPANG(short, const PvSysvarLink *row, void *value)
{
    return pvSysvarRowSet<double>(row, value);
}

bool ktGetHPDOUBLE(short, const PvSysvarLink *row, void *value)
{
    return pvSysvarRowGet<short>(row, value);
}

bool ktSetHPDOUBLE(short, const PvSysvarLink *row, void *value)
{
    return pvSysvarRowSet<short>(row, value);
}

bool ktGetHPDRAWORDER(short, const PvSysvarLink *row, void *value)
{
    return pvSysvarRowGet<short>(row, value);
}

bool ktSetHPDRAWORDER(short, const PvSysvarLink *row, void *value)
{
    return pvSysvarRowSet<short>(row, value);
}

bool ktGetHPGAPTOL(short, const PvSysvarLink *row, void *value)
{
    return pvSysvarRowGet<double>(row, value);
}

bool ktSetHPGAPTOL(short, const PvSysvarLink *row, void *value)
{
    return pvSysvarRowSet<double>(row, value);
}

bool ktGetHPINHERIT(short, const PvSysvarLink *row, void *value)
{
    return pvSysvarRowGet<short>(row, value);
}

bool ktSetHPINHERIT(short, const PvSysvarLink *row, void *value)
{
    return pvSysvarRowSet<short>(row, value);
}

bool ktGetHPORIGIN(short, const PvSysvarLink *row, void *value)
{
    // The row helpers used elsewhere handle a single value, so the pointers are checked here by
    // hand.
    if (!row || !row->storage || !value)
        return false;
    const auto *stored = static_cast<const double *>(row->storage);
    auto *point = static_cast<double *>(value);
    // Just x and y are given out. The caller's value needs room for two doubles, although the
    // store has three.
    point[0] = stored[0];
    point[1] = stored[1];
    return true;
}

bool ktSetHPORIGIN(short, const PvSysvarLink *row, void *value)
{
    if (!row || !row->storage || !value)
        return false;
    const auto *point = static_cast<const double *>(value);
    auto *stored = static_cast<double *>(row->storage);
    stored[0] = point[0];
    stored[1] = point[1];
    // The third coordinate is written as well, so that code which reads the stored origin as a
    // full point does not meet an old z. The row's storage must therefore hold three doubles.
    stored[2] = 0.0;
    return true;
}

bool ktGetHPORIGINMODE(short, const PvSysvarLink *row, void *value)
{
    return pvSysvarRowGet<short>(row, value);
}

bool ktSetHPORIGINMODE(short, const PvSysvarLink *row, void *value)
{
    return pvSysvarRowSet<short>(row, value);
}

bool ktGetHPSCALE(short, const PvSysvarLink *row, void *value)
{
    return pvSysvarRowGet<double>(row, value);
}

bool ktSetHPSCALE(short, const PvSysvarLink *row, void *value)
{
    return pvSysvarRowSet<double>(row, value);
}

bool ktGetHPSPACE(short, const PvSysvarLink *row, void *value)
{
    return pvSysvarRowGet<double>(row, value);
}

bool ktSetHPSPACE(short, const PvSysvarLink *row, void *value)
{
    return pvSysvarRowSet<double>(row, value);
}

bool ktGetHPSTYLE(short, const PvSysvarLink *row, void *value)
{
    return pvSysvarRowGet<short>(row, value);
}

bool ktSetHPSTYLE(short, const PvSysvarLink *row, void *value)
{
    return pvSysvarRowSet<short>(row, value);
}

bool ktGetLAYLOCKFADECTL(short, const PvSysvarLink *, void *value)
{
    if (!value)
        return false;
    *static_cast<short *>(value) = s_accLayLockFadeCtl;
    return true;
}

bool ktSetLAYLOCKFADECTL(short, const PvSysvarLink *, void *value)
{
    short v = 0;
    // Both ends belong to the range: -90 and 90 pass, -91 and 91 are refused. The sign is
    // meaningful here, so the comparison is signed, unlike that of XFADECTL.
    if (!accShortIn(value, v) || v < -kAccLayLockFadeLimit || v > kAccLayLockFadeLimit)
        return false;
    // An unchanged value returns before the database is looked up, which spares the drawing a
    // refresh.
    if (v == s_accLayLockFadeCtl)
        return true;
    // The fading belongs to the drawing shown; with none there is nothing to fade.
    KtDbDatabase *db = pvSysvarWorkingDatabase();
    // True does not mean stored in this case: a 30 written while no drawing is open leaves the old
    // value, and the getter goes on giving that.
    if (!db)
        return true;
    // Set before the refresh, so that the getter already gives the new value while the refresh
    // runs. The value also stays when the refresh fails and the answer is false.
    s_accLayLockFadeCtl = v;
    return ktedRegenLockLayer(db);
}

bool ktGetMBUTTONPAN(short, const PvSysvarLink *row, void *value)
{
    return pvSysvarRowGet<short>(row, value);
}

bool ktSetMBUTTONPAN(short, const PvSysvarLink *row, void *value)
{
    return pvSysvarRowSetUpTo(row, value, 1, true);
}

bool ktGetMEASUREINIT(short, const PvSysvarLink *row, void *value)
{
    return pvSysvarRowGet<short>(row, value);
}

bool ktSetMEASUREINIT(short, const PvSysvarLink *row, void *value)
{
    return pvSysvarRowSet<short>(row, value);
}

bool ktGetMENUECHO(short, const PvSysvarLink *row, void *value)
{
    return pvSysvarRowGet<short>(row, value);
}

bool ktSetMENUECHO(short, const PvSysvarLink *row, void *value)
{
    return pvSysvarRowSet<short>(row, value);
}

bool ktGetMTEXTED(short, const PvSysvarLink *row, void *value)
{
    return accTextGet(accRowText(row), kAccMTextEdSize, value);
}

bool ktSetMTEXTED(short, const PvSysvarLink *row, void *value)
{
    // A text of more than 259 characters is cut and the answer is still true. A caller who must
    // know whether the whole text was kept has to read it back.
    return accTextSetCut(accRowText(row), kAccMTextEdSize, value);
}

bool ktGetMTJIGSTRING(short, const PvSysvarLink *row, void *value)
{
    return accTextGet(accRowText(row), kAccMTJigStringSize, value);
}

bool ktSetMTJIGSTRING(short, const PvSysvarLink *row, void *value)
{
    // "ABCDEFGHIJKL" is kept as "ABCDEFGHIJ", with the eleventh place taken by the terminator.
    return accTextSetCut(accRowText(row), kAccMTJigStringSize, value);
}

bool ktGetPICKFIRST(short, const PvSysvarLink *row, void *value)
{
    return pvSysvarRowGet<short>(row, value);
}

bool ktSetPICKFIRST(short, const PvSysvarLink *row, void *value)
{
    short v = 0;
    // As an unsigned number -1 is 65535, so this one comparison leaves 0 and 1. The storage is
    // checked here because the code below reads and writes it directly, to compare the old value
    // with the new one.
    if (!row || !row->storage || !accShortIn(value, v) || static_cast<unsigned short>(v) > 1)
        return false;
    auto *stored = static_cast<short *>(row->storage);
    // Writing the mode that is already set must not have the side effect below: the objects picked
    // so far stay picked.
    if (*stored == v)
        return true;
    *stored = v;
    // A set picked under the other mode must not start the next command.
    if (TavoDocContext *context = GetTavoAppCtxActiveDocContext()) {
        // Neither a missing document nor a missing pickfirst object counts as a failure, because
        // the mode is already stored and there is no set to clear.
        if (TavoPickfirstProc *pickfirst = context->pickfirstProc())
            pickfirst->doAction(TavoPickfirstProc::kClear);
    }
    return true;
}

bool ktGetPLOTOFFSET(short, const PvSysvarLink *row, void *value)
{
    return pvSysvarRowGet<short>(row, value);
}

bool ktSetPLOTOFFSET(short, const PvSysvarLink *row, void *value)
{
    return pvSysvarRowSet<short>(row, value);
}

bool ktGetPLOTROTMODE(short, const PvSysvarLink *row, void *value)
{
    return pvSysvarRowGet<short>(row, value);
}

bool ktSetPLOTROTMODE(short, const PvSysvarLink *row, void *value)
{
    return pvSysvarRowSet<short>(row, value);
}

bool ktGetPOLARDIST(short, const PvSysvarLink *row, void *value)
{
    return pvSysvarRowGet<double>(row, value);
}

bool ktSetPOLARDIST(short, const PvSysvarLink *row, void *value)
{
    return pvSysvarRowSet<double>(row, value);
}

bool ktGetRECOVERYMODE(short, const PvSysvarLink *row, void *value)
{
    return pvSysvarRowGet<short>(row, value);
}

bool ktSetRECOVERYMODE(short, const PvSysvarLink *row, void *value)
{
    return pvSysvarRowSet<short>(row, value);
}

bool ktGetREFEDITNAME(short, const PvSysvarLink *row, void *value)
{
    return accTextGet(accRowText(row), kAccRefEditNameSize, value);
}

bool ktGetSAVEFILEPATH(short, const PvSysvarLink *row, void *value)
{
    return accTextGet(accRowText(row), kAccSaveFilePathSize, value);
}

bool ktSetSAVEFILEPATH(short, const PvSysvarLink *row, void *value)
{
    // Refused and not cut when it is too long, unlike MTEXTED with its equal capacity: a path that
    // lost its end would name another place.
    return accTextSet(accRowText(row), kAccSaveFilePathSize, value);
}

bool ktGetSELECTIONAREA(short, const PvSysvarLink *row, void *value)
{
    return pvSysvarRowGet<short>(row, value);
}

bool ktSetSELECTIONAREA(short, const PvSysvarLink *row, void *value)
{
    return pvSysvarRowSet<short>(row, value);
}

bool ktGetSELECTIONAREAOPACITY(short, const PvSysvarLink *row, void *value)
{
    return pvSysvarRowGet<short>(row, value);
}

bool ktSetSELECTIONAREAOPACITY(short, const PvSysvarLink *row, void *value)
{
    // The accepted range is 0 to 100; a negative number is compared unsigned and so lies above the
    // limit.
    return pvSysvarRowSetUpTo(row, value, 100, false);
}

bool ktGetSELECTIONPREVIEW(short, const PvSysvarLink *row, void *value)
{
    return pvSysvarRowGet<short>(row, value);
}

bool ktSetSELECTIONPREVIEW(short, const PvSysvarLink *row, void *value)
{
    return pvSysvarRowSet<short>(row, value);
}

bool ktGetSHORTCUTMENU(short, const PvSysvarLink *row, void *value)
{
    return pvSysvarRowGet<short>(row, value);
}

bool ktSetSHORTCUTMENU(short, const PvSysvarLink *row, void *value)
{
    return pvSysvarRowSet<short>(row, value);
}

bool ktGetWINDOWAREACOLOR(short, const PvSysvarLink *row, void *value)
{
    return pvSysvarRowGet<short>(row, value);
}

bool ktSetWINDOWAREACOLOR(short, const PvSysvarLink *row, void *value)
{
    return pvSysvarRowSet<short>(row, value);
}

bool ktGetXFADECTL(short, const PvSysvarLink *row, void *value)
{
    return pvSysvarRowGet<short>(row, value);
}

bool ktSetXFADECTL(short, const PvSysvarLink *row, void *value)
{
    // The range is 0 to 90. Negative numbers are refused here, whereas LAYLOCKFADECTL takes them
    // down to -90.
    return pvSysvarRowSetUpTo(row, value, 90, false);
}

bool ktGetZOOMWHEEL(short, const PvSysvarLink *row, void *value)
{
    return pvSysvarRowGet<short>(row, value);
}

bool ktSetZOOMWHEEL(short, const PvSysvarLink *row, void *value)
{
    return pvSysvarRowSetUpTo(row, value, 1, true);
}

bool ktGetMODEMACRO(short, const PvSysvarLink *row, void *value)
{
    return accTextGet(accRowText(row), kAccModeMacroSize, value);
}

bool ktSetMODEMACRO(short, const PvSysvarLink *row, void *value)
{
    // A refused text leaves the former macro in the store, and the display is then not evaluated
    // again.
    if (!accTextSet(accRowText(row), kAccModeMacroSize, value))
        return false;
    // Must follow the store, as the evaluation is given no text and the new one is in the row's
    // storage by now.
    ktedEvaluateAndDisplayMacroMacro();
    return true;
}

// --- the application-variable object

bool ktGetATTDIA(short, const PvSysvarLink *, void *value)
{
    return accAppGet(&KtDbAppSystemVariables::attdia, value);
}

bool ktSetATTDIA(short, const PvSysvarLink *, void *value)
{
    // The last argument is handed to the object's setter as its undoable flag.
    return accAppSet(&KtDbAppSystemVariables::setAttdia, value, true);
}

bool ktGetATTREQ(short, const PvSysvarLink *, void *value)
{
    return accAppGet(&KtDbAppSystemVariables::attreq, value);
}

bool ktSetATTREQ(short, const PvSysvarLink *, void *value)
{
    return accAppSet(&KtDbAppSystemVariables::setAttreq, value, true);
}

bool ktGetBLIPMODE(short, const PvSysvarLink *, void *value)
{
    return accAppGet(&KtDbAppSystemVariables::blipmode, value);
}

bool ktSetBLIPMODE(short, const PvSysvarLink *, void *value)
{
    return accAppSet(&KtDbAppSystemVariables::setBlipmode, value, true);
}

bool ktGetCOORDS(short, const PvSysvarLink *, void *value)
{
    return accAppGet(&KtDbAppSystemVariables::coords, value);
}

bool ktSetCOORDS(short, const PvSysvarLink *, void *value)
{
    return accAppSet(&KtDbAppSystemVariables::setCoords, value, true);
}

bool ktGetCURSORSIZE(short, const PvSysvarLink *, void *value)
{
    return accAppGet(&KtDbAppSystemVariables::cursorsize, value);
}

bool ktSetCURSORSIZE(short, const PvSysvarLink *, void *value)
{
    // The cursor is touched just when the new size was accepted. Without active graphics the size
    // is still set and the answer is true.
    if (!accAppSet(&KtDbAppSystemVariables::setCursorsize, value, true))
        return false;
    if (TavoGraphics *graphics = GetActiveGraphics())
        graphics->invalidateCursor();
    return true;
}

bool ktGetDELOBJ(short, const PvSysvarLink *, void *value)
{
    return accAppGet(&KtDbAppSystemVariables::delobj, value);
}

bool ktSetDELOBJ(short, const PvSysvarLink *, void *value)
{
    KtDbAppSystemVariables *vars = pvSysvarAppVariables();
    short v = 0;
    if (!vars || !accShortIn(value, v))
        return false;
    // This does not go through accAppSet because the setter is given a number that is already
    // reduced to 0 or 1: 3 and -1 both arrive as 1.
    return vars->setDelUsedObj(v != 0 ? 1 : 0, true) == Tavo::eOk;
}

bool ktGetDRAGMODE(short, const PvSysvarLink *, void *value)
{
    return accAppGet(&KtDbAppSystemVariables::dragmode, value);
}

bool ktSetDRAGMODE(short, const PvSysvarLink *, void *value)
{
    return accAppSet(&KtDbAppSystemVariables::setDragmode, value, true);
}

bool ktGetHPASSOC(short, const PvSysvarLink *, void *value)
{
    return accAppGet(&KtDbAppSystemVariables::hpassoc, value);
}

bool ktSetHPASSOC(short, const PvSysvarLink *, void *value)
{
    // The one call of accAppSet that passes false for undoable; keep that in mind when copying a
    // neighbouring setter.
    return accAppSet(&KtDbAppSystemVariables::setHpassoc, value, false);
}

bool ktGetOSMODE(short, const PvSysvarLink *, void *value)
{
    return accAppGet(&KtDbAppSystemVariables::osmode, value);
}

bool ktSetOSMODE(short, const PvSysvarLink *, void *value)
{
    if (!accAppSet(&KtDbAppSystemVariables::setOsmode, value, true))
        return false;
    // Runs after the new mode has been set, so that the interaction does not take up the old one.
    // No active interaction is no failure.
    if (TavoUserInteraction *interaction = ktedGetActiveUserInteraction())
        interaction->restoreOSnapMode();
    return true;
}

bool ktGetPICKSTYLE(short, const PvSysvarLink *, void *value)
{
    return accAppGet(&KtDbAppSystemVariables::pickstyle, value);
}

bool ktSetPICKSTYLE(short, const PvSysvarLink *, void *value)
{
    return accAppSet(&KtDbAppSystemVariables::setPickstyle, value, true);
}

// --- the user preferences

bool ktGetAUTOSNAP(short, const PvSysvarLink *, void *value)
{
    // The preferences come as a reference and not as a pointer, so a null value is the one failure
    // to test for.
    if (!value)
        return false;
    *static_cast<short *>(value) = tavoGetUserPreference().AUTOSNAP;
    return true;
}

bool ktSetAUTOSNAP(short, const PvSysvarLink *, void *value)
{
    short v = 0;
    if (!accShortIn(value, v))
        return false;
    // Polar tracking (bit 8) and ORTHOMODE exclude each other: when the drawing keeps
    // ORTHOMODE on, polar tracking stays as it was too.
    if (v & 8) {
        KtDbDatabase *db = pvSysvarWorkingDatabase();
        // ORTHOMODE is switched off just when it is on. A value of 63 contains bit 8 and gets
        // here, while 55 does not and leaves ORTHOMODE alone. Without a database there is nothing
        // to switch off and the preference is still written.
        if (db && db->orthomode() && db->setOrthomode(false) != Tavo::eOk)
            return false;
    }
    // Comes last on purpose of the order above: had it been written first, a refused ORTHOMODE
    // change would leave both modes on.
    tavoGetUserPreference().AUTOSNAP = v;
    return true;
}

bool ktGetEXPERT(short, const PvSysvarLink *, void *value)
{
    if (!value)
        return false;
    *static_cast<short *>(value) = tavoGetUserPreference().EXPERT;
    return true;
}

bool ktSetEXPERT(short, const PvSysvarLink *, void *value)
{
    short v = 0;
    if (!accShortIn(value, v))
        return false;
    tavoGetUserPreference().EXPERT = v;
    return true;
}

bool ktGetPOLARADDANG(short, const PvSysvarLink *, void *value)
{
    return accTextGet(tavoGetUserPreference().POLARADDANG, kAccPolarAddAngSize, value);
}

bool ktSetPOLARADDANG(short, const PvSysvarLink *, void *value)
{
    // The array in the preferences is treated like a row's text store: up to 249 characters are
    // taken, a longer list of angles is refused and the former one stays.
    return accTextSet(tavoGetUserPreference().POLARADDANG, kAccPolarAddAngSize, value);
}

bool ktGetPOLARANG(short, const PvSysvarLink *, void *value)
{
    if (!value)
        return false;
    *static_cast<double *>(value) = tavoGetUserPreference().POLARANG;
    return true;
}

bool ktSetPOLARANG(short, const PvSysvarLink *, void *value)
{
    if (!value)
        return false;
    tavoGetUserPreference().POLARANG = *static_cast<const double *>(value);
    return true;
}

// --- the active document

bool ktGetAREA(short, const PvSysvarLink *, void *value)
{
    return accDocGet<double, double>(&TavoDocData::_area, value);
}

bool ktGetCIRCLERAD(short, const PvSysvarLink *, void *value)
{
    return accDocGet<double, double>(&TavoDocData::_circleRad, value);
}

bool ktSetCIRCLERAD(short, const PvSysvarLink *, void *value)
{
    return accDocSet(&TavoDocData::_circleRad, value);
}

bool ktGetCMDECHO(short, const PvSysvarLink *, void *value)
{
    // The echo flag lives in the document's context and not in its data, so accDocGet cannot reach
    // it.
    const TavoDocContext *context = GetTavoAppCtxActiveDocContext();
    if (!context || !value)
        return false;
    *static_cast<short *>(value) = context->cmdEcho() ? 1 : 0;
    return true;
}

bool ktSetCMDECHO(short, const PvSysvarLink *, void *value)
{
    TavoDocContext *context = GetTavoAppCtxActiveDocContext();
    short v = 0;
    if (!context || !accShortIn(value, v))
        return false;
    context->setCmdEcho(v != 0);
    return true;
}

bool ktGetDBMOD(short, const PvSysvarLink *, void *value)
{
    // The 32-bit field is narrowed to 16 bits, so flags above bit 15 do not reach the caller.
    return accDocGet<std::int32_t, short>(&TavoDocData::_dbmod, value);
}

bool ktGetINSNAME(short, const PvSysvarLink *, void *value)
{
    const TavoLastInput *last = accLastInput();
    if (!last || !value)
        return false;
    auto *buffer = static_cast<wchar_t *>(value);
    // A document in which no name has been set yet is a normal state: it gives an empty text and
    // true. accTextGet would answer false for the null pointer.
    if (!last->insName) {
        buffer[0] = L'\0';
        return true;
    }
    // The real length of the name's memory is not known here, so the buffer size serves as the
    // capacity: 2048 characters is the longest name given out.
    return accTextGet(last->insName, kAccTextBufferSize, value);
}

bool ktSetINSNAME(short, const PvSysvarLink *, void *value)
{
    TavoDocData *data = GetTavoAppCtxActiveDocData();
    if (!data || !value)
        return false;
    // The name goes through the document data's own setter and is not assigned to the insName
    // pointer directly; whether it was taken is that setter's answer.
    return data->setInsName(static_cast<const wchar_t *>(value));
}

bool ktGetISLASTCMDPT(short, const PvSysvarLink *, void *value)
{
    const TavoLastInput *last = accLastInput();
    if (!last || !value)
        return false;
    *static_cast<short *>(value) = last->isLastCmdPt ? 1 : 0;
    return true;
}

bool ktSetISLASTCMDPT(short, const PvSysvarLink *, void *value)
{
    TavoLastInput *last = accLastInput();
    short v = 0;
    if (!last || !accShortIn(value, v))
        return false;
    // Kept as exactly 0 or 1, whatever number was written: 5 is stored as 1.
    last->isLastCmdPt = v != 0 ? 1 : 0;
    return true;
}

bool ktGetLASTANGLE(short, const PvSysvarLink *, void *value)
{
    const TavoLastInput *last = accLastInput();
    if (!last || !value)
        return false;
    *static_cast<double *>(value) = last->lastAngle;
    return true;
}

bool ktGetOFFSETDIST(short, const PvSysvarLink *, void *value)
{
    // This distance belongs to the active document. The overload at the end of the file that takes
    // just a value works on a separate variable, so a distance set through one does not show in
    // the other.
    return accDocGet<double, double>(&TavoDocData::_offsetDist, value);
}

bool ktSetOFFSETDIST(short, const PvSysvarLink *, void *value)
{
    return accDocSet(&TavoDocData::_offsetDist, value);
}

bool ktGetPERIMETER(short, const PvSysvarLink *, void *value)
{
    return accDocGet<double, double>(&TavoDocData::_perimeter, value);
}

bool ktGetPOLYSIDES(short, const PvSysvarLink *, void *value)
{
    return accDocGet<short, short>(&TavoDocData::_polySides, value);
}

bool ktSetPOLYSIDES(short, const PvSysvarLink *, void *value)
{
    return accDocSet(&TavoDocData::_polySides, value);
}

bool ktGetSHPNAME(short, const PvSysvarLink *, void *value)
{
    const TavoDocData *data = GetTavoAppCtxActiveDocData();
    // A missing shape name is a failure here, unlike INSNAME, which gives an empty text in that
    // state.
    if (!data || !value || !data->shapeName())
        return false;
    return accTextGet(data->shapeName(), kAccTextBufferSize, value);
}

bool ktSetSHPNAME(short, const PvSysvarLink *, void *value)
{
    TavoDocData *data = GetTavoAppCtxActiveDocData();
    const auto *name = static_cast<const wchar_t *>(value);
    // An empty name is refused, so the shape name cannot be cleared through this setter.
    if (!data || !name || !name[0])
        return false;
    // The comparison ignores case. Writing "BOX" over "box" answers true and leaves the old
    // spelling.
    if (data->shapeName() && Tg_stricmp(data->shapeName(), name) == 0)
        return true;
    return data->setShapeName(name);
}

bool ktGetTSPACEFAC(short, const PvSysvarLink *, void *value)
{
    return accDocGet<double, double>(&TavoDocData::_tspaceFac, value);
}

bool ktSetTSPACEFAC(short, const PvSysvarLink *, void *value)
{
    // Tests for exactly zero of either sign, without a tolerance, so 1e-12 passes. A null value
    // skips this test and is refused by accDocSet.
    if (value && std::fpclassify(*static_cast<const double *>(value)) == FP_ZERO)
        return false;
    return accDocSet(&TavoDocData::_tspaceFac, value);
}

bool ktGetTSPACETYPE(short, const PvSysvarLink *, void *value)
{
    return accDocGet<short, short>(&TavoDocData::_tspaceType, value);
}

bool ktSetTSPACETYPE(short, const PvSysvarLink *, void *value)
{
    // Zero is the one number refused here; null is again left to accDocSet.
    if (value && *static_cast<const short *>(value) == 0)
        return false;
    return accDocSet(&TavoDocData::_tspaceType, value);
}

// --- the working database

bool ktGetANGBASE(short, const PvSysvarLink *, void *value)
{
    const KtDbDatabase *db = pvSysvarWorkingDatabase();
    if (!db || !value)
        return false;
    *static_cast<double *>(value) = db->angbase();
    return true;
}

bool ktSetANGBASE(short, const PvSysvarLink *, void *value)
{
    KtDbDatabase *db = pvSysvarWorkingDatabase();
    if (!db || !value)
        return false;
    return db->setAngbase(*static_cast<const double *>(value)) == Tavo::eOk;
}

bool ktGetDIMADEC(short, const PvSysvarLink *, void *value)
{
    const KtDbDatabase *db = pvSysvarWorkingDatabase();
    if (!db || !value)
        return false;
    *static_cast<short *>(value) = static_cast<short>(db->dimadec());
    return true;
}

bool ktSetDIMADEC(short, const PvSysvarLink *, void *value)
{
    KtDbDatabase *db = pvSysvarWorkingDatabase();
    short v = 0;
    if (!db || !accShortIn(value, v))
        return false;
    // No range is checked on this side. The database decides, and a status other than eOk becomes
    // false.
    return db->setDimadec(v) == Tavo::eOk;
}

bool ktGetLWDISPLAY(short, const PvSysvarLink *, void *value)
{
    const KtDbDatabase *db = pvSysvarWorkingDatabase();
    if (!db || !value)
        return false;
    *static_cast<short *>(value) = db->lineWeightDisplay() ? 1 : 0;
    return true;
}

bool ktSetLWDISPLAY(short, const PvSysvarLink *, void *value)
{
    KtDbDatabase *db = pvSysvarWorkingDatabase();
    short v = 0;
    if (!db || !accShortIn(value, v))
        return false;
    const bool display = v != 0;
    // Compared as flags, so writing 2 while the display is on changes nothing and causes no
    // redraw.
    if (display == db->lineWeightDisplay())
        return true;
    if (db->setLineWeightDisplay(display) != Tavo::eOk)
        return false;
    // The view is invalidated after the database has taken the flag, so that the redraw finds the
    // new state. Missing graphics do not turn the result into a failure.
    if (TavoGraphics *graphics = GetActiveGraphics())
        graphics->invalidate(2, false, false);
    return true;
}

bool ktGetTEXTQLTY(short, const PvSysvarLink *, void *value)
{
    const KtDbHeaderVar *header = pvSysvarHeaderOf(pvSysvarWorkingDatabase());
    // Without a database or a value nothing is written, yet the answer is true. A caller should
    // give its variable a starting value before the call.
    if (header && value)
        *static_cast<short *>(value) = header->textQuality();
    return true;
}

bool ktSetTEXTQLTY(short, const PvSysvarLink *, void *value)
{
    KtDbHeaderVar *header = pvSysvarHeaderOf(pvSysvarWorkingDatabase());
    short v = 0;
    // The status is dropped on purpose of the answer below, which is true in either case; to learn
    // whether the quality changed, read it back.
    if (header && accShortIn(value, v))
        (void)header->_settextQuality(v);
    return true;
}

bool ktGetTILEMODE(short, const PvSysvarLink *, void *value)
{
    const KtDbDatabase *db = pvSysvarWorkingDatabase();
    if (!db || !value)
        return false;
    *static_cast<short *>(value) = db->tilemode() ? 1 : 0;
    return true;
}

bool ktSetTILEMODE(short, const PvSysvarLink *, void *value)
{
    KtDbDatabase *db = pvSysvarWorkingDatabase();
    short v = 0;
    if (!db || !accShortIn(value, v))
        return false;
    // A nonzero number selects the tiled mode, and the database's status decides the answer.
    return db->setTilemode(v != 0) == Tavo::eOk;
}

// --- not available on this platform

#define PV_ACC_NOT_AVAILABLE_GETTER(NAME)                                                          \
    bool ktGet##NAME(short, const PvSysvarLink *, void *)                                          \
    {                                                                                              \
        return false;                                                                              \
    }
// Builds on the getter macro, so a variable that takes no writes uses that one alone. The
// functions ignore their arguments: value is left untouched, and the caller has the false answer
// to go by.
#define PV_ACC_NOT_AVAILABLE(NAME)                                                                 \
    PV_ACC_NOT_AVAILABLE_GETTER(NAME)                                                              \
    bool ktSet##NAME(short, const PvSysvarLink *, void *)                                          \
    {                                                                                              \
        return false;                                                                              \
    }

// Each of these lines expands to complete function definitions, here ktGetDISTANCE, which is why
// no semicolon follows. The name must match the declaration letter for letter, as it is pasted
// into the function's name.
PV_ACC_NOT_AVAILABLE_GETTER(DISTANCE)
PV_ACC_NOT_AVAILABLE_GETTER(FRONTZ)
PV_ACC_NOT_AVAILABLE(HALOGAP)
PV_ACC_NOT_AVAILABLE(IMAGEHLT)
PV_ACC_NOT_AVAILABLE(INETLOCATION)
PV_ACC_NOT_AVAILABLE(INPUTHISTORYMODE)
PV_ACC_NOT_AVAILABLE(INSUNITSDEFSOURCE)
PV_ACC_NOT_AVAILABLE(INSUNITSDEFTARGET)
PV_ACC_NOT_AVAILABLE_GETTER(LASTPROMPT)
PV_ACC_NOT_AVAILABLE(LAYOUTREGENCTL)
PV_ACC_NOT_AVAILABLE_GETTER(LENSLENGTH)
PV_ACC_NOT_AVAILABLE_GETTER(LOCALE)
PV_ACC_NOT_AVAILABLE_GETTER(LOGFILENAME)
PV_ACC_NOT_AVAILABLE(LOGFILEPATH)
PV_ACC_NOT_AVAILABLE(OLEHIDE)
PV_ACC_NOT_AVAILABLE(PALETTEOPAQUE)
PV_ACC_NOT_AVAILABLE_GETTER(SCREENMODE)
PV_ACC_NOT_AVAILABLE(SHOWLAYERUSAGE)
PV_ACC_NOT_AVAILABLE(STARTUP)
PV_ACC_NOT_AVAILABLE_GETTER(SVNREVS)
PV_ACC_NOT_AVAILABLE(TABLETOOLBAR)
PV_ACC_NOT_AVAILABLE(TABMODE)
PV_ACC_NOT_AVAILABLE_GETTER(TEMPPREFIX)
PV_ACC_NOT_AVAILABLE(TRAYICONS)
PV_ACC_NOT_AVAILABLE(TRAYNOTIFY)
PV_ACC_NOT_AVAILABLE(TRAYTIMEOUT)
PV_ACC_NOT_AVAILABLE(UCSAXISANG)
PV_ACC_NOT_AVAILABLE_GETTER(UNDOMARKS)
PV_ACC_NOT_AVAILABLE(USERS1)
PV_ACC_NOT_AVAILABLE(USERS2)
PV_ACC_NOT_AVAILABLE(USERS3)
PV_ACC_NOT_AVAILABLE(USERS4)
PV_ACC_NOT_AVAILABLE(USERS5)
PV_ACC_NOT_AVAILABLE_GETTER(VERNUM)
PV_ACC_NOT_AVAILABLE(WMFBKGND)
PV_ACC_NOT_AVAILABLE(WMFFOREGND)

#undef PV_ACC_NOT_AVAILABLE
#undef PV_ACC_NOT_AVAILABLE_GETTER

// --- exported accessors that no row names

bool ktGetINSUNITS(short, const PvSysvarLink *, void *value)
{
    // This getter writes a 32-bit integer where the other whole-number getters write a short, so
    // value must have room for four bytes.
    if (!value)
        return false;
    // Millimetres: the unit the application inserts in when the drawing names none.
    *static_cast<std::int32_t *>(value) = 4;
    return true;
}

bool ktSetINSUNITS(short, const PvSysvarLink *, void *)
{
    // Refusing the write keeps the pair consistent, as the getter gives a constant and has no
    // store behind it.
    return false;
}

// An overload told apart by its parameters: it takes no row and answers with a status. Its value
// is the static of this file, which starts at 0 and does not depend on an open document.
Tavo::ErrorStatus ktGetOFFSETDIST(void *value)
{
    if (!value)
        return Tavo::eNullPtr;
    *static_cast<double *>(value) = s_accOffsetDist;
    return Tavo::eOk;
}

Tavo::ErrorStatus ktSetOFFSETDIST(void *value)
{
    if (!value)
        return Tavo::eNullPtr;
    // Stored as given, without a check of sign or range.
    s_accOffsetDist = *static_cast<const double *>(value);
    return Tavo::eOk;
}

bool ktSetSymbolTableRecordName(const KtDbObjectId &id, const wchar_t *name)
{
    if (!name)
        return false;
    // Starts as null so that the test after the open can rely on it, even if the open fails
    // without setting the pointer.
    KtDbObject *object = nullptr;
    try {
        // A record open for read cannot take a new name.
        if (ktdbOpenKtDbObject(object, id, KtDb::kForWrite, KtDbSymbolTableRecord::desc())
                    != Tavo::eOk
            || !object)
            return false;
    } catch (Tavo::ErrorStatus) {
        // The open closes an object of another class again, and throws when that fails.
        return false;
    }
    // The cast relies on the class descriptor passed to the open, which admits symbol table
    // records. The result is kept in a variable because the object must be closed before
    // returning, also after a refused name: left open for write, it would block later opens. The
    // object must not be used after the close.
    const bool renamed = static_cast<KtDbSymbolTableRecord *>(object)->setName(name) == Tavo::eOk;
    (void)object->close();
    // Tells whether the new name was taken; the status of the close does not enter into it.
    return renamed;
}
