// The LZ77 coder of the 2007-generation DWG pages.
#include "PvDwgR21Compressor.h"

#include "PvShortCopy.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

constexpr std::size_t kR21Buckets = 0x20000; // 17-bit hash
constexpr std::uint32_t kR21MaxMatch = 65791;
constexpr std::uint32_t kR21MaxOffset = 65535;

// The order of the bytes of a literal run's tail of r (1..31) bytes: for each plain position, the
// stored position it takes, counted from the start of the tail; "a-b" is the ascending range.
const char *const kR21TailOrder[32] = {
        "",
        "0",
        "1 0",
        "2 1 0",
        "0-3",
        "4 0-3",
        "5 1-4 0",
        "6 5 1-4 0",
        "0-7",
        "8 0-7",
        "9 1-8 0",
        "10 9 1-8 0",
        "8-11 0-7",
        "12 8-11 0-7",
        "13 9-12 1-8 0",
        "14 13 9-12 1-8 0",
        "8-15 0-7",
        "9-16 8 0-7",
        "17 9-16 1-8 0",
        "18 17 16 8-15 0-7",
        "16-19 8-15 0-7",
        "20 16-19 8-15 0-7",
        "21 20 16-19 8-15 0-7",
        "22 21 20 16-19 8-15 0-7",
        "16-23 8-15 0-7",
        "17-24 16 8-15 0-7",
        "25 17-24 16 8-15 0-7",
        "26 25 17-24 16 8-15 0-7",
        "24-27 16-23 8-15 0-7",
        "28 24-27 16-23 8-15 0-7",
        "29 28 24-27 16-23 8-15 0-7",
        "30 26-29 18-25 10-17 2-9 1 0",
};

using R21TailTable = std::array<std::array<std::uint8_t, 32>, 32>;

const R21TailTable &r21TailTable()
{
    static const R21TailTable table = [] {
        R21TailTable t{};
        for (int r = 1; r < 32; ++r) {
            const char *p = kR21TailOrder[r];
            int out = 0;
            while (*p) {
                char *end = nullptr;
                const long a = std::strtol(p, &end, 10);
                long b = a;
                p = end;
                if (*p == '-')
                    b = std::strtol(p + 1, &end, 10), p = end;
                for (long v = a; v <= b; ++v)
                    t[r][out++] = static_cast<std::uint8_t>(v);
                while (*p == ' ')
                    ++p;
            }
        }
        return t;
    }();
    return table;
}

// Reads a literal run's length opcode at in[pos]; false when its count bytes pass the input.
bool r21LiteralLength(const std::uint8_t *in, std::uint32_t length, std::uint32_t &pos,
                      std::uint64_t &run)
{
    const std::uint8_t op = in[pos++];
    if (op != 0x0F) {
        run = op + 8u;
        return true;
    }
    if (pos >= length)
        return false;
    const std::uint8_t n = in[pos++];
    if (n != 0xFF) {
        run = n + 23u;
        return true;
    }
    run = 278;
    for (;;) {
        if (length - pos < 2)
            return false;
        const std::uint32_t word = in[pos] | (in[pos + 1] << 8);
        pos += 2;
        run += word;
        if (word != 0xFFFF)
            return true;
    }
}

// Copies the whole 32-byte groups of n bytes with their four 8-byte quarters in reverse order,
// moving dst and src past them; answers the count of bytes left over.
int r21ExchangeQuarters(unsigned char *&dst, const unsigned char *&src, int n)
{
    while (n >= 32) {
        std::memcpy(dst, src + 24, 8);
        std::memcpy(dst + 8, src + 16, 8);
        std::memcpy(dst + 16, src + 8, 8);
        std::memcpy(dst + 24, src, 8);
        dst += 32, src += 32, n -= 32;
    }
    return n;
}

