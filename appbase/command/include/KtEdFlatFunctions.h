// The flat editor functions that the input layer and the interface layer call: the input
// requests of the function interface, prompts, raw reads, file search, help, commands and
// system variables by name.
#pragma once

#include "PvAppBaseExport.h"

#include <cstdarg>
#include <cstdint>
#include <functional>

struct resbuf;

/// Sets the controls and the keyword list of the next request of the active document.
PVAPPBASE_EXPORT int ktedInitGet(int controls, const wchar_t *keywords);
/// Asks for a 32-bit integer after prompt (null: none).
PVAPPBASE_EXPORT int ktedGetInt(const wchar_t *prompt, int *result);
/// Asks for a real.
PVAPPBASE_EXPORT int ktedGetReal(const wchar_t *prompt, double *result);
/// Asks for a point (three doubles), measured from base when base is not null.
PVAPPBASE_EXPORT int ktedGetPoint(const double *base, const wchar_t *prompt, double *result);
/// Asks for an angle in radians from base (or null).
PVAPPBASE_EXPORT int ktedGetAngle(const double *base, const wchar_t *prompt, double *result);
/// Asks for a distance from base (or null).
PVAPPBASE_EXPORT int ktedGetDist(const double *base, const wchar_t *prompt, double *result);
/// Asks for the opposite corner of a window from base.
PVAPPBASE_EXPORT int ktedGetCorner(const double *base, const wchar_t *prompt, double *result);
/// Asks for an orientation angle, which ignores the angle base and direction.
PVAPPBASE_EXPORT int ktedGetOrient(const double *base, const wchar_t *prompt, double *result);
/// Asks for a keyword into result, which holds at least 512 characters.
PVAPPBASE_EXPORT int ktedGetKword(const wchar_t *prompt, wchar_t *result);
/// The keyword or text of the last reply into result, which holds 2049 characters.
PVAPPBASE_EXPORT int ktedGetInput(wchar_t *result);
/// Prints a prompt on the command line of the active document as ktedPrompt does; a null or empty
/// text prints nothing and answers RTNORM.
PVAPPBASE_EXPORT int ktedPromptImpl(const wchar_t *text);
/// Reads one raw input: its kind into type, its value into result.
PVAPPBASE_EXPORT int ktedGrRead(int track, int *type, resbuf *result);
/// The status a request hands to the function interface: RTNONE, RTNORM, RTKWORD and RTCAN
/// stay, a keyword index (0 to 4999) becomes RTKWORD, anything else RTERROR.
PVAPPBASE_EXPORT int ktedTranslateRTState(int status);
/// Whether typed text that starts with "(" or "!" is evaluated (TEXTEVAL is not 0).
PVAPPBASE_EXPORT bool ktedIsTextEval();
/// Whether the active document works through a script.
PVAPPBASE_EXPORT bool ktedScriptRunning();
/// The full path of name along the application's search path into result, which holds 260
/// characters with the terminator: RTNORM; RTERROR with result empty when the file is not found
/// or its path does not fit.
extern "C" PVAPPBASE_EXPORT int ktedFindFile(const wchar_t *name, wchar_t *result);
/// Shows nothing on this platform: RTNORM.
extern "C" PVAPPBASE_EXPORT int ktedHelp(const wchar_t *topic, int command);
/// Runs a command from pairs of a type and a value, ended by the type 0 or 5000.
PVAPPBASE_EXPORT int ktedCommand(int type, ...);
/// Reads the system variable name into value: RTNORM, or RTERROR with value untouched.
PVAPPBASE_EXPORT int ktedGetVar(const wchar_t *name, resbuf *value);
/// Writes value to the system variable name: RTNORM, or RTERROR.
PVAPPBASE_EXPORT int ktedSetVar(const wchar_t *name, const resbuf *value);
/// Whether the last input of the active document was a cancel; false without document.
PVAPPBASE_EXPORT bool ktedWasCanceled();
/// Whether the last input of the active document was a null input (nothing typed); false
/// without document.
PVAPPBASE_EXPORT bool ktedWasNullInput();

// Selection functions of the function interface.

/// Non-zero while a drag sequence runs; selection calls are then refused.
PVAPPBASE_EXPORT int ktedIsDragging();
/// Selects by mode string (null: none), the two point arguments of the mode (raw: three
/// doubles for points, resbuf lists for point lists and texts), filter (null: none) and the
/// initial exclusion flags, and names the result as a new selection set in name. RTNORM;
/// RTNONE after a null input; RTREJ for a null name; else the failure of the selection.
PVAPPBASE_EXPORT int ktedSSGetImpl(const wchar_t *mode, const void *firstPoint,
                                   const void *secondPoint, const resbuf *filter, long long name[2],
                                   int initialExclusion);
