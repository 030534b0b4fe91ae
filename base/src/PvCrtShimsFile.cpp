// C runtime shims for paths, files and the environment.
#include "PvCrtShims.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {
// Takes wide names, turns them into UTF-8 with pvWideToUtf8, hands them to the POSIX or C library
// call and turns text results back with pvUtf8ToWide. Splitting and joining paths works on the
// wide text alone, and pvCopyFileInto takes a byte path and an open descriptor without conversion.
// The functions keep no state of their own beyond errno and the environment of the process.
constexpr std::size_t kMakePathLimit = 260;
} // namespace

// Names are converted whole, never into a fixed buffer: a name cut to fit would open,
// rename or test a different file.

void _wsplitpath(const wchar_t *path, wchar_t *drive, wchar_t *dir, wchar_t *fname, wchar_t *ext)
{
    // Clearing the outputs first means a null path or an absent part leaves an empty string. The
    // drive is never filled after this.
    for (wchar_t *out : {drive, dir, fname, ext}) {
        if (out)
            out[0] = L'\0';
    }
    if (!path)
        return;
    const wchar_t *file = path;
    if (const wchar_t *slash = std::wcsrchr(path, L'/')) {
        // The folder part keeps its last slash: "/a/b.tar.gz" gives dir "/a/", fname "b.tar" and
        // ext "gz".
        file = slash + 1;
        if (dir) {
            const std::size_t n = static_cast<std::size_t>(file - path);
            std::wmemcpy(dir, path, n);
            dir[n] = L'\0';
        }
    }
    // Searching from the file name on keeps a dot in a folder out of the extension: "/a.b/c" has
    // none.
    const wchar_t *dot = std::wcsrchr(file, L'.');
    const std::size_t nameLength = dot ? static_cast<std::size_t>(dot - file) : std::wcslen(file);
    if (fname) {
        std::wmemcpy(fname, file, nameLength);
        fname[nameLength] = L'\0';
    }
    if (ext && dot)
        std::wcscpy(ext, dot + 1);
}

// Separators are added only where a part lacks them: dir "/tmp", fname "a" and ext "txt" give
// "/tmp/a.txt", and so do "/tmp/" and ".txt".
void _wmakepath(wchar_t *path, const wchar_t *drive, const wchar_t *dir, const wchar_t *fname,
                const wchar_t *ext)
{
    if (!path)
        return;
    std::wstring joined;
    if (drive && *drive) {
        joined = drive;
        if (joined.back() != L':')
            joined += L':';
    }
    if (dir && *dir) {
        joined += dir;
        if (joined.back() != L'/' && joined.back() != L'\\')
            joined += L'/';
    }
    if (fname)
        joined += fname;
    if (ext && *ext) {
        if (*ext != L'.')
            joined += L'.';
        joined += ext;
    }
    // The caller's buffer holds _MAX_PATH characters; a longer path is not cut to fit.
    if (joined.size() >= kMakePathLimit) {
        // With no return value, an empty path is the only sign that the result was too long.
        path[0] = L'\0';
        return;
    }
    // At most 259 characters get here, so with the terminator the copy fills 260 at most.
    std::wmemcpy(path, joined.c_str(), joined.size() + 1);
}

int _wrename(const wchar_t *oldName, const wchar_t *newName)
{
    if (!oldName || !newName) {
        errno = EINVAL;
        return -1;
    }
    return std::rename(pvWideToUtf8(oldName).c_str(), pvWideToUtf8(newName).c_str());
}

