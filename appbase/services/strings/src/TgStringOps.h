// Not public: the algorithms TgString and TgAnsiString share, over wide characters and bytes.
#pragma once

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <locale.h>
#include <string>
#include <type_traits>

#include "TgCNumericScope.h"
#include "TgStringFunctions.h"

/// The C library's text functions under one name for each character type.
template <class C> struct TgCharOps;

template <> struct TgCharOps<wchar_t>
{
    static size_t length(const wchar_t *s) { return std::wcslen(s); }

    static const wchar_t *findText(const wchar_t *s, const wchar_t *t) { return std::wcsstr(s, t); }

    static const wchar_t *findChar(const wchar_t *s, wchar_t c) { return std::wcschr(s, c); }

    static size_t span(const wchar_t *s, const wchar_t *set) { return std::wcsspn(s, set); }

    static size_t spanNot(const wchar_t *s, const wchar_t *set) { return std::wcscspn(s, set); }

    static const wchar_t *none() { return L""; }

    static const wchar_t *blank() { return L" "; }

    static wchar_t *upper(wchar_t *s) { return Tg_strupr(s); }

    static wchar_t *lower(wchar_t *s) { return Tg_strlwr(s); }

    static wchar_t *reverse(wchar_t *s) { return Tg_strrev(s); }

    // -1 also when the output does not fit, so the caller cannot tell the size it needs.
    static int print(wchar_t *buffer, size_t size, const wchar_t *format, va_list args)
    {
        return std::vswprintf(buffer, size, format, args);
    }

    enum { kFailureMayMeanTooSmall = 1 };
};

template <> struct TgCharOps<char>
{
    static size_t length(const char *s) { return std::strlen(s); }

    static const char *findText(const char *s, const char *t) { return std::strstr(s, t); }

    static const char *findChar(const char *s, char c) { return std::strchr(s, c); }

    static size_t span(const char *s, const char *set) { return std::strspn(s, set); }

    static size_t spanNot(const char *s, const char *set) { return std::strcspn(s, set); }

    static const char *none() { return ""; }

    static const char *blank() { return " "; }

    static char *upper(char *s) { return Tg_struprA(s); }

    static char *lower(char *s) { return Tg_strlwrA(s); }

    static char *reverse(char *s) { return Tg_strrevA(s); }

    // The length the whole output needs, whatever room there was.
    static int print(char *buffer, size_t size, const char *format, va_list args)
    {
        return std::vsnprintf(buffer, size, format, args);
    }

    enum { kFailureMayMeanTooSmall = 0 };
};

/// The editing, search and formatting of both string classes, written once. S is TgString or
/// TgAnsiString: each gives its characters through readText and getLength, and after
/// copyBeforeWrite or getBuffer its own buffer through ownText and its length through
/// setOwnLength.
struct TgStringOps
{
    // Formatting gives up growing past this many characters when the library cannot say how
    // many it needs: it then refuses the format itself, not the room.
    enum { kFormatLimit = 1 << 24 };

    enum { kMaxLength = 0x7ffffffe };

    template <class S, class C> static int insert(S &s, int index, const C *text, int count)
    {
        const int length = s.getLength();
        if (text == nullptr || count <= 0)
            return length;
        if ((long long)length + count > kMaxLength)
            S::throwNoMemory();
        // A copy first: the text may lie in this string's own buffer.
        const std::basic_string<C> inserted(text, size_t(count));
        index = index < 0 ? 0 : (index > length ? length : index);
        C *buffer = s.getBuffer(length + count);
        std::char_traits<C>::move(buffer + index + count, buffer + index,
                                  size_t(length - index) + 1);
        std::char_traits<C>::copy(buffer + index, inserted.data(), size_t(count));
        s.setOwnLength(length + count);
        return length + count;
    }

    template <class S> static int deleteChars(S &s, int index, int count)
    {
        const int length = s.getLength();
        if (index < 0)
            index = 0;
        if (count <= 0 || index >= length)
            return length;
        if (count > length - index)
            count = length - index;
        s.copyBeforeWrite();
        auto *buffer = s.ownText();
        std::char_traits<std::remove_pointer_t<decltype(buffer)>>::move(
                buffer + index, buffer + index + count, size_t(length - index - count) + 1);
        s.setOwnLength(length - count);
        return length - count;
    }

