// A printer's device mode: the settings a print job hands to the printer.
#pragma once

#include "PvWin32Types.h"

#ifndef PV_WIN32_DEVMODE_DEFINED
#define PV_WIN32_DEVMODE_DEFINED

/// The fields that callers on this platform read or set: orientation (1 portrait,
/// 2 landscape), paper number, copies and the paper form's name (empty when none).
struct DEVMODEW
{
    WCHAR dmDeviceName[32];
    short dmOrientation;
    short dmPaperSize;
    short dmCopies;
    WCHAR dmFormName[32];
};
#endif
