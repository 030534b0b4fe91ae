// Case-insensitive comparison, case conversion, reversal and time formatting beneath the string
// classes.
#pragma once

#include "PvAppBaseExport.h"

#include <cstddef>
#include <ctime>

/// -1, 0 or 1 as a is below, equal to or above b once a to z are folded to A to Z; the values
/// compare as signed integers.
PVAPPBASE_EXPORT int caseEq(wchar_t a, wchar_t b);
/// -1, 0 or 1 as caseEq, over bytes folded 0x61-0x7A to upper case and compared unsigned.
PVAPPBASE_EXPORT int caseEqA(char a, char b);

/// Compares two terminated wide texts with the caseEq folding (only ASCII letters fold); the
/// first differing position decides. -1, 0 or 1.
PVAPPBASE_EXPORT int Tg_stricmp(const wchar_t *a, const wchar_t *b);
/// Tg_stricmp over bytes with the caseEqA folding and unsigned byte order.
PVAPPBASE_EXPORT int Tg_stricmpA(const char *a, const char *b);
/// Tg_stricmp over at most count characters; 0 for a count of 0 or less.
PVAPPBASE_EXPORT int Tg_strnicmp(const wchar_t *a, const wchar_t *b, int count);
/// Tg_stricmpA over at most count bytes; 0 for a count of 0 or less.
PVAPPBASE_EXPORT int Tg_strnicmpA(const char *a, const char *b, int count);

/// Upper-cases a terminated wide text in place by the simple Unicode mappings of the Basic
/// Multilingual Plane; returns text.
PVAPPBASE_EXPORT wchar_t *Tg_strupr(wchar_t *text);
/// Lower-cases a terminated wide text in place, as Tg_strupr; returns text.
PVAPPBASE_EXPORT wchar_t *Tg_strlwr(wchar_t *text);
/// Upper-cases the ASCII letters of a terminated byte text in place; returns text.
PVAPPBASE_EXPORT char *Tg_struprA(char *text);
/// Lower-cases the ASCII letters of a terminated byte text in place; returns text.
PVAPPBASE_EXPORT char *Tg_strlwrA(char *text);
/// Reverses a terminated wide text in place; returns text.
PVAPPBASE_EXPORT wchar_t *Tg_strrev(wchar_t *text);
/// Reverses a terminated byte text in place; returns text.
PVAPPBASE_EXPORT char *Tg_strrevA(char *text);

/// What to add to the character, modulo 65536, to reach its upper case (Unicode 5.0 simple
/// mappings, the titlecase and compatibility ones left out); 0 when it has none, always for
/// characters above U+FFFF.
PVAPPBASE_EXPORT unsigned short getOffsetToUpper(const wchar_t &ch);
/// The same towards lower case.
PVAPPBASE_EXPORT unsigned short getOffsetToLower(const wchar_t &ch);

/// Formats time as strftime does with English names, "%#x" writing the number x without
/// padding. Returns the characters written without the terminator; 0 when size is 0, when the
/// output and its terminator do not fit into size, or for a weekday or month out of range. A
/// buffer of size above 0 always ends with a terminator, after a failure behind the partial
/// output.
PVAPPBASE_EXPORT std::size_t pv_strftime(char *buffer, std::size_t size, const char *format,
                                         const struct tm *time);
/// The worker of pv_strftime: appends the format's output at out, which it advances, using one
/// unit of left for each character and failing when one would use the last. Returns left, 0 on
/// failure.
PVAPPBASE_EXPORT std::size_t pv_fmt(char *&out, const char *format, const struct tm *time,
                                    std::size_t &left);

/// Assertion hooks of the string library; they do nothing.
PVAPPBASE_EXPORT void TgAssert(const char *expression, const char *file, int line);
PVAPPBASE_EXPORT void TgAssert(const char *expression, const char *message, const char *file,
                               int line);
/// Trace hook of the string library; does nothing.
PVAPPBASE_EXPORT void TgTrace(const wchar_t *format, ...);
