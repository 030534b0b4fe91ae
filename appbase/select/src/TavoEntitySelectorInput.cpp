// The inputs of the selection prompt that ask for a window, polygon, fence or group name.

#include "TavoEntitySelectorInput.h"

#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbFunctions.h"
#include "KtDbGroup.h"
#include "KtDbLayoutManager.h"
#include "PvMorvaResource.h"
#include "TavoAcquireInput.h"
#include "TavoDocContext.h"
#include "TavoEntSelectParameter.h"
#include "TavoEntSelector.h"
#include "TavoEntSelectorLinks.h"
#include "TavoFlatUtil.h"
#include "TavoGraphics.h"
#include "TavoPromptStatus.h"
#include "TavoResourceManager.h"
#include "TavoSelectSet.h"
#include "TavoUserInteraction.h"
#include "TavoViewport.h"

#include <memory>
#include <utility>

namespace {

// Prompts and messages of the inputs.
constexpr unsigned kSelInputIdNextVertex = 5201;
constexpr unsigned kSelInputIdFirstFencePoint = 5202;
constexpr unsigned kSelInputIdFirstPolygonPoint = 5203;
constexpr unsigned kSelInputIdUndoKeyword = 5265;
constexpr unsigned kSelInputIdGroupName = 5270;
constexpr unsigned kSelInputIdGroupNotSelectable = 5271;
constexpr unsigned kSelInputIdInvalidGroupName = 5272;
constexpr unsigned kSelInputIdUndoNotAvailable = 5273;

// The cursor shown while a window, polygon or group name is asked.
constexpr std::uint32_t kSelInputCursor = 6;

// The selection types the inputs are made for.
constexpr int kSelInputWindow = 13;
constexpr int kSelInputLast = 14;
constexpr int kSelInputCrossing = 15;
constexpr int kSelInputBox = 16;
constexpr int kSelInputAll = 17;
constexpr int kSelInputFence = 18;
constexpr int kSelInputWPolygon = 19;
constexpr int kSelInputCPolygon = 20;
constexpr int kSelInputGroup = 21;
constexpr int kSelInputX = 22;
constexpr int kSelInputKeyword = 7;

// The pointer kind of a left press in the dispatcher's input cache.
constexpr std::uint32_t kSelInputLeftPress = 2;

// Flags of the vertex questions.
constexpr unsigned kSelInputVertexFlags = 0x300038;
constexpr unsigned kSelInputMotionVertexFlags = 0x30003C;
constexpr unsigned kSelInputGroupFlags = 0x300020;

// Sets the bits of add on the requester (when not all are set) and clears those of clear, each
// change announced.
void selInputChangeFlags(TavoAcquireInput &requester, unsigned add, unsigned clear)
{
    if (add && (requester.ctxFlags() & add) != add)
        requester.changeCtxFlags(requester.ctxFlags() | add);
    if (clear && (requester.ctxFlags() & clear))
        requester.changeCtxFlags(requester.ctxFlags() & ~clear);
}

// Sets a cursor type on the active graphics for a scope and gives the old one back.
class SelInputCursorScope
{
public:
    SelInputCursorScope() : m_graphics(tavoGetActiveGraphics())
    {
        if (m_graphics) {
            m_saved = m_graphics->cursorType();
            m_graphics->setCursorType(kSelInputCursor);
        }
    }

    ~SelInputCursorScope()
    {
        if (m_graphics && tavoGetActiveGraphics() == m_graphics)
            m_graphics->setCursorType(m_saved);
    }

    SelInputCursorScope(const SelInputCursorScope &) = delete;
    SelInputCursorScope &operator=(const SelInputCursorScope &) = delete;

private:
    TavoGraphics *m_graphics;
    std::uint32_t m_saved = 1;
};

TavoViewport *selInputActiveViewport()
{
    TavoGraphics *graphics = tavoGetActiveGraphics();
    return graphics ? graphics->activeTavoViewport() : nullptr;
}

// point of the view's projection plane in the viewport's UCS.
KtGePoint3d selInputRpp2Ucs(const TavoViewport &viewport, const KtGePoint3d &point)
{
    KtGePoint3d world;
    viewport.rpp2wcs(&point, 1, &world);
    return viewport.wcs2ucs(std::as_const(world));
}

// The requester that asks the geometry: a fresh one for the active document.
std::unique_ptr<TavoAcquireInput> selInputFreshRequester()
{
    return std::unique_ptr<TavoAcquireInput>(TavoAcquireInput::create());
}

} // namespace

