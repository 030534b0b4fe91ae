// Lines of INI texts, the in-place editor and whole-file reads and writes.

#include "PvIniText.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <list>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace pvwin32 {

namespace {

bool isIniSpace(char ch)
{
    return std::isspace(static_cast<unsigned char>(ch)) != 0;
}

bool iniHasLineBreak(const std::string &text)
{
    return text.find_first_of("\r\n") != std::string::npos;
}

} // namespace

std::string iniTrimRight(std::string text)
{
    while (!text.empty() && isIniSpace(text.back()))
        text.pop_back();
    return text;
}

std::string iniTrimLeft(const std::string &text)
{
    std::size_t i = 0;
    while (i < text.size() && isIniSpace(text[i]))
        ++i;
    return text.substr(i);
}

std::string iniTrim(const std::string &text)
{
    return iniTrimLeft(iniTrimRight(text));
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

namespace {

bool writeIniBytes(int fd, const std::string &bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

bool writeWholeFile(const char *fileName, const std::string &bytes)
{
    if (!fileName || !*fileName)
        return false;
    std::string target = fileName;
    if (char *resolved = ::realpath(fileName, nullptr)) {
        target = resolved;
        std::free(resolved);
    }

    struct Forget
    {
        const char *name;
        const std::string &target;

        ~Forget()
        {
            forgetIniFile(name);
            forgetIniFile(target.c_str());
        }
    } forget{fileName, target};
    struct stat st;
    if (::stat(target.c_str(), &st) != 0) {
        if (errno != ENOENT)
            return false;
        // Nothing to lose: the file is made here, and removed again when it stays incomplete.
        const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0)
            return false;
        bool ok = writeIniBytes(fd, bytes);
        ok = ::close(fd) == 0 && ok;
        if (!ok)
            ::unlink(target.c_str());
        return ok;
    }
    if (!S_ISREG(st.st_mode))
        return false;
    // The temporary starts owner-only (mkstemp), so the contents are never readable by more
    // users than the file allows.
    std::string temp = target + ".XXXXXX";
    const int fd = ::mkostemp(&temp[0], O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = writeIniBytes(fd, bytes) && ::fchmod(fd, st.st_mode & 07777) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok)
        ::unlink(temp.c_str());
    return ok;
}

bool readIniLine(const std::string &text, std::size_t pos, IniLine &line)
{
    if (pos >= text.size())
        return false;
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos)
        end = text.find('\r', pos);
    if (end == std::string::npos)
        end = text.size();
    line.begin = pos;
    line.end = end;
    line.next = std::min(end + 1, text.size());
    line.kind = IniLine::Other;
    line.name.clear();
    line.value.clear();

    const std::string trimmed = iniTrim(text.substr(pos, end - pos));
    if (trimmed.empty())
        return true;
    const std::size_t close = trimmed.find(']');
    if (trimmed[0] == '[' && close != std::string::npos) {
        line.kind = IniLine::Section;
        line.name = trimmed.substr(1, close - 1);
        return true;
    }
    const std::size_t equals = trimmed.find('=');
    if (equals == std::string::npos)
        return true;
    std::string name = iniTrimRight(trimmed.substr(0, equals));
    if (name.empty())
        return true;
    line.kind = IniLine::Key;
    line.name = std::move(name);
    line.value = iniTrimLeft(trimmed.substr(equals + 1));
    return true;
}

IniIndex::IniIndex(const std::string &text) : m_empty(text.empty())
{
    Section *current = nullptr;
    IniLine line;
    for (std::size_t pos = 0; readIniLine(text, pos, line); pos = line.next) {
        if (line.kind == IniLine::Section) {
            m_headers.push_back(line.name);
            auto inserted = m_sections.emplace(line.name, Section());
            if (inserted.second)
                m_names.push_back(line.name);
            current = &inserted.first->second;
        } else if (line.kind == IniLine::Key && current) {
            current->first.emplace(line.name, current->keys.size());
            current->keys.emplace_back(std::move(line.name), std::move(line.value));
        }
    }
}

const IniIndex::Section *IniIndex::section(const std::string &name) const
{
    const auto it = m_sections.find(name);
    return it == m_sections.end() ? nullptr : &it->second;
}

const std::string *IniIndex::value(const std::string &section, const std::string &key) const
{
    const Section *found = this->section(section);
    if (!found)
        return nullptr;
    const auto it = found->first.find(key);
    return it == found->first.end() ? nullptr : &found->keys[it->second].second;
}

namespace {

// How many files the readers keep indexed.
constexpr std::size_t kIniCacheFiles = 4;

std::int64_t iniNanoseconds(const struct timespec &time)
{
    return static_cast<std::int64_t>(time.tv_sec) * 1000000000 + time.tv_nsec;
}

// What tells one state of a file from another.
struct IniStamp
{
    std::int64_t size = 0;
    std::int64_t modified = 0;
    std::int64_t changed = 0;
    ino_t inode = 0;
    dev_t device = 0;

    explicit IniStamp(const struct stat &st)
        : size(st.st_size),
          modified(iniNanoseconds(st.st_mtim)),
          changed(iniNanoseconds(st.st_ctim)),
          inode(st.st_ino),
          device(st.st_dev)
    {}

    bool operator==(const IniStamp &other) const
    {
        return size == other.size && modified == other.modified && changed == other.changed
               && inode == other.inode && device == other.device;
    }

    // File times come from a clock that ticks in steps (of a few milliseconds, or whole seconds
    // on some file systems), so a file written again within the step of its last change keeps
    // its times. The stamp tells such a file apart only once the clock has moved a full step
    // past that change before the file was last read.
    bool settledBefore(std::int64_t readAt) const
    {
        const bool wholeSeconds = modified % 1000000000 == 0 && changed % 1000000000 == 0;
        const std::int64_t step = wholeSeconds ? 3000000000 : 100000000;
        return std::max(modified, changed) + step < readAt;
    }
};

struct IniFile
{
    std::string bytes;
    IniIndex index;

    explicit IniFile(std::string text) : bytes(std::move(text)), index(bytes) {}
};

struct IniCacheEntry
{
    std::string path;
    IniStamp stamp;
    std::int64_t readAt; // when the file was last read and found to hold these bytes
    std::shared_ptr<const IniFile> file;
};

std::mutex &iniCacheMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Most recently used first.
std::list<IniCacheEntry> &iniCache()
{
    static std::list<IniCacheEntry> entries;
    return entries;
}

// Drops the file's entry; the caller holds iniCacheMutex.
void eraseIniCacheEntry(const char *fileName)
{
    std::list<IniCacheEntry> &cache = iniCache();
    for (auto it = cache.begin(); it != cache.end(); ++it) {
        if (it->path == fileName) {
            cache.erase(it);
            return;
        }
    }
}

std::int64_t iniNow()
{
    struct timespec now;
    ::clock_gettime(CLOCK_REALTIME, &now);
    return iniNanoseconds(now);
}

std::shared_ptr<const IniIndex> iniIndexOf(std::shared_ptr<const IniFile> file)
{
    const IniIndex *index = &file->index;
    return std::shared_ptr<const IniIndex>(std::move(file), index);
}

// The whole of an open file; false when reading fails.
bool readIniDescriptor(int fd, std::string &bytes)
{
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        bytes.append(chunk, static_cast<std::size_t>(n));
    }
}

} // namespace

