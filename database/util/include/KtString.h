#pragma once

// The value string of the database interface: narrow or wide text, converted when asked for.

#include "KtDbHandle.h"
#include "PvDatabaseExport.h"
#include "PvWin32Types.h"

#include <cstdarg>
#include <cstdint>

class KtStringImp;

/// Holds its text in the form it was given: narrow (the system code page, characters it lacks
/// written as \U+XXXX or \M+nXXXX escapes) or wide (UTF-32). The other form is made on first
/// request and kept beside the first until the text changes. Texts of up to 14 narrow bytes or 6
/// wide characters live inside the object.
///
/// A pointer from kszPtr or kwszPtr stays valid until the string is changed, destroyed or asked
/// for its other form. Even the const accessors change the object: one string must not be read
/// from two threads at once.
///
/// Positions are zero-based, -1 when nothing is found. On narrow text positions and counts are
/// in bytes, on wide text in characters.
class PVDATABASE_EXPORT KtString
{
public:
    /// Number-parsing flag: a failure answers -1 (all bits set) rather than 0.
    static constexpr int kParseFailAllBits = 1;
    /// Number-parsing flag: an empty text is a failure.
    static constexpr int kParseEmptyFails = 8;

    KtString();
    /// The one byte c, also when it is NUL (an empty text that is not isEmpty).
    explicit KtString(char c);
    /// The one character c, also when it is NUL.
    explicit KtString(wchar_t c);
    /// A narrow copy; null gives the empty string.
    KtString(const char *text);
    /// A wide copy; null gives the empty string.
    KtString(const wchar_t *text);
    /// A wide-only source is copied from its wide text, every other from its narrow text.
    KtString(const KtString &other);
    /// kind 2 or 3: the decimal digits of value; 4: its lower-case hexadecimal digits; 1: the
    /// text of string id value (as loadString); any other kind: the empty string.
    KtString(int kind, std::uint32_t value);
    /// The handle's upper-case hexadecimal text, wide.
    explicit KtString(const KtDbHandle &handle);
    ~KtString();

    KtString &operator=(const KtString &other) { return assign(other); }

    KtString &operator=(const char *text) { return assign(text); }

    KtString &operator=(const wchar_t *text) { return assign(text); }

    /// The narrow text; null when the wide text cannot be converted.
    const char *kszPtr() const;
    /// The wide text.
    const wchar_t *kwszPtr() const;
    bool isEmpty() const;
    /// Characters: an escape or a double-byte pair of narrow text counts as one.
    int length() const;
    /// True when not empty and every character is between 32 and 127.
    bool isAscii() const;

    /// Inline c; a NUL c gives the empty string.
    KtString &assign(char c);
    /// Inline c, even when c is NUL.
    KtString &assign(wchar_t c);
    KtString &assign(const char *text);
    KtString &assign(const wchar_t *text);
    /// A narrow-only other is copied from its narrow text, every other from its wide text.
    KtString &assign(const KtString &other);
    KtString &assign(const KtDbHandle &handle);
    KtString &setEmpty();

    /// Raw narrow byte; NUL changes nothing.
    KtString &append(char c);
    /// Raw narrow text (escapes in it are not decoded into a wide form); null or empty changes
    /// nothing.
    KtString &append(const char *text);
    KtString &append(wchar_t c);
    KtString &append(const wchar_t *text);
    KtString &append(const KtString &other);

    /// This text followed by the argument, built as append builds it; this string is unchanged.
    KtString concat(char c) const;
    KtString concat(wchar_t c) const;
    KtString concat(const char *text) const;
    KtString concat(const wchar_t *text) const;
    KtString concat(const KtString &other) const;
    /// The argument followed by this text; this string is unchanged.
    KtString precat(wchar_t c) const;
    KtString precat(const char *text) const;
    KtString precat(const wchar_t *text) const;

    /// printf-style (the C library's wide directives; wide text arguments need %ls). The string
    /// is emptied first and stays empty when the result is empty or the format fails.
    KtString &format(const wchar_t *format, ...);
    /// As format, but an empty result or a failed format leaves the string unchanged.
    KtString &formatV(const wchar_t *format, va_list args);

    /// The text of id from the host's default string module. False, the string unchanged, when
    /// there is no host, no module, or no text for the id.
    bool loadString(std::uint32_t id);
    /// The text of id from module (its export "loadstring").
    bool loadString(HINSTANCE module, std::uint32_t id);

    // Searching (-1: not found).
    int find(wchar_t c) const;
    int find(const wchar_t *text) const;
    int find(const KtString &text) const;
    /// First character that occurs in set.
    int findOneOf(const wchar_t *set) const;
    int findRev(wchar_t c) const;
    int findRev(const wchar_t *text) const;
    int findRev(const KtString &text) const;
    /// Last character that occurs in set.
    int findOneOfRev(const wchar_t *set) const;

    /// The first count characters (-1: all).
    KtString substr(int count) const;
    /// count characters from position (-1: the rest).
    KtString substr(int position, int count) const;
    /// The last count characters.
    KtString substrRev(int count) const;

    /// -1, 0 or 1: this string before, equal to or after the argument.
    int compare(wchar_t c) const;
    int compare(const wchar_t *text) const;
    int compare(const char *text) const;
    int compare(const KtString &other) const;
    /// As compare, ASCII letters folded to lower case.
    int compareNoCase(wchar_t c) const;
    int compareNoCase(const wchar_t *text) const;
    int compareNoCase(const char *text) const;
    int compareNoCase(const KtString &other) const;

    /// Number of leading characters that agree.
    int match(const char *text) const;
    int match(const wchar_t *text) const;
    int match(const KtString &other) const;
    int matchNoCase(const char *text) const;
    int matchNoCase(const wchar_t *text) const;
    int matchNoCase(const KtString &other) const;

    /// The text as a number: digits only (a leading minus in the signed forms), no spaces, sign
    /// or prefix. A failure (bad character, overflow, and with kParseEmptyFails an empty text)
    /// answers 0, or -1 with kParseFailAllBits.
    std::int32_t asDeci(int flags = 0) const;
    std::int32_t asHex(int flags = 0) const;
    std::uint32_t asUDeci(int flags = 0) const;
    std::uint32_t asUHex(int flags = 0) const;
    std::int64_t asDeci64(int flags = 0) const;
    std::int64_t asHex64(int flags = 0) const;
    std::uint64_t asUDeci64(int flags = 0) const;
    std::uint64_t asUHex64(int flags = 0) const;
    /// The unsigned hexadecimal 64-bit value as a handle.
    KtDbHandle asKtDbHandle(int flags = 0) const;

private:
    friend class KtStringImp;

    // Byte 0 is the kind; bytes 1-31 are the storage area. Narrow inline text starts at byte 1,
    // wide inline text at byte 4 (aligned), a heap pointer sits at byte 8.
    alignas(8) mutable unsigned char m_data[32];
};