    template <class S, class C> static int replace(S &s, C oldCh, C newCh)
    {
        if (oldCh == newCh)
            return 0;
        const int count = countOf(s, oldCh);
        if (count == 0)
            return 0;
        s.copyBeforeWrite();
        C *buffer = s.ownText();
        for (int i = 0, length = s.getLength(); i < length; ++i) {
            if (buffer[i] == oldCh)
                buffer[i] = newCh;
        }
        return count;
    }

    template <class S, class C> static int replace(S &s, const C *oldText, const C *newText)
    {
        if (oldText == nullptr || *oldText == C(0))
            return 0;
        const int length = s.getLength();
        const C *text = s.readText();
        const size_t oldLength = TgCharOps<C>::length(oldText);
        const std::basic_string<C> replacement(newText ? newText : TgCharOps<C>::none());
        // Occurrences never span a NUL (the old text has none), so a plain scan over the whole
        // length also finds those behind embedded NULs.
        std::basic_string<C> result;
        int count = 0;
        for (int i = 0; i < length;) {
            if (size_t(length - i) >= oldLength
                && std::char_traits<C>::compare(text + i, oldText, oldLength) == 0) {
                result += replacement;
                i += int(oldLength);
                ++count;
            } else {
                result += text[i++];
            }
        }
        if (count == 0)
            return 0;
        if (result.size() > size_t(kMaxLength))
            S::throwNoMemory();
        const int newLength = int(result.size());
        C *buffer = s.getBuffer(newLength); // grows exactly when the result is longer
        std::char_traits<C>::copy(buffer, result.data(), size_t(newLength));
        s.setOwnLength(newLength);
        return count;
    }

    template <class S, class C> static int remove(S &s, C ch)
    {
        const int count = countOf(s, ch);
        if (count == 0)
            return 0;
        const int length = s.getLength();
        s.copyBeforeWrite();
        C *buffer = s.ownText();
        int kept = 0;
        for (int i = 0; i < length; ++i) {
            if (buffer[i] != ch)
                buffer[kept++] = buffer[i];
        }
        s.setOwnLength(kept);
        return count;
    }

    /// Applies one of the in-place functions (upper, lower, reverse) to the own text.
    template <class S, class C> static void transform(S &s, C *(*function)(C *))
    {
        s.copyBeforeWrite();
        if (s.getLength() > 0)
            function(s.ownText());
    }

    template <class S, class C> static void trimRight(S &s, const C *set)
    {
        if (set == nullptr || *set == C(0))
            return;
        const int length = s.getLength();
        const C *text = s.readText();
        int end = length;
        while (end > 0 && inSet(set, text[end - 1]))
            --end;
        if (end == length)
            return;
        s.copyBeforeWrite();
        s.setOwnLength(end);
    }

    template <class S, class C> static void trimLeft(S &s, const C *set)
    {
        if (set == nullptr || *set == C(0))
            return;
        const int length = s.getLength();
        const C *text = s.readText();
        int start = 0;
        while (start < length && inSet(set, text[start]))
            ++start;
        if (start == 0)
            return;
        s.copyBeforeWrite();
        C *buffer = s.ownText();
        std::char_traits<C>::move(buffer, buffer + start, size_t(length - start) + 1);
        s.setOwnLength(length - start);
    }

    /// count characters from first, clamped; the whole string is shared.
    template <class S> static S mid(const S &s, int first, int count)
    {
        const int length = s.getLength();
        const bool fromStart = first <= 0;
        if (first < 0)
            first = 0;
        if (first > length)
            return S();
        if (count < 0)
            count = 0;
        if (count > length - first)
            count = length - first;
        if (fromStart && count == length)
            return s;
        S result;
        s.allocCopy(result, count, first, 0);
        return result;
    }

    template <class S> static S right(const S &s, int count)
    {
        const int length = s.getLength();
        return mid(s, count >= length ? 0 : length - (count < 0 ? 0 : count), length);
    }

    template <class S, class C> static S spanIncluding(const S &s, const C *set)
    {
        return mid(s, 0, set ? int(TgCharOps<C>::span(s.readText(), set)) : 0);
    }

