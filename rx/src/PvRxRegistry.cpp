// Win32 registry functions as fixed answers: nothing is stored on this platform.
#include "PvRxRegistry.h"

LONG RegOpenKeyEx(HKEY, LPCWSTR, DWORD, DWORD, HKEY *)
{
    return 0;
}

LONG RegCreateKeyEx(HKEY, LPCWSTR, DWORD, LPWSTR, DWORD, DWORD, LPSECURITY_ATTRIBUTES, HKEY *,
                    LPDWORD)
{
    return 0;
}

LONG RegCloseKey(HKEY)
{
    return 0;
}

LONG RegQueryValueEx(HKEY, LPCWSTR, LPDWORD, LPDWORD, BYTE *, LPDWORD)
{
    return 1;
}

LONG RegSetValueEx(HKEY, LPCWSTR, DWORD, DWORD, const BYTE *, DWORD)
{
    return 1;
}

LONG RegQueryInfoKey(HKEY, LPWSTR, LPDWORD, LPDWORD, LPDWORD, LPDWORD, LPDWORD, LPDWORD, LPDWORD,
                     LPDWORD, LPDWORD, FILETIME *)
{
    return 0;
}

LONG RegEnumKey(HKEY, DWORD, LPWSTR, DWORD)
{
    return 0;
}

LONG RegEnumKeyEx(HKEY, DWORD, LPWSTR, LPDWORD, LPDWORD, LPWSTR, LPDWORD, FILETIME *)
{
    return 0;
}

LONG RegEnumValue(HKEY, DWORD, LPWSTR, LPDWORD, LPDWORD, LPDWORD, BYTE *, LPDWORD)
{
    return 0;
}

LONG RegDeleteKey(HKEY, LPCWSTR)
{
    return 0;
}
