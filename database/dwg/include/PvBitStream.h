#pragma once

// The bit-packed stream of DWG data and its variable-length value codes.

#include "PvDatabaseExport.h"
#include "PvFlatMemBuf.h"
#include "PvStream.h"

#include <cstdint>
#include <cstring>

/// Sets or clears the bit at offset (0 the most significant) of byte b.
inline void pvSetBitAt(unsigned char &b, unsigned offset, bool bit)
{
    const auto mask = static_cast<unsigned char>(0x80u >> offset);
    b = bit ? static_cast<unsigned char>(b | mask) : static_cast<unsigned char>(b & ~mask);
}

/// Reads and writes values packed without byte alignment over a memory stream it does not own.
/// Bits go most significant first inside a byte; raw multi-byte numbers are little-endian.
/// The typed operations use the short codes: 8-bit integers RC, 16-bit BS, 32-bit BL, 64-bit
/// BLL, doubles BD, 2D values two raw doubles, 3D values three BD. Positions and lengths are in
/// bits. No operation reports an error: a read that the remaining bits cannot serve leaves its
/// target 0 (variable codes) or unchanged (raw reads), a refused seek leaves the position, and a
/// byte fetched past the end of the buffer throws PvException from the buffer.
class PVDATABASE_EXPORT PvBitStream : public PvBufStream
{
public:
    /// Over buf (may be null: an empty, inert stream); the bit length is its byte length x 8.
    explicit PvBitStream(PvStreamBuf *buf = nullptr);
    ~PvBitStream() override;

    /// Starts over on buf, as a stream newly made on it: position 0, the bit length of buf's
    /// bytes.
    void reopen(PvStreamBuf *buf)
    {
        dropRoom();
        m_buf = buf;
        m_flat = flatOf(buf);
        m_bitLength = buf ? buf->length() * 8 : 0;
        m_mask = 0x80;
        m_bitOffset = 0;
        m_bytePos = 0;
        m_pHeld = nullptr;
        m_heldLength = 0;
        m_heldReach = 0;
    }

    /// reopen on the buffer the stream is on, for a buffer now empty: position 0, bit length 0.
    void restartEmpty()
    {
        dropRoom();
        m_bitLength = 0;
        m_mask = 0x80;
        m_bitOffset = 0;
        m_bytePos = 0;
        m_pHeld = nullptr;
        m_heldLength = 0;
        m_heldReach = 0;
    }

    /// reopen(buf) and holdBytes() in one step, for a buffer that is a PvFlatMemBuf itself (no
    /// derived class) whose length bytes from bytes nobody changes until the stream is opened
    /// again. When slack bytes after them are readable memory too, the one-step reads may load
    /// them and drop their bits: they are never data, the bit length bounds every read.
    void reopenHeld(PvFlatMemBuf *buf, const unsigned char *bytes, std::uint64_t length,
                    std::uint64_t slack = 0)
    {
        dropRoom();
        m_buf = buf;
        m_flat = buf;
        m_bitLength = length * 8;
        m_mask = 0x80;
        m_bitOffset = 0;
        m_bytePos = 0;
        m_pHeld = bytes;
        m_heldLength = bytes ? length : 0;
        m_heldReach = bytes ? length + slack : 0;
    }

    /// setBitLength(bits) without a call while the stream holds its bytes.
    void setHeldBitLength(std::uint64_t bits)
    {
        if (!m_pHeld) {
            (void)setBitLength(bits);
            return;
        }
        const std::uint64_t held = m_heldLength * 8;
        m_bitLength = bits < held ? bits : held;
    }

    /// The next count (1..57) bits, right-aligned, from held bytes in one step: true with them
    /// read; false, with nothing read, when the held bytes or the bit length cannot serve them.
    bool readHeldBits(unsigned count, std::uint64_t &value)
    {
        if (!heldHas(8) || bitsLeft() < count)
            return false;
        value = heldWindow() >> (64 - count);
        skipBits(count);
        return true;
    }

    /// readRawUInt32 from held bytes in one step: true with the value read; false, with
    /// nothing read, when the held bytes or the bit length cannot serve it.
    bool readHeldRawUInt32(std::uint32_t &value)
    {
        std::uint64_t bits = 0;
        if (!readHeldBits(32, bits))
            return false;
        value = __builtin_bswap32(static_cast<std::uint32_t>(bits));
        return true;
    }

    /// As writeUInt8 for each of count values, the buffer grown once for all of them.
    void writeUInt8Run(const std::uint8_t *values, std::uint32_t count);

    /// The BS code of value (prefix and payload) as one run of bits, right-aligned: its length
    /// in bits.
    static unsigned shortCode(std::uint16_t value, std::uint64_t &run)
    {
        if (value == 0) {
            run = 2;
            return 2;
        }
        if (value < 256) {
            run = (1u << 8) | value;
            return 10;
        }
        if (value == 256) {
            run = 3;
            return 2;
        }
        // RS bytes low first.
        run = static_cast<std::uint64_t>(((value & 0xFFu) << 8) | (value >> 8));
        return 18;
    }

    /// The BL code of value as one run of bits, right-aligned: its length in bits.
    static unsigned longCode(std::uint32_t value, std::uint64_t &run)
    {
        if (value == 0) {
            run = 2;
            return 2;
        }
        if (value < 256) {
            run = (1u << 8) | value;
            return 10;
        }
        // RL bytes low first.
        run = __builtin_bswap32(value);
        return 34;
    }

