// A strftime-style formatter with English names, independent of the process locale.
#include <cstring>

#include "TgStringFunctions.h"

namespace {

// Indexed directly by tm_wday, so Sunday must stay at 0. The short forms are the first three
// letters, so a name needs at least three.
const char *const kTgWeekdays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                   "Thursday", "Friday", "Saturday"};
const char *const kTgMonths[] = {"January",   "February", "March",    "April",
                                 "May",       "June",     "July",     "August",
                                 "September", "October",  "November", "December"};

// One character; false, nothing written, when it would take the last unit of left.
bool tgPut(char *&out, std::size_t &left, char c)
{
    // The unit held back is for the terminating NUL: a size of 4 takes three characters, and the
    // fourth is refused.
    if (left <= 1)
        return false;
    *out++ = c;
    --left;
    return true;
}

// On failure the characters that did fit stay written; pv_strftime then terminates the partial
// text.
bool tgPutText(char *&out, std::size_t &left, const char *text, std::size_t length)
{
    for (std::size_t i = 0; i < length; ++i) {
        if (!tgPut(out, left, text[i]))
            return false;
    }
    return true;
}

// The decimal digits of value (none for 0 or less), padded on the left to width with pad unless
// the conversion is the alternate one. Written digit by digit, so no locale takes part.
bool tgPutNumber(char *&out, std::size_t &left, long long value, int width, char pad,
                 bool alternate)
{
    char digits[24];
    int n = 0;
    for (long long v = value; v > 0; v /= 10)
        digits[n++] = static_cast<char>('0' + v % 10);
    // For 5 at width 2 one pad is written, giving "05", or "5" for the alternate form. A plain
    // zero has no digits of its own, so its "00" comes entirely from this padding.
    if (!alternate) {
        for (int i = n; i < width; ++i) {
            if (!tgPut(out, left, pad))
                return false;
        }
    }
    // The digits were collected lowest first, so they are written from the back.
    while (n > 0) {
        if (!tgPut(out, left, digits[--n]))
            return false;
    }
    return true;
}

// Hours 0 and 12 both give 12, and 13 gives 1.
int tgHour12(int hour)
{
    const int h = hour % 12;
    return h == 0 ? 12 : h;
}

