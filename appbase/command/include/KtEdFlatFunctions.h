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
/// Reads one raw input (pointer moves too when track is not 0): its code into type (3 a pick,
/// 5 a tracked point, 2 a key, -1 else) and its value into result. RTNORMAL, RTCANCEL after a
/// cancel (type -5002), 27 when the read was interrupted, RTFAILED without active document (type
/// untouched in both).
extern "C" PVAPPBASE_EXPORT int ktedGrRead(int track, int *type, resbuf *result);
/// The status a request hands to the function interface: RTNONE, RTNORM, RTKWORD and RTCAN
/// stay, a keyword index (0 to 4999) becomes RTKWORD, anything else RTERROR.
extern "C" PVAPPBASE_EXPORT int ktedTranslateRTState(int status);
/// Whether typed text that starts with "(" or "!" is evaluated (TEXTEVAL is not 0).
extern "C" PVAPPBASE_EXPORT bool ktedIsTextEval();
/// Whether the active document works through a script: its script input is neither stopped nor
/// handed to the application; false without an active document.
extern "C" PVAPPBASE_EXPORT bool ktedScriptRunning();
/// The full path of name along the application's search path into result, which holds 260
/// characters with the terminator: RTNORM; RTERROR with result empty when the file is not found
/// or its path does not fit.
extern "C" PVAPPBASE_EXPORT int ktedFindFile(const wchar_t *name, wchar_t *result);
/// Shows nothing on this platform: RTNORM.
extern "C" PVAPPBASE_EXPORT int ktedHelp(const wchar_t *topic, int command);
/// Runs commands from pairs of a type and a value, ended by the type 0 or 5000, handed to the
/// active document's command loop from a nested fiber: RTNORM when the commands used up the
/// list and ended normally, RTCAN when cancelled, RTREJ when they ended otherwise, RTERROR for
/// a malformed list or the wrong fiber.
extern "C" PVAPPBASE_EXPORT int ktedCommand(int type, ...);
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

/// Selects by mode string (null: none), the two point arguments of the mode (raw: three
/// doubles for points, resbuf lists for point lists and texts), filter (null: none) and the
/// initial exclusion flags, and names the result as a new selection set in name. RTNORM;
/// RTNONE after a null input; RTREJ for a null name; else the failure of the selection.
PVAPPBASE_EXPORT int ktedSSGetImpl(const wchar_t *mode, const void *firstPoint,
                                   const void *secondPoint, const resbuf *filter, long long name[2],
                                   int initialExclusion);
/// The DXF groups of the entity named by entityName as a new chain the caller frees, or null.
extern "C" PVAPPBASE_EXPORT resbuf *ktdbEntGet(const long long *entityName);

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

// Editor globals: views, viewports, spaces, UCS, draw order, regeneration and the display.
// Those with plain C arguments are exported under their plain names; the rest (overloads,
// records and matrices) keep their C++ names.

#include "KtArray.h"
#include "KtDbObjectId.h"
#include "TavoErrorStatus.h"

class CTavoDwgDoc;
class CTavoDwgView;
class ITavoGsManager;
class KtDbDatabase;
class KtDbModelTransform;
class KtDbSortentsTable;
class KtDbViewTableRecord;
class KtDbXrefGraph;
class KtDbViewport;
class KtGeMatrix3d;
class KtGsView;
class KtRxClass;
class TavoAppMsgUtil;
class TavoGraphics;

/// Non-zero while the dragger of the active document context runs a drag, or while the global
/// variables say a command module drags; 0 otherwise.
extern "C" PVAPPBASE_EXPORT int ktedIsDragging();
/// Repairs the whole screen of the active graphics.
extern "C" PVAPPBASE_EXPORT void ktedUpdateDisplay();
/// true: erases the cursor and holds repairs back (a graphic edit); false: ends the graphic
/// edit, repairing once when a repair was held back. Nothing without active graphics.
extern "C" PVAPPBASE_EXPORT void ktedUpdateDisplayPause(bool pause);
/// Always false.
extern "C" PVAPPBASE_EXPORT bool ktedIsUpdateDisplayPaused();
/// Replaces the process-wide use-dialog switch; answers the value it had.
extern "C" PVAPPBASE_EXPORT bool ktedInitDialog(bool useDialog);
/// The stored SHORTCUTMENU value.
extern "C" PVAPPBASE_EXPORT int ktedShortCutMenuMode();
/// Types text into the active document's input object, one input record per character;
/// nothing without such an object or for null text.
extern "C" PVAPPBASE_EXPORT void krxPostCommand(const wchar_t *text);
/// Sets the lens length of the view of viewport number: true when it was set; false, nothing
/// changed, without graphics, display device or that view.
extern "C" PVAPPBASE_EXPORT bool ktgsSetLensLength(int number, double length);

