// INI reader and writer, temporary file names and file copy.

#include "PvProfile.h"

#include "PvIniText.h"
#include "PvWin32Util.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using pvwin32::iniTrim;
using pvwin32::iniTrimRight;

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
    const std::string fallback = iniTrimRight(defaultValue ? defaultValue : "");
    const std::shared_ptr<const pvwin32::IniIndex> index = pvwin32::readIniIndex(fileName);
    if (!index)
        return section ? fallback : std::string();
    if (index->isEmpty())
        return fallback;

    if (!section) {
        std::string sections;
        bool full = false;
        for (const std::string &name : index->headers())
            appendName(sections, full, name, limit);
        return sections;
    }
    const std::string wantSection = iniTrim(section);
    if (key) {
        const std::string *value = index->value(wantSection, iniTrim(key));
        if (!value)
            return fallback;
        found = true;
        return *value;
    }
    const pvwin32::IniIndex::Section *keys = index->section(wantSection);
    if (!keys)
        return fallback;
    std::string names;
    bool full = false;
    for (const auto &entry : keys->keys)
        appendName(names, full, entry.first, limit);
    return names;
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

DWORD GetPrivateProfileSectionNames(LPWSTR buffer, DWORD size, LPCWSTR fileName)
{
    if (!buffer || size == 0)
        return 0;
    buffer[0] = L'\0';
    const std::shared_ptr<const pvwin32::IniIndex> index =
            pvwin32::readIniIndex(pvwin32::toUtf8(fileName).c_str());
    if (!index)
        return 0;
    // Whole names only, each ended by NUL, and room kept for the NUL that ends the list: a name
    // cut short would name a section the file does not have. A list that does not fit is
    // reported as the size less two, with the rest of the buffer cleared.
    DWORD used = 0;
    for (const std::string &name : index->sectionNames()) {
        const std::wstring wide = pvUtf8ToWide(name.c_str());
        if (wide.empty())
            continue;
        if (wide.size() + 2 > size - used) {
            std::wmemset(buffer + used, L'\0', size - used);
            return size >= 2 ? size - 2 : 0;
        }
        std::wmemcpy(buffer + used, wide.data(), wide.size());
        used += static_cast<DWORD>(wide.size());
        buffer[used++] = L'\0';
    }
    buffer[used] = L'\0';
    return used;
}

BOOL WritePrivateProfileString(LPCWSTR section, LPCWSTR key, LPCWSTR value, LPCWSTR fileName)
{
    if (!section || !fileName)
        return FALSE;
    const std::string s = iniTrim(pvwin32::toUtf8(section));
    const std::string k = key ? iniTrim(pvwin32::toUtf8(key)) : std::string();
    const std::string v = value ? pvwin32::toUtf8(value) : std::string();
    // A name or value that would not read back as itself is refused rather than written into
    // another key or section.
    if (!pvwin32::isIniSectionName(s) || (key && !pvwin32::isIniKeyName(k))
        || v.find_first_of("\r\n") != std::string::npos)
        return FALSE;

    const std::string path = pvwin32::toUtf8(fileName);
    std::string bytes;
    if (!pvwin32::readWholeFile(path.c_str(), bytes)) {
        struct stat st;
        // Only a missing file counts as empty; one that cannot be read is left alone.
        if (::stat(path.c_str(), &st) == 0 || errno != ENOENT)
            return FALSE;
        bytes.clear();
    }
    pvwin32::IniEditor editor(bytes);
    if (!key)
        editor.removeSection(s);
    else if (!value)
        editor.removeKey(s, k);
    else
        editor.setValue(s, k, v);
    if (editor.text() == bytes)
        return TRUE;
    return pvwin32::writeWholeFile(path.c_str(), editor.text()) ? TRUE : FALSE;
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
