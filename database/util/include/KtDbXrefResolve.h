// Resolving the external references of a drawing after it has been loaded.
#pragma once

#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

class KtDbDatabase;

/// Resolves the external references of host after a load. The resolver itself is not in the
/// library yet: the call answers eOk and changes nothing, unless a hook is installed.
PVDATABASE_EXPORT Tavo::ErrorStatus ktdbResolveCurrentXRefs(KtDbDatabase *host, bool firstFlag,
                                                            bool secondFlag);

/// What ktdbResolveCurrentXRefs runs while it is installed (tests record the calls).
using KtDbResolveXRefsHook = Tavo::ErrorStatus (*)(KtDbDatabase *host, bool firstFlag,
                                                   bool secondFlag);
/// Installs hook (null: none) and answers the former one.
PVDATABASE_EXPORT KtDbResolveXRefsHook ktdbSetResolveXRefsHook(KtDbResolveXRefsHook hook);
