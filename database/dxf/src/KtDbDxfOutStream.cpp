// The byte stream under the DXF writer.
#include "KtDbDxfOutStream.h"

#include "KtDbDate.h"
#include "KtDbDxfCodePage.h"
#include "PvDbCaughtStatus.h"
#include "PvDbDxfGroupKind.h"
#include "PvException.h"
#include "PvFileStreamBuf.h"
#include "PvFormat.h"
#include "PvRealText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// The pair has no terminating NUL, so its length of 2 goes along with it.
constexpr char kCrLf[2] = {'\r', '\n'};

/// The text lines of the group codes 0-999: right-aligned in three columns, CR LF, in eight
/// bytes each.
struct DxfCodeLines
{
    // Five bytes are text and the other three stay zero, so a line can be copied as one fixed
    // block of eight. Code 5 gives two spaces, "5", CR, LF; code 70 gives one space and "70".
    char line[1000][8];

    constexpr DxfCodeLines() : line()
    {
        for (int code = 0; code < 1000; ++code) {
            line[code][0] = code >= 100 ? static_cast<char>('0' + code / 100) : ' ';
            line[code][1] = code >= 10 ? static_cast<char>('0' + code / 10 % 10) : ' ';
            line[code][2] = static_cast<char>('0' + code % 10);
            line[code][3] = '\r';
            line[code][4] = '\n';
        }
    }
};

constexpr DxfCodeLines kDxfCodeLines;

/// The decimal value right-aligned in width characters into out (room for 32); its length.
int formatInt(long long value, int width, char *out)
{
    // The digits are collected lowest first and reversed on the way out. No NUL is added: callers
    // use the returned length. For -42 in width 6, digits holds "24-", n is 3, pad is 3, and out
    // receives three spaces and "-42".
    char digits[24];
    int n = 0;
    // Negating in unsigned arithmetic keeps the smallest long long valid, whose magnitude has no
    // signed counterpart.
    unsigned long long magnitude = value < 0 ? 0ull - static_cast<unsigned long long>(value)
                                             : static_cast<unsigned long long>(value);
    // The body runs at least once, so zero still yields the digit "0".
    do {
        digits[n++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0)
        digits[n++] = '-';
    // A value longer than width is written whole, never cut. The cap of 30 keeps the padding
    // inside the 32 bytes callers must provide.
    const int pad = std::max(0, std::min(width, 30) - n);
    std::memset(out, ' ', static_cast<std::size_t>(pad));
    for (int i = 0; i < n; ++i)
        out[pad + i] = digits[n - 1 - i];
    return pad + n;
}

/// A whole number below 10^15 has places to spare in the fixed form's sixteen digits, all of
/// them zeros: its digits and, with places asked for, ".0" (zero without a sign), into text
/// (room for 20); the end of the text. Null, nothing written, for any other value.
inline char *dxfWholeNumberText(double value, bool places, char *text)
{
    const double magnitude = std::fabs(value);
    // The negated comparison also turns away NaN, and infinities fail it too, so the integer
    // conversion below is always in range.
    if (!(magnitude < 1e15))
        return nullptr;
    const auto whole = static_cast<std::uint64_t>(magnitude);
    // A value with a fraction differs after the round trip: 2.5 becomes 2 and is left to the
    // general formatting.
    if (static_cast<double>(whole) != magnitude)
        return nullptr;
    // Negative zero is not less than zero, so it gets no sign here.
    if (value < 0)
        *text++ = '-';
    // Below 10^15 there are at most 15 digits, so the limit of 16 is never reached. No NUL is
    // written; the caller ends the text itself.
    text = std::to_chars(text, text + 16, whole).ptr;
    if (places) {
        *text++ = '.';
        *text++ = '0';
    }
    return text;
}

// Writes sizeof(T) bytes, lowest first, whatever the byte order of the machine: the 16-bit value
// 1071 (0x042F) becomes 2F 04. T has to be an integer type of at most eight bytes for the shifting
// branch to work.
template <typename T> void littleEndian(T value, unsigned char *out)
{
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    // The value's own bytes are in that order.
    std::memcpy(out, &value, sizeof(T));
#else
    for (std::size_t i = 0; i < sizeof(T); ++i)
        out[i] = static_cast<unsigned char>(static_cast<std::uint64_t>(value) >> (8 * i));
#endif
}

} // namespace

