// The static formatting engine of the units formatter.
#include "KtDbUnitsFormatter.h"

#include "PvDbUnitsText.h"
#include "PvException.h"

// The members below work from their arguments alone and keep nothing between calls. Lengths and
// angles go straight to PvDbUnitsText, while colours are put into words here and only their
// parsing is left to it.
KTRX_DEFINE_CLASS(KtDbUnitsFormatter, KtRxObject, L"KtDbUnitsFormatter", L"VuRuVuvuvu", 0, 0, 0,
                  nullptr, nullptr, nullptr)

KtString KtDbUnitsFormatter::formatL(double value, LUnits units, int precision, int dimzin,
                                     int unitMode, wchar_t decimalSep, wchar_t thousandsSep)
{
    return KtString(PvDbUnitsText::formatLength(value, units, precision, dimzin, unitMode,
                                                decimalSep, thousandsSep)
                            .c_str());
}

double KtDbUnitsFormatter::unformatL(const KtString &text)
{
    // The status ends with this call, so a caller that must tell unreadable text from a real
    // length needs the overload that hands it back.
    Tavo::ErrorStatus status = Tavo::eOk;
    return unformatL(text, status);
}

double KtDbUnitsFormatter::unformatL(const KtString &text, Tavo::ErrorStatus &status)
{
    return PvDbUnitsText::readLength(text.kwszPtr(), status);
}

KtString KtDbUnitsFormatter::formatA(double value, AUnits units, int precision, int dimzin,
                                     int unitMode, wchar_t decimalSep)
{
    return KtString(
            PvDbUnitsText::formatAngle(value, units, precision, dimzin, unitMode, decimalSep)
                    .c_str());
}

double KtDbUnitsFormatter::unformatA(const KtString &text)
{
    // As with lengths, this overload does not report a failed reading.
    Tavo::ErrorStatus status = Tavo::eOk;
    return unformatA(text, status);
}

double KtDbUnitsFormatter::unformatA(const KtString &text, Tavo::ErrorStatus &status)
{
    return PvDbUnitsText::readAngle(text.kwszPtr(), status);
}

KtString KtDbUnitsFormatter::formatColor(const KtCmColor &color)
{
    KtString text;
    // A colour method without a case of its own leaves the text empty, and no error is raised for
    // it.
    switch (color.colorMethod()) {
    case KtCmEntityColor::kByLayer:
        text = L"BYLAYER";
        break;
    case KtCmEntityColor::kByBlock:
        text = L"BYBLOCK";
        break;
    // The components are written in decimal without spaces: red 255, green 128 and blue 0 give
    // RGB:255,128,0.
    case KtCmEntityColor::kByColor:
        text.format(L"RGB:%d,%d,%d", color.red(), color.green(), color.blue());
        break;
    case KtCmEntityColor::kByACI:
    case KtCmEntityColor::kForeground:
        // The signed index of the word: an index colour of a layer that is off reads -5, not
        // the 65531 of KtCmColor::colorIndex().
        text.format(L"%d", color.entityColor().colorIndex());
        break;
    default:
        break;
    }
    return text;
}

KtCmColor KtDbUnitsFormatter::unformatColor(const KtString &text)
{
    PvDbUnitsText::ColorText parsed;
    // A failed reading throws before a colour is made, so parsed is used only after success and
    // callers must be ready for PvErrorStatus.
    if (PvDbUnitsText::readColor(text.kwszPtr(), parsed) != Tavo::eOk)
        throw PvErrorStatus(Tavo::eInvalidInput);
    KtCmColor color;
    switch (parsed.kind) {
    case PvDbUnitsText::ColorText::kByLayer:
        (void)color.setColorMethod(KtCmEntityColor::kByLayer);
        break;
    case PvDbUnitsText::ColorText::kByBlock:
        (void)color.setColorMethod(KtCmEntityColor::kByBlock);
        break;
    case PvDbUnitsText::ColorText::kByColor:
        (void)color.setRGB(parsed.red, parsed.green, parsed.blue);
        break;
    // The method is switched first, so that text whose index is not taken still yields an index
    // colour. The indexFits test has to come before the narrowing cast, because a value such as
    // 65541 would wrap to 5 in an unsigned short.
    case PvDbUnitsText::ColorText::kByACI:
        (void)color.setColorMethod(KtCmEntityColor::kByACI);
        // An index the word cannot hold (300, 40000) is refused by setColorIndex and leaves
        // the index colour as it is.
        if (parsed.indexFits)
            (void)color.setColorIndex(static_cast<unsigned short>(parsed.index));
        break;
    }
    return color;
}
