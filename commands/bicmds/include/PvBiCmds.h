// What the built-in command module exports: its application object and the helpers that other
// code of the application may call by name once the module is loaded.
#pragma once

class ITavoCmdApplication;

/// The linkage of every export of the module: plain C names, visible outside the module.
#define PVBICMDS_API extern "C" __attribute__((visibility("default")))

/// The module's application object, the same on every call while the module is loaded; null
/// before its load-time initialiser ran.
PVBICMDS_API ITavoCmdApplication *GetTavoCmdApplication();
/// The same object as GetTavoCmdApplication.
PVBICMDS_API ITavoCmdApplication *GetBICApp();