// ---- PvFileStream ----------------------------------------------------------------------------

PvFileStream::PvFileStream(PvStreamBuf *buffer) : m_pStreamBuf(buffer) {}

// The stream owns its buffer from construction on. Derived destructors run before this one, so
// they can still write to it.
PvFileStream::~PvFileStream()
{
    delete m_pStreamBuf;
}

PvStreamBuf *PvFileStream::streamBuf()
{
    return m_pStreamBuf;
}

const PvStreamBuf *PvFileStream::streamBuf() const
{
    return m_pStreamBuf;
}

// Null when the stream has no buffer or one that is not a file buffer; the cast covers both cases.
const wchar_t *PvFileStream::fileName() const
{
    const auto *file = dynamic_cast<const PvFileStreamBuf *>(m_pStreamBuf);
    return file ? file->fileName() : nullptr;
}

std::uint32_t PvFileStream::shareMode() const
{
    const auto *file = dynamic_cast<const PvFileStreamBuf *>(m_pStreamBuf);
    return file ? file->shareMode() : 0;
}

PvFileOStream::~PvFileOStream() = default;

// ---- KtDbDxfOutStream ------------------------------------------------------------------------

KtDbDxfOutStream<PvFileOStream>::KtDbDxfOutStream(PvStreamBuf *buffer, short precision)
    : PvFileOStream(buffer),
      m_precision(precision),
      m_gathers(dynamic_cast<PvFileOStreamBuf *>(buffer) != nullptr)
{}

KtDbDxfOutStream<PvFileOStream>::~KtDbDxfOutStream()
{
    // Gathered bytes must go out here, while the base class still holds the buffer, or the end of
    // the output would be lost. A failure at this point is only recorded in m_writeError, which
    // goes away with the stream, so a caller who wants to know must flush earlier.
    flushBuffer();
}

// Returns a new stream even when the file could not be created, and the caller owns it. Such a
// stream has no buffer and drops what is written to it, so the failure shows only through status.
KtDbDxfOutStream<PvFileOStream> *KtDbDxfOutStream<PvFileOStream>::create(const wchar_t *path,
                                                                         short precision,
                                                                         Tavo::ErrorStatus *status)
{
    Tavo::ErrorStatus es = Tavo::eOk;
    PvStreamBuf *buffer = nullptr;
    try {
        buffer = createFileOStreamBuf(path, &es, PvIO::AccessMode(0x40000000), PvIO::ShareMode(32),
                                      PvIO::CreationDisposition(2), 16384);
    } catch (...) {
        // The exception leaves buffer null, since the assignment never took place.
        es = Tavo::eCreateFailed;
    }
    if (es != Tavo::eOk) {
        // A buffer handed back along with an error is discarded, so a stream holds one only after
        // a successful creation.
        delete buffer;
        buffer = nullptr;
    }
    if (status)
        *status = es;
    return new KtDbDxfOutStream(buffer, precision);
}

// Gathers small writes in m_gather so that the buffer below sees fewer, larger ones. Without
// gathering, each write goes straight through. m_gathered never exceeds kGatherSize here, which
// keeps the subtraction for the free room from wrapping.
void KtDbDxfOutStream<PvFileOStream>::putLonger(const void *bytes, std::size_t count)
{
    if (!m_gathers) {
        putThrough(bytes, count);
        return;
    }
    if (count <= kGatherSize - m_gathered) {
        std::memcpy(m_gather + m_gathered, bytes, count);
        m_gathered += count;
        return;
    }
    // The earlier bytes go out first, otherwise a long block written directly below would overtake
    // them in the file.
    drainGathered();
    if (count <= kGatherSize) {
        std::memcpy(m_gather, bytes, count);
        m_gathered = count;
        return;
    }
    putThrough(bytes, count);
}

void KtDbDxfOutStream<PvFileOStream>::drainGathered() const
{
    const std::size_t count = m_gathered;
    // The count is cleared before the write, so bytes whose write fails are dropped and not sent a
    // second time.
    m_gathered = 0;
    putThrough(m_gather, count);
}

