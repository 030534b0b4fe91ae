// Module layer over the dynamic loader, and the kernel functions that answer for real.

#include "PvKernel32.h"

#include "PvWin32Util.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <stdexcept>
#include <strings.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

namespace pvwin32 {

std::string toUtf8(const wchar_t *text)
{
    return pvWideToUtf8(text);
}

std::size_t copyWide(const std::wstring &text, wchar_t *buffer, std::size_t size)
{
    if (!buffer || size == 0)
        return 0;
    const std::size_t n = std::min(text.size(), size - 1);
    std::wmemcpy(buffer, text.data(), n);
    buffer[n] = L'\0';
    return n;
}

std::string executablePath(std::size_t limit)
{
    std::string path(limit, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", &path[0], limit);
    if (n <= 0 || static_cast<std::size_t>(n) >= limit)
        return std::string();
    path.resize(static_cast<std::size_t>(n));
    return path;
}

std::string executableFolder()
{
    const std::string path = executablePath();
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

} // namespace pvwin32

namespace {

// The share bit of CreateFile that lets other opens write.
constexpr DWORD kShareWrite = 2;

const HMODULE kProgramHandle = reinterpret_cast<HMODULE>(static_cast<std::intptr_t>(1));

// Windows builds names of at most 1023 bytes from a folder and a name of 511 bytes each; a
// longer name is refused rather than cut, which would open some other file.
constexpr std::size_t kMaxPart = 511;

struct ModuleFile
{
    std::string folder; // with its final "/", or empty
    std::string file;   // folder + "lib" + name + ".so"; a plug-in module's own name
    bool valid = false;
};

ModuleFile moduleFile(LPCWSTR name)
{
    ModuleFile result;
    if (!name)
        return result;
    std::string text = pvwin32::toUtf8(name);
    const std::size_t dot = text.rfind('.');
    const bool hasExt = dot != std::string::npos && text.size() - dot == 4;
    // A plug-in module ("X.krx") is a library under its own file name, the one the support-file
    // search finds for it.
    const bool plugIn = hasExt && strcasecmp(text.c_str() + dot, ".krx") == 0;
    if (hasExt && strcasecmp(text.c_str() + dot, ".dll") == 0)
        text.resize(dot);
    const std::size_t slash = text.rfind('/');
    const std::size_t split = slash == std::string::npos ? 0 : slash + 1;
    result.folder = text.substr(0, split);
    const std::string base = text.substr(split);
    if (result.folder.size() > kMaxPart || base.size() > kMaxPart)
        return result;
    result.file = plugIn ? result.folder + base : result.folder + "lib" + base + ".so";
    result.valid = true;
    return result;
}

// A name without a folder is looked for beside the program before the loader's search path,
// so that the program's own modules win over any of the same name elsewhere.
void *openModule(const ModuleFile &module, int flags)
{
    if (!module.valid)
        return nullptr;
    if (module.folder.empty()) {
        const std::string folder = pvwin32::executableFolder();
        if (!folder.empty()) {
            if (void *h = dlopen((folder + "/" + module.file).c_str(), flags))
                return h;
        }
    }
    return dlopen(module.file.c_str(), flags);
}

void *programHandle()
{
    // The program is always loaded; the extra reference of dlopen(NULL) is harmless.
    static void *const handle = dlopen(nullptr, RTLD_LAZY);
    return handle;
}

// A loader handle is the object's link-map entry. Matching it against the list, rather than
// handing an arbitrary value to dlinfo, keeps a stray address from being dereferenced.
const link_map *findLinkMap(const void *handle)
{
    link_map *map = nullptr;
    if (dlinfo(programHandle(), RTLD_DI_LINKMAP, &map) != 0)
        return nullptr;
    while (map && map->l_prev)
        map = map->l_prev;
    for (; map; map = map->l_next) {
        if (map == handle)
            return map;
    }
    return nullptr;
}

int fileDescriptor(HANDLE handle)
{
    const std::intptr_t value = reinterpret_cast<std::intptr_t>(handle);
    if (value < 3 || value > INT_MAX)
        return -1;
    return static_cast<int>(value);
}

} // namespace

// ---- Modules ----------------------------------------------------------------------------------

HMODULE LoadLibrary(LPCWSTR name)
{
    return openModule(moduleFile(name), RTLD_LAZY);
}

HMODULE LoadLibraryEx(LPCWSTR name, HANDLE, DWORD)
{
    return LoadLibrary(name);
}

BOOL FreeLibrary(HMODULE module)
{
    if (!module || module == kProgramHandle)
        return FALSE;
    return dlclose(module) == 0 ? TRUE : FALSE;
}

FARPROC GetProcAddress(HMODULE module, LPCSTR name)
{
    // Windows passes ordinals as small integers in the name's place.
    if (!module || reinterpret_cast<std::uintptr_t>(name) < 0x10000)
        return nullptr;
    void *handle = module == kProgramHandle ? programHandle() : module;
    return reinterpret_cast<FARPROC>(dlsym(handle, name));
}

HMODULE GetModuleHandle(LPCWSTR name)
{
    if (!name)
        return kProgramHandle;
    void *handle = openModule(moduleFile(name), RTLD_LAZY | RTLD_NOLOAD);
    if (!handle)
        return nullptr;
    // RTLD_NOLOAD still counts a reference; Windows' GetModuleHandle does not. The module stays
    // loaded through the reference that loaded it.
    dlclose(handle);
    return handle;
}

DWORD GetModuleFileName(HMODULE module, LPWSTR buffer, DWORD size)
{
    if (!module || module == kProgramHandle) {
        const std::string path = pvwin32::executablePath(1024);
        if (path.empty())
            return static_cast<DWORD>(-1);
        pvwin32::copyWide(pvUtf8ToWide(path.c_str()), buffer, size);
        return 0;
    }
    std::string path;
    if (const link_map *map = findLinkMap(module)) {
        path = map->l_name ? map->l_name : "";
    } else {
        Dl_info info;
        if (dladdr(module, &info) == 0 || !info.dli_fname)
            return 0;
        path = info.dli_fname;
    }
    if (path.empty()) // the program's own entry carries no name
        path = pvwin32::executablePath();
    if (path.empty() || !buffer || size == 0)
        return 0;
    return static_cast<DWORD>(pvwin32::copyWide(pvUtf8ToWide(path.c_str()), buffer, size));
}

int LoadString(HINSTANCE module, UINT id, LPWSTR buffer, int size)
{
    if (!buffer || size <= 0)
        return 0;
    const wchar_t *text = L"";
    if (auto proc = reinterpret_cast<PvLoadStringProc>(GetProcAddress(module, "loadstring"))) {
        // A module may throw for an id it lacks (std::out_of_range); that is no text, and the
        // exception must not leave the lookup into the caller's command.
        try {
            text = proc(id);
        } catch (const std::exception &) {
            return 0;
        }
        if (!text)
            return 0;
    }
    return static_cast<int>(pvwin32::copyWide(text, buffer, static_cast<std::size_t>(size)));
}

// ---- Kernel -----------------------------------------------------------------------------------

DWORD GetLastError()
{
    return static_cast<DWORD>(errno);
}

void SetLastError(DWORD) {}

DWORD GetTickCount()
{
    timeval now;
    gettimeofday(&now, nullptr);
    const std::uint64_t ms = static_cast<std::uint64_t>(now.tv_sec) * 1000u
                             + static_cast<std::uint64_t>(now.tv_usec) / 1000u;
    return static_cast<DWORD>(ms);
}

DWORD GetCurrentDirectoryW(DWORD size, LPWSTR buffer)
{
    constexpr DWORD kLimit = 1024;
    const std::string folder = pvwin32::executableFolder();
    pvwin32::copyWide(pvUtf8ToWide(folder.c_str()), buffer, std::min(size, kLimit));
    return kLimit;
}

BOOL SetCurrentDirectoryW(LPCWSTR)
{
    return FALSE;
}

DWORD GetFileAttributes(LPCWSTR name)
{
    struct stat st;
    if (!name || ::stat(pvwin32::toUtf8(name).c_str(), &st) != 0)
        return INVALID_FILE_ATTRIBUTES;
    DWORD attributes = 0;
    if (S_ISDIR(st.st_mode))
        attributes |= FILE_ATTRIBUTE_DIRECTORY;
    if (!(st.st_mode & S_IWUSR))
        attributes |= FILE_ATTRIBUTE_READONLY;
    return attributes;
}

BOOL DeleteFile(LPCWSTR name)
{
    if (!name || !*name) {
        errno = ENOENT;
        return FALSE;
    }
    // unlink refuses folders (EISDIR), as deleting a folder as a file must fail.
    return ::unlink(pvwin32::toUtf8(name).c_str()) == 0 ? TRUE : FALSE;
}

DWORD GetFileAttributesW(LPCWSTR name)
{
    return GetFileAttributes(name);
}

HANDLE CreateFile(LPCWSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES, DWORD disposition,
                  DWORD, HANDLE)
{
    if (!name)
        return INVALID_HANDLE_VALUE;
    int flags = O_CLOEXEC;
    const bool read = (access & GENERIC_READ) != 0;
    const bool write = (access & GENERIC_WRITE) != 0;
    flags |= write ? (read ? O_RDWR : O_WRONLY) : O_RDONLY;
    switch (disposition) {
    case CREATE_NEW:
        flags |= O_CREAT | O_EXCL;
        break;
    case CREATE_ALWAYS:
        flags |= O_CREAT | O_TRUNC;
        break;
    case OPEN_EXISTING:
        break;
    case OPEN_ALWAYS:
        flags |= O_CREAT;
        break;
    case TRUNCATE_EXISTING:
        flags |= O_TRUNC;
        break;
    default:
        return INVALID_HANDLE_VALUE;
    }
    // A file is cut only once the open may have it: a refused open must leave it whole.
    const bool truncate = (flags & O_TRUNC) != 0;
    flags &= ~O_TRUNC;
    // A handle that only reads or queries is for regular files alone: opened without waiting,
    // so that a FIFO cannot hold the open for ever, and then refused unless the entry is a
    // regular file (no device, FIFO, socket or folder).
    const bool readOnly = !write;
    if (readOnly)
        flags |= O_NONBLOCK;
    int fd = ::open(pvwin32::toUtf8(name).c_str(), flags, 0666);
    if (fd < 0)
        return INVALID_HANDLE_VALUE;
    struct stat st;
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode) || (readOnly && !S_ISREG(st.st_mode))
        || (readOnly && ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)) {
        ::close(fd);
        errno = EACCES;
        return INVALID_HANDLE_VALUE;
    }
    // The share mode says what other opens may do. A handle that lets others write takes no
    // lock; any other takes a write lock when it writes and a read lock when it only reads. The
    // locks belong to the open file description, so they hold against the other opens of this
    // process too; a conflict refuses the open (the last error then tells EAGAIN).
    if ((access & (GENERIC_READ | GENERIC_WRITE)) != 0 && (share & kShareWrite) == 0) {
        struct flock lock;
        std::memset(&lock, 0, sizeof lock);
        lock.l_type = write ? F_WRLCK : F_RDLCK;
        lock.l_whence = SEEK_SET;
        if (::fcntl(fd, F_OFD_SETLK, &lock) != 0 && (errno == EAGAIN || errno == EACCES)) {
            const int error = errno;
            ::close(fd);
            errno = error;
            return INVALID_HANDLE_VALUE;
        }
    }
    if (truncate && ::ftruncate(fd, 0) != 0) {
        ::close(fd);
        return INVALID_HANDLE_VALUE;
    }
    // 0, 1 and 2 would read as null or as the program's pseudo-handle to callers.
    if (fd < 3) {
        const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
        ::close(fd);
        if (moved < 0)
            return INVALID_HANDLE_VALUE;
        fd = moved;
    }
    return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(fd));
}

