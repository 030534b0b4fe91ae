// The application's stack of help contexts, pushed while a command with help runs.
#pragma once

#include "PvAppBaseExport.h"

/// Pushes a help context (file, topic, number; null texts allowed).
PVAPPBASE_EXPORT void PushHelpContext(const wchar_t *helpFile, const wchar_t *helpTopic,
                                      int helpNumber);
/// Pops the newest help context; nothing when none is pushed.
PVAPPBASE_EXPORT void PopHelpContext();
/// The number of help contexts pushed.
PVAPPBASE_EXPORT int tavoHelpContextDepth();
/// The topic of the newest help context; null when none is pushed.
PVAPPBASE_EXPORT const wchar_t *tavoHelpContextTopic();
