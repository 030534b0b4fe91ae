// Files of a folder list.

#include "FilePath.h"

#include "PvKernel32.h"

#include <string>
#include <vector>

#include "OrelManagerUtil.h"
#include "TgString.h"

AbstractFileProcessor::~AbstractFileProcessor() = default;

FilePath::FilePath(const wchar_t *folders) : m_folders(folders ? folders : L"") {}

int FilePath::FindFiles(AbstractFileProcessor *processor, const wchar_t *pattern) const
{
    if (!processor || !pattern || !*pattern)
        return 0;
    std::vector<TgString> folders;
    (void)ktStringExSplitString(m_folders.WChar_str(), OrelString(L";"), folders, false);
    int count = 0;
    for (const TgString &entry : folders) {
        std::wstring folder(entry.c_str());
        if (folder.back() != L'\\' && folder.back() != L'/')
            folder += L'\\';
        WIN32_FIND_DATAW data{};
        HANDLE search = FindFirstFileW((folder + pattern).c_str(), &data);
        if (search == INVALID_HANDLE_VALUE || !search)
            continue;
        do {
            processor->ProcessFile(folder.c_str(), data);
            ++count;
        } while (FindNextFileW(search, &data));
        (void)FindClose(search);
    }
    return count;
}

OrelString FilePath::GetFirstPath(const wchar_t *folders)
{
    if (!folders)
        return OrelString();
    const std::wstring text(folders);
    return OrelString(text.substr(0, text.find(L';')).c_str());
}
