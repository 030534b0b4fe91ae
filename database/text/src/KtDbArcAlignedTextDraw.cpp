// Arc-aligned text: laying the characters along the arc, drawing them, grips, snaps,
// transformation, explode, listing and the class identifier.

#include "KtDbArcAlignedText.h"
#include "KtDbArcAlignedTextImp.h"
#include "KtDbDatabase.h"
#include "KtDbExtents.h"
#include "KtDbListOutput.h"
#include "KtDbObjectPointer.h"
#include "KtDbText.h"
#include "KtDbTextStyleTableRecord.h"
#include "KtFont.h"
#include "KtGeMatrix3d.h"
#include "KtGiContext.h"
#include "KtGiImpTextStyle.h"
#include "KtGiSubEntityTraits.h"
#include "KtGiTextStyle.h"
#include "KtGiWorldDraw.h"
#include "KtGiWorldDrawForExtent.h"
#include "KtGiWorldGeometry.h"
#include "KtMTextIterator.h"
#include "KtTextIterator.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double kArcTextDrawTol = 1e-10;
constexpr double kArcTextDrawTwoPi = 6.283185307179586;
/// Measure keeping the percent toggles as they are.
constexpr unsigned kArcTextDrawMeasureFlags = 4;

constexpr _GUID kArcTextClassId = {
        0x119B092D, 0xDC9D, 0x48BD, {0x81, 0xE3, 0x25, 0x75, 0x9E, 0x0B, 0xBE, 0x33}};

/// angle raised by whole turns to the first value not below base. Huge or NaN angles would
/// keep a loop of additions going for ever (or never change at all), so the turns are found
/// with fmod.
double arcTextRaiseTo(double angle, double base)
{
    if (!(angle < base))
        return angle;
    if (!std::isfinite(angle) || !std::isfinite(base))
        return angle;
    double rest = std::fmod(angle - base, kArcTextDrawTwoPi);
    if (rest < 0.0)
        rest += kArcTextDrawTwoPi;
    if (rest >= kArcTextDrawTwoPi)
        rest = 0.0;
    return base + rest;
}

/// asin of a ratio that rounding or a large spacing may push past 1.
double arcTextAsin(double ratio)
{
    if (std::isnan(ratio))
        return ratio;
    return std::asin(std::clamp(ratio, -1.0, 1.0));
}

KtGeVector3d arcTextRotated(const KtGeVector3d &v, double angle)
{
    KtGeVector3d rotated = v;
    return rotated.rotateBy(angle, KtGeVector3d::kZAxis);
}

/// The source text of each character of text, as one nextChar of an iterator with these
/// settings consumes it.
std::vector<std::wstring> arcTextUnits(const KtString &text, code_page_id codePage, KtFont *font)
{
    std::vector<std::wstring> units;
    const wchar_t *begin = text.kwszPtr();
    KtTextIterator iterator(begin, text.length(), true, codePage, font, nullptr);
    for (;;) {
        const wchar_t *from = iterator.position;
        if (iterator.nextChar() == 0)
            break;
        const wchar_t *to = iterator.position;
        if (from && to && to > from)
            units.emplace_back(from, static_cast<std::size_t>(to - from));
        if (iterator.atEnd)
            break;
    }
    return units;
}

/// What the grips are computed from.
struct ArcTextGripData
{
    KtGePoint3d center;
    KtGeVector3d normal;
    double radius;
    double startAngle;
    double endAngle;
    double offsetFromArc;
    double rightOffset;
    double leftOffset;
    double textSize;
    int alignment;
    int side;
    int dir;
};

/// The radial offset of the text band from the arc, with the stored text size.
double arcTextBandOffset(const ArcTextGripData &g)
{
    if (g.side == 2)
        return g.dir == 2 ? -g.offsetFromArc : -(g.offsetFromArc + g.textSize);
    return g.dir == 2 ? g.offsetFromArc + g.textSize : g.offsetFromArc;
}

