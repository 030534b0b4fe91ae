// The DXF group input stream: lines, characters and groups of a text or binary DXF file.
#include "KtDbDatabase.h"
#include "KtDbDxfCodePage.h"
#include "KtDbDxfInputStreamImp.h"
#include "KtDbFilesUtil.h"
#include "KtDbHostApplicationServices.h"
#include "KtRxModuleGlobal.h"
#include "PvCrtShims.h"
#include "PvDbDwgVersionText.h"
#include "PvDbDxfGroupKind.h"
#include "PvEscapeText.h"
#include "PvRealText.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <fcntl.h>
#include <new>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

#if defined(__SSE2__)
// Sixteen bytes below 0x80 as sixteen wide characters at to.
inline void dxfInWidenSixteen(__m128i bytes, wchar_t *to)
{
    static_assert(sizeof(wchar_t) == 4, "a byte widens to four");
    const __m128i zero = _mm_setzero_si128();
    const __m128i low8 = _mm_unpacklo_epi8(bytes, zero);
    const __m128i high8 = _mm_unpackhi_epi8(bytes, zero);
    auto *out = reinterpret_cast<__m128i *>(to);
    _mm_storeu_si128(out, _mm_unpacklo_epi16(low8, zero));
    _mm_storeu_si128(out + 1, _mm_unpackhi_epi16(low8, zero));
    _mm_storeu_si128(out + 2, _mm_unpacklo_epi16(high8, zero));
    _mm_storeu_si128(out + 3, _mm_unpackhi_epi16(high8, zero));
}
#endif

// Rejects characters the code page cannot map instead of guessing.
constexpr DWORD kDxfInErrInvalidChars = 8;
constexpr double kDxfInDegreesPerRadian = 57.29577951308232;
const char kDxfInBinarySentinel[] = "AutoCAD Binary DXF";
const unsigned char kDxfInUtf8Mark[] = {0xEF, 0xBB, 0xBF};
constexpr std::size_t kDxfInUtf8MarkLength = sizeof kDxfInUtf8Mark;
constexpr std::size_t kDxfInSentinelLength = 18;
constexpr std::size_t kDxfInBinaryHeaderLength = 22;
// What a file of unknown size is read in first; blocks of a huge page or more are mapped.
constexpr std::size_t kDxfInFirstRead = std::size_t(1) << 16;
constexpr std::size_t kDxfInHugePage = std::size_t(2) << 20;
constexpr std::size_t kDxfInMemoryPage = 4096;
// A file of this many bytes or more is read in pieces as the position reaches them.
constexpr std::size_t kDxfInPiecewiseFrom = 2 * kDxfInHugePage;
constexpr std::size_t kDxfInReadPiece = std::size_t(1) << 18;
// Pages given back and waiting for the next pieces: at most this many bytes of them.
constexpr std::size_t kDxfInSpareMost = kDxfInReadPiece;

// 8-bit text in a code page that is not an 8-bit one (the ANSI and OEM placeholders, UTF-16)
// reads as Western European.
int dxfInEffectiveCodePage(int codePage)
{
    if (codePage <= 3 || codePage == 1200 || codePage == 1201)
        return 1252;
    return codePage;
}

code_page_id dxfInSystemCodePage()
{
    if (s_pServices)
        return s_pServices->systemCodePage();
    return _getDefaultSystemCodePage();
}

int dxfInWinCodePage(code_page_id id)
{
    unsigned short number = 0;
    return winCodePageFromId(id, number) ? number : 0;
}

bool dxfInIsSpace(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\v' || c == L'\f';
}

// The bytes that end a run of plain ASCII in a text line: line ends, the escape's backslash and
// every byte of 0x80 or more.
struct DxfInRunStops
{
    bool stops[256];
};

constexpr DxfInRunStops dxfInRunStops()
{
    DxfInRunStops t{};
    for (int b = 0; b < 256; ++b)
        t.stops[b] = b >= 0x80 || b == '\\' || b == '\n' || b == '\r';
    return t;
}

constexpr DxfInRunStops kDxfInRunStopTable = dxfInRunStops();
constexpr const bool *kDxfInStopsPlainRun = kDxfInRunStopTable.stops;

} // namespace

// ---- KtDbDxfInputBytes --------------------------------------------------------------------

bool KtDbDxfInputBytes::assign(const void *bytes, std::size_t length)
{
    release();
    if (length == 0)
        return true;
    if (!reserve(length))
        return false;
    std::memcpy(m_bytes, bytes, length);
    m_size = m_filled = length;
    return true;
}

bool KtDbDxfInputBytes::readFile(std::FILE *file, std::size_t sizeHint)
{
    release();
    const long start = std::ftell(file);
    // One byte more than the size told, so that a file grown since is noticed and read whole.
    std::size_t capacity = sizeHint > 0 ? sizeHint + 1 : kDxfInFirstRead;
    if (capacity < sizeHint || !reserve(capacity))
        return false;
    // A mapped block can give its pages back and read them again later, and a large one is read
    // in pieces as the position reaches them: the file stays open for that, and is known again
    // by its size and time. Only a regular file of the size told is.
    int kept = -1;

    struct stat st
    {};

    if (m_mapped && start >= 0 && !std::ferror(file)) {
        kept = ::fcntl(::fileno(file), F_DUPFD_CLOEXEC, 0);
        if (kept >= 0 && (::fstat(kept, &st) != 0 || !S_ISREG(st.st_mode))) {
            ::close(kept);
            kept = -1;
        }
    }
    if (kept >= 0 && sizeHint >= kDxfInPiecewiseFrom
        && st.st_size == static_cast<off_t>(start) + static_cast<off_t>(sizeHint)) {
        m_file = kept;
        m_fileStart = start;
        m_fileSize = st.st_size;
        m_fileSeconds = st.st_mtim.tv_sec;
        m_fileNanoseconds = st.st_mtim.tv_nsec;
        m_size = sizeHint;
        // Pages of the ordinary size: the bytes behind go back, and come again as the next
        // piece's, in runs far smaller than a huge page.
        m_reusePages = ::madvise(m_bytes, m_capacity, MADV_NOHUGEPAGE) == 0;
        if (readPiece(kDxfInReadPiece))
            return true;
        // Not readable by position after all: read through the stream as below.
        ::close(m_file);
        m_file = -1;
        m_size = m_filled = 0;
    }
    for (;;) {
        if (m_size == m_capacity && !reserve(m_capacity + std::max(m_capacity, kDxfInFirstRead))) {
            if (kept >= 0)
                ::close(kept);
            return false;
        }
        const std::size_t wanted = m_capacity - m_size;
        const std::size_t got = std::fread(m_bytes + m_size, 1, wanted, file);
        m_size += got;
        if (got < wanted)
            break;
    }
    m_filled = m_size;
    if (kept < 0)
        return true;
    if (std::ferror(file) || ::fstat(kept, &st) != 0
        || st.st_size != static_cast<off_t>(start) + static_cast<off_t>(m_size)) {
        ::close(kept);
        return true;
    }
    m_file = kept;
    m_fileStart = start;
    m_fileSize = st.st_size;
    m_fileSeconds = st.st_mtim.tv_sec;
    m_fileNanoseconds = st.st_mtim.tv_nsec;
    return true;
}

