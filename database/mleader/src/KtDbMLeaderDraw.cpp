// How a multileader hands its content, leader lines, arrowheads, doglegs, underlines and frame to
// the drawing system, and the geometric questions that layout, grips and editing share with it.
// Drawing never changes the multileader: whatever a piece needs changed (a colour, a field's
// value, a height, attribute values) is changed on a temporary copy.

#include "KtDbAnnotationScale.h"
#include "KtDbAttribute.h"
#include "KtDbAttributeDefinition.h"
#include "KtDbBlockReference.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbField.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbImpText.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbLine.h"
#include "KtDbMLeader.h"
#include "KtDbMLeaderImp.h"
#include "KtDbMLeaderObjectContextData.h"
#include "KtDbMText.h"
#include "KtDbObjectContextData.h"
#include "KtDbObjectContextDataManager.h"
#include "KtDbSpline.h"
#include "KtDbSystemInternals.h"
#include "KtDmUtil.h"
#include "KtGeMatrix3d.h"
#include "KtGePlane.h"
#include "KtGeScale3d.h"
#include "KtGiDisplayStyle.h"
#include "KtGiSubEntityTraits.h"
#include "KtGiTypes.h"
#include "KtGiViewportDraw.h"
#include "KtGiWorldDraw.h"
#include "KtGiWorldGeometry.h"
#include "KtRxModuleGlobal.h"
#include "TavoMemory.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Lengths and plane components at or below about this size count as zero. It guards the division
// in calcEcsDirNormalReleateVal, refuses an arrowhead without size, and decides whether a text's
// descent was measured or is missing.
constexpr double kMLeaderDrawTol = 1e-10;
constexpr double kMLeaderDrawHalfPi = 1.57079632679489661923;
constexpr double kMLeaderDrawPi = 3.14159265358979323846;
/// The height a text content without a height of its own is drawn and measured with.
constexpr double kMLeaderDrawHeightlessTextHeight = 1.0;

constexpr std::int64_t kMLeaderDrawArrowMarker = 1;
constexpr std::int64_t kMLeaderDrawLineMarker = 5001;
constexpr std::int64_t kMLeaderDrawDoglegMarker = 10001;
constexpr std::int64_t kMLeaderDrawMTextMarker = 15001;
// The text frame is drawn with this marker as well, so a pick on either reports the same number.
constexpr std::int64_t kMLeaderDrawUnderlineMarker = 15002;
constexpr std::int64_t kMLeaderDrawBlockMarker = 15004;
// The last base is open-ended: attributes count up from here, one step for each attribute text
// drawn.
constexpr std::int64_t kMLeaderDrawFirstAttributeMarker = 15005;

/// Lineweights that the traits take over; by layer and by block leave the entity's own.
bool mleaderDrawTakesWeight(KtDb::LineWeight weight)
{
    return weight != KtDb::kLnWtByLayer && weight != KtDb::kLnWtByBlock;
}

/// A copy of an entity that belongs to no database, of the entity's own class.
template <class T> std::unique_ptr<T> mleaderDrawCopy(const T *entity)
{
    // Null in gives null out, so callers need to test just the returned pointer. The caller owns
    // the copy and frees it when it goes out of scope.
    if (!entity)
        return nullptr;
    return std::unique_ptr<T>(T::cast(entity->clone()));
}

/// Left and right attachments that draw a line under the text.
bool mleaderDrawUnderlines(int attachment)
{
    return attachment == KtDbMLeaderStyle::kAttachBottomLine
           || attachment == KtDbMLeaderStyle::kAttachBottomOfTopLineUnderlined
           || attachment == KtDbMLeaderStyle::kAttachAllLinesUnderlined;
}

} // namespace

// True when the matrix sends X to a vector with a negative x, or Y to a vector with a negative y.
// A mirror image in x gives -1 on the first test. A half turn about Z gives -1 too, so the answer
// also covers turns of more than a right angle.
bool isMatrixMirrored(const KtGeMatrix3d &matrix)
{
    KtGeVector3d x = KtGeVector3d::kXAxis;
    x.transformBy(matrix);
    if (x.dotProduct(KtGeVector3d::kXAxis) < 0.0)
        return true;
    KtGeVector3d y = KtGeVector3d::kYAxis;
    y.transformBy(matrix);
    return y.dotProduct(KtGeVector3d::kYAxis) < 0.0;
}

// ---- the pieces --------------------------------------------------------------------------------

bool KtDbMLeaderImp::worldDraw(KtGiWorldDraw *worldDraw)
{
    if (!worldDraw)
        return true;
    // The context data carries the plane, the content and the leader roots that the pieces below
    // read. Without it there is nothing to place, and the draw still reports itself as done.
    KtDbMLeaderObjectContextData *context = currentContextData();
    if (!context)
        return true;
    KtGiEdgeStyle edgeStyle;
    edgeStyle.setEdgeModifiers(0);
    (void)worldDraw->subEntityTraits().setEdgeStyleOverride(7, edgeStyle);
    // The pieces share one set of traits, and the first two leave their colour and marker behind.
    // Each piece therefore sets its own colour and marker before it draws; a new piece added here
    // must do the same.
    drawBlockReferenceContentType(worldDraw, context);
    drawMTextContentField(worldDraw, context);
    drawMLeaderLeaderLine(worldDraw, context);
    drawMTextFrame(worldDraw, context);
    return true;
}

// worldDraw emits all the geometry and returns true on every path, so nothing remains to be done
// for a single viewport.
void KtDbMLeaderImp::viewportDraw(KtGiViewportDraw *) {}

void KtDbMLeaderImp::drawBlockReferenceContentType(KtGiWorldDraw *worldDraw,
                                                   KtDbMLeaderObjectContextData *context)
{
    if (!worldDraw || !context || m_contentType != KtDbMLeaderStyle::kContentBlock
        || !context->blockRef())
        return;
    // The context's block reference keeps its own colour and layer: a copy takes the drawn ones.
    std::unique_ptr<KtDbBlockReference> reference = mleaderDrawCopy(context->blockRef());
    if (!reference)
        return;
    KtGiSubEntityTraits &traits = worldDraw->subEntityTraits();
    // A by-block or by-layer block colour becomes the multileader's own colour here. It goes to
    // the traits and to the copy, because the copy's colour is what by-block attribute text takes
    // later in drawAttributeMText.
    const KtCmColor color = getRealColor(m_blockColor);
    traits.setTrueColor(color.entityColor());
    (void)reference->setColor(color, true);
    traits.setSelectionMarker(kMLeaderDrawBlockMarker);
    (void)reference->setLayer(layerId(), true);
    // While proxy graphics are saved, the block's entities are drawn one by one with their
    // by-block and by-layer colours and lineweights worked out, instead of leaving that to the
    // reference.
    if (worldDraw->regenType() == kKtGiSaveWorldDrawForProxy)
        (void)drawArrowTableBlock(worldDraw, reference.get());
    else
        (void)reference->worldDraw(worldDraw);
    // The recoloured copy is handed on rather than the context's reference, so the attributes use
    // the same transform and the drawn colour.
    drawBlockContentAttributes(worldDraw, context, reference.get());
}

