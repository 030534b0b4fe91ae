// The TrueType font over FreeType: opening the face, metrics, names and glyph outlines.

#include "KtTrueTypeFontFT.h"

#include "KtGePoint2d.h"
#include "PvCharMapper.h"
#include "PvCharOp.h"
#include "PvCrtShims.h"
#include "PvFTData.h"
#include "PvFileSystem.h"
#include "PvStreamBuf.h"
#include "PvWin32Types.h"

#include FT_MODULE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// FreeType's memory on the base layer's heap.
void *ftAlloc(FT_Memory, long size)
{
    return size > 0 ? _pvMalloc(static_cast<size_t>(size)) : nullptr;
}

void ftFree(FT_Memory, void *block)
{
    _pvFree(block);
}

void *ftRealloc(FT_Memory, long, long newSize, void *block)
{
    return newSize > 0 ? _pvRealloc(block, static_cast<size_t>(newSize)) : block;
}

/// Reads the font's stream for FreeType. A count of 0 is a seek, answering non-zero for a
/// position past the end; a read is cut at the end of the stream. Nothing may throw through
/// FreeType, so a failing stream reads nothing.
unsigned long ftStreamIO(FT_Stream stream, unsigned long offset, unsigned char *buffer,
                         unsigned long count)
{
    auto *source = static_cast<PvStreamBuf *>(stream->descriptor.pointer);
    if (count == 0)
        return offset > stream->size ? 1 : 0;
    if (!source || !buffer || offset >= stream->size)
        return 0;
    // getBytes takes a 32-bit count, hence the third bound. With size 100, offset 90 and count 20,
    // the result is 10 bytes.
    const unsigned long n = std::min<unsigned long>(
            {count, stream->size - offset, static_cast<unsigned long>(UINT32_MAX)});
    try {
        (void)source->seek(offset, PvIO::eSeekBegin);
        source->getBytes(buffer, static_cast<std::uint32_t>(n));
    } catch (...) {
        return 0;
    }
    return n;
}

/// The stream belongs to the font, which deletes it.
void ftStreamClose(FT_Stream) {}

/// Character sets whose code page the font takes from its raw flags.
struct PvTtfCharsetCodePage
{
    int charSet;
    int codePage;
};

constexpr PvTtfCharsetCodePage kTtfCharsetCodePages[] = {
        {128, 38}, // ANSI_932
        {129, 40}, // ANSI_949
        {130, 42}, // ANSI_1361
        {134, 39}, // ANSI_936
        {136, 41}, // ANSI_950
};

/// One emitted vertex in glyph units.
void ttfEmit(PvTtfInfo &glyph, double x, double y)
{
    // FreeType coordinates are in 1/64 units, so 640 becomes 10, and the shift of 10 in x makes it
    // 20. createPpgForGlyph shifts the box by the same amount, and the two must stay equal.
    glyph.addToCurrentContour(KtGePoint3d(x / 64.0 + 10.0, y / 64.0, 0.0));
}

/// A Bezier piece sampled at t = 0, 0.25, 0.5, 0.75 and 1; its start (t = 0) is the vertex
/// emitted last, so only the four others are emitted.
void ttfQuadratic(PvTtfInfo &glyph, const DPOINT &p0, const DPOINT &p1, const DPOINT &p2)
{
    // Coordinates 0, 64, 0 give the samples 24, 32, 24, 0. At i = 4 the weight s is 0, so the last
    // sample is exactly p2 and the next piece joins without a gap.
    for (int i = 1; i <= 4; ++i) {
        const double t = i * 0.25, s = 1.0 - t;
        ttfEmit(glyph, s * s * p0.x + 2 * s * t * p1.x + t * t * p2.x,
                s * s * p0.y + 2 * s * t * p1.y + t * t * p2.y);
    }
}

void ttfCubic(PvTtfInfo &glyph, const DPOINT &p0, const DPOINT &p1, const DPOINT &p2,
              const DPOINT &p3)
{
    for (int i = 1; i <= 4; ++i) {
        const double t = i * 0.25, s = 1.0 - t;
        const double a = s * s * s, b = 3 * s * s * t, c = 3 * s * t * t, d = t * t * t;
        ttfEmit(glyph, a * p0.x + b * p1.x + c * p2.x + d * p3.x,
                a * p0.y + b * p1.y + c * p2.y + d * p3.y);
    }
}

