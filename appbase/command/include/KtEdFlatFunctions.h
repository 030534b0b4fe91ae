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
/// Reads one raw input (pointer moves too when track is not 0): its code into type (3 a pick,
/// 5 a tracked point, 2 a key, -1 else) and its value into result. RTNORMAL, RTCANCEL after a
/// cancel (type -5002), 27 when the read was interrupted, RTFAILED without active document (type
/// untouched in both).
extern "C" PVAPPBASE_EXPORT int ktedGrRead(int track, int *type, resbuf *result);
/// The status a request hands to the function interface: RTNONE, RTNORM, RTKWORD and RTCAN
/// stay, a keyword index (0 to 4999) becomes RTKWORD, anything else RTERROR.
PVAPPBASE_EXPORT int ktedTranslateRTState(int status);
/// Whether typed text that starts with "(" or "!" is evaluated (TEXTEVAL is not 0).
PVAPPBASE_EXPORT bool ktedIsTextEval();
/// Whether the active document works through a script.
PVAPPBASE_EXPORT bool ktedScriptRunning();
/// The full path of name along the search path into result (261 characters): RTNORM or RTERROR.
PVAPPBASE_EXPORT int ktedFindFile(const wchar_t *name, wchar_t *result);
/// Shows the help topic.
PVAPPBASE_EXPORT int ktedHelp(const wchar_t *topic, int command);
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
    std::function<bool()> scriptRunning;
    std::function<int(const wchar_t *, wchar_t *)> findFile;
    std::function<int(const wchar_t *, int)> help;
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

// Conversions, screen graphics and drags: unit text, coordinate systems, transient vectors,
// status texts, raw reads, redraw, text boxes, viewports and drags under a caller's transform.

/// The places a caller's buffer gives ktdbRToS, ktdbAngToS and their forms below: a text that
/// needs more is refused (RTFAILED, the buffer left empty).
constexpr int kKtdbUnitTextSize = 256;

/// value as a distance in unit mode (-1 the current LUNITS, 1 to 5) with precision (-1 the
/// current LUPREC) into text, which holds kKtdbUnitTextSize places: RTNORMAL, or RTFAILED
/// without a working database, for a null text or a text that does not fit.
extern "C" PVAPPBASE_EXPORT int ktdbRToS(double value, int unitMode, int precision, wchar_t *text);
/// angle (radians) in unit mode (-1 the current AUNITS, 0 to 4) with precision (-1 the current
/// AUPREC) into text, with the degree sign when USEDEGREESYM is not 0; answers as ktdbRToS.
extern "C" PVAPPBASE_EXPORT int ktdbAngToS(double angle, int unitMode, int precision,
                                           wchar_t *text);
/// The distance in the current precision, and again in full precision (trailing zeros dropped)
/// when the value is not close to zero; the text parses back. RTNORMAL, or RTFAILED for a null
/// text, a mode other than -1 and 1 to 5, or a text that does not parse back.
PVAPPBASE_EXPORT int ktdbRToSEx(double value, int unitMode, wchar_t *text);
/// The angle in the current precision, and again in precision 15 when the text does not read
/// back to the angle within 1e-15; RTFAILED for a mode outside -1 to 4 or as ktdbRToSEx.
PVAPPBASE_EXPORT int ktdbAngToSEx(double angle, int unitMode, wchar_t *text);
/// The distance in the current precision into text, checked to parse back; value2 is not
/// written. RTNORMAL, or RTFAILED as ktdbRToSEx.
PVAPPBASE_EXPORT int ktdbRealToFloat(double value, int unitMode, wchar_t *text, double *value2);
/// Typed distance text (at most 132 characters once its trailing white space is cut) in unit
/// mode (-1 the current LUNITS, 1 to 5) into value: RTNORMAL, or RTFAILED with value untouched.
extern "C" PVAPPBASE_EXPORT int ktdbDisToF(const wchar_t *text, int unitMode, double *value);
/// ktdbDisToF's reading without its argument checks; LUNITS and undo recording come back as
/// they were.
PVAPPBASE_EXPORT int ktdbDisToFImpl(const wchar_t *text, int unitMode, double *value);
/// Typed angle text (at most 132 characters) in unit mode (-1 the current AUNITS, 0 to 4) into
/// value (radians): RTNORMAL, or RTFAILED with value untouched.
extern "C" PVAPPBASE_EXPORT int ktdbAngToF(const wchar_t *text, int unitMode, double *value);
PVAPPBASE_EXPORT int ktdbAngToFImpl(const wchar_t *text, int unitMode, double *value);
/// point (a vector when displacement is not 0) from the system from to the system to into
/// result. A system is a 16-bit code (0 world, 1 user, 2 display, 3 paper-space display), an
/// entity name (its object system) or a 3D vector (the object system of that normal).
/// RTNORMAL; RTNOINPUT for a paper-space display pairing that cannot be converted; RTFAILED
/// without graphics or active viewport, for a null argument or an unknown system.
extern "C" PVAPPBASE_EXPORT int ktedTrans(const double point[3], const resbuf *from,
                                          const resbuf *to, int displacement, double result[3]);
/// The intersection of the line from1-to1 with the line from2-to2 into result: with
/// segmentsOnly not 0 only a point on both segments counts. RTNORMAL, or RTFAILED for parallel,
/// skew or degenerate lines, a point outside a segment, or a null argument.
extern "C" PVAPPBASE_EXPORT int ktdbInters(const double from1[3], const double to1[3],
                                           const double from2[3], const double to2[3],
                                           int segmentsOnly, double result[3]);
