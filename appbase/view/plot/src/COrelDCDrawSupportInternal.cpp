/*
 * Checks requests to draw lines, blocks, entities and text into a device context and answers 5100
 * for done or -5001 for failed. Blocks and entity lists become a list of drawables and go on to
 * drawGiDrawablesToDC. A request on an HDC that has something to draw and passes its checks ends
 * in hasDeviceFor, which makes the GS manager at first need and then keeps it in m_pGsManager
 * until the destructor. The device made there is destroyed before the answer, and the answer is
 * false, so such a request comes back as failed.
 */
#include "COrelDCDrawSupportInternal.h"

#include "ITavoGsManager.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbEntity.h"
#include "KtGeExtents2d.h"
#include "KtGePoint2d.h"
#include "KtGsView.h"
#include "PvVector.h"
#include "TavoGraphicSystem.h"

#include <cmath>

namespace {

constexpr int kDCDrawDone = 5100;
constexpr int kDCDrawFailed = -5001;
/// The device type of a device drawing into a device context.
constexpr int kDCDeviceType = 4;

bool dcDrawNearlyZero(double value)
{
    return std::fabs(value) < 1e-10;
}

// The differences are taken without their sign, so an area with its corners exchanged passes; one
// from (0,0) to (10,0) fails for its height of 0.
bool dcDrawLineArgumentsValid(const KtGeExtents2d &area, double scale)
{
    const KtGePoint2d &lo = area.minPoint();
    const KtGePoint2d &hi = area.maxPoint();
    return !dcDrawNearlyZero(hi.x - lo.x) && !dcDrawNearlyZero(hi.y - lo.y)
           && !dcDrawNearlyZero(scale);
}

} // namespace

// The manager belongs to this object. The pointer is still null when no request reached
// hasDeviceFor, and deleting null does nothing.
COrelDCDrawSupportInternal::~COrelDCDrawSupportInternal()
{
    delete m_pGsManager;
    m_pGsManager = nullptr;
}

bool COrelDCDrawSupportInternal::hasDeviceFor(HDC__ *dc)
{
    if (!m_pGsManager)
        m_pGsManager = TavoGraphicSystem::createTavoGsManager();
    if (!m_pGsManager)
        return false;
    KtGsDevice *device = m_pGsManager->createDevice(dc, kDCDeviceType);
    if (!device)
        return false;
    // Nothing draws on such a device yet; it goes again at once.
    m_pGsManager->destroyMORVADevice(device);
    return false;
}

// Area and scale alone decide: no device is made on this path, so valid arguments give
// kDCDrawDone.
int COrelDCDrawSupportInternal::drawLineToDC(CDC *, const KtGePoint2d &, const KtGePoint2d &,
                                             const KtGeExtents2d &area, const KtDbObjectId &,
                                             const KtDbObjectId &, KtDb::LineWeight, double scale,
                                             double, const KtCmColor &)
{
    return dcDrawLineArgumentsValid(area, scale) ? kDCDrawDone : kDCDrawFailed;
}

int COrelDCDrawSupportInternal::drawLineToDC(HDC__ *dc, const KtGePoint2d &, const KtGePoint2d &,
                                             const KtGeExtents2d &area, const KtDbObjectId &,
                                             const KtDbObjectId &, KtDb::LineWeight, double scale,
                                             double, const KtCmColor &)
{
    if (!dcDrawLineArgumentsValid(area, scale))
        return kDCDrawFailed;
    return hasDeviceFor(dc) ? kDCDrawDone : kDCDrawFailed;
}

int COrelDCDrawSupportInternal::drawBlockToDC(HDC__ *dc, const KtGsDCRectDouble &rect,
                                              KtDbBlockTableRecord *block, unsigned int flags)
{
    // Tested before the list is built, because a null block would go in as an entry and the list
    // would no longer count as empty.
    if (!dc || !block)
        return kDCDrawFailed;
    PvVector<KtGiDrawable *> drawables;
    drawables.push_back(static_cast<KtGiDrawable *>(block));
    return drawGiDrawablesToDC(dc, rect, drawables, flags, 1.0);
}

int COrelDCDrawSupportInternal::drawEntitiesToDC(HDC__ *dc, const KtGsDCRectDouble &rect,
                                                 const PvVector<KtDbEntity *> &entities,
                                                 unsigned int flags)
{
    PvVector<KtGiDrawable *> drawables;
    for (int i = 0; i < entities.length(); ++i)
        drawables.push_back(static_cast<KtGiDrawable *>(entities[i]));
    return drawGiDrawablesToDC(dc, rect, drawables, flags, 1.0);
}

int COrelDCDrawSupportInternal::drawGiDrawablesToDC(HDC__ *dc, const KtGsDCRectDouble &rect,
                                                    const PvVector<KtGiDrawable *> &drawables,
                                                    unsigned int, double scale)
{
    // The differences keep their sign here, so a rectangle with exchanged corners is refused like
    // one narrower than 1.0. This comes before the test for an empty list, which therefore fails
    // too on such a rectangle.
    if (rect.m_max.y - rect.m_min.y < 1.0 || rect.m_max.x - rect.m_min.x < 1.0
        || dcDrawNearlyZero(scale))
        return kDCDrawFailed;
    if (drawables.isEmpty())
        return kDCDrawDone;
    return hasDeviceFor(dc) ? kDCDrawDone : kDCDrawFailed;
}

int COrelDCDrawSupportInternal::drawUnderlayToDC(HDC__ *, const KtGsDCRectDouble &, KtDbObject *,
                                                 unsigned int)
{
    return kDCDrawFailed;
}

int COrelDCDrawSupportInternal::drawTextToDC(HDC__ *dc, const KtGePoint2d &first,
                                             const KtGePoint2d &second,
                                             KtDbTextStyleTableRecord *style, const KtString &,
                                             double scale, const KtCmColor &, const KtDbObjectId &,
                                             bool, bool, KtDb::TextHorzMode, KtDb::TextVertMode)
{
    // The two points must differ both in x and in y: (0,0) to (5,0) is refused for its height of
    // 0.
    if (!dc || !style || dcDrawNearlyZero(scale) || dcDrawNearlyZero(second.x - first.x)
        || dcDrawNearlyZero(second.y - first.y))
        return kDCDrawFailed;
    return hasDeviceFor(dc) ? kDCDrawDone : kDCDrawFailed;
}
