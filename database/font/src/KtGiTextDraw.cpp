// Drawing and measuring text with a text style.

#include "KtFontManager.h"
#include "KtGeExtents3d.h"
#include "KtGeMatrix3d.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "KtGiGeometry.h"
#include "KtGiImpTextStyle.h"
#include "KtGiSubEntityTraits.h"
#include "KtGiTextStyle.h"
#include "KtGiWorldDraw.h"
#include "KtGiWorldDrawForExtent.h"
#include "KtTextIterator.h"
#include "PvVector.h"

#include <cmath>
#include <cwchar>

namespace {
// Turns a string into font drawing calls, and reports the box the characters cover and the point
// where the pen ends. The work happens in drawText, which builds one matrix per font, walks the
// characters and moves both matrices along after each. The measuring calls are wrappers that
// choose its flags and reshape its results. When the caller gives no world draw, drawText uses the
// one installed for measuring, or else a shared default. Results come from the boxes the fonts
// return, not from what that world draw has collected.
constexpr double kGiTextDrawZero = 1e-10;
constexpr double kGiTextDrawMaxOblique = 1.4835298641951802; // 85 degrees
constexpr double kGiTextDrawTwoPi = 6.283185307179586;

// Null means that none is installed, and getMtextExtentWorldDraw then falls back to its own shared
// object.
KtGiWorldDraw *g_installedExtentWorldDraw = nullptr;

/// A character box that lies above the baseline is moved down onto it.
void giTextDrawDropToBaseline(KtGeExtents3d &box)
{
    if (!box.isValidExtents() || box.minPoint().y <= 0.0)
        return;
    // A box from y 2 to 5 becomes 0 to 3, so its height is kept. A box that starts at or below
    // zero never gets here, so descenders stay where they are.
    const double lift = box.minPoint().y;
    KtGePoint3d minPt = box.minPoint();
    KtGePoint3d maxPt = box.maxPoint();
    minPt.y -= lift;
    maxPt.y -= lift;
    box = KtGeExtents3d(minPt, maxPt);
}

// Grows the target by both corners of the box. Invalid boxes are skipped, because the corners of a
// box that holds no point would spoil the union.
void giTextDrawAddBox(KtGeExtents3d &target, const KtGeExtents3d &box)
{
    if (!box.isValidExtents())
        return;
    target.addPoint(box.minPoint());
    target.addPoint(box.maxPoint());
}

// Only the diagonal is written, so this relies on a new matrix being the identity.
KtGeMatrix3d giTextDrawScaling(const KtGeVector3d &scale)
{
    KtGeMatrix3d m;
    m(0, 0) = scale.x;
    m(1, 1) = scale.y;
    m(2, 2) = scale.z;
    return m;
}

/// Restores the traits' thickness when drawing ends.
struct GiTextDrawThicknessGuard
{
    // Stays null until drawText has really changed the thickness, so a run that left it alone
    // restores nothing.
    KtGiSubEntityTraits *traits = nullptr;
    double saved = 0.0;

    ~GiTextDrawThicknessGuard()
    {
        if (traits != nullptr)
            traits->setThickness(saved);
    }
};
} // namespace

KtGiWorldDraw *getMtextExtentWorldDraw()
{
    if (g_installedExtentWorldDraw != nullptr)
        return g_installedExtentWorldDraw;
    // Created on first use and kept for the rest of the process, so the returned pointer stays
    // usable.
    static KtGiWorldDrawForExtent *processWide = new KtGiWorldDrawForExtent;
    return processWide;
}

// Stores the pointer without taking ownership. The caller must keep the object alive while it is
// installed, and passes null to return to the shared default.
void setMtextExtentWorldDraw(KtGiWorldDraw *draw)
{
    g_installedExtentWorldDraw = draw;
}

