#pragma once

// Runs the string classes' text conversions over arbitrary bytes: the first byte picks how the
// rest is read (narrow text with escapes, UTF-8, or wide text of 16-bit units). Shared by the fuzz
// harness and the test that replays its seeds. Aborts when a result lacks its terminator, is
// longer than its room, or a way there and back loses a character.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "TgCharMapper.h"

inline void tgFuzzCheck(bool condition)
{
    if (!condition)
        std::abort();
}

// The wide text up to its first NUL.
inline std::wstring tgFuzzText(const PvVector<wchar_t> &v)
{
    tgFuzzCheck(v.length() >= 1 && v[v.length() - 1] == L'\0');
    return std::wstring(v.asArrayPtr());
}

inline int tgFuzzTextConv(const uint8_t *data, size_t size)
{
    constexpr size_t kMaxInput = 4096;
    if (size == 0)
        return 0;
    if (size > kMaxInput)
        size = kMaxInput;
    const int mode = data[0] % 3;
    // A copy ending in a NUL, as the strings hold their bytes, with guards behind it.
    const std::string bytes(reinterpret_cast<const char *>(data + 1), size - 1);
    const int count = static_cast<int>(bytes.size());

    PvVector<wchar_t> wide;
    if (mode == 0) {
        TgCharMapper::multiByteToWideChar(CPID_ANSI_1252, bytes.c_str(), count, wide);
        tgFuzzCheck(wide.length() <= count + 1);
    } else if (mode == 1) {
        TgCharMapper::utf8ToUnicode(bytes.c_str(), count, wide);
        tgFuzzCheck(wide.length() <= count + 1);
    } else {
        std::wstring units;
        for (size_t i = 0; i + 1 < bytes.size(); i += 2)
            units.push_back(static_cast<wchar_t>(static_cast<unsigned char>(bytes[i]) << 8
                                                 | static_cast<unsigned char>(bytes[i + 1])));
        units.push_back(L'\0');
        wide.append(units.data(), static_cast<int>(units.size()));
    }
    const std::wstring text = tgFuzzText(wide);
    const int length = static_cast<int>(text.size());

    // Narrow form: ASCII only, at most seven bytes a character, and back again unless the text
    // holds a backslash that could start an escape of its own.
    PvVector<char> narrow;
    TgCharMapper::wideCharToMultiByte(CPID_UNDEFINED, text.c_str(), length, narrow);
    tgFuzzCheck(narrow.length() >= 1 && narrow[narrow.length() - 1] == '\0');
    tgFuzzCheck(narrow.length() <= 7 * length + 1);
    for (int i = 0; i + 1 < narrow.length(); ++i)
        tgFuzzCheck(static_cast<unsigned char>(narrow[i]) < 0x80 && narrow[i] != '\0');
    PvVector<wchar_t> back;
    TgCharMapper::multiByteToWideChar(CPID_UNDEFINED, narrow.asArrayPtr(), narrow.length() - 1,
                                      back);
    std::wstring low = text;
    for (wchar_t &c : low)
        c = static_cast<wchar_t>(static_cast<uint32_t>(c) & 0xFFFF);
    if (text.find(L'\\') == std::wstring::npos && low.find(L'\0') == std::wstring::npos)
        tgFuzzCheck(tgFuzzText(back) == low);

    // UTF-8: every character of the plane but NUL comes back as it was.
    PvVector<char> utf8;
    const int end = TgCharMapper::unicodeToUtf8(text.c_str(), length, utf8);
    tgFuzzCheck(end == utf8.length() - 1 && utf8[end] == '\0' && end <= 3 * length);
    PvVector<wchar_t> again;
    TgCharMapper::utf8ToUnicode(utf8.asArrayPtr(), end, again);
    if (low == text)
        tgFuzzCheck(tgFuzzText(again) == text);
    return 0;
}
