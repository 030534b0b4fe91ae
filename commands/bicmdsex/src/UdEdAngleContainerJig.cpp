// The angle jigs: angle, angle without fixed reference, orientation.
#include "UdEdAngleContainerJig.h"

#include "TavoRtCodes.h"

#include "CommandGUITools.h"
#include "UdEdContainerJigInput.h"

namespace {

/// Default reject prompt of the angle jigs.
constexpr unsigned int kAngleJigRejectId = 11251;
/// Colour index of the band at the start and when switched off.
constexpr int kAngleJigBandColor = 255;

} // namespace

UdEdAngleContainerJig::UdEdAngleContainerJig()
{
    setDefaultRejectPrompt(promptText(kAngleJigRejectId, L"Please enter a valid angle."));
    // With kAcceptOtherText stored, applyUserInputControls() raises m_acceptOtherText, and
    // checkForDirectDistanceEntering() then leaves a refused text alone instead of trying to read
    // it as a distance.
    UdEdExtendedJig::setUserInputControls(UdEdJig::kAcceptOtherText);
    enableLineRubberBand(nullptr, kAngleJigBandColor);
}

UdEdAngleContainerJig::~UdEdAngleContainerJig() = default;

int UdEdAngleContainerJig::acquire()
{
    // The engine asks through the services of the state's command context.
    setServicesContext(getCommandContext());
    if (isFixedAngleQuestion())
        m_rubberBand.setCommandContext(getCommandContext());
    // When the band supplies a point, base points at this local, so it has to stay alive until
    // askAngle() has returned.
    KtGePoint3d from;
    const KtGePoint3d *base = nullptr;
    if (!udEdContainerJigBandBase(m_rubberBand, from, base))
        return RTFAILED;
    double angle = 0.0;
    const DragStatus status = askAngle(angle, base);
    if (status == kDragAccepted)
        set(angle);
    const int result = CommandGUITools::mapDragStatusToErrorCode(status);
    // The interval test takes no argument and can only judge what the jig holds, so set() has to
    // come before it.
    if (result == RTNORMAL && !isValueBelongToInterval())
        return RTREJECTED; // the angle stays stored
    return result;
}

UdEdJig::DragStatus UdEdAngleContainerJig::askAngle(double &angle, const KtGePoint3d *base)
{
    // Sets the reject prompt again; a drag that ended already asks nothing.
    return acquireAngle(angle, base);
}

int UdEdAngleContainerJig::getReadyForDragingHandler()
{
    return RTNORMAL;
}

UdEdJig::DragStatus UdEdAngleContainerJig::samplerHandler()
{
    return kDragEmpty;
}

void UdEdAngleContainerJig::updateHandler() {}

void UdEdAngleContainerJig::doneHandler(int &result)
{
    // The registration's own code replaces RTNORMAL, and since result is a reference, the code
    // that leaves the state sees it too.
    if (result == RTNORMAL)
        result = CommandGUITools::registerAngle(get(), getCommandContext());
}

void UdEdAngleContainerJig::enableLineRubberBand(ContainerBase<KtGePoint3d> *base, int color)
{
    // A null base gives the mode without a band, and acquire() then asks without a base point. The
    // point is not read here but when acquire() runs, so the container must still exist then.
    m_rubberBand.setRubberBandMode(base ? kRubberBandLine : kRubberBandNone);
    m_rubberBand.setBasePointContainer(base);
    m_rubberBand.setRubberBandColor(color);
    setRubberBand(true, color);
}

// Does nothing on purpose of the mode check: acquire() returns RTFAILED for a band mode other than
// line, none or off.
void UdEdAngleContainerJig::enableRectangleRubberBand(ContainerBase<KtGePoint3d> *, int) {}

void UdEdAngleContainerJig::disableRubberBand()
{
    // In this mode acquire() still asks for the angle, but passes no base point even if a
    // container is set.
    m_rubberBand.setRubberBandMode(kRubberBandOff);
    setRubberBand(false, kAngleJigBandColor);
}

UdEdAngleNoFixContainerJig::UdEdAngleNoFixContainerJig() = default;

UdEdAngleNoFixContainerJig::~UdEdAngleNoFixContainerJig() = default;

UdEdJig::DragStatus UdEdAngleNoFixContainerJig::askAngle(double &angle, const KtGePoint3d *base)
{
    // Reaches UdEdJig::acquireAngle() with false as its last argument, where the plain angle jig
    // passes true.
    return acquireAngleNoFix(angle, base);
}

UdEdOrientationContainerJig::UdEdOrientationContainerJig() = default;

UdEdOrientationContainerJig::~UdEdOrientationContainerJig() = default;

UdEdJig::DragStatus UdEdOrientationContainerJig::askAngle(double &angle, const KtGePoint3d *base)
{
    return acquireOrientation(angle, base);
}