    /// writeUInt16 and writeUInt32 at the end of the data in one store where the buffer has
    /// room: false, with nothing written, where they must do it.
    [[gnu::always_inline]] bool appendUInt16(std::uint16_t value)
    {
        std::uint64_t run = 0;
        const unsigned bits = shortCode(value, run);
        return putWordInPlace(run, bits);
    }

    [[gnu::always_inline]] bool appendUInt32(std::uint32_t value)
    {
        std::uint64_t run = 0;
        const unsigned bits = longCode(value, run);
        return putWordInPlace(run, bits);
    }

    /// The low count (1..57) bits of bits written at bit position at inside the data, as a seek
    /// there, putBitsInPlace and a seek back leave them: the position, the lengths and every
    /// other bit kept. False, with nothing written, when they do not lie inside the bit length
    /// or the bytes are not in a plain memory buffer.
    bool patchBits(std::uint64_t at, std::uint64_t bits, unsigned count);

    /// The low count (1..64) bits of bits, high bit first, at the end of the data in one store
    /// where the buffer has room, as the bit and byte writes would leave them (with clearAfter
    /// set, the bits after the last one in its byte cleared, as a byte run clears them). False,
    /// with nothing written, where those writes must do it.
    [[gnu::always_inline]] bool appendBits(std::uint64_t bits, unsigned count,
                                           bool clearAfter = false)
    {
        return putWordInPlace(bits, count, clearAfter);
    }

    /// A handle reference's code byte (code and count of value bytes) and its value bytes, most
    /// significant first, at the end of the data in one store where the buffer has room: false,
    /// with nothing written, where the bytes must go one way or another (eight value bytes, or
    /// no room).
    [[gnu::always_inline]] bool appendHandle(unsigned char code, std::uint64_t value)
    {
        const unsigned count = value == 0 ? 0 : (64 - __builtin_clzll(value) + 7) / 8;
        return count < 8
               && putWordInPlace((static_cast<std::uint64_t>((code << 4) | count) << (8 * count))
                                         | value,
                                 8 * (count + 1));
    }

    /// The low count (1..57) bits of bits, high bit first, as count writeBool calls leave them:
    /// a run of flags and short codes in one store where the buffer has room.
    void writeFlagRun(std::uint64_t bits, unsigned count)
    {
        // The record's room without a register saved: anything else goes out of line.
        if (!putWordInRoom(bits, count))
            writeFlagRunOutOfRoom(bits, count);
    }

    /// writeFlagRun where putWordInRoom does not take the run: the same result, out of line.
    void writeFlagRunOutOfRoom(std::uint64_t bits, unsigned count);

    /// The two bits writeDouble writes for value when it takes a short form (0.0 or 1.0), in
    /// run: false, with run unchanged, for a value that goes with its image.
    static bool shortDoubleCode(double value, std::uint64_t &run)
    {
        // -0.0 compares equal to 0.0 and takes the zero form, as writeDouble gives it.
        if (value == 0.0) {
            run = 2;
            return true;
        }
        if (value == 1.0) {
            run = 1;
            return true;
        }
        return false;
    }

    /// For a stream that only reads a buffer nobody changes until the stream is opened again:
    /// reads take the buffer's bytes and length as they are now instead of asking the buffer
    /// each time. Any write through the stream lets go of them; so does reopen.
    void holdBytes()
    {
        dropRoom();
        m_pHeld = m_buf ? static_cast<const PvStreamBuf *>(m_buf)->buffer() : nullptr;
        m_heldLength = m_pHeld ? m_buf->length() : 0;
        m_heldReach = m_heldLength;
    }

    /// For a writer that fills one record at a time into a plain memory buffer nobody else
    /// touches until roomDone: the bit and word writes at the end of the data take the
    /// buffer's own room once (again after any other write, which may move the bytes) and then
    /// store into it with a test of that room alone, the buffer's length kept as they set it.
    void wantRoom()
    {
        m_roomWanted = m_flat != nullptr;
        // Mostly the room the last record took is there still: taken again without asking
        // the buffer its capacity.
        std::uint64_t had = 0;
        if (m_roomWanted && m_roomEnd != 0)
            if (unsigned char *p = m_flat->ownRoom(m_roomEnd, had)) {
                m_pHeld = nullptr;
                m_heldReach = 0;
                m_pRoom = p;
                m_roomLength = had;
            }
    }

    /// writeBytes of the first count bytes another stream holds in its record's room (on a
    /// buffer that is not this stream's), its room let go as taking its buffer lets it go. False,
    /// with nothing written or changed, where it holds no such room or fewer bytes.
    bool writeBytesOfRoom(PvBitStream &other, std::uint32_t count)
    {
        if (other.m_pRoom == nullptr || other.m_buf == m_buf || count > other.m_roomLength)
            return false;
        const unsigned char *bytes = other.m_pRoom;
        other.m_pRoom = nullptr;
        writeBytes(bytes, count);
        return true;
    }

    /// Ends wantRoom, before anybody but this stream changes the buffer.
    void roomDone()
    {
        m_roomWanted = false;
        m_pRoom = nullptr;
    }

    /// The buffer when it is a plain flat memory buffer (PvFlatMemBuf itself), else null.
    PvFlatMemBuf *flatBuffer() const { return m_flat; }

    /// The bit position.
    std::uint64_t tell() override { return m_bytePos * 8 + m_bitOffset; }

    /// Bit seek; a target outside 0..length() is refused and the position stays.
    void seek(std::uint64_t bits, PvIO::SeekType type) override;

    /// seek(bits, PvIO::eSeekBegin).
    void seekFromStart(std::uint64_t bits)
    {
        if (m_buf && bits <= m_bitLength)
            setBitPos(bits);
    }

