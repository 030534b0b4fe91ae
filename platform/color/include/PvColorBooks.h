// The colour books: the lookups that the database and the colour request load by name.
#pragma once

#include "KtCmColor.h"
#include "PvColorExport.h"

/// Whether a colour book named bookName is known (case ignored). No colour books come with the
/// library: they are read from a text file by PvLoadColorBooks. False for a null name.
extern "C" PVCOLOR_EXPORT bool IsColorBookNameInBookList(const wchar_t *bookName);

/// Whether the colour book bookName holds a colour named colorName (case ignored).
extern "C" PVCOLOR_EXPORT bool IsColorNameInColorBook(const wchar_t *bookName,
                                                      const wchar_t *colorName);

/// Sets colour to the colour named colorName in the colour book bookName (its RGB value and the
/// two names as they stand in the book) and answers true; false, with colour and *flag (may be
/// null) unchanged, when there is no such colour. *flag is not written.
extern "C" PVCOLOR_EXPORT bool GetColorFromColorBookName(const wchar_t *bookName,
                                                         const wchar_t *colorName,
                                                         KtCmColor &colour, bool *flag);

/// Replaces the colour books by those of the UTF-8 text file at path: one colour a line, as
/// book name, a tab, colour name, a tab and "red,green,blue" (0 to 255 each); empty lines and
/// lines starting with '#' are skipped, a malformed line too. A null path only empties the
/// books. The number of colours read, or -1 (no books left) when the file cannot be read.
extern "C" PVCOLOR_EXPORT int PvLoadColorBooks(const wchar_t *path);
