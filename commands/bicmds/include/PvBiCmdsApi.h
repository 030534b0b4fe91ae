// The linkage of the built-in command module's exports.
#pragma once

/// Plain C names, visible outside the module.
#define PVBICMDS_API extern "C" __attribute__((visibility("default")))
/// C++ names (overloaded functions), visible outside the module.
#define PVBICMDS_API_CXX __attribute__((visibility("default")))
