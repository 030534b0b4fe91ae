#pragma once

// A fake host application for the xref tests: it finds files in a temporary folder of its own
// (stored paths use "\" or "/", the last component is matched without regard to case), answers
// the xref questions of the internal services as a test sets them, and writes small drawings
// into its folder.

#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDwgVersion.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbXrefManager.h"
#include "KtDwgFileHandle.h"
#include "PvDbTestHost.h"
#include "TavoInternalServices.h"
#include "TavoResBuf.h"

#include <cstdlib>
#include <cwchar>
#include <cwctype>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

/// The last component of path, split at "\" and "/".
inline std::wstring pvXrefTestLastComponent(const std::wstring &path)
{
    const std::size_t cut = path.find_last_of(L"\\/");
    return cut == std::wstring::npos ? path : path.substr(cut + 1);
}

/// text without a trailing ".dwg" (any case).
inline std::wstring pvXrefTestStripDwg(const std::wstring &text)
{
    if (text.size() >= 4) {
        std::wstring tail = text.substr(text.size() - 4);
        for (wchar_t &c : tail)
            c = static_cast<wchar_t>(std::towlower(c));
        if (tail == L".dwg")
            return text.substr(0, text.size() - 4);
    }
    return text;
}

/// Equal ignoring case.
inline bool pvXrefTestSameNoCase(const std::wstring &a, const std::wstring &b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::towlower(a[i]) != std::towlower(b[i]))
            return false;
    return true;
}

/// A new 256-character array with text, as the application's name services hand them out.
inline wchar_t *pvXrefTestNameArray(const std::wstring &text)
{
    auto *array = new wchar_t[256];
    std::wcsncpy(array, text.c_str(), 255);
    array[255] = L'\0';
    return array;
}

/// A temporary folder, removed with everything in it at the end of its scope.
class PvXrefTestFolder
{
public:
    PvXrefTestFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "pvxrefXXXXXX").string();
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (::mkdtemp(buffer.data()))
            m_path = buffer.data();
    }

    ~PvXrefTestFolder()
    {
        std::error_code ignored;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ignored);
    }

    PvXrefTestFolder(const PvXrefTestFolder &) = delete;
    PvXrefTestFolder &operator=(const PvXrefTestFolder &) = delete;

    const std::filesystem::path &path() const { return m_path; }

    /// The full path of name in the folder.
    std::wstring file(const std::wstring &name) const { return (m_path / name).wstring(); }

    /// The file of the folder whose name equals the last component of stored (after "\" is
    /// taken as "/") without regard to case; empty when there is none.
    std::wstring find(const wchar_t *stored) const
    {
        if (!stored || !*stored || m_path.empty())
            return {};
        std::wstring wanted = stored;
        for (wchar_t &c : wanted)
            if (c == L'\\')
                c = L'/';
        wanted = pvXrefTestLastComponent(wanted);
        if (wanted.empty())
            return {};
        std::error_code ec;
        for (const auto &entry : std::filesystem::directory_iterator(m_path, ec))
            if (pvXrefTestSameNoCase(entry.path().filename().wstring(), wanted))
                return entry.path().wstring();
        return {};
    }

private:
    std::filesystem::path m_path;
};

/// Internal services that find xref files in the host's folder and record what the xref code
/// asks of them.
class PvXrefTestInternalServices : public PvDbTestInternalServices
{
public:
    bool xrefFindFile(KtDbDatabase *, const wchar_t *storedPath, const wchar_t *, const wchar_t *,
                      KtString &found) override
    {
        ++findCalls;
        lastSearched = storedPath ? storedPath : L"";
        const std::wstring path = folder ? folder->find(storedPath) : std::wstring();
        if (path.empty())
            return false;
        found = path.c_str();
        return true;
    }

    /// With mapCopies, a second handle on the same file, as a host that reads xrefs from copies
    /// gives; otherwise none.
    bool getMappingXrefDwgFileHandle(HANDLE &mapped, HANDLE file) override
    {
        ++mappingCalls;
        mapped = nullptr;
        auto *in = static_cast<KtDwgFileHandle *>(file);
        KtDwgFileHandle *copy = nullptr;
        if (!mapCopies || !in || !in->getFileName()
            || KtDwgFileHandle::open(in->getFileName(), copy, 0x40) != Tavo::eOk || !copy)
            return false;
        lastMapped = copy;
        mapped = copy;
        return true;
    }

    Tavo::ErrorStatus getDrawingPath(wchar_t *&path) override
    {
        path = ::wcsdup(drawingPath.c_str());
        return path ? Tavo::eOk : Tavo::eOutOfMemory;
    }

    void setLastDirInXref(const wchar_t *dir) override { lastDir = dir ? dir : L""; }

    void getDocumentFileName(KtString &name) override { name = documentName.c_str(); }

    void getCurrentDwgFileName(KtString &name) override { name = documentName.c_str(); }

