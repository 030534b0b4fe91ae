#pragma once

// The 64-bit handle that names an object of a drawing database in files and in memory.

#include "PvEscapeText.h"

#include <cstdint>

/// One unsigned 64-bit value; 0 is the null handle and never names an object.
class KtDbHandle
{
public:
    KtDbHandle() = default;

    explicit KtDbHandle(std::uint64_t value) : m_value(value) {}

    /// The hexadecimal text form without prefix or sign; a null or empty text, one longer than 16
    /// characters or one with a character that is not a hexadecimal digit gives the null handle.
    KtDbHandle(const wchar_t *text) { *this = text; }

    KtDbHandle &operator=(const wchar_t *text)
    {
        m_value = 0;
        if (!text)
            return *this;
        int n = 0;
        while (text[n] != 0 && n <= 16)
            ++n;
        if (n > 16)
            return *this;
        std::uint64_t value = 0;
        for (int i = 0; i < n; ++i) {
            const int digit = PvEscapeText::hexValue(text[i]);
            // A text that is not all hexadecimal digits names no object.
            if (digit < 0)
                return *this;
            value = value * 16 + static_cast<std::uint64_t>(digit);
        }
        m_value = value;
        return *this;
    }

    bool isNull() const { return m_value == 0; }

    std::uint64_t value() const { return m_value; }

    /// Upper-case hexadecimal without leading zeros ("0" for the null handle) into buffer, which
    /// holds at least 17 characters.
    void getIntoAsciiBuffer(wchar_t *buffer) const
    {
        static const wchar_t kDigits[] = L"0123456789ABCDEF";
        wchar_t reversed[16];
        int n = 0;
        std::uint64_t v = m_value;
        do {
            reversed[n++] = kDigits[v & 0xF];
            v >>= 4;
        } while (v != 0);
        for (int i = 0; i < n; ++i)
            buffer[i] = reversed[n - 1 - i];
        buffer[n] = 0;
    }

    std::int64_t operator-(const KtDbHandle &other) const
    {
        return static_cast<std::int64_t>(m_value - other.m_value);
    }

    KtDbHandle &operator+=(const KtDbHandle &other)
    {
        m_value += other.m_value;
        return *this;
    }

    KtDbHandle &operator-=(const KtDbHandle &other)
    {
        m_value -= other.m_value;
        return *this;
    }

    bool operator==(const KtDbHandle &other) const { return m_value == other.m_value; }

    bool operator!=(const KtDbHandle &other) const { return m_value != other.m_value; }

    bool operator>=(const KtDbHandle &other) const { return m_value >= other.m_value; }

    bool operator<=(const KtDbHandle &other) const { return m_value <= other.m_value; }

    /// The 8-byte form of old files, most significant byte first.
    void copyFromOldType(const unsigned char bytes[8])
    {
        m_value = 0;
        for (int i = 0; i < 8; ++i)
            m_value = (m_value << 8) | bytes[i];
    }

    void copyToOldType(unsigned char bytes[8]) const
    {
        for (int i = 0; i < 8; ++i)
            bytes[i] = static_cast<unsigned char>(m_value >> (8 * (7 - i)));
    }

    /// The number of significant bytes and those bytes, least significant first, the rest zero.
    /// Null arguments do nothing.
    void getValueBytes(unsigned char *count, unsigned char bytes[8]) const
    {
        if (!count || !bytes)
            return;
        unsigned char n = 0;
        for (int i = 0; i < 8; ++i) {
            bytes[i] = static_cast<unsigned char>(m_value >> (8 * i));
            if (bytes[i] != 0)
                n = static_cast<unsigned char>(i + 1);
        }
        *count = n;
    }

    /// Sets the value from count bytes given most significant first; a count over 8 or null bytes
    /// leave the handle unchanged.
    void setValueBytes(unsigned char count, const unsigned char *bytes)
    {
        if (count > 8 || !bytes)
            return;
        std::uint64_t value = 0;
        for (int i = 0; i < count; ++i)
            value = (value << 8) | bytes[i];
        m_value = value;
    }

private:
    std::uint64_t m_value = 0;
};
