// The leader against its annotation: where the last vertex goes, and how the path, hook,
// arrowhead, spline and text box are drawn.

#include "KtDbBlockReference.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDimStyleTableRecord.h"
#include "KtDbExtents.h"
#include "KtDbFcf.h"
#include "KtDbLeaderImp.h"
#include "KtDbMText.h"
#include "KtDmUtil.h"
#include "KtGeInterval.h"
#include "KtGeKnotVector.h"
#include "KtGeMatrix3d.h"
#include "KtGeNurbCurve3d.h"
#include "KtGePlane.h"
#include "KtGeScale3d.h"
#include "KtGiSubEntityTraits.h"
#include "KtGiTypes.h"
#include "KtGiWorldDraw.h"
#include "KtGiWorldGeometry.h"

#include <cmath>

namespace {

// One absolute threshold for the zero tests on the scale, the stored annotation width and the
// arrow size.
constexpr double kLeaderDrawTol = 1e-10;
constexpr double kLeaderQuarterPi = 0.78539816339744830962;

/// DIMSCALE as drawing uses it: a value within 1e-10 of zero counts as 1.
double leaderDrawScale(double scale)
{
    // Both signs are tested, so -2 stays -2 while 0 and 5e-11 become 1. Sizes derived from the
    // scale can therefore be negative, which is why worldDraw takes fabs before it compares or
    // trims.
    return (scale > kLeaderDrawTol || scale < -kLeaderDrawTol) ? scale : 1.0;
}

/// The X coordinate of point in the leader's frame at origin (X = direction).
double leaderLocalX(const KtGePoint3d &point, const KtGePoint3d &origin,
                    const KtGeVector3d &direction)
{
    // Projects onto the unit direction, so the length of direction has no effect. Origin (2,0,0),
    // point (5,4,0) and direction (2,0,0) give 3; a negative result means the point lies behind
    // the origin.
    return (point - origin).dotProduct(direction.normal());
}

/// Replaces the last vertex by point (appends it to an empty path).
void leaderReplaceLast(KtArray<KtGePoint3d> &vertices, const KtGePoint3d &point)
{
    // The old end is dropped before the new one is added, so repeated layouts do not lengthen the
    // path.
    if (!vertices.isEmpty())
        vertices.removeLast();
    vertices.append(point);
}

/// Whether an annotation of that normal and location fits the leader's plane.
bool leaderFitsPlane(const KtGeVector3d &normal, const KtGePoint3d &location,
                     const KtGeVector3d &leaderNormal, const KtGePoint3d &planeOrigin)
{
    // Both tests are needed: a location can lie on the leader's plane while the annotation itself
    // is tilted out of it.
    if (!normal.isParallelTo(leaderNormal))
        return false;
    return KtGePlane(planeOrigin, leaderNormal).isOn(location, KtGeContext::gTol);
}

/// The sample buffer of spline leaders, kept for the program's life: drawing is
/// single-threaded, so one buffer serves every leader.
KtArray<KtGePoint3d> &leaderSampleBuffer()
{
    // Built on first use. Samples of the previous leader remain in it, so a user must set the
    // logical length to 0 before filling it.
    static KtArray<KtGePoint3d> buffer(1024, 8);
    return buffer;
}

} // namespace

