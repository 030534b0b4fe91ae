// Placing a multileader: moves, plane, content positions, connection points, the entity
// protocol members of placement and the colours it resolves for drawing.

#include "KtCmColor.h"
#include "KtCmEntityColor.h"
#include "KtDbBlockReference.h"
#include "KtDbExtents.h"
#include "KtDbGlobals.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbLine.h"
#include "KtDbMLeaderImp.h"
#include "KtDbMLeaderObjectContextData.h"
#include "KtDbMText.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbSymbolUtilities.h"
#include "KtGeMatrix3d.h"
#include "KtRxModuleGlobal.h"

namespace {

constexpr _GUID kMLeaderPlacementClassId = {
        0xD0BA6A41, 0xA2EB, 0x40C1, {0x9A, 0xC8, 0x7B, 0xBC, 0xC4, 0xDC, 0x84, 0xDE}};
// The low three bytes are the RGB value and the top byte is the same 0xC2 that resolveColor puts
// in front of a palette colour, so black, white and looked-up colours all leave it in one format.
constexpr unsigned int kMLeaderPlacementBlack = 0xC2000000u;
constexpr unsigned int kMLeaderPlacementWhite = 0xC2FFFFFFu;
// The second way a colour can say "by layer". resolveColor would turn this index into black, so
// getLayerColor has to replace it with the colour of the layer beforehand.
constexpr short kMLeaderPlacementByLayerIndex = 256;

/// The colour of a layer record, as drawing resolves it: black when the layer cannot be opened
/// or is frozen.
KtCmEntityColor mleaderPlacementLayerRecordColor(const KtDbObjectId &layerId)
{
    KtDbLayerTableRecord *layer = nullptr;
    if (ktdbOpenObjectAs(layerId, layer, KtDb::kForRead) != Tavo::eOk)
        return KtCmEntityColor(kMLeaderPlacementBlack);
    KtCmEntityColor color(kMLeaderPlacementBlack);
    if (!layer->isFrozen()) {
        color = layer->color().entityColor();
        if (color.colorMethod() == KtCmEntityColor::kByACI) {
            const short index = color.colorIndex();
            // A layer has no further layer to defer to, so an index outside 1 to 255 is replaced
            // by 7. An index of 256 on the record becomes 7 here, and resolveColor then makes it
            // white.
            if (index < 1 || index > 255)
                (void)color.setColorIndex(7);
        } else if (layer->isOff()) {
            // Reached only when the layer colour is not an ACI index. The RGB bytes stay and just
            // the method byte is replaced by kLayerOff. resolveColor has no case for that method,
            // so getLayerColor ends with black for such a layer.
            KtCmEntityColor::RGBM word;
            word.whole = color.color();
            word.mdata.colorMethod = KtCmEntityColor::kLayerOff;
            color = KtCmEntityColor(word.whole);
        }
    }
    (void)layer->close();
    return color;
}

} // namespace

// ---- plane and moves ---------------------------------------------------------------------------

KtGePlane KtDbMLeaderImp::plane() const
{
    // Without context data the world XY plane is returned, so a caller gets a usable plane and has
    // no error to check.
    const KtDbMLeaderObjectContextData *context = currentContextData();
    return context ? context->gePlanet() : KtGePlane::kXYPlane;
}

// Carries the multileader over to another plane by transforming the entity and then storing the
// plane. A point 3 along the x axis and 2 along the y axis of the old plane has the same 3 and 2
// in newPlane afterwards. The matrix reads the old plane, so it has to be built before setgePlanet
// replaces it. Without write access or context data nothing changes, and no status reports it.
void KtDbMLeaderImp::setPlane(const KtGePlane &newPlane)
{
    if (assertWriteEnabled(true, true) != Tavo::eOk)
        return;
    KtDbMLeaderObjectContextData *context = currentContextData();
    if (!context)
        return;
    // The same coordinates in the new plane as in the old one.
    const KtGeMatrix3d xform =
            KtGeMatrix3d::planeToWorld(newPlane) * KtGeMatrix3d::worldToPlane(context->gePlanet());
    (void)transformBy(xform);
    (void)context->setgePlanet(newPlane);
}

