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
    std::function<int(const wchar_t *, wchar_t *)> findFile;
    std::function<int(const wchar_t *, int)> help;
    /// The first type and the rest of the pairs.
    std::function<int(int, va_list)> command;
    std::function<int(const wchar_t *, resbuf *)> getVar;
    std::function<int(const wchar_t *, const resbuf *)> setVar;
    /// ktedIsDragging and ktdbEntGet answer through their hooks when set; without one,
    /// ktedIsDragging reads the drag flag and ktdbEntGet answers null.
    std::function<int()> isDragging;
    std::function<resbuf *(const long long *)> entGet;
};

/// The one set of hooks of the process.
PVAPPBASE_EXPORT KtEdFlatFunctionHooks &ktedFlatFunctionHooks();

// Symbol tables, dictionaries and named selection sets: walking and searching tables,
// dictionary entries, making and reading selection sets, and picking entities.

class KtDbObjectId;
class TavoSelectSet;
struct selected_entity;

/// Writes value to the system variable ERRNO, which tells a caller of the function interface why
/// a call failed.
PVAPPBASE_EXPORT void tavoSetErrno(short value);

/// The next record of the table named tableName ("BLOCK", "LTYPE", "STYLE", "LAYER", "VIEW",
/// "DIMSTYLE", "UCS", "APPID", "VPORT"; case ignored) of the active drawing, or with rewind 1
/// its first one, as a list the caller frees; null past the last record or without a drawing.
/// The model-space and paper-space blocks and the ByLayer and ByBlock linetypes are passed over.
extern "C" PVAPPBASE_EXPORT resbuf *ktdbTblNext(const wchar_t *tableName, int rewind);
/// The record recordName of the table as a list the caller frees, or null. With setNext 1 the
/// next ktdbTblNext of the table continues behind it.
extern "C" PVAPPBASE_EXPORT resbuf *ktdbTblSearch(const wchar_t *tableName,
                                                  const wchar_t *recordName, int setNext);
/// ktdbTblSearch that also gives the record found (null when none).
PVAPPBASE_EXPORT resbuf *ktdbTblSearchImpl(const wchar_t *tableName, const wchar_t *recordName,
                                           int setNext, KtDbObjectId *found);
/// The entity name of the record recordName (of a block, its begin entity) into name:
/// RTNORMAL, or RTFAILED for an unknown table or record.
extern "C" PVAPPBASE_EXPORT int ktdbTblObjName(const wchar_t *tableName, const wchar_t *recordName,
                                               long long name[2]);
/// The id ktdbTblObjName names; null when there is none.
PVAPPBASE_EXPORT KtDbObjectId ktdbTblObjNameImpl(const wchar_t *tableName,
                                                 const wchar_t *recordName);
/// Adds the application name to the working drawing's application table: RTNORMAL, or RTFAILED
/// for a name that is not valid (vertical bars are not) or is there already.
extern "C" PVAPPBASE_EXPORT int ktdbRegApp(const wchar_t *appName);
/// RTNORMAL for a valid symbol name under the working drawing's rules, else RTFAILED with ERRNO
/// set to 1.
extern "C" PVAPPBASE_EXPORT int ktdbSNValid(const wchar_t *name, int allowVerticalBar);
/// The entry key of the dictionary dictName as a list the caller frees, or null.
extern "C" PVAPPBASE_EXPORT resbuf *ktdbDictSearch(const long long *dictName, const wchar_t *key,
                                                   int setNext);
/// The next entry of the dictionary dictName, or with rewind its first one, as a list the caller
/// frees; null past the last entry. Each document keeps its own place in each dictionary.
extern "C" PVAPPBASE_EXPORT resbuf *ktdbDictNext(const long long *dictName, int rewind);

/// ktedSSGetImpl without an initial exclusion.
extern "C" PVAPPBASE_EXPORT int ktedSSGet(const wchar_t *mode, const void *firstPoint,
                                          const void *secondPoint, const resbuf *filter,
                                          long long name[2]);
/// Adds the entity (null: none) to the named set, or to a new set when set is null, whose name
/// goes to result; an entity already in the set is not added twice. RTNORMAL, or RTFAILED.
extern "C" PVAPPBASE_EXPORT int ktedSSAdd(const long long *entity, const long long *set,
                                          long long result[2]);
/// Removes the entity from the named set: RTNORMAL, or RTFAILED when it is no member.
extern "C" PVAPPBASE_EXPORT int ktedSSDel(const long long *entity, const long long *set);
/// Deletes the named set: RTNORMAL, also when there was none; RTFAILED for a null name.
extern "C" PVAPPBASE_EXPORT int ktedSSFree(const long long *set);
/// Writes the member count of the named set into length (0 first): RTNORMAL, or RTFAILED for
/// a null or unknown set or a null length.
extern "C" PVAPPBASE_EXPORT int ktedSSLength(const long long *set, std::int32_t *length);
/// RTNORMAL when the named set holds the entity as a main member, else RTFAILED.
extern "C" PVAPPBASE_EXPORT int ktedSSMemb(const long long *entity, const long long *set);
/// Writes the entity name of the main entity of member index of the named set into name:
/// RTNORMAL, or RTFAILED for an unknown set, an index outside it or a null name.
extern "C" PVAPPBASE_EXPORT int ktedSSName(const long long *set, std::int32_t index,
                                           long long name[2]);
