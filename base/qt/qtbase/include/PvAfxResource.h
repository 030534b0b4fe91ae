// The process-wide current string-table module.
//
// It lives only in libPvQtBase; CStdStr<wchar_t>::LoadString reads its texts from it once this
// library is loaded.
#pragma once

#include "PvQtBaseExport.h"
#include "PvWin32Types.h"

/// The current string-table module; null until one is set.
PVQTBASE_EXPORT HINSTANCE AfxGetResourceHandle();
/// Makes `module` (a handle of LoadLibrary, or null) the current string-table module.
PVQTBASE_EXPORT void AfxSetResourceHandle(HINSTANCE module);