// Draws one text for each non-constant attribute definition of the content block. The text comes
// from the stored value, or else from a value made for this draw. Each value is put into a
// temporary attribute, turned into an MText, placed by drawAttributeMText and drawn. The block
// record stays open for read throughout, so each early return has to close it.
void KtDbMLeaderImp::drawBlockContentAttributes(KtGiWorldDraw *worldDraw,
                                                KtDbMLeaderObjectContextData *context,
                                                KtDbBlockReference *reference)
{
    KtDbObject *object = nullptr;
    if (m_blockContentId.isNull()
        || ktdbOpenKtDbObject(object, m_blockContentId, KtDb::kForRead) != Tavo::eOk)
        return;
    KtDbBlockTableRecord *block = KtDbBlockTableRecord::cast(object);
    if (!block || !block->hasAttributeDefinitions()) {
        (void)object->close();
        return;
    }
    KtDbBlockTableRecordIterator *rawIterator = nullptr;
    if (block->newIterator(rawIterator, true, true) != Tavo::eOk || !rawIterator) {
        (void)object->close();
        return;
    }
    std::unique_ptr<KtDbBlockTableRecordIterator> iterator(rawIterator);
    // The values of definitions that have none yet are made for this draw only.
    std::vector<DrawLabel> madeLabels;
    // Making the values opens and walks the block again, so it happens at most once per draw. The
    // flag records this rather than the vector's size, since a walk may yield no values at all.
    bool labelsMade = false;
    const KtGeMatrix3d transform = reference->blockTransform();
    const bool mirrored = isMatrixMirrored(transform);
    KtDbDatabase *db = database();
    const bool mirrorText = db && db->mirrtext();
    const KtGeVector3d n = normal();
    KtGeVector3d axis;
    getAxis(axis);
    // The marker moves on after a text has been drawn and not for skipped definitions. With three
    // definitions of which the second is constant, the first gets 15005 and the third 15006.
    std::int64_t marker = kMLeaderDrawFirstAttributeMarker;
    for (; !iterator->done(); iterator->step(true, true)) {
        KtDbEntity *entity = nullptr;
        if (iterator->getEntity(entity, KtDb::kForRead) != Tavo::eOk || !entity)
            continue;
        const KtDbAttributeDefinition *definition = KtDbAttributeDefinition::cast(entity);
        // The text of a constant definition is part of the block itself, so it gets no attribute
        // here. Each entity that was opened must be closed before the loop goes on, whichever way
        // the step ends.
        if (!definition || definition->isConstant()) {
            (void)entity->close();
            continue;
        }
        DrawLabel value;
        if (!findBlockLabel(definition->objectId(), value)) {
            if (!labelsMade) {
                blockLabelsFor(context, madeLabels);
                labelsMade = true;
            }
            bool found = false;
            for (const DrawLabel &made : madeLabels) {
                if (made.attDefId == definition->objectId()) {
                    value = made;
                    found = true;
                    break;
                }
            }
            // No stored value and no made one: the definition is left out of the drawing.
            if (!found) {
                (void)entity->close();
                continue;
            }
        }
        auto attribute = std::make_unique<KtDbAttribute>();
        if (attribute->setAttributeFromBlock(definition, transform) != Tavo::eOk) {
            (void)entity->close();
            continue;
        }
        // Both flags become the opposite of the definition's. When the drawing keeps mirrored text
        // readable (mirrtext off), keepAttributePlace puts the Y flag back and shifts the text to
        // make up for it. It compares with the definition's flags, so it has to run after this
        // step.
        if (mirrored) {
            (void)attribute->mirrorInX(!definition->isMirroredInX());
            (void)attribute->mirrorInY(!definition->isMirroredInY());
            if (!mirrorText)
                keepAttributePlace(*attribute, *definition, transform);
        }
        (void)attribute->setTextString(value.text.kwszPtr());
        (void)attribute->adjustAlignment(s_pServices ? s_pServices->workingDatabase() : nullptr);
        // Asked before the conversion, because afterwards the attribute may no longer tell which
        // kind it was. The answer also decides how drawAttributeMText places the text.
        const bool multiline = attribute->isMTextAttribute();
        if (attribute->convertIntoMTextAttribute(multiline) != Tavo::eOk) {
            (void)entity->close();
            continue;
        }
        // The MText handed out is owned here and freed at the end of this step, after it has been
        // drawn.
        std::unique_ptr<KtDbMText> text(attribute->getMTextAttribute());
        // Without an MText form the attribute draws itself. It takes no marker of its own, and the
        // count does not advance.
        if (!text) {
            (void)attribute->worldDraw(worldDraw);
            (void)entity->close();
            continue;
        }
        drawAttributeMText(worldDraw, *attribute, *text, value, multiline, transform, n, axis,
                           reference);
        worldDraw->subEntityTraits().setSelectionMarker(marker);
        (void)text->worldDraw(worldDraw);
        ++marker;
        (void)entity->close();
    }
    // The iterator walks the open block record, so it is released first. Left to its unique_ptr,
    // it would outlive the close below.
    iterator.reset();
    (void)object->close();
}

// Moves a mirrored attribute whose text stays readable, so that the text covers the place the
// mirrored one would have. The shift is worked out from the raw vertical extents and the vertical
// alignment, then applied to the position and the alignment point. Nothing is moved if the text
// implementation cannot be reached.
void KtDbMLeaderImp::keepAttributePlace(KtDbAttribute &attribute,
                                        const KtDbAttributeDefinition &definition,
                                        const KtGeMatrix3d &transform) const
{
    (void)attribute.mirrorInY(definition.isMirroredInY());
    const auto *text =
            static_cast<const KtDbImpText *>(KtDbSystemInternals::getImpObject(&attribute));
    if (!text)
        return;
    KtGePoint3d low;
    KtGePoint3d high;
    double height = 0.0;
    double length = 0.0;
    double descent = 0.0;
    text->getRawExts(low, high, height, length, descent);
    const double lo = low.y;
    const double hi = high.y;
    KtGeVector3d transformedX = KtGeVector3d::kXAxis;
    transformedX.transformBy(transform);
    // The text's up direction after the transform, found by turning Y through the angle X was
    // turned by. With X sent to +Y the angle is a quarter turn, and up becomes -X. The angle is
    // measured about Z, so its sense is kept.
    KtGeVector3d yAxis = KtGeVector3d::kYAxis;
    yAxis.rotateBy(KtGeVector3d::kXAxis.angleTo(transformedX, KtGeVector3d::kZAxis),
                   KtGeVector3d::kZAxis);
    const int horizontal = attribute.horizontalMode();
    int vertical = attribute.verticalMode();
    // The horizontal mode "mid" centres the text both ways, so it overrides the vertical mode held
    // by the attribute. In the case for the middle below it then gets no offset at all.
    if (horizontal == KtDb::kTextMid)
        vertical = KtDb::kTextVertMid;
    KtGeVector3d offset(0.0, 0.0, 0.0);
    switch (vertical) {
    // The sum of the two extents tells how far the text lies off its baseline: a span from -0.5 to
    // 2.5 gives 2.0, while a span even about the baseline gives nothing.
    case KtDb::kTextBase:
        offset = (lo + hi) * yAxis;
        break;
    case KtDb::kTextBottom:
        // If the lowest extent already reaches the full descent, the offset is the plain height;
        // otherwise the descent is added twice. With descent 0.8, a span from -0.8 to 2.5 gives
        // 3.3, and a span from 0 to 2.5 gives 4.1, both against the up direction.
        offset = std::fabs(std::fabs(lo) - descent) > kMLeaderDrawTol
                         ? -(hi - lo + 2.0 * descent) * yAxis
                         : -(hi - lo) * yAxis;
        break;
    case KtDb::kTextVertMid:
        // A text centred vertically moves by its descent alone, and just when its extents reach
        // down to that descent.
        if (horizontal != KtDb::kTextMid && std::fabs(std::fabs(lo) - descent) <= kMLeaderDrawTol)
            offset = descent * yAxis;
        break;
    case KtDb::kTextTop:
        offset = (hi - lo) * yAxis;
        break;
    default:
        break;
    }
    // The extents were taken along the up direction of an unmirrored text. For a definition that
    // is itself mirrored in Y, the correction runs the other way.
    if (attribute.isMirroredInY())
        offset = -offset;
    (void)attribute.setPosition(attribute.position() - offset);
    // The position is moved against the offset in every case, but the alignment point depends on
    // the mode. It moves with the offset for text not aligned on its baseline, and for
    // right-aligned baseline text whose X axis was turned; otherwise it goes along with the
    // position.
    const bool addToAlignment = vertical != KtDb::kTextBase
                                || (horizontal == KtDb::kTextRight
                                    && !transformedX.isCodirectionalTo(KtGeVector3d::kXAxis));
    (void)attribute.setAlignmentPoint(addToAlignment ? attribute.alignmentPoint() + offset
                                                     : attribute.alignmentPoint() - offset);
}

