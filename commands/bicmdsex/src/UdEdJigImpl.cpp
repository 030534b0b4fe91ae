// The drag engine behind every jig.
#include "UdEdJigImpl.h"

#include "ITavoBuildInCommandContext.h"
#include "KtDbDimension.h"
#include "KtDbEntity.h"
#include "KtDbListOutput.h"
#include "KtDbPoint.h"
#include "KtGeVector3d.h"
#include "PvBiCmdsExServices.h"
#include "TavoDocContext.h"
#include "TavoGraphics.h"
#include "TavoRtCodes.h"

#include <cmath>
#include <cwchar>

#include "IOrelDocInternal.h"
#include "IOrelIOManager.h"
#include "IOrelServicesManager.h"
#include "IOrelSysvarManager.h"
#include "IOrelViewInternal.h"
#include "OrelInterfaceGetters.h"
#include "OrelUnitsFormatter.h"
#include "UdGsDrawingSurface.h"

namespace {

// An elevation that differs by no more than this counts as unchanged, and ELEVATION is not
// written.
constexpr double kJigElevationTolerance = 1e-10;
// How far a picked point may lie from the constraint plane and still count as being on it.
constexpr double kJigPlanarTolerance = 1e-8;
constexpr double kJigTwoPi = 6.28318530717958647692;

// The cursor kinds asked of the input service for the special cursor types 0, 1 and 3.
constexpr int kJigCursorCrosshair = 11265;
constexpr int kJigCursorRectangle = 11266;
constexpr int kJigCursorPickbox = 11267;

// The direction to project along onto plane: direction itself, or the plane's normal when it
// has no length or runs inside the plane (a projection along it would not be finite).
KtGeVector3d jigProjectionDirection(const KtGePlane &plane, const KtGeVector3d &direction)
{
    // For the XY plane, direction (1,0,0) runs inside the plane and is replaced by the normal,
    // while (1,0,-1) is kept: along it the point (2,0,3) lands on (5,0,0).
    if (direction.isZeroLength() || direction.isPerpendicularTo(plane.normal()))
        return plane.normal();
    return direction;
}

bool jigHasComma(const OrelString &text)
{
    const wchar_t *chars = text.WChar_str();
    return chars && std::wcschr(chars, L',') != nullptr;
}

} // namespace

UdEdJigImpl::UdEdJigImpl(UdEdJig *owner, ITavoBuildInCommandContext *context)
    : m_owner(owner), m_context(context)
{
    readUcs();
}

UdEdJigImpl::~UdEdJigImpl() = default;

void UdEdJigImpl::setContext(ITavoBuildInCommandContext *context)
{
    // The context has to be stored first, since readUcs() finds the sysvar service through it.
    m_context = context;
    readUcs();
}

// Takes a snapshot of the current UCS as a pair of matrices. A null m_ucsToWcs means that UCS and
// world coincide, either because they do or because one of the variables could not be read; toUcs
// and toWcs then return their argument unchanged. With UCSORG (10,0,0) and world axes, UCS point
// (1,2,0) becomes (11,2,0) in world coordinates.
void UdEdJigImpl::readUcs()
{
    // Reset before anything can fail, so that an early return leaves the identity case and not the
    // matrices of a former context.
    m_ucsToWcs.reset();
    m_wcsToUcs.setToIdentity();
    IOrelSysvarManager *vars = sysvars();
    if (!vars)
        return;
    KtGePoint3d origin;
    KtGeVector3d xAxis;
    KtGeVector3d yAxis;
    if (vars->getVar(L"UCSORG", origin, nullptr) != RTNORM
        || vars->getVar(L"UCSXDIR", xAxis, nullptr) != RTNORM
        || vars->getVar(L"UCSYDIR", yAxis, nullptr) != RTNORM)
        return;
    if (origin.isEqualTo(KtGePoint3d::kOrigin) && xAxis.isEqualTo(KtGeVector3d::kXAxis)
        && yAxis.isEqualTo(KtGeVector3d::kYAxis))
        return;
    m_ucsToWcs = std::make_unique<KtGeMatrix3d>();
    // The Z axis is not read but built as X cross Y, which keeps the system right-handed.
    m_ucsToWcs->setCoordSystem(origin, xAxis, yAxis, xAxis.crossProduct(yAxis));
    m_wcsToUcs = m_ucsToWcs->inverse();
}

// The dragger: the input service of this system never calls it back; what it would ask goes
// to the jig.

int UdEdJigImpl::dragOne(const KtGePoint3d &, UdGsDrawingSurface *)
{
    return 0;
}

void UdEdJigImpl::activateIt(const KtGsDCPoint &) {}

void UdEdJigImpl::deactivateIt(const KtGsDCPoint &) {}

int UdEdJigImpl::getStatus()
{
    return 0;
}

int UdEdJigImpl::sampler()
{
    return m_owner->sampler();
}

bool UdEdJigImpl::update()
{
    return m_owner->update();
}

KtDbEntity *UdEdJigImpl::entity() const
{
    return m_owner->entity();
}

KtArray<KtDbEntity *> *UdEdJigImpl::entities() const
{
    return m_owner->entities();
}

// Services.

IOrelIOManager *UdEdJigImpl::io() const
{
    return bicmdsexIO(m_context);
}

IOrelSysvarManager *UdEdJigImpl::sysvars() const
{
    return bicmdsexSysvars(m_context);
}

