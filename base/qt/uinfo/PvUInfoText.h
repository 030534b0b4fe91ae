// Texts the library builds for the product and the configuration store.
#pragma once

#include <string>

namespace pvuinfo {

/// "MORVA Viewer", "2017", "en-US" and "Default".
extern const wchar_t kProductName[];
extern const wchar_t kVersion[];
extern const wchar_t kLanguageName[];
extern const wchar_t kProfileName[];

/// AppName in the section Product of "MORVA.ini" (working directory); "Default" when missing.
std::wstring applicationName();
/// The program's folder with its trailing "/"; "" when unknown.
std::wstring programFolder();

} // namespace pvuinfo
