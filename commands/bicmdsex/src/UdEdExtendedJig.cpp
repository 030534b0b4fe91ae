// The extended jig: drags for a question state, the direct distance, the elevation of a command
// and the last point of the command.
#include "UdEdExtendedJig.h"

#include "ITavoBuildInCommandContext.h"
#include "KtEdFlatFunctions.h"
#include "KtGeContext.h"
#include "KtGeMatrix3d.h"
#include "KtGeVector3d.h"
#include "PvBiCmdsExServices.h"
#include "TavoResBuf.h"
#include "TavoRtCodes.h"

#include <cmath>

#include "CommandGUITools.h"
#include "IOrelGlobalVariablesInternal.h"
#include "IOrelIOManager.h"
#include "IOrelSysvarManager.h"
#include "OrelInterfaceGetters.h"
#include "OrelUnitsFormatter.h"

namespace {

// The angle and distance ids and texts match those the angle and distance jigs set in their
// constructors. The acquire calls below set them again before asking, so a change has to be made
// in both places.
constexpr unsigned int kExtJigAnglePromptId = 11251;
constexpr const wchar_t *kExtJigAnglePromptText = L"Please enter a valid angle.";
constexpr unsigned int kExtJigDistancePromptId = 11253;
constexpr const wchar_t *kExtJigDistancePromptText =
        L"A valid distance is needed.  Please try again:";
constexpr unsigned int kExtJigPointPromptId = 11254;
constexpr const wchar_t *kExtJigPointPromptText = L"A point is needed. Please try again:";
constexpr unsigned int kExtJigPlanarPointPromptId = 11255;
constexpr const wchar_t *kExtJigPlanarPointPromptText =
        L"A 2D (not 3D) point is needed. Please try again:";

// Two elevations closer than this are the same.
constexpr double kExtJigElevationTolerance = 1e-10;

constexpr double kExtJigTwoPi = 6.28318530717958647692;

bool extJigObservesKeyboard(UdEdExtendedJig::TypeOfObservingEvents events)
{
    // In these modes update() draws nothing outside an application drag, acquireString() refuses
    // to ask, and leaveStateHandler() echoes the typed text.
    return events == UdEdExtendedJig::kObserveKeyboard
           || events == UdEdExtendedJig::kObserveKeyboardAndMouse;
}

// The angle in [0, 2 pi).
double extJigNormalizedAngle(double angle)
{
    // fmod keeps the sign of its argument, so a negative angle needs one full turn added: -pi/2
    // stays -pi/2 here and becomes 3 pi/2 below, while 5 pi/2 is reduced to pi/2.
    double reduced = std::fmod(angle, kExtJigTwoPi);
    if (reduced < 0.0)
        reduced += kExtJigTwoPi;
    // A tiny negative angle such as -1e-20 rounds to exactly 2 pi when the turn is added, which
    // would lie outside the half-open range.
    if (reduced >= kExtJigTwoPi)
        reduced = 0.0;
    return reduced;
}

// The global-variables service of the context's registry, else the process-wide one; null
// without a context.
IOrelGlobalVariablesInternal *extJigGlobals(ITavoBuildInCommandContext *context)
{
    if (!context)
        return nullptr;
    if (IOrelInterfaces *registry = context->getIOrelInterfaces())
        return getOrelGlobalVariablesInternal(registry);
    return getOrelGlobalVariablesInternal(context);
}

} // namespace

UdEdDrawNotificationsInterface::~UdEdDrawNotificationsInterface() = default;

// Shared by all extended jigs, so that points picked by different jigs of one command are compared
// with the same elevation. entryPointHandler() empties it, and leaveStateHandler() fills it from
// the first point accepted under elevation control.
RealContainer UdEdExtendedJig::m_ElevationOfThisCommand;
UdEdExtendedJig::ElevationControlMode UdEdExtendedJig::m_ElevationControl =
        UdEdExtendedJig::kElevationControlOff;

UdEdExtendedJig::UdEdExtendedJig() = default;

UdEdExtendedJig::~UdEdExtendedJig()
{
    // Set only when leaveStateHandler() changed ELEVATION through this jig. The variable therefore
    // keeps the new value for as long as the jig lives, and the old one returns with its
    // destruction.
    if (!m_restoreElevation)
        return;
    resbuf value{};
    value.rbnext = nullptr;
    value.restype = RTREAL;
    value.resval.rreal = m_elevationToRestore;
    (void)ktedSetVar(L"ELEVATION", &value);
}

