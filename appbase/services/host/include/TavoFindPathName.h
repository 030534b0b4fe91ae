// Finding support files by name along an ordered list of folders, with a registry of the listed
// folders that caches their plain files.
#pragma once

#include "PvAppBaseExport.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "CKtUiPathname.h"
#include "CStdStr.h"

class CStringArray;

/// Bits that steer a search.
enum E_FindTypeBit : int {
    kSkipWorkingFolder = 0x1,  ///< entry 0 is not searched; relative names go against the list
    kSkipDocumentFolder = 0x2, ///< entry 1 is not searched; the parse base moves one further
    kNoListSearch = 0x4,       ///< no entry is searched
    kParseAgainstList = 0x8    ///< relative names are parsed against a list entry
};

/// One folder of a finder's list.
struct PATHNAMESTRUCT
{
    /// The folder as given; once it parses, its full path ending in a separator.
    CStdStr<wchar_t> folder;
    /// The folder parsed below the current-directory prefix, with a separator appended.
    CKtUiPathname path;
};

/// How parsing a sought name went.
struct PathErr
{
    /// 0 when the name parsed; otherwise the parser's status (1 for an empty name).
    int status = 0;
};

/// One registered folder and its cached listing of plain files. The listing is kept up to date
/// by watching the folder's modification time; when that cannot be read, every lookup asks the
/// file system directly.
class PVAPPBASE_EXPORT TavoPathData
{
public:
    /// folder ends in a separator. The reference count starts at 1.
    explicit TavoPathData(const CStdStr<wchar_t> &folder);

    /// Whether the folder holds the file name (case ignored). With a listing, listedName (when
    /// given) receives the name as it is on disk; for a direct test it receives name.
    bool LookupFileName(const CStdStr<wchar_t> &name, std::uint32_t checkStart,
                        CStdStr<wchar_t> *listedName = nullptr);
    /// Refreshes the listing when due: once per period that starts at checkStart (0: now).
    void resetPathData(std::uint32_t checkStart);
    /// Lists the folder's plain files anew; names starting with "." are hidden.
    void createPathData();
    int addRef();
    /// The new count, or -1 (count unchanged) when it was not positive.
    int delRef();

    TavoPathData *getPathName() { return this; }

    const CStdStr<wchar_t> &folder() const { return m_folder; }

    /// Whether changes of the folder can be seen; without, lookups test the file system.
    bool hasNotification() const { return m_notification; }

    int references() const { return m_references; }

    /// Tick of the last listing check; 0 while the listing was never built.
    std::uint32_t lastRefresh() const { return m_lastRefresh; }

private:
    bool readStamp(std::filesystem::file_time_type &stamp) const;

    // How coarse a folder's modification time may be.
    static constexpr int kCoarseStampSeconds = 2;

    CStdStr<wchar_t> m_folder;
    std::uint32_t m_lastRefresh = 0;
    bool m_notification = false;
    std::filesystem::file_time_type m_stamp{};
    // The listing was made within the stamp's coarseness of the folder's last change.
    bool m_racyStamp = false;
    int m_references = 1;
    std::map<std::wstring, std::wstring> m_listing;
};

/// The folders that appear in some finder's list and exist, shared by every finder.
class PVAPPBASE_EXPORT TavoGlobalPathList
{
public:
    TavoGlobalPathList() = default;
    /// Deletes every folder record whatever its count.
    ~TavoGlobalPathList();
    TavoGlobalPathList(const TavoGlobalPathList &) = delete;
    TavoGlobalPathList &operator=(const TavoGlobalPathList &) = delete;

    /// Registers folder (ending in a separator) or raises its count; an empty text does nothing.
    void addPath(const CStdStr<wchar_t> &folder);
    /// Lowers the folder's count; at zero its record goes.
    void removePath(const CStdStr<wchar_t> &folder);
    /// Whether the parsed file exists: through its folder's listing when the folder is
    /// registered, else the path's own test. found (when given) receives the full path with
    /// the name as it is on disk.
    bool LookupPathname(CHqUiPathname &path, std::uint32_t checkStart,
                        CStdStr<wchar_t> *found = nullptr);

