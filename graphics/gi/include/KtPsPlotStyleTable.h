// The plot style table a view's drawing context plots with, and the data of one plot style.
#pragma once

#include "KtPsTypes.h"

#include <cstdint>

/// The settings of one plot style as the trait records read them. The defaults ask for the
/// object's own colour, lineweight, linetype and styles.
struct KtPsPlotStyleData
{
    /// 0xC2FFFFFF: use the object's colour.
    std::uint32_t color = 0xC2FFFFFFu;
    /// Bit 1: grayscale.
    std::uint32_t flags = 0;
    int screening = 100;
    std::int16_t reserved1 = -1;
    std::int16_t reserved2 = -1;
    int lineType = KtPs::kUseObjectLinetype;
    int fillStyle = KtPs::kFsUseObject;
    int endStyle = KtPs::kEndStyleUseObject;
    int joinStyle = KtPs::kJoinStyleUseObject;
    std::int64_t reserved3 = 0;
    /// 0: the object's lineweight; n > 0: entry n - 1 of the table's lineweights.
    double lineWeightIndex = -1.0;
};

/// A plot style table: its styles by 0-based colour index or by name, and its lineweights in
/// millimetres. The context holds its own clone of the table it is given.
class KtPsPlotStyleTable
{
public:
    virtual ~KtPsPlotStyleTable() = default;

    /// A copy owned by the caller.
    virtual KtPsPlotStyleTable *clone() const = 0;
    /// Fills data from the style of the 0-based colour index; false, data unchanged, without one.
    virtual bool plotStyle(int index, KtPsPlotStyleData &data) const = 0;
    /// Fills data from the style of that name; false, data unchanged, without one.
    virtual bool plotStyle(const wchar_t *name, KtPsPlotStyleData &data) const = 0;
    /// The number of lineweights of the table.
    virtual int lineWeightCount() const = 0;
    /// The lineweight of the 0-based index in millimetres; 0 for an index out of range.
    virtual double lineWeight(int index) const = 0;
};
