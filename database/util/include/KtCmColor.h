#pragma once

// The named colour of the public interface and the colour texts users type.

#include "KtCmColorBase.h"
#include "KtDbDwgVersion.h"
#include "PvDatabaseExport.h"

class KtCmComplexColor;
class KtDbAuditInfo;
class KtDbDwgFiler;
class KtDbDxfFiler;
class KtDbObject;

/// A colour word plus the name of the colour in its colour book and the book's name, so that a
/// colour picked from a book survives filing. A new colour is ByLayer without names. Names are
/// C-heap strings owned by the colour. Used on the UI thread only.
class PVDATABASE_EXPORT KtCmColor : public KtCmColorBase
{
public:
    KtCmColor();
    KtCmColor(const KtCmColor &other);
    /// Takes the word when its method is valid, and the other's names where it has them.
    KtCmColor(const KtCmColorBase &other);
    KtCmColor &operator=(const KtCmColor &other);
    KtCmColor &operator=(const KtCmColorBase &other);
    ~KtCmColor() override;

    KtCmEntityColor::ColorMethod colorMethod() const override;
    /// Throws the wide text "eInvalidInput" for LayerOff and values outside the method range.
    Tavo::ErrorStatus setColorMethod(KtCmEntityColor::ColorMethod method) override;
    bool isByColor() const override;
    bool isByLayer() const override;
    bool isByBlock() const override;
    bool isByACI() const override;
    bool isByPen() const override;
    bool isForeground() const override;
    bool isNone() const;
    unsigned int color() const override;
    /// eInvalidInput and no change when the method byte is outside 0xC0..0xC8.
    Tavo::ErrorStatus setColor(unsigned int word) override;
    Tavo::ErrorStatus setRGB(unsigned char red, unsigned char green, unsigned char blue) override;
    /// eInvalidKey unless the colour is a true colour.
    Tavo::ErrorStatus setRed(unsigned char red) override;
    Tavo::ErrorStatus setGreen(unsigned char green) override;
    Tavo::ErrorStatus setBlue(unsigned char blue) override;
    /// The palette component for ByACI, the stored one for ByColor, else 0.
    unsigned char red() const override;
    unsigned char green() const override;
    unsigned char blue() const override;
    /// The colour index as 16 unsigned bits (-5 reads 65531).
    unsigned short colorIndex() const override;
    /// The index taken as 16 signed bits; eInvalidInput for indices the word cannot hold.
    Tavo::ErrorStatus setColorIndex(unsigned short index) override;
    unsigned short penIndex() const override;
    Tavo::ErrorStatus setPenIndex(unsigned short index) override;
    /// Replaces both names; null clears one. eInvalidKey and no change for a non-empty colour
    /// name without a book name.
    Tavo::ErrorStatus setNames(const wchar_t *colorName, const wchar_t *bookName) override;
    /// Null unless a colour name is set.
    const wchar_t *colorName() const override;
    const wchar_t *bookName() const override;
    /// The colour name, or a text made from the method and value; the colour keeps that text
    /// until the next call. Null without host services.
    const wchar_t *colorNameForDisplay() override;
    bool hasColorName() const override;
    bool hasBookName() const override;

    KtCmEntityColor entityColor() const { return m_color; }

    /// Complex colours are not supported: false, null, and nothing kept.
    bool isComplex() const { return false; }

    KtCmComplexColor *complexColor() const { return nullptr; }

    void setComplexColor(KtCmComplexColor *) {}

    /// A new copy of "MORVA Color Index" that the caller frees with ktutDelBuffer; eOutOfMemory
    /// (text null) or eOk.
    Tavo::ErrorStatus getDescription(wchar_t *&text) const;
    Tavo::ErrorStatus getExplanation(wchar_t *&text) const;

    /// The length of "book$colour" ("UNNAMED" for a missing book) without terminator; 0 unless
    /// there is a non-empty colour name.
    int dictionaryKeyLength() const;
    /// Writes the key, or the empty string without a colour name, into a buffer of
    /// dictionaryKeyLength() + 1 characters; a null buffer gets nothing.
    void getDictionaryKey(wchar_t *buffer) const;
    /// Splits "book$colour" and sets the names ("UNNAMED" is no book); eInvalidKey without "$",
    /// else the result of setNames.
    Tavo::ErrorStatus setNamesFromDictionaryKey(const wchar_t *key);

