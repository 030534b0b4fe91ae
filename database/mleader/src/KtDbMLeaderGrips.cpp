// The multileader's grips and stretch points, and what dragging each grip does.

#include "KtDbBlockReference.h"
#include "KtDbExtents.h"
#include "KtDbMLeaderImp.h"
#include "KtDbMLeaderStyle.h"
#include "KtDbMText.h"
#include "KtDbOpenObjectAs.h"
#include "KtGeMatrix3d.h"

#include <cmath>
#include <cstdint>
#include <memory>

namespace {

using GripsStyle = KtDbMLeaderStyle;

/// The move a grip kind runs and the side it runs on; mode -1 moves nothing.
struct MLeaderGripsMove
{
    // Picks one of pvMoveGripMode0 to pvMoveGripMode4 in moveGripPointsAtNew; any other value
    // there changes nothing and still reports success.
    int mode;
    // A GripsStyle direction for modes 0 to 3. Mode 4 moves the content with all roots, so it
    // carries 0 and ignores it.
    int side;
};

// Inverse of the numbering in mleaderGripsList: that function hands out the kinds, this one turns
// them back into a move and a side. A kind added to one has to be added to the other, or its grip
// shows up but does nothing when dragged.
MLeaderGripsMove mleaderGripsMoveOf(int kind)
{
    // Kind 5 gives mode 0 on side (5 + 1) / 2 = 3, and kind 6 gives mode 1 on side 7 / 2 = 3,
    // because the division drops the remainder. Kinds 7 and 8 give side 4 in the same way.
    if (kind >= 1 && kind <= 8) // vertices: odd kinds inner, even kinds last; two per side
        return {(kind % 2 == 1) ? 0 : 1, (kind + 1) / 2};
    switch (kind) {
    case 9:
        return {2, GripsStyle::kDirectionLeft};
    case 10:
        return {2, GripsStyle::kDirectionRight};
    case 13:
        return {3, GripsStyle::kDirectionLeft};
    case 14:
        return {3, GripsStyle::kDirectionRight};
    // The middle of the dogleg (11, 12), the dogleg end when it is the only dogleg grip (15 to 18)
    // and the text grip (19) all drag the content as a whole, so the side they came from no longer
    // matters.
    case 11:
    case 12:
    case 15:
    case 16:
    case 17:
    case 18:
    case 19:
        return {4, 0};
    default:
        return {-1, 0};
    }
}

/// Whether a root counts as lying on side for the moves: sides 2 and 3 point against the x
/// axis, sides 1 and 4 along it (zero included).
bool mleaderGripsOnSide(const ML_LeaderRoot *root, int side, const KtGeVector3d &xAxis)
{
    // The base vector runs from the landing point towards the content, so a root on the left of
    // the content has a positive product. With the x axis at (1,0), a base vector of (1,0) gives 1
    // and counts as left, while (-1,0) gives -1 and counts as right.
    const double d = root->baseVector.dotProduct(xAxis);
    if (side == GripsStyle::kDirectionRight || side == GripsStyle::kDirectionTop)
        return d < 0.0;
    if (side == GripsStyle::kDirectionLeft || side == GripsStyle::kDirectionBottom)
        return d >= 0.0;
    return false;
}

/// The root on the far side of the content from side.
bool mleaderGripsOnOppositeSide(const ML_LeaderRoot *root, int side, const KtGeVector3d &xAxis)
{
    // Zero is accepted here for every side except right and top, which need a strictly positive
    // product. This is a separate test and not the plain negation of mleaderGripsOnSide.
    const double d = root->baseVector.dotProduct(xAxis);
    if (side == GripsStyle::kDirectionRight || side == GripsStyle::kDirectionTop)
        return d > 0.0;
    return d <= 0.0;
}

// A zero vector comes back unchanged instead of being normalized. The dogleg moves then project
// the drag to 0 and leave lengths and points as they are.
KtGeVector3d mleaderGripsUnit(const KtGeVector3d &v)
{
    KtGeVector3d u = v;
    if (!u.isZeroLength())
        u.normalize();
    return u;
}

ML_LeaderRoot *mleaderGripsFirstRootOnSide(KtDbMLeaderObjectContextData *context, int side)
{
    // The side is measured against the plane of this context, so the same root can change sides
    // when the plane is turned.
    const KtGeVector3d xAxis = KtDbMLeaderImp::planeXAxis(context);
    KtArray<ML_LeaderRoot *> &roots = *context->LeaderRootPtr();
    for (int i = 0; i < roots.length(); ++i)
        if (roots[i] && mleaderGripsOnSide(roots[i], side, xAxis))
            return roots[i];
    return nullptr;
}

/// The root a dogleg grip on side moves: the first on that side, for the left and right sides
/// only; null otherwise.
ML_LeaderRoot *mleaderGripsDoglegRoot(KtDbMLeaderObjectContextData *context, int side)
{
    if (side != GripsStyle::kDirectionLeft && side != GripsStyle::kDirectionRight)
        return nullptr;
    return mleaderGripsFirstRootOnSide(context, side);
}

/// Closes the style it holds when it goes out of scope.
struct MLeaderGripsStyleReader
{
    // Null until a style has been opened; the destructor then has nothing to close.
    KtDbMLeaderStyle *style = nullptr;