/// The x axis of the object system of normal into xAxis (unit length); the length of the cross
/// product before it was made unit.
PVAPPBASE_EXPORT double tavoArbaxis(double xAxis[3], const double normal[3]);
/// The tolerance of ktdbInters (10 to the minus LUPREC, at least 1e-11) into both parts of
/// tolerance; fallback when LUPREC cannot be read.
PVAPPBASE_EXPORT void ktdbInitIntersGeTol(class KtGeTol &tolerance, double fallback = 1e-7);

/// A transient line from from to to (user coordinates) in colour (0 to 257; other values 7),
/// drawn directly when highlight is not 0. With colour -1 a transient line with the same ends
/// is taken off instead, and the line is drawn only when there was none. RTNORMAL, or RTFAILED
/// for null points, without working database, graphics model, graphics, viewport or view.
extern "C" PVAPPBASE_EXPORT int ktedGrDraw(const double from[3], const double to[3], int colour,
                                           int highlight);
/// The vectors of a list (16-bit colour items, then pairs of 2D or 3D points) drawn over the
/// active view in user coordinates, transformed by matrix (rows of four; null: none) first.
/// RTNORMAL, or RTFAILED for a list that breaks off (what came before stays drawn) or without
/// graphics, view, device or renderer.
extern "C" PVAPPBASE_EXPORT int ktedGrVecs(const resbuf *vectors, const double matrix[4][4]);
/// text in the coordinate display (box -2) or the mode display (box -1, its first 40
/// characters); a box below -2 refreshes both. RTNORMAL, or RTFAILED for any other box or a
/// null text. highlight has no effect.
extern "C" PVAPPBASE_EXPORT int ktedGrText(int box, const wchar_t *text, int highlight);
/// The characters ktedGrText shows in the mode display.
constexpr int kKtedGrTextModeLength = 40;
/// The raw read of ktedGrRead under flags (1 tracking, 4 a cursor from cursorKind: 0 cursor 1, 1 cursor 13,
/// 2 cursor 4, else 0): the code (3, 5, 2, RTCANCEL, RTINTERRUPTED or -1) and the value in
/// result (null: none). RTFAILED without active document.
PVAPPBASE_EXPORT int ktedGrReadImpl(int flags, const int *cursorKind, resbuf *result);
/// Redraws the entity named (mode 1 draw, 2 hide, 3 highlight, 4 de-highlight) or, for a null
/// name, the active view with its transient drawables. RTNORMAL; RTFAILED for an unknown mode.
extern "C" PVAPPBASE_EXPORT int ktedRedraw(const long long *name, int mode);
/// The box of the text described by list (groups -1, 0, 1, 7, 40; the entity named in -1 when
/// it is not null) in its own coordinates: RTNORMAL, or RTFAILED with empty extents written.
extern "C" PVAPPBASE_EXPORT int ktedTextBox(const resbuf *list, double lowerLeft[3],
                                            double upperRight[3]);
PVAPPBASE_EXPORT int ktedTextBoxImpl(const resbuf *list, double lowerLeft[3], double upperRight[3]);
/// Nothing to switch on this platform: RTNORMAL and 0.
extern "C" PVAPPBASE_EXPORT int ktedTextScr();
extern "C" PVAPPBASE_EXPORT int ktedGraphScr();
/// The viewports of the display device, the active one first, each as list begin, its number,
/// lower-left and upper-right corner, list end, into *list (the caller frees it). RTNORMAL, or
/// RTFAILED with *list untouched.
extern "C" PVAPPBASE_EXPORT int ktedVports(resbuf **list);
/// The transformation a drag calls with the sampled point (user coordinates) to fill matrix;
/// RTNORMAL goes on with the drag.
typedef int (*KtedDragGenTransform)(double point[3], double matrix[4][4]);
/// Drags the members of the named set under transform, prompting with prompt, with the cursor
/// of cursorKind (1 none, 2 a box, else a cross): RTNORMAL with the last point, RTCANCEL,
/// RTKWORD, RTNOINPUT, 5005 for text, RTREJECTED while a drag runs, RTFAILED for no transform
/// or an empty set.
extern "C" PVAPPBASE_EXPORT int ktedDragGen(const long long *set, const wchar_t *prompt,
                                            int cursorKind, KtedDragGenTransform transform,
                                            double point[3]);
PVAPPBASE_EXPORT int ktedDragGenImpl(const long long *set, const wchar_t *prompt, int cursorKind,
                                     KtedDragGenTransform transform, double point[3]);
/// The status-area texts the main window shows: text (null: none) in the coordinate display or
/// the mode display, padded with blanks over a longer text shown before (256 places).
PVAPPBASE_EXPORT void ktedDisplayCoordinate(const wchar_t *text);
PVAPPBASE_EXPORT void ktedDisplayModeMacro(const wchar_t *text);
/// Refreshes the mode display: flag 1 forgets the last evaluated MODEMACRO, flag 2 shows it
/// again.
PVAPPBASE_EXPORT void ktedUpdateMacroModeDisplay(int flags);
/// What the coordinate display (coordinates true) or the mode display shows last; empty before
/// anything was shown.
PVAPPBASE_EXPORT const wchar_t *ktedStatusAreaText(bool coordinates);
