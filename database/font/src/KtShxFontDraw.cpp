// SHX fonts: running, caching and drawing the shapes of characters.

#include "KtGeExtents3d.h"
#include "KtGeMatrix3d.h"
#include "KtGeVector3d.h"
#include "KtGiGeometry.h"
#include "KtGiTypes.h"
#include "KtShxFont.h"
#include "PvCircArcForShxFont.h"
#include "PvShxVectorizer.h"

#include <cmath>
#include <memory>

namespace {

constexpr double kShxDrawTol = 1e-10;

bool shxDrawIsUnitScale(double x, double y)
{
    return std::fabs(x - 1.0) <= kShxDrawTol && std::fabs(y - 1.0) <= kShxDrawTol;
}

void shxDrawClear(_TypeShapeInfo &record)
{
    record.contours.points.clear();
    record.contours.counts.clear();
    record.arcs.clear();
    record.circles.clear();
}

bool shxDrawIsOrigin(const KtGePoint2d &point)
{
    return point.x == 0.0 && point.y == 0.0;
}

} // namespace

_TypeShapeInfo *KtShxFont::getShapeInfo(wchar_t ch, const PvTextProperties &properties, bool reuse)
{
    if (ch == 0) {
        setPersistentScale(1.0, 1.0);
        return nullptr;
    }
    auto entry = find(static_cast<std::uint16_t>(ch));
    if (entry == m_index.end())
        entry = find(63);
    if (entry == m_index.end())
        return nullptr;
    const std::uint16_t code = entry->first;

    const bool extentsOnly = (properties.flags & PvTextProperties::kTextExtentsOnly) != 0;
    int slot =
            ((properties.flags & PvTextProperties::kTextVertical) ? 2 : 0) + (extentsOnly ? 1 : 0);
    std::shared_ptr<PvShapeInfoSlots> &cache = entry->second.cache;
    if (!cache)
        cache = std::make_shared<PvShapeInfoSlots>();
    bool usable = (*cache)[slot].computed && (!extentsOnly || reuse);
    if (!shxDrawIsUnitScale(m_xScale, m_yScale)) {
        slot = 4;
        usable = false;
    }
    if (usable)
        return &(*cache)[slot];

    // The slots are shared by the whole index until one is written.
    if (cache.use_count() > 1)
        cache = std::make_shared<PvShapeInfoSlots>(*cache);
    _TypeShapeInfo &record = (*cache)[slot];
    shxDrawClear(record);
    record.computed = false;

    PvShxVectorizer run(m_shapeData, extentsOnly);
    run.setProperties(properties);
    run.setFontFlags(m_flags);
    run.setOutput(&record);
    run.setCollect(!extentsOnly);
    run.setScale(m_xScale, m_yScale);
    KtGePoint2d end;
    const Tavo::ErrorStatus es = run.drawAux(this, code, end, false);
    if (es == Tavo::eOk) {
        if (run.drawn() && !run.boxEmpty()) {
            record.boxMin = run.boxMin();
            record.boxMax = run.boxMax();
        } else {
            record.boxMin = KtGePoint2d();
            record.boxMax = extentsOnly ? end : KtGePoint2d();
        }
        record.computed = true;
        record.advance = end;
        if (slot == 4 || !shxDrawIsUnitScale(run.xScale(), run.yScale()))
            record.computed = false;
    }
    setPersistentScale(run.xScale(), run.yScale());
    return &record;
}

