#pragma once

// Not public: the dimension utilities shared by the drawing header, the dimension styles,
// dimensions, leaders and the recomputors.

#include "KtDbObjectId.h"
#include "KtString.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

class KtDbDatabase;

/// Conversions between the obsolete combined variables and their replacements, and the
/// arrowhead blocks by name.
class PVDATABASE_EXPORT KtDmUtil
{
public:
    /// DIMFIT from DIMATFIT and DIMTMOVE; 3 when either is out of range.
    static int dimfit(int atfit, int tmove);
    /// DIMUNIT from DIMLUNIT and DIMFRAC; 2 when either is out of range.
    static int dimunit(int lunit, int frac);
    /// DIMATFIT and DIMTMOVE of a DIMFIT.
    static int dimatfit(int fit);
    static int dimtmove(int fit);
    /// DIMLUNIT and DIMFRAC of a DIMUNIT.
    static int dimlunit(int unit);
    static int dimfrac(int unit);

    /// Whether name is a built-in arrowhead, with or without its "_", in any case; "" and "."
    /// (the default arrowhead) count, null does not.
    static bool isBuiltInArrow(const wchar_t *name);
    /// Whether the arrowhead has no length along the dimension line ("None", "Oblique",
    /// "ArchTick", "DotSmall", "Integral", "Small", with or without "_", case as written);
    /// only the part after the last "$" of an external reference's block name counts.
    static bool isZeroLengthArrow(const wchar_t *name);

    /// The language-independent name of an arrowhead given by its block name or its display
    /// name (both compared with case): "Closed" for "_Closed"; "" for null and for any other
    /// name. The text belongs to the arrowhead tables and lives as long as the library.
    static const wchar_t *globalArrowName(const wchar_t *name);
    /// The display name of an arrowhead given by its block name or its display name; "" as
    /// above. The text belongs to the arrowhead tables.
    static const wchar_t *arrowName(const wchar_t *name);
    /// The display name of a built-in arrowhead block; empty for null, for a block that cannot
    /// be opened and for any other block.
    static KtString arrowName(KtDbObjectId blockId);
    /// The name of an arrowhead block as the block table holds it; empty when it does not open
    /// or is no block.
    static KtString arrowBlockName(KtDbObjectId blockId);
    /// The block's name, without the leading "_" of a built-in arrowhead; empty when it cannot
    /// be opened.
    static KtString globalArrowName(KtDbObjectId blockId);
    /// The block of an arrowhead name as the block table holds it, under the name itself or,
    /// failing that, under "_" and the name; an erased block does not count (eWasErased) and
    /// nothing is made. "" and "." give null and eOk (the default arrowhead has no block). The
    /// working database stands in for a null db (eNoDatabase without one); eInvalidInput for a
    /// null name; otherwise the block table's open status or the last lookup's, with a null id.
    static Tavo::ErrorStatus findArrowId(const wchar_t *name, KtDbObjectId &id, KtDbDatabase *db);
    /// The block of an arrowhead name, as findArrowId finds it; a missing built-in arrowhead
    /// gets its block built (the creator's status answers), an erased block is unerased (the
    /// unerase's status). The lookup's status otherwise, with a null id for a missing block.
    static Tavo::ErrorStatus getArrowId(const wchar_t *name, KtDbObjectId &id, KtDbDatabase *db);
    /// The built-in arrowhead name (with its "_") that name stands for, or null; "" and "."
    /// give null.
    static const wchar_t *builtInArrowName(const wchar_t *name);
};