// Every gathered or direct byte reaches the buffer through here. Exceptions end here as a status
// in m_writeError, so the group writers and the destructor need not handle them.
void KtDbDxfOutStream<PvFileOStream>::putThrough(const void *bytes, std::size_t count) const
{
    // The first error sticks: once it is set, later writes are dropped and the original cause
    // stays readable.
    if (!m_pStreamBuf || m_writeError != Tavo::eOk || count == 0)
        return;
    try {
        while (count > 0) {
            // writeBytes is given a 32-bit count, so larger blocks go in pieces of at most 2^30
            // bytes; 2.5 GiB takes three calls.
            const auto piece = static_cast<std::uint32_t>(std::min<std::size_t>(count, 1u << 30));
            m_pStreamBuf->writeBytes(bytes, piece);
            bytes = static_cast<const char *>(bytes) + piece;
            count -= piece;
        }
    } catch (Tavo::ErrorStatus es) {
        // Something was thrown, so even a thrown eOk has to be recorded as a failure.
        m_writeError = es == Tavo::eOk ? Tavo::eFilerError : es;
    } catch (const PvException &error) {
        m_writeError = pvDbCaughtStatus(error, Tavo::eFilerError);
    } catch (...) {
        m_writeError = Tavo::eFilerError;
    }
}

PvStreamBuf *KtDbDxfOutStream<PvFileOStream>::streamBuf()
{
    // A caller may write to the buffer directly, and those bytes must land after the ones already
    // gathered.
    drainGathered();
    return m_pStreamBuf;
}

void KtDbDxfOutStream<PvFileOStream>::flushBuffer()
{
    // Draining comes first, since flushing the file buffer cannot reach bytes still held in
    // m_gather. The drain may itself set m_writeError, in which case the file flush is skipped.
    drainGathered();
    auto *file = dynamic_cast<PvFileOStreamBuf *>(m_pStreamBuf);
    if (!file || m_writeError != Tavo::eOk)
        return;
    try {
        file->flushBuffer();
    } catch (Tavo::ErrorStatus es) {
        m_writeError = es == Tavo::eOk ? Tavo::eFilerError : es;
    } catch (...) {
        m_writeError = Tavo::eFilerError;
    }
}

void KtDbDxfOutStream<PvFileOStream>::putLineEnd()
{
    put(kCrLf, 2);
}

// In text form a code is a line of its own. In binary form it is two bytes, or one byte with an
// escape where m_oneByteCodes is set. The value must follow directly, written by one of the value
// methods.
void KtDbDxfOutStream<PvFileOStream>::dxfWrCode(int code)
{
    if (!isBinary()) {
        if (code < 0 || code > 999) {
            // Codes outside the table are formatted on the spot: 1071 fills four columns, and -1
            // is padded to three.
            dxfWrIntQuick(code, 3);
            return;
        }
        // The codes of three digits or fewer from their lines.
        putFromEight(kDxfCodeLines.line[code], 5);
        return;
    }
    // 255 is kept out of the single-byte range because it marks a code that follows in two bytes.
    // Code 254 is the byte FE, while 1071 becomes FF 2F 04.
    if (m_oneByteCodes && code >= 0 && code < 255) {
        const auto byte = static_cast<unsigned char>(code);
        put(&byte, 1);
        return;
    }
    unsigned char bytes[3] = {255};
    littleEndian(static_cast<std::int16_t>(code), bytes + 1);
    if (m_oneByteCodes)
        put(bytes, 3);
    else
        put(bytes + 1, 2);
}

void KtDbDxfOutStream<PvFileOStream>::dxfWrIntQuick(int value, int width)
{
    char line[40];
    const int n = formatInt(value, width, line);
    line[n] = '\r';
    line[n + 1] = '\n';
    put(line, static_cast<std::size_t>(n) + 2);
}

void KtDbDxfOutStream<PvFileOStream>::dxfWrSimpleLab(int code, const char *text)
{
    // A null text becomes an empty value, so the code just written still has its value after it.
    if (!text)
        text = "";
    dxfWrSimpleLab(code, text, std::strlen(text));
}