// readLiteralData with the tail table already at hand: the short tails of most runs move in
// the expander's loop without the table's call.
inline void r21ReadLiterals(unsigned char *dst, const unsigned char *src, int n,
                            const R21TailTable &tails)
{
    // The runs of 1 to 7 bytes that follow matches, in their order without the table.
    switch (n) {
    case 7:
        dst[0] = src[6], dst[1] = src[5];
        std::memcpy(dst + 2, src + 1, 4);
        dst[6] = src[0];
        return;
    case 6:
        dst[0] = src[5];
        std::memcpy(dst + 1, src + 1, 4);
        dst[5] = src[0];
        return;
    case 5:
        dst[0] = src[4];
        std::memcpy(dst + 1, src, 4);
        return;
    case 4:
        std::memcpy(dst, src, 4);
        return;
    case 3:
        dst[0] = src[2], dst[1] = src[1], dst[2] = src[0];
        return;
    case 2:
        dst[0] = src[1], dst[1] = src[0];
        return;
    case 1:
        dst[0] = src[0];
        return;
    case 0:
        return;
    default:
        break;
    }
    n = r21ExchangeQuarters(dst, src, n);
    if (n <= 0)
        return;
    const std::uint8_t *order = tails[n].data();
    for (int i = 0; i < n; ++i)
        dst[i] = src[order[i]];
}

// len bytes from src to dst, which lies at least len bytes after it: exactly len bytes written.
inline void r21CopyApart(std::uint8_t *dst, const std::uint8_t *src, std::uint64_t len)
{
    if (len <= 16)
        pvCopyShort(dst, src, static_cast<std::size_t>(len));
    else
        std::memcpy(dst, src, len);
}

// A match's len bytes copied from offset bytes back to dst: apart when they do not overlap, else
// a byte at a time, so that a short offset repeats its bytes.
inline void r21CopyMatch(std::uint8_t *dst, std::uint64_t offset, std::uint64_t len)
{
    const std::uint8_t *src = dst - offset;
    if (offset >= len) {
        r21CopyApart(dst, src, len);
    } else {
        for (std::uint64_t i = 0; i < len; ++i)
            dst[i] = src[i];
    }
}

// Where the input holds this many bytes from an opcode's first operand on, the match's operands,
// its 1 to 7 literals and the opcode after them are all there.
constexpr std::uint32_t kR21FastInput = 16;
// Where the output has this much room, a match of any form but the 0x20..0x2F ones fits with the
// literals after it.
constexpr std::uint64_t kR21FastOutput = 64;

// How r21FastSteps leaves the expander's loop: at an opcode read and not yet taken, or at the
// length opcode of a literal run that follows a match.
enum class R21FastExit { atOpcode, atLiteralRun };