// Works on the current context data; the null check for it is made in
// setContextObjectBlockPosition.
Tavo::ErrorStatus KtDbMLeaderImp::moveMLeader(const KtGeVector3d &vector,
                                              KtDbMLeader::MoveType moveType, bool autoSwitchDogleg)
{
    return setContextObjectBlockPosition(vector, moveType, currentContextData(), autoSwitchDogleg);
}

// Shifts the content and landing points by the part of vector that lies in the multileader's
// plane. moveType decides how many leader vertices follow: for a line with three vertices,
// kMoveAllPoints moves three, kMoveContentAndDoglegPoints none, and any other type the last two.
Tavo::ErrorStatus KtDbMLeaderImp::setContextObjectBlockPosition(
        const KtGeVector3d &vector, KtDbMLeader::MoveType moveType,
        KtDbMLeaderObjectContextData *context, bool autoSwitch)
{
    // A zero move leaves the geometry alone but still lets the dogleg switch sides if asked to.
    // This comes before the null check, so a zero move without autoSwitch succeeds even when there
    // is no context.
    if (vector.isZeroLength())
        return autoSwitch ? autoSwitchDogleg(context) : Tavo::eOk;
    if (!context)
        return Tavo::eNullPtr;
    const KtGeVector3d n = context->gePlanet().normal();
    // Projecting along the normal onto the plane removes the out-of-plane part, so the points
    // cannot leave the plane. With the normal (0,0,1), a vector (3,4,5) becomes the move (3,4,0).
    const KtGeMatrix3d move = KtGeMatrix3d::translation(vector.project(n, n));

    KtArray<ML_LeaderRoot *> &roots = *context->LeaderRootPtr();
    for (int i = 0; i < roots.length(); ++i) {
        ML_LeaderRoot *root = roots[i];
        if (!root)
            continue;
        // lastLeaderPoint has a meaning only while this flag is set. The dogleg's length and
        // direction are not touched here, so its far end moves by the same amount.
        if (root->hasLastLeaderPoint)
            root->lastLeaderPoint.transformBy(move);
        // The vertices of the lines stay where they are, so the stretch between the last vertex
        // and the landing point takes up the move.
        if (moveType == KtDbMLeader::kMoveContentAndDoglegPoints)
            continue;
        for (int j = 0; j < root->leaderLines.length(); ++j) {
            ML_Leader *line = root->leaderLines[j];
            if (!line)
                continue;
            // Vertex 0 carries the arrowhead and stays anchored unless all points move. A line
            // with a single vertex is then not moved at all.
            const int first = moveType == KtDbMLeader::kMoveAllPoints ? 0 : 1;
            for (int k = first; k < line->points.length(); ++k)
                line->points[k].transformBy(move);
        }
    }
    // Despite its name this is the base point of the content in general: connectionPoint and
    // recomputePosition start from it for text and blocks too, so it moves whatever the content
    // type is.
    KtGePoint3d base = context->toleranceLocation();
    base.transformBy(move);
    (void)context->setToleranceLocation(base);
    // The text and the block hold their own positions, so each must get the same move or it would
    // drift away from the base point.
    if (KtDbMText *mtext = context->mtext())
        (void)mtext->transformBy(move);
    if (KtDbBlockReference *blockRef = context->blockRef())
        (void)blockRef->transformBy(move);
    // The move lies in the plane, so the plane itself stays the same and just its origin shifts.
    // With all points moved, this keeps their coordinates relative to the plane as they were. The
    // axes are passed on unchanged.
    if (moveType == KtDbMLeader::kMoveAllPoints) {
        KtGePoint3d origin;
        KtGeVector3d xAxis;
        KtGeVector3d yAxis;
        context->gePlanet().getCoordSystem(origin, xAxis, yAxis);
        origin.transformBy(move);
        (void)context->setgePlanet(KtGePlane(origin, xAxis, yAxis));
    }
    return autoSwitch ? autoSwitchDogleg(context) : Tavo::eOk;
}

