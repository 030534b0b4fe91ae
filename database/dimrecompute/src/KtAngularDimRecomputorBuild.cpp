// The block of an angular dimension: the sequence both angular recomputors build.

#include "Kt3PointAngularDimRecomputor.h"
#include "KtDbArc.h"
#include "KtDbDimStyleTableRecord.h"
#include "KtDbEntity.h"
#include "KtDbLine.h"
#include "KtDbMText.h"
#include "KtGeCircArc2d.h"
#include "KtGeMatrix3d.h"

#include <cmath>

#include "Ac3PointAngularRecomputorEngine.h"

namespace {

// Text rotations of at most this many radians, either way, count as no rotation, and the text then
// takes its direction from the arc or the engine.
constexpr double kAngularBuildZeroTol = 1e-10;
constexpr double kAngularBuildPi = 3.14159265358979323846;
constexpr double kAngularBuildTwoPi = 6.28318530717958647692;

// Works on a copy because rotateBy turns its object in place, so a caller can pass the engine's
// UCS axis without changing it. The X axis turned by pi/2 gives the Y axis.
KtGeVector3d angularBuildTurned(const KtGeVector3d &vector, double angle)
{
    return KtGeVector3d(vector).rotateBy(angle, KtGeVector3d::kZAxis);
}

} // namespace

void Kt3PointAngularDimRecomputor::appendAngularLine(KtArray<KtDbEntity *> &entities,
                                                     const KtDbDimStyleTableRecord *style,
                                                     const KtGePoint3d &from,
                                                     const KtGePoint3d &to) const
{
    (void)appendDimLine(from, to, byBlockRuleColor(getDimclrd(style)), getDimlwd(style), entities);
}

// Takes one full turn off an angle above two pi: 7.0 becomes about 0.717, while exactly two pi
// stays. Negative angles go through unchanged, and an angle of more than two turns would still be
// above two pi. Centre and radius come from the engine, so its arc must be set up first.
void Kt3PointAngularDimRecomputor::appendAngularArc(KtArray<KtDbEntity *> &entities,
                                                    const KtDbDimStyleTableRecord *style,
                                                    const KtAngularRecomputorEngine &engine,
                                                    double startAngle, double endAngle) const
{
    auto *arc = new KtDbArc;
    // Defaults come first because they would overwrite the lineweight, colour and linetype set
    // below.
    arc->setDatabaseDefaults(mDatabase);
    (void)arc->setLineWeight(getDimlwd(style), true);
    (void)arc->setColor(byBlockRuleColor(getDimclrd(style)), true);
    (void)arc->setCenter(engine.mArcCenter);
    (void)arc->setRadius(engine.mRadius);
    (void)arc->setStartAngle(startAngle > kAngularBuildTwoPi ? startAngle - kAngularBuildTwoPi
                                                             : startAngle);
    (void)arc->setEndAngle(endAngle > kAngularBuildTwoPi ? endAngle - kAngularBuildTwoPi
                                                         : endAngle);
    (void)arc->setLinetype(mDimLtype, true);
    (void)arc->setLinetypeScale(mLinetypeScale, true);
    // From here the array holds the arc; nothing in this method deletes it.
    entities.append(arc);
}

void Kt3PointAngularDimRecomputor::buildAngularText(KtAngularRecomputorEngine &engine,
                                                    KtDbDimStyleTableRecord *style,
                                                    KtDbMText *&text, KtDbMText *&label,
                                                    KtDbMText *&rate)
{
    getUCS(engine.mUcsXAxis, engine.mUcsYAxis);
    engine.setTextParams(getDimjust(style), static_cast<std::uint16_t>(getDimtad(style)),
                         getDimgap(style));
    // All three are cleared up front so that label and rate stay null without inspection.
    // buildAngularPieces relies on that when it deletes them.
    text = nullptr;
    label = nullptr;
    rate = nullptr;
    createTextEntityForDimGraphic(text, style);
    // Copied after the text is created, so the engine gets the value as it stands after that call.
    engine.mTextSplitX = mTextSplitX;
    if (mInspection) {
        // Either of the two low bits is enough for the third flag: a frame value of 0x12 passes
        // true, false, true.
        engine.setInspection((mInspectionFrame & 0x10) != 0, (mInspectionFrame & 0x20) != 0,
                             (mInspectionFrame & 0x3) != 0);
        createInspectionEntitisForDimGraphic(label, rate, style);
    }
}

