// The point jig.
#include "UdEdPointContainerJig.h"

#include "KtDbLine.h"
#include "KtEdJig.h"
#include "KtGeContext.h"
#include "PvBiCmdsExServices.h"
#include "TavoRtCodes.h"

#include "CommandGUITools.h"
#include "IOrelSysvarManager.h"

namespace {

/// Default reject prompt of the point jig.
constexpr unsigned int kPointJigRejectId = 11254;
/// Colour index of a band switched off.
constexpr int kPointJigBandOffColor = 255;

} // namespace

// A new jig has its band off, so acquire asks for a plain point until one of the enable methods is
// called.
UdEdPointContainerJig::UdEdPointContainerJig() : m_jigEntities(0, 8)
{
    setDefaultRejectPrompt(promptText(kPointJigRejectId, L"A point is needed. Please try again:"));
    disableRubberBand();
}

UdEdPointContainerJig::~UdEdPointContainerJig() = default;

KtArray<KtDbEntity *> UdEdPointContainerJig::jigEntities() const
{
    return m_jigEntities;
}

bool UdEdPointContainerJig::isReadyKtEdJig() const
{
    return true;
}

// Only the rectangle is dragged with entities of the jig's own, the four lines that
// getReadyForDragingHandler lists.
bool UdEdPointContainerJig::isMulJig() const
{
    return m_rubberBand.getRubberBandMode() == kRubberBandRectangle;
}

int UdEdPointContainerJig::acquire()
{
    // The engine asks through the services of the state's command context.
    setServicesContext(getCommandContext());
    // The band needs the context to find the UCS. Without it rubberBandUpdate returns early in
    // rectangle mode and the lines would not follow the cursor.
    m_rubberBand.setCommandContext(getCommandContext());
    KtGePoint3d point;
    DragStatus status = kDragFailed;
    switch (m_rubberBand.getRubberBandMode()) {
    case kRubberBandLine: {
        ContainerBase<KtGePoint3d> *base = m_rubberBand.getBasePointContainer();
        // The base is read when the question is asked, so a base point changed after
        // enableLineRubberBand still counts. A missing container gives a default point.
        const KtGePoint3d from = base ? base->get() : KtGePoint3d();
        status = acquirePoint(point, &from);
        break;
    }
    // This case returns at once and skips the set below: point is never filled here, and storing
    // it would overwrite the corner that updateHandler has put into the container.
    case kRubberBandRectangle:
        // The corner reaches the container while the rectangle is dragged.
        return CommandGUITools::mapDragStatusToErrorCode(drag());
    case kRubberBandOff:
        status = acquirePoint(point, nullptr);
        break;
    default:
        return RTFAILED;
    }
    // On a cancel, a keyword or a failure the container keeps its earlier point.
    if (status == kDragAccepted)
        set(point);
    return CommandGUITools::mapDragStatusToErrorCode(status);
}

int UdEdPointContainerJig::getReadyForDragingHandler()
{
    if (m_rubberBand.getRubberBandMode() != kRubberBandRectangle)
        return RTFAILED;
    // The manager is kept in a member because doneHandler needs it to put ORTHOMODE back. When
    // there is none, the drag goes on and ORTHOMODE is left alone.
    m_sysvars = bicmdsexSysvars(getCommandContext());
    if (m_sysvars) {
        int orthoMode = 0;
        if (m_sysvars->getVar(L"ORTHOMODE", orthoMode, nullptr) == RTNORM)
            m_savedOrthoMode = orthoMode;
        // The rectangle follows the cursor freely.
        (void)m_sysvars->setVar(OrelString(L"ORTHOMODE"), 0, nullptr, false);
    }
    // This has to come before the appends: it creates the lines on first use, and the getters
    // would otherwise hand null pointers to the list.
    m_rubberBand.initializeRubberBand();
    // The list holds this rectangle's lines only, so a later drag does not list them twice.
    m_jigEntities.setLogicalLength(0);
    // The list only borrows the lines. They belong to m_rubberBand, which deletes them in its
    // destructor, so nobody may delete them through the list.
    m_jigEntities.append(m_rubberBand.getRubberBandLevelLineA());
    m_jigEntities.append(m_rubberBand.getRubberBandLevelLineB());
    m_jigEntities.append(m_rubberBand.getRubberBandVerticalLineA());
    m_jigEntities.append(m_rubberBand.getRubberBandVerticalLineB());
    return RTNORMAL;
}

UdEdJig::DragStatus UdEdPointContainerJig::samplerHandler()
{
    if (m_rubberBand.getRubberBandMode() != kRubberBandRectangle)
        return kDragFailed;
    KtGePoint3d point;
    DragStatus status;
    // During a drag the point comes from the drag object, and its status is cast to the jig's own
    // enumeration, so the values of the two must agree. With no drag object the jig asks itself,
    // without a base point.
    if (KtEdDrag *drag = dragObject())
        status = static_cast<DragStatus>(drag->acquirePoint(point));
    else
        status = acquirePoint(point, nullptr);
    // The sampler only notes the corner. The container and the lines change in updateHandler,
    // which therefore works on the last accepted point.
    if (status == kDragAccepted)
        m_corner = point;
    return status;
}

void UdEdPointContainerJig::updateHandler()
{
    if (m_rubberBand.getRubberBandMode() != kRubberBandRectangle)
        return;
    // A cursor that has not moved beyond the global tolerance changes nothing, so the lines are
    // not recalculated.
    if (m_corner.isEqualTo(get(), KtGeContext::gTol))
        return;
    set(m_corner);
    // The lines are stretched to the same point the container has just received, so the picture
    // and the answer agree.
    m_rubberBand.rubberBandUpdate(m_corner);
}

void UdEdPointContainerJig::doneHandler(int &)
{
    // This is the counterpart of getReadyForDragingHandler and acts under the same conditions:
    // rectangle mode and a sysvar manager that was found. The drag result passed in is not
    // changed.
    if (m_rubberBand.getRubberBandMode() != kRubberBandRectangle || !m_sysvars)
        return;
    (void)m_sysvars->setVar(OrelString(L"ORTHOMODE"), m_savedOrthoMode, nullptr, false);
}

void UdEdPointContainerJig::enableLineRubberBand(ContainerBase<KtGePoint3d> *base, int color)
{
    // A line needs a point to start from, so a null base switches the band off instead.
    if (!base) {
        disableRubberBand();
        return;
    }
    m_rubberBand.setRubberBandMode(kRubberBandLine);
    // The container itself is handed over, not its current point, and acquire reads it later. It
    // must therefore live as long as the band uses it.
    m_rubberBand.setBasePointContainer(base);
    m_rubberBand.setRubberBandColor(color);
    setRubberBand(true, color);
}

void UdEdPointContainerJig::enableRectangleRubberBand(ContainerBase<KtGePoint3d> *base, int color)
{
    m_rubberBand.setRubberBandMode(kRubberBandRectangle);
    m_rubberBand.setBasePointContainer(base);
    // This colour goes to the four lines when the drag gets ready, while the jig's own band below
    // is switched off.
    m_rubberBand.setRubberBandColor(color);
    // The jig draws the rectangle itself.
    setRubberBand(false, kPointJigBandOffColor);
}

void UdEdPointContainerJig::disableRubberBand()
{
    // Only the mode changes here. The base container and the colour stay in m_rubberBand but are
    // not used while the mode is off.
    m_rubberBand.setRubberBandMode(kRubberBandOff);
    setRubberBand(false, kPointJigBandOffColor);
}
