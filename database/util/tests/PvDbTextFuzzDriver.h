#pragma once

// The text readers over arbitrary bytes: KtStringBuf reading a whole stream and writing each
// line back, and wildcard matching of a name against a pattern. Shared by the fuzz harness and
// the test that replays its inputs.

#include "KtString.h"
#include "KtStringBuf.h"
#include "KtWildcardExpr.h"
#include "PvFlatMemBuf.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace PvDbTextFuzz {

// Inputs are cut here so that one run stays within a few milliseconds.
constexpr std::size_t kMaxBytes = 4096;
constexpr std::size_t kMaxWildText = 512;

// Bytes to wide text: FF introduces a 16-bit character from the next two bytes, so that
// patterns and names also hold characters above 255.
inline std::wstring wideOf(const std::uint8_t *data, std::size_t size)
{
    std::wstring text;
    for (std::size_t i = 0; i < size && text.size() < kMaxWildText; ++i) {
        if (data[i] == 0xFF && i + 2 < size) {
            text.push_back(static_cast<wchar_t>(data[i + 1] << 8 | data[i + 2]));
            i += 2;
        } else if (data[i]) {
            text.push_back(static_cast<wchar_t>(data[i]));
        }
    }
    return text;
}

inline void readText(const std::uint8_t *data, std::size_t size)
{
    auto *stream = new PvFlatMemBuf;
    if (size)
        stream->writeBytes(data, static_cast<std::uint32_t>(size));
    stream->rewind();
    KtStringBuf reader;
    (void)reader.init(stream);
    PvFlatMemBuf copy;
    // Every line consumes at least one byte, so the count bounds a faulty reader only.
    for (std::size_t lines = 0; !stream->isEOS() && lines <= size; ++lines) {
        const KtString line = reader.getString();
        KtStringBuf::WriteString(reader.charFormat(), &copy, line.kwszPtr());
        KtStringBuf::WriteNL(reader.charFormat(), &copy, true);
    }
}

inline void matchWild(const std::uint8_t *data, std::size_t size)
{
    // The pattern, a zero byte, the name.
    std::size_t split = 0;
    while (split < size && data[split] != 0)
        ++split;
    const std::wstring pattern = wideOf(data, split);
    const std::wstring name =
            split < size ? wideOf(data + split + 1, size - split - 1) : std::wstring();
    const KtString ktPattern(pattern.c_str());
    const KtString ktName(name.c_str());
    (void)watchMatch(ktName, ktPattern);
    (void)watchMatchNoCase(ktName, ktPattern);
}

/// The first byte chooses the reader; the rest is its input.
inline void run(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return;
    const std::uint8_t mode = data[0];
    ++data;
    --size;
    if (size > kMaxBytes)
        size = kMaxBytes;
    if (mode & 1)
        matchWild(data, size);
    else
        readText(data, size);
}

} // namespace PvDbTextFuzz
