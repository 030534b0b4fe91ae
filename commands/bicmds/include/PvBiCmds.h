// What the built-in command module exports: its application object and the helpers that other
// code of the application may call by name once the module is loaded.
#pragma once

#include "PvBiCmdsApi.h"
#include "TavoAuditLogName.h"
#include "TavoBuildInCmdsResUtil.h"
#include "TavoOsnapAutosnap.h"

class ITavoCmdApplication;

/// The module's application object, the same on every call while the module is loaded; null
/// before its load-time initialiser ran.
PVBICMDS_API ITavoCmdApplication *GetTavoCmdApplication();
/// The same object as GetTavoCmdApplication.
PVBICMDS_API ITavoCmdApplication *GetBICApp();
