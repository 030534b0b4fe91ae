// Path split and the path maker's queries built on it.
#include "PvPathMaker.h"

#include "PvCrtShims.h"

#include <cerrno>
#include <cstdio>
#include <cwchar>
#include <string>
#include <unistd.h>
#include <vector>

namespace {
// Exclusive limit on the path length. Any single name or extension is shorter than this, so
// getFileName and getFullFileName size their buffers with it and never lose a part for lack of
// room.
constexpr std::size_t kSplitBufferLength = 1024;

// A part that does not fit its buffer would be cut to a wrong name, so it fails instead and
// leaves the empty string behind.
bool putPart(wchar_t *buffer, std::size_t size, const wchar_t *text, std::size_t length)
{
    // A null buffer with size 0 marks a part the caller does not want and counts as success; null
    // with any other size is an error.
    if (!buffer)
        return size == 0;
    if (size == 0)
        return false;
    // Equality fails too, because the terminator needs a cell: three characters require a size of
    // 4.
    if (length >= size) {
        buffer[0] = L'\0';
        return false;
    }
    std::wmemcpy(buffer, text, length);
    buffer[length] = L'\0';
    return true;
}

// A slice of the caller's path between slashes. It owns nothing and is not terminated, so its text
// must always be read together with its length.
struct Component
{
    const wchar_t *text;
    std::size_t length;
};
} // namespace

// Returns 0 on success and 1 on failure. "/home/user/plan.v1.dwg" gives drive "home", dir "/user",
// name "plan" and ext ".v1.dwg". Parts are written in the order drive, ext, dir, name, so a
// failure can leave earlier buffers filled. The whole path is examined even when just one part is
// wanted.
int _wsplitpath_s(const wchar_t *path, wchar_t *drive, std::size_t driveSize, wchar_t *dir,
                  std::size_t dirSize, wchar_t *name, std::size_t nameSize, wchar_t *ext,
                  std::size_t extSize)
{
    if (!path)
        return 1;
    std::size_t pathLength = std::wcslen(path);
    if (pathLength >= kSplitBufferLength)
        return 1;

    std::vector<Component> components;
    for (std::size_t i = 0; i < pathLength;) {
        // Runs of slashes are skipped here, so no component is ever empty.
        if (path[i] == L'/') {
            ++i;
            continue;
        }
        std::size_t start = i;
        while (i < pathLength && path[i] != L'/')
            ++i;
        components.push_back({path + start, i - start});
    }
    if (components.empty()) {
        std::printf("failed!\n");
        return 1;
    }

    if (!putPart(drive, driveSize, components[0].text, components[0].length))
        return 1;

    std::wstring directory;
    const Component *file = nullptr;
    // Component 0 was already taken as the drive. Of the rest, those without a dot build the
    // directory and the last one with a dot becomes the file.
    for (std::size_t c = 1; c < components.size(); ++c) {
        const Component &part = components[c];
        // The search is bounded by the length because the slice runs on into the rest of the path.
        const wchar_t *dot = std::wmemchr(part.text, L'.', part.length);
        if (!dot) {
            directory += L'/';
            directory.append(part.text, part.length);
            continue;
        }
        // The extension starts at the first dot and includes it: "plan.v1.dwg" has 11 characters
        // with the dot at 4, leaving 7 for ".v1.dwg".
        std::size_t extLength = part.length - static_cast<std::size_t>(dot - part.text);
        if (!putPart(ext, extSize, dot, extLength))
            return 1;
        file = &part;
    }

    if (!putPart(dir, dirSize, directory.c_str(), directory.size()))
        return 1;
    if (!file)
        return 1;

    // Leading dots are stepped over first, otherwise ".profile" would yield an empty name.
    std::size_t first = 0;
    while (first < file->length && file->text[first] == L'.')
        ++first;
    std::size_t last = first;
    while (last < file->length && file->text[last] != L'.')
        ++last;
    if (!putPart(name, nameSize, file->text + first, last - first))
        return 1;
    return 0;
}

bool PvPathMaker::isValidPath(const wchar_t *path)
{
    // Null is accepted as valid, and so is the empty string, which never enters the loop.
    if (!path)
        return true;
    bool previousWasSeparator = false;
    for (std::size_t i = 0; path[i]; ++i) {
        wchar_t c = path[i];
        switch (c) {
        case L'"':
        case L'*':
        case L'<':
        case L'>':
        case L'?':
        case L'|':
            return false;
        case L':':
            // A colon may stand only at index 1, as in "C:".
            if (i != 1)
                return false;
            break;
        default:
            break;
        }
        // Both slash kinds count as one class, so a mixed pair is rejected like a doubled one.
        bool separator = c == L'/' || c == L'\\';
        if (separator && previousWasSeparator)
            return false;
        previousWasSeparator = separator;
    }
    return true;
}