    /// The bit length.
    std::uint64_t length() override { return m_bitLength; }

    bool isEOS() override;

    /// count bytes from the bit position; nothing when fewer than 8 x count bits remain.
    void readBytes(void *buf, std::uint32_t count) override
    {
        // Up to 8 bytes from held bytes through one 64-bit load.
        if (count <= 8 && count != 0 && buf && heldHas(9) && bitsLeft() / 8 >= count) {
            std::uint64_t v = heldWindow();
            if (m_bitOffset != 0)
                v |= static_cast<std::uint64_t>(m_pHeld[m_bytePos + 8]) >> (8 - m_bitOffset);
                // The first byte of the stream first in memory.
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
            v = __builtin_bswap64(v);
#endif
            switch (count) {
            case 8:
                std::memcpy(buf, &v, 8);
                break;
            case 4:
                std::memcpy(buf, &v, 4);
                break;
            case 2:
                std::memcpy(buf, &v, 2);
                break;
            default:
                std::memcpy(buf, &v, count);
                break;
            }
            m_bytePos += count;
            return;
        }
        readBytesSlow(buf, count);
    }

    void readInt8(std::int8_t &value) override
    {
        auto v = static_cast<std::uint8_t>(value);
        PvBitStream::readUInt8(v);
        value = static_cast<std::int8_t>(v);
    }

    void readInt16(std::int16_t &value) override
    {
        std::uint16_t v = 0;
        PvBitStream::readUInt16(v);
        value = static_cast<std::int16_t>(v);
    }

    void readInt32(std::int32_t &value) override
    {
        std::uint32_t v = 0;
        PvBitStream::readUInt32(v);
        value = static_cast<std::int32_t>(v);
    }

    void readInt64(std::int64_t &value) override;

    void readUInt8(std::uint8_t &value) override
    {
        // The usual case inside held bytes: no calls.
        if (heldHas(2) && bitsLeft() >= 8) {
            value = heldByte();
            ++m_bytePos;
            return;
        }
        readUInt8Slow(value);
    }

    void readUInt16(std::uint16_t &value) override
    {
        if (heldHas(8)) {
            const std::uint64_t pos = m_bytePos * 8 + m_bitOffset;
            const std::uint64_t w = heldWindow();
            const auto prefix = static_cast<unsigned>(w >> 62);
            // The bits of each form; a payload the bit length cuts off reads as 0, its prefix
            // passed.
            static constexpr std::uint8_t kLength[4] = {18, 10, 2, 2};
            if (pos + kLength[prefix] <= m_bitLength) {
                value = prefix == 0   ? static_cast<std::uint16_t>(((w >> 54) & 0xFF)
                                                                 | ((w >> 38) & 0xFF00))
                        : prefix == 1 ? static_cast<std::uint16_t>((w >> 54) & 0xFF)
                        : prefix == 2 ? std::uint16_t{0}
                                      : std::uint16_t{256};
                setBitPos(pos + kLength[prefix]);
                return;
            }
            if (pos + 2 <= m_bitLength) {
                value = 0;
                setBitPos(pos + 2);
                return;
            }
        }
        readUInt16Slow(value);
    }

    void readUInt32(std::uint32_t &value) override
    {
        if (heldHas(8) && bitsLeft() >= 2) {
            const std::uint64_t w = heldWindow();
            const unsigned prefix = static_cast<unsigned>(w >> 62);
            // A payload the bit length cuts off reads as 0, its prefix passed.
            const std::uint64_t need = prefix == 0 ? 34 : prefix == 1 ? 10 : 2;
            value = 0;
            if (bitsLeft() < need) {
                skipBits(2);
                return;
            }
            if (prefix == 0) {
                const auto be = static_cast<std::uint32_t>(w >> 30);
                value = (be >> 24) | ((be >> 8) & 0xFF00) | ((be << 8) & 0xFF0000) | (be << 24);
            } else if (prefix == 1) {
                value = static_cast<std::uint32_t>((w >> 54) & 0xFF);
            }
            skipBits(need);
            return;
        }
        readUInt32Slow(value);
    }

    void readUInt64(std::uint64_t &value) override;
    /// A BS, zero-extended.
    void readWChar(wchar_t &value) override;

    void readBool(bool &value) override
    {
        PvBitStream::readBit(value);
    }

    void readFloat(float &value) override;

    void readDouble(double &value) override
    {
        // Prefix and a raw payload (at most 66 bits, inside 10 bytes) from held bytes; the
        // short forms need only the prefix's bytes.
        if (heldHas(2) && bitsLeft() >= 2) {
            switch (heldByte() >> 6) {
            case 0:
                if (!heldHas(10))
                    break;
                // A payload the bit length cuts off reads as 0, its prefix passed.
                value = bitsLeft() >= 66 ? (skipBits(2), sanitizeRaw(heldRaw64()))
                                         : (skipBits(2), 0.0);
                return;
            case 1:
                skipBits(2);
                value = 1.0;
                return;
            default:
                skipBits(2);
                value = 0.0;
                return;
            }
        }
        readDoubleSlow(value);
    }

    /// Coordinates beyond +-1e100 read as +-1e100, here and in the other point and vector
    /// reads.
    void readPoint2d(KtGePoint2d &value) override;
    void readPoint3d(KtGePoint3d &value) override;
    void readVector2d(KtGeVector2d &value) override;
    void readVector3d(KtGeVector3d &value) override;
    /// Origin, x axis and y axis as raw doubles.
    void readMatrix2d(KtGeMatrix2d &value) override;
    /// Origin and the three axes as 3D values.
    void readMatrix3d(KtGeMatrix3d &value) override;
    void readScale2d(KtGeScale2d &value) override;
    void readScale3d(KtGeScale3d &value) override;
    /// The base's counted text (a 32-bit count through readInt32, then the bytes), with the
    /// count checked against the bits left: a count the data cannot hold throws
    /// PvErrorStatus(eInvalidInput) with nothing allocated and text null.
    void readRawStr(char *&text) override;
    void readRawStr(wchar_t *&text) override;

