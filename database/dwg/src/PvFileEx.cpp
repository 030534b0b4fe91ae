// Text files over the file layer.
#include "PvFileEx.h"

#include "PvCrtShims.h"
#include "PvDbNameCopy.h"
#include "PvEscapeText.h"

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <limits>
#include <string>
#include <unistd.h>

#include "IPvFileFactory.h"

#ifndef WC_NO_BEST_FIT_CHARS
// Supplies the Windows flag value when no included header has defined it, so wcharToAnsiOrUtf8
// builds either way.
#define WC_NO_BEST_FIT_CHARS 0x00000400
#endif

namespace {

constexpr unsigned char kCR = 0x0D;
constexpr unsigned char kLF = 0x0A;
// The text readers stop at this byte and step back over it, so a repeated read stops at the same
// place. The raw calls readItems and readBytes pass it through as data.
constexpr unsigned char kEndOfFileMark = 0x1A;

} // namespace

// ---- HqCharFormatter -------------------------------------------------------------------------

bool HqCharFormatter::parseCIF(const char *text, wchar_t &character)
{
    // The length is bounded by strnlen, so a text shorter than a full escape is never read past
    // its terminator. A negative unit means no valid escape, and character is then left untouched.
    if (!text)
        return false;
    const long unit = PvEscapeText::parseUEscape(text, strnlen(text, PvEscapeText::kUEscapeLength));
    if (unit < 0)
        return false;
    character = static_cast<wchar_t>(unit);
    return true;
}