void KtDbDxfOutStream<PvFileOStream>::dxfWrSimpleLab(int code, const char *text, std::size_t length)
{
    // A group with a short value goes into the gathered bytes in one step: its code, the value
    // and the line end (a NUL in binary form).
    if (m_gathers && code >= 0 && code <= 999 && length <= 16
        && kGatherSize - m_gathered >= 8 + 16 + 2) {
        // The condition above leaves room for the eight-byte code line, sixteen text bytes and a
        // two-byte line end, so nothing below checks again.
        char *to = m_gather + m_gathered;
        if (!isBinary()) {
            // Eight bytes are copied but only five count; the value overwrites the three spare
            // ones. Code 0 with "LINE" adds 4 + 7 = 11 bytes.
            std::memcpy(to, kDxfCodeLines.line[code], 8);
            copyShort(to + 5, text, length);
            to[5 + length] = '\r';
            to[6 + length] = '\n';
            m_gathered += length + 7;
            return;
        }
        // With one-byte codes the length of the code varies, so that form takes the general path
        // below.
        if (!m_oneByteCodes) {
            littleEndian(static_cast<std::int16_t>(code), reinterpret_cast<unsigned char *>(to));
            copyShort(to + 2, text, length);
            to[2 + length] = '\0';
            m_gathered += length + 3;
            return;
        }
    }
    // Reached by long values, codes outside 0-999, one-byte codes, a nearly full m_gather, and
    // streams that do not gather.
    dxfWrCode(code);
    put(text, length);
    if (isBinary())
        put("", 1);
    else
        putLineEnd();
}

// Tries to write a whole group from wide text in one pass. False means nothing was added and the
// caller has to write the group another way. That holds even after some characters were copied,
// because m_gathered moves only on success and the next write covers them.
bool KtDbDxfOutStream<PvFileOStream>::dxfWrPlainWide(int code, const wchar_t *wide)
{
    // Room for the longest text taken, so that no character needs a check of its own.
    constexpr std::size_t kLongest = 255;
    if (!wide || !m_gathers || code < 0 || code > 999 || (isBinary() && m_oneByteCodes)
        || kGatherSize - m_gathered < 8 + kLongest + 2)
        return false;
    char *to = m_gather + m_gathered;
    std::size_t head = 5;
    if (isBinary()) {
        littleEndian(static_cast<std::int16_t>(code), reinterpret_cast<unsigned char *>(to));
        head = 2;
    } else {
        std::memcpy(to, kDxfCodeLines.line[code], 8);
    }
    char *text = to + head;
    std::size_t n = 0;
    for (; n < kLongest; ++n) {
        const auto c = static_cast<std::uint32_t>(wide[n]);
        // Accepts 0x20 to 0x7E except the caret, which dxfWrString escapes. The unsigned
        // subtraction wraps for control characters and the terminator, so a single comparison
        // rejects both ends of the range.
        if (c - 0x20u >= 0x5Fu || c == 0x5Eu)
            break;
        text[n] = static_cast<char>(c);
    }
    // The loop ends at a refused character, at the terminator or after 255 characters. Only the
    // terminator in this place means the whole text was taken; a text of exactly 255 characters
    // still passes.
    if (wide[n] != L'\0')
        return false;
    if (isBinary()) {
        text[n] = '\0';
        m_gathered += head + n + 1;
    } else {
        text[n] = '\r';
        text[n + 1] = '\n';
        m_gathered += head + n + 2;
    }
    return true;
}

// Writes the value alone; its code has to go out before. Binary form takes the bytes unescaped up
// to and including the NUL.
void KtDbDxfOutStream<PvFileOStream>::dxfWrString(const char *text)
{
    if (!text)
        text = "";
    const std::size_t length = std::strlen(text);
    if (isBinary()) {
        put(text, length + 1);
        return;
    }
    // Escapes go through a staging buffer; runs of plain bytes go out as they stand.
    char stage[512];
    std::size_t staged = 0;
    const auto flush = [&] {
        put(stage, staged);
        staged = 0;
    };
    for (std::size_t i = 0; i < length; ++i) {
        // One pass adds at most two bytes, so checking for four leaves enough room.
        if (staged + 4 > sizeof stage)
            flush();
        const char c = text[i];
        const auto b = static_cast<unsigned char>(c);
        // check2bCode is given the byte sign-extended to 16 bits: 0x81 arrives as 0xFF81.
        const auto sext =
                static_cast<unsigned short>(static_cast<short>(static_cast<signed char>(c)));
        if (b >= 1 && b <= 31) {
            stage[staged++] = '^';
            // A control byte becomes a caret and a printable letter: tab (9) gives "^I" and line
            // feed (10) gives "^J". Left raw, a line feed would split the value into two lines and
            // put the codes and values after it out of step.
            stage[staged++] = static_cast<char>(b + 64);
        } else if (c == '^') {
            stage[staged++] = '^';
            // A literal caret gets a space after it, which tells it apart from an escaped control
            // byte.
            stage[staged++] = ' ';
        } else if (check2bCode(sext) != 0 && i + 1 < length) {
            // Both bytes of a double-byte character are copied together, so a second byte that
            // happens to equal the caret is not escaped. A first byte at the very end of the text
            // has no partner and is written as a plain byte.
            stage[staged++] = c;
            stage[staged++] = text[++i];
        } else {
            stage[staged++] = c;
        }
    }
    flush();
    putLineEnd();
}