DPOINT ttfMiddle(const DPOINT &a, const DPOINT &b)
{
    return {(a.x + b.x) * 0.5, (a.y + b.y) * 0.5, FT_CURVE_TAG_ON};
}

} // namespace

// Turns one FreeType contour into a closed polyline. The points are copied so that the list can be
// rotated, completed and closed before the walk. Fewer than three points enclose nothing and are
// dropped.
void pvTtfAddContour(PvTtfInfo &glyph, const FT_Vector *points, const unsigned char *tags,
                     int count)
{
    if (count < 3 || !points || !tags)
        return;
    std::vector<DPOINT> copy(static_cast<size_t>(count));
    int start = -1;
    for (int i = 0; i < count; ++i) {
        int tag = FT_CURVE_TAG(tags[i]);
        if (tag != FT_CURVE_TAG_CONIC && tag != FT_CURVE_TAG_CUBIC)
            tag = FT_CURVE_TAG_ON;
        copy[i] = {static_cast<double>(points[i].x), static_cast<double>(points[i].y), tag};
        if (start < 0 && tag == FT_CURVE_TAG_ON)
            start = i;
    }
    // The walk needs an on-curve point to start from, and rotating keeps the cyclic order: conic,
    // on, on becomes on, on, conic.
    if (start > 0)
        std::rotate(copy.begin(), copy.begin() + start, copy.end());
    if (start < 0) {
        if (copy.front().tag == FT_CURVE_TAG_CONIC && copy.back().tag == FT_CURVE_TAG_CONIC) {
            // A loop of quadratic control points only starts at the implied point before the
            // first of them.
            copy.insert(copy.begin(), ttfMiddle(copy.back(), copy.front()));
        } else {
            for (DPOINT &p : copy)
                p.tag = FT_CURVE_TAG_ON;
        }
    }
    // A trailing control point needs the start point after it to end its curve. Each branch above
    // leaves the front point on-curve, so from here on the list also ends on-curve.
    if (copy.front().x != copy.back().x || copy.front().y != copy.back().y
        || copy.back().tag != FT_CURVE_TAG_ON) {
        DPOINT closing = copy.front();
        copy.push_back(closing);
    }

    glyph.startContour();
    const int n = static_cast<int>(copy.size());
    DPOINT current = copy[0];
    ttfEmit(glyph, current.x, current.y);
    for (int j = 1; j < n;) {
        const DPOINT &p = copy[j];
        if (p.tag == FT_CURVE_TAG_CONIC && j + 1 < n && copy[j + 1].tag != FT_CURVE_TAG_CUBIC) {
            // Two conic points in a row imply an on-curve point midway. The step is then 1, so the
            // second becomes the control point of the next piece. The list on, conic, conic, on
            // gives two pieces and nine vertices, counting the start.
            const bool onNext = copy[j + 1].tag == FT_CURVE_TAG_ON;
            const DPOINT to = onNext ? copy[j + 1] : ttfMiddle(p, copy[j + 1]);
            ttfQuadratic(glyph, current, p, to);
            current = to;
            j += onNext ? 2 : 1;
            continue;
        }
        // A cubic piece needs two control points and an on-curve end; a sequence that fits neither
        // pattern falls through to a straight edge.
        if (p.tag == FT_CURVE_TAG_CUBIC && j + 2 < n && copy[j + 1].tag == FT_CURVE_TAG_CUBIC
            && copy[j + 2].tag == FT_CURVE_TAG_ON) {
            ttfCubic(glyph, current, p, copy[j + 1], copy[j + 2]);
            current = copy[j + 2];
            j += 3;
            continue;
        }
        ttfEmit(glyph, p.x, p.y);
        current = p;
        ++j;
    }
}

// The order matters: the face needs the library, and both need the stream and memory records until
// they are done. logFont came from calloc, so it is released with free.
PvFTData::~PvFTData()
{
    if (face)
        FT_Done_Face(face);
    // FT_Done_Library leaves the memory record to its owner, which frees it with the allocator
    // that made it.
    if (library)
        FT_Done_Library(library);
    delete stream;
    glyphs.clear();
    std::free(logFont);
    _pvFree(memory);
}