bool KtDbDxfInputBytes::fillTo(std::size_t position)
{
    if (position <= m_filled || m_filled >= m_size)
        return true;
    const std::size_t pieces = (position + kDxfInReadPiece - 1) / kDxfInReadPiece;
    return readPiece(std::min(m_size, pieces * kDxfInReadPiece));
}

bool KtDbDxfInputBytes::readPiece(std::size_t until)
{
    struct stat st
    {};

    if (m_file < 0 || ::fstat(m_file, &st) != 0 || st.st_size != m_fileSize
        || st.st_mtim.tv_sec != m_fileSeconds || st.st_mtim.tv_nsec != m_fileNanoseconds)
        return false;
    until = std::min(until, m_size);
    takeSpare(until);
    while (m_filled < until) {
        const ssize_t got = ::pread(m_file, m_bytes + m_filled, until - m_filled,
                                    static_cast<off_t>(m_fileStart) + static_cast<off_t>(m_filled));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        m_filled += static_cast<std::size_t>(got);
    }
    return true;
}

void KtDbDxfInputBytes::release()
{
    if (m_file >= 0)
        ::close(m_file);
    m_file = -1;
    m_heldFrom = 0;
    m_spareFrom = m_spareUntil = 0;
    m_reusePages = false;
    if (m_mapped)
        ::munmap(m_bytes, m_capacity);
    else
        std::free(m_bytes);
    m_bytes = nullptr;
    m_size = m_filled = m_capacity = 0;
    m_mapped = false;
}

void KtDbDxfInputBytes::releaseRuns(std::size_t position)
{
    if (m_file < 0 || position > m_size || position < kKeptBehind + kReleaseRun)
        return;
    const std::size_t until = (position - kKeptBehind) / kDxfInMemoryPage * kDxfInMemoryPage;
    if (until < m_heldFrom + kReleaseRun)
        return;
    // Once the last piece is read, no piece takes pages any more.
    if (m_reusePages && m_filled >= m_size) {
        m_reusePages = false;
        dropSpare();
    }
    if (m_reusePages) {
        // The pages wait for the next pieces, joined to those waiting before them; the oldest
        // beyond the bound go back.
        if (m_spareUntil != m_heldFrom)
            dropSpare();
        if (m_spareUntil <= m_spareFrom)
            m_spareFrom = m_heldFrom;
        m_spareUntil = until;
        m_heldFrom = until;
        if (m_spareUntil - m_spareFrom > kDxfInSpareMost) {
            const std::size_t from = m_spareUntil - kDxfInSpareMost;
            (void)::madvise(m_bytes + m_spareFrom, from - m_spareFrom, MADV_DONTNEED);
            m_spareFrom = from;
        }
        return;
    }
    if (::madvise(m_bytes + m_heldFrom, until - m_heldFrom, MADV_DONTNEED) == 0)
        m_heldFrom = until;
}

void KtDbDxfInputBytes::dropSpare()
{
    if (m_spareUntil > m_spareFrom)
        (void)::madvise(m_bytes + m_spareFrom, m_spareUntil - m_spareFrom, MADV_DONTNEED);
    m_spareFrom = m_spareUntil = 0;
}

void KtDbDxfInputBytes::takeSpare(std::size_t until)
{
    if (m_spareUntil <= m_spareFrom)
        return;
    // Whole pages the read fills at once, so that no byte of the pages moved is seen before it
    // is read; the rest wait for the next read. A block that cannot move its pages gives them
    // back as before.
    const std::size_t last = until / kDxfInMemoryPage * kDxfInMemoryPage;
    std::size_t count = std::min(m_spareUntil - m_spareFrom, last > m_filled ? last - m_filled : 0);
    if (m_filled % kDxfInMemoryPage == 0 && count > 0) {
        void *to = m_bytes + m_filled;
        if (::mremap(m_bytes + m_spareFrom, count, count,
                     MREMAP_MAYMOVE | MREMAP_FIXED | MREMAP_DONTUNMAP, to)
            == to)
            m_spareFrom += count;
        else
            m_reusePages = false;
    }
    if (!m_reusePages)
        dropSpare();
}

bool KtDbDxfInputBytes::restoreFrom(std::size_t position)
{
    if (position >= m_heldFrom)
        return true;
    // The pages waiting for the next piece are among those read again.
    dropSpare();

    struct stat st
    {};

    if (m_file < 0 || ::fstat(m_file, &st) != 0 || st.st_size != m_fileSize
        || st.st_mtim.tv_sec != m_fileSeconds || st.st_mtim.tv_nsec != m_fileNanoseconds)
        return false;
    const std::size_t from = position / kDxfInHugePage * kDxfInHugePage;
    for (std::size_t at = from; at < m_heldFrom;) {
        const ssize_t got = ::pread(m_file, m_bytes + at, m_heldFrom - at,
                                    static_cast<off_t>(m_fileStart) + static_cast<off_t>(at));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        at += static_cast<std::size_t>(got);
    }
    m_heldFrom = from;
    return true;
}

bool KtDbDxfInputBytes::reserve(std::size_t capacity)
{
    if (capacity <= m_capacity)
        return true;
    unsigned char *bytes = nullptr;
    bool mapped = false;
    if (capacity >= kDxfInHugePage) {
        capacity = (capacity + kDxfInHugePage - 1) / kDxfInHugePage * kDxfInHugePage;
        void *p = ::mmap(nullptr, capacity, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1,
                         0);
        if (p != MAP_FAILED) {
            // Only a hint: without huge pages the block is an ordinary one.
            (void)::madvise(p, capacity, MADV_HUGEPAGE);
            bytes = static_cast<unsigned char *>(p);
            mapped = true;
        }
    }
    if (!bytes)
        bytes = static_cast<unsigned char *>(std::malloc(capacity));
    if (!bytes)
        return false;
    if (m_size > 0)
        std::memcpy(bytes, m_bytes, m_size);
    const std::size_t size = m_size;
    const std::size_t filled = m_filled;
    release();
    m_bytes = bytes;
    m_size = size;
    m_filled = filled;
    m_capacity = capacity;
    m_mapped = mapped;
    return true;
}

// ---- KtDbDxfInputStream -------------------------------------------------------------------