    /// count bytes at the bit position, growing the buffer; the bits after an unaligned run are
    /// cleared.
    void writeBytes(const void *buf, std::uint32_t count) override;
    PvStreamBuf *streamBuf() override;
    const PvStreamBuf *streamBuf() const override;
    /// Moves the byte position only; the bit offset inside the byte stays.
    virtual void seekByte(std::uint64_t bytes, PvIO::SeekType type);
    void writeInt8(std::int8_t value) override;
    void writeInt16(std::int16_t value) override;
    void writeInt32(std::int32_t value) override;
    /// Values of 2^56 and more (every negative value) cannot be coded: their low seven bytes
    /// go out.
    void writeInt64(std::int64_t value) override;
    void writeUInt8(std::uint8_t value) override;
    void writeUInt16(std::uint16_t value) override;
    void writeUInt32(std::uint32_t value) override;
    /// As writeInt64.
    void writeUInt64(std::uint64_t value) override;
    void writeWChar(wchar_t value) override;

    void writeBool(bool value) override
    {
        if (m_buf && !putBitInPlace(value))
            writeBitSlow(value);
    }

    void writeFloat(float value) override;
    void writeDouble(double value) override;
    void writePoint2d(const KtGePoint2d &value) override;
    void writePoint3d(const KtGePoint3d &value) override;
    void writeVector2d(const KtGeVector2d &value) override;
    void writeVector3d(const KtGeVector3d &value) override;
    void writeMatrix2d(const KtGeMatrix2d &value) override;
    void writeMatrix3d(const KtGeMatrix3d &value) override;
    void writeScale2d(const KtGeScale2d &value) override;
    void writeScale3d(const KtGeScale3d &value) override;

    /// One bit; the bit length is not tested, a byte past the buffer throws.
    virtual void readBit(bool &bit)
    {
        // Held bytes are read in place; otherwise the buffer is asked, and throws past its end.
        const std::uint8_t byte =
                m_pHeld && m_bytePos < m_heldLength ? m_pHeld[m_bytePos] : fetch(m_bytePos);
        bit = (byte & m_mask) != 0;
        m_mask >>= 1;
        ++m_bitOffset;
        if (m_mask == 0) {
            m_mask = 0x80;
            m_bitOffset = 0;
            ++m_bytePos;
        }
    }

    /// A BS of code 2 (the value 0) from held bytes, as readUInt16 reads it: true with its two
    /// bits passed; false, with nothing read, for any other code or where the held bytes or the
    /// bit length cannot serve it.
    bool readHeldZeroBitShort()
    {
        if (!heldHas(2) || bitsLeft() < 2 || (heldByte() >> 6) != 2)
            return false;
        skipBits(2);
        return true;
    }

    /// The bit that seekFromStart(bits) and readHeldBit would read, without moving: true with
    /// it; false where they would not read it so.
    bool peekHeldBit(std::uint64_t bits, bool &bit) const
    {
        if (!m_buf || bits > m_bitLength || !m_pHeld || (bits >> 3) >= m_heldLength)
            return false;
        bit = ((m_pHeld[bits >> 3] << (bits & 7)) & 0x80) != 0;
        return true;
    }

    /// readBit for a bit inside the held bytes, in place: true with the bit read; false, with
    /// nothing read, for any other.
    bool readHeldBit(bool &bit)
    {
        const std::uint64_t pos = m_bytePos;
        if (!m_pHeld || pos >= m_heldLength)
            return false;
        const std::uint8_t mask = m_mask;
        bit = (m_pHeld[pos] & mask) != 0;
        if (mask == 1) {
            m_mask = 0x80;
            m_bitOffset = 0;
            m_bytePos = pos + 1;
        } else {
            m_mask = static_cast<std::uint8_t>(mask >> 1);
            ++m_bitOffset;
        }
        return true;
    }

    /// 1 when value & selector is not zero, else 0.
    virtual void writeBit(std::uint8_t value, std::uint8_t selector);
    /// count bits (1..7), right-aligned; refused (value unchanged) past the bit length.
    virtual void readBits(std::uint8_t &value, int count);
    /// The low count bits (1..7) of value, high bit first.
    virtual void writeBits(std::uint8_t value, int count);
    /// Copies to - from bits from this stream's position into destination at bit from and
    /// advances this stream only; nothing when fewer bits remain here.
    virtual void readBits(PvBitStream *destination, std::uint64_t from, std::uint64_t to);

    /// RD: subnormals, infinities and NaNs (and -0.0) read as +0.0.
    virtual void readRawDouble(double &value)
    {
        if (heldHas(9) && bitsLeft() >= 64) {
            value = sanitizeRaw(heldRaw64());
            return;
        }
        readRawDoubleSlow(value);
    }

    /// readRawDouble from held bytes in one step: true with the value read; false, with nothing
    /// read, when the held bytes or the bit length cannot serve it.
    bool readHeldRawDouble(double &value)
    {
        if (!heldHas(9) || bitsLeft() < 64)
            return false;
        value = sanitizeRaw(heldRaw64());
        return true;
    }