    ~MLeaderGripsStyleReader()
    {
        if (style)
            (void)style->close();
    }
};

/// The grip points in order, with their kinds when kinds is given. The displayed list differs
/// from the internal one in where the content grip and the single dogleg grip go.
Tavo::ErrorStatus mleaderGripsList(const KtDbMLeaderImp &imp, KtArray<KtGePoint3d> &points,
                                   KtArray<int> *kinds, bool displayed)
{
    // Without a current context the caller's arrays are left untouched. Otherwise entries are
    // appended, so an array that already holds points keeps them in front.
    KtDbMLeaderObjectContextData *context = imp.currentContextData();
    if (!context)
        return Tavo::eNullPtr;
    const KtGeVector3d xAxis = KtDbMLeaderImp::planeXAxis(context);
    const bool entityVertical = imp.m_textAttachmentDirection == GripsStyle::kAttachVertical;
    // Points and kinds grow together, which keeps kinds[i] the kind of points[i]. moveGripPointsAt
    // and the refresh below pair them by index.
    auto add = [&](const KtGePoint3d &point, int kind) {
        points.append(point);
        if (kinds)
            kinds->append(kind);
    };
    KtArray<ML_LeaderRoot *> &roots = *context->LeaderRootPtr();
    // Invisible leaders offer neither vertex nor dogleg grips, but the text grip below is still
    // added.
    if (imp.m_leaderLineType != GripsStyle::kLeaderInvisible) {
        // The displayed list treats a multileader whose leaders attach vertically as vertical
        // even while its own attachment direction still says horizontal.
        const bool verticalInForce =
                imp.textAttachmentDirection(context) == GripsStyle::kAttachVertical;
        const bool singleDoglegGrip = entityVertical || (displayed && verticalInForce);
        for (int r = 0; r < roots.length(); ++r) {
            const ML_LeaderRoot *root = roots[r];
            if (!root)
                continue;
            const double d = root->baseVector.dotProduct(xAxis);
            for (int l = 0; l < root->leaderLines.length(); ++l) {
                const ML_Leader *line = root->leaderLines[l];
                if (!line)
                    continue;
                // The last vertex gets the even kind because dragging it may carry the line across
                // the content. For a horizontal multileader with d = 1, a line of three vertices
                // yields kinds 1, 1, 2; a line with a single vertex yields just 2. When vertical
                // with d = -1, three vertices yield 5, 5, 6.
                const int n = line->points.length();
                for (int v = 0; v < n; ++v) {
                    const bool last = v == n - 1;
                    int kind;
                    if (!entityVertical)
                        kind = d > 0.0 ? (last ? 2 : 1) : (last ? 4 : 3);
                    else
                        kind = d < 0.0 ? (last ? 6 : 5) : (last ? 8 : 7);
                    add(line->points[v], kind);
                }
            }
            const KtGePoint3d landing = root->lastLeaderPoint;
            // The sign is dropped, so the end grip lies along the base vector whatever sign the
            // stored length has. A landing at (10,5) with length -8 and base vector (1,0) puts the
            // end at (18,5).
            const double length = std::fabs(root->doglegLength);
            const KtGePoint3d end = landing + length * root->baseVector;
            const bool noDoglegGrips =
                    !imp.m_enableDogleg || imp.m_leaderLineType == GripsStyle::kLeaderSpline;
            switch (imp.m_contentType) {
            case GripsStyle::kContentNone:
            case GripsStyle::kContentMText:
                // Only text and empty content can shrink to this single grip at the dogleg end.
                // Block content enters at its own label further down and never looks at the
                // attachment direction.
                if (singleDoglegGrip) {
                    add(end, d < 0.0 ? 17 : 18);
                    break;
                }
                [[fallthrough]];
            case GripsStyle::kContentBlock:
                // With the dogleg switched off, or on a spline leader, there is no dogleg length
                // to drag, so the one grip left at the end moves the whole content.
                if (noDoglegGrips) {
                    add(end, d > 0.0 ? 15 : 16);
                    break;
                }
                // Three grips with three effects: the landing changes the length and keeps the
                // end, the middle moves everything, the end changes the length and takes the
                // content along. For a landing at (10,5), length 8 and base vector (1,0) they are
                // kind 9 at (10,5), kind 11 at (14,5) and kind 13 at (18,5).
                add(landing, d > 0.0 ? 9 : 10);
                add(landing + (length / 2.0) * root->baseVector, d > 0.0 ? 11 : 12);
                add(end, d > 0.0 ? 13 : 14);
                break;
            default: // tolerance content has no dogleg grips
                break;
            }
        }
    }
    // The text grip comes after all the leader grips, so adding or removing a vertex shifts its
    // index. Block content gets no grip of its own and is dragged through kinds 11, 12, 15 and 16.
    const KtDbMText *text = context->mtext();
    if (imp.m_contentType == GripsStyle::kContentMText && text) {
        const bool centred = context->textAlignmentType() == GripsStyle::kTextAlignCenter;
        KtGePoint3d point;
        if (centred && (displayed || entityVertical)) {
            KtArray<KtGePoint3d> corners;
            text->getBoundingPoints(corners);
            // Halfway between the first and the fourth bounding point. With fewer than four points
            // there is nothing to halve, and the text location stands in.
            point = corners.length() >= 4 ? corners[0] + (corners[3] - corners[0]) / 2.0
                                          : text->location();
        } else {
            point = displayed ? text->location() : context->toleranceLocation();
        }
        add(point, 19);
    }
    return Tavo::eOk;
}

/// Runs the last-vertex move with a zero offset on every last vertex, so that a line whose last
/// vertex now lies beyond the content crosses to the other side.
void mleaderGripsRefreshLastVertices(KtDbMLeaderImp &imp)
{
    // The list is a snapshot taken before any line moves. A line that crosses is removed and
    // rebuilt, but the later entries remain usable because the move finds its vertex by position
    // and not by index.
    KtArray<KtGePoint3d> points;
    KtArray<int> kinds;
    if (mleaderGripsList(imp, points, &kinds, false) != Tavo::eOk)
        return;
    // Even kinds up to 8 are the last vertices and lead to mode 1, which does not refresh in turn,
    // so this cannot recurse. The call goes straight to moveGripPointsAtNew because the overload
    // taking indices rejects a zero offset.
    for (int i = 0; i < kinds.length(); ++i)
        if (kinds[i] == 2 || kinds[i] == 4 || kinds[i] == 6 || kinds[i] == 8)
            (void)imp.moveGripPointsAtNew(kinds[i], points[i], KtGeVector3d(0.0, 0.0, 0.0));
}

/// The centre of the content that decides on which side of it a dragged last vertex lies.
KtGePoint3d mleaderGripsContentCentre(const KtDbMLeaderImp &imp,
                                      KtDbMLeaderObjectContextData *context, int side,
                                      const KtGePoint3d &landing, double doglegLength,
                                      const KtGeVector3d &baseVector)
{
    switch (imp.m_contentType) {
    // Without content the dogleg end takes the place of the centre.
    case GripsStyle::kContentNone:
        return landing + doglegLength * baseVector;
    case GripsStyle::kContentBlock: {
        if (side != GripsStyle::kDirectionLeft && side != GripsStyle::kDirectionRight)
            return KtGePoint3d::kOrigin;
        const KtDbBlockReference *content = context->blockRef();
        KtGePoint3d position;
        if (!content || imp.getBlockPosition(position) != Tavo::eOk)
            return context->toleranceLocation();
        // A temporary reference with the same position, scale, normal and rotation is measured, so
        // the context's own block reference is not touched. It is freed on return.
        auto probe = std::make_unique<KtDbBlockReference>(position, content->blockTableRecord());
        probe->setDatabaseDefaults(imp.database());
        (void)probe->setScaleFactors(imp.m_blockScale);
        (void)probe->setNormal(content->normal());
        (void)probe->setRotation(content->rotation());
        KtDbExtents extents;
        if (probe->getGeomExtents(extents) != Tavo::eOk)
            return context->toleranceLocation();
        const KtGePoint3d lo = extents.minPoint();
        const KtGePoint3d hi = extents.maxPoint();
        // A minimum above the maximum on any axis means the box holds nothing. Its midpoint would
        // be meaningless, so the tolerance location is used instead.
        if (lo.x > hi.x || lo.y > hi.y || lo.z > hi.z)
            return context->toleranceLocation();
        return lo + (hi - lo) / 2.0;
    }
    case GripsStyle::kContentMText: {
        KtDbExtents extents;
        if (imp.getContentGeomExtents(extents) != Tavo::eOk)
            return KtGePoint3d::kOrigin;
        return extents.minPoint() + (extents.maxPoint() - extents.minPoint()) / 2.0;
    }
    default:
        return KtGePoint3d::kOrigin;
    }
}

} // namespace

