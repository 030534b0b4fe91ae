#pragma once

// The 32-bit colour word every entity, layer, trait and filer carries.

#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

/// One word 0xMMRRGGBB: the method in the top byte, red, green and blue below it for true
/// colours, or a signed 16-bit colour, layer or pen index in the low half for the index methods.
/// Colour indices: 0 ByBlock, 1..255 palette colours, 256 ByLayer, 257 None, -1..-255 the colour
/// of a layer that is off, -32700 a frozen layer.
///
/// Every operation but lookUpACI and lookUpRGB also exists as a static function on a raw word.
class PVDATABASE_EXPORT KtCmEntityColor
{
public:
    enum ColorMethod : unsigned char {
        kByLayer = 0xC0,
        kByBlock = 0xC1,
        kByColor = 0xC2, ///< red, green and blue in bytes 2..0
        kByACI = 0xC3,   ///< a colour index in bits 0-15
        kByPen = 0xC4,   ///< a pen index in bits 0-15
        kForeground = 0xC5,
        kLayerOff = 0xC6,
        kLayerFrozen = 0xC7,
        kNone = 0xC8
    };

    /// The storage of the word.
    union RGBM {
        unsigned int whole;
        short indirect; ///< the index of the index methods

        struct
        {
            unsigned char blue, green, red, colorMethod;
        } mdata;
    };

    /// The marker index of a frozen layer.
    static constexpr short kFrozenLayerIndex = -32700;

    /// ByColor black.
    KtCmEntityColor() { m_rgbm.whole = 0xC2000000u; }

    explicit KtCmEntityColor(unsigned int word) { m_rgbm.whole = word; }

    /// ByLayer, ByBlock, ByColor and None clear the value bytes; ByACI, ByPen and LayerFrozen
    /// clear byte 2 and keep the index; Foreground stores ByACI index 7. LayerOff and values
    /// outside the method range throw the wide text "eInvalidInput" (a const wchar_t *) and
    /// leave the word; otherwise eOk.
    Tavo::ErrorStatus setColorMethod(ColorMethod method);
    /// As the member form, except that Foreground stores Foreground index 7 and an invalid
    /// method returns eInvalidInput instead of throwing.
    static Tavo::ErrorStatus setColorMethod(RGBM *rgbm, ColorMethod method);

    ColorMethod colorMethod() const { return colorMethod(&m_rgbm); }

    static ColorMethod colorMethod(const RGBM *rgbm)
    {
        return static_cast<ColorMethod>(rgbm->mdata.colorMethod);
    }

    /// Stores the word as given; eInvalidInput when its method byte is outside 0xC0..0xC8.
    Tavo::ErrorStatus setColor(unsigned int word) { return setColor(&m_rgbm, word); }

    static Tavo::ErrorStatus setColor(RGBM *rgbm, unsigned int word);

    unsigned int color() const { return m_rgbm.whole; }

    static unsigned int color(const RGBM *rgbm) { return rgbm->whole; }

    /// 0 ByBlock, 256 ByLayer, 257 None, 1..255, -1..-255 and -32700 ByACI; any other value is
    /// eInvalidInput and leaves the word.
    Tavo::ErrorStatus setColorIndex(short index) { return setColorIndex(&m_rgbm, index); }

    static Tavo::ErrorStatus setColorIndex(RGBM *rgbm, short index);

    /// 256 ByLayer, 0 ByBlock, the nearest palette index for true colours, the stored index for
    /// ByACI, 7 ByPen and Foreground, 0 LayerOff and LayerFrozen, 257 None; 0 for an invalid word.
    short colorIndex() const { return colorIndex(&m_rgbm); }

    static short colorIndex(const RGBM *rgbm);

    /// ByLayer with an index, byte 2 kept; eOk.
    Tavo::ErrorStatus setLayerIndex(short index) { return setLayerIndex(&m_rgbm, index); }

    static Tavo::ErrorStatus setLayerIndex(RGBM *rgbm, short index);

    short layerIndex() const { return layerIndex(&m_rgbm); }

    static short layerIndex(const RGBM *rgbm) { return rgbm->indirect; }

    /// ByPen with an index, byte 2 kept; eOk.
    Tavo::ErrorStatus setPenIndex(unsigned short index) { return setPenIndex(&m_rgbm, index); }

    static Tavo::ErrorStatus setPenIndex(RGBM *rgbm, unsigned short index);

    unsigned short penIndex() const { return penIndex(&m_rgbm); }

    static unsigned short penIndex(const RGBM *rgbm)
    {
        return static_cast<unsigned short>(rgbm->indirect);
    }

    /// ByColor with the components; eOk.
    Tavo::ErrorStatus setRGB(unsigned char red, unsigned char green, unsigned char blue)
    {
        return setRGB(&m_rgbm, red, green, blue);
    }

