// INI reader, temporary file names and file copy.

#include "PvProfile.h"

#include "PvWin32Util.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool isSpace(char ch)
{
    return std::isspace(static_cast<unsigned char>(ch)) != 0;
}

std::string trimRight(std::string text)
{
    while (!text.empty() && isSpace(text.back()))
        text.pop_back();
    return text;
}

std::string trimLeft(const std::string &text)
{
    std::size_t i = 0;
    while (i < text.size() && isSpace(text[i]))
        ++i;
    return text.substr(i);
}

std::string trim(const std::string &text)
{
    return trimLeft(trimRight(text));
}

bool readWholeFile(const char *fileName, std::string &bytes)
{
    if (!fileName)
        return false;
    FILE *file = std::fopen(fileName, "rb");
    if (!file)
        return false;
    char chunk[4096];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        bytes.append(chunk, n);
    const bool ok = !std::ferror(file);
    std::fclose(file);
    return ok;
}

// Appends "name\t" unless the list is already full; a name that does not fit is cut, and the
// list then stops growing.
void appendName(std::string &list, bool &full, const std::string &name, std::size_t limit)
{
    if (full)
        return;
    list += name;
    list += '\t';
    if (list.size() >= limit) {
        list.resize(limit);
        full = true;
    }
}

// The reader: the result text before it is cut and unquoted; `found` tells whether the key's
// value was found.
std::string readProfile(const char *section, const char *key, const char *defaultValue,
                        std::size_t limit, const char *fileName, bool &found)
{
    found = false;
    const std::string fallback = trimRight(defaultValue ? defaultValue : "");
    std::string bytes;
    if (!readWholeFile(fileName, bytes))
        return section ? fallback : std::string();
    if (bytes.empty())
        return fallback;

    const std::string wantSection = section ? trim(section) : std::string();
    const std::string wantKey = key ? trim(key) : std::string();
    std::string sections, keys;
    bool sectionsFull = false, keysFull = false;
    bool inSection = false, sectionFound = false;

    std::size_t pos = 0;
    while (pos < bytes.size()) {
        std::size_t end = bytes.find('\n', pos);
        if (end == std::string::npos)
            end = bytes.find('\r', pos);
        if (end == std::string::npos)
            end = bytes.size();
        const std::string line = trim(bytes.substr(pos, end - pos));
        pos = end + 1;
        if (line.empty())
            continue;
        const std::size_t close = line.find(']');
        if (line[0] == '[' && close != std::string::npos) {
            const std::string name = line.substr(1, close - 1);
            inSection = section && name == wantSection;
            sectionFound = sectionFound || inSection;
            if (!section)
                appendName(sections, sectionsFull, name, limit);
            continue;
        }
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos || !inSection)
            continue;
        const std::string name = trimRight(line.substr(0, equals));
        if (name.empty())
            continue;
        if (!key) {
            appendName(keys, keysFull, name, limit);
        } else if (name == wantKey) {
            found = true;
            return trimLeft(line.substr(equals + 1));
        }
    }
    if (!section)
        return sections;
    if (sectionFound && !key)
        return keys;
    return fallback;
}

// Copies the result cut to size - 1 bytes, then drops the quotes at both ends; returns the
// bytes copied before the quotes went.
int storeResult(const std::string &result, char *buffer, int size)
{
    std::string text = result.substr(0, static_cast<std::size_t>(size - 1));
    const int copied = static_cast<int>(text.size());
    std::size_t first = 0;
    while (first < text.size() && text[first] == '"')
        ++first;
    std::size_t last = text.size();
    while (last > first && text[last - 1] == '"')
        --last;
    text = text.substr(first, last - first);
    std::memset(buffer, 0, static_cast<std::size_t>(size));
    std::memcpy(buffer, text.data(), text.size());
    return copied;
}

std::string nameOrNull(LPCWSTR text, bool &isNull)
{
    isNull = text == nullptr;
    return pvwin32::toUtf8(text);
}

} // namespace

int read_profile_string(const char *section, const char *key, const char *defaultValue,
                        char *buffer, int size, const char *fileName)
{
    if (!buffer || size < 2) {
        if (buffer && size == 1)
            buffer[0] = '\0';
        return 0;
    }
    std::memset(buffer, 0, static_cast<std::size_t>(size));
    bool found = false;
    const std::string result = readProfile(section, key, defaultValue,
                                           static_cast<std::size_t>(size - 1), fileName, found);
    return storeResult(result, buffer, size);
}

