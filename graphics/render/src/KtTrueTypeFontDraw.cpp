// Drawing and measuring characters of the TrueType font over FreeType.

#include "KtGeExtents3d.h"
#include "KtGeMatrix3d.h"
#include "KtGePoint2d.h"
#include "KtGiGeometry.h"
#include "KtTrueTypeFontFT.h"
#include "PvGiContextImpl.h"

namespace {

/// The first code drawn; the codes below are control characters.
constexpr wchar_t kTtfFirstDrawnCode = 32;

} // namespace

// Measures the character and, when geometry is given, also draws it; a glyph missing from the
// cache is built on the way. Codes below 32 return eOk and leave advance as the caller passed it.
Tavo::ErrorStatus KtTrueTypeFontFT::drawCharacter(wchar_t ch, KtGePoint2d &advance,
                                                  KtGiGeometry *geometry, KtGeVector3d *,
                                                  PvTextProperties &properties, int renderMode)
{
    if (ch < kTtfFirstDrawnCode)
        return Tavo::eOk;
    const std::shared_ptr<PvTtfInfo> glyph = glyphOrBuild(ch);
    advance.x = 0.0;
    if (glyph) {
        advance.set(glyph->advance, glyph->verticalAdvance);
        if (geometry)
            outCharacter(*glyph, geometry, renderMode);
    }
    // A tracking factor of 1 adds nothing; 1.2 with an average width of 500 widens the advance by
    // 100. The score lines below end at this widened advance, so those of neighbouring characters
    // can meet.
    advance.x += (properties.trackingFactor - 1.0) * m_averageWidth;
    if (!geometry || !glyph)
        return Tavo::eOk;
    if (properties.flags & PvTextProperties::kTextUnderline) {
        const KtGePoint3d line[2] = {KtGePoint3d(0, m_below, 0),
                                     KtGePoint3d(advance.x, m_below, 0)};
        (void)geometry->polyline(2, line, nullptr, -1);
    }
    if (properties.flags & PvTextProperties::kTextOverline) {
        const KtGePoint3d line[2] = {KtGePoint3d(0, m_ascender, 0),
                                     KtGePoint3d(advance.x, m_ascender, 0)};
        (void)geometry->polyline(2, line, nullptr, -1);
    }
    return Tavo::eOk;
}

// The same measuring with a world draw as the target; passing false for draw measures without
// output. A character without a glyph gets no score lines either.
Tavo::ErrorStatus KtTrueTypeFontFT::drawCharacter(wchar_t ch, KtGePoint2d &advance,
                                                  PvGiWorldDrawImpl *worldDraw, KtGeVector3d *,
                                                  PvTextProperties &properties, int renderMode,
                                                  bool draw)
{
    if (ch < kTtfFirstDrawnCode)
        return Tavo::eOk;
    const std::shared_ptr<PvTtfInfo> glyph = glyphOrBuild(ch);
    const bool drawing = worldDraw && draw;
    if (glyph) {
        advance.set(glyph->advance, glyph->verticalAdvance);
        if (drawing)
            outCharacter(glyph, worldDraw, renderMode);
    }
    advance.x += (properties.trackingFactor - 1.0) * m_averageWidth;
    if (!drawing || !glyph)
        return Tavo::eOk;
    // Outside mode 3 the line goes through fillPath with a null glyph, and under tells which score
    // line it is. The lambda reads advance by reference, after tracking has been added to it.
    const auto scoreLine = [&](double y, bool under) {
        const KtGePoint3d line[2] = {KtGePoint3d(0, y, 0), KtGePoint3d(advance.x, y, 0)};
        if (renderMode == 3)
            (void)worldDraw->polyline(2, line, nullptr, -1);
        else
            worldDraw->fillPath(nullptr, line, under);
    };
    if (properties.flags & PvTextProperties::kTextUnderline)
        scoreLine(m_below, true);
    if (properties.flags & PvTextProperties::kTextOverline)
        scoreLine(m_ascender, false);
    return Tavo::eOk;
}

