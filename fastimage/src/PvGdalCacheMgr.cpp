// The overview cache settings, the cache records and the collector of cache files.
//
// The settings live in the configuration store under the same key path and value names as in a
// registry: the store's top stands for the current user's hive, so the key
// (root key) + "\Profiles\Default\Config" is that path from the store's top.
//
// The collector deletes only overview files that the builder made itself (recordCacheFile): a
// folder named by "RICachePath" may hold anything, and nothing the module did not write there is
// ever listed or deleted.

#include "PvGdalCacheMgr.h"

#include "PvFileSystem.h"
#include "PvGdalOverview.h"
#include "PvHeap.h"
#include "PvRxRegistry.h"
#include "TavoVariant.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "MorvaConfig.h"

namespace {

constexpr DWORD kCacheTypeText = 1;
constexpr DWORD kCacheTypeBinary = 3;
constexpr DWORD kCacheTypeNumber = 4;
// Longer texts than this are not read: the value counts as missing.
constexpr DWORD kCacheMaxValueBytes = 1u << 20;
constexpr int kCacheTempDirectorySize = 4096;

const wchar_t kCacheConfigKey[] = L"\\Profiles\\Default\\Config";

// Modification time of a file in nanoseconds since the epoch; 0 when it cannot be examined. A
// file rewritten within the same second still reads as changed.
std::int64_t cacheFileModificationTime(const FyString &path)
{
    struct stat st;
    if (path.empty() || PvFileSystem::wstat(path.c_str(), &st) != 0)
        return 0;
    return std::int64_t(st.st_mtim.tv_sec) * 1000000000 + std::int64_t(st.st_mtim.tv_nsec);
}

bool isRegularCacheFile(const FyString &path, struct stat &st)
{
    return !path.empty() && ::lstat(pvWideToUtf8(path.wstr()).c_str(), &st) == 0
           && S_ISREG(st.st_mode);
}

// The folder without its trailing separators ("\" or "/"); the root stays "/".
std::wstring cacheFolderWithoutSeparator(const std::wstring &folder)
{
    std::wstring trimmed = folder;
    while (trimmed.size() > 1 && (trimmed.back() == L'\\' || trimmed.back() == L'/'))
        trimmed.pop_back();
    return trimmed;
}

// Whether the file lies directly in the folder: both parents are the same folder on disk.
bool isCacheFileInFolder(const FyString &file, const std::wstring &folder)
{
    const std::size_t slash = file.wstr().find_last_of(L'/');
    if (slash == std::wstring::npos || folder.empty())
        return false;
    const std::wstring parent = slash == 0 ? L"/" : file.wstr().substr(0, slash);
    struct stat a, b;
    if (::stat(pvWideToUtf8(parent).c_str(), &a) != 0
        || ::stat(pvWideToUtf8(folder).c_str(), &b) != 0 || !S_ISDIR(b.st_mode))
        return false;
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The key of the cache settings; empty for an empty root key.
std::wstring cacheConfigKey(const FyString &rootKey)
{
    return rootKey.empty() ? std::wstring() : rootKey.wstr() + kCacheConfigKey;
}

// A text value of the open key (type 1), cut at its first zero; empty otherwise.
FyString readCacheText(const PvRegisteryAccess &access, const wchar_t *name)
{
    DWORD type = 0, size = 0;
    if (access.QueryValue(name, &type, nullptr, &size) != 0 || type != kCacheTypeText)
        return FyString();
    std::wstring text(size / sizeof(wchar_t) + 1, L'\0');
    DWORD room = DWORD(text.size() * sizeof(wchar_t));
    if (access.QueryValue(name, &type, reinterpret_cast<BYTE *>(&text[0]), &room) != 0
        || type != kCacheTypeText)
        return FyString();
    text.resize(std::wcslen(text.c_str()));
    return FyString(text);
}

// A 32-bit number of the open key (type 4); 0 when missing, of another type or unreadable.
DWORD readCacheNumber(const PvRegisteryAccess &access, const wchar_t *name)
{
    DWORD type = 0, value = 0, size = sizeof value;
    if (access.QueryValue(name, &type, reinterpret_cast<BYTE *>(&value), &size) != 0
        || type != kCacheTypeNumber || size != sizeof value)
        return 0;
    return value;
}

FyString readCacheConfigText(const FyString &rootKey, const wchar_t *name)
{
    const std::wstring key = cacheConfigKey(rootKey);
    if (key.empty())
        return FyString();
    PvRegisteryAccess access;
    if (!access.Open(HKEY_CURRENT_USER, key.c_str()))
        return FyString();
    FyString text = readCacheText(access, name);
    access.Close();
    return text;
}

// Deletes a regular file; false when it is no regular file or stays.
bool deleteCacheFile(const FyString &path)
{
    struct stat st;
    return isRegularCacheFile(path, st) && ::unlink(pvWideToUtf8(path.wstr()).c_str()) == 0;
}

} // namespace

// ---- Cache manager ----------------------------------------------------------------------------

int PvGdalCacheMgr::getFileCacheInfo(const FyString &path) const
{
    for (std::size_t i = 0; i < m_records.size(); ++i)
        if (m_records[i].path == path)
            return int(i);
    return -1;
}

bool PvGdalCacheMgr::getFileCacheInfo(int index, cacheOverviewInfo &record) const
{
    if (index < 0 || index >= count())
        return false;
    record = m_records[std::size_t(index)];
    return true;
}

cacheOverviewInfo &PvGdalCacheMgr::at(int index)
{
    return m_records[std::size_t(index)];
}

bool PvGdalCacheMgr::isFileInfoModified(int index, bool &modified) const
{
    if (index < 0 || index >= count())
        return false;
    const cacheOverviewInfo &record = m_records[std::size_t(index)];
    modified = cacheFileModificationTime(record.path) != record.modified;
    return true;
}

bool PvGdalCacheMgr::isFileInfoModified(const FyString &path, bool &modified) const
{
    return isFileInfoModified(getFileCacheInfo(path), modified);
}

bool PvGdalCacheMgr::appendFileCacheInfo(const PvGdalOverviewCtx &context,
                                         const std::vector<int> &factors)
{
    cacheOverviewInfo record;
    record.path = context.imagePath();
    record.modified = cacheFileModificationTime(record.path);
    record.factors = factors;
    PvOverviewUtil::sortArrary(record.factors);
    m_records.push_back(std::move(record));
    return true;
}

bool PvGdalCacheMgr::updateFileCacheInfo(int index, const std::vector<int> &factors)
{
    if (index < 0 || index >= count())
        return false;
    cacheOverviewInfo &record = m_records[std::size_t(index)];
    record.modified = cacheFileModificationTime(record.path);
    std::vector<int> added;
    PvOverviewUtil::newOverviewPanList(added, record.factors, factors);
    PvOverviewUtil::appendOverviewPanList(record.factors, added);
    PvOverviewUtil::sortArrary(record.factors);
    return true;
}

void PvGdalCacheMgr::updateCachePath()
{
    FyString path = cachePathFromRegistry();
    if (path.empty()) {
        wchar_t temp[kCacheTempDirectorySize] = {};
        if (PvFileSystem::getTempDirectory(temp, kCacheTempDirectorySize))
            path = FyString(temp);
    }
    if (path != m_cachePath)
        m_cachePath = path;
}

void PvGdalCacheMgr::updateCacheSearchPath()
{
    FyString path = cacheSearchPathFromRegistry();
    if (path != m_cacheSearchPath)
        m_cacheSearchPath = path;
}

FyString PvGdalCacheMgr::cachePathFromRegistry() const
{
    return readCacheConfigText(m_rootKey, L"RICachePath");
}

FyString PvGdalCacheMgr::cacheSearchPathFromRegistry() const
{
    return readCacheConfigText(m_rootKey, L"RICacheSearchPath");
}

bool PvGdalCacheMgr::isCachePathChanged(const FyString &path) const
{
    return path != m_cachePath;
}

void PvGdalCacheMgr::setRootKey(const wchar_t *key)
{
    m_rootKey = FyString(key);
}

void PvGdalCacheMgr::recordCacheFile(const FyString &path)
{
    if (!path.empty()
        && std::find(m_cacheFiles.begin(), m_cacheFiles.end(), path) == m_cacheFiles.end())
        m_cacheFiles.push_back(path);
}

void PvGdalCacheMgr::forgetCacheFile(const FyString &path)
{
    m_cacheFiles.erase(std::remove(m_cacheFiles.begin(), m_cacheFiles.end(), path),
                       m_cacheFiles.end());
}

// ---- Cache files and the collector ------------------------------------------------------------

void PvCacheFileInfo::updateFileInfo()
{
    size = PvFileSystem::getFileSize(path.c_str());
    if (size < 0) {
        size = 0;
        valid = false;
    }
}

int PvSimpleCacheGcMgr::gc()
{
    if (!isNeedToGc())
        return 0;
    return gcDiskSpace();
}

int PvSimpleCacheGcMgr::gcDiskSpace()
{
    // The list is made afresh: only the recorded files of the current cache folder go.
    collectCacheFileNames();
    for (PvCacheFileInfo &file : m_files) {
        if (deleteCacheFile(file.path))
            pvGdalCacheMgr().forgetCacheFile(file.path);
        else
            file.valid = false;
    }
    const int processed = cacheFileNumber();
    m_files.clear();
    return processed;
}

bool PvSimpleCacheGcMgr::isNeedToGc()
{
    m_files.clear();
    const std::wstring key = cacheConfigKey(pvGdalCacheMgr().rootKey());
    if (key.empty())
        return false;
    PvRegisteryAccess access;
    if (!access.Open(HKEY_CURRENT_USER, key.c_str()))
        return false;
    bool need = false;
    const DWORD strategy = readCacheNumber(access, L"RIStrategy");
    if (strategy == 1) {
        const DWORD capacity = readCacheNumber(access, L"RICapacity");
        if (capacity != 0) {
            collectCacheFileNames();
            updateCacheFileInfo();
            need = std::uint64_t(cacheFileTotalSize()) / (std::uint64_t(1) << 20) > capacity;
        }
    } else if (strategy == 0) {
        const DWORD limit = readCacheNumber(access, L"RIFileCounts");
        if (limit != 0) {
            collectCacheFileNames();
            need = std::uint64_t(cacheFileNumber()) > limit;
        }
    }
    access.Close();
    if (!need)
        m_files.clear();
    return need;
}

void PvSimpleCacheGcMgr::collectCacheFileNames()
{
    m_files.clear();
    std::wstring folder = pvGdalCacheMgr().cachePath().wstr();
    if (!folder.empty() && folder.back() != L'\\' && folder.back() != L'/')
        folder += L'\\';
    collectCacheFileInDir(m_files, FyString(folder));
}

int PvSimpleCacheGcMgr::collectCacheFileInDir(std::vector<PvCacheFileInfo> &list,
                                              const FyString &directory)
{
    const std::wstring folder = cacheFolderWithoutSeparator(directory.wstr());
    PvGdalCacheMgr &cache = pvGdalCacheMgr();
    // A recorded file that is gone, or is no regular file any more, is no longer the module's;
    // a later build that makes it again records it again.
    std::vector<FyString> gone;
    int listed = 0;
    for (const FyString &path : cache.cacheFiles()) {
        struct stat st;
        if (!isRegularCacheFile(path, st)) {
            gone.push_back(path);
            continue;
        }
        if (!isCacheFileInFolder(path, folder))
            continue;
        PvCacheFileInfo info;
        info.path = path;
        info.size = std::int64_t(st.st_size);
        list.push_back(std::move(info));
        ++listed;
    }
    for (const FyString &path : gone)
        cache.forgetCacheFile(path);
    return listed;
}

int PvSimpleCacheGcMgr::updateCacheFileInfo()
{
    for (PvCacheFileInfo &file : m_files)
        file.updateFileInfo();
    return cacheFileNumber();
}

std::int64_t PvSimpleCacheGcMgr::cacheFileTotalSize() const
{
    std::int64_t total = 0;
    for (const PvCacheFileInfo &file : m_files)
        total += file.size;
    return total;
}

int PvSimpleCacheGcMgr::cacheFileNumber() const
{
    return int(m_files.size());
}

// ---- Configuration keys -----------------------------------------------------------------------

// The handle of an open key is the store object that reads it.
PvRegisteryAccess::~PvRegisteryAccess()
{
    Close();
}

bool PvRegisteryAccess::Open(HKEY root, const wchar_t *subKey)
{
    Close();
    if (root != HKEY_CURRENT_USER || !subKey || !*subKey)
        return false;
    MorvaConfig *store = new MorvaConfig;
    // A key exists in the store only through the values it holds.
    if (!store->isItemExist(MorvaConfig::PathNone, subKey)) {
        delete store;
        return false;
    }
    m_path = subKey;
    m_key = store;
    return m_key != nullptr;
}

void PvRegisteryAccess::Close()
{
    if (m_key)
        delete static_cast<MorvaConfig *>(m_key);
    m_key = nullptr;
    m_path.clear();
}

LONG PvRegisteryAccess::QueryValue(const wchar_t *name, DWORD *type, BYTE *data, DWORD *size) const
{
    if (!m_key || !name || !*name || !type || !size)
        return 1;
    MorvaConfig *store = static_cast<MorvaConfig *>(m_key);
    const std::wstring item = m_path + L"\\" + name;
    TavoVariant value;
    if (store->getValue(MorvaConfig::PathNone, item.c_str(), value) != 0) {
        _pvFree(value.data);
        return 1;
    }
    // The variant's block: a 32-bit total size, then the payload.
    std::int32_t total = 0;
    if (value.data)
        std::memcpy(&total, value.data, sizeof total);
    const unsigned char *payload = static_cast<const unsigned char *>(value.data) + 4;
    DWORD kind = kCacheTypeBinary;
    std::size_t bytes = total >= 4 ? std::size_t(total) - 4 : 0;
    std::wstring text;
    if (value.type == TavoVariant::kWideString && bytes >= sizeof(wchar_t)) {
        text.assign(bytes / sizeof(wchar_t), L'\0');
        std::memcpy(&text[0], payload, text.size() * sizeof(wchar_t));
        text.resize(std::wcslen(text.c_str()));
        kind = kCacheTypeText;
        bytes = (text.size() + 1) * sizeof(wchar_t);
        payload = reinterpret_cast<const unsigned char *>(text.c_str());
    } else if (value.type == TavoVariant::kInt && bytes >= 4) {
        kind = kCacheTypeNumber;
        bytes = 4;
    }
    LONG result = 0;
    if (!value.data || bytes > kCacheMaxValueBytes) {
        result = 1;
    } else {
        const DWORD room = *size;
        *type = kind;
        *size = DWORD(bytes);
        if (data) {
            if (room < bytes)
                result = 234; // more data than room, as the registry answers
            else
                std::memcpy(data, payload, bytes);
        }
    }
    _pvFree(value.data);
    return result;
}
