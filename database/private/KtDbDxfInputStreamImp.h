#pragma once

// Not public: the DXF group input stream. The file is read into one block of memory, a large
// one in pieces as the position reaches them; lines and groups are decoded from there.

#include "PvCodePage.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

enum class PvDbDxfGroupKind;

#if defined(__SSE2__)
/// The bytes of sixteen that end a plain text line's run, one bit each: a line end, a backslash,
/// a caret or a byte of 0x80 or more.
inline unsigned dxfTextStopMask(__m128i bytes)
{
    const __m128i special = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n')),
                                                      _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\r'))),
                                         _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\\')),
                                                      _mm_cmpeq_epi8(bytes, _mm_set1_epi8('^'))));
    return static_cast<unsigned>(_mm_movemask_epi8(special))
           | static_cast<unsigned>(_mm_movemask_epi8(bytes));
}
#endif

/// The bytes of a whole file in one block. A large block comes straight from the system in
/// pages it may back with huge pages: a drawing of tens of megabytes then costs a few page
/// faults instead of thousands, and no allocator copies it as it grows.
class PVDATABASE_EXPORT KtDbDxfInputBytes
{
public:
    KtDbDxfInputBytes() = default;

    ~KtDbDxfInputBytes() { release(); }

    KtDbDxfInputBytes(const KtDbDxfInputBytes &) = delete;
    KtDbDxfInputBytes &operator=(const KtDbDxfInputBytes &) = delete;

    const unsigned char *data() const { return m_bytes; }

    std::size_t size() const { return m_size; }

    /// How many bytes from the start have been read: the size, but for a large file read in
    /// pieces as the position reaches them, whose later bytes read as zeros until fillTo.
    std::size_t filled() const { return m_filled; }

    unsigned char operator[](std::size_t i) const { return m_bytes[i]; }

    /// Copies length bytes; false (and empty) when memory is exhausted.
    bool assign(const void *bytes, std::size_t length);
    /// Reads file from its position to its end; sizeHint (the file's size when known, else 0)
    /// sizes the block. A large regular file is read only in part here, the rest by fillTo.
    /// False when memory is exhausted; a read error shows in ferror(file).
    bool readFile(std::FILE *file, std::size_t sizeHint);
    /// Reads the bytes up to at least position (or the end) if they were not read yet; false
    /// when the file is no longer the one opened (its size or time changed) or cannot be read.
    bool fillTo(std::size_t position);
    /// Frees the block; the bytes are then empty.
    void release();

    /// Gives the memory of the bytes well before position back to the system. Only a large block
    /// read from a file that can be read again does; its bytes there read as zeros until
    /// restoreFrom reads them anew.
    void releaseBefore(std::size_t position)
    {
        // Called for every object: mostly the position is less than a run past what is held.
        if (m_file >= 0 && position >= m_heldFrom + kKeptBehind + kReleaseRun)
            releaseRuns(position);
    }

    /// Reads again the bytes from position on that were given back; false when the file is no
    /// longer the one read (its size or time changed) or cannot be read.
    bool restoreFrom(std::size_t position);

    /// Where the bytes still held begin: 0 until some were given back.
    std::size_t heldFrom() const { return m_heldFrom; }

private:
    // Bytes given back go in runs of at least 128 KiB, up to the memory page a little behind the
    // position: a seek back within an object stays in what is held.
    static constexpr std::size_t kReleaseRun = std::size_t(1) << 17;
    static constexpr std::size_t kKeptBehind = std::size_t(1) << 18;

    // releaseBefore once a whole run may lie behind what it keeps.
    void releaseRuns(std::size_t position);
    // A block of at least capacity bytes keeping the size bytes in use; false when memory is
    // exhausted, the bytes staying as they were.
    bool reserve(std::size_t capacity);

    // Reads the bytes from m_filled up to until from the file, checking it first.
    bool readPiece(std::size_t until);
    // Moves the pages given back last to the bytes a read up to until fills next; those it
    // cannot take go back to the system.
    void takeSpare(std::size_t until);
    void dropSpare();

