// What a paper-space viewport does as a drawable entity: its frame, traits, extents, grips,
// snap points, intersections and transformation, how it follows its clip entity, its audit and
// its listing.

#include "KtDbAuditInfo.h"
#include "KtDbDatabase.h"
#include "KtDbEntity.h"
#include "KtDbExtents.h"
#include "KtDbFunctions.h"
#include "KtDbLine.h"
#include "KtDbListOutput.h"
#include "KtDbSequenceEnd.h"
#include "KtDbSymbolTableRecord.h"
#include "KtDbSymbolUtilities.h"
#include "KtDbViewport.h"
#include "KtDbViewportImp.h"
#include "KtGeLine3d.h"
#include "KtGeLineSeg3d.h"
#include "KtGeMatrix3d.h"
#include "KtGiContext.h"
#include "KtGiSubEntityTraits.h"
#include "KtGiViewportTraits.h"
#include "KtGiWorldDraw.h"
#include "KtGiWorldGeometry.h"
#include "KtString.h"

#include <cmath>
#include <cwchar>

namespace {

// Sizes, coordinates and angles in this code count as zero or equal when they differ by no more
// than this. The snap increments in audit() use a tighter limit of their own, 1e-13.
constexpr double kVpDrawTiny = 1e-10;
constexpr double kVpDrawPi = 3.14159265358979323846;

/// The frame's corners with the centre's z: upper left, upper right, lower right, lower left
/// (grip indices 0 to 3).
void vpDrawCorners(const KtGePoint3d &c, double w, double h, KtGePoint3d corners[4])
{
    // The corners run clockwise, and other code relies on that: (i + 1) % 4 is the next corner
    // along an edge and (i + 2) % 4 the opposite one. Centre (10, 5) with size 8 by 4 gives (6,
    // 7), (14, 7), (14, 3), (6, 3). Changing the order would also change the meaning of the grip
    // indices.
    corners[0].set(c.x - w / 2.0, c.y + h / 2.0, c.z);
    corners[1].set(c.x + w / 2.0, c.y + h / 2.0, c.z);
    corners[2].set(c.x + w / 2.0, c.y - h / 2.0, c.z);
    corners[3].set(c.x - w / 2.0, c.y - h / 2.0, c.z);
}

/// Opens the clip entity for read and hands it to ask; the open failure is the result.
template <class Ask> Tavo::ErrorStatus vpDrawAskClipEntity(KtDbObjectId clipId, Ask ask)
{
    // The entity is open only while ask runs, so ask must not keep the pointer. A viewport flagged
    // as clipped gets the error back when the entity cannot be opened; its callers do not fall
    // back to the rectangle.
    KtDbObject *object = nullptr;
    const Tavo::ErrorStatus opened = ktdbOpenKtDbObject(object, clipId, KtDb::kForRead);
    if (opened != Tavo::eOk)
        return opened;
    KtDbEntity *entity = KtDbEntity::cast(object);
    // An object that opens but is no entity still has to reach the close below, so the error is
    // stored here and not returned at once.
    const Tavo::ErrorStatus es = entity ? ask(entity) : Tavo::eNotAnEntity;
    (void)object->close();
    return es;
}

} // namespace

std::uint32_t KtDbViewportImp::setAttributes(KtGiDrawableTraits *traits)
{
    // The base result is returned unchanged on both paths; the viewport settings below only write
    // into the traits and add no flags of their own.
    const std::uint32_t result = KtDbEntityImp::setAttributes(traits);
    auto *vpTraits = KtGiViewportTraits::cast(traits);
    if (!vpTraits)
        return result;
    // A null id is skipped, so the traits keep whatever style, light or background they already
    // held.
    if (!m_visualStyleId.isNull())
        vpTraits->setVisualStyle(m_visualStyleId);
    if (!m_sunId.isNull())
        vpTraits->addLight(m_sunId);
    if (!m_backgroundId.isNull())
        vpTraits->setBackground(m_backgroundId);
    // The switch is passed on even when it is off, while the lighting type is written only when it
    // is on.
    vpTraits->setDefaultLightingOn(m_defaultLighting);
    if (m_defaultLighting)
        vpTraits->setDefaultLightingType(
                static_cast<KtGiViewportTraits::DefaultLightingType>(m_defaultLightingType));
    vpTraits->setAmbientLightColor(m_ambientLightColor);
    vpTraits->setBrightness(m_brightness);
    vpTraits->setContrast(m_contrast);
    return result;
}