// Each matrix maps font units to model space, applying scale, slant, mirror and world-to-model in
// that order. The early returns leave minPt, maxPt and endPt untouched, so callers must check the
// status before reading them.
Tavo::ErrorStatus KtGiImpTextStyle::drawText(const wchar_t *text, int length, unsigned flags,
                                             KtGePoint3d &minPt, KtGePoint3d &maxPt,
                                             KtGePoint3d &endPt, KtGiWorldDraw *draw,
                                             KtGeExtents3d *extents) const
{
    if (text == nullptr || length == 0)
        return Tavo::eNullPtr;
    // A negative length means the text is null-terminated. Zero has already been refused above.
    if (length < 0)
        length = static_cast<int>(std::wcslen(text));
    if (m_font == nullptr)
        return Tavo::eNullPtr;

    // Font units to text units for each font.
    double above = m_font->getAbove();
    // With a text size of 2.5 and a height above the baseline of 10, s1 is 0.25. An x scale of 0.8
    // then makes the horizontal factor 0.2. A height of zero is replaced by 1 to avoid dividing by
    // it.
    const double s1 = m_textSize / (above == 0.0 ? 1.0 : above);
    const KtGeVector3d scale1(s1 * m_xScale, s1, s1);
    KtGeMatrix3d m = giTextDrawScaling(scale1);
    KtGeVector3d scale2 = scale1;
    KtGeMatrix3d m2;
    if (m_bigFont != nullptr) {
        above = m_bigFont->getAbove();
        const double s2 = m_textSize / (above == 0.0 ? 1.0 : above);
        scale2 = KtGeVector3d(s2 * m_xScale, s2, s2);
        m2 = giTextDrawScaling(scale2);
    }

    const double phi = m_obliquingAngle;
    // Angles just below a full turn count as slants to the left: 350 degrees is 10 short of it and
    // shears by about -0.18. Something like 100 degrees fails both tests and stays upright, as the
    // tangent grows without bound towards 90.
    if (phi != 0.0
        && (phi < kGiTextDrawMaxOblique || kGiTextDrawTwoPi - phi < kGiTextDrawMaxOblique)) {
        KtGeMatrix3d shear;
        shear(0, 1) = std::tan(phi);
        // Multiplying from the left makes the shear act after the scaling, in text units, so the
        // slant does not depend on the x scale.
        m.preMultBy(shear);
        m2.preMultBy(shear);
    }
    if (isBackward() || isUpsideDown()) {
        KtGeMatrix3d mirror;
        mirror(0, 0) = isBackward() ? -1.0 : 1.0;
        mirror(1, 1) = isUpsideDown() ? -1.0 : 1.0;
        m.preMultBy(mirror);
        m2.preMultBy(mirror);
    }

    KtTextIterator iterator(text, length, false, m_codePage, m_font, m_bigFont);

    // Declared at function level so that the thickness is restored when drawText ends, not when
    // the block below closes.
    GiTextDrawThicknessGuard thickness;
    KtGeMatrix3d modelToWorld;
    if (draw != nullptr) {
        KtGiSubEntityTraits &traits = draw->subEntityTraits();
        // A zero text size scales the text away; its thickness is then left as it is.
        const double t = traits.thickness();
        if (std::fabs(t) > kGiTextDrawZero && std::fabs(s1) > kGiTextDrawZero) {
            thickness.traits = &traits;
            thickness.saved = t;
            // The division cancels the scaling by s1: a thickness of 1 with s1 at 0.25 is set to
            // 4, and 4 times 0.25 is 1 again.
            traits.setThickness(t / s1);
        }
        if (KtGiGeometry *raw = draw->rawGeometry())
            raw->getModelToWorldTransform(modelToWorld);
        // Taking the model transform out here makes the pens work in world space once the geometry
        // applies that transform again.
        const KtGeMatrix3d worldToModel = modelToWorld.inverse();
        m.preMultBy(worldToModel);
        m2.preMultBy(worldToModel);
    }

    PvTextProperties properties;
    properties.flags = 0;
    properties.trackingFactor = m_tracking;
    properties.segmentHint = 50;
    if (isVertical())
        properties.flags |= PvTextProperties::kTextVertical;
    if (isUnderlined())
        properties.flags |= PvTextProperties::kTextUnderline;
    if (isOverlined())
        properties.flags |= PvTextProperties::kTextOverline;
    if ((flags & kMeasure) != 0)
        properties.flags |= PvTextProperties::kTextExtentsOnly;
    if (std::fabs(m_obliquingAngle) > kGiTextDrawZero)
        properties.flags |= PvTextProperties::kTextObliqued;

    KtGiWorldDraw *target = draw != nullptr ? draw : getMtextExtentWorldDraw();
    KtGiGeometry *geometry = target->rawGeometry();

    KtGeExtents3d box;
    // Draws c with the primary font and M or the big font and M2, and moves both pens. A
    // character neither font holds is measured with the installed face that holds it, as the
    // text output draws it: at the primary pen, the face's height above the baseline scaled to
    // the primary font's.
    auto drawOne = [&](wchar_t c, bool onBigFont) {
        KtFont *fallback =
                onBigFont || isVertical() ? nullptr : KtFontManager::fallbackFontFor(c, m_font);
        // Built from the current primary pen for this one character. The primary pen itself moves
        // only at the end, in its own units.
        KtGeMatrix3d fallbackPen;
        double ratio = 1.0;
        if (fallback != nullptr) {
            const double own = fallback->getAbove();
            const double primary = m_font->getAbove();
            // If the primary height is 10 and the fallback's is 20, the ratio is 0.5, so the
            // borrowed character comes out as tall as its neighbours.
            ratio = (primary == 0.0 ? 1.0 : primary) / (own == 0.0 ? 1.0 : own);
            fallbackPen = m * KtGeMatrix3d::scaling(ratio);
        }
        KtFont *font = fallback != nullptr ? fallback : onBigFont ? m_bigFont : m_font;
        KtGeMatrix3d &pen = fallback != nullptr ? fallbackPen : onBigFont ? m2 : m;

        KtGePoint2d advance;
        KtGeExtents3d charBox;
        (void)font->drawCharacter(c, advance, geometry, charBox, &pen, properties, 7);
        giTextDrawDropToBaseline(charBox);
        giTextDrawAddBox(box, charBox);

        // A second pass measures the same character at the same pen, so it must run before the
        // pens move. The flags are put back afterwards, or the following characters would be
        // measured instead of drawn.
        if (extents != nullptr) {
            const std::uint16_t saved = properties.flags;
            properties.flags |= PvTextProperties::kTextExtentsOnly;
            KtGePoint2d unused;
            KtGeExtents3d measured;
            (void)font->drawCharacter(c, unused, geometry, measured, &pen, properties, 7);
            properties.flags = saved;
            giTextDrawDropToBaseline(measured);
            giTextDrawAddBox(*extents, measured);
        }

        // Converts a fallback face's advance into primary font units; for the other fonts the
        // ratio is 1.
        const KtGeVector3d v = KtGeVector3d(advance.x, advance.y, 0.0) * ratio;
        // Both pens must cover the same distance in text units. With horizontal scales of 0.2 and
        // 0.5, a primary advance of 5 is 1 text unit, so the big font pen moves by 2. The x scale
        // cancels in the quotient, so one factor serves both axes.
        if (onBigFont) {
            m2.postMultBy(KtGeMatrix3d::translation(v));
            m.postMultBy(KtGeMatrix3d::translation(v * (scale2.x / scale1.x)));
        } else {
            m.postMultBy(KtGeMatrix3d::translation(v));
            if (m_bigFont != nullptr)
                m2.postMultBy(KtGeMatrix3d::translation(v * (scale1.x / scale2.x)));
        }
    };

    if (m_font->isSupportReorder()) {
        // The font orders the glyphs of the whole text itself.
        PvVector<wchar_t> chars;
        PvVector<wchar_t> glyphs;
        iterator.getTextAsDByte(chars);
        m_font->getGlyhpIndexes(chars, glyphs);
        for (int i = 0; i < glyphs.length(); ++i)
            drawOne(glyphs[i], false);
    } else {
        // Without this flag the iterator's state replaces the style's own underline and overline
        // for each character. It is read after nextChar, so it belongs to the character just
        // fetched.
        const bool keepDecoration = (flags & kKeepDecoration) != 0;
        for (;;) {
            const wchar_t c = iterator.nextChar();
            if (!keepDecoration) {
                const auto decoration = static_cast<std::uint16_t>(
                        PvTextProperties::kTextUnderline | PvTextProperties::kTextOverline);
                properties.flags = static_cast<std::uint16_t>(properties.flags & ~decoration);
                if (iterator.underline)
                    properties.flags |= PvTextProperties::kTextUnderline;
                if (iterator.overline)
                    properties.flags |= PvTextProperties::kTextOverline;
            }
            if (c == 0)
                break;
            drawOne(c, iterator.bigFontChar && m_bigFont != nullptr);
            // A zero character ends the loop before drawing, while this test ends it after the
            // last character has been drawn.
            if (iterator.atEnd)
                break;
        }
    }

    // The closing call goes to the primary font at the final pen. Its advance and box are
    // discarded, so it changes neither the end point nor the reported extents.
    properties.flags |= PvTextProperties::kTextFinish;
    KtGePoint2d finishAdvance;
    KtGeExtents3d scratch;
    (void)m_font->drawCharacter(0, finishAdvance, geometry, scratch, &m, properties, 7);

    // Multiplying by modelToWorld undoes the world-to-model step put into the pen earlier.
    endPt = (modelToWorld * m) * KtGePoint3d::kOrigin;
    if (box.isValidExtents()) {
        minPt = box.minPoint();
        maxPt = box.maxPoint();
    } else {
        minPt = KtGePoint3d::kOrigin;
        maxPt = KtGePoint3d::kOrigin;
    }
    return Tavo::eOk;
}

