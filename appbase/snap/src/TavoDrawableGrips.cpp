/*
 * Adds and removes grips through the grip manager of the active graphics, for a selection set, one
 * drawable or an object id. The id forms open the entity for read, hand it to the drawable form
 * and close it; the set forms walk the set themselves. Adding depends on the system variable
 * GRIPS, removing does not, so grips shown earlier can still be taken away after GRIPS goes to 0.
 * Graphics and manager are looked up during a call and not kept.
 */
#include "TavoDrawableGrips.h"

#include "KtDbEntity.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbOpenObjectAs.h"
#include "KtGiDrawable.h"
#include "KtRxClass.h"
#include "PvGsGripManager.h"
#include "PvSysvarValue.h"
#include "TavoDocContext.h"
#include "TavoGraphics.h"
#include "TavoSelectSet.h"

#include <cwchar>

namespace {

/// The grip manager of the active graphics, with the graphics; null when either is missing.
ITavoGripManager *drawableGripsManager(TavoGraphics *&graphics)
{
    graphics = GetActiveGraphics();
    return graphics ? graphics->gsGripManager() : nullptr;
}

/// Whether drawable is the UCS icon of a view (or of a class derived from it).
bool drawableGripsIsUcsIcon(const KtGiDrawable *drawable)
{
    // The match goes by class name up the parent chain; a null drawable starts the loop at null
    // and gives false.
    for (const KtRxClass *c = drawable ? drawable->isA() : nullptr; c; c = c->myParent()) {
        const wchar_t *name = c->name();
        if (name && std::wcscmp(name, L"PvExUcsIcon") == 0)
            return true;
    }
    return false;
}

/// Whether the entity lies on a layer that is locked or off.
bool drawableGripsOnHiddenLayer(const KtDbEntity *entity)
{
    KtDbLayerTableRecord *layer = nullptr;
    // A layer that cannot be opened counts as visible, so its entities still get grips.
    if (ktdbOpenObjectAs(entity->layerId(), layer, KtDb::kForRead) != Tavo::eOk || !layer)
        return false;
    const bool hidden = layer->isLocked() || layer->isOff();
    (void)layer->close();
    return hidden;
}

} // namespace

Tavo::ErrorStatus AddDrawableGrips(const TavoSelectSet *set, bool clearFirst)
{
    // Starting at 1 makes an unreadable variable count as grips on. A value of 0 ends the call
    // before clearFirst is looked at.
    short grips = 1;
    if (tavoGetShortSysvar(L"GRIPS", grips) && grips == 0)
        return Tavo::eOk;
    TavoGraphics *graphics = nullptr;
    ITavoGripManager *manager = drawableGripsManager(graphics);
    if (!manager)
        return Tavo::eNullPtr;
    // Clearing comes before the test of the set, so a null set with clearFirst just empties the
    // manager.
    if (clearFirst)
        manager->clear();
    if (!set)
        return Tavo::eOk;
    Tavo::ErrorStatus last = Tavo::eOk;
    for (std::int32_t i = 0; i < set->length(); ++i) {
        KtDbObjectId id;
        if (!set->getAt(i, id) || id.isNull())
            break;
        KtDbEntity *entity = nullptr;
        last = ktdbOpenObjectAs(id, entity, KtDb::kForRead);
        if (last != Tavo::eOk || !entity)
            continue;
        // A skipped entity keeps eOk and the walk goes on; a refusal by the manager ends it, but
        // only after the entity is closed.
        Tavo::ErrorStatus status = Tavo::eOk;
        if (!drawableGripsIsUcsIcon(entity) && !drawableGripsOnHiddenLayer(entity))
            status = manager->addDrawableGrip(entity);
        (void)entity->close();
        if (status != Tavo::eOk)
            return status;
    }
    return last;
}

Tavo::ErrorStatus AddDrawableGrips(KtGiDrawable *drawable)
{
    // Starting at 0 makes an unreadable variable count as grips off, unlike in the set form.
    short grips = 0;
    if (!tavoGetShortSysvar(L"GRIPS", grips) || grips == 0)
        return Tavo::eOk;
    TavoGraphics *graphics = nullptr;
    ITavoGripManager *manager = drawableGripsManager(graphics);
    if (!manager)
        return Tavo::eNullPtr;
    // The icon is reported to the caller here, while the set form passes over it silently. The
    // layer is not examined in this form.
    if (drawableGripsIsUcsIcon(drawable))
        return Tavo::eNotApplicable;
    return manager->addDrawableGrip(drawable);
}

Tavo::ErrorStatus AddDrawableGrips(const KtDbObjectId &id)
{
    short grips = 0;
    if (id.isNull() || !tavoGetShortSysvar(L"GRIPS", grips) || grips == 0)
        return Tavo::eOk;
    KtDbEntity *entity = nullptr;
    const Tavo::ErrorStatus opened = ktdbOpenObjectAs(id, entity, KtDb::kForRead);
    if (opened != Tavo::eOk || !entity)
        return opened != Tavo::eOk ? opened : Tavo::eNullEntityPointer;
    // The cast selects the drawable overload. The status is held back so that the entity is closed
    // before returning.
    const Tavo::ErrorStatus status = AddDrawableGrips(static_cast<KtGiDrawable *>(entity));
    (void)entity->close();
    return status;
}

Tavo::ErrorStatus RemoveDrawableGrips(const TavoSelectSet *set)
{
    TavoGraphics *graphics = nullptr;
    ITavoGripManager *manager = drawableGripsManager(graphics);
    if (!manager)
        return Tavo::eNullPtr;
    manager->clearToolTipWnd();
    if (!set)
        return Tavo::eOk;
    bool removed = false;
    for (std::int32_t i = 0; i < set->length(); ++i) {
        KtDbObjectId id;
        if (!set->getAt(i, id) || id.isNull())
            break;
        // Once the manager holds no grips, the remaining entities need not be opened.
        if (manager->numbGrips() <= 0) {
            graphics->invalidate(2, false, false);
            break;
        }
        KtDbEntity *entity = nullptr;
        if (ktdbOpenObjectAs(id, entity, KtDb::kForRead) != Tavo::eOk || !entity)
            continue;
        // The flag limits this redraw request to the first removal: five removed entities
        // invalidate once here, not five times.
        if (manager->removeDrawableGrip(entity) && !removed) {
            removed = true;
            graphics->invalidate(2, false, false);
        }
        (void)entity->close();
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus RemoveDrawableGrips(KtGiDrawable *drawable)
{
    if (!drawable)
        return Tavo::eOk;
    TavoGraphics *graphics = nullptr;
    ITavoGripManager *manager = drawableGripsManager(graphics);
    if (!manager)
        return Tavo::eNullPtr;
    // Without a removed grip nothing has changed on the screen, so no redraw is asked for.
    if (manager->numbGrips() > 0 && manager->removeDrawableGrip(drawable))
        graphics->invalidate(2, false, false);
    return Tavo::eOk;
}

Tavo::ErrorStatus RemoveDrawableGrips(const KtDbObjectId &id)
{
    if (id.isNull())
        return Tavo::eOk;
    KtDbEntity *entity = nullptr;
    const Tavo::ErrorStatus opened = ktdbOpenObjectAs(id, entity, KtDb::kForRead);
    if (opened != Tavo::eOk || !entity)
        return opened != Tavo::eOk ? opened : Tavo::eNullEntityPointer;
    const Tavo::ErrorStatus status = RemoveDrawableGrips(static_cast<KtGiDrawable *>(entity));
    (void)entity->close();
    return status;
}
