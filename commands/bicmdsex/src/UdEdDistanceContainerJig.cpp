// The distance jig.
#include "UdEdDistanceContainerJig.h"

#include "TavoRtCodes.h"

#include "CommandGUITools.h"
#include "UdEdContainerJigInput.h"

namespace {

/// Default reject prompt of the distance jig.
constexpr unsigned int kDistanceJigRejectId = 11253;
/// Colour index of the band at the start and when switched off.
constexpr int kDistanceJigBandColor = 255;

} // namespace

UdEdDistanceContainerJig::UdEdDistanceContainerJig()
{
    setDefaultRejectPrompt(
            promptText(kDistanceJigRejectId, L"A valid distance is needed.  Please try again:"));
    enableLineRubberBand(nullptr, kDistanceJigBandColor);
}

UdEdDistanceContainerJig::~UdEdDistanceContainerJig() = default;

int UdEdDistanceContainerJig::acquire()
{
    // The engine asks through the services of the state's command context.
    setServicesContext(getCommandContext());
    m_rubberBand.setCommandContext(getCommandContext());
    KtGePoint3d from;
    const KtGePoint3d *base = nullptr;
    if (!udEdContainerJigBandBase(m_rubberBand, from, base))
        return RTFAILED;
    // The reject prompt is set again and a drag that ended already asks nothing.
    double distance = 0.0;
    const DragStatus status = acquireDistance(distance, base);
    if (status == kDragAccepted)
        set(distance);
    const int result = CommandGUITools::mapDragStatusToErrorCode(status);
    if (result == RTNORMAL && !isValueBelongToInterval())
        return RTREJECTED; // the distance stays stored
    return result;
}

int UdEdDistanceContainerJig::getReadyForDragingHandler()
{
    return RTNORMAL;
}

UdEdJig::DragStatus UdEdDistanceContainerJig::samplerHandler()
{
    return kDragEmpty;
}

void UdEdDistanceContainerJig::updateHandler() {}

void UdEdDistanceContainerJig::doneHandler(int &) {}

void UdEdDistanceContainerJig::enableLineRubberBand(ContainerBase<KtGePoint3d> *base, int color)
{
    m_rubberBand.setRubberBandMode(base ? kRubberBandLine : kRubberBandNone);
    m_rubberBand.setBasePointContainer(base);
    m_rubberBand.setRubberBandColor(color);
    setRubberBand(true, color);
}

void UdEdDistanceContainerJig::enableRectangleRubberBand(ContainerBase<KtGePoint3d> *, int) {}

void UdEdDistanceContainerJig::disableRubberBand()
{
    m_rubberBand.setRubberBandMode(kRubberBandOff);
    setRubberBand(false, kDistanceJigBandColor);
}
