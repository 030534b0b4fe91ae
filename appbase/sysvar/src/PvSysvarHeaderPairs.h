// Header-variable accessors over the database's map of DXF header names (not public).
#pragma once

#include "TavoErrorStatus.h"

struct resbuf;

/// Reads the header variable of the DXF name dxfName ("$LTSCALE") from the working database into
/// rb by rb's type; rb is left as it was without a working database, for a name the database's
/// map lacks or for a value that rb's type cannot hold.
void pvSysvarHeaderGet(const wchar_t *dxfName, resbuf *rb);
/// Stores rb into the header variable of the DXF name dxfName, without undo record or
/// notification. eNoDatabase without a working database, eKeyNotFound for a name the database's
/// map lacks, eInvalidInput for a value of the wrong kind, eNotApplicable for a variable that
/// names a table record; otherwise the store's status.
Tavo::ErrorStatus pvSysvarHeaderSet(const wchar_t *dxfName, const resbuf *rb);
