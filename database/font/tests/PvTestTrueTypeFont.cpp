// The FreeType font of the tests.

#include "PvTestTrueTypeFont.h"

#include "KtGeExtents3d.h"
#include "KtGeMatrix3d.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGiGeometry.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <string>
#include <vector>

// Loads a font file through FreeType and serves its metrics, outlines and boxes in fractions of
// the em. A successful initialize by file name must come first; until then the metrics answer 0
// and both drawCharacter overloads answer eNotInitializedYet. Each drawCharacter has loadOutline
// fill the face's single glyph slot, which the next load overwrites, and then reads it. The
// drawing overload turns the slot's outline into polylines through the callbacks of
// PvTestTrueTypeOutline, while the other adds its box to the extents.
struct PvTestTrueTypeFont::Face
{
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    KtString fileName;

    ~Face()
    {
        // The face goes before its library: FT_Done_FreeType also frees the faces still open, so
        // the other order would release this one twice.
        if (face)
            FT_Done_Face(face);
        if (library)
            FT_Done_FreeType(library);
    }

    // The em size is not 0 here, since initialize refuses such a face before storing it.
    double unit() const { return 1.0 / face->units_per_EM; }
};

namespace {

/// Outline contours as polylines in font units, curves flattened into eight pieces.
struct PvTestTrueTypeOutline
{
    std::vector<std::vector<KtGePoint3d>> contours;
    // Set to unit() before decomposing, so 1024 font units at 2048 per em are stored as 0.5.
    double scale = 1.0;

    KtGePoint3d at(const FT_Vector *v) const { return KtGePoint3d(v->x * scale, v->y * scale, 0); }

    static int moveTo(const FT_Vector *to, void *user)
    {
        auto *self = static_cast<PvTestTrueTypeOutline *>(user);
        self->contours.push_back({self->at(to)});
        return 0;
    }

    static int lineTo(const FT_Vector *to, void *user)
    {
        auto *self = static_cast<PvTestTrueTypeOutline *>(user);
        // A nonzero answer stops FT_Outline_Decompose, and drawCharacter then answers
        // eInvalidInput.
        if (self->contours.empty())
            return 1;
        self->contours.back().push_back(self->at(to));
        return 0;
    }

    static int conicTo(const FT_Vector *control, const FT_Vector *to, void *user)
    {
        auto *self = static_cast<PvTestTrueTypeOutline *>(user);
        if (self->contours.empty())
            return 1;
        // Copied, not referenced, because the loop appends to the same vector and may move its
        // storage.
        const KtGePoint3d p0 = self->contours.back().back();
        const KtGePoint3d p1 = self->at(control);
        const KtGePoint3d p2 = self->at(to);
        // Starts at 1 since p0 is already stored, and ends with t = 1 exactly on p2. From (0,0) by
        // control (1,2) to (2,0), i = 4 gives (1,1).
        for (int i = 1; i <= 8; ++i) {
            const double t = i / 8.0, s = 1 - t;
            self->contours.back().emplace_back(s * s * p0.x + 2 * s * t * p1.x + t * t * p2.x,
                                               s * s * p0.y + 2 * s * t * p1.y + t * t * p2.y, 0);
        }
        return 0;
    }

    static int cubicTo(const FT_Vector *c1, const FT_Vector *c2, const FT_Vector *to, void *user)
    {
        auto *self = static_cast<PvTestTrueTypeOutline *>(user);
        if (self->contours.empty())
            return 1;
        const KtGePoint3d p0 = self->contours.back().back();
        const KtGePoint3d p1 = self->at(c1), p2 = self->at(c2), p3 = self->at(to);
        for (int i = 1; i <= 8; ++i) {
            const double t = i / 8.0, s = 1 - t;
            // Bernstein weights, which add up to 1; at t = 0.5 they are 0.125, 0.375, 0.375 and
            // 0.125.
            const double a = s * s * s, b = 3 * s * s * t, c = 3 * s * t * t, d = t * t * t;
            self->contours.back().emplace_back(a * p0.x + b * p1.x + c * p2.x + d * p3.x,
                                               a * p0.y + b * p1.y + c * p2.y + d * p3.y, 0);
        }
        return 0;
    }
};

} // namespace

PvTestTrueTypeFont::PvTestTrueTypeFont()
{
    m_flags = kTrueType;
}

// Defined here, where Face is complete, because the unique_ptr has to delete it.
PvTestTrueTypeFont::~PvTestTrueTypeFont() = default;

Tavo::ErrorStatus PvTestTrueTypeFont::initialize(PvStreamBuf *)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus PvTestTrueTypeFont::initialize(const KtString &fileName, const PvTtfDescriptor &)
{
    if (fileName.isEmpty())
        return Tavo::eInvalidInput;
    // Held locally so that every early return frees what was opened and leaves an earlier m_face
    // in place.
    auto face = std::make_unique<Face>();
    if (FT_Init_FreeType(&face->library) != 0)
        return Tavo::eFileNotFound;
    std::string path;
    for (const wchar_t *p = fileName.kwszPtr(); *p; ++p)
        path.push_back(static_cast<char>(*p));
    // The later tests read the face, so they must follow the successful open.
    if (FT_New_Face(face->library, path.c_str(), 0, &face->face) != 0 || !FT_IS_SCALABLE(face->face)
        || face->face->units_per_EM == 0)
        return Tavo::eFileNotFound;
    face->fileName = fileName;
    m_face = std::move(face);
    return Tavo::eOk;
}