std::shared_ptr<const IniIndex> readIniIndex(const char *fileName)
{
    if (!fileName)
        return nullptr;
    struct stat st;
    if (::stat(fileName, &st) != 0 || !S_ISREG(st.st_mode)) {
        // Nothing to check a kept index against (a device, a pipe, a folder): read it each time.
        forgetIniFile(fileName);
        std::string bytes;
        if (!readWholeFile(fileName, bytes))
            return nullptr;
        return iniIndexOf(std::make_shared<const IniFile>(std::move(bytes)));
    }

    const IniStamp now(st);
    const std::int64_t readAt = iniNow();
    std::shared_ptr<const IniFile> kept;
    {
        std::lock_guard<std::mutex> lock(iniCacheMutex());
        std::list<IniCacheEntry> &cache = iniCache();
        for (auto it = cache.begin(); it != cache.end(); ++it) {
            if (it->path != fileName)
                continue;
            if (it->stamp == now) {
                cache.splice(cache.begin(), cache, it);
                if (it->stamp.settledBefore(it->readAt))
                    return iniIndexOf(it->file);
                kept = it->file;
            }
            break;
        }
    }

    // Read afresh; a kept index still serves when the bytes are the same.
    const int fd = ::open(fileName, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        forgetIniFile(fileName);
        return nullptr;
    }
    struct stat opened;
    std::string bytes;
    const bool ok = ::fstat(fd, &opened) == 0 && readIniDescriptor(fd, bytes);
    ::close(fd);
    if (!ok) {
        forgetIniFile(fileName);
        return nullptr;
    }
    std::shared_ptr<const IniFile> file =
            kept && kept->bytes == bytes ? kept : std::make_shared<const IniFile>(std::move(bytes));
    if (S_ISREG(opened.st_mode)) {
        std::lock_guard<std::mutex> lock(iniCacheMutex());
        eraseIniCacheEntry(fileName);
        std::list<IniCacheEntry> &cache = iniCache();
        // The stamp is the one taken before the bytes were read: a change while reading gives
        // the file a newer one, and the next look reads it again.
        cache.push_front(IniCacheEntry{fileName, IniStamp(opened), readAt, file});
        if (cache.size() > kIniCacheFiles)
            cache.pop_back();
    }
    return iniIndexOf(std::move(file));
}

