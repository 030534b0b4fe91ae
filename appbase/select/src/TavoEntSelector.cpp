// The selection prompt loop.
#include "TavoEntSelector.h"

#include "KtEdFlatFunctions.h"
#include "PvMorvaResource.h"
#include "PvSysvarValue.h"
#include "TavoAcquireInput.h"
#include "TavoCmdMainLoop.h"
#include "TavoDocContext.h"
#include "TavoEntSelectorLinks.h"
#include "TavoFiberDataExchangeContext.h"
#include "TavoFlatUtil.h"
#include "TavoGraphics.h"
#include "TavoPickfirstProc.h"
#include "TavoResBuf.h"
#include "TavoResourceManager.h"
#include "TavoViewport.h"

#include <cstring>
#include <string>

namespace {

// Both pointers are shared by every selector in the program and start out null. Registering null
// removes a callback, and with neither set doSsGetKwordCallbackFunc answers -1.
TavoSSUserCallbackFunc g_pCBFunc_SSUserKeyword = nullptr;
TavoSSUserCallbackFunc g_pCBFunc_SSUserGetOther = nullptr;

/// A short system variable: through the function interface when it answers, else the table.
short entSelectorShortVar(const wchar_t *name, short fallback)
{
    resbuf value;
    value.restype = RTSHORT;
    value.resval.rint = 0;
    // The type is checked as well as the return code, because rint holds the value only when the
    // answer came back as a short.
    if (ktedGetVar(name, &value) == 5100 && value.restype == RTSHORT)
        return value.resval.rint;
    // stored starts as fallback, and a failed table lookup ends in fallback too, so a caller gets
    // a usable number even when neither source knows the name.
    short stored = fallback;
    if (tavoGetShortSysvar(name, stored))
        return stored;
    return fallback;
}

/// The text of string id formatted with one number, of the type its directive names.
template <typename Number> std::wstring entSelectorFormatAs(unsigned id, Number value)
{
    // Number has to match the directive inside the text, which is why the two wrappers below fix
    // it to long and int. A formatting failure gives an empty string, so a message built from
    // several pieces simply lacks that piece.
    const std::wstring format = entSelectorText(id);
    wchar_t buffer[512] = {};
    if (ktdbStringFormat(buffer, 512, format.c_str(), value) < 0)
        return std::wstring();
    return buffer;
}

/// Texts with "%ld".
std::wstring entSelectorFormat(unsigned id, long value)
{
    return entSelectorFormatAs(id, value);
}

/// Texts with "%d".
std::wstring entSelectorFormatInt(unsigned id, int value)
{
    return entSelectorFormatAs(id, value);
}

std::wstring entSelectorTrim(const std::wstring &text)
{
    // Only blanks and tabs count as space here. For "  ab " first is 2 and last is 3, so two
    // characters are kept. A text of blanks alone has no first character and gives an empty
    // string.
    const size_t first = text.find_first_not_of(L" \t");
    if (first == std::wstring::npos)
        return std::wstring();
    const size_t last = text.find_last_not_of(L" \t");
    return text.substr(first, last - first + 1);
}

// Only the first and second point count. A list of points, as polygons and fences use, is not
// looked at, so parameters carrying just a list still read as having none.
bool entSelectorHasPoints(const TavoSelectorParamsEx *params)
{
    return params && (entSelectorParamsFirstPoint(params) || entSelectorParamsSecondPoint(params));
}

/// The mark of params, -1 without them.
int entSelectorMark(const TavoSelectorParamsEx *params)
{
    return params ? entSelectorParamsMark(params) : -1;
}

/// Whether a pass asks the user for its answer: without parameters, with parameters that carry
/// neither mark nor point, or with a prompt mark (4 to 14).
bool entSelectorAsksUser(const TavoSelectorParamsEx *params)
{
    // A mark of -1 with a point is not asked for, since the point is the answer, while mark 4 is
    // asked for even when points are present.
    const int mark = entSelectorMark(params);
    return !params || (mark == -1 && !entSelectorHasPoints(params)) || (mark >= 4 && mark <= 14);
}

// A non-null point must have three coordinates. Null becomes the origin, so an absent point cannot
// be told from a real one at 0,0,0 afterwards; test the pointer first where that matters.
KtGePoint3d entSelectorPoint(const double *point)
{
    return point ? KtGePoint3d(point[0], point[1], point[2]) : KtGePoint3d::kOrigin;
}

/// point (UCS) in the active view's projection-plane coordinates.
KtGePoint3d entSelectorToRpp(const KtGePoint3d &point)
{
    // Without active graphics or a viewport the point is returned unchanged, still in UCS
    // coordinates.
    TavoGraphics *graphics = tavoGetActiveGraphics();
    const TavoViewport *viewport = graphics ? graphics->activeTavoViewport() : nullptr;
    return viewport ? viewport->ucs2rpp(point) : point;
}

void entSelectorInvalidate(int level, bool allViewports, bool regenerate)
{
    if (TavoGraphics *graphics = tavoGetActiveGraphics())
        graphics->invalidate(level, allViewports, regenerate);
}

void entSelectorHighlight(const TavoSelectSet &set, bool on)
{
    if (TavoGraphics *graphics = tavoGetActiveGraphics())
        graphics->highlightSelectionSet(&set, on);
}

/// The pickfirst set of the active document, or null.
TavoSelectSet *entSelectorPickfirst()
{
    TavoPickfirstProc *proc = tavoGetPickfirstProc();
    return proc ? proc->pickfirstSet() : nullptr;
}

void entSelectorPickfirstAction(int action)
{
    if (TavoPickfirstProc *proc = tavoGetPickfirstProc())
        proc->doAction(action);
}

} // namespace

// ---- Callbacks ---------------------------------------------------------------------------------

int ktedSSSetKwordCallbackPtr(TavoSSUserCallbackFunc callback)
{
    g_pCBFunc_SSUserKeyword = callback;
    return 5100;
}

int ktedSSGetKwordCallbackPtr(TavoSSUserCallbackFunc *callback)
{
    if (!callback)
        return -5001;
    *callback = g_pCBFunc_SSUserKeyword;
    return 5100;
}

int ktedSSSetOtherCallbackPtr(TavoSSUserCallbackFunc callback)
{
    g_pCBFunc_SSUserGetOther = callback;
    return 5100;
}

int ktedSSGetOtherCallbackPtr(TavoSSUserCallbackFunc *callback)
{
    if (!callback)
        return -5001;
    *callback = g_pCBFunc_SSUserGetOther;
    return 5100;
}

