// Resolving the external references of a drawing after it has been loaded.
#pragma once

#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

class KtDbDatabase;

/// Resolves the external references of host after a load: the file of every xref block and of
/// the xrefs nested in them is read and merged into host, cycles are cut, and xref blocks and
/// dependent symbols that nothing uses any more are purged. A single xref that fails is left
/// unresolved and does not fail the call. eOk (also when there is nothing to resolve), or
/// eNotImplementedYet with XLOADCTL 2 and flags other than (true, false). While a hook is
/// installed, the hook runs instead.
PVDATABASE_EXPORT Tavo::ErrorStatus ktdbResolveCurrentXRefs(KtDbDatabase *host, bool firstFlag,
                                                            bool secondFlag);

/// What ktdbResolveCurrentXRefs runs while it is installed (tests record the calls).
using KtDbResolveXRefsHook = Tavo::ErrorStatus (*)(KtDbDatabase *host, bool firstFlag,
                                                   bool secondFlag);
/// Installs hook (null: none) and answers the former one.
PVDATABASE_EXPORT KtDbResolveXRefsHook ktdbSetResolveXRefsHook(KtDbResolveXRefsHook hook);