// The jig.

UdEdJig::DragStatus UdEdExtendedJig::sampler()
{
    // A drag run by the application does its own bookkeeping, so the phase and the last status are
    // left alone.
    if (isReadyKtEdJig())
        return samplerHandler();
    DragStatus status = kDragFailed;
    if (m_observedEvents == kObserveMouse) {
        // The first sample moves phase 1 on to 2. In any other phase the mouse is not sampled and
        // the status stays kDragFailed.
        if (m_dragPhase == 1) {
            m_dragPhase = 2;
            status = samplerHandler();
        } else if (m_dragPhase == 2) {
            status = samplerHandler();
        }
    } else if (m_dragPhase == 1 && m_observedEvents == kObserveKeyboard) {
        // Calls the engine's acquireString() directly, because this class's own version returns
        // kDragEmpty while the keyboard is observed.
        OrelString text;
        (void)UdEdJig::acquireString(text);
        if (text.isEmpty()) {
            status = kDragNoChange;
        } else {
            // The typed text ends the drag; it is echoed when the state ends.
            m_typedText.set(text);
            if (IOrelGlobalVariablesInternal *globals = extJigGlobals(m_commandContext)) {
                const int dragging = globals->getIsDragging();
                globals->setIsDragging(1, false);
                globals->setIsDragging(dragging, false);
                status = kDragFailed;
            } else {
                status = kDragNoChange;
            }
        }
    }
    m_lastSamplerStatus.set(status);
    return status;
}

bool UdEdExtendedJig::update()
{
    if (isReadyKtEdJig()) {
        updateHandler();
        return true;
    }
    // Outside an application drag only a mouse drag in progress is redrawn: phase 1 before the
    // first sample, phase 2 after it.
    if (extJigObservesKeyboard(m_observedEvents) || (m_dragPhase != 1 && m_dragPhase != 2))
        return false;
    updateHandler();
    return true;
}

KtDbEntity *UdEdExtendedJig::entity() const
{
    return nullptr;
}

KtArray<KtDbEntity *> *UdEdExtendedJig::entities() const
{
    return nullptr;
}

UdEdJig::DragStatus UdEdExtendedJig::drag()
{
    // Read before the ready handler runs, so the handler cannot switch this call from one path to
    // the other.
    const bool applicationDrag = isReadyKtEdJig();
    DragStatus status = CommandGUITools::mapErrorCodeToDragStatus(getReadyForDragingHandler());
    if (applicationDrag) {
        // Here only a negative status stops the drag. On the path below, anything but
        // kDragAccepted does.
        if (status < 0)
            return status;
        prepareCoordsDisplay();
        applyUserInputControls();
        setWCSBasePoint(m_coordsDisplayBase.get());
        return dragWithSource();
    }
    if (status > 0) {
        // The ready handler answered with a keyword: the typed text says which.
        OrelString typed;
        // The positive status so far only says that some keyword was typed. Its place in
        // m_keywordList gives the final status, with which the call returns before a drag starts.
        if (acquireKeyWord(typed) == RTNORM)
            status = CommandGUITools::mapRTKWORDtoDragStatus(m_keywordList, typed);
    }
    prepareCoordsDisplay();
    applyUserInputControls();
    if (status != kDragAccepted)
        return status;
    m_dragPhase = 1;
    // With no events observed there is no drag, and the ready handler's accepted status stands.
    if (m_observedEvents == kObserveMouse || m_observedEvents == kObserveKeyboard
        || m_observedEvents == kObserveKeyboardAndMouse)
        status = dragWithSource();
    // The phase has to be 4 before the next call, which turns a refusal into kDragFailed only in
    // that phase. From now on the distance and angle calls fail without asking, while
    // acquirePoint() can still answer from a direct distance.
    m_dragPhase = 4;
    checkForDirectDistanceEntering(status);
    return status;
}

UdEdJig::DragStatus UdEdExtendedJig::dragWithSource()
{
    InputDataSource source = kInputNone;
    const DragStatus status = UdEdJig::drag(source);
    // leaveStateHandler() uses the source to decide whether the typed text is echoed.
    m_lastInputSource.set(source);
    return status;
}

