#include "PvPrivateScratchFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A folder is private when it is a real folder (not a link to one), the user's, and closed to
// group and others.
bool isPrivateFolder(const std::string &path)
{
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0)
        return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

std::string runtimeFolder()
{
    const char *runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || runtime[0] != '/' || !isPrivateFolder(runtime))
        return {};
    const std::string folder = std::string(runtime) + "/morva";
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return {};
    return isPrivateFolder(folder) ? folder : std::string();
}

std::string madeFolder()
{
    const char *tmp = std::getenv("TMPDIR");
    std::string pattern = (tmp && tmp[0] == '/') ? tmp : "/tmp";
    pattern += "/morva-XXXXXX";
    if (!::mkdtemp(&pattern[0]))
        return {};
    // mkdtemp makes the folder 0700 already; the check guards against an odd umask handling.
    return isPrivateFolder(pattern) ? pattern : std::string();
}

std::mutex s_folderMutex;
std::string s_madeFolder;

void removeMadeFolder()
{
    // The files in it are unlinked as soon as they are open, so the folder is empty by now.
    if (!s_madeFolder.empty())
        (void)::rmdir(s_madeFolder.c_str());
}

} // namespace

std::string pvPrivateScratchFolder()
{
    std::string folder = runtimeFolder();
    if (!folder.empty())
        return folder;
    std::lock_guard<std::mutex> lock(s_folderMutex);
    // The made folder is kept for the process; it is checked again in case it went away.
    if (!s_madeFolder.empty() && isPrivateFolder(s_madeFolder))
        return s_madeFolder;
    const bool first = s_madeFolder.empty();
    s_madeFolder = madeFolder();
    if (first && !s_madeFolder.empty())
        std::atexit(removeMadeFolder);
    return s_madeFolder;
}

namespace {

// Makes the file exclusively and answers its descriptor and path; -1 with errno set on failure.
int makeScratchFile(const char *prefix, const char *suffix, std::string &path)
{
    if (!prefix)
        prefix = "";
    if (!suffix)
        suffix = "";
    if (std::strchr(prefix, '/') || std::strchr(suffix, '/')) {
        errno = EINVAL;
        return -1;
    }
    errno = 0;
    const std::string folder = pvPrivateScratchFolder();
    if (folder.empty()) {
        errno = errno ? errno : EACCES;
        return -1;
    }
    path = folder + "/" + prefix + "XXXXXX" + suffix;
    // mkostemps creates the file with O_CREAT | O_EXCL and mode 0600.
    return ::mkostemps(&path[0], int(std::strlen(suffix)), O_CLOEXEC);
}

} // namespace

int pvCreatePrivateScratchFile(const char *prefix, const char *suffix)
{
    std::string path;
    const int fd = makeScratchFile(prefix, suffix, path);
    if (fd < 0)
        return -1;
    if (::unlink(path.c_str()) != 0) {
        const int err = errno;
        ::close(fd);
        errno = err;
        return -1;
    }
    return fd;
}

std::string pvReservePrivateScratchFile(const char *prefix, const char *suffix)
{
    std::string path;
    const int fd = makeScratchFile(prefix, suffix, path);
    if (fd < 0)
        return {};
    ::close(fd);
    return path;
}
