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
/// The full path of name along the search path into result (261 characters): RTNORM or RTERROR.
PVAPPBASE_EXPORT int ktedFindFile(const wchar_t *name, wchar_t *result);
/// Shows the help topic.
PVAPPBASE_EXPORT int ktedHelp(const wchar_t *topic, int command);
/// Runs commands from pairs of a type and a value, ended by the type 0 or 5000, handed to the
/// active document's command loop from a nested fiber: RTNORM when the commands used up the
/// list and ended normally, RTCAN when cancelled, RTREJ when they ended otherwise, RTERROR for
/// a malformed list or the wrong fiber.
extern "C" PVAPPBASE_EXPORT int ktedCommand(int type, ...);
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
    std::function<int(const wchar_t *, wchar_t *)> findFile;
    std::function<int(const wchar_t *, int)> help;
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

// LISP functions and commands: definitions, arguments, return values, calls into LISP and the
// command function.

class KtEdCommand;
struct RxHQSAppTableEntryType;

/// Defines the LISP function name (global and local name) with the function code: RTNORM, or
/// RTERROR (no command stack, no LISP engine listening, a name the stack refuses).
extern "C" PVAPPBASE_EXPORT int ktedDefun(const wchar_t *name, int code);
PVAPPBASE_EXPORT int ktedDefunImpl(const wchar_t *name, int code);
/// ktedDefun with a global and a local name.
extern "C" PVAPPBASE_EXPORT int ktedDefunEx(const wchar_t *globalName, const wchar_t *localName,
                                            int code);
PVAPPBASE_EXPORT int ktedDefunExImpl(const wchar_t *globalName, const wchar_t *localName, int code);
/// Removes the LISP function name: RTNORM, or RTERROR when it is not defined.
extern "C" PVAPPBASE_EXPORT int ktedUndef(const wchar_t *name, int code);
PVAPPBASE_EXPORT int ktedUndefImpl(const wchar_t *name, int code);
/// Binds function to the calling module's LISP functions of the code: RTNORM, or RTERROR.
extern "C" PVAPPBASE_EXPORT int ktedRegFunc(int (*function)(), int code);
PVAPPBASE_EXPORT int ktedRegFuncImpl(int (*function)(), int code);
/// The function code of the LISP function being called; -1 outside a call.
extern "C" PVAPPBASE_EXPORT int ktedGetFunCode();
PVAPPBASE_EXPORT int ktedGetFunCodeImpl();
/// The arguments of the LISP function being called (not the caller's to free); null outside a
/// call.
extern "C" PVAPPBASE_EXPORT resbuf *ktedGetArgs();
PVAPPBASE_EXPORT resbuf *ktedGetArgsImpl();

// The return value of the LISP function being called: each call replaces the value stored
// before. RTNORM, or RTERROR outside a call.
/// A 16-bit integer (the low 16 bits of value).
extern "C" PVAPPBASE_EXPORT int ktedRetInt(int value);
PVAPPBASE_EXPORT int ktedRetIntImpl(int value);
extern "C" PVAPPBASE_EXPORT int ktedRetReal(double value);
PVAPPBASE_EXPORT int ktedRetRealImpl(double value);
/// A copy of text.
extern "C" PVAPPBASE_EXPORT int ktedRetStr(const wchar_t *text);
PVAPPBASE_EXPORT int ktedRetStrImpl(const wchar_t *text);
extern "C" PVAPPBASE_EXPORT int ktedRetNil();
PVAPPBASE_EXPORT int ktedRetNilImpl();
extern "C" PVAPPBASE_EXPORT int ktedRetT();
PVAPPBASE_EXPORT int ktedRetTImpl();
/// No value.
extern "C" PVAPPBASE_EXPORT int ktedRetVoid();
PVAPPBASE_EXPORT int ktedRetVoidImpl();
/// A 3D point (three doubles).
extern "C" PVAPPBASE_EXPORT int ktedRetPoint(const double *point);
PVAPPBASE_EXPORT int ktedRetPointImpl(const double *point);
/// An entity name (type 5006) or a selection-set name (5007); RTERROR for another type.
extern "C" PVAPPBASE_EXPORT int ktedRetName(const long long *name, int type);
PVAPPBASE_EXPORT int ktedRetNameImpl(const long long *name, int type);
/// A copy of the whole list, as a list.
extern "C" PVAPPBASE_EXPORT int ktedRetList(const resbuf *list);
PVAPPBASE_EXPORT int ktedRetListImpl(const resbuf *list);
/// A copy of value without its successor; RTERROR for null.
extern "C" PVAPPBASE_EXPORT int ktedRetVal(const resbuf *value);
PVAPPBASE_EXPORT int ktedRetValImpl(const resbuf *value);

