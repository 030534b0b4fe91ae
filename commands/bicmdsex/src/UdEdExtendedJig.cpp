// The extended jig's class-wide elevation of the running command.
#include "UdEdExtendedJig.h"

RealContainer UdEdExtendedJig::m_ElevationOfThisCommand;

void UdEdExtendedJig::entryPointHandler()
{
    m_ElevationOfThisCommand.empty();
}
