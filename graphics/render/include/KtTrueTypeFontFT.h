// The TrueType font over a FreeType face.
#pragma once

#include "KtTrueTypeFont.h"

/// A TrueType (or other outline) font read with FreeType from a stream, sized at 1024 pixels
/// per em. Made uninitialised by the graphics module's CreateTrueTypeFont; the font engine
/// initialises it once and deletes it when that fails.
class PVGRAPHICS_EXPORT KtTrueTypeFontFT : public KtTrueTypeFont
{
public:
    KtTrueTypeFontFT();
    ~KtTrueTypeFontFT() override;

    /// Takes the stream (also on failure). eFilerError for a null stream or a face FreeType
    /// cannot open or size at 1024 pixels per em; eOk otherwise.
    Tavo::ErrorStatus initialize(PvStreamBuf *stream) override;

    bool isShxFont() override { return false; }

    bool isSupportReorder() override { return false; }

    /// Fills the font's own logical font (it keeps ownership): the face's design line height
    /// and its family name, cut to 31 characters. Null before the face is open.
    void getLogFontW(tagLOGFONTW **logFont) override;

    double getAbove() override { return m_above; }

    double getBelow() override { return m_below; }

    double getHeight() override { return m_height; }

    double getAverageWidth() const override { return m_averageWidth; }

    /// True once ch has been measured or drawn.
    bool hasCharacter(wchar_t ch) override;
    /// Draws ch through geometry (may be null: nothing is drawn) in glyph units; the advance
    /// becomes the glyph's plus the tracking term. Codes up to 31 draw nothing. eOk.
    Tavo::ErrorStatus drawCharacter(wchar_t ch, KtGePoint2d &advance, KtGiGeometry *geometry,
                                    KtGeVector3d *direction, PvTextProperties &properties,
                                    int renderMode) override;
    /// Adds the box of ch (and its score lines) under the geometry's model-to-world transform
    /// times matrix to extents. eKeyNotFound when the glyph cannot be built, else eOk.
    Tavo::ErrorStatus drawCharacter(wchar_t ch, KtGePoint2d &advance, KtGiGeometry *geometry,
                                    KtGeExtents3d &extents, KtGeMatrix3d *matrix,
                                    PvTextProperties &properties, int renderMode) override;
    /// 0xFFFFFFFF: no table is handed out.
    std::uint32_t getFontData(std::uint32_t table, std::uint32_t offset, void *buffer,
                              std::uint32_t size) const override;
    /// glyphs becomes a copy of chars: a code serves as its own glyph index.
    void getGlyhpIndexes(const PvVector<wchar_t> &chars, PvVector<wchar_t> &glyphs) override;
    /// eInvalidInput for an empty name, eFilerError when the file cannot be opened or read as
    /// a face. Italic or bold asked of a face without them become synthetic.
    Tavo::ErrorStatus initialize(const KtString &fileName,
                                 const PvTtfDescriptor &descriptor) override;
    using KtFont::initialize;
    /// The face's family name and its bold and italic bits.
    void descriptor(PvTtfDescriptor &descriptor) override;
    /// Keeps flags; an East Asian character set in bits 8 to 15 sets the code page.
    void setRawTTFlags(unsigned flags) override;

    int getCodepage() override { return m_codePage; }

    /// Draws ch through the world draw when it is given and draw is true. A glyph that cannot
    /// be built keeps the incoming advance plus the tracking term. eOk.
    Tavo::ErrorStatus drawCharacter(wchar_t ch, KtGePoint2d &advance, PvGiWorldDrawImpl *worldDraw,
                                    KtGeVector3d *direction, PvTextProperties &properties,
                                    int renderMode, bool draw) override;

    double getInternalLeading() override { return m_internalLeading; }

    /// Every code from 0 to 0xFFFF that the face maps to a glyph, ascending; their number.
    int getAvailableChars(PvVector<wchar_t> &chars) override;

    double getAverageWidth() override { return m_averageWidth; }

    /// 0 for a character not cached; otherwise its advance with the tracking term, written to
    /// advance, and the ends of the under and over lines.
    double getScore(wchar_t ch, KtGePoint2d &advance, KtGePoint3d *overLine, KtGePoint3d *underLine,
                    PvTextProperties &properties) override;

    Tavo::ErrorStatus createOutlineAndDraw(wchar_t ch, KtGeBoundBlock3d &box,
                                           KtGePoint2d &advance) override;
    /// Loads and flattens the outline of ch into glyph: false when the face has no outline
    /// for it.
    static bool createPpgForGlyph(PvFTData &data, PvTtfInfo &glyph, wchar_t ch);

private:
    /// The cached glyph of ch, built first when absent; null when it cannot be built.
    std::shared_ptr<PvTtfInfo> glyphOrBuild(wchar_t ch);
};