BOOL CloseHandle(HANDLE handle)
{
    const int fd = fileDescriptor(handle);
    return fd >= 0 && ::close(fd) == 0 ? TRUE : FALSE;
}

DWORD GetFileSize(HANDLE handle, LPDWORD sizeHigh)
{
    struct stat st;
    const int fd = fileDescriptor(handle);
    if (fd < 0 || ::fstat(fd, &st) != 0)
        return INVALID_FILE_SIZE;
    const std::uint64_t size = static_cast<std::uint64_t>(st.st_size);
    if (sizeHigh)
        *sizeHigh = static_cast<DWORD>(size >> 32);
    return static_cast<DWORD>(size);
}

BOOL ReadFile(HANDLE handle, LPVOID buffer, DWORD count, LPDWORD done, LPOVERLAPPED overlapped)
{
    if (done)
        *done = 0;
    const int fd = fileDescriptor(handle);
    if (fd < 0 || overlapped || (!buffer && count))
        return FALSE;
    DWORD total = 0;
    while (total < count) {
        const ssize_t n = ::read(fd, static_cast<char *>(buffer) + total, count - total);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return FALSE;
        if (n == 0)
            break; // end of file: a short read is still a success
        total += static_cast<DWORD>(n);
        if (done)
            *done = total;
    }
    return TRUE;
}

