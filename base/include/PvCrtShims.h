// C runtime and Win32 text functions under their Windows names, and the Win32 types they use.
//
// The engine calls these names; on this platform each maps onto the C library or is a
// fixed-result stub. Wide text is UTF-32; 8-bit text at this boundary is UTF-8, converted
// explicitly (the process locale is never read or switched here). Code-page and language
// queries answer 0: the code-page layer (PvCodePage.h) does the real work.
#pragma once

#include "PvOsBaseExport.h"

#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cwchar>
#include <string>

// ---- Win32 types ----------------------------------------------------------------------------

#ifndef PV_WIN32_TYPES_DEFINED
#define PV_WIN32_TYPES_DEFINED
typedef int BOOL;
typedef unsigned char BYTE;
typedef unsigned short WORD;
typedef unsigned int DWORD; // 32-bit as on Windows
typedef unsigned int UINT;
typedef int LONG; // 32-bit as on Windows
typedef DWORD LCID;
typedef DWORD LCTYPE;
typedef char CHAR;
typedef wchar_t WCHAR;
typedef char *LPSTR;
typedef const char *LPCSTR;
typedef wchar_t *LPWSTR;
typedef const wchar_t *LPCWSTR;
typedef BOOL *LPBOOL;
typedef WORD *LPWORD;
#endif

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

#ifndef CP_ACP
#define CP_ACP 0
#endif
#ifndef CP_UTF8
#define CP_UTF8 65001
#endif
#ifndef MB_ERR_INVALID_CHARS
#define MB_ERR_INVALID_CHARS 0x08
#endif

#ifndef PV_ERRNO_T_DEFINED
#define PV_ERRNO_T_DEFINED
typedef int errno_t;
#endif

/// Count argument of wcsncpy_s: copy what fits and report STRUNCATE.
#ifndef _TRUNCATE
#define _TRUNCATE (static_cast<std::size_t>(-1))
#endif
/// Result of a copy that was cut to fit (Windows value).
#ifndef STRUNCATE
#define STRUNCATE 80
#endif

// ---- UTF-8 helpers (our own) ------------------------------------------------------------------

/// UTF-8 of a wide text; null gives "". A character that is not a Unicode scalar value
/// (a surrogate, or above U+10FFFF) becomes U+FFFD.
PVOSBASE_EXPORT std::string pvWideToUtf8(const wchar_t *text);
PVOSBASE_EXPORT std::string pvWideToUtf8(const std::wstring &text);
/// Wide text of UTF-8; null gives L"". Each byte of a malformed sequence becomes U+FFFD.
PVOSBASE_EXPORT std::wstring pvUtf8ToWide(const char *text);

/// Wide case mapping and white space of the UTF-8 C locale, whatever the process locale (the
/// "C" locale a process starts in maps ASCII only).
PVOSBASE_EXPORT wchar_t pvTowUpper(wchar_t ch);
PVOSBASE_EXPORT wchar_t pvTowLower(wchar_t ch);
PVOSBASE_EXPORT bool pvIswSpace(wchar_t ch);
/// The simple case folding of ch under the same tables: two characters that differ only in case
/// fold to the same character, so texts compare case-insensitively by their folded characters.
PVOSBASE_EXPORT wchar_t pvTowFold(wchar_t ch);

// ---- Code-page and locale queries (stubs) -----------------------------------------------------

PVOSBASE_EXPORT UINT GetACP();
/// Writes nothing; 0.
PVOSBASE_EXPORT int GetLocaleInfo(LCID locale, LCTYPE type, LPWSTR data, int size);
PVOSBASE_EXPORT LCID GetThreadLocale();
PVOSBASE_EXPORT LCID GetSystemDefaultLCID();
PVOSBASE_EXPORT LCID GetUserDefaultLCID();
PVOSBASE_EXPORT BOOL SetThreadLocale(LCID locale);
PVOSBASE_EXPORT BOOL IsDBCSLeadByte(BYTE ch);
/// True when ch starts a two-byte character of the Windows code page (932, 936, 949, 950, 1361).
PVOSBASE_EXPORT BOOL IsDBCSLeadByteEx(UINT codePage, BYTE ch);
PVOSBASE_EXPORT int isleadbyte(int ch);
PVOSBASE_EXPORT int _ismbblead(unsigned int ch);
PVOSBASE_EXPORT int _ismbbtrail(unsigned int ch);
/// True for 65001 and for the code pages with a table (PvCodePageConv.h).
PVOSBASE_EXPORT BOOL IsValidCodePage(UINT codePage);
/// Writes nothing; 0.
PVOSBASE_EXPORT int LCMapStringW(LCID locale, DWORD flags, LPCWSTR src, int srcLength, LPWSTR dest,
                                 int destLength);
