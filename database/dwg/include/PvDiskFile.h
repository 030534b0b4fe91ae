#pragma once

// Plain files of the file layer: the name handling every file shares and the disk file over a C
// library stream.

#include <cstdio>

#include "IPvFile.h"

/// The full name and the file name (its last component) of a file, and the dirty flag.
class PVDATABASE_EXPORT PvCommonFile : public IPvFile
{
public:
    /// Copies fullName (null keeps none) and derives the file name from it.
    explicit PvCommonFile(const wchar_t *fullName = nullptr);
    ~PvCommonFile() override;

    /// Whether the position is at or past the size.
    bool isEOF() override;
    void rewind() override;
    const wchar_t *fileName() const override;
    const wchar_t *fullName() const override;
    /// Marks the file dirty, replaces the full name and derives the file name again.
    void setFullName(const wchar_t *name) override;
    bool isDirty() override;
    int parseFileName() override;

protected:
    wchar_t *m_pFullName = nullptr;
    wchar_t *m_pFileName = nullptr;
    bool m_dirty = false;
};

/// A file on disk through a C library stream. create modes: 0 and 2 create or empty ("w+"), 1
/// appends ("a+"), 3 and 4 open an existing file, for reading only with access mode 1. Folders
/// on the way are made only when creating.
class PVDATABASE_EXPORT PvDiskFile : public PvCommonFile
{
public:
    explicit PvDiskFile(const wchar_t *fullName = nullptr);
    ~PvDiskFile() override;

    std::int64_t tell() override;
    /// Moves only to a target between 0 and the size; answers the position, 0 when not open.
    std::int64_t seek(std::int64_t distance, int direction, int origin) override;
    std::int64_t size() override;
    /// The FILE stream.
    void *id() override;
    bool flush() override;
    bool isOpened() override;
    /// Closes the stream whatever flag says.
    void close(bool flag) override;
    std::uint32_t fileIdentifier() override;
    /// 1.
    int status() override;
    void setEOF(bool flag) override;
    /// Does nothing.
    void deleteFile() override;
    std::uint32_t write(const void *bytes, std::uint32_t count) override;
    std::uint32_t read(void *bytes, std::uint32_t count) override;
    /// 0, 3 (no name or another failure), 1 (not found), 2 (exists), 4 (access denied).
    int create(int createMode, std::uint32_t accessMode, std::uint32_t shareMode) override;

private:
    std::FILE *m_pStream = nullptr;
    std::uint32_t m_accessMode = 0;
    std::uint32_t m_shareMode = 0;
};

/// Makes the folder of path and the folders above it (permission 0700); true when it exists
/// afterwards. A path without a folder part answers false.
PVDATABASE_EXPORT bool _CreateDirIfNotExists(const wchar_t *path);

/// The last-modification time of the file of name in seconds, low 32 bits; 0 when unknown.
PVDATABASE_EXPORT std::uint32_t pvFileModificationTime(const char *name);