// The context's own database comes first. Without one, the document service is asked, through the
// context's interfaces if it has them and through the global ones otherwise. The result can be
// null, and startDrag refuses to run then.
KtDbDatabase *UdEdJigImpl::database() const
{
    if (m_context)
        if (KtDbDatabase *db = m_context->database())
            return db;
    IOrelInterfaces *registry = m_context ? m_context->getIOrelInterfaces() : nullptr;
    IOrelDocInternal *document = getDocInternalInterface(registry ? registry : getOrelInterfaces());
    return document ? document->database() : nullptr;
}

KtGePoint3d UdEdJigImpl::toUcs(const KtGePoint3d &wcs) const
{
    if (!m_ucsToWcs)
        return wcs;
    return m_wcsToUcs * wcs;
}

KtGePoint3d UdEdJigImpl::toWcs(const KtGePoint3d &ucs) const
{
    if (!m_ucsToWcs)
        return ucs;
    return *m_ucsToWcs * ucs;
}

// Prompt, keywords and controls.

void UdEdJigImpl::setDispPrompt(const wchar_t *prompt)
{
    // While noPrompt is set the call is ignored and the earlier prompt stays, so a new prompt has
    // to be given before setNoPrompt(true) or after it is lifted.
    if (m_noPrompt)
        return;
    m_prompt = prompt ? prompt : L"";
}

// Returns null for an empty prompt, which lets callers tell "no prompt" from a text with a single
// test.
const wchar_t *UdEdJigImpl::dispPrompt() const
{
    return m_prompt.isEmpty() ? nullptr : m_prompt.WChar_str();
}

void UdEdJigImpl::setKeywordList(const wchar_t *keywords)
{
    // Kept here as well as in the input service: findKeyword and getKeywordIndex test or search
    // this copy. endJigOperation empties it, so a list serves one operation and must be set again
    // before the next.
    m_keywordList = keywords ? keywords : L"";
    if (IOrelIOManager *service = io())
        (void)service->setKeywords(userInputControls(), m_keywordList.WChar_str());
}

const wchar_t *UdEdJigImpl::keywordList() const
{
    return m_keywordList.WChar_str();
}

int UdEdJigImpl::userInputControls() const
{
    // Controls set on the jig win, even if their value is 0. Only when none were set do the input
    // service's current ones apply.
    if (!m_controls.isEmpty())
        return m_controls.get();
    IOrelIOManager *service = io();
    return service ? service->getUserInputControls() : 0;
}

// Feeds a world position in as if it had been picked. The input kind becomes 1, so the acquire
// methods called during a drag compute from this position and do not parse m_lastText.
void UdEdJigImpl::setCurrentPosition(const KtGePoint3d &point)
{
    m_currentPosition = point;
    if (m_projection) {
        m_currentPosition.transformBy(*m_projection);
        m_planarPoint = true;
    }
    m_inputKind = 1;
}

// The counterpart for typed input: kind 0 makes the acquire methods called during a drag read
// m_lastText, first as a keyword and then as a value.
void UdEdJigImpl::setInputString(const OrelString &text)
{
    m_lastText = text;
    m_inputKind = 0;
}

// Drag.

void UdEdJigImpl::clearOperationState()
{
    // Starts an operation with nothing remembered from the one before. The elevation containers
    // are only emptied and ELEVATION is not written here, so updateElevation takes whatever value
    // it finds next as the starting one.
    m_coordsDisplayChanged = false;
    m_textInput.empty();
    m_newElevation.empty();
    m_elevationBefore.empty();
    m_savedCoordsDisplay.empty();
    m_savedCoordsDisplayBase.empty();
    m_savedControls.empty();
}

// Records the controls and the coordinate display as they are before the operation changes them.
// It must follow clearOperationState, which would empty these values, and come before startDrag or
// prepareCoordsDisplayMode, which overwrite the service's settings.
void UdEdJigImpl::saveInputState(IOrelIOManager *service)
{
    KtGePoint3d base;
    m_savedCoordsDisplay.set(service->getCoordsDisplayMode(&base));
    m_savedCoordsDisplayBase.set(base);
    m_savedControls.set(service->getUserInputControls());
}

UdEdJig::DragStatus UdEdJigImpl::drag(UdEdJig::InputDataSource &source)
{
    IOrelIOManager *service = io();
    if (!service)
        return UdEdJig::kDragFailed;
    clearOperationState();
    saveInputState(service);
    const UdEdJig::DragStatus status = startDrag(source);
    // Reached on every outcome of startDrag, because that method turns exceptions into
    // kDragFailed. This is where m_dragActive is cleared for the early returns that leave it set.
    endJigOperation(service, false);
    return status;
}

UdEdJig::DragStatus UdEdJigImpl::drag()
{
    UdEdJig::InputDataSource source = UdEdJig::kInputNone;
    return drag(source);
}

UdEdJig::DragStatus UdEdJigImpl::runSampler(bool endDragOnAccept)
{
    // The sampler calls back into the acquire methods. They see m_dragActive set and answer from
    // the stored sample; with the flag clear each would start a request of its own. That is why
    // the flag is dropped only after update() has run as well.
    const int status = m_owner->sampler();
    // Any other status, a keyword number included, goes straight back and update() is skipped.
    if (status != UdEdJig::kDragAccepted)
        return static_cast<UdEdJig::DragStatus>(status);
    const bool updated = m_owner->update();
    if (endDragOnAccept)
        m_dragActive = false;
    // An update() that reports no change turns an accepted sample into kDragOtherInput.
    return updated ? UdEdJig::kDragAccepted : UdEdJig::kDragOtherInput;
}

