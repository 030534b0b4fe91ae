// The parameters that a mode-string selection hands to the selection loop and its modes.
#pragma once

#include "KtArray.h"
#include "KtDbObjectId.h"
#include "KtGePoint3d.h"
#include "KtString.h"
#include "PvAppBaseExport.h"

struct resbuf;

namespace TavoSelUtil {

/// The mark of a mode string: the key of its last option in the mode table, none (-1) when the
/// string had no option. The selection loop answers some marks without asking.
enum MarkEnum : int {
    kMarkNone = -1,
    kMarkCPolygon = 0,       ///< "CP"
    kMarkCL = 1,             ///< "CL"
    kMarkWPolygon = 2,       ///< "WP"
    kMarkOtherInput = 3,     ///< ":?"
    kMarkPrompts = 4,        ///< ":$"
    kMarkColonA = 5,         ///< ":A"
    kMarkClearPickfirst = 6, ///< ":C"
    kMarkColonD = 7,         ///< ":D"
    kMarkColonE = 8,         ///< ":E"
    kMarkKeywords = 9,       ///< ":K"
    kMarkLocked = 10,        ///< ":L"
    kMarkColonN = 11,        ///< ":N"
    kMarkPaperViewport = 12, ///< ":P"
    kMarkSingle = 13,        ///< ":S"
    kMarkColonT = 14,        ///< ":T"
    kMarkHash = 15,          ///< "#"
    kMarkPoint = 16,         ///< "."
    kMarkALL = 17,           ///< "ALL"
    kMarkAL = 18,            ///< "AL"
    kMarkAll = 19,           ///< "A"
    kMarkBox = 20,           ///< "B"
    kMarkCrossing = 21,      ///< "C"
    kMarkFence = 22,         ///< "F"
    kMarkGroup = 23,         ///< "G"
    kMarkPickfirst = 24,     ///< "I"
    kMarkLast = 25,          ///< "L"
    kMarkMultiple = 26,      ///< "M"
    kMarkPrevious = 27,      ///< "P"
    kMarkWindow = 28,        ///< "W"
    kMarkX = 29              ///< "X"
};

} // namespace TavoSelUtil

/// What a mode-string selection tells the selection loop: the mark of the mode string with its
/// global literal, the converted filter list, the given points and the point list of a polygon
/// or fence. Nothing here is owned but the point list.
class PVAPPBASE_EXPORT TavoSelectorParamsEx
{
public:
    explicit TavoSelectorParamsEx(resbuf *filterList = nullptr,
                                  TavoSelUtil::MarkEnum markKey = TavoSelUtil::kMarkNone,
                                  const double *first = nullptr, const double *second = nullptr);

    bool hasFirstPoint() const { return firstPoint != nullptr; }

    bool hasSecondPoint() const { return secondPoint != nullptr; }

    /// Back to the state of construction without filter and points.
    void reset();

    TavoSelUtil::MarkEnum mark;
    /// The global literal of the mark, for example "W"; empty without a mark.
    KtString literal;
    /// The filter in its converted form; not owned.
    resbuf *filter;
    /// Three doubles each, in the current UCS; not owned.
    const double *firstPoint;
    const double *secondPoint;
    /// The group whose members a group edit starts from; null when none.
    KtDbObjectId group;
    /// The vertices of a polygon or fence given with the mode string, in the current UCS.
    KtArray<KtGePoint3d> points;
};
