// The code-page registry of the application's string classes and their character mapper.
#pragma once

#include "PvAppBaseExport.h"
#include "PvCodePage.h"
#include "PvVector.h"

#include <cstdint>
#include <mutex>

#include "TgString.h"

/// The code-page number that drawings give their narrow text: 0 to 44, the numbering of the
/// file formats that code_page_id names. 45, one past the last, is what a caller passes when no
/// particular code page is meant. A plain number, since files and callers hand over any value
/// and the lookups must answer for it.
typedef int TgCodePageId;

/// One range of lead bytes of a double-byte code page, both ends included.
struct TgLeaderBytes
{
    unsigned char first;
    unsigned char last;
};

/// A code-page character and its Unicode value packed into 32 bits, the code page's half on top.
typedef uint32_t TgCpUnicodePair;

/// True when the upper 16 bits of a are below those of b.
PVAPPBASE_EXPORT bool mycomp(TgCpUnicodePair a, TgCpUnicodePair b);

/// One code page of the registry. Built and destroyed by TgCodepages only; the records never
/// change between the two, so a caller may read one without the registry's lock.
class PVAPPBASE_EXPORT TgCodepageMapper
{
public:
    /// table points at 128 values: the Unicode value of each byte 0x80 to 0xFF, 0 for a byte
    /// the code page leaves unassigned. It is static data and is not copied.
    TgCodepageMapper(TgCodePageId id, const wchar_t *description, unsigned int ansiCodePage,
                     const unsigned short *table);
    TgCodepageMapper(const TgCodepageMapper &) = delete;
    TgCodepageMapper &operator=(const TgCodepageMapper &) = delete;
    ~TgCodepageMapper();

    TgCodePageId id() const { return m_id; }

    const TgString &description() const { return m_description; }

    unsigned int ansiCodePage() const { return m_ansiCodePage; }

    const unsigned short *table() const { return m_table; }

    const PvVector<TgLeaderBytes> &leadBytes() const { return m_leadBytes; }

    /// False for the double-byte code pages, those with lead-byte ranges.
    bool isSingleByte() const { return m_singleByte; }

    /// Adds a range of lead bytes; the registry does this while it builds the record.
    void addLeadBytes(unsigned char first, unsigned char last);

private:
    std::recursive_mutex m_mutex; // the record's own; nothing here locks it
    const unsigned short *m_table;
    PvVector<TgLeaderBytes> m_leadBytes;
    PvVector<TgCpUnicodePair> m_pairs; // created empty and never filled
    TgCodePageId m_id;
    TgString m_description;
    unsigned int m_ansiCodePage;
    bool m_singleByte;
};

/// The registry of the 45 code pages, built when it is first asked for (theCodePages). Every
/// lookup holds the registry's recursive lock while it reads a slot.
class PVAPPBASE_EXPORT TgCodepages
{
public:
    enum { kNumSlots = 45 };

    /// Builds all records.
    TgCodepages();
    TgCodepages(const TgCodepages &) = delete;
    TgCodepages &operator=(const TgCodepages &) = delete;
    /// Destroys the records; the process ends when that throws.
    ~TgCodepages();

    /// Builds the 45 records in id order when slot 0 is empty; a second call changes nothing.
    /// The caller holds the lock.
    void initCodepages();
    /// Destroys every record and empties its slot. The caller holds the lock.
    void releaseCodepages();
    /// initCodepages under the lock.
    void init();
    /// releaseCodepages under the lock.
    void release();

    /// The record of the id; slot 0 for an id outside 0 to 44. Null while the registry is
    /// released.
    TgCodepageMapper *findMapperByDwgCp(TgCodePageId id);
    /// The highest-numbered record (slots 44 down to 1) with that Windows code page number;
    /// slot 0 when none has it.
    TgCodepageMapper *findMapperByAnsiCp(unsigned int ansiCodePage);
    /// The highest-numbered record (slots 44 down to 1) whose description equals the text, ASCII
    /// letters in any case; slot 0 when none does (also for a null text).
    TgCodepageMapper *findMapperByDesc(const wchar_t *description);

    std::recursive_mutex &mutex() { return m_mutex; }

private:
    TgCodepageMapper *slot(int index);

