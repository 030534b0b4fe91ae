// Drives the distance-text parser, the distance scanner of the flat interface, the colour names
// and the real-to-text engine over a fuzzer's bytes: the bytes are typed text (one character
// each, the high bit making a wide character), and their first eight are also a real formatted
// in every unit and mode.
#pragma once

#include "KtDbHeaderVar.h"
#include "TavoActiveDocument.h"
#include "TavoDistanceScan.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <vector>

#include "OrelManagerUtil.h"
#include "OrelRealText.h"

/// An active document whose drawing is in architectural units, for the feet-and-inches scanner.
class OrelFuzzFeetDocument : public TavoActiveDocument
{
public:
    OrelFuzzFeetDocument() : m_former(tavoSetActiveDocument(this)) { (void)m_vars.setLunits(4); }

    ~OrelFuzzFeetDocument() override { (void)tavoSetActiveDocument(m_former); }

    OrelFuzzFeetDocument(const OrelFuzzFeetDocument &) = delete;
    OrelFuzzFeetDocument &operator=(const OrelFuzzFeetDocument &) = delete;

    TavoDocData *docData() override { return nullptr; }

    TavoUndoController *undoController() override { return nullptr; }

    KtDbHeaderVar *headerVar() override { return &m_vars; }

private:
    KtDbHeaderVar m_vars;
    TavoActiveDocument *m_former;
};

/// The scanner's answers must stay within the text and give finite values.
inline bool orelFuzzScanDistance(const wchar_t *text, size_t length)
{
    for (bool trailing : {false, true}) {
        double real = 0.0;
        const int consumed = tavoScanRealValue(text, real, trailing);
        if (consumed < 0 || size_t(consumed) > length || !std::isfinite(real))
            return false;
    }
    double distance = 0.0;
    (void)tavoConvertStringToDist(text, distance);
    return std::isfinite(distance);
}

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

    (void)standardColorIndex(text.data());
    const int color = UdColor2Number(text.data());
    if (color < 0 || color > 256)
        return 1;
    if (!orelFuzzScanDistance(text.data(), size))
        return 1;
    {
        const OrelFuzzFeetDocument feet;
        if (!orelFuzzScanDistance(text.data(), size))
            return 1;
    }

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