/// The grips, appended to grips: for fit the middle, start and end; one for the others.
void arcTextGrips(const ArcTextGripData &g, KtArray<KtGePoint3d> &grips)
{
    const double rho = arcTextBandOffset(g);
    // The offsets are arc lengths, taken on the arc itself here.
    const double theta1 = g.startAngle + g.rightOffset / g.radius;
    const double theta2 = arcTextRaiseTo(g.endAngle - g.leftOffset / g.radius, theta1);
    const double thetaM = (theta1 + theta2) / 2.0;
    const KtGePoint3d c = KtGeMatrix3d::worldToPlane(g.normal) * g.center;
    const KtGeMatrix3d toWorld = KtGeMatrix3d::planeToWorld(g.normal);
    const auto at = [&](double theta) {
        grips.append(toWorld
                     * KtGePoint3d(c.x + (g.radius + rho) * std::cos(theta),
                                   c.y + (g.radius + rho) * std::sin(theta), c.z));
    };
    switch (g.alignment) {
    case 1:
        at(thetaM);
        at(theta1);
        at(theta2);
        break;
    case 2:
        at(theta2);
        break;
    case 3:
        at(theta1);
        break;
    case 4:
        at(thetaM);
        break;
    default:
        break;
    }
}

} // namespace

// ---- Drawing --------------------------------------------------------------------------------