void forgetIniFile(const char *fileName)
{
    if (!fileName)
        return;
    std::lock_guard<std::mutex> lock(iniCacheMutex());
    eraseIniCacheEntry(fileName);
}

bool isIniSectionName(const std::string &section)
{
    return !section.empty() && section.find(']') == std::string::npos && !iniHasLineBreak(section);
}

bool isIniKeyName(const std::string &key)
{
    return !key.empty() && key[0] != '[' && key.find('=') == std::string::npos
           && !iniHasLineBreak(key);
}

std::string IniEditor::lineBreakAt(std::size_t pos) const
{
    // After the last line feed the reader ends lines at carriage returns; a line feed put there
    // would join the lines before it into one.
    const std::size_t lastFeed = m_text.rfind('\n');
    const std::size_t tail = lastFeed == std::string::npos ? 0 : lastFeed + 1;
    if (pos >= tail && m_text.find('\r', tail) < pos)
        return "\r";
    const std::size_t firstFeed = m_text.find('\n');
    if (firstFeed != std::string::npos && firstFeed > 0 && m_text[firstFeed - 1] == '\r')
        return "\r\n";
    return "\n";
}

void IniEditor::insertLines(std::size_t pos, const std::vector<std::string> &lines)
{
    pos = std::min(pos, m_text.size());
    const std::string lineBreak = lineBreakAt(pos);
    std::string block;
    if (pos == m_text.size() && !m_text.empty() && m_text.back() != '\n' && m_text.back() != '\r')
        block = lineBreak;
    for (const std::string &line : lines)
        block += line + lineBreak;
    m_text.insert(pos, block);
}

void IniEditor::setValue(const std::string &section, const std::string &key,
                         const std::string &value)
{
    const std::string text = key + "=" + value;
    bool inSection = false, inFirstBlock = false, sectionSeen = false;
    std::size_t insertAt = std::string::npos;
    IniLine line;
    for (std::size_t pos = 0; readIniLine(m_text, pos, line); pos = line.next) {
        if (line.kind == IniLine::Section) {
            inSection = line.name == section;
            inFirstBlock = inSection && !sectionSeen;
            sectionSeen = sectionSeen || inSection;
            if (inFirstBlock)
                insertAt = line.next;
            continue;
        }
        if (line.kind != IniLine::Key || !inSection)
            continue;
        if (line.name == key) {
            // A carriage return before the line feed stays: the line keeps its break.
            std::size_t end = line.end;
            if (end > line.begin && m_text[end - 1] == '\r')
                --end;
            m_text.replace(line.begin, end - line.begin, text);
            return;
        }
        if (inFirstBlock)
            insertAt = line.next;
    }
    if (insertAt != std::string::npos)
        insertLines(insertAt, {text});
    else
        insertLines(m_text.size(), {"[" + section + "]", text});
}

void IniEditor::removeKey(const std::string &section, const std::string &key)
{
    std::vector<std::pair<std::size_t, std::size_t>> ranges;
    bool inSection = false;
    IniLine line;
    for (std::size_t pos = 0; readIniLine(m_text, pos, line); pos = line.next) {
        if (line.kind == IniLine::Section)
            inSection = line.name == section;
        else if (inSection && line.kind == IniLine::Key && line.name == key)
            ranges.emplace_back(line.begin, line.next);
    }
    for (auto it = ranges.rbegin(); it != ranges.rend(); ++it)
        m_text.erase(it->first, it->second - it->first);
}

void IniEditor::removeSection(const std::string &section)
{
    std::vector<std::pair<std::size_t, std::size_t>> ranges;
    bool inSection = false;
    IniLine line;
    for (std::size_t pos = 0; readIniLine(m_text, pos, line); pos = line.next) {
        if (line.kind != IniLine::Section)
            continue;
        if (inSection)
            ranges.back().second = line.begin;
        inSection = line.name == section;
        if (inSection)
            ranges.emplace_back(line.begin, m_text.size());
    }
    for (auto it = ranges.rbegin(); it != ranges.rend(); ++it)
        m_text.erase(it->first, it->second - it->first);
}

} // namespace pvwin32