    /// RD: subnormals, infinities and NaNs (and -0.0) go out as +0.0.
    virtual void writeRawDouble(double value);
    virtual void readRawUInt64(std::uint64_t &value);
    virtual void writeRawUInt64(std::uint64_t value);

    /// RS; keeps the bits after it in the buffer.
    void writeRawUInt16(std::uint16_t value);
    /// RL as two RS, low half first.
    void writeRawUInt32(std::uint32_t value);
    /// RS and RL; the value stays unchanged when too few bits remain.
    void readRawUInt16(std::uint16_t &value);
    void readRawUInt32(std::uint32_t &value);
    /// Sets the bit length (an end inside the data, cut to the bits the buffer holds) and returns
    /// the old one.
    std::uint64_t setBitLength(std::uint64_t bits);

    /// A handle reference's code byte and its count (its low nibble, at most 8) value bytes, most
    /// significant first, from held bytes in one step. False, with nothing read, when the held
    /// bytes or the bit length cannot serve it whole or the count is above 8.
    bool readHandleBytes(std::uint8_t &first, std::uint64_t &value)
    {
        if (!heldHas(10) || bitsLeft() < 8)
            return false;
        // The window's low bits, below the bit offset, come from the byte after it.
        std::uint64_t w = heldWindow();
        if (m_bitOffset != 0)
            w |= static_cast<std::uint64_t>(m_pHeld[m_bytePos + 8]) >> (8 - m_bitOffset);
        const auto code = static_cast<std::uint8_t>(w >> 56);
        const unsigned count = code & 0x0F;
        if (count > 8 || bitsLeft() < 8 * (1 + static_cast<std::uint64_t>(count)))
            return false;
        // The 8 bytes after the code byte: 7 from the window, the eighth after it.
        const unsigned shift = m_bitOffset;
        const auto eighth = static_cast<std::uint8_t>((m_pHeld[m_bytePos + 8] << shift)
                                                      | (m_pHeld[m_bytePos + 9] >> (8 - shift)));
        const std::uint64_t rest = (w << 8) | eighth;
        first = code;
        value = count == 0 ? 0 : rest >> (64 - 8 * count);
        m_bytePos += 1 + count;
        return true;
    }

    /// readHandleBytes with the same answers and position, its checks and window taken once from
    /// locals: the form a record's every reference read takes.
    [[gnu::always_inline]] bool readHeldHandle(std::uint8_t &first, std::uint64_t &value)
    {
        const std::uint64_t at = m_bytePos;
        if (at + 10 > m_heldReach)
            return false;
        const unsigned char *held = m_pHeld + at;
        const unsigned shift = m_bitOffset;
        // The code byte and the 8 after it, each window's low bits from the byte after it.
        const std::uint64_t w = (be64(held) << shift) | (std::uint64_t{held[8]} >> (8 - shift));
        const auto code = static_cast<std::uint8_t>(w >> 56);
        const unsigned count = code & 0x0F;
        if (count > 8 || at * 8 + shift + 8 * (1 + std::uint64_t{count}) > m_bitLength)
            return false;
        first = code;
        if (count == 0) {
            value = 0;
        } else {
            const std::uint64_t rest =
                    (be64(held + 1) << shift) | (std::uint64_t{held[9]} >> (8 - shift));
            value = rest >> (64 - 8 * count);
        }
        m_bytePos = at + 1 + count;
        return true;
    }

    /// A double coded against a default, from held bytes in one step: its two prefix bits into
    /// prefix and the bytes after them patched into bits (the default's bits on entry) as the
    /// form places them: none for 0, the low four for 1, bytes 4 and 5 then the low four for 2,
    /// all eight for 3; the position past them. False, with nothing read, when the held bytes
    /// (with room for the longest form) or the bit length cannot serve the form.
    bool readHeldDefaultForm(unsigned &prefix, std::uint64_t &bits)
    {
        const unsigned char *held = m_pHeld;
        if (!held)
            return false;
        std::uint64_t pos = m_bytePos * 8 + m_bitOffset;
        const std::uint64_t end = m_bitLength;
        if ((pos >> 3) + 10 > m_heldReach || pos + 2 > end)
            return false;
        const auto form = static_cast<unsigned>(be64(held + (pos >> 3)) << (pos & 7) >> 62);
        // The form's bytes after its prefix: none, 4, 6 or 8.
        const std::uint64_t payload = form != 0 ? 16 * std::uint64_t{form} + 16 : 0;
        pos += 2;
        if (pos + payload > end)
            return false;
        if (form != 0) {
            const std::uint64_t at = pos >> 3;
            const auto shift = static_cast<unsigned>(pos & 7);
            const std::uint64_t image =
                    (be64(held + at) << shift) | (std::uint64_t{held[at + 8]} >> (8 - shift));
            patchDefaultForm(form, __builtin_bswap64(image), bits);
            pos += payload;
        }
        prefix = form;
        setBitPos(pos);
        return true;
    }

