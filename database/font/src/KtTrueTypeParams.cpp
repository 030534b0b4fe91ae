// Family name and bold and italic flags from the naming table of TrueType, OpenType and
// TrueType-collection files, read without loading the font.

#include "KtFont.h"
#include "KtFontServices.h"
#include "KtString.h"
#include "PvFileSystem.h"
#include "PvStreamBuf.h"

#include <cstdint>
#include <memory>
#include <string>

namespace {

/// Big-endian reads over a stream that never go past its end: every read and seek is checked
/// against the length first, so a short or lying file fails instead of throwing.
class KtTrueTypeParamsReader
{
public:
    // The stream is borrowed and must outlive the reader. Its length is taken once here, and the
    // later bound checks compare against that value.
    explicit KtTrueTypeParamsReader(PvStreamBuf *stream)
        : m_stream(stream), m_length(stream->length())
    {}

    std::uint64_t length() const { return m_length; }

    std::uint64_t tell() { return m_stream->tell(); }

    /// Whether count more bytes lie between the position and the end.
    bool has(std::uint64_t count)
    {
        const std::uint64_t at = tell();
        // The position is tested first because the subtraction is unsigned and would wrap round to
        // a huge count if the position lay past the end.
        return at <= m_length && count <= m_length - at;
    }

    // Checks before it reads, so a failed call leaves both the position and out as they were; u16
    // and u32 inherit this and leave their value untouched. A count of 0 succeeds without a read.
    bool bytes(void *out, std::uint32_t count)
    {
        if (!has(count))
            return false;
        if (count)
            m_stream->readBytes(out, count);
        return true;
    }

    bool u16(std::uint16_t &value)
    {
        unsigned char b[2];
        if (!bytes(b, 2))
            return false;
        value = static_cast<std::uint16_t>((b[0] << 8) | b[1]);
        return true;
    }

    bool u32(std::uint32_t &value)
    {
        unsigned char b[4];
        if (!bytes(b, 4))
            return false;
        // Each byte is widened before the shift, since a first byte of 0x80 or more shifted by 24
        // would not fit a signed int.
        value = (std::uint32_t(b[0]) << 24) | (std::uint32_t(b[1]) << 16)
                | (std::uint32_t(b[2]) << 8) | std::uint32_t(b[3]);
        return true;
    }

    /// Moves to an absolute position; false when the position is outside the data or the
    /// stream did not arrive there.
    bool seek(std::uint64_t position)
    {
        if (position > m_length)
            return false;
        return m_stream->seek(position, PvIO::eSeekBegin) == position && tell() == position;
    }

private:
    PvStreamBuf *m_stream;
    std::uint64_t m_length;
};

// Only the tag is folded to lower case, so with ignoreCase the name must be given in lower case:
// "otto" matches OTTO. The name must hold at least four characters.
bool ktTrueTypeTagIs(const unsigned char tag[4], const char *name, bool ignoreCase)
{
    for (int i = 0; i < 4; ++i) {
        unsigned char c = tag[i];
        if (ignoreCase && c >= 'A' && c <= 'Z')
            c = static_cast<unsigned char>(c - 'A' + 'a');
        if (c != static_cast<unsigned char>(name[i]))
            return false;
    }
    return true;
}

// Changes A to Z only and leaves other letters alone, so the result does not depend on the locale.
void ktTrueTypeLower(std::wstring &text)
{
    for (wchar_t &c : text)
        if (c >= L'A' && c <= L'Z')
            c = static_cast<wchar_t>(c - L'A' + L'a');
}

/// Decodes a name string of length bytes at the position by its encoding: UTF-16 big-endian
/// for encoding 1, else 8-bit text up to the first zero byte. False when the bytes are not all
/// there.
bool ktTrueTypeDecodeName(KtTrueTypeParamsReader &reader, std::uint16_t encoding,
                          std::uint16_t length, std::wstring &text)
{
    if (!reader.has(length))
        return false;
    std::string raw(length, '\0');
    if (!reader.bytes(&raw[0], length))
        return false;
    text.clear();
    if (encoding == 1) {
        // An odd last byte is dropped: a length of 5 gives two units, and unit(i) never reads past
        // raw.
        const std::size_t units = length / 2;
        auto unit = [&raw](std::size_t i) {
            return static_cast<std::uint32_t>((static_cast<unsigned char>(raw[2 * i]) << 8)
                                              | static_cast<unsigned char>(raw[2 * i + 1]));
        };
        for (std::size_t i = 0; i < units; ++i) {
            std::uint32_t cp = unit(i);
            if (cp == 0)
                break;
            // A high and a low surrogate become one code point: D83D DE00 gives 0x10000 + (0x3D <<
            // 10) + 0x200 = 0x1F600. A surrogate without its partner is kept as it stands.
            if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < units) {
                const std::uint32_t low = unit(i + 1);
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                    ++i;
                }
            }
            text.push_back(static_cast<wchar_t>(cp));
        }
    } else {
        for (char c : raw) {
            if (c == '\0')
                break;
            // Each byte becomes the character of the same number. The step through unsigned char
            // keeps bytes from 0x80 up from turning negative.
            text.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
        }
    }
    return true;
}