bool KtDbViewportImp::worldDraw(KtGiWorldDraw *worldDraw)
{
    assertReadEnabled();
    // A clipped viewport with a valid clip entity draws no frame of its own. If the flag is set
    // but the id is not valid, the rectangle is drawn after all.
    if ((m_status & kNonRectClip) != 0 && m_clipEntityId.isValid())
        return true;
    if (isOverallVport(static_cast<const KtDbViewport *>(facade())))
        return true;
    // The database of the drawing context comes first; the viewport's own one is used only when
    // the context or its database is null.
    KtDbDatabase *db = worldDraw->context() ? worldDraw->context()->database() : nullptr;
    if (!db)
        db = database();
    KtGiSubEntityTraits &traits = worldDraw->subEntityTraits();
    // This stays a null id when there is no database or no symbol service, and is then passed to
    // the traits like that.
    KtDbObjectId continuous;
    if (db) {
        if (const KtDbSymbolUtilities::Services *symbols = ktdbGetSymbolSvc())
            continuous = symbols->linetypeContinuousId(db);
    }
    traits.setLineType(continuous);
    traits.setLineWeight(KtDb::kLnWt000);
    traits.setFillType(kKtGiFillNever);
    KtGePoint3d corners[4];
    // The frame is drawn at z = 0, in line with getGeomExtents(), whereas grips, snap points and
    // intersections use the z of the centre.
    vpDrawCorners(KtGePoint3d(m_centerPoint.x, m_centerPoint.y, 0.0), m_width, m_height, corners);
    // Lower left, upper left, upper right, lower right and back.
    const KtGePoint3d frame[5] = {corners[3], corners[0], corners[1], corners[2], corners[3]};
    (void)worldDraw->geometry().polygon(5, frame);
    return true;
}

