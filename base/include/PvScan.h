// PvScan.h: the base layer's scanf-style reader of wide text.
#pragma once

#include "PvOsBaseExport.h"

#include <cstdarg>
#include <cstdint>

/// Read state shared by the engine and its readers.
struct ScanfSourceBuf
{
    bool isStream;       // a stream source is never read: it looks like an endless run of ends
    bool nonSpaceSeen;   // a character other than whitespace has been read
    uint32_t current;    // look-ahead character; kScanfEnd at the end of the input
    uint32_t consumed;   // characters consumed so far (what "%n" reports)
    const wchar_t *next; // character after the look-ahead
};

/// The look-ahead value that marks the end of the input.
constexpr uint32_t kScanfEnd = 0xFFFFFFFFu;

/// Reads values from the wide string `source` under `format` and stores them through the
/// pointer arguments. Returns the number of values stored, or -1 when the input ended before
/// any character other than whitespace was read and nothing was stored.
///
/// In this unsized form a "%s" or "%c" target must hold what the directive's width allows
/// (plus the terminator for "%s"); a "%s" without a width is only safe with the sized form.
PVOSBASE_EXPORT int InputWithFormat(bool isStream, const void *source, const wchar_t *format,
                                    va_list *args);

/// As InputWithFormat, but every "%s" and "%c" target pointer is followed by a `size_t` giving
/// its room in characters ("%s" needs room for the terminator too). A word or run of characters
/// that does not fit fails the conversion and ends the walk; a "%s" target then holds an empty
/// text. "%*s" and "%*c" take no arguments.
PVOSBASE_EXPORT int InputWithFormatSized(bool isStream, const void *source, const wchar_t *format,
                                         va_list *args);

/// Variadic conveniences over the two engines for a wide string source.
PVOSBASE_EXPORT int pvScanText(const wchar_t *source, const wchar_t *format, ...);
PVOSBASE_EXPORT int pvScanTextSized(const wchar_t *source, const wchar_t *format, ...);

// The readers below return true on failure. Each increments `count` when it stores a value; on
// failure it sets `count` to -1 when nothing was stored yet, the input has ended and nothing but
// whitespace was ever read.

/// One integer. `signMode` 0 accepts a sign, -1 none; `base` 0 takes the base from the prefix.
PVOSBASE_EXPORT bool scanfIntegerFromBuf(int signMode, unsigned &width, ScanfSourceBuf &buf,
                                         int base, int &count, bool &gotDigits, bool store,
                                         bool is64, bool is16, va_list *args);

/// One real, stored as `double` or, when `isDouble` is false, as `float`.
PVOSBASE_EXPORT bool scanfDoubleFromBuf(unsigned &width, ScanfSourceBuf &buf, int &count,
                                        bool &gotDigits, bool store, bool isDouble, va_list *args);

/// One word up to whitespace, the end or the width, then a terminator. With `sized` the target
/// pointer is followed by its room in characters.
PVOSBASE_EXPORT bool scanfStringFromBuf(wchar_t *&target, unsigned &width, ScanfSourceBuf &buf,
                                        bool store, va_list *args, bool &gotChars, int &count,
                                        bool sized = false);

/// One character, or exactly `width` when a width was given, without terminator. With `sized`
/// the target pointer is followed by its room in characters.
PVOSBASE_EXPORT bool scanfCharFromBuf(wchar_t *&target, bool widthGiven, unsigned &width,
                                      ScanfSourceBuf &buf, bool store, va_list *args,
                                      bool &gotChars, int &count, bool sized = false);
