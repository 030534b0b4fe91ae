// Common services of the built-in command host: the application data folders and the command
// services that have nothing to do on this platform.
#pragma once

#include "PvAppBaseExport.h"

#include "OrelString.h"

class ITavoBuildInCommandContext;

/// The roamable root folder of the host application services; empty without a host or folder.
PVAPPBASE_EXPORT OrelString getAppDataPath();
/// getAppDataPath without its trailing separators, then "\Plotters\"; empty when it is empty.
PVAPPBASE_EXPORT OrelString getPlottersPath();
/// getAppDataPath without its trailing separators, then "\Printstyle\"; empty when it is empty.
PVAPPBASE_EXPORT OrelString getPrintstylePath();
/// No effect.
PVAPPBASE_EXPORT void saveCommandNameStates(ITavoBuildInCommandContext *context);
/// 0: nothing is read, buffer is left alone.
PVAPPBASE_EXPORT int readLineFromZFile(ITavoBuildInCommandContext *context, wchar_t *buffer,
                                       int length, void *file);
/// 0: nothing is closed.
PVAPPBASE_EXPORT int closeZFile(ITavoBuildInCommandContext *context, void *file);
