// The 2004 container's LZ77 coder: the encoder's greedy hash search and the checked decoder.
#include "PvDwgR18Compressor.h"

#include "PvException.h"
#include "TavoErrorStatus.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>

namespace {

constexpr int kR18HashSlots = 0x8000;
constexpr std::uint32_t kR18MaxOffset = 0xBFFF;
constexpr std::uint32_t kR18ShortOffset = 0x400;
constexpr std::uint32_t kR18MiddleOffset = 0x4000;

// The four bytes at p, the first in the low byte.
inline std::uint32_t r18Word(const std::uint8_t *p)
{
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    std::uint32_t w;
    std::memcpy(&w, p, 4);
    return w;
#else
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16)
           | (std::uint32_t(p[3]) << 24);
#endif
}

// The hash of the four bytes at p.
inline std::uint32_t r18Hash(const std::uint8_t *p)
{
    std::uint32_t h = ((((std::uint32_t(p[3]) << 6) ^ p[2]) << 5 ^ p[1]) << 5) ^ p[0];
    return h + (h >> 5);
}

// How many of the eight bytes at a and b are equal before the first that differs (8 when all
// are).
inline std::uint32_t r18CommonBytes(const std::uint8_t *a, const std::uint8_t *b)
{
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    std::uint64_t x;
    std::uint64_t y;
    std::memcpy(&x, a, 8);
    std::memcpy(&y, b, 8);
    const std::uint64_t bits = x ^ y;
    return bits == 0 ? 8 : static_cast<std::uint32_t>(__builtin_ctzll(bits)) / 8;
#else
    std::uint32_t n = 0;
    while (n < 8 && a[n] == b[n])
        ++n;
    return n;
#endif
}

// The coded stream while compress runs, through a cursor into room made for the longest
// stream the input can give (see r18CodedRoom).
struct R18Writer
{
    std::uint8_t *out;

    void put(std::uint8_t b) { *out++ = b; }

    // A count below 256 as one byte, else as 0x00 bytes and a final byte of 1..255.
    void longLength(std::uint32_t count)
    {
        if (count >= 256) {
            for (std::uint32_t k = (count - 1) / 255; k > 0; --k) {
                put(0x00);
                count -= 255;
            }
        }
        put(static_cast<std::uint8_t>(count));
    }

    // opcodeBits | (length - 2) when length <= limit, else opcodeBits and the long count
    // length - limit.
    void lengthOf(std::uint8_t opcodeBits, std::uint32_t length, std::uint32_t limit)
    {
        if (length <= limit) {
            put(static_cast<std::uint8_t>(opcodeBits | (length - 2)));
        } else {
            put(opcodeBits);
            longLength(length - limit);
        }
    }

    // count literal bytes from from, with their length byte when count > 3. Where the caller
    // knows 16 bytes lie readable at from, a short run goes as two words; the bytes stored past
    // the run are written over by what follows.
    [[gnu::always_inline]] void literals(const std::uint8_t *from, std::uint32_t count,
                                         bool sixteenReadable)
    {
        if (count == 0)
            return;
        if (count >= 19) {
            put(0x00);
            longLength(count - 18);
        } else if (count >= 4) {
            put(static_cast<std::uint8_t>(count - 3));
        }
        if (sixteenReadable && count <= 16) {
            std::uint64_t a;
            std::uint64_t b;
            std::memcpy(&a, from, 8);
            std::memcpy(&b, from + 8, 8);
            std::memcpy(out, &a, 8);
            std::memcpy(out + 8, &b, 8);
        } else {
            std::memcpy(out, from, count);
        }
        out += count;
    }

