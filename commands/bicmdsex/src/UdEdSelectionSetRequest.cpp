// The entity selection request: one selection through the interactive entity selector per call.
#include "UdEdSelectionSetRequest.h"

#include "KtDbHostApplicationServices.h"
#include "KtDbUcsConversion.h"
#include "KtGsView.h"
#include "KtRxModuleGlobal.h"
#include "PvBiCmdsExServices.h"
#include "TavoDocContext.h"
#include "TavoEntSelectorEx.h"
#include "TavoEntSelectorRequest.h"
#include "TavoGraphics.h"
#include "TavoMemory.h"
#include "TavoResBuf.h"
#include "TavoRtCodes.h"
#include "TavoSelectSet.h"

#include "CStringArray.h"
#include "IOrelIOManager.h"
#include "UdEdSelectionSet.h"

namespace {

KtDbDatabase *selectionRequestWorkingDatabase()
{
    // The global services pointer can be null; callers then get a null database.
    return s_pServices ? s_pServices->workingDatabase() : nullptr;
}

/// point, in the current UCS, in world coordinates.
KtGePoint3d selectionRequestToWorld(const KtGePoint3d &point)
{
    const double ucs[3] = {point.x, point.y, point.z};
    // The output starts as a copy of the input, so a conversion that fails without writing gives
    // back the point as it came in.
    double wcs[3] = {point.x, point.y, point.z};
    (void)ktdbUcs2Wcs(ucs, wcs, false);
    return KtGePoint3d(wcs[0], wcs[1], wcs[2]);
}

/// A new filter item of code holding a copy of text; null when memory is exhausted.
resbuf *selectionRequestTextItem(int code, const wchar_t *text)
{
    resbuf *item = ktutNewRb(code);
    if (!item)
        return nullptr;
    // The item is released when its text cannot be copied. A caller thus gets either a complete
    // item or null, never one without text.
    if (ktutNewString(text, item->resval.rstring) != Tavo::eOk || !item->resval.rstring) {
        (void)ktutRelRb(item);
        return nullptr;
    }
    return item;
}

/// Hands keyword, the one the selector took, to the input and output service.
void selectionRequestHandOnKeyword(wchar_t *keyword, int size, ITavoBuildInCommandContext *context)
{
    // The last slot is overwritten with a terminator, whatever the selector wrote, so the text
    // cannot run past the buffer. size must be the full buffer length and at least 1; for 512 the
    // terminator goes to index 511.
    keyword[size - 1] = L'\0';
    if (IOrelIOManager *io = bicmdsexIO(context))
        io->setKeywordAfterSelectSetRequest(keyword);
}

constexpr int kSelectionKeywordSize = 512;

} // namespace

// ---- The result ------------------------------------------------------------------------------

UdEdSelectionSetResultImplementation::UdEdSelectionSetResultImplementation()
    : m_selectionSet(UdEdSelectionSet::createObject(selectionRequestWorkingDatabase(), nullptr)),
      m_pickPoints(0, 8)
{}

UdEdSelectionSetResultImplementation::~UdEdSelectionSetResultImplementation()
{
    // The result created this object and deletes it, so a pointer obtained from getSelectionSet
    // must not be deleted or kept longer than the result.
    delete m_selectionSet;
}

ContainerBase<KtGePoint3d> &UdEdSelectionSetResultImplementation::getPointContainer()
{
    return m_pickPoint;
}

UdEdSelectionSet *UdEdSelectionSetResultImplementation::getSelectionSet()
{
    return m_selectionSet;
}

const PvVector<SubentityData> &UdEdSelectionSetResultImplementation::getSubentitiesData() const
{
    return m_subentities;
}

KtArray<KtGePoint3d> &UdEdSelectionSetResultImplementation::getPoints()
{
    return m_pickPoints;
}

const std::map<KtDbObjectId, KtDbObjectId> &
UdEdSelectionSetResultImplementation::getEntitiesInViewsMap() const
{
    return m_entitiesInViews;
}