// With "/a/b" as the working directory, "../c/./d" becomes "/a/c/d", which needs a size of at
// least 7. Once the buffer and size are accepted, every failure leaves an empty string in it.
bool PvPathMaker::getAbsolutePath(wchar_t *out, int size, const wchar_t *path)
{
    if (!out || size <= 0)
        return false;
    out[0] = L'\0';
    if (!path || !*path)
        return false;

    std::wstring joined;
    if (path[0] != L'/') {
        std::vector<char> cwd(4096);
        while (!::getcwd(cwd.data(), cwd.size())) {
            // Only a buffer that is too small is worth retrying; the size check ends the doubling.
            if (errno != ERANGE || cwd.size() > (1u << 20))
                return false;
            cwd.resize(cwd.size() * 2);
        }
        joined = pvUtf8ToWide(cwd.data());
        joined += L'/';
    }
    joined += path;

    // Resolve "." and ".." by name: the path need not exist, and links are not followed.
    std::vector<std::wstring> parts;
    std::size_t i = 0;
    while (i < joined.size()) {
        if (joined[i] == L'/') {
            ++i;
            continue;
        }
        std::size_t start = i;
        while (i < joined.size() && joined[i] != L'/')
            ++i;
        std::wstring part = joined.substr(start, i - start);
        if (part == L".")
            continue;
        if (part == L"..") {
            // ".." at the root is dropped, so "/../a" gives "/a".
            if (!parts.empty())
                parts.pop_back();
            continue;
        }
        parts.push_back(std::move(part));
    }
    std::wstring result;
    for (const std::wstring &part : parts) {
        result += L'/';
        result += part;
    }
    if (result.empty())
        result = L"/";
    if (result.size() >= static_cast<std::size_t>(size))
        return false;
    std::wmemcpy(out, result.c_str(), result.size() + 1);
    return true;
}

namespace {
enum class Part { Drive, Dir, Ext };

// Empties the output first and returns the length of the part. A result of 0 covers a null path, a
// failed split and a part that is empty.
int partLength(CStdStr<wchar_t> &out, const wchar_t *path, Part which)
{
    out.Empty();
    if (!path)
        return 0;
    wchar_t drive[64];
    wchar_t dir[260];
    // Room for seven characters, dot included; a longer extension makes the split fail and the
    // result 0.
    wchar_t ext[8];
    int failed = 1;
    const wchar_t *text = nullptr;
    switch (which) {
    case Part::Drive:
        failed = _wsplitpath_s(path, drive, 64, nullptr, 0, nullptr, 0, nullptr, 0);
        text = drive;
        break;
    case Part::Dir:
        failed = _wsplitpath_s(path, nullptr, 0, dir, 260, nullptr, 0, nullptr, 0);
        text = dir;
        break;
    case Part::Ext:
        failed = _wsplitpath_s(path, nullptr, 0, nullptr, 0, nullptr, 0, ext, 8);
        text = ext;
        break;
    }
    if (failed)
        return 0;
    out = text;
    return out.GetLength();
}
} // namespace

int PvPathMaker::getDriverName(CStdStr<wchar_t> &out, const wchar_t *path)
{
    return partLength(out, path, Part::Drive);
}

int PvPathMaker::getParentDir(CStdStr<wchar_t> &out, const wchar_t *path)
{
    return partLength(out, path, Part::Dir);
}

int PvPathMaker::getExtFileName(CStdStr<wchar_t> &out, const wchar_t *path)
{
    return partLength(out, path, Part::Ext);
}

bool PvPathMaker::getFileName(const wchar_t *path, CStdStr<wchar_t> &out, bool)
{
    out.Empty();
    if (!path || !*path)
        return false;
    std::vector<wchar_t> name(kSplitBufferLength);
    if (_wsplitpath_s(path, nullptr, 0, nullptr, 0, name.data(), name.size(), nullptr, 0))
        return false;
    out = name.data();
    return true;
}

bool PvPathMaker::getFullFileName(const wchar_t *path, CStdStr<wchar_t> &out)
{
    out.Empty();
    if (!path || !*path)
        return false;
    std::vector<wchar_t> name(kSplitBufferLength);
    std::vector<wchar_t> ext(kSplitBufferLength);
    if (_wsplitpath_s(path, nullptr, 0, nullptr, 0, name.data(), name.size(), ext.data(),
                      ext.size()))
        return false;
    out = name.data();
    // The extension carries its own dot, so plain concatenation restores "plan.v1.dwg".
    out += ext.data();
    return true;
}

bool PvPathMaker::splitPath(const wchar_t *path, wchar_t *drive, std::size_t driveSize,
                            wchar_t *dir, std::size_t dirSize, wchar_t *name, std::size_t nameSize,
                            wchar_t *ext, std::size_t extSize)
{
    // An empty path is refused here, before the splitter would print its message, and the buffers
    // stay untouched.
    if (!path || !*path)
        return false;
    return _wsplitpath_s(path, drive, driveSize, dir, dirSize, name, nameSize, ext, extSize) == 0;
}