    unsigned char *m_bytes = nullptr;
    std::size_t m_size = 0;
    std::size_t m_filled = 0;
    std::size_t m_capacity = 0;
    bool m_mapped = false;
    // The file the bytes came from, where they start in it, and its size and time when it was
    // read; -1 when the bytes cannot be read again.
    int m_file = -1;
    std::int64_t m_fileStart = 0;
    std::int64_t m_fileSize = 0;
    std::int64_t m_fileSeconds = 0;
    std::int64_t m_fileNanoseconds = 0;
    std::size_t m_heldFrom = 0;
    // Pages of a block read in pieces that were given back last, kept to be moved to the next
    // piece instead of being freed and made anew: [m_spareFrom, m_spareUntil).
    bool m_reusePages = false;
    std::size_t m_spareFrom = 0;
    std::size_t m_spareUntil = 0;
};

/// A whole file held in memory, with line reading and the decoding of 8-bit text.
class PVDATABASE_EXPORT KtDbDxfInputStream
{
public:
    /// 8-bit text in the stream's code page, or UTF-8.
    enum EncodingMode { kCodePage = 1, kUtf8 = 2 };

    /// The line buffer holds this many characters, line feed and terminator included.
    static constexpr int kLineCapacity = 2051;

    KtDbDxfInputStream();
    virtual ~KtDbDxfInputStream();
    KtDbDxfInputStream(const KtDbDxfInputStream &) = delete;
    KtDbDxfInputStream &operator=(const KtDbDxfInputStream &) = delete;

    /// Reads the named file whole. eOk; eFileNotFound, eFileAccessErr or eOutOfMemory and the
    /// stream stays closed.
    Tavo::ErrorStatus create(const wchar_t *fileName);
    /// Takes a copy of bytes as the file's contents; the stream is then open.
    void openBytes(const void *bytes, std::size_t length);

    bool isOpened() const { return m_open; }

    void close();

    std::int64_t tell() const { return static_cast<std::int64_t>(m_pos); }

    std::int64_t size() const { return static_cast<std::int64_t>(m_data.size()); }

    /// Moves by offset from origin (0 start, 1 current, 2 end), forward for direction 1 and
    /// backward otherwise. A target outside 0 .. size leaves the position alone and answers
    /// eInvalidInput.
    Tavo::ErrorStatus seek(std::int64_t offset, int direction, int origin);
    /// Copies up to count bytes; a short read copies what there is, sets eEndOfFile and leaves
    /// the position where the read began. The count copied.
    std::size_t read(void *dest, std::size_t count);

    /// eOk, or eEndOfFile after a short read.
    Tavo::ErrorStatus status() const { return m_status; }

    int codePage() const { return m_codePage; }

    void setCodePage(int codePage) { m_codePage = codePage; }

    EncodingMode encodingMode() const { return m_mode; }

    void setEncodingMode(EncodingMode mode) { m_mode = mode; }

    /// One text line into out (kLineCapacity characters): the decoded characters, a line feed
    /// and a terminator; length counts the characters before the line feed. False when the line
    /// does not fit, cannot be decoded, or no data is left.
    bool readString(wchar_t *out, int &length);

    /// The bytes far behind the position are needed again only by a seek back to them: their
    /// memory goes back to the system meanwhile.
    void releaseBehind() { m_data.releaseBefore(m_pos); }

protected:
    /// The bytes a group can reach from the position: no group's lines or values reach this far
    /// but a binary text, which readBinaryText fills on.
    static constexpr std::size_t kReadAhead = std::size_t(1) << 18;

    /// Makes sure the bytes of the next group have been read; false, the position at the end
    /// and eFileAccessErr, when the file can no longer be read.
    bool fillAhead()
    {
        return m_pos + kReadAhead <= m_data.filled() || m_data.filled() == m_data.size()
               || fillAheadSlow();
    }

    bool fillAheadSlow();
    /// Reads the bytes up to position if they were not read yet; false, the position at the end
    /// and eFileAccessErr, when the file can no longer be read.
    bool fillOrStop(std::size_t position);