// The input object of a state.

int UdEdExtendedJig::acquire()
{
    return CommandGUITools::mapDragStatusToErrorCode(drag());
}

int UdEdExtendedJig::prepareInterface()
{
    const int result = StateInputOutputBase::prepareInterface();
    // What the last question left behind is cleared: source, typed text, elevation and direct
    // distance. Settings such as keywords, prompt and controls stay and are handed to the engine
    // again.
    m_lastInputSource.empty();
    m_typedText.empty();
    UdEdJig::setUserInputControls(static_cast<UserInputControls>(m_controls.get()));
    UdEdJig::setKeywordList(m_keywordList.isEmpty() ? nullptr : m_keywordList.WChar_str());
    if (m_promptText.isEmpty() || m_promptText.get().isEmpty()) {
        setNoPrompt(true);
    } else {
        // A jig asked once without prompt shows its prompt again once it has one.
        setNoPrompt(false);
        UdEdJig::setDispPrompt(m_promptText.get().WChar_str());
    }
    m_elevationOfThisJig.empty();
    m_directDistance.empty();
    prepareCoordsDisplay();
    // Has the last word on the controls: when none are stored, it replaces the value passed above
    // with kAcceptOtherText.
    applyUserInputControls();
    return result;
}

int UdEdExtendedJig::unRecognizedInputHandler(const OrelString &)
{
    return CommandGUITools::mapDragStatusToErrorCode(kDragRejected);
}

void UdEdExtendedJig::leaveStateHandler(int &result)
{
    if (extJigObservesKeyboard(m_observedEvents)) {
        // No recorded source counts as kInputNone, so nothing is echoed for a question that never
        // dragged.
        const int source = m_lastInputSource.isEmpty() ? kInputNone : m_lastInputSource.get();
        // The text is printed as typed, never read as a format.
        if ((source == kInputPointer || source == kInputKeyboard) && !m_typedText.isEmpty()
            && !m_typedText.get().isEmpty())
            bicmdsexPrint(m_commandContext, m_typedText.get());
    }
    if (result == RTNORM) {
        if (!m_lastPoint.isEmpty())
            (void)CommandGUITools::registerPoint(m_lastPoint.get());
        // Only the first accepted point of a command gets in here, since m_ElevationOfThisCommand
        // is filled at the end of the block. Later points are held against it in acquirePoint().
        if ((m_ElevationControl == kElevationControlCheck
             || m_ElevationControl == kElevationControlMove)
            && m_ElevationOfThisCommand.isEmpty() && !m_elevationOfThisJig.isEmpty()) {
            const double elevation = m_elevationOfThisJig.get();
            if (IOrelSysvarManager *sysvars = bicmdsexSysvars(m_commandContext)) {
                double current = 0.0;
                (void)sysvars->getVar(L"ELEVATION", current, nullptr);
                if (std::fabs(current - elevation) > kExtJigElevationTolerance) {
                    int changed = 0;
                    if (sysvars->getVar(L"ELEVATIONCHANGED", changed, nullptr) != RTNORM)
                        changed = 0;
                    // A nonzero ELEVATIONCHANGED means that CORRECTELEVATION already holds the
                    // value from before the changes, so it must not be overwritten. Going from 0
                    // to 5 stores 0 there; going on from 5 to 7 leaves that 0 in place.
                    if (changed == 0)
                        (void)sysvars->setVar(OrelString(L"CORRECTELEVATION"), current, nullptr,
                                              false);
                    (void)sysvars->setVar(OrelString(L"ELEVATIONCHANGED"), 1, nullptr, false);
                    (void)sysvars->setVar(OrelString(L"ELEVATION"), elevation, nullptr, false);
                    // The value from before this jig's first change is the one to restore.
                    if (!m_restoreElevation) {
                        m_elevationToRestore = current;
                        m_restoreElevation = true;
                    }
                }
            }
            // Stored even when the variable needed no change or no sysvar service was found,
            // because the check of later points relies on it.
            m_ElevationOfThisCommand.set(elevation);
        }
    }
    // Runs after the point and the elevation are registered, so a handler can rely on both. It may
    // change result, but that no longer affects the steps above.
    doneHandler(result);
    // Restores the display whatever the result was. Emptying both containers afterwards lets
    // prepareCoordsDisplay() save afresh for the next question.
    if (!m_savedCoordsDisplay.isEmpty()) {
        if (IOrelIOManager *io = bicmdsexIO(m_commandContext)) {
            const KtGePoint3d base = m_savedCoordsDisplayBase.get();
            io->setCoordsDisplayMode(m_savedCoordsDisplay.get(),
                                     m_savedCoordsDisplayBase.isEmpty() ? nullptr : &base);
        }
        m_savedCoordsDisplay.empty();
        m_savedCoordsDisplayBase.empty();
    }
}