/// Fills record from the active graphics view: centre, field, target, direction, twist, lens,
/// clipping, perspective and render mode, and whether paper space is viewed (only the last two
/// without an active view). eNotApplicable without active graphics, eNullObjectPointer for
/// null.
PVAPPBASE_EXPORT Tavo::ErrorStatus ktedGetCurrentView(KtDbViewTableRecord *record);
/// Makes record (open for read) the current view: of viewport (open for write) when given,
/// else of the tiled active viewport (a model-space view) or of paper space, switching
/// TILEMODE off for a paper-space view. eNullObjectPointer for null, or for a model-space view
/// without viewport while TILEMODE is off; eNotOpenForRead; else eOk.
PVAPPBASE_EXPORT Tavo::ErrorStatus ktedSetCurrentView(const KtDbViewTableRecord *record,
                                                      KtDbViewport *viewport);
/// The database viewport of the active view: with TILEMODE on its viewport record, else the
/// viewport entity of its number in the viewport-index table; the null id when any of these
/// (or the current database, document context or active viewport) is missing.
PVAPPBASE_EXPORT KtDbObjectId ktedActiveViewportId();
/// The same for the view the display device holds for viewport number.
PVAPPBASE_EXPORT KtDbObjectId ktedViewportIdFromNumber(int number);
/// Copies in to out, transformed as a point (or, isVector, as a vector) by transform, or by the
/// working model transform when null.
PVAPPBASE_EXPORT void ktedModel2Wcs(const double *in, double *out, bool isVector,
                                    const KtDbModelTransform *transform);
PVAPPBASE_EXPORT void ktedWcs2Model(const double *in, double *out, bool isVector,
                                    const KtDbModelTransform *transform);

/// Views model space through the last active viewport (eOk at once when it is viewed already).
/// eInvalidInput without a current database, with TILEMODE on, or without graphics or such a
/// viewport.
PVAPPBASE_EXPORT Tavo::ErrorStatus ktedMspace();
/// Views paper space through the overall view of the display device; the same answers.
PVAPPBASE_EXPORT Tavo::ErrorStatus ktedPspace();
/// ktedSetCurrentVPortImp(number, true).
PVAPPBASE_EXPORT Tavo::ErrorStatus ktedSetCurrentVPort(int number);
/// The same with the viewport entity's number; eInvalidInput for null.
PVAPPBASE_EXPORT Tavo::ErrorStatus ktedSetCurrentVPort(const KtDbViewport *viewport);
/// Makes the viewport numbered number current (activate: make its view the active one):
/// eInvalidInput without an active document, its active viewport or that viewport's view;
/// eOutOfRange while paper space is viewed for a number other than the current view's, and for
/// 1 while the working database is not in model space; eOk at once for the current number.
/// Another number activates the view of that number on the display device of the active
/// graphics; eInvalidInput when it has none.
PVAPPBASE_EXPORT Tavo::ErrorStatus ktedSetCurrentVPortImp(int number, bool activate);
/// Lets graphics activate view (a view of its display device) with flag; nothing for a null
/// view or graphics.
PVAPPBASE_EXPORT void makeVPActive(KtGsView *view, TavoGraphics *graphics, bool flag);
/// The current viewport's object id in the working database; the null id without one.
PVAPPBASE_EXPORT KtDbObjectId ktedGetCurViewportObjectId();
/// eNotApplicable without a working database or with TILEMODE off; otherwise the active view
/// writes itself back to the viewport table and the answer is eOk.
PVAPPBASE_EXPORT Tavo::ErrorStatus ktedVports2VportTableRecords();
/// eNotImplementedYet.
PVAPPBASE_EXPORT Tavo::ErrorStatus ktedVportTableRecords2Vports();
/// The xref graph of the working drawing: its root, one node per xref block and an edge from
/// each drawing to the xrefs it inserts; with includeGhosts, xrefs that are not resolved add the
/// nested xrefs their blocks keep. eNoDatabase without a working drawing.
PVAPPBASE_EXPORT Tavo::ErrorStatus ktedGetCurDwgXrefGraph(KtDbXrefGraph &graph,
                                                          bool includeGhosts = false);

/// The active viewport's UCS as a coordinate system in matrix (z = x cross y); matrix untouched
/// without an active viewport. eOk.
PVAPPBASE_EXPORT Tavo::ErrorStatus ktedGetCurrentUCS(KtGeMatrix3d &matrix);
/// Makes the coordinate system of matrix (origin, x and y axis) the current UCS of the active
/// viewport. eOk.
PVAPPBASE_EXPORT Tavo::ErrorStatus ktedSetCurrentUCS(const KtGeMatrix3d &matrix);
/// Does nothing.
PVAPPBASE_EXPORT void ktedSetupUcs(const double *origin, const double *xAxis, const double *yAxis);

/// The sort-ents table of the block that owns entityId, opened in mode (created when missing
/// and create): the status of the first step that fails, else that of fetching the table.
PVAPPBASE_EXPORT Tavo::ErrorStatus tavoObjectSortEntsTab(const KtDbObjectId &entityId,
                                                         KtDbSortentsTable *&table, int openMode,
                                                         bool create);
