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
/// The DXF groups of the entity named by entityName as a new chain the caller frees, or null.
extern "C" PVAPPBASE_EXPORT resbuf *ktdbEntGet(const long long *entityName);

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
    /// The selection functions answer through their hooks when set; without one,
    /// ktedIsDragging reads the drag flag and ktedSSGetImpl selects.
    std::function<int()> isDragging;
    std::function<int(const wchar_t *, const void *, const void *, const resbuf *, long long *,
                      int)>
            ssGet;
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

// Entity lists: reading, walking, updating, deleting, making and modifying objects.
#include "KtArray.h"
#include "KtDbObjectId.h"

class KtDbDatabase;
class KtDbObject;

/// ktdbEntGet, with the extended data of every registered application whose name matches one of
/// the strings of apps as a wildcard pattern, case ignored, behind a group -3 (none when no
/// application matches). Without application strings it is ktdbEntGet.
extern "C" PVAPPBASE_EXPORT resbuf *ktdbEntGetX(const long long *entityName, const resbuf *apps);
/// Writes the name of the last entity of model space that is not on a layer turned off or
/// frozen (paper space when model space holds none, its overall viewport last) into name:
/// RTNORMAL, or RTFAILED with name cleared.
extern "C" PVAPPBASE_EXPORT int ktdbEntLast(long long name[2]);
/// The entity after entityName into next: the first vertex or attribute of a complex entity,
/// the sequence end after its last one, then the entity after the owner. A null name gives the
/// first entity of the space the active view shows (a null name and RTNORMAL in an empty
/// space). RTFAILED, next cleared, for an invalid name, the end of the block or no view.
extern "C" PVAPPBASE_EXPORT int ktdbEntNext(const long long *entityName, long long next[2]);
/// Redraws the entity (the owner of a vertex or attribute) and its grips: RTNORMAL, or
/// RTFAILED for an invalid name, a block begin, block end or sequence end, or no graphics.
extern "C" PVAPPBASE_EXPORT int ktdbEntUpd(const long long *entityName);
/// Erases a live object or brings an erased one back (layer "0" and linetype "Continuous"
/// when its own are gone): RTNORMAL, or RTFAILED for an invalid name or an object that is not
/// erased through lists (tavoIsEntCanErase).
extern "C" PVAPPBASE_EXPORT int ktdbEntDel(const long long *entityName);
/// ktdbEntDel on the name: true when the erased state was toggled.
PVAPPBASE_EXPORT bool ktdbEntDelImpl(const long long *entityName);
/// Whether object may be erased through a list: not symbol-table records, sub-entities, the
/// drawing's own dictionaries and their layouts and plot settings, nor the overall viewport of
/// the current layout.
PVAPPBASE_EXPORT bool tavoIsEntCanErase(const KtDbObject *object);
/// Appends the id of every live regapp record of db whose name matches pattern (case ignored)
/// to ids, and sets found when one does; false without db, table or iterator.
PVAPPBASE_EXPORT bool getMatchRegAppTable(KtDbDatabase *db, const wchar_t *pattern,
                                          KtArray<KtDbObjectId> &ids, bool &found);
/// The value type of a group code: codes from 5000 on (other than 5020) are their own, 80 to 89
/// are 16-bit integers, -5 and -3 strings, every other code as the result-buffer tables say.
PVAPPBASE_EXPORT int convertDxfTypeToResType(int code);
/// Copies the value of source into destination by type (code tells group -3, whose string is
/// not copied): RTNORMAL, or RTFAILED for a null pointer, an unknown type or no memory.
PVAPPBASE_EXPORT int makeNewRebufByCurDxfBuf(const resbuf *source, resbuf *destination, int type,
                                             int code);
/// A copy of list element by element in *converted (5020 becomes group 0; the caller frees it
/// with ktutRelRb): RTNORMAL, or RTFAILED with *converted null for a null list or an element
/// that cannot be copied.
PVAPPBASE_EXPORT int convertDxfResbufToResType(const resbuf *list, resbuf **converted);

/// Makes an object from list: RTNORMAL, RTKWORD when a block definition was completed,
/// RTREJECTED for a refused list (a held complex entity is then abandoned), RTFAILED without
/// a document or drawing. The type name of group 0 is upper-cased in list.
extern "C" PVAPPBASE_EXPORT int ktdbEntMake(resbuf *list);
/// ktdbEntMake, writing the name of the object added to the drawing into name (cleared when
/// none was: vertices, attributes and held main objects are not named).
extern "C" PVAPPBASE_EXPORT int ktdbEntMakeX(resbuf *list, long long name[2]);
/// Changes the object named by the group -1 of list: RTNORMAL, or RTREJECTED (nothing changes
/// when group 0 names a class the object is not of).
extern "C" PVAPPBASE_EXPORT int ktdbEntMod(resbuf *list);
/// The work of ktdbEntMake: 0, -2 for a completed block definition, -1 without a document or
/// drawing, else a refusal (1 or the status of the reading); added names what the drawing took.
PVAPPBASE_EXPORT int ktdbEntMakeImpl(resbuf *list, KtDbObjectId &added);
/// The work of ktdbEntMod: 0, 1 for a missing name, filer or open, 3 for a class the object is
/// not of, else the status of the reading.
PVAPPBASE_EXPORT int ktdbEntModImpl(resbuf *list);
/// Releases the held main object of the active document, deleting it when deleteObject.
PVAPPBASE_EXPORT void clearMainObject(bool deleteObject);
/// The id of the first group -1 of list (null without one or for a wrong check word), and in
/// markers whether the list carries group 100.
PVAPPBASE_EXPORT KtDbObjectId getObjectIdFromRbChain(const resbuf *list, bool &markers);
/// Copies the string of each group 100 of list in turn into buffer (size places, cut to fit),
/// so that the last marker remains; whether there was one.
PVAPPBASE_EXPORT bool ktdbClassNameFromFetchedItems(const resbuf *list, wchar_t *buffer, int size);