wchar_t *_wgetcwd(wchar_t *buffer, int size)
{
    // The size matters only for a caller's buffer; with a null buffer, zero is a valid request for
    // just enough room.
    if (buffer && size <= 0) {
        errno = EINVAL;
        return nullptr;
    }
    // getcwd with a null buffer allocates exactly what the folder needs.
    char *bytes = ::getcwd(nullptr, 0);
    if (!bytes)
        return nullptr;
    const std::wstring folder = pvUtf8ToWide(bytes);
    std::free(bytes);
    // Counted in wide characters with the terminator, not in UTF-8 bytes: "/tmp" needs 5, so a
    // buffer of 5 works and one of 4 gives ERANGE.
    const std::size_t needed = folder.size() + 1;
    if (!buffer) {
        // As on Windows: a null buffer gets one of at least size characters that the caller
        // frees with free().
        const std::size_t capacity =
                size > 0 && std::size_t(size) > needed ? std::size_t(size) : needed;
        buffer = static_cast<wchar_t *>(std::malloc(capacity * sizeof(wchar_t)));
        if (!buffer) {
            errno = ENOMEM;
            return nullptr;
        }
    } else if (needed > std::size_t(size)) {
        // A folder cut to fit would name another folder.
        errno = ERANGE;
        return nullptr;
    }
    std::wmemcpy(buffer, folder.c_str(), needed);
    return buffer;
}

FILE *_wfopen(const wchar_t *name, const wchar_t *mode)
{
    if (!name || !mode) {
        errno = EINVAL;
        return nullptr;
    }
    return std::fopen(pvWideToUtf8(name).c_str(), pvWideToUtf8(mode).c_str());
}

errno_t _wfopen_s(FILE **file, const wchar_t *name, const wchar_t *mode)
{
    if (!file)
        return EINVAL;
    *file = _wfopen(name, mode);
    if (*file)
        return 0;
    // The fallback keeps a failed open from returning 0, which callers read as success.
    return errno != 0 ? errno : EINVAL;
}

wchar_t *_wgetenv(const wchar_t *name)
{
    if (!name)
        return nullptr;
    const char *value = std::getenv(pvWideToUtf8(name).c_str());
    if (!value)
        return nullptr;
    const std::wstring wide = pvUtf8ToWide(value);
    // The copy is a separate malloc block for each call, so later changes to the environment do
    // not alter it. Null can mean an unset variable or a failed allocation.
    auto *copy = static_cast<wchar_t *>(std::malloc((wide.size() + 1) * sizeof(wchar_t)));
    if (copy)
        std::wmemcpy(copy, wide.c_str(), wide.size() + 1);
    return copy;
}

int _wputenv(const wchar_t *assignment)
{
    if (!assignment) {
        errno = EINVAL;
        return -1;
    }
    // putenv keeps the pointer, so the copy lives as long as the process.
    char *copy = strdup(pvWideToUtf8(assignment).c_str());
    if (!copy) {
        errno = ENOMEM;
        return -1;
    }
    return putenv(copy);
}

int _waccess(const wchar_t *name, int mode)
{
    if (!name) {
        errno = EINVAL;
        return -1;
    }
    // The mode needs no mapping: 0 tests existence, 2 writing, 4 reading and 6 both, on Windows as
    // here.
    return access(pvWideToUtf8(name).c_str(), mode);
}

// Writes from the target's current offset and leaves the target open for the caller. After a false
// result, part of the source may already have been written.
bool pvCopyFileInto(const char *source, int target)
{
    const int input = source ? ::open(source, O_RDONLY | O_CLOEXEC) : -1;
    if (input < 0)
        return false;
    char chunk[65536];
    bool ok = true;
    for (;;) {
        const ssize_t got = ::read(input, chunk, sizeof chunk);
        if (got == 0)
            break;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            ok = false;
            break;
        }
        // A write may take fewer bytes than asked: if 4096 of 65536 go out, the next pass sends
        // the remaining 61440 from chunk + 4096.
        for (ssize_t done = 0; ok && done < got;) {
            const ssize_t put = ::write(target, chunk + done, static_cast<std::size_t>(got - done));
            if (put < 0 && errno == EINTR)
                continue;
            // A write of 0 bytes counts as failure, since retrying it could loop for ever.
            if (put <= 0)
                ok = false;
            else
                done += put;
        }
        if (!ok)
            break;
    }
    // Closing may change errno, so the value from the failed read or write is kept across it.
    const int error = errno;
    (void)::close(input);
    errno = error;
    return ok;
}