// The result is used as a selection type by responseToUserInput and as a plain answer code by
// _processAfterUsrInput: -1 when there is no callback or no usable answer, 3 after a text was
// shown as an error, 11 for the short -1, and 12 for entities or sets. Entities go straight into
// set, so the caller's set can have grown by the time this returns.
int doSsGetKwordCallbackFunc(TavoSelectSet &set, bool useOther, TavoAcquireInput *input)
{
    // The text typed after the input, cut to the callbacks' buffer.
    wchar_t typed[TavoAcquireInput::kKeywordBufferSize] = {};
    if (input)
        (void)input->getKeywordAfterInput(typed, TavoAcquireInput::kKeywordBufferSize);
    // useOther only expresses a preference: when no "other" callback is registered, the keyword
    // callback answers in its place.
    TavoSSUserCallbackFunc callback = useOther && g_pCBFunc_SSUserGetOther
                                              ? g_pCBFunc_SSUserGetOther
                                              : g_pCBFunc_SSUserKeyword;
    if (!callback)
        return -1;
    resbuf *answer = callback(typed);
    if (!answer)
        return -1;
    int result = -1;
    switch (answer->restype) {
    case RB_STRING:
        // The string belongs to the answer list, so it has to be shown before the list is released
        // below. A null string is shown as an empty text.
        if (input)
            input->badInput(true, answer->resval.rstring ? answer->resval.rstring : L"");
        result = 3;
        break;
    case RB_SHORT:
        result = answer->resval.rint == -1 ? 11 : -1;
        break;
    case RB_ENAME:
    case RB_PICKSET:
        // The list may mix entities and named sets. The first item of another type ends the walk,
        // but what was added before it stays. The result is 12 even if nothing was added, so
        // callers must check the length of the set themselves.
        for (const resbuf *rb = answer; rb; rb = rb->rbnext) {
            if (rb->restype == RB_ENAME) {
                KtDbObjectId id;
                // A name is appended only if its key is valid and resolves to a non-null id. Names
                // that fail are skipped without ending the walk.
                if (ktdbValKey(rb->resval.rlname) == Tavo::eOk
                    && ktdbGetObjectId(id, rb->resval.rlname) == Tavo::eOk && !id.isNull())
                    entSelectorSetAppendId(set, id);
            } else if (rb->restype == RB_PICKSET) {
                if (const TavoSelectSet *named = entSelectorNamedSet(rb->resval.rlname))
                    entSelectorSetMerge(set, *named);
            } else {
                break;
            }
        }
        result = 12;
        break;
    default:
        break;
    }
    (void)ktutRelRb(answer);
    return result;
}

// ---- Set utilities -----------------------------------------------------------------------------

int ktutFindSelectSet(const TavoSelectSet &a, const TavoSelectSet &b)
{
    // Counts the entries of a that are also in b. The order of the arguments matters when the
    // result is compared with a length: the toggle step passes the query first and compares with
    // the query's length.
    int found = 0;
    for (int i = 0; i < a.length(); ++i) {
        if (entSelectorSetFindEntry(b, a, i) >= 0)
            ++found;
    }
    return found;
}

int ktutAppendSelectSet(TavoSelectSet &destination, const TavoSelectSet &source)
{
    // The search runs against destination as it grows, so an entry repeated in source is appended
    // once and counted as present afterwards. With A in destination and A, B, B in source, B is
    // added once and the result is 2.
    int present = 0;
    for (int i = 0; i < source.length(); ++i) {
        if (entSelectorSetFindEntry(destination, source, i) >= 0)
            ++present;
        else
            entSelectorSetAppendEntry(destination, source, i);
    }
    return present;
}

int ktutRemoveSelectSet(TavoSelectSet &removed, TavoSelectSet &from, const TavoSelectSet &what)
{
    // what must be a different set from from, because from shrinks while what is walked by index.
    // The result counts the entries really moved; those that from does not hold are skipped.
    int count = 0;
    for (int i = 0; i < what.length(); ++i) {
        const int at = entSelectorSetFindEntry(from, what, i);
        if (at < 0)
            continue;
        // The entry is copied before it is removed, since the index at no longer refers to it once
        // from has closed the gap.
        entSelectorSetAppendEntry(removed, from, at);
        entSelectorSetRemoveAt(from, at);
        ++count;
    }
    return count;
}

// ---- The selector ------------------------------------------------------------------------------

TavoEntSelector::TavoEntSelector()
    : m_input(TavoAcquireInput::create()), m_context(entSelectorNewContext(m_parameter, m_input))
{
    m_parameter.resetBox();
    if (m_input)
        (void)m_input->setCursor(4);
    _initMapInteractKwdList();
}

TavoEntSelector::~TavoEntSelector()
{
    (void)_restoreCursor(nullptr, 1);
    // The context was created on m_parameter and m_input, so it is deleted before the input
    // object.
    entSelectorDeleteContext(m_context);
    delete m_input;
}

void TavoEntSelector::_initMapInteractKwdList()
{
    // The order of the rows is part of the behaviour: it sets the keyword number, and
    // GetKwordListFromInputFlag lists the map in number order. Moving a row changes which number a
    // typed keyword gets. flag is the bit that hides the keyword when it is set in the disabled
    // mask.
    static const struct
    {
        int flag;
        unsigned keyword;
        unsigned tip;
    } rows[] = {{0x2, 5237, 5236},   {0x100, 5239, 5238}, {0x4, 5241, 5240},  {0x8, 5243, 5242},
                {0x200, 5245, 5244}, {0x40, 5247, 5246},  {0x10, 5249, 5248}, {0x20, 5251, 5250},
                {0x80, 5253, 5252},  {0x400, 5255, 5254}};

    int number = kKwdWindow;
    for (const auto &row : rows) {
        KwdAndTipStruct entry;
        entry.flag = row.flag;
        entry.keyword = entSelectorText(row.keyword).c_str();
        entry.tip = entSelectorText(row.tip).c_str();
        m_interactiveKeywords[number++] = entry;
    }
}

void TavoEntSelector::_initMapOperationKwdList()
{
    static const struct
    {
        int flag;
        unsigned keyword;
        unsigned tip;
    } rows[] = {{0x1000, 5257, 5256}, {0x2000, 5259, 5258},  {0x4000, 5261, 5260},
                {0x8000, 5263, 5262}, {0x10000, 5265, 5264}, {0x20000, 5267, 5266},
                {0x40000, 5269, 5268}};

    // This runs for every selection, but an existing entry is kept, so the texts are read once per
    // selector. number advances for skipped rows too, which keeps each row tied to its own number.
    int number = kKwdAdd;
    for (const auto &row : rows) {
        if (m_operationKeywords.count(number) == 0) {
            KwdAndTipStruct entry;
            entry.flag = row.flag;
            entry.keyword = entSelectorText(row.keyword).c_str();
            entry.tip = entSelectorText(row.tip).c_str();
            m_operationKeywords[number] = entry;
        }
        ++number;
    }
}

// Resets the state that a former selection on the same selector may have left. It must run before
// anything that reads m_modeFlags or m_queryFlags, such as _getGroupEntsFromInput.
void TavoEntSelector::_initForMakeSelect(int modeFlags, int exclusionOptions, int queryFlags)
{
    m_operation = TavoSelUtil::kSelectAdd;
    m_single = false;
    m_autoWindow = true;
    m_modeFlags = modeFlags & ~TavoEntSelectorRequest::kModeCleared;
    // Two mode bits are moved into the query flags: 0x100 shifted by 7 becomes 0x8000, and 0x20
    // shifted by 9 becomes 0x4000. Exactly one of 0x1000 and 0x800 is added, depending on
    // exclusion bit 0x40. With m_modeFlags 0x120 and the other two arguments 0 the result is
    // 0xC800.
    m_queryFlags = ((m_modeFlags << 7) & 0x8000) | ((m_modeFlags & 0x20) << 9) | queryFlags
                   | ((exclusionOptions & 0x40) ? 0x1000 : 0x800);
    SetSelectorQueryFlags(m_queryFlags);
    // With PICKAUTO at 0, responseToOppositeCorner does not open a box on its own; only a second
    // point supplied with mark 16 still makes one.
    m_autoWindow = entSelectorShortVar(L"PICKAUTO", 1) != 0;
    m_highlightWanted = entSelectorShortVar(L"HIGHLIGHT", 1) != 0;
    m_multiple = false;
}

