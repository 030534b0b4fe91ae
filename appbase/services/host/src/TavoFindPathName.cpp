// Finders, the shared folder registry and the folders' cached listings.

#include "TavoFindPathName.h"

#include "PvKernel32.h"
#include "TavoTickCount.h"

#include <chrono>
#include <cwctype>
#include <exception>
#include <locale>
#include <string_view>
#include <system_error>

#include "CStringArray.h"

namespace {

// The upper case of PvErrorEat::strMakeUpper (the global locale's), made in one copy: lookups
// upper-case a name or folder each time.
std::wstring findPathUpper(const CStdStr<wchar_t> &text)
{
    std::wstring upper = text.toStdWString();
    if (!upper.empty()) {
        try {
            const auto &facet = std::use_facet<std::ctype<wchar_t>>(std::locale());
            (void)facet.toupper(&upper[0], &upper[0] + upper.size());
        } catch (...) {
            upper = text.toStdWString(); // a failed conversion keeps the text as given
        }
    }
    return upper;
}

bool findPathSameNoCase(const CStdStr<wchar_t> &a, const CStdStr<wchar_t> &b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::towupper(static_cast<wint_t>(a[i])) != std::towupper(static_cast<wint_t>(b[i])))
            return false;
    }
    return true;
}

// Built only for an answer: most lookups along a list find nothing.
CStdStr<wchar_t> findPathFull(const CHqUiPathname &path)
{
    CStdStr<wchar_t> full;
    (void)path.GetFullPath(full);
    return full;
}

void findPathEndWithSeparator(CStdStr<wchar_t> &folder)
{
    if (!folder.empty() && folder[folder.size() - 1] != L'/')
        folder += L'/';
}

} // namespace

// ---- TavoPathData ----

TavoPathData::TavoPathData(const CStdStr<wchar_t> &folder) : m_folder(folder)
{
    // The folder's modification time stands in for a change notification on its file names.
    m_notification = readStamp(m_stamp);
}

bool TavoPathData::readStamp(std::filesystem::file_time_type &stamp) const
{
    try {
        std::error_code error;
        const std::filesystem::path folder(m_folder.toStdWString());
        if (!std::filesystem::is_directory(folder, error))
            return false;
        stamp = std::filesystem::last_write_time(folder, error);
        return !error;
    } catch (const std::exception &) {
        return false;
    }
}

bool TavoPathData::LookupFileName(const CStdStr<wchar_t> &name, std::uint32_t checkStart,
                                  CStdStr<wchar_t> *listedName)
{
    if (name.empty() || name.find(L'\\') != CStdStr<wchar_t>::npos)
        return false;
    if (!m_notification) {
        CStdStr<wchar_t> full(m_folder);
        full += name;
        if (GetFileAttributesW(full.c_str()) == 0xFFFFFFFFu)
            return false;
        if (listedName)
            *listedName = name;
        return true;
    }
    resetPathData(checkStart);
    const auto it = m_listing.find(findPathUpper(name));
    if (it == m_listing.end())
        return false;
    if (listedName)
        *listedName = it->second;
    return true;
}

void TavoPathData::resetPathData(std::uint32_t checkStart)
{
    const std::uint32_t now = tavoTickCount();
    const std::uint32_t limit = checkStart != 0 ? checkStart : now;
    // The tick is the wall clock cut to 32 bits: it wraps, and it goes back when the clock is
    // set back. The check is not due only while the last one lies between the limit and now;
    // a plain "last >= limit" would freeze the listing for as long as the clock stays behind.
    if (m_lastRefresh != 0 && now - m_lastRefresh <= now - limit)
        return;
    if (m_lastRefresh == 0) {
        createPathData();
    } else {
        std::filesystem::file_time_type stamp;
        if (!readStamp(stamp)) {
            // The folder can no longer be watched: answer by direct tests from now on.
            m_notification = false;
            m_listing.clear();
        } else if (stamp != m_stamp || m_racyStamp) {
            createPathData();
        }
    }
    // A tick of 0 would read as "never built".
    m_lastRefresh = now != 0 ? now : 1;
}