void UdEdExtendedJig::setCommandContext(ITavoBuildInCommandContext *context)
{
    StateInputOutputBase::setCommandContext(context);
    // The engine asks through the same services as the state.
    setServicesContext(context);
}

int UdEdExtendedJig::acquireKeyWord(OrelString &keyword)
{
    return StateInputOutputBase::acquireKeyWord(keyword);
}

// Settings.

void UdEdExtendedJig::setKeywordList(const OrelString &keywords)
{
    m_keywordList = keywords;
}

void UdEdExtendedJig::getKeywordList(OrelString &keywords) const
{
    keywords = m_keywordList;
}

void UdEdExtendedJig::setDispPrompt(const OrelString &prompt)
{
    // Only stored here; the engine gets it in prepareInterface(), so a prompt set after that shows
    // from the next question on.
    m_promptText.set(prompt);
}

const OrelString &UdEdExtendedJig::getDispPrompt() const
{
    return m_promptText.get();
}

void UdEdExtendedJig::setUserInputControls(int controls)
{
    // Zero does not mean "no controls" but a return to the default. Other values are only stored
    // here and reach the engine through applyUserInputControls().
    if (controls == 0) {
        resetUserInputControls();
        return;
    }
    m_controls.set(controls);
}

void UdEdExtendedJig::analyzeUserInputControls()
{
    applyUserInputControls();
}

void UdEdExtendedJig::resetUserInputControls()
{
    m_controls.empty();
    m_acceptOtherText = false;
    UdEdJig::setUserInputControls(kAcceptOtherText);
}

void UdEdExtendedJig::applyUserInputControls()
{
    // By default the engine lets other text through while m_acceptOtherText stays false. That
    // difference lets checkForDirectDistanceEntering() try a refused text as a distance.
    if (m_controls.isEmpty()) {
        m_acceptOtherText = false;
        UdEdJig::setUserInputControls(kAcceptOtherText);
        return;
    }
    const int controls = m_controls.get();
    UdEdJig::setUserInputControls(static_cast<UserInputControls>(controls));
    if ((controls & kAcceptOtherText) != 0)
        m_acceptOtherText = true;
}

void UdEdExtendedJig::setDraggingEvents(TypeOfObservingEvents events)
{
    m_observedEvents = events;
}

void UdEdExtendedJig::setEchoMode(EchoMode mode)
{
    m_echoMode = mode;
}

void UdEdExtendedJig::setSpacePermission(SpacePermission permission)
{
    m_spacePermission = permission;
}

UdEdExtendedJig::SpacePermission UdEdExtendedJig::getSpacePermission() const
{
    return m_spacePermission;
}

void UdEdExtendedJig::setLastNotRecognizedString(const OrelString &text)
{
    m_lastNotRecognized = text;
}

void UdEdExtendedJig::setCommandLineText(const OrelString &, const OrelString &) {}

void UdEdExtendedJig::setCoordsDisplayMode(int mode, const ContainerBase<KtGePoint3d> &base)
{
    // The base point is read now, so later changes to the caller's container are not seen. The
    // display itself switches at the next prepareCoordsDisplay().
    m_coordsDisplay.set(mode);
    if (base.isEmpty())
        m_coordsDisplayBase.empty();
    else
        m_coordsDisplayBase.set(base.get());
}

UdEdJig::InputDataSource UdEdExtendedJig::getLastInputDataSource() const
{
    return m_lastInputSource.isEmpty() ? kInputNone
                                       : static_cast<InputDataSource>(m_lastInputSource.get());
}

void UdEdExtendedJig::setRubberBand(bool on, int colour)
{
    UdEdJig::setRubberBand(on, colour);
}

