// Not public: the number-text helpers shared by the real, angle and units-formatter texts.
#pragma once

#include <charconv>
#include <cstddef>
#include <string>

namespace OrelTextCommon {

/// The text of a printf format by the C library's wide formatting and the "C" numeric rules,
/// whatever the user's locale.
std::wstring format(const wchar_t *format, ...);
/// One real by a printf conversion ("%.*f", "%.*E" or "%.*g" for the three forms) by the "C"
/// numeric rules; non-finite values as the C library writes them.
std::wstring number(double value, std::chars_format form, int precision);
/// "%.*f" of value.
std::wstring fixed(double value, int precision);
/// The number a "%f" text of ours reads back as; its characters are all ASCII.
double readBack(const std::wstring &text);
/// Removes trailing zeros of the decimals, then a bare point; a text without point keeps its
/// zeros.
void stripTrailingZeros(std::wstring &text);
/// Keeps the text from the first point on, after a leading minus; unchanged without a point.
void keepFromPoint(std::wstring &text);
/// Halves numerator and denominator while the numerator is even and not zero.
void reduceFraction(long long &numerator, long long &denominator);
/// Copies text into buffer of size characters (at least 1), cut to size - 1, and terminates it.
void put(const std::wstring &text, wchar_t *buffer, std::size_t size);
/// The C library's wide-text-to-double conversion by the "C" numeric rules; end (when not null)
/// gets the first character not read, text itself when nothing was.
double readReal(const wchar_t *text, const wchar_t **end);

} // namespace OrelTextCommon