// Runs one request and turns its result into a status. A point is converted to world coordinates,
// put on the constraint plane if there is one, and handed to the jig's sampler and update. A
// keyword or text is stored in m_lastText for the sampler to read. Every other code is mapped
// directly.
UdEdJig::DragStatus UdEdJigImpl::startDrag(UdEdJig::InputDataSource &source)
{
    try {
        IOrelIOManager *service = io();
        if (!database() || !service)
            return UdEdJig::kDragFailed;
        // Only controls set on the jig are pushed to the service; otherwise its own stay in force.
        // The values replaced here were saved by the caller, and endJigOperation puts them back.
        if (!m_controls.isEmpty())
            service->setUserInputControls(m_controls.get());
        // A base point from an earlier operation must not influence this request. The sampler
        // supplies a new one through the acquire methods.
        m_basePoint.empty();
        m_askForPoint.emptyBasePoint();
        m_dragActive = true;
        IOrelSysvarManager *vars = sysvars();
        if (!vars)
            return UdEdJig::kDragFailed;
        m_askForPoint.setDragger(this);

        KtGePoint3d point;
        int serviceSource = 0;
        OrelString typed;
        // The input service takes a command context where the point request would go; it does
        // not call the request back, so none is handed over.
        const int code = service->jigAskForPoint(m_noPrompt ? nullptr : dispPrompt(), point,
                                                 serviceSource, typed, nullptr);
        switch (serviceSource) {
        case 0:
            source = UdEdJig::kInputNone;
            break;
        case 1:
        case 3:
            source = UdEdJig::kInputPointer;
            break;
        case 2:
            source = UdEdJig::kInputKeyboard;
            break;
        case 4:
            source = UdEdJig::kInputText;
            break;
        // An unlisted source code leaves the caller's value alone; through drag() without
        // arguments that is kInputNone.
        default:
            break;
        }
        // Kept for the elevation control: text without a comma is a plain value and makes
        // sampledPoint() leave the point at its own height.
        if (source == UdEdJig::kInputText)
            m_textInput.set(typed);

        if (source != UdEdJig::kInputKeyboard && source != UdEdJig::kInputText
            && !(userInputControls() & UdEdJig::kNoBaseOrtho)
            && m_askForPoint.isBasePointSpecified()) {
            const KtGePoint3d base = m_askForPoint.getBasePointUcs();
            const KtGePoint3d corrected = getOrthoPoint(point, &base);
            if (!corrected.isEqualTo(point)) {
                (void)vars->setVar(OrelString(L"LASTPOINT"), corrected, nullptr, false);
                point = corrected;
            }
        }
        // The special cursor holds for one request, so a jig that wants it again has to set it
        // again.
        m_specialCursorType = -1;

        switch (code) {
        case RTNORM: {
            m_inputKind = 1;
            const KtGePoint3d picked = toWcs(point);
            // Compares in world coordinates with the last position. The world origin is left out
            // of the shortcut because it may be a position that was never set, and a first pick
            // there has to reach the sampler.
            if (picked.isEqualTo(m_currentPosition) && !picked.isEqualTo(KtGePoint3d::kOrigin)) {
                // Nothing moved: the sampler is not asked again.
                KtDbEntity *dragged = m_owner->entity();
                // Without an entity, or with one that is not in a database yet, there is nothing
                // to refresh and the pick is accepted at once. A resident entity still gets its
                // update().
                if (!dragged || dragged->objectId().isNull())
                    return UdEdJig::kDragAccepted;
                return m_owner->update() ? UdEdJig::kDragAccepted : UdEdJig::kDragOtherInput;
            }
            m_currentPosition = picked;
            if (m_projection) {
                m_currentPosition.transformBy(*m_projection);
                m_planarPoint = true;
            } else {
                m_planarPoint = false;
            }
            if (m_constraintPlane && !m_planarPoint
                && std::fabs(m_constraintPlane->signedDistanceTo(picked)) <= kJigPlanarTolerance)
                m_planarPoint = true;
            return runSampler(true);
        }
        case RTKWORD: {
            const UdEdJig::DragStatus keyword = getKeyWord();
            // A keyword found in the list comes back as its index plus one: index 1 gives 2, which
            // passes this test and goes on to the sampler. kDragOtherInput also goes on, as it
            // stands for text that matched no keyword. Other values of 0 or less end the request
            // here.
            if (keyword <= 0 && keyword != UdEdJig::kDragOtherInput)
                return keyword;
            if (m_lastText.isEmpty())
                return keyword;
            // The jig's sampler reads the keyword or text through the acquire operations.
            return runSampler(false);
        }
        case RTNONE:
            return UdEdJig::kDragEmpty;
        case RTCAN:
            return UdEdJig::kDragCancelled;
        default:
            return UdEdJig::kDragOtherInput;
        }
    } catch (...) {
        return UdEdJig::kDragFailed;
    }
}

KtGePoint3d UdEdJigImpl::getOrthoPoint(const KtGePoint3d &point, const KtGePoint3d *) const
{
    // There is no ortho mode to correct for: the point stands as given.
    return point;
}

// Keywords.

UdEdJig::DragStatus UdEdJigImpl::getKeyWord()
{
    return readKeyword(0, true);
}

UdEdJig::DragStatus UdEdJigImpl::getKeyWordWithIndex(int status)
{
    return readKeyword(status, false);
}