Tavo::ErrorStatus KtShxFont::drawCharacter(wchar_t ch, KtGePoint2d &advance, KtGiGeometry *geometry,
                                           KtGeVector3d *normal, PvTextProperties &properties, int)
{
    const _TypeShapeInfo *record = getShapeInfo(ch, properties, false);
    if (record == nullptr) {
        advance.x *= properties.trackingFactor;
        return Tavo::eKeyNotFound;
    }
    if (geometry != nullptr) {
        std::size_t first = 0;
        for (int count : record->contours.counts) {
            if (count < 0 || first + std::size_t(count) > record->contours.points.size())
                break;
            geometry->polyline(static_cast<std::uint32_t>(count),
                               record->contours.points.data() + first, normal, -1);
            first += std::size_t(count);
        }
        for (const FontArc &arc : record->arcs)
            geometry->circularArc(KtGePoint3d(arc.center.x, arc.center.y, 0.0), arc.radius,
                                  KtGeVector3d::kZAxis,
                                  KtGeVector3d(arc.startVector.x, arc.startVector.y, 0.0),
                                  arc.sweep, kKtGiArcSimple);
        for (const FontCircle &circle : record->circles)
            geometry->circle(KtGePoint3d(circle.center.x, circle.center.y, 0.0), circle.radius,
                             KtGeVector3d::kZAxis);
    }
    advance = record->advance;

    const std::uint16_t lines = PvTextProperties::kTextUnderline | PvTextProperties::kTextOverline
                                | PvTextProperties::kTextStrikethrough;
    if (geometry != nullptr && (properties.flags & lines)) {
        const double above = m_above;
        const double x0 = record->boxMin.x - above / 6.0;
        const double x1 = x0 + advance.x;
        const auto line = [&](double y) {
            const KtGePoint3d points[2] = {KtGePoint3d(x0, y, 0.0), KtGePoint3d(x1, y, 0.0)};
            geometry->polyline(2, points, normal, -1);
        };
        if (properties.flags & PvTextProperties::kTextUnderline)
            line(above * -0.2);
        if (properties.flags & PvTextProperties::kTextOverline)
            line(above * 1.2);
        if (properties.flags & PvTextProperties::kTextStrikethrough)
            line(above * 0.5);
    }
    advance.x *= properties.trackingFactor;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtShxFont::drawCharacter(wchar_t ch, KtGePoint2d &advance, KtGiGeometry *geometry,
                                           KtGeExtents3d &extents, KtGeMatrix3d *matrix,
                                           PvTextProperties &properties, int mode)
{
    const _TypeShapeInfo *record = getShapeInfo(ch, properties, mode == 7);
    KtGeMatrix3d transform;
    if (geometry != nullptr && matrix != nullptr) {
        geometry->getModelToWorldTransform(transform);
        transform *= *matrix;
    }
    if (record == nullptr) {
        advance.x *= properties.trackingFactor;
        return Tavo::eKeyNotFound;
    }
    const auto add = [&](double x, double y) {
        KtGePoint3d point(x, y, 0.0);
        point.transformBy(transform);
        extents.addPoint(point);
    };

    if (!(properties.flags & PvTextProperties::kTextObliqued)) {
        if (!shxDrawIsOrigin(record->boxMax)) {
            add(record->boxMin.x, record->boxMin.y);
            add(record->boxMax.x, record->boxMax.y);
        }
    } else {
        for (const KtGePoint3d &point : record->contours.points)
            add(point.x, point.y);
        for (const FontArc &arc : record->arcs) {
            const KtGeVector3d major(arc.startVector.x, arc.startVector.y, 0.0);
            PvCircArcForShxFont ellipse;
            ellipse.set(KtGePoint3d(arc.center.x, arc.center.y, 0.0), major,
                        KtGeVector3d::kZAxis.crossProduct(major), arc.radius, arc.radius, 0.0,
                        arc.sweep);
            ellipse.transformBy(transform);
            ellipse.getGeomExtents(extents);
        }
        for (const FontCircle &circle : record->circles) {
            const KtGeVector3d major(circle.radius, 0.0, 0.0);
            PvCircArcForShxFont ellipse;
            ellipse.set(KtGePoint3d(circle.center.x, circle.center.y, 0.0), major,
                        KtGeVector3d::kZAxis.crossProduct(major), circle.radius, circle.radius, 0.0,
                        2.0 * 3.14159265358979323846);
            ellipse.transformBy(transform);
            ellipse.getGeomExtents(extents);
        }
    }
    advance = record->advance;

    if (properties.flags & (PvTextProperties::kTextUnderline | PvTextProperties::kTextOverline)) {
        const double maxX = shxDrawIsOrigin(record->boxMax) ? advance.x : record->boxMax.x;
        const double cx = (record->boxMin.x + maxX) / 2.0;
        const bool point =
                record->boxMin.x == record->boxMax.x && record->boxMin.y == record->boxMax.y;
        const auto line = [&](double y) {
            add(cx - advance.x / 2.0, y);
            add(cx + advance.x / 2.0, point ? 0.0 : y);
        };
        if (properties.flags & PvTextProperties::kTextUnderline)
            line(m_above * -0.2);
        if (properties.flags & PvTextProperties::kTextOverline)
            line(m_above * 1.2);
    }
    advance.x *= properties.trackingFactor;
    return Tavo::eOk;
}
