// Drives the distance-text parser and the real-to-text engine over a fuzzer's bytes: the bytes
// are typed text (one character each, the high bit making a wide character), and their first
// eight are also a real formatted in every unit and mode.
#pragma once

#include "KtDbHeaderVar.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <vector>

#include "OrelRealText.h"

inline int orelFuzzDistanceText(const uint8_t *data, size_t size)
{
    std::vector<wchar_t> text;
    text.reserve(size + 1);
    for (size_t i = 0; i < size; ++i)
        text.push_back(data[i] & 0x80 ? wchar_t(0x4E00 + data[i]) : wchar_t(data[i]));
    text.push_back(L'\0');

    double value = 0.0;
    (void)OrelConvertStringToDistance(nullptr, text.data(), 2, value, false);
    (void)OrelConvertStringToDistance(nullptr, text.data(), 2, value, true);
    (void)parse_as_decimal(text.data(), value);
    (void)parse_as_architectural(text.data(), value);
    std::vector<wchar_t> trimmed(text);
    trimWhiteSpace(trimmed.data(), L"bme");
    const wchar_t *cursor = text.data();
    int count = 0;
    gathervalue(cursor, value, count);

    if (size >= 10) {
        double real = 0.0;
        std::memcpy(&real, data, sizeof real);
        const int precision = data[8] % 40;
        const int zeroCode = int(data[9] % 18) - 1;
        static KtDbHeaderVar s_vars;
        wchar_t buffer[kOrelRealTextSize];
        for (int unit = 0; unit <= 6; ++unit)
            for (int mode : {kOrelLinear, kOrelArea, kOrelValueText})
                if (OrelConvertRealToStringInternal(&s_vars, real, unit, precision, buffer, mode,
                                                    zeroCode)
                            != 5100
                    || std::wcslen(buffer) >= size_t(kOrelRealTextSize))
                    return 1;
    }
    return 0;
}
