// The recomputor of jogged radius dimensions.

#include "KtRadialDimLargeRecomputor.h"

#include "KtCmColor.h"
#include "KtDbArc.h"
#include "KtDbDimStyleTableRecord.h"
#include "KtDbDimensionImp.h"
#include "KtDbLine.h"
#include "KtDbMText.h"
#include "KtDbPoint.h"
#include "KtDbRadialDimensionLarge.h"
#include "KtGeMatrix3d.h"
#include "KtRadialLargeRecomputorEngine.h"
#include "KtRxClass.h"

#include <cmath>

KTRX_DEFINE_CLASS(KtRadialDimLargeRecomputor, KtDimRecomputor, L"KtRadialDimLargeRecomputor",
                  L"DIMRECOMPUTOR", 0, 0, 0, makeKtRadialDimLargeRecomputor, nullptr, nullptr)

KtRxObject *makeKtRadialDimLargeRecomputor()
{
    return new KtRadialDimLargeRecomputor;
}

namespace {

constexpr double kJoggedPi = 3.14159265358979323846;
constexpr double kJoggedZero = 1e-10;

/// The jog angle the lines can be built with: one along the radius (0 or pi) has no crossing.
double joggedUsableAngle(double angle)
{
    if (!(angle > kJoggedZero))
        return kJoggedZero;
    if (!(angle < kJoggedPi - kJoggedZero))
        return kJoggedPi - kJoggedZero;
    return angle;
}

/// Less 2 pi above 2 pi, as an arc entity takes its angles.
double joggedArcAngle(double angle)
{
    return angle > 2.0 * kJoggedPi ? angle - 2.0 * kJoggedPi : angle;
}

} // namespace

KtRadialDimLargeRecomputor::KtRadialDimLargeRecomputor() = default;

KtRadialDimLargeRecomputor::KtRadialDimLargeRecomputor(KtDbDimensionImp *dimension)
    : KtDimRecomputor(dimension)
{}

KtRadialDimLargeRecomputor::~KtRadialDimLargeRecomputor() = default;

void KtRadialDimLargeRecomputor::getDimParams(const KtDbDimension *dimension)
{
    KtDimRecomputor::getDimParams(dimension);
    const auto *jogged = KtDbRadialDimensionLarge::cast(dimension);
    if (jogged == nullptr)
        return;
    mCenter = jogged->center();
    mChordPoint = jogged->chordPoint();
    mOverrideCenter = jogged->overrideCenter();
    mJogPoint = jogged->jogPoint();
    mJogAngle = joggedUsableAngle(jogged->jogAngle());
    mExtArcStartAngle = jogged->extArcStartAngle();
    mExtArcEndAngle = jogged->extArcEndAngle();
    if (const KtDbDimensionImp *imp = dimEntImp())
        mExtArcOnRadial = KtDbDimensionImp::extArcOnRadial(imp);
}

void KtRadialDimLargeRecomputor::setDimParams(KtDbDimension *dimension) const
{
    KtDimRecomputor::setDimParams(dimension);
    auto *jogged = KtDbRadialDimensionLarge::cast(dimension);
    if (jogged == nullptr)
        return;
    (void)jogged->setCenter(mCenter);
    (void)jogged->setChordPoint(mChordPoint);
    (void)jogged->setOverrideCenter(mOverrideCenter);
    (void)jogged->setJogPoint(mJogPoint);
    // The angle goes back only where it changed (one clamped into range): writing the style's
    // value would add an override the dimension never had.
    if (jogged->jogAngle() != mJogAngle)
        (void)jogged->setJogAngle(mJogAngle);
}

void KtRadialDimLargeRecomputor::preprocessDimPoints(KtDbDimStyleTableRecord *) {}

void KtRadialDimLargeRecomputor::updateMeasurement(KtDbDimStyleTableRecord *)
{
    const double distance = mChordPoint.distanceTo(mCenter);
    mMeasurement = scaledByDimLfac(distance);
}

