// The UCS functions of the active viewport: resolving, storing and applying a UCS, and the
// view twist that keeps the world's up direction upright.
#pragma once

#include "PvAppBaseExport.h"
#include "TavoErrorStatus.h"

class KtDbUCSInfo;
class KtDbViewport;
class KtDbViewportTableRecord;

/// Stores info in the active viewport's record and applies it; eNullPtr without active graphics
/// or viewport.
PVAPPBASE_EXPORT Tavo::ErrorStatus changeUcs(const KtDbUCSInfo &info);
/// Whether the active viewport's UCS is the world system; false without active graphics or
/// viewport.
PVAPPBASE_EXPORT bool ucsCoincideWcs();
/// Sets the twist of record when it is given, else of viewport, that keeps the world Z axis (or
/// the UCS Y axis in a plan view) upright; nothing without active graphics or viewport.
PVAPPBASE_EXPORT void updateViewTwistAngle(KtDbViewportTableRecord *record, KtDbViewport *viewport);
