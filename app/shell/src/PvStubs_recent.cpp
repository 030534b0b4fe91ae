// Stand-in bodies of the recent-file list: nothing is recorded or shown.
#include "Workbench.h"

namespace PVUI {

void Workbench::updateRecentFileActions(const wchar_t *lpszPathName, bool isExists)
{
    (void)lpszPathName;
    (void)isExists;
}

void Workbench::slotRecentFileOpen(QAction *action)
{
    (void)action;
}

void Workbench::clearRecentFileList() {}

} // namespace PVUI
