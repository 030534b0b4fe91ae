// Heap copies of wide text and module-name helpers shared by the linker's sources.
#pragma once

#include <string>

/// A copy on the library heap (_pvMalloc); null stays null, and null when allocation fails.
wchar_t *pvRxCloneText(const wchar_t *text);
/// Frees a copy of pvRxCloneText; null is ignored.
void pvRxFreeText(wchar_t *text);
/// The text after the last '/' (the whole text when there is none); "" for null.
std::wstring pvRxModuleKey(const wchar_t *path);
/// The library file name the module layer opens for a module key: "X.dll" is "libX.so".
std::wstring pvRxLibraryFileOf(const std::wstring &key);
/// Case-insensitive equality of two wide texts (null equals only null).
bool pvRxSameText(const wchar_t *a, const wchar_t *b);