    /// A line of plain ASCII (no backslash, no byte of 0x80 or more) that fits the line buffer
    /// is passed over without widening: its extent in the bytes is given and the position
    /// moves past its line end. False, and the position stays, for any other line and at the
    /// end of the data; readString then reads it.
    bool skipPlainLine(std::size_t &start, std::size_t &length);
    /// Decodes the character at the position (a byte of 0x80 or more, or a backslash) and
    /// moves past it; false when it cannot be decoded.
    bool syncUnicode(wchar_t &out);
    /// Decodes the character of 0x80 or more at the position as 8-bit text of the encoding mode
    /// (no escapes), reading nothing at or past end; moves past it. A byte that starts no whole
    /// character within end reads "?".
    wchar_t decodeEightBit(std::size_t end);

    const unsigned char *data() const { return m_data.data(); }

    KtDbDxfInputBytes m_data;
    std::size_t m_pos = 0;

private:
    bool decodeCodePage(wchar_t &out);
    bool decodeUtf8(wchar_t &out);

    // Where the decoders stop reading: the end of the data, or of a binary text value.
    std::size_t decodeEnd() const
    {
        return m_decodeEnd < m_data.size() ? m_decodeEnd : m_data.size();
    }

    std::size_t m_decodeEnd = static_cast<std::size_t>(-1);

    Tavo::ErrorStatus m_status = Tavo::eOk;
    bool m_open = false;
    int m_codePage = -1;
    EncodingMode m_mode = kCodePage;
    // The code page whose lead bytes the table holds, -2 for none yet.
    int m_leadTableCodePage = -2;
    bool m_leadBytes[256] = {};
};

/// Group decoding, set-up and the header pre-parse. The input controller owns one per file.
class PVDATABASE_EXPORT KtDbDxfInputStreamImp : public KtDbDxfInputStream
{
public:
    enum Flags : unsigned {
        kSetUp = 1u << 0,
        kBinary = 1u << 1,
        kTwoByteCodes = 1u << 2,
        kHandlesPresent = 1u << 3,
        kHandleSeedMissing = 1u << 4,
        kByteOrderMark = 1u << 5,
    };

    /// The text value holds this many characters, terminator included.
    static constexpr int kTextCapacity = 2052;
    /// Longest text value of a binary file.
    static constexpr int kMaxBinaryText = 2049;

    /// The file is read by setUp; fileName may be null for a stream given its bytes with
    /// openBytes.
    explicit KtDbDxfInputStreamImp(const wchar_t *fileName = nullptr);
    ~KtDbDxfInputStreamImp() override;

    /// Loads the file (unless bytes were given) and recognises its form. eOk, or eBadDxfFile
    /// when the file is not open afterwards.
    Tavo::ErrorStatus setUp();
    /// Scans the HEADER section for the version, code page, handles and handle seed without
    /// moving the read position. eNotInitializedYet before setUp, eInvalidDxfCode for a group
    /// that cannot be decoded or a variable without its value group, eUnknownDxfFileFormat for
    /// an unknown or refused version.
    Tavo::ErrorStatus preParseHeader(bool systemCodePageWhenUnusable);
    /// Decodes the next group into the group code and the slot of its kind. False at a bad or
    /// undecodable group or at the end of the data.
    bool resolvingGroup();

    /// Position and line count, to come back to with restore.
    struct Mark
    {
        std::int64_t position;
        int lineCount;
    };

    Mark mark() const { return {tell(), m_lineCount}; }

    void restore(const Mark &m);

    short groupCode() const { return m_groupCode; }

    /// The text of a text group, or the hexadecimal text of a chunk in a text file.
    const wchar_t *textValue() const { return m_text; }

    int textLength() const { return m_textLength; }

    /// The bytes of a chunk in a binary file.
    const unsigned char *chunkBytes() const { return m_chunk; }

    int chunkLength() const { return m_chunkLength; }

    double x() const { return m_x; }

    double y() const { return m_y; }

    double z() const { return m_z; }

    double angle() const { return m_angle; }

    int int16() const { return m_int16; }

    std::int32_t int32() const { return m_int32; }

    std::int64_t int64() const { return m_int64; }

    int version() const { return m_version; }

    int maintenanceRelease() const { return m_maintenance; }

    code_page_id headerCodePage() const { return m_headerCodePage; }

    code_page_id systemCodePage() const { return m_systemCodePage; }

    const wchar_t *handleSeed() const { return m_handleSeed; }

    unsigned flags() const { return m_flags; }

    bool isBinary() const { return (m_flags & kBinary) != 0; }