    /// Up to count BDs into values, as readDouble reads them one after the other, from held
    /// bytes in one step: answers how many were read, the position past them; the first one
    /// the held bytes (with room for the longest form) or the bit length cannot serve, and
    /// those after it, are left to readDouble.
    [[gnu::always_inline]] unsigned readHeldDoubles(double *values, unsigned count)
    {
        const unsigned char *held = m_pHeld;
        if (!held)
            return 0;
        const std::uint64_t reach = m_heldReach;
        const std::uint64_t end = m_bitLength;
        const std::uint64_t start = m_bytePos * 8 + m_bitOffset;
        std::uint64_t pos = start;
        unsigned i = 0;
        for (; i < count; ++i) {
            if ((pos >> 3) + 10 > reach || pos + 2 > end)
                break;
            const unsigned prefix =
                    static_cast<unsigned>(be64(held + (pos >> 3)) << (pos & 7) >> 62);
            pos += 2;
            if (prefix == 0) {
                // A payload the bit length cuts off reads as 0, its prefix passed.
                if (pos + 64 > end) {
                    values[i] = 0.0;
                    continue;
                }
                // The payload's 64 bits as they stand in the data, turned into the raw image.
                const std::uint64_t at = pos >> 3;
                const unsigned shift = static_cast<unsigned>(pos & 7);
                const std::uint64_t image =
                        (be64(held + at) << shift) | (std::uint64_t{held[at + 8]} >> (8 - shift));
                values[i] = sanitizeRaw(__builtin_bswap64(image));
                pos += 64;
            } else {
                values[i] = prefix == 1 ? 1.0 : 0.0;
            }
        }
        if (pos != start)
            setBitPos(pos);
        return i;
    }

    /// Up to count little-endian 16-bit units, each below 0x8000, from held bytes into out as
    /// characters, four at a time: answers how many were read, the position past them. The read
    /// ends before the first four that hold a unit from 0x8000 on (the start of a surrogate pair
    /// among them) or that the held bytes cannot serve; the last one to three units come with
    /// the four that end the count where those serve. The bit length must leave count units.
    unsigned readHeldSmallUnits(wchar_t *out, unsigned count)
    {
        if (!m_pHeld || count < 4)
            return 0;
        const unsigned shift = m_bitOffset;
        const std::uint64_t start = m_bytePos;
        // The four units at byte at, the first in the low bits; false where they do not serve.
        auto four = [this, shift](std::uint64_t at, wchar_t *to) {
            if (at + 9 > m_heldReach)
                return false;
            const unsigned char *held = m_pHeld + at;
            const std::uint64_t w = __builtin_bswap64((be64(held) << shift)
                                                      | (std::uint64_t{held[8]} >> (8 - shift)));
            if ((w & 0x8000800080008000ull) != 0)
                return false;
            to[0] = static_cast<wchar_t>(w & 0xFFFF);
            to[1] = static_cast<wchar_t>((w >> 16) & 0xFFFF);
            to[2] = static_cast<wchar_t>((w >> 32) & 0xFFFF);
            to[3] = static_cast<wchar_t>(w >> 48);
            return true;
        };
        unsigned n = 0;
        while (n + 4 <= count && four(start + 2 * std::uint64_t{n}, out + n))
            n += 4;
        if (n < count && n + 4 > count
            && four(start + 2 * std::uint64_t{count - 4}, out + count - 4))
            n = count;
        m_bytePos = start + 2 * std::uint64_t{n};
        return n;
    }

    /// The next bits from held bytes in one look, the first at the top, the position kept:
    /// answers how many of them (up to 57) the bit length leaves; 0, with bits 0, where the held
    /// bytes cannot show them so.
    unsigned peekHeldBits(std::uint64_t &bits) const
    {
        if (!heldHas(8)) {
            bits = 0;
            return 0;
        }
        bits = heldWindow();
        const std::uint64_t left = bitsLeft();
        return left < 57 ? static_cast<unsigned>(left) : 57u;
    }

    /// Passes count bits that a peekHeldBits answer holds.
    void skipHeldBits(unsigned count)
    {
        skipBits(count);
    }

    /// Bits left between the position and the bit length; 0 past it.
    std::uint64_t bitsLeft() const
    {
        const std::uint64_t pos = m_bytePos * 8 + m_bitOffset;
        return pos < m_bitLength ? m_bitLength - pos : 0;
    }

private:
    static PvFlatMemBuf *flatOf(PvStreamBuf *buf);
    void readUInt8Slow(std::uint8_t &value);
    void readUInt32Slow(std::uint32_t &value);
    void readBytesSlow(void *buf, std::uint32_t count);
    void readUInt16Slow(std::uint16_t &value);
    void readDoubleSlow(double &value);
    void readRawDoubleSlow(double &value);

    /// True when the held bytes, with their slack, reach bytes (at least 1) bytes past the byte
    /// position: without held bytes the reach is 0, so that one test answers.
    bool heldHas(std::uint64_t bytes) const
    {
        return m_bytePos + bytes <= m_heldReach;
    }

    /// The bytes after a default form's prefix (1, 2 or 3), as the little-endian image raw,
    /// patched into bits where the form places them.
    static void patchDefaultForm(unsigned prefix, std::uint64_t raw, std::uint64_t &bits)
    {
        switch (prefix) {
        case 1:
            bits = (bits & ~std::uint64_t{0xFFFFFFFF}) | (raw & 0xFFFFFFFF);
            break;
        case 2:
            bits = (bits & ~std::uint64_t{0xFFFFFFFFFFFF}) | ((raw & 0xFFFF) << 32)
                   | ((raw >> 16) & 0xFFFFFFFF);
            break;
        default:
            bits = raw;
            break;
        }
    }

    /// The 8 held bits from the bit position; heldHas(2) must hold.
    std::uint8_t heldByte() const
    {
        return static_cast<std::uint8_t>((m_pHeld[m_bytePos] << m_bitOffset)
                                         | (m_pHeld[m_bytePos + 1] >> (8 - m_bitOffset)));
    }

    /// The 64 held bits from the bit position, first bit at the top; heldHas(8) must hold.
    std::uint64_t heldWindow() const
    {
        std::uint64_t v;
        std::memcpy(&v, m_pHeld + m_bytePos, sizeof v);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
        v = __builtin_bswap64(v);
#endif
        return v << m_bitOffset;
    }

