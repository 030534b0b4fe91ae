// The recomputors of radius and diameter dimensions.

#include "KtRadialDimRecomputor.h"

#include "KtCmColor.h"
#include "KtDbArc.h"
#include "KtDbDiametricDimension.h"
#include "KtDbDimStyleTableRecord.h"
#include "KtDbDimensionImp.h"
#include "KtDbLine.h"
#include "KtDbMText.h"
#include "KtDbPoint.h"
#include "KtDbRadialDimension.h"
#include "KtGeMatrix3d.h"
#include "KtRadialRecomputorEngine.h"
#include "KtRxClass.h"

#include <cmath>
#include <cwchar>
#include <string>

namespace {

// Tick size, text rotation and leader length count as unset when their magnitude does not exceed
// this. The tests go through fabs, so a negative rotation or leader length counts as given just as
// a positive one does.
constexpr double kRadRecBuildZeroTol = 1e-10;
constexpr double kRadRecBuildPi = 3.14159265358979323846;
constexpr double kRadRecBuildTwoPi = 6.28318530717958647692;
constexpr double kRadRecBuildQuarterPi = 0.78539816339744830962;
constexpr double kRadRecBuildSqrtHalf = 0.7071067811865476;

} // namespace

KTRX_DEFINE_CLASS(KtRadialDimRecomputor, KtDimRecomputor, L"KtRadialDimRecomputor",
                  L"DIMRECOMPUTOR", 0, 0, 0, makeKtRadialDimRecomputor, nullptr, nullptr)

KtRxObject *makeKtRadialDimRecomputor()
{
    return new KtRadialDimRecomputor;
}

KtRadialDimRecomputor::KtRadialDimRecomputor() = default;

KtRadialDimRecomputor::KtRadialDimRecomputor(KtDbDimensionImp *dimension)
    : KtDimRecomputor(dimension)
{}

KtRadialDimRecomputor::~KtRadialDimRecomputor() = default;

// Shared by the radius and the diameter getDimParams. Without an implementation object the three
// arc fields keep the values they had.
void KtRadialDimRecomputor::getRadialArcParams()
{
    const KtDbDimensionImp *imp = dimEntImp();
    if (imp == nullptr)
        return;
    mExtArcOnRadial = KtDbDimensionImp::extArcOnRadial(imp);
    mExtArcStartAngle = KtDbDimensionImp::extArcStartAngle(imp);
    mExtArcEndAngle = KtDbDimensionImp::extArcEndAngle(imp);
}

void KtRadialDimRecomputor::getDimParams(const KtDbDimension *dimension)
{
    KtDimRecomputor::getDimParams(dimension);
    const auto *radial = KtDbRadialDimension::cast(dimension);
    if (radial == nullptr)
        return;
    // The chord point and mDefPoint are the two ends the rest of the class works on. Here
    // mDefPoint is the centre; the diameter class puts its far chord point there instead, so the
    // shared build code has to ask for the kind before it treats mDefPoint as a centre.
    mChordPoint = radial->chordPoint();
    mLeaderLength = radial->leaderLength();
    mDefPoint = radial->center();
    getRadialArcParams();
}

void KtRadialDimRecomputor::setDimParams(KtDbDimension *dimension) const
{
    KtDimRecomputor::setDimParams(dimension);
    // The flag is raised in buildDimension only when a leader length was turned into a text
    // position. In other cases the leader length and text position switch of the dimension are
    // left alone.
    if (!mLeaderApplied)
        return;
    auto *radial = KtDbRadialDimension::cast(dimension);
    if (radial == nullptr)
        return;
    // After a build mLeaderLength is 0, and that is what gets written. The next read therefore
    // finds no leader length, and the same length does not push the text out a second time.
    radial->useSetTextPosition();
    (void)radial->setLeaderLength(mLeaderLength);
}

void KtRadialDimRecomputor::preprocessDimPoints(KtDbDimStyleTableRecord *) {}

