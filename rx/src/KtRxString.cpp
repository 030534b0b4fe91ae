// The runtime string.
#include "KtRxString.h"

#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"
#include "PvHeap.h"
#include "PvRxFatalText.h"
#include "PvRxText.h"

#include <climits>
#include <cstring>
#include <cwchar>

KTRX_DEFINE_CLASS(KtRxString, KtRxObject, L"KtRxString", L"VuRuVuvuvu", 0, 0, 0, nullptr, nullptr,
                  nullptr)

namespace {
// Shared by every empty string; never written and never released.
wchar_t s_emptyText[1] = {0};

int textLength(const wchar_t *text)
{
    size_t n = text ? wcslen(text) : 0;
    return n > size_t(INT_MAX - 1) ? INT_MAX - 1 : int(n);
}

wchar_t *allocText(int n)
{
    if (n < 0 || size_t(n) + 1 > SIZE_MAX / sizeof(wchar_t))
        return nullptr;
    return static_cast<wchar_t *>(_pvMalloc((size_t(n) + 1) * sizeof(wchar_t)));
}
} // namespace

KtRxString::KtRxString() : m_text(s_emptyText), m_length(0), m_capacity(0), m_ignoreCase(false) {}

KtRxString::KtRxString(const wchar_t *text, bool ignoreCase) : KtRxString()
{
    m_ignoreCase = ignoreCase;
    copyString(text);
}

KtRxString::KtRxString(const wchar_t *text, int count, bool ignoreCase) : KtRxString()
{
    m_ignoreCase = ignoreCase;
    if (!text || !*text || count <= 0)
        return;
    if (!allocBuf(count, false))
        return;
    // Copy up to the text's end, then pad: the text may be shorter than count.
    int i = 0;
    for (; i < count && text[i]; ++i)
        m_text[i] = text[i];
    for (; i < count; ++i)
        m_text[i] = 0;
    m_text[count] = 0;
    m_length = count;
}

KtRxString::KtRxString(const wchar_t *text, wchar_t stop, bool ignoreCase) : KtRxString()
{
    m_ignoreCase = ignoreCase;
    if (!text || !*text)
        return;
    int n = 0;
    while (text[n] && text[n] != stop)
        ++n;
    if (n == 0 || !allocBuf(n, false))
        return;
    wmemcpy(m_text, text, size_t(n));
    m_text[n] = 0;
    m_length = n;
}

KtRxString::KtRxString(const KtRxString &other) : KtRxString()
{
    *this = other;
}

KtRxString::~KtRxString()
{
    setEmpty();
}

KtRxString &KtRxString::operator=(const KtRxString &other)
{
    if (this != &other) {
        copyString(other.m_text);
        m_ignoreCase = other.m_ignoreCase;
    }
    return *this;
}

KtRxString &KtRxString::operator=(const wchar_t *text)
{
    return copyString(text);
}

KtRxString &KtRxString::copyString(const KtRxString &other)
{
    return copyString(other.m_text);
}

KtRxString &KtRxString::copyString(const wchar_t *text)
{
    if (text == m_text && hasText())
        return *this;
    if (!text || !*text) {
        setEmpty();
        return *this;
    }
    int n = textLength(text);
    if (n > m_capacity || !hasText()) {
        wchar_t *fresh = allocText(n);
        if (!fresh)
            return *this;
        wmemcpy(fresh, text, size_t(n));
        fresh[n] = 0;
        setEmpty();
        m_text = fresh;
        m_capacity = n;
    } else {
        // Within the own buffer the source may overlap it.
        wmemmove(m_text, text, size_t(n));
        m_text[n] = 0;
    }
    m_length = n;
    return *this;
}

KtRxString &KtRxString::catString(const KtRxString &other)
{
    return catString(other.m_text);
}

KtRxString &KtRxString::catString(const wchar_t *text)
{
    if (!text || !*text)
        return *this;
    if (!hasText())
        return copyString(text);
    int add = (text == m_text) ? m_length : textLength(text);
    if (add > INT_MAX - 1 - m_length)
        return *this;
    int oldLength = m_length;
    bool self = text >= m_text && text <= m_text + m_length;
    ptrdiff_t selfOffset = self ? text - m_text : 0;
    if (!allocBufIfNeeded(oldLength + add, true))
        return *this;
    // Growing may have moved the text appended from this very string.
    const wchar_t *source = self ? m_text + selfOffset : text;
    wmemmove(m_text + oldLength, source, size_t(add));
    m_length = oldLength + add;
    m_text[m_length] = 0;
    return *this;
}

