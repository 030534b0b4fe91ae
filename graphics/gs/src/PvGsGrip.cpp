/*
 * Keeps the state of a single grip, tests whether a point hits it, and draws it as a plain square
 * or as the glyph its custom data produces. Grips at one position form a linked chain whose head
 * is unmarked; those behind it are marked as shared and draw nothing when asked directly. Changes
 * to warm, hover or hot enter at setDrawType, which walks the chain and hands the members to
 * setThisDrawType, where a custom grip may run its hot callback. Glyphs are cached in world units
 * and rebuilt when the world size of a pixel changes or when they have been invalidated.
 */
#include "PvGsGrip.h"

#include "ITavoGrRenderer.h"
#include "ITavoViewport.h"
#include "KtDbArc.h"
#include "KtDbCircle.h"
#include "KtDbEllipse.h"
#include "KtDbMText.h"
#include "KtDbObject.h"
#include "KtDbText.h"
#include "KtGsView.h"
#include "PvDoDisplayObject.h"
#include "PvDoDrawInfo.h"
#include "PvGiCustomGripDraw.h"
#include "PvGsDeviceImpl.h"
#include "PvGsGripManager.h"
#include "PvGsViewImpl.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace KtDbGripOperations;

namespace {

// Serves two comparisons: the change in world units per pixel, and the squared length of a drag
// offset. For the latter it means that an offset of up to 1e-5 units counts as none.
constexpr double kGlyphSizeTolerance = 1e-10;
constexpr unsigned int kGlyphOutlineColor = 0x606060;

KtGePoint3d gripTransformed(const KtGeMatrix3d &m, const KtGePoint3d &p)
{
    KtGePoint3d q = p;
    q.transformBy(m);
    return q;
}

/// The view's world units per pixel at point.
double unitsPerPixel(PvGsViewImpl *view, const KtGePoint3d &point)
{
    double u = 0.0;
    view->unitSquarePerPixel(u, nullptr, point, true);
    return u;
}

/// Truncates a device coordinate, kept within the range a renderer takes.
LONG deviceInt(double v)
{
    // Both limits fit a 32-bit integer. The negated comparisons also catch a NaN, which fails the
    // first test and comes out as the lower limit.
    constexpr double kLimit = 1e9;
    if (!(v > -kLimit))
        return static_cast<LONG>(-kLimit);
    if (!(v < kLimit))
        return static_cast<LONG>(kLimit);
    return static_cast<LONG>(v);
}

/// The normal of an owner that lies in a plane of its own, when it is one of those.
bool planarOwnerNormal(KtGiDrawable *owner, KtGeVector3d &normal)
{
    if (auto *circle = KtDbCircle::cast(owner))
        normal = circle->normal();
    else if (auto *arc = KtDbArc::cast(owner))
        normal = arc->normal();
    else if (auto *ellipse = KtDbEllipse::cast(owner))
        normal = ellipse->normal();
    else if (auto *text = KtDbText::cast(owner))
        normal = text->normal();
    else if (auto *mtext = KtDbMText::cast(owner))
        normal = mtext->normal();
    else
        return false;
    return true;
}

/// The plane is seen edge-on when the view looks along it.
bool seenEdgeOn(const KtGeVector3d &viewDir, const KtGeVector3d &normal)
{
    // A zero-length vector has no direction, so it is ruled out before the perpendicularity test.
    return !viewDir.isZeroLength() && !normal.isZeroLength() && viewDir.isPerpendicularTo(normal);
}

} // namespace

// ---- PvGsGrip ----------------------------------------------------------------------------------

PvGsGrip::PvGsGrip(KtGiDrawable *owner, int index, const KtGePoint3d &position, KtDbGripData *data,
                   DrawType type)
    : m_position(position), m_pGripData(data), m_pOwner(owner), m_drawType(type), m_index(index)
{}

