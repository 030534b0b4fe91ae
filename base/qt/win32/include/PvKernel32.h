// Win32-style module, kernel, graphics, printer and shell functions over the platform's loader
// and C library.
//
// A module "X.dll" is the shared library "libX.so"; a name without a folder is looked for beside
// the program first, then along the loader's own search. The functions keep Windows names,
// argument orders and result conventions: 0, false or null report failure. Functions that have
// no meaning here are fixed-result stubs.
#pragma once

#include "PvWin32Export.h"
#include "PvWin32Types.h"

// ---- Modules ----------------------------------------------------------------------------------

/// Opens the module with lazy binding; ".dll" in any case is dropped and the name becomes
/// "lib<name>.so" in its own folder. Null when the module cannot be loaded.
PVWIN32_EXPORT HMODULE LoadLibrary(LPCWSTR name);
/// LoadLibrary of the name; the other arguments are not used.
PVWIN32_EXPORT HMODULE LoadLibraryEx(LPCWSTR name, HANDLE reserved, DWORD flags);
/// True when the loader closed the handle. The pseudo-handle of the program and null give false.
PVWIN32_EXPORT BOOL FreeLibrary(HMODULE module);
/// The symbol's address, or null. A name pointer below 0x10000 is a Windows ordinal and gives
/// null, as does a null module.
PVWIN32_EXPORT FARPROC GetProcAddress(HMODULE module, LPCSTR name);
/// The pseudo-handle 1 for a null name (the program). Otherwise the handle of the module when it
/// is already loaded, else null: nothing is ever loaded here, and the module's reference count is
/// left as it was.
PVWIN32_EXPORT HMODULE GetModuleHandle(LPCWSTR name);
/// Handle 0 or 1: the program's path, at most size - 1 characters and a terminator; the result
/// is 0 when the path was obtained and -1 when it does not fit in 1024 bytes. Any other value is
/// a module handle or an address inside a loaded image: its file's path, and the number of
/// characters written (nonzero); 0, writing nothing, when it is neither.
PVWIN32_EXPORT DWORD GetModuleFileName(HMODULE module, LPWSTR buffer, DWORD size);
/// The text of `id` from the module's "loadstring" export: at most size - 1 characters and a
/// terminator; returns the characters copied. A module without the export gives the empty
/// string and 0; an id it does not know gives 0 and writes nothing.
PVWIN32_EXPORT int LoadString(HINSTANCE module, UINT id, LPWSTR buffer, int size);

/// Signature of a string-table module's "loadstring" export: the module keeps the text.
typedef const wchar_t *(*PvLoadStringProc)(unsigned int id);

// ---- Kernel -----------------------------------------------------------------------------------

/// The C library's errno.
PVWIN32_EXPORT DWORD GetLastError();
/// Does nothing.
PVWIN32_EXPORT void SetLastError(DWORD error);
/// Milliseconds of the system clock, truncated to 32 bits (wraps after 2^32).
PVWIN32_EXPORT DWORD GetTickCount();
/// The folder of the program (not the working directory), without its final "/": at most
/// min(size, 1024) characters with the terminator. Returns 1024.
PVWIN32_EXPORT DWORD GetCurrentDirectoryW(DWORD size, LPWSTR buffer);
/// Does nothing; 0.
PVWIN32_EXPORT BOOL SetCurrentDirectoryW(LPCWSTR path);
/// INVALID_FILE_ATTRIBUTES when the name cannot be examined; otherwise FILE_ATTRIBUTE_DIRECTORY
/// for a folder and FILE_ATTRIBUTE_READONLY when the owner may not write.
PVWIN32_EXPORT DWORD GetFileAttributes(LPCWSTR name);
PVWIN32_EXPORT DWORD GetFileAttributesW(LPCWSTR name);

/// Opens a file with the Win32 meaning of access (GENERIC_READ, GENERIC_WRITE, or 0 for a handle
/// that only queries) and disposition (CREATE_NEW ... TRUNCATE_EXISTING). A share mode without
/// write sharing (2) locks the file against conflicting opens, of this process too: a writer
/// holds it alone, readers keep writers out; a conflicting open fails. Security, attributes and
/// template are not used. A folder cannot be opened; a handle without write access opens only a
/// regular file (never waiting on a FIFO, never a device). INVALID_HANDLE_VALUE on failure.
PVWIN32_EXPORT HANDLE CreateFile(LPCWSTR name, DWORD access, DWORD share,
                                 LPSECURITY_ATTRIBUTES security, DWORD disposition, DWORD flags,
                                 HANDLE templateFile);
/// Closes a handle of CreateFile; false for null, INVALID_HANDLE_VALUE and handles that are not
/// open.
PVWIN32_EXPORT BOOL CloseHandle(HANDLE handle);
/// Low 32 bits of the size, the high ones in `sizeHigh` when given; INVALID_FILE_SIZE for a
/// handle that is not open.
PVWIN32_EXPORT DWORD GetFileSize(HANDLE handle, LPDWORD sizeHigh);
/// Read and write at the file position; the count done goes to `done` when given. The
/// overlapped record is not supported and must be null.
PVWIN32_EXPORT BOOL ReadFile(HANDLE handle, LPVOID buffer, DWORD count, LPDWORD done,
                             LPOVERLAPPED overlapped);