void UdEdSelectionSetResultImplementation::resetPickPoint()
{
    // Only the list of points is emptied. The single pick point, the selection and the map of
    // entities in viewports keep their contents from earlier questions.
    m_pickPoints.setLogicalLength(0);
}

void UdEdSelectionSetResultImplementation::appendPickPoint(KtGePoint3d point)
{
    m_pickPoints.append(point);
}

void UdEdSelectionSetResultImplementation::setSelectionSet(TavoSelectSet *set)
{
    KtDbDatabase *database = nullptr;
    KtDbObjectId first;
    // The database is taken from the first selected entity, which need not lie in the working
    // database. A null or empty set falls back to the working one.
    if (set && set->getAt(0, first))
        database = first.database();
    if (!database)
        database = selectionRequestWorkingDatabase();
    // The result keeps its own copy: the selector empties its set at the start of every
    // selection, and a cancelled one must leave the previous result as it was.
    if (set)
        m_loaded = *set;
    else
        m_loaded.clear();
    // m_loaded has to be filled before this call, since its address is what the selection set
    // receives.
    m_selectionSet->setSelectSet(&m_loaded, database);
}

// An entity that is already in the map keeps its first viewport, because emplace does not
// overwrite.
void UdEdSelectionSetResultImplementation::insertEntityInView(const KtDbObjectId &entity,
                                                              const KtDbObjectId &viewport)
{
    (void)m_entitiesInViews.emplace(entity, viewport);
}

// ---- The request -----------------------------------------------------------------------------

UdEdSelectionSetRequest::UdEdSelectionSetRequest()
    : m_excludeOptions(0x701),
      m_usingPreviousMode(kUsingPreviousSelectionSet),
      m_savePreviousMode(kNotSavingPreviousSelectionSet),
      m_highlightRemovingMode(kRemoveHighlight),
      m_selectionKind(1),
      m_excludeBit0(1),
      m_alternateQuery(0),
      m_selectorParams(nullptr, TavoSelUtil::kMarkNone),
      m_selector(new TavoEntSelectorEx),
      m_selectorModeValue(1),
      m_viewportPickAllowed(0)
{}

UdEdSelectionSetRequest::~UdEdSelectionSetRequest()
{
    // The highlight has to go while the selector still exists, because the selector is what
    // removes it.
    m_selector->dehlSelected(4);
    delete m_selector;
    // The parameters hold a second pointer to the chain in m_filter. It is cleared before the
    // chain is released, so that they are not left pointing at freed items.
    m_selectorParams.filter = nullptr;
    (void)ktutRelRb(m_filter);
}

void UdEdSelectionSetRequest::setDispPrompt(const OrelString &prompt)
{
    m_dispPrompt = prompt;
}

void UdEdSelectionSetRequest::setUsingPreviousSelectionSetMode(UsingPreviousSelectionSetMode mode)
{
    m_usingPreviousMode = mode;
}

void UdEdSelectionSetRequest::setSavePreviousSelectionSetMode(SavePreviousSelectionSetMode mode)
{
    m_savePreviousMode = mode;
}

void UdEdSelectionSetRequest::setHighlightRemovingMode(HighlightRemovingMode mode)
{
    m_highlightRemovingMode = mode;
}

void UdEdSelectionSetRequest::setAutoSelectionMethod(AutoSelectionMethod method)
{
    m_autoSelectionMethod = method;
    // The method matters to askUser only through the mark set here. A method outside the four
    // cases leaves the mark as it was.
    switch (method) {
    case kAutoSelectionCrossing:
        m_selectorParams.mark = TavoSelUtil::kMarkCrossing;
        break;
    case kAutoSelectionFence:
        m_selectorParams.mark = TavoSelUtil::kMarkFence;
        break;
    case kAutoSelectionAll:
        m_selectorParams.mark = TavoSelUtil::kMarkALL;
        break;
    case kAutoSelectionLast:
        m_selectorParams.mark = TavoSelUtil::kMarkLast;
        break;
    default:
        break;
    }
}

void UdEdSelectionSetRequest::setPointSubentitySelectionMode(KPointSubentitySelectionMode mode)
{
    m_pointSubentityMode = mode;
}