TavoEntitySelectorInput *
TavoEntitySelectorInput::createSelectorInput(int selType, TavoAcquireInput *requester,
                                             TavoEntSelectParameter *parameter)
{
    switch (selType) {
    case kSelInputWindow:
        return new TavoEntityWindowSelectorInput(requester, parameter);
    case kSelInputCrossing:
        return new TavoEntityCrossSelectorInput(requester, parameter);
    case kSelInputBox:
        return new TavoEntityBoxSelectorInput(requester, parameter);
    case kSelInputFence:
        return new TavoEntityFenceSelectorInput(requester, parameter);
    case kSelInputWPolygon:
        return new TavoEntityWPolygonSelectorInput(requester, parameter);
    case kSelInputCPolygon:
        return new TavoEntityCPolygonSelectorInput(requester, parameter);
    case kSelInputGroup:
        return new TavoEntityGroupSelectorInput(requester, parameter);
    case kSelInputLast:
    case kSelInputAll:
    case kSelInputX:
        return new TavoEntityDummySelectorInput(requester, parameter);
    default:
        return new TavoEntityDefaultSelectorInput(requester, parameter);
    }
}

void TavoEntitySelectorInput::syncSelectorParam(int kind, int mode, int style, unsigned flagsToAdd,
                                                unsigned flagsToClear, bool applyStyle)
{
    if (m_parameter) {
        m_parameter->selectionType = kind;
        m_parameter->selectionMode = mode;
        m_parameter->viewNumber = entSelectorViewNumber();
    }
    if (!m_requester)
        return;
    if (applyStyle)
        m_requester->setAlphaWindowStyle(TavoAcquireInput::NamedAlphaWindowStyle(style));
    selInputChangeFlags(*m_requester, flagsToAdd, flagsToClear);
}

int TavoEntitySelectorInput::askWindowInput(TavoEntSelector &selector)
{
    SelInputCursorScope cursor;
    std::unique_ptr<TavoAcquireInput> fresh = selInputFreshRequester();
    int status = selector.status();
    const int result = _doWindow(*fresh, status);
    selector.setStatus(status);
    storeInputPoints(selector);
    return result;
}

int TavoEntitySelectorInput::_doWindow(TavoAcquireInput &requester, int &status)
{
    selInputChangeFlags(requester,
                        TavoAcquireInput::kAccept3dPoint | TavoAcquireInput::kKeepCornerOrder
                                | TavoAcquireInput::kNoOsnap,
                        TavoAcquireInput::kAcceptNull | TavoAcquireInput::kCheckLimits);
    double first[3] = {0.0, 0.0, 0.0};
    double second[3] = {0.0, 0.0, 0.0};
    const int asked = requester.getWindow2(first, second);
    if (asked != Tavo::RTNORMAL) {
        status = asked;
        return asked;
    }
    TavoViewport *viewport = selInputActiveViewport();
    if (!viewport || !m_parameter) {
        status = Tavo::RTFAILED;
        return status;
    }
    const KtGePoint3d firstRpp = viewport->ucs2rpp(KtGePoint3d(first[0], first[1], first[2]));
    const KtGePoint3d secondRpp = viewport->ucs2rpp(KtGePoint3d(second[0], second[1], second[2]));
    m_parameter->points.setLogicalLength(0);
    m_parameter->points.push_back(firstRpp);
    m_parameter->points.push_back(secondRpp);
    m_parameter->resetBox();
    m_parameter->extendBox(firstRpp);
    m_parameter->extendBox(secondRpp);
    status = Tavo::RTNORMAL;
    return status;
}