/// ktedSSNameXEx with flags 0.
extern "C" PVAPPBASE_EXPORT int ktedSSNameX(resbuf **list, const long long *set,
                                            std::int32_t index);
/// The description of member index of the named set (-1: of every member) as a list in *list,
/// which the caller frees; flag 2 writes the graphics marker as 32 bits. Without a set, index
/// -1 is RTFAILED and any other index describes an empty member.
PVAPPBASE_EXPORT int ktedSSNameXEx(resbuf **list, const long long *set, std::int32_t index,
                                   unsigned int flags);
/// Appends the description list of member to *tail (the chain's last item, or null for an empty
/// chain whose head is head): list begin, selection method, entity name, graphics marker, the
/// selecting points, list end.
PVAPPBASE_EXPORT void ktedSetSelEntToResbuf(resbuf *&head, resbuf *&tail,
                                            const selected_entity &member, unsigned int flags);
/// The pickfirst set as a new named set in *pickfirst (type 5007), or an element of type 5000
/// when it is empty; gripSet, when given, receives an element of type 5000. RTNORMAL, or
/// RTFAILED for a null pickfirst.
extern "C" PVAPPBASE_EXPORT int ktedSSGetFirst(resbuf **gripSet, resbuf **pickfirst);
/// Makes the named set the pickfirst set (null: empties it): RTNORMAL, or 1 for null.
extern "C" PVAPPBASE_EXPORT int ktedSSSetFirst(const long long *set);
/// Transforms every member of the named set by matrix: RTNORMAL, or RTFAILED for an unknown or
/// empty set or a member that cannot be opened (the members before it stay transformed).
extern "C" PVAPPBASE_EXPORT int ktedXformSS(const long long *set, double matrix[4][4]);

/// A callback of the selection prompt: takes the text typed (wide, terminated) and answers a
/// resbuf list that the selector frees with ktutRelRb, or null.
typedef resbuf *(*TavoSSUserCallbackFunc)(const wchar_t *text);

/// Registers the keyword callback of the selection prompt (null: none); 5100.
extern "C" PVAPPBASE_EXPORT int ktedSSSetKwordCallbackPtr(TavoSSUserCallbackFunc callback);
/// The registered keyword callback into callback (null when none); 5100, or -5001 for a null
/// out-parameter.
extern "C" PVAPPBASE_EXPORT int ktedSSGetKwordCallbackPtr(TavoSSUserCallbackFunc *callback);
/// The same for the other-input callback.
extern "C" PVAPPBASE_EXPORT int ktedSSSetOtherCallbackPtr(TavoSSUserCallbackFunc callback);
extern "C" PVAPPBASE_EXPORT int ktedSSGetOtherCallbackPtr(TavoSSUserCallbackFunc *callback);

/// Asks for one object after prompt (null: "Select object: "): RTNORMAL with its entity name
/// and the pick point; RTFAILED when nothing was picked or on a null reply; RTCANCEL, RTKWORD,
/// RTREJECTED during a drag.
extern "C" PVAPPBASE_EXPORT int ktedEntSel(const wchar_t *prompt, long long name[2],
                                           double point[3]);
/// Asks for one object, nested in block references: the entity hit, the pick point, the
/// transform from the entity's block to the world as four rows of three (row i column i of the
/// full matrix) and its containers innermost first in *containers.
extern "C" PVAPPBASE_EXPORT int ktedNEntSel(const wchar_t *prompt, long long name[2],
                                            double point[3], double xform[4][3],
                                            resbuf **containers);
/// ktedNEntSel with the whole matrix; with pick set, point is picked without asking.
extern "C" PVAPPBASE_EXPORT int ktedNEntSelP(const wchar_t *prompt, long long name[2],
                                             double point[3], int pick, double xform[4][4],
                                             resbuf **containers);
/// ktedNEntSelP; extraFlags 1 appends the current paper-space viewport to the containers, and
/// gsMarker (when given) receives the graphics marker of the pick.
PVAPPBASE_EXPORT int ktedNEntSelPEx(const wchar_t *prompt, long long name[2], double point[3],
                                    int pick, double xform[4][4], resbuf **containers,
                                    unsigned int extraFlags, std::int32_t *gsMarker);
class KtGeMatrix3d;
/// The transform from the block of a picked member to the world (the transforms of its
/// containers, outermost first) and its containers as entity names, innermost first, in a new
/// chain the caller frees (null when none).
PVAPPBASE_EXPORT void getFullTransAndFullPath(const selected_entity &member, KtGeMatrix3d &xform,
                                              resbuf *&containers);
/// The nested pick of ktedNEntSelPEx; pickPoint, when given, is picked without asking.
PVAPPBASE_EXPORT int ktedNEntSelBaseImpl(const wchar_t *prompt, long long name[2], double point[3],
                                         const double *pickPoint, double xform[4][4],
                                         resbuf **containers, unsigned int extraFlags,
                                         std::int32_t *gsMarker);
/// Lets the user pick members of group to take out of it (PICKSTYLE 0 meanwhile); when some
/// were picked, a new set in set holds them. 1.
PVAPPBASE_EXPORT int ktedRemoveEntsFromGroup(const KtDbObjectId &group, long long set[2]);
/// The graphics marker of a member's pick: for a vertex of a polyline or mesh its 1-based place
/// among the vertices; for a lightweight polyline picked by point the 1-based segment under the
/// point; else 0.
PVAPPBASE_EXPORT std::int32_t getGsMarkerBySelInfo(const selected_entity &member);
