// The support-file search of the application.
#pragma once

#include "PvAppBaseExport.h"

/// Finds support files along the application's search path. It holds the folder searched
/// first, which follows the drawing of the activated document.
class PVAPPBASE_EXPORT TavoFindPathNameUtil
{
public:
    /// Makes folder (null: none) the current folder of the support-file search.
    static void changePath(const wchar_t *folder);
    /// The current folder of the support-file search; empty when none was set.
    static const wchar_t *currentPath();
};
