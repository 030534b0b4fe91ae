#pragma once

// Not public: the implementation of the arc-aligned text entity.

#include "KtArray.h"
#include "KtCmEntityColor.h"
#include "KtDbArcAlignedText.h"
#include "KtDbTextObjBaseImp.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "KtString.h"

#include <cstdint>

class KtGiWorldDraw;

/// One drawn character of the last drawing.
struct CharProps
{
    KtString text;
    double width = 0.0;
    double advance = 0.0;
    double left = 0.0;
    double angle = 0.0;
    double cornerRadius = 0.0;
    KtGePoint3d position;
    KtGeVector3d direction;
    bool underlined = false;
    KtGePoint3d underlineStart;
    KtGePoint3d underlineEnd;
};

/// The extents of one character as the text-extents computation gave them.
struct TextExtentsBoxInfo
{
    KtGePoint3d minPoint;
    KtGePoint3d maxPoint;
    KtGePoint3d endPoint;
};

/// The stored data of an arc-aligned text; the style id lives in the base.
class PVDATABASE_EXPORT KtDbArcAlignedTextImp : public KtDbTextObjBaseImp
{
public:
    /// Flag bits of m_flags.
    enum : std::uint16_t { kUnderlinedFlag = 0x8, kShxFontFlag = 0x20 };

    explicit KtDbArcAlignedTextImp(KtDbArcAlignedText *facade);
    ~KtDbArcAlignedTextImp() override;

    // Properties (the facade's setters call the write check here).
    const KtString &text() const { return m_text; }

    void setText(const KtString &text);

    double textSize() const { return m_textSize; }

    void setTextSize(const double &size);

    double xScale() const { return m_xScale; }

    void setXScale(const double &scale);

    double charSpacing() const { return m_charSpacing; }

    void setCharSpacing(const double &spacing);

    double offsetFromArc() const { return m_offsetFromArc; }

    void setOffsetFromArc(const double &offset);

    double rightOffset() const { return m_rightOffset; }

    void setRightOffset(const double &offset);

    double leftOffset() const { return m_leftOffset; }

    void setLeftOffset(const double &offset);

    KtGePoint3d center() const { return m_center; }

    void setCenter(const KtGePoint3d &center);

    double radius() const { return m_radius; }

    void setRadius(const double &radius);

    double startAngle() const { return m_startAngle; }

    void setStartAngle(const double &angle);

    double endAngle() const { return m_endAngle; }

    void setEndAngle(const double &angle);

    KtGeVector3d normal() const { return m_normal; }

    void setNormal(const KtGeVector3d &normal);

    KtArcTextAlignment alignment() const { return static_cast<KtArcTextAlignment>(m_alignment); }

    void setAlignment(const KtArcTextAlignment &alignment);

    KtArcTextDirection dir() const { return static_cast<KtArcTextDirection>(m_dir); }

    void setDir(const KtArcTextDirection &dir);

    short order() const { return m_order != 0 ? 1 : 0; }

    /// The order as stored (filed as it is).
    short storedOrder() const { return static_cast<short>(m_order); }

    void setOrder(const short &order);

    short wizard() const { return static_cast<short>(m_wizard); }

    void setWizard(const short &wizard);

    short side() const { return static_cast<short>(m_side); }

    /// Grip editing flips the side; no range check.
    void setSide(short side);

    bool underlined() const { return (m_flags & kUnderlinedFlag) != 0; }

    void setUnderlined(const bool &underlined);

    bool shxFont() const { return (m_flags & kShxFontFlag) != 0; }

    bool bold() const { return m_bold; }

    void setBold(const bool &bold);

    bool italic() const { return m_italic; }

    void setItalic(const bool &italic);

    short charset() const { return m_charset; }

    void setCharset(const short &charset);

    int pitchAndFamily() const { return m_pitchAndFamily; }

    void setPitchAndFamily(const int &value);

    const KtString &fileName() const { return m_fileName; }

    void setFileName(const KtString &name);

    const KtString &fontName() const { return m_fontName; }

    const KtString &bfontfile() const { return m_bfontfile; }

    void setBfontfile(const KtString &name);

    KtDbObjectId style() const { return m_textStyleId; }

    void setStyle(const KtDbObjectId &style);

    KtCmEntityColor color() const { return m_color; }

    void setOwnColor(const KtCmEntityColor &color);

    KtDbObjectId arcId() const { return m_arcId; }

    void setArcId(const KtDbObjectId &id);
    /// The four font properties in their shared word: bits 0-7 pitch and family, 8-15 the
    /// character set, bit 24 italic, bit 25 bold.
    std::uint32_t fontWord() const;

    // Filing.
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;

    // The associated arc's notices.
    void erased(const KtDbObject *dbObj, bool erasing) override;
    void modified(const KtDbObject *dbObj) override;

    // Drawing and editing (defined with the drawing of the text).
    bool worldDraw(KtGiWorldDraw *worldDraw) override;
    Tavo::ErrorStatus getClassID(_GUID *classId) const override;
    virtual Tavo::ErrorStatus
    getOsnapPoints(KtDb::OsnapMode osnapMode, std::intptr_t gsSelectionMark,
                   const KtGePoint3d &pickPoint, const KtGePoint3d &lastPoint,
                   const KtGeMatrix3d &viewXform, KtArray<KtGePoint3d> &snapPoints,
                   KtArray<int> &geomIds) const;
    virtual Tavo::ErrorStatus getGripPoints(KtArray<KtGePoint3d> &gripPoints,
                                            KtArray<int> &osnapModes, KtArray<int> &geomIds) const;
    Tavo::ErrorStatus moveGripPointsAt(const KtArray<int> &indices,
                                       const KtGeVector3d &offset) override;
    Tavo::ErrorStatus getStretchPoints(KtArray<KtGePoint3d> &stretchPoints) const override;
    Tavo::ErrorStatus moveStretchPointsAt(const KtArray<int> &indices,
                                          const KtGeVector3d &offset) override;
    void list() const override;
    virtual Tavo::ErrorStatus transformBy(const KtGeMatrix3d &xform);
    Tavo::ErrorStatus explode(KtArray<KtRxObject *> &entitySet) const override;

private:
    bool arcTextWritable();

public:
    // Fields in the stored order. The drawing reads and edits them directly.
    std::uint8_t m_pitchAndFamily = 0;
    std::uint8_t m_charset = 1;
    bool m_italic = false;
    bool m_bold = false;
    KtString m_fileName;
    KtString m_fontName;
    KtCmEntityColor m_color{0xC0000000u};
    KtGePoint3d m_center;
    KtGeVector3d m_normal{0.0, 0.0, 1.0};
    double m_xScale = 1.0;
    double m_textSize = 0.2;
    double m_radius = 0.0;
    double m_startAngle = 0.0;
    double m_endAngle = 0.0;
    double m_charSpacing = 0.0;
    double m_offsetFromArc = 0.0;
    double m_rightOffset = 0.0;
    double m_leftOffset = 0.0;
    KtString m_bfontfile;
    KtString m_text;
    /// The per-character placement of the last drawing.
    mutable KtArray<CharProps> m_charCache{0, 8};
    /// The per-character extents of the last display drawing; the next explode reads them.
    mutable KtArray<TextExtentsBoxInfo> m_extentsCache{0, 8};
    std::uint16_t m_order = 0;
    std::uint16_t m_alignment = kArcTextFit;
    std::uint16_t m_side = 1;
    std::int16_t m_wizard = 0;
    std::uint16_t m_dir = kArcTextOutward;
    std::uint16_t m_flags = 0;
    KtDbObjectId m_arcId;
};
