// Tables of the 8-bit drawing code pages, built from the C library's converters.
#pragma once

#include "PvCodePage.h"
#include "PvOsBaseExport.h"

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

/// The characters of one Windows code page, both ways. A table is built once, on first use,
/// from the C library's iconv converter of that code page and never changes afterwards, so
/// every thread may read it.
///
/// Only the Windows numbers that drawings name have tables: 437, 850, 852, 855, 857, 860, 861,
/// 863, 864, 865, 866, 869, 874, 932, 936, 949, 950, 1250 to 1258 and 1361. The numbers 0 to 3
/// (the process's code pages) and 65001 stand for UTF-8 and have none.
class PVOSBASE_EXPORT PvCodePageTable
{
public:
    PvCodePageTable(const PvCodePageTable &) = delete;
    PvCodePageTable &operator=(const PvCodePageTable &) = delete;
    ~PvCodePageTable();

    /// The table of a Windows code-page number; null for UTF-8 and for numbers without one (or
    /// when the C library lacks the converter).
    static const PvCodePageTable *forWinCodePage(unsigned int winCodePage);
    /// The table of a drawing code page through its Windows number (winCodePageOfId).
    static const PvCodePageTable *forId(code_page_id id);
    /// The Windows number a drawing code page stands for: iso8859-1 1252, dos932_m 932, UTF8
    /// 65001 and so on; 0 for the ids without one (undefined, ascii, most ISO ids, mac_roman)
    /// and for ids outside the table.
    static unsigned short winCodePageOfId(code_page_id id);
    /// The iconv name of a Windows number with a table; null for any other number.
    static const char *iconvName(unsigned int winCodePage);
    /// True for the numbers that mean UTF-8 here: 0 to 3 and 65001.
    static bool isUtf8CodePage(unsigned int winCodePage);

    unsigned int winCodePage() const { return m_winCodePage; }

    bool isDoubleByte() const { return m_doubleByte; }

    /// True when the byte starts a two-byte character.
    bool isLeadByte(unsigned char byte) const { return m_lead[byte]; }

    /// Decodes the character at bytes (avail of them, at least 1) into ch and answers the bytes
    /// it takes: 2 for a lead byte and a valid trail byte, else 1. A byte that starts no
    /// character of the code page (a hole of a single-byte page, a lead byte without a valid
    /// trail) reads as the character of its own value.
    int decode(const unsigned char *bytes, std::size_t avail, char32_t &ch) const
    {
        const unsigned char b = bytes[0];
        if (m_lead[b] && avail >= 2) {
            const char32_t pair = m_double[static_cast<std::size_t>(b * 256 + bytes[1])];
            if (pair != 0) {
                ch = pair;
                return 2;
            }
        }
        ch = m_byteChar[b];
        return 1;
    }

    /// The character of one byte of a single-byte code page (a hole: the byte's value).
    char32_t byteChar(unsigned char byte) const { return m_byteChar[byte]; }

    /// The character of one code (below 256 one byte, else lead * 256 + trail); false when the
    /// code is no character of the code page.
    bool codeToChar(unsigned short code, char32_t &ch) const;
    /// The code of ch: below 256 one byte, else lead * 256 + trail. False when the code page
    /// lacks the character.
    bool encode(char32_t ch, unsigned short &code) const;

private:
    PvCodePageTable(unsigned int winCodePage, bool doubleByte);
    bool build(const char *iconvName);

    unsigned int m_winCodePage;
    bool m_doubleByte;
    bool m_lead[256] = {};
    char32_t m_single[256] = {};    ///< 0: no character (byte 0 itself maps to 0)
    char32_t m_byteChar[256] = {};  ///< m_single with each hole holding the byte's value
    std::vector<char32_t> m_double; ///< lead * 256 + trail; 0: no character
    std::unordered_map<char32_t, unsigned short> m_encode;
};
