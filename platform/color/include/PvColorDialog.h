// The colour dialog of the colour library.
#pragma once

#include "PvColorExport.h"

class CpvColor;

/// Option bits of DoSelectColorDlg.
enum : int {
    kPvColorDlgNoMetaColors = 4 ///< by layer and by block are not offered
};

/// Shows the modal colour dialog with initial chosen, second (a further colour the dialog may
/// offer; may be empty, not shown here), the layer colour that by layer stands for, options and
/// the tab set to show (bit 1 the index colours, bit 2 the true colours; none: the index
/// colours). True with the chosen colour in result when the user accepts; false, result
/// unchanged, when cancelled, for a null result, and in a process without a widget
/// application (nothing is shown).
PVCOLOR_EXPORT bool DoSelectColorDlg(const CpvColor &initial, const CpvColor &second,
                                     const CpvColor &layer, int options, CpvColor *result,
                                     int tabs);