/// The filter list of a selection call in the form the filter code reads, in *converted (the
/// caller frees it with ktutRelRb): RTNORM, or RTERROR with *converted null.
PVAPPBASE_EXPORT int convertDxfResbufToResType(const resbuf *filter, resbuf **converted);
/// The DXF groups of the entity named by entityName as a new chain the caller frees, or null.
PVAPPBASE_EXPORT resbuf *ktdbEntGet(const long long *entityName);

/// Until the function interface works the document itself, each function above that asks,
/// reads or runs something answers through its hook here when one is set, and otherwise
/// RTERROR (ktedScriptRunning false) without touching its outputs. Tests set the hooks they
/// need and clear them again.
struct PVAPPBASE_EXPORT KtEdFlatFunctionHooks
{
    std::function<int(int, const wchar_t *)> initGet;
    std::function<int(const wchar_t *, int *)> getInt;
    std::function<int(const wchar_t *, double *)> getReal;
    std::function<int(const double *, const wchar_t *, double *)> getPoint;
    std::function<int(const double *, const wchar_t *, double *)> getAngle;
    std::function<int(const double *, const wchar_t *, double *)> getDist;
    std::function<int(const double *, const wchar_t *, double *)> getCorner;
    std::function<int(const double *, const wchar_t *, double *)> getOrient;
    std::function<int(const wchar_t *, wchar_t *)> getKword;
    std::function<int(wchar_t *)> getInput;
    std::function<int(const wchar_t *)> promptImpl;
    std::function<int(int, int *, resbuf *)> grRead;
    std::function<bool()> scriptRunning;
    /// The first type and the rest of the pairs.
    std::function<int(int, va_list)> command;
    std::function<int(const wchar_t *, resbuf *)> getVar;
    std::function<int(const wchar_t *, const resbuf *)> setVar;
    /// The selection functions answer through their hooks when set; without one,
    /// ktedIsDragging reads the drag flag, ktedSSGetImpl selects, convertDxfResbufToResType
    /// copies the list and ktdbEntGet answers null.
    std::function<int()> isDragging;
    std::function<int(const wchar_t *, const void *, const void *, const resbuf *, long long *,
                      int)>
            ssGet;
    std::function<int(const resbuf *, resbuf **)> convertFilter;
    std::function<resbuf *(const long long *)> entGet;
};

/// The one set of hooks of the process.
PVAPPBASE_EXPORT KtEdFlatFunctionHooks &ktedFlatFunctionHooks();

// Named selection sets of the function interface: obtaining one and reading its members.
/// ktedSSGetImpl without an initial exclusion.
PVAPPBASE_EXPORT int ktedSSGet(const wchar_t *mode, const void *firstPoint, const void *secondPoint,
                               const resbuf *filter, long long name[2]);
/// Writes the member count of the named set into length (0 first): RTNORMAL, or RTFAILED for
/// a null or unknown set or a null length.
PVAPPBASE_EXPORT int ktedSSLength(const long long *set, std::int32_t *length);
/// Writes the entity name of the main entity of member index of the named set into name:
/// RTNORMAL, or RTFAILED for an unknown set, an index outside it or a null name.
PVAPPBASE_EXPORT int ktedSSName(const long long *set, std::int32_t index, long long name[2]);
/// Deletes the named set: RTNORMAL, also when there was none; RTFAILED for a null name.
PVAPPBASE_EXPORT int ktedSSFree(const long long *set);

// Environment, files and plug-in modules; the application object and its windows; display colours.
#include "PvWin32Types.h"

class CTavoApp;
class CTavoDwgView;
class ITavoAppInterface;
class KtCmColor;
class KtString;

/// The places the unsized forms ktedGetEnv and ktedFindFile write at most, the terminator
/// included.
constexpr int kKtEdEnvBufferSize = 260;

/// Reads the setting name into value, which holds size characters with the terminator. The
/// names "MORVA", "MORVASEARCHPATH" and "ACAD" give the support search path, "MORVAHELPPATH" and
/// "MORVAHELP" the help file, "LOGFILENAME" and "MORVALOGFILE" nothing; any other name is read
/// from the registry-backed variables (integers as decimal text), else from the process
/// environment. RTNORM; RTERROR with value empty for a null name or buffer, a size below 1, a
/// name found nowhere, or a value that does not fit.
extern "C" PVAPPBASE_EXPORT int ktedGetEnvB(const wchar_t *name, wchar_t *value, int size);
/// ktedGetEnvB with kKtEdEnvBufferSize places.
extern "C" PVAPPBASE_EXPORT int ktedGetEnv(const wchar_t *name, wchar_t *value);
/// Writes the setting name (a null value counts as empty): the search path, the help file (cut
/// to 259 characters) or nothing for the special names, else the registry-backed variable of
/// that name (RTERROR when it refuses the value), else the process environment. RTNORM, or
/// RTERROR for a null name.
extern "C" PVAPPBASE_EXPORT int ktedSetEnv(const wchar_t *name, const wchar_t *value);
/// The full path of name along the application's search path into result, which holds size
/// characters with the terminator: RTNORM; RTERROR with result empty when it is not found, does
/// not fit, or an argument is missing.
extern "C" PVAPPBASE_EXPORT int ktedFindFileB(const wchar_t *name, wchar_t *result, int size);
/// The file dialog with title, default name and extension; option bits as the function
/// interface defines them. A chosen file is a string element in result, a request to type the
/// name a 16-bit integer element 1: RTNORM. Anything else, or a null result, RTERROR.
extern "C" PVAPPBASE_EXPORT int ktedGetFileD(const wchar_t *title, const wchar_t *defaultName,
                                             const wchar_t *extension, int options, resbuf *result);
