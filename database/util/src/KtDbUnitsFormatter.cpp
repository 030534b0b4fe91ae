// The static formatting engine of the units formatter.
#include "KtDbUnitsFormatter.h"

#include "PvDbUnitsText.h"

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
    Tavo::ErrorStatus status = Tavo::eOk;
    return unformatA(text, status);
}

double KtDbUnitsFormatter::unformatA(const KtString &text, Tavo::ErrorStatus &status)
{
    return PvDbUnitsText::readAngle(text.kwszPtr(), status);
}