// ---- layout -----------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbLeaderImp::evaluateLeader(KtDbLeaderObjectContextDataImp &context,
                                                KtDbEntity *annotation)
{
    // A reference, so replacing the end changes the context's path at once. Each refusal below
    // returns before the first write to the context or to the stored annotation size, so a failed
    // layout leaves the former one intact.
    KtArray<KtGePoint3d> &vertices = context.m_vertices;
    switch (m_annotationType) {
    case kMText: {
        KtDbMText *mtext = KtDbMText::cast(annotation);
        if (!mtext)
            return Tavo::eNotApplicable;
        if (!leaderFitsPlane(mtext->normal(), mtext->location(), m_normal, m_planeOrigin))
            return Tavo::eNotApplicable;
        const double gap = std::fabs(dimgap()) * leaderDrawScale(dimscale());
        if (vertices.length() < 2)
            return Tavo::eDegenerateGeometry;
        const KtGeVector3d direction = mtext->direction();
        // The side is judged from the second-to-last vertex, because the last one is the vertex
        // being placed and still holds the result of the previous layout.
        const KtGePoint3d origin = vertices[vertices.length() - 2];
        double x = leaderLocalX(mtext->location(), origin, direction);
        const double height = mtext->actualHeight();
        const double width = mtext->actualWidth();
        if (height == 0.0 && width == 0.0)
            return Tavo::eNotApplicable;
        context.m_horizontalDirection = direction;
        m_annoHeight = height;
        m_annoWidth = width;
        // The larger of the measured and the defined width, so text narrower than its frame is
        // judged by the frame.
        const double w = std::max(width, mtext->width());
        int attachment = mtext->attachment();
        int newAttachment = attachment;
        switch (attachment) {
        case KtDbMText::kTopLeft:
        case KtDbMText::kMiddleLeft:
        case KtDbMText::kBottomLeft:
            // With a left attachment the location is the left edge, so half the width moves x to
            // the middle of the text. For w = 10, x = -12 becomes -7 and the text is switched to
            // hang from its right side; x = -4 becomes 1 and the attachment stays.
            x += w / 2.0;
            if (x < 0.0) {
                newAttachment = KtDbMText::kMiddleRight;
                context.m_hookDirection = true;
            } else {
                context.m_hookDirection = false;
            }
            break;
        case KtDbMText::kTopCenter:
        case KtDbMText::kMiddleCenter:
        case KtDbMText::kBottomCenter:
            if (x > 0.0) {
                newAttachment = KtDbMText::kMiddleLeft;
                context.m_hookDirection = true;
            } else {
                newAttachment = KtDbMText::kMiddleRight;
                context.m_hookDirection = false;
            }
            break;
        case KtDbMText::kTopRight:
        case KtDbMText::kMiddleRight:
        case KtDbMText::kBottomRight:
            // The mirror case: from the right edge the middle lies half a width back. For w = 10,
            // x = 12 becomes 7 and switches to the left side, while x = 4 becomes -1 and stays.
            x -= w / 2.0;
            if (x > 0.0) {
                newAttachment = KtDbMText::kMiddleLeft;
                context.m_hookDirection = false;
            } else {
                context.m_hookDirection = true;
            }
            break;
        default:
            break;
        }
        // An MText that tells of its own change is only open for notification: it keeps its
        // attachment until the next layout with it open for write.
        if (newAttachment != attachment && mtext->isWriteEnabled()) {
            (void)mtext->setAttachment(static_cast<KtDbMText::AttachmentPoint>(newAttachment));
            // Follows only a switch that was tried on the text, because the drop computed below
            // depends on the attachment row in use.
            attachment = newAttachment;
        }
        KtGePoint3d point = mtext->location() + context.m_annotationOffset;
        // Keeps the path end one gap away from the text. By now x refers to the middle of the text
        // for left and right attachments, not to its location.
        point += (x < 0.0 ? gap : -gap) * direction;
        if (dimtad() != 0) {
            // The drop is measured from the location, so it depends on the attachment row. With
            // height 4 and gap 0.5 it is 4.5 for top, 2.5 for middle and 0.5 for bottom. The range
            // tests rely on the enum keeping the three values of a row together.
            double t = height;
            if (attachment >= KtDbMText::kMiddleLeft && attachment <= KtDbMText::kMiddleRight)
                t = height / 2.0;
            else if (attachment >= KtDbMText::kBottomLeft && attachment <= KtDbMText::kBottomRight)
                t = 0.0;
            // This cross product points down the text: direction +X and normal +Z give -Y.
            point += (gap + t) * direction.crossProduct(m_normal).normal();
        }
        leaderReplaceLast(vertices, point);
        break;
    }
    case kToleranceFrame: {
        if (vertices.length() < 2)
            return Tavo::eDegenerateGeometry;
        const KtDbFcf *frame = KtDbFcf::cast(annotation);
        if (!frame)
            return Tavo::eNotApplicable;
        if (!leaderFitsPlane(frame->normal(), frame->location(), m_normal, m_planeOrigin))
            return Tavo::eNotApplicable;
        KtArray<KtGePoint3d> corners;
        frame->getBoundingPoints(corners);
        // A frame without its four corners has no extent to lay out against.
        if (corners.length() < 4)
            return Tavo::eNotApplicable;
        const KtGeVector3d direction = frame->direction();
        context.m_horizontalDirection = direction;
        const KtGePoint3d origin = vertices[vertices.length() - 2];
        double x = leaderLocalX(frame->location(), origin, direction);
        const double h = corners[0].distanceTo(corners[1]);
        // With h = 6, x = -10 becomes -7 and the end moves 6 along the direction, while x = 1
        // becomes 4 and the end stays at the location. Exactly 0 counts as the first case.
        x += h / 2.0;
        m_annoHeight = h;
        m_annoWidth = corners[0].distanceTo(corners[3]);
        KtGePoint3d point = frame->location() + context.m_annotationOffset;
        context.m_hookDirection = x <= 0.0;
        if (x <= 0.0)
            point += h * direction;
        leaderReplaceLast(vertices, point);
        break;
    }
    case kBlockReference: {
        const KtDbBlockReference *reference = KtDbBlockReference::cast(annotation);
        if (!reference)
            return Tavo::eNotApplicable;
        // Clears the size left by an earlier annotation. A block needs no second vertex here, as
        // even an empty path receives an end point.
        m_annoHeight = 0.0;
        m_annoWidth = 0.0;
        leaderReplaceLast(vertices, reference->position() + context.m_blockOffset
                                            + context.m_annotationOffset);
        break;
    }
    default:
        break;
    }
    // Runs once the end vertex is final. Annotation types without a case of their own also get
    // here, with their vertices unchanged.
    updateHookLine();
    return Tavo::eOk;
}