void KtDbDxfOutStream<PvFileOStream>::dxfWrShort(std::int16_t value)
{
    if (isBinary()) {
        unsigned char bytes[2];
        littleEndian(value, bytes);
        put(bytes, 2);
    } else {
        dxfWrIntQuick(value, 6);
    }
}

void KtDbDxfOutStream<PvFileOStream>::dxfWrLong(std::int32_t value)
{
    if (isBinary()) {
        unsigned char bytes[4];
        littleEndian(value, bytes);
        put(bytes, 4);
    } else {
        dxfWrIntQuick(value, 9);
    }
}

// Unlike dxfWrShort and dxfWrLong, this writes the code as well as the value, so callers must not
// write the code first.
void KtDbDxfOutStream<PvFileOStream>::dxfWrBool(int code, bool value)
{
    dxfWrCode(code);
    if (isBinary()) {
        const unsigned char byte = value ? 1 : 0;
        put(&byte, 1);
    } else {
        dxfWrIntQuick(value ? 1 : 0, 6);
    }
}

// The kind of the group code decides how wide the value is. fallbackBytes counts only for codes of
// other kinds, where anything but 8 or 4 means 16 bits.
void KtDbDxfOutStream<PvFileOStream>::dxfWrInteger(int code, long long value, int fallbackBytes)
{
    int bytes = fallbackBytes;
    switch (pvDbDxfGroupKindOf(code)) {
    case PvDbDxfGroupKind::Int16:
        bytes = 2;
        break;
    case PvDbDxfGroupKind::Int32:
        bytes = 4;
        break;
    case PvDbDxfGroupKind::Int64:
        bytes = 8;
        break;
    case PvDbDxfGroupKind::Bool:
        // Returns at once, since dxfWrBool has already written the code.
        dxfWrBool(code, value != 0);
        return;
    default:
        break;
    }
    dxfWrCode(code);
    if (bytes == 8) {
        dxfOutInt64(value);
    } else if (!isBinary()) {
        dxfWrIntQuick(static_cast<int>(value), bytes == 4 ? 9 : 6);
    } else if (bytes == 4) {
        dxfWrLong(static_cast<std::int32_t>(value));
    } else {
        dxfWrShort(static_cast<std::int16_t>(value));
    }
}

// The code also tells how many bytes are read from value: one for 80-89, 180-189 and 280-289, four
// for 90-99 and 1071, eight for 160-169, and two for the rest, 290-299 included. The caller must
// point at a value of that size. With null the whole group is left out, code included.
void KtDbDxfOutStream<PvFileOStream>::dxfWrIVal(int code, const void *value)
{
    if (!value)
        return;
    if ((code >= 80 && code <= 89) || (code >= 180 && code <= 189)
        || (code >= 280 && code <= 289)) {
        // Codes 80-89 and 180-189 are written ten lower, so 85 goes out as 75 and 180 as 170;
        // 280-289 keep their number.
        if (code < 280)
            code -= 10;
        // The byte is widened with its sign: 0xFF is written as -1.
        const auto byte = static_cast<std::int16_t>(*static_cast<const signed char *>(value));
        dxfWrCode(code);
        dxfWrShort(byte);
        return;
    }
    if ((code >= 90 && code <= 99) || code == 1071) {
        std::int32_t v;
        // Copying instead of dereferencing lets value point at an unaligned address.
        std::memcpy(&v, value, sizeof v);
        dxfWrCode(code);
        dxfWrLong(v);
        return;
    }
    if (code >= 160 && code <= 169) {
        long long v;
        std::memcpy(&v, value, sizeof v);
        dxfWrCode(code);
        dxfOutInt64(v);
        return;
    }
    std::int16_t v;
    std::memcpy(&v, value, sizeof v);
    if (code >= 290 && code <= 299) {
        dxfWrBool(code, v != 0);
        return;
    }
    dxfWrCode(code);
    dxfWrShort(v);
}