void TavoPathData::createPathData()
{
    m_listing.clear();
    m_racyStamp = false;
    try {
        // The stamp is taken before the folder is read, so that a change while it is read
        // shows as a later stamp.
        if (readStamp(m_stamp)) {
            // Folder times are coarse (a clock tick, on some file systems seconds): a name
            // added just after this listing may leave the stamp as it is. A listing made that
            // close to its folder's last change is made again at the next check.
            const auto sinceChange = std::filesystem::file_time_type::clock::now() - m_stamp;
            m_racyStamp = sinceChange < std::chrono::seconds(kCoarseStampSeconds);
        }
        std::error_code error;
        std::filesystem::directory_iterator it(std::filesystem::path(m_folder.toStdWString()),
                                               error);
        if (error)
            return;
        for (const std::filesystem::directory_iterator end; it != end; it.increment(error)) {
            if (error)
                break;
            try {
                std::error_code fileError;
                if (!it->is_regular_file(fileError) || fileError)
                    continue;
                const std::wstring listed = it->path().filename().wstring();
                if (listed.empty() || listed[0] == L'.')
                    continue;
                m_listing[findPathUpper(CStdStr<wchar_t>(listed))] = listed;
            } catch (const std::exception &) {
                // A name the locale cannot spell is not listed.
            }
        }
    } catch (const std::exception &) {
    }
}

int TavoPathData::addRef()
{
    return ++m_references;
}

int TavoPathData::delRef()
{
    if (m_references <= 0)
        return -1;
    return --m_references;
}

// ---- TavoGlobalPathList ----

TavoGlobalPathList::~TavoGlobalPathList()
{
    for (auto &folder : m_folders)
        delete folder.second;
}

void TavoGlobalPathList::addPath(const CStdStr<wchar_t> &folder)
{
    if (folder.empty())
        return;
    const std::wstring key = findPathUpper(folder);
    const auto it = m_folders.find(key);
    if (it != m_folders.end()) {
        it->second->addRef();
        m_byText[folder.toStdWString()] = it->second;
        return;
    }
    auto *data = new TavoPathData(folder);
    m_folders.emplace(key, data);
    m_byText[folder.toStdWString()] = data;
}

void TavoGlobalPathList::removePath(const CStdStr<wchar_t> &folder)
{
    const auto it = m_folders.find(findPathUpper(folder));
    if (it == m_folders.end() || it->second->references() <= 0)
        return;
    if (it->second->delRef() == 0) {
        for (auto text = m_byText.begin(); text != m_byText.end();) {
            if (text->second == it->second)
                text = m_byText.erase(text);
            else
                ++text;
        }
        delete it->second;
        m_folders.erase(it);
    }
}

TavoPathData *TavoGlobalPathList::find(const CStdStr<wchar_t> &folder) const
{
    const auto same = m_byText.find(std::wstring_view(folder.c_str(), folder.size()));
    if (same != m_byText.end())
        return same->second;
    const auto it = m_folders.find(findPathUpper(folder));
    return it == m_folders.end() ? nullptr : it->second;
}