    // One match instruction, its count of literals that follow it (when below 4) left 0: the
    // byte that takes that count, for the caller to set once the count is known.
    [[gnu::always_inline]] std::uint8_t *match(std::uint32_t offset, std::uint32_t length)
    {
        std::uint8_t *literalsByte;
        if (offset <= kR18ShortOffset && length <= 14) {
            const std::uint32_t o = offset - 1;
            literalsByte = out;
            put(static_cast<std::uint8_t>(((length + 1) << 4) | ((o & 3) << 2)));
            put(static_cast<std::uint8_t>(o >> 2));
        } else if (offset <= kR18MiddleOffset) {
            const std::uint32_t o = offset - 1;
            lengthOf(0x20, length, 33);
            literalsByte = out;
            put(static_cast<std::uint8_t>((o << 2) & 0xFC));
            put(static_cast<std::uint8_t>(o >> 6));
        } else {
            const std::uint32_t o = offset - 0x4000;
            lengthOf(static_cast<std::uint8_t>(0x10 | (((o >> 14) & 1) << 3)), length, 9);
            literalsByte = out;
            put(static_cast<std::uint8_t>((o << 2) & 0xFC));
            put(static_cast<std::uint8_t>((o >> 6) & 0xFF));
        }
        return literalsByte;
    }
};

// The encoder's greedy search over one input. A byte's address is origin plus its position
// (modulo 2 to the 64th), so that a slot's position finds its bytes without a pointer of its own.
struct R18Search
{
    std::uint64_t *slots;
    std::uintptr_t origin;
    std::uint64_t here;
    std::uint64_t searchEnd;
    const std::uint8_t *end;

    const std::uint8_t *at(std::uint64_t position) const
    {
        return reinterpret_cast<const std::uint8_t *>(origin + position);
    }

    // The next match from here on, here left at its start and its offset and length set; false
    // where none begins before the search's end. At each position the slot of its hash, and
    // when that one lies more than kR18ShortOffset back and differs in the fourth byte, a second
    // slot; the slot probed last takes the position.
    [[gnu::always_inline]] bool next(std::uint32_t &offsetOut, std::uint32_t &lengthOut)
    {
        // In locals for the loop: the slot stores could otherwise alias the members.
        std::uint64_t *const table = slots;
        const std::uint64_t last = searchEnd;
        for (std::uint64_t p = here; p < last; ++p) {
            const std::uint8_t *const cursor = at(p);
            const std::uint32_t h = r18Hash(cursor);
            std::uint32_t slot = h & 0x7FFF;
            std::uint64_t from = table[slot];
            std::uint64_t offset = p - from;
            if (offset > kR18MaxOffset) {
                table[slot] = p;
                continue;
            }
            const std::uint32_t w = r18Word(cursor);
            std::uint32_t differ = r18Word(at(from)) ^ w;
            if (offset > kR18ShortOffset && (differ >> 24) != 0) {
                slot = (h & 0x7FF) ^ 0x401F;
                from = table[slot];
                offset = p - from;
                table[slot] = p;
                if (offset > kR18MaxOffset)
                    continue;
                differ = r18Word(at(from)) ^ w;
                if (offset > kR18ShortOffset && (differ >> 24) != 0)
                    continue;
            } else {
                table[slot] = p;
            }
            if ((differ & 0xFFFFFF) != 0)
                continue;
            here = p;
            offsetOut = static_cast<std::uint32_t>(offset);
            lengthOut = matchLength(at(from), cursor);
            return true;
        }
        return false;
    }

    // The bytes c and cursor have in common up to the end, the first three known equal. The
    // search stops 19 bytes before the end, so the first eight are there to compare.
    std::uint32_t matchLength(const std::uint8_t *c, const std::uint8_t *cursor) const
    {
        std::uint32_t length = r18CommonBytes(c, cursor);
        if (length != 8)
            return length;
        const auto room = static_cast<std::uint32_t>(end - cursor);
        // Eight bytes a step while they fit before the end; the first that differs ends it.
        for (;;) {
            if (room - length < 8) {
                while (length < room && c[length] == cursor[length])
                    ++length;
                return length;
            }
            const std::uint32_t same = r18CommonBytes(c + length, cursor + length);
            length += same;
            if (same != 8)
                return length;
        }
    }
};

