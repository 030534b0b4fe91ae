#pragma once

// Not public: the data and the work of a text style.

#include "KtFont.h"
#include "KtGeVector2d.h"
#include "KtString.h"
#include "PvCodePage.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

#include <cstdint>

class KtDbDatabase;
class KtGeExtents3d;
class KtGePoint2d;
class KtGePoint3d;
class KtGiTextStyle;
class KtGiWorldDraw;

/// Owned by its KtGiTextStyle; the fonts are the font table's.
class PVDATABASE_EXPORT KtGiImpTextStyle
{
public:
    /// Flag bits.
    enum : std::uint16_t {
        kShape = 0x001,
        kUpsideDown = 0x002,
        kVertical = 0x004,
        kUnderlined = 0x008,
        kOverlined = 0x010,
        kShxFont = 0x020,
        kPreLoaded = 0x040,
        kBackward = 0x080,
        kShapeLoaded = 0x100,
        kStrikethrough = 0x200
    };

    /// drawText flags.
    enum : unsigned { kKeepDecoration = 0x4, kMeasure = 0x8 };

    /// With the font service's default font when withDefaultFont, else no font.
    KtGiImpTextStyle(KtGiTextStyle *owner, bool withDefaultFont);
    virtual ~KtGiImpTextStyle();
    KtGiImpTextStyle(const KtGiImpTextStyle &) = delete;
    KtGiImpTextStyle &operator=(const KtGiImpTextStyle &) = delete;
    /// Copies every field but the owner.
    void copyFrom(const KtGiImpTextStyle &other);

    virtual int loadStyleRec(KtDbDatabase *db);
    virtual void setTextSize(double size);
    virtual void setXScale(double xScale);
    virtual void setObliquingAngle(double angle);
    virtual void setTrackingPercent(double percent);
    virtual void setBackward(bool on);
    virtual void setUpsideDown(bool on);
    virtual void setVertical(bool on);
    virtual void setUnderlined(bool on);
    virtual void setOverlined(bool on);
    virtual void setStrikethrough(bool on);
    virtual void setFileName(const wchar_t *name);
    virtual void setBigFontFileName(const wchar_t *name);
    virtual double textSize() const;
    virtual double xScale() const;
    virtual double obliquingAngle() const;
    virtual double trackingPercent() const;
    virtual bool isBackward() const;
    virtual bool isUpsideDown() const;
    virtual bool isVertical() const;
    virtual bool isUnderlined() const;
    virtual bool isOverlined() const;
    virtual bool isStrikethrough() const;
    virtual const wchar_t *fileName() const;
    virtual const wchar_t *bigFontFileName() const;
    virtual KtGeVector2d extents(const wchar_t *text, bool penups, int length, bool raw,
                                 KtGiWorldDraw *draw) const;
    virtual const wchar_t *styleName() const;
    virtual Tavo::ErrorStatus setStyleName(const wchar_t *name);
    virtual Tavo::ErrorStatus setFont(const wchar_t *typeface, bool bold, bool italic, int charset,
                                      int pitchAndFamily);
    virtual Tavo::ErrorStatus font(wchar_t *&typeface, bool &bold, bool &italic, int &charset,
                                   int &pitchAndFamily) const;
    virtual Tavo::ErrorStatus extentsBox(const wchar_t *text, bool penups, int length, bool raw,
                                         KtGePoint2d &min, KtGePoint2d &max,
                                         KtGiWorldDraw *draw) const;
    virtual void setTrackKerning(double trackPercent) const;
    virtual bool preLoaded() const;
    virtual void setPreLoaded(bool on);

    /// Draws (or, with kMeasure, measures) text in text units. minPt and maxPt get the box of
    /// the characters, endPt the pen after the last one; extents, when given, grows by the
    /// measured boxes. eNullPtr for a null or empty text or without a primary font.
    Tavo::ErrorStatus drawText(const wchar_t *text, int length, unsigned flags, KtGePoint3d &minPt,
                               KtGePoint3d &maxPt, KtGePoint3d &endPt, KtGiWorldDraw *draw,
                               KtGeExtents3d *extents) const;
    /// Measures with backward and upside down switched off for the call.
    Tavo::ErrorStatus textExtentsBox(const wchar_t *text, int length, unsigned flags,
                                     KtGePoint3d &min, KtGePoint3d &max, KtGiWorldDraw *draw,
                                     KtGePoint3d *endPoint = nullptr,
                                     KtGePoint3d *extentsMin = nullptr,
                                     KtGePoint3d *extentsMax = nullptr);

    // Implementation-only state.
    bool isShape() const { return (m_flags & kShape) != 0; }

    void setShape(bool on) { setBit(kShape, on); }

    bool isShapeLoaded() const { return (m_flags & kShapeLoaded) != 0; }

    void setShapeLoaded(bool on) { setBit(kShapeLoaded, on); }

    bool isShxFont() const { return (m_flags & kShxFont) != 0; }

    void setShxFont(bool on) { setBit(kShxFont, on); }

    /// The text size without the TEXTSIZE rule.
    void setTextsizeData(double size) { m_textSize = size; }

    /// The cached path; asks the font service first while the style is not preloaded.
    const KtString &getFontFilePath(KtDbDatabase *db);
    const KtString &getBigFontFilePath(KtDbDatabase *db);

    void setFontFilePath(const KtString &path) { m_fontFilePath = path; }

    void setBigFontFilePath(const KtString &path) { m_bigFontFilePath = path; }

    const KtString &fontFilePathCache() const { return m_fontFilePath; }

    const KtString &bigFontFilePathCache() const { return m_bigFontFilePath; }

    PvTtfDescriptor &descriptor() { return m_descriptor; }

    const PvTtfDescriptor &descriptor() const { return m_descriptor; }

    KtFont *getFont() const { return m_font; }

    void setFontPtr(KtFont *font) { m_font = font; }

    KtFont *getBigFont() const { return m_bigFont; }

    void setBigFontPtr(KtFont *font) { m_bigFont = font; }

    code_page_id codePage() const { return m_codePage; }

    void setCodePage(code_page_id codePage) { m_codePage = codePage; }

    std::uint16_t flagBits() const { return m_flags; }

    void setFlagBits(std::uint16_t flags) { m_flags = flags; }

    KtGiTextStyle *owner() const { return m_owner; }

private:
    void setBit(std::uint16_t bit, bool on)
    {
        m_flags = on ? static_cast<std::uint16_t>(m_flags | bit)
                     : static_cast<std::uint16_t>(m_flags & ~bit);
    }

    PvTtfDescriptor m_descriptor;
    KtFont *m_font = nullptr;
    KtFont *m_bigFont = nullptr;
    KtString m_fontFilePath;
    KtString m_bigFontFilePath;
    KtString m_bigFontFileName;
    KtString m_styleName;
    std::uint16_t m_flags = 0;
    code_page_id m_codePage = static_cast<code_page_id>(0);
    double m_textSize = 0.0;
    double m_xScale = 1.0;
    double m_obliquingAngle = 0.0;
    mutable double m_tracking = 1.0;
    KtGiTextStyle *m_owner = nullptr;
};