void UdEdSelectionSetRequest::setRefeditSetMode(RefeditSetMode mode)
{
    m_refeditSetMode = mode;
}

void UdEdSelectionSetRequest::setUsingCrossingInsteadWindow(bool on)
{
    m_crossingInsteadWindow = on;
}

void UdEdSelectionSetRequest::setPickAddValue(bool on)
{
    m_pickAddValue = on;
}

void UdEdSelectionSetRequest::setSelectionKind(std::int32_t kind)
{
    // askUser sends kind 2 to askSingle and every other value to askMultiple. There kind 0 adds
    // flag 16, while kind 3 stores no single pick point and reports a selection without result as
    // RTFAILED instead of RTREJECTED.
    m_selectionKind = kind;
}

void UdEdSelectionSetRequest::setExcludeOptionFlag(std::int32_t flag)
{
    // Only the value 1 sets bit 0x1 of the exclusion options; any other value clears it.
    m_excludeBit0 = flag;
}

void UdEdSelectionSetRequest::setAlternateQuery(std::int32_t on)
{
    m_alternateQuery = on;
}

void UdEdSelectionSetRequest::setViewportPickAllowed(std::int32_t on)
{
    m_viewportPickAllowed = on;
}

// The request takes over the chain and releases the one it held, so filter must not be the chain
// already in use. m_filter and the pointer in the parameters have to change together: the first
// decides on option bit 0x2, the second is what the selector is given.
void UdEdSelectionSetRequest::replaceFilter(resbuf *filter)
{
    (void)ktutRelRb(m_filter);
    m_filter = filter;
    m_selectorParams.filter = filter;
}

void UdEdSelectionSetRequest::setFilter(const OrelString &names)
{
    // An empty text does not remove a filter; the one set before stays in force.
    if (names.isEmpty())
        return;
    CStringArray pieces;
    bool endsWithSeparator = false;
    GetSplitFolderStrArray(CStdStr<wchar_t>(names.WChar_str()), CStdStr<wchar_t>(L","), pieces,
                           endsWithSeparator);
    const std::int64_t count = pieces.GetSize();
    // A text of separators and blanks only, such as " , ", ends here and also leaves the old
    // filter in place.
    if (count == 0)
        return;
    if (count == 1) {
        // A single name is taken as it is, not through the class table.
        if (resbuf *filter = ktutBuildList(RB_DXF0, pieces.GetAt(0).c_str(), 0))
            replaceFilter(filter);
        return;
    }

    // Several names become a group between the operators "<OR" and "OR>", which have code -4; code
    // 0 carries an entity type. "LINE,AcDbCircle" gives the chain -4 "<OR", 0 "LINE", 0 "CIRCLE",
    // -4 "OR>".
    resbuf *head = selectionRequestTextItem(-4, L"<OR");
    resbuf *tail = head;
    for (std::int64_t i = 0; tail && i < count; ++i) {
        // The new item is linked in before tail moves on. head thus reaches all items made so far,
        // and one release frees the whole chain if a later item fails. A failed item makes tail
        // null, which ends the loop.
        tail->rbnext = selectionRequestTextItem(0, getDxfNameFromClsName(pieces.GetAt(i)).c_str());
        tail = tail->rbnext;
    }
    if (tail) {
        tail->rbnext = selectionRequestTextItem(-4, L"OR>");
        tail = tail->rbnext;
    }
    // Out of memory on the way: the filter set before stays.
    if (!tail) {
        (void)ktutRelRb(head);
        return;
    }
    replaceFilter(head);
}

int UdEdSelectionSetRequest::askUser(ITavoBuildInCommandContext *context)
{
    // The old highlight is taken off while the selector's set still lists the entities; the set is
    // emptied only afterwards.
    m_selector->dehlSelected(1);
    if (TavoGraphics *graphics = GetActiveGraphics())
        graphics->invalidate(2, true, true);
    m_selector->grabSelectionSet().clear();
    // Only the pick points are dropped before asking. The selection in the result stays until
    // takeSelection replaces it, so it survives a cancelled question.
    m_result.resetPickPoint();

    const OrelString prompt =
            m_dispPrompt.isEmpty() ? bicmdsexText(11279, L"\nSelect object: ") : m_dispPrompt;
    return m_selectionKind == 2 ? askSingle(prompt, context) : askMultiple(prompt);
}

