#pragma once

// Not public API: the lead-byte test of KtStringBuf's ANSI reading, replaceable so that the
// double-byte path can be exercised on a platform whose system code page is single-byte.

#include "PvDatabaseExport.h"

/// True when byte starts a two-byte character of the system code page.
using KtStringBufLeadByteTest = bool (*)(unsigned char byte);

/// Installs test (null restores the system code page's) and returns the one it replaces.
PVDATABASE_EXPORT KtStringBufLeadByteTest ktStringBufSetLeadByteTest(KtStringBufLeadByteTest test);
