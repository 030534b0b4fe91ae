// The colour word: methods, indices, true-colour conversion and the nearest palette index.
#include "KtCmEntityColor.h"

#include "KtDbHostApplicationServices.h"
#include "KtPalette.h"
#include "KtRxModuleGlobal.h"
#include "TavoInternalServices.h"

namespace {

bool entityColorValidMethod(unsigned int method)
{
    return method >= KtCmEntityColor::kByLayer && method <= KtCmEntityColor::kNone;
}

bool entityColorValidIndex(short index)
{
    return (index >= -255 && index <= 257) || index == KtCmEntityColor::kFrozenLayerIndex;
}

unsigned int entityColorFromPalette(KtCmEntityColor::ColorMethod method, int index)
{
    const unsigned char *rgb = KtCmEntityColor::mLUT[index];
    return (unsigned int)method << 24 | (unsigned int)rgb[0] << 16 | (unsigned int)rgb[1] << 8
           | rgb[2];
}

// Keeps the 16-bit index, clears byte 2 and sets the method.
void entityColorSetIndexMethod(KtCmEntityColor::RGBM *rgbm, KtCmEntityColor::ColorMethod method)
{
    rgbm->whole = (rgbm->whole & 0xFFFFu) | (unsigned int)method << 24;
}

// One component byte of a true colour; the other methods have none.
Tavo::ErrorStatus entityColorSetComponent(const KtCmEntityColor::RGBM *rgbm,
                                          unsigned char &component, unsigned char value)
{
    if (!KtCmEntityColor::isByColor(rgbm))
        return Tavo::eInvalidKey;
    component = value;
    return Tavo::eOk;
}

} // namespace

Tavo::ErrorStatus KtCmEntityColor::setColorMethod(ColorMethod method)
{
    if (method == kForeground) {
        m_rgbm.whole = 0xC3000007u;
        return Tavo::eOk;
    }
    if (setColorMethod(&m_rgbm, method) != Tavo::eOk)
        throw L"eInvalidInput";
    return Tavo::eOk;
}

Tavo::ErrorStatus KtCmEntityColor::setColorMethod(RGBM *rgbm, ColorMethod method)
{
    switch (method) {
    case kByLayer:
    case kByBlock:
    case kByColor:
    case kNone:
        rgbm->whole = (unsigned int)method << 24;
        return Tavo::eOk;
    case kByACI:
    case kByPen:
    case kLayerFrozen:
        entityColorSetIndexMethod(rgbm, method);
        return Tavo::eOk;
    case kForeground:
        rgbm->whole = 0xC5000007u;
        return Tavo::eOk;
    default:
        return Tavo::eInvalidInput;
    }
}

Tavo::ErrorStatus KtCmEntityColor::setColor(RGBM *rgbm, unsigned int word)
{
    rgbm->whole = word;
    return entityColorValidMethod(word >> 24) ? Tavo::eOk : Tavo::eInvalidInput;
}

Tavo::ErrorStatus KtCmEntityColor::setColorIndex(RGBM *rgbm, short index)
{
    if (!entityColorValidIndex(index))
        return Tavo::eInvalidInput;
    switch (index) {
    case 0:
        rgbm->whole = 0xC1000000u;
        break;
    case 256:
        rgbm->whole = 0xC0000000u;
        break;
    case 257:
        rgbm->whole = 0xC8000000u;
        break;
    default:
        rgbm->whole = 0xC3000000u | (unsigned short)index;
        break;
    }
    return Tavo::eOk;
}

short KtCmEntityColor::colorIndex(const RGBM *rgbm)
{
    switch (colorMethod(rgbm)) {
    case kByLayer:
        return 256;
    case kByColor:
        return lookUpACI(rgbm->mdata.red, rgbm->mdata.green, rgbm->mdata.blue);
    case kByACI:
        return rgbm->indirect;
    case kByPen:
    case kForeground:
        return 7;
    case kNone:
        return 257;
    default: // ByBlock, LayerOff, LayerFrozen and invalid words
        return 0;
    }
}