// Sides are all judged against this one axis, both when kinds are assigned and when moves look up
// their roots. Using another axis in one of these places would send a drag to the wrong root. The
// context must not be null.
KtGeVector3d KtDbMLeaderImp::planeXAxis(const KtDbMLeaderObjectContextData *context)
{
    KtGePoint3d origin;
    KtGeVector3d xAxis;
    KtGeVector3d yAxis;
    context->gePlanet().getCoordSystem(origin, xAxis, yAxis);
    return xAxis;
}

Tavo::ErrorStatus KtDbMLeaderImp::getGripPointsType(KtArray<KtGePoint3d> &points,
                                                    KtArray<int> &kinds) const
{
    assertReadEnabled();
    // This is the internal list, the same one moveGripPointsAt rebuilds to look up an index.
    return mleaderGripsList(*this, points, &kinds, false);
}

Tavo::ErrorStatus KtDbMLeaderImp::getGripPoints(KtArray<KtGePoint3d> &gripPoints, KtArray<int> &,
                                                KtArray<int> &) const
{
    assertReadEnabled();
    return mleaderGripsList(*this, gripPoints, nullptr, true);
}

// Grips are offered only as plain points through the other overload; the array passed here stays
// as it was.
Tavo::ErrorStatus KtDbMLeaderImp::getGripPoints(KtDbGripDataPtrArray &, double, int,
                                                const KtGeVector3d &, int) const
{
    return Tavo::eNotImplementedYet;
}

