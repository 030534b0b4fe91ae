// The entities every dimension kind is drawn with: extension lines, arrowheads and texts, built
// in the plane of the dimension.

#include "KtDbBlockReference.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDimStyleTableRecord.h"
#include "KtDbDimension.h"
#include "KtDbField.h"
#include "KtDbFieldHooks.h"
#include "KtDbFunctions.h"
#include "KtDbLine.h"
#include "KtDbMText.h"
#include "KtDbSolid.h"
#include "KtDbSymbolTable.h"
#include "KtDbTextStyleTableRecord.h"
#include "KtDimRecomputor.h"
#include "KtDmUtil.h"

#include <cmath>
#include <cwctype>

namespace {

// The tolerances below serve different tests: kBuildPointTol decides whether two points coincide,
// while kBuildZeroTol is for angles, scales and sizes.
constexpr double kBuildPi = 3.14159265358979323846;
constexpr double kBuildTwoPi = 2.0 * kBuildPi;
constexpr double kBuildZeroTol = 1e-10;
constexpr double kBuildPointTol = 1e-11;

// The field-code form a dimension text's field takes its formatted text in.
constexpr int kBuildFieldCodeFlags = 384;

// Arrow block names are listed both with and without the leading underscore, because the
// comparison is on the whole name and only ignores case.
constexpr const wchar_t *kZeroLengthArrows[] = {
        L"_None",     L"None",     L"_Oblique",  L"Oblique",  L"_ArchTick", L"ArchTick",
        L"_DotSmall", L"DotSmall", L"_Integral", L"Integral", L"_Small",    L"Small"};

bool buildSameNoCase(const wchar_t *a, const wchar_t *b)
{
    for (; *a && *b; ++a, ++b) {
        if (std::towupper(*a) != std::towupper(*b))
            return false;
    }
    // The loop ends when either string does, so this is true only if both ended together. "Dot"
    // against "DotSmall" compares the terminator with 'S' and fails.
    return *a == *b;
}

/// The block table record of id open for read, or null (closed again) when id is null, does not
/// open or is no block.
KtDbBlockTableRecord *buildOpenBlock(KtDbObjectId id)
{
    KtDbObject *object = nullptr;
    if (id.isNull() || ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk)
        return nullptr;
    KtDbBlockTableRecord *block = KtDbBlockTableRecord::cast(object);
    if (block == nullptr)
        (void)object->close();
    return block;
}

/// The name of the block of id; fallback when it cannot be read.
KtString buildBlockName(KtDbObjectId id, const wchar_t *fallback)
{
    KtDbBlockTableRecord *block = buildOpenBlock(id);
    if (block == nullptr)
        return KtString(fallback);
    KtString name;
    // A failed read may leave name in any state, so it is overwritten with the fallback instead of
    // being returned.
    if (block->getName(name) != Tavo::eOk)
        name = fallback;
    (void)block->close();
    return name;
}

} // namespace

// A ByBlock colour takes its value from the block that contains the entity. When the entities are
// drawn directly there is no such block, so the dimension's own colour is put in its place. Other
// colours, and entities built into a block, keep the style's colour.
KtCmColor KtDimRecomputor::byBlockRuleColor(const KtCmColor &styleColor) const
{
    if (mDrawDirect && styleColor.isByBlock() && styleColor != mDimColor)
        return mDimColor;
    return styleColor;
}

