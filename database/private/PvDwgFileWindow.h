#pragma once

// Not public: the resident part of a mapped drawing file while a loader reads it.

#include "PvDatabaseExport.h"

#include <cstdint>

class PvStreamBuf;

/// Counts the bytes a loader reads from its file stream. Each time kWindow more were read, a
/// mapped file stream is mapped afresh at the same position: the pages read so far, whose bytes
/// the loader has copied out, stop counting in the process's resident memory instead of staying
/// there until the file closes. The stream reads the same bytes as before; any other stream is
/// left alone.
class PVDATABASE_EXPORT PvDwgFileWindow
{
public:
    static constexpr std::uint64_t kWindow = 256 * 1024;

    /// count more bytes were read from stream.
    void read(PvStreamBuf *stream, std::uint64_t count)
    {
        m_read += count;
        if (m_read >= kWindow)
            release(stream);
    }

    /// Gives the pages of stream read so far back now, for a part of the file read once.
    void release(PvStreamBuf *stream);

private:
    std::uint64_t m_read = 0;
};
