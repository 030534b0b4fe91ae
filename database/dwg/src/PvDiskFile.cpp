// The name part every file shares and the disk file over a C library stream.
#include "PvDiskFile.h"

#include "PvCrtShims.h"
#include "PvDbNameCopy.h"

#include <cerrno>
#include <cstring>
#include <cwchar>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The C library name of a full name, or empty when it does not fit the 1024 bytes of a name.
std::string narrowName(const wchar_t *name)
{
    std::string narrow = pvWideToUtf8(name);
    return narrow.size() < 1024 ? narrow : std::string();
}

// stat follows symbolic links, so a link to a folder counts as a folder.
bool isDirectory(const std::string &path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

// Gives the low 32 bits of the time in seconds, and 0 for a null name or a file that can't be
// queried.
std::uint32_t pvFileModificationTime(const char *name)
{
    struct stat info;
    if (!name || ::stat(name, &info) != 0)
        return 0;
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(info.st_mtime) & 0xFFFFFFFFu);
}

// Takes a file's name and makes the folder that holds it: for /a/b/c.dwg that is /a/b. A bare name
// or a file directly under the root gives false, so create tests for these before calling.
bool _CreateDirIfNotExists(const wchar_t *path)
{
    if (!path)
        return false;
    const std::string narrow = pvWideToUtf8(path);
    const std::size_t slash = narrow.rfind('/');
    if (slash == std::string::npos || slash == 0)
        return false;
    const std::string folder = narrow.substr(0, slash);
    // EEXIST may also mean an ordinary file of that name, hence the check that it is a folder.
    if (::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST)
        return isDirectory(folder);
    // Make every missing folder from the top down, then the folder itself.
    for (std::size_t at = folder.find('/', 1); at != std::string::npos;
         at = folder.find('/', at + 1)) {
        const std::string part = folder.substr(0, at);
        // EEXIST is accepted because another process may make the folder between the check and
        // mkdir.
        if (!isDirectory(part) && ::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return ::mkdir(folder.c_str(), 0700) == 0 || isDirectory(folder);
}

PvCommonFile::PvCommonFile(const wchar_t *fullName) : m_pFullName(pvDbNameCopy(fullName))
{
    (void)PvCommonFile::parseFileName();
}

PvCommonFile::~PvCommonFile()
{
    delete[] m_pFullName;
    delete[] m_pFileName;
}

bool PvCommonFile::isEOF()
{
    // A disk file that is not open has position 0 and size 0, so it counts as at its end.
    return tell() >= size();
}

void PvCommonFile::rewind()
{
    (void)seek(0, 1, 0);
}

const wchar_t *PvCommonFile::fileName() const
{
    return m_pFileName;
}

const wchar_t *PvCommonFile::fullName() const
{
    return m_pFullName;
}

void PvCommonFile::setFullName(const wchar_t *name)
{
    m_dirty = true;
    // Copies before freeing, so name may point into the present full name.
    wchar_t *copy = pvDbNameCopy(name);
    delete[] m_pFullName;
    m_pFullName = copy;
    (void)parseFileName();
}

bool PvCommonFile::isDirty()
{
    return m_dirty;
}

int PvCommonFile::parseFileName()
{
    // Pointers handed out earlier by fileName() become invalid here.
    delete[] m_pFileName;
    m_pFileName = nullptr;
    if (!m_pFullName)
        return 0;
    const wchar_t *slash = std::wcsrchr(m_pFullName, L'/');
    m_pFileName = pvDbNameCopy(slash ? slash + 1 : m_pFullName);
    return 0;
}

PvDiskFile::PvDiskFile(const wchar_t *fullName) : PvCommonFile(fullName) {}

PvDiskFile::~PvDiskFile()
{
    if (m_pStream)
        std::fclose(m_pStream);
}

std::int64_t PvDiskFile::tell()
{
    return m_pStream ? static_cast<std::int64_t>(::ftello(m_pStream)) : 0;
}

std::int64_t PvDiskFile::size()
{
    if (!m_pStream)
        return 0;
    // The size is found by moving to the end, so the position is kept and restored afterwards.
    const off_t position = ::ftello(m_pStream);
    if (::fseeko(m_pStream, 0, SEEK_END) != 0)
        return 0;
    const off_t end = ::ftello(m_pStream);
    (void)::fseeko(m_pStream, position, SEEK_SET);
    return static_cast<std::int64_t>(end);
}

// Returns the new position, or the old one when the request is refused. Origin 0 counts from the
// start, 1 from the current position and 2 from the end. With size 100 and position 40, distance
// 10, direction -1, origin 2 gives 90, while distance 70, direction 1, origin 1 would reach 110
// and stays at 40.
std::int64_t PvDiskFile::seek(std::int64_t distance, int direction, int origin)
{
    if (!m_pStream)
        return 0;
    const std::int64_t position = tell();
    const std::int64_t length = size();
    // Every target inside the file lies at most the size away; larger distances only overflow.
    if (distance < 0 || distance > length)
        return position;
    std::int64_t target = position;
    if (origin == 0 && direction == 1)
        target = distance;
    else if (origin == 2 && direction == -1)
        target = length - distance;
    else if (origin == 1 && (direction == 1 || direction == -1))
        target = position + distance * direction;
    if (target == position || target < 0 || target > length)
        return position;
    if (::fseeko(m_pStream, static_cast<off_t>(target), SEEK_SET) != 0)
        return position;
    return target;
}

void *PvDiskFile::id()
{
    return m_pStream;
}

bool PvDiskFile::flush()
{
    return m_pStream && std::fflush(m_pStream) == 0;
}

bool PvDiskFile::isOpened()
{
    return m_pStream != nullptr;
}

void PvDiskFile::close(bool)
{
    if (m_pStream)
        std::fclose(m_pStream);
    // Cleared so that the destructor or a second close does not close the stream again.
    m_pStream = nullptr;
}

std::uint32_t PvDiskFile::fileIdentifier()
{
    if (m_pStream) {
        struct stat info;
        if (::fstat(::fileno(m_pStream), &info) == 0)
            return static_cast<std::uint32_t>(static_cast<std::uint64_t>(info.st_mtime)
                                              & 0xFFFFFFFFu);
    }
    // Without an open stream the name is asked instead.
    return m_pFullName ? pvFileModificationTime(pvWideToUtf8(m_pFullName).c_str()) : 0;
}

int PvDiskFile::status()
{
    return 1;
}

void PvDiskFile::setEOF(bool)
{
    if (!m_pStream)
        return;
    // Buffered bytes must reach the file before the descriptor is cut at the current position;
    // otherwise a later flush could lengthen it again.
    std::fflush(m_pStream);
    (void)::ftruncate(::fileno(m_pStream), ::ftello(m_pStream));
}

void PvDiskFile::deleteFile() {}

std::uint32_t PvDiskFile::write(const void *bytes, std::uint32_t count)
{
    if (!m_pStream || !bytes)
        return 0;
    // A short write is reported as 0 although some bytes may have gone out, whereas read returns
    // the number it got.
    return std::fwrite(bytes, 1, count, m_pStream) == count ? count : 0;
}

std::uint32_t PvDiskFile::read(void *bytes, std::uint32_t count)
{
    if (!m_pStream || !bytes)
        return 0;
    return static_cast<std::uint32_t>(std::fread(bytes, 1, count, m_pStream));
}

// Returns 0 on success, 1 when the file or its path is missing, 2 when it exists, 4 when
// permission is denied and 3 for any other failure, including a bad name or mode.
int PvDiskFile::create(int createMode, std::uint32_t accessMode, std::uint32_t shareMode)
{
    if (!m_pFullName || !*m_pFullName)
        return 3;
    const std::string name = narrowName(m_pFullName);
    if (name.empty())
        return 3;
    const char *mode = nullptr;
    bool creating = true;
    switch (createMode) {
    case 0:
    case 2:
        // Empties a file that already exists.
        mode = "w+b";
        break;
    case 1:
        // Keeps the existing content; writes go to the end wherever seek has moved.
        mode = "a+b";
        break;
    case 3:
    case 4:
        // Opening an existing file: a file opened to read needs no write permission.
        mode = accessMode == 1 ? "rb" : "r+b";
        creating = false;
        break;
    default:
        return 3;
    }
    // Folders are made only for a file being created; a bare name lies in the current folder.
    const std::size_t slash = name.rfind('/');
    if (creating && slash != std::string::npos && slash != 0 && !_CreateDirIfNotExists(m_pFullName))
        return 3;
    // The previous stream is closed only after name, mode and folder were accepted, so a call
    // refused above leaves it open.
    close(false);
    m_accessMode = accessMode;
    m_shareMode = shareMode;
    // Cleared so that the switch below does not judge by an error from an earlier call.
    errno = 0;
    m_pStream = std::fopen(name.c_str(), mode);
    if (m_pStream)
        return 0;
    switch (errno) {
    case ENOENT:
        return 1;
    case EACCES:
    case EPERM:
        return 4;
    case EEXIST:
        return 2;
    default:
        return 3;
    }
}