// Each turn of the loop acquires input, reacts to it, runs the query, reacts to its result and
// prints a message. The helpers steer it with one code: 0 starts the next turn, 1 ends the
// selection, 2 goes on to the next stage. The result is the size of the selection, or in the two
// group modes the number of entities added or removed.
long TavoEntSelector::doMakeEntSelectSet(TavoSelectSet &output,
                                         const TavoEntSelectorRequest &request)
{
    TavoSelectorParamsEx *params = request.params;
    _initForMakeSelect(request.modeFlags, request.exclusionOptions, request.queryFlags);
    const bool groupEdit =
            (m_modeFlags
             & (TavoEntSelectorRequest::kModeGroupAdd | TavoEntSelectorRequest::kModeGroupRemove))
            != 0;
    int preloaded = 0;
    // The group's present members go into m_current first, so that the final result can be worked
    // out as a difference from preloaded.
    if (groupEdit)
        preloaded = _getGroupEntsFromInput(m_current, params);
    m_operation = (m_modeFlags & TavoEntSelectorRequest::kModeGroupRemove)
                          ? TavoSelUtil::kSelectRemove
                          : TavoSelUtil::kSelectAdd;
    m_addPrompt =
            request.hasAddPrompt ? request.addPrompt : KtString(entSelectorText(5230).c_str());
    m_removePrompt = request.hasRemovePrompt ? request.removePrompt
                                             : KtString(entSelectorText(5231).c_str());
    _initMapOperationKwdList();
    m_single = (m_modeFlags & TavoEntSelectorRequest::kModeSingle) != 0;
    int pickCount = 0;
    bool printTotal = false;

    for (;;) {
        TavoEntSelectorRequest pass;
        // The prompt is chosen anew on each turn, because the add and remove keywords can change
        // m_operation between turns.
        pass.prompt = m_operation != TavoSelUtil::kSelectAdd ? m_removePrompt : m_addPrompt;
        pass.hasPrompt = !pass.prompt.isEmpty();
        if (request.hasKeywords) {
            pass.keywords = request.keywords;
            pass.hasKeywords = true;
        }
        pass.modeFlags = m_modeFlags;
        pass.disabledMask = request.disabledMask;
        pass.params = params;
        (void)doAcquireUserInput(pass);
        // Picks are counted only in multiple mode, where they are collected without a message of
        // their own. The count is reported, and set back to 0, once a step gets as far as its
        // message.
        if (m_multiple && m_selType == TavoSelUtil::kSelPick)
            ++pickCount;

        bool pickfirstUsed = false;
        const int afterInput = _processAfterUsrInput(pickfirstUsed, params);
        if (afterInput == 0)
            continue;
        if (afterInput == 1)
            break;
        // The selection is emptied here, not just left, so that nothing already picked is merged
        // into output after the loop.
        if (m_status == -5002 || m_status == -5001) {
            deHighLightSelectedEnt(true);
            break;
        }

        // The operation of this query: PICKADD and Shift decide for a plain step.
        TavoSelUtil::eSelectOption operation = m_operation;
        // 0x1000 and 0x2000 are the flags of the first two operation keywords; with either one
        // disabled, PICKADD is not consulted and the step stays an add. With PICKADD nonzero,
        // Shift removes and a plain step adds. With PICKADD 0, Shift toggles and a plain step
        // replaces the selection.
        if (operation == TavoSelUtil::kSelectAdd && !(request.disabledMask & 0x1000)
            && !(request.disabledMask & 0x2000)
            && (!params || entSelectorMark(params) == -1 || !entSelectorParamsFirstPoint(params))) {
            const bool shift = m_input && m_input->isShiftHolding();
            if (entSelectorShortVar(L"PICKADD", 2) != 0)
                operation = shift ? TavoSelUtil::kSelectRemove : TavoSelUtil::kSelectAdd;
            else
                operation = shift ? TavoSelUtil::kSelectToggle : TavoSelUtil::kSelectReplace;
        }

        // The counts are cleared before each query, so that the message reports this step alone.
        entSelectorContextResetCounts(m_context);
        // The step's operation is put into m_operation only while the query runs, because
        // doQuerySelectSet reads it there. Restoring it keeps one Shift pick from turning the next
        // prompt into a remove prompt. _processAfterQuery gets the step's operation as an argument
        // instead.
        const TavoSelUtil::eSelectOption persistent = m_operation;
        m_operation = operation;
        pass.queryFlags = m_queryFlags;
        pass.exclusionOptions = request.exclusionOptions;
        const int selected = doQuerySelectSet(nullptr, pass);
        m_operation = persistent;
        int removed = 0;
        const int afterQuery = _processAfterQuery(
                removed, selected ? TavoSelUtil::kSelectedSomething : TavoSelUtil::kSelectedNothing,
                operation, pickfirstUsed, params);
        if (afterQuery == 0)
            continue;
        if (afterQuery == 1)
            break;

        // A result of 0 means that nothing was found, so the user is asked again and the end tests
        // below are passed over.
        if (_printSelectResult(params, pickCount, removed, printTotal) == 0)
            continue;
        const int mark = entSelectorMark(params);
        // Parameters that already carry the whole answer allow one pass only, otherwise the same
        // answer would be applied again and again. Marks 4, 9 and 10, and parameters with neither
        // mark nor points, keep the loop running.
        if (params && mark != 9 && mark != 10 && mark != 4
            && !(mark == -1 && !entSelectorHasPoints(params)))
            break;
        if (m_single && m_current.length() > 0)
            break;
        // The total is left out of the first message, where it would tell no more than the count
        // of that step, and appears from the next one on.
        printTotal = true;
        pickCount = 0;
        if (pickfirstUsed && m_current.length() > 0)
            break;
    }

    entSelectorSetMerge(output, m_current);
    // In the group modes the preloaded members are taken out of the count. A group of 5 of which 2
    // were removed leaves 3 in m_current, and 5 - 3 gives 2. Adding 2 to it leaves 7, and 7 - 5
    // gives 2 as well.
    long result = m_current.length();
    if (m_modeFlags & TavoEntSelectorRequest::kModeGroupRemove)
        result = preloaded - m_current.length();
    else if (m_modeFlags & TavoEntSelectorRequest::kModeGroupAdd)
        result = m_current.length() - preloaded;
    if (m_hasHighlighted && m_current.length() > 0
        && !(m_modeFlags & TavoEntSelectorRequest::kModeKeepHighlight)) {
        entSelectorHighlight(m_current, false);
        entSelectorInvalidate(2, true, true);
        m_hasHighlighted = false;
    }
    return result;
}

