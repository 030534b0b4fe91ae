// File streams over C library streams, with Win32-style open arguments.
#include "PvFileStreamBuf.h"

#include "PvCharOp.h"
#include "PvCrtShims.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <fcntl.h>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "CStringList.h"

CStringList PvFileStreamBufImpl::m_cstrAlreadyOpenFiles(10);

namespace {
const wchar_t kNoFileName[] = L"No filename!";
const wchar_t kInternalError[] = L"File internal error!";
const wchar_t kWriteError[] = L"Write file error!";

// Lock over the whole file, owned by the open file description: it conflicts with the locks of
// every other open of the file, in this process or another, and goes when the descriptor closes.
int lockWholeFile(int fd, short type)
{
    struct flock lock;
    std::memset(&lock, 0, sizeof lock);
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;
    return ::fcntl(fd, F_OFD_SETLK, &lock);
}

// Whether a lock failed because another open holds a conflicting one (not because the file
// system has no locks).
bool heldElsewhere(int error)
{
    return error == EAGAIN || error == EACCES;
}

bool deniedAccess(int error)
{
    return error == EACCES || error == EROFS || error == EPERM;
}

// fopen cannot open an existing file for writing without truncating it or asking for read
// access too, so the descriptor is opened first and the stream put on it.
// A stream opened only for reading takes regular files alone: the open does not wait (a FIFO
// would hold it for ever), and a device, FIFO or socket is refused with EINVAL.
FILE *openStream(const std::string &path, int flags, const char *mode, bool regularOnly)
{
    int fd = ::open(path.c_str(), regularOnly ? flags | O_NONBLOCK : flags, 0666);
    if (fd < 0)
        return nullptr;
    if (regularOnly) {
        struct stat st;
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)
            || ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
            ::close(fd);
            errno = EINVAL;
            return nullptr;
        }
    }
    FILE *file = ::fdopen(fd, mode);
    if (!file) {
        int error = errno;
        ::close(fd);
        errno = error;
    }
    return file;
}

// What an open threw, as the status a caller can test.
template <class Open> Tavo::ErrorStatus openCatching(Open open)
{
    try {
        return open();
    } catch (Tavo::ErrorStatus status) {
        return status;
    } catch (const wchar_t *) {
        return Tavo::eNoFileName; // the only text an open throws
    } catch (...) {
        return Tavo::eFilerError;
    }
}
} // namespace

// ---- PvFileStreamBuf ----------------------------------------------------------------------

PvFileStreamBuf::~PvFileStreamBuf() = default;

// ---- PvFileStreamBufImpl ------------------------------------------------------------------

PvFileStreamBufImpl::PvFileStreamBufImpl() = default;

PvFileStreamBufImpl::PvFileStreamBufImpl(FILE *stream) : m_pStream(stream)
{
    if (stream)
        m_fd = ::fileno(stream);
}

PvFileStreamBufImpl::~PvFileStreamBufImpl()
{
    PvFileStreamBufImpl::close();
}

FILE *PvFileStreamBufImpl::stream() const
{
    if (!m_pStream)
        throw kInternalError;
    return m_pStream;
}