void KtRadialDimRecomputor::updateMeasurement(KtDbDimStyleTableRecord *)
{
    // With the centre at (0,0) and the chord point at (3,4) this is the radius, 5. With a far
    // chord point at (-3,-4) in mDefPoint it is the diameter, 10, so one formula serves both
    // kinds.
    const double distance = mDefPoint.distanceTo(mChordPoint);
    // As the arc length and jogged radius kinds do, a factor that is not positive leaves the
    // distance as measured: a radius never reads negative.
    mMeasurement = scaledByDimLfac(distance);
}

void KtRadialDimRecomputor::formatDimStrWithLimsAndTols(
        KtString &text, bool limits, bool tolerance, double value, std::int16_t unit,
        double minusTol, double plusTol, std::int16_t tolZin, double tolHeight,
        std::int16_t tolPrecision, double roundOff, wchar_t separator, std::int16_t fracFormat,
        double textHeight, std::int16_t zin, std::int16_t precision, KtString post)
{
    KtDimRecomputor::formatDimStrWithLimsAndTols(
            text, limits, tolerance, value, unit, minusTol, plusTol, tolZin, tolHeight,
            tolPrecision, roundOff, separator, fracFormat, textHeight, zin, precision, post);
    // The prefix comes last because it works on the text the base class has finished, limits and
    // tolerances included. Type flag 3 takes the diameter sign code, any other flag takes R.
    prefixUnlessPostHoldsValue(text, post, getDimTypeFlag() == 3 ? L"%%c" : L"R");
}