BOOL WriteFile(HANDLE handle, LPCVOID buffer, DWORD count, LPDWORD done, LPOVERLAPPED overlapped)
{
    if (done)
        *done = 0;
    const int fd = fileDescriptor(handle);
    if (fd < 0 || overlapped || (!buffer && count))
        return FALSE;
    DWORD total = 0;
    while (total < count) {
        const ssize_t n = ::write(fd, static_cast<const char *>(buffer) + total, count - total);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return FALSE;
        total += static_cast<DWORD>(n);
        if (done)
            *done = total;
    }
    return TRUE;
}

DWORD SetFilePointer(HANDLE handle, LONG distance, PLONG distanceHigh, DWORD method)
{
    const int fd = fileDescriptor(handle);
    const int whence = method == FILE_BEGIN     ? SEEK_SET
                       : method == FILE_CURRENT ? SEEK_CUR
                       : method == FILE_END     ? SEEK_END
                                                : -1;
    if (fd < 0 || whence < 0)
        return INVALID_SET_FILE_POINTER;
    // Without the high part the distance is a signed 32-bit value; with it, the two halves make
    // one signed 64-bit value.
    std::int64_t offset = distance;
    if (distanceHigh)
        offset = static_cast<std::int64_t>(
                (static_cast<std::uint64_t>(static_cast<DWORD>(*distanceHigh)) << 32)
                | static_cast<DWORD>(distance));
    const off_t position = ::lseek(fd, static_cast<off_t>(offset), whence);
    if (position < 0)
        return INVALID_SET_FILE_POINTER;
    if (distanceHigh)
        *distanceHigh = static_cast<LONG>(static_cast<std::uint64_t>(position) >> 32);
    return static_cast<DWORD>(position);
}

