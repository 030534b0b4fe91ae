// File-system queries; wide names reach the system as UTF-8.
#include "PvFileSystem.h"

#include "PvCrtShims.h"
#include "PvFileStreamBuf.h"

#include <cerrno>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Null is tested before the dereference, so null and L"" both count as no name.
bool isEmptyName(const wchar_t *path)
{
    return !path || !*path;
}
} // namespace

int PvFileSystem::waccess(const wchar_t *path, int mode)
{
    // Only null is turned away here, with errno untouched; L"" goes on to the system call. The
    // converted temporary lives until the full expression ends, so its c_str() stays valid during
    // access().
    if (!path)
        return -1;
    return ::access(pvWideToUtf8(path).c_str(), mode);
}

int PvFileSystem::wstat(const wchar_t *path, struct stat *st)
{
    if (!path || !st)
        return -1;
    return ::stat(pvWideToUtf8(path).c_str(), st);
}

// Whatever stat() reaches and is not a directory counts, devices and pipes included. Links are
// followed, so a dangling link answers false, as does a parent folder that may not be searched.
bool PvFileSystem::isFileExisting(const wchar_t *path)
{
    if (isEmptyName(path))
        return false;
    struct stat st;
    if (wstat(path, &st) != 0)
        return false;
    return !S_ISDIR(st.st_mode);
}

bool PvFileSystem::accessFile(const wchar_t *path, PvIO::AccessMode mode)
{
    if (isEmptyName(path))
        return false;
    // Both bits set give R_OK | W_OK, and access() then succeeds only if both rights are granted.
    // With neither bit, F_OK asks for mere existence.
    int test = 0;
    if (mode & PvIO::eRead)
        test |= R_OK;
    if (mode & PvIO::eWrite)
        test |= W_OK;
    std::string name = pvWideToUtf8(path);
    if (::access(name.c_str(), test ? test : F_OK) != 0)
        return false;
    // access() also succeeds on directories, so a second look is needed to rule them out.
    struct stat st;
    return ::stat(name.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

// Fails in two ways: an empty name throws, while a file that cannot be opened gives null. A
// non-null result belongs to the caller.
PvStreamBuf *PvFileSystem::createFileBuf(const wchar_t *path, PvIO::AccessMode access,
                                         PvIO::ShareMode share,
                                         PvIO::CreationDisposition disposition)
{
    if (isEmptyName(path))
        throw Tavo::eNoFileName;
    Tavo::ErrorStatus status = Tavo::eOk;
    PvFileStreamBufImpl *buffer = nullptr;
    // The write bit alone picks the class, so read plus write also gets the output buffer.
    if (access & PvIO::eWrite)
        buffer = new PvFileOStreamBuf(path, &status, access, share, disposition,
                                      PvFileOStreamBuf::kWriteBehindSize);
    else
        buffer = new PvFileIStreamBuf(path, &status, access, share, disposition);
    if (status != Tavo::eOk) {
        delete buffer;
        return nullptr;
    }
    return buffer;
}

bool PvFileSystem::isDirectory(const wchar_t *path)
{
    struct stat st;
    // The order matters: st holds nothing until wstat() has returned 0.
    return !isEmptyName(path) && wstat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

// For "/a/b/c" the search from index 1 skips the root slash, the loop makes "/a" and "/a/b", and
// the last mkdir makes "/a/b/c". Levels already made stay on disk if a later one fails.
bool PvFileSystem::createDirectory(const wchar_t *path)
{
    if (isEmptyName(path))
        return false;
    const std::string name = pvWideToUtf8(path);
    // Each missing level is made in turn, as a path of several new folders needs.
    for (std::size_t at = name.find('/', 1); at != std::string::npos; at = name.find('/', at + 1)) {
        const std::string level = name.substr(0, at);
        if (::mkdir(level.c_str(), 0777) != 0 && errno != EEXIST)
            return false;
    }
    if (::mkdir(name.c_str(), 0777) == 0)
        return true;
    struct stat st;
    // errno is tested before stat() can overwrite it. An existing directory counts as success, an
    // existing file of that name does not.
    return errno == EEXIST && ::stat(name.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Failure is -1, which keeps it apart from an empty file's 0. Directories are not filtered out.
std::int64_t PvFileSystem::getFileSize(const wchar_t *path)
{
    struct stat st;
    if (isEmptyName(path) || wstat(path, &st) != 0)
        return -1;
    return static_cast<std::int64_t>(st.st_size);
}

// 0 stands for "unknown" (no such file, or an empty name): callers keep what they showed before.
std::time_t PvFileSystem::getModificationTime(const wchar_t *path)
{
    struct stat st;
    if (isEmptyName(path) || wstat(path, &st) != 0)
        return 0;
    return static_cast<std::time_t>(st.st_mtim.tv_sec);
}

// The remaining members are fixed answers on this platform; callers rely on them changing
// nothing on disk.
bool PvFileSystem::createFile(const wchar_t *)
{
    return false;
}

bool PvFileSystem::deleteFile(const wchar_t *)
{
    return false;
}

bool PvFileSystem::renameFile(const wchar_t *, const wchar_t *)
{
    return false;
}

std::time_t PvFileSystem::getCreationTime(const wchar_t *)
{
    return 0;
}

std::time_t PvFileSystem::getAccessingTime(const wchar_t *)
{
    return 0;
}

std::int64_t PvFileSystem::getFileSize(FILE *)
{
    return 0;
}

bool PvFileSystem::deleteDirectory(const wchar_t *)
{
    return false;
}

bool PvFileSystem::setCurrentDirectory(const wchar_t *)
{
    return false;
}

wchar_t *PvFileSystem::getCurrentDirectory(wchar_t *, int)
{
    return nullptr;
}

wchar_t *PvFileSystem::getOSDirectory(wchar_t *, int)
{
    return nullptr;
}

wchar_t *PvFileSystem::getSystemDirectory(wchar_t *, int)
{
    return nullptr;
}

// $TMPDIR, else "/tmp"; null and nothing written when the buffer cannot hold it.
wchar_t *PvFileSystem::getTempDirectory(wchar_t *out, int size)
{
    if (!out || size <= 0)
        return nullptr;
    const char *tmp = std::getenv("TMPDIR");
    const std::wstring folder = pvUtf8ToWide(tmp && *tmp ? tmp : "/tmp");
    // size counts wide characters including the terminator: "/tmp" has 4, so size 4 is refused and
    // 5 is enough.
    if (folder.size() >= static_cast<std::size_t>(size))
        return nullptr;
    std::wmemcpy(out, folder.c_str(), folder.size() + 1);
    return out;
}

wchar_t *PvFileSystem::getRunDirectory(wchar_t *, int)
{
    return nullptr;
}

std::uint64_t PvFileSystem::getDiskAvailableSpace(const wchar_t *)
{
    return 0;
}

std::uint64_t PvFileSystem::getDiskFreeSpace(const wchar_t *)
{
    return 0;
}

std::uint64_t PvFileSystem::getDiskTotalSpace(const wchar_t *)
{
    return 0;
}
