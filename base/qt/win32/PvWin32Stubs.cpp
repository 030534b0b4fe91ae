// Windows graphics, printer, shell and kernel functions that mean nothing on this platform.

#include "PvKernel32.h"

// Each function here ignores its arguments and returns a constant, except CharNext, which does
// pointer arithmetic. No state is kept and no output parameter is written, so callers may call in
// any order but must not read a buffer, record or count that they expected to be filled.
void OutputDebugString(LPCWSTR) {}

HDC GetDC(HWND)
{
    return nullptr;
}

int ReleaseDC(HWND, HDC)
{
    return 0;
}

BOOL DeleteDC(HDC)
{
    return FALSE;
}

HGDIOBJ SelectObject(HDC, HGDIOBJ)
{
    return nullptr;
}

COLORREF SetBkColor(HDC, COLORREF)
{
    return 0;
}

BOOL ExtTextOut(HDC, int, int, UINT, const RECT *, LPCWSTR, UINT, const int *)
{
    return FALSE;
}

HFONT CreateFontIndirectW(const tagLOGFONTW *)
{
    return nullptr;
}

int EnumFontFamiliesEx(HDC, tagLOGFONTW *, void *, LPARAM, DWORD)
{
    return 0;
}

DWORD GetFontData(HDC, DWORD, DWORD, LPVOID, DWORD)
{
    return 0;
}

HPALETTE CreatePalette(const tagPALETTE *)
{
    return nullptr;
}

UINT GetNearestPaletteIndex(HPALETTE, COLORREF)
{
    return 0;
}

int GetDeviceCaps(HDC, int)
{
    return 0;
}

// FALSE is the Win32 answer for readable memory, not a failure, so every pointer gets it, null
// included.
BOOL IsBadReadPtr(const void *, std::size_t)
{
    return FALSE;
}

// In Win32 0 means the comparison failed; equal strings would give 2, so 0 must not be read as a
// match.
int CompareString(LCID, DWORD, LPCWSTR, int, LPCWSTR, int)
{
    return 0;
}

int GetNumberFormat(LCID, DWORD, LPCWSTR, const tagNUMBERFMTW *, LPWSTR, int)
{
    return 0;
}

BOOL DestroyAcceleratorTable(HACCEL)
{
    return FALSE;
}

BOOL DestroyMenu(HMENU)
{
    return FALSE;
}

BOOL GetCursorPos(POINT *)
{
    return FALSE;
}

DWORD GetVersion()
{
    return 0;
}

BOOL GetVersionExW(tagOSVERSIONINFOW *)
{
    return FALSE;
}

DWORD GetEnvironmentVariable(LPCWSTR, LPWSTR, DWORD)
{
    return 0;
}

BOOL SetEnvironmentVariableW(LPCWSTR, LPCWSTR)
{
    return FALSE;
}

LONG SHGetFolderPath(HWND, int, HANDLE, DWORD, LPWSTR)
{
    return 0;
}

BOOL PathMatchSpec(LPCWSTR, LPCWSTR)
{
    return FALSE;
}

UINT RegisterClipboardFormatW(LPCWSTR)
{
    return 0;
}

// Failure shows as null here, not as INVALID_HANDLE_VALUE.
HANDLE FindFirstChangeNotificationW(LPCWSTR, BOOL, DWORD)
{
    return nullptr;
}

BOOL OpenPrinterW(LPWSTR, HANDLE *, void *)
{
    return FALSE;
}

BOOL ClosePrinter(HANDLE)
{
    return FALSE;
}

// The needed size stays as the caller set it, so a first call made to size the buffer learns
// nothing.
BOOL GetPrinterW(HANDLE, DWORD, BYTE *, DWORD, LPDWORD)
{
    return FALSE;
}

BOOL EnumFormsW(HANDLE, DWORD, BYTE *, DWORD, LPDWORD, LPDWORD)
{
    return FALSE;
}

LONG DocumentPropertiesW(HWND, HANDLE, LPWSTR, _devicemodeW *, _devicemodeW *, DWORD)
{
    return 0;
}

int DeviceCapabilitiesW(LPCWSTR, LPCWSTR, WORD, LPWSTR, const _devicemodeW *)
{
    return 0;
}

void InitializeCriticalSection(CRITICAL_SECTION *) {}

void DeleteCriticalSection(CRITICAL_SECTION *) {}

void EnterCriticalSection(CRITICAL_SECTION *) {}

void LeaveCriticalSection(CRITICAL_SECTION *) {}

// Steps one wchar_t without looking at the character, so a pointer at the terminator moves past
// it; test for the end first. From the "b" of "abc" it gives the "c".
LPWSTR CharNext(LPCWSTR p)
{
    return p ? const_cast<LPWSTR>(p + 1) : nullptr;
}
