// Everything libPvUInfo offers: product, language, paths, the configuration store and its own
// copy of the Win32-style layer.
#pragma once

#include "PvKernel32.h"
#include "PvProfile.h"
#include "PvProgramPaths.h"
#include "PvSettingsPath.h"
#include "PvWin32Types.h"
#include "TavoVariant.h"

#include "CRegKey.h"
#include "MorvaConfig.h"
#include "MorvaLanguage.h"
#include "MorvaProduct.h"
