// The built-in commands' string table, read by the page-setup dialogs.
#pragma once

#include "PvProgramPaths.h"
#include "TavoResourceManager.h"

#include "CStdStr.h"

/// The text id of the built-in commands' string table, or fallback when the table or the text
/// cannot be had. The ids mean other texts in the application's own table, so whichever string
/// module the dialog runs under, that table is made current for the look-up.
inline CStdStr<wchar_t> pvBiCmdsString(unsigned int id, const wchar_t *fallback = L"")
{
    // Loaded once it can be; a failed load is tried again with the next text.
    static HINSTANCE table = nullptr;
    if (!table)
        table = loadResourceDll(L"PvBiCmdsRes.dll");
    const bool pushed = table && SetCurrentResourceModule(table);
    CStdStr<wchar_t> text;
    (void)text.LoadString(id);
    if (pushed)
        (void)RestorePreviousResource();
    if (text.IsEmpty())
        return CStdStr<wchar_t>(fallback);
    return text;
}
