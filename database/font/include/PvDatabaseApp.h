#pragma once

// Start-up and shut-down steps of the database library.

#include "PvDatabaseExport.h"

class PVDATABASE_EXPORT PvDatabaseApp
{
public:
    /// Registers the TrueType engine as "TT_FONT_ENGINE", initialises the font table and
    /// registers the font services as "KtDbFontService".
    static void initFontSys();
    /// Removes the font services, then the engine; the font table is uninitialised.
    static void uninitFontSys();
};
