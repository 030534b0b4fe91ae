// The colour dialog of the colour library.
#pragma once

#include "PvColorExport.h"

class CpvColor;

/// Option bits of DoSelectColorDlg.
enum : int {
    kPvColorDlgNoMetaColors = 4 ///< by layer and by block are not offered
};

/// Shows the colour dialog with initial chosen, second (a further colour the dialog may offer;
/// may be empty), the layer colour that by layer stands for, options and the tab set to show.
/// True with the chosen colour in result when the user accepts; false when cancelled, for a
/// null result, and on this platform, which has no colour dialog (nothing is shown).
PVCOLOR_EXPORT bool DoSelectColorDlg(const CpvColor &initial, const CpvColor &second,
                                     const CpvColor &layer, int options, CpvColor *result,
                                     int tabs);