// Prepares the text but does not draw it; the caller does that afterwards. Contents, width,
// attachment, location, normal, direction and colour are set on the MText. The attribute is
// changed as well, since its aligned points yield the final text direction. Both objects are
// temporary.
void KtDbMLeaderImp::drawAttributeMText(KtGiWorldDraw *, KtDbAttribute &attribute, KtDbMText &text,
                                        const DrawLabel &value, bool multiline,
                                        const KtGeMatrix3d &transform, const KtGeVector3d &n,
                                        const KtGeVector3d &axis,
                                        const KtDbBlockReference *reference) const
{
    // The value text of the multileader's field for this attribute stands in its place.
    wchar_t name[64];
    // The field's name ends in the value's index: index 3 looks up MLEADER_ATTFIELD3. The index
    // stored with a value must therefore stay the one its field was created under.
    std::swprintf(name, sizeof(name) / sizeof(name[0]), L"%ls%d", L"MLEADER_ATTFIELD",
                  value.uiIndex);
    // An empty field value means that there is no field to show, so the value's own text is used
    // instead.
    const KtString fieldValue = fieldValueText(name);
    (void)text.setContents(fieldValue.isEmpty() ? value.text.kwszPtr() : fieldValue.kwszPtr());
    // Multiline text is carried into the drawing by the block's transform. Single-line text is
    // placed further down from the attribute's position, which setAttributeFromBlock was already
    // given the transform for.
    if (multiline)
        (void)text.transformBy(transform);
    bool flipX = false;
    bool flipY = false;
    // The sign tells whether the text runs with the multileader's axis or against it. With axis
    // (1,0,0), a text running along (-1,0,0) gives -1. A text at right angles gives 0 and counts
    // as running with it.
    const double along = text.direction().dotProduct(axis);
    // Facing the other way calls for one flip: in Y when the text runs with the axis, in X when
    // against it. Facing the same way but running backwards calls for both, which amounts to a
    // half turn.
    if (!text.normal().isCodirectionalTo(n)) {
        flipY = along >= 0.0;
        flipX = along < 0.0;
    } else if (along < 0.0) {
        flipX = true;
        flipY = true;
    }
    if (multiline) {
        (void)text.setWidth(value.width);
        (void)text.setNormal(n);
        int attachment = text.attachment();
        // The X flip moves a left attachment to the right, and the Y flip below then works on that
        // result. With both set, top left becomes top right and then bottom right, so the order of
        // the two blocks matters.
        if (flipX) {
            if (attachment == KtDbMText::kTopLeft)
                attachment = KtDbMText::kTopRight;
            else if (attachment == KtDbMText::kMiddleLeft)
                attachment = KtDbMText::kMiddleRight;
            else if (attachment == KtDbMText::kBottomLeft)
                attachment = KtDbMText::kBottomRight;
        }
        if (flipY) {
            if (attachment == 24)
                attachment = 22;
            else if (attachment == KtDbMText::kTopRight)
                attachment = KtDbMText::kBottomRight;
            else if (attachment == KtDbMText::kTopLeft)
                attachment = KtDbMText::kBottomLeft;
        }
        (void)text.setAttachment(static_cast<KtDbMText::AttachmentPoint>(attachment));
    } else {
        (void)text.setWidth(0.0);
        (void)text.setAttachment(KtDbMText::kTopLeft);
        // The attribute's position may lie off the multileader's plane, so the nearest point on
        // the plane is taken.
        const KtGePlane plane = getMleaderContextData()->gePlanet();
        KtGePoint3d location = plane.closestPointTo(attribute.position());
        // The attribute's position is on the baseline, but the MText hangs from its top left
        // corner, so the location goes up by the text's height. With height 2.5, direction +X and
        // normal +Z, it moves 2.5 along +Y. A text flipped in Y is not raised.
        if (!flipY)
            location +=
                    text.actualHeight()
                    * KtGeVector3d(text.direction()).rotateBy(kMLeaderDrawHalfPi, text.normal());
        (void)text.setLocation(location);
        (void)text.setNormal(n);
    }
    (void)attribute.mirrorInX(flipX);
    (void)attribute.mirrorInY(flipY);
    (void)attribute.setVerticalMode(KtDb::kTextBase);
    (void)attribute.setHorizontalMode(KtDb::kTextCenter);
    (void)attribute.adjustAlignment(s_pServices ? s_pServices->workingDatabase() : nullptr);
    // With centred baseline text the position and the alignment point are two points on the
    // baseline, so their difference gives the reading direction, flips included. The mirror flags,
    // the modes and adjustAlignment must all come before this line.
    const KtGeVector3d run = attribute.alignmentPoint() - attribute.position();
    // An attribute without any run, such as one with empty text, gives no direction, and a zero
    // vector cannot be normalised. The text then keeps the direction it had.
    if (!run.isZeroLength())
        (void)text.setDirection(run.normal());
    // This needs the direction set just above. Text flipped in X starts at its other end, so it
    // goes back by its own width: 4 wide along +X moves it 4 towards -X.
    if (!multiline && flipX)
        (void)text.setLocation(text.location() - text.actualWidth() * text.direction());
    // The text is drawn on its own and not inside a block reference, so a by-block colour would
    // have nothing to refer to. The reference's colour is put in its place.
    if (text.color().isByBlock() && reference)
        (void)text.setColor(reference->color(), true);
}

// Reads the current value of a named field on the multileader. The result is empty when the
// multileader is not in a database, has no such field, or the field gives no text. Callers take an
// empty result as "use the stored text", so a field that evaluates to nothing does not blank the
// content.
KtString KtDbMLeaderImp::fieldValueText(const wchar_t *name) const
{
    KtString value;
    const KtDbObject *object = facade();
    if (!object || object->objectId().isNull())
        return value;
    KtDbField *field = nullptr;
    if (object->getField(name, field, KtDb::kForRead) != Tavo::eOk || !field)
        return value;
    // The value is read while the field is open, and the field is closed after that.
    if (const wchar_t *text = field->getValue())
        value = text;
    (void)field->close();
    return value;
}

bool KtDbMLeaderImp::findBlockLabel(KtDbObjectId definitionId, DrawLabel &value) const
{
    // Looks among the stored values by definition id. False tells the caller to fall back on a
    // made value, and the output is then left as it was.
    const ML_Label *label = blockLabelOf(definitionId);
    if (!label)
        return false;
    value.uiIndex = label->uiIndex;
    value.attDefId = label->attDefId;
    // A stored value with a null text still counts as found, with an empty text. The definition's
    // default does not replace it.
    value.text = label->text ? label->text : L"";
    value.width = label->width;
    return true;
}

void KtDbMLeaderImp::blockLabelsFor(KtDbMLeaderObjectContextData *context,
                                    std::vector<DrawLabel> &labels) const
{
    // No store is passed, so the walk collects values without changing the multileader.
    walkBlockLabels(context, labels, nullptr);
}

// Pairs the block's attribute definitions with values, in block order. Stored values are taken
// first, by place; after them, non-constant definitions get a value made from their default. With
// a store the pairing is also written back, without one it is just returned in the list. The list
// is emptied first, so an early return leaves it empty.
void KtDbMLeaderImp::walkBlockLabels(KtDbMLeaderObjectContextData *context,
                                     std::vector<DrawLabel> &labels, KtDbMLeaderImp *store) const
{
    labels.clear();
    if (m_blockContentId.isNull() || !context || !context->blockRef())
        return;
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, m_blockContentId, KtDb::kForRead) != Tavo::eOk)
        return;
    KtDbBlockTableRecord *block = KtDbBlockTableRecord::cast(object);
    KtDbBlockTableRecordIterator *rawIterator = nullptr;
    if (!block || !block->hasAttributeDefinitions()
        || block->newIterator(rawIterator, true, true) != Tavo::eOk || !rawIterator) {
        (void)object->close();
        return;
    }
    std::unique_ptr<KtDbBlockTableRecordIterator> iterator(rawIterator);
    const KtGeMatrix3d transform = context->blockRef()->blockTransform();
    // The count is taken before the walk. A storing walk may add values on the way, and these must
    // not be taken for ones that were there before.
    const int held = m_blockLabels.length();
    int i = 0;
    // Definitions count from 1 among the block's definitions, as the stored values number them.
    int number = 0;
    for (; !iterator->done(); iterator->step(true, true)) {
        KtDbEntity *entity = nullptr;
        if (iterator->getEntity(entity, KtDb::kForRead) != Tavo::eOk || !entity)
            continue;
        if (const KtDbAttributeDefinition *definition = KtDbAttributeDefinition::cast(entity)) {
            // Constant definitions count here although they get no made value. In a block with
            // definitions A, constant B and C and no stored values, A gets index 1 and C gets
            // index 3.
            ++number;
            DrawLabel label;
            label.attDefId = definition->objectId();
            if (i < held) {
                // An existing value is renumbered to the definition at its place.
                if (ML_Label *kept = m_blockLabels[i]) {
                    label.uiIndex = kept->uiIndex;
                    label.text = kept->text ? kept->text : L"";
                    label.width = kept->width;
                    // The pointer allows changes even though this method is const, so this test is
                    // what keeps a draw from altering the stored values. Without a store the new
                    // pairing shows up in the list alone.
                    if (store)
                        kept->attDefId = label.attDefId;
                }
                labels.push_back(label);
                ++i;
            } else if (!definition->isConstant()) {
                // A temporary attribute set from the definition supplies the default text and, for
                // a multiline one, the width. Its transform is the one of the context's block
                // reference.
                KtDbAttribute attribute;
                (void)attribute.setAttributeFromBlock(definition, transform);
                const KtDbMText *form =
                        attribute.isMTextAttribute() ? attribute.getMTextAttributeConst() : nullptr;
                wchar_t *text = form ? form->contents() : attribute.textString();
                label.text = text ? text : L"";
                // The text handed out belongs to the caller. It is released here, after the label
                // has taken it over and whether or not it came from the multiline form.
                void *buffer = text;
                ktutDelBuffer(buffer);
                // Single-line attributes have no wrapping width and get 0, the width
                // drawAttributeMText gives them too.
                label.width = form ? form->width() : 0.0;
                label.uiIndex = number;
                if (store)
                    (void)store->setBlockAttributeValue(label.attDefId, &attribute);
                labels.push_back(label);
                ++i;
            }
        }
        (void)entity->close();
    }
    iterator.reset();
    (void)object->close();
}

void KtDbMLeaderImp::setBlockRefAttributes()
{
    // A multileader of a drawing that is open only for read keeps its values as they are.
    if (!objectId().isNull() && !isWriteEnabled())
        return;
    // The walk is done for what it stores; the collected list is dropped. Afterwards the stored
    // values refer to the definitions the block has now, and definitions that had no value have
    // one.
    std::vector<DrawLabel> labels;
    walkBlockLabels(currentContextData(), labels, this);
}

// Takes the drawing interface common to world and viewport draws, so one method can serve both.
// The cast at the end decides which of the text's own draw methods is called.
void KtDbMLeaderImp::drawMTextContentField(KtGiCommonDraw *draw,
                                           KtDbMLeaderObjectContextData *context)
{
    if (m_contentType != KtDbMLeaderStyle::kContentMText || !draw || !context)
        return;
    KtDbMText *mtext = context->mtext();
    if (!mtext)
        return;
    KtGiSubEntityTraits &traits = draw->subEntityTraits();
    const KtCmColor color = getRealColor(m_textColor);
    traits.setTrueColor(color.entityColor());
    traits.setSelectionMarker(kMLeaderDrawMTextMarker);
    if (m_internalUseFlag && mtext->visibility() == 1)
        return;
    // The content is drawn as it is when nothing about it changes for the draw; otherwise a copy
    // takes the drawn colour, the field's value and a usable height, and the content stays.
    const KtString value = fieldValueText(L"TEXT");
    // measureMTextWithField swaps in the field's value and the stand-by height in the same way.
    // The two must stay in step, or the frame and underlines are sized for a different text than
    // the one drawn.
    const bool heightless = mtext->textHeight() <= 0.0;
    std::unique_ptr<KtDbMText> copy;
    if (!(mtext->color() == color) || !value.isEmpty() || heightless) {
        copy = mleaderDrawCopy(mtext);
        if (!copy)
            return;
        (void)copy->setColor(color, true);
        if (!value.isEmpty())
            (void)copy->setContents(value.kwszPtr());
        if (heightless)
            (void)copy->setTextHeight(kMLeaderDrawHeightlessTextHeight);
    }
    KtDbMText *drawn = copy ? copy.get() : mtext;
    if (KtGiWorldDraw *worldDraw = KtGiWorldDraw::cast(draw))
        (void)drawn->worldDraw(worldDraw);
    else if (KtGiViewportDraw *viewportDraw = KtGiViewportDraw::cast(draw))
        drawn->viewportDraw(viewportDraw);
}

