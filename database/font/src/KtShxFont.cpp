// SHX fonts: reading the files.

#include "KtShxFont.h"

#include "PvStreamBuf.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <cwctype>
#include <memory>
#include <string>

namespace {

// Shape data offsets are 32-bit signed, so nothing larger is ever read into memory.
constexpr std::uint64_t kShxFontMaxBytes = 0x7FFFFFFFu;

/// A reader over the file bytes that delivers nothing past their end.
class KtShxFontCursor
{
public:
    KtShxFontCursor(const PvBinaryData &data, std::size_t position) : m_data(data), m_pos(position)
    {}

    std::size_t position() const { return m_pos; }

    void setPosition(std::size_t position) { m_pos = position; }

    std::size_t left() const { return m_pos < m_data.size() ? m_data.size() - m_pos : 0; }

    bool u8(std::uint8_t &value)
    {
        if (left() < 1)
            return false;
        value = m_data[m_pos++];
        return true;
    }

    bool u16(std::uint16_t &value)
    {
        if (left() < 2)
            return false;
        value = static_cast<std::uint16_t>(m_data[m_pos] | (m_data[m_pos + 1] << 8));
        m_pos += 2;
        return true;
    }

    bool u32(std::uint32_t &value)
    {
        if (left() < 4)
            return false;
        value = 0;
        for (int i = 3; i >= 0; --i)
            value = (value << 8) | m_data[m_pos + std::size_t(i)];
        m_pos += 4;
        return true;
    }

    /// Moves past the NUL that ends a name; false when the data ends first.
    bool skipName()
    {
        while (m_pos < m_data.size())
            if (m_data[m_pos++] == 0)
                return true;
        return false;
    }

private:
    const PvBinaryData &m_data;
    std::size_t m_pos;
};

/// The whole stream from position 0; false when it cannot be read.
bool shxFontReadAll(PvStreamBuf *stream, PvBinaryData &data)
{
    data.clear();
    const std::uint64_t length = stream->length();
    if (length > kShxFontMaxBytes)
        return false;
    stream->seek(0, PvIO::eSeekBegin);
    data.resize(static_cast<std::size_t>(length));
    if (length != 0)
        stream->readBytes(data.data(), static_cast<std::uint32_t>(length));
    return true;
}

/// Reads one byte when the stream has one.
bool shxFontNextByte(PvStreamBuf *stream, std::uint64_t length, unsigned char &byte)
{
    if (stream->tell() >= length)
        return false;
    byte = stream->readByte();
    return true;
}

} // namespace

KtShxFont::KtShxFont() = default;
KtShxFont::~KtShxFont() = default;

std::uint32_t KtShxFont::readFontFlags(PvStreamBuf *stream)
{
    if (stream == nullptr)
        return 0;
    stream->seek(0, PvIO::eSeekBegin);
    const std::uint64_t length = stream->length();
    std::string signature;
    unsigned char byte = 0;
    // The first 23 bytes; a signature that does not end there goes on to a 0x1A or 41 bytes.
    while (signature.size() < 23 && shxFontNextByte(stream, length, byte))
        signature.push_back(static_cast<char>(byte));
    if (signature.size() == 23 && byte != 0x1A) {
        while (signature.size() < 41 && shxFontNextByte(stream, length, byte)) {
            signature.push_back(static_cast<char>(byte));
            if (byte == 0x1A)
                break;
        }
        if (signature.size() == 41 && byte != 0x1A)
            signature.resize(40);
    }
    // The signature is a C text: a NUL ends it.
    const std::size_t nul = signature.find('\0');
    if (nul != std::string::npos)
        signature.resize(nul);

    const auto has = [&signature](const char *text) {
        return signature.find(text) != std::string::npos;
    };
    if (has("bigfont"))
        return kBigFont;
    if (has("unifont 1.0"))
        return kUnifont;
    if (has("shapes 1.1") || has("shapes 175"))
        return kShapeFile | kShx11;
    if (has("1.0"))
        return has("shapes") ? (kShapeFile | kShx10) : kShx10;
    if (has("1.1"))
        return kShx11;
    return 0;
}

KtShxFont *KtShxFont::createFont(PvStreamBuf *stream)
{
    if (stream == nullptr)
        return nullptr;
    std::uint32_t kind = 0;
    try {
        kind = readFontFlags(stream);
    } catch (...) {
        kind = 0;
    }
    KtShxFont *font = nullptr;
    if (kind != 0) {
        font = (kind & kBigFont) ? new KtShxBigFont : new KtShxFont;
        // A damaged file keeps what was read before the damage; nothing is thrown from here.
        try {
            (void)font->initialize(stream);
        } catch (...) {
        }
    }
    delete stream;
    return font;
}