KtTrueTypeFontFT::KtTrueTypeFontFT() = default;

KtTrueTypeFontFT::~KtTrueTypeFontFT() = default;

// Takes ownership of a non-null stream, even when a later step fails. The half-built FreeType
// state stays in data, so an early return frees it and leaves m_pFaceData null. A null stream
// returns first, with the present face unchanged.
Tavo::ErrorStatus KtTrueTypeFontFT::initialize(PvStreamBuf *stream)
{
    if (!stream)
        return Tavo::eFilerError;
    m_flags = KtFont::kTrueType;
    // The old face goes before the old stream it reads from; passing the current stream again
    // keeps that stream alive.
    delete m_pFaceData;
    m_pFaceData = nullptr;
    if (m_pStream != stream)
        delete m_pStream;
    m_pStream = stream;

    auto data = std::make_unique<PvFTData>();
    data->stream = new FT_StreamRec{};
    FT_StreamRec &record = *data->stream;
    record.size = static_cast<unsigned long>(stream->length());
    record.pos = 0;
    record.read = ftStreamIO;
    record.close = ftStreamClose;
    record.descriptor.pointer = stream;
    try {
        (void)stream->seek(0, PvIO::eSeekBegin);
    } catch (...) {
        return Tavo::eFilerError;
    }

    data->memory = static_cast<FT_Memory>(_pvMalloc(sizeof(FT_MemoryRec_)));
    if (!data->memory)
        return Tavo::eFilerError;
    data->memory->user = nullptr;
    data->memory->alloc = ftAlloc;
    data->memory->free = ftFree;
    data->memory->realloc = ftRealloc;
    record.memory = data->memory;

    data->openArgs.flags = FT_OPEN_STREAM;
    data->openArgs.stream = data->stream;
    if (FT_New_Library(data->memory, &data->library) != 0)
        return Tavo::eFilerError;
    // FT_New_Library starts without modules, and with no font driver added FT_Open_Face could not
    // recognise any format.
    FT_Add_Default_Modules(data->library);
    if (FT_Open_Face(data->library, &data->openArgs, 0, &data->face) != 0)
        return Tavo::eFilerError;
    if (FT_Set_Char_Size(data->face, 0, 89600, 72, 72) != 0)
        return Tavo::eFilerError;
    (void)FT_Select_Charmap(data->face, FT_ENCODING_UNICODE);
    // Sets the em to 1024 pixels; the outlines, advances and metrics read afterwards are on this
    // scale.
    if (FT_Set_Pixel_Sizes(data->face, 0, 1024) != 0)
        return Tavo::eFilerError;

    // Stored before initAbove, which loads glyphs through m_pFaceData and would otherwise settle
    // for its defaults.
    m_pFaceData = data.release();
    initAbove();
    m_internalLeading = 0.0;
    const FT_Size_Metrics &metrics = m_pFaceData->face->size->metrics;
    // Size metrics are in 1/64 pixel: an ascender of 61440 becomes 960. The descender is normally
    // negative, which puts m_below under the baseline.
    m_height = metrics.height / 64.0;
    m_below = metrics.descender / 64.0;
    m_ascender = metrics.ascender / 64.0;
    return Tavo::eOk;
}

// Opens the file and hands it to the stream overload; a failed open arrives there as null and
// comes back as eFilerError. A char set of 0 leaves m_codePage as it was.
Tavo::ErrorStatus KtTrueTypeFontFT::initialize(const KtString &fileName,
                                               const PvTtfDescriptor &descriptor)
{
    m_flags = KtFont::kTrueType;
    const int charSet = descriptor.charSet();
    if (charSet != 0)
        m_codePage = PvCharMapper::getCodepageByCharset(charSet);
    if (fileName.isEmpty())
        return Tavo::eInvalidInput;
    PvStreamBuf *stream = nullptr;
    try {
        stream = PvFileSystem::createFileBuf(fileName.kwszPtr(), PvIO::eRead, PvIO::eShareReadWrite,
                                             PvIO::eOpenExisting);
    } catch (...) {
        stream = nullptr;
    }
    const Tavo::ErrorStatus es = initialize(stream);
    if (es != Tavo::eOk)
        return es;
    const FT_Long style = m_pFaceData->face->style_flags;
    // A style is imitated when the descriptor asks for it and the face lacks it; a face that is
    // already italic must not be sheared again.
    m_syntheticItalic = descriptor.isItalic() && !(style & FT_STYLE_FLAG_ITALIC);
    m_syntheticBold = descriptor.isBold() && !(style & FT_STYLE_FLAG_BOLD);
    return Tavo::eOk;
}