// The grip owns its glyph and its grip data, and the application data is released while the grip
// data still exists. Grips behind this one are not deleted here; whoever deletes a group must walk
// the chain.
PvGsGrip::~PvGsGrip()
{
    delete m_pCustomGlyph;
    if (m_pGripData) {
        m_pGripData->deleteAppData();
        delete m_pGripData;
    }
}

KtDbObjectId PvGsGrip::ownerId() const
{
    return m_pOwner ? m_pOwner->id() : KtDbObjectId();
}

// Any type not listed, a warm grip included, gets the warm colour.
int PvGsGrip::colorIndexOf(int type)
{
    switch (type) {
    case kHoverGrip:
        return PvGsGripManager::gripHoverColor();
    case kHotGrip:
    case kDragImageGrip:
        return PvGsGripManager::gripHotColor();
    default:
        return PvGsGripManager::gripWarmColor();
    }
}

// Where grip data exists its flags decide; m_isTrigger counts only for a grip without data.
bool PvGsGrip::isTriggerGrip() const
{
    if (m_pGripData)
        return (m_pGripData->bitFlags() & KtDbGripData::kTriggerGrip) != 0;
    return m_isTrigger;
}

void PvGsGrip::setIsTriggerGrip(bool trigger)
{
    if (!m_pGripData) {
        m_isTrigger = trigger;
        return;
    }
    // The two bits are set and cleared together, so a trigger grip made here also does not offer
    // its own drawing for a shared group.
    constexpr unsigned int kBits = KtDbGripData::kTriggerGrip | KtDbGripData::kSkipWhenShared;
    const unsigned int flags = m_pGripData->bitFlags();
    m_pGripData->setBitFlags(trigger ? flags | kBits : flags & ~kBits);
}

// Appends at the tail: with A leading B, adding C gives A, B, C. Only the added grip is marked as
// shared, so the head remains the one that draws for the group. Null and the grip itself are
// refused, the latter because it would close the chain into a ring.
void PvGsGrip::addSharedGrip(PvGsGrip *grip)
{
    if (!grip || grip == this)
        return;
    PvGsGrip *last = this;
    while (last->m_pNextShared)
        last = last->m_pNextShared;
    last->m_pNextShared = grip;
    grip->m_isShared = true;
}

// The search starts behind this grip, so a head cannot take itself out this way. The removed grip
// is only unlinked, and deleting it is left to the caller.
bool PvGsGrip::removeSharedGrip(PvGsGrip *grip)
{
    for (PvGsGrip *g = this; g->m_pNextShared; g = g->m_pNextShared) {
        if (g->m_pNextShared == grip) {
            g->m_pNextShared = grip->m_pNextShared;
            grip->m_pNextShared = nullptr;
            return true;
        }
    }
    return false;
}

// Cuts the chain behind this grip loose and hands it to the caller. The first grip of the result
// is still marked as shared, so a caller that makes it a head must clear the mark.
PvGsGrip *PvGsGrip::takeSharedChain()
{
    PvGsGrip *next = m_pNextShared;
    m_pNextShared = nullptr;
    return next;
}

// On a hit, point is moved onto the grip's device position; on a miss it stays as it was. With the
// grip at (100, 50), the point (103, 54) and a tolerance of 5, the distance is exactly 5, which
// still hits, and point becomes (100, 50).
bool PvGsGrip::hitTest(PvGsViewImpl *view, KtGePoint2d &point, double tolerance) const
{
    if (!view)
        return false;
    const KtGePoint3d device = gripTransformed(view->worldToDeviceMatrix(), m_position);
    const double distance = std::hypot(device.x - point.x, device.y - point.y);
    // Written as a negation so that a NaN distance is a miss.
    if (!(distance <= tolerance))
        return false;
    point.set(device.x, device.y);
    return true;
}

// Drops the cached shapes but not the recorded pixel size; glyphSizeChanged still asks for a
// rebuild, because it is told that nothing is built.
void PvGsGrip::invalidateGlyph()
{
    m_glyphPoints.setLogicalLength(0);
    delete m_pCustomGlyph;
    m_pCustomGlyph = nullptr;
}

