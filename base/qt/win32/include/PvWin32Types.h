// Handle and record types of the Win32-style layer, on top of the basic types of PvCrtShims.h.
#pragma once

#include "PvCrtShims.h"

#include <cstdint>

#ifndef PV_WIN32_HANDLE_TYPES_DEFINED
#define PV_WIN32_HANDLE_TYPES_DEFINED
typedef void *HANDLE;
typedef void *HINSTANCE;
typedef HINSTANCE HMODULE;
typedef void *HKEY;
typedef void *HWND;
typedef void *HDC;
typedef void *HGDIOBJ;
typedef void *HFONT;
typedef void *HBITMAP;
typedef void *HPALETTE;
typedef void *HMENU;
typedef void *HACCEL;
typedef void (*FARPROC)();
typedef DWORD COLORREF;
typedef std::intptr_t LPARAM;
typedef long long LONGLONG;
typedef unsigned long long ULONGLONG;
typedef void *LPVOID;
typedef const void *LPCVOID;
typedef DWORD *LPDWORD;
typedef LONG *PLONG;
typedef void *LPSECURITY_ATTRIBUTES;
typedef void *LPOVERLAPPED;
#endif

#ifndef PV_WIN32_RECORD_TYPES_DEFINED
#define PV_WIN32_RECORD_TYPES_DEFINED

struct FILETIME
{
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};

struct SYSTEMTIME
{
    WORD wYear;
    WORD wMonth;
    WORD wDayOfWeek;
    WORD wDay;
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
};

struct POINT
{
    LONG x;
    LONG y;
};

struct RECT
{
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};

/// No locking happens on this platform, so the record carries nothing.
struct CRITICAL_SECTION
{
    void *reserved;
};

struct WIN32_FIND_DATAW
{
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD dwReserved0;
    DWORD dwReserved1;
    WCHAR cFileName[260];
    WCHAR cAlternateFileName[14];
};

/// The Win32 logical font with 32-bit wide characters (92 bytes).
struct tagLOGFONTW
{
    LONG lfHeight;
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    WCHAR lfFaceName[32];
};

/// A Win32 colour record: blue, green, red and a reserved byte.
struct tagRGBQUAD
{
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
};

/// The header of a device-independent bitmap (40 bytes). A positive height makes the rows run
/// bottom-up, a negative one top-down.
struct tagBITMAPINFOHEADER
{
    DWORD biSize;
    LONG biWidth;
    LONG biHeight;
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};

/// A bitmap header followed by its colour table; the table runs on past its first entry for
/// 8-bit bitmaps (256 entries).
struct tagBITMAPINFO
{
    tagBITMAPINFOHEADER bmiHeader;
    tagRGBQUAD bmiColors[1];
};

// Records only handed through to stubs: never looked into here.
struct tagOSVERSIONINFOW;
struct tagPALETTE;
struct tagNUMBERFMTW;
struct _devicemodeW;
#endif

#ifndef INVALID_HANDLE_VALUE
#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1)))
#endif
#ifndef INVALID_FILE_ATTRIBUTES
#define INVALID_FILE_ATTRIBUTES 0xFFFFFFFFu
#endif
#ifndef FILE_ATTRIBUTE_READONLY
#define FILE_ATTRIBUTE_READONLY 0x01u
#define FILE_ATTRIBUTE_DIRECTORY 0x10u
#endif
#ifndef GENERIC_READ
#define GENERIC_READ 0x80000000u
#define GENERIC_WRITE 0x40000000u
#endif
#ifndef CREATE_NEW
#define CREATE_NEW 1
#define CREATE_ALWAYS 2
#define OPEN_EXISTING 3
#define OPEN_ALWAYS 4
#define TRUNCATE_EXISTING 5
#endif
#ifndef BI_RGB
#define BI_RGB 0u
#endif
#ifndef DIB_RGB_COLORS
#define DIB_RGB_COLORS 0u
#endif
#ifndef FILE_BEGIN
#define FILE_BEGIN 0
#define FILE_CURRENT 1
#define FILE_END 2
#endif
#ifndef INVALID_SET_FILE_POINTER
#define INVALID_SET_FILE_POINTER 0xFFFFFFFFu
#endif
#ifndef INVALID_FILE_SIZE
#define INVALID_FILE_SIZE 0xFFFFFFFFu
#endif
#ifndef MAX_PATH
#define MAX_PATH 260
#endif

#ifndef PV_WIN32_CPOINT_DEFINED
#define PV_WIN32_CPOINT_DEFINED

/// A Win32-style point of two 32-bit coordinates.
struct CPoint
{
    std::int32_t x = 0;
    std::int32_t y = 0;
};
#endif