void KtDbDxfOutStream<PvFileOStream>::dxfOutInt64(long long value)
{
    if (isBinary()) {
        unsigned char bytes[8];
        littleEndian(value, bytes);
        put(bytes, 8);
        return;
    }
    char line[40];
    const int n = formatInt(value, 18, line);
    line[n] = '\r';
    line[n + 1] = '\n';
    put(line, static_cast<std::size_t>(n) + 2);
}

// Returns the length without the NUL, or -1 when the value cannot be formatted or does not fit in
// size. Whole numbers take the short way, others the fixed form, and texts of 24 characters or
// more the exponent form.
int KtDbDxfOutStream<PvFileOStream>::formatDouble(double value, char *out, std::size_t size) const
{
    if (!out || size == 0)
        return -1;
    out[0] = 0;
    const int p = std::max<int>(m_precision, 0);
    // The text is made in out itself where out has the room for any.
    char local[kDoubleTextSize];
    char *const text = size >= kDoubleTextSize ? out : local;
    if (const char *end = dxfWholeNumberText(value, p > 0, text)) {
        const int n = static_cast<int>(end - text);
        text[n] = 0;
        if (static_cast<std::size_t>(n) + 1 > size)
            return -1;
        if (text != out)
            std::memcpy(out, text, static_cast<std::size_t>(n) + 1);
        return n;
    }
    int n = FormatScienceDoubleAndOutputAscii(text, 127, value, p);
    if (n < 0 || n >= 24) {
        // Too long in fixed form: exponent form, the exponent without a leading zero.
        n = pvDToStr(text, kDoubleTextSize, value, 'E', std::min(p, 17), 0);
        if (n < 0) {
            out[0] = 0;
            return -1;
        }
        char *e = std::strchr(text, 'E');
        if (e && (e[1] == '+' || e[1] == '-') && e[2] == '0' && e[3] != 0) {
            // One leading zero is removed, so "1.5E+05" becomes "1.5E+5". The move takes the NUL
            // along, and a lone zero digit stays.
            std::memmove(e + 2, e + 3, std::strlen(e + 3) + 1);
            --n;
        }
    } else {
        // A negative zero is written as zero.
        if (text[0] == '-' && text[1] == '0'
            && std::strspn(text + 1, "0.") == static_cast<std::size_t>(n - 1)) {
            // This catches small negative values that round to nothing: "-0.00" becomes "0.00",
            // and the trimming below makes it "0.0".
            std::memmove(text, text + 1, static_cast<std::size_t>(n));
            --n;
        }
        // Trailing zeros go, but one digit stays after the point.
        const void *point = std::memchr(text, '.', static_cast<std::size_t>(n));
        if (point) {
            // keep counts the text up to and including the first digit after the point, below
            // which the trimming must not go. In "0.2500000000000000" keep is 3: one block of
            // eight takes n from 18 to 10, then single steps stop at 4 with "0.25".
            const int keep = static_cast<int>(static_cast<const char *>(point) - text) + 2;
            // Sixteen places leave long runs of zeros: eight are compared at a time.
            static constexpr char kZeros[8] = {'0', '0', '0', '0', '0', '0', '0', '0'};
            while (n - 8 >= keep && std::memcmp(text + n - 8, kZeros, 8) == 0)
                n -= 8;
            while (n > keep && text[n - 1] == '0')
                --n;
            text[n] = 0;
        }
    }
    if (static_cast<std::size_t>(n) + 1 > size) {
        out[0] = 0;
        return -1;
    }
    if (text != out)
        std::memcpy(out, text, static_cast<std::size_t>(n) + 1);
    return n;
}