int TavoEntitySelectorInput::askFenceOrPolygon(TavoEntSelector &selector)
{
    SelInputCursorScope cursor;
    std::unique_ptr<TavoAcquireInput> fresh = selInputFreshRequester();
    int status = selector.status();
    const int result = _doPolygonOrFence(*fresh, selector.selType(), status);
    selector.setStatus(status);
    storeInputPoints(selector);
    return result;
}

int TavoEntitySelectorInput::_doPolygonOrFence(TavoAcquireInput &requester, int selType,
                                               int &status)
{
    TavoAppResourceScope resources;
    const bool fence = selType == kSelInputFence;
    const std::wstring firstPrompt =
            entSelectorText(fence ? kSelInputIdFirstFencePoint : kSelInputIdFirstPolygonPoint);
    const std::wstring nextPrompt = entSelectorText(kSelInputIdNextVertex);
    const std::wstring keywords = entSelectorText(kSelInputIdUndoKeyword);

    selInputChangeFlags(requester, TavoAcquireInput::kAccept3dPoint | TavoAcquireInput::kAcceptNull,
                        TavoAcquireInput::kCheckLimits);
    requester.setPrompt(firstPrompt.c_str());
    double point[3] = {0.0, 0.0, 0.0};
    const int firstAsked = requester.getPoint(point);
    if (firstAsked != Tavo::RTNORMAL)
        return firstAsked;

    TavoGraphics *graphics = tavoGetActiveGraphics();
    TavoViewport *viewport = graphics ? graphics->activeTavoViewport() : nullptr;
    if (!viewport || !m_parameter)
        return Tavo::RTFAILED;

    const KtGePoint3d first(point[0], point[1], point[2]);
    graphics->beginWindowAlpha(first);
    const AlphaWinStyle *current = graphics->alphaWindowStyle();
    const bool hadStyle = current != nullptr;
    const AlphaWinStyle saved = current ? *current : AlphaWinStyle();
    AlphaWinStyle style = *requester.getAlphaWindowStyle();
    if (selType == kSelInputWPolygon) {
        style.setCrossingColor(style.windowColor());
    } else if (selType == kSelInputCPolygon) {
        style.setWindowColor(style.crossingColor());
        style.setWindowOutlineSolid(false);
        style.setCrossingOutlineSolid(false);
    } else if (fence) {
        // A fence is a line: no filled area.
        style.setWindowOutlineSolid(false);
        style.setCrossingOutlineSolid(false);
        style.setOn(false);
    }
    graphics->setAlphaWindowStyle(style);
    // The box takes the first vertex as well, so that it is the box around all the points.
    m_parameter->addPoint(viewport->ucs2rpp(first));

    requester.changeCtxFlags(kSelInputVertexFlags);
    selInputChangeFlags(requester, 0, TavoAcquireInput::kCheckLimits);
    requester.setKeywordList(keywords.c_str());
    requester.setPrompt(nextPrompt.c_str());
    requester.setUCSBasePoint(point);

    int result = Tavo::RTNORMAL;
    int vertices = 0;
    for (;;) {
        selInputChangeFlags(requester, 0, TavoAcquireInput::kCheckLimits);
        const int asked = requester.getPoint(point);
        const TavoUserInteraction::InputCache *cache = requester.getInputCache();
        if (asked == 0) {
            // Undo removes no vertex here.
            ktutPrintf(L"%ls", entSelectorText(kSelInputIdUndoNotAvailable).c_str());
            continue;
        }
        if (asked == Tavo::RTNONE) {
            if (m_parameter->points.isEmpty())
                status = Tavo::RTNONE;
            result = Tavo::RTNONE;
            break;
        }
        if (asked == Tavo::RTCANCELLED || asked == Tavo::RTFAILED) {
            // A failed request would fail again: the question ends rather than asking for ever.
            result = asked;
            break;
        }
        if (asked != Tavo::RTNORMAL)
            continue;
        const bool vertex = cache
                            && (cache->pointerKind == kSelInputLeftPress
                                || (cache->pointerKind & TavoUserInteraction::kTypedPointKind));
        if (vertex) {
            const KtGePoint3d ucs(point[0], point[1], point[2]);
            graphics->addAlphaPolygonVertex(ucs);
            requester.resetContext();
            requester.setKeywordList(keywords.c_str());
            requester.setPrompt(nextPrompt.c_str());
            requester.changeCtxFlags(kSelInputMotionVertexFlags);
            if (selType == kSelInputWPolygon || selType == kSelInputCPolygon)
                graphics->updateAlphaPolygonLastVertex(cache->screenX, cache->screenY);
            m_parameter->addPoint(viewport->ucs2rpp(ucs));
            ++vertices;
        } else if (vertices > 0 && cache) {
            graphics->updateAlphaPolygonLastVertex(cache->screenX, cache->screenY);
        }
    }
    if (tavoGetActiveGraphics() == graphics) {
        if (hadStyle)
            graphics->setAlphaWindowStyle(saved);
        graphics->endWindowAlpha();
    }
    return result;
}