// ---- File times --------------------------------------------------------------------------------

namespace {

// A file time counts 100-nanosecond ticks since 1 January 1601 UTC; the system counts seconds
// since 1 January 1970 UTC.
constexpr std::int64_t kTicksPerSecond = 10000000;
constexpr std::int64_t kSecondsFrom1601To1970 = 11644473600;
constexpr std::int64_t kTicksPerDay = kTicksPerSecond * 86400;
// Days from 1 January 1601 to 1 January 1970.
constexpr std::int64_t kDaysFrom1601To1970 = 134774;
// The last year a system time can hold.
constexpr std::int64_t kLastSystemYear = 30827;

std::uint64_t fileTimeTicks(const FILETIME &time)
{
    return (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

void setFileTimeTicks(FILETIME &time, std::uint64_t ticks)
{
    time.dwLowDateTime = static_cast<DWORD>(ticks);
    time.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
}

// The file time of a system time stamp; false for one before 1601 or beyond what the 63 bits a
// file time may use can hold.
bool fileTimeOfStamp(const struct timespec &stamp, FILETIME &time)
{
    const std::int64_t seconds = static_cast<std::int64_t>(stamp.tv_sec);
    constexpr std::int64_t kLastSecond = INT64_MAX / kTicksPerSecond - kSecondsFrom1601To1970 - 1;
    if (seconds < -kSecondsFrom1601To1970 || seconds > kLastSecond || stamp.tv_nsec < 0)
        return false;
    const std::int64_t ticks = (seconds + kSecondsFrom1601To1970) * kTicksPerSecond
                               + static_cast<std::int64_t>(stamp.tv_nsec) / 100;
    setFileTimeTicks(time, static_cast<std::uint64_t>(ticks));
    return true;
}

// Year, month and day of a count of days since 1 January 1970 (proleptic Gregorian calendar).
void civilFromDays(std::int64_t days, std::int64_t &year, unsigned &month, unsigned &day)
{
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const unsigned dayOfEra = static_cast<unsigned>(days - era * 146097);
    const unsigned yearOfEra =
            (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned monthIndex = (5 * dayOfYear + 2) / 153;
    day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
    month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
    year = static_cast<std::int64_t>(yearOfEra) + era * 400 + (month <= 2 ? 1 : 0);
}

} // namespace

BOOL GetFileTime(HANDLE handle, FILETIME *creation, FILETIME *access, FILETIME *write)
{
    struct stat st;
    const int fd = fileDescriptor(handle);
    if (fd < 0 || ::fstat(fd, &st) != 0)
        return FALSE;
    // The system keeps no creation time; the earlier of the last change of the contents and of
    // the entry comes closest.
    const bool changedFirst =
            st.st_ctim.tv_sec < st.st_mtim.tv_sec
            || (st.st_ctim.tv_sec == st.st_mtim.tv_sec && st.st_ctim.tv_nsec < st.st_mtim.tv_nsec);
    FILETIME made{}, read{}, written{};
    if (!fileTimeOfStamp(changedFirst ? st.st_ctim : st.st_mtim, made)
        || !fileTimeOfStamp(st.st_atim, read) || !fileTimeOfStamp(st.st_mtim, written))
        return FALSE;
    if (creation)
        *creation = made;
    if (access)
        *access = read;
    if (write)
        *write = written;
    return TRUE;
}

BOOL FileTimeToLocalFileTime(const FILETIME *time, FILETIME *local)
{
    if (!time || !local)
        return FALSE;
    const std::uint64_t ticks = fileTimeTicks(*time);
    if (ticks > static_cast<std::uint64_t>(INT64_MAX))
        return FALSE;
    // The offset from UTC in force at that instant, so that a stamp reads back as the wall
    // clock showed it, summer time or not.
    const std::int64_t seconds =
            static_cast<std::int64_t>(ticks) / kTicksPerSecond - kSecondsFrom1601To1970;
    const time_t when = static_cast<time_t>(seconds);
    struct tm parts;
    if (!::localtime_r(&when, &parts))
        return FALSE;
    const std::int64_t offset = static_cast<std::int64_t>(parts.tm_gmtoff) * kTicksPerSecond;
    const std::int64_t shifted = static_cast<std::int64_t>(ticks);
    if ((offset < 0 && shifted < -offset) || (offset > 0 && shifted > INT64_MAX - offset))
        return FALSE;
    setFileTimeTicks(*local, static_cast<std::uint64_t>(shifted + offset));
    return TRUE;
}

BOOL FileTimeToSystemTime(const FILETIME *time, SYSTEMTIME *system)
{
    if (!time || !system)
        return FALSE;
    const std::uint64_t ticks = fileTimeTicks(*time);
    if (ticks > static_cast<std::uint64_t>(INT64_MAX))
        return FALSE;
    const std::int64_t days = static_cast<std::int64_t>(ticks) / kTicksPerDay;
    const std::int64_t inDay = static_cast<std::int64_t>(ticks) % kTicksPerDay;
    std::int64_t year = 0;
    unsigned month = 0, day = 0;
    civilFromDays(days - kDaysFrom1601To1970, year, month, day);
    if (year > kLastSystemYear)
        return FALSE;
    const std::int64_t seconds = inDay / kTicksPerSecond;
    system->wYear = static_cast<WORD>(year);
    system->wMonth = static_cast<WORD>(month);
    // 1 January 1601 was a Monday; 0 is Sunday.
    system->wDayOfWeek = static_cast<WORD>((days + 1) % 7);
    system->wDay = static_cast<WORD>(day);
    system->wHour = static_cast<WORD>(seconds / 3600);
    system->wMinute = static_cast<WORD>(seconds / 60 % 60);
    system->wSecond = static_cast<WORD>(seconds % 60);
    system->wMilliseconds = static_cast<WORD>(inDay % kTicksPerSecond / 10000);
    return TRUE;
}

DWORD FindCloseChangeNotification(HANDLE)
{
    return 0;
}

DWORD FindNextChangeNotification(HANDLE)
{
    return 0;
}

DWORD WaitForSingleObject(HANDLE, DWORD)
{
    return 0;
}

// ---- PvKernel32 -------------------------------------------------------------------------------

DWORD PvKernel32::GetLastError()
{
    return ::GetLastError();
}

void PvKernel32::SetLastError(DWORD error)
{
    ::SetLastError(error);
}

DWORD PvKernel32::GetTickCount()
{
    return ::GetTickCount();
}

DWORD PvKernel32::GetCurrentDirectoryW(DWORD size, LPWSTR buffer)
{
    return ::GetCurrentDirectoryW(size, buffer);
}

BOOL PvKernel32::SetCurrentDirectoryW(LPCWSTR path)
{
    return ::SetCurrentDirectoryW(path);
}

DWORD PvKernel32::GetFileAttributes(LPCWSTR name)
{
    return ::GetFileAttributes(name);
}

DWORD PvKernel32::GetFileAttributesW(LPCWSTR name)
{
    return ::GetFileAttributesW(name);
}

BOOL PvKernel32::IsDBCSLeadByte(BYTE ch)
{
    return ::IsDBCSLeadByte(ch);
}

BOOL PvKernel32::CloseHandle(HANDLE handle)
{
    return ::CloseHandle(handle);
}

DWORD PvKernel32::GetFileSize(HANDLE handle, LPDWORD sizeHigh)
{
    return ::GetFileSize(handle, sizeHigh);
}

DWORD PvKernel32::FindCloseChangeNotification(HANDLE handle)
{
    return ::FindCloseChangeNotification(handle);
}

DWORD PvKernel32::FindNextChangeNotification(HANDLE handle)
{
    return ::FindNextChangeNotification(handle);
}

DWORD PvKernel32::WaitForSingleObject(HANDLE handle, DWORD milliseconds)
{
    return ::WaitForSingleObject(handle, milliseconds);
}