// Both ways of asking end here after a success. The set is copied into the result, and the points,
// which the selector holds in UCS coordinates, are stored in world coordinates. Without
// withPickPoint the single pick point keeps its earlier value.
void UdEdSelectionSetRequest::takeSelection(bool withPickPoint)
{
    TavoSelectSet &selected = m_selector->grabSelectionSet();
    m_result.setSelectionSet(&selected);
    if (withPickPoint)
        m_result.getPointContainer().set(selectionRequestToWorld(m_selector->lastPickPoint()));
    const KtArray<KtGePoint3d> &points = m_selector->inputPoints();
    for (int i = 0; i < points.length(); ++i)
        m_result.appendPickPoint(selectionRequestToWorld(points[i]));
}

int UdEdSelectionSetRequest::askMultiple(const OrelString &prompt)
{
    // Each setting adds a bit of its own. With m_usingPreviousMode 0, m_savePreviousMode 1 and a
    // keyword text, for example, the flags are 2 + 64 + 8 = 74.
    int flags = 0;
    if (m_selectionKind == 0)
        flags |= 16;
    if (m_usingPreviousMode == 0)
        flags |= 2;
    if (m_savePreviousMode == 1)
        flags |= 64;
    if (m_highlightRemovingMode == 1)
        flags |= 4;
    if (!m_keywordText.isEmpty())
        flags |= 8;

    // The parameters are passed only when they say something, that is, when a mark or a filter is
    // set. Otherwise the request gets null.
    TavoSelectorParamsEx *parameters =
            m_selectorParams.mark == TavoSelUtil::kMarkNone && !m_selectorParams.filter
                    ? nullptr
                    : &m_selectorParams;
    TavoEntSelectorRequest request(flags, m_selectorModeValue, int(m_excludeOptions),
                                   prompt.WChar_str(), nullptr, m_keywordText.WChar_str(),
                                   parameters);

    // Bits 0x1 and 0x2 are forced on or off by the current settings, and all other bits stay.
    // Starting from 0x701, m_excludeBit0 of 1 with a filter gives 0x703; m_excludeBit0 of 0
    // without a filter gives 0x700.
    int options = request.exclusionOptions;
    if (m_excludeBit0 == 1)
        options |= 0x1;
    else
        options &= ~0x1;
    if (m_filter)
        options |= 0x2;
    else
        options &= ~0x2;
    // The same query value goes to the selector and into the request, so the two have to be
    // changed together.
    const int query = m_alternateQuery != 0 ? 0x9000 : 0x800;
    m_selector->SetSelectorQueryFlags(query);
    request.updateQueryExcludeOption(query, options);

    if (m_selector->executeSelection(request) > 0) {
        takeSelection(m_selectionKind != 3);
        return RTNORMAL;
    }
    // The reasons for a selection without result are tested in a fixed order: cancel, empty input,
    // keyword. What is left counts as a rejected answer, or as a failure for kind 3.
    if (m_selector->isUserInputCancel())
        return RTCANCEL;
    if (m_selector->wasNullInput())
        return RTNOINPUT;
    if (m_selector->getInputKeyWordsIdx() >= 0)
        return RTKWORD;
    return m_selectionKind == 3 ? RTFAILED : RTREJECTED;
}