// Sources are tried in a fixed order: the pickfirst set, then a point asked from the user, then
// the parameters, whose marks are turned into the same status codes that typed input yields. The
// loop ignores the returned type and reads m_selType and m_status, so both must be right on every
// path that matters to it.
int TavoEntSelector::doAcquireUserInput(TavoEntSelectorRequest &request)
{
    TavoSelectorParamsEx *params = request.params;
    m_parameter.clearPoints();
    m_modeFlags = request.modeFlags;
    // This call also stores m_invalidInputMessage, which _prepareUserInputCtx hands to the input
    // object, so it has to come first.
    const KtString keywordList = GetKwordListFromInputFlag(
            request.disabledMask, request.hasKeywords ? &request.keywords : nullptr, params);
    m_selType = TavoSelUtil::kSelNothing;

    const bool pickfirstOn = entSelectorShortVar(L"PICKFIRST", 1) != 0;
    const TavoSelectSet *pickfirst = entSelectorPickfirst();
    const int pickfirstCount = pickfirst ? pickfirst->length() : 0;
    // A query for a single object accepts a pickfirst set of exactly one entity. Any other count,
    // 0 included, clears the set, and the redraw waits until just before the next point is asked
    // for.
    if (pickfirstCount != 1 && (m_queryFlags & TavoEntSelectorRequest::kQuerySingleObject)) {
        entSelectorPickfirstAction(TavoPickfirstProc::kClear);
        m_pickfirstRedraw = true;
    }

    const int mark = entSelectorMark(params);
    // Points supplied by the caller must win over the pickfirst set. Mark 27 counts as given even
    // without points, and mark 24 never does, because it asks for the pickfirst set itself.
    const bool pointsGiven = params && mark != 24
                             && (entSelectorParamsFirstPoint(params) || mark == 27
                                 || entSelectorParamsSecondPoint(params));
    if (params && entSelectorParamsFilter(params))
        entSelectorContextSetFilter(m_context, entSelectorParamsFilter(params));

    if (pickfirstOn && pickfirstCount > 0
        && !(m_queryFlags & TavoEntSelectorRequest::kQuerySingleObject) && ktedCurFDEState() == 0
        && mark != 29 && !pointsGiven) {
        m_selType = TavoSelUtil::kSelPickfirst;
        return TavoSelUtil::kSelPickfirst;
    }

    _prepareUserInputCtx(params, request.hasPrompt ? request.prompt.kwszPtr() : nullptr,
                         keywordList);

    int status = 5100;
    KtGePoint3d point = KtGePoint3d::kOrigin;
    const bool asks = entSelectorAsksUser(params);
    if (m_pointMode && asks) {
        if (m_input)
            (void)m_input->setCursor(4);
        if (m_pickfirstRedraw) {
            entSelectorInvalidate(1, true, true);
            m_pickfirstRedraw = false;
        }
        // Without an input object the request counts as failed with -5001, and the point stays at
        // the origin.
        double picked[3] = {0.0, 0.0, 0.0};
        status = m_input ? m_input->getPoint(picked) : -5001;
        point.set(picked[0], picked[1], picked[2]);
    } else if (params) {
        const double *first = entSelectorParamsFirstPoint(params);
        const double *second = entSelectorParamsSecondPoint(params);
        switch (mark) {
        case -1:
            point = entSelectorPoint(first ? first : second);
            break;
        case 3:
            status = -5005;
            break;
        case 4:
        case 5:
        case 6:
        case 7:
        case 8:
        case 9:
        case 10:
        case 11:
        case 12:
        case 13:
        case 14:
            // The prompt marks: with point mode off the point is the opposite corner's start.
            break;
        case 16:
            point = entSelectorPoint(first);
            break;
        case 19:
            m_status = 5000;
            m_selType = TavoSelUtil::kSelAll;
            return TavoSelUtil::kSelAll;
        case 20:
            // Here status carries a keyword index, which is one less than the keyword number;
            // responseToUserInput adds the one back. Mark 27 is handled in the same way.
            status = kKwdBox - 1;
            break;
        case 24:
            m_status = 5000;
            m_selType = TavoSelUtil::kSelPickfirst;
            return TavoSelUtil::kSelPickfirst;
        case 27:
            status = kKwdPrevious - 1;
            break;
        default: {
            const KtString literal = entSelectorParamsLiteral(params);
            // The literal is looked up in the list just built for this pass, so a keyword hidden
            // by the disabled mask is not found under its own name.
            status = TavoAcquireInput::getChosenIdxFromGivenKeywordList(literal.kwszPtr(),
                                                                        keywordList.kwszPtr());
            // A literal the prompt does not offer gets the same answer on every pass.
            if (status < 0)
                status = -5001;
            break;
        }
        }
    }

    int out = 3;
    const double pointArray[3] = {point.x, point.y, point.z};
    if (responseToUserInput(status, out, pointArray, params))
        return out;
    // Cancel and keyword are reported to the caller as nothing selected, while m_selType keeps the
    // real type for _processAfterUsrInput.
    if (m_selType == TavoSelUtil::kSelCancel || m_selType == TavoSelUtil::kSelKeyword)
        return TavoSelUtil::kSelNothing;
    return m_selType;
}

// Returning true means that out is the final answer of the pass. Returning false means that the
// type is in m_selType and out is not used. m_status is updated along the way and later decides,
// in _processAfterUsrInput and _processAfterQuery, whether the loop goes on.
bool TavoEntSelector::responseToUserInput(int status, int &out, const double *point,
                                          TavoSelectorParamsEx *params)
{
    const int mark = entSelectorMark(params);
    switch (status) {
    case -5002:
        m_status = -5002;
        m_selType = TavoSelUtil::kSelCancel;
        out = 3;
        return true;
    case 5000:
        m_status = 5000;
        out = 2;
        // Where empty input is accepted, the keyword type makes _processAfterUsrInput return 2 and
        // doQuerySelectSet return 0 without running a query. _processAfterQuery then sees status
        // 5000 with nothing selected, which is where pending entities are taken in and the
        // selection is closed.
        if (m_input && (m_input->ctxFlags() & TavoAcquireInput::kAcceptNull)) {
            m_selType = TavoSelUtil::kSelKeyword;
            out = 3;
        }
        return true;
    case -5001:
        m_status = -5001;
        out = 2;
        return true;
    case 5007:
        m_selType = entSelectorContextUpdateSelType(m_context, m_input);
        m_status = 5100;
        return false;
    case -5005:
        m_status = -5005;
        // The callback's answer becomes the selection type as it stands, and the callback may
        // already have added entities to m_current.
        m_selType = doSsGetKwordCallbackFunc(m_current, true, m_input);
        return false;
    case 5006:
        m_selType = TavoSelUtil::kSelInputEnt;
        // When the input carries no point, m_inputPoints and m_lastPickPoint keep their former
        // values.
        if (m_input && m_input->pickedPoint()) {
            const KtGePoint3d picked = entSelectorPoint(m_input->pickedPoint());
            m_inputPoints.removeAll();
            m_inputPoints.append(picked);
            m_lastPickPoint = picked;
        }
        return false;
    case 5100:
        if (m_pointMode) {
            const KtGePoint3d ucs = entSelectorPoint(point);
            m_parameter.clearPoints();
            // The point is stored twice in different systems: projection-plane coordinates in
            // m_parameter for the query, and UCS coordinates in the context and in
            // m_lastPickPoint. The UCS copy also serves as the first corner if a box is opened
            // later, so it must not be replaced by the converted one.
            m_parameter.addPoint(entSelectorToRpp(ucs));
            m_parameter.selectionType = TavoEntSelectParameter::kKindPoint;
            m_parameter.selectionMode = TavoEntSelectParameter::kModePick;
            m_parameter.viewNumber = entSelectorViewNumber();
            entSelectorContextSetPickPoint(m_context, ucs);
            m_lastPickPoint = ucs;
            m_inputPoints.removeAll();
            m_inputPoints.append(ucs);
            m_status = 5100;
            const bool shift = m_input && m_input->isShiftHolding();
            m_selType = shift ? TavoSelUtil::kSelShiftPick : TavoSelUtil::kSelPick;
            out = m_selType;
            return true;
        }
        return responseToOppositeCorner(out, params);
    default:
        break;
    }

    // A keyword: an index from 0 to 16, else the requester's chosen index.
    int index = status;
    // Indexes 0 to 16 are the 17 built-in places, 10 interactive and 7 operation keywords.
    // Anything else is asked from the input object. Index 0 becomes number 1; if no index is
    // found, m_keywordNumber keeps its former value.
    if (index < 0 || index > 16)
        index = m_input ? m_input->getChosenIdxFromKeywordList(false) : -1;
    if (index >= 0)
        m_keywordNumber = index + 1;
    _getSelTypeFromKeyWordsIdx(m_keywordNumber);

    const double *first = params ? entSelectorParamsFirstPoint(params) : nullptr;
    const double *second = params ? entSelectorParamsSecondPoint(params) : nullptr;
    const KtArray<KtGePoint3d> *listed = params ? entSelectorParamsPoints(params) : nullptr;
    // With both corners supplied nothing is asked. Mark 28 makes a window and 21 a crossing; under
    // another mark selectionMode stays as it was.
    if (first && second) {
        m_parameter.selectionType = TavoEntSelectParameter::kKindRectangle;
        m_parameter.clearPoints();
        m_parameter.addPoint(entSelectorToRpp(entSelectorPoint(first)));
        m_parameter.addPoint(entSelectorToRpp(entSelectorPoint(second)));
        m_parameter.viewNumber = entSelectorViewNumber();
        if (mark == 28)
            m_parameter.selectionMode = TavoEntSelectParameter::kModeWindow;
        else if (mark == 21)
            m_parameter.selectionMode = TavoEntSelectParameter::kModeCrossing;
        return false;
    }
    // A point list needs at least two points. Marks 0 and 2 make a crossing and a window polygon,
    // and 22 makes a fence; other marks load the points but leave type and mode unchanged.
    if (listed && listed->length() >= 2) {
        m_parameter.clearPoints();
        for (int i = 0; i < listed->length(); ++i)
            m_parameter.addPoint(entSelectorToRpp((*listed)[i]));
        if (mark == 0) {
            m_parameter.selectionType = TavoEntSelectParameter::kKindPolygon;
            m_parameter.selectionMode = TavoEntSelectParameter::kModeCrossing;
        } else if (mark == 2) {
            m_parameter.selectionType = TavoEntSelectParameter::kKindPolygon;
            m_parameter.selectionMode = TavoEntSelectParameter::kModeWindow;
        } else if (mark == 22) {
            m_parameter.selectionType = TavoEntSelectParameter::kKindFence;
            m_parameter.selectionMode = TavoEntSelectParameter::kModeCrossing;
        }
        m_parameter.viewNumber = entSelectorViewNumber();
        return false;
    }
    const int asked = entSelectorAskInput(*this, m_selType);
    if (asked == -5002 || asked == -5001 || asked == 5027) {
        m_status = -5002;
        m_selType = TavoSelUtil::kSelCancel;
        out = 3;
        return true;
    }
    // A 5000 left in m_status would make _processAfterQuery treat the whole selection as finished
    // after this one keyword, so it is turned into 5100.
    if (m_status == 5000)
        m_status = 5100;
    return false;
}