// ---- moving grips -----------------------------------------------------------------------------

Tavo::ErrorStatus KtDbMLeaderImp::moveGripPointsAt(const KtArray<int> &indices,
                                                   const KtGeVector3d &offset)
{
    // Rejected before write access is requested, so a drag that goes nowhere does not mark the
    // entity as changed.
    if (indices.isEmpty() || offset.isZeroLength())
        return Tavo::eInvalidInput;
    const Tavo::ErrorStatus written = assertWriteEnabled(true, true);
    if (written != Tavo::eOk)
        return written;
    KtArray<KtGePoint3d> points;
    KtArray<int> kinds;
    const Tavo::ErrorStatus es = mleaderGripsList(*this, points, &kinds, false);
    if (es != Tavo::eOk)
        return es;
    // Several grips at once move the whole multileader rigidly, whichever grips they are. Only the
    // number of entries counts: {2, 2} takes this path too, and the indices are not checked
    // against the list.
    if (indices.length() > 1)
        return transformBy(KtGeMatrix3d::translation(offset));
    const int i = indices[0];
    // An index only means something against the list just built; others move nothing.
    if (i < 0 || i >= points.length())
        return Tavo::eInvalidIndex;
    return moveGripPointsAtNew(kinds[i], points[i], offset);
}

Tavo::ErrorStatus KtDbMLeaderImp::moveGripPointsAt(const KtDbVoidPtrArray &, const KtGeVector3d &,
                                                   int)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbMLeaderImp::moveGripPointsAt(int kind, const KtGePoint3d &gripPoint,
                                                   const KtGeVector3d &offset)
{
    return moveGripPointsAtNew(kind, gripPoint, offset);
}

