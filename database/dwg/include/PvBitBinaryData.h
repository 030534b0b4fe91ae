#pragma once

// Bytes that end inside a byte, passed by value.

#include <cstdint>
#include <memory>
#include <vector>

/// A byte array with a length in bits: (bit length + 7) / 8 bytes, the valid bits of the last
/// byte at its top. Copies share the bytes until one of them changes them.
class PvBitBinaryData
{
public:
    PvBitBinaryData() = default;

    std::uint32_t bitLength() const { return m_bitLength; }

    /// Sets the bit length and sizes the bytes to hold it; new bytes are zero.
    void setBitLength(std::uint32_t bits)
    {
        m_bitLength = bits;
        resize(bits / 8 + (bits % 8 ? 1 : 0));
    }

    std::uint32_t size() const
    {
        return m_pBytes ? static_cast<std::uint32_t>(m_pBytes->size()) : 0;
    }

    void resize(std::uint32_t bytes)
    {
        if (bytes == size())
            return;
        detach();
        m_pBytes->resize(bytes);
    }

    /// The bytes; null while there are none.
    const unsigned char *data() const
    {
        return m_pBytes && !m_pBytes->empty() ? m_pBytes->data() : nullptr;
    }

    /// The bytes, no longer shared with any copy; null while there are none.
    unsigned char *data()
    {
        if (!m_pBytes || m_pBytes->empty())
            return nullptr;
        detach();
        return m_pBytes->data();
    }

private:
    void detach()
    {
        if (!m_pBytes)
            m_pBytes = std::make_shared<std::vector<unsigned char>>();
        else if (m_pBytes.use_count() > 1)
            m_pBytes = std::make_shared<std::vector<unsigned char>>(*m_pBytes);
    }

    std::shared_ptr<std::vector<unsigned char>> m_pBytes;
    std::uint32_t m_bitLength = 0;
};
