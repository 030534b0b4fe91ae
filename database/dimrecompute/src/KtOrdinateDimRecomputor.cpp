// The recomputor of ordinate dimensions.

#include "KtOrdinateDimRecomputor.h"

#include "KtCmColor.h"
#include "KtDbDimStyleTableRecord.h"
#include "KtDbExtents.h"
#include "KtDbLine.h"
#include "KtDbMText.h"
#include "KtDbOrdinateDimension.h"
#include "KtDbOrdinateDimensionImp.h"
#include "KtDbPoint.h"
#include "KtGeMatrix3d.h"
#include "KtRecomputorEngine.h"
#include "KtRxClass.h"

#include <cmath>

KTRX_DEFINE_CLASS(KtOrdinateDimRecomputor, KtDimRecomputor, L"KtOrdinateDimRecomputor",
                  L"DIMRECOMPUTOR", 0, 0, 0, makeKtOrdinateDimRecomputor, nullptr, nullptr)

KtRxObject *makeKtOrdinateDimRecomputor()
{
    return new KtOrdinateDimRecomputor;
}

namespace {

constexpr double kOrdinateZeroTol = 1e-10;
constexpr double kOrdinateTvpTol = 1e-5;
// |DIMTVP| from which the text stands clear above the leader.
constexpr double kOrdinateTvpAbove = 0.7;
constexpr double kOrdinatePi = 3.14159265358979323846;
// How far beyond its box the line through the text is drawn to find the box's border.
constexpr double kOrdinateReach = 1.1;

/// The direction turned a quarter turn to the left in the plane.
KtGeVector3d ordinateLeftOf(const KtGeVector3d &v)
{
    KtGeVector3d p(-v.y, v.x, 0.0);
    return p.isZeroLength() ? p : p.normal();
}

double ordinateAngleOf(const KtGeVector3d &v)
{
    return std::atan2(v.y, v.x);
}

/// A box centred on centre with the half sizes given.
KtDbExtents ordinateBox(const KtGePoint3d &centre, double halfWidth, double halfHeight)
{
    return KtDbExtents(KtGePoint3d(centre.x - halfWidth, centre.y - halfHeight, 0.0),
                       KtGePoint3d(centre.x + halfWidth, centre.y + halfHeight, 0.0));
}

} // namespace

KtOrdinateDimRecomputor::KtOrdinateDimRecomputor() = default;

KtOrdinateDimRecomputor::KtOrdinateDimRecomputor(KtDbDimensionImp *dimension)
    : KtDimRecomputor(dimension)
{}

KtOrdinateDimRecomputor::~KtOrdinateDimRecomputor() = default;

void KtOrdinateDimRecomputor::getDimParams(const KtDbDimension *dimension)
{
    KtDimRecomputor::getDimParams(dimension);
    const auto *ordinate = KtDbOrdinateDimension::cast(dimension);
    if (ordinate == nullptr)
        return;
    mDefiningPoint = ordinate->definingPoint();
    mLeaderEndPoint = ordinate->leaderEndPoint();
    mUseXAxis = ordinate->isUsingXAxis();
    mDefPoint = ordinate->origin();
}

void KtOrdinateDimRecomputor::setDimParams(KtDbDimension *dimension) const
{
    KtDimRecomputor::setDimParams(dimension);
    auto *ordinate = KtDbOrdinateDimension::cast(dimension);
    if (ordinate == nullptr)
        return;
    (void)ordinate->setDefiningPoint(mDefiningPoint);
    (void)ordinate->setLeaderEndPoint(mLeaderEndPoint);
    (void)ordinate->setOrigin(mDefPoint);
    if (mUseXAxis)
        (void)ordinate->useXAxis();
    else
        (void)ordinate->useYAxis();
}

void KtOrdinateDimRecomputor::preprocessDimPoints(KtDbDimStyleTableRecord *) {}

void KtOrdinateDimRecomputor::updateMeasurement(KtDbDimStyleTableRecord *)
{
    const KtGeMatrix3d toPlane = KtGeMatrix3d::worldToPlane(mNormal);
    const KtGeMatrix3d turn = KtGeMatrix3d::rotation(mHorizontalRotation, KtGeVector3d::kZAxis);
    const KtGePoint3d feature = turn * (toPlane * mDefiningPoint);
    const KtGePoint3d origin = turn * (toPlane * mDefPoint);
    const double distance =
            mUseXAxis ? std::fabs(feature.x - origin.x) : std::fabs(feature.y - origin.y);
    mMeasurement = scaledByDimLfac(distance);
}

