// The flat editor functions that the input layer and the interface layer call: the input
// requests of the function interface, prompts, raw reads, file search, help, commands and
// system variables by name.
#pragma once

#include "PvAppBaseExport.h"

#include <cstdarg>
#include <cstdint>
#include <functional>
#include <string>

struct resbuf;

/// Sets the controls and the keyword list of the next request of the active document.
extern "C" PVAPPBASE_EXPORT int ktedInitGet(int controls, const wchar_t *keywords);
/// Asks for an integer after prompt (null: none) until the reply lies in -32768 to 32767 (the
/// first reply as it is without result); -1 without an input requester.
extern "C" PVAPPBASE_EXPORT int ktedGetInt(const wchar_t *prompt, int *result);
/// Asks for a real.
extern "C" PVAPPBASE_EXPORT int ktedGetReal(const wchar_t *prompt, double *result);
/// Asks for a point (three doubles), measured from base when base is not null.
extern "C" PVAPPBASE_EXPORT int ktedGetPoint(const double *base, const wchar_t *prompt,
                                             double *result);
/// Asks for an angle in radians from base (or null).
extern "C" PVAPPBASE_EXPORT int ktedGetAngle(const double *base, const wchar_t *prompt,
                                             double *result);
/// Asks for a distance from base (or null).
extern "C" PVAPPBASE_EXPORT int ktedGetDist(const double *base, const wchar_t *prompt,
                                            double *result);
/// Asks for the opposite corner of a window from base.
extern "C" PVAPPBASE_EXPORT int ktedGetCorner(const double *base, const wchar_t *prompt,
                                              double *result);
/// Asks for an orientation angle, which ignores the angle base and direction.
extern "C" PVAPPBASE_EXPORT int ktedGetOrient(const double *base, const wchar_t *prompt,
                                              double *result);
/// Asks for a keyword into result, which holds at least 512 characters.
extern "C" PVAPPBASE_EXPORT int ktedGetKword(const wchar_t *prompt, wchar_t *result);
/// The keyword or text of the last reply into result, which holds 131 characters.
extern "C" PVAPPBASE_EXPORT int ktedGetInput(wchar_t *result);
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
/// The full path of name along the search path into result (261 characters): RTNORM or RTERROR.
PVAPPBASE_EXPORT int ktedFindFile(const wchar_t *name, wchar_t *result);
/// Shows the help topic.
PVAPPBASE_EXPORT int ktedHelp(const wchar_t *topic, int command);
/// Runs a command from pairs of a type and a value, ended by the type 0 or 5000.
PVAPPBASE_EXPORT int ktedCommand(int type, ...);
/// Reads the system variable name into value: RTNORM, or RTERROR with value untouched.
extern "C" PVAPPBASE_EXPORT int ktedGetVar(const wchar_t *name, resbuf *value);
/// Writes value to the system variable name: RTNORM, or RTERROR.
extern "C" PVAPPBASE_EXPORT int ktedSetVar(const wchar_t *name, const resbuf *value);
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
    std::function<int(int, int *, resbuf *)> grRead;
    std::function<bool()> scriptRunning;
    std::function<int(const wchar_t *, wchar_t *)> findFile;
    std::function<int(const wchar_t *, int)> help;
    /// The first type and the rest of the pairs.
    std::function<int(int, va_list)> command;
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

// Conventions, system variables, user break, quiescence and the input requests of the function
// interface.

class KtDbDatabase;
class TavoDocContext;

/// The document and the database a function of the interface works on: the active document
/// context and the working database of the host services. False, with both set to null, when
/// either is missing; nothing is activated. Either pointer may be null when it is not wanted.
PVAPPBASE_EXPORT bool ktedFlatDocument(TavoDocContext **context, KtDbDatabase **database);

/// ktedGetVar under its internal name: RTNORMAL with the value's type and value written (a text
/// is a new C-heap string the caller frees); RTFAILED for a null or empty name, a null buffer, a
/// name the table does not know, a drawing variable without a working database or a read that
/// fails, and then value is untouched.
PVAPPBASE_EXPORT int ktedImpGetVar(const wchar_t *name, resbuf *value);
/// Writes value to the variable name with its range check, undo record and notifications:
/// RTFAILED for a null or empty name, a null value, an unknown or read-only variable or a drawing
/// variable without a working database (nothing written, nobody told); else the write's result.
PVAPPBASE_EXPORT int ktedImpSetVar(const wchar_t *name, const resbuf *value);
/// Copies at most count characters of source into destination, which holds count + 1, and ends
/// them with a terminator; a null source or a count of 0 leaves an empty text. Answers
/// destination (null for a null destination).
extern "C" PVAPPBASE_EXPORT wchar_t *ktedStrncpy(wchar_t *destination, const wchar_t *source,
                                                 int count);