UdEdJig::DragStatus UdEdJigImpl::readKeyword(int status, bool lookup)
{
    // Kind 2 marks a keyword still being fetched. If the service is missing or fails, the kind
    // stays 2 and typedInDragStatus answers kDragEmpty, which keeps an older m_lastText from being
    // taken for the new answer.
    m_inputKind = 2;
    IOrelIOManager *service = io();
    if (!service)
        return UdEdJig::kDragFailed;
    OrelString text;
    if (service->getKeyword(text) != RTNORM)
        return UdEdJig::kDragFailed;
    m_inputKind = 0;
    if (text.isEmpty())
        return UdEdJig::kDragEmpty;
    m_lastText = text;
    // With lookup the status is the keyword's place in the list, index 0 giving 1. Without it the
    // caller's status is returned if it is at least 1. In both cases the text is already in
    // m_lastText.
    if (lookup) {
        OrelString keyword;
        int index = -1;
        if (findKeyword(text, keyword, &index))
            return static_cast<UdEdJig::DragStatus>(index + 1);
        return UdEdJig::kDragOtherInput;
    }
    return status >= 1 ? static_cast<UdEdJig::DragStatus>(status) : UdEdJig::kDragOtherInput;
}

// Needs text, a keyword list on the jig and keywords known to the service; if one is missing
// nothing is found. index is optional and is written only on a match.
bool UdEdJigImpl::findKeyword(const OrelString &text, OrelString &keyword, int *index) const
{
    if (text.isEmpty() || m_keywordList.isEmpty())
        return false;
    IOrelIOManager *service = io();
    if (!service || service->getLastKeywords().isEmpty())
        return false;
    const int found = service->findKeywordAfterInput(text.WChar_str(), keyword);
    if (found < 0)
        return false;
    if (index)
        *index = found;
    return true;
}

// Searches the jig's own list and counts from 1, so the first keyword gives 1. Text that is not in
// the list gives kDragOtherInput.
int UdEdJigImpl::getKeywordIndex(const OrelString &text) const
{
    IOrelIOManager *service = io();
    if (text.isEmpty() || !service)
        return UdEdJig::kDragOtherInput;
    const int found = service->getKeywordIndex(m_keywordList.WChar_str(), text.WChar_str());
    return found < 0 ? UdEdJig::kDragOtherInput : found + 1;
}

// Settles the cases that are no value, for the acquire methods used during a drag. True means
// status is the final answer: empty input or a keyword. False means m_lastText holds something
// else, which the caller has to parse as a point, distance or angle.
bool UdEdJigImpl::typedInDragStatus(UdEdJig::DragStatus &status) const
{
    if (m_lastText.isEmpty() || m_inputKind == 2) {
        status = UdEdJig::kDragEmpty;
        return true;
    }
    OrelString keyword;
    if (!findKeyword(m_lastText, keyword))
        return false;
    status = static_cast<UdEdJig::DragStatus>(getKeywordIndex(m_lastText));
    return true;
}

UdEdJig::DragStatus UdEdJigImpl::requestStatus(int code, bool lookup)
{
    switch (code) {
    case RTNORM:
        return UdEdJig::kDragAccepted;
    case RTNONE:
        return UdEdJig::kDragEmpty;
    case RTCAN:
        return UdEdJig::kDragCancelled;
    case RTKWORD:
        // The lookup flag decides how much a keyword status tells. acquireAngle passes true and
        // gets the position in the list, so the second keyword gives 2. acquirePoint and
        // acquireDistance pass false and get 1 for a keyword, with its text left in m_lastText.
        return lookup ? getKeyWord() : getKeyWordWithIndex(1);
    default:
        return UdEdJig::kDragFailed;
    }
}

UdEdJig::DragStatus UdEdJigImpl::mapsErrorCodeToDragStatus(int code)
{
    switch (code) {
    case RTKWORD:
        return static_cast<UdEdJig::DragStatus>(1);
    case RTCAN:
        return UdEdJig::kDragCancelled;
    case RTNONE:
        return UdEdJig::kDragEmpty;
    case RTNORM:
        return UdEdJig::kDragAccepted;
    default:
        return UdEdJig::kDragFailed;
    }
}

// Acquisition.

void UdEdJigImpl::setUpBasePoint(const KtGePoint3d *basePoint)
{
    // Two copies are kept in step: m_basePoint in world coordinates for the elevation control, and
    // the one in m_askForPoint, which is given the world-to-UCS matrix along with the point.
    if (basePoint) {
        m_basePoint.set(*basePoint);
        m_askForPoint.setBasePointWcs(*basePoint, &m_wcsToUcs);
    } else {
        m_basePoint.empty();
        m_askForPoint.emptyBasePoint();
    }
}

// The last position in world coordinates, raised to the base point's height when the controls ask
// for it. The call can write ELEVATION, so it is more than a getter.
KtGePoint3d UdEdJigImpl::sampledPoint()
{
    return basePointElevationControlWCS(m_basePoint, m_currentPosition, m_textInput,
                                        m_ucsToWcs.get(), userInputControls());
}

