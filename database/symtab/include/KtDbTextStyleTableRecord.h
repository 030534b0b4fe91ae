#pragma once

// A text style.

#include "KtDbSymbolTableRecord.h"

#include <cstdint>

/// A text style: the font (an SHX font file with an optional big font file, or a TrueType
/// typeface), fixed text height, width factor, obliquing angle, generation flags, vertical
/// layout and the height last used. A shape-file style names a file of shapes instead and
/// usually has no name. Setters need the record open for write (and record undo); getters
/// need it open for read.
class PVDATABASE_EXPORT KtDbTextStyleTableRecord : public KtDbSymbolTableRecord
{
    KTRX_DECLARE_CLASS(KtDbTextStyleTableRecord)
public:
    KtDbTextStyleTableRecord();
    ~KtDbTextStyleTableRecord() override;

    bool isShapeFile() const;
    void setIsShapeFile(bool shapeFile);
    bool isVertical() const;
    void setIsVertical(bool vertical);

    /// Fixed text height; 0 when the height is not fixed.
    double textSize() const;
    /// eInvalidInput (nothing changes) for a height below -1e-10, else eOk.
    Tavo::ErrorStatus setTextSize(double size);
    /// Width factor.
    double xScale() const;
    /// A factor not above 0 is stored as 1. eOk.
    Tavo::ErrorStatus setXScale(double xScale);
    /// Obliquing angle in radians, in 0..2pi.
    double obliquingAngle() const;
    /// The angle is brought into 0..2pi; angles strictly between 85 and 275 degrees become 0.
    /// eOk.
    Tavo::ErrorStatus setObliquingAngle(double angle);

    /// Generation flags: 2 backward, 4 upside down.
    std::uint8_t flagBits() const;
    /// Bits other than 2 and 4 are not kept.
    void setFlagBits(std::uint8_t flags);

    /// The height last used with the style.
    double priorSize() const;
    Tavo::ErrorStatus setPriorSize(double size);

    /// fileName = a copy of the font file name (ktutNewString); the caller frees it. eOk.
    Tavo::ErrorStatus fileName(wchar_t *&fileName) const;
    /// fileName = the stored font file name, valid until the record changes. eOk.
    Tavo::ErrorStatus fileName(const wchar_t *&fileName) const;
    /// Stores an SHX font file name; the typeface is emptied and the font flags return to
    /// 0x100. eOk.
    Tavo::ErrorStatus setFileName(const wchar_t *fileName);
    /// As fileName, for the big font file.
    Tavo::ErrorStatus bigFontFileName(wchar_t *&fileName) const;
    Tavo::ErrorStatus bigFontFileName(const wchar_t *&fileName) const;
    /// Stores the big font file name. eOk.
    Tavo::ErrorStatus setBigFontFileName(const wchar_t *fileName);

    /// Sets a TrueType typeface and its description (bold, italic, character set, pitch and
    /// family); the font file name is kept. eOk.
    Tavo::ErrorStatus setFont(const wchar_t *typeface, bool bold, bool italic, int charset,
                              int pitchAndFamily);
    /// typeface = a copy of the typeface (ktutNewString; the caller frees it), with the
    /// description from the font flags. eOk.
    Tavo::ErrorStatus font(wchar_t *&typeface, bool &bold, bool &italic, int &charset,
                           int &pitchAndFamily) const;

    /// eNotImplementedYet; nothing is filled.
    Tavo::ErrorStatus getClassID(GUID *classId) const override;

protected:
    /// For derived records, which set their own implementation.
    explicit KtDbTextStyleTableRecord(KtDbSystemInternals *);
};
