// The jig facade: the engine or the application's drag object drags, everything else is kept
// in the engine.
#include "UdEdJig.h"

#include "KtRxClass.h"
#include "TavoUserInteraction.h"

#include <cstdint>
#include <type_traits>

#include "OrelCommonServices.h"
#include "OrelString.h"
#include "UdEdJigDragObject.h"
#include "UdEdJigImpl.h"

KTRX_DEFINE_CLASS(UdEdJig, KtRxObject, L"UdEdJig", L"VuRuVuvuvu", 0, 0, 0, nullptr, nullptr,
                  nullptr)

namespace {

// The dispatcher's pointer kind of a pointer move.
constexpr std::uint32_t kJigDragPointerMove = 1;

} // namespace

// The drag object.

KtArray<KtDbEntity *> KtEdJigEx::entities() const
{
    // Only a null list falls back to jigEntities(); a list that exists but is empty is used as it
    // is. The array is returned by value, while the entities in it stay shared with the jig.
    if (KtArray<KtDbEntity *> *list = m_owner->entities())
        return *list;
    return m_owner->jigEntities();
}

int KtEdJigEx::sampler()
{
    // The sampler must run first: the requester's status and the pointer kind read below describe
    // the request it has just made.
    const int status = m_owner->sampler();
    // Every sample is a request of the requester, which shows its prompt each time. A pointer
    // move leaves the question on the command line, so the next sample asks without it; after
    // any other answer the drag goes on with, the next sample shows the prompt again.
    const TavoUserInteraction *dispatcher = requester().userInteraction();
    // All three conditions must hold for a move. A requester without a dispatcher counts as not
    // moved, so the prompt is shown again.
    const bool moved = requester().status() == Tavo::RTNORMAL && dispatcher
                       && dispatcher->pointerKind() == kJigDragPointerMove;
    requester().setPrompt(moved ? nullptr : dispPrompt());
    return status;
}

bool KtEdJigEx::update()
{
    return m_owner->update();
}

KtDbEntity *KtEdJigEx::entity() const
{
    return m_owner->entity();
}

// The jig.

UdEdJig::UdEdJig() : m_impl(new UdEdJigImpl(this)), m_dragObject(new KtEdJigEx(this)) {}

// The jig owns both the engine and the drag object, so a pointer obtained from dragObject() must
// not outlive the jig.
UdEdJig::~UdEdJig()
{
    delete m_impl;
    delete m_dragObject;
}

// Null tells KtEdJigEx::entities() to ask jigEntities() instead; a jig that keeps its own list
// overrides this one.
KtArray<KtDbEntity *> *UdEdJig::entities() const
{
    return nullptr;
}

KtArray<KtDbEntity *> UdEdJig::jigEntities() const
{
    return KtArray<KtDbEntity *>(0, 8);
}

Tavo::ErrorStatus UdEdJig::append(KtArray<KtDbObjectId> &ids)
{
    return m_impl->append(ids);
}

Tavo::ErrorStatus UdEdJig::append()
{
    KtArray<KtDbObjectId> ids;
    return m_impl->append(ids);
}

Tavo::ErrorStatus UdEdJig::setDimValue(const KtDbDimData *, double)
{
    return static_cast<Tavo::ErrorStatus>(1);
}

KtArray<KtDbDimData *> *UdEdJig::dimData(double)
{
    return nullptr;
}

// isReadyKtEdJig() chooses between two separate drag loops. A derived jig that answers true is run
// by the drag object, and any other by the engine in m_impl. Both end up calling the same
// sampler() and update() of the jig.
UdEdJig::DragStatus UdEdJig::drag()
{
    if (isReadyKtEdJig())
        return doKtEdJigDrag();
    return m_impl->drag();
}

UdEdJig::DragStatus UdEdJig::drag(InputDataSource &source)
{
    // On this path source is not written, so the caller keeps the value it passed in; only the
    // engine reports where the input came from.
    if (isReadyKtEdJig())
        return doKtEdJigDrag();
    return m_impl->drag(source);
}

bool UdEdJig::isReadyKtEdJig() const
{
    return false;
}

bool UdEdJig::isMulJig() const
{
    return false;
}