DWORD GetPrivateProfileString(LPCWSTR section, LPCWSTR key, LPCWSTR defaultValue, LPWSTR buffer,
                              DWORD size, LPCWSTR fileName)
{
    constexpr int kResultSize = 1024;
    bool noSection, noKey, noDefault;
    const std::string s = nameOrNull(section, noSection);
    const std::string k = nameOrNull(key, noKey);
    const std::string d = nameOrNull(defaultValue, noDefault);
    const std::string f = pvwin32::toUtf8(fileName);
    char result[kResultSize];
    const int count =
            read_profile_string(noSection ? nullptr : s.c_str(), noKey ? nullptr : k.c_str(),
                                d.c_str(), result, kResultSize, f.c_str());
    pvwin32::copyWide(pvUtf8ToWide(result), buffer, size);
    return static_cast<DWORD>(count);
}

UINT GetPrivateProfileInt(LPCWSTR section, LPCWSTR key, int defaultValue, LPCWSTR fileName)
{
    constexpr int kResultSize = 64;
    if (!section || !key)
        return static_cast<UINT>(defaultValue);
    const std::string s = pvwin32::toUtf8(section);
    const std::string k = pvwin32::toUtf8(key);
    const std::string f = pvwin32::toUtf8(fileName);
    bool found = false;
    const std::string value =
            readProfile(s.c_str(), k.c_str(), "", kResultSize - 1, f.c_str(), found);
    if (!found)
        return static_cast<UINT>(defaultValue);
    char result[kResultSize];
    storeResult(value, result, kResultSize);
    return static_cast<UINT>(std::atoi(result));
}

DWORD GetPrivateProfileSectionNames(LPWSTR, DWORD, LPCWSTR)
{
    return 0;
}

BOOL WritePrivateProfileString(LPCWSTR, LPCWSTR, LPCWSTR, LPCWSTR)
{
    return TRUE;
}

UINT GetTempFileName(LPCWSTR folder, LPCWSTR prefix, UINT unique, LPWSTR out)
{
    if (!out)
        return 0;
    std::string name = pvwin32::toUtf8(folder) + pvwin32::toUtf8(prefix);
    if (unique != 0) {
        name += std::to_string(unique) + ".tmp";
    } else {
        // A name made up front could be taken by someone else before the caller creates it;
        // creating the file here, exclusively, reserves it.
        static const char kSuffix[] = ".tmp";
        name += "XXXXXX";
        name += kSuffix;
        const int fd = ::mkstemps(&name[0], static_cast<int>(sizeof kSuffix - 1));
        if (fd < 0)
            return 0;
        ::close(fd);
    }
    const std::wstring wide = pvUtf8ToWide(name.c_str());
    if (wide.size() >= MAX_PATH) {
        if (unique == 0)
            ::unlink(name.c_str());
        return 0;
    }
    pvwin32::copyWide(wide, out, MAX_PATH);
    return static_cast<UINT>(wide.size());
}

BOOL CopyFile(LPCWSTR existing, LPCWSTR newName, BOOL failIfExists)
{
    if (!existing || !newName)
        return FALSE;
    const std::string from = pvwin32::toUtf8(existing);
    const std::string to = pvwin32::toUtf8(newName);
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return FALSE;
    struct stat source, target;
    // Truncating the target would destroy the source when both name the same file.
    if (::fstat(in, &source) != 0 || S_ISDIR(source.st_mode)
        || (::stat(to.c_str(), &target) == 0 && target.st_dev == source.st_dev
            && target.st_ino == source.st_ino)) {
        ::close(in);
        return FALSE;
    }
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (failIfExists ? O_EXCL : O_TRUNC);
    const int out = ::open(to.c_str(), flags, 0666);
    if (out < 0) {
        ::close(in);
        return FALSE;
    }
    bool ok = true;
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::read(in, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        for (ssize_t done = 0; done < n && ok;) {
            const ssize_t w = ::write(out, chunk + done, static_cast<std::size_t>(n - done));
            if (w < 0 && errno == EINTR)
                continue;
            ok = w > 0;
            done += w > 0 ? w : 0;
        }
        if (!ok)
            break;
    }
    ok = (::close(in) == 0) && ok;
    ok = (::close(out) == 0) && ok;
    return ok ? TRUE : FALSE;
}