bool ktdbIsBinaryDxfFile(const wchar_t *fileName)
{
    if (!fileName || !*fileName)
        return false;
    const int needed = WideCharToMultiByte(CP_UTF8, 0, fileName, -1, nullptr, 0, nullptr, nullptr);
    if (needed <= 0)
        return false;
    std::string name(static_cast<std::size_t>(needed) + 1, '\0');
    WideCharToMultiByte(CP_UTF8, 0, fileName, -1, &name[0], needed + 1, nullptr, nullptr);

    struct stat st
    {};

    if (::stat(name.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    FILE *file = std::fopen(name.c_str(), "rb");
    if (!file)
        return false;
    // The same test setUp makes of the bytes it reads.
    char head[kDxfInSentinelLength] = {};
    const std::size_t read = std::fread(head, 1, sizeof head, file);
    std::fclose(file);
    return read == kDxfInSentinelLength
           && std::memcmp(head, kDxfInBinarySentinel, kDxfInSentinelLength) == 0;
}

KtDbDxfInputStream::KtDbDxfInputStream() = default;

KtDbDxfInputStream::~KtDbDxfInputStream() = default;

Tavo::ErrorStatus KtDbDxfInputStream::create(const wchar_t *fileName)
{
    close();
    if (!fileName || !*fileName)
        return Tavo::eFileNotFound;
    const int needed = WideCharToMultiByte(CP_UTF8, 0, fileName, -1, nullptr, 0, nullptr, nullptr);
    if (needed <= 0)
        return Tavo::eFileNotFound;
    std::string name(static_cast<std::size_t>(needed) + 1, '\0');
    WideCharToMultiByte(CP_UTF8, 0, fileName, -1, &name[0], needed + 1, nullptr, nullptr);
    FILE *file = std::fopen(name.c_str(), "rb");
    if (!file)
        return errno == ENOENT ? Tavo::eFileNotFound : Tavo::eFileAccessErr;

    // A folder opens, but tells a size of its own that no allocation can take and reads nothing.
    struct stat st
    {};

    if (::fstat(fileno(file), &st) == 0 && S_ISDIR(st.st_mode)) {
        std::fclose(file);
        return Tavo::eFileAccessErr;
    }
    Tavo::ErrorStatus es = Tavo::eOk;
    // Room for the whole file at once; a file that cannot tell its size is still read to its
    // end.
    std::size_t sizeHint = 0;
    if (std::fseek(file, 0, SEEK_END) == 0) {
        const long size = std::ftell(file);
        std::rewind(file);
        if (size > 0)
            sizeHint = static_cast<std::size_t>(size);
    }
    if (!m_data.readFile(file, sizeHint))
        es = Tavo::eOutOfMemory;
    else if (std::ferror(file))
        es = Tavo::eFileAccessErr;
    std::fclose(file);
    if (es != Tavo::eOk) {
        close();
        return es;
    }
    m_open = true;
    return Tavo::eOk;
}

void KtDbDxfInputStream::openBytes(const void *bytes, std::size_t length)
{
    close();
    // Bytes that cannot be copied leave the stream open and empty: it reads no group.
    if (!bytes || !m_data.assign(bytes, length))
        m_data.release();
    m_open = true;
}

void KtDbDxfInputStream::close()
{
    m_data.release();
    m_pos = 0;
    m_open = false;
    m_status = Tavo::eOk;
}

Tavo::ErrorStatus KtDbDxfInputStream::seek(std::int64_t offset, int direction, int origin)
{
    std::int64_t base = 0;
    if (origin == 1)
        base = tell();
    else if (origin == 2)
        base = size();
    const std::int64_t target = direction == 1 ? base + offset : base - offset;
    if (target < 0 || target > size())
        return Tavo::eInvalidInput;
    if (!m_data.restoreFrom(static_cast<std::size_t>(target))
        || !m_data.fillTo(static_cast<std::size_t>(target) + kReadAhead)) {
        // The bytes there went with the file: nothing more is read.
        m_pos = m_data.size();
        m_status = Tavo::eFileAccessErr;
        return Tavo::eFileAccessErr;
    }
    m_pos = static_cast<std::size_t>(target);
    return Tavo::eOk;
}

bool KtDbDxfInputStream::fillAheadSlow()
{
    return fillOrStop(m_pos + kReadAhead);
}

bool KtDbDxfInputStream::fillOrStop(std::size_t position)
{
    if (m_data.fillTo(position))
        return true;
    // The rest of the file went with it: nothing more is read.
    m_pos = m_data.size();
    m_status = Tavo::eFileAccessErr;
    return false;
}

std::size_t KtDbDxfInputStream::read(void *dest, std::size_t count)
{
    if (!fillOrStop(m_pos + std::min(count, m_data.size() - m_pos)))
        return 0;
    const std::size_t left = m_data.size() - m_pos;
    if (count > left) {
        std::memcpy(dest, m_data.data() + m_pos, left);
        m_status = Tavo::eEndOfFile;
        return left;
    }
    std::memcpy(dest, m_data.data() + m_pos, count);
    m_pos += count;
    return count;
}

bool KtDbDxfInputStream::readString(wchar_t *out, int &length)
{
    length = 0;
    if (!fillAhead())
        return false;
    const std::size_t n = m_data.size();
    if (m_pos >= n)
        return false;
    const unsigned char *d = m_data.data();
    constexpr int kMax = kLineCapacity - 2;
    int len = 0;
    for (;;) {
        // Plain ASCII is widened as it is found, at most one character past the room left (the
        // buffer holds two more): a longer run fails the line.
        const std::size_t pos = m_pos;
        const std::size_t room = static_cast<std::size_t>(kMax - len);
        const std::size_t limit = n - pos > room ? pos + room + 1 : n;
        std::size_t stop = pos;
        wchar_t *to = out + len;
        while (stop < limit && !kDxfInStopsPlainRun[d[stop]])
            *to++ = static_cast<wchar_t>(d[stop++]);
        if (stop - pos > room)
            return false;
        len += static_cast<int>(stop - pos);
        m_pos = stop;
        if (stop >= n)
            break;
        const unsigned char b = d[stop];
        if (b == '\n' || b == '\r') {
            ++m_pos;
            // CR LF and LF CR are one line end.
            if (m_pos < n && d[m_pos] == (b == '\n' ? '\r' : '\n'))
                ++m_pos;
            break;
        }
        if (len >= kMax)
            return false;
        wchar_t ch;
        if (!syncUnicode(ch))
            return false;
        out[len++] = ch;
    }
    out[len] = L'\n';
    out[len + 1] = L'\0';
    length = len;
    return true;
}

bool KtDbDxfInputStream::skipPlainLine(std::size_t &start, std::size_t &length)
{
    const std::size_t n = m_data.size();
    const std::size_t pos = m_pos;
    if (pos >= n)
        return false;
    const unsigned char *d = m_data.data();
    std::size_t stop = pos;
    while (stop < n && !kDxfInStopsPlainRun[d[stop]])
        ++stop;
    // The line buffer takes its characters, a line feed and a terminator.
    if (stop - pos > static_cast<std::size_t>(kLineCapacity - 2))
        return false;
    std::size_t next = stop;
    if (stop < n) {
        const unsigned char b = d[stop];
        if (b != '\n' && b != '\r')
            return false;
        ++next;
        if (next < n && d[next] == (b == '\n' ? '\r' : '\n'))
            ++next;
    }
    start = pos;
    length = stop - pos;
    m_pos = next;
    return true;
}

bool KtDbDxfInputStream::syncUnicode(wchar_t &out)
{
    if (m_mode == kUtf8) {
        if (m_data[m_pos] == '\\') {
            out = L'\\';
            ++m_pos;
            return true;
        }
        return decodeUtf8(out);
    }
    return decodeCodePage(out);
}

bool KtDbDxfInputStream::decodeCodePage(wchar_t &out)
{
    const unsigned char *p = m_data.data() + m_pos;
    const std::size_t avail = decodeEnd() - m_pos;
    if (p[0] == '\\') {
        const long unit = PvEscapeText::parseUEscape(reinterpret_cast<const char *>(p), avail);
        if (unit >= 0) {
            out = static_cast<wchar_t>(unit);
            m_pos += PvEscapeText::kUEscapeLength;
        } else {
            out = L'\\';
            ++m_pos;
        }
        return true;
    }
    const int cp = dxfInEffectiveCodePage(m_codePage);
    if (cp == CP_UTF8) {
        // 8-bit text that names UTF-8 as its code page: what does not decode reads "?".
        if (!decodeUtf8(out)) {
            out = L'?';
            ++m_pos;
        }
        return true;
    }
    if (m_leadTableCodePage != cp) {
        for (int b = 0; b < 256; ++b)
            m_leadBytes[b] =
                    b >= 0x80
                    && IsDBCSLeadByteEx(static_cast<UINT>(cp), static_cast<BYTE>(b)) != FALSE;
        m_leadTableCodePage = cp;
    }
    int count = 1;
    if (m_leadBytes[p[0]]) {
        if (avail < 2)
            return false;
        count = 2;
    }
    wchar_t buf[4] = {};
    const int got = MultiByteToWideChar(static_cast<UINT>(cp), kDxfInErrInvalidChars,
                                        reinterpret_cast<const char *>(p), count, buf, 4);
    out = got == 1 ? buf[0] : L'?';
    m_pos += static_cast<std::size_t>(count);
    return true;
}

wchar_t KtDbDxfInputStream::decodeEightBit(std::size_t end)
{
    const std::size_t saved = m_decodeEnd;
    m_decodeEnd = end;
    wchar_t out = L'?';
    const bool decoded = m_mode == kUtf8 ? decodeUtf8(out) : decodeCodePage(out);
    m_decodeEnd = saved;
    if (!decoded) {
        out = L'?';
        ++m_pos;
    }
    return out;
}

bool KtDbDxfInputStream::decodeUtf8(wchar_t &out)
{
    const unsigned char *p = m_data.data() + m_pos;
    const std::size_t avail = decodeEnd() - m_pos;
    int count;
    if ((p[0] & 0xE0) == 0xC0)
        count = 2;
    else if ((p[0] & 0xF0) == 0xE0)
        count = 3;
    else if ((p[0] & 0xF8) == 0xF0)
        count = 4;
    else
        return false;
    if (avail < static_cast<std::size_t>(count))
        return false;
    wchar_t buf[4] = {};
    const int got = MultiByteToWideChar(CP_UTF8, kDxfInErrInvalidChars,
                                        reinterpret_cast<const char *>(p), count, buf, 4);
    // A sequence the converter refuses becomes one replacement character.
    out = got == 1 ? buf[0] : L'\xFFFD';
    m_pos += static_cast<std::size_t>(count);
    return true;
}

// ---- KtDbDxfInputStreamImp ----------------------------------------------------------------

KtDbDxfInputStreamImp::KtDbDxfInputStreamImp(const wchar_t *fileName)
    : m_fileName(fileName), m_systemCodePage(dxfInSystemCodePage())
{}

KtDbDxfInputStreamImp::~KtDbDxfInputStreamImp() = default;

Tavo::ErrorStatus KtDbDxfInputStreamImp::setUp()
{
    if (!isOpened() && m_fileName)
        (void)create(m_fileName);
    if (!isOpened()) {
        close();
        return Tavo::eBadDxfFile;
    }
    m_flags &= ~(kBinary | kTwoByteCodes | kByteOrderMark);
    // Editors and small tools put a UTF-8 byte-order mark before the first group of a text
    // file: it is no part of the group, and says how the file's text is to be read.
    if (m_data.size() >= kDxfInUtf8MarkLength && fillOrStop(kDxfInUtf8MarkLength)
        && std::memcmp(m_data.data(), kDxfInUtf8Mark, kDxfInUtf8MarkLength) == 0)
        m_flags |= kByteOrderMark;
    if (m_data.size() >= kDxfInSentinelLength
        && std::memcmp(m_data.data(), kDxfInBinarySentinel, kDxfInSentinelLength) == 0) {
        m_flags |= kBinary;
        std::int16_t atCodes = 0;
        if (m_data.size() >= kDxfInBinaryHeaderLength + 2)
            std::memcpy(&atCodes, m_data.data() + kDxfInBinaryHeaderLength, 2);
        if (atCodes == 0)
            m_flags |= kTwoByteCodes;
        m_pos = std::min(kDxfInBinaryHeaderLength, m_data.size());
    } else {
        m_pos = textStart();
    }
    m_lineCount = 0;
    m_flags |= kSetUp;
    return Tavo::eOk;
}

void KtDbDxfInputStreamImp::restore(const Mark &m)
{
    (void)seek(m.position, 1, 0);
    m_lineCount = m.lineCount;
}

namespace {

// The group codes a drawing's groups may have, from -9 to 1079; a comment's 999 only in the
// text form.
constexpr int kDxfInCodeFirst = -9;
constexpr int kDxfInCodeLast = 1079;

struct DxfInAcceptedCodes
{
    bool code[kDxfInCodeLast - kDxfInCodeFirst + 1];
};

constexpr DxfInAcceptedCodes dxfInMakeAcceptedCodes()
{
    DxfInAcceptedCodes t{};
    for (int c = kDxfInCodeFirst; c <= kDxfInCodeLast; ++c)
        t.code[c - kDxfInCodeFirst] = (c >= -9 && c <= 79) || (c >= 90 && c <= 149)
                                      || (c >= 160 && c <= 179) || (c >= 210 && c <= 239)
                                      || (c >= 270 && c <= 399) || (c >= 410 && c <= 479)
                                      || (c >= 1000 && c <= 1049) || (c >= 1070 && c <= 1079);
    return t;
}

constexpr DxfInAcceptedCodes kDxfInAcceptedCodes = dxfInMakeAcceptedCodes();

inline bool dxfInAccepts(int code, bool binary)
{
    if (code < kDxfInCodeFirst || code > kDxfInCodeLast)
        return false;
    if (code == 999)
        return !binary;
    return kDxfInAcceptedCodes.code[code - kDxfInCodeFirst];
}

} // namespace

bool KtDbDxfInputStreamImp::isAcceptedCode(int code) const
{
    return dxfInAccepts(code, isBinary());
}

bool KtDbDxfInputStreamImp::acceptsCode(int code, bool binary)
{
    return dxfInAccepts(code, binary);
}

long KtDbDxfInputStreamImp::longAsciiTextInPlace(const unsigned char *bytes, std::size_t count)
{
#if defined(__SSE2__)
    // As the first pass of readBinaryText: the value's zero byte among sixteen bytes looked at
    // whole, with no byte of 0x80 or more before it.
    const __m128i zero = _mm_setzero_si128();
    for (std::size_t i = 0; i + 16 <= count && i + 16 <= kMaxBinaryText + 1; i += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes + i));
        const unsigned zeros =
                static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, zero)));
        const unsigned high = static_cast<unsigned>(_mm_movemask_epi8(chunk));
        const unsigned length = zeros ? static_cast<unsigned>(__builtin_ctz(zeros)) : 16u;
        if (high & ((1u << length) - 1u))
            return -1;
        if (zeros)
            return static_cast<long>(i + length);
    }