bool HqCharFormatter::parseMIF(const char *text, wchar_t &character)
{
    // Indexed by the escape's digit less one: digit 1 selects 932 and digit 5 selects 936, so the
    // order of the entries must not change.
    static const UINT kCodePages[] = {932, 950, 949, 1361, 936};
    if (!text)
        return false;
    unsigned short code = 0;
    int digit = 0;
    if (!PvEscapeText::parseMifEscape(text, strnlen(text, PvEscapeText::kMifEscapeLength), code,
                                      digit)
        || digit < 1)
        return false;
    // The code is split high byte first, the order in which a double-byte character is stored. A
    // zero high byte means a single-byte character: code 0x0041 gives {0x00, 0x41}, and only the
    // second byte is converted.
    char bytes[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
    const bool single = bytes[0] == 0;
    wchar_t wide[2] = {};
    const int count = MultiByteToWideChar(kCodePages[digit - 1], MB_ERR_INVALID_CHARS,
                                          single ? bytes + 1 : bytes, single ? 1 : 2, wide, 2);
    // Anything but exactly one resulting character is refused. With MB_ERR_INVALID_CHARS a byte
    // pair that the code page doesn't hold fails here instead of turning into a substitute.
    if (count != 1)
        return false;
    character = wide[0];
    return true;
}

// Returns the number of bytes stored, or 0 on failure. Callers must use that count, because the
// output is not terminated except after an escape. ASCII takes the short path at the end, and
// other characters go to UTF-8 or to the ANSI code page.
int HqCharFormatter::wcharToAnsiOrUtf8(wchar_t character, char *output, int size, bool ansi,
                                       bool escape, bool lineEnd)
{
    if (!output || size < 2)
        return 0;
    if (static_cast<std::uint32_t>(character) > 127) {
        if (!ansi) {
            // The conversion gets at most 4 bytes of room, the longest UTF-8 form of one
            // character, and less when the buffer is smaller.
            const int n = WideCharToMultiByte(CP_UTF8, 0, &character, 1, output,
                                              size < 4 ? size : 4, nullptr, nullptr);
            return n > 0 ? n : 0;
        }
        BOOL usedDefault = FALSE;
        // With escapes on, best-fit matching is turned off, so a character the code page lacks
        // sets usedDefault rather than quietly becoming a lookalike. That flag is what leads to
        // the escape form below.
        const int n = WideCharToMultiByte(CP_ACP, escape ? WC_NO_BEST_FIT_CHARS : 0, &character, 1,
                                          output, 2, "?", &usedDefault);
        if (n > 0 && !usedDefault)
            return n;
        // The escape is 7 characters plus the terminator that snprintf adds, hence the demand for
        // 8 bytes. For example, 0x4E2D becomes \U+4E2D and 7 is returned, leaving the terminator
        // out of the count.
        if (escape && static_cast<std::uint32_t>(character) <= 0xFFFF && size >= 8) {
            std::snprintf(output, static_cast<std::size_t>(size), "\\U+%04X",
                          static_cast<unsigned>(character));
            return 7;
        }
        // With no escape written, the converter's own result is kept, even if it is the default
        // character.
        if (n > 0)
            return n;
        // Not held by the code page and no escape form: the default character.
        output[0] = '?';
        return 1;
    }
    // Expands a line feed to CR LF, the reverse of what procExpandLF does on reading. This is why
    // at least 2 bytes of output are required at the top.
    if (character == L'\n' && lineEnd) {
        output[0] = '\r';
        output[1] = '\n';
        return 2;
    }
    output[0] = static_cast<char>(character);
    return 1;
}

// ---- PvFileEx --------------------------------------------------------------------------------

PvFileEx::PvFileEx() = default;

PvFileEx::~PvFileEx()
{
    close();
}

// Keeps its own copy of the name for destory and the access mode for close. The created file
// object belongs to this object from then on, and close deletes it.
bool PvFileEx::initByName(const wchar_t *name, int createMode, std::uint32_t accessMode,
                          std::uint32_t shareMode, int usageHint)
{
    delete[] m_pFileName;
    m_pFileName = pvDbNameCopy(name);
    m_accessMode = accessMode;
    m_shareMode = shareMode;
    m_opened = false;
    IPvFileFactory *factory = pvFileFactory();
    if (!factory)
        return false;
    IPvFile *file = nullptr;
    if (factory->create(file, name, createMode, accessMode, shareMode, usageHint) != 0 || !file)
        return false;
    m_pFile = file;
    return true;
}

std::uint32_t PvFileEx::readItems(void *buffer, std::uint32_t itemSize, std::uint32_t count)
{
    // Multiplied in 64 bits so that an oversized request is seen. 0x10000 items of 0x10000 bytes
    // make 0x100000000, which would wrap to 0 in 32 bits; here it is refused. The result counts
    // bytes, not items.
    const std::uint64_t total = static_cast<std::uint64_t>(itemSize) * count;
    if (!m_pFile || total > 0xFFFFFFFFu)
        return 0;
    return m_pFile->read(buffer, static_cast<std::uint32_t>(total));
}

std::uint32_t PvFileEx::writeItems(const void *buffer, std::uint32_t itemSize, std::uint32_t count)
{
    // The same 64-bit size check as in readItems, again with a result in bytes.
    const std::uint64_t total = static_cast<std::uint64_t>(itemSize) * count;
    if (!m_pFile || total > 0xFFFFFFFFu)
        return 0;
    return m_pFile->write(buffer, static_cast<std::uint32_t>(total));
}

std::uint32_t PvFileEx::readBytes(void *buffer, std::uint32_t count)
{
    return m_pFile ? m_pFile->read(buffer, count) : 0;
}

bool PvFileEx::readByte(unsigned char &byte)
{
    return m_pFile && m_pFile->read(&byte, 1) == 1;
}

bool PvFileEx::seek(std::int64_t offset, int origin)
{
    // The smallest 64-bit value has no positive counterpart, so negating it below would overflow.
    if (!m_pFile || offset == std::numeric_limits<std::int64_t>::min())
        return false;
    std::int64_t position = 0;
    // The file layer takes a distance and a direction apart from each other, so a signed offset is
    // split here. An offset of -10 from the current position becomes distance 10 with direction
    // -1. From the end, the direction is -1 whatever the sign, and -10 lands 10 bytes before the
    // end.
    if (origin == 2)
        position = m_pFile->seek(-offset, -1, 2);
    else if (offset < 0)
        position = m_pFile->seek(-offset, -1, origin);
    else
        position = m_pFile->seek(offset, 1, origin);
    return position >= 0;
}

std::int64_t PvFileEx::tell()
{
    return m_pFile ? m_pFile->tell() : 0;
}

void PvFileEx::rewind()
{
    if (m_pFile)
        m_pFile->rewind();
}

void PvFileEx::close()
{
    // Both pointers are cleared after release, so closing twice does no harm and the destructor
    // may follow an explicit close.
    if (m_pFile) {
        m_pFile->close(m_accessMode != 1);
        delete m_pFile;
        m_pFile = nullptr;
    }
    delete[] m_pFileName;
    m_pFileName = nullptr;
}

void PvFileEx::destory()
{
    // The name must be copied before close, which frees m_pFileName. The file is unlinked only
    // after its handle has been closed.
    const std::string name = m_pFileName ? pvWideToUtf8(m_pFileName) : std::string();
    close();
    if (!name.empty())
        (void)::unlink(name.c_str());
}

// Undoes a read-ahead of count bytes. A count of 0 is ignored, so callers can pass the result of a
// read that returned nothing.
void PvFileEx::stepBack(std::int64_t count)
{
    if (m_pFile && count > 0)
        (void)m_pFile->seek(count, -1, 1);
}

// Expects to be called at the start of the file. On a match the encoding is set and the position
// stays just past the mark. Otherwise the encoding keeps its value and the file goes back to its
// first byte, so that text without a mark loses nothing.
bool PvFileEx::readByteOrderMark()
{
    if (!m_pFile)
        return false;
    unsigned char mark[4] = {};
    const std::uint32_t got = m_pFile->read(mark, 2);
    if (got == 2) {
        if (mark[0] == 0xFF && mark[1] == 0xFE) {
            m_encoding = kUtf16LE;
            return true;
        }
        if (mark[0] == 0xFE && mark[1] == 0xFF) {
            m_encoding = kUtf16BE;
            return true;
        }
        // The third byte is read only once the first two match, since the two-byte UTF-16 marks
        // must not consume any text after them.
        if (mark[0] == 0xEF && mark[1] == 0xBB && m_pFile->read(mark + 2, 1) == 1
            && mark[2] == 0xBF) {
            m_encoding = kUtf8;
            return true;
        }
        if (mark[0] == 0 && mark[1] == 0 && m_pFile->read(mark + 2, 2) == 2 && mark[2] == 0xFE
            && mark[3] == 0xFF) {
            m_encoding = kUcs4BE;
            return true;
        }
    }
    (void)m_pFile->seek(0, 1, 0);
    return false;
}

// Turns CR LF into a single line feed when line-end handling is on, and returns true if it did so.
// A CR with no LF after it also becomes a line feed, and what was read ahead is given back. Any
// other byte is passed on as it is.
bool PvFileEx::procExpandLF(wchar_t &character, unsigned char byte, int unitSize)
{
    if (byte != kCR || !m_lineEnd) {
        character = byte;
        return false;
    }
    character = L'\n';
    unsigned char next[2] = {};
    // The look-ahead is one whole unit, so in UTF-16 the LF must match as two bytes: 00 0A for
    // big-endian, 0A 00 otherwise.
    const std::uint32_t size = unitSize == 2 ? 2 : 1;
    const std::uint32_t got = m_pFile ? m_pFile->read(next, size) : 0;
    bool isLF = false;
    if (got == size) {
        if (size == 1)
            isLF = next[0] == kLF;
        else
            isLF = m_encoding == kUtf16BE ? (next[0] == 0 && next[1] == kLF)
                                          : (next[0] == kLF && next[1] == 0);
    }
    if (!isLF)
        stepBack(got);
    return true;
}

bool PvFileEx::procANSICharacter(wchar_t &character, unsigned char byte)
{
    if (byte == kCR && m_lineEnd) {
        (void)procExpandLF(character, byte, 1);
        return true;
    }
    // A backslash may start an escape of 7 characters, so 6 more are read. If they don't form one,
    // all are given back and the backslash stands for itself. The zero-filled eighth element keeps
    // the text terminated.
    if (byte == '\\' && m_escape && m_pFile) {
        char text[8] = {'\\'};
        const std::uint32_t got = m_pFile->read(text + 1, 6);
        wchar_t decoded = 0;
        if (got == 6 && HqCharFormatter::parseCIF(text, decoded)) {
            character = decoded;
            return true;
        }
        stepBack(got);
    }
    character = byte;
    return true;
}

bool PvFileEx::procMBCSCharacter(wchar_t &character, unsigned char byte)
{
    char bytes[2] = {static_cast<char>(byte), 0};
    int count = 1;
    // A lead byte needs its trail byte before conversion, because the pair stands for one
    // character. For instance, two bytes are then converted in one call and must yield a single
    // character, or a question mark is stored.
    if (IsDBCSLeadByte(byte)) {
        unsigned char trail = 0;
        if (!readByte(trail)) {
            character = byte;
            return false;
        }
        bytes[1] = static_cast<char>(trail);
        count = 2;
    }
    wchar_t converted[4] = {};
    if (MultiByteToWideChar(CP_ACP, 0, bytes, count, converted, 4) == 1)
        character = converted[0];
    else
        character = L'?';
    return true;
}

bool PvFileEx::readASCIICharacter(wchar_t &character)
{
    unsigned char byte = 0;
    if (!readByte(byte))
        return false;
    if (byte == kEndOfFileMark) {
        stepBack(1);
        return false;
    }
    // Bytes below 0x80 can be line ends or escapes; higher ones go to the code page conversion.
    if (byte < 0x80)
        return procANSICharacter(character, byte);
    return procMBCSCharacter(character, byte);
}

bool PvFileEx::readUTF8Character(wchar_t &character)
{
    unsigned char byte = 0;
    if (!readByte(byte))
        return false;
    if (byte == kEndOfFileMark) {
        stepBack(1);
        return false;
    }
    // Only line ends are handled here. Backslash escapes are not decoded in UTF-8, matching the
    // writer, which stores such characters directly.
    if (byte < 0x80) {
        (void)procExpandLF(character, byte, 1);
        return true;
    }
    // A continuation byte can't begin a character. It is put back, so the position stays on it.
    if ((byte & 0xC0) == 0x80) {
        stepBack(1);
        return false;
    }
    // The leading one bits of the first byte give the sequence length. 0xE4 is 1110 0100, so it
    // matches the 0xE0 test and two more bytes are read.
    std::uint32_t length = 0;
    if ((byte & 0xE0) == 0xC0)
        length = 2;
    else if ((byte & 0xF0) == 0xE0)
        length = 3;
    else if ((byte & 0xF8) == 0xF0)
        length = 4;
    else if ((byte & 0xFC) == 0xF8)
        length = 5;
    else if ((byte & 0xFE) == 0xFC)
        length = 6;
    else
        return false;
    char sequence[8] = {static_cast<char>(byte)};
    if (!m_pFile || m_pFile->read(sequence + 1, length - 1) != length - 1)
        return false;
    wchar_t converted[4] = {};
    // A sequence must convert to exactly one wchar_t; any other result counts as a failed read.
    if (MultiByteToWideChar(CP_UTF8, 0, sequence, static_cast<int>(length), converted, 4) != 1)
        return false;
    character = converted[0];
    return true;
}

bool PvFileEx::readUTF16Character(wchar_t &character)
{
    unsigned char unit[2] = {};
    const std::uint32_t got = m_pFile ? m_pFile->read(unit, 2) : 0;
    // An odd last byte is not a full unit and is put back, so the position stays aligned to what
    // was consumed.
    if (got == 1)
        stepBack(1);
    if (got != 2)
        return false;
    // Bytes 4E 2D give 0x4E2D in big-endian order and 0x2D4E in little-endian order.
    const unsigned value =
            m_encoding == kUtf16BE ? (unit[0] << 8 | unit[1]) : (unit[1] << 8 | unit[0]);
    if (value == kEndOfFileMark) {
        stepBack(2);
        return false;
    }
    if (value == kCR && m_lineEnd) {
        (void)procExpandLF(character, kCR, 2);
        return true;
    }
    character = static_cast<wchar_t>(value);
    return true;
}

// Reads one unit with the byte order chosen by swap rather than by m_encoding, and without
// line-end or end-mark handling.
bool PvFileEx::readUTF16CharacterInFmt(wchar_t &character, wchar_t stopCharacter, bool swap)
{
    unsigned char unit[2] = {};
    const std::uint32_t got = m_pFile ? m_pFile->read(unit, 2) : 0;
    if (got == 1)
        stepBack(1);
    if (got != 2)
        return false;
    const unsigned raw = unit[1] << 8 | unit[0];
    // The stop character is compared with the raw little-endian value, before any swap, so a
    // caller that swaps must pass it in that form. It stays unread, and 0 turns the test off.
    if (stopCharacter != 0 && raw == static_cast<unsigned>(stopCharacter)) {
        stepBack(2);
        return false;
    }
    character = static_cast<wchar_t>(swap ? ((raw & 0xFF) << 8 | raw >> 8) : raw);
    return true;
}

// ---- PvFileWrapper ---------------------------------------------------------------------------

bool PvFileWrapper::readCharacter(wchar_t &character)
{
    // Cleared first, so a failure that stores nothing leaves the caller with 0 instead of an old
    // value.
    character = 0;
    if (!m_pFile || !m_pFile->file())
        return false;
    switch (m_pFile->encoding()) {
    case PvFileEx::kUtf16LE:
    case PvFileEx::kUtf16BE:
        return m_pFile->readUTF16Character(character);
    case PvFileEx::kUtf8:
        return m_pFile->readUTF8Character(character);
    case PvFileEx::kAnsi:
        return m_pFile->readASCIICharacter(character);
    // Other encodings, kUcs4BE among them, can't be read by character.
    default:
        return false;
    }
}

bool PvFileWrapper::getCharacter(wchar_t &character)
{
    if (!m_pFile)
        return false;
    // Looks at the next character without consuming it. The position is restored even after a
    // failed read, and it is taken from tell because one character can cover several bytes, as CR
    // LF or an escape does.
    const std::int64_t position = m_pFile->tell();
    const bool read = readCharacter(character);
    (void)m_pFile->seek(position, 0);
    return read;
}

bool PvFileWrapper::writeCharacter(wchar_t character)
{
    if (!m_pFile || !m_pFile->file())
        return false;
    const int encoding = m_pFile->encoding();
    if (encoding == PvFileEx::kUtf16LE || encoding == PvFileEx::kUtf16BE) {
        // Four bytes hold the longest case, a CR unit followed by an LF unit. In little-endian
        // order that is 0D 00 0A 00.
        unsigned char bytes[4];
        int count = 0;
        auto put = [&](unsigned value) {
            if (encoding == PvFileEx::kUtf16BE) {
                bytes[count++] = static_cast<unsigned char>(value >> 8);
                bytes[count++] = static_cast<unsigned char>(value);
            } else {
                bytes[count++] = static_cast<unsigned char>(value);
                bytes[count++] = static_cast<unsigned char>(value >> 8);
            }
        };
        if (character == L'\n' && m_pFile->lineEndFlag())
            put(kCR);
        put(static_cast<unsigned>(character) & 0xFFFF);
        // A short write counts as failure.
        return m_pFile->writeItems(bytes, 1, static_cast<std::uint32_t>(count))
               == static_cast<std::uint32_t>(count);
    }
    if (encoding != PvFileEx::kAnsi && encoding != PvFileEx::kUtf8)
        return false;
    char bytes[16];
    const int count =
            HqCharFormatter::wcharToAnsiOrUtf8(character, bytes, sizeof(bytes), encoding == 1,
                                               m_pFile->escapeFlag(), m_pFile->lineEndFlag());
    if (count <= 0)
        return false;
    return m_pFile->writeItems(bytes, 1, static_cast<std::uint32_t>(count))
           == static_cast<std::uint32_t>(count);
}

bool PvFileWrapper::readString(wchar_t *buffer, int count, int &read)
{
    read = 0;
    if (!buffer || count <= 0)
        return false;
    for (int i = 0; i < count; ++i) {
        wchar_t character = 0;
        // Input that ends early is terminated where it stopped: with count 5 and 3 characters
        // left, buffer[3] is 0, read is 3 and the result is false. A completely filled buffer gets
        // no terminator, so the caller must go by read.
        if (!readCharacter(character)) {
            buffer[i] = 0;
            read = i;
            return false;
        }
        buffer[i] = character;
    }
    read = count;
    return true;
}

// Returns the number of characters asked for, while written tells how many went out; the two
// differ when a write fails. A negative count means the text up to its terminator.
int PvFileWrapper::writeString(const wchar_t *text, int count, int &written)
{
    written = 0;
    if (!text || count == 0)
        return 0;
    if (count < 0)
        count = static_cast<int>(std::wcslen(text));
    while (written < count && writeCharacter(text[written]))
        ++written;
    return count;
}

// Reads up to and including a line feed, and always terminates a buffer of valid size. A longer
// line continues in the next call: with size 4, "abcdef" and a line feed come back as "abc", "def"
// and then the line feed alone.
bool PvFileWrapper::readLine(wchar_t *buffer, int size)
{
    if (!buffer || size <= 0)
        return false;
    if (size == 1) {
        buffer[0] = 0;
        return false;
    }
    int length = 0;
    while (length < size - 1) {
        wchar_t character = 0;
        if (!readCharacter(character)) {
            // Input that ends after some characters still makes a line; only an end before the
            // first one returns false.
            if (length == 0) {
                buffer[0] = 0;
                return false;
            }
            break;
        }
        if (character == static_cast<wchar_t>(-1))
            break;
        buffer[length++] = character;
        if (character == L'\n')
            break;
    }
    buffer[length] = 0;
    return true;
}

bool PvFileWrapper::writeLine(const wchar_t *text)
{
    if (!text)
        return false;
    // Writes up to the terminator and adds no line end of its own.
    for (const wchar_t *at = text; *at; ++at) {
        if (!writeCharacter(*at))
            break;
    }
    return *text != 0;
}

std::uint32_t PvFileWrapper::readItems(void *buffer, std::uint32_t itemSize, std::uint32_t count)
{
    return m_pFile ? m_pFile->readItems(buffer, itemSize, count) : 0;
}

std::uint32_t PvFileWrapper::writeItems(const void *buffer, std::uint32_t itemSize,
                                        std::uint32_t count)
{
    return m_pFile ? m_pFile->writeItems(buffer, itemSize, count) : 0;
}

std::int64_t PvFileWrapper::tell()
{
    return m_pFile ? m_pFile->tell() : 0;
}

bool PvFileWrapper::seek(std::int64_t offset, int origin)
{
    return m_pFile && m_pFile->seek(offset, origin);
}

void PvFileWrapper::rewind()
{
    if (m_pFile)
        m_pFile->rewind();
}

void PvFileWrapper::close()
{
    if (m_pFile)
        m_pFile->close();
}

void PvFileWrapper::destory()
{
    if (m_pFile)
        m_pFile->destory();
}

// The caller owns the returned object, and deleting it closes the file. On failure the object is
// deleted here, which also frees the name copied by initByName, and null is returned.
PvFileEx *ktdbFileHandleByName(const wchar_t *name, int createMode, std::uint32_t accessMode,
                               std::uint32_t shareMode, int usageHint)
{
    PvFileEx *file = new PvFileEx;
    if (!file->initByName(name, createMode, accessMode, shareMode, usageHint)) {
        delete file;
        return nullptr;
    }
    return file;
}
