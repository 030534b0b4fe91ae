// INI files read and written by section and key, temporary file names and file copies.
//
// Lines are trimmed; "[name]" opens a section, "key = value" sets a key; names match
// case-sensitively; there is no comment syntax, but lines that are neither headers nor keys
// (comments, blank lines) mean nothing and survive every write. Wide names go to the system as
// UTF-8.
#pragma once

#include "PvWin32Export.h"
#include "PvWin32Types.h"

/// The 8-bit reader behind GetPrivateProfileString. A null section lists the section names, a
/// null key the section's keys (each name followed by a tab). Writes at most size - 1 bytes and
/// a terminator, quotes at both ends of the result removed; returns the bytes copied before the
/// quotes were removed. 0 for a null buffer or a size below 2. A missing file gives the default
/// when a section was asked for, else the empty string; a missing key the default.
PVWIN32_EXPORT int read_profile_string(const char *section, const char *key,
                                       const char *defaultValue, char *buffer, int size,
                                       const char *fileName);

/// Wide form of read_profile_string with a result of at most 1023 bytes; writes at most size - 1
/// characters and a terminator. Returns the reader's count.
PVWIN32_EXPORT DWORD GetPrivateProfileString(LPCWSTR section, LPCWSTR key, LPCWSTR defaultValue,
                                             LPWSTR buffer, DWORD size, LPCWSTR fileName);
/// The value parsed with atoi; the default when the key is not found.
PVWIN32_EXPORT UINT GetPrivateProfileInt(LPCWSTR section, LPCWSTR key, int defaultValue,
                                         LPCWSTR fileName);
/// The file's section names in file order, each once and ended by NUL, and one more NUL that ends
/// the list. Returns the characters stored without the final NUL; 0 for a missing file or a null
/// buffer. When not all names fit, only whole names are stored, the rest of the buffer is NUL
/// and the result is size - 2.
PVWIN32_EXPORT DWORD GetPrivateProfileSectionNames(LPWSTR buffer, DWORD size, LPCWSTR fileName);
/// Sets `key` = `value` in `section`, changing only that line: the first line of the key (the
/// one the reader finds) is rewritten, a new key goes after the last key of the section's first
/// block, a new section is appended at the end; the file is created when missing. A null `value`
/// removes the key, a null `key` the whole section. Comments, blank lines and the order of
/// sections and keys stay; the file is replaced only when complete. False, with the file
/// unchanged, for a null section or path, a name that would not read back (an empty name, "]"
/// in a section name, "=" in a key or a key starting with "["), a line break in any argument, a
/// file that cannot be read, or a failed write.
PVWIN32_EXPORT BOOL WritePrivateProfileString(LPCWSTR section, LPCWSTR key, LPCWSTR value,
                                              LPCWSTR fileName);

/// The name `folder` + `prefix` + unique part + ".tmp" in `out` (MAX_PATH characters); the caller
/// ends the folder with "/". A nonzero `unique` is the unique part in decimal and no file is
/// made. With 0 the unique part is random and the file is created, empty, exclusively, so that
/// no other process can claim the name. Returns the name's length, 0 on failure.
PVWIN32_EXPORT UINT GetTempFileName(LPCWSTR folder, LPCWSTR prefix, UINT unique, LPWSTR out);

/// Copies the bytes of `existing` to `newName`. With `failIfExists` an existing target is left
/// alone and the result is false. True when the whole copy succeeded.
PVWIN32_EXPORT BOOL CopyFile(LPCWSTR existing, LPCWSTR newName, BOOL failIfExists);