void UdEdExtendedJig::setActiveViewOnly(bool) {}

void *UdEdExtendedJig::getThisDrawList() const
{
    return nullptr;
}

void *UdEdExtendedJig::getFastDrawList() const
{
    return nullptr;
}

void UdEdExtendedJig::createFastDrawList() {}

UdEdJig::DragStatus UdEdExtendedJig::sendVirtualMouseEvent()
{
    return kDragFailed;
}

void UdEdExtendedJig::prepareCoordsDisplay()
{
    // With no mode requested, the saved one is dropped too, so leaveStateHandler() has nothing to
    // restore.
    if (m_coordsDisplay.isEmpty()) {
        m_savedCoordsDisplay.empty();
        m_savedCoordsDisplayBase.empty();
        return;
    }
    IOrelIOManager *io = bicmdsexIO(m_commandContext);
    if (!io)
        return;
    // Both prepareInterface() and drag() call this for one question. Saving only once keeps the
    // second call from storing the jig's own mode as the one to restore.
    if (m_savedCoordsDisplay.isEmpty()) {
        KtGePoint3d base;
        m_savedCoordsDisplay.set(io->getCoordsDisplayMode(&base));
        m_savedCoordsDisplayBase.set(base);
    }
    const KtGePoint3d base = m_coordsDisplayBase.get();
    io->setCoordsDisplayMode(m_coordsDisplay.get(),
                             m_coordsDisplayBase.isEmpty() ? nullptr : &base);
}

// Class-wide elevation.

void UdEdExtendedJig::setElevationControlMode(ElevationControlMode mode)
{
    m_ElevationControl = mode;
}

UdEdExtendedJig::ElevationControlMode UdEdExtendedJig::getElevationControlMode()
{
    return m_ElevationControl;
}

void UdEdExtendedJig::entryPointHandler()
{
    // Has to run at the start of each command; otherwise its first point would be measured against
    // the elevation of the command before.
    m_ElevationOfThisCommand.empty();
}

// Acquisition.

void UdEdExtendedJig::checkForDirectDistanceEntering(DragStatus &status)
{
    // Other text that was explicitly allowed belongs to the caller and is not tried as a distance.
    if (status != kDragRejected || m_acceptOtherText)
        return;
    OrelString typed;
    if (acquireKeyWord(typed) != RTNORM || typed.isEmpty())
        return;
    const wchar_t *text = typed.WChar_str();
    // "@2.5" is read as "2.5". A lone "@" is kept, so no empty text goes to the formatter.
    if (text[0] == L'@' && typed.getLength() >= 2)
        typed = OrelString(text + 1);
    double distance = 0.0;
    const OrelUnitsFormatter formatter;
    if (formatter.unformatLinear(distance, typed.tgString()) == RTNORM)
        m_directDistance.set(distance);
    else
        m_directDistance.empty();
    // After a drag the refusal becomes kDragFailed, and the distance waits for acquirePoint(). In
    // phase 0 the status stays kDragRejected, because acquirePoint() looks at m_directDistance
    // itself right after this call.
    if (!m_directDistance.isEmpty() && m_dragPhase == 4)
        status = kDragFailed;
}