// ---- drawing ----------------------------------------------------------------------------------

std::uint32_t KtDbLeaderImp::setAttributes(KtGiDrawableTraits *traits)
{
    // The bit is added to the base result, so flags set there are kept.
    return KtDbDimObjBaseImp<KtDbCurveImp, KtDbCurve>::setAttributes(traits) | 4u;
}

void KtDbLeaderImp::updatePointArrayForHook(KtArray<KtGePoint3d> &points, double hookLength,
                                            int tad, double gap, double scale) const
{
    // A hook and an underline are independent: either one is enough to extend the path, and the
    // underline is for MText alone.
    const bool underline = tad != 0 && m_annotationType == kMText;
    if (!m_hookLine && !underline)
        return;
    if (points.isEmpty())
        return;
    double width = m_annoWidth;
    // Falls back to measuring the text when no width is stored, since the underline would
    // otherwise cover just the gap. If the text cannot be opened, the stored width is used.
    if (std::fabs(width) <= kLeaderDrawTol && m_annotationType == kMText) {
        KtDbObject *object = nullptr;
        if (ktdbOpenKtDbObject(object, m_annotationId, KtDb::kForRead) == Tavo::eOk) {
            if (const KtDbMText *mtext = KtDbMText::cast(object))
                width = mtext->actualWidth();
            (void)object->close();
        }
    }
    const KtGeVector3d &h = m_context.m_horizontalDirection;
    const bool hookDirection = m_context.m_hookDirection;
    const KtGePoint3d end = points.last();
    // Doubles the end so that one copy can become the hook start and the other the underline end.
    // With the end at 10 along h, hook length 2, width 5, gap 0.5, scale 2 and hookDirection
    // false, the copies move to 8 and 16. The array grows by exactly one point, which worldDraw
    // relies on.
    points.append(end);
    const int last = points.length() - 1;
    if (m_hookLine)
        points[last - 1] += (hookDirection ? hookLength : -hookLength) * h;
    if (underline && gap >= 0.0) {
        const double d = width + leaderDrawScale(scale) * std::fabs(gap);
        points[last] += (hookDirection ? -d : d) * h;
    }
}

