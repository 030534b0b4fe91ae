// Drives the typed texts of zoom and plotting over a fuzzer's bytes: the bytes are typed text,
// one character each (the high bit makes a wide character). The text is answered to the zoom
// scale request (typed first, then as the keyword answer of a distance request, with every
// combination of the no-zero and no-negative checks), and checked as a page setup name and as
// a plain decimal number.
#pragma once

#include "PvPlotUtils.h"
#include "TavoAcquireInput.h"
#include "TavoZoomFunctions.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cwchar>
#include <string>

/// A distance request whose every answer is the typed text as a keyword, until it is asked too
/// often.
class PvViewFuzzScaleInput : public TavoAcquireInput
{
public:
    explicit PvViewFuzzScaleInput(const std::wstring &text)
        : TavoAcquireInput(static_cast<TavoDocContext *>(nullptr))
    {
        const std::size_t n = text.size() < std::size_t(kTextBufferSize) - 1
                                      ? text.size()
                                      : std::size_t(kTextBufferSize) - 1;
        text.copy(textBuffer(), n);
        textBuffer()[n] = L'\0';
    }

    int getDistance(double &) override { return ++asked > 4 ? Tavo::RTCANCELLED : Tavo::RTKWORD; }

    void onCtxFlagChange(unsigned) override {}

    int asked = 0;
};

/// 0 when every answer keeps its bounds.
inline int pvViewFuzzText(const std::uint8_t *data, std::size_t size)
{
    std::wstring text;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] & 0x80 && i + 1 < size) {
            text.push_back(wchar_t(((data[i] & 0x7F) << 8) | data[i + 1]));
            ++i;
        } else {
            text.push_back(wchar_t(data[i]));
        }
    }
    for (const unsigned flags :
         {0u, unsigned(TavoAcquireInput::kNoZero),
          unsigned(TavoAcquireInput::kNoZero | TavoAcquireInput::kNoNegative)}) {
        for (const bool typedFirst : {true, false}) {
            PvViewFuzzScaleInput input(text);
            input.setCtxFlags(input.ctxFlags() | flags);
            short mode = 3;
            double value = 0.0;
            const int code =
                    acquireScaleTimes(&input, typedFirst, mode, value, [](const wchar_t *) {});
            if (code == Tavo::RTNORMAL && !std::isfinite(value))
                return 1;
            if (mode < 0 || mode > 3)
                return 2;
        }
    }
    (void)isValidname(text.c_str());
    for (const bool minus : {false, true})
        for (const bool trim : {false, true}) {
            double value = 7.0;
            if (strIsValidReal(text.c_str(), minus, trim, &value) && !std::isfinite(value))
                return 3;
        }
    return 0;
}
