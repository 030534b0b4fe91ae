// Everything libPvQtBase offers: the Win32-style layer and the Qt utilities.
#pragma once

#include "PvAfxResource.h"
#include "PvKernel32.h"
#include "PvProfile.h"
#include "PvWin32Types.h"