bool KtDbArcAlignedTextImp::worldDraw(KtGiWorldDraw *worldDraw)
{
    if (!worldDraw)
        return true;
    worldDraw->subEntityTraits().setFillType(kKtGiFillAlways);
    const bool explode = worldDraw->regenType() == kKtGiForExplode;
    KtGiContext *context = worldDraw->context();
    KtDbDatabase *db = context ? context->database() : nullptr;

    KtDbObjectPointer<KtDbTextStyleTableRecord> record(m_textStyleId, KtDb::kForRead);
    double h = m_textSize;
    if (std::fabs(h) <= kArcTextDrawTol && record.object())
        h = record->priorSize();

    m_charCache.setLogicalLength(0);
    if (!explode)
        m_extentsCache.setLogicalLength(0);

    KtGiWorldGeometry &geometry = worldDraw->geometry();
    (void)geometry.pushModelTransform(KtGeMatrix3d::translation(m_center.asVector())
                                      * KtGeMatrix3d::planeToWorld(m_normal));

    KtGiTextStyle style;
    KtString fileName = m_fontName;
    if (shxFont() && (fileName.isEmpty() || !std::wcsstr(fileName.kwszPtr(), L".shx")))
        fileName = KtString((std::wstring(fileName.kwszPtr()) + L".shx").c_str());
    style.setFileName(fileName.kwszPtr());
    style.setBigFontFileName(m_bfontfile.kwszPtr());
    style.setTextSize(h);
    style.setXScale(m_xScale);
    style.setObliquingAngle(0.0);
    style.setTrackingPercent(0.0);
    style.setBackward(false);
    style.setUpsideDown(false);
    style.setVertical(false);
    style.setOverlined(false);
    style.setUnderlined(false);
    style.setPreLoaded(false);
    if (record.object()) {
        KtString name;
        if (record->getName(name) == Tavo::eOk)
            (void)style.setStyleName(name.kwszPtr());
    }
    if (!shxFont())
        (void)style.setFont(m_fontName.kwszPtr(), bold(), italic(), charset(), pitchAndFamily());
    const code_page_id codePage = KtMTextIterator::drawingCodePage(db);
    style.imp()->setCodePage(codePage);
    (void)style.loadStyleRec();
    KtFont *font = style.imp()->getFont();

    const std::vector<std::wstring> units = arcTextUnits(m_text, codePage, font);
    if (units.empty()) {
        (void)geometry.popModelTransform();
        return true;
    }

    const double s = m_alignment == 1 ? 0.0 : m_charSpacing;
    const double a0 = m_startAngle;
    const double a1 = arcTextRaiseTo(m_endAngle, a0);
    int alignment = m_alignment;
    if (m_dir == 2 && (alignment == 2 || alignment == 3))
        alignment = alignment == 2 ? 3 : 2;
    double r = m_side == 1 ? m_radius + m_offsetFromArc : m_radius - m_offsetFromArc - h;
    if (m_dir == 2)
        r += h;
    const double sigma = m_dir == 2 ? 1.0 : -1.0;

    std::wstring laid;
    if (m_order != 0) {
        for (auto unit = units.rbegin(); unit != units.rend(); ++unit)
            laid += *unit;
    } else {
        laid.assign(m_text.kwszPtr(), static_cast<std::size_t>(m_text.length()));
    }
    const KtString laidText(laid.c_str());

    double total = 0.0;
    int cached = 0;
    for (const std::wstring &c : arcTextUnits(laidText, codePage, font)) {
        const int length = static_cast<int>(c.size());
        KtGePoint3d min;
        KtGePoint3d max;
        KtGePoint3d end;
        if (style.imp()->textExtentsBox(c.c_str(), length, kArcTextDrawMeasureFlags, min, max,
                                        worldDraw, &end, nullptr, nullptr)
            != Tavo::eOk) {
            auto measurer = std::make_unique<KtGiWorldDrawForExtent>();
            measurer->setDatabase(db);
            (void)measurer->textExtentsBox(style, c.c_str(), length, kArcTextDrawMeasureFlags, min,
                                           max, &end, nullptr, nullptr);
        }
        if (explode) {
            if (cached < m_extentsCache.length()) {
                const TextExtentsBoxInfo &info = m_extentsCache[cached++];
                min = info.minPoint;
                max = info.maxPoint;
                end = info.endPoint;
            }
        } else {
            TextExtentsBoxInfo info;
            info.minPoint = min;
            info.maxPoint = max;
            info.endPoint = end;
            m_extentsCache.append(info);
        }
        CharProps props;
        props.text = KtString(c.c_str());
        props.width = max.x - min.x;
        props.advance = end.x;
        props.left = min.x;
        props.cornerRadius = std::sqrt(props.width / 2.0 * (props.width / 2.0) + r * r);
        props.angle = 2.0 * arcTextAsin(props.width / (2.0 * props.cornerRadius));
        m_charCache.append(props);
        total += 2.0 * arcTextAsin((props.width + s) / (2.0 * props.cornerRadius));
    }

    const int n = m_charCache.length();
    const double t = total - 2.0 * arcTextAsin(s / (2.0 * r));
    double thetaS = 0.0;
    double thetaE = 0.0;
    switch (alignment) {
    case 1:
        thetaS = m_startAngle > m_endAngle ? a0 + (m_rightOffset + m_leftOffset) / r
                                           : a0 + m_rightOffset / r;
        thetaE = a1 - m_leftOffset / r;
        break;
    case 2: {
        thetaE = a1 - m_leftOffset / r;
        double span = t;
        if (m_dir == 2 && n > 0)
            span -= m_charCache[n - 1].angle;
        thetaS = thetaE - span;
        break;
    }
    case 3:
        thetaS = a0 + m_rightOffset / r;
        thetaE = thetaS + t;
        break;
    case 4:
        thetaS = a0 + (a1 - a0) / 2.0 - t / 2.0;
        thetaE = thetaS + t;
        break;
    default:
        break;
    }

    KtGeVector3d ray = arcTextRotated(KtGeVector3d::kXAxis, m_dir == 2 ? thetaS : thetaE);
    const double fitStep = n >= 2 ? (thetaE - thetaS - m_charCache[0].angle) / (n - 1) : 0.0;

    KtGiSubEntityTraits &traits = worldDraw->subEntityTraits();
    for (int i = 0; i < n; ++i) {
        CharProps &props = m_charCache[i];
        const double beta = std::atan(props.width / 2.0 / r);
        const KtGeVector3d u =
                -sigma * arcTextRotated(ray.crossProduct(KtGeVector3d::kZAxis), sigma * beta);
        const KtGePoint3d p = KtGePoint3d::kOrigin + props.cornerRadius * ray;
        props.position = p;
        props.direction = u;
        (void)geometry.text(p, KtGeVector3d::kZAxis, u, props.text.kwszPtr(), props.text.length(),
                            true, style);

        if (underlined()) {
            props.underlined = true;
            const double y = font ? font->getUnderlinePos(h) : -0.2 * h;
            const KtGeVector3d up = u.crossProduct(-KtGeVector3d::kZAxis).normal();
            const KtGeVector3d along = u.normal();
            const bool shape = font ? font->isShxFont() : style.imp()->isShxFont();
            const double a = shape ? props.left : std::min(props.left, 0.0);
            const double length = shape ? props.width : props.advance;
            const KtGePoint3d start = p + y * up + a * along;
            const KtGePoint3d end = start + length * along;
            props.underlineStart = start;
            props.underlineEnd = end;
            const KtDbObjectId savedLinetype = traits.lineTypeId();
            if (KtDbDatabase *own = database())
                traits.setLineType(own->continuousLinetype());
            const KtGePoint3d line[2] = {start, end};
            (void)geometry.polyline(2, line, nullptr, -1);
            traits.setLineType(savedLinetype);
        }

        double step = 0.0;
        if (alignment == 1) {
            if (i + 1 < n)
                step = props.angle / 2.0 - m_charCache[i + 1].angle / 2.0 + fitStep;
        } else {
            step = 2.0 * arcTextAsin((props.width + s) / (2.0 * props.cornerRadius));
        }
        ray = arcTextRotated(ray, sigma * step);
    }

    (void)geometry.popModelTransform();
    return true;
}

