/*
 * Turns lineweight table indices into row texts and row numbers into sample pictures, so that
 * lists built from the same lead rows agree row by row.
 */
#include "PvCcLineWeightRows.h"

#include "PvCcSamplePix.h"
#include "PvLayerUtility.h"

namespace {

// The standard widths are the first 24 entries of the lineweight index table.
constexpr int kStandardWidthCount = 24;

} // namespace

namespace PvCc {

// The settings dialog counts on exactly three rows here when it maps its list rows to combo box
// items.
QStringList lineWeightLeadRows()
{
    return {QStringLiteral("By Layer"), QStringLiteral("By Block"), QStringLiteral("Default")};
}

QStringList lineWeightRowTexts(const QStringList &leadRows, bool inches)
{
    QStringList texts = leadRows;
    for (int index = 0; index < kStandardWidthCount; ++index)
        texts << lineWeightWidthText(lineWeightByIndex(char(index)), inches);
    return texts;
}

double lineWeightIconPenWidth(int row)
{
    if (row <= 10)
        return 1.0;
    if (row <= 13)
        return 2.0;
    // Row 14 gets 3.5, and row 26, the last one in the settings dialog, gets 15.5, just under the
    // 16-pixel height of the sample.
    return (row - 11) + 0.5;
}

QList<QPixmap> lineWeightRowIcons(int rowCount)
{
    QList<QPixmap> icons;
    for (int row = 0; row < rowCount; ++row)
        icons << drawLineWeight(lineWeightIconPenWidth(row));
    return icons;
}

} // namespace PvCc