UdEdJig::DragStatus UdEdJigImpl::acquirePoint(KtGePoint3d &point, const KtGePoint3d *basePoint)
{
    setUpBasePoint(basePoint);
    // The same method serves two situations. Inside a drag the answer is already there and is only
    // interpreted. Outside one, the method runs a complete request with its own saving and
    // restoring of the input state.
    if (m_dragActive)
        return pointInDrag(point);

    IOrelIOManager *service = io();
    if (!service)
        return UdEdJig::kDragFailed;
    clearOperationState();
    saveInputState(service);
    prepareCoordsDisplayMode(IOrelIOManager::kCoordsPoint, basePoint);
    UdEdJig::DragStatus status = UdEdJig::kDragFailed;
    if (sysvars()) {
        // The service works in UCS coordinates and the jig in world ones, so the base is converted
        // on the way in and the answer on the way out.
        const KtGePoint3d ucsBase = basePoint ? toUcs(*basePoint) : KtGePoint3d::kOrigin;
        KtGePoint3d answer;
        int code = service->getPoint(basePoint ? &ucsBase : nullptr, dispPrompt(), answer, true);
        // A request that ends on its own base point still gave that point.
        if (code == RTERROR && basePoint && answer.isEqualTo(ucsBase))
            code = RTNORM;
        status = requestStatus(code, false);
        // The caller's point changes only on success; after a keyword or a cancel it keeps its old
        // value.
        if (code == RTNORM)
            point = toWcs(answer);
    }
    endJigOperation(service, false);
    return status;
}

UdEdJig::DragStatus UdEdJigImpl::pointInDrag(KtGePoint3d &point)
{
    prepareCoordsDisplayMode(IOrelIOManager::kCoordsPoint,
                             m_basePoint.isEmpty() ? nullptr : &m_basePoint.get());
    if (m_inputKind == 1) {
        point = sampledPoint();
        return UdEdJig::kDragAccepted;
    }
    UdEdJig::DragStatus answered = UdEdJig::kDragEmpty;
    if (typedInDragStatus(answered))
        return answered;
    // Only coordinates (a text with a comma) make a point.
    if (!jigHasComma(m_lastText))
        return UdEdJig::kDragRejected;
    KtGePoint3d typed;
    const OrelUnitsFormatter formatter;
    if (formatter.unformatPoint(typed, TgString(m_lastText.WChar_str())) != RTNORM)
        return UdEdJig::kDragRejected;
    // The typed text goes along so that the elevation control can see the comma and treat the
    // input as coordinates.
    ContainerBase<OrelString> text;
    text.set(m_lastText);
    point = basePointElevationControlWCS(m_basePoint, typed, text, m_ucsToWcs.get(),
                                         userInputControls());
    return UdEdJig::kDragAccepted;
}

UdEdJig::DragStatus UdEdJigImpl::acquireDistance(double &distance, const KtGePoint3d *basePoint)
{
    setUpBasePoint(basePoint);
    if (m_dragActive)
        return distanceInDrag(distance, basePoint);

    IOrelIOManager *service = io();
    if (!service)
        return UdEdJig::kDragFailed;
    clearOperationState();
    saveInputState(service);
    prepareCoordsDisplayMode(IOrelIOManager::kCoordsDistance, basePoint);
    const KtGePoint3d ucsBase = basePoint ? toUcs(*basePoint) : KtGePoint3d::kOrigin;
    double answer = 0.0;
    const int code = service->getDistance(basePoint ? &ucsBase : nullptr, dispPrompt(), answer);
    const UdEdJig::DragStatus status = requestStatus(code, false);
    if (code == RTNORM)
        distance = answer;
    endJigOperation(service, false);
    return status;
}

UdEdJig::DragStatus UdEdJigImpl::distanceInDrag(double &distance, const KtGePoint3d *basePoint)
{
    prepareCoordsDisplayMode(IOrelIOManager::kCoordsDistance, basePoint);
    if (m_inputKind == 1) {
        KtGePoint3d reference;
        // The reference must be in world coordinates, as sampledPoint() is. A given base point
        // already is; LASTPOINT is a UCS value and needs toWcs. From reference (0,0,0), a sample
        // at (3,4,0) gives 5.
        if (basePoint) {
            reference = *basePoint;
        } else {
            IOrelSysvarManager *vars = sysvars();
            if (!vars || vars->getVar(L"LASTPOINT", reference, nullptr) != RTNORM)
                return UdEdJig::kDragFailed;
            reference = toWcs(reference);
        }
        distance = sampledPoint().distanceTo(reference);
        return UdEdJig::kDragAccepted;
    }
    UdEdJig::DragStatus answered = UdEdJig::kDragEmpty;
    if (typedInDragStatus(answered))
        return answered;
    // Parsed into a local first, so rejected text leaves the caller's distance as it was.
    double typed = 0.0;
    const OrelUnitsFormatter formatter;
    if (formatter.unformatLinear(typed, TgString(m_lastText.WChar_str())) != RTNORM)
        return UdEdJig::kDragRejected;
    distance = typed;
    return UdEdJig::kDragAccepted;
}

UdEdJig::DragStatus UdEdJigImpl::acquireAngle(double &angle, const KtGePoint3d *basePoint,
                                              bool fixedReference)
{
    setUpBasePoint(basePoint);
    if (m_dragActive)
        return angleInDrag(angle, basePoint);

    IOrelIOManager *service = io();
    if (!service)
        return UdEdJig::kDragFailed;
    clearOperationState();
    saveInputState(service);
    prepareCoordsDisplayMode(IOrelIOManager::kCoordsAngle, basePoint);
    const KtGePoint3d ucsBase = basePoint ? toUcs(*basePoint) : KtGePoint3d::kOrigin;
    const KtGePoint3d *base = basePoint ? &ucsBase : nullptr;
    double answer = 0.0;
    // Both requests return the angle the same way; fixedReference only selects which of the two
    // service calls makes it.
    const int code = fixedReference ? service->getAngle(base, dispPrompt(), answer, true)
                                    : service->getAngleNoFix(base, dispPrompt(), answer, true);
    const UdEdJig::DragStatus status = requestStatus(code, true);
    if (code == RTNORM)
        angle = answer;
    endJigOperation(service, false);
    return status;
}