    static Tavo::ErrorStatus setRGB(RGBM *rgbm, unsigned char red, unsigned char green,
                                    unsigned char blue);

    /// One component of a true colour; eInvalidKey and no change for any other method.
    Tavo::ErrorStatus setRed(unsigned char red) { return setRed(&m_rgbm, red); }

    Tavo::ErrorStatus setGreen(unsigned char green) { return setGreen(&m_rgbm, green); }

    Tavo::ErrorStatus setBlue(unsigned char blue) { return setBlue(&m_rgbm, blue); }

    static Tavo::ErrorStatus setRed(RGBM *rgbm, unsigned char red);
    static Tavo::ErrorStatus setGreen(RGBM *rgbm, unsigned char green);
    static Tavo::ErrorStatus setBlue(RGBM *rgbm, unsigned char blue);

    /// Bytes 2, 1 and 0 whatever the method.
    unsigned char red() const { return m_rgbm.mdata.red; }

    unsigned char green() const { return m_rgbm.mdata.green; }

    unsigned char blue() const { return m_rgbm.mdata.blue; }

    static unsigned char red(const RGBM *rgbm) { return rgbm->mdata.red; }

    static unsigned char green(const RGBM *rgbm) { return rgbm->mdata.green; }

    static unsigned char blue(const RGBM *rgbm) { return rgbm->mdata.blue; }

    /// The word in true-colour form: palette indices become ByColor (LayerOff for negative
    /// ones) with the palette's components, the special indices their methods, any other
    /// index Foreground. Words of other methods come back unchanged.
    unsigned int trueColor() const { return trueColor(&m_rgbm); }

    static unsigned int trueColor(const RGBM *rgbm);
    /// Replaces the word by trueColor(); eOk.
    Tavo::ErrorStatus setTrueColor();
    /// Only ByACI and LayerFrozen words with an index 0..255 change, to ByColor with the
    /// palette's components; eOk.
    static Tavo::ErrorStatus setTrueColor(RGBM *rgbm);

    /// The method the stored index maps to, whatever the current method.
    ColorMethod trueColorMethod() const { return trueColorMethod(m_rgbm.indirect); }

    static ColorMethod trueColorMethod(short index);

    /// Byte 3 becomes trueColorMethod(); eOk.
    Tavo::ErrorStatus setTrueColorMethod() { return setTrueColorMethod(&m_rgbm); }

    static Tavo::ErrorStatus setTrueColorMethod(RGBM *rgbm);

    bool isByColor() const { return isByColor(&m_rgbm); }

    bool isByLayer() const { return isByLayer(&m_rgbm); }

    bool isByBlock() const { return isByBlock(&m_rgbm); }

    bool isByACI() const { return isByACI(&m_rgbm); }

    bool isByPen() const { return isByPen(&m_rgbm); }

    bool isForeground() const { return isForeground(&m_rgbm); }

    bool isLayerOff() const { return isLayerOff(&m_rgbm); }

    bool isLayerFrozen() const { return isLayerFrozen(&m_rgbm); }

    bool isNone() const { return isNone(&m_rgbm); }

    static bool isByColor(const RGBM *rgbm) { return colorMethod(rgbm) == kByColor; }

    static bool isByLayer(const RGBM *rgbm) { return colorMethod(rgbm) == kByLayer; }

    static bool isByBlock(const RGBM *rgbm) { return colorMethod(rgbm) == kByBlock; }

    static bool isByACI(const RGBM *rgbm) { return colorMethod(rgbm) == kByACI; }

    static bool isByPen(const RGBM *rgbm) { return colorMethod(rgbm) == kByPen; }

    static bool isForeground(const RGBM *rgbm) { return colorMethod(rgbm) == kForeground; }

    static bool isLayerOff(const RGBM *rgbm) { return colorMethod(rgbm) == kLayerOff; }

    static bool isLayerFrozen(const RGBM *rgbm) { return colorMethod(rgbm) == kLayerFrozen; }

    static bool isNone(const RGBM *rgbm) { return colorMethod(rgbm) == kNone; }

    /// The nearest palette index of a true colour, found by the host's native palette; 255 when
    /// there is no host, no internal services or no native palette.
    static unsigned char lookUpACI(unsigned char red, unsigned char green, unsigned char blue);
    /// 0x00RRGGBB of a palette entry.
    static unsigned int lookUpRGB(unsigned char index);

    bool operator==(const KtCmEntityColor &other) const
    {
        return m_rgbm.whole == other.m_rgbm.whole;
    }

    bool operator!=(const KtCmEntityColor &other) const { return !(*this == other); }

    /// Red, green and blue of each colour index, as the dark palette holds them.
    static const unsigned char mLUT[256][3];

private:
    RGBM m_rgbm;
};

static_assert(sizeof(KtCmEntityColor) == 4, "the colour word is filed and copied as 4 bytes");
