// The small sample pictures that stand beside colours, lineweights and linetypes in lists.
#pragma once

#include "PvCustomControlExport.h"

#include <QColor>
#include <QPixmap>

/// A 14 × 14 swatch: a black-outlined square at (2, 2) filled with the colour, transparent around.
PVCUSTOMCONTROL_EXPORT QPixmap creatColorPix(const QColor &color);
/// A 48 × 16 sample of a solid black line of the given pen width.
PVCUSTOMCONTROL_EXPORT QPixmap drawLineWeight(double width);
/// A 48 × 16 sample of a black line of width 1 in the given pen style.
PVCUSTOMCONTROL_EXPORT QPixmap drawLineType(Qt::PenStyle style);