Tavo::ErrorStatus PvFileStreamBufImpl::open(const wchar_t *name, PvIO::AccessMode access,
                                            PvIO::ShareMode share,
                                            PvIO::CreationDisposition disposition)
{
    if (!name || !*name)
        throw kNoFileName;
    close();

    const std::string path = pvWideToUtf8(name);
    const bool wantRead = (access & PvIO::eRead) != 0;
    const bool wantWrite = (access & PvIO::eWrite) != 0;
    int test = (wantRead ? R_OK : 0) | (wantWrite ? W_OK : 0);
    const bool accessible = ::access(path.c_str(), test ? test : F_OK) == 0;
    struct stat st;
    const bool exists = ::lstat(path.c_str(), &st) == 0;
    if (accessible && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        throw Tavo::eCantOpenFile;
    const bool readWritable = ::access(path.c_str(), R_OK | W_OK) == 0;

    // How the file is opened: the system's open flags and the matching stream mode.
    struct Mode
    {
        int flags;
        const char *stream;
    };

    const Mode readWrite = {O_RDWR, "r+b"};
    const Mode readOnly = {O_RDONLY, "rb"};
    const Mode create = wantRead ? Mode{O_RDWR | O_CREAT | O_TRUNC, "w+b"}
                                 : Mode{O_WRONLY | O_CREAT | O_TRUNC, "wb"};
    // An existing file opened read-write although only one direction was asked for may
    // refuse the other; it is then opened for the asked direction alone, never truncated.
    const Mode existing = (wantWrite || share != PvIO::eShareReadWrite) ? readWrite : readOnly;
    const Mode *fallback = nullptr;
    const Mode writeOnly = {O_WRONLY, "wb"};
    if (existing.flags == O_RDWR && !(wantRead && wantWrite))
        fallback = wantWrite ? &writeOnly : &readOnly;

    Mode mode = create;
    switch (disposition) {
    case PvIO::eCreateNew:
        // Never truncate: any existing entry refuses, and the exclusive create closes the gap
        // between this test and the open.
        if (exists)
            throw Tavo::eCantOpenFile;
        mode.flags = (mode.flags & ~O_TRUNC) | O_EXCL;
        fallback = nullptr;
        break;
    case PvIO::eCreateAlways:
        fallback = nullptr;
        break;
    case PvIO::eOpenExisting:
        if (!accessible)
            return Tavo::eFileAccessErr;
        mode = existing;
        break;
    case PvIO::eOpenAlways:
        // An existing file is opened, never truncated, whatever its permissions.
        if (exists) {
            mode = existing;
        } else {
            fallback = nullptr;
        }
        break;
    case PvIO::eTruncateExisting:
        if (!(readWritable && wantWrite))
            throw Tavo::eCantOpenFile;
        fallback = nullptr;
        break;
    default:
        throw Tavo::eNotApplicable;
    }

    FILE *file = openStream(path, mode.flags, mode.stream, !wantWrite);
    if (!file && fallback && deniedAccess(errno))
        file = openStream(path, fallback->flags, fallback->stream, !wantWrite);
    if (!file) {
        if (disposition == PvIO::eCreateNew && errno == EEXIST)
            throw Tavo::eCantOpenFile;
        // Like a folder, a device or FIFO is not a file that can be read.
        if (!wantWrite && errno == EINVAL)
            throw Tavo::eCantOpenFile;
        return Tavo::eFilerError;
    }
    const int fd = ::fileno(file);

    // Share "read" denies other writers: a read-write open takes a write lock, which no other
    // open may share, and a reader takes a read lock, which keeps writers out. Share "read and
    // write" takes no lock. Only opening an existing file for reading and writing insists on
    // its lock; the other opens take theirs when they can.
    if (access == PvIO::eReadWrite && share == PvIO::eShareRead
        && disposition == PvIO::eOpenExisting) {
        if (lockWholeFile(fd, F_WRLCK) != 0 && heldElsewhere(errno)) {
            std::fclose(file);
            return Tavo::eFileSharingViolation;
        }
        // Where the file system has no locks, this process still knows its own opens.
        if (m_cstrAlreadyOpenFiles.Find(name)) {
            std::fclose(file);
            return Tavo::eFileAccessErr;
        }
        m_cstrAlreadyOpenFiles.AddTail(name);
        m_registered = true;
    } else if (share == PvIO::eShareRead) {
        // A stream opened only for writing cannot take a read lock, which is fine.
        (void)lockWholeFile(fd, wantWrite ? F_WRLCK : F_RDLCK);
    }

    m_pStream = file;
    m_fd = fd;
    m_pFileName = PvCharOp::clone(name, std::malloc);
    m_shareMode = share;
    return Tavo::eOk;
}

void PvFileStreamBufImpl::close()
{
    if (m_pStream) {
        if (m_modified)
            std::fflush(m_pStream);
        if (m_fd >= 0)
            (void)lockWholeFile(m_fd, F_UNLCK);
        if (m_registered && m_pFileName) {
            POSITION pos = m_cstrAlreadyOpenFiles.Find(m_pFileName);
            if (pos)
                m_cstrAlreadyOpenFiles.RemoveAt(pos);
        }
        std::fclose(m_pStream);
        m_pStream = nullptr;
    }
    std::free(m_pFileName);
    m_pFileName = nullptr;
    m_fd = -1;
    m_shareMode = 0;
    m_modified = false;
    m_registered = false;
    m_writing = false;
}

std::uint64_t PvFileStreamBufImpl::tell()
{
    if (!m_pStream)
        return 0;
    off_t pos = ::ftello(m_pStream);
    return pos < 0 ? 0 : static_cast<std::uint64_t>(pos);
}

std::uint64_t PvFileStreamBufImpl::length()
{
    struct stat st;
    if (m_fd < 0 || ::fstat(m_fd, &st) != 0)
        return 0;
    return static_cast<std::uint64_t>(st.st_size);
}

void PvFileStreamBufImpl::truncate()
{
    if (::fseeko(stream(), 0, SEEK_END) != 0)
        throw kInternalError;
    m_writing = false;
}

std::uint64_t PvFileStreamBufImpl::seek(std::uint64_t offset, PvIO::SeekType type)
{
    FILE *file = stream();
    int result = -1;
    switch (type) {
    case PvIO::eSeekBegin:
        result = ::fseeko(file, static_cast<off_t>(offset), SEEK_SET);
        break;
    case PvIO::eSeekForward:
        result = ::fseeko(file, static_cast<off_t>(offset), SEEK_CUR);
        break;
    case PvIO::eSeekBackward: {
        off_t here = ::ftello(file);
        if (here >= 0 && offset <= static_cast<std::uint64_t>(here))
            result = ::fseeko(file, here - static_cast<off_t>(offset), SEEK_SET);
        break;
    }
    case PvIO::eSeekEnd:
        result = ::fseeko(file, static_cast<off_t>(offset), SEEK_END);
        break;
    default:
        break;
    }
    if (result != 0) {
        // An offset of -1 asks whether the seek works, and gets the answer rather than a throw.
        if ((offset & 0xFFFFFFFFu) == 0xFFFFFFFFu)
            return ~std::uint64_t(0);
        throw kInternalError;
    }
    m_writing = false;
    return 0;
}

std::size_t PvFileStreamBufImpl::readSome(void *buf, std::uint32_t count)
{
    FILE *file = stream();
    if (m_writing) {
        (void)::fseeko(file, 0, SEEK_CUR);
        m_writing = false;
    }
    if (count == 0)
        return 0;
    return std::fread(buf, 1, count, file);
}

void PvFileStreamBufImpl::readBytes(void *buf, std::uint32_t count)
{
    if (readSome(buf, count) != count)
        throw Tavo::eFilerError;
}

void PvFileStreamBufImpl::writeBytes(const void *buf, std::uint32_t count)
{
    FILE *file = stream();
    // Needed between a read and a write on the same stream.
    (void)::fseeko(file, 0, SEEK_CUR);
    m_writing = true;
    if (count == 0)
        return;
    if (std::fwrite(buf, 1, count, file) != count || std::ferror(file))
        throw kWriteError;
    m_modified = true;
}

void PvFileStreamBufImpl::getBytes(void *buf, std::uint32_t count)
{
    std::uint64_t position = tell();
    try {
        readBytes(buf, count);
    } catch (...) {
        seek(position, PvIO::eSeekBegin);
        throw;
    }
    seek(position, PvIO::eSeekBegin);
}

void PvFileStreamBufImpl::getBytes(std::uint64_t position, void *buf, std::uint32_t count)
{
    seek(position, PvIO::eSeekBegin);
    readBytes(buf, count);
}

void PvFileStreamBufImpl::setBytes(const void *buf, std::uint32_t count)
{
    std::uint64_t position = tell();
    writeBytes(buf, count);
    seek(position, PvIO::eSeekBegin);
}

void PvFileStreamBufImpl::setBytes(std::uint64_t position, const void *buf, std::uint32_t count)
{
    seek(position, PvIO::eSeekBegin);
    writeBytes(buf, count);
}

const wchar_t *PvFileStreamBufImpl::fileName() const
{
    return m_pFileName;
}

std::uint32_t PvFileStreamBufImpl::shareMode() const
{
    return m_shareMode;
}

FILE *PvFileStreamBufImpl::fileHandle() const
{
    return m_pStream;
}

PvFileIOStreamBuf::~PvFileIOStreamBuf() = default;

// ---- PvFileIStreamBuf ---------------------------------------------------------------------

PvFileIStreamBuf::PvFileIStreamBuf(const wchar_t *name, Tavo::ErrorStatus *status,
                                   PvIO::AccessMode access, PvIO::ShareMode share,
                                   PvIO::CreationDisposition disposition)
{
    Tavo::ErrorStatus result = openCatching([&] { return open(name, access, share, disposition); });
    if (result != Tavo::eOk) {
        if (status)
            *status = result;
        PvFileStreamBufImpl::close();
        return;
    }
    if (status && *status != Tavo::eOk) {
        PvFileStreamBufImpl::close();
        return;
    }
    init();
}

PvFileIStreamBuf::~PvFileIStreamBuf()
{
    PvFileIStreamBuf::close();
}

void PvFileIStreamBuf::init()
{
    unmap();
    if (!m_pStream || m_fd < 0)
        return;
    struct stat st;
    if (::fstat(m_fd, &st) != 0 || st.st_size <= 0)
        return;
    std::uint64_t size = static_cast<std::uint64_t>(st.st_size);
    if (size > SIZE_MAX)
        return;
    void *map = ::mmap(nullptr, static_cast<std::size_t>(size), PROT_READ, MAP_SHARED, m_fd, 0);
    if (map == MAP_FAILED)
        return;
    m_pMapped = static_cast<const unsigned char *>(map);
    m_mappedLength = size;
    m_mappedPos = 0;
    m_releasedTo = 0;
    m_lastReadEnd = 0;
}

void PvFileIStreamBuf::unmap()
{
    if (m_pMapped)
        ::munmap(const_cast<unsigned char *>(m_pMapped), static_cast<std::size_t>(m_mappedLength));
    m_pMapped = nullptr;
    m_mappedLength = 0;
    m_mappedPos = 0;
    m_releasedTo = 0;
    m_lastReadEnd = 0;
}

void PvFileIStreamBuf::releaseBehind(std::uint64_t start)
{
    static const std::uint64_t pageSize = [] {
        const long size = ::sysconf(_SC_PAGESIZE);
        return size > 0 ? static_cast<std::uint64_t>(size) : std::uint64_t(4096);
    }();
    const std::uint64_t end = m_mappedPos;
    const bool continues = start >= m_releasedTo && start <= m_lastReadEnd + kKeptBehind;
    m_lastReadEnd = end;
    if (!continues) {
        // A jump starts a new run of reads, which gives back nothing before it: pages between
        // two places read by turns stay where they are.
        m_releasedTo = start / pageSize * pageSize;
        return;
    }
    if (end - m_releasedTo < 2 * kKeptBehind)
        return;
    const std::uint64_t to = (end - kKeptBehind) / pageSize * pageSize;
    // The mapping is read-only and shared: pages given back are read again from the file when
    // a seek returns to them.
    (void)::madvise(const_cast<unsigned char *>(m_pMapped) + m_releasedTo,
                    static_cast<std::size_t>(to - m_releasedTo), MADV_DONTNEED);
    m_releasedTo = to;
}

std::uint64_t PvFileIStreamBuf::tell()
{
    return m_pMapped ? m_mappedPos : PvFileStreamBufImpl::tell();
}

std::uint64_t PvFileIStreamBuf::length()
{
    return m_pMapped ? m_mappedLength : PvFileStreamBufImpl::length();
}

std::uint64_t PvFileIStreamBuf::seek(std::uint64_t offset, PvIO::SeekType type)
{
    if (!m_pMapped)
        return PvFileStreamBufImpl::seek(offset, type);
    std::uint64_t target = 0;
    bool valid = true;
    switch (type) {
    case PvIO::eSeekBegin:
        target = offset;
        break;
    case PvIO::eSeekForward:
        valid = offset <= m_mappedLength - m_mappedPos;
        target = m_mappedPos + offset;
        break;
    case PvIO::eSeekBackward:
        valid = offset <= m_mappedPos;
        target = m_mappedPos - offset;
        break;
    case PvIO::eSeekEnd:
        valid = offset <= m_mappedLength;
        target = m_mappedLength - offset;
        break;
    default:
        target = 0;
        break;
    }
    if (!valid || target > m_mappedLength)
        throw L"Out of file stream buffer!";
    m_mappedPos = target;
    return target;
}

void PvFileIStreamBuf::readBytes(void *buf, std::uint32_t count)
{
    if (!m_pMapped) {
        PvFileStreamBufImpl::readBytes(buf, count);
        return;
    }
    readMapped(buf, count);
}

void PvFileIStreamBuf::getBytes(void *buf, std::uint32_t count)
{
    readBytes(buf, count);
}

void PvFileIStreamBuf::writeBytes(const void *, std::uint32_t)
{
    throw kWriteError;
}

void PvFileIStreamBuf::setBytes(const void *, std::uint32_t)
{
    throw kWriteError;
}

void PvFileIStreamBuf::truncate()
{
    throw kInternalError;
}

void PvFileIStreamBuf::close()
{
    unmap();
    PvFileStreamBufImpl::close();
}

// ---- PvFileOStreamBuf ---------------------------------------------------------------------

PvFileOStreamBuf::PvFileOStreamBuf(const wchar_t *name, Tavo::ErrorStatus *status,
                                   PvIO::AccessMode access, PvIO::ShareMode share,
                                   PvIO::CreationDisposition disposition,
                                   std::uint32_t /*bufferSize*/)
{
    Tavo::ErrorStatus result = openCatching([&] { return open(name, access, share, disposition); });
    if (result != Tavo::eOk) {
        if (status)
            *status = result;
        PvFileStreamBufImpl::close();
    } else if (status && *status != Tavo::eOk) {
        PvFileStreamBufImpl::close();
    }
}

PvFileOStreamBuf::~PvFileOStreamBuf()
{
    // A destructor must not throw; a failed final write is lost here, so callers that care
    // call close() themselves.
    try {
        PvFileOStreamBuf::close();
    } catch (...) {
        PvFileStreamBufImpl::close();
    }
}

std::uint32_t PvFileOStreamBuf::bufferedBytes() const
{
    return m_buffered;
}

void PvFileOStreamBuf::flushBuffer()
{
    std::uint32_t n = bufferedBytes();
    if (n == 0)
        return;
    // The buffer is emptied also when the write fails, so that the failure is reported once
    // and not again by every later operation.
    try {
        PvFileStreamBufImpl::writeBytes(m_writeBehind, n);
    } catch (...) {
        m_buffered = 0;
        throw;
    }
    m_buffered = 0;
}

std::uint64_t PvFileOStreamBuf::tell()
{
    return PvFileStreamBufImpl::tell() + bufferedBytes();
}

std::uint64_t PvFileOStreamBuf::length()
{
    return std::max(PvFileStreamBufImpl::length(), tell());
}

bool PvFileOStreamBuf::isEOS()
{
    flushBuffer();
    return PvFileStreamBufImpl::isEOS();
}

void PvFileOStreamBuf::truncate()
{
    flushBuffer();
    PvFileStreamBufImpl::truncate();
}

std::uint64_t PvFileOStreamBuf::seek(std::uint64_t offset, PvIO::SeekType type)
{
    flushBuffer();
    return PvFileStreamBufImpl::seek(offset, type);
}

void PvFileOStreamBuf::readBytes(void *buf, std::uint32_t count)
{
    flushBuffer();
    PvFileStreamBufImpl::readBytes(buf, count);
}

void PvFileOStreamBuf::writeBytes(const void *buf, std::uint32_t count)
{
    if (count > kWriteBehindSize) {
        flushBuffer();
        PvFileStreamBufImpl::writeBytes(buf, count);
        return;
    }
    if (bufferedBytes() + count > kWriteBehindSize)
        flushBuffer();
    stream(); // a closed stream refuses now, not at the flush
    if (count > 0)
        std::memcpy(m_writeBehind + m_buffered, buf, count);
    m_buffered += count;
}

void PvFileOStreamBuf::getBytes(void *buf, std::uint32_t count)
{
    flushBuffer();
    PvFileStreamBufImpl::getBytes(buf, count);
}

void PvFileOStreamBuf::getBytes(std::uint64_t position, void *buf, std::uint32_t count)
{
    flushBuffer();
    PvFileStreamBufImpl::getBytes(position, buf, count);
}

void PvFileOStreamBuf::setBytes(const void *buf, std::uint32_t count)
{
    flushBuffer();
    std::uint64_t position = PvFileStreamBufImpl::tell();
    PvFileStreamBufImpl::writeBytes(buf, count);
    PvFileStreamBufImpl::seek(position, PvIO::eSeekBegin);
}

void PvFileOStreamBuf::setBytes(std::uint64_t position, const void *buf, std::uint32_t count)
{
    flushBuffer();
    PvFileStreamBufImpl::seek(position, PvIO::eSeekBegin);
    PvFileStreamBufImpl::writeBytes(buf, count);
}

void PvFileOStreamBuf::close()
{
    try {
        flushBuffer();
    } catch (...) {
        PvFileStreamBufImpl::close();
        throw;
    }
    PvFileStreamBufImpl::close();
}

// ---- Creation -----------------------------------------------------------------------------

PvFileStreamBufImpl *createFileStreamBuf(const wchar_t *name, Tavo::ErrorStatus *status,
                                         PvIO::AccessMode access, PvIO::ShareMode share,
                                         PvIO::CreationDisposition disposition)
{
    auto *buffer = new PvFileStreamBufImpl();
    Tavo::ErrorStatus result =
            openCatching([&] { return buffer->open(name, access, share, disposition); });
    if (result != Tavo::eOk && status)
        *status = result;
    return buffer;
}

PvFileIOStreamBuf *createFileIOStreamBuf(const wchar_t *name, Tavo::ErrorStatus *status,
                                         PvIO::AccessMode access, PvIO::ShareMode share,
                                         PvIO::CreationDisposition disposition)
{
    auto *buffer = new PvFileIOStreamBuf();
    Tavo::ErrorStatus result =
            openCatching([&] { return buffer->open(name, access, share, disposition); });
    if (result != Tavo::eOk && status)
        *status = result;
    return buffer;
}

PvFileIOStreamBuf *createFileIOStreamBuf(FILE *stream)
{
    return new PvFileIOStreamBuf(stream);
}

PvFileIStreamBuf *createFileIStreamBuf(const wchar_t *name, Tavo::ErrorStatus *status,
                                       PvIO::AccessMode access, PvIO::ShareMode share,
                                       PvIO::CreationDisposition disposition)
{
    return new PvFileIStreamBuf(name, status, access, share, disposition);
}

PvFileOStreamBuf *createFileOStreamBuf(const wchar_t *name, Tavo::ErrorStatus *status,
                                       PvIO::AccessMode access, PvIO::ShareMode share,
                                       PvIO::CreationDisposition disposition,
                                       std::uint32_t bufferSize)
{
    return new PvFileOStreamBuf(name, status, access, share, disposition, bufferSize);
}

void destoryFileIOStreamBuf(PvStreamBuf *buffer)
{
    delete buffer;
}
