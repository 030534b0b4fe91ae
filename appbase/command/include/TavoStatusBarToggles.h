// The procedures behind the status-bar buttons: each toggles a drafting aid and echoes its new
// state on the command line. They run as transparent procedures of the user interaction, so a
// button works while a command waits for input.
#pragma once

#include "PvAppBaseExport.h"

/// A status-bar procedure under its name.
struct TavoStatusBarToggle
{
    const wchar_t *name;
    void (*proc)();
};

/// The 18 procedures in the order the status bar registers them.
PVAPPBASE_EXPORT const TavoStatusBarToggle *tavoStatusBarToggles(int &count);
/// Registers every procedure as a transparent procedure of the user interaction.
PVAPPBASE_EXPORT void InitStatusBarCmd();
/// Takes the registrations away again.
PVAPPBASE_EXPORT void UnInitStatusBarCmd();
