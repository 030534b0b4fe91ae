// Transient drawing on the active document's views, through the flat function interface.
#pragma once

#include "PvAppBaseExport.h"

struct resbuf;

/// Text in a box of the status area (highlighted when highlight is not 0). RTNORM, or RTERROR
/// when nothing could be drawn; no view draws transient text yet, so RTERROR.
PVAPPBASE_EXPORT int ktedGrText(int box, const wchar_t *text, int highlight);
/// A line from from to to in colour (highlighted when highlight is not 0); RTNORM or RTERROR.
/// No view draws transient lines yet, so RTERROR.
PVAPPBASE_EXPORT int ktedGrDraw(const double from[3], const double to[3], int color, int highlight);
/// The vectors of a resbuf list, transformed by matrix (null: none); RTNORM or RTERROR. No view
/// draws transient vectors yet, so RTERROR.
PVAPPBASE_EXPORT int ktedGrVecs(const resbuf *vectors, const double matrix[4][4]);