// Returns false without touching m_selType when no box may be opened: no second point comes with
// mark 16 and automatic windowing is off. Otherwise it asks for the corner until it gets one, the
// user cancels, or input cannot work at all.
bool TavoEntSelector::responseToOppositeCorner(int &out, TavoSelectorParamsEx *params)
{
    KtGePoint3d corner;
    bool have = false;
    if (params && entSelectorMark(params) == 16 && entSelectorParamsSecondPoint(params)) {
        corner = entSelectorPoint(entSelectorParamsSecondPoint(params));
        have = true;
    } else if (!m_autoWindow) {
        return false;
    }
    bool newPrompt = true;
    while (!have) {
        if (newPrompt) {
            (void)ktutPrintf(L"%ls", entSelectorText(5232).c_str());
            m_pointMode = true;
            newPrompt = false;
        }
        if (m_input) {
            const unsigned former = m_input->ctxFlags();
            // The flag is set on every turn only if it is absent, so onCtxFlagChange is not called
            // when nothing has changed.
            if (!(former & TavoAcquireInput::kNoOsnap)) {
                m_input->setCtxFlags(former | TavoAcquireInput::kNoOsnap);
                m_input->onCtxFlagChange(former);
            }
        }
        const int status = entSelectorGetWindow(m_input, m_lastPickPoint, corner);
        // Without a document nothing can be typed: a failure would come back at once for ever.
        if (status == -5001 && (!m_input || !m_input->docContext())) {
            m_status = -5001;
            m_selType = TavoSelUtil::kSelCancel;
            out = 2;
            return true;
        }
        // Both codes are answered with a message and another try. newPrompt makes the corner
        // prompt appear again, and printing it switches point mode back on.
        if (status == 5000 || status == -5001) {
            if (m_input)
                m_input->badInput(false, entSelectorText(2451).c_str());
            m_pointMode = false;
            newPrompt = true;
            continue;
        }
        if (status == 5100) {
            have = true;
            break;
        }
        if (status == -5002) {
            // Cancelling the corner drops the box and not the selection. With status 5000 instead
            // of -5002, _processAfterUsrInput prints a count of 0 and returns 0, so the loop asks
            // again and m_current is kept.
            m_status = 5000;
            m_selType = TavoSelUtil::kSelCancel;
            out = 3;
            return true;
        }
        if (!m_input)
            return false;
    }
    m_status = 5100;
    m_parameter.selectionType = TavoEntSelectParameter::kKindRectangle;
    m_parameter.selectionMode = TavoEntSelectParameter::kModeBox;
    m_parameter.clearPoints();
    m_parameter.addPoint(entSelectorToRpp(m_lastPickPoint));
    m_parameter.addPoint(entSelectorToRpp(corner));
    m_parameter.viewNumber = entSelectorViewNumber();
    m_inputPoints.removeAll();
    m_inputPoints.append(m_lastPickPoint);
    m_inputPoints.append(corner);
    m_selType = TavoSelUtil::kSelBox;
    return false;
}