// The expander's instructions while the room above is left on both sides, without the checks
// that room makes needless; anything it does not take (a 0x20..0x2F match passing the output, a
// match reaching before the output's start, a literal run that needs its checks or ends the
// input, too little room) is left to the checked loop from where that instruction begins, so
// that every fault is found and told as that loop tells it. It writes exactly the bytes the
// checked loop writes.
inline R21FastExit r21FastSteps(const std::uint8_t *data, std::uint32_t length,
                                std::uint8_t *output, std::uint32_t outputSize,
                                std::uint32_t &posAt, std::uint64_t &outAt, std::int32_t &opcodeAt,
                                std::int32_t &matchLength, std::int32_t &matchOffset,
                                const R21TailTable &tails)
{
    std::uint32_t pos = posAt;
    std::uint64_t out = outAt;
    std::uint32_t op = static_cast<std::uint32_t>(opcodeAt);
    R21FastExit exit = R21FastExit::atOpcode;
    if (length < kR21FastInput || outputSize < kR21FastOutput)
        return exit;
    // The last positions with the room left, as bounds of the loop.
    const std::uint32_t posLast = length - kR21FastInput;
    const std::uint64_t outLast = outputSize - kR21FastOutput;
    std::uint32_t len = static_cast<std::uint32_t>(matchLength);
    std::uint32_t offset = static_cast<std::uint32_t>(matchOffset);
    while (pos <= posLast && out <= outLast) {
        const std::uint8_t *b = data + pos;
        std::uint32_t lastByte;
        std::uint32_t operands;
        if (op >= 0x30) {
            len = op >> 4;
            offset = (b[0] >> 3) * 16 + (op & 0x0F) + 1;
            lastByte = b[0];
            operands = 1;
        } else if (op >= 0x20) {
            if (op < 0x28) {
                len = (b[2] & 0xF8) + (op & 7);
                offset = b[0] + 256 * b[1];
                lastByte = b[2];
                operands = 3;
            } else {
                len = 256 + 8 * b[2] + (op & 7) + 256 * (b[3] & 0xF8);
                offset = b[0] + 256 * b[1] + 1;
                lastByte = b[3];
                operands = 4;
            }
            // The literals after the match need room too.
            if (len + 7 > outputSize - out)
                break;
        } else if (op >= 0x10) {
            len = (op & 0x0F) + 3;
            offset = (b[1] >> 3) * 256 + b[0] + 1;
            lastByte = b[1];
            operands = 2;
        } else {
            len = (op & 0x0F) + 19 + ((b[1] & 0x80) ? 16 : 0);
            offset = ((b[1] >> 3) & 0x0F) * 256 + b[0] + 1;
            lastByte = b[1];
            operands = 2;
        }
        // An offset of 0 wraps past every length written.
        if (std::uint64_t(offset) - 1 >= out)
            break;
        pos += operands;
        r21CopyMatch(output + out, offset, len);
        out += len;
        const std::uint32_t run = lastByte & 7;
        if (run != 0) {
            r21ReadLiterals(output + out, data + pos, static_cast<int>(run), tails);
            out += run;
            pos += run;
            op = data[pos++];
            continue;
        }
        op = data[pos++];
        if (op >= 0x10) {
            if (op >= 0xF0)
                op &= 0x0F;
            continue;
        }
        // A literal run: taken here when it fits and an opcode follows it.
        std::uint32_t at = pos - 1;
        std::uint64_t count = 0;
        if (!r21LiteralLength(data, length, at, count) || out + count > outputSize
            || count >= length - at) {
            --pos;
            exit = R21FastExit::atLiteralRun;
            break;
        }
        r21ReadLiterals(output + out, data + at, static_cast<int>(count), tails);
        out += count;
        pos = at + static_cast<std::uint32_t>(count);
        op = data[pos++];
    }
    // The checked loop decodes an instruction left to it again, so the last one taken here
    // stands in the fields as it would.
    posAt = pos;
    outAt = out;
    opcodeAt = static_cast<std::int32_t>(op);
    matchLength = static_cast<std::int32_t>(len);
    matchOffset = static_cast<std::int32_t>(offset);
    return exit;
}

} // namespace

void readLiteralData(unsigned char *dst, const unsigned char *src, int n)
{
    r21ReadLiterals(dst, src, n, r21TailTable());
}

void writeLiteralData(unsigned char *dst, const unsigned char *src, int n)
{
    // The group's exchange of its quarters is its own inverse.
    n = r21ExchangeQuarters(dst, src, n);
    if (n <= 0)
        return;
    const std::array<std::uint8_t, 32> &order = r21TailTable()[n];
    for (int i = 0; i < n; ++i)
        dst[order[i]] = src[i];
}

// The match table is made by the first compress: a compressor that only expands needs none.
PvDwgR21Compressor::PvDwgR21Compressor() = default;

PvDwgR21Compressor::~PvDwgR21Compressor() = default;

void PvDwgR21Compressor::compress(const PvBinaryData &input, PvBinaryData &output)
{
    compress(input.data(), static_cast<std::uint32_t>(input.size()), output);
}

