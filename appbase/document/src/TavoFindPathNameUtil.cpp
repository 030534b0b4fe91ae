// The support-file search's current folder.

#include "TavoFindPathNameUtil.h"

#include <string>

namespace {

std::wstring &findPathCurrentFolder()
{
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
    return findPathSupportFolders();
}

bool TavoFindPathNameUtil::SearchFile(int, const wchar_t *name, const wchar_t *extraPath,
                                      KtString &found, int)
{
    return false;
}
