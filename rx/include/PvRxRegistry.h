// Win32 registry functions for the older code of the system. There is no registry on this
// platform: every function answers at once and stores, reads and writes nothing. The settings the
// system keeps live in the configuration store of libPvUInfo (CRegKey, MorvaConfig).
#pragma once

#include "PvRxExport.h"
#include "PvWin32Types.h"

#ifndef HKEY_CURRENT_USER
#define HKEY_CURRENT_USER (reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000001u)))
#define HKEY_LOCAL_MACHINE (reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000002u)))
#endif

// Opening, creating, closing, querying and deleting report success (0). A key holds no values and
// no sub-keys: RegQueryInfoKey reports every count and length as 0, and the enumerations answer
// 259 (no more items) at every index, with the lengths they report set to 0 and no name or data
// written. The other calls write none of their outputs, so a caller must initialise every output it
// reads. Reading and writing a value fail (1).
PVRX_EXPORT LONG RegOpenKeyEx(HKEY key, LPCWSTR subKey, DWORD options, DWORD access, HKEY *result);
PVRX_EXPORT LONG RegCreateKeyEx(HKEY key, LPCWSTR subKey, DWORD reserved, LPWSTR keyClass,
                                DWORD options, DWORD access, LPSECURITY_ATTRIBUTES security,
                                HKEY *result, LPDWORD disposition);
PVRX_EXPORT LONG RegCloseKey(HKEY key);
PVRX_EXPORT LONG RegQueryValueEx(HKEY key, LPCWSTR valueName, LPDWORD reserved, LPDWORD type,
                                 BYTE *data, LPDWORD dataSize);
PVRX_EXPORT LONG RegSetValueEx(HKEY key, LPCWSTR valueName, DWORD reserved, DWORD type,
                               const BYTE *data, DWORD dataSize);
PVRX_EXPORT LONG RegQueryInfoKey(HKEY key, LPWSTR keyClass, LPDWORD classLength, LPDWORD reserved,
                                 LPDWORD subKeys, LPDWORD maxSubKeyLength, LPDWORD maxClassLength,
                                 LPDWORD values, LPDWORD maxValueNameLength, LPDWORD maxValueLength,
                                 LPDWORD securityDescriptor, FILETIME *lastWriteTime);
PVRX_EXPORT LONG RegEnumKey(HKEY key, DWORD index, LPWSTR name, DWORD nameLength);
PVRX_EXPORT LONG RegEnumKeyEx(HKEY key, DWORD index, LPWSTR name, LPDWORD nameLength,
                              LPDWORD reserved, LPWSTR keyClass, LPDWORD classLength,
                              FILETIME *lastWriteTime);
PVRX_EXPORT LONG RegEnumValue(HKEY key, DWORD index, LPWSTR valueName, LPDWORD valueNameLength,
                              LPDWORD reserved, LPDWORD type, BYTE *data, LPDWORD dataLength);
PVRX_EXPORT LONG RegDeleteKey(HKEY key, LPCWSTR subKey);