// Sets the leader traits once, then draws each root's dogleg and its lines with their arrowheads,
// then the underlines. At the end the entity's own colour, linetype and lineweight are put back.
// An invisible leader type skips all of this, underlines included.
void KtDbMLeaderImp::drawMLeaderLeaderLine(KtGiWorldDraw *worldDraw,
                                           KtDbMLeaderObjectContextData *context)
{
    if (m_leaderLineType == KtDbMLeaderStyle::kLeaderInvisible || !context || !worldDraw)
        return;
    KtGiSubEntityTraits &traits = worldDraw->subEntityTraits();
    traits.setLayer(layerId());
    traits.setTrueColor(getRealColor(m_leaderLineColor).entityColor());
    KtDbDatabase *db = database();
    // By-layer and by-block linetypes leave the traits alone, so the linetype already in force
    // applies. The two ids are known through the database, so without one no linetype is set.
    if (db && !m_leaderLineTypeId.isNull() && m_leaderLineTypeId != db->byLayerLinetype()
        && m_leaderLineTypeId != db->byBlockLinetype())
        traits.setLineType(m_leaderLineTypeId);
    if (mleaderDrawTakesWeight(m_leaderLineWeight))
        traits.setLineWeight(m_leaderLineWeight);

    // The roots belong to the context data and are used in place. Slots may be null and are passed
    // over.
    KtArray<ML_LeaderRoot *> &roots = *context->LeaderRootPtr();
    for (int r = 0; r < roots.length(); ++r) {
        ML_LeaderRoot *root = roots[r];
        if (!root)
            continue;
        drawDogLeg(worldDraw, root);
        drawMultiLeaders(worldDraw, root->leaderLines, context);
    }

    traits.setSelectionMarker(kMLeaderDrawUnderlineMarker);
    KtGiGeometry *raw = worldDraw->rawGeometry();

    // Left and right attachments underline in three styles; top and bottom ones have a line in the
    // single style "centre with line". The styles are those of the current context.
    const struct
    {
        KtDbMLeaderStyle::LeaderDirectionType side;
        bool underlined;
    } sides[] = {
            {KtDbMLeaderStyle::kDirectionLeft,
             mleaderDrawUnderlines(context->styleLeftAttachment())},
            {KtDbMLeaderStyle::kDirectionRight,
             mleaderDrawUnderlines(context->styleRightAttachment())},
            {KtDbMLeaderStyle::kDirectionBottom,
             context->styleBottomAttachment() == KtDbMLeaderStyle::kAttachCenterWithLine},
            {KtDbMLeaderStyle::kDirectionTop,
             context->styleTopAttachment() == KtDbMLeaderStyle::kAttachCenterWithLine},
    };

    for (const auto &side : sides) {
        // An underline continues a leader, so a side gets one when some root actually arrives from
        // that side, not on the strength of the style alone.
        if (!side.underlined || !raw || !getMLeaderLineInfoByLeaderLineIndex(context, side.side))
            continue;
        KtArray<KtGePoint3d> points;
        // Success with an empty array is a normal answer: the right side returns it when the left
        // side's underline already covers both. Hence the check for two points.
        if (getPointsFromMTextContent(points, context, side.side) == Tavo::eOk
            && points.length() == 2)
            (void)raw->polyline(2, points.asArrayPtr(), nullptr, -1);
    }

    // Whatever is drawn next finds the multileader's own properties in force instead of the
    // leader's.
    traits.setTrueColor(entityColor());
    traits.setLineType(linetypeId());
    traits.setLineWeight(lineWeight());
}

void KtDbMLeaderImp::drawMultiLeaders(KtGiWorldDraw *worldDraw, KtArray<ML_Leader *> &lines,
                                      KtDbMLeaderObjectContextData *context)
{
    for (int i = 0; i < lines.length(); ++i) {
        ML_Leader *line = lines[i];
        if (!line)
            continue;
        // A placeholder that drawArrowHeader replaces with the place where the line has to begin.
        // It stays at the origin for a line without vertices, and drawLeaderLine draws nothing for
        // such a line.
        KtGePoint3d start = KtGePoint3d::kOrigin;
        // The arrowhead comes first because it works out the start: the tip itself, or the back of
        // the arrowhead so that the line does not run through it.
        drawArrowHeader(worldDraw, line, start, context);
        drawLeaderLine(worldDraw, line, start, context);
    }
}

// Draws the landing from the last leader point along the base vector, leaving out the gaps cut
// into it. A landing of length 8 with a gap from 3 to 5 is drawn as 0 to 3 and 5 to 8. The gaps
// are taken in stored order, which must follow the landing's direction.
void KtDbMLeaderImp::drawDogLeg(KtGiWorldDraw *worldDraw, ML_LeaderRoot *root)
{
    if (!worldDraw || !root || !isDoglegEnabled() || !root->hasLastLeaderPoint)
        return;
    KtGiGeometry *raw = worldDraw->rawGeometry();
    if (!raw)
        return;
    worldDraw->subEntityTraits().setSelectionMarker(kMLeaderDrawDoglegMarker + root->leaderIndex);
    KtGePoint3d segment[2] = {root->lastLeaderPoint, root->lastLeaderPoint};
    for (const ML_BreakPoint &gap : root->breaks) {
        segment[1] = gap.startPoint;
        (void)raw->polyline(2, segment, nullptr, -1);
        segment[0] = gap.endPoint;
    }
    segment[1] = root->lastLeaderPoint + root->doglegLength * root->baseVector;
    (void)raw->polyline(2, segment, nullptr, -1);
}

void KtDbMLeaderImp::drawArrowHeader(KtGiWorldDraw *worldDraw, ML_Leader *line, KtGePoint3d &start,
                                     KtDbMLeaderObjectContextData *context)
{
    if (!line || !worldDraw || !context || line->points.isEmpty())
        return;
    // The tip is the default start. If no arrowhead can be drawn, for example because the segment
    // is too short, the line reaches all the way to the tip.
    start = line->points[0];
    KtGiSubEntityTraits &traits = worldDraw->subEntityTraits();
    traits.setLayer(layerId());
    traits.setSelectionMarker(kMLeaderDrawArrowMarker + line->leaderLineIndex);
    const KtDbObjectId blockId = arrowSymbolId(line->leaderLineIndex);
    // No arrow block means the built-in arrowhead: a filled triangle made from getArrowPoints.
    if (blockId.isNull() || !blockId.isValid()) {
        KtArray<KtGePoint3d> points;
        KtGiGeometry *raw = worldDraw->rawGeometry();
        // Three of the four points form the triangle. The fourth is the middle of its back edge,
        // where the leader line starts.
        if (!raw || getArrowPoints(line, points, context) != Tavo::eOk || points.length() != 4)
            return;
        // The filling is needed for this triangle alone. It is put back because the leader line
        // and the remaining pieces use the same traits.
        const KtGiFillType savedFill = traits.fillType();
        traits.setFillType(kKtGiFillAlways);
        (void)raw->polygon(3, points.asArrayPtr());
        start = points[3];
        traits.setFillType(savedFill);
        return;
    }
    KtGeVector3d direction;
    if (getLastPointVector(context, line, direction) != Tavo::eOk)
        return;
    const double size = context->arrowHeadSize();
    const KtString name = KtDmUtil::globalArrowName(blockId);
    // The line stops at the back of the arrowhead: with the tip at (10,0), direction (1,0) and
    // size 2 it starts at (8,0). Arrow kinds without length let it run on to the tip.
    if (!KtDmUtil::isZeroLengthArrow(name.kwszPtr()))
        start = line->points[0] - size * direction;
    // The block is inserted at the tip, scaled evenly by the arrowhead size, and turned so that
    // its X axis follows the direction towards the tip.
    std::unique_ptr<KtDbBlockReference> reference(
            recomputeBlockReference(blockId, line->points[0], KtGeScale3d(size, size, size),
                                    calcEcsDirNormalReleateVal(direction), nullptr));
    if (!reference)
        return;
    (void)reference->setColor(m_leaderLineColor, true);
    (void)reference->setLineWeight(m_leaderLineWeight, true);
    // Drawing the block's entities changes colour and lineweight as it goes, and
    // drawArrowTableBlock leaves them as the last entity had them. The leader line that follows
    // needs the values saved here.
    const KtCmEntityColor savedColor = traits.trueColor();
    const KtDbObjectId savedLinetype = traits.lineTypeId();
    const KtDb::LineWeight savedWeight = traits.lineWeight();
    if (worldDraw->regenType() == kKtGiSaveWorldDrawForProxy)
        (void)drawArrowTableBlock(worldDraw, reference.get());
    else
        (void)reference->worldDraw(worldDraw);
    traits.setTrueColor(savedColor);
    traits.setLineType(savedLinetype);
    traits.setLineWeight(savedWeight);
}