// Builds one extension line from the measured point toward the dimension line: it starts a gap
// away from the first and ends a little past the second. With from (0, 0), to (0, 10), dimexo
// 0.0625, dimexe 0.18 and scale 2, it runs from (0, 0.125) to (0, 10.36). The line is appended and
// also returned, so the caller can set its linetype.
KtDbLine *KtDimRecomputor::buildExtLine(const KtGePoint3d &from, const KtGePoint3d &to,
                                        KtArray<KtDbEntity *> &entities,
                                        KtDbDimStyleTableRecord *style, double textLength,
                                        const KtGeVector3d &fallback, double oblique)
{
    const KtGeVector3d v = to - from;
    const double length = v.length();
    // Coinciding points have no direction, so u stays a zero vector and the fallback direction is
    // used further down instead of dividing by zero.
    const KtGeVector3d u = length > kBuildPointTol ? v / length : KtGeVector3d();
    const double scale = style->dimscale();
    const double offset = style->dimexo() * scale;
    double exo = offset;
    double exe = style->dimexe() * scale;

    // An infinite or NaN oblique angle counts as 0, meaning no slant. Other angles are brought
    // into the range from 0 up to a full turn.
    double angle = std::isfinite(oblique) ? std::fmod(oblique, kBuildTwoPi) : 0.0;
    if (angle < 0.0)
        angle += kBuildTwoPi;
    if (std::fabs(angle) > kBuildZeroTol) {
        // An oblique line keeps its offsets measured square to the dimension line. An angle
        // that leaves the line (nearly) parallel to the dimension line has no such measure:
        // the offsets stay as they are rather than growing without bound.
        const double sine = std::fabs(std::sin(angle > kBuildPi ? kBuildPi - angle : angle));
        if (sine > kBuildZeroTol) {
            exo /= sine;
            exe /= sine;
        }
    }

    KtGePoint3d start;
    KtGePoint3d end;
    if (length <= kBuildPointTol) {
        start = from + fallback * exo;
        end = to + fallback * exe;
    } else {
        // With a fixed length, the line is measured back from the dimension line. At length 10,
        // offset 0.125 and fixed length 3, it starts at 7 rather than 0.125. If the points are too
        // close for that, it starts at the normal offset, and if even the offset does not fit, it
        // starts at the dimension line itself. The comparisons use the offset before any oblique
        // correction.
        if (!mDimFxlenOn)
            start = from + u * exo;
        else if (length > offset + mDimFxlen)
            start = to - u * mDimFxlen;
        else if (length < offset)
            start = to;
        else
            start = from + u * exo;
        end = to + u * exe;
        // Text standing over the extension line lengthens it by the text plus a gap on both sides:
        // a text length of 2 with dimgap 0.09 at scale 1 adds 2.18. A text length of 0 means no
        // such text.
        if (std::fabs(textLength) > kBuildZeroTol)
            end += u * (2.0 * style->dimgap() * scale + textLength);
    }

    auto *line = new KtDbLine(start, end);
    line->setDatabaseDefaults(mDatabase);
    (void)line->setColor(byBlockRuleColor(style->dimclre()), true);
    (void)line->setLineWeight(style->dimlwe(), true);
    (void)line->setLinetypeScale(mLinetypeScale, true);
    entities.append(line);
    return line;
}

// Draws the first extension line unless the style suppresses it. The text length is passed on only
// when the justification places the text over this line and above it; in other cases the line
// keeps its normal end. Coinciding points make it run along the y axis of the plane.
void KtDimRecomputor::buildExtLine1(const KtGePoint3d &from, const KtGePoint3d &to,
                                    KtArray<KtDbEntity *> &entities, KtDbDimStyleTableRecord *style,
                                    double textLength)
{
    if (style->dimse1())
        return;
    const bool overLine = style->dimjust() == 3 && style->dimtad() == 1;
    KtDbLine *line = buildExtLine(from, to, entities, style, overLine ? textLength : 0.0,
                                  KtGeVector3d::kYAxis, 0.0);
    (void)line->setLinetype(mDimLtex1, true);
}

// Mirrors buildExtLine1 with the second suppression flag, justification 4 and the second extension
// linetype.
void KtDimRecomputor::buildExtLine2(const KtGePoint3d &from, const KtGePoint3d &to,
                                    KtArray<KtDbEntity *> &entities, KtDbDimStyleTableRecord *style,
                                    double textLength)
{
    if (style->dimse2())
        return;
    const bool overLine = style->dimjust() == 4 && style->dimtad() == 1;
    KtDbLine *line = buildExtLine(from, to, entities, style, overLine ? textLength : 0.0,
                                  KtGeVector3d::kYAxis, 0.0);
    (void)line->setLinetype(mDimLtex2, true);
}

