// Growable memory stream.
#pragma once

#include "PvOsBaseExport.h"
#include "PvStreamBuf.h"
#include "PvVector.h"

#include <cstdint>
#include <cstring>

/// The byte vector of a memory stream: heap storage, a plain counter (a stream is not shared
/// between threads) and growth that doubles up to 64 KiB.
using PvFlatMemBufVector = PvVector<unsigned char, PvDelegateMemAllocator<unsigned char>, int,
                                    PvVectorFlatMemBufGrowPolicy>;

/// A stream over a growable byte buffer; its length is the vector's logical length and its
/// capacity the physical one. Throws PvException whose file text names the failure: "Out of
/// stream buffer!" for a position or range outside the stream (or beyond 2^31 - 1 bytes) and
/// "End of stream buffer!" for readByte at the end. Bytes a write skips over read as 0.
/// Reads, gets and sets reach the bytes through the virtual buffer(), length() and bufSize(), so
/// a subclass that keeps its bytes elsewhere is read by the same code.
class PVOSBASE_EXPORT PvFlatMemBuf : public PvMemStreamBuf
{
public:
    PvFlatMemBuf();
    ~PvFlatMemBuf() override;

    bool isEOS() override;
    std::uint64_t tell() override;
    std::uint64_t length() override;
    /// The capacity.
    virtual std::uint64_t bufSize() const;
    void setlength(std::uint64_t length) override;
    virtual void resize(std::uint64_t length);
    /// Grows the capacity to at least capacity, keeping the bytes; returns the capacity.
    virtual std::uint64_t reserve(std::uint64_t capacity);
    /// The length becomes the position.
    void truncate() override;
    void rewind() override;
    /// The bytes, made private to this stream first; null while the stream has no storage.
    unsigned char *buffer() override;
    const unsigned char *buffer() const override;
    /// Returns the new position; a target beyond the length throws.
    std::uint64_t seek(std::uint64_t offset, PvIO::SeekType type) override;
    virtual void moveTo(std::uint64_t position);

    unsigned char readByte() override;
    using PvMemStreamBuf::readByte;
    /// The byte at the position, which stays.
    unsigned char getByte() override;
    unsigned char getByte(std::uint64_t position) override;
    void setByte(unsigned char byte) override;
    void setByte(std::uint64_t position, unsigned char byte) override;
    /// The length becomes position + 1.
    void writeByte(unsigned char byte) override;
    /// Grows the length to cover position, which becomes the current position.
    void writeByte(std::uint64_t position, unsigned char byte) override;

    void readBytes(void *buf, std::uint32_t count) override;
    /// The position stays.
    void readBytes(std::uint64_t position, void *buf, std::uint32_t count) override;
    /// A sequential write ends the stream after the written bytes.
    void writeBytes(const void *buf, std::uint32_t count) override;
    /// Grows the length to cover the bytes; the position becomes position.
    void writeBytes(std::uint64_t position, const void *buf, std::uint32_t count) override;
    void getBytes(void *buf, std::uint32_t count) override;
    /// Checked against the capacity, not the length; the position stays.
    void getBytes(std::uint64_t position, void *buf, std::uint32_t count) override;
    void setBytes(const void *buf, std::uint32_t count) override;
    /// Never grows the stream; the position stays.
    void setBytes(std::uint64_t position, const void *buf, std::uint32_t count) override;

    /// Replaces the content: the length becomes position + size, the size bytes of data go to
    /// the start and the position becomes position.
    virtual void open(const void *data, std::uint32_t size, std::uint64_t position);
    /// Position and length 0; the capacity stays.
    virtual void close();

    /// For the same writer: the bytes when the stream holds length of them already, in a block
    /// of its own, so that writing them changes nothing else; null (nothing changed) otherwise.
    [[gnu::always_inline]] unsigned char *heldWritableBytes(std::uint64_t length)
    {
        const int held = m_data.length();
        if (length > static_cast<std::uint64_t>(held) || !m_data.setLogicalLengthInPlace(held))
            return nullptr;
        return const_cast<unsigned char *>(m_data.asArrayPtr());
    }

