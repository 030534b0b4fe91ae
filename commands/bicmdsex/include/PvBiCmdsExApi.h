// The linkage of the extended command module's exports.
#pragma once

/// Plain C names, visible outside the module.
#define PVBICMDSEX_API extern "C" __attribute__((visibility("default")))
/// C++ names (the framework's classes and overloaded functions), visible outside the module.
#define PVBICMDSEX_API_CXX __attribute__((visibility("default")))
