// The string of the internal interface layer: a TgString with text utilities and byte encodings.
#pragma once

#include "PvAppBaseExport.h"
#include "PvWin32Types.h"

#include <vector>

#include "TgString.h"

/// The text of prompts, keywords, names and file extensions passed through the interface layer.
/// It wraps one TgString; positions and lengths are characters of the wide text. Memory
/// exhaustion throws as TgString does.
class PVAPPBASE_EXPORT OrelString
{
public:
    /// Results of read, write and confirm.
    enum Status {
        kOk = 0,
        kBadInput = 3,  ///< missing or bad input, or a code page that yields no bytes
        kNoResult = 202 ///< the conversion yields nothing
    };

    /// Encoding codes of read and write, besides the code-page ids 1 to 44.
    enum Encoding {
        kUtf16LeId = 43,     ///< the code-page id that stands for UTF-16 little-endian
        kUtf8 = 256,         ///< UTF-8 without byte-order mark
        kUtf16Be = 257,      ///< UTF-16 big-endian without byte-order mark
        kUtf16Le = 258,      ///< UTF-16 little-endian without byte-order mark
        kUtf8Bom = 259,      ///< UTF-8 behind EF BB BF
        kUtf16BeBom = 260,   ///< UTF-16 big-endian behind FE FF
        kUtf16LeBom = 261,   ///< UTF-16 little-endian behind FF FE
        kKeepLineEnds = 0x80 ///< flag: line ends stay as they are
    };

    OrelString();
    OrelString(const OrelString &other);
    /// Narrow text of code page 45.
    OrelString(const char *text);
    OrelString(const wchar_t *text);
    /// Shares the header of text.
    OrelString(const TgString &text);
    ~OrelString();

    /// The assignments empty this string and append the source's characters; a source text must
    /// not be this string's own buffer.
    OrelString &operator=(const OrelString &other);
    OrelString &operator=(const TgString &text);
    OrelString &operator=(const wchar_t *text);
    /// Narrow text of code page 45.
    OrelString &operator=(const char *text);

    /// The wide text; never null.
    const wchar_t *WChar_str() const;
    /// The narrow form; never null.
    const char *Char_str() const;

    /// The string this one wraps.
    TgString &tgString() { return m_string; }

    const TgString &tgString() const { return m_string; }

    int getLength() const { return m_string.getLength(); }

    bool isEmpty() const { return m_string.isEmpty(); }

    /// The characters from position up to the first one in separators (or the end); position is
    /// left on that separator. Empty when the text is empty or position is at or past its end; an
    /// empty separator set gives the whole text and leaves position alone.
    TgString tokenize(const wchar_t *separators, int &position) const;
    /// Appends the pieces between the occurrences of separator to pieces and answers how many it
    /// appended; empty pieces only when keepEmpty is set. 0 for an empty separator or text.
    int splitString(const wchar_t *separator, std::vector<TgString> &pieces, bool keepEmpty) const;
    /// Appends each run of alphanumeric characters to words (with keepDelimiters every other
    /// character too, one element each) and answers the number of words.
    int wholeWordSplit(std::vector<TgString> &words, bool keepDelimiters) const;
    /// The index of the first word equal to word; -1 when none.
    int findWholeWord(const wchar_t *word) const;
    /// As findWholeWord, compared with Tg_stricmp.
    int iFindWholeWord(const wchar_t *word) const;
    /// Replaces every word equal to oldWord by newWord; answers -1.
    int replaceWholeWord(const wchar_t *oldWord, const wchar_t *newWord);
    /// As replaceWholeWord, compared with Tg_stricmp; answers -1.
    int iReplaceWholeWord(const wchar_t *oldWord, const wchar_t *newWord);
    /// The index of the first occurrence of text at or after start, ignoring case; -1 when none.
    int iFind(const wchar_t *text, int start = 0) const;
    /// Replaces each occurrence of oldText, ignoring case, by newText; answers how many.
    int iReplace(const wchar_t *oldText, const wchar_t *newText);
    /// Removes blanks: B leading, E trailing, M inner ones (any case); B, M and E together remove
    /// every blank.
    void trimWhiteSpace(const wchar_t *mode);

    /// The text of id in the module *module (the current string-table module when module is
    /// null), or defaultText when that gives nothing.
    OrelString &loadString(unsigned int id, const wchar_t *defaultText = nullptr,
                           HINSTANCE *module = nullptr);
    /// As above, with a narrow default of code page 45.
    OrelString &loadString(unsigned int id, const char *defaultText, HINSTANCE *module = nullptr);

    /// Replaces the text by count bytes decoded as code says and stores the code actually used
    /// (without the kKeepLineEnds flag) in code. kBadInput for null bytes or a count of 0 or
    /// less, kNoResult for UTF-8 that gives no characters; the text is empty after a failure.
    int read(const unsigned char *bytes, int count, int &code);
    /// Encodes the text into a new buffer (*buffer, count bytes) that the caller frees with
    /// delete[]. A code that stands for the system code page, and 43, are replaced in code by the
    /// code used. kBadInput for a null buffer, kNoResult for a code page that gives no bytes.
    int write(unsigned char **buffer, int &count, int &code) const;
    /// Sets survives when the text comes back unchanged from code page id (0 the system one).
    /// kNoResult for an empty text, kBadInput for an id above 44 or no bytes.
    int confirm(TgCodePageId id, bool &survives) const;

private:
    void replaceWords(const wchar_t *oldWord, const wchar_t *newWord, bool ignoreCase);

    TgString m_string;
};

/// A TgString showing a header owned by someone else (typically a static constant) without
/// taking a reference. The header must be complete: a count of at least 1, its wide buffer, and
/// a narrow form that is none or a real TgAnsiString block.
class PVAPPBASE_EXPORT UdConstString : public TgString
{
public:
    explicit UdConstString(TgStringData *data);
    ~UdConstString();

    UdConstString(const UdConstString &) = delete;
    UdConstString &operator=(const UdConstString &) = delete;
};