#else
    (void)bytes;
    (void)count;
#endif
    return -1;
}

template <typename T> bool KtDbDxfInputStreamImp::readRaw(T &value)
{
    if (m_data.size() - m_pos < sizeof(T))
        return false;
    std::memcpy(&value, m_data.data() + m_pos, sizeof(T));
    m_pos += sizeof(T);
    return true;
}

bool KtDbDxfInputStreamImp::readLine()
{
    m_lineStart = m_pos;
    m_linePlain = skipPlainLine(m_lineStart, m_plainLength);
    return m_linePlain || readString(m_line, m_lineLength);
}

void KtDbDxfInputStreamImp::widenPlainLine()
{
    const unsigned char *d = data() + m_lineStart;
    const int length = static_cast<int>(m_plainLength);
    for (int i = 0; i < length; ++i)
        m_line[i] = static_cast<wchar_t>(d[i]);
    m_line[length] = L'\n';
    m_line[length + 1] = L'\0';
    m_lineLength = length;
    m_linePlain = false;
}

bool KtDbDxfInputStreamImp::endPlainLine(std::size_t pos, std::size_t end)
{
    // The value of the line at pos ends at end: only its line end may follow, and the line is
    // taken as read.
    const std::size_t n = m_data.size();
    std::size_t next = end;
    if (end < n) {
        const unsigned char *const d = data();
        const unsigned char b = d[end];
        if (b != '\n' && b != '\r')
            return false;
        ++next;
        if (next < n && d[next] == (b == '\n' ? '\r' : '\n'))
            ++next;
    }
    m_lineStart = pos;
    m_linePlain = true;
    m_plainLength = end - pos;
    m_pos = next;
    return true;
}

