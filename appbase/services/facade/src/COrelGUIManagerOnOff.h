// The on/off questions of the GUI manager over given managers (exported for the tests).
#pragma once

#include "PvAppBaseExport.h"

class IOrelIOManager;
class IOrelSysvarManager;
class OrelString;

/// setOnOff of the GUI manager, asking through io and setting through sysvars.
PVAPPBASE_EXPORT int orelAskOnOff(IOrelSysvarManager &sysvars, IOrelIOManager &io,
                                  const OrelString &name);
/// The bit-mask setOnOff of the GUI manager over the same managers.
PVAPPBASE_EXPORT int orelAskOnOffBits(IOrelSysvarManager &sysvars, IOrelIOManager &io,
                                      const OrelString &name, const OrelString &displayName,
                                      int mask);
