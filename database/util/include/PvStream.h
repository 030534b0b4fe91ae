#pragma once

// Typed streams: values as little-endian memory images and length-prefixed strings.

#include "KtGeMatrix2d.h"
#include "KtGeMatrix3d.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGeScale2d.h"
#include "KtGeScale3d.h"
#include "KtGeVector2d.h"
#include "KtGeVector3d.h"
#include "PvDatabaseExport.h"
#include "PvStreamBuf.h"

#include <cstdint>

/// A positioned stream of bytes. Failures are thrown by whatever holds the bytes: PvException
/// from the memory buffers, PvErrorStatus from the string readers.
class PVDATABASE_EXPORT PvStream
{
public:
    PvStream() = default;
    PvStream(const PvStream &) = delete;
    PvStream &operator=(const PvStream &) = delete;
    virtual ~PvStream();

    virtual std::uint64_t tell() = 0;
    virtual void seek(std::uint64_t position, PvIO::SeekType type) = 0;
    virtual std::uint64_t length() = 0;
    virtual void truncate() = 0;
    /// tell() at or beyond length().
    virtual bool isEOS();
};

/// Reads each value as the image write put down: no tag, no padding, no byte swapping.
class PVDATABASE_EXPORT PvIStream : public virtual PvStream
{
public:
    virtual void readBytes(void *buf, std::uint32_t count) = 0;
    virtual void readInt8(std::int8_t &value);
    virtual void readInt16(std::int16_t &value);
    virtual void readInt32(std::int32_t &value);
    virtual void readInt64(std::int64_t &value);
    virtual void readUInt8(std::uint8_t &value);
    virtual void readUInt16(std::uint16_t &value);
    virtual void readUInt32(std::uint32_t &value);
    virtual void readUInt64(std::uint64_t &value);
    virtual void readChar(char &value);
    /// Four bytes: one UTF-32 code unit.
    virtual void readWChar(wchar_t &value);
    /// One byte; any value other than 0 reads as true.
    virtual void readBool(bool &value);
    virtual void readFloat(float &value);
    virtual void readDouble(double &value);
    /// A pointer value; meaningful only inside the process that wrote it.
    virtual void readAddress(void *&value);
    virtual void readPoint2d(KtGePoint2d &value);
    virtual void readPoint3d(KtGePoint3d &value);
    virtual void readVector2d(KtGeVector2d &value);
    virtual void readVector3d(KtGeVector3d &value);
    /// Nine doubles, row by row.
    virtual void readMatrix2d(KtGeMatrix2d &value);
    /// Sixteen doubles, row by row.
    virtual void readMatrix3d(KtGeMatrix3d &value);
    virtual void readScale2d(KtGeScale2d &value);
    virtual void readScale3d(KtGeScale3d &value);
    /// A 32-bit byte count, then the bytes. text becomes null for a count of 0, otherwise a
    /// NUL-terminated copy from malloc that the caller frees with free. A negative count or one
    /// beyond the bytes left throws PvErrorStatus(eInvalidInput) with text null and nothing
    /// allocated; the stream then stands after the count.
    virtual void readRawStr(char *&text);
    /// As the narrow form, with a character count and four bytes per character.
    virtual void readRawStr(wchar_t *&text);
};

/// Writes each value as its memory image; the counterpart of PvIStream, slot for slot.
class PVDATABASE_EXPORT PvOStream : public virtual PvStream
{
public:
    virtual void writeBytes(const void *buf, std::uint32_t count) = 0;
    virtual void writeInt8(std::int8_t value);
    virtual void writeInt16(std::int16_t value);
    virtual void writeInt32(std::int32_t value);
    virtual void writeInt64(std::int64_t value);
    virtual void writeUInt8(std::uint8_t value);
    virtual void writeUInt16(std::uint16_t value);
    virtual void writeUInt32(std::uint32_t value);
    virtual void writeUInt64(std::uint64_t value);
    virtual void writeChar(char value);
    virtual void writeWChar(wchar_t value);
    /// The byte 0 or 1.
    virtual void writeBool(bool value);
    virtual void writeFloat(float value);
    virtual void writeDouble(double value);
    virtual void writeAddress(const void *value);
    virtual void writePoint2d(const KtGePoint2d &value);
    virtual void writePoint3d(const KtGePoint3d &value);
    virtual void writeVector2d(const KtGeVector2d &value);
    virtual void writeVector3d(const KtGeVector3d &value);
    virtual void writeMatrix2d(const KtGeMatrix2d &value);
    virtual void writeMatrix3d(const KtGeMatrix3d &value);
    virtual void writeScale2d(const KtGeScale2d &value);
    virtual void writeScale3d(const KtGeScale3d &value);
    /// The byte count as a 32-bit integer, then the bytes without terminator; null and the
    /// empty text both write the count 0. A text longer than 2^31 - 1 bytes throws
    /// PvErrorStatus(eInvalidInput) and writes nothing.
    virtual void writeRawStr(const char *text);
    /// As the narrow form, with the character count and four bytes per character.
    virtual void writeRawStr(const wchar_t *text);
};

class PVDATABASE_EXPORT PvIOStream : public PvIStream, public PvOStream
{};

/// A typed stream over the PvStreamBuf that streamBuf() gives. Without one it is empty and
/// inert: tell() is all bits set, length() 0, isEOS() true, and reads and writes do nothing.
class PVDATABASE_EXPORT PvBufStream : public PvIOStream
{
public:
    ~PvBufStream() override;

    std::uint64_t tell() override;
    void seek(std::uint64_t position, PvIO::SeekType type) override;
    std::uint64_t length() override;
    void truncate() override;
    bool isEOS() override;
    void readBytes(void *buf, std::uint32_t count) override;
    void writeBytes(const void *buf, std::uint32_t count) override;

    /// The buffer; none in this class.
    virtual PvStreamBuf *streamBuf();
    virtual const PvStreamBuf *streamBuf() const;
    /// Appends other's bytes from its position to its end at this stream's position
    /// (PvStreamBuf::copyFrom with 0 and 0). A null other does nothing.
    virtual void copyFrom(PvBufStream *other);
    /// Writes this stream's bytes from its position into other (PvStreamBuf::copyTo with 0
    /// and 0). A null other does nothing.
    virtual void copyTo(PvBufStream *other);
};
