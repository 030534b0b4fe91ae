#pragma once

// Runs the interface-layer string's byte decoding and the narrow string's search, replace and
// format over arbitrary bytes: the first byte picks the encoding code, the rest is the input.
// Shared by the fuzz harness and the test that replays its seeds. Aborts when a status is not
// one of the listed ones, a failed read leaves text behind, a lossless encoding does not come
// back as it was, or a narrow result differs from the same work done on a std::string.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "OrelString.h"
#include "TgAnsiString.h"

inline void orelFuzzCheck(bool condition)
{
    if (!condition)
        std::abort();
}

inline bool orelFuzzSame(const TgString &a, const TgString &b)
{
    return a.getLength() == b.getLength()
           && std::wstring(a.c_str(), size_t(a.getLength()))
                      == std::wstring(b.c_str(), size_t(b.getLength()));
}

// Writes text with code and reads it back with readCode; true when it came back unchanged.
inline bool orelFuzzRoundTrip(const OrelString &text, int code, int readCode)
{
    unsigned char *buffer = nullptr;
    int count = -1;
    const int status = text.write(&buffer, count, code);
    orelFuzzCheck(status == OrelString::kOk || status == OrelString::kNoResult);
    if (status != OrelString::kOk)
        return true;
    orelFuzzCheck(buffer != nullptr && count >= 0);
    OrelString back;
    const int readStatus = back.read(buffer, count, readCode);
    delete[] buffer;
    if (count == 0)
        return readStatus == OrelString::kBadInput;
    return readStatus == OrelString::kOk && orelFuzzSame(back.tgString(), text.tgString());
}

inline void orelFuzzNarrow(const std::string &bytes)
{
    // Search and replace against the same work on a std::string (text up to its first NUL).
    const std::string plain(bytes.c_str());
    TgAnsiString s(bytes.c_str(), 30);
    const std::string needle = plain.substr(0, plain.size() < 2 ? plain.size() : 2);
    if (!needle.empty()) {
        const size_t at = plain.find(needle, 1);
        orelFuzzCheck(s.find(needle.c_str(), 1) == (at == std::string::npos ? -1 : int(at)));
        std::string expected;
        int count = 0;
        for (size_t i = 0; i < plain.size();) {
            if (plain.compare(i, needle.size(), needle) == 0) {
                expected += "<>";
                i += needle.size();
                ++count;
            } else {
                expected += plain[i++];
            }
        }
        orelFuzzCheck(s.replace(needle.c_str(), "<>") == count);
        orelFuzzCheck(std::string(s, size_t(s.getLength())) == expected);
        orelFuzzCheck(s.getCodepage() == 30);
    }
    TgAnsiString formatted;
    formatted.format("[%s|%5.2f|%lld]", plain.c_str(), double(plain.size()),
                     (long long)plain.size() << 40);
    char tail[64];
    std::snprintf(tail, sizeof tail, "|%5.2f|%lld]", double(plain.size()),
                  (long long)plain.size() << 40);
    orelFuzzCheck(std::string(formatted, size_t(formatted.getLength())) == "[" + plain + tail);
}

inline int orelFuzzBytes(const uint8_t *data, size_t size)
{
    constexpr size_t kMaxInput = 4096;
    static const int kCodes[] = {0,   1,   30,  43,  44, 45,  63,  64,  256, 257, 258,
                                 259, 260, 261, 262, -1, 300, 384, 171, 158, 389, 0x80};
    if (size == 0)
        return 0;
    if (size > kMaxInput)
        size = kMaxInput;
    const int code = kCodes[data[0] % (sizeof kCodes / sizeof kCodes[0])];
    // A copy of the exact length, so that a read past the count is seen by the sanitizer.
    const std::basic_string<unsigned char> bytes(data + 1, size - 1);
    const int count = int(bytes.size());

    OrelString s(L"old");
    int used = code;
    const int status = s.read(count ? bytes.data() : nullptr, count, used);
    orelFuzzCheck(status == OrelString::kOk || status == OrelString::kBadInput
                  || status == OrelString::kNoResult);
    if (status != OrelString::kOk) {
        orelFuzzCheck(s.isEmpty());
    } else {
        orelFuzzCheck(used >= 0 && used <= 261 && (used & OrelString::kKeepLineEnds) == 0);
        // UTF-16 LE keeps every 16-bit unit; UTF-8 every character the base layer decoded.
        if (used == OrelString::kUtf16Le || used == OrelString::kUtf16LeBom)
            orelFuzzCheck(orelFuzzRoundTrip(s, OrelString::kUtf16Le | OrelString::kKeepLineEnds,
                                            OrelString::kUtf16LeId | OrelString::kKeepLineEnds));
        const bool markLike = !s.isEmpty() && s.WChar_str()[0] == 0xfeff;
        if ((used == OrelString::kUtf8 || used == OrelString::kUtf8Bom) && !markLike)
            orelFuzzCheck(orelFuzzRoundTrip(s, OrelString::kUtf8 | OrelString::kKeepLineEnds,
                                            OrelString::kUtf8 | OrelString::kKeepLineEnds));
        bool survives = false;
        const int confirmed = s.confirm(30, survives);
        orelFuzzCheck(confirmed == OrelString::kOk || confirmed == OrelString::kNoResult
                      || confirmed == OrelString::kBadInput);
    }
    orelFuzzNarrow(std::string(reinterpret_cast<const char *>(bytes.data()), bytes.size()));
    return 0;
}