void KtDbMLeaderImp::drawLeaderLine(KtGiWorldDraw *worldDraw, ML_Leader *line,
                                    const KtGePoint3d &start, KtDbMLeaderObjectContextData *context)
{
    if (!worldDraw || !line)
        return;
    KtGiGeometry *raw = worldDraw->rawGeometry();
    // A line without vertices has no arrow tip to start from.
    if (!raw || line->points.isEmpty())
        return;
    worldDraw->subEntityTraits().setSelectionMarker(kMLeaderDrawLineMarker + line->leaderLineIndex);
    int type = m_leaderLineType;
    // A line with bit 1 set in its override flags uses its own type when its points are gathered.
    // An invisible leader type cannot be overridden by a line.
    if (m_leaderLineType != KtDbMLeaderStyle::kLeaderInvisible && (line->lineOverrideFlags & 1u))
        type = line->leaderType;
    KtArray<KtGePoint3d> points(line->points.length() + 2, 8);
    // Breaks are filed under the index of the vertex that begins their segment. For each gap the
    // points so far are drawn up to its start, and a new run begins at its end. Vertices A and B
    // with a gap p to q after A give one polyline from the start to p and another from q through B
    // to the landing.
    if (type == KtDbMLeaderStyle::kLeaderStraight) {
        points.append(start);
        for (int i = 0; i < line->points.length(); ++i) {
            // Vertex 0 is the arrow tip; the start given by the arrowhead already stands in for
            // it.
            if (i > 0)
                points.append(line->points[i]);
            const auto found = line->breaks.find(i);
            if (found == line->breaks.end())
                continue;
            for (const ML_BreakPoint &gap : found->second) {
                points.append(gap.startPoint);
                if (points.length() >= 2)
                    (void)raw->polyline(static_cast<std::uint32_t>(points.length()),
                                        points.asArrayPtr(), nullptr, -1);
                points.setLogicalLength(0);
                points.append(gap.endPoint);
            }
        }
    } else {
        // Breaks are not cut here. The vertices are taken as they are, with the first one moved to
        // the back of the arrowhead.
        points = line->points;
        points[0] = start;
    }
    if (ML_LeaderRoot *root = line->root) {
        // With a dogleg the line ends where the dogleg begins. Without one it covers the landing's
        // length itself: from (10,5) with length 8 along (1,0) it ends at (18,5). A block attached
        // at its base point is met at its outline instead. getLastPointVector follows the same
        // rule for lines with one vertex.
        KtGePoint3d landing = root->lastLeaderPoint;
        if (!isDoglegEnabled()) {
            landing += root->doglegLength * root->baseVector;
            KtGePoint3d met;
            if (context && context->blockRef()
                && context->blockConnectionType() == KtDbMLeaderStyle::kConnectAtBasePoint
                && getNearestIntersectPt(context, line, met) == Tavo::eOk)
                landing = met;
        }
        points.append(landing);
    }
    if (points.length() < 2)
        return;
    if (m_leaderLineType == KtDbMLeaderStyle::kLeaderStraight) {
        (void)raw->polyline(static_cast<std::uint32_t>(points.length()), points.asArrayPtr(),
                            nullptr, -1);
        return;
    }
    if (m_leaderLineType != KtDbMLeaderStyle::kLeaderSpline)
        return;
    const KtGeVector3d startTangent = points[1] - points[0];
    KtGeVector3d endTangent = points.last() - points[points.length() - 2];
    // Text attached vertically, and blocks attached at their base point, let the curve end along
    // its last segment. In the other cases it ends along the root's base vector, and so runs
    // smoothly into the landing direction.
    const bool alongLastSegment =
            ((context && context->mtext()) || m_contentType == KtDbMLeaderStyle::kContentMText)
            && textAttachmentDirection(context) == KtDbMLeaderStyle::kAttachVertical;
    const bool atBlockBase =
            context && context->blockRef()
            && context->blockConnectionType() == KtDbMLeaderStyle::kConnectAtBasePoint;
    if (!alongLastSegment && !atBlockBase && line->root)
        endTangent = line->root->baseVector;
    // A tangent without length has no direction to fit the curve to, as when the start falls on
    // the second point. Nothing is drawn then.
    if (startTangent.length() == 0.0 || endTangent.length() == 0.0)
        return;
    KtDbSpline spline(points, startTangent, endTangent, 3, 0.0);
    (void)spline.worldDraw(worldDraw);
}

// Draws the box around the text with the leader's colour and lineweight. The frame and the
// underlines exclude each other, since getPointsFromMTextContent refuses while the frame is on.
void KtDbMLeaderImp::drawMTextFrame(KtGiWorldDraw *worldDraw, KtDbMLeaderObjectContextData *context)
{
    if (!worldDraw || m_leaderLineType == KtDbMLeaderStyle::kLeaderInvisible || !m_enableFrameText)
        return;
    KtGiSubEntityTraits &traits = worldDraw->subEntityTraits();
    traits.setSelectionMarker(kMLeaderDrawUnderlineMarker);
    traits.setLayer(layerId());
    traits.setTrueColor(getRealColor(m_leaderLineColor).entityColor());
    if (mleaderDrawTakesWeight(m_leaderLineWeight))
        traits.setLineWeight(m_leaderLineWeight);
    KtArray<KtGePoint3d> points;
    KtGiGeometry *raw = worldDraw->rawGeometry();
    // Five points make a closed rectangle, the last one repeating the first. For content that is
    // not text the calculation fails and no frame appears.
    if (calcMTextFramePts(points, context) == Tavo::eOk && points.length() == 5 && raw)
        (void)raw->polyline(5, points.asArrayPtr(), nullptr, -1);
    // The multileader's own colour as a whole: an index alone would lose a true colour.
    traits.setTrueColor(entityColor());
    traits.setLineWeight(lineWeight());
}

// Draws the entities of a reference's block one by one, replacing by-block and by-layer colours
// and lineweights with actual ones. It serves both the block content and the arrowheads. False
// means that there was no reference; a block that cannot be opened still returns true. The traits
// are left as the last entity set them.
bool KtDbMLeaderImp::drawArrowTableBlock(KtGiWorldDraw *worldDraw,
                                         KtDbBlockReference *reference) const
{
    if (!reference)
        return false;
    if (!worldDraw)
        return true;
    KtCmColor layerColor;
    // These starting values also apply if the layer cannot be opened.
    KtDb::LineWeight layerWeight = KtDb::kLnWtByLwDefault;
    KtDbObject *object = nullptr;
    if (!layerId().isNull() && ktdbOpenKtDbObject(object, layerId(), KtDb::kForRead) == Tavo::eOk) {
        if (const KtDbLayerTableRecord *layer = KtDbLayerTableRecord::cast(object)) {
            layerColor = layer->color();
            layerWeight = layer->lineWeight();
        }
        (void)object->close();
    }
    // By-block entities take the multileader's colour: its own explicit one, or the layer's if it
    // is by layer. If the multileader is by block itself, the colour stays by block.
    const KtCmColor own = color();
    KtCmColor byBlockColor;
    if (!own.isByLayer() && !own.isByBlock())
        byBlockColor = own;
    else if (own.isByLayer())
        byBlockColor = layerColor;
    else
        (void)byBlockColor.setColorMethod(KtCmEntityColor::kByBlock);
    // Resolved in the same order as the colour, except that a by-block multileader ends with the
    // lineweight kLnWt000, so entities are not handed a by-block weight.
    KtDb::LineWeight byBlockWeight = lineWeight();
    if (byBlockWeight == KtDb::kLnWtByLayer)
        byBlockWeight = layerWeight;
    else if (byBlockWeight == KtDb::kLnWtByBlock)
        byBlockWeight = KtDb::kLnWt000;

    KtDbObject *blockObject = nullptr;
    if (ktdbOpenKtDbObject(blockObject, reference->blockTableRecord(), KtDb::kForRead) != Tavo::eOk)
        return true;
    KtDbBlockTableRecord *block = KtDbBlockTableRecord::cast(blockObject);
    KtDbBlockTableRecordIterator *rawIterator = nullptr;
    if (!block || block->newIterator(rawIterator, true, true) != Tavo::eOk || !rawIterator) {
        (void)blockObject->close();
        return true;
    }
    std::unique_ptr<KtDbBlockTableRecordIterator> iterator(rawIterator);
    KtGiSubEntityTraits &traits = worldDraw->subEntityTraits();
    KtGiWorldGeometry &geometry = worldDraw->geometry();
    (void)geometry.pushModelTransform(reference->blockTransform());
    // The model transform pushed above must be popped once the loop ends, so nothing inside may
    // return early. An entity that cannot be opened is passed over.
    for (; !iterator->done(); iterator->step(true, true)) {
        KtDbEntity *entity = nullptr;
        if (iterator->getEntity(entity, KtDb::kForRead) != Tavo::eOk || !entity)
            continue;
        const KtCmColor entityColor = entity->color();
        if (entityColor.isByBlock())
            traits.setTrueColor(byBlockColor.entityColor());
        else if (entityColor.isByLayer())
            traits.setTrueColor(layerColor.entityColor());
        else
            traits.setTrueColor(entityColor.entityColor());
        const KtDb::LineWeight weight = entity->lineWeight();
        if (weight == KtDb::kLnWtByBlock)
            traits.setLineWeight(byBlockWeight);
        else if (weight == KtDb::kLnWtByLayer)
            traits.setLineWeight(layerWeight);
        else
            traits.setLineWeight(weight);
        (void)entity->worldDraw(worldDraw);
        (void)entity->close();
    }
    (void)geometry.popModelTransform();
    iterator.reset();
    (void)blockObject->close();
    return true;
}

