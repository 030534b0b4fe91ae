#include "KtEdTransientDraw.h"

#include "TavoRtCodes.h"

// The graphics system's transient drawables paint these once it can; until then every request
// reports that nothing was drawn, so callers do not take it for drawn.

int ktedGrText(int, const wchar_t *, int)
{
    return RTERROR;
}

int ktedGrDraw(const double *, const double *, int, int)
{
    return RTERROR;
}

int ktedGrVecs(const resbuf *, const double (*)[4])
{
    return RTERROR;
}