UdEdJig::DragStatus UdEdJigImpl::angleInDrag(double &angle, const KtGePoint3d *basePoint)
{
    prepareCoordsDisplayMode(IOrelIOManager::kCoordsAngle, basePoint);
    if (m_inputKind == 1) {
        IOrelSysvarManager *vars = sysvars();
        // The sampled position is brought onto the plane of the base point along the view.
        const KtGePoint3d baseUcs =
                toUcs(m_basePoint.isEmpty() ? KtGePoint3d::kOrigin : m_basePoint.get());
        const KtGePlane plane(baseUcs, KtGeVector3d::kZAxis);
        KtGeVector3d viewDirection;
        // If VIEWDIR cannot be read, the direction is reset to a default vector, and
        // jigProjectionDirection replaces one without length by the plane's normal.
        if (vars && vars->getVar(L"VIEWDIR", viewDirection, nullptr) != RTNORM)
            viewDirection = KtGeVector3d();
        const KtGeMatrix3d onPlane =
                KtGeMatrix3d::projection(plane, jigProjectionDirection(plane, viewDirection));
        KtGePoint3d projected = toUcs(m_currentPosition);
        projected.transformBy(onPlane);
        // The projected position is written back because sampledPoint() below starts from
        // m_currentPosition. Later acquire calls for the same sample see it too.
        m_currentPosition = toWcs(projected);

        const KtGePoint3d pointUcs = toUcs(sampledPoint());
        KtGePoint3d reference;
        if (basePoint) {
            reference = toUcs(*basePoint);
        } else if (!vars || vars->getVar(L"LASTPOINT", reference, nullptr) != RTNORM) {
            return UdEdJig::kDragFailed;
        }
        // Both points are in UCS coordinates here, so the angle is measured from the UCS X axis
        // about its Z axis. With reference (0,0,0) and a sample at (0,2,0) the result is about
        // 1.5708.
        const KtGeVector3d direction = pointUcs - reference;
        double value = direction.isZeroLength()
                               ? 0.0
                               : KtGeVector3d::kXAxis.angleTo(direction, KtGeVector3d::kZAxis);
        // Brings the value into the range from 0 up to, but not including, a full turn. For
        // example, -1.5708 is unchanged by fmod and becomes about 4.7124 when a turn is added.
        if (value >= kJigTwoPi || value < 0.0)
            value = std::fmod(value, kJigTwoPi);
        if (value < 0.0)
            value += kJigTwoPi;
        // A tiny negative value such as -1e-20 rounds to exactly one turn in the addition above,
        // so it is folded back to 0.
        if (value >= kJigTwoPi)
            value = 0.0;
        angle = value;
        return UdEdJig::kDragAccepted;
    }
    UdEdJig::DragStatus answered = UdEdJig::kDragEmpty;
    if (typedInDragStatus(answered))
        return answered;
    const OrelUnitsFormatter formatter;
    double typed = 0.0;
    if (formatter.unformatAngle(typed, TgString(m_lastText.WChar_str())) != RTNORM)
        return UdEdJig::kDragRejected;
    int angdir = 0;
    if (IOrelSysvarManager *vars = sysvars())
        if (vars->getVar(L"ANGDIR", angdir, nullptr) != RTNORM)
            angdir = 0;
    double converted = 0.0;
    // Reading the text and converting it from the user's angle settings are separate steps. If the
    // conversion fails, ANGDIR decides the status: kDragFailed when it is nonzero, kDragRejected
    // when it is 0.
    if (formatter.fromUserAngle(converted, typed) != RTNORM)
        return angdir != 0 ? UdEdJig::kDragFailed : UdEdJig::kDragRejected;
    angle = converted;
    return UdEdJig::kDragAccepted;
}

// Makes no request of its own, even outside a drag: it returns the text that is already stored. A
// position or an unfinished keyword gives kDragOtherInput, and empty text gives kDragEmpty.
UdEdJig::DragStatus UdEdJigImpl::acquireString(OrelString &text)
{
    if (m_dragActive)
        prepareCoordsDisplayMode(IOrelIOManager::kCoordsText, nullptr);
    else
        m_keywordList = L"";
    if (m_inputKind != 0)
        return UdEdJig::kDragOtherInput;
    if (m_lastText.isEmpty())
        return UdEdJig::kDragEmpty;
    text = m_lastText;
    return UdEdJig::kDragAccepted;
}

// Base-point elevation.

void UdEdJigImpl::restoreElevation()
{
    // Acts only if this jig made the change and knows the value before it. updateElevation leaves
    // m_elevationBefore empty when ELEVATIONCHANGED was already set by someone else, and then
    // nothing is put back.
    if (m_newElevation.isEmpty() || m_elevationBefore.isEmpty())
        return;
    // Must run while m_newElevation is still filled. With it empty, updateElevation would treat
    // the restored value as a new first change and record it.
    updateElevation(m_elevationBefore.get());
    m_newElevation.empty();
    m_elevationBefore.empty();
}