// The grip is identified by its kind and its position before the drag. Modes 0 and 1 search for a
// vertex at gripPoint, so a stale position finds nothing and the call still returns eOk. Write
// access is requested in the overload taking indices, not here.
Tavo::ErrorStatus KtDbMLeaderImp::moveGripPointsAtNew(int kind, const KtGePoint3d &gripPoint,
                                                      const KtGeVector3d &offset)
{
    KtDbMLeaderObjectContextData *context = currentContextData();
    if (!context)
        return Tavo::eNullPtr;
    const MLeaderGripsMove move = mleaderGripsMoveOf(kind);
    // Whether a mode found its root or vertex does not change the answer.
    switch (move.mode) {
    case 0:
        (void)pvMoveGripMode0(context, move.side, gripPoint, offset);
        break;
    case 1:
        (void)pvMoveGripMode1(context, move.side, gripPoint, offset);
        break;
    case 2:
        (void)pvMoveGripMode2(context, move.side, gripPoint, offset);
        break;
    case 3:
        (void)pvMoveGripMode3(context, move.side, gripPoint, offset);
        break;
    case 4:
        (void)pvMoveGripMode4(context, gripPoint, offset);
        break;
    default:
        break;
    }
    return Tavo::eOk;
}

bool KtDbMLeaderImp::pvMoveGripMode0(KtDbMLeaderObjectContextData *context, int side,
                                     const KtGePoint3d &gripPoint, const KtGeVector3d &offset)
{
    const KtGeVector3d xAxis = KtDbMLeaderImp::planeXAxis(context);
    KtArray<ML_LeaderRoot *> &roots = *context->LeaderRootPtr();
    for (int r = 0; r < roots.length(); ++r) {
        ML_LeaderRoot *root = roots[r];
        if (!root || !mleaderGripsOnSide(root, side, xAxis))
            continue;
        for (int l = 0; l < root->leaderLines.length(); ++l) {
            ML_Leader *line = root->leaderLines[l];
            if (!line)
                continue;
            for (int v = 0; v < line->points.length(); ++v) {
                // The comparison uses the geometric tolerance and the first match ends the search.
                // Where two vertices on this side coincide, just the one met first in root and
                // line order moves.
                if (line->points[v].isEqualTo(gripPoint)) {
                    line->points[v] += offset;
                    context->setModified(true);
                    return true;
                }
            }
        }
    }
    return false;
}