void TavoEntitySelectorInput::storeInputPoints(TavoEntSelector &selector) const
{
    KtArray<KtGePoint3d> &points = selector.inputPoints();
    points.setLogicalLength(0);
    TavoViewport *viewport = selInputActiveViewport();
    if (!viewport || !m_parameter)
        return;
    for (const KtGePoint3d &rpp : m_parameter->points)
        points.append(selInputRpp2Ucs(*viewport, rpp));
}

int TavoEntityWindowSelectorInput::askInput(TavoEntSelector &selector)
{
    syncSelectorParam(TavoEntSelectParameter::kKindRectangle, TavoEntSelectParameter::kModeWindow,
                      TavoAcquireInput::kEntitySelectWindowStyle, TavoAcquireInput::kAccept3dPoint,
                      TavoAcquireInput::kCheckLimits, true);
    return askWindowInput(selector);
}

int TavoEntityCrossSelectorInput::askInput(TavoEntSelector &selector)
{
    syncSelectorParam(TavoEntSelectParameter::kKindRectangle, TavoEntSelectParameter::kModeCrossing,
                      TavoAcquireInput::kEntitySelectCrossStyle, TavoAcquireInput::kAccept3dPoint,
                      TavoAcquireInput::kCheckLimits, true);
    return askWindowInput(selector);
}

int TavoEntityBoxSelectorInput::askInput(TavoEntSelector &selector)
{
    syncSelectorParam(TavoEntSelectParameter::kKindRectangle, TavoEntSelectParameter::kModeBox,
                      TavoAcquireInput::kEntitySelectWindowAutoStyle,
                      TavoAcquireInput::kKeepCornerOrder | TavoAcquireInput::kAccept3dPoint,
                      TavoAcquireInput::kCheckLimits, true);
    return askWindowInput(selector);
}

int TavoEntityFenceSelectorInput::askInput(TavoEntSelector &selector)
{
    syncSelectorParam(TavoEntSelectParameter::kKindFence, TavoEntSelectParameter::kModeCrossing, 0,
                      TavoAcquireInput::kAccept3dPoint, TavoAcquireInput::kCheckLimits, false);
    selector.setStatus(Tavo::RTNORMAL);
    std::unique_ptr<TavoAcquireInput> fresh = selInputFreshRequester();
    int status = selector.status();
    const int result = _doPolygonOrFence(*fresh, kSelInputFence, status);
    selector.setStatus(status);
    storeInputPoints(selector);
    return result;
}

int TavoEntityWPolygonSelectorInput::askInput(TavoEntSelector &selector)
{
    syncSelectorParam(TavoEntSelectParameter::kKindPolygon, TavoEntSelectParameter::kModeWindow,
                      TavoAcquireInput::kEntitySelectWindowStyle, 0, TavoAcquireInput::kCheckLimits,
                      true);
    return askFenceOrPolygon(selector);
}

int TavoEntityCPolygonSelectorInput::askInput(TavoEntSelector &selector)
{
    syncSelectorParam(TavoEntSelectParameter::kKindPolygon, TavoEntSelectParameter::kModeCrossing,
                      TavoAcquireInput::kEntitySelectCrossStyle, 0, TavoAcquireInput::kCheckLimits,
                      true);
    return askFenceOrPolygon(selector);
}