// Measures the text as if it were not mirrored. The style's two mirror flags are switched off for
// the call and restored before the single return, so any new exit must restore them too.
Tavo::ErrorStatus KtGiImpTextStyle::textExtentsBox(const wchar_t *text, int length, unsigned flags,
                                                   KtGePoint3d &min, KtGePoint3d &max,
                                                   KtGiWorldDraw *draw, KtGePoint3d *endPoint,
                                                   KtGePoint3d *extentsMin, KtGePoint3d *extentsMax)
{
    const bool backward = isBackward();
    const bool upsideDown = isUpsideDown();
    setBackward(false);
    setUpsideDown(false);

    const bool measuring = (flags & kMeasure) != 0;
    KtGeExtents3d local;
    // When measuring, the main box already holds the result, so the second pass per character can
    // be left out unless the caller asked for extents.
    KtGeExtents3d *localExtents = (measuring && extentsMin == nullptr) ? nullptr : &local;
    KtGePoint3d end;
    const Tavo::ErrorStatus es = drawText(text, length, flags, min, max, end, draw, localExtents);
    if (endPoint != nullptr)
        *endPoint = end;
    // If drawText failed, min and max still hold what the caller passed in, and it is those values
    // that are tested here.
    if (min.x > max.x || min.y > max.y || min.z > max.z) {
        min = KtGePoint3d::kOrigin;
        max = KtGePoint3d::kOrigin;
    }
    if (extentsMin != nullptr && extentsMax != nullptr) {
        if (measuring) {
            *extentsMin = min;
            *extentsMax = max;
        } else if (local.isValidExtents()) {
            *extentsMin = local.minPoint();
            *extentsMax = local.maxPoint();
        } else {
            *extentsMin = KtGePoint3d::kOrigin;
            *extentsMax = KtGePoint3d::kOrigin;
        }
    }

    if (backward)
        setBackward(true);
    if (upsideDown)
        setUpsideDown(true);
    return es;
}

// Gives the size of the box, not the pen advance: corners (1, 0) and (9, 3) yield (8, 3). The
// status is dropped, and a failed measurement returns a zero vector because both corners start at
// zero.
KtGeVector2d KtGiImpTextStyle::extents(const wchar_t *text, bool penups, int length, bool raw,
                                       KtGiWorldDraw *draw) const
{
    KtGePoint2d min(0.0, 0.0);
    KtGePoint2d max(0.0, 0.0);
    (void)extentsBox(text, penups, length, raw, min, max, draw);
    return max - min;
}

Tavo::ErrorStatus KtGiImpTextStyle::extentsBox(const wchar_t *text, bool penups, int length, bool,
                                               KtGePoint2d &min, KtGePoint2d &max,
                                               KtGiWorldDraw *draw) const
{
    KtGePoint3d minPt;
    KtGePoint3d maxPt;
    KtGePoint3d endPt;
    const Tavo::ErrorStatus es =
            drawText(text, length, penups ? 1u : 0u, minPt, maxPt, endPt, draw, nullptr);
    // On failure min and max keep the caller's values, which extents relies on.
    if (es == Tavo::eOk) {
        min.set(minPt.x, minPt.y);
        max.set(maxPt.x, maxPt.y);
    }
    return es;
}
