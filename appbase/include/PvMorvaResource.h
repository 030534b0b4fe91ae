// The application's texts by id, from its main string module.
#pragma once

#include "KtString.h"
#include "PvAppBaseExport.h"

/// The text of id from the string module "MORVARes.dll" (loaded from the resource folder on
/// first use); the empty string when the module cannot be loaded or has no such id.
PVAPPBASE_EXPORT KtString pvGetMorvaResourceString(unsigned int id);
