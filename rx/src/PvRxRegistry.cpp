// Win32 registry functions as fixed answers: nothing is stored on this platform.
#include "PvRxRegistry.h"

namespace {

// The Win32 answer of an enumeration past the last item.
constexpr LONG kRxRegistryNoMoreItems = 259;

void rxRegistryClear(LPDWORD value)
{
    if (value)
        *value = 0;
}

} // namespace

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

LONG RegQueryInfoKey(HKEY, LPWSTR, LPDWORD classLength, LPDWORD, LPDWORD subKeys,
                     LPDWORD maxSubKeyLength, LPDWORD maxClassLength, LPDWORD values,
                     LPDWORD maxValueNameLength, LPDWORD maxValueLength, LPDWORD securityDescriptor,
                     FILETIME *)
{
    for (LPDWORD out : {classLength, subKeys, maxSubKeyLength, maxClassLength, values,
                        maxValueNameLength, maxValueLength, securityDescriptor})
        rxRegistryClear(out);
    return 0;
}

LONG RegEnumKey(HKEY, DWORD, LPWSTR, DWORD)
{
    return kRxRegistryNoMoreItems;
}

LONG RegEnumKeyEx(HKEY, DWORD, LPWSTR, LPDWORD nameLength, LPDWORD, LPWSTR, LPDWORD classLength,
                  FILETIME *)
{
    rxRegistryClear(nameLength);
    rxRegistryClear(classLength);
    return kRxRegistryNoMoreItems;
}

LONG RegEnumValue(HKEY, DWORD, LPWSTR, LPDWORD valueNameLength, LPDWORD, LPDWORD, BYTE *,
                  LPDWORD dataLength)
{
    rxRegistryClear(valueNameLength);
    rxRegistryClear(dataLength);
    return kRxRegistryNoMoreItems;
}

LONG RegDeleteKey(HKEY, LPCWSTR)
{
    return 0;
}
