// The leaders, leader lines and vertices of a multileader and the leader-line properties it
// holds for all of its lines.

#include "KtDbBlockReference.h"
#include "KtDbDictionary.h"
#include "KtDbDimAssoc.h"
#include "KtDbExtents.h"
#include "KtDbMLeaderImp.h"
#include "KtDbMText.h"
#include "KtDbOpenObjectAs.h"

#include <cmath>
#include <vector>

namespace {

/// Leader and leader-line indexes run from 0 to KtDbMLeaderImp::kMaxIndex.
bool mleaderEditIndexInRange(int index)
{
    // Both ends are valid, so there are kMaxIndex + 1 usable indexes; the tables of used indexes
    // in addLeader and addLeaderLine are sized to match.
    return index >= 0 && index <= KtDbMLeaderImp::kMaxIndex;
}

/// Below this a dogleg length counts as none.
constexpr double kMLeaderEditLengthTol = 1e-10;

/// value held scaled by scale, as the caller gives and reads it. A context of overall scale 0
/// (a damaged file) answers the held value instead of dividing by zero.
double mleaderEditUnscaled(double value, double scale)
{
    // Held 5 at scale 2 reads back as 2.5. The length tolerance serves as the zero test for the
    // scale too, so a scale of 1e-12 also returns the held value unchanged.
    return std::fabs(scale) < kMLeaderEditLengthTol ? value : value / scale;
}

/// The start of a change of leader line leaderLineIndex: write asserted, the index checked, then
/// the current context data and its line (null when it has none). The status of the assertion,
/// eInvalidIndex for an index out of range, eNullPtr without context data.
Tavo::ErrorStatus mleaderEditLineForChange(KtDbMLeaderImp &imp, int leaderLineIndex,
                                           KtDbMLeaderObjectContextData *&context, ML_Leader *&line)
{
    // The assertion comes before the index check and the lookup, so a multileader that refuses
    // writing reports that first. On an early return the caller's context and line keep whatever
    // they held before.
    Tavo::ErrorStatus es = imp.assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    if (!mleaderEditIndexInRange(leaderLineIndex))
        return Tavo::eInvalidIndex;
    context = imp.currentContextData();
    if (!context)
        return Tavo::eNullPtr;
    // A line that is not found still gives eOk with a null pointer. Callers must test line
    // themselves, and they choose the status for it: setVertex and addFirstVertex, for example,
    // answer eInvalidIndex.
    line = context->getLeaderLineByLeaderLineIndex(leaderLineIndex);
    return Tavo::eOk;
}

/// Sets a property each leader line keeps a copy of: write asserted, the index checked, then the
/// multileader's field, its override bit and the line's copy. eInvalidIndex for an index out of
/// range (nothing changes) or a line that is not there, eNullPtr without context data.
template <typename T>
Tavo::ErrorStatus mleaderEditSetLineCopy(KtDbMLeaderImp &imp, int leaderLineIndex, T &field,
                                         T ML_Leader::*copy, const T &value,
                                         KtDbMLeader::PropertyOverrideType type)
{
    Tavo::ErrorStatus es = imp.assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    if (!mleaderEditIndexInRange(leaderLineIndex))
        return Tavo::eInvalidIndex;
    // The field and its override bit belong to the whole multileader and are set before the line
    // is looked up. A later eNullPtr or eInvalidIndex therefore tells only that the line's copy
    // was not written; the shared value has already changed.
    field = value;
    imp.markOverride(type);
    const KtDbMLeaderObjectContextData *context = imp.currentContextData();
    if (!context)
        return Tavo::eNullPtr;
    ML_Leader *line = context->getLeaderLineByLeaderLineIndex(leaderLineIndex);
    if (!line)
        return Tavo::eInvalidIndex;
    // The member pointer selects which field of the line takes the copy, so one routine serves
    // both the lineweight and the arrowhead size with the same order of checks.
    line->*copy = value;
    return Tavo::eOk;
}

} // namespace

// ---- conversions of the landing point ----

KtGeVector3d KtDbMLeaderImp::lastVertexOffset(const ML_LeaderRoot *root) const
{
    // Without a dogleg the caller sees the end of the landing as the last vertex; the root keeps
    // the start of the landing.
    if (!root || isDoglegEnabled())
        return KtGeVector3d(0.0, 0.0, 0.0);
    // With the landing start at (8, 0), base vector (1, 0) and length 2, the offset is (2, 0) and
    // the caller sees (10, 0). Code that reads the landing point for a caller adds this offset and
    // code that stores a caller's point subtracts it; the two must stay paired or the point drifts
    // by one dogleg on each round trip.
    return root->baseVector * root->doglegLength;
}

// ---- leaders ----

Tavo::ErrorStatus KtDbMLeaderImp::getLeaderIndexes(KtArray<int> &leaderIndexes) const
{
    assertReadEnabled();
    KtDbMLeaderObjectContextData *context = currentContextData();
    if (!context)
        return Tavo::eNullPtr;
    const KtArray<ML_LeaderRoot *> &roots = *context->LeaderRootPtr();
    // The indexes are added behind whatever the array already holds, in the order of the roots.
    // They need not be consecutive, because the index of a removed leader stays unused until
    // addLeader hands it out again.
    for (const ML_LeaderRoot *root : roots) {
        if (!root)
            continue;
        leaderIndexes.append(root->leaderIndex);
        context->setModified(true);
    }
    return Tavo::eOk;
}

// Does the write assertion and finds the current context, then leaves the work to the overload
// below, which asserts nothing itself and so relies on its caller having done it.
Tavo::ErrorStatus KtDbMLeaderImp::addLeader(int &leaderIndex)
{
    Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    KtDbMLeaderObjectContextData *context = currentContextData();
    if (!context)
        return Tavo::eInvalidContext;
    return addLeader(context, leaderIndex, m_textAttachmentDirection);
}