bool KtDbLeaderImp::createNurbs(KtArray<KtGePoint3d> &points, KtGeNurbCurve3d &curve) const
{
    if (points.length() < 2)
        return false;
    // Taken before duplicates are removed, so a doubled last vertex gives a zero vector here. With
    // a live annotation the curve instead arrives along the text direction and runs smoothly into
    // the hook.
    KtGeVector3d endTangent = points.last() - points[points.length() - 2];
    if (!m_annotationId.isNull() && !m_annotationId.isErased())
        endTangent = m_context.m_hookDirection ? -m_context.m_horizontalDirection
                                               : m_context.m_horizontalDirection;
    // Works on the caller's array, so its length may shrink. Going backwards keeps the indices
    // still to be visited valid after a removal.
    for (int i = points.length() - 1; i > 0; --i) {
        if (points[i].isEqualTo(points[i - 1]))
            points.removeAt(i);
    }
    if (points.length() < 2)
        return false;
    KtGeVector3d startTangent = points[1] - points[0];
    if (!startTangent.isZeroLength())
        startTangent.normalize();
    if (!endTangent.isZeroLength())
        endTangent.normalize();
    curve.setFitData(points, startTangent, endTangent, KtGeContext::gTol);
    return true;
}

Tavo::ErrorStatus KtDbLeaderImp::pathCurve(KtGeNurbCurve3d &curve) const
{
    // A copy, because createNurbs removes repeated points and this method must not alter the
    // stored path.
    KtArray<KtGePoint3d> points = m_context.m_vertices;
    if (!createNurbs(points, curve))
        return Tavo::eDegenerateGeometry;
    return Tavo::eOk;
}

bool KtDbLeaderImp::getExtents(KtGePoint3d &minPoint, KtGePoint3d &maxPoint) const
{
    // Starts with an inverted box that the first vertex replaces on both sides. Vertices (0,0,0)
    // and (4,-2,0) give (0,-2,0) to (4,0,0); an empty path leaves the box inverted and returns
    // false.
    minPoint.set(1e20, 1e20, 1e20);
    maxPoint.set(-1e20, -1e20, -1e20);
    const KtArray<KtGePoint3d> &vertices = m_context.m_vertices;
    for (int i = 0; i < vertices.length(); ++i) {
        const KtGePoint3d &p = vertices[i];
        minPoint.set(std::min(minPoint.x, p.x), std::min(minPoint.y, p.y),
                     std::min(minPoint.z, p.z));
        maxPoint.set(std::max(maxPoint.x, p.x), std::max(maxPoint.y, p.y),
                     std::max(maxPoint.z, p.z));
    }
    return !vertices.isEmpty();
}

Tavo::ErrorStatus KtDbLeaderImp::getGeomExtents(KtDbExtents &extents) const
{
    assertReadEnabled();
    KtGePoint3d minPoint;
    KtGePoint3d maxPoint;
    if (!getExtents(minPoint, maxPoint))
        return Tavo::eInvalidExtents;
    (void)extents.set(minPoint, maxPoint);
    return Tavo::eOk;
}

void KtDbLeaderImp::viewportDraw(KtGiViewportDraw *) {}

