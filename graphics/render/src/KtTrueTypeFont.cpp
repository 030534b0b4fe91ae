// The TrueType font base: metrics, the glyph cache, face lists and drawing of cached glyphs.

#include "KtTrueTypeFont.h"

#include "KtGeMatrix3d.h"
#include "KtGePoint2d.h"
#include "KtGeVector3d.h"
#include "KtGiFaceData.h"
#include "KtGiGeometry.h"
#include "PvFTData.h"
#include "PvGiContextImpl.h"
#include "PvStreamBuf.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

/// Contours of no more area than this are left out of the faces.
constexpr double kTtfMinContourArea = 1e-10;
/// A crossing this close to the point puts the point on the boundary.
constexpr double kTtfBoundaryTol = 1e-10;

// Shoelace sum, positive for counter-clockwise contours and negative for clockwise ones. The
// square (0,0), (1,0), (1,1), (0,1) sums to 2 and yields 1. The closing edge adds zero when the
// contour already repeats its first point.
double ttfSignedArea(const KtGePoint3d *points, int count)
{
    double sum = 0.0;
    for (int k = 0; k + 1 < count; ++k)
        sum += points[k].x * points[k + 1].y - points[k + 1].x * points[k].y;
    if (count > 0)
        sum += points[count - 1].x * points[0].y - points[0].x * points[count - 1].y;
    return sum * 0.5;
}

/// Crossing rule over the edges (k, k + 1) of the contour; a point on an edge is inside.
bool ttfInsideOrOn(const PvContourData &contour, const KtGePoint3d &p)
{
    const KtGePoint3d *v = contour.firstPoint;
    bool inside = false;
    for (int k = 0; k + 1 < contour.count; ++k) {
        const double yk = v[k].y, yk1 = v[k + 1].y;
        // The half-open test keeps a vertex shared by two rising edges from counting twice, and it
        // skips horizontal edges, so the division below never has a zero divisor.
        if (!((p.y >= yk && p.y < yk1) || (p.y < yk && p.y >= yk1)))
            continue;
        const double x = (p.y - yk1) * (v[k].x - v[k + 1].x) / (yk - yk1) + v[k + 1].x;
        if (std::fabs(p.x - x) <= kTtfBoundaryTol)
            return true;
        // Crossings to the right of the point flip the answer. For (1, 2) in the square from (0,
        // 0) to (4, 4), the right side crosses at x = 4 and flips, the left side at x = 0 does
        // not, so the point is inside.
        if (p.x < x)
            inside = !inside;
    }
    return inside;
}

// Judges containment from two vertices of the inner contour, the first and the middle one. It
// relies on contours that do not cross, and on a non-empty inner contour, which the count check in
// processContour ensures.
bool ttfContains(const PvContourData &outer, const PvContourData &inner)
{
    return ttfInsideOrOn(outer, inner.firstPoint[0])
           && ttfInsideOrOn(outer, inner.firstPoint[inner.count / 2]);
}

/// The face data of a shell whose every face lies in the glyph plane.
struct PvTtfShellFaces
{
    // A face takes a count plus its indices, so one normal per face list entry is more than
    // enough. faces is given a pointer into normals, so the vector must not be resized afterwards.
    explicit PvTtfShellFaces(int faceListSize)
        : normals(static_cast<size_t>(std::max(faceListSize, 8)), KtGeVector3d(0, 0, 0))
    {
        std::fill(normals.begin(), normals.begin() + faceListSize, KtGeVector3d(0, 0, 1));
        faces.setNormals(normals.data());
    }

    std::vector<KtGeVector3d> normals;
    KtGiFaceData faces;
};

} // namespace

KtTrueTypeFont::KtTrueTypeFont() = default;

// The face data goes first because its FreeType stream record still points at the stream.
KtTrueTypeFont::~KtTrueTypeFont()
{
    delete m_pFaceData;
    delete m_pStream;
}

KtTrueTypeFont *KtTrueTypeFont::createFont()
{
    return nullptr;
}

