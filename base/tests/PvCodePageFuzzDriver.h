#pragma once

// Runs the code-page conversions over arbitrary bytes: the first byte picks the code page, the
// rest is the text. Shared by the fuzz harness and the test that replays its seeds. Aborts when
// a counting pass and a writing pass disagree or a conversion writes past its room.

#include "PvCharMapper.h"
#include "PvCodePage.h"
#include "PvCrtShims.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

inline int pvFuzzCodePage(const uint8_t *data, size_t size)
{
    static const unsigned int kCodePages[] = {0,    437,  850,  866,  874,  932,  936,   949,  950,
                                              1250, 1251, 1252, 1255, 1258, 1361, 65001, 12345};
    static const code_page_id kIds[] = {CPID_UNDEFINED, CPID_8859_1,    CPID_DOS932,
                                        CPID_ANSI_1251, CPID_ANSI_1252, CPID_ANSI_932,
                                        CPID_ANSI_936,  CPID_ANSI_949,  CPID_ANSI_950,
                                        CPID_ANSI_1361, CPID_ANSI_1258, CPID_UTF8};
    constexpr std::size_t kMaxInput = 4096;
    if (size == 0)
        return 0;
    if (size > kMaxInput)
        size = kMaxInput;
    const unsigned int codePage = kCodePages[data[0] % (sizeof kCodePages / sizeof *kCodePages)];
    const code_page_id id = kIds[(data[0] >> 4) % (sizeof kIds / sizeof *kIds)];
    const std::string bytes(reinterpret_cast<const char *>(data + 1), size - 1);
    const int length = static_cast<int>(bytes.size());

    // Win32-style: the count, then a full and a short destination with guards behind them.
    const int needed = MultiByteToWideChar(codePage, 0, bytes.data(), length, nullptr, 0);
    if (needed > length)
        std::abort();
    if (needed >= 0) {
        std::vector<wchar_t> wide(static_cast<std::size_t>(needed) + 2, L'#');
        const int written =
                MultiByteToWideChar(codePage, 0, bytes.data(), length, wide.data(), needed + 1);
        if (written != needed || wide[static_cast<std::size_t>(needed) + 1] != L'#')
            std::abort();
        // A destination of no room only counts, as a null one does.
        const int half = needed / 2;
        std::vector<wchar_t> small(static_cast<std::size_t>(half) + 1, L'#');
        if (half > 0
            && (MultiByteToWideChar(codePage, 0, bytes.data(), length, small.data(), half) > half
                || small[static_cast<std::size_t>(half)] != L'#'))
            std::abort();

        const int back =
                WideCharToMultiByte(codePage, 0, wide.data(), needed, nullptr, 0, nullptr, nullptr);
        if (back >= 0) {
            std::vector<char> out(static_cast<std::size_t>(back) + 2, '#');
            BOOL usedDefault = FALSE;
            const int n = WideCharToMultiByte(codePage, 0, wide.data(), needed, out.data(),
                                              back + 1, "?", &usedDefault);
            if (n != back || out[static_cast<std::size_t>(back) + 1] != '#')
                std::abort();
        }
    }

    // The drawing-text mapper, both ways, and its single-character queries.
    PvVector<wchar_t> wide;
    PvCharMapper::multiByteToWideChar(id, bytes.c_str(), length, wide);
    PvVector<char> narrow;
    if (wide.length() > 0)
        PvCharMapper::wideCharToMultiByte(id, &wide[0], -1, narrow);
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto code = static_cast<unsigned short>(static_cast<unsigned char>(bytes[i]) << 8
                                                      | static_cast<unsigned char>(bytes[i + 1]));
        wchar_t ch = 0;
        unsigned short again = 0;
        if (PvCharMapper::codepageToUnicode(code, id, ch)
            && !PvCharMapper::unicodeToCodepage(ch, id, again))
            std::abort(); // a character of the code page can always be written back
        (void)PvCharMapper::isLeadByte(static_cast<unsigned char>(bytes[i]), id);
    }
    return 0;
}