    /// Whether the text groups of code name objects by their handles.
    static bool isHandleCode(int code);

    /// Where the first group of a text file starts: after its byte-order mark, if it has one.
    std::size_t textStart() const { return (m_flags & kByteOrderMark) ? 3 : 0; }

    bool handlesPresent() const { return (m_flags & kHandlesPresent) != 0; }

    int lineCount() const { return m_lineCount; }

    /// Whether code is a group code of the file form.
    bool isAcceptedCode(int code) const;
    /// Whether code is a group code of a binary file (binary) or a text file.
    static bool acceptsCode(int code, bool binary);

    /// For a caller that decodes the groups of a binary file of two-byte codes itself, exactly as
    /// resolvingGroup would: the bytes from the position on and how many of them may be looked
    /// at, when resolvingGroup would read no more of the file before the next group. Null for
    /// any other file, and when more is to be read: resolvingGroup reads the group then.
    const unsigned char *groupBytesInPlace(std::size_t &count) const
    {
        constexpr unsigned kInPlace = kBinary | kTwoByteCodes;
        const std::size_t filled = m_data.filled();
        if ((m_flags & kInPlace) != kInPlace
            || (m_pos + kReadAhead > filled && filled != m_data.size()) || m_pos > filled)
            return nullptr;
        count = filled - m_pos;
        return data() + m_pos;
    }

    /// Passes over a group of code decoded in place that took bytes from the position on, as
    /// resolvingGroup would (its code kept, its two lines counted). The value slots stay as
    /// they were: the caller took the value.
    void passGroupInPlace(short code, std::size_t bytes)
    {
        m_pos += bytes;
        m_lineCount += 2;
        m_groupCode = code;
    }

    /// groupBytesInPlace for a run of groups decoded one after another: besides the bytes and
    /// their count, in starts how many bytes from the position on a group may start within
    /// and still be decoded in place (groupBytesInPlace at its start would give it).
    const unsigned char *groupRunInPlace(std::size_t &count, std::size_t &starts) const
    {
        const unsigned char *const bytes = groupBytesInPlace(count);
        if (!bytes)
            return nullptr;
        if (m_data.filled() == m_data.size())
            starts = count;
        else
            starts = count - kReadAhead;
        return bytes;
    }

    /// Passes over groups decoded in place, as passGroupInPlace for each in turn: bytes in all,
    /// the last one's code kept.
    void passGroupsInPlace(std::size_t groups, std::size_t bytes, short lastCode)
    {
        m_pos += bytes;
        m_lineCount += static_cast<int>(2 * groups);
        m_groupCode = lastCode;
    }

    /// The text form's counterpart of groupBytesInPlace: the bytes from the position on and how
    /// many of them may be looked at, for a text file when resolvingGroup would read no more of
    /// the file before the next group. Null for any other file, and when more is to be read.
    const unsigned char *textBytesInPlace(std::size_t &count) const
    {
        const std::size_t filled = m_data.filled();
        if ((m_flags & kBinary) || (m_pos + kReadAhead > filled && filled != m_data.size())
            || m_pos > filled)
            return nullptr;
        count = filled - m_pos;
        return data() + m_pos;
    }

    /// Passes over a group of a text file decoded in place, as resolvingGroup would read it:
    /// its code kept, its two lines counted, bytes taken from the position on. Its value line
    /// starts at valueAt bytes from the position; a number's line (number) is left as the
    /// plain line of valueLength bytes, a text's as a line that was widened. The value slots
    /// stay as they were: the caller took the value.
    void passTextGroupInPlace(short code, std::size_t bytes, std::size_t valueAt,
                              std::size_t valueLength, bool number)
    {
        m_lineStart = m_pos + valueAt;
        m_linePlain = number;
        if (number)
            m_plainLength = valueLength;
        m_pos += bytes;
        m_lineCount += 2;
        m_groupCode = code;
    }

    /// textBytesInPlace for a run of groups decoded one after another: besides the bytes and
    /// their count, in starts how many bytes from the position on a group may start within and
    /// still be decoded in place.
    const unsigned char *textRunInPlace(std::size_t &count, std::size_t &starts) const
    {
        const unsigned char *const bytes = textBytesInPlace(count);
        if (!bytes)
            return nullptr;
        starts = m_data.filled() == m_data.size() ? count : count - kReadAhead;
        return bytes;
    }

