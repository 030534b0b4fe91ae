// Zoom previous, typed zoom scales, the framing of a view for a preview and the off-screen
// device of a drawing.
#pragma once

#include "KtGePoint2d.h"
#include "PvAppBaseExport.h"

#include <functional>

class KtDbDatabase;
class KtDbExtents;
class KtGsDevice;
class KtGsView;
class ITavoGsView;
class TavoAcquireInput;

/// Saves the present parameters of view (null: the active graphics' active view) in its list
/// of saved views and records them in the current document's undo stream as a record 0x8011 of
/// the view number and the parameters. Nothing without a view; only the saving without an undo
/// controller or filer.
PVAPPBASE_EXPORT void SaveCurrentViewportParamForPrevious(KtGsView *view);
/// The GS view behind an application's view interface; null for null.
PVAPPBASE_EXPORT KtGsView *tavoKtGsViewOf(const ITavoGsView *view);

/// Goes back to the newest saved parameters of the command context's active view: records
/// them as a record 0x8012, applies them and has the graphics redraw (regenerate when the new
/// framing leaves what the view last regenerated). False, nothing recorded, without a view or a
/// saved record.
PVAPPBASE_EXPORT bool doZoomPrevious();

/// Asks input for a zoom scale: a number, optionally followed by "X" (relative to the present
/// view, mode 1) or "XP" (relative to paper space, mode 2; "X_P" alike); a plain number gives
/// mode 0. With useTypedText the text typed last is read first. Answers the input's result code
/// (5100 with value set for a value, 5000 empty, -5002 cancelled, a keyword index when keywords
/// are allowed, -5005 for text that reads as no scale) and asks again, with a message, for
/// values the input's flags refuse. A suffix it does not know leaves mode as it came. -1 for a
/// null input.
PVAPPBASE_EXPORT int acquireScaleTimes(TavoAcquireInput *input, bool useTypedText, short &mode,
                                       double &value);
/// acquireScaleTimes with each refusal's message handed to show in place of the input's
/// badInput (which shows it and prompts again).
PVAPPBASE_EXPORT int acquireScaleTimes(TavoAcquireInput *input, bool useTypedText, short &mode,
                                       double &value,
                                       const std::function<void(const wchar_t *)> &show);

/// The display-coordinate centre, height and width of extents (its two corners, each axis
/// ordered) seen in view. False, outputs untouched, for a view of another kind or a box that
/// does not carry into display coordinates.
PVAPPBASE_EXPORT bool tavoCalcZoomFactorsByExtents(const KtDbExtents &extents, KtGsView *view,
                                                   KtGePoint2d &centre, double &height,
                                                   double &width);

/// Frames view from straight above on extents, with a margin of three pixels at the view's
/// proportions, and writes the view back to its viewport; true (nothing for a view of another
/// kind).
PVAPPBASE_EXPORT bool tavoAdjustGsViewForPreview(KtGsView *view, const KtDbExtents &extents);

/// A new off-screen device of the active GS manager showing database: with copyScreenViews
/// clones of the screen device's views, else views of the database's present space. The caller
/// owns it; null when the manager makes no off-screen device.
PVAPPBASE_EXPORT KtGsDevice *createOffScreenDeviec(KtDbDatabase *database, bool copyScreenViews);

/// Kept for the save path: writes nothing; true.
PVAPPBASE_EXPORT bool saveThumbnail(KtDbDatabase *database, bool flag);