void PvDwgR21Compressor::compress(const std::uint8_t *data, std::uint32_t length,
                                  PvBinaryData &output)
{
    output.clear();
    output.reserve(length);
    m_output = &output;
    m_inputStart = data;
    m_cursor = data + length;
    m_inputEnd = data + length;
    m_literalCount = static_cast<std::int32_t>(length);
    if (length >= 3) {
        m_hashTable.assign(kR21Buckets * 4, nullptr);
        const std::uint32_t h0 = data[0] | (data[1] << 8) | ((data[2] & 1u) << 16);
        m_hashTable[h0 * 4] = data;
        m_cursor = data + 1;
        m_literalCount = 1;
        while (m_inputEnd - m_cursor >= 3) {
            if (!findMatch()) {
                ++m_cursor;
                ++m_literalCount;
                continue;
            }
            if (m_literalCount != 0)
                writeLiteralOpcode();
            writeCompressedOpcode();
            m_cursor += m_length;
            m_literalCount = 0;
        }
        m_literalCount += static_cast<std::int32_t>(m_inputEnd - m_cursor);
        m_cursor = m_inputEnd;
    }
    if (m_literalCount != 0)
        writeLiteralOpcode();
    m_output = nullptr;
}

bool PvDwgR21Compressor::findMatch()
{
    const std::uint8_t *c = m_cursor;
    const std::uint32_t h = c[0] | (c[1] << 8) | ((c[2] & 1u) << 16);
    const std::uint8_t **bucket = m_hashTable.data() + h * 4;
    const std::uint32_t room =
            static_cast<std::uint32_t>(std::min<std::ptrdiff_t>(m_inputEnd - c, kR21MaxMatch));
    std::uint32_t best = 0, bestOffset = 0;
    for (int slot = 0; slot < 4; ++slot) {
        const std::uint8_t *s = bucket[slot];
        if (!s) {
            if (best == 0) {
                bucket[slot] = c;
                return false;
            }
            break;
        }
        if (s[0] != c[0] || s[1] != c[1] || s[2] != c[2])
            continue;
        const std::uint32_t d = static_cast<std::uint32_t>(c - s);
        std::uint32_t len = 3;
        // Beyond 8192 bytes only the four- and five-byte forms reach, and they need 4 bytes.
        if (d > 8192) {
            if (room <= 3 || d > kR21MaxOffset || s[3] != c[3])
                continue;
            len = 4;
        }
        while (len < room && s[len] == c[len])
            ++len;
        if (len > best) {
            best = len;
            bestOffset = d;
            if (best > 15)
                break;
        }
    }
    bucket[3] = bucket[2];
    bucket[2] = bucket[1];
    bucket[1] = bucket[0];
    bucket[0] = c;
    m_length = static_cast<std::int32_t>(best);
    m_offset = static_cast<std::int32_t>(bestOffset);
    return best != 0;
}

void PvDwgR21Compressor::writeLiteralOpcode()
{
    PvBinaryData &out = *m_output;
    const std::uint32_t n = static_cast<std::uint32_t>(m_literalCount);
    if (n <= 7) {
        if (out.empty()) {
            out.push_back(0x20);
            out.push_back(0x00);
            out.push_back(0x00);
            out.push_back(static_cast<std::uint8_t>(n));
        } else {
            out.back() |= static_cast<std::uint8_t>(n);
        }
    } else if (n <= 22) {
        out.push_back(static_cast<std::uint8_t>(n - 8));
    } else if (n <= 277) {
        out.push_back(0x0F);
        out.push_back(static_cast<std::uint8_t>(n - 23));
    } else {
        out.push_back(0x0F);
        out.push_back(0xFF);
        std::uint32_t r = n - 278;
        for (; r >= 0xFFFF; r -= 0xFFFF) {
            out.push_back(0xFF);
            out.push_back(0xFF);
        }
        out.push_back(static_cast<std::uint8_t>(r));
        out.push_back(static_cast<std::uint8_t>(r >> 8));
    }
    const std::size_t at = out.size();
    out.resize(at + n);
    writeLiteralData(out.data() + at, m_cursor - n, static_cast<int>(n));
}