// ---- shared geometry -----------------------------------------------------------------------------

Tavo::ErrorStatus KtDbMLeaderImp::getArrowPoints(const ML_Leader *line,
                                                 KtArray<KtGePoint3d> &points,
                                                 KtDbMLeaderObjectContextData *context) const
{
    if (!context)
        return Tavo::eNullPtr;
    const double size = context->arrowHeadSize();
    // An arrowhead without size would collapse into its tip. The caller then leaves the line
    // starting at the tip.
    if (size < kMLeaderDrawTol)
        return Tavo::eInvalidContext;
    KtGeVector3d x;
    const Tavo::ErrorStatus es = getLastPointVector(context, line, x);
    if (es != Tavo::eOk)
        return es;
    if (x.isZeroLength())
        x = KtGeVector3d::kXAxis;
    const KtGeVector3d z = context->gePlanet().normal();
    // The sideways direction within the multileader's plane, at right angles to the arrow.
    const KtGeVector3d y = z.crossProduct(x).normal();
    const KtGePoint3d &tip = line->points[0];
    // Corners in units of the arrowhead size, with x towards the tip: the back corner on one side,
    // the tip, the other back corner, then the middle of the back. With the tip at the origin, x
    // along (1,0) and size 3 they are (-3,0.5), (0,0), (-3,-0.5) and (-3,0). drawArrowHeader
    // relies on this order.
    const double templates[4][2] = {{-1.0, 1.0 / 6.0}, {0.0, 0.0}, {-1.0, -1.0 / 6.0}, {-1.0, 0.0}};
    // The points are appended without clearing the array, so callers pass an empty one and expect
    // exactly four.
    for (const auto &t : templates)
        points.append(tip + size * (t[0] * x + t[1] * y));
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMLeaderImp::getLastPointVector(KtDbMLeaderObjectContextData *context,
                                                     const ML_Leader *line,
                                                     KtGeVector3d &vector) const
{
    if (!line || line->points.isEmpty())
        return Tavo::eInvalidInput;
    KtGeVector3d result;
    // With a single vertex the segment runs from the landing to that vertex. The landing must be
    // the point where drawLeaderLine ends the line, or the arrowhead would point a different way
    // from its line.
    if (line->points.length() == 1) {
        const ML_LeaderRoot *root = line->root;
        if (!root)
            return Tavo::eInvalidInput;
        KtGePoint3d landing = root->lastLeaderPoint;
        if (!isDoglegEnabled()) {
            landing += root->doglegLength * root->baseVector;
            KtGePoint3d met;
            if (m_contentType == KtDbMLeaderStyle::kContentBlock && context
                && context->blockConnectionType() == KtDbMLeaderStyle::kConnectAtBasePoint
                && getNearestIntersectPt(context, line, met) == Tavo::eOk)
                landing = met;
        }
        result = line->points[0] - landing;
    } else {
        // The vector points from the second vertex to the first, that is, outwards to the arrow
        // tip.
        result = line->points[0] - line->points[1];
    }
    // Twice the drawn arrowhead: arrowSize() times the overall scale is the context's size.
    const double shortest = context ? 2.0 * context->arrowHeadSize() : 0.0;
    const double length = result.length();
    // A segment too short for its arrowhead is refused and gets none. With a drawn size of 2, a
    // length of 3.9 fails and 4 passes. Without a context just a segment of zero length is
    // refused.
    if (result.isZeroLength() || length < shortest)
        return Tavo::eInvalidInput;
    vector = result / length;
    return Tavo::eOk;
}

// Builds a block reference that belongs to no database, lying in the plane of the current context.
// The caller owns the result and must free it. Null is returned if the block fails its check,
// there is no context or a property cannot be set; a half-made reference is freed on the way out.
KtDbBlockReference *KtDbMLeaderImp::recomputeBlockReference(KtDbObjectId blockId,
                                                            const KtGePoint3d &position,
                                                            const KtGeScale3d &scale,
                                                            double rotation,
                                                            const KtDbEntity *source) const
{
    if (blockId.isNull() || !checkBlockContentSuccess(blockId))
        return nullptr;
    auto reference = std::make_unique<KtDbBlockReference>();
    if (reference->setBlockTableRecord(blockId) != Tavo::eOk)
        return nullptr;
    const KtDbMLeaderObjectContextData *context = currentContextData();
    if (!context)
        return nullptr;
    if (reference->setNormal(context->gePlanet().normal()) != Tavo::eOk
        || reference->setPosition(position) != Tavo::eOk
        || reference->setScaleFactors(scale) != Tavo::eOk
        || reference->setRotation(rotation) != Tavo::eOk)
        return nullptr;
    // A source entity passes on its general properties. Arrowheads come without one and get their
    // colour and lineweight from the caller.
    if (source && reference->setPropertiesFrom(source, true) != Tavo::eOk)
        return nullptr;
    return reference.release();
}

// Gives the angle of a vector within the multileader's plane, in radians, for use as a block
// rotation. The result lies between -pi and pi, and a vector without any part in the plane gives
// 0.
double KtDbMLeaderImp::calcEcsDirNormalReleateVal(const KtGeVector3d &vector) const
{
    const KtGeMatrix3d toPlane = KtGeMatrix3d::worldToPlane(normal());
    KtGePoint3d origin = KtGePoint3d::kOrigin;
    // Two points are transformed instead of the vector, and subtracting them drops any shift the
    // matrix contains.
    KtGePoint3d back = KtGePoint3d::kOrigin - vector;
    origin.transformBy(toPlane);
    back.transformBy(toPlane);
    const double dx = origin.x - back.x;
    const double dy = origin.y - back.y;
    if (std::fabs(dx) > kMLeaderDrawTol) {
        // The arctangent covers just the right half of the plane, so the left half is moved by pi.
        // (-1,1) gives -45 degrees and becomes 135; (-1,-1) gives 45 and becomes -135.
        double angle = std::atan(dy / dx);
        if (dx < 0.0 && dy >= 0.0)
            angle += kMLeaderDrawPi;
        else if (dx < 0.0)
            angle -= kMLeaderDrawPi;
        return angle;
    }
    // Straight up or down, where the division above would have a divisor close to zero.
    if (std::fabs(dy) > kMLeaderDrawTol)
        return dy > 0.0 ? kMLeaderDrawHalfPi : -kMLeaderDrawHalfPi;
    return 0.0;
}

Tavo::ErrorStatus KtDbMLeaderImp::getNearestIntersectPt(KtDbMLeaderObjectContextData *context,
                                                        const ML_Leader *line,
                                                        KtGePoint3d &point) const
{
    if (!context || !line || !context->blockRef())
        return Tavo::eNullPtr;
    const KtGePoint3d base = context->blockRef()->position();
    if (line->points.isEmpty()) {
        // The output is set even though an error is returned, so the caller gets the block's base
        // point as a fallback.
        point = base;
        return Tavo::eInvalidInput;
    }
    const KtGePoint3d &first = line->points[0];
    // The line through the first vertex and the block's base point. It is extended during the
    // intersection, so it crosses the block on both sides. With the vertex at (0,0), the base at
    // (10,0) and a block 2 wide to each side, the crossings are at 8 and 12.
    KtDbLine ray(base, base + (base - first));
    KtArray<KtGePoint3d> crossings;
    const KtGePlane plane = context->gePlanet();
    (void)calIntersectWith(context->blockRef(), &ray, KtDb::kExtendArgument, &plane, crossings, 0);
    if (crossings.isEmpty())
        return Tavo::eNoIntersections;
    // The crossing nearest to the first vertex is where the leader meets the outline, 8 in the
    // example above.
    int nearest = 0;
    for (int i = 1; i < crossings.length(); ++i) {
        if (crossings[i].distanceTo(first) < crossings[nearest].distanceTo(first))
            nearest = i;
    }
    point = crossings[nearest];
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMLeaderImp::calcMTextFramePts(KtArray<KtGePoint3d> &points,
                                                    KtDbMLeaderObjectContextData *context) const
{
    if (!context || m_contentType != KtDbMLeaderStyle::kContentMText || !context->mtext())
        return Tavo::eNullPtr;
    const KtDbMText *mtext = context->mtext();
    const KtGeVector3d dir = mtext->direction();
    // A negative quarter turn about the normal: this direction points down through the rows of
    // text, so the location at the text's top minus a margin lies above it.
    const KtGeVector3d perp = KtGeVector3d(dir).rotateBy(-kMLeaderDrawHalfPi, normal()).normal();
    const KtGePoint3d location = mtext->location();
    const bool vertical = textAttachmentDirection(context) == KtDbMLeaderStyle::kAttachVertical;
    double m = 0.0;
    double w = 0.0;
    double h = 0.0;
    // Vertical attachment uses a tenth of the text height as margin, horizontal attachment the
    // landing gap. The width and height kept here include the margin on the far side already.
    if (vertical) {
        m = 0.1 * mtext->textHeight();
        w = calcMTextFieldWidth(mtext) + m;
        h = calcMTextFieldHeight(mtext) + m;
    } else {
        m = context->landingGap();
        w = calcMTextFieldWidth(mtext) + m;
        h = calcMTextFieldHeight(mtext) + m;
    }
    // Half the frame's width for centred text, measured from the middle. With horizontal
    // attachment, width 10 and gap 2, w is 12 and k is 7, which makes the frame 14 wide: the text
    // and a gap at each end.
    const double k = vertical ? w / 2.0 + m : (w + m) / 2.0;
    double before = 0.0;
    double after = 0.0;
    // The location lies at the left end, the middle or the right end of the text, depending on the
    // alignment. Left-aligned text of width 10 with gap 2 reaches 2 back and 12 forward, the same
    // 14 in all.
    switch (context->textAlignmentType()) {
    case KtDbMLeaderStyle::kTextAlignLeft:
        before = m;
        after = w;
        break;
    case KtDbMLeaderStyle::kTextAlignCenter:
        before = k;
        after = k;
        break;
    case KtDbMLeaderStyle::kTextAlignRight:
        before = w;
        after = m;
        break;
    default:
        return Tavo::eInvalidContext;
    }
    // Starts at the corner above the text and behind its location, goes round and repeats the
    // first point to close the outline. The points are appended, so the array has to be empty
    // beforehand.
    points.append(location - m * perp - before * dir);
    points.append(location + after * dir - m * perp);
    points.append(location + after * dir + h * perp);
    points.append(location + h * perp - before * dir);
    points.append(points[0]);
    return Tavo::eOk;
}

Tavo::ErrorStatus
KtDbMLeaderImp::getPointsFromMTextContent(KtArray<KtGePoint3d> &points,
                                          KtDbMLeaderObjectContextData *context,
                                          KtDbMLeaderStyle::LeaderDirectionType side) const
{
    // A framed text gets no underlines, since the frame already gives the leader something to end
    // at.
    if (m_contentType != KtDbMLeaderStyle::kContentMText || !context || m_enableFrameText
        || !context->mtext())
        return Tavo::eNullPtr;
    int attachment = 0;
    switch (side) {
    case KtDbMLeaderStyle::kDirectionLeft:
        attachment = context->styleLeftAttachment();
        break;
    case KtDbMLeaderStyle::kDirectionRight:
        attachment = context->styleRightAttachment();
        break;
    case KtDbMLeaderStyle::kDirectionTop:
        attachment = context->styleTopAttachment();
        break;
    case KtDbMLeaderStyle::kDirectionBottom:
        attachment = context->styleBottomAttachment();
        break;
    default:
        return Tavo::eInvalidContext;
    }
    if (attachment != 5 && attachment != 6 && attachment != 8 && attachment != 10)
        return Tavo::eNullPtr;
    const KtDbMText *mtext = context->mtext();
    const double gap = effectiveLandingGap(context);
    const double w = calcMTextFieldWidth(mtext);
    const double h = calcMTextFieldHeight(mtext);
    const double textHeight = mtext->textHeight();
    const KtGeVector3d dir = mtext->direction();
    // The line is drawn along the text, or against it when the text direction is marked as
    // negative.
    const KtGeVector3d u = m_textDirectionNegative ? -dir : dir;

    // Both sides underlined alike share one line, drawn from the left and reaching over the
    // right side's gap too.
    bool shared = false;
    // Sharing applies to horizontal attachment, and just when the context has a leader on both
    // sides. With a leader on one side alone, that side's line is drawn on its own.
    if (textAttachmentDirection(context) == KtDbMLeaderStyle::kAttachHorizontal) {
        const int left = context->styleLeftAttachment();
        const int right = context->styleRightAttachment();
        const bool underlinedAlike = ((left == 6 || left == 8) && (right == 6 || right == 8))
                                     || (left == 5 && right == 5);
        shared = underlinedAlike
                 && getMLeaderLineInfoByLeaderLineIndex(context, KtDbMLeaderStyle::kDirectionLeft)
                 && getMLeaderLineInfoByLeaderLineIndex(context, KtDbMLeaderStyle::kDirectionRight);
    }
    // Not an error: the left side draws the common line. The caller sees that no points were added
    // and draws nothing.
    if (shared && side == KtDbMLeaderStyle::kDirectionRight)
        return Tavo::eOk;

    KtGePoint3d start = context->toleranceLocation();
    switch (side) {
    case KtDbMLeaderStyle::kDirectionRight:
        start +=
                recomputeMTextDirectionByTextAttachmentType(context, context->styleLeftAttachment())
                - recomputeMTextDirectionByTextAttachmentType(context,
                                                              context->styleRightAttachment());
        if (isSingleLeaderLineMTextContent()
            && m_textAngleType == KtDbMLeaderStyle::kTextAngleAlongLeader)
            start -= (w + 2.0 * gap) * dir;
        else
            start += (m_textDirectionNegative ? -gap : gap) * dir;
        break;
    case KtDbMLeaderStyle::kDirectionTop:
        // Top and bottom lines are centred, so they begin half the text's width back. The top line
        // is also raised by the text's height and two margins of a tenth of a row: height 5 with
        // text height 2.5 makes 5.5.
        start -= (w / 2.0) * dir;
        start += (h + 2.0 * 0.1 * textHeight)
                 * KtGeVector3d(dir).rotateBy(kMLeaderDrawHalfPi, mtext->normal()).normal();
        break;
    case KtDbMLeaderStyle::kDirectionBottom:
        start -= (w / 2.0) * dir;
        break;
    default:
        break;
    }
    // The line covers the text and the gap next to the leader, or both gaps when shared. Width 10
    // and gap 2 make 12, or 14 for the common line.
    const double length = w + gap + (shared ? gap : 0.0);
    points.append(start);
    points.append(start + length * u);
    return Tavo::eOk;
}

// Tells how far below the top of the text an attachment lies, as a vector along the text's up
// direction. Callers subtract two such vectors to get from one attachment to another. Attachments
// not listed in the switch, and a missing text, give a zero vector.
KtGeVector3d KtDbMLeaderImp::recomputeMTextDirectionByTextAttachmentType(
        KtDbMLeaderObjectContextData *context, KtDbMLeaderStyle::TextAttachmentType type) const
{
    const KtGeVector3d none(0.0, 0.0, 0.0);
    if (!context || !context->mtext())
        return none;
    const KtDbMText *mtext = context->mtext();
    const KtGeVector3d n = normal();
    const KtGeVector3d up =
            KtGeVector3d(mtext->direction()).rotateBy(kMLeaderDrawHalfPi, n).normal();
    const double h = mtext->textHeight();
    double s = mtext->descent();
    double c = 0.0;
    // c stays 0 when the text has a descent of its own. It is added to the attachments at the
    // bottom of the last row, so just a text without a measured descent gets this extra distance.
    if (std::fabs(s) < kMLeaderDrawTol) {
        // The descent of an underlined first row, measured on a copy.
        if (std::unique_ptr<KtDbMText> copy = mleaderDrawCopy(mtext)) {
            wchar_t *contents = mtext->contents();
            KtString underlined(KtDbMText::underlineOn());
            (void)underlined.append(contents ? contents : L"");
            void *buffer = contents;
            ktutDelBuffer(buffer);
            (void)copy->setContents(underlined.kwszPtr());
            s = copy->descent();
            c = s;
        }
    }
    double along = 0.0;
    // With h = 2.5, s = 0.5 and a text 9 high, the middle of the top row is at 1.5, the middle of
    // the text at 4.5, the middle of the last row at 7.5 and the bottom of the top row at 3.
    switch (type) {
    case KtDbMLeaderStyle::kAttachMiddleOfTopLine:
        along = (h + s) / 2.0;
        break;
    case KtDbMLeaderStyle::kAttachMiddleOfText:
        along = mtext->actualHeight() / 2.0;
        break;
    case KtDbMLeaderStyle::kAttachMiddleOfBottomLine:
        along = mtext->actualHeight() - (h + s) / 2.0;
        break;
    case KtDbMLeaderStyle::kAttachBottomOfBottomLine:
    case KtDbMLeaderStyle::kAttachBottomLine:
        along = mtext->actualHeight() + c;
        break;
    case KtDbMLeaderStyle::kAttachBottomOfTopLineUnderlined:
    case KtDbMLeaderStyle::kAttachBottomOfTopLine:
    case KtDbMLeaderStyle::kAttachAllLinesUnderlined:
        along = h + s;
        break;
    default:
        return none;
    }
    KtGeVector3d offset = along * up;
    // The up direction was turned about the multileader's normal. For a text facing the other way
    // it comes out reversed, so the sign is changed back.
    if (!n.isCodirectionalTo(mtext->normal()))
        offset = -offset;
    return offset;
}

// ---- colours -------------------------------------------------------------------------------------

KtCmColor KtDbMLeaderImp::getRealColor(const KtCmColor &color) const
{
    // By block and by layer are treated alike: both yield the multileader's own colour. That
    // colour may itself be by layer or by block, and it is not worked out any further here.
    if (color.isByBlock() || color.isByLayer())
        return this->color();
    return color;
}

// Returns the colour with its value filled in from getLayerColor. A by-block colour comes back
// unchanged.
KtCmEntityColor KtDbMLeaderImp::getByBlockLayerColor(const KtCmColor &color) const
{
    // The colour keeps its method; only its value comes from the layer.
    KtCmEntityColor result = color.entityColor();
    // The top eight bits hold the method and the lower 24 the value. A colour of 0xAB000000 and a
    // layer colour of 0x11223344 combine to 0xAB223344.
    if (color.colorMethod() != KtCmEntityColor::kByBlock) {
        const unsigned int value =
                getLayerColor(color, layerId()).entityColor().color() & 0x00FFFFFFu;
        (void)result.setColor((result.color() & 0xFF000000u) | value);
    }
    return result;
}

KtCmColor KtDbMLeaderImp::procContentColor(const KtCmColor &color) const
{
    KtCmColor result;
    (void)result.setColor(getByBlockLayerColor(color).color());
    return result;
}

// ---- derived terms -------------------------------------------------------------------------------

void KtDbMLeaderImp::getAxis(KtGeVector3d &axis) const
{
    // Gives the first axis of the context's plane at unit length. drawAttributeMText compares text
    // directions with it to decide on flips. Without a context it is the world X axis, which
    // matches the Z axis that normal() falls back on.
    const KtDbMLeaderObjectContextData *context = currentContextData();
    if (!context) {
        axis = KtGeVector3d::kXAxis;
        return;
    }
    KtGePoint3d origin;
    KtGeVector3d second;
    context->gePlanet().getCoordSystem(origin, axis, second);
    axis.normalize();
}

KtGeVector3d KtDbMLeaderImp::normal() const
{
    const KtDbMLeaderObjectContextData *context = currentContextData();
    return context ? context->gePlanet().normal() : KtGeVector3d::kZAxis;
}

// An entry for the leader line wins over the multileader's arrow symbol, even when its id is null.
// A null id makes drawArrowHeader draw the built-in triangle.
KtDbObjectId KtDbMLeaderImp::arrowSymbolId(int leaderLineIndex) const
{
    const auto found = m_arrowHeads.find(leaderLineIndex);
    return found != m_arrowHeads.end() ? found->second.arrowHeadId : m_arrowSymbolId;
}

// Decides who draws the landing. When true, drawDogLeg does and the leader line stops at the last
// leader point; when false, the line runs on itself. Splines get no dogleg. Block and tolerance
// content have one whenever it is switched on, other content just with horizontal attachment.
bool KtDbMLeaderImp::isDoglegEnabled() const
{
    if (!m_enableDogleg || m_leaderLineType == KtDbMLeaderStyle::kLeaderSpline)
        return false;
    if (m_contentType == KtDbMLeaderStyle::kContentBlock
        || m_contentType == KtDbMLeaderStyle::kContentTolerance)
        return true;
    return textAttachmentDirection(currentContextData()) == KtDbMLeaderStyle::kAttachHorizontal;
}

KtDbMLeaderStyle::TextAttachmentDirection
KtDbMLeaderImp::textAttachmentDirection(const KtDbMLeaderObjectContextData *context) const
{
    // The first root's direction takes precedence over the multileader's own setting, which serves
    // when there is no context or no first root. The const_cast is there to reach the roots;
    // nothing is changed through it.
    if (context) {
        auto *data = const_cast<KtDbMLeaderObjectContextData *>(context);
        const KtArray<ML_LeaderRoot *> &roots = *data->LeaderRootPtr();
        if (!roots.isEmpty() && roots[0])
            return static_cast<KtDbMLeaderStyle::TextAttachmentDirection>(
                    roots[0]->attachmentDirection);
    }
    return m_textAttachmentDirection;
}

// Finds the first root whose base vector points to the given side, or null. The root stays the
// property of the context data. Where several roots lie on one side, the later ones are not seen.
ML_LeaderRoot *KtDbMLeaderImp::getMLeaderLineInfoByLeaderLineIndex(
        KtDbMLeaderObjectContextData *context, KtDbMLeaderStyle::LeaderDirectionType side) const
{
    if (!context)
        return nullptr;
    KtArray<ML_LeaderRoot *> &roots = *context->LeaderRootPtr();
    for (int i = 0; i < roots.length(); ++i) {
        if (roots[i] && baseVectorAxisDirectionReleation(roots[i]) == side)
            return roots[i];
    }
    return nullptr;
}

// The landing gap as it applies to underlines. It is 0 without a context or a first root, and when
// that root's attachment direction is 1.
double KtDbMLeaderImp::effectiveLandingGap(KtDbMLeaderObjectContextData *context) const
{
    if (!context)
        return 0.0;
    const KtArray<ML_LeaderRoot *> &roots = *context->LeaderRootPtr();
    if (roots.isEmpty() || !roots[0] || roots[0]->attachmentDirection == 1)
        return 0.0;
    return context->landingGap();
}

double KtDbMLeaderImp::calcMTextFieldWidth(const KtDbMText *mtext) const
{
    return measureMTextWithField(mtext, true);
}

double KtDbMLeaderImp::calcMTextFieldHeight(const KtDbMText *mtext) const
{
    return measureMTextWithField(mtext, false);
}

double KtDbMLeaderImp::measureMTextWithField(const KtDbMText *mtext, bool width) const
{
    if (!mtext)
        return 0.0;
    // Measured as it is drawn: with the field's value, and a text without a height at the
    // height it is drawn with, or the frame and the text's neighbours miss the text shown. A
    // copy takes either, so that the content keeps its own.
    const KtString value = fieldValueText(L"TEXT");
    const bool heightless = mtext->textHeight() <= 0.0;
    if (!value.isEmpty() || heightless) {
        // If no copy can be made, the stored text is measured as it stands.
        if (std::unique_ptr<KtDbMText> copy = mleaderDrawCopy(mtext)) {
            if (!value.isEmpty())
                (void)copy->setContents(value.kwszPtr());
            if (heightless)
                (void)copy->setTextHeight(kMLeaderDrawHeightlessTextHeight);
            return width ? copy->actualWidth() : copy->actualHeight();
        }
    }
    return width ? mtext->actualWidth() : mtext->actualHeight();
}

// True for text with horizontal attachment, no dogleg, and a single root carrying a single leader
// line. getPointsFromMTextContent uses this to place the right underline of a text that runs along
// its leader.
bool KtDbMLeaderImp::isSingleLeaderLineMTextContent() const
{
    KtDbMLeaderObjectContextData *context = currentContextData();
    if (m_contentType != KtDbMLeaderStyle::kContentMText || !context || !context->mtext())
        return false;
    if (textAttachmentDirection(context) != KtDbMLeaderStyle::kAttachHorizontal
        || isDoglegEnabled())
        return false;
    const KtArray<ML_LeaderRoot *> &roots = *context->LeaderRootPtr();
    return roots.length() == 1 && roots[0] && roots[0]->leaderLines.length() == 1;
}

// ---- annotation scaling --------------------------------------------------------------------------

Tavo::ErrorStatus KtDbMLeaderImp::setEnableAnnotationScale(bool enable)
{
    // Switching on gives the multileader data for the drawing's current annotation scale, if it
    // has none yet. Switching off removes the data for all scales. Nothing is changed if the
    // object is not open for write.
    Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    m_enableAnnotationScale = enable;
    KtDbObjectContextDataManager *manager = contextDataManager();
    if (!manager)
        return Tavo::eOk;
    const KtString collection(L"ACDB_ANNOTATIONSCALES");
    KtDbContextDataSubManager *sub = manager->getSubManager(collection);
    if (!sub) {
        sub = new KtDbContextDataSubManager(collection);
        // The manager takes over the new sub-manager when it accepts it. If it refuses, the object
        // still belongs to this method and has to be deleted.
        es = manager->addSubManager(sub);
        if (es != Tavo::eOk) {
            delete sub;
            return es;
        }
    }
    if (!enable) {
        sub->removeAllContextData(true);
        return Tavo::eOk;
    }
    // Data for one or more scales is kept as it is, so switching on a second time changes nothing.
    if (sub->getDataCount() > 0)
        return Tavo::eOk;
    KtDbDatabase *db = database();
    // A multileader outside a drawing has no current annotation scale to follow.
    if (!db)
        return Tavo::eNoDatabase;
    // The scale handed out by the database is owned here and freed on every way out.
    const std::unique_ptr<KtDbAnnotationScale> scale(db->cannoscale());
    KtDbObjectContextPE *protocol = KtDbObjectContextPE::getObjectContextPE(facade());
    if (!scale || !protocol)
        return Tavo::eOk;
    KtDbObjectContextData *data = protocol->createContextData(facade(), *scale, *scale);
    if (!data)
        return Tavo::eOk;
    // The sub-manager is given the new data first, and then its scale is made the default, so that
    // the default refers to a context that exists.
    sub->addContextData(data);
    (void)sub->setDefaultContext(*scale);
    return Tavo::eOk;
}

bool KtDbMLeaderImp::enableAnnotationScale() const
{
    return m_enableAnnotationScale;
}
