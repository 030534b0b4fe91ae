// The application settings that the graphics glue hands to the module.

#include "TavoViewport.h"

namespace {

// Black model space and white layouts, as a new drawing shows them.
unsigned int s_glueModelBackground = 0x000000u;
unsigned int s_gluePaperBackground = 0xFFFFFFu;

} // namespace

unsigned int getBKGColor(bool modelSpace)
{
    return modelSpace ? s_glueModelBackground : s_gluePaperBackground;
}

void setBKGColor(bool modelSpace, unsigned int color)
{
    (modelSpace ? s_glueModelBackground : s_gluePaperBackground) = color & 0xFFFFFFu;
}
