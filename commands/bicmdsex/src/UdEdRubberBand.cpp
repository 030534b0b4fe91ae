// The rubber band of the point, distance and angle jigs.
#include "UdEdRubberBand.h"

#include "ITavoBuildInCommandContext.h"
#include "KtDbLine.h"
#include "KtGeMatrix3d.h"

#include "IOrelServicesManager.h"
#include "OrelInterfaceGetters.h"

namespace {

// The services manager of the context's registry, else the process-wide one.
IOrelServicesManager *rubberBandServices(ITavoBuildInCommandContext *context)
{
    if (IOrelInterfaces *registry = context->getIOrelInterfaces())
        return getServicesManagerInterface(registry);
    return getServicesManagerInterface(context);
}

// Creates line when it is missing and gives it the colour index, sub-entities included.
void rubberBandPrepareLine(KtDbLine *&line, int color)
{
    // A line that exists is used again. Pointers already handed out by the getters stay valid, and
    // a repeated start does not leak a line.
    if (!line)
        line = new KtDbLine();
    (void)line->setColorIndex(static_cast<unsigned short>(color), true);
}

} // namespace

RubberBandInterface::~RubberBandInterface() = default;

RubberBand::RubberBand() = default;

// The band owns its five lines. Those of a mode that was never started are still null, and
// deleting a null pointer does nothing.
RubberBand::~RubberBand()
{
    delete m_levelLineA;
    delete m_levelLineB;
    delete m_verticalLineA;
    delete m_verticalLineB;
    delete m_line;
}

// The point is fetched from the container on every call, so a moved base shows at the next update.
// Without a container the world origin serves as base.
KtGePoint3d RubberBand::basePoint() const
{
    return m_basePointContainer ? m_basePointContainer->get() : KtGePoint3d::kOrigin;
}

void RubberBand::initializeRubberBand()
{
    // Only the fixed start point can be set here; the free end follows in rubberBandUpdate. When
    // the mode is neither line nor rectangle, nothing is created.
    if (m_mode == RubberBandInterface::kRubberBandLine) {
        rubberBandPrepareLine(m_line, m_color);
        (void)m_line->setStartPoint(basePoint());
    } else if (m_mode == RubberBandInterface::kRubberBandRectangle) {
        rubberBandPrepareLine(m_levelLineA, m_color);
        rubberBandPrepareLine(m_levelLineB, m_color);
        rubberBandPrepareLine(m_verticalLineA, m_color);
        rubberBandPrepareLine(m_verticalLineB, m_color);
        // Two sides start at the base point and keep that start during the drag. The other two
        // touch only moving corners, so both their ends are set at every update.
        const KtGePoint3d base = basePoint();
        (void)m_levelLineA->setStartPoint(base);
        (void)m_verticalLineA->setStartPoint(base);
    }
}

void RubberBand::rubberBandUpdate(const KtGePoint3d &point)
{
    // A line between two world points does not depend on the UCS, so this mode needs neither the
    // context nor the services.
    if (m_mode == RubberBandInterface::kRubberBandLine) {
        if (m_line)
            (void)m_line->setEndPoint(point);
        return;
    }
    if (m_mode != RubberBandInterface::kRubberBandRectangle || !m_commandContext)
        return;
    IOrelServicesManager *services = rubberBandServices(m_commandContext);
    if (!services)
        return;
    // The sides must run along the axes of the UCS, which may be turned against the world. The
    // corners are therefore built in UCS coordinates and carried back, because the lines are
    // stored in world coordinates.
    const KtGeMatrix3d ucsToWcs = services->ucsToWcsTransf();
    const KtGeMatrix3d wcsToUcs = ucsToWcs.inverse();
    const KtGePoint3d cursor = wcsToUcs * point;
    const KtGePoint3d base = wcsToUcs * basePoint();
    // The two other corners of the rectangle with the base point and the cursor.
    const KtGePoint3d cornerA = ucsToWcs * KtGePoint3d(cursor.x, base.y, cursor.z);
    const KtGePoint3d cornerB = ucsToWcs * KtGePoint3d(base.x, cursor.y, cursor.z);
    // With the UCS equal to the world, base (0,0,0) and cursor (4,3,0) give cornerA (4,0,0) and
    // cornerB (0,3,0). Level line A then runs from (0,0) to (4,0), level line B from (0,3) to
    // (4,3), vertical line A from (0,0) to (0,3) and vertical line B from (4,3) to (4,0).
    if (m_levelLineA)
        (void)m_levelLineA->setEndPoint(cornerA);
    if (m_levelLineB) {
        (void)m_levelLineB->setStartPoint(cornerB);
        (void)m_levelLineB->setEndPoint(point);
    }
    if (m_verticalLineA)
        (void)m_verticalLineA->setEndPoint(cornerB);
    if (m_verticalLineB) {
        (void)m_verticalLineB->setStartPoint(point);
        (void)m_verticalLineB->setEndPoint(cornerA);
    }
}
