#pragma once

// Not public: stream wrappers that keep a running CRC of the bytes passing through them.

#include "KtHeapOperators.h"
#include "PvDatabaseExport.h"
#include "PvStreamBuf.h"

#include <cstddef>
#include <cstdint>

/// CRC-16 with the reflected polynomial 0xA001 over count bytes, from seed, without inversion.
PVDATABASE_EXPORT std::uint16_t pvCrc16(std::uint16_t seed, const void *bytes, std::size_t count);
/// CRC-32 with the reflected polynomial 0xEDB88320 over count bytes, from seed, without
/// inversion (the standard check value needs seed 0xFFFFFFFF and the complement of the result).
PVDATABASE_EXPORT std::uint32_t pvCrc32(std::uint32_t seed, const void *bytes, std::size_t count);

/// Wraps a stream it does not own and runs every byte read or written through crc8. The user
/// seeds the CRC before a block and reads it after. Gets and sets pass the CRC by; seeks, tell,
/// length and truncate are the wrapped stream's.
class PVDATABASE_EXPORT PvStreamWithCrc : public PvStreamBuf, public KtHeapOperators
{
public:
    using KtHeapOperators::operator new;
    using KtHeapOperators::operator delete;

    explicit PvStreamWithCrc(PvStreamBuf *stream) : m_pStream(stream) {}

    ~PvStreamWithCrc() override;

    bool isEOS() override;
    std::uint64_t tell() override;
    std::uint64_t length() override;
    void truncate() override;
    std::uint64_t seek(std::uint64_t offset, PvIO::SeekType type) override;
    unsigned char readByte() override;
    unsigned char readByte(std::uint64_t position) override;
    void writeByte(unsigned char byte) override;
    void writeByte(std::uint64_t position, unsigned char byte) override;
    void readBytes(void *buf, std::uint32_t count) override;
    void readBytes(std::uint64_t position, void *buf, std::uint32_t count) override;
    void writeBytes(const void *buf, std::uint32_t count) override;
    void writeBytes(std::uint64_t position, const void *buf, std::uint32_t count) override;
    /// At the wrapper's position, which stays.
    void getBytes(void *buf, std::uint32_t count) override;
    void getBytes(std::uint64_t position, void *buf, std::uint32_t count) override;
    void setBytes(const void *buf, std::uint32_t count) override;
    void setBytes(std::uint64_t position, const void *buf, std::uint32_t count) override;

    virtual void crc8(unsigned char byte) = 0;
    virtual void crc8(const void *bytes, std::uint32_t count) = 0;

    PvStreamBuf *stream() const { return m_pStream; }

protected:
    PvStreamBuf *m_pStream;
};

class PVDATABASE_EXPORT PvStreamWithCrc16 : public PvStreamWithCrc
{
public:
    explicit PvStreamWithCrc16(PvStreamBuf *stream) : PvStreamWithCrc(stream) {}

    ~PvStreamWithCrc16() override;

    void crc8(unsigned char byte) override;
    void crc8(const void *bytes, std::uint32_t count) override;

    std::uint16_t crc() const { return m_crc; }

    void setCrc(std::uint16_t crc) { m_crc = crc; }

private:
    std::uint16_t m_crc = 0;
};

class PVDATABASE_EXPORT PvStreamWithCrc32 : public PvStreamWithCrc
{
public:
    explicit PvStreamWithCrc32(PvStreamBuf *stream) : PvStreamWithCrc(stream) {}

    ~PvStreamWithCrc32() override;

    void crc8(unsigned char byte) override;
    void crc8(const void *bytes, std::uint32_t count) override;

    std::uint32_t crc() const { return m_crc; }

    void setCrc(std::uint32_t crc) { m_crc = crc; }

private:
    std::uint32_t m_crc = 0;
};
