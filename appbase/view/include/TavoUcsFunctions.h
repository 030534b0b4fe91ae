// Changing the UCS of the active viewport and keeping the drawing, the viewport records and the
// views in step with it; the display system and twist of database views.
#pragma once

#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "PvAppBaseExport.h"
#include "TavoErrorStatus.h"

class ITavoViewport;
class KtDbUCSInfo;
class KtDbViewport;
class KtDbViewportTableRecord;

/// The origin and axes ucs stands for: those of its orthographic type (the absolute value;
/// turned from the working database's base UCS, or from the world with the database's base
/// origin of that type when the base does not open), else of its named UCS record, else its
/// own. The outputs are left alone without a working database or when the named record does
/// not open as a UCS record; callers set them first.
PVAPPBASE_EXPORT void getUcsFromUcsInfo(const KtDbUCSInfo &ucs, KtGePoint3d &origin,
                                        KtGeVector3d &xAxis, KtGeVector3d &yAxis);
/// Stores ucs in the record of the active graphics' active viewport and applies it
/// (ITavoViewport::changeUcs of that viewport). eNullPtr without active graphics or viewport.
PVAPPBASE_EXPORT Tavo::ErrorStatus changeUcs(const KtDbUCSInfo &ucs);
/// The UCS of the active graphics' active viewport into ucs; eNullPtr without either.
PVAPPBASE_EXPORT Tavo::ErrorStatus backupUCS(KtDbUCSInfo &ucs);
/// Turns viewport's view to look straight down ucs: the direction and twist of its record, then
/// the framing of the drawing in the view. eNullPtr without a view, the status of a failed open,
/// eNotThatKindOfClass for a record that is neither a viewport table record nor a viewport.
PVAPPBASE_EXPORT Tavo::ErrorStatus viewFollowUCS(ITavoViewport *viewport, const KtDbUCSInfo &ucs);
/// Whether the UCS of the active viewport is the world system (origin within 1e-10, world X
/// and Y axes); false without active graphics or viewport.
PVAPPBASE_EXPORT bool ucsCoincideWcs();
/// Sets the twist of record (or, for a null record, of viewport) that shows the world's Z axis,
/// or the UCS Y axis of the active viewport in a view along world Z, upright on screen. Nothing
/// without active graphics or viewport.
PVAPPBASE_EXPORT void updateViewTwistAngle(KtDbViewportTableRecord *record, KtDbViewport *viewport);
/// Moves the record's (viewport's) target to the world origin.
PVAPPBASE_EXPORT void establishViewTransform(KtDbViewportTableRecord *record);
PVAPPBASE_EXPORT void establishViewTransform(KtDbViewport *viewport);