bool KtDbDxfInputStreamImp::readPlainIntegerLine(std::int64_t &value)
{
    // Group codes and most integers are a few digits after a few spaces: such a line is read
    // in one pass, as readLine and readIntLine would read it.
    const std::size_t n = m_data.size();
    const std::size_t pos = m_pos;
    const unsigned char *const d = data();
    if (pos <= n && n - pos >= 8) {
        // Most of all: up to six digits that start the line, and its line end.
        unsigned v = 0;
        std::size_t length = 0;
        std::size_t next = 0;
        if (shortDigitLine<6>(d + pos, v, length, next)) {
            m_lineStart = pos;
            m_linePlain = true;
            m_plainLength = length;
            m_pos = pos + next;
            value = v;
            return true;
        }
    }
    std::int64_t v = 0;
    std::size_t q = 0;
    if (!plainIntegerAt(d, n, pos, v, q) || !endPlainLine(pos, q))
        return false;
    value = v;
    return true;
}

bool KtDbDxfInputStreamImp::readPlainRealLine(PvDbDxfGroupKind kind)
{
    // Most reals start their line and only blanks follow them: the number is read where it lies
    // and its line end found after it, without a scan of the line first. Any other line is left
    // to readLine and readRealLine, which read such a line alike.
    const std::size_t n = m_data.size();
    const std::size_t pos = m_pos;
    if (pos >= n)
        return false;
    const unsigned char *const d = data();
    const unsigned char first = d[pos];
    if (!((first >= '0' && first <= '9') || first == '-' || first == '.' || first == '+'))
        return false;
    constexpr std::size_t kMaxLine = static_cast<std::size_t>(kLineCapacity - 2);
    const char *const text = reinterpret_cast<const char *>(d + pos);
    char *numberEnd = nullptr;
    const double v = pvStrToD(text, std::min(n - pos, kMaxLine), &numberEnd);
    if (numberEnd == text)
        return false;
    std::size_t q = pos + static_cast<std::size_t>(numberEnd - text);
    while (q < n && dxfInIsSpace(static_cast<wchar_t>(d[q])))
        ++q;
    if (q - pos > kMaxLine)
        return false;
    if (!endPlainLine(pos, q))
        return false;
    switch (kind) {
    case PvDbDxfGroupKind::X:
        m_x = v;
        return true;
    case PvDbDxfGroupKind::Y:
        m_y = v;
        return true;
    case PvDbDxfGroupKind::Z:
        m_z = v;
        return true;
    default:
        m_angle = v;
        m_angle /= kDxfInDegreesPerRadian;
        return true;
    }
}

bool KtDbDxfInputStreamImp::takeIntegerValue(std::int64_t v)
{
    switch (pvDbDxfGroupKindOf(m_groupCode)) {
    case PvDbDxfGroupKind::Bool:
        if (v != 0 && v != 1)
            return false;
        [[fallthrough]];
    case PvDbDxfGroupKind::Int16:
        m_int16 = static_cast<int>(v);
        return true;
    case PvDbDxfGroupKind::Int32:
        m_int32 = static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
        return true;
    case PvDbDxfGroupKind::Int64:
        m_int64 = v;
        return true;
    default:
        return false;
    }
}

bool KtDbDxfInputStreamImp::readGroupCode(int &code)
{
    if (!isBinary()) {
        std::int64_t value;
        if (!readPlainIntegerLine(value) && (!readLine() || !readIntLine(value, false)))
            return false;
        if (value < -32768 || value > 32767)
            return false;
        code = static_cast<int>(value);
        return true;
    }
    if (m_flags & kTwoByteCodes) {
        std::int16_t c;
        if (!readRaw(c) || c == -1)
            return false;
        code = c;
        return true;
    }
    std::uint8_t c;
    if (!readRaw(c))
        return false;
    if (c != 255) {
        code = c;
        return true;
    }
    std::int16_t wide;
    if (!readRaw(wide))
        return false;
    code = wide;
    return true;
}