KtGePoint3d UdEdJigImpl::basePointElevationControlWCS(const ContainerBase<KtGePoint3d> &base,
                                                      const KtGePoint3d &point,
                                                      const ContainerBase<OrelString> &text,
                                                      const KtGeMatrix3d *ucsToWcs, int controls)
{
    // With no base point or with the control bit off, a height set by an earlier sample is taken
    // back before the point is returned unchanged.
    if (base.isEmpty() || !(controls & UdEdJig::kBasePointElevation)) {
        restoreElevation();
        return point;
    }
    // The base point's height is meant along the UCS Z axis, so both points are converted to the
    // UCS, adjusted there and brought back. A null matrix stands for a UCS equal to the world
    // system.
    const KtGeMatrix3d toUcsMatrix = ucsToWcs ? ucsToWcs->inverse() : KtGeMatrix3d::kIdentity;
    ContainerBase<KtGePoint3d> baseUcs;
    baseUcs.set(toUcsMatrix * base.get());
    KtGePoint3d result = basePointElevationControlUCS(baseUcs, toUcsMatrix * point, text, controls);
    if (ucsToWcs)
        result.transformBy(*ucsToWcs);
    return result;
}

KtGePoint3d UdEdJigImpl::basePointElevationControlUCS(const ContainerBase<KtGePoint3d> &base,
                                                      const KtGePoint3d &point,
                                                      const ContainerBase<OrelString> &text,
                                                      int controls)
{
    if (base.isEmpty() || !(controls & UdEdJig::kBasePointElevation))
        return point;
    if (!text.isEmpty() && !text.get().isEmpty() && !jigHasComma(text.get())) {
        // A typed value, not coordinates: the point keeps its own elevation.
        restoreElevation();
        return point;
    }
    // Only Z is replaced: base (0,0,5) and point (3,4,0) give (3,4,5), and ELEVATION follows to 5.
    KtGePoint3d lifted = point;
    lifted.z = base.get().z;
    updateElevation(lifted.z);
    return lifted;
}

// Makes ELEVATION follow the point. The first change also records the old value; later ones only
// write when z differs from the last one set. Starting at ELEVATION 0, z 5 stores 0 as the value
// before and 5 as the new one, and a second call with 5 does nothing.
void UdEdJigImpl::updateElevation(double z)
{
    IOrelSysvarManager *vars = sysvars();
    if (m_newElevation.isEmpty()) {
        double elevation = 0.0;
        if (vars && vars->getVar(L"ELEVATION", elevation, nullptr) != RTNORM)
            elevation = 0.0;
        if (std::fabs(z - elevation) <= kJigElevationTolerance)
            return;
        // Without the sysvar service the two values are still remembered, so later calls and
        // restoreElevation follow the same path.
        if (!vars) {
            m_elevationBefore.set(elevation);
            m_newElevation.set(z);
            return;
        }
        int changed = 0;
        if (vars->getVar(L"ELEVATIONCHANGED", changed, nullptr) != RTNORM)
            changed = 0;
        // CORRECTELEVATION receives the old height only on the first change. If ELEVATIONCHANGED
        // is already set, ELEVATION may hold a temporary value, and saving that would overwrite
        // the real one.
        if (changed == 0) {
            (void)vars->setVar(OrelString(L"CORRECTELEVATION"), elevation, nullptr, false);
            m_elevationBefore.set(elevation);
        }
        (void)vars->setVar(OrelString(L"ELEVATIONCHANGED"), 1, nullptr, false);
        (void)vars->setVar(OrelString(L"ELEVATION"), z, nullptr, false);
        m_newElevation.set(z);
        return;
    }
    if (std::fabs(z - m_newElevation.get()) > kJigElevationTolerance) {
        if (vars)
            (void)vars->setVar(OrelString(L"ELEVATION"), z, nullptr, false);
        m_newElevation.set(z);
    }
}

// The input service's state.

void UdEdJigImpl::prepareCoordsDisplayMode(int mode, const KtGePoint3d *basePoint)
{
    IOrelIOManager *service = io();
    if (!service)
        return;
    KtGePoint3d currentBase;
    const int current = service->getCoordsDisplayMode(&currentBase);
    // Only the default mode is replaced. This also makes repeated calls within one drag harmless,
    // since after the first the mode is no longer the default.
    if (current != IOrelIOManager::kCoordsDefault)
        return; // another override is in force
    // Tells endJigOperation that the mode was changed here; without the flag it drops the saved
    // mode and does not write it back.
    m_coordsDisplayChanged = true;
    if (m_savedCoordsDisplay.isEmpty()) {
        m_savedCoordsDisplay.set(current);
        m_savedCoordsDisplayBase.set(currentBase);
    }
    service->setCoordsDisplayMode(mode, basePoint);
}

// Undoes saveInputState and prepareCoordsDisplayMode and ends the drag state. Each saved value is
// emptied once used, so a second call does not write it again. A null service skips the writes but
// still clears the state.
void UdEdJigImpl::endJigOperation(IOrelIOManager *service, bool)
{
    if (!m_savedControls.isEmpty()) {
        if (service)
            service->setUserInputControls(m_savedControls.get());
        m_savedControls.empty();
    }
    if (!m_savedCoordsDisplay.isEmpty()) {
        if (m_coordsDisplayChanged) {
            if (service)
                service->setCoordsDisplayMode(m_savedCoordsDisplay.get(),
                                              &m_savedCoordsDisplayBase.get());
            m_coordsDisplayChanged = false;
        }
        m_savedCoordsDisplay.empty();
        m_savedCoordsDisplayBase.empty();
    }
    m_dragActive = false;
    m_keywordList = L"";
}

// Move constraint.

void UdEdJigImpl::setMoveConstraint(ConstraintPlane plane)
{
    // Without a UCS matrix the UCS plane and the world plane are the same, so both cases share one
    // path. Otherwise the plane passes through the UCS origin with the UCS Z axis as its normal.
    if (plane == kWorldXYPlane || !m_ucsToWcs) {
        setMoveConstraint(KtGePlane::kXYPlane);
        return;
    }
    KtGePoint3d origin;
    KtGeVector3d xAxis;
    KtGeVector3d yAxis;
    KtGeVector3d zAxis;
    m_ucsToWcs->getCoordSystem(origin, xAxis, yAxis, zAxis);
    setMoveConstraint(KtGePlane(origin, zAxis));
}