Tavo::ErrorStatus KtShxFont::initialize(PvStreamBuf *stream)
{
    if (stream == nullptr)
        return Tavo::eFileInternalErr;
    m_flags = readFontFlags(stream);
    if (m_flags == 0)
        return Tavo::eFileInternalErr;
    const std::size_t start = static_cast<std::size_t>(stream->tell());
    clearIndex();
    if (!shxFontReadAll(stream, m_shapeData))
        return Tavo::eFileInternalErr;

    const auto slots = std::make_shared<PvShapeInfoSlots>();
    KtShxFontCursor in(m_shapeData, start);
    bool haveInfo = false;
    std::size_t infoOffset = 0;

    if (m_flags & kUnifont) {
        std::uint16_t count = 0;
        (void)in.u16(count);
        for (std::uint16_t i = 0; i < count; ++i) {
            std::uint16_t code = 0;
            std::uint16_t length = 0;
            if (!in.u16(code) || !in.u16(length) || in.left() < length)
                break;
            const std::size_t offset = in.position();
            m_index.emplace(code, _PvShapeInfo{static_cast<std::int32_t>(offset), slots});
            if (i == 0 && code == 0) {
                haveInfo = true;
                infoOffset = offset;
            }
            in.setPosition(offset + length);
        }
    } else {
        std::uint16_t first = 0;
        std::uint16_t last = 0;
        std::uint16_t count = 0;
        if (in.u16(first) && in.u16(last) && in.u16(count)) {
            m_firstCode = static_cast<std::int16_t>(first);
            m_lastCode = static_cast<std::int16_t>(last);
            // Entries the data cannot hold are not there.
            if (count > in.left() / 4)
                count = static_cast<std::uint16_t>(in.left() / 4);
            const std::size_t indexEnd = in.position() + std::size_t(count) * 4;
            std::size_t offset = indexEnd;
            int symbolCodes = 0;
            for (std::uint16_t i = 0; i < count; ++i) {
                std::uint16_t code = 0;
                std::uint16_t length = 0;
                (void)in.u16(code);
                (void)in.u16(length);
                if (offset >= m_shapeData.size())
                    break;
                const bool inserted =
                        m_index.emplace(code,
                                        _PvShapeInfo{static_cast<std::int32_t>(offset), slots})
                                .second;
                if (inserted && code == 0) {
                    haveInfo = true;
                    infoOffset = offset;
                }
                if (code == 127 || code == 248)
                    ++symbolCodes;
                offset += length;
            }
            if (symbolCodes == 2 && !(m_flags & kShapeFile))
                m_flags |= kDosSymbols;
        }
    }

    if (haveInfo) {
        KtShxFontCursor info(m_shapeData, infoOffset);
        std::uint8_t above = 0;
        std::uint8_t below = 0;
        std::uint8_t modes = 0;
        if (info.skipName() && info.u8(above) && info.u8(below) && info.u8(modes)) {
            m_above = above;
            m_below = below;
            m_modes = modes;
        }
    }
    if (m_above == 0.0) {
        m_above = 1.0;
        m_below = 0.0;
    }
    noteLowCodes();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtShxFont::loadFromInitFile(PvStreamBuf *stream, int count, int dataLength,
                                              int above, int below, int modes, int fontFlags)
{
    m_above = above;
    m_below = below;
    m_modes = static_cast<std::uint8_t>(modes);
    m_flags = static_cast<std::uint32_t>(fontFlags);
    clearIndex();
    m_shapeData.clear();
    if (stream == nullptr || count < 0 || dataLength < 0)
        return Tavo::eOk;

    const std::uint64_t length = stream->length();
    const std::uint64_t here = stream->tell();
    const std::uint64_t left = here < length ? length - here : 0;
    // The stream bounds both the index and the data.
    const std::uint64_t entries = std::min<std::uint64_t>(std::uint64_t(count), left / 6);
    PvBinaryData raw(static_cast<std::size_t>(entries * 6));
    if (!raw.empty())
        stream->readBytes(raw.data(), static_cast<std::uint32_t>(raw.size()));
    const std::uint64_t dataLeft = left - entries * 6;
    m_shapeData.resize(static_cast<std::size_t>(std::min<std::uint64_t>(dataLength, dataLeft)));
    if (!m_shapeData.empty())
        stream->readBytes(m_shapeData.data(), static_cast<std::uint32_t>(m_shapeData.size()));

    const auto slots = std::make_shared<PvShapeInfoSlots>();
    KtShxFontCursor in(raw, 0);
    for (std::uint64_t i = 0; i < entries; ++i) {
        std::uint16_t code = 0;
        std::uint32_t offset = 0;
        (void)in.u16(code);
        (void)in.u32(offset);
        if (offset < m_shapeData.size())
            m_index.emplace(code, _PvShapeInfo{static_cast<std::int32_t>(offset), slots});
    }
    noteLowCodes();
    return Tavo::eOk;
}

void KtShxFont::noteLowCodes()
{
    for (std::uint16_t code = 0; code < m_lowCodes.size(); ++code)
        m_lowCodes[code] = m_index.find(code);
    m_lowCodesKnown = true;
}

bool KtShxFont::hasCharacter(wchar_t ch)
{
    return entryOf(static_cast<std::uint16_t>(ch)) != m_index.end();
}

KtShxFont::ShapeIndex::iterator KtShxFont::find(unsigned short code)
{
    return entryOf(code);
}

const char *KtShxFont::shapeNameByIndex(unsigned short code) const
{
    const auto it = m_index.find(code);
    if (it == m_index.end() || it->second.offset < 0)
        return nullptr;
    const std::size_t offset = static_cast<std::size_t>(it->second.offset);
    if (offset >= m_shapeData.size())
        return nullptr;
    // Only a name that ends inside the data is handed out.
    const void *nul = std::memchr(m_shapeData.data() + offset, 0, m_shapeData.size() - offset);
    if (nul == nullptr)
        return nullptr;
    return reinterpret_cast<const char *>(m_shapeData.data() + offset);
}

unsigned short KtShxFont::shapeIndexByName(const wchar_t *name) const
{
    if (name == nullptr)
        return 0;
    for (const auto &entry : m_index) {
        const char *shapeName = shapeNameByIndex(entry.first);
        if (shapeName == nullptr)
            continue;
        std::size_t i = 0;
        for (;; ++i) {
            const wchar_t a = static_cast<wchar_t>(static_cast<unsigned char>(shapeName[i]));
            const wchar_t b = name[i];
            if (std::towlower(static_cast<wint_t>(a)) != std::towlower(static_cast<wint_t>(b)))
                break;
            if (a == 0)
                return entry.first;
        }
    }
    return 0;
}

double KtShxFont::getAbove()
{
    return m_above;
}

double KtShxFont::getBelow()
{
    return m_below;
}

double KtShxFont::getHeight()
{
    return 0.0;
}

double KtShxFont::getAverageWidth()
{
    return 0.0;
}

bool KtShxFont::supportsVerticalMode()
{
    return (m_modes & 2) != 0;
}

bool KtShxFont::isVertical()
{
    return (m_modes & 1) != 0;
}

KtShxBigFont::KtShxBigFont() = default;
KtShxBigFont::~KtShxBigFont() = default;

Tavo::ErrorStatus KtShxBigFont::initialize(PvStreamBuf *stream)
{
    if (stream == nullptr)
        return Tavo::eFileInternalErr;
    m_flags = readFontFlags(stream);
    if (m_flags == 0)
        return Tavo::eFileInternalErr;
    const std::size_t start = static_cast<std::size_t>(stream->tell());
    clearIndex();
    m_ranges.clear();
    m_shapeData.clear();
    PvBinaryData file;
    if (!shxFontReadAll(stream, file))
        return Tavo::eFileInternalErr;

    KtShxFontCursor in(file, start);
    std::uint16_t count = 0;
    std::uint16_t rangeCount = 0;
    if (!in.u16(m_headerWord) || !in.u16(count) || !in.u16(rangeCount))
        return Tavo::eOk;
    for (std::uint16_t i = 0; i < rangeCount; ++i) {
        BigFontRange range;
        if (!in.u16(range.first) || !in.u16(range.last))
            break;
        m_ranges.push_back(range);
    }
    m_indexPosition = static_cast<std::uint32_t>(in.position());
    // Entries the file cannot hold are not there.
    if (count > in.left() / 8)
        count = static_cast<std::uint16_t>(in.left() / 8);
    m_indexCount = static_cast<std::int16_t>(count);
    m_dataPosition = m_indexPosition + 8u * count;
    m_shapeData.assign(file.begin() + m_dataPosition, file.end());

    const auto slots = std::make_shared<PvShapeInfoSlots>();
    for (std::uint16_t i = 0; i < count; ++i) {
        std::uint16_t code = 0;
        std::uint16_t length = 0;
        std::uint32_t offset = 0;
        (void)in.u16(code);
        (void)in.u16(length);
        (void)in.u32(offset);
        if (offset < m_dataPosition || offset - m_dataPosition >= m_shapeData.size())
            continue;
        m_index.emplace(code,
                        _PvShapeInfo{static_cast<std::int32_t>(offset - m_dataPosition), slots});
    }

    KtShxFontCursor info(m_shapeData, 0);
    std::uint8_t b[5] = {};
    if (info.skipName() && info.u8(b[0]) && info.u8(b[1]) && info.u8(b[2]) && info.u8(b[3])
        && info.u8(b[4])) {
        m_bigFontHeight = b[0] != 0 ? b[0] : 8;
        m_above = m_bigFontHeight;
        m_bigFontWidth = b[1] != 0 ? b[1] : b[3];
        m_modes = b[2];
    }
    return Tavo::eOk;
}

bool KtShxBigFont::isValidLeadByte(unsigned short value)
{
    for (const BigFontRange &range : m_ranges)
        if (range.first <= value && value <= range.last)
            return true;
    return false;
}
