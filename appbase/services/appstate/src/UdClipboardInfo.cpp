// The clipboard information record and its blocks.

#include "UdClipboardInfo.h"

#include <cstring>
#include <string>

namespace {

template <std::size_t N> void clipInfoPut(char (&field)[N], const OrelString &text)
{
    std::string bytes(text.Char_str());
    if (bytes.size() > N - 1) {
        // Cut between characters, so that a reader never meets half of a multi-byte one: the
        // longest prefix of the wide text whose narrow form fits.
        const std::wstring wide(text.WChar_str());
        std::size_t fits = 0;
        std::size_t tooLong = wide.size();
        while (tooLong - fits > 1) {
            const std::size_t middle = fits + (tooLong - fits) / 2;
            if (std::strlen(OrelString(wide.substr(0, middle).c_str()).Char_str()) <= N - 1)
                fits = middle;
            else
                tooLong = middle;
        }
        bytes = OrelString(wide.substr(0, fits).c_str()).Char_str();
    }
    std::memcpy(field, bytes.data(), bytes.size());
    field[bytes.size()] = '\0';
}

template <std::size_t N> OrelString clipInfoGet(const char (&field)[N])
{
    // A field without its terminator ends at its last byte.
    const void *end = std::memchr(field, '\0', N);
    const std::size_t length = end ? std::size_t(static_cast<const char *>(end) - field) : N;
    return OrelString(std::string(field, length).c_str());
}

template <std::size_t N> void clipInfoPut(char32_t (&field)[N], const OrelString &text)
{
    const wchar_t *wide = text.WChar_str();
    std::size_t i = 0;
    for (; i < N - 1 && wide[i]; ++i)
        field[i] = char32_t(wide[i]);
    field[i] = U'\0';
}

template <std::size_t N> OrelString clipInfoGet(const char32_t (&field)[N])
{
    std::wstring text;
    for (std::size_t i = 0; i < N && field[i]; ++i) {
        const char32_t c = field[i];
        // Outside Unicode or a surrogate: the replacement character.
        text += (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) ? L'\uFFFD' : wchar_t(c);
    }
    return OrelString(text.c_str());
}

} // namespace

UdClipboardInfo::UdClipboardInfo()
{
    std::memset(&m_data, 0, sizeof m_data);
    std::memset(&m_dataUnicode, 0, sizeof m_dataUnicode);
}

template <class Block> void UdClipboardInfo::readBlock(const Block &block)
{
    m_tempFileName = clipInfoGet(block.tempFileName);
    m_secondName = clipInfoGet(block.secondName);
    m_signature = clipInfoGet(block.signature);
    m_value = block.value;
    m_insertPoint.set(block.insertPoint[0], block.insertPoint[1], block.insertPoint[2]);
    for (int i = 0; i < 4; ++i)
        m_integers[i] = std::int32_t(std::uint32_t(std::uint64_t(block.integers[i])));
    m_view = block.view;
    m_threadId = block.threadId;
    std::memcpy(m_reserved, block.reserved, sizeof m_reserved);
}

template <class Block> void UdClipboardInfo::fillBlock(Block &block) const
{
    std::memset(&block, 0, sizeof block);
    clipInfoPut(block.tempFileName, m_tempFileName);
    clipInfoPut(block.secondName, m_secondName);
    clipInfoPut(block.signature, m_signature);
    block.value = m_value;
    block.insertPoint[0] = m_insertPoint.x;
    block.insertPoint[1] = m_insertPoint.y;
    block.insertPoint[2] = m_insertPoint.z;
    for (int i = 0; i < 4; ++i)
        block.integers[i] = m_integers[i];
    block.view = m_view;
    block.threadId = m_threadId;
    std::memcpy(block.reserved, m_reserved, sizeof m_reserved);
}

void UdClipboardInfo::initialize(const UdClipboardInfoDataStruct *block)
{
    if (block)
        readBlock(*block);
}

void UdClipboardInfo::initializeUnicode(const UdClipboardInfoDataUnicodeStruct *block)
{
    if (block)
        readBlock(*block);
}

const UdClipboardInfoDataStruct *UdClipboardInfo::getData()
{
    fillBlock(m_data);
    return &m_data;
}

const UdClipboardInfoDataUnicodeStruct *UdClipboardInfo::getDataUnicode()
{
    fillBlock(m_dataUnicode);
    return &m_dataUnicode;
}
