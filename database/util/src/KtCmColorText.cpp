// Colours from the texts users type: an index, a standard name, components, a book colour.
#include "KtCmColor.h"
#include "KtDbHostApplicationServices.h"
#include "KtRxModuleGlobal.h"
#include "PvKernel32.h"
#include "TavoInternalServices.h"

#include <cwchar>
#include <cwctype>

namespace {

Tavo::ErrorStatus colorTextFail(KtCmColor &colour)
{
    (void)colour.setColorMethod(KtCmEntityColor::kNone);
    return Tavo::eBadColor;
}

bool colorTextEqualNoCase(const wchar_t *a, const wchar_t *b)
{
    for (; *a && *b; ++a, ++b) {
        if (towupper(*a) != towupper(*b))
            return false;
    }
    return *a == *b;
}

// The entry point of the colour-book library.
using ColorBookLookup = bool (*)(const wchar_t *bookName, const wchar_t *colorName,
                                 KtCmColor &colour, bool *flag);

} // namespace

Tavo::ErrorStatus ktcmGetColorFromDigitName(const wchar_t *text, KtCmColor &colour)
{
    if (!text)
        return Tavo::eBadColor;
    wchar_t *end = nullptr;
    const long value = wcstol(text, &end, 10);
    // Negative values count as large ones: they are no colour index a user types.
    if (static_cast<unsigned long>(value) > 256 || *end != 0)
        return Tavo::eBadColor;
    return colour.setColorIndex(static_cast<unsigned short>(value));
}

Tavo::ErrorStatus ktcmGetColorFromAlphaName(const wchar_t *text, KtCmColor &colour)
{
    const wchar_t *names[9] = {};
    ktcmGetLocalizedColorNames(names);
    for (int i = 0; i < 9; ++i) {
        if (text && names[i] && colorTextEqualNoCase(text, names[i]))
            return colour.setColorIndex(static_cast<unsigned short>(i == 8 ? 256 : i));
    }
    return Tavo::eBadColor;
}

void ktcmGetLocalizedColorNames(const wchar_t *names[9])
{
    TavoInternalServices *services = s_pServices ? s_pServices->tavoInternalServices() : nullptr;
    if (!services)
        return;
    for (int i = 0; i < 8; ++i)
        names[i] = services->getStdIndexedColor(i + 1, true);
    names[8] = services->getStdIndexedColor(0, true);
}

Tavo::ErrorStatus ktcmGetColorFromACIName(KtCmColor &colour, const wchar_t *text)
{
    if (!text)
        return colorTextFail(colour);
    while (iswspace(*text))
        ++text;
    if (iswdigit(*text)) {
        if (ktcmGetColorFromDigitName(text, colour) != Tavo::eOk)
            return colorTextFail(colour);
        return Tavo::eOk;
    }
    if (iswalpha(*text)) {
        if (ktcmGetColorFromAlphaName(text, colour) != Tavo::eOk)
            return colorTextFail(colour);
        return Tavo::eOk;
    }
    return colorTextFail(colour);
}

Tavo::ErrorStatus ktcmGetColorFromRGBName(KtCmColor &colour, const wchar_t *text)
{
    if (!text)
        return colorTextFail(colour);
    long red = -1, green = -1, blue = -1;
    wchar_t trailing = 0;
    if (swscanf(text, L"%ld,%ld,%ld%lc", &red, &green, &blue, &trailing) != 3)
        return colorTextFail(colour);
    if (red < 0 || red > 255 || green < 0 || green > 255 || blue < 0 || blue > 255)
        return colorTextFail(colour);
    return colour.setRGB((unsigned char)red, (unsigned char)green, (unsigned char)blue);
}

Tavo::ErrorStatus ktcmGetColorFromColorBookName(KtCmColor &colour, const wchar_t *bookName,
                                                const wchar_t *colorName)
{
    if (!bookName || !colorName)
        return colorTextFail(colour);
    HMODULE module = LoadLibrary(L"PvColor.dll");
    if (!module)
        return Tavo::eNotImplementedYet;
    auto lookup =
            reinterpret_cast<ColorBookLookup>(GetProcAddress(module, "GetColorFromColorBookName"));
    Tavo::ErrorStatus es = Tavo::eNotImplementedYet;
    if (lookup) {
        KtCmColor found;
        if (lookup(bookName, colorName, found, nullptr)) {
            colour = found;
            es = Tavo::eOk;
        } else {
            (void)colour.setColorMethod(KtCmEntityColor::kNone);
            es = Tavo::eInvalidInput;
        }
    }
    FreeLibrary(module);
    return es;
}
