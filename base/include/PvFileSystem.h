// File-system questions the libraries ask, and the path split every caller sees.
#pragma once

#include "PvOsBaseExport.h"
#include "PvStreamBuf.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <ctime>

struct stat;

/// Wide paths become UTF-8 names for the system. Most members beyond the existence, access, size
/// and folder queries are fixed-result stubs on this platform: they move and delete nothing.
class PVOSBASE_EXPORT PvFileSystem
{
public:
    /// The system's access test with mode (R_OK, W_OK, ...): 0 when allowed, else -1.
    static int waccess(const wchar_t *path, int mode);
    /// The system's stat: 0 on success, else -1.
    static int wstat(const wchar_t *path, struct stat *st);
    /// Whether path names an existing file; false for folders and for a null or empty path.
    static bool isFileExisting(const wchar_t *path);
    /// Whether path is an existing file (not a folder) that allows the access the mode asks.
    static bool accessFile(const wchar_t *path, PvIO::AccessMode mode);
    /// A write stream (16384-byte write-behind buffer) when access has the write bit, else a
    /// read stream; null when the open failed. Throws eNoFileName for a null or empty path.
    static PvStreamBuf *createFileBuf(const wchar_t *path, PvIO::AccessMode access,
                                      PvIO::ShareMode share, PvIO::CreationDisposition disposition);
    /// The size in bytes, -1 when stat fails.
    static std::int64_t getFileSize(const wchar_t *path);
    /// Whether path names an existing folder (a link to one counts); false for a null or empty
    /// path.
    static bool isDirectory(const wchar_t *path);
    /// Makes the folder path and every missing folder above it. True when the folder exists
    /// afterwards; false for a null or empty path, or when path or a level above it is a file.
    static bool createDirectory(const wchar_t *path);
    /// Copies $TMPDIR (else "/tmp") with its terminator into out and returns out; null, with
    /// nothing written, for a null buffer or one of fewer than length + 1 characters.
    static wchar_t *getTempDirectory(wchar_t *out, int size);

    // Stubs: each returns 0, false or null and leaves its outputs untouched.
    static bool createFile(const wchar_t *path);
    static bool deleteFile(const wchar_t *path);
    static bool renameFile(const wchar_t *from, const wchar_t *to);
    static std::time_t getCreationTime(const wchar_t *path);
    static std::time_t getAccessingTime(const wchar_t *path);
    static std::time_t getModificationTime(const wchar_t *path);
    static std::int64_t getFileSize(FILE *handle);
    static bool deleteDirectory(const wchar_t *path);
    static bool setCurrentDirectory(const wchar_t *path);
    static wchar_t *getCurrentDirectory(wchar_t *out, int size);
    static wchar_t *getOSDirectory(wchar_t *out, int size);
    static wchar_t *getSystemDirectory(wchar_t *out, int size);
    static wchar_t *getRunDirectory(wchar_t *out, int size);
    static std::uint64_t getDiskAvailableSpace(const wchar_t *path);
    static std::uint64_t getDiskFreeSpace(const wchar_t *path);
    static std::uint64_t getDiskTotalSpace(const wchar_t *path);
};
