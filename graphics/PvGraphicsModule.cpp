// What the graphics module exports besides its classes.

#include "PvGraphics.h"

// Nothing registers itself when the module loads yet; the name lets a loader check that the
// module it opened is the graphics one.
extern "C" PVGRAPHICS_EXPORT const char *pvGraphicsModuleName()
{
    return "PvGraphics";
}

// The font engine of the database library makes its TrueType fonts through this export.
extern "C" PVGRAPHICS_EXPORT KtFont *CreateTrueTypeFont()
{
    return new KtTrueTypeFontFT;
}