// ---- content positions -------------------------------------------------------------------------

Tavo::ErrorStatus KtDbMLeaderImp::setBlockPosition(const KtGePoint3d &position)
{
    Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    KtDbMLeaderObjectContextData *context = currentContextData();
    if (!context)
        return Tavo::eNullPtr;
    KtDbBlockReference *blockRef = context->blockRef();
    if (m_contentType != KtDbMLeaderStyle::kContentBlock || !blockRef)
        return Tavo::eInvalidContext;
    // The target is dropped onto the plane and turned into a move from the block's present
    // position, so the block, base point and landing points shift together. In the XY plane, a
    // block at (2,1,0) sent to (5,5,9) moves by (3,4,0).
    const KtGeVector3d v = position.orthoProject(context->gePlanet()) - blockRef->position();
    return setContextObjectBlockPosition(v, KtDbMLeader::kMoveContentAndDoglegPoints, context,
                                         false);
}

// Works like setBlockPosition, but measures the move from the text's own location and not from the
// base point. The content type is tested before the context, so the wrong type gives
// eInvalidContext even when no context exists, while missing text gives eNullPtr.
Tavo::ErrorStatus KtDbMLeaderImp::setTextLocation(const KtGePoint3d &location)
{
    Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    if (m_contentType != KtDbMLeaderStyle::kContentMText)
        return Tavo::eInvalidContext;
    KtDbMLeaderObjectContextData *context = currentContextData();
    if (!context || !context->mtext())
        return Tavo::eNullPtr;
    const KtGeVector3d v =
            location.orthoProject(context->gePlanet()) - context->mtext()->location();
    return setContextObjectBlockPosition(v, KtDbMLeader::kMoveContentAndDoglegPoints, context,
                                         false);
}

// Sets the base point directly and does not go through setContextObjectBlockPosition, so this
// method shifts no landing points or leader vertices.
Tavo::ErrorStatus KtDbMLeaderImp::setToleranceLocation(const KtGePoint3d &location)
{
    Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    KtDbMLeaderObjectContextData *context = currentContextData();
    if (!context)
        return Tavo::eNullPtr;
    if (!hasContent() || m_contentType != KtDbMLeaderStyle::kContentTolerance)
        return Tavo::eInvalidContext;
    return context->setToleranceLocation(location.orthoProject(context->gePlanet()));
}

// location is written only when eOk is returned; on an error the caller's point keeps its value.
Tavo::ErrorStatus KtDbMLeaderImp::getToleranceLocation(KtGePoint3d &location) const
{
    const KtDbMLeaderObjectContextData *context = currentContextData();
    if (!context)
        return Tavo::eNullPtr;
    if (!hasContent() || m_contentType != KtDbMLeaderStyle::kContentTolerance)
        return Tavo::eInvalidContext;
    location = context->toleranceLocation();
    return Tavo::eOk;
}

// Makes no test of the content type, unlike the overload that returns a status. A null context
// gives the world origin.
KtGePoint3d KtDbMLeaderImp::getToleranceLocation(KtDbMLeaderObjectContextData *context) const
{
    return context ? context->toleranceLocation() : KtGePoint3d::kOrigin;
}

Tavo::ErrorStatus KtDbMLeaderImp::getContentGeomExtents(KtDbExtents &extents) const
{
    return getContentGeomExtents(extents, currentContextData());
}

// ---- connection point --------------------------------------------------------------------------