// One conversion; false on failure.
bool tgConvert(char *&out, std::size_t &left, char conversion, bool alternate, const tm *t)
{
    // Stays null for conversions that return directly. The cases that break out set it to a format
    // that is run through pv_fmt below.
    const char *composite = nullptr;
    switch (conversion) {
    case 'a':
    case 'A':
        // The check comes before the table access; a weekday out of range makes the whole format
        // fail.
        if (t->tm_wday < 0 || t->tm_wday > 6)
            return false;
        return tgPutText(out, left, kTgWeekdays[t->tm_wday],
                         conversion == 'a' ? 3 : std::strlen(kTgWeekdays[t->tm_wday]));
    case 'b':
    case 'h':
    case 'B':
        if (t->tm_mon < 0 || t->tm_mon > 11)
            return false;
        return tgPutText(out, left, kTgMonths[t->tm_mon],
                         conversion == 'B' ? std::strlen(kTgMonths[t->tm_mon]) : 3);
    case 'C':
        // Differs from standard strftime, where %C is the century: here it gives text such as "Sun
        // Jan  5 09:07:03 2020".
        composite = "%a %b %e %H:%M:%S %Y";
        break;
    case 'c':
        composite = "%m/%d/%y %H:%M:%S";
        break;
    case 'D':
        composite = "%m/%d/%y";
        break;
    case 'x':
        // The alternate marks drop the leading zeros: 5 March 2024 becomes "3/5/2024".
        composite = "%#m/%#d/%Y";
        break;
    case 'R':
        composite = "%H:%M";
        break;
    case 'T':
    case 'X':
        composite = "%H:%M:%S";
        break;
    case 'r':
        composite = "%I:%M:%S %p";
        break;
    case 'd':
        return tgPutNumber(out, left, t->tm_mday, 2, '0', alternate);
    case 'e':
        return tgPutNumber(out, left, t->tm_mday, 2, ' ', alternate);
    case 'H':
        return tgPutNumber(out, left, t->tm_hour, 2, '0', alternate);
    case 'I':
        return tgPutNumber(out, left, tgHour12(t->tm_hour), 2, '0', alternate);
    case 'j':
        // tm_yday counts from 0, so 1 January prints "001". Adding a long long also keeps the sum
        // from overflowing int.
        return tgPutNumber(out, left, t->tm_yday + 1LL, 3, '0', alternate);
    case 'k':
        return tgPutNumber(out, left, t->tm_hour, 2, ' ', alternate);
    case 'l':
        return tgPutNumber(out, left, tgHour12(t->tm_hour), 2, ' ', alternate);
    case 'M':
        return tgPutNumber(out, left, t->tm_min, 2, '0', alternate);
    case 'm':
        return tgPutNumber(out, left, t->tm_mon + 1LL, 2, '0', alternate);
    case 'S':
        return tgPutNumber(out, left, t->tm_sec, 2, '0', alternate);
    case 'U':
        // Weeks start on Sunday. With 1 January a Sunday, (0 + 7 - 0) / 7 gives week 01; if it is
        // a Wednesday, (0 + 7 - 3) / 7 gives 00.
        return tgPutNumber(out, left, (t->tm_yday + 7LL - t->tm_wday) / 7, 2, '0', alternate);
    case 'W': {
        // Renumbers the weekday so that Monday is 0 and Sunday 6, then applies the same formula as
        // %U.
        const long long monday = t->tm_wday == 0 ? 6 : t->tm_wday - 1LL;
        return tgPutNumber(out, left, (t->tm_yday + 7LL - monday) / 7, 2, '0', alternate);
    }
    case 'w':
        return tgPutNumber(out, left, t->tm_wday, 1, '0', alternate);
    case 'y':
        return tgPutNumber(out, left, (t->tm_year + 1900LL) % 100, 2, '0', alternate);
    case 'Y':
        return tgPutNumber(out, left, t->tm_year + 1900LL, 4, '0', alternate);
    case 'p':
        return tgPutText(out, left, t->tm_hour >= 0 && t->tm_hour <= 11 ? "AM" : "PM", 2);
    case 'n':
        return tgPut(out, left, '\n');
    case 't':
        return tgPut(out, left, '\t');
    case 's': {
        // mktime reads the fields as local time and normalizes the structure it is given, so it
        // works on a copy and the caller's const tm stays unchanged.
        tm copy = *t;
        const time_t seconds = mktime(&copy);
        return tgPutNumber(out, left, static_cast<long long>(seconds), 0, '0', true);
    }
    // Accepted as a conversion but adds no text.
    case 'Z':
        return true;
    default:
        return false;
    }
    // The composite's own text decides its padding: an alternate mark before it does not carry.
    return pv_fmt(out, composite, t, left) != 0;
}

bool tgIsConversion(char c)
{
    // strchr also finds the terminating NUL, so '\0' is excluded first; otherwise a '%' at the end
    // of the format would count as a conversion. A letter added here also needs a case in
    // tgConvert, whose default fails.
    return c != '\0' && std::strchr("aAbhBCcDxRTXrdeHIjklMmSUWwyYpntsZ", c) != nullptr;
}

} // namespace

// Returns the units still free, at least 1 after success because the terminator's unit is kept, so
// 0 can mean failure. out and left are shared with the nested call for a composite; the composites
// contain no further composites, so nesting stops there.
std::size_t pv_fmt(char *&out, const char *format, const struct tm *time, std::size_t &left)
{
    for (const char *f = format; *f;) {
        if (*f != '%') {
            if (!tgPut(out, left, *f++))
                return left = 0;
            continue;
        }
        ++f;
        bool alternate = false;
        if (*f == '#') {
            alternate = true;
            ++f;
        }
        if (!tgIsConversion(*f)) {
            // Not a conversion: the '%' stays and the scan goes on at this character.
            if (!tgPut(out, left, '%'))
                return left = 0;
            continue;
        }
        if (!tgConvert(out, left, *f++, alternate, time))
            return left = 0;
    }
    return left;
}

std::size_t pv_strftime(char *buffer, std::size_t size, const char *format, const struct tm *time)
{
    // Without room for the terminator the buffer is not touched.
    if (size == 0)
        return 0;
    char *out = buffer;
    std::size_t left = size;
    const bool fits = pv_fmt(out, format, time, left) != 0;
    // A failure leaves out inside the buffer too: no character ever takes the last unit.
    *out = '\0';
    // An empty result also returns 0, so the return value alone does not tell it from a failure.
    return fits ? static_cast<std::size_t>(out - buffer) : 0;
}
