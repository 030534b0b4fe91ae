// Character-wise walk over 8-bit drawing text, and its cutting into pieces for old DXF files.
#pragma once

#include "PvCodePage.h"
#include "PvOsBaseExport.h"
#include "PvStringA.h"

/// True for the double-byte code pages (dos932_m, big5_m, ksc5601_m, johab_m, gb2312_m and
/// ANSI_932 to ANSI_1361); every other id is single-byte.
PVOSBASE_EXPORT bool IsMultiByteCodePage(code_page_id cp);
/// The same test as IsMultiByteCodePage.
PVOSBASE_EXPORT bool isAsianCodepage(code_page_id cp);
/// The code page named by the digit after "\M+": '0' the process's ANSI code page, '1' ANSI_932,
/// '2' ANSI_950, '3' ANSI_949, '4' ANSI_1361, '5' ANSI_936; any other character undefined (0).
PVOSBASE_EXPORT code_page_id mapCodepage(short c);
/// The "\M+" digit of a code page, the inverse of mapCodepage; '0' for single-byte code pages.
PVOSBASE_EXPORT short reMapCodepage(code_page_id cp);

/// Walks 8-bit text one character at a time: "\U+XXXX" and "\M+nXXXX" escapes and, in a
/// double-byte code page, lead-byte pairs each count as one character. The iterator borrows the
/// text of the string it was built from; that string must outlive it and stay unchanged.
class PVOSBASE_EXPORT PvAnsiTextIterator
{
public:
    PvAnsiTextIterator(const PvStringA &text, code_page_id cp);
    ~PvAnsiTextIterator();
    PvAnsiTextIterator(const PvAnsiTextIterator &) = default;
    PvAnsiTextIterator &operator=(const PvAnsiTextIterator &) = default;

    /// Restarts the walk at the beginning of text.
    void init(const PvStringA &text, code_page_id cp);

    /// The character nextChar decoded last; 0 before the first call.
    unsigned int operator*() const { return m_current; }

    /// Decodes the next character, makes it the current one and returns it: the value of an
    /// escape's four hex digits, a lead and trail byte as lead * 256 + trail, or a byte. 0 at
    /// the end of the text.
    unsigned int nextChar();

    /// Cuts off the next piece of the text: at least one character, and beyond that as many as
    /// end within n bytes of the piece's start, so that no escape or double-byte character is
    /// split. out receives the piece in the process's ANSI code page. Returns 3 when text follows
    /// the piece, 1 for the last piece and 0, with out empty, when nothing is left: the DXF group
    /// codes under which old files carry the pieces.
    int breakSafely(int n, PvStringA &out);

    /// Reads up to count digits of the base (16 or 10) at the current position into the current
    /// character (value * base + digit each), stopping before the first non-digit; returns it.
    unsigned int appendDigits(int count, bool hex);

    /// As appendDigits for exactly count positions without testing them: a character that is no
    /// digit counts as 0. Reading stops at the end of the text; positions past it count as 0.
    unsigned int appendDigitsNoCheck(int count, bool hex);

    /// True when walking character by character is pointless: the code page is single-byte and
    /// the text holds no backslash.
    static bool PvAnsiTextIteratorNotRequired(const PvStringA &text, code_page_id cp);

private:
    /// True when p lies before the end of the text and holds no NUL.
    bool available(const char *p) const;

    const char *m_start;
    const char *m_pos;
    int m_length; ///< bytes of the text; -1: up to the NUL
    code_page_id m_codePage;
    unsigned int m_current;
    const char *m_charStart;
    const char *m_end; ///< m_start + m_length; null when m_length is -1
    bool m_multiByte;
};