// The result tells the caller whether to redraw. Hovering over a hot grip and warming a warm one
// change nothing and answer kNoRedraw, so a hot grip has to be warmed before it can hover.
ReturnValue PvGsGrip::setDrawType(DrawType type, bool flag)
{
    const bool sharedGroup = m_pNextShared || m_isShared;
    switch (type) {
    case kWarmGrip:
    case kHoverGrip:
        if (type == kHoverGrip && m_drawType == kHotGrip)
            return kNoRedraw;
        if (type == kWarmGrip && m_drawType == kWarmGrip)
            return kNoRedraw;
        // The group shares one state: the grips behind this one follow it, so that none of
        // them stays hot (or shows a stale state when it draws for the group).
        for (PvGsGrip *g = m_pNextShared; g; g = g->m_pNextShared) {
            // The followers get setThisDrawType directly, so the two early answers above, which
            // look at the head's state, do not hold back a follower in another state.
            g->invalidateGlyph();
            (void)g->setThisDrawType(type, false, 0);
        }
        invalidateGlyph();
        return setThisDrawType(type, false, 0);
    case kHotGrip: {
        // A trigger asked to fire with grips behind it refuses for the whole group, before any
        // member is told or changed.
        for (PvGsGrip *g = this; flag && g; g = g->m_pNextShared) {
            // The last grip of a chain has none behind it, so a trigger in that place does not
            // refuse here.
            const KtDbGripData *data = g->m_pGripData;
            if (data && data->hotGripFunc() && g->isTriggerGrip() && g->m_pNextShared)
                return kHotRefused;
        }
        const DrawType before = m_drawType;
        ReturnValue r = kSuccess;
        // The status given to the members is 2 when flag is set, plus 1 for a shared group: a lone
        // grip without the flag gets 0, a flagged group gets 3.
        for (PvGsGrip *g = this; g; g = g->m_pNextShared)
            r = g->setThisDrawType(kHotGrip, flag, 2 * (flag ? 1 : 0) + (sharedGroup ? 1 : 0));
        // Within a group the members' own answers are not passed on; a lone grip's answer is.
        if (sharedGroup)
            r = kSuccess;
        // On any answer but kSuccess the head returns to its former type, even if setThisDrawType
        // has already made it hot.
        m_drawType = r == kSuccess ? kHotGrip : before;
        return r;
    }
    default:
        m_drawType = type;
        return kSuccess;
    }
}

ReturnValue PvGsGrip::setThisDrawType(DrawType type, bool, int)
{
    m_drawType = type;
    return kSuccess;
}

// Joins the control bits of the whole chain, so one member with a bit is enough to set it for the
// group. The walk ends early once no further bit can be added.
unsigned int PvGsGrip::getControlBit() const
{
    unsigned int bits = 0;
    for (const PvGsGrip *g = this; g && bits != KtDbGripData::kControlBits; g = g->m_pNextShared)
        if (g->m_pGripData)
            bits |= g->m_pGripData->bitFlags() & KtDbGripData::kControlBits;
    return bits;
}

// Succeeds with a null handler when no member has one, so callers must test the handler as well as
// the result. Two different handlers in one chain make it fail, and the arrays then keep what was
// gathered up to that point.
bool PvGsGrip::getCustomRtClkHandler(KtDbGripRightClickFn &handler, KtDbGripDataPtrArray *gripData,
                                     KtArray<KtDbObjectId> *ids) const
{
    handler = nullptr;
    bool first = true;
    for (const PvGsGrip *g = this; g; g = g->m_pNextShared) {
        KtDbGripData *data = g->m_pGripData;
        if (!data || !data->rightClickFunc())
            continue;
        if (first) {
            handler = data->rightClickFunc();
            first = false;
        } else if (handler != data->rightClickFunc()) {
            handler = nullptr;
            return false;
        }
        if (gripData)
            gripData->append(data);
        const KtDbObjectId id = g->ownerId();
        // One owner can have several grips in the chain, but its id is listed once.
        if (ids && !ids->contains(id))
            ids->append(id);
    }
    return true;
}