PVWIN32_EXPORT BOOL WriteFile(HANDLE handle, LPCVOID buffer, DWORD count, LPDWORD done,
                              LPOVERLAPPED overlapped);
/// Moves the file position (FILE_BEGIN, FILE_CURRENT, FILE_END); the low 32 bits of the new
/// position, INVALID_SET_FILE_POINTER on failure.
PVWIN32_EXPORT DWORD SetFilePointer(HANDLE handle, LONG distance, PLONG distanceHigh, DWORD method);

/// Return 0.
PVWIN32_EXPORT DWORD FindCloseChangeNotification(HANDLE handle);
PVWIN32_EXPORT DWORD FindNextChangeNotification(HANDLE handle);
PVWIN32_EXPORT DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);

// ---- File search ------------------------------------------------------------------------------

/// The first file (never a folder) of the pattern's folder whose name matches the pattern's last
/// component ("*" and "?", case ignored); a slash or backslash ends the folder part. Matches
/// come in name order. INVALID_HANDLE_VALUE when nothing matches, the folder does not exist or
/// an argument is missing; otherwise a handle that FindClose frees.
PVWIN32_EXPORT HANDLE FindFirstFileW(LPCWSTR pattern, WIN32_FIND_DATAW *data);
/// The next match of the search; false when there is none left.
PVWIN32_EXPORT BOOL FindNextFileW(HANDLE find, WIN32_FIND_DATAW *data);
/// Ends the search; false for null and INVALID_HANDLE_VALUE.
PVWIN32_EXPORT BOOL FindClose(HANDLE find);

// ---- The user -----------------------------------------------------------------------------------

/// The login name of the effective user. `size` holds the buffer's size in characters; on
/// success it becomes the characters written with the terminator. False with the needed size in
/// `size`, nothing written, when the name does not fit; false, nothing changed, for null
/// arguments or a user the system cannot name.
PVWIN32_EXPORT BOOL GetUserNameW(LPWSTR buffer, LPDWORD size);
/// Folder 5 is the user's documents folder, written without a trailing "/" into
/// `path` (MAX_PATH characters); with `create` a missing folder is made. False, nothing written,
/// for every other folder number and for a path of MAX_PATH characters or more.
PVWIN32_EXPORT BOOL SHGetSpecialFolderPath(HWND window, LPWSTR path, int folder, BOOL create);

// ---- Bitmaps (libPvQtBase only) ----------------------------------------------------------------

/// A device-independent bitmap backed by a QImage: 8 bits per pixel give an indexed image with
/// the header's colour table (256 entries, or biClrUsed), 16 an RGB16, 24 an RGB888 and 32 an
/// RGB32 image of the header's width and absolute height, filled with zeros. `bits`, when given,
/// receives the image's top line; lines run top-down and are 4-byte aligned, so a bottom-up
/// caller writes its rows flipped. The dc, usage, section and offset are not used. Null (and
/// `bits` null) for a missing header, a header size below 40, a width or height that is not
/// positive (height taken absolute), planes other than 1, compression other than BI_RGB, another
/// bit count or a picture that cannot be allocated. The handle is freed with DeleteObject.
PVWIN32_EXPORT HBITMAP CreateDIBSection(HDC dc, const tagBITMAPINFO *info, UINT usage, void **bits,
                                        HANDLE section, DWORD offset);
/// Frees a bitmap of CreateDIBSection; FALSE for null and for every other handle.
PVWIN32_EXPORT BOOL DeleteObject(HGDIOBJ object);

// ---- Stubs: nothing happens; 0, false or null ---------------------------------------------------

PVWIN32_EXPORT void OutputDebugString(LPCWSTR text);
PVWIN32_EXPORT HDC GetDC(HWND window);
PVWIN32_EXPORT int ReleaseDC(HWND window, HDC dc);
PVWIN32_EXPORT BOOL DeleteDC(HDC dc);
PVWIN32_EXPORT HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
PVWIN32_EXPORT COLORREF SetBkColor(HDC dc, COLORREF color);
PVWIN32_EXPORT BOOL ExtTextOut(HDC dc, int x, int y, UINT options, const RECT *rect, LPCWSTR text,
                               UINT count, const int *dx);
PVWIN32_EXPORT HFONT CreateFontIndirectW(const tagLOGFONTW *font);
PVWIN32_EXPORT int EnumFontFamiliesEx(HDC dc, tagLOGFONTW *font, void *proc, LPARAM param,
                                      DWORD flags);
PVWIN32_EXPORT DWORD GetFontData(HDC dc, DWORD table, DWORD offset, LPVOID buffer, DWORD size);
PVWIN32_EXPORT HPALETTE CreatePalette(const tagPALETTE *palette);
PVWIN32_EXPORT UINT GetNearestPaletteIndex(HPALETTE palette, COLORREF color);
PVWIN32_EXPORT int GetDeviceCaps(HDC dc, int index);
PVWIN32_EXPORT BOOL IsBadReadPtr(const void *p, std::size_t size);
PVWIN32_EXPORT int CompareString(LCID locale, DWORD flags, LPCWSTR a, int aLength, LPCWSTR b,
                                 int bLength);
