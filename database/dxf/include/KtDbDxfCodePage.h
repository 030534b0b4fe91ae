#pragma once

// What the DXF reader and writer share: the drawing code pages a file names in "$DWGCODEPAGE",
// the caret escaping of 8-bit group values, the "\U+" and "\M+" escapes, the double-byte tests,
// the version predicates and strings of the writer and the two layout block shortcuts.

#include "KtDbDwgVersion.h"
#include "PvCodePage.h"
#include "PvDatabaseExport.h"

class KtDbDatabase;
class KtDbObjectId;
class KtString;
class PvStringA;

/// One row of the drawing code-page table: the name a DXF file carries and the Windows number
/// (0 where the code page has none).
struct KtDbDxfCodePageDesc
{
    const wchar_t *name;
    unsigned short winCodePage;
};

/// The table, indexed by code_page_id (CPID_COUNT rows). Two names keep trailing blanks:
/// "johab_m " and "dos866  ".
extern PVDATABASE_EXPORT const KtDbDxfCodePageDesc g_codepage_dsc[CPID_COUNT];

/// The table name of id; null for an id outside the table.
PVDATABASE_EXPORT const wchar_t *codePageNameFromId(code_page_id id);
/// False for an id outside the table (out untouched); else the Windows number (maybe 0).
PVDATABASE_EXPORT bool winCodePageFromId(code_page_id id, unsigned short &out);
/// Whether the platform accepts the id's Windows number; remembers the last id asked.
PVDATABASE_EXPORT bool isValidWinCodePage(code_page_id id);
/// The highest id whose name starts with name, case ignored (so an empty name finds UTF8);
/// false, out untouched, when none does.
PVDATABASE_EXPORT bool getCodePageIdFromName(code_page_id *out, const wchar_t *name);
/// Escapes control bytes 1-31 as "^" and value + 64 and "^" as "^ ", never inside a double-byte
/// character of cp. True, out untouched, when nothing needed escaping; else out gets the copy.
PVDATABASE_EXPORT bool switchDxfStrFromCodePage(const PvStringA &in, code_page_id cp,
                                                PvStringA &out);
/// The "$DWGCODEPAGE" name a file of version must carry for id (double-byte ids by their old
/// short names, code pages new since R14 by a Latin-1 name in R12 and early R13 files).
PVDATABASE_EXPORT void getDxfCodePgNameFromId(KtString *out, code_page_id id,
                                              KtDb::KtDbDwgVersion version);
/// True for the code pages that came after R14: ids 33 to 37, 43 and 44.
PVDATABASE_EXPORT bool IsNewR14Codepage(code_page_id id);
/// "AC1009", "AC1015" … "AC1027" for the versions a DXF file is written in; else
/// "Unknown Version!".
PVDATABASE_EXPORT const char *getDwgVerString(KtDb::KtDbDwgVersion version);

PVDATABASE_EXPORT bool isDHL1014OrOlder(KtDb::KtDbDwgVersion version);
PVDATABASE_EXPORT bool isDHL1012OrOlder(KtDb::KtDbDwgVersion version,
                                        KtDb::MaintenanceReleaseVersion release);
PVDATABASE_EXPORT bool isDHL1012OrNewer(KtDb::KtDbDwgVersion version,
                                        KtDb::MaintenanceReleaseVersion release);
/// True for versions after 2000 (above 23).
PVDATABASE_EXPORT bool isDHL1015OrNewer(KtDb::KtDbDwgVersion version);

/// Reads "\U+XXXX" at text into out; false, out untouched, for any other shape.
PVDATABASE_EXPORT bool getCIF(const char *text, wchar_t *out);
/// Reads "\M+nXXXX" (n from 0 to 5) at text; out gets the double-byte code XXXX as it stands.
PVDATABASE_EXPORT bool getMIF(const wchar_t *text, wchar_t *out);
/// The decimal digit at p, 0 for any other character.
PVDATABASE_EXPORT int toInt(const wchar_t *p);
/// Leaves the text alone and answers false.
PVDATABASE_EXPORT bool convertFromMIFCIF(wchar_t *text);
/// 3: high byte lead and low byte trail; 2: only the high byte a lead byte; 1: high byte 0 and
/// low byte a lead byte; 0 otherwise. Lead and trail tests of the process's multibyte code page.
PVDATABASE_EXPORT int check2bCode(unsigned short code);
/// Every line feed of the NUL-terminated text becomes a carriage return; null does nothing.
PVDATABASE_EXPORT void changeEnterChar(char *text);

/// The "*Model_Space" record of the database's block table; null id when the table won't open.
PVDATABASE_EXPORT KtDbObjectId blockModelSpaceId(KtDbDatabase *db);
/// The "*Paper_Space" record of the database's block table; null id when the table won't open.
PVDATABASE_EXPORT KtDbObjectId blockPaperSpaceId(KtDbDatabase *db);
