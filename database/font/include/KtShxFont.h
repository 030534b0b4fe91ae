#pragma once

// SHX shape fonts, unifonts and big fonts.

#include "KtFont.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGeVector2d.h"
#include "PvBinaryData.h"
#include "PvHeap.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

/// Polylines as one point list and the point count of each contour, in order.
struct KtGiPolyPolygon3d
{
    std::vector<KtGePoint3d> points;
    std::vector<int> counts;

    /// Starts a new, empty contour.
    void startContour() { counts.push_back(0); }

    /// Appends point to the last contour, starting one when there is none.
    void addToCurrentContour(const KtGePoint3d &point)
    {
        if (counts.empty())
            counts.push_back(0);
        points.push_back(point);
        ++counts.back();
    }
};

/// A circular arc of a shape: start vector = (cos a, sin a) * radius; sweep counter-clockwise.
struct FontArc
{
    KtGePoint2d center;
    KtGeVector2d startVector;
    double sweep = 0.0;
    double radius = 0.0;
};

struct FontCircle
{
    KtGePoint2d center;
    double radius = 0.0;
};

/// The result of running one shape: advance, box and geometry in shape units.
struct _TypeShapeInfo
{
    bool computed = false;
    KtGePoint2d advance;
    KtGePoint2d boxMin;
    KtGePoint2d boxMax;
    KtGiPolyPolygon3d contours;
    std::vector<FontArc> arcs;
    std::vector<FontCircle> circles;
};

/// The five cached results of a shape, shared by the entries of one index build until one is
/// written.
using PvShapeInfoSlots = std::array<_TypeShapeInfo, 5>;

/// A shape index entry: where the definition (its name) begins in the shape data, and the
/// shared cache slots.
struct _PvShapeInfo
{
    std::int32_t offset = 0;
    std::shared_ptr<PvShapeInfoSlots> cache;
};

/// An SHX shape file, text font or unifont.
class PVDATABASE_EXPORT KtShxFont : public KtFont
{
public:
    using ShapeIndex = std::map<std::uint16_t, _PvShapeInfo>;

    KtShxFont();
    ~KtShxFont() override;

    /// The font-kind bits of the signature; the stream is left right after it. 0: no SHX file.
    static std::uint32_t readFontFlags(PvStreamBuf *stream);
    /// A font of the stream's kind, or null; takes the stream and destroys it.
    static KtShxFont *createFont(PvStreamBuf *stream);

    Tavo::ErrorStatus initialize(PvStreamBuf *stream) override;
    using KtFont::initialize;
    /// Reads count built-in index entries (code u16, offset i32) and dataLength shape bytes.
    Tavo::ErrorStatus loadFromInitFile(PvStreamBuf *stream, int count, int dataLength, int above,
                                       int below, int modes, int fontFlags);

    bool hasCharacter(wchar_t ch) override;
    ShapeIndex::iterator find(unsigned short code);

    ShapeIndex::iterator indexEnd() { return m_index.end(); }

    /// The NUL-terminated name at the start of the shape's definition; null when absent.
    const char *shapeNameByIndex(unsigned short code) const;
    /// The first code (ascending) whose name equals name ignoring case; 0 when none.
    unsigned short shapeIndexByName(const wchar_t *name) const;

    double getAbove() override;
    double getBelow() override;
    double getHeight() override;
    double getAverageWidth() override;
    bool supportsVerticalMode() override;
    virtual bool isVertical();

    /// The cached or newly computed result of ch (or of "?") for these properties; null when
    /// neither is in the font, or for ch 0 (which resets the persistent scale).
    _TypeShapeInfo *getShapeInfo(wchar_t ch, const PvTextProperties &properties, bool reuse);
    Tavo::ErrorStatus drawCharacter(wchar_t ch, KtGePoint2d &advance, KtGiGeometry *geometry,
                                    KtGeVector3d *normal, PvTextProperties &properties,
                                    int reserved) override;
    Tavo::ErrorStatus drawCharacter(wchar_t ch, KtGePoint2d &advance, KtGiGeometry *geometry,
                                    KtGeExtents3d &extents, KtGeMatrix3d *matrix,
                                    PvTextProperties &properties, int mode) override;

    KtShxFont *regularFont() const { return m_regularFont; }

    void setRegularFont(KtShxFont *font) { m_regularFont = font; }

    PvBinaryData &shapeData() { return m_shapeData; }

    const ShapeIndex &shapeIndex() const { return m_index; }

    std::uint8_t bigFontHeight() const { return m_bigFontHeight; }

    std::uint8_t bigFontWidth() const { return m_bigFontWidth; }

    double persistentXScale() const { return m_xScale; }

    double persistentYScale() const { return m_yScale; }

    void setPersistentScale(double x, double y)
    {
        m_xScale = x;
        m_yScale = y;
    }

protected:
    /// Empties the index and forgets the entries of the low codes with it.
    void clearIndex()
    {
        m_index.clear();
        m_lowCodesKnown = false;
    }

    /// Notes the index entry of each code below 256, once an index is read whole.
    void noteLowCodes();

    KtShxFont *m_regularFont = nullptr;
    PvBinaryData m_shapeData;
    ShapeIndex m_index;
    double m_above = 0.0;
    double m_below = 0.0;
    double m_xScale = 1.0;
    double m_yScale = 1.0;
    PvLocker m_lock;
    std::uint8_t m_modes = 0;
    std::uint8_t m_bigFontHeight = 0;
    std::uint8_t m_bigFontWidth = 0;
    KtString m_name;
    std::int16_t m_firstCode = 0;
    std::int16_t m_lastCode = 0;

private:
    /// The entry of code: a text asks for each of its characters twice (whether the font has it,
    /// and its shape), and nearly all of them are below 256.
    ShapeIndex::iterator entryOf(std::uint16_t code)
    {
        return code < m_lowCodes.size() && m_lowCodesKnown ? m_lowCodes[code] : m_index.find(code);
    }

    /// The index entry (or the end) of each code below 256 while m_lowCodesKnown.
    std::array<ShapeIndex::iterator, 256> m_lowCodes{};
    bool m_lowCodesKnown = false;
};

/// A double-byte SHX big font with its lead-byte ranges.
class PVDATABASE_EXPORT KtShxBigFont : public KtShxFont
{
public:
    struct BigFontRange
    {
        std::uint16_t first = 0;
        std::uint16_t last = 0;
    };

    KtShxBigFont();
    ~KtShxBigFont() override;

    Tavo::ErrorStatus initialize(PvStreamBuf *stream) override;
    using KtShxFont::initialize;
    bool isValidLeadByte(unsigned short value) override;

    const std::vector<BigFontRange> &ranges() const { return m_ranges; }

    const KtString &fileName() const { return m_fileName; }

    void setFileName(const KtString &name) { m_fileName = name; }

private:
    std::uint16_t m_headerWord = 0;
    std::int16_t m_indexCount = 0;
    std::uint32_t m_indexPosition = 0;
    std::uint32_t m_dataPosition = 0;
    std::vector<BigFontRange> m_ranges;
    KtString m_fileName;
};
