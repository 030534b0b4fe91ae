#pragma once

// Reading text files line by line in the encoding their byte-order mark names, and writing text,
// line ends, marks and numbers in a chosen encoding.

#include "KtRxObject.h"
#include "KtString.h"
#include "PvDatabaseExport.h"

#include <cstdint>

class PvStreamBuf;

/// A line reader over a stream buffer. Lines end at CR, LF, or a pair of them in either order;
/// two LFs in a row also count as one line end, so the empty line between them is dropped.
class PVDATABASE_EXPORT KtStringBuf : public KtRxObject
{
public:
    KTRX_DECLARE_CLASS(KtStringBuf)

    /// The encoding of a text; the values are stored by callers.
    enum CharFormat : std::int32_t {
        kDefault = 0, ///< no mark; read as ANSI, written as UTF-16 little-endian
        kAnsi = 1,    ///< the system code page, no mark
        kUtf8 = 2,    ///< EF BB BF
        kUtf16LE = 3, ///< FF FE
        kUtf16BE = 4, ///< FE FF
        kUtf32LE = 5, ///< FF FE 00 00
        kUtf32BE = 6  ///< 00 00 FE FF
    };

    KtStringBuf();
    /// Deletes the stream buffer.
    ~KtStringBuf() override;
    KtStringBuf(const KtStringBuf &) = delete;
    KtStringBuf &operator=(const KtStringBuf &) = delete;

    /// The next line without its line end; empty at the end of the stream or without a buffer.
    /// Errors of the stream buffer pass through.
    virtual KtString getString();

    /// Takes ownership of buffer (deleting any earlier one), detects its format from its first
    /// bytes and stores it. Returns the bytes read as a little-endian number (1 when there were
    /// none; the low two bytes for formats 1, 3 and 4).
    std::uint32_t init(PvStreamBuf *buffer);
    /// The format the buffer's first bytes give, without storing it; kDefault without a buffer.
    /// The buffer is left at its start.
    CharFormat DetermineCharFormat();

    CharFormat charFormat() const { return m_charFormat; }

    /// The next character in the stored format; 0 at the end of the stream or for an unknown
    /// format. Characters at U+FFFF and above in UTF-32 read as "?".
    wchar_t ReadChar();

    /// Byte length of the mark of the stored format.
    int GetUnicodeHeaderSize() const;
    /// Bytes per code unit of the stored format.
    int GetUnicodeBitSize() const;

    wchar_t FromANSI(unsigned char byte) const;
    wchar_t FromUTF8(unsigned char byte) const;
    wchar_t FromUTF16LE(std::uint16_t unit) const;
    wchar_t FromUTF16BE(std::uint16_t unit) const;
    wchar_t FromUTF32LE(std::uint32_t unit) const;
    wchar_t FromUTF32BE(std::uint32_t unit) const;

    static void Swap2BytesNumber(std::uint16_t &value);
    static void Swap4BytesNumber(std::uint32_t &value);
    /// Swaps the two low-order bytes, leaving the high-order ones.
    static void Swap2BytesChar(wchar_t &ch);

    /// The mark of formats 2 to 6 read as a little-endian number; 0 for the others.
    static std::uint32_t GetUnicodeHeaderForType(CharFormat format);
    /// 3, 2, 2, 4, 4 for formats 2 to 6; 0 for the others.
    static int GetUnicodeHeaderSizeForType(CharFormat format);
    /// 2 for UTF-16, 4 for UTF-32, else 1.
    static int GetUnicodeBitSizeForType(CharFormat format);
    /// kDefault becomes kUtf16LE.
    static void DefaultingType(CharFormat &format);
    static void DefaultUTF16Type(CharFormat &format);
    static void DefaultUTF32Type(CharFormat &format);

    /// Writes the mark of format; kDefault writes the UTF-16 little-endian one, kAnsi and unknown
    /// formats write nothing. Writing appends at the buffer's position and moves past the bytes.
    static void WriteUnicodeHeader(CharFormat format, PvStreamBuf *buffer);
    /// Narrow text in the system code page (escapes decoded for the Unicode formats); kAnsi
    /// writes the bytes as they are. No mark, no terminating NUL; null text writes nothing.
    static void WriteString(CharFormat format, PvStreamBuf *buffer, const char *text);
    /// Wide text; kAnsi writes \U+XXXX escapes for the characters the code page lacks.
    static void WriteString(CharFormat format, PvStreamBuf *buffer, const wchar_t *text);
    /// "\r\n", " " and "\t" in format; wide only chooses the literal, the bytes are the same.
    static void WriteNL(CharFormat format, PvStreamBuf *buffer, bool wide);
    static void WriteSpace(CharFormat format, PvStreamBuf *buffer, bool wide);
    static void WriteTab(CharFormat format, PvStreamBuf *buffer, bool wide);
    /// "%6d" and "%6u"; WriteOdInt32 uses "%9d", the floating forms "%f".
    static void WriteOdInt8(CharFormat format, PvStreamBuf *buffer, std::int8_t value);
    static void WriteOdInt16(CharFormat format, PvStreamBuf *buffer, std::int16_t value);
    static void WriteOdInt32(CharFormat format, PvStreamBuf *buffer, std::int32_t value);
    static void WriteOdUInt8(CharFormat format, PvStreamBuf *buffer, std::uint8_t value);
    static void WriteOdUInt16(CharFormat format, PvStreamBuf *buffer, std::uint16_t value);
    static void WriteOdUInt32(CharFormat format, PvStreamBuf *buffer, std::uint32_t value);
    static void WriteOdFloat(CharFormat format, PvStreamBuf *buffer, float value);
    static void WriteOdDouble(CharFormat format, PvStreamBuf *buffer, double value);

private:
    wchar_t readChar(std::uint32_t &bytesRead);
    std::uint32_t readUnits(void *buf, std::uint32_t count);

    PvStreamBuf *m_pStreamBuf = nullptr;
    CharFormat m_charFormat = kDefault;
};
