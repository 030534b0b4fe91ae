// The open FreeType face of one TrueType font, with the font's glyph cache.
#pragma once

#include "KtTrueTypeFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <map>
#include <memory>

struct tagLOGFONTW;

/// Flattens one contour of an outline (FreeType's 26.6 points and their curve tags) into a new
/// closed contour of glyph, in glyph units. Contours of fewer than three points are skipped.
/// The walk starts at the first on-curve point and closes on it. Quadratic pieces and cubic
/// arcs are sampled at t = 0.25, 0.5, 0.75 and 1 after their start; between two quadratic
/// control points lies the implied on-curve point of TrueType outlines (their middle), and a
/// loop of quadratic control points only starts at the one before the first of them. A control
/// point out of those patterns (a damaged outline) is kept as a straight vertex.
void pvTtfAddContour(PvTtfInfo &glyph, const FT_Vector *points, const unsigned char *tags,
                     int count);

/// Everything the font allocated to read its face. The library runs on a memory record of the
/// base layer's heap; the stream record reads the font's own stream and closes nothing.
struct PvFTData
{
    PvFTData() = default;
    PvFTData(const PvFTData &) = delete;
    PvFTData &operator=(const PvFTData &) = delete;
    /// Closes the face and the library, then frees the records and the cache.
    ~PvFTData();

    FT_Library library = nullptr;
    FT_Face face = nullptr;
    FT_Open_Args openArgs{};
    /// The stream record of openArgs, owned.
    FT_StreamRec *stream = nullptr;
    /// The library's memory record, from _pvMalloc; released after the library.
    FT_Memory memory = nullptr;
    std::map<wchar_t, std::shared_ptr<PvTtfInfo>> glyphs;
    /// From calloc on the first getLogFontW.
    tagLOGFONTW *logFont = nullptr;
};
