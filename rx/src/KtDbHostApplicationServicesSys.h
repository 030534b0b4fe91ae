// Not public: what the host services' defaults ask of the platform.
#pragma once

/// Writes the full path of the running program into buffer (size characters, terminated);
/// false, with buffer untouched, when the path cannot be read or does not fit.
bool pvRxProgramPath_sys(wchar_t *buffer, int size);
