// TrueType fonts: glyph outlines flattened into closed contours, with their boxes and advances,
// and the drawing of characters through a geometry, the world draw or into extents.
#pragma once

#include "KtFont.h"
#include "KtGeBoundBlock3d.h"
#include "KtGePoint3d.h"
#include "KtShxFont.h"
#include "PvGraphicsExport.h"
#include "PvHeap.h"
#include "PvVector.h"

#include <cstdint>
#include <memory>

class KtGeExtents3d;
class KtGeMatrix3d;
class KtGePoint2d;
class KtGiGeometry;
class PvGiWorldDrawImpl;
class PvStreamBuf;
struct PvFTData;

/// The working point of outline flattening: FreeType's 26.6 coordinates and the point's curve
/// tag (FT_CURVE_TAG_ON, FT_CURVE_TAG_CONIC or FT_CURVE_TAG_CUBIC).
struct DPOINT
{
    double x = 0.0;
    double y = 0.0;
    std::int32_t tag = 0;
};

/// One cached glyph in units of 1/1024 em, x shifted right by 10 units. The contours are closed
/// polygons (each ends on its first point). The face list and shell vertex count are filled the
/// first time the glyph is drawn as a shell.
struct PvTtfInfo : public KtGiPolyPolygon3d
{
    /// Shell face-list form: per outer boundary its count and point indices, then per hole of
    /// it the negated count and the hole's indices.
    PvVector<int> faceList;
    int shellVertexCount = 0;
    KtGeBoundBlock3d box;
    double advance = 0.0;
    double verticalAdvance = 0.0;
    /// False for a glyph without contours (a space).
    bool hasContours = true;
};

/// One contour while a glyph's face list is built.
struct PvContourData
{
    double area = 0.0;
    bool isHole = true;
    const KtGePoint3d *firstPoint = nullptr;
    int count = 0;
    /// Index of the first point in the glyph's point array.
    int firstIndex = 0;
    /// Index of the containing contour among the sorted records, -1 for none.
    int parent = -1;
};

/// The TrueType font of the graphics module: metrics, the glyph cache and the drawing of cached
/// glyphs. The FreeType face behind it belongs to KtTrueTypeFontFT. Glyphs are shared with the
/// display records they are handed to, so they outlive the font when a record keeps one.
class PVGRAPHICS_EXPORT KtTrueTypeFont : public KtFont
{
public:
    /// Shear of synthetic italic: tan 20 degrees.
    static constexpr double kItalicShear = 0.36397023426620234;

    KtTrueTypeFont();
    ~KtTrueTypeFont() override;

    /// Null: only KtTrueTypeFontFT makes fonts.
    static KtTrueTypeFont *createFont();

    /// h * below / above (above 0 counts as 1).
    double getUnderlinePos(double height) const override;
    /// h * ascender / above (above 0 counts as 1).
    double getOverlinePos(double height) const override;

    /// The cached glyph of ch; null when it was never built or cannot be.
    std::shared_ptr<PvTtfInfo> findGlyph(wchar_t ch) const;
    /// The box and advance (x; y the vertical advance) of ch, building the glyph first when it
    /// is not cached: eOk, eKeyNotFound when it cannot be built.
    Tavo::ErrorStatus getBBox(wchar_t ch, KtGeBoundBlock3d &box, KtGePoint2d &advance);
    /// Builds and caches the glyph of ch without drawing it; box and advance receive its box
    /// and advance. eKeyNotFound when it cannot be built (nothing is cached); eOk otherwise.
    virtual Tavo::ErrorStatus createOutlineAndDraw(wchar_t ch, KtGeBoundBlock3d &box,
                                                   KtGePoint2d &advance) = 0;

    /// Fills the glyph's face list and shell vertex count when it has contours and no face list
    /// yet. The points are left as they are.
    static void processContour(PvTtfInfo &glyph);
    /// Draws the glyph as a filled shell (outlined too with synthetic bold) through geometry,
    /// sheared by a pushed model transform with synthetic italic.
    void outCharacter(PvTtfInfo &glyph, KtGiGeometry *geometry, int renderMode);
    /// Render modes 3 to 7 draw the glyph as a shell through the world draw; other modes hand
    /// it to the world draw's fill path, which keeps it. Synthetic italic is a pushed model
    /// transform on either road.
    void outCharacter(const std::shared_ptr<PvTtfInfo> &glyph, PvGiWorldDrawImpl *worldDraw,
                      int renderMode);

    bool isSyntheticItalic() const { return m_syntheticItalic; }

    bool isSyntheticBold() const { return m_syntheticBold; }

    bool isCodePageKnown() const { return m_codePageKnown; }

    std::uint32_t rawTTFlags() const { return m_rawTTFlags; }

protected:
    /// The shear of synthetic italic: x grows by kItalicShear * y.
    static KtGeMatrix3d italicShear();
    /// Measures above and the average width from the glyphs of A and x.
    void initAbove();

    PvLocker m_lock;
    PvFTData *m_pFaceData = nullptr;
    double m_above = 1000.0;
    double m_below = 0.0;
    double m_averageWidth = 0.0;
    double m_ascender = 0.0;
    bool m_codePageKnown = false;
    bool m_syntheticItalic = false;
    bool m_syntheticBold = false;
    double m_height = 0.0;
    double m_internalLeading = 0.0;
    KtGeBoundBlock3d m_scratchBox;
    PvStreamBuf *m_pStream = nullptr;
    std::uint32_t m_rawTTFlags = 0;
    std::int32_t m_codePage = 0;
};