/// Writes 0 into the first type word (when given); TRUE.
PVOSBASE_EXPORT BOOL GetStringTypeExW(LCID locale, DWORD infoType, LPCWSTR src, int srcLength,
                                      LPWORD charType);

// ---- Conversions ------------------------------------------------------------------------------

/// Code-page text to wide. Code pages 0 to 3 and 65001 are UTF-8; the code pages with a table
/// (PvCodePageConv.h) decode through it, a byte that starts no character giving the character
/// of its value, or failing the conversion with -1 when flags hold MB_ERR_INVALID_CHARS. Reads up to the source's NUL, and never more than
/// `srcLength` bytes when that is 0 or more. Writes at most `destLength` characters and a
/// terminator when room is left; a null destination (or destLength 0) only counts. Returns the
/// characters written (or needed), without the terminator; -1 for a malformed UTF-8 sequence, a
/// code page without a table or a null source.
PVOSBASE_EXPORT int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR src, int srcLength,
                                        LPWSTR dest, int destLength);
/// Wide to code-page text, the counterpart: `srcLength` bounds the characters read,
/// `destLength` the bytes written; a character whose bytes do not all fit is not written. In
/// UTF-8 the default character is not used and `usedDefault`, when given, is set to FALSE; -1
/// for a character that is not a Unicode scalar value. In a table code page a character it lacks
/// becomes the first byte of `defaultChar` ("?" when null) and sets `usedDefault`. -1 for a
/// code page without a table or a null source.
PVOSBASE_EXPORT int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR src, int srcLength,
                                        LPSTR dest, int destLength, LPCSTR defaultChar,
                                        LPBOOL usedDefault);

// ---- Formatting -------------------------------------------------------------------------------
// Wide formatting is the C library's vswprintf: wide text arguments need "%ls". The forms
// without a size find the length by formatting into scratch buffers of 1024, 2048, ...
// 524,288 characters; past that, or on a format error, they return -1 and leave the
// destination as it was.

/// Length of the 8-bit text, without terminator.
PVOSBASE_EXPORT int _vscprintf(const char *format, va_list args);
/// Length of the wide text plus 1, or -1.
PVOSBASE_EXPORT int _vscwprintf(const wchar_t *format, va_list args);
/// Unbounded: the destination must hold the whole text. Length of the text or -1.
PVOSBASE_EXPORT int _vswprintf(wchar_t *dest, const wchar_t *format, va_list args);
PVOSBASE_EXPORT int vswprintf(wchar_t *dest, const wchar_t *format, va_list args);
PVOSBASE_EXPORT int swprintf(wchar_t *dest, const wchar_t *format, ...);
PVOSBASE_EXPORT int wsprintf(wchar_t *dest, const wchar_t *format, ...);
/// vsnprintf into `size` bytes; its result (the full length), -1 for a null or empty buffer.
PVOSBASE_EXPORT int vsprintf_s(char *dest, std::size_t size, const char *format, va_list args);
/// Formats into `size` characters. Fits: the length. Does not fit: the first size - 1
/// characters, terminated, and size - 1. -1 (destination untouched) when the format fails or
/// the buffer is null or empty.
PVOSBASE_EXPORT int vswprintf_s(wchar_t *dest, std::size_t size, const wchar_t *format,
                                va_list args);

// ---- Numbers to text and back (the radix is ignored: always decimal) --------------------------

PVOSBASE_EXPORT char *_itoa(int value, char *buffer, int radix);
PVOSBASE_EXPORT char *_ltoa(long value, char *buffer, int radix);
PVOSBASE_EXPORT char *_i64toa(long long value, char *buffer, int radix);
PVOSBASE_EXPORT char *_ui64toa(unsigned long long value, char *buffer, int radix);
PVOSBASE_EXPORT wchar_t *_itow(int value, wchar_t *buffer, int radix);
PVOSBASE_EXPORT wchar_t *_ltow(long value, wchar_t *buffer, int radix);
PVOSBASE_EXPORT wchar_t *_i64tow(long long value, wchar_t *buffer, int radix);
PVOSBASE_EXPORT wchar_t *_ui64tow(unsigned long long value, wchar_t *buffer, int radix);
/// The length of the text; -1 with an empty buffer when it does not fit in `size`
/// characters with its terminator (or the buffer is null or empty).
PVOSBASE_EXPORT int _itow_s(int value, wchar_t *buffer, std::size_t size, int radix);
/// atoi rules; out-of-range values saturate; null or no digits gives 0.
PVOSBASE_EXPORT int _wtoi(const wchar_t *text);
PVOSBASE_EXPORT long _wtol(const wchar_t *text);
PVOSBASE_EXPORT long long _wtoi64(const wchar_t *text);
PVOSBASE_EXPORT double _wtof(const wchar_t *text);
PVOSBASE_EXPORT char *_fcvt(double value, int count, int *dec, int *sign);