// The order of steps matters: the engine first gets points, text settings and arrow sizes, then
// text extents and the circle, and only then places the text. The entities are built from the
// engine's results, so a new input has to be set before step 10. A null style returns before
// anything is changed or appended.
void KtRadialDimRecomputor::buildDimension(KtArray<KtDbEntity *> &entities,
                                           KtDbDimStyleTableRecord *style)
{
    if (style == nullptr)
        return;

    // 1. The engine on the plane points.
    const KtGeMatrix3d toPlane = KtGeMatrix3d::worldToPlane(mNormal);
    KtRadialRecomputorEngine engine;
    engine.mDefPoint1 = mDefPoint;
    engine.mDefPoint2 = mChordPoint;
    engine.mTextHomePoint = KtGePoint3d(mTextPosition.x, mTextPosition.y, 0.0);
    engine.mLeaderLength = mLeaderLength;
    // The points have to be in the engine before this call. The UCS axes are fetched after it, so
    // they do not go through the transform.
    engine.tranformBy(toPlane);
    getUCS(engine.mUcsXAxis, engine.mUcsYAxis);

    // 2. Text and inspection.
    const unsigned short just = getDimjust(style);
    const short tad = getDimtad(style);
    const short tmove = getDimtmove(style);
    KtDbMText *text = nullptr;
    KtDbMText *label = nullptr;
    KtDbMText *rate = nullptr;
    // The text may still be null after this call, and the steps that use it test for that. The
    // lines and arrowheads are built even then.
    createTextEntityForDimGraphic(text, style);
    engine.mTextSplitX = mTextSplitX;
    engine.setTextParams(just, static_cast<std::uint16_t>(tad), getDimgap(style));
    if (mInspection) {
        // Each switch reads its own bits, and the last is on when either of the two low bits is
        // set. A frame value of 0x11 gives true, false, true.
        engine.setInspection((mInspectionFrame & 0x10) != 0, (mInspectionFrame & 0x20) != 0,
                             (mInspectionFrame & 0x3) != 0);
        createInspectionEntitisForDimGraphic(label, rate, style);
    }

    // 3. The kind.
    engine.mTextPosition = KtGePoint3d(mTextPosition.x, mTextPosition.y, 0.0);
    const bool radius = getDimTypeFlag() == 4;
    engine.mIsRadius = radius;

    // 4. Arrowheads or ticks.
    const bool sah = getDimsah(style);
    // The first block is drawn at the centre or far chord point, the second at the chord point, as
    // step 17 pairs them. With DIMSAH off both ends share DIMBLK.
    const KtDbObjectId block1 = sah ? getDimblk1(style) : getDimblk(style);
    const KtDbObjectId block2 = sah ? getDimblk2(style) : getDimblk(style);
    const double tsz = getDimtsz(style);
    const bool ticks = std::fabs(tsz) > kRadRecBuildZeroTol;
    double len1 = 0.0;
    double len2 = 0.0;
    double size = 0.0;
    if (ticks) {
        // A tick size overrides the arrow blocks. Both arrow lengths stay 0, and the engine gets
        // twice the tick size as its size: DIMTSZ 0.1 gives 0.2.
        size = 2.0 * tsz;
    } else {
        size = getDimasz(style);
        // A block for which toExtend holds takes no length off the line, while the size passed on
        // is still DIMASZ. The two ends are judged separately because their blocks can differ.
        len1 = toExtend(block1) ? 0.0 : size;
        len2 = toExtend(block2) ? 0.0 : size;
    }
    engine.setAszParams(len1, len2, size, mArrowFlip);

    // 5. Switches and the radial direction.
    engine.mDimTih = getDimtih(style);
    engine.mDimToh = getDimtoh(style);
    engine.mDimTvp = getDimtvp(style);
    const KtGeVector3d radial = engine.mDefPoint2 - engine.mDefPoint1;
    // Coinciding points have no direction of their own, so the UCS X axis stands in and the engine
    // still gets a unit vector to measure along.
    engine.mRadialDir = radial.isZeroLength() ? engine.mUcsXAxis : radial.normal();
    const short atfit = getDimatfit(style);
    engine.mDimAtfit = static_cast<std::uint16_t>(atfit);

    // 6. Text rotation and extents.
    const bool textRotated = std::fabs(mTextRotation) > kRadRecBuildZeroTol;
    if (textRotated) {
        // The rotation counts from the UCS X axis, not from the dimension line. Setting
        // mTextHorizontalInside below makes the engine's textLocation leave mTextHorizontal false,
        // so DIMTIH and DIMTOH have no say there over a rotation the user gave.
        engine.mTextDir =
                KtGeVector3d(engine.mUcsXAxis).rotateBy(mTextRotation, KtGeVector3d::kZAxis);
        if (text != nullptr)
            (void)text->setDirection(engine.mTextDir);
        engine.mTextAngle = mTextRotation;
        engine.mTextHorizontalInside = true;
    } else {
        engine.mTextHorizontalInside = false;
    }
    if (text != nullptr) {
        engine.calcTextExtents(text, false);
        if (mInspection)
            engine.calcInspectionExtents(label, rate, true);
    }

    // 7. The circle.
    engine.mCenter = radius ? engine.mDefPoint1
                            : engine.mDefPoint1 + (engine.mDefPoint2 - engine.mDefPoint1) / 2.0;
    // For a diameter the centre is the midpoint: ends (0,0) and (10,0) give centre (5,0) and
    // radius 5. Both values must be taken before placement, since the engine later moves
    // mDefPoint1 to the base of an arrowhead.
    engine.mRadius = engine.mCenter.distanceTo(engine.mDefPoint2);
    engine.mDimTmove = tmove;
    const bool tix = getDimtix(style);
    engine.mDimTix = tix;

    // 8. A leader length becomes a user text position, once.
    if (std::fabs(mLeaderLength) > kRadRecBuildZeroTol && !mUserTextPosition) {
        // The home point this yields is stored as if the user had placed the text, which sends
        // step 10 down the user branch. Raising mUserTextPosition and clearing the length keep the
        // conversion from running again, and mLeaderApplied tells setDimParams to write the change
        // back.
        engine.applyLeaderLen();
        mLeaderApplied = true;
        mTextPosition.x = engine.mTextHomePoint.x;
        mTextPosition.y = engine.mTextHomePoint.y;
        mUserTextPosition = true;
        mLeaderLength = 0.0;
    }

    // 9.
    engine.mDimUpt = getDimupt(style);
    const bool tofl = getDimtofl(style);
    engine.mDimTofl = tofl;

    // 10. Placement.
    const double dimexe = getDimexe(style);
    if (mUserTextPosition) {
        engine.mUserDefPosition = true;
        // This sets the home and landing points that adjustUserDefText starts from, so it has to
        // run first. With DIMTMOVE 2 it also lays out the lines and arrowheads through dimMove2,
        // which is why the two calls below are left out.
        engine.preprocessDimPoints(tmove);
        if (tmove != 2) {
            engine.adjustUserDefText(static_cast<std::uint16_t>(tmove), size, dimexe);
            engine.adjustArrowAndLines(tofl, static_cast<std::uint16_t>(atfit));
        }
    } else {
        // Without a user position the engine chooses the place itself. The result is copied back
        // to mTextPosition in x and y only; its z stays as it was.
        engine.adjustTextAndArrowsPlace(tmove, static_cast<std::uint16_t>(atfit), tix, tofl,
                                        getDimsoxd(style));
        engine.adjustTextLocation(tmove);
        engine.makeLines(tofl);
        mTextPosition.x = engine.mTextHomePoint.x;
        mTextPosition.y = engine.mTextHomePoint.y;
    }

    // 11. Line properties.
    const KtCmColor lineColor = byBlockRuleColor(getDimclrd(style));
    const KtDb::LineWeight lineWeight = getDimlwd(style);
    const auto addLine = [&](const KtGePoint3d &from, const KtGePoint3d &to, const KtCmColor &color,
                             KtDb::LineWeight weight) {
        (void)appendDimLine(from, to, color, weight, entities);
    };
    const auto addDimLine = [&](const KtGePoint3d &from, const KtGePoint3d &to) {
        addLine(from, to, lineColor, lineWeight);
    };

    // 12. The dimension-line pieces.
    const bool sd1 = getDimsd1(style);
    const bool sd2 = getDimsd2(style);
    const bool bothSuppressed = sd1 && sd2;
    // Justifications above 2 ignore the suppression of the line halves. With both DIMSD1 and
    // DIMSD2 on, justification 0 drops all pieces and arrowheads, while justification 3 still
    // draws them.
    const bool lineAllowed = just > 2 || !bothSuppressed;
    const bool outside = engine.mSuppressOutside;
    if (lineAllowed) {
        if (engine.mHasTextLine && (!outside || tofl))
            addDimLine(engine.mTextLineEnd, engine.mTextLineStart);
        if (engine.mHasOuterLine && !outside)
            addDimLine(engine.mOuterLineStart, engine.mOuterLineEnd);
        if (engine.mHasFarTail && !outside)
            addDimLine(engine.mFarTailStart, engine.mFarTailEnd);
        const bool anyKind = just > 2 || tad != 0 || atfit == 3;
        // The piece ends at mDefPoint1, which placement may have moved to an arrowhead base.
        // DIMSD1 hides it only for a diameter whose justification is at most 2, with DIMTAD 0 and
        // DIMATFIT other than 3. DIMTOFL overrides the tests on text and arrowheads, but not that
        // one.
        if (engine.mDimLineParts != 0
            && ((((!engine.mTextInside || engine.mArrowsInside || tmove == 1) && !outside) || tofl)
                && (radius || !sd1 || anyKind)))
            addDimLine(engine.mDimLineStart, engine.mDefPoint1);
        // The second piece exists only when the text splits the line in two. Unlike the first
        // piece, it gets no exception for DIMTMOVE 1.
        if (engine.mDimLineParts == 2
            && ((((!engine.mTextInside || engine.mArrowsInside) && !outside) || tofl)
                && (radius || !sd2 || anyKind)))
            addDimLine(engine.mDimLineEnd, engine.mDefPoint2);
    }

    // 13. Text read the other way.
    if (getDimtxtdirection(style))
        engine.mTextDir.rotateBy(kRadRecBuildPi, KtGeVector3d::kZAxis);

    // 14. The text.
    if (mInspection) {
        // The frame step gets the engine itself, so the position is saved here and put back after
        // the three texts are placed. Later steps then see the point that placement chose.
        const KtGePoint3d kept = engine.mTextPosition;
        makeInspectionFrame(style, engine, entities);
        const auto place = [&](KtDbMText *item, const KtGePoint3d &at) {
            if (item == nullptr)
                return;
            (void)item->setLocation(at);
            (void)item->setDirection(engine.mTextDir);
            entities.append(item);
        };
        place(text, engine.mTextPosition);
        place(label, engine.mLabelPosition);
        place(rate, engine.mRatePosition);
        engine.mTextPosition = kept;
    } else if (text != nullptr) {
        // Text with its own rotation takes its direction from that rotation again, so neither the
        // engine's reading direction nor the half turn of step 13 affects it.
        KtGeVector3d direction = engine.mTextDir;
        if (textRotated)
            direction =
                    KtGeVector3d(engine.mUcsXAxis).rotateBy(mTextRotation, KtGeVector3d::kZAxis);
        (void)text->setDirection(direction);
        (void)text->setLocation(engine.mTextPosition);
        entities.append(text);
        buildBoundaryBox(style, text, entities);
    }

    // 15. The inner line of outside text.
    if (!engine.mTextInside) {
        // With arrowheads inside and DIMTMOVE 0, the line runs from the far point to the start of
        // the leader. Otherwise it joins the two arrow points, unless the text is on the far side
        // or both halves are suppressed.
        if (engine.mArrowsInside && engine.mHasInnerLine && !(bothSuppressed && just < 3)
            && tmove == 0)
            addDimLine(engine.mArrow2Point, engine.mLeaderStart);
        else if (!engine.mTextOnFarSide && !bothSuppressed && (engine.mArrowsInside || tofl))
            addDimLine(engine.mArrow2Point, engine.mArrow1Point);
    }

    // 16.
    if (tmove == 1 && engine.mDimLineParts < 2 && engine.mTextInside)
        engine.mDrawFarArrow = false;

    // 17. Arrowheads or ticks.
    const auto addArrow = [&](const KtGePoint3d &tip, const KtGeVector3d &dir,
                              const KtDbObjectId &block) {
        if (!ticks) {
            buildArrow(tip, dir, entities, style, block);
            return;
        }
        const KtGeVector3d slant =
                KtGeVector3d(dir).rotateBy(kRadRecBuildQuarterPi, KtGeVector3d::kZAxis);
        // Dividing by the cosine of 45 degrees makes the tick reach DIMTSZ both along and across
        // the line on each side of the tip. DIMTSZ 0.1 gives a half length of about 0.141 and a
        // stroke of about 0.283.
        const double h = tsz / kRadRecBuildSqrtHalf;
        addDimLine(tip + h * slant, tip - h * slant);
    };
    if (lineAllowed && !outside) {
        const bool twoParts = engine.mDimLineParts == 2;
        // A suppressed half takes its arrowhead with it only where the line is in two parts. With
        // DIMTAD 0, DIMSD1 on, justification 0 and DIMTMOVE 0, a split line loses the far
        // arrowhead but an undivided one keeps it.
        const bool farFirst = tad == 0 && sd1 && tmove != 2 && just < 3;
        const bool farSkipped =
                twoParts && (farFirst || (just < 3 && tmove == 2 && bothSuppressed && !radius));
        if (engine.mDrawFarArrow && !farSkipped)
            addArrow(engine.mArrow2Point, engine.mArrow2Dir, block1);
        // The chord point arrowhead follows DIMSD2 in the same way, but a radius never loses it to
        // suppression here.
        const bool chordSkipped =
                twoParts && !radius && just < 3
                && ((tad == 0 && sd2 && tmove != 2) || (tmove == 2 && bothSuppressed));
        if (!chordSkipped)
            addArrow(engine.mArrow1Point, engine.mArrow1Dir, block2);
    }

    // 18. The centre mark.
    const KtCmColor extColor = byBlockRuleColor(getDimclre(style));
    const KtDb::LineWeight extWeight = getDimlwe(style);
    if (engine.isCenterMark() && !tofl) {
        const double c = getDimcen(style);
        const KtGePoint3d &centre = engine.mCenter;
        const KtGeVector3d &x = engine.mUcsXAxis;
        const KtGeVector3d &y = engine.mUcsYAxis;
        if (c != 0.0) {
            // The sign of DIMCEN picks the form and its magnitude the size. With DIMCEN -2 and
            // radius 10 the cross reaches 2 each way, and four centre lines run from 4 to 12 from
            // the centre, leaving a gap of 2 and passing the circle by 2. Positive 2 gives the
            // cross alone.
            const double s = std::fabs(c);
            addLine(centre - s * x, centre + s * x, extColor, extWeight);
            addLine(centre - s * y, centre + s * y, extColor, extWeight);
            if (c < 0.0) {
                const double r = centre.distanceTo(engine.mDefPoint2);
                for (const KtGeVector3d &axis : {-x, x, -y, y})
                    addLine(centre + 2.0 * s * axis, centre + (r + s) * axis, extColor, extWeight);
            }
        }
    }

    // 19. The extension arc.
    if (mExtArcOnRadial && !getDimse1(style)
        && engine.calcExtensionArc(mExtArcStartAngle, mExtArcEndAngle, dimexe, getDimexo(style))) {
        // One full turn is taken off an angle above two pi, so 7.0 becomes about 0.717. An angle
        // of exactly two pi is kept.
        double start = engine.mExtArcStartAngle;
        double end = engine.mExtArcEndAngle;
        if (start > kRadRecBuildTwoPi)
            start -= kRadRecBuildTwoPi;
        if (end > kRadRecBuildTwoPi)
            end -= kRadRecBuildTwoPi;
        auto *arc = new KtDbArc(engine.mCenter, engine.mRadius, start, end);
        // The database defaults go on first; set later, they would overwrite the weight, colour
        // and linetype given below.
        arc->setDatabaseDefaults(mDatabase);
        (void)arc->setLineWeight(extWeight, true);
        (void)arc->setColor(extColor, true);
        (void)arc->setLinetype(mDimLtype, true);
        (void)arc->setLinetypeScale(mLinetypeScale, true);
        entities.append(arc);
    }

    // 20.
    if (text != nullptr)
        (void)text->setAttachmentMovingLocation(
                static_cast<KtDbMText::AttachmentPoint>(mTextAttachment));
    // Cleared on every build that gets this far, whether or not the length was used, so
    // setDimParams finds 0 here.
    mLeaderLength = 0.0;

    // 21. The definition points: chord point, then centre or far chord point.
    if (!mDrawDirect) {
        const KtDbObjectId layer = getLayerDefpointsId();
        // Colour index 0 is ByBlock, so the points take the colour of the block reference that
        // shows them. If no layer id is found, they stay on the layer the defaults gave them.
        KtCmColor byBlock;
        (void)byBlock.setColorIndex(0);
        for (const KtGePoint3d &at : {engine.mArrow1Point, engine.mArrow2Point}) {
            auto *point = new KtDbPoint(at);
            point->setDatabaseDefaults(mDatabase);
            if (!layer.isNull())
                (void)point->setLayer(layer);
            (void)point->setColor(byBlock, true);
            entities.append(point);
        }
    }
}

