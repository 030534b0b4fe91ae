// Where the database library finds the modules it loads by name.
#pragma once

#include <string>

/// The module file moduleName ("X.dll") beside the database library, as the module layer names
/// it ("<folder>/X.dll" for "<folder>/libX.so"), checked to be a regular file; empty when it is
/// not there or the name holds a folder. No other folder is searched.
std::wstring pvDbModuleBesideLibrary(const wchar_t *moduleName);
