// The rows of the lineweight lists: their texts and their sample pictures by row number. The
// lineweight dialogs and the lineweight combo box list the same rows from these.
#pragma once

#include <QList>
#include <QPixmap>
#include <QStringList>

namespace PvCc {

/// "By Layer", "By Block" and "Default": the rows in front of the widths in the settings dialog
/// and the lineweight combo box.
QStringList lineWeightLeadRows();

/// leadRows followed by the texts of the 24 standard widths, in millimetres or inches.
QStringList lineWeightRowTexts(const QStringList &leadRows, bool inches);

/// The pen width of a row's sample. It goes by the row number, not by the width the row holds,
/// so the same width has a thicker sample in a list with more rows in front.
double lineWeightIconPenWidth(int row);

/// The samples of rows 0 to rowCount - 1.
QList<QPixmap> lineWeightRowIcons(int rowCount);

} // namespace PvCc