// Returns 0 to ask again, 1 to finish and 2 to run the query. Most keywords only change the state
// for later steps and so return 0.
int TavoEntSelector::_processAfterUsrInput(bool &pickfirstUsed, TavoSelectorParamsEx *params)
{
    const int mark = entSelectorMark(params);
    switch (m_selType) {
    case TavoSelUtil::kSelKeyword: {
        if (m_status == 5000)
            return 2;
        switch (m_keywordNumber) {
        case kKwdAdd:
        case kKwdUndo:
            m_operation = TavoSelUtil::kSelectAdd;
            break;
        case kKwdRemove:
            m_operation = TavoSelUtil::kSelectRemove;
            break;
        case kKwdMultiple:
            // Automatic windowing is switched off while picks are being collected. m_pending is
            // cleared only on entering the mode, so giving the keyword twice does not lose what
            // was collected, and m_repromptAfterMultiple allows the prompt to be shown once more.
            m_autoWindow = false;
            if (!m_multiple) {
                m_multiple = true;
                m_pending.clear();
            }
            m_repromptAfterMultiple = true;
            break;
        case kKwdPrevious: {
            const TavoSelectSet *active = GetActiveSelectionSet();
            // The keyword needs a non-empty active set. Mark 27 goes through even without one,
            // because its request came from the parameters and a refusal would only bring the same
            // request back on the next turn.
            if ((active && active->length() > 0) || mark == 27) {
                m_selType = TavoSelUtil::kSelPrevious;
            } else {
                if (m_input)
                    m_input->badInput(false, entSelectorText(5206).c_str());
                return 0;
            }
            break;
        }
        case kKwdAuto:
            m_autoWindow = true;
            break;
        case kKwdSingle:
            m_single = true;
            break;
        default:
            // A caller's own keyword is passed to the keyword callback. Entities added by it lead
            // on to the query stage, no answer under parameters leaves the keyword type so the
            // loop can continue, and anything else stops the selection.
            if (m_keywordNumber >= kKwdFirstCaller && m_status == -5005) {
                const int answer = doSsGetKwordCallbackFunc(m_current, false, m_input);
                if (params && answer == -1)
                    m_selType = TavoSelUtil::kSelKeyword;
                else if (answer == 12 && m_current.length() > 0)
                    m_selType = TavoSelUtil::kSelCallbackAdded;
                else
                    m_selType = TavoSelUtil::kSelStop;
                if (m_selType == TavoSelUtil::kSelStop)
                    return 1;
            }
            break;
        }
        // Choosing single mode when something is already selected ends the selection at once,
        // without another pick.
        if (m_single && m_current.length() > 0)
            return 1;
        if (m_selType == TavoSelUtil::kSelPrevious || m_selType == TavoSelUtil::kSelCallbackAdded)
            return 2;
        return 0;
    }
    case TavoSelUtil::kSelPickfirst:
        pickfirstUsed = true;
        if (mark == 24) {
            const TavoSelectSet *pickfirst = entSelectorPickfirst();
            // doAcquireUserInput reports the pickfirst type for mark 24 without looking at the
            // variable or the set, so both are checked here. If either fails, the selection stops
            // instead of asking.
            if (entSelectorShortVar(L"PICKFIRST", 1) != 0 && pickfirst && pickfirst->length() > 0)
                return 2;
            m_selType = TavoSelUtil::kSelStop;
            return 1;
        }
        return 2;
    case TavoSelUtil::kSelCancel:
        if (m_status == -5002)
            return 2;
        (void)ktutPrintf(L"%ls", entSelectorFormat(5207, 0).c_str());
        return 0;
    case TavoSelUtil::kSelInvalid:
        if (mark == 3) {
            // The mark is dropped so that the next turn does not produce status -5005 and call the
            // callback again.
            entSelectorParamsDropMark(params);
            return 0;
        }
        return 2;
    default:
        return 2;
    }
}

// Returns 1 when the query found something. The result stays in the context, where
// _processAfterQuery fetches it. Only a plain add is merged here; the other operations and
// multiple mode are left to that method. The first argument is not used.
int TavoEntSelector::doQuerySelectSet(TavoSelectSet *, TavoEntSelectorRequest &request)
{
    if (m_selType == TavoSelUtil::kSelCancel || m_selType == TavoSelUtil::kSelKeyword)
        return 0;
    int options = 0;
    if (request.queryFlags & TavoEntSelectorRequest::kQuerySubEntity)
        options |= TavoEntSelectParameter::kSubEntitySelect;
    if (request.queryFlags & TavoEntSelectorRequest::kQueryNested)
        options |= TavoEntSelectParameter::kNestedSelect;
    m_parameter.flags = options;
    m_duplicates = 0;
    const TavoSelectSet *result = entSelectorRunMode(*this, m_context, m_selType, request);
    if (!result || result->length() == 0)
        return 0;
    if (m_operation == TavoSelUtil::kSelectAdd && !m_multiple) {
        const int before = m_current.length();
        entSelectorSetMerge(m_current, *result);
        // The duplicates are the found entities that did not make the set longer. With 3 before, 4
        // found and 5 afterwards, 3 + 4 - 5 gives 2.
        m_duplicates = before + result->length() - m_current.length();
    }
    return 1;
}

// Returns 0 to ask again without a message, 1 to finish and 2 to go on to the message. m_status
// tells whether the step ended the selection, and operation is that of this step, which Shift may
// have made different from m_operation.
int TavoEntSelector::_processAfterQuery(int &removed, TavoSelUtil::eSelectionResult result,
                                        TavoSelUtil::eSelectOption operation, bool pickfirstUsed,
                                        TavoSelectorParamsEx *params)
{
    removed = 0;
    const int mark = entSelectorMark(params);
    const bool pointGiven = entSelectorHasPoints(params);
    // Decides how a step without a result ends. Finishing here keeps a supplied point that hit
    // nothing from being tried for ever. In point mode the code 2 leads to the message with a
    // count of 0, after which the user is asked again.
    auto finalChecks = [&]() -> int {
        if (mark == 5)
            return 1;
        if ((m_modeFlags & TavoEntSelectorRequest::kModeSingle) && m_pointMode)
            return 1;
        if (params && mark == -1 && pointGiven)
            return 1;
        return m_pointMode ? 2 : 0;
    };

    if (result == TavoSelUtil::kSelectedNothing) {
        if (m_status == -5002 || m_status == -5001) {
            deHighLightSelectedEnt(true);
            if (m_selType == TavoSelUtil::kSelNothing)
                return 1;
            return finalChecks();
        }
        if (m_status == 5100) {
            if (m_multiple)
                return 0;
            return finalChecks();
        }
        if (m_status == 5000) {
            // Ending the input in multiple mode does not end the selection: it takes in everything
            // collected in m_pending as one step.
            if (m_multiple) {
                if (m_pending.length() > 0) {
                    const int found = m_pending.length();
                    // The query itself found nothing in this step, so the pending count is stored
                    // as the found count for the message to report.
                    entSelectorContextSetFound(m_context, found);
                    const int before = m_current.length();
                    if (m_operation == TavoSelUtil::kSelectRemove) {
                        entSelectorHighlight(m_pending, false);
                        entSelectorInvalidate(2, true, true);
                        TavoSelectSet taken;
                        removed = ktutRemoveSelectSet(taken, m_current, m_pending);
                    } else {
                        if (m_highlightWanted)
                            doHighLightSS(m_pending);
                        entSelectorSetMerge(m_current, m_pending);
                    }
                    const int change = m_current.length() - before;
                    // The change is negative when entities were removed, hence the absolute value.
                    // With 5 pending and a set that grew by 3, the result is 2.
                    m_duplicates = found - (change < 0 ? -change : change);
                    m_pending.clear();
                }
                m_autoWindow = true;
            } else if (m_current.length() > 0) {
                // The active set is the one the previous keyword checks, so the finished selection
                // is merged into it before the loop ends.
                if (TavoSelectSet *active = GetActiveSelectionSetNoConst())
                    entSelectorSetMerge(*active, m_current);
            }
            // m_multiple must still hold its old value in this test. Clearing it earlier would end
            // the whole selection when only the collecting was finished.
            if (!pickfirstUsed && !m_multiple)
                return 1;
            m_multiple = false;
            return finalChecks();
        }
        return finalChecks();
    }

    const TavoSelectSet *query = entSelectorContextResult(m_context);
    TavoSelectSet empty;
    // An empty set stands in for an absent result, so the cases below need no null test.
    const TavoSelectSet &q = query ? *query : empty;
    // Highlighting a step's result in add mode: with parameters only for some marks and when
    // they carry no points.
    const bool highlightStep =
            m_highlightWanted && !m_multiple
            && (!params || ((mark == 4 || mark == 9 || mark == 10 || mark == -1) && !pointGiven));
    switch (operation) {
    case TavoSelUtil::kSelectAdd:
        if (m_multiple) {
            // Collected entities are neither highlighted nor reported yet; code 0 goes straight
            // back to the prompt.
            entSelectorSetMerge(m_pending, q);
            return 0;
        }
        if (highlightStep)
            doHighLightSS(q);
        break;
    case TavoSelUtil::kSelectReplace:
        // The old entities must lose their highlight before the set is cleared, since afterwards
        // nothing tells which ones they were.
        _deHighLightSSet(m_current);
        m_current.clear();
        entSelectorSetMerge(m_current, q);
        if (m_highlightWanted && !m_multiple)
            doHighLightSS(m_current);
        break;
    case TavoSelUtil::kSelectToggle: {
        // The query is removed only if all of it is already selected; otherwise its new part is
        // added and the rest stays. With A and B selected, a query of B and C adds C and counts
        // one duplicate, while a query of A and B removes both.
        const int already = ktutFindSelectSet(q, m_current);
        if (already > 0 && already >= q.length()) {
            if (m_multiple) {
                entSelectorSetMerge(m_pending, q);
                return 0;
            }
            TavoSelectSet taken;
            removed = ktutRemoveSelectSet(taken, m_current, q);
            _deHighLightSSet(taken);
        } else {
            const int before = m_current.length();
            entSelectorSetMerge(m_current, q);
            m_duplicates = before + q.length() - m_current.length();
            if (highlightStep)
                doHighLightSS(q);
            if (m_multiple) {
                entSelectorSetMerge(m_pending, q);
                return 0;
            }
        }
        break;
    }
    case TavoSelUtil::kSelectRemove: {
        if (m_multiple) {
            entSelectorSetMerge(m_pending, q);
            return 0;
        }
        TavoSelectSet taken;
        // taken receives only what really was in m_current, so entities that were hit but not
        // selected do not have their highlight touched.
        removed = ktutRemoveSelectSet(taken, m_current, q);
        _deHighLightSSet(taken);
        break;
    }
    }

    if (m_status == 5000 && m_current.length() > 0) {
        // A pickfirst result replaces the active set, while the results of other modes are merged
        // into it.
        if (TavoSelectSet *active = GetActiveSelectionSetNoConst()) {
            if (m_selType == TavoSelUtil::kSelPickfirst)
                *active = m_current;
            else
                entSelectorSetMerge(*active, m_current);
        }
        if (!pickfirstUsed && !m_multiple) {
            // Fence and polygon steps go on to the message; every other type ends the selection
            // here.
            return m_selType == TavoSelUtil::kSelFence || m_selType == TavoSelUtil::kSelWPolygon
                                   || m_selType == TavoSelUtil::kSelCPolygon
                           ? 2
                           : 1;
        }
        if (mark == 6 || mark == 13) {
            entSelectorPickfirstAction(TavoPickfirstProc::kClear);
            m_pickfirstRedraw = true;
        }
        return 2;
    }
    return 2;
}

