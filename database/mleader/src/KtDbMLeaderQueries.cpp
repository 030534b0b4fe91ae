// Geometry queries of a multileader: subentities, snaps, intersections, explode, extents, LIST
// and its reactions to erasing and to its style.

#include "KtDbAttribute.h"
#include "KtDbAttributeDefinition.h"
#include "KtDbBlockReference.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbExtents.h"
#include "KtDbField.h"
#include "KtDbFullSubentPath.h"
#include "KtDbLine.h"
#include "KtDbListOutput.h"
#include "KtDbMLeaderImp.h"
#include "KtDbMLeaderObjectContextDataImp.h"
#include "KtDbMText.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbPolyline.h"
#include "KtDbSolid.h"
#include "KtDbSpline.h"
#include "KtDbSystemInternals.h"
#include "KtDmUtil.h"
#include "KtGeMatrix3d.h"
#include "KtGePoint2d.h"
#include "TavoMemory.h"

#include <cmath>
#include <cstdio>
#include <memory>

namespace {

// The selection markers of the pieces.
constexpr std::intptr_t kQueriesArrowMarker = 1;
constexpr std::intptr_t kQueriesLineMarker = 5001;
constexpr std::intptr_t kQueriesLastLineMarker = 10000;
// Doglegs are numbered in the same way by leader index, so the dogleg of leader 0 has 10001. The
// ranges must not overlap, since the marker alone tells a line from a dogleg.
constexpr std::intptr_t kQueriesDoglegMarker = 10001;
constexpr std::intptr_t kQueriesLastDoglegMarker = 15000;
constexpr std::intptr_t kQueriesMTextMarker = 15001;
// Stands for the text frame together with the lines along the sides of the text.
constexpr std::intptr_t kQueriesTextLinesMarker = 15002;
constexpr std::intptr_t kQueriesBlockMarker = 15004;
// The subentity type of every piece a pick reports.
constexpr std::uint32_t kQueriesSubentType = 5;
// The sides of the text whose lines are looked at, in the order the pieces come.
constexpr KtDbMLeaderStyle::LeaderDirectionType kQueriesSides[] = {
        KtDbMLeaderStyle::kDirectionLeft, KtDbMLeaderStyle::kDirectionRight,
        KtDbMLeaderStyle::kDirectionBottom, KtDbMLeaderStyle::kDirectionTop};
// Lengths and scales below this count as zero, which guards divisions and tangents.
constexpr double kQueriesZero = 1e-10;

// Gets from the public context object to its implementation, whose fields the queries read
// directly. The const is cast away so that const queries and removeLeaderLine can share it, so a
// caller in a const method must take care not to write. Null gives null, and the callers test for
// that.
KtDbMLeaderObjectContextDataImp *queriesContextImp(const KtDbMLeaderObjectContextData *context)
{
    return context ? static_cast<KtDbMLeaderObjectContextDataImp *>(
                   const_cast<KtDbImpObject *>(KtDbSystemInternals::getImpObject(context)))
                   : nullptr;
}

// The end of the landing of root: its landing point moved along the dogleg.
KtGePoint3d queriesLandingEnd(const ML_LeaderRoot &root)
{
    return root.lastLeaderPoint + root.doglegLength * root.baseVector;
}

// The entities, deleted when it goes.
struct QueriesOwned
{
    ~QueriesOwned()
    {
        for (KtRxObject *object : objects)
            delete object;
    }

