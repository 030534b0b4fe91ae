#include "KtStringBuf.h"

#include "KtStringBufLeadByte.h"
#include "PvCharMapper.h"
#include "PvCodePage.h"
#include "PvStreamBuf.h"
#include "PvVector.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

// Reading and writing use readBytes and writeBytes, the operations that move the position on
// every stream buffer: getBytes and setBytes leave it in place on the memory streams, where a
// reader would see the first character forever and the writers would overwrite their own text.

KTRX_DEFINE_CLASS(KtStringBuf, KtRxObject, L"KtStringBuf", L"VuRuVuvuvu", 0, 0, 0, nullptr, nullptr,
                  nullptr)

namespace {

// Characters are looked up in the code page of the system rather than a fixed one.
constexpr code_page_id kStrBufSystemCodePage = CPID_COUNT;

bool strBufSystemLeadByte(unsigned char byte)
{
    const code_page_id system =
            PvCodePageMapper::ansiCpToTavoCp(PvCodePageMapper::currentSystemAnsiCp());
    return PvCharMapper::isLeadByte(byte, system);
}

KtStringBufLeadByteTest s_strBufLeadByte = strBufSystemLeadByte;

wchar_t strBufFirstChar(const PvVector<wchar_t> &chars)
{
    return chars.isEmpty() ? L'\0' : chars[0];
}

void strBufWrite(PvStreamBuf *buffer, const void *bytes, std::size_t count)
{
    if (buffer && count)
        buffer->writeBytes(bytes, static_cast<std::uint32_t>(count));
}

// Code units of a wide text in one of the Unicode formats, in file byte order.
void strBufWriteUnits(KtStringBuf::CharFormat format, PvStreamBuf *buffer, const wchar_t *text)
{
    const int unit = KtStringBuf::GetUnicodeBitSizeForType(format);
    const bool bigEndian = format == KtStringBuf::kUtf16BE || format == KtStringBuf::kUtf32BE;
    std::string bytes;
    for (const wchar_t *c = text; *c; ++c) {
        const auto value = static_cast<std::uint32_t>(*c);
        for (int i = 0; i < unit; ++i) {
            const int shift = 8 * (bigEndian ? unit - 1 - i : i);
            bytes.push_back(static_cast<char>((value >> shift) & 0xFF));
        }
    }
    strBufWrite(buffer, bytes.data(), bytes.size());
}

// The first four bytes of the stream; bytes it does not have keep their preset. Returns how
// many there were and leaves the stream at its start.
std::uint32_t strBufReadProbe(PvStreamBuf *buffer, unsigned char probe[4])
{
    if (!buffer)
        return 0;
    buffer->seek(0, PvIO::eSeekBegin);
    const auto count = static_cast<std::uint32_t>(std::min<std::uint64_t>(4, buffer->length()));
    if (count)
        buffer->readBytes(probe, count);
    buffer->seek(0, PvIO::eSeekBegin);
    return count;
}

KtStringBuf::CharFormat strBufFormatOfProbe(const unsigned char b[4], std::uint32_t count)
{
    if (b[0] == 1 && b[1] == 0 && b[2] == 0 && b[3] == 0)
        return KtStringBuf::kDefault;
    if (b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF)
        return KtStringBuf::kUtf8;
    // UTF-32 first: FF FE 00 00 is not UTF-16 followed by a NUL character. The zeros must have
    // been read, not preset: a UTF-16 file holding only its mark is not a UTF-32 file whose mark
    // runs past the end.
    if (count == 4 && b[0] == 0xFF && b[1] == 0xFE && b[2] == 0 && b[3] == 0)
        return KtStringBuf::kUtf32LE;
    if (b[0] == 0 && b[1] == 0 && b[2] == 0xFE && b[3] == 0xFF)
        return KtStringBuf::kUtf32BE;
    if (b[0] == 0xFF && b[1] == 0xFE)
        return KtStringBuf::kUtf16LE;
    if (b[0] == 0xFE && b[1] == 0xFF)
        return KtStringBuf::kUtf16BE;
    return KtStringBuf::kAnsi;
}

template <class T>
void strBufWriteNumber(KtStringBuf::CharFormat format, PvStreamBuf *buffer, const char *spec,
                       T value)
{
    // A double of %f can need over 300 characters; those get a buffer of their own rather than
    // running past the usual one.
    char text[264];
    const int n = std::snprintf(text, sizeof text, spec, value);
    if (n < 0)
        return;
    if (static_cast<std::size_t>(n) < sizeof text) {
        KtStringBuf::WriteString(format, buffer, text);
        return;
    }
    std::string longText(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(&longText[0], longText.size(), spec, value);
    KtStringBuf::WriteString(format, buffer, longText.c_str());
}

} // namespace

KtStringBufLeadByteTest ktStringBufSetLeadByteTest(KtStringBufLeadByteTest test)
{
    KtStringBufLeadByteTest previous = s_strBufLeadByte;
    s_strBufLeadByte = test ? test : strBufSystemLeadByte;
    return previous;
}

KtStringBuf::KtStringBuf() = default;

KtStringBuf::~KtStringBuf()
{
    delete m_pStreamBuf;
}

std::uint32_t KtStringBuf::init(PvStreamBuf *buffer)
{
    if (buffer != m_pStreamBuf)
        delete m_pStreamBuf;
    m_pStreamBuf = buffer;
    unsigned char probe[4] = {1, 0, 0, 0};
    const std::uint32_t count = strBufReadProbe(m_pStreamBuf, probe);
    m_charFormat = strBufFormatOfProbe(probe, count);
    std::uint32_t value = std::uint32_t(probe[0]) | std::uint32_t(probe[1]) << 8
                          | std::uint32_t(probe[2]) << 16 | std::uint32_t(probe[3]) << 24;
    if (m_charFormat == kAnsi || m_charFormat == kUtf16LE || m_charFormat == kUtf16BE)
        value &= 0xFFFF;
    return value;
}

KtStringBuf::CharFormat KtStringBuf::DetermineCharFormat()
{
    unsigned char probe[4] = {1, 0, 0, 0};
    const std::uint32_t count = strBufReadProbe(m_pStreamBuf, probe);
    return strBufFormatOfProbe(probe, count);
}

std::uint32_t KtStringBuf::readUnits(void *buf, std::uint32_t count)
{
    // A short read at the end of the stream keeps the preset of the missing bytes.
    const std::uint64_t position = m_pStreamBuf->tell();
    const std::uint64_t length = m_pStreamBuf->length();
    const std::uint64_t left = length > position ? length - position : 0;
    const auto n = static_cast<std::uint32_t>(std::min<std::uint64_t>(count, left));
    if (n)
        m_pStreamBuf->readBytes(buf, n);
    return n;
}

wchar_t KtStringBuf::readChar(std::uint32_t &bytesRead)
{
    bytesRead = 0;
    if (!m_pStreamBuf)
        return 0;
    switch (m_charFormat) {
    case kDefault:
    case kAnsi: {
        unsigned char bytes[2] = {0, 0};
        bytesRead = readUnits(bytes, 1);
        if (!bytesRead || bytes[0] < 128)
            return FromANSI(bytes[0]);
        // Only a lead byte of a double-byte code page takes the next byte with it: in a
        // single-byte code page that byte is a character of its own, a line end perhaps.
        if (!s_strBufLeadByte(bytes[0]))
            return FromANSI(bytes[0]);
        bytesRead += readUnits(bytes + 1, 1);
        PvVector<wchar_t> chars;
        PvCharMapper::multiByteToWideChar(kStrBufSystemCodePage,
                                          reinterpret_cast<const char *>(bytes),
                                          static_cast<int>(bytesRead), chars);
        return strBufFirstChar(chars);
    }
    case kUtf8: {
        unsigned char byte = 0;
        bytesRead = readUnits(&byte, 1);
        return FromUTF8(byte);
    }
    case kUtf16LE:
    case kUtf16BE: {
        unsigned char bytes[2] = {0, 0};
        bytesRead = readUnits(bytes, 2);
        const auto unit = static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
        return m_charFormat == kUtf16LE ? FromUTF16LE(unit) : FromUTF16BE(unit);
    }
    case kUtf32LE:
    case kUtf32BE: {
        unsigned char bytes[4] = {0, 0, 0, 0};
        bytesRead = readUnits(bytes, 4);
        const std::uint32_t unit = std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8
                                   | std::uint32_t(bytes[2]) << 16 | std::uint32_t(bytes[3]) << 24;
        return m_charFormat == kUtf32LE ? FromUTF32LE(unit) : FromUTF32BE(unit);
    }
    }
    return 0;
}

wchar_t KtStringBuf::ReadChar()
{
    std::uint32_t bytesRead = 0;
    return readChar(bytesRead);
}

KtString KtStringBuf::getString()
{
    if (!m_pStreamBuf)
        return KtString();
    const int markSize = GetUnicodeHeaderSize();
    if (markSize && m_pStreamBuf->tell() == 0)
        m_pStreamBuf->seek(markSize, PvIO::eSeekBegin);

    std::wstring line;
    std::string utf8; // UTF-8 lines are decoded whole, once their bytes are known
    while (!m_pStreamBuf->isEOS()) {
        std::uint32_t bytesRead = 0;
        const wchar_t c = readChar(bytesRead);
        if (c == L'\r' || c == L'\n') {
            if (m_pStreamBuf->isEOS())
                break;
            const wchar_t next = readChar(bytesRead);
            // Step back over what the peek consumed, so that a double-byte character or a
            // unit cut short by the end of the stream is read whole or not at all.
            if (next != L'\r' && next != L'\n' && bytesRead)
                m_pStreamBuf->seek(bytesRead, PvIO::eSeekBackward);
            break;
        }
        if (m_charFormat == kUtf8)
            utf8.push_back(static_cast<char>(c));
        else
            line.push_back(c);
    }
    if (m_charFormat == kUtf8) {
        if (utf8.empty())
            return KtString();
        PvVector<wchar_t> chars;
        PvCharMapper::utf8ToUnicode(utf8.data(), static_cast<int>(utf8.size()), chars);
        return KtString(chars.isEmpty() ? L"" : chars.asArrayPtr());
    }
    return KtString(line.c_str());
}

int KtStringBuf::GetUnicodeHeaderSize() const
{
    return GetUnicodeHeaderSizeForType(m_charFormat);
}

int KtStringBuf::GetUnicodeBitSize() const
{
    return GetUnicodeBitSizeForType(m_charFormat);
}

wchar_t KtStringBuf::FromANSI(unsigned char byte) const
{
    const char text = static_cast<char>(byte);
    PvVector<wchar_t> chars;
    PvCharMapper::multiByteToWideChar(kStrBufSystemCodePage, &text, 1, chars);
    return strBufFirstChar(chars);
}

wchar_t KtStringBuf::FromUTF8(unsigned char byte) const
{
    return byte;
}

wchar_t KtStringBuf::FromUTF16LE(std::uint16_t unit) const
{
    return unit;
}

wchar_t KtStringBuf::FromUTF16BE(std::uint16_t unit) const
{
    Swap2BytesNumber(unit);
    return unit;
}

wchar_t KtStringBuf::FromUTF32LE(std::uint32_t unit) const
{
    return unit < 0xFFFF ? static_cast<wchar_t>(unit) : L'?';
}

wchar_t KtStringBuf::FromUTF32BE(std::uint32_t unit) const
{
    Swap4BytesNumber(unit);
    return FromUTF32LE(unit);
}

void KtStringBuf::Swap2BytesNumber(std::uint16_t &value)
{
    value = static_cast<std::uint16_t>(value << 8 | value >> 8);
}

void KtStringBuf::Swap4BytesNumber(std::uint32_t &value)
{
    value = (value << 24) | ((value << 8) & 0x00FF0000u) | ((value >> 8) & 0x0000FF00u)
            | (value >> 24);
}

void KtStringBuf::Swap2BytesChar(wchar_t &ch)
{
    const auto value = static_cast<std::uint32_t>(ch);
    ch = static_cast<wchar_t>((value & 0xFFFF0000u) | (value & 0xFF) << 8 | (value >> 8 & 0xFF));
}

std::uint32_t KtStringBuf::GetUnicodeHeaderForType(CharFormat format)
{
    switch (format) {
    case kUtf8:
        return 0xBFBBEF;
    case kUtf16LE:
    case kUtf32LE:
        return 0xFEFF;
    case kUtf16BE:
        return 0xFFFE;
    case kUtf32BE:
        return 0xFFFE0000u;
    default:
        return 0;
    }
}

int KtStringBuf::GetUnicodeHeaderSizeForType(CharFormat format)
{
    switch (format) {
    case kUtf8:
        return 3;
    case kUtf16LE:
    case kUtf16BE:
        return 2;
    case kUtf32LE:
    case kUtf32BE:
        return 4;
    default:
        return 0;
    }
}

int KtStringBuf::GetUnicodeBitSizeForType(CharFormat format)
{
    switch (format) {
    case kUtf16LE:
    case kUtf16BE:
        return 2;
    case kUtf32LE:
    case kUtf32BE:
        return 4;
    default:
        return 1;
    }
}

void KtStringBuf::DefaultingType(CharFormat &format)
{
    if (format == kDefault)
        format = kUtf16LE;
}

void KtStringBuf::DefaultUTF16Type(CharFormat &format)
{
    format = kUtf16LE;
}

void KtStringBuf::DefaultUTF32Type(CharFormat &format)
{
    format = kUtf32LE;
}

void KtStringBuf::WriteUnicodeHeader(CharFormat format, PvStreamBuf *buffer)
{
    DefaultingType(format);
    const std::uint32_t mark = GetUnicodeHeaderForType(format);
    const unsigned char bytes[4] = {static_cast<unsigned char>(mark & 0xFF),
                                    static_cast<unsigned char>(mark >> 8 & 0xFF),
                                    static_cast<unsigned char>(mark >> 16 & 0xFF),
                                    static_cast<unsigned char>(mark >> 24 & 0xFF)};
    strBufWrite(buffer, bytes, static_cast<std::size_t>(GetUnicodeHeaderSizeForType(format)));
}

void KtStringBuf::WriteString(CharFormat format, PvStreamBuf *buffer, const char *text)
{
    if (!text || !buffer)
        return;
    if (format == kAnsi) {
        strBufWrite(buffer, text, std::strlen(text));
        return;
    }
    if (format < kDefault || format > kUtf32BE)
        return;
    PvVector<wchar_t> wide;
    PvCharMapper::multiByteToWideChar(kStrBufSystemCodePage, text, -1, wide);
    if (!wide.isEmpty())
        WriteString(format, buffer, wide.asArrayPtr());
}

void KtStringBuf::WriteString(CharFormat format, PvStreamBuf *buffer, const wchar_t *text)
{
    if (!text || !buffer)
        return;
    switch (format) {
    case kAnsi: {
        PvVector<char> narrow;
        PvCharMapper::wideCharToMultiByte(kStrBufSystemCodePage, text, -1, narrow);
        strBufWrite(buffer, narrow.asArrayPtr(), std::strlen(narrow.asArrayPtr()));
        return;
    }
    case kUtf8: {
        PvVector<char> utf8;
        PvCharMapper::unicodeToUtf8(text, -1, utf8);
        if (!utf8.isEmpty())
            strBufWrite(buffer, utf8.asArrayPtr(), std::strlen(utf8.asArrayPtr()));
        return;
    }
    case kDefault:
        strBufWriteUnits(kUtf16LE, buffer, text);
        return;
    case kUtf16LE:
    case kUtf16BE:
    case kUtf32LE:
    case kUtf32BE:
        strBufWriteUnits(format, buffer, text);
        return;
    }
}

void KtStringBuf::WriteNL(CharFormat format, PvStreamBuf *buffer, bool wide)
{
    if (wide)
        WriteString(format, buffer, L"\r\n");
    else
        WriteString(format, buffer, "\r\n");
}

void KtStringBuf::WriteSpace(CharFormat format, PvStreamBuf *buffer, bool wide)
{
    if (wide)
        WriteString(format, buffer, L" ");
    else
        WriteString(format, buffer, " ");
}

void KtStringBuf::WriteTab(CharFormat format, PvStreamBuf *buffer, bool wide)
{
    if (wide)
        WriteString(format, buffer, L"\t");
    else
        WriteString(format, buffer, "\t");
}

void KtStringBuf::WriteOdInt8(CharFormat format, PvStreamBuf *buffer, std::int8_t value)
{
    strBufWriteNumber(format, buffer, "%6d", int(value));
}

void KtStringBuf::WriteOdInt16(CharFormat format, PvStreamBuf *buffer, std::int16_t value)
{
    strBufWriteNumber(format, buffer, "%6d", int(value));
}

void KtStringBuf::WriteOdInt32(CharFormat format, PvStreamBuf *buffer, std::int32_t value)
{
    strBufWriteNumber(format, buffer, "%9d", int(value));
}

void KtStringBuf::WriteOdUInt8(CharFormat format, PvStreamBuf *buffer, std::uint8_t value)
{
    strBufWriteNumber(format, buffer, "%6u", unsigned(value));
}

void KtStringBuf::WriteOdUInt16(CharFormat format, PvStreamBuf *buffer, std::uint16_t value)
{
    strBufWriteNumber(format, buffer, "%6u", unsigned(value));
}

void KtStringBuf::WriteOdUInt32(CharFormat format, PvStreamBuf *buffer, std::uint32_t value)
{
    strBufWriteNumber(format, buffer, "%6u", unsigned(value));
}

void KtStringBuf::WriteOdFloat(CharFormat format, PvStreamBuf *buffer, float value)
{
    strBufWriteNumber(format, buffer, "%f", double(value));
}

void KtStringBuf::WriteOdDouble(CharFormat format, PvStreamBuf *buffer, double value)
{
    strBufWriteNumber(format, buffer, "%f", value);
}
