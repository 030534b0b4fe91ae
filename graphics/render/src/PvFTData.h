// The open FreeType face of one TrueType font, with the font's glyph cache.
#pragma once

#include "KtTrueTypeFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <map>
#include <memory>

struct tagLOGFONTW;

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