bool KtDbDxfInputStreamImp::resolvingBinaryGroup()
{
    if (!fillAhead())
        return false;
    ++m_lineCount;
    int code;
    if (m_flags & kTwoByteCodes) {
        // Most binary files: a code of two bytes.
        std::int16_t c;
        if (m_data.size() - m_pos < sizeof c)
            return false;
        std::memcpy(&c, m_data.data() + m_pos, sizeof c);
        m_pos += sizeof c;
        if (c == -1)
            return false;
        code = c;
    } else if (!readGroupCode(code)) {
        return false;
    }
    if (!dxfInAccepts(code, true))
        return false;
    ++m_lineCount;
    m_groupCode = static_cast<short>(code);
    return readBinaryValue();
}

bool KtDbDxfInputStreamImp::resolvingGroup()
{
    if (isBinary())
        return resolvingBinaryGroup();
    for (;;) {
        if (!fillAhead())
            return false;
        ++m_lineCount;
        int code;
        if (!readGroupCode(code) || !dxfInAccepts(code, false))
            return false;
        ++m_lineCount;
        m_groupCode = static_cast<short>(code);
        // Numbers are read from the file's bytes; texts and chunks are widened.
        const PvDbDxfGroupKind kind = pvDbDxfGroupKindOf(code);
        if (code != 999 && kind != PvDbDxfGroupKind::Text && kind != PvDbDxfGroupKind::Chunk) {
            if (kind == PvDbDxfGroupKind::Int16 || kind == PvDbDxfGroupKind::Int32
                || kind == PvDbDxfGroupKind::Int64 || kind == PvDbDxfGroupKind::Bool) {
                std::int64_t v;
                if (readPlainIntegerLine(v))
                    return takeIntegerValue(v);
            } else if (readPlainRealLine(kind)) {
                return true;
            }
            if (!readLine())
                return false;
            return readTextValue();
        }
        m_lineStart = m_pos;
        m_linePlain = false;
        if (code == 999) {
            if (!readString(m_line, m_lineLength))
                return false;
            continue;
        }
        // A text or chunk is widened where its value is kept, and its carets decoded there.
        if (kind == PvDbDxfGroupKind::Text && readPlainTextLine())
            return trimHandleText();
        int length = 0;
        if (!readString(m_text, length))
            return false;
        if (kind == PvDbDxfGroupKind::Text)
            return decodeTextLine(m_text, length) && trimHandleText();
        m_text[length] = L'\0';
        m_textLength = length;
        return true;
    }
}

bool KtDbDxfInputStreamImp::isHandleCode(int code)
{
    return code == 5 || code == 105 || (code >= 320 && code <= 369) || (code >= 390 && code <= 399)
           || code == 1005;
}

bool KtDbDxfInputStreamImp::trimHandleText()
{
    // A handle is a hexadecimal number: the blanks a writer pads it with, as it pads the other
    // numbers, name no other object. Every other text keeps its blanks.
    if (!isHandleCode(m_groupCode) || m_textLength <= 0)
        return true;
    int end = m_textLength;
    while (end > 0 && dxfInIsSpace(m_text[end - 1]))
        --end;
    int start = 0;
    while (start < end && dxfInIsSpace(m_text[start]))
        ++start;
    if (start > 0)
        std::wmemmove(m_text, m_text + start, static_cast<std::size_t>(end - start));
    m_textLength = end - start;
    m_text[m_textLength] = L'\0';
    return true;
}

bool KtDbDxfInputStreamImp::readPlainTextLine()
{
#if defined(__SSE2__)
    // Sixteen bytes a step are looked at for the line end and for what readString and
    // decodeTextLine would read otherwise than as it stands (a backslash, a caret, a byte of 0x80
    // or more), and widened as they are.
    const std::size_t filled = m_data.filled();
    const std::size_t pos = m_pos;
    const unsigned char *const d = m_data.data() + pos;
    constexpr std::size_t kMaxLine = static_cast<std::size_t>(kLineCapacity - 2);
    for (std::size_t i = 0; pos + i + 16 <= filled && i + 16 <= kMaxLine + 1; i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(d + i));
        const unsigned stops = dxfTextStopMask(bytes);
        dxfInWidenSixteen(bytes, m_text + i);
        if (!stops)
            continue;
        const std::size_t length = i + static_cast<std::size_t>(__builtin_ctz(stops));
        const unsigned char b = d[length];
        if (b != '\n' && b != '\r')
            return false;
        // CR LF and LF CR are one line end; the byte after the line end must have been read.
        std::size_t next = pos + length + 1;
        if (next < filled) {
            if (m_data[next] == (b == '\n' ? '\r' : '\n'))
                ++next;
        } else if (filled < m_data.size()) {
            return false;
        }
        m_text[length] = L'\0';
        m_text[length + 1] = L'\0';
        m_textLength = static_cast<int>(length);
        m_pos = next;
        return true;
    }
#endif
    return false;
}

bool KtDbDxfInputStreamImp::readTextValue()
{
    switch (pvDbDxfGroupKindOf(m_groupCode)) {
    case PvDbDxfGroupKind::Text:
        return decodeTextLine(m_line, m_lineLength);
    case PvDbDxfGroupKind::Chunk:
        std::wmemcpy(m_text, m_line, static_cast<std::size_t>(m_lineLength));
        m_text[m_lineLength] = L'\0';
        m_textLength = m_lineLength;
        return true;
    case PvDbDxfGroupKind::X:
        return readRealLine(m_x);
    case PvDbDxfGroupKind::Y:
        return readRealLine(m_y);
    case PvDbDxfGroupKind::Z:
        return readRealLine(m_z);
    case PvDbDxfGroupKind::Angle:
        if (!readRealLine(m_angle))
            return false;
        m_angle /= kDxfInDegreesPerRadian;
        return true;
    case PvDbDxfGroupKind::Int16:
    case PvDbDxfGroupKind::Bool:
    case PvDbDxfGroupKind::Int32:
    case PvDbDxfGroupKind::Int64: {
        std::int64_t v;
        if (!readIntLine(v, pvDbDxfGroupKindOf(m_groupCode) == PvDbDxfGroupKind::Int64))
            return false;
        return takeIntegerValue(v);
    }
    }
    return false;
}

bool KtDbDxfInputStreamImp::decodeTextLine(const wchar_t *line, int length)
{
    // Most values have no caret: they are copied whole, or stay where they are. The decoding
    // below never writes ahead of what it reads, so line may be m_text itself.
    if (length <= 0 || !std::wmemchr(line, L'^', static_cast<std::size_t>(length))) {
        const int n = length > 0 ? length : 0;
        if (line != m_text)
            std::wmemcpy(m_text, line, static_cast<std::size_t>(n));
        m_text[n] = L'\0';
        m_textLength = n;
        return true;
    }
    int out = 0;
    for (int i = 0; i < length; ++i) {
        wchar_t c = line[i];
        // "^ " is a caret and "^A" to "^_" the control characters; any other caret (one
        // ending the line, or before a character with no control form or NUL) is itself.
        if (c == L'^' && i + 1 < length) {
            const wchar_t next = line[i + 1];
            if (next == L' ') {
                ++i;
            } else if (next > L'@' && next <= L'_') {
                c = static_cast<wchar_t>(next - 64);
                ++i;
            }
        }
        m_text[out++] = c;
    }
    m_text[out] = L'\0';
    m_textLength = out;
    return true;
}

