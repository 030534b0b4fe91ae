#pragma once

// A file held whole in memory over a disk file.

#include "PvDiskFile.h"

class KtDbMemoryBlockBuffer;

template <class Buffer> class PvUnixFile;

/// The whole file is read into one memory block when it opens; reads and writes work on the
/// block, and flush writes it back when the file is dirty (written or renamed). status() keeps
/// the last status of the file layer (374 until the file opens).
template <> class PVDATABASE_EXPORT PvUnixFile<KtDbMemoryBlockBuffer> : public PvCommonFile
{
public:
    explicit PvUnixFile(const wchar_t *fullName = nullptr);
    ~PvUnixFile() override;

    std::int64_t tell() override;
    std::int64_t seek(std::int64_t distance, int direction, int origin) override;
    std::int64_t size() override;
    void *id() override;
    /// Writes the image back when dirty; false without an open file or when not all was written.
    bool flush() override;
    bool isOpened() override;
    /// With flag set, flushes first.
    void close(bool flag) override;
    std::uint32_t fileIdentifier() override;
    int status() override;
    /// Does nothing.
    void setEOF(bool flag) override;
    /// Does nothing.
    void deleteFile() override;
    std::uint32_t write(const void *bytes, std::uint32_t count) override;
    std::uint32_t read(void *bytes, std::uint32_t count) override;
    /// Opens the disk file (its status on failure) and reads it whole; 0, or 5 when the block
    /// cannot be allocated.
    int create(int createMode, std::uint32_t accessMode, std::uint32_t shareMode) override;
    void setFullName(const wchar_t *name) override;

private:
    // Grows the block to at least needed bytes; false (status 6) when that fails.
    bool grow(std::int64_t needed);

    PvDiskFile m_disk;
    unsigned char *m_pImage = nullptr;
    std::int32_t m_position = 0;
    std::int32_t m_size = 0;
    std::int32_t m_capacity = 0;
    std::int32_t m_growStep = 1024;
    std::int32_t m_status = 374;
};
