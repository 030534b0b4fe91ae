// The "Select objects:" prompt loop: picks, windows, polygons, fences, groups and keywords turned
// into queries of the selection modes, the selection built from them and its result lines.
#pragma once

#include "KtArray.h"
#include "KtDbObjectId.h"
#include "KtEdFlatFunctions.h"
#include "KtGePoint3d.h"
#include "KtString.h"
#include "PvAppBaseExport.h"
#include "TavoEntSelectParameter.h"
#include "TavoEntSelectorRequest.h"
#include "TavoSelUtil.h"
#include "TavoSelectSet.h"

#include <map>

class TavoAcquireInput;
class TavoDoEntSelectContext;
class TavoGraphics;
class TavoSelectorParamsEx;
struct resbuf;

/// One keyword of the selection prompt.
struct PVAPPBASE_EXPORT KwdAndTipStruct
{
    /// The bit that stands for this keyword in the disabled-keywords mask of a request.
    int flag = 1;
    /// The local name, "_" and the global name, for example "Window _ Window".
    KtString keyword;
    /// The word shown in the invalid-input message, for example "Window".
    KtString tip;
};

/// Hands the text typed at input's last request to the other-input callback (useOther, when one
/// is registered) or to the keyword callback and reads its answer: -1 without callback, without
/// answer or for an answer of another type; 3 for a string, which input reports as bad input;
/// 11 for the short -1 (stop); 12 when its entity and selection-set names were added to set.
PVAPPBASE_EXPORT int doSsGetKwordCallbackFunc(TavoSelectSet &set, bool useOther,
                                              TavoAcquireInput *input);

/// How many entries of a are found in b (same entity, container and GS marker).
PVAPPBASE_EXPORT int ktutFindSelectSet(const TavoSelectSet &a, const TavoSelectSet &b);
/// Appends to destination every entry of source it does not hold; the number it held already.
PVAPPBASE_EXPORT int ktutAppendSelectSet(TavoSelectSet &destination, const TavoSelectSet &source);
/// Takes every entry of what that from holds out of from and appends it to removed; the number
/// taken out.
PVAPPBASE_EXPORT int ktutRemoveSelectSet(TavoSelectSet &removed, TavoSelectSet &from,
                                         const TavoSelectSet &what);

/// The selection prompt of the application. It asks through its own input requester, runs one
/// query of the selection modes per answer, adds the result to or removes it from the current
/// set, highlights what it holds and prints the result line after every step. One selector may
/// run several requests.
class PVAPPBASE_EXPORT TavoEntSelector
{
public:
    /// Numbers of the keyword tables: 1 to 10 interactive, 11 to 17 operations, 18 and up the
    /// caller's.
    enum KeywordNumber : int {
        kKwdWindow = 1,
        kKwdLast = 2,
        kKwdCrossing = 3,
        kKwdBox = 4,
        kKwdAll = 5,
        kKwdFence = 6,
        kKwdWPolygon = 7,
        kKwdCPolygon = 8,
        kKwdGroup = 9,
        kKwdX = 10,
        kKwdAdd = 11,
        kKwdRemove = 12,
        kKwdMultiple = 13,
        kKwdPrevious = 14,
        kKwdUndo = 15,
        kKwdAuto = 16,
        kKwdSingle = 17,
        kKwdFirstCaller = 18
    };

    TavoEntSelector();
    /// Sets the cursor of the active graphics back to type 1.
    virtual ~TavoEntSelector();
    TavoEntSelector(const TavoEntSelector &) = delete;
    TavoEntSelector &operator=(const TavoEntSelector &) = delete;

    /// Runs the whole loop and merges the selection into output: the number of entities
    /// selected (with mode 0x80 the group members removed, with 0x40 those added).
    long doMakeEntSelectSet(TavoSelectSet &output, const TavoEntSelectorRequest &request);
    /// One input step without a query: the selection type, or the status-derived answer.
    int doAcquireUserInput(TavoEntSelectorRequest &request);
    /// One query for the current selection type; set is not used. 0 when nothing was selected
    /// or the type is 1 or 7, else 1.
    int doQuerySelectSet(TavoSelectSet *set, TavoEntSelectorRequest &request);
    /// Turns the status of an input into a selection type; true when out is the step's answer.
    bool responseToUserInput(int status, int &out, const double *point,
                             TavoSelectorParamsEx *params);
    /// 0 ask again, 1 end the loop, 2 go on to the query.
    int _processAfterUsrInput(bool &pickfirstUsed, TavoSelectorParamsEx *params);
    /// 0 ask again, 1 end, 2 print the result.
    int _processAfterQuery(int &removed, TavoSelUtil::eSelectionResult result,
                           TavoSelUtil::eSelectOption operation, bool pickfirstUsed,
                           TavoSelectorParamsEx *params);
    /// 0 when nothing was found, else 2.
    int _printSelectResult(TavoSelectorParamsEx *params, int pickCount, int removed,
                           bool withTotal);
    /// The keyword list of the prompt; builds the invalid-input message as well.
    KtString GetKwordListFromInputFlag(int disabledMask, const KtString *callerKeywords,
                                       TavoSelectorParamsEx *params);
    /// Shows the prompt and sets the requester's flags, message and keyword list.
    void _prepareUserInputCtx(TavoSelectorParamsEx *params, const wchar_t *prompt,
                              const KtString &keywordList);
    /// Preloads the members of the group the parameters name into output (group edits); the
    /// number preloaded.
    int _getGroupEntsFromInput(TavoSelectSet &output, TavoSelectorParamsEx *params);
    /// The preparation of a loop: operation, single, automatic window, flags and prompts.
    void _initForMakeSelect(int modeFlags, int exclusionOptions, int queryFlags);