Tavo::ErrorStatus KtDbMLeaderImp::addLeader(KtDbMLeaderObjectContextData *context, int &leaderIndex,
                                            KtDbMLeaderStyle::TextAttachmentDirection direction)
{
    // The result is -1 until the new root is in place, so a caller that ignores the status still
    // does not hold the index of some existing leader.
    leaderIndex = -1;
    if (!context)
        return Tavo::eInvalidContext;
    KtArray<ML_LeaderRoot *> &roots = *context->LeaderRootPtr();
    // One flag for each valid index. Roots that carry an index outside the range are skipped, as
    // they would write past the end of the table and cannot clash with an index given out here.
    std::vector<bool> used(std::size_t(kMaxIndex) + 1, false);
    for (const ML_LeaderRoot *root : roots) {
        if (root && mleaderEditIndexInRange(root->leaderIndex))
            used[std::size_t(root->leaderIndex)] = true;
    }
    // Takes the lowest free index: with leaders 0, 1 and 3 present the new one gets 2. The bound
    // is tested before the table is read, so a full table ends the loop at kMaxIndex + 1 and gives
    // eOutOfRange before anything is allocated.
    int free = 0;
    while (free <= kMaxIndex && used[std::size_t(free)])
        ++free;
    if (free > kMaxIndex)
        return Tavo::eOutOfRange;

    auto *root = new ML_LeaderRoot;
    root->leaderIndex = free;
    // The multileader's own length, unscaled: the layout scales it when it places the root.
    root->doglegLength = m_doglegLength;
    root->attachmentDirection = short(direction);
    KtGeVector3d axis;
    getAxis(axis);
    (void)root->setBaseVector(axis);
    // From here the context's array holds the root, and removeLeader is the counterpart that takes
    // it out and deletes it. No return lies between the allocation and this line, so the root
    // cannot leak.
    roots.append(root);
    context->setModified(true);
    leaderIndex = free;

    (void)setObjectContextTextAngleType(context);
    // The attachment type is applied for one side only, top for vertical attachment and left
    // otherwise, each with the multileader's own type for that side.
    if (direction == KtDbMLeaderStyle::kAttachVertical)
        (void)setObjectContextTextAttachmentType(context, m_textTopAttachmentType,
                                                 KtDbMLeaderStyle::kDirectionTop);
    else
        (void)setObjectContextTextAttachmentType(context, m_textLeftAttachmentType,
                                                 KtDbMLeaderStyle::kDirectionLeft);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMLeaderImp::removeLeader(int leaderIndex)
{
    Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    if (!mleaderEditIndexInRange(leaderIndex))
        return Tavo::eInvalidIndex;
    KtDbMLeaderObjectContextData *context = currentContextData();
    if (!context)
        return Tavo::eNullPtr;
    // An index that is in range but has no leader gives eInvalidInput, while an index out of range
    // gives eInvalidIndex; the two cases can be told apart by the status.
    ML_LeaderRoot *root = context->getLeaderRoot(leaderIndex);
    if (!root)
        return Tavo::eInvalidInput;
    return removeLeader(context, root);
}

Tavo::ErrorStatus KtDbMLeaderImp::removeLeader(KtDbMLeaderObjectContextData *context,
                                               ML_LeaderRoot *root)
{
    if (!context || !root)
        return Tavo::eInvalidInput;
    // The side is worked out from the root's base vector, so it has to be read before the root is
    // deleted; it is needed again at the end to refresh the text attachment.
    const KtDbMLeaderStyle::LeaderDirectionType side = baseVectorAxisDirectionReleation(root);
    // The line indexes are copied out first, so that the removal loop runs over its own list and
    // not over root->leaderLines while lines are being taken out of it.
    KtArray<int> lines;
    for (const ML_Leader *line : root->leaderLines) {
        if (line)
            lines.append(line->leaderLineIndex);
    }
    for (int line : lines)
        (void)removeLeaderLine(line, false);

    // The root leaves the array before it is deleted, so the array never holds a dangling pointer.
    // The caller's root pointer is invalid once this method returns.
    KtArray<ML_LeaderRoot *> &roots = *context->LeaderRootPtr();
    int at = -1;
    if (roots.find(root, at))
        roots.removeAt(at);
    context->setModified(true);
    delete root;

    // Only the side that lost a leader is refreshed, and only for horizontal attachment: a root
    // attached vertically yields top or bottom, and neither branch runs for those.
    if (side == KtDbMLeaderStyle::kDirectionRight)
        (void)setObjectContextTextAttachmentType(context, context->styleRightAttachment(),
                                                 KtDbMLeaderStyle::kDirectionRight);
    else if (side == KtDbMLeaderStyle::kDirectionLeft)
        (void)setObjectContextTextAttachmentType(context, context->styleLeftAttachment(),
                                                 KtDbMLeaderStyle::kDirectionLeft);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMLeaderImp::getLeaderIndex(int leaderLineIndex, int &leaderIndex) const
{
    assertReadEnabled();
    if (!mleaderEditIndexInRange(leaderLineIndex))
        return Tavo::eInvalidIndex;
    KtDbMLeaderObjectContextData *context = currentContextData();
    if (!context)
        return Tavo::eNullPtr;
    // If no such line exists, or it has no root, the result is still eOk and leaderIndex is left
    // untouched. A caller that must notice this should preset it to a value such as -1.
    const ML_Leader *line = context->getLeaderLineByLeaderLineIndex(leaderLineIndex);
    if (line && line->root)
        leaderIndex = line->root->leaderIndex;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMLeaderImp::getLeaderLineIndexes(int leaderIndex,
                                                       KtArray<int> &leaderLineIndexes) const
{
    assertReadEnabled();
    if (!mleaderEditIndexInRange(leaderIndex))
        return Tavo::eInvalidIndex;
    KtDbMLeaderObjectContextData *context = currentContextData();
    if (!context)
        return Tavo::eNullPtr;
    // A leader that does not exist counts as a leader without lines: eOk and nothing appended. The
    // array is not cleared first, so results of several calls can be gathered in one array.
    const ML_LeaderRoot *root = context->getLeaderRoot(leaderIndex);
    if (!root)
        return Tavo::eOk;
    for (const ML_Leader *line : root->leaderLines) {
        if (line)
            leaderLineIndexes.append(line->leaderLineIndex);
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMLeaderImp::setDoglegDirection(int leaderIndex, const KtGeVector3d &vector)
{
    Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    if (!mleaderEditIndexInRange(leaderIndex))
        return Tavo::eInvalidIndex;
    KtDbMLeaderObjectContextData *context = currentContextData();
    if (!context)
        return Tavo::eInvalidContext;
    // Only the part of the vector within the context's plane counts. On the world XY plane (3, 0,
    // 4) becomes (3, 0, 0) and then the unit vector (1, 0, 0). A vector along the plane normal
    // projects to zero length and is refused here, before normalize would have to deal with it.
    KtGeVector3d direction = vector.orthoProject(context->gePlanet().normal());
    if (direction.isZeroLength())
        return Tavo::eInvalidInput;
    direction.normalize();
    ML_LeaderRoot *root = context->getLeaderRoot(leaderIndex);
    if (!root)
        return Tavo::eInvalidInput;
    return setLeaderLineBaseVector(context, root, direction);
}

Tavo::ErrorStatus KtDbMLeaderImp::getDoglegDirection(int leaderIndex, KtGeVector3d &vector) const
{
    assertReadEnabled();
    if (!mleaderEditIndexInRange(leaderIndex))
        return Tavo::eInvalidIndex;
    KtDbMLeaderObjectContextData *context = currentContextData();
    if (!context)
        return Tavo::eNullPtr;
    const ML_LeaderRoot *root = context->getLeaderRoot(leaderIndex);
    if (!root)
        return Tavo::eInvalidIndex;
    // This is the direction as the root holds it, with no dogleg offset or scale applied. It is
    // answered whether or not doglegs are enabled.
    vector = root->baseVector;
    return Tavo::eOk;
}

// Turns the dogleg of one root and then places its landing again so that the dogleg ends on the
// content. The content stays where it is; the start of the landing is what moves. The caller must
// have asserted write, and the vector may have any length but zero.
Tavo::ErrorStatus KtDbMLeaderImp::setLeaderLineBaseVector(KtDbMLeaderObjectContextData *context,
                                                          ML_LeaderRoot *root,
                                                          const KtGeVector3d &vector)
{
    if (!context || !root || vector.isZeroLength())
        return Tavo::eInvalidInput;
    KtGeVector3d direction = vector;
    direction.normalize();
    (void)root->setBaseVector(direction);
    // Without an override a horizontal root takes the multileader's length again, scaled: length 8
    // at overall scale 2 gives 16. An overridden length or a vertical root keeps what it has. This
    // must precede the landing point, which is computed from the length.
    if (!isOverride(KtDbMLeader::kOverrideDoglegLength)
        && root->attachmentDirection == KtDbMLeaderStyle::kAttachHorizontal)
        root->doglegLength = context->scaleOverAll() * m_doglegLength;
    // The base vector runs from the landing towards the content, so the content is met on the side
    // facing against it, hence -direction. With the connection at (10, 0), direction (1, 0) and
    // length 2 the landing starts at (8, 0). If no connection point is found, the old landing
    // point stays.
    KtGePoint3d point;
    if (connectionPoint(-direction, point, m_textAttachmentDirection) == Tavo::eOk)
        root->setLastLeaderPoint(point - direction * root->doglegLength);
    (void)setObjectContextTextAttachmentType(context, context->styleLeftAttachment(),
                                             KtDbMLeaderStyle::kDirectionLeft);
    (void)setObjectContextTextAttachmentType(context, context->styleRightAttachment(),
                                             KtDbMLeaderStyle::kDirectionRight);
    return Tavo::eOk;
}

// Tells on which side of the content a root sits. The base vector points at the content, so one
// that runs along the text axis belongs to a leader on the left. For vertical attachment the same
// sign stands for bottom and top. A base vector at right angles to the axis counts as right or
// top. getXDirection is the inverse mapping.
KtDbMLeaderStyle::LeaderDirectionType
KtDbMLeaderImp::baseVectorAxisDirectionReleation(const ML_LeaderRoot *root) const
{
    if (!root)
        return KtDbMLeaderStyle::kDirectionUnknown;
    KtGeVector3d axis;
    getAxis(axis);
    const bool along = root->baseVector.dotProduct(axis) > 0.0;
    if (root->attachmentDirection == KtDbMLeaderStyle::kAttachHorizontal)
        return along ? KtDbMLeaderStyle::kDirectionLeft : KtDbMLeaderStyle::kDirectionRight;
    return along ? KtDbMLeaderStyle::kDirectionBottom : KtDbMLeaderStyle::kDirectionTop;
}

// The vector runs from the leader's point to the content. With the axis along X, a point left of
// the content gives a vector such as (5, 0), a positive product, and so the left side. A product
// of exactly zero falls to right, or to top in the vertical case.
KtDbMLeaderStyle::LeaderDirectionType
KtDbMLeaderImp::calcLeaderType(const KtDbMLeaderObjectContextData *context,
                               KtDbMLeaderStyle::TextAttachmentDirection direction,
                               const KtGeVector3d &vector) const
{
    KtGeVector3d axis;
    getAxis(axis);
    KtGeVector3d towards = vector;
    if (direction == KtDbMLeaderStyle::kAttachVertical) {
        const KtGeVector3d normal =
                context ? context->gePlanet().normal() : KtGeVector3d(0.0, 0.0, 1.0);
        // Turning by -90 degrees about the normal lets the same axis separate bottom from top. A
        // point below the content gives (0, 5), which turns into (5, 0) and has a positive product
        // with an X axis: bottom.
        towards.rotateBy(-M_PI / 2.0, normal);
        return towards.dotProduct(axis) > 0.0 ? KtDbMLeaderStyle::kDirectionBottom
                                              : KtDbMLeaderStyle::kDirectionTop;
    }
    return towards.dotProduct(axis) > 0.0 ? KtDbMLeaderStyle::kDirectionLeft
                                          : KtDbMLeaderStyle::kDirectionRight;
}

KtGeVector3d KtDbMLeaderImp::getXDirection(KtDbMLeaderStyle::LeaderDirectionType side) const
{
    KtGeVector3d axis;
    getAxis(axis);
    // The dogleg must point from the leader to the content: along the axis from the left, against
    // it from the right. Bottom and top follow the same signs, to agree with
    // baseVectorAxisDirectionReleation. An unknown side gets the plain axis.
    if (side == KtDbMLeaderStyle::kDirectionRight || side == KtDbMLeaderStyle::kDirectionTop)
        axis.negate();
    return axis;
}

bool KtDbMLeaderImp::isCodirectionalToAxis(const KtGeVector3d &vector) const
{
    KtGeVector3d axis;
    getAxis(axis);
    // Strict test: a vector at right angles to the axis is not codirectional. dotAxis differs from
    // this in that one case, where it answers true.
    return vector.dotProduct(axis) > 0.0;
}

bool KtDbMLeaderImp::dotAxis(const KtGeVector3d &vector) const
{
    KtGeVector3d axis;
    getAxis(axis);
    return vector.dotProduct(axis) >= 0.0;
}

// ---- leader lines ----

Tavo::ErrorStatus KtDbMLeaderImp::getLeaderLineIndexes(KtArray<int> &leaderLineIndexes) const
{
    assertReadEnabled();
    KtDbMLeaderObjectContextData *context = currentContextData();
    if (!context)
        return Tavo::eNullPtr;
    for (const ML_LeaderRoot *root : *context->LeaderRootPtr()) {
        if (!root)
            continue;
        for (const ML_Leader *line : root->leaderLines) {
            if (line)
                leaderLineIndexes.append(line->leaderLineIndex);
        }
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMLeaderImp::addLeaderLine(int leaderIndex, int &leaderLineIndex)
{
    Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    // This form has always answered eNullPtr for an index out of range; callers test for it.
    if (!mleaderEditIndexInRange(leaderIndex))
        return Tavo::eNullPtr;
    KtDbMLeaderObjectContextData *context = currentContextData();
    if (!context)
        return Tavo::eNullPtr;
    // The result is reset only once the leader index and context have passed their checks; an
    // earlier refusal leaves the caller's variable as it was.
    leaderLineIndex = -1;
    std::vector<bool> used(std::size_t(kMaxIndex) + 1, false);
    for (const ML_LeaderRoot *root : *context->LeaderRootPtr()) {
        if (!root)
            continue;
        for (const ML_Leader *line : root->leaderLines) {
            if (line && mleaderEditIndexInRange(line->leaderLineIndex))
                used[std::size_t(line->leaderLineIndex)] = true;
        }
    }
    int free = 0;
    while (free <= kMaxIndex && used[std::size_t(free)])
        ++free;
    if (free > kMaxIndex)
        return Tavo::eOutOfRange;
    ML_LeaderRoot *root = context->getLeaderRoot(leaderIndex);
    if (!root)
        return Tavo::eNullPtr;
    // The new line points back to its root and is listed by it; vertex edits refuse a line without
    // that link. It starts with no point added here, so callers follow up with addFirstVertex.
    auto *line = new ML_Leader(root);
    line->leaderLineIndex = free;
    root->leaderLines.append(line);
    leaderLineIndex = free;
    return Tavo::eOk;
}

// Adds a line that starts at a point and picks the leader for it. The side of the content on which
// the point lies decides: an existing leader on that side takes the line, and only when there is
// none is a new leader made, with its dogleg turned towards the content.
Tavo::ErrorStatus KtDbMLeaderImp::addLeaderLine(const KtGePoint3d &point, int &leaderLineIndex)
{
    Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    KtDbMLeaderObjectContextData *context = currentContextData();
    if (!context)
        return Tavo::eNullPtr;
    // The point is brought into the context's plane before the side is judged, so a height above
    // the plane affects neither the choice of leader nor the stored vertex.
    const KtGePoint3d onPlane = point.orthoProject(context->gePlanet());
    KtGePoint3d centre;
    KtDbExtents extents;
    if (getContentGeomExtents(extents, context) == Tavo::eOk)
        centre = extents.minPoint() + (extents.maxPoint() - extents.minPoint()) / 2.0;
    // The vector goes from the point to the middle of the content, as calcLeaderType expects. With
    // content centred on (10, 0), a point at (2, 0) gives (8, 0), which is the left side for an
    // axis along X.
    const KtDbMLeaderStyle::LeaderDirectionType side =
            calcLeaderType(context, m_textAttachmentDirection, centre - onPlane);

    if (ML_LeaderRoot *root = getMLeaderLineInfoByLeaderLineIndex(context, side)) {
        // The order matters: addLeaderLine fills leaderLineIndex, and addFirstVertex runs only if
        // that succeeded, so it never works with an index that was not given out.
        if (addLeaderLine(root->leaderIndex, leaderLineIndex) != Tavo::eOk
            || addFirstVertex(leaderLineIndex, onPlane) != Tavo::eOk)
            return Tavo::eInvalidInput;
        (void)setObjectContextTextAngleType(context);
        return Tavo::eOk;
    }

    int leaderIndex = -1;
    if (addLeader(leaderIndex) != Tavo::eOk)
        return Tavo::eInvalidInput;
    (void)setDoglegDirection(leaderIndex, getXDirection(side));
    // The leader has its direction by now, which also gives its root a landing point if the
    // content offers a connection point. The given point then goes in front of that landing point
    // as the line's own vertex.
    if (addLeaderLine(leaderIndex, leaderLineIndex) != Tavo::eOk
        || addFirstVertex(leaderLineIndex, onPlane) != Tavo::eOk) {
        // The leader made for the line goes again, so that a refused line leaves nothing.
        (void)removeLeader(leaderIndex);
        return Tavo::eInvalidInput;
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMLeaderImp::removeLeaderLine(int leaderLineIndex)
{
    Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    // removeLeader does not come this way: it calls the two-argument form with false for each of
    // its lines and deletes the root itself.
    return removeLeaderLine(leaderLineIndex, true);
}

// Drops the associative reference of one line from the dimension association filed in the
// multileader's extension dictionary. The method can be const because it changes that separate
// object and not the multileader. With no dictionary or no association there is nothing to drop,
// and that is eOk.
Tavo::ErrorStatus KtDbMLeaderImp::removeLeaderLineRefAssoc(int leaderLineIndex) const
{
    const KtDbObjectId dictId = extensionDictionary();
    if (dictId.isNull())
        return Tavo::eOk;
    KtDbDictionary *dict = nullptr;
    Tavo::ErrorStatus es = ktdbOpenObjectAs(dictId, dict, KtDb::kForRead);
    if (es != Tavo::eOk)
        return es;
    if (!dict->has(L"ACAD_DIMASSOC")) {
        (void)dict->close();
        return Tavo::eOk;
    }
    KtDbObject *entry = nullptr;
    // Reading access to the dictionary is enough, since only the entry is changed. The dictionary
    // is closed before the status is looked at, so that it is released on failure as well.
    es = dict->getAt(L"ACAD_DIMASSOC", entry, KtDb::kForWrite);
    (void)dict->close();
    if (es != Tavo::eOk)
        return es;
    KtDbDimAssoc *assoc = KtDbDimAssoc::cast(entry);
    // The entry was opened for write under a name, not a type. If it is some other kind of object
    // it still has to be closed here, or it would stay open after the return.
    if (!assoc) {
        (void)entry->close();
        return Tavo::eNotThatKindOfClass;
    }
    // The status of the removal is kept across the close, so the caller learns whether the
    // reference was dropped.
    es = assoc->removePointRef(leaderLineIndex);
    (void)assoc->close();
    return es;
}

// ---- vertices ----

Tavo::ErrorStatus KtDbMLeaderImp::numVertices(int leaderLineIndex, int &num) const
{
    assertReadEnabled();
    if (!mleaderEditIndexInRange(leaderLineIndex))
        return Tavo::eInvalidIndex;
    KtDbMLeaderObjectContextData *context = currentContextData();
    if (!context)
        return Tavo::eNullPtr;
    const ML_Leader *line = context->getLeaderLineByLeaderLineIndex(leaderLineIndex);
    if (!line)
        return Tavo::eOk;
    // The vertices are the line's own points followed by the root's landing point, if it has one:
    // two points and a landing make 3. For a missing line num is left untouched with eOk, which is
    // why getLastVertex and setLastVertex start it at 0.
    num = line->points.length() + (line->root && line->root->hasLastLeaderPoint ? 1 : 0);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMLeaderImp::getVertex(int leaderLineIndex, int index,
                                            KtGePoint3d &point) const
{
    assertReadEnabled();
    if (!mleaderEditIndexInRange(leaderLineIndex))
        return Tavo::eInvalidIndex;
    KtDbMLeaderObjectContextData *context = currentContextData();
    if (!context)
        return Tavo::eNullPtr;
    const ML_Leader *line = context->getLeaderLineByLeaderLineIndex(leaderLineIndex);
    // The index may equal the number of stored points; that one position stands for the landing
    // point. With two stored points, 0 and 1 come from the line and 2 from its root.
    if (!line || index < 0 || index > line->points.length())
        return Tavo::eInvalidIndex;
    if (index < line->points.length()) {
        point = line->points[index];
        return Tavo::eOk;
    }
    if (!line->root)
        return Tavo::eInvalidIndex;
    point = line->root->lastLeaderPoint + lastVertexOffset(line->root);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMLeaderImp::setVertex(int leaderLineIndex, int index,
                                            const KtGePoint3d &point)
{
    KtDbMLeaderObjectContextData *context = nullptr;
    ML_Leader *line = nullptr;
    Tavo::ErrorStatus es = mleaderEditLineForChange(*this, leaderLineIndex, context, line);
    if (es != Tavo::eOk)
        return es;
    if (!line || index < 0 || index > line->points.length())
        return Tavo::eInvalidIndex;
    const KtGePoint3d onPlane = point.orthoProject(context->gePlanet());
    // A vertex of the line's own is simply replaced and nothing else moves. Only the position
    // after the stored points goes on to the landing point.
    if (index < line->points.length()) {
        line->points[index] = onPlane;
        return Tavo::eOk;
    }
    if (!line->root)
        return Tavo::eInvalidIndex;
    // The landing point carries the dogleg and the content with it.
    const KtGePoint3d landing = onPlane - lastVertexOffset(line->root);
    // The move is given as a displacement from the current landing point, not as a target. With an
    // offset of (2, 0) and the landing at (8, 0), a last vertex set to (12, 0) asks for a landing
    // at (10, 0) and so for a move by (2, 0).
    return moveMLeader(landing - line->root->lastLeaderPoint,
                       KtDbMLeader::kMoveContentAndDoglegPoints, false);
}

Tavo::ErrorStatus KtDbMLeaderImp::getFirstVertex(int leaderLineIndex, KtGePoint3d &point) const
{
    if (!mleaderEditIndexInRange(leaderLineIndex))
        return Tavo::eInvalidIndex;
    return getVertex(leaderLineIndex, 0, point);
}

Tavo::ErrorStatus KtDbMLeaderImp::setFirstVertex(int leaderLineIndex, const KtGePoint3d &point)
{
    if (!mleaderEditIndexInRange(leaderLineIndex))
        return Tavo::eInvalidIndex;
    // On a line without points of its own, vertex 0 is the landing point, so this call then moves
    // the content too, as setVertex does for a last vertex.
    return setVertex(leaderLineIndex, 0, point);
}

Tavo::ErrorStatus KtDbMLeaderImp::getLastVertex(int leaderLineIndex, KtGePoint3d &point) const
{
    int num = 0;
    const Tavo::ErrorStatus es = numVertices(leaderLineIndex, num);
    if (es != Tavo::eOk)
        return es;
    // A line with no vertices, or one that does not exist, leaves num at 0. The index passed on is
    // then -1, and getVertex turns it into eInvalidIndex.
    return getVertex(leaderLineIndex, num - 1, point);
}

Tavo::ErrorStatus KtDbMLeaderImp::setLastVertex(int leaderLineIndex, const KtGePoint3d &point)
{
    int num = 0;
    const Tavo::ErrorStatus es = numVertices(leaderLineIndex, num);
    if (es != Tavo::eOk)
        return es;
    return setVertex(leaderLineIndex, num - 1, point);
}

Tavo::ErrorStatus KtDbMLeaderImp::addFirstVertex(int leaderLineIndex, const KtGePoint3d &point)
{
    KtDbMLeaderObjectContextData *context = nullptr;
    ML_Leader *line = nullptr;
    Tavo::ErrorStatus es = mleaderEditLineForChange(*this, leaderLineIndex, context, line);
    if (es != Tavo::eOk)
        return es;
    if (!line || !line->root)
        return Tavo::eInvalidIndex;
    const KtGePoint3d onPlane = point.orthoProject(context->gePlanet());
    // The landing point is the last vertex, so it has to exist before anything can stand in front
    // of it: on a root without one, the new point becomes the landing. Otherwise it goes to the
    // front, and stored points P1, P2 with a new P0 read P0, P1, P2, landing.
    if (line->root->hasLastLeaderPoint)
        line->points.insertAt(0, onPlane);
    else
        line->root->setLastLeaderPoint(onPlane - lastVertexOffset(line->root));
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMLeaderImp::removeFirstVertex(int leaderLineIndex)
{
    Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    if (!mleaderEditIndexInRange(leaderLineIndex))
        return Tavo::eInvalidIndex;
    KtDbMLeaderObjectContextData *context = currentContextData();
    // No context or no such line means there is nothing to remove and gives eOk, whereas
    // removeLastVertex reports both as errors. Do not rely on the status to learn whether a vertex
    // went.
    if (!context)
        return Tavo::eOk;
    ML_Leader *line = context->getLeaderLineByLeaderLineIndex(leaderLineIndex);
    if (!line)
        return Tavo::eOk;
    if (!line->points.isEmpty())
        line->points.removeAt(0);
    else
        (void)line->setLastLeaderPointFlag();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMLeaderImp::addLastVertex(int leaderLineIndex, const KtGePoint3d &point)
{
    KtDbMLeaderObjectContextData *context = nullptr;
    ML_Leader *line = nullptr;
    Tavo::ErrorStatus es = mleaderEditLineForChange(*this, leaderLineIndex, context, line);
    if (es != Tavo::eOk)
        return es;
    if (!line || !line->root)
        return Tavo::eInvalidIndex;
    ML_LeaderRoot *root = line->root;
    // The landing point is shared by the root's lines: moving it for one would bend the others.
    if (root->leaderLines.length() >= 2)
        return Tavo::eInvalidContext;
    // The old last vertex, as the caller sees it, turns into a stored point and the new one takes
    // its place: points A with landing B become A, B with landing C. The append has to come first,
    // because the next statement overwrites the old landing point.
    line->points.append(root->lastLeaderPoint + lastVertexOffset(root));
    root->setLastLeaderPoint(point.orthoProject(context->gePlanet()) - lastVertexOffset(root));
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMLeaderImp::removeLastVertex(int leaderLineIndex)
{
    KtDbMLeaderObjectContextData *context = nullptr;
    ML_Leader *line = nullptr;
    Tavo::ErrorStatus es = mleaderEditLineForChange(*this, leaderLineIndex, context, line);
    if (es != Tavo::eOk)
        return es;
    if (!line || !line->root)
        return Tavo::eInvalidIndex;
    ML_LeaderRoot *root = line->root;
    // The landing point is shared by the root's lines, so it may be withdrawn only when this line
    // is the root's only one.
    if (root->leaderLines.length() > 1)
        return Tavo::eInvalidContext;
    // With no stored point left the landing is the last remaining vertex. Clearing the flag takes
    // it out of the count in numVertices; its coordinates stay in the root.
    if (line->points.isEmpty()) {
        root->hasLastLeaderPoint = false;
        return Tavo::eOk;
    }
    // The reverse of addLastVertex: points A, B with landing C become A with landing B. The last
    // point is read before it is removed, and the offset comes off since the root keeps the start
    // of the landing.
    root->setLastLeaderPoint(line->points.last() - lastVertexOffset(root));
    line->points.removeLast();
    return Tavo::eOk;
}

// ---- leader-line properties of the whole multileader ----

Tavo::ErrorStatus KtDbMLeaderImp::setLeaderLineType(KtDbMLeaderStyle::LeaderType type)
{
    // The text angle type of the context is set again after the new type is in place. A refused
    // change returns before that and leaves the context alone.
    Tavo::ErrorStatus es =
            setOverriddenField(m_leaderLineType, type, KtDbMLeader::kOverrideLeaderLineType);
    if (es != Tavo::eOk)
        return es;
    (void)setObjectContextTextAngleType(currentContextData());
    return Tavo::eOk;
}

KtDbMLeaderStyle::LeaderType KtDbMLeaderImp::leaderLineType() const
{
    assertReadEnabled();
    return m_leaderLineType;
}

Tavo::ErrorStatus KtDbMLeaderImp::setLeaderLineColor(const KtCmColor &color)
{
    return setOverriddenField(m_leaderLineColor, color, KtDbMLeader::kOverrideLeaderLineColor);
}

KtCmColor KtDbMLeaderImp::leaderLineColor() const
{
    assertReadEnabled();
    return m_leaderLineColor;
}

Tavo::ErrorStatus KtDbMLeaderImp::setLeaderLineTypeId(KtDbObjectId linetypeId)
{
    return setOverriddenField(m_leaderLineTypeId, linetypeId,
                              KtDbMLeader::kOverrideLeaderLineTypeId);
}

KtDbObjectId KtDbMLeaderImp::leaderLineTypeId() const
{
    assertReadEnabled();
    return m_leaderLineTypeId;
}

Tavo::ErrorStatus KtDbMLeaderImp::setLeaderLineWeight(KtDb::LineWeight weight)
{
    return setOverriddenField(m_leaderLineWeight, weight, KtDbMLeader::kOverrideLeaderLineWeight);
}

KtDb::LineWeight KtDbMLeaderImp::leaderLineWeight() const
{
    assertReadEnabled();
    return m_leaderLineWeight;
}

Tavo::ErrorStatus KtDbMLeaderImp::setEnableLanding(bool enable)
{
    return setOverriddenField(m_enableLanding, enable, KtDbMLeader::kOverrideEnableLanding);
}

Tavo::ErrorStatus KtDbMLeaderImp::setEnableDogleg(bool enable)
{
    Tavo::ErrorStatus es =
            setOverriddenField(m_enableDogleg, enable, KtDbMLeader::kOverrideEnableDogleg);
    if (es != Tavo::eOk)
        return es;
    (void)setObjectContextTextAngleType(currentContextData());
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMLeaderImp::setArrowSymbolId(KtDbObjectId arrowSymbolId)
{
    return setOverriddenField(m_arrowSymbolId, arrowSymbolId, KtDbMLeader::kOverrideArrowSymbolId);
}

KtDbObjectId KtDbMLeaderImp::arrowSymbolId() const
{
    assertReadEnabled();
    return m_arrowSymbolId;
}

Tavo::ErrorStatus KtDbMLeaderImp::setArrowSize(double size)
{
    Tavo::ErrorStatus es = setOverriddenField(m_arrowSize, size, KtDbMLeader::kOverrideArrowSize);
    if (es != Tavo::eOk)
        return es;
    // The field keeps the size as given, while the context holds it multiplied by the overall
    // scale: 0.18 at scale 50 becomes 9. Without a context only the field and its override are
    // set, and that is still eOk.
    if (KtDbMLeaderObjectContextData *context = currentContextData())
        (void)context->setArrowHeadSize(context->scaleOverAll() * size);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMLeaderImp::setLandingGap(double gap)
{
    Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    markOverride(KtDbMLeader::kOverrideLandingGap);
    KtDbMLeaderObjectContextData *context = currentContextData();
    if (!context)
        return Tavo::eOk;
    (void)context->setLandingGap(context->scaleOverAll() * gap);
    // The order counts: the scaled gap is in the context before the text location is recomputed,
    // and the leader lines follow once the text stands in its new place.
    if (KtDbMText *mtext = context->mtext())
        (void)mtext->setLocation(recomputeTextLocation(context));
    recomputeMultiLeaderLine(context);
    return Tavo::eOk;
}

double KtDbMLeaderImp::landingGap() const
{
    assertReadEnabled();
    const KtDbMLeaderObjectContextData *context = currentContextData();
    if (!context)
        return 0.0;
    // The context holds the gap scaled, so it is divided back: 1.5 set at scale 2 is held as 3 and
    // read as 1.5. Without a context there is no gap to read and the answer is 0.
    return mleaderEditUnscaled(context->landingGap(), context->scaleOverAll());
}

Tavo::ErrorStatus KtDbMLeaderImp::setDoglegLength(double length)
{
    Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    // A negative or negligible length is turned into 0 here, so -3 is accepted as no dogleg. The
    // overload for a single leader refuses -3 instead.
    if (length < 0.0 || std::fabs(length) < kMLeaderEditLengthTol)
        length = 0.0;
    // The field holds the length unscaled; the overload called below multiplies it by the overall
    // scale for each root.
    m_doglegLength = length;
    markOverride(KtDbMLeader::kOverrideDoglegLength);
    KtDbMLeaderObjectContextData *context = currentContextData();
    if (!context)
        return Tavo::eOk;
    // The leader indexes are gathered first because the call for each leader can recompute the
    // lines or move the content, and the loop should not run over the context's own array
    // meanwhile.
    KtArray<int> leaders;
    for (const ML_LeaderRoot *root : *context->LeaderRootPtr()) {
        if (root)
            leaders.append(root->leaderIndex);
    }
    for (int leader : leaders)
        (void)setDoglegLength(leader, length);
    return Tavo::eOk;
}

double KtDbMLeaderImp::doglegLength() const
{
    assertReadEnabled();
    if (KtDbMLeaderObjectContextData *context = currentContextData()) {
        // The first root that exists speaks for the whole multileader, even if the leaders have
        // different lengths. If its length cannot be read the loop stops there and does not try
        // the next root; the answer is then the multileader's own field.
        for (const ML_LeaderRoot *root : *context->LeaderRootPtr()) {
            if (!root)
                continue;
            double length = 0.0;
            if (doglegLength(root->leaderIndex, length) == Tavo::eOk)
                return length;
            break;
        }
    }
    return m_doglegLength;
}

Tavo::ErrorStatus KtDbMLeaderImp::setDoglegLength(int leaderIndex, double length)
{
    // Only a clearly negative length is refused: -0.5 fails, -1e-12 passes. The check stands
    // before the write assertion, so a bad length is reported even on a multileader that cannot be
    // written.
    if (length < 0.0 && std::fabs(length) > kMLeaderEditLengthTol)
        return Tavo::eInvalidInput;
    Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    if (!mleaderEditIndexInRange(leaderIndex))
        return Tavo::eInvalidIndex;
    markOverride(KtDbMLeader::kOverrideDoglegLength);
    KtDbMLeaderObjectContextData *context = currentContextData();
    if (!context)
        return Tavo::eNullPtr;
    ML_LeaderRoot *root = context->getLeaderRoot(leaderIndex);
    if (!root)
        return Tavo::eInvalidIndex;
    // Stored scaled, as the root's length is used directly in drawing units: 8 at scale 2 is held
    // as 16. m_doglegLength is not touched, so the length stays particular to this leader.
    root->doglegLength = context->scaleOverAll() * length;
    // With this flag set only the length is stored; neither the lines nor the content are brought
    // into line with it here.
    if (m_internalUseFlag)
        return Tavo::eOk;
    // With several leaders the content cannot follow the dogleg of one of them without disturbing
    // the others, so the lines are recomputed instead.
    if (context->numberMLeaders() != 1) {
        recomputeMultiLeaderLine(context);
        return Tavo::eOk;
    }
    // A single leader keeps its landing point: the content moves to the new dogleg end.
    const KtGePoint3d old = context->toleranceLocation();
    KtGePoint3d moved;
    // If no new position can be worked out, the content stays where it is and the call still
    // answers eOk, since the length itself has been stored.
    if (recomputeContentPosition(context, moved) != Tavo::eOk)
        return Tavo::eOk;
    (void)context->setToleranceLocation(moved);
    // Text and block are moved by the same displacement as the content location and not placed on
    // it, so each keeps its distance from it. A location going from (10, 0) to (12, 0) shifts both
    // by (2, 0).
    const KtGeVector3d shift = moved - old;
    if (KtDbMText *mtext = context->mtext())
        (void)mtext->setLocation(mtext->location() + shift);
    if (KtDbBlockReference *block = context->blockRef())
        (void)block->setPosition(block->position() + shift);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMLeaderImp::doglegLength(int leaderIndex, double &length) const
{
    assertReadEnabled();
    if (!mleaderEditIndexInRange(leaderIndex))
        return Tavo::eInvalidIndex;
    const KtDbMLeaderObjectContextData *context = currentContextData();
    // A missing context is reported as eInvalidIndex here, not as eNullPtr as in setDoglegLength.
    // doglegLength without an index treats each failure alike and falls back to the field.
    if (!context)
        return Tavo::eInvalidIndex;
    const ML_LeaderRoot *root = context->getLeaderRoot(leaderIndex);
    if (!root)
        return Tavo::eInvalidIndex;
    length = mleaderEditUnscaled(root->doglegLength, context->scaleOverAll());
    return Tavo::eOk;
}

// ---- leader-line properties of one line ----
// The lines' own properties are filed, but every line is drawn with the multileader's values:
// the per-line setters and getters that would suggest otherwise are refused.

Tavo::ErrorStatus KtDbMLeaderImp::setLeaderLineType(int, KtDbMLeaderStyle::LeaderType)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbMLeaderImp::getLeaderLineType(int leaderLineIndex,
                                                    KtDbMLeaderStyle::LeaderType &type) const
{
    assertReadEnabled();
    if (!mleaderEditIndexInRange(leaderLineIndex))
        return Tavo::eInvalidIndex;
    const KtDbMLeaderObjectContextData *context = currentContextData();
    if (!context)
        return Tavo::eNullPtr;
    const ML_Leader *line = context->getLeaderLineByLeaderLineIndex(leaderLineIndex);
    if (!line)
        return Tavo::eInvalidIndex;
    // This is the type filed with the line itself, not the multileader's m_leaderLineType.
    type = line->leaderType;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMLeaderImp::setLeaderLineColor(int, const KtCmColor &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbMLeaderImp::getLeaderLineColor(int, KtCmColor &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbMLeaderImp::setLeaderLineTypeId(int, KtDbObjectId)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbMLeaderImp::getLeaderLineTypeId(int, KtDbObjectId &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbMLeaderImp::setLeaderLineWeight(int leaderLineIndex, KtDb::LineWeight weight)
{
    // Takes a line index but also sets the multileader's own lineweight and its override, so the
    // value applies beyond the line named.
    return mleaderEditSetLineCopy(*this, leaderLineIndex, m_leaderLineWeight,
                                  &ML_Leader::lineWeight, weight,
                                  KtDbMLeader::kOverrideLeaderLineWeight);
}

Tavo::ErrorStatus KtDbMLeaderImp::getLeaderLineWeight(int, KtDb::LineWeight &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbMLeaderImp::setArrowSymbolId(int leaderLineIndex, KtDbObjectId arrowSymbolId)
{
    Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    if (!mleaderEditIndexInRange(leaderLineIndex))
        return Tavo::eInvalidIndex;
    // Drawing takes a line's pool entry before the multileader's arrowhead: the line's own
    // arrowhead is the entry, and a line given the multileader's arrowhead needs none. The line
    // keeps the id as well, as it keeps its own lineweight and arrowhead size: the pool is not
    // filed in every version, the line is.
    const KtDbMLeaderObjectContextData *context = currentContextData();
    ML_Leader *line = context ? context->getLeaderLineByLeaderLineIndex(leaderLineIndex) : nullptr;
    // This branch comes before the checks for context and line, so going back to the multileader's
    // arrowhead works without either. The line's own id is made null along with the pool entry, so
    // that the two do not disagree.
    if (arrowSymbolId == m_arrowSymbolId) {
        m_arrowHeads.erase(leaderLineIndex);
        if (line)
            line->arrowSymbolId = KtDbObjectId();
        return Tavo::eOk;
    }
    if (!context)
        return Tavo::eNullPtr;
    if (!line)
        return Tavo::eInvalidIndex;
    // Context and line have been checked by now, so no pool entry is made for a line that does not
    // exist. The entry and the line's id are written together and must stay equal.
    ML_ArrowHeadPool &entry = m_arrowHeads[leaderLineIndex];
    entry.isDefault = false;
    entry.arrowHeadId = arrowSymbolId;
    line->arrowSymbolId = arrowSymbolId;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMLeaderImp::getArrowSymbolId(int, KtDbObjectId &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbMLeaderImp::setArrowSize(int leaderLineIndex, double size)
{
    // As with the lineweight, the size is stored in the multileader's field as well as in the
    // line. The line's copy is the size as given, without the overall scale that setArrowSize for
    // the whole multileader applies to the context.
    return mleaderEditSetLineCopy(*this, leaderLineIndex, m_arrowSize, &ML_Leader::arrowSize, size,
                                  KtDbMLeader::kOverrideArrowSize);
}

Tavo::ErrorStatus KtDbMLeaderImp::getArrowSize(int, double &) const
{
    return Tavo::eNotImplementedYet;
}