UdEdJig::DragStatus UdEdExtendedJig::acquirePoint(KtGePoint3d &point, const KtGePoint3d *basePoint)
{
    setDefaultRejectPrompt(promptText(kExtJigPointPromptId, kExtJigPointPromptText));
    DragStatus status = kDragFailed;
    // During a drag the engine's answer is final, and direct distances are not considered.
    if (m_dragPhase == 1 || m_dragPhase == 2) {
        status = UdEdJig::acquirePoint(point, basePoint);
        if (status != kDragAccepted)
            return status;
    } else {
        if (m_dragPhase == 0) {
            status = UdEdJig::acquirePoint(point, basePoint);
            // The direct distance check looks only at refused input, so other text has to be
            // turned into a refusal first.
            if (status == kDragOtherInput)
                status = kDragRejected;
            checkForDirectDistanceEntering(status);
        } else if (m_dragPhase != 4) {
            return kDragFailed;
        }
        // Reached in phase 0 after the question and in phase 4 without one. With no distance
        // stored, phase 4 ends in kDragFailed.
        if (!m_directDistance.isEmpty()) {
            KtGePoint3d reference;
            if (basePoint) {
                reference = *basePoint;
            } else {
                IOrelSysvarManager *sysvars = bicmdsexSysvars(m_commandContext);
                // Without a base point the last point of the command serves as reference, but only
                // when ISLASTCMDPT says there is one; otherwise the input is refused.
                int isLast = 0;
                if (!sysvars || sysvars->getVar(L"ISLASTCMDPT", isLast, nullptr) != RTNORM
                    || isLast == 0)
                    return kDragRejected;
                if (sysvars->getVar(L"LASTCMDPT", reference, nullptr) != RTNORM)
                    reference = KtGePoint3d::kOrigin;
            }
            point = calculateDirectDistanceEntering(m_directDistance.get(), reference);
            status = kDragAccepted;
        }
        if (status != kDragAccepted)
            return status;
    }
    if (m_ElevationControl == kElevationControlCheck
        || m_ElevationControl == kElevationControlMove) {
        KtGePoint3d origin;
        KtGeVector3d xAxis;
        KtGeVector3d yAxis;
        (void)CommandGUITools::getCurrentUcs(origin, xAxis, yAxis,
                                             bicmdsexSysvars(m_commandContext), nullptr);
        KtGeMatrix3d ucsToWcs;
        ucsToWcs.setCoordSystem(origin, xAxis, yAxis, xAxis.crossProduct(yAxis));
        const KtGeMatrix3d wcsToUcs = ucsToWcs.inverse();
        // The elevation is the z value in the current UCS, not in world coordinates, so the point
        // is converted first. The third axis of the matrix is the cross product of the x and y
        // axes.
        KtGePoint3d inUcs = wcsToUcs * point;
        if (m_ElevationOfThisCommand.isEmpty()) {
            // The first point of a command is accepted at any elevation. It is only noted here and
            // becomes the command's elevation when leaveStateHandler() sees RTNORM.
            m_elevationOfThisJig.set(inUcs.z);
        } else {
            const double commandElevation = m_ElevationOfThisCommand.get();
            if (std::fabs(inUcs.z - commandElevation) > KtGeContext::gTol.pointTol()) {
                // With a command elevation of 5 and a point at UCS z 7, check mode refuses the
                // point under the 2D prompt, while move mode sets z to 5 and converts back to
                // world coordinates.
                if (m_ElevationControl == kElevationControlCheck) {
                    setDefaultRejectPrompt(
                            promptText(kExtJigPlanarPointPromptId, kExtJigPlanarPointPromptText));
                    return kDragRejected;
                }
                inUcs.z = commandElevation;
                point = ucsToWcs * inUcs;
            }
        }
    }
    // Only accepted points get here, after any move, so leaveStateHandler() registers the point
    // the caller received.
    m_lastPoint.set(point);
    return kDragAccepted;
}

UdEdJig::DragStatus UdEdExtendedJig::acquireDistance(double &distance, const KtGePoint3d *basePoint)
{
    setDefaultRejectPrompt(promptText(kExtJigDistancePromptId, kExtJigDistancePromptText));
    // A drag that has ended asks nothing more, though the reject prompt has already been set by
    // then.
    if (m_dragPhase == 4)
        return kDragFailed;
    return UdEdJig::acquireDistance(distance, basePoint);
}

UdEdJig::DragStatus UdEdExtendedJig::acquireAngle(double &angle, const KtGePoint3d *basePoint)
{
    setDefaultRejectPrompt(promptText(kExtJigAnglePromptId, kExtJigAnglePromptText));
    if (m_dragPhase == 4)
        return kDragFailed;
    return UdEdJig::acquireAngle(angle, basePoint, true);
}

UdEdJig::DragStatus UdEdExtendedJig::acquireAngleNoFix(double &angle, const KtGePoint3d *basePoint)
{
    setDefaultRejectPrompt(promptText(kExtJigAnglePromptId, kExtJigAnglePromptText));
    if (m_dragPhase == 4)
        return kDragFailed;
    return UdEdJig::acquireAngle(angle, basePoint, false);
}