PVWIN32_EXPORT int GetNumberFormat(LCID locale, DWORD flags, LPCWSTR value,
                                   const tagNUMBERFMTW *format, LPWSTR buffer, int size);
PVWIN32_EXPORT BOOL DestroyAcceleratorTable(HACCEL table);
PVWIN32_EXPORT BOOL DestroyMenu(HMENU menu);
PVWIN32_EXPORT BOOL GetCursorPos(POINT *point);
PVWIN32_EXPORT DWORD GetVersion();
PVWIN32_EXPORT BOOL GetVersionExW(tagOSVERSIONINFOW *info);
/// Never finds a variable: 0, nothing written.
PVWIN32_EXPORT DWORD GetEnvironmentVariable(LPCWSTR name, LPWSTR buffer, DWORD size);
PVWIN32_EXPORT BOOL SetEnvironmentVariableW(LPCWSTR name, LPCWSTR value);
PVWIN32_EXPORT LONG SHGetFolderPath(HWND window, int folder, HANDLE token, DWORD flags,
                                    LPWSTR path);
PVWIN32_EXPORT BOOL PathMatchSpec(LPCWSTR file, LPCWSTR spec);
PVWIN32_EXPORT UINT RegisterClipboardFormatW(LPCWSTR name);
PVWIN32_EXPORT HANDLE FindFirstChangeNotificationW(LPCWSTR path, BOOL subtree, DWORD filter);
/// The times of an open file (100-nanosecond ticks since 1601 UTC); null outputs are skipped.
/// Creation is the earlier of the last change of contents and entry. FALSE for a handle that is
/// not open or a time the record cannot hold.
PVWIN32_EXPORT BOOL GetFileTime(HANDLE file, FILETIME *creation, FILETIME *access, FILETIME *write);
/// Shifts a UTC file time by the local zone's offset in force at that instant. FALSE for null
/// records or a time out of range.
PVWIN32_EXPORT BOOL FileTimeToLocalFileTime(const FILETIME *time, FILETIME *local);
/// Splits a file time into calendar fields, without any zone (day of week 0 is Sunday). FALSE
/// for null records, the high bit set or a year beyond 30827.
PVWIN32_EXPORT BOOL FileTimeToSystemTime(const FILETIME *time, SYSTEMTIME *system);
/// Removes the file `name` (not a folder). FALSE on failure, the reason in GetLastError.
PVWIN32_EXPORT BOOL DeleteFile(LPCWSTR name);
PVWIN32_EXPORT BOOL OpenPrinterW(LPWSTR name, HANDLE *printer, void *defaults);
PVWIN32_EXPORT BOOL ClosePrinter(HANDLE printer);
PVWIN32_EXPORT BOOL GetPrinterW(HANDLE printer, DWORD level, BYTE *buffer, DWORD size,
                                LPDWORD needed);
PVWIN32_EXPORT BOOL EnumFormsW(HANDLE printer, DWORD level, BYTE *buffer, DWORD size,
                               LPDWORD needed, LPDWORD returned);
PVWIN32_EXPORT LONG DocumentPropertiesW(HWND window, HANDLE printer, LPWSTR device,
                                        _devicemodeW *out, _devicemodeW *in, DWORD mode);
PVWIN32_EXPORT int DeviceCapabilitiesW(LPCWSTR device, LPCWSTR port, WORD capability, LPWSTR output,
                                       const _devicemodeW *mode);
/// No locking at all: every caller runs on the UI thread.
PVWIN32_EXPORT void InitializeCriticalSection(CRITICAL_SECTION *section);
PVWIN32_EXPORT void DeleteCriticalSection(CRITICAL_SECTION *section);
PVWIN32_EXPORT void EnterCriticalSection(CRITICAL_SECTION *section);
PVWIN32_EXPORT void LeaveCriticalSection(CRITICAL_SECTION *section);
/// The pointer plus one character.
PVWIN32_EXPORT LPWSTR CharNext(LPCWSTR p);

// ---- Kernel functions as static members -------------------------------------------------------

/// The kernel functions under one name; each member forwards to the free function.
struct PVWIN32_EXPORT PvKernel32
{
    static DWORD GetLastError();
    static void SetLastError(DWORD error);
    static DWORD GetTickCount();
    static DWORD GetCurrentDirectoryW(DWORD size, LPWSTR buffer);
    static BOOL SetCurrentDirectoryW(LPCWSTR path);
    static DWORD GetFileAttributes(LPCWSTR name);
    static DWORD GetFileAttributesW(LPCWSTR name);
    static BOOL IsDBCSLeadByte(BYTE ch);
    static BOOL CloseHandle(HANDLE handle);
    static DWORD GetFileSize(HANDLE handle, LPDWORD sizeHigh);
    static DWORD FindCloseChangeNotification(HANDLE handle);
    static DWORD FindNextChangeNotification(HANDLE handle);
    static DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);
};