// Reads one font whose header begins at the reader's position: header, table directory, then
// naming table. It returns true only when a record held a non-empty family name. The flags are
// raised but never cleared, possibly even before a false return, so the caller has to start them
// at false.
bool ktTrueTypeReadFont(KtTrueTypeParamsReader &reader, std::wstring &family, bool &bold,
                        bool &italic)
{
    unsigned char tag[4];
    std::uint16_t tables = 0;
    if (!reader.bytes(tag, 4) || !reader.u16(tables) || !reader.has(6))
        return false;
    const bool version1 = tag[0] == 0 && tag[1] == 1 && tag[2] == 0 && tag[3] == 0;
    if (!version1 && !ktTrueTypeTagIs(tag, "otto", true) && !ktTrueTypeTagIs(tag, "true", false))
        return false;
    // Steps over the six header bytes behind the table count, then checks the whole directory at
    // 16 bytes an entry: 12 tables need 192 bytes.
    if (tables == 0 || !reader.seek(reader.tell() + 6) || !reader.has(std::uint64_t(tables) * 16))
        return false;

    std::uint32_t nameOffset = 0;
    bool haveName = false;
    for (std::uint16_t i = 0; i < tables && !haveName; ++i) {
        std::uint32_t checksum = 0, offset = 0, length = 0;
        if (!reader.bytes(tag, 4) || !reader.u32(checksum) || !reader.u32(offset)
            || !reader.u32(length))
            return false;
        if (tag[0] == 0)
            return false;
        if (ktTrueTypeTagIs(tag, "name", true)) {
            nameOffset = offset;
            haveName = true;
        }
    }
    // The offset counts from the start of the stream, not of this font, so the fonts inside a
    // collection need no correction.
    if (!haveName || !reader.seek(nameOffset))
        return false;
    std::uint16_t format = 0, count = 0, storage = 0;
    if (!reader.u16(format) || !reader.u16(count) || !reader.u16(storage) || count == 0
        || !reader.has(std::uint64_t(count) * 12))
        return false;

    bool found = false;
    for (std::uint16_t i = 0; i < count; ++i) {
        std::uint16_t platform = 0, encoding = 0, language = 0, nameId = 0, length = 0, offset = 0;
        // A truncated or bad record ends the loop instead of failing the font; family names
        // gathered before it still count.
        if (!reader.u16(platform) || !reader.u16(encoding) || !reader.u16(language)
            || !reader.u16(nameId) || !reader.u16(length) || !reader.u16(offset))
            break;
        // Name 1 is the family and name 2 the style. Encoding 10 is passed over whatever the
        // platform, as the decoder knows only 16-bit and 8-bit text.
        if ((nameId != 1 && nameId != 2) || encoding == 10)
            continue;
        // The strings lie apart from the records, so the place of the next record is kept here and
        // restored at the end of the pass.
        const std::uint64_t back = reader.tell();
        std::wstring text;
        if (!reader.seek(std::uint64_t(nameOffset) + storage + offset)
            || !ktTrueTypeDecodeName(reader, encoding, length, text))
            break;
        // "Bold Italic" becomes "bold italic" and raises both flags; a style such as "Bold I"
        // counts as italic too.
        if (nameId == 2) {
            ktTrueTypeLower(text);
            if (text.find(L"bold") != std::wstring::npos)
                bold = true;
            if (text.find(L"italic") != std::wstring::npos
                || text.find(L"bold i") != std::wstring::npos)
                italic = true;
        } else if (!text.empty()) {
            // The test looks for a substring, so the same family repeated for another language or
            // platform is added once. After "Arial Narrow" a record "Arial" adds nothing, while
            // the reverse order gives "Arial & Arial Narrow".
            if (family.find(text) == std::wstring::npos) {
                if (!family.empty())
                    family += L" & ";
                family += text;
            }
            found = true;
        }
        if (!reader.seek(back))
            break;
    }
    return found;
}

} // namespace