// Moves the last vertex while it stays on its side of the content. Once it passes the centre, the
// line is taken off its root and rebuilt on a root on the other side, which is created when none
// exists. The result is false when no vertex matches or the style cannot be opened, and the line
// is then unchanged.
bool KtDbMLeaderImp::pvMoveGripMode1(KtDbMLeaderObjectContextData *context, int side,
                                     const KtGePoint3d &gripPoint, const KtGeVector3d &offset)
{
    const KtGeVector3d xAxis = KtDbMLeaderImp::planeXAxis(context);
    const KtGeVector3d yAxis = context->getAxis();
    ML_LeaderRoot *root = nullptr;
    ML_Leader *line = nullptr;
    KtArray<ML_LeaderRoot *> &roots = *context->LeaderRootPtr();
    // The inner break leaves only the loop over lines; the test on line in this condition ends the
    // outer loop as well.
    for (int r = 0; r < roots.length() && !line; ++r) {
        if (!roots[r] || !mleaderGripsOnSide(roots[r], side, xAxis))
            continue;
        for (int l = 0; l < roots[r]->leaderLines.length(); ++l) {
            ML_Leader *candidate = roots[r]->leaderLines[l];
            if (candidate && !candidate->points.isEmpty()
                && candidate->points.last().isEqualTo(gripPoint)) {
                root = roots[r];
                line = candidate;
                break;
            }
        }
    }
    if (!line)
        return false;

    // Everything needed from the line and its root is copied by value up to the removal below,
    // since neither pointer may be used after it.
    const KtGePoint3d moved = line->points.last() + offset;
    const KtGePoint3d landing = root->lastLeaderPoint;
    // Stays at zero if the length cannot be read.
    double dogleg = 0.0;
    (void)doglegLength(root->leaderIndex, dogleg);
    const KtGePoint3d centre =
            mleaderGripsContentCentre(*this, context, side, landing, dogleg, root->baseVector);
    // The vertex keeps its side while it lies behind the centre as seen along the base vector.
    // With the centre at (10,0) and base vector (1,0), a vertex dragged to (4,0) gives -6 and
    // stays, while one dragged to (12,0) gives 2 and crosses. Exactly on the centre the product is
    // 0, which also crosses. Bottom and top compare along the context's own axis instead.
    const KtGeVector3d v = moved - centre;
    const bool staysOnSide =
            (side == GripsStyle::kDirectionBottom && v.dotProduct(yAxis) < 0.0)
            || (side == GripsStyle::kDirectionTop && v.dotProduct(yAxis) > 0.0)
            || ((side == GripsStyle::kDirectionLeft || side == GripsStyle::kDirectionRight)
                && v.dotProduct(root->baseVector) < 0.0);
    if (staysOnSide) {
        line->points.last() = moved;
        context->setModified(true);
        return true;
    }

    // The line crosses to the other side of the content. The style is opened before the line
    // is taken out, so that a style that cannot be read leaves the line where it was.
    MLeaderGripsStyleReader reader;
    if (ktdbOpenObjectAs(m_mleaderStyleId, reader.style, KtDb::kForRead) != Tavo::eOk
        || !reader.style)
        return false;
    const bool alwaysLeft = reader.style->textAlignAlwaysLeft();

    // A copy and not a reference, because the next step deletes the line that owns the array.
    const KtArray<KtGePoint3d> vertices = line->points;
    const int n = vertices.length();
    (void)removeLeaderLine(line->leaderLineIndex, true);
    line = nullptr;
    root = nullptr; // may be gone with its last line

    // The new line: V0 ... Vn-2 followed by the moved vertex, built from the back.
    auto fillLine = [&](int lineIndex) {
        (void)addFirstVertex(lineIndex, moved);
        // Each vertex is inserted at the front, so they have to go in backwards. For A, B, C with
        // C dragged to C', the inserts are C', B, A and the line reads A, B, C'. The old last
        // vertex is left out because moved replaces it.
        for (int k = n - 2; k >= 0; --k)
            (void)addFirstVertex(lineIndex, vertices[k]);
    };

    const bool horizontalSide =
            side == GripsStyle::kDirectionLeft || side == GripsStyle::kDirectionRight;
    // The first root found on the far side takes the line over and keeps its own landing and
    // dogleg; a new root is built only when this loop finds none.
    for (int r = 0; r < roots.length(); ++r) {
        ML_LeaderRoot *other = roots[r];
        if (!other || !mleaderGripsOnOppositeSide(other, side, xAxis))
            continue;
        if (!alwaysLeft) {
            const bool right = horizontalSide ? side == GripsStyle::kDirectionLeft
                                              : side == GripsStyle::kDirectionBottom;
            (void)context->setTextAlignmentType(right ? GripsStyle::kTextAlignRight
                                                      : GripsStyle::kTextAlignLeft);
        }
        const int otherIndex = other->leaderIndex;
        int lineIndex = -1;
        if (addLeaderLine(otherIndex, lineIndex) != Tavo::eOk)
            return true;
        if (hasContent() && m_contentType == GripsStyle::kContentMText)
            (void)UpdateTextAlignment(otherIndex);
        fillLine(lineIndex);
        return true;
    }

    // Counted after the removal and before a root is added. It is true only if the removed line
    // was the last on the last root, and only then may the text alignment below follow the new
    // side; remaining roots keep the present alignment.
    const bool noRootsLeft = context->numberMLeaders() == 0;
    // Read before setDoglegLength is called below, so that the flag can be put back at the end as
    // it was found.
    const bool doglegOverridden = isOverride(KtDbMLeader::kOverrideDoglegLength);
    // The new root faces the content from the far side: a line leaving the left side, where base
    // vectors run along the x axis, gets one running against it.
    const KtGeVector3d direction =
            (side == GripsStyle::kDirectionLeft || side == GripsStyle::kDirectionBottom) ? -xAxis
                                                                                         : xAxis;
    int leaderIndex = -1;
    int lineIndex = -1;
    if (m_contentType == GripsStyle::kContentNone) {
        if (addLeader(leaderIndex) != Tavo::eOk
            || addLeaderLine(leaderIndex, lineIndex) != Tavo::eOk)
            return true;
        // L0 goes in first: on a root without landing point it becomes the landing point,
        // which is then set where the new side wants it.
        (void)addFirstVertex(lineIndex, landing);
        fillLine(lineIndex);
        // For left and right the new landing lies one dogleg length beyond the centre, so the
        // dogleg ends where it did before. With the centre at (10,0) and dogleg 8, a line leaving
        // the left side gets its landing at (18,0) and direction (-1,0), which ends at (10,0)
        // again.
        if (ML_LeaderRoot *added = context->getLeaderRoot(leaderIndex))
            added->setLastLeaderPoint(side == GripsStyle::kDirectionLeft ? centre + dogleg * xAxis
                                                                         : centre - dogleg * xAxis);
        (void)setDoglegDirection(leaderIndex, direction);
        (void)setDoglegLength(leaderIndex, dogleg);
        if (noRootsLeft && horizontalSide && !alwaysLeft)
            (void)context->setTextAlignmentType(side == GripsStyle::kDirectionRight
                                                        ? GripsStyle::kTextAlignRight
                                                        : GripsStyle::kTextAlignLeft);
    } else {
        if (noRootsLeft && horizontalSide && !alwaysLeft)
            (void)context->setTextAlignmentType(side == GripsStyle::kDirectionLeft
                                                        ? GripsStyle::kTextAlignRight
                                                        : GripsStyle::kTextAlignLeft);
        if (addLeader(leaderIndex) != Tavo::eOk)
            return true;
        (void)setDoglegDirection(leaderIndex, direction);
        (void)setDoglegLength(leaderIndex, dogleg);
        if (addLeaderLine(leaderIndex, lineIndex) != Tavo::eOk)
            return true;
        if (hasContent() && m_contentType == GripsStyle::kContentMText)
            (void)UpdateTextAlignment(leaderIndex);
        // More than one root here means others remain besides the one just added.
        if (horizontalSide && context->numberMLeaders() > 1)
            (void)updateConnectionPoint(context, leaderIndex);
        fillLine(lineIndex);
    }
    // The dogleg length of the new root is the old one carried over, not a user's choice.
    const std::uint32_t doglegBit = 1u << KtDbMLeader::kOverrideDoglegLength;
    // Only this one bit is written; the other overrides pass through both branches unchanged.
    m_overrideFlags =
            doglegOverridden ? (m_overrideFlags | doglegBit) : (m_overrideFlags & ~doglegBit);
    return true;
}

