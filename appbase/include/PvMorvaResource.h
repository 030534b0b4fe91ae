// The application's texts by id, from its main string module.
#pragma once

#include "KtString.h"
#include "PvAppBaseExport.h"
#include "TavoResourceManager.h"

/// The text of id from the string module "MORVARes.dll", made current on the running context's
/// resource stack for the load and the module before restored; the module is loaded from the
/// resource folder when nothing has loaded it yet. The empty string when the module cannot be
/// loaded or has no such id.
PVAPPBASE_EXPORT KtString pvGetMorvaResourceString(unsigned int id);
