#pragma once

// The font interface every text-drawing path works with: SHX fonts and TrueType fonts.

#include "KtString.h"
#include "PvDatabaseExport.h"
#include "PvVector.h"
#include "TavoErrorStatus.h"

#include <cstdint>

class KtGeExtents3d;
class KtGeMatrix3d;
class KtGePoint2d;
class KtGePoint3d;
class KtGeVector3d;
class KtGiGeometry;
class PvGiWorldDrawImpl;
class PvStreamBuf;
struct tagLOGFONTW;

/// The TrueType font descriptor: flag word (bits 0-7 pitch and family, 8-15 character set,
/// bit 24 italic, bit 25 bold, the rest carried), the font file name and the typeface name.
/// The default descriptor has character set 1 and empty names.
class PVDATABASE_EXPORT PvTtfDescriptor
{
public:
    enum : std::uint32_t {
        kPitchAndFamilyMask = 0x000000FFu,
        kCharSetMask = 0x0000FF00u,
        kItalic = 1u << 24,
        kBold = 1u << 25,
        kDefaultFlags = 0x00000100u
    };

    PvTtfDescriptor() = default;

    PvTtfDescriptor(std::uint32_t flags, const KtString &fileName, const KtString &typeface)
        : m_flags(flags), m_fileName(fileName), m_typeface(typeface)
    {}

    std::uint32_t flags() const { return m_flags; }

    void setFlags(std::uint32_t flags) { m_flags = flags; }

    const KtString &fileName() const { return m_fileName; }

    void setFileName(const KtString &name) { m_fileName = name; }

    const KtString &typeface() const { return m_typeface; }

    void setTypeface(const KtString &name) { m_typeface = name; }

    int charSet() const { return static_cast<int>((m_flags & kCharSetMask) >> 8); }

    void setCharSet(int charSet)
    {
        m_flags = (m_flags & ~kCharSetMask) | ((static_cast<std::uint32_t>(charSet) & 0xFFu) << 8);
    }

    int pitchAndFamily() const { return static_cast<int>(m_flags & kPitchAndFamilyMask); }

    void setPitchAndFamily(int value)
    {
        m_flags = (m_flags & ~kPitchAndFamilyMask) | (static_cast<std::uint32_t>(value) & 0xFFu);
    }

    bool isBold() const { return (m_flags & kBold) != 0; }

    void setBold(bool on) { m_flags = on ? (m_flags | kBold) : (m_flags & ~kBold); }

    bool isItalic() const { return (m_flags & kItalic) != 0; }

    void setItalic(bool on) { m_flags = on ? (m_flags | kItalic) : (m_flags & ~kItalic); }

private:
    std::uint32_t m_flags = kDefaultFlags;
    KtString m_fileName;
    KtString m_typeface;
};

/// What every character-drawing call is handed: the flags below, the factor applied to the
/// horizontal advance and a segment hint that SHX fonts carry along unread.
struct PVDATABASE_EXPORT PvTextProperties
{
    enum : std::uint16_t {
        kTextVertical = 0x0002,
        kTextUnderline = 0x0004,
        kTextOverline = 0x0008,
        kTextFinish = 0x0010,
        kTextExtentsOnly = 0x0040,
        kTextStrikethrough = 0x0200,
        kTextObliqued = 0x0400
    };

    std::uint16_t flags = 0;
    double trackingFactor = 1.0;
    std::int16_t segmentHint = 50;
};

/// A loaded font, shared by reference count. The font table creates fonts and releases them
/// (destroyed when the count is 1, else decremented); styles hold plain pointers.
class PVDATABASE_EXPORT KtFont
{
public:
    /// Font-kind bits.
    enum : std::uint32_t {
        kBigFont = 0x001,
        kUnifont = 0x002,
        kShx10 = 0x004,
        kShx11 = 0x008,
        kDosSymbols = 0x010,
        kTrueType = 0x020,
        kToleranceFont = 0x040,
        kShapeFile = 0x100
    };

    KtFont() = default;
    KtFont(const KtFont &) = delete;
    KtFont &operator=(const KtFont &) = delete;