Tavo::ErrorStatus KtDbViewportImp::getGeomExtents(KtDbExtents &extents) const
{
    assertReadEnabled();
    // Two opposite corners are enough for an axis-aligned box. They are added to what the caller's
    // extents already hold. A clipped viewport also answers with its stored rectangle, which
    // modified() keeps in step with the clip entity's box.
    extents.addPoint(
            KtGePoint3d(m_centerPoint.x - m_width / 2.0, m_centerPoint.y - m_height / 2.0, 0.0));
    extents.addPoint(
            KtGePoint3d(m_centerPoint.x + m_width / 2.0, m_centerPoint.y + m_height / 2.0, 0.0));
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbViewportImp::getGripPoints(KtArray<KtGePoint3d> &gripPoints, KtArray<int> &,
                                                 KtArray<int> &) const
{
    assertReadEnabled();
    // The size test comes before the clip test, so a clipped viewport without a usable size also
    // reports eInvalidExtents. With a usable size it succeeds but offers no grips.
    if (std::fabs(m_width) <= kVpDrawTiny || std::fabs(m_height) <= kVpDrawTiny)
        return Tavo::eInvalidExtents;
    if ((m_status & kNonRectClip) != 0)
        return Tavo::eOk;
    KtGePoint3d corners[4];
    vpDrawCorners(m_centerPoint, m_width, m_height, corners);
    // The order of appending fixes the indices 0 to 3 that moveGripPointsAt() expects back.
    for (const KtGePoint3d &corner : corners)
        gripPoints.append(corner);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbViewportImp::moveGripPointsAt(const KtArray<int> &indices,
                                                    const KtGeVector3d &offset)
{
    if (indices.length() == 0 || offset.isZeroLength())
        return Tavo::eInvalidInput;
    (void)assertWriteEnabled(true, true);
    // The graphics are marked as modified before any of the early returns below, so even a move
    // that changes no size or position has done this much.
    recordGraphicsModified(true);
    if ((m_status & kNonRectClip) != 0)
        return Tavo::eOk;
    // Three or more grips move the frame as a whole, including in z. The index values are not
    // looked at in this case, and the view centre stays, so the model travels with the frame.
    if (indices.length() > 2) {
        m_centerPoint += offset;
        m_changeBits |= kViewChanged;
        return Tavo::eOk;
    }
    // All indices are checked before any is used to address the four corners, so a bad one leaves
    // the frame untouched.
    for (int i = 0; i < indices.length(); ++i) {
        if (indices[i] < 0 || indices[i] > 3)
            return Tavo::eInvalidIndex;
    }
    KtGePoint3d grips[4];
    vpDrawCorners(m_centerPoint, m_width, m_height, grips);
    const KtGePoint3d oldCenter = m_centerPoint;
    const double oldWidth = m_width;
    const double oldHeight = m_height;
    if (indices.length() == 1) {
        const int moved = indices[0];
        grips[moved] += offset;
        // The opposite corner stays fixed while one grip moves. With centre (10, 5) and size 8 by
        // 4, moving grip 1 by (2, 1) takes it to (16, 8) against (6, 3): the size becomes 10 by 5
        // and the centre (11, 5.5).
        const KtGePoint3d &opposite = grips[(moved + 2) % 4];
        const KtGePoint3d &corner = grips[moved];
        // The absolute value lets a corner be dragged past the opposite one and still gives a
        // positive size.
        const double newWidth = std::fabs(corner.x - opposite.x);
        const double newHeight = std::fabs(corner.y - opposite.y);
        // A move that would flatten the frame is dropped with eOk, before any member is written.
        if (std::fabs(newWidth) <= kVpDrawTiny || std::fabs(newHeight) <= kVpDrawTiny)
            return Tavo::eOk;
        m_width = newWidth;
        m_height = newHeight;
        m_centerPoint.set((corner.x + opposite.x) / 2.0, (corner.y + opposite.y) / 2.0,
                          m_centerPoint.z);
    } else {
        const KtGePoint3d &p = grips[indices[0]];
        const KtGePoint3d &q = grips[indices[1]];
        const int low = indices[0] < indices[1] ? indices[0] : indices[1];
        const int high = indices[0] < indices[1] ? indices[1] : indices[0];
        // The edge is taken from the lower to the higher index, so its direction does not depend
        // on the order in which the caller lists the grips.
        const KtGeVector3d edge = grips[high] - grips[low];
        // This is the direction of the drag measured from the edge, brought into the range from 0
        // up to but not including 2 pi. Adding 2 pi to a tiny negative angle can round to 2 pi
        // itself, which the second loop takes back to 0.
        double angle = std::atan2(offset.y, offset.x) - std::atan2(edge.y, edge.x);
        while (angle < 0.0)
            angle += 2.0 * kVpDrawPi;
        while (angle >= 2.0 * kVpDrawPi)
            angle -= 2.0 * kVpDrawPi;
        const bool alongEdge =
                std::fabs(angle) <= kVpDrawTiny || std::fabs(angle - kVpDrawPi) <= kVpDrawTiny;
        // An angle between 0 and pi means that the drag points to the left of the edge direction.
        // For the clockwise edges 0-1, 1-2 and 2-3 that side is the outside of the frame.
        const bool firstHalf = angle > 0.0 && angle < kVpDrawPi;
        const double dx = offset.x;
        const double dy = offset.y;
        const bool sameX = std::fabs(p.x - q.x) <= kVpDrawTiny;
        const bool sameY = std::fabs(p.y - q.y) <= kVpDrawTiny;
        // Diagonal corners share neither coordinate, so the frame moves without changing size.
        // Unlike the move by three or more grips, this one goes on to shift the view centre as
        // well.
        if (!sameX && !sameY) {
            m_centerPoint += offset;
        } else if (sameX) {
            if (alongEdge) {
                m_centerPoint.y += dy;
            } else {
                // The left edge joins 3 and 0 but is taken from 0 to 3, against the clockwise
                // order, so its left side is the inside and the test is reversed.
                const bool leftEdge = low == 0 && high == 3;
                const bool grows = firstHalf ? !leftEdge : leftEdge;
                // Half the drag goes to the centre so that the opposite edge keeps its x. Moving
                // the right edge of the 8 wide frame at centre x 10 by 2 gives width 10 and centre
                // x 11, with the left edge still at 6. The part of the drag along the edge slides
                // the whole frame.
                m_width += grows ? std::fabs(dx) : -std::fabs(dx);
                m_centerPoint.x += dx / 2.0;
                m_centerPoint.y += dy;
            }
        } else {
            if (alongEdge) {
                m_centerPoint.x += dx;
            } else {
                // Top and bottom both grow when dragged outwards. For height 4 at centre y 5, the
                // top edge moved by 1 gives height 5 and centre y 5.5, and the bottom edge moved
                // by -1 gives height 5 and centre y 4.5.
                m_height += firstHalf ? std::fabs(dy) : -std::fabs(dy);
                m_centerPoint.x += dx;
                m_centerPoint.y += dy / 2.0;
            }
        }
        // The members were changed in place above, so a frame that ends up flat has to be put back
        // from the saved values.
        if (std::fabs(m_width) <= kVpDrawTiny || std::fabs(m_height) <= kVpDrawTiny) {
            m_centerPoint = oldCenter;
            m_width = oldWidth;
            m_height = oldHeight;
            return Tavo::eOk;
        }
    }
    // The view follows the frame so that the model stays where it was on the sheet.
    m_viewHeight *= m_height / oldHeight;
    // Since the view height was just scaled by the same ratio as the frame, this factor, model
    // units per sheet unit, equals the one before the move. With view height 40 and height going
    // from 4 to 5, the view height becomes 50 and the factor stays 10, so a centre shift of (1,
    // 0.5) moves the view centre by (10, 5).
    const double factor = m_viewHeight / m_height;
    m_viewCenter.x += factor * (m_centerPoint.x - oldCenter.x);
    m_viewCenter.y += factor * (m_centerPoint.y - oldCenter.y);
    m_changeBits |= kViewChanged;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbViewportImp::getOsnapPoints(KtDb::OsnapMode mode,
                                                  std::intptr_t gsSelectionMark,
                                                  const KtGePoint3d &pickPoint,
                                                  const KtGePoint3d &lastPoint,
                                                  const KtGeMatrix3d &viewXform,
                                                  KtArray<KtGePoint3d> &snapPoints) const
{
    assertReadEnabled();
    // For a clipped viewport the snap points come from the clip entity alone; the rectangle adds
    // none.
    if ((m_status & kNonRectClip) != 0) {
        return vpDrawAskClipEntity(m_clipEntityId, [&](KtDbEntity *clip) {
            return clip->getOsnapPoints(mode, gsSelectionMark, pickPoint, lastPoint, viewXform,
                                        snapPoints);
        });
    }
    KtGePoint3d c[4];
    vpDrawCorners(m_centerPoint, m_width, m_height, c);
    const KtGePoint3d &ul = c[0];
    const KtGePoint3d &ur = c[1];
    const KtGePoint3d &lr = c[2];
    const KtGePoint3d &ll = c[3];
    // Right, top, bottom and left edges.
    const KtGePoint3d edges[4][2] = {{ur, lr}, {ul, ur}, {ll, lr}, {ul, ll}};
    // Modes without a case append nothing and still return eOk.
    switch (mode) {
    case KtDb::kOsModeEnd:
        snapPoints.append(ul);
        snapPoints.append(lr);
        snapPoints.append(ll);
        snapPoints.append(ur);
        break;
    case KtDb::kOsModeMid: {
        const auto mid = [](const KtGePoint3d &a, const KtGePoint3d &b) {
            return KtGePoint3d((a.x + b.x) / 2.0, (a.y + b.y) / 2.0, (a.z + b.z) / 2.0);
        };
        snapPoints.append(mid(ul, ll));
        snapPoints.append(mid(ur, lr));
        snapPoints.append(mid(ll, lr));
        snapPoints.append(mid(ul, ur));
        break;
    }
    case KtDb::kOsModePerp:
        for (const auto &edge : edges) {
            // An edge of no length has no direction to build a line from.
            if (edge[0].isEqualTo(edge[1]))
                continue;
            // The foot is taken on the endless line through the edge and may lie outside the
            // frame. For a frame from (6, 3) to (14, 7) and a last point (20, 5), the right edge
            // gives (14, 5) but the top edge gives (20, 7).
            snapPoints.append(KtGeLine3d(edge[0], edge[1]).closestPointTo(lastPoint));
        }
        break;
    case KtDb::kOsModeNear: {
        // The third row of the matrix is the direction in which the transformed z grows, so the
        // nearest point is sought as seen along it.
        const KtGeVector3d direction(viewXform(2, 0), viewXform(2, 1), viewXform(2, 2));
        for (const auto &edge : edges) {
            if (edge[0].isEqualTo(edge[1]))
                continue;
            const KtGeLineSeg3d segment(edge[0], edge[1]);
            // A bounded segment keeps the result between the two corners, unlike the perpendicular
            // snap. Without a usable direction the plain closest point is taken.
            snapPoints.append(direction.isZeroLength()
                                      ? segment.closestPointTo(pickPoint)
                                      : segment.projClosestPointTo(pickPoint, direction));
        }
        break;
    }
    default:
        break;
    }
    return Tavo::eOk;
}

namespace {

/// Intersects other with each edge as a loose line, then drops the points this call appended
/// twice (a corner met by two edges).
template <class Intersect>
Tavo::ErrorStatus vpDrawIntersectEdges(const KtGePoint3d corners[4], KtArray<KtGePoint3d> &points,
                                       Intersect intersect)
{
    // Points already in the caller's array lie before this index; they are neither compared with
    // the new ones nor removed.
    const int first = points.length();
    for (int i = 0; i < 4; ++i) {
        KtDbLine edge(corners[i], corners[(i + 1) % 4]);
        const Tavo::ErrorStatus es = intersect(edge);
        // eOutOfRange from one edge counts as no hit there and the next edge is tried. Another
        // error ends the loop at once, with the points found so far left in the array as they are.
        if (es != Tavo::eOk && es != Tavo::eOutOfRange)
            return es;
    }
    KtArray<KtGePoint3d> kept;
    for (int i = first; i < points.length(); ++i) {
        bool seen = false;
        for (int k = 0; k < kept.length() && !seen; ++k)
            seen = kept[k].isEqualTo(points[i]);
        if (!seen)
            kept.append(points[i]);
    }
    // The array is cut back to the caller's own points before the distinct new ones are added,
    // which is why they are first collected in a separate array.
    points.setLogicalLength(first);
    for (int i = 0; i < kept.length(); ++i)
        points.append(kept[i]);
    return Tavo::eOk;
}

} // namespace

Tavo::ErrorStatus KtDbViewportImp::intersectWith(const KtDbEntity *, const KtDbEntity *other,
                                                 KtDb::Intersect intType, int, int,
                                                 KtArray<KtGePoint3d> &points,
                                                 std::intptr_t thisGsMarker,
                                                 std::intptr_t otherGsMarker) const
{
    assertReadEnabled();
    // The clip entity receives the intersection type as the caller gave it, while the rectangle
    // below uses a mapped one.
    if ((m_status & kNonRectClip) != 0) {
        return vpDrawAskClipEntity(m_clipEntityId, [&](KtDbEntity *clip) {
            return clip->intersectWith(other, intType, points, thisGsMarker, otherGsMarker);
        });
    }
    if (!other)
        return Tavo::eNullEntityPointer;
    // The frame is never extended.
    const KtDb::Intersect mapped = ktdbIntersectNotExtendingThis(intType);
    KtGePoint3d corners[4];
    vpDrawCorners(m_centerPoint, m_width, m_height, corners);
    return vpDrawIntersectEdges(corners, points, [&](const KtDbLine &edge) {
        // The edges are temporary lines, so marker 0 stands in for the caller's marker of this
        // viewport; only the other entity's marker is passed on.
        return edge.intersectWith(other, mapped, points, 0, otherGsMarker);
    });
}

Tavo::ErrorStatus
KtDbViewportImp::intersectWith(const KtDbEntity *, const KtDbEntity *other, KtDb::Intersect intType,
                               int, int, const KtGePlane &projPlane, KtArray<KtGePoint3d> &points,
                               std::intptr_t thisGsMarker, std::intptr_t otherGsMarker, bool) const
{
    assertReadEnabled();
    // This overload follows the same two paths as the one without a plane and only adds projPlane
    // to each call.
    if ((m_status & kNonRectClip) != 0) {
        return vpDrawAskClipEntity(m_clipEntityId, [&](KtDbEntity *clip) {
            return clip->intersectWith(other, intType, projPlane, points, thisGsMarker,
                                       otherGsMarker);
        });
    }
    if (!other)
        return Tavo::eNullEntityPointer;
    // The frame is never extended.
    const KtDb::Intersect mapped = ktdbIntersectNotExtendingThis(intType);
    KtGePoint3d corners[4];
    vpDrawCorners(m_centerPoint, m_width, m_height, corners);
    return vpDrawIntersectEdges(corners, points, [&](const KtDbLine &edge) {
        return edge.intersectWith(other, mapped, projPlane, points, 0, otherGsMarker);
    });
}

Tavo::ErrorStatus KtDbViewportImp::transformBy(const KtGeMatrix3d &xform)
{
    (void)assertWriteEnabled(true, true);
    // Unequal scaling or shear is refused before any size or position changes.
    if (!xform.isUniScaledOrtho())
        return Tavo::eCannotScaleNonUniformly;
    // A clipped viewport is left alone here; its frame follows when modified() is called for the
    // clip entity.
    if ((m_status & kNonRectClip) != 0 && !m_clipEntityId.isNull())
        return Tavo::eOk;
    // Only the lengths of the transformed sides are kept, so the frame takes on the scale but no
    // rotation. Scaling by 2 with a quarter turn makes 8 by 4 into 16 by 8, still upright, around
    // the transformed centre. The view height is unchanged, so the model appears twice as large on
    // the sheet.
    m_width = (xform * KtGeVector3d(m_width, 0.0, 0.0)).length();
    m_height = (xform * KtGeVector3d(0.0, m_height, 0.0)).length();
    m_centerPoint.transformBy(xform);
    m_changeBits |= kViewChanged;
    (void)xDataTransformBy(xform);
    return Tavo::eOk;
}

// ---- Following the clip entity ---------------------------------------------------------------

void KtDbViewportImp::erased(const KtDbObject *dbObj, bool erasing)
{
    bool wasWritable = false;
    // A successful upgrade has to be matched by downgradeToNotify() with the same flag, so no
    // return may be placed between the two.
    if (upgradeFromNotify(wasWritable) != Tavo::eOk)
        return;
    // The viewport repeats the state of its clip entity: erasing is passed through, so bringing
    // the entity back brings the viewport back too. Notifications sent during an undo are ignored.
    if (dbObj && dbObj->objectId() == m_clipEntityId && !dbObj->isUndoing())
        (void)erase(erasing);
    (void)downgradeToNotify(wasWritable);
}

void KtDbViewportImp::modified(const KtDbObject *dbObj)
{
    if (!dbObj || dbObj->objectId() != m_clipEntityId || dbObj->isUndoing())
        return;
    KtDbDatabase *db = database();
    // While the database is loading or converting, the stored frame is kept as it is.
    if (db && (db->isDatabaseLoading() || db->isDatabaseConverting()))
        return;
    const KtDbEntity *clip = KtDbEntity::cast(dbObj);
    if (!clip)
        return;
    KtDbExtents extents;
    // The extents are read and checked before the upgrade, so these early returns have nothing to
    // downgrade.
    if (clip->getGeomExtents(extents) != Tavo::eOk)
        return;
    const KtGePoint3d low = extents.minPoint();
    const KtGePoint3d high = extents.maxPoint();
    const double clipWidth = high.x - low.x;
    const double clipHeight = high.y - low.y;
    if (std::fabs(clipWidth) <= kVpDrawTiny || std::fabs(clipHeight) <= kVpDrawTiny)
        return;
    bool wasWritable = false;
    if (upgradeFromNotify(wasWritable) != Tavo::eOk)
        return;
    // The frame is updated when both sizes are non-zero or both are zero. One zero size beside a
    // non-zero one blocks the update, unless kPerspective is set or the sizes already match.
    const bool widthZero = std::fabs(m_width) <= kVpDrawTiny;
    const bool heightZero = std::fabs(m_height) <= kVpDrawTiny;
    const bool sameSize = std::fabs(m_width - clipWidth) <= kVpDrawTiny
                          && std::fabs(m_height - clipHeight) <= kVpDrawTiny;
    // With exactly one of the sizes zero the frame stays as it is.
    if ((m_status & kPerspective) != 0 || sameSize || (!widthZero && !heightZero)
        || (widthZero && heightZero)) {
        // The frame becomes the bounding box of the clip entity, with the centre's z taken from
        // the middle of the box. The view height is not adjusted, so a change of height changes
        // the view scale.
        m_centerPoint.set((low.x + high.x) / 2.0, (low.y + high.y) / 2.0, (low.z + high.z) / 2.0);
        m_width = clipWidth;
        m_height = clipHeight;
        m_changeBits |= kViewChanged;
    }
    (void)downgradeToNotify(wasWritable);
}

void KtDbViewportImp::subObjModified(const KtDbObject *dbObj, const KtDbObject *subObj)
{
    // Among the notifications for parts of the clip entity, only the one for its sequence end
    // refreshes the frame.
    if (dbObj && dbObj->objectId() == m_clipEntityId && KtDbSequenceEnd::cast(subObj))
        modified(dbObj);
}

// ---- Audit and listing -----------------------------------------------------------------------

namespace {

KtString vpDrawFormat(const wchar_t *format, double value)
{
    wchar_t text[128];
    // The format must consume exactly one double. Callers use the returned string's pointer within
    // the same full expression, for as long as the temporary lives.
    std::swprintf(text, sizeof(text) / sizeof(text[0]), format, value);
    return KtString(text);
}

} // namespace

Tavo::ErrorStatus KtDbViewportImp::audit(KtDbAuditInfo *auditInfo)
{
    const Tavo::ErrorStatus base = KtDbEntityImp::audit(auditInfo);
    // The checks below need somewhere to report to, and they do not run at all when the base found
    // unrecoverable errors.
    if (base == Tavo::eUnrecoverableErrors || !auditInfo)
        return base;
    KtDbObject *self = facade();
    const bool fix = auditInfo->fixErrors();
    int problems = 0;
    // A repair of a viewport open only for read upgrades it and downgrades it after.
    const auto repair = [&](auto change) {
        if (!fix)
            return;
        const bool wasWritable = isWriteEnabled();
        if (!wasWritable && self->upgradeOpen() != Tavo::eOk)
            return;
        (void)assertWriteEnabled(true, true);
        change();
        if (!wasWritable)
            (void)self->downgradeOpen();
    };
    KtDbDatabase *db = database();
    // The fallback depends on the database's measurement setting: 10.0 for the value 1, and 0.5
    // for other values or without a database.
    const double defaultSnap =
            db && db->measurement() == static_cast<KtDb::MeasurementValue>(1) ? 10.0 : 0.5;
    // The value is compared without taking its absolute value, so negative sizes are caught as
    // well as zero.
    if (m_width <= kVpDrawTiny) {
        ++problems;
        auditInfo->printError(self, vpDrawFormat(L"Width (%g)", m_width).kwszPtr(), L"Not >0",
                              vpDrawFormat(L"Set to %g", 1.0).kwszPtr());
        repair([&] { m_width = 1.0; });
    }
    if (m_height <= kVpDrawTiny) {
        ++problems;
        auditInfo->printError(self, vpDrawFormat(L"Height (%g)", m_height).kwszPtr(), L"Not >0",
                              vpDrawFormat(L"Set to %g", 1.0).kwszPtr());
        repair([&] { m_height = 1.0; });
    }
    if (m_snapIncrement.x < 1e-13) {
        ++problems;
        auditInfo->printError(self,
                              vpDrawFormat(L"Snap X increment %g", m_snapIncrement.x).kwszPtr(),
                              L"Not >0", vpDrawFormat(L"Set to %g", defaultSnap).kwszPtr());
        repair([&] {
            // A usable y increment is preferred to the default, so (0, 2) becomes (2, 2).
            m_snapIncrement.x = m_snapIncrement.y >= 1e-13 ? m_snapIncrement.y : defaultSnap;
        });
    }
    if (m_snapIncrement.y < 1e-13) {
        ++problems;
        auditInfo->printError(self,
                              vpDrawFormat(L"Snap Y increment %g", m_snapIncrement.y).kwszPtr(),
                              L"Not >0", vpDrawFormat(L"Set to %g", defaultSnap).kwszPtr());
        // This relies on x having been handled first. With (0, 0) and a default of 0.5, x becomes
        // 0.5 above and is copied here.
        repair([&] { m_snapIncrement.y = m_snapIncrement.x; });
    }
    if (db && isOverallVport(static_cast<const KtDbViewport *>(self))
        && layerId() != db->layerZero()) {
        ++problems;
        // This name is used in the report if the layer record cannot be opened or read.
        KtString zeroName = L"0";
        KtDbObject *zero = nullptr;
        if (ktdbOpenKtDbObject(zero, db->layerZero(), KtDb::kForRead) == Tavo::eOk) {
            if (auto *record = KtDbSymbolTableRecord::cast(zero))
                (void)record->getName(zeroName);
            (void)zero->close();
        }
        KtString layerText;
        (void)layerText.format(L"LayerId %ls", ktdbGetObjectHNameI(layerId()).kwszPtr());
        KtString setText;
        (void)setText.format(L"Set to default layer \"%ls\"", zeroName.kwszPtr());
        auditInfo->printError(self, layerText.kwszPtr(), setText.kwszPtr(), setText.kwszPtr());
        // The change goes through setLayer() on the facade, with its own upgrade and downgrade in
        // place of the repair helper.
        if (fix) {
            const bool wasWritable = isWriteEnabled();
            if (wasWritable || self->upgradeOpen() == Tavo::eOk) {
                (void)static_cast<KtDbEntity *>(self)->setLayer(db->layerZero(), true, false);
                if (!wasWritable)
                    (void)self->downgradeOpen();
            }
        }
    }
    if (m_ucsPerViewport && (m_ucsXAxis.isZeroLength() || m_ucsYAxis.isZeroLength())) {
        ++problems;
        auditInfo->printError(self, L"Viewport saved UCS", L"Invalid", L"");
        repair([&] {
            // At least one axis has no length here. The one that has a direction is kept and the
            // other is made perpendicular to it; if both are zero, the x and y unit vectors are
            // used.
            if (!m_ucsXAxis.isZeroLength()) {
                m_ucsYAxis = m_ucsXAxis.perpVector();
            } else if (m_ucsYAxis.isZeroLength()) {
                m_ucsXAxis = KtGeVector3d(1.0, 0.0, 0.0);
                m_ucsYAxis = KtGeVector3d(0.0, 1.0, 0.0);
            } else {
                m_ucsXAxis = m_ucsYAxis.perpVector();
            }
        });
    }
    if (problems == 0)
        return base;
    // Problems are reported once as a total, whether or not they are to be fixed.
    auditInfo->errorsFound(problems);
    if (!fix)
        return Tavo::eLeftErrorsUnfixed;
    auditInfo->errorsFixed(problems);
    // The higher of the two status values wins, so this depends on the order of the enumerators: a
    // base result above eFixedAllErrors is not hidden by the repairs made here.
    return base > Tavo::eFixedAllErrors ? base : Tavo::eFixedAllErrors;
}

void KtDbViewportImp::list() const
{
    assertReadEnabled();
    KtDbEntityImp::list();
    list_printfPoint3d(m_centerPoint, 11496);
    list_printfReal(m_width, 11497);
    list_printfReal(m_height, 11498);
    list_printfInt(m_readNumber, 11499);
    // The same two numbers serve both flags, the first for set and the second for clear. Each
    // non-zero read status is listed alike.
    list_printfStr(m_readStatus != 0 ? 11502u : 11503u, 11500);
    list_printfStr((m_status & kLocked) != 0 ? 11502u : 11503u, 11501);
}