bool KtDbDxfInputStreamImp::readIntLine(std::int64_t &value, bool wide)
{
    // The line was read by the caller. A plain line is read where it lies in the bytes, as
    // the widened one would be below; one that is no plain integer is widened for the scan.
    if (m_linePlain) {
        const unsigned char *q = data() + m_lineStart;
        const unsigned char *const end = q + m_plainLength;
        while (q != end && dxfInIsSpace(static_cast<wchar_t>(*q)))
            ++q;
        bool negative = false;
        if (q != end && *q == '-') {
            negative = true;
            ++q;
        }
        if (q != end && *q >= '0' && *q <= '9') {
            std::uint64_t v = 0;
            for (; q != end && *q >= '0' && *q <= '9'; ++q) {
                if (v > (UINT64_MAX - 9) / 10)
                    return false;
                v = v * 10 + static_cast<std::uint64_t>(*q - '0');
            }
            value = static_cast<std::int64_t>(negative ? 0 - v : v);
            return true;
        }
        widenPlainLine();
    }
    const wchar_t *p = m_line;
    while (dxfInIsSpace(*p))
        ++p;
    bool negative = false;
    if (*p == L'-') {
        negative = true;
        ++p;
    }
    if (*p >= L'0' && *p <= L'9') {
        // Integers beyond 64 bits are no number of a DXF file.
        std::uint64_t v = 0;
        for (; *p >= L'0' && *p <= L'9'; ++p) {
            if (v > (UINT64_MAX - 9) / 10)
                return false;
            v = v * 10 + static_cast<std::uint64_t>(*p - L'0');
        }
        value = static_cast<std::int64_t>(negative ? 0 - v : v);
        return true;
    }
    if (wide) {
        long long v;
        if (std::swscanf(m_line, L"%lld", &v) != 1)
            return false;
        value = v;
        return true;
    }
    int v;
    if (std::swscanf(m_line, L"%d", &v) != 1)
        return false;
    value = v;
    return true;
}

namespace {

/// Reads a real that fills the text of the given length (trailing blanks allowed); false, and
/// value untouched, for any other text.
bool dxfInReadWholeReal(const char *text, std::size_t length, double &value)
{
    const char *bound = text + length;
    char *numberEnd = nullptr;
    const double v = pvStrToD(text, length, &numberEnd);
    if (numberEnd == text)
        return false;
    const char *p = numberEnd;
    while (p != bound && dxfInIsSpace(static_cast<wchar_t>(*p)))
        ++p;
    if (p != bound && *p != '\0')
        return false;
    value = v;
    return true;
}

} // namespace

bool KtDbDxfInputStreamImp::readRealLine(double &value)
{
    // The line was read by the caller. A plain number fills it: read as the nearest double;
    // anything else goes to the general scan. A line whose characters were one byte each is
    // read from the file's bytes, where its extent is known.
    if (m_linePlain) {
        if (dxfInReadWholeReal(reinterpret_cast<const char *>(data() + m_lineStart), m_plainLength,
                               value))
            return true;
        widenPlainLine();
    }
    const std::size_t length = static_cast<std::size_t>(m_lineLength);
    const std::size_t n = m_data.size();
    const unsigned char *d = m_data.data();
    if (m_lineStart <= n && length <= n - m_lineStart
        && (m_lineStart + length == n || d[m_lineStart + length] == '\n'
            || d[m_lineStart + length] == '\r')) {
        if (dxfInReadWholeReal(reinterpret_cast<const char *>(d + m_lineStart), length, value))
            return true;
    }
    wchar_t *end = nullptr;
    const double v0 = pvStrToD(m_line, &end);
    if (end != m_line) {
        const wchar_t *p = end;
        while (dxfInIsSpace(*p))
            ++p;
        if (*p == L'\n' || *p == L'\0') {
            value = v0;
            return true;
        }
    }
    double v;
    if (std::swscanf(m_line, L"%le", &v) != 1)
        return false;
    value = v;
    return true;
}

bool KtDbDxfInputStreamImp::readBinaryText()
{
#if defined(__SSE2__)
    // Most values are short ASCII: sixteen bytes at a time are looked at for the zero byte and
    // for bytes of 0x80 or more, and widened as they are. Any other value is read below.
    {
        const std::size_t filled = m_data.filled();
        const unsigned char *const d = m_data.data() + m_pos;
        const __m128i zero = _mm_setzero_si128();
        for (std::size_t i = 0; m_pos + i + 16 <= filled && i + 16 <= kMaxBinaryText + 1; i += 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(d + i));
            const unsigned zeros =
                    static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, zero)));
            const unsigned high = static_cast<unsigned>(_mm_movemask_epi8(bytes));
            const unsigned count = zeros ? static_cast<unsigned>(__builtin_ctz(zeros)) : 16u;
            if (high & ((1u << count) - 1u))
                break;
            dxfInWidenSixteen(bytes, m_text + i);
            if (zeros) {
                const std::size_t length = i + count;
                m_text[length] = L'\0';
                m_textLength = static_cast<int>(length);
                m_pos += length + 1;
                return true;
            }
        }
    }
#endif
    const std::size_t n = m_data.size();
    // The value's zero byte is looked for in the bytes read: those not read yet are zeros too.
    const void *zero = nullptr;
    for (;;) {
        const std::size_t filled = m_data.filled();
        zero = std::memchr(m_data.data() + m_pos, 0, filled - m_pos);
        if (zero || filled == n)
            break;
        if (!fillOrStop(filled + kReadAhead))
            return false;
    }
    const std::size_t end = zero ? static_cast<std::size_t>(static_cast<const unsigned char *>(zero)
                                                            - m_data.data())
                                 : n;
    int length = 0;
    bool tooLong = false;
    // A value of ASCII that fits is widened in one pass.
    if (end - m_pos <= static_cast<std::size_t>(kMaxBinaryText)) {
        const unsigned char *d = m_data.data() + m_pos;
        const int count = static_cast<int>(end - m_pos);
        unsigned high = 0;
        for (int i = 0; i < count; ++i) {
            high |= d[i];
            m_text[i] = static_cast<wchar_t>(d[i]);
        }
        if (high < 0x80) {
            length = count;
            m_pos = end;
        }
    }
    while (m_pos < end) {
        // Escapes stay as they are; bytes of 0x80 or more are text of the drawing's encoding
        // (UTF-8 from 2007 on, its code page before), never read past the value's zero byte.
        const unsigned char b = m_data[m_pos];
        wchar_t c;
        if (b < 0x80) {
            c = static_cast<wchar_t>(b);
            ++m_pos;
        } else {
            c = decodeEightBit(end);
        }
        if (length < kMaxBinaryText)
            m_text[length++] = c;
        else
            tooLong = true;
    }
    m_text[length] = L'\0';
    m_textLength = length;
    if (m_pos >= n)
        return false;
    ++m_pos;
    // The text was read past its end so the next group stays aligned, but it cannot be kept
    // whole.
    return !tooLong;
}

