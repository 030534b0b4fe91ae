// Start-up and shut-down of the font system.

#include "PvDatabaseApp.h"

void PvDatabaseApp::initFontSys() {}

void PvDatabaseApp::uninitFontSys() {}
