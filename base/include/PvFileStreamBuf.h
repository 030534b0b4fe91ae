// Byte streams over files, opened with Win32-style access, share and disposition arguments.
#pragma once

#include "PvFlatMemBuf.h"
#include "PvOsBaseExport.h"
#include "PvStreamBuf.h"
#include "TavoErrorStatus.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

class CStringList;

/// A stream over a named file.
class PVOSBASE_EXPORT PvFileStreamBuf : public PvStreamBuf
{
public:
    ~PvFileStreamBuf() override;

    /// The name the file was opened with, null when closed.
    virtual const wchar_t *fileName() const = 0;
    virtual std::uint32_t shareMode() const = 0;
    /// The C library stream, null when closed.
    virtual FILE *fileHandle() const = 0;
    virtual void close() = 0;
};

/// A file stream over a C library stream; also the read-write stream. Throws Tavo::ErrorStatus
/// values and the wide texts "No filename!", "File internal error!" and "Write file error!".
class PVOSBASE_EXPORT PvFileStreamBufImpl : public PvFileStreamBuf
{
public:
    PvFileStreamBufImpl();
    /// Wraps a stream that the caller opened; the buffer closes it.
    explicit PvFileStreamBufImpl(FILE *stream);
    ~PvFileStreamBufImpl() override;

    /// Opens name, closing any file open in this buffer first. Returns eOk, eFileAccessErr (the
    /// file is missing or not accessible for open-existing, or already opened for exclusive use
    /// in this process), eFilerError (the C library cannot open it) or eFileSharingViolation
    /// (another process locks it). Throws eCantOpenFile (a directory; create-new of an existing
    /// file; truncate-existing of a file that cannot be written), eNotApplicable (an unknown
    /// disposition) and the wide text "No filename!" for a null or empty name.
    virtual Tavo::ErrorStatus open(const wchar_t *name, PvIO::AccessMode access,
                                   PvIO::ShareMode share, PvIO::CreationDisposition disposition);

    std::uint64_t tell() override;
    /// The size the system reports; bytes still buffered by the C library are not counted.
    std::uint64_t length() override;
    /// Moves to the end of the file; the file is not shortened.
    void truncate() override;
    /// Returns 0, or all bits set when a seek by an offset whose low 32 bits are all set fails.
    std::uint64_t seek(std::uint64_t offset, PvIO::SeekType type) override;
    /// Throws eFilerError when fewer than count bytes could be read.
    void readBytes(void *buf, std::uint32_t count) override;
    using PvStreamBuf::readBytes;
    void writeBytes(const void *buf, std::uint32_t count) override;
    using PvStreamBuf::writeBytes;
    void getBytes(void *buf, std::uint32_t count) override;
    /// Leaves the position after the bytes.
    void getBytes(std::uint64_t position, void *buf, std::uint32_t count) override;
    void setBytes(const void *buf, std::uint32_t count) override;
    /// Leaves the position after the bytes.
    void setBytes(std::uint64_t position, const void *buf, std::uint32_t count) override;

    const wchar_t *fileName() const override;
    std::uint32_t shareMode() const override;
    FILE *fileHandle() const override;
    /// Flushes written bytes, releases the lock and forgets the name.
    void close() override;

    /// Names of the files this process holds open for exclusive read-write use.
    static CStringList m_cstrAlreadyOpenFiles;

protected:
    /// The open stream; throws "File internal error!" when the buffer is closed.
    FILE *stream() const;

    FILE *m_pStream = nullptr;
    wchar_t *m_pFileName = nullptr;
    std::uint32_t m_shareMode = 0;
    bool m_modified = false;
    int m_fd = -1;
    bool m_registered = false;

private:
    std::size_t readSome(void *buf, std::uint32_t count);

    bool m_writing = false; // a read after a write needs the stream re-synchronised
};

/// The read-write file stream.
class PVOSBASE_EXPORT PvFileIOStreamBuf : public PvFileStreamBufImpl
{
public:
    using PvFileStreamBufImpl::PvFileStreamBufImpl;
    ~PvFileIOStreamBuf() override;
};

/// The read stream: maps the whole file into memory when it can, else reads through the C
/// library stream. Writing throws "Write file error!". As the reads of a mapped stream move forward
/// through the file, the pages more than kKeptBehind bytes behind them go back to the system, so
/// that a file read from start to end does not stay resident as a whole.
class PVOSBASE_EXPORT PvFileIStreamBuf : public PvFileStreamBufImpl
{
public:
    /// Opens the file and stores a failing status through status (which the caller sets to
    /// eOk), also a status or text thrown by the open; the buffer then stays closed.
    PvFileIStreamBuf(const wchar_t *name, Tavo::ErrorStatus *status, PvIO::AccessMode access,
                     PvIO::ShareMode share, PvIO::CreationDisposition disposition);
    ~PvFileIStreamBuf() override;

    /// Maps the opened file; on any failure the stream reads through the C library.
    void init();

    bool isMapped() const { return m_pMapped != nullptr; }

    std::uint64_t tell() override;
    std::uint64_t length() override;
    /// Throws "Out of file stream buffer!" when mapped and the target lies beyond the length.
    std::uint64_t seek(std::uint64_t offset, PvIO::SeekType type) override;
    /// Throws "End of file!" (mapped) or eFilerError (unmapped) at a short read.
    void readBytes(void *buf, std::uint32_t count) override;
    using PvFileStreamBufImpl::readBytes;
    /// Advances like readBytes.
    void getBytes(void *buf, std::uint32_t count) override;
    using PvFileStreamBufImpl::getBytes;
    void writeBytes(const void *buf, std::uint32_t count) override;
    using PvFileStreamBufImpl::writeBytes;
    void setBytes(const void *buf, std::uint32_t count) override;
    using PvFileStreamBufImpl::setBytes;
    void truncate() override;
    void close() override;