// Hands out a record owned by the face data: the caller must not free it, and it goes away when
// the face is replaced. It is allocated on first use and refilled on each call.
void KtTrueTypeFontFT::getLogFontW(tagLOGFONTW **logFont)
{
    if (!logFont)
        return;
    *logFont = nullptr;
    if (!m_pFaceData)
        return;
    if (!m_pFaceData->logFont) {
        m_pFaceData->logFont = static_cast<tagLOGFONTW *>(std::calloc(1, sizeof(tagLOGFONTW)));
        if (!m_pFaceData->logFont)
            return;
    }
    tagLOGFONTW &font = *m_pFaceData->logFont;
    font.lfHeight = m_pFaceData->face->height;
    constexpr int kNameLength = 31;
    const char *family = m_pFaceData->face->family_name;
    std::fill(std::begin(font.lfFaceName), std::end(font.lfFaceName), WCHAR(0));
    if (family
        && PvCharOp::pvMultiByteToWideChar(GetACP(), 0, family, kNameLength, font.lfFaceName,
                                           kNameLength + 1)
                   < 0) {
        // Not valid in the code page: each byte stands for itself.
        for (int i = 0; i < kNameLength && family[i]; ++i)
            font.lfFaceName[i] = static_cast<unsigned char>(family[i]);
    }
    font.lfFaceName[kNameLength] = 0;
    *logFont = &font;
}

bool KtTrueTypeFontFT::hasCharacter(wchar_t ch)
{
    return findGlyph(ch) != nullptr;
}

std::uint32_t KtTrueTypeFontFT::getFontData(std::uint32_t, std::uint32_t, void *,
                                            std::uint32_t) const
{
    return 0xFFFFFFFFu;
}

void KtTrueTypeFontFT::getGlyhpIndexes(const PvVector<wchar_t> &chars, PvVector<wchar_t> &glyphs)
{
    glyphs = chars;
}

void KtTrueTypeFontFT::descriptor(PvTtfDescriptor &descriptor)
{
    if (!m_pFaceData)
        return;
    const FT_Face face = m_pFaceData->face;
    descriptor.setTypeface(KtString(face->family_name ? face->family_name : ""));
    descriptor.setBold((face->style_flags & FT_STYLE_FLAG_BOLD) != 0);
    descriptor.setItalic((face->style_flags & FT_STYLE_FLAG_ITALIC) != 0);
}

// The char set sits in bits 8 to 15: flags of 0x8000 give 128 and so code page 38. A char set
// outside the table leaves m_codePage and m_codePageKnown as they were.
void KtTrueTypeFontFT::setRawTTFlags(unsigned flags)
{
    m_rawTTFlags = flags;
    const int charSet = static_cast<int>((flags >> 8) & 0xFFu);
    for (const PvTtfCharsetCodePage &entry : kTtfCharsetCodePages) {
        if (entry.charSet == charSet) {
            m_codePage = entry.codePage;
            m_codePageKnown = true;
            return;
        }
    }
}

int KtTrueTypeFontFT::getAvailableChars(PvVector<wchar_t> &chars)
{
    chars.setLogicalLength(0);
    if (!m_pFaceData)
        return 0;
    const FT_Face face = m_pFaceData->face;
    for (int i = 0; i < face->num_charmaps; ++i) {
        if (face->charmaps[i]->encoding == FT_ENCODING_UNICODE) {
            (void)FT_Set_Charmap(face, face->charmaps[i]);
            break;
        }
    }
    // code is wider than 16 bits, so it can pass 0xFFFF and end the loop. Index 0 means the face
    // has no glyph for the code.
    for (FT_ULong code = 0; code <= 0xFFFF; ++code) {
        if (FT_Get_Char_Index(face, code) != 0)
            chars.push_back(static_cast<wchar_t>(code));
    }
    return chars.length();
}