// Runs the hover callbacks of the whole chain, but only members that supply drawing of their own
// influence the answer, and the last such member decides. Without any the answer is true.
bool PvGsGrip::doHoverCB()
{
    bool answer = true;
    for (PvGsGrip *g = this; g; g = g->m_pNextShared) {
        KtDbGripData *data = g->m_pGripData;
        if (!data || !data->hoverFunc())
            continue;
        const ReturnValue r = data->hoverFunc()(data, g->ownerId(), m_isShared ? 1 : 0);
        if (data->worldDraw() || (data->viewportDraw() && (!m_isShared || !data->skipWhenShared())))
            answer = r != kNoRedraw;
    }
    return answer;
}

// Draws once for the whole group: the first member that draws itself does so, and failing that a
// plain square appears. Data marked to be skipped when shared is passed over as soon as the head
// has a grip behind it.
void PvGsGrip::draw(PvGsViewImpl *view, PvDoDrawInfo *drawInfo, const KtGeVector3d *offset,
                    int type)
{
    if (!view || m_isShared)
        return;
    for (PvGsGrip *g = this; g; g = g->m_pNextShared) {
        const KtDbGripData *data = g->m_pGripData;
        if (data && data->drawsItself() && (!m_pNextShared || !data->skipWhenShared())) {
            g->drawThis(view, drawInfo, offset, type);
            return;
        }
    }
    // The qualified call picks the base version, so a custom grip whose data does not draw still
    // gets the square.
    PvGsGrip::drawThis(view, drawInfo, offset, type);
}

// Records the new pixel size and tells whether the glyph must be rebuilt. A stored 0 means that no
// size was taken yet. With 0.5 stored, a call with 0.5 asks for a rebuild only if nothing is
// built, and a call with 0.25 always does.
bool PvGsGrip::glyphSizeChanged(double u, bool built)
{
    if (m_glyphUnitSize != 0.0) {
        if (std::fabs(m_glyphUnitSize - u) > kGlyphSizeTolerance) {
            m_glyphUnitSize = u;
            return true;
        }
        return !built;
    }
    m_glyphUnitSize = u;
    return true;
}

// The normal must not be zero, since both axes are derived from it. Taking the second axis as the
// normal crossed with the first makes the frame right-handed.
void PvGsGrip::arbitraryAxis(const KtGeVector3d &normal, KtGeVector3d &xAxis, KtGeVector3d &yAxis)
{
    xAxis = normal.perpVector();
    xAxis.normalize();
    yAxis = normal.crossProduct(xAxis);
    yAxis.normalize();
}

// Finds the plane of the grip's square: that of a planar owner such as a circle or a text,
// otherwise the viewport's UCS. The three vectors come out with unit length.
Tavo::ErrorStatus PvGsGrip::getGripVectors(PvGsViewImpl *view, KtGeVector3d &normal,
                                           KtGeVector3d &xAxis, KtGeVector3d &yAxis) const
{
    if (!view || !m_pOwner)
        return Tavo::eNullEntityPointer;
    const KtGeVector3d viewDir = view->viewDir();
    if (planarOwnerNormal(m_pOwner, normal)) {
        if (normal.isZeroLength())
            normal = KtGeVector3d::kZAxis;
        // Seen edge-on, the square would collapse to a line, so it is turned to face the viewer.
        if (seenEdgeOn(viewDir, normal))
            normal = viewDir;
        normal.normalize();
        arbitraryAxis(normal, xAxis, yAxis);
        return Tavo::eOk;
    }
    const ITavoViewport *viewport = view->getTavoViewport();
    if (!viewport)
        return Tavo::eNullPtr;
    KtGePoint3d origin;
    viewport->getUCS(origin, xAxis, yAxis, normal);
    if (normal.isZeroLength())
        normal = KtGeVector3d::kZAxis;
    if (seenEdgeOn(viewDir, normal)) {
        normal = viewDir;
        normal.normalize();
        // The UCS axes no longer fit the replaced normal, so a new pair is derived from it.
        arbitraryAxis(normal, xAxis, yAxis);
    }
    normal.normalize();
    xAxis.normalize();
    yAxis.normalize();
    return Tavo::eOk;
}