    /// How far behind the furthest read the mapped pages are kept.
    static constexpr std::uint64_t kKeptBehind = 1u << 20;

    // For a reader that knows it reads this class itself and that the file is mapped: the
    // steps of a mapped file without a call each.
    /// length() of a mapped file.
    std::uint64_t mappedLength() const { return m_mappedLength; }

    /// tell() of a mapped file.
    std::uint64_t mappedPosition() const { return m_mappedPos; }

    /// seek(at, PvIO::eSeekBegin) of a mapped file, for at no further than its length.
    void seekMapped(std::uint64_t at) { m_mappedPos = at; }

    /// readBytes(buf, count) of a mapped file.
    void readMapped(void *buf, std::uint32_t count)
    {
        if (count > m_mappedLength - m_mappedPos)
            throw L"End of file!";
        const std::uint64_t start = m_mappedPos;
        const unsigned char *from = m_pMapped + start;
        // The record frames' short sizes and checks are moved without the library call.
        if (count == 2)
            std::memcpy(buf, from, 2);
        else if (count == 1)
            *static_cast<unsigned char *>(buf) = *from;
        else if (count)
            std::memcpy(buf, from, count);
        const std::uint64_t end = start + count;
        m_mappedPos = end;
        // A read going on from the last one, short of pages to give back, only moves the run's
        // end, as releaseBehind would.
        if (start >= m_releasedTo && start <= m_lastReadEnd + kKeptBehind
            && end - m_releasedTo < 2 * kKeptBehind) {
            m_lastReadEnd = end;
            return;
        }
        releaseBehind(start);
    }

private:
    void unmap();
    /// Follows the read that began at start and ended at the position: gives back the pages
    /// more than kKeptBehind bytes behind it when it continues the reads before it.
    void releaseBehind(std::uint64_t start);

    const unsigned char *m_pMapped = nullptr;
    std::uint64_t m_mappedLength = 0;
    std::uint64_t m_mappedPos = 0;
    std::uint64_t m_releasedTo = 0; // where the current run of reads began or was given back to
    std::uint64_t m_lastReadEnd = 0;
};

/// The write stream: gathers small writes in a write-behind buffer of up to 16384 bytes, which
/// every other operation writes out first.
class PVOSBASE_EXPORT PvFileOStreamBuf : public PvFileStreamBufImpl
{
public:
    static constexpr std::uint32_t kWriteBehindSize = 16384;

    /// As the read stream's constructor. The write-behind buffer is part of the stream, always
    /// kWriteBehindSize bytes; bufferSize is taken for the callers that name one.
    PvFileOStreamBuf(const wchar_t *name, Tavo::ErrorStatus *status, PvIO::AccessMode access,
                     PvIO::ShareMode share, PvIO::CreationDisposition disposition,
                     std::uint32_t bufferSize);
    ~PvFileOStreamBuf() override;

    std::uint64_t tell() override;
    /// The larger of the system's size and tell().
    std::uint64_t length() override;
    bool isEOS() override;
    void truncate() override;
    std::uint64_t seek(std::uint64_t offset, PvIO::SeekType type) override;
    void readBytes(void *buf, std::uint32_t count) override;
    using PvFileStreamBufImpl::readBytes;
    void writeBytes(const void *buf, std::uint32_t count) override;
    using PvFileStreamBufImpl::writeBytes;
    void getBytes(void *buf, std::uint32_t count) override;
    void getBytes(std::uint64_t position, void *buf, std::uint32_t count) override;
    void setBytes(const void *buf, std::uint32_t count) override;
    void setBytes(std::uint64_t position, const void *buf, std::uint32_t count) override;
    void close() override;

    /// Bytes waiting in the write-behind buffer.
    std::uint32_t bufferedBytes() const;
    /// Writes the buffered bytes at the stream's position and empties the buffer.
    void flushBuffer();

private:
    // Each small write is one copy into this buffer.
    unsigned char m_writeBehind[kWriteBehindSize];
    std::uint32_t m_buffered = 0;
};

/// A new stream over name, opened; a failing status is stored through status. The stream is
/// returned even when the open failed.
PVOSBASE_EXPORT PvFileStreamBufImpl *
createFileStreamBuf(const wchar_t *name, Tavo::ErrorStatus *status, PvIO::AccessMode access,
                    PvIO::ShareMode share, PvIO::CreationDisposition disposition);
PVOSBASE_EXPORT PvFileIOStreamBuf *
createFileIOStreamBuf(const wchar_t *name, Tavo::ErrorStatus *status, PvIO::AccessMode access,
                      PvIO::ShareMode share, PvIO::CreationDisposition disposition);
/// Wraps a stream the caller opened; the buffer has no name and closes the stream.
PVOSBASE_EXPORT PvFileIOStreamBuf *createFileIOStreamBuf(FILE *stream);
PVOSBASE_EXPORT PvFileIStreamBuf *
createFileIStreamBuf(const wchar_t *name, Tavo::ErrorStatus *status, PvIO::AccessMode access,
                     PvIO::ShareMode share, PvIO::CreationDisposition disposition);
PVOSBASE_EXPORT PvFileOStreamBuf *
createFileOStreamBuf(const wchar_t *name, Tavo::ErrorStatus *status, PvIO::AccessMode access,
                     PvIO::ShareMode share, PvIO::CreationDisposition disposition,
                     std::uint32_t bufferSize);
/// Deletes any stream buffer; null is ignored.
PVOSBASE_EXPORT void destoryFileIOStreamBuf(PvStreamBuf *buffer);
