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
