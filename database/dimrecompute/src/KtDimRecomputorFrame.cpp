// The frames around a dimension text: the box of a negative text gap and the inspection frame
// with its label and rate.

#include "KtDbArc.h"
#include "KtDbDimStyleTableRecord.h"
#include "KtDbExtents.h"
#include "KtDbLine.h"
#include "KtDbMText.h"
#include "KtDimRecomputor.h"
#include "KtGeCircArc2d.h"
#include "KtGeMatrix3d.h"
#include "KtGeVector2d.h"
#include "KtRecomputorEngine.h"

#include <cmath>

namespace {

constexpr double kFrameTwoPi = 6.283185307179586476925286766559;
constexpr double kFramePi = 3.14159265358979323846264338327950;

double frameWidthOf(const KtDbExtents &box)
{
    return box.maxPoint().x - box.minPoint().x;
}

// Frame lines and arcs: the dimension line's colour and weight as the style holds them. The
// dimension's own colour never replaces a BYBLOCK here: frames are only drawn inside the block.
void frameTakeProperties(KtDbEntity *entity, KtDbDatabase *db, const KtDbDimStyleTableRecord *style,
                         const KtDbObjectId &linetype, double linetypeScale)
{
    entity->setDatabaseDefaults(db);
    (void)entity->setColor(style->dimclrd(), true);
    (void)entity->setLineWeight(style->dimlwd(), true);
    (void)entity->setLinetype(linetype, true);
    (void)entity->setLinetypeScale(linetypeScale, true);
}

} // namespace

double StartAngFromXAxis(KtGeCircArc2d arc)
{
    double angle = arc.refVec().angle() + arc.startAng();
    if (arc.isClockWise())
        angle = -angle;
    return angle - kFrameTwoPi * std::floor(angle / kFrameTwoPi);
}

double EndAngFromXAxis(KtGeCircArc2d arc)
{
    return StartAngFromXAxis(arc) + (arc.endAng() - arc.startAng());
}

void KtDimRecomputor::buildBoundaryBox(const KtDbDimStyleTableRecord *style, KtDbMText *text,
                                       KtArray<KtDbEntity *> &entities) const
{
    if (style == nullptr || text == nullptr)
        return;
    const double gap = style->dimgap() * style->dimscale();
    if (!(gap < 0.0))
        return;

    // The box is measured around the unrotated text and turned with it afterwards.
    const KtGeVector3d direction = text->direction();
    (void)text->setDirection(KtGeVector3d::kXAxis);
    KtDbExtents extents;
    const Tavo::ErrorStatus es = text->getGeomExtents(extents);
    (void)text->setDirection(direction);
    if (es != Tavo::eOk
        || !(extents.minPoint().x <= extents.maxPoint().x
             && extents.minPoint().y <= extents.maxPoint().y))
        return;

    const double grow = std::fabs(gap);
    const KtGePoint3d low = extents.minPoint();
    const KtGePoint3d high = extents.maxPoint();
    KtGePoint3d corners[4] = {
            KtGePoint3d(low.x - grow, low.y - grow, low.z),
            KtGePoint3d(high.x + grow, low.y - grow, low.z),
            KtGePoint3d(high.x + grow, high.y + grow, low.z),
            KtGePoint3d(low.x - grow, high.y + grow, low.z),
    };
    const double angle = std::atan2(direction.y, direction.x);
    const KtGeMatrix3d turn = KtGeMatrix3d::rotation(angle, KtGeVector3d::kZAxis, text->location());
    for (KtGePoint3d &corner : corners)
        corner.transformBy(turn);
    for (int i = 0; i < 4; ++i) {
        auto *line = new KtDbLine(corners[i], corners[(i + 1) % 4]);
        frameTakeProperties(line, mDatabase, style, mLinetypeId, mLinetypeScale);
        entities.append(line);
    }
}

void KtDimRecomputor::appendInspectionLabels(const KtRecomputorEngine &engine, KtDbMText *label,
                                             KtDbMText *rate, KtArray<KtDbEntity *> &entities) const
{
    if (label != nullptr) {
        (void)label->setLocation(engine.mLabelPosition);
        (void)label->setDirection(engine.mTextDir);
        entities.append(label);
    }
    if (rate != nullptr) {
        (void)rate->setLocation(engine.mRatePosition);
        (void)rate->setDirection(engine.mTextDir);
        entities.append(rate);
    }
}

