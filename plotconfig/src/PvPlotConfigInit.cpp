/*
 * Answers the library's version as a string literal; callers must not free it.
 */
#include "PvPlotConfigVersion.h"

const char *pvPlotConfigVersion()
{
    return "1.0";
}
