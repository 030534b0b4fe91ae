// The application services the extended commands reach through one narrow surface: whether a
// drawing is open, whether a command runs transparently, text and number checks, angles,
// committing entities and a few application handles.
#pragma once

#include "KtDbObjectId.h"
#include "KtEdJig.h"
#include "KtGePoint3d.h"
#include "PvBiCmdsExApi.h"
#include "PvWin32Types.h"
#include "TavoErrorStatus.h"

#include "UdEdJig.h"

class CDocSelectionSetManager;
class IOrelDocInternal;
class ITavoBuildInCommandContext;
class KtApDocument;
class KtDbCurve;
class KtDbDatabase;
class KtDbEntity;
class OrelDocManager;
class OrelString;
class UdEdSelectionSet;

// The services a function asks (input and output, system variables, the document) are those
// of the command context it is given; without one, the process-wide ones.

// The checks a command makes before it does anything.

/// Whether a drawing is open. When the application and its services exist but no drawing is
/// open, says so on the command line (message 10580) and answers false.
PVBICMDSEX_API_CXX bool isWindowOpen(ITavoBuildInCommandContext *context = nullptr);
/// Whether the command may go on: false, after message 10581, when it has been started inside
/// another command that runs transparently.
PVBICMDSEX_API_CXX bool isTransparent(ITavoBuildInCommandContext *context = nullptr);

// Texts, numbers and angles.

/// Whether text is a plain decimal number: digits, at most one point, a leading minus sign when
/// allowNegative, and at least one digit; trim first drops the blanks. result (when given) is
/// set to 0.0 first and to the number when the text passes.
PVBICMDSEX_API_CXX bool ud_strIsValidReal(const wchar_t *text, bool allowNegative, bool trim,
                                          double *result);
/// The direction from from to to in the XY plane, in [0, 2 pi); 0 for points that coincide.
PVBICMDSEX_API_CXX double OrelAngle(const KtGePoint3d &from, const KtGePoint3d &to);
/// Searches name along the support path. On RTNORM copies at most size - 1 characters of the
/// found path into result and ends it there; otherwise result is not written. The search's
/// code.
PVBICMDSEX_API_CXX int OrelFindFile(const wchar_t *name, wchar_t *result, int size);
/// RTNORM when text matches the wildcard pattern, else RTERROR (also for a null argument).
PVBICMDSEX_API_CXX int OrelStringMatch(const wchar_t *text, const wchar_t *pattern);
/// result = base moved by distance along angle in the XY plane, z of base.
PVBICMDSEX_API_CXX void OrelPolar(const KtGePoint3d &base, double angle, double distance,
                                  KtGePoint3d &result);
/// The angle text read in unitMode (ktdbAngToF).
PVBICMDSEX_API_CXX int OrelAngleToFloat(const wchar_t *text, int unitMode, double *result);
/// 0; the buffer is not written.
PVBICMDSEX_API_CXX int UdColor2String(short colour, wchar_t *buffer);
/// 1 when the texts are equal ignoring case, else 0 (also for a null text).
PVBICMDSEX_API_CXX int strisameW(const wchar_t *first, const wchar_t *second);
/// true for every name.
PVBICMDSEX_API_CXX bool IsValidname(const wchar_t *name);
/// The jig's input controls as the application's drag controls.
PVBICMDSEX_API_CXX KtEdJig::UserInputControls
convertUdEdJigToKt(UdEdJig::UserInputControls controls);

// Entities.

/// UdDbUtil::lwPlineFrom2DPline with the free rules: the vertices of a resident source are
/// opened by id, and bulges within 1e-6 of 0 count as none.
PVBICMDSEX_API_CXX Tavo::ErrorStatus lwPlineFrom2DPline(KtDbCurve *&target, KtDbCurve *&source,
                                                        bool allowVertexXData);
/// UdDbUtil::udCommitToDB.
PVBICMDSEX_API_CXX KtDbObjectId udCommitToDB(KtDbEntity *&entity, KtDbDatabase *db,
                                             const KtDbObjectId &ownerId,
                                             ITavoBuildInCommandContext *context = nullptr);
/// UdDbUtil::udCommitToDB with no owner: the block follows CVPORT and TILEMODE.
PVBICMDSEX_API_CXX KtDbObjectId udCommitToDB(KtDbEntity *&entity, KtDbDatabase *db,
                                             ITavoBuildInCommandContext *context = nullptr);

// Documents and selection sets.

/// The manager's current document; null without a manager.
PVBICMDSEX_API_CXX KtApDocument *getCurrentDocument(OrelDocManager *manager);
/// The application's one selection-set manager, whatever the document.
PVBICMDSEX_API_CXX CDocSelectionSetManager *getDocSelectionSetManager(KtApDocument *document);
/// Appends the two ids to the set; eInvalidInput without a set.
PVBICMDSEX_API_CXX Tavo::ErrorStatus append(UdEdSelectionSet *set, const KtDbObjectId &mainId,
                                            const KtDbObjectId &subId);
/// Marks the current document modified with flags (cut to 16 bits) through its undo
/// controller; nothing without one. document is not used.
PVBICMDSEX_API_CXX void setDBModified(IOrelDocInternal *document, unsigned int flags);

// Output and stand-ins.

/// Shows the text screen (nothing on this platform); RTNORM.
PVBICMDSEX_API_CXX int OrelSetTextScreen();
/// Prints text on the command line as it is, never as a format.
PVBICMDSEX_API_CXX void udPrintError(const OrelString &text,
                                     ITavoBuildInCommandContext *context = nullptr);

/// The value a command reports as its result; nothing reads it.
enum SuccessfulResult : int {};

/// Does nothing.
PVBICMDSEX_API_CXX void setSuccessfulResult(SuccessfulResult result);
/// Null.
PVBICMDSEX_API_CXX void *createObject();
/// These do nothing and answer 0.
PVBICMDSEX_API_CXX int OrelSetProgressPercent(int percent);
PVBICMDSEX_API_CXX int OrelProgressStart(const wchar_t *caption);
PVBICMDSEX_API_CXX int OrelProgressStop(bool done);
/// Does nothing.
PVBICMDSEX_API_CXX void pv_setlocale();

/// Application handles and states shared by the commands; static members only.
class PVBICMDSEX_API_CXX OrelSharedGlobals
{
public:
    OrelSharedGlobals() = delete;

    /// Whether a function call through the fiber data exchange is running.
    static bool Get_Inside3rdPartyFunc();
    /// true for every rectangle.
    static bool IsRectInScreen(const RECT *rect);
    /// The handle of the main string module.
    static HINSTANCE GetOrelResourceInstance(bool unused);
    /// Does nothing.
    static void CallCmdMessage(const wchar_t *text);
    /// The native handle of the main window.
    static HWND GetMainWindowHandle();
};