bool KtTrueTypeFontFT::createPpgForGlyph(PvFTData &data, PvTtfInfo &glyph, wchar_t ch)
{
    const KtGePoint3d origin(0, 0, 0);
    glyph.box.set(origin, origin);
    const FT_Face face = data.face;
    if (!face)
        return false;
    for (int i = 0; i < face->num_charmaps; ++i) {
        if (face->charmaps[i]->encoding == FT_ENCODING_UNICODE) {
            (void)FT_Set_Charmap(face, face->charmaps[i]);
            break;
        }
    }
    const FT_ULong code = static_cast<FT_ULong>(ch) & 0xFFFFu;
    FT_UInt index = FT_Get_Char_Index(face, code);
    // Tab and no-break space borrow the space glyph when the face has none for them. Other
    // unmapped codes keep index 0, the face's missing-glyph shape, and so can still succeed.
    if (index == 0 && (code == 9 || code == 160))
        index = FT_Get_Char_Index(face, 32);
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP) != 0)
        return false;
    const FT_GlyphSlot slot = face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE)
        return false;
    // An integer division that drops the fraction: 703 / 64 gives 10.
    glyph.advance = static_cast<double>(slot->advance.x / 64);
    glyph.verticalAdvance = 0.0;
    const FT_Outline &outline = slot->outline;
    // A blank such as the space keeps the zero box set at the top but has a real advance, and it
    // counts as success so that it gets cached.
    if (outline.n_contours <= 0) {
        glyph.hasContours = false;
        return true;
    }
    glyph.points.reserve(static_cast<size_t>(std::max<int>(outline.n_points, 0)) + 30);
    int first = 0;
    for (int c = 0; c < outline.n_contours; ++c) {
        const int last = outline.contours[c];
        // FreeType checks its outlines; a damaged one still ends the walk here.
        if (last < first || last >= outline.n_points)
            break;
        pvTtfAddContour(glyph, outline.points + first,
                        reinterpret_cast<const unsigned char *>(outline.tags) + first,
                        last - first + 1);
        first = last + 1;
    }
    const FT_Glyph_Metrics &m = slot->metrics;
    // horiBearingY is the top edge, so the bottom is that minus the height. With bearings 128 and
    // 704, width 640 and height 768, the box runs from (12, -1) to (22, 11).
    glyph.box.set(KtGePoint3d(m.horiBearingX / 64.0 + 10.0, (m.horiBearingY - m.height) / 64.0, 0),
                  KtGePoint3d((m.horiBearingX + m.width) / 64.0 + 10.0, m.horiBearingY / 64.0, 0));
    return true;
}

// Builds and caches the glyph; nothing is drawn here. A failed glyph is not stored, so the next
// request tries again. A success replaces any entry already held for ch.
Tavo::ErrorStatus KtTrueTypeFontFT::createOutlineAndDraw(wchar_t ch, KtGeBoundBlock3d &box,
                                                         KtGePoint2d &advance)
{
    if (!m_pFaceData)
        return Tavo::eKeyNotFound;
    auto glyph = std::make_shared<PvTtfInfo>();
    if (!createPpgForGlyph(*m_pFaceData, *glyph, ch))
        return Tavo::eKeyNotFound;
    box = glyph->box;
    advance.set(glyph->advance, glyph->verticalAdvance);
    m_pFaceData->glyphs[ch] = std::move(glyph);
    return Tavo::eOk;
}

// Returns null when no face is open or the glyph cannot be loaded. The result shares ownership
// with the cache, so it stays valid if the cache is dropped while the caller holds it.
std::shared_ptr<PvTtfInfo> KtTrueTypeFontFT::glyphOrBuild(wchar_t ch)
{
    if (std::shared_ptr<PvTtfInfo> glyph = findGlyph(ch))
        return glyph;
    KtGeBoundBlock3d box;
    KtGePoint2d advance;
    if (createOutlineAndDraw(ch, box, advance) != Tavo::eOk)
        return nullptr;
    return findGlyph(ch);
}
