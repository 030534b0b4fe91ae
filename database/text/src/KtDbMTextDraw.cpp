// Multiline text: layout and drawing.

#include "KtDbMTextImp.h"

void KtDbMTextImp::drawMText(KtGiWorldDraw *, bool) const
{
    // The text is not laid out yet: no fragments are made, and the stored layout results (as
    // read from the file or set by the last layout) stay.
}