    /// Passes over groups of a text file decoded in place, as passTextGroupInPlace for each in
    /// turn: bytes in all, the last group's code and its value line (valueAt bytes from the
    /// position, a number's when number), and numberLength, the length of the last number's
    /// line, when anyNumber says there was one.
    void passTextGroupsInPlace(std::size_t groups, std::size_t bytes, short lastCode,
                               std::size_t valueAt, bool number, bool anyNumber,
                               std::size_t numberLength)
    {
        m_lineStart = m_pos + valueAt;
        m_linePlain = number;
        if (anyNumber)
            m_plainLength = numberLength;
        m_pos += bytes;
        m_lineCount += static_cast<int>(2 * groups);
        m_groupCode = lastCode;
    }

    /// A line of up to digits digits that start it at p, which holds at least digits + 2 bytes:
    /// its value, its length before the line end, and in next the offset after the line end
    /// (CR LF and LF CR are one); false for any other line.
    template <std::size_t digits>
    __attribute__((always_inline)) static bool
    shortDigitLine(const unsigned char *p, unsigned &value, std::size_t &length, std::size_t &next)
    {
        unsigned v = static_cast<unsigned>(p[0]) - '0';
        if (v > 9)
            return false;
        std::size_t q = 1;
        for (unsigned digit; q < digits && (digit = static_cast<unsigned>(p[q]) - '0') <= 9; ++q)
            v = v * 10 + digit;
        const unsigned char b = p[q];
        if (b != '\n' && b != '\r')
            return false;
        // The one line end is the other with the bits of their difference flipped.
        next = q + 1;
        if (p[next] == (b ^ ('\n' ^ '\r')))
            ++next;
        value = v;
        length = q;
        return true;
    }

    /// An integer line's number at pos of the n bytes at d: blanks, an optional minus and up to
    /// eighteen digits (which cannot overflow), within a line's capacity; its value, and in end
    /// the offset after its last digit, where only the line end may follow. False for any other
    /// line, which the general path reads.
    static bool plainIntegerAt(const unsigned char *d, std::size_t n, std::size_t pos,
                               std::int64_t &value, std::size_t &end)
    {
        std::size_t q = pos;
        while (q < n && (d[q] == ' ' || d[q] == '\t' || d[q] == '\v' || d[q] == '\f'))
            ++q;
        const bool negative = q < n && d[q] == '-';
        if (negative)
            ++q;
        const std::size_t first = q;
        const std::size_t digitsEnd = first + 18 < n ? first + 18 : n;
        std::uint64_t v = 0;
        for (; q < digitsEnd; ++q) {
            const unsigned digit = static_cast<unsigned>(d[q]) - '0';
            if (digit > 9)
                break;
            v = v * 10 + digit;
        }
        if (q == first || q - pos > static_cast<std::size_t>(kLineCapacity - 2))
            return false;
        value = static_cast<std::int64_t>(negative ? 0 - v : v);
        end = q;
        return true;
    }

    /// The length of the text value of a binary file at bytes, before its zero byte, when it is
    /// all below 0x80, fits, and lies whole in the count bytes given, looked at sixteen bytes a
    /// step: resolvingGroup reads it as it stands then. -1 for any other.
    static long asciiTextInPlace(const unsigned char *bytes, std::size_t count)
    {
#if defined(__SSE2__)
        // Most values are shorter than sixteen bytes: one step.
        if (count >= 16) {
            const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes));
            const unsigned zeros = static_cast<unsigned>(
                    _mm_movemask_epi8(_mm_cmpeq_epi8(chunk, _mm_setzero_si128())));
            // The first byte that is zero or 0x80 or more: the value's end when it is a zero.
            const unsigned stops = zeros | static_cast<unsigned>(_mm_movemask_epi8(chunk));
            if (stops) {
                const unsigned first = static_cast<unsigned>(__builtin_ctz(stops));
                return (zeros >> first) & 1u ? static_cast<long>(first) : -1;
            }
        }
