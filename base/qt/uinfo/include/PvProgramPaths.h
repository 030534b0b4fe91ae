// Where the program is installed, where user and temporary files go, and which string-table
// module to load.
#pragma once

#include "PvUInfoExport.h"
#include "PvWin32Types.h"

/// The program's folder with a trailing "/"; its length, or 0 (nothing written) when it is
/// empty or not shorter than `size`.
PVUINFO_EXPORT int GetProgramPath(wchar_t *buffer, int size);
/// "MORVA Viewer" and 6; sizes below 13 give 0 and write nothing.
PVUINFO_EXPORT int GetProgramName(wchar_t *buffer, int size);
/// "en-US".
PVUINFO_EXPORT const wchar_t *getProductLocaleIdString();
/// 0.
PVUINFO_EXPORT LCID getProductLocaleId();
/// The program's folder followed by "/../Resources/en-US"; its length, 0 when it does not fit.
PVUINFO_EXPORT int getResourceDllPath(wchar_t *buffer, int size);
/// Loads a string-table module from the resource folder, else by its bare name; null when both
/// fail.
PVUINFO_EXPORT HINSTANCE loadResourceDll(const wchar_t *moduleName);
PVUINFO_EXPORT HINSTANCE loadResourceDllEx(const wchar_t *moduleName, HANDLE reserved = nullptr,
                                           DWORD flags = 0);
/// The user's data folder followed by "2017/en-US/"; its length when it is shorter than `size`,
/// else 0 and nothing written. The flags are not used.
PVUINFO_EXPORT int GetRootFolder(wchar_t *buffer, int size, int flags = 0);
/// The user's cache folder; its length when it is shorter than `size`, else 0.
PVUINFO_EXPORT DWORD GetTempPath(DWORD size, LPWSTR buffer);
/// No registry keys on this platform: 0, nothing written.
PVUINFO_EXPORT int GetProductRegistryRootKey(wchar_t *buffer, int size);
PVUINFO_EXPORT int getCurrentRegistryProfileName(wchar_t *buffer, int size);
PVUINFO_EXPORT int getRegistryProfilesRootKey(wchar_t *buffer, int size);