    template <class S, class C> static S spanExcluding(const S &s, const C *set)
    {
        const C *excluded = set ? set : TgCharOps<C>::none();
        return mid(s, 0, int(TgCharOps<C>::spanNot(s.readText(), excluded)));
    }

    template <class S, class C> static int find(const S &s, const C *text, int start)
    {
        if (text == nullptr)
            return -1;
        if (start < 0)
            start = 0;
        if (start > s.getLength())
            return -1;
        const C *base = s.readText();
        const C *hit = TgCharOps<C>::findText(base + start, text);
        return hit ? int(hit - base) : -1;
    }

    template <class S, class C> static int find(const S &s, C ch, int start)
    {
        const C *text = s.readText();
        for (int i = start < 0 ? 0 : start, length = s.getLength(); i < length; ++i) {
            if (text[i] == ch)
                return i;
        }
        return -1;
    }

    template <class S, class C> static int reverseFind(const S &s, C ch)
    {
        const C *text = s.readText();
        for (int i = s.getLength() - 1; i >= 0; --i) {
            if (text[i] == ch)
                return i;
        }
        return -1;
    }

    template <class S, class C> static int findOneOf(const S &s, const C *set)
    {
        if (set == nullptr)
            return -1;
        const C *text = s.readText();
        for (int i = 0, length = s.getLength(); i < length; ++i) {
            if (inSet(set, text[i]))
                return i;
        }
        return -1;
    }

    /// Writes the formatted output into getBuffer(capacity) of out, growing until the whole
    /// output fits, and answers its length; 0 for a format the library refuses.
    template <class S, class C> static int formatInto(S &out, const C *format, va_list args)
    {
        TgCNumericScope numeric;
        const size_t formatLength = TgCharOps<C>::length(format);
        int capacity = formatLength * 2 > 256
                               ? int(formatLength * 2 < kFormatLimit ? formatLength * 2
                                                                     : size_t(kFormatLimit))
                               : 256;
        for (;;) {
            C *buffer = out.getBuffer(capacity);
            va_list attempt;
            va_copy(attempt, args);
            errno = 0;
            const int written = TgCharOps<C>::print(buffer, size_t(capacity) + 1, format, attempt);
            va_end(attempt);
            if (written >= 0 && written <= capacity)
                return written;
            if (written > capacity) {
                capacity = written; // the exact size the output needs
                continue;
            }
            // A conversion the library cannot do fails at any size.
            if (!TgCharOps<C>::kFailureMayMeanTooSmall || errno == EILSEQ || errno == EINVAL
                || capacity >= kFormatLimit)
                return 0;
            capacity = capacity > kFormatLimit / 2 ? int(kFormatLimit) : capacity * 2;
        }
    }

private:
    template <class C> static bool inSet(const C *set, C ch)
    {
        return ch != C(0) && TgCharOps<C>::findChar(set, ch) != nullptr;
    }

    template <class S, class C> static int countOf(const S &s, C ch)
    {
        const C *text = s.readText();
        int count = 0;
        for (int i = 0, length = s.getLength(); i < length; ++i)
            count += text[i] == ch;
        return count;
    }
};