/// Calls the LISP function the list's first string names with the rest of the list as its
/// arguments; its result goes to *result (the caller frees it) when result is not null. The
/// call's result code.
extern "C" PVAPPBASE_EXPORT int ktedInvoke(const resbuf *args, resbuf **result);
PVAPPBASE_EXPORT int ktedInvokeImpl(const resbuf *args, resbuf **result);
/// The value of the LISP symbol name in *value (the caller frees it), wrapped in list begin and
/// list end; null for nil. The engine's result code.
extern "C" PVAPPBASE_EXPORT int ktedGetSym(const wchar_t *name, resbuf **value);
PVAPPBASE_EXPORT int ktedGetSymImpl(const wchar_t *name, resbuf **value);
/// Not supported: RTERROR.
extern "C" PVAPPBASE_EXPORT int ktedPutSym(const wchar_t *name, resbuf *value);
PVAPPBASE_EXPORT int ktedPutSymImpl(const wchar_t *name, resbuf *value);
/// Evaluates a LISP expression in the active document's fiber data exchange; its value goes to
/// result (null first; the caller frees it). The evaluation's result code.
PVAPPBASE_EXPORT int ktedEvaluateLisp(const wchar_t *expression, resbuf *&result);
/// Queues a LISP expression to be typed into the active document: RTNORM, or RTERROR for a null
/// or empty text or without a document.
extern "C" PVAPPBASE_EXPORT int hqs_queueexpr(const wchar_t *expression);
PVAPPBASE_EXPORT int hqs_queueexprImpl(const wchar_t *expression);
/// Sets help on a command by its global name in the registered stack: RTNORM, or RTERROR for
/// a null or empty name, no such command, or a LISP function (0x800) whose name does not begin
/// with "C:" (either case).
extern "C" PVAPPBASE_EXPORT int ktedSetFunHelp(const wchar_t *functionName, const wchar_t *helpFile,
                                               const wchar_t *helpTopic, int helpNumber);
/// The same test and setting on the command given; RTERROR for a null command.
PVAPPBASE_EXPORT int ktedSetFunHelpEx(KtEdCommand *command, const wchar_t *functionName,
                                      const wchar_t *helpFile, const wchar_t *helpTopic,
                                      int helpNumber);
/// Runs the commands of list (the caller keeps it) as ktedCommand does; RTREJ while the editor
/// cannot work the document.
extern "C" PVAPPBASE_EXPORT int ktedCmd(const resbuf *list);
PVAPPBASE_EXPORT int ktedCmdImpl(const resbuf *list);
/// The hand-over of a token list to the active document's command loop, without recording.
PVAPPBASE_EXPORT int ktedImpCommand(const resbuf *list);

/// Frees text (made on the C heap) and clears the pointer; null is left alone.
PVAPPBASE_EXPORT void ktedStringFree(wchar_t *&text);
/// Nothing.
PVAPPBASE_EXPORT void ktedReleaseRbItem(resbuf *item);
/// Nothing; 0.
PVAPPBASE_EXPORT int ktedReleaseResbuf(resbuf *list);
/// True; walks list to its end or its first item of type 5000.
PVAPPBASE_EXPORT bool ktedValidateResbuf(const resbuf *list);
/// Nothing; 0.
PVAPPBASE_EXPORT int ktedValidateResbufItem(const resbuf *&item);
/// Nothing; 0.
PVAPPBASE_EXPORT int ktedValidateResbufItemLBE(const resbuf *&item);
/// False for every code.
PVAPPBASE_EXPORT bool isRepeatCode(int code);
/// The dynamic linker's current application data.
PVAPPBASE_EXPORT RxHQSAppTableEntryType *ktedGetCurHQSAppModuleHandle();
