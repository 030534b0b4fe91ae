// The support-file search's current folder.

#include "TavoFindPathNameUtil.h"

#include <exception>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

std::wstring &findPathCurrentFolder()
{
    // A function-local static is built on first use, so the folder is ready even for callers that
    // run during static initialization.
    static std::wstring folder;
    return folder;
}

} // namespace

void TavoFindPathNameUtil::changePath(const wchar_t *folder)
{
    findPathCurrentFolder() = folder ? folder : L"";
}

const wchar_t *TavoFindPathNameUtil::currentPath()
{
    // The pointer goes stale at the next changePath, so copy the text to keep it.
    return findPathCurrentFolder().c_str();
}

namespace {

std::vector<std::wstring> &findPathSupportFolders()
{
    static std::vector<std::wstring> folders;
    return folders;
}

} // namespace

void TavoFindPathNameUtil::setSupportFolders(const std::vector<std::wstring> &folders)
{
    findPathSupportFolders() = folders;
}

const std::vector<std::wstring> &TavoFindPathNameUtil::supportFolders()
{
    // This refers to the live list, which the next setSupportFolders overwrites.
    return findPathSupportFolders();
}

bool TavoFindPathNameUtil::SearchFile(int, const wchar_t *name, const wchar_t *extraPath,
                                      KtString &found, int)
{
    if (!name || !*name)
        return false;
    // Folders are tried in order: extraPath, the current folder, then the support folders. With a
    // file present in both the current and a support folder, the current folder's copy is found;
    // found stays unchanged when nothing matches.
    std::vector<std::wstring> folders;
    if (extraPath && *extraPath)
        folders.emplace_back(extraPath);
    if (!findPathCurrentFolder().empty())
        folders.push_back(findPathCurrentFolder());
    folders.insert(folders.end(), findPathSupportFolders().begin(), findPathSupportFolders().end());
    for (const std::wstring &folder : folders) {
        // A folder or name that no file-system path can spell (an unpaired surrogate, say) holds
        // no file: the conversion's failure is not thrown out of the search.
        try {
            std::error_code error;
            const std::filesystem::path candidate = std::filesystem::path(folder) / name;
            // The error_code overload turns a missing or unreadable folder into a plain false, and
            // the search goes on with the next one.
            if (std::filesystem::is_regular_file(candidate, error)) {
                found = KtString(candidate.wstring().c_str());
                return true;
            }
        } catch (const std::exception &) {
        }
    }
    return false;
}