namespace {

// The members of the group of the working database named name (case ignored) into set, when the
// group is selectable. found tells whether a usable group has that name; false when the group
// dictionary cannot be read.
bool selInputCollectGroup(const wchar_t *name, TavoSelectSet &set, bool &found, bool &notSelectable)
{
    found = false;
    notSelectable = false;
    KtDbDatabase *db = ktdbWorkingDatabase();
    KtDbDictionary *dictionary = nullptr;
    if (!db || db->getGroupDictionary(dictionary, KtDb::kForRead) != Tavo::eOk || !dictionary)
        return false;
    const KtString wanted(name);
    std::unique_ptr<KtDbDictionaryIterator> it(dictionary->newIterator());
    for (; it && !it->done() && !found; it->next()) {
        const wchar_t *key = it->name();
        if (!key || wanted.compareNoCase(key) != 0)
            continue;
        KtDbObject *object = nullptr;
        if (ktdbOpenKtDbObject(object, it->objectId(), KtDb::kForRead) != Tavo::eOk || !object)
            continue;
        KtDbGroup *group = KtDbGroup::cast(object);
        if (group && !group->isErased()) {
            found = true;
            if (group->isSelectable()) {
                KtArray<KtDbObjectId> members;
                group->allEntityIds(members);
                for (const KtDbObjectId &member : members) {
                    if (member.isNull() || member.isErased())
                        continue;
                    if (!set.findMain(member).isValid())
                        set.append(member);
                }
            } else {
                notSelectable = true;
            }
        }
        (void)object->close();
    }
    it.reset();
    (void)dictionary->close();
    return true;
}

} // namespace

int TavoEntityGroupSelectorInput::askInput(TavoEntSelector &selector)
{
    syncSelectorParam(TavoEntSelectParameter::kKindGroup, TavoEntSelectParameter::kModeWindow, 0, 0,
                      TavoAcquireInput::kCheckLimits, false);
    SelInputCursorScope cursor;
    TavoSelectSet &groupSet = selector.groupSSet();
    groupSet.clear();
    TavoAcquireInput *asker = requester();
    if (!asker) {
        selector.setStatus(Tavo::RTNORMAL);
        return Tavo::RTFAILED;
    }
    TavoAppResourceScope resources;
    asker->changeCtxFlags(kSelInputGroupFlags);
    int result = Tavo::RTNORMAL;
    for (;;) {
        selInputChangeFlags(*asker, 0, TavoAcquireInput::kCheckLimits);
        asker->prompt(entSelectorText(kSelInputIdGroupName).c_str());
        wchar_t name[kNameBufferSize] = {};
        const int asked = asker->getString(name, kNameBufferSize);
        if (asked == Tavo::RTNONE || asked == Tavo::RTCANCELLED) {
            result = Tavo::RTNORMAL;
            break;
        }
        if (asked == Tavo::RTFAILED) {
            // A failed request would fail again: the question ends rather than asking for ever.
            result = Tavo::RTFAILED;
            break;
        }
        if (asked == Tavo::RTNORMAL && name[0]) {
            bool found = false;
            bool notSelectable = false;
            if (!selInputCollectGroup(name, groupSet, found, notSelectable)) {
                result = Tavo::RTFAILED;
                break;
            }
            if (notSelectable)
                asker->prompt(entSelectorText(kSelInputIdGroupNotSelectable).c_str());
            if (found) {
                result = Tavo::RTNORMAL;
                break;
            }
        }
        asker->prompt(entSelectorText(kSelInputIdInvalidGroupName).c_str());
    }
    selector.setStatus(Tavo::RTNORMAL);
    return result;
}

int TavoEntityDummySelectorInput::askInput(TavoEntSelector &selector)
{
    selector.setStatus(Tavo::RTNORMAL);
    return Tavo::RTNORMAL;
}

int TavoEntityDefaultSelectorInput::askInput(TavoEntSelector &selector)
{
    selector.setSelType(kSelInputKeyword);
    selector.setStatus(Tavo::RTKWORD);
    return Tavo::RTNORMAL;
}