// Returns 0 when nothing was found, which sends the loop back to the prompt, and 2 otherwise.
// Under parameters it stays silent unless the mark is 4, 9 or 10, or there is neither mark nor
// point.
int TavoEntSelector::_printSelectResult(TavoSelectorParamsEx *params, int pickCount, int removed,
                                        bool withTotal)
{
    const int mark = entSelectorMark(params);
    if (params && mark != 9 && mark != 10 && mark != 4 && mark != -1)
        return 2;
    if (params && mark == -1 && entSelectorHasPoints(params))
        return 2;
    if (!entSelectorShouldDisplayMessage())
        return 2;

    EntSelectorCounts counts;
    entSelectorContextCounts(m_context, counts);
    std::wstring line;
    if (pickCount > 0)
        line += entSelectorFormat(5208, pickCount);
    // Rejected entities are taken off the found count: 10 found with 2 locked and 1 filtered shows
    // 7. notInSpace and bigViewport are not subtracted and appear only in the notes below.
    const long shown = long(counts.found) - counts.notExplodable - counts.locked - counts.minsert
                       - counts.xref - counts.filtered;
    line += entSelectorFormat(5207, shown);
    if (counts.found == 0) {
        (void)ktutPrintf(L"%ls", line.c_str());
        return 0;
    }
    if (removed == 0 && (m_modeFlags & TavoEntSelectorRequest::kModeGroupRemove))
        line += entSelectorText(5224);
    if (m_duplicates > 0)
        line += entSelectorFormat(5210, m_duplicates);
    // The filter note is added only when something is left after filtering.
    if (counts.filtered > 0 && shown > 0)
        line += counts.filtered == 1 ? entSelectorText(5226)
                                     : entSelectorFormat(5227, counts.filtered);
    if (removed > 0)
        line += entSelectorFormat(5223, removed);
    if (counts.groups == 1)
        line += entSelectorText(5229);
    else if (counts.groups > 1)
        line += entSelectorFormatInt(5228, counts.groups);
    if (withTotal)
        line += entSelectorFormat(5225, m_current.length());
    (void)ktutPrintf(L"%ls", line.c_str());

    // m_operation is the lasting operation again at this point, so a Shift step in add mode still
    // gets these notes.
    if (m_operation == TavoSelUtil::kSelectAdd && m_input) {
        const struct
        {
            int count;
            unsigned one;
            unsigned many;
        } notes[] = {{counts.locked, 5211, 5212},      {counts.notInSpace, 5213, 5214},
                     {counts.bigViewport, 5215, 5216}, {counts.notExplodable, 5217, 5218},
                     {counts.minsert, 5219, 5220},     {counts.xref, 5221, 5222}};

        for (const auto &note : notes) {
            if (note.count == 1)
                m_input->prompt(entSelectorText(note.one).c_str());
            else if (note.count > 1)
                m_input->prompt(entSelectorFormatInt(note.many, note.count).c_str());
        }
    }
    return 2;
}