bool KtDbMLeaderImp::pvMoveGripMode2(KtDbMLeaderObjectContextData *context, int side,
                                     const KtGePoint3d &, const KtGeVector3d &offset)
{
    ML_LeaderRoot *root = mleaderGripsDoglegRoot(context, side);
    if (!root)
        return false;
    // Only the part of the drag along the dogleg counts. The length loses p and the landing
    // advances by p, so the far end and the content stay put. With the landing at (0,0), length 8
    // and base vector (1,0), an offset of (3,5) gives p = 3, length 5 and landing (3,0), still
    // ending at (8,0). An offset of (10,0) is refused, while (8,0) is accepted and leaves length
    // 0.
    const double p = offset.dotProduct(mleaderGripsUnit(root->baseVector));
    // Past the dogleg end the landing would turn the dogleg round: that drag is refused.
    if (p > 0.0 && p - root->doglegLength > 0.0)
        return true;
    root->doglegLength -= p;
    root->lastLeaderPoint += p * root->baseVector;
    context->setModified(true);
    return true;
}

// Drags the dogleg end with the content attached to it. The landing of the dragged root stays
// where it is and its dogleg takes up the difference, whereas roots on the other side follow the
// content.
bool KtDbMLeaderImp::pvMoveGripMode3(KtDbMLeaderObjectContextData *context, int side,
                                     const KtGePoint3d &, const KtGeVector3d &offset)
{
    ML_LeaderRoot *root = mleaderGripsDoglegRoot(context, side);
    if (!root)
        return false;
    const KtGeVector3d base = root->baseVector;
    const double p = offset.dotProduct(mleaderGripsUnit(base));
    const double length = root->doglegLength + p;
    // Shortening stops at zero: with length 2, p = -2 is accepted and p = -3 changes nothing. True
    // is still returned, since the root was found.
    if (p < 0.0 && length < 0.0)
        return true;
    root->doglegLength = length;
    // The sideways part of the drag is dropped here as well: offset (3,5) on base vector (1,0)
    // shifts the content by (3,0).
    const KtGeVector3d shift = p * base;
    (void)context->setToleranceLocation(context->toleranceLocation() + shift);
    if (m_contentType == GripsStyle::kContentBlock) {
        if (KtDbBlockReference *content = context->blockRef()) {
            (void)content->setPosition(content->position() + shift);
            (void)context->setBlockRef(content);
        }
    } else if (m_contentType == GripsStyle::kContentMText) {
        if (KtDbMText *text = context->mtext()) {
            (void)text->setLocation(text->location() + shift);
            (void)context->setMtext(text);
        }
    }
    const KtGeVector3d xAxis = KtDbMLeaderImp::planeXAxis(context);
    KtArray<ML_LeaderRoot *> &roots = *context->LeaderRootPtr();
    for (int r = 0; r < roots.length(); ++r) {
        ML_LeaderRoot *other = roots[r];
        if (!other)
            continue;
        const double d = other->baseVector.dotProduct(xAxis);
        const bool otherSide = side == GripsStyle::kDirectionRight ? d > 0.0 : d <= 0.0;
        // A root facing the other way has the opposite base vector, so subtracting moves its
        // landing with the content. For p = 3 and a base vector of (-1,0) the landing moves by
        // (3,0), the same as the content, and its dogleg length is kept.
        if (otherSide)
            other->lastLeaderPoint -= p * other->baseVector;
    }
    context->setModified(true);
    // Has to come last, because crossing is judged from the content's new centre.
    mleaderGripsRefreshLastVertices(*this);
    return true;
}