// Scales m_below to a text height, with m_above as the font's own reference height. With m_above
// 800, m_below -200 and height 4 the result is -1; an m_above of zero divides by 1 instead.
double KtTrueTypeFont::getUnderlinePos(double height) const
{
    return height * m_below / (m_above == 0.0 ? 1.0 : m_above);
}

double KtTrueTypeFont::getOverlinePos(double height) const
{
    return height * m_ascender / (m_above == 0.0 ? 1.0 : m_above);
}

std::shared_ptr<PvTtfInfo> KtTrueTypeFont::findGlyph(wchar_t ch) const
{
    if (!m_pFaceData)
        return nullptr;
    const auto it = m_pFaceData->glyphs.find(ch);
    return it == m_pFaceData->glyphs.end() ? nullptr : it->second;
}

// A cache miss builds the glyph through createOutlineAndDraw, so merely measuring a character can
// fill the cache.
Tavo::ErrorStatus KtTrueTypeFont::getBBox(wchar_t ch, KtGeBoundBlock3d &box, KtGePoint2d &advance)
{
    if (const std::shared_ptr<PvTtfInfo> glyph = findGlyph(ch)) {
        box = glyph->box;
        advance.set(glyph->advance, glyph->verticalAdvance);
        return Tavo::eOk;
    }
    return createOutlineAndDraw(ch, box, advance);
}

KtGeMatrix3d KtTrueTypeFont::italicShear()
{
    KtGeMatrix3d shear;
    shear(0, 1) = kItalicShear;
    return shear;
}

// Measures A and x through getBBox, so the face must already be open. Without a usable A, m_above
// stays 1000; without a usable x, m_averageWidth becomes half of m_above, such as 500.
void KtTrueTypeFont::initAbove()
{
    m_above = 1000.0;
    KtGeBoundBlock3d box;
    KtGePoint2d advance;
    KtGePoint3d lo, hi;
    if (getBBox(L'A', box, advance) == Tavo::eOk) {
        box.getMinMaxPoints(lo, hi);
        if (hi.y != 0.0)
            m_above = std::fabs(hi.y);
    }
    if (getBBox(L'x', box, advance) != Tavo::eOk) {
        m_averageWidth = m_above * 0.5;
        return;
    }
    box.getMinMaxPoints(lo, hi);
    // An x without positive width (no contours) measures like a missing one.
    m_averageWidth = hi.x - lo.x > 0.0 ? hi.x - lo.x : m_above * 0.5;
}

// Builds the shell's face list once and keeps it in the glyph. A positive count opens a face, a
// negative one adds a hole to it, and vertex indices follow each. A ring with 5 points per
// contour, outer first, gives 5, 0 to 4, -5, 5 to 9.
void KtTrueTypeFont::processContour(PvTtfInfo &glyph)
{
    if (!glyph.hasContours || !glyph.faceList.isEmpty() || glyph.counts.empty())
        return;
    const int total = static_cast<int>(glyph.points.size());
    if (glyph.counts.size() == 1) {
        const int n = glyph.counts.front();
        glyph.faceList.push_back(n);
        for (int i = 0; i < n; ++i)
            glyph.faceList.push_back(i);
        glyph.shellVertexCount = n;
        return;
    }

    std::vector<PvContourData> records;
    int first = 0;
    for (const int count : glyph.counts) {
        if (count < 0 || first + count > total)
            break;
        const KtGePoint3d *points = glyph.points.data() + first;
        const double area = std::fabs(ttfSignedArea(points, count));
        if (area > kTtfMinContourArea && count > 0) {
            PvContourData record;
            record.area = area;
            record.firstPoint = points;
            record.count = count;
            record.firstIndex = first;
            records.push_back(record);
        }
        first += count;
    }
    // Largest first; equal areas keep glyph order.
    std::stable_sort(
            records.begin(), records.end(),
            [](const PvContourData &a, const PvContourData &b) { return a.area > b.area; });
    glyph.shellVertexCount = total;

    const int n = static_cast<int>(records.size());
    // Records run from large to small, so searching backwards from d meets the smallest enclosing
    // contour first. For nested contours of area 100, 50 and 10 the parents are none, 0 and 1,
    // which makes them outer, hole and outer.
    for (int d = n - 1; d >= 1; --d) {
        for (int i = d - 1; i >= 0; --i) {
            if (ttfContains(records[i], records[d])) {
                records[d].parent = i;
                break;
            }
        }
    }
    // Parents come first in record order, so nesting depth alternates outer and hole.
    for (PvContourData &record : records)
        record.isHole = record.parent >= 0 && !records[record.parent].isHole;

    for (int j = 0; j < n; ++j) {
        if (records[j].isHole)
            continue;
        glyph.faceList.push_back(records[j].count);
        for (int k = 0; k < records[j].count; ++k)
            glyph.faceList.push_back(records[j].firstIndex + k);
        for (int h = j + 1; h < n; ++h) {
            if (!records[h].isHole || records[h].parent != j)
                continue;
            glyph.faceList.push_back(-records[h].count);
            for (int k = 0; k < records[h].count; ++k)
                glyph.faceList.push_back(records[h].firstIndex + k);
        }
    }
}