    /// The record of folder (case ignored, ending in a separator), or null.
    TavoPathData *find(const CStdStr<wchar_t> &folder) const;

    std::size_t count() const { return m_folders.size(); }

private:
    std::map<std::wstring, TavoPathData *> m_folders;
    // The texts each record was registered with, so that a lookup by the same text needs no
    // upper-casing; an entry goes with its record.
    std::map<std::wstring, TavoPathData *, std::less<>> m_byText;
};

/// One finder: an ordered list of folders and the searches along it.
class PVAPPBASE_EXPORT TavoFindPathName
{
public:
    TavoFindPathName();
    ~TavoFindPathName();
    TavoFindPathName(const TavoFindPathName &) = delete;
    TavoFindPathName &operator=(const TavoFindPathName &) = delete;

    /// Appends folder and answers its index.
    int appendPath(const wchar_t *folder);
    /// Replaces the whole list by folders; an empty vector leaves the list unchanged. Folders
    /// that stay keep their registration and listing.
    void appendPathList(const std::vector<CStdStr<wchar_t>> &folders);
    /// Replaces the folder of entry index; nothing for an index outside the list, nor for the
    /// same text in another letter case.
    void changePathByPos(int index, const wchar_t *folder);
    bool getPathByPos(int index, CStdStr<wchar_t> *out) const;

    int getPathCount() const { return static_cast<int>(m_entries.size()); }

    bool IsEmpty() const { return m_entries.empty(); }

    /// Parses the entry's folder again; true when it is an existing directory.
    bool IsPathStructValid(PATHNAMESTRUCT *entry);
    void RemoveAll();

    bool FindExactFileName(const wchar_t *name, CStdStr<wchar_t> *out, int bits = 0);
    /// Appends "." and ext to a name without extension.
    bool FindFileByExt(const wchar_t *name, const wchar_t *ext, CStdStr<wchar_t> *out,
                       int bits = 0);
    /// Only a name without extension (ext is appended) or with ext itself (case ignored).
    bool FindFileByExactExt(const wchar_t *name, const wchar_t *ext, CStdStr<wchar_t> *out,
                            int bits = 0);
    /// Searches every name; results holds the full path of the last one found. True when any
    /// was found.
    bool FindListExactFileName(const CStringArray &names, CStringArray &results, int bits = 0);

    /// Opens a period in which every folder's listing is refreshed at most once.
    int addPathCheckRef();
    int removePathCheckRef();

    bool IsPathCheckEnable() const { return m_checkRefs == 0; }

    /// The sought name, or the full path last found.
    const CStdStr<wchar_t> &lastName() const { return m_lastName; }

    static void Init();
    static void Exit();
    /// The shared folder registry, created on first use.
    static TavoGlobalPathList *getGlobalPathListPtr();

    /// Parses name for a search (see the bits); false when it finds nothing to look for.
    bool getKtuiPathName(const wchar_t *name, CKtUiPathname &path, int bits);
    bool parseFileName(const wchar_t *name, CKtUiPathname &path, int bits, PathErr &error);
    /// The direct test, then the list; foundIndex (when given) receives the entry's position
    /// or -1.
    bool FindFileByExactlyName(CKtUiPathname &path, CStdStr<wchar_t> *out, int bits,
                               int *foundIndex = nullptr);
    bool FindFullNameInList(CKtUiPathname &path, CStdStr<wchar_t> *out, int bits, int *foundIndex);

private:
    void registerEntry(PATHNAMESTRUCT *entry);

    CStdStr<wchar_t> m_lastName;
    std::vector<PATHNAMESTRUCT *> m_entries;
    std::int32_t m_checkRefs = 0;
    std::uint32_t m_checkStart = 0;

    static TavoGlobalPathList *m_pGlobalPathList;
};
