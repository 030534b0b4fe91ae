// The support-file search of the application.
#pragma once

#include "KtString.h"
#include "PvAppBaseExport.h"

#include <string>
#include <vector>

/// Finds support files along the application's search path. It holds the folder searched
/// first, which follows the drawing of the activated document.
class PVAPPBASE_EXPORT TavoFindPathNameUtil
{
public:
    /// Makes folder (null: none) the current folder of the support-file search.
    static void changePath(const wchar_t *folder);
    /// The current folder of the support-file search; empty when none was set.
    static const wchar_t *currentPath();

    /// Finds the support file name (kind 1: a support file) in extraPath (null or empty: none),
    /// then the current folder, then the support folders; true with its full path in found.
    static bool SearchFile(int kind, const wchar_t *name, const wchar_t *extraPath, KtString &found,
                           int flags = 0);
    /// The support folders SearchFile looks in, in order.
    static void setSupportFolders(const std::vector<std::wstring> &folders);
    static const std::vector<std::wstring> &supportFolders();
};
