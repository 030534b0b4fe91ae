// The colour dialog: this platform shows none.

#include "PvColorDialog.h"

bool DoSelectColorDlg(const CpvColor &, const CpvColor &, const CpvColor &, int, CpvColor *, int)
{
    return false;
}