    /// The selection context's query flags.
    void SetSelectorQueryFlags(int flags);

    int selType() const { return m_selType; }

    void setSelType(int type) { m_selType = type; }

    /// The group set of the selection context: members the group input or widening added.
    TavoSelectSet &groupSSet();

    /// The last keyword entered, 1-based; -1 before any.
    int getInputKeyWordsIdx() const { return m_keywordNumber; }

    bool isUserInputCancel() const { return m_status == -5002; }

    bool isUserInputEnter() const { return m_status == 5000; }

    /// The active document requester's null-input flag.
    bool wasNullInput() const;

    bool _isAddOperationCurrent() const { return m_operation == TavoSelUtil::kSelectAdd; }

    /// The selection type of keyword number (n + 12 for 1 to 10, else 7); stored as well.
    int _getSelTypeFromKeyWordsIdx(int number);
    /// Forwards to the requester.
    int getKeywordAfterInput(wchar_t *keyword, int size);
    /// The last entry's entity of the current set; null when it is empty.
    KtDbObjectId GetLastSelectedEntityId() const;
    /// An iterator on the current set's last entry (at the end when the set is empty).
    TavoSelectSet::Iterator GetLastSelectedEntityIterator();

    /// Highlights set and marks the selector as highlighting.
    void doHighLightSS(const TavoSelectSet &set);
    /// With clear true: unhighlights the current set, clears it, invalidates (2, false, false).
    void deHighLightSelectedEnt(bool clear);
    /// Unhighlights set and invalidates (2, true, true).
    void _deHighLightSSet(const TavoSelectSet &set);
    /// Clears the current set and cancels the active document's active selection set.
    void _clearExistedSSetGraph();
    /// Sets cursorType on graphics (null: the active one); the former type, 1 without graphics.
    static int _restoreCursor(TavoGraphics *graphics, int cursorType);

    // What the selection modes and the selector inputs reach
    TavoEntSelectParameter &entSelectParameter() { return m_parameter; }

    /// The selector's own requester (owned).
    TavoAcquireInput *acquireInput() const { return m_input; }

    /// The selection context of the queries; null only when it could not be made.
    TavoDoEntSelectContext *selectContext() const { return m_context; }

    int status() const { return m_status; }

    void setStatus(int status) { m_status = status; }

    /// Whether a point answers a pick (true) or is the opposite corner of a window.
    bool isPointMode() const { return m_pointMode; }

    void setPointMode(bool on) { m_pointMode = on; }

    /// Whether an empty pick starts a window (PICKAUTO).
    bool isAutoWindow() const { return m_autoWindow; }

    void setAutoWindow(bool on) { m_autoWindow = on; }

    bool isMultipleMode() const { return m_multiple; }

    bool isSingleMode() const { return m_single; }

    /// The points of the last input in UCS.
    KtArray<KtGePoint3d> &inputPoints() { return m_inputPoints; }

    void setInputPoints(const KtArray<KtGePoint3d> &points) { m_inputPoints = points; }

    const KtGePoint3d &lastPickPoint() const { return m_lastPickPoint; }

    void setLastPickPoint(const KtGePoint3d &point) { m_lastPickPoint = point; }

    /// The selection being built and, in multiple mode, the entities gathered until Enter.
    TavoSelectSet &currentSet() { return m_current; }

    TavoSelectSet &pendingSet() { return m_pending; }

    int modeFlags() const { return m_modeFlags; }

    int queryFlags() const { return m_queryFlags; }

    TavoSelUtil::eSelectOption operation() const { return m_operation; }

    int duplicateCount() const { return m_duplicates; }

    /// The invalid-input message the last keyword list built.
    const KtString &invalidInputMessage() const { return m_invalidInputMessage; }

    /// Marks a pickfirst redraw as pending.
    void setPickfirstRedraw(bool pending) { m_pickfirstRedraw = pending; }

protected:
    /// Fills the interactive keyword table.
    void _initMapInteractKwdList();
    /// Fills the operation keyword table; entries already present stay.
    void _initMapOperationKwdList();
    /// A point with point mode off: the opposite corner of the automatic window.
    bool responseToOppositeCorner(int &out, TavoSelectorParamsEx *params);

    bool m_highlightWanted = true;
    bool m_autoWindow = true;
    bool m_pointMode = true;
    bool m_single = false;
    bool m_multiple = false;
    bool m_addFlag400000 = true;
    bool m_offerOperationKeywords = true;
    bool m_pickfirstRedraw = false;
    bool m_hasHighlighted = false;
    bool m_repromptAfterMultiple = false;
    int m_modeFlags = 4;
    int m_keywordNumber = -1;
    int m_duplicates = 0;
    TavoSelUtil::eSelectOption m_operation = TavoSelUtil::kSelectAdd;
    int m_status = 5000;
    KtString m_invalidInputMessage;
    TavoSelectSet m_current;
    TavoSelectSet m_pending;
    KtGePoint3d m_lastPickPoint;
    KtArray<KtGePoint3d> m_inputPoints;
    TavoEntSelectParameter m_parameter;
    TavoAcquireInput *m_input = nullptr; // owned
    std::map<int, KwdAndTipStruct> m_interactiveKeywords;
    std::map<int, KwdAndTipStruct> m_operationKeywords;
    TavoDoEntSelectContext *m_context = nullptr; // owned
    int m_queryFlags = 0x800;
    int m_selType = 3;
    KtString m_addPrompt;
    KtString m_removePrompt;
    // Answers groupSSet while no selection context could be made.
    TavoSelectSet m_fallbackGroupSet;
};