bool TavoGlobalPathList::LookupPathname(CHqUiPathname &path, std::uint32_t checkStart,
                                        CStdStr<wchar_t> *found)
{
    if (path.type() == PT_EMPTY)
        return false;
    CStdStr<wchar_t> folder;
    CStdStr<wchar_t> name;
    // A looked-up path's full text splits into its folder and its last component; that spares
    // building the parent path object on every lookup.
    CStdStr<wchar_t> full;
    const bool looked =
            path.type() == PT_UNVERIFIED || path.type() == PT_FILE || path.type() == PT_DIRECTORY;
    const auto cut = looked && path.GetFullPath(full) ? full.rfind(L'/') : CStdStr<wchar_t>::npos;
    if (cut != CStdStr<wchar_t>::npos) {
        folder = full.substr(0, cut + 1);
        name = full.substr(cut + 1);
    } else {
        CHqUiPathname parent;
        path.GetParent(parent);
        if (parent.type() != PT_EMPTY)
            (void)parent.GetFullPath(folder);
        findPathEndWithSeparator(folder);
        path.GetBasename(name);
    }
    if (name.empty()) {
        if (found)
            *found = cut != CStdStr<wchar_t>::npos ? full : findPathFull(path);
        return true;
    }
    TavoPathData *data = folder.empty() ? nullptr : find(folder);
    if (!data) {
        if (!path.Exists())
            return false;
        if (found)
            *found = cut != CStdStr<wchar_t>::npos ? full : findPathFull(path);
        return true;
    }
    CStdStr<wchar_t> listed;
    if (!data->LookupFileName(name, checkStart, &listed))
        return false;
    if (found) {
        *found = data->folder();
        *found += listed;
    }
    return true;
}

// ---- TavoFindPathName ----

TavoGlobalPathList *TavoFindPathName::m_pGlobalPathList = nullptr;

TavoFindPathName::TavoFindPathName() = default;

TavoFindPathName::~TavoFindPathName()
{
    RemoveAll();
}

void TavoFindPathName::Init()
{
    if (!m_pGlobalPathList)
        m_pGlobalPathList = new TavoGlobalPathList();
}

void TavoFindPathName::Exit()
{
    delete m_pGlobalPathList;
    m_pGlobalPathList = nullptr;
}

TavoGlobalPathList *TavoFindPathName::getGlobalPathListPtr()
{
    Init();
    return m_pGlobalPathList;
}

void TavoFindPathName::registerEntry(PATHNAMESTRUCT *entry)
{
    entry->path.Empty();
    // An empty folder takes its place but never parses, so it never matches.
    if (entry->folder.empty() || entry->path.Parse(entry->folder.c_str()) != kPathOk)
        return;
    if (entry->path.AppendSlash() != kPathOk)
        return;
    CStdStr<wchar_t> full;
    if (entry->path.GetFullPath(full))
        entry->folder = full;
    // AppendSlash marks the path as not looked up: ask the file system again.
    if (entry->path.Exists() && entry->path.type() == PT_DIRECTORY)
        getGlobalPathListPtr()->addPath(entry->folder);
}

int TavoFindPathName::appendPath(const wchar_t *folder)
{
    auto *entry = new PATHNAMESTRUCT();
    entry->folder = folder;
    registerEntry(entry);
    m_entries.push_back(entry);
    return getPathCount() - 1;
}

void TavoFindPathName::appendPathList(const std::vector<CStdStr<wchar_t>> &folders)
{
    if (folders.empty())
        return;
    std::vector<PATHNAMESTRUCT *> former;
    former.swap(m_entries);
    for (const CStdStr<wchar_t> &folder : folders)
        (void)appendPath(folder.c_str());
    // Released only now, so that a folder that stays keeps its record and listing.
    for (PATHNAMESTRUCT *entry : former) {
        if (entry->path.type() == PT_DIRECTORY)
            getGlobalPathListPtr()->removePath(entry->folder);
        delete entry;
    }
}

void TavoFindPathName::changePathByPos(int index, const wchar_t *folder)
{
    if (index < 0 || index >= getPathCount())
        return;
    PATHNAMESTRUCT *entry = m_entries[static_cast<std::size_t>(index)];
    const CStdStr<wchar_t> text(folder);
    if (findPathSameNoCase(text, entry->folder))
        return;
    if (entry->path.type() == PT_DIRECTORY)
        getGlobalPathListPtr()->removePath(entry->folder);
    entry->folder = text;
    registerEntry(entry);
}