// The room the stream of length input bytes may take, with 16 bytes for the two-word literal
// stores: no match is longer than its bytes, a literal run of 4 or more adds at most a quarter
// of its length, and the end marker is 3 bytes.
inline std::size_t r18CodedRoom(std::uint32_t length)
{
    return std::size_t(length) + length / 4 + 3 + 16;
}

// The length and the low offset bits plus one of each opcode of the short match form.
struct R18ShortForm
{
    std::uint8_t length[256];
    std::uint8_t offsetLow[256];
};

constexpr R18ShortForm makeR18ShortForm()
{
    R18ShortForm t{};
    for (int op = 0x40; op < 0x100; ++op) {
        t.length[op] = static_cast<std::uint8_t>((op >> 4) - 1);
        t.offsetLow[op] = static_cast<std::uint8_t>(((op >> 2) & 3) + 1);
    }
    return t;
}

constexpr R18ShortForm kShortForm = makeR18ShortForm();

// The 16 bytes of a match at least 8 back, a word at a time: each word is final before it is
// read.
inline void r18CopyTwoWordsBack(std::uint8_t *o, const std::uint8_t *from)
{
    std::uint64_t w;
    std::memcpy(&w, from, 8);
    std::memcpy(o, &w, 8);
    std::memcpy(&w, from + 8, 8);
    std::memcpy(o + 8, &w, 8);
}

// The decoder's view of one call: the coded bytes left and the room left in the output.
struct R18Expander
{
    const std::uint8_t *in;
    const std::uint8_t *inEnd;
    std::uint8_t *outStart;
    std::uint8_t *out;
    std::uint8_t *outEnd;

    [[noreturn]] static void damaged()
    {
        throw PvErrorStatus(Tavo::eDwgNeedsRecovery, L"The compressed data is damaged", nullptr, 0);
    }

    std::uint8_t next()
    {
        if (in == inEnd)
            damaged();
        return *in++;
    }

    // 255 for every 0x00 byte, then the first non-zero byte. Each byte read is one of the input,
    // so the sum stays far inside 64 bits.
    std::uint64_t longCount()
    {
        std::uint64_t count = 0;
        std::uint8_t b;
        while ((b = next()) == 0)
            count += 255;
        return count + b;
    }

    // Up to 16 bytes as two 8-byte moves, both read before either is written, where 16 bytes
    // fit before both ends: the bytes past n are written over later, or cleared with the
    // output's unused tail.
    static bool copyShort(std::uint8_t *to, const std::uint8_t *from, std::uint64_t n,
                          std::uint64_t fromRoom, std::uint64_t toRoom)
    {
        if (n > 16 || fromRoom < 16 || toRoom < 16)
            return false;
        std::uint64_t a;
        std::uint64_t b;
        std::memcpy(&a, from, 8);
        std::memcpy(&b, from + 8, 8);
        std::memcpy(to, &a, 8);
        std::memcpy(to + 8, &b, 8);
        return true;
    }

    void copyLiterals(std::uint64_t n)
    {
        if (n > std::uint64_t(inEnd - in) || n > std::uint64_t(outEnd - out))
            damaged();
        if (!copyShort(out, in, n, std::uint64_t(inEnd - in), std::uint64_t(outEnd - out)))
            std::memcpy(out, in, std::size_t(n));
        in += n;
        out += n;
    }

    void copyMatch(std::uint64_t offset, std::uint64_t length)
    {
        if (offset > std::uint64_t(out - outStart) || length > std::uint64_t(outEnd - out))
            damaged();
        const std::uint8_t *from = out - offset;
        const auto toRoom = std::uint64_t(outEnd - out);
        if (length <= offset) {
            // The source lies before out, so it has at least the room out has.
            if (!copyShort(out, from, length, toRoom, toRoom))
                std::memcpy(out, from, std::size_t(length));
            out += length;
        } else if (offset >= 8 && toRoom - length >= 8) {
            // The match overlaps its own output and repeats it; each 8 bytes come from bytes
            // already final, at least 8 back. The up to 7 bytes past the match are written
            // over later or cleared with the unused tail.
            for (std::uint64_t i = 0; i < length; i += 8) {
                std::uint64_t w;
                std::memcpy(&w, from + i, 8);
                std::memcpy(out + i, &w, 8);
            }
            out += length;
        } else {
            for (std::uint64_t i = 0; i < length; ++i)
                *out++ = *from++;
        }
    }