    virtual ~KtFont();
    virtual Tavo::ErrorStatus initialize(PvStreamBuf *stream) = 0;
    /// height * -0.2.
    virtual double getUnderlinePos(double height) const;
    /// height * 1.2.
    virtual double getOverlinePos(double height) const;
    /// height * 0.5.
    virtual double getStrikelinePos(double height) const;
    /// true.
    virtual bool isShxFont();
    /// false.
    virtual bool isSupportReorder();
    /// Does nothing.
    virtual void getLogFontW(tagLOGFONTW **logFont);
    virtual double getAbove() = 0;
    virtual double getBelow() = 0;
    virtual double getHeight() = 0;
    /// The width of a typical character, for callers that hold the font as const; the default
    /// answers the non-const getAverageWidth.
    virtual double getAverageWidth() const;
    virtual bool hasCharacter(wchar_t ch) = 0;
    /// Draws ch into geometry in font units; advance receives the pen movement.
    virtual Tavo::ErrorStatus drawCharacter(wchar_t ch, KtGePoint2d &advance,
                                            KtGiGeometry *geometry, KtGeVector3d *normal,
                                            PvTextProperties &properties, int reserved) = 0;
    /// Measures ch: its box, transformed by the geometry's model-to-world transform times
    /// matrix, is added to extents. mode 7 lets a cached measurement serve.
    virtual Tavo::ErrorStatus drawCharacter(wchar_t ch, KtGePoint2d &advance,
                                            KtGiGeometry *geometry, KtGeExtents3d &extents,
                                            KtGeMatrix3d *matrix, PvTextProperties &properties,
                                            int mode) = 0;
    /// 0xFFFFFFFF: no data.
    virtual std::uint32_t getFontData(std::uint32_t table, std::uint32_t offset, void *buffer,
                                      std::uint32_t size) const;
    /// Does nothing.
    virtual void getGlyhpIndexes(const PvVector<wchar_t> &chars, PvVector<wchar_t> &glyphs);
    /// false.
    virtual bool supportsVerticalMode();
    /// eNotImplementedYet.
    virtual Tavo::ErrorStatus initialize(const KtString &fileName,
                                         const PvTtfDescriptor &descriptor);
    /// Does nothing.
    virtual void descriptor(PvTtfDescriptor &descriptor);
    /// Does nothing.
    virtual void setRawTTFlags(unsigned flags);
    /// false.
    virtual bool isVerticalFont();
    /// false.
    virtual bool isValidLeadByte(unsigned short value);
    /// 0.
    virtual int getCodepage();
    /// Draws ch through the graphics module's world draw (drawn only when draw is true);
    /// renderMode is the view's render mode. The default draws nothing, leaves the advance and
    /// answers eNotImplementedYet.
    virtual Tavo::ErrorStatus drawCharacter(wchar_t ch, KtGePoint2d &advance,
                                            PvGiWorldDrawImpl *worldDraw, KtGeVector3d *direction,
                                            PvTextProperties &properties, int renderMode,
                                            bool draw);
    /// 0.
    virtual double getInternalLeading();
    /// Fills chars with the codes the font can draw, ascending, and answers their number; the
    /// default clears chars and answers 0.
    virtual int getAvailableChars(PvVector<wchar_t> &chars);
    /// The width of a typical character (lower-case x for TrueType fonts).
    virtual double getAverageWidth() = 0;
    /// The advance of a measured or drawn character and the ends of its under and over lines
    /// (two points each when not null). The default writes nothing and answers 0.
    virtual double getScore(wchar_t ch, KtGePoint2d &advance, KtGePoint3d *overLine,
                            KtGePoint3d *underLine, PvTextProperties &properties);

    std::uint32_t flags() const { return m_flags; }

    void setFlags(std::uint32_t flags) { m_flags = flags; }

    int refCount() const { return m_refCount; }

    void addRef() { ++m_refCount; }

    /// Destroys the font when its count is 1, else decrements the count.
    static void release(KtFont *font);

protected:
    std::uint32_t m_flags = 0;
    int m_refCount = 1;
};