void PvDwgR21Compressor::writeCompressedOpcode()
{
    PvBinaryData &out = *m_output;
    const std::uint32_t len = static_cast<std::uint32_t>(m_length);
    const std::uint32_t d = static_cast<std::uint32_t>(m_offset);
    const bool afterLiterals = m_literalCount != 0;
    auto put = [&out](std::uint32_t v) { out.push_back(static_cast<std::uint8_t>(v)); };
    // A two-byte opcode of length 15 right after a match would read as 0xF0..0xFF, which there
    // means the 19..50 form.
    if ((len <= 14 || (len == 15 && afterLiterals)) && d <= 512) {
        put((len << 4) | ((d - 1) & 0x0F));
        put(((d - 1) >> 1) & 0xF8);
    } else if (len <= 18 && d <= 8192) {
        put(0x10 | (len - 3));
        put(d - 1);
        put(((d - 1) >> 5) & 0xF8);
    } else if (len >= 19 && len <= 50 && d <= 4096) {
        put(((len - 3) & 0x0F) | (afterLiterals ? 0x00 : 0xF0));
        put(d - 1);
        put((((d - 1) >> 5) & 0x78) | (((len - 19) & 0x10) ? 0x80 : 0x00));
    } else if (len <= 255) {
        put(0x20 | (len & 7));
        put(d & 0xFF);
        put(d >> 8);
        put(len & 0xF8);
    } else {
        put(0x28 | (len & 7));
        put((d - 1) & 0xFF);
        put((d - 1) >> 8);
        put((len - 256) >> 3);
        put(((len - 256) >> 8) & 0xF8);
    }
}

void PvDwgR21Compressor::decompress(const PvBinaryData &input, PvBinaryData &output,
                                    std::uint32_t expandedSize)
{
    output.resize(expandedSize);
    decompress(input.data(), static_cast<std::uint32_t>(input.size()), output.data(), expandedSize);
}

