// The extended jig. For now it holds only the class-wide elevation of the running command.
#pragma once

#include "PvBiCmdsExApi.h"

#include "NumericContainers.h"

class PVBICMDSEX_API_CXX UdEdExtendedJig
{
public:
    /// The elevation fixed by the first point of the running command; empty at start, with a
    /// default real interval control.
    static RealContainer m_ElevationOfThisCommand;

    /// Empties m_ElevationOfThisCommand; the entry point of every command calls it.
    static void entryPointHandler();
};