    /// Before the 2004 generation a colour index, from it the word, the name flags and names.
    /// The filer's status.
    Tavo::ErrorStatus dwgIn(KtDbDwgFiler *filer);
    Tavo::ErrorStatus dwgInAsTrueColor(KtDbDwgFiler *filer);
    Tavo::ErrorStatus dwgOut(KtDbDwgFiler *filer) const;
    Tavo::ErrorStatus dwgOutAsTrueColor(KtDbDwgFiler *filer) const;
    /// The optional groups offset + 62 (index), + 420 (0x00RRGGBB) and + 430 (dictionary key),
    /// in this order; the filer's status.
    Tavo::ErrorStatus dxfIn(KtDbDxfFiler *filer, int groupCodeOffset = 0);
    Tavo::ErrorStatus dxfOut(KtDbDxfFiler *filer, int groupCodeOffset = 0) const;

    /// The colour as a flat byte chunk. With a null buffer or one smaller than the chunk the
    /// needed size goes into size and the result is eBufferTooSmall; eInvalidInput for a null
    /// size. The version is not used.
    Tavo::ErrorStatus serializeOut(void *buffer, int *size, KtDb::KtDbDwgVersion version) const;
    /// Reads a chunk of serializeOut; size gives the bytes available and receives the bytes
    /// used. eInvalidInput, and no change, for a null buffer or size, a size of 0 or less, a
    /// chunk of another layout, or lengths that the bytes do not hold.
    Tavo::ErrorStatus serializeIn(const void *buffer, int *size);

    /// eNotImplementedYet.
    Tavo::ErrorStatus audit(KtDbAuditInfo *info);

    bool operator==(const KtCmColor &other) const;

    bool operator!=(const KtCmColor &other) const { return !(*this == other); }

    bool operator==(const KtCmColorBase &other) const;

    bool operator!=(const KtCmColorBase &other) const { return !(*this == other); }

private:
    enum : unsigned char { kHasColorName = 1, kHasBookName = 2 };

    void replaceNames(wchar_t *colorName, wchar_t *bookName, unsigned char flags);

    KtCmEntityColor m_color;
    wchar_t *m_pColorName = nullptr; // also caches the display text while kHasColorName is clear
    wchar_t *m_pBookName = nullptr;
    unsigned char m_flags = 0;
};

/// A decimal colour index 0..256 with nothing after it; an empty text is ByBlock. eBadColor and
/// no change otherwise.
PVDATABASE_EXPORT Tavo::ErrorStatus ktcmGetColorFromDigitName(const wchar_t *text,
                                                              KtCmColor &colour);
/// One of the host's nine standard names, any case; eBadColor and no change otherwise.
PVDATABASE_EXPORT Tavo::ErrorStatus ktcmGetColorFromAlphaName(const wchar_t *text,
                                                              KtCmColor &colour);
/// The host's names of ByBlock, the colours 1..7 and ByLayer, in this order; the slots are left
/// alone without host services.
PVDATABASE_EXPORT void ktcmGetLocalizedColorNames(const wchar_t *names[9]);
/// A colour index or standard name after leading white space; otherwise the colour becomes
/// None and the result is eBadColor.
PVDATABASE_EXPORT Tavo::ErrorStatus ktcmGetColorFromACIName(KtCmColor &colour, const wchar_t *text);
/// Exactly "r,g,b" with components 0..255; otherwise None and eBadColor.
PVDATABASE_EXPORT Tavo::ErrorStatus ktcmGetColorFromRGBName(KtCmColor &colour, const wchar_t *text);
/// Asks the colour-book library. Null names: None and eBadColor. eNotImplementedYet, and no
/// change, when the library or its entry point is missing; eInvalidInput and None when the
/// book does not know the colour.
PVDATABASE_EXPORT Tavo::ErrorStatus
ktcmGetColorFromColorBookName(KtCmColor &colour, const wchar_t *bookName, const wchar_t *colorName);
/// Indices whose unsigned 16-bit value exceeds 257 become 256 (ByLayer).
PVDATABASE_EXPORT void fixColorIndex(short &index, KtDbDxfFiler *filer, KtDbObject *object);
PVDATABASE_EXPORT void fixColorIndex(short &index, KtDbDwgFiler *filer, KtDbObject *object);
