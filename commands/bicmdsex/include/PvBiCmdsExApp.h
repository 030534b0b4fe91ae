// What the extended command module tells the command store about its two commands.
#pragma once

#include "PvBiCmdsExApi.h"

/// A command's information record: the four texts its factory reports, in this order.
struct PvBiCmdsExCmdInfo
{
    const wchar_t *moduleName;
    const wchar_t *globalName;
    const wchar_t *localName;
    const wchar_t *description;
};

/// AREA's record: "PvBiCmdsEx.dll", "AREA", "AREA", "Internal Command AREA".
PVBICMDSEX_API const PvBiCmdsExCmdInfo g_areaCmdInfo;
/// LIST's record: "PvBiCmdsEx.dll", "LIST", "LIST", "Internal Command LIST".
PVBICMDSEX_API const PvBiCmdsExCmdInfo g_listCmdInfo;
