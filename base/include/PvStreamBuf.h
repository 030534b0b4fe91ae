// Abstract byte stream under the drawing filers and the binary readers and writers.
#pragma once

#include "PvOsBaseExport.h"
#include "TavoErrorStatus.h"

#include <cstdint>

/// Win32-style open arguments. Callers pass the numeric values, so they are fixed.
namespace PvIO {

/// Bit flags; both together ask for read-write access.
enum AccessMode : std::uint32_t {
    eRead = 0x80000000u,
    eWrite = 0x40000000u,
    eReadWrite = 0xC0000000u
};

/// Values other than these two are only stored.
enum ShareMode : std::uint32_t {
    eShareRead = 32,     ///< others may read, not write
    eShareReadWrite = 64 ///< others may read and write
};

enum CreationDisposition : std::uint32_t {
    eCreateNew = 1,
    eCreateAlways = 2,
    eOpenExisting = 3,
    eOpenAlways = 4,
    eTruncateExisting = 5
};

enum SeekType : std::uint32_t {
    eSeekBegin = 0,    ///< to the offset
    eSeekForward = 1,  ///< forward from the current position
    eSeekBackward = 2, ///< backward from the current position
    eSeekEnd = 3       ///< relative to the end
};

} // namespace PvIO

/// A byte stream with a current position. Read and write operations move the position past the
/// bytes; get and set operations leave it alone unless a class says otherwise. Positions and
/// lengths are 64-bit, byte counts 32-bit. Failures are thrown: memory streams throw PvException,
/// file streams throw Tavo::ErrorStatus values and constant wide texts.
class PVOSBASE_EXPORT PvStreamBuf
{
public:
    PvStreamBuf() = default;
    PvStreamBuf(const PvStreamBuf &) = delete;
    PvStreamBuf &operator=(const PvStreamBuf &) = delete;
    virtual ~PvStreamBuf();

    /// tell() >= length().
    virtual bool isEOS();
    virtual std::uint64_t tell() = 0;
    virtual std::uint64_t length() = 0;
    /// Does nothing unless the stream can change its length.
    virtual void setlength(std::uint64_t length);
    virtual void truncate() = 0;
    /// seek(0, eSeekBegin).
    virtual void rewind();
    /// The stream's bytes when it keeps them in memory, otherwise null.
    virtual unsigned char *buffer();
    virtual const unsigned char *buffer() const;
    virtual std::uint64_t seek(std::uint64_t offset, PvIO::SeekType type) = 0;

    virtual unsigned char readByte();
    virtual unsigned char readByte(std::uint64_t position);
    virtual void writeByte(unsigned char byte);
    virtual void writeByte(std::uint64_t position, unsigned char byte);
    virtual unsigned char getByte();
    virtual unsigned char getByte(std::uint64_t position);
    virtual void setByte(unsigned char byte);
    virtual void setByte(std::uint64_t position, unsigned char byte);

    virtual void readBytes(void *buf, std::uint32_t count) = 0;
    /// Throws PvException ("Out of stream buffer!") when position + count exceeds the length.
    /// Reading at another position than the current one restores the current position.
    virtual void readBytes(std::uint64_t position, void *buf, std::uint32_t count);
    virtual void writeBytes(const void *buf, std::uint32_t count) = 0;
    /// As readBytes(position, ...), in the other direction.
    virtual void writeBytes(std::uint64_t position, const void *buf, std::uint32_t count);
    virtual void getBytes(void *buf, std::uint32_t count) = 0;
    virtual void getBytes(std::uint64_t position, void *buf, std::uint32_t count) = 0;
    virtual void setBytes(const void *buf, std::uint32_t count) = 0;
    virtual void setBytes(std::uint64_t position, const void *buf, std::uint32_t count) = 0;

    /// Writes bytes of source at this stream's position: with from and to both 0, from the
    /// source's position to its end, otherwise |to - from| bytes from the smaller of the two.
    /// The source's position is restored; a null source does nothing.
    virtual void copyFrom(PvStreamBuf *source, std::uint64_t from, std::uint64_t to);
    /// Writes bytes from this stream's position to destination: with from and to both 0 as many
    /// as the destination has left, otherwise |to - from| bytes at the smaller of the two, cut
    /// to what this stream has left. This stream's position is restored; null does nothing.
    virtual void copyTo(PvStreamBuf *destination, std::uint64_t from, std::uint64_t to);
};

/// Common base of the streams that keep their bytes in memory.
class PVOSBASE_EXPORT PvMemStreamBuf : public PvStreamBuf
{
public:
    ~PvMemStreamBuf() override;
};