void KtTrueTypeFont::outCharacter(PvTtfInfo &glyph, KtGiGeometry *geometry, int renderMode)
{
    if (!geometry || !glyph.hasContours)
        return;
    // The face list is built before the transform is pushed, so an empty list can return with the
    // transform stack untouched.
    processContour(glyph);
    if (glyph.faceList.isEmpty())
        return;
    // The cached outline stays upright: italic is a placement, so every road shears alike.
    if (m_syntheticItalic)
        (void)geometry->pushModelTransform(italicShear());
    const int faceListSize = glyph.faceList.length();
    const PvTtfShellFaces faces(faceListSize);
    (void)geometry->shell(static_cast<std::uint32_t>(glyph.shellVertexCount), glyph.points.data(),
                          static_cast<std::uint32_t>(faceListSize), glyph.faceList.asArrayPtr(),
                          nullptr, &faces.faces, nullptr, nullptr, true);
    // Bold is imitated by drawing each contour's outline over the filled shell. The contours lie
    // back to back in points, hence the step by count.
    if (m_syntheticBold) {
        const KtGePoint3d *points = glyph.points.data();
        for (const int count : glyph.counts) {
            (void)geometry->polyline(static_cast<std::uint32_t>(count), points, nullptr, -1);
            points += count;
        }
    }
    if (m_syntheticItalic)
        (void)geometry->popModelTransform();
}

void KtTrueTypeFont::outCharacter(const std::shared_ptr<PvTtfInfo> &glyph,
                                  PvGiWorldDrawImpl *worldDraw, int renderMode)
{
    if (!worldDraw || !glyph || !glyph->hasContours)
        return;
    // Modes 3 to 7 draw a shell; other modes go to fillPath, and no face list is built for them.
    const bool asShell = renderMode >= 3 && renderMode <= 7;
    if (asShell) {
        processContour(*glyph);
        if (glyph->faceList.isEmpty())
            return;
    }
    if (m_syntheticItalic)
        (void)worldDraw->pushModelTransform(italicShear());
    if (asShell) {
        const int faceListSize = glyph->faceList.length();
        const PvTtfShellFaces faces(faceListSize);
        (void)worldDraw->shell(static_cast<std::uint32_t>(glyph->shellVertexCount),
                               glyph->points.data(), static_cast<std::uint32_t>(faceListSize),
                               glyph->faceList.asArrayPtr(), nullptr, &faces.faces, nullptr,
                               nullptr, true);
        if (m_syntheticBold) {
            const KtGePoint3d *points = glyph->points.data();
            for (const int count : glyph->counts) {
                (void)worldDraw->polyline(static_cast<std::uint32_t>(count), points, nullptr, -1);
                points += count;
            }
        }
    } else {
        worldDraw->fillPath(glyph, nullptr, false);
    }
    if (m_syntheticItalic)
        (void)worldDraw->popModelTransform();
}
