// The recomputor of arc length dimensions: the measured length and the block with the
// dimension arc, its symbol and its leader.

#include "KtArcDimRecomputor.h"

#include "KtArcLenRecomputorEngine.h"
#include "KtCmColor.h"
#include "KtDbArc.h"
#include "KtDbArcDimension.h"
#include "KtDbDatabase.h"
#include "KtDbDimStyleTableRecord.h"
#include "KtDbLine.h"
#include "KtDbMText.h"
#include "KtGeCircArc2d.h"
#include "KtGeMatrix3d.h"
#include "KtRxClass.h"

#include <cmath>

// Turns an arc length dimension into drawable entities and computes its measured length.
// getDimParams copies the dimension's points and switches into members, updateMeasurement and
// buildDimension each load those into a local layout engine working in the dimension plane, and
// setDimParams writes the arc point back. buildDimension runs as one long sequence in which later
// steps read flags and angles that earlier steps left in the engine, so the order of its steps
// matters. It also changes members (mTextPosition, mDimArcPoint) and may clear the suppression
// switches in the style it is given.
KTRX_DEFINE_CLASS(KtArcDimRecomputor, KtDimRecomputor, L"KtArcDimRecomputor", L"DIMRECOMPUTOR", 0,
                  0, 0, makeKtArcDimRecomputor, nullptr, nullptr)

namespace {

constexpr double kArcDimPi = 3.14159265358979323846264338327950;
constexpr double kArcDimTwoPi = 6.283185307179586476925286766559;
// Tolerance in radians below which a text rotation counts as none.
constexpr double kArcDimZeroTol = 1e-10;

// Takes off at most one full turn: 7.0 becomes about 0.717, while exactly two pi and negative
// angles come back unchanged. Callers must therefore pass angles below two full turns.
double arcDimReduced(double angle)
{
    return angle > kArcDimTwoPi ? angle - kArcDimTwoPi : angle;
}

// Rotates a temporary copy, because rotateBy works in place and the argument must stay as it is.
KtGeVector3d arcDimTurned(const KtGeVector3d &vector, double angle)
{
    return KtGeVector3d(vector).rotateBy(angle, KtGeVector3d::kZAxis);
}

} // namespace

// Creates the recomputor for the class registration above; the caller receives a newly allocated
// object.
KtRxObject *makeKtArcDimRecomputor()
{
    return new KtArcDimRecomputor;
}

KtArcDimRecomputor::KtArcDimRecomputor() = default;

KtArcDimRecomputor::KtArcDimRecomputor(KtDbDimensionImp *dimension) : KtDimRecomputor(dimension) {}

KtArcDimRecomputor::~KtArcDimRecomputor() = default;

// The base part is read first. For a dimension that is not an arc dimension the method then stops,
// and the arc members keep their earlier values.
void KtArcDimRecomputor::getDimParams(const KtDbDimension *dimension)
{
    KtDimRecomputor::getDimParams(dimension);
    const auto *arc = KtDbArcDimension::cast(dimension);
    if (arc == nullptr)
        return;
    mDimArcPoint = arc->arcPoint();
    mXLine1Point = arc->xLine1Point();
    mXLine2Point = arc->xLine2Point();
    mCenterPoint = arc->centerPoint();
    mArcHasLeader = arc->hasLeader();
    mArcSymbolType = static_cast<std::int16_t>(arc->arcSymbolType());
    mLeader1Point = arc->leader1Point();
    mLeader2Point = arc->leader2Point();
}

// Of the arc members only the arc point goes back, since buildDimension moves that one and leaves
// the extension, centre and leader points as they were read.
void KtArcDimRecomputor::setDimParams(KtDbDimension *dimension) const
{
    KtDimRecomputor::setDimParams(dimension);
    auto *arc = KtDbArcDimension::cast(dimension);
    if (arc == nullptr)
        return;
    (void)arc->setArcPoint(mDimArcPoint);
}

// Leaves the points as getDimParams read them; they are brought into the plane later, inside each
// local engine.
void KtArcDimRecomputor::preprocessDimPoints(KtDbDimStyleTableRecord *style)
{
    (void)style;
}

