// Showing and taking off the grips of drawables: what the pickfirst process asks whenever its set
// changes. The grips are kept by the grip manager of the active graphics.
#pragma once

#include "PvAppBaseExport.h"
#include "TavoErrorStatus.h"

class KtDbObjectId;
class KtGiDrawable;
class TavoSelectSet;

/// Shows the grips of the entities of set (clearFirst: every grip is taken off first). eOk at
/// once while GRIPS is 0; eNullPtr without active graphics or grip manager. Entities that cannot
/// be opened, UCS icons and entities on locked or off layers are skipped; a null id ends the
/// walk. The first non-zero answer of the manager is answered, else eOk (or the open status of
/// the last entry when that one failed).
PVAPPBASE_EXPORT Tavo::ErrorStatus AddDrawableGrips(const TavoSelectSet *set, bool clearFirst);
/// Shows the grips of drawable, whatever its layer: eOk while GRIPS is 0 or cannot be read,
/// eNullPtr without graphics or manager, eNotApplicable for a UCS icon, else the manager's
/// answer.
PVAPPBASE_EXPORT Tavo::ErrorStatus AddDrawableGrips(KtGiDrawable *drawable);
/// The same for the object id (opened for read; its open failure is answered). eOk for null.
PVAPPBASE_EXPORT Tavo::ErrorStatus AddDrawableGrips(const KtDbObjectId &id);
/// Takes the grips of the entities of set off while the manager has grips; the views are
/// invalidated once something was taken off. eNullPtr without graphics or manager, else eOk.
PVAPPBASE_EXPORT Tavo::ErrorStatus RemoveDrawableGrips(const TavoSelectSet *set);
/// Takes the grips of drawable off; eOk for null, eNullPtr without graphics or manager.
PVAPPBASE_EXPORT Tavo::ErrorStatus RemoveDrawableGrips(KtGiDrawable *drawable);
/// The same for the object id; eOk for null, its open failure otherwise.
PVAPPBASE_EXPORT Tavo::ErrorStatus RemoveDrawableGrips(const KtDbObjectId &id);
