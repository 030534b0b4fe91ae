// The folders the TrueType lookup of the internal services registers font files from.
#pragma once

#include "KtString.h"
#include "PvAppBaseExport.h"
#include "PvVector.h"

/// Appends the platform's font folders: every folder fontconfig is configured with that exists,
/// each followed by its sub-folders (symbolic links followed, each folder once). True.
PVAPPBASE_EXPORT bool getSystemFontFolders(PvVector<KtString> &folders);

/// Appends folder + "/" + name for every entry of folder (backslashes taken as '/', a trailing
/// one dropped) whose name matches the wildcard pattern without regard to case; every entry for
/// an empty pattern. The dots of pattern match only dots. Sub-folders are not entered; a folder
/// that cannot be opened adds nothing.
PVAPPBASE_EXPORT void collectFilePathsInDirectory(PvVector<KtString> &paths, const wchar_t *folder,
                                                  const wchar_t *pattern);
