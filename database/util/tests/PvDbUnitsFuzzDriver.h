// Reads fuzz bytes as length, angle and colour text and writes the values read back out.
#pragma once

#include "KtDbUnitsFormatter.h"
#include "PvException.h"

#include <cstddef>
#include <cstdint>
#include <string>

// First byte: format, precision and flags for writing; the rest: the text, one character per
// byte (cut at 4096 so that one input stays cheap).
inline void pvDbUnitsFuzzDrive(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return;
    const std::uint8_t settings = data[0];
    std::wstring text;
    for (std::size_t i = 1; i < size && i <= 4096; ++i)
        text.push_back(static_cast<wchar_t>(data[i]));
    const KtString ktext(text.c_str());

    Tavo::ErrorStatus status = Tavo::eOk;
    const double length = KtDbUnitsFormatter::unformatL(ktext, status);
    const double angle = KtDbUnitsFormatter::unformatA(ktext, status);
    try {
        (void)KtDbUnitsFormatter::formatColor(KtDbUnitsFormatter::unformatColor(ktext));
    } catch (const PvErrorStatus &) {
        // a malformed true colour or index
    }

    const int format = settings % 7;
    const int precision = (settings >> 3) % 10;
    const int flags = settings >> 4;
    (void)KtDbUnitsFormatter::formatL(length, static_cast<KtDbUnitsFormatter::LUnits>(format),
                                      precision, flags, settings & 1, L',', L' ');
    (void)KtDbUnitsFormatter::formatA(angle, static_cast<KtDbUnitsFormatter::AUnits>(format),
                                      precision, flags, settings & 1);
}