    // One instruction of the checked decoder, with the literals an earlier one left. False at
    // the end marker.
    bool step(std::uint32_t &literals)
    {
        if (literals != 0) {
            copyLiterals(literals);
        } else if (*in < 0x10) {
            const std::uint8_t b = *in++;
            copyLiterals(((b & 0x0F) != 0 ? b & 0x0F : 15 + longCount()) + 3);
        }
        const std::uint8_t op = next();
        std::uint64_t length;
        std::uint64_t offset;
        if (op >= 0x40) {
            length = (op >> 4) - 1;
            offset = ((std::uint32_t(next()) << 2) | ((op >> 2) & 3)) + 1;
            literals = op & 3;
        } else if (op >= 0x20) {
            length = (op & 0x1F) != 0 ? op & 0x1F : 31 + longCount();
            length += 2;
            const std::uint8_t first = next();
            const std::uint8_t second = next();
            offset = ((std::uint32_t(second) << 6) | (first >> 2)) + 1;
            literals = first & 3;
        } else if (op == 0x11) {
            // The end marker; the writer's two bytes after it carry nothing.
            return false;
        } else if (op >= 0x10) {
            length = (op & 7) != 0 ? op & 7 : 7 + longCount();
            length += 2;
            const std::uint8_t first = next();
            const std::uint8_t second = next();
            offset = ((first >> 2) | (std::uint32_t(op & 8) << 11) | (std::uint32_t(second) << 6))
                     + 0x4000;
            literals = first & 3;
        } else {
            // A literal-length byte where only an instruction may stand.
            damaged();
        }
        copyMatch(offset, length);
        if (in == inEnd && literals != 0)
            damaged();
        return true;
    }

    // The common instructions while at least kFastRoom bytes are left on both sides: short
    // literal runs and matches of the 0x20 and 0x40 forms, in whole words without the checks
    // the room makes needless. Anything else, and any match reaching before the output's start,
    // is left to step() from where that instruction began, so that every fault is found and told
    // as the checked decoder tells it. The bytes written past the output position are written
    // over later or cleared with the unused tail.
    static constexpr std::ptrdiff_t kFastRoom = 64;

    // The fast loop up to the output position oLast; false where it leaves an instruction to
    // step(). Near, some match may reach before the output's start; from kFarOffset bytes on
    // none of its forms can.
    static constexpr std::ptrdiff_t kFarOffset = 0x4000;

