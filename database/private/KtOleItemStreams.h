#pragma once

// Not public: the byte streams that carry an OLE frame's item block between its item handler
// and the DWG and DXF filers.

#include "KtDbObjectId.h"
#include "PvDatabaseExport.h"
#include "PvStreamBuf.h"
#include "PvVector.h"

#include <cstdint>

class KtDbDwgFiler;
class KtDbDxfFiler;

/// The base of the streams that read an item block: they know the frame being read.
class PVDATABASE_EXPORT KtOleItemInitStream : public PvStreamBuf
{
public:
    ~KtOleItemInitStream() override;
    /// The object id of the frame being read.
    virtual KtDbObjectId frameId() const = 0;

    // Streams that only read: these do nothing.
    void truncate() override;
    void setBytes(const void *buf, std::uint32_t count) override;
    void setBytes(std::uint64_t position, const void *buf, std::uint32_t count) override;
    void getBytes(std::uint64_t position, void *buf, std::uint32_t count) override;
};

/// The item block of a DWG record: count bytes read through the filer out of the declared
/// length. A read the filer cannot give throws PvErrorStatus with the filer's status.
class PVDATABASE_EXPORT DWG_OLE_In_Stream : public KtOleItemInitStream
{
public:
    DWG_OLE_In_Stream(KtDbDwgFiler *filer, std::uint32_t length, KtDbObjectId frameId);
    ~DWG_OLE_In_Stream() override;

    std::uint64_t tell() override { return m_read; }

    std::uint64_t length() override { return m_length; }

    /// Nothing; 0.
    std::uint64_t seek(std::uint64_t offset, PvIO::SeekType type) override;
    unsigned char getByte() override;
    void readBytes(void *buf, std::uint32_t count) override;
    void getBytes(void *buf, std::uint32_t count) override;
    /// Nothing.
    void writeBytes(const void *buf, std::uint32_t count) override;

    KtDbObjectId frameId() const override { return m_frameId; }

private:
    KtDbDwgFiler *m_pFiler;
    std::uint32_t m_length;
    std::uint32_t m_read = 0;
    KtDbObjectId m_frameId;
};

/// The item block of a DXF object, pulled out of the 310 groups that follow group 90. Other
/// groups met on the way are skipped. A request for more than is left of the declared length
/// reads nothing; when the object's groups end first, the bytes that came are delivered and
/// PvErrorStatus (eEndOfObject) is thrown.
class PVDATABASE_EXPORT DXF_OLE_In_Stream : public KtOleItemInitStream
{
public:
    DXF_OLE_In_Stream(KtDbDxfFiler *filer, std::uint32_t length, KtDbObjectId frameId);
    ~DXF_OLE_In_Stream() override;

    std::uint64_t tell() override { return m_delivered; }

    std::uint64_t length() override { return m_length; }

    /// Nothing; 0.
    std::uint64_t seek(std::uint64_t offset, PvIO::SeekType type) override;
    unsigned char getByte() override;
    void readBytes(void *buf, std::uint32_t count) override;
    void getBytes(void *buf, std::uint32_t count) override;
    /// Nothing.
    void writeBytes(const void *buf, std::uint32_t count) override;

    KtDbObjectId frameId() const override { return m_frameId; }

private:
    KtDbDxfFiler *m_pFiler;
    PvVector<unsigned char> m_chunk;
    std::uint32_t m_position = 0;
    std::uint32_t m_delivered = 0;
    std::uint32_t m_length;
    KtDbObjectId m_frameId;
};

/// Writes bytes as 310 groups of 32 bytes; fewer than 32 wait in the buffer for more, and the
/// writer ends with flush.
class PVDATABASE_EXPORT DXF_OLE_Out_Stream : public PvStreamBuf
{
public:
    explicit DXF_OLE_Out_Stream(KtDbDxfFiler *filer) : m_pFiler(filer) {}

    ~DXF_OLE_Out_Stream() override;

    void putBytes(const void *data, std::uint32_t count);
    /// The bytes still waiting, as a last 310 group; nothing when none wait.
    void flush();

    std::uint32_t waiting() const { return m_count; }

    std::uint64_t tell() override { return 0; }

    std::uint64_t length() override { return 0; }

    std::uint64_t seek(std::uint64_t offset, PvIO::SeekType type) override;
    void truncate() override;
    void readBytes(void *buf, std::uint32_t count) override;
    void writeBytes(const void *buf, std::uint32_t count) override;
    void getBytes(void *buf, std::uint32_t count) override;
    void getBytes(std::uint64_t position, void *buf, std::uint32_t count) override;
    void setBytes(const void *buf, std::uint32_t count) override;
    void setBytes(std::uint64_t position, const void *buf, std::uint32_t count) override;

private:
    void writeChunk(const unsigned char *data, std::uint32_t count);

    KtDbDxfFiler *m_pFiler;
    unsigned char m_buffer[32] = {};
    std::uint32_t m_count = 0;
};