KTRX_DEFINE_CLASS(KtDiametricDimRecomputor, KtRadialDimRecomputor, L"KtDiametricDimRecomputor",
                  L"DIMRECOMPUTOR", 0, 0, 0, makeKtDiametricDimRecomputor, nullptr, nullptr)

KtRxObject *makeKtDiametricDimRecomputor()
{
    return new KtDiametricDimRecomputor;
}

KtDiametricDimRecomputor::KtDiametricDimRecomputor() = default;

KtDiametricDimRecomputor::KtDiametricDimRecomputor(KtDbDimensionImp *dimension)
    : KtRadialDimRecomputor(dimension)
{}

KtDiametricDimRecomputor::~KtDiametricDimRecomputor() = default;

void KtDiametricDimRecomputor::getDimParams(const KtDbDimension *dimension)
{
    // This calls the common base directly and not the radius class, whose reading is tied to
    // KtDbRadialDimension and would fill mDefPoint from a centre.
    KtDimRecomputor::getDimParams(dimension);
    const auto *diametric = KtDbDiametricDimension::cast(dimension);
    if (diametric == nullptr)
        return;
    mChordPoint = diametric->chordPoint();
    mDefPoint = diametric->farChordPoint();
    mLeaderLength = diametric->leaderLength();
    getRadialArcParams();
}

void KtDiametricDimRecomputor::setDimParams(KtDbDimension *dimension) const
{
    KtDimRecomputor::setDimParams(dimension);
    if (!mLeaderApplied)
        return;
    auto *diametric = KtDbDiametricDimension::cast(dimension);
    if (diametric == nullptr)
        return;
    // As for the radius kind, the length written is the 0 left by the build, so the leader length
    // is used up once.
    diametric->useSetTextPosition();
    (void)diametric->setLeaderLength(mLeaderLength);
}
