// Keeping a line that is drawn straight onto the screen within the range of device coordinates.
#pragma once

#include "KtGePoint3d.h"
#include "PvGraphicsExport.h"

/// Moves each end of the segment (start, end) that lies more than a million pixels (pixel:
/// world units per pixel, positive) from its anchor to exactly a million pixels from it, in the
/// same direction. The anchor is the foot of hint on the line when it lies on the segment, else
/// the end nearer to hint. Nothing moves for a size that is not positive.
PVGRAPHICS_EXPORT void adjustLinePt(KtGePoint3d &start, KtGePoint3d &end, KtGePoint3d hint,
                                    double pixel);