// Taken into resolvingBinaryGroup, its only caller, which every group of a binary file passes.
__attribute__((always_inline)) inline bool KtDbDxfInputStreamImp::readBinaryValue()
{
    switch (pvDbDxfGroupKindOf(m_groupCode)) {
    case PvDbDxfGroupKind::Text:
        return readBinaryText();
    case PvDbDxfGroupKind::Chunk: {
        std::uint8_t length;
        if (!readRaw(length) || m_data.size() - m_pos < length)
            return false;
        std::memcpy(m_chunk, m_data.data() + m_pos, length);
        m_pos += length;
        m_chunkLength = length;
        return true;
    }
    case PvDbDxfGroupKind::X:
        return readRaw(m_x);
    case PvDbDxfGroupKind::Y:
        return readRaw(m_y);
    case PvDbDxfGroupKind::Z:
        return readRaw(m_z);
    case PvDbDxfGroupKind::Angle: {
        double v;
        if (!readRaw(v))
            return false;
        m_angle = v / kDxfInDegreesPerRadian;
        return true;
    }
    case PvDbDxfGroupKind::Int16: {
        std::uint16_t v;
        if (!readRaw(v))
            return false;
        m_int16 = v;
        return true;
    }
    case PvDbDxfGroupKind::Int32:
        return readRaw(m_int32);
    case PvDbDxfGroupKind::Int64:
        return readRaw(m_int64);
    case PvDbDxfGroupKind::Bool: {
        std::uint8_t v;
        if (!readRaw(v) || v > 1)
            return false;
        m_int16 = v;
        return true;
    }
    }
    return false;
}

Tavo::ErrorStatus KtDbDxfInputStreamImp::preParseHeader(bool systemCodePageWhenUnusable)
{
    if (!(m_flags & kSetUp))
        return Tavo::eNotInitializedYet;
    const Mark start = mark();
    m_pos = isBinary() ? std::min(kDxfInBinaryHeaderLength, m_data.size()) : textStart();
    setCodePage(static_cast<int>(GetACP()));

    bool sawCodePage = false, sawVersion = false, sawHandling = false, sawSeed = false;
    Tavo::ErrorStatus es = Tavo::eOk;
    auto nextIs = [this](int code) { return resolvingGroup() && m_groupCode == code; };
    while (!(sawCodePage && sawVersion && sawSeed)) {
        if (!resolvingGroup()) {
            es = Tavo::eInvalidDxfCode;
            break;
        }
        if (m_groupCode != 0 && m_groupCode != 9)
            continue;
        for (int i = 0; i < m_textLength; ++i)
            if (m_text[i] >= L'a' && m_text[i] <= L'z')
                m_text[i] = static_cast<wchar_t>(m_text[i] - L'a' + L'A');
        if (m_groupCode == 0 && std::wcscmp(m_text, L"ENDSEC") == 0)
            break;
        if (m_textLength < 1)
            continue;
        const wchar_t *name = m_text + 1;
        if (std::wcscmp(name, L"DWGCODEPAGE") == 0) {
            if (!resolvingGroup()) {
                es = Tavo::eInvalidDxfCode;
                break;
            }
            sawCodePage = true;
            code_page_id id = CPID_UNDEFINED;
            const bool named = m_groupCode == 3 && getCodePageIdFromName(&id, m_text);
            if (named && (isValidWinCodePage(id) || id == CPID_ASCII)) {
                const code_page_id sys = m_systemCodePage;
                code_page_id chosen = id;
                if (id == CPID_ASCII)
                    chosen = sys;
                else if (id == CPID_DOS850
                         && (sys == CPID_DOS932 || sys == CPID_BIG5 || sys == CPID_KSC5601
                             || sys == CPID_JOHAB))
                    chosen = sys;
                else if (id == CPID_BIG5 && sys == CPID_DOS866)
                    chosen = sys;
                m_headerCodePage = chosen;
                setCodePage(dxfInWinCodePage(chosen));
            } else {
                m_headerCodePage = systemCodePageWhenUnusable ? m_systemCodePage : id;
            }
        } else if (std::wcscmp(name, L"ACADVER") == 0) {
            if (!nextIs(1)) {
                es = Tavo::eInvalidDxfCode;
                break;
            }
            sawVersion = true;
            char narrow[16] = {};
            bool ascii = m_textLength < static_cast<int>(sizeof narrow);
            for (int i = 0; ascii && i < m_textLength; ++i) {
                if (m_text[i] <= 0 || m_text[i] > 127)
                    ascii = false;
                else
                    narrow[i] = static_cast<char>(m_text[i]);
            }
            m_version = ascii ? PvDb::PvDbDwgVersionFromStr(narrow) : 32766;
            if (m_version == 32766) {
                es = Tavo::eUnknownDxfFileFormat;
                break;
            }
            if (m_version > 25)
                setEncodingMode(kUtf8);
        } else if (std::wcscmp(name, L"ACADMAINTVER") == 0) {
            if (!nextIs(70)) {
                es = Tavo::eInvalidDxfCode;
                break;
            }
            m_maintenance = m_int16;
        } else if (std::wcscmp(name, L"HANDLING") == 0) {
            if (!nextIs(70)) {
                es = Tavo::eInvalidDxfCode;
                break;
            }
            sawHandling = true;
            if (m_int16 != 0)
                m_flags |= kHandlesPresent;
            else
                m_flags &= ~kHandlesPresent;
        } else if (std::wcscmp(name, L"HANDSEED") == 0) {
            if (!nextIs(5)) {
                es = Tavo::eInvalidDxfCode;
                break;
            }
            sawSeed = true;
            std::wcsncpy(m_handleSeed, m_text, 17);
            m_handleSeed[17] = L'\0';
        }
    }
    restore(start);
    if (es != Tavo::eOk)
        return es;
    if (m_version == 17) {
        m_version = 32766;
        return Tavo::eUnknownDxfFileFormat;
    }
    if (!sawVersion) {
        m_version = 16;
        m_maintenance = 0;
    }
    if (!sawCodePage) {
        m_headerCodePage = m_systemCodePage;
        setCodePage(dxfInWinCodePage(m_systemCodePage));
    }
    if (!sawSeed) {
        std::wcscpy(m_handleSeed, L"1");
        m_flags &= ~kHandlesPresent;
        m_flags |= kHandleSeedMissing;
    }
    if (!sawHandling && !sawSeed) {
        if (m_version >= 18)
            m_flags |= kHandlesPresent;
        else
            m_flags &= ~kHandlesPresent;
    }
    // A file that marks itself UTF-8 is read so whatever code page its header names; the
    // escapes of the versions before UTF-8 files are read as in any file of its version.
    if ((m_flags & kByteOrderMark) && encodingMode() != kUtf8)
        setCodePage(CP_UTF8);
    return Tavo::eOk;
}