// Appends a plain line in plane coordinates. Colour and line weight come from the caller, so a
// ByBlock colour has to pass through byBlockRuleColor before this call. The array and the return
// value refer to the same line, so a caller must not delete it separately.
KtDbLine *KtDimRecomputor::appendDimLine(const KtGePoint3d &from, const KtGePoint3d &to,
                                         const KtCmColor &color, KtDb::LineWeight lineWeight,
                                         KtArray<KtDbEntity *> &entities) const
{
    auto *line = new KtDbLine;
    line->setDatabaseDefaults(mDatabase);
    (void)line->setColor(color, true);
    (void)line->setLineWeight(lineWeight, true);
    (void)line->setStartPoint(from);
    (void)line->setEndPoint(to);
    (void)line->setLinetype(mDimLtype, true);
    (void)line->setLinetypeScale(mLinetypeScale, true);
    entities.append(line);
    return line;
}

// Draws an arrowhead at tip, as a reference to the arrow block or as a filled triangle. direction
// points from the tip back toward the arrow's body and must have unit length, because the
// triangle's length is taken straight from it.
void KtDimRecomputor::buildArrow(const KtGePoint3d &tip, const KtGeVector3d &direction,
                                 KtArray<KtDbEntity *> &entities, KtDbDimStyleTableRecord *style,
                                 KtDbObjectId arrowId)
{
    // A size of exactly 0 switches arrowheads off; any other size, however small, draws one.
    if (style->dimasz() == 0.0)
        return;
    const double scale = style->dimscale();
    const double arrowSize = style->dimasz();

    // A block arrowhead needs a block to draw: an id that is no block, or that does not open
    // at all, gets the default triangle instead of a reference to nothing.
    if (!arrowId.isNull()) {
        // The block is opened only to prove that it exists and is a block; it is closed again at
        // once, since the reference needs just the id.
        if (KtDbBlockTableRecord *block = buildOpenBlock(arrowId)) {
            (void)block->close();
            auto *reference = new KtDbBlockReference;
            reference->setDatabaseDefaults(mDatabase);
            (void)reference->setLineWeight(style->dimlwd(), true);
            (void)reference->setColor(byBlockRuleColor(style->dimclrd()), true);
            (void)reference->setBlockTableRecord(arrowId);
            // A reference cannot usefully be drawn at zero size, so with a vanishing scale the
            // default scale factors stay. The product is tested too, since two small factors can
            // multiply to almost nothing.
            if (std::fabs(scale) > kBuildZeroTol && std::fabs(arrowSize) > kBuildZeroTol
                && std::fabs(scale * arrowSize) > kBuildZeroTol)
                (void)reference->setScaleFactors(KtGeScale3d(scale * arrowSize));
            (void)reference->setPosition(tip);
            // The block is turned to face the opposite way from direction, so that it points at
            // the tip. A direction of (1, 0) gives a rotation of pi.
            double rotation = std::atan2(-direction.y, -direction.x);
            if (rotation < 0.0)
                rotation += kBuildTwoPi;
            // A tiny negative angle plus a full turn can round to exactly a full turn, so it is
            // brought back to 0 to stay below two pi.
            if (rotation >= kBuildTwoPi)
                rotation -= kBuildTwoPi;
            (void)reference->setRotation(rotation);
            entities.append(reference);
            return;
        }
    }

    const double s = arrowSize * scale;
    const KtGeVector3d n = KtGeVector3d::kZAxis.crossProduct(direction).normal();
    const KtGePoint3d base = tip + direction * s;
    // The triangle is s long and s / 3 wide. With size 0.18 at scale 1, tip (0, 0) and direction
    // (1, 0), the base corners are (0.18, 0.03) and (0.18, -0.03). The tip is given twice because
    // a solid has four corners, and xformPlaneToWorld relies on this corner order.
    auto *solid = new KtDbSolid(base + n * (s / 6.0), base - n * (s / 6.0), tip, tip);
    solid->setDatabaseDefaults(mDatabase);
    (void)solid->setColor(byBlockRuleColor(style->dimclrd()), true);
    entities.append(solid);
}

void KtDimRecomputor::buildArrow1(const KtGePoint3d &tip, const KtGeVector3d &direction,
                                  KtArray<KtDbEntity *> &entities, KtDbDimStyleTableRecord *style)
{
    if (style->dimasz() == 0.0)
        return;
    // The suppression flag counts only for justifications below 3. At 3 and above, the arrow is
    // drawn even with the flag set.
    if (style->dimsd1() && style->dimjust() < 3)
        return;
    buildArrow(tip, direction, entities, style, style->arrowId(KtDb::kFirstArrow));
}

