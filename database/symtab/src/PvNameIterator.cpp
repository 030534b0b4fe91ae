// The iterator over the characters of a symbol name and the names derived from it.

#include "KtDbSymbolNameRules.h"
#include "PvCharMapper.h"
#include "PvCrtShims.h"

#include <cwchar>
#include <vector>

PvNameIterator::PvNameIterator(const KtString &name, code_page_id codePage) : m_codePage(codePage)
{
    init(name, codePage);
}

// Keeps a pointer to the characters and doesn't copy them, so name must stay alive and unchanged
// while the iterator is in use.
void PvNameIterator::init(const KtString &name, code_page_id codePage)
{
    m_codePage = codePage;
    m_current = 0;
    m_currentRead = false;
    const int length = name.length();
    // The length is held in 16 bits. Without the cap, a name of 65536 characters would wrap to
    // length 0.
    m_length = static_cast<std::uint16_t>(length > 0xFFFF ? 0xFFFF : length);
    m_pFirst = name.kwszPtr();
    m_pNext = m_pFirst;
}

void PvNameIterator::start()
{
    m_pNext = m_pFirst;
    m_current = 0;
    m_currentRead = false;
}

// Returns 0 at the end without advancing, so further calls keep returning 0.
wchar_t PvNameIterator::readNext()
{
    if (!m_pNext || m_pNext >= m_pFirst + m_length || *m_pNext == 0)
        return 0;
    return *m_pNext++;
}

// Reads a character only if none has been read since start, so repeated use gives the same one.
// After start, nextChar returns the first character, but after a `*` it returns the second.
wchar_t PvNameIterator::operator*()
{
    if (!m_currentRead) {
        m_current = static_cast<std::uint32_t>(readNext());
        m_currentRead = true;
    }
    return static_cast<wchar_t>(m_current);
}

wchar_t PvNameIterator::nextChar()
{
    m_current = static_cast<std::uint32_t>(readNext());
    m_currentRead = true;
    return static_cast<wchar_t>(m_current);
}

// Codes below 128 are accepted without asking the mapper.
bool PvNameIterator::representable(wchar_t c) const
{
    if (static_cast<std::uint32_t>(c) < 128)
        return true;
    unsigned short code = 0;
    return PvCharMapper::unicodeToCodepage(c, m_codePage, code);
}

wchar_t PvNameIterator::nextCPChar(bool &isRepresentable)
{
    const wchar_t c = nextChar();
    // At the end of the name isRepresentable keeps its previous value.
    if (c != 0)
        isRepresentable = representable(c);
    return c;
}

int PvNameIterator::find(wchar_t c) const
{
    for (int i = 0; i < m_length; ++i) {
        if (m_pFirst[i] == c)
            return i;
    }
    return -1;
}

int PvNameIterator::findOneOf(const wchar_t *set) const
{
    if (!set)
        return -1;
    for (int i = 0; i < m_length; ++i) {
        // The zero test matters because wcschr also finds the terminator of set.
        if (m_pFirst[i] != 0 && std::wcschr(set, m_pFirst[i]))
            return i;
    }
    return -1;
}

KtString PvNameIterator::left(int count) const
{
    if (count <= 0 || !m_pFirst)
        return KtString();
    if (count > m_length)
        count = m_length;
    // The temporary string supplies the terminator that the middle of the name lacks.
    return KtString(std::wstring(m_pFirst, static_cast<std::size_t>(count)).c_str());
}

KtString PvNameIterator::right(int count) const
{
    if (count <= 0 || !m_pFirst)
        return KtString();
    if (count > m_length)
        count = m_length;
    // For `ABCDE` and a count of 2 the copy starts at offset 3 and gives `DE`.
    return KtString(m_pFirst + (m_length - count));
}

KtString PvNameIterator::makeUpper() const
{
    std::vector<wchar_t> text(m_pFirst ? m_pFirst : L"", (m_pFirst ? m_pFirst : L"") + m_length);
    // _wcsupr works in place and needs a terminated buffer.
    text.push_back(0);
    _wcsupr(text.data());
    return KtString(text.data());
}

KtString PvNameIterator::replace(wchar_t from, wchar_t to) const
{
    std::wstring text(m_pFirst ? m_pFirst : L"", m_length);
    for (wchar_t &c : text) {
        if (c == from)
            c = to;
    }
    return KtString(text.c_str());
}

KtString PvNameIterator::add(const wchar_t *text) const
{
    std::wstring result(m_pFirst ? m_pFirst : L"", m_length);
    if (text)
        result += text;
    return KtString(result.c_str());
}

// Overwrites the tail so that the length stays the same: `LAYER1` with `_2` gives `LAYE_2`. A text
// at least as long as the name replaces it whole.
KtString PvNameIterator::replaceLastChars(const wchar_t *text) const
{
    const int textLength = text ? static_cast<int>(std::wcslen(text)) : 0;
    if (textLength >= m_length)
        return KtString(text ? text : L"");
    std::wstring result(m_pFirst, static_cast<std::size_t>(m_length - textLength));
    if (text)
        result += text;
    return KtString(result.c_str());
}

// Restarts the iterator and leaves it at the end. Each rejected character becomes one underscore,
// so the length is kept: `my layer.1` gives `MY_LAYER_1`.
KtString PvNameIterator::convertToR14Name()
{
    start();
    std::vector<wchar_t> out;
    out.reserve(static_cast<std::size_t>(m_length) + 1);
    bool isRepresentable = true;
    wchar_t c = nextCPChar(isRepresentable);
    if (c == L'*') {
        out.push_back(c);
        c = nextCPChar(isRepresentable);
    }
    // The signs below "]" that older files accept beside digits and capitals.
    static const wchar_t kKept[] = L"!\"#$%'*,-/:;<=>?@\\";
    for (; c != 0; c = nextCPChar(isRepresentable)) {
        const auto code = static_cast<std::uint32_t>(c);
        // Small letters pass because they lie above 0x5D; the _wcsupr call below then capitalises
        // them.
        const bool kept = isRepresentable
                          && (code < 0x20 || code > 0x5D || (c >= L'0' && c <= L'9')
                              || (c >= L'A' && c <= L'Z') || std::wcschr(kKept, c) != nullptr);
        out.push_back(kept ? c : L'_');
    }
    out.push_back(0);
    _wcsupr(out.data());
    return KtString(out.data());
}
