// The application's texts by id, from its main string module.
#pragma once

#include "KtString.h"
#include "PvAppBaseExport.h"
#include "PvWin32Types.h"

/// The text of id from the string module "MORVARes.dll" (loaded from the resource folder on
/// first use); the empty string when the module cannot be loaded or has no such id.
PVAPPBASE_EXPORT KtString pvGetMorvaResourceString(unsigned int id);

// The current string-table module as a stack: each call that makes a module current keeps the
// one before it, which RestorePreviousResource makes current again.

/// Makes the string module named moduleName current, loading it from the resource folder when
/// it is not loaded yet; false, nothing changed, when it cannot be found.
PVAPPBASE_EXPORT bool SetCurrentResourceName(const wchar_t *moduleName);
/// Makes module (null included) the current string module.
PVAPPBASE_EXPORT void SetCurrentResourceModule(HINSTANCE module);
/// Makes the module current that was current before the newest of the two calls above; nothing
/// when none is kept.
PVAPPBASE_EXPORT void RestorePreviousResource();