// Reads a single font from the stream's current position and does not take over the stream. The
// family is assigned only on success, while bold and italic are only ever raised, so the caller
// sets them to false first.
bool getTrueTypeFontParams(PvStreamBuf *stream, KtString &family, bool &bold, bool &italic)
{
    if (!stream)
        return false;
    try {
        KtTrueTypeParamsReader reader(stream);
        std::wstring name;
        if (!ktTrueTypeReadFont(reader, name, bold, italic))
            return false;
        family = name.c_str();
        return true;
    } catch (...) {
        return false;
    }
}

// Works on local values and writes the descriptor only at the end, so a failure leaves it
// unchanged. A single font must yield a family name; a collection needs one from at least one of
// its fonts.
bool KtDbFontServices::getTTFParamFromFile(KtString path, PvTtfDescriptor &descriptor) const
{
    if (path.isEmpty() || !PvFileSystem::isFileExisting(path.kwszPtr()))
        return false;
    std::unique_ptr<PvStreamBuf> stream;
    try {
        stream.reset(PvFileSystem::createFileBuf(path.kwszPtr(), PvIO::eRead,
                                                 static_cast<PvIO::ShareMode>(0x40),
                                                 PvIO::eOpenExisting));
    } catch (...) {
        return false;
    }
    if (!stream)
        return false;

    bool bold = false;
    bool italic = false;
    std::wstring family;
    try {
        KtTrueTypeParamsReader reader(stream.get());
        unsigned char tag[4];
        // The tag is only peeked at: ktTrueTypeReadFont reads it again, so the position goes back
        // to 0.
        if (!reader.bytes(tag, 4) || !reader.seek(0))
            return false;
        if (!ktTrueTypeTagIs(tag, "ttcf", false)) {
            if (!ktTrueTypeReadFont(reader, family, bold, italic))
                return false;
        } else {
            std::uint16_t major = 0, minor = 0;
            std::uint32_t fonts = 0;
            if (!reader.bytes(tag, 4) || !reader.u16(major) || !reader.u16(minor)
                || !reader.u32(fonts))
                return false;
            if ((major != 1 && major != 2) || minor != 0)
                return false;
            // Checking the offset list against the file's size also bounds the loop below,
            // whatever number of fonts the header claims.
            if (!reader.has(std::uint64_t(fonts) * 4))
                return false;
            for (std::uint32_t i = 0; i < fonts; ++i) {
                std::uint32_t offset = 0;
                // The offsets follow the 12-byte header, so font 2 has its offset at byte 20. A
                // font that cannot be reached or read is passed over and the others are still
                // used.
                if (!reader.seek(12 + std::uint64_t(i) * 4) || !reader.u32(offset)
                    || !reader.seek(offset))
                    continue;
                std::wstring one;
                // All fonts share the two flags, so one bold font marks the whole collection bold.
                if (!ktTrueTypeReadFont(reader, one, bold, italic))
                    continue;
                if (!family.empty())
                    family += L" & ";
                family += one;
            }
            if (family.empty())
                return false;
        }
    } catch (...) {
        return false;
    }

    descriptor.setBold(bold);
    descriptor.setItalic(italic);
    descriptor.setTypeface(KtString(family.c_str()));
    return true;
}