void PvDwgR21Compressor::decompress(const std::uint8_t *data, std::uint32_t length,
                                    std::uint8_t *output, std::uint32_t outputSize)
{
    m_status = Tavo::eOk;
    m_written = 0;
    if (length == 0)
        return;
    // The instruction's fields in locals while the loop runs (the output's byte stores could
    // otherwise alias the members), left in the members as the loop leaves them.
    std::int32_t opcode = m_opcode;
    std::int32_t matchLength = m_length;
    std::int32_t matchOffset = m_offset;
    const R21TailTable &tails = r21TailTable();
    std::uint32_t pos = 0;
    std::uint64_t out = 0;
    std::uint64_t run = 0;
    if ((data[0] & 0xF0) == 0x20) {
        if (length < 4) {
            m_status = Tavo::eDwgNeedsRecovery;
            return;
        }
        run = data[3] & 7;
        pos = 4;
    } else if (!r21LiteralLength(data, length, pos, run)) {
        m_status = Tavo::eDwgNeedsRecovery;
        return;
    }
    for (;;) {
        if (out + run > outputSize) {
            m_status = Tavo::eBufferTooSmall;
            break;
        }
        if (run > length - pos) {
            m_status = Tavo::eDwgNeedsRecovery;
            break;
        }
        r21ReadLiterals(output + out, data + pos, static_cast<int>(run), tails);
        out += run;
        pos += static_cast<std::uint32_t>(run);
        if (pos >= length)
            break;
        // Directly after a literal run, 0x00..0x0F and 0xF0..0xFF are match opcodes as they
        // stand; after a match, 0x00..0x0F open a literal run and 0xF0..0xFF stand for 0x0..0xF.
        opcode = data[pos++];
        bool damaged = false;
        bool ended = false;
        for (;;) {
            if (r21FastSteps(data, length, output, outputSize, pos, out, opcode, matchLength,
                             matchOffset, tails)
                == R21FastExit::atLiteralRun) {
                run = 0;
                break;
            }
            const std::uint32_t op = static_cast<std::uint32_t>(opcode);
            // The forms by their frequency; with 4 bytes left every form's bytes are there, and
            // nearer the end a form passing the input is damage.
            const std::uint8_t *b = data + pos;
            const bool roomy = length - pos >= 4;
            std::uint32_t lastByte = 0;
            if (op >= 0x30) {
                if (!roomy && length - pos < 1) {
                    damaged = true;
                    break;
                }
                matchLength = static_cast<std::int32_t>(op >> 4);
                matchOffset = static_cast<std::int32_t>((b[0] >> 3) * 16 + (op & 0x0F) + 1);
                lastByte = b[0];
                pos += 1;
            } else if (op >= 0x20) {
                const std::uint32_t need = op < 0x28 ? 3 : 4;
                if (!roomy && length - pos < need) {
                    damaged = true;
                    break;
                }
                if (op < 0x28) {
                    matchLength = static_cast<std::int32_t>((b[2] & 0xF8) + (op & 7));
                    matchOffset = static_cast<std::int32_t>(b[0] + 256 * b[1]);
                    lastByte = b[2];
                } else {
                    matchLength = static_cast<std::int32_t>(256 + 8 * b[2] + (op & 7)
                                                            + 256 * (b[3] & 0xF8));
                    matchOffset = static_cast<std::int32_t>(b[0] + 256 * b[1] + 1);
                    lastByte = b[3];
                }
                pos += need;
            } else {
                if (!roomy && length - pos < 2) {
                    damaged = true;
                    break;
                }
                if (op >= 0x10) {
                    matchLength = static_cast<std::int32_t>((op & 0x0F) + 3);
                    matchOffset = static_cast<std::int32_t>((b[1] >> 3) * 256 + b[0] + 1);
                } else {
                    matchLength =
                            static_cast<std::int32_t>((op & 0x0F) + 19 + ((b[1] & 0x80) ? 16 : 0));
                    matchOffset = static_cast<std::int32_t>(((b[1] >> 3) & 0x0F) * 256 + b[0] + 1);
                }
                lastByte = b[1];
                pos += 2;
            }
            const std::uint64_t len = static_cast<std::uint32_t>(matchLength);
            const std::uint64_t offset = static_cast<std::uint32_t>(matchOffset);
            if (out + len > outputSize) {
                m_status = Tavo::eBufferTooSmall;
                m_written = static_cast<std::uint32_t>(out);
                m_opcode = opcode;
                m_length = matchLength;
                m_offset = matchOffset;
                return;
            }
            // A match reaches back only into what this call has written.
            if (offset == 0 || offset > out) {
                damaged = true;
                break;
            }
            r21CopyMatch(output + out, offset, len);
            out += len;
            run = lastByte & 7;
            if (run != 0) {
                // The 1 to 7 literal bytes after a match move here when they fit, as the run's
                // step would move them; otherwise that step tells why not. The opcode after
                // them is a match's as it stands.
                if (out + run > outputSize || run > length - pos)
                    break;
                r21ReadLiterals(output + out, data + pos, static_cast<int>(run), tails);
                out += run;
                pos += static_cast<std::uint32_t>(run);
                if (pos >= length) {
                    ended = true;
                    break;
                }
                opcode = data[pos++];
                continue;
            }
            if (pos >= length)
                break;
            opcode = data[pos++];
            if (opcode < 0x10) {
                --pos;
                break;
            }
            if (opcode >= 0xF0)
                opcode &= 0x0F;
        }
        if (ended)
            break;
        if (damaged) {
            m_status = Tavo::eDwgNeedsRecovery;
            break;
        }
        if (pos >= length)
            break; // trailing literal bits without bytes are ignored
        if (run == 0 && !r21LiteralLength(data, length, pos, run)) {
            m_status = Tavo::eDwgNeedsRecovery;
            break;
        }
    }
    m_written = static_cast<std::uint32_t>(out);
    m_opcode = opcode;
    m_length = matchLength;
    m_offset = matchOffset;
}