    template <bool Near>
    static bool fastSteps(const std::uint8_t *&i, std::uint8_t *&o, std::uint32_t &literals,
                          const std::uint8_t *iLast, const std::uint8_t *oLast,
                          const std::uint8_t *oStart)
    {
        while (i <= iLast && o <= oLast) {
            const std::uint8_t *const i0 = i;
            std::uint8_t *const o0 = o;
            const std::uint32_t literals0 = literals;
            if (literals != 0) {
                std::uint64_t w;
                std::memcpy(&w, i, 8);
                std::memcpy(o, &w, 8);
                i += literals;
                o += literals;
            } else if (*i < 0x10) {
                const std::uint32_t b = *i & 0x0F;
                if (b == 0)
                    return false; // a long run
                unsigned char run[32];
                std::memcpy(run, i + 1, 32);
                std::memcpy(o, run, 32);
                i += b + 4;
                o += b + 3;
            }
            const std::uint8_t op = *i++;
            if (op >= 0x40) {
                // 3 to 14 bytes: two words when they lie at least 8 back.
                const std::uint32_t length = kShortForm.length[op];
                const std::uint64_t offset = (std::uint32_t(*i) << 2) + kShortForm.offsetLow[op];
                if (Near && offset > std::uint64_t(o - oStart)) {
                    i = i0;
                    o = o0;
                    literals = literals0;
                    return false;
                }
                ++i;
                literals = op & 3u;
                const std::uint8_t *from = o - offset;
                if (offset >= 8) {
                    r18CopyTwoWordsBack(o, from);
                } else {
                    for (std::uint32_t k = 0; k < length; ++k)
                        o[k] = from[k];
                }
                o += length;
                continue;
            }
            if (op < 0x20 || (op & 0x1F) == 0) {
                i = i0;
                o = o0;
                literals = literals0;
                return false;
            }
            const std::uint64_t length = (op & 0x1F) + 2u;
            const std::uint8_t first = i[0];
            const std::uint8_t second = i[1];
            const std::uint64_t offset = ((std::uint32_t(second) << 6) | (first >> 2)) + 1u;
            if (Near && offset > std::uint64_t(o - oStart)) {
                i = i0;
                o = o0;
                literals = literals0;
                return false;
            }
            i += 2;
            literals = first & 3u;
            const std::uint8_t *from = o - offset;
            if (offset >= 8) {
                // Each word comes from bytes at least 8 back, final before it is read.
                r18CopyTwoWordsBack(o, from);
                std::uint64_t w;
                for (std::uint64_t k = 16; k < length; k += 8) {
                    std::memcpy(&w, from + k, 8);
                    std::memcpy(o + k, &w, 8);
                }
            } else {
                for (std::uint64_t k = 0; k < length; ++k)
                    o[k] = from[k];
            }
            o += length;
        }
        return true;
    }

    void runFast(std::uint32_t &literalsLeft)
    {
        // Held in locals: the byte stores below could otherwise alias the members.
        const std::uint8_t *i = in;
        std::uint8_t *o = out;
        std::uint32_t literals = literalsLeft;
        std::uint8_t *const oStart = outStart;
        if (inEnd - i >= kFastRoom && outEnd - o >= kFastRoom) {
            // The last positions with the room left, as bounds of the loop.
            const std::uint8_t *const iLast = inEnd - kFastRoom;
            const std::uint8_t *const oLast = outEnd - kFastRoom;
            const std::uint8_t *oNear = oLast;
            if (outEnd - oStart > kFarOffset)
                oNear = std::min<const std::uint8_t *>(oLast, oStart + kFarOffset - 1);
            if (fastSteps<true>(i, o, literals, iLast, oNear, oStart) && o > oNear)
                fastSteps<false>(i, o, literals, iLast, oLast, oStart);
        }
        in = i;
        out = o;
        literalsLeft = literals;
    }

    void run()
    {
        std::uint32_t literals = 0;
        while (in < inEnd) {
            runFast(literals);
            if (in >= inEnd || !step(literals))
                return;
        }
    }
};

} // namespace

// The table is made by the first coding: a coder that only expands (every loader's) has no use
// for its quarter mebibyte.
PvDwgR18Compressor::PvDwgR18Compressor() = default;

PvDwgR18Compressor::~PvDwgR18Compressor() = default;

void PvDwgR18Compressor::compress(const PvBinaryData &input, PvBinaryData &output)
{
    if (input.size() > std::numeric_limits<std::uint32_t>::max())
        throw PvErrorStatus(Tavo::eInvalidInput);
    compress(input.data(), static_cast<std::uint32_t>(input.size()), output);
}