bool TavoFindPathName::getPathByPos(int index, CStdStr<wchar_t> *out) const
{
    if (!out || index < 0 || index >= getPathCount())
        return false;
    *out = m_entries[static_cast<std::size_t>(index)]->folder;
    return true;
}

bool TavoFindPathName::IsPathStructValid(PATHNAMESTRUCT *entry)
{
    if (!entry || entry->path.Parse(entry->folder.c_str()) != kPathOk)
        return false;
    (void)entry->path.AppendSlash();
    CStdStr<wchar_t> full;
    if (entry->path.GetFullPath(full))
        entry->folder = full;
    return entry->path.Exists() && entry->path.type() == PT_DIRECTORY;
}

void TavoFindPathName::RemoveAll()
{
    for (PATHNAMESTRUCT *entry : m_entries) {
        if (m_pGlobalPathList && entry->path.type() == PT_DIRECTORY)
            m_pGlobalPathList->removePath(entry->folder);
        delete entry;
    }
    m_entries.clear();
}

bool TavoFindPathName::parseFileName(const wchar_t *name, CKtUiPathname &path, int bits,
                                     PathErr &error)
{
    int position = 1;
    if ((bits & kSkipWorkingFolder) && getPathCount() > 1)
        position = 2;
    if ((bits & kSkipDocumentFolder) && position + 1 < getPathCount())
        ++position;
    const CHqUiPathname *base = nullptr;
    if (position < getPathCount()) {
        const CKtUiPathname &entryPath = m_entries[static_cast<std::size_t>(position)]->path;
        if (entryPath.type() >= PT_UNVERIFIED && entryPath.type() <= PT_DIRECTORY)
            base = &entryPath;
    }
    error.status = path.ParseRelative(name, base);
    return error.status == kPathOk;
}

bool TavoFindPathName::getKtuiPathName(const wchar_t *name, CKtUiPathname &path, int bits)
{
    m_lastName = name;
    if (!name || !*name)
        return false;
    PathErr error;
    bool parsed;
    if (bits & (kSkipWorkingFolder | kParseAgainstList))
        parsed = parseFileName(name, path, bits, error);
    else
        parsed = path.Parse(name) == kPathOk;
    if (!parsed)
        return false;
    CStdStr<wchar_t> last;
    path.GetBasename(last);
    return !last.empty();
}

bool TavoFindPathName::FindFullNameInList(CKtUiPathname &path, CStdStr<wchar_t> *out, int bits,
                                          int *foundIndex)
{
    if (bits & kNoListSearch)
        return false;
    const wchar_t *relative = path.GetPathString();
    if (!relative || !*relative)
        return false;
    const CStdStr<wchar_t> text(relative);
    // A bare name joined to a registered folder is looked up in that folder's record itself:
    // the joined path's folder is the entry's full path, its last component the name.
    const bool bareName = text.find(L'/') == CStdStr<wchar_t>::npos;
    TavoGlobalPathList *registry = getGlobalPathListPtr();
    for (int i = 0; i < getPathCount(); ++i) {
        if ((i == 0 && (bits & kSkipWorkingFolder)) || (i == 1 && (bits & kSkipDocumentFolder)))
            continue;
        const PATHNAMESTRUCT &entry = *m_entries[static_cast<std::size_t>(i)];
        const CKtUiPathname &entryPath = entry.path;
        if (entryPath.type() < PT_UNVERIFIED || entryPath.type() > PT_DIRECTORY)
            continue;
        if (TavoPathData *data = bareName ? registry->find(entry.folder) : nullptr) {
            CStdStr<wchar_t> listed;
            if (!data->LookupFileName(text, m_checkStart, &listed))
                continue;
            CStdStr<wchar_t> found(data->folder());
            found += listed;
            if (out)
                *out = found;
            m_lastName = found;
            if (foundIndex)
                *foundIndex = i;
            return true;
        }
        CKtUiPathname candidate(entryPath);
        if (candidate.AppendComponent(text.c_str()) != kPathOk)
            continue;
        CStdStr<wchar_t> found;
        if (registry->LookupPathname(candidate, m_checkStart, &found)) {
            if (out)
                *out = found;
            m_lastName = found;
            if (foundIndex)
                *foundIndex = i;
            return true;
        }
    }
    return false;
}