Tavo::ErrorStatus
KtDbMLeaderImp::connectionPoint(const KtGeVector3d &vector, KtGePoint3d &point,
                                KtDbMLeaderStyle::TextAttachmentDirection direction) const
{
    // vector serves as a direction here and is normalised below, which a zero vector does not
    // allow.
    if (vector.isZeroLength())
        return Tavo::eInvalidInput;
    KtDbMLeaderObjectContextData *context = currentContextData();
    if (!context)
        return Tavo::eInvalidContext;
    if (hasContent()) {
        const KtGeVector3d u = vector.normal();
        KtGeVector3d axis;
        getAxis(axis);
        point = context->toleranceLocation();
        // A direction against the content axis connects at the base point itself, any other on the
        // far side of the content. With the axis (1,0,0), (-2,0,0) stays at the base point and
        // (3,0,0) crosses the content; a perpendicular direction counts as the far side.
        if (vector.dotProduct(axis) < 0.0)
            return Tavo::eOk;
        if (direction == KtDbMLeaderStyle::kAttachVertical) {
            const KtDbMText *mtext = context->mtext();
            // The distance is the height of the text plus a fifth of one character height: 5 plus
            // 0.2 times 2.5 gives 5.5. Without text it is zero and the base point stands.
            const double h = mtext ? calcMTextFieldHeight(mtext) + 0.2 * mtext->textHeight() : 0.0;
            point += h * context->getAxis();
        } else {
            // u has unit length, so the step equals the content width however long vector was. The
            // next statement takes away the offset of the left attachment and adds that of the
            // right one; with equal attachments the two cancel.
            point += calcContentWidth(context) * u;
            point -= recomputeMTextDirectionByTextAttachmentType(context,
                                                                 context->styleLeftAttachment())
                     - recomputeMTextDirectionByTextAttachmentType(context,
                                                                   context->styleRightAttachment());
        }
        return Tavo::eOk;
    }
    // Without content the answer is the end of the first root's dogleg, and further roots are not
    // consulted. For a landing point (10,5), length 2 and base vector (1,0) that is (12,5).
    const KtArray<ML_LeaderRoot *> &roots = *context->LeaderRootPtr();
    const ML_LeaderRoot *root = roots.isEmpty() ? nullptr : roots[0];
    if (!root || !root->hasLastLeaderPoint)
        return Tavo::eInvalidContext;
    point = root->lastLeaderPoint + root->doglegLength * root->baseVector;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMLeaderImp::connectionPoint(const KtGeVector3d &vector,
                                                  KtGePoint3d &point) const
{
    return connectionPoint(vector, point, m_textAttachmentDirection);
}

// ---- block content position --------------------------------------------------------------------

KtGePoint3d KtDbMLeaderImp::recomputePosition(KtDbMLeaderObjectContextData *context) const
{
    if (!context)
        return KtGePoint3d::kOrigin;
    const KtGePoint3d base = context->toleranceLocation();
    KtDbBlockReference *blockRef = context->blockRef();
    KtGePoint3d a;
    KtGePoint3d b;
    // With force false, a block connected at its base point and without a dogleg yields a and b
    // equal to its position. The sum at the end then reduces to the base point.
    if (!blockRef || calcBlockReferenceWidth(a, b, context, false) != Tavo::eOk)
        return base;
    KtGeVector3d axis;
    getAxis(axis);
    // The boundary point that comes first along the axis goes onto the content base point.
    const KtGePoint3d &first = (b - a).dotProduct(axis) >= 0.0 ? a : b;
    // Returns the position the block should have and does not move it. With the base point at x
    // 10, the block at x 4 and its first boundary point at x 3, the result is 11: a shift by 7
    // brings 3 to 10.
    return base + (blockRef->position() - first);
}

// Finds where a line along the content axis crosses the block's geometry. The line runs through
// the middle of the extents or through the insertion point, depending on the connection type. a
// and b both fall back to that point when nothing is crossed, and stay unwritten when an error is
// returned.
Tavo::ErrorStatus KtDbMLeaderImp::calcBlockReferenceWidth(KtGePoint3d &a, KtGePoint3d &b,
                                                          KtDbMLeaderObjectContextData *context,
                                                          bool force) const
{
    if (!context)
        return Tavo::eNullPtr;
    KtDbBlockReference *blockRef = context->blockRef();
    if (!blockRef)
        return Tavo::eInvalidContext;
    KtGePoint3d c = blockRef->position();
    if (context->blockConnectionType() == KtDbMLeaderStyle::kConnectAtExtentsMiddle) {
        KtDbExtents extents;
        const Tavo::ErrorStatus es = blockRef->getGeomExtents(extents);
        if (es != Tavo::eOk)
            return es;
        c = extents.minPoint() + 0.5 * (extents.maxPoint() - extents.minPoint());
    }
    a = c;
    b = c;
    // In this case the insertion point itself is the answer, so the costlier intersection is
    // skipped. force asks for the crossings all the same.
    if (!force && context->blockConnectionType() == KtDbMLeaderStyle::kConnectAtBasePoint
        && !isDoglegEnabled())
        return Tavo::eOk;

    KtGeVector3d axis;
    getAxis(axis);
    // Just the direction of this unit-long line matters: kExtendArgument lets it run on beyond
    // both ends, so it reaches the outline of a block of any size.
    KtDbLine line(c, c + axis);
    const KtGePlane projection = context->gePlanet();
    KtArray<KtGePoint3d> points;
    (void)calIntersectWith(blockRef, &line, KtDb::kExtendArgument, &projection, points, 0);
    if (points.length() == 1) {
        a = points[0];
        b = points[0];
    } else if (points.length() == 2) {
        a = points[0];
        b = points[1];
    } else if (points.length() > 2) {
        // The farthest point on each side of c; a side without points keeps c.
        double farA = -1.0;
        // Starting below zero lets a crossing that coincides with c, at distance 0, still count as
        // found.
        double farB = -1.0;
        for (int i = 0; i < points.length(); ++i) {
            const double d = c.distanceTo(points[i]);
            // Crossings at or beyond c in world X compete for a, the others for b. With c at x 5
            // and crossings at 1, 6 and 9, a gets 9 and b gets 1. recomputePosition sorts the pair
            // along the axis itself, so it does not rely on this order.
            if ((c - points[i]).dotProduct(KtGeVector3d::kXAxis) <= 0.0) {
                if (d > farA) {
                    farA = d;
                    a = points[i];
                }
            } else if (d > farB) {
                farB = d;
                b = points[i];
            }
        }
    }
    return Tavo::eOk;
}

// ---- entity protocol ---------------------------------------------------------------------------

Tavo::ErrorStatus KtDbMLeaderImp::getTransformedCopy(const KtGeMatrix3d &xform,
                                                     KtDbEntity *&copy) const
{
    return KtDbEntityImp::getTransformedCopy(xform, copy);
}

void KtDbMLeaderImp::gripStatus(KtDb::GripStat) {}

// Grips are dragged in the multileader's own plane, whichever grip it is, so the first argument is
// not used. The output values are left alone when there is no context data.
Tavo::ErrorStatus KtDbMLeaderImp::getGripEntityUCS(const void *, KtGeVector3d &normal,
                                                   KtGePoint3d &origin, KtGeVector3d &xAxis) const
{
    const KtDbMLeaderObjectContextData *context = currentContextData();
    if (!context)
        return Tavo::eNullPtr;
    const KtGePlane thePlane = context->gePlanet();
    KtGeVector3d yAxis;
    thePlane.getCoordSystem(origin, xAxis, yAxis);
    normal = thePlane.normal();
    return Tavo::eOk;
}

// Switching on and off share one base class method; the last argument tells them apart, true here
// and false in unhighlight.
Tavo::ErrorStatus KtDbMLeaderImp::highlight(const KtDbFullSubentPath &path, bool highlightAll) const
{
    return KtDbEntityImp::highlight(path, highlightAll, true);
}

Tavo::ErrorStatus KtDbMLeaderImp::unhighlight(const KtDbFullSubentPath &path,
                                              bool highlightAll) const
{
    return KtDbEntityImp::highlight(path, highlightAll, false);
}

// A null classId is accepted and still gives eOk.
Tavo::ErrorStatus KtDbMLeaderImp::getClassID(_GUID *classId) const
{
    if (classId)
        *classId = kMLeaderPlacementClassId;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMLeaderImp::subGetClassID(_GUID *) const
{
    return Tavo::eNotImplementedYet;
}

// Stores the pointer and nothing more: a manager set earlier is not deleted here, so its lifetime
// has to be handled elsewhere.
Tavo::ErrorStatus KtDbMLeaderImp::setContextDataManager(void *manager)
{
    m_contextDataManager = manager;
    return Tavo::eOk;
}

void *KtDbMLeaderImp::getContextDataManager() const
{
    return m_contextDataManager;
}

// ---- colours -----------------------------------------------------------------------------------

void KtDbMLeaderImp::resolveColor(KtCmEntityColor &out, const KtCmEntityColor &in)
{
    // Reduces a colour to one that no longer depends on a layer or block. Palette indexes and true
    // colours keep their appearance; any other method falls to black, so out is set on every path.
    switch (in.colorMethod()) {
    case KtCmEntityColor::kByACI: {
        // Indexes 0 and 256 stand for by block and by layer and have no RGB of their own, hence
        // black. Index 7 is fixed to white and not looked up. For the rest the top byte of the
        // table value is masked off and replaced by 0xC2.
        const short index = in.colorIndex();
        if (index == 0 || index == kMLeaderPlacementByLayerIndex)
            out = KtCmEntityColor(kMLeaderPlacementBlack);
        else if (index == 7)
            out = KtCmEntityColor(kMLeaderPlacementWhite);
        else if (index > 0 && index < 256)
            out = KtCmEntityColor(
                    0xC2000000u
                    | (KtCmEntityColor::lookUpRGB(static_cast<unsigned char>(index)) & 0xFFFFFFu));
        else
            out = KtCmEntityColor(kMLeaderPlacementBlack);
        break;
    }
    case KtCmEntityColor::kByColor:
        out = in;
        break;
    default:
        out = KtCmEntityColor(kMLeaderPlacementBlack);
        break;
    }
}

KtCmEntityColor KtDbMLeaderImp::ktcmGetLayerColorTableColor(KtDbGlobals *, int,
                                                            const KtDbObjectId &layerId)
{
    // A layer colour table hands out no entries here, so the layer record always answers.
    return mleaderPlacementLayerRecordColor(layerId);
}

// Gives the colour to draw with: a by-layer colour is first exchanged for that of the layer, then
// resolveColor flattens the result.
KtCmColor KtDbMLeaderImp::getLayerColor(const KtCmColor &color, const KtDbObjectId &layerId) const
{
    KtCmEntityColor in = color.entityColor();
    // By layer can be written as a method or as ACI index 256. The two are kept apart because they
    // differ below when the layer has no index.
    const bool byLayer = in.colorMethod() == KtCmEntityColor::kByLayer;
    const bool byIndex256 = in.colorMethod() == KtCmEntityColor::kByACI
                            && in.colorIndex() == kMLeaderPlacementByLayerIndex;
    if (byLayer || byIndex256) {
        int layerIndex = -1;
        if (const KtDbSymbolUtilities::Services *svc = ktdbGetSymbolSvc())
            (void)svc->layerObjectIdToIndex(layerId, layerIndex, layerId.database());
        KtDbGlobals *globals = s_pServices && s_pServices->workingGlobals()
                                       ? s_pServices->workingGlobals()
                                       : getDefaultGlobals();
        // When no layer index was found, index 256 gives black straight away, while the by-layer
        // method still asks the layer record.
        if (byIndex256 && layerIndex < 0)
            in = KtCmEntityColor(kMLeaderPlacementBlack);
        else
            in = ktcmGetLayerColorTableColor(globals, layerIndex, layerId);
    }
    // The colour taken from a layer passes through here as well, so a layer with index 7 comes out
    // as 0xC2FFFFFF.
    KtCmEntityColor out;
    resolveColor(out, in);
    KtCmColor result;
    (void)result.setColor(out.color());
    return result;
}