void KtRxString::setEmpty()
{
    if (hasText())
        _pvFree(m_text);
    m_text = s_emptyText;
    m_length = 0;
    m_capacity = 0;
}

wchar_t KtRxString::getAt(int i) const
{
    return i >= 0 && i < m_length ? m_text[i] : 0;
}

wchar_t &KtRxString::at(int i)
{
    if (i < 0 || i >= m_length)
        KtRxModuleGlobal::moduleFatalError(PvRxFatalText::kStringIndexOutOfRange);
    return m_text[i];
}

wchar_t *KtRxString::allocBuf(int n, bool keep)
{
    wchar_t *fresh = allocText(n);
    if (!fresh)
        return nullptr;
    int length = 0;
    if (keep && hasText()) {
        length = m_length < n ? m_length : n;
        wmemcpy(fresh, m_text, size_t(length));
    }
    fresh[length] = 0;
    if (hasText())
        _pvFree(m_text);
    m_text = fresh;
    m_length = length;
    m_capacity = n;
    return m_text;
}

wchar_t *KtRxString::allocBufIfNeeded(int n, bool keep)
{
    if (n > 0 && n > m_capacity)
        return allocBuf(n, keep);
    return m_text;
}

wchar_t *KtRxString::getBuffer(int n)
{
    if (n < 0)
        return nullptr;
    if (n > 0 && n > m_capacity) {
        if (!allocBuf(n, false))
            return nullptr;
    }
    if (!hasText())
        return m_text; // n == 0 on the shared empty text: nothing may be written
    m_length = n;
    m_text[n] = 0;
    return m_text;
}

void KtRxString::releaseBuffer(int n)
{
    if (!hasText())
        return;
    if (n >= 0) {
        m_length = n > m_length ? 0 : n;
    } else {
        int length = 0;
        while (length < m_length && m_text[length])
            ++length;
        m_length = length;
    }
    m_text[m_length] = 0;
}

bool KtRxString::hasText() const
{
    return m_text && m_text != s_emptyText;
}

bool KtRxString::equalsText(const wchar_t *text, int length) const
{
    if (length != m_length)
        return false;
    return (m_ignoreCase ? pvRxCompareNoCase(m_text, text) : wcscmp(m_text, text)) == 0;
}

bool KtRxString::operator==(const KtRxString &other) const
{
    if (m_text == other.m_text)
        return true;
    if (!hasText())
        return other.m_length == 0 || !other.m_text[0];
    return equalsText(other.m_text, other.m_length);
}

bool KtRxString::operator==(const wchar_t *text) const
{
    if (text == m_text)
        return true;
    if (!text)
        return false;
    if (!hasText())
        return !*text;
    return equalsText(text, textLength(text));
}

KtRxObject *KtRxString::clone() const
{
    return new KtRxString(*this);
}

Tavo::ErrorStatus KtRxString::copyFrom(const KtRxObject *other)
{
    const KtRxString *source = KtRxString::cast(other);
    if (!source)
        return Tavo::eNotThatKindOfClass;
    *this = *source;
    return Tavo::eOk;
}

bool KtRxString::isEqualTo(const KtRxObject *other) const
{
    const KtRxString *string = KtRxString::cast(other);
    return string && *this == *string;
}

int KtRxString::comparedTo(const KtRxObject *other) const
{
    if (!other)
        return KtRx::kGreaterThan;
    const KtRxString *string = KtRxString::cast(other);
    if (!string)
        return KtRx::kNotOrderable;
    if (string->m_text == m_text)
        return KtRx::kEqual;
    if (!hasText())
        return string->hasText() ? KtRx::kLessThan : KtRx::kEqual;
    if (!string->hasText())
        return KtRx::kGreaterThan;
    int c = m_ignoreCase ? pvRxCompareNoCase(m_text, string->m_text)
                         : wcscmp(m_text, string->m_text);
    return c < 0 ? KtRx::kLessThan : (c > 0 ? KtRx::kGreaterThan : KtRx::kEqual);
}