Tavo::ErrorStatus KtCmEntityColor::setLayerIndex(RGBM *rgbm, short index)
{
    rgbm->whole =
            (rgbm->whole & 0x00FF0000u) | (unsigned int)kByLayer << 24 | (unsigned short)index;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtCmEntityColor::setPenIndex(RGBM *rgbm, unsigned short index)
{
    rgbm->whole = (rgbm->whole & 0x00FF0000u) | (unsigned int)kByPen << 24 | index;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtCmEntityColor::setRGB(RGBM *rgbm, unsigned char red, unsigned char green,
                                          unsigned char blue)
{
    rgbm->whole = (unsigned int)kByColor << 24 | (unsigned int)red << 16 | (unsigned int)green << 8
                  | blue;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtCmEntityColor::setRed(RGBM *rgbm, unsigned char red)
{
    return entityColorSetComponent(rgbm, rgbm->mdata.red, red);
}

Tavo::ErrorStatus KtCmEntityColor::setGreen(RGBM *rgbm, unsigned char green)
{
    return entityColorSetComponent(rgbm, rgbm->mdata.green, green);
}

Tavo::ErrorStatus KtCmEntityColor::setBlue(RGBM *rgbm, unsigned char blue)
{
    return entityColorSetComponent(rgbm, rgbm->mdata.blue, blue);
}

unsigned int KtCmEntityColor::trueColor(const RGBM *rgbm)
{
    if (!isByACI(rgbm))
        return rgbm->whole;
    const short index = rgbm->indirect;
    switch (index) {
    case 0:
        return 0xC1000000u;
    case 256:
        return 0xC0000000u;
    case 257:
        return 0xC8000000u;
    case kFrozenLayerIndex:
        return 0xC7000000u;
    default:
        break;
    }
    if (index >= 1 && index <= 255)
        return entityColorFromPalette(kByColor, index);
    if (index >= -255 && index <= -1)
        return entityColorFromPalette(kLayerOff, -index);
    return 0xC5000000u;
}

Tavo::ErrorStatus KtCmEntityColor::setTrueColor()
{
    m_rgbm.whole = trueColor(&m_rgbm);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtCmEntityColor::setTrueColor(RGBM *rgbm)
{
    const short index = rgbm->indirect;
    if ((isByACI(rgbm) || isLayerFrozen(rgbm)) && index >= 0 && index <= 255)
        rgbm->whole = entityColorFromPalette(kByColor, index);
    return Tavo::eOk;
}

KtCmEntityColor::ColorMethod KtCmEntityColor::trueColorMethod(short index)
{
    if (index == 0)
        return kByBlock;
    if (index >= 1 && index <= 255)
        return kByColor;
    if (index == 256)
        return kByLayer;
    if (index == 257)
        return kNone;
    if (index == kFrozenLayerIndex)
        return kLayerFrozen;
    if (index >= -255 && index <= -1)
        return kLayerOff;
    return kForeground;
}

Tavo::ErrorStatus KtCmEntityColor::setTrueColorMethod(RGBM *rgbm)
{
    rgbm->mdata.colorMethod = trueColorMethod(rgbm->indirect);
    return Tavo::eOk;
}

unsigned char KtCmEntityColor::lookUpACI(unsigned char red, unsigned char green, unsigned char blue)
{
    KtPalette *palette = KtPalette::getDarkInstance();
    TavoInternalServices *services = s_pServices ? s_pServices->tavoInternalServices() : nullptr;
    if (!services)
        return 255;
    if (!palette->nativePalette()) {
        // A null answer is not kept, so the next lookup asks the host again.
        palette->setNativePalette(services->createDCPalette(palette->entries(), palette->count()));
        if (!palette->nativePalette())
            return 255;
    }
    const COLORREF native = (COLORREF)red | (COLORREF)green << 8 | (COLORREF)blue << 16;
    return static_cast<unsigned char>(
            services->getNearestPaletteIndex(palette->nativePalette(), native));
}

unsigned int KtCmEntityColor::lookUpRGB(unsigned char index)
{
    return entityColorFromPalette(static_cast<ColorMethod>(0), index);
}