bool KtDbMLeaderImp::pvMoveGripMode4(KtDbMLeaderObjectContextData *context, const KtGePoint3d &,
                                     const KtGeVector3d &offset)
{
    // Only content and landings move in this mode; the line vertices stay where they were drawn
    // and the last segments stretch to follow.
    if (m_contentType == GripsStyle::kContentBlock) {
        if (KtDbBlockReference *content = context->blockRef()) {
            (void)content->setPosition(content->position() + offset);
            (void)context->setBlockRef(content);
        }
    } else if (m_contentType == GripsStyle::kContentMText) {
        if (KtDbMText *text = context->mtext()) {
            (void)text->setLocation(text->location() + offset);
            (void)context->setMtext(text);
        }
    }
    (void)context->setToleranceLocation(context->toleranceLocation() + offset);
    KtArray<ML_LeaderRoot *> &roots = *context->LeaderRootPtr();
    for (int r = 0; r < roots.length(); ++r)
        if (roots[r])
            roots[r]->lastLeaderPoint += offset;
    context->setModified(true);
    // Content dragged over a leader makes that leader change sides here. With the centre at
    // (10,0), a last vertex at (4,0) and base vector (1,0), an offset of (-9,0) puts the centre at
    // (1,0); the vertex is now 3 past it and its line crosses.
    mleaderGripsRefreshLastVertices(*this);
    return true;
}

// ---- stretching -------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbMLeaderImp::getStretchPoints(KtArray<KtGePoint3d> &stretchPoints) const
{
    assertReadEnabled();
    KtDbMLeaderObjectContextData *context = currentContextData();
    if (!context)
        return Tavo::eNullPtr;
    // With no leader to stretch, the content position is the single stretch point. The block is
    // asked only if there is no text location, and if both fail nothing is added although the
    // result is still eOk.
    if (m_leaderLineType == GripsStyle::kLeaderInvisible || numLeaderLines() < 1) {
        KtGePoint3d point;
        if (getTextLocation(point) == Tavo::eOk || getBlockPosition(point) == Tavo::eOk)
            stretchPoints.append(point);
        return Tavo::eOk;
    }
    KtArray<ML_LeaderRoot *> &roots = *context->LeaderRootPtr();
    const bool verticalInForce = textAttachmentDirection(context) != GripsStyle::kAttachHorizontal;
    for (int r = 0; r < roots.length(); ++r) {
        context->setModified(true);
        const ML_LeaderRoot *root = roots[r];
        if (!root)
            continue;
        KtGePoint3d landing;
        if (root->getLastLeaderPoint(landing) == Tavo::eOk) {
            const KtGeVector3d dogleg = root->doglegLength * root->baseVector;
            if (!m_enableDogleg || m_leaderLineType == GripsStyle::kLeaderSpline) {
                stretchPoints.append(landing + dogleg);
            } else if (m_contentType == GripsStyle::kContentBlock
                       || m_contentType == GripsStyle::kContentTolerance || !verticalInForce) {
                // The order is middle, landing, end, unlike the grip list, which starts with the
                // landing. For a landing at (10,5), length 8 and base vector (1,0) the points are
                // (14,5), (10,5) and (18,5). Stretch indices therefore cannot be used as grip
                // indices.
                stretchPoints.append(landing + dogleg / 2.0);
                stretchPoints.append(landing);
                stretchPoints.append(landing + dogleg);
            } else {
                stretchPoints.append(landing + dogleg);
            }
        }
        // Vertices follow the dogleg points of their root, again the reverse of the grip list.
        for (int l = 0; l < root->leaderLines.length(); ++l)
            if (const ML_Leader *line = root->leaderLines[l])
                stretchPoints.append(line->points);
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMLeaderImp::moveStretchPointsAt(const KtArray<int> &indices,
                                                      const KtGeVector3d &offset)
{
    // The base class interprets the indices; this override adds no side or dogleg handling of its
    // own.
    return KtDbEntityImp::moveStretchPointsAt(indices, offset);
}