// Builds the list as local names, a separate underscore, then global names, and stores the message
// for invalid input as a side effect. A hidden keyword becomes "dummy" in both halves, so those
// after it keep their index. With A_X, a hidden one and C_Z the list is "A dummy C _ X dummy Z".
KtString TavoEntSelector::GetKwordListFromInputFlag(int disabledMask,
                                                    const KtString *callerKeywords,
                                                    TavoSelectorParamsEx *params)
{
    // 0x3FE covers the flags of all interactive keywords except the one with 0x400, so this text
    // is used when nearly all of them are switched off.
    const bool singleObject =
            disabledMask == 0x3FE && (m_queryFlags & TavoEntSelectorRequest::kQuerySingleObject);
    std::wstring message = entSelectorText(singleObject ? 5303 : 5233);
    std::wstring local;
    std::wstring global;
    auto addTable = [&](const std::map<int, KwdAndTipStruct> &table, bool checkX) {
        for (const auto &row : table) {
            const KwdAndTipStruct &entry = row.second;
            bool offered = !(entry.flag & disabledMask);
            // This keyword needs mark 29 as well as a clear flag bit; otherwise it is listed as a
            // dummy.
            if (checkX && row.first == kKwdX && entSelectorMark(params) != 29)
                offered = false;
            if (!offered) {
                local += L"dummy ";
                global += L"dummy ";
                continue;
            }
            const std::wstring keyword = entry.keyword.kwszPtr() ? entry.keyword.kwszPtr() : L"";
            const size_t bar = keyword.find(L'_');
            // The text is split at the first underscore, and without one the same word serves as
            // local and global name.
            const std::wstring left =
                    entSelectorTrim(bar == std::wstring::npos ? keyword : keyword.substr(0, bar));
            const std::wstring right =
                    bar == std::wstring::npos ? left : entSelectorTrim(keyword.substr(bar + 1));
            local += left + L" ";
            global += right + L" ";
            message += std::wstring(entry.tip.kwszPtr() ? entry.tip.kwszPtr() : L"") + L"/";
        }
    };
    addTable(m_interactiveKeywords, true);
    const bool hasCaller = callerKeywords && !callerKeywords->isEmpty();
    if (m_offerOperationKeywords)
        addTable(m_operationKeywords, false);
    else if (hasCaller)
        for (int i = 0; i < 7; ++i) {
            local += L"dummy ";
            global += L"dummy ";
        }
    if (hasCaller) {
        const std::wstring text = callerKeywords->kwszPtr();
        const size_t bar = text.find(L'_');
        const std::wstring left =
                entSelectorTrim(bar == std::wstring::npos ? text : text.substr(0, bar));
        std::wstring right =
                bar == std::wstring::npos ? std::wstring() : entSelectorTrim(text.substr(bar + 1));
        // The caller's text may hold several words on each side of the underscore. If the global
        // side is empty or blank, the local words are used for both.
        if (right.empty())
            right = left;
        local += left + L" ";
        global += right + L" ";
        // The local words become the tips: "Aa  Bb" turns into "Aa//Bb", and the loop below
        // shortens it to "Aa/Bb".
        std::wstring tips = left;
        for (wchar_t &c : tips)
            if (c == L' ')
                c = L'/';
        for (size_t at = tips.find(L"//"); at != std::wstring::npos; at = tips.find(L"//"))
            tips.erase(at, 1);
        message += tips;
    }
    if (!message.empty() && message.back() == L'/')
        message.pop_back();
    m_invalidInputMessage = message.c_str();
    if (!local.empty() && local.back() == L' ')
        local.pop_back();
    std::wstring list = local + L" _ " + global;
    if (!list.empty() && list.back() == L' ')
        list.pop_back();
    return KtString(list.c_str());
}

void TavoEntSelector::_prepareUserInputCtx(TavoSelectorParamsEx *params, const wchar_t *prompt,
                                           const KtString &keywordList)
{
    if (!m_input)
        return;
    // In multiple mode the prompt is shown once after the keyword and not for every pick.
    if (m_pointMode && entSelectorAsksUser(params) && (!m_multiple || m_repromptAfterMultiple)) {
        m_repromptAfterMultiple = false;
        if (prompt)
            m_input->prompt(prompt);
    }
    const unsigned former = m_input->ctxFlags();
    unsigned flags = former;
    if (!keywordList.isEmpty()) {
        // With keywords on offer, a fixed set of flags replaces the current ones; without them the
        // current flags are kept. Either way kCheckLimits is cleared before the flags are set.
        flags = 0x18300038;
        m_input->setInvalidInputMsg(m_invalidInputMessage.kwszPtr());
        m_input->setKeywordList(keywordList.kwszPtr());
    }
    if (m_addFlag400000)
        flags |= 0x400000;
    flags &= ~unsigned(TavoAcquireInput::kCheckLimits);
    m_input->setCtxFlags(flags);
    m_input->onCtxFlagChange(former);
}

int TavoEntSelector::_getGroupEntsFromInput(TavoSelectSet &output, TavoSelectorParamsEx *params)
{
    const bool groupEdit =
            (m_modeFlags
             & (TavoEntSelectorRequest::kModeGroupAdd | TavoEntSelectorRequest::kModeGroupRemove))
            != 0;
    if (!groupEdit)
        return 0;
    int count = 0;
    if (params)
        count = entSelectorPreloadGroup(output, entSelectorParamsGroup(params));
    // Highlighting also sets m_hasHighlighted, so the preloaded members are covered by the
    // clean-up at the end of doMakeEntSelectSet.
    doHighLightSS(output);
    return count;
}

void TavoEntSelector::SetSelectorQueryFlags(int flags)
{
    // The flags are held both here and in the context. Going through this method keeps the two
    // equal; assigning m_queryFlags alone would leave the context with the old value.
    m_queryFlags = flags;
    entSelectorContextSetQueryFlags(m_context, flags);
}

TavoSelectSet &TavoEntSelector::groupSSet()
{
    return entSelectorContextGroupSet(m_context, m_fallbackGroupSet);
}

bool TavoEntSelector::wasNullInput() const
{
    // The answer comes from the input object of the active document and not from m_input. Without
    // a document the result is false.
    TavoDocContext *doc = GetTavoAppCtxActiveDocContext();
    TavoAcquireInput *input = doc ? tavoGetAcquireInput(doc) : nullptr;
    return input && input->wasNullInput();
}

int TavoEntSelector::_getSelTypeFromKeyWordsIdx(int number)
{
    // The types for the interactive keywords lie 12 above their numbers, so a number 5 in that
    // range gives type 17. The numbers and the types must therefore keep the same order. Anything
    // outside the range is a plain keyword for _processAfterUsrInput.
    m_selType = number >= kKwdWindow && number <= kKwdX ? number + 12 : TavoSelUtil::kSelKeyword;
    return m_selType;
}

int TavoEntSelector::getKeywordAfterInput(wchar_t *keyword, int size)
{
    return m_input ? m_input->getKeywordAfterInput(keyword, size) : -5001;
}

KtDbObjectId TavoEntSelector::GetLastSelectedEntityId() const
{
    KtDbObjectId id;
    // Last means last in the order of m_current. An empty set gives a null id.
    if (m_current.length() > 0)
        (void)m_current.getAt(m_current.length() - 1, id);
    return id;
}

TavoSelectSet::Iterator TavoEntSelector::GetLastSelectedEntityIterator()
{
    const int length = m_current.length();
    return m_current.iteratorAt(length > 0 ? length - 1 : 0);
}

void TavoEntSelector::doHighLightSS(const TavoSelectSet &set)
{
    entSelectorHighlight(set, true);
    // This flag is what makes doMakeEntSelectSet take the highlight off at the end, so
    // highlighting should go through this method.
    m_hasHighlighted = true;
}

void TavoEntSelector::deHighLightSelectedEnt(bool clear)
{
    if (!clear)
        return;
    // The highlight is taken off while m_current still holds the entities. The set is empty
    // afterwards, so call this only to give up the selection.
    entSelectorHighlight(m_current, false);
    m_current.clear();
    entSelectorInvalidate(2, false, false);
}

void TavoEntSelector::_deHighLightSSet(const TavoSelectSet &set)
{
    // Only the display changes: neither the contents of set nor m_hasHighlighted is touched.
    entSelectorHighlight(set, false);
    entSelectorInvalidate(2, true, true);
}

void TavoEntSelector::_clearExistedSSetGraph()
{
    m_current.clear();
    if (TavoDocContext *doc = GetTavoAppCtxActiveDocContext())
        cancelActiveSelectionSet(doc);
}

int TavoEntSelector::_restoreCursor(TavoGraphics *graphics, int cursorType)
{
    TavoGraphics *target = graphics ? graphics : tavoGetActiveGraphics();
    if (!target)
        return 1;
    // The former type is returned so that a caller can pass it back later. Without graphics
    // nothing is set and the result is 1, the same type the destructor restores.
    const int former = int(target->cursorType());
    target->setCursorType(std::uint32_t(cursorType));
    return former;
}