void KtOrdinateDimRecomputor::buildDimension(KtArray<KtDbEntity *> &entities,
                                             KtDbDimStyleTableRecord *style)
{
    // The plane points.
    const KtGeMatrix3d toPlane = KtGeMatrix3d::worldToPlane(mNormal);
    const KtGeMatrix3d toWorld = KtGeMatrix3d::planeToWorld(mNormal);
    KtGePoint3d leader0 = toPlane * mLeaderEndPoint;
    KtGePoint3d feature = toPlane * mDefiningPoint;
    KtGePoint3d origin = toPlane * mDefPoint;
    const double leaderZ = leader0.z;
    leader0.z = 0.0;
    feature.z = 0.0;
    origin.z = 0.0;
    double gap = getDimgap(style);
    const double tvp = getDimtvp(style);

    // The leader axis, pointing from the text side toward the feature.
    KtGeVector3d ucsX;
    KtGeVector3d ucsY;
    getUCS(ucsX, ucsY);
    KtGeVector3d axis = mUseXAxis ? ucsY : ucsX;
    const KtGePoint3d reference =
            mUserTextPosition ? KtGePoint3d(mTextPosition.x, mTextPosition.y, 0.0) : leader0;
    if ((reference - feature).dotProduct(axis) >= 0.0)
        axis = -axis;

    // The leader frame: the leader runs along +X toward the feature.
    const double theta = ordinateAngleOf(axis);
    const KtGeMatrix3d forward = KtGeMatrix3d::rotation(-theta, KtGeVector3d::kZAxis, leader0);
    const KtGeMatrix3d back = KtGeMatrix3d::rotation(theta, KtGeVector3d::kZAxis, leader0);
    const KtGePoint3d featureF = forward * feature;
    KtGePoint3d leaderF = leader0;

    // The leader draws like an extension line.
    const KtCmColor color = byBlockRuleColor(getDimclre(style));
    const KtDb::LineWeight weight = getDimlwe(style);
    const short tad = getDimtad(style);
    const bool useTvp = tad == 0;
    const bool unrotated = std::fabs(mTextRotation) <= kOrdinateZeroTol;
    const bool above = unrotated && (tad > 0 || (tad == 0 && std::fabs(tvp) >= kOrdinateTvpAbove));

    // The dog-leg points.
    const double s = 2.0 * getDimasz(style);
    KtGePoint3d elbow = leaderF + KtGeVector3d(s, 0.0, 0.0);
    KtGePoint3d jog(elbow.x, featureF.y, elbow.z);

    // The text entities.
    KtRecomputorEngine engine;
    engine.setTextParams(getDimjust(style), static_cast<std::uint16_t>(tad), gap);
    KtDbMText *text = nullptr;
    createTextEntityForDimGraphic(text, style);
    engine.mTextSplitX = mTextSplitX;
    engine.mTextPosition = KtGePoint3d(mTextPosition.x, mTextPosition.y, 0.0);
    engine.calcTextExtents(text, false);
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

    // The text direction.
    KtGeVector3d textDir = mUseXAxis ? ucsY : ucsX;
    textDir.rotateBy(mTextRotation, KtGeVector3d::kZAxis);
    gap = std::fabs(gap);
    double width = 0.0;

    // The default text position: the edge of the text box, grown by the gap, touches the
    // leader end on the far side from the feature.
    if (text != nullptr && !mUserTextPosition) {
        const double height = engine.textHeight(true);
        const KtGeMatrix3d toText =
                KtGeMatrix3d::rotation(-ordinateAngleOf(textDir), KtGeVector3d::kZAxis, leader0);
        const KtGeVector3d axisInText = toText * axis;
        (void)text->setLocation(leader0);
        width = engine.textWidth(false);
        const KtDbExtents box = ordinateBox(leader0, width / 2.0 + gap, height / 2.0);
        const double reach = kOrdinateReach * (box.maxPoint() - box.minPoint()).length();
        KtArray<KtGePoint3d> crossings;
        intersectLineAndExts(leader0, leader0 + reach * axisInText, box, crossings);
        KtGePoint3d edge = crossings.isEmpty() ? leader0 : crossings[0];
        edge.z = 0.0;
        edge = toText.inverse() * edge;
        mTextPosition.x = 2.0 * leader0.x - edge.x;
        mTextPosition.y = 2.0 * leader0.y - edge.y;
        const KtGeVector3d lift = ordinateLeftOf(textDir);
        if (useTvp && std::fabs(tvp) > kOrdinateTvpTol) {
            mTextPosition += tvp * engine.textHeight(false) * lift;
        } else if (above && !mTextSplitX) {
            mTextPosition += height / 2.0 * lift;
            if (engine.mTextFrame)
                mTextPosition += gap * lift;
        }
    }

    // The text orientation.
    if (text != nullptr) {
        if (getDimtxtdirection(style))
            textDir.rotateBy(kOrdinatePi, KtGeVector3d::kZAxis);
        (void)text->setLocation(KtGePoint3d(mTextPosition.x, mTextPosition.y, 0.0));
        (void)text->setDirection(textDir);
        engine.mTextPosition = KtGePoint3d(mTextPosition.x, mTextPosition.y, 0.0);
        engine.mTextDir = textDir;
    }

    // A text the user placed: unless DIMTMOVE keeps the leader, the leader end moves to the
    // border of the text box nearest to the feature.
    KtGePoint3d leaderEnd = leader0;
    if (mUserTextPosition) {
        if (getDimtmove(style) != 2 && text != nullptr) {
            const double height = engine.textHeight(true);
            KtGePoint3d centre = text->location();
            centre.z = 0.0;
            const KtGeVector3d shown = text->direction();
            (void)text->setDirection(KtGeVector3d::kXAxis);
            const KtGeMatrix3d toText =
                    KtGeMatrix3d::rotation(-ordinateAngleOf(shown), KtGeVector3d::kZAxis, centre);
            const KtGeMatrix3d fromText = toText.inverse();
            const KtGeVector3d axisInText = toText * axis;
            width = engine.textWidth(false);
            const KtDbExtents box = ordinateBox(centre, width / 2.0 + gap, height / 2.0);
            const double reach = kOrdinateReach * (box.maxPoint() - box.minPoint()).length();
            KtArray<KtGePoint3d> crossings;
            intersectLineAndExts(centre - reach * axisInText, centre + reach * axisInText, box,
                                 crossings);
            // A box of no size has no border to meet: the leader end stays.
            double nearest = -1.0;
            for (KtGePoint3d crossing : crossings) {
                crossing.z = 0.0;
                crossing = fromText * crossing;
                const double distance = crossing.distanceTo(feature);
                if (nearest < 0.0 || distance <= nearest) {
                    nearest = distance;
                    leaderEnd = crossing;
                }
            }
            const KtGeVector3d lift = ordinateLeftOf(textDir);
            if (useTvp && std::fabs(tvp) > kOrdinateTvpTol) {
                leaderEnd -= tvp * engine.textHeight(false) * lift;
            } else if (above && !mTextSplitX) {
                leaderEnd -= height / 2.0 * lift;
                if (engine.mTextFrame)
                    leaderEnd -= gap * lift;
            }
            // The text turns back to the direction it was shown in, reversal included.
            (void)text->setDirection(shown);
            engine.mTextDir = shown;
        }
        mLeaderEndPoint = toWorld * KtGePoint3d(leaderEnd.x, leaderEnd.y, leaderZ);
        leaderF = forward * leaderEnd;
        elbow = leaderF + KtGeVector3d(s, 0.0, 0.0);
        jog = KtGePoint3d(elbow.x, featureF.y, elbow.z);
    }

    // The jog: a long leader slopes between 2 and 4 arrow sizes from the text end, a short one
    // bends nearly square, never closer than 2 arrow sizes to the feature.
    const double exo = getDimexo(style);
    double jogX = jog.x;
    if (featureF.x - exo > jogX + s)
        jogX += s;
    else
        jogX -= gap / 10.0;
    if (featureF.x - jogX < s)
        jogX = featureF.x - s;
    jog.x = jogX;

    // The leader runs on beneath a text standing above it.
    if (above)
        leaderF.x -= gap + width;

    // The leader lines.
    if (!(getDimse1(style) && getDimse2(style))) {
        const auto addLine = [&](const KtGePoint3d &from, const KtGePoint3d &to) {
            auto *line = new KtDbLine(from, to);
            line->setDatabaseDefaults(mDatabase);
            (void)line->setColor(color, true);
            (void)line->setLineWeight(weight, true);
            (void)line->setLinetype(mDimLtex2, true);
            (void)line->setLinetypeScale(mLinetypeScale, true);
            (void)line->transformBy(back);
            entities.append(line);
        };
        const KtGePoint3d start(featureF.x - exo, featureF.y, 0.0);
        if (std::fabs(elbow.y - jog.y) > kOrdinateZeroTol) {
            if (mDimFxlenOn && std::fabs(jog.x - featureF.x) > mDimFxlen + exo)
                addLine(KtGePoint3d(jog.x + mDimFxlen, jog.y, 0.0), jog);
            else
                addLine(start, jog);
            addLine(jog, elbow);
            addLine(elbow, leaderF);
        } else {
            addLine(start, leaderF);
        }
    }

    // The text.
    if (mInspection) {
        if (text != nullptr)
            engine.mTextAngle = text->rotation();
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

    // The definition points.
    if (!mDrawDirect) {
        const KtDbObjectId layer = getLayerDefpointsId();
        KtCmColor byBlock;
        (void)byBlock.setColorIndex(0);
        for (const KtGePoint3d &at : {feature, leaderEnd, origin}) {
            auto *point = new KtDbPoint(at);
            point->setDatabaseDefaults(mDatabase);
            if (!layer.isNull())
                (void)point->setLayer(layer);
            (void)point->setColor(byBlock, true);
            entities.append(point);
        }
    }
}
