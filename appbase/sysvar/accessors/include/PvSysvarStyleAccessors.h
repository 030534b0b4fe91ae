// Accessors of the current colour, linetype, layer, lineweight, styles and plot styles of new objects.
#pragma once

#include "PvAppBaseExport.h"

#include <cstddef>

class KtDbObjectId;
struct PvSysvarLink;

// Every accessor here follows the row convention: a text getter fills the zero-filled buffer of
// 2049 wide characters that value points at, a text setter takes the text value points at, a
// 16-bit accessor takes or fills a short. All answer false, changing nothing, without a working
// database, for a null value and where each says so; none prints.

/// Copies the name of the symbol-table record id into name, a buffer of size wide characters,
/// terminator included. False, copying nothing, when id does not open as a symbol-table record,
/// the record has no name, or the name does not fit. The record is closed again.
PVAPPBASE_EXPORT bool ktGetSymbolTableRecordName(const KtDbObjectId &id, wchar_t *name,
                                                 std::size_t size);

/// "BYLAYER" for colour index 256, "BYBLOCK" for 0, "RGB:r,g,b" for a true colour, else the
/// colour index as a number.
PVAPPBASE_EXPORT bool ktGetCECOLOR(short type, const PvSysvarLink *row, void *value);
/// Takes "rgb:r,g,b" or "RGB:r,g,b" with each part 0 to 255, a colour name of either list (red
/// to white, BYBLOCK, BYLAYER; case ignored), or a colour index 0 to 256 with nothing after it.
/// False for anything else, parts out of range included, or when the database refuses it.
PVAPPBASE_EXPORT bool ktSetCECOLOR(short type, const PvSysvarLink *row, void *value);
/// The name of the current linetype; the reserved ones in the global spelling ("BYLAYER") when
/// g_bXlate is set and the local one ("ByLayer") when clear. An empty text, still true, when the
/// linetype does not open.
PVAPPBASE_EXPORT bool ktGetCELTYPE(short type, const PvSysvarLink *row, void *value);
/// Makes the linetype of that name current. False when the linetype table does not open, has no
/// live record of the name, or the database refuses the id.
PVAPPBASE_EXPORT bool ktSetCELTYPE(short type, const PvSysvarLink *row, void *value);
/// The current lineweight, in hundredths of a millimetre or a negative code.
PVAPPBASE_EXPORT bool ktGetCELWEIGHT(short type, const PvSysvarLink *row, void *value);
/// True when the database takes the lineweight; false for a value that is neither a standard
/// lineweight nor ByLayer (-1), ByBlock (-2) or the default (-3).
PVAPPBASE_EXPORT bool ktSetCELWEIGHT(short type, const PvSysvarLink *row, void *value);
/// The name of the current layer; false when it does not open.
PVAPPBASE_EXPORT bool ktGetCLAYER(short type, const PvSysvarLink *row, void *value);
/// Makes the layer of that name current through the drawing header (undo and notifications
/// included). False without the header, when the layer table does not open, has no such layer or
/// the header refuses it (a locked document).
PVAPPBASE_EXPORT bool ktSetCLAYER(short type, const PvSysvarLink *row, void *value);
/// The name of the current multileader style; false when the style does not open as a
/// multileader style (a loaded drawing keeps its styles as plain records) or has no name.
PVAPPBASE_EXPORT bool ktGetCMLEADERSTYLE(short type, const PvSysvarLink *row, void *value);
/// Makes the multileader style of that name current through the drawing header. False when the
/// database has no multileader-style dictionary, it does not open, has no entry of the name, or
/// the header refuses the id.
PVAPPBASE_EXPORT bool ktSetCMLEADERSTYLE(short type, const PvSysvarLink *row, void *value);
/// The name of the current multiline style; false when it does not open.
PVAPPBASE_EXPORT bool ktGetCMLSTYLE(short type, const PvSysvarLink *row, void *value);
/// Makes the multiline style of that name current. False when the multiline-style dictionary
/// does not open, has no entry of the name, or the database refuses the id.
PVAPPBASE_EXPORT bool ktSetCMLSTYLE(short type, const PvSysvarLink *row, void *value);
/// "BYCOLOR" in colour-dependent plot-style mode; otherwise "ByBlock", "ByLayer", or the name
/// under which the plot-style-name dictionary holds the current plot style (its default entry
/// for the dictionary default). False when that dictionary or style does not open or has no
/// such name.
PVAPPBASE_EXPORT bool ktGetCPLOTSTYLE(short type, const PvSysvarLink *row, void *value);
/// The current plot style is not set by name: always false.
PVAPPBASE_EXPORT bool ktSetCPLOTSTYLE(short type, const PvSysvarLink *row, void *value);
/// The name of the current table style; false as for CMLEADERSTYLE.
PVAPPBASE_EXPORT bool ktGetCTABLESTYLE(short type, const PvSysvarLink *row, void *value);
/// Makes the table style of that name current; false as for CMLEADERSTYLE.
PVAPPBASE_EXPORT bool ktSetCTABLESTYLE(short type, const PvSysvarLink *row, void *value);
/// The default plot style of new layers (g_seDEFLPLSTYLE), or "BYCOLOR" in colour-dependent
/// plot-style mode. False with an empty text without a working database.
PVAPPBASE_EXPORT bool ktGetDEFLPLSTYLE(short type, const PvSysvarLink *row, void *value);
/// Stores the name in g_seDEFLPLSTYLE. False in colour-dependent mode, when the plot-style-name
/// dictionary does not open or has no entry of the name, or when the name is longer than the
/// store holds (23 characters).
PVAPPBASE_EXPORT bool ktSetDEFLPLSTYLE(short type, const PvSysvarLink *row, void *value);
/// The default plot style of new objects (g_seDEFPLSTYLE); as for DEFLPLSTYLE.
PVAPPBASE_EXPORT bool ktGetDEFPLSTYLE(short type, const PvSysvarLink *row, void *value);
/// Stores the name in g_seDEFPLSTYLE; as for DEFLPLSTYLE, with a store of 20 characters.
PVAPPBASE_EXPORT bool ktSetDEFPLSTYLE(short type, const PvSysvarLink *row, void *value);
/// The default lineweight of the application variables; false when the host has none.
PVAPPBASE_EXPORT bool ktGetLWDEFAULT(short type, const PvSysvarLink *row, void *value);
/// Takes only the standard lineweights 0, 5, 9, ... 200, 211 (no negative code) and false for
/// any other value or without application variables. A new value is stored without undo and
/// the active graphics, when there is one, is marked for a redraw.
PVAPPBASE_EXPORT bool ktSetLWDEFAULT(short type, const PvSysvarLink *row, void *value);