UdEdJig::DragStatus UdEdExtendedJig::acquireOrientation(double &angle, const KtGePoint3d *basePoint)
{
    setDefaultRejectPrompt(promptText(kExtJigAnglePromptId, kExtJigAnglePromptText));
    if (m_dragPhase == 4)
        return kDragFailed;
    // Outside a drag the engine asks for the angle itself, with true as the last argument only
    // when there is no base point.
    if (m_dragPhase == 0)
        return UdEdJig::acquireAngle(angle, basePoint, basePoint == nullptr);
    if (m_dragPhase != 1 && m_dragPhase != 2)
        return kDragFailed;
    KtGePoint3d point = KtGePoint3d::kOrigin;
    const DragStatus status = UdEdJig::acquirePoint(point, basePoint);
    if (status == kDragAccepted) {
        // The direction needs its reference; without one (or with no direction) it is refused.
        if (!basePoint)
            return kDragRejected;
        const KtGeVector3d direction = point - *basePoint;
        // Picking the base point itself gives no direction and is refused.
        if (direction.isZeroLength())
            return kDragRejected;
        angle = extJigNormalizedAngle(
                direction.angleTo(KtGeVector3d::kXAxis, KtGeVector3d::kZAxis));
        return kDragAccepted;
    }
    // No point was accepted, so the input is tried as typed text. angle is written only when that
    // text reads as an orientation; other text returns kDragOtherInput.
    OrelString text;
    const DragStatus textStatus = UdEdJig::acquireString(text);
    if (textStatus != kDragAccepted)
        return textStatus;
    double typed = 0.0;
    const OrelUnitsFormatter formatter;
    if (formatter.unformatOrientation(typed, text.tgString()) != RTNORM)
        return kDragOtherInput;
    angle = typed;
    return kDragAccepted;
}

UdEdJig::DragStatus UdEdExtendedJig::acquireString(OrelString &text)
{
    // In these modes sampler() reads the typed text itself, so a handler must not ask for it a
    // second time.
    if (extJigObservesKeyboard(m_observedEvents))
        return kDragEmpty;
    return UdEdJig::acquireString(text);
}

UdEdJig::DragStatus UdEdExtendedJig::acquireSymbol(OrelString &)
{
    return kDragOtherInput;
}

UdEdJig::DragStatus UdEdExtendedJig::mouseDrag()
{
    // Like the two calls below, this goes straight to the engine: no ready handler runs and
    // m_dragPhase does not move, unlike in drag().
    return dragWithSource();
}

UdEdJig::DragStatus UdEdExtendedJig::keyboardDrag()
{
    return dragWithSource();
}

UdEdJig::DragStatus UdEdExtendedJig::keyboardAndMouseDrag()
{
    return dragWithSource();
}

// For the typed jigs.

UdEdJig::DragStatus UdEdExtendedJig::getRubberBandAngle(double &angle, const KtGePoint3d &a,
                                                        const KtGePoint3d &b) const
{
    // Equal points have no direction to normalise, so they are refused and angle keeps its value.
    if (a.isEqualTo(b))
        return kDragRejected;
    // The direction runs from b to a, so the order of the arguments matters: a = (3, 0) and b =
    // (1, 0) give (1, 0) and angle 0, and swapping them gives pi.
    const KtGeVector3d direction = (a - b).normal();
    angle = extJigNormalizedAngle(KtGeVector3d::kXAxis.angleTo(direction, KtGeVector3d::kZAxis));
    return kDragAccepted;
}

UdEdJig::DragStatus UdEdExtendedJig::getOrientationFromKeyboard(double &angle)
{
    OrelString typed;
    (void)acquireKeyWord(typed);
    // Nothing typed is reported as kDragEmpty, which callers can tell from text that could not be
    // read.
    if (typed.isEmpty())
        return kDragEmpty;
    double value = 0.0;
    const OrelUnitsFormatter formatter;
    if (formatter.unformatOrientation(value, typed.tgString()) == RTNORM) {
        angle = value;
        return kDragAccepted;
    }
    OrelString again;
    if (acquireKeyWord(again) != RTNORM)
        return kDragOtherInput;
    // Text that is no orientation may still be a keyword, so its place in m_keywordList decides
    // the status. angle is not written on this path.
    return CommandGUITools::mapRTKWORDtoDragStatus(m_keywordList, again);
}

KtGePoint3d UdEdExtendedJig::calculateDirectDistanceEntering(double, const KtGePoint3d &base) const
{
    return base;
}