/// The dialog for several names: *names receives a new list of string elements, one per chosen
/// name (the caller frees it with ktutRelRb), and RTNORM; a request to type the name gives RTNORM
/// with no list. RTERROR otherwise, or for a null names.
extern "C" PVAPPBASE_EXPORT int
ktedGetFileNavDialog(const wchar_t *title, const wchar_t *defaultName, const wchar_t *extension,
                     const wchar_t *dialogName, int options, resbuf **names);
/// Loads the plug-in module name (".krx" is added when it has no extension). A name with a
/// folder that is absolute is loaded from there; any other is looked for only in the program's
/// plug-in folders, never in the working folder or a drawing's folder. RTREJ while a drag runs;
/// RTERROR for a null name, a name with ".exe" after its first character, a module not found or
/// one that does not load; RTNORM when it loaded.
extern "C" PVAPPBASE_EXPORT int ktedKrxLoad(const wchar_t *name);
/// Unloads the plug-in module name (".krx" added as for loading): RTNORM, RTERROR, or RTREJ
/// while a drag runs.
extern "C" PVAPPBASE_EXPORT int ktedKrxUnload(const wchar_t *name);
/// The names of the loaded modules in lower case, one string element each, as a new list the
/// caller frees; null when nothing is loaded.
extern "C" PVAPPBASE_EXPORT resbuf *ktedKrxLoaded();
/// Shows text (null: nothing) in the host's message box with OK: RTNORM.
extern "C" PVAPPBASE_EXPORT int ktedAlert(const wchar_t *text);
/// Snaps point (three doubles) with the object-snap modes of the mode string in the active
/// view into result: RTNORM, or RTERROR when nothing was snapped or there is no snap engine.
/// The engine's modes and interrupter are as before afterwards.
extern "C" PVAPPBASE_EXPORT int ktedOsnap(const double *point, const wchar_t *modes,
                                          double *result);
/// The file name of the plug-in module whose function runs now, or null.
extern "C" PVAPPBASE_EXPORT const wchar_t *ktedGetAppName();

/// The object-snap bits of a mode string: names separated by commas, case ignored ("END",
/// "MID", ...); unknown names add nothing, a null or empty string gives 0.
PVAPPBASE_EXPORT unsigned getOSnapModeFromStr(const wchar_t *modes);
/// The text with its DIESEL expressions evaluated into result; whether that succeeded.
PVAPPBASE_EXPORT bool ktedEvaluateDiesel(const wchar_t *expression, KtString &result);
/// The layer-filter switches of the active document's data; false, and nothing set, without it.
PVAPPBASE_EXPORT bool ktedGetInvertLayerFilterFlag();
PVAPPBASE_EXPORT void ktedSetInvertLayerFilterFlag(bool invert);
PVAPPBASE_EXPORT void ktedSetUseCurrentFilterFlag(bool useCurrent);
/// Shows nothing on this platform: false.
PVAPPBASE_EXPORT bool ktedLinetypeDialog(const wchar_t *current, bool allowByLayerByBlock,
                                         wchar_t *chosen);
/// False on this platform.
PVAPPBASE_EXPORT bool tavoTestFocusWndHwnd(HWND window);
/// 1 on this platform.
PVAPPBASE_EXPORT int ktreEntityToFaces(void *entity, void *faces);

