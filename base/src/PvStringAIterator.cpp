// The ANSI text iterator and the "\M+" code-page digits.
#include "PvAnsiTextIterator.h"
#include "PvCharMapper.h"
#include "PvCrtShims.h"

#include <climits>

namespace {

int digitValue(char c, bool hex)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (!hex)
        return -1;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

} // namespace

bool IsMultiByteCodePage(code_page_id cp)
{
    switch (cp) {
    case CPID_DOS932:
    case CPID_BIG5:
    case CPID_KSC5601:
    case CPID_JOHAB:
    case CPID_GB2312:
    case CPID_ANSI_932:
    case CPID_ANSI_936:
    case CPID_ANSI_949:
    case CPID_ANSI_950:
    case CPID_ANSI_1361:
        return true;
    default:
        return false;
    }
}

bool isAsianCodepage(code_page_id cp)
{
    return IsMultiByteCodePage(cp);
}

code_page_id mapCodepage(short c)
{
    switch (c) {
    case '0':
        return PvCodePageMapper::ansiCpToTavoCp(int(GetACP()));
    case '1':
        return CPID_ANSI_932;
    case '2':
        return CPID_ANSI_950;
    case '3':
        return CPID_ANSI_949;
    case '4':
        return CPID_ANSI_1361;
    case '5':
        return CPID_ANSI_936;
    default:
        return CPID_UNDEFINED;
    }
}

short reMapCodepage(code_page_id cp)
{
    switch (cp) {
    case CPID_DOS932:
    case CPID_ANSI_932:
        return '1';
    case CPID_BIG5:
    case CPID_ANSI_950:
        return '2';
    case CPID_KSC5601:
    case CPID_ANSI_949:
        return '3';
    case CPID_JOHAB:
    case CPID_ANSI_1361:
        return '4';
    case CPID_GB2312:
    case CPID_ANSI_936:
        return '5';
    default:
        return '0';
    }
}

PvAnsiTextIterator::PvAnsiTextIterator(const PvStringA &text, code_page_id cp)
{
    init(text, cp);
}

PvAnsiTextIterator::~PvAnsiTextIterator() = default;

void PvAnsiTextIterator::init(const PvStringA &text, code_page_id cp)
{
    m_start = text.c_str();
    m_pos = m_start;
    m_charStart = m_start;
    const size_t len = text.length();
    // Beyond INT_MAX the length field cannot hold it; the walk then ends at the NUL alone.
    m_length = len > size_t(INT_MAX) ? -1 : int(len);
    m_codePage = cp;
    m_current = 0;
    m_end = m_length < 0 ? nullptr : m_start + m_length;
    m_multiByte = IsMultiByteCodePage(cp);
}

bool PvAnsiTextIterator::available(const char *p) const
{
    if (m_end != nullptr && p >= m_end)
        return false;
    return *p != '\0';
}

unsigned int PvAnsiTextIterator::appendDigits(int count, bool hex)
{
    const unsigned int base = hex ? 16 : 10;
    for (int i = 0; i < count && available(m_pos); ++i) {
        const int d = digitValue(*m_pos, hex);
        if (d < 0)
            break;
        m_current = m_current * base + unsigned(d);
        ++m_pos;
    }
    return m_current;
}

unsigned int PvAnsiTextIterator::appendDigitsNoCheck(int count, bool hex)
{
    const unsigned int base = hex ? 16 : 10;
    for (int i = 0; i < count; ++i) {
        int d = 0;
        // Never read past the text: a short text counts its missing digits as 0.
        if (available(m_pos)) {
            d = digitValue(*m_pos, hex);
            if (d < 0)
                d = 0;
            ++m_pos;
        }
        m_current = m_current * base + unsigned(d);
    }
    return m_current;
}

unsigned int PvAnsiTextIterator::nextChar()
{
    m_charStart = m_pos;
    m_current = 0;
    if (!available(m_pos))
        return 0;

    const char *p = m_pos;
    if (p[0] == '\\' && available(p + 1)) {
        const char kind = p[1];
        // Each test reads one byte further only when the bytes before it matched, so a short
        // text never lets the look-ahead pass its end.
        auto hexRun = [&](const char *q) {
            for (int i = 0; i < 4; ++i) {
                if (!available(q + i) || digitValue(q[i], true) < 0)
                    return false;
            }
            return true;
        };
        if ((kind == 'U' || kind == 'u') && available(p + 2) && p[2] == '+' && hexRun(p + 3)) {
            m_pos = p + 3;
            appendDigitsNoCheck(4, true);
            return m_current;
        }
        if ((kind == 'M' || kind == 'm') && available(p + 2) && p[2] == '+' && available(p + 3)
            && p[3] >= '0' && p[3] <= '5' && hexRun(p + 4)) {
            // The digit only names the code page of the double-byte code.
            m_pos = p + 4;
            appendDigitsNoCheck(4, true);
            return m_current;
        }
    }

    const unsigned char lead = static_cast<unsigned char>(*p);
    m_current = lead;
    m_pos = p + 1;
    if (m_multiByte && available(m_pos) && PvCharMapper::isLeadByte(lead, m_codePage)) {
        m_current = lead * 256u + static_cast<unsigned char>(*m_pos);
        ++m_pos;
    }
    return m_current;
}

int PvAnsiTextIterator::breakSafely(int n, PvStringA &out)
{
    // The character held back by the previous cut opens this piece: decode it again.
    const char *pieceStart = m_charStart;
    m_pos = pieceStart;

    nextChar();
    if (m_pos == m_charStart) {
        // Nothing left (an escape of value 0 still counts as a character).
        out = PvStringA("");
        return 0;
    }

    // A piece always takes its first character, even one wider than n bytes; a piece of
    // nothing would leave the caller cutting the same place for ever.
    int result = 1;
    bool first = true;
    while (first || m_pos - pieceStart < n) {
        first = false;
        nextChar();
        if (m_pos == m_charStart)
            break;
        if (m_pos - pieceStart >= n) {
            result = 3;
            break;
        }
    }
    // The last character read opens the next piece, or is the end of the text.
    out = PvStringA(pieceStart, size_t(m_charStart - pieceStart));
    return result;
}

bool PvAnsiTextIterator::PvAnsiTextIteratorNotRequired(const PvStringA &text, code_page_id cp)
{
    if (IsMultiByteCodePage(cp))
        return false;
    return std::memchr(text.c_str(), '\\', text.length()) == nullptr;
}
