#pragma once

// The overview cache settings of the raster image loader: the cache directory and search path
// from the configuration store, a record per image file of the overview factors built, and the
// collector that removes cache files past the configured count or size.

#include "PvFastImageExport.h"
#include "PvWin32Types.h"

#include <cstdint>
#include <vector>

#include "FyilImage.h"

class PvGdalOverviewCtx;

/// The overview factors built for one image file and the file's modification time then.
struct PV_FASTIMAGE_EXPORT cacheOverviewInfo
{
    FyString path;
    std::int64_t modified = 0;
    std::vector<int> factors;
};

/// The module's cache manager.
class PV_FASTIMAGE_EXPORT PvGdalCacheMgr
{
public:
    int getFileCacheInfo(const FyString &path) const;
    bool getFileCacheInfo(int index, cacheOverviewInfo &record) const;
    cacheOverviewInfo &at(int index);
    bool isFileInfoModified(int index, bool &modified) const;
    bool isFileInfoModified(const FyString &path, bool &modified) const;
    bool appendFileCacheInfo(const PvGdalOverviewCtx &context, const std::vector<int> &factors);
    bool updateFileCacheInfo(int index, const std::vector<int> &factors);
    void updateCachePath();
    void updateCacheSearchPath();
    FyString cachePathFromRegistry() const;
    FyString cacheSearchPathFromRegistry() const;
    bool isCachePathChanged(const FyString &path) const;

    int count() const { return int(m_records.size()); }

    const FyString &cachePath() const { return m_cachePath; }

    const FyString &cacheSearchPath() const { return m_cacheSearchPath; }

    const FyString &rootKey() const { return m_rootKey; }

    /// Takes the key (null as empty) and drops the narrow copy of the old one.
    void setRootKey(const wchar_t *key);

private:
    std::vector<cacheOverviewInfo> m_records;
    FyString m_cachePath;
    FyString m_cacheSearchPath;
    FyString m_rootKey;

    // The overview files the builder made: the only files the collector may delete.
public:
    void recordCacheFile(const FyString &path);
    void forgetCacheFile(const FyString &path);

    const std::vector<FyString> &cacheFiles() const { return m_cacheFiles; }

private:
    std::vector<FyString> m_cacheFiles;
};

/// One cache file: its path, size in bytes and whether it is still usable.
struct PV_FASTIMAGE_EXPORT PvCacheFileInfo
{
    FyString path;
    std::int64_t size = 0;
    bool valid = true;

    void updateFileInfo();
};

/// A cache collector.
class PV_FASTIMAGE_EXPORT cacheGcMgr
{
public:
    virtual ~cacheGcMgr() {}

    virtual int gc() = 0;
};

/// The module's collector over the list of cache files.
class PV_FASTIMAGE_EXPORT PvSimpleCacheGcMgr : public cacheGcMgr
{
public:
    int gc() override;
    int gcDiskSpace();
    bool isNeedToGc();
    void collectCacheFileNames();
    int collectCacheFileInDir(std::vector<PvCacheFileInfo> &list, const FyString &directory);
    int updateCacheFileInfo();
    std::int64_t cacheFileTotalSize() const;
    int cacheFileNumber() const;

    const std::vector<PvCacheFileInfo> &files() const { return m_files; }

private:
    std::vector<PvCacheFileInfo> m_files;
};

/// A configuration key opened for reading.
class PV_FASTIMAGE_EXPORT PvRegisteryAccess
{
public:
    virtual ~PvRegisteryAccess();
    virtual bool Open(HKEY root, const wchar_t *subKey);
    virtual void Close();

    HKEY key() const { return m_key; }

private:
    HKEY m_key = nullptr;
    std::wstring m_path;

    // The open key's values, read from the configuration store.
public:
    /// As the registry's value query: 0, the type (1 text, 4 32-bit number, 3 other data) and
    /// the size in bytes; with data, the value too when *size holds it. Non-zero otherwise.
    LONG QueryValue(const wchar_t *name, DWORD *type, BYTE *data, DWORD *size) const;
};

PV_FASTIMAGE_EXPORT PvGdalCacheMgr &pvGdalCacheMgr();
PV_FASTIMAGE_EXPORT PvSimpleCacheGcMgr &pvGdalCacheGcMgr();
/// Refreshes the cache directory of the cache manager.
PV_FASTIMAGE_EXPORT void updateCacheDir();
