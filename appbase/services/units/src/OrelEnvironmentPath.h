// Not public: the text steps of the plug-in search path, apart from the environment they edit.
#pragma once

#include "PvAppBaseExport.h"

#include <string>

/// path with ";" appended unless it ends with one, then folder (when given).
PVAPPBASE_EXPORT std::wstring orelJoinPathFolder(const std::wstring &path, const wchar_t *folder);
/// path with every occurrence of folder removed; unchanged for a null or empty folder.
PVAPPBASE_EXPORT std::wstring orelRemovePathFolder(const std::wstring &path, const wchar_t *folder);
