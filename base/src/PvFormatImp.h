// Internal helpers shared by the formatter and the drawing-unit conversion.
#pragma once

#include <cstdarg>

namespace PvFormatImp {

/// A bounded text builder: appends while one cell remains for the terminator, remembers
/// that something was cut off instead of writing past the end. Its cells are wide characters
/// or bytes; a byte cell takes the low byte of what is put (the writers put ASCII only).
template <typename Char> struct BasicBuf
{
    Char *p;
    int cap;
    int len = 0;
    bool over = false;

    BasicBuf(Char *buffer, int capacity) : p(buffer), cap(capacity)
    {
        if (cap > 0)
            p[0] = 0;
    }

    void put(wchar_t c)
    {
        if (len + 1 >= cap) {
            over = true;
            return;
        }
        p[len++] = static_cast<Char>(c);
        p[len] = 0;
    }

    void put(const wchar_t *s)
    {
        while (*s)
            put(*s++);
    }

    void truncate(int n)
    {
        if (n < len && n >= 0) {
            len = n;
            p[len] = 0;
        }
    }
};

using WBuf = BasicBuf<wchar_t>;

/// Fixed notation ('f') of the engine; `plus` writes "+" before a non-negative result. Halves
/// round away from zero on the shortest decimal text of the value where it is longer than shown.
void appendFixed(WBuf &out, long double value, int precision, bool plus);

/// Scientific notation ('e') of the engine: "d.dddE+ddd".
void appendScience(WBuf &out, long double value, int precision);

/// 'g': fixed within exponents -4..4, scientific otherwise.
void appendGeneral(WBuf &out, long double value, int precision, bool plus);

/// Runs the engine at the end of the builder.
void appendFormat(WBuf &out, const wchar_t *format, ...);

} // namespace PvFormatImp
