// The clipboard information record and its blocks.

#include "UdClipboardInfo.h"

#include <cstring>
#include <string>

namespace {

template <std::size_t N> void clipInfoPutNarrow(char (&field)[N], const OrelString &text)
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

template <std::size_t N> OrelString clipInfoGetNarrow(const char (&field)[N])
{
    // A field without its terminator ends at its last byte.
    const void *end = std::memchr(field, '\0', N);
    const std::size_t length = end ? std::size_t(static_cast<const char *>(end) - field) : N;
    return OrelString(std::string(field, length).c_str());
}

template <std::size_t N> void clipInfoPutWide(char32_t (&field)[N], const OrelString &text)
{
    const wchar_t *wide = text.WChar_str();
    std::size_t i = 0;
    for (; i < N - 1 && wide[i]; ++i)
        field[i] = char32_t(wide[i]);
    field[i] = U'\0';
}

template <std::size_t N> OrelString clipInfoGetWide(const char32_t (&field)[N])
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

void UdClipboardInfo::initialize(const UdClipboardInfoDataStruct *block)
{
    if (!block)
        return;
    m_tempFileName = clipInfoGetNarrow(block->tempFileName);
    m_secondName = clipInfoGetNarrow(block->secondName);
    m_signature = clipInfoGetNarrow(block->signature);
    m_value = block->value;
    m_insertPoint.set(block->insertPoint[0], block->insertPoint[1], block->insertPoint[2]);
    for (int i = 0; i < 4; ++i)
        m_integers[i] = std::int32_t(std::uint32_t(std::uint64_t(block->integers[i])));
    m_view = block->view;
    m_threadId = block->threadId;
    std::memcpy(m_reserved, block->reserved, sizeof m_reserved);
}

void UdClipboardInfo::initializeUnicode(const UdClipboardInfoDataUnicodeStruct *block)
{
    if (!block)
        return;
    m_tempFileName = clipInfoGetWide(block->tempFileName);
    m_secondName = clipInfoGetWide(block->secondName);
    m_signature = clipInfoGetWide(block->signature);
    m_value = block->value;
    m_insertPoint.set(block->insertPoint[0], block->insertPoint[1], block->insertPoint[2]);
    for (int i = 0; i < 4; ++i)
        m_integers[i] = std::int32_t(std::uint32_t(std::uint64_t(block->integers[i])));
    m_view = block->view;
    m_threadId = block->threadId;
    std::memcpy(m_reserved, block->reserved, sizeof m_reserved);
}

const UdClipboardInfoDataStruct *UdClipboardInfo::getData()
{
    std::memset(&m_data, 0, sizeof m_data);
    clipInfoPutNarrow(m_data.tempFileName, m_tempFileName);
    clipInfoPutNarrow(m_data.secondName, m_secondName);
    clipInfoPutNarrow(m_data.signature, m_signature);
    m_data.value = m_value;
    m_data.insertPoint[0] = m_insertPoint.x;
    m_data.insertPoint[1] = m_insertPoint.y;
    m_data.insertPoint[2] = m_insertPoint.z;
    for (int i = 0; i < 4; ++i)
        m_data.integers[i] = m_integers[i];
    m_data.view = m_view;
    m_data.threadId = m_threadId;
    std::memcpy(m_data.reserved, m_reserved, sizeof m_reserved);
    return &m_data;
}

const UdClipboardInfoDataUnicodeStruct *UdClipboardInfo::getDataUnicode()
{
    std::memset(&m_dataUnicode, 0, sizeof m_dataUnicode);
    clipInfoPutWide(m_dataUnicode.tempFileName, m_tempFileName);
    clipInfoPutWide(m_dataUnicode.secondName, m_secondName);
    clipInfoPutWide(m_dataUnicode.signature, m_signature);
    m_dataUnicode.value = m_value;
    m_dataUnicode.insertPoint[0] = m_insertPoint.x;
    m_dataUnicode.insertPoint[1] = m_insertPoint.y;
    m_dataUnicode.insertPoint[2] = m_insertPoint.z;
    for (int i = 0; i < 4; ++i)
        m_dataUnicode.integers[i] = m_integers[i];
    m_dataUnicode.view = m_view;
    m_dataUnicode.threadId = m_threadId;
    std::memcpy(m_dataUnicode.reserved, m_reserved, sizeof m_reserved);
    return &m_dataUnicode;
}