// Adds the character's box to extents and draws nothing. Without both geometry and matrix,
// toExtents stays the identity and the box is added in font units; otherwise matrix applies first
// and the model-to-world transform second.
Tavo::ErrorStatus KtTrueTypeFontFT::drawCharacter(wchar_t ch, KtGePoint2d &advance,
                                                  KtGiGeometry *geometry, KtGeExtents3d &extents,
                                                  KtGeMatrix3d *matrix,
                                                  PvTextProperties &properties, int)
{
    KtGeMatrix3d toExtents;
    if (geometry && matrix) {
        geometry->getModelToWorldTransform(toExtents);
        toExtents = toExtents * *matrix;
    }
    if (ch < kTtfFirstDrawnCode)
        return Tavo::eOk;
    const double tracking = (properties.trackingFactor - 1.0) * m_averageWidth;
    const auto merge = [&](const KtGePoint3d &lo, const KtGePoint3d &hi) {
        KtGeExtents3d box;
        box.addPoint(toExtents * lo);
        box.addPoint(toExtents * hi);
        extents.addPoint(box.minPoint());
        extents.addPoint(box.maxPoint());
    };

    Tavo::ErrorStatus es = Tavo::eOk;
    KtGePoint3d lo, hi;
    if (const std::shared_ptr<PvTtfInfo> glyph = findGlyph(ch)) {
        glyph->box.getMinMaxPoints(lo, hi);
        if (glyph->hasContours) {
            hi.x += tracking;
            merge(lo, hi);
        } else {
            // A blank glyph contributes just the origin, whatever its advance, so a space adds a
            // point rather than an area.
            lo = hi = KtGePoint3d(0, 0, 0);
            merge(lo, lo);
        }
        advance.set(glyph->advance, glyph->verticalAdvance);
    } else {
        KtGePoint2d built;
        // Building also caches the glyph, so the next call for this character takes the branch
        // above.
        es = createOutlineAndDraw(ch, m_scratchBox, built);
        if (es == Tavo::eOk) {
            m_scratchBox.getMinMaxPoints(lo, hi);
            hi.x += tracking;
            merge(lo, hi);
            advance = built;
        }
    }
    const std::uint16_t score =
            properties.flags & (PvTextProperties::kTextUnderline | PvTextProperties::kTextOverline);
    // Skipped after a failed build, when lo and hi were never set from a box.
    if (es == Tavo::eOk && score != 0) {
        // One reach up or down from the box's lower corner; the over line reaches further.
        const double y = (score & PvTextProperties::kTextOverline) ? 1.2 * m_above : m_below;
        extents.addPoint(toExtents * lo);
        extents.addPoint(toExtents * KtGePoint3d(lo.x, y, hi.z));
    }
    advance.x += tracking;
    return es;
}

// Reports the score lines without drawing them. The glyph must already be in the cache: a missing
// one returns 0 and leaves advance and both lines untouched. Either line pointer may be null;
// otherwise it needs room for two points, of which x and y alone are written.
double KtTrueTypeFontFT::getScore(wchar_t ch, KtGePoint2d &advance, KtGePoint3d *overLine,
                                  KtGePoint3d *underLine, PvTextProperties &properties)
{
    const std::shared_ptr<PvTtfInfo> glyph = findGlyph(ch);
    if (!glyph)
        return 0.0;
    advance.set(glyph->advance + (properties.trackingFactor - 1.0) * m_averageWidth,
                glyph->verticalAdvance);
    if (underLine) {
        underLine[0].x = 0.0;
        underLine[0].y = m_below;
        underLine[1].x = advance.x;
        underLine[1].y = m_below;
    }
    if (overLine) {
        overLine[0].x = 0.0;
        overLine[0].y = m_ascender;
        overLine[1].x = advance.x;
        overLine[1].y = m_ascender;
    }
    return advance.x;
}
