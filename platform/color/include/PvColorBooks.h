// The colour-book lookup that the database loads by name.
#pragma once

#include "KtCmColor.h"
#include "PvColorExport.h"

/// Sets colour to the colour named colorName in the colour book bookName and answers true; no
/// colour books come with the library, so every name is not found: false, colour and *flag (may
/// be null) unchanged.
extern "C" PVCOLOR_EXPORT bool GetColorFromColorBookName(const wchar_t *bookName,
                                                         const wchar_t *colorName,
                                                         KtCmColor &colour, bool *flag);
