// The string stream of 2007-and-later object records.

#include "PvDwgR21StreamFiler.h"

#include "KtRxClass.h"
#include "KtString.h"
#include "PvDwgUtf16.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

KTRX_DEFINE_CLASS(PvDwgR21StreamFiler, PvDwgFileStreamFiler, L"PvDwgR21StreamFiler",
                  L"PvDwgFileStreamFiler", 0, 0, 0, nullptr, nullptr, nullptr)

PvDwgR21StreamFiler::PvDwgR21StreamFiler() = default;

PvDwgR21StreamFiler::~PvDwgR21StreamFiler() = default;

// Reads a counted text of UTF-16 units into buffer: its status, and its characters in wide
// (count of them, a zero after them).
Tavo::ErrorStatus PvDwgR21StreamFiler::readUnits(PvDwgTextBuffer &buffer, wchar_t *&wide,
                                                 std::size_t &count)
{
    unsigned short units = 0;
    (void)readUInt16(units);
    const long long at = tellBit();
    const std::uint64_t left =
            at >= 0 && std::uint64_t(at) < length() ? length() - std::uint64_t(at) : 0;
    wide = buffer.wide(units);
    count = 0;
    wide[0] = L'\0';
    if (std::uint64_t(units) * 16 > left) {
        // The text would run past the stream: it is taken as absent.
        setFilerStatus(Tavo::eDwgObjectImproperlyRead);
        return Tavo::eDwgObjectImproperlyRead;
    }
    // Units below 0x8000, the usual ones, straight from the held bytes; the rest, from the first
    // four that hold another, through the bytes: those units stand alone, so the decoding of
    // the rest gives what the decoding of all of them would give there.
    const unsigned direct = m_pStream != nullptr ? m_pStream->readHeldSmallUnits(wide, units) : 0;
    if (direct == units) {
        count = direct;
        wide[count] = L'\0';
    } else if (units > 0) {
        const std::size_t size = std::size_t(units - direct) * 2;
        char *bytes = buffer.bytes(size);
        (void)readBytes(bytes, static_cast<unsigned int>(size));
        count = direct
                + pvDwgUtf16Decode(reinterpret_cast<const unsigned char *>(bytes), size, false,
                                   wide + direct);
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus PvDwgR21StreamFiler::readString(wchar_t **text)
{
    if (text != nullptr) {
        delete[] * text;
        *text = nullptr;
    }
    PvDwgTextBuffer buffer;
    wchar_t *wide = nullptr;
    std::size_t count = 0;
    const Tavo::ErrorStatus es = readUnits(buffer, wide, count);
    if (text != nullptr) {
        *text = new wchar_t[count + 1];
        std::copy(wide, wide + count + 1, *text);
    }
    return es;
}

Tavo::ErrorStatus PvDwgR21StreamFiler::writeString(const wchar_t *text)
{
    // Mostly a short text without characters past U+FFFF: each character is one unit, its bytes
    // made on the stack.
    constexpr std::size_t kShortUnits = 256;
    unsigned char shortBytes[2 * kShortUnits];
    std::size_t count = 0;
    bool plain = true;
    for (const wchar_t *p = text; p != nullptr && *p != L'\0'; ++p, ++count) {
        const auto code = static_cast<std::uint32_t>(*p);
        if (count == kShortUnits || (code > 0xFFFF && code <= 0x10FFFF)) {
            plain = false;
            break;
        }
        shortBytes[2 * count] = static_cast<unsigned char>(code & 0xFF);
        shortBytes[2 * count + 1] = static_cast<unsigned char>((code >> 8) & 0xFF);
    }
    if (plain) {
        (void)writeUInt16(static_cast<unsigned short>(count));
        if (count != 0)
            (void)writeBytes(shortBytes, static_cast<unsigned int>(2 * count));
        return Tavo::eOk;
    }
    std::u16string units = pvDwgUtf16Units(text);
    if (pvDwgUtf16Fit(units, kMaxUnits))
        setFilerStatus(Tavo::eStringTooLong);
    (void)writeUInt16(static_cast<unsigned short>(units.size()));
    std::vector<unsigned char> bytes;
    pvDwgUtf16Append(units, bytes);
    if (!bytes.empty())
        (void)writeBytes(bytes.data(), static_cast<unsigned int>(bytes.size()));
    return Tavo::eOk;
}

Tavo::ErrorStatus PvDwgR21StreamFiler::readString(KtString &text)
{
    PvDwgTextBuffer buffer;
    wchar_t *wide = nullptr;
    std::size_t count = 0;
    const Tavo::ErrorStatus es = readUnits(buffer, wide, count);
    text.assign(wide);
    return es;
}

Tavo::ErrorStatus PvDwgR21StreamFiler::writeString(const KtString &text)
{
    return writeString(text.kwszPtr());
}