void KtDbDxfOutStream<PvFileOStream>::dxfWrDouble(double value)
{
    if (isBinary()) {
        unsigned char bytes[8];
        std::uint64_t bits;
        // The bit pattern is copied into an integer because the shifting branch of littleEndian
        // would otherwise convert the number and lose its fraction.
        std::memcpy(&bits, &value, sizeof bits);
        littleEndian(bits, bytes);
        put(bytes, 8);
        return;
    }
    // The text is made in the gathered bytes themselves where they have the room for any.
    const bool inPlace = m_gathers && kGatherSize - m_gathered >= kDoubleTextSize + 2;
    if (inPlace) {
        char *start = m_gather + m_gathered;
        if (char *end = dxfWholeNumberText(value, m_precision > 0, start)) {
            end[0] = '\r';
            end[1] = '\n';
            m_gathered += static_cast<std::size_t>(end + 2 - start);
            return;
        }
    }
    char local[kDoubleTextSize + 2];
    // Nothing counts as written until m_gathered moves below, so formatting can work directly in
    // the free part of m_gather. The two bytes beyond kDoubleTextSize are for the line end.
    char *text = inPlace ? m_gather + m_gathered : local;
    int n = formatDouble(value, text, kDoubleTextSize);
    // A value that cannot be formatted leaves an empty line, which keeps codes and values in
    // pairs.
    if (n < 0)
        n = 0;
    text[n] = '\r';
    text[n + 1] = '\n';
    if (inPlace)
        m_gathered += static_cast<std::size_t>(n) + 2;
    else
        put(text, static_cast<std::size_t>(n) + 2);
}

// The code of y is that of x plus 10: a point at 10 goes out as groups 10 and 20.
void KtDbDxfOutStream<PvFileOStream>::dxfWrPt(int code, double x, double y)
{
    dxfWrCode(code);
    dxfWrDouble(x);
    dxfWrCode(code + 10);
    dxfWrDouble(y);
}

void KtDbDxfOutStream<PvFileOStream>::dxfWr3Dpt(int code, const double *xyz)
{
    if (!xyz)
        return;
    for (int i = 0; i < 3; ++i) {
        dxfWrCode(code + 10 * i);
        dxfWrDouble(xyz[i]);
    }
}

void KtDbDxfOutStream<PvFileOStream>::dxfWrDate(int code, const KtDbDate &date)
{
    // The time of day is the fraction of the Julian day: 43200000 milliseconds add 0.5.
    const double value = date.julianDay() + date.msecsPastMidnight() / 86400000.0;
    dxfWrCode(code);
    if (isBinary()) {
        dxfWrDouble(value);
        return;
    }
    // The value line ends as every other line of the file does.
    char text[kDoubleTextSize + 2];
    // Nine places are used whatever m_precision says, and trailing zeros stay, as this does not go
    // through formatDouble.
    int n = pvDToStr(text, kDoubleTextSize, value, 'f', 9, 0);
    if (n < 0)
        n = 0;
    text[n] = '\r';
    text[n + 1] = '\n';
    put(text, static_cast<std::size_t>(n) + 2);
}

void KtDbDxfOutStream<PvFileOStream>::dxfWrChunk(int code, int length, const char *bytes)
{
    // Missing data still gives a complete group with an empty value.
    if (!bytes || length < 0)
        length = 0;
    dxfWrCode(code);
    if (isBinary()) {
        // The count goes out as a single byte ahead of the data, so 255 is the most it can state.
        const auto n = static_cast<unsigned char>(std::min(length, 255));
        put(&n, 1);
        put(bytes, n);
        return;
    }
    static const char kHex[] = "0123456789ABCDEF";
    char stage[512];
    std::size_t staged = 0;
    for (int i = 0; i < length; ++i) {
        if (staged + 2 > sizeof stage) {
            put(stage, staged);
            staged = 0;
        }
        // The byte has to be unsigned, or one above 0x7F would give a negative index into kHex.
        // 0xAF becomes "AF".
        const auto b = static_cast<unsigned char>(bytes[i]);
        stage[staged++] = kHex[b >> 4];
        stage[staged++] = kHex[b & 0xF];
    }
    put(stage, staged);
    putLineEnd();
}
