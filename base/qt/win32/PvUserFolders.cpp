// The user's login name and special folders.

#include "PvKernel32.h"
#include "PvWin32Util.h"

#include <QDir>
#include <QStandardPaths>

#include <cerrno>
#include <pwd.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kDocumentsFolder = 5;

// The name from the password database; empty when the user has no entry.
std::string loginName()
{
    const long suggested = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> scratch(suggested > 0 ? static_cast<std::size_t>(suggested) : 1024);
    passwd entry{};
    passwd *found = nullptr;
    int rc = 0;
    // A member list or home folder longer than the suggestion makes the call ask for more.
    while ((rc = ::getpwuid_r(::geteuid(), &entry, scratch.data(), scratch.size(), &found))
                   == ERANGE
           && scratch.size() < (1u << 20))
        scratch.resize(scratch.size() * 2);
    if (rc != 0 || !found || !found->pw_name)
        return std::string();
    return found->pw_name;
}

} // namespace

BOOL GetUserNameW(LPWSTR buffer, LPDWORD size)
{
    if (!buffer || !size)
        return FALSE;
    const std::string name = loginName();
    if (name.empty())
        return FALSE;
    const std::wstring wide = QString::fromStdString(name).toStdWString();
    const DWORD needed = static_cast<DWORD>(wide.size() + 1);
    if (*size < needed) {
        *size = needed;
        return FALSE;
    }
    pvwin32::copyWide(wide, buffer, needed);
    *size = needed;
    return TRUE;
}

BOOL SHGetSpecialFolderPath(HWND, LPWSTR path, int folder, BOOL create)
{
    if (!path || folder != kDocumentsFolder)
        return FALSE;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const std::wstring wide = documents.toStdWString();
    if (wide.empty() || wide.size() >= MAX_PATH)
        return FALSE;
    if (create && !QDir().mkpath(documents))
        return FALSE;
    pvwin32::copyWide(wide, path, MAX_PATH);
    return TRUE;
}