// ---- Byte strings (single-byte meaning; no multibyte awareness) --------------------------------

PVOSBASE_EXPORT unsigned char *_mbsinc(const unsigned char *p);
PVOSBASE_EXPORT unsigned char *_mbsninc(const unsigned char *p, std::size_t count);
/// One byte back; null when `current` is not after `start`.
PVOSBASE_EXPORT unsigned char *_mbsdec(const unsigned char *start, const unsigned char *current);
PVOSBASE_EXPORT int _mbscmp(const unsigned char *a, const unsigned char *b);
PVOSBASE_EXPORT int _mbsicmp(const unsigned char *a, const unsigned char *b);
PVOSBASE_EXPORT int _mbsncmp(const unsigned char *a, const unsigned char *b, std::size_t count);
PVOSBASE_EXPORT int _mbsnicmp(const unsigned char *a, const unsigned char *b, std::size_t count);
PVOSBASE_EXPORT int _mbscoll(const unsigned char *a, const unsigned char *b);
PVOSBASE_EXPORT int _mbsncoll(const unsigned char *a, const unsigned char *b, std::size_t count);
PVOSBASE_EXPORT int _mbsicoll(const unsigned char *a, const unsigned char *b);
PVOSBASE_EXPORT int _mbsnicoll(const unsigned char *a, const unsigned char *b, std::size_t count);
PVOSBASE_EXPORT unsigned char *_mbsstr(const unsigned char *text, const unsigned char *find);
PVOSBASE_EXPORT std::size_t _mbslen(const unsigned char *text);
PVOSBASE_EXPORT std::size_t _mbsspn(const unsigned char *text, const unsigned char *set);
PVOSBASE_EXPORT std::size_t _mbscspn(const unsigned char *text, const unsigned char *set);
PVOSBASE_EXPORT unsigned char *_mbslwr(unsigned char *text);
PVOSBASE_EXPORT unsigned char *_mbsupr(unsigned char *text);
PVOSBASE_EXPORT unsigned char *_mbsrev(unsigned char *text);
/// Null gives 0.
PVOSBASE_EXPORT int lstrlenA(LPCSTR text);
PVOSBASE_EXPORT char *_strlwr(char *text);
/// Character classes of the byte value; values above 255 are in no class.
PVOSBASE_EXPORT int _ismbcspace(unsigned int ch);
PVOSBASE_EXPORT int _ismbclower(unsigned int ch);
PVOSBASE_EXPORT int _ismbcupper(unsigned int ch);
PVOSBASE_EXPORT int _ismbcdigit(unsigned int ch);
PVOSBASE_EXPORT unsigned int _mbctolower(unsigned int ch);
PVOSBASE_EXPORT unsigned int _mbctoupper(unsigned int ch);

// ---- Wide strings -----------------------------------------------------------------------------

/// In place with pvTowUpper / pvTowLower; return their argument.
PVOSBASE_EXPORT wchar_t *_wcsupr(wchar_t *text);
PVOSBASE_EXPORT wchar_t *_wcslwr(wchar_t *text);
/// Upper-cases up to the terminator, never past `size` characters; EINVAL for null.
PVOSBASE_EXPORT errno_t _wcsupr_s(wchar_t *text, std::size_t size);
/// Return their argument unchanged: no case change on this platform.
PVOSBASE_EXPORT wchar_t *CharLower(wchar_t *text);
PVOSBASE_EXPORT wchar_t *CharUpper(wchar_t *text);
/// wcscoll: case is not folded.
PVOSBASE_EXPORT int _wcsicoll(const wchar_t *a, const wchar_t *b);
PVOSBASE_EXPORT int _wcsncoll(const wchar_t *a, const wchar_t *b, std::size_t count);
PVOSBASE_EXPORT int _wcsnicoll(const wchar_t *a, const wchar_t *b, std::size_t count);
PVOSBASE_EXPORT std::size_t _wcscspn(const wchar_t *text, const wchar_t *set);
PVOSBASE_EXPORT wchar_t *_wcsrev(wchar_t *text);
PVOSBASE_EXPORT wchar_t *_wcsinc(const wchar_t *p);
PVOSBASE_EXPORT wchar_t *_wcsninc(const wchar_t *p, std::size_t count);
PVOSBASE_EXPORT unsigned int _wcsnextc(const wchar_t *p);
/// wcstok with one process-wide save pointer, restarted by a non-null `text`.
PVOSBASE_EXPORT wchar_t *_wcstok(wchar_t *text, const wchar_t *delimiters);
/// Unbounded copy, as on Windows; returns `dest`.
PVOSBASE_EXPORT wchar_t *lstrcpy(wchar_t *dest, const wchar_t *src);
/// Null gives 0.
PVOSBASE_EXPORT int lstrlenW(const wchar_t *text);