/// 1 when the user has interrupted the active document, else 0 (also without a document).
extern "C" PVAPPBASE_EXPORT int ktedUsrBrk();
/// The user-break switch of the active document data: set to on, set, cleared; nothing without
/// document data.
PVAPPBASE_EXPORT void ktedEnableUsrbrk(bool on);
PVAPPBASE_EXPORT void ktedEnableUsrbrk();
PVAPPBASE_EXPORT void ktedDisableUsrbrk();
/// Whether the user-break switch of the active document data is off; false without one.
PVAPPBASE_EXPORT bool ktedIsUsrbrkDisabled();
/// Whether context is at rest: no script and no drag runs, no command is nested in it, its
/// document data is not busy (no command-in-progress flags, no plug-in command) and its fiber
/// data exchange is idle. False for a null context.
PVAPPBASE_EXPORT bool ktedRTQuiescent(TavoDocContext *context);
/// ktedRTQuiescent of the active document context; true without one.
PVAPPBASE_EXPORT bool ktedCurDocRTQuiescent();
/// Configuration settings are not kept by this interface: always RTFAILED.
extern "C" PVAPPBASE_EXPORT int ktedGetCfg(const wchar_t *name, wchar_t *value, int size);
extern "C" PVAPPBASE_EXPORT int ktedSetCfg(const wchar_t *name, const wchar_t *value);

/// Prints text through the user interaction of the active document: RTNORMAL (also for a null
/// or empty text, which prints nothing), RTFAILED without a document.
extern "C" PVAPPBASE_EXPORT int ktedPrompt(const wchar_t *text);
/// Asks for a text after prompt (null or empty: none) into buffer, which holds 133 characters;
/// a longer reply is cut to 132. allowSpaces non-zero makes a space part of the text.
/// RTNORMAL (an empty reply stores an empty text), or the request's failure with buffer
/// untouched.
extern "C" PVAPPBASE_EXPORT int ktedGetString(int allowSpaces, const wchar_t *prompt,
                                              wchar_t *buffer);
/// The same into a buffer of size characters: RTTRUNCATED when the reply was cut to size - 1
/// characters; RTFAILED for a size below 2 or a null buffer.
extern "C" PVAPPBASE_EXPORT int ktedGetStringB(int allowSpaces, const wchar_t *prompt,
                                               wchar_t *buffer, int size);
/// The string request itself: the reply appended to text, the context reset after it. RTNORMAL
/// (a null reply appends nothing), RTFAILED without an input requester or when the request
/// throws, or the request's other result.
PVAPPBASE_EXPORT int ktedGetStringInternal(int allowSpaces, const wchar_t *prompt,
                                           std::wstring &text);
/// The whole reply of a string request as a new C-heap text in *text (the old one freed):
/// RTNORMAL, RTFAILED for a null pointer or when the copy cannot be made, or the request's
/// other result with *text untouched.
PVAPPBASE_EXPORT int ktedGetFullString(int allowSpaces, const wchar_t *prompt, wchar_t **text);
/// ktedGetKword with the keyword as a new C-heap text in *text (always replaced, empty when the
/// request gave none).
PVAPPBASE_EXPORT int ktedGetFullKword(const wchar_t *prompt, wchar_t **text);
/// The keyword request into the caller's buffer without its buffer handling: keyword indexes
/// and RTKWORD become RTNORMAL, -1 without an input requester.
PVAPPBASE_EXPORT int ktedGetKwordInternal(const wchar_t *prompt, wchar_t *buffer);
/// ktedGetInput with the text as a new C-heap text in *text.
PVAPPBASE_EXPORT int ktedGetFullInput(wchar_t **text);
/// The implementations of the input requests above, for the system's own callers: the same
/// arguments and results as the plain names.
PVAPPBASE_EXPORT int ktedInitGetImpl(int controls, const wchar_t *keywords);
PVAPPBASE_EXPORT int ktedGetStringBImpl(int allowSpaces, const wchar_t *prompt, wchar_t *buffer,
                                        int size);
PVAPPBASE_EXPORT int ktedGetStringImpl(int allowSpaces, const wchar_t *prompt, wchar_t *buffer);
PVAPPBASE_EXPORT int ktedGetIntImpl(const wchar_t *prompt, int *result);
PVAPPBASE_EXPORT int ktedGetRealImpl(const wchar_t *prompt, double *result);
PVAPPBASE_EXPORT int ktedGetPointImpl(const double *base, const wchar_t *prompt, double *result);
PVAPPBASE_EXPORT int ktedGetAngleImpl(const double *base, const wchar_t *prompt, double *result);
PVAPPBASE_EXPORT int ktedGetDistImpl(const double *base, const wchar_t *prompt, double *result);
PVAPPBASE_EXPORT int ktedGetCornerImpl(const double *base, const wchar_t *prompt, double *result);
PVAPPBASE_EXPORT int ktedGetOrientImpl(const double *base, const wchar_t *prompt, double *result);
PVAPPBASE_EXPORT int ktedGetKwordImpl(const wchar_t *prompt, wchar_t *result);
PVAPPBASE_EXPORT int ktedGetInputImpl(wchar_t *result);
