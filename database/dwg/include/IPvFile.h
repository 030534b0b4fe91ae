#pragma once

// The abstract file under the database's plain files.

#include "PvDatabaseExport.h"

#include <cstdint>

/// An open file of the file layer. Operations answer their failure (false, 0 or a status) and
/// throw nothing. Status values: 0 success, 1 not found, 2 already exists, 3 invalid name or
/// other error, 4 access denied, 5 out of memory while loading, 6 not opened or out of memory,
/// 41 read past the end, 211 the block had to grow, 1002 the file could not be read whole, 1003
/// the image could not be written back.
class PVDATABASE_EXPORT IPvFile
{
public:
    IPvFile() = default;
    IPvFile(const IPvFile &) = delete;
    IPvFile &operator=(const IPvFile &) = delete;
    virtual ~IPvFile() = default;

    virtual std::int64_t tell() = 0;
    /// Moves by distance in direction (1 forward, -1 backward) from origin (0 start, 1 current
    /// position, 2 end); answers the position afterwards.
    virtual std::int64_t seek(std::int64_t distance, int direction, int origin) = 0;
    virtual bool isEOF() = 0;
    virtual void rewind() = 0;
    virtual std::int64_t size() = 0;
    /// The underlying stream handle.
    virtual void *id() = 0;
    virtual bool flush() = 0;
    virtual bool isOpened() = 0;
    /// flag: write back a memory image first where the file keeps one.
    virtual void close(bool flag) = 0;
    /// The last component of the full name.
    virtual const wchar_t *fileName() const = 0;
    virtual const wchar_t *fullName() const = 0;
    virtual void setFullName(const wchar_t *name) = 0;
    virtual bool isDirty() = 0;
    /// The last-modification time in seconds, low 32 bits.
    virtual std::uint32_t fileIdentifier() = 0;
    virtual int status() = 0;
    /// Ends the file at the current position.
    virtual void setEOF(bool flag) = 0;
    virtual void deleteFile() = 0;
    /// Answers the bytes written: count, or 0 when they could not all be written.
    virtual std::uint32_t write(const void *bytes, std::uint32_t count) = 0;
    /// Answers the bytes read.
    virtual std::uint32_t read(void *bytes, std::uint32_t count) = 0;
    /// Opens the file of the full name; answers a status. createMode: 0 and 2 create or
    /// empty, 1 append, 3 and 4 open an existing file.
    virtual int create(int createMode, std::uint32_t accessMode, std::uint32_t shareMode) = 0;
    /// Sets fileName from the full name; answers 3 when that fails.
    virtual int parseFileName() = 0;
};