/// Copies `src` with its terminator into `dest` of `size` characters. 0 on success; EINVAL
/// for a null or empty destination or a null source (dest[0] = 0 when there is a dest); ERANGE
/// when the text does not fit (dest[0] = 0).
PVOSBASE_EXPORT errno_t wcscpy_s(wchar_t *dest, std::size_t size, const wchar_t *src);

/// The array form: the destination's size comes from its type.
template <std::size_t N> inline errno_t wcscpy_s(wchar_t (&dest)[N], const wchar_t *src)
{
    return wcscpy_s(dest, N, src);
}

/// Copies at most `count` characters of `src` and a terminator into `dest` of `size`
/// characters. 0 on success; EINVAL as wcscpy_s; ERANGE when the copy and its terminator do
/// not fit (dest[0] = 0); with count _TRUNCATE, what fits is copied and terminated and the
/// result is STRUNCATE when the text was cut.
PVOSBASE_EXPORT errno_t wcsncpy_s(wchar_t *dest, std::size_t size, const wchar_t *src,
                                  std::size_t count);

template <std::size_t N>
inline errno_t wcsncpy_s(wchar_t (&dest)[N], const wchar_t *src, std::size_t count)
{
    return wcsncpy_s(dest, N, src, count);
}

/// count 0: 0, nothing touched. A null source or size below count: zero-fills `size` bytes
/// and returns -1. A null destination: -1. Otherwise copies `count` bytes and returns 0.
PVOSBASE_EXPORT errno_t memcpy_s(void *dest, std::size_t size, const void *src, std::size_t count);
/// String-aware: zero-fills `size` characters, then copies the smaller of `count` and the
/// source's length. 0 on success (also for count 0); -1 for a null source or destination, or
/// when those characters would leave no room for the terminator.
PVOSBASE_EXPORT errno_t wmemcpy_s(wchar_t *dest, std::size_t size, const wchar_t *src,
                                  std::size_t count);

// ---- Paths, files and environment (names go to the system as UTF-8) ----------------------------

/// Splits at the last "/" and the last "." after it; the drive is always empty. Each output
/// that is given must hold its part (unbounded, as on Windows).
PVOSBASE_EXPORT void _wsplitpath(const wchar_t *path, wchar_t *drive, wchar_t *dir, wchar_t *fname,
                                 wchar_t *ext);
/// Joins the parts as on Windows: a drive gets its ":", a folder without a final "/" or "\"
/// gets "/", an extension without its "." gets one; null and empty parts are left out. The
/// buffer holds 260 characters: a longer path writes the empty string rather than a cut one.
PVOSBASE_EXPORT void _wmakepath(wchar_t *path, const wchar_t *drive, const wchar_t *dir,
                                const wchar_t *fname, const wchar_t *ext);
/// rename's result: 0, or -1 with errno.
PVOSBASE_EXPORT int _wrename(const wchar_t *oldName, const wchar_t *newName);
/// The process's current folder (getcwd) in buffer, which holds size characters; null with
/// ERANGE when the folder and its terminator do not fit (nothing is cut), EINVAL for a size
/// below 1. A null buffer gets a new one of at least size characters, released with free().
PVOSBASE_EXPORT wchar_t *_wgetcwd(wchar_t *buffer, int size);

/// Copies every byte of the file source into the open descriptor target from its current
/// position, going on after interrupted reads and writes; false (errno set) when source cannot
/// be opened or a read or write fails.
PVOSBASE_EXPORT bool pvCopyFileInto(const char *source, int target);
PVOSBASE_EXPORT FILE *_wfopen(const wchar_t *name, const wchar_t *mode);
/// 0 when the file opened, else errno (EINVAL for null arguments); *file is null on failure.
PVOSBASE_EXPORT errno_t _wfopen_s(FILE **file, const wchar_t *name, const wchar_t *mode);
/// Null when unset; else a new wide copy of the value that the caller releases with free().
PVOSBASE_EXPORT wchar_t *_wgetenv(const wchar_t *name);
/// putenv of a new 8-bit copy of "NAME=value" that stays alive for the process.
PVOSBASE_EXPORT int _wputenv(const wchar_t *assignment);
/// access's result.
PVOSBASE_EXPORT int _waccess(const wchar_t *name, int mode);