/// Lets entities take the draw order that a command of type (1 bottom, 2 top, 3 below
/// reference, 4 above it) gives them: eOk without doing anything for type 0 or while bit 2 of
/// DRAWORDERCTL is clear; eNullObjectId for an empty list or type 3 or 4 without reference;
/// else the sort-ents table's answer, eInvalidKey taken as eOk.
PVAPPBASE_EXPORT Tavo::ErrorStatus ktedDrawOrderInherit(const KtDbObjectId &reference,
                                                        const KtArray<KtDbObjectId> &entities,
                                                        int commandType);

/// Regenerates every viewport of the active graphics and draws the cursor; the list is not
/// consulted.
PVAPPBASE_EXPORT void ktedRegenEntitiesInLayers(const KtArray<KtDbObjectId> &layers, int flag);
/// Regenerates the display of the objects on the locked layers of database (the working
/// database when null), so that a new fading of locked layers shows. False without a database
/// or when its layer table cannot be read.
PVAPPBASE_EXPORT bool ktedRegenLockLayer(KtDbDatabase *database = nullptr);

/// The editor's default context menu of a UI context, added and removed.
PVAPPBASE_EXPORT bool ktedAddDefaultContextMenu(void *context, void *menu, const wchar_t *appName);
PVAPPBASE_EXPORT bool ktedRemoveDefaultContextMenu(void *context);
/// The object context menu of a runtime class: false for a null class or one that is not an
/// implemented class, else the class's answer.
PVAPPBASE_EXPORT bool ktedAddObjectContextMenu(const KtRxClass *rxClass, void *context, void *menu);
PVAPPBASE_EXPORT bool ktedRemoveObjectContextMenu(const KtRxClass *rxClass, void *context);

/// Appends the ids of the active document's current selection set to ids, in its order. eOk.
PVAPPBASE_EXPORT Tavo::ErrorStatus ktedGetCurrentSelectionSet(KtArray<KtDbObjectId> &ids);
/// The message utility of document's data; null without document, context or data.
PVAPPBASE_EXPORT TavoAppMsgUtil *ktedGetAppMsgUtil(CTavoDwgDoc *document);

/// Empty on this platform: eNotImplementedYet, 0, eOk, false, 0 and null.
PVAPPBASE_EXPORT Tavo::ErrorStatus ktedConvertEntityToHatch(void *hatch, KtDbObjectId *entity,
                                                            bool transfer);
PVAPPBASE_EXPORT int ktedEditMTextInteractive(void *mtext, bool useNewUI, bool allowTabs);
PVAPPBASE_EXPORT Tavo::ErrorStatus ktedExplodeBlockReference(void *reference, void *entities);
PVAPPBASE_EXPORT bool ktedLineWeightDialog(int &lineWeight, bool includeByBlock);
PVAPPBASE_EXPORT int ktedSetExposeComponentManager(void *manager);
PVAPPBASE_EXPORT void *MorvaGetIDispatch(bool addRef);

/// The GS manager of view's graphics; of the active graphics when view is null or has none;
/// null when there is none.
PVAPPBASE_EXPORT ITavoGsManager *ktgsGetGsManager(CTavoDwgView *view);
/// The view of viewport number on the display device of the active graphics, or null; create
/// is not used.
PVAPPBASE_EXPORT KtGsView *ktgsGetGsView(int number, bool create);
/// The lens length of the view of viewport number into length: true when read; false, length
/// untouched, without graphics, display device or that view.
PVAPPBASE_EXPORT bool ktgsGetLensLength(int number, double &length);
/// Copies view's parameters into the view of viewport number and applies them; regenerate
/// invalidates the current viewport at level 4, redraw at level 2. False without graphics,
/// device, that view or a view of the graphics system given.
PVAPPBASE_EXPORT bool ktgsSetViewParameters(int number, const KtGsView *view, bool regenerate,
                                            bool flag, bool redraw);
/// Copies the parameters of the view of viewport number into view; the same false answers.
PVAPPBASE_EXPORT bool ktgsGetViewParameters(int number, KtGsView *view);
/// Lets the display device record the view of viewport number for undo; false without graphics
/// or device.
PVAPPBASE_EXPORT bool ktgsWriteViewToUndoController(int number);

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
/// 10734 and lParam, for any other kind message with both parameters. The main frame's handle
/// when the message was posted; null when posting failed, and with nothing posted without a
/// main frame.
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

// Scripts: whether the active document or the application runs one.
class ITavoScriptInput;
class TavoScriptInput;

/// Whether the script the application holds for the next document is working (the active
/// document's script input answers); false without an active document.
extern "C" PVAPPBASE_EXPORT bool ktedScriptAppRunning();
/// input as the document script input it is, or null when it is none.
PVAPPBASE_EXPORT TavoScriptInput *tavoScriptInputFromInterface(ITavoScriptInput *input);
