// Export macro of the Win32-style layer.
//
// The layer's one source is compiled into both libPvQtBase and libPvUInfo, and each exports it,
// so the macro cannot come from either library's generated export header. The layer keeps no
// state, so whichever copy the loader binds a caller to behaves the same.
#pragma once

#if defined(__GNUC__)
#define PVWIN32_EXPORT __attribute__((visibility("default")))
#else
#define PVWIN32_EXPORT
#endif