// Places the text, then appends the pieces in drawing order: leader and text line, extension
// lines, tails, arc pieces, arrowheads, text. The engine's arc and UCS axes must be set
// beforehand, as by buildAngularText. The style is not read-only here: the suppression of the
// dimension line halves may be cleared in it, and later steps read it again. Text may be null
// throughout.
void Kt3PointAngularDimRecomputor::buildAngularPieces(KtAngularRecomputorEngine &engine,
                                                      KtArray<KtDbEntity *> &entities,
                                                      KtDbDimStyleTableRecord *style,
                                                      KtDbMText *text, KtDbMText *label,
                                                      KtDbMText *rate, bool extArcOn)
{
    const unsigned short just = getDimjust(style);
    const short tad = getDimtad(style);
    const short tmove = getDimtmove(style);
    const double dimexe = getDimexe(style);

    // Arrowheads.
    const bool sah = getDimsah(style);
    const KtDbObjectId block1 = sah ? getDimblk1(style) : getDimblk(style);
    const KtDbObjectId block2 = sah ? getDimblk2(style) : getDimblk(style);
    const double size = getDimasz(style);
    // An end whose block passes toExtend gets arrowhead length zero, while the third argument
    // keeps the full size. With size 2.5 and only the first block passing, the call gets 0, 2.5,
    // 2.5.
    engine.setAszParams(toExtend(block1) ? 0.0 : size, toExtend(block2) ? 0.0 : size, size,
                        mArrowFlip);
    engine.mDimTih = getDimtih(style);
    engine.mDimToh = getDimtoh(style);
    engine.mDimTvp = getDimtvp(style);
    engine.mDimTmove = tmove;

    // Text placement.
    const bool textRotated = std::fabs(mTextRotation) > kAngularBuildZeroTol;
    const bool flipText = getDimtxtdirection(style);
    // Needs a text entity. A set rotation replaces the direction chosen by placement, measured
    // from the UCS X axis, and the flip adds half a turn: 30 degrees becomes 210. Without a
    // rotation a second call would undo the flip, so each placement path calls it once.
    auto applyTextDirection = [&]() {
        if (textRotated)
            engine.mTextDir = angularBuildTurned(engine.mUcsXAxis, mTextRotation);
        if (flipText)
            engine.mTextDir.rotateBy(kAngularBuildPi, KtGeVector3d::kZAxis);
        (void)text->setDirection(engine.mTextDir);
    };
    if (mUserTextPosition) {
        engine.mTextPosition = KtGePoint3d(mTextPosition.x, mTextPosition.y, 0.0);
        engine.mUserDefPosition = true;
        if (textRotated) {
            const KtGeVector3d direction = angularBuildTurned(engine.mUcsXAxis, mTextRotation);
            if (text != nullptr) {
                (void)text->setDirection(direction);
                // Read back from the entity after its direction is set, because mTextRotation is
                // relative to the UCS X axis. With no entity the plain rotation has to do.
                engine.mTextAngle = text->rotation();
            } else {
                engine.mTextAngle = mTextRotation;
            }
            engine.mTextHorizontalInside = true;
        } else {
            engine.mTextHorizontalInside = false;
        }
        if (text != nullptr)
            engine.calcTextExtents(text, false);
        if (mInspection)
            engine.calcInspectionExtents(label, rate, true);
        engine.adjustUserDefText(static_cast<std::uint16_t>(tmove), size, dimexe);
        // The user has fixed the text position, so only the arrowheads are tested for room, and
        // they go inside exactly when they fit.
        engine.fitTextAndArrows(false, true, false);
        engine.mArrowsInside = engine.mArrowsFit;
        if (!engine.mArrowsFit)
            engine.mTextOnDimLine = false;
        if (text != nullptr) {
            applyTextDirection();
            if (!((tad == 2 || tad == 3) && engine.mHasLeader))
                engine.adjustTextBySpecialVect();
            (void)text->setLocation(engine.mTextPosition);
        }
    } else if (text != nullptr) {
        engine.mTextPosition = engine.mArcMidPoint;
        // The middle direction turned a quarter turn counterclockwise: (0, 1) gives (-1, 0). The
        // text thus starts out square to that direction, before any rotation by the user.
        const KtGeVector3d along(-engine.mMidDir.y, engine.mMidDir.x, 0.0);
        engine.mTextDir = along;
        (void)text->setDirection(along);
        engine.mTextAngle = text->rotation();
        (void)text->setLocation(engine.mArcMidPoint);
        engine.calcTextExtents(text, false);
        if (mInspection)
            engine.calcInspectionExtents(label, rate, true);
        if (textRotated) {
            engine.mTextDir = angularBuildTurned(engine.mUcsXAxis, mTextRotation);
            (void)text->setDirection(engine.mTextDir);
            engine.mTextAngle = text->rotation();
            engine.mTextHorizontalInside = true;
        }
        engine.adjustTextAndArrowsPlace(static_cast<std::uint16_t>(getDimatfit(style)),
                                        getDimtix(style));
        engine.adjustTextLocation(tmove, dimexe);
        applyTextDirection();
        (void)text->setLocation(engine.mTextPosition);
        // The computed place is written back to the recomputor, which the user-position path does
        // not do; z is left alone.
        mTextPosition.x = engine.mTextPosition.x;
        mTextPosition.y = engine.mTextPosition.y;
    } else {
        engine.fitTextAndArrows(false, true, false);
        engine.mArrowsInside = engine.mArrowsFit;
        // Missing text counts as inside, so the cases below for outside text do not apply.
        engine.mTextInside = true;
        engine.mTextOnDimLine = false;
    }

    // Leader and text line.
    bool sd1 = getDimsd1(style);
    bool sd2 = getDimsd2(style);
    // One visible half is enough to keep the leader; it goes only when both halves are suppressed.
    if (engine.mHasLeader && !(sd1 && sd2)) {
        appendAngularLine(entities, style, engine.mLeaderStart, engine.mLeaderMiddle);
        appendAngularLine(entities, style, engine.mLeaderMiddle, engine.mArcMidPoint);
    }
    if (engine.mHasTextLine && !(sd1 && sd2))
        appendAngularLine(entities, style, engine.mTextLineStart, engine.mTextLineEnd);

    // Final text extents and the cuts of the text box with the arc.
    if (text != nullptr) {
        // Measured again because the direction may have changed since the first measurement, and
        // the box is cut with the arc next.
        engine.calcTextExtents(text, true);
        engine.mTextAngle = text->rotation();
    } else {
        engine.mTextOnDimLine = false;
    }
    engine.intersectTextBoxWithDimArc(true);

    buildAngularExtLines(engine, entities, style);

    // Arrowhead geometry; a suppressed half that would leave the outside text unconnected is
    // drawn after all.
    const bool soxd = getDimsoxd(style);
    engine.applyFlipArrows();
    engine.calcDirectionArrows();
    engine.addTailDimLineArc(size, soxd);
    if (sd1 != sd2
        && ((!engine.mTextInside && (!engine.mArrowsInside || engine.mDimLineParts == 1))
            || (tmove != 0 && engine.mTextMovedFlag))) {
        (void)style->setDimsd1(false);
        (void)style->setDimsd2(false);
    }
    // Read again since the block above may have cleared both flags. With only the first half
    // suppressed and text and arrowheads both outside, the tails and arc pieces now see no
    // suppression.
    sd1 = getDimsd1(style);
    sd2 = getDimsd2(style);

    // Tails.
    if (engine.mHasTailArc1 && !sd1)
        appendAngularArc(entities, style, engine, StartAngFromXAxis(engine.mTailArc1),
                         EndAngFromXAxis(engine.mTailArc1));
    if (engine.mHasTailArc2 && !sd2)
        appendAngularArc(entities, style, engine, StartAngFromXAxis(engine.mTailArc2),
                         EndAngFromXAxis(engine.mTailArc2));

    // Dimension arc pieces.
    bool drawPieces = true;
    if (sd1 && sd2 && !engine.mTextInside) {
        drawPieces = false;
    } else if (!engine.mArrowsInside && !getDimtofl(style)) {
        // With outside arrowheads and dimtofl off, the arc normally goes. It stays as one piece
        // only for dimjust up to 2, a nonzero dimtmove, and text that is outside or was moved:
        // outside text with dimtmove 1 gives 1, with dimtmove 0 gives 0.
        engine.mDimLineParts =
                just <= 2 && tmove != 0 && (!engine.mTextInside || engine.mTextMovedFlag) ? 1 : 0;
        drawPieces = engine.mDimLineParts != 0;
    }
    engine.prepareDimArc();
    if (drawPieces) {
        if (sd1 != sd2 && engine.mTextInside) {
            engine.calcTextAngles();
            // Where the text splits the arc, the visible half begins or ends at the near side of
            // the text. An undivided arc runs on past the text to its far side.
            const bool twoParts = engine.mDimLineParts == 2;
            if (sd1)
                appendAngularArc(entities, style, engine,
                                 twoParts ? engine.mTextEndAngle : engine.mTextStartAngle,
                                 engine.mDrawEndAngle);
            else
                appendAngularArc(entities, style, engine, engine.mDrawStartAngle,
                                 twoParts ? engine.mTextStartAngle : engine.mTextEndAngle);
        } else if (sd1 && sd2 && engine.mTextInside) {
            // Both halves suppressed around inside text: no arc.
        } else if (engine.mDimLineParts != 1) {
            appendAngularArc(entities, style, engine, engine.mDrawStartAngle,
                             engine.mTextCutStartAngle);
            appendAngularArc(entities, style, engine, engine.mTextCutEndAngle,
                             engine.mDrawEndAngle);
        } else if (engine.mArrowsInside) {
            appendAngularArc(entities, style, engine, engine.mDrawStartAngle, engine.mDrawEndAngle);
        } else {
            // With arrowheads outside, the undivided arc takes the full start and end angles
            // instead of the drawing angles.
            appendAngularArc(entities, style, engine, engine.mStartAngle, engine.mEndAngle);
        }
        if (!engine.mTextInside && engine.mDimLineParts == 1) {
            (void)style->setDimsd1(false);
            (void)style->setDimsd2(false);
        }
    }

    // Arrowheads, under the suppression as it stood before the arc pieces.
    if ((engine.mArrowsInside || !soxd) && (!(sd1 && sd2) || just <= 2)) {
        buildArrow1(engine.mArrow1Point, engine.mArrow1Dir, entities, style);
        buildArrow2(engine.mArrow2Point, engine.mArrow2Dir, entities, style);
    }

    // Text.
    if (mInspection) {
        makeInspectionFrame(style, engine, entities);
        if (text != nullptr) {
            (void)text->setLocation(engine.mTextPosition);
            entities.append(text);
        }
        appendInspectionLabels(engine, label, rate, entities);
    } else {
        if (text != nullptr) {
            entities.append(text);
            buildBoundaryBox(style, text, entities);
        }
        // Outside inspection these never reach the array, so they are released here; deleting null
        // does nothing.
        delete label;
        delete rate;
    }

    // Extension arc toward text beyond the arc ends.
    if (mUserTextPosition && extArcOn) {
        // Uses the recomputor's own text position, since the engine's copy may have been shifted
        // during placement.
        engine.mTextHomePoint = KtGePoint3d(mTextPosition.x, mTextPosition.y, 0.0);
        if (engine.makeExtensionArc(static_cast<std::uint16_t>(tmove)))
            appendAngularArc(entities, style, engine, engine.mExtArcStartAngle,
                             engine.mExtArcEndAngle);
    }

    // The text is already in the array, but the pointer still refers to the same entity.
    if (text != nullptr)
        (void)text->setAttachmentMovingLocation(
                static_cast<KtDbMText::AttachmentPoint>(mTextAttachment));
}