    /// The 8 bytes from bytes, the first at the top.
    static std::uint64_t be64(const unsigned char *bytes)
    {
        std::uint64_t v;
        std::memcpy(&v, bytes, sizeof v);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
        v = __builtin_bswap64(v);
#endif
        return v;
    }

    /// The little-endian 64-bit image at the bit position as a number, the position 8 bytes on;
    /// heldHas(9) must hold.
    std::uint64_t heldRaw64()
    {
        const std::uint64_t v = heldLe64();
        m_bytePos += 8;
        return v;
    }

    /// The little-endian 64-bit image at the bit position as a number, the position kept;
    /// heldHas(9) must hold.
    std::uint64_t heldLe64() const
    {
        std::uint64_t v;
        std::memcpy(&v, m_pHeld + m_bytePos, sizeof v);
        if (m_bitOffset != 0) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
            v = __builtin_bswap64(v);
#endif
            v = (v << m_bitOffset) | (m_pHeld[m_bytePos + 8] >> (8 - m_bitOffset));
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
            v = __builtin_bswap64(v);
#endif
        }
#if !(defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__)
        v = __builtin_bswap64(v);
#endif
        return v;
    }

    /// The raw-double rule on a bit image: zero, subnormal, infinite and NaN patterns all
    /// become +0.0.
    static double sanitizeRaw(std::uint64_t bits)
    {
        const std::uint64_t exponent = (bits >> 52) & 0x7FF;
        if (exponent == 0 || exponent == 0x7FF)
            return 0.0;
        double v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }

    unsigned char *writableThroughBuffer(std::uint64_t bytes, bool extend);

    /// putBitsInPlace for count 1..64 bits at the end of the data (the buffer holds no byte
    /// after the position's), as one store of the nine bytes from the byte position, where the
    /// buffer's own block has room for them: the bytes the write adds to the length hold only
    /// the bits written, the bits of the position's byte around them are kept, and the bytes
    /// stored past the new length (no data) are cleared. With clearAfter set, the bits after
    /// the last one in its byte are cleared too. False, with nothing written, anywhere else.
    [[gnu::always_inline]] bool putWordInPlace(std::uint64_t bits, unsigned count,
                                               bool clearAfter = false)
    {
        // Mostly a record's room whose data end at the position's byte (the length one past
        // it, as every write here leaves it, or at it for the record's first write): that case
        // in one store without the other questions.
        return putWordInRoom(bits, count, clearAfter) || putWordGeneral(bits, count, clearAfter);
    }

    /// putWordInPlace's store where the position's byte ends a record's room: false, with
    /// nothing written, anywhere else.
    [[gnu::always_inline]] bool putWordInRoom(std::uint64_t bits, unsigned count,
                                              bool clearAfter = false)
    {
        const std::uint64_t pos = m_bytePos;
        const std::uint64_t had = m_roomLength;
        if (unsigned char *room = m_pRoom;
            room != nullptr && pos + 9 <= m_roomEnd
            && (had == pos + 1 || (had == pos && m_bitOffset == 0))) {
            storeWordAt(room + pos, pos, had, bits, count, clearAfter, true);
            return true;
        }
        return false;
    }

    /// putWordInPlace anywhere but in the record's room at the position's byte: the same result,
    /// out of line.
    bool putWordGeneral(std::uint64_t bits, unsigned count, bool clearAfter);

    /// putWordInPlace's store at b, the byte at the position pos of a buffer had bytes long
    /// (had at most pos + 1), with room for nine bytes from b; inRoom when the bytes are the
    /// record's room, whose length is kept beside the buffer's.
    [[gnu::always_inline]] void storeWordAt(unsigned char *b, std::uint64_t pos, std::uint64_t had,
                                            std::uint64_t bits, unsigned count, bool clearAfter,
                                            bool inRoom)
    {
        const unsigned offset = m_bitOffset;
        const unsigned end = offset + count; // 1..71 bits from the byte position
        const std::uint64_t value = count < 64 ? bits & ((std::uint64_t{1} << count) - 1) : bits;
        unsigned keep = 0;
        if (had > pos) {
            // The bits of the first byte before the write, and after it when it ends there.
            keep = 0xFF00u >> offset;
            if (end < 8 && !clearAfter)
                keep |= 0xFFu >> end;
            keep &= b[0];
        }
        std::uint64_t w = static_cast<std::uint64_t>(keep & 0xFFu) << 56;
        if (end <= 64) {
            w |= value << (64 - end);
            if (end == 64)
                b[8] = 0;
        } else {
            w |= value >> (end - 64);
            b[8] = static_cast<unsigned char>(value << (72 - end));
        }
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
        w = __builtin_bswap64(w);
#endif
        std::memcpy(b, &w, 8);
        const std::uint64_t length = pos + (end >> 3) + 1;
        if (length != had) {
            m_flat->setLengthInRoom(length);
            if (inRoom)
                m_roomLength = length;
        }
        setBitPos(pos * 8 + end);
        raiseLength();
    }

    /// The low count (1..57) bits of bits, high bit first, as count single-bit writes leave
    /// them: the buffer made to hold the byte after the last bit, the other bits of the bytes
    /// touched kept. False, with nothing written, when the bytes are not in a plain memory
    /// buffer or the write starts inside a byte the buffer does not hold yet.
    [[gnu::always_inline]] bool putBitsInPlace(std::uint64_t bits, unsigned count)
    {
        return putWordInPlace(bits, count) || putBitsGrowing(bits, count);
    }

    /// putBitsInPlace where the write is not at the end of the data or the buffer has no room
    /// for a word store: the same result, out of line.
    bool putBitsGrowing(std::uint64_t bits, unsigned count);

    /// One bit as putBitsInPlace(bit, 1) writes it, with at most one look at the buffer's length
    /// unless the bit ends its byte. False, with nothing written, where putBitsInPlace fails too.
    [[gnu::always_inline]] bool putBitInPlace(bool bit)
    {
        const unsigned offset = m_bitOffset;
        const std::uint64_t need = m_bytePos + (offset == 7 ? 2 : 1);
        unsigned char *p = nullptr;
        if (m_pRoom != nullptr && need <= m_roomLength) {
            p = m_pRoom;
        } else if (m_pRoom != nullptr || m_roomWanted) {
            return putBitInRoom(bit);
        } else {
            if (!m_flat)
                return false;
            // Mostly the buffer holds the bit's byte, and the byte after it when the bit ends
            // its byte, already; anything else goes the way that grows the buffer.
            p = m_flat->heldWritableBytes(need);
            if (p == nullptr)
                return putBitGrowing(bit);
            releaseBytes();
        }
        pvSetBitAt(p[m_bytePos], offset, bit);
        if (offset == 7) {
            ++m_bytePos;
            m_bitOffset = 0;
            m_mask = 0x80;
        } else {
            m_bitOffset = static_cast<std::uint8_t>(offset + 1);
            m_mask = static_cast<unsigned char>(0x40u >> offset);
        }
        raiseLength();
        return true;
    }

    /// putBitInPlace where the buffer may have to grow: the same result, out of line.
    bool putBitGrowing(bool bit);

    /// putBitInPlace for a stream that wants room where the bit's bytes are not held yet: the
    /// same result, out of line.
    bool putBitInRoom(bool bit);

    /// Takes the buffer's own room for wantRoom: false (and no more wanted until wantRoom)
    /// where the buffer's bytes are not its own.
    bool takeRoom();

    /// writeDouble's code 00 and raw image in one store in the record's room; false, with
    /// nothing written, where the room cannot take them at the end of the data.
    bool putCodedRawInRoom(double value);

    /// writeBytes' run of more than eight bytes at the end of the data in the record's room,
    /// eight bytes a store, as the shifted copy leaves them; false, with nothing written, where
    /// the room cannot take them there.
    bool putBytesInRoom(const unsigned char *in, std::uint32_t count);

    void dropRoom()
    {
        roomDone();
    }

    /// One bit through fetch and store, for the buffers putBitsInPlace does not reach.
    void writeBitSlow(bool bit);

