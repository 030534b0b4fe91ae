#pragma once

// Runs the string parsers and comparisons over arbitrary bytes. Shared by the fuzz harness and
// the tests that replay its inputs.

#include "KtString.h"
#include "KtStringImp.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cwchar>
#include <string>

inline void pvDbStringFuzz(const std::uint8_t *data, std::size_t size)
{
    // Long inputs add nothing the short ones do not reach; keep each run to a few ms.
    constexpr std::size_t kMaxInput = 4096;
    if (size == 0)
        return;
    if (size > kMaxInput)
        size = kMaxInput;
    const int flags = data[0] & 0x0F;
    std::string narrowText;
    std::wstring wideText;
    for (std::size_t i = 1; i < size && data[i] != 0; ++i) {
        narrowText.push_back(static_cast<char>(data[i]));
        // Bytes above 0xF0 reach past the basic plane, so surrogates and large values occur.
        const std::uint8_t b = data[i];
        wideText.push_back(b >= 0xF0 ? static_cast<wchar_t>(0xD7F0 + (b - 0xF0) * 0x1111) : b);
    }

    const KtString narrow(narrowText.c_str());
    KtString both(narrowText.c_str());
    (void)both.kwszPtr();
    const KtString wide(wideText.c_str());
    const KtString *forms[] = {&narrow, &both, &wide};
    for (const KtString *s : forms) {
        (void)s->asDeci(flags);
        (void)s->asHex(flags);
        (void)s->asUDeci(flags);
        (void)s->asUHex(flags);
        (void)s->asDeci64(flags);
        (void)s->asHex64(flags);
        (void)s->asUDeci64(flags);
        (void)s->asUHex64(flags);
        (void)s->asKtDbHandle(flags);
        (void)s->length();
        (void)s->isAscii();
        (void)s->find(L'\\');
        (void)s->findRev(L"+0");
        (void)s->findOneOfRev(L"Uu");
        (void)s->substrRev(flags - 2);
        (void)s->substr(flags, 3);
        (void)s->compareNoCase(wide);
        (void)s->compare(narrow);
        (void)s->matchNoCase(both);
        (void)s->kszPtr();
    }

    std::wstring decoded = wideText;
    const int change = KtStringImp::MIFCIFStrToUniStr(&decoded[0]);
    if (change > 0
        || std::wcslen(decoded.c_str()) != wideText.size() - static_cast<std::size_t>(-change))
        std::abort();
}