// Copies the jig's settings to the drag object just before each drag, because the setters of this
// class store them in m_impl alone. Anything set on the jig once the drag has begun does not reach
// the drag object through here.
UdEdJig::DragStatus UdEdJig::doKtEdJigDrag()
{
    if (isMulJig())
        m_dragObject->setMultipleEntities(true);
    // The prompt goes over even while noPrompt is set.
    if (const wchar_t *prompt = m_impl->dispPrompt())
        m_dragObject->setDispPrompt(prompt);
    // A null or empty list is not handed over, so the drag object keeps the keywords it already
    // has.
    const wchar_t *keywords = m_impl->keywordList();
    if (keywords && *keywords)
        m_dragObject->setKeywordList(keywords);
    // The two sides use different control types, so the bits go through a conversion and are not
    // cast as the status below is.
    m_dragObject->setUserInputControls(convertUdEdJigToKt(userInputControls()));
    return static_cast<DragStatus>(m_dragObject->drag());
}

void UdEdJig::setDispPrompt(const wchar_t *prompt)
{
    m_impl->setDispPrompt(prompt);
}

const wchar_t *UdEdJig::dispPrompt() const
{
    return m_impl->dispPrompt();
}

void UdEdJig::setNoPrompt(bool noPrompt)
{
    m_impl->setNoPrompt(noPrompt);
}

bool UdEdJig::noPrompt() const
{
    return m_impl->noPrompt();
}

void UdEdJig::setKeywordList(const wchar_t *keywords)
{
    m_impl->setKeywordList(keywords);
}

const wchar_t *UdEdJig::keywordList() const
{
    return m_impl->keywordList();
}

void UdEdJig::setUserInputControls(UserInputControls controls)
{
    m_impl->setUserInputControls(controls);
}

UdEdJig::UserInputControls UdEdJig::userInputControls() const
{
    return static_cast<UserInputControls>(m_impl->userInputControls());
}

UdEdJig::DragStatus UdEdJig::acquirePoint(KtGePoint3d &point, const KtGePoint3d *basePoint)
{
    return m_impl->acquirePoint(point, basePoint);
}

UdEdJig::DragStatus UdEdJig::acquireDistance(double &distance, const KtGePoint3d *basePoint)
{
    return m_impl->acquireDistance(distance, basePoint);
}

UdEdJig::DragStatus UdEdJig::acquireAngle(double &angle, const KtGePoint3d *basePoint,
                                          bool fixedReference)
{
    return m_impl->acquireAngle(angle, basePoint, fixedReference);
}

UdEdJig::DragStatus UdEdJig::acquireString(OrelString &text)
{
    return m_impl->acquireString(text);
}

void UdEdJig::setWCSBasePoint(const KtGePoint3d &point)
{
    // Lasts only until the next drag or acquire call: startDrag empties the base point, and
    // acquirePoint, acquireDistance and acquireAngle replace it with their own argument, or empty
    // it when that is null.
    m_impl->basePoint().set(point);
}

KtGePoint3d UdEdJig::getWCSBasePoint() const
{
    return m_impl->basePoint().get();
}

bool UdEdJig::isPlanarPoint() const
{
    return m_impl->isPlanarPoint();
}

bool UdEdJig::isRealNumber(const wchar_t *text, double &value) const
{
    return m_impl->isRealNumber(text, value);
}

void UdEdJig::setXorDrawMode(bool on)
{
    m_impl->setXorDrawMode(on);
}

void UdEdJig::setActiveViewOnly(bool on)
{
    m_impl->setActiveViewOnly(on);
}

bool UdEdJig::activeViewOnly() const
{
    return m_impl->getActiveViewOnly();
}

void UdEdJig::setSpecialCursorType(CursorType type)
{
    m_impl->setSpecialCursorType(type);
}

UdEdJig::CursorType UdEdJig::specialCursorType() const
{
    return static_cast<CursorType>(m_impl->specialCursorType());
}

void UdEdJig::setRubberBand(bool, int) {}

bool UdEdJig::isRubberBandOn() const
{
    return false;
}

// The drag object hands out its handle by pointer as a 64-bit integer. Going through intptr_t
// makes the integer as wide as a pointer before the cast, and setShortGiDrawableHandle takes the
// same route back.
void *UdEdJig::getShortGiDrawableHandle() const
{
    return reinterpret_cast<void *>(
            static_cast<std::intptr_t>(*m_dragObject->getShortGiDrawableHandle()));
}

void UdEdJig::setShortGiDrawableHandle(void *handle)
{
    m_dragObject->setShortGiDrawableHandle(
            static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(handle)));
}

void UdEdJig::setServicesContext(ITavoBuildInCommandContext *context)
{
    // More than a plain setter: the engine also reads the coordinate system again through the new
    // context.
    m_impl->setContext(context);
}

ITavoBuildInCommandContext *UdEdJig::servicesContext() const
{
    return m_impl->context();
}

KtEdDrag *UdEdJig::dragObject() const
{
    return m_dragObject;
}