void KtDimRecomputor::buildArrow2(const KtGePoint3d &tip, const KtGeVector3d &direction,
                                  KtArray<KtDbEntity *> &entities, KtDbDimStyleTableRecord *style)
{
    if (style->dimasz() == 0.0)
        return;
    if (style->dimsd2() && style->dimjust() < 3)
        return;
    buildArrow(tip, direction, entities, style, style->arrowId(KtDb::kSecondArrow));
}

// The name "_" is passed on when the arrow has no readable block, so the utility gets a string
// rather than a null pointer.
bool KtDimRecomputor::toExtend(KtDbObjectId arrowId) const
{
    return KtDmUtil::isZeroLengthArrow(buildBlockName(arrowId, L"_").kwszPtr());
}

// Unlike toExtend, this reports false when the block cannot be opened or has no readable name, and
// it tests against the name list in this file.
bool KtDimRecomputor::checkArrowStartOrigin(KtDbObjectId arrowId) const
{
    KtDbBlockTableRecord *block = buildOpenBlock(arrowId);
    if (block == nullptr)
        return false;
    KtString name;
    const bool named = block->getName(name) == Tavo::eOk;
    (void)block->close();
    return named && isStartOrigin(name.kwszPtr());
}

// The whole name must match, in any case: "_OBLIQUE" is accepted, "_Oblique2" is not. A null name
// counts as no match.
bool KtDimRecomputor::isStartOrigin(const wchar_t *name)
{
    if (name == nullptr)
        return false;
    for (const wchar_t *arrow : kZeroLengthArrows) {
        if (buildSameNoCase(name, arrow))
            return true;
    }
    return false;
}

// Creates a text with everything but its contents and location set, and hands it to the caller,
// who then owns it. It starts out in the plane's own system, with the z axis as normal. Any
// pointer already in text is overwritten without being deleted.
void KtDimRecomputor::setTextProperty(KtDbMText *&text, KtDbDimStyleTableRecord *style)
{
    text = new KtDbMText;
    text->setDatabaseDefaults(mDatabase);
    (void)text->setNormal(KtGeVector3d::kZAxis);

    KtDbTextStyleTableRecord *textStyle = nullptr;
    KtDbObject *object = nullptr;
    const KtDbObjectId styleId = style->dimtxsty();
    if (!styleId.isNull() && ktdbOpenKtDbObject(object, styleId, KtDb::kForRead) == Tavo::eOk) {
        textStyle = KtDbTextStyleTableRecord::cast(object);
        // An id that leads to another class of object is closed here, since no later step would do
        // it. textStyle stays null, so the Standard style is tried next.
        if (textStyle == nullptr)
            (void)object->close();
    }
    if (textStyle == nullptr && mDatabase != nullptr) {
        KtDbSymbolTable *table = nullptr;
        if (mDatabase->getTextStyleTable(table, KtDb::kForRead) == Tavo::eOk) {
            KtDbObjectId standardId;
            if (table->getAt(L"Standard", standardId) == Tavo::eOk
                && ktdbOpenKtDbObject(object, standardId, KtDb::kForRead) == Tavo::eOk) {
                textStyle = KtDbTextStyleTableRecord::cast(object);
                if (textStyle == nullptr)
                    (void)object->close();
            }
            (void)table->close();
        }
    }
    // The style stays open past this point because its text size is still needed below; it is
    // closed at the very end.
    if (textStyle != nullptr)
        (void)text->setTextStyle(textStyle->objectId());
    (void)text->setWidth(0.0);
    (void)text->setColor(byBlockRuleColor(style->dimclrt()), true);

    // A fixed height in the text style wins over the dimension style and is not scaled. Without
    // one, dimtxt 2.5 at scale 2 gives a height of 5.
    const double fixedHeight = textStyle != nullptr ? textStyle->textSize() : 0.0;
    if (std::fabs(fixedHeight) > kBuildZeroTol)
        (void)text->setTextHeight(fixedHeight);
    else
        (void)text->setTextHeight(style->dimtxt() * style->dimscale());

    (void)text->setAttachment(KtDbMText::kMiddleCenter);
    (void)text->setLineSpacingStyle(static_cast<KtDb::LineSpacingStyle>(mTextLineSpacingStyle));
    (void)text->setLineSpacingFactor(mTextLineSpacingFactor);
    (void)text->setLineWeight(static_cast<KtDb::LineWeight>(mLineWeight), true);

    // Bit 1 fills with the drawing's background colour and bit 2 with mDimTfillClr. The colour is
    // set only for bit 2, after the fill has been switched on.
    if (mDimTfill != 0) {
        (void)text->setBackgroundFill(true);
        (void)text->setUseBackgroundColor((mDimTfill & 1) != 0);
        const bool metric = mDatabase != nullptr && mDatabase->measurement() == KtDb::kMetric;
        (void)text->setBackgroundScaleFactor(metric ? 1.1 : 1.25);
        if ((mDimTfill & 2) != 0)
            (void)text->setBackgroundFillColor(mDimTfillClr);
    }
    if (textStyle != nullptr)
        (void)textStyle->close();
}

