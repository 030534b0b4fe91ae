// The application's millisecond clock, replaceable so that tests can fix the time.
#pragma once

#include "PvAppBaseExport.h"
#include "PvWin32Types.h"

/// A millisecond clock with the meaning of GetTickCount.
typedef DWORD (*TavoTickCountProc)();

/// Milliseconds of the installed clock; the system clock (GetTickCount) unless one is installed.
PVAPPBASE_EXPORT DWORD tavoTickCount();
/// Installs clock (null: the system clock again) and answers the one it replaces (null for the
/// system clock).
PVAPPBASE_EXPORT TavoTickCountProc tavoSetTickCountProc(TavoTickCountProc clock);
