#pragma once

// Enumeration of the installed font faces as Win32-style face records, over fontconfig.

#include "PvDatabaseExport.h"
#include "PvKernel32.h"

#include <cstdint>
#include <string>

/// A face record: the logical font, then the full, style and script names (32-bit wide
/// characters, zero-terminated).
struct tagENUMLOGFONTEXW
{
    tagLOGFONTW elfLogFont;
    WCHAR elfFullName[64];
    WCHAR elfStyle[32];
    WCHAR elfScript[32];
};

/// Font-type bit of an outline (TrueType or OpenType) face.
constexpr unsigned kPvTrueTypeFontType = 0x4;

/// Called once per face: the record, the font type bits, the face's file and the caller's
/// value; a zero result stops the enumeration.
using PvFontEnumProc = int (*)(const tagENUMLOGFONTEXW *face, unsigned fontType,
                               const wchar_t *file, LPARAM param);

/// Enumerates the installed faces whose face name equals the query's (ignoring case), or every
/// face for an empty face name. A face's name is its family as older systems know it (the last
/// of its family names), so the condensed and light members of a typographic family are faces
/// of their own. Weight, italic and pitch come from the face; the character set is the
/// query's. Returns the last value of proc, 0 when nothing was enumerated.
PVDATABASE_EXPORT int pvEnumFontFaces(const tagLOGFONTW &query, PvFontEnumProc proc, LPARAM param);

/// The file of an installed outline face whose file name, without its folder, is fileName's
/// (ignoring case; a name without an extension is a ".ttf" file's), or empty. Where several
/// folders hold it, the first path in order.
PVDATABASE_EXPORT std::wstring pvFindInstalledFontFile(const std::wstring &fileName);

/// The file of an installed outline face that stands in for the face name, bold and italic as
/// fontconfig chooses it, or empty. Only a face of the name itself or of an alias fontconfig
/// binds to it (as Liberation Sans to Arial) is answered: a name fontconfig does not know
/// yields no file rather than its default face.
PVDATABASE_EXPORT std::wstring pvFindSubstituteFontFile(const std::wstring &face, bool bold,
                                                        bool italic);

/// The file of an installed outline face that holds the character, or empty when none does: a
/// face answered before when one of them holds it, else the one fontconfig ranks first among
/// those that do.
PVDATABASE_EXPORT std::wstring pvFindFontFileForCharacter(wchar_t ch);