bool KtDbLeaderImp::worldDraw(KtGiWorldDraw *worldDraw)
{
    if (!worldDraw)
        return true;
    const int regen = worldDraw->regenType();
    // Extents need no traits or dimension style, so this pass reports the box and ends before any
    // drawing.
    if (regen == kKtGiForExtents) {
        KtGePoint3d box[2];
        if (getExtents(box[0], box[1]))
            worldDraw->geometry().setExtents(box);
        return true;
    }
    // An annotative leader is drawn per viewport, at the viewport's scale.
    if (isAnnotative() && regen != kKtGiForExplode && regen != kKtGiSaveWorldDrawForProxy)
        return false;

    // Hook and trimming change this copy only. count keeps the number of stored vertices, so a
    // later length above count reveals the added hook point.
    KtArray<KtGePoint3d> points = m_context.m_vertices;
    const int count = points.length();
    if (count < 2)
        return true;
    KtGiSubEntityTraits &traits = worldDraw->subEntityTraits();
    const KtGiWorldGeometry &geometry = worldDraw->geometry();

    KtDbDimStyleTableRecord record;
    getDimstyleData(&record);
    const KtCmColor lineColor = record.dimclrd();
    if (lineColor.isByBlock()) {
        // -1 means that no colour was set for this case, so the traits keep the colour they came
        // with.
        if (m_byBlockColor != -1)
            traits.setColor(static_cast<std::uint16_t>(m_byBlockColor));
    } else {
        traits.setTrueColor(lineColor.entityColor());
    }
    const double scale = leaderDrawScale(record.dimscale());
    const double size = scale * record.dimasz();
    // Must come before the point array is extended, which reads m_hookLine. The arrow size doubles
    // as the hook length.
    updateHookLine();
    const double gap = record.dimgap();
    updatePointArrayForHook(points, size, record.dimtad(), gap, record.dimscale());

    KtCmEntityColor arrowColor = lineColor.entityColor();
    if (lineColor.isByBlock())
        arrowColor = entityColor();
    traits.setLineWeight(record.dimlwd());

    const KtGeVector3d n = m_normal;
    // The first segment must be at least twice the arrow size, so trimming it by one size leaves
    // half or more. A dimscale of 2 and dimasz of 0.18 give a size of 0.36 and need 0.72. With two
    // vertices the hook has already moved points[1].
    const bool arrowDrawn = m_arrowHead && std::fabs(size) > kLeaderDrawTol
                            && points[0].distanceTo(points[1]) >= 2.0 * std::fabs(size);
    if (arrowDrawn) {
        // Drawing the arrowhead changes the traits, so weight, colour and linetype are saved for
        // the path that follows.
        const KtDbObjectId savedLinetype = traits.lineTypeId();
        const KtDb::LineWeight savedWeight = traits.lineWeight();
        const KtCmEntityColor savedColor = traits.trueColor();
        traits.setSelectionMarker(1);
        KtGeVector3d along = (points[0] - points[1]).normal();
        bool drawnAsBlock = false;
        const KtDbObjectId blockId = record.dimldrblk();
        KtDbObject *object = nullptr;
        // A null id, a failed open or an object that is not a block record all lead to the plain
        // triangle below.
        if (!blockId.isNull() && ktdbOpenKtDbObject(object, blockId, KtDb::kForRead) == Tavo::eOk) {
            const bool isBlock = KtDbBlockTableRecord::cast(object) != nullptr;
            (void)object->close();
            if (isBlock) {
                KtDbBlockReference reference(points[0], blockId);
                (void)reference.setLayer(layerId(), false);
                KtCmColor color;
                (void)color.setColor(arrowColor.color());
                (void)reference.setColor(color, false);
                (void)reference.setNormal(n);
                (void)reference.setScaleFactors(KtGeScale3d(size, size, size));
                // The rotation is measured from the X axis of the plane with normal n, which
                // differs from world X unless n is +Z. The block's X axis ends up pointing out
                // through the tip.
                KtGeVector3d referenceX = KtGeVector3d::kXAxis;
                if (!n.isEqualTo(KtGeVector3d::kZAxis))
                    referenceX.transformBy(KtGeMatrix3d::planeToWorld(n));
                (void)reference.setRotation(referenceX.angleTo(along, n));
                (void)reference.setLineWeight(traits.lineWeight(), false);
                (void)geometry.draw(&reference);
                drawnAsBlock = true;
            }
        }
        if (!drawnAsBlock) {
            const KtGeVector3d y = n.crossProduct(along).normal();
            const KtGePoint3d &tip = m_context.m_vertices[0];
            // The triangle is size long and a third of that wide at its base: size 3 reaches back
            // 3 and spreads 0.5 to each side.
            KtGePoint3d triangle[3] = {tip, tip + size * (-along + y / 6.0),
                                       tip + size * (-along - y / 6.0)};
            KtDbDatabase *db = database();
            traits.setTrueColor(arrowColor);
            // The arrow stays an outline only when there is a database with fillmode off; without
            // a database it is filled.
            traits.setFillType((db && !db->fillmode()) ? kKtGiFillNever : kKtGiFillAlways);
            (void)traits.setDrawFlags(16);
            (void)geometry.polygon(3, triangle);
            (void)traits.setDrawFlags(0);
        }
        traits.setTrueColor(savedColor);
        if (!savedLinetype.isNull())
            traits.setLineType(savedLinetype);
        traits.setLineWeight(savedWeight);

        // A zero-length arrow lets the path reach the tip.
        const KtString name = KtDmUtil::arrowBlockName(blockId);
        // Otherwise the path starts at the back of the arrowhead and not under it. A first segment
        // of 2.5 with size 1 is drawn 1.5 long.
        if (blockId.isNull() || !KtDmUtil::isZeroLengthArrow(name.kwszPtr()))
            points[0] += std::fabs(size) * (points[1] - points[0]).normal();
    }

    if (m_splined) {
        // The hook is drawn first as a straight piece from points[count - 1] and then cut off, so
        // the curve is fitted through the path alone and ends where the hook begins.
        if (points.length() > count) {
            traits.setSelectionMarker(5002);
            (void)geometry.polyline(static_cast<std::uint32_t>(points.length() - count + 1),
                                    points.asArrayPtr() + count - 1, &n);
            points.setLogicalLength(count);
        }
        KtGeNurbCurve3d curve;
        if (createNurbs(points, curve)) {
            traits.setSelectionMarker(5001);
            KtArray<KtGePoint3d> controlPoints;
            KtGeKnotVector knots;
            KtArray<double> weights;
            int degree = 0;
            bool rational = false;
            bool periodic = false;
            curve.getDefinitionData(degree, rational, periodic, knots, controlPoints, weights);
            if (!controlPoints.isEmpty()) {
                KtArray<KtGePoint3d> &samples = leaderSampleBuffer();
                // Empties the shared buffer, which still holds the samples of the last spline
                // leader drawn.
                samples.setLogicalLength(0);
                KtArray<double> params;
                KtGeInterval range;
                curve.getInterval(range);
                curve.getSamplePoints(range.lowerBound(), range.upperBound(),
                                      worldDraw->deviation(kKtGiMaxDevForCurve, controlPoints[0]),
                                      samples, params);
                (void)geometry.polyline(static_cast<std::uint32_t>(samples.length()),
                                        samples.asArrayPtr(), &n);
                KtDbDatabase *db = database();
                // Shows the control polygon on request, but not when exploding, where it would
                // become part of the result.
                if (regen != kKtGiForExplode && db && db->splframe()) {
                    traits.setLineType(db->continuousLinetype());
                    (void)geometry.polyline(static_cast<std::uint32_t>(controlPoints.length()),
                                            controlPoints.asArrayPtr(), &n);
                }
            }
        }
    } else if (!objectId().isNull()) {
        // Each segment of a leader in the database gets its own marker, starting at 4, so that a
        // selection can tell them apart. A leader without an object id is drawn as one polyline.
        for (int i = 0; i + 1 < points.length(); ++i) {
            traits.setSelectionMarker(i + 4);
            (void)geometry.polyline(2, points.asArrayPtr() + i, &n, i + 4);
        }
    } else {
        (void)geometry.polyline(static_cast<std::uint32_t>(points.length()), points.asArrayPtr());
    }

    // The box around the text of a negative gap.
    const KtDbObjectId linetype = traits.lineTypeId();
    // The text box is drawn without the leader's linetype, which is put back afterwards.
    if (!linetype.isNull())
        traits.setLineType(KtDbObjectId::kNull);
    if (gap < 0.0 && m_annotationType == kMText) {
        KtDbObject *object = nullptr;
        if (ktdbOpenKtDbObject(object, m_annotationId, KtDb::kForRead) == Tavo::eOk) {
            if (const KtDbMText *mtext = KtDbMText::cast(object)) {
                KtArray<KtGePoint3d> corners;
                mtext->getBoundingPoints(corners);
                if (corners.length() >= 4) {
                    // The corners come row by row; swapping the last two puts them in order around
                    // the text, so the outline does not cross itself.
                    const KtGePoint3d swap = corners[2];
                    corners[2] = corners[3];
                    corners[3] = swap;
                    // A vector of length gap times the root of 2, turned by 45 degrees, moves a
                    // corner by one gap in both directions. For a gap of -0.5, direction +X and
                    // normal +Z, a is (0.5,-0.5) and b is (0.5,0.5).
                    const KtGeVector3d v =
                            (std::fabs(gap) * std::sqrt(2.0)) * m_context.m_horizontalDirection;
                    KtGeVector3d a = v;
                    KtGeVector3d b = v;
                    a.rotateBy(-kLeaderQuarterPi, n);
                    b.rotateBy(kLeaderQuarterPi, n);
                    // Each corner moves outwards, and the fifth point repeats the first to close
                    // the box.
                    KtGePoint3d box[5] = {corners[0] - a, corners[1] + b, corners[2] + a,
                                          corners[3] - b, corners[0] - a};
                    (void)geometry.polyline(5, box, &n);
                }
            }
            (void)object->close();
        }
    }
    if (!linetype.isNull())
        traits.setLineType(linetype);
    return true;
}