bool TavoFindPathName::FindFileByExactlyName(CKtUiPathname &path, CStdStr<wchar_t> *out, int bits,
                                             int *foundIndex)
{
    if (foundIndex)
        *foundIndex = -1;
    CStdStr<wchar_t> found;
    if (getGlobalPathListPtr()->LookupPathname(path, m_checkStart, &found)) {
        if (out)
            *out = found;
        m_lastName = found;
        return true;
    }
    m_lastName = path.GetPathString();
    if (path.category() != PC_RELATIVE)
        return false;
    return FindFullNameInList(path, out, bits, foundIndex);
}

bool TavoFindPathName::FindExactFileName(const wchar_t *name, CStdStr<wchar_t> *out, int bits)
{
    if (!name || !out) {
        m_lastName.Empty();
        return false;
    }
    CKtUiPathname path;
    if (!getKtuiPathName(name, path, bits))
        return false;
    return FindFileByExactlyName(path, out, bits);
}

bool TavoFindPathName::FindFileByExt(const wchar_t *name, const wchar_t *ext, CStdStr<wchar_t> *out,
                                     int bits)
{
    if (!name || !ext || !out) {
        m_lastName.Empty();
        return false;
    }
    CKtUiPathname path;
    if (!getKtuiPathName(name, path, bits))
        return false;
    CStdStr<wchar_t> own;
    path.GetExtension(own);
    if (!own.empty() || !*ext)
        return FindFileByExactlyName(path, out, bits);
    if (path.AddExtensionAlways(ext) != kPathOk) {
        m_lastName = name;
        return false;
    }
    return FindFileByExactlyName(path, out, bits);
}

bool TavoFindPathName::FindFileByExactExt(const wchar_t *name, const wchar_t *ext,
                                          CStdStr<wchar_t> *out, int bits)
{
    if (!name || !ext || !out || !*ext) {
        m_lastName.Empty();
        return false;
    }
    CKtUiPathname path;
    if (!getKtuiPathName(name, path, bits))
        return false;
    CStdStr<wchar_t> own;
    path.GetExtension(own);
    if (own.empty()) {
        if (path.AddExtensionAlways(ext) != kPathOk) {
            m_lastName = name;
            return false;
        }
        return FindFileByExactlyName(path, out, bits);
    }
    if (findPathSameNoCase(own, CStdStr<wchar_t>(ext)))
        return FindFileByExactlyName(path, out, bits);
    m_lastName = path.GetPathString();
    return false;
}

bool TavoFindPathName::FindListExactFileName(const CStringArray &names, CStringArray &results,
                                             int bits)
{
    for (std::int64_t i = 0; i < names.GetSize(); ++i) {
        if (names[i].empty()) {
            m_lastName.Empty();
            return false;
        }
    }
    bool any = false;
    for (std::int64_t i = 0; i < names.GetSize(); ++i) {
        CKtUiPathname path;
        if (!getKtuiPathName(names[i].c_str(), path, bits))
            return false;
        CStdStr<wchar_t> found;
        if (FindFileByExactlyName(path, &found, bits)) {
            results.RemoveAll();
            results.Add(found);
            any = true;
        }
    }
    return any;
}

int TavoFindPathName::addPathCheckRef()
{
    if (++m_checkRefs == 1) {
        m_checkStart = tavoTickCount();
        if (m_checkStart == 0)
            m_checkStart = 1; // 0 means "no period open"
    }
    return m_checkRefs;
}

int TavoFindPathName::removePathCheckRef()
{
    if (m_checkRefs > 0 && --m_checkRefs == 0)
        m_checkStart = 0;
    return m_checkRefs;
}