    /// For the same writer: the bytes and, in length, the length, when the stream's own block has
    /// room for room bytes (its capacity, whatever its length), so that a write may load and store
    /// whole words up to there; null (nothing changed) otherwise. Nothing past the length is
    /// data: a writer that stores there keeps those bytes as they were or sets the length.
    [[gnu::always_inline]] unsigned char *ownRoom(std::uint64_t room, std::uint64_t &length)
    {
        const int held = m_data.length();
        if (room > static_cast<std::uint64_t>(m_data.physicalLength())
            || !m_data.setLogicalLengthInPlace(held))
            return nullptr;
        length = static_cast<std::uint64_t>(held);
        return const_cast<unsigned char *>(m_data.asArrayPtr());
    }

    /// After ownRoom(room, ...), while nothing else has changed the stream: the length becomes
    /// length, at most room; the bytes it adds must have been written by then. ownRoom found the
    /// block the stream's own and room long, so the length is set without asking again.
    [[gnu::always_inline]] void setLengthInRoom(std::uint64_t length)
    {
        m_data.setLogicalLengthHeld(static_cast<int>(length));
    }

    /// For the same writer: cuts the length to length, as setlength does, when that is no more
    /// than the length now and the bytes are the stream's own; false (nothing changed) otherwise.
    [[gnu::always_inline]] bool shortenInPlace(std::uint64_t length)
    {
        return length <= static_cast<std::uint64_t>(m_data.length())
               && m_data.setLogicalLengthInPlace(static_cast<int>(length));
    }

    /// For a writer that extends the stream as it writes and knows this exact class (no
    /// override of the length or the bytes): with extend set, first makes the length at least
    /// length as setlength does. Answers the bytes when the stream is that long, null otherwise.
    /// Inline, so that such a writer reaches it without a virtual call for each value.
    [[gnu::always_inline]] unsigned char *writableBytes(std::uint64_t length, bool extend)
    {
        const auto old = static_cast<std::uint64_t>(m_data.length());
        if (length <= old)
            return m_data.physicalLength() > 0 ? m_data.begin() : nullptr;
        if (!extend)
            return nullptr;
        if (length - old > 16 || length > static_cast<std::uint64_t>(INT32_MAX)
            || !m_data.setLogicalLengthInPlace(static_cast<int>(length)))
            return extendedBytes(length);
        unsigned char *p = m_data.begin();
        // A writer mostly adds one or two bytes, cleared here without a library call.
        if (length - old <= 2) {
            p[old] = 0;
            p[length - 1] = 0;
        } else {
            std::memset(p + old, 0, static_cast<std::size_t>(length - old));
        }
        return p;
    }

    /// PvFlatMemBuf::resize(length), then buffer(): without a call while the bytes have room
    /// for length already, for a buffer resized for every record it reads.
    unsigned char *resizedBytes(std::uint64_t length)
    {
        const auto old = static_cast<std::uint64_t>(m_data.length());
        if (length > static_cast<std::uint64_t>(INT32_MAX)
            || !m_data.setLogicalLengthInPlace(static_cast<int>(length))) {
            PvFlatMemBuf::resize(length);
            return PvFlatMemBuf::buffer();
        }
        if (m_data.physicalLength() <= 0)
            return nullptr;
        unsigned char *p = m_data.begin();
        if (length > old)
            std::memset(p + old, 0, static_cast<std::size_t>(length - old));
        return p;
    }

private:
    void grow(std::uint64_t newLength, std::uint64_t zeroEnd = UINT64_MAX);
    unsigned char *extendedBytes(std::uint64_t length);
    bool pointsInto(const void *p) const;
    unsigned char *bytes();

    PvFlatMemBufVector m_data;
    std::uint32_t m_position = 0;
};