Tavo::ErrorStatus PvGsGrip::generateNormalGlyph(PvGsViewImpl *view)
{
    if (!view)
        return Tavo::eNullPtr;
    if (!glyphSizeChanged(unitsPerPixel(view, m_position), !m_glyphPoints.isEmpty()))
        return Tavo::eOk;
    KtGeVector3d normal, x, y;
    const Tavo::ErrorStatus es = getGripVectors(view, normal, x, y);
    if (es != Tavo::eOk)
        return es;
    // The grip size is half the side in pixels. With a size of 6 and 0.5 world units per pixel, h
    // is 3, so the square measures 6 units, or 12 pixels, across.
    const double h = PvGsGripManager::gripSize() * m_glyphUnitSize;
    const KtGeVector3d hx = x * h;
    const KtGeVector3d hy = y * h;
    m_glyphPoints.setLogicalLength(0);
    m_glyphPoints.append(m_position + hx + hy);
    m_glyphPoints.append(m_position - hx + hy);
    m_glyphPoints.append(m_position - hx - hy);
    m_glyphPoints.append(m_position + hx - hy);
    // The first corner is repeated to close the outline that drawThis draws as a polyline.
    m_glyphPoints.append(m_position + hx + hy);
    return Tavo::eOk;
}

// A negative type means the grip's own state picks the colour; otherwise the given type does.
void PvGsGrip::drawThis(PvGsViewImpl *view, PvDoDrawInfo *, const KtGeVector3d *, int type)
{
    if (!view || generateNormalGlyph(view) != Tavo::eOk || m_glyphPoints.isEmpty())
        return;
    PvGsDeviceImpl *device = view->getDevice();
    ITavoGrRenderer *renderer = device ? device->getRenderer() : nullptr;
    if (!renderer)
        return;

    const KtGeMatrix3d toDevice = view->worldToDeviceMatrix();
    const KtGePoint3d centre = gripTransformed(toDevice, m_position);
    const LONG cx = deviceInt(centre.x);
    const LONG cy = deviceInt(centre.y);
    KtGsDCRectDouble rect;
    view->getViewport(rect);
    // The viewport's corners may come in either order, so they are sorted before the test.
    const double minX = std::min(rect.m_min.x, rect.m_max.x);
    const double maxX = std::max(rect.m_min.x, rect.m_max.x);
    const double minY = std::min(rect.m_min.y, rect.m_max.y);
    const double maxY = std::max(rect.m_min.y, rect.m_max.y);
    // The centre alone decides: a grip whose centre lies outside the viewport is not drawn, even
    // if part of its square would reach in.
    if (cx < minX || cx > maxX || cy < minY || cy > maxY)
        return;

    const int count = m_glyphPoints.length();
    std::vector<tagPOINT> points(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const KtGePoint3d p = gripTransformed(toDevice, m_glyphPoints[i]);
        points[static_cast<std::size_t>(i)].x = deviceInt(p.x);
        points[static_cast<std::size_t>(i)].y = deviceInt(p.y);
    }
    const unsigned int color = device->getRGBColor(colorIndexOf(type < 0 ? m_drawType : type));

    renderer->beginDraw(view);
    // The pen colour and the value handed back by setPenWidth are kept here, so that the pen can
    // be set again after drawing.
    const unsigned int penColor = renderer->getPenColor();
    const int penWidth = renderer->setPenWidth(1);
    renderer->setBrush(color, 0);
    renderer->setPen(kGlyphOutlineColor, 1, 0, 0);
    // The fill goes first, so that the outline is drawn over its edge.
    renderer->polygonOut(points.data(), count, false);
    renderer->polylineOut(points.data(), count);
    renderer->setPen(penColor, penWidth, 0, 0);
    renderer->endDraw();
}