    KtArray<KtRxObject *> objects;
};

// Puts a copy of field on target under "TEXT"; a copy target does not take goes.
void queriesCopyFieldOnto(const KtDbField *field, KtDbObject *target)
{
    auto *copy = new KtDbField;
    KtDbObjectId id;
    // The second call runs only if the copy succeeded. When both succeed the target has taken the
    // copy, so it must not be deleted here; in either failure nobody else holds it.
    if (ktdbCopyField(field, copy) != Tavo::eOk || target->setField(L"TEXT", copy, id) != Tavo::eOk)
        delete copy;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Subentities.

Tavo::ErrorStatus KtDbMLeaderImp::getSubentPathsAtGsMarker(std::uint32_t type, std::intptr_t gsMark,
                                                           const KtGePoint3d &,
                                                           const KtGeMatrix3d &, int &numPaths,
                                                           KtDbFullSubentPath *&subentPaths, int,
                                                           KtDbObjectId *) const
{
    // A positive marker becomes the subentity index unchanged, so getGsMarkersAtSubentPath can
    // turn a path back into its marker without a table. Whether the piece really exists is not
    // tested.
    if (type != kQueriesSubentType || gsMark <= 0)
        return Tavo::eNotImplementedYet;
    numPaths = 1;
    // Allocated as an array of one and handed over to the caller, who has to release it with
    // delete[].
    subentPaths = new KtDbFullSubentPath[1];
    subentPaths[0] = KtDbFullSubentPath(objectId(), kQueriesSubentType, gsMark);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMLeaderImp::getGsMarkersAtSubentPath(const KtDbFullSubentPath &path,
                                                           KtArray<std::intptr_t> &gsMarkers) const
{
    const KtDbSubentId &subent = path.subentId();
    if (subent.type() != kQueriesSubentType || subent.index() <= 0)
        return Tavo::eNotApplicable;
    // Appends to the caller's array without clearing it, so markers of several paths can be
    // collected.
    gsMarkers.append(static_cast<std::intptr_t>(subent.index()));
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMLeaderImp::getGripPointsAtSubentPath(const KtDbFullSubentPath &,
                                                            KtDbGripDataPtrArray &, double, int,
                                                            const KtGeVector3d &, int) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbMLeaderImp::moveGripPointsAtSubentPaths(const KtArray<KtDbFullSubentPath> &,
                                                              const KtDbVoidPtrArray &,
                                                              const KtGeVector3d &, int)
{
    return Tavo::eNotImplementedYet;
}

KtDbEntity *KtDbMLeaderImp::subentPtr(const KtDbFullSubentPath &) const
{
    return nullptr;
}

// Takes leader lines out by their markers and returns eOk even if no path matched. The results of
// the single removals are not passed on.
Tavo::ErrorStatus KtDbMLeaderImp::deleteSubentPaths(const KtArray<KtDbFullSubentPath> &paths)
{
    (void)assertWriteEnabled(true, true);
    const KtDbObjectId self = objectId();
    for (const KtDbFullSubentPath &path : paths) {
        // The path has to begin with this multileader; an empty one or one that starts at another
        // object is passed over.
        const KtDbObjectIdArray &ids = path.objectIds();
        if (ids.isEmpty() || ids[0] != self)
            continue;
        const std::int64_t index = path.subentId().index() - kQueriesLineMarker;
        if (index >= 0 && index <= kMaxIndex)
            (void)removeLeaderLine(static_cast<int>(index), true);
    }
    return Tavo::eOk;
}

// Removes one leader line and, if asked, its root once that is empty. An index without a line is
// no error and gives eOk; only one above kMaxIndex is rejected. Pointers to the line or its root
// held by a caller may dangle afterwards.
Tavo::ErrorStatus KtDbMLeaderImp::removeLeaderLine(int leaderLineIndex, bool removeEmptyRoot)
{
    if (leaderLineIndex > kMaxIndex)
        return Tavo::eInvalidIndex;
    (void)removeLeaderLineRefAssoc(leaderLineIndex);
    KtDbMLeaderObjectContextData *contextData = currentContextData();
    KtDbMLeaderObjectContextDataImp *context = queriesContextImp(contextData);
    ML_Leader *line = context ? context->getLeaderLineByLeaderLineIndex(leaderLineIndex) : nullptr;
    if (!line || !line->root)
        return Tavo::eOk;
    ML_LeaderRoot *root = line->root;
    // The root holds raw pointers, so the line has to leave the array before it is deleted, or
    // later loops would follow a dangling pointer.
    for (int i = 0; i < root->leaderLines.length(); ++i) {
        if (root->leaderLines[i] == line) {
            root->leaderLines.removeAt(i);
            break;
        }
    }
    if (removeEmptyRoot && root->leaderLines.isEmpty()) {
        // The side is worked out from the root and therefore has to be read before the root is
        // deleted. It is needed afterwards to restore the attachment, which is done for the left
        // and right sides.
        const KtDbMLeaderStyle::LeaderDirectionType side = baseVectorAxisDirectionReleation(root);
        // The same rule as for the line: the root leaves the context's list first and is deleted
        // afterwards.
        for (int i = 0; i < context->m_leaderRoots.length(); ++i) {
            if (context->m_leaderRoots[i] == root) {
                context->m_leaderRoots.removeAt(i);
                break;
            }
        }
        if (contextData)
            (void)contextData->assertWriteEnabled(false, true);
        delete root;
        // The side lost its last leader: its text attachment is that of the style again.
        if (side == KtDbMLeaderStyle::kDirectionRight)
            (void)setObjectContextTextAttachmentType(contextData, context->m_styleRightAttachment,
                                                     KtDbMLeaderStyle::kDirectionRight);
        else if (side == KtDbMLeaderStyle::kDirectionLeft)
            (void)setObjectContextTextAttachmentType(contextData, context->m_styleLeftAttachment,
                                                     KtDbMLeaderStyle::kDirectionLeft);
    }
    // The line was taken out of its root's array earlier, so this is where it is released. The
    // text angle is updated after this, when the lists no longer hold the removed objects.
    delete line;
    (void)setObjectContextTextAngleType(contextData);
    return Tavo::eOk;
}

// ---------------------------------------------------------------------------------------------
// Snaps and intersections.

Tavo::ErrorStatus KtDbMLeaderImp::getOsnapPoints(KtDb::OsnapMode osnapMode,
                                                 std::intptr_t gsSelectionMark, const KtGePoint3d &,
                                                 const KtGePoint3d &, const KtGeMatrix3d &,
                                                 KtArray<KtGePoint3d> &snapPoints,
                                                 KtArray<int> &) const
{
    const KtDbMLeaderObjectContextDataImp *context = queriesContextImp(currentContextData());
    if (!context)
        return Tavo::eNullPtr;
    // The mode is compared by number: 7 offers the text location, 4 the corners of the text box
    // and 1 the leader points. Any other mode adds nothing and is still eOk.
    const int mode = static_cast<int>(osnapMode);
    const KtDbMText *text = context->m_mtext;
    if (mode == 7) {
        // The two text modes answer only if the text itself was picked, whereas mode 1 further
        // down does not look at the marker.
        if (gsSelectionMark == kQueriesMTextMarker && text)
            snapPoints.append(text->location());
        return Tavo::eOk;
    }
    if (mode == 4) {
        if (gsSelectionMark != kQueriesMTextMarker || !text)
            return Tavo::eOk;
        KtArray<KtGePoint3d> box;
        text->getBoundingPoints(box);
        const KtGePoint3d location = text->location();
        // One point at most is left out. If the box is degenerate and a second corner also falls
        // on the location, that one is still offered.
        bool skipped = false;
        for (const KtGePoint3d &point : box) {
            // The corner at the location is the insertion snap's.
            if (!skipped && point.isEqualTo(location)) {
                skipped = true;
                continue;
            }
            snapPoints.append(point);
        }
        return Tavo::eOk;
    }
    if (mode != 1)
        return Tavo::eOk;
    const bool dogleg = isDoglegEnabled();
    for (const ML_LeaderRoot *root : context->m_leaderRoots) {
        if (!root)
            continue;
        for (const ML_Leader *line : root->leaderLines) {
            if (!line)
                continue;
            for (const KtGePoint3d &point : line->points)
                snapPoints.append(point);
        }
        if (!root->hasLastLeaderPoint)
            continue;
        // With a dogleg both of its ends are visible corners. Without one, genTmpSpline draws a
        // straight line directly to the landing end, so the landing point is not a corner and is
        // left out.
        if (dogleg)
            snapPoints.append(root->lastLeaderPoint);
        snapPoints.append(queriesLandingEnd(*root));
    }
    return Tavo::eOk;
}

namespace {

// other met by piece, which is deleted; a null piece meets nothing.
void queriesIntersect(KtDbEntity *piece, const KtDbEntity *other, KtDb::Intersect intType,
                      const KtGePlane *projPlane, KtArray<KtGePoint3d> &points,
                      std::intptr_t otherGsMarker)
{
    if (!piece)
        return;
    if (projPlane)
        (void)piece->intersectWith(other, intType, *projPlane, points, 0, otherGsMarker);
    else
        (void)piece->intersectWith(other, intType, points, 0, otherGsMarker);
    // Deleting here lets callers pass the result of a genTmp method straight in and keep no
    // pointer to it.
    delete piece;
}

} // namespace

Tavo::ErrorStatus KtDbMLeaderImp::intersectWith(const KtDbEntity *other, KtDb::Intersect intType,
                                                const KtGePlane *projPlane,
                                                KtArray<KtGePoint3d> &points,
                                                std::intptr_t thisGsMarker,
                                                std::intptr_t otherGsMarker) const
{
    if (!other)
        return Tavo::eNullEntityPointer;
    if (!KtDbMLeader::cast(facade()))
        return Tavo::eNullPtr;
    KtDbMLeaderObjectContextData *contextData = getMleaderContextData();
    const KtDbMLeaderObjectContextDataImp *context = queriesContextImp(contextData);
    if (!context)
        return Tavo::eNullPtr;
    // Marker 0 tests the whole multileader, any other just the piece it names. The status of each
    // single test is dropped, so eOk says that the pieces were tried and not that points were
    // found.
    const std::intptr_t m = thisGsMarker;
    const bool mtextContent = m_contentType == KtDbMLeaderStyle::kContentMText;

    if (context->m_blockRef && (m == 0 || m == kQueriesBlockMarker))
        (void)calIntersectWith(context->m_blockRef, other, intType, projPlane, points,
                               otherGsMarker);
    if (mtextContent && context->m_mtext && (m == 0 || m == kQueriesMTextMarker)) {
        if (projPlane)
            (void)context->m_mtext->intersectWith(other, intType, *projPlane, points, 0,
                                                  otherGsMarker);
        else
            (void)context->m_mtext->intersectWith(other, intType, points, 0, otherGsMarker);
    }
    // Covers the frame around the text and the lines along its sides. The generators return null
    // for those that are not drawn, and queriesIntersect passes over a null piece.
    if ((m == 0 || m == kQueriesTextLinesMarker) && !(mtextContent && m == kQueriesMTextMarker)) {
        queriesIntersect(genTmpPolylineFromMText(contextData), other, intType, projPlane, points,
                         otherGsMarker);
        for (KtDbMLeaderStyle::LeaderDirectionType side : kQueriesSides) {
            // explode asks the same question before it makes these lines, so both work with the
            // same set of sides.
            if (getMLeaderLineInfoByLeaderLineIndex(contextData, side))
                queriesIntersect(genTmpPolylineFromMTextContent(contextData, side), other, intType,
                                 projPlane, points, otherGsMarker);
        }
    }
    // Invisible leaders have no lines or doglegs to meet. The block and text were tested above and
    // keep their points.
    if (m_leaderLineType == KtDbMLeaderStyle::kLeaderInvisible)
        return Tavo::eOk;
    if (m >= kQueriesLineMarker && m <= kQueriesLastLineMarker) {
        queriesIntersect(genTmpSpline(static_cast<int>(m - kQueriesLineMarker), contextData), other,
                         intType, projPlane, points, otherGsMarker);
        return Tavo::eOk;
    }
    if (m >= kQueriesDoglegMarker && m <= kQueriesLastDoglegMarker) {
        queriesIntersect(genTmpLeaderLine(static_cast<int>(m - kQueriesDoglegMarker), contextData),
                         other, intType, projPlane, points, otherGsMarker);
        return Tavo::eOk;
    }
    // The remaining non-zero markers name content, which has been dealt with above. From here on
    // the marker is 0 and the leaders are tested in full.
    if (m != 0)
        return Tavo::eOk;
    for (const ML_LeaderRoot *root : context->m_leaderRoots) {
        if (!root)
            continue;
        queriesIntersect(genTmpLeaderLine(root->leaderIndex, contextData), other, intType,
                         projPlane, points, otherGsMarker);
        for (const ML_Leader *line : root->leaderLines) {
            if (line)
                queriesIntersect(genTmpSpline(line->leaderLineIndex, contextData), other, intType,
                                 projPlane, points, otherGsMarker);
        }
    }
    return Tavo::eOk;
}

// Intersects a block reference by walking its definition: each entity is cloned, placed with the
// reference's transform, tested and deleted. Working on clones leaves the definition as it is, so
// opening it for read is enough. Entities that cannot be opened or cloned are skipped without an
// error.
Tavo::ErrorStatus KtDbMLeaderImp::calIntersectWith(const KtDbBlockReference *reference,
                                                   const KtDbEntity *other, KtDb::Intersect intType,
                                                   const KtGePlane *projPlane,
                                                   KtArray<KtGePoint3d> &points,
                                                   std::intptr_t otherGsMarker) const
{
    if (!reference)
        return Tavo::eNullPtr;
    KtDbBlockTableRecord *block = nullptr;
    if (ktdbOpenObjectAs(reference->blockTableRecord(), block, KtDb::kForRead) != Tavo::eOk
        || !block)
        return Tavo::eInvalidContext;
    KtDbBlockTableRecordIterator *it = nullptr;
    // This exit has to close the block as well, since it is already open by now.
    if (block->newIterator(it, true, true) != Tavo::eOk || !it) {
        (void)block->close();
        return Tavo::eInvalidContext;
    }
    const KtGeMatrix3d transform = reference->blockTransform();
    for (; !it->done(); it->step(true, true)) {
        KtDbEntity *entity = nullptr;
        if (it->getEntity(entity, KtDb::kForRead) != Tavo::eOk || !entity)
            continue;
        // The original is closed right after cloning and before the null test, so a failed clone
        // does not leave it open.
        KtDbEntity *copy = KtDbEntity::cast(entity->clone());
        (void)entity->close();
        if (!copy)
            continue;
        (void)copy->transformBy(transform);
        // The clone has already been moved by the outer transform, so its own transform includes
        // both placements: a nested block at x 2 inside one placed at x 10 sits at 12. Recursing
        // therefore works at any depth without passing a matrix along.
        if (const auto *nested = KtDbBlockReference::cast(copy))
            (void)calIntersectWith(nested, other, intType, projPlane, points, otherGsMarker);
        else if (projPlane)
            (void)copy->intersectWith(other, intType, *projPlane, points, 0, otherGsMarker);
        else
            (void)copy->intersectWith(other, intType, points, 0, otherGsMarker);
        delete copy;
    }
    // The iterator walks the open block, so it is deleted before the block is closed.
    delete it;
    (void)block->close();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMLeaderImp::intersectWithBlockReference(const KtDbBlockReference *reference,
                                                              const KtDbEntity *other,
                                                              KtDb::Intersect intType,
                                                              KtArray<KtGePoint3d> &points,
                                                              std::intptr_t otherGsMarker) const
{
    return calIntersectWith(reference, other, intType, nullptr, points, otherGsMarker);
}

// ---------------------------------------------------------------------------------------------
// Pieces as entities.

KtDbPolyline *KtDbMLeaderImp::genPolylineFromPts(const KtArray<KtGePoint3d> &points) const
{
    if (points.isEmpty() || !KtDbMLeader::cast(facade()))
        return nullptr;
    const KtDbMLeaderObjectContextDataImp *context = mleaderContextImp();
    if (!context)
        return nullptr;
    // Sets just colour and line weight, unlike genPolylineFromPtsWithLineType, which also takes
    // the multileader's general properties and line type. explode adds the line type to the text
    // frame itself for that reason. The caller owns the result.
    KtDbPolyline *polyline = queriesPolylineInPlane(points, context->m_plane.normal());
    (void)polyline->setColor(m_leaderLineColor);
    (void)polyline->setLineWeight(m_leaderLineWeight);
    return polyline;
}

KtDbPolyline *
KtDbMLeaderImp::genPolylineFromPtsWithLineType(const KtArray<KtGePoint3d> &points,
                                               KtDbMLeaderObjectContextData *contextData) const
{
    const KtDbMLeaderObjectContextDataImp *context = queriesContextImp(contextData);
    if (!context || points.isEmpty())
        return nullptr;
    KtDbPolyline *polyline = queriesPolylineInPlane(points, context->m_plane.normal());
    queriesTakeLeaderLineLook(polyline);
    return polyline;
}

// A polyline stores 2D vertices plus one elevation and a normal, so the world points are first
// turned into the coordinate system of that normal. The caller owns the new polyline and has to
// pass at least one point to get a usable one.
KtDbPolyline *KtDbMLeaderImp::queriesPolylineInPlane(const KtArray<KtGePoint3d> &points,
                                                     const KtGeVector3d &normal)
{
    const KtGeMatrix3d toPlane = KtGeMatrix3d::worldToPlane(normal);
    auto *polyline = new KtDbPolyline;
    for (int i = 0; i < points.length(); ++i) {
        const KtGePoint3d inPlane = toPlane * points[i];
        // The first point sets the height for the whole polyline and the heights of the others are
        // dropped. With the normal along Z, (0,0,5) and (1,0,7) give an elevation of 5, and the
        // second vertex lies at (1,0,5).
        if (i == 0)
            polyline->setElevation(inPlane.z);
        (void)polyline->addVertexAt(static_cast<unsigned int>(i),
                                    KtGePoint2d(inPlane.x, inPlane.y));
    }
    (void)polyline->setNormal(normal);
    return polyline;
}

// The order matters: setPropertiesFrom copies the multileader's own colour, line type and weight,
// and the calls after it put the leader line's values in their place. The other way round they
// would be lost.
void KtDbMLeaderImp::queriesTakeLeaderLineLook(KtDbEntity *entity) const
{
    (void)entity->setPropertiesFrom(static_cast<const KtDbEntity *>(facade()));
    (void)entity->setColor(getRealColor(m_leaderLineColor));
    (void)entity->setLinetype(m_leaderLineTypeId);
    (void)entity->setLineWeight(m_leaderLineWeight);
}

// Builds one leader line as it is drawn, without arrowhead: a polyline for straight leaders, a
// spline for spline leaders and null for other types. Null also comes back for an unknown index or
// a line without vertices. The caller owns the result.
KtDbEntity *KtDbMLeaderImp::genTmpSpline(int leaderLineIndex,
                                         KtDbMLeaderObjectContextData *contextData) const
{
    const KtDbMLeaderObjectContextDataImp *context = queriesContextImp(contextData);
    const ML_Leader *line =
            context ? context->getLeaderLineByLeaderLineIndex(leaderLineIndex) : nullptr;
    if (!line || line->points.isEmpty())
        return nullptr;
    KtGePoint3d start = line->points[0];
    // The line starts behind its own arrowhead, as it is drawn.
    const KtDbObjectId arrowId = arrowSymbolId(line->leaderLineIndex);
    // With an arrow block the start moves back by the head size along the line's vector: from
    // (0,0) with size 2 and vector (-1,0) it moves to (2,0). For an arrow of zero length, or if no
    // vector can be had, the line starts at its first vertex.
    if (!arrowId.isNull() && arrowId.isValid()) {
        KtGeVector3d vector;
        if (getLastPointVector(contextData, line, vector) == Tavo::eOk
            && !KtDmUtil::isZeroLengthArrow(KtDmUtil::globalArrowName(arrowId).kwszPtr()))
            start -= context->m_arrowHeadSize * vector;
    } else {
        // Without an arrow block the head is a computed triangle, and the fourth point that comes
        // with it is where the line starts.
        KtArray<KtGePoint3d> arrow;
        if (getArrowPoints(line, arrow, contextData) == Tavo::eOk && arrow.length() >= 4)
            start = arrow[3];
    }
    const ML_LeaderRoot *root = line->root;
    if (!root)
        return nullptr;
    // A copy, so that moving the start and adding the end do not change the stored vertices.
    KtArray<KtGePoint3d> points = line->points;
    points[0] = start;
    if (m_leaderLineType == KtDbMLeaderStyle::kLeaderStraight) {
        // With a dogleg the line stops at the landing point, because genTmpLeaderLine draws the
        // rest as a piece of its own. Without one the line has to cover the whole way to the
        // landing end.
        points.append(isDoglegEnabled() ? root->lastLeaderPoint : queriesLandingEnd(*root));
        return genPolylineFromPtsWithLineType(points, contextData);
    }
    if (m_leaderLineType != KtDbMLeaderStyle::kLeaderSpline)
        return nullptr;
    // A spline runs to the landing end whether or not the dogleg is enabled, since
    // genTmpLeaderLine makes no separate piece for spline leaders.
    points.append(queriesLandingEnd(*root));
    const KtGeVector3d startTangent = points[1] - points[0];
    // The spline has to arrive in the direction of the dogleg. A dogleg of length 0 gives no end
    // direction, so the test below returns null, as it does when the first two points coincide.
    const KtGeVector3d endTangent = root->doglegLength * root->baseVector;
    if (startTangent.length() <= kQueriesZero || endTangent.length() <= kQueriesZero)
        return nullptr;
    auto *spline = new KtDbSpline(points, startTangent, endTangent, 3, 0.0);
    queriesTakeLeaderLineLook(spline);
    return spline;
}

// Makes the dogleg as a line from the landing point to the landing end. It is null when doglegs
// are off, when the root is unknown or has no landing point, and for spline leaders, whose curve
// already covers this stretch. The caller owns the line.
KtDbLine *KtDbMLeaderImp::genTmpLeaderLine(int leaderIndex,
                                           KtDbMLeaderObjectContextData *contextData) const
{
    const KtDbMLeaderObjectContextDataImp *context = queriesContextImp(contextData);
    if (!m_enableDogleg || !context || m_leaderLineType == KtDbMLeaderStyle::kLeaderSpline)
        return nullptr;
    const ML_LeaderRoot *root = context->getLeaderRoot(leaderIndex);
    if (!root || !root->hasLastLeaderPoint)
        return nullptr;
    auto *line = new KtDbLine(root->lastLeaderPoint, queriesLandingEnd(*root));
    queriesTakeLeaderLineLook(line);
    (void)line->setNormal(context->m_plane.normal());
    return line;
}

// Makes the arrowhead as a block reference if an arrow block is set, and otherwise as a filled
// triangle. The caller owns the result, which is null if the head cannot be computed.
KtDbEntity *KtDbMLeaderImp::getArrowSymbolEntity(int leaderLineIndex,
                                                 KtDbMLeaderObjectContextData *contextData) const
{
    const KtDbMLeaderObjectContextDataImp *context = queriesContextImp(contextData);
    const ML_Leader *line =
            context ? context->getLeaderLineByLeaderLineIndex(leaderLineIndex) : nullptr;
    if (!line)
        return nullptr;
    if (!m_arrowSymbolId.isNull()) {
        KtGeVector3d vector;
        if (line->points.isEmpty() || getLastPointVector(contextData, line, vector) != Tavo::eOk)
            return nullptr;
        // A factor of zero would collapse the block to a point, so when the overall scale times
        // the arrow size is practically zero the block is inserted at scale 1.
        const double scale =
                std::fabs(context->m_scaleOverAll * m_arrowSize) < kQueriesZero ? 1.0 : m_arrowSize;
        KtDbBlockReference *reference = recomputeBlockReference(
                m_arrowSymbolId, line->points[0], KtGeScale3d(scale, scale, scale),
                calcEcsDirNormalReleateVal(vector), static_cast<const KtDbEntity *>(facade()));
        if (reference)
            (void)reference->setColor(m_leaderLineColor, true);
        return reference;
    }
    KtArray<KtGePoint3d> arrow;
    if (getArrowPoints(line, arrow, contextData) != Tavo::eOk || arrow.length() != 4)
        return nullptr;
    // Three of the four points form the triangle. The fourth belongs to the leader line, which
    // genTmpSpline starts there.
    auto *solid = new KtDbSolid(arrow[0], arrow[1], arrow[2]);
    (void)solid->setPropertiesFrom(static_cast<const KtDbEntity *>(facade()));
    (void)solid->setColor(getRealColor(m_leaderLineColor));
    (void)solid->setNormal(context->m_plane.normal());
    return solid;
}

// The frame counts as part of the leader lines: it is left out when they are invisible, even if
// the frame itself is enabled.
KtDbPolyline *
KtDbMLeaderImp::genTmpPolylineFromMText(KtDbMLeaderObjectContextData *contextData) const
{
    if (m_leaderLineType == KtDbMLeaderStyle::kLeaderInvisible || !m_enableFrameText)
        return nullptr;
    KtArray<KtGePoint3d> frame;
    if (calcMTextFramePts(frame, contextData) != Tavo::eOk)
        return nullptr;
    return genPolylineFromPts(frame);
}

// Makes the line along one side of the text. It exists for some attachment types only: 5, 6 and 8
// on the left and right, 10 at the top and bottom. For other values, invisible leaders or a
// missing context the result is null.
KtDbPolyline *
KtDbMLeaderImp::genTmpPolylineFromMTextContent(KtDbMLeaderObjectContextData *contextData,
                                               KtDbMLeaderStyle::LeaderDirectionType side) const
{
    const KtDbMLeaderObjectContextDataImp *context = queriesContextImp(contextData);
    if (m_leaderLineType == KtDbMLeaderStyle::kLeaderInvisible || !context)
        return nullptr;
    int attachment = -1;
    bool lined = false;
    switch (side) {
    case KtDbMLeaderStyle::kDirectionLeft:
        attachment = context->m_styleLeftAttachment;
        lined = attachment == 5 || attachment == 6 || attachment == 8;
        break;
    case KtDbMLeaderStyle::kDirectionRight:
        attachment = context->m_styleRightAttachment;
        lined = attachment == 5 || attachment == 6 || attachment == 8;
        break;
    case KtDbMLeaderStyle::kDirectionTop:
        lined = context->m_styleTopAttachment == 10;
        break;
    case KtDbMLeaderStyle::kDirectionBottom:
        lined = context->m_styleBottomAttachment == 10;
        break;
    default:
        break;
    }
    if (!lined)
        return nullptr;
    KtArray<KtGePoint3d> ends;
    // A line needs exactly two ends; any other number of points is treated as no line.
    if (getPointsFromMTextContent(ends, contextData, side) != Tavo::eOk || ends.length() != 2)
        return nullptr;
    return genPolylineFromPtsWithLineType(ends, contextData);
}

// Returns a new text that looks as the multileader shows it, or null without text content. The
// caller owns it, and changing it does not affect the multileader.
KtDbMText *KtDbMLeaderImp::mtext() const
{
    const KtDbMLeaderObjectContextDataImp *context = queriesContextImp(currentContextData());
    if (!context || !context->m_mtext)
        return nullptr;
    KtDbMText *copy = KtDbMText::cast(context->m_mtext->clone());
    if (!copy)
        return nullptr;
    KtCmColor fill;
    if (context->m_mtext->getBackgroundFillColor(fill) == Tavo::eOk)
        (void)copy->setBackgroundFillColor(fill);
    // Paragraph alignment is written as a formatting code in front of the contents: with the value
    // 2, the contents "Note" become "\pxqc;Note". Values outside 1 to 4 add no code and leave the
    // contents untouched.
    const wchar_t *prefix = nullptr;
    switch (m_textAlignInIpe) {
    case 1:
        prefix = L"\\pxql;";
        break;
    case 2:
        prefix = L"\\pxqc;";
        break;
    case 3:
        prefix = L"\\pxqr;";
        break;
    case 4:
        prefix = L"\\pxqj;";
        break;
    default:
        break;
    }
    if (prefix) {
        // contents() hands out a buffer that has to be released here. The new string is built from
        // it first, and a null buffer counts as empty text.
        wchar_t *contents = copy->contents();
        const std::wstring aligned = std::wstring(prefix) + (contents ? contents : L"");
        void *buffer = contents;
        ktutDelBuffer(buffer);
        (void)copy->setContents(aligned.c_str());
    }
    // General properties come first and the text colour after them, since setPropertiesFrom would
    // otherwise overwrite it.
    const auto *self = static_cast<const KtDbEntity *>(facade());
    (void)copy->setPropertiesFrom(self);
    (void)copy->setColor(getRealColor(m_textColor));
    // The field behind the text is stored on the multileader, so the returned text needs a copy of
    // its own. The copy is deleted here only if the new text did not take it, and the opened
    // original is closed either way.
    KtDbField *field = nullptr;
    if (self->getField(L"TEXT", field, KtDb::kForRead) == Tavo::eOk && field) {
        auto *fieldCopy = new KtDbField;
        KtDbObjectId fieldId;
        if (ktdbCopyField(field, fieldCopy) != Tavo::eOk
            || copy->setField(L"TEXT", fieldCopy, fieldId) != Tavo::eOk)
            delete fieldCopy;
        (void)field->close();
    }
    return copy;
}

// Copies the block content and gives the copy one attribute for each attribute definition in the
// block, filled from the stored labels. If the block cannot be opened or defines no attributes,
// the plain copy is returned. The caller owns it.
KtDbBlockReference *
KtDbMLeaderImp::getTmpAttributerBlockReference(KtDbMLeaderObjectContextData *contextData) const
{
    const KtDbMLeaderObjectContextDataImp *context = queriesContextImp(contextData);
    if (!context || !context->m_blockRef)
        return nullptr;
    KtDbBlockReference *copy = KtDbBlockReference::cast(context->m_blockRef->clone());
    if (!copy)
        return nullptr;
    const auto *self = static_cast<const KtDbEntity *>(facade());
    (void)copy->setPropertiesFrom(self);
    (void)copy->setColor(getRealColor(m_blockColor));
    KtDbBlockTableRecord *block = nullptr;
    if (ktdbOpenObjectAs(m_blockContentId, block, KtDb::kForRead) != Tavo::eOk || !block)
        return copy;
    if (!block->hasAttributeDefinitions()) {
        (void)block->close();
        return copy;
    }
    const KtGeMatrix3d transform = context->m_blockRef->blockTransform();
    KtDbBlockTableRecordIterator *it = nullptr;
    if (block->newIterator(it) == Tavo::eOk && it) {
        for (; !it->done(); it->step()) {
            KtDbEntity *entity = nullptr;
            if (it->getEntity(entity, KtDb::kForRead) != Tavo::eOk || !entity)
                continue;
            const auto *definition = KtDbAttributeDefinition::cast(entity);
            if (!definition) {
                (void)entity->close();
                continue;
            }
            auto *attribute = new KtDbAttribute;
            (void)attribute->setAttributeFromBlock(definition, transform);
            // The attribute is filled and the id read while the definition is still open; after
            // the close it must not be used any more.
            const KtDbObjectId definitionId = definition->objectId();
            (void)entity->close();
            const ML_Label *label = findAttributeValue(definitionId);
            // A missing label makes setBlockRefAttributes run on this object, although the method
            // is const, and the search is then repeated. If there is still no label, the attribute
            // keeps what it took from the definition.
            if (!label) {
                const_cast<KtDbMLeaderImp *>(this)->setBlockRefAttributes();
                label = findAttributeValue(definitionId);
            }
            if (label && label->text) {
                (void)attribute->setTextString(label->text);
                // Each label has its field on the multileader under a name built from its index,
                // so uiIndex 3 gives "MLEADER_ATTFIELD3". Code that stores these fields has to
                // build the name in the same way.
                wchar_t fieldName[32];
                (void)std::swprintf(fieldName, 32, L"%ls%d", L"MLEADER_ATTFIELD",
                                    static_cast<int>(label->uiIndex));
                KtDbField *field = nullptr;
                const bool hasField =
                        self->getField(fieldName, field, KtDb::kForRead) == Tavo::eOk && field;
                // A multiline attribute is edited through its text object, which has to be handed
                // back with setMTextAttribute once all changes are made. The field goes onto that
                // text, whereas for a plain attribute it goes onto the attribute itself.
                if (attribute->isMTextAttribute()) {
                    if (KtDbMText *text = attribute->getMTextAttribute()) {
                        (void)text->transformBy(transform);
                        (void)text->setNormal(context->m_plane.normal());
                        (void)text->setContents(label->text);
                        (void)text->setWidth(label->width);
                        if (hasField)
                            queriesCopyFieldOnto(field, text);
                        (void)attribute->setMTextAttribute(text);
                    }
                } else if (hasField) {
                    queriesCopyFieldOnto(field, attribute);
                }
                if (field)
                    (void)field->close();
            }
            // Once appended, the attribute belongs to the copied reference; if that fails it is
            // deleted here.
            if (copy->appendAttribute(attribute) != Tavo::eOk)
                delete attribute;
        }
        delete it;
    }
    (void)block->close();
    return copy;
}

// Returns the first label with this definition id. A null id matches nothing, even if a label has
// a null id itself. The label still belongs to m_blockLabels, so the pointer must not be deleted
// or kept across a rebuild of that list.
const ML_Label *KtDbMLeaderImp::findAttributeValue(KtDbObjectId attDefId) const
{
    if (attDefId.isNull())
        return nullptr;
    for (const ML_Label *label : m_blockLabels) {
        if (label && label->attDefId == attDefId)
            return label;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Explode and extents.

Tavo::ErrorStatus KtDbMLeaderImp::explode(KtArray<KtRxObject *> &entitySet) const
{
    KtDbMLeaderObjectContextData *contextData = currentContextData();
    const KtDbMLeaderObjectContextDataImp *context = queriesContextImp(contextData);
    if (!context)
        return Tavo::eNullPtr;
    // The generators return null for pieces that are not drawn, so they are filtered here and the
    // set holds no null entries. The pieces appended are new objects that pass to the caller.
    auto add = [&entitySet](KtRxObject *piece) {
        if (piece)
            entitySet.append(piece);
    };
    // Content comes before the leader type is looked at, so a multileader with invisible leaders
    // still explodes into its block and text.
    add(getTmpAttributerBlockReference(contextData));
    add(mtext());
    if (m_leaderLineType == KtDbMLeaderStyle::kLeaderInvisible)
        return Tavo::eOk;
    const int roots = context->m_leaderRoots.length();
    // The counter serves as a leader index for getLeaderRoot and genTmpLeaderLine, and an index
    // without a root is skipped. For each root the dogleg comes first, then each line followed by
    // its arrowhead.
    for (int i = 0; i < roots; ++i) {
        const ML_LeaderRoot *root = context->getLeaderRoot(i);
        if (!root)
            continue;
        add(genTmpLeaderLine(i, contextData));
        for (const ML_Leader *line : root->leaderLines) {
            if (!line)
                continue;
            add(genTmpSpline(line->leaderLineIndex, contextData));
            add(getArrowSymbolEntity(line->leaderLineIndex, contextData));
        }
    }
    // genTmpPolylineFromMText sets no line type, so the look of the leader lines is completed
    // here.
    if (KtDbPolyline *frame = genTmpPolylineFromMText(contextData)) {
        (void)frame->setLineWeight(m_leaderLineWeight, true);
        (void)frame->setLinetype(m_leaderLineTypeId, true);
        (void)frame->setColor(m_leaderLineColor, true);
        entitySet.append(frame);
    }
    for (KtDbMLeaderStyle::LeaderDirectionType side : kQueriesSides) {
        if (getMLeaderLineInfoByLeaderLineIndex(contextData, side))
            add(genTmpPolylineFromMTextContent(contextData, side));
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMLeaderImp::getGeomExtents(KtDbExtents &extents) const
{
    return getGeomExtents(extents, currentContextData());
}

// Starts with the box of the content and widens it by the vertices, arrowheads, landing points and
// landing ends of the leaders. The caller's extents are overwritten, not added to.
Tavo::ErrorStatus KtDbMLeaderImp::getGeomExtents(KtDbExtents &extents,
                                                 KtDbMLeaderObjectContextData *contextData) const
{
    const KtDbMLeaderObjectContextDataImp *context = queriesContextImp(contextData);
    if (!context)
        return Tavo::eNullPtr;
    const Tavo::ErrorStatus es = getContentGeomExtents(extents, contextData);
    // Content without extents is no failure: the box then holds at least the content base point,
    // and the leaders can still widen it.
    if (es != Tavo::eOk && es != Tavo::eNullExtents)
        return es;
    for (const ML_LeaderRoot *root : context->m_leaderRoots) {
        if (!root)
            continue;
        for (const ML_Leader *line : root->leaderLines) {
            if (!line)
                continue;
            for (const KtGePoint3d &point : line->points)
                extents.addPoint(point);
            // The arrowhead is made anew just to be measured, so it is deleted at the end of each
            // pass. One that cannot be made or measured adds nothing.
            std::unique_ptr<KtDbEntity> arrow(
                    getArrowSymbolEntity(line->leaderLineIndex, contextData));
            KtDbExtents arrowExtents;
            if (arrow && arrow->getGeomExtents(arrowExtents) == Tavo::eOk)
                extents.addExt(arrowExtents);
        }
        if (root->hasLastLeaderPoint) {
            extents.addPoint(root->lastLeaderPoint);
            extents.addPoint(queriesLandingEnd(*root));
        }
    }
    return Tavo::eOk;
}

// Computes the box of the content alone. A block takes precedence over text if the context holds
// both.
Tavo::ErrorStatus
KtDbMLeaderImp::getContentGeomExtents(KtDbExtents &extents,
                                      KtDbMLeaderObjectContextData *contextData) const
{
    const KtDbMLeaderObjectContextDataImp *context = queriesContextImp(contextData);
    if (!context)
        return Tavo::eNullPtr;
    // The box starts at the base point with no size. It stays that way if there is neither block
    // nor text, and the base point remains inside whatever is added later.
    extents = KtDbExtents(context->m_contentBasePoint, context->m_contentBasePoint);
    if (context->m_blockRef) {
        KtDbExtents block;
        const Tavo::ErrorStatus es = context->m_blockRef->getGeomExtents(block);
        if (es != Tavo::eOk)
            return es;
        // The corners of the block's box are dropped onto the multileader's plane, so parts of the
        // block off the plane do not give the box any depth.
        extents.addPoint(context->m_plane.closestPointTo(block.minPoint()));
        extents.addPoint(context->m_plane.closestPointTo(block.maxPoint()));
    } else if (const KtDbMText *text = context->m_mtext) {
        const KtGePoint3d location = text->location();
        const KtGeVector3d direction = text->direction();
        const double width = calcContentWidth(contextData);
        const double gap = context->m_landingGap;
        KtGePoint3d a;
        KtGePoint3d b;
        // Finds the two ends of the text's upper edge, measured from its location along the text
        // direction. With width 10 and gap 1, centred text reaches from -5 to 5 and left-aligned
        // text from -1 to 9.
        if (context->m_textAlignmentType == KtDbMLeaderStyle::kTextAlignCenter) {
            a = location + (width / 2.0) * direction;
            b = location - (width / 2.0) * direction;
        } else {
            a = location
                + (context->m_textAlignmentType == KtDbMLeaderStyle::kTextAlignRight ? width + gap
                                                                                     : width - gap)
                          * direction;
            b = location - gap * direction;
        }
        KtGeVector3d down = direction;
        // A quarter turn clockwise about the plane's normal gives the direction down the text:
        // (1,0,0) becomes (0,-1,0) in the XY plane. It is brought to unit length so that height
        // times down is exactly the text height.
        down = down.rotateBy(-M_PI / 2.0, context->m_plane.normal()).normal();
        const double height = text->actualHeight();
        extents.addPoint(a);
        extents.addPoint(b);
        extents.addPoint(a + height * down);
        extents.addPoint(b + height * down);
    }
    return Tavo::eOk;
}

// Returns eOk in every case. If the extents cannot be had the point is the origin, so the status
// does not tell the two apart; a box from (0,0) to (4,2) gives (2,1).
Tavo::ErrorStatus
KtDbMLeaderImp::getContentGeomMidPoint(KtGePoint3d &point,
                                       KtDbMLeaderObjectContextData *contextData) const
{
    KtDbExtents extents;
    if (getContentGeomExtents(extents, contextData) != Tavo::eOk) {
        point = KtGePoint3d::kOrigin;
        return Tavo::eOk;
    }
    point = extents.minPoint() + 0.5 * (extents.maxPoint() - extents.minPoint());
    return Tavo::eOk;
}

// ---------------------------------------------------------------------------------------------
// LIST.

void KtDbMLeaderImp::list() const
{
    assertReadEnabled();
    KtDbEntityImp::list();
    KtDbMLeaderStyle *style = nullptr;
    // A style that cannot be opened just leaves out the two entries that depend on it. Otherwise
    // it stays open until the last entry, where it is closed.
    if (ktdbOpenObjectAs(m_mleaderStyleId, style, KtDb::kForRead) != Tavo::eOk)
        style = nullptr;
    if (style) {
        unsigned type = 11472;
        if (style->leaderLineType() == KtDbMLeaderStyle::kLeaderInvisible)
            type = 11473;
        else if (style->leaderLineType() == KtDbMLeaderStyle::kLeaderSpline)
            type = 11474;
        list_printfStr(type, 11475);
    }
    if (hasContent()) {
        unsigned content = 11476;
        switch (m_contentType) {
        case KtDbMLeaderStyle::kContentNone:
            content = 11477;
            break;
        case KtDbMLeaderStyle::kContentBlock:
            content = 11478;
            break;
        case KtDbMLeaderStyle::kContentTolerance:
            content = 11479;
            break;
        default:
            break;
        }
        list_printfStr(content, 11467);
    }
    list_printfStr(m_enableLanding ? 11480u : 11481u, 11468);
    list_printfInt(numLeaders(), 11469);
    // The status is not looked at, so the entry is printed even if there is no text location to
    // report.
    KtGePoint3d location;
    (void)getTextLocation(location);
    list_printfPoint3d(location, 11470);
    if (style) {
        list_printfStr(style->annotative() ? 11482u : 11483u, 11471);
        (void)style->close();
    }
}

// ---------------------------------------------------------------------------------------------
// Counts and plain values.

int KtDbMLeaderImp::numLeaders() const
{
    const KtDbMLeaderObjectContextDataImp *context = queriesContextImp(currentContextData());
    // A plain count has no room for a status, so missing context data is thrown. The thrown object
    // is the status value itself, which a handler for std::exception does not catch.
    if (!context)
        throw Tavo::eNullPtr;
    // Counts the entries of the list, including null ones, which the loops in this file skip.
    return context->m_leaderRoots.length();
}

bool KtDbMLeaderImp::enableLanding() const
{
    return m_enableLanding;
}

// The stored head size includes the overall scale, which is divided out again: a head of 5 at
// scale 2 gives 2.5. A scale of practically zero returns 0 and avoids the division.
double KtDbMLeaderImp::arrowSize() const
{
    const KtDbMLeaderObjectContextDataImp *context = queriesContextImp(currentContextData());
    if (!context || std::fabs(context->m_scaleOverAll) < kQueriesZero)
        return 0.0;
    return context->m_arrowHeadSize / context->m_scaleOverAll;
}

// ---------------------------------------------------------------------------------------------
// Erasing, closing and the style.

Tavo::ErrorStatus KtDbMLeaderImp::subErase(bool erasing)
{
    // The base class goes first, so if it refuses the erase the link to the style stays as it was.
    const Tavo::ErrorStatus es = KtDbEntityImp::subErase(erasing);
    if (es != Tavo::eOk)
        return es;
    // Without a style there is no link to keep, and while a notification is running the style is
    // left alone.
    if (m_mleaderStyleId.isNull() || isNotifying())
        return Tavo::eOk;
    // Only a live multileader follows the changes of its style.
    KtDbObject *style = nullptr;
    // A style that cannot be opened for write does not undo the erase, which has already
    // succeeded.
    if (ktdbOpenKtDbObject(style, m_mleaderStyleId, KtDb::kForWrite) != Tavo::eOk)
        return Tavo::eOk;
    // With erasing false the object is being brought back, so the link that was cut on erasing is
    // set up again and objectClosed is called once more for the style.
    if (erasing)
        (void)style->removePersistentReactor(objectId());
    else
        (void)style->addPersistentReactor(objectId());
    (void)style->close();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMLeaderImp::subClose()
{
    return KtDbEntityImp::subClose();
}

// Takes over changes of the style when it is closed. The notification comes through the persistent
// reactor link that subErase cuts and restores.
void KtDbMLeaderImp::objectClosed(KtDbObjectId objId)
{
    // Other objects may notify as well, so anything but the multileader's own style is ignored, as
    // is everything once the multileader is erased.
    if (isErased() || objId != m_mleaderStyleId)
        return;
    KtDbMLeaderStyle *style = nullptr;
    if (ktdbOpenObjectAs(objId, style, KtDb::kForRead) != Tavo::eOk || !style)
        return;
    // The flag is read and the style closed before the update, so it is not held open by this
    // method while syncMLeaderStyleData runs.
    const bool changed = style->overwritePropChanged();
    (void)style->close();
    if (!changed)
        return;
    // The style changed: take its values, writing from within the notification.
    bool wasWritable = false;
    // wasWritable records the state before the upgrade and has to go unchanged to
    // downgradeToNotify, which restores it. If the upgrade fails nothing was changed, so there is
    // nothing to restore.
    if (upgradeFromNotify(wasWritable) != Tavo::eOk)
        return;
    (void)syncMLeaderStyleData(false);
    (void)downgradeToNotify(wasWritable);
}