void PvDwgR18Compressor::compress(const std::uint8_t *data, std::uint32_t length,
                                  PvBinaryData &output)
{
    // A stream cannot open with a run of 1 to 3 literals, so such an input has no coding.
    if (length > 0 && length < 4)
        throw PvErrorStatus(Tavo::eInvalidInput, L"No coding for 1 to 3 bytes", nullptr, 0);
    if (length > 0 && data == nullptr)
        throw PvErrorStatus(Tavo::eInvalidInput);

    // The stream is made in the coder's own room, cleared only when it grows, and copied out.
    const std::size_t codedRoom = r18CodedRoom(length);
    if (m_coded.size() < codedRoom)
        m_coded.resize(codedRoom);
    R18Writer writer{m_coded.data()};
    if (m_hash.length() != kR18HashSlots) {
        m_hash.setLogicalLength(kR18HashSlots);
        std::fill_n(&m_hash[0], kR18HashSlots, std::uint64_t(0));
    }
    std::uint64_t *const slots = &m_hash[0];
    // This call's positions count on from past the last call's by more than the farthest
    // offset, so every slot an earlier call filled is out of reach, as an empty one is.
    const std::uint64_t base = m_positionBase;
    m_positionBase = base + length + kR18MaxOffset + 1;

    const std::uint8_t *const end = data + length;
    const std::uint8_t *literalStart = data;
    // The byte of the last match that takes the count of a short run after it; before the first
    // match (whose run is never short), a byte of no use.
    std::uint8_t noMatch = 0;
    std::uint8_t *literalsByte = &noMatch;
    if (length >= 24) {
        R18Search search{slots, std::uintptr_t(data) - base, base + 4, base + length - 19, end};
        std::uint32_t offset = 0;
        std::uint32_t matchLength = 0;
        while (search.next(offset, matchLength)) {
            const std::uint8_t *const cursor = search.at(search.here);
            const auto literals = static_cast<std::uint32_t>(cursor - literalStart);
            if (literals < 4)
                *literalsByte |= static_cast<std::uint8_t>(literals);
            // The run ends at the cursor, more than 19 bytes before the end.
            writer.literals(literalStart, literals, true);
            literalsByte = writer.match(offset, matchLength);
            search.here += matchLength;
            literalStart = cursor + matchLength;
        }
    }
    const auto literals = static_cast<std::uint32_t>(end - literalStart);
    if (literals < 4)
        *literalsByte |= static_cast<std::uint8_t>(literals);
    writer.literals(literalStart, literals, false);
    writer.put(0x11);
    writer.put(0x00);
    writer.put(0x00);

    output.assign(m_coded.data(), writer.out);
}

void PvDwgR18Compressor::decompress(const PvBinaryData &input, PvBinaryData &output,
                                    std::uint32_t expandedSize)
{
    output.resize(expandedSize);
    if (input.size() > std::numeric_limits<std::uint32_t>::max()) {
        std::memset(output.data(), 0, output.size());
        m_expanded = 0;
        throw PvErrorStatus(Tavo::eDwgNeedsRecovery);
    }
    decompress(input.data(), static_cast<std::uint32_t>(input.size()), output.data(), expandedSize);
}

void PvDwgR18Compressor::decompress(const std::uint8_t *data, std::uint32_t length,
                                    std::uint8_t *output, std::uint32_t outputSize)
{
    m_expanded = 0;
    if (output == nullptr)
        outputSize = 0;
    if (data == nullptr)
        length = 0;
    m_inputStart = m_cursor = data;
    m_inputEnd = data + length;
    R18Expander expander{data, data + length, output, output, output + outputSize};
    try {
        expander.run();
    } catch (...) {
        m_expanded = static_cast<std::uint32_t>(expander.out - output);
        if (expander.out != expander.outEnd)
            std::memset(expander.out, 0, std::size_t(expander.outEnd - expander.out));
        m_outputCursor = nullptr;
        m_inputStart = m_cursor = m_inputEnd = nullptr;
        throw;
    }
    m_expanded = static_cast<std::uint32_t>(expander.out - output);
    if (expander.out != expander.outEnd)
        std::memset(expander.out, 0, std::size_t(expander.outEnd - expander.out));
    m_outputCursor = nullptr;
    m_inputStart = m_cursor = m_inputEnd = nullptr;
}