/// The application object handed over by the shell, or null.
PVAPPBASE_EXPORT CTavoApp *GetTavoAppInternal();
/// Hands over the application object; not owned. While one is kept, another is ignored; null
/// gives the kept one back (the shell's shut-down).
PVAPPBASE_EXPORT void SetTavoAppInternal(CTavoApp *app);
/// The interface the application object reports, or null.
PVAPPBASE_EXPORT ITavoAppInterface *GetTavoAppInterface();
/// The application object's interface part, or null.
PVAPPBASE_EXPORT ITavoAppInterface *GetTavoApplication();
/// The application's document count; 0 without application.
PVAPPBASE_EXPORT int ktedTavoAppDocumentCount();
/// The main frame's window handle, or null.
PVAPPBASE_EXPORT HWND tavoGetMainFrameHandle();
PVAPPBASE_EXPORT HWND hqsw_tavoMainWnd();
/// Null: there are no MDI child frames on this platform.
PVAPPBASE_EXPORT HWND tavoGetActiveMDIFrameHandle();
PVAPPBASE_EXPORT void *tavoGetActiveMDIFramePtr();
/// The application's current drawing view, or null.
PVAPPBASE_EXPORT CTavoDwgView *ktedGetTavoDwgView();
/// The module handle of the main string module "MORVARes.dll", or null.
PVAPPBASE_EXPORT HINSTANCE ktedGetTavoResourceInstance();
/// Do nothing on this platform.
PVAPPBASE_EXPORT void tavoSaveCurrentUIStatus();
PVAPPBASE_EXPORT void tavoUpdateCurrentUIStatus(bool update);
/// 1: every name is accepted.
PVAPPBASE_EXPORT int isValidSymbolName(const wchar_t *name, int flags);
/// Posts to the main frame: for kind 1 the command message 273 with the close-drawing command
/// 10734 and lParam, for any other kind message with both parameters. The main frame's handle;
/// null, with nothing posted, without a main frame.
PVAPPBASE_EXPORT HWND tavoPostMessageToWnd(int kind, unsigned int message, std::uintptr_t wParam,
                                           std::intptr_t lParam);
/// Cuts text in place at the first comment character (none: nothing cut), then its trailing white
/// space; the length left. 0 for a null text.
PVAPPBASE_EXPORT int commstrip(wchar_t *text, wchar_t comment);
/// True without active document or while no transparent command runs inside another.
PVAPPBASE_EXPORT bool noTransparentRegen();
/// The pixels a lineweight (hundredths of a millimetre) is drawn with: 1 to 23.
PVAPPBASE_EXPORT int convertLWtoPixel(int lineweight);
/// The colour dialog for the colour index in index (0 to 256), with by-layer and by-block offered
/// when allowed: true with the chosen index stored, false when refused or not accepted.
PVAPPBASE_EXPORT bool ktedSetColorDialog(int &index, bool allowByLayerByBlock, int layerColor);
/// The same for a full colour and the dialog's tab set.
PVAPPBASE_EXPORT bool ktedSetColorDialogTrueColor(KtCmColor &color, bool allowByLayerByBlock,
                                                  const KtCmColor &layerColor, int tabs);
class CpvColor;
/// The dialog the two colour functions show: initial colour, a second colour, the layer colour,
/// option bits, the result and the tab set; whether the user accepted. Null (the default) shows
/// the colour library's dialog; tests put their own in place.
using KtEdColorDialog = std::function<bool(const CpvColor &, const CpvColor &, const CpvColor &,
                                           int, CpvColor *, int)>;
PVAPPBASE_EXPORT KtEdColorDialog &ktedColorDialogHook();
/// The name of a drawing-units value 0 to 20 ("Unitless" ... "Parsecs"), or null.
PVAPPBASE_EXPORT const wchar_t *ktedGetUnitsValueString(int units);

/// Display colours, packed 0x00BBGGRR. The largest channel, less 20 when it is 20 or more.
PVAPPBASE_EXPORT int getMaxOfRgb(COLORREF colour);
/// Whether no channel of the background exceeds 180.
PVAPPBASE_EXPORT bool IsDarkBg(COLORREF background);
/// 0 for black; 1 when red reaches the adjusted maximum, else how many of green and blue do.
PVAPPBASE_EXPORT int getHueBgColor(COLORREF background);
/// The display colour of index 0 to 255 that stays visible on background, for its hue class and
/// darkness; 0 for any other index.
PVAPPBASE_EXPORT COLORREF getColorViaInput(COLORREF background, int index, int hue, bool dark);
/// getColorViaInput for background; 0 without device context.
PVAPPBASE_EXPORT COLORREF getColorOfVga(int index, COLORREF background, HDC dc);
/// The colour of index on the colour wheel.
PVAPPBASE_EXPORT COLORREF getRGBFromHsv(int index, COLORREF background);
/// The wheel colour of an index 10 to 249.
PVAPPBASE_EXPORT COLORREF getHighLvColor(int index, COLORREF background);
/// The grey of an index 250 to 255.
PVAPPBASE_EXPORT COLORREF getRestOfColor(int index, COLORREF background);
/// 256.
PVAPPBASE_EXPORT int getHdcColorSize(HDC dc);
/// 0 on this platform.
PVAPPBASE_EXPORT int ktedGetRGB(int index);