    int ktedGetSystemVar(const wchar_t *name, resbuf *value) override
    {
        if (name && std::wstring(name) == L"XLOADCTL" && value) {
            value->resval.rint = xloadctl;
            return 5100;
        }
        return PvDbTestInternalServices::ktedGetSystemVar(name, value);
    }

    wchar_t *ObtainNameFromBlockPath(const wchar_t *path) override
    {
        if (!path)
            return nullptr;
        std::wstring text = path;
        for (wchar_t &c : text)
            if (c == L'\\')
                c = L'/';
        return pvXrefTestNameArray(pvXrefTestStripDwg(pvXrefTestLastComponent(text)));
    }

    wchar_t *ObtainDwgName(const wchar_t *path) override { return ObtainNameFromBlockPath(path); }

    bool separatePathName(const wchar_t *path, KtString &folderName, KtString &name,
                          KtString &extension) override
    {
        ++separateCalls;
        if (!path)
            return false;
        const std::filesystem::path parsed(path);
        folderName = parsed.parent_path().wstring().c_str();
        name = parsed.stem().wstring().c_str();
        extension = parsed.extension().wstring().c_str();
        return true;
    }

    int pvMessageBox(const wchar_t *text, unsigned int type) override
    {
        messages.emplace_back(text ? text : L"");
        messageTypes.push_back(type);
        return messageAnswer;
    }

    const PvXrefTestFolder *folder = nullptr;
    std::wstring drawingPath;
    std::wstring documentName;
    std::wstring lastDir;
    std::wstring lastSearched;
    short xloadctl = 0;
    bool mapCopies = false;
    /// The handle getMappingXrefDwgFileHandle gave last.
    KtDwgFileHandle *lastMapped = nullptr;
    /// The button answered to every message box (6 is Yes).
    int messageAnswer = 7;
    std::vector<std::wstring> messages;
    std::vector<unsigned int> messageTypes;
    int findCalls = 0;
    int mappingCalls = 0;
    int separateCalls = 0;
};

/// Host services whose findFile searches the folder as xrefFindFile does; paths that begin with
/// one of the remote prefixes count as remote and are never fetched.
class PvXrefTestHost : public KtDbHostApplicationServices
{
public:
    PvXrefTestHost() { internal.folder = &folder; }

    Tavo::ErrorStatus findFile(wchar_t *fullPathOut, int bufferLength, const wchar_t *fileName,
                               KtDbDatabase *, FindFileHint) override
    {
        const std::wstring path = folder.find(fileName);
        if (path.empty() || !fullPathOut || bufferLength <= static_cast<int>(path.size()))
            return Tavo::eFileNotFound;
        std::wcscpy(fullPathOut, path.c_str());
        return Tavo::eOk;
    }

    TavoInternalServices *tavoInternalServices() override
    {
        return withInternal ? &internal : nullptr;
    }

    bool isURL(const wchar_t *name) const override { return isRemote(name); }

    bool isRemoteFile(const wchar_t *localName, wchar_t *url) const override
    {
        if (!isRemote(localName))
            return false;
        if (url)
            std::wcscpy(url, L"");
        return true;
    }

    Tavo::ErrorStatus getRemoteFile(const wchar_t *, wchar_t *, bool) const override
    {
        ++remoteFetches;
        return Tavo::eNotImplementedYet;
    }

    bool isRemote(const wchar_t *name) const
    {
        if (!name)
            return false;
        const std::wstring text = name;
        for (const std::wstring &prefix : remotePrefixes)
            if (text.compare(0, prefix.size(), prefix) == 0)
                return true;
        return false;
    }

    /// Writes a drawing named name into the folder: a new database with its default contents,
    /// changed by fill, saved as version; its full path, empty when the save failed.
    std::wstring writeDrawing(const std::wstring &name,
                              const std::function<void(KtDbDatabase &)> &fill = {},
                              KtDb::KtDbDwgVersion version = KtDb::kDwgAC1015)
    {
        const std::wstring path = folder.file(name);
        KtDbDatabase db(true, true);
        if (fill)
            fill(db);
        return db.saveAs(path.c_str(), false, version) == Tavo::eOk ? path : std::wstring();
    }

    PvXrefTestFolder folder;
    PvXrefTestInternalServices internal;
    bool withInternal = true;
    std::vector<std::wstring> remotePrefixes{L"http://", L"https://", L"ftp://"};
    mutable int remoteFetches = 0;
};

/// Installs a PvXrefTestHost for one scope and removes it again.
using PvXrefTestHostScope = PvDbTestHostScopeWith<PvXrefTestHost>;

/// A manager whose own run processes nothing, so that the base operations can be driven one by
/// one.
class PvXrefProbeManager : public KtDbXrefManager
{
public:
    using KtDbXrefManager::KtDbXrefManager;

    Tavo::ErrorStatus processXref(KtDbObjectId, KtDbObjectId &result) override
    {
        result = KtDbObjectId();
        return Tavo::eOk;
    }
};