double PvTestTrueTypeFont::getAbove()
{
    return m_face ? m_face->face->ascender * m_face->unit() : 0.0;
}

double PvTestTrueTypeFont::getBelow()
{
    // FreeType gives the descender as a negative number below the baseline: -512 at 2048 per em
    // becomes 0.25.
    return m_face ? -m_face->face->descender * m_face->unit() : 0.0;
}

double PvTestTrueTypeFont::getHeight()
{
    return getAbove() + getBelow();
}

double PvTestTrueTypeFont::getAverageWidth()
{
    // An estimate, half the widest advance, not a mean over the glyphs.
    return m_face ? m_face->face->max_advance_width * m_face->unit() / 2 : 0.0;
}

bool PvTestTrueTypeFont::hasCharacter(wchar_t ch)
{
    // Index 0 is FreeType's answer for a character the face does not map.
    return m_face && FT_Get_Char_Index(m_face->face, static_cast<FT_ULong>(ch)) != 0;
}

Tavo::ErrorStatus PvTestTrueTypeFont::loadOutline(wchar_t ch)
{
    if (!m_face)
        return Tavo::eNotInitializedYet;
    FT_Face face = m_face->face;
    // FT_LOAD_NO_SCALE keeps coordinates in font units, so no character size has to be set first.
    if (FT_Load_Char(face, static_cast<FT_ULong>(ch), FT_LOAD_NO_SCALE) != 0
        || face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
        return Tavo::eKeyNotFound;
    return Tavo::eOk;
}

Tavo::ErrorStatus PvTestTrueTypeFont::drawCharacter(wchar_t ch, KtGePoint2d &advance,
                                                    KtGiGeometry *geometry, KtGeVector3d *normal,
                                                    PvTextProperties &properties, int)
{
    const Tavo::ErrorStatus es = loadOutline(ch);
    if (es != Tavo::eOk)
        return es;
    FT_Face face = m_face->face;
    // Set before the early return, so measuring without geometry still gets it. Tracking stretches
    // the advance only: 1024 units at 2048 per em and factor 1.5 give 0.75.
    advance.set(face->glyph->advance.x * m_face->unit() * properties.trackingFactor, 0.0);
    if (!geometry || (properties.flags & PvTextProperties::kTextExtentsOnly))
        return Tavo::eOk;
    PvTestTrueTypeOutline outline;
    outline.scale = m_face->unit();
    FT_Outline_Funcs funcs{};
    funcs.move_to = &PvTestTrueTypeOutline::moveTo;
    funcs.line_to = &PvTestTrueTypeOutline::lineTo;
    funcs.conic_to = &PvTestTrueTypeOutline::conicTo;
    funcs.cubic_to = &PvTestTrueTypeOutline::cubicTo;
    if (FT_Outline_Decompose(&face->glyph->outline, &funcs, &outline) != 0)
        return Tavo::eInvalidInput;
    for (auto &contour : outline.contours) {
        // Closes the loop; front() exists because moveTo starts every contour with a point.
        contour.push_back(contour.front());
        (void)geometry->polyline(static_cast<std::uint32_t>(contour.size()), contour.data(),
                                 normal);
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus PvTestTrueTypeFont::drawCharacter(wchar_t ch, KtGePoint2d &advance,
                                                    KtGiGeometry *, KtGeExtents3d &extents,
                                                    KtGeMatrix3d *matrix,
                                                    PvTextProperties &properties, int)
{
    const Tavo::ErrorStatus es = loadOutline(ch);
    if (es != Tavo::eOk)
        return es;
    FT_Face face = m_face->face;
    const double unit = m_face->unit();
    advance.set(face->glyph->advance.x * unit * properties.trackingFactor, 0.0);
    FT_BBox box;
    // The control box also encloses off-curve control points, so it can be larger than the drawn
    // glyph.
    FT_Outline_Get_CBox(&face->glyph->outline, &box);
    const double xs[] = {box.xMin * unit, box.xMax * unit};
    const double ys[] = {box.yMin * unit, box.yMax * unit};
    // All four corners are needed because a matrix may shear the box: with x growing by 0.3 y,
    // (1,1) lands at 1.3.
    for (double x : xs)
        for (double y : ys) {
            KtGePoint3d corner(x, y, 0);
            if (matrix)
                corner.transformBy(*matrix);
            extents.addPoint(corner);
        }
    return Tavo::eOk;
}

void PvTestTrueTypeFont::descriptor(PvTtfDescriptor &descriptor)
{
    // Without a face the caller's descriptor stays as it was.
    if (!m_face)
        return;
    descriptor.setFileName(m_face->fileName);
    descriptor.setTypeface(KtString(m_face->face->family_name));
    descriptor.setBold((m_face->face->style_flags & FT_STYLE_FLAG_BOLD) != 0);
    descriptor.setItalic((m_face->face->style_flags & FT_STYLE_FLAG_ITALIC) != 0);
}