void KtDimRecomputor::makeInspectionFrame(KtDbDimStyleTableRecord *style,
                                          KtRecomputorEngine &engine,
                                          KtArray<KtDbEntity *> &entities)
{
    if (!mInspection || style == nullptr)
        return;
    const KtGePoint3d center = engine.mTextPosition;
    const double angle = std::atan2(engine.mTextDir.y, engine.mTextDir.x);
    const KtGeMatrix3d turn = KtGeMatrix3d::rotation(angle, KtGeVector3d::kZAxis, center);
    // Points are formed as if the text ran along the X axis through its centre.
    auto place = [&](double x, double y) { return KtGePoint3d(x, y, center.z).transformBy(turn); };
    auto addLine = [&](const KtGePoint3d &from, const KtGePoint3d &to) {
        auto *line = new KtDbLine(place(from.x, from.y), place(to.x, to.y));
        frameTakeProperties(line, mDatabase, style, mLinetypeId, mLinetypeScale);
        entities.append(line);
    };

    const bool showLabel = (mInspectionFrame & 0x10) != 0;
    const bool showRate = (mInspectionFrame & 0x20) != 0;
    const bool rounded = (mInspectionFrame & 0x1) != 0;
    const bool angular = (mInspectionFrame & 0x2) != 0;

    const double overall = engine.overallWidth();
    const double scaledGap = style->dimgap() * style->dimscale();
    const double gap = std::fabs(scaledGap);
    const double left = center.x - overall / 2.0;
    const double labelWidth = frameWidthOf(engine.mLabelExtents);
    const double textWidth = frameWidthOf(engine.mTextExtents);
    const double rateWidth = frameWidthOf(engine.mRateExtents);

    double textBegin = left;
    if (showLabel) {
        engine.mLabelPosition = place(left + labelWidth / 2.0, center.y);
        textBegin = left + labelWidth + 2.0 * gap;
    }
    engine.mTextPosition = place(textBegin + textWidth / 2.0, center.y);
    if (showRate)
        engine.mRatePosition = place(textBegin + textWidth + 2.0 * gap + rateWidth / 2.0, center.y);

    if (rounded || angular) {
        const double height = engine.textHeight(true);
        const double half = height / 2.0;
        const double right = left + overall;
        const double top = center.y + half;
        const double bottom = center.y - half;
        addLine(KtGePoint3d(left, top, 0.0), KtGePoint3d(right, top, 0.0));
        addLine(KtGePoint3d(left, bottom, 0.0), KtGePoint3d(right, bottom, 0.0));
        double region = left;
        if (showLabel) {
            const double x = left + labelWidth + gap;
            addLine(KtGePoint3d(x, top, 0.0), KtGePoint3d(x, bottom, 0.0));
            region = left + labelWidth + 2.0 * gap;
        }
        if (showRate) {
            const double x = region + textWidth + gap;
            addLine(KtGePoint3d(x, top, 0.0), KtGePoint3d(x, bottom, 0.0));
        }
        if (rounded) {
            const KtGeVector2d reference(std::cos(engine.mTextAngle), std::sin(engine.mTextAngle));
            const double ends[2][3] = {{left, kFramePi / 2.0, 3.0 * kFramePi / 2.0},
                                       {right, 3.0 * kFramePi / 2.0, 5.0 * kFramePi / 2.0}};
            for (const auto &end : ends) {
                const KtGeCircArc2d shape(KtGePoint2d(end[0], center.y), half, end[1], end[2],
                                          reference);
                double start = StartAngFromXAxis(shape);
                double finish = EndAngFromXAxis(shape);
                if (start > kFrameTwoPi)
                    start -= kFrameTwoPi;
                if (finish > kFrameTwoPi)
                    finish -= kFrameTwoPi;
                auto *arc = new KtDbArc(place(end[0], center.y), half, start, finish);
                frameTakeProperties(arc, mDatabase, style, mDimLtype, mLinetypeScale);
                entities.append(arc);
            }
        } else {
            addLine(KtGePoint3d(left - half, center.y, 0.0), KtGePoint3d(left, top, 0.0));
            addLine(KtGePoint3d(left - half, center.y, 0.0), KtGePoint3d(left, bottom, 0.0));
            addLine(KtGePoint3d(right + half, center.y, 0.0), KtGePoint3d(right, top, 0.0));
            addLine(KtGePoint3d(right + half, center.y, 0.0), KtGePoint3d(right, bottom, 0.0));
        }
        return;
    }

    if (!(scaledGap < 0.0))
        return;
    const double half = engine.textHeight(true) / 2.0;
    const double boxLeft = left - gap;
    const double boxRight = boxLeft + overall + 2.0 * gap;
    const double top = center.y + half;
    const double bottom = center.y - half;
    addLine(KtGePoint3d(boxLeft, top, 0.0), KtGePoint3d(boxRight, top, 0.0));
    addLine(KtGePoint3d(boxLeft, bottom, 0.0), KtGePoint3d(boxRight, bottom, 0.0));
    addLine(KtGePoint3d(boxLeft, top, 0.0), KtGePoint3d(boxLeft, bottom, 0.0));
    addLine(KtGePoint3d(boxRight, top, 0.0), KtGePoint3d(boxRight, bottom, 0.0));
}