void KtArcDimRecomputor::updateMeasurement(KtDbDimStyleTableRecord *style)
{
    (void)style;
    KtArcLenRecomputorEngine engine;
    engine.mCenter = mCenterPoint;
    engine.mArcPoint = mDimArcPoint;
    engine.mDefPoint1 = mXLine1Point;
    engine.mDefPoint2 = mXLine2Point;
    // The angles are measured about the plane's Z axis, so the points have to be in the plane
    // before measurement() runs.
    engine.tranformBy(KtGeMatrix3d::worldToPlane(mNormal));
    // measurement() returns the sweep times mXLine1Radius: a quarter turn with radius 10 gives
    // about 15.708, which scaledByDimLfac then scales.
    mMeasurement = scaledByDimLfac(engine.measurement());
}

// Appends the graphics in plane coordinates; toWorld is applied only to the arc point kept in
// mDimArcPoint. Entities are collected through raw pointers, so each new one has to reach the
// array or it has no owner.
void KtArcDimRecomputor::buildDimension(KtArray<KtDbEntity *> &entities,
                                        KtDbDimStyleTableRecord *style)
{
    // Without a style nothing is appended and the members stay unchanged.
    if (style == nullptr)
        return;

    const KtCmColor color = byBlockRuleColor(getDimclrd(style));
    const KtDb::LineWeight lineWeight = getDimlwd(style);
    auto addLine = [&](const KtGePoint3d &from, const KtGePoint3d &to) {
        (void)appendDimLine(from, to, color, lineWeight, entities);
    };
    // Returns an arc that is not yet in the entity array, so the caller can still set its linetype
    // before appending it.
    auto newArc = [&](const KtGePoint3d &center, double radius, double start, double end) {
        auto *arc = new KtDbArc(center, radius, arcDimReduced(start), arcDimReduced(end));
        // The defaults come first, because they would overwrite the colour and line weight set
        // after them.
        arc->setDatabaseDefaults(mDatabase);
        (void)arc->setColor(color, true);
        (void)arc->setLineWeight(lineWeight, true);
        return arc;
    };

    // 1. Engine set-up in the dimension plane.
    const KtGeMatrix3d toPlane = KtGeMatrix3d::worldToPlane(mNormal);
    const KtGeMatrix3d toWorld = KtGeMatrix3d::planeToWorld(mNormal);
    KtArcLenRecomputorEngine engine;
    engine.mCenter = mCenterPoint;
    engine.mArcPoint = mDimArcPoint;
    engine.mDefPoint1 = mXLine1Point;
    engine.mDefPoint2 = mXLine2Point;
    engine.tranformBy(toPlane);
    getUCS(engine.mUcsXAxis, engine.mUcsYAxis);
    const unsigned short just = getDimjust(style);
    const short tad = getDimtad(style);
    const short tmove = getDimtmove(style);
    engine.setTextParams(just, static_cast<std::uint16_t>(tad), getDimgap(style));

    // The arc on the dimension circle from one angle to another.
    auto addDimArc = [&](double start, double end) {
        // Centre and radius are read from the engine at the time of the call, so this may be used
        // only after calcExtLinePoints, which can move the centre and change the radius.
        KtDbArc *arc = newArc(engine.mArcCenter, engine.mRadius, start, end);
        (void)arc->setLinetype(mDimLtype, true);
        (void)arc->setLinetypeScale(mLinetypeScale, true);
        entities.append(arc);
    };
    // For tail arcs, which bring their own centre and radius instead of using those of the
    // dimension circle.
    auto addCircArc = [&](const KtGeCircArc2d &shape) {
        const KtGePoint2d center = shape.center();
        KtDbArc *arc = newArc(KtGePoint3d(center.x, center.y, 0.0), shape.radius(),
                              StartAngFromXAxis(shape), EndAngFromXAxis(shape));
        (void)arc->setLinetype(mDimLtype, true);
        (void)arc->setLinetypeScale(mLinetypeScale, true);
        entities.append(arc);
    };

    // 2. Texts.
    KtDbMText *text = nullptr;
    KtDbMText *label = nullptr;
    KtDbMText *rate = nullptr;
    createTextEntityForDimGraphic(text, style);
    engine.mTextSplitX = mTextSplitX;
    if (mInspection) {
        // Bits of the frame value become three switches: 0x12, for example, gives true, false,
        // true.
        engine.setInspection((mInspectionFrame & 0x10) != 0, (mInspectionFrame & 0x20) != 0,
                             (mInspectionFrame & 0x3) != 0);
        createInspectionEntitisForDimGraphic(label, rate, style);
    }

    // 3. Text placed by the user with DIMTMOVE 0 takes the dimension arc along.
    if (mUserTextPosition && tmove == 0) {
        engine.mUserDefPosition = true;
        engine.mTextPosition = KtGePoint3d(mTextPosition.x, mTextPosition.y, 0.0);
        // Has to come before calcExtLinePoints, which lays out the arc from the engine's arc point
        // and radius.
        engine.calcDimArcPoint();
        // The engine's plane point takes its elevation from the text position before it goes back
        // to world coordinates.
        mDimArcPoint = KtGePoint3d(engine.mArcPoint.x, engine.mArcPoint.y, mTextPosition.z)
                               .transformBy(toWorld);
    }

    // 4. The arc geometry.
    engine.mArcSymbolPos = static_cast<std::uint16_t>(mArcSymbolType);
    // From a quarter turn upward the extension lines are radial; below that they run parallel to
    // the bisector and the sweep is computed again. With mXLine1Radius 10, mRadius 12 and a sweep
    // of 60 degrees, the ends shift outward along the bisector to the larger circle, and the sweep
    // drops to about 49.2 degrees.
    engine.calcExtLinePoints();
    engine.calcExtLineAngles();

    // 5. Arrowheads.
    const bool sah = getDimsah(style);
    const KtDbObjectId block1 = sah ? getDimblk1(style) : getDimblk(style);
    const KtDbObjectId block2 = sah ? getDimblk2(style) : getDimblk(style);
    const double asz = getDimasz(style);
    // An arrowhead block accepted by toExtend takes no room along the arc, so its size is passed
    // as 0, while the last size stays the full DIMASZ.
    engine.setAszParams(toExtend(block1) ? 0.0 : asz, toExtend(block2) ? 0.0 : asz, asz,
                        mArrowFlip);

    // 6. Switches.
    const bool tih = getDimtih(style);
    engine.mDimTih = tih;
    engine.mDimToh = getDimtoh(style);
    engine.mDimTvp = getDimtvp(style);
    engine.mDimTmove = tmove;

    const double dimexe = getDimexe(style);
    const bool textRotated = std::fabs(mTextRotation) > kArcDimZeroTol;
    const bool flipText = getDimtxtdirection(style);
    const bool tix = getDimtix(style);
    if (mUserTextPosition) {
        // 7. Text at the user's position.
        engine.mTextPosition = KtGePoint3d(mTextPosition.x, mTextPosition.y, 0.0);
        // Set again here because step 3 sets it only for DIMTMOVE 0, while this branch serves the
        // other values too.
        engine.mUserDefPosition = true;
        if (textRotated) {
            engine.mTextHorizontalInside = true;
            if (text != nullptr) {
                (void)text->setDirection(arcDimTurned(engine.mUcsXAxis, mTextRotation));
                // The angle is read back from the text after its direction is set, and before the
                // extents are taken.
                engine.mTextAngle = text->rotation();
            }
        } else {
            engine.mTextHorizontalInside = false;
        }
        if (text != nullptr)
            engine.calcTextExtents(text, false);
        if (mInspection)
            engine.calcInspectionExtents(label, rate, true);
        engine.adjustUserDefText(static_cast<std::uint16_t>(tmove), asz, dimexe);
        if (!engine.mTextHorizontalInside && engine.mTextInside && tih)
            engine.mTextHorizontal = true;
        if (text != nullptr) {
            if (textRotated)
                engine.mTextDir = arcDimTurned(engine.mUcsXAxis, mTextRotation);
            // The flip comes after the user's rotation and adds half a turn to it: text rotated by
            // 30 degrees ends at 210.
            if (flipText)
                engine.mTextDir = arcDimTurned(engine.mTextDir, kArcDimPi);
            (void)text->setDirection(engine.mTextDir);
            if (!((tad == 2 || tad == 3) && engine.mHasLeader))
                engine.adjustTextBySpecialVect();
            (void)text->setLocation(engine.mTextPosition);
        }
    } else if (text != nullptr) {
        // 8. Text at its default position.
        engine.mTextPosition = engine.mArcMidPoint;
        (void)text->setDirection(KtGeVector3d(-engine.mMidDir.y, engine.mMidDir.x, 0.0));
        // The direction just set is the middle direction turned a quarter counter-clockwise, that
        // is the tangent at the arc's middle: (0, 1) gives (-1, 0).
        engine.mTextAngle = text->rotation();
        (void)text->setLocation(engine.mArcMidPoint);
        // Measured while the text still lies along the tangent; the user's rotation is applied
        // only afterwards.
        engine.calcTextExtents(text, false);
        if (mInspection)
            engine.calcInspectionExtents(label, rate, true);
        if (textRotated) {
            (void)text->setDirection(arcDimTurned(engine.mUcsXAxis, mTextRotation));
            engine.mTextAngle = text->rotation();
            engine.mTextHorizontalInside = true;
        }
        engine.adjustTextAndArrowsPlace(static_cast<std::uint16_t>(getDimatfit(style)), tix);
        engine.adjustTextLocation(tmove, dimexe);
        // Applies only to a symbol in front of the text (position 0), and not for justification 1.
        if (!engine.mTextInside && engine.mArcSymbolPos == 0 && just != 1) {
            // Room for the symbol in front of a text that went outside.
            engine.applyArcParam();
            // The symbol's radius is 0.8 of the text height, so a height of 2.5 moves the text by
            // 4.0 along its direction.
            double room = 2.0 * engine.mSymbolArc.radius();
            // Text on the negative X side of the first arrowhead, seen along the UCS X axis, is
            // shifted the opposite way.
            if ((engine.mTextPosition - engine.mArrow1Point).dotProduct(engine.mUcsXAxis) < 0.0)
                room = -room;
            engine.mTextPosition += room * engine.mTextDir;
        }
        // Must follow the shift above, which needs the direction chosen by the layout and not the
        // user's rotated one.
        if (textRotated)
            engine.mTextDir = arcDimTurned(engine.mUcsXAxis, mTextRotation);
        if (flipText)
            engine.mTextDir = arcDimTurned(engine.mTextDir, kArcDimPi);
        (void)text->setDirection(engine.mTextDir);
        (void)text->setLocation(engine.mTextPosition);
        // Only x and y are taken over; z keeps the elevation that mDimArcPoint receives at the
        // end.
        mTextPosition.x = engine.mTextPosition.x;
        mTextPosition.y = engine.mTextPosition.y;
    } else {
        // 9. No text: only the arrowheads have to fit.
        engine.fitTextAndArrows(false, true, false);
        engine.mArrowsInside = engine.mArrowsFit;
        // With no text, calling it inside keeps the later tests for outside text from firing, such
        // as skipBoth and the clearing of the suppression switches.
        engine.mTextInside = true;
        engine.mTextOnDimLine = false;
    }

    // 10. The final fit.
    engine.fitTextAndArrows(true, true, true);
    if (tix) {
        engine.mTextInside = true;
        // DIMTIX forces the text inside but not the arrowheads, which stay inside only if
        // everything fits.
        engine.mArrowsInside = engine.mAllFit;
    }

    // 11, 12. The leader of DIMTMOVE 1 and the text line.
    const bool sd1 = getDimsd1(style);
    const bool sd2 = getDimsd2(style);
    // The leader is two segments, ending at the middle of the arc, and is left out when both
    // halves are suppressed.
    if (engine.mHasLeader && !(sd1 && sd2)) {
        addLine(engine.mLeaderStart, engine.mLeaderMiddle);
        addLine(engine.mLeaderMiddle, engine.mArcMidPoint);
    }
    if (engine.mHasTextLine && !(sd1 && sd2))
        addLine(engine.mTextLineStart, engine.mTextLineEnd);

    // 13. Where the text cuts the arc.
    if (text != nullptr) {
        // Direction and position may have changed since the first measurement, so box and angle
        // are renewed before the box is intersected with the arc.
        engine.calcTextExtents(text, true);
        engine.mTextAngle = text->rotation();
    } else {
        engine.mTextOnDimLine = false;
    }
    engine.intersectTextBoxWithDimArc(true);

    // 14. Extension lines.
    buildExtLine1(engine.mDefPoint1, engine.mDimLineStart, entities, style, 0.0);
    buildExtLine2(engine.mDefPoint2, engine.mDimLineEnd, entities, style, 0.0);

    // 15, 16. Arrowhead directions and tails.
    const bool skipBoth = sd1 && sd2 && !engine.mTextInside;
    const bool soxd = getDimsoxd(style);
    engine.applyFlipArrows();
    engine.calcDirectionArrows();
    engine.addTailDimLineArc(asz, soxd);

    // 17. A single suppressed half only makes sense beside text that breaks the arc; with the
    // text outside, or moved by DIMTMOVE, the arc is drawn whole.
    if (sd1 != sd2) {
        const bool arrowsInside = engine.mArrowsInside;
        const bool textInside = engine.mTextInside;
        // Clearing writes into the caller's style object, so every later reader of that style sees
        // both halves as drawn.
        if ((!arrowsInside && !textInside)
            || (!textInside && arrowsInside && engine.mDimLineParts == 1) || tmove != 0) {
            (void)style->setDimsd1(false);
            (void)style->setDimsd2(false);
        }
    }
    // Read after the possible clearing: with DIMSD1 on, DIMSD2 off and DIMTMOVE 1, both v and w
    // are false.
    const bool v = getDimsd1(style);
    const bool w = getDimsd2(style);

    // 18. Tail arcs.
    if (engine.mHasTailArc1 && !v)
        addCircArc(engine.mTailArc1);
    if (engine.mHasTailArc2 && !w)
        addCircArc(engine.mTailArc2);

    // 19-21. The dimension arc.
    bool skip = skipBoth;
    // With the arrowheads outside, DIMTOFL decides between one unbroken arc and none. Tail arcs
    // are already appended and do not depend on it.
    if (!engine.mArrowsInside) {
        if (getDimtofl(style))
            engine.mDimLineParts = 1;
        else
            skip = true;
    }
    engine.prepareDimArc();
    if (!skip) {
        // Say the arc runs from 0 to 90 degrees and the text from 40 to 50. With the first half
        // suppressed, a broken arc is drawn from 50 to 90 and an unbroken one from 40 to 90; with
        // the second suppressed, from 0 to 40 or from 0 to 50. If both are suppressed, neither
        // branch draws.
        if ((v || w) && engine.mTextInside) {
            engine.calcTextAngles();
            if (v && !w)
                addDimArc(engine.mDimLineParts == 2 ? engine.mTextEndAngle : engine.mTextStartAngle,
                          engine.mDrawEndAngle);
            else if (w && !v)
                addDimArc(engine.mDrawStartAngle, engine.mDimLineParts == 2 ? engine.mTextStartAngle
                                                                            : engine.mTextEndAngle);
        } else if (engine.mDimLineParts != 1) {
            // The arc is drawn as two pieces that leave the text's cut free.
            addDimArc(engine.mDrawStartAngle, engine.mTextCutStartAngle);
            addDimArc(engine.mTextCutEndAngle, engine.mDrawEndAngle);
        } else if (engine.mArrowsInside) {
            addDimArc(engine.mDrawStartAngle, engine.mDrawEndAngle);
        } else {
            addDimArc(engine.mStartAngle, engine.mEndAngle);
        }
        // The style is cleared for later readers, but v and w keep their values, so the arrowhead
        // test below still sees the earlier state.
        if (!engine.mTextInside && engine.mDimLineParts == 1) {
            (void)style->setDimsd1(false);
            (void)style->setDimsd2(false);
        }
    }

    // 22. Arrowheads.
    if ((engine.mArrowsInside || !soxd) && !(v && w && just > 2)) {
        // Arrowheads outside the arc are dropped under DIMSOXD; they are also dropped when both
        // halves are suppressed and the justification is above 2.
        buildArrow1(engine.mArrow1Point, engine.mArrow1Dir, entities, style);
        buildArrow2(engine.mArrow2Point, engine.mArrow2Dir, entities, style);
    }

    // 23. The arc length leader, from the measured arc to the text. Its points are brought
    // into the plane like every other point, so that a tilted dimension draws it in place.
    engine.mHasLeader = mArcHasLeader;
    // From here the engine's leader fields describe the arc length leader. The DIMTMOVE leader
    // that used them before is already drawn, so they can be overwritten.
    engine.mLeaderStart = KtGePoint3d(mLeader1Point).transformBy(toPlane);
    engine.mLeaderStart.z = 0.0;
    engine.mLeaderMiddle = KtGePoint3d(mLeader2Point).transformBy(toPlane);
    engine.mLeaderMiddle.z = 0.0;
    // Fails when the measured arc lies outside the dimension arc, and then no leader is drawn.
    // With measured radius 10, dimension arc 12, gap 0.5 and text 20 from the centre, the leader
    // starts at 10; its end would be at 19 but is held back to 12.
    if (engine.mHasLeader && engine.calcUserDefLeaderPoint()) {
        addLine(engine.mLeaderStart, engine.mLeaderMiddle);
        if (engine.mArrowsInside || !soxd) {
            const KtGeVector3d direction = engine.mLeaderMiddle - engine.mLeaderStart;
            const double length = direction.length();
            // The direction points from the measured arc toward the text. A leader of length zero
            // falls back to the X axis to avoid dividing by zero.
            buildArrow(engine.mLeaderStart,
                       length > 0.0 ? direction / length : KtGeVector3d::kXAxis, entities, style,
                       block1);
        }
    }

    // 24, 25. Texts.
    if (mInspection) {
        // The engine's position is put back after the frame and labels are made, so the symbol in
        // step 26 is placed from the position kept here.
        const KtGePoint3d kept = engine.mTextPosition;
        makeInspectionFrame(style, engine, entities);
        if (text != nullptr) {
            (void)text->setLocation(engine.mTextPosition);
            entities.append(text);
        }
        appendInspectionLabels(engine, label, rate, entities);
        engine.mTextPosition = kept;
    } else if (text != nullptr) {
        if (mDimTfill != 0 && engine.mArcSymbolPos < 2) {
            // The fill leaves room for the symbol, more of it above the text than before it.
            const bool metric = mMeasurementSystem == 1;
            // A symbol above the text doubles the factor: -1.1 becomes -2.2 in metric drawings,
            // and -1.25 becomes -2.5 otherwise.
            const double factor =
                    engine.mArcSymbolPos == 1 ? (metric ? -2.2 : -2.5) : (metric ? -1.1 : -1.25);
            (void)text->setBackgroundScaleFactor(factor);
        }
        entities.append(text);
        buildBoundaryBox(style, text, entities);
    }

    // 26. The arc length symbol.
    if (text != nullptr && engine.mArcSymbolPos < 2) {
        // The symbol is laid out for upright text and then rotated about the text position by the
        // text's rotation: an arc from 0 to 180 degrees beside text turned by 30 runs from 30 to
        // 210.
        engine.fitArcParam(text);
        const KtGePoint2d center = engine.mSymbolArc.center();
        auto *symbol = new KtDbArc(KtGePoint3d(center.x, center.y, 0.0), engine.mSymbolArc.radius(),
                                   arcDimReduced(StartAngFromXAxis(engine.mSymbolArc)),
                                   arcDimReduced(EndAngFromXAxis(engine.mSymbolArc)));
        // After the defaults the symbol takes its colour from the text, but its line weight from
        // the dimension line.
        symbol->setDatabaseDefaults(mDatabase);
        (void)symbol->setColor(text->color(), true);
        (void)symbol->setLineWeight(lineWeight, true);
        entities.append(symbol);
    }

    // 27. The arc point handed back to the dimension.
    engine.correctDimArcPoint();
    // Replaces the value from step 3 with the corrected arc point; setDimParams later hands this
    // member to the dimension.
    mDimArcPoint = KtGePoint3d(engine.mArcPoint.x, engine.mArcPoint.y, mTextPosition.z)
                           .transformBy(toWorld);

    // 28. The text keeps its place under its own attachment.
    if (text != nullptr)
        (void)text->setAttachmentMovingLocation(
                static_cast<KtDbMText::AttachmentPoint>(mTextAttachment));

    // 29. Definition points.
    const KtGePoint3d positions[4] = {engine.mCenter, engine.mDefPoint1, engine.mDefPoint2,
                                      engine.mArcPoint};
    // The points are plane coordinates in the order centre, first and second definition point, arc
    // point, gathered after the arc point has its final place.
    appendDefPoints(entities, positions, 4);
}