// Creates the dimension's text entity at the stored text position. A dimension text of exactly one
// blank means that no text is wanted: text comes back null, so the caller has to test it.
void KtDimRecomputor::createTextEntityForDimGraphic(KtDbMText *&text,
                                                    KtDbDimStyleTableRecord *style)
{
    text = nullptr;
    if (mDimText.compare(L" ") == 0)
        return;
    setTextProperty(text, style);
    (void)text->setLocation(KtGePoint3d(mTextPosition.x, mTextPosition.y, 0.0));

    KtString formatted;
    (void)formatMeasurement(formatted, style);

    // Without fields the formatted string becomes the contents directly. The rest of the method
    // serves only dimensions whose text is held by a field.
    if (mDimension == nullptr || !mDimension->hasFields()) {
        (void)text->setContents(formatted.kwszPtr());
        return;
    }
    KtDbObjectId sourceId;
    if (mDimension->getField(L"TEXT", sourceId) != Tavo::eOk || sourceId.isNull())
        return;
    // The text takes a copy of the dimension's field, coded with the formatted text. A text
    // that cannot keep the field (no fields module, or a text outside any database, which
    // holds no field) shows the formatted text instead of nothing.
    const KtDbFieldHooks &hooks = KtDbFieldHooks::current();
    KtDbObject *source = nullptr;
    KtDbObject *copy = nullptr;
    if (hooks.setFieldCode != nullptr
        && ktdbOpenKtDbObject(source, sourceId, KtDb::kForRead) == Tavo::eOk) {
        // A clone is used so that the dimension's own field is never changed; it can then be
        // closed at once. The clone belongs to this method until a text accepts it.
        copy = KtDbObject::cast(source->clone());
        (void)source->close();
    }
    if (copy != nullptr
        && hooks.setFieldCode(copy, formatted.kwszPtr(), kBuildFieldCodeFlags, nullptr, 0)
                   == Tavo::eOk) {
        KtDbObjectId fieldId;
        // Both the status and the new id are checked, because only a field with an id has really
        // been stored. After that the copy is closed, not deleted, since the text's database now
        // holds it.
        if (text->setField(L"TEXT", KtDbField::cast(copy), fieldId) == Tavo::eOk
            && !fieldId.isNull()) {
            (void)copy->close();
            return;
        }
    }
    // Reached when the copy could not be made, coded or attached. Deleting a null pointer is
    // harmless, so these cases need no separate handling.
    delete copy;
    (void)text->setContents(formatted.kwszPtr());
}

// Makes the label and rate texts of an inspection dimension, each controlled by its own bit in
// mInspectionFrame: 0x10 for the label and 0x20 for the rate. A value of 0x30 makes both. Whatever
// is not made comes back null, and the caller still has to give the new texts a location.
void KtDimRecomputor::createInspectionEntitisForDimGraphic(KtDbMText *&label, KtDbMText *&rate,
                                                           KtDbDimStyleTableRecord *style)
{
    label = nullptr;
    rate = nullptr;
    if (!mInspection)
        return;
    if ((mInspectionFrame & 0x10) != 0) {
        setTextProperty(label, style);
        (void)label->setContents(mInspectionLabel.kwszPtr());
    }
    if ((mInspectionFrame & 0x20) != 0) {
        setTextProperty(rate, style);
        (void)rate->setContents(mInspectionRate.kwszPtr());
    }
}