// ---- Grips and snaps ------------------------------------------------------------------------

// What the grips are computed from, inside a member of the implementation.
#define PV_ARCTEXT_GRIP_DATA()                                                                     \
    ArcTextGripData                                                                                \
    {                                                                                              \
        m_center, m_normal, m_radius, m_startAngle, m_endAngle, m_offsetFromArc, m_rightOffset,    \
                m_leftOffset, m_textSize, m_alignment, m_side, m_dir                               \
    }

Tavo::ErrorStatus KtDbArcAlignedTextImp::getGripPoints(KtArray<KtGePoint3d> &gripPoints,
                                                       KtArray<int> &, KtArray<int> &) const
{
    assertReadEnabled();
    arcTextGrips(PV_ARCTEXT_GRIP_DATA(), gripPoints);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbArcAlignedTextImp::moveGripPointsAt(const KtArray<int> &indices,
                                                          const KtGeVector3d &offset)
{
    const Tavo::ErrorStatus status = assertWriteEnabled(true, true);
    if (status != Tavo::eOk)
        return status;
    if (indices.isEmpty() || offset.isZeroLength())
        return Tavo::eInvalidInput;
    if (indices.length() > 1)
        return transformBy(KtGeMatrix3d::translation(offset));

    const int i = indices[0];
    KtArray<KtGePoint3d> grips;
    arcTextGrips(PV_ARCTEXT_GRIP_DATA(), grips);

    if (m_alignment == 4 || (m_alignment == 1 && i == 0)) {
        if (grips.isEmpty())
            return Tavo::eOk;
        const double d = (grips[0] - m_center + offset).length();
        const double l = offset.length();
        if (l <= d) {
            m_offsetFromArc = d - m_radius - (m_dir == 2 ? m_textSize : 0.0);
            m_side = 1;
        } else if (m_side == 2 && m_dir == 1) {
            m_offsetFromArc = d - m_radius + m_textSize;
            m_side = 2;
        } else {
            m_offsetFromArc = m_radius - d - m_textSize;
            m_side = 2;
        }
        return Tavo::eOk;
    }

    if (i < 0 || i >= grips.length())
        return Tavo::eOk;
    const KtGeMatrix3d toPlane = KtGeMatrix3d::worldToPlane(m_normal);
    const KtGePoint3d c = toPlane * m_center;
    const KtGePoint3d grip = toPlane * grips[i];
    const KtGeVector3d move = toPlane * offset;
    const KtGeVector3d v = grip + move - c;
    const double a0 = m_startAngle;
    double phi = std::atan2(v.y, v.x);
    phi = arcTextRaiseTo(arcTextRaiseTo(phi, 0.0), a0);
    const double a1 = arcTextRaiseTo(m_endAngle, a0);
    double delta = 0.0;
    double rho = 0.0;
    if (phi < a1) {
        delta = m_alignment == 2 || (m_alignment == 1 && i == 2) ? a1 - phi : phi - a0;
        rho = arcTextBandOffset(PV_ARCTEXT_GRIP_DATA());
    }
    const double arcLength = (m_radius + rho) * delta;
    if (m_alignment == 2)
        m_leftOffset = arcLength;
    else if (m_alignment == 3)
        m_rightOffset = arcLength;
    else if (m_alignment == 1 && i == 2)
        m_leftOffset = arcLength;
    else if (m_alignment == 1 && i == 1)
        m_rightOffset = arcLength;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbArcAlignedTextImp::getStretchPoints(KtArray<KtGePoint3d> &) const
{
    return Tavo::eNotApplicable;
}

Tavo::ErrorStatus KtDbArcAlignedTextImp::moveStretchPointsAt(const KtArray<int> &indices,
                                                             const KtGeVector3d &offset)
{
    return moveGripPointsAt(indices, offset);
}

Tavo::ErrorStatus KtDbArcAlignedTextImp::getOsnapPoints(KtDb::OsnapMode mode, std::intptr_t,
                                                        const KtGePoint3d &, const KtGePoint3d &,
                                                        const KtGeMatrix3d &,
                                                        KtArray<KtGePoint3d> &snapPoints,
                                                        KtArray<int> &) const
{
    assertReadEnabled();
    KtArray<KtGePoint3d> grips;
    arcTextGrips(PV_ARCTEXT_GRIP_DATA(), grips);
    switch (mode) {
    case KtDb::kOsModeEnd:
        for (int i = 1; i < grips.length(); ++i)
            snapPoints.append(grips[i]);
        break;
    case KtDb::kOsModeMid:
    case KtDb::kOsModeIns:
        if (!grips.isEmpty())
            snapPoints.append(grips[0]);
        break;
    case KtDb::kOsModeCen:
        snapPoints.append(m_center);
        break;
    default:
        break;
    }
    return Tavo::eOk;
}

// ---- Transformation and explode -------------------------------------------------------------

Tavo::ErrorStatus KtDbArcAlignedTextImp::transformBy(const KtGeMatrix3d &xform)
{
    if (!xform.isUniScaledOrtho())
        return Tavo::eCannotScaleNonUniformly;
    const Tavo::ErrorStatus status = assertWriteEnabled(true, true);
    if (status != Tavo::eOk)
        return status;

    const auto inPlane = [](const KtGePoint3d &point, const KtGeVector3d &normal) {
        return normal.isEqualTo(KtGeVector3d::kZAxis) ? point
                                                      : KtGeMatrix3d::worldToPlane(normal) * point;
    };
    const KtGePoint3d c = inPlane(m_center, m_normal);
    const KtGeMatrix3d toWorld = KtGeMatrix3d::planeToWorld(m_normal);
    KtGePoint3d ps =
            toWorld
            * (c + m_radius * KtGeVector3d(std::cos(m_startAngle), std::sin(m_startAngle), 0.0));
    KtGePoint3d pe =
            toWorld
            * (c + m_radius * KtGeVector3d(std::cos(m_endAngle), std::sin(m_endAngle), 0.0));

    const double scale = xform.scale();
    m_radius *= scale;
    m_textSize *= scale;

    m_center.transformBy(xform);
    KtGeVector3d normal = m_normal;
    normal.transformBy(xform);
    if (!normal.isZeroLength())
        m_normal = normal.normal();

    const KtGePoint3d c2 = inPlane(m_center, m_normal);
    ps = inPlane(xform * ps, m_normal);
    pe = inPlane(xform * pe, m_normal);
    m_startAngle = KtGeVector3d::kXAxis.angleTo(ps - c2, KtGeVector3d::kZAxis);
    m_endAngle = KtGeVector3d::kXAxis.angleTo(pe - c2, KtGeVector3d::kZAxis);

    KtGePoint3d origin;
    KtGeVector3d x;
    KtGeVector3d y;
    KtGeVector3d z;
    xform.getCoordSystem(origin, x, y, z);
    if (x.crossProduct(y).dotProduct(z) < 0.0) {
        if (KtDbDatabase *db = database(); db && db->mirrtext())
            m_order = 1;
        std::swap(m_startAngle, m_endAngle);
    }
    (void)xDataTransformBy(xform);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbArcAlignedTextImp::explode(KtArray<KtRxObject *> &entitySet) const
{
    KtArray<KtRxObject *> drawn;
    const Tavo::ErrorStatus status = KtDbEntityImp::explode(drawn);
    if (status != Tavo::eOk) {
        for (int i = 0; i < drawn.length(); ++i)
            delete drawn[i];
        return status;
    }
    for (int i = 0; i < drawn.length(); ++i) {
        KtDbText *text = KtDbText::cast(drawn[i]);
        if (!text) {
            delete drawn[i];
            continue;
        }
        // Centred on the middle of its box, each character keeps its place when the texts are
        // justified again.
        (void)text->setHorizontalMode(KtDb::kTextCenter);
        const KtGePoint3d p = text->position();
        KtDbExtents extents;
        KtGeVector3d half;
        if (text->getGeomExtents(extents) == Tavo::eOk)
            half = (extents.maxPoint() - extents.minPoint()) / 2.0;
        (void)text->setPosition(p);
        (void)text->setAlignmentPoint(p + half);
        entitySet.append(text);
    }
    return Tavo::eOk;
}

// ---- Listing and class --------------------------------------------------------------------

void KtDbArcAlignedTextImp::list() const
{
    assertReadEnabled();
    KtDbEntityImp::list();
    list_printfStr(m_text.kwszPtr(), 11726);
    list_printfPoint3d(m_center, 11727);
    list_printfReal(m_radius, 11728);
    list_printfAngle(m_startAngle, 11729);
    list_printfAngle(m_endAngle, 11730);
    list_printfReal(m_offsetFromArc, 11731);
    list_printfReal(m_rightOffset, 11732);
    list_printfReal(m_leftOffset, 11733);
    list_printfReal(m_textSize, 11734);
    list_printfReal(m_xScale, 11735);
    list_printfReal(m_charSpacing, 11736);
    unsigned alignment = 11737;
    if (m_alignment == 1)
        alignment = 11738;
    else if (m_alignment == 3)
        alignment = 11739;
    else if (m_alignment == 4)
        alignment = 11740;
    list_printfStr(alignment, 11741);
    if (m_side == 1)
        list_printfStr(11742u, 11744);
    else if (m_side == 2)
        list_printfStr(11743u, 11744);
    else
        list_printfStr(L"", 11744);
    if (m_dir == 1)
        list_printfStr(11745u, 11747);
    else if (m_dir == 2)
        list_printfStr(11746u, 11747);
    else
        list_printfStr(L"", 11747);
    // The label "Text style:" of the string module (the id beside the other arc-text labels
    // names the horizontal alignment).
    KtDbObjectPointer<KtDbTextStyleTableRecord> record(m_textStyleId, KtDb::kForNotify);
    if (record.object()) {
        KtString name;
        if (record->getName(name) == Tavo::eOk && !name.isEmpty())
            list_printfStr(name.kwszPtr(), 11321);
    }
}

Tavo::ErrorStatus KtDbArcAlignedTextImp::getClassID(_GUID *classId) const
{
    if (classId)
        *classId = kArcTextClassId;
    return Tavo::eOk;
}

#undef PV_ARCTEXT_GRIP_DATA
