#pragma once

// Not public: the dimension utilities the dimension styles use. The dimension core owns the
// full set; this holds only what the styles call.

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

    /// The display name of a built-in arrowhead block; empty for null, for a block that cannot
    /// be opened and for any other block.
    static KtString arrowName(KtDbObjectId blockId);
    /// The block's name, without the leading "_" of a built-in arrowhead; empty when it cannot
    /// be opened.
    static KtString globalArrowName(KtDbObjectId blockId);
    /// The block of an arrowhead name as the block table holds it, under the name itself or,
    /// failing that, under "_" and the name; an erased block does not count and nothing is
    /// made. "" and "." give null and eOk (the default arrowhead has no block). The working
    /// database stands in for a null db (eNoDatabase without one); eInvalidInput for a null
    /// name; otherwise the block table's open status or the last lookup's, with a null id.
    static Tavo::ErrorStatus findArrowId(const wchar_t *name, KtDbObjectId &id, KtDbDatabase *db);
    /// The block of an arrowhead name: "" and "." give null; a built-in arrowhead gets its
    /// block created when missing; an erased block is unerased. The working database stands in
    /// for a null db (eNoDatabase without one); eInvalidInput for a null name.
    static Tavo::ErrorStatus getArrowId(const wchar_t *name, KtDbObjectId &id, KtDbDatabase *db);
    /// The built-in arrowhead name (with its "_") that name stands for, or null.
    static const wchar_t *builtInArrowName(const wchar_t *name);
};