protected:
    /// The byte at index; past the buffer's end the buffer throws.
    std::uint8_t fetch(std::uint64_t index);
    void store(std::uint64_t index, std::uint8_t byte);
    /// The 64 bits from the bit position, first bit at the top, when the buffer holds the 8
    /// bytes from the byte position on; false otherwise (near the end or without memory bytes).
    bool window(std::uint64_t &bits);
    /// The next 64 bits, first bit at the top, and the position 8 bytes on, when the buffer
    /// holds them with the byte after them; false (nothing moved) otherwise.
    bool take64(std::uint64_t &bits);
    /// Makes the buffer at least bytes long.
    void ensureBytes(std::uint64_t bytes);

    /// Lets go of held bytes and, with extend set, makes the buffer at least bytes long; answers
    /// the buffer's bytes when they are in memory and that long, null otherwise.
    unsigned char *writable(std::uint64_t bytes, bool extend)
    {
        releaseBytes();
        return m_flat ? m_flat->writableBytes(bytes, extend) : writableThroughBuffer(bytes, extend);
    }

    void raiseLength()
    {
        const std::uint64_t pos = m_bytePos * 8 + m_bitOffset;
        if (pos > m_bitLength)
            m_bitLength = pos;
    }

    void skipBits(std::uint64_t bits)
    {
        setBitPos(m_bytePos * 8 + m_bitOffset + bits);
    }

    void setBitPos(std::uint64_t bits)
    {
        m_bytePos = bits >> 3;
        m_bitOffset = static_cast<std::uint8_t>(bits & 7);
        m_mask = static_cast<std::uint8_t>(0x80u >> m_bitOffset);
    }

    /// The buffer's bytes and length, or null: asked each time.
    const unsigned char *bytes(std::uint64_t &length) const
    {
        if (m_pHeld) {
            length = m_heldLength;
            return m_pHeld;
        }
        length = m_buf->length();
        return static_cast<const PvStreamBuf *>(m_buf)->buffer();
    }

    /// Lets go of held bytes before a write.
    void releaseBytes()
    {
        m_pHeld = nullptr;
        m_heldReach = 0;
        // Any write but the room's may move the bytes.
        m_pRoom = nullptr;
    }

    PvStreamBuf *m_buf = nullptr;
    // m_buf when it is a plain flat memory buffer, written without virtual calls; else null.
    PvFlatMemBuf *m_flat = nullptr;
    const unsigned char *m_pHeld = nullptr;
    std::uint64_t m_heldLength = 0;
    // m_heldLength and the readable slack after the held bytes.
    std::uint64_t m_heldReach = 0;
    std::uint64_t m_bitLength = 0;
    std::uint8_t m_mask = 0x80;
    std::uint8_t m_bitOffset = 0;
    std::uint64_t m_bytePos = 0;
    // While set: m_flat's own bytes, m_roomEnd of room, m_roomLength long (see wantRoom).
    unsigned char *m_pRoom = nullptr;
    std::uint64_t m_roomEnd = 0;
    std::uint64_t m_roomLength = 0;
    bool m_roomWanted = false;
};
