// Program, resource, root and temporary folders, and the library's own texts.

#include "PvProgramPaths.h"

#include "PvKernel32.h"
#include "PvProfile.h"
#include "PvUInfoText.h"

#include <QStandardPaths>
#include <QString>

#include <cwchar>

namespace pvuinfo {

const wchar_t kProductName[] = L"MORVA Viewer";
const wchar_t kVersion[] = L"2017";
const wchar_t kLanguageName[] = L"en-US";
const wchar_t kProfileName[] = L"Default";

std::wstring applicationName()
{
    wchar_t name[1024] = {};
    GetPrivateProfileString(L"Product", L"AppName", L"Default", name, 1024, L"MORVA.ini");
    // Covers an AppName that comes back empty, so the result is never an empty string.
    return name[0] ? name : L"Default";
}

std::wstring programFolder()
{
    wchar_t path[1024] = {};
    if (GetModuleFileName(nullptr, path, 1024) != 0)
        return std::wstring();
    const wchar_t *slash = std::wcsrchr(path, L'/');
    // The slash is kept because callers append names directly to the folder. In
    // "/opt/morva/viewer" the last slash is at index 10, so the first 11 characters,
    // "/opt/morva/", are returned.
    return slash ? std::wstring(path, static_cast<std::size_t>(slash - path + 1)) : std::wstring();
}

} // namespace pvuinfo

namespace {

// Copies the text when it is shorter than `size`; its length, else 0 with nothing written.
int copyWhole(const std::wstring &text, wchar_t *buffer, int size)
{
    // The terminator needs a place of its own: a text of 5 characters fits a size of 6 but not a
    // size of 5.
    if (!buffer || size <= 0 || text.empty() || text.size() >= static_cast<std::size_t>(size))
        return 0;
    std::wmemcpy(buffer, text.c_str(), text.size() + 1);
    return static_cast<int>(text.size());
}

std::wstring resourceFolder()
{
    return pvuinfo::programFolder() + L"/../Resources" + L"/" + pvuinfo::kLanguageName;
}

} // namespace

int GetProgramPath(wchar_t *buffer, int size)
{
    return copyWhole(pvuinfo::programFolder(), buffer, size);
}

int GetProgramName(wchar_t *buffer, int size)
{
    // The name has 12 characters, and the terminator makes 13.
    if (!buffer || size < 13)
        return 0;
    std::wcscpy(buffer, pvuinfo::kProductName);
    return 6;
}

const wchar_t *getProductLocaleIdString()
{
    return pvuinfo::kLanguageName;
}

LCID getProductLocaleId()
{
    return 0;
}

int getResourceDllPath(wchar_t *buffer, int size)
{
    return copyWhole(resourceFolder(), buffer, size);
}

HINSTANCE loadResourceDll(const wchar_t *moduleName)
{
    if (!moduleName)
        return nullptr;
    const std::wstring local = resourceFolder() + L"/" + moduleName;
    // The module in the resource folder wins. Only when it does not load is the bare name left to
    // the loader's own search.
    if (HINSTANCE module = LoadLibrary(local.c_str()))
        return module;
    return LoadLibrary(moduleName);
}

HINSTANCE loadResourceDllEx(const wchar_t *moduleName, HANDLE, DWORD)
{
    return loadResourceDll(moduleName);
}

int GetRootFolder(wchar_t *buffer, int size, int)
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // An empty location would otherwise give "/2017/en-US/", a folder at the root of the file
    // system.
    if (data.isEmpty())
        return 0;
    std::wstring folder =
            data.toStdWString() + L"/" + pvuinfo::kVersion + L"/" + pvuinfo::kLanguageName + L"/";
    // A longer path is refused even when the caller's buffer could hold it. The folder is only
    // named here, not created.
    if (folder.size() > 1023)
        return 0;
    return copyWhole(folder, buffer, size);
}

DWORD GetTempPath(DWORD size, LPWSTR buffer)
{
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    // Limited before the conversion to int: a size of 0xFFFFFFFF would otherwise become -1, which
    // copyWhole takes as no room at all.
    const int limit = size > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<int>(size);
    return static_cast<DWORD>(copyWhole(cache.toStdWString(), buffer, limit));
}

int GetProductRegistryRootKey(wchar_t *, int)
{
    return 0;
}

int getCurrentRegistryProfileName(wchar_t *, int)
{
    return 0;
}

int getRegistryProfilesRootKey(wchar_t *, int)
{
    return 0;
}