// A single selection takes two steps. doAcquireUserInput first waits for the user's input, then
// doQuerySelectSet looks for the entity it stands for. The query flags set here serve the first
// step; the second gets its own through the request.
int UdEdSelectionSetRequest::askSingle(const OrelString &prompt,
                                       ITavoBuildInCommandContext *context)
{
    m_selector->SetSelectorQueryFlags(0xB000);
    TavoEntSelectorRequest request(prompt.WChar_str(), m_keywordText.WChar_str(), 1,
                                   m_selectorModeValue, &m_selectorParams);

    // The answer 3 ends the question before any entity is looked for: by cancel, empty input or
    // keyword, and otherwise as a failure.
    if (m_selector->doAcquireUserInput(request) == 3) {
        if (m_selector->isUserInputCancel())
            return RTCANCEL;
        if (m_selector->wasNullInput())
            return RTNOINPUT;
        if (m_selector->getInputKeyWordsIdx() <= 0)
            return RTFAILED;
        // The buffer starts filled with zeros, so it reads as an empty text if the selector writes
        // nothing into it.
        wchar_t keyword[kSelectionKeywordSize] = {};
        (void)m_selector->getKeywordAfterInput(keyword, kSelectionKeywordSize);
        selectionRequestHandOnKeyword(keyword, kSelectionKeywordSize, context);
        return RTKWORD;
    }

    const int query = m_alternateQuery != 0 ? 0xB000 : 0x2800;
    int options = m_filter ? 0x302 : 0x300;
    request.updateQueryExcludeOption(query, options);
    if (m_excludeBit0 == 1)
        options |= 0x1;
    else
        options &= ~0x1;
    // The request is given the options again, now with bit 0x1 settled. With a filter and
    // m_excludeBit0 of 1 it first gets 0x302 and then 0x303; without a filter and with
    // m_excludeBit0 of 0 it gets 0x300 both times.
    request.updateQueryExcludeOption(query, options);

    const int found = m_selector->doQuerySelectSet(nullptr, request);
    if (found == 1) {
        takeSelection(true);
        // The picked entity is highlighted here and stays so after the return. The next askUser or
        // the destructor asks the selector to remove highlights.
        if (TavoGraphics *graphics = GetActiveGraphics())
            graphics->highlightSelectionSet(&m_selector->grabSelectionSet(), true);
        return RTNORMAL;
    }
    // Only a result of exactly 0 goes on to the switch, where the selection type tells why nothing
    // was found. Any other number is a rejected answer.
    if (found != 0)
        return RTREJECTED;

    switch (m_selector->selType()) {
    case 1:
        return RTCANCEL;
    case 7: {
        wchar_t keyword[kSelectionKeywordSize] = {};
        const int fetched = m_selector->getKeywordAfterInput(keyword, kSelectionKeywordSize);
        // Empty input is reported only if the keyword could not be fetched and the selector's
        // status says so as well. In all other cases the buffer is handed on as the keyword.
        if (fetched != RTNORMAL && m_selector->status() == RTNOINPUT)
            return RTNOINPUT;
        selectionRequestHandOnKeyword(keyword, kSelectionKeywordSize, context);
        return RTKWORD;
    }
    case 10:
        // The answer stays RTREJECTED even if the pick inside a viewport succeeds. The caller
        // finds the outcome in the pick point and in getEntitiesInViewsMap.
        pickInViewport();
        return RTREJECTED;
    default:
        return RTREJECTED;
    }
}

void UdEdSelectionSetRequest::pickInViewport()
{
    if (m_viewportPickAllowed == 0)
        return;
    TavoGraphics *graphics = GetActiveGraphics();
    // view can be non-null only if graphics is, so the single test of view below also covers the
    // later uses of graphics.
    KtGsView *view = graphics ? graphics->activeGsView() : nullptr;
    if (!view || view->viewingSpace() != 1)
        return;
    TavoSelectSet picked;
    KtDbObjectId viewport;
    // The point is used as the selector holds it for the pick, and is converted to world
    // coordinates only for the result.
    const KtGePoint3d &at = m_selector->lastPickPoint();
    if (!graphics->pickEntityInViewPort(graphics->activeTavoGsView(), at, &picked, viewport,
                                        nullptr))
        return;
    // The id stays null when the viewport pick succeeds but lists no entity. The map then links
    // the null id with the viewport.
    KtDbObjectId entity;
    if (!picked.isEmpty())
        (void)picked.getAt(0, entity);
    m_result.getPointContainer().set(selectionRequestToWorld(at));
    m_result.insertEntityInView(entity, viewport);
}