// ---- PvGsCustomGrip ----------------------------------------------------------------------------

PvGsCustomGrip::PvGsCustomGrip(KtGiDrawable *owner, int index, KtDbGripData *data, DrawType type)
    : PvGsGrip(owner, index, data ? data->gripPoint() : KtGePoint3d::kOrigin, data, type)
{}

PvGsCustomGrip::~PvGsCustomGrip() = default;

// May run the hot callback before taking on the new type. When a trigger's callback succeeds, the
// grip has done its work and refuses to become hot, leaving its state and glyph as they were.
ReturnValue PvGsCustomGrip::setThisDrawType(DrawType type, bool flag, int status)
{
    if (!m_pGripData) {
        m_drawType = type;
        return kSuccess;
    }
    ReturnValue answer = kSuccess;
    const KtDbGripHotFn hot = m_pGripData->hotGripFunc();
    const bool trigger = isTriggerGrip();
    // A grip that is no trigger runs its callback whenever it turns hot. A trigger does so only
    // without the flag and with no grip behind it.
    if (type == kHotGrip && hot && (!trigger || (!flag && !m_pNextShared))) {
        const ReturnValue r = hot(m_pGripData, ownerId(), status);
        if (trigger && r == kSuccess)
            return kHotRefused;
        // New grip points are passed on, so that the manager fetches them.
        if (!trigger && r == kNewGripPoints)
            answer = kNewGripPoints;
    }
    m_drawType = type;
    invalidateGlyph();
    return answer;
}

Tavo::ErrorStatus PvGsCustomGrip::generateCustomGlyph(PvGsViewImpl *view,
                                                      const KtGeVector3d *offset)
{
    if (!view)
        return Tavo::eNullPtr;
    // An offset asks for a drag image: the glyph is then made at the shifted point and in the hot
    // colour, whatever the grip's own state.
    const bool hasOffset = offset && offset->lengthSqrd() > kGlyphSizeTolerance;
    const double u = unitsPerPixel(view, m_position);
    // With an offset the glyph is made anew on each call, because its place depends on the offset
    // and not just on the pixel size.
    if (m_glyphUnitSize != 0.0 && !hasOffset) {
        if (!glyphSizeChanged(u, m_pCustomGlyph != nullptr))
            return Tavo::eOk;
    } else {
        m_glyphUnitSize = u;
    }

    const DrawType type = hasOffset ? kDragImageGrip : m_drawType;
    PvGiCustomGripDraw gripDraw(colorIndexOf(type));
    gripDraw.setCurrentGsView(view);
    KtGePoint3d point = m_position;
    if (hasOffset)
        point += *offset;
    PvDoDisplayObject *glyph =
            gripDraw.generateCustomGrip(m_pGripData, ownerId(), type, hasOffset ? &point : nullptr,
                                        PvGsGripManager::gripSize());
    // A null result leaves the grip without a glyph, and drawThis then draws nothing.
    delete m_pCustomGlyph;
    m_pCustomGlyph = glyph;
    return Tavo::eOk;
}

void PvGsCustomGrip::drawThis(PvGsViewImpl *view, PvDoDrawInfo *drawInfo,
                              const KtGeVector3d *offset, int)
{
    if (!view || generateCustomGlyph(view, offset) != Tavo::eOk || !m_pCustomGlyph)
        return;
    // A caller that passes drawInfo has already begun the drawing and will end it, so several
    // grips can share one pass. Without it the grip begins and ends a pass of its own.
    if (drawInfo) {
        view->drawCustomGripDO(m_pCustomGlyph, *drawInfo);
        return;
    }
    PvDoDrawInfo local;
    view->beginCustomGripDraw(local);
    view->drawCustomGripDO(m_pCustomGlyph, local);
    view->endCustomGripDraw(local);
}