void KtRadialDimLargeRecomputor::formatDimStrWithLimsAndTols(
        KtString &text, bool limits, bool tolerance, double value, std::int16_t unit,
        double minusTol, double plusTol, std::int16_t tolZin, double tolHeight,
        std::int16_t tolPrecision, double roundOff, wchar_t separator, std::int16_t fracFormat,
        double textHeight, std::int16_t zin, std::int16_t precision, KtString post)
{
    KtDimRecomputor::formatDimStrWithLimsAndTols(
            text, limits, tolerance, value, unit, minusTol, plusTol, tolZin, tolHeight,
            tolPrecision, roundOff, separator, fracFormat, textHeight, zin, precision, post);
    prefixUnlessPostHoldsValue(text, post, L"R");
}

void KtRadialDimLargeRecomputor::buildDimension(KtArray<KtDbEntity *> &entities,
                                                KtDbDimStyleTableRecord *style)
{
    // The line properties.
    const KtCmColor color = byBlockRuleColor(getDimclrd(style));
    const KtDb::LineWeight weight = getDimlwd(style);

    // The engine on the plane points.
    KtRadialLargeRecomputorEngine engine;
    engine.mCenter = mCenter;
    engine.mChordPoint = mChordPoint;
    engine.mOverrideCenter = mOverrideCenter;
    engine.mJogPoint = mJogPoint;
    engine.tranformBy(KtGeMatrix3d::worldToPlane(mNormal));
    getUCS(engine.mUcsXAxis, engine.mUcsYAxis);
    engine.mJogAngle = mJogAngle;
    engine.setTextParams(static_cast<std::uint16_t>(getDimtad(style)), getDimgap(style));
    engine.mDimTvp = getDimtvp(style);

    // The text and its box.
    KtDbMText *text = nullptr;
    createTextEntityForDimGraphic(text, style);
    engine.mTextSplitX = mTextSplitX;
    const KtGePoint3d userText(mTextPosition.x, mTextPosition.y, 0.0);
    engine.mTextPosition = userText;
    engine.calcTextExtents(text);
    KtDbMText *label = nullptr;
    KtDbMText *rate = nullptr;
    if (mInspection) {
        engine.setInspection((mInspectionFrame & 0x10) != 0, (mInspectionFrame & 0x20) != 0,
                             (mInspectionFrame & 0x03) != 0);
        if (text != nullptr) {
            createInspectionEntitisForDimGraphic(label, rate, style);
            engine.calcInspectionExtents(label, rate, true);
        }
    }

    // The jog.
    const KtDbObjectId arrow = getDimsah(style) ? getDimblk1(style) : getDimblk(style);
    engine.mArrow1Length = toExtend(arrow) ? 0.0 : getDimasz(style);
    const short tmove = getDimtmove(style);
    engine.mDimTmove = tmove;
    engine.calcDimLines();

    // With the dimension line following the text, a text across the circle from the jog start
    // draws the chord point a quarter of the way toward the override centre.
    const KtGeVector3d towardJog = (engine.mJogStartPoint - userText).normal();
    if (!towardJog.isEqualTo(engine.mDimLineDir) && tmove == 0) {
        engine.mTextPosition = engine.mJogStartPoint;
        const double r = engine.mChordPoint.distanceTo(engine.mCenter);
        const double t = userText.distanceTo(engine.mCenter);
        const double j = engine.mJogStartPoint.distanceTo(engine.mCenter);
        if ((j - r) * (t - r) < 0.0) {
            const KtGePoint3d p =
                    engine.mChordPoint + 0.25 * (engine.mOverrideCenter - engine.mChordPoint);
            engine.mTextPosition = p;
            engine.mChordPoint = engine.mCenter + r * (p - engine.mCenter).normal();
            engine.calcDimLines();
        }
    }

    // The text's place and direction.
    if (text != nullptr) {
        const double rotation = mTextRotation;
        const bool rotated = std::fabs(rotation) > kJoggedZero;
        const bool horizontal = getDimtih(style);
        if (rotated || horizontal) {
            engine.mTextHorizontalInside = true;
            engine.mTextAngle = rotation;
        }
        if (mUserTextPosition) {
            engine.calcTextDirection();
            engine.adjustTextByVert();
        } else {
            engine.calcTextDirection();
            engine.calcTextHomePosition();
            mTextPosition.x = engine.mTextPosition.x;
            mTextPosition.y = engine.mTextPosition.y;
        }
        if (getDimtxtdirection(style))
            engine.mTextDir.rotateBy(kJoggedPi, KtGeVector3d::kZAxis);
        (void)text->setLocation(engine.mTextPosition);
        if (rotated) {
            (void)text->setRotation(rotation);
        } else if (horizontal) {
            (void)text->setRotation(0.0);
            (void)text->setDirection(engine.mTextDir);
        } else {
            (void)text->setDirection(engine.mTextDir);
        }
        engine.mTextAngle = text->rotation();
    }
    engine.intersectTextBoxWithDimLine();

    // The dimension line: the run from the override centre, the jog and the radial piece,
    // broken around a text standing on it.
    const bool suppressed = getDimsd1(style) && getDimsd2(style);
    if (!suppressed) {
        const auto addLine = [&](const KtGePoint3d &from, const KtGePoint3d &to) {
            auto *line = new KtDbLine(from, to);
            line->setDatabaseDefaults(mDatabase);
            (void)line->setColor(color, true);
            (void)line->setLineWeight(weight, true);
            (void)line->setLinetype(mDimLtype, true);
            entities.append(line);
        };
        addLine(engine.mOverrideCenter, engine.mJogEndPoint);
        addLine(engine.mJogStartPoint, engine.mJogEndPoint);
        if (engine.mTextCutsDimLine) {
            addLine(engine.mJogStartPoint, engine.mTextCutFar);
            addLine(engine.mTextCutNear, engine.mArrowTailPoint);
        } else {
            addLine(engine.mJogStartPoint, engine.mArrowTailPoint);
        }
    }

    // The arrowhead at the chord point.
    if (getDimasz(style) != 0.0 && !suppressed)
        buildArrow(engine.mChordPoint, engine.mDimLineDir, entities, style, arrow);

    // The text.
    if (mInspection) {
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
        entities.append(text);
        buildBoundaryBox(style, text, entities);
    }

    // The extension arc beyond the measured arc.
    if (mExtArcOnRadial && !getDimse1(style)
        && engine.calcExtensionArc(mExtArcStartAngle, mExtArcEndAngle, getDimexe(style),
                                   getDimexo(style))) {
        auto *arc = new KtDbArc;
        arc->setDatabaseDefaults(mDatabase);
        (void)arc->setCenter(engine.mCenter);
        (void)arc->setRadius(engine.mChordPoint.distanceTo(engine.mCenter));
        (void)arc->setColor(byBlockRuleColor(getDimclre(style)), true);
        (void)arc->setLineWeight(getDimlwe(style), true);
        (void)arc->setLinetype(mDimLtype, true);
        (void)arc->setLinetypeScale(mLinetypeScale, true);
        (void)arc->setStartAngle(joggedArcAngle(engine.mExtArcStartAngle));
        (void)arc->setEndAngle(joggedArcAngle(engine.mExtArcEndAngle));
        entities.append(arc);
    }

    if (text != nullptr)
        (void)text->setAttachmentMovingLocation(
                static_cast<KtDbMText::AttachmentPoint>(mTextAttachment));

    // The definition points.
    if (!mDrawDirect) {
        const KtDbObjectId layer = getLayerDefpointsId();
        KtCmColor byBlock;
        (void)byBlock.setColorIndex(0);
        for (const KtGePoint3d &at :
             {engine.mChordPoint, engine.mOverrideCenter, engine.mJogPoint}) {
            auto *point = new KtDbPoint(at);
            point->setDatabaseDefaults(mDatabase);
            if (!layer.isNull())
                (void)point->setLayer(layer);
            (void)point->setColor(byBlock, true);
            entities.append(point);
        }
    }
}