/// Defines the members of S (TgString or TgAnsiString, characters C) that are TgStringOps' algorithms
/// as they stand, so that both classes define them in one place.
#define TG_STRING_DEFINE_SHARED_MEMBERS(S, C)                                                      \
    int S::insert(int index, C ch)                                                                 \
    {                                                                                              \
        return TgStringOps::insert(*this, index, &ch, 1);                                          \
    }                                                                                              \
    int S::insert(int index, const C *text)                                                        \
    {                                                                                              \
        return TgStringOps::insert(*this, index, text,                                             \
                                   text ? int(TgCharOps<C>::length(text)) : 0);                    \
    }                                                                                              \
    int S::deleteChars(int index, int count)                                                       \
    {                                                                                              \
        return TgStringOps::deleteChars(*this, index, count);                                      \
    }                                                                                              \
    int S::replace(C oldCh, C newCh)                                                               \
    {                                                                                              \
        return TgStringOps::replace(*this, oldCh, newCh);                                          \
    }                                                                                              \
    int S::replace(const C *oldText, const C *newText)                                             \
    {                                                                                              \
        return TgStringOps::replace(*this, oldText, newText);                                      \
    }                                                                                              \
    int S::remove(C ch)                                                                            \
    {                                                                                              \
        return TgStringOps::remove(*this, ch);                                                     \
    }                                                                                              \
    void S::makeUpper()                                                                            \
    {                                                                                              \
        TgStringOps::transform(*this, &TgCharOps<C>::upper);                                       \
    }                                                                                              \
    void S::makeLower()                                                                            \
    {                                                                                              \
        TgStringOps::transform(*this, &TgCharOps<C>::lower);                                       \
    }                                                                                              \
    void S::makeReverse()                                                                          \
    {                                                                                              \
        TgStringOps::transform(*this, &TgCharOps<C>::reverse);                                     \
    }                                                                                              \
    void S::trimRight()                                                                            \
    {                                                                                              \
        TgStringOps::trimRight(*this, TgCharOps<C>::blank());                                      \
    }                                                                                              \
    void S::trimRight(C ch)                                                                        \
    {                                                                                              \
        const C set[2] = {ch, C(0)};                                                               \
        TgStringOps::trimRight(*this, set);                                                        \
    }                                                                                              \
    void S::trimRight(const C *set)                                                                \
    {                                                                                              \
        TgStringOps::trimRight(*this, set);                                                        \
    }                                                                                              \
    void S::trimLeft()                                                                             \
    {                                                                                              \
        TgStringOps::trimLeft(*this, TgCharOps<C>::blank());                                       \
    }                                                                                              \
    void S::trimLeft(C ch)                                                                         \
    {                                                                                              \
        const C set[2] = {ch, C(0)};                                                               \
        TgStringOps::trimLeft(*this, set);                                                         \
    }                                                                                              \
    void S::trimLeft(const C *set)                                                                 \
    {                                                                                              \
        TgStringOps::trimLeft(*this, set);                                                         \
    }                                                                                              \
    S S::mid(int first) const                                                                      \
    {                                                                                              \
        return TgStringOps::mid(*this, first, getLength());                                        \
    }                                                                                              \
    S S::mid(int first, int count) const                                                           \
    {                                                                                              \
        return TgStringOps::mid(*this, first, count);                                              \
    }                                                                                              \
    S S::left(int count) const                                                                     \
    {                                                                                              \
        return TgStringOps::mid(*this, 0, count);                                                  \
    }                                                                                              \
    S S::right(int count) const                                                                    \
    {                                                                                              \
        return TgStringOps::right(*this, count);                                                   \
    }                                                                                              \
    S S::spanIncluding(const C *set) const                                                         \
    {                                                                                              \
        return TgStringOps::spanIncluding(*this, set);                                             \
    }                                                                                              \
    S S::spanExcluding(const C *set) const                                                         \
    {                                                                                              \
        return TgStringOps::spanExcluding(*this, set);                                             \
    }                                                                                              \
    int S::find(const C *text) const                                                               \
    {                                                                                              \
        return TgStringOps::find(*this, text, 0);                                                  \
    }                                                                                              \
    int S::find(const C *text, int start) const                                                    \
    {                                                                                              \
        return TgStringOps::find(*this, text, start);                                              \
    }                                                                                              \
    int S::find(C ch) const                                                                        \
    {                                                                                              \
        return TgStringOps::find(*this, ch, 0);                                                    \
    }                                                                                              \
    int S::find(C ch, int start) const                                                             \
    {                                                                                              \
        return TgStringOps::find(*this, ch, start);                                                \
    }                                                                                              \
    int S::reverseFind(C ch) const                                                                 \
    {                                                                                              \
        return TgStringOps::reverseFind(*this, ch);                                                \
    }                                                                                              \
    int S::findOneOf(const C *set) const                                                           \
    {                                                                                              \
        return TgStringOps::findOneOf(*this, set);                                                 \
    }                                                                                              \
    S &S::format(const C *format, ...)                                                             \
    {                                                                                              \
        va_list args;                                                                              \
        va_start(args, format);                                                                    \
        try {                                                                                      \
            formatV(format, args);                                                                 \
        } catch (...) {                                                                            \
            va_end(args);                                                                          \
            throw;                                                                                 \
        }                                                                                          \
        va_end(args);                                                                              \
        return *this;                                                                              \
    }