#endif
        return longAsciiTextInPlace(bytes, count);
    }

    /// Widens length bytes below 0x80 into to, in steps of sixteen: to has room for the length
    /// rounded up to the next multiple of sixteen, and bytes can be read as far.
    static void widenInPlace(const unsigned char *bytes, std::size_t length, wchar_t *to)
    {
#if defined(__SSE2__)
        static_assert(sizeof(wchar_t) == 4, "a byte widens to four");
        const __m128i zero = _mm_setzero_si128();
        for (std::size_t i = 0; i < length + 1; i += 16) {
            const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes + i));
            const __m128i low8 = _mm_unpacklo_epi8(chunk, zero);
            const __m128i high8 = _mm_unpackhi_epi8(chunk, zero);
            auto *out = reinterpret_cast<__m128i *>(to + i);
            _mm_storeu_si128(out, _mm_unpacklo_epi16(low8, zero));
            _mm_storeu_si128(out + 1, _mm_unpackhi_epi16(low8, zero));
            _mm_storeu_si128(out + 2, _mm_unpacklo_epi16(high8, zero));
            _mm_storeu_si128(out + 3, _mm_unpackhi_epi16(high8, zero));
        }
#else
        for (std::size_t i = 0; i < length; ++i)
            to[i] = static_cast<wchar_t>(bytes[i]);
#endif
    }

private:
    bool readGroupCode(int &code);
    bool resolvingBinaryGroup();
    bool readTextValue();
    /// Reads a text value's line of plain ASCII without carets up to its line end, as readString
    /// and decodeTextLine would; false, and nothing read, for any other.
    bool readPlainTextLine();
    /// Takes the blanks off both ends of the text value of a handle group; always true.
    bool trimHandleText();
    bool readBinaryValue();
    bool readBinaryText();
    bool decodeTextLine(const wchar_t *line, int length);
    bool readRealLine(double &value);
    bool readIntLine(std::int64_t &value, bool wide);
    /// Reads a line that is spaces, an optional minus and at most eighteen digits up to its
    /// line end, as readLine and readIntLine would; false, and nothing read, for any other.
    /// Ends a plain line whose value runs from pos to end; false, and nothing read, when more
    /// than a line end follows it.
    bool endPlainLine(std::size_t pos, std::size_t end);
    bool readPlainIntegerLine(std::int64_t &value);
    /// Reads a line that is a real and blanks up to its line end, as readLine and readRealLine
    /// would, into the slot of kind (X, Y, Z or Angle); false, and nothing read, for any other.
    bool readPlainRealLine(PvDbDxfGroupKind kind);
    /// Stores an integer read for the current group code by its kind; false for a bad flag.
    bool takeIntegerValue(std::int64_t v);
    /// Reads the next text line: a plain one stays in the bytes, any other is widened into
    /// m_line. False as readString.
    bool readLine();
    /// Widens a plain line left in the bytes into m_line, for the general scans.
    void widenPlainLine();
    template <typename T> bool readRaw(T &value);
    // asciiTextInPlace for a value of sixteen bytes or more.
    static long longAsciiTextInPlace(const unsigned char *bytes, std::size_t count);

    const wchar_t *m_fileName = nullptr;
    int m_lineCount = 0;
    int m_version = 32766;
    int m_maintenance = 126;
    code_page_id m_headerCodePage = CPID_UNDEFINED;
    code_page_id m_systemCodePage = CPID_UNDEFINED;
    wchar_t m_handleSeed[18] = {};
    unsigned m_flags = kHandlesPresent;

    short m_groupCode = 0;
    wchar_t m_text[kTextCapacity] = {};
    int m_textLength = 0;
    unsigned char m_chunk[256] = {};
    int m_chunkLength = 0;
    double m_x = 0, m_y = 0, m_z = 0, m_angle = 0;
    int m_int16 = 0;
    std::int32_t m_int32 = 0;
    std::int64_t m_int64 = 0;
    wchar_t m_line[kLineCapacity] = {};
    int m_lineLength = 0;
    /// Where the value line in m_line starts in the file's bytes.
    std::size_t m_lineStart = 0;
    /// The line last read is plain and was not widened: it is m_plainLength bytes at
    /// m_lineStart, and m_line does not hold it.
    bool m_linePlain = false;
    std::size_t m_plainLength = 0;
};