void UdEdJigImpl::setMoveConstraint(const KtGePlane &plane)
{
    // Plane and projection are set together. startDrag and setCurrentPosition apply the projection
    // to each new position, which is how the drag stays on the plane.
    m_constraintPlane = std::make_unique<KtGePlane>(plane);
    // The view direction: the active view's -Z in world coordinates.
    KtGeVector3d viewDirection;
    IOrelViewInternal *views = getViewInternalInterface(m_context);
    UdGsDrawingSurface *surface = views ? views->getDrawingSurface() : nullptr;
    KtGsView *view = surface ? surface->activeView() : nullptr;
    IOrelServicesManager *services = getServicesManagerInterface(m_context);
    // Without a view or the services manager the direction keeps its default, and
    // jigProjectionDirection then supplies the plane's normal. The matrix is computed once here,
    // for the view that is active now.
    if (services && view)
        viewDirection = services->vcsToWcsTransf(KtGeVector3d(0.0, 0.0, -1.0), view);
    m_projection = std::make_unique<KtGeMatrix3d>(
            KtGeMatrix3d::projection(plane, jigProjectionDirection(plane, viewDirection)));
}

// The rest.

void UdEdJigImpl::setSpecialCursorType(int type)
{
    // Remembered even if there is no input service, so the getter reports the type that was asked
    // for.
    m_specialCursorType = type;
    IOrelIOManager *service = io();
    if (!service)
        return;
    switch (type) {
    case UdEdJig::kCursorCrosshair:
        (void)service->setCursorTypeDelayed(kJigCursorCrosshair);
        break;
    case UdEdJig::kCursorRectangle:
        (void)service->setCursorTypeDelayed(kJigCursorRectangle);
        break;
    case UdEdJig::kCursorPickbox:
        (void)service->setCursorTypeDelayed(kJigCursorPickbox);
        break;
    case UdEdJig::kCursorObjectSnap:
        service->setOsnapCursorDelayed(false);
        break;
    // Other types leave the service's cursor as it is; they are only remembered.
    default:
        break;
    }
}

bool UdEdJigImpl::isRealNumber(const wchar_t *text, double &value) const
{
    if (!text || !*text)
        return false;
    const OrelUnitsFormatter formatter;
    const TgString typed(text);
    // Length is tried first, so text that both parsers accept is read as a length. The angle
    // format is only the second chance, and null or empty text is refused before value is touched.
    if (formatter.unformatLinear(value, typed) == RTNORM)
        return true;
    return formatter.unformatAngle(value, typed) == RTNORM;
}

KtDbObjectId UdEdJigImpl::commitToDb(KtDbEntity *entity, KtDbObjectId &id)
{
    // Cleared first, so a null entity gives a null id and not the caller's old one.
    id = KtDbObjectId::kNull;
    if (entity)
        (void)addEntityToCurrentSpace(entity, id);
    return id;
}

Tavo::ErrorStatus UdEdJigImpl::append(KtArray<KtDbObjectId> &)
{
    KtDbEntity *dragged = m_owner->entity();
    KtDbObjectId id;
    const Tavo::ErrorStatus status = addEntityToCurrentSpace(dragged, id);
    if (status != Tavo::eOk) {
        // Nothing stays open or unowned: a resident entity is closed, a new one deleted.
        if (dragged) {
            // The object id tells who owns the entity. A non-null id means the database does, so
            // it may only be closed. A null id means the entity was never added and the jig still
            // owns it; once deleted here, the pointer that entity() gave must not be used again.
            if (!dragged->objectId().isNull()) {
                if (dragged->isReadEnabled() || dragged->isWriteEnabled())
                    (void)dragged->close();
            } else {
                delete dragged;
            }
        }
        return status;
    }
    (void)dragged->close();
    // The added entity is closed before the screen is repaired.
    if (TavoGraphics *graphics = GetActiveGraphics())
        graphics->repairScreenRect(nullptr);
    return Tavo::eOk;
}

// Builds a point that looks like the dimension: normal, layer, color, linetype and material. The
// new object is not in a database and belongs to the caller. Without a dimension it keeps its
// default properties.
KtDbPoint *UdEdJigImpl::createPointObject(const KtGePoint3d &point, const KtDbDimension *dimension)
{
    auto *created = new KtDbPoint(point);
    if (!dimension)
        return created;
    (void)created->setNormal(dimension->normal());
    // The layer id is preferred, and the name is used only if the id is null.
    if (!dimension->layerId().isNull()) {
        (void)created->setLayer(dimension->layerId(), true);
    } else {
        wchar_t *name = dimension->layer();
        if (name)
            (void)created->setLayer(name, true);
        // The name is an array this method has to free; delete[] on null does nothing, so no test
        // is needed.
        delete[] name;
    }
    (void)created->setColor(dimension->color(), true);
    // A null id is skipped, so the point keeps its own linetype; the material below is handled the
    // same way.
    if (!dimension->linetypeId().isNull())
        (void)created->setLinetype(dimension->linetypeId(), true);
    if (!dimension->materialId().isNull())
        (void)created->setMaterial(dimension->materialId(), true);
    return created;
}

KtDbEntity *UdEdJigImpl::updateScreen()
{
    return m_owner->entity();
}