    TgCodepageMapper *m_slots[kNumSlots];
    std::recursive_mutex m_mutex;
};

/// The library's one registry, built by the first call (of any thread) and kept to the end of
/// the process.
PVAPPBASE_EXPORT TgCodepages &theCodePages();

/// Builds the registry again after tgCleanupCodepageMapper; 0.
PVAPPBASE_EXPORT int tgInitCodepageMapper();
/// Takes the registry down; until the next tgInitCodepageMapper the lookups of TgCharMapper
/// answer as for an unknown code page. 0.
PVAPPBASE_EXPORT int tgCleanupCodepageMapper();

/// Lookups in the registry and the conversions of the string classes between their narrow, wide
/// and UTF-8 forms. Static only; nothing fails.
///
/// The narrow form does not depend on the code page: a character outside 7-bit ASCII travels as
/// the escape "\U+XXXX" (four hexadecimal digits), so any text of the Basic Multilingual Plane
/// survives the way to narrow text and back. The conversions replace the output vector's
/// contents (unicodeToUtf8 appends) and end it with a terminator that its length counts.
class PVAPPBASE_EXPORT TgCharMapper
{
public:
    TgCharMapper() = delete;

    /// 45.
    static int numValidCodepages();

    /// The id of the description (ASCII letters in any case); true when that id is not 0.
    static bool codepageDescToId(const wchar_t *description, TgCodePageId &id);
    /// The description of the id, "undefined" for an id outside 0 to 44; true when the record's
    /// own id is not 0 (so 0, 43 and unknown ids answer false).
    static bool codepageIdToDesc(TgCodePageId id, TgString &description);

    /// Empty; nothing sets or reads it.
    static TgString m_MapFile;

    /// The id with that Windows number; of two ids that share a number the higher one. 0 for a
    /// number not in the registry.
    static TgCodePageId ansiCpToDwgCp(unsigned int ansiCodePage);
    /// The Windows number of the id, the double-byte DOS-era ids taken as their Windows
    /// counterparts (big5 gives 950); 0 for ids without one and ids outside 0 to 44.
    static unsigned int dwgCpToAnsiCp(TgCodePageId id);
    /// The id of a font character set; 0 for a set without one.
    static TgCodePageId getCodepageByCharset(int charSet);

    /// True with the character itself for ASCII (up to 0x7F); false, code untouched, otherwise.
    static bool unicodeToCodepage(wchar_t ch, TgCodePageId id, unsigned short &code);
    /// True with the code itself for ASCII (up to 0x7F); false, ch untouched, otherwise.
    static bool codepageToUnicode(unsigned short code, TgCodePageId id, wchar_t &ch);
    /// False.
    static bool isConversionSupported(TgCodePageId id);
    /// False.
    static bool isLeadByte(unsigned char byte, TgCodePageId id);

    /// Narrow text to wide: reads count bytes (or up to a NUL byte), decoding "\U+XXXX" and the
    /// ASCII codes of "\M+nXXXX"; every other byte becomes the character of its value. A count
    /// of 0 or less gives an empty text. No escape reads past the count. The id is not used.
    static void multiByteToWideChar(TgCodePageId id, const char *bytes, int count,
                                    PvVector<wchar_t> &out);
    /// Wide text to narrow: reads count characters (or up to a NUL); ASCII stays, every other
    /// character becomes "\U+XXXX" of its low 16 bits. A count of 0 or less gives an empty
    /// text. The id is not used.
    static void wideCharToMultiByte(TgCodePageId id, const wchar_t *text, int count,
                                    PvVector<char> &out);
    /// UTF-8 of up to three bytes a character to wide text; a byte that starts no such sequence
    /// is the character of its value. Reads count bytes, up to a NUL when count is 0 or less.
    static void utf8ToUnicode(const char *bytes, int count, PvVector<wchar_t> &out);
    /// Appends the UTF-8 of count characters (up to a NUL when count is 0 or less) and a NUL to
    /// out; every character takes at most three bytes. Returns the index of that NUL.
    static int unicodeToUtf8(const wchar_t *text, int count, PvVector<char> &out);
};
